#include "core/date_math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "core/common_types.h"
#include "core/finance_equations.h"
#include "platform/text_format.h"

namespace {

constexpr int kDateOutOfRange = 414;
using date_math::detail::kEpochShift;

using platform::calendar::daysFromCivil;

using date_math::detail::WholeDay;

// The namespace table's month length (see date_math::detail::MonthLength).
int monthLength(int year, int month) { return date_math::detail::MonthLength(year, month); }

// A day of the month clamped to the month's length (month 1-12 already); day is left clamped.
TDateTime EncodeClampingDay(int year, int month, int& day)
{
    const int length = monthLength(year, month);
    if (year < 1 || year > 9999 || day < 1)
        RaiseFinanceError(kDateOutOfRange);
    if (day > length)
        day = length;
    return static_cast<TDateTime>(daysFromCivil(year, month, day) + kEpochShift);
}

TDateTime EncodeClamped(int year, int month, int day) { return EncodeClampingDay(year, month, day); }

// Year and month `months` after (year, month); month 1-12.
void ShiftMonth(int& year, int& month, long months)
{
    const long total = static_cast<long>(year) * 12 + (month - 1) + months;
    const long newYear = total >= 0 ? total / 12 : -((-total + 11) / 12);
    year = static_cast<int>(newYear);
    month = static_cast<int>(total - newYear * 12) + 1;
}

TDateTime LastDayOf(int year, int month)
{
    return date_math::Encode(year, month, date_math::DaysInMonth(year, month));
}

// The day `months` months from the calendar day c, on `day` clamped to that month's length.
TDateTime MonthsFrom(date_math::TCivilDate c, long months, int day)
{
    ShiftMonth(c.Year, c.Month, months);
    return EncodeClamped(c.Year, c.Month, day);
}

// The k-th weekday w (Monday = 1 .. Friday = 5) of a month, and the same weekday two weeks later.
struct TWeekdayPair {
    TDateTime First;
    TDateTime Second;
};

TWeekdayPair WeekdayPair(int year, int month, int weekday, int occurrence)
{
    const TDateTime day1 = date_math::Encode(year, month, 1);
    // Monday = 1 .. Sunday = 7
    const int isoWeekday = (date_math::DayOfWeek(day1) + 5) % 7 + 1;
    int offset = weekday - isoWeekday;
    if (offset < 0)
        offset += 7;
    const TDateTime first = day1 + offset + (occurrence - 1) * 7;
    return {first, first + 14};
}

}  // namespace

namespace date_math {

bool IsLeapYear(int year) { return platform::calendar::isLeapYear(year); }

int DaysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        RaiseFinanceError(kDateOutOfRange);
    return monthLength(year, month);
}

namespace detail {
void RaiseDateOutOfRange() { RaiseFinanceError(kDateOutOfRange); }
}  // namespace detail

TDateTime Encode(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        RaiseFinanceError(kDateOutOfRange);
    return static_cast<TDateTime>(daysFromCivil(year, month, day) + kEpochShift);
}

bool FollowsMonthEnds(const TCivilDate& day, bool detectEndOfMonth)
{
    return day.Day == 31 || (detectEndOfMonth && day.Day == monthLength(day.Year, day.Month));
}

int DayOfWeek(TDateTime date)
{
    // Day 0 (30 December 1899) was a Saturday.
    const long day = static_cast<long>(WholeDay(date));
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

}  // namespace date_math

using date_math::Decode;
using date_math::Encode;

void TcalcDateMathEx::SetBaseDate(TDateTime date)
{
    const date_math::TCivilDate c = Decode(date);
    BaseDate = date;
    MonthEndFollowing = c.Day == date_math::DaysInMonth(c.Year, c.Month);
    AnchorDay = static_cast<std::uint16_t>(c.Day);
}

namespace {
// At most one of the three day flags is set.
void SetExclusiveFlag(bool& flag, bool& other1, bool& other2, bool value)
{
    if (value == flag)
        return;
    flag = value;
    if (value)
        other1 = other2 = false;
}
}  // namespace

