/*
 * Checks how document values become text and back: reals, day numbers, dates and characters. Each
 * test calls the conversion functions directly, with no file between. The parsing tests pass a
 * user format along with the text, since a reader tries the fixed document form first and that
 * format second. The tests share no state and may run in any order.
 */
#include <gtest/gtest.h>

#include "documents/document_text.h"

namespace {

struct FloatCase {
    double value;
    const char* text;
};

TEST(DocumentText, RealsHaveFifteenDigitsAndTheExponentFormOutsideTheFixedRange)
{
    // 8.1f widened to double is 8.10000038146972656, which fifteen digits round to
    // 8.10000038146973. 123456789012345 just fits; 1e15 needs a sixteenth digit and takes the
    // exponent form. At the small end 0.0001 is still fixed and 0.00001 is not.
    const FloatCase cases[] = {
        {0, "0"},
        {1234.5, "1234.5"},
        {-1234.5, "-1234.5"},
        {static_cast<double>(8.1f), "8.10000038146973"},
        {1.0 / 3.0, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {0.000015, "1.5E-5"},
        {1.5e20, "1.5E20"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {0.1 + 0.2, "0.3"},
        {100, "100"},
        {2.675, "2.675"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(doctext::floatText(c.value), c.text) << c.value;
}

TEST(DocumentText, RealsReadTheFixedFormFirstAndTheUsersDecimalCommaSecond)
{
    auto us = TDocumentFormat::UnitedStates();
    auto comma = TDocumentFormat::DecimalComma();
    EXPECT_EQ(doctext::parseFloat("1234.5", comma), 1234.5);
    EXPECT_EQ(doctext::parseFloat("1234,5", comma), 1234.5);
    EXPECT_EQ(doctext::parseFloat(" 1E-5 ", us), 1e-5);
    // The written text of a single brings back the same single.
    EXPECT_EQ(static_cast<float>(doctext::parseFloat("8.10000038146973", us).value_or(0)), 8.1f);
    // The comma is not skipped as a thousands separator, which would give 12345.
    EXPECT_FALSE(doctext::parseFloat("1234,5", us));
    EXPECT_FALSE(doctext::parseFloat("", us));
    EXPECT_FALSE(doctext::parseFloat("abc", us));
    // A number at the start is not enough; the whole text has to be one.
    EXPECT_FALSE(doctext::parseFloat("12abc", us));
}

TEST(DocumentText, DayNumbersMatchTheSpreadsheetSerials)
{
    // Spreadsheet serials: DATE(2000,1,1) = 36526, DATE(2024,1,15) = 45306; 30 December 1899 is day 0.
    EXPECT_EQ(doctext::encodeDate(2000, 1, 1), 36526);
    EXPECT_EQ(doctext::encodeDate(2024, 1, 15), 45306);
    EXPECT_EQ(doctext::encodeDate(1899, 12, 30), 0);
    EXPECT_FALSE(doctext::encodeDate(2023, 2, 29));
    // The fraction is the time of day (0.75 is 18:00) and does not round the date up.
    EXPECT_EQ(doctext::dateText(45306.75), "01/15/2024");
    EXPECT_EQ(doctext::dateText(0), "12/30/1899");
}

TEST(DocumentText, DatesReadMonthFirstBeforeTheUsersOrder)
{
    auto dmy = TDocumentFormat::DecimalComma();  // day first, "." between
    // With a slash in both forms the text fits either order, so the result shows which one is
    // tried first.
    dmy.DateSeparator = '/';
    EXPECT_EQ(doctext::parseDate("03/04/2024", dmy), doctext::encodeDate(2024, 3, 4));
    // 15 is no month: the user's day-first order reads it.
    EXPECT_EQ(doctext::parseDate("15/03/2024", dmy), doctext::encodeDate(2024, 3, 15));
    // The user's order alone makes this 3 April, not March 4.
    EXPECT_EQ(doctext::parseUserDate("03/04/2024", dmy), doctext::encodeDate(2024, 4, 3));
    EXPECT_FALSE(doctext::parseDate("2024", dmy));
    // 30 February is refused, not carried over into March.
    EXPECT_FALSE(doctext::parseDate("02/30/2024", TDocumentFormat::UnitedStates()));
    EXPECT_FALSE(doctext::parseDate("", TDocumentFormat::UnitedStates()));
}

TEST(DocumentText, Windows1252KeepsItsOwnCharactersAndReferencesTheRest)
{
    EXPECT_EQ(doctext::utf8ToCp1252("\xE2\x82\xAC caf\xC3\xA9", true), "\x80 caf\xE9");
    // U+221E has no byte in Windows-1252, so it becomes a reference with its decimal code, 8734.
    EXPECT_EQ(doctext::utf8ToCp1252("\xE2\x88\x9E", true), "&#8734;");
    EXPECT_EQ(doctext::cp1252ToUtf8("\x80 caf\xE9"), "\xE2\x82\xAC caf\xC3\xA9");
    // The length counts characters: four of them take five bytes here, and the two-byte letter
    // stays whole.
    EXPECT_EQ(doctext::cut("caf\xC3\xA9s", 4), "caf\xC3\xA9");
}

}  // namespace
