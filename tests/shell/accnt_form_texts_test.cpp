// The account dialog unit's texts as the windows combine them.
#include <gtest/gtest.h>

#include "shell/accnt_form_texts.h"

namespace {

TEST(AccntFormTexts, CombinedTextsKeepTheirBlanksAndBreaks)
{
    using T = TAccntFormText;
    EXPECT_EQ(GroupCaption(T::AccountDetails), " Account Details ");
    EXPECT_EQ(SeriesGridHint(true), "   Double click for details...\r\nwhen 'All' year tab is selected.");
    EXPECT_EQ(SeriesGridHint(false), "   Right click for menu...\r\nwhen 'All' year tab is selected.");
    EXPECT_EQ(AllTabMessage(), "The 'All' year tab must be selected.\r");
    EXPECT_EQ(PaymentDateMessage(), "Payment date is less than the Loan date,\r\nPlease correct!");
    EXPECT_EQ(ScheduleModifiedMessage(), "The schedule has been modified\r\nDo you want to save it?\r\n");
    EXPECT_EQ(UnsupportedVersionMessage("/tmp/a.pvs"),
              "Data file was created with an unsupported version.\r\rOr unrecognized file type. /tmp/a.pvs");
    EXPECT_EQ(AllFilesFilter(), "All Files (*.*)|*.*");
    // Labels keep a trailing blank; the two "&Save" entries are separate keys with one text.
    EXPECT_EQ(AccntFormText(T::LoanOfficer), "Loan Officer: ");
    EXPECT_EQ(AccntFormText(T::FilingFees), "Filing fees ");
    EXPECT_EQ(AccntFormText(T::SaveButton), AccntFormText(T::SaveMenu));
    EXPECT_NE(static_cast<int>(T::SaveButton), static_cast<int>(T::SaveMenu));
}

}  // namespace
