// Rate conversion, the time-value-of-money equations, money rounding and the finance errors
// (codes 401-437) that every calculator shares.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "core/common_types.h"
#include "core/date_math.h"
#include "platform/coded_exception.h"
#include "platform/types.h"

class EFinanceException : public ECodedException {
public:
    using ECodedException::ECodedException;
};

// The rate searches share these, the schedule solver's unknown rate and APR as well as the internal rate of
// return, so that one rate comes out the same whichever finds it: the forward-difference step of the slope,
// the change of the estimate that ends a search, and the cap on its steps.
namespace rate_search {
inline constexpr long double kSlopeStep = 0.000009L;
inline constexpr long double kTolerance = 0.00001L;
inline constexpr int kMaxIterations = 200;
// How far from the root (as a fraction a year) a solved rate may be left: 0.00001 %.
inline constexpr long double kRatePolish = 1e-7L;
}  // namespace rate_search

// The message of a finance error code (translated); codes without a text give
// "Unknown schedule error.".
std::string FinanceErrorMessage(int code);
// Raises EFinanceException with the code and its message. Never returns.
[[noreturn]] void RaiseFinanceError(int code);

// Rounds half away from zero to -digit decimals (-2 = cents, 0 = whole) on the value's decimal text
// of at most six decimals. A value that is not finite raises EFinanceException 414.
// The common case is worked inline: a schedule rounds every row's interest to the cent. An everyday
// amount that lies clearly away from a half of the wanted place rounds to its nearest whole number of
// units whatever the six-decimal text does, so one multiplication, one addition and one division
// decide it; everything else (ties, huge or tiny values, NaN) goes to RoundToDecimalsFully.
long double RoundToDecimalsFully(int digit, long double value);
// The nearest whole number (ties to even) of 0 <= v < 2^62 in extended precision: the sum with 2^63
// keeps no fraction. No call, no change of the x87 rounding mode and no trip through memory, which
// std::floor, std::nearbyint and a conversion to an integer each cost.
inline long double NearestWholeExtended(long double v)
{
    constexpr long double kNoFraction = 9223372036854775808.0L;  // 2^63
    return (v + kNoFraction) - kNoFraction;
}
inline long double RoundToDecimals(int digit, long double value)
{
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        // 10^d, and how near a half a value may come: the six-decimal rounding moves a value by at most
        // half a millionth, that is 0.5e-6 * 10^d units; twice that keeps well clear.
        static constexpr long double kScale[5] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L};
        static constexpr long double kClear[5] = {0.5L - 2e-6L, 0.5L - 2e-5L, 0.5L - 2e-4L, 0.5L - 2e-3L,
                                                  0.5L - 2e-2L};
        // The sign by a branch rather than a compare and a conditional move (amounts of one sign follow one
        // another, and a schedule's rows wait on each other's rounding), and the nearest whole number by the
        // FPU's own rounding instruction, which gives what the sum with 2^63 gives for these quotients in
        // one step.
        const bool negative = value < 0;
        long double x = value;
        if (__builtin_expect(negative, 0))
            x = -value;
        if (digit <= 0 && digit >= -4 && x < 1e8L) {
            const long double scale = kScale[-digit];
            const long double q = x * scale;
            const long double k = __builtin_rintl(q);  // q is below 10^12
            const long double off = q - k;
            if (off < kClear[-digit] && off > -kClear[-digit]) {
                if (k == 0) return 0.0L;
                const long double magnitude = k / scale;
                return negative ? -magnitude : magnitude;
            }
        }
    }
    return RoundToDecimalsFully(digit, value);
}
// The same rounding worked on the printed text itself: much slower, the reference of the above.
long double RoundToDecimalsByText(int digit, long double value);

// Powers in extended precision.
class TequPower {
public:
    // Exponentiation by squaring; a negative exponent gives the reciprocal, 0 gives 1.
    static long double IntPower(long double base, std::int32_t exponent);
    // y = 0 gives 1; x = 0 with y > 0 gives 0; integral y uses IntPower; otherwise e^(y ln x).
    static long double Power(long double x, long double y);
};

