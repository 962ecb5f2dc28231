// Analyses behind the property and financing advisers: break-even, lease versus purchase, refinance
// and rental property.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/coded_exception.h"

// Every failure of the adviser analyses and of the adviser windows' own checks.
class EAdvisorException : public ECodedException {
public:
    using ECodedException::ECodedException;
};

// The message of an adviser error code; codes outside 101..126 give the "unknown" text.
std::string AdviserErrorMessage(int Code);
// Raises EAdvisorException with Code and its message. Never returns.
[[noreturn]] void RaiseAdvisorError(int Code);

// Captions of the lease-versus-purchase chart window's buttons.
const char* AdviserCloseCaption();
const char* AdviserHelpCaption();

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

// Lease versus purchase: the inputs, the yearly rows and totals the analysis fills, and the narrative
// it writes from them. Amounts paid out are negative.
class TadvLeaseBuy {
public:
    static constexpr int kYears = 32;  // yearly rows: index 0 = origination, k = year k
    static constexpr int kPeriods = 374;

    // Set the inputs below, then Calculate: it checks them (codes 102-109; the narrative is then empty
    // and the rows keep the previous run's values), fills every row and total, writes back a computed
    // PurchaseEndValue and LeaseEndValue, and rebuilds the narrative. Depreciation, schedule and
    // time-value errors pass through.
    void Calculate();

    // Rebuilds the nine narrative lines (four paragraphs and a closing empty one, separated by empty
    // lines) from the inputs and results below.
    void BuildNarrative();
    const std::vector<std::string>& Narrative() const { return FNarrative; }

    // Inputs.
    std::string AssetName;
    long double Price = 0;
    double PurchaseSalesTax = 0;  // percent
    bool TaxFinanced = false;
    long double PurchaseDeposit = 0;
    std::int32_t PurchaseNumPmts = 0;
    double DiscountRate = 0;  // percent
    std::int16_t BusinessUsePercent = 0;
    double TaxRate = 0;  // percent
    double TaxRateProperty = 0;
    bool Depreciate = false;
    long double Section179Amt = 0;
    std::int32_t LeaseNumPmts = 0;
    long double AcquisitionCosts = 0;
    long double LeaseMiscExpense = 0;
    long double LeaseEndExpense = 0;
    long double LeaseEndValue = 0;
    long double LeaseEndOptionPrice = 0;
    long double PurchaseEndValue = 0;
    double PurchaseRate = 0;             // percent
    std::uint8_t PurchasePmtPYR = 6;     // frequency code 1..11, also the compounding
    bool OverrideEndPurchase = false;
    double DeductablePercent = 0;        // kept; the analysis does not read it
    double TaxRateSale = 0;              // percent
    bool PropTaxOnPurchase = false, PropTaxOnLease = false;
    double Life = 0;                     // recovery years; 0 = from the longer term
    std::uint8_t DepreciationMthd = 0;   // LeaseDepreciationMethodNames
    std::uint8_t DeductDepositWhen = 0;  // FirstAmortizeLastNames: 0 at origination, 1 amortized, 2 at the end
    std::uint8_t DeductSalesTaxWhen = 0;
    bool Auto = false, Listed = false;
    long double LeasePmt = 0;
    std::uint8_t LeasePmtPYR = 6;
    double LeaseSalesTax = 0;  // percent of Price
    long double LeaseDeposit = 0;
    bool OverrideEndLease = false;
    bool LibertyZoneProperty = false, ElectricAuto = false;

