// Every grid of every registered window with a schedule in it (the kind's sample document, or for the cash-flow
// front the 8 % loan), under a United States and a decimal-comma profile, as a user of each country reads and
// edits it:
//  - each shown cell reads back through the display reader, in the format it is shown in, as the figure the
//    same cell shows under the other profile, and the grids' key columns as the buffer's own value;
//  - a cell opened and accepted unchanged (F2, Enter, then another row) changes nothing in any grid and says
//    nothing;
//  - a figure pasted into a number cell as the user's country writes it ("1,234.50" / "1.234,50") is the
//    figure the cell then shows, unless the window says why not.
//
// The rows are the registry's: a window registered later with a grid is checked under both profiles without a
// line here. Grids not reached this way are those of the dialogs (the amortization adjustments, the series
// cash-flow rates, the IRR/NPV cash-flow dialog), which their own tests drive; the budget and net worth
// windows show their figures in fields, not grids.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "calculators/advisers_personal/debt_adviser_calc.h"
#include "calculators/advisers_personal/goal_planning_calc.h"
#include "calculators/advisers_property/rental_calc.h"
#include "calculators/amortization/amort_calc.h"
#include "calculators/investment/cash_flows_calc.h"
#include "calculators/series/annuity_calc.h"
#include "calculators/series/fv_calc.h"
#include "calculators/series/cashflow_adjust_form.h"
#include "calculators/series/pv_series_calc.h"
#include "cashflow/qledger_front.h"
#include "core/common_win32.h"
#include "platform/text_format.h"
#include "platform/widgets/string_grid.h"
#include "shell/ez_num_ed.h"
#include "tests/shell/registered_windows.h"
#include "tests/support/country_profile.h"
#include "tests/support/qledger_documents.h"

namespace grid_cells {

namespace fs = std::filesystem;
namespace pt = platform::text;
using platform::ui::StringGrid;
using Value = std::optional<long double>;

// ---- the buffer's own value behind a grid's key column ----

struct KeyColumn {
    const char* window;
    const char* grid;
    int column;
    std::function<Value(QWidget*, int row)> value;  // row: the grid's, 1 the first line shown
};

template <class W, class F>
std::function<Value(QWidget*, int)> Of(F f)
{
    return [f](QWidget* w, int r) -> Value {
        W* window = dynamic_cast<W*>(w);
        return window ? f(*window, r) : std::nullopt;
    };
}

Value FieldOf(const TTransactionFigures* line, long double TTransactionFigures::*field)
{
    return line ? Value(line->*field) : std::nullopt;
}

// Row r (1-based) of a list, through the field.
template <class Rows, class F>
Value Nth(const Rows& rows, int r, F field)
{
    return r >= 1 && static_cast<std::size_t>(r) <= rows.size() ? Value(field(rows[static_cast<std::size_t>(r - 1)]))
                                                                 : std::nullopt;
}

Value CashFlowAmount(TcalcCashFlowsBase& w, int r)
{
    return Nth(w.Rows().Rows, r, [](const auto& row) { return row.Amount; });
}

Value LineAmount(TQLedgerFront& w, int r)  // a rate change's cell shows its rate
{
    const TBufferInputClass* l = w.Document().GetLine(r);
    return l && l->KindCode != 4 ? Value(l->Amount) : std::nullopt;
}

const std::vector<KeyColumn>& KeyColumns()
{
    using TTC = TTransactionClass;
    using rental_calc::TcalcRentalAnalysis;
    static const std::vector<KeyColumn> columns = {
        {"TcalcAmort", "sgTrans", 5, Of<TcalcAmort>([](auto& w, int r) { return FieldOf(w.Buffer().RowAt(r), &TTC::Balance); })},
        {"TcalcAmort", "sgTrans", 4,
         Of<TcalcAmort>([](auto& w, int r) { return FieldOf(w.Buffer().RowAt(r), &TTC::InterestAccrued); })},
        {"TcalcAnnuity", "sgCF", 7, Of<TcalcAnnuity>([](auto& w, int r) { return FieldOf(w.Buffer().LineAt(r), &TTC::Balance); })},
        {"TcalcFVSchd", "sgCF", 8, Of<TcalcFVSchd>([](auto& w, int r) { return FieldOf(w.Buffer().LineAt(r), &TTC::Balance); })},
        {"TcalcPVSeries", "sgCF", 2, Of<TcalcPVSeries>([](auto& w, int r) { return FieldOf(w.Buffer().LineAt(r), &TTC::Advance); })},
        {"TcalcIRR", "sgCashFlows", 3, Of<TcalcCashFlowsBase>(CashFlowAmount)},
        {"TcalcNetPV", "sgCashFlows", 3, Of<TcalcCashFlowsBase>(CashFlowAmount)},
        {"TadvDebtAdviser", "sgDebts", 1, Of<TadvDebtAdviser>([](auto& w, int r) -> Value {
             const TLoanClass* d = r <= w.Buffer().DebtCount() ? w.Buffer().GetDebt(r) : nullptr;
             return d ? Value(d->Balance) : std::nullopt;
         })},
        {"TadvGoalPlanning", "sgCF", 5,
         Of<TadvGoalPlanning>([](auto& w, int r) { return FieldOf(w.Buffer().ScheduleRow(r), &TTC::Balance); })},
        {"TcalcRentalAnalysis", "sgCF", 6, Of<TcalcRentalAnalysis>([](auto& w, int r) {
             return Nth(w.Buffer().Rows(), r, [](const auto& row) { return row.CumCF; });
         })},
        {"TcalcQLedger", "sgInputs", 3, Of<TQLedgerFront>(LineAmount)},
        {"TcalcWizard", "sgInputs", 3, Of<TQLedgerFront>(LineAmount)},
    };
    return columns;
}

// ---- what a grid shows ----

QString ShownText(const StringGrid& g, int r, int c)
{
    if (r < g.fixedRows())
        return g.cell(r, c);
    return g.model()->index(r - g.fixedRows(), c).data(Qt::DisplayRole).toString();
}

// Half a unit of the last decimal the text shows, in the session's format.
long double Tolerance(const QString& shown, long double value)
{
    const QString point = QString::fromStdString(pt::current().decimalSeparator);
    int decimals = 0;
    if (const qsizetype at = shown.lastIndexOf(point); at >= 0)
        while (at + 1 + decimals < shown.size() && shown[at + 1 + decimals].isDigit())
            ++decimals;
    return 0.5L * std::pow(10.0L, -decimals) + 1e-9L * std::fabs(value);
}

// One cell as shown and as the display reader reads it in the session's format.
struct Cell {
    QString shown;
    Value read;
};
using Shown = std::map<QString, std::vector<std::vector<Cell>>>;  // by grid name: rows of cells

Shown ShownCells(QWidget* w)
{
    Shown out;
    for (StringGrid* g : w->findChildren<StringGrid*>()) {
        auto& rows = out[g->objectName()];
        for (int r = 0; r < g->rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < g->colCount(); ++c) {
                const QString text = ShownText(*g, r, c);
                const std::optional<double> v = ReadDisplayedNumber(text.toStdString(), pt::current());
                rows.back().push_back({text, v ? Value(*v) : std::nullopt});
            }
        }
    }
    return out;
}

