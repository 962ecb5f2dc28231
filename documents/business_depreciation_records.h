// The records through which the document calculators hand their data to TTlyraFileReadWrite and get
// it back: one per document kind, with the lists the kinds carry. Fields are plain values; texts are
// cut to their widths by the loaders, numbers hold the precision the calculators work in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/common_classes.h"
#include "equations/depreciation_equations.h"
#include "equations/general_equations.h"
#include "platform/types.h"

struct TIRRFileRec {
    std::string FileTag;  // at most 16 characters; neither written nor read by the document
    std::uint8_t MajorVersion = 0;
    std::uint8_t MinorVersion = 0;
    double InitialInvestment = 0;
    std::int32_t TotalPeriods = 0;
    double IRR = 0;
    TDateTime StartDate = 0;
    std::int32_t DefaultFrequency = 0;
    double Guess = 0;
    double TotalInvested = 0;
    double TotalReturn = 0;
    double NetCashFlow = 0;
    bool operator==(const TIRRFileRec&) const = default;
};

struct TNetPVFileRec {
    std::string FileTag;
    std::uint8_t MajorVersion = 0;
    std::uint8_t MinorVersion = 0;
    std::int16_t DefaultFrequency = 0;
    TDateTime StartDate = 0;
    std::int16_t TotalPeriods = 0;
    float DiscountRate = 0;
    double InitialInvestment = 0;
    double NetPV = 0;
    double TotalInvested = 0;
    double TotalReturn = 0;
    double NetCashFlow = 0;
    bool operator==(const TNetPVFileRec&) const = default;
};

// The tag and versions that a buffer copies from its calculator's file-info entry.
struct TDocumentFileHeader {
    std::string Tag;  // at most 16 characters
    std::uint8_t MajorVersion = 0;
    std::uint8_t MinorVersion = 0;
};

// One year of a depreciation schedule: the rows the equations build are the rows the documents keep.
using TDepreciationList = TDepreciationRows;

struct TMACRSFileRec {
    TDocumentFileHeader Header;
    std::string AssetDescription;  // at most 40 characters
    std::int16_t BusinessUsePct = 0;
    double BookValue = 0;
    TDateTime DateInService = 0;
    float RecoveryPeriod = 0;
    double Deduction = 0;
    std::int16_t DepreciationMethod = 0;
    std::int16_t IRSConvention = 0;
    bool IsQualified = false, IsListed = false, IsAuto = false, IsElectricAuto = false;
};

// What the MACRS document fills of the calculator's transfer record.
struct TcalcMACRSTransferClass {
    std::string AssetDescription;  // at most 50 characters
    std::int16_t BusinessUsePct = 0;
    double BookValue = 0;
    TDateTime DateInService = 0;
    float RecoveryPeriod = 0;
    double Deduction = 0;
    std::int32_t DepreciationMethod = 0;
    std::int32_t IRSConvention = 0;
    bool IsQualified = false, IsListed = false, IsAuto = false, IsElectricAuto = false;
    bool operator==(const TcalcMACRSTransferClass&) const = default;
};

struct TcalcDecBalTransferClass {
    double BookValue = 0;
    double SalvageValue = 0;
    float RecoveryPeriod = 0;
    std::int16_t AccelPct = 0;
    TDateTime DateInService = 0;
    std::string AssetDescription;  // at most 255 characters
    bool operator==(const TcalcDecBalTransferClass&) const = default;
};

struct TcalcSumofYearsTransferClass {
    long double BookValue = 0;
    long double SalvageValue = 0;
    float RecoveryPeriod = 0;
    std::int16_t BusinessUse = 0;
    TDateTime DateInService = 0;
    std::string AssetDescription;  // at most 40 characters
    bool operator==(const TcalcSumofYearsTransferClass&) const = default;
};

struct TcalcSlDepTransferClass {
    double BookValue = 0;
    double SalvageValue = 0;
    float RecoveryPeriod = 0;
    std::int16_t BusinessUse = 0;
    TDateTime DateInService = 0;
    std::string AssetDescription;  // at most 40 characters
    bool operator==(const TcalcSlDepTransferClass&) const = default;
};

