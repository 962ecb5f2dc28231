#include "equations/bond_equations.h"

#include <cmath>

#include "core/common_types.h"
#include "platform/finite.h"

void RaiseFixedIncomeError(int Code) {
    const bool ownText = Code >= 401 && Code <= 434 && Code != 424 && Code != 430;
    if (ownText) RaiseFinanceError(Code);
    throw EFinanceException(Code, FinanceErrorMessage(0));
}

namespace {
constexpr long double kStep = 0.00001L;  // yield step of the slopes and the search's tolerance
constexpr int kMaxIterations = 100;
}  // namespace

int TequFixedIncome_Revised::CouponsPerYear() const {
    if (CouponFrequency >= CouponsPerYearTable.size() || CouponsPerYearTable[CouponFrequency] == 0)
        RaiseFixedIncomeError(414);
    return CouponsPerYearTable[CouponFrequency];
}

// Act/Act measures every fraction by the schedule's coupon period that holds settlement (a coupon date
// opens its own period), the way accrued interest and coupons are quoted.
long double TequFixedIncome_Revised::YearFraction(TDateTime from, TDateTime to, TDateTime maturity,
                                                  TDateTime settlement) const {
    return DateMath.YearFraction(CouponFrequency, DayCountBasis, from, to, maturity, std::floor(settlement));
}

TDateTime TequFixedIncome_Revised::PrevCoupon(TDateTime maturity, TDateTime date) const {
    return DateMath.PrevCouponDate(CouponFrequency, maturity, std::floor(date));
}

TDateTime TequFixedIncome_Revised::NextCoupon(TDateTime maturity, TDateTime date) const {
    return DateMath.NextCouponDate(CouponFrequency, maturity, std::floor(date));
}

int TequFixedIncome_Revised::CouponsAfterSettlement() const {
    return DateMath.CouponCount(CouponFrequency, MaturityDate, SettlementDate);
}

// Settlement to the next coupon in coupon periods (DSC/E): the discount exponent of the first coupon.
// On 30/360 NASD the days to the next coupon are the period's 360/f less the days already accrued, as the
// spreadsheet's coupon functions count them: counted forward, a period that starts on the last day of
// February would run 182 days and a bond settled on its coupon date would not sell at par.
long double TequFixedIncome_Revised::PeriodsToNextCoupon() const {
    if (DayCountBasis == 0 && NextCouponDate == NextCoupon(MaturityDate, SettlementDate)) {
        const long double period = 360.0L / CouponsPerYear();
        const TDateTime prev = PrevCoupon(MaturityDate, SettlementDate);
        return (period - TcalcDateMathEx::BondDayCount(0, prev, SettlementDate)) / period;
    }
    return CouponsPerYear() * YearFraction(SettlementDate, NextCouponDate, MaturityDate, SettlementDate);
}

void TequFixedIncome_Revised::CalculateRegular(long double Redemption, long double CouponRate_, long double Yield_,
                                               long double Price_, TDateTime Maturity, TDateTime Settlement) {
    IssueDate = 0;
    const TDateTime prev = PrevCoupon(Maturity, Settlement);
    const TDateTime next = NextCoupon(Maturity, Settlement);
    Calculate(Redemption, CouponRate_, Yield_, Price_, next, prev, Maturity, Settlement, 0);
}

void TequFixedIncome_Revised::CalculateWithCouponDates(long double Redemption, long double CouponRate_,
                                                       long double Yield_, long double Price_, TDateTime NextCoupon,
                                                       TDateTime PrevCoupon, TDateTime Maturity,
                                                       TDateTime Settlement) {
    IssueDate = 0;
    Calculate(Redemption, CouponRate_, Yield_, Price_, NextCoupon, PrevCoupon, Maturity, Settlement, 0);
}

