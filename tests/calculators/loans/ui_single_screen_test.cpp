/*
 * Runs the loan family of calculator windows through complete sessions: open, fill the edits by
 * name, click Calc, then check results, messages, layout, clipboard or stored settings. Most tests
 * go through open or openWindow, one builds its windows by hand to control their start arguments,
 * and the last goes through the main window and the calculator registry. State passes between
 * windows through AppInfo, which receives inputs, options and bounds on closing, so the order of
 * settings, open, Calc and close matters in those tests. The messages list collects what the
 * windows said and is cleared wherever a test calculates again and counts afresh.
 */
#include <cstdlib>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDateEdit>
#include <QTabWidget>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "calculators/loans/accel_pmt_calc.h"
#include "calculators/loans/automobileloan_calc.h"
#include "calculators/loans/int_rate_calc.h"
#include "calculators/loans/balloon_pmt_calc2.h"
#include "calculators/loans/equrate_calc.h"
#include "calculators/loans/loan_calc.h"
#include "calculators/loans/mortgage_calc.h"
#include "calculators/loans/remain_bal_calc.h"
#include "calculators/loans/savings_calc.h"
#include "calculators/loans/sec_mortgage_calc.h"
#include "calculators/registry.h"
#include "core/common_types.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/calculator_registry.h"
#include "shell/ez_num_ed.h"
#include "shell/tlyra6_main.h"
#include "tests/calculators/window_fixture.h"

namespace {

class SingleScreenWindow : public CalculatorWindowTest {
protected:
    SingleScreenWindow() : CalculatorWindowTest("tallyra-ssw-") {}
    // Unlike the helper in ui_interest_test.cpp, this takes the instance number and passes false
    // as the second argument of openWindow. Tests that depend on real sizes and layout call
    // openWindow with true themselves.
    template <class W>
    W* open(int instance)
    {
        return openWindow<W>(instance, false);
    }
};

}  // namespace

// 100,000 at 6 % over 360 monthly payments: a spreadsheet's PMT(0.5%, 360, -100000) = 599.55.
TEST_F(SingleScreenWindow, LoanSolvesThePaymentAndMarksIt)
{
    auto* w = open<TcalcLoan>(1);
    edit(w, "oedPV")->SetNumericValue(100000);
    edit(w, "oedNumPmts")->SetNumericValue(360);
    edit(w, "oedRate")->SetNumericValue(6);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // The payment was left at zero, which makes it the unknown to solve.
    EXPECT_NEAR(static_cast<double>(edit(w, "oedPmt")->NumericValue()), 599.55, 0.005);
    auto* marker = w->findChild<QLabel*>("lAsteriskPmt");
    ASSERT_TRUE(marker->isVisible());
    // The marker is green while the solved value matches the inputs and turns red as soon as an
    // input changes, here the rate from 6 to 7, without another Calc.
    EXPECT_EQ(marker->palette().color(QPalette::WindowText), QColor(0, 160, 0));
    edit(w, "oedRate")->SetNumericValue(7);
    EXPECT_EQ(marker->palette().color(QPalette::WindowText), QColor(Qt::red));
    shot(w, "loan.png");
    w->close();
}

TEST_F(SingleScreenWindow, TwoZerosAreRefusedAndTheInputsStay)
{
    auto* w = open<TcalcBallPmt>(1);
    edit(w, "pedPV")->SetNumericValue(10000);
    edit(w, "pedRate")->SetNumericValue(8);
    edit(w, "pedPeriodDue")->SetNumericValue(12);  // a balloon, with neither it nor the payment given
    click(w, "btnCalc");
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), "Too many unknowns. Enter only one zero value.");
    EXPECT_EQ(edit(w, "pedPV")->NumericValue(), 10000);
    // Nothing was solved, so no marker may appear.
    EXPECT_FALSE(w->findChild<QLabel*>("lAsteriskPV")->isVisible());
    shot(w, "balloon.png");
    w->close();
}

