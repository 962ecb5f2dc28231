/*
 * Checks option prices, Greeks, error codes and sensitivity tables of a closed-form pricer and a
 * binomial tree against textbook figures, a small tree written out here, and the pricers' own
 * results for equivalent inputs. A pricer takes its inputs through SetInputs, in percent for rates
 * and volatility, and may refuse them there or later in Calculate. BuildAnalysis then reprices
 * over a range of one input, and CopyAnalysisTo hands the rows out. The option, analysis and
 * measure selectors are fields on the pricer and are set before the table is built.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "equations/options_equations.h"
#include "tests/support/raised_code.h"

namespace {

// Fixes the exception type to EOptionsException, so that refusals can be compared as plain
// numbers.
int CodeOf(auto&& action) {
    return RaisedCode<EOptionsException>(action);
}

TEST(OptionsErrors, MessagesComeFromTheTableAndUnknownCodesShareOneText) {
    EXPECT_EQ(OptionsErrorMessage(1001),
              "No zero value allowed for Stock Price,\r\nStrike Price, Interest, Volatility and No. Tree Steps.");
    EXPECT_EQ(OptionsErrorMessage(1002), "No zero value allowed for Stock Price,\r\nStrike Price, Interest and Volatility");
    EXPECT_EQ(OptionsErrorMessage(1014), "Secutiry's Name can't be empty.");
    // 1008 lies between codes that do have a text, so the lookup has to cope with gaps as well as
    // with numbers outside the table.
    for (int code : {1008, 0, 999, 2000}) EXPECT_EQ(OptionsErrorMessage(code), "Unknown Option's equation error.");
    try {
        RaiseOptionsError(1016);
        // Reached only if nothing was thrown; without it a RaiseOptionsError that simply returned
        // would pass the test.
        FAIL();
    } catch (const EOptionsException& e) {
        EXPECT_EQ(e.Code(), 1016);
        EXPECT_STREQ(e.what(), "Dividend date can't be less than trade date.");
    }
}

// Hull, Options, Futures and Other Derivatives: S = K = 100, T = 1, r = 5 %, sigma = 20 %.
TEST(BlackScholes, TextbookCallAndPutWithGreeksInDisplayUnits) {
    TequOpt_Dividend_Options_BlackScholes bs;
    // The stock price goes in twice, here and in SetInputs. The Black-Scholes tests that read
    // position or elasticity give both the same number.
    bs.StockPriceEntered = 100;
    bs.SetInputs(100, 100, 1, 5, 20, 0, 0);
    // d1 = (ln(100/100) + (0.05 + 0.2² / 2) x 1) / (0.2 x 1) = 0.07 / 0.2 = 0.35.
    EXPECT_NEAR(bs.BlackScholesD1(), 0.35, 1e-12);
    EXPECT_NEAR(bs.GetCallPrice(), 10.4506, 5e-5);
    // Agrees with put-call parity: 10.4506 - 100 + 100 x exp(-0.05) = 10.4506 - 100 + 95.1229 =
    // 5.5735.
    EXPECT_NEAR(bs.GetPutPrice(), 5.5735, 5e-5);
    EXPECT_NEAR(bs.GetCallDelta(), 0.6368, 5e-5);
    EXPECT_NEAR(bs.GetPutDelta(), -0.3632, 5e-5);
    EXPECT_NEAR(bs.GetCallGamma(), 0.01876, 5e-6);
    // Call and put differ by an amount linear in the stock price, so their second derivatives
    // coincide. The comparison is exact, so the two getters may not round differently.
    EXPECT_EQ(bs.GetPutGamma(), bs.GetCallGamma());
    EXPECT_NEAR(bs.GetCallTheta(), -6.414 / 365, 5e-6);  // -6.414 a year
    EXPECT_NEAR(bs.GetPutTheta(), -1.658 / 365, 5e-6);
    // Vega and rho are shown per percentage point: 37.52 / 100 here, 53.23 / 100 for the call's
    // rho.
    EXPECT_NEAR(bs.GetCallVega(), 0.3752, 5e-5);
    EXPECT_NEAR(bs.GetCallRho(), 0.5323, 5e-5);
    EXPECT_NEAR(bs.GetPutRho(), -0.4189, 5e-5);
    // Delta x stock price / option price: 0.6368 x 100 / 10.4506 = 6.094.
    EXPECT_NEAR(bs.GetCallElasticity(), 6.094, 5e-4);
    EXPECT_NEAR(bs.GetPutElasticity(), -6.516, 5e-4);
    // N(d2) in percent: d2 = 0.35 - 0.2 = 0.15 and N(0.15) = 0.5596. This getter does not start a
    // calculation; one of the getters above already has. Read straight after SetInputs it would be
    // 0.
    EXPECT_NEAR(bs.GetCallProbability(), 55.96, 5e-3);
    EXPECT_NEAR(bs.GetPutProbability(), 44.04, 5e-3);
    // The trailing blanks belong to the value: labels are padded to seven characters.
    EXPECT_EQ(bs.GetCallPosition(), "ATM    ");
    EXPECT_EQ(bs.GetPutPosition(), "ATM    ");
}

TEST(BlackScholes, CumulativeNormalIsSymmetricAroundOneHalf) {
    using BS = TequOpt_Non_Dividend_Options_BlackScholes;
    EXPECT_NEAR(BS::CumulativeNormal(0), 0.5, 2e-8);
    // The tolerance is far below the approximation's own error, so negative arguments must be
    // mirrored from the positive side; approximating them separately would fail here.
    for (double x : {0.1, 0.35, 1.0, 1.96, 4.0}) EXPECT_NEAR(BS::CumulativeNormal(-x), 1 - BS::CumulativeNormal(x), 1e-15);
    EXPECT_NEAR(BS::CumulativeNormal(1.96), 0.9750021, 1e-7);  // NORM.S.DIST(1.96, TRUE)
}

TEST(BlackScholes, CashDividendReducesThePriceButNotMoneynessOrElasticity) {
    TequOpt_Dividend_Options_BlackScholes withDividend;
    withDividend.StockPriceEntered = 100;
    withDividend.SetInputs(100, 100, 1, 5, 20, 2, 0.25f);
    TequOpt_Dividend_Options_BlackScholes reduced;
    // The dividend time goes in as a float, so the same float is widened here; otherwise S could
    // differ in its last digits and fail the near-exact comparisons below. 100 - 2 x exp(-0.0125)
    // = 100 - 1.9752.
    const double S = 100 - 2 * std::exp(-0.05 * static_cast<double>(0.25f));  // 98.0248
    reduced.StockPriceEntered = S;
    reduced.SetInputs(S, 100, 1, 5, 20, 0, 0);
    withDividend.Calculate();
    EXPECT_NEAR(S, 98.0248, 5e-5);
    // The second pricer was never told to calculate: its price getter works the result out on
    // demand.
    EXPECT_DOUBLE_EQ(withDividend.GetCallPrice(), reduced.GetCallPrice());
    EXPECT_DOUBLE_EQ(withDividend.GetPutDelta(), reduced.GetPutDelta());
    EXPECT_EQ(withDividend.GetCallPosition(), "ATM    ");
    // 98.02 is below the strike of 100. The pricer with the dividend is judged by the full 100 and
    // stays at the money.
    EXPECT_EQ(reduced.GetCallPosition(), "OTM    ");
    // Elasticity mixes the two prices: the full 100 in the numerator, but the option price and
    // delta of the reduced stock.
    EXPECT_DOUBLE_EQ(withDividend.GetCallElasticity(), 100 / reduced.GetCallPrice() * reduced.GetCallDelta());
}

TEST(BlackScholes, RefusesInputsOutsideTheFormulasDomain) {
    // An expiry of zero shares 1002 with the other zero inputs, while a negative expiry has its
    // own code, 1017. A negative stock price or volatility is reported as 1002 too.
    struct Case {
        double S, K, T, r, v;
        int code;
    } cases[] = {
        {100, 100, 0, 5, 20, 1002}, {0, 100, 1, 5, 20, 1002},    {100, 100, 1, 0, 20, 1002},
        {100, 100, 1, 5, -20, 1002}, {-5, 100, 1, 5, 20, 1002},  {100, 100, -0.1, 5, 20, 1017},
    };
    for (const Case& c : cases) {
        TequOpt_Dividend_Options_BlackScholes bs;
        EXPECT_EQ(CodeOf([&] { bs.SetInputs(c.S, c.K, c.T, c.r, c.v, 0, 0); }), c.code) << c.S << " " << c.T;
    }
    // A dividend worth more than the stock leaves nothing to price.
    TequOpt_Dividend_Options_BlackScholes bs;
    // The dividend is worth 12 x exp(-0.025) = 11.70 today, more than the stock's 10. SetInputs
    // accepts this; the refusal comes from Calculate.
    bs.SetInputs(10, 10, 1, 5, 20, 12, 0.5f);
    EXPECT_EQ(CodeOf([&] { bs.Calculate(); }), 1002);
}

TEST(BlackScholes, TreePathAndUncalculatedProbabilitiesReadZero) {
    TequOpt_Dividend_Options_BlackScholes bs;
    bs.SetInputs(100, 100, 1, 5, 20, 0, 0);
    EXPECT_EQ(bs.GetCallProbability(), 0);
    // With the flag set, the price and vega getters give 0 and start no calculation, which is why
    // Calculated() is still false at the end.
    bs.UseBinomialTree = true;
    EXPECT_EQ(bs.GetCallPrice(), 0);
    EXPECT_EQ(bs.GetPutVega(), 0);
    EXPECT_FALSE(bs.Calculated());
}

TEST(BinomialTree, ValuesMatchAnIndependentCrrTree) {
    TEquOption_Binomial_Tree tree;
    tree.IsEuropean = true;
    // CallValue and PutValue take rate and volatility as fractions and the expiry last, unlike
    // SetInputs, which takes percents and puts the expiry before them.
    EXPECT_NEAR(tree.CallValue(150, 100, 100, 0.05, 0.2, 1), 10.4373, 5e-5);
    EXPECT_NEAR(tree.PutValue(150, 100, 100, 0.05, 0.2, 1), 5.5602, 5e-5);
    // One step by hand: u = exp(0.2) = 1.2214, d = 0.8187, p = (1.05127 - 0.8187) / 0.4027 =
    // 0.5775, so the call is 0.95123 x 0.5775 x 22.14 = 12.162.
    EXPECT_NEAR(tree.CallValue(1, 100, 100, 0.05, 0.2, 1), 12.1623, 5e-5);
    const double european = tree.CallValue(150, 100, 100, 0.05, 0.2, 1);
    tree.IsEuropean = false;
    EXPECT_NEAR(tree.PutValue(150, 100, 100, 0.05, 0.2, 1), 6.0850, 5e-5);
    // Without dividends early exercise never pays for a call, so the flag changes only the put,
    // from 5.5602 to 6.0850.
    EXPECT_DOUBLE_EQ(tree.CallValue(150, 100, 100, 0.05, 0.2, 1), european);
}

TEST(BinomialTree, AmericanGreeksFromTheFirstLayersAndRepricing) {
    TEquOption_Binomial_Tree tree;
    // IsEuropean is left alone: the put of 6.0850 below shows that American exercise is the
    // default.
    tree.SetInputs(150, 100, 100, 1, 5, 20, 0, 0);
    tree.Calculate();
    EXPECT_NEAR(tree.GetCallPrice(), 10.4373, 5e-5);
    EXPECT_NEAR(tree.GetPutPrice(), 6.0850, 5e-5);
    EXPECT_NEAR(tree.GetCallDelta(), 0.6366, 5e-5);
    EXPECT_NEAR(tree.GetCallGamma(), 0.01887, 5e-6);
    EXPECT_NEAR(tree.GetCallTheta(), -0.01763, 5e-6);
    EXPECT_NEAR(tree.GetCallVega(), 0.3745, 5e-5);
    // Rho is per unit of rate here, about 100 times the 0.5323 per point of the Black-Scholes
    // class. Vega is per point in both.
    EXPECT_NEAR(tree.GetCallRho(), 53.03, 5e-3);
    EXPECT_NEAR(tree.GetCallElasticity(), 6.0995, 5e-4);
    EXPECT_NEAR(tree.GetPutDelta(), -0.4114, 5e-5);
    EXPECT_NEAR(tree.GetPutGamma(), 0.02308, 5e-6);
    EXPECT_NEAR(tree.GetPutTheta(), -0.00617, 5e-6);
    EXPECT_NEAR(tree.GetPutVega(), 0.3744, 5e-5);
    EXPECT_NEAR(tree.GetPutRho(), -31.42, 5e-3);
    EXPECT_NEAR(tree.GetPutElasticity(), -6.761, 5e-4);
    EXPECT_EQ(tree.GetCallProbability(), 0);
    EXPECT_EQ(tree.GetPutPosition(), "ATM    ");
}

// A textbook Cox-Ross-Rubinstein tree with a continuous yield q, written apart from the pricer.
double TextbookCrr(bool call, bool american, double S, double K, double r, double q, double sigma, double T,
                   int n) {
    const double dt = T / n, u = std::exp(sigma * std::sqrt(dt)), d = 1 / u;
    // The yield slows the stock's growth, r - q, but discounting uses r alone.
    const double p = (std::exp((r - q) * dt) - d) / (u - d), disc = std::exp(-r * dt);
    auto payoff = [&](double price) { return std::max(call ? price - K : K - price, 0.0); };
    std::vector<double> v(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) v[static_cast<size_t>(i)] = payoff(S * std::pow(u, i) * std::pow(d, n - i));
    // Works back in place. Before the update x holds the down child and v[i + 1] the up child of
    // the later layer, so i must ascend; descending would overwrite the up child first.
    for (int step = n - 1; step >= 0; --step)
        for (int i = 0; i <= step; ++i) {
            double& x = v[static_cast<size_t>(i)];
            x = disc * (p * v[static_cast<size_t>(i) + 1] + (1 - p) * x);
            if (american) x = std::max(x, payoff(S * std::pow(u, i) * std::pow(d, step - i)));
        }
    return v[0];
}

// A dividend with no ex-dividend date ahead is a continuous yield in percent (index and currency options);
// with a date it is cash. S = K = 100, 1 year, 5 %, 20 %, yield 3 %, 150 steps: American call 8.6399, put
// 6.9657; without early exercise 8.6397 and 6.7181.
TEST(BinomialTree, DividendWithoutADateIsAYieldAndWithOneIsCash) {
    struct Case {
        bool european;
        double call, put;
    };
    for (const Case& c : {Case{false, 8.6399, 6.9657}, Case{true, 8.6397, 6.7181}}) {
        SCOPED_TRACE(c.european ? "European" : "American");
        TEquOption_Binomial_Tree tree;
        tree.IsEuropean = c.european;
        tree.SetInputs(150, 100, 100, 1, 5, 20, 3, 0);
        tree.Calculate();
        EXPECT_NEAR(tree.GetCallPrice(), c.call, 5e-5);
        EXPECT_NEAR(tree.GetPutPrice(), c.put, 5e-5);
        // The printed figures hold four decimals, but the tree above follows the same recipe and
        // must agree to rounding noise. Its flag means American, hence the negation.
        EXPECT_NEAR(tree.GetCallPrice(), TextbookCrr(true, !c.european, 100, 100, 0.05, 0.03, 0.2, 1, 150), 1e-9);
        EXPECT_NEAR(tree.GetPutPrice(), TextbookCrr(false, !c.european, 100, 100, 0.05, 0.03, 0.2, 1, 150), 1e-9);
    }
    TEquOption_Binomial_Tree tree;
    tree.IsEuropean = true;
    tree.SetInputs(100, 100, 100, 1, 5, 20, 3, 0.5f);
    tree.Calculate();
    // 0.5f is exact in binary, so the date from SetInputs equals the 0.5 in the list and both
    // routes price the same tree.
    EXPECT_DOUBLE_EQ(tree.GetPutPrice(), tree.PutValueWithDividends(100, 100, 100, 0.05, 0.2, 1, {0.5}, {3}));
    EXPECT_LT(tree.GetCallPrice(), tree.CallValue(100, 100, 100, 0.05, 0.2, 1));
}

// Escrowed-dividend Black-Scholes (QuantLib's analytic dividend engine, recomputed): S = K = 100, one
// year, 5 %, 20 %, 2 paid at 90 days. Rho and theta include the dividend's own sensitivity.
TEST(BlackScholes, CashDividendGreeksIncludeTheDividendsPresentValue) {
    TequOpt_Dividend_Options_BlackScholes bs;
    bs.StockPriceEntered = 100;
    bs.SetInputs(100, 100, 1, 5, 20, 2, static_cast<float>(90.0 / 365));
    EXPECT_NEAR(bs.GetCallPrice(), 9.229783, 2e-5);  // the normal approximation: 7.5e-8 x (S + K)
    EXPECT_NEAR(bs.GetPutPrice(), 6.328219, 2e-5);
    // A higher rate shrinks the dividend's present value and so lifts the reduced stock price:
    // 49.467 from the strike plus 0.5988 x 0.2466 x 1.9755 = 0.292 makes 49.759, or 0.4976 a
    // point.
    EXPECT_NEAR(bs.GetCallRho(), 0.497588, 1e-6);
    EXPECT_NEAR(bs.GetPutRho(), -0.458513, 1e-6);
    EXPECT_NEAR(bs.GetCallTheta(), -0.017322, 1e-6);
    EXPECT_NEAR(bs.GetPutTheta(), -0.004021, 1e-6);
}

TEST(BinomialTree, AmericanCallIsExercisedBeforeALargeDividend) {
    TEquOption_Binomial_Tree tree;
    tree.IsEuropean = false;
    // At 100 steps the dividend falls at step 99.5, just before expiry. It takes the stock's
    // present value to about 71.5, below the strike of 80, so holding on is worth little.
    const double american = tree.CallValueWithDividends(100, 100, 80, 0.05, 0.2, 1, {0.995}, {30});
    tree.IsEuropean = true;
    const double european = tree.CallValueWithDividends(100, 100, 80, 0.05, 0.2, 1, {0.995}, {30});
    EXPECT_GE(american, 20.0);  // at least S - K, taken before the dividend
    EXPECT_GT(american, european + 10);
}

TEST(BinomialTree, RefusesWhatItCannotPriceAndComputesNothingForANegativeDividend) {
    TEquOption_Binomial_Tree tree;
    EXPECT_EQ(CodeOf([&] { tree.SetInputs(0, 100, 100, 1, 5, 20, 0, 0); }), 1001);
    EXPECT_EQ(CodeOf([&] { tree.SetInputs(-3, 100, 100, 1, 5, 20, 0, 0); }), 1001);
    EXPECT_EQ(CodeOf([&] { tree.SetInputs(5001, 100, 100, 1, 5, 20, 0, 0); }), 1018);
    EXPECT_EQ(CodeOf([&] { tree.SetInputs(50, 100, 100, -1, 5, 20, 0, 0); }), 1017);
    EXPECT_EQ(CodeOf([&] { tree.SetInputs(50, 100, 100, 1, 5, 0, 0, 0); }), 1001);
    // The Greeks read three layers: one step has only two.
    tree.SetInputs(1, 100, 100, 1, 5, 20, 0, 0);
    // One step is enough for CallValue alone, so SetInputs lets it through and only Calculate,
    // which needs the Greeks, refuses.
    EXPECT_EQ(CodeOf([&] { tree.Calculate(); }), 1019);
    // A dividend on expiry leaves no step after it; one in the first steps leaves no layers for the Greeks.
    tree.SetInputs(10, 100, 100, 1, 5, 20, 2, 1.0f);
    EXPECT_EQ(CodeOf([&] { tree.Calculate(); }), 1020);
    // Ten steps of 0.1 year put 0.15 between layers 1 and 2, before the third layer the Greeks
    // need.
    tree.SetInputs(10, 100, 100, 1, 5, 20, 2, 0.15f);
    EXPECT_EQ(CodeOf([&] { tree.Calculate(); }), 1019);
    EXPECT_EQ(tree.GetCallPrice(), 0);
    TEquOption_Binomial_Tree fresh;
    fresh.SetInputs(50, 100, 100, 1, 5, 20, -1, 0);
    // No exception here: a negative dividend leaves the results at zero, so a caller sees 0 and
    // not a code.
    fresh.Calculate();
    EXPECT_EQ(fresh.GetCallPrice(), 0);
    EXPECT_EQ(fresh.GetPutDelta(), 0);
}

// --- Sensitivity tables --------------------------------------------------------------------------

std::vector<TAnalysisCell> FirstColumn(const TAnalysisList& rows) {
    std::vector<TAnalysisCell> cells;
    // Row 0 holds the column headings, so the data starts at 1; an empty table gives an empty
    // column.
    for (size_t i = 1; i < rows.size(); ++i) cells.push_back(rows[i].FieldOne);
    return cells;
}

// Builds a table with the strike fixed at 50 and the expiry given in days. The rows are copied out
// because the pricer is destroyed on return.
TAnalysisList BlackScholesTable(double S, double days, double rate, double vol, std::uint8_t analysis,
                                std::uint8_t measure = kMeasureDelta, std::uint8_t option = kOptCall) {
    TequOpt_Dividend_Options_BlackScholes bs;
    bs.OptionMthd = option;
    bs.AnalysisMthd = analysis;
    bs.MeasureMthd = measure;
    bs.StockPriceEntered = S;
    bs.SetInputs(S, 50, days / 365, rate, vol, 0, 0);
    bs.Calculate();
    bs.BuildAnalysis();
    TAnalysisList copy;
    bs.CopyAnalysisTo(&copy);
    return copy;
}

TEST(SensitivityTable, NumericInputsStartFourBelowOrFallBack) {
    // The start is the input less 4: 50 gives 46 and 30 days give 26. Where that would be
    // negative, a stock price of 3 starts at 3 itself and 2 days start at 50.
    struct Case {
        double S, days;
        std::uint8_t analysis;
        double first;
    } cases[] = {
        {50, 365, kAnalyzeStockPrice, 46}, {3, 365, kAnalyzeStockPrice, 3}, {50, 30, kAnalyzeTime, 26},
        {50, 2, kAnalyzeTime, 50},         {50, 365, kAnalyzeStrike, 46},
    };
    for (const Case& c : cases) {
        const TAnalysisList rows = BlackScholesTable(c.S, c.days, 6, 25, c.analysis);
        // A heading and 15 rows. It must stop the test, since the loop below indexes 15 cells.
        ASSERT_EQ(rows.size(), 16u);
        const auto column = FirstColumn(rows);
        for (int i = 0; i < 15; ++i) EXPECT_NEAR(std::get<double>(column[i]), c.first + i, 1e-9) << c.S << " " << c.days;
    }
}

TEST(SensitivityTable, RatesAreLabelledInPercent) {
    struct Case {
        double rate, vol;
        std::uint8_t analysis;
        std::string first, last;
    } cases[] = {
        {6, 25, kAnalyzeInterest, "2%", "16%"},       {3, 25, kAnalyzeInterest, "1%", "15%"},
        {6, 2, kAnalyzeVolatility, "10.000%", "24.000%"}, {6, 25, kAnalyzeVolatility, "21.000%", "35.000%"},
    };
    for (const Case& c : cases) {
        // Interest and volatility cells hold text, not numbers, so reading them as double would
        // throw. 6 starts at 2%; 3 would start below zero and starts at 1% instead, and a
        // volatility of 2 starts at 10%.
        const auto column = FirstColumn(BlackScholesTable(50, 365, c.rate, c.vol, c.analysis));
        EXPECT_EQ(std::get<std::string>(column.front()), c.first);
        EXPECT_EQ(std::get<std::string>(column.back()), c.last);
    }
}

TEST(SensitivityTable, HeaderPriceAndTimeValueColumns) {
    const TAnalysisList rows = BlackScholesTable(50, 365, 5, 20, kAnalyzeStockPrice, kMeasureTimeValue, kOptPut);
    EXPECT_EQ(std::get<std::string>(rows[0].FieldOne), "Stock Price");
    EXPECT_EQ(std::get<std::string>(rows[0].FieldTwo), "Put Price");
    EXPECT_EQ(std::get<std::string>(rows[0].FieldThree), "Time Value");
    for (size_t i = 1; i < rows.size(); ++i) {
        const double S = std::get<double>(rows[i].FieldOne), price = std::get<double>(rows[i].FieldTwo);
        // Out of the money (S above the strike of 50) a put is all time value.
        const double expected = S >= 50 ? price : price - (50 - S);
        EXPECT_NEAR(std::get<double>(rows[i].FieldThree), expected, 1e-12);
    }
    // A measure of 6 yields no table at all, not even the heading row.
    EXPECT_TRUE(BlackScholesTable(50, 365, 5, 20, kAnalyzeStockPrice, 6).empty());
}

TEST(SensitivityTable, ShortExpiryStartsAtPracticallyZeroDays) {
    const auto column = FirstColumn(BlackScholesTable(50, 4, 5, 20, kAnalyzeTime));
    EXPECT_NEAR(std::get<double>(column[0]), 0, 1e-9);
    EXPECT_NEAR(std::get<double>(column[1]), 1, 1e-9);
}

TEST(SensitivityTable, TreeTableKeepsRhoPerUnitAndEndsAtAFailingRow) {
    TEquOption_Binomial_Tree tree;
    tree.AnalysisMthd = kAnalyzeVolatility;
    tree.MeasureMthd = kMeasureRho;
    tree.SetInputs(150, 100, 100, 1, 5, 20, 0, 0);
    tree.Calculate();
    tree.BuildAnalysis();
    ASSERT_EQ(tree.Analysis().size(), 16u);
    EXPECT_EQ(std::get<std::string>(tree.Analysis()[5].FieldOne), "20.000%");
    // Rows start at 20 - 4 = 16%, so row 5 is the tree's own volatility and must repeat its rho,
    // unscaled.
    EXPECT_NEAR(std::get<double>(tree.Analysis()[5].FieldThree), 53.03, 5e-3);
    // A stock price of 4 starts its rows at 0, which the tree refuses; the rows before stay.
    TEquOption_Binomial_Tree edge;
    edge.SetInputs(20, 4, 4, 1, 5, 20, 0, 0);
    edge.Calculate();
    EXPECT_EQ(CodeOf([&] { edge.BuildAnalysis(); }), 1001);
    // Only the heading is left: the exception does not undo rows already added, so whoever catches
    // it finds a partial table.
    EXPECT_EQ(edge.Analysis().size(), 1u);
}

TEST(SensitivityTable, CopyingNeedsADestinationAndMakesIndependentRows) {
    TequOpt_Dividend_Options_BlackScholes bs;
    EXPECT_EQ(CodeOf([&] { bs.CopyAnalysisTo(nullptr); }), 1004);
    // Copying replaces and does not append: three old rows give way to an empty table.
    TAnalysisList dest(3);
    bs.CopyAnalysisTo(&dest);
    EXPECT_TRUE(dest.empty());

    TAnalysisList copy;
    {
        TEquOption_Binomial_Tree tree;
        tree.AnalysisMthd = kAnalyzeInterest;
        tree.SetInputs(20, 100, 100, 1, 5, 20, 0, 0);
        tree.Calculate();
        tree.BuildAnalysis();
        // Hands the tree its own list as destination. A copy that cleared the target before
        // reading the source would leave nothing.
        TAnalysisList& own = const_cast<TAnalysisList&>(tree.Analysis());
        tree.CopyAnalysisTo(&own);
        EXPECT_EQ(own.size(), 16u);
        tree.CopyAnalysisTo(&copy);
    }
    // The tree is gone by now, so these rows must own their contents.
    ASSERT_EQ(copy.size(), 16u);
    EXPECT_EQ(std::get<std::string>(copy[1].FieldOne), "1%");
    TAnalysisClass row(&copy[1]);
    // Assigning null leaves the row as it was.
    row.Assign(nullptr);
    EXPECT_EQ(std::get<std::string>(row.FieldOne), "1%");
}

}  // namespace
