/*
 * Computes and formats the results of four calculators: interest between two dates, equivalent
 * rates, the present value of an amount and the return on an investment. Each buffer's Spec builds
 * a field table once, and the field enums index that table and the record's prompts, so both must
 * keep the same order. Calculate reads TransferRec and writes its results back there; the
 * clipboard and print methods only format that record, so they show what the last Calculate left.
 * Dates, day counts and weekday names are stored side by side, and small helpers bring one in line
 * with the others.
 */
#include "calculators/loans/interest_buffers.h"

#include <cmath>

#include "core/common_types.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {

namespace t = platform::text;
using single_screen::DisplayDate;
using single_screen::Label;

// The position of a name in this list is used directly as the compounding code in the Calculate
// methods, so the names must stay in code order.
std::vector<std::string> CompoundItems() { return CompoundFrequencyNames; }
// Only the first three year lengths: 366 is not offered.
std::vector<std::string> YearLengthItems() { return {YearLengthNames.begin(), YearLengthNames.begin() + 3}; }

// An index outside the four table entries falls back to entry 2, the "365" choice, so a caller
// gets a real year length to divide by even when the record holds no valid pick.
int32_t YearDays(int index)
{
    return DaysInYearTable[static_cast<std::size_t>(index >= 0 && index < 4 ? index : 2)];
}

// Prompt i of a record, as a label.
template <class R>
std::string L(const R& r, std::size_t i)
{
    // The lookup is bounds-checked: an index beyond the record's prompts throws std::out_of_range
    // instead of reading past the end.
    return Label(r.Prompts.at(i));
}

// Writes one report row. The tab characters inside the text separate the columns, so a row's
// format string must hold one tab ahead of each column it fills.
void Line(platform::print::PageWriter& w, const std::string& text)
{
    w.tabbed(text);
    w.newLine();
}

}  // namespace

namespace interest_page {
// A paper width of zero or less counts as 8.5, which puts the middle position at 4.25. The other
// page measures follow from the printer font size in the settings.
void Begin(platform::print::PageWriter& w, const std::string& title, const TSSGlobals& g)
{
    BeginPage(w, title, g.PrinterFontName, g.PrinterFontSize, ReportColumnWidth(g.PrinterFontSize), 1.5,
              (g.PaperWidth > 0 ? g.PaperWidth : 8.5) / 2);
}
}  // namespace interest_page

// ---- Compound and simple interest -------------------------------------------------------------

using namespace interest_fields;

// Init is called from here because virtual calls made during a base class constructor would not
// reach this class's Spec and InitTransferRec.
TbufInterest::TbufInterest() { Init(); }

// The table is a function-local static: the first call builds it and later calls, from other
// instances too, return the same one. Fields must be added in the order of InterestField, since
// the table, the prompts and SetValue are addressed by those positions.
const TSSSpec<TcalcInterestTransferClass>& TbufInterest::Spec() const
{
    using R = TcalcInterestTransferClass;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = [] {
        TSSSpecBuilder<R> b("Interest_calc", N_("Compound & Simple Interest Calculator"));
        b.Add({K::Amount, "PV", N_("&Amount?:"), &R::PV}, "lPVText", 1, 6);
        // A term of up to 999,999 days.
        b.Add({K::Count, "NumDays", N_("&Number of Days? (#):"), &R::NumDays}, "lNumdaysText", 2, 39).Digits = 6;
        b.Add({K::Rate, "Rate", N_("Annual &Rate?:"), &R::Rate}, "lRateText", 3, 81);
        b.Add({K::Date, "StartDate", N_("&Start Date?:"), &R::StartDate}, "lStartDateText", 5, 41).WeekdayBox =
            "StartDay";
        b.Add({K::Date, "EndDate", N_("End Da&te?:"), &R::EndDate}, "lEndDateText", 7, 42).WeekdayBox = "EndDay";
        b.Choice({K::Choice, "CmpPYR", N_("Compounding Perio&d?:"), &R::CmpPYR}, "lCmpPYRText", 8, 13, CompoundItems,
                 fcMonthly, TSSGlobalChoice::CmpPYR);
        auto& year = b.Choice({K::Choice, "DaysPerYear", N_("Days In Year?:"), &R::DaysPerYear}, "lDaysPerYear", 9,
                              6070, YearLengthItems, 0, TSSGlobalChoice::YearLength);
        year.DefaultKey = "DefaultlDefaultlDaysPerYearText";
        year.DefaultHelpContext = 45;
        b.Result({K::Amount, "Interest", N_("Interest For Term:"), &R::Interest});
        b.Result({K::Amount, "FV", N_("Future Value:"), &R::FV});
        b.Result({K::Rate, "APY", N_("Annual Percentage Yield (APY):"), &R::APY});
        // A daily rate is small, so it needs more decimals than the other rates: 5 percent over
        // 365 days is 0.013699 percent. The clipboard and print lines also use six.
        b.Result({K::Rate, "DailyRate", N_("Daily Periodic Rate:"), &R::DailyRate}).Decimals = 6;
        auto& s = b.Spec;
        s.DefaultRates = {{.Field = iRate}};
        s.DefaultChoiceFields = {iCmp, iYear};
        s.LoanDatePrompt = "";
        s.HelpTextPrompt = "";
        s.CopyResults = true;
        return s;
    }();
    return spec;
}

