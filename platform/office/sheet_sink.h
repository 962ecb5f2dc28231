// Where a spreadsheet export puts its cells: one sheet of text and number cells at A1 addresses, column
// widths, wrap and the page header and footer. Amounts, rates, counts and dates go in as numbers with the
// format the screen shows them in, so a user can sum and chart them; labels stay text, and no cell is ever
// a formula: "=SUM(A1)" stays the text the user sees.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::office {

class SheetSink {
public:
    virtual ~SheetSink() = default;
    // A text cell at an address such as "A12"; a second write to the same cell replaces the first.
    // Raises EOfficeError (kBadCell) for an address outside A1:XFD1048576.
    virtual void text(std::string_view cell, std::string_view value) = 0;
    // A number cell a spreadsheet can sum and chart, shown with the spreadsheet number format given
    // ("#,##0.00", "0.000%", "0", "mm/dd/yyyy": a date is its day number, day 0 = 30 December 1899).
    // shown: the text the screen shows for it. Raises as text does; a value that is not finite is written
    // as its shown text.
    virtual void number(std::string_view cell, double value, std::string_view numberFormat, std::string_view shown) = 0;
    // The width of a column ('A'..'Z') in characters.
    virtual void columnWidth(char column, double chars) = 0;
    virtual void wrap(std::string_view cell, bool on) = 0;
    // Page header left and right, footer left, as the user typed them (no field codes); empty leaves a part out.
    virtual void headerFooter(std::string_view leftHead, std::string_view rightHead, std::string_view leftFoot) = 0;
};

// Zero-based row and column of an A1 address. Raises EOfficeError (kBadCell) when it is not one.
std::pair<std::uint32_t, std::uint16_t> parseCell(std::string_view cell);
// The A1 address of a zero-based row and column: "A1" for (0, 0).
std::string cellName(std::uint32_t row, std::uint16_t column);

// The spreadsheet's header or footer code ("&L...&R...") for two parts: "&" doubled so the user's text never
// becomes a field code, and the whole cut to the 255 characters the spreadsheet accepts, the right part (the
// date and time) kept first and the left part cut at a character, never inside a doubled "&".
std::string headerFooterCode(std::string_view left, std::string_view right);
inline constexpr std::size_t kHeaderFooterMax = 255;
// The longest text a spreadsheet cell holds, in characters.
inline constexpr std::size_t kCellTextMax = 32767;

// The sheet held in memory: what the exporter's tests look at, and what XlsxSheet writes out.
class RecordedSheet : public SheetSink {
public:
    using Key = std::pair<std::uint32_t, std::uint16_t>;  // row, column (zero-based)

    void text(std::string_view cell, std::string_view value) override;
    void number(std::string_view cell, double value, std::string_view numberFormat, std::string_view shown) override;
    void columnWidth(char column, double chars) override;
    void wrap(std::string_view cell, bool on) override;
    void headerFooter(std::string_view leftHead, std::string_view rightHead, std::string_view leftFoot) override;

    // The text of a cell (a number cell's shown text); empty when nothing was written there.
    std::string at(std::string_view cell) const;
    struct Number {
        double value;
        std::string format;
    };
    // The number of a number cell; nothing for a text or an empty cell.
    std::optional<Number> numberAt(std::string_view cell) const;
    const std::map<Key, Number>& numbers() const { return numbers_; }
    bool has(std::string_view cell) const;
    std::optional<double> width(char column) const;
    std::optional<bool> wrapOf(std::string_view cell) const;
    const std::string& leftHeader() const { return leftHead_; }
    const std::string& rightHeader() const { return rightHead_; }
    const std::string& leftFooter() const { return leftFoot_; }
    const std::map<Key, std::string>& cells() const { return cells_; }

protected:
    std::map<Key, std::string> cells_;
    std::map<Key, Number> numbers_;  // the cells of cells_ that hold a number
    std::map<std::uint16_t, double> widths_;
    std::map<Key, bool> wraps_;
    std::string leftHead_, rightHead_, leftFoot_;
};

}  // namespace platform::office
