/*
 * Checks the numeric core of a finance engine: decimal rounding of money, errors that carry a
 * number and a text, powers, interest rate conversion and the time-value-of-money solvers.
 * Expected figures come from worked arithmetic, from spreadsheet functions such as FV, PV and
 * NPER, or from a second route to the same number, as when a fast rounding is set against one done
 * on text. Failing calls are wrapped in lambdas and compared by the code they raise. A solver
 * object stores the interest of a call, so that figure has to be read before a later call replaces
 * it.
 */
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iterator>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/finance_equations.h"
#include "tests/support/raised_code.h"

namespace {

// Takes a callable rather than a result, so that the exception is thrown inside RaisedCode and not
// while the arguments of the EXPECT macro are being evaluated.
int CodeOf(auto&& call) { return RaisedCode<EFinanceException>(call); }

// EXPECT_NEAR and EXPECT_DOUBLE_EQ work on doubles, so digits beyond a double's precision are not
// compared. Checks that need every bit compare the long doubles directly.
double Dbl(long double v) { return static_cast<double>(v); }

}  // namespace

TEST(RoundToDecimals, HalfAwayFromZeroOnSixDecimalText)
{
    struct TCase {
        // Power of ten of the last place kept: -2 rounds to cents, 0 to whole units, 2 to
        // hundreds.
        int Digit;
        long double Value;
        double Expected;
    };
    // Written without L, 1.005 and 2.675 are doubles just under their ties; 1.005 is stored as
    // about 1.00499999999999989. Rounding the stored binary value would give 1.00, but its
    // six-decimal text is 1.005000 and gives 1.01.
    const TCase cases[] = {
        {-2, 2.345L, 2.35},   {-2, -2.345L, -2.35},  {-2, 0.5L, 0.5},     {0, 2.5L, 3.0},
        {0, -2.5L, -3.0},     {-2, 1.005, 1.01},     {-2, 2.675, 2.68},   {-2, 9.995L, 10.0},
        {-2, -0.004L, 0.0},   {-2, 0.0L, 0.0},       {-6, 0.0078125L, 0.007813},
        {-2, 1234567.125L, 1234567.13},
        // The six-decimal text rounds first: 0.0049999996 reads as 0.005000, hence 0.01.
        {-2, 0.0049999996L, 0.01},
        {-3, 1.0004994L, 1.0},
    };
    for (const TCase& c : cases)
        EXPECT_DOUBLE_EQ(Dbl(RoundToDecimals(c.Digit, c.Value)), c.Expected) << c.Digit << " " << double(c.Value);
    // EXPECT_DOUBLE_EQ treats -0.0 and 0.0 as equal, so the sign needs its own check: a small
    // negative amount must round to plain zero, or it could print as -0.00.
    EXPECT_FALSE(std::signbit(Dbl(RoundToDecimals(-2, -0.004L))));
    // NaN and infinity have no decimal digits to round, so they raise a coded error instead of
    // passing through into later sums.
    EXPECT_EQ(CodeOf([] { RoundToDecimals(-2, std::numeric_limits<long double>::quiet_NaN()); }), 414);
    EXPECT_EQ(CodeOf([] { RoundToDecimals(-2, std::numeric_limits<long double>::infinity()); }), 414);
}

