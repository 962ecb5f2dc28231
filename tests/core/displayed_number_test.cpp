// The display reader: a number shown in a format reads back only as that format writes it. What the
// formatter writes under each profile ("$1,234.50", "1.234,50 €", "(1.234,50 €)") is the figure; a separator
// the format cannot have where it stands, or a sign inside the digits, is no number at all, so that a cell
// keeps its value and says so rather than taking a figure a hundred times the one typed.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/common_win32.h"
#include "core/globals_qledger.h"
#include "platform/text_format.h"

namespace {

namespace pt = platform::text;

struct Case {
    const char* text;
    std::optional<double> value;  // empty: not a number
};

void expectReadings(const pt::FormatSettings& s, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TryDisplayTextToFloat(c.text, s), c.value ? std::optional<long double>(*c.value) : std::nullopt);
        if (c.value)
            EXPECT_EQ(ParseDisplayedNumber(c.text, s), *c.value);
        else
            EXPECT_THROW(ParseDisplayedNumber(c.text, s), pt::EConvertError);
    }
}

TEST(DisplayedNumber, UnitedStatesWritingReadsBackAndNothingElse)
{
    expectReadings(pt::unitedStates(), {
        // What the formatter and the edits write.
        {"$1,234.50", 1234.5}, {"1,234,567.89", 1234567.89}, {"($1,234.50)", -1234.5}, {"-$1,234.50", -1234.5},
        {"$-1,234.50", -1234.5}, {"12.5%", 12.5}, {"7.2500%", 7.25}, {"5-", -5}, {"+5", 5}, {"1234.5", 1234.5},
        {".45", 0.45}, {"2.5E20", 2.5e20}, {"1E-5", 1e-5}, {"  7  ", 7}, {"$ 1,000", 1000},
        // No number in it at all: the forms that stand for 0.
        {"", 0}, {"-", 0}, {"Unknown", 0},
        // A comma that cannot be the thousands separator, a point where no decimals go, a sign inside.
        {"7,25", std::nullopt}, {"1,2345.00", std::nullopt}, {"12,34,567", std::nullopt}, {"1234,567", std::nullopt},
        {"1.234.5", std::nullopt}, {"1-2", std::nullopt}, {"--5", std::nullopt}, {"-(5)", std::nullopt},
        {"(5", std::nullopt}, {"5.", std::nullopt}, {"12abc", std::nullopt}, {"abc", std::nullopt},
        {"1 234", std::nullopt}, {"1,234.50 \u20AC", std::nullopt}, {"5e", std::nullopt},
    });
}

TEST(DisplayedNumber, DecimalCommaWritingReadsBackAndNothingElse)
{
    expectReadings(pt::decimalComma(), {
        {"1.234,50 \u20AC", 1234.5}, {"-1.234,50 \u20AC", -1234.5}, {"(1.234,50 \u20AC)", -1234.5},
        {"1.100", 1100}, {"1.100,00", 1100}, {"1,10", 1.1}, {"7,25", 7.25}, {"7,2500%", 7.25},
        {"2,37428706530964E124", 2.37428706530964e124}, {"61.250.000,00", 61250000}, {"0,00\u20AC", 0},
        // The United States writing of the same figures is no figure here.
        {"7.25", std::nullopt}, {"1,234.50", std::nullopt}, {"4442.40", std::nullopt}, {"1.1", std::nullopt},
        {"1.2345,00", std::nullopt}, {"$5", std::nullopt}, {"1-2", std::nullopt},
    });
}

// A country that groups with a space takes any of the spaces people and programs put there.
TEST(DisplayedNumber, ASpaceGroupingTakesEverySpace)
{
    pt::FormatSettings s = pt::decimalComma();
    s.thousandSeparator = "\u202F";
    expectReadings(s, {{"1\u202F234,50", 1234.5}, {"1 234,50", 1234.5}, {"1\u00A0234,50 \u20AC", 1234.5},
                       {"12 34,50", std::nullopt}});
}

}  // namespace
