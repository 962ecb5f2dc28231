// The cash-flow wizard: its steps write lines 1 and 2 of the one document the classic window also edits,
// and the figures both windows calculate are the spreadsheet's.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>

#include "cashflow/qledger_rate_change_dlg.h"
#include "cashflow/wizard_calc.h"
#include "platform/widgets/help_service.h"
#include "shell/app_info_xml.h"
#include "tests/cashflow/qledger_window_fixture.h"
#include "tests/support/date_keys.h"

namespace {

using namespace qledger_test;

// Opens wizards and fills their steps the way a user would, through the named controls. The
// helpers' ASSERTs return from the helper alone, so a test goes on after a failed one; the tests
// delete the windows they open.
class WizardTest : public QLedgerWindowTest {
protected:
    TcalcWizard* openWizard(int instance = 1)
    {
        // Cleared before the window is built, so that the check below sees what opening it said,
        // and again before returning, so that a test starts with an empty list.
        messages.clear();
        auto* w = openWindow<TcalcWizard>(instance, false);
        // Unchecked once the window is there, so it has no part in how openWindow built it. A test
        // that must leave this setting as the last window stored it calls openWindow directly.
        w->findChild<QAction*>("mniLoadLast")->setChecked(false);
        // Both report templates are found: the window says nothing and prints.
        QApplication::processEvents();
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_TRUE(w->findChild<QAction*>("mniPrint")->isEnabled());
        EXPECT_TRUE(w->findChild<QAction*>("mniPrintPreview")->isEnabled());
        messages.clear();
        return w;
    }
    static void choose(QWidget* w, const char* box, const QString& text)
    {
        auto* b = w->findChild<QComboBox*>(box);
        ASSERT_NE(b, nullptr) << box;
        // findText gives -1 for a text the box does not list, and the check stops before that
        // index is set, which would leave the box with no choice.
        const int i = b->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        b->setCurrentIndex(i);
        // Qt emits activated when a user picks an item, not when code sets the index, so the
        // signal is sent by hand for the window to react as to a real choice.
        emit b->activated(i);
    }
    // A value typed into a step edit, then the edit left.
    static void typeStep(TcalcWizard* w, const char* name, const char* keys)
    {
        TcoNumEdit* e = edit(w, name);
        ASSERT_NE(e, nullptr) << name;
        // Keys that begin with "U" make the value unknown. Otherwise the unknown text is taken
        // away first and the number set without its commas, so "1,199.10" becomes 1199.1; text
        // that is no number would become 0.
        if (QString::fromLatin1(keys).startsWith('U')) {
            e->SetUnKnownValue(QStringLiteral("Unknown"));
        } else {
            e->SetUnKnownValue(QString());
            e->SetNumericValue(QString::fromLatin1(keys).remove(',').toDouble());
        }
        // Called directly in place of the focus leaving the edit, so the step takes the value even
        // when the window is not shown or active.
        w->LeaveStepField(e);
    }
    // Steps 2 to 4 filled as a newcomer fills them, ending on step 5.
    struct Event {
        const char* name;
        QDate date;
        const char* amount;
        const char* count;
    };
    // Goes through the steps in their order with NextStep and checks the step reached each time,
    // so a step that will not let go is found where it happens. Monthly is chosen for both the
    // payment frequency and the compounding.
    void fillSteps(TcalcWizard* w, const char* rate, Event first, Event second)
    {
        w->GoToStep(TcalcWizard::stInitial);
        choose(w, "cbPmtFreq1", "Monthly");
        auto* r = edit(w, "edtNominalRate1");
        r->setFocus();
        QTest::keyClicks(r, rate);
        choose(w, "cbCompounding1", "Monthly");
        // One row for each event step, in the order event, date, amount, count; the loop below
        // uses the same index for the row, the event and the step.
        const char* fields[2][4] = {{"cbFirstEvent", "edtFirstDate", "edtFirstAmount", "edtFirstPeriod"},
                                    {"cbSecondEvent", "edt2ndDate", "edt2ndAmount", "edt2ndPeriod"}};
        const Event events[2] = {first, second};
        for (int i = 0; i < 2; ++i) {
            w->NextStep();
            // Counts on stSecond following stFirst directly: i = 0 expects the first event's step
            // and i = 1 the second's.
            ASSERT_EQ(w->CurrentStep(), TcalcWizard::stFirst + i);
            choose(w, fields[i][0], events[i].name);
            date(w, fields[i][1], events[i].date);
            typeStep(w, fields[i][2], events[i].amount);
            typeStep(w, fields[i][3], events[i].count);
        }
        w->NextStep();
        ASSERT_EQ(w->CurrentStep(), TcalcWizard::stMore);
    }
};

// One front, two layouts: the same typing gives the same figures in either window.
TEST_F(WizardTest, BothWindowsSolveTheEightPercentLoanAlike)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = wizard ? static_cast<TQLedgerFront*>(openWizard()) : open();
        // The wizard has to be on step 5, where its grid is worked on and Calculate is enabled;
        // the classic window has no steps to go through.
        if (wizard)
            static_cast<TcalcWizard*>(w)->GoToStep(TcalcWizard::stMore);
        typeEightPercentLoan(w, "Unknown", "8");
        w->CalculateCommand();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        // PMT(8%/12, 36, -10000) = 313.3637
        EXPECT_NEAR(w->Document().GetLine(2)->Amount, 313.36, 0.005);
        EXPECT_EQ(shown(w, 2, colAmount), "$313.36");
        // -FV(8%/12, 12, -313.36, 10000) = 6,928.69: the balance right after payment 12 (1 Jan 2027).
        TbufQLedger& doc = w->Document();
        // The payments begin on 1 February 2026, and 334 days later (365 less January's 31) is 1
        // January 2027, the date of the twelfth payment.
        doc.ComputeBalance(doc.GetLine(2)->Date + 334, true);
        EXPECT_NEAR(static_cast<double>(doc.BalanceAtDate), 6928.69, 0.015);
        // Calculating put a figure in place of "Unknown"; this brings the word back, so that the
        // same schedule can be solved for something else.
        w->RestoreUnknownsCommand();
        EXPECT_EQ(w->Grid()->cell(2, colAmount), "Unknown");
        // 12 x RATE(36, -313.36, 10000) = 7.99921 %
        w->EnterCell(2, colAmount, "313.36");
        typeRate(w, "U");
        w->CalculateCommand();
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_EQ(rateBox(w)->GetFormattedText(), "7.9992");
        if (wizard) {
            // The wizard has a second rate box on step 2, which must follow the rate solved on
            // step 5.
            EXPECT_EQ(edit(w, "edtNominalRate1")->GetFormattedText(), "7.9992");
        }
        delete w;
    }
}

