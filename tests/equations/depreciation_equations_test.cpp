/*
 * Checks the straight-line, sum-of-years, declining-balance and MACRS schedules against
 * spreadsheet figures, printed IRS tables and a second calculation written out here. An equation
 * object is given its inputs and a caller-owned row list through SetInputs, then Calculate fills
 * that list, one row per year with the year text, depreciation and remaining basis. Errors arrive
 * as EDepreciation codes, some from SetInputs and some not until Calculate, so the tests fix which
 * call raises which code. The MACRS object also reads vehicle limits and lease inclusion amounts
 * from an XML file when it is constructed. Tests of damaged or altered limits write their own
 * copies to the temp directory and remove them afterwards.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "equations/depreciation_equations.h"
#include "tests/support/civil_date.h"
#include "tests/support/raised_code.h"

namespace {

// Turns a raised EDepreciation into its number so that it can be compared in one line; 0 means the
// callable finished without raising one.
template <typename F>
int CodeOf(F&& f) { return RaisedCode<EDepreciation>(f); }

// Pulls one figure per year out of the rows as double, the depreciation by default or the
// remaining basis when the flag is true, so a schedule can be compared with a literal list.
std::vector<double> Column(const TDepreciationRows& rows, bool basis = false) {
    std::vector<double> v;
    for (const auto& r : rows) v.push_back(static_cast<double>(basis ? r.Basis : r.Depreciation));
    return v;
}

// The 0.0L start value sets the accumulator type: with a plain 0 the sum would be cut to an
// integer at each step.
long double Total(const TDepreciationRows& rows) {
    return std::accumulate(rows.begin(), rows.end(), 0.0L, [](long double s, const auto& r) { return s + r.Depreciation; });
}

// The lengths are compared first because the loop indexes both vectors by the expected size. A
// failed ASSERT leaves only this helper, so the calling test carries on with its next check.
void ExpectColumn(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance,
                  const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " year " << i + 1;
}

// The shipped limits file is found relative to the test data directory, so moving either directory
// breaks the tests that need limits. Adjacent use as a std::string operand requires the macro to
// expand to a string.
const std::string kShippedLimits = std::string(TALLYRA_TEST_DATA) + "/../../resources/auto.xml";

// The texts are compared exactly, including the \r\n breaks and the space before some of them.
// Codes 300 and 317 have no message of their own and fall back to the general one.
TEST(DepreciationErrors, MessagesAndTheirFixedTails) {
    EXPECT_EQ(DepreciationErrorText(302), "Salvage value must be less than book value.");
    EXPECT_EQ(DepreciationErrorText(310),
              "There is no special consideration for electric \r\nvehicles before this date 08/05/97");
    EXPECT_EQ(DepreciationErrorText(311), "auto.xml file is missing\r\n or it is corrupted.");
    EXPECT_EQ(DepreciationErrorText(314),
              "There is no special consideration for Qualified or \r\nLiberty Zone assets before this date 09/12/01");
    EXPECT_EQ(DepreciationErrorText(300), "Unknown schedule error.");
    EXPECT_EQ(DepreciationErrorText(317), "Unknown schedule error.");
}

// Expected figures: a spreadsheet's SLN, SYD and VDB (double declining switching to straight line).
TEST(ClassicDepreciation, SchedulesMatchSpreadsheetFunctions) {
    // One row list serves all three methods in turn. The exact length checks show that a later run
    // replaces the earlier rows instead of adding to them.
    TDepreciationRows rows;
    TequStraightLineDep sl;
    // For straight line and sum of years the fifth argument is the business use in percent; for
    // declining balance the same position holds the acceleration in percent. The yearly amount
    // here is (10,000 - 1,000) / 5 = 1,800.
    sl.SetInputs(10000, 1000, 5, Date(2024, 1, 15), 100, rows);
    sl.Calculate();
    ExpectColumn(Column(rows), {1800, 1800, 1800, 1800, 1800}, 1e-9, "SLN January");
    EXPECT_NEAR(rows.back().Basis, 1000, 1e-9);
    EXPECT_EQ(rows.front().YearText, "2024");
    EXPECT_EQ(rows.back().YearText, "2028");

    // A July start earns half of the first year, 900, and the missing 900 falls in a sixth
    // calendar year, 2029. A five-year life therefore gives six rows.
    sl.SetInputs(10000, 1000, 5, Date(2024, 7, 1), 100, rows);
    sl.Calculate();
    ExpectColumn(Column(rows), {900, 1800, 1800, 1800, 1800, 900}, 1e-9, "SLN July");
    EXPECT_EQ(rows.back().YearText, "2029");
    EXPECT_NEAR(rows.back().Basis, 1000, 1e-9);

    TequSumOfYearsDep syd;
    // The digits of five years add up to 15, so the first year takes 5/15 of 15,000 = 5,000 and
    // each later year 1,000 less.
    syd.SetInputs(15000, 0, 5, Date(2024, 1, 1), 100, rows);
    syd.Calculate();
    ExpectColumn(Column(rows), {5000, 4000, 3000, 2000, 1000}, 1e-9, "SYD");
    // From July each year straddles two SYD years: half of 5/15, then 5/15/2 + 4/15/2, ...
    syd.SetInputs(15000, 0, 5, Date(2024, 7, 1), 100, rows);
    syd.Calculate();
    ExpectColumn(Column(rows), {2500, 4500, 3500, 2500, 1500, 500}, 1e-9, "SYD July");

    TequDecliningBalDep db;
    // At 200 % over five years the rate is 40 %: 4,000, 2,400, 1,440. That leaves 2,160 with two
    // years to run, where straight line gives 1,080 against 864 by the rate, so the schedule
    // switches.
    db.SetInputs(10000, 0, 5, Date(2024, 1, 1), 200, rows);
    db.Calculate();
    ExpectColumn(Column(rows), {4000, 2400, 1440, 1080, 1080}, 1e-9, "VDB 200 %");
    EXPECT_NEAR(rows.back().Basis, 0, 1e-9);
}

// Expected figures: the spreadsheet's VDB with salvage (Excel and formulajs agree): the switch to straight
// line counts the salvage, and the last year stops at it.
TEST(ClassicDepreciation, DecliningBalanceWithSalvageIsTheSpreadsheetsVdb) {
    TDepreciationRows rows;
    TequDecliningBalDep db;
    // The rate is 20 % of the book value, salvage not deducted first. After nine years 2,400 x
    // 0.8^9 = 322.1225 is left; the rate would take 64.42, but only 22.1225 remains above the
    // salvage of 300. Straight line never overtakes the rate here.
    db.SetInputs(2400, 300, 10, Date(2024, 1, 2), 200, rows);
    db.Calculate();
    // VDB(2400, 300, 10, k - 1, k) for k = 1 .. 10
    ExpectColumn(Column(rows), {480, 384, 307.20, 245.76, 196.608, 157.2864, 125.82912, 100.663296, 80.5306368, 22.1225472},
                 1e-6, "VDB with salvage");
    EXPECT_NEAR(Total(rows), 2100, 1e-9);
    EXPECT_NEAR(rows.back().Basis, 300, 1e-9);

    // At 150 % the rate is 15 %: 360 of 2,400, then 306 of the remaining 2,040. A slower rate
    // changes the spread of the amounts, not their sum of cost less salvage.
    db.SetInputs(2400, 300, 10, Date(2024, 1, 2), 150, rows);
    db.Calculate();
    EXPECT_NEAR(rows[0].Depreciation, 360, 1e-9);  // VDB(2400, 300, 10, 0, 1, 1.5)
    EXPECT_NEAR(rows[1].Depreciation, 306, 1e-9);  // VDB(2400, 300, 10, 1, 2, 1.5)
    EXPECT_NEAR(Total(rows), 2100, 1e-9);

    // SLN(30000, 7500, 10) and SYD(30000, 7500, 10, k), full and half business use.
    TequStraightLineDep sl;
    TequSumOfYearsDep syd;
    for (int16_t use : {100, 50}) {
        // Business use scales the depreciation claimed but not the fall in basis, so the expected
        // amounts are multiplied by this share while the closing basis stays 7,500 in both passes.
        const double share = use / 100.0;
        sl.SetInputs(30000, 7500, 10, Date(2024, 1, 2), use, rows);
        sl.Calculate();
        ASSERT_EQ(rows.size(), 10u);
        for (const auto& r : rows) EXPECT_NEAR(static_cast<double>(r.Depreciation), 2250 * share, 1e-9);
        EXPECT_NEAR(rows.back().Basis, 7500, 1e-9);  // the basis runs on the full cost
        syd.SetInputs(30000, 7500, 10, Date(2024, 1, 2), use, rows);
        syd.Calculate();
        ASSERT_EQ(rows.size(), 10u);
        // The digits of ten years add up to 55: 22,500 x 10/55 = 4,090.909 in the first year and
        // 22,500 x 1/55 = 409.091 in the last.
        EXPECT_NEAR(rows[0].Depreciation, 4090.909091 * share, 1e-6);
        EXPECT_NEAR(rows[9].Depreciation, 409.090909 * share, 1e-6);
        EXPECT_NEAR(rows.back().Basis, 7500, 1e-9);
    }
}

TEST(ClassicDepreciation, HalfYearLifeAndBusinessUse) {
    TDepreciationRows rows;
    TequStraightLineDep sl;
    // A life of 5.5 years gives 11,000 / 5.5 = 2,000 a year, and the sixth row holds only the
    // closing half year, 1,000.
    sl.SetInputs(11000, 0, 5.5, Date(2024, 1, 1), 100, rows);
    sl.Calculate();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_NEAR(rows[0].Depreciation, 2000, 1e-9);
    EXPECT_NEAR(rows[5].Depreciation, 1000, 1e-9);
    EXPECT_NEAR(rows[5].Basis, 0, 1e-9);

    sl.SetInputs(10000, 1000, 5, Date(2024, 1, 1), 50, rows);
    sl.Calculate();
    // Each year claims half of 1,800, yet the basis drops by the full 1,800, so with partial use
    // the basis column cannot be rebuilt from the depreciation column.
    ExpectColumn(Column(rows), {900, 900, 900, 900, 900}, 1e-9, "half business use");
    ExpectColumn(Column(rows, true), {8200, 6400, 4600, 2800, 1000}, 1e-9, "full-cost book value");
}

TEST(ClassicDepreciation, AFirstYearNeverTakesTheBookValueBelowSalvage) {
    TDepreciationRows rows;
    TequDecliningBalDep db;
    // With a two-year life, 200 % means a rate of 100 %: the first year would take all 10,000.
    // Only 2,000 lies above the salvage, so the schedule has to stop there and later rows may take
    // nothing, but not a negative amount.
    db.SetInputs(10000, 8000, 2, Date(2024, 1, 1), 200, rows);
    db.Calculate();
    for (const auto& r : rows) {
        EXPECT_GE(r.Depreciation, 0);
        EXPECT_GE(r.Basis, 8000 - 1e-9);
    }
    EXPECT_NEAR(Total(rows), 2000, 1e-9);
}

TEST(ClassicDepreciation, BadInputGivesItsCodeAndNoRows) {
    // One table serves two classes whose checks differ. Zero cost or life gives 301, while a
    // negative life or one that is not a whole number of half years gives 304.
    struct Case {
        const char* what;
        long double cost, salvage, life;
        int businessUse, acceleration, code;
    } cases[] = {
        {"zero cost", 0, 0, 5, 100, 200, 301},      {"zero life", 1000, 0, 0, 100, 200, 301},
        {"salvage = cost", 1000, 1000, 5, 100, 200, 302}, {"no business use", 1000, 0, 5, 0, 200, 305},
        {"business use 101", 1000, 0, 5, 101, 200, 305},  {"quarter year", 1000, 0, 5.25, 100, 200, 304},
        {"negative life", 1000, 0, -5, 100, 200, 304},     {"slow acceleration", 1000, 0, 5, 100, 99, 306},
    };
    for (const auto& c : cases) {
        // The list starts with one made-up row, so the size check after the failed call shows that
        // a refused SetInputs leaves the caller's rows in place.
        TDepreciationRows rows{{"1999", 1, 1}};
        // Acceleration is not an input of straight line, so the 306 case cannot arise there. In
        // the same way the 305 cases are left out below, since declining balance takes no business
        // use.
        if (c.code != 306) {
            TequStraightLineDep sl;
            EXPECT_EQ(CodeOf([&] { sl.SetInputs(c.cost, c.salvage, c.life, Date(2024, 1, 1), c.businessUse, rows); }),
                      c.code)
                << c.what;
            EXPECT_EQ(rows.size(), 1u) << c.what;
        }
        if (c.code != 305) {
            TequDecliningBalDep db;
            EXPECT_EQ(CodeOf([&] { db.SetInputs(c.cost, c.salvage, c.life, Date(2024, 1, 1), c.acceleration, rows); }),
                      c.code)
                << c.what;
        }
    }
    // Calculate on an object that never received inputs raises 303.
    TequSumOfYearsDep syd;
    EXPECT_EQ(CodeOf([&] { syd.Calculate(); }), 303);
}

// ---------------------------------------------------------------------------------------------------------
struct Macrs {
    TequMACRSDep eq{kShippedLimits};
    // Held beside the equation because Calculate writes here, and a test can still read the last
    // basis after Percents has returned.
    TDepreciationRows rows;

    // Runs a schedule on a cost of 1,000 with no deduction, full business use and all four flags
    // off, so that a tenth of each amount is the percentage: 200 in a year reads as 20 %. The
    // period comes first here, whereas TablePercentages takes method and convention first.
    std::vector<double> Percents(float period, uint8_t method, uint8_t convention, TDateTime placed) {
        eq.SetInputs(1000, placed, period, 0, 100, method, convention, false, false, false, false, rows);
        eq.Calculate();
        std::vector<double> v;
        for (const auto& r : rows) v.push_back(static_cast<double>(r.Depreciation / 10));
        return v;
    }
};

// Methods and conventions both count from 0, so DB150 equals HY and SL equals MM. Swapped
// arguments compile without complaint and select another table; some tests below pass the bare
// numbers.
enum : uint8_t { DB150 = 0, DB200 = 1, SL = 2, HY = 0, MQ = 1, MM = 2 };

// The month matters to the mid-quarter columns, where any month of the quarter selects the same
// one. The percentages run one per calendar year, so a whole-year period has one entry more than
// its years.
struct PrintedColumn {
    const char* table;
    float period;
    uint8_t method, convention;
    int month;
    std::vector<double> percents;
};

// IRS Publication 946, Appendix A, as printed: Table A-1 (half year), A-2 to A-5 (mid-quarter, placed in service
// in the first to fourth quarter), A-8 (straight line, half year).
const std::vector<PrintedColumn>& PrintedColumns() {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference.
    static const std::vector<PrintedColumn> columns = {
        {"A-1 3-year", 3, DB200, HY, 3, {33.33, 44.45, 14.81, 7.41}},
        {"A-1 5-year", 5, DB200, HY, 3, {20.00, 32.00, 19.20, 11.52, 11.52, 5.76}},
        {"A-1 7-year", 7, DB200, HY, 3, {14.29, 24.49, 17.49, 12.49, 8.93, 8.92, 8.93, 4.46}},
        {"A-1 10-year", 10, DB200, HY, 3, {10.00, 18.00, 14.40, 11.52, 9.22, 7.37, 6.55, 6.55, 6.56, 6.55, 3.28}},
        {"A-1 15-year", 15, DB150, HY, 3,
         {5.00, 9.50, 8.55, 7.70, 6.93, 6.23, 5.90, 5.90, 5.91, 5.90, 5.91, 5.90, 5.91, 5.90, 5.91, 2.95}},
        {"A-1 20-year", 20, DB150, HY, 3,
         {3.750, 7.219, 6.677, 6.177, 5.713, 5.285, 4.888, 4.522, 4.462, 4.461, 4.462, 4.461, 4.462, 4.461, 4.462,
          4.461, 4.462, 4.461, 4.462, 4.461, 2.231}},
        {"A-2 3-year", 3, DB200, MQ, 2, {58.33, 27.78, 12.35, 1.54}},
        {"A-2 5-year", 5, DB200, MQ, 2, {35.00, 26.00, 15.60, 11.01, 11.01, 1.38}},
        {"A-2 7-year", 7, DB200, MQ, 1, {25.00, 21.43, 15.31, 10.93, 8.75, 8.74, 8.75, 1.09}},
        {"A-2 10-year", 10, DB200, MQ, 3, {17.50, 16.50, 13.20, 10.56, 8.45, 6.76, 6.55, 6.55, 6.56, 6.55, 0.82}},
        {"A-2 15-year", 15, DB150, MQ, 1,
         {8.75, 9.13, 8.21, 7.39, 6.65, 5.99, 5.90, 5.91, 5.90, 5.91, 5.90, 5.91, 5.90, 5.91, 5.90, 0.74}},
        {"A-2 20-year", 20, DB150, MQ, 2,
         {6.563, 7.008, 6.482, 5.996, 5.546, 5.130, 4.746, 4.459, 4.459, 4.459, 4.459, 4.460, 4.459, 4.460, 4.459,
          4.460, 4.459, 4.460, 4.459, 4.460, 0.557}},
        {"A-3 3-year", 3, DB200, MQ, 4, {41.67, 38.89, 14.14, 5.30}},
        {"A-3 5-year", 5, DB200, MQ, 5, {25.00, 30.00, 18.00, 11.37, 11.37, 4.26}},
        {"A-3 7-year", 7, DB200, MQ, 6, {17.85, 23.47, 16.76, 11.97, 8.87, 8.87, 8.87, 3.34}},
        {"A-3 10-year", 10, DB200, MQ, 5, {12.50, 17.50, 14.00, 11.20, 8.96, 7.17, 6.55, 6.55, 6.56, 6.55, 2.46}},
        {"A-4 3-year", 3, DB200, MQ, 7, {25.00, 50.00, 16.67, 8.33}},
        {"A-4 5-year", 5, DB200, MQ, 8, {15.00, 34.00, 20.40, 12.24, 11.30, 7.06}},
        {"A-4 7-year", 7, DB200, MQ, 9, {10.71, 25.51, 18.22, 13.02, 9.30, 8.85, 8.86, 5.53}},
        {"A-4 10-year", 10, DB200, MQ, 8, {7.50, 18.50, 14.80, 11.84, 9.47, 7.58, 6.55, 6.55, 6.56, 6.55, 4.10}},
        {"A-4 15-year", 15, DB150, MQ, 8,
         {3.75, 9.63, 8.66, 7.80, 7.02, 6.31, 5.90, 5.90, 5.91, 5.90, 5.91, 5.90, 5.91, 5.90, 5.91, 3.69}},
        {"A-4 20-year", 20, DB150, MQ, 7,
         {2.813, 7.289, 6.742, 6.237, 5.769, 5.336, 4.936, 4.566, 4.460, 4.460, 4.460, 4.460, 4.461, 4.460, 4.461,
          4.460, 4.461, 4.460, 4.461, 4.460, 2.788}},
        {"A-5 3-year", 3, DB200, MQ, 10, {8.33, 61.11, 20.37, 10.19}},
        {"A-5 5-year", 5, DB200, MQ, 12, {5.00, 38.00, 22.80, 13.68, 10.94, 9.58}},
        {"A-5 7-year", 7, DB200, MQ, 11, {3.57, 27.55, 19.68, 14.06, 10.04, 8.73, 8.73, 7.64}},
        {"A-8 3-year", 3, SL, HY, 6, {16.67, 33.33, 33.33, 16.67}},
        {"A-8 5-year", 5, SL, HY, 6, {10, 20, 20, 20, 20, 10}},
        {"A-8 7-year", 7, SL, HY, 6, {7.14, 14.29, 14.29, 14.28, 14.29, 14.28, 14.29, 7.14}},
        {"A-8 10-year", 10, SL, HY, 6, {5, 10, 10, 10, 10, 10, 10, 10, 10, 10, 5}},
    };
    return columns;
}

TEST(MacrsSchedule, PercentagesAreThePublishedTablesAsPrinted) {
    Macrs m;
    for (const PrintedColumn& c : PrintedColumns()) {
        // The raw table is checked first and then a full schedule built from it, so a failure
        // shows whether the percentages or their use in Calculate went wrong.
        const auto got = TequMACRSDep::TablePercentages(c.method, c.convention, c.period, c.month);
        ExpectColumn({got.begin(), got.end()}, c.percents, 1e-9, c.table);
        // A basis of 100 is depreciated by exactly those percentages, and nothing is left.
        ExpectColumn(m.Percents(c.period, c.method, c.convention, Date(2024, c.month, 10)), c.percents, 1e-9, c.table);
        // Compared exactly, with no tolerance: the last year must clear the basis completely, not
        // leave a rounding remainder.
        EXPECT_EQ(m.rows.back().Basis, 0) << c.table;
    }
}

// Each printed column worked out from its definition, apart from the program's tables: declining balance at
// 150 % or 200 % of the straight-line rate, switching to straight line over the life still to run when that is
// larger, the first year a half year, a quarter's mid-point or a month's mid-point, every year rounded to the
// table's decimals on what the rounded years before it left, the last year taking the rest.
std::vector<double> ColumnByDefinition(float period, uint8_t method, uint8_t convention, int month) {
    // Percentages carry three decimals for mid-month columns and for declining balance from 20
    // years up, otherwise two: 5.285 in the 20-year column but 6.23 in the 15-year one.
    const int decimals = convention == MM || (method != SL && period >= 20) ? 3 : 2;
    // The work is done in whole steps of the last printed decimal, 10,000 or 100,000 of them to
    // 100 %. Whole numbers of this size subtract exactly in a double, so the remainder gathers no
    // error from year to year.
    const double unit = std::pow(10.0, decimals);
    // Mid-quarter relies on integer division to number the quarters from 0: January gives 7/8,
    // December (7 - 6) / 8 = 1/8. Mid-month gives 11.5/12 for January and 0.5/12 for December.
    const double fraction = convention == HY   ? 0.5
                            : convention == MQ ? (7.0 - 2.0 * ((month - 1) / 3)) / 8.0
                                               : (12.5 - month) / 12.0;
    const double rate = method == SL ? 1.0 / period : (method == DB150 ? 1.5 : 2.0) / period;
    // The short first year pushes the end of the life into one more calendar year: 5 gives 6 and
    // 27.5 gives 28. For 27.5 years, 28 entries suffice when the first-year fraction is at least
    // one half, as in January; a July start runs into a 29th.
    const int years = static_cast<int>(std::floor(period)) + 1;
    // Rounds halves up, with a small nudge for products that land just under a half in binary. The
    // 20-year first-quarter column needs it: 100,000 x 0.075 x 0.875 = 6,562.5 has to become
    // 6,563, printed as 6.563.
    auto round = [](double units) { return std::floor(units + 0.5 + 1e-7); };
    std::vector<double> units;
    double rest = 100 * unit;
    double life = period;
    for (int year = 1; year <= years; ++year) {
        const double share = year == 1 ? fraction : 1.0;
        double take = rest;
        // The last year, or one in which the life runs out, keeps the whole remainder, which makes
        // the column add up to 100 %. The test on life also keeps the division below away from
        // zero.
        if (year < years && life - share > 0) {
            const double straight = rest * share / life;
            // For 5 years at 200 %, half year: year 4 starts with 2,880 steps and 2.5 years, where
            // the rate and straight line both give 1,152. Year 5 has 1,728 over 1.5 years, so
            // straight line's 1,152 beats the rate's 691, and 576 is left for year 6.
            take = std::min(rest, round(method == SL ? straight : std::max(rest * rate * share, straight)));
        }
        units.push_back(take);
        // Subtracting the rounded amount is what makes neighbouring years differ. For 7 years
        // straight line, 9,286 / 6.5 rounds to 1,429, 7,857 / 5.5 to 1,429, then 6,428 / 4.5 to
        // 1,428, the printed 14.29, 14.29, 14.28.
        rest -= take;
        life -= share;
    }
    std::vector<double> percents;
    for (double u : units) percents.push_back(u / unit);
    return percents;
}

TEST(MacrsSchedule, PrintedColumnsFollowTheirDefinition) {
    for (const PrintedColumn& c : PrintedColumns()) {
        const auto rule = ColumnByDefinition(c.period, c.method, c.convention, c.month);
        if (std::string(c.table) == "A-3 7-year") {
            // The publication's own exception: its first year is 17.85 % where the rule rounds 17.857 to 17.86 %,
            // the later years following the unrounded first year, the last year taking the rest (3.34 %, not
            // 3.33 %). The program prints the publication's column.
            EXPECT_NEAR(rule[0], 17.86, 1e-9);
            EXPECT_NEAR(rule[7], 3.33, 1e-9);
            // The years between are not compared with the rule for this column; the preceding test
            // still holds them to the printed figures.
            continue;
        }
        ExpectColumn(rule, c.percents, 1e-9, c.table);
    }
    // The 27.5-year column of January, Table A-6: years 10 to 27 alternate 3.637 and 3.636.
    const auto rental = ColumnByDefinition(27.5f, SL, MM, 1);
    const auto table = TequMACRSDep::TablePercentages(SL, MM, 27.5f, 1);
    // The table's 29th year is left empty for January, when the 27.5 years end within the 28th.
    ASSERT_EQ(table.size(), rental.size() + 1);
    for (std::size_t i = 0; i < rental.size(); ++i) EXPECT_NEAR(table[i], rental[i], 1e-9) << "year " << i + 1;
    EXPECT_EQ(table.back(), 0);
}

// Table A-6 (residential rental, 27.5 years) and A-7a (nonresidential, 39 years), mid-month.
TEST(MacrsSchedule, MidMonthRealPropertyTables) {
    const auto rental = TequMACRSDep::TablePercentages(2, 2, 27.5f, 1);
    ASSERT_EQ(rental.size(), 29u);
    EXPECT_NEAR(rental[0], 3.485, 1e-9);  // 11.5 / 12 / 27.5, where the rounded rate and fraction gave 3.483
    // A full year is 100 / 27.5 = 3.636 rounded. From the tenth year on, the rounding remainder is
    // spread by alternating with 3.637, the even recovery years taking the larger figure.
    for (int year = 2; year <= 9; ++year) EXPECT_NEAR(rental[year - 1], 3.636, 1e-9) << "year " << year;
    for (int year = 10; year <= 27; ++year)
        EXPECT_NEAR(rental[year - 1], year % 2 == 0 ? 3.637 : 3.636, 1e-9) << "year " << year;
    EXPECT_NEAR(rental[27], 1.970, 1e-9);  // the last half year ends the 27.5 years
    EXPECT_EQ(rental[28], 0);
    EXPECT_NEAR(TequMACRSDep::TablePercentages(2, 2, 27.5f, 12)[0], 0.152, 1e-9);  // December
    EXPECT_NEAR(TequMACRSDep::TablePercentages(2, 2, 27.5f, 7)[0], 1.667, 1e-9);   // July

    // In each row the first and last year add up to 2.568, which with 38 full years of 2.564
    // (97.432) makes exactly 100. A new month has to keep that sum.
    struct Month {
        int month;
        double first, last;
    } months[] = {{1, 2.461, 0.107}, {2, 2.247, 0.321}, {6, 1.391, 1.177}, {10, 0.535, 2.033}, {12, 0.107, 2.461}};
    for (const Month& mo : months) {
        const auto building = TequMACRSDep::TablePercentages(2, 2, 39, mo.month);
        ASSERT_EQ(building.size(), 40u);
        EXPECT_NEAR(building[0], mo.first, 1e-9) << mo.month;
        for (int year = 2; year <= 39; ++year) EXPECT_NEAR(building[year - 1], 2.564, 1e-9) << year;
        EXPECT_NEAR(building[39], mo.last, 1e-9) << mo.month;
    }
}

TEST(MacrsSchedule, EveryTableAddsUpToTheBasis) {
    for (uint8_t method = 0; method <= 2; ++method)
        for (uint8_t convention = 0; convention <= 2; ++convention)
            for (float period : {0.5f, 1.0f, 2.5f, 3.0f, 5.0f, 7.0f, 12.5f, 20.0f, 27.5f, 39.0f, 50.0f, 100.0f})
                for (int month = 1; month <= 12; ++month) {
                    // The table is held as integer steps together with their required total, so
                    // the sum can be compared exactly. The periods include half a year, shorter
                    // than any first-year convention could stretch, and lives far beyond the
                    // printed columns.
                    const auto t = TequMACRSDep::MacrsTable(method, convention, period, month);
                    long long sum = 0;
                    for (long long u : t.units) {
                        EXPECT_GE(u, 0);
                        sum += u;
                    }
                    EXPECT_EQ(sum, t.whole) << int(method) << " " << int(convention) << " " << period << " " << month;
                }
    // Placed in service on 29 February, a large cost and a century of recovery still end at a basis of 0.
    TequMACRSDep eq{kShippedLimits};
    TDepreciationRows rows;
    eq.SetInputs(1e300L, Date(2024, 2, 29), 100, 0, 100, 0, 2, false, false, false, false, rows);
    eq.Calculate();
    ASSERT_EQ(rows.size(), 101u);
    EXPECT_EQ(rows.back().Basis, 0);
    // Dividing by the cost turns the tolerance into a relative one; at 1e300 an absolute tolerance
    // would be far smaller than a single rounding step.
    EXPECT_NEAR(static_cast<double>(Total(rows) / 1e300L), 1, 1e-12);
}

TEST(MacrsSchedule, AStartDateWithoutACalendarYearGives312) {
    // Covers not-a-number, values far outside the calendar on both sides, infinity, and the first
    // day after 31 December 9999.
    for (TDateTime date : {std::numeric_limits<double>::quiet_NaN(), 1e308, -1e308,
                           std::numeric_limits<double>::infinity(), Date(9999, 12, 31) + 1.0}) {
        TequMACRSDep eq{kShippedLimits};
        TDepreciationRows rows;
        // Refused when handed over or when calculated, never turned into rows.
        EXPECT_EQ(CodeOf([&] {
                      eq.SetInputs(1000, date, 5, 0, 100, 1, 0, false, false, false, false, rows);
                      eq.Calculate();
                  }),
                  312)
            << date;
        EXPECT_TRUE(rows.empty());
        TequStraightLineDep sl;
        EXPECT_EQ(CodeOf([&] {
                      sl.SetInputs(1000, 0, 5, date, 100, rows);
                      sl.Calculate();
                  }),
                  312)
            << date;
        TequDecliningBalDep db;
        EXPECT_EQ(CodeOf([&] {
                      db.SetInputs(1000, 0, 5, date, 200, rows);
                      db.Calculate();
                  }),
                  312)
            << date;
    }
    TequSumOfYearsDep syd;
    TDepreciationRows rows;
    // SetInputs stands outside CodeOf and must accept this date, which is itself valid; only
    // Calculate finds that the schedule runs on into the year 10000.
    syd.SetInputs(1000, 0, 5, Date(9999, 12, 31), 100, rows);
    EXPECT_EQ(CodeOf([&] { syd.Calculate(); }), 312);  // its later years have five digits
}

TEST(MacrsSchedule, TotalDepreciationIsTheBusinessCostLessTheDeductionInEveryBand) {
    // The reduction is stored as a negative amount. A cost of 2,200,000 with a 500,000 deduction
    // loses 200,000, leaving 300,000, and the bonus is half of the other 1,900,000. At 3,000,000
    // the loss stops at the 100,000 that was claimed.
    struct Case {
        const char* what;
        long double cost, section179;
        bool qualified;
        double bonus, reduction;
        long double deduction;  // the section 179 deduction left after the phase-out
    } cases[] = {
        {"small, with 179", 100000, 20000, false, 0, 0, 20000},
        {"800,000 without 179", 800000, 0, false, 150000, 0, 0},
        {"qualified 300,000", 300000, 50000, true, 0, 0, 50000},
        {"2,200,000 without 179", 2200000, 0, false, 1100000, 0, 0},
        {"2,200,000 with 500,000", 2200000, 500000, false, 950000, -200000, 300000},
        {"3,000,000 with 100,000", 3000000, 100000, false, 1500000, -100000, 0},
    };
    for (const auto& c : cases) {
        TequMACRSDep eq{kShippedLimits};
        TDepreciationRows rows;
        eq.SetInputs(c.cost, Date(2024, 6, 1), 5, c.section179, 100, 1, 0, c.qualified, false, false, false, rows);
        eq.Calculate();
        EXPECT_NEAR(eq.BonusDepreciation, c.bonus, 1e-6) << c.what;
        EXPECT_NEAR(eq.Section179Reduction, c.reduction, 1e-6) << c.what;
        // The rows include the bonus and the special allowance but not the section 179 deduction,
        // so they add up to the cost less whatever deduction survived.
        EXPECT_NEAR(Total(rows), c.cost - c.deduction, 1e-6) << c.what;
        EXPECT_NEAR(rows.back().Basis, 0, 1e-6) << c.what;
    }
    TequMACRSDep eq{kShippedLimits};
    TDepreciationRows rows;
    eq.SetInputs(800000, Date(2024, 6, 1), 5, 0, 100, 1, 0, false, false, false, false, rows);
    eq.Calculate();
    // The first row's depreciation already contains the bonus. Adding it back to the closing basis
    // gives 800,000, and taking off the 150,000 bonus leaves what the yearly percentages apply to.
    EXPECT_NEAR(rows[0].Basis + rows[0].Depreciation - eq.BonusDepreciation, 650000, 1e-6);  // the MACRS basis
    eq.SetInputs(300000, Date(2024, 6, 1), 5, 0, 100, 1, 0, true, false, false, false, rows);
    eq.Calculate();
    // The allowance is 30 % of 300,000. The remaining 210,000 gets the 20 % first-year rate,
    // 42,000, so the first row shows 132,000.
    EXPECT_NEAR(eq.SpecialAllowance, 90000, 1e-9);
    EXPECT_NEAR(rows[0].Depreciation, 90000 + 210000 * 0.2, 1e-6);
}

TEST(MacrsSchedule, BadInputGivesItsCode) {
    TequMACRSDep eq{kShippedLimits};
    TDepreciationRows rows;
    // Reports only what SetInputs raises. When it raises nothing, the accepted inputs stay in eq
    // for a following Calculate, so the order of the checks below matters.
    auto set = [&](float period, long double s179, int use, bool qualified, bool electric, TDateTime placed) {
        return CodeOf([&] {
            eq.SetInputs(10000, placed, period, s179, static_cast<int16_t>(use), 1, 0, qualified, false, false, electric,
                         rows);
        });
    };
    EXPECT_EQ(set(0.4f, 0, 100, false, false, Date(2024, 1, 1)), 304);
    EXPECT_EQ(set(5, 0, 0, false, false, Date(2024, 1, 1)), 305);
    EXPECT_EQ(set(5, 0, 101, false, false, Date(2024, 1, 1)), 305);
    // The dates come in pairs, the last day refused and the first accepted, to fix the boundary to
    // the day; the qualified flag is treated the same way with 11 and 12 September 2001.
    EXPECT_EQ(set(5, 0, 100, false, true, Date(1997, 5, 8)), 310);
    EXPECT_EQ(set(5, 0, 100, false, true, Date(1997, 5, 9)), 0);  // raises none
    EXPECT_EQ(set(5, 1000, 50, false, false, Date(2024, 1, 1)), 313);
    EXPECT_EQ(set(5, 0, 100, true, false, Date(2001, 9, 11)), 314);
    EXPECT_EQ(set(5, 0, 100, true, false, Date(2001, 9, 12)), 0);  // raises none
    // A deduction above the 10,000 cost passes SetInputs and is refused only by Calculate, with
    // 308. The negative deduction below follows the same path and ends in 312.
    EXPECT_EQ(set(5, 20000, 100, false, false, Date(2024, 1, 1)), 0);  // raises none
    EXPECT_EQ(CodeOf([&] { eq.Calculate(); }), 308);
    EXPECT_EQ(set(5, -1, 100, false, false, Date(2024, 1, 1)), 0);  // raises none
    EXPECT_EQ(CodeOf([&] { eq.Calculate(); }), 312);
    EXPECT_TRUE(rows.empty());
}

// ---------------------------------------------------------------------------------------------------------
TEST(MacrsVehicle, LimitsOfTheYearCapEveryYearAndExtendTheSchedule) {
    TequMACRSDep eq{kShippedLimits};
    ASSERT_TRUE(eq.LimitsLoaded);
    TDepreciationRows rows;
    // Without limits the first year would take the 20,000 allowance plus 20 % of the other 20,000,
    // 24,000 in all; the cap cuts it to 11,160. What the caps hold back is not lost but moves to
    // years after the normal sixth.
    eq.SetInputs(40000, Date(2012, 3, 1), 5, 0, 100, 1, 0, true, false, true, false, rows);
    eq.Calculate();
    EXPECT_NEAR(eq.VehicleBonus, 20000, 1e-9);
    // 2012 limits: 11,160, 5,100, 3,050, then 1,875 a year. The sixth year is Table A-1's 5.76 % of the
    // 20,000 left after the special allowance, below its limit; the rest follows at 1,875 a year.
    const auto amounts = Column(rows);
    // The slice of six and the read of the seventh amount both need more than six rows.
    ASSERT_GT(amounts.size(), 6u);
    ExpectColumn({amounts.begin(), amounts.begin() + 6}, {11160, 5100, 3050, 1875, 1875, 1152}, 1e-6, "first six years");
    EXPECT_NEAR(amounts[6], 1875, 1e-6);
    EXPECT_TRUE(eq.ExtendedYears);
    // The first six years take 24,212, so 15,788 is still to be spread over the added years, and
    // the total must come back to the full cost.
    EXPECT_NEAR(Total(rows), 40000, 1e-6);
    EXPECT_NEAR(rows.back().Basis, 0, 1e-9);
    EXPECT_EQ(rows[6].YearText, "2018");

    // Half business use halves the limits.
    eq.SetInputs(40000, Date(2012, 3, 1), 5, 0, 60, 1, 0, false, false, true, false, rows);
    eq.Calculate();
    // The caps scale with the business share: 3,160 becomes 1,896 and 5,100 becomes 3,060. The
    // uncapped first year, 20 % of 24,000 = 4,800, lies above its cap, so the cap is what shows.
    EXPECT_NEAR(rows[0].Depreciation, 3160 * 0.6, 1e-6);  // first year without the special allowance
    EXPECT_NEAR(rows[1].Depreciation, 5100 * 0.6, 1e-6);
}

// A 200,000 car at full business use takes each year's limit until its cost is spent. The limits are
// those the IRS published for cars placed in service in the year (Rev. Procs. 2003-75, 2005-13, 2006-18,
// 2008-22, 2010-18): with the special allowance where one applied, and the electric car's tripled limits
// ending with 2006.
TEST(MacrsVehicle, ShippedLimitsAreThePublishedOnes) {
    struct Case {
        int year;
        bool qualified, electric;
        std::vector<double> limits;  // first, second, third, fourth year
    };
    const Case cases[] = {
        {2003, true, false, {10710, 4900, 2950, 1775}},  {2003, false, false, {3060, 4900, 2950, 1775}},
        {2005, false, false, {2960, 4700, 2850, 1675}},  {2006, false, false, {2960, 4800, 2850, 1775}},
        {2008, true, false, {10960, 4800, 2850, 1775}},  {2008, false, false, {2960, 4800, 2850, 1775}},
        {2010, true, false, {11060, 4900, 2950, 1775}},  {2003, true, true, {32030, 14600, 8750, 5225}},
        {2006, false, true, {8980, 14400, 8650, 5225}},  {2008, false, true, {2960, 4800, 2850, 1775}},
    };
    TequMACRSDep eq{kShippedLimits};
    ASSERT_TRUE(eq.LimitsLoaded);
    for (const auto& c : cases) {
        TDepreciationRows rows;
        // The cost is chosen so high that the caps alone decide the first four rows: even without
        // any allowance, 20 % of 200,000 is 40,000, above the largest first-year limit listed,
        // 32,030. A smaller cost could let a table percentage show instead.
        eq.SetInputs(200000, Date(c.year, 7, 1), 5, 0, 100, 1, 0, c.qualified, false, true, c.electric, rows);
        eq.Calculate();
        const auto amounts = Column(rows);
        ASSERT_GE(amounts.size(), 4u) << c.year;
        const std::string what = std::to_string(c.year) + (c.qualified ? " qualified" : "") +
                                 (c.electric ? " electric" : "");
        ExpectColumn({amounts.begin(), amounts.begin() + 4}, c.limits, 1e-6, what.c_str());
    }
}

TEST(MacrsVehicle, CutOffDateAndMissingOrBrokenLimitsFile) {
    TequMACRSDep eq{kShippedLimits};
    TDepreciationRows rows;
    // SetInputs accepts a vehicle placed in service on either side of the cut-off; Calculate
    // refuses 5 May 2003 with 316 and takes 6 May.
    eq.SetInputs(30000, Date(2003, 5, 5), 5, 0, 100, 1, 0, false, false, true, false, rows);
    EXPECT_EQ(CodeOf([&] { eq.Calculate(); }), 316);
    eq.SetInputs(30000, Date(2003, 5, 6), 5, 0, 100, 1, 0, false, false, true, false, rows);
    EXPECT_EQ(CodeOf([&] { eq.Calculate(); }), 0);  // raises none
    EXPECT_FALSE(rows.empty());

    // The process id keeps test processes running at the same time from sharing, and deleting,
    // each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("tallyra-auto-limits-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::stringstream shipped;
    shipped << std::ifstream(kShippedLimits).rdbuf();
    const std::string good = shipped.str();
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before its path is handed to a reader.
    auto variant = [&](const char* name, std::string text) {
        const auto path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    };
    // Edits a copy of the shipped text at the first match only. The searched text must occur in
    // the shipped file: otherwise find returns npos and replace throws std::out_of_range, so a
    // change to auto.xml may need a matching change here.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The files are written while this array is being built, except the first, which is a path
    // that does not exist. The others cover cut-off XML, a bad number, a lost attribute, a lost
    // table, a lost year and an empty file.
    const std::string broken[] = {
        (dir / "missing.xml").string(),
        variant("truncated.xml", good.substr(0, good.size() / 2)),
        variant("not-a-number.xml", replaced("Value1=\"10710\"", "Value1=\"ten\"")),
        variant("no-attribute.xml", replaced("Value4=\"1775\"", "")),
        variant("no-table.xml", replaced("<NonQualifiedCarMaxDepreciation>", "<Other>")),
        variant("short-table.xml", replaced("<Year Value=\"2016\" Value1=\"3160\"/>", "")),
        variant("empty.xml", ""),
    };
    for (const auto& file : broken) {
        // A bad file does not make the constructor throw; it only leaves LimitsLoaded false. The
        // error 311 waits until a vehicle is calculated, so other property can still be
        // depreciated.
        TequMACRSDep bad{file};
        EXPECT_FALSE(bad.LimitsLoaded) << file;
        TDepreciationRows r;
        bad.SetInputs(30000, Date(2012, 1, 1), 5, 0, 100, 1, 0, false, false, false, false, r);
        EXPECT_NO_THROW(bad.Calculate()) << file;  // general schedules still work
        bad.SetInputs(30000, Date(2012, 1, 1), 5, 0, 100, 1, 0, false, false, true, false, r);
        // Caught by hand instead of through CodeOf because the message is checked as well as the
        // code.
        try {
            bad.Calculate();
            ADD_FAILURE() << file;
        } catch (const EDepreciation& e) {
            EXPECT_EQ(e.Code(), 311);
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the message begins with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("auto.xml", 0), 0u);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(MacrsLeaseInclusion, LookupByValueAndLeaseYearRange) {
    // A table whose thresholds are 1,000 x row and whose yearly amounts carry their row number.
    const auto path = (std::filesystem::temp_directory_path() / ("tallyra-inclusion-" + std::to_string(::getpid()) + ".xml")).string();
    {
        std::stringstream shipped;
        shipped << std::ifstream(kShippedLimits).rdbuf();
        std::string text = shipped.str();
        // The replacement runs from the opening tag up to, but not including, the closing one, so
        // the new text brings its own opening tag and leaves the old closing tag in use.
        const auto from = text.find("<CarInclusion>"), to = text.find("</CarInclusion>");
        std::string rows = "<CarInclusion><Prices>";
        for (int i = 1; i <= 75; ++i) {
            rows += "<P Value=\"" + std::to_string(i * 1000) + "\"";
            // The amount is ten times the row number plus the year, so row 3, year 1 holds 31.
            // With years up to 6, each value names its row and year without overlap.
            for (int y = 1; y <= 6; ++y) rows += " Year" + std::to_string(y) + "=\"" + std::to_string(i * 10 + y) + "\"";
            rows += "/>";
        }
        text.replace(from, to - from, rows + "</Prices>");
        std::ofstream(path) << text;
    }
    TequMACRSDep eq{path};
    ASSERT_TRUE(eq.LimitsLoaded);
    std::array<double, 32> amounts{};
    // A leftover value outside the six lease years; a successful lookup below has to clear it.
    amounts[20] = 99;
    EXPECT_EQ(eq.CarInclusion(amounts, 1000), 0);  // at the first threshold
    EXPECT_EQ(amounts[1], 0);
    // The row used is the last one whose threshold lies strictly below the value: 3,500 picks
    // 3,000, and exactly 75,000 picks 74,000, just as exactly 1,000 picks none.
    EXPECT_EQ(eq.CarInclusion(amounts, 3500), 3000);
    EXPECT_EQ(amounts[1], 31);
    EXPECT_EQ(amounts[6], 36);
    EXPECT_EQ(amounts[20], 0);
    EXPECT_EQ(eq.CarInclusion(amounts, 75000), 74000);
    EXPECT_EQ(eq.CarInclusion(amounts, 1e7), 75000);  // beyond the table: its last threshold, nothing copied
    // Still row 74, year 1, from the lookup before; copying the last row would have given 751.
    EXPECT_EQ(amounts[1], 741);
    std::filesystem::remove(path);

    // Lease years 12 and -1 are refused with 315, while year 1 is accepted and gives nothing to
    // include. These calls run after the file has been deleted.
    EXPECT_EQ(CodeOf([&] { (void)eq.LeaseInclusionAmount(12, 1000, 100, 0, 5); }), 315);
    EXPECT_EQ(CodeOf([&] { (void)eq.LeaseInclusionAmount(-1, 1000, 100, 0, 5); }), 315);
    EXPECT_EQ(eq.LeaseInclusionAmount(1, 1000, 100, 0, 5), 0);
}

}  // namespace
