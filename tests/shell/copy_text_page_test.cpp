// The printed page of a copied text: the title, the heading, label and value columns, centred lines and blanks.
#include "shell/copy_text_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace print = platform::print;

TEST(CopyTextPage, LinesOfLabelAndValueTakeTheColumnsAndOthersAreCentred)
{
    const print::MonospaceMetrics metrics;
    print::PageWriter w(print::PageSetup{}, metrics);
    WriteCopyTextPage(w,
                      "Kit\r\n\r\n"
                      "Rate:           5.00%\r\n"
                      "\r\n"
                      "Paid in full\r\n"
                      "Total: 1.00\r\n"  // one blank: no columns
                      "\r\n\r\n",
                      "Courier New", 10, "Heading");
    const print::PageDocument doc = w.document();
    std::vector<std::string> texts;
    for (const auto* t : doc.textsOn(1))
        texts.push_back(t->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Kit", "Heading", "Rate:", "5.00%", "Paid in full", "Total: 1.00"}));

    const auto* title = doc.findText(1, "Kit");
    EXPECT_TRUE(title->font.bold);
    const auto* label = doc.findText(1, "Rate:");
    const auto* value = doc.findText(1, "5.00%");
    EXPECT_DOUBLE_EQ(label->y, value->y);
    EXPECT_LT(label->x, 4.25);
    EXPECT_GT(value->x, 4.25);
    // Centred on the page's middle: 4.25 inches less half its width (0.6 em a character at 10 points).
    const auto* alone = doc.findText(1, "Paid in full");
    EXPECT_NEAR(alone->x, 4.25 - 12 * 0.6 * 10 / 72 / 2, 1e-9);
    // The blank line between them is a line skipped: two lines at 6 lines an inch.
    EXPECT_NEAR(alone->y - label->y, 2.0 / 6, 1e-9);
    EXPECT_NEAR(doc.findText(1, "Total: 1.00")->y - alone->y, 1.0 / 6, 1e-9);
}

}  // namespace
