/*
 * Turns a template and its datasets into finished pages of positioned items. prepare() builds a
 * State, gathers the fields that sums ask for, and takes the visible template pages in turn. Bands
 * pass through separate steps: layChain runs hooks and evaluates memos, place decides on page
 * breaks, and land gives items their page coordinates. Evaluation reads a shared context (dataset,
 * record, sums), so callers set it before laying out a band, and a page break in the middle of a
 * unit puts it back. Page counts are filled in last, once the number of pages is known.
 */
#include "platform/report/report_run.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>
#include <unordered_map>

#include "platform/report/report_expression.h"

namespace platform::report {

namespace {

// Page numbers are not known while a band is laid out (a kept-together chain may still move to the next
// page), so their places are marked and filled when the band lands, the page count once all have.
constexpr std::string_view kPageMark = "\x01P\x01";
constexpr std::string_view kCountMark = "\x01T\x01";

// The kinds that units() gathers into groups around a master band; the others print at fixed
// points of a page or of the report.
bool isDataLevel(BandKind k)
{
    return k == BandKind::GroupHeader || k == BandKind::MasterData || k == BandKind::GroupFooter;
}

void replaceAll(std::string& s, std::string_view what, std::string_view with)
{
    // Stepping over the replacement keeps inserted text from being searched again. An empty search
    // text would match at each position, so callers must pass a non-empty one.
    for (std::size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += with.size())
        s.replace(at, what.size(), with);
}

// Local date and time as a day number with a fraction: 18:00 adds 64800 / 86400 = 0.75. A date
// that cannot be encoded counts as day 0.
TDateTime today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    auto day = text::encodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(0);
    return day + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

}  // namespace

Dataset Dataset::fromRows(std::string name, std::vector<std::string> fields, std::vector<std::vector<Value>> rows)
{
    auto table = std::make_shared<const std::vector<std::vector<Value>>>(std::move(rows));
    // Copied before fields is moved from below. The lambda holds shared pointers, so copies of it
    // read one table instead of duplicating the rows.
    auto names = std::make_shared<const std::vector<std::string>>(fields);
    Dataset d;
    d.name = std::move(name);
    d.fields = std::move(fields);
    d.records = table->size();
    d.value = [table, names](std::string_view field, size_t record) -> Value {
        // The first of two fields with the same name wins. A row shorter than the field list gives
        // an empty value for the missing cells, but the record number is not checked: it must be
        // below records.
        for (size_t i = 0; i < names->size(); ++i)
            if (sameName((*names)[i], field))
                return i < (*table)[record].size() ? (*table)[record][i] : Value{};
        return {};
    };
    return d;
}

// The general form of a value, used where a memo has no display format or its format does not fit.
// Empty values, non-finite numbers and dates that cannot be formatted give an empty text instead
// of an error.
std::string valueText(const Value& value, const text::FormatSettings& settings)
{
    struct Visit {
        const text::FormatSettings& s;
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(long long v) const { return std::to_string(v); }
        std::string operator()(double v) const { return std::isfinite(v) ? text::floatToStr(v, s) : std::string(); }
        std::string operator()(DateValue v) const
        {
            if (!std::isfinite(v.day))
                return {};
            try {
                return text::formatDateTime("ddddd", v.day, s);
            } catch (const text::EConvertError&) {
                return {};
            }
        }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
    };
    return std::visit(Visit{settings}, value);
}

// Reads a value as an amount for the sums, or gives nothing when it is not one; dates and empty
// values are not amounts.
std::optional<double> numberOf(const Value& value, const text::FormatSettings& settings)
{
    if (auto* d = std::get_if<double>(&value))
        return std::isfinite(*d) ? std::optional<double>(*d) : std::nullopt;
    if (auto* i = std::get_if<long long>(&value))
        return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&value))
        return *b ? 1.0 : 0.0;
    auto* s = std::get_if<std::string>(&value);
    if (!s)
        return std::nullopt;
    // Amounts come preformatted ("$1,234.50", "(12.00)"): strip what only shows.
    std::string digits;
    bool negative = false;
    // With "." for decimals, "," for thousands and "$" as currency, "$1,234.50" leaves "1234.50",
    // and "(12.00)" leaves "12.00" with the sign set, so -12. A character that fits none of the
    // cases makes the text no number, and a text without digits is refused below.
    for (char c : *s) {
        if (c == '(' || c == '-')
            negative = true;
        else if ((c >= '0' && c <= '9') || std::string_view(settings.decimalSeparator).find(c) != std::string_view::npos)
            digits += c;
        else if (c == ' ' || c == ')' || settings.thousandSeparator.find(c) != std::string::npos ||
                 settings.currencyString.find(c) != std::string::npos)
            continue;
        else
            return std::nullopt;
    }
    if (digits.empty())
        return std::nullopt;
    auto v = text::strToFloat(digits, settings);
    if (!v)
        return std::nullopt;
    return negative ? -*v : *v;
}

