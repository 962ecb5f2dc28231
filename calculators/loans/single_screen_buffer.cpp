/*
 * Holds helpers for single-screen fields: range checks, choice selection, text lines and page
 * setup. CopyLine and PrintLine pick a pattern by field kind and pass it to Fmt, which supplies
 * the arguments that pattern needs. BeginPage lays out the tab columns that the tab characters in
 * PrintLine's patterns step through.
 */
#include "calculators/loans/single_screen_buffer.h"

#include <cmath>

#include "core/coded_exception.h"
#include "platform/text_format.h"

namespace single_screen {

void RaiseRangeError()
{
    throw std::range_error(_("Value is not within required range"));
}

std::string Label(const std::string& prompt)
{
    std::string label = prompt;
    // Just the first ampersand goes, so "&Rate" becomes "Rate" and "A&&B" becomes "A&B".
    if (auto pos = label.find('&'); pos != std::string::npos)
        label.erase(pos, 1);
    return label;
}

namespace {
// The pattern must suit the kind, since the kind decides the argument list: a rate adds a "%"
// string for its closing %1s, and a count is rounded to an integer for %d, 2.5 becoming 3.
std::string Fmt(const char* pattern, const std::string& label, long double value, const std::string& choice,
                TSSFieldKind kind)
{
    namespace t = platform::text;
    const auto& fs = t::current();
    switch (kind) {
    case TSSFieldKind::Amount: return t::format(pattern, {label, value}, fs);
    case TSSFieldKind::Rate: return t::format(pattern, {label, value, std::string("%")}, fs);
    case TSSFieldKind::Count: return t::format(pattern, {label, static_cast<long long>(std::llround(value))}, fs);
    case TSSFieldKind::Choice: return t::format(pattern, {label, choice}, fs);
    }
    return {};
}
}  // namespace

std::string CopyLine(TSSFieldKind kind, int labelWidth, const std::string& label, long double value,
                     const std::string& choiceText)
{
    // With labels that fit, each pattern fills 41 characters before the line break: 24+1+16,
    // 24+1+15+1 for a rate, or 28+1+12 for a count with a wide label.
    switch (kind) {
    case TSSFieldKind::Amount: return Fmt("%-24s %16.2m\r\n", label, value, choiceText, kind);
    case TSSFieldKind::Rate: return Fmt("%-24s %15.2n%1s\r\n", label, value, choiceText, kind);
    case TSSFieldKind::Count:
        return Fmt(labelWidth == 28 ? "%-28s %12d\r\n" : "%-24s %16d\r\n", label, value, choiceText, kind);
    case TSSFieldKind::Choice: return Fmt("%-24s %16s\r\n", label, value, choiceText, kind);
    }
    return {};
}

std::string PrintLine(TSSFieldKind kind, int labelWidth, const std::string& label, long double value,
                      const std::string& choiceText)
{
    switch (kind) {
    case TSSFieldKind::Amount: return Fmt("\t%-24s\t%16.2m", label, value, choiceText, kind);
    // Print shows a rate to four decimals where the copied text shows two.
    case TSSFieldKind::Rate: return Fmt("\t%-24s\t%15.4n%1s", label, value, choiceText, kind);
    case TSSFieldKind::Count:
        return Fmt(labelWidth == 28 ? "\t%-28s\t%12d" : "\t%-24s\t%16d", label, value, choiceText, kind);
    case TSSFieldKind::Choice: return Fmt("\t%-24s\t%s", label, value, choiceText, kind);
    }
    return {};
}

// Sizes outside 1 to 14, zero and negative ones included, take the widest column.
double ColumnWidth(int pointSize)
{
    if (pointSize >= 1 && pointSize <= 8) return 1.5;
    if (pointSize >= 9 && pointSize <= 10) return 2.0;
    if (pointSize >= 11 && pointSize <= 12) return 2.5;
    if (pointSize >= 13 && pointSize <= 14) return 3.0;
    return 3.25;
}

void BeginPage(platform::print::PageWriter& w, const std::string& title, const std::string& fontName, int fontSize,
               double columnWidth)
{
    using platform::print::Justify;
    w.font(fontName, fontSize);
    w.clearTabs();
    // A width of 2.0 starts the label column at 2.25 and ends it at 4.25, the point the title is
    // centred on.
    w.tab(4.25 - columnWidth, Justify::Left, columnWidth, 0.02);
    w.tab(std::nullopt, Justify::Right, columnWidth, 0.02);
    w.setY(1.5);
    w.bold(true);
    w.centre(title, 4.25);
    w.bold(false);
    w.newLine(2);
}

namespace detail {

void CheckRange(long double value, long double lo, long double hi)
{
    // Both bounds are allowed values. NaN needs its own test because it compares false with either
    // bound and would pass.
    if (std::isnan(value) || value < lo || value > hi)
        RaiseRangeError();
}

int GlobalIndex(const TSSGlobals& g, TSSGlobalChoice which)
{
    switch (which) {
    case TSSGlobalChoice::PYR: return g.PYRIndex;
    case TSSGlobalChoice::CmpPYR: return g.CmpPYRIndex;
    case TSSGlobalChoice::PmtMthd: return g.PmtMthdIndex;
    case TSSGlobalChoice::AmortMthd: return g.AmortMthdIndex;
    case TSSGlobalChoice::None: break;
    }
    return 0;
}

void Select(TChoiceField& c, int index)
{
    // A bad index, or an empty list, leaves the old Index and Text together, so the two stay in
    // step.
    if (index < 0 || static_cast<std::size_t>(index) >= c.List.size())
        return;
    c.Index = index;
    c.Text = c.List[static_cast<std::size_t>(index)];
}

}  // namespace detail
}  // namespace single_screen
