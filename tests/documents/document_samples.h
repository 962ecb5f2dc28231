// Filled records of every document kind, with values that show the text forms: fractions, negatives,
// single-precision rates, extended amounts, texts with markup and non-ASCII characters.
#pragma once

#include "document_test_support.h"
#include "documents/business_depreciation_records.h"
#include "platform/text_format.h"

namespace doctest {

// The totals agree with each other: -10000 invested plus 12500.5 returned gives the net 2500.5.
inline TIRRFileRec sampleIRR()
{
    TIRRFileRec r;
    r.InitialInvestment = -10000;
    r.TotalPeriods = 2;
    r.IRR = 12.3456789;
    r.StartDate = kJan15_2024;
    r.DefaultFrequency = 4;
    r.Guess = 10;
    r.TotalInvested = -10000;
    r.TotalReturn = 12500.5;
    r.NetCashFlow = 2500.5;
    return r;
}

// The two inflows, 2500.5 and 10000, add up to the 12500.5 return in sampleIRR and sampleNPV. Only
// the middle flow has a text, so the list covers entries with and without one. Adding 184 days to
// June 30 gives December 31, 2024.
inline TCashFlowList sampleFlows()
{
    return {{kJan15_2024, -10000}, {kJun30_2024, 2500.5L, "Rent & fees <Q2>"}, {kJun30_2024 + 184, 10000}};
}

inline TNetPVFileRec sampleNPV()
{
    TNetPVFileRec r;
    r.DefaultFrequency = 3;
    r.StartDate = kJan15_2024;
    r.TotalPeriods = 2;
    // 8.1 has no exact binary form; widened to double, this float is about 8.10000038, so a writer
    // that ignores single precision would show stray digits.
    r.DiscountRate = 8.1f;
    r.InitialInvestment = -10000;
    r.NetPV = 1234.5;
    r.TotalInvested = -10000;
    r.TotalReturn = 12500.5;
    r.NetCashFlow = 2500.5;
    return r;
}

inline TMACRSFileRec sampleMACRSFile()
{
    TMACRSFileRec r;
    r.Header = {"MACRS", 2, 0};
    // The escapes are the three UTF-8 bytes of the euro sign, spelled out so the text doesn't
    // depend on the source file's encoding.
    r.AssetDescription = "Delivery van \xE2\x82\xAC";
    r.BusinessUsePct = 80;
    r.BookValue = 35000;
    r.DateInService = kJan15_2024;
    r.RecoveryPeriod = 5;
    r.Deduction = 1000.25;
    r.DepreciationMethod = 1;
    r.IRSConvention = 2;
    r.IsQualified = true;
    r.IsAuto = true;
    return r;
}

// Each row holds a year, its deduction and the balance left. The balances chain from 28000, which
// is 80 percent of the 35000 book value in sampleMACRSFile: 28000 - 5600 = 22400, then 22400 -
// 8960 = 13440, then 13440 - 5376 = 8064.
inline TDepreciationList sampleRows()
{
    return {{"2024", 5600, 22400}, {"2025", 8960, 13440}, {"2026", 5376, 8064}};
}

inline TcalcPurPwrTransferClass samplePurchasePower()
{
    return {10000, 1980, 2022, 37415.25, 2672.74};
}

inline TPurchasePowerList sampleRates(int count)
{
    TPurchasePowerList rates;
    for (int i = 0; i < count; ++i)
        rates.push_back({1980 + i, i % 2 ? 3.5 : 4.25});
    return rates;
}

inline TBudgetFileHeader sampleBudgetHeader()
{
    TBudgetFileHeader h;
    h.Tag = "Budget";
    h.MajorVersion = 2;
    h.MinorVersion = 0;
    for (int k = 0; k < kBudgetLineCount; ++k)
        h.Prompts[k] = "Line " + std::to_string(k + 1);
    h.Prompts[0] = "Salaries";
    return h;
}

// Month and column both enter the amount, so a misplaced value can be traced: with base 1000,
// month index 2 and column index 1 hold 1000 + 200 + 1 + 0.25 = 1201.25. Different bases tell
// several lists apart. The texts are the same in every month and aren't computed from the amounts.
inline TBudgetMonths sampleMonths(double base)
{
    TBudgetMonths months(kBudgetMonthCount);
    for (int m = 0; m < kBudgetMonthCount; ++m) {
        months[m].Texts = {"$1,234.50", "$2,000.00", "($765.50)"};
        for (int a = 0; a < kBudgetMonthAmountCount; ++a)
            months[m].Amounts[a] = base + m * 100 + a + 0.25L;
    }
    return months;
}

inline TAccountInfo sampleAccount()
{
    TAccountInfo a;
    a.ID = "A-17";
    a.FName = "Ann";
    a.Initial = "B";
    a.LName = "Smith";
    a.City = "Springfield";
    a.Zip = "12345";
    a.State = "IL";
    return a;
}

// Fills two records of the caller's in one pass, giving prompt, caption and amount the same line
// number. Amounts are multiples of 1000.5, so the first three are 1000.5, 2001 and 3001.5.
inline void fillNetWorth(TcalcNetWorthPromptsTransferClass& p, TcalcNetWorTransferClass& x)
{
    for (int k = 0; k < kNetWorthLineCount; ++k) {
        p.Prompts[k] = "Prompt " + std::to_string(k + 1);
        x.Captions[k] = "Caption " + std::to_string(k + 1);
        x.Amounts[k] = 1000.5L * (k + 1);
    }
    // Captions and formatted values alternate, so the order matters. The figures balance:
    // 630,315.00 less 45,022.50 is 585,292.50.
    x.Results = {"Total liabilities", "$45,022.50", "Net worth", "$585,292.50", "Total assets", "$630,315.00"};
}

inline TLeaseBuyFileRec sampleLeaseBuy()
{
    TLeaseBuyFileRec r;
    r.DepreciateValue = true;
    r.LifeValue = 5;
    r.DepreciationMthdIdx = 1;
    r.Section179AmtValue = 2500;
    r.AutoValue = true;
    r.LeasePmtValue = 399.99;
    r.LeaseNumPmtsValue = 36;
    r.LeasePmtPYRIdx = 4;
    r.LeaseSalesTaxValue = 6.25f;
    r.LeaseDepositValue = 500;
    r.LeaseEndValueValue = 12000;
    r.PriceValue = 28500;
    r.PurchaseSalesTaxValue = 6.25f;
    r.PurchaseRateValue = 7.9f;
    r.PurchaseNumPmtsValue = 60;
    r.DeductablePercentValue = 100;
    r.DiscountRateValue = 8.1f;
    r.BusinessUsePercentValue = 75;
    r.TaxRateValue = 28;
    r.TaxRateSaleValue = 15;
    r.TaxRatePropertyValue = 1.5f;
    r.PropTaxOnLeaseValue = true;
    r.AssetValue = "Sedan";
    // The quotation marks put a character into the text that also delimits attributes in markup.
    r.BuyerLesseeValue = "Acme \"Fleet\" Ltd";
    return r;
}

// Both loans are for 200000, but their terms, rates and points differ, so values swapped between
// loan 1 and loan 2 are noticed.
inline TadvPointsTransferClass sampleLoanComparison()
{
    TadvPointsTransferClass x;
    x.PV1Value = 200000;
    x.PV2Value = 200000;
    x.NumPmts1Value = 360;
    x.NumPmts2Value = 180;
    x.Rate1Value = 7.5f;
    x.Rate2Value = 6.875f;
    x.Points1Value = 1;
    x.Points2Value = 2.5f;
    x.PointsPaidMthdSimple2Xfer = 1;
    x.SoldAfterValue = 7;
    x.PYR1Xfer = 4;
    x.CmpPYR1Xfer = 4;
    x.PYR2Xfer = 4;
    // The one index of the four that isn't 4, so mixing it up with a neighbour shows.
    x.CmpPYR2Xfer = 3;
    return x;
}

inline TAdvRefinTransferClass sampleRefinance()
{
    TAdvRefinTransferClass x;
    x.AssetValue = "Home";
    x.DeductXfer = 1;
    x.SoldAfterValue = 10;
    x.ProTaxBracketValue = 28;
    x.DiscountRateValue = 5.5f;
    x.CurrentLenderValue = "First Savings";
    x.CurrentloanbalanceValue = 150000;
    x.PmtsRemainingValue = 300;
    x.CurrentRateValue = 8.25f;
    x.CurrentPYRXfer = 4;
    x.PossibleLenderValue = "Second National";
    // An eighth is exact in binary yet needs three decimals, so rounding to cents would lose part
    // of it.
    x.NewPVValue = 152000.125L;
    x.NumPmtsValue = 360;
    x.PossibleRateValue = 6.5f;
    x.PossiblePYRXfer = 4;
    x.PointsValue = 1.5f;
    x.MiscValue = 1200;
    x.PenaltyValue = 0;
    return x;
}

inline TadvBrkEvnTransferClass sampleBreakEven()
{
    TadvBrkEvnTransferClass x;
    x.PriceValue = 12.75;
    x.TotalFixedCosts = "Total fixed costs:";
    x.TotalFixedCostsText = "$5,000.00";
    x.TotalVariableCosts = "Total variable costs:";
    x.TotalVariableCostsText = "$2.50";
    x.TotalUnitCost = "Total component costs:";
    x.TotalUnitCostText = "$1.25";
    // The unit figure follows from the texts above: 5000 / (12.75 - 2.50 - 1.25) = 555.55..., and
    // times the price of 12.75 that is 7083.33.... Both literals carry 15 significant digits,
    // about what a double can hold.
    x.UnitBrkEvenValue = 555.555555555556;
    x.SaleBrkEvenValue = 7083.33333333333;
    x.FixCostSalValue = 70.5f;
    x.VarCostSalValue = 19.6f;
    x.MatCostSalValue = 9.8f;
    return x;
}

// The list always has kBreakEvenCostCount entries, and those past used keep their defaults, so
// used must not exceed that count. With prefix "Fixed" and used 2 the entries are "Fixed 1" at
// 100.5 and "Fixed 2" at 201.
inline TBreakEvenCostList sampleCosts(const std::string& prefix, int used)
{
    TBreakEvenCostList costs(kBreakEvenCostCount);
    for (int i = 0; i < used; ++i)
        costs[i] = {prefix + " " + std::to_string(i + 1), 100.5L * (i + 1)};
    return costs;
}

inline TcalcRentalAnalysisTransferClass sampleRental()
{
    TcalcRentalAnalysisTransferClass x;
    x.PriceValue = 250000;
    x.BusinessUseValue = 100;
    x.FVValue = 320000;
    x.AnnualAppreciationValue = 3.5f;
    x.PV1Value = 200000;
    x.Rate1Value = 6.75f;
    x.NumPmts1Value = 360;
    x.Points1Value = 1;
    x.TaxBracketValue = 28;
    x.MonthlyExpensesValue = 350;
    x.AnnualExpenseIncreaseValue = 3;
    x.InitialRepairsValue = 5000;
    x.PropTaxesValue = 3200;
    x.AnnualPropTaxIncValue = 2;
    x.UsefulLifeValue = 27.5f;
    x.SellingCostsValue = 6;
    x.MonthlyRentsValue = 2100;
    x.AnnualRentIncValue = 3;
    x.OccupancyRateValue = 95;
    x.PmtMthd1XferItemIndex = 0;
    // encodeDate's result is dereferenced directly, so the year, month and day given here must
    // form a real date.
    x.ClosingDateValue = *platform::text::encodeDate(2024, 3, 4);
    x.SaleDateValue = *platform::text::encodeDate(2034, 3, 15);
    x.TaxEffectXferItemIndex = 1;
    x.DepreciationBasisValue = 200000;
    return x;
}

}  // namespace doctest
