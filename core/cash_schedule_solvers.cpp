// The solvers of the engine: an unknown amount (by discounting), an unknown rate and an unknown
// count (by trial schedules), the special-series amount rules, and the APR of a finished schedule.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/cash_schedule.h"
#include "core/common_types.h"
#include "core/extended_values.h"
#include "core/restoring_guard.h"

namespace {

using rate_search::kMaxIterations;
using rate_search::kRatePolish;
using rate_search::kSlopeStep;
using rate_search::kTolerance;
// Days spanned by one whole period of each frequency code (with month-end and short-month rules).
constexpr double kOnePeriodDays[12][2] = {{0, 0},     {1, 1},     {7, 7},     {14, 14},   {12, 17},   {28, 28},
                                          {27, 32},   {58, 63},   {88, 93},   {119, 124}, {180, 185}, {364, 367}};
// The search of a trailing series stops here: 130 years of monthly payments.
constexpr int kMaxTrailingCount = 1560;

long double SignOf(const TCashInputClass& e) {
    return e.Kind == ckLoan ? 1.0L : (e.Kind == ckPayment ? -1.0L : 0.0L);
}

int MonthOf(TDateTime date) { return date_math::Decode(date).Month; }

// std::floor of an extended value without the x87 rounding-mode change floorl makes.
long double FloorOf(long double v) {
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        if (v >= 0 && v < 4611686018427387904.0L) {  // 2^62
            const long double whole = NearestWholeExtended(v);
            return whole > v ? whole - 1 : whole;
        }
    }
    return std::floor(v);
}

// The calendar day of a flow, or Year 0 where the flow's day lies before the day numbers' zero or
// outside the calendar (the date arithmetic then decides alone).
date_math::TCivilDate FlowDayOf(double wholeDay) {
    if (!(wholeDay >= 0 && wholeDay <= date_math::detail::kLastDay)) return {0, 0, 0};
    return date_math::Decode(wholeDay);
}

// Whether the later flow lies exactly one period of a month-stepping code after the earlier one on a
// day of the month below the 28th: stepping back one period from the later flow then lands on the
// earlier one with no odd days, whatever the month-end rules. False says nothing: the period count
// decides.
bool OnePeriodApart(const date_math::TCivilDate& earlier, const date_math::TCivilDate& later, int code) {
    const int months = IsFrequencyCode(code) ? MonthsPerPeriodTable[static_cast<std::size_t>(code)] : 0;
    return earlier.Year != 0 && later.Year != 0 && date_math::WholeMonthSteps(months, earlier, later) == 1;
}

// Two extended values that every step of the row pass treats alike: equal, and of one sign (a zero's sign
// carries into the sums).
bool Alike(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

// What a rate trial needs of a schedule whose rows after the first are each one whole period at a periodic
// rate, of a payment, an advance or a rate change, with no first period's odd days to charge: the balance
// one row leaves the next. The row pass's own arithmetic, in its order, over runs of rows alike, so that a
// long schedule's trial stays in the cache instead of moving every row through memory twice.
class TBalanceRuns {
public:
    // From the rows as made (before any pass) and the trial pair of each row (-1: the row keeps the rate it
    // was made with); false where some row needs more of its pass than the balance.
    bool Take(const std::vector<TTransactionFigures>& rows, const std::vector<std::int32_t>& pairOfRow,
              std::size_t pairs, int decimals)
    {
        Runs.clear();
        Factors[0].assign(pairs, 0.0L);
        Decimals = decimals;
        if (rows.size() < 2) return false;
        Start = rows[0].Balance;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const TTransactionFigures& p = rows[i - 1];
            const TTransactionFigures& r = rows[i];
            const bool plainRow = r.SpecialKind != skInterestOnly && r.SpecialKind != skFixedPrincipal &&
                                  r.SpecialKind != skMinimumPayment;
            if (p.ExactDays || r.Periods != 1 || r.OddDays > 0 || !IsPeriodicCode(p.CmpFreq) || !plainRow)
                return false;
            std::int32_t rate = pairOfRow[i - 1];
            if (rate < 0) {
                const long double factor = (1.0L + p.PeriodicRate) - 1.0L;
                if (Factors[0].size() == pairs || !Alike(Factors[0].back(), factor)) Factors[0].push_back(factor);
                rate = static_cast<std::int32_t>(Factors[0].size() - 1);
            }
            // A rounded advance rounds to itself: the first trial's rounding stands for every trial.
            const long double advance = extended_values::IsZero(r.Advance) ? 0.0L : RoundToDecimals(-decimals, r.Advance);
            const bool round = !p.RateUnknown;
            if (!Runs.empty() && Alike(Runs.back().Payment, r.Payment) && Alike(Runs.back().Advance, advance) &&
                Runs.back().Rate == rate && Runs.back().RoundInterest == round) {
                ++Runs.back().Rows;
            } else {
                Runs.push_back({r.Payment, advance, rate, round, 1});
            }
        }
        Factors[1] = Factors[0];
        return true;
    }
    // The periodic rate of trial pair k in the first or the second of two trials.
    void SetPairRate(int trial, std::size_t k, long double periodic) { Factors[trial][k] = (1.0L + periodic) - 1.0L; }
    // The last row's balance of each of the two trials; false where some row's interest is not finite in
    // either (the row pass then decides, and raises as it does). The two trials' balances are worked out
    // side by side: each row waits on the row before, and two such chains take little more time than one.
    bool FinalBalances(long double& first, long double& second) const
    {
        long double a = Start, b = Start;
        for (const TRun& run : Runs) {
            const long double factorA = Factors[0][static_cast<std::size_t>(run.Rate)];
            const long double factorB = Factors[1][static_cast<std::size_t>(run.Rate)];
            const long double payment = run.Payment, advance = run.Advance;
            if (!run.RoundInterest) {
                // A balance that is no number any more stays one, and so is seen at the end.
                for (std::int32_t k = 0; k < run.Rows; ++k) {
                    a = a + a * factorA - payment + advance;
                    b = b + b * factorB - payment + advance;
                }
                continue;
            }
            for (std::int32_t k = 0; k < run.Rows; ++k) {
                const long double plainA = a * factorA;
                const long double plainB = b * factorB;
                // Rounded, an interest that is no number would raise where the pass raises another way.
                if (!extended_values::Finite(plainA) || !extended_values::Finite(plainB)) return false;
                a = a + RoundToDecimals(-Decimals, plainA) - payment + advance;
                b = b + RoundToDecimals(-Decimals, plainB) - payment + advance;
            }
        }
        if (!extended_values::Finite(a) || !extended_values::Finite(b)) return false;
        first = a;
        second = b;
        return true;
    }

private:
    struct TRun {
        long double Payment, Advance;
        std::int32_t Rate;  // index in Factors
        bool RoundInterest;
        std::int32_t Rows;
    };
    std::vector<TRun> Runs;
    // (1 + periodic rate) - 1 as the pass works it out, for each of two trials: the trial pairs' first, then
    // the rates rows keep.
    std::array<std::vector<long double>, 2> Factors;
    long double Start = 0;
    int Decimals = 2;
};

}  // namespace

