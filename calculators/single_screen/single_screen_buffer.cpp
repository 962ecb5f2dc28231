/*
 * Turns a field's value into the lines that get copied or printed, converts day numbers to and
 * from date text, and holds the non-template helpers of the buffer templates. CopyLine and
 * PrintLine pick the field's own pattern or, when that is null, UsualPattern's, and both end in
 * Line, which fills it in. The detail functions check a number before it is narrowed, look up
 * global defaults and set a choice's index and text as a pair. Nothing here keeps state between
 * calls.
 */
#include "calculators/single_screen/single_screen_buffer.h"

#include <cmath>

#include "core/masks_unit.h"
#include "platform/calendar.h"
#include "platform/coded_exception.h"
#include "platform/text_format.h"

namespace single_screen {

std::string Label(const std::string& prompt)
{
    // As a label shows it: the accelerator mark dropped and a doubled "&&" shown as one "&".
    std::string label;
    // Only the first lone mark goes, later ones stay: "A && B &C &D" becomes "A & B C &D".
    bool markDropped = false;
    for (std::size_t i = 0; i < prompt.size(); ++i) {
        if (prompt[i] == '&' && i + 1 < prompt.size() && prompt[i + 1] == '&') {
            label += '&';
            ++i;
        } else if (prompt[i] == '&' && !markDropped) {
            markDropped = true;
        } else {
            label += prompt[i];
        }
    }
    return label;
}

namespace {
// Copy patterns end their own line because ClipboardText just joins them; print patterns carry
// tabs for the columns, and PrintReport adds the line break. A width without a pattern for its
// kind falls back to 24. A rate of 7.1234 is copied as 7.12 but printed as 7.1234.
const char* UsualPattern(TSSFieldKind kind, int labelWidth, bool print)
{
    switch (kind) {
    case TSSFieldKind::Amount:
        if (labelWidth == 38) return print ? "\t%-38s\t%16.2m" : "%-38s %16.2m\r\n";
        return print ? "\t%-24s\t%16.2m" : "%-24s %16.2m\r\n";
    case TSSFieldKind::Rate:
        if (labelWidth == 38) return print ? "\t%-38s\t%15.4n%1s" : "%-38s %15.2n%1s\r\n";
        return print ? "\t%-24s\t%15.4n%1s" : "%-24s %15.2n%1s\r\n";
    case TSSFieldKind::Count:
        if (labelWidth == 28) return print ? "\t%-28s\t%12d" : "%-28s %12d\r\n";
        if (labelWidth == 38) return print ? "\t%-38s\t%16d" : "%-38s %16d\r\n";
        return print ? "\t%-24s\t%16d" : "%-24s %16d\r\n";
    case TSSFieldKind::Choice: return print ? "\t%-24s\t%s" : "%-24s %16s\r\n";
    case TSSFieldKind::Text: return print ? "\t%s" : "%s\r\n";
    case TSSFieldKind::Date:
        if (labelWidth == 38) return print ? "\t%-38s\t%16s" : "%-38s %16s\r\n";
        return print ? "\t%-24s\t%16s" : "%-24s %16s\r\n";
    }
    return "";
}

std::string Line(TSSFieldKind kind, const char* pattern, const std::string& label, long double value,
                 const std::string& text)
{
    namespace t = platform::text;
    // A field's own pattern receives the same arguments in the same order as its kind's usual one,
    // so its placeholders must match them.
    switch (kind) {
    case TSSFieldKind::Amount: return t::format(pattern, {label, value});
    case TSSFieldKind::Rate: return t::format(pattern, {label, value, "%"});
    case TSSFieldKind::Count: return t::format(pattern, {label, static_cast<long long>(std::llround(value))});
    case TSSFieldKind::Choice:
    case TSSFieldKind::Date: return t::format(pattern, {label, text});
    case TSSFieldKind::Text: return t::format(pattern, {text});
    }
    return {};
}
}  // namespace

std::string CopyLine(TSSFieldKind kind, int labelWidth, const char* pattern, const std::string& label,
                     long double value, const std::string& text)
{
    return Line(kind, pattern ? pattern : UsualPattern(kind, labelWidth, false), label, value, text);
}

std::string PrintLine(TSSFieldKind kind, int labelWidth, const char* pattern, const std::string& label,
                      long double value, const std::string& text)
{
    return Line(kind, pattern ? pattern : UsualPattern(kind, labelWidth, true), label, value, text);
}

std::string DisplayDate(TDateTime date)
{
    // NaN would pass both comparisons, hence the finite test. The floor below drops a time of day:
    // 45000.75 shows day 45000.
    if (!std::isfinite(date) || date < -693593 || date > 2958465)
        return {};
    return platform::text::formatDateTime(Masks().DateFormat(true), std::floor(date));
}

std::string StoredDate(TDateTime date)
{
    // A day out of range is stored as empty text, for which LoadLastCalc puts in its start date.
    if (!std::isfinite(date) || date < -693593 || date > 2958465)
        return {};
    return platform::text::formatDateTime(platform::text::current().shortDateFormat, std::floor(date));
}

std::optional<TDateTime> ReadStoredDate(const std::string& text)
{
    const auto day = platform::text::strToDate(text);
    if (!day)
        return std::nullopt;
    return std::floor(*day);
}

TDateTime Today() { return platform::calendar::today(); }

namespace detail {

void CheckRange(long double value, long double lo, long double hi)
{
    // Both bounds are allowed. Set calls this before its cast, so 32768 for an int16_t raises
    // instead of being converted.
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
    case TSSGlobalChoice::YearLength: return g.YearLengthIndex;
    case TSSGlobalChoice::None: break;
    }
    // GlobalDefaults skips None before calling, so this 0 never replaces a choice there.
    return 0;
}

float GlobalRate(const TSSGlobals& g, TSSGlobalRate which)
{
    switch (which) {
    case TSSGlobalRate::FirstRate: return g.FirstRate;
    case TSSGlobalRate::SecondRate: return g.SecondRate;
    case TSSGlobalRate::Rate: break;
    }
    return g.Rate;
}

void Select(TChoiceField& c, int index)
{
    // List must be filled first: with an empty one every index is refused. The refusal is silent,
    // so LoadLastCalc tests the index itself to raise an error.
    if (index < 0 || static_cast<std::size_t>(index) >= c.List.size())
        return;
    c.Index = index;
    c.Text = c.List[static_cast<std::size_t>(index)];
}

}  // namespace detail
}  // namespace single_screen
