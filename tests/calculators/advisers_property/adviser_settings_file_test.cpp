// The settings file of the loan comparison, refinance and rental sections as the program writes it: the
// fixture tests/data/settings/advisers.xml was written by these buffers before they took their keys from
// field lists, so a change of a key, its type, its text or the order new keys are added in shows here.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "calculators/advisers_property/rental_buffer.h"
#include "calculators/advisers_property/loan_compare_buffer.h"
#include "calculators/advisers_property/refinance_buffer.h"
#include "shell/app_info_xml.h"
#include "tests/calculators/advisers_property/adviser_examples.h"
#include "tests/calculators/advisers_property/adviser_files.h"
#include "tests/support/format_settings.h"

namespace {

namespace fs = std::filesystem;

// The file's bytes from the first of the three sections to the end: what comes before is the store's own
// start (its first run's date, the data folder, the account's name).
std::string SectionBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t first = bytes.find("\t<LoanComparison>");
    return first == std::string::npos ? bytes : bytes.substr(first);
}

const fs::path kGolden = TALLYRA_TEST_DATA "/settings/advisers.xml";

class AdviserSettingsFile : public UnitedStatesFormatsTest {
protected:
    void TearDown() override
    {
        AppInfo.reset();
        UnitedStatesFormatsTest::TearDown();
    }
    // The program's store on the folder's settings file (a copy of `from` when given).
    fs::path openStore(const char* name, const fs::path& from = {})
    {
        const fs::path dir = folder.dir / name;
        fs::create_directories(dir);
        const fs::path file = dir / "Tallyra.xml";
        if (!from.empty())
            fs::copy_file(from, file);
        AppInfo = std::make_unique<TAppInfoXML>(file, dir);
        return file;
    }
    ProcessFolder folder{"advisersettings"};
};

// Inputs and options with fractions, texts, non-first choices and switches off their defaults.
void SaveExamples()
{
    TbufLoanCompare compare;
    TadvPointsTransferClass loans = adviser_examples::TwoLoans(9);
    loans.Rate2Value = 5.125f;
    loans.PointsPaidMthdSimple2Xfer = 1;
    loans.PV2Value = 87654.32;
    compare.SetTransferRec(loans);
    TLoanCompareOptions compareOptions;
    compareOptions.Switches = {false, true, false, true, false};
    compareOptions.DefaultRate = 7.25f;
    compareOptions.DefaultPoints = 1.5f;
    compareOptions.DefaultPointsPaid = 1;
    compareOptions.DefaultPYR = 7;
    compareOptions.DefaultCmpPYR = 12;
    compare.SetOptionsRec(compareOptions);
    compare.SaveLastCalc();
    compare.SaveOptions();

    TbufRefinance refinance;
    TAdvRefinTransferClass refi = adviser_examples::Refinance();
    refi.AssetValue = "Condo on Elm";
    refi.CurrentLenderValue = "First Bank";
    refi.PossibleLenderValue = "Credit Union";
    refi.MiscValue = 1234.56L;
    refi.PenaltyValue = 0.5L;
    refi.PointsValue = 1.25f;
    refi.DeductXfer = 1;
    refinance.SetTransferRec(refi);
    TRefinanceOptions refinanceOptions;
    refinanceOptions.Switches = {true, false, false, false, true};
    refinanceOptions.DefaultCurrentPYR = 7;
    refinanceOptions.DefaultAnnualRate = 6.5f;
    refinanceOptions.DefaultPoints = 2;
    refinanceOptions.DefaultDeduct = 1;
    refinanceOptions.DefaultPointsAre = 1;
    refinanceOptions.DefaultDiscRate = 3.75f;
    refinanceOptions.DefaultInvestDifference = 1;
    refinance.SetOptionsRec(refinanceOptions);
    refinance.SaveLastCalc();
    refinance.SaveOptions();

    TbufRentalAnalysis rental;
    TcalcRentalAnalysisOptionsTransferClass rentalOptions;
    rentalOptions.DefaultPmtMthd = 1;
    rentalOptions.DefaultTaxEffect = 2;
    rental.SetOptionsRec(rentalOptions);
    rental.SetSwitches({false, true, true, false, false});
    rental.SaveOptions();
}

TEST_F(AdviserSettingsFile, TheExamplesWriteTheFileByteForByte)
{
    const fs::path file = openStore("fresh");
    SaveExamples();
    AppInfo.reset();
    ASSERT_TRUE(fs::exists(kGolden));
    EXPECT_EQ(SectionBytes(file), SectionBytes(kGolden));
}

// What the file holds is read whole and written back unchanged.
TEST_F(AdviserSettingsFile, TheFileIsReadAndWrittenBackByteForByte)
{
    const fs::path file = openStore("kept", kGolden);
    {
        TbufLoanCompare compare;
        compare.LoadLastCalc();
        compare.LoadOptions();
        EXPECT_FLOAT_EQ(compare.TransferRec().Rate2Value, 5.125f);
        EXPECT_EQ(compare.OptionsRec().DefaultCmpPYR, 12);
        TbufRefinance refinance;
        refinance.LoadLastCalc();
        refinance.LoadOptions();
        EXPECT_EQ(refinance.TransferRec().PossibleLenderValue, "Credit Union");
        EXPECT_FLOAT_EQ(refinance.OptionsRec().DefaultDiscRate, 3.75f);
        TbufRentalAnalysis rental;
        rental.LoadOptions();
        EXPECT_EQ(rental.OptionsRec().DefaultTaxEffect, 2);
        EXPECT_EQ(rental.Switches(), (TStartSwitches{false, true, true, false, false}));
        // Each writes what it read over the file's keys.
        compare.SaveLastCalc();
        compare.SaveOptions();
        refinance.SaveLastCalc();
        refinance.SaveOptions();
        rental.SaveOptions();
    }
    AppInfo.reset();
    EXPECT_EQ(SectionBytes(file), SectionBytes(kGolden));
}

}  // namespace
