#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "calculators/investment/general_buffers.h"
#include "platform/page_writer.h"
#include "platform/text_format.h"
#include "tests/calculators/investment/investment_test_support.h"
#include "tests/support/civil_date.h"
#include "tests/support/raised_code.h"

namespace {

using BondBuffer = investment_test::SettingsFixture;

// Our day-count list by the spreadsheet's basis numbers.
constexpr int k30360 = 0, kActAct = 3;
constexpr int kSemiannual = 4;

// The spreadsheet's textbook bond: settlement 15-Feb-2008, maturity 15-Nov-2017, 5.75 % coupon.
void TextbookBond(TbufBondWithCoupons& b) {
    auto& t = b.TransferRec;
    t.SettlementDateValue = Date(2008, 2, 15);
    t.MaturityDateValue = Date(2017, 11, 15);
    t.CallDateValue = t.SettlementDateValue + 1;
    t.RateValue = 5.75f;
    t.RedemptionValue = 100;
    t.FrequencyXfer = kSemiannual;
    t.DayCountMthdXfer = k30360;
}

// PRICE(2008-02-15, 2017-11-15, 5.75 %, 6.5 %, 100, 2, 0) = 94.634362 and YIELD back from that price;
// a given price wins over a given yield.
TEST_F(BondBuffer, PriceAndYieldAsThePublishedFunctions) {
    TbufBondWithCoupons b(Date(2008, 2, 12));
    b.Settings = store_.get();
    TextbookBond(b);
    auto& t = b.TransferRec;
    t.YieldMaturityValue = 6.5;
    b.Calculate();
    EXPECT_NEAR(t.PVValue, 94.634362, 1e-6);
    EXPECT_EQ(b.LastSolved, kSolvedPrice);
    EXPECT_NEAR(t.PriceValue, 946.34362, 1e-5);  // per bond of 1,000

    t.PVValue = 94.634362;
    t.YieldMaturityValue = 9;
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(t.YieldMaturityValue), 6.5, 1e-6);
    EXPECT_EQ(b.LastSolved, kSolvedRate);

    // Concession points come off the price the yield is solved for; the price shown stays.
    TbufBondWithCoupons direct(Date(2008, 2, 12));
    TextbookBond(direct);
    direct.TransferRec.PVValue = 99.5;
    direct.Calculate();
    t.PVValue = 100;
    t.ConcessionPointValue = 0.5;
    b.Calculate();
    EXPECT_EQ(t.PVValue, 100);
    EXPECT_NEAR(static_cast<double>(t.YieldMaturityValue),
                static_cast<double>(direct.TransferRec.YieldMaturityValue), 1e-12);
}

// Settled on a coupon date: COUPPCD 2025-03-01, COUPNCD 2025-09-01, COUPDAYBS 0, COUPDAYSNC 180 (basis 0),
// COUPNUM 11, ACCRINT 0, PRICE(2025-03-01, 2030-09-01, 6 %, 6.5 %, 100, 2, 0) = 97.718548
// = sum of 3/1.0325^k (k = 1..11) + 100/1.0325^11.
TEST_F(BondBuffer, SettlementOnACouponDateStartsThatPeriod) {
    TbufBondWithCoupons b(Date(2025, 2, 26));
    auto& t = b.TransferRec;
    t.SettlementDateValue = Date(2025, 3, 1);
    t.MaturityDateValue = Date(2030, 9, 1);
    t.CallDateValue = t.SettlementDateValue + 1;
    t.RateValue = 6;
    t.RedemptionValue = 100;
    t.YieldMaturityValue = 6.5;
    t.FrequencyXfer = kSemiannual;
    t.DayCountMthdXfer = k30360;
    EXPECT_EQ(b.PreviousCouponDate(), Date(2025, 3, 1));
    EXPECT_EQ(b.NextCouponDate(), Date(2025, 9, 1));
    b.Calculate();
    EXPECT_NEAR(t.PVValue, 97.718548, 1e-6);
    EXPECT_EQ(t.Days, "0");
    EXPECT_EQ(t.AccruedInterestValue, 0);
    EXPECT_EQ(t.RemainingCouponsValue, 11);
    EXPECT_EQ(b.Bond.PrevCouponDate, Date(2025, 3, 1));
    EXPECT_EQ(b.Bond.NextCouponDate, Date(2025, 9, 1));
}

