#include "core/finance_equations_ex.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/common_types.h"
#include "core/date_math.h"
#include "core/finance_equations.h"
#include "platform/finite.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {

constexpr long double kLowestRate = -0.999L;   // keeps (1 + x) positive
constexpr uint8_t kAnnually = 11;
constexpr uint8_t kAct360 = 1;

long double WholeDays(TDateTime from, TDateTime to) {
    return std::floor(static_cast<long double>(to)) - std::floor(static_cast<long double>(from));
}

// Flows and a rate the present value can be taken of: finite numbers, and a rate above -100 %.
void RequireSoundFlows(const TCashFlowList& flows, long double rate) {
    if (!platform::allFinite(rate) || rate <= -1) RaiseFinanceError(414);
    // "Invalid period" would send the user looking at the dates: say which flow holds no number. The
    // first flow is the initial investment; the others are numbered as the grid numbers them.
    for (size_t i = 0; i < flows.size(); ++i) {
        const TCashFlowClass& flow = flows[i];
        if (platform::allFinite(flow.Date, flow.Amount))
            continue;
        const bool date = !platform::allFinite(flow.Date);
        if (i == 0)
            throw EFinanceException(414, date ? _("The date of the initial investment is not a date.")
                                              : _("The initial investment is not a number."));
        throw EFinanceException(
            414, platform::text::format(date ? _("The date of cash flow %d is not a date.")
                                             : _("The amount of cash flow %d is not a number."),
                                        {static_cast<long long>(i)}));
    }
}

long double CheckedValue(long double value) {
    if (!platform::allFitDouble(value)) RaiseFinanceError(414);
    return value;
}

}  // namespace

// ---- TequFinancialEx ----

TequFinancialEx::TequFinancialEx()
    : rate_(std::make_unique<TequRate>()), dateMath_(std::make_unique<TcalcDateMathEx>()) {}

TequFinancialEx::~TequFinancialEx() {
    dateMath_.reset();
    rate_.reset();
}

void TequFinancialEx::TotalFlows(const TCashFlowList* flows) {
    if (!flows) return;
    TotalInflows = TotalOutflows = NetCashFlow = 0;
    for (const TCashFlowClass& flow : *flows) {
        if (flow.Amount > 0)
            TotalInflows += flow.Amount;
        else
            TotalOutflows += flow.Amount;
        NetCashFlow += flow.Amount;
    }
}

long double TequFinancialEx::NetPresentValue(const TCashFlowList& flows, long double rate) {
    RequireSoundFlows(flows, rate);
    long double npv = 0;
    long double factor = 1;
    for (const TCashFlowClass& flow : flows) {
        factor *= 1 + rate;
        npv += flow.Amount / factor;
    }
    TotalFlows(&flows);
    return CheckedValue(npv);
}

long double TequFinancialEx::NetPresentValueByDates(const TCashFlowList& flows, long double rate) {
    RequireSoundFlows(flows, rate);
    long double npv = 0;
    if (!flows.empty()) {
        const TDateTime origin = flows.front().Date;
        const long double logBase = std::log1p(rate);
        for (const TCashFlowClass& flow : flows) {
            const long double days = WholeDays(origin, flow.Date);
            if (days < 0) RaiseFinanceError(411);
            npv += flow.Amount / std::exp(logBase * days / 365);
        }
    }
    TotalFlows(&flows);
    return CheckedValue(npv);
}

