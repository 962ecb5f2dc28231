// The buffers and transfer records of the loan and savings calculators.
#pragma once

#include <memory>
#include <string>

#include "calculators/single_screen/single_screen_buffer.h"
#include "core/common_types.h"
#include "equations/loan_equations.h"

// The field a loan equation solved, as it reports it: the buffer's solved code and the window's marker.
enum TLoanUnknown : uint8_t {
    ukNone = 0,  // nothing was left at 0
    ukLoanAmount = 1,
    ukNumPayments = 2,
    ukRate = 3,
    ukPayment = 4,
    ukBalloonPeriod = 9,
    ukBalloonAmount = 10,
};

// Amortization methods, the index of the amortizing-method choice.
enum TAmortMethod : uint8_t {
    amNormal = 0,
    amCanadian = 1,
    amFixedPrincipal = 2,
    amInterestOnly = 3,
    amNoInterest = 4,
    amRuleOf78 = 5,
};

// The timing choice: payments (or deposits) at the end of each period or at its start.
enum TPaymentTiming : int { ptArrears = 0, ptAdvance = 1 };

// The payment-frequency choice lists Daily .. Annually: its index is the frequency code less one.
constexpr int PaymentIndexOf(TFrequencyCode code) { return code - 1; }
constexpr uint8_t PaymentCodeOf(int index) { return static_cast<uint8_t>(index + 1); }

// What every loan calculator's record hands its equation besides its amounts, in the equation's terms.
struct TLoanTerms {
    uint8_t PmtFreq;       // frequency code 1-11
    uint8_t CmpFreq;       // compounding code 0-12
    uint8_t Method;        // TAmortMethod; the balloon calculator always amortizes normally
    bool InAdvance;        // the first payment falls on the loan date
    int32_t YearLength;    // days
    TDateTime LoanDate;    // the assumed start date
    double RatePercent;    // the annual rate as typed
    double RateFraction;   // the same rate over 100
};

// The choices, the rate and the settings of a record with PYR, CmpPYR, PmtMthd and a percent Rate
// (AmortMthd when it has one).
template <class R>
TLoanTerms TermsOf(const R& r, const TSSGlobals& g)
{
    uint8_t method = amNormal;
    if constexpr (requires { r.AmortMthd; })
        method = static_cast<uint8_t>(r.AmortMthd.Index);
    return TLoanTerms{.PmtFreq = PaymentCodeOf(r.PYR.Index),
                      .CmpFreq = static_cast<uint8_t>(r.CmpPYR.Index),
                      .Method = method,
                      .InAdvance = r.PmtMthd.Index == ptAdvance,
                      .YearLength = g.DaysInYear,
                      .LoanDate = g.AssumedStartDate,
                      .RatePercent = r.Rate,
                      .RateFraction = r.Rate / 100.0};
}

// ---- Balloon payment and savings: one layout ------------------------------------------------

struct TcalcBallPmtTransferRec : TSingleScreenTransferRec {
    double PV = 0;
    float Rate = 0;  // percent
    int16_t PeriodDue = 0;
    double Pmt = 0;
    double FV = 0;
    TChoiceField PYR;     // payment frequency index 0-10
    TChoiceField CmpPYR;  // compounding code 0-12
    TChoiceField PmtMthd; // timing: 0 arrears (end of period), 1 advance
    double Interest = 0;  // result
};

// Solves one of loan amount, rate, balloon period, payment and balloon amount, always on the normal
// schedule. With no input at 0 nothing is solved and only the interest is refreshed.
class TbufBalloonPmt : public TSingleScreenBuffer<TcalcBallPmtTransferRec> {
public:
    TbufBalloonPmt();
    // Raises the equation's schedule errors (1045 too many unknowns, ...), changing nothing.
    void Calculate() override;

protected:
    const TSSSpec<TcalcBallPmtTransferRec>& Spec() const override;
};

// Savings keeps the balloon calculator's fields, keys and formats with its own meanings.
struct TcalcSavingsTransferRec : TcalcBallPmtTransferRec {};