void TcalcDateMathEx::SetDay28(bool value) { SetExclusiveFlag(Day28Flag, Day29Flag, Day30Flag, value); }
void TcalcDateMathEx::SetDay29(bool value) { SetExclusiveFlag(Day29Flag, Day28Flag, Day30Flag, value); }
void TcalcDateMathEx::SetDay30(bool value) { SetExclusiveFlag(Day30Flag, Day28Flag, Day29Flag, value); }

TDateTime TcalcDateMathEx::EndOfMonth(TDateTime date)
{
    const date_math::TCivilDate c = Decode(date);
    return LastDayOf(c.Year, c.Month);
}

TDateTime TcalcDateMathEx::LastDayOfMonth(TDateTime date) { return EndOfMonth(date); }

TDateTime TcalcDateMathEx::FirstOfMonth(TDateTime date)
{
    const date_math::TCivilDate c = Decode(date);
    return Encode(c.Year, c.Month, 1);
}

TDateTime TcalcDateMathEx::FirstOfNextMonth(TDateTime date) { return EndOfMonth(date) + 1; }

bool TcalcDateMathEx::IsLastDayOfMonth(TDateTime date)
{
    const date_math::TCivilDate c = Decode(date);
    return c.Day == date_math::DaysInMonth(c.Year, c.Month);
}

bool TcalcDateMathEx::IsLastDayOfFebruary(TDateTime date)
{
    const date_math::TCivilDate c = Decode(date);
    return c.Month == 2 && c.Day == date_math::DaysInMonth(c.Year, 2);
}

TDateTime TcalcDateMathEx::AddMonths(int months, int years, TDateTime date)
{
    const date_math::TCivilDate c = Decode(date);
    return MonthsFrom(c, static_cast<long>(years) * 12 + months, c.Day);
}

TDateTime TcalcDateMathEx::AddYears(int years, TDateTime date) { return AddMonths(0, years, date); }

TDateTime TcalcDateMathEx::NextDate(std::uint8_t code, TDateTime date) const
{
    const TDateTime day = WholeDay(date);
    switch (code) {
    case fcWeekly:
        return day + 7;
    case fcBiWeekly:
        return day + 14;
    case fcEvery4Weeks:
        return day + 28;
    case fcTwiceMonthly:
        return NextTwiceMonthly(day);
    case fcMonthly:
    case fcBiMonthly:
    case fcQuarterly:
    case fcFourMonth:
    case fcSemiannually: {
        // Stepping is the innermost work of every schedule: the day is decoded once.
        date_math::TCivilDate c = Decode(day);
        return NextMonthDate(code, day, c);
    }
    case fcAnnually: {
        const date_math::TCivilDate c = Decode(day);
        if (MonthEndFollowing && c.Month == 2 && c.Day == date_math::DaysInMonth(c.Year, 2))
            return LastDayOf(c.Year + 1, 2);
        return MonthsFrom(c, 12, c.Day);
    }
    default:
        return day + 1;
    }
}

TDateTime TcalcDateMathEx::SteppedMonthDate(std::uint8_t code, TDateTime date, date_math::TCivilDate& c) const
{
    int day = c.Day;
    int length = monthLength(c.Year, c.Month);
    if (c.Day == length) {
        if (MonthEndFollowing)
            day = 31;
        else if (c.Month == 2)
            day = AnchorDay;  // out of February the series returns to its own day of month
    }
    // From the first of the month, a month's length at a time: no day number to encode.
    TDateTime result = date - (c.Day - 1);
    for (int k = 0; k < MonthsPerPeriodTable[code]; ++k) {
        result += length;
        if (++c.Month > 12) {
            c.Month = 1;
            ++c.Year;
        }
        length = monthLength(c.Year, c.Month);
    }
    if (c.Year > 9999 || day < 1)
        RaiseFinanceError(kDateOutOfRange);
    c.Day = day > length ? length : day;
    return result + (c.Day - 1);
}

