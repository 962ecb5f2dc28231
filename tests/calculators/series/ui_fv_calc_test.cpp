// The future value window driven as a user would, on 1,000 and 100 a month for 12 months at 6 % from
// 2024-01-15. Figures from the spreadsheet: FV(0.5 %, 12, -100, -1000) = 2,295.23, invested 2,200.00.
#include <filesystem>
#include <fstream>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QDropEvent>
#include <QMenu>
#include <QRadioButton>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "calculators/registry.h"
#include "calculators/series/fv_calc.h"
#include "core/masks_unit.h"
#include "shell/date_picker.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/tlyra6_main.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/year_tabs.h"
#include "shell/calculator_registry.h"
#include "shell/document_commands.h"
#include "tests/calculators/series/series_window_fixture.h"

// Messages and cell texts in failure reports as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class FVWindowTest : public SeriesWindowTest {
protected:
    FVWindowTest() : SeriesWindowTest("tallyra-fvwin-") {}
    static std::unique_ptr<TcalcFVSchd> open(int instance = 1) { return SeriesWindowTest::open<TcalcFVSchd>(instance); }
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
    static QString result(TcalcFVSchd& w, const char* name) { return edit(&w, name)->DisplayedText(); }

    // The example calculated and saved as Data/plan.fv.
    std::filesystem::path saveExample(TcalcFVSchd& w)
    {
        example(w);
        click(&w, "btnCalc");
        const std::filesystem::path file = folder / "Data" / "plan.fv";
        dialogAnswer = QString::fromStdString(file.string());
        EXPECT_TRUE(w.Documents().SaveAs());
        return file;
    }
    static QAction* item(QWidget* w, const char* name) { return w->findChild<QAction*>(name); }
    static QRadioButton* radio(QWidget* w, const char* name) { return w->findChild<QRadioButton*>(name); }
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
    EXPECT_EQ(cell(*w, 1, 0), "Init/01");
    EXPECT_EQ(cell(*w, 13, 0), "12/01");
    EXPECT_EQ(cell(*w, 13, 1), "01/15/2025");
    EXPECT_EQ(cell(*w, 13, 6), "$2,200.00");
    EXPECT_EQ(cell(*w, 13, 8), "$2,295.23");
    EXPECT_EQ(cell(*w, 13, 4), "6.0000%");
    // Eleven columns at their content's width: at the default size the future value is in view, the rest
    // a scroll away, and no figure is cut.
    {
        platform::ui::StringGrid& g = w->Grid();
        QApplication::processEvents();
        int future = -1;
        for (int c = 0; c < g.model()->columnCount(); ++c) {
            if (g.cell(0, c).replace('\n', ' ') == "Future Value")
                future = c;
            const QString widest = cell(*w, 13, c);
            EXPECT_GE(g.columnWidth(c), g.fontMetrics().horizontalAdvance(widest)) << c;
        }
        ASSERT_GE(future, 0);
        EXPECT_LE(g.columnViewportPosition(future) + g.columnWidth(future), g.viewport()->width());
    }
    platform::ui::YearTabs& years = w->Years();
    EXPECT_TRUE(years.isVisible());
    EXPECT_GT(years.height(), 10);  // built while hidden, the bar once kept no height
    ASSERT_EQ(years.count(), 3);
    EXPECT_EQ(years.tabText(0), "All");
    EXPECT_EQ(years.tabText(1), "24");
    EXPECT_EQ(years.tabText(2), "25");
    years.setCurrentIndex(2);
    EXPECT_EQ(w->Grid().rowCount(), 2);  // only the deposit of 2025-01-15
    EXPECT_EQ(cell(*w, 1, 8), "$2,295.23");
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