// ---- the amount solver ----

long double TCash_Schedule_Base::DiscountWalk(bool unknownOnly, bool compoundOddDays) {
    long double acc = 0;
    // One flow E, periods and odd days after the flow P before it.
    auto discount = [&](const TCashInputClass& E, std::int32_t periods, std::int32_t oddDays,
                        const TCashInputClass& P) __attribute__((always_inline)) {
        long double flow = 0;
        if (!unknownOnly)
            flow = SignOf(E) * E.Amount;
        else if (E.Unknown)
            flow = -SignOf(E) * E.Amount;
        if (E.SpecialKind == skInterestOnly) return;
        long double periodic = P.PeriodicRate, daily = P.DailyRate;
        if (E.SpecialKind == skFixedPrincipal) periodic = daily = 0;
        switch (P.CmpFreq) {
            case 0:
                acc = (acc + flow) * std::exp(-daily * oddDays);
                break;
            case 1:
                acc = DiscountMath.PresentValue(oddDays, false, acc + flow, daily);
                break;
            case 12:
                acc = DiscountMath.PresentValue(oddDays, true, acc + flow, daily);
                break;
            default:
                acc = DiscountMath.PresentValue(periods, false, acc + flow, periodic);
                acc = DiscountMath.PresentValue(oddDays, !compoundOddDays, acc, daily);
                break;
        }
    };
    const int folded = Inputs->FoldedIndex();
    for (int i = EventCount() - 1; i >= 1; --i) {
        const TCashInputClass& E = Ev(i);
        // A folded series' later occurrences, each one period after the one before.
        if (i == folded)
            for (int k = E.Count; k >= 2; --k) discount(E, 1, 0, E);
        discount(E, E.Periods, E.OddDays, Ev(i - 1));
    }
    return acc;
}

long double TCash_Schedule_Base::PresentValueOfFlows() { return DiscountWalk(false, false); }

long double TCash_Schedule_Base::PresentValueOfUnknownFlows() { return DiscountWalk(true, false); }

long double TCash_Schedule_Base::SolveUnknownAmount() {
    LastIndex = OccurrenceCount() - 1;
    bool series = false, level = true;
    // The unknown payments' count, summed as a whole number: every partial sum of the extended sum it
    // stands for is exact, and each would wait on the one before.
    std::int64_t unknownCount = 0;
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        if (e.Unknown) e.Amount = 0;
        if (e.SpecialKind != skNone && e.SpecialKind != skFixedPrincipal) series = true;
        if (e.Unknown && e.Kind == ckPayment) unknownCount += e.Count;
        if (i > 0 && !(e.Unknown && e.OddDays == 0 && e.Periods == 1 && e.SpecialKind != skFixedPrincipal))
            level = false;
    }
    const long double n = static_cast<long double>(unknownCount);
    long double result = 0;
    const bool layout = (level && OccurrenceCount() > 2) ||
                        (OccurrenceCount() == 2 && Ev(1).Unknown && Ev(1).Count > 1);
    const bool firstQualifies = FirstPeriodKind == 1 || (FirstPeriodKind == 0 && ShortPeriodMethod < 2) ||
                                (FirstPeriodKind == 2 && OddDaysInterestPaid < 3);
    if (layout && !series && AnnualRate > 0 && firstQualifies) {
        const int M = PeriodsPerYearTable[FirstPmtFreq % kFrequencyCodeCount];
        const int N = (CmpFreq >= 2 && CmpFreq <= 11) ? PeriodsPerYearTable[CmpFreq] : YearLength;
        const long double i = RateMath.NominalToEffective(M, N, AnnualRate) / M;
        result = PaymentMath.LoanPayment(n, Ev(0).Amount, i);
    } else if (SolveKind != 0) {
        TCashInputClass& pmt = Ev(FirstPmtIndex);
        const bool holdOdd = FirstPeriodKind == 2 && OddDaysInterestPaid == 2 && HeldOddDays > 0 &&
                             (!pmt.Unknown || SolveKind == 1);
        // The first payment's amount is changed alone while the flows are valued.
        if (holdOdd && FirstPmtIndex == Inputs->FoldedIndex()) Inputs->Unfold();
        if (holdOdd) pmt.Amount -= static_cast<double>(OddDaysInterest);
        if (series) PrepareKnownSeriesAmounts();
        const long double v = Ev(0).Unknown ? -SignOf(Ev(0)) : SignOf(Ev(0)) * Ev(0).Amount;
        const long double K = PresentValueOfFlows();
        for (int i = 0; i < EventCount(); ++i)
            if (Ev(i).Unknown) Ev(i).Amount = 1;
        if (series) PrepareUnknownSeriesAmounts();
        const long double U = PresentValueOfUnknownFlows();
        if (holdOdd) pmt.Amount += static_cast<double>(OddDaysInterest);
        if (Ev(0).Unknown) {
            result = K / (U + v);
        } else {
            result = K + v;
            if (std::fabs(U) > 0) result /= U;
        }
    }
    if (!std::isfinite(result)) RaiseCashScheduleError(1071);
    return Round(result);
}

// ---- the rate solver ----