// Every input given: the balloon window solves nothing and shows no marker, the interest refreshed (59
// payments of 1,000 and the final payment it solved, less the 100,000 lent).
TEST_F(SingleScreenWindow, BalloonWithNothingAtZeroOnlyRefreshesTheInterest)
{
    auto* w = open<TcalcBallPmt>(1);
    edit(w, "pedPV")->SetNumericValue(100000);
    edit(w, "pedRate")->SetNumericValue(6);
    edit(w, "pedPeriodDue")->SetNumericValue(60);
    edit(w, "pedPmt")->SetNumericValue(1000);
    // The first Calc solves the final payment, the only field still at zero, at about 66,115.
    // After that no input is zero, which sets up the case under test.
    click(w, "btnCalc");
    const long double balloon = edit(w, "pedFV")->NumericValue();
    ASSERT_GT(balloon, 65000);
    // Clearing the interest proves that the second Calc writes it again; otherwise the figure left
    // by the first would satisfy the check.
    edit(w, "pedInterest")->SetNumericValue(0);
    click(w, "btnCalc");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // An exact comparison is right here, because the field must not be written with a newly solved
    // value.
    EXPECT_EQ(edit(w, "pedFV")->NumericValue(), balloon);
    // With a final payment near 66,115 this is 59,000 + 66,115 - 100,000, or about 25,115.
    EXPECT_NEAR(static_cast<double>(edit(w, "pedInterest")->NumericValue()),
                static_cast<double>(59 * 1000 + balloon - 100000), 0.005);
    EXPECT_FALSE(w->findChild<QLabel*>("lAsteriskFV")->isVisible());
    w->close();
}

// 40,000 on hand grows past a 50,000 goal in 120 months at 5 %: the withdrawal PMT(0.05/12, 120, -40000,
// 50000) = 102.27 a month still reaches it, and the window says no more saving is needed. A goal below
// the savings on hand needs no such word.
TEST_F(SingleScreenWindow, SavingsSaysWhenNoMoreSavingIsNeeded)
{
    auto* w = open<TcalcSavings>(1);
    edit(w, "pedPV")->SetNumericValue(40000);
    edit(w, "pedRate")->SetNumericValue(5);
    edit(w, "pedPeriodDue")->SetNumericValue(120);
    edit(w, "pedFV")->SetNumericValue(50000);
    click(w, "btnCalc");
    // The 40,000 alone grows to about 65,880, some 15,880 above the goal. Spread over 120 months
    // at 5 % that surplus is 102.27 a month, negative because it is taken out.
    EXPECT_NEAR(static_cast<double>(edit(w, "pedPmt")->NumericValue()), -102.27, 0.005);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().startsWith("No Additional Savings Required.\n\nThe negative 'savings amount' "
                                            "indicates\nthe amount you can start withdrawing"))
        << messages.front().toStdString();
    EXPECT_TRUE(w->findChild<QLabel*>("lAsteriskPmt")->isVisible());

    // Messages accumulate, so the list is emptied before the second calculation.
    messages.clear();
    // Calc wrote -102.27 into this field; it must be zero again to count as the unknown.
    edit(w, "pedPmt")->SetNumericValue(0);
    edit(w, "pedFV")->SetNumericValue(30000);
    click(w, "btnCalc");
    EXPECT_LT(edit(w, "pedPmt")->NumericValue(), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    w->close();
}

// Outside the United States the edits take the country's formats: in Germany the amount's currency sign
// follows it after a blank, with 6 digits; rates keep 4 decimals and "%"; the loan windows' counts take the
// 6-digit integer format, the balloon period its design's 5 digits.
TEST_F(SingleScreenWindow, CountryFormatsReachTheEdits)
{
    // The masks are installed before the first two windows open, and replaced only afterwards.
    // Those two are checked with the United States masks in place, so they must have kept the
    // formats they opened with.
    InstallMasks(std::make_unique<TMasks>(49, "dd.MM.yyyy"));
    auto* mortgage = open<TcalcMortgageLoan>(1);
    auto* balloon = open<TcalcBallPmt>(1);
    InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, "M/d/yyyy"));
    // Instance 2, because the German mortgage window is still open as instance 1.
    auto* us = open<TcalcMortgageLoan>(2);
    using Case = EditFormatCase;
    // The country's sign and its place over each edit's own nine whole digits (the country's amounts have six).
    const Case cases[] = {
        {mortgage, "oedPrice", 9, 2, "", "\\c", 1},
        {mortgage, "oedInterest", 9, 2, "", "\\c", 1},
        {mortgage, "oedRate", 2, 4, "", "%", 0},
        {mortgage, "oedDefaultRate", 2, 4, "", "%", 0},
        {mortgage, "oedNumPeriods", 6, 0, "", "", 0},
        {balloon, "pedPV", 9, 2, "", "\\c", 1},
        {balloon, "pedPeriodDue", 5, 0, "", "", 0},
        {us, "oedPrice", 9, 2, "\\c", "", 0},
        {us, "oedNumPeriods", 5, 0, "", "", 0},
    };
    for (const Case& c : cases)
        expectEditFormats(c);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (auto* w : {static_cast<QWidget*>(mortgage), static_cast<QWidget*>(balloon), static_cast<QWidget*>(us)})
        w->close();
}

