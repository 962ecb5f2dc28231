#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/date_math.h"
#include "core/finance_equations.h"

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

}  // namespace

TEST(DateMathCalendar, DayNumbersMatchSpreadsheetSerials)
{
    EXPECT_EQ(D(1899, 12, 30), 0.0);
    EXPECT_EQ(D(2000, 1, 1), 36526.0);  // a spreadsheet's DATE(2000,1,1)
    EXPECT_EQ(D(2024, 2, 29), 45351.0);
    EXPECT_EQ(date_math::DayOfWeek(D(2024, 1, 1)), 2);  // a Monday
    const date_math::TCivilDate c = date_math::Decode(45351.75);
    EXPECT_EQ(c.Year, 2024);
    EXPECT_EQ(c.Month, 2);
    EXPECT_EQ(c.Day, 29);
    EXPECT_EQ(date_math::Decode(-1.5).Day, 29);  // the day before day 0, whatever the time
}

// Every day of the calendar's range decodes to the day after its predecessor and encodes back.
TEST(DateMathCalendar, EveryDayDecodesToTheNextCalendarDay)
{
    date_math::TCivilDate previous = date_math::Decode(D(1, 1, 1));
    ASSERT_EQ(previous.Year * 10000 + previous.Month * 100 + previous.Day, 10101);
    for (double day = D(1, 1, 1) + 1; day <= D(9999, 12, 31); ++day) {
        const date_math::TCivilDate c = date_math::Decode(day);
        const bool nextDay = c.Year == previous.Year && c.Month == previous.Month && c.Day == previous.Day + 1;
        const bool nextMonth = c.Day == 1 && previous.Day == date_math::DaysInMonth(previous.Year, previous.Month) &&
                               ((c.Year == previous.Year && c.Month == previous.Month + 1) ||
                                (c.Year == previous.Year + 1 && c.Month == 1 && previous.Month == 12));
        ASSERT_TRUE(nextDay || nextMonth) << day;
        ASSERT_EQ(date_math::Encode(c.Year, c.Month, c.Day), day);
        previous = c;
    }
}

TEST(DateMathCalendar, OutOfRangeDatesRaiseCodedError)
{
    TcalcDateMathEx dm;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double bad : {nan, std::numeric_limits<double>::infinity(), 1e9, -1e9}) {
        EXPECT_THROW(dm.NextDate(fcMonthly, bad), EFinanceException);
        EXPECT_THROW(dm.PeriodsBetween(fcMonthly, D(2024, 1, 1), bad), EFinanceException);
        EXPECT_THROW(TcalcDateMathEx::Days30360(1, bad, D(2024, 1, 1)), EFinanceException);
    }
    EXPECT_THROW(date_math::Encode(2023, 2, 29), EFinanceException);
    EXPECT_THROW(TcalcDateMathEx::AddMonths(0, 0, D(9999, 12, 31) + 1), EFinanceException);
    // Month steps that leave the last year raise; the last month itself is still reached.
    EXPECT_EQ(dm.NextDate(fcMonthly, D(9999, 11, 15)), D(9999, 12, 15));
    EXPECT_THROW(dm.NextDate(fcSemiannually, D(9999, 7, 1)), EFinanceException);
    EXPECT_THROW(dm.NextDate(fcMonthly, D(9999, 12, 1)), EFinanceException);
    try {
        dm.PrevDate(fcAnnually, D(1, 1, 1));
        FAIL();
    } catch (const EFinanceException& e) {
        EXPECT_EQ(e.Code(), 414);
    }
}

TEST(DateMathCalendar, MonthHelpersAndYearAddition)
{
    EXPECT_EQ(TcalcDateMathEx::AddYears(1, D(2024, 2, 29)), D(2025, 2, 28));
    EXPECT_EQ(TcalcDateMathEx::AddYears(4, D(2024, 2, 29)), D(2028, 2, 29));
    EXPECT_EQ(TcalcDateMathEx::AddMonths(-1, 0, D(2024, 3, 31)), D(2024, 2, 29));
    EXPECT_EQ(TcalcDateMathEx::AddMonths(13, -2, D(2024, 1, 31)), D(2023, 2, 28));
    EXPECT_EQ(TcalcDateMathEx::AddMonths(-14, 0, D(2024, 1, 15)), D(2022, 11, 15));
    EXPECT_EQ(TcalcDateMathEx::FirstOfNextMonth(D(2023, 12, 15)), D(2024, 1, 1));
    EXPECT_EQ(TcalcDateMathEx::FirstOfMonth(D(2023, 12, 15)), D(2023, 12, 1));
    EXPECT_EQ(TcalcDateMathEx::LastDayOfMonth(D(2100, 2, 3)), D(2100, 2, 28));
    EXPECT_TRUE(TcalcDateMathEx::IsLastDayOfFebruary(D(2000, 2, 29)));
    EXPECT_FALSE(TcalcDateMathEx::IsLastDayOfFebruary(D(2024, 2, 28)));
    EXPECT_TRUE(TcalcDateMathEx::IsLastDayOfMonth(D(2024, 4, 30)));
}

