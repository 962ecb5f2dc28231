/*
 * Loads a report template from XML into pages, bands and the objects they hold, and answers
 * lookups on the result. loadResource finds a file for load, load reads its bytes for parse, and
 * parse runs a Reader that walks the elements from the top down. The Reader hands fonts down from
 * report to band to memo and gathers names and bands on the way, because child links can be
 * checked only once the last page is in. The first fault ends the load with an EReportError, so a
 * caller gets a complete template or none. Lookups ignore ASCII case and return pointers to
 * objects the template keeps.
 */
#include "platform/report/report_template.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

#include <pugixml.hpp>

#include "platform/files.h"
#include "platform/intl.h"
#include "platform/report/report_expression.h"
#include "platform/text_format.h"

namespace platform::report {

// Moves the source name and the finished pages into a Template. It stands outside the unnamed
// namespace that holds Reader, so the type can be named from outside this translation unit.
struct TemplateBuilder {
    static void finish(Template& t, std::string source, std::vector<std::unique_ptr<Page>> pages)
    {
        t.source_ = std::move(source);
        t.pages_ = std::move(pages);
    }
};

namespace {

// Templates are a few dozen kilobytes; anything far larger is not one of ours.
constexpr std::size_t kMaxTemplateBytes = 4u << 20;

// ASCII only, whatever the locale: names are compared on every value a report prints, and the C library's
// tolower is both slower and locale-dependent.
constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The noreturn mark lets functions such as flag and choice end in a failure without a return
// statement after it.
[[noreturn]] void fail(int code, const std::string& message) { throw EReportError(code, message); }

// Reads one template: the document, its source name and the line of each element for messages.
class Reader {
public:
    // xml_ is a view, not a copy: the caller's buffer has to stay alive and unchanged until read
    // returns, as line numbers are counted in it.
    Reader(std::string_view xml, std::string source) : xml_(xml), source_(std::move(source)) {}