// The Help button of each window opens that calculator's own topic, not the contents. With
// TALLYRA_SCREENSHOTS set, each window after a Calc and its topic are saved to look at.
TEST_F(SingleScreenWindow, HelpButtonsOpenEachCalculatorsOwnTopic)
{
    // The folder has to be set before the help service reads its topics. If an earlier test in the
    // same process made it read them, this value comes too late, and the check below skips the
    // test instead of failing it.
    setenv("TALLYRA_RESOURCE_DIR", TALLYRA_TEST_DATA "/../../resources", 1);
    auto& help = platform::ui::HelpService::instance();
    if (!help.hasTopic(5250))
        GTEST_SKIP() << "the help topics were read before the resource folder was set";

    auto* mortgage = open<TcalcMortgageLoan>(1);
    edit(mortgage, "oedPrice")->SetNumericValue(250000);
    edit(mortgage, "oedDownPaymentPercentage")->SetNumericValue(20);
    edit(mortgage, "oedNumPeriods")->SetNumericValue(360);
    edit(mortgage, "oedRate")->SetNumericValue(6.5);
    auto* savings = open<TcalcSavings>(1);
    edit(savings, "pedPV")->SetNumericValue(40000);
    edit(savings, "pedRate")->SetNumericValue(5);
    edit(savings, "pedPeriodDue")->SetNumericValue(120);
    edit(savings, "pedFV")->SetNumericValue(50000);
    auto* roi = open<TcalcIntRate>(1);
    edit(roi, "oedAmtInv")->SetNumericValue(1000);
    edit(roi, "oedAmtRet")->SetNumericValue(1500);
    roi->findChild<QDateEdit*>("oedStartDate")->setDate(QDate(2020, 1, 1));
    roi->findChild<QDateEdit*>("oedEndDate")->setDate(QDate(2025, 1, 1));

    // Each window is paired with the end of the address its help must show. The same file name,
    // cut at the first dot, names the pictures: mortgage_loan.html gives mortgage_loan_window.png.
    const std::pair<QWidget*, const char*> windows[] = {
        {mortgage, "mortgage_loan.html"}, {savings, "savings.html"}, {roi, "return_on_investment.html"}};
    for (const auto& [w, topic] : windows) {
        SCOPED_TRACE(topic);
        w->show();
        click(w, "btnCalc");
        click(w, "btnHelp");
        QApplication::processEvents();
        ASSERT_NE(help.window(), nullptr);
        // Only the end is compared, so the folder the topics come from does not matter.
        EXPECT_TRUE(help.window()->source().toString().endsWith(topic)) << help.window()->source().toString().toStdString();
        const QString stem = QString::fromLatin1(topic).section('.', 0, 0);
        shot(w, (stem + "_window.png").toLatin1().constData());
        shot(help.window()->window(), (stem + "_help.png").toLatin1().constData());
    }
    // A loan of 200,000 at 6.5 % costs 1,264.14 a month, and 360 such payments would make
    // 455,090.40. The expected total is 4.58 lower: the payment is rounded up to the cent, and the
    // last one is smaller by what that builds up.
    EXPECT_NEAR(static_cast<double>(edit(mortgage, "oedTotalPrincipalInterest")->NumericValue()), 455085.82, 0.005);
    help.closeAll();
    for (auto* w : {static_cast<QWidget*>(mortgage), static_cast<QWidget*>(savings), static_cast<QWidget*>(roi)})
        w->close();
}

// Sizing a window by its height keeps its proportions and grows the type by the same share; back at its
// first size every font is as it was.
TEST_F(SingleScreenWindow, SizingKeepsTheProportionsAndScalesTheType)
{
    auto* w = openWindow<TcalcBallPmt>(1, true);
    QApplication::processEvents();
    auto* pv = edit(w, "pedPV");
    // The edit's font is measured in pixels and the label's in points. A QFont answers -1 for the
    // unit it was not set in, hence the check that pixels is positive.
    const int pixels = pv->font().pixelSize();
    const double points = w->findChild<QLabel*>("lPV")->font().pointSizeF();
    ASSERT_GT(pixels, 0);
    const QSize first = w->size();

    // Only the height is changed; the window must find the matching width itself.
    w->resize(first.width(), first.height() * 3 / 2);
    QApplication::processEvents();
    // The share is taken from the height actually reached, since the integer 3 / 2 step or the
    // window's limits can move it slightly off 1.5.
    const double share = double(w->height()) / first.height();
    EXPECT_NEAR(share, 1.5, 0.01);
    EXPECT_NEAR(w->width(), first.width() * share, 1);
    // Pixel sizes are whole numbers, so the scaled size is rounded, while the point size below may
    // keep its fraction.
    EXPECT_EQ(pv->font().pixelSize(), std::lround(pixels * share));
    EXPECT_NEAR(w->findChild<QLabel*>("lPV")->font().pointSizeF(), points * share, 0.01);
    shot(w, "balloon_larger.png");

    w->resize(first);
    QApplication::processEvents();
    // Equality after growing and shrinking rules out scaling from the current size, where the
    // rounding of each step would remain in the font.
    EXPECT_EQ(pv->font().pixelSize(), pixels);
    EXPECT_DOUBLE_EQ(w->findChild<QLabel*>("lPV")->font().pointSizeF(), points);
    w->close();
}