// Plans saving or drawing down: solves the one of rate, periods, periodic amount and goal left at 0.
// The buffer finds the unknown itself and solves with the time-value primitives.
class TbufSavings : public TSingleScreenBuffer<TcalcSavingsTransferRec> {
public:
    TbufSavings();
    // Raises 705 (too many zeros), 418 (none), 436 (rate or term with unequal frequencies), and the
    // primitives' 426, 431 and 437; the record keeps its values (437 has set the periods to 0).
    void Calculate() override;

protected:
    const TSSSpec<TcalcSavingsTransferRec>& Spec() const override;
};

// ---- Loan -----------------------------------------------------------------------------------

struct TcalcLoanTransferRec : TSingleScreenTransferRec {
    long double PV = 0;
    int16_t NumPmts = 0;
    float Rate = 0;  // percent
    long double Pmt = 0;
    TChoiceField PYR;
    TChoiceField CmpPYR;
    TChoiceField PmtMthd;
    TChoiceField AmortMthd;  // 0 Normal .. 5 Rule of 78's
    long double Interest = 0;  // result: interest for the term
};

// Solves one of loan amount, periods, rate and payment under the chosen amortizing method. With no input
// at 0 the field solved last is solved again.
class TbufLoan : public TSingleScreenBuffer<TcalcLoanTransferRec> {
public:
    TbufLoan();
    void Calculate() override;

protected:
    const TSSSpec<TcalcLoanTransferRec>& Spec() const override;

private:
    TequLoan Equation;  // keeps the kind it solved last
};

// ---- Affordable house ------------------------------------------------------------------------

struct TcalcAffHseTransferRec : TSingleScreenTransferRec {
    double AnnualIncome = 0;
    double CashAvailable = 0;
    float Rate = 0;  // percent
    int16_t NumPmts = 0;
    double EstTaxIns = 0;
    double EstMaintenance = 0;
    float PercentIncome = 0;  // percent
    double PV = 0;            // result: amount financed
    double AffordableAmount = 0;
    std::string ResultText;
};

// Nothing is left at 0 to be solved: from income, cash, rate and costs it gives the amount a buyer can
// finance and the house price that buys.
class TbufAffHse : public TSingleScreenBuffer<TcalcAffHseTransferRec> {
public:
    TbufAffHse();
    // Raises the loan errors 713 (income 0) and 716 (rate below 0.001 %), changing nothing.
    void Calculate() override;

protected:
    const TSSSpec<TcalcAffHseTransferRec>& Spec() const override;

private:
    TequAffordableHouse Equation;
};

// ---- Remaining balance -----------------------------------------------------------------------

struct TcalcRemBalTransferRec : TSingleScreenTransferRec {
    long double PV = 0;
    int16_t NumPmts = 0;
    float Rate = 0;  // percent
    int16_t BalAfter = 0;
    TChoiceField PYR;
    TChoiceField CmpPYR;
    TChoiceField PmtMthd;
    TChoiceField AmortMthd;
    long double FV = 0;   // result: the balance after payment BalAfter
    long double Pmt = 0;  // result
};

// Nothing is left for the user to solve: the payment and the balance after a chosen payment.
class TbufRemainingBalance : public TSingleScreenBuffer<TcalcRemBalTransferRec> {
public:
    TbufRemainingBalance();
    // Raises finance 405 (no loan amount), 404 (no periods), 407 (no rate but on a No Interest loan), 414
    // (a balance period below 1), 401 (balance period not before the last payment), schedule 1049 and the
    // engine's errors, changing nothing.
    void Calculate() override;

protected:
    const TSSSpec<TcalcRemBalTransferRec>& Spec() const override;

private:
    TequRemainingBalance Equation;
};

// ---- Bridge loan -----------------------------------------------------------------------------

struct TcalcSecMorTransferRec : TSingleScreenTransferRec {
    long double PP = 0;  // purchase price
    long double CA = 0;  // cash available
    long double FM = 0;  // first mortgage
    int16_t FT = 0;      // first term in months
    float FIR = 0;       // first rate, percent
    float SIR = 0;       // second rate, percent
    long double FP = 0;  // results: first payment, second payment, both, second mortgage
    long double SP = 0;
    long double BP = 0;
    long double SM = 0;
};

