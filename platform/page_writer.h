// Code-driven text pages: text placed at x in inches, lines per inch, tab stops, fonts, lines and
// page breaks. The writer only records a page description; the window hands it to a printer, a PDF
// or a preview, and tests read it back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::print {

enum class Justify { Left, Right, Centre };

struct FontSpec {
    std::string name = "Courier New";
    double pt = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The font this platform has for one the original named: Courier New -> Liberation Mono, Arial ->
// Liberation Sans, Times New Roman -> Liberation Serif, Tahoma and MS Sans Serif -> DejaVu Sans; any other
// name is kept.
std::string substituteFont(std::string_view name);

// Measures a text's width in inches; the UI supplies real font metrics, tests a monospace stand-in.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual double width(std::string_view utf8, const FontSpec& font) const = 0;
};

// Every character 0.6 em wide: the width of Courier-like fonts, and stable for tests.
class MonospaceMetrics : public TextMetrics {
public:
    double width(std::string_view utf8, const FontSpec& font) const override;
};

// Inches from the paper's top-left corner.
struct PageSetup {
    double paperW = 8.5;
    double paperH = 11.0;
    double left = 0, right = 0, top = 0, bottom = 0;
    double lpi = 6.0;  // lines per inch: one line is 1/lpi high
    bool landscape = false;
};

struct PageItem {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    int page = 1;
    double x = 0, y = 0;    // text: left edge and baseline; line: first end
    double x2 = 0, y2 = 0;  // line: second end
    std::string text;
    FontSpec font;
};

struct PageDocument {
    PageSetup setup;
    int pageCount = 1;
    std::vector<PageItem> items;

    // The texts of one page in the order written, for tests and plain-text output.
    std::vector<const PageItem*> textsOn(int page) const;
    // The first text of a page that is text, or that begins with it when prefix is set; null when none.
    const PageItem* findText(int page, std::string_view text, bool prefix = false) const;
};

struct TabStop {
    double x = 0;
    Justify justify = Justify::Left;
    double width = 0;
    double margin = 0.02;
};

class PageWriter {
public:
    // The writer starts on page 1 at the top margin's first line; metrics must outlive the writer.
    PageWriter(PageSetup setup, const TextMetrics& metrics);

    void font(std::string name, double pt);
    void bold(bool on) { font_.bold = on; }
    void italic(bool on) { font_.italic = on; }
    void underline(bool on) { font_.underline = on; }
    const FontSpec& currentFont() const { return font_; }

    // Tab stops: x absent = directly after the previous stop.
    void clearTabs() { tabs_.clear(); }
    void tab(std::optional<double> x, Justify justify, double width, double margin = 0.02);
    // Text before the first TAB starts at the left margin; each TAB moves to the next stop's cell, and the
    // text is justified within [x + margin, x + width - margin]. Cells past the last stop are dropped.
    void tabbed(std::string_view line);

    void left(std::string_view text, double x);
    void right(std::string_view text, double x);
    void centre(std::string_view text, double x);

    double x() const { return x_; }  // where the last text ended
    double y() const { return y_; }  // the baseline of the current line
    void setY(double y) { y_ = y; }
    void newLine(int count = 1);
    void newPage();
    void home();      // first line below the top margin
    void toFooter();  // the last line above the bottom margin
    int linesLeft() const;
    double pageWidth() const;
    double pageHeight() const;
    int page() const { return doc_.pageCount; }

    void line(double x1, double y1, double x2, double y2);
    // With automatic breaks on, a new line past the bottom margin starts a new page.
    void autoBreak(bool on) { autoBreak_ = on; }

    const PageDocument& document() const { return doc_; }

private:
    void put(std::string_view text, double leftX);
    double lineHeight() const { return 1.0 / doc_.setup.lpi; }
    double bottomLimit() const { return pageHeight() - doc_.setup.bottom; }

    const TextMetrics& metrics_;
    PageDocument doc_;
    FontSpec font_;
    std::vector<TabStop> tabs_;
    double x_ = 0;
    double y_ = 0;
    bool autoBreak_ = true;
};

}  // namespace platform::print
