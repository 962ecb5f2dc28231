// The APR dialogs and the copy dialogs driven as a user would: the APR detail's values, copy text and kept
// bounds; the disclosure information's OK, Cancel after Reset and premium check; the copy dialogs' values.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "calculators/amortization/amort_balloon_form.h"
#include "calculators/amortization/amort_details_form.h"
#include "calculators/amortization/amort_int_only_form.h"
#include "calculators/amortization/amort_one_time_fees_form.h"
#include "calculators/amortization/apr_detail_form.h"
#include "calculators/amortization/apr_disclosure_form.h"
#include "calculators/amortization/copy_amount_form.h"
#include "calculators/amortization/copy_rate_form.h"
#include "core/date_math.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "tests/calculators/window_fixture.h"

namespace {

// Opens the calculator's dialogs, finds their widgets by object name, types and clicks as a user
// would, then compares what came out. Values enter through Execute, SetValues or a record the test
// owns; they come back through getters, that record, AccountInfo(), the AppInfo settings or the
// clipboard. Dialogs run with Execute or exec block the test, so their script has to be queued
// with whenShown beforehand; the disclosure and loan detail dialogs are opened with show() and
// driven straight from the test body.
class AprDialogsTest : public CalculatorWindowTest {
protected:
    AprDialogsTest() : CalculatorWindowTest("tallyra-aprdlg-") {}
    void TearDown() override
    {
        // Confirming the disclosure dialog writes the typed name into this global; left there, it
        // would carry over into the next test.
        AccountInfo() = TAccountInfo();
        CalculatorWindowTest::TearDown();
    }

    // Runs fn on the dialog once its modal loop has started.
    template <class D, class F>
    static void whenShown(D& dialog, F fn)
    {
        // A zero-delay timer fires once an event loop runs, which here is the one Execute or exec
        // starts. The dialog is also the timer's context object, so the call is dropped if the
        // dialog is destroyed first. fn is copied, but what it captures by reference must outlive
        // the modal run.
        QTimer::singleShot(0, &dialog, [&dialog, fn] { fn(dialog); });
    }
};

// The example loan, 100,000 at 6 % monthly over 360 periods from 2007-04-01: PMT(0.5 %, 360, -100000) =
// 599.55; 2007-04-01 to 2037-04-01 is 10,958 days.
TAprDetailValues ExampleDetail()
{
    using A = TAprDetailValues;
    TAprDetailValues v;
    v[A::AmtLoan] = 100000;
    v[A::NetAmountFinanced] = 100000;
    // The money fields agree with one another: 359 x 599.55 + 600.00 = 215,838.45 paid in total,
    // and less the 100,000 lent that leaves 115,838.45.
    v[A::TotalFinanceCharge] = 115838.45;
    v[A::FirstPaymentAmt] = 599.55;
    v[A::RegularPaymentAmt] = 599.55;
    v[A::LastPaymentAmt] = 600.00;
    v[A::TotalOfPayments] = 215838.45;
    v[A::OriginationDate] = date_math::Encode(2007, 4, 1);
    v[A::FirstPaymentDate] = date_math::Encode(2007, 5, 1);
    v[A::LastPaymentDate] = date_math::Encode(2037, 4, 1);
    v[A::DaysToFirstPayment] = 30.75;
    v[A::UnitPeriodsToFirst] = 1;
    v[A::PaymentsPerYear] = 12;
    v[A::NumberOfRegularPeriods] = 359;
    v[A::DaysToMaturity] = 10958;
    v[A::QuotedNominalRate] = 6;
    v[A::DisclosedRate] = 6;
    return v;
}

// The first dialog sits in its own block, so it is gone before the second is built, and the size
// has to come from what was kept outside the dialog object. The clipboard is read after the close,
// so the copied text has to outlive the dialog too.
TEST_F(AprDialogsTest, AprDetailShowsTheRecordCopiesItAndKeepsItsBounds)
{
    {
        TfrmAPRDetail dialog(nullptr);
        whenShown(dialog, [&](TfrmAPRDetail& d) {
            EXPECT_EQ(d.windowTitle(), "APR Detail");
            EXPECT_EQ(edit(&d, "oedRegularPaymentAmt")->DisplayedText(), "$599.55");
            EXPECT_EQ(edit(&d, "oedNumberofRegularPeriods")->NumericValue(), 359);
            EXPECT_EQ(d.findChild<QDateEdit*>("oedLastPaymentDate")->date(), QDate(2037, 4, 1));
            EXPECT_EQ(d.findChild<QLabel*>("lDisclosedRate")->text(), "Disclosed Rate (APR):");
            shot(&d, "apr_detail.png");
            click(&d, "btnCopy");
            d.resize(700, 520);
            d.move(40, 30);
            click(&d, "btnClose");
        });
        dialog.Execute(ExampleDetail());
    }
    const std::string text = platform::ui::Clipboard::text();
    EXPECT_EQ(text.rfind("APR Detail\r\n\r\n", 0), 0u) << text;
    // Finds a line by its beginning and returns it without its CR LF. Searching for the newline in
    // front rules out a match in mid-line, and means the first line of the text cannot be found
    // this way. A missing line gives an empty string, which fails the comparison.
    auto line = [&](const std::string& start) {
        const std::size_t at = text.find("\n" + start);
        return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\r', at) - at - 1);
    };
    // "%-25s %16.2m", a tab, "%-28s %16s".
    EXPECT_EQ(line("Regular Payment Amt:"),
              "Regular Payment Amt:               $599.55\tLast Payment Date:                 04/01/2037");
    // The day count keeps its fraction in the record but is copied whole.
    EXPECT_EQ(line("Net Amount Financed:"),
              "Net Amount Financed:           $100,000.00\tDays to First Payment:                     30");

    // The next opening comes back at the size the user left.
    TfrmAPRDetail again(nullptr);
    whenShown(again, [&](TfrmAPRDetail& d) {
        EXPECT_EQ(d.size(), QSize(700, 520));
        shot(&d, "apr_detail_resized.png");
        click(&d, "btnClose");
    });
    again.Execute(ExampleDetail());
}

// The four settings are written before the dialog is built, and they are wrong in different ways:
// far to the right, above the screen, too narrow and too tall. The dialog has to correct them by
// itself and still close normally.
TEST_F(AprDialogsTest, AprDetailWithGarbageBoundsOpensOnTheScreenAtAUsableSize)
{
    AppInfo->WriteInteger("APRForm", "Left", 90000);
    AppInfo->WriteInteger("APRForm", "Top", -4000);
    AppInfo->WriteInteger("APRForm", "Width", 3);
    AppInfo->WriteInteger("APRForm", "Height", 99999);
    TfrmAPRDetail dialog(nullptr);
    whenShown(dialog, [&](TfrmAPRDetail& d) {
        const QRect area = d.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(d.geometry().topLeft())) << d.x() << "," << d.y();
        EXPECT_GE(d.width(), d.minimumSizeHint().width());
        EXPECT_LE(d.height(), area.height());
        click(&d, "btnClose");
    });
    EXPECT_EQ(dialog.Execute(ExampleDetail()), QDialog::Accepted);
}