// The grid is the front's in both windows: money and rate cells, and the rows it grows by.
TEST_F(WizardTest, BothWindowsShowCellsAndGrowTheGridAlike)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = wizard ? static_cast<TQLedgerFront*>(openWizard()) : open();
        if (wizard)
            static_cast<TcalcWizard*>(w)->GoToStep(TcalcWizard::stMore);
        // The typed 1234.4 is shown with a currency sign, a thousands comma and two decimals. With
        // WholeDollar on, the same cell reads $1,234 without being typed again, so the setting
        // works on what is shown.
        w->EnterCell(1, colAmount, "1234.4");
        EXPECT_EQ(shown(w, 1, colAmount), "$1,234.40");
        w->Document().WholeDollar = true;
        EXPECT_EQ(shown(w, 1, colAmount), "$1,234");
        // Put back before the rate cell is checked, so that the rest of the test runs with cents
        // as it began.
        w->Document().WholeDollar = false;
        w->Grid()->setCurrentCell(2, colEvent);
        w->EnterCell(2, colEvent, "Rate Change");
        // On a Rate Change line the amount column holds a percentage: 5.13 is shown with four
        // decimals and a percent sign, not as money.
        w->EnterCell(2, colAmount, "5.13");
        EXPECT_EQ(shown(w, 2, colAmount), "5.1300%");
        EXPECT_EQ(w->Grid()->model()->index(1, colAmount).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        // The role's value is a set of flags that may also hold a vertical alignment, so the left
        // flag is picked out with & rather than compared with the whole.
        EXPECT_TRUE(w->Grid()->model()->index(1, colAmount).data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft);
        // The heading rows are counted in rowCount, so they are taken off to compare the rows
        // meant for lines.
        const int fixed = w->Grid()->fixedRows();
        EXPECT_EQ(w->Grid()->rowCount() - fixed, 30);
        for (int line = 3; line <= 25; ++line) {
            w->Grid()->setCurrentCell(line, colEvent);
            w->EnterCell(line, colEvent, "Payment");
        }
        ASSERT_EQ(w->Document().LineCount(), 25);
        // The row count is read after a refresh, so the check does not depend on when the grid
        // would grow by itself.
        w->RefreshGrid();
        EXPECT_EQ(w->Grid()->rowCount() - fixed, 35);
        delete w;
    }
}

// Files through either window: a saved schedule reads back equal, the TValue layout refuses what it cannot
// hold and writes nothing, and both windows keep one recent-file list without the autosave document.
TEST_F(WizardTest, BothWindowsSaveReopenAndShareTheRecentFiles)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = wizard ? static_cast<TQLedgerFront*>(openWizard()) : open();
        if (wizard)
            static_cast<TcalcWizard*>(w)->GoToStep(TcalcWizard::stMore);
        typeEightPercentLoan(w, "313.36", "8");
        // Each pass has a file of its own, so the second one cannot read back what the first one
        // wrote.
        const fs::path loan = folder / "Data" / (wizard ? "wizard.QJ1" : "classic.QJ1");
        // The 1 asks for the QJ1 layout; the dialog answers below carry the same choice as their
        // second value, with 2 for the TValue layout.
        w->WriteScheduleFile(loan.string(), 1);
        TQLedgerFront* again = wizard ? static_cast<TQLedgerFront*>(openWizard()) : open();
        ASSERT_TRUE(again->LoadScheduleFile(QString::fromStdString(loan.string())));
        ASSERT_EQ(again->Document().LineCount(), 2);
        for (int i = 1; i <= 2; ++i) {
            // Compared exactly rather than within a tolerance: a saved amount must come back as it
            // was, without rounding on the way.
            EXPECT_EQ(again->Document().GetLine(i)->Amount, w->Document().GetLine(i)->Amount);
            EXPECT_EQ(again->Document().GetLine(i)->DateText, w->Document().GetLine(i)->DateText);
            EXPECT_EQ(again->Document().GetLine(i)->Count, w->Document().GetLine(i)->Count);
        }
        EXPECT_EQ(rateBox(again)->GetFormattedText(), "8.0000");
        delete again;

        // This setting is one the TValue layout cannot hold, which is what makes the save below
        // refuse. It is changed again afterwards, before the five files are saved.
        w->Document().LongInterestPmtMthd = 1;
        const fs::path tvalue = folder / "Data" / "enhanced.tv5";
        // The answer refers to tvalue instead of copying it, so it is good for as long as tvalue
        // lives. The loop below sets other answers, and the end of the pass takes the last one
        // away.
        TQLedgerFront::setDialogAnswer([&](bool, const QString&) { return TQLedgerFront::DialogAnswer{QString::fromStdString(tvalue.string()), 2}; });
        messages.clear();
        trigger(w, "mniSaveAs");
        // The whole list is compared, so a second message would fail the test just as a wrong one
        // would.
        EXPECT_EQ(messages, QStringList{"Enhanced options that are not TValue compatible are being used.\nYou must save as a QJ1 file."});
        EXPECT_FALSE(fs::exists(tvalue));
        w->Document().LongInterestPmtMthd = 3;

        // Five files are saved and four entries are read below, so the oldest, A, and the schedule
        // saved before it fall outside the part that is checked.
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            const fs::path file = folder / "Data" / (std::string(name) + ".QJ1");
            TQLedgerFront::setDialogAnswer([&](bool, const QString&) { return TQLedgerFront::DialogAnswer{QString::fromStdString(file.string()), 1}; });
            ASSERT_TRUE(w->SaveDocumentAs());
        }
        // The autosave is written last on purpose: if it were listed it would stand first and push
        // E.QJ1 down to the second place.
        w->WriteScheduleFile(w->AutosavePath(), 1);
        delete w;
        // The other window lists what this one saved, newest first.
        TQLedgerFront* other = wizard ? static_cast<TQLedgerFront*>(open()) : openWizard();
        QStringList listed;
        for (int i = 1; i <= 4; ++i)
            listed << other->findChild<QAction*>(QStringLiteral("mniFile%1").arg(i))->text();
        EXPECT_EQ(listed, (QStringList{"1. " + QString::fromStdString((folder / "Data" / "E.QJ1").string()),
                                       "2. " + QString::fromStdString((folder / "Data" / "D.QJ1").string()),
                                       "3. " + QString::fromStdString((folder / "Data" / "C.QJ1").string()),
                                       "4. " + QString::fromStdString((folder / "Data" / "B.QJ1").string())}));
        delete other;
        TQLedgerFront::setDialogAnswer(nullptr);
    }
}

