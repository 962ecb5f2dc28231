// The records of the amortization and series schedule documents: the inputs of the amortization window,
// the APR disclosure information, and the inputs and results of the annuity, future value and present
// value of a series calculators. Rates are percent; a choice is kept as its list index (what the
// documents store) beside its item text.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

struct TcalcAmortTransferRec {
    // The window's captions (at most 255 characters each); the buffer sets them at creation.
    std::array<std::string, 18> Captions;
    double oedPVValue = 0;  // amount of the loan
    std::uint16_t oedNumPmtsValue = 0;
    float oedRateValue = 0;
    double oedPmtValue = 0;
    TDateTime oedOrgDateValue = 0;
    TDateTime oedFirstPmtDateValue = 0;
    std::int32_t cbxPYRXfer = 0;  // index into the payment frequency names
    std::string cbxPYRText;
    std::vector<std::string> cbxPYRItems;
    std::int32_t cbxCmpPYRXfer = 0;  // index into the compounding frequency names
    std::string cbxCmpPYRText;
    std::vector<std::string> cbxCmpPYRItems;
    float oedPointsValue = 0;
    std::int32_t cbxAmortMthdXfer = 0;  // index into the amortization method names
    std::string cbxAmortMthdText;
    std::vector<std::string> cbxAmortMthdItems;
    bool operator==(const TcalcAmortTransferRec&) const = default;
};

// Who borrows, who lends and what the lender requires, as the APR disclosure prints it. The captions
// are the dialog's labels; the other fields are "the data" (texts at the widths noted).
struct TfrmAprInfoTransferClass {
    // first name, business, address 1, address 2, city, phone 1, state, zip, country, middle initial,
    // last name, extension, phone 2
    std::array<std::string, 13> BorrowerCaptions;
    std::string FName;     // 25
    std::string Initial;   // 1
    std::string LName;     // 25
    std::string Business;  // 40
    std::string Adrs1;     // 40
    std::string Adrs2;     // 40
    std::string City;      // 40
    std::string Zip;       // 10
    std::string Country;   // 40
    std::string Phone1;    // 12
    std::string Phone2;    // 12
    std::string Extn;      // 4
    std::string State;     // 2
    // creditor, loan officer, address 1, address 2, city, phone 2, phone 1, extension, country, state, zip
    std::array<std::string, 11> CreditorCaptions;
    std::string Creditor;         // 35
    std::string CrediorAddrs1;    // 40
    std::string CreditorAdrs2;    // 40
    std::string CreditorCity;     // 30
    std::string CreditorState;    // 2
    std::string CreditorZip;      // 10
    std::string CreditorPh1;      // 12
    std::string CreditorPh2;      // 12
    std::string CreditorCountry;  // 30
    std::string CreditorExt;      // 4
    std::string LoanOfficer;      // 35
    // filing fees, non-filing insurance, currency sign, security, itemization question
    std::array<std::string, 5> RequirementCaptions;
    double FilingFees = 0;
    double NonFiling = 0;
    double LateCharge = 0;  // an amount, or a percent of the payment when rbgLatechargeIdx is 1
    bool SecProperty = false;
    bool SecOther = false;
    std::string SecAsset;  // 25
    std::string InsuranceCaption;
    bool CreditLife = false;
    bool CreditDisability = false;
    bool Both = false;
    std::string Insurance;  // 40
    bool amtNo = false;
    bool amtYes = false;
    bool PrepaymtPenalty = false;
    bool prepaymentRefund = false;
    std::int32_t rbgLatechargeIdx = 0;  // 0 fixed amount, 1 percent of payment
    bool operator==(const TfrmAprInfoTransferClass&) const = default;
};

struct TcalcAnnuityTransferRec {
    double oedPVValue = 0;
    double oedWithdrawalValue = 0;
    TDateTime oedStartingDateValue = 0;
    float oedRateValue = 0;
    std::int32_t cbxPYRXfer = 0;  // withdrawal frequency
    std::string cbxPYRText;
    std::int32_t cbxCmpPYRXfer = 0;
    std::string cbxCmpPYRText;
    std::int32_t cbxDaysInYearXfer = 0;
    std::string cbxDaysInYearText;
    std::int32_t cbxPmtMthdXfer = 0;
    std::string cbxPmtMthdText;
    float oedInflationRateValue = 0;
    float oedTaxRateValue = 0;  // marginal
    double oedTotalPIValue = 0;  // total returned
    double oedTotIntValue = 0;
    double oedTotalAfterTaxWithdrawalValue = 0;
    double oedTotPmtsValue = 0;  // number of payments
    float oedTermValue = 0;      // years
    TDateTime oedEndingDateValue = 0;
    bool operator==(const TcalcAnnuityTransferRec&) const = default;
};

struct TcalcFVTransferRec {
    long double oedPVValue = 0;
    std::int16_t oedNumPmtsValue = 0;
    float oedRateValue = 0;
    long double oedDepositValue = 0;
    TDateTime oedStartingDateValue = 0;
    std::string oedStartingDayValue;  // weekday name of the starting date, at most 15 characters
    std::int32_t cbxPYRXfer = 0;
    std::string cbxPYRText;
    std::int32_t cbxCmpPYRXfer = 0;
    std::string cbxCmpPYRText;
    std::int32_t cbxDaysInYearXfer = 0;
    std::string cbxDaysInYearText;
    std::int32_t cbxPmtMthdXfer = 0;
    std::string cbxPmtMthdText;
    float oedMarginalTaxRateValue = 0;
    float oedInflationRateValue = 0;
    long double oedFVValue = 0;
    long double oedPrincipalValue = 0;  // total invested
    long double oedGainValue = 0;
    long double oedTaxesPaidValue = 0;
    long double oedInflationLossValue = 0;
    long double oedRealFVValue = 0;
    TDateTime oedEndingDateValue = 0;
    float oedTermValue = 0;  // years invested
    bool operator==(const TcalcFVTransferRec&) const = default;
};

struct TcalcPVSeriesTransferRec {
    double oedCashFlowAmountValue = 0;
    TDateTime oedStartDateValue = 0;
    std::int16_t oedNumPmtsValue = 0;
    float oedRateValue = 0;
    std::int32_t cbxPYRXfer = 0;
    std::string cbxPYRText;
    std::int32_t cbxCmpPYRXfer = 0;
    std::string cbxCmpPYRText;
    std::int32_t cbxDaysInYearXfer = 0;
    std::string cbxDaysInYearText;
    double oedPVValue = 0;
    double oedTotCFValue = 0;
    float oedTotalYearsValue = 0;
    bool operator==(const TcalcPVSeriesTransferRec&) const = default;
};
