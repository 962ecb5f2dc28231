// The future value window driven as a user would, on 1,000 and 100 a month for 12 months at 6 % from
// 2024-01-15. Figures from the spreadsheet: FV(0.5 %, 12, -100, -1000) = 2,295.23, invested 2,200.00.
#include <filesystem>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include "calculators/registry.h"
#include "calculators/series/fv_calc.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/year_tabs.h"
#include "shell/calculator_registry.h"
#include "shell/document_commands.h"
#include "tests/calculators/window_fixture.h"

namespace {

class FVWindowTest : public CalculatorWindowTest {
protected:
    FVWindowTest() : CalculatorWindowTest("tallyra-fvwin-") {}
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        saved = DocumentsFolder;
        DocumentsFolder = folder / "Data";
        TDocumentCommands::setDialogAnswer([this](bool, const QString&) { return dialogAnswer; });
    }
    void TearDown() override
    {
        TDocumentCommands::setDialogAnswer(nullptr);
        DocumentsFolder = saved;
        CalculatorWindowTest::TearDown();
    }
    std::unique_ptr<TcalcFVSchd> open(int instance = 1)
    {
        auto w = std::make_unique<TcalcFVSchd>();
        TInstanceArgs args;
        args.instance = instance;
        w->InitInstance(args);
        QApplication::processEvents();
        return w;
    }
    static void example(TcalcFVSchd& w)
    {
        edit(&w, "oedPV")->SetNumericValue(1000);
        edit(&w, "oedDeposit")->SetNumericValue(100);
        edit(&w, "oedNumPmts")->SetNumericValue(12);
        edit(&w, "oedRate")->SetNumericValue(6);
        w.findChild<QDateEdit*>("oedStartingDate")->setDate(QDate(2024, 1, 15));
        w.findChild<QComboBox*>("cbxPYR")->setCurrentIndex(5);     // monthly
        w.findChild<QComboBox*>("cbxCmpPYR")->setCurrentIndex(6);  // monthly
        w.findChild<QComboBox*>("cbxPmtMthd")->setCurrentIndex(0);  // in arrears
    }
    static QString shownCell(TcalcFVSchd& w, int r, int c)
    {
        return w.Grid().model()->index(r - 1, c).data(Qt::DisplayRole).toString();
    }
    static QString result(TcalcFVSchd& w, const char* name) { return edit(&w, name)->DisplayedText(); }

    std::filesystem::path saved;
    QString dialogAnswer;
};

TEST_F(FVWindowTest, CalcMatchesTheSpreadsheetAndShowsTheScheduleByYear)
{
    auto w = open();
    example(*w);
    EXPECT_FALSE(w->Calculated());
    click(w.get(), "btnCalc");
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(w->Calculated());
    EXPECT_EQ(result(*w, "oedFV"), "$2,295.23");
    EXPECT_EQ(result(*w, "oedPrincipal"), "$2,200.00");
    EXPECT_EQ(result(*w, "oedGain"), "$95.23");
    EXPECT_EQ(w->findChild<QLineEdit*>("oedEndingDate")->text(), "01/15/2025");
    EXPECT_EQ(w->findChild<QLineEdit*>("oedStartingDay")->text(), "Monday");
    shot(w.get(), "fv_inputs.png");

    // The opening line and twelve deposits; the last line carries the future value.
    click(w.get(), "btnSchedule");
    EXPECT_EQ(w->Grid().rowCount(), 14);
    EXPECT_EQ(shownCell(*w, 1, 0), "Init/01");
    EXPECT_EQ(shownCell(*w, 13, 0), "12/01");
    EXPECT_EQ(shownCell(*w, 13, 1), "01/15/2025");
    EXPECT_EQ(shownCell(*w, 13, 6), "$2,200.00");
    EXPECT_EQ(shownCell(*w, 13, 8), "$2,295.23");
    EXPECT_EQ(shownCell(*w, 13, 4), "6.0000%");
    platform::ui::YearTabs& years = w->Years();
    EXPECT_TRUE(years.isVisible());
    EXPECT_GT(years.height(), 10);  // built while hidden, the bar once kept no height
    ASSERT_EQ(years.count(), 3);
    EXPECT_EQ(years.tabText(0), "All");
    EXPECT_EQ(years.tabText(1), "24");
    EXPECT_EQ(years.tabText(2), "25");
    years.setCurrentIndex(2);
    EXPECT_EQ(w->Grid().rowCount(), 2);  // only the deposit of 2025-01-15
    EXPECT_EQ(shownCell(*w, 1, 8), "$2,295.23");
    years.setCurrentIndex(0);
    shot(w.get(), "fv_schedule.png");
    w->resize(820, 660);
    QApplication::processEvents();
    shot(w.get(), "fv_schedule_resized.png");

    // Copy on the schedule page gives the schedule text.
    click(w.get(), "btnCopy");
    EXPECT_NE(platform::ui::Clipboard::text().find("2,295.23"), std::string::npos);

    // A changed input makes the result stale until the next Calc.
    edit(w.get(), "oedDeposit")->SetNumericValue(200);
    EXPECT_FALSE(w->Calculated());
}

