// The cash-flow window's grid keys and row colours, the label's Undo, the charts' frame and the help pages of
// its windows, driven offscreen with controls found by name.
#include <optional>
#include <random>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLegend>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QCategoryAxis>
#include <QtCharts/QChart>

#include "cashflow/qledger_label_dlg.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/help_service.h"
#include "shell/app_info_xml.h"
#include "shell/skins.h"
#include "tests/cashflow/qledger_window_fixture.h"
#include "tests/support/date_keys.h"

namespace {

using namespace qledger_ui;
using platform::ui::HelpService;
using qledger_test::QLedgerWindowTest;

class QLedgerGridTest : public QLedgerWindowTest {
protected:
    // Line 1 a loan, line 2 36 monthly payments, line 3 a rate change, line 4 one payment.
    TcalcQLedger* openFourLines()
    {
        TcalcQLedger* w = open();
        typeEightPercentLoan(w, "313.36", "8");
        TbufQLedger& doc = w->Document();
        // The rate change goes straight into the document because choosing that event in the grid
        // opens a dialog, which would block the setup.
        TBufferInputClass* change = doc.GetLine(doc.AppendLine(doc.Rows));
        change->KindCode = 4;
        change->Amount = 9.25;
        change->SetAmountText("9.25");
        change->Date = doc.GetLine(2)->EndDate;
        w->Grid()->setCurrentCell(4, colEvent);  // the first empty row makes line 4
        w->EnterCell(4, colEvent, "Payment");
        w->EnterCell(4, colAmount, "100.00");
        w->RefreshGrid();
        return w;
    }
    // Makes the cell current first, so a key press does not depend on where the previous one left
    // the cursor.
    static void press(TcalcQLedger* w, int row, int col, Qt::Key key)
    {
        w->Grid()->setCurrentCell(row, col);
        QTest::keyClick(w->Grid(), key);
    }
};

TEST_F(QLedgerGridTest, EnterAndTabGoWhereTheColumnSays)
{
    TcalcQLedger* w = openFourLines();
    ASSERT_EQ(w->Document().LineCount(), 4);
    struct Case {
        int row, col;
        Qt::Key key;
        int toRow, toCol;
        const char* why;
    };
    const Case cases[] = {
        {1, colPeriods, Qt::Key_Return, 2, colEvent, "a single event goes on to the next line"},
        {1, colPeriods, Qt::Key_Tab, 2, colEvent, "Tab as Enter"},
        {2, colPeriods, Qt::Key_Return, 2, colFrequency, "a series goes on to its frequency"},
        {2, colFrequency, Qt::Key_Tab, 3, colEvent, "Tab leaves the frequency for the next line"},
        {2, colFrequency, Qt::Key_Return, 2, colEndDate, "Enter on a chosen frequency goes on in the row"},
        {3, colAmount, Qt::Key_Return, 4, colEvent, "a rate change has nothing after its rate"},
        {1, colDate, Qt::Key_Return, 1, colAmount, "other columns go one cell on"},
        {2, colEndDate, Qt::Key_Right, 2, colAmount, "Right past the count goes back round to the amount"},
        {4, colNote, Qt::Key_Tab, 4, colNote, "Tab out of the last line's note is swallowed"},
        {4, colDate, Qt::Key_Down, 4, colDate, "Down on the last line"},
    };
    for (const Case& c : cases) {
        press(w, c.row, c.col, c.key);
        EXPECT_EQ(w->Grid()->currentRowIndex(), c.toRow) << c.why;
        EXPECT_EQ(w->Grid()->currentColIndex(), c.toCol) << c.why;
    }
    EXPECT_EQ(w->Document().LineCount(), 4);
    // Coming into the grid from another field tells about the events, whatever cell is current.
    w->show();
    // Focus has to start in another control, because setFocus() on a widget that already has it
    // sends no focus-in event and the help text would not be refreshed.
    w->findChild<QLineEdit*>("edtLabel")->setFocus();
    w->Grid()->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(w->findChild<QPlainTextEdit*>("memHelp")->toPlainText().startsWith("Choose an event"));
    delete w;
}

TEST_F(QLedgerGridTest, EnterAfterTheLastLinesCountMakesALineAndAnUnknownCountGoesToItsFrequency)
{
    TcalcQLedger* w = openFourLines();
    press(w, 4, colPeriods, Qt::Key_Return);
    EXPECT_EQ(w->Document().LineCount(), 5);
    EXPECT_EQ(w->Grid()->currentRowIndex(), 5);
    EXPECT_EQ(w->Grid()->currentColIndex(), colEvent);
    EXPECT_EQ(w->findChild<QAction*>("mniUndo")->text(), "&Undo Insert");
    w->EnterCell(2, colAmount, "Unknown");
    w->EnterCell(2, colPeriods, "Unknown");  // an unknown count still has a frequency to choose
    // The amount gets its figure back, so at the key press only the count is unknown. The cursor
    // must still stop at the frequency, as it does for a known series.
    w->EnterCell(2, colAmount, "313.36");
    press(w, 2, colPeriods, Qt::Key_Return);
    EXPECT_EQ(w->Grid()->currentColIndex(), colFrequency);
    delete w;
}

TEST_F(QLedgerGridTest, RowColoursFollowTheBandingAndSkinSettings)
{
    const QColor white(Qt::white);
    const QColor info = QApplication::palette().color(QPalette::ToolTipBase);
    const QColor shared = SkinColor();  // the system's button face while no skin is on
    struct Case {
        bool banding, skinned;
        QColor odd, even;
    };
    // Banding splits odd and even rows, and the skin changes the tinted colour. With banding, odd
    // rows are white and even rows take the tooltip or the skin colour. Without it both kinds
    // match: white when unskinned, the skin colour when skinned.
    const Case cases[] = {
        {true, false, white, info},
        {true, true, white, shared},
        {false, false, white, white},
        {false, true, shared, shared},
    };
    for (const Case& c : cases) {
        // Both settings are written before the window is opened, and each case gets a new window,
        // so the colours come from the settings and not from a toggle in the window.
        AppInfo->SetBool("ShowAlternatecolorGird", c.banding);
        AppInfo->SetBool("HasSkinned", c.skinned);
        TcalcQLedger* w = openFourLines();
        auto* grid = w->Grid();
        SCOPED_TRACE(testing::Message() << "banding " << c.banding << ", skinned " << c.skinned);
        EXPECT_EQ(grid->backgroundOf(1, colDate), c.odd);
        EXPECT_EQ(grid->backgroundOf(2, colDate), c.even);
        // Row 7 lies below the four lines and is odd, so it shows that the banding goes by row
        // number and does not need a schedule line.
        EXPECT_EQ(grid->backgroundOf(7, colDate), c.odd) << "the empty rows below the lines too";
        if (c.banding && !c.skinned) {
            w->show();
            QTest::qWait(20);
            shot(w, "qledger_grid_banded.png");
            w->resize(1200, 760);
            QTest::qWait(20);
            shot(w, "qledger_grid_banded_large.png");
        }
        delete w;
    }
}

TEST_F(QLedgerGridTest, SelectedRowsAndRatesKeepTheirOwnColoursAndTheViewItemTogglesBanding)
{
    AppInfo->SetBool("ShowAlternatecolorGird", true);
    TcalcQLedger* w = openFourLines();
    auto* grid = w->Grid();
    auto* view = w->findChild<QAction*>("mniAlternateRowColors");
    EXPECT_TRUE(view->isChecked()) << "opens with the program's banding";
    // The amount column of a rate change holds its rate, drawn in red. The model has no fixed
    // rows, so grid row 3 is looked up with fixedRows() taken off.
    EXPECT_EQ(grid->model()->index(3 - grid->fixedRows(), colAmount).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Row 2 is even and therefore tinted, so the check proves that the highlight wins over the
    // banding. The mark is removed again so the toggle below shows on the same row.
    grid->markRow(2, true);
    EXPECT_EQ(grid->backgroundOf(2, colDate), w->palette().color(QPalette::Highlight));
    grid->markRow(2, false);
    // The first trigger turns banding off and row 2 becomes white, the second brings the tint
    // back. The open window repaints without being reopened.
    view->trigger();
    EXPECT_EQ(grid->backgroundOf(2, colDate), QColor(Qt::white));
    view->trigger();
    EXPECT_EQ(grid->backgroundOf(2, colDate), QApplication::palette().color(QPalette::ToolTipBase));
    delete w;
}

TEST_F(QLedgerGridTest, UndoOfALabelEditGoesBackToTheKeptLabel)
{
    TcalcQLedger* w = open();
    auto* box = w->findChild<QLineEdit*>("edtLabel");
    auto* undo = w->findChild<QAction*>("mniUndo");
    auto* label = w->findChild<QPlainTextEdit*>("memLabel");
    box->setFocus();
    QTest::keyClicks(box, "Car");
    EXPECT_TRUE(undo->isEnabled());
    // A label edit leaves the Undo caption bare, unlike an inserted line, which adds its own word
    // to it.
    EXPECT_EQ(undo->text(), "&Undo");
    undo->trigger();
    EXPECT_EQ(box->text(), "");
    EXPECT_FALSE(undo->isEnabled());

    // A label the schedule kept comes back; the label edit replaced the undo of the delete before it.
    typeEightPercentLoan(w, "313.36", "8");
    QTest::keyClicks(box, "Car loan");
    // Storing makes "Car loan" the kept label. Text typed after this is undone back to it and not
    // to an empty box.
    w->StoreLabelAndRate();
    w->Grid()->setCurrentCell(2, colEvent);
    w->DeleteLineCommand();
    ASSERT_EQ(w->Document().LineCount(), 1);
    QTest::keyClicks(box, " for Ann");
    undo->trigger();
    EXPECT_EQ(box->text(), "Car loan");
    EXPECT_EQ(label->toPlainText(), "Car loan");
    // The count stays at 1, which shows that Undo took back the label only and did not restore the
    // line deleted before it.
    EXPECT_EQ(w->Document().LineCount(), 1);

    // OK in the label window is undone the same way.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmLabelDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPlainTextEdit*>("memLabel")->setPlainText("Second line first\nand more");
        dialog->accept();
    });
    w->findChild<QPushButton*>("btnLabel")->click();
    // The one-line box shows only the first line of a longer label.
    EXPECT_EQ(box->text(), "Second line first");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(box->text(), "Car loan");
    delete w;
}

