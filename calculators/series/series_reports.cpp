// The series schedule reports: header records, data rows and the report run over the shipped templates.
#include "calculators/series/series_reports.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "core/common_classes.h"
#include "core/masks_unit.h"
#include "platform/calendar.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"

namespace rpt = platform::report;
using platform::text::format;

namespace {

// Currency text with two decimals, padded on the left to 14 characters so that amounts line up;
// longer amounts are not cut.
std::string Money(long double v) { return format("%14.2m", {v}); }

// A date of 0, NaN or infinity prints as an empty cell. So does one the formatter rejects, so a
// single bad date does not stop the whole report.
std::string ShortDate(TDateTime day)
{
    if (!std::isfinite(day) || day == 0) return {};
    try {
        return platform::text::formatDateTime(Masks().DateFormat(false), std::floor(day));
    } catch (const platform::text::EConvertError&) {
        return {};
    }
}

// A Today of 0 means not set, and the calendar is asked; a caller that needs a fixed date puts it
// in the context.
TDateTime TodayOf(const TSeriesReportContext& c) { return c.Today != 0 ? c.Today : platform::calendar::today(); }
// Without an account in the context the program-wide one is used.
const TAccountInfo& AccountOf(const TSeriesReportContext& c) { return c.Account ? *c.Account : AccountInfo(); }

// The page texts, then the preparer's block as the buffer's switch says; "Prepared By Value" is the
// context's preparer so that a report never depends on a settings store being open.
void FillCommon(const TSeriesScheduleBuffer& buffer, TReportRecord& header, const TSeriesReportContext& context)
{
    FillPageTexts(header, TodayOf(context));
    // Written after the page texts, so the context's name stands whatever they put there.
    header.Text("Prepared By Value") = context.Preparer;
    FillPreparedFor(header, AccountOf(context), buffer.ShowPreparedFor);
}

// `row` counts from 0, while the buffers' TaxLineAt counts from 1. A missing list or a row past
// the end gives null, which callers take as "no line here" and go on to the header values.
const TTaxTransactionClass* TaxRow(const TTransactionsList* rows, std::size_t row)
{
    if (!rows || row >= static_cast<std::size_t>(rows->Count())) return nullptr;
    // The cast is unchecked: the list handed in must hold tax transactions.
    return static_cast<const TTaxTransactionClass*>((*rows)[static_cast<int>(row)]);
}

// The annuity's running total: the deposits so far, the opening balance among them, less the withdrawals so
// far (which run negative).
long double AnnuityRunning(const TTransactionClass& r) { return r.TotalAdvances + r.TotalPayments; }

// Loads the template, binds the rows to "masterdata1", shows the shading memo and the preparer's footer
// as asked, sets the margins and lays the report out.
using RowAnswer = std::function<std::optional<rpt::Value>(std::string_view name, std::size_t row)>;

// `answer` is asked for variables by name together with the current row. The callbacks hold
// references to it and to the run, which is enough because the report is laid out by prepare()
// before this function returns. Objects that a template lacks are skipped, so a custom template
// need not have them.
rpt::PreparedReport Run(const char* resource, const TSeriesScheduleBuffer& buffer, const TSeriesReportContext& context,
                        rpt::Dataset rows, const RowAnswer& answer)
{
    // A template file named in the context takes the place of the built-in resource.
    rpt::Template t = context.TemplateFile ? rpt::Template::load(*context.TemplateFile) : rpt::Template::loadResource(resource);
    if (rpt::Object* shade = t.find("memo38")) shade->visible = context.ShowAlternateColor;
    if (rpt::Object* footer = t.find("PageFooter2")) footer->visible = buffer.ShowPreparedFor;
    // Margins are set on the first page only, top equal to bottom and left equal to right.
    if (t.pageCount() > 0) {
        rpt::Page& page = t.page(0);
        page.topMm = page.bottomMm = kSeriesReportTopMm;
        page.leftMm = page.rightMm = kSeriesReportSideMm;
    }
    rpt::ReportRun run(t, platform::text::current());
    // The rows drive the band "masterdata1": one printed line for each row.
    run.addDataset(std::move(rows), "masterdata1");
    // The name must be the one the PrintSchedule functions give their dataset, as it is how the
    // current row is found.
    run.onVariable([&](std::string_view name) { return answer(name, run.currentRecord("StringDS")); });
    return run.prepare();
}

}  // namespace