std::vector<std::string> RegisteredClasses()
{
    std::vector<std::string> classes;
    for (const TCalculatorEntry& e : CalculatorEntries())
        classes.emplace_back(e.className);
    return classes;
}

using Param = std::tuple<std::string, std::string>;  // the window's class, the profile's locale

class GridCells : public RegisteredWindowTest {
protected:
    GridCells() : RegisteredWindowTest("tallyra-grid-cells-") {}
    // The windows of the class under the country's profile for the rest of the test; skipped where the machine
    // lacks the locale.
    void SetUpInProfile(const std::string& className, const std::string& locale)
    {
        SetUpWindows(className);
        if (HasFatalFailure())
            return;
        profile_.emplace(locale);
        if (!profile_->available())
            GTEST_SKIP() << locale << " is not installed";
    }
    void TearDown() override
    {
        deleteCalculatorWindows();  // under the profile they were opened in
        profile_.reset();
        RegisteredWindowTest::TearDown();
    }

    // The window with a schedule in its grids (null for a window without grids): the kind's sample document,
    // the cash-flow front its 8 % loan and a rate change, each calculated as the user clicks Calc.
    TCalculatorWindow* openWithSchedule()
    {
        QPointer<TCalculatorWindow> w = open();
        w->show();
        QApplication::processEvents();
        if (w->findChildren<StringGrid*>().isEmpty())
            return nullptr;
        CancelModals modals;
        if (auto* front = dynamic_cast<TQLedgerFront*>(w.data())) {
            TbufQLedger& doc = front->Document();
            while (doc.LineCount() > 0)
                doc.DeleteLine(doc.LineCount());
            qledger_test::EightPercentLoan(doc);
            TBufferInputClass& change = qledger_test::AddLine(doc, 4, doc.GetLine(2)->EndDate, 9.25, 1);
            change.SetAmountText(pt::floatToStr(9.25));
            front->RefreshGrid();
        } else if (const char* ext = CalculatorEntries()[static_cast<std::size_t>(entry_)].extension) {
            const fs::path sample = fs::path(TALLYRA_TEST_DATA) / "documents" / (std::string("sample.") + ext);
            if (fs::exists(sample)) {
                const fs::path copy = folder / "Data" / sample.filename();
                fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
                platform::ui::guarded(w, [&] { DocumentCommandsOf(w).OpenNamedFile(QString::fromStdString(copy.string())); });
                QApplication::processEvents();
            }
        }
        if (auto* calc = w->findChild<QPushButton*>("btnCalc"); calc && calc->isEnabled())
            calc->click();
        QApplication::processEvents();
        messages.clear();
        return w;
    }