TEST_F(QLedgerGridTest, ChartsHaveTheirAxisTitlesYearsAndALegendBelow)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "Unknown", "8");
    w->show();
    auto* pages = w->findChild<QTabWidget*>("pgcInputs");
    pages->setCurrentIndex(2);
    // The chart checks only make sense on this page, so the test stops here if the window did not
    // move to it.
    ASSERT_EQ(pages->currentIndex(), 2);
    QTest::qWait(50);
    for (const char* name : {"chtPIAllocation", "chtPIAllocationPct", "chtRunningTotals"}) {
        auto* chart = w->findChild<platform::chart::Chart*>(name);
        QChart* drawn = chart->qchart();
        SCOPED_TRACE(name);
        EXPECT_TRUE(drawn->legend()->isVisible());
        EXPECT_EQ(drawn->legend()->alignment(), Qt::AlignBottom);
        EXPECT_FALSE(drawn->title().isEmpty());
        const auto bottom = drawn->axes(Qt::Horizontal);
        const auto left = drawn->axes(Qt::Vertical);
        // These two checks end the test at once, because front() on an empty list is undefined.
        ASSERT_FALSE(bottom.isEmpty());
        ASSERT_FALSE(left.isEmpty());
        EXPECT_EQ(bottom.front()->titleText(), "Year");
        EXPECT_EQ(left.front()->titleText(), std::string(name) == "chtPIAllocationPct" ? "Percentage" : "Amount");
        // Each year's label sits where that year is drawn (the percent chart's lines lie over a numeric x).
        auto* years = qobject_cast<QCategoryAxis*>(bottom.front());
        ASSERT_NE(years, nullptr);
        const QStringList labels = years->categoriesLabels();
        // Payments from February 2026 to January 2029 touch four calendar years, so there are four
        // labels although the term is only three years.
        EXPECT_EQ(labels, (QStringList{"2026", "2027", "2028", "2029"}));
        for (const QString& label : labels)
            EXPECT_DOUBLE_EQ(years->endValue(label), chart->xCoordinate(label.toDouble())) << label.toStdString();
    }
    auto* charts = w->findChild<QTabWidget*>("pgCharts");
    for (int tab = 0; tab < charts->count(); ++tab) {
        charts->setCurrentIndex(tab);
        QTest::qWait(20);
        shot(w, ("qledger_chart_" + std::to_string(tab) + ".png").c_str());
    }
    delete w;
}

