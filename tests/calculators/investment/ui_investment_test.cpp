// The investment windows driven as a user would: the fixed-income windows' Calc, markers, date rules and
// hand-over; the IRR and NPV windows' grid, Calc, documents, recent list, drop and a second window.
// Expected figures are the spreadsheet functions' (TBILLPRICE, YIELDMAT, IRR, NPV).
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>

#include <gmock/gmock.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

#include "calculators/investment/bond_with_coupons_calc.h"
#include "calculators/investment/fixed_income_US_T_Bill_calc.h"
#include "calculators/investment/fixed_income_interest_at_maturity_calc.h"
#include "calculators/investment/fixed_income_zero_coupon_calc.h"
#include "calculators/investment/irr_calc.h"
#include "calculators/investment/irr_cash_flow_dlg.h"
#include "calculators/investment/irr_set_form.h"
#include "calculators/investment/netpv_calc.h"
#include "calculators/investment/options_calc.h"
#include "core/masks_unit.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/string_grid.h"
#include "shell/document_commands.h"
#include "shell/page_printing.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/date_keys.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class InvestmentWindowTest : public DocumentWindowTest {
protected:
    InvestmentWindowTest() : DocumentWindowTest("tallyra-invwin-") {}
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        TcalcCashFlowsBase::setFileAnswer([this](bool, const QString&) { return dialogAnswer; });
    }
    void TearDown() override
    {
        TcalcCashFlowsBase::setFileAnswer(nullptr);
        TirrCashFlowDlg::setAnswer(nullptr);
        TfrmIrrSettings::setAnswer(nullptr);
        TCalcOptionsBase::setImportAnswer(nullptr);
        deleteCalculatorWindows();
        DocumentWindowTest::TearDown();
    }
    // Types a cell's text into the grid's editor and commits it with Enter.
    static void typeCell(platform::ui::StringGrid& grid, int r, int c, const QString& text)
    {
        grid.setFocus();
        grid.setCurrentCell(r, c);
        static_cast<QAbstractItemView&>(grid).edit(grid.currentIndex());
        // The amount's numeric edit takes the keys as typed.
        for (TcoNumEdit* amount : grid.findChildren<TcoNumEdit*>("coAmount1"))
            if (amount->isVisible()) {
                QTest::keyClicks(amount, text);
                QTest::keyClick(amount, Qt::Key_Return);
                QApplication::processEvents();
                return;
            }
        QLineEdit* line = nullptr;
        for (QLineEdit* e : grid.viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                line = e;
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
    }
    // An option's stock and strike prices, volatility and interest in percent, trade and expiry dates, calculated.
    static void priceOption(QWidget* w, long double stock, long double strike, long double volatility,
                            long double interest, QDate trade, QDate expiry)
    {
        type(w, "oedStockPrice", stock);
        type(w, "oedStrikePrice", strike);
        type(w, "oedVolatility", volatility);
        type(w, "oedInterest", interest);
        date(w, "oedTradeDate", trade);
        date(w, "oedExpDate", expiry);
        click(w, "btnCalc");
    }
    // The textbook option: S = K = 100, 20 %, 5 %, a year from 01/02/2025, calculated.
    void textbookOption(QWidget* w) { priceOption(w, 100, 100, 20, 5, QDate(2025, 1, 2), QDate(2026, 1, 2)); }
    // The IRR spreadsheet example: -70,000 then 12,000 .. 26,000 a year apart, periodic.
    TcalcIRR* irrExample()
    {
        auto* w = openWindow<TcalcIRR>(1, true);
        TfrmIrrSettings::setAnswer([](TfrmIrrSettings& d) {
            d.FrequencyBox()->setCurrentIndex(10);  // Annually
            return true;
        });
        w->findChild<QAction*>("mnuSettings")->trigger();
        if (w->findChild<QAction*>("mnuUseExactdayCalculationmethod")->isChecked())
            w->findChild<QAction*>("mnuUseExactdayCalculationmethod")->trigger();
        type(w, "pedPV", -70000);
        w->findChild<QWidget*>("pedNumPmts")->setFocus();
        type(w, "pedNumPmts", 5);
        w->findChild<QWidget*>("pedPV")->setFocus();
        date(w, "dtStartDate", QDate(2020, 1, 1));
        w->findChild<QWidget*>("pedPV")->setFocus();
        QApplication::processEvents();
        int r = 1;
        for (const char* a : {"12000", "15000", "18000", "21000", "26000"})
            typeCell(w->Grid(), r++, 3, a);
        return w;
    }
};

TEST_F(InvestmentWindowTest, TBillSolvesThePriceAndMarksIt)
{
    auto* w = openWindow<TcalcFixedIncomeUSTBill>(1, true);
    shot(w, "tbill_default.png");
    EXPECT_GE(value(w, "oedNumDays"), 365);  // the one-year term of a new bill, not 0
    type(w, "oedPVTB", 0);
    type(w, "oedDiscountRateTB", 9);
    date(w, "oedSettlementDateTB", QDate(2008, 3, 31));
    date(w, "oedMaturityDateTB", QDate(2008, 6, 1));
    EXPECT_EQ(value(w, "oedNumDays"), 62);  // the count follows the dates
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(value(w, "oedPVTB"), 98.45, 1e-9);                  // TBILLPRICE
    EXPECT_NEAR(value(w, "oedYieldMaturityTB"), 9.1417, 5e-5);      // TBILLYIELD
    EXPECT_TRUE(markerShown(w, "lAsteriskCPTB"));
    EXPECT_FALSE(markerShown(w, "lAsteriskCYTB"));
    EXPECT_EQ(w->MarkerColour(), 1);
    shot(w, "tbill_calc.png");
    // The printed page: the window's title, then the bill's own heading.
    platform::print::PageDocument page;
    setPrintedPageSink([&](const platform::print::PageDocument& d) { page = d; });
    click(w, "btnPrint");
    setPrintedPageSink(nullptr);
    std::vector<std::string> printed;
    for (const auto* t : page.textsOn(1))
        printed.push_back(t->text);
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[0], w->windowTitle().toStdString());
    EXPECT_EQ(printed[1], "US T-Bill");
    type(w, "oedPVTB", 99);
    EXPECT_EQ(w->MarkerColour(), 0);  // inputs changed since the Calc
    click(w, "btnUndo");  // back to what the Calc used and gave
    EXPECT_NEAR(value(w, "oedPVTB"), 98.45, 1e-9);
    EXPECT_EQ(value(w, "oedDiscountRateTB"), 9);

    // A negative count sets the settlement that many days before maturity, then shows the count itself.
    w->findChild<QWidget*>("oedNumDays")->setFocus();
    type(w, "oedNumDays", -90);
    w->findChild<QWidget*>("oedPVTB")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->findChild<QDateEdit*>("oedSettlementDateTB")->date(), QDate(2008, 6, 1).addDays(-90));
    EXPECT_EQ(value(w, "oedNumDays"), 90);
    w->resize(700, 800);
    QApplication::processEvents();
    shot(w, "tbill_resized.png");

    // Reset: the publisher's values and options, the Calculator page in front.
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    w->findChild<QRadioButton*>("rbDefaults")->click();
    click(w, "btnReset");
    EXPECT_EQ(w->findChild<QTabWidget*>("PageControl1")->currentIndex(), 0);
    EXPECT_EQ(value(w, "oedDiscountRateTB"), 0);
    EXPECT_EQ(value(w, "oedPVTB"), 0);
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbLastCalc")->isChecked());
}