// Over more years than a tab bar builds in a moment (251 here) the years are chosen from a list that shows
// what the tabs would; the menus and keys step it as they step the tabs.
TEST_F(FVWindowTest, ManyYearsAreChosenFromAListThatStepsAsTheTabsDo)
{
    auto w = open();
    w->show();
    example(*w);
    edit(w.get(), "oedNumPmts")->SetNumericValue(12);
    click(w.get(), "btnCalc");
    click(w.get(), "btnSchedule");
    auto* list = w->findChild<QComboBox*>("YearList");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(w->Years().isVisible());  // an ordinary schedule keeps its tabs
    EXPECT_FALSE(list->isVisible());

    click(w.get(), "btnCalc");  // back to the inputs
    edit(w.get(), "oedNumPmts")->SetNumericValue(3000);  // 2024-01 to 2274-01
    click(w.get(), "btnCalc");
    click(w.get(), "btnSchedule");
    EXPECT_FALSE(w->Years().isVisible());
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 1 + 251);
    EXPECT_EQ(list->itemText(0), "All");
    EXPECT_EQ(list->itemText(1), "24");
    EXPECT_EQ(list->itemText(77), "00");  // 2100
    EXPECT_EQ(list->toolTip(), w->Years().toolTip());
    EXPECT_EQ(w->Grid().rowCount(), 3002);
    shot(w.get(), "fv_many_years.png");
    // The list is as wide as a plain list of the same items would be.
    QComboBox plain;
    plain.setSizeAdjustPolicy(list->sizeAdjustPolicy());
    plain.setFont(list->font());
    for (int i = 0; i < list->count(); ++i)
        plain.addItem(list->itemText(i));
    EXPECT_EQ(list->sizeHint(), plain.sizeHint());
    EXPECT_EQ(list->minimumSizeHint(), plain.minimumSizeHint());

    item(w.get(), "mnuLast")->trigger();
    EXPECT_EQ(list->currentIndex(), 251);
    EXPECT_EQ(w->Grid().rowCount(), 2);  // the deposit of 2274-01-15 alone
    EXPECT_EQ(cell(*w, 1, 1), "01/15/2274");
    QApplication::setActiveWindow(w.get());
    w->Grid().setFocus();
    QApplication::processEvents();
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(list->currentIndex(), 0);  // past the last year: "All"
    EXPECT_EQ(w->Grid().rowCount(), 3002);
    item(w.get(), "mnuPrior")->trigger();
    EXPECT_EQ(list->currentIndex(), 251);
    item(w.get(), "mnuFirst")->trigger();
    EXPECT_EQ(w->Grid().rowCount(), 1 + 12);  // 2024: the opening line and February to December
    shot(w.get(), "fv_schedule_many_years.png");
}

// The grid's dates in each numeric date format read as the general date conversion writes them; a format
// with a month name takes that conversion itself.
TEST_F(FVWindowTest, GridDatesFollowTheDateFormat)
{
    const TMasks saved = Masks();
    for (const char* format : {"dd.MM.yyyy", "M/d/yyyy", "yyyy-MM-dd", "d/M/yy", "dd MMM yyyy"}) {
        SCOPED_TRACE(format);
        InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, format));
        auto w = open();
        example(*w);
        click(w.get(), "btnCalc");
        const QString shownFormat = platform::ui::DisplayDateFormat();
        EXPECT_EQ(cell(*w, 2, 1), QDate(2024, 2, 15).toString(shownFormat));
        EXPECT_EQ(cell(*w, 13, 1), QDate(2025, 1, 15).toString(shownFormat));
        w->close();
    }
    InstallMasks(std::make_unique<TMasks>(saved));
}

// The schedule copy names whom the account dialog (Print's) was filled for, and with no one named writes no
// empty "Prepared For:".
TEST_F(FVWindowTest, ScheduleCopyNamesTheAccountOfTheAccountDialog)
{
    auto w = open();
    example(*w);
    click(w.get(), "btnCalc");
    click(w.get(), "btnSchedule");
    click(w.get(), "btnCopy");
    EXPECT_EQ(platform::ui::Clipboard::text().find("Prepared For:"), std::string::npos);
    AccountInfo().FName = "Ann";
    AccountInfo().LName = "Carter";
    click(w.get(), "btnCopy");
    const std::string copied = platform::ui::Clipboard::text();
    AccountInfo() = TAccountInfo();
    const std::size_t line = copied.find("Prepared For:");
    ASSERT_NE(line, std::string::npos);
    EXPECT_NE(copied.find("Ann Carter", line), std::string::npos);
    EXPECT_NE(copied.find("2,295.23"), std::string::npos);
}