// Shift with a click on the line numbers selects from the row clicked last without Shift; a right click on
// the selection keeps it and opens the popup where the mouse is.
TEST_F(QLedgerGridTest, ShiftClickSelectsFromTheAnchorAndThePopupOpensAtTheClick)
{
    TcalcQLedger* w = openFourLines();
    w->show();
    QApplication::processEvents();
    auto* grid = w->Grid();
    // Gives the centre of a cell in viewport coordinates, which is what mouseClick() on the
    // viewport expects.
    auto at = [grid](int r, int c) { return grid->visualRect(grid->model()->index(r - grid->fixedRows(), c)).center(); };
    auto click = [&](int r, Qt::MouseButton button, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseClick(grid->viewport(), button, keys, at(r, colLine));
    };
    click(2, Qt::LeftButton);
    click(4, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(w->SelectedLines(), (std::vector<int>{2, 3, 4}));

    click(3, Qt::RightButton);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->objectName(), "pmInput");
    // The popup's position is global, so the cell centre is mapped to the screen before comparing.
    // A difference of two pixels in total is allowed.
    EXPECT_LE((popup->pos() - grid->viewport()->mapToGlobal(at(3, colLine))).manhattanLength(), 2);
    popup->close();
    EXPECT_EQ(w->SelectedLines(), (std::vector<int>{2, 3, 4}));

    click(1, Qt::LeftButton);
    EXPECT_EQ(w->SelectedLines(), std::vector<int>{1});
    click(3, Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(w->SelectedLines(), (std::vector<int>{1, 2, 3}));
    delete w;
}

// A date out of order is asked about: Cancel keeps the line's dates and the next such date asks again; OK
// stops the question until a new schedule. A payment before the loan of line 1 counts, and so does a line
// starting before the series above it has ended.
TEST_F(QLedgerGridTest, TheDateQuestionCancelKeepsTheDatesOkStopsItUntilANewSchedule)
{
    TcalcQLedger* w = open();
    typeEightPercentLoan(w, "313.36", "8");
    w->Grid()->setCurrentCell(3, colEvent);
    w->EnterCell(3, colEvent, "Payment");
    w->EnterCell(3, colDate, "06/01/2029");
    w->EnterCell(3, colAmount, "100.00");
    const QString question = "Dates out of sequence. Temporarily suspend date checking?";
    auto* grid = w->Grid();
    struct Typed {
        int line;
        const char* date;
        QMessageBox::StandardButton answer;
        bool asked;
        const char* shown;  // the line's date cell afterwards
    };
    // Types each date with a prepared answer. The messages are cleared before every entry, so the
    // comparison proves that exactly one question came up, or none at all.
    auto typeAll = [&](std::initializer_list<Typed> typed) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(std::to_string(t.line) + " " + t.date);
            platform::ui::setAskAnswer(t.answer);
            messages.clear();
            w->EnterCell(t.line, colDate, t.date);
            EXPECT_EQ(messages, t.asked ? QStringList{question} : QStringList{});
            EXPECT_EQ(grid->cell(t.line, colDate), t.shown);
        }
    };
    typeAll({{2, "12/01/2025", QMessageBox::Cancel, true, "02/01/2026"},
             {3, "06/01/2028", QMessageBox::Cancel, true, "06/01/2029"},
             {2, "12/01/2025", QMessageBox::Cancel, true, "02/01/2026"}});
    // The refused start dates must not have moved the end of the series either.
    EXPECT_EQ(grid->cell(2, colEndDate), "01/01/2029");
    // After OK the second date is taken silently, although 06/01/2026 lies inside the series. The
    // Cancel prepared for it is not used, since nothing is asked.
    typeAll({{2, "12/01/2025", QMessageBox::Ok, true, "12/01/2025"},
             {3, "06/01/2026", QMessageBox::Cancel, false, "06/01/2026"}});

    // The answer left over from the last entry is Cancel, so it is replaced before New raises its
    // question about saving.
    platform::ui::setAskAnswer(QMessageBox::No);  // not saved
    trigger(w, "mniNew");
    typeEightPercentLoan(w, "313.36", "8");
    // The same early date is asked about again, so the suspension ended with the old schedule.
    typeAll({{2, "12/01/2025", QMessageBox::Cancel, true, "02/01/2026"}});
    delete w;
}