// The number of days typed key by key: a negative count acts on the whole count when the field is left (Tab
// or Enter), so "-90" puts the settlement 90 days before maturity (21 Dec 2027 - 90 days = 22 Sep 2027) and
// shows 90; a positive count moves the maturity at each key, ending the count typed after the settlement.
TEST_F(InvestmentWindowTest, TBillDaysTypedKeyByKey)
{
    auto* w = openWindow<TcalcFixedIncomeUSTBill>(1, true);
    w->show();
    struct Row {
        const char* keys;
        Qt::Key leave;
        QDate settlement, maturity;
        int days;
    } rows[] = {
        {"-90", Qt::Key_Tab, QDate(2027, 9, 22), QDate(2027, 12, 21), 90},
        {"-30", Qt::Key_Return, QDate(2027, 11, 21), QDate(2027, 12, 21), 30},
        {"45", Qt::Key_Tab, QDate(2026, 12, 21), QDate(2027, 2, 4), 45},
        {"182", Qt::Key_Return, QDate(2026, 12, 21), QDate(2027, 6, 21), 182},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.keys);
        date(w, "oedSettlementDateTB", QDate(2026, 12, 21));
        date(w, "oedMaturityDateTB", QDate(2027, 12, 21));
        ASSERT_EQ(value(w, "oedNumDays"), 365);
        auto* days = w->findChild<QWidget*>("oedNumDays");
        QApplication::setActiveWindow(w);
        days->setFocus();
        QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(days, r.keys);
        QTest::keyClick(days, r.leave);
        QApplication::processEvents();
        EXPECT_FALSE(days->hasFocus());
        EXPECT_EQ(w->findChild<QDateEdit*>("oedSettlementDateTB")->date(), r.settlement);
        EXPECT_EQ(w->findChild<QDateEdit*>("oedMaturityDateTB")->date(), r.maturity);
        EXPECT_EQ(value(w, "oedNumDays"), r.days);
        if (r.days == 90)
            shot(w, "tbill_days_typed.png");
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// A new user's bill, as typed in a fresh window: 300 days at a 5 % discount. The equivalent yield is the
// short bill's formula, (365/360)·0.05/(1 − 0.05·300/360) = 5.2898551 %, for this longer bill too.
TEST_F(InvestmentWindowTest, TBillOfThreeHundredDaysAtFivePercent)
{
    auto* w = openWindow<TcalcFixedIncomeUSTBill>(1, true);
    w->findChild<QWidget*>("oedNumDays")->setFocus();
    type(w, "oedNumDays", 300);
    w->findChild<QWidget*>("oedPVTB")->setFocus();
    QApplication::processEvents();
    type(w, "oedPVTB", 0);
    type(w, "oedDiscountRateTB", 5);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(value(w, "oedNumDays"), 300);
    const QDate settlement = w->findChild<QDateEdit*>("oedSettlementDateTB")->date();
    EXPECT_EQ(settlement.daysTo(w->findChild<QDateEdit*>("oedMaturityDateTB")->date()), 300);
    EXPECT_NEAR(value(w, "oedPVTB"), 100 * (1 - 0.05 * 300 / 360.0), 1e-8);  // TBILLPRICE
    EXPECT_NEAR(value(w, "oedEquivalentYieldTB"), 5.2898551, 5e-8);
    EXPECT_NEAR(value(w, "oedYieldMaturityTB"), 100 * 0.05 / (1 - 0.05 * 300 / 360.0), 1e-7);  // TBILLYIELD
}

TEST_F(InvestmentWindowTest, ZeroCouponKeepsItsDatesInOrderAndHandsItsCalculationToASecondWindow)
{
    auto* w = openWindow<TcalcFixedIncomeZeroDiscountCoupon>(1, true);
    type(w, "oedPVDisc", 0);
    type(w, "oedDiscountRateDisc", 5);
    type(w, "oedRedemptionDisc", 100);
    auto* basis = w->findChild<QComboBox*>("cbxDayCountMthdDisc");
    basis->setCurrentIndex(1);  // Act/360
    date(w, "oedSettlementDateDisc", QDate(2008, 1, 1));
    date(w, "oedMaturityDateDisc", QDate(2008, 6, 29));  // 180 days
    date(w, "oedCallDateDisc", QDate(2008, 3, 1));
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(value(w, "oedPVDisc"), 97.5, 1e-9);  // 100 x (1 - 5 % x 180 / 360)
    EXPECT_NEAR(value(w, "oedSimpleInterestEquivalent"), 5.1282051282, 1e-9);
    EXPECT_TRUE(w->findChild<QLabel*>("lDiscountInCurrency")->text().contains("$2.50000000"))
        << w->findChild<QLabel*>("lDiscountInCurrency")->text().toStdString();
    shot(w, "zero_calc.png");

    auto* second = openWindow<TcalcFixedIncomeZeroDiscountCoupon>(2, true);
    EXPECT_EQ(second->findChild<QComboBox*>("cbxDayCountMthdDisc")->currentIndex(), 1);
    EXPECT_NEAR(value(second, "oedPVDisc"), 97.5, 1e-9);
    EXPECT_FALSE(markerShown(second, "lAsteriskCPDisc"));  // no marker before its own Calc

    // Settlement moved past maturity: maturity follows a day later, and the call it passed is no call.
    date(w, "oedSettlementDateDisc", QDate(2008, 8, 1));
    EXPECT_EQ(w->findChild<QDateEdit*>("oedMaturityDateDisc")->date(), QDate(2008, 8, 2));
    EXPECT_EQ(w->findChild<QDateEdit*>("oedCallDateDisc")->date(), QDate(2008, 8, 1));
}

// The default call date is the settlement date: no call, so a yield to call of 0 on screen and in the copy,
// shown as every other result is (it used to be settlement + 1 day, which gave 549.41 % on screen and
// 11,549.41 % in the copy). PRICEDISC(2008-01-01, 2008-06-29, 5 %, 100, 2) = 97.5.
TEST_F(InvestmentWindowTest, ZeroCouponWithoutACallShowsAYieldToCallOfNone)
{
    auto* w = openWindow<TcalcFixedIncomeZeroDiscountCoupon>(1, true);
    type(w, "oedPVDisc", 0);
    type(w, "oedDiscountRateDisc", 5);
    type(w, "oedRedemptionDisc", 100);
    w->findChild<QComboBox*>("cbxDayCountMthdDisc")->setCurrentIndex(1);  // Act/360
    date(w, "oedSettlementDateDisc", QDate(2008, 1, 1));
    date(w, "oedMaturityDateDisc", QDate(2008, 6, 29));
    EXPECT_EQ(w->findChild<QDateEdit*>("oedCallDateDisc")->date(), QDate(2008, 1, 1));
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(value(w, "oedPVDisc"), 97.5, 1e-9);
    // Every result box shows its figure.
    for (const char* result : {"oedYieldCallDisc", "oedYieldMaturityDisc", "oedSimpleInterestEquivalent"})
        EXPECT_FALSE(edit(w, result)->Blank()) << result;
    // 0 with the field's eleven decimals, in whichever decimal separator the session writes.
    EXPECT_EQ(edit(w, "oedYieldCallDisc")->NumericValue(), 0);
    EXPECT_EQ(edit(w, "oedYieldCallDisc")->DisplayedText().replace(',', '.'), "0.00000000000%");
    click(w, "btnCopy");
    const std::string copied = QApplication::clipboard()->text().toStdString();
    EXPECT_NE(copied.find("Yield-to-Call:                        0.00000000000%\r\n"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("549"), std::string::npos) << copied;
    shot(w, "zero_no_call.png");

    // A real call inside the bond's life has its yield again.
    date(w, "oedCallDateDisc", QDate(2008, 3, 1));
    type(w, "oedPVDisc", 0);
    click(w, "btnCalc");
    EXPECT_FALSE(edit(w, "oedYieldCallDisc")->Blank());
    EXPECT_GT(value(w, "oedYieldCallDisc"), 0);
}

TEST_F(InvestmentWindowTest, InterestAtMaturitySolvesTheYieldAndRefusesDatesOutOfSequence)
{
    auto* w = openWindow<TcalcFixedIncomeInterestAtMaturity>(1, true);
    type(w, "oedPVMat", 100.0123);
    type(w, "oedYieldMaturityMat", 0);
    type(w, "oedRateMat", 6.25);
    w->findChild<QComboBox*>("cbxDayCountMthdMat")->setCurrentIndex(0);
    date(w, "oedIssueDateMat", QDate(2007, 11, 8));
    date(w, "oedSettlementDateMat", QDate(2008, 3, 15));
    date(w, "oedMaturityDateMat", QDate(2008, 11, 3));
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(value(w, "oedYieldMaturityMat"), 6.0954, 5e-5);  // YIELDMAT
    EXPECT_TRUE(markerShown(w, "lAsteriskCYMat"));
    shot(w, "cd_calc.png");

    // An issue date after the settlement date moves the settlement date to it.
    date(w, "oedIssueDateMat", QDate(2008, 4, 1));
    EXPECT_EQ(w->findChild<QDateEdit*>("oedSettlementDateMat")->date(), QDate(2008, 4, 1));
}

// The three fixed-income windows show their button hints as the main window's switch says, and count
// every opening.
TEST_F(InvestmentWindowTest, FixedIncomeHintsFollowTheirSwitchAndOpeningsAreCounted)
{
    struct Case {
        const char* section;
        std::function<TCalculatorWindow*()> make;
    };
    const Case cases[] = {
        {"FixedincomeUSTBill", [] { return new TcalcFixedIncomeUSTBill; }},
        {"FixedIncomeDiscountZeroBond", [] { return new TcalcFixedIncomeZeroDiscountCoupon; }},
        {"IntAtMaturity", [] { return new TcalcFixedIncomeInterestAtMaturity; }},
    };
    for (const Case& c : cases)
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.section) + (on ? " on" : " off"));
            const int before = AppInfo->ReadInteger(c.section, "RunTimes", 0);
            TCalculatorWindow* w = c.make();
            TInstanceArgs args;
            args.showButtonHints = on;
            w->InitInstance(args);
            w->show();
            QApplication::processEvents();
            EXPECT_EQ(AppInfo->ReadInteger(c.section, "RunTimes", 0), before + 1);
            EXPECT_EQ(shownHint(w->findChild<QPushButton*>("btnCalc")), on ? "Calculate [Alt][C]" : QString());
            delete w;
        }
}

