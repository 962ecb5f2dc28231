#include "core/date_math.h"

void TcalcDateMathEx::SetBaseDate(TDateTime date) { BaseDate = date; }
void TcalcDateMathEx::SetDay28(bool value) { Day28Flag = value; }
void TcalcDateMathEx::SetDay29(bool value) { Day29Flag = value; }
void TcalcDateMathEx::SetDay30(bool value) { Day30Flag = value; }
TDateTime TcalcDateMathEx::NextDate(std::uint8_t, TDateTime date) const { return date + 1; }
TDateTime TcalcDateMathEx::PrevDate(std::uint8_t, TDateTime date) const { return date - 1; }
std::int32_t TcalcDateMathEx::PeriodsBetween(std::uint8_t, TDateTime, TDateTime) { return 0; }
TDateTime TcalcDateMathEx::EndOfMonth(TDateTime date) { return date; }
TDateTime TcalcDateMathEx::LastDayOfMonth(TDateTime date) { return date; }
TDateTime TcalcDateMathEx::FirstOfMonth(TDateTime date) { return date; }
TDateTime TcalcDateMathEx::FirstOfNextMonth(TDateTime date) { return date; }
bool TcalcDateMathEx::IsLastDayOfMonth(TDateTime) { return false; }
bool TcalcDateMathEx::IsLastDayOfFebruary(TDateTime) { return false; }
TDateTime TcalcDateMathEx::AddMonths(int, int, TDateTime date) { return date; }
TDateTime TcalcDateMathEx::AddYears(int, TDateTime date) { return date; }
void TcalcDateMathEx::YearsMonthsDaysBetween(TDateTime, TDateTime, std::uint16_t& years, std::uint16_t& months,
                                             std::uint16_t& days)
{
    years = months = days = 0;
}
std::string TcalcDateMathEx::DayName(TDateTime) { return {}; }
std::string TcalcDateMathEx::PmtNoYrLabel(int, int, char, char, bool) { return {}; }
std::int32_t TcalcDateMathEx::Days30360(int, TDateTime, TDateTime) { return 0; }
std::int32_t TcalcDateMathEx::BondDayCount(int, TDateTime, TDateTime) { return 0; }
long double TcalcDateMathEx::YearFraction(std::uint8_t, int, TDateTime, TDateTime, TDateTime, TDateTime) const
{
    return 0;
}
std::int32_t TcalcDateMathEx::CouponCount(std::uint8_t, TDateTime, TDateTime) const { return 0; }
TDateTime TcalcDateMathEx::PrevCouponDate(std::uint8_t, TDateTime, TDateTime settlement) const { return settlement; }
TDateTime TcalcDateMathEx::NextCouponDate(std::uint8_t, TDateTime, TDateTime settlement) const { return settlement; }
TDateTime TcalcDateMathEx::AddCouponPeriod(std::uint8_t, TDateTime date) const { return date; }

namespace date_math {
TCivilDate Decode(TDateTime) { return {1899, 12, 30}; }
TDateTime Encode(int, int, int) { return 0; }
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int DaysInMonth(int, int) { return 30; }
int DayOfWeek(TDateTime) { return 1; }
}  // namespace date_math