// Both dates start as today. With a day count of 0, Calculate then takes its early exit and shows
// zeros. The base class goes first so that its own filling cannot undo the dates.
void TbufInterest::InitTransferRec()
{
    TSingleScreenBuffer::InitTransferRec();
    auto& r = TransferRec;
    r.StartDate = r.EndDate = single_screen::Today();
    r.StartDay = r.EndDay = TcalcDateMathEx::DayName(r.StartDate);
}

// Works in three steps: settle the day count from the dates, derive the rates, then earn interest
// by whole periods plus odd days or by days alone. The early exit clears only the results in the
// record; DaysPerYear, the rates and the period counts keep the values of the previous run.
void TbufInterest::Calculate()
{
    auto& r = TransferRec;
    const int cmp = r.CmpPYR.Index;
    if (r.StartDate == r.EndDate && r.NumDays == 0) {
        r.Interest = r.FV = 0;
        r.APY = r.DailyRate = 0;
        return;
    }
    // Each date loses its time of day before the subtraction, so the count is of calendar days:
    // 10.75 to 12.25 gives 12 - 10 = 2, although the plain difference is 1.5.
    const long double span = std::floor(r.EndDate) - std::floor(r.StartDate);
    if (r.NumDays != r.EndDate - r.StartDate)
        r.NumDays = static_cast<int32_t>(span);
    DaysPerYear = YearDays(r.DaysPerYear.Index);
    // The typed percentage becomes a fraction first, 6 turning into 0.06. The call also fills
    // DayRate, which the odd days and the codes priced by days need further down, so it has to
    // come before the branch.
    PeriodRate = RateEquation.RatePerPeriod(static_cast<uint8_t>(cmp), DayRate, DaysPerYear, r.Rate / 100.0L);
    long double interest = 0;
    // Codes 2 to 11 have a compounding period that can be counted between the dates. The remaining
    // codes go to the other branch, which prices the whole term by its day count and reports no
    // whole periods.
    if (cmp >= 2 && cmp <= 11) {
        // Splits the term and leaves both parts in DateMath. Under monthly compounding, 15 January
        // to 20 March is 2 whole periods and 5 odd days.
        DateMath.PeriodsBetween(static_cast<uint8_t>(cmp), r.StartDate, r.EndDate);
        WholePeriods = DateMath.WholePeriods;
        OddDays = DateMath.OddDays;
        interest = FinancialEquation.InterestEarned(WholePeriods, static_cast<uint8_t>(cmp), r.PV, PeriodRate);
        // The odd days earn simple interest at the daily rate on the amount already grown by the
        // whole periods. With 1000 invested and 10 earned so far, they earn on 1010, so the
        // periods must be worked out first.
        if (OddDays > 0)
            interest += FinancialEquation.InterestEarned(OddDays, fcExactSimple, r.PV + interest, DayRate);
    } else {
        WholePeriods = 0;
        OddDays = r.NumDays;
        interest = FinancialEquation.InterestEarned(r.NumDays, static_cast<uint8_t>(cmp), r.PV, DayRate);
    }
    // Interest is rounded before it is used again. FV and the yield are built from the rounded
    // figure, so the amounts shown add up exactly.
    r.Interest = RoundToDecimals(-2, interest);
    r.FV = r.PV + r.Interest;
    r.DailyRate = static_cast<float>(DayRate * 100);
    // A yield needs some time and a positive principal. Reversed dates, a term of no days or an
    // amount of zero or less give 0 here instead of reaching the equation.
    r.APY = r.NumDays > 0 && r.PV > 0
                ? static_cast<float>(FinancialEquation.AnnualPercentageYield(r.NumDays, r.Interest, r.PV))
                : 0.0f;
}