TEST(DateMathSetup, BaseDateAndDayFlags)
{
    TcalcDateMathEx dm;
    dm.SetBaseDate(D(2023, 4, 30));
    EXPECT_TRUE(dm.MonthEndFollowing);
    EXPECT_EQ(dm.AnchorDay, 30);
    dm.SetBaseDate(D(2023, 1, 30));
    EXPECT_FALSE(dm.MonthEndFollowing);
    dm.SetDay28(true);
    dm.SetDay30(true);
    EXPECT_FALSE(dm.Day28Flag);
    EXPECT_TRUE(dm.Day30Flag);
    dm.SetDay29(false);  // already false: the others stay
    EXPECT_TRUE(dm.Day30Flag);
}

TEST(DateMathMonthly, MonthEndFollowingFromJanuary31)
{
    for (int year : {2023, 2024}) {
        TcalcDateMathEx dm;
        dm.SetBaseDate(D(year, 1, 31));
        const std::vector<TDateTime> expected = {D(year, 2, year == 2024 ? 29 : 28), D(year, 3, 31),
                                                 D(year, 4, 30), D(year, 5, 31)};
        TDateTime date = D(year, 1, 31);
        for (TDateTime want : expected) {
            date = dm.NextDate(fcMonthly, date);
            EXPECT_EQ(date, want) << year;
        }
        for (auto it = expected.rbegin() + 1; it != expected.rend(); ++it) {
            date = dm.PrevDate(fcMonthly, date);
            EXPECT_EQ(date, *it) << year;
        }
        EXPECT_EQ(dm.PrevDate(fcMonthly, date), D(year, 1, 31));
    }
}

TEST(DateMathMonthly, AnchorDayComesBackAfterFebruary)
{
    TcalcDateMathEx dm;
    dm.SetBaseDate(D(2023, 1, 30));
    EXPECT_EQ(dm.NextDate(fcMonthly, D(2023, 1, 30)), D(2023, 2, 28));
    EXPECT_EQ(dm.NextDate(fcMonthly, D(2023, 2, 28)), D(2023, 3, 30));
    EXPECT_EQ(dm.NextDate(fcQuarterly, D(2023, 2, 28)), D(2023, 5, 30));
    EXPECT_EQ(dm.PrevDate(fcMonthly, D(2023, 3, 30)), D(2023, 2, 28));
    EXPECT_EQ(dm.PrevDate(fcMonthly, D(2023, 2, 28)), D(2023, 1, 30));
    EXPECT_EQ(dm.PrevDate(fcQuarterly, D(2023, 2, 28)), D(2022, 11, 30));
}

TEST(DateMathMonthly, PrevDateShortMonthRules)
{
    struct TCase {
        bool Following;
        std::uint16_t Anchor;
        std::uint8_t Code;
        TDateTime From;
        TDateTime Expected;
    };
    const TCase cases[] = {
        {true, 30, fcMonthly, D(2023, 4, 30), D(2023, 3, 31)},
        {false, 30, fcMonthly, D(2023, 4, 30), D(2023, 3, 30)},
        {true, 29, fcMonthly, D(2023, 4, 29), D(2023, 3, 29)},
        {true, 28, fcBiMonthly, D(2023, 2, 28), D(2022, 12, 31)},
        {false, 31, fcQuarterly, D(2023, 2, 28), D(2022, 11, 30)},  // the anchor is capped in November
        {false, 29, fcSemiannually, D(2024, 2, 29), D(2023, 8, 29)},
        {true, 15, fcFourMonth, D(2023, 6, 15), D(2023, 2, 15)},
    };
    for (const TCase& c : cases) {
        TcalcDateMathEx dm;
        dm.MonthEndFollowing = c.Following;
        dm.AnchorDay = c.Anchor;
        EXPECT_EQ(dm.PrevDate(c.Code, c.From), c.Expected) << int(c.Code) << " from " << c.From;
    }
}

