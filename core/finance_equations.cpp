#include "core/finance_equations.h"

#include <algorithm>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <locale.h>

#include "core/extended_values.h"
#include "core/text_catalogue.h"
#include "platform/intl.h"
#include "platform/powers_of_ten.h"

namespace {

constexpr int kOutOfRange = 414;

// The catalogue tools refuse carriage returns in a message, so the texts that must keep them are
// translated at run time by their exact text but not extracted into the template.
#define CR_TEXT(text) text

const text_catalogue::Entry kFinanceMessages[] = {
    {401, N_("Total periods must be greater than remaining balance period")},
    {402, ""},
    {403, ""},
    {404, CR_TEXT("'Term' can't be zero.\n\r\n\r'Total Periods' can't be zero.")},
    {405, N_("PV or Amount can't be zero.")},
    {406, N_("Future Value (FV) can't be zero.")},
    {407, N_("Rate can't be zero.")},
    {408, N_("Cash flows can't all be zero.")},
    {409, N_("Too many unknowns. Enter only one zero value.")},
    {410, N_("Sorry, can't derive IRR.")},
    {411, N_("Ending date is earlier than starting date.")},
    {412, CR_TEXT("Data file was created with an unsupported version.\r\rOr unrecognized file type.")},
    {413, CR_TEXT("The above 'Guess' is not close enough.\r\nEither enter a different 'Guess' or \r\nenter zero as a "
             "'Guess' so that the software\r\ncan provide the guess.")},
    {414, CR_TEXT("Invalid period. Out of range error.\r\nRequested period does not exist.")},
    {415, CR_TEXT("Yield calculation out of range.\r\n")},
    {416, CR_TEXT("Yield can't be zero.\r\n")},
    {417, CR_TEXT("Discount rate can't be zero.\r\n")},
    {418, N_("No unknowns. Enter a zero for unknown value.")},
    {419, N_("Dates out of sequence.")},
    {420, CR_TEXT("Illegal zero value or too many zero values entered.\r\nCurrent Price and Yield-to-Maturity (or "
             "Discount Rate) can't both be zero.\r\nAlso, make sure Coupon Rate, Annual Rate, Call Price and/or "
             "Redemption Value aren't zero.")},
    {421, N_("T-bill term cannot exceed one year.")},
    {422, N_("APY Undefined. Term and PV can't be '0'.")},
    {423, CR_TEXT("Rate less than '0.00'.\r\nPayment for term does not cover principal.\r\nIncrease payment, lengthen "
             "term or\r\nreduce the amount of the loan.")},
    {425, N_("Amount less than zero.")},
    {426, CR_TEXT("Term is infinite. Payment or withdrawal is too small.\r\nIt does not exceed periodic interest "
             "amount.\r\nIncrease payment or withdrawal amount.")},
    {427, N_("Unknown Amortization Method.")},
    {428, N_("Can't solve for rate with this amortization method.")},
    {429, N_("No interest loans must have the annual interest rate set to 0.0")},
    {431, N_("Can't solve. Maximum tries reached.")},
    {432, N_("Invalid File format, File could not be loaded")},
    {433, CR_TEXT("'Exact', 'Continuous' and 'Daily'\r\nare not valid for this Canadian method.")},
    {434, CR_TEXT("'Daily' is not valid\r\nwhen straight-line odd days is selected.")},
    {435, N_("Call date must be earlier than maturity date.")},
    {436, CR_TEXT("Savings and compounding frequency\rmust be equal when solving for rate or term.")},
    {437, CR_TEXT("Number of periods cannot be calculated.\r\rIf amount is negative,\r   make sure savings on hand is "
             "greater than goal amount.\r\rIf amount is positive, increase amount and/or interest rate.")},
};
const char* const kUnknownScheduleError = N_("Unknown schedule error.");

// NaN or an infinity in any input is refused before it can spread through a schedule.
// The equations run once a schedule row: a comparison of the magnitude, false for a NaN and an infinity
// alike, tests an extended value without the x87 status-word round trip of std::isfinite.
void RequireFinite(std::initializer_list<long double> values)
{
    for (long double value : values)
        if (!(std::fabs(value) <= std::numeric_limits<long double>::max()))
            RaiseFinanceError(kOutOfRange);
}

// Results are shown and saved as doubles: a long double beyond a double's range is no answer either.
long double Checked(long double result)
{
    if (!(std::fabs(result) <= std::numeric_limits<double>::max()))
        RaiseFinanceError(kOutOfRange);
    return result;
}

std::int32_t PeriodsPerYearOf(std::uint8_t code)
{
    if (!IsPeriodicCode(code))
        RaiseFinanceError(kOutOfRange);
    return PeriodsPerYearTable[code];
}

long double DailyRate(std::int32_t days, long double rate)
{
    if (days <= 0)
        RaiseFinanceError(kOutOfRange);
    return rate / days;
}

std::int32_t YearLength(int yearLengthIndex)
{
    if (yearLengthIndex < 0 || yearLengthIndex >= static_cast<int>(DaysInYearTable.size()))
        RaiseFinanceError(kOutOfRange);
    return DaysInYearTable[static_cast<std::size_t>(yearLengthIndex)];
}

bool IsDatedCompounding(std::uint8_t cmpCode)
{
    return cmpCode == fcContinuous || cmpCode == fcDaily || cmpCode == fcExactSimple;
}

// Growth of one unit over `days` whole days of dated compounding.
long double DatedGrowth(std::uint8_t cmpCode, long double days, long double daily)
{
    switch (cmpCode) {
    case fcExactSimple:
        return 1.0L + days * daily;
    case fcContinuous:
        return std::exp(days * daily);
    default:
        return std::pow(1.0L + daily, days);
    }
}

// A decimal number as its digit text: value = 0.d1d2d3... x 10^Point, negative when Negative. Its at most
// 15 digits and a carry are held in place: a long schedule's huge balances all round through here.
struct TDecimalText {
    bool Negative = false;
    char Digits[24];
    int Count = 0;
    int Point = 0;