TEST_F(FVWindowTest, FailedCalcKeepsTheLastResult)
{
    auto w = open();
    example(*w);
    click(w.get(), "btnCalc");
    edit(w.get(), "oedNumPmts")->SetNumericValue(1);  // fewer than two periods is refused
    click(w.get(), "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(w->Calculated());
    EXPECT_EQ(result(*w, "oedFV"), "$2,295.23");
    EXPECT_EQ(w->Buffer().LineCount(), 13);

    // 32767 periods fit the record; 32768 is refused rather than cut to a smaller count.
    edit(w.get(), "oedNumPmts")->SetNumericValue(32768);
    click(w.get(), "btnCalc");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.last(), "Value is not within range");
    EXPECT_EQ(w->Buffer().Rec.oedNumPmtsValue, 1);  // as the refused count found it
    edit(w.get(), "oedNumPmts")->SetNumericValue(32767);
    click(w.get(), "btnCalc");
    EXPECT_EQ(w->Buffer().Rec.oedNumPmtsValue, 32767);
}

TEST_F(FVWindowTest, SaveAndOpenKeepTheScheduleAndASecondWindowStartsFromTheFirst)
{
    auto w = open();
    example(*w);
    click(w.get(), "btnCalc");
    const std::filesystem::path file = folder / "Data" / "plan.fv";
    dialogAnswer = QString::fromStdString(file.string());
    ASSERT_TRUE(w->Documents().SaveAs());
    ASSERT_TRUE(std::filesystem::exists(file));

    auto second = open(2);
    EXPECT_EQ(edit(second.get(), "oedPV")->NumericValue(), 1000);
    EXPECT_EQ(result(*second, "oedFV"), "$2,295.23");
    click(second.get(), "btnReset");
    EXPECT_EQ(second->Buffer().LineCount(), 0);
    ASSERT_TRUE(second->Documents().OpenFile(QString::fromStdString(file.string())));
    EXPECT_EQ(second->Buffer().LineCount(), 13);
    EXPECT_EQ(result(*second, "oedFV"), "$2,295.23");
    EXPECT_EQ(second->Grid().rowCount(), 14);
    EXPECT_TRUE(second->Calculated());
}

TEST_F(FVWindowTest, TheRegistryOpensTheWindow)
{
    RegisterCalculators();
    const int entry = CalculatorByClass("TcalcFVSchd");
    ASSERT_GE(entry, 0);
    TCalculatorFactory factory = CalculatorFactory(entry);
    ASSERT_TRUE(factory);
    std::unique_ptr<TCalculatorWindow> w(factory(nullptr));
    TInstanceArgs args;
    w->InitInstance(args);
    EXPECT_EQ(w->windowTitle(), "Future Value (FV) Schedule 1");
    EXPECT_EQ(AppInfo->ReadInteger("FutureValue", "RunTimes", 0), 1);
}

}  // namespace