// Takes one mortgage through three unknowns in turn: the payment, the rate and the number of
// payments. After each solution the unknown is restored and replaced by a number before the next
// one is made unknown.
TEST_F(WizardTest, DebtStepsGiveTheMortgagePaymentThenItsRateAndTerm)
{
    // Opened on the debt side, which the Loan and Payment events chosen below belong to.
    TcalcWizard* w = openWizard();
    EXPECT_EQ(w->windowTitle(), "Q-Ledger! Wizard 1");
    fillSteps(w, "6", {"Loan", QDate(2026, 1, 1), "200000", "1"}, {"Payment", QDate(2026, 2, 1), "U", "360"});
    TbufQLedger& doc = w->Document();
    ASSERT_EQ(doc.LineCount(), 2);
    EXPECT_EQ(doc.GetLine(1)->KindCode, 8);
    // The count is kept as text as well as a number, because the same field can also hold the word
    // "Unknown".
    EXPECT_EQ(doc.GetLine(2)->CountText, "360");
    EXPECT_TRUE(w->findChild<QToolBar*>("tlbMainMenu")->isVisibleTo(w));
    // On the last step the Next button has no step left to go to, so it carries the name of what
    // it leads to.
    EXPECT_EQ(w->findChild<QPushButton*>("btnNextTab")->text(), "&Schedule...");
    // "Schedule..." calculates; PMT(0.5 %, 360, -200000) = 1,199.10.
    w->NextStep();
    EXPECT_NEAR(doc.GetLine(2)->Amount, 1199.10, 0.005);

    // 12 x RATE(360, -1199.10, 200000) = 5.99999 %
    w->GoToStep(TcalcWizard::stMore);
    w->RestoreUnknownsCommand();
    w->EnterCell(2, colAmount, "1199.10");
    typeRate(w, "U");
    w->CalculateCommand();
    // With 1,199.10 as the payment the rate is 5.99999 %, which four decimals show as 6.0000. Both
    // rate boxes are read, as the value was solved from step 5 and step 2 must agree.
    EXPECT_EQ(edit(w, "edtNominalRate2")->GetFormattedText(), "6.0000");
    EXPECT_EQ(edit(w, "edtNominalRate1")->GetFormattedText(), "6.0000");
    // NPER(0.5 %, -1199.10, 200000) = 360.0009
    w->RestoreUnknownsCommand();
    TcoNumEdit* rate = edit(w, "edtNominalRate2");
    // The rate box still stands for an unknown, so that text is removed first. EditChange is then
    // emitted by hand to tell the window about a value that was set by code and not typed.
    rate->SetUnKnownValue(QString());
    rate->SetNumericValue(6);
    emit rate->EditChange();
    w->EnterCell(2, colPeriods, "Unknown");
    w->CalculateCommand();
    // The exact term is 360.0009 payments, and the line must hold the whole number 360, not one
    // more for the small remainder.
    EXPECT_EQ(doc.GetLine(2)->Count, 360);
    delete w;
}

// The step-2 rate box as typed and left: "-" refused under Continuous compounding, and a rate above 999 in
// magnitude taken as 0 (step 5's box the same).
TEST_F(WizardTest, StepTwoRateRefusesANegativeContinuousRateAndTakesOneAbove999AsZero)
{
    // The window is shown and made active because the rows below work by focus and real keys: a
    // box takes its value when Tab leaves it.
    TcalcWizard* w = openWizard();
    w->show();
    QApplication::setActiveWindow(w);
    struct Row {
        const char* box;
        const char* compounding;
        const char* keys;
        const char* message;  // empty: none
        const char* shown;
        // The rate the window and the document must hold after the box is left, whether or not a
        // message was given.
        double rate;
    } rows[] = {
        {"edtNominalRate1", "Monthly", "5", "", "5.0000", 5},
        {"edtNominalRate1", "Continuous", "-5", "Negative interest rates are not allowed with Continuous compounding.",
         "5.0000", 5},
        {"edtNominalRate1", "Monthly", "-5", "", "-5.0000", -5},
        {"edtNominalRate1", "Monthly", "999.5", "", "0.0000", 0},
        {"edtNominalRate1", "Monthly", "999", "", "999.0000", 999},
        {"edtNominalRate1", "Monthly", "0", "", "0.0000", 0},
        {"edtNominalRate2", "Monthly", "999.5", "", "0.0000", 0},
        {"edtNominalRate2", "Continuous", "-5", "Negative interest rates are not allowed with Continuous compounding.",
         "5.0000", 5},
    };
    // All rows run in one window, so each one starts from the rate the row before left. No
    // Continuous row follows a negative rate, so choosing that compounding is not itself what is
    // tested.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.box) + " " + r.compounding + " " + r.keys);
        const bool stepTwo = std::string(r.box) == "edtNominalRate1";
        w->GoToStep(stepTwo ? TcalcWizard::stInitial : TcalcWizard::stMore);
        choose(w, stepTwo ? "cbCompounding1" : "cbCompounding2", r.compounding);
        TcoNumEdit* box = edit(w, r.box);
        box->setFocus();
        // Selects what the box holds, so that the keys replace the earlier rate rather than being
        // added to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        // Cleared after the compounding was chosen, so that the messages compared below come from
        // typing and leaving the box.
        messages.clear();
        // Under Continuous the minus is refused but the 5 after it still goes in, so "-5" ends as
        // 5. The last row shows this plainly: the rate before it was 0, so the 5.0000 cannot be
        // the old value kept.
        QTest::keyClicks(box, r.keys);
        QTest::keyClick(box, Qt::Key_Tab);
        // Joining the messages makes one comparison serve both kinds of row: an empty text means
        // that none was given, and a second message would not match.
        EXPECT_EQ(messages.join("\n").toStdString(), r.message);
        EXPECT_EQ(box->GetFormattedText().toStdString(), r.shown);
        EXPECT_DOUBLE_EQ(w->AnnualRateValue(), r.rate);
        EXPECT_DOUBLE_EQ(w->Document().AnnualRate, r.rate);
        // The twin shows the same rate.
        EXPECT_EQ(edit(w, stepTwo ? "edtNominalRate2" : "edtNominalRate1")->GetFormattedText().toStdString(), r.shown);
        if (*r.message)
            shot(w, (std::string("wizard_negative_refused_") + r.box + ".png").c_str());
    }
    delete w;
}

