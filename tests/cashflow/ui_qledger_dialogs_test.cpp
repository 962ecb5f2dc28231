// The cash-flow window's setup, special series and points-and-fees windows, driven offscreen as a user
// would, alone and from the window. Outside figures: spreadsheet PMT and RATE, straight-line principal.
#include <cmath>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <pugixml.hpp>

#include "cashflow/qledger_calc.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_file_reader.h"
#include "cashflow/qledger_fonts.h"
#include "cashflow/qledger_header_footer.h"
#include "cashflow/qledger_margins.h"
#include "cashflow/qledger_points_fees_dlg.h"
#include "cashflow/qledger_rate_change_dlg.h"
#include "cashflow/qledger_rate_dlg.h"
#include "cashflow/qledger_report_range.h"
#include "cashflow/qledger_rules.h"
#include "cashflow/qledger_setup.h"
#include "cashflow/qledger_spl_series_dlg.h"
#include "cashflow/qledger_template.h"
#include "cashflow/wizard_calc.h"
#include "cashflow/qledger_totals_dlg.h"
#include "core/cash_schedule.h"
#include "core/masks_unit.h"
#include "platform/files.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/string_grid.h"
#include "shell/ez_num_ed.h"
#include "tests/cashflow/qledger_window_fixture.h"

namespace {

using namespace qledger_ui;
namespace fs = std::filesystem;

class QLedgerDialogsTest : public qledger_test::QLedgerWindowTest {
protected:
    // A loan on 1 Jan 2026 and monthly payments from 1 Feb at the rate given.
    static void typeLoan(TQLedgerFront* w, const char* loan, const char* payment, const char* count, const char* rate)
    {
        w->EnterCell(1, colDate, "01/01/2026");
        w->EnterCell(1, colAmount, loan);
        w->Grid()->setCurrentCell(2, colEvent);
        w->EnterCell(2, colEvent, "Payment");
        w->EnterCell(2, colDate, "02/01/2026");
        w->EnterCell(2, colAmount, payment);
        w->EnterCell(2, colPeriods, count);
        auto* box = rateBox(w);
        box->setFocus();
        QTest::keyClicks(box, rate);
    }
    // Runs fn on the modal window of type D that the command opens.
    template <class D, class F>
    static void whenOpen(F fn)
    {
        QTimer::singleShot(0, [fn] {
            auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fn(*dialog);
        });
    }
    // A click on a grid cell, as the user moves there.
    static void clickCell(TQLedgerFront* w, int r, int c)
    {
        platform::ui::StringGrid* grid = w->Grid();
        grid->show();
        const QRect cell = grid->visualRect(grid->model()->index(r - grid->fixedRows(), c));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void trigger(QWidget* w, const char* name) { w->findChild<QAction*>(name)->trigger(); }
    static QString text(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(name)->text(); }
    static void choose(QWidget* d, const char* name, int index)
    {
        auto* box = d->findChild<QComboBox*>(name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // Looks at the window at its own size and wider.
    static void shots(QWidget* d, const QString& stem)
    {
        d->adjustSize();
        shot(d, (stem + ".png").toUtf8().constData());
        d->resize(d->width() + 200, d->height() + 120);
        QApplication::processEvents();
        shot(d, (stem + "_wide.png").toUtf8().constData());
    }
};

// ---- points and fees ----

TEST_F(QLedgerDialogsTest, PointsAndFeesFiguresAsTyped)
{
    TfrmPointsFeesDlg d;
    d.SetMoneyFormat("$###,###,##0.00");
    d.AnnualRate = 7.3;
    d.YearLength = 2;  // 365 days
    d.LongInterestPmtMthd = 0;
    d.SetLoanAmount("100000");
    d.SetPointsPercent(1.5);
    d.show();
    EXPECT_DOUBLE_EQ(static_cast<double>(d.PointsAmount), 1500);
    // A points amount typed works the percent out: 2,000 of 100,000 is 2 %.
    edit(&d, "edtPointsMoney")->SetNumericValue(2000);
    EXPECT_DOUBLE_EQ(static_cast<double>(d.PointsPercent), 2);
    // 7.3 % / 365 x 100,000 = 20.00 a day; 15 days 300.00; with 1 point and 500: 98,200.00.
    edit(&d, "edtPointsPct")->SetNumericValue(1);
    edit(&d, "edtPrePaidInterestDays")->SetNumericValue(15);
    edit(&d, "edtOtherCharges")->SetNumericValue(500);
    EXPECT_EQ(text(&d, "edtOddDaysInterest"), "$20.00");
    EXPECT_EQ(text(&d, "edtOddDayIntAmount"), "$300.00");
    EXPECT_EQ(text(&d, "edtFinancedAmount"), "$98,200.00");
    shots(&d, "qledger_points_fees");
    click(&d, "btnOk");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.LoanAmountText, "100000");
    EXPECT_EQ(d.PrepaidDays, 15);
    EXPECT_NEAR(static_cast<double>(d.AmountFinanced), 98200, 1e-6);
}

TEST_F(QLedgerDialogsTest, PointsAndFeesPendingAndRefusals)
{
    {  // No prepaid days with the odd days paid with the first payment: the amount financed is still known,
       // and follows a change of the points at once.
        TfrmPointsFeesDlg d;
        d.AnnualRate = 6;
        d.LongInterestPmtMthd = 2;
        d.SetLoanAmount("100000");
        d.show();
        EXPECT_EQ(text(&d, "edtFinancedAmount"), "100,000.00");
        d.SetPointsPercent(1.5);
        EXPECT_EQ(text(&d, "edtFinancedAmount"), "98,500.00");
    }
    {  // "U" in the loan amount: the points amount is pending and out of the tab order.
        TfrmPointsFeesDlg d;
        d.AnnualRate = 6;
        d.SetLoanAmount("100000");
        d.SetPointsPercent(1);
        d.show();
        TcoNumEdit* loan = edit(&d, "edtLoanAmount");
        loan->setFocus();
        QTest::keyClick(loan, Qt::Key_U);
        EXPECT_EQ(d.LoanAmountText, "Unknown");
        EXPECT_EQ(edit(&d, "edtPointsMoney")->GetFormattedText(), "Pending");
        EXPECT_EQ(edit(&d, "edtPointsMoney")->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(text(&d, "edtOddDaysInterest"), "Pending");
        click(&d, "btnOk");
        EXPECT_EQ(d.LoanAmountText, "Unknown");
        EXPECT_EQ(d.LoanAmount, 0);
    }
    {  // A points amount with no loan leaves the percent and is replaced by 0.
        TfrmPointsFeesDlg d;
        d.SetLoanAmount("0");
        d.SetPointsPercent(1.25);
        d.show();
        edit(&d, "edtPointsMoney")->SetNumericValue(700);
        EXPECT_DOUBLE_EQ(static_cast<double>(d.PointsPercent), 1.25);
        EXPECT_EQ(edit(&d, "edtPointsMoney")->NumericValue(), 0);
    }
    {  // Points, prepaid interest and charges are weighed together against the loan; equal passes.
        struct Case {
            double points, charges;
            int days;
            bool refused;
        };
        // 1,000 at 7.3 % on 365 days: 0.20 a day.
        const Case cases[] = {{30, 800, 0, true}, {0, 990, 60, true}, {20, 800, 0, false}, {0, 0, 0, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.points << " % " << c.charges << " " << c.days << " days");
            TfrmPointsFeesDlg d;
            d.AnnualRate = 7.3;
            d.YearLength = 2;
            d.SetLoanAmount("1000");
            d.SetPointsPercent(c.points);
            d.SetPrepaidInterestDays(c.days);
            d.SetOtherCharges(c.charges);
            d.show();
            messages.clear();
            click(&d, "btnOk");
            EXPECT_EQ(!messages.isEmpty(), c.refused);
            EXPECT_EQ(d.result() == QDialog::Accepted, !c.refused);
        }
        messages.clear();
    }
    {  // Charges above the loan keep the window open.
        TfrmPointsFeesDlg d;
        d.SetLoanAmount("1000");
        d.SetOtherCharges(1200);
        d.show();
        click(&d, "btnOk");
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.back(), "The points, fees and other charges are more than the initial loan amount.");
        EXPECT_TRUE(d.isVisible());
    }
}

// 100,000 at 6 % over 360 months: PMT(6%/12, 360, -100000) = 599.55. With 1 point and 500 of other
// charges the amount financed is 98,500 and the APR 12 x RATE(360, -599.55, 98500) = 6.1415 %.
TEST_F(QLedgerDialogsTest, PointsAndFeesFromTheWindowEnterTheApr)
{
    TcalcQLedger* w = open();
    typeLoan(w, "100,000.00", "Unknown", "360", "6");
    w->Document().LongInterestPmtMthd = 0;
    clickCell(w, 2, colDate);
    clickCell(w, 1, colAmount);
    ASSERT_TRUE(w->findChild<QAction*>("mniPointsMenu")->isEnabled());
    whenOpen<TfrmPointsFeesDlg>([](TfrmPointsFeesDlg& d) {
        EXPECT_EQ(d.LoanAmountText, "100000");
        edit(&d, "edtPointsPct")->SetNumericValue(1);
        edit(&d, "edtOtherCharges")->SetNumericValue(500);
        EXPECT_EQ(d.findChild<QLineEdit*>("edtFinancedAmount")->text(), "$98,500.00");
        click(&d, "btnOk");
    });
    trigger(w, "mniTemp");  // F2 on the loan line
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    TbufQLedger& doc = w->Document();
    EXPECT_EQ(doc.GetLine(1)->NoteText, "Points and Fees");
    EXPECT_DOUBLE_EQ(static_cast<double>(doc.PointsPercent), 1);
    EXPECT_DOUBLE_EQ(static_cast<double>(doc.OtherCharges), 500);
    EXPECT_TRUE(w->Modified());
    // Nothing goes in front of a loan with points and fees.
    clickCell(w, 1, colEvent);
    trigger(w, "mniInsertLine");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.takeLast(), "You cannot insert a line before a loan with points, fees or other charges.");
    EXPECT_EQ(doc.LineCount(), 2);

    trigger(w, "mniCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(doc.GetLine(2)->Amount, 599.55, 0.005);
    EXPECT_NEAR(static_cast<double>(doc.Disclosure.AmountFinanced), 98500, 0.005);
    EXPECT_NEAR(doc.APR, 6.1415, 0.0005);

    // A double click on the loan's note opens its points and fees again; Cancel changes nothing.
    bool opened = false;
    whenOpen<TfrmPointsFeesDlg>([&](TfrmPointsFeesDlg& d) {
        opened = true;
        EXPECT_DOUBLE_EQ(static_cast<double>(d.PointsPercent), 1);
        edit(&d, "edtOtherCharges")->SetNumericValue(900);
        click(&d, "btnCancel");
    });
    platform::ui::StringGrid* grid = w->Grid();
    const QRect note = grid->visualRect(grid->model()->index(1 - grid->fixedRows(), colNote));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, note.center());
    EXPECT_TRUE(opened);
    EXPECT_DOUBLE_EQ(static_cast<double>(doc.OtherCharges), 500);
    delete w;
}

// Points and fees are the schedule's: File > New starts without them, and a file without them reads as
// none, whatever the schedule shown before had. 40,000 at 8 % over 36 months: PMT(8%/12, 36, -40000) =
// 1,253.45, and with nothing paid up front the APR is the note rate, 8 %.
TEST_F(QLedgerDialogsTest, PointsAndFeesGoWithTheirSchedule)
{
    TcalcQLedger* w = open();
    TbufQLedger& doc = w->Document();
    auto givePointsAndFees = [&] {
        typeLoan(w, "100,000.00", "Unknown", "360", "6");
        clickCell(w, 2, colDate);
        clickCell(w, 1, colAmount);
        whenOpen<TfrmPointsFeesDlg>([](TfrmPointsFeesDlg& d) {
            edit(&d, "edtPointsPct")->SetNumericValue(1.5);
            edit(&d, "edtPrePaidInterestDays")->SetNumericValue(10);
            edit(&d, "edtOtherCharges")->SetNumericValue(895);
            click(&d, "btnOk");
        });
        trigger(w, "mniTemp");
        ASSERT_DOUBLE_EQ(static_cast<double>(doc.PointsPercent), 1.5);
        ASSERT_EQ(doc.PrepaidDays, 10);
        ASSERT_DOUBLE_EQ(static_cast<double>(doc.OtherCharges), 895);
    };
    auto expectNoneOnTheNewLoan = [&](const char* how) {
        SCOPED_TRACE(how);
        messages.clear();  // the question New asked
        EXPECT_EQ(doc.PointsPercent, 0);
        EXPECT_EQ(doc.PointsAmount, 0);
        EXPECT_EQ(doc.PrepaidDays, 0);
        EXPECT_EQ(doc.OtherCharges, 0);
        EXPECT_EQ(doc.PrepaidInterest, 0);
        trigger(w, "mniCalc");
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_NEAR(doc.GetLine(2)->Amount, 1253.45, 0.005);
        EXPECT_NEAR(doc.APR, 8, 5e-5);
        EXPECT_NEAR(static_cast<double>(doc.Disclosure.AmountFinanced), 40000, 0.005);
        shot(w, "new_loan_without_fees.png");
        bool opened = false;
        clickCell(w, 2, colDate);
        clickCell(w, 1, colAmount);
        whenOpen<TfrmPointsFeesDlg>([&](TfrmPointsFeesDlg& d) {
            opened = true;
            EXPECT_EQ(d.PointsPercent, 0);
            EXPECT_EQ(d.PrepaidDays, 0);
            EXPECT_EQ(d.OtherCharges, 0);
            click(&d, "btnCancel");
        });
        trigger(w, "mniTemp");
        EXPECT_TRUE(opened);
        // What is saved has none either.
        const fs::path saved = folder / "Data" / "new_loan.qj1";
        w->WriteScheduleFile(saved.string(), 1);
        TbufQLedger read;
        TXMLReadWrite().LoadDocument(saved, read);
        EXPECT_EQ(read.PointsPercent, 0);
        EXPECT_EQ(read.PrepaidDays, 0);
        EXPECT_EQ(read.OtherCharges, 0);
    };

    givePointsAndFees();
    const fs::path withFees = folder / "Data" / "with_fees.qj1";
    w->WriteScheduleFile(withFees.string(), 1);
    platform::ui::setAskAnswer(QMessageBox::No);
    trigger(w, "mniNew");
    typeLoan(w, "40,000.00", "Unknown", "36", "8");
    expectNoneOnTheNewLoan("File > New");

    // The new loan saved and its <PointsAndFees> taken out by hand, opened over the schedule that has them.
    const fs::path without = folder / "Data" / "without_fees.qj1";
    {
        w->WriteScheduleFile(without.string(), 1);
        pugi::xml_document xml;
        ASSERT_TRUE(xml.load_file(without.c_str()));
        pugi::xml_node root = xml.document_element();
        ASSERT_TRUE(root.remove_child("PointsAndFees"));
        ASSERT_TRUE(xml.save_file(without.c_str()));
    }
    ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(withFees.string())));
    EXPECT_DOUBLE_EQ(static_cast<double>(doc.PointsPercent), 1.5);
    EXPECT_EQ(doc.PrepaidDays, 10);
    ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(without.string())));
    expectNoneOnTheNewLoan("a file without them");
    delete w;
}

