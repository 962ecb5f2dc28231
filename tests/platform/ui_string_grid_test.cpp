// The string grid driven from the keyboard and the mouse as a user would, with a recording fake of the hooks.
#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/string_grid.h"

using namespace platform::ui;

namespace {

class RecordingHooks : public GridHooks {
public:
    QString shown(int r, int c, const QString& stored) override
    {
        if (r > 0 && c == 1 && !stored.isEmpty())
            return QLocale(QLocale::English, QLocale::UnitedStates).toCurrencyString(stored.toDouble());
        return stored;
    }
    bool fixedCell(int r, int c) override { return r == fixedRow && c == fixedCol; }
    bool editable(int r, int c) override
    {
        events << QString("editable %1,%2").arg(r).arg(c);
        if (throwOnEditable)
            throw std::runtime_error("Cannot edit here.");
        return true;
    }
    CellEditor editor(int, int) override { return nextEditor; }
    void editStarting(int r, int) override { events << QString("editStarting %1").arg(r); }
    Verdict validate(int, int, QString& text) override
    {
        if (throwOnValidate)
            throw std::runtime_error("Value out of range.");
        if (!rewriteTo.isEmpty())
            text = rewriteTo;
        return verdict;
    }
    void listChosen(int, int, int index) override { chosen = index; }
    bool cellChanging(int, int, int, int) override { return allowMove; }
    void rowChanging(int from, int to) override { events << QString("rowChanging %1>%2").arg(from).arg(to); }
    bool key(QKeyEvent& event) override { return event.key() == swallowKey; }

    CellEditor nextEditor{CellEditor::Text};
    Verdict verdict = Verdict::Accept;
    QString rewriteTo;
    bool throwOnEditable = false, throwOnValidate = false, allowMove = true;
    int swallowKey = 0, chosen = -1, fixedRow = -1, fixedCol = -1;
    QStringList events;
};

class StringGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setErrorSink([this](const QString& t) { messages << t; });
        grid = new StringGrid(nullptr, &hooks);
        grid->setShape(4, 3, 1, 0);
        grid->setRow(0, {"Date", "Amount", "Note"});
        grid->resize(400, 200);
        grid->show();
        QApplication::setActiveWindow(grid);
        grid->setFocus();
    }
    void TearDown() override
    {
        delete grid;
        setErrorSink(nullptr);
    }
    // The open editor; a closed one may wait for its deferred deletion, hidden.
    QWidget* editor() const
    {
        for (QWidget* w : grid->findChildren<QWidget*>("gridEditor"))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // Typing goes where the focus is: the grid, then the editor it opened.
    void type(const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid, ch.toLatin1());
    }
    QVariant shownData(int r, int c, int role = Qt::DisplayRole) const
    {
        return grid->model()->index(r - grid->fixedRows(), c).data(role);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, Qt::Key(k), m);
    }
    RecordingHooks hooks;
    StringGrid* grid = nullptr;
    QStringList messages;
};

TEST_F(StringGridTest, ShowsTheHookTextWhileTheStoredTextStaysAsGiven)
{
    grid->setCell(1, 1, "1234.5");
    EXPECT_EQ(shownData(1, 1).toString(), "$1,234.50");
    EXPECT_EQ(shownData(1, 1, Qt::EditRole).toString(), "1234.5");
    EXPECT_EQ(grid->cell(1, 1), "1234.5");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Amount");
    EXPECT_EQ(grid->cell(9, 9), "");  // outside the grid: empty, no crash
    grid->setCell(9, 9, "x");
}

TEST_F(StringGridTest, EditorsStoreWhatTheUserChose)
{
    // Text with a limit: the sixth letter is refused by the editor.
    hooks.nextEditor = CellEditor{CellEditor::Text, 5};
    grid->setCurrentCell(1, 2);
    type("abcdefgh");
    ASSERT_NE(editor(), nullptr);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cell(1, 2), "abcde");
    EXPECT_EQ(editor(), nullptr);

    // A list whose items change between two edits.
    hooks.nextEditor = CellEditor{CellEditor::List};
    hooks.nextEditor.items = {"Loan", "Payment"};
    grid->setCurrentCell(2, 0);
    key(Qt::Key_F2);
    auto* box = qobject_cast<QComboBox*>(editor());
    ASSERT_NE(box, nullptr);
    box->setCurrentIndex(1);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cell(2, 0), "Payment");
    EXPECT_EQ(hooks.chosen, 1);
    hooks.nextEditor.items = {"Deposit", "Withdrawal", "Fee"};
    grid->setCurrentCell(2, 0);
    key(Qt::Key_F2);
    box = qobject_cast<QComboBox*>(editor());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 3);
    box->setCurrentIndex(2);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cell(2, 0), "Fee");

    // A date in the grid's display format; Up inside the editor steps the date, not the row.
    hooks.nextEditor = CellEditor{CellEditor::Date};
    grid->setCell(3, 0, "01/31/2024");
    grid->setCurrentCell(3, 0);
    key(Qt::Key_F2);
    auto* date = qobject_cast<QDateEdit*>(editor());
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->date(), QDate(2024, 1, 31));
    date->setDate(QDate(2024, 2, 29));
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cell(3, 0), "02/29/2024");

    // A hosted widget loads the stored text and hands back what it holds.
    hooks.nextEditor = CellEditor{CellEditor::Hosted};
    hooks.nextEditor.make = [](QWidget* parent) { return new QLineEdit(parent); };
    hooks.nextEditor.load = [](QWidget* w, const QString& t) { static_cast<QLineEdit*>(w)->setText("[" + t + "]"); };
    hooks.nextEditor.store = [](QWidget* w) { return static_cast<QLineEdit*>(w)->text().toUpper(); };
    grid->setCell(1, 0, "abc");
    grid->setCurrentCell(1, 0);
    key(Qt::Key_F2);
    ASSERT_NE(qobject_cast<QLineEdit*>(editor()), nullptr);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cell(1, 0), "[ABC]");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(StringGridTest, ValidationVerdicts)
{
    struct Case { Verdict verdict; const char* rewrite; bool throws; const char* stored; int messages; } cases[] = {
        {Verdict::Accept, "", false, "9", 0},
        {Verdict::Accept, "9.00", false, "9.00", 0},   // accepted with the hook's text
        {Verdict::Refuse, "", false, "old", 0},       // old text back, a beep only
        {Verdict::RefuseQuietly, "", false, "old", 0},
        {Verdict::Accept, "", true, "old", 1},        // a thrown message is shown, old text back
    };
    for (const Case& c : cases) {
        messages.clear();
        grid->setCell(1, 1, "old");
        hooks.verdict = c.verdict;
        hooks.rewriteTo = c.rewrite;
        hooks.throwOnValidate = c.throws;
        grid->setCurrentCell(1, 1);
        type("9");
        key(Qt::Key_Return);
        EXPECT_EQ(grid->cell(1, 1), c.stored) << int(c.verdict) << c.rewrite;
        EXPECT_EQ(messages.size(), c.messages);
        EXPECT_EQ(editor(), nullptr);
        if (c.messages) {
            EXPECT_EQ(messages.value(0), "Value out of range.");
        }
    }
}