TEST(DateMathStepping, FixedDayAndYearlyCodes)
{
    TcalcDateMathEx dm;
    dm.SetBaseDate(D(2024, 2, 29));
    EXPECT_EQ(dm.NextDate(fcWeekly, D(2024, 2, 29)), D(2024, 3, 7));
    EXPECT_EQ(dm.NextDate(fcBiWeekly, D(2024, 2, 29)), D(2024, 3, 14));
    EXPECT_EQ(dm.NextDate(fcEvery4Weeks, D(2024, 2, 29)), D(2024, 3, 28));
    EXPECT_EQ(dm.NextDate(fcDaily, D(2024, 2, 29) + 0.5), D(2024, 3, 1));
    EXPECT_EQ(dm.NextDate(fcAnnually, D(2024, 2, 29)), D(2025, 2, 28));
    EXPECT_EQ(dm.NextDate(fcAnnually, D(2027, 2, 28)), D(2028, 2, 29));  // month end followed
    EXPECT_EQ(dm.PrevDate(fcAnnually, D(2024, 2, 29)), D(2023, 2, 28));
    dm.MonthEndFollowing = false;
    EXPECT_EQ(dm.NextDate(fcAnnually, D(2027, 2, 28)), D(2028, 2, 28));
    EXPECT_EQ(dm.NextDate(fcSemiannually, D(2024, 8, 31)), D(2025, 2, 28));
}

TEST(DateMathTwiceMonthly, RuleExamples)
{
    struct TCase {
        int Rule;
        bool Forward;
        TDateTime From;
        TDateTime Expected;
    };
    const TCase cases[] = {
        {0, true, D(2024, 3, 15), D(2024, 4, 1)},
        {0, true, D(2024, 3, 1), D(2024, 3, 15)},
        {0, false, D(2024, 3, 1), D(2024, 2, 15)},
        {0, false, D(2024, 3, 20), D(2024, 3, 15)},
        {1, true, D(2024, 3, 1), D(2024, 3, 16)},
        {1, false, D(2024, 3, 16), D(2024, 3, 1)},
        {2, true, D(2024, 1, 31), D(2024, 2, 15)},
        {2, true, D(2023, 2, 15), D(2023, 2, 28)},
        {2, true, D(2024, 2, 15), D(2024, 2, 29)},
        {2, false, D(2024, 3, 15), D(2024, 2, 29)},
        {2, false, D(2024, 3, 31), D(2024, 3, 15)},
        // 1 January 2024 is a Monday; 1 February 2024 a Thursday; 1 December 2023 a Friday.
        {3, true, D(2023, 12, 31), D(2024, 1, 1)},
        {3, true, D(2024, 1, 1), D(2024, 1, 15)},
        {3, true, D(2024, 1, 15), D(2024, 2, 5)},
        {3, false, D(2024, 1, 1), D(2023, 12, 18)},
        {3, false, D(2024, 1, 10), D(2024, 1, 1)},
        {7, true, D(2024, 1, 1), D(2024, 1, 5)},  // 1st & 3rd Fri.
        {8, true, D(2024, 1, 1), D(2024, 1, 8)},  // 2nd & 4th Mon.
        {8, true, D(2024, 1, 8), D(2024, 1, 22)},
        {8, false, D(2024, 1, 8), D(2023, 12, 25)},
        {13, true, D(2023, 2, 14), D(2023, 2, 28)},
        {13, true, D(2023, 1, 31), D(2023, 2, 15)},
        {13, true, D(2023, 1, 20), D(2023, 2, 5)},
        {13, false, D(2023, 3, 15), D(2023, 2, 28)},
        {13, false, D(2023, 3, 10), D(2023, 2, 25)},
    };
    for (const TCase& c : cases) {
        TcalcDateMathEx dm;
        dm.TwiceMonthlyRule = static_cast<std::uint8_t>(c.Rule);
        const TDateTime got = c.Forward ? dm.NextDate(fcTwiceMonthly, c.From) : dm.PrevDate(fcTwiceMonthly, c.From);
        EXPECT_EQ(got, c.Expected) << "rule " << c.Rule << (c.Forward ? " next from " : " prev from ") << c.From;
    }
}