    // Keeps `decimals` decimals, rounding half away from zero on the first dropped digit.
    void RoundTo(int decimals)
    {
        const long keep = static_cast<long>(Point) + decimals;
        if (keep < 0) {
            Count = 0;
            return;
        }
        if (keep >= Count)
            return;
        const bool up = Digits[keep] >= '5';
        Count = static_cast<int>(keep);
        if (!up)
            return;
        long i = keep - 1;
        for (; i >= 0 && Digits[i] == '9'; --i)
            Digits[i] = '0';
        if (i >= 0) {
            ++Digits[i];
        } else {
            // The carry ran out of digits: 9.995 -> 10.00, or nothing kept -> one unit of the last place.
            std::memmove(Digits + 1, Digits, static_cast<std::size_t>(Count));
            Digits[0] = '1';
            ++Count;
            ++Point;
        }
    }

    long double Value() const
    {
        if (std::find_if(Digits, Digits + Count, [](char d) { return d != '0'; }) == Digits + Count)
            return 0.0L;
        char text[64];
        char* p = text;
        if (Negative)
            *p++ = '-';
        *p++ = '0';
        *p++ = '.';
        p = std::copy(Digits, Digits + Count, p);
        *p++ = 'e';
        p = std::to_chars(p, text + sizeof text - 1, Point).ptr;
        *p = '\0';
        // Read in the C locale: the process's numeric locale may use a decimal comma.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        return strtold_l(text, nullptr, cLocale);
    }
};

TDecimalText DecimalOf(long double value, int significant)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", significant - 1, std::fabs(value));
    TDecimalText dec;
    dec.Negative = std::signbit(value);
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && dec.Count < static_cast<int>(sizeof dec.Digits) - 1)
            dec.Digits[dec.Count++] = *p;
    dec.Point = std::atoi(p + 1) + 1;
    return dec;
}

}  // namespace

std::string FinanceErrorMessage(int code)
{
    // These texts keep their carriage returns as written: they are looked up, not made CR LF.
    const text_catalogue::Entry* message = text_catalogue::Find(kFinanceMessages, code);
    if (!message) return _(kUnknownScheduleError);
    return *message->text == '\0' ? std::string() : std::string(_(message->text));
}

void RaiseFinanceError(int code) { throw EFinanceException(code, FinanceErrorMessage(code)); }