TEST_F(StringGridTest, ThrowingEditableShowsItsMessageAndOpensNoEditor)
{
    hooks.throwOnEditable = true;
    grid->setCurrentCell(1, 1);
    type("5");
    EXPECT_EQ(messages, QStringList{"Cannot edit here."});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(grid->cell(1, 1), "");
    hooks.throwOnEditable = false;  // the grid still answers
    type("5");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cell(1, 1), "5");
}

TEST_F(StringGridTest, KeysMoveAsTheCalculatorsExpect)
{
    struct Case { int row, col, key; Qt::KeyboardModifiers mods; bool tabCells; int swallow; int toRow, toCol; } cases[] = {
        {1, 2, Qt::Key_Return, Qt::NoModifier, true, 0, 2, 0},      // Enter in the last column: next row
        {3, 2, Qt::Key_Return, Qt::NoModifier, true, 0, 1, 0},      // and from the last cell to the top
        {1, 0, Qt::Key_Tab, Qt::NoModifier, true, 0, 1, 1},
        {1, 0, Qt::Key_Backtab, Qt::ShiftModifier, true, 0, 3, 2},  // Shift+Tab wraps back
        {1, 0, Qt::Key_Tab, Qt::NoModifier, false, 0, 1, 0},        // switch off: the cell stays
        {1, 0, Qt::Key_Down, Qt::NoModifier, true, Qt::Key_Down, 1, 0},  // swallowed by the hook
        {1, 0, Qt::Key_Down, Qt::NoModifier, true, 0, 2, 0},
        {2, 1, Qt::Key_Up, Qt::NoModifier, true, 0, 1, 1},
        {1, 1, Qt::Key_Up, Qt::NoModifier, true, 0, 1, 1},          // the title row takes no focus
        {2, 1, Qt::Key_End, Qt::ControlModifier, true, 0, 3, 2},
    };
    for (const Case& c : cases) {
        GridOptions o;
        o.tabCellToCell = c.tabCells;
        grid->setOptions(o);
        hooks.swallowKey = c.swallow;
        grid->setCurrentCell(c.row, c.col);
        QTest::keyClick(grid, Qt::Key(c.key), c.mods);
        EXPECT_EQ(grid->currentRowIndex(), c.toRow) << c.row << "," << c.col << " key " << c.key;
        EXPECT_EQ(grid->currentColIndex(), c.toCol) << c.row << "," << c.col << " key " << c.key;
    }
}

TEST_F(StringGridTest, FixedCellsAndVetoesKeepTheFocusWhereItIs)
{
    hooks.fixedRow = 2;
    hooks.fixedCol = 1;
    grid->setCurrentCell(1, 1);
    key(Qt::Key_Down);  // over the fixed cell
    EXPECT_EQ(grid->currentRowIndex(), 3);
    grid->setCurrentCell(2, 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(grid->currentColIndex(), 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 1)).center());
    EXPECT_EQ(grid->currentColIndex(), 2);

    hooks.allowMove = false;
    key(Qt::Key_Up);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(grid->currentRowIndex(), 2);
    EXPECT_EQ(grid->currentColIndex(), 2);
}

TEST_F(StringGridTest, RowChangingFiresOnceBeforeTheEditorOpens)
{
    grid->setCurrentCell(1, 0);
    hooks.events.clear();
    key(Qt::Key_Down);
    type("7");
    ASSERT_EQ(hooks.events.size(), 3);
    EXPECT_EQ(hooks.events[0], "rowChanging 1>2");
    EXPECT_EQ(hooks.events[1], "editable 2,0");
    EXPECT_EQ(hooks.events[2], "editStarting 2");
    key(Qt::Key_Tab);  // commits and moves within the row: no further row change
    EXPECT_EQ(grid->cell(2, 0), "7");
    EXPECT_EQ(grid->currentColIndex(), 1);
    EXPECT_EQ(hooks.events.size(), 3);
}

TEST_F(StringGridTest, GrowingDuringAnEditKeepsTheCellAndTheEditor)
{
    grid->setCurrentCell(3, 1);
    type("12");
    ASSERT_NE(editor(), nullptr);
    grid->setRowCount(9);
    EXPECT_EQ(grid->rowCount(), 9);
    ASSERT_NE(editor(), nullptr);
    type("3");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cell(3, 1), "123");
    EXPECT_EQ(grid->currentRowIndex(), 3);
    EXPECT_EQ(grid->currentColIndex(), 2);
}

TEST_F(StringGridTest, CommitEditFromOutsideValidatesAndClosesTheEditor)
{
    // Nothing open: nothing to do.
    EXPECT_TRUE(grid->commitEdit());

    struct Case { Verdict verdict; bool throws; const char* stored; bool taken; int messages; } cases[] = {
        {Verdict::Accept, false, "42", true, 0},
        {Verdict::Refuse, false, "old", false, 0},
        {Verdict::Accept, true, "old", false, 1},  // the hook's message is shown
    };
    for (const Case& c : cases) {
        messages.clear();
        grid->setCell(2, 1, "old");
        hooks.verdict = c.verdict;
        hooks.throwOnValidate = c.throws;
        grid->setCurrentCell(2, 1);
        type("42");
        ASSERT_TRUE(grid->editing());
        EXPECT_EQ(grid->commitEdit(), c.taken) << int(c.verdict) << c.throws;
        EXPECT_FALSE(grid->editing());
        EXPECT_EQ(editor(), nullptr);
        EXPECT_EQ(grid->cell(2, 1), c.stored);
        EXPECT_EQ(messages.size(), c.messages);
        // The current cell stays where the edit was.
        EXPECT_EQ(grid->currentRowIndex(), 2);
        EXPECT_EQ(grid->currentColIndex(), 1);
    }
}

// The fixed columns are a second view over the same cells: an edit beside them commits to the grid alone
// (the test program fails on Qt's warning of an editor committed to a view it does not belong to).
TEST_F(StringGridTest, EditsBesideFixedColumnsCommitToTheGridAlone)
{
    grid->setShape(4, 3, 1, 1);
    for (int key : {Qt::Key_Return, Qt::Key_Tab}) {
        grid->setCurrentCell(1, 1);
        type("12");
        ASSERT_NE(editor(), nullptr);
        QTest::keyClick(editor(), Qt::Key(key));
        EXPECT_EQ(grid->cell(1, 1), "12") << key;
    }
    grid->setCurrentCell(2, 2);
    type("7");
    EXPECT_TRUE(grid->commitEdit());
    EXPECT_EQ(grid->cell(2, 2), "7");
}

