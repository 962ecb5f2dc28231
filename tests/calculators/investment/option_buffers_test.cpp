#include <gtest/gtest.h>

#include "calculators/investment/option_buffers.h"
#include "platform/report/report_export.h"
#include "tests/calculators/investment/investment_test_support.h"
#include "tests/support/civil_date.h"
#include "tests/support/raised_code.h"

namespace {

using OptionBuffers = investment_test::SettingsFixture;

// S = K = 100, one year of 365 days, 5 %, 20 %.
template <class Buffer>
void TextbookInputs(Buffer& b) {
    auto& t = b.TransferRec;
    t.StockPrice = 100;
    t.StrikePrice = 100;
    t.TradeDate = Date(2024, 1, 2);
    t.DaysToExpire = 365;
    b.ExpiryFromDays();
    t.Interest = 5;
    t.Velocity = 20;
}

// Closed form (QuantLib's analytic European engine, recomputed): call 10.450584, put 5.573526, theta
// -0.017573 a day, rho 0.532325 a point; the American put on a 150-step CRR tree 6.0852.
TEST_F(OptionBuffers, PricesAgreeWithTheReferenceEngines) {
    TbufPricing_European_options european(Date(2024, 1, 2));
    european.Settings = store_.get();
    TextbookInputs(european);
    european.Calculate();
    EXPECT_NEAR(european.Call.Price, 10.450584, 5e-5);
    EXPECT_NEAR(european.Put.Price, 5.573526, 5e-5);
    EXPECT_NEAR(european.Call.Theta, -0.017573, 5e-6);
    EXPECT_NEAR(european.Call.Rho, 0.532325, 5e-5);
    EXPECT_EQ(european.Call.Position, "ATM    ");
    EXPECT_EQ(european.AnalysisRowCount(), 16);
    EXPECT_EQ(european.GetAnalysisRow(0), nullptr);
    EXPECT_EQ(european.GetAnalysisRow(17), nullptr);

    // The European calculator on its tree: no early exercise, rho per point as Black-Scholes gives it.
    european.TransferRec.PricingMthd = 1;
    european.Calculate();
    EXPECT_NEAR(european.Call.Price, 10.450584, 0.02);
    EXPECT_NEAR(european.Call.Rho, 0.532325, 0.01);

    TbufPricing_American_options american(Date(2024, 1, 2));
    american.Settings = store_.get();
    TextbookInputs(american);
    american.TransferRec.PricingMthd = 0;  // ignored: the American calculator always prices on its tree
    american.Calculate();
    EXPECT_NEAR(american.Put.Price, 6.0852, 5e-4);
    EXPECT_GT(american.Put.Price, 5.573526);
}

TEST_F(OptionBuffers, DatesOutsideTheOptionsLifeAreRefusedAndChangeNothing) {
    TbufPricing_European_options b(Date(2024, 1, 2));
    TextbookInputs(b);
    b.Calculate();
    const double price = b.Call.Price;
    auto& t = b.TransferRec;
    t.ExAmt = 2;
    t.ExDividendDate = t.ExpiryDate + 1;
    EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), 1015);
    t.ExDividendDate = t.TradeDate - 1;
    EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), 1016);
    t.ExAmt = 0;  // no dividend: its date does not matter
    EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), 0);
    t.ExpiryDate = t.TradeDate - 10;
    t.DaysToExpire = -10;
    EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), 1017);
    TbufPricing_American_options a(Date(2024, 1, 2));
    TextbookInputs(a);
    a.TransferRec.ExpiryDate = a.TransferRec.TradeDate - 1;
    EXPECT_EQ(RaisedCode([&] { a.Calculate(); }), 1017);
    EXPECT_EQ(b.Call.Price, price);

    // A dividend on the trade date: Black-Scholes takes it as cash, the tree as a yield in percent (a
    // textbook CRR tree with q = 3 %: European call 8.6397, American put 6.9657).
    TbufPricing_European_options today(Date(2024, 1, 2));
    TextbookInputs(today);
    today.TransferRec.ExAmt = 3;
    today.TransferRec.ExDividendDate = today.TransferRec.TradeDate;
    today.Calculate();
    EXPECT_LT(today.Call.Price, 10.450584 - 1);
    today.TransferRec.PricingMthd = 1;
    today.Calculate();
    EXPECT_NEAR(today.Call.Price, 8.6397, 5e-4);
    TbufPricing_American_options americanYield(Date(2024, 1, 2));
    TextbookInputs(americanYield);
    americanYield.TransferRec.ExAmt = 3;
    americanYield.TransferRec.ExDividendDate = americanYield.TransferRec.TradeDate;
    americanYield.Calculate();
    EXPECT_NEAR(americanYield.Put.Price, 6.9657, 5e-4);
    EXPECT_NEAR(americanYield.Call.Price, 8.6399, 5e-4);
}