// The same loan through the wizard's step 5: the one front gives the same payment, amount financed and APR.
TEST_F(QLedgerDialogsTest, TheWizardsPointsAndFeesGiveTheSameApr)
{
    auto* w = openWindow<TcalcWizard>(1, false);
    QApplication::processEvents();
    messages.clear();  // the wizard's report templates come with its schedule report
    w->GoToStep(TcalcWizard::stMore);
    typeLoan(w, "100,000.00", "Unknown", "360", "6");
    w->Document().LongInterestPmtMthd = 0;
    clickCell(w, 2, colDate);
    clickCell(w, 1, colAmount);
    ASSERT_TRUE(w->findChild<QAction*>("mniPointsMenu")->isEnabled());
    whenOpen<TfrmPointsFeesDlg>([](TfrmPointsFeesDlg& d) {
        edit(&d, "edtPointsPct")->SetNumericValue(1);
        edit(&d, "edtOtherCharges")->SetNumericValue(500);
        EXPECT_EQ(d.findChild<QLineEdit*>("edtFinancedAmount")->text(), "$98,500.00");
        click(&d, "btnOk");
    });
    trigger(w, "mniTemp");
    trigger(w, "mniCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    TbufQLedger& doc = w->Document();
    // PMT(0.5 %, 360, -100000) = 599.55; 12 x RATE(360, -599.55, 98500) = 6.1415 %
    EXPECT_NEAR(doc.GetLine(2)->Amount, 599.55, 0.005);
    EXPECT_NEAR(static_cast<double>(doc.Disclosure.AmountFinanced), 98500, 0.005);
    EXPECT_NEAR(doc.APR, 6.1415, 0.0005);
    delete w;
}

// ---- special series ----

TEST_F(QLedgerDialogsTest, SpecialSeriesChoicesAndWhatOkHandsBack)
{
    {  // An Unknown amount shows in the seven edits that take it and comes back from the Normal page.
        TfrmSplSeriesDlg d;
        d.SeriesKind = 0;
        d.SetAmount("Unknown");
        d.show();
        for (const char* name : {"edtNormalAmount", "edtFixedPrincipalInterestAmount", "edtPrincipalFirstAmount", "edtAmountStepAmount",
                                 "edtPercentStepAmount", "edtSkipSeriesAmount", "edtMonthlySkipAmount"})
            EXPECT_EQ(edit(&d, name)->GetFormattedText(), "Unknown") << name;
        EXPECT_NE(edit(&d, "edtExistingFixedAmount")->GetFormattedText(), "Unknown");
        EXPECT_EQ(d.HelpContext(), 1740);
        shots(&d, "qledger_special_series");
        click(&d, "btnOk");
        EXPECT_EQ(d.AmountText, "Unknown");
        EXPECT_EQ(d.SeriesKind, 0);
    }
    {  // Unchecking Normal hands back kind 0.
        TfrmSplSeriesDlg d;
        d.SetAmount("250");
        d.show();
        d.findChild<QCheckBox*>("cbxNormal")->click();
        EXPECT_EQ(d.SeriesKind, -1);
        click(&d, "btnOk");
        EXPECT_EQ(d.SeriesKind, 0);
        EXPECT_EQ(d.AmountText, "250");
    }
    {  // Existing Fixed made active while the Normal page shows: kind 3, the Normal amount, the note as given.
        TfrmSplSeriesDlg d;
        d.SeriesKind = 3;
        d.SetAmount("400");
        d.SetExistingFixedNoteBalance(20000);
        d.SetExistingFixedRate(9.5);
        d.SeriesKind = 3;
        d.show();
        EXPECT_EQ(d.ActivePage(), 3);
        d.SetActivePage(0);
        edit(&d, "edtNormalAmount")->SetNumericValue(410);
        d.findChild<QCheckBox*>("cbxExisting")->click();
        EXPECT_EQ(d.SeriesKind, 3);
        click(&d, "btnOk");
        EXPECT_EQ(d.SeriesKind, 3);
        EXPECT_EQ(d.AmountText, "410");
        EXPECT_EQ(d.ExistingFixedNoteBalance, 20000);
        EXPECT_EQ(d.ExistingFixedRate, 9.5);
    }
    {  // Ticking March activates Monthly Skip; the month comes back.
        TfrmSplSeriesDlg d;
        d.SetAmount("300");
        d.show();
        d.SetActivePage(8);
        d.findChild<QCheckBox*>("cbxMonthlySkipMar")->click();
        EXPECT_EQ(d.SeriesKind, 8);
        EXPECT_TRUE(d.findChild<QCheckBox*>("cbxMonthlySkip")->isChecked());
        EXPECT_EQ(d.HelpContext(), 1730);
        shot(&d, "qledger_special_series_monthly_skip.png");
        click(&d, "btnOk");
        EXPECT_TRUE(d.MonthlySkip[2]);
        EXPECT_FALSE(d.MonthlySkip[3]);
    }
    {  // A fixed principal of zero is refused, an Unknown one passes.
        TfrmSplSeriesDlg d;
        d.SeriesKind = 2;
        d.SetAmount("0");
        d.show();
        click(&d, "btnOk");
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.takeLast().startsWith("The principal payment amount cannot be zero."));
        EXPECT_TRUE(d.isVisible());
        TcoNumEdit* fixed = edit(&d, "edtFixedPrincipalInterestAmount");
        fixed->setFocus();
        QTest::keyClick(fixed, Qt::Key_U);
        click(&d, "btnOk");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.AmountText, "Unknown");
    }
    {  // Principal First asks unless the schedule is on the U.S. Rule; No keeps the window.
        TfrmSplSeriesDlg asks;
        asks.SeriesKind = 4;
        asks.SetAmount("500");
        asks.SeriesKind = 4;
        asks.show();
        platform::ui::setAskAnswer(QMessageBox::No);
        click(&asks, "btnOk");
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_TRUE(messages.takeLast().endsWith("Would you like the compute method changed to U.S. Rule now?"));
        EXPECT_TRUE(asks.isVisible());
        TfrmSplSeriesDlg us;
        us.SeriesKind = 4;
        us.SetAmount("500");
        us.SeriesKind = 4;
        us.ComputeMethod = 1;
        us.show();
        click(&us, "btnOk");
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(us.AmountText, "500");
    }
}

