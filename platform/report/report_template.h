// A band-report template: pages of bands, each band a strip of memos, lines, rectangles, check boxes and
// chart slots. Templates are our own XML (resources/reports/report_template.xsd and README.md there); the
// program loads one, finds its objects by name to show, hide, move or re-font them, and hands it to a Run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/coded_exception.h"
#include "platform/types.h"

namespace platform::report {

// Raised for a template that cannot be read or is not well formed; the message names the file and, for a
// fault inside it, the line.
class EReportError : public ECodedException {
public:
    static constexpr int kMissingFile = 1;  // the template file is not there or cannot be read
    static constexpr int kTemplate = 2;     // not well formed, unknown element, missing or bad attribute
    static constexpr int kType = 3;         // an object found under a name is of another kind
    static constexpr int kExport = 4;       // an export could not be written (no half-written file is left)
    using ECodedException::ECodedException;
};

// A day number shown as a date (a plain double would print as a number).
struct DateValue {
    TDateTime day = 0;
    bool operator==(const DateValue&) const = default;
};

// What an expression gives: nothing, a text, a whole number, a real, a date or a Boolean.
using Value = std::variant<std::monostate, std::string, long long, double, DateValue, bool>;

// Object names, variable names and field names compare without regard to (ASCII) case.
bool sameName(std::string_view a, std::string_view b);
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// Report units: pixels at 96 per inch (the column layouts of the schedule share out 740 of them).
inline constexpr double kUnitsPerInch = 96.0;
inline constexpr double kUnitsPerMm = 96.0 / 25.4;

// 0xRRGGBB.
using Color = std::uint32_t;
inline constexpr Color kBlack = 0x000000;
inline constexpr Color kWhite = 0xFFFFFF;

struct Font {
    std::string name = "Arial";
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Color color = kBlack;
    bool operator==(const Font&) const = default;
};

enum class HAlign { Left, Right, Centre, Justify };
enum class VAlign { Top, Centre, Bottom };

// Which edges of an object's box are ruled.
struct Frame {
    bool left = false, top = false, right = false, bottom = false;
    double width = 1;  // units
    Color color = kBlack;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const Frame&) const = default;
};

enum class ObjectKind { Band, Memo, Line, Rect, CheckBox, Chart };
// The kind's element name in the template ("memo", "band", ...).
std::string_view kindName(ObjectKind kind);

class Band;

// Every object has a name unique in its template (without regard to case) and a box in units relative
// to its band's top-left corner.
class Object {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind() const { return kind_; }
    std::string name;
    bool visible = true;
    double left = 0, top = 0, width = 0, height = 0;
    int tag = 0;
    int sourceLine = 0;  // the template line that declared it

protected:
    explicit Object(ObjectKind kind) : kind_(kind) {}

private:
    ObjectKind kind_;
};

// Text with "[expression]" parts (README.md in resources/reports lists what an expression may be).
class Memo : public Object {
public:
    Memo() : Object(ObjectKind::Memo) {}
    std::string text;  // lines separated by "\n"
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;
    Font font;
    Frame frame;
    std::optional<Color> fill;
    std::optional<Color> alternateFill;  // fill of every second record of the band's dataset (shading)
    // How a raw value shows: a number by a format pattern ("%.2n", "%m") or a float mask ("#,##0.00"),
    // a date by a date pattern ("mm/dd/yyyy"); empty = general number, short date, "True"/"False".
    std::string numberFormat;
    std::string floatMask;
    std::string dateFormat;

    // The text's lines as a list holds them (an empty text has none; a trailing "\n" ends the last).
    std::vector<std::string> lines() const;
};

class LineView : public Object {
public:
    LineView() : Object(ObjectKind::Line) {}
    // From (left, top) to (left + width, top + height): width 0 is vertical, height 0 horizontal.
    double thickness = 1;
    Color color = kBlack;
};

class RectView : public Object {
public:
    RectView() : Object(ObjectKind::Rect) {}
    double thickness = 1;
    Color color = kBlack;
    std::optional<Color> fill;
    bool rounded = false;
};

class CheckBox : public Object {
public:
    CheckBox() : Object(ObjectKind::CheckBox) {}
    bool checked = false;
    Color color = kBlack;
};

