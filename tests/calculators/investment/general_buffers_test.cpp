#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>

#include <gtest/gtest.h>

#include "calculators/investment/general_buffers.h"
#include "tests/calculators/investment/investment_test_support.h"
#include "tests/support/civil_date.h"
#include "tests/support/point_number.h"
#include "tests/support/raised_code.h"
#include "core/common_types.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"

namespace {

using FixedIncomeBuffers = investment_test::SettingsFixture;

constexpr int k30360 = 0, kAct360 = 1;

// Price 97.5, discount 2.5 and simple interest 5.1282051282 % for 180 days on Act/360 at 5 %; the rate
// back from the price; PRICEDISC(16-Feb-08, 1-Mar-08, 5.25 %, 100, 2) = 99.795833; the yield to
// maturity of a price of 60 over ten years, 2((100/60)^(1/20) - 1) = 5.1741 %.
TEST_F(FixedIncomeBuffers, ZeroCouponPriceRateAndYields) {
    TbufZeroDiscount zero(Date(2024, 1, 2));
    zero.Settings = store_.get();
    auto& t = zero.TransferRec;
    t.DayCount = kAct360;
    t.SettlementDate = Date(2024, 1, 2);
    t.MaturityDate = t.SettlementDate + 180;
    t.CallDate = t.SettlementDate + 1;
    t.DiscountRate = 5;
    t.Quantity = 50;
    zero.Calculate();
    EXPECT_NEAR(t.Price, 97.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(zero.DiscountAmount), 2.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(t.SimpleInterest), 5.1282051282, 1e-9);
    EXPECT_NEAR(t.TotalValue, 4875, 1e-9);
    EXPECT_EQ(zero.LastSolved, kSolvedPrice);

    EXPECT_EQ(RaisedCode([&] { zero.Calculate(); }), 418);  // both known again
    t.DiscountRate = 0;
    t.Quantity = 0;
    t.TotalValue = 975;
    zero.Calculate();
    EXPECT_NEAR(static_cast<double>(t.DiscountRate), 5, 1e-12);
    EXPECT_NEAR(t.Quantity, 10, 1e-12);
    t.Price = 0;
    t.DiscountRate = 0;
    EXPECT_EQ(RaisedCode([&] { zero.Calculate(); }), 409);  // on every Calc, not only the first

    TbufZeroDiscount disc(Date(2008, 2, 16));
    disc.TransferRec.DayCount = kAct360;
    disc.TransferRec.SettlementDate = Date(2008, 2, 16);
    disc.TransferRec.MaturityDate = Date(2008, 3, 1);
    disc.TransferRec.DiscountRate = 5.25;
    disc.Calculate();
    EXPECT_NEAR(disc.TransferRec.Price, 99.795833, 1e-6);

    TbufZeroDiscount ytm(Date(2008, 2, 15));
    ytm.TransferRec.DayCount = k30360;
    ytm.TransferRec.SettlementDate = Date(2008, 2, 15);
    ytm.TransferRec.MaturityDate = Date(2018, 2, 15);
    ytm.TransferRec.CallDate = Date(2013, 2, 15);
    ytm.TransferRec.CallPrice = 80;
    ytm.TransferRec.Price = 60;
    ytm.Calculate();
    EXPECT_NEAR(static_cast<double>(ytm.TransferRec.YieldToMaturity), 200 * (std::pow(100.0 / 60, 1.0 / 20) - 1), 1e-6);
    EXPECT_NEAR(static_cast<double>(ytm.TransferRec.YieldToMaturity), 5.1741, 5e-5);
    EXPECT_NEAR(static_cast<double>(ytm.TransferRec.YieldToCall), 200 * (std::pow(80.0 / 60, 1.0 / 10) - 1), 1e-6);
}

// The spreadsheet's YIELDMAT example: issued 8-Nov-07, settled 15-Mar-08, due 3-Nov-08, 6.25 %, priced
// 100.0123, 30/360.
void YieldmatExample(TcalcInterestAtMaturityTransferRec& t) {
    t.DayCount = k30360;
    t.IssueDate = Date(2007, 11, 8);
    t.SettlementDate = Date(2008, 3, 15);
    t.MaturityDate = Date(2008, 11, 3);
    t.Rate = 6.25f;
    t.Price = 100.0123;
}

// PRICEMAT(15-Feb-08, 13-Apr-08, 11-Nov-07, 6.1 %, 6.1 %, 0) = 99.98449888 and YIELDMAT(15-Mar-08,
// 3-Nov-08, 8-Nov-07, 6.25 %, 100.0123, 0) = 6.0954 %.
TEST_F(FixedIncomeBuffers, InterestAtMaturityPriceAndYieldAsThePublishedFunctions) {
    TbufInterestAtMaturity cd(Date(2007, 11, 11));
    auto& t = cd.TransferRec;
    t.DayCount = k30360;
    t.IssueDate = Date(2007, 11, 11);
    t.SettlementDate = Date(2008, 2, 15);
    t.MaturityDate = Date(2008, 4, 13);
    t.Rate = 6.1f;
    t.Yield = 6.1L;
    t.Quantity = 10;
    cd.Calculate();
    EXPECT_NEAR(t.Price, 99.98449888, 2e-6);  // the rate is held in single precision
    EXPECT_NEAR(t.AccruedInterest, 100 * 0.061 * 94 / 360, 1e-5);
    EXPECT_NEAR(t.DirtyPrice, t.Price + t.AccruedInterest, 1e-12);
    EXPECT_NEAR(t.TotalWithAccrual, 10 * t.DirtyPrice, 1e-9);

    TbufInterestAtMaturity yieldmat(Date(2007, 11, 8));
    auto& y = yieldmat.TransferRec;
    YieldmatExample(y);
    yieldmat.Calculate();
    EXPECT_NEAR(static_cast<double>(y.Yield), 6.0954, 5e-5);
    EXPECT_EQ(yieldmat.LastSolved, kSolvedRate);

    y.IssueDate = y.SettlementDate;  // issued on settlement: no accrual period
    y.Yield = 0;
    EXPECT_EQ(RaisedCode([&] { yieldmat.Calculate(); }), 419);
}

// TBILLPRICE(31-Mar-08, 1-Jun-08, 9 %) = 98.45, TBILLYIELD(..., 98.45) = 9.1417 %, TBILLEQ(..., 9.14 %)
// = 9.4151 %; 91 days at 5 %: 98.7361111111, 5.0640033760 %, 5.1343367562 %.
TEST_F(FixedIncomeBuffers, TreasuryBillAsThePublishedFunctions) {
    TbufUSTBill bill(Date(2008, 3, 28));
    auto& t = bill.TransferRec;
    t.SettlementDate = Date(2008, 3, 31);
    t.MaturityDate = Date(2008, 6, 1);
    t.DiscountRate = 9;
    bill.Calculate();
    EXPECT_NEAR(t.Price, 98.45, 1e-9);
    EXPECT_NEAR(static_cast<double>(t.YieldToMaturity), 9.1417, 5e-5);
    EXPECT_EQ(t.NumberOfDays, 62);

    TbufUSTBill eq(Date(2008, 3, 28));
    eq.TransferRec.SettlementDate = Date(2008, 3, 31);
    eq.TransferRec.MaturityDate = Date(2008, 6, 1);
    eq.TransferRec.DiscountRate = 9.14;
    eq.Calculate();
    EXPECT_NEAR(static_cast<double>(eq.TransferRec.EquivalentYield), 9.4151, 5e-5);

    // A new bill runs a year from its settlement, and its days say so from the start (they read 0).
    TbufUSTBill fresh(Date(2024, 1, 1));
    EXPECT_EQ(fresh.TransferRec.NumberOfDays, fresh.TransferRec.MaturityDate - fresh.TransferRec.SettlementDate);
    EXPECT_GE(fresh.TransferRec.NumberOfDays, 365);

    TbufUSTBill b91(Date(2024, 1, 1));
    b91.TransferRec.SettlementDate = Date(2024, 1, 2);
    b91.TransferRec.MaturityDate = Date(2024, 1, 2) + 91;
    b91.TransferRec.DiscountRate = 5;
    b91.Calculate();
    EXPECT_NEAR(b91.TransferRec.Price, 98.7361111111, 1e-9);
    EXPECT_NEAR(static_cast<double>(b91.TransferRec.YieldToMaturity), 5.0640033760, 1e-9);
    EXPECT_NEAR(static_cast<double>(b91.TransferRec.EquivalentYield), 5.1343367562, 1e-9);
    b91.TransferRec.Price = 0;
    b91.Calculate();  // the price again after a 0
    EXPECT_NEAR(b91.TransferRec.Price, 98.7361111111, 1e-9);

    // A year and a day passes; a day more fails on either path and leaves the inputs as they were.
    for (double price : {0.0, 98.0}) {
        TbufUSTBill longBill(Date(2024, 1, 1));
        longBill.TransferRec.SettlementDate = Date(2024, 1, 2);
        longBill.TransferRec.MaturityDate = Date(2024, 1, 2) + 366;
        longBill.TransferRec.Price = price;
        longBill.TransferRec.DiscountRate = price == 0 ? 4 : 0;
        EXPECT_EQ(RaisedCode([&] { longBill.Calculate(); }), 0);
        longBill.TransferRec.MaturityDate += 1;
        longBill.TransferRec.Price = price;
        longBill.TransferRec.DiscountRate = price == 0 ? 4 : 0;
        EXPECT_EQ(RaisedCode([&] { longBill.Calculate(); }), 421);
        EXPECT_EQ(longBill.TransferRec.Price, price);
    }
}

TEST_F(FixedIncomeBuffers, TreasuryBillOpensOnAnyDay) {
    // 26 Feb 2028 + 3 days is 29 Feb 2028: the maturity a year on is 28 Feb 2029.
    TbufUSTBill leap(Date(2028, 2, 26));
    EXPECT_EQ(leap.TransferRec.SettlementDate, Date(2028, 2, 29));
    EXPECT_EQ(leap.TransferRec.MaturityDate, Date(2029, 2, 28));
    // A Thursday + 3 is a Sunday, which becomes Monday.
    TbufUSTBill thursday(Date(2024, 3, 7));
    EXPECT_EQ(thursday.TransferRec.SettlementDate, Date(2024, 3, 11));
    EXPECT_EQ(OffWeekend(Date(2024, 3, 9)), Date(2024, 3, 11));
}

// The last calculation goes to the settings as ISO dates and "." numbers; an older month/day/year text
// still reads, and text that is no date or number leaves the field as it was.
TEST_F(FixedIncomeBuffers, LastCalculationInTheSettings) {
    TbufUSTBill bill(Date(2024, 1, 1));
    bill.Settings = store_.get();
    bill.TransferRec.SettlementDate = Date(2024, 2, 29);
    bill.TransferRec.MaturityDate = Date(2024, 8, 29);
    bill.TransferRec.DiscountRate = 5.25;
    bill.SaveLastCalc("FixedincomeUSTBill");
    EXPECT_EQ(store_->ReadString("FixedincomeUSTBill", "TBSettlementDateText", ""), "2024-02-29");
    EXPECT_EQ(store_->ReadString("FixedincomeUSTBill", "TBDiscountRateText", ""), "5.25");

    TbufUSTBill back(Date(2020, 1, 1));
    back.Settings = store_.get();
    back.LoadLastCalc("FixedincomeUSTBill");
    EXPECT_EQ(back.TransferRec.SettlementDate, Date(2024, 2, 29));
    EXPECT_EQ(back.TransferRec.DiscountRate, 5.25);

    store_->WriteString("FixedincomeUSTBill", "TBSettlementDateText", "03/15/2024");
    store_->WriteString("FixedincomeUSTBill", "TBMaturityDateText", "15.09.2024x");
    store_->WriteString("FixedincomeUSTBill", "TBDiscountRateText", "5,25");
    TbufUSTBill old(Date(2020, 1, 1));
    old.Settings = store_.get();
    const TDateTime maturity = old.TransferRec.MaturityDate;
    old.LoadLastCalc("FixedincomeUSTBill");
    EXPECT_EQ(old.TransferRec.SettlementDate, Date(2024, 3, 15));
    EXPECT_EQ(old.TransferRec.MaturityDate, maturity);
    EXPECT_EQ(old.TransferRec.DiscountRate, 0);

    old.OptionsRec.DaysToSettlement = 5;
    old.SaveOptions("FixedincomeUSTBill");
    TbufUSTBill opts(Date(2020, 1, 1));
    opts.Settings = store_.get();
    opts.LoadOptions("FixedincomeUSTBill");
    EXPECT_EQ(opts.OptionsRec.DaysToSettlement, 5);
}

// What an earlier build kept of the three last calculations (tests/data/settings/fixed_income_last_calcs.xml,
// written from the values below in a fresh settings file): the same values write the same sections, and the
// file read back and written again into a fresh one gives them byte for byte. The values take in the forms the
// settings keep: ISO dates, "." reals of 15 digits, a float's widened figure, exponent forms, negatives, whole
// counts, the day-count index, and the options with their start switches.
TEST_F(FixedIncomeBuffers, LastCalculationsKeepTheSettingsBytesAnEarlierBuildWrote) {
    const std::filesystem::path fixture =
        std::filesystem::path(TALLYRA_TEST_DATA) / "settings" / "fixed_income_last_calcs.xml";
    // The three sections as the file holds them (the rest of it names the day, the user and the folder).
    const auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        const std::string file(std::istreambuf_iterator<char>(in), {});
        const std::string last = "</FixedincomeUSTBill>\n";
        const auto from = file.find("\t<FixedIncomeDiscountZeroBond>"), to = file.find(last);
        return from == std::string::npos || to == std::string::npos ? std::string() : file.substr(from, to + last.size() - from);
    };
    ASSERT_FALSE(bytes(fixture).empty());
    TbufZeroDiscount zero(Date(2024, 1, 2));
    {
        auto& t = zero.TransferRec;
        t.Price = 97.123456789;
        t.DiscountRate = 5.12820512820512820L;
        t.SettlementDate = Date(2024, 2, 29);
        t.CallDate = Date(2029, 3, 1);
        t.MaturityDate = Date(9999, 12, 31);
        t.Redemption = 100;
        t.CallPrice = -101.5;
        t.DayCount = 5;
        t.YieldToCall = 1e-7L;
        t.YieldToMaturity = 123456789012.345L;
        t.SimpleInterest = 0;
        t.Quantity = 0.1;
        t.TotalValue = 1.5e20;
        auto& o = zero.OptionsRec;
        o.DefaultRate = 4.3f;
        o.DefaultRedemption = 1000.25;
        o.DefaultFrequency = 3;
        o.DefaultDayCount = 2;
        o.DaysToSettlement = -5;
        o.LastCalc = false;
        o.Defaults = true;
        o.Local = false;
        o.Global = true;
        o.Publishers = false;
    }
    TbufInterestAtMaturity mat(Date(2024, 1, 2));
    {
        auto& t = mat.TransferRec;
        t.Price = 99.5;
        t.Yield = 4.25L;
        t.IssueDate = Date(1900, 1, 1);
        t.Rate = 4.3f;
        t.SettlementDate = Date(2024, 7, 4) + 0.75;
        t.DayCount = 1;
        t.MaturityDate = Date(2025, 7, 4);
        t.DirtyPrice = 100.625;
        t.AccruedInterest = -0.0001;
        t.Quantity = 250;
        t.TotalValue = 24875;
        t.TotalWithAccrual = 25156.25;
        t.MaturityInterest = 4.3;
    }
    TbufUSTBill bill(Date(2024, 1, 2));
    {
        auto& t = bill.TransferRec;
        t.Price = 98.7654321;
        t.DiscountRate = 5.25;
        t.SettlementDate = Date(2024, 3, 11);
        t.MaturityDate = Date(2024, 9, 9);
        t.YieldToMaturity = 5.39L;
        t.EquivalentYield = 5.4678901234567L;
        t.Quantity = -3;
        t.TotalValue = 296.2962963;
        t.NumberOfDays = 182;
    }
    const auto saveAll = [](TAppInfoXML& store, TbufZeroDiscount& z, TbufInterestAtMaturity& m, TbufUSTBill& b) {
        z.Settings = m.Settings = b.Settings = &store;
        z.SaveLastCalc("FixedIncomeDiscountZeroBond");
        z.SaveOptions("FixedIncomeDiscountZeroBond");
        m.SaveLastCalc("IntAtMaturity");
        b.SaveLastCalc("FixedincomeUSTBill");
        b.SaveOptions("FixedincomeUSTBill");
    };
    {
        TAppInfoXML written(dir_ / "Written.xml", dir_);
        saveAll(written, zero, mat, bill);
    }
    EXPECT_EQ(bytes(dir_ / "Written.xml"), bytes(fixture));