long double TCash_Schedule_Base::SolveUnknownRate() {
    LastIndex = OccurrenceCount() - 1;
    ComputePeriodicRates();
    TRestoringGuard<std::uint8_t> rounding(RoundingOption, roOpenBalance);
    // A trial rate changes the rows' rates and what the pass works out from them, never which rows there
    // are: the rows are made once, and each later trial starts from them with the trial's rates. Only
    // where the pass writes nothing back into the events (the first period's odd days can set a solved
    // payment's amount) and the rows are plain. The pass reads no event's rate, so a trial works out
    // its rate once for each pair of frequencies and writes it into the rows alone; the events take the
    // last trial's rates when the search ends, as if every trial had set them.
    const TTransactionsList& rowList = *Rows;
    const bool reuseRows = typeid(*this) == typeid(TCash_Schedule_Normal) && HeldOddDays == 0 &&
                           typeid(rowList) == typeid(TTransactionsList);
    static_assert(std::is_trivially_copyable_v<TTransactionFigures>);
    struct TTrialPair {
        std::uint8_t PmtFreq, CmpFreq;
        long double PeriodicRate, DailyRate;
    };
    std::vector<TTransactionFigures> madeRows;
    std::vector<std::int32_t> pairOfRow;  // -1: the row keeps the rate it was made with
    std::vector<TTrialPair> pairs;
    TcalcDateMathEx madeDateMath;
    TBalanceRuns balanceRuns;
    bool balanceOnly = false, rowsOfLastTrial = true;
    bool reusing = false;
    long double lastRate = 0;
    auto keepMadeRows = [&] {
        std::vector<std::int32_t> pairOfEvent(static_cast<std::size_t>(EventCount()), -1);
        std::size_t rows = 0;
        for (int i = 0; i < EventCount(); ++i) {
            const TCashInputClass& e = Ev(i);
            rows += static_cast<std::size_t>(std::max<int>(e.Count, 1));
            if (!e.RateUnknown) continue;
            std::size_t k = 0;
            while (k < pairs.size() && !(pairs[k].PmtFreq == e.PmtFreq && pairs[k].CmpFreq == e.CmpFreq)) ++k;
            if (k == pairs.size()) pairs.push_back({e.PmtFreq, e.CmpFreq, 0, 0});
            pairOfEvent[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(k);
        }
        if (rows != static_cast<std::size_t>(Rows->Count())) return;
        pairOfRow.clear();
        pairOfRow.reserve(rows);
        for (int i = 0; i < EventCount(); ++i)
            pairOfRow.insert(pairOfRow.end(), static_cast<std::size_t>(std::max<int>(Ev(i).Count, 1)),
                             pairOfEvent[static_cast<std::size_t>(i)]);
        madeRows.resize(rows);
        for (int r = 0; r < Rows->Count(); ++r)
            std::memcpy(&madeRows[static_cast<std::size_t>(r)], static_cast<const TTransactionFigures*>(&Row(r)),
                        sizeof(TTransactionFigures));
        madeDateMath = DateMath;
        reusing = true;
        // Trimming overpaid rows looks back at their balances, which a balance-only trial does not keep.
        balanceOnly = KeepOverpaidRows && balanceRuns.Take(madeRows, pairOfRow, pairs.size(), Decimals);
    };
    // The rows as made, with the trial's rates. The pass works out every figure it writes, so only what
    // it rewrites in place from what a row holds goes back: the whole first row (its origination
    // charges add up) and every special row (their payment and principal are reworked from themselves);
    // a rounded advance rounds to itself. Copying every row whole would move the schedule through memory
    // once more per trial.
    auto setPairRates = [&](long double rate) {
        for (TTrialPair& pair : pairs) {
            long double daily = rate / YearLength;
            pair.PeriodicRate = RateMath.PeriodicRate(pair.PmtFreq, pair.CmpFreq, YearLength, daily, rate);
            pair.DailyRate = daily;
        }
    };
    auto remakeRows = [&](long double rate) {
        setPairRates(rate);
        const int n = static_cast<int>(madeRows.size());
        const bool remade = Rows->Count() != n;
        if (remade) {
            Rows->Clear();
            for (int r = 0; r < n; ++r) Rows->Emplace<TTransactionClass>();
        }
        for (int r = 0; r < n; ++r) {
            TTransactionClass& row = Row(r);
            const TTransactionFigures& made = madeRows[static_cast<std::size_t>(r)];
            if (remade || r == 0 || made.SpecialKind != skNone) {
                // As bytes: a copy field by field moves every extended figure through the x87 stack.
                std::memcpy(static_cast<TTransactionFigures*>(&row), &made, sizeof(TTransactionFigures));
                if (!row.PmtNoYr.empty()) row.PmtNoYr.clear();
            }
            const std::int32_t k = pairOfRow[static_cast<std::size_t>(r)];
            if (k >= 0) {
                extended_values::Copy(row.PeriodicRate, pairs[static_cast<std::size_t>(k)].PeriodicRate);
                extended_values::Copy(row.DailyRate, pairs[static_cast<std::size_t>(k)].DailyRate);
            }
        }
        DateMath = madeDateMath;
    };
    // Balance-only trials leave the rows and the results of the last whole one: a whole trial at the last
    // rate makes them when the search ends.
    auto balanceTrials = [&](long double first, long double second, long double& a, long double& b) {
        for (int t = 0; t < 2; ++t) {
            setPairRates(t == 0 ? first : second);
            for (std::size_t k = 0; k < pairs.size(); ++k) balanceRuns.SetPairRate(t, k, pairs[k].PeriodicRate);
        }
        if (!balanceRuns.FinalBalances(a, b)) return false;
        lastRate = second;
        rowsOfLastTrial = false;
        return true;
    };
    auto trial = [&](long double rate) {
        lastRate = rate;
        rowsOfLastTrial = true;
        if (reusing) {
            remakeRows(rate);
        } else {
            ApplyTrialRate(rate);
            CreateTransactionRows();
            if (reuseRows) keepMadeRows();
        }
        BuildSchedule();
        return FinalBalance;
    };
    // However the search ends, the events are left with the last trial's rates (ApplyTrialRate raised
    // nothing for these events at the first trial, and they have not changed since): at its end, or
    // on the way out when a trial raises.
    bool eventsSet = false;
    auto setEventRates = [&] {
        if (reusing && !eventsSet) ApplyTrialRate(lastRate);
        eventsSet = true;
    };
    struct TEventRates {
        std::function<void()> Set;
        ~TEventRates() {
            try {
                Set();
            } catch (...) {
            }
        }
    } eventRatesOnRaise{setEventRates};
    long double x = 0.1L, x0 = x, f0 = 0, d = 0;
    int s = 0;
    bool found = false;
    do {
        x0 = x;
        long double fa = 0, fb = 0;
        if (balanceOnly && balanceTrials(x0, x0 + kSlopeStep, fa, fb)) {
            f0 = fa;
            d = fb - f0;
        } else {
            f0 = trial(x0);
            d = trial(x0 + kSlopeStep) - f0;
        }
        if (d == 0 || !std::isfinite(d)) {
            // A flat (or broken) balance gives no direction: only a balance already at zero stands.
            found = std::fabs(f0) < 0.005L;
            break;
        }
        x = x0 - kSlopeStep * f0 / d;
        ++s;
        if (!std::isfinite(x)) break;
        if (std::fabs(x - x0) < kTolerance) found = true;
    } while (!found && s <= kMaxIterations);
    // The slope comes from two balances each rounded row by row to the cent: where a rate moves the
    // balance by little (a short or small loan, a rate changed later on), its error leaves the last
    // step's rate millionths off the root. When the balance at that rate says so, close in on the root
    // by halving a bracket of balances actually worked out.
    if (found && d != 0 && std::isfinite(x)) {
        const long double slope = d / kSlopeStep;
        long double a = x, fa = trial(x);
        if (std::fabs(fa / slope) > kRatePolish) {
            long double b = a, fb = fa;
            for (int k = 0; k < 8 && std::isfinite(fb) && (fb > 0) == (fa > 0) && fb != 0; ++k) {
                b -= 2 * fb / slope;
                fb = trial(b);
            }
            if (std::isfinite(fb) && (fb > 0) != (fa > 0)) {
                for (int k = 0; k < 60 && std::fabs(b - a) > kRatePolish / 1000; ++k) {
                    const long double m = (a + b) / 2, fm = trial(m);
                    if (fm == 0) {
                        a = b = m;
                        fa = fb = 0;
                        break;
                    }
                    if ((fm > 0) == (fa > 0))
                        a = m, fa = fm;
                    else
                        b = m, fb = fm;
                }
                x = std::fabs(fa) <= std::fabs(fb) ? a : b;
            }
        }
    }
    if (!rowsOfLastTrial) {
        remakeRows(lastRate);
        BuildSchedule();
    }
    setEventRates();
    if (found && d == 0) x = x0;
    // A rate below -100 % or above 1000 % a year is no answer to a loan.
    if (!found || x <= -1.0L || x > 10.0L) RaiseCashScheduleError(1020);
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        if (e.Unknown) {
            e.Amount = static_cast<double>(x);
            e.Unknown = 0;
        }
        e.RateUnknown = 0;
    }
    if (RateUnknownAtStart) {
        AnnualRate = x;
        RateUnknownAtStart = false;
    }
    if (RateEventSolved) SolvedEventRate = x;
    rounding.Restore();
    ComputePeriodicRates();
    return x;
}

