// Depreciation buffers: classic methods and the shared schedule output.
#include "calculators/depreciation_business/depreciation_buffers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/common_classes.h"
#include "core/common_types.h"
#include "core/masks_unit.h"
#include "documents/record_files.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/codec.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "shell/window_utils.h"
#include "shell/stored_number.h"

namespace fmt = platform::text;
namespace print = platform::print;

namespace {

// The caption as copied and printed: its first "&" taken out.
std::string Label(std::string text) { return CaptionText(std::move(text)); }

// Callers hand over literals marked with N_; the lookup happens at each call, so the tables below
// can be built once and still yield text in the language in force when it is shown.
std::string Tr(const char* text)
{
    return _(text);
}

// The title carries a menu-style "&", so both outputs pass it through Label after translation; the
// column headings below have none and go out as they are.
const char* const kScheduleTitle = N_("Depreciation Sc&hedule");
const char* const kYear = N_("Year");
const char* const kDepreciation = N_("Depreciation");
const char* const kAdjustedBasis = N_("Adjusted Basis");

// Searches the table for the first row with this extension and takes its name, cut to 16 bytes,
// and its version numbers. An extension without a row still gets a header: the extension itself as
// the name, with version 2.0.
TDocumentFileHeader HeaderFor(const std::string& ext)
{
    for (const TCalculatorFileInfo& info : CalculatorFileInfoTable)
        if (info.Ext == ext)
            return {info.Name.substr(0, 16), info.MajorVersion, info.MinorVersion};
    return {ext, 2, 0};
}

bool Finite(long double v)
{
    return std::isfinite(v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
std::string CaptionText(std::string caption)
{
    return DeleteChar('&', caption);
}

// Builds a heading line, a blank line and one line per row. The heading widths (10, 16, 16) repeat
// those of the row format, so a change to one must be made to the other or the columns drift
// apart. With no rows the result is just the headings.
std::string DepreciationScheduleText(const TDepreciationRows& rows)
{
    std::string out = fmt::format("%-10s %16s %16s\r\n\r\n", {Tr(kYear), Tr(kDepreciation), Tr(kAdjustedBasis)});
    for (const TDepreciationData& row : rows)
        out += fmt::format("%-10s %16.2m %16.2m\r\n", {row.YearText, row.Depreciation, row.Basis});
    return out;
}

// Lays the rows out in one column group, or in two when there are more than 36. Two groups fill
// across before down: rows 0 and 1 share the first line, rows 2 and 3 the second. The caller has
// already printed the inputs on the same page, so the title starts wherever the writer stands.
void PrintDepreciationSchedule(print::PageWriter& w, const TDepreciationRows& rows)
{
    constexpr double kGap = 0.15, kGroupWidth = 3.5, kReserve = 0.2;
    constexpr int kLinesPerPage = 37;
    const int groups = rows.size() > 36 ? 2 : 1;
    // Shares the leftover width equally between the margins and the gap of the groups. On a page
    // 8.5 wide, two groups leave (8.5 - 0.2 - 7) / 3, about 0.43, and one group leaves (8.5 - 0.2
    // - 3.5) / 2 = 2.4. The max keeps a narrow page from giving negative positions.
    const double spacing = std::max(0.0, (w.pageWidth() - kReserve - groups * kGroupWidth) / (groups + 1));
    // Left edge of group i: with a spacing of 0.43, group 0 starts at 0.43 and group 1 at 0.43 +
    // 3.5 + 0.43 = 4.36.
    auto groupX = [&](int i) { return (spacing + kGroupWidth) * i + spacing; };
    // Shared by the first page and each later one, so the headings stay over the same positions as
    // the rows. The widths 5, 15 and 15 and the gap must match those in the row loop.
    auto headings = [&] {
        w.bold(true);
        for (int i = 0; i < groups; ++i) {
            w.left(fmt::format("%5s", {Tr(kYear)}), groupX(i));
            w.left(fmt::format("%15s", {Tr(kDepreciation)}), w.x() + kGap);
            w.left(fmt::format("%15s", {Tr(kAdjustedBasis)}), w.x() + kGap);
        }
        w.bold(false);
        w.newLine(2);
    };

    w.bold(true);
    w.centre(Label(Tr(kScheduleTitle)), 4.25);
    w.bold(false);
    w.newLine(2);
    headings();
    int line = 0;
    // Each pass prints one line and uses up as many rows as there are groups, so 40 rows take 20
    // lines.
    for (std::size_t k = 0; k < rows.size(); k += groups) {
        // A page holds 37 lines below its headings, fewer when the page has no room for them.
        if (line >= kLinesPerPage || w.linesLeft() < 1) {
            w.newPage();
            headings();
            line = 0;
        }
        // The second test stops an odd row count from reading past the end: with 39 rows the last
        // line fills just the left group.
        for (int i = 0; i < groups && k + i < rows.size(); ++i) {
            const TDepreciationData& row = rows[k + i];
            w.left(fmt::format("%5s", {row.YearText}), groupX(i));
            w.left(fmt::format("%15.2m", {row.Depreciation}), w.x() + kGap);
            w.left(fmt::format("%15.2m", {row.Basis}), w.x() + kGap);
        }
        w.newLine();
        ++line;
    }
}

// ---------------------------------------------------------------------------------------------------------
namespace {

// What the three classic methods differ in besides their equation: the window's class, whose row gives the
// settings section and the document extension, and the prompts (in Prompt order).
struct TClassicMethodInfo {
    const char* className;
    const char* prompts[6];
};

// The enumerator's value is the index into the table, with no range check, so the rows must stand
// in the order of TClassicMethod and a new method needs a row at its own place. The texts are
// marked here and translated in PromptText.
const TClassicMethodInfo& InfoOf(TClassicMethod method)
{
    static const TClassicMethodInfo infos[] = {
        {"TcalcSLDep",
         {N_("&Asset?:"), N_("Boo&k Value?:"), N_("Sal&vage Value?:"), N_("&Recovery Period? (Yrs.):"),
          N_("&Business Use?:"), N_("Placed &Into Service?:")}},
        {"TcalcSumOfYears",
         {N_("&Asset?:"), N_("Book &Value?:"), N_("Salva&ge Value?:"), N_("&Recovery Period? (Yrs):"),
          N_("&Business Use?:"), N_("Placed &Into Service?:")}},
        {"TcalcDecBal",
         {N_("&Asset?:"), N_("&Book Value?:"), N_("Salvage &Value?:"), N_("&Recovery Period? (Yrs.):"),
          N_("Acceleration Percen&tage?:"), N_("Placed &Into Service?:")}},
    };
    return infos[static_cast<std::size_t>(method)];
}

// The three equation classes offer the same SetInputs and Calculate, so one template serves them
// all. The row list is handed over in SetInputs but filled during Calculate, so it has to stay
// alive until that call returns. An error leaves as an exception.
template <class Equation>
void RunClassicEquation(const TClassicDepInputs& in, TDepreciationRows& rows)
{
    Equation eq;
    eq.SetInputs(in.BookValue, in.SalvageValue, in.RecoveryPeriod, in.DateInService, in.Percent, rows);
    eq.Calculate();
}

}  // namespace

// The method has to be in place before InitTransferRec runs, because that call picks the starting
// percent and asset text by it.
TbufClassicDep::TbufClassicDep(TClassicMethod method) : method_(method)
{
    InitTransferRec(0);
}

const char* TbufClassicDep::ClassName(TClassicMethod method) { return InfoOf(method).className; }

std::string TbufClassicDep::Section() const { return RowSection(ClassName(method_)); }

std::string TbufClassicDep::Extension() const { return RowExtension(ClassName(method_)); }

std::string TbufClassicDep::PromptText(Prompt p) const { return Tr(InfoOf(method_).prompts[p]); }

// The asset text is cut before the comparison in takeInputs. Otherwise, setting the same overlong
// text again would differ from the cut text last calculated and mark a good schedule stale.
void TbufClassicDep::SetData(const TClassicDepInputs& inputs)
{
    TClassicDepInputs in = inputs;
    in.Asset = platform::text::utf8Left(in.Asset, AssetWidth());
    takeInputs(in);
}

// Marks the schedule stale when the new inputs differ from those last calculated. It does not
// clear the mark: calculate with 10,000, change to 12,000 and back to 10,000, and the schedule
// still counts as stale until Calculate runs again.
void TbufClassicDep::takeInputs(const TClassicDepInputs& inputs)
{
    inputs_ = inputs;
    if (!(inputs_ == calculated_))
        stale_ = true;
}

// Goes through takeInputs instead of writing the field directly, so that a changed percent makes
// the schedule stale like any other input.
void TbufClassicDep::SetPercent(int16_t percent)
{
    TClassicDepInputs in = inputs_;
    in.Percent = percent;
    takeInputs(in);
}

// Puts the inputs back to their defaults and drops the schedule. The stale mark is cleared too,
// since no rows remain that could disagree with the inputs. The inputs last calculated are left as
// they were.
void TbufClassicDep::InitTransferRec(TDateTime today)
{
    inputs_ = {};
    // The whole part of a TDateTime is the day and the fraction the time, so 45000.75 becomes
    // 45000. A time left in would make two equal days compare as different inputs.
    inputs_.DateInService = std::floor(today);
    if (method_ == TClassicMethod::DecliningBalance) {
        inputs_.Percent = 100;
        inputs_.Asset = " ";
    }
    schedule_.clear();
    stale_ = false;
}

// Runs the equation for this method into a local list and publishes the result afterwards. An
// exception passes to the caller before any member has changed.
void TbufClassicDep::Calculate()
{
    // The equations validate before they touch the list: on an error the old rows stay, still stale.
    TDepreciationRows rows;
    // One copy feeds the equation and is then stored as calculated_, so the record of what the
    // schedule was made from matches what the equation was given.
    const TClassicDepInputs in = inputs_;
    switch (method_) {
    case TClassicMethod::StraightLine:
        RunClassicEquation<TequStraightLineDep>(in, rows);
        break;
    case TClassicMethod::SumOfYears:
        RunClassicEquation<TequSumOfYearsDep>(in, rows);
        break;
    case TClassicMethod::DecliningBalance:
        RunClassicEquation<TequDecliningBalDep>(in, rows);
        break;
    }
    // These three belong together: the rows, the inputs they came from and the cleared mark.
    // Setting any of them before the equation has returned would let a failed run pass for a
    // finished one.
    schedule_ = std::move(rows);
    calculated_ = in;
    stale_ = false;
}

// The gate in front of copying, printing and saving: each pairs the current inputs with the
// schedule, which makes sense just while the two agree. It throws, so callers need no result to
// test.
void TbufClassicDep::requireSchedule() const
{
    if (!Calculated())
        RaiseDepreciationError(303);
}

// Writes the title, the six inputs and the schedule as fixed-width lines, which line up in a
// monospaced font. Stale or absent results raise error 303 before any text is built.
std::string TbufClassicDep::ClipboardText() const
{
    requireSchedule();
    // The declining-balance captions get 30 columns because "Acceleration Percentage?:" is 25
    // characters long and would push its value out of line at 24. In the percent line, 15 digits'
    // width plus the sign make up the same 16 columns as the other values.
    const bool db = method_ == TClassicMethod::DecliningBalance;
    const std::string s = db ? "%-30s %16s\r\n" : "%-24s %16s\r\n";
    const std::string m = db ? "%-30s %16.2m\r\n" : "%-24s %16.2m\r\n";
    const std::string n = db ? "%-30s %16.2n\r\n" : "%-24s %16.2n\r\n";
    const std::string d = db ? "%-30s %15d%1s\r\n" : "%-24s %15d%1s\r\n";
    const std::string date = fmt::formatDateTime(Masks().DateFormat(true), inputs_.DateInService);
    std::string out = title_ + "\r\n\r\n";
    out += fmt::format(s, {Label(PromptText(AssetPrompt)), inputs_.Asset});
    out += fmt::format(m, {Label(PromptText(BookValuePrompt)), inputs_.BookValue});
    out += fmt::format(m, {Label(PromptText(SalvagePrompt)), inputs_.SalvageValue});
    out += fmt::format(n, {Label(PromptText(RecoveryPrompt)), static_cast<long double>(inputs_.RecoveryPeriod)});
    out += fmt::format(d, {Label(PromptText(PercentPrompt)), static_cast<long long>(inputs_.Percent), "%"});
    // The straight-line and sum-of-years texts end the date line without a line end.
    out += fmt::format(db ? s : std::string("%-24s %16s"), {Label(PromptText(DatePrompt)), date});
    // After a date line without a line end, the first pair closes that line and the second leaves
    // one blank line. The declining-balance date line has its own end, so there two blank lines
    // come before the title.
    out += "\r\n\r\n" + Label(Tr(kScheduleTitle)) + "\r\n\r\n";
    out += DepreciationScheduleText(schedule_);
    return out;
}

// The page counterpart of ClipboardText, with the same inputs in the same order. Tabs separate
// caption and value here, and one caption width serves all three methods. The schedule goes
// straight to the page writer, since it does its own page breaks and positioning.
print::PageDocument TbufClassicDep::PrintPages(const TDepPrintSettings& ps) const
{
    requireSchedule();
    return DepReport(ps, title_, 1.5, 1.0, 1.0, [&](print::PageWriter& w, auto&& line) {
        const std::string date = fmt::formatDateTime(Masks().DateFormat(true), inputs_.DateInService);
        line(fmt::format("\t%-24s\t%16s", {Label(PromptText(AssetPrompt)), inputs_.Asset}));
        line(fmt::format("\t%-24s\t%16.2m", {Label(PromptText(BookValuePrompt)), inputs_.BookValue}));
        line(fmt::format("\t%-24s\t%16.2m", {Label(PromptText(SalvagePrompt)), inputs_.SalvageValue}));
        line(fmt::format("\t%-24s\t%16.2n",
                         {Label(PromptText(RecoveryPrompt)), static_cast<long double>(inputs_.RecoveryPeriod)}));
        line(fmt::format("\t%-24s\t%15d%1s",
                         {Label(PromptText(PercentPrompt)), static_cast<long long>(inputs_.Percent), "%"}));
        line(fmt::format("\t%-24s\t%16s", {Label(PromptText(DatePrompt)), date}));
        w.newLine(2);
        PrintDepreciationSchedule(w, schedule_);
    });
}

// Two kinds of failure reach the caller differently: a missing or stale schedule throws error 303
// from outside the try block, while a standard exception during the writing becomes a false
// result.
bool TbufClassicDep::SaveFile(const std::string& fileName) const
{
    requireSchedule();
    try {
        TTlyraFileReadWrite files;
        const TDocumentFileHeader header = HeaderFor(Extension());
        switch (method_) {
        case TClassicMethod::StraightLine: {
            // The values are given by position, so their order must follow the transfer class. The
            // casts are needed because brace initialisation refuses to narrow a long double to a
            // double; the sum-of-years class below takes the values without one.
            TcalcSlDepTransferClass x{static_cast<double>(inputs_.BookValue),
                                      static_cast<double>(inputs_.SalvageValue),
                                      inputs_.RecoveryPeriod,
                                      inputs_.Percent,
                                      inputs_.DateInService,
                                      inputs_.Asset};
            files.SaveStraightLine(fileName, header, x, schedule_);
            break;
        }
        case TClassicMethod::SumOfYears: {
            TcalcSumofYearsTransferClass x{inputs_.BookValue, inputs_.SalvageValue,  inputs_.RecoveryPeriod,
                                           inputs_.Percent,   inputs_.DateInService, inputs_.Asset};
            files.SaveSumOfYears(fileName, header, x, schedule_);
            break;
        }
        case TClassicMethod::DecliningBalance: {
            TcalcDecBalTransferClass x{static_cast<double>(inputs_.BookValue),
                                       static_cast<double>(inputs_.SalvageValue),
                                       inputs_.RecoveryPeriod,
                                       inputs_.Percent,
                                       inputs_.DateInService,
                                       inputs_.Asset};
            files.SaveDeclineBalance(fileName, header, x, schedule_);
            break;
        }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// Works for all three transfer classes, which share their field names except for the percent. That
// one is called BusinessUse in two of them and AccelPct in the third, so the caller passes it in.
template <class X>
TClassicDepInputs InputsOf(const X& x, int16_t percent)
{
    return {x.AssetDescription,
            static_cast<long double>(x.BookValue),
            static_cast<long double>(x.SalvageValue),
            x.RecoveryPeriod,
            percent,
            x.DateInService};
}

}  // namespace

// Reads a file of this buffer's method and hands its inputs to TakeLoadedInputs. The rows that
// come with a document stay in the local list and are dropped on return. Failure is reported by
// throwing error 309, so a return value is always true.
bool TbufClassicDep::LoadFile(const std::string& fileName)
{
    TTlyraFileReadWrite files;
    TDepreciationRows rows;
    TClassicDepInputs read;
    bool ok = false, xml = false;
    // The document first, else the older record of the same method; the percent is read from what was read.
    auto take = [&](auto& x, bool fromDocument, auto readRecord, auto percentOf) {
        // When the document was read, the short-circuit skips the record reader, so x keeps the
        // document's values. When neither reader succeeds, ok stays false and the check after the
        // switch raises the error.
        xml = fromDocument;
        if (xml || readRecord(fileName, x)) {
            read = InputsOf(x, percentOf(x));
            ok = true;
        }
    };
    const auto businessUse = [](const auto& x) { return x.BusinessUse; };
    switch (method_) {
    case TClassicMethod::StraightLine: {
        TcalcSlDepTransferClass x;
        // The document reader runs while the arguments are being evaluated, before take is
        // entered. That works because x goes to take by reference: take sees the values the reader
        // has just put there, whichever argument is evaluated first.
        take(x, files.LoadStraightLine(fileName, x, rows), LoadStraightLineRecordFile, businessUse);
        break;
    }
    case TClassicMethod::SumOfYears: {
        TcalcSumofYearsTransferClass x;
        take(x, files.LoadSumOfYears(fileName, x, rows), LoadSumOfYearsRecordFile, businessUse);
        break;
    }
    case TClassicMethod::DecliningBalance: {
        TcalcDecBalTransferClass x;
        take(x, files.LoadDeclineBalance(fileName, x, rows), LoadDeclineBalanceRecordFile,
             [](const auto& d) { return d.AccelPct; });
        break;
    }
    }
    // A value no calculation could have produced makes the file as unreadable as a foreign one.
    if (!ok || !Finite(read.BookValue) || !Finite(read.SalvageValue) || !std::isfinite(read.RecoveryPeriod) ||
        !std::isfinite(read.DateInService))
        RaiseDepreciationError(309);
    // The same cut as in SetData, so that text from a file obeys the same width as text from the
    // window.
    read.Asset = platform::text::utf8Left(read.Asset, AssetWidth());
    TakeLoadedInputs(read, xml);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
std::string DepSettingsDateText(TDateTime date)
{
    // The finite test has to come first: a NaN compares false with both bounds and would otherwise
    // go on to decodeDate. The upper bound is exclusive, so a time of day on the last permitted
    // day still passes.
    if (!std::isfinite(date) || date < -693593 || date >= 2958466)
        return {};
    const fmt::CivilDate d = fmt::decodeDate(date);
    // Room for the ten characters of a year-month-day text and its terminator, with a few to
    // spare; snprintf would cut anything longer.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// Tries the form written by DepSettingsDateText first, then the settings form, then the current
// locale's date form. The date is assigned just before a true result, so after false the caller's
// value is unchanged.
bool DepSettingsDateValue(const std::string& text, TDateTime& date)
{
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The trailing %c detects leftovers: "2010-01-05" converts three items and is accepted, while
    // "2010-01-05 12:00" converts four and falls through to the other forms. Short months and days
    // such as "2010-1-5" match as well.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3) {
        if (auto v = fmt::encodeDate(y, m, d)) {
            date = *v;
            return true;
        }
        // Text in this form with an impossible date, such as 2010-02-30, is refused at once. Going
        // on would let the later forms read the same digits in another order.
        return false;
    }
    if (auto v = SettingsDateValue(text)) {
        date = *v;
        return true;
    }
    if (auto v = fmt::strToDate(text, fmt::current())) {
        date = std::floor(*v);
        return true;
    }
    return false;
}

namespace {

// Both the saving and the loading method take the key from here, which keeps them in step. The
// spelling is part of the stored settings, here and in DefaultPercentKey: a corrected letter would
// no longer find values saved earlier.
const char* PercentKey(TClassicMethod m)
{
    return m == TClassicMethod::DecliningBalance ? "lAccelPctText" : "lBusinessUsePctText";
}

const char* DefaultPercentKey(TClassicMethod m)
{
    return m == TClassicMethod::DecliningBalance ? "DefaultDefaultAccelPctTex" : "DefaultlDefaultBusinessUsePctText";
}

}  // namespace

// Stores the inputs as they stand, calculated or not; the schedule is not stored. The date goes
// out as year-month-day text, which does not depend on the locale in force when it is read back.
void TbufClassicDep::SaveLastCalc(TAppInfoXML& store) const
{
    const std::string sec = Section();
    store.WriteString(sec, "lAssetText", inputs_.Asset);
    store.WriteFloat(sec, "lBookValueText", static_cast<double>(inputs_.BookValue));
    store.WriteFloat(sec, "lSalvageValueText", static_cast<double>(inputs_.SalvageValue));
    store.WriteFloat(sec, "lRecoveryPeriodText", inputs_.RecoveryPeriod);
    store.WriteInteger(sec, PercentKey(method_), inputs_.Percent);
    store.WriteString(sec, "lDateInServiceText", DepSettingsDateText(inputs_.DateInService));
}

// Fills a copy of the current inputs and passes it on in one SetData call, so the asset text is
// cut and the stale mark settled once, for the complete set. The keys must match those in
// SaveLastCalc.
void TbufClassicDep::LoadLastCalc(TAppInfoXML& store)
{
    const std::string sec = Section();
    TClassicDepInputs in = inputs_;
    in.Asset = store.ReadString(sec, "lAssetText", in.Asset);
    ReadStoredNumber(store, sec, "lBookValueText", in.BookValue);
    ReadStoredNumber(store, sec, "lSalvageValueText", in.SalvageValue);
    ReadStoredNumber(store, sec, "lRecoveryPeriodText", in.RecoveryPeriod, {-1e6, 1e6});
    ReadStoredNumber(store, sec, PercentKey(method_), in.Percent);
    TDateTime date = in.DateInService;
    // Without a readable date, the date already in the inputs stays.
    if (DepSettingsDateValue(store.ReadString(sec, "lDateInServiceText", ""), date))
        in.DateInService = date;
    SetData(in);
}

void TbufClassicDep::SaveOptions(TAppInfoXML& store) const
{
    const std::string sec = Section();
    store.WriteInteger(sec, DefaultPercentKey(method_), options_.DefaultPercent);
    WriteStartSwitches(store, sec, options_);
}

void TbufClassicDep::LoadOptions(TAppInfoXML& store)
{
    const std::string sec = Section();
    ReadStoredNumber(store, sec, DefaultPercentKey(method_), options_.DefaultPercent);
    ReadStartSwitches(store, sec, options_);
}

// ---------------------------------------------------------------------------------------------------------
namespace {

// Returns the marked but untranslated word; the callers put it through Tr.
const char* NoYes(bool on)
{
    return on ? N_("Yes") : N_("No");
}

// The same list of choices the windows show; an index outside it shows nothing.
std::string NameAt(const TNameArray& names, int32_t index)
{
    // The size is cast to a signed type so that the comparison is not made unsigned, where a
    // negative index would turn into a huge number.
    return index >= 0 && index < static_cast<int32_t>(names.size()) ? names[index] : std::string();
}

// The 2010 section 179 limit and its phase-out: cut dollar for dollar above 2,000,000 and gone at 2,500,000.
long double Section179Limit(long double businessCost)
{
    // For a cost of 2,300,000 the excess is 300,000, leaving 500,000 - 300,000 = 200,000. Up to
    // 2,000,000 the inner max gives 0 and the full 500,000 stands; at 2,600,000 the outer max
    // turns -100,000 into 0.
    return std::max(0.0L, 500000 - std::max(0.0L, businessCost - 2000000));
}

}  // namespace

// A caller may name the limits file; with an empty name the equation gets the one that
// FindAutoLimitsFile comes up with.
TbufMACRS::TbufMACRS(const std::string& limitsFile) : equation_(limitsFile.empty() ? FindAutoLimitsFile() : limitsFile)
{
    InitTransferRec(0);
}

// The texts stand in the order of the Prompt values, which is not the order on the copied and
// printed pages: there, business use follows the convention. Code that prints them must go by the
// enumerator, not by position.
std::string TbufMACRS::PromptText(Prompt p)
{
    static const char* const prompts[] = {N_("&Asset?:"),
                                          N_("Bus&iness Use?:"),
                                          N_("&Book Value?:"),
                                          N_("Placed I&nto Service?:"),
                                          N_("&Recovery Period? (Yrs):"),
                                          N_("179 Ded&uction?:"),
                                          N_("&Depreciation Method?:"),
                                          N_("IRS Con&vention?:")};
    return Tr(prompts[p]);
}

// The asset text is cut before the comparison, as in the classic buffer, so that repeating the
// same long text does not make the schedule stale. Here too the mark is set but not cleared.
void TbufMACRS::SetData(const TMacrsInputs& inputs)
{
    inputs_ = inputs;
    inputs_.Asset = platform::text::utf8Left(inputs_.Asset, kAssetWidth);
    if (!(inputs_ == calculated_))
        stale_ = true;
}

void TbufMACRS::InitTransferRec(TDateTime today)
{
    inputs_ = {};
    inputs_.PlacedIntoService = std::floor(today);
    schedule_.clear();
    stale_ = false;
}

// Copies the seven defaults from the options over the current inputs and leaves asset, book value,
// date, recovery period and deduction alone. InitTransferRec does not do this, so a new
// calculation that should start from the options needs this call after it.
void TbufMACRS::LocalDefaults()
{
    TMacrsInputs in = inputs_;
    in.DepreciationMethod = options_.DefaultDepreciationMethod;
    in.BusinessUse = options_.DefaultBusinessUsePct;
    in.IRSConvention = options_.DefaultIRSConvention;
    in.Qualified = options_.DefaultQualified;
    in.Listed = options_.DefaultListed;
    in.IsAuto = options_.DefaultAuto;
    in.IsElectricAuto = options_.DefaultElectricAuto;
    SetData(in);
}

// Overrides just these three inputs. The indexes are taken unchecked; a value outside 0 to 2 is
// refused later, by Calculate.
void TbufMACRS::GlobalDefaults(int32_t method, int16_t businessUse, int32_t convention)
{
    TMacrsInputs in = inputs_;
    in.DepreciationMethod = method;
    in.BusinessUse = businessUse;
    in.IRSConvention = convention;
    SetData(in);
}

std::string TbufMACRS::methodText() const
{
    return NameAt(LeaseDepreciationMethodNames, inputs_.DepreciationMethod);
}
std::string TbufMACRS::conventionText() const
{
    return NameAt(MacrsConventionNames, inputs_.IRSConvention);
}

// Checks the two indexes, runs the equation into a local list, publishes rows and amounts, and
// composes the sentence on first-year allowances that the copied and printed texts end with.
void TbufMACRS::Calculate()
{
    // Unlike the classic buffers, this one gives up its old rows before anything can throw, so
    // after an error there is no schedule left to show.
    schedule_.clear();
    const TMacrsInputs in = inputs_;
    // Indexes from a document or the settings are checked here: the equation takes bytes.
    if (in.DepreciationMethod < 0 || in.DepreciationMethod > 2 || in.IRSConvention < 0 || in.IRSConvention > 2)
        RaiseDepreciationError(312);
    TDepreciationRows rows;
    // The byte casts rely on the check above: an unchecked index of 256 would wrap to 0 and be
    // calculated as the first choice.
    equation_.SetInputs(in.BookValue, in.PlacedIntoService, in.RecoveryPeriodYrs, in.Deduction179, in.BusinessUse,
                        static_cast<uint8_t>(in.DepreciationMethod), static_cast<uint8_t>(in.IRSConvention),
                        in.Qualified, in.Listed, in.IsAuto, in.IsElectricAuto, rows);
    equation_.Calculate();
    schedule_ = std::move(rows);
    calculated_ = in;
    stale_ = false;
    // The equation leaves these amounts in its own fields, so they can be read once Calculate has
    // returned, and they have to be set before the sentence below uses them.
    special_ = equation_.SpecialAllowance;
    bonus_ = equation_.BonusDepreciation;
    reduction_ = equation_.Section179Reduction;
    vehicleBonus_ = equation_.VehicleBonus;
    auto money = [](long double v) { return fmt::format("%m", {v}); };
    const std::string included = Tr(N_(" included in the first year."));
    // The order of the tests decides the wording. A qualified asset with a bonus gets both
    // amounts, even if it is an auto; the vehicle amount is used for a qualified auto with a bonus
    // of zero. An asset that is neither qualified nor given a bonus gets no sentence.
    if (in.Qualified && bonus_ > 0)
        sentence_ = Tr(N_("A ")) + money(special_) + Tr(N_(" special depreciation allowance and a ")) + money(bonus_) +
                    Tr(N_(" bonus depreciation is")) + included;
    else if (in.Qualified && in.IsAuto)
        sentence_ = Tr(N_("A ")) + money(vehicleBonus_) + Tr(N_(" special depreciation allowance is")) + included;
    else if (in.Qualified)
        sentence_ = Tr(N_("A ")) + money(special_) + Tr(N_(" special depreciation allowance is")) + included;
    else if (bonus_ > 0)
        sentence_ = Tr(N_("A ")) + money(bonus_) + Tr(N_(" bonus depreciation is")) + included;
    else
        sentence_.clear();
    if (sentence_.size() > 255)
        sentence_.resize(255);
}

std::string TbufMACRS::ClipboardText() const
{
    if (!Calculated())
        RaiseDepreciationError(303);
    const std::string date = fmt::formatDateTime(Masks().DateFormat(true), inputs_.PlacedIntoService);
    std::string out = title_ + "\r\n\r\n";
    out += fmt::format("%-24s %16s\r\n", {Label(PromptText(AssetPrompt)), inputs_.Asset});
    out += fmt::format("%-24s %16.2m\r\n", {Label(PromptText(BookValuePrompt)), inputs_.BookValue});
    out += fmt::format("%-24s %16s\r\n", {Label(PromptText(DatePrompt)), date});
    out += fmt::format("%-24s %16.2n\r\n",
                       {Label(PromptText(RecoveryPrompt)), static_cast<long double>(inputs_.RecoveryPeriodYrs)});
    out += fmt::format("%-24s %16.2n\r\n", {Label(PromptText(DeductionPrompt)), inputs_.Deduction179});
    out += fmt::format("%-24s %16s\r\n", {Label(PromptText(MethodPrompt)), methodText()});
    out += fmt::format("%-24s %16s\r\n", {Label(PromptText(ConventionPrompt)), conventionText()});
    out += fmt::format("%-24s %15d%1s\r\n",
                       {Label(PromptText(BusinessUsePrompt)), static_cast<long long>(inputs_.BusinessUse), "%"});
    // The yes-or-no lines use 37 + 1 + 3 columns, which is the same 41 as the 24 + 1 + 16 of the
    // lines above, so all values end in the same column.
    out += fmt::format("%-37s %3s\r\n", {Tr(N_("Qualified or Liberty Zone Property?:")), Tr(NoYes(inputs_.Qualified))});
    out += fmt::format("%-37s %3s\r\n", {Tr(N_("Listed?:")), Tr(NoYes(inputs_.Listed))});
    out += fmt::format("%-37s %3s\r\n", {Tr(N_("Is Asset an Auto?:")), Tr(NoYes(inputs_.IsAuto))});
    out += fmt::format("%-37s %3s\r\n\r\n", {Tr(N_("Is Asset Electric Auto?:")), Tr(NoYes(inputs_.IsElectricAuto))});
    out += Label(Tr(kScheduleTitle)) + "\r\n\r\n";
    out += DepreciationScheduleText(schedule_);
    // This line is written even when the sentence is empty and then consists of 44 spaces; the
    // printed version leaves it out.
    out += fmt::format("\r\n%-44s\r\n", {sentence_});
    return out;
}

print::PageDocument TbufMACRS::PrintPages(const TDepPrintSettings& ps) const
{
    if (!Calculated())
        RaiseDepreciationError(303);
    return DepReport(ps, title_, 1.5, 1.0, 1.0, [&](print::PageWriter& w, auto&& line) {
        const std::string date = fmt::formatDateTime(Masks().DateFormat(true), inputs_.PlacedIntoService);
        line(fmt::format("\t%-24s\t%16s", {Label(PromptText(AssetPrompt)), inputs_.Asset}));
        line(fmt::format("\t%-24s\t%16.2m", {Label(PromptText(BookValuePrompt)), inputs_.BookValue}));
        line(fmt::format("\t%-24s\t%16s", {Label(PromptText(DatePrompt)), date}));
        line(fmt::format("\t%-24s\t%16.2n",
                         {Label(PromptText(RecoveryPrompt)), static_cast<long double>(inputs_.RecoveryPeriodYrs)}));
        line(fmt::format("\t%-24s\t%16.2m", {Label(PromptText(DeductionPrompt)), inputs_.Deduction179}));
        line(fmt::format("\t%-24s\t%s", {Label(PromptText(MethodPrompt)), methodText()}));
        line(fmt::format("\t%-24s\t%s", {Label(PromptText(ConventionPrompt)), conventionText()}));
        line(fmt::format("\t%-24s\t%15d%1s",
                         {Label(PromptText(BusinessUsePrompt)), static_cast<long long>(inputs_.BusinessUse), "%"}));
        line(fmt::format("\t%-37s\t%3s", {Tr(N_("Qualified or Liberty Zone Asset?:")), Tr(NoYes(inputs_.Qualified))}));
        line(fmt::format("\t%-37s\t%3s", {Tr(N_("Listed?:")), Tr(NoYes(inputs_.Listed))}));
        line(fmt::format("\t%-37s\t%3s", {Tr(N_("Is Asset an Auto?:")), Tr(NoYes(inputs_.IsAuto))}));
        line(fmt::format("\t%-37s\t%3s", {Tr(N_("Is Asset Electric Auto?:")), Tr(NoYes(inputs_.IsElectricAuto))}));
        w.newLine(2);
        PrintDepreciationSchedule(w, schedule_);
        if (!sentence_.empty()) {
            w.newLine(2);
            std::string rest = sentence_;
            // Prints the sentence in pieces split at a width of 42. Each round prints one piece
            // and carries on with the remainder.
            while (!rest.empty()) {
                std::string first, next;
                SplitTextAtWord(first, rest, next, false, 42);
                line(fmt::format("\t%-50s", {first}));
                // A remainder that has not become shorter would repeat the same round for ever, so
                // the loop ends there.
                if (next.size() >= rest.size())
                    break;
                rest = next;
            }
        }
    });
}

namespace {

// Serves both directions: SaveFile takes its values from here, and LoadFile uses the result as the
// starting point for reading.
TcalcMACRSTransferClass DocumentOf(const TMacrsInputs& in)
{
    TcalcMACRSTransferClass x;
    x.AssetDescription = in.Asset;
    x.BusinessUsePct = in.BusinessUse;
    x.BookValue = static_cast<double>(in.BookValue);
    x.DateInService = in.PlacedIntoService;
    x.RecoveryPeriod = in.RecoveryPeriodYrs;
    x.Deduction = static_cast<double>(in.Deduction179);
    x.DepreciationMethod = in.DepreciationMethod;
    x.IRSConvention = in.IRSConvention;
    x.IsQualified = in.Qualified;
    x.IsListed = in.Listed;
    x.IsAuto = in.IsAuto;
    x.IsElectricAuto = in.IsElectricAuto;
    return x;
}

// The values are matched to TMacrsInputs by position. The four flags at the end have the same
// type, so swapping two of them would compile and quietly exchange their meaning.
TMacrsInputs InputsOf(const TcalcMACRSTransferClass& x)
{
    return {x.AssetDescription,   x.BusinessUsePct, x.BookValue,   x.DateInService, x.RecoveryPeriod, x.Deduction,
            x.DepreciationMethod, x.IRSConvention,  x.IsQualified, x.IsListed,      x.IsAuto,         x.IsElectricAuto};
}

}  // namespace

// Copies the inputs into a file record and writes it together with the schedule. As in the classic
// buffers, a missing schedule throws, while a standard exception during the writing gives false.
bool TbufMACRS::SaveFile(const std::string& fileName) const
{
    if (!Calculated())
        RaiseDepreciationError(303);
    const TcalcMACRSTransferClass x = DocumentOf(inputs_);
    TMACRSFileRec rec;
    rec.Header = HeaderFor("mac");
    rec.AssetDescription = platform::text::utf8Left(x.AssetDescription, kAssetWidth);
    rec.BusinessUsePct = x.BusinessUsePct;
    rec.BookValue = x.BookValue;
    rec.DateInService = x.DateInService;
    rec.RecoveryPeriod = x.RecoveryPeriod;
    rec.Deduction = x.Deduction;
    // The indexes fit the smaller type, because Calculate accepts nothing but 0 to 2 and the
    // schedule check above has passed.
    rec.DepreciationMethod = static_cast<int16_t>(x.DepreciationMethod);
    rec.IRSConvention = static_cast<int16_t>(x.IRSConvention);
    rec.IsQualified = x.IsQualified;
    rec.IsListed = x.IsListed;
    rec.IsAuto = x.IsAuto;
    rec.IsElectricAuto = x.IsElectricAuto;
    try {
        TTlyraFileReadWrite files;
        files.SaveMACRS(fileName, rec, schedule_);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TbufMACRS::LoadFile(const std::string& fileName)
{
    TTlyraFileReadWrite files;
    // Reading starts from the current inputs, so a field that a reader does not set keeps its
    // present value instead of an undefined one.
    TcalcMACRSTransferClass x = DocumentOf(inputs_);
    TDepreciationRows rows;
    const bool xml = files.LoadMACRS(fileName, x, rows);
    // The older record format is tried just when the document reader reports failure; if both
    // fail, the buffer keeps its inputs and schedule.
    if (!xml && !LoadMACRSRecordFile(fileName, x))
        RaiseDepreciationError(309);
    const TMacrsInputs read = InputsOf(x);
    // Refuses infinities and NaN before they reach the inputs. The method and convention indexes
    // are not tested here, since Calculate does that.
    if (!Finite(read.BookValue) || !Finite(read.Deduction179) || !std::isfinite(read.RecoveryPeriodYrs) ||
        !std::isfinite(read.PlacedIntoService))
        RaiseDepreciationError(309);
    TakeLoadedInputs(read, xml);
    return true;
}

void TbufMACRS::SaveLastCalc(TAppInfoXML& store) const
{
    const std::string sec = Section();
    store.WriteString(sec, "Asset", inputs_.Asset);
    store.WriteInteger(sec, "BusinessUse", inputs_.BusinessUse);
    store.WriteFloat(sec, "BookValue", static_cast<double>(inputs_.BookValue));
    store.WriteString(sec, "PlacedIntoService", DepSettingsDateText(inputs_.PlacedIntoService));
    store.WriteFloat(sec, "RecoveryPeriodYrs", inputs_.RecoveryPeriodYrs);
    store.WriteFloat(sec, "Deduction179", static_cast<double>(inputs_.Deduction179));
    store.WriteInteger(sec, "DepreciationMethod", inputs_.DepreciationMethod);
    store.WriteInteger(sec, "IRSConvention", inputs_.IRSConvention);
    store.WriteBool(sec, "QualifiedorLibertyZoneProperty", inputs_.Qualified);
    store.WriteBool(sec, "Listed", inputs_.Listed);
    store.WriteBool(sec, "IsAssetanAuto", inputs_.IsAuto);
    store.WriteBool(sec, "IsAssetElectricAuto", inputs_.IsElectricAuto);
}

void TbufMACRS::LoadLastCalc(TAppInfoXML& store)
{
    const std::string sec = Section();
    TMacrsInputs in = inputs_;
    in.Asset = store.ReadString(sec, "Asset", in.Asset);
    ReadStoredNumber(store, sec, "BusinessUse", in.BusinessUse);
    ReadStoredNumber(store, sec, "BookValue", in.BookValue);
    TDateTime date = in.PlacedIntoService;
    if (DepSettingsDateValue(store.ReadString(sec, "PlacedIntoService", ""), date))
        in.PlacedIntoService = date;
    ReadStoredNumber(store, sec, "RecoveryPeriodYrs", in.RecoveryPeriodYrs, {-1e6, 1e6});
    ReadStoredNumber(store, sec, "Deduction179", in.Deduction179);
    // The limits given for the two indexes are the same 0 to 2 that Calculate accepts; all these
    // ranges have to grow together if a choice is added.
    ReadStoredNumber(store, sec, "DepreciationMethod", in.DepreciationMethod, {0, 2});
    ReadStoredNumber(store, sec, "IRSConvention", in.IRSConvention, {0, 2});
    in.Qualified = store.ReadBool(sec, "QualifiedorLibertyZoneProperty", in.Qualified);
    in.Listed = store.ReadBool(sec, "Listed", in.Listed);
    in.IsAuto = store.ReadBool(sec, "IsAssetanAuto", in.IsAuto);
    in.IsElectricAuto = store.ReadBool(sec, "IsAssetElectricAuto", in.IsElectricAuto);
    SetData(in);
}

void TbufMACRS::SaveOptions(TAppInfoXML& store) const
{
    const std::string sec = Section();
    store.WriteInteger(sec, "DefaultDeprecionMthdText", options_.DefaultDepreciationMethod);
    store.WriteInteger(sec, "DefaultBusinessUsePctText", options_.DefaultBusinessUsePct);
    store.WriteInteger(sec, "DefaultIRSConventionText", options_.DefaultIRSConvention);
    // Saving and loading must pass the same key set, or the start switches would be written under
    // one name and looked for under another.
    WriteStartSwitches(store, sec, options_, kUnprefixedStartSwitchKeys);
    store.WriteBool(sec, "DefaultMACRSQualifiedText", options_.DefaultQualified);
    store.WriteBool(sec, "DefaultMACRSListedText", options_.DefaultListed);
    store.WriteBool(sec, "DefaultPassengerAutomobile", options_.DefaultAuto);
    store.WriteBool(sec, "DefaultElectricPassengerAuto", options_.DefaultElectricAuto);
}

void TbufMACRS::LoadOptions(TAppInfoXML& store)
{
    const std::string sec = Section();
    // Reads into a copy that is stored as the last step, so an exception on the way leaves the
    // options in force untouched.
    TMacrsOptions o = options_;
    ReadStoredNumber(store, sec, "DefaultDeprecionMthdText", o.DefaultDepreciationMethod, {0, 2});
    ReadStoredNumber(store, sec, "DefaultBusinessUsePctText", o.DefaultBusinessUsePct);
    ReadStoredNumber(store, sec, "DefaultIRSConventionText", o.DefaultIRSConvention, {0, 2});
    ReadStartSwitches(store, sec, o, kUnprefixedStartSwitchKeys);
    o.DefaultQualified = store.ReadBool(sec, "DefaultMACRSQualifiedText", o.DefaultQualified);
    o.DefaultListed = store.ReadBool(sec, "DefaultMACRSListedText", o.DefaultListed);
    o.DefaultAuto = store.ReadBool(sec, "DefaultPassengerAutomobile", o.DefaultAuto);
    o.DefaultElectricAuto = store.ReadBool(sec, "DefaultElectricPassengerAuto", o.DefaultElectricAuto);
    options_ = o;
}

// Estimates the first-year write-off and tax saving for one purchase, separately from the
// calculator page. It works on a copy of the record and stores it at the end, so an error leaves
// the previous figures. At full business use, a cost of 600,000 gives a deduction of 500,000 and a
// bonus of 50,000.
void TbufMACRS::Calculate179()
{
    TMacrs179 r = rec179_;
    if (!std::isfinite(r.BusinessUse) || !std::isfinite(r.TaxBracket) || !std::isfinite(r.AssetCost) ||
        !std::isfinite(r.Recovery))
        RaiseDepreciationError(312);
    // A share of the savings above the whole of them is no tax bracket.
    if (r.TaxBracket < 0 || r.TaxBracket > 100)
        throw EDepreciation(0, _("'Federal Tax Bracket' must be between 0% and 100% inclusive."));
    const long double u = r.BusinessUse / 100.0L;
    // The business share of the cost, not the whole cost, is what the limit and its phase-out are
    // measured against.
    const long double x = r.AssetCost * u;
    // The deduction the limit allows, half of the rest as bonus, then the first MACRS year of what is left.
    const long double deduction = std::clamp(x, 0.0L, Section179Limit(x));
    r.Section179 = static_cast<double>(deduction);
    r.BonusDep = static_cast<double>(std::max(0.0L, x - deduction) * 0.5L);
    r.NormalDep = 0;
    // A copy of the equation does the work, so the results held in the calculator page's own
    // equation are not overwritten.
    TequMACRSDep eq(equation_);
    TDepreciationRows own;  // never the calculator page's schedule
    // The equation takes whole percents, so 87.6 goes in as 87 although the share above used
    // 0.876. The clamp comes before the cast because converting a double outside the range of
    // int16_t is undefined; NaN has been refused at the top.
    const int16_t use = static_cast<int16_t>(std::clamp(std::trunc(r.BusinessUse), -32768.0, 32767.0));
    // The optional can be dereferenced without a test because the date is a fixed, valid one; its
    // year is the one the limit above applies to. The four false values switch off qualified,
    // listed, auto and electric auto.
    eq.SetInputs(r.AssetCost, *fmt::encodeDate(2010, 1, 1), static_cast<float>(std::clamp(r.Recovery, -1e6, 1e6)),
                 deduction, use, TequMACRSDep::Method200DB, TequMACRSDep::HalfYear, false, false, false, false, own);
    eq.Calculate();
    // The bonus is taken off the first-year amount because r.BonusDep already brings it into the
    // total; left in, it would count twice.
    r.NormalDep = static_cast<double>(own.front().Depreciation) - eq.BonusDepreciation;
    r.TotalDep = r.Section179 + r.BonusDep + r.NormalDep;
    // The bracket is a percentage. With a total of 560,000 and a bracket of 35, the savings are
    // 196,000, and a cost of 600,000 comes down to 404,000.
    r.Savings = r.TotalDep * r.TaxBracket / 100;
    r.CostAfterDep = r.AssetCost - r.Savings;
    rec179_ = r;
}

namespace {

// The first three captions belong to the inputs, the other seven to the amounts, in the order of
// the amounts arrays in both output methods, which pair them as 3 + i. A caption inserted in the
// middle would shift every later pairing.
const char* const k179Prompts[] = {"Business Use?:",
                                   "Federal Tax Bracket:",
                                   "Recovery Period for the Class? (Yrs):",
                                   "Cost of Asset (Equipment or Software):",
                                   "Section 179 Deduction:",
                                   "50% Bonus Depreciation Deduction:",
                                   "Normal 1st Year Depreciation:",
                                   "Total 1st Year Depreciation:",
                                   "Cash Savings on Asset Purchase:",
                                   "Cost After Tax Savings:"};
const char* const k179Title = "179 Deduction Benefits Calculation";

}  // namespace

// Writes the record as it stands, without checking that Calculate179 has run since the last
// change; keeping the two in step is up to the caller.
std::string TbufMACRS::ClipboardText179() const
{
    const TMacrs179& r = rec179_;
    std::string out = std::string(k179Title) + "\r\n\r\n";
    out += fmt::format("%-40s %16.2n%s\r\n", {k179Prompts[0], static_cast<long double>(r.BusinessUse), "%"});
    out += fmt::format("%-40s %16.2n%s\r\n", {k179Prompts[1], static_cast<long double>(r.TaxBracket), "%"});
    out += fmt::format("%-40s %16.2n\r\n", {k179Prompts[2], static_cast<long double>(r.Recovery)});
    const double amounts[] = {r.AssetCost, r.Section179, r.BonusDep,    r.NormalDep,
                              r.TotalDep,  r.Savings,    r.CostAfterDep};
    for (int i = 0; i < 7; ++i)
        out += fmt::format("%-40s %16.2m\r\n", {k179Prompts[3 + i], static_cast<long double>(amounts[i])});
    return out;
}

print::PageDocument TbufMACRS::PrintPages179(const TDepPrintSettings& ps) const
{
    const TMacrs179& r = rec179_;
    return DepReport(ps, k179Title, 1.5, 1.0, 1.25, [&](print::PageWriter& w, auto&& line) {
        // The printed page shows whole percents, so 87.5 appears as 88 where the copied text has
        // 87.50. The clamp keeps the value within what llround can return as a long long.
        line(fmt::format(
            "\t%-24s\t%15d%1s",
            {k179Prompts[0], static_cast<long long>(std::llround(std::clamp(r.BusinessUse, -1e15, 1e15))), "%"}));
        line(fmt::format("\t%-24s\t%16.1n%1s", {k179Prompts[1], static_cast<long double>(r.TaxBracket), "%"}));
        line(fmt::format("\t%-24s\t%16.2n", {k179Prompts[2], static_cast<long double>(r.Recovery)}));
        w.newLine();
        const double amounts[] = {r.AssetCost, r.Section179, r.BonusDep,    r.NormalDep,
                                  r.TotalDep,  r.Savings,    r.CostAfterDep};
        for (int i = 0; i < 7; ++i)
            line(fmt::format("\t%-24s\t%16.2m", {k179Prompts[3 + i], static_cast<long double>(amounts[i])}));
    });
}