TSeriesReportContext TSeriesReportContext::FromSettings()
{
    TSeriesReportContext c;
    // Before the settings are open the context keeps its defaults. Only the preparer and the
    // shading come from them; the other members stay as constructed.
    if (AppInfo) {
        c.Preparer = AppInfo->ReadString("CommonProperties", "Preparer", "");
        c.ShowAlternateColor = AppInfo->ReadBool("CommonProperties", "ShowAlternateColor", false);
    }
    return c;
}

// Turns a form caption into a report label by dropping the accelerator and question marks: "Annual
// &Rate?:" becomes "Annual Rate:".
std::string SeriesReportLabel(const std::string& caption)
{
    return DeleteChar('?', DeleteChar('&', caption));
}

// ---- future value ----

void FillReportHeader(const TbufFV& b, TReportFV& h, const TSeriesReportContext& context)
{
    const TcalcFVTransferRec& r = b.Rec;
    // Borrowed, not copied: the buffer must outlive this header, and ReportValue reads the lines
    // through it.
    h.Rows = &b.AllLines();
    // Translation comes first and stripping second, because the catalogue is keyed by the caption
    // with its marks. N_ only marks a text for extraction; the lookup happens here at run time.
    auto label = [&](const char* variable, const char* caption) { h.Text(variable) = SeriesReportLabel(_(caption)); };
    // For texts without marks to strip. The first argument is the variable name used in the
    // template, so it must not be translated or tidied.
    auto text = [&](const char* variable, const char* value) { h.Text(variable) = _(value); };
    // The title is taken from the buffer as it is, without translation.
    h.Text("Future Value Schedule") = b.Title;
    text("PeriodCap", N_("Per/Yr"));
    text("DateCap", N_("Date"));
    text("DepositCap", N_("Deposit/"));
    text("WithdrawalCap", N_("(Withdrawal)"));
    text("InterestCap", N_("Interest"));
    text("LossesDueTo", N_("Losses Due to"));
    text("InflationTaxcap", N_("Taxes/Inflation"));
    text("EarnedCap", N_("Earned"));
    text("Gaincap", N_("Gain/"));
    text("TotalCap", N_("Total"));
    text("Loss", N_("(Loss)"));
    text("Accumulation", N_("Accumulation"));
    label("PVText", N_("Present &Value:"));
    label("Starting Date", N_("Start&ing Date?: "));
    label("StartingDayText", N_("Starting Day:"));
    label("NumPmtsText", N_("&Total Periods? (#):"));
    label("RateText", N_("Annual &Rate?:"));
    label("DepositText", N_("Regular Deposit &Amount?: "));
    label("RateBasisText", N_("Days In Year?:"));
    label("PYRText", N_("Payme&nt Period?:"));
    label("CmpPYRText", N_("Compounding Perio&d?:"));
    label("InflationRateText", N_("Inflation Rate?:"));
    label("MarginalTaxRateText", N_("Mar&ginal Tax Rate?:"));
    label("PmtMthdText", N_("Payment &Method?:"));
    text("FVText", N_("Future Value:"));
    text("PrincipalText", N_("Total Invested:"));
    text("GainText", N_("Interest Earned:"));
    text("TaxesPaidText", N_("Taxes Paid:"));
    text("InflationLossText", N_("Loss Due to Inflation:"));
    text("RealFVText", N_("Net Future Value (NFV):"));
    text("EndingDateText", N_("Ending Date: "));
    text("TermText", N_("Total Years Invested: "));
    h.SetNumber("PVValue", r.oedPVValue);
    h.SetNumber("DepositValue", r.oedDepositValue);
    h.SetNumber("FVValue", r.oedFVValue);
    h.SetNumber("PrincipalValue", r.oedPrincipalValue);
    h.SetNumber("GainValue", r.oedGainValue);
    h.SetNumber("TaxesPaidValue", r.oedTaxesPaidValue);
    h.SetNumber("InflationLossValue", r.oedInflationLossValue);
    h.SetNumber("RealFVValue", r.oedRealFVValue);
    h.SetNumber("RateValue", r.oedRateValue);
    h.SetNumber("InflationRateValue", r.oedInflationRateValue);
    h.SetNumber("MarginalTaxRateValue", r.oedMarginalTaxRateValue);
    // The number of periods is stored as an integer, the other figures as floating point.
    h.SetInteger("NumPmtsValue", r.oedNumPmtsValue);
    h.SetNumber("TermValue", r.oedTermValue);
    // Dates are day counts with the time as a fraction; rounding down leaves the plain day.
    h.SetNumber("StartingDateValue", std::floor(r.oedStartingDateValue));
    h.SetNumber("EndingDateValue", std::floor(r.oedEndingDateValue));
    h.Text("StartingDayValue") = r.oedStartingDayValue;
    // Choices are printed by their text, not their index.
    h.Text("PYRValue") = r.cbxPYRText;
    h.Text("CmpPYRValue") = r.cbxCmpPYRText;
    h.Text("RateBasisValue") = r.cbxDaysInYearText;
    h.Text("PmtMthdValue") = r.cbxPmtMthdText;
    FillCommon(b, h, context);
}

