#include <gtest/gtest.h>

#include "calculators/investment/option_buffers.h"
#include "platform/report/report_export.h"
#include "tests/calculators/investment_test_support.h"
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

    // A dividend on the trade date is cash in both pricers.
    TbufPricing_European_options today(Date(2024, 1, 2));
    TextbookInputs(today);
    today.TransferRec.ExAmt = 3;
    today.TransferRec.ExDividendDate = today.TransferRec.TradeDate;
    today.Calculate();
    const double blackScholes = today.Call.Price;
    today.TransferRec.PricingMthd = 1;
    today.Calculate();
    EXPECT_NEAR(today.Call.Price, blackScholes, 0.02);
}

TEST_F(OptionBuffers, DocumentsRoundTripAndCraftedOnesAreRefused) {
    TbufPricing_European_options b(Date(2024, 1, 2));
    TextbookInputs(b);
    b.TransferRec.AnalyseBy = 2;
    b.TransferRec.PricingMthd = 1;
    const std::string file = (dir_ / "option.eop").string();
    ASSERT_TRUE(b.SaveToFile(file)) << b.LastError;
    TbufPricing_European_options back(Date(2020, 1, 1));
    ASSERT_TRUE(back.LoadFromFile(file)) << back.LastError;
    EXPECT_EQ(back.TransferRec, b.TransferRec);

    b.TransferRec.OptionType = 7;  // no such choice
    ASSERT_TRUE(b.SaveToFile((dir_ / "bad.eop").string()));
    TbufPricing_European_options refused(Date(2020, 1, 1));
    const auto before = refused.TransferRec;
    EXPECT_FALSE(refused.LoadFromFile((dir_ / "bad.eop").string()));
    EXPECT_EQ(refused.TransferRec, before);
    EXPECT_FALSE(refused.SaveToFile((dir_ / "no" / "such" / "x.eop").string()));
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

// The copy text: inputs in two columns, the snapshot, and the analysis named after what it varies.
TEST_F(OptionBuffers, ClipboardTextNamesTheChosenAnalysis) {
    TbufPricing_European_options b(Date(2024, 1, 2));
    b.Title = "European Options";
    TextbookInputs(b);
    b.TransferRec.AnalyseBy = 1;
    b.Calculate();
    const std::string text = b.ClipboardText(platform::text::unitedStates());
    EXPECT_EQ(text.rfind("European Options\r\n\r\nStock Price?:                      $100.00\t", 0), 0u) << text;
    EXPECT_NE(text.find("Price                    \t    10.451\t               5.574\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Position                 \t       ATM\t                 ATM\r\n\r\n"), std::string::npos);
    EXPECT_NE(text.find("Volatility Analysis"), std::string::npos);
    EXPECT_EQ(text.find("Stock Price Analysis"), std::string::npos);
    EXPECT_EQ(text.find("Number of Tree Steps"), std::string::npos);  // Black-Scholes has no steps

    TbufPricing_American_options a(Date(2024, 1, 2));
    TextbookInputs(a);
    a.Calculate();
    EXPECT_NE(a.ClipboardText(platform::text::unitedStates()).find("Number of Tree Steps (1- 150)? (#):    150\r\n"),
              std::string::npos);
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