    Template read();

private:
    // pugixml gives -1 when it has no offset for a node. The cast turns that into a huge number,
    // which lineAt cuts back to the end of the text.
    int lineOf(pugi::xml_node node) const { return lineAt(static_cast<std::size_t>(node.offset_debug())); }
    int lineAt(std::size_t offset) const
    {
        offset = std::min(offset, xml_.size());
        return 1 + static_cast<int>(std::count(xml_.begin(), xml_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    }
    [[noreturn]] void bad(pugi::xml_node node, const std::string& why) const
    {
        fail(EReportError::kTemplate, text::format(_("Report template %s, line %d: %s"),
                                                   {source_, lineOf(node), why}));
    }

    void allow(pugi::xml_node node, std::initializer_list<std::string_view> names) const;
    std::string required(pugi::xml_node node, const char* attr) const;
    double number(pugi::xml_node node, const char* attr, double fallback) const;
    int whole(pugi::xml_node node, const char* attr, int fallback) const;
    bool flag(pugi::xml_node node, const char* attr, bool fallback) const;
    Color color(pugi::xml_node node, const char* attr, Color fallback) const;
    std::optional<Color> optionalColor(pugi::xml_node node, const char* attr) const;
    template <class E>
    E choice(pugi::xml_node node, const char* attr, E fallback,
             std::initializer_list<std::pair<std::string_view, E>> table) const;
    Font font(pugi::xml_node node, const Font& base) const;

    void readPage(pugi::xml_node node, Page& page);
    std::unique_ptr<Band> readBand(pugi::xml_node node, Page& page);
    std::unique_ptr<Object> readObject(pugi::xml_node node, const Font& base);
    void common(pugi::xml_node node, Object& object);
    void checkExpressions(pugi::xml_node node, std::string_view text) const;
    void checkChains(const Template& t, const std::vector<std::pair<Band*, pugi::xml_node>>& bands) const;

    std::string_view xml_;
    std::string source_;
    Font reportFont_;
    // Names taken so far by pages, bands and objects alike, compared without case: a memo "Total"
    // clashes with a band "TOTAL", even on another page.
    std::set<std::string, NameLess> names_;
    // Bands in reading order with their elements, kept for checkChains. The band pointers stay
    // good when the pages move, since the bands live on the heap, but the nodes belong to the
    // document local to read and must not be used after it returns.
    std::vector<std::pair<Band*, pugi::xml_node>> bands_;
};

// Refuses an attribute outside the list, so that a misspelt one is reported with its line instead
// of silently leaving a default in place.
void Reader::allow(pugi::xml_node node, std::initializer_list<std::string_view> names) const
{
    for (pugi::xml_attribute a : node.attributes()) {
        if (std::find(names.begin(), names.end(), std::string_view(a.name())) == names.end())
            bad(node, text::format(_("unknown attribute \"%s\" of <%s>"), {a.name(), node.name()}));
    }
}

// An attribute that is present but empty counts as lacking.
std::string Reader::required(pugi::xml_node node, const char* attr) const
{
    pugi::xml_attribute a = node.attribute(attr);
    if (!a || !*a.value())
        bad(node, text::format(_("<%s> lacks the attribute \"%s\""), {node.name(), attr}));
    return a.value();
}

// The fallback serves a missing attribute only; one that is present but malformed or empty is an
// error. from_chars takes a decimal point whatever the locale, and the whole text must be used up:
// "12.5" passes, "12,5" and "12pt" do not. The limit itself, 1e6 or -1e6, is still accepted.
double Reader::number(pugi::xml_node node, const char* attr, double fallback) const
{
    pugi::xml_attribute a = node.attribute(attr);
    if (!a)
        return fallback;
    std::string_view s = a.value();
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Positions are bounded so that no arithmetic on them overflows or loops.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || std::fabs(v) > 1e6)
        bad(node, text::format(_("\"%s\" is not a number: \"%s\""), {attr, s}));
    return v;
}

int Reader::whole(pugi::xml_node node, const char* attr, int fallback) const
{
    pugi::xml_attribute a = node.attribute(attr);
    if (!a)
        return fallback;
    std::string_view s = a.value();
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // A value too large for int sets ec, and "12.0" stops at the point with end short of the
    // text's end; both are refused, not rounded or cut.
    if (ec != std::errc() || end != s.data() + s.size())
        bad(node, text::format(_("\"%s\" is not a whole number: \"%s\""), {attr, s}));
    return v;
}

bool Reader::flag(pugi::xml_node node, const char* attr, bool fallback) const
{
    pugi::xml_attribute a = node.attribute(attr);
    if (!a)
        return fallback;
    std::string_view s = a.value();
    if (s == "true" || s == "1")
        return true;
    if (s == "false" || s == "0")
        return false;
    bad(node, text::format(_("\"%s\" must be true or false, not \"%s\""), {attr, s}));
}

std::optional<Color> Reader::optionalColor(pugi::xml_node node, const char* attr) const
{
    pugi::xml_attribute a = node.attribute(attr);
    if (!a)
        return std::nullopt;
    std::string_view s = a.value();
    unsigned v = 0;
    // The length is tested first because from_chars would also take fewer digits. "#FF8000" reads
    // as 0xFF8000, red in the highest of the three bytes, while "#F80" falls through to the error.
    if (s.size() == 7 && s[0] == '#') {
        auto [end, ec] = std::from_chars(s.data() + 1, s.data() + 7, v, 16);
        if (ec == std::errc() && end == s.data() + 7)
            return v;
    }
    bad(node, text::format(_("\"%s\" must be a colour like #RRGGBB, not \"%s\""), {attr, s}));
}

// A malformed colour still throws; the fallback stands in only for an absent attribute.
Color Reader::color(pugi::xml_node node, const char* attr, Color fallback) const
{
    return optionalColor(node, attr).value_or(fallback);
}

// Maps an attribute's word to a value through the table. The comparison is exact, case included,
// so "left" matches where "Left" fails, and the error lists the words the table allows.
template <class E>
E Reader::choice(pugi::xml_node node, const char* attr, E fallback,
                 std::initializer_list<std::pair<std::string_view, E>> table) const
{
    pugi::xml_attribute a = node.attribute(attr);
    if (!a)
        return fallback;
    for (const auto& [text, value] : table)
        if (text == a.value())
            return value;
    std::string allowed;
    for (const auto& entry : table)
        allowed += (allowed.empty() ? "" : ", ") + std::string(entry.first);
    bad(node, text::format(_("\"%s\" must be one of %s, not \"%s\""), {attr, allowed, a.value()}));
}

// Starts from the enclosing font and replaces just what the element states. With fontSize 10 on
// the report and bold on a band, a plain memo in that band gets 10 point bold; bold="false" on the
// memo switches the inherited bold off again.
Font Reader::font(pugi::xml_node node, const Font& base) const
{
    Font f = base;
    if (pugi::xml_attribute a = node.attribute("font"))
        f.name = a.value();
    f.size = number(node, "fontSize", f.size);
    // Checked after inheritance, so the limit covers the size finally used, whether stated here or
    // taken from the base.
    if (f.size <= 0 || f.size > 400)
        bad(node, _("the font size must be above 0 and at most 400 points"));
    f.bold = flag(node, "bold", f.bold);
    f.italic = flag(node, "italic", f.italic);
    f.underline = flag(node, "underline", f.underline);
    f.color = color(node, "color", f.color);
    return f;
}

// Finds faults in bracketed text at load time, where the element's line can still be given, rather
// than halfway through a print.
void Reader::checkExpressions(pugi::xml_node node, std::string_view text) const
{
    if (auto fault = expressionFault(text))
        bad(node, *fault);
}

// Fills the attributes that bands and band objects share. It needs the concrete object, already
// constructed, because the size check at the end depends on kind().
void Reader::common(pugi::xml_node node, Object& object)
{
    object.name = required(node, "name");
    // Uniqueness is what lets find stop at its first match. The set compares with NameLess, so
    // names differing only in ASCII case collide here.
    if (!names_.insert(object.name).second)
        bad(node, text::format(_("a second object named \"%s\" (names ignore case)"), {object.name}));
    object.visible = flag(node, "visible", true);
    object.left = number(node, "left", 0);
    object.top = number(node, "top", 0);
    object.width = number(node, "width", 0);
    object.height = number(node, "height", 0);
    object.tag = whole(node, "tag", 0);
    object.sourceLine = lineOf(node);
    // A Line may have a negative width or height; the other kinds may not.
    if (object.width < 0 || object.height < 0)
        if (object.kind() != ObjectKind::Line)
            bad(node, _("a width or height below 0"));
}

std::unique_ptr<Object> Reader::readObject(pugi::xml_node node, const Font& base)
{
    // Adds an element's own attributes to the shared ones that common reads. The views point at
    // string literals, so the returned vector stays valid after the lists are gone. An attribute
    // newly read below has to be added to its element's list too, or check will refuse it.
    auto with = [](std::initializer_list<std::string_view> more) {
        std::vector<std::string_view> all{"name", "visible", "left", "top", "width", "height", "tag"};
        all.insert(all.end(), more);
        return all;
    };
    // Does the work of allow for a list built at run time, and also refuses nested elements, since
    // the objects in a band are leaves.
    auto check = [&](const std::vector<std::string_view>& names) {
        for (pugi::xml_attribute a : node.attributes())
            if (std::find(names.begin(), names.end(), std::string_view(a.name())) == names.end())
                bad(node, text::format(_("unknown attribute \"%s\" of <%s>"), {a.name(), node.name()}));
        for (pugi::xml_node c : node.children())
            if (c.type() == pugi::node_element)
                bad(c, text::format(_("<%s> cannot hold <%s>"), {node.name(), c.name()}));
    };
    std::string_view kind = node.name();
    if (kind == "memo") {
        check(with({"align", "valign", "wordWrap", "font", "fontSize", "bold", "italic", "underline", "color",
                    "frame", "frameWidth", "frameColor", "fill", "alternateFill", "numberFormat", "floatMask",
                    "dateFormat"}));
        auto m = std::make_unique<Memo>();
        common(node, *m);
        m->text = node.text().get();
        checkExpressions(node, m->text);
        m->halign = choice(node, "align", HAlign::Left,
                           {{"left", HAlign::Left}, {"right", HAlign::Right}, {"centre", HAlign::Centre},
                            {"justify", HAlign::Justify}});
        m->valign = choice(node, "valign", VAlign::Top,
                           {{"top", VAlign::Top}, {"centre", VAlign::Centre}, {"bottom", VAlign::Bottom}});
        m->wordWrap = flag(node, "wordWrap", true);
        // The base is the band's font, which itself came from the report's, so this is the last
        // step of the inheritance.
        m->font = font(node, base);
        if (pugi::xml_attribute a = node.attribute("frame")) {
            std::string_view s = a.value();
            std::size_t at = 0;
            // Splits the value at blanks and adds edges up. For "left top" the first pass takes
            // "left" and moves to 5, the second finds no further blank, takes "top" and ends the
            // loop. Doubled blanks give an empty word, which is skipped; "none" adds nothing and
            // does not clear edges named beside it.
            while (at < s.size()) {
                std::size_t end = s.find(' ', at);
                std::string_view word = s.substr(at, end == std::string_view::npos ? s.npos : end - at);
                at = end == std::string_view::npos ? s.size() : end + 1;
                if (word.empty())
                    continue;
                if (word == "all")
                    m->frame.left = m->frame.top = m->frame.right = m->frame.bottom = true;
                else if (word == "left")
                    m->frame.left = true;
                else if (word == "top")
                    m->frame.top = true;
                else if (word == "right")
                    m->frame.right = true;
                else if (word == "bottom")
                    m->frame.bottom = true;
                else if (word != "none")
                    bad(node, text::format(_("\"frame\" lists edges (left top right bottom, all or none), not \"%s\""),
                                           {word}));
            }
        }
        // Read even when no edge is set, so width and colour are already in place if a hook turns
        // an edge on later.
        m->frame.width = number(node, "frameWidth", 1);
        m->frame.color = color(node, "frameColor", kBlack);
        // Optional rather than defaulted to a colour: no fill is a different thing from a white
        // one.
        m->fill = optionalColor(node, "fill");
        m->alternateFill = optionalColor(node, "alternateFill");
        // For a missing attribute pugixml returns an empty string, so a format left out and a
        // format left empty come to the same here.
        m->numberFormat = node.attribute("numberFormat").value();
        m->floatMask = node.attribute("floatMask").value();
        m->dateFormat = node.attribute("dateFormat").value();
        return m;
    }
    if (kind == "line") {
        check(with({"thickness", "color"}));
        auto l = std::make_unique<LineView>();
        common(node, *l);
        l->thickness = number(node, "thickness", 1);
        // Lines, rectangles and checkboxes start from black and do not take the band's font
        // colour; only memos inherit it.
        l->color = color(node, "color", kBlack);
        return l;
    }
    if (kind == "rect") {
        check(with({"thickness", "color", "fill", "rounded"}));
        auto r = std::make_unique<RectView>();
        common(node, *r);
        r->thickness = number(node, "thickness", 1);
        r->color = color(node, "color", kBlack);
        r->fill = optionalColor(node, "fill");
        r->rounded = flag(node, "rounded", false);
        return r;
    }
    if (kind == "checkbox") {
        check(with({"checked", "color"}));
        auto c = std::make_unique<CheckBox>();
        common(node, *c);
        c->checked = flag(node, "checked", false);
        c->color = color(node, "color", kBlack);
        return c;
    }
    if (kind == "chart") {
        check(with({"style", "title"}));
        auto c = std::make_unique<ChartSlot>();
        common(node, *c);
        c->style = choice(node, "style", ChartSlot::Style::Bar,
                          {{"bar", ChartSlot::Style::Bar}, {"line", ChartSlot::Style::Line}});
        c->title = node.attribute("title").value();
        return c;
    }
    bad(node, text::format(_("unknown element <%s> in a band"), {node.name()}));
}

// Reads a band with its objects. Child, dataset and condition are stored as text: a child may
// stand later in the document, so its name can't be looked up yet, and datasets are bound when a
// report runs.
std::unique_ptr<Band> Reader::readBand(pugi::xml_node node, Page& page)
{
    allow(node, {"name", "kind", "visible", "top", "height", "keepTogether", "startNewPage", "newPagePerRecord",
                 "reprintOnNewPage", "keepWithData", "hideIfEmpty", "child", "dataset", "condition", "font", "fontSize", "bold", "italic", "underline",
                 "color"});
    auto band = std::make_unique<Band>();
    common(node, *band);
    // The page is held by a unique_ptr in read, so this address stays right when the list of pages
    // grows or moves into the template.
    band->page = &page;
    // Without this test a band lacking its kind would quietly become master data, the fallback
    // that choice needs on the next step.
    required(node, "kind");
    band->bandKind = choice(node, "kind", BandKind::MasterData,
                            {{"reportTitle", BandKind::ReportTitle}, {"pageHeader", BandKind::PageHeader},
                             {"columnHeader", BandKind::ColumnHeader}, {"groupHeader", BandKind::GroupHeader},
                             {"masterData", BandKind::MasterData}, {"child", BandKind::Child},
                             {"groupFooter", BandKind::GroupFooter}, {"summary", BandKind::Summary},
                             {"pageFooter", BandKind::PageFooter}});
    band->keepTogether = flag(node, "keepTogether", false);
    band->startNewPage = flag(node, "startNewPage", false);
    band->newPagePerRecord = flag(node, "newPagePerRecord", false);
    band->reprintOnNewPage = flag(node, "reprintOnNewPage", false);
    band->keepWithData = flag(node, "keepWithData", false);
    band->hideIfEmpty = node.attribute("hideIfEmpty").value();
    band->child = node.attribute("child").value();
    band->dataset = node.attribute("dataset").value();
    band->condition = node.attribute("condition").value();
    checkExpressions(node, band->condition);
    const Font base = font(node, reportFont_);
    for (pugi::xml_node c : node.children()) {
        // Indentation between elements is fine, but real text here would not be printed by
        // anything, so it is reported instead of dropped.
        if (c.type() == pugi::node_pcdata && std::string_view(c.value()).find_first_not_of(" \t\r\n") != std::string_view::npos)
            bad(c, _("text outside a memo"));
        if (c.type() != pugi::node_element)
            continue;
        // Objects keep their document order, which is also the order in which find and
        // forEachObject meet them.
        band->objects.push_back(readObject(c, base));
    }
    bands_.emplace_back(band.get(), node);
    return band;
}

// Page names share the set used for bands and objects, although find does not look at pages;
// pageNamed does.
void Reader::readPage(pugi::xml_node node, Page& page)
{
    allow(node, {"name", "paper", "orientation", "visible", "titleAfterHeader", "left", "right", "top", "bottom"});
    page.name = required(node, "name");
    if (!names_.insert(page.name).second)
        bad(node, text::format(_("a second object named \"%s\" (names ignore case)"), {page.name}));
    page.paper = choice(node, "paper", Paper::Letter, {{"Letter", Paper::Letter}, {"Legal", Paper::Legal}, {"A4", Paper::A4}});
    // Goes straight to a bool: "landscape" gives true, and an absent orientation gives portrait.
    page.landscape = choice(node, "orientation", false, {{"portrait", false}, {"landscape", true}});
    page.visible = flag(node, "visible", true);
    page.titleAfterHeader = flag(node, "titleAfterHeader", true);
    // Margins are in millimetres, unlike the positions and sizes of objects, and default to 10 on
    // each side.
    page.leftMm = number(node, "left", 10);
    page.rightMm = number(node, "right", 10);
    page.topMm = number(node, "top", 10);
    page.bottomMm = number(node, "bottom", 10);
    page.sourceLine = lineOf(node);
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element)
            continue;
        if (std::string_view(c.name()) != "band")
            bad(c, text::format(_("unknown element <%s> in a page"), {c.name()}));
        page.bands.push_back(readBand(c, page));
    }
}

// Starts from each band that names a child and walks the chain to its end. It runs once the
// template has its pages, because the names are resolved with find.
void Reader::checkChains(const Template& t, const std::vector<std::pair<Band*, pugi::xml_node>>& bands) const
{
    for (const auto& [band, node] : bands) {
        if (band->child.empty())
            continue;
        Object* next = t.find(band->child);
        if (!next || next->kind() != ObjectKind::Band)
            bad(node, text::format(_("the child band \"%s\" is not in the template"), {band->child}));
        // Following the chain from here must end: a chain that comes back would print for ever.
        std::set<const Band*> seen{band};
        for (auto* b = static_cast<Band*>(next); b;) {
            // Tested before the kind, so a chain that returns to a master-data band is reported as
            // a loop and not as a wrong kind.
            if (!seen.insert(b).second)
                bad(node, text::format(_("the child chain of \"%s\" loops back on itself"), {band->name}));
            if (b->bandKind != BandKind::Child)
                bad(node, text::format(_("\"%s\" is a child of \"%s\" but not a child band"), {b->name, band->name}));
            // A name that can't be resolved further down just ends this walk. That band is in the
            // list too, and its own turn as the start reports the missing child with the right
            // line.
            Object* o = b->child.empty() ? nullptr : t.find(b->child);
            b = o && o->kind() == ObjectKind::Band ? static_cast<Band*>(o) : nullptr;
        }
    }
}

// Runs once per Reader: names_ and bands_ are filled on the way and not reset.
Template Reader::read()
{
    pugi::xml_document doc;
    // No entity or doctype handling beyond the five predefined entities: a template never reaches outside.
    pugi::xml_parse_result parsed = doc.load_buffer(xml_.data(), xml_.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed)
        fail(EReportError::kTemplate, text::format(_("Report template %s, line %d: %s"),
                                                   {source_, lineAt(static_cast<std::size_t>(parsed.offset)),
                                                    parsed.description()}));
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "report")
        bad(root, text::format(_("the top element is <%s>, not <report>"), {root.name()}));
    allow(root, {"font", "fontSize", "bold", "italic", "underline", "color"});
    // Must come before the pages, as readBand takes this font as the base for its own.
    reportFont_ = font(root, Font{});