TfrmAprInfoTransferClass SampleInfo()
{
    TfrmAprInfoTransferClass r;
    r.FName = "Ann";
    r.LName = "Lender-Client";
    r.Creditor = "First Bank";
    r.FilingFees = 25;
    r.CreditLife = true;
    r.amtYes = true;
    return r;
}

// OK has three destinations, checked in turn: the record handed in by pointer, the global account
// information and the settings store. Text beyond a field's width is cut on the way out, so 50
// typed characters of creditor become 35 in both the record and the settings.
TEST_F(AprDialogsTest, AprInfoOkHandsTheValuesOnCutToTheirWidths)
{
    TfrmAprInfoTransferClass record = SampleInfo();
    TfrmAprInfo dialog;
    dialog.SetAprInfoRec(&record);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "APR Disclosure Information");
    EXPECT_EQ(dialog.findChild<QLineEdit*>("oedFName")->text(), "Ann");
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbAmtYes")->isChecked());
    EXPECT_EQ(dialog.findChild<QCheckBox*>("chkPrepaymentRefund")->text(), "May be entitled to a refund.");
    dialog.findChild<QLineEdit*>("oedCreditor")->setText(QString(50, 'C'));
    dialog.findChild<QLineEdit*>("oedLoanOfficer")->setText("Olivia Officer");
    dialog.findChild<QLineEdit*>("oedFName")->setText("Bea");
    dialog.findChild<QRadioButton*>("rbPctOfPayment")->click();
    EXPECT_EQ(dialog.findChild<QLabel*>("lblLateChargeSign")->text(), "%");
    QApplication::processEvents();
    shot(&dialog, "apr_info.png");
    click(&dialog, "btnOK");

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(record.Creditor, std::string(35, 'C'));
    EXPECT_EQ(record.FName, "Bea");
    EXPECT_EQ(record.rbgLatechargeIdx, 1);
    EXPECT_EQ(dialog.GetLateChargeKind(), 1);
    EXPECT_EQ(record.CreditorCaptions[1], "Loan Officer: ");
    EXPECT_EQ(AccountInfo().FName, "Bea");
    EXPECT_EQ(AppInfo->Text("Creditor"), std::string(35, 'C'));
    EXPECT_EQ(AppInfo->Text("CreditorLoanOfficer"), "Olivia Officer");
    // The key says creditor; it keeps the credit-life choice, as a Boolean.
    EXPECT_TRUE(AppInfo->ReadBool("APRForm", "creditText", false));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
}