void TequFixedIncome_Revised::CalculateWithIssueDate(long double Redemption, long double CouponRate_,
                                                     long double Yield_, long double Price_, TDateTime Maturity,
                                                     TDateTime Settlement, TDateTime Issue) {
    IssueDate = Issue;
    const TDateTime prev = PrevCoupon(Maturity, Settlement);
    const TDateTime next = NextCoupon(Maturity, Settlement);
    Calculate(Redemption, CouponRate_, Yield_, Price_, next, prev, Maturity, Settlement, Issue);
}

void TequFixedIncome_Revised::Calculate(long double Redemption, long double CouponRate_, long double Yield_,
                                        long double Price_, TDateTime GivenNextCoupon, TDateTime GivenPrevCoupon,
                                        TDateTime Maturity, TDateTime Settlement, TDateTime Issue) {
    if (!platform::allFinite(Redemption, CouponRate_, Yield_, Price_, GivenNextCoupon, GivenPrevCoupon, Maturity,
                             Settlement, Issue))
        RaiseFixedIncomeError(414);
    IssueDate = Issue;
    SettlementDate = Settlement;
    MaturityDate = Maturity;
    // Coupon dates exist only while settlement comes before maturity.
    if (SettlementDate >= MaturityDate) RaiseFixedIncomeError(419);
    PrevCouponDate = PrevCoupon(Maturity, Settlement);
    NextCouponDate = NextCoupon(Maturity, Settlement);
    Price = Price_;
    Yield = Yield_;
    CouponRate = CouponRate_;
    RedemptionValue = Redemption;

    if (std::fabs(Price) >= 0.001L) {
        Yield = YieldFromPrice(CouponRate);
    } else {
        if (Yield < 0) RaiseFixedIncomeError(420);
        Price = PriceFromYield(Yield);
    }

    if (IssueDate != 0 && PrevCouponDate < IssueDate) {
        PrevCouponDate = IssueDate;
    } else if (IssueDate != 0 && PrevCouponDate - IssueDate < DaysPerPeriodTable[CouponFrequency] &&
               GivenPrevCoupon == 0) {
        PrevCouponDate = IssueDate;
    }
    if (GivenPrevCoupon != 0) PrevCouponDate = GivenPrevCoupon;
    if (GivenNextCoupon == 0) {
        if (SettlementDate > PrevCouponDate) {
            NextCouponDate = NextCoupon(Maturity, SettlementDate);
        } else if (SettlementDate < PrevCouponDate) {
            NextCouponDate = NextCoupon(Maturity, PrevCouponDate);
            if (NextCouponDate == PrevCouponDate) NextCouponDate = NextCoupon(Maturity, PrevCouponDate + 1);
        }
    } else {
        NextCouponDate = GivenNextCoupon;
    }
    // A price or yield a double cannot hold (a coupon rate of 1e308) is no answer.
    if (!platform::allFitDouble(Price, Yield)) RaiseFixedIncomeError(414);
}

long double TequFixedIncome_Revised::DirtyPriceFromYield(long double y) const {
    const int n = CouponsPerYear();
    const long double coupon = CouponRate / n * ParValue;
    const int count = CouponsAfterSettlement();
    const long double i = y / n;
    const long double v = 1 / (1 + i);
    const long double vN = std::pow(v, static_cast<long double>(count - 1));
    // At a zero yield the coupons are simply added up.
    const long double coupons = i == 0 ? coupon * (count - 1) : coupon * (1 - vN) / i;
    return (coupons + RedemptionValue * vN + coupon) * std::pow(v, PeriodsToNextCoupon());
}

long double TequFixedIncome_Revised::PriceFromYield(long double y) const {
    const TDateTime start = IssueDate > PrevCouponDate ? IssueDate : PrevCouponDate;
    if (!(SettlementDate > start)) return DirtyPriceFromYield(y);
    return DirtyPriceFromYield(y) - ParValue * CouponRate * CouponYearFraction(start, SettlementDate);
}

