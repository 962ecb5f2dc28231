// Analyses behind the property and financing advisers: break-even, lease versus purchase, refinance
// and rental property.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/coded_exception.h"

// Every failure of the adviser analyses and of the adviser windows' own checks.
class EAdvisorException : public ECodedException {
public:
    using ECodedException::ECodedException;
};

// The message of an adviser error code; codes outside 101..126 give the "unknown" text.
std::string AdvisorErrorMessage(int Code);
// Raises EAdvisorException with Code and its message. Never returns.
[[noreturn]] void RaiseAdvisorError(int Code);

// Captions of the lease-versus-purchase chart window's buttons.
const char* AdvisorCloseCaption();
const char* AdvisorHelpCaption();

// One cost line of the break-even adviser. The three kinds differ only by the list that holds them.
struct TCostRec {
    std::string Description;  // at most 25 characters
    long double Amount = 0;   // a total per period, or a cost per unit for unit (component) costs
};
struct TFixedCostRec : TCostRec {};
struct TVariableCostRec : TCostRec {};
struct TUnitCostRec : TCostRec {};

// How many units at a selling price cover the period's fixed and variable costs.
class TadvBreakEven {
public:
    // Sums the three lists and fills every result field. Raises 122 when the selling price does not
    // exceed the cost of one unit's components (the totals are then already summed).
    void Calculate(const std::vector<TFixedCostRec>& FixedCosts, const std::vector<TVariableCostRec>& VariableCosts,
                   long double SellingPrice, const std::vector<TUnitCostRec>& UnitCosts);
    // Sets the three totals to the sums of the lists' amounts.
    void SumCostLists(const std::vector<TFixedCostRec>& FixedCosts,
                      const std::vector<TVariableCostRec>& VariableCosts, const std::vector<TUnitCostRec>& UnitCosts);

    float FixedCostsPercentOfSales = 0;
    long double TotalFixedCosts = 0;
    float UnitCostsPercentOfSales = 0;
    long double BreakEvenSales = 0;
    long double TotalUnitCosts = 0;
    double UnitsToBreakEven = 0;  // fractional, not rounded
    float VariableCostsPercentOfSales = 0;
    long double TotalVariableCosts = 0;
};