// Known values are planted in the record, AccountInfo() and the settings first, because an
// unchanged blank would prove little. The edit and Reset both come before Cancel, so a dialog that
// wrote through at either step would be caught by the comparisons at the end.
TEST_F(AprDialogsTest, AprInfoCancelAfterEditsAndResetChangesNothing)
{
    AccountInfo().FName = "Global";
    AppInfo->SetText("Creditor", "Kept Bank");
    TfrmAprInfoTransferClass record = SampleInfo();
    const TfrmAprInfoTransferClass before = record;
    TfrmAprInfo dialog;
    dialog.SetAprInfoRec(&record);
    dialog.show();
    dialog.findChild<QLineEdit*>("oedCreditor")->setText("Other Bank");
    click(&dialog, "btnReset");
    // Reset empties the dialog only, with Credit Life and the fixed late charge chosen.
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("oedFName")->text().isEmpty());
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("oedCreditor")->text().isEmpty());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbCreditLife")->isChecked());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbFixedAmount")->isChecked());
    EXPECT_EQ(edit(&dialog, "oedFilingFees")->NumericValue(), 0);
    click(&dialog, "btnCancel");

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(record == before);
    EXPECT_EQ(AccountInfo().FName, "Global");
    EXPECT_EQ(AppInfo->Text("Creditor"), "Kept Bank");
    // The sample record has credit life chosen, so a stray write would read back as true; false is
    // the default passed for a missing key.
    EXPECT_FALSE(AppInfo->ReadBool("APRForm", "creditText", false));
}

// A premium text needs an insurance kind. The first OK is refused with a message, leaves the
// dialog open and writes no premium into the record; once a kind is chosen the same text goes
// through, so the refusal must not lose the entry.
TEST_F(AprDialogsTest, AprInfoPremiumWithoutAKindStaysOpen)
{
    TfrmAprInfoTransferClass record;
    record.CreditLife = false;
    TfrmAprInfo dialog;
    dialog.SetAprInfoRec(&record);
    dialog.show();
    // Nothing chosen: itemization starts on " No".
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("rbAmtNo")->isChecked());
    EXPECT_FALSE(dialog.findChild<QRadioButton*>("rbCreditLife")->isChecked());
    dialog.findChild<QLineEdit*>("oedInsurance")->setText("$12 monthly");
    click(&dialog, "btnOK");
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Premium should be checked ");
    EXPECT_TRUE(record.Insurance.empty());

    dialog.findChild<QRadioButton*>("rbCreditDisability")->click();
    click(&dialog, "btnOK");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(record.Insurance, "$12 monthly");
    EXPECT_TRUE(record.CreditDisability);
    EXPECT_FALSE(record.CreditLife);
}

// Period numbers are cut, not rounded: 12.9 becomes 12 and 20.99 becomes 20. The rate dialog is
// cancelled, yet its getter still returns the typed period, so a caller has to look at the result
// code before using it.
TEST_F(AprDialogsTest, CopyDialogsReturnWhatWasTypedWithWholePeriods)
{
    TfrmCopyAmount amount(nullptr);
    amount.SetValues(5, 359, 0, 599.55);
    whenShown(amount, [&](TfrmCopyAmount& d) {
        EXPECT_EQ(d.windowTitle(), "Amount Copy");
        EXPECT_EQ(d.findChild<QLabel*>("lAnnualIncrease")->text(), "Annual Increase: ");
        EXPECT_EQ(edit(&d, "oedExtraAmt")->DisplayedText(), "$599.55");
        edit(&d, "oedCopyFrom")->SetNumericValue(12.9L);
        edit(&d, "oedAnnualIncrease")->SetNumericValue(-3);
        shot(&d, "copy_amount.png");
        click(&d, "btnClose");
    });
    ASSERT_EQ(amount.exec(), QDialog::Accepted);
    EXPECT_EQ(amount.GetCopyFrom(), 12);
    EXPECT_EQ(amount.GetCopyTo(), 359);
    EXPECT_DOUBLE_EQ(amount.GetAnnualIncrease(), -3);
    EXPECT_DOUBLE_EQ(amount.GetAmount(), 599.55);

    TfrmCopyRate rate(nullptr);
    rate.SetValues(2, 10, 6.5);
    whenShown(rate, [&](TfrmCopyRate& d) {
        EXPECT_EQ(d.windowTitle(), "Interest Rate Copy");
        EXPECT_EQ(d.findChild<QLabel*>("lInterestRate")->text(), "Interest Rate: ");
        edit(&d, "oedCopyTo")->SetNumericValue(20.99L);
        shot(&d, "copy_rate.png");
        click(&d, "btnCancel");
    });
    EXPECT_EQ(rate.exec(), QDialog::Rejected);
    EXPECT_EQ(rate.GetCopyTo(), 20);
    EXPECT_DOUBLE_EQ(rate.GetRate(), 6.5);
}

