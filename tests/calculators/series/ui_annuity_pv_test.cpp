// The annuity and present value of a series windows driven as a user would. Figures from the spreadsheet:
// NPER(0.5 %, -1000, 100000) = 138.98, so 139 withdrawals; PV(1 %, 12, -1000) = 11,255.08, the first
// cash flow worth 1000 / 1.01 = 990.10 and the last 1000 / 1.01^12 = 887.45.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "calculators/registry.h"
#include "calculators/series/annuity_calc.h"
#include "calculators/series/fv_calc.h"
#include "calculators/series/pv_series_calc.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/year_tabs.h"
#include "shell/calculator_registry.h"
#include "tests/support/tab_order.h"
#include "tests/calculators/series/series_window_fixture.h"

namespace {

// Payment-frequency and compounding list positions.
constexpr int kMonthly = 5, kCmpDaily = 1, kCmpMonthly = 6, kCmpQuarterly = 8, kCmpExact = 12;

class AnnuityPVWindowTest : public SeriesWindowTest {
protected:
    AnnuityPVWindowTest() : SeriesWindowTest("tallyra-atypvwin-") {}
    // Closing in "Last entered calculation" keeps the calculation beside the settings file for the next
    // window; the local defaults chosen on the Options page are what Reset starts from under "Defaults".
    template <class W, class Example>
    void autosaveAndLocalDefaults(const char* autosave, Example example, const char* result, const QString& expected)
    {
        auto* first = openWindow<W>(1, false);
        example(*first);
        click(first, "btnCalc");
        closeWindow(first);
        ASSERT_TRUE(std::filesystem::exists(folder / autosave)) << autosave;

        auto* w = openWindow<W>(1, false);
        EXPECT_EQ(shown(*w, result), expected) << autosave;
        EXPECT_TRUE(w->Calculated());

        w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgOptions);
        w->template findChild<QRadioButton*>("rbDefaults")->setChecked(true);
        w->template findChild<QRadioButton*>("rbLocal")->setChecked(true);
        edit(w, "oedDefaultRate")->SetNumericValue(7.5);
        choose(*w, "cbxDefaultPYR", 7);  // quarterly
        choose(*w, "cbxDefaultCmpPYR", 8);
        click(w, "btnCalc");  // back to the inputs page, which stores the options
        click(w, "btnReset");
        EXPECT_EQ(edit(w, "oedRate")->NumericValue(), 7.5) << autosave;
        EXPECT_EQ(w->template findChild<QComboBox*>("cbxPYR")->currentIndex(), 7) << autosave;
        EXPECT_EQ(w->template findChild<QComboBox*>("cbxCmpPYR")->currentIndex(), 8) << autosave;
        closeWindow(w);
    }
};

TEST_F(AnnuityPVWindowTest, AnnuityWithdrawalsLastAsLongAsNPERSays)
{
    auto w = open<TcalcAnnuity>();
    EXPECT_EQ(w->windowTitle(), "Annuity Schedule");  // started from the last calculation
    annuityExample(*w);
    click(w.get(), "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(w->Calculated());
    EXPECT_EQ(shown(*w, "oedTotPmts"), "139");
    EXPECT_EQ(shown(*w, "oedTotInt"), "$38,975.73");  // 139 withdrawals less the 100,000
    EXPECT_EQ(shown(*w, "oedTerm"), "11.6");
    EXPECT_EQ(w->findChild<QLineEdit*>("oedEndingDate")->text(), "08/01/2035");
    shot(w.get(), "annuity_inputs.png");

    // The opening line, then 139 withdrawals; the last absorbs what is left and the balance closes at 0.
    click(w.get(), "btnSchedule");
    ASSERT_EQ(w->Grid().rowCount(), 141);
    EXPECT_EQ(cell(*w, 1, 0), "Init/01");
    EXPECT_EQ(cell(*w, 1, 2), "$100,000.00");
    EXPECT_TRUE(cell(*w, 2, 2).contains("1,000.00"));
    EXPECT_TRUE(cell(*w, 140, 2).contains("975.73")) << cell(*w, 140, 2).toStdString();
    EXPECT_EQ(cell(*w, 140, 7), "$0.00");
    EXPECT_EQ(cell(*w, 140, 5), "$38,975.73");
    EXPECT_EQ(cell(*w, 140, 3), "6.0000%");
    EXPECT_EQ(w->Years().tabText(w->Years().count() - 1), "35");
    shot(w.get(), "annuity_schedule.png");
    w->resize(900, 680);
    QApplication::processEvents();
    shot(w.get(), "annuity_schedule_resized.png");
    w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgOptions);
    shot(w.get(), "annuity_options.png");
}