struct TcalcPurPwrTransferClass {
    double InitialAmount = 0;
    std::int32_t FirstYear = 0;
    std::int32_t LastYear = 0;
    double EqualValue = 0;
    double ActualValue = 0;
    bool operator==(const TcalcPurPwrTransferClass&) const = default;
};

using TPurchasePowerList = std::vector<TPurchasePowerRecord>;

inline constexpr int kBudgetLineCount = 37;
inline constexpr int kBudgetMonthCount = 12;
inline constexpr int kBudgetMonthTextCount = 3;
inline constexpr int kBudgetMonthAmountCount = 49;

struct TBudgetFileHeader {
    std::string Tag;
    std::uint8_t MajorVersion = 0;
    std::uint8_t MinorVersion = 0;
    std::array<std::string, kBudgetLineCount> Prompts;  // each at most 30 characters
    bool operator==(const TBudgetFileHeader&) const = default;
};

// One month of a budget: its three texts (total expenses, total income, surplus or deficit, each at
// most 18 characters) and its 49 amounts, both in the order the month's element names give.
struct TBudgetData {
    std::array<std::string, kBudgetMonthTextCount> Texts;
    std::array<long double, kBudgetMonthAmountCount> Amounts{};
    bool operator==(const TBudgetData&) const = default;
};
using TBudgetMonths = std::vector<TBudgetData>;

inline constexpr int kNetWorthLineCount = 35;
inline constexpr int kNetWorthResultCount = 6;

struct TcalcNetWorthPromptsTransferClass {
    std::array<std::string, kNetWorthLineCount> Prompts;       // at most 40 characters
    std::array<std::string, kNetWorthLineCount> PromptLabels;  // at most 255 characters
    bool operator==(const TcalcNetWorthPromptsTransferClass&) const = default;
};

struct TcalcNetWorTransferClass {
    // TotalLiabilitiesText, strTotalLiabilitiesText, NetWorthText, strNetWorthText, TotalAssetsText,
    // StrTotalAssetsText; each at most 255 characters.
    std::array<std::string, kNetWorthResultCount> Results;
    std::array<std::string, kNetWorthLineCount> Captions;  // at most 255 characters
    std::array<long double, kNetWorthLineCount> Amounts{};
    bool operator==(const TcalcNetWorTransferClass&) const = default;
};

struct TLeaseBuyFileRec {
    bool DepreciateValue = false;
    float LifeValue = 0;
    std::int32_t DepreciationMthdIdx = 0;
    double Section179AmtValue = 0;
    std::int32_t DeductDepositWhenIdx = 0;
    std::int32_t DeductSalesTaxWhenIdx = 0;
    bool AutoValue = false;
    bool ListedValue = false;
    double LeasePmtValue = 0;
    std::int16_t LeaseNumPmtsValue = 0;
    std::int32_t LeasePmtPYRIdx = 0;
    float LeaseSalesTaxValue = 0;
    double LeaseDepositValue = 0;
    double AcquisitionCostsValue = 0;
    double LeaseMiscExpenseValue = 0;
    double LeaseEndExpenseValue = 0;
    double LeaseEndValueValue = 0;
    bool OverrideEndLeaseChecked = false;
    double LeaseEndOptionPriceValue = 0;
    double PriceValue = 0;
    float PurchaseSalesTaxValue = 0;
    bool TaxFinancedValue = false;
    double PurchaseDepositValue = 0;
    float PurchaseRateValue = 0;
    std::int16_t PurchaseNumPmtsValue = 0;
    std::int32_t PurchasePmtPYRIdx = 0;
    bool OverrideEndPurchaseCheck = false;
    double PurchaseEndValueValue = 0;
    float DeductablePercentValue = 0;
    float DiscountRateValue = 0;
    std::int8_t BusinessUsePercentValue = 0;
    float TaxRateValue = 0;
    float TaxRateSaleValue = 0;
    float TaxRatePropertyValue = 0;
    bool PropTaxOnPurchaseValue = false;
    bool PropTaxOnLeaseValue = false;
    std::string AssetValue;        // at most 30 characters
    std::string BuyerLesseeValue;  // at most 30 characters
    bool operator==(const TLeaseBuyFileRec&) const = default;
};

