/*
 * Turns the system clock's local date, and for one function the time of day, into day numbers
 * through the header's day count.
 */
#include "platform/calendar.h"

#include <ctime>

namespace platform::calendar {

TDateTime today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return static_cast<TDateTime>(daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                                  kUnixEpochDay);
}

TDateTime now()
{
    const std::time_t clock = std::time(nullptr);
    std::tm local{};
    localtime_r(&clock, &local);
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // Noon adds 43200 / 86400 = 0.5.
    return static_cast<TDateTime>(daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                                  kUnixEpochDay) +
           seconds / 86400.0;
}

}  // namespace platform::calendar
