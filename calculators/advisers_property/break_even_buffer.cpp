/*
 * Holds one break-even calculation between the window, the document and the printer: a record of
 * price, results and total texts, and three lists of fifty cost lines. Edits arrive line by line
 * through SetDescription and SetAmount, the price through SetTransferRec, and neither works out
 * anything. Calculate runs the analysis over the counted lines and writes its answers into the
 * record; ClipboardText and PrintPage then only read what is held, so a caller who wants current
 * figures calculates first. Checks come before the writes they guard, so a refused value, analysis
 * or file leaves the record and lists as they were.
 */
#include "calculators/advisers_property/break_even_buffer.h"

#include <cmath>
#include <exception>
#include <vector>

#include "calculators/advisers_property/adviser_common.h"
#include "documents/record_files.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/codec.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_settings.h"

using platform::text::format;

namespace {

// Each list's default description, clipboard and printout heading, and the printout's total caption.
struct TListTexts {
    const char* row;
    const char* heading;
    const char* total;
};
// Indexed by TBreakEvenList, so the entries must stay in the enum's order. N_ only marks a text
// for translation; the users of the table pass it through _ when they need it.
constexpr TListTexts kListTexts[kBreakEvenListCount] = {
    {N_("Fixed Costs?:"), N_("Fixed Costs"), N_("Total Fixed Costs")},
    {N_("Variable Costs?:"), N_("Variable Costs"), N_("Total Variable Costs")},
    {N_("Component Costs?:"), N_("Component Costs"), N_("Total Component Costs")},
};

// The record's caption and text of each list's total.
std::string& TotalCaption(TadvBrkEvnTransferClass& r, TBreakEvenList list)
{
    // The component list's total lives in the record's TotalUnitCost fields, here and in
    // TotalText. Returning a reference lets the callers write through the same choice of field.
    return list == blFixed ? r.TotalFixedCosts : list == blVariable ? r.TotalVariableCosts : r.TotalUnitCost;
}
std::string& TotalText(TadvBrkEvnTransferClass& r, TBreakEvenList list)
{
    return list == blFixed ? r.TotalFixedCostsText : list == blVariable ? r.TotalVariableCostsText : r.TotalUnitCostText;
}
const std::string& TotalText(const TadvBrkEvnTransferClass& r, TBreakEvenList list)
{
    // Borrows the other overload's choice of field, so the mapping is written once; the result
    // goes out const again and nothing is written through the cast.
    return TotalText(const_cast<TadvBrkEvnTransferClass&>(r), list);
}

// A description holds that many characters, never part of one.
std::string Cut(std::string_view s, std::size_t n) { return platform::text::utf8Left(s, n); }

// Copies the first count lines into the record type the analysis wants for that list. count must
// not exceed the list's size, which CountedRows ensures; a count of 0 gives an empty vector.
template <class Rec>
std::vector<Rec> Counted(const TBreakEvenCostList& list, int count)
{
    std::vector<Rec> lines(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        lines[static_cast<std::size_t>(i)].Description = list[static_cast<std::size_t>(i)].Description;
        lines[static_cast<std::size_t>(i)].Amount = list[static_cast<std::size_t>(i)].Amount;
    }
    return lines;
}

// False when the price or one of the five results is a NaN or an infinity. The cost amounts are
// not in the record, so their callers check them separately.
bool Finite(const TadvBrkEvnTransferClass& r)
{
    return std::isfinite(r.PriceValue) && std::isfinite(r.UnitBrkEvenValue) && std::isfinite(r.SaleBrkEvenValue) &&
           std::isfinite(r.FixCostSalValue) && std::isfinite(r.VarCostSalValue) && std::isfinite(r.MatCostSalValue);
}

}  // namespace

// The members start as the English texts, which serve as the lookup keys, and each is replaced by
// its translation in place.
TBreakEvenLabels TBreakEvenLabels::Translated()
{
    TBreakEvenLabels l;
    for (auto* page : {&l.SellingPrice, &l.FixedCosts, &l.VariableCosts, &l.ComponentCosts, &l.Results})
        for (std::string& s : *page) s = _(s.c_str());
    for (std::string& s : l.Percentages) s = _(s.c_str());
    return l;
}

const std::array<std::string, 6>& TBreakEvenLabels::Page(TBreakEvenList list) const
{
    return list == blFixed ? FixedCosts : list == blVariable ? VariableCosts : ComponentCosts;
}

