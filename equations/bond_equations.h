// A bond with periodic coupons: price from yield or yield from price, then its yields, durations,
// coupon amounts and accrued interest. Errors are EFinanceException codes 401-434.
#pragma once

#include <cstdint>

#include "core/date_math.h"
#include "core/finance_equations.h"
#include "platform/types.h"

// Raises EFinanceException with the text of Code among 401-434 ("Unknown schedule error." for 424, 430
// and any code outside); never returns.
[[noreturn]] void RaiseFixedIncomeError(int Code);

// Rates and yields are fractions; prices and the par value per 100 of face value. Dates are day numbers.
class TequFixedIncome_Revised {
public:
    // Coupon dates derived from maturity and settlement; no issue date.
    void CalculateRegular(long double Redemption, long double CouponRate, long double Yield, long double Price,
                          TDateTime Maturity, TDateTime Settlement);
    // The user's coupon dates (0 = derive); no issue date.
    void CalculateWithCouponDates(long double Redemption, long double CouponRate, long double Yield, long double Price,
                                  TDateTime NextCoupon, TDateTime PrevCoupon, TDateTime Maturity, TDateTime Settlement);
    // An issue date for a first period that starts at issue; the coupon dates are derived.
    void CalculateWithIssueDate(long double Redemption, long double CouponRate, long double Yield, long double Price,
                                TDateTime Maturity, TDateTime Settlement, TDateTime Issue);
    // The common solver: a price of 0.001 or more gives the yield, else the price from Yield. Set
    // CouponFrequency (6-11) and DayCountBasis first. Raises 419 (settlement not before maturity),
    // 420 (a negative yield or an impossible price), 415 (no yield reproduces the price), 414 (dates).
    void Calculate(long double Redemption, long double CouponRate, long double Yield, long double Price,
                   TDateTime GivenNextCoupon, TDateTime GivenPrevCoupon, TDateTime Maturity, TDateTime Settlement,
                   TDateTime Issue);

    // After Calculate (or with the dates set): the price with and without accrued interest at yield y.
    long double DirtyPriceFromYield(long double y) const;
    long double PriceFromYield(long double y) const;
    // Newton steps from Guess; raises 419, 420, 415.
    long double YieldFromPrice(long double Guess) const;

    long double CurrentYield() const;
    long double AfterTaxYield() const;
    // Raises 420 when the tax rates take everything.
    long double TaxableEquivalentYield() const;
    // Macaulay and modified durations in years; raise 419 and 420.
    long double Duration() const;
    long double ModifiedDuration() const;
    long double FirstCouponAmount() const;
    long double PeriodicCouponInterest() const;
    long double AccruedInterest() const;
    // The price change in percent for a yield change of BasisPoints: minus the modified duration times
    // the change (Yield is not needed and is kept for the callers).
    long double PriceChangePercent(long double BasisPoints, long double Yield, long double ModDuration) const;

    TcalcDateMathEx DateMath;
    TDateTime IssueDate = 0;
    TDateTime SettlementDate = 0;
    TDateTime MaturityDate = 0;
    TDateTime PrevCouponDate = 0;
    TDateTime NextCouponDate = 0;
    long double Price = 0;
    long double RedemptionValue = 0;
    long double ParValue = 100;
    long double CouponRate = 0;
    long double Yield = 0;
    uint8_t CouponFrequency = 10;  // Semiannually
    uint8_t DayCountBasis = 0;
    long double FederalTaxRate = 0, StateTaxRate = 0, LocalTaxRate = 0, OtherTaxRate = 0;

private:
    int CouponsPerYear() const;
    // The year fraction from a to b; Act/Act finds its coupon period from the given pair.
    long double YearFraction(TDateTime from, TDateTime to, TDateTime maturity, TDateTime settlement) const;
    long double CouponYearFraction(TDateTime from, TDateTime to) const {
        return YearFraction(from, to, MaturityDate, SettlementDate);
    }
    // The coupon dates around a date: a date that is itself a coupon date is its own previous one.
    TDateTime PrevCoupon(TDateTime maturity, TDateTime date) const;
    TDateTime NextCoupon(TDateTime maturity, TDateTime date) const;
    // Coupons still to be paid after settlement (one paid on the settlement day goes to the seller).
    int CouponsAfterSettlement() const;
    long double PeriodsToNextCoupon() const;
};