// The fields of the loan comparison adviser's transfer object that its document holds; the choice
// fields' texts stay in the transfer object and are not part of the document.
struct TadvPointsTransferClass {
    double PV1Value = 0, PV2Value = 0;
    std::int16_t NumPmts1Value = 0, NumPmts2Value = 0;
    float Rate1Value = 0, Rate2Value = 0, Points1Value = 0, Points2Value = 0;
    std::int32_t PointsPaidMthdSimple1Xfer = 0, PointsPaidMthdSimple2Xfer = 0;
    std::int16_t SoldAfterValue = 0;
    std::int32_t PYR1Xfer = 0, CmpPYR1Xfer = 0, PYR2Xfer = 0, CmpPYR2Xfer = 0;
    bool operator==(const TadvPointsTransferClass&) const = default;
};

struct TAdvRefinTransferClass {
    std::string AssetValue;  // at most 30 characters
    std::int32_t DeductXfer = 0;
    std::int32_t PointsAreXfer = 0;
    std::int16_t SoldAfterValue = 0;
    float ProTaxBracketValue = 0;
    float DiscountRateValue = 0;
    std::int32_t InvestDifferenceXfer = 0;
    std::string CurrentLenderValue;  // at most 30 characters
    double CurrentloanbalanceValue = 0;
    std::int16_t PmtsRemainingValue = 0;
    float CurrentRateValue = 0;
    std::int32_t CurrentPYRXfer = 0;
    std::string PossibleLenderValue;  // at most 30 characters
    long double NewPVValue = 0;
    std::int16_t NumPmtsValue = 0;
    float PossibleRateValue = 0;
    std::int32_t PossiblePYRXfer = 0;
    float PointsValue = 0;
    long double MiscValue = 0;
    long double PenaltyValue = 0;
    bool operator==(const TAdvRefinTransferClass&) const = default;
};

struct TadvBrkEvnTransferClass {
    double PriceValue = 0;
    std::string TotalFixedCosts, TotalFixedCostsText, TotalVariableCosts, TotalVariableCostsText,
        TotalUnitCost, TotalUnitCostText;  // at most 255 characters each
    double UnitBrkEvenValue = 0;
    double SaleBrkEvenValue = 0;
    float FixCostSalValue = 0;
    float VarCostSalValue = 0;
    float MatCostSalValue = 0;
    bool operator==(const TadvBrkEvnTransferClass&) const = default;
};

// One line of a break-even cost list (the fixed, variable and unit lists share the layout).
struct TBreakEvenCost {
    std::string Description;  // at most 25 characters
    long double Amount = 0;
    bool operator==(const TBreakEvenCost&) const = default;
};
using TBreakEvenCostList = std::vector<TBreakEvenCost>;
inline constexpr int kBreakEvenCostCount = 50;

struct TcalcRentalAnalysisTransferClass {
    long double PriceValue = 0;
    float BusinessUseValue = 0;
    long double FVValue = 0;
    float AnnualAppreciationValue = 0;
    long double PV1Value = 0;
    float Rate1Value = 0;
    std::int16_t NumPmts1Value = 0;
    float Points1Value = 0;
    float TaxBracketValue = 0;
    long double MonthlyExpensesValue = 0;
    float AnnualExpenseIncreaseValue = 0;
    long double InitialRepairsValue = 0;
    long double PropTaxesValue = 0;
    float AnnualPropTaxIncValue = 0;
    float UsefulLifeValue = 0;
    float SellingCostsValue = 0;
    long double PV2Value = 0;
    float Rate2Value = 0;
    std::int16_t NumPmts2Value = 0;
    float Points2Value = 0;
    long double AllowableLossesValue = 0;
    long double MonthlyRentsValue = 0;
    float AnnualRentIncValue = 0;
    std::int16_t OccupancyRateValue = 0;
    std::int32_t PmtMthd1XferItemIndex = 0;
    TDateTime ClosingDateValue = 0;
    TDateTime SaleDateValue = 0;
    std::int32_t PmtMthd2XferItemIndex = 0;
    std::int32_t TaxEffectXferItemIndex = 0;
    long double DepreciationBasisValue = 0;
    bool operator==(const TcalcRentalAnalysisTransferClass&) const = default;
};