// A document the main window hands over opens under "Defaults" too, over the local defaults, and names
// itself in the caption.
TEST_F(FVWindowTest, AHandedOverDocumentOpensUnderEveryStartChoice)
{
    std::filesystem::path file;
    {
        auto w = open();
        file = saveExample(*w);
        w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgOptions);
        radio(w.get(), "rbDefaults")->setChecked(true);
        radio(w.get(), "rbLocal")->setChecked(true);
        w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgInputs);
        ASSERT_TRUE(w->close());
    }
    ASSERT_FALSE(AppInfo->ReadBool("FutureValue", "DefaultLastenteredcalculation", true));
    auto w = std::make_unique<TcalcFVSchd>();
    TInstanceArgs args;
    args.instance = 1;
    args.document = QString::fromStdString(file.string());
    w->InitInstance(args);
    EXPECT_EQ(result(*w, "oedFV"), "$2,295.23");
    EXPECT_EQ(w->Buffer().LineCount(), 13);
    EXPECT_EQ(w->windowTitle(), "Future Value (FV) Schedule  - [plan.fv]");
    EXPECT_FALSE(w->Documents().State().Modified());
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
    EXPECT_TRUE(w->findChild<QPushButton*>("btnCalc")->isEnabled());
    EXPECT_EQ(result(*w, "oedFV"), "$2,295.23");
    EXPECT_EQ(w->Buffer().LineCount(), 13);
    // A window opened now starts from the calculation that worked, not from the refused inputs.
    ASSERT_NE(TLastCalculation::Of<TbufFV>("FutureValue"), nullptr);
    EXPECT_EQ(TLastCalculation::Of<TbufFV>("FutureValue")->Rec.oedNumPmtsValue, 12);
    {
        auto second = open(2);
        EXPECT_EQ(edit(second.get(), "oedNumPmts")->NumericValue(), 12);
    }

    // 32767 periods fit the record; 32768 is refused rather than cut to a smaller count.
    edit(w.get(), "oedNumPmts")->SetNumericValue(32768);
    click(w.get(), "btnCalc");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.last(), "Periods must be between 1 and 32,767.");
    EXPECT_EQ(w->Buffer().Rec.oedNumPmtsValue, 12);  // the last calculation's, which a failure leaves
    edit(w.get(), "oedNumPmts")->SetNumericValue(32767);
    click(w.get(), "btnCalc");
    EXPECT_EQ(w->Buffer().Rec.oedNumPmtsValue, 32767);
}

TEST_F(FVWindowTest, SaveAndOpenKeepTheScheduleAndASecondWindowStartsFromTheFirst)
{
    auto w = open();
    const std::filesystem::path file = saveExample(*w);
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
    EXPECT_EQ(w->windowTitle(), "Future Value (FV) Schedule");  // started from the last calculation
    EXPECT_EQ(AppInfo->ReadInteger("FutureValue", "RunTimes", 0), 1);
}