// Checks that the side chosen on step 1 decides which events the steps offer, solves the
// withdrawal, and then reopens the saved file in a new wizard to see that side and values come
// back.
TEST_F(WizardTest, InvestmentStepsListTheirSideAndSolveTheWithdrawal)
{
    TcalcWizard* w = openWizard();
    w->findChild<QRadioButton*>("rbInvestmentCashFlow")->click();
    EXPECT_FALSE(w->Document().IsDebt);
    EXPECT_EQ(w->findChild<QLabel*>("Label10")->text(), "usually the amount invested or deposited.");
    w->GoToStep(TcalcWizard::stFirst);
    auto* first = w->findChild<QComboBox*>("cbFirstEvent");
    // findText gives -1 for a missing item, so below 0 means that the debt side's Loan is not
    // offered, and 0 or more that Deposit is.
    EXPECT_LT(first->findText("Loan"), 0);
    EXPECT_GE(first->findText("Deposit"), 0);
    // The 120 monthly deposits run from January 2026 to December 2035, so the first withdrawal
    // comes one month after the last deposit. That month is why the expected value below uses FV
    // and PMT with payments at the start of the period.
    fillSteps(w, "6", {"Deposit", QDate(2026, 1, 1), "300", "120"}, {"Withdrawal", QDate(2036, 1, 1), "U", "60"});
    w->CalculateCommand();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    // PMT(0.5 %, 60, -FV(0.5 %, 120, -300, 0, 1), 0, 1) = 950.47
    EXPECT_NEAR(w->Document().GetLine(2)->Amount, 950.47, 0.005);

    // A saved investment reopens with its type and its values in the steps.
    const std::string file = (folder / "Data" / "saving.qj1").string();
    // Saved after the calculation, and the window is deleted before the file is read, so the
    // values checked below can come from the file alone.
    w->WriteScheduleFile(file, 1);
    delete w;
    TcalcWizard* again = openWizard();
    ASSERT_TRUE(again->LoadScheduleFile(QString::fromStdString(file)));
    // The new wizard was not told which side to take; the radio button has to follow the file.
    EXPECT_TRUE(again->findChild<QRadioButton*>("rbInvestmentCashFlow")->isChecked());
    EXPECT_EQ(edit(again, "edtNominalRate1")->GetFormattedText(), "6.0000");
    again->GoToStep(TcalcWizard::stFirst);
    EXPECT_EQ(again->findChild<QComboBox*>("cbFirstEvent")->currentText(), "Deposit");
    EXPECT_EQ(edit(again, "edtFirstPeriod")->NumericValue(), 120);
    again->GoToStep(TcalcWizard::stSecond);
    EXPECT_EQ(again->findChild<QComboBox*>("cbSecondEvent")->currentText(), "Withdrawal");
    delete again;
}

// The investment side solving its rate, then its term: 120 monthly deposits of 300 from January 2026 and
// withdrawals of 950.47 from January 2036. PMT(0.5 %, 60, -FV(0.5 %, 120, -300, 0, 1), 0, 1) = 950.4741, so
// the 950.47 typed earn a little less than 6 %: the rate that makes the deposits' value at the first
// withdrawal equal the withdrawals', found by bisection in python3 decimal, is 5.999945 %. At 6 % the
// withdrawals number NPER(0.5 %, 950.47, -FV(0.5 %, 120, -300, 0, 1), 0, 1) = 60.0000.
TEST_F(WizardTest, InvestmentStepsSolveTheRateAndTheNumberOfWithdrawals)
{
    TcalcWizard* w = openWizard();
    w->findChild<QRadioButton*>("rbInvestmentCashFlow")->click();
    fillSteps(w, "6", {"Deposit", QDate(2026, 1, 1), "300", "120"}, {"Withdrawal", QDate(2036, 1, 1), "950.47", "60"});
    // The rate is made unknown last, when both amounts and both counts are already numbers, as one
    // kind of unknown is allowed at a time.
    typeRate(w, "U");
    w->CalculateCommand();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(edit(w, "edtNominalRate2")->GetFormattedText(), "5.9999");
    // The box shows four decimals, so the stored rate is compared as well: the tolerance of
    // 0.000005 tells 5.999945 from 6, which the steps were filled with.
    EXPECT_NEAR(w->Document().AnnualRate, 5.999945, 0.000005);

    // Brings the unknown rate back so that it can be replaced: the rate must be a known 6 before
    // the number of withdrawals may become unknown.
    w->RestoreUnknownsCommand();
    TcoNumEdit* rate = edit(w, "edtNominalRate2");
    rate->SetUnKnownValue(QString());
    rate->SetNumericValue(6);
    emit rate->EditChange();
    w->EnterCell(2, colPeriods, "Unknown");
    w->CalculateCommand();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(w->Document().GetLine(2)->Count, 60);
    delete w;
}

// With monthly lines in the schedule a weekly compounding is refused and the earlier choice put
// back, while the other four cases are taken. The refusal comes first, when the box still holds
// the Monthly that fillSteps chose.
TEST_F(WizardTest, CompoundingMustFitTheRepeatingLines)
{
    TcalcWizard* w = openWizard();
    fillSteps(w, "6", {"Loan", QDate(2026, 1, 1), "200000", "1"}, {"Payment", QDate(2026, 2, 1), "U", "360"});
    w->GoToStep(TcalcWizard::stInitial);
    auto* box = w->findChild<QComboBox*>("cbCompounding1");
    const struct {
        const char* compounding;
        bool fits;
    } cases[] = {{"Weekly", false}, {"Daily", true}, {"Continuous", true}, {"Exact/Simple", true}, {"Monthly", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compounding);
        messages.clear();
        // Read before the choice is made, because after a refusal the box must show this text
        // again.
        const QString before = box->currentText();
        choose(w, "cbCompounding1", c.compounding);
        if (c.fits) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
            EXPECT_EQ(box->currentText(), c.compounding);
        } else {
            // Fatal, unlike the checks around it, because the next line reads the first message
            // and there must be one.
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0], "That compound period cannot be used with the current cash flow periods.");
            EXPECT_EQ(box->currentText(), before);
        }
        // Step 5's compounding box is checked after refusals too: both boxes must go back
        // together, not just change together.
        EXPECT_EQ(w->findChild<QComboBox*>("cbCompounding2")->currentText(), box->currentText());
    }
    // Simple interest is the U.S. Rule, and takes the compounding box away.
    w->findChild<QCheckBox*>("cbSimpleInterest")->click();
    EXPECT_EQ(w->Document().ComputeMethod, 1);
    // The document's method alone would not show that the user can no longer pick a compounding,
    // so the box's state is checked with it.
    EXPECT_FALSE(box->isEnabled());
    delete w;
}

// Two entries are refused on the way through the steps: a second kind of unknown, and a count of
// nothing. In both cases the message is checked together with what the line holds afterwards.
TEST_F(WizardTest, StepRefusalsSayWhyAndKeepTheLine)
{
    TcalcWizard* w = openWizard();
    w->GoToStep(TcalcWizard::stFirst);
    // The first unknown is an amount, which is accepted. The unknown count typed on the next step
    // would be a second kind beside it, and so is refused.
    typeStep(w, "edtFirstAmount", "U");
    EXPECT_EQ(w->Document().GetLine(1)->AmountText, "Unknown");
    w->NextStep();
    typeStep(w, "edt2ndPeriod", "U");
    ASSERT_FALSE(messages.isEmpty());
    // The last message is the one compared, so earlier ones would not matter; the fatal check
    // above makes sure there is a last one.
    EXPECT_EQ(messages.back(), "Unknown values can only be calculated for one variable type at a time");
    EXPECT_NE(w->Document().GetLine(2)->CountText, "Unknown");
    messages.clear();
    // An empty count is one occurrence, said so.
    TcoNumEdit* count = edit(w, "edt2ndPeriod");
    count->SetUnKnownValue(QString());
    // The value is set to 0 to stand for an emptied edit. The messages are cleared once more after
    // it, so that what is read below was said by leaving the field.
    count->SetNumericValue(0);
    messages.clear();
    w->LeaveStepField(count);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.back(), "Invalid value for #Periods.");
    EXPECT_EQ(w->Document().GetLine(2)->Count, 1);
    delete w;
}