// The labels must be translated before the body runs, because InitTransferRec copies the total
// captions out of them.
TbufBreakEven::TbufBreakEven(ISSSettings* settings)
    : TBufferSettings(settings), labels_(TBreakEvenLabels::Translated()), title_(_("Break Even Point Calculator"))
{
    InitTransferRec();
    InitOptionsRec();
}

// Clearing the whole record also empties the captions, so they are put back from the sixth text of
// each cost page.
void TbufBreakEven::InitTransferRec()
{
    rec_ = TadvBrkEvnTransferClass{};
    for (int l = 0; l < kBreakEvenListCount; ++l) {
        const auto list = static_cast<TBreakEvenList>(l);
        TotalCaption(rec_, list) = labels_.Page(list)[5];
    }
    componentPerUnit_ = 0;
    hasResults_ = false;
    InitCostLists();
}

// With amount 0 in the first line each list counts no rows, although all fifty lines exist. A
// translated description is cut like a typed one.
void TbufBreakEven::InitCostLists()
{
    for (int l = 0; l < kBreakEvenListCount; ++l)
        lists_[static_cast<std::size_t>(l)].assign(kRows, TBreakEvenCost{Cut(_(kListTexts[l].row), kDescriptionLength), 0});
}

// All six numbers are checked before the first is stored, so a refused record changes nothing.
// Fields are copied one by one to keep the buffer's own captions and total texts, whatever the
// argument holds in them.
void TbufBreakEven::SetTransferRec(const TadvBrkEvnTransferClass& v)
{
    if (!Finite(v)) RaiseRangeError();
    rec_.PriceValue = v.PriceValue;
    rec_.UnitBrkEvenValue = v.UnitBrkEvenValue;
    rec_.SaleBrkEvenValue = v.SaleBrkEvenValue;
    rec_.FixCostSalValue = v.FixCostSalValue;
    rec_.VarCostSalValue = v.VarCostSalValue;
    rec_.MatCostSalValue = v.MatCostSalValue;
}

// Labels, title and options stay this buffer's own. The flag travels with the record, so that the
// copied results still count as calculated.
void TbufBreakEven::TakeCalculationFrom(const TbufBreakEven& other)
{
    rec_ = other.rec_;
    lists_ = other.lists_;
    componentPerUnit_ = other.componentPerUnit_;
    hasResults_ = other.hasResults_;
}

void TbufBreakEven::SetDescription(TBreakEvenList list, int row, const std::string& text)
{
    if (row < 0 || row >= kRows) RaiseAdvisorError(124);
    lists_[list][static_cast<std::size_t>(row)].Description = Cut(text, kDescriptionLength);
}

// The row is checked before the amount, so a wrong row raises 124 even with a bad number. The
// total text is not brought up to date here; SingleTotal or Calculate does that.
void TbufBreakEven::SetAmount(TBreakEvenList list, int row, long double amount)
{
    if (row < 0 || row >= kRows) RaiseAdvisorError(124);
    if (!std::isfinite(amount)) RaiseRangeError();
    lists_[list][static_cast<std::size_t>(row)].Amount = amount;
}

// Amounts of 100, 50, 0 and 75 give 2: the 75 stays in the list but is not counted. A negative
// amount is not 0, so it counts and the lines after it do too.
int TbufBreakEven::CountedRows(TBreakEvenList list) const
{
    const TBreakEvenCostList& lines = lists_[list];
    int n = 0;
    while (n < static_cast<int>(lines.size()) && lines[static_cast<std::size_t>(n)].Amount != 0) ++n;
    return n;
}

// Returns the analysis by value and leaves the record alone, so each caller decides what to keep:
// Calculate everything, SingleTotal one text, SaveToFile a copy for the document.
TadvBreakEven TbufBreakEven::Analyse() const
{
    // Lines after a list's first 0 are left out of the sums as well as the listings, so the printed lists
    // add up to the printed totals.
    TadvBreakEven a;
    a.Calculate(Counted<TFixedCostRec>(lists_[blFixed], CountedRows(blFixed)),
                Counted<TVariableCostRec>(lists_[blVariable], CountedRows(blVariable)), rec_.PriceValue,
                Counted<TUnitCostRec>(lists_[blComponent], CountedRows(blComponent)));
    return a;
}

namespace {

// The five results and the totals texts of an analysis into the record.
void TakeResults(TadvBrkEvnTransferClass& r, const TadvBreakEven& a)
{
    r.UnitBrkEvenValue = a.UnitsToBreakEven;
    r.SaleBrkEvenValue = static_cast<double>(a.BreakEvenSales);
    r.FixCostSalValue = a.FixedCostsPercentOfSales;
    r.VarCostSalValue = a.VariableCostsPercentOfSales;
    r.MatCostSalValue = a.UnitCostsPercentOfSales;
    r.TotalFixedCostsText = format("%m", {a.TotalFixedCosts});
    r.TotalVariableCostsText = format("%m", {a.TotalVariableCosts});
    // The components of every unit sold at break-even, not of one unit.
    r.TotalUnitCostText = format("%m", {a.TotalUnitCosts * a.UnitsToBreakEven});
}

}  // namespace

