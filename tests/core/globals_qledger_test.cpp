/*
 * Checks the shared helpers that turn displayed amounts into numbers, codes into names and
 * descriptions, and dates into fiscal period ends. Most cases are tables of input and expected
 * result, and they pin down the fallback for unknown codes as much as the regular answers.
 * Out-of-range months are the exception: they raise an error instead of falling back.
 */
#include <gtest/gtest.h>

#include "core/date_math.h"
#include "core/globals_qledger.h"

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

// Brackets, a leading minus and a trailing minus all mean negative. A percent sign is dropped
// without dividing, so 12.5% reads as 12.5. A lone dash and the word Unknown count as zero, but
// digits followed by letters are an error.
TEST(DisplayText, UnitedStatesTextsReadBack) {
    const platform::text::FormatSettings us = platform::text::unitedStates();
    struct Case {
        const char* text;
        long double value;
    } cases[] = {{"$1,234.50", 1234.5L}, {"12.5%", 12.5L}, {"-", 0},          {"", 0},
                 {"5-", -5},             {"Unknown", 0}, {"-$1,000", -1000}, {"($1,234.50)", -1234.5L}};
    for (const Case& c : cases) EXPECT_EQ(DisplayTextToFloat(c.text, us), c.value) << c.text;
    // The same bad text gives an empty optional in the Try form and an exception in the other.
    EXPECT_FALSE(TryDisplayTextToFloat("12abc", us).has_value());
    EXPECT_THROW(DisplayTextToFloat("12abc", us), platform::text::EConvertError);
}

TEST(DisplayText, DecimalCommaProfile) {
    // The point groups thousands and the comma marks decimals, the reverse of the profile above;
    // the space and the currency sign at the end are skipped.
    EXPECT_EQ(DisplayTextToFloat("1.234,50 \u20AC", platform::text::decimalComma()), 1234.5L);
}

TEST(EventCodes, NamesAndKinds) {
    // The two lists use different letters, so a name taken from the wrong list shows up at once.
    const TEventNames deposits{"d1", "d2", "d3", "d4", "d5", "d6"};
    const TEventNames loans{"l1", "l2", "l3", "l4", "l5", "l6"};
    std::string name = "kept";
    EXPECT_EQ(EventCodeToName(17, deposits, loans, name), "l5");
    EXPECT_EQ(EventCodeToName(22, deposits, loans, name), "d4");
    EXPECT_EQ(EventCodeToName(9, deposits, loans, name), "Payment");
    EXPECT_EQ(EventCodeToName(4, deposits, loans, name), "Rate Change");
    // The string passed in is also the fallback: an unknown code hands it back. It is set again in
    // case the calls above wrote to it.
    name = "kept";
    EXPECT_EQ(EventCodeToName(99, deposits, loans, name), "kept");
    struct Case {
        uint8_t code;
        int kind;
    } kinds[] = {{4, 1}, {8, 1}, {9, 1}, {10, 2}, {11, 2}, {12, 3}, {13, 3}, {14, 4}, {15, 4},
                 {16, 3}, {19, 3}, {20, 4}, {23, 4}, {0, 1}, {200, 1}};
    // The cast prints the code as a number; a uint8_t would go to the stream as a character.
    for (const Case& c : kinds) EXPECT_EQ(EventKindOfCode(c.code), c.kind) << int(c.code);
}

// The last argument picks the year text: 0 gives 360 days, 2 gives 365 and 3 gives 366. The
// compounding frequency appears in the Canadian text but not in the others shown.
TEST(ComputeDescription, OneLinePerMethod) {
    std::string text;
    EXPECT_EQ(ComputeMethodDescription(0, 6, 0, text, 2), "Normal Amortization, 365 Day Year");
    EXPECT_EQ(ComputeMethodDescription(1, 6, 0, text, 0), "U.S. Rule (no compounding), 360 Day Year");
    EXPECT_EQ(ComputeMethodDescription(2, 10, 1, text, 2),
              "Canadian, Odd Days Compounded, Semiannually, 365 Day Year");
    EXPECT_EQ(ComputeMethodDescription(3, 6, 0, text, 3), "Rule of 78, 366 Day Year");
    EXPECT_EQ(ComputeMethodDescription(2, 40, 0, text, 2), "");
    EXPECT_EQ(ComputeMethodDescription(0, 6, 0, text, 9), "");
}