// ---- special-series amounts ----

namespace {

struct TSeriesWork {
    long double Step = 0;
    int Every = 0;
    int C = 1;
    long double Made = 0;
    int M = 0, K = 0, J = 1;
    long double Skipped = 0;
    long double MonthlySkipped = 0;
    std::array<bool, 12> Flags{};
    long double Percent = 0;
    int PercentEvery = 0;

    void Load(const TCashInputClass& e, long double made) {
        const TSpecialSeriesClass& s = *e.Special;
        Step = s.StepAmount;
        Every = s.StepAmountEvery;
        C = 1;
        Made = made;
        M = s.NumToMake;
        K = s.NumToSkip;
        J = K + 1;
        Skipped = s.SkipAmount;
        MonthlySkipped = s.MonthlySkipAmount;
        Flags = s.SkipMonths;
        Percent = s.StepPercent;
        PercentEvery = s.StepPercentEvery;
    }
    bool StepsAt(int every) const { return every == 0 || every == 1 || (every > 0 && C % every == 1); }
};

}  // namespace

void TCash_Schedule_Base::PrepareKnownSeriesAmounts() {
    TSeriesWork w;
    bool loaded = false, active = false;
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        const std::uint8_t kind = e.SpecialKind;
        if (!e.Special || (kind != skAmountStep && kind != skSkipSeries && kind != skMonthlySkip)) continue;
        if (!loaded) {
            w.Load(e, e.Amount);
            loaded = true;
        }
        const TCashInputClass* prev = i > 0 ? &Ev(i - 1) : nullptr;
        switch (kind) {
            case skAmountStep:
                if (prev && active)
                    e.Amount = w.StepsAt(w.Every) ? prev->Amount + static_cast<double>(w.Step) : prev->Amount;
                else if (w.Every == 0)
                    e.Amount += static_cast<double>(w.Step);
                ++w.C;
                break;
            case skSkipSeries:
                if (w.C <= w.M) {
                    if (!e.Unknown) e.Amount = static_cast<double>(w.Made);
                    if (++w.C > w.M) w.J = 1;
                } else if (w.J <= w.K) {
                    e.Amount = static_cast<double>(w.Skipped);
                    e.Unknown = 0;
                    if (++w.J > w.K) w.C = 1;
                }
                break;
            default:
                if (w.Flags[static_cast<std::size_t>(MonthOf(e.Date) - 1)]) {
                    e.Amount = static_cast<double>(w.MonthlySkipped);
                    e.Unknown = 0;
                } else {
                    e.Amount = static_cast<double>(w.Made);
                }
                break;
        }
        active = true;
    }
}

void TCash_Schedule_Base::PrepareUnknownSeriesAmounts() {
    TSeriesWork w;
    bool active = false;
    TCashInputClass* prev = nullptr;
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        if (!e.Unknown) continue;
        if (e.Special) {
            switch (e.SpecialKind) {
                case skPercentStep:
                    if (!active) w.Load(e, 1);
                    if (prev)
                        e.Amount = w.StepsAt(w.PercentEvery) ? (1 + w.Percent) * prev->Amount : prev->Amount;
                    else if (w.PercentEvery == 0)
                        e.Amount = static_cast<double>((1 + w.Percent) * e.Amount);
                    ++w.C;
                    break;
                case skSkipSeries:
                    if (!active) w.Load(e, 1);
                    if (w.C <= w.M) {
                        e.Amount = 1;
                        if (++w.C > w.M) w.C = 1;
                    } else if (w.J <= w.K) {
                        e.Amount = static_cast<double>(w.Skipped);
                        e.Unknown = 0;
                        if (++w.J > w.K) w.C = 1;
                    }
                    break;
                case skMonthlySkip:
                    if (!active) w.Load(e, e.Amount);
                    if (!w.Flags[static_cast<std::size_t>(MonthOf(e.Date) - 1)]) e.Amount = static_cast<double>(w.Made);
                    break;
                default:
                    break;
            }
        }
        active = e.SpecialKind != skNone;
        prev = &e;
    }
}