    Template t;
    t.font = reportFont_;
    std::vector<std::unique_ptr<Page>> pages;
    for (pugi::xml_node c : root.children()) {
        if (c.type() != pugi::node_element)
            continue;
        std::string_view name = c.name();
        if (name == "variable") {
            allow(c, {"name", "category", "type", "value"});
            TemplateVariable v;
            v.name = required(c, "name");
            v.category = c.attribute("category").value();
            std::string value = c.attribute("value").value();
            // A variable without a type is text, and its value is then kept exactly as the parser
            // gives it.
            std::string type = c.attribute("type") ? c.attribute("type").value() : "text";
            if (type == "text")
                v.value = value;
            else if (type == "integer" || type == "real") {
                // Read with fixed United States settings, so a template means the same number
                // whatever the user's regional settings are.
                auto n = text::strToFloat(value, text::unitedStates());
                if (!n)
                    bad(c, text::format(_("\"%s\" is not a number"), {value}));
                if (type == "integer")
                    v.value = static_cast<long long>(std::llround(*n));
                else
                    v.value = *n;
            } else if (type == "boolean")
                v.value = flag(c, "value", false);
            else
                bad(c, text::format(_("\"type\" must be text, integer, real or boolean, not \"%s\""), {type}));
            t.variables.push_back(std::move(v));
        } else if (name == "page") {
            // The page gets its final heap address before it is read, because its bands store a
            // pointer to it.
            pages.push_back(std::make_unique<Page>());
            readPage(c, *pages.back());
        } else {
            bad(c, text::format(_("unknown element <%s> in a report"), {c.name()}));
        }
    }
    if (pages.empty())
        bad(root, _("a report needs at least one <page>"));
    // The pages have to be in the template before checkChains, whose calls to find walk them.
    // Moving the vector leaves the pages and bands where they are, so the pointers in bands_ still
    // hold.
    TemplateBuilder::finish(t, source_, std::move(pages));
    checkChains(t, bands_);
    return t;
}

}  // namespace

