// The numeric edit hosted in a string grid cell, typed into as a user would.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/widgets/string_grid.h"
#include "shell/ez_num_ed.h"

using namespace platform::ui;

namespace {

class AmountHooks : public GridHooks {
public:
    bool editable(int, int c) override { return c == 1; }
    CellEditor editor(int, int) override
    {
        CellEditor e(CellEditor::Hosted);
        e.make = [](QWidget* parent) {
            auto* edit = new TcoNumEdit(parent);
            edit->EditFormat().SetDecimals(2);
            return edit;
        };
        e.load = [](QWidget* w, const QString& t) { static_cast<TcoNumEdit*>(w)->SetNumericValue(t.toDouble()); };
        e.store = [](QWidget* w) { return QString::number(double(static_cast<TcoNumEdit*>(w)->NumericValue()), 'f', 2); };
        e.editorKeys = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End, Qt::Key_Backspace, Qt::Key_Delete};
        return e;
    }
};

TEST(GridNumericEdit, TypingIntoAnAmountCellStoresTheValue)
{
    AmountHooks hooks;
    StringGrid grid(nullptr, &hooks);
    grid.setShape(3, 2, 1, 0);
    grid.setRow(1, {"Loan", "1234.50"});
    grid.resize(300, 120);
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    grid.setCurrentCell(1, 1);
    QTest::keyClick(&grid, Qt::Key_F2);
    auto* edit = qobject_cast<TcoNumEdit*>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    EXPECT_DOUBLE_EQ(double(edit->NumericValue()), 1234.5);  // the stored text loaded
    QTest::keyClicks(edit, "7");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(grid.cell(1, 1), "7.00");  // a digit after entering the field starts a new value
    EXPECT_EQ(grid.currentRowIndex(), 2);  // Enter went on to the next row's first cell
    EXPECT_EQ(grid.currentColIndex(), 0);

    // A digit typed on the grid opens the editor with that digit.
    grid.setCurrentCell(2, 1);
    QTest::keyClick(&grid, Qt::Key_5);
    ASSERT_NE(qobject_cast<TcoNumEdit*>(QApplication::focusWidget()), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid.cell(2, 1), "5.00");
}

}  // namespace