// A figure typed on a page makes its kind the active one, except the starting amounts of Amount Step and
// Monthly Skip; the amount edits of Normal, Fixed Principal, Principal First, Percent Step and Skip share
// one amount, the other pages keep their own.
TEST_F(QLedgerDialogsTest, SpecialSeriesInputsActivateTheirPage)
{
    struct Case {
        const char* input;
        int kind;
    };
    const Case cases[] = {{"edtFixedPrincipalInterestAmount", 2},
                          {"edtExistingFixedNoteBalance", 3},
                          {"edtExistingFixedRate", 3},
                          {"edtPrincipalFirstAmount", 4},
                          {"edtAmountStepChangeLevel", 5},
                          {"edtAmountStepNumber", 5},
                          {"edtPercentStepChangeLevel", 6},
                          {"edtSkipSeriesNumberToSkip", 7},
                          {"edtMonthlySkipAmountSkipped", 8},
                          {"edtAmountStepAmount", 0},
                          {"edtMonthlySkipAmount", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TfrmSplSeriesDlg d;
        d.SeriesKind = 0;
        d.SetAmount("100");
        d.show();
        edit(&d, c.input)->SetNumericValue(7);
        EXPECT_EQ(d.SeriesKind, c.kind);
        static const char* const boxes[9] = {"cbxNormal",      "cbxIntOnly",        "cbxFixedPrincipal",
                                             "cbxExisting",    "cbxPrincipalFirst", "cbxAmountStep",
                                             "cbxPercentStep", "cbxSkipSeries",     "cbxMonthlySkip"};
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(d.findChild<QCheckBox*>(boxes[k])->isChecked(), k == c.kind) << boxes[k];
    }
    TfrmSplSeriesDlg d;
    d.SetAmount("100");
    d.show();
    edit(&d, "edtNormalAmount")->SetNumericValue(250);
    for (const char* shared :
         {"edtFixedPrincipalInterestAmount", "edtPrincipalFirstAmount", "edtPercentStepAmount", "edtSkipSeriesAmount"})
        EXPECT_EQ(edit(&d, shared)->NumericValue(), 250) << shared;
    for (const char* own : {"edtAmountStepAmount", "edtMonthlySkipAmount", "edtExistingFixedAmount"})
        EXPECT_EQ(edit(&d, own)->NumericValue(), 100) << own;
    // Interest Only hands back its own text only while its box is ticked.
    d.SetActivePage(1);
    click(&d, "btnOk");
    EXPECT_EQ(d.AmountText, "100");
    TfrmSplSeriesDlg interestOnly;
    interestOnly.SetAmount("100");
    interestOnly.show();
    interestOnly.SetActivePage(1);
    interestOnly.findChild<QCheckBox*>("cbxIntOnly")->click();
    click(&interestOnly, "btnOk");
    EXPECT_EQ(interestOnly.SeriesKind, 1);
    EXPECT_EQ(interestOnly.AmountText, "Interest Only");
}

// Outside the United States (here Germany: the currency sign after six digits) the money inputs take the
// country's format: in points and fees all three and the points percent; in the special series only the five
// that are never the unknown, the others keeping the design format that shows "Unknown".
TEST_F(QLedgerDialogsTest, CountryMoneyFormatsReachTheLineWindows)
{
    InstallMasks(std::make_unique<TMasks>(49, "dd.MM.yyyy"));
    struct RestoreMasks {
        ~RestoreMasks() { InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, "M/d/yyyy")); }
    } restore;
    TfrmPointsFeesDlg points;
    points.show();
    TfrmSplSeriesDlg series;
    series.show();
    using Case = EditFormatCase;
    // The country's sign after the amount, over each edit's own nine whole digits (the country's have six).
    const Case cases[] = {
        {&points, "edtLoanAmount", 9, 2, "", "\\c"},
        {&points, "edtPointsMoney", 9, 2, "", "\\c"},
        {&points, "edtOtherCharges", 9, 2, "", "\\c"},
        {&points, "edtPointsPct", 2, 4, "", "%"},
        {&series, "edtExistingFixedAmount", 9, 2, "", "\\c"},
        {&series, "edtExistingFixedNoteBalance", 9, 2, "", "\\c"},
        {&series, "edtAmountStepChangeLevel", 9, 2, "", "\\c"},
        {&series, "edtSkipSeriesAmountSkipped", 9, 2, "", "\\c"},
        {&series, "edtMonthlySkipAmountSkipped", 9, 2, "", "\\c"},
        {&series, "edtNormalAmount", 9, 2, "", ""},
        {&series, "edtExistingFixedRate", 3, 4, "", "%"},
    };
    for (const Case& c : cases)
        expectEditFormats(c);
}

