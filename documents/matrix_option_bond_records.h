// The records of the matrix, option pricing and bond documents: only the fields their documents hold.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/business_depreciation_records.h"
#include "platform/types.h"

// One input page of a matrix calculator: the lump sum, the periodic amount and the table's axes.
struct TMatrixPageValues {
    long double PVValue = 0;     // lump sum
    long double PaymentAmt = 0;  // periodic amount
    float RateValue = 0;         // initial annual rate, percent
    long double RateStepValue = 0;
    std::int32_t PYRXfer = 0;     // payment frequency index
    std::int32_t cmbPYRXfer = 0;  // compounding frequency index
    std::int32_t NumPmtsStepValue = 0;
    std::int16_t NumPmtsValue = 0;
    bool operator==(const TMatrixPageValues&) const = default;
};

// The page that finds the lump sum and the page that finds the periodic amount.
struct TMatrixTransferValues {
    TMatrixPageValues AmountPage;
    TMatrixPageValues PaymentPage;
    bool operator==(const TMatrixTransferValues&) const = default;
};
struct TcalcLoanMatrixTransferRec : TMatrixTransferValues {};
struct TcalcFVMatrixTransferRec : TMatrixTransferValues {};
struct TcalcAnnuityMatrixTransferRec : TMatrixTransferValues {};

struct TcalcOptionsTransferClass {
    long double StockPrice = 0;
    long double StrikePrice = 0;
    float Velocity = 0;  // volatility, percent
    float Interest = 0;  // percent
    TDateTime TradeDate = 0;
    TDateTime ExpiryDate = 0;
    TDateTime ExDividendDate = 0;
    std::int32_t DaysToExpire = 0;
    std::int32_t OptionType = 0;
    std::int32_t AnalyseBy = 0;
    std::int32_t MeasureBy = 0;
    std::int32_t ExNoDays = 0;
    std::int32_t TreeSteps = 0;
    float ExAmt = 0;  // dividend
    std::int32_t PricingMthd = 0;
    bool operator==(const TcalcOptionsTransferClass&) const = default;
};

struct TcalcFixedIncomeTransferRec {
    double PVValue = 0;
    long double YieldMaturityValue = 0;
    TDateTime SettlementDateValue = 0;
    TDateTime MaturityDateValue = 0;
    float RateValue = 0;
    double RedemptionValue = 0;
    TDateTime IssueDateValue = 0;
    bool IssueDateChecked = false;
    TDateTime PreviousDateValue = 0;
    bool PreviousDateChecked = false;
    double ConcessionPointValue = 0;
    TDateTime NextDateValue = 0;
    bool NextDateChecked = false;
    std::int32_t FrequencyXfer = 0;
    std::int32_t DayCountMthdXfer = 0;
    TDateTime CallDateValue = 0;
    bool CallDateChecked = false;
    double CallPriceValue = 0;
    double PricedToCallValue = 0;
    double YieldCallValue = 0;
    double FirstCouponAmtValue = 0;
    double CurrentYieldValue = 0;
    double PeriodicCouponInterestValue = 0;
    double AfterTaxYieldValue = 0;
    double RemainingCouponsValue = 0;
    double TaxableEquivalentYieldValue = 0;
    std::int16_t BasisChangeValue = 0;
    float DurationValue = 0;
    double PriceChangeValue = 0;
    double PctChangeValue = 0;
    float ModifiedDurationValue = 0;
    std::string DescriptionValue;  // each detail text at most 255 characters
    std::string RatingsValue;
    std::string CUSIPValue;
    std::string NotesValue;
    double DirtyPriceValue = 0;
    double FeeValue = 0;
    std::int32_t QuantityValue = 0;
    double AccruedInterestValue = 0;
    double AccruedIntSumValue = 0;
    double AnticipatedIntValue = 0;
    std::string Days;  // the accrued day count as shown
    double PriceValue = 0;
    bool operator==(const TcalcFixedIncomeTransferRec&) const = default;
};

// The bond's four tax rates, in this order.
struct TBondTaxRates {
    double StateIncome = 0, FedIncome = 0, StateCapGains = 0, FedCapGains = 0;
    bool operator==(const TBondTaxRates&) const = default;
};