TEST_F(AnnuityPVWindowTest, AnnuityRefusesCompoundingOfAnotherFrequency)
{
    // Compounding agrees with monthly withdrawals when it is monthly, or continuous, daily or exact/simple.
    struct Case {
        int withdrawal, compounding;
        bool agree;
    } const cases[] = {{kMonthly, kCmpMonthly, true},  {kMonthly, kCmpQuarterly, false}, {kMonthly, 0, true},
                       {kMonthly, kCmpDaily, true},    {kMonthly, kCmpExact, true},       {0, kCmpDaily, true},
                       {10, 11, true},                 {10, 10, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TcalcAnnuity::FrequenciesAgree(c.withdrawal, c.compounding), c.agree)
            << c.withdrawal << " / " << c.compounding;

    auto w = open<TcalcAnnuity>();
    annuityExample(*w);
    click(w.get(), "btnCalc");
    choose(*w, "cbxCmpPYR", kCmpQuarterly);
    click(w.get(), "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "With this calculator, please set the withdrawal\nfrequency and compounding frequency to be "
                           "the same.\nOr you may use 'Continuous', 'Daily' or 'Exact/Simple'\ncompounding with any "
                           "withdrawal frequency.");
    // Nothing calculated: the results read 0, the last schedule and its record stay, Calc stays pending.
    EXPECT_FALSE(w->Calculated());
    for (const char* result : {"oedTotalPI", "oedTotInt", "oedTotalAfterTaxWithdrawal", "oedTotPmts", "oedTerm"})
        EXPECT_EQ(edit(w.get(), result)->NumericValue(), 0) << result;
    EXPECT_EQ(w->Buffer().LineCount(), 140);
    EXPECT_EQ(w->Buffer().Rec.oedTotPmtsValue, 139);
    click(w.get(), "btnUndo");
    EXPECT_EQ(shown(*w, "oedTotPmts"), "139");
}

TEST_F(AnnuityPVWindowTest, PresentValueOfTwelveMonthlyCashFlows)
{
    auto w = open<TcalcPVSeries>();
    EXPECT_EQ(w->windowTitle(), "Present Value (PV) of a Series Schedule");
    pvExample(*w);
    click(w.get(), "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(shown(*w, "oedPV"), "$11,255.08");
    EXPECT_EQ(shown(*w, "oedTotCF"), "$12,000.00");
    EXPECT_EQ(shown(*w, "oedTotalYears"), "1.000");
    shot(w.get(), "pv_inputs.png");

    // Each row shows its own cash flow's present value; the running PV ends at the present value.
    click(w.get(), "btnSchedule");
    ASSERT_EQ(w->Grid().rowCount(), 14);
    EXPECT_EQ(cell(*w, 1, 0), "Init/01");
    EXPECT_EQ(cell(*w, 1, 4), "$0.00");
    EXPECT_EQ(cell(*w, 2, 1), "02/01/2024");
    EXPECT_EQ(cell(*w, 2, 2), "$1,000.00");
    EXPECT_EQ(cell(*w, 2, 4), "$990.10");
    EXPECT_EQ(cell(*w, 2, 5), "$990.10");
    EXPECT_EQ(cell(*w, 3, 5), "$1,970.40");  // PV(1 %, 2, -1000)
    EXPECT_EQ(cell(*w, 13, 3), "$12,000.00");
    EXPECT_EQ(cell(*w, 13, 4), "$887.45");
    EXPECT_EQ(cell(*w, 13, 5), "$11,255.08");
    shot(w.get(), "pv_schedule.png");
    w->resize(860, 640);
    QApplication::processEvents();
    shot(w.get(), "pv_schedule_resized.png");
    w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgOptions);
    shot(w.get(), "pv_options.png");
    w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgSchedule);

    // A year's view shows the same figures for its lines as the whole schedule.
    platform::ui::YearTabs& years = w->Years();
    ASSERT_EQ(years.count(), 3);
    EXPECT_EQ(years.tabText(2), "25");
    years.setCurrentIndex(2);
    ASSERT_EQ(w->Grid().rowCount(), 2);
    EXPECT_EQ(cell(*w, 1, 4), "$887.45");
    EXPECT_EQ(cell(*w, 1, 5), "$11,255.08");
}