void TCash_Schedule_Base::PrepareSeriesAmounts() {
    TSeriesWork w;
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        const TCashInputClass* prev = i > 0 ? &Ev(i - 1) : nullptr;
        bool fresh = !prev || prev->SpecialKind != e.SpecialKind || prev->Kind != e.Kind ||
                     prev->PmtFreq != e.PmtFreq || prev->CmpFreq != e.CmpFreq;
        if (!e.Special) continue;
        if (e.SpecialKind == skPercentStep && !fresh && prev->Special)
            fresh = prev->Special->StepPercent != e.Special->StepPercent ||
                    prev->Special->StepPercentEvery != e.Special->StepPercentEvery;
        if (fresh) w.Load(e, e.Amount);
        switch (e.SpecialKind) {
            case skAmountStep:
                if (!fresh)
                    e.Amount = w.StepsAt(w.Every) ? prev->Amount + static_cast<double>(w.Step) : prev->Amount;
                else if (w.Every == 0)
                    e.Amount += static_cast<double>(w.Step);
                ++w.C;
                break;
            case skPercentStep:
                if (!fresh)
                    e.Amount = w.StepsAt(w.PercentEvery) ? static_cast<double>((1 + w.Percent) * prev->Amount)
                                                         : prev->Amount;
                else if (w.PercentEvery == 0)
                    e.Amount = static_cast<double>((1 + w.Percent) * e.Amount);
                ++w.C;
                break;
            case skSkipSeries:
                if (w.C > w.M && w.J <= w.K) {
                    e.Amount = static_cast<double>(w.Skipped);
                    e.Unknown = 0;
                    if (++w.J > w.K) w.C = 1;
                } else if (w.C <= w.M) {
                    if (!e.Unknown) e.Amount = static_cast<double>(w.Made);
                    if (++w.C > w.M) w.J = 1;
                }
                break;
            case skMonthlySkip:
                if (w.Flags[static_cast<std::size_t>(MonthOf(e.Date) - 1)]) e.Amount = static_cast<double>(w.MonthlySkipped);
                break;
            default:
                break;
        }
    }
}

void TCash_Schedule_Base::SetUnknownAmounts(long double trial) {
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        if (e.Unknown && e.Kind != ckRateChange) e.Amount = static_cast<double>(trial);
    }
    PrepareSeriesAmounts();
}

// ---- the count solver ----

void TCash_Schedule_Base::ReExpand(bool exact) {
    Inputs->ExpandSeries(0, 0, exact);
    CountPeriods();
}

namespace {

std::int16_t CheckedCount(long double n) {
    if (!std::isfinite(n) || n < 1 || n > INT16_MAX) RaiseCashScheduleError(1047);
    return static_cast<std::int16_t>(n);
}

}  // namespace