    // Results.
    std::int32_t PurchasePeriodsPerYear = 0, LeasePeriodsPerYear = 0;
    std::int32_t HorizonPeriods = 0;
    std::int32_t DepreciationYears = 0;
    std::int32_t InclusionTableValue = 0;
    double LoanPayments[kYears] = {};
    double InterestDeduction[kYears] = {};
    double AdjustedBasis[kYears] = {};
    double TotalFinanceDeductions[kYears] = {};
    double LeasePayments[kYears] = {};
    double LeaseInclusion[kYears] = {};
    double LeaseDepreciation[kYears] = {};
    double LeaseAdjustedBasis[kYears] = {};
    double LeaseEndBasis[kYears] = {};
    double TotalLeaseDeductions[kYears] = {};
    double PeriodPayments[kPeriods] = {};
    double PeriodInterest[kPeriods] = {};
    long double LoanPayment = 0, TotalInterest = 0, LoanPayoff = 0, TotalFinanceDeductionsSum = 0;
    long double LeaseFairMarketValue = 0, TotalLeasePropertyTax = 0;
    std::int32_t HorizonYears = 0;
    std::int32_t HorizonLeftover = 0;
    double Depreciation[kYears] = {};
    double EndBasis[kYears] = {};
    double PurchasePropertyTax[kYears] = {};
    double FinanceTaxSavings[kYears] = {};
    double FinanceCashFlow[kYears] = {};
    double LeasePropertyTax[kYears] = {};
    double LeaseTaxSavings[kYears] = {};
    double LeaseCashFlow[kYears] = {};
    long double AmountFinanced = 0;
    long double PurchaseSalesTaxAmount = 0;
    long double TotalLoanPayments = 0;
    long double TotalPurchasePropertyTax = 0;
    long double SaleTax = 0;
    long double FinancePresentValue = 0;
    long double LeaseSalesTaxAmount = 0;
    long double LeaseOptionSaleTax = 0;
    long double LeasePresentValue = 0;
    long double TotalLeasePayments = 0;

    // The end column: the last whole year, or the partial year after it.
    int EndColumn() const { return HorizonLeftover > 0 ? HorizonYears + 1 : HorizonYears; }

private:
    std::vector<std::string> FNarrative;
};

// Refinance: the inputs and results the analysis fills, and the narrative it writes from them.
class TadvRefinance {
public:
    // Set the inputs below, then Calculate: it cuts the names to 30 characters, runs both loans on the
    // normal schedule and rebuilds the narrative. Raises 114-121 (the results and the narrative then
    // keep the previous run's values); schedule and time-value errors pass through.
    void Calculate();
    // Rebuilds the five narrative lines (three paragraphs separated by empty lines) and NetSavings.
    void BuildNarrative();
    const std::vector<std::string>& Narrative() const { return FNarrative; }

    // Inputs.
    std::string AssetName, PossibleLender, CurrentLender;  // at most 30 characters
    std::int16_t PossibleNumPmts = 0;
    float PossibleRate = 0;        // percent
    std::uint8_t PossiblePYR = 6;  // payment frequency code 1..11
    float PointsPercent = 0;
    long double Penalty = 0;
    std::int16_t PaymentsRemaining = 0;
    float CurrentRate = 0;
    std::uint8_t CurrentPYR = 6;
    std::uint8_t InterestDeductible = 0;  // 0 = interest and points are deductible
    std::uint8_t PointsAre = 2;           // 2 = paid in cash, 3 = added to the new loan
    std::int16_t YearsUntilSale = 0;
    float TaxBracket = 0;    // percent
    float DiscountRate = 0;  // percent
    long double PossibleAmount = 0;
    long double MiscClosingCosts = 0;
    long double CurrentBalance = 0;
    bool InvestDifference = false;

    // Results.
    long double EnteredPossibleAmount = 0;
    long double PointsAmount = 0;
    long double CurrentPayment = 0, PossiblePayment = 0;
    long double CurrentCost = 0, PossibleCost = 0, SameAmountCost = 0;
    long double InvestmentGain = 0, ExtraAmountGain = 0, LostDeductionTax = 0;
    long double CurrentPaidDown = 0, PossiblePaidDown = 0;
    long double NetSavings = 0;
    long double SameAmountPayment = 0, InterestDifference = 0, SameAmountInterestDifference = 0;
    std::int16_t HorizonPeriods = 0;

private:
    std::vector<std::string> FNarrative;
};