namespace {

// Powers of ten; up to 10^27 they are exact in extended precision (5^27 < 2^64).
constexpr int kExactPowers = 27;
constexpr const auto& kPowers = platform::kPowersOfTen;
constexpr int kLargestIntegerPower = 18;

constexpr long double kTenTo[kExactPowers + 1] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                                   1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                                   1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                                   1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

long double TenTo(int k) { return kTenTo[k]; }

// Drops `drop` decimal digits of m, half up on the first digit dropped.
std::uint64_t DropDigits(std::uint64_t m, int drop)
{
    if (drop > kLargestIntegerPower)
        return 0;  // m has at most 16 digits: nothing reaches the half of the new last place
    return (m + kPowers[drop] / 2) / kPowers[drop];
}

// The common case of the rounding on digits below: a value under 10^8, in millionths. Its text then has more than six
// decimals, and rounding the text to six decimals can differ from rounding the value only within
// half a unit of the 15th digit (below x / 10^8 millionths) of a half-way point.
bool RoundInMillionths(int digit, long double value, long double& result)
{
    if constexpr (std::numeric_limits<long double>::digits != 64)
        return false;
    const long double x = std::fabs(value);
    if (!(x < 1e8L) || digit < -6 || digit > 12)
        return false;
    const long double q = x * 1e6L;  // below 10^14: off by less than 4e-6 of a millionth
    long double m = NearestWholeExtended(q);
    if (std::fabs(std::fabs(q - m) - 0.5L) <= x * 1e-8L + 1e-5L)
        return false;
    if (digit > -6) {
        // Half up on the digits dropped: the whole part of (m + unit / 2) / unit. The quotient of these
        // exact whole numbers is off by far less than its distance to the next whole number.
        const long double unit = TenTo(digit + 6);
        const long double y = (m + unit / 2) / unit;
        m = NearestWholeExtended(y);
        if (m > y)
            m -= 1;
    }
    if (m == 0) {
        result = 0.0L;
        return true;
    }
    const long double magnitude = digit <= 0 ? m / TenTo(-digit) : m * TenTo(digit);
    result = std::signbit(value) ? -magnitude : magnitude;
    return true;
}

// Beyond the exact powers, 10^n for n up to 81 as a product of two or three of them: off by at most two
// roundings, two parts in 2^64.
constexpr int kScaledPowers = 3 * kExactPowers;
long double ScaledTenTo(int n)
{
    if (n <= kExactPowers)
        return TenTo(n);
    if (n <= 2 * kExactPowers)
        return TenTo(kExactPowers) * TenTo(n - kExactPowers);
    return TenTo(kExactPowers) * TenTo(kExactPowers) * TenTo(n - 2 * kExactPowers);
}

// floor(log2(x) * log10(2)) for a normal x, within one of the decimal exponent of x: the caller steps to the
// exact one. Read from the value's bits and worked in integers (78913 / 2^18 is log10(2) to well within what
// the exponents of these values need), without the library call and the rounding mode changes of
// floor(ilogb(x) * log10(2)).
int DecimalExponentGuess(long double x)
{
    int binary;
    if constexpr (extended_values::kX87Layout)
        binary = static_cast<int>(extended_values::BitsOf(x).Exponent) - 16383;
    else
        binary = std::ilogb(x);
    return (binary * 78913) >> 18;
}

// A whole number 0 <= w < 2^63 as an integer, from its bits where the layout is known: the conversion would
// change the x87 rounding mode twice.
std::uint64_t WholeBelowTwoTo63(long double w)
{
    if constexpr (extended_values::kX87Layout) {
        if (w < 1)
            return 0;
        const extended_values::TBits b = extended_values::BitsOf(w);
        return b.Significand >> (63 - (static_cast<int>(b.Exponent) - 16383));
    } else {
        return static_cast<std::uint64_t>(w);
    }
}

// The decimal-text rounding done on integers: the value's 15 significant digits are m x 10^e, and
// the two roundings drop whole digits of m. Gives false where only the printed text can decide: the
// value lies within a thousandth of a half-way point of its 15th digit, or is too large for the
// powers of ten above.
bool RoundOnDigits(int digit, long double value, long double& result)
{
    const long double x = std::fabs(value);
    result = 0.0L;
    // Below 1e-9 the text has no digit left at six decimals.
    if (x < 1e-9L)
        return true;
    if (x >= 1e80L)
        return false;
    // p = x scaled to 15 digits before the point: [1e14, 1e15). One multiplication or division by a
    // power of ten, so p is off by at most three parts in 2^64 (below 2e-4), far inside the thousandth.
    int e10 = DecimalExponentGuess(x);
    long double p = 0.0L;
    for (int tries = 0;; ++tries) {
        if (tries == 3)
            return false;
        const int k = 14 - e10;
        if (-k > kScaledPowers)
            return false;
        p = k >= 0 ? x * TenTo(k) : x / ScaledTenTo(-k);
        if (p >= 1e15L)
            ++e10;
        else if (p < 1e14L)
            --e10;
        else
            break;
    }
    long double whole = NearestWholeExtended(p);  // p is below 10^15: floor(p) without a rounding mode change
    if (whole > p)
        whole -= 1;
    const long double fraction = p - whole;
    if (std::fabs(fraction - 0.5L) < 0.001L)
        return false;
    std::uint64_t m = WholeBelowTwoTo63(whole) + (fraction > 0.5L ? 1u : 0u);
    int e = e10 - 14;
    if (m == kPowers[15]) {
        m = kPowers[14];
        ++e;
    }
    // At most six decimals, then the wanted place: each rounding half up on the digits.
    if (e < -6) {
        m = DropDigits(m, -6 - e);
        e = -6;
    }
    if (e < digit) {
        m = DropDigits(m, digit - e);
        e = digit;
    }
    if (m == 0)
        return true;
    if (e > kExactPowers) {
        // No exact power to scale by: the digits are read as the text routine reads its own.
        TDecimalText dec;
        dec.Negative = std::signbit(value);
        dec.Count = static_cast<int>(std::to_chars(dec.Digits, dec.Digits + sizeof dec.Digits, m).ptr - dec.Digits);
        dec.Point = dec.Count + e;
        result = dec.Value();
        return true;
    }
    if (-e > kExactPowers)
        return false;
    // m and the power are exact, so one correctly rounded operation gives the nearest value to the
    // decimal, as reading the decimal text does.
    const long double digits = static_cast<long double>(m);
    const long double magnitude = e >= 0 ? digits * TenTo(e) : digits / TenTo(-e);
    result = std::signbit(value) ? -magnitude : magnitude;
    return true;
}

}  // namespace