// Answers one template variable. Line values are tried first, then the header, so a line value
// wins if both know the name. Past the last row only the header is asked, and an empty optional
// means that neither knows it.
std::optional<rpt::Value> ReportValue(const TReportFV& h, std::string_view name, std::size_t row)
{
    auto is = [&](const char* n) { return rpt::sameName(name, n); };
    if (const TTaxTransactionClass* l = TaxRow(h.Rows, row)) {
        if (is("Period")) return l->PmtNoYr;
        if (is("dTransDate") || is("TransDate")) return ShortDate(l->Date);
        // The cash flow here is the line's Advance; the annuity report prints Payment under the
        // same variable name.
        if (is("PmtValue")) return Money(l->Advance);
        if (is("Interest")) return Money(l->InterestAccrued);
        if (is("RunInterest")) return Money(l->TotalInterest);
        // The column for taxes and inflation prints the line's InflationLoss alone.
        if (is("TaxInfla")) return Money(l->InflationLoss);
        // Prints InflatedBalance, the balance after inflation, and not the plain Balance that the
        // annuity report uses.
        if (is("Accumulate")) return Money(l->InflatedBalance);
    }
    if (auto a = h.Answer(name)) return *a;
    return std::nullopt;
}

// The schedule reaches the template in two ways: as dataset fields, raw values built here, and as
// variables, ready-made text from ReportValue. Both have to describe the same line, so rows are
// added in line order with none left out.
rpt::PreparedReport PrintSchedule(const TbufFV& buffer, const TSeriesReportContext& context)
{
    TReportFV h;
    FillReportHeader(buffer, h, context);
    std::vector<std::vector<rpt::Value>> rows;
    for (int i = 1; i <= buffer.LineCount(); ++i) {
        const TTaxTransactionClass& l = *buffer.TaxLineAt(i);
        // The values must stand in the order of the column names given to fromRows below, since
        // they are matched by position.
        rows.push_back({l.PmtNoYr, rpt::DateValue{std::floor(l.Date)}, static_cast<double>(l.Advance),
                        static_cast<double>(l.InterestAccrued), l.TotalInterest, l.InflationLoss, l.InflatedBalance});
    }
    auto data = rpt::Dataset::fromRows(
        "StringDS", {"Period", "dTransDate", "fltPmt", "fltInterest", "fltRunInterest", "fltTaxInflation", "fltAccumulation"},
        std::move(rows));
    // The header is captured by reference; it is a local of this function and lives until Run has
    // laid out the report.
    return Run("FV_calc.FR3", buffer, context, std::move(data),
               [&](std::string_view name, std::size_t row) { return ReportValue(h, name, row); });
}

// ---- annuity ----

