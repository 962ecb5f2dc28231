// The records of the matrix, option pricing and bond documents: only the fields their documents hold.
#pragma once

#include <cstdint>
#include <string>

#include "documents/document_records.h"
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