TEST(DateMathStepping, PrevDateUndoesNextDateOverTwoYears)
{
    struct TSeries {
        std::uint8_t Code;
        std::uint8_t Rule;
        TDateTime Start;
    };
    std::vector<TSeries> series = {{fcMonthly, 13, D(2023, 1, 31)},   {fcMonthly, 13, D(2023, 1, 15)},
                                   {fcBiMonthly, 13, D(2023, 8, 31)}, {fcQuarterly, 13, D(2023, 11, 30)},
                                   {fcFourMonth, 13, D(2023, 2, 28)}, {fcSemiannually, 13, D(2024, 2, 29)},
                                   {fcAnnually, 13, D(2024, 2, 29)},  {fcWeekly, 13, D(2024, 2, 29)}};
    for (std::uint8_t rule = 0; rule <= 13; ++rule)
        series.push_back({fcTwiceMonthly, rule, rule == 2 || rule == 13 ? D(2024, 1, 15) : D(2023, 12, 1)});
    for (const TSeries& s : series) {
        TcalcDateMathEx dm;
        dm.SetBaseDate(s.Start);
        dm.TwiceMonthlyRule = s.Rule;
        std::vector<TDateTime> dates = {s.Code == fcTwiceMonthly ? dm.NextDate(s.Code, s.Start) : s.Start};
        for (int k = 0; k < 48; ++k)
            dates.push_back(dm.NextDate(s.Code, dates.back()));
        for (std::size_t k = dates.size() - 1; k > 0; --k)
            ASSERT_EQ(dm.PrevDate(s.Code, dates[k]), dates[k - 1])
                << "code " << int(s.Code) << " rule " << int(s.Rule) << " at " << dates[k];
    }
}

// A series steps on its calendar day without decoding: the kept day must stay the date's own, from any
// day of the month, across a year's end and a leap February, and the step past the year 9999 raises.
TEST(DateMathStepping, MonthStepKeepsTheCalendarDay)
{
    const struct {
        std::uint8_t Code;
        TDateTime Start;
        bool MonthEnd;
    } cases[] = {{fcMonthly, D(2023, 11, 1), false},  {fcMonthly, D(2023, 10, 27), false},
                 {fcMonthly, D(2023, 12, 28), false}, {fcMonthly, D(2024, 1, 31), true},
                 {fcMonthly, D(2024, 1, 30), false},  {fcQuarterly, D(2023, 11, 15), false},
                 {fcSemiannually, D(2023, 8, 31), true}};
    for (const auto& c : cases) {
        TcalcDateMathEx dm;
        dm.SetBaseDate(c.Start);
        dm.MonthEndFollowing = c.MonthEnd;
        date_math::TCivilDate civil = date_math::Decode(c.Start);
        TDateTime stepped = c.Start, plain = c.Start;
        for (int k = 0; k < 30; ++k) {
            stepped = dm.NextMonthDate(c.Code, stepped, civil);
            plain = dm.NextDate(c.Code, plain);
            ASSERT_EQ(stepped, plain) << "from " << c.Start << " step " << k;
            const date_math::TCivilDate d = date_math::Decode(stepped);
            ASSERT_TRUE(d.Year == civil.Year && d.Month == civil.Month && d.Day == civil.Day) << stepped;
        }
    }
    TcalcDateMathEx dm;
    date_math::TCivilDate last = date_math::Decode(D(9999, 12, 15));
    EXPECT_THROW(dm.NextMonthDate(fcMonthly, D(9999, 12, 15), last), EFinanceException);
    date_math::TCivilDate before = date_math::Decode(D(9999, 11, 15));
    EXPECT_EQ(dm.NextMonthDate(fcMonthly, D(9999, 11, 15), before), D(9999, 12, 15));
}

TEST(DateMathPeriods, PeriodsAndOddDays)
{
    TcalcDateMathEx dm;
    EXPECT_EQ(dm.PeriodsBetween(fcMonthly, D(2024, 1, 15), D(2024, 4, 15)), 3);
    EXPECT_EQ(dm.OddDays, 0);
    EXPECT_EQ(dm.PeriodsBetween(fcMonthly, D(2024, 1, 10), D(2024, 4, 15)), 3);
    EXPECT_EQ(dm.WholePeriods, 3);
    EXPECT_EQ(dm.OddDays, 5);
    EXPECT_NEAR(static_cast<double>(dm.FractionalPeriods), 3.0 + 5.0 / 30.0, 1e-15);

    EXPECT_EQ(dm.PeriodsBetween(fcDaily, D(2024, 1, 10), D(2024, 4, 15)), 0);
    EXPECT_EQ(dm.OddDays, 96);
    EXPECT_EQ(dm.PeriodsBetween(fcWeekly, D(2024, 1, 1), D(2024, 1, 24)), 3);
    EXPECT_EQ(dm.OddDays, 2);
    EXPECT_EQ(dm.PeriodsBetween(fcAnnually, D(2020, 2, 29), D(2024, 2, 29)), 4);
    EXPECT_EQ(dm.PeriodsBetween(fcMonthly, D(2024, 4, 15), D(2024, 4, 15)), 0);
    EXPECT_EQ(dm.FractionalPeriods, 0.0L);
    // An end before the start counts nothing and ends.
    EXPECT_EQ(dm.PeriodsBetween(fcMonthly, D(2024, 4, 15), D(2024, 1, 15)), 0);
    EXPECT_EQ(dm.PeriodsBetween(fcExactSimple, D(2024, 4, 15), D(2024, 1, 15)), 0);
}