TEST_F(FVWindowTest, TheStartModesTheOptionsPageAndTheAutosaveDocument)
{
    // "Last entered calculation" (the first start's choice): closing writes Last.fv beside the settings
    // file and the last-calculation keys; the next window opens it, not as a recent file.
    auto* first = openWindow<TcalcFVSchd>(1, false);
    example(*first);
    click(first, "btnCalc");
    closeWindow(first);
    const std::filesystem::path autosave = folder / "Last.fv";
    ASSERT_TRUE(std::filesystem::exists(autosave));
    EXPECT_EQ(AppInfo->ReadInteger("FutureValue", "lNumPmtsText", 0), 12);

    auto* w = openWindow<TcalcFVSchd>(1, false);
    EXPECT_EQ(result(*w, "oedFV"), "$2,295.23");
    EXPECT_EQ(w->Buffer().LineCount(), 13);
    EXPECT_TRUE(w->Calculated());
    EXPECT_EQ(w->windowTitle(), "Future Value (FV) Schedule");
    EXPECT_FALSE(item(w, "mniFile1")->isVisible());

    // The Options page: "Last entered calculation" disables both defaults groups; "Defaults" with
    // "Global" enables the three choices but not the local defaults.
    w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgOptions);
    auto* defaults = w->findChild<QGroupBox*>("gbxDefaults");
    auto* local = w->findChild<QGroupBox*>("gbxLocalDefaults");
    EXPECT_TRUE(radio(w, "rbLastCalc")->isChecked());
    EXPECT_FALSE(defaults->isEnabled());
    EXPECT_FALSE(local->isEnabled());
    EXPECT_EQ(w->findChild<QPushButton*>("btnCalc")->text(), "&Inputs...");
    radio(w, "rbDefaults")->setChecked(true);
    radio(w, "rbGlobal")->setChecked(true);
    EXPECT_TRUE(defaults->isEnabled());
    EXPECT_FALSE(local->isEnabled());
    radio(w, "rbLocal")->setChecked(true);
    EXPECT_TRUE(local->isEnabled());
    edit(w, "oedDefaultRate")->SetNumericValue(7.5);
    w->findChild<QComboBox*>("cbxDefaultPYR")->setCurrentIndex(7);  // quarterly
    shot(w, "fv_options.png");
    // Back to the inputs with the Calc button stores the options.
    click(w, "btnCalc");
    EXPECT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgInputs);
    EXPECT_EQ(w->findChild<QPushButton*>("btnCalc")->text(), "&Calc");
    EXPECT_TRUE(AppInfo->ReadBool("FutureValue", "DefaultDefaults", false));
    std::filesystem::remove(autosave);
    closeWindow(w);
    EXPECT_FALSE(std::filesystem::exists(autosave));  // "Defaults": no autosave document

    // The next window starts from the local defaults, with no schedule.
    auto* next = openWindow<TcalcFVSchd>(1, false);
    EXPECT_FLOAT_EQ(next->Buffer().Rec.oedRateValue, 7.5f);
    EXPECT_EQ(edit(next, "oedRate")->NumericValue(), 7.5);
    EXPECT_EQ(next->findChild<QComboBox*>("cbxPYR")->currentIndex(), 7);
    EXPECT_EQ(next->Buffer().LineCount(), 0);
    EXPECT_FALSE(next->Calculated());
    closeWindow(next);
}

// Options never stored: the window starts as a new one, under "Last entered calculation".
TEST_F(FVWindowTest, AnAutosaveDocumentThatCannotBeReadStartsAsANewWindow)
{
    {
        std::ofstream garbled(folder / "Last.fv");
        garbled << "not a document";
    }
    auto w = open();
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_TRUE(radio(w.get(), "rbLastCalc")->isChecked());
    EXPECT_FALSE(radio(w.get(), "rbDefaults")->isChecked());
    EXPECT_EQ(w->Buffer().LineCount(), 0);
    // The stored choice stays "Last entered calculation".
    EXPECT_TRUE(AppInfo->ReadBool("FutureValue", "DefaultLastenteredcalculation", true));
}

TEST_F(FVWindowTest, LeavingChangedInputsAsksToRecalculate)
{
    auto w = open();
    example(*w);
    click(w.get(), "btnCalc");
    EXPECT_FALSE(w->findChild<QPushButton*>("btnCalc")->isEnabled());
    edit(w.get(), "oedDeposit")->SetNumericValue(200);
    EXPECT_TRUE(w->findChild<QPushButton*>("btnCalc")->isEnabled());

    platform::ui::setAskAnswer(QMessageBox::Cancel);
    click(w.get(), "btnSchedule");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "You have modified the inputs. ReCalculate now?");
    EXPECT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgInputs);

    // No shows the schedule of the last calculation.
    platform::ui::setAskAnswer(QMessageBox::No);
    click(w.get(), "btnSchedule");
    EXPECT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgSchedule);
    EXPECT_EQ(cell(*w, 13, 8), "$2,295.23");
    EXPECT_TRUE(w->findChild<QMenu*>("mnuAdjust")->isEnabled());
    click(w.get(), "btnCalc");  // "&Inputs..." goes back
    EXPECT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgInputs);

    // Yes calculates first: a table rounding each month's interest to the cent gives 3,528.80
    // (FV(0.5 %, 12, -200, -1000) = 3,528.79 unrounded).
    platform::ui::setAskAnswer(QMessageBox::Yes);
    click(w.get(), "btnSchedule");
    EXPECT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgSchedule);
    EXPECT_EQ(cell(*w, 13, 8), "$3,528.80");
    EXPECT_TRUE(w->Calculated());
}