long double RoundToDecimalsByText(int digit, long double value)
{
    RequireFinite({value});
    // The value's text of 15 significant digits and at most six decimals, then the wanted place.
    TDecimalText dec = DecimalOf(value, 15);
    dec.RoundTo(6);
    dec.RoundTo(-digit);
    return dec.Value();
}

long double RoundToDecimalsFully(int digit, long double value)
{
    if (!std::isfinite(value))
        RaiseFinanceError(kOutOfRange);
    long double result;
    if (RoundInMillionths(digit, value, result) || RoundOnDigits(digit, value, result))
        return result;
    return RoundToDecimalsByText(digit, value);
}

long double TequPower::IntPower(long double base, std::int32_t exponent)
{
    std::uint64_t e = exponent < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(exponent))
                                   : static_cast<std::uint64_t>(exponent);
    long double result = 1.0L;
    long double square = base;
    while (e != 0) {
        if (e & 1u)
            result *= square;
        square *= square;
        e >>= 1;
    }
    return exponent < 0 ? 1.0L / result : result;
}

long double TequPower::Power(long double x, long double y)
{
    if (y == 0.0L)
        return 1.0L;
    if (x == 0.0L && y > 0.0L)
        return 0.0L;
    if (std::trunc(y) == y && std::fabs(y) <= std::numeric_limits<std::int32_t>::max())
        return IntPower(x, static_cast<std::int32_t>(y));
    return std::exp(y * std::log(x));
}

long double TequRate::NominalToEffective(int M, int N, long double rate)
{
    if (M < 1 || (N < 1 && N != -1))
        return rate;
    if (N == -1)
        return M * std::expm1(rate / M);
    return M * (std::pow(1.0L + rate / N, static_cast<long double>(N) / M) - 1.0L);
}

long double TequRate::EffectiveToNominal(int N, int M, long double rate)
{
    if (N == -1)
        return NominalToEffective(M, -1, rate);
    if (N < 1)
        return rate;
    if (M == -1)
        return N * std::log1p(rate / N);
    if (M < 1)
        return rate;
    return M * (std::pow(1.0L + rate / N, static_cast<long double>(N) / M) - 1.0L);
}

