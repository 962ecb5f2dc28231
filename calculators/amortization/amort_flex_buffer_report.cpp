// The amortization buffer's two reports: the schedule from "Amort_calc" and the disclosure from
// "apr_disclosure", each prepared by the band-report engine from a copy of the schedule.
#include <cmath>

#include "calculators/amortization/amort_flex_buffer.h"
#include "calculators/amortization/apr_rpt.h"
#include "core/common_types.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/report/report_run.h"
#include "platform/text_format.h"
#include "shell/report_classes.h"

namespace rpt = platform::report;
using platform::text::format;

namespace {

// Removes each '&' and '?' so that a dialog prompt can serve as a printed label: "Rounding
// Method?:" becomes "Rounding Method:". The text is taken by value, so the caller's caption keeps
// its marks.
std::string Strip(std::string text)
{
    std::erase(text, '&');
    std::erase(text, '?');
    return text;
}

// A given file wins over the named resource, which is used only when no path was passed.
rpt::Template LoadTemplate(const std::optional<std::filesystem::path>& file, std::string_view resource)
{
    return file ? rpt::Template::load(*file) : rpt::Template::loadResource(resource);
}

// The balloon the report names: the amount given, or the last payment when the balloon was solved (-1).
long double BalloonShown(long double balloonAmount, const TTransactionsList& rows)
{
    // With a balloon of -1 and 60 rows, the result is the Payment of the 60th row. With fewer than
    // two rows a negative amount comes back unchanged, and zero or a positive amount is returned
    // as given.
    return balloonAmount < 0 && rows.Count() > 1 ? rows.Last()->Payment : balloonAmount;
}

}  // namespace

// The delete is kept out of line here, where the report type is complete, so code that holds the
// pointer can do with a declaration of the type.
void TAmortReportDataDeleter::operator()(TReportAmortization* p) const { delete p; }
std::unique_ptr<TReportAmortization, TAmortReportDataDeleter> NewAmortReportData()
{
    return std::unique_ptr<TReportAmortization, TAmortReportDataDeleter>(new TReportAmortization());
}

// Refills the list it is given, so a second call replaces the rows instead of adding to them. The
// adjustments below are made on the new rows and leave Transactions as it was.
void TbufFlexAmort::BuildReportRows(TTransactionsList& out) const
{
    out.Clear();
    for (int i = 0; i < Transactions.Count(); ++i) {
        const TTransactionClass& r = *Transactions[i];
        TTransactionClass* c = out.Emplace(&r);
        // Rate changes and loan rows after the first carry no payment into the report's payment
        // column. The first row is left alone even when it is a loan row.
        if (r.Kind == ckRateChange || (r.Kind == ckLoan && i > 0)) c->Payment = 0;
        // A later loan row reports the amount advanced as its principal.
        if (r.Kind == ckLoan && i > 0) c->Principal = r.Advance;
    }
}

