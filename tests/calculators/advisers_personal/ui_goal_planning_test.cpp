// The goal planning window driven as a user would: the pages and their buttons, the input rules, Calc on
// Next, the schedule by plan year, the charts, the autosave document and the second window.
#include <fstream>
#include <regex>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "calculators/advisers_personal/goal_planning_calc.h"
#include "platform/widgets/report_view.h"
#include "shell/accnt_form.h"
#include "tests/support/pdf_text.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/year_tabs.h"
#include "tests/calculators/window_fixture.h"

namespace fs = std::filesystem;

namespace {

// Fixture for every test below. The helpers find controls by object name, so a test can fill
// fields on pages that are not showing. A name must belong to an existing child of the requested
// type: findChild gives null otherwise, and the helpers use its result at once.
class GoalPlanningWindow : public DocumentWindowTest {
protected:
    GoalPlanningWindow() : DocumentWindowTest("tallyra-goal-window-") {}
    void TearDown() override
    {
        // The windows go first, while what the base fixture set up for the test still stands; its
        // own teardown runs last.
        deleteCalculatorWindows();
        DocumentWindowTest::TearDown();
    }
    // Callers keep the result in a QPointer, which turns null when the window is destroyed; the
    // closing tests rely on that. A second window in the same test takes instance 2.
    TadvGoalPlanning* Open(int instance = 1) { return openWindow<TadvGoalPlanning>(instance, true); }
    static QString NextCaption(QWidget* w) { return w->findChild<QPushButton*>("btnNext")->text(); }
    static bool Enabled(QWidget* w, const char* name) { return w->findChild<QWidget*>(name)->isEnabled(); }
    // The guided pages count from 0: Next leads to the goal on 1 and the savings on 2, Calc on
    // page 2 leads to the schedule on 3, and the charts are 4.
    static int Page(QWidget* w) { return w->findChild<QTabWidget*>("PageControl1")->currentIndex(); }
    static void Choose(QWidget* w, const char* name, int index) { w->findChild<QComboBox*>(name)->setCurrentIndex(index); }
    // Plan P on the screen: 2,000 a month for 300 months from 15 March 2046, investing monthly from
    // 15 March 2026 at 6 % compounded monthly, the investment the unknown.
    static void EnterPlanP(QWidget* w)
    {
        type(w, "oedPeriodicWithdrawalAmt", 2000);
        type(w, "oedNumberofWithdrawals", 300);
        type(w, "oedWithdrawalRateofReturn", 6);
        type(w, "oedSavingRateOfReturn", 6);
        // Zero marks the amount to solve for. Tests that need another unknown, or a second one,
        // overwrite fields after this call.
        type(w, "oedPeriodicDepositAmt", 0);
        // Monthly is entry 6 in the two compounding lists but entry 5 in the two payment frequency
        // lists, so the indexes cannot be swapped between them.
        Choose(w, "cbxCmpWithdrawal", 6);
        Choose(w, "cbxSavingsCmpPYR", 6);
        Choose(w, "cbxDeposit", 5);
        Choose(w, "cbxWithdrawal", 5);
        // The two dates lie 240 months apart, which gives 240 investments before the 300
        // withdrawals when investing runs until the withdrawals start.
        date(w, "oedDepositsStartOnDate", QDate(2026, 3, 15));
        date(w, "oedWithdrawalStartDate", QDate(2046, 3, 15));
    }
};

TEST_F(GoalPlanningWindow, ButtonsFollowThePages)
{
    QPointer<TadvGoalPlanning> w = Open();
    EXPECT_EQ(w->windowTitle(), "Goal Planning Adviser");  // "Last entered calculation" by default
    EXPECT_EQ(Page(w), 0);
    EXPECT_FALSE(Enabled(w, "btnPrior"));
    EXPECT_FALSE(Enabled(w, "btnPrint"));
    EXPECT_FALSE(Enabled(w, "btnCopy"));
    EXPECT_EQ(NextCaption(w), "Ne&xt");
    click(w, "btnNext");
    EXPECT_TRUE(Enabled(w, "btnPrior"));
    EXPECT_EQ(NextCaption(w), "Ne&xt");
    click(w, "btnNext");
    // On the last input page the same button turns into Calc, so the click after this one solves
    // the plan and moves on to the schedule.
    EXPECT_EQ(NextCaption(w), "&Calc");
    EnterPlanP(w);
    click(w, "btnNext");
    // A message here would mean that Calc refused the plan, and the checks below would have no
    // result to look at, so the test stops.
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_EQ(Page(w), 3);
    EXPECT_EQ(NextCaption(w), "&More");
    EXPECT_TRUE(Enabled(w, "btnPrint"));
    EXPECT_TRUE(Enabled(w, "btnCopy"));
    EXPECT_FALSE(Enabled(w, "btnReset"));
    // At 0.5 % a month, 300 withdrawals of 2,000 taken at the start of each month need about
    // 311,966 on the first withdrawal date. 240 investments of 1 grow to about 464.35 by then, and
    // 311,966 / 464.35 = 671.83. The tolerance is half a cent.
    EXPECT_NEAR(static_cast<double>(value(w, "oedPeriodicDepositAmt")), 671.83, 0.005);
    auto* grid = w->findChild<platform::ui::StringGrid*>("sgCF");
    // One header row, 240 investment rows and 300 withdrawal rows make 541.
    EXPECT_EQ(grid->rowCount(), 541);
    // Cells are addressed by row, then column. Row 0 holds the headings, so the first cash flow is
    // in row 1.
    EXPECT_EQ(grid->cell(1, 0), "Init/01");
    EXPECT_EQ(grid->cell(1, 1), "03/15/2026");
    EXPECT_EQ(grid->cell(0, 2), "Deposit/-Withdrawal");
    shot(w, "goal-schedule.png");
    click(w, "btnNext");
    EXPECT_EQ(Page(w), 4);
    EXPECT_FALSE(Enabled(w, "btnNext"));
    EXPECT_TRUE(Enabled(w, "btnPrint"));
    // Several rounds of events let the chart page lay itself out and paint before the picture is
    // taken.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    shot(w, "goal-charts.png");
    // Four steps back lead from the charts on page 4 to page 0, where Prior is disabled again.
    click(w, "btnPrior");
    click(w, "btnPrior");
    click(w, "btnPrior");
    click(w, "btnPrior");
    EXPECT_EQ(Page(w), 0);
    EXPECT_FALSE(Enabled(w, "btnPrior"));
    // The options page is opened through its tab, not with Next, and Next is disabled while it
    // shows.
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(TadvGoalPlanning::pgOptions);
    EXPECT_EQ(w->HelpContext(), 301);
    EXPECT_FALSE(Enabled(w, "btnNext"));
    shot(w, "goal-options.png");
}

// Calc can solve for one unknown only. With two amounts at zero it must report them and stay on
// the savings page.
TEST_F(GoalPlanningWindow, TwoZerosAtCalcKeepThePage)
{
    QPointer<TadvGoalPlanning> w = Open();
    click(w, "btnNext");
    click(w, "btnNext");
    EnterPlanP(w);
    // This must follow EnterPlanP, which would put 2,000 back. The investment is already zero, so
    // the withdrawal becomes the second unknown.
    type(w, "oedPeriodicWithdrawalAmt", 0);
    click(w, "btnNext");
    EXPECT_EQ(Page(w), 2);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("There are too many unknown values..."));
    EXPECT_TRUE(messages[0].contains("The periodic withdrawal amount is unknown..."));
}