// The live pagination of one prepare().
struct ReportRun::State {
    ReportRun& run;
    PreparedReport out;
    // Segments of a memo with the text they were cut from, so that a text changed by a hook is
    // noticed.
    std::unordered_map<const Memo*, std::pair<std::string, std::vector<Segment>>> parsed;

    // Where the band now printing gets its fields, sums and record number.
    struct Context {
        // Null outside data bands: names then skip the plain field lookup, though "Dataset.field"
        // still works.
        const Dataset* dataset = nullptr;
        size_t record = 0;
        // The totals SUM reads; null stands for grand.
        const std::map<std::string, double, NameLess>* sums = nullptr;
    };
    Context context;
    // The record each dataset is on, one slot per dataset name (datasets of one name share it): slot[i]
    // is the slot of run.datasets_[i].
    std::vector<size_t> current, slot;
    // Both add up over the whole preparation, across units and template pages. Group ends clear
    // the per-level sums of printUnit and leave these alone.
    std::map<std::string, double, NameLess> running, grand;
    std::set<std::string, NameLess> summed;  // fields any SUM or RUNSUM asks for

    // The page being filled.
    const Page* page = nullptr;
    // Index into out.pages of the page being filled, -1 before the first; the printed number is
    // one higher.
    int pageIndex = -1;
    // Both are measured from the top of the paper: y is where the next band lands, bodyBottom
    // where body bands must end.
    double y = 0, bodyBottom = 0;
    // True until a band lands in the body. It holds back page breaks that would leave a page with
    // nothing but its frame.
    bool bodyEmpty = true;
    std::vector<std::pair<Band*, size_t>> reprinting;  // the open group headers that repeat on a new page, with their record
    bool inPageFrame = false;  // printing a page header or footer: no page breaks
    std::vector<std::pair<size_t, size_t>> countMarks;  // (page, item) holding the page count mark

    // Datasets named A, B, A get the slots 0, 1, 0, so the first and third share a current record.
    // The sizes are fixed here, which is why currentRecord checks its index against slot.
    explicit State(ReportRun& r) : run(r), current(r.datasets_.size(), 0), slot(r.datasets_.size())
    {
        for (size_t i = 0; i < slot.size(); ++i) {
            slot[i] = i;
            for (size_t j = 0; j < i; ++j)
                if (sameName(r.datasets_[j].second.name, r.datasets_[i].second.name)) {
                    slot[i] = slot[j];
                    break;
                }
        }
    }

    // The band a band's chain goes on to, and the memo a band hides by: looked up by name once per
    // preparation, not once per record (the name is kept to notice a hook that renames).
    struct Link {
        std::string name;
        const Object* target = nullptr;
    };
    std::unordered_map<const Band*, Link> children, hiders;

    Band* childOf(const Band& band)
    {
        if (band.child.empty())
            return nullptr;
        Link& link = children[&band];
        // A failed lookup is not remembered: while the target is null, the name is searched for
        // again on the next call.
        if (!link.target || link.name != band.child) {
            link.name = band.child;
            link.target = run.report_.find(band.child);
        }
        // A name that belongs to something other than a band ends the chain.
        return link.target && link.target->kind() == ObjectKind::Band
                   ? const_cast<Band*>(static_cast<const Band*>(link.target))
                   : nullptr;
    }

    // A memo inside the band itself is preferred to one of the same name elsewhere in the report.
    // The result is null when the name finds no memo, and layChain then leaves the band out.
    const Memo* hiderOf(const Band& band)
    {
        Link& link = hiders[&band];
        if (!link.target || link.name != band.hideIfEmpty) {
            link.name = band.hideIfEmpty;
            link.target = nullptr;
            for (const auto& o : band.objects)
                if (o->kind() == ObjectKind::Memo && sameName(o->name, band.hideIfEmpty)) {
                    link.target = o.get();
                    break;
                }
            if (!link.target)
                link.target = run.report_.find(band.hideIfEmpty);
        }
        return link.target && link.target->kind() == ObjectKind::Memo ? static_cast<const Memo*>(link.target) : nullptr;
    }

