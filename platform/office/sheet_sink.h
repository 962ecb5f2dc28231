// Where a spreadsheet export puts its cells: one sheet of text cells at A1 addresses, column widths, wrap
// and the page header and footer. The exporter formats every number itself, so no cell is ever a number or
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
    void columnWidth(char column, double chars) override;
    void wrap(std::string_view cell, bool on) override;
    void headerFooter(std::string_view leftHead, std::string_view rightHead, std::string_view leftFoot) override;

    // The text of a cell; empty when nothing was written there.
    std::string at(std::string_view cell) const;
    bool has(std::string_view cell) const;
    std::optional<double> width(char column) const;
    std::optional<bool> wrapOf(std::string_view cell) const;
    const std::string& leftHeader() const { return leftHead_; }
    const std::string& rightHeader() const { return rightHead_; }
    const std::string& leftFooter() const { return leftFoot_; }
    const std::map<Key, std::string>& cells() const { return cells_; }

protected:
    std::map<Key, std::string> cells_;
    std::map<std::uint16_t, double> widths_;
    std::map<Key, bool> wraps_;
    std::string leftHead_, rightHead_, leftFoot_;
};

}  // namespace platform::office