TEST_F(GoalPlanningWindow, InputRules)
{
    QPointer<TadvGoalPlanning> w = Open();
    // One row types a value into an input and states whether a control that depends on it must
    // then be enabled.
    struct Rule {
        const char* input;
        long double value;
        const char* dependent;
        bool enabled;
    };
    // Each input is tried with zero and then with a nonzero value, and the two rows look at
    // different dependent controls, so that more of each group is covered.
    const Rule rules[] = {
        {"oedAvgDepositIncrease", 0, "rbAdjustDepositAnnually", false},
        {"oedAvgDepositIncrease", 3, "rbAdjustDepositPeriodically", true},
        {"oedEstimatedAnnualInflationRate", 0, "rbAdjustWithdrawalAnnually", false},
        {"oedEstimatedAnnualInflationRate", 2, "rbAdjustWithdrawalPeriodically", true},
        {"oedWithdrawInterestOnly", 0, "cbxAfterInterestOnlyWithdrawals", false},
        {"oedWithdrawInterestOnly", 3, "lAfterInterestOnlyWithdrawals", true},
    };
    for (const Rule& r : rules) {
        // The trace names the failing row, since all rows share the same expectation line.
        SCOPED_TRACE(std::string(r.input) + " -> " + r.dependent);
        type(w, r.input, r.value);
        EXPECT_EQ(Enabled(w, r.dependent), r.enabled);
    }
    Choose(w, "cbxInvestUntilWithdrawal", 0);  // No
    EXPECT_TRUE(Enabled(w, "oedNumberofDeposits"));
    // A nonzero count is typed first so that the check after "Yes" can tell a cleared field from
    // one that was never filled.
    type(w, "oedNumberofDeposits", 12);
    Choose(w, "cbxInvestUntilWithdrawal", 1);  // Yes
    EXPECT_FALSE(Enabled(w, "oedNumberofDeposits"));
    EXPECT_EQ(value(w, "oedNumberofDeposits"), 0);

    auto* byDate = w->findChild<QCheckBox*>("chkStartDate");
    auto* byYears = w->findChild<QCheckBox*>("chkYearsUntilWithdrawal");
    // The two boxes exclude each other: ticking one unticks the other and disables its field.
    // Going back to the date also clears the 20 years typed here.
    byYears->click();
    EXPECT_FALSE(byDate->isChecked());
    EXPECT_FALSE(Enabled(w, "oedWithdrawalStartDate"));
    EXPECT_TRUE(Enabled(w, "oedYearsUntilWithdrawalStarts"));
    type(w, "oedYearsUntilWithdrawalStarts", 20);
    byDate->click();
    EXPECT_FALSE(byYears->isChecked());
    EXPECT_EQ(value(w, "oedYearsUntilWithdrawalStarts"), 0);
    EXPECT_TRUE(Enabled(w, "oedWithdrawalStartDate"));
    // A second click unticks the date box without ticking the years box. With neither chosen, the
    // label between them is disabled too.
    byDate->click();
    EXPECT_FALSE(Enabled(w, "lOr"));
}