// Gathers several small rules of the wizard's window: its run counter, the titles and settings
// sections of numbered windows, the Help menu, the grid's column widths and the step that shows
// the tool bar.
TEST_F(WizardTest, SettingsCountsBoundsColumnsAndMenus)
{
    // Read before the window opens, since opening it adds one; the test compares with this value
    // and not with a fixed number, as earlier runs may have counted too.
    const int before = AppInfo->ReadInteger("QLedgerWMain", "RunTimes", 0);
    TcalcWizard* w = openWizard();
    EXPECT_EQ(AppInfo->ReadInteger("QLedgerWMain", "RunTimes", 0), before + 1);
    TcalcWizard* second = openWizard(2);
    EXPECT_EQ(second->windowTitle(), "Q-Ledger! Wizard 2");
    // The second window keeps its bounds in a section that ends in its number, so two wizards do
    // not write over each other's size and place.
    EXPECT_EQ(second->BoundsSection(), "QLedgerWMain2");
    delete second;
    // Only "Contents..." in Help; no help box and no row colours item.
    QMenu* help = w->findChild<QMenu*>("mniHelp");
    QStringList items;
    for (QAction* a : help->actions())
        if (a->isVisible())
            items << a->text();
    EXPECT_EQ(items, QStringList{"Contents..."});
    EXPECT_FALSE(w->findChild<QAction*>("mniHelpBox")->isVisible());
    EXPECT_FALSE(w->findChild<QAction*>("mniAlternateRowColors")->isVisible());
    // A grid 1,022 pixels wide.
    w->GoToStep(TcalcWizard::stMore);
    w->Grid()->resize(1022, 300);
    QApplication::processEvents();
    // The eight widths add up to 1,000 of the grid's 1,022 pixels, and each one is checked, not
    // just their sum.
    const int widths[] = {40, 150, 120, 150, 100, 170, 120, 150};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(w->Grid()->columnWidth(c), widths[c]) << c;
    // The tool bar shows on step 5 only.
    w->GoToStep(TcalcWizard::stFirst);
    // isVisibleTo asks whether the bar would show if the window did. The window is not shown in
    // this test, so isVisible would be false on every step and prove nothing.
    EXPECT_FALSE(w->findChild<QToolBar*>("tlbMainMenu")->isVisibleTo(w));
    EXPECT_FALSE(w->findChild<QAction*>("mniCalculate")->isEnabled());
    w->GoToStep(TcalcWizard::stMore);
    EXPECT_TRUE(w->findChild<QAction*>("mniCalculate")->isEnabled());
    delete w;
}

// Switching the type starts a new schedule, so filled steps bring up the save question. Cancel
// must undo the switch as a whole, radio button included, and No must go through with it.
TEST_F(WizardTest, TheTypeSwitchAsksAboutUnsavedWorkAndCancelKeepsIt)
{
    TcalcWizard* w = openWizard();
    fillSteps(w, "6", {"Loan", QDate(2026, 1, 1), "200000", "1"}, {"Payment", QDate(2026, 2, 1), "U", "360"});
    w->GoToStep(TcalcWizard::stType);
    // The answer is set before the click because the question is asked while the click is being
    // handled.
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    w->findChild<QRadioButton*>("rbInvestmentCashFlow")->click();
    EXPECT_EQ(w->Document().LineCount(), 2);
    // The click had already moved the choice to the investment side, so the window has to move it
    // back for the button to agree with the schedule it kept.
    EXPECT_TRUE(w->findChild<QRadioButton*>("rbDebtCashFlow")->isChecked());
    platform::ui::setAskAnswer(QMessageBox::No);
    w->findChild<QRadioButton*>("rbInvestmentCashFlow")->click();
    // The two filled lines are gone and the new schedule has one line, on the investment side.
    EXPECT_EQ(w->Document().LineCount(), 1);
    EXPECT_FALSE(w->Document().IsDebt);
    delete w;
}

// Which commands a step and the schedule's content allow.
TEST_F(WizardTest, MenuStateByStepAndContent)
{
    // One window serves all cases, so the one-line cases stand first: once the second line exists,
    // the later cases keep it.
    TcalcWizard* w = openWizard();
    const struct {
        int step;
        bool twoLines;
        // Calculate depends on the step, and is allowed on step 5 even with one line. The balance
        // and the schedule depend on the second line, and are allowed on step 3 as well once it is
        // there.
        bool calculate, balance, schedule;
    } cases[] = {
        {TcalcWizard::stType, false, false, false, false},
        {TcalcWizard::stMore, false, true, false, false},
        {TcalcWizard::stFirst, true, false, true, true},
        {TcalcWizard::stMore, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step + 1 << (c.twoLines ? ", two lines" : ", one line"));
        if (c.twoLines && w->Document().LineCount() < 2) {
            w->GoToStep(TcalcWizard::stSecond);
            ASSERT_EQ(w->Document().LineCount(), 2);
        }
        w->GoToStep(c.step);
        EXPECT_EQ(w->findChild<QAction*>("mniCalculate")->isEnabled(), c.calculate);
        // Insert Line follows the same rule as Calculate, and the charts below the same rule as
        // the schedule, so the table has no columns of their own for them.
        EXPECT_EQ(w->findChild<QAction*>("mniInsertLine")->isEnabled(), c.calculate);
        EXPECT_EQ(w->findChild<QAction*>("mniBalance")->isEnabled(), c.balance);
        EXPECT_EQ(w->findChild<QAction*>("mniCashFlowOrAmort")->isEnabled(), c.schedule);
        EXPECT_EQ(w->findChild<QAction*>("mniCharts")->isEnabled(), c.schedule);
    }
    delete w;
}