TEST_F(SingleScreenWindow, SecondInstanceStartsFromTheFirstAndClosingStoresInputs)
{
    auto* first = open<TcalcLoan>(1);
    edit(first, "oedPV")->SetNumericValue(50000);
    edit(first, "oedNumPmts")->SetNumericValue(120);
    edit(first, "oedRate")->SetNumericValue(5);
    click(first, "btnCalc");
    // The first window is still open and nothing has been stored by a close yet, so the second
    // must take its values from the running one, the solved payment included.
    auto* second = open<TcalcLoan>(2);
    EXPECT_EQ(second->windowTitle(), "Loan Calculator 2");
    EXPECT_EQ(edit(second, "oedPV")->NumericValue(), 50000);
    EXPECT_NEAR(static_cast<double>(edit(second, "oedPmt")->NumericValue()),
                static_cast<double>(edit(first, "oedPmt")->NumericValue()), 1e-9);
    second->close();
    first->close();
    QApplication::processEvents();
    // Inputs are stored under "LoanCalc", shared by the instances, but the size under "LoanCalc1",
    // with the instance number added.
    EXPECT_EQ(AppInfo->ReadFloat("LoanCalc", "lPVText", 0), 50000);
    // The width may be stored under either spelling; the sum is positive if one of them is
    // present.
    EXPECT_GT(AppInfo->ReadInteger("LoanCalc1", "Width", 0) + AppInfo->ReadInteger("LoanCalc1", "width", 0), 0);
}

// The closed window's buffer is gone: a window opened after it starts from what it stored, never from it.
TEST_F(SingleScreenWindow, AWindowOpenedAfterTheCalculatingOneClosedStartsFromItsStoredInputs)
{
    auto* first = open<TcalcLoan>(1);
    edit(first, "oedPV")->SetNumericValue(42000);
    edit(first, "oedNumPmts")->SetNumericValue(60);
    edit(first, "oedRate")->SetNumericValue(4);
    click(first, "btnCalc");
    first->close();
    QApplication::processEvents();
    // Instance 1 again, with no other loan window open, so the settings written by the close are
    // its only source for 42,000.
    auto* again = open<TcalcLoan>(1);
    EXPECT_EQ(edit(again, "oedPV")->NumericValue(), 42000);
    again->close();
}

// Windows whose prompts need more than the design width: each opens wide enough for every prompt, its type as
// designed. (Filled only once shown, such a window grew after the fact, and the scaler took the growth for the
// user's and scaled the type up, clipping prompts.)
TEST_F(SingleScreenWindow, AWindowWiderThanItsDesignOpensFittedWithItsTypeUnscaled)
{
    // Both windows are opened while the list is built, before the first pass of the loop. They can
    // share instance 1 because they are different calculators.
    for (TCalculatorWindow* w : std::initializer_list<TCalculatorWindow*>{open<TcalcSavings>(1),
                                                                         open<TcalcEquivalentRate>(1)}) {
        SCOPED_TRACE(w->metaObject()->className());
        QApplication::processEvents();
        // The application's font for QLabel is the unscaled size; a prompt with any other size has
        // been scaled.
        const qreal designed = QApplication::font("QLabel").pointSizeF();
        int prompts = 0;
        for (const QLabel* label : w->findChild<QWidget*>("pgCalculator")->findChildren<QLabel*>()) {
            // A prompt is recognised by its closing colon, which leaves out markers and hint
            // lines.
            if (!label->text().endsWith(':'))
                continue;
            ++prompts;
            EXPECT_EQ(label->font().pointSizeF(), designed) << label->text().toStdString();
            // The minimum size hint is the width the text needs, so a narrower label would cut it.
            EXPECT_GE(label->width(), label->minimumSizeHint().width()) << label->text().toStdString();
        }
        // Guards against a loop that found no prompts and so checked nothing.
        EXPECT_GT(prompts, 3);
        w->close();
    }
}