TEST_F(AnnuityPVWindowTest, EditedAmountsAreWorkedOutAgain)
{
    // A last cash flow of 2,000 adds 1000 / 1.01^12 = 887.45 to PV(1 %, 12, -1000): 12,142.53.
    auto pv = open<TcalcPVSeries>();
    pvExample(*pv);
    click(pv.get(), "btnCalc");
    click(pv.get(), "btnSchedule");
    editCell<TcoNumEdit>(*pv, 13, 2, [](TcoNumEdit& e) { e.SetNumericValue(2000); }, 2);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(cell(*pv, 13, 2), "$2,000.00");
    EXPECT_EQ(cell(*pv, 13, 4), "$1,774.90");
    EXPECT_EQ(cell(*pv, 12, 4), "$896.32");
    EXPECT_EQ(cell(*pv, 13, 5), "$12,142.53");
    EXPECT_EQ(shown(*pv, "oedPV"), "$12,142.53");
    // Reset Cash Flow gives every cash flow the periodic amount again.
    pv->findChild<QAction*>("mnuResetCashFlow")->trigger();
    EXPECT_EQ(cell(*pv, 13, 5), "$11,255.08");

    // The annuity edits the signed cash flow: 2,000 taken first leaves 98,500 after a month, which
    // carries NPER(0.5 %, -1000, 98500) = 135.99 more withdrawals.
    auto annuity = open<TcalcAnnuity>();
    annuityExample(*annuity);
    click(annuity.get(), "btnCalc");
    click(annuity.get(), "btnSchedule");
    editCell<TcoNumEdit>(*annuity, 2, 2, [](TcoNumEdit& e) { e.SetNumericValue(-2000); }, 5);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(cell(*annuity, 2, 2).contains("2,000.00"));
    EXPECT_EQ(cell(*annuity, 2, 7), "$98,500.00");
    EXPECT_EQ(shown(*annuity, "oedTotPmts"), "137");
    EXPECT_EQ(cell(*annuity, annuity->Buffer().LineCount(), 7), "$0.00");
    // Reset Withdrawal sets every withdrawal back and leaves the starting balance on the opening line.
    annuity->findChild<QAction*>("mnuResetWithdrawal")->trigger();
    EXPECT_EQ(shown(*annuity, "oedTotPmts"), "139");
    EXPECT_EQ(cell(*annuity, 1, 2), "$100,000.00");
    EXPECT_EQ(cell(*annuity, 140, 7), "$0.00");

    // Inputs a user may type or paste: a message or a result, never a crash, and the schedule kept.
    struct Hostile {
        double pv, flow, rate;
    } const hostile[] = {{100000, -1000, 999}, {100000, -1e9, 6}, {1e11, -0.01, 0.01}, {0, 100, 999}};
    for (const Hostile& h : hostile) {
        annuityExample(*annuity);
        edit(annuity.get(), "oedPV")->SetNumericValue(h.pv);
        edit(annuity.get(), "oedWithdrawal")->SetNumericValue(h.flow);
        edit(annuity.get(), "oedRate")->SetNumericValue(h.rate);
        messages.clear();
        annuity->Pages().setCurrentIndex(TSeriesScheduleWindow::pgInputs);
        click(annuity.get(), "btnCalc");
        EXPECT_TRUE(annuity->Calculated() != !messages.isEmpty()) << h.pv << " " << h.flow << " " << h.rate;
        EXPECT_GE(annuity->Buffer().LineCount(), 1);
    }
}

TEST_F(AnnuityPVWindowTest, PresentValueErrorsKeepTheLastCalculation)
{
    auto w = open<TcalcPVSeries>();
    pvExample(*w);
    click(w.get(), "btnCalc");
    struct Case {
        const char* field;
        double value;
        const char* message;
    } const cases[] = {{"oedCashFlowAmount", 0.004, "Amount can't be zero."},
                       {"oedNumPmts", 0, "Total period can't be 0."},
                       {"oedRate", 0, "Rate can't be zero."}};
    for (const Case& c : cases) {
        pvExample(*w);
        edit(w.get(), c.field)->SetNumericValue(c.value);
        messages.clear();
        click(w.get(), "btnCalc");
        ASSERT_EQ(messages.size(), 1) << c.field;
        EXPECT_EQ(messages[0], c.message);
        EXPECT_FALSE(w->Calculated());
        EXPECT_EQ(shown(*w, "oedPV"), "$11,255.08");
        EXPECT_EQ(w->Buffer().LineCount(), 13);
    }
    // The record holds 16 bits: leaving the periods edit with more puts back the count it had on entering;
    // 32767 stays.
    pvExample(*w);
    TcoNumEdit* periods = edit(w.get(), "oedNumPmts");
    auto leave = [&](double typed) {
        QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
        QApplication::sendEvent(periods, &in);
        periods->SetNumericValue(typed);
        QApplication::sendEvent(periods, &out);
    };
    messages.clear();
    leave(32767);
    EXPECT_EQ(periods->NumericValue(), 32767);
    leave(32768);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Periods must be between 1 and 32,767.");
    EXPECT_EQ(periods->NumericValue(), 32767);
    // Calc refuses it too, whatever way it came in.
    periods->clearFocus();
    periods->SetNumericValue(32768);
    messages.clear();
    click(w.get(), "btnCalc");
    ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
    EXPECT_EQ(messages[0], "Periods must be between 1 and 32,767.");
}