// Each window keeps its last schedule apart: the wizard's in the data folder ("Last2.qj1" for the second
// wizard), the classic window's beside the settings, so closing one never replaces what the other reopens.
TEST_F(WizardTest, TheWizardReopensItsOwnLastScheduleNotTheClassicWindows)
{
    platform::ui::setAskAnswer(QMessageBox::No);  // the closes' save question: the autosave keeps the work
    // Both settings are needed: one makes a closing window write its last schedule, the other
    // makes the next window read it.
    auto keepLast = [](TQLedgerFront* w) {
        w->findChild<QAction*>("mniSaveLast")->setChecked(true);
        w->findChild<QAction*>("mniLoadLast")->setChecked(true);
    };
    TcalcWizard* wizard = openWizard();
    keepLast(wizard);
    wizard->GoToStep(TcalcWizard::stMore);
    typeEightPercentLoan(wizard, "313.36", "8");
    EXPECT_EQ(fs::path(wizard->AutosavePath()), folder / "Data" / "Last.qj1");
    // The pointer becomes null if closing already deletes the window. Deleting through it then
    // does nothing, and otherwise removes a window that was merely closed.
    QPointer<TcalcWizard> alive(wizard);
    wizard->close();
    delete alive.data();

    // The classic window closes after the wizard with a different schedule. Were the two to share
    // one file, the savings plan would now be the newest and the wizard would reopen that.
    TcalcQLedger* classic = open();
    keepLast(classic);
    TypeSavingsPlan(classic);
    QPointer<TcalcQLedger> classicAlive(classic);
    classic->close();
    delete classicAlive.data();
    EXPECT_TRUE(fs::exists(folder / "Last.qj1"));

    // Opened without openWizard, which expects no schedule to be loaded and would uncheck the very
    // setting this test relies on.
    auto* again = openWindow<TcalcWizard>(1, false);
    ASSERT_EQ(again->Document().LineCount(), 2);
    // The 10,000 and the 36 payments are those typed into the wizard, and the debt flag below
    // confirms that it is the loan and not the savings plan.
    EXPECT_EQ(again->Document().GetLine(1)->Amount, 10000);
    EXPECT_EQ(again->Document().GetLine(2)->Count, 36);
    EXPECT_NEAR(again->Document().GetLine(2)->Amount, 313.36, 0.005);
    EXPECT_TRUE(again->Document().IsDebt);
    EXPECT_EQ(again->windowTitle(), "Q-Ledger! Wizard");  // the last schedule opens untitled: the bare title
    delete again;
    TcalcWizard* second = openWizard(2);
    EXPECT_EQ(fs::path(second->AutosavePath()), folder / "Data" / "Last2.qj1");
    delete second;
}

// Help from the wizard, by its menu, its tool button or F1, opens the wizard's own page (the classic
// window's names the same context and keeps its page).
TEST_F(WizardTest, HelpOpensTheWizardsOwnPage)
{
    platform::ui::HelpService& help = platform::ui::HelpService::instance();
    // Gives the file name of the page on view, or an empty text if none is. It then closes the
    // help, so the next check cannot pass on a page left open by the one before.
    auto opened = [&] {
        // The name is copied before closeAll, after which the help window may no longer show the
        // page.
        const QString page = help.window() && help.window()->isVisible() ? help.window()->source().fileName() : QString();
        help.closeAll();
        QApplication::processEvents();
        return page;
    };
    TcalcWizard* w = openWizard();
    w->show();
    QApplication::processEvents();
    trigger(w, "mniContents");
    EXPECT_EQ(opened(), "cash_flow_wizard.html");
    // The help button is tried on step 5 because that is the step on which the tool bar shows.
    w->GoToStep(TcalcWizard::stMore);
    QApplication::processEvents();
    auto* button = w->findChild<QToolButton*>("btnHelp");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(opened(), "cash_flow_wizard.html");
    w->GoToStep(TcalcWizard::stFirst);
    // F1 is sent to the widget that has the focus, and there is none to ask for unless the window
    // is active; hence the activation, the focus and the handling of events before the key.
    w->activateWindow();
    edit(w, "edtFirstAmount")->setFocus();
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(opened(), "cash_flow_wizard.html");
    // The page itself: the steps, both examples and the way to the classic page.
    QFile page(help.topicFileFor(w, kHelpContext));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    // 1,199.10 and 950.47 are the results that the debt and the investment tests above solve, so
    // the page's examples must agree with what the wizard calculates.
    for (const char* part : {"First Cash Flow", "1,199.10", "950.47", "href=\"cash_flow_schedule.html\""})
        EXPECT_TRUE(html.contains(QString::fromUtf8(part))) << part;
    delete w;

    TcalcQLedger* classic = open();
    trigger(classic, "mniContents");
    EXPECT_EQ(opened(), "cash_flow_schedule.html");
    delete classic;
}

// The steps' texts by control, on either side: the two sides share the fixed lines, the debt side's
// compounding sentence ends on a line of its own, and the table's slips are mended.
TEST_F(WizardTest, StepTextsAndHintsByControlOnBothSides)
{
    TcalcWizard* w = openWizard();
    // Three cases are told apart on the investment side: null repeats the debt text, another text
    // replaces it, and an empty one means that the label is blank and hidden.
    const struct {
        const char* name;
        const char* debt;
        const char* investment;  // null: as on the debt side
    } labels[] = {
        {"Label1", "Cash can move in either of two directions - in (credit) or out (debit). A series of cash movements over a period of time is", nullptr},
        {"Label3", "\"Interest Rate Change Events\" which occurs when the interest rate is set or changed.", nullptr},
        {"Label31", "The Q-Ledger! Wizard will help you evaluate any cash flow. At the simplest level you can solve for any unknown be it the", nullptr},
        {"Label38", "a cash flow (or amortization schedule) that you can print, save or export to Word or Excel.", nullptr},
        {"Label4", "of one (or more) loan events and a series of payment events.", nullptr},
        {"Label8", "What cash flow type would you like to analyze?:", nullptr},
        {"Label9", "Please don't be concerned if some terms in the above text aren't initially clear. Just go with the flow for now! ;-)", nullptr},
        {"Label39", "Periodic interest is calculated based on an \"Annual Interest Rate\". Enter the annual rate as a percentage.", nullptr},
        {"Label40", "Don't enter the percent sign. Example, if the interest rate is 5 1/2% then enter '5.5'.", nullptr},
        {"Label45", "with most loans because the payment amount exceeds the periodic interest due. If you are not sure what the",
         "what the \"Compounding Frequency\" is, set it equal to the \"Cash Flow Frequency\"."},
        {"Label23", "\"Compounding Frequency\" is, set it equal to the \"Payment Frequency\".", ""},
        {"Label13", "What &event type do you want to select for the origination event?:", nullptr},
        {"Label25", "And the &second event occurs on what date?:", nullptr},
        {"Label27", "Enter the &amount for the first event. (Type a \"U\" if this is \"Unknown\".):",
         "Enter the &amount for this event. (Type a \"U\" if this is \"Unknown\".):"},
        {"Label48", "Click the \"Calc\" button to solve for the unknown value. See \"Help\" for ways to change interest rates, make extra payments,", nullptr},
        {"Label63", "skip payments etc. You may edit any cash flow, and you may insert new cash flows using the below buttons.", nullptr},
        {"Label64", "Also, once you are familiar with the concepts, you may skip steps 1 through 4 and come directly to this step.", nullptr},
        {"lblLabel2", "Note?:", nullptr},
        {"lblNominalRate1", "Enter the &annual interest rate (Type \"U\" for \"Unknown\".):", nullptr},
    };
    for (bool debt : {true, false}) {
        SCOPED_TRACE(debt ? "debt" : "investment");
        w->GoToStep(TcalcWizard::stType);
        w->findChild<QRadioButton*>(debt ? "rbDebtCashFlow" : "rbInvestmentCashFlow")->click();
        // Fatal because the texts below are picked by side; comparing them on the wrong side would
        // give a list of failures that hide the real one.
        ASSERT_EQ(w->Document().IsDebt, debt);
        for (const auto& l : labels) {
            auto* label = w->findChild<QLabel*>(l.name);
            ASSERT_NE(label, nullptr) << l.name;
            const char* text = debt || !l.investment ? l.debt : l.investment;
            EXPECT_EQ(label->text(), QString::fromUtf8(text)) << l.name;
            // Visibility is asked relative to the label's parent, as the labels lie on several
            // steps and those on a page not in front would otherwise count as hidden.
            EXPECT_EQ(label->isVisibleTo(label->parentWidget()), *text != 0) << l.name;
        }
        // No explanatory line of any step is left empty or stops without its end.
        for (QLabel* label : w->findChild<QTabWidget*>("pgcSteps")->findChildren<QLabel*>()) {
            // A label hidden on purpose, like Label23 on the investment side, is passed over: it
            // is empty by design and nobody sees it.
            if (label->objectName().startsWith("Label") && label->isVisibleTo(label->parentWidget())) {
                EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
            }
        }
    }
    const struct {
        const char* name;
        const char* hint;
    } hints[] = {
        {"mniBalance", "Calculate a balance at any point in the cash flow"},
        {"mniSaveAs", "Save the active schedule with a new name"},
        {"mniCut", "Cut the selection and put it on the Clipboard"},
        {"mniComputeSettings", "Show or hide the Amortization settings"},
    };
    for (const auto& h : hints)
        EXPECT_EQ(w->findChild<QAction*>(h.name)->statusTip(), h.hint) << h.name;
    EXPECT_EQ(w->findChild<QLineEdit*>("edtLabel1")->toolTip(), "Label for amortization schedule.");
    EXPECT_EQ(w->findChild<QLabel*>("lblNominalRate1")->toolTip(), "Nominal Annual Rate");
    EXPECT_EQ(w->findChild<QPushButton*>("btnRate1")->toolTip(), "Click to see rate details.");
    auto* steps = w->findChild<QTabWidget*>("pgcSteps");
    // Tabs are counted from 0 and steps from 1, so tab 1 is step 2 and tab 3 the second cash
    // flow's step.
    EXPECT_EQ(steps->tabText(1), "Step 2 - Initial Values");
    EXPECT_EQ(steps->tabToolTip(3), "Second Cash Flow..");
    delete w;
}

