// What a person reads and what the engine computes in a decimal-comma country, in a process whose C library
// follows that country (as Qt leaves it) or has been put back to "C" (as the program's start does): every
// figure and date is the formatter's, and no conversion takes the C library's separators.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "calculators/depreciation_business/general_buffers.h"
#include "cashflow/qledger_report_classes.h"
#include "cashflow/qledger_schedule_report.h"
#include "core/cash_schedule.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "equations/loan_equations.h"
#include "platform/text_format.h"
#include "tests/support/civil_date.h"
#include "tests/support/country_profile.h"
#include "tests/support/format_settings.h"

namespace {

namespace text = platform::text;

class CountryTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!CountryProfile(kDecimalCommaLocale).available())
            GTEST_SKIP() << kDecimalCommaLocale << " is not installed (build.sh generates it)";
    }
};

// The start reads the user's format from the locale Qt set, then the process's numbers are the C library's
// own again: printf and strtod write and read "." while the formatter writes ",".
TEST_F(CountryTexts, TheStartTakesTheUsersFormatThenPutsTheNumbersBackToC)
{
    CountryProfile germany(kDecimalCommaLocale);
    text::setCurrent(text::unitedStates());  // nothing read yet
    text::takeUserFormatFromLocale();
    EXPECT_EQ(text::current().decimalSeparator, ",");
    EXPECT_EQ(text::current().thousandSeparator, ".");
    EXPECT_EQ(text::current().countryCode, 49);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 1.5);
    EXPECT_STREQ(printed, "1.50");
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
    EXPECT_EQ(text::format("%.2f", {1.5}), "1,50");
}

// P(127, 63) = 127! / 64! = 2.37428706530964E124 (Python's math.perm): one decimal separator, the
// formatter's, on the screen and in the copy, whatever the C library's.
TEST_F(CountryTexts, PermutationsBeyondTwentyDigitsShowOneDecimalSeparator)
{
    for (const char* locale : {"C", kDecimalCommaLocale}) {
        CountryProfile profile(locale);
        TbufPermutationsCombinations pc;
        pc.SetData({63, 127, 0, 0});
        pc.Calculate();
        EXPECT_EQ(pc.PermutationsText(), std::string(locale) == "C" ? "2.37428706530964E124" : "2,37428706530964E124");
        EXPECT_EQ(pc.ClipboardText().find(",,"), std::string::npos) << pc.ClipboardText();
    }
    // The formatter's own separator, not the C library's.
    CountryProfile germany(kDecimalCommaLocale);
    FormatSettingsGuard us(text::unitedStates());
    TbufPermutationsCombinations pc;
    pc.SetData({63, 127, 0, 0});
    pc.Calculate();
    EXPECT_EQ(pc.PermutationsText(), "2.37428706530964E124");
}

// The cash-flow report's header: the date in the country's order and its clock ("12.18.2026 04:04:20 AM"
// before: the month first with German dots, and a 12-hour clock).
TEST_F(CountryTexts, TheScheduleReportsClockIsTheCountrysOwn)
{
    const TDateTime now = Date(2026, 12, 18) + (4 * 3600 + 4 * 60 + 20) / 86400.0;
    struct Case {
        const char* locale;
        const char* both;
        const char* time;
    } cases[] = {{"C", "12/18/2026 04:04:20 AM", "04:04:20 AM"}, {kDecimalCommaLocale, "18.12.2026 04:04:20", "04:04:20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        CountryProfile profile(c.locale);
        TAmortScheduleReportClass m;
        m.DateFormat = Masks().DateFormat(true);
        m.DisplayDate = m.DisplayTime = true;
        EXPECT_EQ(std::get<std::string>(*ScheduleReportVariable(m, "DAteAndTime", 0, now)), c.both);
        m.DisplayDate = false;
        EXPECT_EQ(std::get<std::string>(*ScheduleReportVariable(m, "DAteAndTime", 0, now)), c.time);
    }
}

// A sentence a person reads takes the formatter's separator, also once the start has put the C library's
// numbers back to "C" (it took the C library's before).
TEST_F(CountryTexts, TheAffordableHouseSentenceIsInTheUsersFormat)
{
    FormatSettingsGuard germany(*text::fromLocaleName(kDecimalCommaLocale));
    TequAffordableHouse house;
    house.SetInputs(360, 28, 36, 1200, 2400, 6, 40000, 60000);
    house.Calculate();
    EXPECT_EQ(house.ResultSentence, "Available cash is  17,9% of house price.");
}

// The day names are the formatter's: a window pinned to the United States forms says "Wednesday" whatever
// the C library's country, and a German user reads "Mittwoch" once the start has read the format.
TEST_F(CountryTexts, DayNamesAreTheFormattersOwn)
{
    {
        CountryProfile germany(kDecimalCommaLocale);
        FormatSettingsGuard us(text::unitedStates());
        EXPECT_EQ(TcalcDateMathEx::DayName(Date(2024, 1, 3)), "Wednesday");
    }
    FormatSettingsGuard germany(*text::fromLocaleName(kDecimalCommaLocale));
    EXPECT_EQ(TcalcDateMathEx::DayName(Date(2024, 1, 3)), "Mittwoch");
}

// A skip series' regular amount is the text its line shows, in the user's format: "1.234,50" is 1,234.50
// (it read 1 once the C library's numbers were "C", and 1.234 while they were Germany's).
TEST_F(CountryTexts, ASkipSeriesTakesItsRegularAmountAsTheUserWroteIt)
{
    for (const char* locale : {"C", kDecimalCommaLocale}) {
        SCOPED_TRACE(locale);
        CountryProfile profile(locale);
        TCashInputsList skip;
        TCashInputClass* e = skip.AddNew();
        e->Kind = ckPayment;
        e->Amount = 1234.5;
        e->Date = Date(2024, 1, 1);
        e->Count = 6;
        e->PmtFreq = e->CmpFreq = 6;
        e->SpecialKind = skSkipSeries;
        e->Special = std::make_unique<TSpecialSeriesClass>();
        e->Special->NumToMake = 3;
        e->Special->NumToSkip = 1;
        e->Special->RegularAmountText = text::format("%n", {1234.5});
        skip.ExpandSeries(0, 0, false);
        ASSERT_EQ(skip.Count(), 6);
        EXPECT_EQ(skip[3]->Amount, 0);
        EXPECT_EQ(skip[4]->Amount, 1234.5);
    }
}

}  // namespace
