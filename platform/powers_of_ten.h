// The powers of ten an unsigned 64-bit integer holds exactly, 10^0 to 10^19: the scales of the exact
// digit and rounding arithmetic in the formatter and the finance equations.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& p : powers) {
        p = power;
        power *= 10;  // wraps, unused, after 10^19
    }
    return powers;
}();

}  // namespace platform