// A plan with a gap: 60 monthly investments from March 2026 end in February 2031, and the
// withdrawals begin in March 2041. Years without a cash flow must get no tab.
TEST_F(GoalPlanningWindow, YearTabsAndCharts)
{
    QPointer<TadvGoalPlanning> w = Open();
    click(w, "btnNext");
    click(w, "btnNext");
    EnterPlanP(w);
    Choose(w, "cbxInvestUntilWithdrawal", 0);
    type(w, "oedNumberofDeposits", 60);
    // The date is set after EnterPlanP, which enters 2046.
    date(w, "oedWithdrawalStartDate", QDate(2041, 3, 15));
    click(w, "btnNext");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    auto* tabs = w->findChild<platform::ui::YearTabs*>("Years");
    // Tabs up to index 7 are read next, so a shorter row of tabs stops the test here.
    ASSERT_GT(tabs->count(), 8);
    EXPECT_EQ(tabs->tabText(0), "All");
    EXPECT_EQ(tabs->tabText(1), "26");
    // Tabs 1 to 6 are plan years 26 to 31. The next cash flow is the first withdrawal, so tab 7
    // jumps to 41.
    EXPECT_EQ(tabs->tabText(6), "31");
    EXPECT_EQ(tabs->tabText(7), "41");
    auto* grid = w->findChild<platform::ui::StringGrid*>("sgCF");
    tabs->setCurrentIndex(1);
    // A plan year closes with the month of the first investment and is named after the year it
    // ends in. Year 26 therefore holds a single row, plus the header.
    EXPECT_EQ(grid->rowCount(), 2);  // March 2026 alone
    EXPECT_EQ(grid->cell(1, 1), "03/15/2026");
    tabs->setCurrentIndex(2);
    // Year 27 runs from April 2026 to March 2027: twelve rows and the header.
    EXPECT_EQ(grid->rowCount(), 13);
    EXPECT_EQ(grid->cell(1, 1), "04/15/2026");
    EXPECT_EQ(grid->cell(12, 1), "03/15/2027");
    tabs->setCurrentIndex(0);
    // ScheduleRowCount leaves out the header row that the grid counts.
    EXPECT_EQ(grid->rowCount(), w->Buffer().ScheduleRowCount() + 1);

    click(w, "btnNext");  // the charts
    auto* totals = w->findChild<platform::chart::Chart*>("chtRunningTotals");
    auto* goal = w->findChild<platform::chart::Chart*>("chtGoalCashFlow");
    auto* savings = w->findChild<platform::chart::Chart*>("chtSavingsPlan");
    // One point for each plan year; the "All" tab is not a year, hence the minus one.
    EXPECT_EQ(totals->pointCount(0), tabs->count() - 1);
    // Point 1 belongs to the second year tab. Its first row is April 2026, so its position on the
    // axis is 2026 although the tab says 27.
    EXPECT_EQ(totals->point(0, 1).first, 2026);  // tab 27's plan year begins in 2026
    EXPECT_EQ(savings->pointCount(0), 6);
    // The six years 26 to 31 have investments only. Withdrawals from March 2041 to February 2066
    // fall in years 41 to 66, which leaves 26 points here.
    EXPECT_EQ(goal->pointCount(0), tabs->count() - 1 - 6);  // no point for a savings-only year
}