// DURATION(2018-07-01, 2048-01-01, 8 %, 9 %, 2, 1) = 10.9191453, MDURATION = 10.4489429;
// COUPNUM(2007-05-15, 2008-11-15, 2) = 3: the coupon paid on settlement day is not counted.
TEST_F(BondBuffer, DurationsAndRemainingCouponsAsThePublishedFunctions) {
    TbufBondWithCoupons b(Date(2018, 6, 28));
    auto& t = b.TransferRec;
    t.SettlementDateValue = Date(2018, 7, 1);
    t.MaturityDateValue = Date(2048, 1, 1);
    t.RateValue = 8;
    t.YieldMaturityValue = 9;
    t.FrequencyXfer = kSemiannual;
    t.DayCountMthdXfer = kActAct;
    t.BasisChangeValue = 100;
    b.Calculate();
    EXPECT_NEAR(t.DurationValue, 10.9191453, 2e-6);
    EXPECT_NEAR(t.ModifiedDurationValue, 10.4489429, 2e-6);
    // 100 basis points at a modified duration of 10.4489 take about 10.45 % off the price.
    EXPECT_NEAR(t.PctChangeValue, -10.4489429, 2e-6);
    EXPECT_NEAR(t.PriceChangeValue, t.PctChangeValue / 100 * t.PriceValue, 1e-9);

    TbufBondWithCoupons c(Date(2007, 5, 10));
    c.TransferRec.SettlementDateValue = Date(2007, 5, 15);
    c.TransferRec.MaturityDateValue = Date(2008, 11, 15);
    c.TransferRec.YieldMaturityValue = 5;
    c.Calculate();
    EXPECT_EQ(c.TransferRec.RemainingCouponsValue, 3);
    EXPECT_EQ(c.TransferRec.Days, "0");  // settled on a coupon date
    c.TransferRec.RateValue = 0;
    c.TransferRec.PVValue = 0;
    c.Calculate();
    EXPECT_EQ(c.TransferRec.RemainingCouponsValue, 0);
}

// ACCRINT(1-Mar-2008, 31-Aug-2008, 1-May-2008, 10 %, 1,000, 2, 0) = 16.666667: a bond issued inside its
// first period accrues from the issue date; the coupon of a full half year is 50.00 a bond.
TEST_F(BondBuffer, AccruedInterestFromTheIssueDateAndCouponAmounts) {
    TbufBondWithCoupons b(Date(2008, 4, 28));
    auto& t = b.TransferRec;
    t.IssueDateValue = Date(2008, 3, 1);
    t.IssueDateChecked = true;
    t.SettlementDateValue = Date(2008, 5, 1);
    t.MaturityDateValue = Date(2013, 8, 31);
    t.RateValue = 10;
    t.YieldMaturityValue = 10;
    t.FrequencyXfer = kSemiannual;
    t.DayCountMthdXfer = k30360;
    t.QuantityValue = 3;
    t.FeeValue = 25;
    b.Calculate();
    EXPECT_NEAR(t.AccruedInterestValue, 3 * 16.666667, 3e-6);
    EXPECT_NEAR(t.PeriodicCouponInterestValue, 3 * 50.0, 1e-9);
    EXPECT_EQ(t.Days, "61");  // the days since issue, as accrued
    EXPECT_NEAR(t.DirtyPriceValue, t.PriceValue + 16.666667, 1e-5);
    EXPECT_NEAR(t.AccruedIntSumValue, 3 * t.DirtyPriceValue + 25, 1e-9);

    b.CouponIntPerBond = true;
    t.PVValue = 0;
    b.Calculate();
    EXPECT_NEAR(t.PeriodicCouponInterestValue, 50.0, 1e-9);
}