// A loan of 12,000 at 12 % repaid by 12 monthly payments of an Unknown fixed principal: 12,000 / 12 =
// 1,000 a month, the first payment adding 1 % of 12,000 (1,120.00), the last 1 % of 1,000 (1,010.00).
TEST_F(QLedgerDialogsTest, FixedPrincipalSeriesFromTheWindow)
{
    TcalcQLedger* w = open();
    typeLoan(w, "12,000.00", "0", "12", "12");
    clickCell(w, 1, colDate);
    clickCell(w, 2, colAmount);
    ASSERT_TRUE(w->findChild<QAction*>("mniSeriesMenu")->isEnabled());
    whenOpen<TfrmSplSeriesDlg>([](TfrmSplSeriesDlg& d) {
        d.SetActivePage(2);
        d.findChild<QCheckBox*>("cbxFixedPrincipal")->click();
        TcoNumEdit* amount = edit(&d, "edtFixedPrincipalInterestAmount");
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_U);
        click(&d, "btnOk");
    });
    trigger(w, "mniSeriesMenu");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    TbufQLedger& doc = w->Document();
    EXPECT_EQ(doc.GetLine(2)->SpecialKind, 2);
    EXPECT_EQ(doc.GetLine(2)->NoteText, "Fixed Principal (+Int.)");
    EXPECT_EQ(doc.GetLine(2)->AmountText, "Unknown");
    trigger(w, "mniCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_NEAR(doc.GetLine(2)->Amount, 1000, 0.005);
    std::vector<double> payments;
    for (int i = 0; i < doc.Transactions.Count(); ++i)
        if (doc.Transactions[i]->Payment > 0)
            payments.push_back(static_cast<double>(doc.Transactions[i]->Payment));
    ASSERT_EQ(payments.size(), 12u);
    EXPECT_NEAR(payments.front(), 1120.00, 0.005);
    EXPECT_NEAR(payments.back(), 1010.00, 0.005);

    // Interest Only on a deposit is refused and leaves the line.
    TbufQLedger deposits;
    deposits.Rows.Add(std::make_unique<TBufferInputClass>())->KindCode = 10;
    TSplSeriesValues interestOnly;
    interestOnly.SeriesKind = 1;
    EXPECT_THROW(ApplySpecialSeries(deposits, 1, interestOnly), EQLedgerError);
    EXPECT_EQ(deposits.GetLine(1)->SpecialKind, 0);
    // Principal First puts the schedule on the U.S. Rule.
    TSplSeriesValues principalFirst;
    principalFirst.SeriesKind = 4;
    principalFirst.AmountText = "1,250.00";
    ApplySpecialSeries(doc, 2, principalFirst);
    EXPECT_EQ(doc.ComputeMethod, 1);
    EXPECT_EQ(doc.GetLine(2)->Amount, 1250);
    EXPECT_EQ(doc.GetLine(2)->NoteText, "Principal First");
    delete w;
}