TEST_F(GoalPlanningWindow, CloseWritesLastDocumentAndTheNextWindowOpensIt)
{
    {
        QPointer<TadvGoalPlanning> w = Open();
        click(w, "btnNext");
        click(w, "btnNext");
        EnterPlanP(w);
        click(w, "btnNext");
        // With the changed mark cleared, closing does not stop to ask about saving, yet the
        // autosave is still written.
        w->Documents().State().SetModified(false);
        w->close();
        QApplication::processEvents();
        // The pointer turning null shows that the window was destroyed, not just hidden, before
        // the next one opens.
        EXPECT_TRUE(w.isNull());
    }
    EXPECT_TRUE(fs::exists(folder / "Last.glp"));
    QPointer<TadvGoalPlanning> next = Open(2);
    EXPECT_EQ(next->windowTitle(), "Goal Planning Adviser");
    EXPECT_NEAR(static_cast<double>(value(next, "oedPeriodicDepositAmt")), 671.83, 0.005);
    EXPECT_EQ(next->findChild<platform::ui::YearTabs*>("Years")->currentIndex(), 0);
    // The schedule is filled without a press of Calc: the plan has 540 rows, so more than 500
    // means it came back whole.
    EXPECT_GT(next->Buffer().ScheduleRowCount(), 500);
}

// The first window stays open and nothing is saved or closed, so the second must take over the
// calculation itself and not a document written at closing.
TEST_F(GoalPlanningWindow, SecondWindowStartsFromTheFirstOnesCalc)
{
    QPointer<TadvGoalPlanning> first = Open();
    click(first, "btnNext");
    click(first, "btnNext");
    EnterPlanP(first);
    click(first, "btnNext");
    QPointer<TadvGoalPlanning> second = Open(2);
    EXPECT_NEAR(static_cast<double>(value(second, "oedPeriodicDepositAmt")), 671.83, 0.005);
    EXPECT_EQ(value(second, "oedNumberofWithdrawals"), 300);
}

TEST_F(GoalPlanningWindow, FailedOpenChangesNothing)
{
    QPointer<TadvGoalPlanning> w = Open();
    // A value typed before the failed open shows whether the file touched the plan; it must still
    // be 4 afterwards.
    type(w, "oedAvgDepositIncrease", 4);
    const fs::path bad = folder / "Data" / "bad.glp";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // OpenFile reads it. The document has a version and nothing of a plan.
    std::ofstream(bad) << "<GoalPlanning><MajorVersion>2</MajorVersion></GoalPlanning>";
    w->Documents().OpenFile(QString::fromStdString(bad.string()));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(value(w, "oedAvgDepositIncrease"), 4);
    EXPECT_EQ(w->windowTitle(), "Goal Planning Adviser");
}

