// The debt adviser window's four reports: the summary page, the schedule shown, the month-by-month payment
// schedule and the comprehensive report, each run on its template with the buffer's datasets and answers.
#include <algorithm>
#include <cctype>

#include <QComboBox>

#include "calculators/advisers_personal/debt_adviser_calc.h"
#include "platform/report/report_run.h"
#include "platform/report/report_template.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/report_view.h"
#include "shell/accnt_form.h"
#include "shell/page_printing.h"
#include "shell/report_classes.h"

namespace rpt = platform::report;
using platform::ui::q;

namespace {

// Case is ignored, and a name that is nothing but the ending does not match: "BalanceRS" ends with
// "RS", while "RS" alone does not.
bool EndsWith(std::string_view name, std::string_view end)
{
    if (name.size() <= end.size()) return false;
    const std::string_view tail = name.substr(name.size() - end.size());
    return std::equal(tail.begin(), tail.end(), end.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

// Loads the template, fills the header, sets visibility and charts, then runs it. The steps read
// the buffer as it stands, so a caller brings it up to date first, and for the payment schedule
// monthlyTable_ as well.
rpt::PreparedReport TadvDebtAdviser::PrepareReport(TDebtReport kind, const char* templateName)
{
    rpt::Template t = rpt::Template::loadResource(templateName);
    const TDebtReportRequest request = ReportRequest();
    buffer_->FillReportHeader(*report_);
    if (kind != TDebtReport::Summary) report_->LetterDebtNames();
    // A name the template does not hold is passed over, since find gives null for it.
    for (const auto& [name, visible] : TbufDebtReduction::PreviewVisibility(kind, request, buffer_->PrintPreparedFor))
        if (rpt::Object* o = t.find(name)) o->visible = visible;
    if (kind == TDebtReport::Summary || kind == TDebtReport::Comprehensive) {
        for (int chart : {1, 2}) {
            rpt::ChartSlot* slot = t.chart(chart == 1 ? "Chart1" : "Chart2");
            if (!slot) continue;
            const std::array<std::string, 2> labels = buffer_->ChartValues(chart);
            const double normal = chart == 1 ? buffer_->NormalLongestTerm : buffer_->NormalTotalInterest;
            const double plan = chart == 1 ? buffer_->PlanLongestTerm : buffer_->PlanTotalInterest;
            // Both series have a single point, a label with its value. Chart 1 sets the longest
            // terms side by side and chart 2 the total interest, normal first and the plan second.
            slot->series = {{_("Normal"), {{labels[0], normal}}, 0xFF0000}, {_("Accelerated"), {{labels[1], plan}}, 0x00FF00}};
        }
    }
    // The page count is tested first, because page(5) needs a template of more than five pages.
    if (kind == TDebtReport::Comprehensive && t.pageCount() > 5) t.page(5).visible = TbufDebtReduction::ShowReinvestmentPage(request);

    rpt::ReportRun run(t, platform::text::current());
    // Null for the other three kinds, which have no month table to offer as a dataset.
    const TMonthlyTransactionslist* table = kind == TDebtReport::PaymentSchedule ? &monthlyTable_ : nullptr;
    // Asks the row sources first, from the most specific on, and the first one that has a value
    // wins. ReportAnswer comes last and takes the names that belong to no row, and for the summary
    // it is asked alone.
    auto answer = [&](std::string_view name) -> std::optional<rpt::Value> {
        if (kind == TDebtReport::PaymentSchedule) {
            if (auto v = TbufDebtReduction::MonthTableAnswer(name, run.currentRecord("sdsSchedule1"), monthlyTable_)) return v;
            if (auto v = buffer_->DebtAnswer(kind, name, run.currentRecord("sdsSchedulePS"), *report_)) return v;
        } else if (kind != TDebtReport::Summary) {
            // The comprehensive report has three schedules, and the ending of a name tells whose
            // current row answers it: "RS" reads sdsScheduleRS, "IS" reads sdsInvestSchedule,
            // anything else sdsSchedule. The plain schedule report ignores the endings.
            const char* dataset = "sdsSchedule";
            if (kind == TDebtReport::Comprehensive && EndsWith(name, "RS")) dataset = "sdsScheduleRS";
            if (kind == TDebtReport::Comprehensive && EndsWith(name, "IS")) dataset = "sdsInvestSchedule";
            if (auto v = buffer_->ScheduleRowAnswer(kind, name, run.currentRecord(dataset), request, *report_)) return v;
            if (auto v = buffer_->DebtAnswer(kind, name, run.currentRecord("sdsScheduleMain"), *report_)) return v;
        }
        return buffer_->ReportAnswer(kind, name, request, *report_);
    };
    // Every bare name in these templates is a variable: "[CurrPmt]" prints the answer's money and "[Jan]"
    // its "--", never the raw field of the same name.
    for (auto& [dataset, bandName] : buffer_->ReportDatasets(kind, *report_, table)) run.addDataset(std::move(dataset), bandName);
    run.answersBeforeFields(true);
    run.onVariable(answer);
    platform::ui::BusyCursor busy;
    // The answer function holds run, request and kind by reference, so the run has to finish here,
    // while they still exist.
    return run.prepare();
}

void TadvDebtAdviser::ShowReport(rpt::PreparedReport prepared, double zoom)
{
    rpt::PrintOptions print;
    print.printer = ChosenPrinter();
    print.copies = 1;
    print.showDialog = true;
    rpt::previewModal(this, std::move(prepared), windowTitle(), windowTitle(), print, zoom);
}

rpt::PreparedReport TadvDebtAdviser::PrepareSummaryPage()
{
    return PrepareReport(TDebtReport::Summary, "debt_analysis_chart.FR3");
}

// Takes the form into the record, then refills the schedule of the page shown so that the report
// matches the selection on it. From a page other than Current Payback or Results nothing is
// refilled.
rpt::PreparedReport TadvDebtAdviser::PrepareScheduleOnly()
{
    buffer_->ComprehensiveReport = false;
    FormToRecord();
    if (pages_->currentIndex() == pCurrPayBack)
        ShowCurrentPayback();
    else if (pages_->currentIndex() == pResults)
        ShowReductionResults();
    report_->SetFlag("CurrentPayback", pages_->currentIndex() == pCurrPayBack);
    return PrepareReport(TDebtReport::Schedule, "debt_analysis.FR3");
}

// The debt names come from the list of the page shown. The table is kept in a member because
// PrepareReport reads it again, for the dataset and for the month answers.
rpt::PreparedReport TadvDebtAdviser::PreparePaymentSchedule()
{
    buffer_->ComprehensiveReport = false;
    const std::vector<std::string> lines = SelectorLines(pages_->currentIndex() == pCurrPayBack ? cbxDebtDes_ : cbxDebtDesResult_);
    monthlyTable_ = buffer_->BuildMonthlyPaymentTable(paybackView_ != 0, lines, *report_);
    return PrepareReport(TDebtReport::PaymentSchedule, "payment_schedule.FR3");
}

void TadvDebtAdviser::PrintSummaryPage() { ShowReport(PrepareSummaryPage()); }

void TadvDebtAdviser::PrintScheduleOnly()
{
    // The dialog comes before the preparation, which reads PrintPreparedFor when it decides what
    // is visible.
    buffer_->PrintPreparedFor = ShowAccountInfoDialog(this);
    ShowReport(PrepareScheduleOnly());
}

void TadvDebtAdviser::PrintPaymentSchedule()
{
    buffer_->PrintPreparedFor = ShowAccountInfoDialog(this);
    ShowReport(PreparePaymentSchedule(), 1.0);
}

// The buffer's preparation runs between a save and a restore of CurrentPaybackOnly, so the window
// finds the flag as it was before the report.
void TadvDebtAdviser::PrepareReportSchedules()
{
    const bool only = buffer_->CurrentPaybackOnly;
    buffer_->PrepareReportSchedules(*report_, SelectorLines(cbxDebtDes_));
    buffer_->CurrentPaybackOnly = only;
}

rpt::PreparedReport TadvDebtAdviser::PrepareComprehensiveReport()
{
    buffer_->ComprehensiveReport = true;
    // Clears the flag on the way out, also when a step raises. It has to stay set until
    // PrepareReport has returned, so it cannot be cleared any earlier.
    struct Done {
        TbufDebtReduction& buffer;
        ~Done() { buffer.ComprehensiveReport = false; }
    } done{*buffer_};
    FormToRecord();
    PrepareReportSchedules();
    report_->SetFlag("CurrentPayback", pages_->currentIndex() == pCurrPayBack);
    return PrepareReport(TDebtReport::Comprehensive, "debt_A.fr3");
}

void TadvDebtAdviser::PrintComprehensiveReport()
{
    buffer_->PrintPreparedFor = ShowAccountInfoDialog(this);
    ShowReport(PrepareComprehensiveReport());
}