TEST_F(BondBuffer, UnknownsCallDateAndYieldToCall) {
    TbufBondWithCoupons b(Date(2008, 2, 12));
    TextbookBond(b);
    auto& t = b.TransferRec;
    EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), 409);  // price and yield both unknown
    t.YieldMaturityValue = 6.5;
    t.CallDateChecked = true;
    t.CallDateValue = Date(2018, 11, 15);
    EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), 435);
    EXPECT_EQ(t.PVValue, 0);  // nothing solved

    // Callable at par on 15-Nov-2012, priced to call at 94.634362: the yield-to-call of that call date as
    // a bond maturing then, which is above the 6.5 % to maturity for a bond bought below par.
    t.CallDateValue = Date(2012, 11, 15);
    t.CallPriceValue = 100;
    t.PricedToCallValue = 94.634362;
    b.Calculate();
    TbufBondWithCoupons toCall(Date(2008, 2, 12));
    TextbookBond(toCall);
    toCall.TransferRec.MaturityDateValue = Date(2012, 11, 15);
    toCall.TransferRec.PVValue = 94.634362;
    toCall.Calculate();
    EXPECT_NEAR(t.YieldCallValue, static_cast<double>(toCall.TransferRec.YieldMaturityValue), 1e-9);
    EXPECT_GT(t.YieldCallValue, 6.5);
}

TEST_F(BondBuffer, OpensOffTheWeekend) {
    // 16-Dec-2026 + 3 is a Saturday, 17-Dec + 3 a Sunday: both settle on Monday 21-Dec.
    for (TDateTime today : {Date(2026, 12, 16), Date(2026, 12, 17)}) {
        TbufBondWithCoupons b(today);
        EXPECT_EQ(b.TransferRec.SettlementDateValue, Date(2026, 12, 21));
        EXPECT_GT(b.TransferRec.MaturityDateValue, b.TransferRec.SettlementDateValue);
    }
}