// Conversion of annual rates (fractions) between compounding frequencies and to rates per period.
// M and N are periods per year; -1 means continuous compounding. Days are the days of the year.
class TequRate {
public:
    // The rate compounded N times a year as a rate compounded M times a year: M((1 + r/N)^(N/M) - 1);
    // N = -1 (continuous) gives M(e^(r/M) - 1); any other N returns the rate.
    static long double NominalToEffective(int M, int N, long double rate);
    // The other direction: M >= 1 gives M((1 + r/N)^(N/M) - 1); M = -1 gives N ln(1 + r/N);
    // any other M returns the rate.
    static long double EffectiveToNominal(int N, int M, long double rate);
    // Rate per period of the payment code `pmtCode` under compounding code `cmpCode`; daily := rate / days.
    static long double PeriodicRate(std::uint8_t pmtCode, std::uint8_t cmpCode, std::int32_t days,
                                    long double& daily, long double rate);
    // rate / periods per year of the code (codes 2-11), else rate / days; daily := rate / days.
    static long double RatePerPeriod(std::uint8_t code, long double& daily, std::int32_t days,
                                     long double rate);
    // The equivalent rate per payment period (compounding codes 2-11), else rate / days.
    static long double PaymentPeriodRate(std::uint8_t pmtCode, std::uint8_t cmpCode, std::int32_t days,
                                         long double& daily, long double rate);
    // The Canadian method's rate per payment period (compounding semiannual = 10 or annual = 11);
    // raises 433 for a payment code outside 1-11, 434 for Daily without compounded odd days.
    static long double CanadianPeriodicRate(std::uint8_t pmtCode, long double& daily, bool oddCompounded,
                                            std::uint8_t cmpCode, std::int32_t days,
                                            long double& effective, long double rate);
};

// Time value of a present amount P, a level series PMT and a future amount F at periodic rate i over
// n periods. timing 0 = payments in arrears, 1 = in advance. Non-finite inputs raise 414.
class TequFinancial {
public:
    long double LastInterest = 0.0L;  // the interest part of the last future-value result
    TequRate RateMath;
    TcalcDateMathEx DateMath;  // declared after RateMath: freed first

    // ((1 + interest / principal)^(365 / days) - 1) x 100; days or principal not above 0 raise 422.
    long double AnnualPercentageYield(long double days, long double interest, long double principal);
    // Interest on P over n periods at i: continuous (0), compound (1-11), simple (12); other codes 0.
    long double InterestEarned(long double n, std::uint8_t cmpCode, long double P, long double i);
    // P grown over n periods (simple or compound); tiny P, i or n leave P unchanged.
    long double FutureValue(long double n, bool simple, long double P, long double i);
    long double FutureValueOfSeries(long double n, int timing, long double i, long double PMT, long double P);
    // The series stepped through its payment dates from `start` for compounding codes 0, 1 and 12;
    // the closed form otherwise. yearLengthIndex indexes DaysInYearTable (outside 0-3 raises 414).
    long double FutureValueOfSeriesByDates(std::int32_t n, int timing, int yearLengthIndex, TDateTime start,
                                           std::uint8_t cmpCode, std::uint8_t pmtCode, long double P,
                                           long double PMT, long double annualRate);
    // Whole number of periods (nearest, halves to even) for P to reach F; 426 when it never does.
    std::int32_t NumberOfPeriods(int timing, long double F, long double P, long double PMT, long double i);
    // The periodic rate at which the series reaches `target`, by secant steps; 431 when none found.
    long double RateOfSeries(long double n, int timing, long double guess, long double target,
                             long double PMT, long double P);
    long double PaymentOfSeries(long double n, int timing, long double F, long double P, long double i);
    long double PaymentOfSeriesByDates(std::int32_t n, int timing, int yearLengthIndex, TDateTime start,
                                       std::uint8_t cmpCode, std::uint8_t pmtCode, long double F,
                                       long double P, long double annualRate);
    long double PresentValue(long double n, bool simple, long double F, long double i);
    // F discounted plus the series' present value; i not above 0 raises 407.
    long double PresentValueOfSeries(long double n, int timing, long double F, long double PMT, long double i);
    long double PresentValueOfSeriesByDates(std::int32_t n, int timing, int yearLengthIndex, TDateTime start,
                                            std::uint8_t cmpCode, std::uint8_t pmtCode, long double F,
                                            long double PMT, long double annualRate);
    // Level payment of a loan, rounded to cents; amount < 0 raises 425, n < 0 raises 424, i < 0 raises 423.
    long double LoanPayment(long double n, long double amount, long double i);
};