TDateTime TcalcDateMathEx::PrevDate(std::uint8_t code, TDateTime date) const
{
    const TDateTime day = WholeDay(date);
    switch (code) {
    case fcWeekly:
        return day - 7;
    case fcBiWeekly:
        return day - 14;
    case fcEvery4Weeks:
        return day - 28;
    case fcTwiceMonthly:
        return PrevTwiceMonthly(day);
    case fcMonthly:
    case fcBiMonthly:
    case fcQuarterly:
    case fcFourMonth:
    case fcSemiannually: {
        const int m = MonthsPerPeriodTable[code];
        date_math::TCivilDate c = Decode(day);
        const int length = date_math::DaysInMonth(c.Year, c.Month);
        if (c.Day < 28 || length == 31)
            return MonthsFrom(c, -m, c.Day);
        if (c.Month == 2) {
            ShiftMonth(c.Year, c.Month, -m);
            if (MonthEndFollowing)
                return LastDayOf(c.Year, c.Month);
            return EncodeClamped(c.Year, c.Month, c.Month == 11 && AnchorDay > 30 ? 30 : AnchorDay);
        }
        if (c.Day == 30 && MonthEndFollowing)
            return MonthsFrom(c, -m, 31);
        return MonthsFrom(c, -m, c.Day);
    }
    case fcAnnually: {
        const date_math::TCivilDate c = Decode(day);
        if (MonthEndFollowing && c.Month == 2 && c.Day == date_math::DaysInMonth(c.Year, 2))
            return LastDayOf(c.Year - 1, 2);
        return MonthsFrom(c, -12, c.Day);
    }
    default:
        return day - 1;
    }
}

TDateTime TcalcDateMathEx::NextTwiceMonthly(TDateTime day) const
{
    date_math::TCivilDate c = Decode(day);
    const int rule = TwiceMonthlyRule;
    if (rule <= 1) {
        const int second = 15 + rule;
        return c.Day >= second ? FirstOfNextMonth(day) : Encode(c.Year, c.Month, second);
    }
    if (rule == 2) {
        if (c.Day < 15)
            return Encode(c.Year, c.Month, 15);
        if (!IsLastDayOfMonth(day))
            return EndOfMonth(day);
        return FirstOfNextMonth(day) + 14;
    }
    if (rule <= 12) {
        const int weekday = (rule - 3) % 5 + 1;
        const int occurrence = rule < 8 ? 1 : 2;
        const TWeekdayPair pair = WeekdayPair(c.Year, c.Month, weekday, occurrence);
        if (day < pair.First)
            return pair.First;
        if (day < pair.Second)
            return pair.Second;
        ShiftMonth(c.Year, c.Month, 1);
        return WeekdayPair(c.Year, c.Month, weekday, occurrence).First;
    }
    // Half Month
    if (c.Day < 15)
        return EncodeClamped(c.Year, c.Month, c.Day + 15);
    if (c.Day == 15)
        return AnchorDay == 30 && c.Month != 2 ? Encode(c.Year, c.Month, 30) : EndOfMonth(day);
    const bool last = IsLastDayOfMonth(day);
    const int newDay = last ? 15 : c.Day - 15;
    ShiftMonth(c.Year, c.Month, 1);
    return EncodeClamped(c.Year, c.Month, newDay);
}

TDateTime TcalcDateMathEx::PrevTwiceMonthly(TDateTime day) const
{
    date_math::TCivilDate c = Decode(day);
    const int rule = TwiceMonthlyRule;
    if (rule <= 1) {
        const int second = 15 + rule;
        if (c.Day > second)
            return Encode(c.Year, c.Month, second);
        if (c.Day == 1) {
            ShiftMonth(c.Year, c.Month, -1);
            return Encode(c.Year, c.Month, second);
        }
        return Encode(c.Year, c.Month, 1);
    }
    if (rule == 2)
        return c.Day < 16 ? FirstOfMonth(day) - 1 : Encode(c.Year, c.Month, 15);
    if (rule <= 12) {
        const int weekday = (rule - 3) % 5 + 1;
        const int occurrence = rule < 8 ? 1 : 2;
        const TWeekdayPair pair = WeekdayPair(c.Year, c.Month, weekday, occurrence);
        if (day > pair.Second)
            return pair.Second;
        if (day > pair.First)
            return pair.First;
        ShiftMonth(c.Year, c.Month, -1);
        return WeekdayPair(c.Year, c.Month, weekday, occurrence).Second;
    }
    // Half Month
    if (c.Day < 15) {
        const int newDay = c.Day + 15;
        ShiftMonth(c.Year, c.Month, -1);
        return EncodeClamped(c.Year, c.Month, newDay);
    }
    if (c.Day == 15) {
        ShiftMonth(c.Year, c.Month, -1);
        return AnchorDay == 30 && c.Month != 2 ? Encode(c.Year, c.Month, 30) : LastDayOf(c.Year, c.Month);
    }
    return IsLastDayOfMonth(day) ? Encode(c.Year, c.Month, 15) : Encode(c.Year, c.Month, c.Day - 15);
}

