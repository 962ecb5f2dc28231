/*
 * Saves a coupon bond with its tax rates and per-bond flag through TTlyraFileReadWrite, and checks
 * the file against a golden copy and against what loads back. The other tests save the same
 * sample, change its text and load the result. Some missing elements are tolerated, while other
 * faults refuse the file and leave the caller's record, rates and flag as they were.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "document_test_support.h"
#include "documents/tlyra_xml_classes.h"

using namespace doctest;

namespace {

class BondDocument : public ::testing::Test {
protected:
    std::filesystem::path dir =
        freshFolder("bond-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The name becomes the Calculator attribute of the root element; a file where it is empty is
    // refused below.
    TDocumentFileHeader header{"bwc", 1, 0};
};

// Fills the record with values that differ where it matters and with flags of both kinds, so a
// field saved under another's name shows in the comparison. The golden file and the text edits
// below depend on these values.
TcalcFixedIncomeTransferRec sampleBond()
{
    TcalcFixedIncomeTransferRec r;
    r.PVValue = 98.5;
    r.YieldMaturityValue = 6.512345678L;
    r.SettlementDateValue = kJan15_2024;
    // Ten years with three leap days, 10 * 365 + 3 = 3,653, which is January 15, 2034.
    r.MaturityDateValue = kJan15_2024 + 3653;
    r.RateValue = 6.3f;
    r.RedemptionValue = 100;
    r.IssueDateValue = kJan15_2024 - 365;
    r.IssueDateChecked = true;
    r.PreviousDateValue = kJan15_2024 - 15;
    r.PreviousDateChecked = false;
    r.ConcessionPointValue = 0.5;
    r.NextDateValue = kJun30_2024;
    r.NextDateChecked = true;
    r.FrequencyXfer = 4;
    r.DayCountMthdXfer = 3;
    r.CallDateValue = kJan15_2024 + 1826;
    r.CallDateChecked = true;
    r.CallPriceValue = 102;
    r.PricedToCallValue = 1;
    r.YieldCallValue = 6.9;
    r.FirstCouponAmtValue = 31.5;
    // The coupon rate over the price, 6.3 / 98.5, in percent and given to 15 digits, as many as
    // the file's numbers keep.
    r.CurrentYieldValue = 6.39593908629442;
    r.PeriodicCouponInterestValue = 31.5;
    r.AfterTaxYieldValue = 4.2;
    r.RemainingCouponsValue = 20;
    r.TaxableEquivalentYieldValue = 8.75;
    r.BasisChangeValue = -25;
    r.DurationValue = 7.25f;
    r.PriceChangeValue = 1.75;
    r.PctChangeValue = 1.78;
    r.ModifiedDurationValue = 7.02f;
    // The angle brackets and the ampersand have to be escaped in the XML and come back unchanged.
    r.DescriptionValue = "City of Springfield GO <2034> & co";
    r.RatingsValue = "AA";
    r.CUSIPValue = "123456AB7";
    r.NotesValue = "callable at 102";
    r.DirtyPriceValue = 98.6;
    r.FeeValue = 12.5;
    r.QuantityValue = 10;
    r.AccruedInterestValue = 8.75;
    // Price plus accrued interest: 985 + 8.75 = 993.75.
    r.AccruedIntSumValue = 993.75;
    r.AnticipatedIntValue = 0;
    r.Days = "15";
    r.PriceValue = 985;
    return r;
}

// Four different rates, so two of them swapped on saving or loading would be noticed.
const TBondTaxRates kTaxes{5.75, 24, 5, 15};

// Extended and Single fields come back as their saved double.
TcalcFixedIncomeTransferRec asSaved(TcalcFixedIncomeTransferRec r)
{
    // The sample sets this yield from a long double literal; where that type is wider than double,
    // the extra digits are lost in the file and a direct comparison would fail.
    r.YieldMaturityValue = static_cast<double>(r.YieldMaturityValue);
    return r;
}

TEST_F(BondDocument, IsItsGoldenFileAndLoadsBack)
{
    TTlyraFileReadWrite rw;
    rw.SaveBondWithCoupon(path("sample.bwc"), header, sampleBond(), kTaxes, true);
    if (std::getenv("TALLYRA_UPDATE_GOLDEN"))
        writeBytes(golden("sample.bwc"), readBytes(dir / "sample.bwc"));
    std::string bytes = readBytes(dir / "sample.bwc");
    EXPECT_EQ(bytes, readBytes(golden("sample.bwc")));
    EXPECT_EQ(bytes.find("<?xml", 1), std::string::npos);
    // A Single coupon rate of 6.3 widened to double, 15 digits; names with a dot kept as they are.
    EXPECT_NE(bytes.find("\t<RateValue>6.30000019073486</RateValue>\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\t<TR.chkIssueDateValue>True</TR.chkIssueDateValue>\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\t<TR.chkPreviousDateValue>False</TR.chkPreviousDateValue>\r\n"), std::string::npos);

    TTlyraFileReadWrite reader(platform::text::decimalComma());
    TcalcFixedIncomeTransferRec back;
    TBondTaxRates taxes;
    // Starts as false, so the true expected below must have come from the file.
    bool perBond = false;
    TDocumentFileHeader unused;
    ASSERT_TRUE(reader.LoadBondWithCoupon(path("sample.bwc"), unused, back, taxes, perBond));
    EXPECT_EQ(back, asSaved(sampleBond()));
    EXPECT_EQ(taxes, kTaxes);
    EXPECT_TRUE(perBond);
}

// Takes out a whole element line, from its tab to the end of its CRLF. The search includes the
// opening bracket, so PriceValue does not match DirtyPriceValue or CallPriceValue. If the element
// is absent, the ASSERT leaves this helper alone: the text stays unchanged and the calling test
// goes on, marked as failed.
void removeElement(std::string& text, const std::string& name)
{
    auto from = text.find("\t<" + name + ">");
    ASSERT_NE(from, std::string::npos) << name;
    auto to = text.find("\r\n", from);
    text.erase(from, to + 2 - from);
}

// A missing price keeps the caller's 42, but a missing note empties the caller's text, and a
// missing per-bond element leaves the flag false. The 300-character description comes back as its
// first 255 characters.
TEST_F(BondDocument, OptionalValuesKeepTheCallersAndTextsAreCut)
{
    TTlyraFileReadWrite rw;
    TcalcFixedIncomeTransferRec saved = sampleBond();
    saved.DescriptionValue = std::string(300, 'd');
    rw.SaveBondWithCoupon(path("a.bwc"), header, saved, kTaxes, true);
    std::string text = readBytes(dir / "a.bwc");
    removeElement(text, "PriceValue");
    removeElement(text, "CouponIntPerBond");
    removeElement(text, "NotesValue");
    writeBytes(dir / "old.bwc", text);

    TcalcFixedIncomeTransferRec back;
    back.PriceValue = 42;
    back.NotesValue = "old note";
    TBondTaxRates taxes;
    bool perBond = false;
    TDocumentFileHeader unused;
    ASSERT_TRUE(rw.LoadBondWithCoupon(path("old.bwc"), unused, back, taxes, perBond));
    EXPECT_EQ(back.PriceValue, 42);
    EXPECT_FALSE(perBond);
    EXPECT_EQ(back.NotesValue, "");
    EXPECT_EQ(back.DescriptionValue, std::string(255, 'd'));
}

TEST_F(BondDocument, RefusalsChangeNoneOfTheCallersValues)
{
    TTlyraFileReadWrite rw;
    rw.SaveBondWithCoupon(path("a.bwc"), header, sampleBond(), kTaxes, true);
    const std::string good = readBytes(dir / "a.bwc");
    // Changes a fresh copy of the good text and writes it under its own name, so each file has
    // just the fault its lambda makes.
    auto variant = [&](const std::string& name, auto change) {
        std::string text = good;
        change(text);
        writeBytes(dir / name, text);
        return path(name);
    };
    // The returned lambda holds copies of both strings, as the arguments are gone by the time
    // variant calls it. If the text is not found, replace throws on the npos position, so an
    // outdated pattern fails the test instead of writing an unchanged file.
    auto replace = [](const std::string& from, const std::string& to) {
        return [=](std::string& t) { t.replace(t.find(from), from.size(), to); };
    };
    const std::string files[] = {
        variant("nofed.bwc", [](std::string& t) { removeElement(t, "FedCapGains"); }),
        variant("empty.bwc", replace("Calculator=\"bwc\"", "Calculator=\"\"")),
        variant("root.bwc",
                [](std::string& t) {
                    // The lengths are those of the searched tags, 16 with the trailing space and
                    // 17 for the end tag. Both tags change together so that the document stays
                    // well formed.
                    t.replace(t.find("<BondWithCoupon "), 16, "<BondWithCoupons ");
                    t.replace(t.find("</BondWithCoupon>"), 17, "</BondWithCoupons>");
                }),
        variant("flag.bwc", replace(">True</TR.chkIssueDateValue>", ">Yes</TR.chkIssueDateValue>")),
        variant("basis.bwc", replace("<BasisChangeValue>-25<", "<BasisChangeValue>40000<")),
        variant("date.bwc", replace("<MaturityDateValue>", "<MaturityDateValue>x")),
        variant("version.bwc", replace("MajorVersion=\"1\"", "MajorVersion=\"2\"")),
    };
    for (const auto& f : files) {
        TcalcFixedIncomeTransferRec rec;
        // Neither the defaults nor the saved rates, so a partial load of the taxes would show.
        TBondTaxRates taxes{1, 2, 3, 4};
        bool perBond = false;
        TDocumentFileHeader unused;
        EXPECT_FALSE(rw.LoadBondWithCoupon(f, unused, rec, taxes, perBond)) << f;
        EXPECT_EQ(rec, TcalcFixedIncomeTransferRec{}) << f;
        // The outer parentheses keep the macro from taking the commas in the braces as argument
        // separators.
        EXPECT_EQ(taxes, (TBondTaxRates{1, 2, 3, 4})) << f;
        EXPECT_FALSE(perBond);
        EXPECT_EQ(rw.DocumentText(), "");
    }
}

}  // namespace