void FillReportHeader(const TbufAnnuity& b, TReportAnnuity& h, const TSeriesReportContext& context)
{
    const TcalcAnnuityTransferRec& r = b.Rec;
    // Points at the buffer's own lines, so the buffer has to stay alive and unchanged while the
    // header is in use.
    h.Rows = &b.AllLines();
    // Same order as in the future value header: look up the translation, then strip the marks.
    auto label = [&](const char* variable, const char* caption) { h.Text(variable) = SeriesReportLabel(_(caption)); };
    auto text = [&](const char* variable, const char* value) { h.Text(variable) = _(value); };
    h.Text("Annuity Schedule") = b.Title;
    text("PeriodCap", N_("Per/Yr"));
    text("DateCap", N_("Date"));
    text("DepositCap", N_("Deposit/"));
    text("WithdrawalCap", N_("(Withdrawal)"));
    text("InterestCap", N_("Interest"));
    text("EarnedCap", N_("Earned"));
    text("TotalCap", N_("Total"));
    text("BalanceCap", N_("Balance"));
    text("RunningCap", N_("Running"));
    // Variable names follow the template of this report, spaces and spelling included, and differ
    // from those of the future value report.
    label("Starting Date", N_("S&tarting Date?:"));
    label("PresentValueText", N_("Present &Value?:"));
    label("DepositWithdrawl", N_("Deposit / &Withdrawal (-)?:"));
    label("Initial Annual Rate", N_("Initial Annual &Rate?:"));
    label("Flow Frequency", N_("Cash &Flow Frequency?:"));
    label("Compounding Period", N_("Co&mpounding Period?:"));
    label("Rate Basis", N_("Days In Year?:"));
    label("Inflation Rate", N_("Inflation Rate?:"));
    label("Marginal Tax Rate", N_("Marginal Tax Rate?:"));
    label("Payment Period", N_("P&ayment Method?:"));
    h.SetNumber("PresentValueValue", r.oedPVValue);
    h.SetNumber("Deposit Withdrawl Value", r.oedWithdrawalValue);
    h.SetNumber("Initial Annual Rate Value", r.oedRateValue);
    h.SetNumber("Inflation Rate Value", r.oedInflationRateValue);
    h.SetNumber("Marginal Tax Rate Value", r.oedTaxRateValue);
    // Cut to the whole day, as a time of day would have no meaning in the printed date.
    h.SetNumber("Starting Date Value", std::floor(r.oedStartingDateValue));
    h.Text("Cash Flow Frequency Value") = r.cbxPYRText;
    h.Text("Compounding Period Value") = r.cbxCmpPYRText;
    h.Text("Rate Basis Value") = r.cbxDaysInYearText;
    h.Text("Payment Period Value") = r.cbxPmtMthdText;
    FillCommon(b, h, context);
}

// Same search order as for the future value: the current line, then fixed answers, then the
// header. The tests come one after another, so a name missing from the list costs only the
// comparisons.
std::optional<rpt::Value> ReportValue(const TReportAnnuity& h, std::string_view name, std::size_t row)
{
    auto is = [&](const char* n) { return rpt::sameName(name, n); };
    if (const TTaxTransactionClass* l = TaxRow(h.Rows, row)) {
        if (is("Period")) return l->PmtNoYr;
        if (is("dTransDate") || is("TransDate")) return ShortDate(l->Date);
        // The line's Payment, which is negative for a withdrawal.
        if (is("PmtValue")) return Money(l->Payment);
        if (is("Interest")) return Money(l->InterestAccrued);
        if (is("RunInterest")) return Money(l->TotalInterest);
        // Worked out here, as the line has no such field: with advances of 10,000 and payments of
        // -600 so far it prints 9,400.
        if (is("RunPmt")) return Money(AnnuityRunning(*l));
        if (is("Balance")) return Money(l->Balance);
    }
    // Answered with empty text before the header is asked, so both names count as known and print
    // nothing.
    if (is("WaterMark1") || is("WaterMark2")) return std::string();
    if (auto a = h.Answer(name)) return *a;
    return std::nullopt;
}

