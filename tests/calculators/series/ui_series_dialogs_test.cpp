// The series dialogs driven as a user would: "Period Details" with Copy Amount, a rate change and Cancel,
// "Rate and Amount Adjust" with Copy, and the schedule report behind the account dialog, each through the
// command the window calls.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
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
#include "platform/text_format.h"
#include "platform/report/report_export.h"
#include "platform/widgets/report_view.h"
#include "shell/accnt_form.h"
#include "tests/calculators/series/series_examples.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/pdf_text.h"

using namespace series_examples;

namespace {

class SeriesDialogsTest : public CalculatorWindowTest {
protected:
    SeriesDialogsTest() : CalculatorWindowTest("tallyra-seriesdlg-") {}
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        linkShippedReports();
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

// PV(1 %, 12, -1000) = 11,255.08: the last line's own value is 1000 / 1.01^12 = 887.45 and its running PV
// the whole; Next wraps to the opening line (nothing to discount). 500 typed on the last line and OK:
// 11,255.08 - 500 / 1.01^12 = 10,811.35.
TEST_F(SeriesDialogsTest, PresentValueDetailShowsEachLinesOwnValueAndOKRecalculates)
{
    TbufPVSeries pv;
    pv.SetTransferRec(PVExample());
    pv.Calculate();
    WhenModal<TfrmPVCFDetail>([](TfrmPVCFDetail& d) {
        auto shown = [&d](const char* name) { return d.findChild<TcoNumEdit*>(name)->DisplayedText().toStdString(); };
        EXPECT_EQ(d.findChild<QLabel*>("lRunningPV")->text(), "Running PV:");
        EXPECT_EQ(d.findChild<QLineEdit*>("oedPmtNo")->text(), "12/01");
        EXPECT_EQ(shown("oedPV"), "$887.45");
        EXPECT_EQ(shown("oedRunningPV"), "$11,255.08");
        EXPECT_EQ(shown("oedRunningAmt"), "$12,000.00");
        d.findChild<QPushButton*>("btnNext")->click();
        EXPECT_EQ(d.findChild<QLineEdit*>("oedPmtNo")->text(), "Init/01");
        EXPECT_EQ(shown("oedPV"), "$0.00");
        EXPECT_EQ(shown("oedRunningPV"), "$0.00");
        d.findChild<QPushButton*>("btnPrior")->click();
        d.findChild<TcoNumEdit*>("oedAmt")->SetNumericValue(500);
        d.findChild<QPushButton*>("btnClose")->click();
    });
    ASSERT_TRUE(ShowLineDetails(&owner, pv, 12));
    pv.Recalculate();
    EXPECT_NEAR(static_cast<double>(pv.Rec.oedPVValue), 11255.08 - 500 / std::pow(1.01, 12), 0.01);
}

// Move by Year through the dialog's check box: 2024-03-15 to 2025-03-15 and back; the future value
// detail's last field is the line's net future value (1,000 and 100 a month at 5 %, no tax or inflation:
// the line's balance).
TEST_F(SeriesDialogsTest, DetailMovesByYearWithItsCheckBox)
{
    fv.SetTransferRec(FVExample(0, 1000, 100, 24, 5));
    fv.Calculate();
    WhenModal<TfrmFVCFDetail>([](TfrmFVCFDetail& d) {
        auto date = [&d] { return d.findChild<QDateEdit*>("oedDate")->date(); };
        EXPECT_EQ(date(), QDate(2024, 3, 15));
        EXPECT_EQ(d.findChild<QLabel*>("IRealFV")->text(), "Real Future Value: ");
        d.findChild<QCheckBox*>("chbxAnnual")->setChecked(true);
        d.findChild<QPushButton*>("btnNext")->click();
        EXPECT_EQ(date(), QDate(2025, 3, 15));
        EXPECT_EQ(d.findChild<TcoNumEdit*>("oedRealFv")->DisplayedText(), d.findChild<TcoNumEdit*>("oedFV")->DisplayedText());
        d.findChild<QPushButton*>("btnPrior")->click();
        EXPECT_EQ(date(), QDate(2024, 3, 15));
        d.findChild<QPushButton*>("btnPrior")->click();  // no line a year earlier: it stays
        EXPECT_EQ(date(), QDate(2024, 3, 15));
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    EXPECT_FALSE(ShowLineDetails(&owner, fv, 2));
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

// The first withdrawal of 100,000 at 6 % monthly: interest 500.00, balance 100,000 x 1.005 - 1,000 = 99,500.00.
// A withdrawal reads as the grid and the reports show it, in parentheses, not as "$-1,000.00".
TEST_F(SeriesDialogsTest, DetailAmountsReadAsTheWindowsMoneyFormat)
{
    TbufAnnuity annuity;
    annuity.SetTransferRec(AnnuityExample());
    annuity.Calculate();
    TfrmAnnuityCFDetail d(&owner);
    d.SetUp(annuity.MutableLines(), 1, 12, false);
    const std::pair<const char*, const char*> fields[] = {{"oedAmt", "($1,000.00)"},
                                                           {"oedRunningAmt", "($1,000.00)"},
                                                           {"oedInt", "$500.00"},
                                                           {"oedBalance", "$99,500.00"},
                                                           {"oedRate", "6.0000%"}};
    for (const auto& [name, text] : fields)
        EXPECT_EQ(d.findChild<TcoNumEdit*>(name)->DisplayedText(), text) << name;
    EXPECT_EQ(platform::text::format("%.2m", {-1000.0}), "($1,000.00)");  // the grid's money text
}

// The future value detail refuses a copy beyond its lines with the schedule's message; nothing is copied.
TEST_F(SeriesDialogsTest, DetailCopyBeyondTheLinesIsRefusedWithAMessage)
{
    TfrmFVCFDetail d(&owner);
    d.SetUp(fv.MutableLines(), 2, 12, true);
    WhenModal<TfrmCopyAmount>([](TfrmCopyAmount& c) {
        c.SetValues(2, 14, 0, 250);
        c.accept();
    });
    d.findChild<QPushButton*>("btnCopyAmount")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Period number is either beyond\nterm of loan or it is negative.");
    for (int i = 1; i < d.DetailBuffer().LineCount(); ++i)
        EXPECT_NEAR(static_cast<double>(d.DetailBuffer().Lines()[i]->Advance), 100, 1e-9) << i;
    EXPECT_EQ(d.findChild<TcoNumEdit*>("oedAmt")->DisplayedText(), "$100.00");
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

// Every period listed, the opening line first: Copy with 10 % a year grows each line by 10/12 %
// (100.00, 100.83, 101.67, ...), only the amount column takes an editor, and Cancel leaves the schedule.
TEST_F(SeriesDialogsTest, AdjustAmountsPeriodicGrowsPerLineAndCancelKeepsTheSchedule)
{
    WhenModal<TfrmEditCashFlowRate>([](TfrmEditCashFlowRate& d) {
        EXPECT_EQ(d.windowTitle(), "Rate and Amount Adjust");
        EXPECT_EQ(d.Grid().cell(0, 0), "Payment Number");
        EXPECT_EQ(d.Grid().cell(0, 1), "Date");
        EXPECT_EQ(d.Grid().cell(1, 0), "Init/01");
        EXPECT_EQ(d.Grid().cell(1, 2), "1,000.00");
        for (int c = 0; c < 2; ++c) {
            d.Grid().setCurrentCell(2, c);
            static_cast<QAbstractItemView&>(d.Grid()).edit(d.Grid().currentIndex());
            for (QLineEdit* e : d.Grid().viewport()->findChildren<QLineEdit*>()) EXPECT_FALSE(e->isVisible()) << c;
        }
        WhenModal<TfrmCopyAmount>([](TfrmCopyAmount& c) {
            EXPECT_EQ(c.GetCopyTo(), 13);  // the last line's number
            c.SetValues(2, 13, 10, 100);
            c.accept();
        });
        d.findChild<QPushButton*>("btnCopy")->click();
        EXPECT_EQ(d.Grid().cell(2, 2), "100.00");
        EXPECT_EQ(d.Grid().cell(3, 2), "100.83");
        EXPECT_EQ(d.Grid().cell(4, 2), "101.67");
        EXPECT_EQ(d.Grid().cell(1, 2), "1,000.00");
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    EXPECT_FALSE(AdjustAmounts(&owner, fv, true));
    for (int i = 2; i <= fv.LineCount(); ++i) EXPECT_NEAR(static_cast<double>(fv.LineAt(i)->Advance), 100, 1e-9) << i;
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
// 2025, January to December; letters typed are refused with a message and leave the line's value.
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
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "'abc' is not a valid floating point value");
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

// Each schedule report printed from its preview through Qt's PDF printer and read back: the values the
// template's variables and rows answer, the preparer's footer only after the account dialog's OK, and the
// template's margins of 0.75 inch at the sides and 0.5 inch at the top (19.05 mm and 12.7 mm).
TEST_F(SeriesDialogsTest, EachReportPrintsItsVariablesToPdf)
{
    AccountInfo().FName = "Ann";
    AccountInfo().LName = "Carter";
    AccountInfo().City = "Springfield";
    AccountInfo().State = "IL";
    AppInfo->WriteString("CommonProperties", "Preparer", "P. Reparer");
    fv.SetTransferRec(FVExample());
    fv.Calculate();
    TbufAnnuity annuity;
    annuity.SetTransferRec(AnnuityExample());
    annuity.Calculate();
    annuity.SetTitle("Annuity Schedule 1");
    TbufPVSeries pv;
    pv.SetTransferRec(PVExample());
    pv.Calculate();
    pv.SetTitle("Present Value of a Series Schedule 1");
    const std::filesystem::path pdf = folder / "printed.pdf";
    platform::report::setPdfPrinter(QString::fromStdString(pdf.string()));
    auto print = [&](TSeriesScheduleBuffer& buffer, bool confirm) {
        std::filesystem::remove(pdf);
        WhenModal<TfrmAccountInfo>([confirm](TfrmAccountInfo& a) {
            WhenModal<platform::report::ReportPreview>([confirm](platform::report::ReportPreview& p) {
                p.btnPrintClick();
                if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS"))
                    platform::report::exportImages(p.pane()->report(), QString::fromUtf8(dir) + "/series-report-" +
                                                                          p.windowTitle() + (confirm ? "-for" : "") + ".png");
                p.reject();
            });
            if (confirm)
                a.findChild<QPushButton*>("btnOK")->click();
            else
                a.reject();
        });
        PrintScheduleReport(&owner, buffer);
        return pdf_text::Read(pdf.string());
    };
    struct Case {
        TSeriesScheduleBuffer* buffer;
        std::vector<std::string> shown;  // on the first page
        std::string lastRow;             // on the last page
    };
    // FV(0.5 %, 12, -100, -1000) = 2,295.23; NPER(0.5 %, -1000, 100000) = 138.98, the last withdrawal
    // 975.73; PV(1 %, 12, -1000) = 11,255.08 with the first deposit worth 1000 / 1.01 = 990.10.
    const Case cases[] = {
        {&fv,
         {"Future Value (FV) Schedule 1", "Prepared By:  P. Reparer", "Total Periods (#):", "6.0000%", "$1,000.00",
          "$2,295.23", "$2,200.00", "$95.23", "Init/01", "Taxes/Inflation"},
         "12/01"},
        {&annuity, {"Annuity Schedule 1", "Deposit / Withdrawal (-):", "$100,000.00", "($1,000.00)", "Balance"},
         "139/12"},
        {&pv,
         {"Present Value of a Series Schedule 1", "Assumed Rate:", "$11,255.08", "$12,000.00", "$990.10", "Init/01"},
         "$887.45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer->Title);
        const std::vector<pdf_text::Page> hidden = print(*c.buffer, false);
        ASSERT_FALSE(hidden.empty());
        const std::string first = hidden.front().text();
        for (const std::string& s : c.shown) EXPECT_NE(first.find(s), std::string::npos) << s << "\n" << first;
        EXPECT_NE(hidden.back().text().find(c.lastRow), std::string::npos) << hidden.back().text();
        for (const pdf_text::Page& page : hidden) EXPECT_EQ(page.text().find("Carter"), std::string::npos);
        // The margins, in points: nothing left of 0.75 inch or above 0.5 inch, and the page's first memo
        // close to both.
        double left = 1e9, top = 1e9, right = 0;
        for (const pdf_text::Glyph& g : hidden.front().glyphs) {
            left = std::min(left, g.x);
            top = std::min(top, g.y - g.size);
            right = std::max(right, g.x);
        }
        EXPECT_GE(left, 0.75 * 72 - 0.5);
        EXPECT_LT(left, 0.75 * 72 + 12);
        EXPECT_GE(top, 0.5 * 72 - 2);
        EXPECT_LT(top, 0.5 * 72 + 24);
        EXPECT_LE(right, hidden.front().width - 0.75 * 72);

        const std::vector<pdf_text::Page> shown = print(*c.buffer, true);
        ASSERT_FALSE(shown.empty());
        std::string all;
        for (const pdf_text::Page& page : shown) all += page.text();
        EXPECT_NE(all.find("Prepared For:  Ann Carter"), std::string::npos) << all;
        EXPECT_NE(all.find("Springfield, IL"), std::string::npos);
    }
    platform::report::setPdfPrinter({});
    AccountInfo() = TAccountInfo();
}

namespace {

// Every control of a dialog inside it, at least its smallest useful size, and clear of its neighbours
// in the same layout: what a clipped or collapsed layout breaks first.
void ExpectLaidOut(QDialog& dialog, const std::string& name)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->parentWidget() != &dialog) continue;
        controls.push_back(w);
        const QRect r = w->geometry();
        EXPECT_TRUE(dialog.rect().contains(r)) << name << ": " << w->objectName().toStdString() << " outside";
        // A size the dialog set itself (a narrow "..." button) stands for the style's smallest one.
        const QSize least = w->minimumSize().isNull() ? w->minimumSizeHint() : w->minimumSize();
        if (least.isValid()) {
            EXPECT_GE(r.width(), least.width()) << name << ": " << w->objectName().toStdString();
            EXPECT_GE(r.height(), least.height()) << name << ": " << w->objectName().toStdString();
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_GE(r.width(), label->sizeHint().width()) << name << ": " << label->text().toStdString() << " cut";
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                << name << ": " << controls[i]->objectName().toStdString() << " over "
                << controls[j]->objectName().toStdString();
}

}  // namespace

// Each dialog at its own size and stretched: laid out whole both times, the value fields taking the new
// width and the adjust grid's columns filling it. Pictures of both when TALLYRA_SCREENSHOTS names a folder.
TEST_F(SeriesDialogsTest, DialogsKeepTheirLayoutAtTheirOwnSizeAndStretched)
{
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
        ExpectLaidOut(*dialog, name);
        shot(dialog, (std::string("series-") + name + ".png").c_str());
        QWidget* field = dialog == &e ? static_cast<QWidget*>(&e.Grid()) : dialog->findChild<QWidget*>("oedAmt");
        const int before = field->width();
        dialog->resize(dialog->width() + 200, dialog->height() + 120);
        QApplication::processEvents();
        ExpectLaidOut(*dialog, std::string(name) + " stretched");
        EXPECT_GT(field->width(), before) << name;
        shot(dialog, (std::string("series-") + name + "-wide.png").c_str());
        dialog->hide();
    }
    // The grid's three columns share the stretched width: no empty band right of the last one.
    int columns = 0;
    for (int c = 0; c < 3; ++c) columns += e.Grid().columnWidth(c);
    EXPECT_GE(columns, e.Grid().viewport()->width() - 8);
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