    // The reference survives the parsing of other memos, because unordered_map does not move its
    // elements when it grows. It changes when this memo's text does.
    const std::vector<Segment>& segments(const Memo& m)
    {
        auto& entry = parsed[&m];
        if (entry.second.empty() || entry.first != m.text) {
            entry.first = m.text;
            entry.second = splitExpressions(m.text);
        }
        return entry.second;
    }

    // resolve asks here last, so a field or variable with one of these names takes precedence. The
    // page number and page count come back as text marks, which number formats leave alone and
    // land and prepare can therefore still find.
    std::optional<Value> system(std::string_view name) const
    {
        if (sameName(name, "Page#"))
            return Value(std::string(kPageMark));
        if (sameName(name, "TotalPages#"))
            return Value(std::string(kCountMark));
        if (sameName(name, "Line#"))
            return Value(static_cast<long long>(context.record + 1));
        if (sameName(name, "Date"))
            return Value(DateValue{std::floor(today())});
        if (sameName(name, "Time"))
            return Value(text::formatDateTime("t", today(), run.settings_));
        return std::nullopt;
    }

    // The order of the lookups is the rule here: the answer function first if so configured, then
    // the current record's field, "Dataset.field", the answer function otherwise, variables, and
    // system names. A name nobody knows gives an empty value.
    Value resolve(std::string_view name)
    {
        const bool answerFirst = run.answersFirst_ && run.answer_;
        if (answerFirst)
            if (auto v = run.answer_(name))
                return *v;
        // printUnit puts a dataset into the context only after checking that it has a value
        // function, so none is checked for here.
        if (context.dataset) {
            for (const auto& f : context.dataset->fields)
                if (sameName(f, name))
                    return context.dataset->value(f, context.record);
        }
        // "Dataset.field" names a field of another dataset's current record.
        if (auto dot = name.find('.'); dot != std::string_view::npos) {
            // Orders."Net Total" reads the field Net Total of Orders. Once the prefix names a
            // dataset the search ends there, even if that dataset has no such field; an unknown
            // prefix falls through to the later lookups.
            std::string_view field = name.substr(dot + 1);
            if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
                field = field.substr(1, field.size() - 2);
            for (const auto& [band, d] : run.datasets_)
                if (sameName(d.name, name.substr(0, dot)))
                    return run.field(d.name, field);
        }
        if (run.answer_ && !answerFirst)
            if (auto v = run.answer_(name))
                return *v;
        if (auto v = run.variable(name))
            return *v;
        if (auto v = system(name))
            return *v;
        return {};
    }

    std::string evaluate(const Memo& m)
    {
        const auto& segs = segments(m);
        std::string out;
        for (const auto& s : segs) {
            switch (s.kind) {
            case Segment::Kind::Literal: out += s.text; break;
            case Segment::Kind::Name: out += run.display(resolve(s.text), m); break;
            case Segment::Kind::Sum:
            case Segment::Kind::RunningSum: {
                // RUNSUM reads the running totals whatever the context; SUM depends on which map
                // the caller selected. A field without a total prints as 0.
                const auto& table = s.kind == Segment::Kind::RunningSum ? running : context.sums ? *context.sums : grand;
                auto it = table.find(s.text);
                out += run.display(Value(it == table.end() ? 0.0 : it->second), m);
                break;
            }
            }
        }
        return out;
    }

    // One band's items, relative to the band's top-left corner.
    struct Laid {
        double height = 0;
        std::vector<PreparedItem> items;
    };