// The close stores the Options page also when it was never shown, and under "Last entered calculation" the
// inputs of the last Calc, not what was typed after it.
TEST_F(SingleScreenWindow, ClosingStoresTheOptionsAndTheCalculatedInputs)
{
    auto* w = open<TcalcLoan>(1);
    edit(w, "oedPV")->SetNumericValue(42000);
    edit(w, "oedNumPmts")->SetNumericValue(60);
    edit(w, "oedRate")->SetNumericValue(4);
    click(w, "btnCalc");
    // Typed after Calc and never calculated: the close must store 42,000, not 99,000.
    edit(w, "oedPV")->SetNumericValue(99000);
    w->close();
    QApplication::processEvents();
    // The fallback given to ReadBool is false, so true can only come from a stored value. The
    // options page was never opened in this test.
    EXPECT_TRUE(AppInfo->ReadBool("LoanCalc", "DefaultLastenteredcalculation", false));
    EXPECT_TRUE(AppInfo->ReadBool("LoanCalc", "DefaultPublishers", false));
    EXPECT_EQ(AppInfo->ReadFloat("LoanCalc", "lPVText", 0), 42000);
}

TEST_F(SingleScreenWindow, CopyPutsTheAlignedTextOnTheClipboard)
{
    auto* w = open<TcalcLoan>(1);
    edit(w, "oedPV")->SetNumericValue(100000);
    edit(w, "oedNumPmts")->SetNumericValue(360);
    edit(w, "oedRate")->SetNumericValue(6);
    click(w, "btnCalc");
    click(w, "btnCopy");
    const QString text = QApplication::clipboard()->text();
    // The text starts with the window title including its instance number, then a blank line, with
    // CR LF line ends. The blanks are part of the expectation, because they make the amounts end
    // in the same column.
    EXPECT_TRUE(text.startsWith("Loan Calculator 1\r\n\r\nAmount of Loan?:              $100,000.00\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Periodic Payment?:                $599.55\r\n")) << text.toStdString();
    w->close();
}

TEST_F(SingleScreenWindow, RemainingBalanceShowsBothResults)
{
    auto* w = open<TcalcRemBal>(1);
    EXPECT_EQ(w->windowTitle(), "Remaining Balance Calculator 1");
    edit(w, "oedPV")->SetNumericValue(100000);
    edit(w, "oedNumPmts")->SetNumericValue(360);
    edit(w, "oedRate")->SetNumericValue(6);
    edit(w, "oedBalAfter")->SetNumericValue(12);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // The closed formula with an unrounded payment gives 98,771.99, a cent less, and would fail
    // this tolerance.
    EXPECT_NEAR(static_cast<double>(edit(w, "oedFV")->NumericValue()), 98772.00, 0.005);  // a cents-rounded table
    EXPECT_NEAR(static_cast<double>(edit(w, "oedPmt")->NumericValue()), 599.55, 0.005);
    shot(w, "remaining_balance.png");
    w->close();
}

TEST_F(SingleScreenWindow, BridgeLoanGivesBothPayments)
{
    auto* w = open<TcalcSecMortgage>(1);
    EXPECT_EQ(w->windowTitle(), "Bridge Loan Calculator 1");
    // 200,000 less 20,000 and less 100,000 leaves 80,000 to bridge.
    const std::pair<const char*, double> inputs[] = {{"oedPP", 200000}, {"oedCA", 20000}, {"oedFM", 100000},
                                                     {"oedFT", 360},    {"oedFIR", 6},    {"oedSIR", 9}};
    for (auto [name, value] : inputs)
        edit(w, name)->SetNumericValue(value);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    EXPECT_NEAR(static_cast<double>(edit(w, "oedFP")->NumericValue()), 599.55, 0.005);
    // Interest alone on the 80,000 at 9 % is 600 a month; added to the first payment of 599.55 it
    // gives 1,199.55.
    EXPECT_NEAR(static_cast<double>(edit(w, "oedBP")->NumericValue()), 1199.55, 0.005);
    shot(w, "bridge_loan.png");
    w->close();
}

