// The guard of every calculation entry point: a value that is not a finite number (NaN, an infinity)
// never reaches a formula, and a result that is not one is never returned as an answer.
#pragma once

#include <cmath>
#include <limits>

namespace platform {

template <class... T>
constexpr bool allFinite(T... values)
{
    return (std::isfinite(static_cast<long double>(values)) && ...);
}

// A result the windows, files and exports can carry: finite and within a double's range (a long double
// result of 1e308 * 2 is finite but is no answer).
template <class... T>
constexpr bool allFitDouble(T... values)
{
    return ((std::isfinite(static_cast<long double>(values)) &&
             std::fabs(static_cast<long double>(values)) <= std::numeric_limits<double>::max()) &&
            ...);
}

}  // namespace platform
