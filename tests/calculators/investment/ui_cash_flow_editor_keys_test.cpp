// The keys the cash-flow grid's cell editors keep, typed into the open editor of the IRR
// and NPV windows as a user of either writing of numbers types them: they stay in it, and the grid's current
// cell does not move; a key the list leaves to the grid takes the figure and moves in the grid.
#include <string>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QTest>

#include "calculators/investment/irr_calc.h"
#include "calculators/investment/netpv_calc.h"
#include "platform/widgets/string_grid.h"
#include "shell/ez_num_ed.h"
#include "tests/calculators/window_fixture.h"
#include "tests/support/country_profile.h"

// Named: the other window tests may share this file's build batch.
namespace cash_flow_editor_keys {

class CashFlowEditorKeys : public DocumentWindowTest {
protected:
    CashFlowEditorKeys() : DocumentWindowTest("tallyra-cash-flow-keys-") {}
    void TearDown() override
    {
        deleteCalculatorWindows();
        DocumentWindowTest::TearDown();
    }
    // Each cash-flow window in turn, shown with 20 flows laid out (as leaving the count lays them out) and its
    // dates editable in the grid, under each writing of numbers.
    template <typename Body>
    void inEachWindow(Body body)
    {
        for (const char* locale : {"C", kDecimalCommaLocale}) {
            const CountryProfile profile(locale);
            ASSERT_TRUE(profile.available()) << locale;
            for (bool irr : {true, false}) {
                SCOPED_TRACE(std::string(irr ? "IRR, " : "NPV, ") + locale);
                TcalcCashFlowsBase* w = irr ? static_cast<TcalcCashFlowsBase*>(openWindow<TcalcIRR>(1, true))
                                            : openWindow<TcalcNetPV>(1, true);
                QApplication::setActiveWindow(w);
                QWidget* count = w->findChild<QWidget*>(irr ? "pedNumPmts" : "oedNumPmts");
                count->setFocus();
                type(w, irr ? "pedNumPmts" : "oedNumPmts", 20);
                w->findChild<QWidget*>(irr ? "pedPV" : "oedPV")->setFocus();
                auto* exactDays = w->findChild<QAction*>("mnuUseExactdayCalculationmethod");
                if (!exactDays->isChecked())
                    exactDays->trigger();
                QApplication::processEvents();
                body(w, w->Grid());
                deleteCalculatorWindows();
            }
        }
    }
    // The editor of the cell, opened as a key does.
    static QWidget* openEditor(platform::ui::StringGrid& grid, int row, int col)
    {
        grid.setFocus();
        grid.setCurrentCell(row, col);
        static_cast<QAbstractItemView&>(grid).edit(grid.currentIndex());
        QApplication::processEvents();
        return grid.editing() ? QApplication::focusWidget() : nullptr;
    }
    // Each key stays in the editor: it is still open and focused, on the same cell.
    static void keepsKeys(platform::ui::StringGrid& grid, QWidget* editor, int row, int col,
                          std::initializer_list<Qt::Key> keys)
    {
        for (Qt::Key key : keys) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            QTest::keyClick(editor, key);
            QApplication::processEvents();
            EXPECT_EQ(grid.currentRowIndex(), row);
            EXPECT_EQ(grid.currentColIndex(), col);
            ASSERT_TRUE(grid.editing());
            EXPECT_EQ(QApplication::focusWidget(), editor);
        }
    }
};

// coAmount1 keeps Page Up and Page Down: the figure typed stays and goes on taking digits. Left, which the list
// leaves to the grid, takes the figure and moves to the description.
TEST_F(CashFlowEditorKeys, TheAmountEditorKeepsPageUpAndPageDown)
{
    inEachWindow([&](TcalcCashFlowsBase* w, platform::ui::StringGrid& grid) {
        auto* amount = qobject_cast<TcoNumEdit*>(openEditor(grid, 10, 3));
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->objectName(), "coAmount1");
        QTest::keyClicks(amount, "25");
        keepsKeys(grid, amount, 10, 3, {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp});
        EXPECT_EQ(amount->NumericValue(), 25);
        QTest::keyClicks(amount, "0");
        QTest::keyClick(amount, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(w->Rows().Rows[9].Amount, 250);

        amount = qobject_cast<TcoNumEdit*>(openEditor(grid, 11, 3));
        ASSERT_NE(amount, nullptr);
        QTest::keyClicks(amount, "7");
        QTest::keyClick(amount, Qt::Key_Left);
        QApplication::processEvents();
        EXPECT_FALSE(grid.editing());
        EXPECT_EQ(grid.currentRowIndex(), 11);
        EXPECT_EQ(grid.currentColIndex(), 2);
        EXPECT_EQ(w->Rows().Rows[10].Amount, 7);
    });
}

// The date picker keeps the arrows, Home and End, with which it moves in and steps the date; Page Up, which the
// list leaves to the grid, moves in the grid.
TEST_F(CashFlowEditorKeys, TheDateEditorKeepsTheArrowsHomeAndEnd)
{
    inEachWindow([&](TcalcCashFlowsBase*, platform::ui::StringGrid& grid) {
        QWidget* date = openEditor(grid, 10, 1);
        ASSERT_NE(date, nullptr);
        keepsKeys(grid, date, 10, 1,
                  {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End});
        QTest::keyClick(date, Qt::Key_PageUp);
        QApplication::processEvents();
        EXPECT_FALSE(grid.editing());
        EXPECT_LT(grid.currentRowIndex(), 10);
    });
}

}  // namespace cash_flow_editor_keys