long double TequRate::PeriodicRate(std::uint8_t pmtCode, std::uint8_t cmpCode, std::int32_t days,
                                   long double& daily, long double rate)
{
    daily = DailyRate(days, rate);
    if (cmpCode >= fcWeekly && cmpCode <= fcAnnually) {
        if (cmpCode <= pmtCode)
            return rate / PeriodsPerYearTable[cmpCode];
        const std::int32_t m = PeriodsPerYearOf(pmtCode);
        return NominalToEffective(m, PeriodsPerYearTable[cmpCode], rate) / m;
    }
    return daily;
}

long double TequRate::RatePerPeriod(std::uint8_t code, long double& daily, std::int32_t days, long double rate)
{
    daily = DailyRate(days, rate);
    if (code >= fcWeekly && code <= fcAnnually)
        return rate / PeriodsPerYearTable[code];
    return daily;
}

long double TequRate::PaymentPeriodRate(std::uint8_t pmtCode, std::uint8_t cmpCode, std::int32_t days,
                                        long double& daily, long double rate)
{
    daily = DailyRate(days, rate);
    if (cmpCode >= fcWeekly && cmpCode <= fcAnnually) {
        const std::int32_t m = PeriodsPerYearOf(pmtCode);
        return NominalToEffective(m, PeriodsPerYearTable[cmpCode], rate) / m;
    }
    return daily;
}

long double TequRate::CanadianPeriodicRate(std::uint8_t pmtCode, long double& daily, bool oddCompounded,
                                           std::uint8_t cmpCode, std::int32_t days, long double& effective,
                                           long double rate)
{
    if (!IsPeriodicCode(pmtCode))
        RaiseFinanceError(433);
    if (pmtCode == fcDaily && !oddCompounded)
        RaiseFinanceError(434);
    const std::int32_t m = PeriodsPerYearTable[pmtCode];
    const bool semiannual = cmpCode == fcSemiannually;
    const std::int32_t k =
        semiannual && (pmtCode == fcTwiceMonthly || pmtCode >= fcMonthly) ? PeriodsPerYearTable[cmpCode] : m;
    effective = std::pow(1.0L + rate / k, static_cast<long double>(k)) - 1.0L;
    const long double result = semiannual ? EffectiveToNominal(2, m, rate) / m : rate / m;
    daily = DailyRate(days, rate);
    if (oddCompounded && semiannual)
        daily = EffectiveToNominal(2, days, rate) / days;
    else if (oddCompounded && cmpCode == fcAnnually)
        daily = EffectiveToNominal(m, days, rate) / days;
    return result;
}

long double TequFinancial::AnnualPercentageYield(long double days, long double interest, long double principal)
{
    RequireFinite({days, interest, principal});
    if (days <= 0.0L || principal <= 0.0L)
        RaiseFinanceError(422);
    return Checked((std::pow(1.0L + interest / principal, 365.0L / days) - 1.0L) * 100.0L);
}

long double TequFinancial::InterestEarned(long double n, std::uint8_t cmpCode, long double P, long double i)
{
    RequireFinite({n, P, i});
    long double interest = 0.0L;
    if (cmpCode == fcContinuous)
        interest = P * std::expm1(n * i);
    else if (IsPeriodicCode(cmpCode))
        // A schedule's rows are mostly one period: the power of 1 (or 0) is exact, so it is skipped.
        interest = P * ((n == 1.0L ? 1.0L + i : n == 0.0L ? 1.0L : std::pow(1.0L + i, n)) - 1.0L);
    else if (cmpCode == fcExactSimple)
        interest = P * i * n;
    LastInterest = Checked(interest);
    return LastInterest;
}

long double TequFinancial::FutureValue(long double n, bool simple, long double P, long double i)
{
    RequireFinite({n, P, i});
    long double result = P;
    if (std::fabs(P) >= 0.01L && std::fabs(i) >= 0.00002L && std::fabs(n) >= 0.00001L)
        result = simple ? P * (1.0L + n * i) : P * std::pow(1.0L + i, n);
    result = Checked(result);
    LastInterest = result - P;
    return result;
}

long double TequFinancial::FutureValueOfSeries(long double n, int timing, long double i, long double PMT,
                                               long double P)
{
    RequireFinite({n, i, PMT, P});
    long double result;
    if (i == 0.0L) {
        result = P + n * PMT;
    } else {
        const long double f = std::pow(1.0L + i, n);
        result = P * f + (f - 1.0L) * PMT * (1.0L + timing * i) / i;
    }
    result = Checked(result);
    LastInterest = result - (n * PMT + P);
    return result;
}

