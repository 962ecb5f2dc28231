// What the three series schedule windows share, driven as a user would: two windows of a kind at most, a
// schedule over three calendar years, the recent-file list, help on every control, and input a user may
// paste or a damaged file or settings may hold.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include "calculators/registry.h"
#include "calculators/series/annuity_calc.h"
#include "calculators/series/fv_calc.h"
#include "calculators/series/pv_series_calc.h"
#include "core/masks_unit.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/window_behaviour.h"
#include "platform/widgets/year_tabs.h"
#include "shell/calculator_registry.h"
#include "shell/tlyra6_main.h"
#include "tests/calculators/series/series_window_fixture.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

constexpr int kMonthly = 5, kCmpMonthly = 6;

class SeriesWindowsTest : public SeriesWindowTest {
protected:
    SeriesWindowsTest() : SeriesWindowTest("tallyra-serieswin-") {}
    static void SetUpTestSuite() { setenv("TALLYRA_RESOURCE_DIR", TALLYRA_TEST_DATA "/../../resources", 1); }
    // 1,000 and 100 a month at 6 % from 2024-01-15, `periods` deposits in arrears.
    static void fvExample(TcalcFVSchd& w, int periods = 12)
    {
        edit(&w, "oedPV")->SetNumericValue(1000);
        edit(&w, "oedDeposit")->SetNumericValue(100);
        edit(&w, "oedNumPmts")->SetNumericValue(periods);
        edit(&w, "oedRate")->SetNumericValue(6);
        w.findChild<QDateEdit*>("oedStartingDate")->setDate(QDate(2024, 1, 15));
        choose(w, "cbxPYR", kMonthly);
        choose(w, "cbxCmpPYR", kCmpMonthly);
        choose(w, "cbxPmtMthd", 0);
    }
    // What the tables over the three windows need to know of each.
    struct Kind {
        const char* name;
        std::function<TSeriesScheduleWindow*(SeriesWindowsTest&)> open;  // calculated on the example
        const char* changedEdit;  // an input changed after Calc, to this value
        long double changedValue;
        const char* result;       // and the result it gives, from the spreadsheet
        const char* expected;
        const char* autosave;
        std::function<std::unique_ptr<TSeriesScheduleBuffer>()> buffer;
        std::function<TSeriesScheduleBuffer&(TSeriesScheduleWindow&)> bufferOf;
        long double (*amount)(const TTransactionClass&);  // the amount a line's grid cell edits
    };
    template <class W>
    static TSeriesScheduleBuffer& bufferOf(TSeriesScheduleWindow& w) { return static_cast<W&>(w).Buffer(); }
    static long double deposit(const TTransactionClass& line) { return line.Advance; }
    static long double withdrawal(const TTransactionClass& line) { return line.Payment; }
    // The window W opened on its example, the buffer B reading its documents.
    template <class W, class B>
    static Kind kindOf(const char* name, std::function<void(W&)> example, const char* changedEdit,
                       long double changedValue, const char* result, const char* expected, const char* autosave,
                       long double (*amount)(const TTransactionClass&))
    {
        return {name,
                [example](SeriesWindowsTest& t) {
                    auto* w = t.openWindow<W>(1, false);
                    example(*w);
                    return static_cast<TSeriesScheduleWindow*>(w);
                },
                changedEdit, changedValue, result, expected, autosave,
                [] { return std::unique_ptr<TSeriesScheduleBuffer>(std::make_unique<B>()); }, bufferOf<W>, amount};
    }
    static std::vector<Kind> kinds()
    {
        // FV(0.5 %, 12, -200, -1000) = 3,528.79 (3,528.80 rounding each month's interest to the cent);
        // NPER(0.5 %, -2000, 100000) = 57.68, so 58 withdrawals; PV(0.5 %, 12, -1000) = 11,618.93.
        return {kindOf<TcalcFVSchd, TbufFV>("future value", [](TcalcFVSchd& w) { fvExample(w); }, "oedDeposit", 200,
                                            "oedFV", "$3,528.80", "Last.fv", deposit),
                kindOf<TcalcAnnuity, TbufAnnuity>("annuity", [](TcalcAnnuity& w) { annuityExample(w); },
                                                  "oedWithdrawal", -2000, "oedTotPmts", "58", "Last.aty", withdrawal),
                kindOf<TcalcPVSeries, TbufPVSeries>("present value", [](TcalcPVSeries& w) { pvExample(w); }, "oedRate",
                                                    6, "oedPV", "$11,618.93", "Last.pvs", deposit)};
    }
    // The window of kind k calculated on its example, its schedule page shown.
    TSeriesScheduleWindow* onSchedule(const Kind& k)
    {
        TSeriesScheduleWindow* w = k.open(*this);
        click(w, "btnCalc");
        click(w, "btnSchedule");
        return w;
    }
    // Pastes text into an edit as Shift+Insert does.
    static void paste(QWidget* target, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
        QApplication::sendEvent(target, &key);
    }
    QString path(const char* name) const { return QString::fromStdString((folder / "Data" / name).string()); }
};