TEST(FormatTexts, TwoDigitDatesAndFixedDecimals) {
    EXPECT_EQ(TwoDigitDateFormat("m/d/yyyy"), "mm/dd/yyyy");
    EXPECT_EQ(TwoDigitDateFormat("dd.mm.yy"), "dd.mm.yy");
    EXPECT_EQ(TwoDigitDateFormat("M/d/yyyy"), "M/dd/yyyy");  // upper case is not looked at
    EXPECT_EQ(FixedDecimalsFormat("#,##0.##", "."), "#,##0.00");
    // Optional digits after the separator become fixed zeros, and the last one before it too, so
    // 0.5 shows as 0.50 and not .50.
    EXPECT_EQ(FixedDecimalsFormat("#,###.##", "."), "#,##0.00");
    EXPECT_EQ(FixedDecimalsFormat("#,##0", "."), "#,##0");
}

TEST(TValueCodes, MapBothWays) {
    // Indexed by frequency. The order breaks at 5, which maps to 10, and at 12, which maps to 1,
    // so no fixed offset would do.
    const int expected[] = {0, 2, 3, 4, 5, 10, 6, 7, 8, 9, 11, 12, 1};
    for (int f = 0; f <= 12; ++f) {
        EXPECT_EQ(FrequencyToTValueCode(f), expected[f]);
        EXPECT_EQ(TValueCodeToFrequency(FrequencyToTValueCode(f)), f);
    }
    EXPECT_EQ(FrequencyToTValueCode(10), 11);
    EXPECT_EQ(TValueCodeToFrequency(11), 10);
    EXPECT_EQ(FrequencyToTValueCode(13), 13);
    EXPECT_EQ(FrequencyToTValueCode(-1), 13);
    // Not a round trip: 13 stands for whatever has no code of its own and comes back as 12, while
    // codes beyond it come back as 6.
    EXPECT_EQ(TValueCodeToFrequency(13), 12);
    EXPECT_EQ(TValueCodeToFrequency(14), 6);
    EXPECT_EQ(TValueCodeToFrequency(-3), 6);
}

TEST(FiscalPeriods, YearAndQuarterEnds) {
    EXPECT_EQ(FiscalQuarterEndDate(12, D(2024, 2, 15)), D(2024, 3, 31));
    EXPECT_EQ(FiscalQuarterEndDate(6, D(2024, 12, 15)), D(2024, 12, 31));
    EXPECT_EQ(FiscalQuarterEndDate(6, D(2024, 7, 1)), D(2024, 9, 30));
    EXPECT_EQ(FiscalQuarterEndDate(9, D(2024, 11, 20)), D(2024, 12, 31));
    EXPECT_EQ(FiscalQuarterEndDate(3, D(2024, 12, 5)), D(2024, 12, 31));
    EXPECT_EQ(FiscalQuarterEndDate(3, D(2025, 1, 5)), D(2025, 3, 31));
    // A year ending in January has quarters ending in January, April, July and October, so late
    // November belongs to the quarter that closes in the next calendar year.
    EXPECT_EQ(FiscalQuarterEndDate(1, D(2024, 11, 30)), D(2025, 1, 31));
    // August lies after the June year end, so the date belongs to the year closing in 2025; a date
    // within June still belongs to 2024.
    EXPECT_EQ(FiscalYearEndDate(6, D(2024, 8, 15)), D(2025, 6, 30));
    EXPECT_EQ(FiscalYearEndDate(6, D(2024, 6, 15)), D(2024, 6, 30));
    EXPECT_EQ(FiscalYearEndDate(2, D(2024, 1, 1)), D(2024, 2, 29));
    EXPECT_THROW(FiscalYearEndDate(13, D(2024, 1, 1)), ERangeError);
    EXPECT_THROW(FiscalQuarterEndDate(0, D(2024, 1, 1)), ERangeError);
}

}  // namespace