std::string TbufInterest::ClipboardText() const
{
    const auto& r = TransferRec;
    // A date row is built to the same width as the others: 24 + 1 + 15 + 1 + 10 = 51 characters,
    // against 34 + 1 + 16 = 51 for an amount row. Changing one width means changing its partners.
    auto dateLine = [&](std::size_t i, TDateTime d) {
        return t::format("%-24s %15s ", {L(r, i), TcalcDateMathEx::DayName(d)}) +
               t::format("%10s\r\n", {DisplayDate(d)});
    };
    std::string s = Title() + "\r\n\r\n";
    s += t::format("%-34s %16.2m\r\n", {L(r, iPV), r.PV});
    s += t::format("%-34s %16d\r\n", {L(r, iNumDays), r.NumDays});
    // The number gives up one column to the percent sign, 15 + 1 instead of 16, which keeps the
    // right edge aligned. The sign is passed as an argument so that it is not read as a format
    // code.
    s += t::format("%-34s %15.4n%1s\r\n", {L(r, iRate), r.Rate, "%"});
    s += dateLine(iStart, r.StartDate);
    s += dateLine(iEnd, r.EndDate);
    s += t::format("%-34s %16s\r\n", {L(r, iCmp), r.CmpPYR.Text});
    s += t::format("%-34s %16s\r\n", {L(r, iYear), r.DaysPerYear.Text});
    s += t::format("%-34s %16.2m\r\n", {L(r, iInterest), r.Interest});
    s += t::format("%-34s %16.2m\r\n", {L(r, iFV), r.FV});
    s += t::format("%-34s %15.4n%1s\r\n", {L(r, iAPY), r.APY, "%"});
    s += t::format("%-34s %15.6n%1s\r\n", {L(r, iDaily), r.DailyRate, "%"});
    return s;
}

void TbufInterest::PrintReport(platform::print::PageWriter& w) const
{
    const auto& r = TransferRec;
    interest_page::Begin(w, Title(), Globals());
    Line(w, t::format("\t%-34s\t%16.2m", {L(r, iPV), r.PV}));
    Line(w, t::format("\t%-34s\t%16d", {L(r, iNumDays), r.NumDays}));
    Line(w, t::format("\t%-34s\t%15.4n%1s", {L(r, iRate), r.Rate, "%"}));
    // The weekday printed is the one stored in the record, while the clipboard text works it out
    // from the date. Code that changes a date must therefore refresh StartDay or EndDay too, or
    // the printed row will contradict itself.
    Line(w, t::format("\t%-25s %10s", {L(r, iStart), r.StartDay}) + t::format("\t%10s", {DisplayDate(r.StartDate)}));
    Line(w, t::format("\t%-25s %10s", {L(r, iEnd), r.EndDay}) + t::format("\t%10s", {DisplayDate(r.EndDate)}));
    Line(w, t::format("\t%-34s\t%s", {L(r, iCmp), r.CmpPYR.Text}));
    Line(w, t::format("\t%-34s\t%s", {L(r, iYear), r.DaysPerYear.Text}));
    Line(w, t::format("\t%-34s\t%16.2m", {L(r, iInterest), r.Interest}));
    Line(w, t::format("\t%-34s\t%16.2m", {L(r, iFV), r.FV}));
    Line(w, t::format("\t%-34s\t%15.4n%1s", {L(r, iAPY), r.APY, "%"}));
    Line(w, t::format("\t%-34s\t%15.6n%1s", {L(r, iDaily), r.DailyRate, "%"}));
}

// The weekday names are written from the dates, not from the stored names, so the saved pair
// agrees even if a name in the record is out of date.
void TbufInterest::SaveLastCalc(ISSSettings& s) const
{
    TSingleScreenBuffer::SaveLastCalc(s);
    s.WriteString(Section(), "StartDayValue", TcalcDateMathEx::DayName(TransferRec.StartDate));
    s.WriteString(Section(), "EndDayValue", TcalcDateMathEx::DayName(TransferRec.EndDate));
}

void TbufInterest::LoadLastCalc(ISSSettings& s)
{
    TSingleScreenBuffer::LoadLastCalc(s);
    // The weekday names follow the dates read, whatever was stored beside them.
    TransferRec.StartDay = TcalcDateMathEx::DayName(TransferRec.StartDate);
    TransferRec.EndDay = TcalcDateMathEx::DayName(TransferRec.EndDate);
}

