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

// One calendar year of the rental property analysis.
class TRACFClass {
public:
    TRACFClass() = default;
    // Copies Source when given.
    explicit TRACFClass(const TRACFClass* Source);
    void Assign(const TRACFClass* Source);

    std::int32_t Year = 0;
    std::int32_t NoOfMonths = 0;  // months of ownership in the year
    double CashIn = 0;            // rents; in the year of sale the selling price in place of the last rent
    double CashOut = 0;
    double NetTaxEff = 0;         // tax saved (positive) or owed (negative)
    double AfterTaxCF = 0;
    double CumCF = 0;
};

// Inputs of the rental property analysis. Rates and percentages are in percent.
struct TRentalInputs {
    std::int32_t NumPmts1 = 0;  // monthly payments of the first mortgage
    long double Price = 0;
    double BusinessUse = 0;
    long double FV = 0;  // selling price; 0 = grow Price by Appreciation
    double Appreciation = 0;
    long double PV1 = 0;
    double Rate1 = 0;
    double Points1 = 0;
    double TaxBracket = 0;
    long double MonthlyExpenses = 0;
    double AnnualExpenseIncrease = 0;
    long double InitialRepairs = 0;
    long double PropTaxes = 0;  // property tax of a year
    double AnnualPropTaxInc = 0;
    double UsefulLife = 0;  // years, may have a fraction
    double SellingCosts = 0;  // percent of the selling price
    long double PV2 = 0;
    double Rate2 = 0;
    std::int32_t NumPmts2 = 0;
    double Points2 = 0;
    long double AllowableLosses = 0;  // largest tax loss a year may show
    long double MonthlyRents = 0;
    double AnnualRentInc = 0;
    double OccupancyRate = 0;
    std::uint8_t PmtMthd1 = 0;  // PaymentTypeNames: 0 Normal, 1 Fixed principal, 2 Interest only
    std::uint8_t PmtMthd2 = 0;
    double ClosingDate = 0;  // day numbers
    double SaleDate = 0;
    std::uint8_t TaxEffect = 0;  // TaxTreatmentNames: 0 All Advantages, 1 Not Considered, 2 No Depreciation
    long double DepreciationBasis = 0;
};

// Month-by-month cash flows of a rental property from closing to sale, one row per calendar year.
class TschRentalAnalysis {
public:
    // Clears Rows and fills one row per calendar year from the closing to the sale. Raises 101 when
    // the sale is not after the closing; errors of the loan payment pass through.
    void Calculate(std::vector<TRACFClass>& Rows, const TRentalInputs& Inputs);

    std::int32_t RowCount = 0;
};
