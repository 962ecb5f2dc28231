// Stored numbers a field cannot hold: the one reading rule (a field keeps its value, as for a key never stored),
// and the buffers that keep single-precision rates and small counts in the settings, each given numbers beyond
// what their fields hold. A cast of such a number is undefined behaviour that the sanitizer build reports.
#include "shell/stored_number.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "calculators/amortization/amort_flex_buffer.h"
#include "calculators/amortization/amort_summary_buffer.h"
#include "calculators/investment/cash_flows_buffers.h"
#include "calculators/investment/general_buffers.h"
#include "calculators/investment/option_buffers.h"
#include "shell/app_info_xml.h"

namespace fs = std::filesystem;

namespace {

// Each row offers a number to a field that holds 7 and states what the field holds afterwards, so
// a refused number shows up as 7 and an accepted one as itself.
TEST(StoredNumber, TheFieldTakesWhatItsTypeAndBoundsHoldAndKeepsItsValueOtherwise)
{
    // Every float converts to double exactly, so this row sits right on the limit and must come
    // back unchanged.
    const float floatMax = std::numeric_limits<float>::max();
    struct Row {
        const char* what;
        double read;
        double kept;  // what a field holding 7 keeps
    } floats[] = {
        {"a rate", 7.25, 7.25},
        {"the largest float", floatMax, floatMax},
        {"beyond a float", 1e308, 7},
        {"beyond a float, negative", -1e39, 7},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), 7},
        {"an infinity", -std::numeric_limits<double>::infinity(), 7},
    };
    // The cast here stays in range because refused rows list 7 in kept, not the number that was
    // read.
    for (const Row& r : floats)
        EXPECT_EQ(StoredNumber<float>(r.read, 7.0f), static_cast<float>(r.kept)) << r.what;
    // -99999 fits a float, so the type alone would accept it; the bounds in the third argument are
    // what refuse it.
    EXPECT_EQ(StoredNumber<float>(-99999, 7.0f, {0, 100}), 7.0f) << "a rate the field takes from 0 to 100";
    EXPECT_EQ(StoredNumber<std::int16_t>(32767, 7), 32767);
    EXPECT_EQ(StoredNumber<std::int16_t>(32768, 7), 7) << "one beyond a 16-bit count";
    EXPECT_EQ(StoredNumber<std::int8_t>(-129, 7), 7);
    // The arguments are the number read, the index to keep and the item count, so with 11 items 0
    // to 10 are valid, and 70 or -1 leaves 5.
    EXPECT_EQ(StoredIndex(10, 5, 11), 10) << "the last of eleven items";
    EXPECT_EQ(StoredIndex(70, 5, 11), 5);
    EXPECT_EQ(StoredIndex(-1, 5, 11), 5);
    EXPECT_EQ(StoredNumber<long double>(1e308, 7.0L), static_cast<long double>(1e308)) << "a long double field holds what a double read holds";
}

TEST(StoredNumber, ARunCountStopsAtTheLargestInt)
{
    EXPECT_EQ(CountedOnceMore(4), 5);
    // Adding one to INT_MAX would be signed overflow, which is undefined, so the count stays where
    // it is.
    EXPECT_EQ(CountedOnceMore(INT_MAX), INT_MAX);
}

// The program's store on a file of the test's own, every hostile key written before the buffer reads.
class StoredNumbersOfBuffers : public ::testing::Test {
protected:
    // The folder name holds only the process id, so tests run in one process share it; emptying it
    // first keeps keys stored by an earlier test or an aborted run from being read here.
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("tallyra-stored-numbers-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        AppInfo = std::make_unique<TAppInfoXML>(folder_ / "Tallyra.xml", folder_);
    }
    void TearDown() override
    {
        // The store is released before the folder that holds its file is removed.
        AppInfo.reset();
        fs::remove_all(folder_);
    }
    // Writes the same text under each key of a section. The text goes in as it stands, so a number
    // too large for the field is first met when the buffer reads it. AppInfo must already be set.
    static void store(const char* section, std::initializer_list<const char*> keys, const char* text)
    {
        for (const char* key : keys)
            AppInfo->WriteString(section, key, text);
    }

    fs::path folder_;
};