TEST_F(QLedgerGridTest, RandomKeysAndClicksNeverBreakTheGrid)
{
    TcalcQLedger* w = openFourLines();
    w->Document().MultipleLoanWarning = false;
    w->show();
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    // Held in an optional so that reset() can end it after the last random step, before the
    // results are checked.
    std::optional<qledger_test::ModalCloser> closer(std::in_place);
    auto* grid = w->Grid();
    // The fixed seed gives the same series of random numbers in each run, so a failure can be
    // repeated.
    std::mt19937 random(2026);
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left,
                            Qt::Key_Right, Qt::Key_Delete, Qt::Key_Escape, Qt::Key_U, Qt::Key_1, Qt::Key_5,
                            Qt::Key_Minus, Qt::Key_A, Qt::Key_Space, Qt::Key_F2, Qt::Key_Home, Qt::Key_End};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier};
    for (int step = 0; step < 400; ++step) {
        // About one step in five is a click, on rows 1 to 8, so empty rows below the lines are hit
        // too. Clicks draw from the first three modifiers only, which leaves Control to the keys.
        if (random() % 5 == 0) {
            const int r = 1 + int(random() % 8), c = int(random() % kColumns);
            const QRect cell = grid->visualRect(grid->model()->index(r - grid->fixedRows(), c));
            QTest::mouseClick(grid->viewport(), random() % 4 == 0 ? Qt::RightButton : Qt::LeftButton,
                              modifiers[random() % 3], cell.center());
        } else {
            // Keys go to whatever has the focus, so an open cell editor receives them as it would
            // from a user. The grid is the fallback when nothing has it.
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
            QTest::keyClick(target, keys[random() % std::size(keys)], modifiers[random() % std::size(modifiers)]);
        }
        QApplication::processEvents();
    }
    closer.reset();
    const int lines = w->Document().LineCount();
    EXPECT_GE(lines, 1);
    EXPECT_LT(grid->rowCount(), 1614);
    // The grid needs its header row and a row for each line, so four lines need at least five
    // rows.
    EXPECT_GE(grid->rowCount(), lines + 1);
    for (int i = 1; i <= lines; ++i)
        EXPECT_EQ(grid->cell(i, colLine).toInt(), i) << "line numbers follow the lines";
    delete w;
}