// Analyse comes first because it may raise; by the time the record is touched there is a complete
// answer. With components of 4.00 a unit and 500 units to break even, the record's component text
// reads 2,000.00 while componentPerUnit_ keeps the 4.
void TbufBreakEven::Calculate()
{
    const TadvBreakEven a = Analyse();
    TakeResults(rec_, a);
    componentPerUnit_ = a.TotalUnitCosts;
    hasResults_ = true;
}

// For the component list the text stored is one unit's total, where Calculate stores that of all
// units at break-even. With 4.00 a unit and 500 units the text is 4.00 after this call and
// 2,000.00 after Calculate.
long double TbufBreakEven::SingleTotal(TBreakEvenList list)
{
    const TadvBreakEven a = Analyse();
    const long double total = list == blFixed      ? a.TotalFixedCosts
                              : list == blVariable ? a.TotalVariableCosts
                                                   : a.TotalUnitCosts;
    TotalText(rec_, list) = format("%m", {total});
    return total;
}

std::string TbufBreakEven::ListHeading(TBreakEvenList list) const { return _(kListTexts[list].heading); }

// Lists only the counted lines, and without their totals. The units and percentages are written as
// numbers with one decimal, the price, costs and sales as money with two.
std::string TbufBreakEven::ClipboardText() const
{
    const TadvBrkEvnTransferClass& r = rec_;
    const TBreakEvenLabels& l = labels_;
    std::string t = title_ + "\r\n\r\n";
    t += std::string(_("Selling Price")) + "\r\n\r\n";
    t += format("%-45s %16.2m\r\n\r\n", {_("Selling price per unit: "), r.PriceValue});
    for (int k = 0; k < kBreakEvenListCount; ++k) {
        const auto list = static_cast<TBreakEvenList>(k);
        t += ListHeading(list) + "\r\n";
        const int rows = CountedRows(list);
        for (int i = 0; i < rows; ++i) {
            const TBreakEvenCost& c = lists_[list][static_cast<std::size_t>(i)];
            t += format("%-45s %16.2m\r\n", {c.Description, c.Amount});
        }
        t += "\r\n\r\n";
    }
    t += std::string(_("Results")) + "\r\n";
    t += format("%-45s %16.1n\r\n", {AdviserLabel(l.Results[4]), r.UnitBrkEvenValue});
    t += format("%-45s %16.2m\r\n", {AdviserLabel(l.Results[5]), r.SaleBrkEvenValue});
    t += format("%-45s %16.1n\r\n", {AdviserLabel(l.Percentages[0]), r.FixCostSalValue});
    t += format("%-45s %16.1n\r\n", {AdviserLabel(l.Percentages[1]), r.VarCostSalValue});
    t += format("%-45s %16.1n\r\n", {AdviserLabel(l.Percentages[2]), r.MatCostSalValue});
    return t;
}