// The arithmetic rounding must give exactly what the rounding of the printed text gives: on cent and
// mill ties as decimals store them, on ties of the 15th digit, on the six-decimal double rounding, on
// tiny and huge values and on a spread of everyday money figures, of both signs.
TEST(RoundToDecimals, AgreesWithTheTextRoundingEverywhere)
{
    // Ends up with about 180,000 values, each tried with both signs at seven places.
    std::vector<long double> values;
    for (int k = 0; k <= 20000; ++k) {
        values.push_back(k / 200.0L);                      // every x.xx5 up to 100
        values.push_back(static_cast<double>(k / 200.0));  // the same ties stored as doubles
        // Just above a half mill: 0.0005001 loses its last digit at six decimals, becomes the tie
        // 0.000500 and rounds to 0.001 at three places.
        values.push_back(k / 2000.0L + 1e-7L);
        values.push_back(k * 0.01L + 0.0049999996L);  // six-decimal text rounds up first
    }
    // The fixed seed repeats the generator's sequence, so a failing value turns up again on the
    // next run.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 20000; ++k) {
        // The exponent runs from -10 to 26, which spreads the sizes evenly over the powers of ten;
        // a plain uniform draw would give almost nothing but large values.
        const long double magnitude = std::pow(10.0L, -10.0L + 36.0L * unit(random));
        values.push_back(magnitude * unit(random));
        // Interest of a balance at a monthly rate, as a schedule computes it.
        values.push_back((1000.0L + 1e6L * unit(random)) * (0.06L / 12));
        // A 16-digit value whose 15th digit is a tie.
        const long double m = std::floor(1e14L + 9e14L * unit(random)) + 0.5L;
        // The inner cast yields 0 to 19, so the exponent is -16 to 3 and the ties have sizes from
        // about 0.01 to 10^18.
        values.push_back(m * std::pow(10.0L, static_cast<long double>(static_cast<int>(unit(random) * 20) - 16)));
        // A long schedule's balances: past 10^26, where no power of ten scales exactly, up to past 10^80.
        values.push_back(std::pow(10.0L, 26.0L + 60.0L * unit(random)) * (1.0L + 9.0L * unit(random)));
        // Exponents 12 to 79 put the same kind of tie between 10^26 and 10^94, where the place
        // asked for lies below the 15 digits kept and only the digit rounding matters.
        values.push_back(m * std::pow(10.0L, static_cast<long double>(12 + static_cast<int>(unit(random) * 68))));
    }
    values.push_back(1e-9L);
    values.push_back(9.9999999999999999e-10L);
    // Half of the sixth decimal, then a value just under it: at six places the first becomes
    // 0.000001 and the second 0.
    values.push_back(5e-7L);
    values.push_back(4.9999999e-7L);
    // A tie in the seventh decimal behind nothing but nines: the carry runs through the whole
    // number and gives 1000000, one digit longer than before.
    values.push_back(999999.9999995L);
    values.push_back(0.9999999999999999L);
    values.push_back(1e25L);
    values.push_back(9.999999999999999e25L);
    values.push_back(3e30L);
    values.push_back(1e26L);
    values.push_back(1e80L);
    values.push_back(9.99999999999999949e79L);
    values.push_back(123456789012345.5e40L);
    for (long double v : values) {
        // For v = 0 the negated copy is -0.0, so signed zero goes through both routines too.
        for (long double signedValue : {v, -v}) {
            for (int digit : {-6, -4, -3, -2, -1, 0, 2}) {
                const long double fast = RoundToDecimals(digit, signedValue);
                const long double text = RoundToDecimalsByText(digit, signedValue);
                // Equality is exact, with no tolerance, and the sign bit is compared as well
                // because 0.0 == -0.0 is true. ASSERT stops at the first mismatch instead of
                // printing up to millions of them; 22 significant digits identify the failing
                // value.
                ASSERT_TRUE(fast == text && std::signbit(fast) == std::signbit(text))
                    << digit << " " << std::scientific << std::setprecision(21) << signedValue << ": " << fast
                    << " vs " << text;
            }
        }
    }
}