    // Evaluates the band's objects in the current context. alternate is the record number, so with
    // an alternate fill set, records 1, 3, 5 take it and record 0 keeps the normal one.
    Laid layBand(const Band& band, size_t alternate)
    {
        Laid laid;
        laid.height = band.height;
        for (const auto& o : band.objects) {
            if (!o->visible)
                continue;
            PreparedItem item;
            item.name = o->name;
            item.x = o->left;
            item.y = o->top;
            item.w = o->width;
            item.h = o->height;
            switch (o->kind()) {
            case ObjectKind::Memo: {
                const auto& m = static_cast<const Memo&>(*o);
                item.kind = PreparedItem::Kind::Text;
                item.text = evaluate(m);
                item.font = m.font;
                item.halign = m.halign;
                item.valign = m.valign;
                item.wordWrap = m.wordWrap;
                item.frame = m.frame;
                item.fill = m.alternateFill && alternate % 2 == 1 ? m.alternateFill : m.fill;
                // A memo that would show no text, frame or fill leaves no item behind.
                if (item.text.empty() && !item.frame.any() && !item.fill)
                    continue;
                break;
            }
            case ObjectKind::Line: {
                const auto& l = static_cast<const LineView&>(*o);
                item.kind = PreparedItem::Kind::Line;
                item.color = l.color;
                item.thickness = l.thickness;
                break;
            }
            case ObjectKind::Rect: {
                const auto& r = static_cast<const RectView&>(*o);
                item.kind = PreparedItem::Kind::Rect;
                item.color = r.color;
                item.thickness = r.thickness;
                item.fill = r.fill;
                item.rounded = r.rounded;
                break;
            }
            case ObjectKind::CheckBox: {
                const auto& c = static_cast<const CheckBox&>(*o);
                item.kind = PreparedItem::Kind::Check;
                item.checked = c.checked;
                item.color = c.color;
                break;
            }
            case ObjectKind::Chart: {
                const auto& c = static_cast<const ChartSlot&>(*o);
                item.kind = PreparedItem::Kind::Chart;
                // The index is taken before the push, so it points at the entry added next. The
                // chart's data is copied, so a hook that changes the series for a later record
                // does not alter charts already laid out.
                item.chart = static_cast<int>(out.charts.size());
                out.charts.push_back({c.style, c.title, c.series});
                break;
            }
            // Bands are not items: they print from the page's band list or through a child chain.
            case ObjectKind::Band: continue;
            }
            laid.items.push_back(std::move(item));
        }
        return laid;
    }

    // A band and its child chain, hooks run in print order, hidden bands left out but their children kept.
    struct Block {
        std::vector<Laid> bands;
        bool startNewPage = false;
        bool keepTogether = false;
        double height() const
        {
            double h = 0;
            for (const auto& b : bands)
                h += b.height;
            return h;
        }
    };

    // Lays out a band and its children without touching the page, so place can weigh the whole
    // block before anything lands. The caller must have set the context.
    Block layChain(Band& first, size_t record)
    {
        Block block;
        std::set<const Band*> seen;
        // The set of bands already met ends a chain that leads back to itself.
        for (Band* band = &first; band && seen.insert(band).second;) {
            PrintContext ctx{run.report_, run, *band, record, band->visible, band->startNewPage, band->keepTogether};
            auto hooks = [&](auto& table) {
                if (table.empty())
                    return;
                auto [lo, hi] = table.equal_range(band->name);
                for (auto it = lo; it != hi; ++it)
                    it->second(ctx);
            };
            // Hooks run before the hiding memo and the band's own memos are evaluated, so what
            // they change shows in this very band.
            hooks(run.before_);
            bool shown = ctx.visible;
            if (shown && !band->hideIfEmpty.empty()) {
                const Memo* m = hiderOf(*band);
                shown = m && !evaluate(*m).empty();
            }
            // Page break and keep-together settings count for the head of the chain only; those of
            // its children are ignored.
            if (&first == band) {
                block.startNewPage = ctx.startNewPage;
                block.keepTogether = ctx.keepTogether;
            }
            if (shown)
                block.bands.push_back(layBand(*band, record));
            // Runs for hidden bands too. The child is looked up afterwards, so a hook can still
            // redirect the chain.
            hooks(run.after_);
            band = childOf(*band);
        }
        return block;
    }

    double bodyTop() const { return page->topMm * kUnitsPerMm; }

    // Moves a laid band onto the current page at y and advances y by the band's full height, even
    // when items were cut. It makes no page break; place does that beforehand.
    void land(Laid&& laid)
    {
        auto& target = out.pages[static_cast<size_t>(pageIndex)];
        const std::string number = std::to_string(pageIndex + 1);
        const double x0 = page->leftMm * kUnitsPerMm;
        // A band taller than the page prints on a page of its own, cut at the bottom margin.
        const double limit = inPageFrame ? target.height : bodyBottom;
        for (PreparedItem& item : laid.items) {
            item.x += x0;
            item.y += y;
            // With the body ending at 1000, an item starting at 1000 or below is dropped, and one
            // at 950 with height 80 is cut to 50. Page frames are exempt, since footers print
            // below bodyBottom.
            if (!inPageFrame && item.y >= limit)
                continue;
            if (!inPageFrame && item.y + item.h > limit)
                item.h = limit - item.y;
            // Both marks start with this byte, so one quick test spares ordinary texts the
            // searches below.
            if (item.kind == PreparedItem::Kind::Text && item.text.find('\x01') != std::string::npos) {
                replaceAll(item.text, kPageMark, number);
                // Must come before the push: the current item count is the index this item is
                // about to get.
                if (item.text.find(kCountMark) != std::string::npos)
                    countMarks.emplace_back(static_cast<size_t>(pageIndex), target.items.size());
            }
            target.items.push_back(std::move(item));
        }
        y += laid.height;
    }