// A place for a chart; the program fills its series before preparing, the painter draws them.
struct ChartSeries {
    std::string title;
    std::vector<std::pair<std::string, double>> points;  // label, value
    Color color = 0x4472C4;
    bool operator==(const ChartSeries&) const = default;
};
class ChartSlot : public Object {
public:
    ChartSlot() : Object(ObjectKind::Chart) {}
    enum class Style { Bar, Line };
    Style style = Style::Bar;
    std::string title;
    std::vector<ChartSeries> series;
};

enum class BandKind { ReportTitle, PageHeader, ColumnHeader, GroupHeader, MasterData, Child, GroupFooter,
                      Summary, PageFooter };
std::string_view bandKindName(BandKind kind);

class Page;

// A horizontal strip printed as a whole. `top` orders the group headers, master data and group footers
// of a page (a group header belongs to the master data after it, a footer to the one before it).
class Band : public Object {
public:
    Band() : Object(ObjectKind::Band) {}
    BandKind bandKind = BandKind::MasterData;
    bool keepTogether = false;     // the band and its whole child chain go to the next page together
    bool startNewPage = false;     // a new page before the band (not when the page is still empty)
    bool newPagePerRecord = false; // master data: every record after the first starts a new page
    bool reprintOnNewPage = false; // group header: printed again at the top of each page its group runs onto
    bool keepWithData = false;     // group footer: never printed at the top of a page without its group's last row
    std::string hideIfEmpty;       // a memo of the band: the band is hidden when that memo prints empty
    std::string child;             // the next band of its chain, by name
    std::string dataset;           // master data: the dataset its design expects (documentation only)
    std::string condition;         // group header: an expression; a new group starts when its value changes

    Page* page = nullptr;
    std::vector<std::unique_ptr<Object>> objects;
};

enum class Paper { Letter, Legal, A4 };

class Page {
public:
    std::string name;
    Paper paper = Paper::Letter;
    bool landscape = false;
    bool visible = true;
    bool titleAfterHeader = true;  // the report title prints below the first page header
    double leftMm = 10, rightMm = 10, topMm = 10, bottomMm = 10;
    int sourceLine = 0;
    std::vector<std::unique_ptr<Band>> bands;  // in template order

    // The paper in units, turned for landscape.
    double paperWidth() const;
    double paperHeight() const;
};

// A variable declared by the template, with the value it has until the program or a hook sets another.
struct TemplateVariable {
    std::string name;
    std::string category;
    Value value;
};

class Template {
public:
    // Reads and checks a template file. Raises EReportError: kMissingFile naming the path, kTemplate
    // naming the file and line of the first fault (unknown element, missing or bad attribute, duplicate
    // name, an unknown child or a child chain that loops, an unbalanced "[" or "(", a file over 4 MB).
    static Template load(const std::filesystem::path& file);
    // The same for a template held in memory; sourceName stands for the file in messages.
    static Template parse(std::string_view xml, const std::string& sourceName);
    // A template of the program's resources ("Amort_calc.FR3" in reports/), its name matched without
    // regard to case. Raises kMissingFile naming reports/<name> when it is not installed.
    static Template loadResource(std::string_view fileName);

    Template() = default;
    Template(Template&&) noexcept = default;
    Template& operator=(Template&&) noexcept = default;

    // The first object of that name on any page, without regard to case; null when absent.
    Object* find(std::string_view name) const;
    // The same, of one kind: null when absent; EReportError (kType) when the name is another kind's.
    Memo* memo(std::string_view name) const;
    Band* band(std::string_view name) const;
    LineView* line(std::string_view name) const;
    RectView* rect(std::string_view name) const;
    CheckBox* checkBox(std::string_view name) const;
    ChartSlot* chart(std::string_view name) const;

    size_t pageCount() const { return pages_.size(); }
    Page& page(size_t index) { return *pages_.at(index); }
    const Page& page(size_t index) const { return *pages_.at(index); }
    Page* pageNamed(std::string_view name) const;  // null when absent

    void forEachMemo(const std::function<void(Memo&)>& visit) const;
    void forEachObject(const std::function<void(Object&)>& visit) const;

    // The report font: what a memo without a font of its own prints in.
    Font font;
    std::vector<TemplateVariable> variables;
    const TemplateVariable* variable(std::string_view name) const;  // null when not declared

    // The file it came from (or the source name given to parse), for messages.
    const std::string& source() const { return source_; }

private:
    friend struct TemplateBuilder;
    std::string source_;
    std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace platform::report