TEST_F(AnnuityPVWindowTest, ASecondWindowStartsFromTheFirstAndDocumentsReopen)
{
    auto annuity = open<TcalcAnnuity>();
    annuityExample(*annuity, -1000);
    edit(annuity.get(), "oedInflationRate")->SetNumericValue(3);
    edit(annuity.get(), "oedTaxRate")->SetNumericValue(25);
    click(annuity.get(), "btnCalc");
    EXPECT_EQ(shown(*annuity, "oedTotPmts"), "116");  // ln(1 - PV(i - g)/W) / ln((1 + g)/(1 + i)) = 115.50
    const std::filesystem::path aty = folder / "Data" / "income.aty";
    dialogAnswer = QString::fromStdString(aty.string());
    ASSERT_TRUE(annuity->Documents().SaveAs());

    auto second = open<TcalcAnnuity>(2);
    EXPECT_EQ(edit(second.get(), "oedInflationRate")->NumericValue(), 3);
    EXPECT_EQ(shown(*second, "oedTotPmts"), "116");
    click(second.get(), "btnReset");
    ASSERT_TRUE(second->Documents().OpenFile(QString::fromStdString(aty.string())));
    EXPECT_EQ(second->Buffer().LineCount(), 117);
    EXPECT_EQ(edit(second.get(), "oedTaxRate")->NumericValue(), 25);
    EXPECT_EQ(second->findChild<QComboBox*>("cbxCmpPYR")->currentIndex(), kCmpMonthly);
    EXPECT_EQ(second->Grid().rowCount(), 118);

    auto pv = open<TcalcPVSeries>();
    pvExample(*pv);
    click(pv.get(), "btnCalc");
    const std::filesystem::path pvs = folder / "Data" / "settlement.pvs";
    dialogAnswer = QString::fromStdString(pvs.string());
    ASSERT_TRUE(pv->Documents().SaveAs());
    auto pv2 = open<TcalcPVSeries>(2);
    EXPECT_EQ(shown(*pv2, "oedPV"), "$11,255.08");
    click(pv2.get(), "btnReset");
    ASSERT_TRUE(pv2->Documents().OpenFile(QString::fromStdString(pvs.string())));
    EXPECT_EQ(edit(pv2.get(), "oedNumPmts")->NumericValue(), 12);
    EXPECT_EQ(pv2->findChild<QDateEdit*>("oedStartDate")->date(), QDate(2024, 1, 1));
    EXPECT_EQ(cell(*pv2, 13, 5), "$11,255.08");
}

TEST_F(AnnuityPVWindowTest, TheAutosaveDocumentAndTheLocalDefaults)
{
    autosaveAndLocalDefaults<TcalcAnnuity>("Last.aty", [](TcalcAnnuity& w) { annuityExample(w); },
                                           "oedTotPmts", "139");
    autosaveAndLocalDefaults<TcalcPVSeries>("Last.pvs", [](TcalcPVSeries& w) { pvExample(w); }, "oedPV",
                                            "$11,255.08");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// Tab goes down the first column of inputs, then down the second, as the page reads.
TEST_F(AnnuityPVWindowTest, TabFollowsTheColumnsOfThePage)
{
    auto w = open<TcalcPVSeries>();
    w->show();
    QApplication::setActiveWindow(w.get());
    const std::pair<const char*, const char*> steps[] = {
        {"oedCashFlowAmount", "oedNumPmts"}, {"oedNumPmts", "oedRate"}, {"oedRate", "oedStartDate"},
        {"cbxPYR", "cbxCmpPYR"}, {"cbxCmpPYR", "cbxDaysInYear"}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(FocusAfterTab(*w, from), to) << from;
}

TEST_F(AnnuityPVWindowTest, TheRegistryOpensBothWindows)
{
    RegisterCalculators();
    for (const char* name : {"TcalcAnnuity", "TcalcPVSeries"}) {
        const int entry = CalculatorByClass(name);
        ASSERT_GE(entry, 0) << name;
        TCalculatorFactory factory = CalculatorFactory(entry);
        ASSERT_TRUE(factory) << name;
        std::unique_ptr<TCalculatorWindow> w(factory(nullptr));
        w->InitInstance(TInstanceArgs{});
    }
    EXPECT_EQ(AppInfo->ReadInteger("Annuity", "RunTimes", 0), 1);
    EXPECT_EQ(AppInfo->ReadInteger("PVofASeries", "RunTimes", 0), 1);
}

}  // namespace

namespace {

// Typed as a person does: a click into the field, its text selected, the digits.
void TypeInto(QWidget* window, const char* name, const QString& text)
{
    QWidget* e = window->findChild<QWidget*>(name);
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, text);
}

}  // namespace