rpt::PreparedReport PrintSchedule(const TbufAnnuity& buffer, const TSeriesReportContext& context)
{
    TReportAnnuity h;
    FillReportHeader(buffer, h, context);
    std::vector<std::vector<rpt::Value>> rows;
    for (int i = 1; i <= buffer.LineCount(); ++i) {
        const TTaxTransactionClass& l = *buffer.TaxLineAt(i);
        // The running column is the same AnnuityRunning sum that "RunPmt" prints, so field and
        // variable agree. Extended values are narrowed to double for the dataset.
        rows.push_back({l.PmtNoYr, rpt::DateValue{std::floor(l.Date)}, static_cast<double>(l.Payment),
                        static_cast<double>(l.InterestAccrued), l.TotalInterest,
                        static_cast<double>(AnnuityRunning(l)), static_cast<double>(l.Balance)});
    }
    // The first five columns match those of the future value report; the last two are the running
    // payments and the balance.
    auto data = rpt::Dataset::fromRows(
        "StringDS", {"Period", "dTransDate", "fltPmt", "fltInterest", "fltRunInterest", "fltRunPmt", "fltBalance"},
        std::move(rows));
    return Run("Annuity_calc.FR3", buffer, context, std::move(data),
               [&](std::string_view name, std::size_t row) { return ReportValue(h, name, row); });
}

// ---- present value of a series ----

void FillReportHeader(const TbufPVSeries& b, TReportPVofSeries& h, const TSeriesReportContext& context)
{
    // Unlike the other two headers this one keeps rows of its own, built at the end, because the
    // running totals are not all stored in the lines.
    const TcalcPVSeriesTransferRec& r = b.Rec;
    auto label = [&](const char* variable, const char* caption) { h.Text(variable) = SeriesReportLabel(_(caption)); };
    auto text = [&](const char* variable, const char* value) { h.Text(variable) = _(value); };
    text("PeriodCap", N_("Per/Yr"));
    text("DateCap", N_("Date"));
    text("AdjustedCap", N_("Adjusted"));
    text("AmountCap", N_("Amount"));
    text("DepositCap", N_("Deposit"));
    text("RunningCap", N_("Running"));
    text("PVOfacap", N_("* PV of a"));
    text("PVCap", N_("PV"));
    text("PVofaFooter", N_("* PV of N period's deposit after N periods."));
    text("RunningFooter", N_("** PV of accumulated deposits through period N."));
    label("Starting Date", N_("S&tarting Date?:"));
    label("Periodic Amount", N_("Periodic &Amount?:"));
    label("Present Value", N_("Present Value:"));
    label("Total Periods", N_("Total Per&iods?:"));
    label("Assumed Rate", N_("Assumed &Rate?:"));
    label("Cash Flow Frequency", N_("Cash Flo&w Frequency?:"));
    label("Compounding Frequency", N_("Compoundin&g Period?:"));
    label("Rate Basis", N_("Days In Year?:"));
    label("Total Periodic Cash Flow", N_("Total of Periodic Cash Flows:"));
    label("Total Years", N_("Total Years:"));
    h.SetNumber("Starting Date Value", std::floor(r.oedStartDateValue));
    // Stored as a floating-point number here, while the future value report stores its period
    // count as an integer.
    h.SetNumber("Total Periods Value", r.oedNumPmtsValue);
    h.SetNumber("Present Value Value", r.oedPVValue);
    h.SetNumber("Periodic Amount Value", r.oedCashFlowAmountValue);
    h.SetNumber("Total Periodic Cash Flow Value", r.oedTotCFValue);
    h.SetNumber("Total Years Value", r.oedTotalYearsValue);
    h.SetNumber("Assumed Rate Value", r.oedRateValue);
    h.Text("Cash Flow Frequency Value") = r.cbxPYRText;
    h.Text("Compounding Frequency Value") = r.cbxCmpPYRText;
    h.Text("Rate Basis Value") = r.cbxDaysInYearText;
    // Has to come before the "Prepared For" heading is set, so that the heading written next is
    // the one that stands.
    FillCommon(b, h, context);
    // This report names its preparer block whether or not the details are shown.
    h.Text("Prepared For") = _("Prepared For:");
    BuildReportRows(b, h);
}