namespace {

// A trial rate's net present value, its slope d(NPV)/d(rate), and the sum of the discounted flows'
// magnitudes that the residual is judged against.
struct TRateTrial {
    long double Value = 0, Slope = 0, Scale = 0;
    bool Finite() const { return std::isfinite(Value) && std::isfinite(Slope) && std::isfinite(Scale); }
};

constexpr long double kResidual = 1e-13L;      // |NPV| below this share of the flows' present value is a root
constexpr long double kRateTolerance = 1e-14L;  // a bracket this narrow (relative) holds the root
constexpr long double kFinalStep = 1e-9L;      // a converging Newton step this small is the last one
constexpr int kNewtonSteps = 60;
constexpr long double kRunaway = 1e6L;  // a rate beyond this means Newton has left every root behind
constexpr long double kScanStep = 0.1L;  // bracket search: steps of ln(1 + rate)
constexpr long double kScanLimit = 9.0L;  // ln(1 + rate) from -9 (rate -0.99988) to 9 (rate 8,102)

bool Settled(const TRateTrial& t) { return std::fabs(t.Value) <= kResidual * t.Scale; }

// Brent's method on a bracket [a, b] whose ends give NPVs of opposite signs.
template <typename Eval>
bool BrentRoot(Eval& eval, long double a, long double fa, long double b, long double fb, long double& root) {
    long double c = a, fc = fa, d = b - a, e = d;
    for (int iteration = 0; iteration < 300; ++iteration) {
        if ((fb > 0) == (fc > 0)) {
            c = a, fc = fa, d = b - a, e = d;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b, b = c, c = a;
            fa = fb, fb = fc, fc = fa;
        }
        const long double tolerance = kRateTolerance * (1 + std::fabs(b));
        const long double middle = (c - b) / 2;
        if (std::fabs(middle) <= tolerance || fb == 0) {
            root = b;
            return true;
        }
        if (std::fabs(e) >= tolerance && std::fabs(fa) > std::fabs(fb)) {
            // Secant or inverse quadratic interpolation, kept only while it shrinks the bracket fast.
            long double p, q;
            const long double s = fb / fa;
            if (a == c) {
                p = 2 * middle * s;
                q = 1 - s;
            } else {
                const long double qa = fa / fc, r = fb / fc;
                p = s * (2 * middle * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0)
                q = -q;
            else
                p = -p;
            if (2 * p < std::min(3 * middle * q - std::fabs(tolerance * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = middle, e = d;
            }
        } else {
            d = middle, e = d;
        }
        a = b, fa = fb;
        b += std::fabs(d) > tolerance ? d : (middle > 0 ? tolerance : -tolerance);
        const TRateTrial t = eval(b);
        if (!t.Finite()) return false;
        if (Settled(t)) {
            root = b;
            return true;
        }
        fb = t.Value;
    }
    return false;
}

// Walks outward from the start in steps of ln(1 + rate) until the NPV changes sign, then closes in
// with Brent's method: the nearest root to the start, whatever shape the NPV curve has.
template <typename Eval>
bool BracketedRoot(Eval& eval, long double start, long double& root) {
    const long double u0 = std::log1p(std::max(start, -0.999L));
    auto rateAt = [](long double u) { return std::expm1(u); };
    const TRateTrial t0 = eval(rateAt(u0));
    long double lastUp = u0, lastDown = u0;
    long double fUp = t0.Finite() ? t0.Value : 0, fDown = fUp;
    if (t0.Finite() && Settled(t0)) {
        root = rateAt(u0);
        return true;
    }
    for (int k = 1; u0 + k * kScanStep <= kScanLimit || u0 - k * kScanStep >= -kScanLimit; ++k) {
        for (int side = 0; side < 2; ++side) {
            const long double u = side == 0 ? u0 + k * kScanStep : u0 - k * kScanStep;
            if (u > kScanLimit || u < -kScanLimit) continue;
            const TRateTrial t = eval(rateAt(u));
            if (!t.Finite()) continue;
            long double& last = side == 0 ? lastUp : lastDown;
            long double& fLast = side == 0 ? fUp : fDown;
            if (Settled(t)) {
                root = rateAt(u);
                return true;
            }
            if (fLast != 0 && (fLast > 0) != (t.Value > 0))
                return BrentRoot(eval, rateAt(last), fLast, rateAt(u), t.Value, root);
            last = u;
            fLast = t.Value;
        }
    }
    return false;
}

}  // namespace

// Newton's method on the analytic slope from the guess; it converges in a few steps for ordinary flows.
// Where a step runs away (a far guess, a flat stretch of the curve) the search falls back to a bracket,
// so a root that exists is always found.
template <typename Npv>
long double TequFinancialEx::SolveRate(const TCashFlowList& flows, long double guess, std::vector<double>& amounts,
                                       Npv npv) {
    // One pass takes the amounts and the totals and sees whether every flow holds numbers; only a flow
    // that does not is looked for again, to be named.
    amounts.clear();
    amounts.reserve(flows.size());
    long double inflows = 0, outflows = 0, net = 0;
    bool finite = true;
    for (const TCashFlowClass& flow : flows) {
        finite &= platform::allFinite(flow.Date, flow.Amount);
        amounts.push_back(static_cast<double>(flow.Amount));
        if (flow.Amount > 0)
            inflows += flow.Amount;
        else
            outflows += flow.Amount;
        net += flow.Amount;
    }
    const long double checkedGuess = std::isfinite(guess) && guess <= -1 ? 0 : guess;
    if (!finite || !platform::allFinite(checkedGuess) || checkedGuess <= -1) RequireSoundFlows(flows, checkedGuess);
    if (flows.size() < 2) return 0;
    TotalInflows = inflows;
    TotalOutflows = outflows;
    NetCashFlow = net;
    // No rate brings flows of one sign to zero.
    if (!(TotalInflows > 0) || !(TotalOutflows < 0)) RaiseFinanceError(431);
    long double x = guess == 0 ? 0.1L : guess;
    if (x <= -1) x = kLowestRate;
    const long double start = x;
    long double best = HUGE_VALL;
    int worse = 0;
    for (int iteration = 0; iteration < kNewtonSteps; ++iteration) {
        const TRateTrial t = npv(x);
        if (!t.Finite() || t.Slope == 0) break;
        if (Settled(t)) return x;
        // Newton on an NPV curve overshoots now and then; a residual that keeps growing means it is
        // heading away from the root.
        const long double residual = std::fabs(t.Value) / t.Scale;
        if (residual < best) {
            best = residual;
            worse = 0;
        } else if (++worse > 3) {
            break;
        }
        const long double step = t.Value / t.Slope;
        long double next = x - step;
        if (next <= -1) next = (x - 1) / 2;  // halfway to -1 keeps (1 + rate) positive
        if (!std::isfinite(next) || std::fabs(next) > kRunaway) break;
        // Newton doubles its correct digits each step: a step this small leaves an error of its square.
        if (std::fabs(next - x) <= kFinalStep * (1 + std::fabs(x)) && worse == 0) return next;
        x = next;
    }
    long double root = 0;
    if (BracketedRoot(npv, start, root)) return root;
    RaiseFinanceError(431);
}

namespace {

// NPV = sum of A_i v^(i+1) with v = 1 / (1 + r), walked forward with a running power so that only the
// power's product chains from flow to flow; d(NPV)/dr = -v sum of (i+1) A_i v^(i+1).
// Two lanes (odd and even flows, each stepping by v^2) halve the chain of products.
template <typename T>
TRateTrial PeriodicTrial(const std::vector<double>& amounts, long double r) {
    const T v = static_cast<T>(1 / (1 + r));
    const T v2 = v * v;
    T power0 = v, power1 = v2, periods0 = 1, periods1 = 2;
    T value0 = 0, value1 = 0, weighted0 = 0, weighted1 = 0, scale0 = 0, scale1 = 0;
    const size_t n = amounts.size();
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        const T term0 = amounts[i] * power0, term1 = amounts[i + 1] * power1;
        value0 += term0;
        value1 += term1;
        weighted0 += periods0 * term0;
        weighted1 += periods1 * term1;
        scale0 += std::fabs(term0);
        scale1 += std::fabs(term1);
        power0 *= v2;
        power1 *= v2;
        periods0 += 2;
        periods1 += 2;
    }
    if (i < n) {
        const T term0 = amounts[i] * power0;
        value0 += term0;
        weighted0 += periods0 * term0;
        scale0 += std::fabs(term0);
    }
    return TRateTrial{value0 + value1, -v * (weighted0 + weighted1), scale0 + scale1};
}

// One exponential per flow serves both the discounted flow and its part of the slope.
template <typename T>
TRateTrial DatedTrial(const std::vector<double>& amounts, const std::vector<double>& years, long double r) {
    const T logBase = static_cast<T>(std::log1p(r));
    T value = 0, slope = 0, scale = 0;
    for (size_t i = 0; i < amounts.size(); ++i) {
        const T term = amounts[i] * std::exp(-logBase * static_cast<T>(years[i]));
        value += term;
        slope -= years[i] * term;
        scale += std::fabs(term);
    }
    return TRateTrial{value, slope / static_cast<T>(1 + r), scale};
}

// Doubles are fast and ample for a root; far from it (a rate near -1 over many periods) they can
// overflow, and the extended range takes over.
template <typename Trial>
TRateTrial FiniteTrial(Trial trial, long double r) {
    const TRateTrial t = trial(double{}, r);
    return t.Finite() ? t : trial(static_cast<long double>(0), r);
}

// The amounts of the last solve on this thread: a solve's flows are copied into storage that stays.
std::vector<double>& AmountsStorage() {
    thread_local std::vector<double> amounts;
    return amounts;
}

}  // namespace

long double TequFinancialEx::InternalRateOfReturn(const TCashFlowList& flows, long double guess) {
    std::vector<double>& amounts = AmountsStorage();
    return SolveRate(flows, guess, amounts, [&](long double r) {
        return FiniteTrial([&](auto zero, long double x) { return PeriodicTrial<decltype(zero)>(amounts, x); }, r);
    });
}

long double TequFinancialEx::InternalRateOfReturnByDates(const TCashFlowList& flows, long double guess) {
    if (flows.empty()) return 0;
    const TDateTime origin = flows.front().Date;
    std::vector<double> years;
    years.reserve(flows.size());
    for (const TCashFlowClass& flow : flows) {
        const long double days = WholeDays(origin, flow.Date);
        if (days < 0) RaiseFinanceError(411);
        years.push_back(static_cast<double>(days / 365));
    }
    std::vector<double>& amounts = AmountsStorage();
    return SolveRate(flows, guess, amounts, [&](long double r) {
        return FiniteTrial(
            [&](auto zero, long double x) { return DatedTrial<decltype(zero)>(amounts, years, x); }, r);
    });
}

// ---- TequROI ----

void TequROI::SetInputs(TDateTime endDate, TDateTime startDate, long double finalValue, long double initialValue) {
    if (!platform::allFinite(endDate, startDate, finalValue, initialValue)) RaiseFinanceError(414);
    if (!(endDate > startDate)) RaiseFinanceError(411);
    if (std::fabs(initialValue) < 0.00001L || std::fabs(finalValue) < 0.00001L) RaiseFinanceError(405);
    EndDate = endDate;
    StartDate = startDate;
    FinalValue = finalValue;
    InitialValue = initialValue;
}

void TequROI::Calculate() {
    const long double days = static_cast<long double>(EndDate) - StartDate;
    const long double gain = FinalValue - InitialValue;
    const long double ratio = gain / InitialValue;
    Gain = static_cast<double>(gain);
    Ratio = static_cast<double>(ratio);
    YearsHeld = static_cast<float>(days / 365);
    AnnualizedReturn = static_cast<double>(std::pow(1 + ratio, 365 / days) - 1);
    // A gain beyond a double, or a loss of more than everything (no real annual rate), is no answer.
    if (!platform::allFinite(Gain, Ratio, YearsHeld, AnnualizedReturn)) {
        Gain = Ratio = AnnualizedReturn = 0;
        YearsHeld = 0;
        RaiseFinanceError(414);
    }
}

// ---- TequFixedIncome_Updated ----

TequFixedIncome_Updated::TequFixedIncome_Updated() : dateMath_(std::make_unique<TcalcDateMathEx>()) {}

TequFixedIncome_Updated::~TequFixedIncome_Updated() = default;

long double TequFixedIncome_Updated::DayCount(TDateTime a, TDateTime b) const {
    return static_cast<long double>(dateMath_->BondDayCount(DayCountBasis, a, b));
}

// For Act/Act the year is the one of the annual dates stepped back from b towards a.
long double TequFixedIncome_Updated::YearFraction(uint8_t basis, TDateTime a, TDateTime b) const {
    return static_cast<long double>(dateMath_->YearFraction(kAnnually, basis, a, b, b, a));
}

void TequFixedIncome_Updated::DecideUnknown(long double price, long double rate) {
    const bool priceUnknown = std::fabs(price) < 0.01L;
    const bool rateUnknown = rate == 0;
    if (priceUnknown) UnknownField = UnknownPrice;
    if (rateUnknown) UnknownField = UnknownRate;
    if (priceUnknown && rateUnknown) RaiseFinanceError(409);
    if (!priceUnknown && !rateUnknown) RaiseFinanceError(418);
}

void TequFixedIncome_Updated::SetZeroDiscountInputs(uint8_t basis, TDateTime settlement, TDateTime callDate,
                                                    TDateTime maturity, long double price,
                                                    long double discountRate, long double redemptionValue,
                                                    long double callPrice) {
    DayCountBasis = basis;
    SettlementDate = settlement;
    CallDate = callDate;
    MaturityDate = maturity;
    Price = price;
    DiscountRate = discountRate;
    RedemptionValue = redemptionValue;
    CallPrice = callPrice;
    DecideUnknown(price, discountRate);
}

void TequFixedIncome_Updated::SetInterestAtMaturityInputs(uint8_t basis, TDateTime issue, TDateTime settlement,
                                                          TDateTime maturity, long double price,
                                                          long double interestRate, long double yield) {
    DayCountBasis = basis;
    IssueDate = issue;
    SettlementDate = settlement;
    MaturityDate = maturity;
    Price = price;
    InterestRate = interestRate;
    Yield = yield;
    DecideUnknown(price, yield);
}

void TequFixedIncome_Updated::SetUSTBillInputs(uint8_t basis, TDateTime settlement, TDateTime maturity,
                                               long double price, long double discountRate) {
    DayCountBasis = basis;
    SettlementDate = settlement;
    MaturityDate = maturity;
    Price = price;
    DiscountRate = discountRate;
    DecideUnknown(price, discountRate);
}

long double TequFixedIncome_Updated::PriceFromDiscount() {
    const long double year = BondDaysInYearTable[DayCountBasis < 6 ? DayCountBasis : 0];
    return RedemptionValue - RedemptionValue * DiscountRate * DayCount(SettlementDate, MaturityDate) / year;
}

long double TequFixedIncome_Updated::ComputeDiscountRate() {
    if (!(SettlementDate < MaturityDate)) RaiseFinanceError(419);
    if (!(Price > 0) || !(RedemptionValue > 0)) RaiseFinanceError(420);
    return (RedemptionValue - Price) / (RedemptionValue * YearFraction(DayCountBasis, SettlementDate, MaturityDate));
}

long double TequFixedIncome_Updated::DiscountYield() {
    if (!(SettlementDate < MaturityDate)) RaiseFinanceError(419);
    if (!(Price > 0) || !(RedemptionValue > 0)) RaiseFinanceError(420);
    return (RedemptionValue - Price) / (Price * YearFraction(DayCountBasis, SettlementDate, MaturityDate));
}

long double TequFixedIncome_Updated::InterestAtMaturityPrice() {
    const long double year = BondDaysInYearTable[DayCountBasis < 6 ? DayCountBasis : 0];
    const long double dim = DayCount(IssueDate, MaturityDate);
    const long double dsm = DayCount(SettlementDate, MaturityDate);
    const long double a = DayCount(IssueDate, SettlementDate);
    return (100 + dim / year * InterestRate * 100) / (1 + dsm / year * Yield) - a / year * InterestRate * 100;
}

long double TequFixedIncome_Updated::AccruedInterest(TDateTime date) {
    if (!(IssueDate < date)) RaiseFinanceError(419);
    if (!(InterestRate > 0) || !(RedemptionValue > 0)) RaiseFinanceError(420);
    return RedemptionValue * InterestRate * YearFraction(DayCountBasis, IssueDate, date);
}

long double TequFixedIncome_Updated::TBillFraction() const {
    if (!(SettlementDate < MaturityDate)) RaiseFinanceError(419);
    const long double f = YearFraction(kAct360, SettlementDate, MaturityDate);
    if (f > 1.017L) RaiseFinanceError(421);
    return f;
}

long double TequFixedIncome_Updated::TBillPrice() {
    const long double f = TBillFraction();
    if (!(DiscountRate > 0)) RaiseFinanceError(420);
    return (1 - DiscountRate * f) * 100;
}

long double TequFixedIncome_Updated::TBillYield() {
    const long double f = TBillFraction();
    if (!(Price > 0)) RaiseFinanceError(420);
    return (100 - Price) / Price / f;
}

long double TequFixedIncome_Updated::TBillBondEquivalentYield() {
    const long double f = TBillFraction();
    if (!(DiscountRate > 0)) RaiseFinanceError(420);
    return (365.0L / 360.0L) * DiscountRate / (1 - DiscountRate * f);
}