// Every input is required: the interest-only second mortgage that bridges price and cash plus first
// mortgage, and the monthly payments of both.
class TbufSecondMortgage : public TSingleScreenBuffer<TcalcSecMorTransferRec> {
public:
    TbufSecondMortgage();
    // Raises schedule 1052 (an input at 0) and 1053 (no second mortgage needed), changing nothing.
    void Calculate() override;

protected:
    const TSSSpec<TcalcSecMorTransferRec>& Spec() const override;

private:
    TequSecondMortgage Equation;
};

// ---- Automobile and mortgage loans: a price less a down payment ------------------------------

struct TcalcAutomobileLoanTransferRec : TSingleScreenTransferRec {
    long double CarPrice = 0;
    long double DownPayment = 0;
    long double LoanAmount = 0;
    int32_t NumPeriods = 0;
    long double Pmt = 0;
    long double Interest = 0;  // result, the schedule's interest to the cent
    float Rate = 0;            // percent
    long double TotalPrincipalInterest = 0;  // result
    long double DownPaymentPercentage = 0;   // result, percent to one decimal
    TChoiceField PYR;
    TChoiceField CmpPYR;
    TChoiceField PmtMthd;
    TChoiceField AmortMthd;
};

// Finances a price less a cash down payment: solves the one of loan amount, periods, rate and payment
// at 0 (the payment when none is) and fills in a missing price or down payment.
class TbufAutomobileLoan : public TSingleScreenBuffer<TcalcAutomobileLoanTransferRec> {
public:
    TbufAutomobileLoan();
    // Raises "The down payment is larger than the price." when it is, and the schedule errors 1045, 1048,
    // 1049 and the engine's; the record keeps the user's values.
    void Calculate() override;

protected:
    const TSSSpec<TcalcAutomobileLoanTransferRec>& Spec() const override;

private:
    TequLoanLessDownPayment Equation;
};

// The same loan with the down payment given as a percentage of the price.
struct TcalcMortgageLoanTransferRec : TSingleScreenTransferRec {
    long double Price = 0;
    long double DownPaymentPercentage = 0;  // percent
    long double LoanAmount = 0;
    int32_t NumPeriods = 0;
    long double Pmt = 0;
    long double Interest = 0;  // result, the schedule's interest to the cent
    float Rate = 0;            // percent
    long double TotalPrincipalInterest = 0;  // result
    long double DownPayment = 0;             // result: price less loan amount
    TChoiceField PYR;
    TChoiceField CmpPYR;
    TChoiceField PmtMthd;
    TChoiceField AmortMthd;
};

class TbufMortgageLoan : public TSingleScreenBuffer<TcalcMortgageLoanTransferRec> {
public:
    TbufMortgageLoan();
    // Raises "The down payment is larger than the price." for a percentage above 100, and the errors of
    // the automobile loan; the record keeps the user's values.
    void Calculate() override;

protected:
    const TSSSpec<TcalcMortgageLoanTransferRec>& Spec() const override;

private:
    TequLoanLessPctDown Equation;
};

// ---- Accelerated payment ---------------------------------------------------------------------

struct TcalcAccPmtTransferRec : TSingleScreenTransferRec {
    long double PV = 0;
    int16_t NumPmts = 0;
    float Rate = 0;  // percent
    int16_t IncAfter = 0;  // the period the extra payments start at
    long double ExtraPd = 0;
    TChoiceField PYR;
    TChoiceField CmpPYR;
    TChoiceField PmtMthd;
    TChoiceField AmortMthd;
    int16_t NewNumPmts = 0;  // result: periods to pay off
    long double IntSaved = 0;  // result
};

// Nothing is left at 0: what an extra amount on every payment from a period on does to the term and the
// interest.
class TbufAcceleratedPmt : public TSingleScreenBuffer<TcalcAccPmtTransferRec> {
public:
    TbufAcceleratedPmt();
    // Raises schedule 1043 (start period below 1), 1045, 1048, 1049, 1075 (start after the last period)
    // and the engine's, changing nothing.
    void Calculate() override;

protected:
    const TSSSpec<TcalcAccPmtTransferRec>& Spec() const override;

private:
    TequAcceleratedPmt Equation;
};