    // Puts a block on the page, breaking where needed. The block's texts were evaluated before the
    // break, which is why page numbers travel as marks. A block with no visible band causes no
    // break, even when it asks for a new page.
    void place(Block block)
    {
        if (block.bands.empty())
            return;
        if (block.startNewPage && !bodyEmpty)
            newPage();
        // With y at 900, a block of 150 and the body ending at 1000, 1050 is too far and the block
        // moves as a whole. The small tolerance keeps rounding in added heights from forcing a
        // break.
        if (block.keepTogether && !bodyEmpty && y + block.height() > bodyBottom + 1e-6)
            newPage();
        for (auto& laid : block.bands) {
            // At most one break per band: a band that does not fit on the new page either still
            // lands there and is cut by land.
            if (!bodyEmpty && y + laid.height > bodyBottom + 1e-6)
                newPage();
            land(std::move(laid));
            bodyEmpty = false;
        }
    }

    std::vector<Band*> bandsOf(BandKind kind) const
    {
        std::vector<Band*> out;
        for (const auto& b : page->bands)
            if (b->bandKind == kind)
                out.push_back(b.get());
        return out;
    }

    // The height of a band and the visible children chained to it, as the template shows them.
    double chainHeight(Band& first)
    {
        double h = 0;
        std::set<const Band*> seen;
        for (Band* c = &first; c && seen.insert(c).second;) {
            if (c->visible)
                h += c->height;
            c = childOf(*c);
        }
        return h;
    }

    double footerHeight()
    {
        // Room kept for the page footers as the template shows them; hooks may still hide one.
        double h = 0;
        for (Band* b : bandsOf(BandKind::PageFooter))
            h += chainHeight(*b);
        return h;
    }

    // Prints one kind of frame band at y through land, not place, so a frame cannot start a page
    // break of its own. The context is saved because this can run in the middle of a unit, when a
    // row overflows the page.
    void printFrame(BandKind kind)
    {
        Context saved = context;
        context = {};
        // Frame bands see no current dataset, and their SUM shows the grand total as it stands
        // when the frame prints.
        context.sums = &grand;
        inPageFrame = true;
        for (Band* b : bandsOf(kind)) {
            Block block = layChain(*b, 0);
            for (auto& laid : block.bands)
                land(std::move(laid));
        }
        inPageFrame = false;
        context = saved;
    }

    // Starts a page and prints its top bands; first is true for the first page of a template page,
    // the one place where the report title prints.
    void openPage(bool first)
    {
        PreparedPage p;
        p.width = page->paperWidth();
        p.height = page->paperHeight();
        p.landscape = page->landscape;
        // Pages of one report hold about as many items as the one before.
        if (!out.pages.empty())
            p.items.reserve(out.pages.back().items.size() + 16);
        out.pages.push_back(std::move(p));
        pageIndex = static_cast<int>(out.pages.size()) - 1;
        y = bodyTop();
        // Footer room is set aside before anything prints, so body bands stop above it.
        bodyBottom = page->paperHeight() - page->bottomMm * kUnitsPerMm - footerHeight();
        if (first && !page->titleAfterHeader)
            printFrame(BandKind::ReportTitle);
        printFrame(BandKind::PageHeader);
        if (first && page->titleAfterHeader)
            printFrame(BandKind::ReportTitle);
        printFrame(BandKind::ColumnHeader);
        // Never less than one band's room, so that a page always makes progress.
        bodyBottom = std::max(bodyBottom, y + 1);
        // Set after the headers have landed, since they do not count as body content.
        bodyEmpty = true;
    }

    void closePage()
    {
        // Jumps to the top of the footer area: paper of 1000 with a bottom margin of 50 and
        // footers of 40 gives 910. It is worked out anew because openPage may have raised
        // bodyBottom.
        y = page->paperHeight() - page->bottomMm * kUnitsPerMm - footerHeight();
        printFrame(BandKind::PageFooter);
    }

    void newPage()
    {
        // The footers must print while pageIndex still names the old page.
        closePage();
        openPage(false);
        // The open groups' headers that repeat: a page of rows never starts without its headings.
        if (reprinting.empty())
            return;
        Context saved = context;
        for (const auto& [band, record] : reprinting) {
            // A repeated header shows the record that opened its group, not the row that caused
            // the break. Its hooks run again for the repeat.
            context.record = record;
            for (auto& laid : layChain(*band, record).bands)
                land(std::move(laid));
        }
        context = saved;
        bodyEmpty = false;
    }