// One loan record passes through two dialogs, the first skipped and the second confirmed. The
// skipped one must leave both record and settings alone; the confirmed one stores the collateral
// cut from 30 to 25 characters.
TEST_F(AprDialogsTest, LoanDetailsKeepTheirWidthsAndSkipChangesNothing)
{
    TAccountInfo account;
    account.FName = "Ann";
    TLoanRec loan;
    loan.LotNo = "L-7";
    {
        TfrmAmortDetails d;
        d.SetAccountInfo(&account);
        d.SetLoanRec(&loan);
        d.show();
        EXPECT_EQ(d.findChild<QLineEdit*>("oedLotNo")->text(), "L-7");
        d.findChild<QLineEdit*>("oedCollateral")->setText(QString(30, 'K'));
        d.findChild<QLineEdit*>("oedLotNo")->setText("L-8");
        click(&d, "btnCancel");
        EXPECT_EQ(loan.LotNo, "L-7");
        EXPECT_TRUE(loan.Collateral.empty());
        EXPECT_TRUE(AppInfo->Text("LoanLotNo").empty());
    }
    TfrmAmortDetails d;
    d.SetAccountInfo(&account);
    d.SetLoanRec(&loan);
    d.show();
    d.findChild<QLineEdit*>("oedCollateral")->setText(QString(30, 'K'));
    QApplication::processEvents();
    shot(&d, "loan_details.png");
    click(&d, "btnOK");
    EXPECT_EQ(loan.Collateral, std::string(25, 'K'));
    EXPECT_EQ(AppInfo->Text("LoanCollateral"), std::string(25, 'K'));
}

TEST_F(AprDialogsTest, LoanValueDialogsHandBackWhatWasTyped)
{
    // -1.00 asks Calc to solve the balloon; it comes back as typed.
    TfrmBalloonInfo balloon(nullptr);
    whenShown(balloon, [&](TfrmBalloonInfo& d) {
        EXPECT_EQ(d.windowTitle(), "Balloon Information");
        EXPECT_EQ(d.findChild<QLabel*>("lblInput")->text(), "Balloon Payment Amount:");
        edit(&d, "oedBalloonAmount")->SetNumericValue(-1);
        shot(&d, "balloon.png");
        click(&d, "btnOK");
    });
    EXPECT_EQ(balloon.Execute(360, 0), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(balloon.BalloonAmount(), -1.0);
    EXPECT_EQ(balloon.BalloonPeriod(), 360);

    // The close box still hands the typed total over.
    TfrmOneTimeFees fees(nullptr);
    whenShown(fees, [&](TfrmOneTimeFees& d) {
        edit(&d, "oedOneTimeFees")->SetNumericValue(1250.5L);
        d.close();
    });
    EXPECT_EQ(fees.Execute(0), QDialog::Rejected);
    EXPECT_EQ(fees.OneTimeFees(), 1250.5L);

    // "x" closes the interest-only dialog without OK, so the caller keeps its count.
    TfrmIntOnlyPeriods io(nullptr);
    bool stayedOpen = false;
    whenShown(io, [&](TfrmIntOnlyPeriods& d) {
        d.activateWindow();
        edit(&d, "oedIntOnlyPeriods")->setFocus();
        QWidget* focus = QApplication::focusWidget();
        // focusWidget() can be null or belong to another window, for instance when the platform
        // does not activate the dialog; the keys then go to the dialog itself.
        QWidget* target = focus && d.isAncestorOf(focus) ? focus : &d;
        QTest::keyClick(target, Qt::Key_7);
        QTest::keyClick(target, Qt::Key_X);
        // Guards against a hang: if X does not close the dialog, Execute would not return. After
        // 500 ms this accepts the dialog, which makes both checks below fail instead.
        QTimer::singleShot(500, &d, [&] {
            if (d.isVisible()) {
                stayedOpen = true;
                d.accept();
            }
        });
    });
    EXPECT_EQ(io.Execute(12), QDialog::Rejected);
    EXPECT_FALSE(stayedOpen);
}

}  // namespace