TEST_F(SeriesWindowsTest, TheMainWindowRefusesAThirdWindowOfEachKind)
{
    AppInfo->SetBool("Tips", false);
    RegisterCalculators();
    auto* main = new TfrmTlyraMain;
    for (const char* name : {"TcalcAnnuity", "TcalcPVSeries"}) {
        const int entry = CalculatorByClass(name);
        ASSERT_GE(entry, 0) << name;
        EXPECT_NE(main->OpenCalculator(entry), nullptr) << name;
        TCalculatorWindow* second = main->OpenCalculator(entry);
        ASSERT_NE(second, nullptr) << name;
        // The second window (its caption's rule is the window rules table's).
        EXPECT_EQ(second->BoundsSection().right(1), "2") << name;
        messages.clear();
        EXPECT_EQ(main->OpenCalculator(entry), nullptr) << name;
        ASSERT_EQ(messages.size(), 1) << name;
        EXPECT_EQ(messages[0], "Maximum number of this calculator displayed.");
    }
    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SeriesWindowsTest, AScheduleOverThreeYearsHasATabForEachAndAYearViewIsReadOnly)
{
    // 24 monthly deposits from 2024-01-15 end on 2026-01-15.
    auto w = open<TcalcFVSchd>();
    fvExample(*w, 24);
    click(w.get(), "btnCalc");
    click(w.get(), "btnSchedule");
    platform::ui::YearTabs& years = w->Years();
    ASSERT_EQ(years.count(), 4);
    EXPECT_EQ(years.tabText(0), "All");
    EXPECT_EQ(years.tabText(1), "24");
    EXPECT_EQ(years.tabText(2), "25");
    EXPECT_EQ(years.tabText(3), "26");
    EXPECT_EQ(w->Grid().rowCount(), 26);

    // "25": the twelve deposits of 2025, after the opening line and the eleven of 2024.
    years.setCurrentIndex(2);
    EXPECT_EQ(w->ViewOffset(), 12);
    ASSERT_EQ(w->Grid().rowCount(), 13);
    EXPECT_EQ(cell(*w, 1, 1), "01/15/2025");
    EXPECT_EQ(cell(*w, 12, 1), "12/15/2025");
    platform::ui::StringGrid& g = w->Grid();
    // Whether an editor opens over cell (r, c).
    auto opensEditor = [&](int r, int c) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qsizetype before = g.findChildren<QWidget*>().size();
        g.setCurrentCell(r, c);
        static_cast<QAbstractItemView&>(g).edit(g.model()->index(r - 1, c));
        return g.findChildren<QWidget*>().size() > before;
    };
    for (int c : {TSeriesScheduleWindow::kDateColumn, TSeriesScheduleWindow::kAmountColumn, 4})
        EXPECT_FALSE(opensEditor(1, c)) << c;
    years.setCurrentIndex(3);
    EXPECT_EQ(w->Grid().rowCount(), 2);
    EXPECT_EQ(cell(*w, 1, 1), "01/15/2026");
    years.setCurrentIndex(0);
    EXPECT_EQ(w->ViewOffset(), 0);
    EXPECT_TRUE(opensEditor(5, TSeriesScheduleWindow::kAmountColumn));
    // The window goes with that editor still open: its commit must not reach the buffer, already gone.
}