TEST_F(InvestmentWindowTest, FixedIncomeOptionsSurviveClosingOnTheOptionsPage)
{
    auto* w = openWindow<TcalcFixedIncomeZeroDiscountCoupon>(1, true);
    w->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    w->findChild<QRadioButton*>("rbDefaults")->click();
    w->findChild<QRadioButton*>("rbLocal")->click();
    type(w, "oedDefaultRedemption", 1000);
    w->findChild<QWidget*>("oedDefaultSettmentDays")->setFocus();
    type(w, "oedDefaultSettmentDays", 200);
    w->findChild<QWidget*>("oedDefaultRedemption")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(value(w, "oedDefaultSettmentDays"), 127);  // the field holds at most 127 days
    EXPECT_FALSE(messages.isEmpty());
    shot(w, "zero_options.png");
    w->close();
    QApplication::processEvents();

    auto* next = openWindow<TcalcFixedIncomeZeroDiscountCoupon>(1, true);
    EXPECT_NEAR(value(next, "oedRedemptionDisc"), 1000, 1e-9);  // opened with the local defaults
}

// The windows without documents close on Esc as their Close buttons' hint says, and keep "Reset to default
// size" in their context menu.
TEST_F(InvestmentWindowTest, WindowsWithoutDocumentsCloseOnEscAndHaveNoMenuBar)
{
    const std::vector<QPointer<TCalculatorWindow>> windows = {
        openWindow<TcalcFixedIncomeUSTBill>(1, true), openWindow<TcalcFixedIncomeZeroDiscountCoupon>(1, true),
        openWindow<TcalcFixedIncomeInterestAtMaturity>(1, true)};
    for (QPointer<TCalculatorWindow> window : windows) {
        const std::string name = window->metaObject()->className();
        EXPECT_EQ(window->findChild<QMenuBar*>(), nullptr) << name;
        EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu) << name;
        EXPECT_EQ(window->actions().size(), 1) << name;
        QApplication::setActiveWindow(window);
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_Escape);
        // The Close button's own shortcut clicks it as a click is shown, a moment later.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window || !window->isVisible(); }, 1000)) << name;
    }
}

// The amount column edits in the numeric edit coAmount1 (cents, no currency sign); a double click in it turns
// the amount's sign, in both cash-flow windows. The copied text is headed by the caption the start left.
TEST_F(InvestmentWindowTest, CashFlowAmountEditorNegatesOnDoubleClickAndTheCopyCarriesTheCaption)
{
    auto* irr = openWindow<TcalcIRR>(1, true);
    auto* npv = openWindow<TcalcNetPV>(1, true);
    const struct {
        TcalcCashFlowsBase* w;
        const char *count, *pv;
    } windows[] = {{irr, "pedNumPmts", "pedPV"}, {npv, "oedNumPmts", "oedPV"}};
    for (const auto& [w, count, pv] : windows) {
        SCOPED_TRACE(count);
        // Two flows: the rows are laid out as the count is left.
        QApplication::setActiveWindow(w);
        w->findChild<QWidget*>(count)->setFocus();
        type(w, count, 2);
        w->findChild<QWidget*>(pv)->setFocus();
        QApplication::processEvents();
        platform::ui::StringGrid& grid = w->Grid();
        grid.setFocus();
        grid.setCurrentCell(1, 3);
        static_cast<QAbstractItemView&>(grid).edit(grid.currentIndex());
        auto* amount = w->findChild<TcoNumEdit*>("coAmount1");
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->EditFormat().LeftInfo(), "");
        EXPECT_EQ(amount->EditFormat().Decimals(), 2);
        EXPECT_EQ(amount->EditFormat().Digits(), 9);
        QTest::keyClicks(amount, "2500");
        QTest::mouseDClick(amount, Qt::LeftButton);
        EXPECT_EQ(amount->NumericValue(), -2500);
        QTest::keyClick(amount, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w->Rows().Rows[0].Amount, -2500);
        EXPECT_EQ(grid.cell(1, 3), "-2,500.00");

        EXPECT_FALSE(w->windowTitle().endsWith(" 1"));
        click(w, "btnCopy");
        EXPECT_TRUE(QApplication::clipboard()->text().startsWith(w->windowTitle() + "\r\n"))
            << QApplication::clipboard()->text().left(60).toStdString();
    }
}

TEST_F(InvestmentWindowTest, IrrOfTheSpreadsheetExample)
{
    TcalcIRR* w = irrExample();
    ASSERT_EQ(w->Rows().Rows.size(), 5u);
    EXPECT_EQ(w->Rows().Rows[2].Amount, 18000);
    EXPECT_EQ(w->Grid().cell(5, 2), "Final total value:");
    EXPECT_EQ(w->Grid().cell(2, 1), "01/01/2022");  // a year a row from the initial date
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(value(w, "pedIRR"), 8.6631, 5e-4);  // IRR(-70000, 12000, ..., 26000)
    EXPECT_NEAR(value(w, "pedTotalInvested"), -70000, 1e-9);
    EXPECT_NEAR(value(w, "pedTotalReturn"), 92000, 1e-9);
    shot(w, "irr_calc.png");

    // Print: the inputs and results in pairs, then the flows as a table, short dates and amounts.
    platform::print::PageDocument page;
    setPrintedPageSink([&](const platform::print::PageDocument& d) { page = d; });
    click(w, "btnPrint");
    setPrintedPageSink(nullptr);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    std::string printed;
    for (const auto* t : page.textsOn(1))
        printed += t->text + "|";
    EXPECT_NE(printed.find("Internal Rate of Return (IRR):"), std::string::npos) << printed;
    EXPECT_NE(printed.find("8.6631%"), std::string::npos) << printed;
    EXPECT_NE(printed.find("01/01/25|"), std::string::npos) << printed;
    EXPECT_NE(printed.find("$26,000.00|"), std::string::npos) << printed;
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        platform::print::renderToPdf(page, QString::fromUtf8(dir) + "/irr_page.pdf");
    w->resize(900, 700);
    QApplication::processEvents();
    shot(w, "irr_resized.png");

    // A second window starts from this calculation, with rows of zero amounts.
    auto* second = openWindow<TcalcIRR>(2, true);
    EXPECT_NEAR(value(second, "pedPV"), -70000, 1e-9);
    EXPECT_EQ(value(second, "pedNumPmts"), 5);
    ASSERT_EQ(second->Rows().Rows.size(), 5u);
    EXPECT_EQ(second->Rows().Rows[0].Amount, 0);
}

// -10,000 on 12/15/2026, then 2,000 / 3,000 / 4,000 / 4,000 / 1,500 a year apart: XIRR 13.623 %. An initial
// date moved past every row (not re-dated) once made the sort lose the 2,000 and take the -10,000 in twice.
TEST_F(InvestmentWindowTest, SortAfterALateInitialDateKeepsEveryFlowOnceInIrrAndNpv)
{
    auto* w = openWindow<TcalcIRR>(1, true);
    TfrmIrrSettings::setAnswer([](TfrmIrrSettings& d) {
        d.FrequencyBox()->setCurrentIndex(10);  // Annually
        return true;
    });
    w->findChild<QAction*>("mnuSettings")->trigger();
    type(w, "pedPV", -10000);
    w->findChild<QWidget*>("pedNumPmts")->setFocus();
    type(w, "pedNumPmts", 5);
    w->findChild<QWidget*>("pedPV")->setFocus();
    date(w, "dtStartDate", QDate(2026, 12, 15));
    QApplication::processEvents();
    const long double amounts[] = {2000, 3000, 4000, 4000, 1500};
    for (int r = 1; r <= 5; ++r)
        typeCell(w->Grid(), r, 3, QString::number(static_cast<double>(amounts[r - 1])));
    auto expectEveryFlowOnce = [](const TcalcCashFlowsBase& window, const std::vector<long double>& want) {
        ASSERT_EQ(window.Rows().Rows.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_EQ(window.Rows().Rows[i].Amount, want[i]) << i;
    };

    platform::ui::setAskAnswer(QMessageBox::Ok);  // no re-dating (not Yes); OK to sorting
    date(w, "dtStartDate", QDate(2029, 12, 15));
    click(w, "btnCalc");
    expectEveryFlowOnce(*w, {2000, 3000, 4000, 4000, 1500});
    EXPECT_EQ(w->Grid().cell(1, 1), "12/15/2027");
    shot(w, "irr_after_sort.png");
    date(w, "dtStartDate", QDate(2026, 12, 15));
    messages.clear();
    click(w, "btnCalc");
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(value(w, "pedIRR"), 13.623, 5e-4);
    EXPECT_NEAR(value(w, "pedTotalInvested"), -10000, 1e-9);

    // A typo in Total Periods drops rows; Undo brings them back with their amounts.
    w->findChild<QWidget*>("pedNumPmts")->setFocus();
    type(w, "pedNumPmts", -5);
    w->findChild<QWidget*>("pedPV")->setFocus();
    QApplication::processEvents();
    EXPECT_LE(w->Rows().Rows.size(), 1u);
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "pedNumPmts"), 5);
    expectEveryFlowOnce(*w, {2000, 3000, 4000, 4000, 1500});

    // NPV shares the rows and the sort.
    auto* n = openWindow<TcalcNetPV>(1, true);
    type(n, "oedDiscountRate", 10);
    n->findChild<QWidget*>("oedNumPmts")->setFocus();
    type(n, "oedNumPmts", 3);
    n->findChild<QWidget*>("oedPV")->setFocus();
    type(n, "oedPV", -1000);
    date(n, "oedStartDate", QDate(2026, 1, 10));
    QApplication::processEvents();
    int r = 1;
    for (const char* a : {"400", "500", "600"})
        typeCell(n->Grid(), r++, 3, a);
    platform::ui::setAskAnswer(QMessageBox::Ok);
    date(n, "oedStartDate", QDate(2027, 1, 10));
    click(n, "btnCalc");
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    expectEveryFlowOnce(*n, {400, 500, 600});

    // Esc closes both, as their Close buttons' hint says.
    platform::ui::setAskAnswer(QMessageBox::No);  // no saving
    // A closed window may be deleted by the events that follow: watch it through a guarded pointer.
    for (QPointer<QWidget> window : {QPointer<QWidget>(w), QPointer<QWidget>(n)}) {
        const std::string name = window->objectName().toStdString();
        QApplication::setActiveWindow(window);
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(!window || !window->isVisible()) << name;
    }
    platform::ui::setAskAnswer(QMessageBox::NoButton);
}