    // The grid's page brought to the front, as the user clicks its tab.
    static void showPageOf(StringGrid* g)
    {
        for (QWidget* child = g; child; child = child->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget() ? child->parentWidget()->parentWidget() : nullptr))
                if (const int at = tabs->indexOf(child); at >= 0 && tabs->currentIndex() != at)
                    tabs->setCurrentIndex(at);
        QApplication::processEvents();
    }
    // F2 on the cell, or a double click where F2 is a command of the window's own: the editor opened, or
    // null where the cell takes no edit.
    static QWidget* openEditor(StringGrid* g, int r, int c)
    {
        g->setFocus();
        g->setCurrentCell(r, c);
        bool f2Command = false;
        for (const QAction* a : g->window()->findChildren<QAction*>())
            f2Command = f2Command || a->shortcut() == QKeySequence(Qt::Key_F2);
        if (f2Command) {
            const QRect cell = g->visualRect(g->model()->index(r - g->fixedRows(), c));
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            QTest::keyClick(g, Qt::Key_F2);
        }
        return g->editing() ? QApplication::focusWidget() : nullptr;
    }
    // Enter in the editor, then another row, where a schedule edited in place is worked out again.
    static void acceptAndLeaveRow(StringGrid* g, QWidget* editor, int r)
    {
        if (editor)
            QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        g->setCurrentCell(r == 1 ? std::min(2, g->rowCount() - 1) : 1, 0);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::optional<CountryProfile> profile_;
};

class GridCellsAcrossProfiles : public GridCells, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override { SetUpWindows(GetParam()); }
};