std::int32_t TCash_Schedule_Base::SolveUnknownTerm() {
    // The count's trials expand and copy the events: they work on every occurrence.
    Inputs->Unfold();
    LastIndex = OccurrenceCount() - 1;
    const int n = EventCount();
    const bool special = AnySpecial();
    if (n < 2) RaiseCashScheduleError(1046);
    TCashInputClass& second = Ev(1);
    TCashInputClass& last = Ev(n - 1);

    if (n == 2 && second.Count == -1 && second.SpecialKind == skMinimumPayment) {
        const std::int32_t c = MinimumPaymentTerm();
        ReExpand(ExactInterest);
        return c;
    }
    auto numberOfPeriods = [&](long double present, long double payment, long double i) {
        try {
            return CheckedCount(PaymentMath.NumberOfPeriods(InAdvance ? 1 : 0, 0, present, -payment, i));
        } catch (const EFinanceException&) {
            RaiseCashScheduleError(1047);  // the payment never repays the balance
        }
    };
    if (FirstPeriodKind == 1 && n == 2 && second.Count == -1 && Ev(0).Kind == ckLoan && second.Kind == ckPayment &&
        !special) {
        const long double i = (CmpFreq >= 2 && CmpFreq <= 11)
                                  ? Ev(0).PeriodicRate
                                  : AnnualRate / PeriodsPerYearTable[FirstPmtFreq % kFrequencyCodeCount];
        const std::int16_t c = numberOfPeriods(FirstAmount, second.Amount, i);
        second.Count = c;
        ReExpand(second.ExactDays);
        LastIndex = OccurrenceCount() - 1;
        return c;
    }

    TCashInputsList backup;
    auto restore = [&]() { backup.CopyTo(Inputs); };
    auto build = [&](int k) {
        ReExpand(Ev(k).ExactDays);
        CreateTransactionRows();
        BuildSchedule();
    };
    auto trial = [&](int k, int count) {
        restore();
        Ev(k).Count = static_cast<std::int16_t>(count);
        Ev(k).Unknown = 0;
        build(k);
    };

    if (n > 2 && last.Count == -1 && Ev(0).Kind == ckLoan && last.Kind == ckPayment && !special) {
        const int L = n - 1;
        last.Unknown = 0;
        Inputs->CopyTo(&backup);
        Ev(L).Count = 1;
        ReExpand(Ev(L).ExactDays);
        CreateTransactionRows();
        Ev(L).Count = -1;
        {
            // The first occurrence's row as built, not closed off as a last payment.
            TRestoringGuard<std::uint8_t> rounding(RoundingOption, roOpenBalance);
            BuildSchedule();
        }
        Ev(L).Count = 1;
        if (Rows->Count() >= L + 1) {
            // The balance just after the first occurrence holds whatever came before it: a gap of
            // several periods, an occurrence on the day of the row before, the timing of the opening
            // events. The rest follow one period apart, paid at each period's end.
            const TTransactionClass& first = *Rows->Last();
            const long double b = first.Balance;
            const long double amount = Ev(L).Amount;
            const long double i = first.PeriodicRate;
            const long double before = Rows->Count() > 1 ? (*Rows)[Rows->Count() - 2]->Balance : b;
            std::int16_t c = 1;  // the first occurrence repays the balance (or overpays it)
            if (std::fabs(b) >= 0.005L && (b > 0) == (before > 0)) {
                try {
                    c = CheckedCount(1.0L + PaymentMath.NumberOfPeriods(0, 0, b, -amount, i));
                } catch (const EFinanceException&) {
                    RaiseCashScheduleError(1047);  // the payment never repays the balance
                }
            }
            restore();
            Ev(EventCount() - 1).Count = c;
            ReExpand(Ev(EventCount() - 1).ExactDays);
            LastIndex = OccurrenceCount() - 1;
            return c;
        }
        restore();  // fewer rows than events: the search below answers
        Ev(L).Unknown = -1;
    }

    int k = -1;
    for (int i = 0; i < EventCount() && k < 0; ++i)
        if (Ev(i).Count == -1) k = i;
    if (k < 0) RaiseCashScheduleError(1046);
    const bool isPayment = Ev(k).Kind == ckPayment;
    const bool isLoan = Ev(k).Kind == ckLoan;
    const long double amount = Ev(k).Amount;
    DateMath.SetBaseDate(Ev(k).Date);
    int next = -1;
    if (k < EventCount() - 1) {
        next = EventCount() - 1;
        for (int i = k + 1; i <= EventCount() - 2; ++i)
            if (Ev(i).Kind != ckRateChange) {
                next = i;
                break;
            }
    }
    long double x = 0;
    if (next >= 0) {
        int m = DateMath.PeriodsBetween(Ev(k).PmtFreq, Ev(k).Date, Ev(next).Date);
        if (m == 0 && !(Ev(k).Date > Ev(next).Date)) m = 1;
        if (m < 1 || m > INT16_MAX) RaiseCashScheduleError(1060);
        if (isLoan && Ev(EventCount() - 1).Kind != ckPayment && !special) {
            Ev(k).Count = static_cast<std::int16_t>(m);
            ReExpand(Ev(k).ExactDays);
            LastIndex = OccurrenceCount() - 1;
            return m;
        }
        int c = m;
        long double previous = 0;
        Ev(k).Unknown = 0;
        Inputs->CopyTo(&backup);
        Ev(k).Count = static_cast<std::int16_t>(m);
        ReExpand(Ev(k).ExactDays);
        CreateTransactionRows();
        const int before = Rows->Count();
        {
            TRestoringGuard<bool> keepRows(KeepOverpaidRows, false);
            BuildSchedule();
        }
        const int after = Rows->Count();
        if ((after < before && isLoan) || (after > before && isPayment)) RaiseCashScheduleError(1060);
        long double b = FinalBalance;
        auto tooLong = [&](long double bal) {
            return (isPayment && amount > 0 && bal < 0) || (isPayment && amount < 0 && bal > 0) ||
                   (isLoan && amount > 0 && bal > 0) || (isLoan && amount < 0 && bal < 0);
        };
        if (c > 1 && tooLong(b)) {
            // The longest count that is not too long (or 1), found by halving rather than by one
            // full schedule per count; its balance and that of one more occurrence decide below.
            int lo = 1, hi = m;
            trial(k, 1);
            if (!tooLong(FinalBalance)) {
                while (hi - lo > 1) {
                    const int mid = lo + (hi - lo) / 2;
                    trial(k, mid);
                    if (tooLong(FinalBalance))
                        hi = mid;
                    else
                        lo = mid;
                }
            }
            c = lo;
            trial(k, c + 1);
            previous = FinalBalance;
            trial(k, c);
            b = FinalBalance;
        }
        if ((isPayment || amount < 0) && std::fabs(b) < std::fabs(previous))
            x = c;
        else
            x = c == m ? c : c + 1;
    } else {
        int c = 1;
        long double previous = 0;
        Inputs->CopyTo(&backup);
        TRestoringGuard<std::uint8_t> rounding(RoundingOption, roOpenBalance);
        auto tooShort = [&](long double bal) {
            return (isPayment && amount > 0 && bal > 0) || (isPayment && amount < 0 && bal < 0) ||
                   (isLoan && amount > 0 && bal < 0) || (isLoan && amount < 0 && bal > 0);
        };
        trial(k, 1);
        long double b = Rows->Last()->Balance;
        // Grow the count until the balance turns; doubling first keeps long series from costing
        // one full schedule per occurrence.
        int low = 1;
        while (c < kMaxTrailingCount && tooShort(b)) {
            low = c;
            c = std::min(kMaxTrailingCount, c * 2);
            trial(k, c);
            b = Rows->Last()->Balance;
        }
        if (tooShort(b)) RaiseCashScheduleError(1047);
        // The first count whose balance is no longer short lies in (low, c].
        int high = c;
        while (high - low > 1) {
            const int mid = (low + high) / 2;
            trial(k, mid);
            if (tooShort(Rows->Last()->Balance))
                low = mid;
            else
                high = mid;
        }
        c = high;
        trial(k, c);
        b = Rows->Last()->Balance;
        if (c > 1) {
            trial(k, c - 1);
            previous = Rows->Last()->Balance;
        }
        if (std::fabs(b) < std::fabs(previous) || c == 1)
            x = c;
        else
            x = c - 1;
    }
    const int count = static_cast<int>(std::trunc(x));
    restore();
    Ev(k).Count = static_cast<std::int16_t>(count);
    ReExpand(ExactInterest);
    LastIndex = OccurrenceCount() - 1;
    return count;
}

std::int32_t TCash_Schedule_Base::MinimumPaymentTerm() {
    if (EventCount() > 2 || Ev(0).Kind != ckLoan) RaiseCashScheduleError(1016);
    const TCashInputClass& first = Ev(0);
    TCashInputClass& second = Ev(1);
    long double balance = first.Amount;
    const long double i = first.PeriodicRate, d = first.DailyRate;
    const std::uint8_t c = first.CmpFreq;
    const std::uint8_t f = second.PmtFreq;
    if (second.Special) {
        MinPaymentRate = second.Special->MinPaymentRate;
        MinPaymentAmount = second.Special->MinPaymentAmount;
    }
    TDateTime t0 = first.Date, t1 = second.Date;
    int n = 0;
    long double payment = 0;
    do {
        const long double before = balance;
        long double interest;
        const long double days = std::floor(t1) - std::floor(t0);
        if (c >= 2 && c <= 11)
            interest = i * balance;
        else if (c == 1)
            interest = (std::pow(1 + d, days) - 1) * balance;
        else if (c == 12)
            interest = d * balance * days;
        else
            interest = balance * std::exp(d * days) - balance;
        if (c < 2 || c > 11) {
            t0 = t1;
            t1 = DateMath.NextDate(f, t1);
        }
        // The count follows the rows: interest and payment in whole cents, as the schedule charges them.
        balance += Round(interest);
        payment = Round(balance * MinPaymentRate);
        if (payment < MinPaymentAmount) payment = MinPaymentAmount;
        balance -= payment;
        ++n;
        // A minimum payment that never lowers the balance would run for ever.
        if (payment >= 0.01L && balance >= 0.01L && balance >= before) RaiseCashScheduleError(1063);
        if (n >= INT16_MAX && payment >= 0.01L && balance >= 0.01L) RaiseCashScheduleError(1047);
    } while (payment >= 0.01L && balance >= 0.01L);
    PeriodsTotal = n;
    second.Count = static_cast<std::int16_t>(n);
    return n;
}