TEST(StringGridLayout, ColumnFractionsOfTheWidthLessTheReserve)
{
    StringGrid grid;
    grid.setShape(2, 6, 1, 0);
    grid.setColumnFractions({.1, .17, .19, .18, .18, .18});
    grid.resize(622, 300);
    grid.show();
    const int expected[] = {60, 102, 114, 108, 108, 108};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(grid.columnWidth(c), expected[c]) << c;
    grid.resize(822, 300);  // reapplied on resize
    EXPECT_EQ(grid.columnWidth(0), 80);
}

TEST(StringGridLayout, TitleRowAndFixedColumnsStayInViewFarDown)
{
    StringGrid grid;
    grid.setShape(1613, 8, 1, 2);
    for (int r = 1; r < 1613; ++r)
        grid.setRow(r, {QString::number(r), "fixed", "a", "b", "c", "d", "e", "f"});
    for (int c = 0; c < 8; ++c)
        grid.setColumnWidth(c, 120);
    grid.resize(500, 300);
    grid.show();
    grid.setCurrentCell(1000, 6);
    QApplication::processEvents();
    EXPECT_TRUE(grid.horizontalHeader()->isVisible());
    EXPECT_EQ(grid.rowAt(grid.visualRect(grid.currentIndex()).center().y()), 999);
    EXPECT_GT(grid.horizontalScrollBar()->value(), 0);
    ASSERT_NE(grid.frozenView(), nullptr);
    EXPECT_TRUE(grid.frozenView()->isVisible());
    EXPECT_EQ(grid.frozenView()->width(), 241);
    // The overlay shows the same rows as the scrolled body.
    EXPECT_EQ(grid.frozenView()->verticalScrollBar()->value(), grid.verticalScrollBar()->value());
    EXPECT_FALSE(grid.frozenView()->isColumnHidden(1));
    EXPECT_TRUE(grid.frozenView()->isColumnHidden(2));
    // A fixed column is never the current cell.
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.currentColIndex(), 2);
}

TEST(StringGridLayout, BandingAndMarks)
{
    StringGrid grid;
    grid.setShape(6, 2, 1, 0);
    const QColor band(0xF0, 0xF0, 0xF0), window = grid.palette().color(QPalette::Base);
    grid.setBanding(true, band);
    auto back = [&](int r) { return grid.model()->index(r - 1, 1).data(Qt::BackgroundRole).value<QColor>(); };
    EXPECT_EQ(back(1), band);
    EXPECT_EQ(back(2), window);
    EXPECT_EQ(back(3), band);
    grid.markRow(2, true);
    EXPECT_TRUE(grid.marked(2));
    EXPECT_EQ(back(2), QColor(0xC0, 0xDC, 0xC0));
    const QColor plain(0xE0, 0xE0, 0xE0);
    grid.setBanding(false, plain);
    EXPECT_EQ(back(1), plain);
    EXPECT_EQ(back(3), plain);
    // The banding set again as it is redraws nothing; another colour redraws the rows.
    QSignalSpy redraws(grid.model(), &QAbstractItemModel::dataChanged);
    grid.setBanding(false, plain);
    EXPECT_EQ(redraws.size(), 0);
    grid.setBanding(false, window);
    EXPECT_EQ(redraws.size(), 1);
    EXPECT_EQ(back(1), window);
}

// Shows the stored numbers of column 1 as money, negatives in brackets, as the schedule windows do.
class MoneyHooks : public GridHooks {
public:
    QString shown(int r, int c, const QString& stored) override
    {
        bool ok = false;
        const double v = stored.toDouble(&ok);
        if (r == 0 || c != 1 || !ok)
            return stored;
        const QString amount = '$' + QLocale(QLocale::English).toString(std::fabs(v), 'f', 2);
        return v < 0 ? '(' + amount + ')' : amount;
    }
};

// Qt's own sizing measures every cell (of the first thousand rows) through the delegate: the fit must
// come to the same widths, for fixed and proportional fonts, numbers shown otherwise than stored, and
// texts where the one of more characters is the narrower.
TEST(StringGridLayout, FitsColumnsToTheirWidestShownTextAsQtMeasuresIt)
{
    const QStringList texts = {"iiiiiiiiii", "WWWWW", "Total", "", "a\nmuch longer second line"};
    const QStringList amounts = {"12.5", "-1234.5", "999.99", "100000", "-7", "0.125", "abc"};
    QFont sans(QStringLiteral("DejaVu Sans"));
    sans.setPointSize(10);
    for (bool proportional : {false, true}) {
        MoneyHooks hooks;
        StringGrid fitted(nullptr, &hooks), measured(nullptr, &hooks);
        for (StringGrid* g : {&fitted, &measured}) {
            if (proportional)
                g->setFonts(sans, sans);
            g->setShape(1 + 300, 3, 1, 0);
            g->setRow(0, {"Description", "Amount", "A much wider title"});
            for (int r = 1; r <= 300; ++r)
                g->setRow(r, {texts[r % texts.size()], amounts[(r * 3) % amounts.size()], QString::number(r)});
            g->resize(600, 300);
        }
        fitted.fitColumnsToContents();
        measured.resizeColumnsToContents();
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(fitted.columnWidth(c), measured.columnWidth(c)) << "column " << c << " proportional " << proportional;
    }
}

// Numbers written as values and fitted before any of their texts is made come to Qt's widths too: the
// largest of each sign carries the most digits, also where rounding adds one (99.996 to "100.00"), and
// a column that mixes decimals, values beyond any fixed text's reach and texts fits them all.
TEST(StringGridLayout, NumbersWrittenAsValuesFitAsQtMeasuresTheirTexts)
{
    const double values[] = {12.5, -1234.5, 99.996, -0.0, 0.125, -99.996, 1e20, -7, 5e-324, 999.994};
    for (bool proportional : {false, true}) {
        MoneyHooks hooks;
        StringGrid fitted(nullptr, &hooks), measured(nullptr, &hooks);
        for (StringGrid* g : {&fitted, &measured}) {
            if (proportional) {
                QFont sans(QStringLiteral("DejaVu Sans"));
                sans.setPointSize(10);
                g->setFonts(sans, sans);
            }
            g->setShape(1 + 200, 4, 1, 0);
            g->setRow(0, {"#", "Amount", "Rate", "Mixed"});
            g->setRows(1, 200, [&](int r, GridRowWriter& row) {
                const double v = values[size_t(r) % std::size(values)] * (r > 190 ? 1000 : 1);
                row.latin1(std::to_string(r)).fixed(v, 2).qtFixed(v / 1000, 4);
                if (r % 7 == 0)
                    row << QStringLiteral("n/a");
                else if (r == 100)
                    row.fixed(std::numeric_limits<double>::infinity(), 2);
                else
                    row.qtFixed(v, r % 3);
            });
            g->resize(600, 300);
        }
        fitted.fitColumnsToContents();
        measured.resizeColumnsToContents();
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(fitted.columnWidth(c), measured.columnWidth(c)) << "column " << c << " proportional " << proportional;
    }
}