namespace {

// The day of the month a month-stepping series wants after one step back from a date on `day` of
// `month`, for a series that wants `wanted` (the day it lands on is that clamped to the month). The
// year never matters: February's length changes the day it lands on, never what it wants next, since
// 28 and 29 both take February's rule.
int WantedDayBefore(int wanted, int month, bool monthEndFollowing, int anchorDay)
{
    const int length = month == 2 ? 28 : monthLength(2001, month);
    const int day = wanted < length ? wanted : length;
    if (day < 28 || length == 31)
        return day;
    if (month == 2)
        return monthEndFollowing ? 31 : anchorDay;
    return day == 30 && monthEndFollowing ? 31 : day;
}

}  // namespace

std::int32_t TcalcDateMathEx::CountBack(std::uint8_t code, TDateTime start, TDateTime end, TDateTime& reached) const
{
    start = WholeDay(start);
    end = WholeDay(end);
    reached = end;
    if (!(end > start))
        return 0;
    // Counting back one period at a time is what defines the count. Where each step back moves a
    // fixed number of days, or lands on a day of the month that a short table of the months decides,
    // the count is worked out directly.
    const int fixedDays = code == fcWeekly ? 7 : code == fcBiWeekly ? 14 : code == fcEvery4Weeks ? 28 : 0;
    const int months = code < kFrequencyCodeCount ? MonthsPerPeriodTable[code] : 0;
    if (fixedDays > 0) {
        const auto count = static_cast<std::int32_t>((end - start) / fixedDays);
        reached = end - static_cast<double>(count) * fixedDays;
        return count;
    }
    const bool monthStepping = code >= fcMonthly && code <= fcSemiannually;
    if (months > 0) {
        const date_math::TCivilDate s = Decode(start);
        const date_math::TCivilDate e = Decode(end);
        const long span = (static_cast<long>(e.Year) * 12 + e.Month) - (static_cast<long>(s.Year) * 12 + s.Month);
        if (e.Day < 28) {
            long steps = span / months;
            if (steps * months == span && e.Day < s.Day)
                --steps;
            if (steps * months == span)
                reached = start + (e.Day - s.Day);  // the start's own month: no date to build
            else if (steps > 0)
                reached = MonthsFrom(e, -steps * months, e.Day);
            return static_cast<std::int32_t>(steps);
        }
        if (monthStepping && AnchorDay >= 1 && AnchorDay <= 31) {
            // From the 28th on, the day a step lands on depends on the months passed (a 30-day month,
            // February). What the series wants next depends only on what it wants now and the month
            // of the year, so the wanted days repeat from the first (day, month) seen twice.
            const auto monthBack = [&](long k) {
                return static_cast<int>(((e.Month - 1 - k * months) % 12 + 12) % 12) + 1;
            };
            const long limit = span / months;
            std::array<std::array<std::int16_t, 12>, 32> seen{};
            for (auto& row : seen)
                row.fill(-1);
            std::array<std::uint8_t, 32 * 12 + 1> wanted{};
            long known = 0;
            long cycleStart = 0;
            long cycleLength = 0;
            wanted[0] = static_cast<std::uint8_t>(e.Day);
            seen[static_cast<std::size_t>(e.Day)][static_cast<std::size_t>(e.Month - 1)] = 0;
            while (known < limit) {
                const int next = WantedDayBefore(wanted[static_cast<std::size_t>(known)], monthBack(known),
                                                 MonthEndFollowing, AnchorDay);
                ++known;
                wanted[static_cast<std::size_t>(known)] = static_cast<std::uint8_t>(next);
                std::int16_t& first = seen[static_cast<std::size_t>(next)][static_cast<std::size_t>(monthBack(known) - 1)];
                if (first >= 0) {
                    cycleStart = first;
                    cycleLength = known - first;
                    break;
                }
                first = static_cast<std::int16_t>(known);
            }
            const auto dayAfter = [&](long k) {
                const long index = k <= known ? k : cycleStart + (k - cycleStart) % cycleLength;
                date_math::TCivilDate c = e;
                ShiftMonth(c.Year, c.Month, -k * months);
                c.Day = std::min<int>(wanted[static_cast<std::size_t>(index)], monthLength(c.Year, c.Month));
                return c;
            };
            long steps = limit;
            if (steps > 0 && steps * months == span && dayAfter(steps).Day < s.Day)
                --steps;
            if (steps > 0) {
                const date_math::TCivilDate c = dayAfter(steps);
                reached = EncodeClamped(c.Year, c.Month, c.Day);
            }
            return static_cast<std::int32_t>(steps);
        }
    }
    std::int32_t count = 0;
    for (TDateTime prev = PrevDate(code, reached); prev >= start; prev = PrevDate(code, reached)) {
        reached = prev;
        ++count;
    }
    return count;
}