// The base class stores the value first, because the weekday is then read from the stored date and
// not from the argument.
void TbufInterest::SetValue(std::size_t i, long double value)
{
    TSingleScreenBuffer::SetValue(i, value);
    if (i == iStart)
        TransferRec.StartDay = TcalcDateMathEx::DayName(TransferRec.StartDate);
    else if (i == iEnd)
        TransferRec.EndDay = TcalcDateMathEx::DayName(TransferRec.EndDate);
}

TDateTime TbufInterest::EndDateFromDays()
{
    auto& r = TransferRec;
    r.EndDate = r.StartDate + r.NumDays;
    r.EndDay = TcalcDateMathEx::DayName(r.EndDate);
    return r.EndDate;
}

// Truncation goes toward zero, so 2.75 days count as 2 and -2.75 as -2. An end before the start
// gives a negative count, which is kept.
int32_t TbufInterest::DaysFromDates()
{
    auto& r = TransferRec;
    r.NumDays = static_cast<int32_t>(std::trunc(r.EndDate - r.StartDate));
    return r.NumDays;
}

// The count is added, not subtracted: an end date of 45000 with -30 days gives a start of 44970. A
// positive count would put the start after the end.
TDateTime TbufInterest::StartDateFromDays()
{
    auto& r = TransferRec;
    r.StartDate = r.EndDate + r.NumDays;
    r.StartDay = TcalcDateMathEx::DayName(r.StartDate);
    return r.StartDate;
}

// ---- Equivalent rate ---------------------------------------------------------------------------

namespace {
// The results begin at eDaily and the loops in Spec rely on that, so a new input belongs before it
// and a new result after it.
enum EquRateField : std::size_t { eNominal, eEffective, eCmp, eYear, eDaily, ePeriodic, eHeading, eAnnual, eSemi,
                                  eMonthly, eAtDaily };
}

TbufEquivalentRate::TbufEquivalentRate() { Init(); }

const TSSSpec<TcalcEquRateTransferClass>& TbufEquivalentRate::Spec() const
{
    using R = TcalcEquRateTransferClass;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = [] {
        TSSSpecBuilder<R> b("EquRate", N_("Equivalent Rates Calculator"));
        b.Add({K::Rate, "NominalRate", N_("&Nominal Annual Rate?:"), &R::NominalRate}, "lNominalRateText", 1, 385);
        b.Add({K::Rate, "EffectiveRate", N_("E&ffective Annual Rate?:"), &R::EffectiveRate}, "lEffectiveRateText", 2,
              386);
        b.Choice({K::Choice, "CmpPYR", N_("Compounding Perio&d?:"), &R::CmpPYR}, "lCmpPYRText", 3, 13, CompoundItems,
                 fcMonthly, TSSGlobalChoice::CmpPYR);
        b.Choice({K::Choice, "DaysInYear", N_("D&ays In Year?:"), &R::DaysInYear}, "KlDaysInYearText", 4, 6070,
                 YearLengthItems, 0, TSSGlobalChoice::YearLength);
        b.Result({K::Rate, "ThisDailyRate", N_("Daily Rate:"), &R::DailyRate});
        b.Result({K::Rate, "ThisPeriodicRate", N_("Periodic Rate at this Compounding:"), &R::PeriodicRate});
        b.Result({K::Text, "Various", "", &R::VariousHeading});
        b.Result({K::Rate, "Annual", N_("At Annual Compounding:"), &R::AtAnnual});
        b.Result({K::Rate, "SemiAnnual", N_("At Semiannual Compounding:"), &R::AtSemiAnnual});
        b.Result({K::Rate, "Monthly", N_("At Monthly Compounding:"), &R::AtMonthly});
        b.Result({K::Rate, "Daily", N_("At Daily Compounding:"), &R::AtDaily});
        auto& s = b.Spec;
        // Runs after the last field has been added, because it sets the decimals by position from
        // eEffective to the end of the table.
        for (std::size_t i = eEffective; i < s.Fields.size(); ++i)
            s.Fields[i].Decimals = 5;
        for (std::size_t i = eDaily; i < s.Fields.size(); ++i)
            s.Fields[i].Plain = true;
        s.DefaultRates = {{.Field = eNominal, .Prompt = N_("&Nominal Annual Rate?:"), .HelpContext = 257}};
        s.DefaultChoiceFields = {eCmp, eYear};
        s.LoanDatePrompt = "";
        s.HelpTextPrompt = N_("Enter either effective or nominal rate. Zero for unknown.");
        s.CopyResults = true;
        return s;
    }();
    return spec;
}

