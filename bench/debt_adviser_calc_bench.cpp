// The debt adviser window offscreen: entering Current Payback with its grid filled (the three debts of the
// window tests, and ten debts of 360 months beside the buffer's calculation alone), a debt committed with
// the grid refilled, the window opened on a ten-debt last plan, and the comprehensive report of the three
// debts prepared.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "calculators/advisers_personal/debt_adviser_calc.h"
#include "core/common_types.h"
#include "platform/files.h"
#include "platform/widgets/page_control.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"

namespace {

struct Debt {
    const char* name;
    double balance, rate, payment;
};

void Enter(TadvDebtAdviser& w, const Debt& d)
{
    w.findChild<QPushButton*>("btnAdd")->click();
    w.findChild<QLineEdit*>("edNameOfDebt")->setText(QString::fromUtf8(d.name));
    w.findChild<TcoNumEdit*>("edDebtBalance")->SetNumericValue(d.balance);
    w.findChild<TcoNumEdit*>("edInterestRate")->SetNumericValue(d.rate);
    w.findChild<TcoNumEdit*>("edCurrentPayment")->SetNumericValue(d.payment);
    w.findChild<QPushButton*>("btnSave")->click();
}

std::unique_ptr<TadvDebtAdviser> Open(int debts)
{
    // A folder of this run's own: a last plan left by another run (or by the ten-debt benchmark below)
    // would otherwise open in the window and be measured in place of the debts entered here.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tallyra-debt-bench-" + std::to_string(::getpid()));
    static bool prepared = false;
    if (!prepared) {
        InitCommonTypes();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Data");
        AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
        // The report templates are looked for beside the program.
        std::error_code ec;
        const std::filesystem::path reports = platform::files::executableFolder() / "reports";
        if (!std::filesystem::exists(reports, ec))
            std::filesystem::create_directory_symlink(std::filesystem::path(TALLYRA_SOURCE_DIR) / "resources" / "reports",
                                                      reports, ec);
        prepared = true;
    }
    std::filesystem::remove(folder / "Last.dr");
    auto w = std::make_unique<TadvDebtAdviser>();
    w->InitInstance(TInstanceArgs{});
    if (debts == 3) {
        Enter(*w, {"Store", 500, 22, 25});
        Enter(*w, {"Visa", 2000, 18, 60});
        Enter(*w, {"Car", 8000, 7, 250});
    } else {
        // 360 payments each: 100,000 at 6 % pays 599.55 a month over thirty years.
        for (int i = 0; i < debts; ++i) Enter(*w, {("Loan " + std::to_string(i + 1)).c_str(), 100000, 6, 599.56});
    }
    return w;
}

auto* Pages(TadvDebtAdviser& w) { return w.findChild<platform::ui::PageControl*>("pgcDebts"); }

void EnterCurrentPayback(benchmark::State& state, int debts)
{
    auto w = Open(debts);
    for (auto _ : state) {
        Pages(*w)->setCurrentIndex(TadvDebtAdviser::pDebts);
        Pages(*w)->setCurrentIndex(TadvDebtAdviser::pCurrPayBack);
    }
}
void BM_CurrentPaybackThreeDebts(benchmark::State& state) { EnterCurrentPayback(state, 3); }
BENCHMARK(BM_CurrentPaybackThreeDebts)->Unit(benchmark::kMillisecond);
void BM_CurrentPaybackTenLongDebts(benchmark::State& state) { EnterCurrentPayback(state, 10); }
BENCHMARK(BM_CurrentPaybackTenLongDebts)->Unit(benchmark::kMillisecond);
// Its peer: the buffer's calculation of the same payback alone.
void BM_CurrentPaybackBufferTenLongDebts(benchmark::State& state)
{
    auto w = Open(10);
    Pages(*w)->setCurrentIndex(TadvDebtAdviser::pCurrPayBack);
    for (auto _ : state)
        w->Buffer().Calculate();
}
BENCHMARK(BM_CurrentPaybackBufferTenLongDebts)->Unit(benchmark::kMillisecond);

void BM_CommitDebtWithGrid(benchmark::State& state)
{
    auto w = Open(3);
    auto* payment = w->findChild<TcoNumEdit*>("edCurrentPayment");
    double amount = 250;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
        QApplication::sendEvent(payment, &key);
        payment->SetNumericValue(amount = amount == 250 ? 260 : 250);
        w->findChild<QPushButton*>("btnSave")->click();
    }
}
BENCHMARK(BM_CommitDebtWithGrid)->Unit(benchmark::kMillisecond);

void BM_OpenOnTenDebtLastPlan(benchmark::State& state)
{
    {
        auto w = Open(10);
        w->Documents().State().SetModified(false);
        w->close();  // writes Last.dr
    }
    for (auto _ : state) {
        auto w = std::make_unique<TadvDebtAdviser>();
        w->InitInstance(TInstanceArgs{});
        benchmark::DoNotOptimize(w->Buffer().DebtCount());
        w->Documents().State().SetModified(false);
    }
}
BENCHMARK(BM_OpenOnTenDebtLastPlan)->Unit(benchmark::kMillisecond);

// The four reports of the three debts prepared on the Debt Reduction Results page (the schedule and the
// payment schedule of all debts, a level payment plan).
template <platform::report::PreparedReport (TadvDebtAdviser::*Prepare)(), int debts = 3>
void ReportPrepared(benchmark::State& state)
{
    auto w = Open(debts);
    Pages(*w)->setCurrentIndex(TadvDebtAdviser::pPlans);
    w->findChild<QCheckBox*>("chkLevelPmtMthd")->setChecked(true);
    Pages(*w)->setCurrentIndex(TadvDebtAdviser::pResults);
    size_t pages = 0;
    for (auto _ : state) {
        const platform::report::PreparedReport prepared = (w.get()->*Prepare)();
        pages = prepared.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
}
void BM_SummaryPagePrepared(benchmark::State& state) { ReportPrepared<&TadvDebtAdviser::PrepareSummaryPage>(state); }
BENCHMARK(BM_SummaryPagePrepared)->Unit(benchmark::kMillisecond);
void BM_ScheduleOnlyPrepared(benchmark::State& state) { ReportPrepared<&TadvDebtAdviser::PrepareScheduleOnly>(state); }
BENCHMARK(BM_ScheduleOnlyPrepared)->Unit(benchmark::kMillisecond);
void BM_PaymentSchedulePrepared(benchmark::State& state) { ReportPrepared<&TadvDebtAdviser::PreparePaymentSchedule>(state); }
BENCHMARK(BM_PaymentSchedulePrepared)->Unit(benchmark::kMillisecond);
void BM_ComprehensiveReportPrepared(benchmark::State& state) { ReportPrepared<&TadvDebtAdviser::PrepareComprehensiveReport>(state); }
BENCHMARK(BM_ComprehensiveReportPrepared)->Unit(benchmark::kMillisecond);
// A long report: ten debts of 360 months, some hundred pages.
void BM_ComprehensiveReportTenLongDebts(benchmark::State& state)
{
    ReportPrepared<&TadvDebtAdviser::PrepareComprehensiveReport, 10>(state);
}
BENCHMARK(BM_ComprehensiveReportTenLongDebts)->Unit(benchmark::kMillisecond);

}  // namespace