// The count is the number of steps back from the end that stay on or after the start, and the odd
// days run from the start to the last of them: checked against that stepping for ends before the
// 28th (where no month-end rule applies) and every fixed-length code, over spans of up to 30 years.
TEST(DateMathPeriods, CountIsTheStepsBackFromTheEnd)
{
    TcalcDateMathEx dm;
    for (std::uint8_t code : {fcWeekly, fcBiWeekly, fcEvery4Weeks, fcMonthly, fcBiMonthly, fcQuarterly, fcFourMonth,
                              fcSemiannually, fcAnnually}) {
        for (int k = 0; k < 3000; ++k) {
            const TDateTime start = D(1996, 1, 1) + (k * 7919) % 9000;
            TDateTime end = start + (k * 104729) % 11000;
            const bool fixed = code == fcWeekly || code == fcBiWeekly || code == fcEvery4Weeks;
            if (!fixed && date_math::Decode(end).Day >= 28)
                end -= 5;
            int steps = 0;
            TDateTime last = end;
            for (TDateTime prev = dm.PrevDate(code, end); prev >= start; prev = dm.PrevDate(code, prev)) {
                last = prev;
                ++steps;
            }
            ASSERT_EQ(dm.PeriodsBetween(code, start, end), steps) << int(code) << " " << start << " " << end;
            if (end > start) {
                ASSERT_EQ(dm.OddDays, static_cast<int>(last - start)) << int(code) << " " << start << " " << end;
            }
        }
    }
}

// Ends on the 28th to the 31st take the month-end rules (a 30-day month, February, leap years, the
// series' own day after February): the count and the date it reaches are still those of stepping
// back one period at a time, for every month-stepping code, with month-end following on and off.
TEST(DateMathPeriods, MonthEndCountIsTheStepsBackFromTheEnd)
{
    TcalcDateMathEx dm;
    for (std::uint8_t code : {fcMonthly, fcBiMonthly, fcQuarterly, fcFourMonth, fcSemiannually}) {
        for (const bool following : {true, false}) {
            for (const int anchor : {1, 15, 28, 29, 30, 31}) {
                dm.MonthEndFollowing = following;
                dm.AnchorDay = static_cast<std::uint16_t>(anchor);
                for (int k = 0; k < 400; ++k) {
                    const int endYear = 2019 + k % 7;  // 2020 and 2024 leap, 2100 below is not
                    const int endMonth = 1 + (k / 7) % 12;
                    const int endDay = std::min(28 + k % 4, date_math::DaysInMonth(endYear, endMonth));
                    const TDateTime end = D(k % 5 == 0 ? endYear + 80 : endYear, endMonth, endDay);
                    const date_math::TCivilDate e = date_math::Decode(end);
                    // starts a whole number of months before (where the day decides) and in between
                    const int back = (k * 37) % 480;
                    const int startDays[] = {1, 15, 27, 28, 29, 30, 31};
                    const int want = startDays[k % 7];
                    const int total = e.Year * 12 + (e.Month - 1) - back;
                    const int sy = total / 12, sm = total % 12 + 1;
                    const TDateTime start = D(sy, sm, std::min(want, date_math::DaysInMonth(sy, sm)));
                    int steps = 0;
                    TDateTime last = end;
                    for (TDateTime prev = dm.PrevDate(code, end); prev >= start; prev = dm.PrevDate(code, prev)) {
                        last = prev;
                        ++steps;
                    }
                    TDateTime reached = 0;
                    ASSERT_EQ(dm.CountBack(code, start, end, reached), steps)
                        << int(code) << " " << following << " " << anchor << " " << start << " " << end;
                    ASSERT_EQ(reached, last) << int(code) << " " << following << " " << anchor << " " << start << " "
                                             << end;
                }
            }
        }
    }
}