// The goal details are asked by Save, once also when Save goes on to Save As; Save As itself asks nothing.
TEST_F(GoalPlanningWindow, SaveAsksTheGoalDetailsOnceAndSaveAsNever)
{
    QPointer<TadvGoalPlanning> w = Open();
    // Runs a menu command by its object name. The return leaves the lambda at the first match, so
    // the failure is recorded only when no action has that name.
    auto trigger = [&](const char* name) {
        for (QAction* a : w->findChildren<QAction*>())
            if (a->objectName() == QLatin1String(name))
                return a->trigger();
        ADD_FAILURE() << name;
    };
    struct Case {
        const char* item;
        const char* file;
        QStringList dialogs;
    } cases[] = {
        {"mniSaveAs", "as.glp", {}},
        {"mnuSave", "as.glp", {"TfrmGoalDetails"}},  // a named plan: saved under its name
    };
    // Untitled first: Save goes on to Save As and asks once.
    {
        // The answer for the file dialog is set before the command runs, because Save As takes the
        // file name from it.
        dialogAnswer = QString::fromStdString((folder / "Data" / "first.glp").string());
        // It collects the class names of the dialogs that appear and cancels them. A new one for
        // each command keeps the lists apart. Cancelling the goal details does not stop the save,
        // as the file check below shows.
        CancelModals modals;
        trigger("mnuSave");
        EXPECT_EQ(modals.shown, QStringList{"TfrmGoalDetails"});
        EXPECT_TRUE(fs::exists(folder / "Data" / "first.glp"));
    }
    // The order matters: Save As gives the plan the name as.glp, and the Save after it writes
    // under that name and asks only for the goal details.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        dialogAnswer = QString::fromStdString((folder / "Data" / c.file).string());
        CancelModals modals;
        trigger(c.item);
        EXPECT_EQ(modals.shown, c.dialogs);
        EXPECT_TRUE(fs::exists(folder / "Data" / c.file));
    }
}

TEST_F(GoalPlanningWindow, PrintShowsTheGoalDetailsThenTheReport)
{
    linkShippedReports();
    QPointer<TadvGoalPlanning> w = Open();
    click(w, "btnNext");
    click(w, "btnNext");
    EnterPlanP(w);
    click(w, "btnNext");
    const fs::path pdf = folder / "plan.pdf";
    // The printer setting outlives the click, so it is set back to empty right after printing;
    // otherwise later printing would go to this file.
    platform::report::setPdfPrinter(QString::fromStdString(pdf.string()));
    bool detailsShown = false;
    // The handler is armed before the click, since the click does not return while a modal dialog
    // is open. The preview's handler is armed inside it, before the details dialog is dismissed,
    // because the preview follows at once. Rejecting the details does not cancel the print.
    WhenModal<TfrmGoalDetails>([&](TfrmGoalDetails& d) {
        detailsShown = true;
        shot(&d, "goal-details.png");
        WhenModal<platform::report::ReportPreview>([](platform::report::ReportPreview& p) {
            p.btnPrintClick();
            p.reject();
        });
        d.reject();
    });
    // A copy taken before printing, to compare the whole plan and not just the solved amount.
    const TAdvGoalPlanningTransferClass solved = w->Buffer().Plan;
    click(w, "btnPrint");
    platform::report::setPdfPrinter({});
    EXPECT_TRUE(detailsShown);
    // Printing the plan just solved solves nothing again.
    EXPECT_EQ(w->Buffer().Plan, solved);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_TRUE(fs::exists(pdf));
    // The report is kept beside the screenshots only when that folder is named in the environment;
    // an earlier copy is replaced.
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        fs::copy_file(pdf, fs::path(dir) / "goal-report.pdf", fs::copy_options::overwrite_existing);
    const std::vector<pdf_text::Page> pages = pdf_text::Read(pdf.string());
    // The assertion also guards the access to the first page below.
    ASSERT_GT(pages.size(), 5u);
    const std::string first = pages[0].text();
    for (const char* s : {"Goal Planning Adviser", "$671.83", "$2,000.00", "Init/01"})
        EXPECT_NE(first.find(s), std::string::npos) << s << "\n" << first;
}