    // One master band with the group bands that surround it.
    struct Unit {
        std::vector<Band*> headers;  // outer first
        Band* master = nullptr;
        std::vector<Band*> footers;  // inner first
    };

    // Sorts the data bands by their top and cuts them into units; bands with equal tops keep the
    // template's order. Headers H1, H2, master M, footers F2, F1 become one unit with headers {H1,
    // H2} and footers {F2, F1}.
    std::vector<Unit> units() const
    {
        std::vector<Band*> level;
        for (const auto& b : page->bands)
            if (isDataLevel(b->bandKind))
                level.push_back(b.get());
        std::stable_sort(level.begin(), level.end(), [](Band* a, Band* b) { return a->top < b->top; });
        std::vector<Unit> out;
        std::vector<Band*> pending;
        bool footersOpen = false;
        for (Band* b : level) {
            if (b->bandKind == BandKind::GroupHeader) {
                pending.push_back(b);
                // A header starts the next unit, so a footer that follows it before the next
                // master belongs to none and is left out.
                footersOpen = false;
            } else if (b->bandKind == BandKind::MasterData) {
                out.push_back({pending, b, {}});
                pending.clear();
                footersOpen = true;
            } else if (footersOpen) {
                // footersOpen is set only after a unit was added, so out is not empty here.
                out.back().footers.push_back(b);
            }
        }
        return out;
    }

    // The place in run.datasets_ of the dataset bound to the band; the count when none is.
    size_t datasetOf(const Band& band) const
    {
        for (size_t i = 0; i < run.datasets_.size(); ++i)
            if (sameName(run.datasets_[i].first, band.name))
                return i;
        return run.datasets_.size();
    }

