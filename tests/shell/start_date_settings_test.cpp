// The assumed start date: each method's date, the fixed date choice and what the next start derives.
#include <filesystem>

#include <gtest/gtest.h>

#include "shell/app_info_xml.h"
#include "shell/start_date_settings.h"

namespace fs = std::filesystem;

namespace {

// Day numbers are spreadsheet serials (1900 date system): DATE(2026,12,31) = 46387 and so on.
TEST(StartDateOfMethod, EachMethodFromSpreadsheetSerials)
{
    struct Case { TDateTime today; int method; TDateTime expected; };
    const Case cases[] = {
        {46387, 0, 46387},  // 31 Dec 2026: today
        {46387, 1, 46388},  // tomorrow is 1 Jan 2027
        {46387, 2, 46357},  // 1 Dec 2026
        {46387, 3, 46388},  // first of next month crosses the year
        {45350, 1, 45351},  // 28 Feb 2024 -> 29 Feb 2024
        {45351, 2, 45323},  // 29 Feb 2024 -> 1 Feb 2024
        {45351, 3, 45352},  // -> 1 Mar 2024
        {45351, 4, 0},      // no such method
        {45351, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartDateOfMethod(c.method, c.today), c.expected) << c.today << " method " << c.method;
}

TEST(SettingsDate, TextRoundTripAndRefusals)
{
    EXPECT_EQ(SettingsDateText(46096), "03/15/2026");
    EXPECT_EQ(SettingsDateValue("03/15/2026"), 46096);
    for (const char* bad : {"", "15.03.2026", "13/01/2026", "02/30/2026", "03/15/2026x", "1/1/0"})
        EXPECT_FALSE(SettingsDateValue(bad)) << bad;
}

class StartDateStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("tallyra-startdate-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        reopen();
    }
    void TearDown() override
    {
        AppInfo.reset();
        fs::remove_all(folder);
    }
    void reopen()
    {
        AppInfo.reset();
        AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
    }
    fs::path folder;
};

TEST_F(StartDateStore, FirstStartUsesFirstOfNextMonth)
{
    EXPECT_EQ(AppInfo->Int("AssumedStartDateMthdText"), 3);
    EXPECT_EQ(AssumedStartDate(), StartDateOfMethod(3, TodayDate()));
}

TEST_F(StartDateStore, FixedDateIsStoredAndDerivedAtNextStart)
{
    AppInfo->SetBool("AssumedStartDateOptedText", true);
    TbufStartDateSettings buffer;
    TStartDateSettingsTransferRec rec;
    rec.Method = 1;
    rec.Date = 46096.75;  // 15 Mar 2026, afternoon: whole days only
    buffer.ApplyToSettings(rec);
    EXPECT_EQ(AssumedStartDate(), 46096);
    EXPECT_EQ(AppInfo->Text("AssumedStartDateDefaultText"), "03/15/2026");
    EXPECT_EQ(AppInfo->Int("AssumedStartDateMthdText"), 3);  // the method is not stored with a fixed date
    reopen();
    EXPECT_EQ(AssumedStartDate(), 46096);
}

TEST_F(StartDateStore, MethodIsStoredAndDerivedFromTheDayOfEachStart)
{
    TbufStartDateSettings buffer;
    TStartDateSettingsTransferRec rec;
    rec.Method = 1;
    rec.Date = 46096;
    buffer.ApplyToSettings(rec);
    EXPECT_EQ(AppInfo->Int("AssumedStartDateMthdText"), 1);
    EXPECT_EQ(AssumedStartDate(), TodayDate() + 1);
    reopen();
    EXPECT_FALSE(AppInfo->Bool("AssumedStartDateOptedText"));
    EXPECT_EQ(AssumedStartDate(), TodayDate() + 1);
}

TEST_F(StartDateStore, UnknownStoredMethodFallsBackToToday)
{
    AppInfo->SetInt("AssumedStartDateMthdText", 9);
    reopen();
    EXPECT_EQ(AppInfo->AssumedStartDate(), 0);
    EXPECT_EQ(AssumedStartDate(), TodayDate());
}

}  // namespace