// The same flows typed as a person types them: a click into each edit, the digits, Tab; the dates typed
// over their month. Moving the initial date past the rows (not re-dated) and back loses no flow, and
// Esc closes after a Total Periods typo was undone.
TEST_F(InvestmentWindowTest, IrrFlowsTypedByKeyboard)
{
    auto* w = openWindow<TcalcIRR>(1, true);
    w->show();
    QApplication::setActiveWindow(w);
    TfrmIrrSettings::setAnswer([](TfrmIrrSettings& d) {
        d.FrequencyBox()->setCurrentIndex(10);  // Annually
        return true;
    });
    w->findChild<QAction*>("mnuSettings")->trigger();
    auto typeInto = [&](const char* name, const QString& keys) {
        auto* field = w->findChild<QWidget*>(name);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, keys);
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
    };
    auto typeDate = [&](const QString& digits) {
        auto* field = w->findChild<QDateEdit*>("dtStartDate");
        date_keys::clickPart(field, QDateTimeEdit::MonthSection);
        QTest::keyClicks(field, digits);
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
    };
    typeInto("pedPV", "10000");  // an outflow once left
    EXPECT_EQ(value(w, "pedPV"), -10000);
    typeInto("pedNumPmts", "5");
    typeDate("12152026");
    EXPECT_EQ(w->findChild<QDateEdit*>("dtStartDate")->date(), QDate(2026, 12, 15));
    const long double amounts[] = {2000, 3000, 4000, 4000, 1500};
    for (int r = 1; r <= 5; ++r)
        typeCell(w->Grid(), r, 3, QString::number(static_cast<double>(amounts[r - 1])));
    ASSERT_EQ(w->Grid().cell(1, 1), "12/15/2027");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    auto expectEveryFlowOnce = [&] {
        ASSERT_EQ(w->Rows().Rows.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(w->Rows().Rows[i].Amount, amounts[i]) << i;
    };
    platform::ui::setAskAnswer(QMessageBox::No);  // no re-dating of the rows
    typeDate("12152029");
    messages.clear();
    platform::ui::setAskAnswer(QMessageBox::Ok);  // sorting before the Calc
    click(w, "btnCalc");
    expectEveryFlowOnce();
    typeDate("12152026");
    messages.clear();
    click(w, "btnCalc");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(value(w, "pedIRR"), 13.6226, 5e-4);  // XIRR of the five dated flows
    expectEveryFlowOnce();

    typeInto("pedNumPmts", "-5");
    click(w, "btnUndo");
    expectEveryFlowOnce();
    platform::ui::setAskAnswer(QMessageBox::No);  // no saving
    QPointer<QWidget> watched = w;
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(!watched || !watched->isVisible());
    platform::ui::setAskAnswer(QMessageBox::NoButton);
}