// With Defaults / Global chosen the window starts from the two mortgage rates of the global settings;
// the first rate stands above the term, and both rates have a local default of their own.
TEST_F(SingleScreenWindow, BridgeLoanStartsFromBothGlobalRates)
{
    // RateText gets a third, different value, so a window that took the general rate for either
    // mortgage would show 4 and fail.
    AppInfo->SetFloat("FIRText", 6.5);
    AppInfo->SetFloat("SIRText", 9.25);
    AppInfo->SetFloat("RateText", 4);
    // The choice of start values is spread over separate flags, so the others are switched off
    // explicitly. All of them must be written before the window opens, since it reads them while
    // starting.
    AppInfo->WriteBool("SecMortgageCalc", "DefaultLastenteredcalculation", false);
    AppInfo->WriteBool("SecMortgageCalc", "DefaultDefaults", true);
    AppInfo->WriteBool("SecMortgageCalc", "DefaultGlobal", true);
    AppInfo->WriteBool("SecMortgageCalc", "DefaultPublishers", false);
    auto* w = open<TcalcSecMortgage>(1);
    EXPECT_NEAR(static_cast<double>(edit(w, "oedFIR")->NumericValue()), 6.5, 1e-6);
    EXPECT_NEAR(static_cast<double>(edit(w, "oedSIR")->NumericValue()), 9.25, 1e-6);
    // From top to bottom the order has to be oedFM, oedFIR, oedFT, oedSIR.
    EXPECT_LT(edit(w, "oedFM")->y(), edit(w, "oedFIR")->y());
    EXPECT_LT(edit(w, "oedFIR")->y(), edit(w, "oedFT")->y());
    EXPECT_LT(edit(w, "oedFT")->y(), edit(w, "oedSIR")->y());

    ASSERT_NE(edit(w, "oedDefaultFIR"), nullptr);
    ASSERT_NE(edit(w, "oedDefaultSIR"), nullptr);
    EXPECT_EQ(w->findChild<QLabel*>("lDefaultSIR")->text(), "&Second Interest Rate?:");
    const std::pair<const char*, int> help[] = {{"oedPP", 246},         {"oedFIR", 248},       {"oedFT", 249},
                                                {"oedSM", 251},         {"oedDefaultFIR", 248}, {"oedDefaultSIR", 250},
                                                {"btnCalc", 118},       {"btnClose", 381}};
    for (auto [name, id] : help)
        EXPECT_EQ(platform::ui::helpContextOf(w->findChild<QWidget*>(name)), id) << name;

    // A local default typed on the options page survives the next window.
    auto* tabs = w->findChild<QTabWidget*>("PageControl1");
    tabs->setCurrentIndex(1);
    edit(w, "oedDefaultSIR")->SetNumericValue(8.75);
    shot(w, "bridge_loan_options.png");
    tabs->setCurrentIndex(0);
    w->close();
    // The key is "Default" followed by the label's name lDefaultSIR and "Text", in the same way as
    // lPVText is made from lPV. Renaming the label would therefore lose the stored value.
    EXPECT_NEAR(AppInfo->ReadFloat("SecMortgageCalc", "DefaultlDefaultSIRText", 0), 8.75, 1e-6);
}

// The bridge loan takes the size stored for its instance even with Restore Positions off; another
// calculator then keeps its design size.
TEST_F(SingleScreenWindow, BridgeLoanRestoresItsBoundsWhateverTheMainWindowSays)
{
    // Both calculators get the same stored bounds, so only their own rules can make the sizes
    // differ. The last two numbers are the width and the height.
    AppInfo->WriteBounds(TBoundsRect{40, 50, 520, 600}, "SecMortgageCalc2");
    AppInfo->WriteBounds(TBoundsRect{40, 50, 520, 600}, "LoanCalc2");
    // The windows are built by hand here, because the test has to set restorePositions itself.
    TInstanceArgs args;
    args.instance = 2;
    args.restorePositions = false;
    auto* bridge = new TcalcSecMortgage;
    bridge->InitInstance(args);
    auto* loan = new TcalcLoan;
    loan->InitInstance(args);
    QApplication::processEvents();
    EXPECT_EQ(bridge->size(), QSize(520, 600));
    // The loan window is the counter-check: it shows that the switched-off option really has an
    // effect.
    EXPECT_NE(loan->size(), QSize(520, 600));
    bridge->close();
    loan->close();
}

