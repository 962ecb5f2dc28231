// The one date calculator of the system: stepping by payment frequency with the month-end, February
// and twice-monthly rules, periods and odd days between dates, bond day counts and coupon dates.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "core/common_types.h"
#include "platform/calendar.h"
#include "platform/types.h"

namespace date_math {
struct TCivilDate;
}

// Dates are day numbers (whole part = the day). Every operation works on the whole day and drops
// the time of day. A date outside the years 1-9999 (or not a number) raises EFinanceException 414.
class TcalcDateMathEx {
public:
    std::int32_t OddDays = 0;              // days left over by the last PeriodsBetween
    std::int32_t WholePeriods = 0;         // whole periods counted by the last PeriodsBetween
    long double FractionalPeriods = 0.0L;  // whole periods + odd days / period length
    bool MonthEndFollowing = true;         // a month's last day steps to the target month's last day
    bool Day28Flag = false;                // stored for the owners; no operation here reads them
    bool Day29Flag = false;
    bool Day30Flag = false;
    std::uint16_t AnchorDay = 1;  // day of month of the series' base date
    TDateTime BaseDate = 0.0;
    std::uint8_t TwiceMonthlyRule = 13;  // index of TwiceMonthlyDayNames; 13 = Half Month

    // Stores BaseDate; MonthEndFollowing := the date is its month's last day; AnchorDay := its day.
    void SetBaseDate(TDateTime date);
    // Sets one flag; true clears the other two. Setting the value it already has changes nothing.
    void SetDay28(bool value);
    void SetDay29(bool value);
    void SetDay30(bool value);

    // The date one period later / earlier for frequency code 0-12 (codes 0, 1, 12 and any unknown
    // code step one day). Uses MonthEndFollowing, AnchorDay and TwiceMonthlyRule.
    TDateTime NextDate(std::uint8_t code, TDateTime date) const;
    TDateTime PrevDate(std::uint8_t code, TDateTime date) const;
    // NextDate for a month-stepping code (fcMonthly-fcSemiannually) of a whole day in range whose
    // calendar day civil holds; civil is left on the result's calendar day, so a series steps
    // without decoding or encoding.
    // Inline for the common step, one month from a day before the 28th: every occurrence of a monthly
    // series takes it.
    TDateTime NextMonthDate(std::uint8_t code, TDateTime date, date_math::TCivilDate& civil) const;

    // Whole periods of `code` from start to end; also sets WholePeriods, OddDays and
    // FractionalPeriods. An end before the start counts 0 periods (odd days negative for codes 0-1).
    // A calculator given no series (its fresh state) counts a month-stepping code back from the end as
    // the series whose base date is the end.
    std::int32_t PeriodsBetween(std::uint8_t code, TDateTime start, TDateTime end);
    // The whole periods of `code` stepped back from end (PrevDate after PrevDate) that stay on or
    // after start, and the date the last of them reached (end when none fits, or end is not after
    // start). PeriodsBetween starts from this count.
    std::int32_t CountBack(std::uint8_t code, TDateTime start, TDateTime end, TDateTime& reached) const;

    static TDateTime EndOfMonth(TDateTime date);
    static TDateTime LastDayOfMonth(TDateTime date);
    static TDateTime FirstOfMonth(TDateTime date);
    static TDateTime FirstOfNextMonth(TDateTime date);
    static bool IsLastDayOfMonth(TDateTime date);
    static bool IsLastDayOfFebruary(TDateTime date);

    // Moves by years x 12 + months months; the day is clamped to the new month's length.
    static TDateTime AddMonths(int months, int years, TDateTime date);
    // Same month and day `years` later; 29 February into a common year gives 28 February.
    static TDateTime AddYears(int years, TDateTime date);
    // Years, months and days from the earlier to the later of the two dates.
    static void YearsMonthsDaysBetween(TDateTime first, TDateTime second, std::uint16_t& years,
                                       std::uint16_t& months, std::uint16_t& days);

    // The locale's long weekday name of the date, at most 9 characters.
    static std::string DayName(TDateTime date);
    // "first" + separator + ("pad" when padFlag and second < 10) + "second", cut to 8 characters.
    static std::string PmtNoYrLabel(int first, int second, char separator, char pad, bool padFlag);

    // Signed day count from first to second: method 0 actual days, 1 30/360 US, 2 30/360 European,
    // 3 European with the last day of February as the 30th. Any other method counts actual days.
    static std::int32_t Days30360(int method, TDateTime first, TDateTime second);
    // The day count of bond basis 0-5 (BondDayCountNames); other bases count actual days.
    static std::int32_t BondDayCount(int basis, TDateTime first, TDateTime second);
    // BondDayCount / the basis' year length (Act/Act: the coupon period's days x coupons a year).
    long double YearFraction(std::uint8_t code, int basis, TDateTime from, TDateTime to,
                             TDateTime maturity, TDateTime settlement) const;