// The shortcut answers only where it equals the steps back from the end with no odd days; it
// declines ends on the 28th or later (month-end rules) and spans that are not whole periods.
TEST(DateMathPeriods, WholeMonthStepsAgreesWithStepsBack)
{
    TcalcDateMathEx dm;
    int answered = 0;
    for (std::uint8_t code : {fcMonthly, fcBiMonthly, fcQuarterly, fcFourMonth, fcSemiannually, fcAnnually}) {
        const int months = MonthsPerPeriodTable[code];
        for (int k = 0; k < 2000; ++k) {
            const date_math::TCivilDate s = date_math::Decode(D(1996, 1, 1) + (k * 7919) % 9000);
            const date_math::TCivilDate e = date_math::Decode(D(s.Year, s.Month, 1) + (k * 104729) % 11000);
            const date_math::TCivilDate ends[] = {e, {e.Year, e.Month, s.Day}};
            for (const date_math::TCivilDate& end : ends) {
                const std::int32_t whole = date_math::WholeMonthSteps(months, s, end);
                if (whole < 0)
                    continue;
                ++answered;
                const TDateTime from = D(s.Year, s.Month, s.Day), to = D(end.Year, end.Month, end.Day);
                ASSERT_EQ(dm.PeriodsBetween(code, from, to), whole) << int(code) << " " << from << " " << to;
                ASSERT_EQ(dm.OddDays, 0);
            }
        }
    }
    EXPECT_GT(answered, 1000);
    using date_math::WholeMonthSteps;
    EXPECT_EQ(WholeMonthSteps(1, {2024, 1, 28}, {2024, 2, 28}), -1);
    EXPECT_EQ(WholeMonthSteps(3, {2024, 1, 15}, {2024, 3, 15}), -1);
    EXPECT_EQ(WholeMonthSteps(1, {2024, 3, 15}, {2024, 1, 15}), -1);
    EXPECT_EQ(WholeMonthSteps(1, {2024, 3, 15}, {2024, 3, 15}), -1);
    EXPECT_EQ(WholeMonthSteps(12, {2020, 2, 15}, {2024, 2, 15}), 4);
}

TEST(DateMathPeriods, MonthEndSeriesCountsWholeMonths)
{
    TcalcDateMathEx dm;
    dm.SetBaseDate(D(2024, 1, 30));  // following off
    // The 30th to the last day of February is a whole period of that series.
    EXPECT_EQ(dm.PeriodsBetween(fcMonthly, D(2024, 1, 30), D(2024, 2, 29)), 1);
    EXPECT_EQ(dm.OddDays, 0);
    dm.SetBaseDate(D(2024, 1, 31));  // following on
    EXPECT_EQ(dm.PeriodsBetween(fcMonthly, D(2024, 1, 31), D(2024, 4, 30)), 3);
    EXPECT_EQ(dm.OddDays, 0);
}

// A calculator given no series counts back from the end as the series whose base date is the end: a
// day before the month's last steps back over February to its own day again; only a last day follows
// month ends. Counted by hand, one step back at a time:
//   monthly from 12/10 to 05/29: 04/29 03/29 02/28 01/29 12/29, 5 periods and 19 days;
//   to 05/30: 04/30 03/30 02/28 01/30 12/30 (20 days); to 05/31 and 06/30: 01/31 12/31 (21 days);
//   quarterly from 08/10 to 05/29: 02/28 11/29 08/29 (19 days); to 05/30: 02/28 11/30 08/30 (20 days);
//   to 05/31: 02/28 11/30 08/31 (21 days).
// A leap year's February lands on the 28th or 29th and comes back the same way.
TEST(DateMathPeriods, CountBackOverFebruaryKeepsTheEndsDay)
{
    const struct {
        std::uint8_t code;
        TDateTime start, end;
        int periods, oddDays;
    } cases[] = {
        {fcMonthly, D(2026, 12, 10), D(2027, 5, 27), 5, 17},
        {fcMonthly, D(2026, 12, 10), D(2027, 5, 28), 5, 18},
        {fcMonthly, D(2026, 12, 10), D(2027, 5, 29), 5, 19},
        {fcMonthly, D(2026, 12, 10), D(2027, 5, 30), 5, 20},
        {fcMonthly, D(2026, 12, 10), D(2027, 5, 31), 5, 21},
        {fcMonthly, D(2026, 12, 10), D(2027, 6, 30), 6, 21},
        {fcMonthly, D(2027, 12, 10), D(2028, 5, 27), 5, 17},
        {fcMonthly, D(2027, 12, 10), D(2028, 5, 28), 5, 18},
        {fcMonthly, D(2027, 12, 10), D(2028, 5, 29), 5, 19},
        {fcMonthly, D(2027, 12, 10), D(2028, 5, 30), 5, 20},
        {fcMonthly, D(2027, 12, 10), D(2028, 5, 31), 5, 21},
        {fcMonthly, D(2027, 12, 10), D(2028, 6, 30), 6, 21},
        {fcQuarterly, D(2026, 8, 10), D(2027, 5, 27), 3, 17},
        {fcQuarterly, D(2026, 8, 10), D(2027, 5, 28), 3, 18},
        {fcQuarterly, D(2026, 8, 10), D(2027, 5, 29), 3, 19},
        {fcQuarterly, D(2026, 8, 10), D(2027, 5, 30), 3, 20},
        {fcQuarterly, D(2026, 8, 10), D(2027, 5, 31), 3, 21},
        {fcQuarterly, D(2027, 8, 10), D(2028, 5, 27), 3, 17},
        {fcQuarterly, D(2027, 8, 10), D(2028, 5, 28), 3, 18},
        {fcQuarterly, D(2027, 8, 10), D(2028, 5, 29), 3, 19},
        {fcQuarterly, D(2027, 8, 10), D(2028, 5, 30), 3, 20},
        {fcQuarterly, D(2027, 8, 10), D(2028, 5, 31), 3, 21},
        // 90 months back from 06/29/2034 reach 12/29/2026; 06/28 and 06/29 reach 12/28 and 12/29, 06/30 12/31.
        {fcMonthly, D(2026, 12, 17), D(2034, 6, 29), 90, 12},
        {fcMonthly, D(2026, 12, 17), D(2027, 6, 28), 6, 11},
        {fcMonthly, D(2026, 12, 17), D(2027, 6, 29), 6, 12},
        {fcMonthly, D(2026, 12, 17), D(2027, 6, 30), 6, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.code) << " " << c.start << " to " << c.end);
        TcalcDateMathEx dm;
        EXPECT_EQ(dm.PeriodsBetween(c.code, c.start, c.end), c.periods);
        EXPECT_EQ(dm.OddDays, c.oddDays);
        // the calculator's own state is left as it was
        EXPECT_TRUE(dm.MonthEndFollowing);
        EXPECT_EQ(dm.AnchorDay, 1);
    }
    // A series its owner set keeps its own day: anchored on the 30th, 02/28 steps back to 01/30 and 12/30.
    TcalcDateMathEx dm;
    dm.SetBaseDate(D(2027, 1, 30));
    EXPECT_EQ(dm.PeriodsBetween(fcMonthly, D(2026, 12, 10), D(2027, 2, 28)), 2);
    EXPECT_EQ(dm.OddDays, 20);
}