// 50,000 once, ten years after the first deposit by the years box (the date box unticked with its later
// date), 5,000 at the start, the monthly deposit solved at 6 %: PMT(0.5 %, 120, -5000, 50000, 1) = -248.35 in a
// spreadsheet. The printed report names the withdrawal start and the count of investments the plan ran on.
TEST_F(GoalPlanningWindow, PrintedReportShowsTheStartAndCountThePlanRanOn)
{
    linkShippedReports();
    QPointer<TadvGoalPlanning> w = Open();
    click(w, "btnNext");
    click(w, "btnNext");
    EnterPlanP(w);
    type(w, "oedPeriodicWithdrawalAmt", 50000);
    type(w, "oedNumberofWithdrawals", 1);
    type(w, "oedPV", 5000);
    Choose(w, "cbxInvestUntilWithdrawal", 1);  // "Yes"
    date(w, "oedDepositsStartOnDate", QDate(2026, 12, 16));
    // Entered before the years box is ticked, since ticking it disables the date field. This
    // start, ten years too late, must have no effect on the result.
    date(w, "oedWithdrawalStartDate", QDate(2046, 12, 16));
    auto* byYears = w->findChild<QCheckBox*>("chkYearsUntilWithdrawal");
    // A click toggles the box, so it is clicked only when it is not ticked yet.
    if (!byYears->isChecked())
        byYears->click();
    ASSERT_FALSE(w->findChild<QCheckBox*>("chkStartDate")->isChecked());
    // Ten years from 16 December 2026 is 16 December 2036, which gives 120 monthly investments.
    // The report must show these and not the 2046 date or its 240.
    type(w, "oedYearsUntilWithdrawalStarts", 10);
    click(w, "btnNext");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_NEAR(static_cast<double>(value(w, "oedPeriodicDepositAmt")), 248.35, 0.005);

    const fs::path pdf = folder / "goal.pdf";
    platform::report::setPdfPrinter(QString::fromStdString(pdf.string()));
    WhenModal<TfrmGoalDetails>([](TfrmGoalDetails& d) {
        WhenModal<platform::report::ReportPreview>([](platform::report::ReportPreview& p) {
            p.btnPrintClick();
            p.reject();
        });
        d.reject();
    });
    click(w, "btnPrint");
    platform::report::setPdfPrinter({});
    ASSERT_TRUE(fs::exists(pdf));
    const std::string first = pdf_text::Read(pdf.string()).at(0).text();
    // The patterns allow any run of white space between label and value, as text read from a PDF
    // may be spaced freely. The word boundary after 120 keeps a longer number such as 1200 from
    // matching.
    for (const char* wanted : {R"(Withdrawals Start:?\s+12/16/2036)", R"(Number of Investments:?\s+120\b)",
                               R"(Investing Starts On:\s+12/16/2026)", R"(\$248\.35)"})
        EXPECT_TRUE(std::regex_search(first, std::regex(wanted))) << wanted << "\n" << first;
}

TEST_F(GoalPlanningWindow, ResetToDefaultSize)
{
    QPointer<TadvGoalPlanning> w = Open();
    w->resize(900, 700);
    click(w, "btnNext");
    click(w, "btnNext");
    EnterPlanP(w);
    click(w, "btnNext");
    QApplication::processEvents();
    shot(w, "goal-schedule-900x700.png");
    // Back to the first page, so that the pictures after the reset show the three input pages in
    // order at the default size.
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(0);
    w->findChild<QAction*>("mnuResettodefaultsize")->trigger();
    EXPECT_EQ(w->size(), QSize(671, 511));
    shot(w, "goal-assumptions.png");
    click(w, "btnNext");
    shot(w, "goal-goal.png");
    click(w, "btnNext");
    shot(w, "goal-savings.png");
}

}  // namespace

