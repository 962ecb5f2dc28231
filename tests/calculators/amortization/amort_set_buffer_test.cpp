// The loan settings mapping between the loan's codes and the dialog's lists, both ways.
#include <gtest/gtest.h>

#include "calculators/amortization/amort_set_buffer.h"
#include "core/common_types.h"

namespace {

using R = TAmortSettingsTransferRec;

class AmortSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { InitCommonTypes(); }
    static std::array<bool, R::Count> Only(int i)
    {
        std::array<bool, R::Count> c{};
        c[static_cast<std::size_t>(i)] = true;
        return c;
    }
};

TEST_F(AmortSettingsTest, ListsShowTheCodesAndHandChosenIndexesBack)
{
    TbufAmortSettings b;
    // Rounding shows five targets: "Specific Line" is not among them.
    ASSERT_EQ(b.Rec.Choices[R::Rounding].Items.size(), 5u);
    EXPECT_EQ(b.Rec.Choices[R::DaysInYear].Items.size(), 3u);

    TAmortLoanSettings loan;
    loan.PointsPaidMthd = 3;
    loan.Rounding = 5;
    loan.USRule = 1;
    b.SetValues(loan);
    EXPECT_EQ(b.Rec.Choices[R::PointsPaid].Index, 2);  // code - 1
    EXPECT_EQ(b.Rec.Choices[R::Rounding].Index, 4);    // codes above "Specific Line" one down
    EXPECT_EQ(b.Rec.Choices[R::USRule].Index, 1);

    struct Case {
        int list, index;
        std::uint8_t TAmortLoanSettings::*code;
        int expected;
    } cases[] = {
        {R::Rounding, 3, &TAmortLoanSettings::Rounding, 4},
        {R::Rounding, 2, &TAmortLoanSettings::Rounding, 2},
        {R::PointsPaid, 0, &TAmortLoanSettings::PointsPaidMthd, 1},
        {R::USRule, 0, &TAmortLoanSettings::USRule, 0},
        {R::Weekend, 3, &TAmortLoanSettings::AdjustWeekendMthd, 3},
    };
    for (const Case& c : cases) {
        TbufAmortSettings d;
        d.SetValues(loan);
        d.Rec.Choices[static_cast<std::size_t>(c.list)].Index = c.index;
        EXPECT_EQ(d.Values(Only(c.list)).*c.code, c.expected) << c.list << " " << c.index;
    }
}

TEST_F(AmortSettingsTest, SettingsTheListsCannotShowSurviveAnotherListsChange)
{
    TAmortLoanSettings loan;
    loan.Rounding = 3;          // "Specific Line", from a file
    loan.DaysInYear = 3;        // a 366-day year
    loan.TwiceMonthlyMthd = 5;  // not shown by the dialog
    loan.LongInterestCalcMthd = 4;
    TbufAmortSettings b;
    b.SetValues(loan);
    EXPECT_EQ(b.Rec.Choices[R::Rounding].Index, 0);  // the list keeps its default
    b.Rec.Choices[R::Acceleration].Index = 2;
    const TAmortLoanSettings back = b.Values(Only(R::Acceleration));
    EXPECT_EQ(back.AccelMthd, 2);
    TAmortLoanSettings expected = loan;
    expected.AccelMthd = 2;
    EXPECT_EQ(back, expected);
    // Nothing changed: everything as given.
    EXPECT_EQ(b.Values({}), loan);
}

}  // namespace