TEST_F(FVWindowTest, GridEditsAreCheckedSortedAndRecalculated)
{
    auto w = open();
    example(*w);
    click(w.get(), "btnCalc");
    click(w.get(), "btnSchedule");
    ASSERT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgSchedule);
    platform::ui::StringGrid& g = w->Grid();

    // The fourth deposit (line 5) typed 600: FV(0.5 %, 12, -100, -1000) + 500 x 1.005^8 = 2,815.59
    // (2,815.58 in a table rounding each month's interest to the cent).
    editCell<TcoNumEdit>(*w, 5, 2, [](TcoNumEdit& e) { e.SetNumericValue(600); }, 7);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_FALSE(w->GridEdited());
    EXPECT_EQ(result(*w, "oedFV"), "$2,815.58");
    EXPECT_EQ(cell(*w, 5, 2), "$600.00");
    // Reset Deposits puts the regular deposit back on every line but the opening one.
    item(w.get(), "mnuResetDeposits")->trigger();
    EXPECT_EQ(cell(*w, 13, 8), "$2,295.23");
    EXPECT_EQ(cell(*w, 1, 2), "$1,000.00");

    // A date before the first line's is refused and the line keeps its date.
    const QString before = g.cell(5, 1);
    editCell<QDateEdit>(*w, 5, 1, [](QDateEdit& e) { e.setDate(QDate(2023, 6, 1)); }, 8);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Payment date is less than the Loan date,\nPlease correct!");
    EXPECT_EQ(g.cell(5, 1), before);
    EXPECT_EQ(w->Buffer().LineCount(), 13);

    // A date after the next line's: the lines are sorted before the recalculation.
    messages.clear();
    editCell<QDateEdit>(*w, 3, 1, [](QDateEdit& e) { e.setDate(QDate(2024, 4, 20)); }, 9);
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(cell(*w, 3, 1), "04/15/2024");
    EXPECT_EQ(cell(*w, 4, 1), "04/20/2024");

    // A negative amount shows red.
    editCell<TcoNumEdit>(*w, 7, 2, [](TcoNumEdit& e) { e.SetNumericValue(-50); }, 2);
    EXPECT_EQ(g.model()->index(6, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    const int lineCount = w->Buffer().LineCount();
    editCell<TcoNumEdit>(*w, 10, 4, [](TcoNumEdit& e) { e.SetNumericValue(9); }, 2);
    // A rate typed on a line inserts a rate change on its day; the later lines earn the new rate.
    EXPECT_EQ(w->Buffer().LineCount(), lineCount + 1);
    EXPECT_EQ(cell(*w, 10, 4), "6.0000%");
    EXPECT_EQ(cell(*w, 11, 1), cell(*w, 10, 1));
    EXPECT_EQ(cell(*w, 11, 4), "9.0000%");
    EXPECT_EQ(cell(*w, 12, 4), "9.0000%");

    // Insert adds a line after the current one; the opening line is never deleted.
    const int lines = w->Buffer().LineCount();
    g.setCurrentCell(3, 0);
    w->InsertRow();
    EXPECT_EQ(w->Buffer().LineCount(), lines + 1);
    platform::ui::setAskAnswer(QMessageBox::Yes);
    g.setCurrentCell(1, 0);
    w->DeleteRow();
    EXPECT_EQ(w->Buffer().LineCount(), lines + 1);
    g.setCurrentCell(4, 0);
    w->DeleteRow();
    EXPECT_EQ(w->Buffer().LineCount(), lines);

    // In a year view nothing can be edited and a key says why.
    w->Years().setCurrentIndex(1);
    messages.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(&g, &key);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "The 'All' year tab must be selected.\n");
    // Navigate: Prior on "All" selects the last year tab, Next on the last selects "All".
    item(w.get(), "mnuAll")->trigger();
    item(w.get(), "mnuPrior")->trigger();
    EXPECT_EQ(w->Years().currentIndex(), w->Years().count() - 1);
    item(w.get(), "mnuNext")->trigger();
    EXPECT_EQ(w->Years().currentIndex(), 0);
}