    std::filesystem::copy_file(fixture, dir_ / "Earlier.xml");
    TAppInfoXML earlier(dir_ / "Earlier.xml", dir_);
    TbufZeroDiscount zeroBack(Date(2000, 1, 1));
    TbufInterestAtMaturity matBack(Date(2000, 1, 1));
    TbufUSTBill billBack(Date(2000, 1, 1));
    zeroBack.Settings = matBack.Settings = billBack.Settings = &earlier;
    zeroBack.LoadLastCalc("FixedIncomeDiscountZeroBond");
    zeroBack.LoadOptions("FixedIncomeDiscountZeroBond");
    matBack.LoadLastCalc("IntAtMaturity");
    billBack.LoadLastCalc("FixedincomeUSTBill");
    billBack.LoadOptions("FixedincomeUSTBill");
    EXPECT_EQ(zeroBack.TransferRec.DayCount, 5);
    EXPECT_EQ(matBack.TransferRec.SettlementDate, Date(2024, 7, 4));
    EXPECT_EQ(billBack.TransferRec.NumberOfDays, 182);
    EXPECT_EQ(zeroBack.OptionsRec.DaysToSettlement, -5);
    {
        TAppInfoXML again(dir_ / "Again.xml", dir_);
        saveAll(again, zeroBack, matBack, billBack);
    }
    EXPECT_EQ(bytes(dir_ / "Again.xml"), bytes(fixture));
}

