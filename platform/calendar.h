// The one civil calendar every unit counts days with: the proleptic Gregorian calendar as a count of days
// since 1 January 1970, and today's date. A day number (TDateTime) is that count plus kUnixEpochDay.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform::calendar {

// 1 January 1970 as a day number (day 0 = 30 December 1899).
inline constexpr long kUnixEpochDay = 25569;
// Day numbers of 1 January of the year 1 and of 31 December 9999: the range every date is written in.
inline constexpr double kFirstDay = -693593.0;
inline constexpr double kLastDay = 2958465.0;

struct YearMonthDay {
    int year;
    int month;  // 1-12
    int day;    // 1-31
};

constexpr bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The length of a month 1-12.
constexpr int monthLength(int year, int month)
{
    constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

// Days since 1 January 1970 of a calendar day (month 1-12); the era arithmetic keeps it exact for any year.
constexpr long daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The calendar day of a count of days since 1 January 1970, for the years 1-9999 (and some way beyond):
// Neri and Schneider's Euclidean affine form, a few multiplications and shifts on unsigned 32-bit numbers
// instead of long divisions, since decoding is the innermost step of every schedule. The shift by 82 eras
// keeps every day of those years positive.
constexpr YearMonthDay civilFromDays(long z)
{
    constexpr std::uint32_t kEras = 82;
    constexpr std::uint32_t kShift = 719468 + 146097 * kEras;
    const std::uint32_t n = static_cast<std::uint32_t>(z + kShift);
    const std::uint32_t n1 = 4 * n + 3;
    const std::uint32_t century = n1 / 146097;
    const std::uint32_t nc = n1 % 146097 / 4;
    const std::uint64_t p2 = std::uint64_t{2939745} * (4 * nc + 3);
    const std::uint32_t yearOfCentury = static_cast<std::uint32_t>(p2 >> 32);
    const std::uint32_t dayOfYear = static_cast<std::uint32_t>(p2 & 0xffffffffu) / 2939745 / 4;
    const std::uint32_t n3 = 2141 * dayOfYear + 197913;
    const std::uint32_t month = n3 >> 16;
    const std::uint32_t day = (n3 & 0xffffu) / 2141;
    const bool january = dayOfYear >= 306;  // the computation's year starts on 1 March
    const int year =
        static_cast<int>(100 * century + yearOfCentury) - static_cast<int>(400 * kEras) + (january ? 1 : 0);
    return {year, static_cast<int>(january ? month - 12 : month), static_cast<int>(day + 1)};
}

// Today on the local clock, as a whole day number: the date the user sees on their own calendar.
TDateTime today();
// Now on the local clock: today's day number with the time of day as its fraction.
TDateTime now();

}  // namespace platform::calendar