// The heading is text held in the record, and both the clipboard and the print method take it from
// there, so it has to be set whenever the record is initialised.
void TbufEquivalentRate::InitTransferRec()
{
    TSingleScreenBuffer::InitTransferRec();
    TransferRec.VariousHeading = _("Effective Annual Rate at Various Compoundings");
}

void TbufEquivalentRate::InitOptionsRec()
{
    TSingleScreenBuffer::InitOptionsRec();
    Flags.Publishers = false;  // only "last calculation" is checked until the user picks a default
}

// The nominal rate is put aside around the base class call, which may fill it along with the
// compounding and year length choices. Nothing else in the record is protected this way.
void TbufEquivalentRate::GlobalDefaults()
{
    const double nominal = TransferRec.NominalRate;
    TSingleScreenBuffer::GlobalDefaults();
    TransferRec.NominalRate = nominal;  // no rate comes from the global settings here
}

// A nominal rate above 0 wins and the effective rate is overwritten; otherwise the nominal rate is
// solved from the effective one. The answer stays in the record, so a second run starts from that
// nominal rate, and a changed effective rate counts only once the nominal rate is back at 0.
void TbufEquivalentRate::Calculate()
{
    auto& r = TransferRec;
    // Keeps the table lookup below within bounds: a code outside the known range is replaced by 6.
    const int c = r.CmpPYR.Index >= 0 && r.CmpPYR.Index < kFrequencyCodeCount ? r.CmpPYR.Index : 6;
    const int32_t D = YearDays(r.DaysInYear.Index);
    // Periods per year, -1 for continuous; Exact/Simple (0) converts nothing.
    const int N = c == fcContinuous ? -1 : PeriodsPerYearTable[static_cast<std::size_t>(c)];
    auto percent = [](long double v) { return static_cast<double>(v * 100); };
    // At 12 percent nominal compounded monthly, 1.01 to the 12th power gives 12.68250 percent
    // effective. Going back from 12.68250 gives 12.
    if (r.NominalRate > 0)
        r.EffectiveRate = percent(TequRate::NominalToEffective(1, N, r.NominalRate / 100.0L));
    else
        r.NominalRate = percent(TequRate::EffectiveToNominal(1, N, r.EffectiveRate / 100.0L));
    // Needs the nominal rate settled by the branch above. It is a plain division: 12 percent over
    // a 360-day year is 0.03333 percent a day.
    r.DailyRate = r.NominalRate / D;
    long double daily = 0;
    // The local daily only satisfies the call and is not read afterwards; the daily rate shown is
    // the division above.
    r.PeriodicRate = percent(TequRate::PeriodicRate(static_cast<uint8_t>(c), static_cast<uint8_t>(c), D, daily,
                                                     r.NominalRate / 100.0L));
    // Code 0 has no compounding period to quote a rate for, so the figures just computed are
    // replaced by 0.
    if (c == 0)
        r.DailyRate = r.PeriodicRate = 0;
    if (c == fcExactSimple)
        r.PeriodicRate = 0;
    // The same nominal rate is compounded four ways, whatever choice was picked: 12 percent gives
    // 12 annually, 12.36 semiannually and 12.68250 monthly. The daily line compounds D times, so
    // it depends on the year length.
    const long double nominal = r.NominalRate / 100.0L;
    r.AtAnnual = percent(TequRate::NominalToEffective(1, 1, nominal));
    r.AtSemiAnnual = percent(TequRate::NominalToEffective(1, 2, nominal));
    r.AtMonthly = percent(TequRate::NominalToEffective(1, 12, nominal));
    r.AtDaily = percent(TequRate::NominalToEffective(1, D, nominal));
}