// Masked numbers fitted before their texts are made come to Qt's widths: the largest of each sign is the
// widest where the mask's decimals are fixed, -0 takes the positive section however wide that is, and
// a mask of optional decimals or of a zero section of its own, or the general form, has its texts
// measured one by one.
TEST(StringGridLayout, MaskedNumbersFitAsQtMeasuresTheirTexts)
{
    // Each column's values put its widest text away from its largest value, but for the plain mask.
    const std::vector<std::pair<const char*, std::vector<long double>>> columns = {
        {"#,##0.##", {1.25L, 2, 10, -1.25L, -3}},
        {"0.00 'dollars';-0.00", {-0.0L, -5}},
        {"0.00;-0.00;'nothing at all'", {0, 1, -1}},
        {"#,##0.00", {99.996L, -0.0L, -99.996L, 5e-5L, 1234.5L}},
        {"%.2m", {99.996L, -0.004L, -5, 10}},
        {"%g", {1e-5L, 123.456L, 1e20L}},
    };
    StringGrid fitted, measured;
    const platform::text::FormatSettings settings = platform::text::unitedStates();
    for (StringGrid* g : {&fitted, &measured}) {
        g->setShape(1 + 100, int(columns.size()), 1, 0);
        g->setRow(0, {"a", "b", "c", "d", "e", "f"});
        std::vector<GridValueText> rules;
        for (const auto& [how, values] : columns)
            rules.push_back(how[0] == '%' ? GridValueText::format(how, settings) : GridValueText::formatFloat(how, settings));
        g->setRows(1, 100, [&](int r, GridRowWriter& row) {
            for (size_t c = 0; c < columns.size(); ++c)
                row.value(columns[c].second[size_t(r) % columns[c].second.size()], rules[c]);
        });
        g->resize(600, 300);
    }
    fitted.fitColumnsToContents();
    measured.resizeColumnsToContents();
    for (int c = 0; c < int(columns.size()); ++c)
        EXPECT_EQ(fitted.columnWidth(c), measured.columnWidth(c)) << columns[size_t(c)].first;
}

// Dates kept as days and fitted before their texts are made come to Qt's widths, in fixed and proportional
// fonts, formats of numbers (days, months and years of one digit and of several) and of names.
TEST(StringGridLayout, DatesKeptAsDaysFitAsQtMeasuresTheirTexts)
{
    const QStringList formats = {"M/d/yyyy", "dd.MM.yy", "MMMM d, yyyy", "yyyy-MM-dd"};
    const QList<QDate> dates = {QDate(2024, 1, 5),  QDate(2024, 12, 31), QDate(2025, 11, 1), QDate(999, 10, 10),
                                QDate(12345, 2, 28), QDate(2000, 5, 15),  QDate(),           QDate(-44, 3, 15)};
    for (bool proportional : {false, true}) {
        StringGrid fitted, measured;
        for (StringGrid* g : {&fitted, &measured}) {
            if (proportional) {
                QFont sans(QStringLiteral("DejaVu Sans"));
                sans.setPointSize(10);
                g->setFonts(sans, sans);
            }
            g->setShape(1 + 120, int(formats.size()), 1, 0);
            g->setRow(0, {"a", "b", "c", "d"});
            std::vector<platform::ui::DateTexts> texts;
            for (const QString& f : formats)
                texts.emplace_back(f);
            g->setRows(1, 120, [&](int r, GridRowWriter& row) {
                for (const platform::ui::DateTexts& t : texts)
                    t.put(row, dates[(r * 5) % dates.size()]);
            });
            g->resize(600, 300);
        }
        fitted.fitColumnsToContents();
        measured.resizeColumnsToContents();
        for (int c = 0; c < int(formats.size()); ++c)
            EXPECT_EQ(fitted.columnWidth(c), measured.columnWidth(c)) << formats[c].toStdString() << " " << proportional;
    }
}

// A date kept as its day among narrower ones (1/1/2000 first) is measured where its parts are wider: the
// days about the ends of months, leap days and the calendar's edges.
TEST(StringGridLayout, TheWidestDateOfAColumnIsMeasured)
{
    const QList<QDate> dates = {QDate(2000, 2, 29), QDate(2000, 3, 1),  QDate(1999, 12, 31), QDate(2001, 1, 10),
                                QDate(1900, 3, 9),  QDate(1600, 2, 29), QDate(1582, 10, 15), QDate(9999, 12, 31),
                                QDate(1, 1, 1),     QDate(99, 9, 9),    QDate(2024, 10, 1),  QDate(2023, 9, 30)};
    const platform::ui::DateTexts texts(QStringLiteral("M/d/yyyy"));
    StringGrid fitted, measured;
    for (StringGrid* g : {&fitted, &measured}) {
        g->setShape(1 + 20, int(dates.size()), 1, 0);
        g->setRows(1, 20, [&](int r, GridRowWriter& row) {
            for (const QDate& date : dates)
                texts.put(row, r == 15 ? date : QDate(2000, 1, 1).addDays(r % 8));
        });
        g->resize(600, 300);
    }
    fitted.fitColumnsToContents();
    measured.resizeColumnsToContents();
    for (int c = 0; c < int(dates.size()); ++c)
        EXPECT_EQ(fitted.columnWidth(c), measured.columnWidth(c)) << dates[c].toString(Qt::ISODate).toStdString();
}

// Numbers of several decimals in one column, kept as values or written as texts: the widest may have
// neither the most whole digits first met nor the most decimals (12345.125 beside 12345.5 and 1.12345).
TEST(StringGridLayout, AColumnOfMixedDecimalsFitsItsWidestNumber)
{
    const std::pair<double, int> numbers[] = {{12345.5, 1}, {1.12345, 5}, {12345.125, 3}, {-2.5, 1}};
    StringGrid fitted, measured;
    for (StringGrid* g : {&fitted, &measured}) {
        g->setShape(1 + 4, 2, 1, 0);
        g->setRow(0, {"values", "texts"});
        g->setRows(1, 4, [&](int r, GridRowWriter& row) {
            const auto [v, decimals] = numbers[r - 1];
            row.qtFixed(v, decimals) << QString::number(v, 'f', decimals);
        });
        g->resize(600, 300);
    }
    fitted.fitColumnsToContents();
    measured.resizeColumnsToContents();
    EXPECT_EQ(fitted.columnWidth(0), measured.columnWidth(0));
    EXPECT_EQ(fitted.columnWidth(1), measured.columnWidth(1));
}