// The whole copy text of the textbook bond, ten bonds bought for a fee of $25.00, taxed at 24 % federal
// and 5 % state, its negative price change written "-$" although the user's form brackets it, and notes
// cut into pieces of 75 characters. The figures, from the spreadsheet's functions and closed forms:
//   PRICE(2008-02-15, 2017-11-15, 5.75 %, 6.5 %, 100, 2, 0) = 94.634362; COUPPCD 2007-11-15, COUPNCD
//   2008-05-15, COUPNUM 20; settled 92 calendar days after the previous coupon, ACCRINT on 30/360 counts 90:
//   1,000 x 5.75 % x 90/360 = 14.375 a bond, 143.75 for ten; a coupon of 1,000 x 5.75 % / 2 = 28.75 a bond.
//   Current yield 5.75 / 94.634362 = 6.0760 %; after tax (1 - 0.29) x 6.5 % = 4.6150 %; taxable equivalent
//   6.5 % / 0.71 = 9.1549 %.
//   DURATION = sum of t.CF.v^(2t) / sum of CF.v^(2t) over the 20 flows, v = 1/1.0325, t = (k - 0.5)/2:
//   7.4165; MDURATION 7.4165 / 1.0325 = 7.1830; 100 basis points move the price by -7.1830 %, that is
//   -0.071830 x 946.34 = -$67.98 a bond.
//   Price per bond 946.34; dirty 10 x (94.634362 + 1.4375) = 960.72; total 10 x 960.72 + 25 = 9,632.19.
// The accrued-interest label ends in a blank and takes one more before the days.
TEST_F(BondBuffer, ClipboardText) {
    TbufBondWithCoupons b(Date(2008, 2, 12));
    TextbookBond(b);
    b.SetTitle("Bond with Coupons Calculator");
    auto& t = b.TransferRec;
    t.YieldMaturityValue = 6.5;
    t.QuantityValue = 10;
    t.FeeValue = 25;
    b.FedIncome = 24;
    b.StateIncome = 5;
    b.Description = "US Treasury note";
    b.Ratings = "AAA";
    b.CUSIP = "912828XX1";
    b.Notes = std::string(75, 'a') + "   tail";
    b.PreviousCouponDate();
    b.NextCouponDate();
    b.Calculate();
    platform::text::FormatSettings f = platform::text::unitedStates();
    f.negCurrFormat = 0;  // "($1.00)"
    const std::string expected =
        "\t\t\t\t\t\t\t\tBond with Coupons Calculator\r\n"
        "\r\n"
        "\tCurrent Price:          \t     $94.634\tYield-to-Maturity:      \t         6.5000%\r\n"
        "\r\n"
        "\tSettlement Date:        \t  02/15/2008\tMaturity Date:          \t      11/15/2017\r\n"
        "\tCoupon Rate:            \t     5.7500%\tRedemption Value (Par): \t         $100.00\r\n"
        "\tIssue Date (or Dated Date):\t            \tFirst or Previous Coupon Date:\t  11/15/2007\r\n"
        "\tConcession Points:      \t     0.0000%\tNext Coupon Date:       \t      05/15/2008\r\n"
        "\tCoupon Frequency:       \tSemiannually\tDay Count Method:       \t     30/360 NASD\r\n"
        "\r\n"
        "\tCall Date (if callable):\t  02/16/2008\tCallable at this Amount:\t         $100.00\r\n"
        "\tPriced-to-Call:         \t      $0.000\tYield-to-Call:          \t         0.0000%\r\n"
        "\r\n"
        "\tFirst Coupon Amount:    \t    $287.500\tCurrent Yield:          \t         6.0760%\r\n"
        "\tPeriodic Coupon Interest:\t    $287.500\tAfter Tax Yield:        \t         4.6150%\r\n"
        "\tRemaining Coupons:      \t          20\tTaxable Equivalent Yield:\t         9.1549%\r\n"
        "\tDuration:               \t      7.4165\tModified Duration:      \t          7.1830\r\n"
        "\r\n"
        "\tFor every 100 basis point change:\r\n"
        "\tIt is estimated that the bond's price will change by -$67.98 or -7.2%\r\n"
        "\r\n"
        "\tDescription:            \t                                           US Treasury note\r\n"
        "\tRatings:                \t                                                        AAA\r\n"
        "\tCUSIP:                  \t                                                  912828XX1\r\n"
        "\tNumber of Bonds #:      \t                                                         10\r\n"
        "\tFee:                    \t                                                     $25.00\r\n"
        "\tPrice (Per Bond)        \t                                                    $946.34\r\n"
        "\tTotal Accrued Interest -  92 days:                                             $143.75\r\n"
        "\tDirty Price (Price + Accrued Interest):\t                                        $960.72\r\n"
        "\tTotal Trade Amount:     \t                                                  $9,632.19\r\n"
        "\r\n"
        "\tNotes:  \r\n"
        "\t" + std::string(75, 'a') + "\r\n"
        "\ttail                                              \r\n";
    EXPECT_EQ(b.GetReportText(f), expected);

    // Notes break between words, not inside one.
    b.Notes = "The coupon is paid from the escrow account held at the trustee bank until the call date.";
    const std::string text = b.GetReportText(f);
    EXPECT_NE(text.find("\tThe coupon is paid from the escrow account held at the trustee bank until\r\n"
                        "\tthe call date."),
              std::string::npos)
        << text;
}

// The page: each pair of items on one line, the second 3.6 inches after the first.
TEST_F(BondBuffer, PrintedPagePairsItems) {
    TbufBondWithCoupons b(Date(2008, 2, 12));
    TextbookBond(b);
    b.SetTitle("Bond with Coupons");
    b.TransferRec.YieldMaturityValue = 6.5;
    b.Calculate();
    platform::print::MonospaceMetrics mono;
    platform::print::PageWriter w(platform::print::PageSetup{}, mono);
    b.Print(w, "Courier New", 10, platform::text::unitedStates());
    const platform::print::PageItem *price = nullptr, *yield = nullptr, *notes = nullptr;
    for (const auto* item : w.document().textsOn(1)) {
        if (item->text == "Current Price:") price = item;
        if (item->text == "Yield-to-Maturity:") yield = item;
        if (item->text == "Notes:") notes = item;
    }
    ASSERT_TRUE(price && yield && notes);
    // The two columns (3.6 inches apart, the right one's values ending 3.4 inches on) centred on the
    // 8.5-inch page; at 0.1 inch the first sat where most printers cannot print.
    EXPECT_DOUBLE_EQ(price->x, 0.75);
    EXPECT_DOUBLE_EQ(yield->x, 4.35);
    EXPECT_DOUBLE_EQ(notes->x, 0.75);
    EXPECT_DOUBLE_EQ(price->y, yield->y);
    EXPECT_GT(notes->y, price->y);
    EXPECT_EQ(w.document().pageCount, 1);
}