std::string TbufEquivalentRate::ClipboardText() const
{
    const auto& r = TransferRec;
    std::string s = Title() + "\r\n\r\n";
    s += t::format("%-40s %15.5n%1s\r\n", {L(r, eNominal), r.NominalRate, "%"});
    s += t::format("%-40s %15.5n%1s\r\n", {L(r, eEffective), r.EffectiveRate, "%"});
    s += t::format("%-40s %16s\r\n", {L(r, eCmp), r.CmpPYR.Text});
    s += t::format("%-40s %16s\r\n\r\n", {L(r, eYear), r.DaysInYear.Text});
    s += t::format("%-40s %16.5n\r\n", {L(r, eDaily), r.DailyRate});
    s += t::format("%-40s %16.5n\r\n", {L(r, ePeriodic), r.PeriodicRate});
    s += t::format("%-40s\r\n", {r.VariousHeading});
    s += t::format("%-40s %16.5n\r\n", {L(r, eAnnual), r.AtAnnual});
    s += t::format("%-40s %16.5n\r\n", {L(r, eSemi), r.AtSemiAnnual});
    s += t::format("%-40s %16.5n\r\n", {L(r, eMonthly), r.AtMonthly});
    s += t::format("%-40s %16.5n\r\n", {L(r, eAtDaily), r.AtDaily});
    return s;
}

// Rates are printed with four decimals, one fewer than in the clipboard text, so the two can
// differ in the last digit.
void TbufEquivalentRate::PrintReport(platform::print::PageWriter& w) const
{
    const auto& r = TransferRec;
    interest_page::Begin(w, Title(), Globals());
    Line(w, t::format("\t%-40s\t%15.4n%1s", {L(r, eNominal), r.NominalRate, "%"}));
    Line(w, t::format("\t%-40s\t%15.4n%1s", {L(r, eEffective), r.EffectiveRate, "%"}));
    Line(w, t::format("\t%-40s\t%s", {L(r, eCmp), r.CmpPYR.Text}));
    Line(w, t::format("\t%-40s\t%s", {L(r, eYear), r.DaysInYear.Text}));
    w.newLine(2);
    Line(w, t::format("\t%-40s\t%16.4n", {L(r, eDaily), r.DailyRate}));
    Line(w, t::format("\t%-40s\t%16.4n", {L(r, ePeriodic), r.PeriodicRate}));
    Line(w, t::format("\t%-40s", {r.VariousHeading}));
    // The first entry names std::pair so that the list's element type can be deduced; the later
    // braces follow it.
    for (auto [i, v] : {std::pair{eAnnual, r.AtAnnual}, {eSemi, r.AtSemiAnnual}, {eMonthly, r.AtMonthly},
                        {eAtDaily, r.AtDaily}})
        Line(w, t::format("\t%-40s\t%16.4n", {L(r, i), v}));
}

// ---- Present value of an amount ----------------------------------------------------------------

namespace {
using namespace pv_fields;
}

TbufPVAmount::TbufPVAmount() { Init(); }

// Fields must be added in the order of PVField. The year length is tied to no global choice and is
// left out of the default choices, so only the compounding and the rate take defaults.
const TSSSpec<TcalcPreValAmtTransferClass>& TbufPVAmount::Spec() const
{
    using R = TcalcPreValAmtTransferClass;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = [] {
        // The title's two blanks are as the caption has always read.
        TSSSpecBuilder<R> b("PVAmountCalc", N_("Present Value of an Amount  Calculator"));
        b.Add({K::Amount, "FV", N_("&Future Value?:"), &R::FV}, "FinalBalloonPayment", 1, 48);
        b.Add({K::Count, "NumPmts", N_("Number of Days? (#):"), &R::NumDays}, "lNumPmtsText", 2, 97);
        b.Add({K::Date, "StartDate", N_("Present Value Date?:"), &R::PVDate}, "lStartDateText", 3, 41);
        b.Add({K::Date, "EndDate", N_("Future Value Date?:"), &R::FVDate}, "lEndDateText", 4, 42);
        b.Add({K::Rate, "Rate", N_("Annual Discount &Rate?:"), &R::Rate}, "lRateText", 5, 81);
        b.Choice({K::Choice, "CmpPYR", N_("Compounding Frequency?:"), &R::CmpPYR}, "lCmpPYRText", 6, 13, CompoundItems,
                 fcMonthly, TSSGlobalChoice::CmpPYR);
        b.Choice({K::Choice, "DaysPerYear", N_("Days In Year?:"), &R::DaysPerYear}, "lDaysPerYear", 7, 6070,
                 YearLengthItems, 0, TSSGlobalChoice::None);
        b.Result({K::Amount, "PVA", N_("Present Value:"), &R::PV}, 220);
        b.Result({K::Amount, "NumYears", N_("Total Years:"), &R::TotalYears}).Plain = true;
        auto& s = b.Spec;
        s.DefaultRates = {{.Field = pRate, .Prompt = N_("Annual Discount &Rate?:")}};
        s.DefaultChoiceFields = {pCmp};
        s.LoanDatePrompt = "";
        s.HelpTextPrompt = N_("Enter either dates or number of days.");
        s.CopyResults = true;
        return s;
    }();
    return spec;
}