// Folds A to Z only. Letters beyond ASCII must match byte for byte, so "É" and "é" are different
// names. The size test first also keeps std::equal from reading past the end of b.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lower(x) == lower(y); });
}

// Uses the same folding as sameName, so two names are equivalent in a map or set exactly when
// sameName calls them equal. The two must change together.
bool NameLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return lower(x) < lower(y); });
}

// The words match the element names that readObject and readPage accept, so a cast error speaks
// the template's language. With no default case, a compiler that checks switches can warn about a
// kind that lacks a name.
std::string_view kindName(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Band: return "band";
    case ObjectKind::Memo: return "memo";
    case ObjectKind::Line: return "line";
    case ObjectKind::Rect: return "rect";
    case ObjectKind::CheckBox: return "checkbox";
    case ObjectKind::Chart: return "chart";
    }
    return "object";
}

// Repeats the spellings in readBand's table for "kind"; a new band kind needs an entry in both.
std::string_view bandKindName(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportTitle: return "reportTitle";
    case BandKind::PageHeader: return "pageHeader";
    case BandKind::ColumnHeader: return "columnHeader";
    case BandKind::GroupHeader: return "groupHeader";
    case BandKind::MasterData: return "masterData";
    case BandKind::Child: return "child";
    case BandKind::GroupFooter: return "groupFooter";
    case BandKind::Summary: return "summary";
    case BandKind::PageFooter: return "pageFooter";
    }
    return "band";
}

