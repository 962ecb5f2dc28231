/*
 * Checks where a page writer puts text and how its cursor moves, using a fixed-width font so that
 * positions in inches can be worked out by hand. A test sets tabs or margins, prints through the
 * writer, then compares the recorded items and the x and y left behind. Pages count from 1.
 */
#include <gtest/gtest.h>

#include "platform/page_writer.h"

using namespace platform::print;

namespace {
const MonospaceMetrics kMono;
}

// The single-screen calculators' frame at 10 pt: two 2-inch columns either side of 4.25 in.
TEST(PageWriter, SingleScreenFrameAtTenPoints)
{
    PageWriter w(PageSetup{}, kMono);
    const double width = 2.0;
    w.clearTabs();
    w.tab(4.25 - width, Justify::Left, width);
    w.tab(std::nullopt, Justify::Right, width);
    w.setY(1.5);
    w.bold(true);
    w.centre("Balloon Payment", 4.25);
    w.bold(false);
    w.newLine(2);
    // At 10 pt a line is a sixth of an inch, so two lines take y from 1.5 to 1.8333.
    EXPECT_NEAR(w.y(), 1.8333, 1e-4);
    w.tabbed("\tPresent value\t$1,000.00");

    auto texts = w.document().textsOn(1);
    ASSERT_EQ(texts.size(), 3u);
    const double titleWidth = kMono.width("Balloon Payment", texts[0]->font);
    EXPECT_NEAR(texts[0]->x + titleWidth / 2, 4.25, 1e-9);
    EXPECT_TRUE(texts[0]->font.bold);
    // The left column starts at 2.25 and insets its text by 0.02. The second tab, given no
    // position, follows on at 4.25, so its right-aligned text ends 0.02 short of 6.25.
    EXPECT_NEAR(texts[1]->x, 2.27, 1e-9);
    EXPECT_NEAR(texts[2]->x + kMono.width("$1,000.00", texts[2]->font), 6.23, 1e-9);
    EXPECT_NEAR(w.x(), 6.23, 1e-9);
    EXPECT_EQ(w.document().findText(1, "Balloon Payment"), texts[0]);
    EXPECT_EQ(w.document().findText(1, "Present", true), texts[1]);
    EXPECT_EQ(w.document().findText(1, "Present"), nullptr);
    EXPECT_EQ(w.document().findText(2, "Balloon Payment"), nullptr);
}

TEST(PageWriter, LinesLeftAndAutomaticBreak)
{
    PageSetup setup;
    setup.bottom = 1.0;
    PageWriter w(setup, kMono);
    w.setY(1.5);
    EXPECT_EQ(w.linesLeft(), 51);
    w.newLine(51);
    EXPECT_EQ(w.page(), 1);
    // The 51 lines, six to the inch, used up 8.5 inches. A full page is not left until the next
    // newLine.
    EXPECT_EQ(w.linesLeft(), 0);
    w.newLine();
    EXPECT_EQ(w.page(), 2);
    w.left("next", 0);
    EXPECT_EQ(w.document().textsOn(2).size(), 1u);
}

TEST(PageWriter, MonospaceWidthsAndRightAlignment)
{
    PageWriter w(PageSetup{}, kMono);
    EXPECT_NEAR(kMono.width("Date", w.currentFont()), 0.3333, 1e-4);
    EXPECT_NEAR(kMono.width("€uro", w.currentFont()), 0.3333, 1e-4);  // counts characters, not bytes
    w.right("Date", 3.0);
    EXPECT_NEAR(w.document().items.back().x, 3.0 - 0.33333, 1e-4);
    EXPECT_NEAR(w.x(), 3.0, 1e-9);
}

TEST(PageWriter, CellsPastTheLastStopAreDropped)
{
    PageWriter w(PageSetup{}, kMono);
    w.tab(1.0, Justify::Left, 1.0);
    w.tabbed("lead\tone\ttwo\tthree");
    auto texts = w.document().textsOn(1);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "lead");
    EXPECT_EQ(texts[1]->text, "one");
}