// Loads ReportData by name with captions, values and rows for PrintSchedule to answer from.
// ReportData must already exist, because it is dereferenced without a check.
void TbufFlexAmort::FillScheduleReport()
{
    TReportAmortization& d = *ReportData;
    const auto& c = Inputs.Captions;
    // These names pair by position with Inputs.Captions, so the order must match and at least ten
    // captions are needed.
    const char* const inputs[] = {"Amount of Loan", "Initial Periods", "Annual Rate", "Periodic Payment",
                                  "Origination Date", "1st Payment Date", "Payment Period", "Compounding Period",
                                  "Points", "Amortizing Method"};
    for (std::size_t i = 0; i < std::size(inputs); ++i) d.Text(inputs[i]) = Strip(c[i]);
    d.Text("PeriodCap") = _("#/Yr");
    d.Text("DateCap") = _("Date");
    d.Text("PaymentCap") = _("Payment");
    d.Text("PrincipalCap") = _("Principal");
    d.Text("IntCap") = _("Interest");
    d.Text("BalanceCap") = _("Balance");
    d.Text("Amortization Schedule") = Title;
    FillPageTexts(d, Today());
    d.Text("Rate Basis") = Strip(_("Days In Year?:"));
    d.Text("Loan Acceleration Method") = Strip(_("Loan Acceleration Method?:"));
    d.Text("Weekend Adjustment Method") = Strip(_("Weekend Adjustment Method?:"));
    d.Text("Last Period Adjusting Method") = Strip(_("Rounding Method?:"));
    d.Text("Apply US Rule") = Strip(_("Apply US Rule?:"));
    d.Text("Last Day of Month Adjustment") = Strip(_("Last Day of Month Adjustment?:"));
    d.Text("Rate Basis Value") = std::to_string(DaysPerYear());
    d.Text("Loan Acceleration Method Value") = NameOf(AccelerationNames, AccelMthd);
    d.Text("Weekend Adjustment Method Val") = NameOf(WeekendAdjustmentNames, AdjustWeekendMthd);
    d.Text("Last Period Adjusting Method Val") = NameOf(RoundingTargetNames, AdjustLastMthd);
    d.Text("Apply US Rule Value") = NameOf(NoYesNames, USRule ? 1 : 0);
    d.Text("Last Day of Month Adjustment Value") = NameOf(IgnoreAdjustNames, LastDayMonth);
    d.SetNumber("Amount of Loan Value", Inputs.oedPVValue);
    // Period counts above 32767 are held at that limit: 40000 is reported as 32767.
    d.SetInteger("Initial Periods Value", std::min<int>(Inputs.oedNumPmtsValue, 32767));
    d.SetNumber("Annual Rate Value", Inputs.oedRateValue);
    d.SetNumber("Periodic Payment Value", Inputs.oedPmtValue);
    d.SetNumber("Origination Date Value", Inputs.oedOrgDateValue);
    d.SetNumber("1st Payment Date Value", Inputs.oedFirstPmtDateValue);
    d.Text("Payment Period Value") = Inputs.cbxPYRText;
    d.Text("Compounding Period Value") = Inputs.cbxCmpPYRText;
    d.Text("Amortizing Method Value") = Inputs.cbxAmortMthdText;
    d.SetNumber("Points Value", Inputs.oedPointsValue);
    const long double balloon = BalloonShown(BalloonAmount, Transactions);
    // A zero balloon gets an empty caption here while its number is still stored; PrintSchedule
    // hides the number's memo by the same test.
    d.Text("BalloonPeriodText") = balloon != 0 ? _("Balloon Payment Amount:") : "";
    d.SetNumber("BalloonPeriodValue", balloon);
    d.Text("OneTimeFeeText") = OneTimeFees != 0 ? _("Total One Time Fees:") : "";
    d.SetNumber("OneTimeFeeValue", OneTimeFees);
    d.Text("IntOnlyPeriodsText") = IntOnlyPeriods != 0 ? _("Number of Initial Interest Only Periods:") : "";
    d.Text("IntOnlyPeriodsValue") = IntOnlyPeriods != 0 ? std::to_string(IntOnlyPeriods) : "";
    FillPreparedFor(d, AccountInfo(), PrintLoanDetails);
    const TLoanRec& l = LoanRec;
    const bool show = PrintLoanDetails;
    // Writes a caption and its value together, or blanks both when loan details are off. Blanking,
    // instead of skipping, clears whatever an earlier fill left in ReportData.
    auto put = [&](const char* caption, const char* captionText, const char* value, const std::string& v) {
        d.Text(caption) = show ? _(captionText) : "";
        d.Text(value) = show ? v : "";
    };
    put("Collateral", N_("Collateral:"), "Collateral Value", l.Collateral);
    put("Add Collateral", N_("Additional Collateral:"), "Add Collateral Value", l.OtherCollateral);
    put("BlockNo", N_("Block No:"), "BlockNo Value", l.BlockNo);
    put("LotNo", N_("Lot No:"), "LotNo Value", l.LotNo);
    put("Property Address", N_("Property Address:"), "Property Address Value", l.PropertyAddress);
    put("country", N_("City:"), "country Value", show ? l.City + " " + l.State + " " + l.Zip + " " + l.Country : "");
    // Has to come before the rows are copied, since copies taken earlier would miss what it sets
    // on the schedule.
    AssignFiscalYears();
    BuildReportRows(d.Rows);
}

