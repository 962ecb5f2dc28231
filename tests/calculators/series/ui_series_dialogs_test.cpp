// The series dialogs driven as a user would: "Period Details" with Copy Amount, a rate change and Cancel,
// "Rate and Amount Adjust" with Copy, and the schedule report behind the account dialog, each through the
// command the window calls.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QAbstractItemView>

#include "calculators/amortization/copy_amount_form.h"
#include "calculators/amortization/copy_rate_form.h"
#include "calculators/series/cashflow_adjust_form.h"
#include "calculators/series/fv_calc.h"
#include "platform/widgets/page_control.h"
#include "calculators/series/series_commands.h"
#include "calculators/series/series_details_form.h"
#include "calculators/series/series_reports.h"
#include "core/common_classes.h"
#include "platform/files.h"
#include "platform/report/report_export.h"
#include "platform/widgets/report_view.h"
#include "shell/accnt_form.h"
#include "tests/calculators/series/series_examples.h"
#include "tests/calculators/window_fixture.h"

using namespace series_examples;

namespace {

// Runs `act` on the next modal dialog of type T once it is shown (from inside its exec()).
template <class T>
void WhenModal(std::function<void(T&)> act)
{
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (auto* any = qobject_cast<QDialog*>(QApplication::activeModalWidget())) any->reject();
            ADD_FAILURE() << "another dialog was shown";
            return;
        }
        act(*dialog);
    });
}

class SeriesDialogsTest : public CalculatorWindowTest {
protected:
    SeriesDialogsTest() : CalculatorWindowTest("tallyra-seriesdlg-") {}
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        // The installed templates are looked for beside the program.
        const std::filesystem::path reports = platform::files::executableFolder() / "reports";
        std::error_code ec;
        if (!std::filesystem::exists(reports, ec))
            std::filesystem::create_directory_symlink(
                std::filesystem::path(TALLYRA_TEST_DATA).parent_path().parent_path() / "resources" / "reports", reports, ec);
        fv.SetTransferRec(FVExample(0, 1000, 100, 12, 5));
        fv.Calculate();
        fv.SetTitle("Future Value (FV) Schedule 1");
    }
    static QString Shown(platform::ui::StringGrid& g, int r, int c) { return g.model()->index(r - g.fixedRows(), c).data().toString(); }
    TbufFV fv;
    QWidget owner;
};

}  // namespace

// 100 growing 12 % a year over 12 periods a year: 100.00, 101.00, 102.01 on positions 2-4, and only OK
// hands them to the window's lines.
TEST_F(SeriesDialogsTest, DetailCopyAmountReachesTheScheduleOnOK)
{
    WhenModal<TfrmFVCFDetail>([](TfrmFVCFDetail& d) {
        EXPECT_EQ(d.windowTitle(), "Period Details");
        EXPECT_EQ(d.findChild<QLineEdit*>("oedPmtNo")->text(), "2/01");
        WhenModal<TfrmCopyAmount>([](TfrmCopyAmount& c) {
            EXPECT_EQ(c.GetCopyFrom(), 3);  // the shown line's position
            EXPECT_EQ(c.GetCopyTo(), 13);
            c.SetValues(2, 4, 12, 100);
            c.accept();
        });
        d.findChild<QPushButton*>("btnCopyAmount")->click();
        EXPECT_NEAR(static_cast<double>(d.findChild<TcoNumEdit*>("oedAmt")->NumericValue()), 101, 1e-9);
        shot(&d, "series-fv-detail.png");
        d.findChild<QPushButton*>("btnClose")->click();
    });
    ASSERT_TRUE(ShowLineDetails(&owner, fv, 2));
    fv.Recalculate();
    EXPECT_NEAR(static_cast<double>(fv.LineAt(2)->Advance), 100.00, 1e-9);
    EXPECT_NEAR(static_cast<double>(fv.LineAt(3)->Advance), 101.00, 1e-9);
    EXPECT_NEAR(static_cast<double>(fv.LineAt(4)->Advance), 102.01, 1e-9);
    EXPECT_NEAR(static_cast<double>(fv.LineAt(5)->Advance), 100.00, 1e-9);
    // Recalculated: 3.01 more invested.
    EXPECT_NEAR(static_cast<double>(fv.LineAt(13)->TotalAdvances), 2203.01, 1e-6);
}