long double TequFinancial::FutureValueOfSeriesByDates(std::int32_t n, int timing, int yearLengthIndex,
                                                      TDateTime start, std::uint8_t cmpCode, std::uint8_t pmtCode,
                                                      long double P, long double PMT, long double annualRate)
{
    RequireFinite({P, PMT, annualRate});
    long double daily = 0.0L;
    const long double periodic = RateMath.PaymentPeriodRate(pmtCode, cmpCode, YearLength(yearLengthIndex), daily,
                                                            annualRate);
    if (!IsDatedCompounding(cmpCode) || (cmpCode == fcDaily && pmtCode == fcDaily))
        return FutureValueOfSeries(n, timing, periodic, PMT, P);
    if (n < 0)
        RaiseFinanceError(kOutOfRange);
    // Each payment grows over the actual days to the series' last date: in arrears the last
    // payment earns nothing, in advance every payment earns its own period.
    TDateTime date = start;
    TDateTime next = DateMath.NextDate(pmtCode, date);
    long double balance = DatedGrowth(cmpCode, next - date, daily) * (P + (timing != 0 ? PMT : 0.0L));
    for (std::int32_t k = 1; k < n; ++k) {
        date = next;
        next = DateMath.NextDate(pmtCode, date);
        balance = DatedGrowth(cmpCode, next - date, daily) * (balance + PMT);
    }
    if (timing == 0 && n > 0)
        balance += PMT;
    balance = Checked(balance);
    LastInterest = balance - (n * PMT + P);
    return balance;
}

std::int32_t TequFinancial::NumberOfPeriods(int timing, long double F, long double P, long double PMT, long double i)
{
    RequireFinite({F, P, PMT, i});
    long double n;
    if (i != 0.0L) {
        const long double a = (1.0L + timing * i) * PMT;
        n = std::log((i * F + a) / (i * P + a)) / std::log1p(i);
    } else {
        n = std::fabs((P - F) / PMT);
    }
    // Only a goal that no number of periods reaches is an infinite term: the balance moves away
    // from it (a negative count), never moves (payment equal to the interest), or the rate is -100 %.
    if (!std::isfinite(n) || n < -0.5L || n > std::numeric_limits<std::int32_t>::max())
        RaiseFinanceError(426);
    const int savedMode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    std::int32_t whole = static_cast<std::int32_t>(std::nearbyint(n));
    std::fesetround(savedMode);
    if (whole == 0 && P > 0.0L)
        whole = 1;
    return whole;
}

long double TequFinancial::RateOfSeries(long double n, int timing, long double guess, long double target,
                                        long double PMT, long double P)
{
    RequireFinite({n, guess, target, PMT, P});
    constexpr long double kStep = 0.00001L;
    constexpr long double kTolerance = 0.0000001L;
    long double x = guess == 0.0L ? 1.0L / 120.0L : guess;
    auto f = [&](long double rate) {
        const long double saved = LastInterest;
        long double value;
        try {
            value = FutureValueOfSeries(n, timing, rate, PMT, P) - target;
        } catch (const EFinanceException&) {
            value = std::numeric_limits<long double>::quiet_NaN();
        }
        LastInterest = saved;
        return value;
    };
    for (int iteration = 0; iteration < 100; ++iteration) {
        const long double f1 = f(x);
        const long double delta = f(x + kStep) - f1;
        if (delta == 0.0L || !std::isfinite(delta) || !std::isfinite(f1))
            break;
        // The signed slope: where the value falls as the rate rises, the step goes the other way.
        const long double next = x - kStep * f1 / delta;
        if (!std::isfinite(next))
            break;
        if (std::fabs(next - x) < kTolerance) {
            // A root at or below -100 % is an artefact of the polynomial, not a rate.
            if (next <= -1.0L)
                break;
            return next;
        }
        x = next;
    }
    RaiseFinanceError(431);
}

long double TequFinancial::PaymentOfSeries(long double n, int timing, long double F, long double P, long double i)
{
    RequireFinite({n, F, P, i});
    if (n == 0.0L)
        RaiseFinanceError(404);
    if (i == 0.0L)
        return Checked((F - P) / n);
    const long double f = std::pow(1.0L + i, n);
    return Checked((F - P * f) * i / ((1.0L + timing * i) * (f - 1.0L)));
}