// Fills the data first, then adjusts the template, registers the rows and the variable lookup, and
// prepares last.
rpt::PreparedReport TbufFlexAmort::PrintSchedule(bool showAlternateColor,
                                                 const std::optional<std::filesystem::path>& templateFile)
{
    rpt::Template t = LoadTemplate(templateFile, "Amort_calc.FR3");
    FillScheduleReport();
    // Objects are looked up by name and skipped when absent, so a template file without them still
    // prints.
    if (auto* m = t.find("memo1")) m->visible = showAlternateColor;
    if (auto* f = t.band("PageFooter2")) f->visible = PrintLoanDetails;
    // A value without its caption prints nothing: a lone "0" under the last totals says nothing.
    const long double balloon = BalloonShown(BalloonAmount, Transactions);
    if (auto* m = t.find("MemoSumVal0")) m->visible = balloon != 0;
    if (auto* m = t.find("MemoSumVal1")) m->visible = OneTimeFees != 0;
    const TTransactionsList& rows = ReportData->Rows;
    rpt::ReportRun run(t, platform::text::current());
    std::vector<std::vector<rpt::Value>> data;
    data.reserve(static_cast<std::size_t>(rows.Count()));
    for (int i = 0; i < rows.Count(); ++i) {
        const TTransactionClass& r = *rows[i];
        // The values must stay in the order of the column names passed to fromRows below. The
        // floor drops the time of day: 45000.75 becomes 45000.
        data.push_back({rpt::DateValue{std::floor(r.Date)}, static_cast<double>(r.Payment),
                        static_cast<double>(r.Principal), static_cast<double>(r.InterestAccrued),
                        static_cast<long long>(r.Extra32)});
    }
    run.addDataset(rpt::Dataset::fromRows("StringDS", {"dTransDate", "fltPmt", "fltPrincipal", "fltInterest", "iYear"},
                                          std::move(data)),
                   "masterdata1");
    const TReportAmortization& d = *ReportData;
    // Fixed labels are tried first, then the current row's fields, then the texts and numbers in
    // ReportData; an empty result means the name is not known here. The lookup refers to locals,
    // so it is usable only until this function returns.
    run.onVariable([&](std::string_view name) -> std::optional<rpt::Value> {
        const std::size_t at = run.currentRecord("StringDS");
        // A record position past the last row gives null, so row names fall through to ReportData
        // instead of reading outside the list.
        const TTransactionClass* r = at < static_cast<std::size_t>(rows.Count()) ? rows[static_cast<int>(at)] : nullptr;
        auto is = [&](const char* n) { return rpt::sameName(name, n); };
        if (is("Annual Total:")) return std::string(_("Annual Total:"));
        if (is("Running Total:")) return std::string(_("Running Total:"));
        if (r) {
            if (is("period")) return r->PmtNoYr;
            if (is("TransDate")) return platform::text::formatDateTime(Masks().DateFormat(true), std::floor(r->Date));
            // A rate-change row prints its rate in the payment column: an AnnualRate of 0.065
            // shows as 6.500%.
            if (is("payment"))
                return r->Kind == ckRateChange ? format("%10.3f%1s", {r->AnnualRate * 100, "%"})
                                               : format("%10.2m", {ShownPayment(*r, at == 0)});
            if (is("principal")) return format("%10.2m", {r->Principal});
            if (is("Interest")) return format("%10.2m", {r->InterestAccrued});
            if (is("Balance")) return format("%10.2m", {r->Balance});
            if (is("Year")) return format("%10d", {r->Extra32});
        }
        if (auto a = d.Answer(name)) return *a;
        return std::nullopt;
    });
    return run.prepare();
}

// Works on a disclosure object local to this call, which both the template changes and the
// variable lookup read, so it must be filled before either.
rpt::PreparedReport TbufFlexAmort::PrintDisclosure(const std::optional<std::filesystem::path>& templateFile)
{
    rpt::Template t = LoadTemplate(templateFile, "apr_disclosure.FR3");
    TrptAPRDisclosure report;
    FillDisclosure(report);
    // The itemization page, the check boxes and the security block as the information says.
    if (auto* page2 = t.pageNamed("Page2")) page2->visible = report.ItemizationPageVisible();
    // An object for which the disclosure has no state keeps the template's own settings.
    t.forEachObject([&](rpt::Object& o) {
        const auto state = report.ObjectState(o.name);
        if (!state) return;
        o.visible = state->Visible;
        // The shift is in inches and moves the object up: 0.5 lowers its top coordinate by half of
        // kUnitsPerInch.
        o.top -= state->TopShift * rpt::kUnitsPerInch;
        // The kind is tested before the cast because only check boxes have a checked member.
        if (o.kind() == rpt::ObjectKind::CheckBox) static_cast<rpt::CheckBox&>(o).checked = state->Checked;
    });
    rpt::ReportRun run(t, platform::text::current());
    std::vector<std::vector<rpt::Value>> data;
    for (const auto& r : report.Rows)
        data.push_back({static_cast<long long>(r->Count), static_cast<double>(r->Amount), r->WhenDue});
    run.addDataset(rpt::Dataset::fromRows("StringDS1", {"iNoPmt", "fltPmt", "sWhenDue"}, std::move(data)),
                   "masterdata1");
    // Each lookup passes the current record's index along with the name, so row-dependent answers
    // follow the band being printed.
    run.onVariable([&](std::string_view name) -> std::optional<rpt::Value> {
        if (auto v = report.GetValue(name, static_cast<int>(run.currentRecord("StringDS1")))) return *v;
        return std::nullopt;
    });
    return run.prepare();
}