// Texts that are nearly numbers (a character past a long run of digits, the characters beside '0' and '9',
// full-width digits, two points) are texts, fitted to their width as Qt measures them, also where a number
// of as many digits comes first and is shown narrower.
TEST(StringGridLayout, NearNumbersAreFittedAsTexts)
{
    for (const QString& text : {QStringLiteral("123456789012x4"), QStringLiteral("12345678901/34"),
                                QStringLiteral("1234567890:234"), QString::fromUtf8("\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17"),
                                QStringLiteral("12345.678.9012"), QStringLiteral("-"), QStringLiteral("."),
                                QStringLiteral("--1234567890123")}) {
        MoneyHooks hooks;
        StringGrid fitted(nullptr, &hooks), measured(nullptr, &hooks);
        for (StringGrid* g : {&fitted, &measured}) {
            g->setShape(1 + 3, 2, 1, 0);
            g->setRow(0, {"#", "$"});
            g->setRows(1, 3, [&](int r, GridRowWriter& row) {
                row << QStringLiteral("1") << (r == 3 ? text : r == 2 ? QStringLiteral("1234567") : QStringLiteral("1"));
            });
            g->resize(600, 300);
        }
        fitted.fitColumnsToContents();
        measured.resizeColumnsToContents();
        EXPECT_EQ(fitted.columnWidth(1), measured.columnWidth(1)) << text.toStdString();
    }
}

// Qt's own sizing looks at a thousand rows only; a schedule's widest figure is often its last.
TEST(StringGridLayout, FitShowsTheWidestTextWholeFarDown)
{
    MoneyHooks hooks;
    StringGrid grid(nullptr, &hooks);
    grid.setShape(1 + 5000, 2, 1, 0);
    for (int r = 1; r <= 5000; ++r)
        grid.setRow(r, {"x", QString::number(r)});
    grid.setCell(4999, 0, "the one long description");
    grid.setCell(5000, 1, "-123456789.25");
    grid.fitColumnsToContents();
    const QFontMetrics metrics(grid.font());
    EXPECT_GT(grid.columnWidth(0), metrics.horizontalAdvance("the one long description"));
    EXPECT_GT(grid.columnWidth(1), metrics.horizontalAdvance("($123,456,789.25)"));
}

// A schedule fitted again after its title or the titles' font changed fits the title it shows now.
TEST(StringGridLayout, FitAgainFollowsAChangedTitle)
{
    StringGrid grid;
    grid.setShape(1 + 3, 2, 1, 0);
    grid.setRow(0, {"Date", "Amount"});
    grid.setRows(1, 3, [](int, GridRowWriter& row) { row.latin1("1").latin1("2"); });
    grid.resize(600, 300);
    grid.fitColumnsToContents();
    const int narrow = grid.columnWidth(1);
    grid.setCell(0, 1, "Amount deposited at the end of every period");
    grid.fitColumnsToContents();
    EXPECT_EQ(grid.columnWidth(1), grid.horizontalHeader()->sectionSizeHint(1));
    EXPECT_GT(grid.columnWidth(1), narrow);
    QFont large = grid.horizontalHeader()->font();
    large.setPointSize(large.pointSize() * 2);
    grid.setFonts(grid.font(), large);
    grid.fitColumnsToContents();
    EXPECT_EQ(grid.columnWidth(1), grid.horizontalHeader()->sectionSizeHint(1));
}

// Titles written again as they were leave the header as it is; a changed one, also after equal ones, is
// the header's new title; body rows are redrawn whatever they were.
TEST(StringGridLayout, TitlesWrittenAgainUnchangedLeaveTheHeader)
{
    StringGrid grid;
    grid.setShape(1 + 2, 3, 1, 0);
    grid.setRow(0, {"Date", "Amount", "Note"});
    grid.setRow(1, {"a", "b", "c"});
    QSignalSpy header(grid.model(), &QAbstractItemModel::headerDataChanged);
    QSignalSpy body(grid.model(), &QAbstractItemModel::dataChanged);
    grid.setRow(0, {"Date", "Amount", "Note"});
    EXPECT_EQ(header.size(), 0);
    grid.setRow(0, {"Date", "Amount", "Remark"});
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), "Remark");
    EXPECT_EQ(body.size(), 0);
    grid.setRow(1, {"a", "b", "c"});
    EXPECT_EQ(body.size(), 1);
}

TEST_F(StringGridTest, CopiesTheSelectionAsTabSeparatedLines)
{
    GridOptions o;
    o.rangeSelect = true;
    grid->setOptions(o);
    grid->setRow(1, {"a", "10", "x"});
    grid->setRow(2, {"b", "20", "y"});
    grid->setCurrentCell(1, 0);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QString::fromStdString(Clipboard::text()), "a\t$10.00\r\nb\t$20.00\r\n");
}

// Rows filled at once: texts of every kind land in their cells and are shown, copied and edited as texts
// set one by one are; cells a row leaves keep their texts, texts past the last column are dropped.
TEST_F(StringGridTest, RowsFilledAtOnceAreTheGridsTexts)
{
    GridOptions o;
    o.rangeSelect = true;
    grid->setOptions(o);
    grid->setCell(3, 2, "kept");
    QSignalSpy redraws(grid->model(), &QAbstractItemModel::dataChanged);
    grid->setRows(1, 3, [](int r, GridRowWriter& row) {
        row.latin1(std::to_string(r));
        if (r == 3)
            return;
        row.latin1("-1234.5").utf8(r == 1 ? "Zürich" : "plain").latin1("past the last column");
    });
    EXPECT_EQ(redraws.size(), 1);
    EXPECT_EQ(grid->cell(1, 2), QString::fromUtf8("Zürich"));
    EXPECT_EQ(grid->cell(2, 2), "plain");
    EXPECT_EQ(grid->cell(3, 0), "3");
    EXPECT_EQ(grid->cell(3, 2), "kept");
    EXPECT_EQ(shownData(1, 1).toString(), "($1,234.50)");
    EXPECT_EQ(shownData(1, 1, Qt::EditRole).toString(), "-1234.5");
    grid->setCurrentCell(1, 0);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QString::fromStdString(Clipboard::text()), "1\t($1,234.50)\r\n2\t($1,234.50)\r\n");

    // An edit over a filled text, then a row filled again over the edit.
    grid->setCurrentCell(2, 2);
    type("an edited note, longer than the text it replaces");
    key(Qt::Key_Return);
    EXPECT_EQ(grid->cell(2, 2), "an edited note, longer than the text it replaces");
    EXPECT_EQ(grid->cell(1, 2), QString::fromUtf8("Zürich"));
    grid->setRows(2, 1, [](int, GridRowWriter& row) { row << QStringLiteral("x") << QString() << QStringLiteral("y"); });
    EXPECT_EQ(grid->cell(2, 0), "x");
    EXPECT_EQ(grid->cell(2, 1), "");
    EXPECT_EQ(grid->cell(2, 2), "y");
}