long double TequFinancial::PaymentOfSeriesByDates(std::int32_t n, int timing, int yearLengthIndex, TDateTime start,
                                                  std::uint8_t cmpCode, std::uint8_t pmtCode, long double F,
                                                  long double P, long double annualRate)
{
    RequireFinite({F, P, annualRate});
    if (!IsDatedCompounding(cmpCode)) {
        long double daily = 0.0L;
        const long double periodic = RateMath.PaymentPeriodRate(pmtCode, cmpCode, YearLength(yearLengthIndex),
                                                                daily, annualRate);
        return PaymentOfSeries(n, timing, F, P, periodic);
    }
    // Same sign convention as the periodic branch: the payment that turns P into F.
    const long double unit =
        PresentValueOfSeriesByDates(n, timing, yearLengthIndex, start, cmpCode, pmtCode, 0.0L, 1.0L, annualRate);
    if (unit == 0.0L)
        RaiseFinanceError(404);
    const long double future =
        PresentValueOfSeriesByDates(n, timing, yearLengthIndex, start, cmpCode, pmtCode, F, 0.0L, annualRate);
    return Checked((future - P) / unit);
}

long double TequFinancial::PresentValue(long double n, bool simple, long double F, long double i)
{
    RequireFinite({n, F, i});
    // A daily schedule discounts every flow over one day: the power of 1 (or 0) is exact, so it is skipped.
    const long double growth = simple ? 1.0L + n * i : n == 1.0L ? 1.0L + i : n == 0.0L ? 1.0L : std::pow(1.0L + i, n);
    return Checked(F / growth);
}

long double TequFinancial::PresentValueOfSeries(long double n, int timing, long double F, long double PMT,
                                                long double i)
{
    RequireFinite({n, F, PMT, i});
    if (i <= 0.0L)
        RaiseFinanceError(407);
    return Checked(F / std::pow(1.0L + i, n) + (timing + (1.0L - std::pow(1.0L + i, timing - n)) / i) * PMT);
}

long double TequFinancial::PresentValueOfSeriesByDates(std::int32_t n, int timing, int yearLengthIndex,
                                                       TDateTime start, std::uint8_t cmpCode, std::uint8_t pmtCode,
                                                       long double F, long double PMT, long double annualRate)
{
    RequireFinite({F, PMT, annualRate});
    long double daily = 0.0L;
    const long double r =
        RateMath.PaymentPeriodRate(pmtCode, cmpCode, YearLength(yearLengthIndex), daily, annualRate);
    if (!IsDatedCompounding(cmpCode))
        return PresentValueOfSeries(n, timing, F, PMT, r);
    if (n < 0)
        RaiseFinanceError(kOutOfRange);
    if (pmtCode == fcDaily) {
        if (cmpCode == fcDaily) {
            if (r == 0.0L)
                return Checked(F + n * PMT);
            return Checked((timing + (1.0L - std::pow(1.0L + r, timing - n)) / r) * PMT + F / std::pow(1.0L + r, n));
        }
        if (cmpCode == fcExactSimple)
            return Checked((F + PMT) / (1.0L + n * daily));
        return Checked(std::exp(-n * daily) * (F + PMT));
    }
    // Walk back from the series' last date, discounting each period over its actual days; in
    // arrears a payment falls on each period's end, in advance on its start.
    TDateTime date = start;
    for (std::int32_t k = 0; k < n; ++k)
        date = DateMath.NextDate(pmtCode, date);
    long double value = F;
    for (std::int32_t k = n; k >= 1; --k) {
        if (timing == 0 || k < n)
            value += PMT;
        const TDateTime prev = DateMath.PrevDate(pmtCode, date);
        value /= DatedGrowth(cmpCode, date - prev, daily);
        date = prev;
    }
    if (timing != 0 && n > 0)
        value += PMT;
    return Checked(value);
}

long double TequFinancial::LoanPayment(long double n, long double amount, long double i)
{
    RequireFinite({n, amount, i});
    if (amount < 0.0L)
        RaiseFinanceError(425);
    if (n < 0.0L)
        RaiseFinanceError(424);
    if (i < 0.0L)
        RaiseFinanceError(423);
    const long double v = 1.0L / (1.0L + i);
    const long double d = 1.0L - std::pow(v, n);
    long double payment;
    if (d > 0.0L)
        payment = amount * i / d;
    else if (n > 1.0L)
        payment = amount / n;
    else
        payment = amount;
    return RoundToDecimals(-2, payment);
}