TEST_F(SeriesWindowsTest, LeavingChangedInputsAsksToRecalculateInEachWindow)
{
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        messages.clear();
        TSeriesScheduleWindow* w = k.open(*this);
        click(w, "btnCalc");
        ASSERT_TRUE(w->Calculated());
        const QString before = shown(*w, k.result);
        edit(w, k.changedEdit)->SetNumericValue(k.changedValue);
        EXPECT_FALSE(w->Calculated());

        // Cancel stays on the inputs.
        platform::ui::setAskAnswer(QMessageBox::Cancel);
        click(w, "btnSchedule");
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], "You have modified the inputs. ReCalculate now?");
        EXPECT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgInputs);

        // No shows the last calculation's schedule and results.
        platform::ui::setAskAnswer(QMessageBox::No);
        click(w, "btnSchedule");
        EXPECT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgSchedule);
        EXPECT_EQ(shown(*w, k.result), before);
        click(w, "btnCalc");  // "&Inputs..." goes back
        ASSERT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgInputs);

        // Yes calculates the changed inputs first.
        platform::ui::setAskAnswer(QMessageBox::Yes);
        click(w, "btnSchedule");
        EXPECT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgSchedule);
        EXPECT_TRUE(w->Calculated());
        EXPECT_EQ(shown(*w, k.result), k.expected);
        EXPECT_EQ(messages.size(), 3);
        platform::ui::setAskAnswer(QMessageBox::No);
        closeWindow(w);
    }
}

TEST_F(SeriesWindowsTest, TheOptionsPageAsksOnlyAWindowWithChangedInputs)
{
    auto fv = open<TcalcFVSchd>();
    auto annuity = open<TcalcAnnuity>();
    auto pv = open<TcalcPVSeries>();
    for (TSeriesScheduleWindow* w : std::initializer_list<TSeriesScheduleWindow*>{fv.get(), annuity.get(), pv.get()}) {
        SCOPED_TRACE(w->objectName().toStdString());
        messages.clear();
        ASSERT_FALSE(w->Calculated());  // a new window waits for its first Calc
        w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgOptions);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgOptions);
        w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgInputs);

        edit(w, "oedRate")->SetNumericValue(7.5);
        platform::ui::setAskAnswer(QMessageBox::Cancel);
        w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgOptions);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], "You have modified the inputs. ReCalculate now?");
        EXPECT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgInputs);
        platform::ui::setAskAnswer(QMessageBox::No);
    }
}

TEST_F(SeriesWindowsTest, GridDatesBeforeTheFirstLineAreRefusedAndOutOfOrderDatesSortInEachWindow)
{
    using platform::ui::StringGrid;
    constexpr int kDate = TSeriesScheduleWindow::kDateColumn;
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        messages.clear();
        TSeriesScheduleWindow* w = onSchedule(k);
        ASSERT_EQ(w->Pages().currentIndex(), TSeriesScheduleWindow::pgSchedule);
        StringGrid& g = w->Grid();
        const int lines = k.bufferOf(*w).LineCount();

        // Before line 1: the message, and the line keeps its date.
        const QString kept = g.cell(5, kDate);
        editCell<QDateEdit>(*w, 5, kDate, [](QDateEdit& e) { e.setDate(QDate(2023, 6, 1)); }, 8);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], "Payment date is less than the Loan date,\nPlease correct!");
        EXPECT_EQ(g.cell(5, kDate), kept);
        EXPECT_EQ(k.bufferOf(*w).LineCount(), lines);

        // Line 3 moved five days past line 4: the two change places.
        messages.clear();
        const QString fourth = cell(*w, 4, kDate);
        const QDate later = QDate::fromString(fourth, "MM/dd/yyyy").addDays(5);
        ASSERT_TRUE(later.isValid()) << fourth.toStdString();
        editCell<QDateEdit>(*w, 3, kDate, [&](QDateEdit& e) { e.setDate(later); }, 9);
        ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_EQ(cell(*w, 3, kDate), fourth);
        EXPECT_EQ(cell(*w, 4, kDate), later.toString("MM/dd/yyyy"));
        closeWindow(w);
    }
}

