// Closed-form business equations of the budget, net worth, purchasing power, order quantity,
// permutation and mark-up calculators, with their coded errors (601-609).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/coded_exception.h"

class EGeneralBusinessException : public ECodedException {
public:
    using ECodedException::ECodedException;
};

// Raises EGeneralBusinessException with the fixed text of Code ("Unknown general equation error."
// for a code outside 601-609); never returns.
[[noreturn]] void RaiseGeneralBusinessError(int Code);

// The text RaiseGeneralBusinessError shows for Code.
std::string GeneralBusinessErrorText(int Code);

// One month's budget. The 37 amounts come in the calculator's order: shelter 7, transportation 5,
// health and personal care 4, food and clothing 3, recreation and education 6, other expenses 6
// (the last is savings), income 6 (the last is loan advances).
class TequBudget {
public:
    static constexpr int LineCount = 37;
    using Lines = std::array<long double, LineCount>;

    // Sets every total below from the 37 lines; raises nothing.
    void Calculate(const Lines& Amounts);

    long double IncomeTotal = 0;
    long double ShelterTotal = 0;
    long double TransportationTotal = 0;
    long double HealthCareTotal = 0;
    long double FoodClothingTotal = 0;
    long double RecreationEducationTotal = 0;
    long double OtherExpensesTotal = 0;
    long double ExpensesTotal = 0;
    long double SurplusDeficit = 0;
    long double ExpensesLessSavings = 0;
    long double IncomeLessLoanAdvances = 0;
    long double OtherExpensesLessSavings = 0;
};

// A net worth statement. The 35 amounts come in the calculator's order: short-term liabilities 5,
// long-term liabilities 4, liquid assets 6, retirement assets 5, investment assets 9, personal assets 6.
class TequNetWorth {
public:
    static constexpr int LineCount = 35;
    using Lines = std::array<long double, LineCount>;

    // Sets every total below from the 35 lines; raises nothing.
    void Calculate(const Lines& Amounts);

    long double RetirementAssets = 0;
    long double InvestmentAssets = 0;
    long double LiquidAssets = 0;
    long double PersonalAssets = 0;
    long double TotalAssets = 0;
    long double ShortTermLiabilities = 0;
    long double LongTermLiabilities = 0;
    long double TotalLiabilities = 0;
    long double NetWorth = 0;
};

// One year of an inflation table; Rate is that year's inflation in percent.
struct TPurchasePowerRecord {
    int32_t Year = 0;
    double Rate = 0;
    bool operator==(const TPurchasePowerRecord&) const = default;
};

class TequPurPower {
public:
    // Rates: the chosen years in order. Sets Amount, PurchasingPower and InflatedCost; raises nothing.
    void Calculate(const std::vector<TPurchasePowerRecord>& Rates, long double Amount);

    long double Amount = 0;
    long double PurchasingPower = 0;
    long double InflatedCost = 0;
};

// Economic order quantity sqrt(2 x order cost x demand / carrying cost per unit).
class TequEOQ {
public:
    // AnnualRate is the yearly carrying cost in percent; PurchasePrice buys UnitsPerPrice units.
    void SetInputs(long double CostToWritePO, double AnnualUnits, long double PurchasePrice, int32_t UnitsPerPrice,
                   long double AnnualRate);
    // Needs SetInputs. Fills the four results. Raises 604 (units per price not above 0), 609 (rate not
    // above 0), 605 (a price of zero, or a negative cost, demand or price).
    void Calculate();

    long double CostToWritePO = 0;
    double AnnualUnits = 0;
    long double PurchasePrice = 0;
    int32_t UnitsPerPrice = 0;
    long double AnnualRate = 0;

    long double CarryingCostPerUnit = 0;
    long double EOQ = 0;
    long double PricePerUnit = 0;
    int32_t OrderLots = 0;
};

// Permutations and combinations of Subset items out of Universe, through single-precision logarithms
// of factorials (exact while the counts are small, about seven significant digits beyond).
class TPerComb {
public:
    TPerComb();

    void SetInputs(int32_t Subset, int32_t Universe);
    // Needs SetInputs. Fills PermutationCount and CombinationCount. Raises 605 for a zero subset or
    // universe, "Subset Value can not be greater than Universe Value", and "Invalid Operation" for any
    // other failure, a count beyond the single-precision range included.
    void Calculate();

    // ln(x!) pieces, exposed for the calculator's own checks; 605 for x <= 0.
    float LnGamma(float x) const;
    float LnFactorial(int32_t k) const;
    long double Permutations(int32_t n, int32_t r) const;
    long double Combinations(int32_t n, int32_t r) const;

    int32_t Subset = 0;
    int32_t Universe = 0;
    long double PermutationCount = 0;
    long double CombinationCount = 0;

private:
    std::array<float, 66> lnFactorials_{};  // ln(k!) for k = 2..65
};

// Net amount, gross amount, their difference and the two percentages: give two, get the rest.
class TequMarkUpAndDiscount {
public:
    // The percentages are in percent and stored as fractions. Raises 608 (both percentages given,
    // nothing stored), then, with the values already stored, 607 (fewer than two) or 606 (more than two).
    void SetInputs(long double NetAmount, float DiscountPercent, float MarkUpPercent, long double GrossAmount,
                   long double AmountAdded);
    // Fills in the three unknowns from the known pair; leaves everything as it is when no pair is known.
    // Raises 605 when the known pair leaves a zero to divide by (a 100 % discount, a zero result).
    void Calculate();

    long double NetAmount = 0;
    float Discount = 0;  // fraction of the gross amount
    float MarkUp = 0;    // fraction of the net amount
    long double GrossAmount = 0;
    long double AmountAdded = 0;
};
