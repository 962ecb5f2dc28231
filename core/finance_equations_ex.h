// Cash-flow analysis (net present value, internal rate of return), return on investment, and the
// equations of securities without periodic coupons (discounted, interest at maturity, Treasury bills).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"
#include "core/common_classes.h"

class TcalcDateMathEx;
class TequRate;

// NPV and IRR of an ordered flow list, periodic or dated, with the totals the calculators report.
class TequFinancialEx {
public:
    long double TotalInflows = 0;   // flows above 0 of the last evaluation
    long double TotalOutflows = 0;  // flows of 0 or below
    long double NetCashFlow = 0;

    TequFinancialEx();
    ~TequFinancialEx();

    // Fills the three totals from the list; a missing list leaves them as they are.
    void TotalFlows(const TCashFlowList* flows);
    // Flow i is discounted i + 1 periods at the periodic rate (a fraction), as a spreadsheet's NPV.
    long double NetPresentValue(const TCashFlowList& flows, long double rate);
    // Discounts each flow by its whole days from the first flow over 365-day years at the annual rate.
    // Raises 411 when a flow is dated before the first one.
    long double NetPresentValueByDates(const TCashFlowList& flows, long double rate);
    // The periodic rate (fraction) at which NetPresentValue is 0, the root nearest the guess; a guess
    // of 0 starts at 0.1. Fewer than two flows give 0. Raises 431 when no rate above -1 gives 0 (flows
    // all of one sign, or no sign change of the NPV).
    long double InternalRateOfReturn(const TCashFlowList& flows, long double guess);
    // The annual rate at which NetPresentValueByDates is 0; as InternalRateOfReturn, plus 411 on dates.
    long double InternalRateOfReturnByDates(const TCashFlowList& flows, long double guess);

private:
    // amounts is filled with the flows' amounts (as doubles) before npv is first called.
    template <typename Npv>
    long double SolveRate(const TCashFlowList& flows, long double guess, std::vector<double>& amounts, Npv npv);

    std::unique_ptr<TequRate> rate_;
    std::unique_ptr<TcalcDateMathEx> dateMath_;
};

// Gain and annualized return of an investment bought and sold on two dates.
class TequROI {
public:
    long double InitialValue = 0, FinalValue = 0;
    TDateTime StartDate = 0, EndDate = 0;
    double Gain = 0, Ratio = 0, AnnualizedReturn = 0;  // Ratio and AnnualizedReturn as fractions
    float YearsHeld = 0;

    // Raises 411 unless the end is after the start, 405 when either value is below 0.00001 in magnitude;
    // stores nothing when it raises.
    void SetInputs(TDateTime endDate, TDateTime startDate, long double finalValue, long double initialValue);
    // Fills Gain, Ratio, YearsHeld (365-day years) and AnnualizedReturn from the stored inputs.
    void Calculate();
};

// Discounted (zero-coupon) securities, securities paying interest at maturity, and U.S. Treasury bills.
// Rates are annual fractions; prices are per 100 of redemption value.
class TequFixedIncome_Updated {
public:
    static constexpr uint8_t UnknownPrice = 7;
    static constexpr uint8_t UnknownRate = 8;

    TDateTime IssueDate = 0;
    TDateTime SettlementDate = 0;
    TDateTime CallDate = 0;  // stored for the windows only
    TDateTime MaturityDate = 0;
    long double Price = 0;
    long double RedemptionValue = 100;
    long double CallPrice = 0;  // stored for the windows only
    long double InterestRate = 0;
    long double Yield = 0;
    long double DiscountRate = 0;
    uint8_t CouponFrequency = 10;  // Semiannually; stored for the windows only
    uint8_t DayCountBasis = 0;     // bond day-count basis 0-5
    uint8_t UnknownField = 0;      // UnknownPrice or UnknownRate after an input setter

    TequFixedIncome_Updated();
    ~TequFixedIncome_Updated();

    // Each setter stores every value, then decides the unknown: a price below 0.01 in magnitude or a rate of
    // exactly 0. Both unknown raises 409, neither raises 418 (the new inputs stay stored).
    void SetZeroDiscountInputs(uint8_t basis, TDateTime settlement, TDateTime callDate, TDateTime maturity,
                               long double price, long double discountRate, long double redemptionValue,
                               long double callPrice);
    void SetInterestAtMaturityInputs(uint8_t basis, TDateTime issue, TDateTime settlement, TDateTime maturity,
                                     long double price, long double interestRate, long double yield);
    void SetUSTBillInputs(uint8_t basis, TDateTime settlement, TDateTime maturity, long double price,
                          long double discountRate);

    long double PriceFromDiscount();
    // 419 when settlement is not before maturity; 420 when the price or redemption value is not above 0.
    long double ComputeDiscountRate();  // the field DiscountRate holds the input rate
    long double DiscountYield();
    long double InterestAtMaturityPrice();
    // Interest from the issue date to the date; 419 out of sequence, 420 for a zero rate or redemption.
    long double AccruedInterest(TDateTime date);
    // T-bills on Act/360: 419 out of sequence, 421 for a term above a year, 420 for a zero rate or price.
    long double TBillPrice();
    long double TBillYield();
    long double TBillBondEquivalentYield();

private:
    long double DayCount(TDateTime a, TDateTime b) const;
    long double YearFraction(uint8_t basis, TDateTime a, TDateTime b) const;
    long double TBillFraction() const;
    void DecideUnknown(long double price, long double rate);

    std::unique_ptr<TcalcDateMathEx> dateMath_;
};