// Closing writes the autosave, Save (its menu item, as Ctrl+S reaches it with the editor still open) the
// document: both take the value still being typed in a cell.
TEST_F(SeriesWindowsTest, ClosingOrSavingWithACellStillBeingEditedKeepsTheTypedValue)
{
    constexpr int kAmount = TSeriesScheduleWindow::kAmountColumn;
    for (const bool save : {false, true}) {
        for (const Kind& k : kinds()) {
            SCOPED_TRACE(std::string(k.name) + (save ? " saved" : " closed"));
            messages.clear();
            TSeriesScheduleWindow* w = onSchedule(k);
            // Line 3's amount typed, the editor still open.
            const long double typed = k.amount(*k.bufferOf(*w).LineAt(3)) < 0 ? -1234.5L : 1234.5L;
            platform::ui::StringGrid& g = w->Grid();
            g.setCurrentCell(3, kAmount);
            static_cast<QAbstractItemView&>(g).edit(g.model()->index(2, kAmount));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto* editor = g.findChild<TcoNumEdit*>();
            ASSERT_NE(editor, nullptr);
            editor->SetNumericValue(typed);
            const std::filesystem::path written = save ? folder / "Data" / ("typed" + std::string(k.autosave).substr(4))
                                                       : folder / k.autosave;
            if (save) {
                dialogAnswer = QString::fromStdString(written.string());
                w->findChild<QAction*>("mnuSave")->trigger();
            }
            closeWindow(w);
            EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();

            auto b = k.buffer();
            ASSERT_TRUE(b->LoadFile(written.string()));
            ASSERT_GE(b->LineCount(), 3);
            EXPECT_EQ(k.amount(*b->LineAt(3)), typed);
            std::filesystem::remove(folder / k.autosave);
        }
    }
}