// The step texts wrap: the longer lines of the investment side never widen the window.
TEST_F(WizardTest, TheWidthStaysWhenTheSideChanges)
{
    platform::ui::setAskAnswer(QMessageBox::No);  // the switch's save question
    TcalcWizard* w = openWizard();
    w->show();
    w->resize(868, 595);
    QApplication::processEvents();
    // Read back after the resize was handled, so the checks compare with the width the window
    // really got and not with the one asked for.
    const int width = w->width();
    // The investment side comes first because the wizard opens on the debt side: the first pass
    // changes the side and the second changes it back.
    for (bool debt : {false, true}) {
        SCOPED_TRACE(debt ? "debt" : "investment");
        w->GoToStep(TcalcWizard::stType);
        w->findChild<QRadioButton*>(debt ? "rbDebtCashFlow" : "rbInvestmentCashFlow")->click();
        for (int step = 0; step < TcalcWizard::kSteps; ++step) {
            w->GoToStep(step);
            // Lets the layout settle after each step, since a window forced wider by its contents
            // grows when the layout is worked out.
            QApplication::processEvents();
            EXPECT_EQ(w->width(), width) << "step " << step + 1;
            // The smallest width the contents ask for is checked too: a hint above the width would
            // mean that the step no longer fits, even if the window had not grown yet.
            EXPECT_LE(w->minimumSizeHint().width(), width) << "step " << step + 1;
        }
    }
    delete w;
}

// Two wizards on two files: each caption names its own file, and New gives back the title with the
// window's number.
TEST_F(WizardTest, TwoWindowsOnTwoFilesNameTheirOwnFile)
{
    const fs::path one = folder / "Data" / "one.qj1", two = folder / "Data" / "two.qj1";
    writeCalculatedLoan(one);
    // The second file has 24 payments, so a window that had read the other's file would be found
    // by its count as well as by its caption.
    writeCalculatedLoan(two, "24");
    TcalcWizard* first = openWizard();
    TcalcWizard* second = openWizard(2);
    EXPECT_EQ(second->windowTitle(), "Q-Ledger! Wizard 2");
    ASSERT_TRUE(first->LoadScheduleFile(QString::fromStdString(one.string())));
    ASSERT_TRUE(second->LoadScheduleFile(QString::fromStdString(two.string())));
    // With a file open the caption names the file and leaves out the window's number, in the
    // second wizard as in the first.
    EXPECT_EQ(first->windowTitle(), "Q-Ledger! Wizard  - [one.qj1]");
    EXPECT_EQ(second->windowTitle(), "Q-Ledger! Wizard  - [two.qj1]");
    EXPECT_EQ(second->Document().GetLine(2)->Count, 24);
    // The answer to the save question, should New ask it before it drops the schedule.
    platform::ui::setAskAnswer(QMessageBox::No);
    trigger(second, "mniNew");
    EXPECT_EQ(second->windowTitle(), "Q-Ledger! Wizard 2");
    // New in the second window must leave the first window's caption alone.
    EXPECT_EQ(first->windowTitle(), "Q-Ledger! Wizard  - [one.qj1]");
    delete second;
    delete first;
}

// A file opened from any step, by its name or a recent item, is shown from step 1, as is the work after
// the Open dialog was cancelled; a file that has gone is said and leaves the work on its step.
TEST_F(WizardTest, OpeningAFileBeginsAtStepOne)
{
    // The file holds 24 payments and each route starts with 30 typed, so the count read at the end
    // tells whether the file was loaded or the work kept.
    const fs::path loan = folder / "Data" / "loan.qj1";
    writeCalculatedLoan(loan, "24");
    TcalcWizard* w = openWizard();
    platform::ui::setAskAnswer(QMessageBox::No);
    // The routes run in this order in one window: the recent item of the second one is the file
    // that the first one opened. The functions refer to the window and the path, which outlive the
    // table.
    const struct {
        std::function<void()> open;
        int step;
        int count;
    } routes[] = {
        {[&] { w->LoadScheduleFile(QString::fromStdString(loan.string())); }, TcalcWizard::stType, 24},
        {[&] { trigger(w, "mniFile1"); }, TcalcWizard::stType, 24},
        {[&] {  // the Open dialog cancelled
             // An answer with nothing filled in stands for a cancelled dialog. The work is kept,
             // count 30, but is shown from step 1 all the same.
             TQLedgerFront::setDialogAnswer([](bool, const QString&) { return TQLedgerFront::DialogAnswer{}; });
             trigger(w, "mniOpen");
         },
         TcalcWizard::stType, 30},
        {[&] { w->LoadScheduleFile(QString::fromStdString((folder / "Data" / "gone.qj1").string())); },
         TcalcWizard::stMore, 30},
    };
    for (const auto& route : routes) {
        // Every route begins on step 5, so that ending on step 1 shows a move, and staying on step
        // 5, as for the missing file, shows that there was none.
        w->GoToStep(TcalcWizard::stMore);
        w->EnterCell(2, colPeriods, "30");
        route.open();
        EXPECT_EQ(w->CurrentStep(), route.step);
        EXPECT_EQ(w->Document().GetLine(2)->Count, route.count);
    }
    delete w;
}

