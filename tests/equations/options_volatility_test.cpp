/*
 * Feeds price tables to THistoricalVolatility, as text lines and as a CSV file, and checks the
 * annualised percentage, the rows held and the codes raised. Line loads add to the rows an object
 * already holds, so the order of calls matters within a test, and a fresh object is used where
 * earlier rows would change the answer.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "equations/options_equations.h"
#include "tests/support/raised_code.h"

namespace {

// Gives 0 when nothing is raised. An exception of another type is not caught here and fails the
// test.
int CodeOf(auto&& action) {
    return RaisedCode<EOptionsException>(action);
}

// The header takes the first line, so n closes make n + 1 lines. Only High, Close and Adj Close
// vary.
std::vector<std::string> PriceLines(const std::vector<std::string>& closes) {
    std::vector<std::string> lines{"Date,Open,High,Low,Close,Volume,Adj Close"};
    for (const std::string& c : closes) lines.push_back("2024-01-02,1," + c + ",1," + c + ",100," + c);
    return lines;
}

// Spreadsheet: =ROUND(STDEV.S(ROUND(LN(C3:C7/C2:C6),6)),4)*SQRT(252)*100 over closes 100, 101, 99.5, 102,
// 103.5, 102.5 gives 0.0168 * 15.8745 * 100 = 26.66917.
constexpr double kSixClosesVolatility = 0.0168 * 15.874507866387544 * 100;

TEST(HistoricalVolatility, SampleDeviationOfRoundedLogReturnsAnnualised) {
    THistoricalVolatility hv;
    // The log returns are rounded to 6 places and their deviation to 4 before annualising; without
    // those roundings the result would miss the 1e-9 tolerance.
    EXPECT_NEAR(hv.LoadFromFile(TALLYRA_TEST_DATA "/options/prices.csv"), kSixClosesVolatility, 1e-9);
    EXPECT_DOUBLE_EQ(hv.Volatility(), kSixClosesVolatility);
    ASSERT_EQ(hv.Rows().size(), 6u);
    EXPECT_EQ(hv.Rows()[0].Date, "2024-01-02");
    EXPECT_EQ(hv.Rows()[0].Open, "99.00");
    EXPECT_DOUBLE_EQ(hv.Rows()[3].High, 102.4);
    EXPECT_DOUBLE_EQ(hv.Rows()[5].Volume, 10000);
    // Another year length scales by the square root of the days.
    hv.AnnualTradingDays = 365;
    // Compute works again from the six rows already held, with no reload: 1.68 * 19.105 is about
    // 32.096.
    EXPECT_NEAR(hv.Compute(), 0.0168 * std::sqrt(365.0) * 100, 1e-9);
}

TEST(HistoricalVolatility, FewerThanThreePricesGiveZero) {
    THistoricalVolatility hv;
    EXPECT_EQ(hv.LoadFromStrings({"header only"}), 0);
    // Two prices give a single return, and a sample deviation, dividing by n - 1, needs two.
    EXPECT_EQ(hv.LoadFromStrings(PriceLines({"100", "110"})), 0);
    EXPECT_EQ(hv.Rows().size(), 2u);
    // Three equal prices: no movement at all.
    THistoricalVolatility flat;
    EXPECT_EQ(flat.LoadFromStrings(PriceLines({"100", "100", "100"})), 0);
}

// Two loads of price rows compute over the rows of both; a file starts afresh.
TEST(HistoricalVolatility, TwoLoadsAddUpAndAFileStartsAfresh) {
    THistoricalVolatility once, twice;
    const double whole = once.LoadFromStrings(PriceLines({"100", "101", "99", "102"}));
    twice.LoadFromStrings(PriceLines({"100", "101"}));
    // The return from 101 to 99 spans the two loads, so equality shows the rows are treated as one
    // series.
    EXPECT_DOUBLE_EQ(twice.LoadFromStrings(PriceLines({"99", "102"})), whole);
    EXPECT_EQ(twice.Rows().size(), 4u);
    EXPECT_EQ(CodeOf([&] { twice.LoadFromStrings(PriceLines({"0"})); }), 1011);  // fails: the four rows stay
    EXPECT_EQ(twice.Rows().size(), 4u);
    EXPECT_DOUBLE_EQ(twice.Volatility(), whole);
    EXPECT_NEAR(twice.LoadFromFile(TALLYRA_TEST_DATA "/options/prices.csv"), kSixClosesVolatility, 1e-9);
}

TEST(HistoricalVolatility, BadTablesAreRefusedAndKeepTheEarlierRows) {
    THistoricalVolatility hv;
    hv.LoadFromStrings(PriceLines({"100", "101", "99"}));
    struct Case {
        std::vector<std::string> lines;
        int code;
    } cases[] = {
        {{}, 1006},
        {{"h", "2024-01-02,1,2,3,4,5"}, 1007},
        {{"h", "2024-01-02,1,2,3,4,5,6,7"}, 1007},
        {{"h", ""}, 1007},
        {{"h", "2024-01-02,1,2,3,abc,5,6"}, 1011},
        {{"h", "2024-01-02,1,2,3,nan,5,6"}, 1011},
        {PriceLines({"100", "0", "99"}), 1011},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodeOf([&] { hv.LoadFromStrings(c.lines); }), c.code) << c.lines.size();
        // A refused load adds nothing, not even its good rows: the last case has a valid 100
        // before the 0.
        EXPECT_EQ(hv.Rows().size(), 3u);
    }
    EXPECT_EQ(CodeOf([&] { hv.LoadFromFile(TALLYRA_TEST_DATA "/options/no-such-file.csv"); }), 1012);
}

TEST(HistoricalVolatility, DisplayedNumbersAndEmptyColumns) {
    THistoricalVolatility hv;
    // Quotes, the dollar sign and the percent sign are dropped, so 3% reads as 3, not 0.03. An
    // empty column reads as 0, and text in the last column raises nothing.
    hv.ParseRow("\"d\",\"o\",\"$1.5\",\"\",\"-2\",\"3%\",\"x\"");
    ASSERT_EQ(hv.Rows().size(), 1u);
    EXPECT_DOUBLE_EQ(hv.Rows()[0].High, 1.5);
    EXPECT_EQ(hv.Rows()[0].Low, 0);
    EXPECT_DOUBLE_EQ(hv.Rows()[0].Close, -2);
    EXPECT_DOUBLE_EQ(hv.Rows()[0].Volume, 3);
}

}  // namespace