// 10,000 at 8 % repaid by 36 monthly payments rising by 50 after every 12: with i = 8%/12, v = 1/(1+i)
// and a = PV(i, 12, -1), 10,000 = a (X + (X+50) v^12 + (X+100) v^24), so X = 266.02.
TEST_F(QLedgerDialogsTest, AmountStepSeriesSolvesItsStartingAmount)
{
    TcalcQLedger* w = open();
    typeLoan(w, "10,000.00", "Unknown", "36", "8");
    clickCell(w, 1, colDate);
    clickCell(w, 2, colAmount);
    whenOpen<TfrmSplSeriesDlg>([](TfrmSplSeriesDlg& d) {
        EXPECT_EQ(edit(&d, "edtAmountStepAmount")->GetFormattedText(), "Unknown");
        d.SetActivePage(5);
        d.findChild<QCheckBox*>("cbxAmountStep")->click();
        edit(&d, "edtAmountStepChangeLevel")->SetNumericValue(50);
        edit(&d, "edtAmountStepNumber")->SetNumericValue(12);
        click(&d, "btnOk");
    });
    trigger(w, "mniSeriesMenu");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    TbufQLedger& doc = w->Document();
    EXPECT_EQ(doc.GetLine(2)->NoteText, "Amount Step");
    trigger(w, "mniCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    const double i = 0.08 / 12, v12 = std::pow(1 + i, -12), a = (1 - v12) / i;
    const double x = (10000 / a - 50 * v12 - 100 * v12 * v12) / (1 + v12 + v12 * v12);
    EXPECT_NEAR(x, 266.02, 0.005);
    EXPECT_NEAR(doc.GetLine(2)->Amount, x, 0.01);
    std::vector<double> payments;
    for (int k = 0; k < doc.Transactions.Count(); ++k)
        if (doc.Transactions[k]->Payment > 0)
            payments.push_back(static_cast<double>(doc.Transactions[k]->Payment));
    ASSERT_EQ(payments.size(), 36u);
    EXPECT_NEAR(payments[12] - payments[11], 50, 0.005);
    EXPECT_NEAR(payments[24] - payments[23], 50, 0.005);
    EXPECT_NEAR(payments[1], payments[0], 0.005);
    delete w;
}

// ---- setup ----

// Every way into the setup window opens it on its own tab with that tab's help; Cancel changes nothing.
// The grid's line command opens the window of the line it stands on.
TEST_F(QLedgerDialogsTest, EachCommandOpensItsWindowOnItsTab)
{
    TcalcQLedger* w = open();
    typeLoan(w, "10,000.00", "Unknown", "36", "8");
    TbufQLedger& doc = w->Document();
    const bool modified = w->Modified();
    struct Case {
        const char* command;
        int key;  // 0: no key of its own
        int page, help;
    };
    const Case cases[] = {{"mniInputSetup", Qt::Key_F5, 0, 1500},
                          {"mniComputeSetup", Qt::Key_F6, 1, 1470},
                          {"mniReportSetup", Qt::Key_F7, 2, 1570},
                          {"mniEventNames", Qt::Key_F8, 3, 1480},
                          {"btnSetup", 0, 2, 1570},
                          {"mniEventNames1", 0, 3, 1480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        int page = -1, help = -1;
        whenOpen<TfrmSetup>([&](TfrmSetup& d) {
            page = d.Page();
            help = d.HelpContext();
            choose(&d, "cbCompute", 1);
            click(&d, "btnCancel");
        });
        if (auto* a = w->findChild<QAction*>(c.command)) {
            if (c.key) {
                EXPECT_EQ(a->shortcut(), QKeySequence(c.key));
            }
            a->trigger();
        } else {
            click(w, c.command);
        }
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(help, c.help);
        EXPECT_EQ(doc.ComputeMethod, 0);
        EXPECT_EQ(w->Modified(), modified);
    }
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

    // The popup's line item: points and fees on the loan of line 1, a special series on the payments.
    auto* item = w->findChild<QAction*>("mniRowDialog");
    clickCell(w, 2, colDate);
    clickCell(w, 1, colAmount);
    EXPECT_EQ(item->text(), w->findChild<QAction*>("mniPointsMenu")->text());
    bool points = false, series = false;
    whenOpen<TfrmPointsFeesDlg>([&](TfrmPointsFeesDlg& d) {
        points = true;
        click(&d, "btnCancel");
    });
    item->trigger();
    clickCell(w, 2, colAmount);
    EXPECT_EQ(item->text(), w->findChild<QAction*>("mniSeriesMenu")->text());
    whenOpen<TfrmSplSeriesDlg>([&](TfrmSplSeriesDlg& d) {
        series = true;
        EXPECT_EQ(d.AmountText, "Unknown");
        click(&d, "btnCancel");
    });
    item->trigger();
    EXPECT_TRUE(points);
    EXPECT_TRUE(series);
    EXPECT_EQ(w->Modified(), modified);

    // On a rate change line it opens that line's rate change.
    w->Grid()->setCurrentCell(3, colEvent);
    w->EnterCell(3, colEvent, "Rate Change");
    whenOpen<TfrmRateChangeDlg>([](TfrmRateChangeDlg& d) {
        d.SetRate("9");
        click(&d, "btnOk");
    });
    QApplication::processEvents();
    ASSERT_TRUE(doc.IsRateChangeLine(3));
    clickCell(w, 3, colAmount);
    EXPECT_EQ(item->text(), "Rate Change...");
    bool rateChange = false;
    whenOpen<TfrmRateChangeDlg>([&](TfrmRateChangeDlg& d) {
        rateChange = true;
        click(&d, "btnCancel");
    });
    item->trigger();
    EXPECT_TRUE(rateChange);
    EXPECT_DOUBLE_EQ(doc.GetLine(3)->Amount, 9);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    delete w;
}

// A rate change typed as the user writes it ("7,25" under a decimal comma) is the rate of the detail window
// its ">>" opens, comes back from there, reaches the line, and shows again when the line's dialog reopens;
// the detail window's effective rate is (1 + 0.0725 / 12)^12 - 1 = 7.49583 %.
TEST_F(QLedgerDialogsTest, RateChangeReadsItsRateInTheUsersFormat)
{
    for (const qledger_test::FormatProfile& p : qledger_test::kFormatProfiles) {
        SCOPED_TRACE(p.name);
        qledger_test::FormatProfileGuard guard(p);
        TcalcQLedger* w = open();
        w->show();
        QApplication::setActiveWindow(w);
        typeProfileLoan(w, p, "Unknown", "12");
        w->Grid()->setCurrentCell(3, colEvent);
        bool detailOpened = false;
        w->EnterCell(3, colEvent, "Rate Change");
        whenOpen<TfrmRateChangeDlg>([&](TfrmRateChangeDlg& d) {
            auto* rate = d.findChild<TcoNumEdit*>("edtRate");
            d.activateWindow();
            rate->setFocus();
            QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(rate, p.rateKeys);
            EXPECT_DOUBLE_EQ(static_cast<double>(rate->NumericValue()), 7.25);
            whenOpen<TfrmRateDlg>([&](TfrmRateDlg& detail) {
                detailOpened = true;
                EXPECT_DOUBLE_EQ(detail.NominalRate(), 7.25);
                EXPECT_EQ(detail.EffectiveRateText, p.written("7.496"));
                click(&detail, "btnOk");
            });
            QTest::mouseClick(d.findChild<QLabel*>("lblRate"), Qt::LeftButton);
            EXPECT_DOUBLE_EQ(static_cast<double>(rate->NumericValue()), 7.25);
            click(&d, "btnOk");
        });
        QApplication::processEvents();
        EXPECT_TRUE(detailOpened);
        TbufQLedger& doc = w->Document();
        ASSERT_TRUE(doc.IsRateChangeLine(3));
        EXPECT_DOUBLE_EQ(doc.GetLine(3)->Amount, 7.25);
        EXPECT_EQ(shown(w, 3, colAmount), p.written("7.2500") + "%");
        double reopened = 0;
        whenOpen<TfrmRateChangeDlg>([&](TfrmRateChangeDlg& d) {
            reopened = static_cast<double>(d.findChild<TcoNumEdit*>("edtRate")->NumericValue());
            click(&d, "btnCancel");
        });
        w->EditRateChange(3);
        EXPECT_DOUBLE_EQ(reopened, 7.25);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        delete w;
    }
}

// Codes a stored schedule may hold show on their controls and come back from OK as they went in, or within
// range when the file held nonsense.
TEST_F(QLedgerDialogsTest, SetupShowsAndHandsBackItsCodes)
{
    TbufQLedger doc;
    struct Rounding {
        int stored, item, back;
    };
    // Radio items "End of Report", "Separate Page", "None" stand for codes 2, 3, 0; others show Separate Page.
    for (const Rounding& c : {Rounding{2, 0, 2}, Rounding{3, 1, 3}, Rounding{0, 2, 0}, Rounding{7, 1, 3}}) {
        SCOPED_TRACE(c.stored);
        TfrmSetup d;
        d.Document = &doc;
        CopySetupFromDocument(doc, d);
        d.RoundingMessage = c.stored;
        d.show();
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("rgbRounding%1").arg(c.item))->isChecked());
        click(&d, "btnOk");
        EXPECT_EQ(d.RoundingMessage, c.back);
    }
    TfrmSetup d;
    d.Document = &doc;
    CopySetupFromDocument(doc, d);
    d.CanadianBasis = 11;
    d.CashFlowPosition = 2;
    d.YearLength = 3;
    d.FiscalYearEnd = 0;  // a damaged file
    d.DefaultDirectory = std::string(300, 'x');
    d.show();
    EXPECT_EQ(d.findChild<QComboBox*>("cbCanadianBasis")->currentText(), "Annually");
    EXPECT_TRUE(d.findChild<QRadioButton*>("rgbCashFlow2")->isChecked());
    EXPECT_EQ(d.findChild<QComboBox*>("cbxDaysPerYear")->currentText(), "366");
    d.findChild<QComboBox*>("cbCanadianBasis")->setCurrentIndex(0);
    click(&d, "btnOk");
    EXPECT_EQ(d.CanadianBasis, 10);
    EXPECT_EQ(d.CashFlowPosition, 2);
    EXPECT_EQ(d.YearLength, 3);
    EXPECT_GE(d.FiscalYearEnd, 1);
    EXPECT_LE(d.FiscalYearEnd, 12);
    EXPECT_EQ(d.DefaultDirectory.size(), 120u);
}