// A new user's figures at the default size. FV(5 %/12, 120, -200, -5000) = 39,291.51 unrounded, 39,291.54
// with each month's interest to the cent; NPER(4 %/12, -1500, 250000) = 243.7: 244 withdrawals, the last
// the 1,026.97 that is left. Every column is as wide as its widest text, the last reached whole by scrolling.
TEST_F(AnnuityPVWindowTest, NewUsersFiguresAndWholeColumnsAtTheDefaultSize)
{
    auto* fv = openWindow<TcalcFVSchd>(1, false);
    fv->show();
    QApplication::setActiveWindow(fv);
    TypeInto(fv, "oedPV", "5000");
    TypeInto(fv, "oedDeposit", "200");
    TypeInto(fv, "oedNumPmts", "120");
    TypeInto(fv, "oedRate", "5");
    click(fv, "btnCalc");
    EXPECT_EQ(shown(*fv, "oedFV"), "$39,291.54");
    click(fv, "btnSchedule");
    QApplication::processEvents();
    platform::ui::StringGrid& g = fv->Grid();
    for (int c = 0; c < g.model()->columnCount(); ++c)
        for (int r : {1, g.rowCount() - 1}) {
            EXPECT_GE(g.columnWidth(c), g.fontMetrics().horizontalAdvance(cell(*fv, r, c))) << r << " " << c;
        }
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    const int last = g.model()->columnCount() - 1;
    EXPECT_LE(g.columnViewportPosition(last) + g.columnWidth(last), g.viewport()->width());
    EXPECT_GE(g.columnViewportPosition(last), 0);

    auto* annuity = openWindow<TcalcAnnuity>(1, false);
    annuity->show();
    QApplication::setActiveWindow(annuity);
    TypeInto(annuity, "oedPV", "250000");
    TypeInto(annuity, "oedRate", "4");
    TypeInto(annuity, "oedWithdrawal", "-1500");
    click(annuity, "btnCalc");
    EXPECT_EQ(shown(*annuity, "oedTotPmts"), "244");
    const int rows = annuity->Grid().rowCount();
    ASSERT_EQ(rows, 1 + 1 + 244);
    EXPECT_EQ(cell(*annuity, rows - 1, TSeriesScheduleWindow::kAmountColumn), "($1,026.97)");

    // A withdrawal the interest covers (250,000 earns 833.33 a month) has no term: the window says so.
    messages.clear();
    TypeInto(annuity, "oedWithdrawal", "-500");
    click(annuity, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "The withdrawals never exhaust the fund: the interest it earns covers them.");
}

// Tab from the periodic amount goes to the total periods; a rate of 0 is refused with the buffer's message
// and the typed inputs stay.
TEST_F(AnnuityPVWindowTest, PresentValueTabsToTheTotalPeriodsAndRefusesARateOfZero)
{
    auto* pv = openWindow<TcalcPVSeries>(1, false);
    pv->show();
    QApplication::setActiveWindow(pv);
    QWidget* amount = pv->findChild<QWidget*>("oedCashFlowAmount");
    QTest::mouseClick(amount, Qt::LeftButton);
    QTest::keyClicks(amount, "1000");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "oedNumPmts");
    TypeInto(pv, "oedNumPmts", "12");
    TypeInto(pv, "oedRate", "0");
    messages.clear();
    click(pv, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Rate can't be zero.");
    EXPECT_EQ(edit(pv, "oedCashFlowAmount")->NumericValue(), 1000);
    EXPECT_EQ(edit(pv, "oedNumPmts")->NumericValue(), 12);
}