TEST_F(FVWindowTest, SavesOpensAndClosesKeepTheUsersWork)
{
    auto w = open();
    const std::filesystem::path file = saveExample(*w);
    EXPECT_TRUE(item(w.get(), "mniFile1")->isVisible());
    EXPECT_EQ(item(w.get(), "mniFile1")->text(), "1. " + dialogAnswer);

    // Save of the named document writes the last calculation; the edited inputs keep it modified.
    edit(w.get(), "oedDeposit")->SetNumericValue(200);
    click(w.get(), "btnSave");
    EXPECT_TRUE(w->Documents().State().Modified());
    {
        TbufFV reread;
        ASSERT_TRUE(reread.LoadFile(file.string()));
        EXPECT_EQ(reread.Rec.oedDepositValue, 100);
    }

    // An annuity document dropped on the window: the message with its path, and the window as it was.
    const std::filesystem::path annuity = folder / "Data" / "withdrawals.aty";
    {
        TbufAnnuity b;
        b.SaveFile(annuity.string());
    }
    messages.clear();
    platform::ui::setAskAnswer(QMessageBox::No);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(annuity.string()))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &drop);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.back(), "Data file was created with an unsupported version.\nOr unrecognized file type. " +
                                   QString::fromStdString(annuity.string()));
    EXPECT_EQ(w->Buffer().LineCount(), 13);
    EXPECT_EQ(result(*w, "oedFV"), "$2,295.23");
    EXPECT_EQ(w->windowTitle(), "Future Value (FV) Schedule  - [plan.fv]");

    // Closing the modified named document asks first; Cancel keeps the window.
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible() || !w->isHidden());

    // A "Yes, save" whose Save As was cancelled does not go on to open another document.
    auto fresh = open(2);
    edit(fresh.get(), "oedDeposit")->SetNumericValue(150);
    click(fresh.get(), "btnCalc");
    ASSERT_TRUE(fresh->Documents().State().Modified());
    dialogAnswer.clear();
    platform::ui::setAskAnswer(QMessageBox::Yes);
    fresh->Documents().OpenNamedFile(QString::fromStdString(file.string()));
    EXPECT_FALSE(fresh->Documents().State().FileKnown());
    EXPECT_TRUE(fresh->Documents().State().Modified());
}

