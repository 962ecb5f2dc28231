#include "platform/calendar.h"

#include <ctime>

namespace platform::calendar {

TDateTime today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<TDateTime>(daysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                                  kUnixEpochDay);
}

}  // namespace platform::calendar