// The goal planning adviser's inputs; a choice is kept as its item text and its index.
struct TAdvGoalPlanningTransferClass {
    float oedAvgDepositIncreaseValue = 0;
    bool rbAdjustDepositAnnuallyValue = false;
    bool rbAdjustDepositPeriodicallyValue = false;
    float oedEstimatedAnnualInflationRateValue = 0;
    bool rbAdjustWithdrawalAnnuallyValue = false;
    bool rbAdjustwithdrawalPeriodicallyValue = false;
    std::int32_t oedWithdrawInterestOnlyValue = 0;
    std::string cbxAfterInterestOnlyWithdrawalsXferText;  // each choice text at most 255 characters
    std::int32_t cbxAfterInterestOnlyWithdrawalsXferIndex = 0;
    long double oedPeriodicWithdrawalAmtValue = 0;
    std::string cbxWithDrawalXferText;
    std::int32_t cbxWithDrawalXferIndex = 0;
    float oedWithdrawalRateofReturnValue = 0;
    std::string cbxCmpWithdrawalXferText;
    std::int32_t cbxCmpWithdrawalXferIndex = 0;
    TDateTime oedWithdrawalStartDateValue = 0;
    std::int32_t oedYearsUntilWithdrawalStartsValue = 0;
    bool chkStartDateValue = false;
    bool chkYearsUntilWithdrawalValue = false;
    std::int32_t oedNumberofWithdrawalsValue = 0;
    long double oedPVValue = 0;
    long double oedPeriodicDepositAmtValue = 0;
    std::string cbxDepositXferText;
    std::int32_t cbxDepositXferIndex = 0;
    float oedSavingRateOfReturnValue = 0;
    std::string cbxSavingsCmpPYRXferText;
    std::int32_t cbxSavingsCmpPYRXferIndex = 0;
    TDateTime oedDepositsStartOnDateValue = 0;
    std::int32_t oedNumberofDepositsValue = 0;
    std::string cbxInvestUntilWithdrawalXferText;
    std::int32_t cbxInvestUntilWithdrawalXferIndex = 0;
    bool operator==(const TAdvGoalPlanningTransferClass&) const = default;
};

// The stored columns of one schedule row of a goal plan (event 1: investing, 2: withdrawing).
struct TGoalPlanRow {
    TDateTime dTransDate = 0;
    std::uint8_t Event = 0;
    long double fltAdvance = 0;
    long double fltBalance = 0;
    long double fltInterestAccrued = 0;
    long double fltNetChange = 0;
    long double fltPmt = 0;
    long double fltPrincipalBalance = 0;
    long double fltPrincipalPaid = 0;
    double fltRunningInterestAccrued = 0;
    double fltRunningPmt = 0;
    double fltRunningPrincipalPaid = 0;
    std::int16_t iTransNo = 0;
    long double sRate = 0;
    std::string strPmtNoYr;  // at most 8 characters
    bool operator==(const TGoalPlanRow&) const = default;
};
using TGoalPlanRows = std::vector<TGoalPlanRow>;

// The debt adviser's values kept outside its transfer record.
struct TDebtAdviserXMLHeader {
    std::uint8_t PriorityPayOffMthd = 0;
    std::string strStartDate;  // "MM/yyyy"
    std::uint8_t SortOrder = 0;
    std::int32_t CurrentPaybackIdx = -1;
    std::int32_t DebtReductionIdx = -1;
    std::int32_t SortColumn = 0;
    bool operator==(const TDebtAdviserXMLHeader&) const = default;
};

struct TcalcDebtAdviserTransferClass {
    std::int32_t PmtMthd = 0;
    double ConsolidationAmt = 0;
    double ConsolidationPmt = 0;
    double edConsolidationRateValue = 0;
    std::int32_t edConsolidationPeriodsValue = 0;
    bool chkLevelValue = false;
    bool chkConsolidationValue = false;
    bool chkExtraPmtValue = false;
    bool chkGoalperiodValue = false;
    bool chkReinvestValue = false;
    bool chkPayEachMonthValue = false;
    bool chkPayExtrathisMonthValue = false;
    std::string edGoalDateValue;
    double edPayEachMonthValue = 0;
    bool rbFullBalanceValue = false;
    bool rbHigherIntRateValue = false;
    bool rbThisAmtValue = false;
    std::array<double, 12> MonthlyExtra{};  // January first
    float Reinvest = 0;
    bool operator==(const TcalcDebtAdviserTransferClass&) const = default;
};

// The stored fields of one debt; rates and minimum percentages are fractions.
struct TDebtAdviserDebt {
    std::string Description;
    double MinimumPmt = 0;
    double MinimumPmtPrcnt = 0;
    double Balance = 0;
    double CurrentPmt = 0;
    double InterestRate = 0;
    std::uint8_t CmpPYR = 6;  // monthly
    std::int32_t PmtDueDay = 0;
    std::int32_t Priority = 0;
    bool ChkMinPmt = false;
    bool operator==(const TDebtAdviserDebt&) const = default;
};
using TDebtAdviserDebts = std::vector<TDebtAdviserDebt>;