// Splits at line feeds and keeps empty lines in between: "a\n\nb" gives three lines. A final break
// adds none, so "a\n" gives one line, and an empty text gives no lines.
std::vector<std::string> Memo::lines() const
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // The parser already turns CR LF into LF, so this serves text put into the memo by the
        // program.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(std::move(line));
        // Without a further break, end is the text's size and this goes one past it, which ends
        // the loop.
        at = end + 1;
    }
    return out;
}

namespace {

// The paper upright, in units.
std::pair<double, double> uprightPaper(Paper paper)
{
    // A4 is defined in millimetres and the American sizes in inches; both are converted to the
    // same units. Letter leaves the switch and shares the last return with a value outside the
    // enumeration.
    switch (paper) {
    case Paper::A4: return {210.0 * kUnitsPerMm, 297.0 * kUnitsPerMm};
    case Paper::Legal: return {8.5 * kUnitsPerInch, 14.0 * kUnitsPerInch};
    case Paper::Letter: break;
    }
    return {8.5 * kUnitsPerInch, 11.0 * kUnitsPerInch};
}

}  // namespace

// Landscape swaps the upright sides: Letter turned is 11 inches wide and 8.5 high. paperHeight has
// to make the opposite choice.
double Page::paperWidth() const
{
    auto [w, h] = uprightPaper(paper);
    return landscape ? h : w;
}

