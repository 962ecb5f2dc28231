// Moves and tests of extended (long double) values that keep clear of the x87 stack where only the
// value's bytes matter. A row of the schedule engine is written thousands of times a calculation: the
// 80-bit store of an assignment costs several plain stores, and a sign or class test through the FPU
// status word (std::isfinite on a long double) is a round trip of its own.
#pragma once

#include <cstring>

namespace extended_values {

// to := from, as bytes: the same value, NaN payloads and the sign of zero included.
inline void Copy(long double& to, const long double& from) { std::memcpy(&to, &from, sizeof to); }

// to := +0 without the FPU.
inline void SetZero(long double& to) {
    static constexpr long double kZero = 0.0L;
    Copy(to, kZero);
}

// x - x is 0 for every finite x and NaN for an infinity or a NaN: a finiteness test without the
// status-word round trip.
inline bool Finite(long double x) { return x - x == 0; }

}  // namespace extended_values