// Straight-line odd days cannot go with a daily interval under the Canadian method: the choice is undone.
TEST_F(QLedgerDialogsTest, SetupRefusesSimpleOddDaysOnADailyCanadianSchedule)
{
    TbufQLedger doc;
    doc.Rows.Add(std::make_unique<TBufferInputClass>())->KindCode = 8;
    doc.DefaultCompounding = 1;  // Daily
    doc.ComputeMethod = 2;
    TfrmSetup d;
    d.Document = &doc;
    CopySetupFromDocument(doc, d);
    d.CanadianOddDays = 1;
    d.SetPage(1);
    d.show();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    auto* oddDays = d.findChild<QComboBox*>("cbOddDays");
    ASSERT_TRUE(oddDays->isEnabled());
    choose(&d, "cbOddDays", 0);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.takeLast(),
              "A Daily interval is not allowed with Canadian Odd Days Straight-line compute method. "
              "You must change the Odd Days to Compounded.");
    EXPECT_EQ(oddDays->currentIndex(), 1);
    click(&d, "btnOk");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.CanadianOddDays, 1);
    // Another interval takes straight-line odd days.
    doc.DefaultCompounding = 6;
    TfrmSetup monthly;
    monthly.Document = &doc;
    CopySetupFromDocument(doc, monthly);
    monthly.CanadianOddDays = 1;
    monthly.show();
    choose(&monthly, "cbOddDays", 0);
    EXPECT_TRUE(messages.isEmpty());
    click(&monthly, "btnOk");
    EXPECT_EQ(monthly.CanadianOddDays, 0);
}