TEST_F(FVWindowTest, MenusShortcutsHintsAndHelpContexts)
{
    auto w = open();
    EXPECT_EQ(item(w.get(), "mnuLoad")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(item(w.get(), "mnuSave")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(item(w.get(), "mnuPrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    for (const char* name : {"mniFile1", "mniFile2", "mniFile3", "mniFile4", "mniLine2"})
        EXPECT_FALSE(item(w.get(), name)->isVisible()) << name;
    EXPECT_FALSE(w->findChild<QMenu*>("mnuAdjust")->isEnabled());  // only on the schedule page
    EXPECT_NE(item(w.get(), "pmnuResetDeposits"), nullptr);

    w->resize(800, 700);
    item(w.get(), "mnuResetToDefaultSize")->trigger();
    EXPECT_EQ(w->size(), QSize(648, 578));

    EXPECT_EQ(w->findChild<QPushButton*>("btnCalc")->toolTip(), "Calculate [Alt][C]");
    EXPECT_EQ(w->Years().toolTip(), " Click to select year...or\r [Ctrl][PgUp] or [Ctrl][PgDn]. ");
    const std::pair<const char*, int> contexts[] = {{"btnCalc", 118}, {"btnClose", 381}, {"oedPV", 220},
                                                    {"oedNumPmts", 97}, {"cbxDaysInYear", 0}, {"oedTerm", 10},
                                                    {"cbxDefaultDaysPerYear", 45}, {"pgOptions", 301}};
    for (const auto& [name, context] : contexts)
        EXPECT_EQ(platform::ui::helpContextOf(w->findChild<QWidget*>(name)), name == std::string("cbxDaysInYear") ? 299 : context)
            << name;
}

TEST_F(FVWindowTest, ThePeriodsEditRefusesWhatTheRecordCannotHold)
{
    auto w = open();
    TcoNumEdit* periods = edit(w.get(), "oedNumPmts");
    periods->SetNumericValue(24);
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(periods, &in);
    periods->SetNumericValue(32767);
    QApplication::sendEvent(periods, &out);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(periods->NumericValue(), 32767);
    QApplication::sendEvent(periods, &in);
    periods->SetNumericValue(32768);
    QApplication::sendEvent(periods, &out);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Periods must be between 1 and 32,767.");
    EXPECT_EQ(periods->NumericValue(), 32767);
    // A negative count is no schedule: refused as well, not cut to the record's -32,768.
    for (long double negative : {-1.0L, -999999.0L}) {
        messages.clear();
        QApplication::sendEvent(periods, &in);
        periods->SetNumericValue(negative);
        QApplication::sendEvent(periods, &out);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], "Periods must be between 1 and 32,767.");
        EXPECT_EQ(periods->NumericValue(), 32767);
    }
    // Set where the field was never left (a paste, a Calc at once): the save refuses it with the same words.
    periods->clearFocus();
    messages.clear();
    periods->SetNumericValue(-999999);
    dialogAnswer = QString::fromStdString((folder / "Data" / "negative.fv").string());
    w->findChild<QAction*>("mniSaveAs")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Periods must be between 1 and 32,767.");
    EXPECT_FALSE(std::filesystem::exists(folder / "Data" / "negative.fv"));
}

TEST_F(FVWindowTest, TheMainWindowOpensTwoAtMost)
{
    AppInfo->SetBool("Tips", false);
    RegisterCalculators();
    auto* main = new TfrmTlyraMain;
    const int entry = CalculatorByClass("TcalcFVSchd");
    auto* first = dynamic_cast<TcalcFVSchd*>(main->OpenCalculator(entry));
    ASSERT_NE(first, nullptr);
    auto* second = dynamic_cast<TcalcFVSchd*>(main->OpenCalculator(entry));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->windowTitle(), "Future Value (FV) Schedule");
    EXPECT_EQ(main->OpenCalculator(entry), nullptr);
    EXPECT_EQ(messages.back(), "Maximum number of this calculator displayed.");
    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// A damaged document says what is wrong with it: a value it cannot take by its element, a file far too large
// to be a document as such; the window keeps what it shows.
TEST_F(FVWindowTest, ARefusedDocumentSaysWhyAndTheWindowKeepsItsSchedule)
{
    auto w = open();
    const std::filesystem::path file = saveExample(*w);
    std::string xml;
    {
        std::ifstream in(file, std::ios::binary);
        xml.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = xml.find("<oedPVValue>");
    ASSERT_NE(at, std::string::npos);
    const std::filesystem::path nan = folder / "Data" / "nan.fv";
    std::ofstream(nan, std::ios::binary) << xml.substr(0, at) << "<oedPVValue>NaN</oedPVValue>"
                                         << xml.substr(xml.find("</oedPVValue>", at) + 13);
    const std::filesystem::path large = folder / "Data" / "large.fv";
    {
        std::ofstream(large, std::ios::binary) << xml;
        std::filesystem::resize_file(large, 200u << 20);  // sparse: no 200 MB written
    }
    const struct {
        std::filesystem::path path;
        QString says;
    } cases[] = {
        {nan, "The file's \"oedPVValue\" is missing, not a valid value or out of range. "},
        {large, "The file is too large to be a calculator document. "},
    };
    for (const auto& c : cases) {
        messages.clear();
        EXPECT_FALSE(w->Documents().OpenFile(QString::fromStdString(c.path.string())));
        ASSERT_EQ(messages.size(), 1) << c.path;
        EXPECT_EQ(messages[0], c.says + QString::fromStdString(c.path.string()));
        EXPECT_EQ(w->Buffer().LineCount(), 13);
        EXPECT_EQ(result(*w, "oedFV"), "$2,295.23");
    }
}