// Runs two schedules through the same window, because the chart must change its series to lines
// for an investment and back to bars with marks for a loan.
TEST_F(QLedgerGridTest, AnInvestmentsRunningTotalsAreLinesAndALoansBarsAgain)
{
    using platform::chart::Chart;
    TcalcQLedger* w = open();
    qledger_test::TypeSavingsPlan(w);
    typeRate(w, "6");
    auto* pages = w->findChild<QTabWidget*>("pgcInputs");
    auto* running = w->findChild<Chart*>("chtRunningTotals");
    // The series number is looked up once and used for both schedules, so it has to stay the same
    // when the chart changes its kind.
    const int advances = running->series("Series10");
    pages->setCurrentIndex(2);
    ASSERT_EQ(pages->currentIndex(), 2);
    for (const char* name : {"Series6", "Series7", "Series10"})
        EXPECT_EQ(running->kind(running->series(name)), Chart::Kind::Line) << name;
    EXPECT_FALSE(running->marks(advances));
    EXPECT_TRUE(running->qchart()->title().contains("Cumulative Totals for Deposits, Withdrawals and Interest"));
    EXPECT_EQ(running->seriesTitle(advances), "Cumulative Withdrawals");
    w->show();
    w->findChild<QTabWidget*>("pgCharts")->setCurrentIndex(2);
    QTest::qWait(20);
    shot(w, "qledger_charts_investment.png");
    // Leaves the chart page before the new schedule is typed. Selecting index 2 again is then a
    // real page change, as QTabWidget does not signal a change to the page it already shows.
    pages->setCurrentIndex(0);

    w->NewDocument();
    typeEightPercentLoan(w, "Unknown", "8");
    pages->setCurrentIndex(2);
    ASSERT_EQ(pages->currentIndex(), 2);
    for (const char* name : {"Series6", "Series7", "Series10"})
        EXPECT_EQ(running->kind(running->series(name)), Chart::Kind::Bar) << name;
    EXPECT_TRUE(running->marks(advances));
    delete w;
}