long double TequFixedIncome_Revised::YieldFromPrice(long double Guess) const {
    if (SettlementDate >= MaturityDate) RaiseFixedIncomeError(419);
    if (Price <= 0 || Guess < 0 || RedemptionValue <= 0) RaiseFixedIncomeError(420);
    long double x = Guess, x0 = 0;
    int iterations = 0;
    do {
        if (++iterations > kMaxIterations) RaiseFixedIncomeError(415);
        x0 = x > 0 ? x : 0.001L;
        const long double g0 = PriceFromYield(x0) - Price;
        const long double slope = PriceFromYield(x0 + kStep) - Price - g0;
        if (slope == 0 || !std::isfinite(slope)) RaiseFixedIncomeError(415);
        x = x0 - kStep * g0 / slope;
    } while (std::fabs(x - x0) >= kStep);
    return x;
}

long double TequFixedIncome_Revised::CurrentYield() const {
    return Price > 0 ? RedemptionValue * CouponRate / Price : 0;
}

long double TequFixedIncome_Revised::AfterTaxYield() const {
    return (1 - (FederalTaxRate + StateTaxRate + LocalTaxRate + OtherTaxRate)) * Yield;
}

long double TequFixedIncome_Revised::TaxableEquivalentYield() const {
    const long double taxes = FederalTaxRate + StateTaxRate + LocalTaxRate + OtherTaxRate;
    if (taxes >= 1) RaiseFixedIncomeError(420);
    return Yield / (1 - taxes);
}

// Macaulay duration in closed form: each cash flow's time in years weighted by its present value. A
// slope taken by a finite difference drifts in the fourth figure over long maturities.
long double TequFixedIncome_Revised::Duration() const {
    if (SettlementDate >= MaturityDate) RaiseFixedIncomeError(419);
    if (CouponRate < 0 || Yield < 0) RaiseFixedIncomeError(420);
    const int n = CouponsPerYear();
    const int count = CouponsAfterSettlement();
    const long double coupon = CouponRate / n * ParValue;
    const long double v = 1 / (1 + Yield / n);
    const long double first = PeriodsToNextCoupon();
    long double weighted = 0, value = 0;
    long double discount = std::pow(v, first);
    for (int k = 1; k <= count; ++k) {
        const long double flow = k == count ? coupon + RedemptionValue : coupon;
        const long double t = (k - 1 + first) / n;
        weighted += t * flow * discount;
        value += flow * discount;
        discount *= v;
    }
    return value == 0 ? 0 : weighted / value;
}

long double TequFixedIncome_Revised::ModifiedDuration() const { return Duration() / (Yield / CouponsPerYear() + 1); }

long double TequFixedIncome_Revised::FirstCouponAmount() const {
    const long double k = RedemptionValue * CouponRate;
    if (IssueDate != 0 && PrevCouponDate > IssueDate) return k * CouponYearFraction(IssueDate, PrevCouponDate);
    if (NextCouponDate > PrevCouponDate) return k * CouponYearFraction(PrevCouponDate, NextCouponDate);
    return 0;
}

// A regular coupon is the annual rate over the coupons a year, whatever the day count: a period that
// starts on the last day of February is no longer on 30/360 than any other.
long double TequFixedIncome_Revised::PeriodicCouponInterest() const {
    if (NextCouponDate > PrevCouponDate) return RedemptionValue * CouponRate / CouponsPerYear();
    return 0;
}

long double TequFixedIncome_Revised::AccruedInterest() const {
    const long double k = RedemptionValue * CouponRate;
    // A bond issued within the current period has earned interest only since its issue.
    const TDateTime start = IssueDate > PrevCouponDate ? IssueDate : PrevCouponDate;
    if (SettlementDate > start && SettlementDate < NextCouponDate)
        return k * CouponYearFraction(start, SettlementDate);
    if (IssueDate != 0 && SettlementDate > IssueDate && SettlementDate < PrevCouponDate)
        return k * CouponYearFraction(IssueDate, SettlementDate);
    return 0;
}

long double TequFixedIncome_Revised::PriceChangePercent(long double BasisPoints, long double,
                                                        long double ModDuration) const {
    return -ModDuration * BasisPoints / 100;
}