TEST_F(SeriesDialogsTest, DetailRateChangeShowsTheInsertedLineAndCancelKeepsTheSchedule)
{
    const double before = static_cast<double>(fv.Rec.oedFVValue);
    WhenModal<TfrmFVCFDetail>([](TfrmFVCFDetail& d) {
        d.findChild<TcoNumEdit*>("oedRate")->SetNumericValue(6);
        d.findChild<QPushButton*>("btnNext")->click();
        EXPECT_EQ(d.DetailBuffer().LineCount(), 14);
        EXPECT_EQ(d.findChild<TcoNumEdit*>("oedRate")->NumericValue(), 6);
        EXPECT_EQ(d.findChild<QLineEdit*>("oedPmtNo")->text(), "4");  // the change's number as its label
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    EXPECT_FALSE(ShowLineDetails(&owner, fv, 3));
    EXPECT_EQ(fv.LineCount(), 13);
    EXPECT_EQ(static_cast<double>(fv.Rec.oedFVValue), before);
}

TEST_F(SeriesDialogsTest, AnnuityDetailRefusesACopyOutsideTheWithdrawals)
{
    TbufAnnuity annuity;
    annuity.SetTransferRec(AnnuityExample());
    annuity.Calculate();
    TfrmAnnuityCFDetail d(&owner);
    d.SetUp(annuity.MutableLines(), 1, 12, false);
    EXPECT_FALSE(d.findChild<QWidget*>("oedDate")->isEnabled());
    WhenModal<TfrmCopyAmount>([](TfrmCopyAmount& c) {
        EXPECT_EQ(c.GetCopyTo(), 139);
        c.SetValues(0, 5, 0, -900);
        c.accept();
    });
    d.btnCopyAmountClick();
    EXPECT_NEAR(static_cast<double>(d.DetailBuffer().Lines()[1]->Payment), -1000, 1e-9);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], " 'Copy From' and/or 'Copy To' are not within the range.");
}

// Rates over lines 3-5 only, every period listed: 4.5 on those three, the others keep 5.
TEST_F(SeriesDialogsTest, AdjustRatesCopiesOverTheRangeAndRecalculates)
{
    WhenModal<TfrmEditCashFlowRate>([this](TfrmEditCashFlowRate& d) {
        EXPECT_EQ(d.Grid().rowCount(), 14);
        EXPECT_EQ(d.Grid().cell(0, 2), "Initial Rate:");
        EXPECT_EQ(d.Grid().cell(1, 2), "5.0000");
        WhenModal<TfrmCopyRate>([](TfrmCopyRate& c) {
            c.SetValues(3, 5, 4.5);
            c.accept();
        });
        d.findChild<QPushButton*>("btnCopy")->click();
        for (int r = 1; r <= 13; ++r) EXPECT_EQ(d.Grid().cell(r, 2), r >= 3 && r <= 5 ? "4.5000" : "5.0000") << r;
        shot(&d, "series-adjust-rates.png");
        d.findChild<QPushButton*>("btnClose")->click();
    });
    const double before = static_cast<double>(fv.Rec.oedFVValue);
    ASSERT_TRUE(AdjustRates(&owner, fv, true));
    fv.Recalculate();
    EXPECT_NEAR(static_cast<double>(fv.LineAt(2)->AnnualRate), 5, 1e-6);
    int changes = 0;
    for (int i = 1; i <= fv.LineCount(); ++i) changes += fv.LineAt(i)->Kind == ckRateChange;
    EXPECT_GE(changes, 1);
    EXPECT_LT(static_cast<double>(fv.Rec.oedFVValue), before);
}

// A yearly listing of 100 a month: Copy with 10 % a year gives 100, 110, 121 on the listed lines.
TEST_F(SeriesDialogsTest, AdjustAmountsYearlyGrowsByTheWholeIncrease)
{
    TbufFV longer;
    longer.SetTransferRec(FVExample(0, 1000, 100, 36, 6));
    longer.Calculate();
    std::vector<TCashFlowRateClass> list;
    longer.GetCashFlowRates(&list);
    TfrmEditCashFlowRate d(&owner);
    d.SetUp(&list, 12, false, false);
    ASSERT_EQ(d.Grid().rowCount(), 4);  // 2024-02-15, 2025-02-15, 2026-02-15
    WhenModal<TfrmCopyAmount>([](TfrmCopyAmount& c) {
        c.SetValues(0, 99, 10, 100);
        c.accept();
    });
    d.btnCopyClick();
    EXPECT_EQ(d.Grid().cell(1, 2), "100.00");
    EXPECT_EQ(d.Grid().cell(2, 2), "110.00");
    EXPECT_EQ(d.Grid().cell(3, 2), "121.00");
    EXPECT_EQ(d.Grid().cell(0, 2), "Amount");
}