TEST(DateMathPeriods, TwiceMonthly)
{
    TcalcDateMathEx dm;
    dm.TwiceMonthlyRule = 0;
    EXPECT_EQ(dm.PeriodsBetween(fcTwiceMonthly, D(2024, 1, 1), D(2024, 4, 1)), 6);
    EXPECT_EQ(dm.OddDays, 0);
    EXPECT_EQ(dm.PeriodsBetween(fcTwiceMonthly, D(2024, 1, 1), D(2024, 1, 15)), 1);
    EXPECT_EQ(dm.FractionalPeriods, 1.0L);
    // One step from an off-schedule start lands on the end: odd days over the 1st-15th period.
    EXPECT_EQ(dm.PeriodsBetween(fcTwiceMonthly, D(2024, 1, 10), D(2024, 1, 15)), 0);
    EXPECT_EQ(dm.OddDays, 5);
    EXPECT_NEAR(static_cast<double>(dm.FractionalPeriods), 5.0 / 14.0, 1e-15);
    // One step back from an off-schedule end lands on the start: odd days over the 15th-1st period.
    EXPECT_EQ(dm.PeriodsBetween(fcTwiceMonthly, D(2024, 1, 15), D(2024, 1, 20)), 0);
    EXPECT_EQ(dm.OddDays, 5);
    EXPECT_NEAR(static_cast<double>(dm.FractionalPeriods), 5.0 / 17.0, 1e-15);
    dm.TwiceMonthlyRule = 13;
    EXPECT_EQ(dm.PeriodsBetween(fcTwiceMonthly, D(2024, 1, 15), D(2024, 3, 15)), 4);
    EXPECT_EQ(dm.OddDays, 0);
}

TEST(DateMathDayCounts, ThirtyThreeSixtyMethods)
{
    struct TCase {
        int Method;
        TDateTime First;
        TDateTime Second;
        int Expected;
    };
    const TCase cases[] = {
        {1, D(2024, 1, 30), D(2024, 3, 31), 60},  // a spreadsheet's DAYS360(..., FALSE)
        {1, D(2024, 1, 15), D(2024, 3, 31), 76},  // DAYS360(..., FALSE)
        {2, D(2024, 1, 15), D(2024, 3, 31), 75},  // DAYS360(..., TRUE)
        {2, D(2024, 1, 31), D(2024, 3, 31), 60},
        {3, D(2023, 2, 28), D(2023, 3, 31), 30},
        {1, D(2023, 2, 28), D(2023, 3, 31), 33},
        {0, D(2023, 2, 28), D(2023, 3, 31), 31},
        {1, D(2024, 3, 31), D(2024, 1, 30), -60},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TcalcDateMathEx::Days30360(c.Method, c.First, c.Second), c.Expected) << c.Method;
    EXPECT_EQ(TcalcDateMathEx::BondDayCount(0, D(2024, 1, 15), D(2024, 3, 31)), 76);
    EXPECT_EQ(TcalcDateMathEx::BondDayCount(4, D(2024, 1, 15), D(2024, 3, 31)), 75);
    EXPECT_EQ(TcalcDateMathEx::BondDayCount(3, D(2024, 1, 15), D(2024, 3, 31)), 76);
    EXPECT_EQ(TcalcDateMathEx::BondDayCount(9, D(2024, 1, 15), D(2024, 3, 31)), 76);
}

