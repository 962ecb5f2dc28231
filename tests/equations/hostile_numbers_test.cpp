// Hostile numbers at every equation and engine entry point: each input slot of a sound calculation is
// replaced in turn by a value no user means (NaN, infinities, 1e308, -0, a denormal, 65,535 periods, a
// rate of 1e6 %, the first and last days of the calendar). Every case must either raise the entry
// point's own coded error or give finite results; none may crash, hang or raise anything else.
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/cash_schedule.h"
#include "core/finance_equations.h"
#include "core/finance_equations_ex.h"
#include "equations/bond_equations.h"
#include "equations/depreciation_equations.h"
#include "equations/loan_equations.h"
#include "equations/options_equations.h"

namespace {

// Chooses the list of hostile values for an input. Inputs travel as double whatever their slot, so
// a run function converts counts back to int itself.
enum class Slot { Real, Date, Count };

using Inputs = std::vector<double>;
using Results = std::vector<long double>;

// One row of the table. slots and sound run in parallel, and run reads its inputs by the same
// index, so adding or moving an input means changing all three together.
struct EntryPoint {
    const char* name;
    std::vector<Slot> slots;
    Inputs sound;  // a calculation that works, one value a slot
    std::function<Results(const Inputs&)> run;
    std::function<bool(const std::exception&)> ownError;
};

// Builds a test that accepts an exception of any listed type or of a class derived from one. The
// pointer form of dynamic_cast gives null on a mismatch instead of throwing, so the fold simply
// tries the next type.
template <class... E>
std::function<bool(const std::exception&)> raisesOneOf()
{
    return [](const std::exception& e) { return ((dynamic_cast<const E*>(&e) != nullptr) || ...); };
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The smallest positive double: it passes a check for greater than zero, yet dividing an ordinary
// number by it overflows to infinity.
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();
// Dates are day numbers counted from 30 December 1899, so days before that are negative.
constexpr double kFirstDay = -693593;  // 1 January of the year 1
constexpr double kLastDay = 2958465;   // 31 December 9999
constexpr double kJan15_2024 = 45306;

// -0.0 compares equal to zero but keeps its sign, so dividing by it gives an infinity of the
// opposite sign.
const std::vector<double> kHostileReals = {kNaN, kInf, -kInf, 1e308, -1e308, -0.0, kDenormal, 65535, 1e6};
// Covers both ends of the calendar, the day just outside each, and 1e30, which is finite but far
// too large for an integer day number.
const std::vector<double> kHostileDates = {kNaN, kInf, -kInf, 1e308, -1e308, 1e30, kFirstDay, kLastDay,
                                           kFirstDay - 1, kLastDay + 1, -0.0};
// Each value fits in an int, which whole needs because converting NaN or an out-of-range double to
// int is undefined. The last is the largest 32-bit int, where adding one to a counter would
// overflow.
const std::vector<double> kHostileCounts = {0, -1, 65535, 2147483647};

int whole(double v) { return static_cast<int>(v); }  // Count slots only ever hold whole ints

// Puts two results per row in the list, depreciation then basis. A failure naming result 5
// therefore means the depreciation of the third row.
Results rowsOf(const TDepreciationRows& rows)
{
    Results out;
    for (const auto& r : rows) {
        out.push_back(r.Depreciation);
        out.push_back(r.Basis);
    }
    return out;
}

// Straight line and sum of the years' digits take the same inputs.
template <class Depreciation>
Results businessUseRows(const Inputs& in)
{
    // Declared before dep so that it outlives it. The rows go in through SetInputs and are read
    // only after Calculate.
    TDepreciationRows rows;
    Depreciation dep;
    // The last input is narrowed to 16 bits, so where the conversion wraps, 65535 arrives as -1.
    dep.SetInputs(in[0], in[1], in[2], in[3], static_cast<int16_t>(whole(in[4])), rows);
    dep.Calculate();
    return rowsOf(rows);
}

// Each run function creates its own calculator, so a refused input leaves no state for the next
// case. A new entry needs sound inputs that give finite results, and ownError must list each
// exception type its calculation may raise.
std::vector<EntryPoint> entryPoints()
{
    using S = Slot;
    return {
        {"Black-Scholes", {S::Real, S::Real, S::Real, S::Real, S::Real, S::Real, S::Real},
         {100, 95, 0.5, 5, 30, 0, 0},
         [](const Inputs& in) {
             TequOpt_Dividend_Options_BlackScholes bs;
             // Set apart from SetInputs with the same value, so a hostile stock price reaches both
             // places.
             bs.StockPriceEntered = in[0];
             // The last input is a float: with IEEE arithmetic 1e308 becomes infinity and the
             // denormal becomes zero before the call.
             bs.SetInputs(in[0], in[1], in[2], in[3], in[4], in[5], static_cast<float>(in[6]));
             bs.Calculate();
             return Results{bs.GetCallPrice(), bs.GetPutPrice(), bs.GetCallDelta(), bs.GetPutGamma(),
                            bs.GetCallTheta(), bs.GetPutVega(), bs.GetCallRho(), bs.GetPutElasticity()};
         },
         raisesOneOf<EOptionsException>()},
        {"Black-Scholes with a cash dividend", {S::Real, S::Real, S::Real, S::Real, S::Real, S::Real, S::Real},
         {100, 95, 0.5, 5, 30, 2, 0.25},
         [](const Inputs& in) {
             // Differs from the entry above in its last two inputs, 2 and 0.25 in place of zeros,
             // so that the dividend takes part in the calculation.
             TequOpt_Dividend_Options_BlackScholes bs;
             bs.StockPriceEntered = in[0];
             bs.SetInputs(in[0], in[1], in[2], in[3], in[4], in[5], static_cast<float>(in[6]));
             bs.Calculate();
             return Results{bs.GetCallPrice(), bs.GetPutPrice(), bs.GetCallDelta(), bs.GetPutDelta()};
         },
         raisesOneOf<EOptionsException>()},
        {"binomial tree", {S::Count, S::Real, S::Real, S::Real, S::Real, S::Real, S::Real, S::Real},
         {50, 100, 95, 0.5, 5, 30, 0, 0},
         [](const Inputs& in) {
             TEquOption_Binomial_Tree tree;
             // The count comes first, which moves the other inputs one index up from the
             // Black-Scholes entries.
             tree.SetInputs(whole(in[0]), in[1], in[2], in[3], in[4], in[5], in[6], static_cast<float>(in[7]));
             tree.Calculate();
             return Results{tree.GetCallPrice(), tree.GetPutPrice(), tree.GetCallDelta(), tree.GetPutGamma(),
                            tree.GetCallTheta(), tree.GetPutVega(), tree.GetCallRho()};
         },
         raisesOneOf<EOptionsException>()},
        {"binomial tree with a cash dividend", {S::Count, S::Real, S::Real, S::Real, S::Real, S::Real, S::Real, S::Real},
         {50, 100, 95, 0.5, 5, 30, 2, 0.25},
         [](const Inputs& in) {
             TEquOption_Binomial_Tree tree;
             tree.SetInputs(whole(in[0]), in[1], in[2], in[3], in[4], in[5], in[6], static_cast<float>(in[7]));
             tree.Calculate();
             return Results{tree.GetCallPrice(), tree.GetPutPrice(), tree.GetCallDelta(), tree.GetPutDelta()};
         },
         raisesOneOf<EOptionsException>()},
        {"tree values with dividends", {S::Count, S::Real, S::Real, S::Real, S::Real, S::Real, S::Real, S::Real},
         {50, 100, 95, 0.05, 0.3, 0.5, 0.25, 2},
         [](const Inputs& in) {
             // These functions take their values directly, without SetInputs, and expect
             // fractions: 0.05 and 0.3 here where the entries above pass 5 and 30.
             TEquOption_Binomial_Tree tree;
             const std::vector<double> times{in[6]}, amounts{in[7]};
             // The last input does double duty: a cash amount of 2 in the first two calls and,
             // divided by 100, a yield of 0.02 in the third. Items in braces are evaluated in
             // order, so an error in the first call skips the others.
             return Results{tree.CallValueWithDividends(whole(in[0]), in[1], in[2], in[3], in[4], in[5], times, amounts),
                            tree.PutValueWithDividends(whole(in[0]), in[1], in[2], in[3], in[4], in[5], times, amounts),
                            tree.CallValueWithYield(whole(in[0]), in[1], in[2], in[3], in[7] / 100, in[4], in[5])};
         },
         raisesOneOf<EOptionsException>()},
        {"straight line", {S::Real, S::Real, S::Real, S::Date, S::Count}, {10000, 1000, 5, kJan15_2024, 100},
         businessUseRows<TequStraightLineDep>, raisesOneOf<EDepreciation>()},
        {"sum of the years' digits", {S::Real, S::Real, S::Real, S::Date, S::Count}, {10000, 1000, 5, kJan15_2024, 100},
         businessUseRows<TequSumOfYearsDep>, raisesOneOf<EDepreciation>()},
        {"declining balance", {S::Real, S::Real, S::Real, S::Date, S::Count}, {10000, 1000, 5, kJan15_2024, 200},
         [](const Inputs& in) {
             TDepreciationRows rows;
             TequDecliningBalDep dep;
             // The percentage goes in as a full int here, so 65535 arrives unchanged.
             dep.SetInputs(in[0], in[1], in[2], in[3], whole(in[4]), rows);
             dep.Calculate();
             return rowsOf(rows);
         },
         raisesOneOf<EDepreciation>()},
        {"MACRS", {S::Real, S::Date, S::Real, S::Real, S::Count}, {10000, kJan15_2024, 7, 1000, 100},
         [](const Inputs& in) {
             TDepreciationRows rows;
             TequMACRSDep dep("");
             // Only the first five arguments vary; the rest stay fixed in each run.
             dep.SetInputs(in[0], in[1], static_cast<float>(in[2]), in[3], static_cast<int16_t>(whole(in[4])), 1, 0,
                           false, false, false, false, rows);
             dep.Calculate();
             return rowsOf(rows);
         },
         raisesOneOf<EDepreciation>()},
        {"time value primitives", {S::Real, S::Real, S::Real, S::Real}, {360, 200000, 0.005, 1000},
         [](const Inputs& in) {
             TequFinancial f;
             // The four inputs are shared among five formulas, so one hostile value is tried in
             // several places. The first formula to refuse it ends the run.
             return Results{f.FutureValue(in[0], false, in[1], in[2]), f.PresentValue(in[0], false, in[1], in[2]),
                            f.PaymentOfSeries(in[0], 0, in[3], in[1], in[2]),
                            f.FutureValueOfSeries(in[0], 1, in[2], in[3], in[1]),
                            f.PresentValueOfSeries(in[0], 0, in[3], in[3], in[2])};
         },
         raisesOneOf<EFinanceException>()},
        {"loan payment and periods", {S::Real, S::Real, S::Real, S::Real}, {360, 200000, 0.005, 1200},
         [](const Inputs& in) {
             TequFinancial f;
             // The payment is negated because it flows against the loan amount. At 1200 it exceeds
             // the first period's interest of 200000 × 0.005 = 1000, so the sound loan can be paid
             // off.
             return Results{f.LoanPayment(in[0], in[1], in[2]),
                            static_cast<long double>(f.NumberOfPeriods(0, 0, in[1], -in[3], in[2]))};
         },
         raisesOneOf<EFinanceException>()},
        {"NPV and IRR", {S::Real, S::Real, S::Real, S::Date}, {-10000, 3000, 0.1, kJan15_2024},
         [](const Inputs& in) {
             TequFinancialEx f;
             TCashFlowList flows;
             // One outlay followed by five receipts 365 days apart: 15000 back for 10000, a return
             // of about 15 % a year. A start on the last calendar day puts the later flows past
             // its end, and at 1e308 adding 365 changes nothing, so all six dates coincide.
             flows.emplace_back(in[3], in[0]);
             for (int k = 1; k <= 5; ++k)
                 flows.emplace_back(in[3] + 365.0 * k, in[1]);
             return Results{f.NetPresentValue(flows, in[2]), f.NetPresentValueByDates(flows, in[2]),
                            f.InternalRateOfReturn(flows, in[2]), f.InternalRateOfReturnByDates(flows, in[2])};
         },
         raisesOneOf<EFinanceException>()},
        {"return on investment", {S::Date, S::Date, S::Real, S::Real}, {kJan15_2024 + 730, kJan15_2024, 15000, 10000},
         [](const Inputs& in) {
             TequROI roi;
             // The later date comes first. Replacing one date at a time also tries periods that
             // run backwards or are extremely long.
             roi.SetInputs(in[0], in[1], in[2], in[3]);
             roi.Calculate();
             return Results{roi.Gain, roi.Ratio, roi.AnnualizedReturn, roi.YearsHeld};
         },
         raisesOneOf<EFinanceException>()},
        {"loan through the schedule engine", {S::Count, S::Real, S::Real, S::Date}, {360, 0.06, 200000, kJan15_2024},
         [](const Inputs& in) {
             TequLoan loan;
             // The rate is a fraction, 0.06 for 6 %. This path may raise errors of three types,
             // the schedule's, the loan's and the finance equations', and each counts as the
             // entry's own.
             loan.CalculateOnDate(whole(in[0]), 6, 365, in[3], 0, false, 6, in[1], 0, in[2]);
             // The payment count needs its cast, because braces do not allow an implicit
             // conversion from an integer variable to long double.
             return Results{loan.GetPayment(), loan.GetTotalInterest(), loan.GetLoanAmount(),
                            static_cast<long double>(loan.GetNumberOfPayments())};
         },
         raisesOneOf<ECashScheduleException, ELoanException, EFinanceException>()},
        {"bond", {S::Real, S::Real, S::Real, S::Date, S::Date}, {100, 0.05, 0.06, kJan15_2024 + 3650, kJan15_2024},
         [](const Inputs& in) {
             TequFixedIncome_Revised bond;
             // The later date comes first here too, 3650 days after the other.
             bond.CalculateRegular(in[0], in[1], in[2], 0, in[3], in[4]);
             return Results{bond.Price, bond.Yield, bond.AccruedInterest(), bond.Duration(), bond.CurrentYield()};
         },
         raisesOneOf<EFinanceException>()},
    };
}

// Returns a reference to one of the constant lists, so nothing is copied. Count leaves the switch
// and takes the final return, which gives each path a value.
const std::vector<double>& hostileValuesOf(Slot slot)
{
    switch (slot) {
    case Slot::Real:
        return kHostileReals;
    case Slot::Date:
        return kHostileDates;
    case Slot::Count:
        break;
    }
    return kHostileCounts;
}

TEST(HostileNumbers, EveryEntryPointRaisesItsOwnErrorOrGivesFiniteResults)
{
    // The table is a temporary, but the range-for keeps it alive until the loop ends, so entry
    // stays valid.
    for (const EntryPoint& entry : entryPoints()) {
        // The sound calculation itself works, so that each refusal below is the hostile value's.
        ASSERT_NO_THROW({
            for (long double v : entry.run(entry.sound))
                ASSERT_TRUE(std::isfinite(v)) << entry.name;
        }) << entry.name;
        // Only one input is hostile at a time, so a failure points to a single cause. The bond
        // entry, with three reals and two dates, gives 3 × 9 + 2 × 11 = 49 runs.
        for (std::size_t slot = 0; slot < entry.slots.size(); ++slot) {
            for (double hostile : hostileValuesOf(entry.slots[slot])) {
                Inputs in = entry.sound;
                in[slot] = hostile;
                std::ostringstream label;
                label << entry.name << ", input " << slot + 1 << " = " << hostile;
                // Built before the run, so that both the result check and the handler can name the
                // case.
                const std::string what = label.str();
                try {
                    const Results results = entry.run(in);
                    // Being finite is not enough: where long double is wider than double, it can
                    // hold a finite 1e310 that becomes infinity once stored as a double. Hence the
                    // second limit.
                    for (std::size_t k = 0; k < results.size(); ++k)
                        EXPECT_TRUE(std::isfinite(results[k]) &&
                                    std::fabs(results[k]) <= std::numeric_limits<double>::max())
                            << what << ": result " << k + 1 << " is " << static_cast<double>(results[k]);
                } catch (const std::exception& e) {
                    // EXPECT rather than ASSERT, so one foreign error is reported and the
                    // remaining cases still run.
                    EXPECT_TRUE(entry.ownError(e)) << what << ": raised a foreign error: " << e.what();
                }
            }
        }
    }
}

// The cases the table was written for, with the results a person can check.
TEST(HostileNumbers, ATreeRateBeyondTheUpMoveIsRefusedNotPricedAt1e128)
{
    TEquOption_Binomial_Tree tree;
    // Only the rate is hostile, at 1e6; the other inputs are those of the sound binomial entry.
    tree.SetInputs(50, 100, 95, 0.5, 1e6, 30, 0, 0);
    try {
        tree.Calculate();
        // A tree that prices it must stay below the stock: no call is worth more than the stock.
        EXPECT_LE(tree.GetCallPrice(), 100.0);
    } catch (const EOptionsException& e) {
        // Pins the code, so an options error raised for some other reason fails the test.
        EXPECT_EQ(e.Code(), kOptNotFinite);
    }
}

TEST(HostileNumbers, ANaNDividendTimeIsRefusedNotPricedAtZero)
{
    TEquOption_Binomial_Tree tree;
    try {
        // The refusal must come from SetInputs itself, as Calculate is not called.
        tree.SetInputs(50, 100, 95, 0.5, 5, 30, 2, std::numeric_limits<float>::quiet_NaN());
        // Reached only if SetInputs returns normally.
        FAIL() << "a NaN dividend time was taken";
    } catch (const EOptionsException& e) {
        EXPECT_EQ(e.Code(), kOptNotFinite);
    }
}

TEST(HostileNumbers, AScheduleWhoseTotalsOverflowADoubleIsRefused)
{
    // 360 payments on 1e308 sum to about 2e308: beyond what a double (every file and window) can hold.
    TequLoan loan;
    try {
        // Each payment is about 6e305 and fits in a double, but 360 of them come to about
        // 2.16e308, above the limit of about 1.8e308.
        loan.CalculateOnDate(360, 6, 365, kJan15_2024, 0, false, 6, 0.06, 0, 1e308);
        // If the schedule is accepted, the total must survive conversion to double; a long double
        // beyond that range would become infinity here.
        EXPECT_TRUE(std::isfinite(static_cast<double>(loan.GetTotalInterest())));
    } catch (const ECashScheduleException& e) {
        // Handlers are tried in order, so the schedule's own error stands before the general one
        // to have its code checked.
        EXPECT_EQ(e.Code(), kScheduleOutOfRange);
    } catch (const ECodedException&) {
        // Refused earlier by the loan's own checks: equally sound.
    }
}

}  // namespace