// Golden copy text: each line as C printf lays out its template, amounts as the US locale writes
// them, a negative amount with its minus before the currency sign.
TEST_F(FixedIncomeBuffers, TreasuryBillCopyText) {
    TbufUSTBill bill(Date(2008, 3, 28));
    bill.Title = "US T-Bill Calculator";
    auto& t = bill.TransferRec;
    t.SettlementDate = Date(2008, 3, 31);
    t.MaturityDate = Date(2008, 6, 1);
    t.DiscountRate = 9;
    t.Quantity = 10;
    bill.Calculate();
    const std::string expected =
        "US T-Bill Calculator\r\n\r\n"
        "Current Price?:                         $98.45000000\r\n"
        "Discount Rate?:                       9.00000000000%\r\n\r\n"
        "Settlement Date?:                         03/31/2008\r\n"
        "Number of Days? (#):                              62\r\n"
        "Maturity Date?:                           06/01/2008\r\n"
        "Yield-to-Maturity?:                   9.14169629253%\r\n"
        "Bond Equivalent Yield?:               9.26866429660%\r\n\r\n"
        "Present value of 10.0 T bills:\r\n"
        "$984.50\r\n";
    EXPECT_EQ(bill.GetReportText(platform::text::unitedStates()), expected);

    TbufZeroDiscount zero(Date(2024, 1, 2));
    zero.TransferRec.SettlementDate = Date(2024, 1, 2);
    zero.TransferRec.MaturityDate = Date(2024, 1, 2) + 180;
    zero.TransferRec.Redemption = 0;
    zero.TransferRec.Price = 0;
    zero.TransferRec.DiscountRate = 5;
    zero.Calculate();
    zero.TransferRec.TotalValue = -12.5;
    EXPECT_NE(zero.GetReportText(platform::text::unitedStates()).find("\r\n-$12.50\r\n"), std::string::npos);
}