TEST(DateMathDayCounts, YearsMonthsDays)
{
    std::uint16_t y = 9, m = 9, d = 9;
    TcalcDateMathEx::YearsMonthsDaysBetween(D(2023, 12, 31), D(2024, 3, 15), y, m, d);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 15);
    TcalcDateMathEx::YearsMonthsDaysBetween(D(2024, 3, 15), D(2023, 12, 31), y, m, d);
    EXPECT_EQ(m, 2);
    TcalcDateMathEx::YearsMonthsDaysBetween(D(2020, 5, 20), D(2024, 3, 10), y, m, d);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(m, 9);
    EXPECT_EQ(d, 19);  // 29 days of February 2024 + 10 - 20
}

TEST(DateMathCoupons, DatesStepBackFromMaturity)
{
    TcalcDateMathEx dm;
    const TDateTime maturity = D(2030, 6, 15);
    const TDateTime settlement = D(2029, 7, 1);
    EXPECT_EQ(dm.CouponCount(fcSemiannually, maturity, settlement), 2);
    EXPECT_EQ(dm.PrevCouponDate(fcSemiannually, maturity, settlement), D(2029, 6, 15));
    EXPECT_EQ(dm.NextCouponDate(fcSemiannually, maturity, settlement), D(2029, 12, 15));
    EXPECT_EQ(dm.AddCouponPeriod(fcQuarterly, D(2029, 11, 30)), D(2030, 2, 28));
    EXPECT_EQ(dm.CouponCount(fcSemiannually, settlement, maturity), 0);
    // Act/Act: 16 days of a 183-day half-year.
    EXPECT_NEAR(static_cast<double>(dm.YearFraction(fcSemiannually, 3, D(2029, 6, 15), settlement, maturity,
                                                     settlement)),
                16.0 / (183.0 * 2), 1e-15);
    EXPECT_NEAR(static_cast<double>(dm.YearFraction(fcSemiannually, 2, D(2029, 6, 15), settlement, maturity,
                                                     settlement)),
                16.0 / 365.0, 1e-15);
    EXPECT_THROW(dm.CouponCount(fcWeekly, maturity, settlement), EFinanceException);

    // Settled on a coupon date (COUPPCD, COUPNCD, COUPNUM): that date opens the period, and an Act/Act
    // fraction from it counts its own 184-day half-year.
    const TDateTime onCoupon = D(2025, 3, 1), later = D(2030, 9, 1);
    EXPECT_EQ(dm.PrevCouponDate(fcSemiannually, later, onCoupon), onCoupon);
    EXPECT_EQ(dm.NextCouponDate(fcSemiannually, later, onCoupon), D(2025, 9, 1));
    EXPECT_EQ(dm.CouponCount(fcSemiannually, later, onCoupon), 11);
    EXPECT_NEAR(static_cast<double>(dm.YearFraction(fcSemiannually, 3, onCoupon, D(2025, 9, 1), later, onCoupon)),
                0.5, 1e-15);
}

TEST(DateMathLabels, LabelsAndDayNames)
{
    EXPECT_EQ(TcalcDateMathEx::PmtNoYrLabel(3, 5, '/', '0', true), "3/05");
    EXPECT_EQ(TcalcDateMathEx::PmtNoYrLabel(3, 12, '/', '0', true), "3/12");
    EXPECT_EQ(TcalcDateMathEx::PmtNoYrLabel(3, 5, '/', '0', false), "3/5");
    EXPECT_EQ(TcalcDateMathEx::PmtNoYrLabel(123456, 99999, '-', ' ', false), "12345-99");
    EXPECT_EQ(TcalcDateMathEx::DayName(D(2024, 1, 3)), "Wednesday");  // tests run in the C locale
    EXPECT_EQ(TcalcDateMathEx::DayName(D(2024, 1, 1)), "Monday");
}