std::int32_t TcalcDateMathEx::PeriodsBetween(std::uint8_t code, TDateTime start, TDateTime end)
{
    OddDays = 0;
    WholePeriods = 0;
    FractionalPeriods = 0.0L;
    start = WholeDay(start);
    end = WholeDay(end);
    if (start == end)
        return 0;
    if (code <= fcDaily) {
        OddDays = static_cast<std::int32_t>(end - start);
        return 0;
    }
    std::int32_t count = 0;
    if (code == fcTwiceMonthly && TwiceMonthlyRule != 13) {
        CountTwiceMonthly(start, end, count);
        WholePeriods = count;
        return count;
    }
    // Month ends followed from an anchor before the 28th is a state no base date gives: the fresh
    // calculator, whose caller named no series. It counts back the series through the end date, anchored
    // on the end's day, so that a 29th stepped back over a short February comes back to the 29th and
    // only a month's last day follows month ends.
    const TcalcDateMathEx* series = this;
    TcalcDateMathEx throughEnd;
    if (code >= fcMonthly && code <= fcSemiannually && MonthEndFollowing && AnchorDay < 28) {
        throughEnd = *this;
        throughEnd.SetBaseDate(end);
        series = &throughEnd;
    }
    TDateTime current = end;
    count = series->CountBack(code, start, end, current);
    FractionalPeriods = count;
    int periodDays = DaysPerPeriodTable[code < kFrequencyCodeCount ? code : 0];
    if (current != start) {
        const date_math::TCivilDate s = Decode(start);
        const date_math::TCivilDate e = Decode(end);
        if (code == fcTwiceMonthly) {
            periodDays = 15;
            const bool sameSlot = (e.Day == 15 && s.Day >= 30) ||
                                  (e.Month == 2 && e.Day == 28 &&
                                   (s.Day == 13 || s.Day == 14 || s.Day == 28 || s.Day == 29)) ||
                                  (e.Month == 2 && e.Day == 29 && (s.Day == 14 || s.Day == 29));
            if (sameSlot)
                current = start;
        } else if (code >= fcMonthly &&
                   ((e.Day == date_math::DaysInMonth(e.Year, e.Month) && !series->MonthEndFollowing) ||
                    (e.Month == 2 && e.Day == 28 && date_math::IsLeapYear(e.Year)))) {
            if (s.Day > e.Day) {
                if (!series->MonthEndFollowing)
                    ++count;
                current = start;
            } else if (s.Day == e.Day) {
                current = start;
            }
        }
        const TDateTime reference = count > 0 ? current : end;
        OddDays = static_cast<std::int32_t>(reference - start);
        FractionalPeriods = count;
        if (periodDays != 0)
            FractionalPeriods += static_cast<long double>(OddDays) / periodDays;
    }
    WholePeriods = count;
    return count;
}

