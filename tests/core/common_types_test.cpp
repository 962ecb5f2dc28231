/*
 * Pins the constant tables and name lists that are indexed by frequency code or list position. The
 * tables are checked against each other, the lists by length and chosen entries, and repeated
 * initialization must leave them unchanged. Code that stores a code or a position depends on this
 * order, so inserting or moving an entry breaks more than the displayed text.
 */
#include <gtest/gtest.h>

#include "core/common_types.h"

TEST(FrequencyTables, ExactSimpleAndContinuousHaveNoPeriodLength)
{
    // The two periods-per-year tables mark this code differently, one with -1 and the other with
    // 0, so a test for "no period" must suit the table it reads.
    EXPECT_EQ(PeriodsPerYearByCode[fcExactSimple], -1);
    EXPECT_EQ(PeriodsPerYearTable[fcExactSimple], 0);
    EXPECT_EQ(DaysPerPeriodTable[fcContinuous], 0);
    EXPECT_EQ(DaysPerPeriodTable[fcExactSimple], 0);
    // An index outside the table, on either side, yields 0 and reads no memory beyond it.
    EXPECT_EQ(TableEntry(DaysPerPeriodTable, 99), 0);
    EXPECT_EQ(TableEntry(DaysPerPeriodTable, -1), 0);
}

TEST(FrequencyTables, PeriodLengthsAgreeWithPeriodsPerYear)
{
    // A month is 30 days and a year 360 in the period tables; the calendar codes must agree.
    for (int code = fcMonthly; code <= fcAnnually; ++code) {
        EXPECT_EQ(DaysPerPeriodTable[code], 30 * MonthsPerPeriodTable[code]) << code;
        // The product must be exactly 12, so a four-month period has to give 3 * 4, and a rounded
        // entry would show up.
        EXPECT_EQ(PeriodsPerYearTable[code] * MonthsPerPeriodTable[code], 12) << code;
        EXPECT_EQ(CouponsPerYearTable[code], PeriodsPerYearTable[code]) << code;
    }
}

TEST(ChoiceLists, FrequencyNamesLineUpWithCodes)
{
    // These are ASSERTs because the subscripts below would run past a shorter list.
    ASSERT_EQ(PaymentFrequencyNames.size(), 11u);
    ASSERT_EQ(CompoundFrequencyNames.size(), 13u);
    EXPECT_EQ(CompoundFrequencyNames[fcContinuous], "Continuous");
    EXPECT_EQ(CompoundFrequencyNames[fcExactSimple], "Exact/Simple");
    // The payment list sits one place lower than the codes, while the compounding list is indexed
    // by the code itself. Using one list's index in the other names the wrong frequency.
    for (int code = fcDaily; code <= fcAnnually; ++code)
        EXPECT_EQ(PaymentFrequencyNames[code - 1], CompoundFrequencyNames[code]);
    // The spelling depends on the list, "4 Month" here and "4-Month" in the next three, so a text
    // from one list may not be found in another.
    EXPECT_EQ(PaymentFrequencyNames[8], "4 Month");
    EXPECT_EQ(ShortFrequencyNames[3], "4-Month");
    EXPECT_EQ(AdviserCompoundFrequencyNames[fcFourMonth], "4-Month");
    EXPECT_EQ(CashFlowCompoundingNames[fcFourMonth], "4-Month");
    EXPECT_EQ(TwiceMonthlyDayNames.size(), 14u);
    EXPECT_EQ(TwiceMonthlyDayNames[13], "Half Month");
    EXPECT_EQ(BondDayCountNames[5], "Old European");
    EXPECT_EQ(MonthLongNames[11], "December");
    EXPECT_EQ(NameOf(NoYesNames, 1), "Yes");
    EXPECT_EQ(NameOf(NoYesNames, 2), "");
}

TEST(ChoiceLists, InitIsIdempotent)
{
    // This has to be a copy: a reference would follow any change and the comparison below would
    // always pass.
    const TNameArray before = ComputeMethodNames;
    // Two calls in a row would expose an initializer that appends to the lists and does not assign
    // them.
    InitCommonTypes();
    InitCommonTypes();
    EXPECT_EQ(ComputeMethodNames, before);
    EXPECT_EQ(YearLengthNames, (TNameArray{"360", "364", "365", "366"}));
    EXPECT_EQ(CalculatorFileInfoTable.size(), static_cast<std::size_t>(kCalculatorFileInfoCount));
}

TEST(CalculatorFileInfo, RowsCarryHeaderAndExtensions)
{
    // The rows below are read by fixed position up to 28, so a shorter table must stop the test
    // here.
    ASSERT_EQ(CalculatorFileInfoTable.size(), 29u);
    const TCalculatorFileInfo& netWorth = CalculatorFileInfoTable[13];
    EXPECT_EQ(netWorth.Name, "Net Worth");
    EXPECT_EQ(netWorth.MajorVersion, 2);
    EXPECT_EQ(netWorth.Ext, "nwt");
    EXPECT_EQ(netWorth.AltExt, "nwp");
    EXPECT_EQ(netWorth.LastFile, "Last.nwt");
    EXPECT_EQ(CalculatorFileInfoTable[12].AltExt, "PV of a Series (*.pvs)");
    EXPECT_EQ(CalculatorFileInfoTable[19].Ext, "lca");
    EXPECT_EQ(CalculatorFileInfoTable[21].LastFile, "");
    EXPECT_EQ(CalculatorFileInfoTable[22].MinorVersion, 2);
    EXPECT_EQ(CalculatorFileInfoTable[15].Extra, 50);
    EXPECT_EQ(CalculatorFileInfoTable[28].Name, "FV");
}