TEST_P(GridCellsAcrossProfiles, EachShownCellReadsBackTheSameFigureInEitherCountryAndTheBuffersValue)
{
    Shown us, comma;
    for (const char* locale : {"C", kDecimalCommaLocale}) {
        const CountryProfile profile(locale);
        if (!profile.available())
            GTEST_SKIP() << locale << " is not installed";
        TCalculatorWindow* w = openWithSchedule();
        if (!w)
            return;  // no grid
        SCOPED_TRACE(locale);
        const Shown shown = ShownCells(w);
        for (const KeyColumn& k : KeyColumns()) {
            if (GetParam() != k.window || !shown.count(k.grid))
                continue;
            const auto& rows = shown.at(k.grid);
            int checked = 0;
            for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
                const Value value = k.value(w, r);
                const Cell& cell = rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(k.column)];
                if (!value || cell.shown.isEmpty())
                    continue;
                SCOPED_TRACE(std::string(k.grid) + " row " + std::to_string(r) + " shows " + cell.shown.toStdString());
                ASSERT_TRUE(cell.read.has_value());
                EXPECT_NEAR(static_cast<double>(*cell.read), static_cast<double>(*value),
                            static_cast<double>(Tolerance(cell.shown, *value)));
                ++checked;
            }
            EXPECT_GT(checked, 0) << k.grid << " shows no line of its schedule";
        }
        (std::string(locale) == "C" ? us : comma) = shown;
        deleteCalculatorWindows();
    }
    ASSERT_EQ(us.size(), comma.size());
    for (const auto& [grid, rows] : us) {
        ASSERT_TRUE(comma.count(grid)) << grid.toStdString();
        const auto& other = comma.at(grid);
        ASSERT_EQ(rows.size(), other.size()) << grid.toStdString();
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size() && c < other[r].size(); ++c) {
                const Cell &a = rows[r][c], &b = other[r][c];
                SCOPED_TRACE(grid.toStdString() + " cell " + std::to_string(r) + "," + std::to_string(c) + ": \"" +
                             a.shown.toStdString() + "\" and \"" + b.shown.toStdString() + "\"");
                ASSERT_EQ(a.read.has_value(), b.read.has_value());
                if (a.read) {
                    // Each text's own decimals: the two profiles may show a figure to the same places only.
                    EXPECT_NEAR(static_cast<double>(*a.read), static_cast<double>(*b.read),
                                static_cast<double>(2 * std::max(Tolerance(a.shown, *a.read), 0.5e-9L)));
                }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, GridCellsAcrossProfiles, ::testing::ValuesIn(RegisteredClasses()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

class GridCellsInAProfile : public GridCells, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override { SetUpInProfile(std::get<0>(GetParam()), std::get<1>(GetParam())); }
};

TEST_P(GridCellsInAProfile, ACellOpenedAndAcceptedUnchangedChangesNothing)
{
    CancelModals modals;  // a dialog a key opens is no edit of a cell
    TCalculatorWindow* w = openWithSchedule();
    if (!w)
        return;
    for (StringGrid* g : w->findChildren<StringGrid*>()) {
        showPageOf(g);
        const int last = g->rowCount() - 1;
        for (int r : {1, 2, last}) {
            if (r < g->fixedRows() || r > last)
                continue;
            for (int c = 0; c < g->colCount(); ++c) {
                const Shown before = ShownCells(w);
                QWidget* editor = openEditor(g, r, c);
                if (!editor)
                    continue;
                SCOPED_TRACE(g->objectName().toStdString() + " cell " + std::to_string(r) + "," + std::to_string(c) +
                             " \"" + ShownText(*g, r, c).toStdString() + "\"");
                acceptAndLeaveRow(g, editor, r);
                EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
                messages.clear();
                const Shown after = ShownCells(w);
                for (const auto& [grid, rows] : before) {
                    const auto& now = after.at(grid);
                    ASSERT_EQ(rows.size(), now.size()) << grid.toStdString();
                    for (std::size_t i = 0; i < rows.size(); ++i)
                        for (std::size_t j = 0; j < rows[i].size(); ++j)
                            ASSERT_EQ(now[i][j].shown.toStdString(), rows[i][j].shown.toStdString())
                                << grid.toStdString() << " cell " << i << "," << j << " changed";
                }
            }
        }
    }
}

// A figure the country writes for a cell of this editor: a grouped amount where it has four whole digits, else
// 7.25, to its decimals.
struct Figure {
    QString text;
    long double value;
};
Figure FigureFor(const TEzEditFormat& f)
{
    const int decimals = std::clamp(f.Decimals(), 0, 2);
    const std::string mask = std::string(f.Digits() >= 4 ? "#,##0" : "0") + (decimals ? "." + std::string(decimals, '0') : "");
    const long double value = f.Digits() >= 4 ? (decimals ? 1234.5L : 1234.0L) : (decimals == 2 ? 7.25L : decimals ? 7.2L : 7.0L);
    return {QString::fromStdString(pt::formatFloat(mask, value)), value};
}

TEST_P(GridCellsInAProfile, AFigurePastedIntoACellAsTheCountryWritesItIsThatFigure)
{
    CancelModals modals;
    TCalculatorWindow* w = openWithSchedule();
    if (!w)
        return;
    for (StringGrid* g : w->findChildren<StringGrid*>()) {
        showPageOf(g);
        const int r = std::min(2, g->rowCount() - 1);
        if (r < g->fixedRows())
            continue;
        for (int c = 0; c < g->colCount(); ++c) {
            auto* editor = qobject_cast<TcoNumEdit*>(openEditor(g, r, c));
            if (!editor) {
                if (g->editing())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                continue;
            }
            const Figure figure = FigureFor(editor->EditFormat());
            SCOPED_TRACE(g->objectName().toStdString() + " cell " + std::to_string(r) + "," + std::to_string(c) +
                         " pasted " + figure.text.toStdString());
            QApplication::clipboard()->setText(figure.text);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Return);
            // What the cell took, before another row works the schedule out again from it.
            const QString shown = ShownText(*g, r, c);
            acceptAndLeaveRow(g, nullptr, r);
            if (!messages.isEmpty()) {
                messages.clear();
                continue;  // a figure the window does not take there, it says so
            }
            const std::optional<double> read = ReadDisplayedNumber(shown.toStdString(), pt::current());
            ASSERT_TRUE(read.has_value()) << shown.toStdString();
            EXPECT_NEAR(std::fabs(*read), static_cast<double>(figure.value),
                        static_cast<double>(Tolerance(shown, figure.value))) << shown.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, GridCellsInAProfile,
                         ::testing::Combine(::testing::ValuesIn(RegisteredClasses()),
                                            ::testing::Values(std::string("C"), std::string(kDecimalCommaLocale))),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::get<0>(info.param) +
                                    (std::get<1>(info.param) == "C" ? "_UnitedStates" : "_DecimalComma");
                         });

// Texts entered into a cell as a whole, as the cash-flow front's Paste puts the clipboard into the current
// cell and the series rates dialog takes what is typed: the figure written as the user's country writes it is
// taken; written otherwise, or with a sign inside its digits, it is no figure, and the cell keeps its value
// with the window's message.
struct Entry {
    const char* text;
    std::optional<long double> value;  // empty: refused
};
struct CountryEntries {
    const char* locale;
    std::vector<Entry> entries;
};

class GridTextEntries : public GridCells, public ::testing::WithParamInterface<CountryEntries> {
protected:
    void SetUp() override { SetUpInProfile("TcalcQLedger", GetParam().locale); }
};

TEST_P(GridTextEntries, ThePasteOfACashFlowAmountTakesTheCountrysWritingAlone)
{
    auto* w = dynamic_cast<TQLedgerFront*>(openWithSchedule());
    ASSERT_NE(w, nullptr);
    StringGrid* g = w->Grid();
    for (const Entry& e : GetParam().entries) {
        SCOPED_TRACE(e.text);
        const double before = w->Document().GetLine(2)->Amount;
        g->setCurrentCell(2, 3);
        QApplication::clipboard()->setText(QString::fromUtf8(e.text));
        w->findChild<QAction*>("mniPaste")->trigger();
        QApplication::processEvents();
        if (e.value) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
            EXPECT_DOUBLE_EQ(w->Document().GetLine(2)->Amount, static_cast<double>(*e.value));
        } else {
            EXPECT_EQ(messages, QStringList{"Enter an amount of at most 999,999,999.99."});
            EXPECT_EQ(w->Document().GetLine(2)->Amount, before);
        }
        messages.clear();
    }
}