// A row whose texts cannot be made stops the fill: the rows before it are filled and redrawn.
TEST_F(StringGridTest, AFillThatFailsKeepsTheRowsBeforeIt)
{
    QSignalSpy redraws(grid->model(), &QAbstractItemModel::dataChanged);
    EXPECT_THROW(grid->setRows(1, 3,
                               [](int r, GridRowWriter& row) {
                                   if (r == 2)
                                       throw std::runtime_error("no text");
                                   row.latin1("first");
                               }),
                 std::runtime_error);
    EXPECT_EQ(grid->cell(1, 0), "first");
    EXPECT_EQ(grid->cell(2, 0), "");
    ASSERT_EQ(redraws.size(), 1);
    EXPECT_EQ(redraws[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(redraws[0][1].toModelIndex().row(), 0);
}

// A number written as a value reads, whoever reads it, as the conversion it names writes it: fixed() as
// std::to_chars in fixed form (exact halves to even, "-" before -0), qtFixed() as QString::number (exact
// halves away from zero, -0 unsigned); exact halves, values past 2^53, the smallest and the largest,
// non-finite ones, many decimals and a large table of random values and bit patterns.
TEST(StringGridTexts, NumbersReadAsTheirConversionsWriteThem)
{
    std::vector<std::pair<double, int>> cases;
    for (double v : {0.125, 0.375, -0.125, 2.5, -2.5, 0.5, 1.5, 1.005, 9.995, 99.995, 0.0, -0.0, -0.001, 123456.785,
                     4503599627370496.5, 9007199254740993.0, 1e300, -1e300, 5e-324, 2.2250738585072014e-308,
                     std::numeric_limits<double>::max(), std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        for (int decimals : {0, 1, 2, 3, 4, 8, 9, 20})
            cases.push_back({v, decimals});
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<double> exponent(-12, 18), unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
        const double v = i % 4 == 3 ? std::bit_cast<double>(random()) : unit(random) * std::pow(10.0, exponent(random));
        cases.push_back({v, int(random() % 10)});
    }
    // A value with few decimals in binary, rounded at its last place: an exact half.
    for (int i = 0; i < 2000; ++i)
        cases.push_back({double(std::int64_t(random() % 2000001) - 1000000) / 8, int(random() % 3)});

    StringGrid grid;
    grid.setShape(1 + int(cases.size()), 2, 1, 0);
    grid.setRows(1, int(cases.size()), [&](int r, GridRowWriter& row) {
        row.fixed(cases[size_t(r - 1)].first, cases[size_t(r - 1)].second)
            .qtFixed(cases[size_t(r - 1)].first, cases[size_t(r - 1)].second);
    });
    for (int r = 1; r <= int(cases.size()); ++r) {
        const auto [v, decimals] = cases[size_t(r - 1)];
        std::array<char, 400> chars;
        const auto written = std::to_chars(chars.data(), chars.data() + chars.size(), v, std::chars_format::fixed, decimals);
        const QString expected = written.ec == std::errc()
                                     ? QString::fromLatin1(chars.data(), written.ptr - chars.data())
                                     : QString::number(v, 'f', decimals);
        ASSERT_EQ(grid.cell(r, 0), expected) << v << " to " << decimals;
        ASSERT_EQ(grid.cell(r, 1), QString::number(v, 'f', decimals)) << v << " to " << decimals;
    }
}

// Whole numbers read as QString::number writes them, on both sides of the largest a double holds exactly,
// and fit their column as Qt measures them.
TEST(StringGridTexts, WholeNumbersReadAsQStringNumberWritesThem)
{
    const long long limit = 1LL << 53;
    const long long values[] = {0, 7, -7, 42, 1000000, limit - 1, -(limit - 1), limit, limit + 1, -limit,
                                std::numeric_limits<long long>::max(), std::numeric_limits<long long>::min()};
    StringGrid fitted, measured;
    for (StringGrid* g : {&fitted, &measured}) {
        g->setShape(1 + int(std::size(values)), 2, 1, 0);
        g->setRow(0, {"#", "small"});
        g->setRows(1, int(std::size(values)), [&](int r, GridRowWriter& row) {
            row.whole(values[r - 1]).whole(r % 3 == 0 ? -r : r);
        });
        g->resize(600, 300);
    }
    for (int r = 1; r <= int(std::size(values)); ++r) {
        EXPECT_EQ(fitted.cell(r, 1), QString::number(r % 3 == 0 ? -r : r));
        EXPECT_EQ(measured.cell(r, 0), QString::number(values[r - 1]));
    }
    fitted.fitColumnsToContents();
    measured.resizeColumnsToContents();
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(fitted.columnWidth(c), measured.columnWidth(c)) << "column " << c;
}

// A number's text, once made, is the cell's as any text is: shown through the hooks, copied, edited,
// overwritten by a text and written again, kept through the rows growing and shrinking and through the
// store laid out again around cells whose texts are not made yet.
TEST(StringGridTexts, NumbersLiveAsTextsOnceRead)
{
    MoneyHooks hooks;
    StringGrid grid(nullptr, &hooks);
    grid.setShape(1 + 200, 2, 1, 0);
    grid.setRows(1, 200, [](int r, GridRowWriter& row) { row.qtFixed(r + 0.125, 3).fixed(-r - 0.125, 2); });
    EXPECT_EQ(grid.model()->data(grid.model()->index(9, 1)).toString(), "($10.12)");
    EXPECT_EQ(grid.model()->data(grid.model()->index(9, 1), Qt::EditRole).toString(), "-10.12");
    grid.setCell(5, 1, "-5.5");
    EXPECT_EQ(grid.cell(5, 1), "-5.5");
    grid.setRows(5, 1, [](int, GridRowWriter& row) { row.latin1("x").fixed(0.5, 0); });
    EXPECT_EQ(grid.cell(5, 0), "x");
    EXPECT_EQ(grid.cell(5, 1), "0");
    // Texts growing cell after cell lay the store out again, the numbers not yet read among them.
    for (int length = 1; length <= 200; ++length)
        for (int r = 101; r <= 110; ++r)
            grid.setCell(r, 0, QString(length, QChar(u'a' + r % 26)));
    grid.setRowCount(151);
    grid.setRowCount(201);
    EXPECT_EQ(grid.cell(110, 0), QString(200, QChar(u'a' + 110 % 26)));
    EXPECT_EQ(grid.cell(150, 0), "150.125");
    EXPECT_EQ(grid.cell(150, 1), "-150.12");
    EXPECT_EQ(grid.cell(151, 0), "");
    EXPECT_EQ(grid.cell(4, 0), "4.125");
    grid.setCurrentCell(7, 1);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QString::fromStdString(Clipboard::text()), "($7.12)\r\n");
}

// A number written through a mask or a pattern reads as formatFloat or format writes it when the row is
// filled, whoever reads it and whatever the settings are by then: the masks of the schedules (plain,
// grouped, sections of their own for negatives and zero, optional decimals, none) and patterns of money,
// grouped and plain numbers, a width and the general form, exact and near halves, -0, amounts past 10^15,
// long doubles no double holds, the smallest and largest, non-finite ones and random values and bits, in
// the United States' settings, decimal commas and a thousands separator outside ASCII.
TEST(StringGridTexts, MaskedNumbersReadAsFormatFloatWroteThemAtTheFill)
{
    const std::vector<std::string> masks = {"0.00", "#,##0.00", "0.00;(0.00)", "#,##0.##", "0;-0;'zero'", "",
                                            "$#,##0.00 USD;-0.00", "000.0000"};
    const std::vector<std::string> patterns = {"%.2n", "%.2m", "%.2f", "%12.2m", "%g", "Total: %.0n", "%m"};
    std::vector<long double> values = {0.125L, 2.675L, 0.005L, -0.005L, 0.0L, -0.0L, 1.005L, 99.995L, -99.995L,
                                       0.1L, 1.0L / 3, -2.0L / 3, 123456789.125L, 999999999999999.5L, 1e15L,
                                       -1e20L, 1e300L, 1e4000L, -1e-4000L, std::numeric_limits<long double>::denorm_min(),
                                       std::numeric_limits<long double>::max(), std::nextafter(0.125L, 1.0L),
                                       std::nextafter(0.125L, 0.0L), std::numeric_limits<long double>::quiet_NaN(),
                                       std::numeric_limits<long double>::infinity(),
                                       -std::numeric_limits<long double>::infinity()};
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> exponent(-6, 16), unit(-1, 1);
    for (int i = 0; i < 3000; ++i) {
        long double v = static_cast<long double>(unit(random)) * std::pow(10.0L, static_cast<long double>(exponent(random)));
        if (i % 5 == 4) {
            const std::uint64_t significand = random(), top = random();
            unsigned char bytes[sizeof(long double)] = {};
            std::memcpy(bytes, &significand, 8);
            bytes[8] = static_cast<unsigned char>(top);
            bytes[9] = static_cast<unsigned char>(top >> 8);
            std::memcpy(&v, bytes, sizeof v);
        }
        values.push_back(v);
    }
    // A value of few binary decimals, rounded at its last place: an exact half of its 15-digit text.
    for (int i = 0; i < 500; ++i)
        values.push_back(static_cast<long double>(std::int64_t(random() % 2000001) - 1000000) / 8);

    platform::text::FormatSettings outsideAscii = platform::text::decimalComma();
    outsideAscii.thousandSeparator = "\u202f";
    for (const platform::text::FormatSettings& settings :
         {platform::text::unitedStates(), platform::text::decimalComma(), outsideAscii}) {
        std::vector<GridValueText> rules;
        for (const std::string& mask : masks)
            rules.push_back(GridValueText::formatFloat(mask, settings));
        for (const std::string& pattern : patterns)
            rules.push_back(GridValueText::format(pattern, settings));
        StringGrid grid;
        grid.setShape(1 + int(values.size()), int(rules.size()), 1, 0);
        grid.setRows(1, int(values.size()), [&](int r, GridRowWriter& row) {
            for (const GridValueText& rule : rules)
                row.value(values[size_t(r - 1)], rule);
        });
        // Read under other settings: the texts stay those of the fill.
        const platform::text::FormatSettings before = platform::text::current();
        platform::text::setCurrent(settings.decimalSeparator == "." ? platform::text::decimalComma()
                                                                    : platform::text::unitedStates());
        for (int r = 1; r <= int(values.size()); ++r)
            for (int c = 0; c < grid.colCount(); ++c) {
                const long double v = values[size_t(r - 1)];
                const bool masked = c < int(masks.size());
                const std::string& how = masked ? masks[size_t(c)] : patterns[size_t(c) - masks.size()];
                const std::string expected = masked ? platform::text::formatFloat(how, v, settings)
                                                    : platform::text::format(how, {v}, settings);
                ASSERT_EQ(grid.cell(r, c).toStdString(), expected) << double(v) << " through '" << how << "'";
            }
        platform::text::setCurrent(before);
    }
}

// Every reader sees the masked text: the hooks shown it, the editor gets it, a copy takes it, a text set
// over it replaces it, and the rows growing and shrinking keep the ones not read yet.
TEST(StringGridTexts, MaskedNumbersLiveAsTextsOnceRead)
{
    MoneyHooks hooks;
    StringGrid grid(nullptr, &hooks);
    const platform::text::FormatSettings settings = platform::text::unitedStates();
    grid.setShape(1 + 200, 2, 1, 0);
    const GridValueText oneDecimal = GridValueText::formatFloat("#,##0.0", settings);
    const GridValueText twoDecimals = GridValueText::formatFloat("0.00", settings);
    grid.setRows(1, 200, [&](int r, GridRowWriter& row) { row.value(-r - 0.375L, oneDecimal).value(r + 0.125L, twoDecimals); });
    EXPECT_EQ(grid.model()->data(grid.model()->index(9, 1)).toString(), "$10.13");
    EXPECT_EQ(grid.model()->data(grid.model()->index(9, 1), Qt::EditRole).toString(), "10.13");
    grid.setCell(5, 0, "-5.5");
    EXPECT_EQ(grid.cell(5, 0), "-5.5");
    grid.setRowCount(151);
    grid.setRowCount(201);
    EXPECT_EQ(grid.cell(150, 1), "150.13");
    EXPECT_EQ(grid.cell(150, 0), "-150.4");
    EXPECT_EQ(grid.cell(151, 0), "");
    grid.setCurrentCell(7, 1);
    QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QString::fromStdString(Clipboard::text()), "$7.13\r\n");
}

// A window makes its rules anew for each fill: fill after fill, every cell reads through the rule it was
// written with, also cells of rows left from fills long before, while the rules no cell waits on go.
TEST(StringGridTexts, ValuesOfManyFillsKeepTheirOwnRules)
{
    const platform::text::FormatSettings settings = platform::text::unitedStates();
    StringGrid grid;
    grid.setShape(1 + 40, 2, 1, 0);
    for (int fill = 0; fill < 300; ++fill) {
        const int decimals = fill % 40;
        const GridValueText rule = GridValueText::formatFloat("0." + std::string(size_t(decimals), '0'), settings);
        const GridValueText money = GridValueText::format("%.2m", settings);
        grid.setRows(1 + fill % 40, 1, [&](int r, GridRowWriter& row) { row.value(r + 0.5L, rule).value(-r - fill, money); });
        if (fill % 97 == 0) {
            const long double written = -(1 + fill % 40) - fill;
            EXPECT_EQ(grid.cell(1 + fill % 40, 1).toStdString(), platform::text::format("%.2m", {written}, settings));
        }
    }
    for (int r = 1; r <= 40; ++r) {
        int lastFill = r - 1;
        while (lastFill + 40 < 300)
            lastFill += 40;
        const std::string mask = "0." + std::string(size_t(lastFill % 40), '0');
        EXPECT_EQ(grid.cell(r, 0).toStdString(), platform::text::formatFloat(mask, r + 0.5L, settings)) << r;
        EXPECT_EQ(grid.cell(r, 1).toStdString(), platform::text::format("%.2m", {static_cast<long double>(-r - lastFill)}, settings)) << r;
    }
}

// A day written through a FormatDateTime pattern reads as formatDateTime wrote it at the fill, in numbers,
// names, times and the settings' own forms; a day the formatter refuses raises at the fill, as it would
// have, with the rows before it written; a pattern that cannot take a real raises where it is made.
TEST(StringGridTexts, DatesReadAsFormatDateTimeWroteThemAtTheFill)
{
    const std::vector<std::string> patterns = {"mm/dd/yyyy", "d/m/yy", "dddd, mmmm d, yyyy", "yyyy-mm-dd hh:nn:ss", "c",
                                               "ddddd", "h:nn am/pm"};
    std::vector<long double> days = {0, 1, -1.25L, 36526, 45658.5L, 2958465.999L, -693593, 61, 60, 45658.99999L};
    std::mt19937_64 random(20261217);
    for (int i = 0; i < 500; ++i)
        days.push_back(static_cast<long double>(std::uniform_real_distribution<double>(-693593, 2958466)(random)));
    for (const platform::text::FormatSettings& settings : {platform::text::unitedStates(), platform::text::decimalComma()}) {
        std::vector<GridValueText> rules;
        for (const std::string& pattern : patterns)
            rules.push_back(GridValueText::formatDateTime(pattern, settings));
        StringGrid grid;
        grid.setShape(1 + int(days.size()), int(rules.size()), 1, 0);
        grid.setRows(1, int(days.size()), [&](int r, GridRowWriter& row) {
            for (const GridValueText& rule : rules)
                row.value(days[size_t(r - 1)], rule);
        });
        const platform::text::FormatSettings before = platform::text::current();
        platform::text::setCurrent(settings.decimalSeparator == "." ? platform::text::decimalComma()
                                                                    : platform::text::unitedStates());
        for (int r = 1; r <= int(days.size()); ++r)
            for (int c = 0; c < int(rules.size()); ++c)
                ASSERT_EQ(grid.cell(r, c).toStdString(),
                          platform::text::formatDateTime(patterns[size_t(c)], double(days[size_t(r - 1)]), settings))
                    << double(days[size_t(r - 1)]) << " through '" << patterns[size_t(c)] << "'";
        platform::text::setCurrent(before);
    }

    const GridValueText date = GridValueText::formatDateTime("mm/dd/yyyy", platform::text::unitedStates());
    StringGrid grid;
    grid.setShape(1 + 3, 1, 1, 0);
    const long double refused[] = {45658, 2958466, std::numeric_limits<long double>::quiet_NaN()};
    EXPECT_THROW(grid.setRows(1, 3, [&](int r, GridRowWriter& row) { row.value(refused[r - 1], date); }),
                 platform::text::EConvertError);
    EXPECT_EQ(grid.cell(1, 0), "01/01/2025");
    EXPECT_EQ(grid.cell(2, 0), "");
    EXPECT_THROW(GridValueText::format("%s", platform::text::unitedStates()), platform::text::EConvertError);
}

// Texts that grow edit after edit leave most of the store unused, until it is laid out again: every cell
// keeps its own text through that, also a cell set to another cell's text.
TEST(StringGridTexts, EveryTextSurvivesTheStoreLaidOutAgain)
{
    StringGrid grid;
    grid.setShape(1 + 100, 2, 1, 0);
    for (int length = 1; length <= 300; ++length)
        for (int r = 1; r <= 100; ++r) {
            grid.setCell(r, 0, QString(length, QChar(u'a' + r % 26)));
            if (r % 10 == 0)
                grid.setCell(r, 1, grid.cell(r - 1, 0));
        }
    for (int r = 1; r <= 100; ++r) {
        ASSERT_EQ(grid.cell(r, 0), QString(300, QChar(u'a' + r % 26))) << r;
        if (r % 10 == 0) {
            ASSERT_EQ(grid.cell(r, 1), QString(300, QChar(u'a' + (r - 1) % 26))) << r;
        }
    }
    grid.setRowCount(51);
    grid.setRowCount(101);
    EXPECT_EQ(grid.cell(50, 0), QString(300, QChar(u'a' + 50 % 26)));
    EXPECT_EQ(grid.cell(51, 0), "");
}

// Its cost is measured beside a plain table view in bench/string_grid_bench.cpp.
TEST(StringGridLarge, ElevenThousandRowsFillAndScroll)
{
    StringGrid grid;
    grid.setShape(11001, 8, 1, 1);
    for (int r = 1; r <= 11000; ++r)
        grid.setRow(r, {QString::number(r), "01/01/2024", "1,234.56", "12.34", "1,222.22", "99,999.99", "", ""});
    grid.resize(700, 500);
    grid.show();
    grid.setCurrentCell(11000, 3);
    QApplication::processEvents();
    EXPECT_EQ(grid.currentRowIndex(), 11000);
    EXPECT_EQ(grid.cell(11000, 4), "1,222.22");
    grid.setRowCount(5);
    EXPECT_EQ(grid.cell(4, 0), "4");
}

}  // namespace