double Page::paperHeight() const
{
    auto [w, h] = uprightPaper(paper);
    return landscape ? w : h;
}

Template Template::load(const std::filesystem::path& file)
{
    std::string bytes;
    try {
        bytes = files::readFile(file, kMaxTemplateBytes);
    } catch (const files::EFileError& e) {
        if (e.Code() == files::EFileError::kTooLarge)
            fail(EReportError::kTemplate, text::format(_("Report template %s, line %d: %s"),
                                                       {file.string(), 1, _("the file is too large for a template")}));
        fail(EReportError::kMissingFile, text::format(_("Cannot open the report template %s."), {file.string()}));
    }
    return parse(bytes, file.string());
}

// sourceName is used for messages only; nothing is opened under it. The text need only live until
// the call returns.
Template Template::parse(std::string_view xml, const std::string& sourceName)
{
    return Reader(xml, sourceName).read();
}

// Looks for "invoice.xml" as "reports/invoice.xml". When that isn't found, the message shows the
// full path under the program's own folder, which tells the user where a file could go.
Template Template::loadResource(std::string_view fileName)
{
    const std::string relative = "reports/" + std::string(fileName);
    if (auto found = files::findResource(relative))
        return load(*found);
    fail(EReportError::kMissingFile, text::format(_("Cannot open the report template %s."),
                                                  {(files::executableFolder() / relative).string()}));
}