// A save into a folder that does not exist says so; the window stays modified and keeps its caption.
TEST_F(InvestmentWindowTest, AFailedSaveIsSaidAndTheChangeKept)
{
    struct Case {
        const char* input;
        std::function<TDocumentCalculatorBase*()> open;
    };
    const Case cases[] = {
        {"pedPV", [this] { return openWindow<TcalcIRR>(1, true); }},
        {"oedPV", [this] { return openWindow<TcalcNetPV>(1, true); }},
        {"oedStockPrice", [this] { return openWindow<TCalcOptionsAmerican>(1, true); }},
        {"oedRedemption", [this] { return openWindow<TcalcBondWithCoupons>(1, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TDocumentCalculatorBase* w = c.open();
        const QString caption = w->windowTitle();
        type(w, c.input, -1234);
        messages.clear();
        dialogAnswer = QString::fromStdString((folder / "no such folder" / "x.doc").string());
        w->Documents().SaveAs();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith("The document could not be saved.")) << messages[0].toStdString();
        EXPECT_TRUE(w->Documents().State().Modified());
        EXPECT_EQ(w->windowTitle(), caption);
        platform::ui::setAskAnswer(QMessageBox::No);
        w->close();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
    }
}

// Reset, once confirmed, lays the rows out at the local default frequency the Options page chose.
TEST_F(InvestmentWindowTest, IrrResetTakesTheLocalDefaultFrequency)
{
    auto* w = openWindow<TcalcIRR>(1, true);
    auto* pages = w->findChild<QTabWidget*>("PageControl1");
    pages->setCurrentIndex(1);
    w->findChild<QRadioButton*>("rbDefaults")->click();
    w->findChild<QRadioButton*>("rbLocal")->click();
    w->findChild<QComboBox*>("cbxDefaultPYR")->setCurrentIndex(10);  // Annually
    pages->setCurrentIndex(0);
    type(w, "pedPV", -500);
    platform::ui::setAskAnswer(QMessageBox::Yes);
    click(w, "btnReset");
    platform::ui::setAskAnswer(QMessageBox::NoButton);
    EXPECT_EQ(value(w, "pedPV"), 0);
    EXPECT_EQ(w->Buffer().FreqIndex, 11);
    const QDate start = w->findChild<QDateEdit*>("dtStartDate")->date();
    EXPECT_EQ(w->Grid().cell(1, 1), start.addYears(1).toString("MM/dd/yyyy"));
    EXPECT_EQ(w->Grid().cell(2, 1), start.addYears(2).toString("MM/dd/yyyy"));
    EXPECT_FALSE(w->Documents().State().Modified());
}

TEST_F(InvestmentWindowTest, IrrDocumentSavedReopenedListedAndDropped)
{
    TcalcIRR* w = irrExample();
    click(w, "btnCalc");
    dialogAnswer = QString::fromStdString((folder / "Data" / "example.irr").string());
    click(w, "btnSave");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(w->windowTitle().endsWith("[example.irr]"));
    EXPECT_FALSE(w->Documents().State().Modified());
    auto* recent = w->findChild<QAction*>("mniFile1");
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isVisible());
    EXPECT_TRUE(recent->text().endsWith("example.irr"));

    // A fresh window opens the saved document by a drop: the rows and results come back.
    platform::ui::setAskAnswer(QMessageBox::No);
    auto* other = openWindow<TcalcNetPV>(1, true);
    auto* reopened = openWindow<TcalcIRR>(2, true);
    (void)other;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dialogAnswer), QUrl::fromLocalFile("/nonexistent/second.irr")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(reopened, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(reopened, &drop);
    QApplication::processEvents();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(reopened->Rows().Rows.size(), 5u);
    EXPECT_EQ(reopened->Rows().Rows[4].Amount, 26000);
    EXPECT_NEAR(value(reopened, "pedIRR"), 8.6631, 5e-4);
    EXPECT_TRUE(reopened->windowTitle().endsWith("[example.irr]"));
    // Calc on the opened rows asks nothing: their dates are the document's.
    click(reopened, "btnCalc");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(value(reopened, "pedIRR"), 8.6631, 5e-4);

    // A file that is no document changes nothing and says so.
    const auto bad = folder / "Data" / "bad.irr";
    { std::FILE* f = std::fopen(bad.c_str(), "wb"); std::fputs("not a document", f); std::fclose(f); }
    platform::ui::guarded(reopened, [&] { reopened->Documents().OpenNamedFile(QString::fromStdString(bad.string())); });
    EXPECT_FALSE(messages.isEmpty());
    EXPECT_EQ(reopened->Rows().Rows[4].Amount, 26000);
    EXPECT_TRUE(reopened->windowTitle().endsWith("[example.irr]"));
    platform::ui::setAskAnswer(QMessageBox::NoButton);
}

TEST_F(InvestmentWindowTest, NpvMonthlyAtTwelvePercentAndTheCsvExport)
{
    auto* w = openWindow<TcalcNetPV>(1, true);
    if (w->findChild<QAction*>("mnuUseExactdayCalculationmethod")->isChecked())
        w->findChild<QAction*>("mnuUseExactdayCalculationmethod")->trigger();
    type(w, "oedDiscountRate", 12);
    w->findChild<QWidget*>("oedNumPmts")->setFocus();
    type(w, "oedNumPmts", 3);
    w->findChild<QWidget*>("oedPV")->setFocus();
    type(w, "oedPV", 10000);
    int r = 1;
    for (const char* a : {"3,000.00", "4200", "6800"})
        typeCell(w->Grid(), r++, 3, a);
    EXPECT_EQ(w->Grid().cell(1, 3), "3,000.00");
    click(w, "btnCalc");
    // No outflow among the flows: the initial amount is taken as the investment it must be, and the note says so.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Note: no negative cash flows"));
    EXPECT_NEAR(value(w, "oedPV"), -10000, 1e-9);
    // NPV(1 %, -10,000, 3,000, 4,200, 6,800): every flow a month after the one before.
    EXPECT_NEAR(value(w, "oedNetPV"), 3651.04, 0.005);
    shot(w, "npv_calc.png");
    platform::print::PageDocument page;
    setPrintedPageSink([&](const platform::print::PageDocument& d) { page = d; });
    click(w, "btnPrint");
    setPrintedPageSink(nullptr);
    std::string printed;
    for (const auto* t : page.textsOn(1))
        printed += t->text + "|";
    EXPECT_NE(printed.find("Discount Rate?:"), std::string::npos) << printed;  // without its "&"
    EXPECT_NE(printed.find("12.000%"), std::string::npos) << printed;
    EXPECT_NE(printed.find("$3,651.04|"), std::string::npos) << printed;
    EXPECT_NE(printed.find("$6,800.00|"), std::string::npos) << printed;

    dialogAnswer = QString::fromStdString((folder / "Data" / "npv.csv").string());
    w->findChild<QAction*>("FileExport1")->trigger();
    std::ifstream in(folder / "Data" / "npv.csv", std::ios::binary);
    std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(csv.find(",Initial Investment,-10000.00\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",3000.00\r\n"), std::string::npos) << csv;  // "." and no grouping in every locale
    EXPECT_NE(csv.find("Net Present Value:,3651.04\r\n"), std::string::npos) << csv;
}

TEST_F(InvestmentWindowTest, InsertCashFlowAddsARunOfEqualFlowsAfterTheRows)
{
    auto* w = openWindow<TcalcNetPV>(1, true);
    w->findChild<QWidget*>("oedNumPmts")->setFocus();
    type(w, "oedNumPmts", 2);
    w->findChild<QWidget*>("oedPV")->setFocus();
    date(w, "oedStartDate", QDate(2024, 1, 15));  // no amounts yet: the rows follow the new date
    EXPECT_EQ(w->Grid().cell(2, 1), "03/15/2024");
    TirrCashFlowDlg::setAnswer([](TirrCashFlowDlg& d) {
        d.NumPmts = 3;
        d.FreqIndex = 6;  // Monthly
        d.Description = "Rent";
        d.Amount = 250;
        return true;
    });
    w->findChild<QAction*>("mnuInsertCashFlow")->trigger();
    ASSERT_EQ(w->Rows().Rows.size(), 5u);
    EXPECT_EQ(value(w, "oedNumPmts"), 5);
    // The run starts one period after the initial date, so it falls among the rows: sorted in silently,
    // ties by description, and the closing label leaves a row that is no longer last.
    EXPECT_EQ(w->Grid().cell(2, 1), "02/15/2024");
    EXPECT_EQ(w->Grid().cell(2, 2), "Rent");
    EXPECT_EQ(w->Grid().cell(3, 1), "03/15/2024");
    EXPECT_EQ(w->Grid().cell(3, 2), "");
    EXPECT_EQ(w->Grid().cell(5, 1), "04/15/2024");
    EXPECT_EQ(w->Grid().cell(5, 2), "Rent");
    EXPECT_EQ(w->Grid().cell(4, 3), "250.00");
}

// The Tab key's setting of the grid is kept in each cash-flow window's settings section, under its own key,
// and the next window of the kind starts with it.
TEST_F(InvestmentWindowTest, TheGridsTabKeySettingIsKeptForTheNextWindow)
{
    struct Case {
        std::function<QWidget*(int)> open;
        const char* section, *key;
    } cases[] = {
        {[this](int n) { return openWindow<TcalcIRR>(n, false); }, "IRR", "IRRTabKeyCell2Cell"},
        {[this](int n) { return openWindow<TcalcNetPV>(n, false); }, "NetPV", "NPVTabKeyCell2Cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        QWidget* w = c.open(1);
        auto* tab = w->findChild<QAction*>("mnuTabSetting");
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(tab->isChecked());  // cell to cell until the user says otherwise
        tab->trigger();
        EXPECT_FALSE(AppInfo->ReadBool(c.section, c.key, true));
        EXPECT_FALSE(c.open(2)->findChild<QAction*>("mnuTabSetting")->isChecked());
    }
}

// The NPV window's start values: a second window takes the first one's calculation; closing on the Options
// page keeps the choice, and the next window opens with the local default rate, the global one or the
// publisher's. Undo brings back what the last Calc used; Reset, once confirmed, the publisher's values.
TEST_F(InvestmentWindowTest, NpvStartValuesFromTheOptionsPageUndoAndReset)
{
    auto* w = openWindow<TcalcNetPV>(1, true);
    type(w, "oedDiscountRate", 10);
    w->findChild<QWidget*>("oedNumPmts")->setFocus();
    type(w, "oedNumPmts", 2);
    w->findChild<QWidget*>("oedPV")->setFocus();
    type(w, "oedPV", -1000);
    typeCell(w->Grid(), 1, 3, "600");
    typeCell(w->Grid(), 2, 3, "600");
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    const long double npv = value(w, "oedNetPV");
    EXPECT_NE(npv, 0);

    auto* second = openWindow<TcalcNetPV>(2, true);
    EXPECT_EQ(value(second, "oedDiscountRate"), 10);
    EXPECT_EQ(value(second, "oedPV"), -1000);
    EXPECT_EQ(value(second, "oedNumPmts"), 2);
    delete second;

    // Undo: the inputs since the Calc go, the calculated ones come back.
    type(w, "oedDiscountRate", 25);
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedDiscountRate"), 10);
    EXPECT_EQ(value(w, "oedNetPV"), npv);
    // Reset asks first: No keeps everything, Yes gives the publisher's values and an untitled window.
    platform::ui::setAskAnswer(QMessageBox::No);
    click(w, "btnReset");
    EXPECT_EQ(value(w, "oedDiscountRate"), 10);
    platform::ui::setAskAnswer(QMessageBox::Yes);
    click(w, "btnReset");
    EXPECT_EQ(value(w, "oedDiscountRate"), 0);
    EXPECT_EQ(value(w, "oedNetPV"), 0);
    EXPECT_EQ(w->windowTitle(), "Net Present Value Calculator 1");
    platform::ui::setAskAnswer(QMessageBox::No);
    delete w;

    AppInfo->SetFloat("DiscRateText", 6.5);  // the global default rate
    struct Case {
        const char* choice;
        long double rate;
    };
    for (const Case& c : {Case{"rbLocal", 8}, Case{"rbGlobal", 6.5}, Case{"rbPublisher", 0}}) {
        SCOPED_TRACE(c.choice);
        auto* first = openWindow<TcalcNetPV>(1, true);
        first->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
        first->findChild<QRadioButton*>("rbDefaults")->click();
        first->findChild<QRadioButton*>(c.choice)->click();
        if (std::strcmp(c.choice, "rbLocal") == 0)
            type(first, "oedDefaultRate", 8);
        EXPECT_EQ(first->findChild<QWidget*>("gbxLocalDefaults")->isEnabled(), std::strcmp(c.choice, "rbLocal") == 0);
        first->close();
        QApplication::processEvents();
        auto* next = openWindow<TcalcNetPV>(1, true);
        EXPECT_NEAR(value(next, "oedDiscountRate"), c.rate, 1e-6);
        delete next;
    }
}

// Black-Scholes at S = K = 100, a year, 5 %, 20 %: call 10.450584, put 5.573526 (QuantLib).
TEST_F(InvestmentWindowTest, EuropeanOptionPricesTheTextbookCallAndPut)
{
    auto* w = openWindow<TCalcOptionsEuropean>(1, true);
    // The dividend's hint says how the chosen method reads a dividend dated on the trade date.
    auto* method = w->findChild<QComboBox*>("cbxPricingMthd");
    method->setCurrentIndex(1);
    EXPECT_TRUE(edit(w, "oedExAmt")->toolTip().contains("continuous dividend yield"));
    method->setCurrentIndex(0);
    EXPECT_TRUE(edit(w, "oedExAmt")->toolTip().contains("taken off the stock price"));
    type(w, "oedStockPrice", 100);
    type(w, "oedStrikePrice", 100);
    type(w, "oedVolatility", 20);
    type(w, "oedInterest", 5);
    date(w, "oedTradeDate", QDate(2025, 1, 2));
    type(w, "oedDayToExpire", 365);  // the expiration follows the days
    EXPECT_EQ(w->findChild<QDateEdit*>("oedExpDate")->date(), QDate(2026, 1, 2));
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(w->Buffer().Call.Price, 10.450584, 5e-5);
    EXPECT_NEAR(w->Buffer().Put.Price, 5.573526, 5e-5);
    EXPECT_EQ(w->findChild<QLineEdit*>("oedCallPrice")->text(), "10.451");
    EXPECT_EQ(w->findChild<QLineEdit*>("oedPutPrice")->text(), "5.574");
    EXPECT_GT(w->Grid().rowCount(), 2);
    shot(w, "european_calc.png");
    w->resize(1000, 800);
    QApplication::processEvents();
    shot(w, "european_resized.png");
    // The report as a PDF: the call price and the analysis rows are on its page.
    const auto report = w->Buffer().PrintReport(std::filesystem::path(TALLYRA_TEST_DATA).parent_path().parent_path() /
                                                "resources" / "reports" / "Europian_options.FR3");
    const QString pdf = QString::fromStdString((folder / "european.pdf").string());
    platform::report::exportPdf(report, pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // Read back from the PDF itself: the call price in the snapshot and the analysis rows, one a line.
    std::string text;
    if (FILE* p = popen(("pdftotext -layout '" + pdf.toStdString() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            text.append(buf, n);
        pclose(p);
    }
    if (text.empty()) {
        std::cerr << "pdftotext (poppler-utils) is not installed: the report's PDF is not read back\n";
    } else {
        EXPECT_THAT(text, ::testing::ContainsRegex("Price: +10\\.451 +5\\.574")) << text;
        EXPECT_THAT(text, ::testing::ContainsRegex("Stock Price Analysis"));
        EXPECT_THAT(text, ::testing::ContainsRegex("100\\.000 +10\\.451 +10\\.451"));  // at the money: all time value
        EXPECT_THAT(text, ::testing::ContainsRegex("110\\.000 +17\\.663 +7\\.663"));
    }
    if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
        platform::report::exportImages(report, QString::fromUtf8(dir) + "/european_report.png", 80);

    // Another input and leaving the field: the results are stale and go.
    w->findChild<QWidget*>("oedStrikePrice")->setFocus();
    type(w, "oedStrikePrice", 105);
    w->findChild<QWidget*>("oedStockPrice")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->Buffer().Call.Price, 0);

    // The Volatility menu's import puts its figure into the volatility.
    TCalcOptionsBase::setImportAnswer([] { return std::optional<double>(22.0656); });
    w->findChild<QAction*>("mnuCalcHistoricalVolatility")->trigger();
    EXPECT_NEAR(value(w, "oedVolatility"), 22.0656, 1e-9);
}

// A document that reads but cannot be priced opens all the same, with its inputs, no results and the
// pricer's message: it expires before its trade date, or its stock price (0.125 against a strike of 50) is
// one the tree refuses. Saved again, it opens again.
TEST_F(InvestmentWindowTest, OptionDocumentsThatCannotBePricedOpenWithTheirInputs)
{
    struct Case {
        const char* file;
        bool american;
        long double stock, strike;
        QDate expiry;
        // More steps than the tree prices, as many as the field takes.
        long double steps = 150;
    };
    for (const Case& c : {Case{"expired.eop", false, 80, 90, QDate(2025, 1, 2)},
                          Case{"expired.aop", true, 80, 90, QDate(2025, 1, 2)},
                          Case{"penny.aop", true, 0.125, 50, QDate(2025, 12, 2)},
                          Case{"steps.aop", true, 100, 95, QDate(2025, 12, 2), 99999}}) {
        SCOPED_TRACE(c.file);
        auto open = [&](int instance) -> TCalcOptionsBase* {
            if (c.american)
                return openWindow<TCalcOptionsAmerican>(instance, true);
            return openWindow<TCalcOptionsEuropean>(instance, true);
        };
        TCalcOptionsBase* w = open(1);
        type(w, "oedStockPrice", c.stock);
        type(w, "oedStrikePrice", c.strike);
        type(w, "oedVolatility", 20);
        date(w, "oedTradeDate", QDate(2025, 6, 2));
        date(w, "oedExpDate", c.expiry);
        type(w, "oedSteps", c.steps);
        const std::filesystem::path path = folder / "Data" / c.file;
        dialogAnswer = QString::fromStdString(path.string());
        w->Documents().SaveAs();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        std::ifstream in(path, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

        TCalcOptionsBase* other = open(2);
        textbookOption(other);
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        platform::ui::setAskAnswer(QMessageBox::No);
        platform::ui::guarded(other, [&] { other->Documents().OpenNamedFile(dialogAnswer); });
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        ASSERT_EQ(messages.size(), 2) << messages.join("|").toStdString();  // the save question, then why
        if (c.expiry < QDate(2025, 6, 2)) {
            EXPECT_EQ(messages.last(), "Expiry date can't be earlier than trade date.");
        }
        messages.clear();
        EXPECT_EQ(value(other, "oedStockPrice"), c.stock);
        EXPECT_EQ(value(other, "oedStrikePrice"), c.strike);
        EXPECT_EQ(value(other, "oedSteps"), c.steps);
        EXPECT_EQ(other->findChild<QDateEdit*>("oedTradeDate")->date(), QDate(2025, 6, 2));
        EXPECT_EQ(other->Buffer().Call.Price, 0);
        EXPECT_EQ(other->findChild<QLineEdit*>("oedCallPrice")->text(), "0.000");
        EXPECT_TRUE(other->windowTitle().endsWith(QString("[%1]").arg(c.file))) << other->windowTitle().toStdString();
        shot(other, (std::string("option_unpriced_") + c.file + ".png").c_str());
        other->Documents().SaveCommand();
        std::ifstream again(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), saved);
        deleteCalculatorWindows();
        messages.clear();
    }
}

// The close keeps the inputs it closes with in the autosave, priced or not, and the next window opens
// them: an untouched window closed at once, then S 100, K 95, 25 %, 4.5 % over the 120 days from
// 01/02/2025. The prices are those of a Cox-Ross-Rubinstein tree of 150 steps (American: 9.307 and
// 2.974) and of the Black-Scholes formula (European: 9.305 and 2.910), both worked out apart in Python.
TEST_F(InvestmentWindowTest, OptionWindowsReopenWhatTheirCloseKept)
{
    struct Case {
        bool american;
        const char *autosave, *call, *put;
    };
    for (const Case& c : {Case{true, "Last.aop", "9.307", "2.974"}, Case{false, "Last.eop", "9.305", "2.910"}}) {
        SCOPED_TRACE(c.autosave);
        auto open = [&]() -> TCalcOptionsBase* {
            if (c.american)
                return openWindow<TCalcOptionsAmerican>(1, true);
            return openWindow<TCalcOptionsEuropean>(1, true);
        };
        auto close = [](TCalcOptionsBase* w) {
            w->close();
            QApplication::processEvents();
            deleteCalculatorWindows();
        };
        TCalcOptionsBase* w = open();
        const long double stock = value(w, "oedStockPrice");
        close(w);
        ASSERT_TRUE(std::filesystem::exists(folder / c.autosave));

        w = open();
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();  // the start says nothing
        EXPECT_EQ(value(w, "oedStockPrice"), stock);
        priceOption(w, 100, 95, 25, 4.5, QDate(2025, 1, 2), QDate(2025, 5, 2));
        ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        EXPECT_EQ(w->findChild<QLineEdit*>("oedCallPrice")->text(), c.call);
        EXPECT_EQ(w->findChild<QLineEdit*>("oedPutPrice")->text(), c.put);
        platform::ui::setAskAnswer(QMessageBox::No);
        close(w);
        platform::ui::setAskAnswer(QMessageBox::NoButton);

        w = open();
        EXPECT_EQ(value(w, "oedStockPrice"), 100);
        EXPECT_EQ(value(w, "oedStrikePrice"), 95);
        EXPECT_EQ(w->findChild<QLineEdit*>("oedCallPrice")->text(), c.call);
        EXPECT_EQ(w->findChild<QLineEdit*>("oedPutPrice")->text(), c.put);
        deleteCalculatorWindows();
        messages.clear();
    }
}

TEST_F(InvestmentWindowTest, OptionWindowTakesADroppedPriceTableAsVolatilityAndReopensItsDocument)
{
    auto* w = openWindow<TCalcOptionsAmerican>(1, true);
    textbookOption(w);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(w->Buffer().Put.Price, 6.085, 5e-4);  // 150 steps; QuantLib's tree gives 6.0852
    shot(w, "american_calc.png");

    // Any file but our own document is a table of daily prices.
    QMimeData prices;
    prices.setUrls({QUrl::fromLocalFile(TALLYRA_TEST_DATA "/options/prices.csv")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &prices, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &prices, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(value(w, "oedVolatility"), 0.0168 * 15.874507866387544 * 100, 1e-6);

    type(w, "oedVolatility", 20);
    dialogAnswer = QString::fromStdString((folder / "Data" / "put.aop").string());
    click(w, "btnSave");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    auto* second = openWindow<TCalcOptionsAmerican>(2, true);
    platform::ui::guarded(second, [&] { second->Documents().OpenNamedFile(dialogAnswer); });
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(value(second, "oedStrikePrice"), 100, 1e-9);
    EXPECT_NEAR(second->Buffer().Put.Price, 6.085, 5e-4);  // calculated on opening
    EXPECT_TRUE(second->windowTitle().endsWith("[put.aop]"));
}

// The option windows keep the last four documents, newest first, and open one from its menu item; a second
// window starts from the initial values, not from the first one's calculation. Undo brings back the inputs
// the buffer last took; Reset the initial values, untitled.
TEST_F(InvestmentWindowTest, OptionWindowRecentFilesUndoResetAndASecondWindow)
{
    auto* w = openWindow<TCalcOptionsEuropean>(1, true);
    const long double initialStock = value(w, "oedStockPrice");
    type(w, "oedStrikePrice", 100);
    type(w, "oedVolatility", 20);
    type(w, "oedInterest", 5);
    date(w, "oedTradeDate", QDate(2025, 1, 2));
    type(w, "oedDayToExpire", 365);
    for (int i = 1; i <= 5; ++i) {
        type(w, "oedStockPrice", 90 + i);
        dialogAnswer = QString::fromStdString((folder / "Data" / ("call" + std::to_string(i) + ".eop")).string());
        w->findChild<QAction*>("mniSaveAs")->trigger();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    }
    const char* expected[] = {"call5.eop", "call4.eop", "call3.eop", "call2.eop"};
    for (int i = 0; i < 4; ++i) {
        auto* item = w->findChild<QAction*>(QStringLiteral("mniFile%1").arg(i + 1));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->text().endsWith(expected[i])) << item->text().toStdString();
    }
    w->findChild<QAction*>("mniFile3")->trigger();  // call3.eop
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(value(w, "oedStockPrice"), 93);
    EXPECT_TRUE(w->windowTitle().endsWith("[call3.eop]"));
    EXPECT_TRUE(w->findChild<QAction*>("mniFile1")->text().endsWith("call5.eop"));  // a listed name keeps its place

    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    const double call = w->Buffer().Call.Price;
    auto* second = openWindow<TCalcOptionsEuropean>(2, true);
    EXPECT_EQ(value(second, "oedStockPrice"), initialStock);
    EXPECT_EQ(second->Buffer().Call.Price, 0);
    delete second;

    // Undo before the edit is left: the inputs the buffer last took come back, with their results.
    type(w, "oedStockPrice", 120);
    click(w, "btnUndo");
    EXPECT_EQ(value(w, "oedStockPrice"), 93);
    EXPECT_EQ(w->Buffer().Call.Price, call);
    click(w, "btnReset");
    EXPECT_EQ(value(w, "oedStockPrice"), initialStock);
    EXPECT_EQ(w->Buffer().Call.Price, 0);
    EXPECT_FALSE(w->windowTitle().contains("call3.eop"));
}

// The File menu in the option windows' own words, and Save As offering their documents by the calculator's name.
TEST_F(InvestmentWindowTest, OptionWindowsFileMenuAndSaveFilter)
{
    struct Case {
        TCalculatorWindow* window;
        const char* filter;
    } cases[] = {
        {openWindow<TCalcOptionsEuropean>(1, false), "Tallyra! European Option Pricing (*.eop);;All Files (*.*)"},
        {openWindow<TCalcOptionsAmerican>(1, false), "Tallyra! American Option Pricing (*.aop);;All Files (*.*)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        auto* file = c.window->findChild<QMenu*>("mnuFile");
        ASSERT_NE(file, nullptr);
        QStringList items;
        for (QAction* a : file->actions())
            if (!a->isSeparator() && !a->objectName().startsWith("mniFile"))
                items << a->text();
        EXPECT_EQ(items.join('|'), "Load...|Save...|Save &As...|Print|E&xit");
        // Save As and Print stand apart.
        const QList<QAction*> actions = file->actions();
        const auto saveAs = actions.indexOf(c.window->findChild<QAction*>("mniSaveAs"));
        EXPECT_TRUE(actions.at(saveAs + 1)->isSeparator());
        EXPECT_EQ(c.window->findChild<TDocumentCommands*>()->State().SaveFilter(), c.filter);
        delete c.window;
    }
}

// The option windows' Options page: with local defaults the next window opens with the default volatility,
// interest and analysis; the global defaults are none, so they open as the publisher's do.
TEST_F(InvestmentWindowTest, OptionWindowOpensWithTheDefaultsOfItsOptionsPage)
{
    auto* fresh = openWindow<TCalcOptionsAmerican>(1, true);
    const long double publisherVolatility = value(fresh, "oedVolatility");
    delete fresh;
    struct Case {
        const char* choice;
        long double volatility, interest;
        int analysis;
    };
    for (const Case& c : {Case{"rbLocal", 30, 4, 1}, Case{"rbGlobal", publisherVolatility, 0, 0},
                          Case{"rbPublisher", publisherVolatility, 0, 0}}) {
        SCOPED_TRACE(c.choice);
        auto* w = openWindow<TCalcOptionsAmerican>(1, true);
        auto* pages = w->findChild<QTabWidget*>("pgcOptionCalc");
        ASSERT_NE(pages, nullptr);
        pages->setCurrentIndex(1);
        w->findChild<QRadioButton*>("rbDefaults")->click();
        w->findChild<QRadioButton*>(c.choice)->click();
        const bool local = std::strcmp(c.choice, "rbLocal") == 0;
        EXPECT_EQ(w->findChild<QWidget*>("gbxLocalDefaults")->isEnabled(), local);
        if (local) {
            type(w, "oedDefaultVolatility", 30);
            type(w, "oedDefaultInterest", 4);
            w->findChild<QComboBox*>("cbxDefaultAnalysisMthd")->setCurrentIndex(1);
        } else {
            type(w, "oedDefaultVolatility", 0);
            type(w, "oedDefaultInterest", 0);
            w->findChild<QComboBox*>("cbxDefaultAnalysisMthd")->setCurrentIndex(0);
        }
        pages->setCurrentIndex(0);  // leaving the page keeps its choices
        delete w;
        auto* next = openWindow<TCalcOptionsAmerican>(1, true);
        EXPECT_NEAR(value(next, "oedVolatility"), c.volatility, 1e-5);
        EXPECT_NEAR(value(next, "oedInterest"), c.interest, 1e-5);
        EXPECT_EQ(next->findChild<QComboBox*>("cbxAnalysisMthd")->currentIndex(), c.analysis);
        delete next;
    }
}

// Outside the United States the edits take the country's formats (in Germany the currency sign after the
// amount, 6 digits; rates 4 decimals and "%"; counts 6 digits), except the IRR's 3-decimal rate, the
// quantities, the T-bill's day count and the option windows' local defaults, which keep their own.
TEST_F(InvestmentWindowTest, CountryFormatsReachTheInvestmentEdits)
{
    InstallMasks(std::make_unique<TMasks>(49, "dd.MM.yyyy"));
    QWidget* irr = openWindow<TcalcIRR>(1, false);
    QWidget* npv = openWindow<TcalcNetPV>(1, false);
    QWidget* bill = openWindow<TcalcFixedIncomeUSTBill>(1, false);
    QWidget* cd = openWindow<TcalcFixedIncomeInterestAtMaturity>(1, false);
    QWidget* european = openWindow<TCalcOptionsEuropean>(1, false);
    QWidget* american = openWindow<TCalcOptionsAmerican>(1, false);
    QWidget* zero = openWindow<TcalcFixedIncomeZeroDiscountCoupon>(1, false);
    InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, "M/d/yyyy"));
    QWidget* us = openWindow<TcalcFixedIncomeUSTBill>(2, false);
    using Case = EditFormatCase;
    // The country's texts and signs, with each edit's own whole digits and decimals where the country's are
    // fewer: the T-bill's price keeps its eight decimals, a yield its ten or eleven.
    const Case cases[] = {
        {irr, "pedPV", 9, 2, "", "\\c"},          {irr, "pedNetReturn", 9, 2, "", "\\c"},
        {irr, "pedNumPmts", 6, 0, "", ""},           {irr, "pedIRR", 4, 3, "", "%"},
        {npv, "oedDiscountRate", 4, 4, "", "%"},     {npv, "oedNetPV", 9, 2, "", "\\c"},
        {bill, "oedPVTB", 9, 8, "", "\\c"},        {bill, "oedYieldMaturityTB", 4, 10, "", "%"},
        {bill, "oedNumDays", 6, 0, "", ""},          {bill, "oedQuantityTB", 9, 1, "", ""},
        {cd, "oedAccruedIntSumMat", 6, 2, "", "\\c"}, {cd, "oedRateMat", 2, 4, "", "%"},
        {european, "oedStockPrice", 9, 2, "", "\\c"}, {european, "oedVolatility", 3, 4, "", "%"},
        {european, "oedDefaultVolatility", 3, 4, "", "%"}, {european, "oedDayToExpire", 6, 0, "", ""},
        {american, "oedStrikePrice", 9, 2, "", "\\c"}, {american, "oedInterest", 3, 4, "", "%"},
        {zero, "oedRedemptionDisc", 9, 2, "", "\\c"}, {zero, "oedSimpleInterestEquivalent", 4, 11, "", "%"},
        {us, "oedPVTB", 9, 8, "\\c", ""},
    };
    for (const Case& c : cases)
        expectEditFormats(c);
}

// An older IRR record (version 1.1): an 88-byte header, then one 16-byte row a flow.
std::string irrRecord(double initial, std::int16_t periods, const std::vector<double>& rows)
{
    std::string r(88, '\0');
    r[0] = 3;
    r.replace(1, 3, "irr");
    r[17] = 1, r[18] = 1;
    auto put = [&r](std::size_t at, auto v) { std::memcpy(r.data() + at, &v, sizeof v); };
    put(24, initial);
    put(32, periods);
    put(48, std::int32_t{155000});  // a day of 2024 counted from 1600
    r[52] = 6;
    put(56, 10.0);
    for (double amount : rows) {
        std::string row(16, '\0');
        std::int32_t day = 155000;
        std::memcpy(row.data(), &day, sizeof day);
        std::memcpy(row.data() + 8, &amount, sizeof amount);
        r += row;
    }
    return r;
}

// Files that are not what they claim leave the IRR window as it was, with a message: crafted older
// records (no number, more periods than rows), a 50 MB import, a document whose dates are no dates; a
// text with bytes that are not UTF-8 imports with its descriptions readable.
TEST_F(InvestmentWindowTest, BadFilesLeaveTheIrrWindowAsItWas)
{
    TcalcIRR* w = irrExample();
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    const long double irr = value(w, "pedIRR");
    auto write = [&](const char* name, const std::string& bytes) {
        const auto path = folder / "Data" / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return QString::fromStdString(path.string());
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A document with its start date made a text that is no date.
    dialogAnswer = QString::fromStdString((folder / "Data" / "good.irr").string());
    click(w, "btnSave");
    std::ifstream in((folder / "Data" / "good.irr").string());
    std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(xml.find("2020"), std::string::npos);
    std::string nanDates = xml;
    for (auto at = nanDates.find("2020"); at != std::string::npos; at = nanDates.find("2020"))
        nanDates.replace(at, 4, "nan!");
    // Its own flows dated in the calendar's last year: the window shows them as they are.
    std::string lastYear = xml;
    for (auto at = lastYear.find("2020"); at != std::string::npos; at = lastYear.find("2020"))
        lastYear.replace(at, 4, "9999");
    const auto huge = folder / "Data" / "huge.csv";
    std::ofstream(huge) << "01/01/2020,-100\n";
    std::filesystem::resize_file(huge, 50u << 20);

    struct Case {
        const char* what;
        QString path;
        bool import;
    };
    const Case cases[] = {
        {"record with no number", write("nan.irr", irrRecord(nan, 1, {-100, 50})), false},
        {"record short of its rows", write("short.irr", irrRecord(-100, 30000, {-100, 50})), false},
        {"record with a negative count", write("negative.irr", irrRecord(-100, -7, {})), false},
        {"dates that are no dates", write("nandates.irr", nanDates), false},
        {"50 MB import", QString::fromStdString(huge.string()), true},
        {"import of no amounts", write("words.csv", "01/01/2020,\xff\xfe,abc\n02/01/2020,x,def\n"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        if (c.import) {
            dialogAnswer = c.path;
            w->findChild<QAction*>("mnuFileImport")->trigger();
        } else {
            platform::ui::guarded(w, [&] { w->Documents().OpenNamedFile(c.path); });
        }
        EXPECT_FALSE(messages.isEmpty());
        ASSERT_EQ(w->Rows().Rows.size(), 5u);
        EXPECT_EQ(w->Rows().Rows[4].Amount, 26000);
        EXPECT_EQ(value(w, "pedPV"), -70000);
        EXPECT_EQ(value(w, "pedIRR"), irr);
        EXPECT_TRUE(w->windowTitle().endsWith("[good.irr]")) << w->windowTitle().toStdString();
    }
    // The next Save writes the document that stayed open, not one of the refused.
    click(w, "btnSave");
    std::ifstream saved((folder / "Data" / "good.irr").string());
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>()), xml);

    // An initial date in the calendar's last year with flows of the document's own: they open as they are,
    // none laid out past the calendar, and the window's save of them is the document it read. The flows before
    // that date do not calculate, and the opening says so.
    messages.clear();
    const QString lastYearPath = write("lastyear.irr", lastYear);
    platform::ui::guarded(w, [&] { w->Documents().OpenNamedFile(lastYearPath); });
    EXPECT_EQ(messages, QStringList{"Ending date is earlier than starting date."});
    ASSERT_EQ(w->Rows().Rows.size(), 5u);
    EXPECT_EQ(w->Rows().Rows[4].Amount, 26000);
    dialogAnswer = QString::fromStdString((folder / "Data" / "again.irr").string());
    w->findChild<QAction*>("mniSaveAs")->trigger();
    std::ifstream again((folder / "Data" / "again.irr").string());
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), lastYear);

    // Bytes that are no UTF-8 are read as the older Windows code page.
    messages.clear();
    dialogAnswer = write("latin.csv", "01/01/2020,Caf\xe9,-100\n01/01/2021,Loyer \xe0 payer,150\n");
    w->findChild<QAction*>("mnuFileImport")->trigger();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    ASSERT_EQ(w->Rows().Rows.size(), 1u);
    EXPECT_EQ(w->Rows().Rows[0].Description, "Loyer \u00e0 payer");
    click(w, "btnCalc");
    EXPECT_NEAR(value(w, "pedIRR"), 50, 1e-3);  // IRR(-100, 150) = 50 %
}

// A price table of six columns and dates that are no dates in the settings: a message or the defaults,
// the option and T-bill windows usable with what the user typed.
TEST_F(InvestmentWindowTest, BadPriceTablesAndSettingsLeaveTheWindowsUsable)
{
    auto* w = openWindow<TCalcOptionsEuropean>(1, true);
    type(w, "oedVolatility", 20);
    const auto table = folder / "Data" / "six.csv";
    std::ofstream(table) << "Date,Open,High,Low,Close,Volume\n2024-01-02,1,2,1,100,5\n2024-01-03,1,2,1,101,5\n"
                            "2024-01-04,1,2,1,102,5\n2024-01-05,1,2,1,101,5\n";
    QMimeData prices;
    prices.setUrls({QUrl::fromLocalFile(QString::fromStdString(table.string()))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &prices, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &prices, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("Invalid Number of columns")) << messages.front().toStdString();
    EXPECT_EQ(value(w, "oedVolatility"), 20);

    messages.clear();
    for (const char* key : {"TBSettlementDateText", "TBMaturityDateText"})
        AppInfo->WriteString("FixedincomeUSTBill", key, "nan");
    AppInfo->WriteString("FixedincomeUSTBill", "TBPVText", "1e999");
    auto* bill = openWindow<TcalcFixedIncomeUSTBill>(1, true);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    const QDate settlement = bill->findChild<QDateEdit*>("oedSettlementDateTB")->date();
    EXPECT_TRUE(settlement.isValid());
    type(bill, "oedPVTB", 0);
    type(bill, "oedDiscountRateTB", 9);
    date(bill, "oedSettlementDateTB", QDate(2008, 3, 31));
    date(bill, "oedMaturityDateTB", QDate(2008, 6, 1));
    click(bill, "btnCalc");
    EXPECT_NEAR(value(bill, "oedPVTB"), 98.45, 5e-3);  // TBILLPRICE(2008-03-31, 2008-06-01, 9 %)
}

// The IRR window's start date takes a date typed as a person types it.
TEST_F(InvestmentWindowTest, IrrStartDateTakesTypedDates)
{
    auto* w = openWindow<TcalcIRR>(1, true);
    auto* field = w->findChild<QDateEdit*>("dtStartDate");
    ASSERT_NE(field, nullptr);
    date_keys::expectTypedDates(field, messages);
    w->close();
}

}  // namespace