// On the way to the schedule or the charts the wizard says which step failed, as a warning.
TEST_F(WizardTest, TheWayToTheScheduleNamesTheCalculationThatFailed)
{
    TcalcWizard* w = openWizard();
    w->GoToStep(TcalcWizard::stMore);
    typeEightPercentLoan(w, "Unknown", "8");
    w->Grid()->setCurrentCell(3, colEvent);
    w->EnterCell(3, colEvent, "Rate Change");
    // EnterCell returns before the rate dialog is up, and the dialog then holds processEvents
    // until it is closed. The timer fires inside the dialog's own event loop, where it can fill in
    // the rate and press OK.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmRateChangeDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->SetRate("10");
        dialog->findChild<QPushButton*>("btnOk")->click();
    });
    QApplication::processEvents();
    ASSERT_EQ(w->Document().LineCount(), 3);
    auto* pages = w->findChild<QTabWidget*>("pgcInputs");
    for (const char* route : {"mniCashFlowOrAmort", "mniCharts"}) {
        SCOPED_TRACE(route);
        messages.clear();
        trigger(w, route);
        EXPECT_EQ(messages, QStringList{"Error in calculation : A rate change event can not be on the last line in "
                                        "the cash flow when calculating."});
        // The failed calculation must keep the first page in front, so that no schedule or chart
        // is shown, and must leave all three lines for the user to correct.
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(w->Document().LineCount(), 3);
    }
    delete w;
}

// Each step as the user sees it, at the design size and widened.
TEST_F(WizardTest, StepsOnScreen)
{
    TcalcWizard* w = openWizard();
    w->show();
    w->resize(868, 595);
    fillSteps(w, "6", {"Loan", QDate(2026, 1, 1), "200000", "1"}, {"Payment", QDate(2026, 2, 1), "U", "360"});
    // One picture for each step, picked by the step's number counted from 0.
    const char* files[] = {"wizard_step1.png", "wizard_step2.png", "wizard_step3.png", "wizard_step4.png", "wizard_step5.png"};
    for (int step = 0; step < TcalcWizard::kSteps; ++step) {
        w->GoToStep(step);
        QApplication::processEvents();
        shot(w, files[step]);
    }
    // Steps 2 to 4 frame their controls under the step's name, whole at the design size.
    const struct {
        int step;
        const char *group, *title, *field;
    } frames[] = {{TcalcWizard::stInitial, "gbxInitialValue", " Initial Values ", "edtNominalRate1"},
                  {TcalcWizard::stFirst, "gbxFirstCashFlow", " First Cash Flow ", "edtFirstAmount"},
                  {TcalcWizard::stSecond, "gbxSecondCashFlow", " Second Cash Flow ", "edt2ndAmount"}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.group);
        w->GoToStep(f.step);
        QApplication::processEvents();
        auto* group = w->findChild<QGroupBox*>(f.group);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), f.title);
        // It is not enough that the frame is there: the step's field must lie inside it, at
        // whatever depth.
        EXPECT_TRUE(group->isAncestorOf(w->findChild<QWidget*>(f.field)));
        // A frame given less height than its contents need at least would cut them off, so the
        // height it got is compared with that minimum.
        EXPECT_LE(group->minimumSizeHint().height(), group->height());
    }
    // At the design size every step's tab is in view, none behind scroll arrows.
    QTabBar* stepTabs = w->findChild<QTabWidget*>("pgcSteps")->tabBar();
    for (int step = 0; step < TcalcWizard::kSteps; ++step) {
        // A tab bar that has scrolled gives tabs out of view a negative left edge or a right edge
        // beyond its width, so both ends are checked for each tab.
        EXPECT_GE(stepTabs->tabRect(step).left(), 0) << step;
        EXPECT_LE(stepTabs->tabRect(step).right(), stepTabs->width()) << step;
    }
    w->resize(1200, 760);
    QApplication::processEvents();
    shot(w, "wizard_step5_wide.png");
    delete w;
}

// The "# Periods" cell takes as many digits as the window's counts: the wizard's three, as its steps' count
// edits take, the classic window's five (up to 32767 occurrences).
TEST_F(WizardTest, PeriodsCellTakesTheWindowsDigits)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openLayout(wizard);
        typeEightPercentLoan(w, "313.36", "8");
        // Shown and active, because the editor is opened by a key in the grid and then found
        // through the application's focus widget.
        w->show();
        QApplication::setActiveWindow(w);
        w->Grid()->setFocus();
        w->Grid()->setCurrentCell(2, colPeriods);
        QTest::keyClick(w->Grid(), Qt::Key_1);  // opens the editor
        QWidget* editor = QApplication::focusWidget();
        // The keys below go to whatever has the focus, so the test stops here if that is not the
        // cell's number editor.
        ASSERT_NE(qobject_cast<TcoNumEdit*>(editor), nullptr);
        // Selects the 1 that opened the editor, so that the next digits replace it; otherwise the
        // wizard's cell would end as 112 and not 123.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        // Six digits are one more than the classic window takes and three more than the wizard
        // does, so both limits are reached. The surplus digits are dropped and the first ones
        // stay.
        QTest::keyClicks(editor, "123456");
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(w->Grid()->cell(2, colPeriods), wizard ? "123" : "12345");
        // The cell and the document must agree: the shortened number is what the line counts, not
        // just what is shown.
        EXPECT_EQ(w->Document().GetLine(2)->Count, wizard ? 123 : 12345);
        if (wizard) {
            EXPECT_EQ(edit(w, "edtFirstPeriod")->EditFormat().Digits(), 3);
        }
        delete w;
    }
}

// The first event's date (step 3) takes a date typed as a person types it.
TEST_F(WizardTest, EventDateTakesTypedDates)
{
    auto* w = openWizard();
    // The date edit belongs to this step, so the wizard goes there before anything is typed into
    // it.
    w->GoToStep(TcalcWizard::stFirst);
    auto* field = w->findChild<QDateEdit*>("edtFirstDate");
    ASSERT_NE(field, nullptr);
    // The shared check types the dates; it is given the window's message list along with the
    // field.
    date_keys::expectTypedDates(field, messages);
}

}  // namespace