    // Prints the records of one unit with its group headers and footers. A master without a
    // dataset, or with an empty one, prints nothing, headers included.
    void printUnit(const Unit& unit)
    {
        const size_t index = datasetOf(*unit.master);
        if (index == run.datasets_.size())
            return;
        const Dataset* d = &run.datasets_[index].second;
        if (d->records == 0 || !d->value)
            return;
        const size_t levels = unit.headers.size();
        // One map per group level and one more, so that a unit without groups still has sums[0],
        // which then adds up over the whole unit.
        std::vector<std::map<std::string, double, NameLess>> sums(levels + 1);
        // Where each summed field adds up, found once per group (and once per run for the running and
        // grand sums), not once per record: the sums stay the maps that SUM and RUNSUM read.
        const std::vector<std::string> summedFields(summed.begin(), summed.end());
        std::vector<std::vector<double*>> totals(levels + 1);
        std::vector<double*> runningTotals, grandTotals;
        for (const auto& f : summedFields) {
            // Indexing creates a missing total at 0. A map's elements stay in place as it grows,
            // so these pointers remain good.
            runningTotals.push_back(&running[f]);
            grandTotals.push_back(&grand[f]);
        }
        std::vector<std::string> keys(levels);
        auto footerOf = [&](size_t level) -> Band* {
            // Footers pair with headers from the inside out.
            size_t fromInside = levels - 1 - level;
            return fromInside < unit.footers.size() ? unit.footers[fromInside] : nullptr;
        };
        // Ends the groups from the innermost level out to fromLevel. context.record must name the
        // last record of the ending groups, as the footers show its values.
        auto closeGroups = [&](size_t fromLevel) {
            for (size_t l = levels; l-- > fromLevel;) {
                if (Band* f = footerOf(l)) {
                    context.sums = &sums[l];
                    place(layChain(*f, context.record));
                }
                // The footer has read the sums by now. totals points into this map, so the two are
                // cleared together and refilled at the next amount.
                sums[l].clear();
                totals[l].clear();
            }
        };
        // The group keys of record r, found by evaluating the header conditions as if r were
        // current; the context is put back afterwards.
        auto keysAt = [&](size_t r) {
            const Context saved = context;
            context.dataset = d;
            context.record = r;
            std::vector<std::string> out(levels);
            for (size_t l = 0; l < levels; ++l) {
                const auto& cond = unit.headers[l]->condition;
                if (cond.find('[') != std::string::npos) {
                    for (const auto& s : splitExpressions(cond))
                        out[l] += s.kind == Segment::Kind::Literal ? s.text : valueText(resolve(s.text), run.settings_);
                } else {
                    out[l] = cond;  // a constant: the group opens once
                }
            }
            context = saved;
            return out;
        };
        // The first level whose group the record after r leaves: levels when none ends there.
        std::vector<std::string> nextKeys = keysAt(0);
        auto firstChangeAfter = [&](size_t r, const std::vector<std::string>& now) {
            // After the last record each group ends, so the answer is the outermost level.
            if (r + 1 >= d->records)
                return size_t{0};
            nextKeys = keysAt(r + 1);
            for (size_t l = 0; l < levels; ++l)
                if (nextKeys[l] != now[l])
                    return l;
            return levels;
        };
        for (size_t r = 0; r < d->records; ++r) {
            context.dataset = d;
            context.record = r;
            current[slot[index]] = r;
            size_t changed = r == 0 ? 0 : levels;
            std::vector<std::string> now = std::move(nextKeys);
            for (size_t l = 0; l < levels; ++l) {
                // Keeps the outermost level that differs. Going from (West, A) to (East, A) gives
                // 0, so the inner group closes and reopens too although its own key is the same.
                if (r > 0 && changed == levels && now[l] != keys[l])
                    changed = l;
                keys[l] = now[l];
            }
            // The old groups close before record r is added to the sums, or their footers would
            // include the next group's first amount. Stepping the record back makes the footers
            // show the group's last row.
            if (r > 0 && changed < levels) {
                context.record = r - 1;
                context.dataset = d;
                closeGroups(changed);
                context.record = r;
            }
            for (size_t i = 0; i < summedFields.size(); ++i) {
                // Values that are not amounts are passed over. Adding comes before printing, so a
                // row's RUNSUM counts the row itself: from zero, amounts 10 and 20 show 10 and
                // then 30.
                if (auto v = numberOf(d->value(summedFields[i], r), run.settings_)) {
                    for (size_t l = 0; l < sums.size(); ++l) {
                        if (totals[l].empty())
                            for (const auto& f : summedFields)
                                totals[l].push_back(&sums[l][f]);
                        *totals[l][i] += *v;
                    }
                    *runningTotals[i] += *v;
                    *grandTotals[i] += *v;
                }
            }
            // closeGroups leaves this at the last footer's level; headers and rows read the
            // innermost group.
            context.sums = &sums[levels > 0 ? levels - 1 : 0];
            for (size_t l = changed; l < levels; ++l) {
                // The header leaves the list before it is placed and joins it afterwards.
                // Otherwise a page break made by placing it would first print it with its old
                // record.
                std::erase_if(reprinting, [&](const auto& open) { return open.first == unit.headers[l]; });
                place(layChain(*unit.headers[l], r));
                if (unit.headers[l]->reprintOnNewPage)
                    reprinting.emplace_back(unit.headers[l], r);
            }
            context.sums = &sums[levels > 0 ? levels - 1 : 0];
            Block row = layChain(*unit.master, r);
            // The first record is left out so that it stays under the headers just printed.
            if (unit.master->newPagePerRecord && r > 0)
                row.startNewPage = true;
            // A group's last row takes the footers that keep with it onto the next page when they would not
            // fit under it, so that totals never open a page alone.
            double kept = 0;
            // The call to firstChangeAfter also fetches the next record's keys, so it must run for
            // each record, footers or not. Heights come from the template, since the footers are
            // not laid out yet.
            for (size_t l = firstChangeAfter(r, keys); l < levels; ++l)
                if (Band* f = footerOf(l); f && f->keepWithData)
                    kept += chainHeight(*f);
            // With y at 900, a row of 60, kept footers of 50 and the body ending at 1000, 1010
            // does not fit, so the row moves as well.
            if (kept > 0 && !bodyEmpty && !row.startNewPage && y + row.height() + kept > bodyBottom + 1e-6)
                row.startNewPage = true;
            place(std::move(row));
        }
        // The list of repeating headers is cleared after this, so footers that spill onto a new
        // page still get their headings.
        closeGroups(0);
        reprinting.clear();
        // The context still points at sums, which is local to this function.
        context = {};
    }

    // Must run before the first page: printUnit adds up just the fields found here, and a SUM that
    // a hook introduces later for another field prints 0.
    void collectSums()
    {
        run.report_.forEachMemo([&](Memo& m) {
            for (const auto& s : segments(m))
                if (s.kind == Segment::Kind::Sum || s.kind == Segment::Kind::RunningSum)
                    summed.insert(s.text);
        });
    }

    // Prints one template page over as many paper pages as its data needs: units from top to
    // bottom, then the summary, then the last page's footers.
    void preparePage(const Page& p)
    {
        page = &p;
        openPage(true);
        for (const Unit& unit : units())
            printUnit(unit);
        context = {};
        // The summary reads the grand totals, which include template pages prepared earlier.
        context.sums = &grand;
        for (Band* b : bandsOf(BandKind::Summary))
            place(layChain(*b, 0));
        closePage();
    }
};