// ---- annual percentage rate ----

namespace {

constexpr long double kAprTolerance = 0.000009L;
// A part of a period below one day is no fraction.
constexpr long double kNoFraction = 1.0L / 365;

// The flows the APR values, with each flow's whole day and calendar day beside it.
struct TAprFlows {
    std::vector<TAPRCashFlowRec> flows;
    std::vector<double> days;
    std::vector<date_math::TCivilDate> calendar;

    int Count() const { return static_cast<int>(flows.size()); }
    double Day(int i) const { return days[static_cast<std::size_t>(i)]; }
    const date_math::TCivilDate& Calendar(int i) const { return calendar[static_cast<std::size_t>(i)]; }
};

// One flow a row: its payment less its advance, the first row also carrying the finance charges paid at
// the start. The thread's table is kept from one schedule to the next, as the rows' storage is.
TAprFlows& BuildAprFlows(const TTransactionsList& rows, long double firstRowCharges) {
    static thread_local TAprFlows t;
    t.flows.clear();
    t.days.clear();
    t.calendar.clear();
    const auto n = static_cast<std::size_t>(rows.Count());
    t.flows.reserve(n);
    t.days.reserve(n);
    t.calendar.reserve(n);
    for (int i = 0; i < rows.Count(); ++i) {
        const TTransactionClass& r = *rows[i];
        TAPRCashFlowRec f;
        f.Date = r.Date;
        f.Amount = r.Payment - r.Advance;
        if (i == 0) f.Amount += firstRowCharges;
        t.flows.push_back(f);
        t.days.push_back(std::floor(f.Date));
        t.calendar.push_back(FlowDayOf(t.days.back()));
    }
    return t;
}

// The unit period: the first frequency code at which more than half the neighbouring flows lie one whole
// period apart, else the code with the most such pairs, else the code nearest the flows' mean spacing.
int ChooseUnitPeriod(const TAprFlows& t, TcalcDateMathEx& dateMath) {
    const int count = t.Count();
    const std::vector<TAPRCashFlowRec>& flows = t.flows;
    if (count <= 1) return 1;
    int best = 0, bestCount = 0;
    for (int c = 2; c <= 11; ++c) {
        int hits = 0;
        for (int i = 0; i + 1 < count; ++i) {
            // One whole calendar period with no odd days spans a known range of days: pairs
            // outside it cannot count, and skipping them keeps long schedules fast.
            const double span = t.Day(i + 1) - t.Day(i);
            if (span < kOnePeriodDays[c][0] || span > kOnePeriodDays[c][1]) continue;
            if (OnePeriodApart(t.Calendar(i), t.Calendar(i + 1), c)) {
                ++hits;
                continue;
            }
            dateMath.PeriodsBetween(static_cast<std::uint8_t>(c), flows[i].Date, flows[i + 1].Date);
            const long double fp = dateMath.FractionalPeriods;
            const long double whole = FloorOf(fp);
            if (whole == 1 && fp - whole < kNoFraction) ++hits;
        }
        if (hits > count / 2) return c;
        if (hits > bestCount) {
            best = c;
            bestCount = hits;
        }
    }
    if (bestCount > 0) return best;
    long double sum = 0;
    for (int i = 0; i + 1 < count; ++i) sum += std::floor(flows[i + 1].Date) - std::floor(flows[i].Date);
    const long double dd = std::trunc(sum / (count - 1));
    return dd < 4 ? 1 : dd <= 10 ? 2 : dd <= 14 ? 3 : dd <= 15 ? 4 : dd <= 28 ? 5 : dd <= 45 ? 6
           : dd <= 75 ? 7 : dd <= 135 ? 8 : dd <= 272 ? 10 : 11;
}

// Each flow's whole unit periods and fraction of one from the first flow; returns the unit periods a year.
// Two flows are one term of whole years and a fraction, or of one unit a fraction of a year long.
long double PlaceOnUnitPeriod(TAprFlows& t, int unit, TcalcDateMathEx& dateMath) {
    const int count = t.Count();
    std::vector<TAPRCashFlowRec>& flows = t.flows;
    const TDateTime s = flows[0].Date;
    long double unitsPerYear = PeriodsPerYearTable[static_cast<std::size_t>(unit)];
    if (count >= 3) {
        bool regularBefore = false;  // the last fully counted flow had no fraction of a unit
        for (int i = 1; i < count; ++i) {
            TAPRCashFlowRec& f = flows[static_cast<std::size_t>(i)];
            if (unit == 1) {
                f.WholeUnits = std::floor(f.Date) - std::floor(s);
                f.UnitFraction = 0;
                continue;
            }
            // A flow exactly one period after a previous flow that lay on a period boundary is one
            // more whole unit: counting back from it passes through the previous flow.
            const TAPRCashFlowRec& before = flows[static_cast<std::size_t>(i - 1)];
            if (i > 1 && before.UnitFraction == 0 && before.WholeUnits >= 1 &&
                (OnePeriodApart(t.Calendar(i - 1), t.Calendar(i), unit) ||
                 std::floor(dateMath.PrevDate(static_cast<std::uint8_t>(unit), f.Date)) == t.Day(i - 1)) &&
                regularBefore) {
                f.WholeUnits = before.WholeUnits + 1;
                f.UnitFraction = 0;
                continue;
            }
            dateMath.PeriodsBetween(static_cast<std::uint8_t>(unit), s, f.Date);
            long double nn = dateMath.FractionalPeriods;
            regularBefore = nn - std::floor(nn) <= kNoFraction;
            if (nn - std::floor(nn) > kNoFraction) {
                if (unit == 6) {
                    f.UnitFraction = dateMath.OddDays / 30.0;
                } else if (unit == 4 || unit == 7 || unit == 8 || unit == 9 || unit == 10) {
                    dateMath.PeriodsBetween(6, s, f.Date);
                    nn = (30.0L * dateMath.WholePeriods + dateMath.OddDays) /
                         DaysPerPeriodTable[static_cast<std::size_t>(unit)];
                    f.UnitFraction = static_cast<double>(nn - std::floor(nn));
                } else if (unit == 2 || unit == 3 || unit == 5) {
                    nn = (std::floor(f.Date) - std::floor(s)) / DaysPerPeriodTable[static_cast<std::size_t>(unit)];
                    f.UnitFraction = static_cast<double>(nn - std::floor(nn));
                }
            }
            f.WholeUnits = static_cast<double>(std::floor(nn));
        }
    } else if (count == 2) {
        TAPRCashFlowRec& p = flows[1];
        p.WholeUnits = dateMath.PeriodsBetween(11, s, p.Date);
        const auto sameDay = [](TDateTime a, TDateTime b) {
            return date_math::Decode(a).Day == date_math::Decode(b).Day ||
                   (TcalcDateMathEx::IsLastDayOfMonth(a) && TcalcDateMathEx::IsLastDayOfMonth(b));
        };
        if (p.WholeUnits >= 1) {
            const TDateTime d = TcalcDateMathEx::AddYears(-static_cast<int>(p.WholeUnits), p.Date);
            if (sameDay(d, s)) {
                dateMath.PeriodsBetween(6, s, d);
                p.UnitFraction = static_cast<double>(dateMath.FractionalPeriods / 12);
            } else {
                p.UnitFraction = (std::floor(d) - std::floor(s)) / 365.0;
            }
            p.UnitsPerYear = 1;
        } else {
            p.WholeUnits = 1;
            if (sameDay(p.Date, s)) {
                const int months = dateMath.PeriodsBetween(6, s, p.Date);
                if (months < 1) RaiseCashScheduleError(1017);
                p.UnitsPerYear = 12.0 / months;
            } else {
                const double span = std::floor(p.Date) - std::floor(s);
                if (span <= 0) RaiseCashScheduleError(1017);
                p.UnitsPerYear = 365.0 / span;
            }
        }
        unitsPerYear = p.UnitsPerYear;
    }
    if (unitsPerYear <= 0) RaiseCashScheduleError(1017);
    return unitsPerYear;
}

// The annual rate, in percent, at which the flows placed on their unit periods are worth nothing; 1020
// when the search finds none.
long double SolveApr(const std::vector<TAPRCashFlowRec>& flows, long double unitsPerYear) {
    const int count = static_cast<int>(flows.size());
    // Both trial rates of a step are valued in one pass over the flows; each keeps its own running
    // discount, so the figures are those of two separate passes.
    struct TTrialValues {
        long double At, Beside;
    };
    // Most schedules are one flow a unit after another, none of them nil and none in a fraction of a
    // unit: their value is then a plain running discount over the amounts, with nothing to decide per
    // flow. The operations are the ones the general walk below makes for such flows.
    bool everyUnitOnce = count >= 2;
    for (int i = 1; i < count && everyUnitOnce; ++i) {
        const TAPRCashFlowRec& f = flows[static_cast<std::size_t>(i)];
        const double unitsBefore = i == 1 ? 0.0 : flows[static_cast<std::size_t>(i) - 1].WholeUnits;
        everyUnitOnce = f.WholeUnits == unitsBefore + 1 && f.Amount != 0 && f.UnitFraction == 0;
    }
    auto values = [&](long double x) {
        const long double xh = x + kSlopeStep;
        long double v = flows[0].Amount, vh = v;
        const long double r = x / unitsPerYear, rh = xh / unitsPerYear;
        const long double step = 1 / (1 + r), steph = 1 / (1 + rh);
        if (everyUnitOnce) {
            long double factor = 1, factorh = 1;
            for (int i = 1; i < count; ++i) {
                const long double amount = flows[static_cast<std::size_t>(i)].Amount;
                factor *= step;
                factorh *= steph;
                v += amount * factor;
                vh += amount * factorh;
            }
            return TTrialValues{v, vh};
        }
        // Consecutive flows one unit apart share all but one factor of the discount.
        long double factor = 1, factorh = 1;
        double factorUnits = 0;
        for (int i = 1; i < count; ++i) {
            const TAPRCashFlowRec& f = flows[static_cast<std::size_t>(i)];
            if (f.WholeUnits == factorUnits + 1) {
                factor *= step;
                factorh *= steph;
            } else if (f.WholeUnits != factorUnits) {
                factor = TequPower::Power(1 + r, -f.WholeUnits);
                factorh = TequPower::Power(1 + rh, -f.WholeUnits);
            }
            factorUnits = f.WholeUnits;
            if (f.Amount == 0) continue;
            if (f.UnitFraction == 0) {
                v += f.Amount * factor;
                vh += f.Amount * factorh;
            } else {
                v += f.Amount * factor / (1 + r * f.UnitFraction);
                vh += f.Amount * factorh / (1 + rh * f.UnitFraction);
            }
        }
        return TTrialValues{v, vh};
    };
    long double x = 0.1L;
    for (int step = 0; step <= kMaxIterations; ++step) {
        if (x <= -1) x = -0.999L;
        const TTrialValues tv = values(x);
        const long double f0 = tv.At;
        const long double d = tv.Beside - f0;
        if (d == 0 || !std::isfinite(d) || !std::isfinite(f0)) break;
        const long double next = x - kSlopeStep * f0 / d;
        if (!std::isfinite(next)) break;
        if (std::fabs(next - x) < kAprTolerance) return next * 100;
        x = next;
    }
    // No rate was found: the caller shows the APR as not available.
    RaiseCashScheduleError(1020);
}

}  // namespace

long double TCash_Schedule_Base::ComputeAPR(long double /*annualRate*/) {
    if (!Rows || Rows->Count() == 0) RaiseCashScheduleError(1017);
    // Points the loan row already charges as its payment count once.
    TAprFlows& flows = BuildAprFlows(*Rows, (PointsOnLoanRow ? 0 : PointsAmount) + PrepaidFinanceCharges);
    const int unit = ChooseUnitPeriod(flows, DateMath);
    return SolveApr(flows.flows, PlaceOnUnitPeriod(flows, unit, DateMath));
}