void TcalcDateMathEx::CountTwiceMonthly(TDateTime start, TDateTime end, std::int32_t& count)
{
    count = 0;
    const bool backFromEnd = PrevDate(fcTwiceMonthly, end) == start;
    const bool forwardFromStart = NextDate(fcTwiceMonthly, start) == end;
    if (backFromEnd && forwardFromStart) {
        count = 1;
        FractionalPeriods = 1;
        return;
    }
    if (forwardFromStart) {
        TDateTime current = end;
        for (TDateTime prev = PrevDate(fcTwiceMonthly, current); prev > start;
             prev = PrevDate(fcTwiceMonthly, current)) {
            current = prev;
            ++count;
        }
        OddDays = static_cast<std::int32_t>(current - start);
        FractionalPeriods =
            count + static_cast<long double>(OddDays) / (current - PrevDate(fcTwiceMonthly, current));
        return;
    }
    TDateTime current = start;
    for (TDateTime next = NextDate(fcTwiceMonthly, current); next < end; next = NextDate(fcTwiceMonthly, current)) {
        current = next;
        ++count;
    }
    if (backFromEnd) {
        OddDays = static_cast<std::int32_t>(end - current);
        FractionalPeriods =
            count + static_cast<long double>(OddDays) / (NextDate(fcTwiceMonthly, current) - current);
        return;
    }
    if (current < end && NextDate(fcTwiceMonthly, current) == end) {
        ++count;
        current = end;
    }
    OddDays = current < end ? static_cast<std::int32_t>(end - current) : 0;
    FractionalPeriods = count;
}

void TcalcDateMathEx::YearsMonthsDaysBetween(TDateTime first, TDateTime second, std::uint16_t& years,
                                             std::uint16_t& months, std::uint16_t& days)
{
    if (WholeDay(first) > WholeDay(second))
        std::swap(first, second);
    // A month's last day counts as day 0 of the next month (month 13 stays 13).
    auto read = [](TDateTime date) {
        date_math::TCivilDate c = Decode(date);
        if (c.Day == date_math::DaysInMonth(c.Year, c.Month)) {
            ++c.Month;
            c.Day = 0;
        }
        return c;
    };
    const date_math::TCivilDate a = read(first);
    date_math::TCivilDate b = read(second);
    int d;
    if (b.Day < a.Day) {
        if (--b.Month == 0) {
            b.Month = 12;
            --b.Year;
        }
        d = date_math::DaysInMonth(b.Year, b.Month > 12 ? 12 : b.Month) + b.Day - a.Day;
        if (d < 1)
            d = 0;
    } else {
        d = b.Day - a.Day;
    }
    int m = b.Month - a.Month;
    if (m < 0) {
        m += 12;
        --b.Year;
    }
    years = static_cast<std::uint16_t>(b.Year - a.Year);
    months = static_cast<std::uint16_t>(m);
    days = static_cast<std::uint16_t>(d);
}

std::string TcalcDateMathEx::DayName(TDateTime date)
{
    const int weekday = date_math::DayOfWeek(date);
    // The user's own name of the day, as the formatter holds it (Sunday first).
    std::string name = platform::text::current().longDayNames[static_cast<std::size_t>(weekday - 1)];
    // At most 9 characters, never cutting a UTF-8 sequence.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++chars > 9)
            return name.substr(0, i);
    }
    return name;
}

std::string TcalcDateMathEx::PmtNoYrLabel(int first, int second, char separator, char pad, bool padFlag)
{
    std::string label = std::to_string(first).substr(0, 5) + separator;
    if (padFlag && second < 10)
        label += pad;
    label += std::to_string(second).substr(0, 5);
    return label.substr(0, 8);
}

