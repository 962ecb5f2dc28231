#include "core/finance_equations_ex.h"

#include <cmath>

#include "core/common_types.h"
#include "core/date_math.h"
#include "core/finance_equations.h"

namespace {

using rate_search::kMaxIterations;
using rate_search::kSlopeStep;
using rate_search::kTolerance;
constexpr long double kLowestRate = -0.999L;   // keeps (1 + x) positive
constexpr uint8_t kAnnually = 11;
constexpr uint8_t kAct360 = 1;

long double WholeDays(TDateTime from, TDateTime to) {
    return std::floor(static_cast<long double>(to)) - std::floor(static_cast<long double>(from));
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
    long double npv = 0;
    long double factor = 1;
    for (const TCashFlowClass& flow : flows) {
        factor *= 1 + rate;
        npv += flow.Amount / factor;
    }
    TotalFlows(&flows);
    return npv;
}

long double TequFinancialEx::NetPresentValueByDates(const TCashFlowList& flows, long double rate) {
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
    return npv;
}

template <typename Npv>
long double TequFinancialEx::SolveRate(const TCashFlowList& flows, long double guess, Npv npv) {
    if (flows.size() < 2) return 0;
    long double x = guess == 0 ? 0.1L : guess;
    long double next = x;
    bool settled = false;
    for (int iteration = 1; iteration <= kMaxIterations; ++iteration) {
        if (x <= -1) x = kLowestRate;
        const long double f0 = npv(x);
        const long double slope = npv(x + kSlopeStep) - f0;
        if (slope == 0 || !std::isfinite(slope) || !std::isfinite(f0)) break;
        next = x - kSlopeStep * f0 / slope;
        if (!std::isfinite(next)) break;
        if (std::fabs(next - x) < kTolerance) {
            settled = true;
            break;
        }
        x = next;
    }
    TotalFlows(&flows);
    if (!settled) RaiseFinanceError(431);
    return next;
}

long double TequFinancialEx::InternalRateOfReturn(const TCashFlowList& flows, long double guess) {
    return SolveRate(flows, guess, [&](long double r) { return NetPresentValue(flows, r); });
}

long double TequFinancialEx::InternalRateOfReturnByDates(const TCashFlowList& flows, long double guess) {
    return SolveRate(flows, guess, [&](long double r) { return NetPresentValueByDates(flows, r); });
}

// ---- TequROI ----

void TequROI::SetInputs(TDateTime endDate, TDateTime startDate, long double finalValue, long double initialValue) {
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