TEST_F(SingleScreenWindow, AutomobileLoanFillsTheLoanAndKeepsABadDownPayment)
{
    auto* w = open<TcalcAutomobileLoan>(1);
    edit(w, "oedCarPrice")->SetNumericValue(20000);
    edit(w, "oedDownPayment")->SetNumericValue(3000);
    edit(w, "oedNumPeriods")->SetNumericValue(60);
    edit(w, "oedRate")->SetNumericValue(6);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // 20,000 less 3,000 leaves 17,000, and 3,000 is 15 % of the price. Price and down payment are
    // the inputs; the other two are filled in by Calc.
    EXPECT_NEAR(static_cast<double>(edit(w, "oedLoanAmount")->NumericValue()), 17000, 0.005);
    EXPECT_NEAR(static_cast<double>(edit(w, "oedPmt")->NumericValue()), 328.66, 0.005);
    EXPECT_NEAR(static_cast<double>(edit(w, "oedDownPaymentPercentage")->NumericValue()), 15, 1e-6);
    // Resizing is needed only for the second picture, so it is left out of ordinary runs.
    if (std::getenv("TALLYRA_SCREENSHOTS")) {
        shot(w, "automobile_loan.png");
        w->resize(560, 720);
        QApplication::processEvents();
        shot(w, "automobile_loan_resized.png");
    }
    // 25,000 exceeds the price of 20,000. Calc must refuse it and leave the entry to be corrected,
    // not reset it.
    edit(w, "oedDownPayment")->SetNumericValue(25000);
    click(w, "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), "The down payment is larger than the price.");
    EXPECT_EQ(edit(w, "oedDownPayment")->NumericValue(), 25000);
    w->close();
}

// Both down-payment windows: a hint line with a bevel below the price rows, a second hint below the loan terms,
// and the bevel between the four choices and the results; at the default size and the smallest, nothing cut.
TEST_F(SingleScreenWindow, DownPaymentWindowsShowTwoHintLinesWithTheirBevels)
{
    auto* car = openWindow<TcalcAutomobileLoan>(1, true);
    auto* house = openWindow<TcalcMortgageLoan>(1, true);
    for (TSingleScreenCalc* w : {static_cast<TSingleScreenCalc*>(car), static_cast<TSingleScreenCalc*>(house)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // These windows have lHelpText0 and lHelpText1 with their own bevels in place of a single
        // lHelpText and Bevel2, so finding either old name would mean a doubled hint or line.
        EXPECT_EQ(w->findChild<QLabel*>("lHelpText"), nullptr);
        EXPECT_EQ(w->findChild<QWidget*>("Bevel2"), nullptr);
        for (int height : {578, w->minimumHeight()}) {
            w->resize(406, height);
            QApplication::processEvents();
            shot(w, height == 578 ? "down_payment_hints.png" : "down_payment_hints_smallest.png");
            // Positions are converted to window coordinates, because y() counts from each
            // control's own parent. A missing control is reported and gives -1; a fatal ASSERT
            // cannot be used in a lambda that returns a value.
            auto top = [&](const char* name) {
                QWidget* c = w->findChild<QWidget*>(name);
                EXPECT_NE(c, nullptr) << name;
                return c ? c->mapTo(w, QPoint(0, 0)).y() : -1;
            };
            const char* order[] = {"oedLoanAmount", "lHelpText0", "bvlSectionOne", "oedNumPeriods", "oedPmt",
                                   "lHelpText1", "cbxPYR", "cbxAmortMthd", "bvlSectionTwo", "oedInterest"};
            // Each name is compared with the one before it, so the list order is the required
            // order from top to bottom.
            for (std::size_t k = 1; k < std::size(order); ++k)
                EXPECT_LT(top(order[k - 1]), top(order[k])) << order[k - 1] << " above " << order[k];
            for (const char* hint : {"lHelpText0", "lHelpText1"}) {
                auto* line = w->findChild<QLabel*>(hint);
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->text(), "Enter a '0' (zero) for one unknown value above.");
                EXPECT_TRUE(line->font().bold() && line->font().italic());
                // A label lower than one line of its font would cut the hint, which is most likely
                // at the smallest height.
                EXPECT_GE(line->height(), line->fontMetrics().height()) << hint << " cut at " << height;
            }
        }
    }
    delete car;
    delete house;
}

TEST_F(SingleScreenWindow, MortgageLoanShowsTheDownPaymentAmount)
{
    auto* w = open<TcalcMortgageLoan>(1);
    EXPECT_EQ(w->windowTitle(), "Mortgage Loan Calculator - Percent Down 1");
    edit(w, "oedPrice")->SetNumericValue(250000);
    edit(w, "oedDownPaymentPercentage")->SetNumericValue(20);
    edit(w, "oedNumPeriods")->SetNumericValue(360);
    edit(w, "oedRate")->SetNumericValue(6);
    click(w, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // 20 % of 250,000 is 50,000, leaving a loan of 200,000, whose payment at 6 % over 360 months
    // is 1,199.10.
    EXPECT_NEAR(static_cast<double>(edit(w, "oedDownPayment")->NumericValue()), 50000, 0.005);
    EXPECT_NEAR(static_cast<double>(edit(w, "oedPmt")->NumericValue()), 1199.10, 0.005);
    shot(w, "mortgage_loan.png");
    w->close();
}

TEST_F(SingleScreenWindow, AcceleratedPaymentSecondInstanceTakesTheInputs)
{
    auto* first = open<TcalcAccPmt>(1);
    // The title has two blanks before "Calculator", and the comparison is exact.
    EXPECT_EQ(first->windowTitle(), "Accelerated Payment  Calculator 1");
    edit(first, "oedPV")->SetNumericValue(100000);
    edit(first, "oedNumPmts")->SetNumericValue(360);
    edit(first, "oedRate")->SetNumericValue(6);
    edit(first, "oedIncAfter")->SetNumericValue(1);
    edit(first, "oedExtraPd")->SetNumericValue(100);
    click(first, "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    // With 100 extra from the first payment on, 699.55 a month clears the loan after about 251.5
    // payments, which counts as 252.
    EXPECT_EQ(edit(first, "oedNewNumPmts")->NumericValue(), 252);
    shot(first, "accelerated_payment.png");
    auto* second = open<TcalcAccPmt>(2);
    EXPECT_EQ(edit(second, "oedExtraPd")->NumericValue(), 100);
    EXPECT_EQ(edit(second, "oedIncAfter")->NumericValue(), 1);
    second->close();
    first->close();
}

// Bad input gives one message in the calculator's own words; the window stays open with what was typed.
TEST_F(SingleScreenWindow, BadInputIsRefusedAndTheInputsStay)
{
    struct Case {
        const char* what;
        // A function rather than a window pointer, so that each window is opened in its own pass
        // of the loop and not while the table is built.
        std::function<TSingleScreenCalc*()> open;
        std::vector<std::pair<const char*, double>> inputs;
        const char* message;
    };
    // The last row takes the largest amounts: price less cash less first mortgage comes to
    // -999,999,999.99, so there is nothing to bridge, and the window must say so instead of
    // overflowing.
    const Case cases[] = {
        {"negative term", [this] { return open<TcalcLoan>(1); },
         {{"oedPV", 100000}, {"oedNumPmts", -360}, {"oedRate", 6}}, "Term less than zero."},
        {"term beyond its field", [this] { return open<TcalcSecMortgage>(1); },
         {{"oedPP", 200000}, {"oedCA", 20000}, {"oedFM", 100000}, {"oedFT", 40000}, {"oedFIR", 6}, {"oedSIR", 9}},
         "Value is not within required range"},
        {"largest amounts, nothing to bridge", [this] { return open<TcalcSecMortgage>(1); },
         {{"oedPP", 999999999.99}, {"oedCA", 999999999.99}, {"oedFM", 999999999.99}, {"oedFT", 360}, {"oedFIR", 6},
          {"oedSIR", 9}},
         "Second Mortgage not required."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        auto* w = c.open();
        for (auto [name, value] : c.inputs)
            edit(w, name)->SetNumericValue(value);
        click(w, "btnCalc");
        ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
        // Only the beginning is compared, so a message may go on with further details.
        EXPECT_TRUE(messages.front().startsWith(c.message)) << messages.front().toStdString();
        EXPECT_TRUE(w->isVisible());
        // Every value typed must still be there, the refused one included.
        for (auto [name, value] : c.inputs)
            EXPECT_NEAR(static_cast<double>(edit(w, name)->NumericValue()), value, 1e-6) << name;
        w->close();
        QApplication::processEvents();
    }
}

// Every calculator of this family opens from the main window under its own title and settings section,
// and a click on its Calc button with the start values gives no crash, only the calculator's own words.
TEST_F(SingleScreenWindow, EachOpensFromTheMainWindow)
{
    // The registry has to be filled before CalculatorByClass can find an entry by its class name.
    RegisterCalculators();
    AppInfo->SetBool("Tips", false);
    TfrmTlyraMain main;
    main.show();
    // The class names are looked up as text and must match the registry exactly. Titles are
    // compared in full, including the two blanks in some of them.
    const std::pair<const char*, const char*> calculators[] = {
        {"TcalcBallPmt", "Balloon Payment Calculator 1"},
        {"TcalcLoan", "Loan Calculator 1"},
        {"TcalcRemBal", "Remaining Balance Calculator 1"},
        {"TcalcSavings", "Savings Calculator 1"},
        {"TcalcAccPmt", "Accelerated Payment  Calculator 1"},
        {"TcalcAffHse", "Affordable House Calculator 1"},
        {"TcalcSecMortgage", "Bridge Loan Calculator 1"},
        {"TcalcAutomobileLoan", "Automobile Loan Calculator - Cash Down 1"},
        {"TcalcMortgageLoan", "Mortgage Loan Calculator - Percent Down 1"},
        {"TcalcInterest", "Compound & Simple Interest Calculator 1"},
        {"TcalcEquivalentRate", "Equivalent Rates Calculator 1"},
        {"TcalcPVAmount", "Present Value of an Amount  Calculator 1"},
        {"TcalcIntRate", "Return On Investment (ROI) Calculator 1"},
    };
    for (auto [cls, title] : calculators) {
        SCOPED_TRACE(cls);
        TCalculatorWindow* w = main.OpenCalculator(CalculatorByClass(cls));
        ASSERT_NE(w, nullptr);
        // Confirms that the registry created a window of this family and not merely some
        // calculator window.
        EXPECT_NE(dynamic_cast<TSingleScreenCalc*>(w), nullptr);
        EXPECT_EQ(w->windowTitle().toStdString(), title);
        messages.clear();
        click(w, "btnCalc");
        // Start values may calculate silently or be refused once; more than one message for a
        // single click is a failure.
        EXPECT_LE(messages.size(), 1);
        EXPECT_TRUE(w->isVisible());
        w->close();
        QApplication::processEvents();
    }
}