TEST_F(QLedgerDialogsTest, SetupComputeMethodChecks)
{
    TbufQLedger doc;
    auto line = [&](int code, int count) {
        TBufferInputClass* l = doc.Rows.Add(std::make_unique<TBufferInputClass>());
        l->KindCode = static_cast<std::uint8_t>(code);
        l->Count = static_cast<std::int16_t>(count);
    };
    line(8, 1);
    line(8, 1);
    line(9, 12);
    doc.ComputeMethod = 3;  // two loans break the Rule of 78
    TfrmSetup d;
    d.Document = &doc;
    CopySetupFromDocument(doc, d);
    d.SetPage(1);
    d.show();
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.takeLast().toStdString(), qledger_rules::RuleOf78Restrictions());
    auto* method = d.findChild<QComboBox*>("cbCompute");
    EXPECT_EQ(method->currentIndex(), 0);
    EXPECT_EQ(d.HelpContext(), 1470);
    // One loan of two occurrences is refused too.
    doc.Rows.Items.erase(doc.Rows.Items.begin());
    doc.GetLine(1)->Count = 2;
    choose(&d, "cbCompute", 3);
    EXPECT_EQ(method->currentIndex(), 0);
    EXPECT_EQ(messages.takeLast().toStdString(), qledger_rules::RuleOf78Restrictions());
    // Canadian on exact-days compounding is refused and its options stay off.
    doc.DefaultCompounding = 12;
    choose(&d, "cbCompute", 2);
    EXPECT_EQ(messages.takeLast().toStdString(), qledger_rules::CanadianRestrictions());
    EXPECT_EQ(method->currentIndex(), 0);
    EXPECT_FALSE(d.findChild<QComboBox*>("cbCanadianBasis")->isEnabled());
    doc.DefaultCompounding = 6;
    choose(&d, "cbCompute", 2);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(d.findChild<QComboBox*>("cbOddDays")->isEnabled());
    // 366 days is on offer and the fiscal month comes from a fixed list.
    auto* days = d.findChild<QComboBox*>("cbxDaysPerYear");
    ASSERT_EQ(days->count(), 4);
    EXPECT_EQ(days->itemText(3), "366");
    days->setCurrentIndex(3);
    auto* fiscal = d.findChild<QComboBox*>("cbFiscalYearEnd");
    EXPECT_FALSE(fiscal->isEditable());
    fiscal->setCurrentIndex(5);
    shots(&d, "qledger_setup_compute");
    d.SetPage(2);
    shot(&d, "qledger_setup_report.png");
    d.SetPage(0);
    shot(&d, "qledger_setup_input.png");
    click(&d, "btnOk");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.ComputeMethod, 2);
    EXPECT_EQ(d.YearLength, 3);
    EXPECT_EQ(d.FiscalYearEnd, 6);
    CopySetupToDocument(d, doc);
    EXPECT_EQ(doc.YearLength, 3);
}

TEST_F(QLedgerDialogsTest, SetupEventNames)
{
    TbufQLedger doc;
    TfrmSetup d;
    d.Document = &doc;
    CopySetupFromDocument(doc, d);
    d.UserLoanPmtEvents = d.UserDepositWithdrawEvents = true;
    d.SetUserLoanPmtNames({"Lease", "", "", "", "", ""});
    d.SetUserDepositWithdrawNames({"Lease", "", "", "", "", ""});
    d.SetPage(3);
    d.show();
    shots(&d, "qledger_setup_events");
    auto name = [&](const char* n) { return d.findChild<QLineEdit*>(n); };
    EXPECT_TRUE(name("edtLoanName2")->isEnabled());
    EXPECT_FALSE(name("edtPmtName2")->isEnabled());  // its column's first name is empty
    // "Lease" in both groups is no duplicate; "lease" again in the loan group is.
    QTest::keyClicks(name("edtPmtName1"), "Lease Pmt");
    EXPECT_TRUE(name("edtPmtName2")->isEnabled());
    QTest::keyClicks(name("edtPmtName2"), "lease");
    click(&d, "btnOk");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.takeLast(), "Duplicate event name.  Another event within that group has the same name.");
    EXPECT_TRUE(d.isVisible());
    // Unchecking the loan group closes its six names; checking it again opens the second only after a first.
    auto* loans = d.findChild<QCheckBox*>("cbxLoan");
    loans->click();
    for (const char* n : {"edtLoanName1", "edtPmtName1", "edtLoanName2", "edtPmtName2", "edtLoanName3", "edtPmtName3"})
        EXPECT_FALSE(name(n)->isEnabled()) << n;
    name("edtLoanName1")->clear();
    loans->click();
    EXPECT_TRUE(name("edtLoanName1")->isEnabled());
    EXPECT_FALSE(name("edtLoanName2")->isEnabled());
    EXPECT_TRUE(name("edtPmtName2")->isEnabled());
    name("edtPmtName2")->setText("Extra");
    click(&d, "btnOk");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.UserLoanPmtStrs[1], "Lease Pmt");
    EXPECT_EQ(d.UserLoanPmtStrs[3], "Extra");
    // None of the three groups: nothing to offer.
    TfrmSetup none;
    none.Document = &doc;
    none.StdEvents = false;
    none.show();
    click(&none, "btnOk");
    EXPECT_EQ(messages.takeLast(), "There are no event names in the current selections.  Please change your 'include' selections or type in an event name.");
}