namespace {

// Closing with a changed plan asks first: Cancel keeps the window and its plan, No closes it.
TEST_F(GoalPlanningWindow, ClosingAChangedPlanAsksFirst)
{
    QPointer<TadvGoalPlanning> w = Open();
    click(w, "btnNext");
    click(w, "btnNext");
    EnterPlanP(w);
    click(w, "btnNext");
    // The question depends on the changed mark, so the test first makes sure that the calculation
    // has set it.
    ASSERT_TRUE(w->Documents().State().Modified());
    messages.clear();
    // The answer is set in advance, because a real question box would hold up the test; the
    // question's text is recorded in messages.
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    w->close();
    QApplication::processEvents();
    // Everything after this uses the window, so a window that closed despite Cancel must end the
    // test here.
    ASSERT_FALSE(w.isNull());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Do you want to save changes?");
    EXPECT_NEAR(static_cast<double>(value(w, "oedPeriodicDepositAmt")), 671.83, 0.005);
    platform::ui::setAskAnswer(QMessageBox::No);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
}

// Typed as a person types: letters never enter, a field holds as many digits as it shows (9 before the point
// for amounts, 4 for the number of withdrawals, 3 for rates), and Tab runs down each guided page.
TEST_F(GoalPlanningWindow, TypedKeysAndTabFollowTheFields)
{
    QPointer<TadvGoalPlanning> w = Open();
    // Tab moves only between controls that are visible, so the window has to be on the screen for
    // the walks.
    w->show();
    click(w, "btnNext");
    click(w, "btnNext");
    // Keys that do not fit are dropped one at a time and the rest still count: "1e12" loses its
    // letter and gives 112, "12x5.5" gives 125.5, and twelve nines stop at nine.
    const struct {
        const char* field;
        const char* keys;
        long double value;
    } typed[] = {
        {"oedPV", "abc", 0},
        {"oedPV", "1e12", 112},
        {"oedPV", "999999999999", 999999999},
        {"oedPeriodicDepositAmt", "12x5.5", 125.5},
        {"oedSavingRateOfReturn", "100", 100},
        {"oedSavingRateOfReturn", "99999", 999},
    };
    // The same field is typed into several times, and each row expects only its own keys, not
    // those of the row before.
    for (const auto& t : typed) {
        typeKeys(w, t.field, t.keys);
        EXPECT_EQ(value(w, t.field), t.value) << t.field << " " << t.keys;
    }
    EXPECT_EQ(tabWalk(w, "oedPV", 7), (QStringList{"oedPV", "oedPeriodicDepositAmt", "cbxDeposit", "oedDepositsStartOnDate",
                                                    "cbxInvestUntilWithdrawal", "oedSavingRateOfReturn", "cbxSavingsCmpPYR"}));
    // Back to the goal page, where the number of withdrawals and the second Tab walk are.
    click(w, "btnPrior");
    typeKeys(w, "oedNumberofWithdrawals", "999999");
    // Six nines are typed and the field keeps the first four.
    EXPECT_EQ(value(w, "oedNumberofWithdrawals"), 9999);
    // The years box is off: its field is passed over.
    EXPECT_EQ(tabWalk(w, "oedPeriodicWithdrawalAmt", 8),
              (QStringList{"oedPeriodicWithdrawalAmt", "cbxWithdrawal", "chkStartDate", "oedWithdrawalStartDate",
                           "chkYearsUntilWithdrawal", "oedNumberofWithdrawals", "oedWithdrawalRateofReturn", "cbxCmpWithdrawal"}));
}

// Show Button Hints off silences the hints of the bar; on, each shows its own.
TEST_F(GoalPlanningWindow, ButtonHintsFollowTheirSwitch)
{
    const std::pair<const char*, QString> hints[] = {
        {"btnNext", "Next step"}, {"btnHelp", "Help [F1]"}, {"btnClose", "Close [Esc]"},
        {"btnReset", "Reset - Clear all values."}, {"btnUndo", "Undo changes since last calculation."}};
    ExpectButtonHintsFollowTheirSwitch<TadvGoalPlanning>(hints);
}

TEST_F(GoalPlanningWindow, AnAutosaveThatCannotBeReadStartsAsANewWindowAndIsLeftAlone)
{
    // The window is opened through a lambda, so the helper can put the unreadable text in place
    // before the window looks for its autosave.
    expectUnreadableAutosaveLeftAlone(folder / "Last.glp", "not a plan", [&] { return Open(); }, false);
}

// A folder where the autosave would go is the user's, as an unreadable autosave is: the window starts from the
// defaults, closes without writing over it and without a word.
TEST_F(GoalPlanningWindow, AFolderInTheAutosavesPlaceIsLeftAloneAndTheWindowCloses)
{
    // Created before the window opens, so both the read at the start and the write at closing meet
    // a folder.
    fs::create_directories(folder / "Last.glp");  // a folder where the autosave document would go
    QPointer<TadvGoalPlanning> w = Open();
    click(w, "btnNext");
    click(w, "btnNext");
    EnterPlanP(w);
    click(w, "btnNext");
    // Clears the changed mark so that closing asks nothing; any message after this would come from
    // the autosave.
    w->Documents().State().SetModified(false);
    messages.clear();
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    // The path must still be a folder: neither removed nor replaced by a document.
    EXPECT_TRUE(fs::is_directory(folder / "Last.glp"));
}

}  // namespace
