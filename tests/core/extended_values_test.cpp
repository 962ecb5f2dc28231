// The byte-level moves and tests of extended values agree with the arithmetic they stand for.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/extended_values.h"

namespace {

// Held as a long double so that nextafter moves by one extended step, and doubling it stays finite
// where the extended type is wider than double.
constexpr long double kDoubleMax = std::numeric_limits<double>::max();

TEST(ExtendedValues, FitsDoubleIsTheRangeComparison) {
    const long double inf = std::numeric_limits<long double>::infinity();
    // Either side of the largest double, one extended step apart, and the special values.
    const long double cases[] = {0.0L, -0.0L, 1.0L, -123.456L, 1e300L, kDoubleMax, -kDoubleMax,
                                 std::nextafter(kDoubleMax, inf), -std::nextafter(kDoubleMax, inf),
                                 std::nextafter(kDoubleMax, 0.0L), 2 * kDoubleMax, 1e308L * 10,
                                 std::numeric_limits<long double>::max(), std::numeric_limits<long double>::denorm_min(),
                                 std::numeric_limits<long double>::min(), inf, -inf,
                                 std::numeric_limits<long double>::quiet_NaN()};
    // A NaN fails any <= comparison and infinity lies above the limit, so FitsDouble must refuse
    // both. It must also refuse 1e309, finite in extended form but above about 1.798e308.
    for (long double x : cases)
        EXPECT_EQ(extended_values::FitsDouble(x), std::fabs(x) <= kDoubleMax) << static_cast<double>(x);
}

TEST(ExtendedValues, IsZeroIsTheComparisonWithZero) {
    const long double cases[] = {0.0L, -0.0L, 1.0L, -1.0L, std::numeric_limits<long double>::denorm_min(),
                                 -std::numeric_limits<long double>::denorm_min(), std::numeric_limits<long double>::min(),
                                 std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::quiet_NaN(),
                                 1e-4000L, 0.005L};
    // 1e-4000L would become 0 if narrowed to double, so it must count as nonzero here; -0.0L
    // counts as zero and a NaN does not.
    for (long double x : cases) EXPECT_EQ(extended_values::IsZero(x), x == 0) << static_cast<double>(x);
}

TEST(ExtendedValues, CopyAndZeroKeepTheValueAndItsSign) {
    long double to = 5;
    // -0.0L equals 0.0L, so signbit is what shows the sign was copied. The target then holds a
    // negative zero, which SetZero must make positive.
    extended_values::Copy(to, -0.0L);
    EXPECT_TRUE(std::signbit(to));
    extended_values::SetZero(to);
    EXPECT_EQ(to, 0.0L);
    EXPECT_FALSE(std::signbit(to));
    // A third fills the whole significand, so a copy made through double would no longer compare
    // equal.
    const long double third = 1.0L / 3;
    extended_values::Copy(to, third);
    EXPECT_EQ(to, third);
    EXPECT_TRUE(extended_values::Finite(third));
    EXPECT_FALSE(extended_values::Finite(std::numeric_limits<long double>::infinity()));
    EXPECT_FALSE(extended_values::Finite(std::numeric_limits<long double>::quiet_NaN()));
}

}  // namespace