TEST_F(QLedgerDialogsTest, SetupFromTheWindowAndReset)
{
    TcalcQLedger* w = open();
    typeLoan(w, "10,000.00", "Unknown", "36", "8");
    TbufQLedger& doc = w->Document();
    // F6: the compute tab; U.S. Rule taken with the defaults saved.
    whenOpen<TfrmSetup>([](TfrmSetup& d) {
        EXPECT_EQ(d.Page(), 1);
        d.SetPage(0);
        shot(&d, "qledger_setup_from_window.png");
        choose(&d, "cbCompute", 1);
        d.findChild<QCheckBox*>("cbxSaveAll")->setChecked(true);
        click(&d, "btnOk");
    });
    trigger(w, "mniComputeSetup");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(doc.ComputeMethod, 1);
    EXPECT_EQ(w->findChild<QLabel*>("lblCompounding")->text(), "Rate Period?: ");
    EXPECT_TRUE(w->Modified());
    TbufQLedger fresh;
    TQLedgerSettingsStore store;
    fresh.LoadSettings(store);
    EXPECT_EQ(fresh.ComputeMethod, 1);

    // Reset reloads the stored settings into the document at once: Cancel afterwards keeps them.
    doc.ComputeMethod = 0;
    doc.UserLoanPmtStrs = {"A", "B", "", "", "", ""};
    whenOpen<TfrmSetup>([](TfrmSetup& d) {
        EXPECT_EQ(d.Page(), 3);
        EXPECT_EQ(d.HelpContext(), 1480);
        click(&d, "btnReset");
        EXPECT_EQ(d.findChild<QLineEdit*>("edtLoanName1")->text(), "Lease");
        EXPECT_EQ(d.findChild<QComboBox*>("cbCompute")->currentIndex(), 1);
        click(&d, "btnCancel");
    });
    trigger(w, "mniEventNames");
    EXPECT_EQ(doc.ComputeMethod, 1);
    delete w;
}

// ---- report layout ----

// Help in each report layout window opens its own section of the setup page.
TEST_F(QLedgerDialogsTest, LayoutWindowsHelpOpensTheirSection)
{
    platform::ui::HelpService& help = platform::ui::HelpService::instance();
    TfrmHeaderFooter headerFooter;
    TfrmTemplate templates;
    TfrmFonts fonts;
    TfrmMargins margins;
    TfrmReportRange range;
    const std::pair<QDialog*, const char*> cases[] = {{&headerFooter, "header_footer"},
                                                      {&templates, "templates"},
                                                      {&fonts, "fonts"},
                                                      {&margins, "margins"},
                                                      {&range, "report_range"}};
    for (const auto& [dialog, section] : cases) {
        SCOPED_TRACE(section);
        dialog->show();
        shots(dialog, QStringLiteral("qledger_layout_") + section);
        click(dialog, "btnHelp");
        ASSERT_NE(help.window(), nullptr);
        EXPECT_EQ(help.window()->source().fileName(), "cash_flow_setup.html");
        EXPECT_EQ(help.window()->source().fragment(), section);
        dialog->hide();
    }
    help.closeAll();
}

// ---- totals ----

// A user-name schedule: each side's totals row takes its one name, or "Total from above" under a row of
// groups when the side has more. Leases 10,000 and 500 of commission; payments 3 x 100, 2 x 50 and 900.
TEST_F(QLedgerDialogsTest, TotalsOfUserNamesGroupUnderTotalFromAbove)
{
    TTransactionsList rows;
    auto row = [&](int line, double advance, double payment) {
        TTransactionClass* r = rows.Add(std::make_unique<TTransactionClass>());
        r->InputRow = line;
        r->Advance = advance;
        r->Payment = payment;
    };
    row(1, 10000, 0);
    row(2, 500, 0);
    for (int i = 0; i < 3; ++i)
        row(3, 0, 100);
    for (int i = 0; i < 2; ++i)
        row(4, 0, 50);
    row(5, 0, 900);
    const std::array<std::string, 12> names{"Lease",  "Lease Payment", "Commission", "Residual", "Extra", "Final",
                                            "Invest", "Return",        "",           "",         "",      ""};
    auto value = [](TfrmTotals& d, const char* name) {
        return static_cast<double>(d.findChild<TcoNumEdit*>(name)->NumericValue());
    };
    auto title = [](TfrmTotals& d, const char* name) { return d.findChild<QGroupBox*>(name)->title(); };
    // The rows of lines 1-5 under the event codes given.
    auto showTotals = [&](TfrmTotals& d, std::vector<int> codes) {
        d.SetTransactions(&rows);
        d.SetLineCodes(std::move(codes));
        d.SetReportKind(3);
        d.SetUserNames(names);
        d.show();
    };
    {
        TfrmTotals d;
        showTotals(d, {12, 16, 13, 18, 19});
        EXPECT_EQ(title(d, "gbLoan1"), " Lease ");
        EXPECT_EQ(title(d, "gbLoan2"), " Commission ");
        EXPECT_FALSE(d.findChild<QGroupBox*>("gbLoan3")->isVisible());
        EXPECT_EQ(title(d, "gbPmt1"), " Lease Payment ");
        EXPECT_EQ(title(d, "gbPmt2"), " Residual ");
        EXPECT_EQ(title(d, "gbPmt3"), " Final ");
        EXPECT_EQ(title(d, "gbLoanTotal"), " Total from above ");
        EXPECT_EQ(title(d, "gbPmtTotal"), " Total from above ");
        EXPECT_NEAR(value(d, "edtLoan2"), 500, 1e-9);
        EXPECT_NEAR(value(d, "edtPmt1"), 300, 1e-9);
        EXPECT_NEAR(value(d, "edtPmt2"), 100, 1e-9);
        EXPECT_NEAR(value(d, "edtPmt3"), 900, 1e-9);
        EXPECT_NEAR(value(d, "edtTotalLoan"), 10500, 1e-9);
        EXPECT_NEAR(value(d, "edtTotalPmt"), 1300, 1e-9);
        // The rows of groups stand above the totals row.
        EXPECT_LT(d.findChild<QGroupBox*>("gbLoan2")->geometry().bottom(),
                  d.findChild<QGroupBox*>("gbLoanTotal")->geometry().top());
        shot(&d, "qledger_totals_user_names.png");
    }
    {  // One lease and one payment name: the totals row alone, under those names.
        TfrmTotals d;
        showTotals(d, {12, 12, 13, 13, 13});
        EXPECT_EQ(title(d, "gbLoanTotal"), " Lease ");
        EXPECT_EQ(title(d, "gbPmtTotal"), " Lease Payment ");
        for (const char* hidden : {"gbLoan1", "gbPmt1"})
            EXPECT_FALSE(d.findChild<QGroupBox*>(hidden)->isVisible()) << hidden;
        EXPECT_NEAR(value(d, "edtTotalPmt"), 1300, 1e-9);
    }
    {  // Enter closes the box as OK does, wherever the focus is.
        TfrmTotals d;
        showTotals(d, {12, 12, 13, 13, 13});
        QApplication::setActiveWindow(&d);
        d.findChild<TcoNumEdit*>("edtTotalPmt")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}

}  // namespace