// Turns the buffer's lines into report rows, carrying the running deposit along: amounts of 100,
// 100 and 50 give 100, 200 and 250. Both present values come from the buffer's own functions, so
// the report does not repeat that formula.
void BuildReportRows(const TbufPVSeries& b, TReportPVofSeries& h)
{
    // Lets the header be filled again without doubling its rows.
    h.Rows.Clear();
    // The sum stays in extended precision and is narrowed only when stored in a row, so rounding
    // does not build up from line to line.
    long double running = 0;
    for (int i = 1; i <= b.LineCount(); ++i) {
        const TTransactionClass& l = *b.LineAt(i);
        running += l.Advance;
        // The list makes and owns the row; the pointer is only used to fill it.
        TPVofSeriesReportRow* row = h.Rows.Emplace();
        row->Period = l.PmtNoYr;
        row->TransDate = std::floor(l.Date);
        row->Payment = static_cast<double>(l.Advance);
        row->Rate = static_cast<double>(l.AnnualRate);
        row->RunningPayment = static_cast<double>(running);
        row->PresentValue = static_cast<double>(TbufPVSeries::LinePresentValue(l));
        // Takes the line number, counted from 1, because it covers the lines up to this one;
        // LinePresentValue needs just the line itself.
        row->RunningPV = static_cast<double>(b.RunningPresentValue(i));
    }
}

// Reads the prepared rows instead of the buffer's lines, so FillReportHeader or BuildReportRows
// must have run first. With no rows, the header answers still work.
std::optional<rpt::Value> ReportValue(const TReportPVofSeries& h, std::string_view name, std::size_t row)
{
    auto is = [&](const char* n) { return rpt::sameName(name, n); };
    if (row < static_cast<std::size_t>(h.Rows.Count())) {
        const TPVofSeriesReportRow& l = *h.Rows[static_cast<int>(row)];
        if (is("Period")) return l.Period;
        if (is("dTransDate") || is("TransDate")) return ShortDate(l.TransDate);
        if (is("PmtValue")) return Money(l.Payment);
        if (is("RunPmt")) return Money(l.RunningPayment);
        if (is("PV")) return Money(l.PresentValue);
        if (is("RunPV")) return Money(l.RunningPV);
    }
    // A caption that belongs to no header variable set above; translated at each request.
    if (is("RunningCap2")) return std::string(_("** Running"));
    // Caught before the header so that it prints with two decimals and digit grouping in a width
    // of 14; 12.5 comes out as 12.50.
    if (is("Total Years Value")) return format("%14.2n", {h.Number("Total Years Value")});
    if (auto a = h.Answer(name)) return *a;
    return std::nullopt;
}

// Works from the header's rows, which FillReportHeader has already built, so dataset and variables
// share the same running totals.
rpt::PreparedReport PrintSchedule(const TbufPVSeries& buffer, const TSeriesReportContext& context)
{
    TReportPVofSeries h;
    FillReportHeader(buffer, h, context);
    std::vector<std::vector<rpt::Value>> rows;
    // Counts from 0, as this is the header's row list and not the buffer's lines.
    for (int i = 0; i < h.Rows.Count(); ++i) {
        const TPVofSeriesReportRow& l = *h.Rows[i];
        // "fltFV" and "fltRunFV" are the older names of the present value columns.
        rows.push_back({l.Period, rpt::DateValue{l.TransDate}, l.Payment, l.PresentValue, l.RunningPayment, l.RunningPV,
                        l.PresentValue, l.RunningPV});
    }
    // The last two columns repeat the two present values in swapped-in older names, and must stay
    // in step with the row values above.
    auto data = rpt::Dataset::fromRows(
        "StringDS", {"Period", "dTransDate", "fltPmt", "fltPV", "fltRunPmt", "fltRunPV", "fltFV", "fltRunFV"},
        std::move(rows));
    // Read once and captured by value, so the printed date stays the same on each page even if
    // midnight passes during the run.
    const TDateTime today = TodayOf(context);
    return Run("pv_calc.FR3", buffer, context, std::move(data), [&](std::string_view name, std::size_t row) {
        // Two names for the same title, answered from the buffer because the header does not store
        // it.
        if (rpt::sameName(name, "PVSeries Schedule") || rpt::sameName(name, "PV Series page"))
            return std::optional<rpt::Value>(buffer.Title);
        // The day the user reads the report: in the country's date order, with the year in full.
        if (rpt::sameName(name, "Date1"))
            return std::optional<rpt::Value>(platform::text::formatDateTime(Masks().DateFormat(true), today));
        // The remaining names go the usual way: row, fixed answers, header.
        return ReportValue(h, name, row);
    });
}