// An expiry past the calendar's last day, from a trade late in 9999 or from 2,147,483,647 days, is named
// as the expiry date; the dates already set stay.
TEST_F(OptionBuffers, AnExpiryPastTheCalendarIsNamed) {
    const std::string message = "The expiry date lies outside the years 1 to 9999 that the calendar holds.";
    TbufPricing_European_options b(Date(2024, 1, 2));
    TextbookInputs(b);
    auto& t = b.TransferRec;
    const TDateTime expiry = t.ExpiryDate;
    for (auto [trade, days] : {std::pair{Date(9999, 12, 1), 90}, std::pair{Date(2024, 1, 2), 2147483647}}) {
        t.TradeDate = trade;
        t.DaysToExpire = days;
        try {
            b.ExpiryFromDays();
            ADD_FAILURE() << "no error";
        } catch (const EOptionsException& e) {
            EXPECT_EQ(e.what(), message);
            EXPECT_EQ(e.Code(), 1021);
        }
        EXPECT_EQ(t.ExpiryDate, expiry);
        try {
            b.Calculate();  // as a document could hand them over
            ADD_FAILURE() << "no error";
        } catch (const EOptionsException& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST_F(OptionBuffers, DocumentsRoundTripAndCraftedOnesAreRefused) {
    TbufPricing_European_options b(Date(2024, 1, 2));
    TextbookInputs(b);
    b.TransferRec.AnalyseBy = 2;
    b.TransferRec.PricingMthd = 1;
    const std::string file = (dir_ / "option.eop").string();
    ASSERT_NO_THROW(b.SaveToFile(file));
    TbufPricing_European_options back(Date(2020, 1, 1));
    ASSERT_TRUE(back.LoadFromFile(file)) << back.LastError;
    EXPECT_EQ(back.TransferRec, b.TransferRec);

    b.TransferRec.OptionType = 7;  // no such choice
    ASSERT_NO_THROW(b.SaveToFile((dir_ / "bad.eop").string()));
    TbufPricing_European_options refused(Date(2020, 1, 1));
    const auto before = refused.TransferRec;
    EXPECT_FALSE(refused.LoadFromFile((dir_ / "bad.eop").string()));
    EXPECT_EQ(refused.TransferRec, before);
    EXPECT_ANY_THROW(refused.SaveToFile((dir_ / "no" / "such" / "x.eop").string()));
}

TEST_F(OptionBuffers, OptionsInTheSettings) {
    TbufPricing_European_options b(Date(2024, 1, 2));
    b.Settings = store_.get();
    b.OptionsRec.DefaultVolatility = 25.5f;
    b.OptionsRec.DefaultMeasure = 4;
    b.SaveOptions("EuropianOptionPricing");
    store_->WriteString("EuropianOptionPricing", "DefaultDefaultAnalysisMthdText", "9");
    TbufPricing_European_options other(Date(2024, 1, 2));
    other.Settings = store_.get();
    other.LoadOptions("EuropianOptionPricing");
    EXPECT_EQ(other.OptionsRec.DefaultVolatility, 25.5f);
    EXPECT_EQ(other.OptionsRec.DefaultMeasure, 4);
    EXPECT_EQ(other.OptionsRec.DefaultAnalyseBy, 1);  // out of range: the default stays
    other.ApplyLocalDefaults();
    EXPECT_EQ(other.TransferRec.Velocity, 25.5f);
}

// The copy text: inputs in two columns, the snapshot, and the analysis named after what it varies
// (volatility here); Black-Scholes leaves out the tree's steps.
TEST_F(OptionBuffers, ClipboardTextNamesTheChosenAnalysis) {
    TbufPricing_European_options b(Date(2024, 1, 2));
    b.Title = "European Options";
    TextbookInputs(b);
    b.TransferRec.AnalyseBy = 1;
    b.Calculate();
    // Every figure is the closed-form Black-Scholes value to three decimals (price, the Greeks a point and
    // a day, elasticity delta x S / price); at the money the call's price is all time value.
    const std::string expected =
        "European Options\r\n"
        "\r\n"
        "Stock Price?:                      $100.00\tVolatility?:                      20.0000%\r\n"
        "Strike Price?:                     $100.00\tInterest Rate?:                    5.0000%\r\n"
        "Trade Date?:                    01/02/2024\tExpiration Date?:               01/01/2025\r\n"
        "Days to Expiration? (#):               365\tEx-dividend Date?:              01/02/2024\r\n"
        "Dividend?:                           $0.00\tAnalyze?:                             Call\r\n"
        "Analyze By?:                    Volatility\tMeasure?:                            Price\r\n"
        "Pricing Method?:              Black Sholes\t\r\n"
        "\r\n"
        "Snapshot                 \t     Calls\t                Puts\r\n"
        "Price                    \t    10.451\t               5.574\r\n"
        "Delta                    \t     0.637\t              -0.363\r\n"
        "Gamma                    \t     0.019\t               0.019\r\n"
        "Theta                    \t    -0.018\t              -0.005\r\n"
        "Vega                     \t     0.375\t               0.375\r\n"
        "Rho                      \t     0.532\t              -0.419\r\n"
        "Elasticity               \t     6.094\t              -6.516\r\n"
        "Position                 \t       ATM\t                 ATM\r\n"
        "\r\n"
        "Volatility Analysis \r\n"
        "Volatility\tCall Price\t          Time Value\r\n"
        "16.000%        \t     8.960\t               8.960\r\n"
        "17.000%        \t     9.330\t               9.330\r\n"
        "18.000%        \t     9.702\t               9.702\r\n"
        "19.000%        \t    10.076\t              10.076\r\n"
        "20.000%        \t    10.451\t              10.451\r\n"
        "21.000%        \t    10.826\t              10.826\r\n"
        "22.000%        \t    11.203\t              11.203\r\n"
        "23.000%        \t    11.580\t              11.580\r\n"
        "24.000%        \t    11.958\t              11.958\r\n"
        "25.000%        \t    12.336\t              12.336\r\n"
        "26.000%        \t    12.715\t              12.715\r\n"
        "27.000%        \t    13.093\t              13.093\r\n"
        "28.000%        \t    13.473\t              13.473\r\n"
        "29.000%        \t    13.852\t              13.852\r\n"
        "30.000%        \t    14.231\t              14.231\r\n";
    EXPECT_EQ(b.ClipboardText(platform::text::unitedStates()), expected);
}

// The American copy text: the option type before the dividend, the tree's steps always given, and the
// analysis prices written as numbers. Every figure is that of a 150-step Cox-Ross-Rubinstein tree with
// early exercise (Hull, "Options, Futures, and Other Derivatives", the binomial chapter), recomputed apart
// from this code: call 10.4373 (no early exercise pays on a stock without dividends, so the European
// tree's value), put 6.0850 (QuantLib's CRR engine 6.0852); delta, gamma and theta from the tree's first
// two layers (call 0.6366, 0.01887, -0.01763 a day; put -0.4114, 0.02308, -0.00617); vega by re-pricing at
// 18 % and 22 % (0.3745, 0.3744), rho at 0 % and 10 % a point (0.5303, -0.3142); elasticity delta x S /
// price (6.0995, -6.7612). The analysis puts the stock at 96 to 110: the put's value there and its time
// value over max(100 - S, 0), e.g. 7.9336 - 4 = 3.9336 at 96.
TEST_F(OptionBuffers, AmericanClipboardText) {
    TbufPricing_American_options a(Date(2024, 1, 2));
    a.Title = "American Option Pricing Calculator";
    TextbookInputs(a);
    a.TransferRec.OptionType = 1;  // put
    a.Calculate();
    const std::string expected =
        "American Option Pricing Calculator\r\n"
        "\r\n"
        "Stock Price?:                      $100.00\tVolatility?:                      20.0000%\r\n"
        "Strike Price?:                     $100.00\tInterest Rate?:                    5.0000%\r\n"
        "Trade Date?:                    01/02/2024\tExpiration Date?:               01/01/2025\r\n"
        "Days to Expiration? (#):               365\tEx-dividend Date?:              01/02/2024\r\n"
        "Analyze?:                              Put\tDividend?:                           $0.00\r\n"
        "Analyze By?:                   Stock Price\tNumber of Tree Steps (1- 150)? (#):    150\r\n"
        "Measure?:                            Price\r\n"
        "\r\n"
        "Snapshot                 \t     Calls\t                Puts\r\n"
        "Price                    \t    10.437\t               6.085\r\n"
        "Delta                    \t     0.637\t              -0.411\r\n"
        "Gamma                    \t     0.019\t               0.023\r\n"
        "Theta                    \t    -0.018\t              -0.006\r\n"
        "Vega                     \t     0.374\t               0.374\r\n"
        "Rho                      \t     0.530\t              -0.314\r\n"
        "Elasticity               \t     6.099\t              -6.761\r\n"
        "Position                 \t       ATM\t                 ATM\r\n"
        "\r\n"
        "Stock Price Analysis\r\n"
        "Stock Price\t Put Price\t          Time Value\r\n"
        "96             \t     7.934\t               3.934\r\n"
        "97             \t     7.427\t               4.427\r\n"
        "98             \t     6.967\t               4.967\r\n"
        "99             \t     6.521\t               5.521\r\n"
        "100            \t     6.085\t               6.085\r\n"
        "101            \t     5.697\t               5.697\r\n"
        "102            \t     5.323\t               5.323\r\n"
        "103            \t     4.957\t               4.957\r\n"
        "104            \t     4.623\t               4.623\r\n"
        "105            \t     4.314\t               4.314\r\n"
        "106            \t     4.012\t               4.012\r\n"
        "107            \t     3.723\t               3.723\r\n"
        "108            \t     3.471\t               3.471\r\n"
        "109            \t     3.226\t               3.226\r\n"
        "110            \t     2.986\t               2.986\r\n";
    EXPECT_EQ(a.ClipboardText(platform::text::unitedStates()), expected);
}

}  // namespace

// The printed report: the call and put prices of the textbook inputs, the chosen analysis named, its
// captions and one row a record of the dataset, every variable name in any case.
TEST_F(OptionBuffers, ReportShowsResultsAndAnalysisRows) {
    const std::filesystem::path reports =
        std::filesystem::path(TALLYRA_TEST_DATA).parent_path().parent_path() / "resources" / "reports";
    TbufPricing_European_options european(Date(2024, 1, 2));
    european.Settings = store_.get();
    TextbookInputs(european);
    european.TransferRec.AnalyseBy = 1;  // volatility
    european.Calculate();
    const auto f = platform::text::current();
    EXPECT_EQ(std::get<std::string>(*european.GetReportValue("callsprice", 0, f)), "        10.451");
    EXPECT_FALSE(european.GetReportValue("NoSuchVariable", 0, f));
    EXPECT_EQ(std::get<std::string>(*european.GetReportValue("NoTreeStepText", 0, f)), "");  // Black-Scholes
    const std::string text = platform::report::textOf(european.PrintReport(reports / "Europian_options.FR3"));
    EXPECT_NE(text.find("10.451"), std::string::npos) << text;
    EXPECT_NE(text.find("5.574"), std::string::npos);
    EXPECT_NE(text.find("Volatility Analysis"), std::string::npos);  // the chosen input, not the stock price
    const TAnalysisClass* captions = european.GetAnalysisRow(1);
    ASSERT_NE(captions, nullptr);
    EXPECT_NE(text.find(std::get<std::string>(captions->FieldOne)), std::string::npos);
    EXPECT_NE(text.find("%"), std::string::npos);  // a rate analysis keeps its "%" texts

    TbufPricing_American_options american(Date(2024, 1, 2));
    american.Settings = store_.get();
    TextbookInputs(american);
    american.Calculate();
    const std::string put = platform::report::textOf(american.PrintReport(reports / "Amercan.FR3"));
    EXPECT_NE(put.find("6.085"), std::string::npos) << put;
    EXPECT_NE(put.find("150"), std::string::npos);  // the tree's steps always shown
}