TEST_F(StoredNumbersOfBuffers, NetPresentValueKeepsItsDefaultRate)
{
    // Both numbers are ordinary doubles but lie beyond a float's limit of about 3.4e38, one on
    // each side.
    for (const char* text : {"1e308", "-1e39"}) {
        store("NetPV", {"DefaultlDefaultRateText", "DefaultlDefaultPYRText"}, text);
        TbufNPV npv;
        // Set after construction and before the load, so finding 6.5 afterwards shows that the
        // load left the field alone. 6.5 is exact in binary, so comparing for equality is sound.
        npv.OptionsRec.DefaultRate = 6.5f;
        npv.LoadOptions();
        EXPECT_EQ(npv.OptionsRec.DefaultRate, 6.5f) << text;
    }
}

TEST_F(StoredNumbersOfBuffers, AmortizationKeepsItsDefaultsAndItsSummaryRates)
{
    store("Amortization", {"lDefaultRateText", "lDefaultPointsText"}, "1e308");
    store("CommonProperties", {"RateText"}, "-1e300");
    TbufFlexAmort amort;
    // These are the values a fresh buffer starts with, taken before either load so that they can
    // be compared afterwards.
    const float rate = amort.Options.DefaultRate, points = amort.Options.DefaultPoints;
    const float shown = amort.Inputs.oedRateValue;
    amort.LoadOptions();
    amort.ApplyGlobalDefaults();
    EXPECT_EQ(amort.Options.DefaultRate, rate);
    EXPECT_EQ(amort.Options.DefaultPoints, points);
    EXPECT_EQ(amort.Inputs.oedRateValue, shown) << "the suite's rate";

    store("AmortSum", {"DiscountRateText", "TaxRateText"}, "1e308");
    // 70000 is above 65535, so no 16-bit count can hold it, signed or unsigned; cut to 16 bits it
    // would read as 4464.
    store("AmortSum", {"PeriodText"}, "70000");
    TbufAmortSummary summary;
    summary.Rec.DiscountRate = 0.05f;
    summary.Rec.TaxRate = 0.25f;
    summary.Rec.Period = 12;
    summary.LoadSettings(*AppInfo);
    EXPECT_EQ(summary.Rec.DiscountRate, 0.05f);
    EXPECT_EQ(summary.Rec.TaxRate, 0.25f);
    EXPECT_EQ(summary.Rec.Period, 12);
}

TEST_F(StoredNumbersOfBuffers, FixedIncomeKeepsItsDefaultsAndItsChoices)
{
    const char* section = "ZeroDiscount";
    store(section, {"DefaultDefaultRateText"}, "1e308");
    // 300 is above 255, so it fits no 8-bit field; cut to 8 bits it would read as 44.
    store(section, {"DefaultSettmentDaysText"}, "300");
    // 70 fits even an 8-bit field, so only a check against the number of choices can refuse it.
    store(section, {"DefaultDefaultDayCountMthdText", "DiscDayCountMthdText"}, "70");
    TbufZeroDiscount bond(45000);
    // A borrowed pointer: the fixture keeps the store until TearDown, after this buffer is gone.
    // It has to be set before the loads below.
    bond.Settings = AppInfo.get();
    bond.OptionsRec.DefaultRate = 4.5f;
    bond.OptionsRec.DaysToSettlement = 3;
    const int dayCount = bond.OptionsRec.DefaultDayCount, inputDayCount = bond.TransferRec.DayCount;
    bond.LoadOptions(section);
    bond.LoadLastCalc(section);
    EXPECT_EQ(bond.OptionsRec.DefaultRate, 4.5f);
    EXPECT_EQ(bond.OptionsRec.DaysToSettlement, 3) << "300 days do not fit the field";
    EXPECT_EQ(bond.OptionsRec.DefaultDayCount, dayCount);
    EXPECT_EQ(bond.TransferRec.DayCount, inputDayCount);
}

TEST_F(StoredNumbersOfBuffers, OptionPricingKeepsItsDefaults)
{
    TbufPricing_European_options options(45000);
    options.Settings = AppInfo.get();
    // The section is set before the keys are stored, because the same string names where they are
    // written and where LoadOptions is to find them.
    options.Section = "EuropeanOptions";
    store(options.Section.c_str(), {"DefaultDefaultVolatilityValue", "DefaultDefaultInterestValue"}, "1e308");
    store(options.Section.c_str(), {"DefaultDefaultOptionMthdText"}, "-99999");
    options.OptionsRec.DefaultVolatility = 20;
    options.OptionsRec.DefaultInterest = 5;
    const int type = options.OptionsRec.DefaultOptionType;
    options.LoadOptions();
    EXPECT_EQ(options.OptionsRec.DefaultVolatility, 20.0f);
    EXPECT_EQ(options.OptionsRec.DefaultInterest, 5.0f);
    EXPECT_EQ(options.OptionsRec.DefaultOptionType, type);
}

}  // namespace