TEST_F(SeriesWindowsTest, TheRecentFilesListTheNewestFourOnce)
{
    auto w = open<TcalcFVSchd>();
    fvExample(*w);
    click(w.get(), "btnCalc");
    for (const char* name : {"a.fv", "b.fv", "c.fv", "d.fv", "e.fv"}) {
        dialogAnswer = path(name);
        ASSERT_TRUE(w->Documents().SaveAs()) << name;
    }
    auto items = [&] {
        QStringList texts;
        for (const char* item : {"mniFile1", "mniFile2", "mniFile3", "mniFile4"})
            texts << w->findChild<QAction*>(item)->text();
        return texts;
    };
    const QStringList newestFirst = {"1. " + path("e.fv"), "2. " + path("d.fv"), "3. " + path("c.fv"),
                                     "4. " + path("b.fv")};
    EXPECT_EQ(items(), newestFirst);  // the fifth pushed the first out

    // Opening a listed document keeps the order; a path differing only in case is another document.
    w->findChild<QAction*>("mniFile3")->trigger();
    ASSERT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(w->windowTitle(), "Future Value (FV) Schedule  - [c.fv]");
    EXPECT_EQ(items(), newestFirst);
    dialogAnswer = path("C.fv");
    ASSERT_TRUE(w->Documents().SaveAs());
    EXPECT_EQ(items().first(), "1. " + path("C.fv"));
    EXPECT_EQ(items()[1], "2. " + path("e.fv"));

    // A listed document deleted since: the message, the open document and the list stay.
    std::filesystem::remove(folder / "Data" / "d.fv");
    w->findChild<QAction*>("mniFile3")->trigger();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Invalid file or file not found.");
    EXPECT_EQ(w->windowTitle(), "Future Value (FV) Schedule  - [C.fv]");
    EXPECT_EQ(items()[2], "3. " + path("d.fv"));
    EXPECT_EQ(w->Buffer().LineCount(), 13);

    // The autosave document never enters the list.
    auto* other = openWindow<TcalcFVSchd>(2, false);
    fvExample(*other);
    click(other, "btnCalc");
    closeWindow(other);
    ASSERT_TRUE(std::filesystem::exists(folder / "Last.fv"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(AppInfo->ReadString("FutureValue", "RecentFileName" + std::to_string(i), "").find("Last.fv"),
                  std::string::npos);
}

TEST_F(SeriesWindowsTest, PreferencesResetEachWindowToItsDefaultSize)
{
    auto fv = open<TcalcFVSchd>();
    auto annuity = open<TcalcAnnuity>();
    auto pv = open<TcalcPVSeries>();
    for (QWidget* w : std::initializer_list<QWidget*>{fv.get(), annuity.get(), pv.get()}) {
        w->resize(900, 700);
        QAction* reset = w->findChild<QAction*>("mnuResetToDefaultSize");
        ASSERT_NE(reset, nullptr) << w->objectName().toStdString();
        EXPECT_EQ(reset->text(), "R&eset to default size");
        reset->trigger();
        EXPECT_EQ(w->size(), QSize(648, 578)) << w->objectName().toStdString();
    }
}

TEST_F(SeriesWindowsTest, EachControlsHelpOpensItsWindowsPage)
{
    // F1 on a control opens the control's own page or, for a field without one, its window's page.
    using platform::ui::HelpService;
    auto fv = open<TcalcFVSchd>();
    auto annuity = open<TcalcAnnuity>();
    auto pv = open<TcalcPVSeries>();
    struct Case {
        TSeriesScheduleWindow* window;
        const char* page;
        QString topic;
    } const cases[] = {{fv.get(), "pgInputs", "future_value_schedule.html"},
                       {fv.get(), "pgOptions", "options_page.html"},
                       {annuity.get(), "pgInputs", "annuity_schedule.html"},
                       {annuity.get(), "pgOptions", "options_page.html"},
                       {pv.get(), "pgInputs", "pv_series.html"},
                       {pv.get(), "pgOptions", "options_page.html"}};
    for (const Case& c : cases) {
        const QWidget* page = c.window->findChild<QWidget*>(c.page);
        ASSERT_NE(page, nullptr) << c.page;
        int controls = 0;
        for (const QWidget* control : page->findChildren<QWidget*>()) {
            if (control->property("helpContext").isNull())
                continue;
            ++controls;
            const QString file = QFileInfo(HelpService::instance().topicFile(
                                               HelpService::instance().topicContextOf(control)))
                                     .fileName();
            // The present value's result has a page of its own; the rate and compounding fields share the
            // page on common inputs with every other window.
            const bool ownPage = c.window == pv.get() && control->objectName() == "oedPV";
            const int context = control->property("helpContext").toInt();
            const bool common = context == 13 || context == 81;
            EXPECT_EQ(file, ownPage ? "present_value_amount.html" : common ? "common_inputs.html" : c.topic)
                << c.window->objectName().toStdString() << " " << control->objectName().toStdString();
        }
        EXPECT_GE(controls, 3) << c.page;
    }
    EXPECT_EQ(QFileInfo(HelpService::instance().topicFile(
                            HelpService::instance().topicContextOf(pv->findChild<QWidget*>("pgSchedule"))))
                  .fileName(),
              "pv_series_schedule.html");
}

// Outside the United States the amounts, rates and counts follow the country's formats (in Germany the
// currency sign after the amount, 6 digits; rates 4 decimals and "%"; counts without decimals); the years
// and the present value's default rate keep their own decimals and never show a "%".
TEST_F(SeriesWindowsTest, CountryFormatsReachTheInputsAndResults)
{
    InstallMasks(std::make_unique<TMasks>(49, "dd.MM.yyyy"));
    auto fv = open<TcalcFVSchd>();
    auto annuity = open<TcalcAnnuity>();
    auto pv = open<TcalcPVSeries>();
    InstallMasks(std::make_unique<TMasks>(TMasks::UnitedStates, "M/d/yyyy"));
    auto us = open<TcalcFVSchd>(2);
    struct Case {
        QWidget* window;
        const char* edit;
        int digits, decimals;  // digits -1: not checked
        const char *left, *right;
    } const cases[] = {
        // The country's signs over each edit's own digits: amounts keep eleven, rates three.
        {fv.get(), "oedPV", 11, 2, "", "\\c"},          {fv.get(), "oedDeposit", 11, 2, "", "\\c"},
        {fv.get(), "oedRealFV", 11, 2, "", "\\c"},      {fv.get(), "oedRate", 3, 4, "", "%"},
        {fv.get(), "oedInflationRate", 3, 4, "", "%"},   {fv.get(), "oedDefaultMarginalTaxRate", 3, 4, "", "%"},
        {fv.get(), "oedNumPmts", -1, 0, "", ""},          {annuity.get(), "oedWithdrawal", 11, 2, "", "\\c"},
        {annuity.get(), "oedTotalAfterTaxWithdrawal", 11, 2, "", "\\c"},
        {annuity.get(), "oedRate", 3, 4, "", "%"},       {annuity.get(), "oedTerm", -1, 1, "", ""},
        {pv.get(), "oedCashFlowAmount", 11, 2, "", "\\c"}, {pv.get(), "oedPV", 11, 2, "", "\\c"},
        {pv.get(), "oedNumPmts", -1, 0, "", ""},          {pv.get(), "oedRate", 3, 4, "", "%"},
        {pv.get(), "oedDefaultRate", -1, 4, "", ""},      {us.get(), "oedPV", -1, 2, "\\c", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString() + " " + c.edit);
        TcoNumEdit* e = edit(c.window, c.edit);
        ASSERT_NE(e, nullptr);
        for (const TEzEditFormat* f : {&e->EditFormat(), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
            if (c.digits >= 0) {
                EXPECT_EQ(f->Digits(), c.digits);
            }
            EXPECT_EQ(f->Decimals(), c.decimals);
            EXPECT_EQ(f->LeftInfo(), c.left);
            EXPECT_EQ(f->RightInfo(), c.right);
        }
    }
}

TEST_F(SeriesWindowsTest, PastedTextsLargeCountsAndRatesGiveAMessageOrAResult)
{
    auto w = open<TcalcFVSchd>();
    fvExample(*w);
    click(w.get(), "btnCalc");

    // Letters pasted into an edit are refused and the value stays.
    TcoNumEdit* deposit = edit(w.get(), "oedDeposit");
    paste(deposit, "one hundred");
    EXPECT_EQ(deposit->NumericValue(), 100);
    EXPECT_TRUE(w->Calculated());

    // 99,999 periods pasted: refused at Calc, the last calculation kept.
    paste(edit(w.get(), "oedNumPmts"), "99999");
    EXPECT_EQ(edit(w.get(), "oedNumPmts")->NumericValue(), 99999);
    click(w.get(), "btnCalc");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Periods must be between 1 and 32,767.");
    EXPECT_EQ(w->Buffer().LineCount(), 13);
    EXPECT_EQ(shown(*w, "oedFV"), "$2,295.23");

    // A 1,000 % rate calculates or says why; the window goes on either way.
    edit(w.get(), "oedNumPmts")->SetNumericValue(12);
    paste(edit(w.get(), "oedRate"), "1000");
    messages.clear();
    click(w.get(), "btnCalc");
    EXPECT_NE(w->Calculated(), !messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_GE(w->Buffer().LineCount(), 13);

    // Letters pasted into a grid cell's editor leave the line as it was.
    edit(w.get(), "oedRate")->SetNumericValue(6);
    click(w.get(), "btnCalc");
    click(w.get(), "btnSchedule");
    messages.clear();
    editCell<TcoNumEdit>(*w, 4, TSeriesScheduleWindow::kAmountColumn, [](TcoNumEdit& e) { paste(&e, "abc"); }, 6);
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(cell(*w, 4, 2), "$100.00");
    EXPECT_EQ(cell(*w, 13, 8), "$2,295.23");
}

TEST_F(SeriesWindowsTest, AGarbledDocumentIsRefusedAndTheWindowKeepsItsWork)
{
    auto w = open<TcalcFVSchd>();
    fvExample(*w);
    click(w.get(), "btnCalc");
    struct Case {
        const char* name;
        std::string bytes;
    } const cases[] = {{"empty.fv", ""},
                       {"text.fv", "not a document"},
                       {"cut.fv", "<?xml version=\"1.0\"?><Tallyra Calculator=\"FV\" MajorVersion=\"1\" Mi"},
                       {"binary.fv", std::string("\x90\x00\xff\xff\x7f\x00\x00\x02FV\x01\x00", 12)}};
    platform::ui::setAskAnswer(QMessageBox::No);  // the unsaved calculation is not saved first
    for (const Case& c : cases) {
        std::ofstream(folder / "Data" / c.name, std::ios::binary) << c.bytes;
        messages.clear();
        dialogAnswer = path(c.name);
        click(w.get(), "btnOpen");
        ASSERT_FALSE(messages.isEmpty()) << c.name;
        EXPECT_TRUE(messages.back().startsWith("Data file was created with an unsupported version."))
            << messages.back().toStdString();
        EXPECT_TRUE(messages.back().endsWith(path(c.name))) << c.name;
        EXPECT_EQ(w->Buffer().LineCount(), 13) << c.name;
        EXPECT_EQ(shown(*w, "oedFV"), "$2,295.23") << c.name;
    }
}

TEST_F(SeriesWindowsTest, GarbageSettingsOpenTheWindowsOnSoundValues)
{
    // Options and defaults a damaged or hand-edited settings file may hold.
    for (const char* section : {"FutureValue", "Annuity", "PVofASeries"}) {
        AppInfo->WriteString(section, "DefaultLastenteredcalculation", "0");
        AppInfo->WriteString(section, "DefaultDefaults", "1");
        AppInfo->WriteString(section, "DefaultLocal", "1");
        AppInfo->WriteString(section, "DefaultlDefaultRateText", "lots");
        AppInfo->WriteString(section, "DefaultlDefaultPYRText", "99");
        AppInfo->WriteString(section, "DefaultlDefaultCmpPYRText", "-7");
        AppInfo->WriteString(section, "DefaultlDefaultPmtMthdText", "1e9");
        AppInfo->WriteString(section, "DefaultlDefaultlDaysPerYearText", "x");
        AppInfo->WriteString(section, "DefaultlDefaultStartingDateText", "2147483648");
        AppInfo->WriteString(section, "DefaultlDefaultMarginalTaxRateText", "1e400");
        AppInfo->WriteString(section, "RecentFileName1", std::string(5000, 'x'));
    }
    auto fv = open<TcalcFVSchd>();
    auto annuity = open<TcalcAnnuity>();
    auto pv = open<TcalcPVSeries>();
    for (TSeriesScheduleWindow* w : std::initializer_list<TSeriesScheduleWindow*>{fv.get(), annuity.get(), pv.get()}) {
        const std::string name = w->objectName().toStdString();
        for (const char* list : {"cbxPYR", "cbxCmpPYR"}) {
            const auto* box = w->findChild<QComboBox*>(list);
            EXPECT_GE(box->currentIndex(), 0) << name << " " << list;
        }
        const long double rate = edit(w, "oedRate")->NumericValue();
        EXPECT_TRUE(rate >= 0 && rate < 100) << name << " " << static_cast<double>(rate);
        w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgOptions);
        w->Pages().setCurrentIndex(TSeriesScheduleWindow::pgInputs);
    }
    // With sound inputs the windows calculate.
    fvExample(*fv);
    click(fv.get(), "btnCalc");
    EXPECT_EQ(shown(*fv, "oedFV"), "$2,295.23");
}

}  // namespace

// Print on the inputs page behaves alike in the three windows: the summary page is shown in the print
// preview first, whose Print button prints it (or writes a PDF where no printer is installed).
TEST_F(SeriesWindowsTest, PrintOnTheInputsPagePreviewsTheSummaryInEachWindow)
{
    auto fv = open<TcalcFVSchd>();
    auto annuity = open<TcalcAnnuity>();
    auto pv = open<TcalcPVSeries>();
    for (QWidget* w : std::initializer_list<QWidget*>{fv.get(), annuity.get(), pv.get()}) {
        QString shown;
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->objectName();
                dialog->reject();
            }
        });
        click(w, "btnPrint");
        EXPECT_EQ(shown, "PagePreview") << w->objectName().toStdString();
    }
}
