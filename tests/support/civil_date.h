// A day number from a calendar date, worked out with the standard library's calendar so that the tests do
// not lean on our own date code for their expectations.
#pragma once

#include <chrono>

#include "platform/types.h"

inline TDateTime Date(int y, unsigned m, unsigned d)
{
    using namespace std::chrono;
    return static_cast<TDateTime>((sys_days{year{y} / month{m} / d} - sys_days{1899y / December / 30}).count());
}
