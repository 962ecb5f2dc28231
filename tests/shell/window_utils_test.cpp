// Word splitting and report column widths.
#include <gtest/gtest.h>

#include "shell/window_utils.h"

// Runs two text helpers through tables of cases: one cuts a text in two under a character limit
// and can pad the first part with blanks up to it, the other gives a column width in inches for a
// font size.
TEST(SplitTextAtWord, SplitsAtTheLastWordWithinTheLimit)
{
    struct Case { const char* text; bool pad; int limit; const char* first; const char* rest; } cases[] = {
        {"annual percentage rate", false, 10, "annual", "percentage rate"},
        {"annual percentage rate", true, 10, "annual    ", "percentage rate"},
        {"abcdefghijklmno", false, 10, "abcdefghij", "klmno"},  // one long word: hard cut
        {"short", false, 10, "short", ""},
        {"", false, 10, "", ""},
        {"exactly10c next", false, 10, "exactly10c", "next"},  // blank right after the limit
    };
    for (const Case& c : cases) {
        std::string first, rest;
        SplitTextAtWord(first, c.text, rest, c.pad, c.limit);
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(rest, c.rest) << c.text;
    }
}

TEST(ReportColumnWidth, StepsByFontSize)
{
    // Both sides of each step are listed, such as 8 for 1.5 and 9 for 2.0; the sizes tried outside
    // 1 to 14 share 3.25.
    const std::pair<int, double> cases[] = {{0, 3.25}, {1, 1.5}, {8, 1.5}, {9, 2.0}, {10, 2.0}, {11, 2.5},
                                            {12, 2.5}, {13, 3.0}, {14, 3.0}, {15, 3.25}, {-3, 3.25}};
    for (auto [size, inches] : cases)
        EXPECT_DOUBLE_EQ(ReportColumnWidth(size), inches) << size;
}