// Goes through the pages in document order, testing a band before its objects, and returns nullptr
// when no name fits. The template keeps ownership, and the object can be changed even though the
// method is const.
Object* Template::find(std::string_view name) const
{
    for (const auto& page : pages_)
        for (const auto& band : page->bands) {
            if (sameName(band->name, name))
                return band.get();
            for (const auto& o : band->objects)
                if (sameName(o->name, name))
                    return o.get();
        }
    return nullptr;
}

namespace {

// Tells two failures apart: an unknown name gives nullptr, which the caller can test, while a name
// of another kind throws kType.
template <class T>
T* ofKind(const Template& t, std::string_view name, ObjectKind kind)
{
    Object* o = t.find(name);
    if (!o)
        return nullptr;
    if (o->kind() != kind)
        fail(EReportError::kType,
             text::format(_("Invalid type cast: \"%s\" in the report template %s is a %s, not a %s."),
                          {o->name, t.source(), kindName(o->kind()), kindName(kind)}));
    return static_cast<T*>(o);
}

}  // namespace

// In these six accessors the type and the ObjectKind must belong together, since ofKind compares
// the kind alone and then casts to the type.
Memo* Template::memo(std::string_view name) const { return ofKind<Memo>(*this, name, ObjectKind::Memo); }
Band* Template::band(std::string_view name) const { return ofKind<Band>(*this, name, ObjectKind::Band); }
LineView* Template::line(std::string_view name) const { return ofKind<LineView>(*this, name, ObjectKind::Line); }
RectView* Template::rect(std::string_view name) const { return ofKind<RectView>(*this, name, ObjectKind::Rect); }
CheckBox* Template::checkBox(std::string_view name) const { return ofKind<CheckBox>(*this, name, ObjectKind::CheckBox); }
ChartSlot* Template::chart(std::string_view name) const { return ofKind<ChartSlot>(*this, name, ObjectKind::Chart); }

Page* Template::pageNamed(std::string_view name) const
{
    for (const auto& page : pages_)
        if (sameName(page->name, name))
            return page.get();
    return nullptr;
}

// Visits a band before the objects in it, hidden ones included. The visitor may change an object
// but must not add or remove pages, bands or objects, as that would upset the loops in progress.
void Template::forEachObject(const std::function<void(Object&)>& visit) const
{
    for (const auto& page : pages_)
        for (const auto& band : page->bands) {
            visit(*band);
            for (const auto& o : band->objects)
                visit(*o);
        }
}

void Template::forEachMemo(const std::function<void(Memo&)>& visit) const
{
    forEachObject([&](Object& o) {
        if (o.kind() == ObjectKind::Memo)
            visit(static_cast<Memo&>(o));
    });
}

// The first match wins, as variable names are not tested for duplicates on loading. The pointer
// leads into the variables list and may dangle once entries are added or removed.
const TemplateVariable* Template::variable(std::string_view name) const
{
    for (const auto& v : variables)
        if (sameName(v.name, name))
            return &v;
    return nullptr;
}

}  // namespace platform::report