std::int32_t TcalcDateMathEx::Days30360(int method, TDateTime first, TDateTime second)
{
    const TDateTime a = WholeDay(first);
    const TDateTime b = WholeDay(second);
    if (method < 1 || method > 3)
        return static_cast<std::int32_t>(b - a);
    date_math::TCivilDate c1 = Decode(a);
    date_math::TCivilDate c2 = Decode(b);
    if (method == 3 && IsLastDayOfFebruary(a))
        c1.Day = 30;
    if (c1.Day == 31)
        c1.Day = 30;
    if (c2.Day == 31 && (method != 1 || c1.Day == 30))
        c2.Day = 30;
    return (c2.Year - c1.Year) * 360 + (c2.Month - c1.Month) * 30 + (c2.Day - c1.Day);
}

std::int32_t TcalcDateMathEx::BondDayCount(int basis, TDateTime first, TDateTime second)
{
    static constexpr int kMethodOfBasis[6] = {1, 0, 0, 0, 2, 3};
    const int method = basis >= 0 && basis < 6 ? kMethodOfBasis[basis] : 0;
    return Days30360(method, first, second);
}

long double TcalcDateMathEx::YearFraction(std::uint8_t code, int basis, TDateTime from, TDateTime to,
                                          TDateTime maturity, TDateTime settlement) const
{
    long double denominator = 360.0L;
    if (basis == 3) {
        const TDateTime prev = PrevCouponDate(code, maturity, settlement);
        denominator = static_cast<long double>(NextCouponDate(code, maturity, settlement) - prev) *
                      CouponsPerYearTable[code];
        if (denominator == 0.0L)
            RaiseFinanceError(kDateOutOfRange);
    } else if (basis == 2) {
        denominator = 365.0L;
    }
    return BondDayCount(basis, from, to) / denominator;
}

int TcalcDateMathEx::CouponStep(std::uint8_t code)
{
    if (code < fcMonthly || code > fcAnnually)
        RaiseFinanceError(kDateOutOfRange);
    return MonthsPerPeriodTable[code];
}

namespace {
// Coupon k periods before maturity (k < 0: after it). Each date is stepped from maturity itself, not
// from its neighbour, so a 31st never drifts to the 28th; a maturity on its month's last day keeps
// every coupon on a month's last day, as bond calendars do.
TDateTime CouponDateBack(int step, int k, TDateTime maturity)
{
    const TDateTime date = TcalcDateMathEx::AddMonths(-k * step, 0, maturity);
    return TcalcDateMathEx::IsLastDayOfMonth(maturity) ? TcalcDateMathEx::LastDayOfMonth(date) : date;
}

// The number of coupon periods from settlement back to the coupon date on or before it: a bond settled
// on a coupon date starts that date's period, with nothing accrued and the whole period to run.
int PeriodsToPrevCoupon(int step, TDateTime maturity, TDateTime settle)
{
    int k = 0;
    while (WholeDay(CouponDateBack(step, k, maturity)) > settle)
        ++k;
    return k;
}
}  // namespace

// Coupons paid after the settlement day; one paid on the settlement day itself goes to the seller.
std::int32_t TcalcDateMathEx::CouponCount(std::uint8_t code, TDateTime maturity, TDateTime settlement) const
{
    const int step = CouponStep(code);
    const TDateTime settle = WholeDay(settlement);
    std::int32_t count = 0;
    while (WholeDay(CouponDateBack(step, count, maturity)) > settle)
        ++count;
    return count;
}

TDateTime TcalcDateMathEx::PrevCouponDate(std::uint8_t code, TDateTime maturity, TDateTime settlement) const
{
    const int step = CouponStep(code);
    return CouponDateBack(step, PeriodsToPrevCoupon(step, maturity, WholeDay(settlement)), maturity);
}

TDateTime TcalcDateMathEx::NextCouponDate(std::uint8_t code, TDateTime maturity, TDateTime settlement) const
{
    const int step = CouponStep(code);
    return CouponDateBack(step, PeriodsToPrevCoupon(step, maturity, WholeDay(settlement)) - 1, maturity);
}

TDateTime TcalcDateMathEx::AddCouponPeriod(std::uint8_t code, TDateTime date) const
{
    return AddMonths(CouponStep(code), 0, date);
}
