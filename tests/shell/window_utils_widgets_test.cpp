// Grid banding and the label grid of result windows.
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/cash_schedule.h"
#include "core/common_types.h"
#include "platform/widgets/string_grid.h"
#include "shell/window_utils_widgets.h"

namespace {

// Checks the row colours of a banded grid and the placing of label triples in a container. The
// colours are read back through the grid's model, which leaves out the title row, so grid row 1 is
// model row 0. The banding test changes a global colour and has to put it back; the label tests
// compare geometry with sums built from the container's size, the row height and the widths passed
// in.
QColor bodyBack(platform::ui::StringGrid& grid, int r)
{
    return grid.model()->index(r - 1, 0).data(Qt::BackgroundRole).value<QColor>();
}

TEST(SetGridBanding, SharedOrSystemColours)
{
    platform::ui::StringGrid grid;
    grid.setShape(5, 2, 1, 0);
    const QPalette& p = grid.palette();
    const TColorValue saved = GridBandingColor;
    GridBandingColor = 0x00336699;  // 0x00BBGGRR
    // Read from the low byte up, 0x00336699 is red 0x99, green 0x66 and blue 0x33.
    const QColor shared(0x99, 0x66, 0x33);
    struct Case { bool on, shared; QColor row1, row2; } cases[] = {
        {true, true, shared, p.color(QPalette::Base)},
        {true, false, p.color(QPalette::ToolTipBase), p.color(QPalette::Base)},
        {false, true, shared, shared},
        {false, false, p.color(QPalette::Base), p.color(QPalette::Base)},
    };
    for (const Case& c : cases) {
        SetGridBanding(grid, c.on, c.shared);
        EXPECT_EQ(grid.banding(), c.on);
        EXPECT_EQ(bodyBack(grid, 1), c.row1) << c.on << c.shared;
        EXPECT_EQ(bodyBack(grid, 2), c.row2) << c.on << c.shared;
    }
    GridBandingColor = kSystemButtonFaceColor;  // the default is the button face of the palette
    SetGridBanding(grid, false, true);
    EXPECT_EQ(bodyBack(grid, 3), p.color(QPalette::Button));
    // The checks above are EXPECTs, which carry on after a failure, so this line is reached and
    // later tests find the colour as it was.
    GridBandingColor = saved;
}

TEST(BuildDisplayLabelGrid, RowsColumnsAndPlaces)
{
    QWidget container;
    container.resize(400, 100);
    new QLabel("old", &container);
    // One entry is there beforehand, so a size of 5 afterwards shows that the list is replaced and
    // not added to.
    std::vector<TDisplayLabelRec> list(1);
    // rows = (100 - 3) / (20 + 3) = 4; 5 triples need 2 columns (3 wanted, capped at 2), then 3 rows.
    int columns = 3;
    EXPECT_EQ(BuildDisplayLabelGrid(container, 5, 20, columns, &list, 150, 40, 60, 70), 5);
    EXPECT_EQ(columns, 2);
    // An ASSERT, since the indexes below would run past the end of a shorter list.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(container.findChildren<QLabel*>().size(), 15);  // the old control is gone
    const int gap = (400 - 2 * 150) / 3;                      // 33
    const TDisplayLabelRec& second = list[1];                 // row 0, column 1
    EXPECT_EQ(second.caption->geometry(), QRect(gap + 150 + gap, 3, 70, 20));
    EXPECT_EQ(second.value->geometry(), QRect(gap + 150 + gap + 70 - 10, 3, 60, 20));
    EXPECT_EQ(second.note->geometry(), QRect(gap + 150 + gap + 70 + 5 + 60 - 15, 3, 40, 20));
    EXPECT_EQ(second.caption->text(), "Label1");
    EXPECT_EQ(second.note->text(), "Label3");
    // Index 4 in 2 columns falls in row 4 / 2 = 2, so two rows of 20 and three gaps of 3 give y =
    // 49.
    EXPECT_EQ(list[4].caption->y(), 2 * 20 + 3 * 3);  // row 2

    // Wide columns place the value and note further right; few triples use one column.
    container.resize(600, 100);
    columns = 2;
    EXPECT_EQ(BuildDisplayLabelGrid(container, 2, 20, columns, &list, 450, 40, 60, 70), 2);
    EXPECT_EQ(columns, 1);
    // One column of 450 in 600 leaves a margin of (600 - 450) / 2 = 75.
    EXPECT_EQ(list[0].value->x(), 75 + 70 + 8);
    EXPECT_EQ(list[0].note->x(), 75 + 70 + 5 + 60 + 15);

    try {
        BuildDisplayLabelGrid(container, 2, 20, columns, nullptr, 450, 40, 60, 70);
        ADD_FAILURE() << "no list accepted";
    } catch (const ECashScheduleException& e) {
        EXPECT_EQ(e.Code(), 1003);
    }
}

TEST(BuildDisplayLabelGrid, AContainerLowerThanARowStillHoldsOne)
{
    QWidget container;
    // (10 - 3) / (20 + 3) gives 0 rows, yet all 3 triples must still be made.
    container.resize(300, 10);
    std::vector<TDisplayLabelRec> list;
    int columns = 2;
    EXPECT_EQ(BuildDisplayLabelGrid(container, 3, 20, columns, &list, 100, 30, 30, 30), 3);
    EXPECT_EQ(columns, 2);
}

}  // namespace