// Monthly deposits from 2024-08-15 listed once a year: 150 typed on the 2025 line sets every item dated in
// 2025, January to December; letters typed leave the line's value.
TEST_F(SeriesDialogsTest, AdjustAmountsTypedOnAYearSetsTheWholeCalendarYear)
{
    TbufFV longer;
    auto r = FVExample(0, 1000, 100, 36, 6);
    r.oedStartingDateValue = D(2024, 7, 15);
    longer.SetTransferRec(r);
    longer.Calculate();
    std::vector<TCashFlowRateClass> list;
    longer.GetCashFlowRates(&list);
    TfrmEditCashFlowRate d(&owner);
    d.SetUp(&list, 12, false, false);
    d.show();
    ASSERT_EQ(d.Grid().cell(1, 1), "08/15/2024");
    ASSERT_EQ(d.Grid().cell(2, 1), "08/15/2025");
    auto type = [&](int row, const QString& text) {
        d.Grid().setFocus();
        d.Grid().setCurrentCell(row, 2);
        static_cast<QAbstractItemView&>(d.Grid()).edit(d.Grid().currentIndex());
        QLineEdit* line = nullptr;
        for (QLineEdit* e : d.Grid().viewport()->findChildren<QLineEdit*>())
            if (e->isVisible()) line = e;
        ASSERT_NE(line, nullptr);
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
    };
    type(2, "abc");
    EXPECT_EQ(d.Grid().cell(2, 2), "100.00");
    type(2, "150");
    EXPECT_EQ(d.Grid().cell(2, 2), "150.00");
    d.btnCloseClick();
    for (const TCashFlowRateClass& item : list) {
        const int year = date_math::Decode(item.Date).Year;
        if (&item == &list[0]) continue;
        EXPECT_NEAR(static_cast<double>(item.Amount), year == 2025 ? 150 : 100, 1e-9) << item.Label;
    }
}

// The report's preparer footer shows only after the account dialog was confirmed.
TEST_F(SeriesDialogsTest, PrintShowsThePreparerOnlyAfterAConfirmedAccountDialog)
{
    fv.SetTransferRec(FVExample());
    fv.Calculate();
    AccountInfo().FName = "Ann";
    AccountInfo().LName = "Carter";
    std::string seen;
    auto preview = [&seen](platform::report::ReportPreview& p) {
        seen = platform::report::textOf(p.pane()->report());
        p.reject();
    };
    WhenModal<TfrmAccountInfo>([&](TfrmAccountInfo& a) {
        WhenModal<platform::report::ReportPreview>(preview);
        a.reject();
    });
    PrintScheduleReport(&owner, fv);
    EXPECT_NE(seen.find("$2,295.23"), std::string::npos);  // FV(0.5 %, 12, -100, -1000) = 2,295.23
    EXPECT_EQ(seen.find("Ann Carter"), std::string::npos);
    EXPECT_FALSE(fv.ShowPreparedFor);

    WhenModal<TfrmAccountInfo>([&](TfrmAccountInfo& a) {
        WhenModal<platform::report::ReportPreview>(preview);
        a.findChild<QPushButton*>("btnOK")->click();
    });
    PrintScheduleReport(&owner, fv);
    EXPECT_NE(seen.find("Prepared For:  Ann Carter"), std::string::npos);
    AccountInfo() = TAccountInfo();
}

// Writes each report as a PDF to look at, when TALLYRA_SCREENSHOTS names a folder.
TEST_F(SeriesDialogsTest, ReportsAsPdf)
{
    const char* dir = std::getenv("TALLYRA_SCREENSHOTS");
    if (!dir) GTEST_SKIP() << "TALLYRA_SCREENSHOTS not set";
    TAccountInfo account;
    account.FName = "Ann";
    account.LName = "Carter";
    account.City = "Springfield";
    account.State = "IL";
    TSeriesReportContext c;
    c.Account = &account;
    c.Preparer = "P. Reparer";
    c.ShowAlternateColor = true;
    fv.ShowPreparedFor = true;
    platform::report::exportPdf(PrintSchedule(fv, c), QString::fromUtf8(dir) + "/FV_calc.pdf");
    TbufAnnuity annuity;
    annuity.SetTransferRec(AnnuityExample());
    annuity.Calculate();
    annuity.SetTitle("Annuity Schedule 1");
    platform::report::exportPdf(PrintSchedule(annuity, c), QString::fromUtf8(dir) + "/Annuity_calc.pdf");
    TbufPVSeries pv;
    pv.SetTransferRec(PVExample());
    pv.Calculate();
    pv.SetTitle("Present Value of a Series Schedule 1");
    platform::report::exportPdf(PrintSchedule(pv, c), QString::fromUtf8(dir) + "/pv_calc.pdf");
}

