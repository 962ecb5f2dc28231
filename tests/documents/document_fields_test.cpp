#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document_test_support.h"
#include "documents/document_fields.h"

namespace {

namespace pt = platform::text;
using doctest::SessionSettings;

TEST(DocumentFields, WrittenValuesKeepTheFixedFormUnderADecimalCommaSession)
{
    SessionSettings comma(pt::decimalComma());
    EXPECT_EQ(docfields::realText(-1234.5), "-1234.5");
    EXPECT_EQ(docfields::realText(0.00001), "1E-5");
    EXPECT_EQ(docfields::realText(static_cast<double>(8.1f)), "8.10000038146973");
    // Spreadsheet serial DATE(2024,1,15) = 45306; the time of day is not written.
    EXPECT_EQ(docfields::dateText(45306.75), "01/15/2024");
    // A day number outside years 1..9999 has no calendar text: written as day 0.
    EXPECT_EQ(docfields::dateText(1e9), "12/30/1899");
    EXPECT_EQ(docfields::dateText(NAN), "12/30/1899");
}

TEST(DocumentFields, RealsReadTheFixedFormFirstAndTheUsersDecimalCommaSecond)
{
    const auto us = pt::unitedStates();
    const auto comma = pt::decimalComma();
    EXPECT_EQ(docfields::parseReal("1234.5", comma), 1234.5);
    EXPECT_EQ(docfields::parseReal("1234,5", comma), 1234.5);
    EXPECT_EQ(docfields::parseReal(" 1E-5 ", us), 1e-5);
    EXPECT_EQ(static_cast<float>(docfields::parseReal("8.10000038146973", us).value_or(0)), 8.1f);
    // Values without a number are no field value, also in the tokens they were once written as.
    for (const char* bad : {"1234,5", "", "abc", "12abc", "nan", "1.2.3", "NAN", "INF", "-INF", " INF ", "1e999"})
        EXPECT_FALSE(docfields::parseReal(bad, us)) << bad;
}

TEST(DocumentFields, DatesReadMonthFirstBeforeTheUsersOrder)
{
    auto dmy = pt::decimalComma();
    dmy.shortDateFormat = "dd/MM/yyyy";
    dmy.dateSeparator = "/";
    EXPECT_EQ(docfields::parseDate("03/04/2024", dmy), pt::encodeDate(2024, 3, 4));
    // 15 is no month: the user's day-first order reads it.
    EXPECT_EQ(docfields::parseDate("15/03/2024", dmy), pt::encodeDate(2024, 3, 15));
    EXPECT_EQ(docfields::parseDate("15.03.2024", pt::decimalComma()), pt::encodeDate(2024, 3, 15));
    for (const char* bad : {"2024", "02/30/2024", "", "1/2/3/4", "01/15/2024x"})
        EXPECT_FALSE(docfields::parseDate(bad, dmy)) << bad;
}

TEST(DocumentFields, WholeNumbersAreDigitsWithAnOptionalSign)
{
    EXPECT_EQ(docfields::parseInt(" +42 "), 42);
    EXPECT_EQ(docfields::parseInt("-7"), -7);
    for (const char* bad : {"", "4.5", "1e3", "0x10", "99999999999999999999"})
        EXPECT_FALSE(docfields::parseInt(bad)) << bad;
}

// A list's index is written as its number and read only within the list: a document cannot put a list on a
// choice it does not have.
TEST(DocumentFields, AChoiceOutsideItsListRefusesTheFile)
{
    const std::vector<std::string> bases{"360", "365"};
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Root");
    docfields::Writer(root).choice("Basis", 1, bases);
    EXPECT_STREQ(root.child("Basis").text().get(), "1");
    const auto us = pt::unitedStates();
    std::int32_t v = 0;
    docfields::Reader(root, us).choice("Basis", v, bases);
    EXPECT_EQ(v, 1);
    for (const char* bad : {"2", "-1", "7", "", "1.5", "abc"}) {
        root.child("Basis").text().set(bad);
        std::int32_t kept = 0;
        EXPECT_ANY_THROW(docfields::Reader(root, us).choice("Basis", kept, bases)) << bad;
    }
}

}  // namespace