namespace {

// The printed-text rounding as a reader does it with strings: 15 significant digits printed, that text
// rounded half away from zero to six decimals and then to the place, and read back.
long double RoundPrintedText(int digit, long double value)
{
    char printed[64];
    // One digit before the point and 14 after it make the 15 significant digits. The sign is
    // dropped here and put back when the text is rebuilt, so raising a digit always means rounding
    // away from zero.
    std::snprintf(printed, sizeof printed, "%.14Le", std::fabs(value));
    std::string digits;
    const char* p = printed;
    // The scan ends only at the exponent's 'e', so value must be finite.
    for (; *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')  // printf's point is the locale's
            digits += *p;
    // The digits are read as 0.ddd times 10^point, one place further left than printf's d.dd form,
    // hence the + 1. For 2.345 the exponent is 0, so point is 1 and the digits start 2345.
    long point = std::atol(p + 1) + 1;
    // Rounds the digit string in place to the given number of decimals, half away from zero, and
    // moves point if a carry makes the number longer. With 2.345 and 2 decimals, keep is 1 + 2 =
    // 3: "234" stays, the next digit 5 rounds up, and "235" is read as 2.35.
    auto roundTo = [&](int decimals) {
        const long keep = point + decimals;
        // A negative keep means the first digit lies more than one place below the last one kept,
        // so the value is under a tenth of that place and becomes zero. With keep at 0 the first
        // digit still decides: 0.5 at 0 decimals goes up to 1.
        if (keep < 0)
            digits.clear();
        // Besides the cleared case, this covers a place finer than the digits held, where there is
        // nothing to cut off. Without it the digit lookup below would run past the end.
        if (keep < 0 || keep >= static_cast<long>(digits.size()))
            return;
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        long i = keep - 1;
        // The carry turns trailing nines into zeros and stops at the first digit that can be
        // raised without overflowing.
        for (; up && i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
            digits[static_cast<std::size_t>(i)] = '0';
        if (up && i >= 0)
            ++digits[static_cast<std::size_t>(i)];
        else if (up) {
            // Every kept digit was a nine, or none was kept. 9.995 at 2 decimals goes from "999"
            // to "000" and then "1000" with point 2, which is 10.
            digits.insert(digits.begin(), '1');
            ++point;
        }
    };
    // Six decimals must come before the final place: 1.0049996 first becomes 1.005000 and then
    // 1.01, while rounding straight to cents would give 1.00.
    roundTo(6);
    // The place is a power of ten and roundTo counts decimals, so the sign flips. Place 2 means -2
    // decimals: 9950 has point 4, keeps "99", and the 5 carries it to 10000.
    roundTo(-digit);
    // Covers both a cleared string and one with just zeros, and returns before the sign is looked
    // at, so a negative value that rounds away gives +0.0.
    if (digits.find_first_not_of('0') == std::string::npos)
        return 0.0L;
    const std::string text = (std::signbit(value) ? "-0." : "0.") + digits + "e" + std::to_string(point);
    // The text is built with a '.', which strtold would not take as the decimal point under a
    // comma locale; parsing in the "C" locale makes the result independent of the current one. The
    // locale is made once and kept until the process ends.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return strtold_l(text.c_str(), nullptr, cLocale);
}

}  // namespace

// The engine's text routine, held in place for speed, against the rounding of the printed text with
// strings: hard cases first (cent ties as stored, 15th-digit ties, carries, values that round to zero),
// then random values of every size from 1e-12 to 1e100.
TEST(RoundToDecimals, TextRoutineIsThePrintedTextRounded)
{
    struct TCase {
        int Digit;
        long double Value;
        double Expected;
    };
    // 999999999999999.5 has 16 digits, so the 15-digit rounding alone carries it to 1e15 before a
    // decimal place is considered. 2.5e70 stays as it is, because cents lie far below its last
    // kept digit.
    const TCase cases[] = {
        {-2, 0.125L, 0.13},   {-2, 2.675, 2.68},        {-2, 1.005, 1.01},       {-2, 0.995, 1.0},
        {-2, 9.995L, 10.0},   {0, 0.5L, 1.0},           {-2, 0.0049L, 0.0},      {-2, -0.0049L, 0.0},
        {-6, 4e-7L, 0.0},     {-2, 999999999999999.5L, 1e15},                    {-2, 123456789012345.5L, 123456789012346.0},
        {-2, -1e15L, -1e15},  {2, 1234.0L, 1200.0},     {2, 9950.0L, 10000.0},   {-2, 2.5e70L, 2.5e70},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Dbl(RoundToDecimalsByText(c.Digit, c.Value)), c.Expected) << c.Digit << " " << double(c.Value);
    EXPECT_FALSE(std::signbit(RoundToDecimalsByText(-2, -0.0049L)));
    std::mt19937_64 random(20261216);
    std::uniform_real_distribution<long double> unit(0.0L, 1.0L);
    const int digits[] = {-6, -4, -2, -1, 0, 2};
    for (int k = 0; k < 300000; ++k) {
        const long double v = std::pow(10.0L, -12.0L + 112.0L * unit(random)) * (1.0L + 9.0L * unit(random));
        // 15 whole digits and a half, scaled by 10^-30 to 10^69. The multiplication rounds too, so
        // some values land a hair beside the tie, which tests the digit decision from both sides.
        const long double tie = (std::floor(1e14L + 9e14L * unit(random)) + 0.5L) *
                                std::pow(10.0L, static_cast<long double>(k % 100 - 30));
        for (long double x : {v, -v, tie, -tie}) {
            // One place per round, taken in turn from the six, keeps the run at 1.2 million
            // comparisons.
            const int digit = digits[static_cast<std::size_t>(k) % std::size(digits)];
            const long double ours = RoundToDecimalsByText(digit, x);
            const long double printed = RoundPrintedText(digit, x);
            ASSERT_TRUE(ours == printed && std::signbit(ours) == std::signbit(printed))
                << digit << " " << std::scientific << std::setprecision(21) << x << ": " << ours << " vs " << printed;
        }
    }
}

// Compares number, text and type for each code. The texts mix \r, \n and \r\n, and the comparison
// is exact, so tidying the line breaks in the engine fails here. 400 and 1001 lie outside the run
// 401 to 437: they get the general schedule text but keep their own number.
TEST(FinanceErrors, EveryCodeRaisesItsText)
{
    const std::pair<int, const char*> table[] = {
        {401, "Total periods must be greater than remaining balance period"},
        {402, ""},
        {403, ""},
        {404, "'Term' can't be zero.\n\r\n\r'Total Periods' can't be zero."},
        {405, "PV or Amount can't be zero."},
        {406, "Future Value (FV) can't be zero."},
        {407, "Rate can't be zero."},
        {408, "Cash flows can't all be zero."},
        {409, "Too many unknowns. Enter only one zero value."},
        {410, "Sorry, can't derive IRR."},
        {411, "Ending date is earlier than starting date."},
        {412, "Data file was created with an unsupported version.\r\rOr unrecognized file type."},
        {413, "The above 'Guess' is not close enough.\r\nEither enter a different 'Guess' or \r\nenter zero as a "
              "'Guess' so that the software\r\ncan provide the guess."},
        {414, "Invalid period. Out of range error.\r\nRequested period does not exist."},
        {415, "Yield calculation out of range.\r\n"},
        {416, "Yield can't be zero.\r\n"},
        {417, "Discount rate can't be zero.\r\n"},
        {418, "No unknowns. Enter a zero for unknown value."},
        {419, "Dates out of sequence."},
        {420, "Illegal zero value or too many zero values entered.\r\nCurrent Price and Yield-to-Maturity (or "
              "Discount Rate) can't both be zero.\r\nAlso, make sure Coupon Rate, Annual Rate, Call Price and/or "
              "Redemption Value aren't zero."},
        {421, "T-bill term cannot exceed one year."},
        {422, "APY Undefined. Term and PV can't be '0'."},
        {423, "Rate less than '0.00'.\r\nPayment for term does not cover principal.\r\nIncrease payment, lengthen "
              "term or\r\nreduce the amount of the loan."},
        {424, "Unknown schedule error."},
        {425, "Amount less than zero."},
        {426, "Term is infinite. Payment or withdrawal is too small.\r\nIt does not exceed periodic interest "
              "amount.\r\nIncrease payment or withdrawal amount."},
        {427, "Unknown Amortization Method."},
        {428, "Can't solve for rate with this amortization method."},
        {429, "No interest loans must have the annual interest rate set to 0.0"},
        {430, "Unknown schedule error."},
        {431, "Can't solve. Maximum tries reached."},
        {432, "Invalid File format, File could not be loaded"},
        {433, "'Exact', 'Continuous' and 'Daily'\r\nare not valid for this Canadian method."},
        {434, "'Daily' is not valid\r\nwhen straight-line odd days is selected."},
        {435, "Call date must be earlier than maturity date."},
        {436, "Savings and compounding frequency\rmust be equal when solving for rate or term."},
        {437, "Number of periods cannot be calculated.\r\rIf amount is negative,\r   make sure savings on hand is "
              "greater than goal amount.\r\rIf amount is positive, increase amount and/or interest rate."},
        {400, "Unknown schedule error."},
        {1001, "Unknown schedule error."},
    };
    for (const auto& [code, text] : table) {
        try {
            RaiseFinanceError(code);
            // Reached only if nothing was thrown. FAIL returns from the test, so the codes after
            // this one are then not tried.
            FAIL() << code;
        } catch (const ECodedException& e) {
            EXPECT_EQ(e.Code(), code);
            EXPECT_EQ(std::string(e.what()), text) << code;
            // The handler catches the base class, so the cast is what shows that the object thrown
            // is an EFinanceException.
            EXPECT_NE(dynamic_cast<const EFinanceException*>(&e), nullptr);
        }
    }
}

TEST(TequPowerTest, IntegerAndRealExponents)
{
    EXPECT_EQ(TequPower::IntPower(2.0L, 10), 1024.0L);
    EXPECT_EQ(TequPower::IntPower(2.0L, -2), 0.25L);
    EXPECT_EQ(TequPower::IntPower(7.0L, 0), 1.0L);
    EXPECT_EQ(TequPower::IntPower(-3.0L, 3), -27.0L);
    // The smallest 32-bit integer has no positive counterpart in 32 bits, so a plain negation of
    // the exponent would overflow. Base 1 keeps the expected result exact.
    EXPECT_EQ(TequPower::IntPower(1.0L, std::numeric_limits<std::int32_t>::min()), 1.0L);
    EXPECT_NEAR(Dbl(TequPower::IntPower(1.005L, 360)), 6.022575212263, 1e-10);
    EXPECT_EQ(TequPower::Power(0.0L, 2.5L), 0.0L);
    EXPECT_EQ(TequPower::Power(5.0L, 0.0L), 1.0L);
    // A negative base has no real logarithm, so a whole exponent has to be handled apart from the
    // exp and log route.
    EXPECT_EQ(TequPower::Power(-2.0L, 3.0L), -8.0L);
    EXPECT_NEAR(Dbl(TequPower::Power(2.0L, 0.5L)), std::sqrt(2.0), 1e-15);
}

// The second argument is the number of compoundings a year, with -1 for continuous and 0 for none,
// which hands the rate back unchanged. With 12, a nominal 12 % gives 1.01^12 - 1 = 12.68 %, and
// the inverse must return to 12 %.
TEST(TequRateTest, ConversionsMatchSpreadsheetEffectAndNominal)
{
    EXPECT_NEAR(Dbl(TequRate::NominalToEffective(1, 12, 0.12L)), 0.126825030131970, 1e-14);  // EFFECT(12%,12)
    EXPECT_NEAR(Dbl(TequRate::NominalToEffective(1, -1, 0.12L)), std::exp(0.12) - 1, 1e-15);
    EXPECT_NEAR(Dbl(TequRate::EffectiveToNominal(1, 12, 0.126825030131970L)), 0.12, 1e-14);  // NOMINAL
    EXPECT_NEAR(Dbl(TequRate::EffectiveToNominal(1, -1, std::exp(0.12L) - 1)), 0.12, 1e-15);
    EXPECT_EQ(TequRate::NominalToEffective(1, 0, 0.12L), 0.12L);
    EXPECT_EQ(TequRate::EffectiveToNominal(1, 0, 0.12L), 0.12L);
    // Continuous compounding per month is e^(r/12) - 1, not (e^r - 1) / 12.
    EXPECT_NEAR(Dbl(TequRate::NominalToEffective(12, -1, 0.12L) / 12), std::exp(0.01) - 1, 1e-15);
}

TEST(TequRateTest, PeriodicRates)
{
    // Filled by the calls through a reference; it is a second result, not an input to them.
    long double daily = 0;
    EXPECT_NEAR(Dbl(TequRate::PeriodicRate(fcMonthly, fcMonthly, 365, daily, 0.12L)), 0.01, 1e-17);
    EXPECT_NEAR(Dbl(daily), 0.12 / 365, 1e-17);
    // When compounding is more frequent than payment, the rate of the compounding period comes
    // back, here a week's, and not that of the payment period.
    EXPECT_NEAR(Dbl(TequRate::PeriodicRate(fcMonthly, fcWeekly, 365, daily, 0.12L)), 0.12 / 52, 1e-17);
    // Semiannual compounding, monthly payments: 1.06^(1/6) - 1.
    EXPECT_NEAR(Dbl(TequRate::PeriodicRate(fcMonthly, fcSemiannually, 365, daily, 0.12L)), 0.00975879417919234,
                1e-15);
    EXPECT_NEAR(Dbl(TequRate::PeriodicRate(fcMonthly, fcContinuous, 360, daily, 0.12L)), 0.12 / 360, 1e-17);
    EXPECT_NEAR(Dbl(TequRate::RatePerPeriod(fcQuarterly, daily, 365, 0.12L)), 0.03, 1e-17);
    // In contrast to PeriodicRate, this compounds up to the payment period: 1.01^3 - 1 = 0.030301
    // for three months in a quarter.
    EXPECT_NEAR(Dbl(TequRate::PaymentPeriodRate(fcQuarterly, fcMonthly, 365, daily, 0.12L)), 0.030301, 1e-15);
    EXPECT_EQ(CodeOf([&] { TequRate::PeriodicRate(fcMonthly, fcMonthly, 0, daily, 0.12L); }), 414);
    EXPECT_EQ(CodeOf([&] { TequRate::PaymentPeriodRate(fcExactSimple, fcMonthly, 365, daily, 0.12L); }), 414);
}

TEST(TequRateTest, CanadianRates)
{
    // Both are written by the call: the effective annual rate is 1.03^2 - 1 = 0.0609, and the
    // daily rate depends on the flag.
    long double daily = 0, effective = 0;
    const long double monthly =
        TequRate::CanadianPeriodicRate(fcMonthly, daily, false, fcSemiannually, 365, effective, 0.06L);
    EXPECT_NEAR(Dbl(monthly), std::pow(1.03, 1.0 / 6) - 1, 1e-15);  // 6 % compounded semiannually
    EXPECT_NEAR(Dbl(effective), 0.0609, 1e-15);
    EXPECT_NEAR(Dbl(daily), 0.06 / 365, 1e-17);
    // With the flag set the daily rate is compounded, the 365th root of 1.03^2, instead of the
    // straight 0.06 / 365 above.
    TequRate::CanadianPeriodicRate(fcMonthly, daily, true, fcSemiannually, 365, effective, 0.06L);
    EXPECT_NEAR(Dbl(daily), std::pow(1.03, 2.0 / 365) - 1, 1e-15);
    EXPECT_EQ(CodeOf([&] { TequRate::CanadianPeriodicRate(0, daily, true, 10, 365, effective, 0.06L); }), 433);
    EXPECT_EQ(CodeOf([&] { TequRate::CanadianPeriodicRate(12, daily, true, 10, 365, effective, 0.06L); }), 433);
    EXPECT_EQ(CodeOf([&] { TequRate::CanadianPeriodicRate(1, daily, false, 10, 365, effective, 0.06L); }), 434);
}

// The argument order differs between the three solvers: future value takes rate, payment, present
// amount; present value takes future amount, payment, rate; payment takes future amount, present
// amount, rate. Mixing them up still compiles. Deposits are positive here, whereas the spreadsheet
// functions want them negative.
TEST(TequFinancialTest, SeriesMatchSpreadsheetFvAndPv)
{
    TequFinancial fin;
    // FV(1%, 12, -100, -1000, 0) and FV(1%, 12, -100, -1000, 1)
    EXPECT_NEAR(Dbl(fin.FutureValueOfSeries(12, 0, 0.01L, 100, 1000)), 2395.075331451668, 1e-9);
    // Interest is the final balance less everything paid in: 1000 + 12 x 100 = 2200.
    EXPECT_NEAR(Dbl(fin.LastInterest), 2395.075331451668 - 2200, 1e-9);
    // Timing 1 pays at the start of each period, so each payment earns one period more: 1268.25 x
    // 1.01 = 1280.93 from the payments.
    EXPECT_NEAR(Dbl(fin.FutureValueOfSeries(12, 1, 0.01L, 100, 1000)), 2407.757834464865, 1e-9);
    // PV(1%, 12, -100, -500, 0) and PV(1%, 12, -100, -500, 1)
    EXPECT_NEAR(Dbl(fin.PresentValueOfSeries(12, 0, 500, 100, 0.01L)), 1569.232359981041, 1e-9);
    EXPECT_NEAR(Dbl(fin.PresentValueOfSeries(12, 1, 500, 100, 0.01L)), 1580.487437454526, 1e-9);
    // PMT(1%, 12, 1000) = -88.85: the payment that brings the balance to 0.
    EXPECT_NEAR(Dbl(fin.PaymentOfSeries(12, 0, 0, 1000, 0.01L)), -88.84878867834168, 1e-10);
    EXPECT_NEAR(Dbl(fin.PaymentOfSeries(12, 0, 1268.250301319697L, 0, 0.01L)), 100.0, 1e-10);
    // At rate 0 the annuity formula would divide by zero; the payment is simply (1500 - 500) / 10.
    EXPECT_NEAR(Dbl(fin.PaymentOfSeries(10, 0, 1500, 500, 0)), 100.0, 1e-12);
    EXPECT_EQ(CodeOf([&] { fin.PaymentOfSeries(0, 0, 1500, 500, 0.01L); }), 404);
    // Present value refuses a zero rate, although future value and payment accept one.
    EXPECT_EQ(CodeOf([&] { fin.PresentValueOfSeries(12, 0, 500, 100, 0); }), 407);
    EXPECT_EQ(CodeOf([&] { fin.PresentValueOfSeries(12, 0, 500, 100, -0.01L); }), 407);
}

TEST(TequFinancialTest, ZeroRateAndLumpSums)
{
    TequFinancial fin;
    EXPECT_EQ(fin.FutureValueOfSeries(12, 1, 0, 100, 1000), 2200.0L);
    EXPECT_EQ(fin.LastInterest, 0.0L);
    EXPECT_NEAR(Dbl(fin.FutureValue(10, false, 1000, 0.05L)), 1628.894626777442, 1e-9);  // FV(5%,10,0,-1000)
    EXPECT_NEAR(Dbl(fin.LastInterest), 628.894626777442, 1e-9);
    // The flag selects simple interest: 1000 x (1 + 2 x 0.05) = 1100, where compounding would give
    // 1102.50.
    EXPECT_NEAR(Dbl(fin.FutureValue(2, true, 1000, 0.05L)), 1100.0, 1e-12);
    EXPECT_EQ(fin.FutureValue(10, false, 0.005L, 0.05L), 0.005L);  // below a cent: unchanged
    EXPECT_NEAR(Dbl(fin.PresentValue(10, false, 1628.894626777442L, 0.05L)), 1000.0, 1e-9);
    EXPECT_NEAR(Dbl(fin.PresentValue(2, true, 1100, 0.05L)), 1000.0, 1e-12);
    EXPECT_NEAR(Dbl(fin.InterestEarned(365, fcContinuous, 1000, 0.05L / 365)), 1000 * (std::exp(0.05) - 1), 1e-9);
    EXPECT_NEAR(Dbl(fin.InterestEarned(12, fcMonthly, 1000, 0.01L)), 126.8250301319697, 1e-9);
    EXPECT_NEAR(Dbl(fin.InterestEarned(90, fcExactSimple, 1000, 0.0001L)), 9.0, 1e-12);
    EXPECT_EQ(fin.InterestEarned(90, 13, 1000, 0.0001L), 0.0L);
    EXPECT_NEAR(Dbl(fin.AnnualPercentageYield(365, 50, 1000)), 5.0, 1e-12);
    // Half a year at 2.5 % is compounded to a full one: 1.025^2 - 1 = 5.0625 %. The result is a
    // percentage, not a fraction.
    EXPECT_NEAR(Dbl(fin.AnnualPercentageYield(182.5L, 25, 1000)), 5.0625, 1e-12);
    EXPECT_EQ(CodeOf([&] { fin.AnnualPercentageYield(0, 50, 1000); }), 422);
    EXPECT_EQ(CodeOf([&] { fin.AnnualPercentageYield(365, 50, 0); }), 422);
}

TEST(TequFinancialTest, LoanPayment)
{
    TequFinancial fin;
    // The payment is rounded to cents, which is why an exact comparison works here.
    EXPECT_EQ(Dbl(fin.LoanPayment(360, 100000, 0.005L)), 599.55);  // PMT(0.5%, 360, 100000)
    EXPECT_EQ(Dbl(fin.LoanPayment(12, 1200, 0)), 100.0);
    // With no periods left the whole principal falls due at once.
    EXPECT_EQ(Dbl(fin.LoanPayment(0, 1200, 0.01L)), 1200.0);
    EXPECT_EQ(CodeOf([&] { fin.LoanPayment(-1, 1200, 0.01L); }), 424);
    EXPECT_EQ(CodeOf([&] { fin.LoanPayment(12, -1, 0.01L); }), 425);
    EXPECT_EQ(CodeOf([&] { fin.LoanPayment(12, 1200, -0.01L); }), 423);
    try {
        fin.LoanPayment(-1, 1200, 0.01L);
    } catch (const EFinanceException& e) {
        EXPECT_STREQ(e.what(), "Unknown schedule error.");
    }
}

TEST(TequFinancialTest, NumberOfPeriods)
{
    TequFinancial fin;
    EXPECT_EQ(fin.NumberOfPeriods(0, 0, 1000, -88.84878867834168L, 0.01L), 12);  // NPER(1%, -88.85, 1000)
    EXPECT_EQ(fin.NumberOfPeriods(1, 0, 1000, -87.96909770132839L, 0.01L), 12);  // NPER(1%, PMT(..,1), 1000, 0, 1)
    EXPECT_EQ(fin.NumberOfPeriods(0, 1268.250301319697L, 0, 100, 0.01L), 12);
    // Zero rate: halves go to the even count.
    EXPECT_EQ(fin.NumberOfPeriods(0, 250, 0, 100, 0), 2);
    // 3.5 goes up to 4 while 2.5 above goes down to 2; the pair rules out both truncation and
    // rounding halves up.
    EXPECT_EQ(fin.NumberOfPeriods(0, 350, 0, 100, 0), 4);
    EXPECT_EQ(fin.NumberOfPeriods(0, 1000, 1000, 100, 0), 1);  // 0 periods with money on hand counts 1
    // A withdrawal below the interest never empties the account...
    EXPECT_EQ(CodeOf([&] { fin.NumberOfPeriods(0, 0, 1000, -5, 0.01L); }), 426);
    // The withdrawal equals the interest of 1000 x 1 % = 10, so the balance stands still and the
    // limit itself counts as endless.
    EXPECT_EQ(CodeOf([&] { fin.NumberOfPeriods(0, 0, 1000, -10, 0.01L); }), 426);
    EXPECT_EQ(CodeOf([&] { fin.NumberOfPeriods(0, 0, 1000, 0, 0); }), 426);
    // ...but still lets it grow to a goal above the balance: ln 3 / ln 1.01 = 110.4 periods.
    EXPECT_EQ(fin.NumberOfPeriods(0, 2000, 1000, -5, 0.01L), 110);
    EXPECT_EQ(CodeOf([&] { fin.NumberOfPeriods(0, 0, 1000, -50, std::numeric_limits<long double>::quiet_NaN()); }),
              414);
}

// The third argument is the starting guess, with 0 asking for the default. The inputs are built
// from a known 1 % rate, so the search has to come back to it from different starts and signs.
TEST(TequFinancialTest, RateOfSeries)
{
    TequFinancial fin;
    // RATE(12, -100, 0, 1268.25) = 1 %, from the default guess of 1/120.
    EXPECT_NEAR(Dbl(fin.RateOfSeries(12, 0, 0, 1268.250301319697L, 100, 0)), 0.01, 1e-9);
    // A loan: the balance falls as the rate rises, so the step must follow the slope's sign.
    EXPECT_NEAR(Dbl(fin.RateOfSeries(12, 0, 0, 0, -88.84878867834168L, 1000)), 0.01, 1e-9);
    EXPECT_NEAR(Dbl(fin.RateOfSeries(12, 0, 0.02L, 0, 88.84878867834168L, -1000)), 0.01, 1e-9);
    EXPECT_NEAR(Dbl(fin.RateOfSeries(12, 1, 0, 1280.932804332, 100, 0)), 0.01, 1e-9);
    // Twelve payments of 100 make exactly 1200, so the root is 0, where ((1 + r)^n - 1) / r is 0/0
    // and needs care in the search.
    EXPECT_NEAR(Dbl(fin.RateOfSeries(12, 0, 0, 1200, 100, 0)), 0.0, 1e-9);
    // Only a rate below -100 % would make deposits worth less than nothing: no answer.
    EXPECT_EQ(CodeOf([&] { fin.RateOfSeries(12, 0, 0, -5000, 100, 0); }), 431);
    // A goal of 1000 is less than the 1200 paid in, so the rate is negative but above -100 %, and
    // this is expected to solve without an error code.
    EXPECT_EQ(CodeOf([&] { fin.RateOfSeries(12, 0, 0, 1000, 100, 0); }), 0);
}

TEST(TequFinancialTest, DatedSeriesAgreeWithClosedFormOnEqualPeriods)
{
    // Weekly payments under daily compounding: every period is 7 days, so the dated walk must
    // equal the closed form at the weekly rate (1 + daily)^7 - 1.
    TequFinancial fin;
    const TDateTime start = date_math::Encode(2024, 1, 1);
    // 0.0365 / 365 is 0.0001 a day, so a week compounds to about 0.00070021.
    const long double daily = 0.0365L / 365;
    const long double weekly = std::pow(1.0L + daily, 7.0L) - 1.0L;
    for (int timing : {0, 1}) {
        // A second object, because each keeps the interest of its own call; with one object the
        // two figures could not be compared afterwards.
        TequFinancial closed;
        EXPECT_NEAR(Dbl(fin.FutureValueOfSeriesByDates(10, timing, 2, start, fcDaily, fcWeekly, 500, 100, 0.0365L)),
                    Dbl(closed.FutureValueOfSeries(10, timing, weekly, 100, 500)), 1e-9)
            << timing;
        EXPECT_NEAR(Dbl(fin.LastInterest), Dbl(closed.LastInterest), 1e-9);
        EXPECT_NEAR(
            Dbl(fin.PresentValueOfSeriesByDates(10, timing, 2, start, fcDaily, fcWeekly, 500, 100, 0.0365L)),
            Dbl(closed.PresentValueOfSeries(10, timing, 500, 100, weekly)), 1e-9)
            << timing;
        EXPECT_NEAR(Dbl(fin.PaymentOfSeriesByDates(10, timing, 2, start, fcDaily, fcWeekly, 0, 1000, 0.0365L)),
                    Dbl(closed.PaymentOfSeries(10, timing, 0, 1000, weekly)), 1e-9)
            << timing;
        EXPECT_NEAR(Dbl(fin.PaymentOfSeriesByDates(10, timing, 2, start, fcDaily, fcWeekly, 1500, 0, 0.0365L)),
                    Dbl(closed.PaymentOfSeries(10, timing, 1500, 0, weekly)), 1e-9)
            << timing;
    }
    // Periodic compounding goes straight to the closed form.
    EXPECT_NEAR(Dbl(fin.FutureValueOfSeriesByDates(12, 0, 0, start, fcMonthly, fcMonthly, 1000, 100, 0.12L)),
                2395.075331451668, 1e-9);
    EXPECT_NEAR(Dbl(fin.PresentValueOfSeriesByDates(12, 1, 0, start, fcMonthly, fcMonthly, 500, 100, 0.12L)),
                1580.487437454526, 1e-9);
    // Simple interest over 30 days at 36.5 %/365 a day: 1000 x (1 + 30 x 0.001).
    EXPECT_NEAR(Dbl(fin.PresentValueOfSeriesByDates(30, 0, 2, start, fcExactSimple, fcDaily, 1030, 0, 0.365L)),
                1000.0, 1e-9);
    // The year basis 7 is outside the accepted codes, and a negative count of periods is refused
    // as well.
    EXPECT_EQ(CodeOf([&] { fin.FutureValueOfSeriesByDates(12, 0, 7, start, fcDaily, fcMonthly, 0, 1, 0.1L); }), 414);
    EXPECT_EQ(CodeOf([&] { fin.FutureValueOfSeriesByDates(-1, 0, 0, start, fcDaily, fcMonthly, 0, 1, 0.1L); }), 414);
}

TEST(TequFinancialTest, NonFiniteInputsRaiseCodedError)
{
    TequFinancial fin;
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    // Comparisons with NaN are false, so a check such as "term < 0" lets it through; it needs a
    // test of its own, and that yields 414 instead of the codes for negative input.
    EXPECT_EQ(CodeOf([&] { fin.LoanPayment(nan, 1000, 0.01L); }), 414);
    EXPECT_EQ(CodeOf([&] { fin.LoanPayment(12, inf, 0.01L); }), 414);
    EXPECT_EQ(CodeOf([&] { fin.FutureValueOfSeries(12, 0, nan, 100, 0); }), 414);
    EXPECT_EQ(CodeOf([&] { fin.PresentValueOfSeries(12, 0, inf, 100, 0.01L); }), 414);
    EXPECT_EQ(CodeOf([&] { fin.RateOfSeries(12, 0, nan, 1000, 100, 0); }), 414);
    // An overflowing result is refused, not returned.
    EXPECT_EQ(CodeOf([&] { fin.FutureValue(1e7L, false, 1000, 1e6L); }), 414);
}