// Pictures of each dialog at its own size and stretched, when TALLYRA_SCREENSHOTS names a folder.
TEST_F(SeriesDialogsTest, DialogPictures)
{
    if (!std::getenv("TALLYRA_SCREENSHOTS")) GTEST_SKIP() << "TALLYRA_SCREENSHOTS not set";
    TbufAnnuity annuity;
    annuity.SetTransferRec(AnnuityExample());
    annuity.Calculate();
    TbufPVSeries pv;
    pv.SetTransferRec(PVExample());
    pv.Calculate();
    TfrmFVCFDetail f(&owner);
    f.SetUp(fv.MutableLines(), 5, 12, true);
    TfrmAnnuityCFDetail a(&owner);
    a.SetUp(annuity.MutableLines(), 5, 12, false);
    TfrmPVCFDetail p(&owner);
    p.SetUp(pv.MutableLines(), 5, 12, true);
    std::vector<TCashFlowRateClass> list;
    fv.GetCashFlowRates(&list);
    TfrmEditCashFlowRate e(&owner);
    e.SetUp(&list, 12, true, false);
    const std::pair<QDialog*, const char*> all[] = {{&f, "fv-detail"}, {&a, "annuity-detail"}, {&p, "pv-detail"},
                                                    {&e, "adjust-amounts"}};
    for (const auto& [dialog, name] : all) {
        dialog->show();
        QApplication::processEvents();
        shot(dialog, (std::string("series-") + name + ".png").c_str());
        dialog->resize(dialog->width() + 200, dialog->height() + 120);
        QApplication::processEvents();
        shot(dialog, (std::string("series-") + name + "-wide.png").c_str());
        dialog->hide();
    }
}

// Through the future value window: a double click on a line's first column opens its details and OK
// recalculates; Print on the schedule page goes through the account dialog to the report.
TEST_F(SeriesDialogsTest, FutureValueWindowOpensDetailsAndPrintsItsSchedule)
{
    AppDataPath = folder;
    std::unique_ptr<TcalcFVSchd> w(openWindow<TcalcFVSchd>(1, true));
    edit(w.get(), "oedPV")->SetNumericValue(1000);
    edit(w.get(), "oedDeposit")->SetNumericValue(100);
    edit(w.get(), "oedNumPmts")->SetNumericValue(12);
    edit(w.get(), "oedRate")->SetNumericValue(6);
    w->findChild<QDateEdit*>("oedStartingDate")->setDate(QDate(2024, 1, 15));
    w->findChild<QComboBox*>("cbxPYR")->setCurrentIndex(5);
    w->findChild<QComboBox*>("cbxCmpPYR")->setCurrentIndex(6);
    w->findChild<QComboBox*>("cbxPmtMthd")->setCurrentIndex(0);
    click(w.get(), "btnCalc");
    w->Pages().setCurrentIndex(1);
    QApplication::processEvents();
    platform::ui::StringGrid& g = w->Grid();
    ASSERT_EQ(g.rowCount(), 14);
    WhenModal<TfrmFVCFDetail>([](TfrmFVCFDetail& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>("oedPmtNo")->text(), "2/01");
        d.findChild<TcoNumEdit*>("oedAmt")->SetNumericValue(200);
        d.findChild<QPushButton*>("btnClose")->click();
    });
    const QRect cell = g.visualRect(g.model()->index(3 - g.fixedRows(), 0));
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QApplication::processEvents();
    // 100 more deposited a month before the end: 2,295.23 + 100 x 1.005^10 = 2,400.34.
    EXPECT_NEAR(static_cast<double>(w->Buffer().Rec.oedFVValue), 2295.23 + 100 * std::pow(1.005, 10), 0.02);

    std::string seen;
    WhenModal<TfrmAccountInfo>([&](TfrmAccountInfo& a) {
        WhenModal<platform::report::ReportPreview>([&](platform::report::ReportPreview& p) {
            seen = platform::report::textOf(p.pane()->report());
            p.reject();
        });
        a.reject();
    });
    click(w.get(), "btnPrint");
    ASSERT_FALSE(w->Buffer().Title.empty());
    EXPECT_NE(seen.find(w->Buffer().Title), std::string::npos);
    EXPECT_NE(seen.find("$200.00"), std::string::npos);
    w->close();
}
