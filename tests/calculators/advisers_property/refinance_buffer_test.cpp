// The refinance model: what it hands the analysis, its texts and its files. Expected figures are
// spreadsheet CUMPRINC and CUMIPMT of the two loans over the five years until the sale (the engine pays
// cent-rounded payments, 1,413.56 and 1,135.58, hence the tolerances).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculators/advisers_property/refinance_buffer.h"
#include "tests/calculators/advisers_property/adviser_examples.h"
#include "tests/calculators/advisers_property/adviser_files.h"
#include "tests/support/key_store.h"
#include "tests/support/format_settings.h"
#include "tests/support/raised_code.h"

namespace {

// Comparing first keeps the unsigned subtraction from wrapping. Text longer than its column is
// returned uncut and pushes the rest of the row to the right.
std::string L(const std::string& s, std::size_t w) { return s + std::string(w > s.size() ? w - s.size() : 0, ' '); }
std::string R(const std::string& s, std::size_t w) { return std::string(w > s.size() ? w - s.size() : 0, ' ') + s; }

// Tests start with an empty record and their own store. The clipboard test for a fresh buffer
// depends on this, as it never sets any input.
class Refinance : public UnitedStatesFormatsTest {
protected:
    // The buffer keeps working with this store through its address, so the store is declared first
    // and destroyed last.
    KeyStore store;
    TbufRefinance buffer{&store};
    ProcessFolder folder{"refinance"};
    void calculate(const TAdvRefinTransferClass& v)
    {
        buffer.SetTransferRec(v);
        buffer.Calculate();
    }
    // Refers to the text inside the buffer's record, which the next successful calculation
    // replaces. Tests that compare before and after take a copy.
    const std::vector<std::string>& narrative() const { return buffer.TransferRec().Narrative; }
};

TEST_F(Refinance, FiveYearsPaidDownCostsAndNetSavingsMatchTheSpreadsheet)
{
    // The sample is 200,000 on both sides: 300 payments left at 7 % against 360 new payments at
    // 5.5 %, without points or closing costs.
    calculate(adviser_examples::Refinance());
    const TadvRefinance& a = buffer.Analysis();
    EXPECT_NEAR(double(a.CurrentPayment), 1413.56, 1e-9);
    EXPECT_NEAR(double(a.PossiblePayment), 1135.58, 1e-9);
    // -CUMPRINC(7 %/12, 300, 200000, 1, 60, 0) and -CUMPRINC(5.5 %/12, 360, 200000, 1, 60, 0).
    EXPECT_NEAR(double(a.CurrentPaidDown), 17675.70, 0.15);
    // The principal needs the wider tolerance because the rounding of the payment ends up there.
    // 60 x 1,135.58 is 68,134.80, while the spreadsheet's principal and interest add up to
    // 68,134.68, so about 0.12 more is paid down.
    EXPECT_NEAR(double(a.PossiblePaidDown), 15078.79, 0.15);
    // -CUMIPMT of the same.
    EXPECT_NEAR(double(a.CurrentCost), 67137.81, 0.05);
    EXPECT_NEAR(double(a.PossibleCost), 53055.89, 0.05);
    // With no points, costs or taxes in play, the net savings are simply the interest difference:
    // 67,137.81 - 53,055.89 = 14,081.92.
    EXPECT_NEAR(double(a.NetSavings), 14081.92, 0.05);
    ASSERT_EQ(narrative().size(), 5u);
    // The record must carry the same lines the analysis composes, because the clipboard text is
    // checked against the record's copy.
    EXPECT_EQ(narrative(), a.Narrative());
    EXPECT_NE(narrative()[2].find("SAVE"), std::string::npos);
    EXPECT_NE(narrative()[4].find("Bottom line? Your total net SAVINGS will be"), std::string::npos);
}

// 240,000 with 300 payments left at 7.25 % against 240,000 over 360 months at 6 % with 1 point (2,400) and
// 3,500 of closing costs, sold after 10 years: -CUMIPMT over 120 payments 158,200.70 and 133,516.38, net
// savings 158,200.70 - (133,516.38 + 2,400 + 3,500) = 18,784.32.
TEST_F(Refinance, TenYearsWithPointsAndCostsSaveTheInterestDifferenceLessBoth)
{
    TAdvRefinTransferClass v = adviser_examples::Refinance();
    // Equal balances keep the comparison to interest, points and costs, with no extra borrowed
    // amount to account for.
    v.CurrentloanbalanceValue = v.NewPVValue = 240000;
    v.CurrentRateValue = 7.25f;
    v.PossibleRateValue = 6;
    v.PointsValue = 1;
    v.MiscValue = 3500;
    v.SoldAfterValue = 10;
    calculate(v);
    const TadvRefinance& a = buffer.Analysis();
    EXPECT_NEAR(double(a.CurrentCost), 158200.70, 0.05);
    EXPECT_NEAR(double(a.PossibleCost), 133516.38 + 2400 + 3500, 0.05);  // the new loan's costs with its interest
    // The points and closing costs are already inside PossibleCost, so subtracting them again from
    // the net savings would count them twice.
    EXPECT_NEAR(double(a.NetSavings), 18784.32, 0.05);
}

// 248,300 with 312 payments left at 7.375 % against 252,800 (4,500 of closing costs borrowed) over 360 months at
// 6.125 % with 1.25 points paid at the start; interest deductible at 24 %, discounted at 4 %, sold after 6 years,
// the difference invested. A python3 decimal cent schedule of both loans, each month's interest discounted at
// 4 %/12: after tax 71,015.79 against 67,242.53 (3,160 of points x 0.76 and the 4,500 inside), a difference of
// 3,773.26; the payment difference of 254.71 invested after tax gains 1,404.93 and the 4,500 borrowed 958.76,
// so 6,136.95 saved. The deduction the lower interest loses (24 % of the discounted interest difference,
// 3,371.01) is inside the after-tax difference already. The analysis discounts through cent schedules solved
// for their present value, so its figures stand within a cent of these.
TEST_F(Refinance, TheLostDeductionIsCountedOnceInTheNetSavings)
{
    TAdvRefinTransferClass v = adviser_examples::Refinance();
    v.CurrentloanbalanceValue = 248300;
    v.PmtsRemainingValue = 312;
    v.CurrentRateValue = 7.375f;
    // The new loan is 248,300 plus the 4,500 of closing costs, so the costs are borrowed and not
    // paid in cash.
    v.NewPVValue = 252800;
    v.NumPmtsValue = 360;
    v.PossibleRateValue = 6.125f;
    // 1.25 points on 252,800 are 3,160. As they are deductible at 24 %, they weigh 3,160 x 0.76 =
    // 2,401.60 in the after-tax cost.
    v.PointsValue = 1.25f;
    v.MiscValue = 4500;
    v.DeductXfer = 0;     // deductible
    v.PointsAreXfer = 0;  // with the first payment
    v.ProTaxBracketValue = 24;
    v.DiscountRateValue = 4;
    v.SoldAfterValue = 6;
    // Investing the difference brings in two further gains, one on the lower payment and one on
    // the extra 4,500 borrowed. Both are checked on their own below.
    v.InvestDifferenceXfer = 1;
    calculate(v);
    const TadvRefinance& a = buffer.Analysis();
    EXPECT_NEAR(double(a.CurrentCost - a.PossibleCost), 3773.26, 0.015);
    EXPECT_NEAR(double(a.InvestmentGain), 1404.93, 0.01);
    EXPECT_NEAR(double(a.ExtraAmountGain), 958.76, 0.01);
    EXPECT_NEAR(double(a.LostDeductionTax), 3371.01, 0.01);
    // The three parts add up: 3,773.26 + 1,404.93 + 958.76 = 6,136.95. Taking the lost deduction
    // off once more would leave 2,765.94, which is the mistake this figure guards against.
    EXPECT_NEAR(double(a.NetSavings), 6136.95, 0.015);
    ASSERT_EQ(narrative().size(), 5u);
    // The taxes the lost deduction raises are still said; the bottom line is the net savings.
    EXPECT_NE(narrative()[2].find("will increase your taxes by $3,371.01 due to the lost deduction"), std::string::npos)
        << narrative()[2];
    const std::string bottom = narrative()[4];
    // The expected text stops before the last cent digit, because the amount may differ from
    // 6,136.95 by a cent within the tolerance above.
    EXPECT_EQ(bottom.rfind("     Bottom line? Your total net SAVINGS will be $6,136.9", 0), 0u) << bottom;
    EXPECT_TRUE(bottom.ends_with(". Why are you waiting? ")) << bottom;
}

TEST_F(Refinance, TheAnalysisReceivesTheMethodPlusTwoAndTheFrequencyCodes)
{
    TAdvRefinTransferClass v = adviser_examples::Refinance();
    v.PointsAreXfer = 1;
    v.DeductXfer = 1;
    v.InvestDifferenceXfer = 1;
    v.CurrentPYRXfer = v.PossiblePYRXfer = 9;  // Semiannually
    // Semiannual payments make these 25 and 30 years. The sample's 300 payments would mean 150
    // years at this frequency, far over the 40-year limit.
    v.PmtsRemainingValue = 50;
    v.NumPmtsValue = 60;
    // Longer than the 30 characters the asset name may have, to show that it is cut and not
    // refused.
    v.AssetValue = std::string(40, 'a');
    calculate(v);
    const TadvRefinance& a = buffer.Analysis();
    // The method code moves up by two, so choice 1 arrives as 3. The deductibility choice is
    // handed over unchanged.
    EXPECT_EQ(a.PointsAre, 3);
    EXPECT_EQ(a.InterestDeductible, 1);
    // The record counts the frequencies from 0 and the analysis from 1, so 9 becomes 10. Dropping
    // the shift would silently calculate with the neighbouring period.
    EXPECT_EQ(a.CurrentPYR, 10);
    EXPECT_EQ(a.PossiblePYR, 10);
    EXPECT_TRUE(a.InvestDifference);
    EXPECT_EQ(buffer.TransferRec().AssetValue.size(), 30u);
}

TEST_F(Refinance, ChecksComeInOrderAndKeepTheNarrative)
{
    calculate(adviser_examples::Refinance());
    const std::vector<std::string> before = narrative();
    // The table fixes the limits and the order of the checks. 480 monthly payments are exactly 40
    // years and pass, 492 are 41 years and fail. Cases with two bad inputs must report the earlier
    // check, as with both counts at zero giving 117 and not 118.
    struct Case {
        const char* name;
        void (*change)(TAdvRefinTransferClass&);
        int code;
    } cases[] = {
        {"480 months left pass", [](TAdvRefinTransferClass& v) { v.PmtsRemainingValue = 480; }, 0},
        {"492 months left", [](TAdvRefinTransferClass& v) { v.PmtsRemainingValue = 492; }, 114},
        {"possible over 40 years", [](TAdvRefinTransferClass& v) { v.NumPmtsValue = 492; }, 115},
        {"twice monthly before the zeros",
         [](TAdvRefinTransferClass& v) {
             // An otherwise empty record has zero counts and rates, which would raise 117 if the
             // zero checks ran first. Getting 116 proves that the frequencies are looked at before
             // them.
             v = TAdvRefinTransferClass{};
             v.CurrentPYRXfer = 5;
             v.PossiblePYRXfer = 3;
         },
         116},
        {"periods left", [](TAdvRefinTransferClass& v) { v.PmtsRemainingValue = 0; v.NumPmtsValue = 0; }, 117},
        {"payments", [](TAdvRefinTransferClass& v) { v.NumPmtsValue = 0; v.CurrentRateValue = 0; }, 118},
        {"current rate", [](TAdvRefinTransferClass& v) { v.CurrentRateValue = 0; v.PossibleRateValue = 0; }, 119},
        {"possible rate", [](TAdvRefinTransferClass& v) { v.PossibleRateValue = 0; }, 120},
        {"sold after 0", [](TAdvRefinTransferClass& v) { v.SoldAfterValue = 0; }, 121},
        {"sold after -1", [](TAdvRefinTransferClass& v) { v.SoldAfterValue = -1; }, 121},
        {"choice outside its list", [](TAdvRefinTransferClass& v) { v.PossiblePYRXfer = 11; }, 124},
    };
    // The good calculation is repeated for each case because the 480-month case succeeds and
    // writes a different narrative. Without the repeat, the later comparisons with the saved text
    // would fail.
    for (const Case& c : cases) {
        calculate(adviser_examples::Refinance());
        TAdvRefinTransferClass v = adviser_examples::Refinance();
        c.change(v);
        buffer.SetTransferRec(v);
        EXPECT_EQ(RaisedCode([&] { buffer.Calculate(); }), c.code) << c.name;
        // Code 0 stands for a calculation that went through, and its narrative is allowed to
        // change.
        if (c.code) {
            EXPECT_EQ(narrative(), before) << c.name;
        }
    }
    EXPECT_EQ(AdviserErrorMessage(117), "No Zero Values allowed.");
}

TEST_F(Refinance, FreshClipboardTextHasTheThreeGroupsAndNoNarrative)
{
    // The rows are 62 characters wide: 31 + 1 + 30 for the names and 45 + 1 + 16 for the figures.
    // Percentages are padded to 15 so that the sign fills the last place.
    const std::string expected =
        "Refinance Adviser\r\n\r\nGeneral Information: \r\n\r\n" + L("Asset being financed?:", 31) + " " + R("", 30) +
        "\r\n" + L("Interest & Points are?:", 45) + " " + R("Deductible", 16) + "\r\n" + L("Points are?:", 45) + " " +
        R("With First", 16) + "\r\n" + L("Property Sold After? (Yrs):", 45) + " " + R("0", 16) + "\r\n" +
        L("Projected Tax Bracket?:", 45) + " " + R("0.00", 16) + "\r\n" + L("Discount Rate?:", 45) + " " +
        R("0.0000", 15) + "%\r\n\r\n" + "Current Financing: \r\n\r\n" + L("Current lender?:", 31) + " " + R("", 30) +
        "\r\n" + L("Current loan balance?:", 45) + " " + R("$0.00", 16) + "\r\n" +
        L("Periods remaining until paid off?:", 45) + " " + R("0", 16) + "\r\n" + L("Annual Rate?:", 45) + " " +
        R("0.0000", 15) + "%\r\n" + L("Current Payment Period?:", 45) + " " + R("Monthly", 16) + "\r\n\r\n" +
        "Possible Financing: \r\n\r\n" + L("Possible lender?:", 31) + " " + R("", 30) + "\r\n" +
        L("New Loan Amount?:", 45) + " " + R("$0.00", 16) + "\r\n" + L("Number of payments due?:", 45) + " " +
        R("0", 16) + "\r\n" + L("Anticipated Annual Rate?:", 45) + " " + R("0.0000", 15) + "%\r\n" +
        L("Possible Payment Period?:", 45) + " " + R("Monthly", 16) + "\r\n" + L("Points?:", 45) + " " +
        R("0.0000", 15) + "%\r\n" + L("Misc. Closing Costs?:", 45) + " " + R("$0.00", 16) + "\r\n" +
        L("Prepayment Penalty?:", 45) + " " + R("$0.00", 16) + "\r\n\r\n";
    EXPECT_EQ(buffer.ClipboardText(), expected);
    // The label carries an ampersand that the clipboard row "Points?:" must not show.
    EXPECT_EQ(buffer.Labels().Points, "Poin&ts?:");
}

TEST_F(Refinance, ClipboardAfterACalculationEndsWithTheNarrative)
{
    calculate(adviser_examples::Refinance());
    const std::string text = buffer.ClipboardText();
    const auto& n = narrative();
    // The blank entries 1 and 3 are left out, and the last paragraph ends in a single blank
    // without a line break, unlike the loan comparison's text.
    const std::string tail = n[0] + " \r\n\r\n" + n[2] + " \r\n\r\n" + n[4] + " ";
    // Without this stop a shorter text would make the subtraction below wrap, and substr would
    // then throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find("invest the difference"), std::string::npos);
    EXPECT_NE(text.find(L("New Loan Amount?:", 45) + " " + R("$200,000.00", 16) + "\r\n"), std::string::npos);
}

TEST_F(Refinance, PrintoutHeadingsAndCentredRows)
{
    TAdvRefinTransferClass v = adviser_examples::Refinance();
    // 3.125 is exact in binary, so rounding to two decimals meets a true tie. The printout must
    // round it up to 3.13, where rounding to even would give 3.12.
    v.DiscountRateValue = 3.125f;
    calculate(v);
    platform::print::MonospaceMetrics metrics;
    platform::print::PageWriter w(AdviserPageSetup(), metrics);
    buffer.PrintPage(w, "Courier New", 10);
    const auto& doc = w.document();
    const auto texts = doc.textsOn(1);
    // Rows are looked up by their first words because label and value are printed as one text.
    auto find = [&](const std::string& prefix) { return doc.findText(1, prefix, true); };
    for (const char* heading : {"General Information: ", "Current Financing: ", "Possible Financing: "}) {
        ASSERT_TRUE(find(heading)) << heading;
        EXPECT_DOUBLE_EQ(find(heading)->x, 1.65);
    }
    const auto* deduct = find("Interest & Points are?:");
    ASSERT_TRUE(deduct);
    // The row is centred as a whole about 4.25. Since the rows are padded to the same 62
    // characters, centring them in a fixed-width font still keeps the values in one column.
    EXPECT_NEAR(deduct->x + metrics.width(deduct->text, deduct->font) / 2, 4.25, 1e-9);
    // The printout's discount rate has two decimals.
    ASSERT_TRUE(find("Discount Rate?:"));
    EXPECT_EQ(find("Discount Rate?:")->text, L("Discount Rate?:", 45) + " " + R("3.13", 15) + "%");
    // A search by prefix finds the current loan's row here, since the new loan's label begins with
    // "Anticipated". Rates on the loans keep four decimals, unlike the discount rate.
    EXPECT_EQ(find("Annual Rate?:")->text, L("Annual Rate?:", 45) + " " + R("7.0000", 15) + "%");
    // Rows follow the heading two lines down; a group ends with one more line.
    EXPECT_NEAR(find("Asset being financed?:")->y - find("General Information: ")->y, 2.0 / 6, 1e-9);
    // The last row of the group moves down one line and the group's end adds another, which makes
    // 2/6 inch.
    EXPECT_NEAR(find("Current Financing: ")->y - find("Discount Rate?:")->y, 2.0 / 6, 1e-9);
    EXPECT_DOUBLE_EQ(find("Refinance Adviser")->y, 1.5);
    // Narrative lines start at 0.5, while headings start at 1.65 and the rows are centred, so the
    // position picks out the lines to which the 85-character limit applies.
    for (const auto* item : texts)
        if (item->x == 0.5) {
            EXPECT_LE(item->text.size(), 85u);
        }
}

TEST_F(Refinance, DocumentsRoundTripAndOpenTheOlderRecordFile)
{
    TAdvRefinTransferClass v = adviser_examples::Refinance();
    v.AssetValue = "Home";
    v.CurrentLenderValue = "Old Bank";
    v.PossibleLenderValue = "New Bank";
    v.PointsValue = 1.5f;
    v.MiscValue = 2500;
    v.PenaltyValue = 750;
    v.DeductXfer = 1;
    buffer.SetTransferRec(v);
    buffer.SaveToFile(folder.path("a.ref"));
    // Loading into another buffer makes sure the values come from the file and not from the record
    // that was saved.
    TbufRefinance other{&store};
    ASSERT_TRUE(other.LoadFromFile(folder.path("a.ref")));
    EXPECT_EQ(static_cast<const TAdvRefinTransferClass&>(other.TransferRec()), v);

    RecordImage old("", 1, 0, 8643);
    // The fields are packed without alignment: the two-byte value at 3375 is followed directly by
    // a float at 3377. Names take 31 bytes, as the step from 2816 to 2847 shows, so the offsets
    // cannot be taken from an ordinary struct.
    old.text(2816, "Home").put<std::int32_t>(2847, 1).put<std::int32_t>(3111, 1).put<std::int16_t>(3375, 5);
    old.put(3377, 28.0f).put(3381, 4.0f).put<std::int32_t>(3385, 1).text(5441, "Old Bank");
    old.put(5472, 120000.0).put<std::int16_t>(5480, 300).put(5482, 7.5f).put<std::int32_t>(5486, 5);
    old.text(8310, "New Bank").put(8341, 125000.0).put<std::int16_t>(8349, 360).put(8351, 6.25f);
    // The last amount takes eight bytes from 8631 and ends at 8639, inside the 8,643-byte image.
    old.put<std::int32_t>(8355, 5).put(8619, 1.0f).put(8623, 2000.0).put(8631, 500.0);
    old.write(folder.path("old.ref"));
    ASSERT_TRUE(other.LoadFromFile(folder.path("old.ref")));
    const TAdvRefinTransferClass& r = other.TransferRec();
    // The expected fields follow the order of the offsets above, general information first, then
    // the current loan, then the possible one.
    EXPECT_EQ(r, (TAdvRefinTransferClass{"Home", 1, 1, 5, 28, 4, 1, "Old Bank", 120000, 300, 7.5f, 5, "New Bank",
                                         125000, 360, 6.25f, 5, 1, 2000, 500}));
    EXPECT_NO_THROW(other.Calculate());

    const TAdvRefinTransferClass before = other.TransferRec();
    // The images fail on signature, version, length and an amount that is not a number. They must
    // be refused before the record is touched, so the inputs loaded last have to survive all four.
    for (RecordImage bad : {RecordImage("x", 1, 0, 8643), RecordImage("", 1, 1, 8643),
                            RecordImage("", 1, 0, 8643).truncate(4000),
                            RecordImage("", 1, 0, 8643).put(5472, std::nan(""))}) {
        bad.write(folder.path("bad.ref"));
        EXPECT_EQ(RaisedCode([&] { other.LoadFromFile(folder.path("bad.ref")); }), 124);
        EXPECT_EQ(static_cast<const TAdvRefinTransferClass&>(other.TransferRec()), before);
    }
}

TEST_F(Refinance, SettingsRoundTripAndTheFirstChoicesAreWrittenToo)
{
    TAdvRefinTransferClass v = adviser_examples::Refinance();
    v.AssetValue = "Condo";
    v.DeductXfer = 1;
    v.PointsAreXfer = 1;
    buffer.SetTransferRec(v);
    buffer.SaveLastCalc();
    TbufRefinance other{&store};
    other.LoadLastCalc();
    EXPECT_EQ(static_cast<const TAdvRefinTransferClass&>(other.TransferRec()), v);

    // A return to the first choices reaches the settings.
    v.DeductXfer = v.PointsAreXfer = 0;
    // The other buffer still holds 1 for both choices from the first load. If saving skipped
    // zeros, the old settings would stay in the store and the next load would bring the 1s back.
    buffer.SetTransferRec(v);
    buffer.SaveLastCalc();
    other.LoadLastCalc();
    EXPECT_EQ(other.TransferRec().DeductXfer, 0);
    EXPECT_EQ(other.TransferRec().PointsAreXfer, 0);
    // The list runs over both saves, so its front belongs to the first one. The expected order is
    // asset name, then deductibility.
    EXPECT_EQ(store.written.front(), "lAssetText");
    EXPECT_EQ(store.written[1], "lDeductText");

    TRefinanceOptions o;
    o.Switches = {false, true, false, true, false};
    o.DefaultCurrentPYR = 7;
    o.DefaultAnnualRate = 6.5f;
    o.DefaultPoints = 2;
    o.DefaultDeduct = 1;
    o.DefaultPointsAre = 1;
    o.DefaultDiscRate = 3;
    o.DefaultInvestDifference = 1;
    buffer.SetOptionsRec(o);
    buffer.SaveOptions();
    other.LoadOptions();
    EXPECT_EQ(other.OptionsRec(), o);

    // Names and numbers are kept in separate maps of the store, so a key is removed from each to
    // cover both ways of reading.
    store.texts.erase("lCurrentLenderText");
    store.v.erase("lCurrentRateText");
    TbufRefinance third{&store};
    // These two fields are set to values the store never held, which tells a field that was kept
    // from one that was loaded or cleared.
    TAdvRefinTransferClass kept;
    kept.CurrentLenderValue = "Kept";
    kept.CurrentRateValue = 9;
    third.SetTransferRec(kept);
    third.LoadLastCalc();
    EXPECT_EQ(third.TransferRec().CurrentLenderValue, "Kept");
    EXPECT_FLOAT_EQ(third.TransferRec().CurrentRateValue, 9);
    // 70,000 does not fit the 16-bit payment count. Cut down to 16 bits it would become 4,464, a
    // believable number, so it has to be refused and not converted.
    store.v["lPmtsRemText"] = 70000;
    EXPECT_EQ(RaisedCode([&] { third.LoadLastCalc(); }), 124);
}

TEST_F(Refinance, GlobalPointsSettingMapsOntoTheTwoChoices)
{
    // The global setting has three values and this adviser two choices, so 0 and 1 both map to 0
    // and 2 maps to 1. The first pair names its type because bare braces alone would give the list
    // none.
    for (auto [global, choice] : {std::pair{0, 0}, {1, 0}, {2, 1}}) {
        TAdviserGlobals g;
        g.AmortPointsAre = global;
        g.Rate = 6;
        g.Deduct = 1;
        buffer.ApplyGlobalDefaults(g);
        EXPECT_EQ(buffer.TransferRec().PointsAreXfer, choice) << global;
        EXPECT_FLOAT_EQ(buffer.TransferRec().CurrentRateValue, 6);
        EXPECT_EQ(buffer.TransferRec().DeductXfer, 1);
    }
}

}  // namespace