TEST_P(GridTextEntries, ARateTypedIntoTheSeriesRatesDialogTakesTheCountrysWritingAlone)
{
    std::vector<TCashFlowRateClass> list(3);
    for (int i = 0; i < 3; ++i) {
        list[static_cast<std::size_t>(i)].Index = i;
        list[static_cast<std::size_t>(i)].Date = 45306 + 31 * i;
        list[static_cast<std::size_t>(i)].Rate = 6;
    }
    QWidget owner;
    TfrmEditCashFlowRate d(&owner);
    d.SetUp(&list, 0, true, true);
    d.show();
    QApplication::setActiveWindow(&d);
    StringGrid& g = d.Grid();
    ASSERT_GE(g.rowCount(), 2);
    for (const Entry& e : GetParam().entries) {
        SCOPED_TRACE(e.text);
        const double before = d.Buffer().LineValue(0);
        g.setFocus();
        g.setCurrentCell(1, 2);
        QTest::keyClick(&g, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr);
        line->selectAll();
        for (const QChar ch : QString::fromUtf8(e.text)) {
            // Key by key; a key the test keyboard has no code for (the euro sign) as its text alone.
            QKeyEvent press(QEvent::KeyPress, ch.unicode() < 128 ? QKeySequence(QString(ch))[0].key() : Qt::Key_unknown,
                            Qt::NoModifier, QString(ch));
            QApplication::sendEvent(line, &press);
        }
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        if (e.value) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
            EXPECT_DOUBLE_EQ(d.Buffer().LineValue(0), static_cast<double>(*e.value));
        } else {
            EXPECT_EQ(messages, QStringList{QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromUtf8(e.text))});
            EXPECT_EQ(d.Buffer().LineValue(0), before);
        }
        messages.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, GridTextEntries,
    ::testing::Values(CountryEntries{"C",
                                     {{"7.25", 7.25L}, {"1,234.50", 1234.5L}, {"$1,234.50", 1234.5L}, {"1234.5", 1234.5L},
                                      {"7,25", {}}, {"1-2", {}}, {"1.234,50", {}}, {"12,34.5", {}}}},
                      CountryEntries{kDecimalCommaLocale,
                                     {{"7,25", 7.25L}, {"1.234,50", 1234.5L}, {"1.234,50 \u20AC", 1234.5L},
                                      {"1234,5", 1234.5L}, {"7.25", {}}, {"1-2", {}}, {"1,234.50", {}}, {"12.34,5", {}}}}),
    [](const ::testing::TestParamInfo<CountryEntries>& info) {
        return std::string(info.param.locale) == "C" ? "UnitedStates" : "DecimalComma";
    });

}  // namespace grid_cells
