// Element names the cash-flow schedule file's writer and reader share.
#pragma once

#include <array>

namespace qledger_file {

// The monthly-skip series: one flag element for each month, January first.
inline constexpr std::array<const char*, 12> kMonthlySkipElements = {
    "SSMonthlySkipJanuary",   "SSMonthlySkipFebruary", "SSMonthlySkipMarch",    "SSMonthlySkipApril",
    "SSMonthlySkipMay",       "SSMonthlySkipJune",     "SSMonthlySkipJuly",     "SSMonthlySkipAugust",
    "SSMonthlySkipSeptember", "SSMonthlySkipOctober",  "SSMonthlySkipNovember", "SSMonthlySkipDecember"};

}  // namespace qledger_file