void TbufBreakEven::PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const
{
    constexpr double kHeadingX = 0.5, kRowX = 1.0, kPageNumberX = 8.0, kTitleCentre = 4.25;
    // A page is full once fewer lines than this are left on it.
    constexpr int kLinesKept = 7;
    const TadvBrkEvnTransferClass& r = rec_;
    const TBreakEvenLabels& l = labels_;
    // Starts a page: its number at the right, then the title in bold. The number is read from the
    // writer at the time of the call, so it is right after newPage as well.
    auto header = [&] {
        w.home();
        w.newLine(2);
        w.right(std::string(_("Page ")) + format(" %d", {w.page()}), kPageNumberX);
        w.newLine(3);
        w.bold(true);
        w.centre(title_, kTitleCentre);
        w.bold(false);
    };
    auto heading = [&](const std::string& text, int lines) {
        w.bold(true);
        w.left(text, kHeadingX);
        w.newLine(lines);
        w.bold(false);
    };
    auto row = [&](const std::string& text) {
        w.left(text, kRowX);
        w.newLine();
    };
    // After a total the next page starts with its number and title.
    auto totalLine = [&](const std::string& text) {
        row(text);
        // Checked after the total is written, so a total stays on the page of its last line and
        // only what follows moves on.
        if (w.linesLeft() < kLinesKept) {
            w.newPage();
            header();
            w.newLine();
        }
        w.newLine(2);
    };

    w.font(fontName, fontSize);
    header();
    w.newLine(3);
    w.bold(true);
    w.left(format("%-45s", {_("Selling price per unit: ")}), kHeadingX);
    w.bold(false);
    // The value goes on the caption's line, since left does not advance. Its width of 62 is a
    // row's 45 for the text, 1 blank and 16 for the amount, so in a fixed-pitch font the price
    // ends where the amounts below it end.
    w.left(format("%62.2m", {r.PriceValue}), kRowX);
    w.newLine(2);
    for (int k = 0; k < kBreakEvenListCount; ++k) {
        const auto list = static_cast<TBreakEvenList>(k);
        heading(ListHeading(list), 1);
        // Summed from the lines as they are printed, because the record's component text may be
        // that of all units.
        long double printed = 0;
        const int rows = CountedRows(list);
        for (int i = 0; i < rows; ++i) {
            const TBreakEvenCost& c = lists_[list][static_cast<std::size_t>(i)];
            row(format("%-45s %16.2m", {c.Description, c.Amount}));
            printed += c.Amount;
            // The list goes on at the top of the next page, without its header.
            if (w.linesLeft() < kLinesKept) w.newPage();
        }
        // The component total is one unit's, as listed; the record's text is that of all units sold.
        totalLine(list == blComponent ? format("%-45s %16.2m", {_(kListTexts[k].total), printed})
                                      : format("%-45s %16s", {_(kListTexts[k].total), TotalText(r, list)}));
    }
    heading(_("Results"), 2);
    row(format("%-45s %16.1n", {AdviserLabel(l.Results[4]), r.UnitBrkEvenValue}));
    row(format("%-45s %16.2m", {AdviserLabel(l.Results[5]), r.SaleBrkEvenValue}));
    row(format("%-45s %16.1n", {AdviserLabel(l.Percentages[0]), r.FixCostSalValue}));
    row(format("%-45s %16.1n", {AdviserLabel(l.Percentages[1]), r.VarCostSalValue}));
    row(format("%-45s %16.1n", {AdviserLabel(l.Percentages[2]), r.MatCostSalValue}));
}

bool TbufBreakEven::SaveToFile(const std::string& fileName) const
{
    // A document holds the totals and results of its own price and lists, as it shows them once opened
    // (an opened document is analysed); a price the analysis refuses keeps the results the record holds.
    TadvBrkEvnTransferClass r = rec_;
    // The analysis goes into the copy, so saving does not alter what the window shows.
    try {
        TakeResults(r, Analyse());
    } catch (const EAdvisorException&) {
    }
    try {
        TTlyraFileReadWrite rw;
        // The document functions take the variable list before the fixed one, unlike the enum.
        // LoadFromFile passes them in the same order; changing one call alone would swap the two
        // lists.
        rw.SaveBreakEven(fileName, r, lists_[blVariable], lists_[blFixed], lists_[blComponent]);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TbufBreakEven::LoadFromFile(const std::string& fileName)
{
    // Read into copies: a file refused half way leaves the adviser as it was.
    TadvBrkEvnTransferClass r = rec_;
    auto lists = lists_;
    TTlyraFileReadWrite rw;
    // The record file is tried only when the first reader does not accept the file; 124 is raised
    // when neither does.
    if (!rw.LoadBreakEven(fileName, r, lists[blVariable], lists[blFixed], lists[blComponent]) &&
        !LoadBreakEvenRecordFile(fileName, r, lists[blVariable], lists[blFixed], lists[blComponent]))
        RaiseAdvisorError(124);
    bool finite = Finite(r);
    for (TBreakEvenCostList& list : lists) {
        // Readers of a list, such as the window's grid, index all fifty lines without asking for
        // the size, so a list of another length is refused.
        if (list.size() != static_cast<std::size_t>(kRows)) RaiseAdvisorError(124);
        for (TBreakEvenCost& c : list) {
            finite = finite && std::isfinite(c.Amount);
            c.Description = Cut(c.Description, kDescriptionLength);
        }
    }
    if (!finite) RaiseAdvisorError(124);
    rec_ = std::move(r);
    lists_ = std::move(lists);
    // The stored results have not been worked out here; the flag is set again by the next
    // Calculate.
    hasResults_ = false;
    return true;
}

void TbufBreakEven::SaveOptions() const { WriteStartSwitches(settings(), kSection, options_.Switches); }

void TbufBreakEven::LoadOptions() { ReadStartSwitches(settings(), kSection, options_.Switches); }