// No text of the printed page runs into its neighbour on the line, with every detail filled in, in the
// default font and a larger one: a label ends before its value starts and a left-hand value before the
// right-hand label.
TEST_F(BondBuffer, PrintedTextsKeepClearOfEachOther) {
    TbufBondWithCoupons b(Date(2008, 2, 12));
    TextbookBond(b);
    b.SetTitle("Bond with Coupons");
    b.TransferRec.YieldMaturityValue = 6.5;
    b.TransferRec.QuantityValue = 1000;
    b.TransferRec.FeeValue = 12345.67;
    b.TransferRec.IssueDateChecked = true;
    b.TransferRec.IssueDateValue = Date(2007, 8, 15);
    b.Description = std::string(40, 'D');
    b.CUSIP = "123456AB7";
    b.Ratings = "AAA";
    b.Calculate();
    for (int size : {10, 12, 14}) {
        SCOPED_TRACE(size);
        platform::print::MonospaceMetrics mono;
        platform::print::PageWriter w(platform::print::PageSetup{}, mono);
        b.Print(w, "Courier New", size, platform::text::unitedStates());
        std::map<double, std::vector<const platform::print::PageItem*>> lines;
        for (const auto* item : w.document().textsOn(1))
            if (!item->text.empty()) lines[item->y].push_back(item);
        ASSERT_GT(lines.size(), 10u);
        for (auto& [y, items] : lines) {
            std::sort(items.begin(), items.end(), [](auto* a, auto* c) { return a->x < c->x; });
            for (std::size_t i = 1; i < items.size(); ++i) {
                const double end = items[i - 1]->x + mono.width(items[i - 1]->text, items[i - 1]->font);
                EXPECT_LT(end, items[i]->x)
                    << "\"" << items[i - 1]->text << "\" runs into \"" << items[i]->text << "\"";
            }
        }
    }
}

}  // namespace

namespace {

// A document gives back the four tax rates each in its own field, the details and the switch; a
// document with a frequency outside the list is refused and changes nothing.
TEST_F(BondBuffer, DocumentKeepsTaxRatesDetailsAndRefusesBadChoices) {
    TbufBondWithCoupons b(Date(2008, 2, 12));
    TextbookBond(b);
    b.TransferRec.YieldMaturityValue = 6.5;
    b.Calculate();
    b.StateIncome = 5.75;
    b.FedIncome = 24;
    b.StateCapGains = 5;
    b.FedCapGains = 15;
    b.CUSIP = "912828XX1";
    b.Notes = "held to maturity";
    b.CouponIntPerBond = true;
    const std::string file = (dir_ / "bond.bwc").string();
    ASSERT_TRUE(b.SaveFile(file)) << b.LastError;

    TbufBondWithCoupons back(Date(2030, 1, 1));
    ASSERT_TRUE(back.LoadFile(file)) << back.LastError;
    EXPECT_EQ(back.StateIncome, 5.75);
    EXPECT_EQ(back.FedIncome, 24);
    EXPECT_EQ(back.StateCapGains, 5);
    EXPECT_EQ(back.FedCapGains, 15);
    EXPECT_EQ(back.CUSIP, "912828XX1");
    EXPECT_EQ(back.Notes, "held to maturity");
    EXPECT_TRUE(back.CouponIntPerBond);
    EXPECT_NEAR(back.TransferRec.PVValue, 94.634362, 1e-6);
    EXPECT_EQ(back.TransferRec.MaturityDateValue, Date(2017, 11, 15));

    b.TransferRec.FrequencyXfer = 9;
    ASSERT_TRUE(b.SaveFile(file));
    const auto before = back.TransferRec;
    EXPECT_FALSE(back.LoadFile(file));
    EXPECT_FALSE(back.LastError.empty());
    EXPECT_EQ(back.TransferRec, before);
    EXPECT_FALSE(back.LoadFile((dir_ / "missing.bwc").string()));
}

}  // namespace