// The YIELDMAT example as a copy text, every figure worked by hand on 30/360: 127 days accrued from issue,
// 355 from issue to maturity, 228 from settlement to maturity; the yield
// ((1 + 355/360 x 6.25 %) - (1.000123 + 127/360 x 6.25 %)) / (1.000123 + 127/360 x 6.25 %) x 360/228.
TEST_F(FixedIncomeBuffers, InterestAtMaturityCopyText) {
    TbufInterestAtMaturity cd(Date(2007, 11, 8));
    cd.Title = "Interest at Maturity";
    YieldmatExample(cd.TransferRec);
    cd.TransferRec.Quantity = 10;
    cd.Calculate();
    const std::string expected =
        "Interest at Maturity\r\n\r\n"
        "Current Price?:                        $100.01230000\r\n"
        "Yield-to-Maturity?:                   6.09543336915%\r\n\r\n"
        "Issue Date?:                              11/08/2007\r\n"
        "Settlement Date?:                         03/15/2008\r\n"
        "Maturity Date?:                           11/03/2008\r\n"
        "Annual Rate?:                         6.25000000000%\r\n"
        "Day Count Method?:                       30/360 NASD\r\n\r\n"
        "Dirty Price (Price + Accrued Interest):    $102.21716111\r\n"
        "Accrued Interest:                        $2.20486111\r\n"
        "Interest @ Maturity:                     $6.16319444\r\n\r\n"
        "Present value of 10.0 securities:\r\n"
        "$1,000.12 or with accrued interest $1,022.17\r\n";
    EXPECT_EQ(cd.GetReportText(platform::text::unitedStates()), expected);
}

