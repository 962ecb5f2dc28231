// Moves and tests of extended (long double) values that keep clear of the x87 stack where only the
// value's bytes matter. A row of the schedule engine is written thousands of times a calculation: the
// 80-bit store of an assignment costs several plain stores, and a sign or class test through the FPU
// status word (std::isfinite on a long double) is a round trip of its own.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace extended_values {

// to := from, as bytes: the same value, NaN payloads and the sign of zero included.
inline void Copy(long double& to, const long double& from) { std::memcpy(&to, &from, sizeof to); }

// to := +0 without the FPU.
inline void SetZero(long double& to) {
    static constexpr long double kZero = 0.0L;
    Copy(to, kZero);
}

// Whether the layout of an extended value is known: x87 extended, a 64-bit significand with its leading
// bit, then the sign and a 15-bit exponent.
inline constexpr bool kX87Layout = std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10;

struct TBits {
    std::uint64_t Significand;
    std::uint16_t Exponent;  // without the sign
};
// The parts of x, read from its bytes; only where kX87Layout holds.
inline TBits BitsOf(const long double& x) {
    TBits b;
    std::uint16_t signAndExponent;
    std::memcpy(&b.Significand, &x, sizeof b.Significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8, sizeof signAndExponent);
    b.Exponent = signAndExponent & 0x7fff;
    return b;
}

// x == 0, either sign, read from the value's bytes: a zero exponent and significand.
inline bool IsZero(const long double& x) {
    if constexpr (kX87Layout) {
        const TBits b = BitsOf(x);
        return b.Significand == 0 && b.Exponent == 0;
    } else {
        return x == 0;
    }
}

// x - x is 0 for every finite x and NaN for an infinity or a NaN: a finiteness test without the
// status-word round trip.
inline bool Finite(long double x) { return x - x == 0; }

// |x| <= the largest double, read from the value's bytes where their layout is known. False for an
// infinity and a NaN, as the comparison is.
inline bool FitsDouble(const long double& x) {
    if constexpr (kX87Layout) {
        // The largest double: exponent 1023 (biased 16383 + 1023) and 53 significant ones.
        constexpr std::uint16_t kTopExponent = 16383 + 1023;
        constexpr std::uint64_t kTopSignificand = ~std::uint64_t{0} << 11;
        const TBits b = BitsOf(x);
        return b.Exponent < kTopExponent || (b.Exponent == kTopExponent && b.Significand <= kTopSignificand);
    } else {
        return std::fabs(x) <= std::numeric_limits<double>::max();
    }
}

}  // namespace extended_values