// Every help context the cash-flow window's dialogs name opens a page of their own, at the dialog's section.
TEST_F(QLedgerGridTest, EveryDialogContextOpensItsPageAtItsSection)
{
    HelpService& help = HelpService::instance();
    const int contexts[] = {1470, 1480, 1500, 1530, 1570, 1580, 1600, 1680, 1690, 1700,
                            1710, 1720, 1730, 1740, 1750, 1760, 1770, 5340};
    for (int id : contexts) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(help.hasTopic(id));
        QFile page(help.topicFile(id));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        const QString anchor = help.topicAnchor(id);
        // A context without an anchor only has to have a page that can be read. One with an anchor
        // must find that exact name in the page's HTML.
        if (!anchor.isEmpty()) {
            EXPECT_TRUE(html.contains("name=\"" + anchor + "\"")) << anchor.toStdString();
        }
    }
    help.showContext(1730);  // Monthly Skip, the last section of its page
    ASSERT_NE(help.window(), nullptr);
    EXPECT_EQ(help.window()->source().fileName(), "cash_flow_special_series.html");
    EXPECT_EQ(help.window()->source().fragment(), "monthly_skip");
    QTest::qWait(20);
    shot(help.window(), "qledger_help_monthly_skip.png");
    help.showContext(1500);
    QTest::qWait(20);
    shot(help.window(), "qledger_help_setup.png");
    // The help service is shared and outlives this test, so its windows are closed here.
    help.closeAll();
}

// A date cell's editor opened by a digit takes the whole date typed from it, part after part.
TEST_F(QLedgerGridTest, DateCellTakesTypedDates)
{
    TcalcQLedger* w = openFourLines();
    w->show();
    // The window has to be active and the grid focused, or focusWidget() below would not return
    // the cell's editor.
    QApplication::setActiveWindow(w);
    w->Grid()->setFocus();
    struct {
        const char* keys;
        const char* cell;
    } const cases[] = {{"3152026", "03/15/2026"}, {"1152027", "01/15/2027"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        w->Grid()->setCurrentCell(3, colDate);
        // This 0 is also the first digit of the date: 0 followed by 3152026 reads as 03/15/2026,
        // with no separators typed.
        QTest::keyClick(w->Grid(), Qt::Key_0);  // opens the editor with the key typed
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, c.keys);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(w->Grid()->cell(3, colDate), c.cell);
    }
    // The schedule may question the new order of its dates; the field itself refused nothing.
    for (const QString& m : messages) EXPECT_FALSE(m.contains("is not a valid date")) << m.toStdString();
    delete w;
}

}  // namespace

// Typing a rate change's date and leaving it with Tab moves on to its rate: only choosing the event asks
// for the change in its dialog, and the next keys land in the grid.
TEST_F(QLedgerGridTest, TypingARateChangesDateThenTabOpensNoDialog)
{
    TcalcQLedger* w = openFourLines();
    w->show();
    QApplication::setActiveWindow(w);
    w->Grid()->setFocus();
    w->Grid()->setCurrentCell(3, colDate);
    QString shown;
    // Records and rejects a modal dialog if one appears. The timer also fires inside a dialog's
    // own event loop, so an unwanted dialog fails the check below and does not hang the test.
    std::function<void()> watch = [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = modal->objectName();
            if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        }
    };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, watch);
    timer.start(10);
    // The 0 opens the editor and joins the keys after it to make 02/01/2027.
    QTest::keyClick(w->Grid(), Qt::Key_0);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "2/01/2027");
    QTest::keyClick(editor, Qt::Key_Tab);
    // Leaves the 10 ms timer time to catch a dialog that opens only after the Tab has been
    // handled.
    QTest::qWait(50);
    // The digit goes to whatever has the focus after the Tab, so a dialog raised by starting to
    // type the rate would be caught as well.
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::qWait(50);
    timer.stop();
    EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
    EXPECT_EQ(w->Grid()->currentColIndex(), colAmount);
    delete w;
}