// The future value date starts one day after today, in step with the record's initial day count of
// 1.
void TbufPVAmount::InitTransferRec()
{
    TSingleScreenBuffer::InitTransferRec();
    TransferRec.PVDate = single_screen::Today();
    TransferRec.FVDate = TransferRec.PVDate + 1;
}

void TbufPVAmount::GlobalDefaults()
{
    TSingleScreenBuffer::GlobalDefaults();  // compounding and rate; the year length stays
}

// The equation writes into locals, and the record changes only after the overflow check, so a
// raised error leaves the earlier results in place. The call takes the later date before the
// earlier one, both without their time of day.
void TbufPVAmount::Calculate()
{
    auto& r = TransferRec;
    float years = 0;
    double pv = 0;
    // Day counts price the continuous, daily and simple cases one day at a time.
    Equation.Calculate(r.NumDays, 1, years, pv, r.DaysPerYear.Index, std::floor(r.FVDate), std::floor(r.PVDate),
                       static_cast<uint8_t>(r.CmpPYR.Index), r.FV, r.Rate);
    // A rate so large that the discount overflows would show a present value of 0 as if it were one.
    if (!std::isfinite(pv) || !std::isfinite(years) || (pv == 0 && r.FV != 0))
        RaiseFinanceError(414);
    r.PV = pv;
    r.TotalYears = years;
}

std::string TbufPVAmount::ClipboardText() const
{
    const auto& r = TransferRec;
    std::string s = Title() + "\r\n\r\n";
    s += t::format("%-24s %16.2m\r\n", {L(r, pFV), r.FV});
    s += t::format("%-24s %16.0n\r\n", {L(r, pNumDays), r.NumDays});
    s += t::format("%-24s %16s\r\n", {L(r, pStart), DisplayDate(r.PVDate)});
    s += t::format("%-24s %16s\r\n", {L(r, pEnd), DisplayDate(r.FVDate)});
    s += t::format("%-24s %16s\r\n", {L(r, pCmp), r.CmpPYR.Text});
    s += t::format("%-24s %16s\r\n", {L(r, pYear), r.DaysPerYear.Text});
    // The label is wider and the number narrower here, yet 28 + 1 + 11 + 1 = 41 still matches the
    // 24 + 1 + 16 of the other rows.
    s += t::format("%-28s %11.4f%1s\r\n", {L(r, pRate), r.Rate, "%"});
    s += t::format("%-24s %16.2m\r\n", {L(r, pPV), r.PV});
    s += t::format("%-24s %16f\r\n", {L(r, pYears), r.TotalYears});
    return s;
}

void TbufPVAmount::PrintReport(platform::print::PageWriter& w) const
{
    const auto& r = TransferRec;
    interest_page::Begin(w, Title(), Globals());
    Line(w, t::format("\t%-24s\t%16.2m", {L(r, pFV), r.FV}));
    Line(w, t::format("\t%-24s\t%16.0n", {L(r, pNumDays), r.NumDays}));
    Line(w, t::format("\t%-24s\t%16s", {L(r, pStart), DisplayDate(r.PVDate)}));
    Line(w, t::format("\t%-24s\t%16s", {L(r, pEnd), DisplayDate(r.FVDate)}));
    Line(w, t::format("\t%-28s\t%11.4f%1s", {L(r, pRate), r.Rate, "%"}));
    Line(w, t::format("\t%-24s\t%s", {L(r, pCmp), r.CmpPYR.Text}));
    Line(w, t::format("\t%-24s\t%s", {L(r, pYear), r.DaysPerYear.Text}));
    Line(w, t::format("\t%-24s\t%16.2m", {L(r, pPV), r.PV}));
    Line(w, t::format("\t%-24s\t%16f", {L(r, pYears), r.TotalYears}));
}

TDateTime TbufPVAmount::EndDateFromDays()
{
    auto& r = TransferRec;
    return r.FVDate = r.PVDate + r.NumDays;
}

// Part days are dropped toward zero, and dates in reverse order give a negative count.
int32_t TbufPVAmount::DaysFromDates()
{
    auto& r = TransferRec;
    return r.NumDays = static_cast<int32_t>(std::trunc(r.FVDate - r.PVDate));
}