    // Coupon dates step back from maturity by MonthsPerPeriodTable[code] months (code 6-11; any
    // other code raises EFinanceException 414), each on a month's last day when maturity is one.
    // CouponCount counts the coupons after the settlement day; PrevCouponDate is the last coupon date
    // on or before settlement and NextCouponDate the one after that.
    std::int32_t CouponCount(std::uint8_t code, TDateTime maturity, TDateTime settlement) const;
    TDateTime PrevCouponDate(std::uint8_t code, TDateTime maturity, TDateTime settlement) const;
    TDateTime NextCouponDate(std::uint8_t code, TDateTime maturity, TDateTime settlement) const;
    TDateTime AddCouponPeriod(std::uint8_t code, TDateTime date) const;

private:
    TDateTime SteppedMonthDate(std::uint8_t code, TDateTime date, date_math::TCivilDate& civil) const;
    TDateTime NextTwiceMonthly(TDateTime day) const;
    TDateTime PrevTwiceMonthly(TDateTime day) const;
    void CountTwiceMonthly(TDateTime start, TDateTime end, std::int32_t& count);
    static int CouponStep(std::uint8_t code);
};

// Calendar helpers on day numbers, shared with the units that build dates themselves.
namespace date_math {
struct TCivilDate {
    int Year;
    int Month;  // 1-12
    int Day;    // 1-31
};
namespace detail {
// Raises EFinanceException 414.
[[noreturn]] void RaiseDateOutOfRange();
// Day numbers of 1 January of the year 1 and of 31 December 9999: the calendar's range.
constexpr double kFirstDay = platform::calendar::kFirstDay;
constexpr double kLastDay = platform::calendar::kLastDay;
// Days from 1 January 1970 to day 0 (30 December 1899).
constexpr long kEpochShift = platform::calendar::kUnixEpochDay;

// The whole day of a date in range; raises 414 for any other.
inline double WholeDay(TDateTime date) {
    if (!std::isfinite(date)) RaiseDateOutOfRange();
    const double day = std::trunc(date);
    if (day < kFirstDay || day > kLastDay) RaiseDateOutOfRange();
    return day;
}

// The length of a month (1-12) of a year, from a table of the namespace: the calendar's own function keeps its
// table in the function, which a caller then copies onto its stack at every call.
inline constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
inline int MonthLength(int year, int month) {
    return month == 2 && platform::calendar::isLeapYear(year) ? 29 : kMonthLengths[month - 1];
}

// The calendar day of a count of days since 1 January 1970.
inline TCivilDate CivilFromDays(long z) {
    const platform::calendar::YearMonthDay d = platform::calendar::civilFromDays(z);
    return {d.year, d.month, d.day};
}
}  // namespace detail

// The calendar day of a day number; raises EFinanceException 414 outside the years 1-9999. Inline:
// decoding is the innermost step of every schedule.
inline TCivilDate Decode(TDateTime date) {
    return detail::CivilFromDays(static_cast<long>(detail::WholeDay(date)) - detail::kEpochShift);
}
// PeriodsBetween's count of a month-stepping code (`months` = MonthsPerPeriodTable's entry) for the
// pairs that need no date built: the end on the start's own day of month, before the 28th, a
// positive whole number of periods later; there the odd days are 0. -1 for any other pair.
inline std::int32_t WholeMonthSteps(int months, const TCivilDate& start, const TCivilDate& end) {
    if (end.Day != start.Day || end.Day >= 28 || months <= 0) return -1;
    const std::int32_t span = (end.Year * 12 + end.Month) - (start.Year * 12 + start.Month);  // years 1-9999
    if (span <= 0) return -1;
    if (months == 1) return span;  // the usual case, without a division
    return span % months == 0 ? span / months : -1;
}
// The day number of a valid calendar day; raises EFinanceException 414 for a day that does not exist.
TDateTime Encode(int year, int month, int day);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 1 = Sunday .. 7 = Saturday, as the original's DayOfWeek.
int DayOfWeek(TDateTime date);
// Whether a series whose dates fall on this day keeps to the months' last days: always from the 31st, and
// from the last day of a shorter month (30 April, 28 February in a common year, 29 February) when
// end-of-month detection is on.
bool FollowsMonthEnds(const TCivilDate& day, bool detectEndOfMonth);
}  // namespace date_math

inline TDateTime TcalcDateMathEx::NextMonthDate(std::uint8_t code, TDateTime date, date_math::TCivilDate& c) const
{
    // A day before the 28th is on every month's calendar: no month-end rule and no clamping applies, and
    // the month after is reached by the one month's length (the same sums the general step works).
    if (code == fcMonthly && c.Day >= 1 && c.Day < 28) {
        const int day = c.Day;
        const TDateTime result = date - (day - 1) + date_math::detail::MonthLength(c.Year, c.Month);
        if (++c.Month > 12) {
            c.Month = 1;
            if (++c.Year > 9999)
                date_math::detail::RaiseDateOutOfRange();
        }
        return result + (day - 1);
    }
    return SteppedMonthDate(code, date, c);
}