ReportRun::ReportRun(Template& report, const text::FormatSettings& settings) : report_(report), settings_(settings) {}

// Binds a dataset to a master band. A name that finds no such band is ignored without a message,
// and a second dataset for the same band replaces the first.
void ReportRun::addDataset(Dataset dataset, std::string_view band)
{
    Object* o = report_.find(band);
    if (!o || o->kind() != ObjectKind::Band || static_cast<Band*>(o)->bandKind != BandKind::MasterData)
        return;
    for (auto& [name, d] : datasets_)
        if (sameName(name, band)) {
            d = std::move(dataset);
            return;
        }
    datasets_.emplace_back(std::string(band), std::move(dataset));
}

void ReportRun::onVariable(VariableFn answer) { answer_ = std::move(answer); }
void ReportRun::answersBeforeFields(bool first) { answersFirst_ = first; }
void ReportRun::beforePrint(std::string_view band, Hook hook) { before_.emplace(std::string(band), std::move(hook)); }
void ReportRun::afterPrint(std::string_view band, Hook hook) { after_.emplace(std::string(band), std::move(hook)); }
void ReportRun::setVariable(std::string_view name, Value value) { variables_[std::string(name)] = std::move(value); }

// A value given through setVariable hides the template's variable of the same name.
std::optional<Value> ReportRun::variable(std::string_view name) const
{
    if (auto it = variables_.find(name); it != variables_.end())
        return it->second;
    if (const TemplateVariable* v = report_.variable(name))
        return v->value;
    return std::nullopt;
}

// Accepts a band's name or a dataset's. Outside prepare() there is no state and the answer is 0.
size_t ReportRun::currentRecord(std::string_view datasetOrBand) const
{
    if (!state_)
        return 0;
    for (size_t i = 0; i < datasets_.size(); ++i)
        if (sameName(datasets_[i].first, datasetOrBand) || sameName(datasets_[i].second.name, datasetOrBand))
            return i < state_->slot.size() ? state_->current[state_->slot[i]] : 0;
    return 0;
}

Value ReportRun::field(std::string_view dataset, std::string_view fieldName) const
{
    for (const auto& [band, d] : datasets_) {
        if (!sameName(band, dataset) && !sameName(d.name, dataset))
            continue;
        size_t record = currentRecord(d.name);
        // Datasets that share a name share a record number, so it can lie past the end of the
        // shorter one: record 7 of a dataset with 5 gives an empty value.
        if (record >= d.records || !d.value)
            return {};
        for (const auto& f : d.fields)
            if (sameName(f, fieldName))
                return d.value(f, record);
        return {};
    }
    return {};
}

// Applies the memo's format for the value's type; a float mask takes precedence over a number
// format. Text is passed on as it is, which also carries the page marks through.
std::string ReportRun::display(const Value& value, const Memo& memo) const
{
    try {
        if (auto* day = std::get_if<DateValue>(&value); day && !memo.dateFormat.empty() && std::isfinite(day->day))
            return text::formatDateTime(memo.dateFormat, day->day, settings_);
        if (std::holds_alternative<double>(value) || std::holds_alternative<long long>(value)) {
            long double v = std::holds_alternative<double>(value) ? std::get<double>(value)
                                                                  : static_cast<long double>(std::get<long long>(value));
            if (!std::isfinite(static_cast<double>(v)))
                return {};
            if (!memo.floatMask.empty())
                return text::formatFloat(memo.floatMask, v, settings_);
            if (!memo.numberFormat.empty())
                return text::format(memo.numberFormat, {v}, settings_);
        }
    } catch (const text::EConvertError&) {
        // A display format that does not fit the value shows the value's general form.
    }
    return valueText(value, settings_);
}

PreparedReport ReportRun::prepare()
{
    // Kept in the object while pages are made, so that hooks and the answer function can ask for
    // field and currentRecord.
    state_ = std::make_shared<State>(*this);
    State& s = *state_;
    s.collectSums();
    for (size_t i = 0; i < report_.pageCount(); ++i)
        if (report_.page(i).visible)
            s.preparePage(report_.page(i));
    const std::string count = std::to_string(s.out.pages.size());
    // The marks are kept as indices, not pointers, because the page and item lists grow while
    // pages are filled.
    for (auto [page, item] : s.countMarks)
        replaceAll(s.out.pages[page].items[item].text, kCountMark, count);
    PreparedReport result = std::move(s.out);
    state_.reset();
    return result;
}

}  // namespace platform::report