// As the count is added, it must be negative for the present value date to fall before the future
// value date.
TDateTime TbufPVAmount::StartDateFromDays()
{
    auto& r = TransferRec;
    return r.PVDate = r.FVDate + r.NumDays;
}

// ---- Return on investment ----------------------------------------------------------------------

namespace {
enum ROIField : std::size_t { rInv, rStart, rRet, rEnd, rGain, rPct, rAnnual, rYears };
}

TbufROI::TbufROI() { Init(); }

const TSSSpec<TcalcIntRateTransferClass>& TbufROI::Spec() const
{
    using R = TcalcIntRateTransferClass;
    using K = TSSFieldKind;
    static const TSSSpec<R> spec = [] {
        TSSSpecBuilder<R> b("IntRateCalc", N_("Return On Investment (ROI) Calculator"));
        b.Add({K::Amount, "AmtInv", N_("Amount &Invested?:"), &R::AmtInv}, "lAmtInvText", 1, 405);
        b.Add({K::Date, "StartDate", N_("&Start Date?:"), &R::StartDate}, "lStartDateText", 3, 41);
        b.Add({K::Amount, "AmtRet", N_("Amount &Returned?:"), &R::AmtRet}, "lAmtRetText", 2, 217);
        b.Add({K::Date, "EndDate", N_("End Da&te?:"), &R::EndDate}, "lEndDateText", 4, 42);
        b.Result({K::Amount, "GainLoss", N_("Gain or Loss:"), &R::GainLoss});
        b.Result({K::Rate, "PctGainLoss", N_("Percentage Gain or Loss:"), &R::PctGainLoss});
        b.Result({K::Rate, "AnnualizedROI", N_("Annualized Return on Investment:"), &R::AnnualizedROI});
        auto& years = b.Result({K::Amount, "NumYears", N_("Total Years:"), &R::TotalYears});
        // This buffer formats no lines itself, so the copy and print formats set in the table
        // decide how its rows look.
        years.CopyFormat = "%-38s %16f\r\n";
        years.PrintFormat = "\t%-38s\t%16.2f";
        years.Plain = true;
        auto& s = b.Spec;
        // Comes after the last field is added so that each gets the label width, which matches the
        // 38 characters in the formats.
        for (auto& f : s.Fields)
            f.LabelWidth = 38;
        // The two percentages show and copy one decimal.
        for (auto i : {rPct, rAnnual}) {
            s.Fields[i].Decimals = 1;
            s.Fields[i].CopyFormat = "%-38s %15.1n%1s\r\n";
            s.Fields[i].PrintFormat = "\t%-38s\t%15.1n%1s";
        }
        s.LoanDatePrompt = "";
        s.HelpTextPrompt = "";
        s.CopyResults = true;
        return s;
    }();
    return spec;
}

// The end date starts one day after the start, because Calculate raises an error unless the end is
// later.
void TbufROI::InitTransferRec()
{
    TSingleScreenBuffer::InitTransferRec();
    TransferRec.StartDate = single_screen::Today();
    TransferRec.EndDate = TransferRec.StartDate + 1;
}

// Amounts of opposite sign are turned away before the equation runs, with 0 counting as not
// negative. A result that is not finite is caught afterwards, since it can only be seen once
// computed.
void TbufROI::Calculate()
{
    auto& r = TransferRec;
    TequROI eq;
    eq.SetInputs(std::floor(r.EndDate), std::floor(r.StartDate), r.AmtRet, r.AmtInv);
    // One amount below zero and the other above loses more than was put in: no annual rate exists, and
    // the amount is what to mend.
    if ((r.AmtInv < 0) != (r.AmtRet < 0))
        RaiseFinanceError(425);
    eq.Calculate();
    // Opposite signs leave no real annual rate: report it rather than show a NaN.
    if (!std::isfinite(eq.AnnualizedReturn) || !std::isfinite(eq.Ratio))
        RaiseFinanceError(414);
    // The record is first written here, past the checks, so a failed run keeps its old results.
    // Ratios become percentages: 1000 returned as 1210 is a gain of 210 and a ratio of 0.21, shown
    // as 21.
    r.GainLoss = eq.Gain;
    r.PctGainLoss = eq.Ratio * 100;
    r.AnnualizedROI = static_cast<float>(eq.AnnualizedReturn * 100);
    r.TotalYears = eq.YearsHeld;
}

void TbufROI::BeginReport(platform::print::PageWriter& w) const
{
    interest_page::Begin(w, Title(), Globals());
}