// A zero-coupon bond at 60 over ten years on 30/360, callable at 80 after five, as a copy text; every figure
// worked by hand: the discount rate (1 - 60/100) x 360/3600, the simple interest 40/60 x 360/3600, the
// semiannual yields 2((100/60)^(1/20) - 1) and 2((80/60)^(1/10) - 1).
TEST_F(FixedIncomeBuffers, ZeroCouponCopyText) {
    TbufZeroDiscount zero(Date(2008, 2, 15));
    zero.Title = "Zero Coupon";
    auto& t = zero.TransferRec;
    t.DayCount = k30360;
    t.SettlementDate = Date(2008, 2, 15);
    t.MaturityDate = Date(2018, 2, 15);
    t.CallDate = Date(2013, 2, 15);
    t.CallPrice = 80;
    t.Price = 60;
    t.Quantity = 10;
    zero.Calculate();
    const std::string expected =
        "Zero Coupon\r\n\r\n"
        "Current Price?:                         $60.00000000\r\n"
        "Discount Rate?:                       4.00000000000%\r\n"
        "Settlement Date?:                         02/15/2008\r\n"
        "Call Date (if callable)?:                 02/15/2013\r\n"
        "Maturity Date?:                           02/15/2018\r\n"
        "Redemption Value (Par)?:               $100.00000000\r\n"
        "Call Price?:                            $80.00000000\r\n"
        "Day Count Method?:                       30/360 NASD\r\n\r\n"
        "Yield-to-Call:                        5.83720179295%\r\n"
        "Yield-to-Maturity?:                   5.17405090790%\r\n"
        "Simple Interest Equivalent:           6.66666666667%\r\n\r\n"
        "Present value of 10.0 bonds:\r\n"
        "$600.00\r\n";
    // The yields are searched as a coupon bond's at a coupon of 0: they agree with the closed forms to
    // 1e-7 points, short of the eleven decimals shown, so those two figures are compared as numbers.
    std::string text = zero.GetReportText(platform::text::unitedStates());
    for (const auto& [label, exact] : {std::pair{"Yield-to-Call:", "5.83720179295"},
                                       std::pair{"Yield-to-Maturity?:", "5.17405090790"}}) {
        SCOPED_TRACE(label);
        const auto line = text.find(label);
        ASSERT_NE(line, std::string::npos);
        const auto from = text.find_first_not_of(' ', line + std::strlen(label));
        const auto to = text.find('%', from);
        ASSERT_NE(to, std::string::npos);
        EXPECT_NEAR(PointNumber(text.substr(from, to - from)), PointNumber(exact), 1e-7);
        text.replace(from, to - from, exact);
    }
    EXPECT_EQ(text, expected);
}

}  // namespace
