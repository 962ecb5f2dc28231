/*
 * Checks how a country number and the system's short date pattern become display formats for
 * dates, currency, percentages and counts. A TMasks object is built from the two and then read,
 * with no further setup. The last test lays a country's format over that of a single field.
 */
#include <gtest/gtest.h>

#include "core/masks_unit.h"

namespace {

// Day and month are widened to two digits and the year to two or four, in whatever order and with
// whatever separators the system uses. The long pattern with a weekday ends up as ten characters,
// the length of MM/dd/yyyy.
TEST(Masks, DateFormatWidensTheShortDate) {
    struct Case {
        const char* system;
        bool fourDigits;
        const char* shown;
    } cases[] = {
        {"M/d/yyyy", true, "MM/dd/yyyy"}, {"M/d/yyyy", false, "MM/dd/yy"}, {"dd.MM.yy", false, "dd.MM.yy"},
        {"dd.MM.yy", true, "dd.MM.yyyy"}, {"d-M-y", true, "dd-MM-yyyy"},   {"yyyy-MM-dd", false, "yy-MM-dd"},
        {"yyy/MM/dd", false, "yy/MM/dd"}, {"dddd, MMMM d, yyyy", true, "dddd, MMMM"},
    };
    for (const Case& c : cases) EXPECT_EQ(TMasks(1, c.system).DateFormat(c.fourDigits), c.shown) << c.system;
}

// The record and the mask are checked apart because they need not agree: country 1 has 8 whole
// digits in its record, yet its mask shows nine. Where the currency text is the second one, the
// mask has its letters after the digits. An unlisted number such as 999 gets the same format as 0.
TEST(Masks, CurrencyByCountry) {
    struct Case {
        uint16_t country;
        TNumberFormatRec currency;
        const char* mask;
    } cases[] = {
        {1, {2, 8, "\\c", "", 0, true}, "$###,###,###.##"},
        {0, {2, 9, "\\c", "", 0, true}, "$###,###,###.##"},
        {31, {2, 9, "\\c", "", 0, true}, "c###,###,###.##"},
        {32, {2, 8, "", "\\c", 2, true}, "##,###,###.##CC"},
        {33, {2, 8, "", "\\c", 1, true}, "##,###,###.##CC"},
        {39, {2, 8, "\\c", "", 1, true}, "CC##,###,###.##"},
        {41, {2, 6, "\\c", "", 3, true}, "CCCC###,###.##"},
        {43, {2, 9, "\\c", "", 1, true}, "C###,###,###.##"},
        {46, {2, 7, "", "\\c", 2, true}, "#,###,###.##CCC"},
        {49, {2, 6, "", "\\c", 1, true}, "##,###,###.##CC"},
        {55, {2, 7, "\\c", "", 2, true}, "CCC#,###,###.##"},
        {999, {2, 9, "\\c", "", 0, true}, "$###,###,###.##"},
    };
    for (const Case& c : cases) {
        const TMasks masks(c.country, "M/d/yyyy");
        EXPECT_EQ(masks.CurrencyFormat, c.currency) << c.country;
        EXPECT_EQ(masks.GetCurrencyMask(), c.mask) << c.country;
    }
    const TMasks us(1, "M/d/yyyy");
    EXPECT_TRUE(us.IsUnitedStates());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(us.PercentFormat, (TNumberFormatRec{4, 2, "", "%", 0, true}));
    EXPECT_EQ(us.LongPercentFormat.Decimals, 11);
    EXPECT_EQ(us.CountFormat, (TNumberFormatRec{0, 6, "", "", 0, true}));
}

// A country's format over a field's own takes the country's texts, spaces and grouping, and never fewer whole
// digits or decimals than the field has: a price of 8 decimals stays one under the German currency format (2),
// a count of 4 digits takes the 6 of the whole-number format.
TEST(Masks, ACountrysFormatOverAFieldKeepsTheDigitsEitherHasMoreOf) {
    const TMasks germany(49, "dd.MM.yyyy");
    struct Case {
        // The expected result takes the larger of each count: decimals 8 against 2 give 8, whole
        // digits 9 against 6 give 9. The texts are replaced even when the country has none, so a
        // field's percent sign is gone under the count format.
        TNumberFormatRec field, country, over;
    } cases[] = {
        {{8, 9, "\\c", "", 0, true}, germany.CurrencyFormat, {8, 9, "", "\\c", 1, true}},
        {{4, 3, "", "%", 0, false}, germany.PercentFormat, {4, 3, "", "%", 0, true}},
        {{0, 4, "", "", 0, false}, germany.CountFormat, {0, 6, "", "", 0, true}},
        {{0, 3, "", "%", 2, false}, germany.CountFormat, {0, 6, "", "", 0, true}},
        {{1, 2, "", "", 0, false}, germany.PercentFormat, {4, 2, "", "%", 0, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(OverFieldFormat(c.field, c.country), c.over) << c.field.Digits;
}

}  // namespace
