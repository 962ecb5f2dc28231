// The loan equations: their coded errors (426, 701-716), the affordable house price, the loan problems
// solved on the schedule engine and the rate-by-term matrices.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cash_schedule.h"
#include "core/date_math.h"
#include "core/finance_equations.h"
#include "platform/coded_exception.h"
#include "platform/types.h"

class ELoanException : public ECodedException {
public:
    using ECodedException::ECodedException;
};

// Raises ELoanException with the fixed text of Code ("Unknown loan equation error." outside the
// table); never returns.
[[noreturn]] void RaiseLoanError(int Code);
std::string LoanErrorText(int Code);

// The loan a buyer's income carries and the house price it buys with the cash on hand.
class TequAffordableHouse {
public:
    // AnnualRate and IncomePercent in percent (the share of income with its decimals: 28.5 is 28.5 %);
    // NumberOfPeriods in months. Raises 713 (income exactly 0), 716 (rate below 0.001 %), 714 (fewer than no
    // months) before storing anything; no months finances nothing.
    void SetInputs(int32_t NumberOfPeriods, double IncomePercent, int32_t SecondPercent, long double Maintenance,
                   long double TaxesAndInsurance, double AnnualRate, long double CashAvailable, long double AnnualIncome);
    // Needs SetInputs. Fills LoanAmount, HousePrice, CashPercent and ResultSentence; raises nothing
    // (a payment capacity of zero or less gives zero results).
    void Calculate();

    long double AnnualIncome = 0;
    long double CashAvailable = 0;
    double AnnualRate = 0;  // percent
    int32_t NumberOfPeriods = 0;
    long double TaxesAndInsurance = 0;
    long double Maintenance = 0;
    double IncomePercent = 0;  // percent
    int32_t SecondPercent = 0;

    long double LoanAmount = 0;
    long double HousePrice = 0;
    std::string ResultSentence;
    double CashPercent = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Loans on the schedule engine: give all but one of loan amount, number of payments, rate and payment
// (the missing one at zero) and the engine solves it under the amortization method: 0 Normal,
// 1 Canadian, 2 Fixed Principal, 3 Interest Only, 4 No Interest, 5 Rule of 78's. Kinds of unknown:
// 1 loan amount, 2 number of payments, 3 rate, 4 payment (balloons add 9 period and 10 amount).

// What every engine-backed loan equation owns: its events, the schedule of one calculation, its dates.
class TLoanScheduleEquation {
public:
    TLoanScheduleEquation();
    virtual ~TLoanScheduleEquation() = default;

    TcalcDateMathEx DateMath;
    std::unique_ptr<TCash_Schedule_Base> Schedule;  // lives for one calculation
    TCashInputsList CashInputs;
    int32_t YearLength = 365;
    TDateTime LoanDate = 0;  // today after construction

protected:
    // A fresh schedule of the method's engine class; 427 for a method outside 0-5.
    void NewSchedule(uint8_t method);
    // The loan event, then a payment series copied from it; returns the series.
    TCashInputClass& AddLoanAndPayments(uint8_t pmtFreq, uint8_t cmpFreq, uint8_t method, long double amount,
                                        bool amountUnknown, int32_t count, long double payment, bool paymentUnknown,
                                        bool firstPaymentAtLoanDate);
    TDateTime FirstPaymentDate(uint8_t pmtFreq, bool firstPaymentAtLoanDate) const;
    // Setup and Calculate on the events; rate is a fraction.
    void Run(bool rateUnknown, long double rate, uint8_t cmpFreq);
    void Finish();
};

// A loan of an amount, a number of payments, a rate and a payment, one of them solved: what the loan
// equation and the two down-payment equations share.
class TSolvedLoan : public TLoanScheduleEquation {
public:
    long double LoanAmount = 0;
    int32_t NumberOfPayments = 0;
    double Rate = 0;
    long double Payment = 0;
    uint8_t PmtFreq = fcMonthly, CmpFreq = fcMonthly;
    bool FirstPaymentAtLoanDate = false;
    uint8_t AmortizationMethod = 0;
    long double TotalInterest = 0;
    uint8_t UnknownKind = 0;

protected:
    // The unknown among the loan's values; with none missing, the payment when noneMeansPayment, else the
    // kind solved last time (none on a first calculation). Raises 1045 for more than one missing and the
    // method's refusals.
    uint8_t FindLoanUnknown(bool noneMeansPayment);
    // Solves the loan's schedule for UnknownKind and stores the solved value (a solved rate times
    // rateFactor) and the total interest.
    void SolveLoan(long double rateFactor);
};

class TequLoan : public TSolvedLoan {
public:
    // As Calculate, first storing the loan date and the year length in days.
    void CalculateOnDate(int32_t NumberOfPayments, uint8_t PmtFreq, int32_t YearLength, TDateTime LoanDate,
                         uint8_t AmortizationMethod, bool FirstPaymentAtLoanDate, uint8_t CmpFreq, double Rate,
                         long double Payment, long double LoanAmount);
    // Rate a fraction. Solves the value left at zero (with none, the one solved last time, and on a first
    // calculation nothing: the interest of the given loan) and stores every result; a solved rate comes
    // back in percent. Raises schedule errors 1045, 1048, 1049 and the engine's, 708 for a negative number
    // of payments.
    void Calculate(int32_t NumberOfPayments, uint8_t PmtFreq, uint8_t AmortizationMethod, bool FirstPaymentAtLoanDate,
                   uint8_t CmpFreq, double Rate, long double Payment, long double LoanAmount);
    uint8_t FindUnknown();

    long double GetTotalInterest() const { return TotalInterest; }
    int32_t GetNumberOfPayments() const { return NumberOfPayments; }
    long double GetPayment() const { return Payment; }
    long double GetLoanAmount() const { return LoanAmount; }
};

// A price less a down-payment amount.
class TequLoanLessDownPayment : public TSolvedLoan {
public:
    // Rate a fraction. A price and a down payment give the loan amount; with nothing missing the payment
    // is solved. Fills in the price or the down payment from the other, the total of payments and the
    // down payment in percent (one decimal). Raises as TequLoan::Calculate.
    void Calculate(int32_t NumberOfPayments, uint8_t PmtFreq, int32_t YearLength, TDateTime LoanDate,
                   uint8_t AmortizationMethod, bool FirstPaymentAtLoanDate, uint8_t CmpFreq, double Rate,
                   long double Payment, long double LoanAmount, long double DownPayment, long double Price);
    uint8_t FindUnknown();

    long double Price = 0;
    long double DownPayment = 0;
    long double TotalOfPayments = 0;
    long double DownPaymentPercent = 0;
};

// A price less a down-payment percentage (a fraction: 0.2 = 20 %).
class TequLoanLessPctDown : public TSolvedLoan {
public:
    // As TequLoanLessDownPayment::Calculate; a solved rate stays a fraction.
    void Calculate(int32_t NumberOfPayments, uint8_t PmtFreq, int32_t YearLength, TDateTime LoanDate,
                   uint8_t AmortizationMethod, bool FirstPaymentAtLoanDate, uint8_t CmpFreq, double Rate,
                   long double Payment, long double LoanAmount, double DownPercent, double Price);
    uint8_t FindUnknown();

    long double DownPayment = 0;
    double Price = 0;
    double DownPercent = 0;
    long double TotalOfPayments = 0;
};

// A loan whose payment number BalloonPeriod is a balloon: one of loan amount, rate, payment, balloon
// amount or balloon period is left at zero. Always on the normal schedule.
class TequBalloonPmt : public TLoanScheduleEquation {
public:
    // Rate a fraction (a solved rate too). With nothing left at zero the code is 0 and only the interest
    // is worked out. Raises 1045, 1048, 1049, 1052 (neither a balloon amount nor a balloon period) and the
    // engine's.
    void Calculate(int32_t BalloonPeriod, uint8_t PmtFreq, int32_t YearLength, TDateTime LoanDate,
                   uint8_t AmortizationMethod, bool FirstPaymentAtLoanDate, uint8_t CmpFreq, long double BalloonAmount,
                   long double Payment, double Rate, long double LoanAmount);
    uint8_t FindUnknown();

    long double LoanAmount = 0;
    long double BalloonAmount = 0;
    double Rate = 0;
    int32_t BalloonPeriod = 0;
    long double Payment = 0;
    long double TotalInterest = 0;
    bool FirstPaymentAtLoanDate = false;
    uint8_t PmtFreq = fcMonthly, CmpFreq = fcMonthly, AmortizationMethod = 0;
    uint8_t UnknownKind = 0;
    bool HasBalloon = false;

private:
    void Solve();
};

// A loan with and without an extra amount added to every payment from ExtraStartPeriod on.
class TequAcceleratedPmt : public TLoanScheduleEquation {
public:
    // Rate in percent. Computes the payment, the new number of payments and the interest saved. Raises
    // 1043 (no start period), 1045, 1048, 1049, 1075 (start after the last payment) and the engine's.
    void Calculate(int32_t NumberOfPayments, int32_t ExtraStartPeriod, int32_t YearLength, TDateTime LoanDate,
                   uint8_t AmortizationMethod, bool FirstPaymentAtLoanDate, uint8_t CmpFreq, uint8_t PmtFreq,
                   long double ExtraAmount, double Rate, long double LoanAmount);
    void CheckInputs();

    long double LoanAmount = 0;
    int32_t NumberOfPayments = 0;
    double Rate = 0;  // percent
    long double Payment = 0;
    int32_t ExtraStartPeriod = 0;
    long double ExtraAmount = 0;
    uint8_t PmtFreq = fcMonthly, CmpFreq = fcMonthly;
    bool FirstPaymentAtLoanDate = false;
    uint8_t AmortizationMethod = 0;
    int32_t NewNumberOfPayments = 0;
    long double InterestSaved = 0;
    uint8_t UnknownKind = 0;

private:
    void Solve();
};

// The payment of a loan and the balance left after payment BalancePeriod.
class TequRemainingBalance : public TLoanScheduleEquation {
public:
    // Rate in percent. Raises 1045 (anything but the payment missing), 1049, finance 401 (balance period
    // not before the last payment) and the engine's.
    void Calculate(int32_t BalancePeriod, int32_t NumberOfPayments, int32_t YearLength, TDateTime LoanDate,
                   uint8_t AmortizationMethod, bool FirstPaymentAtLoanDate, uint8_t CmpFreq, uint8_t PmtFreq,
                   long double Rate, long double LoanAmount);
    uint8_t FindUnknown();

    long double RemainingBalance = 0;
    long double LoanAmount = 0;
    long double Rate = 0;  // percent
    int32_t BalancePeriod = 0;
    int32_t NumberOfPayments = 0;
    long double Payment = 0;
    bool FirstPaymentAtLoanDate = false;
    uint8_t AmortizationMethod = 0, PmtFreq = fcMonthly, CmpFreq = fcMonthly;
    uint8_t UnknownKind = 0;
};

// The second mortgage that closes the gap between a price and the cash plus a first mortgage.
class TequSecondMortgage {
public:
    TequSecondMortgage();
    // Rates in percent, Term in months. The second mortgage is interest only. Raises 1052 (a zero input),
    // 1053 (no second mortgage needed; the first payment and the amount are already written).
    void Calculate(int32_t Term, long double& FirstPayment, long double& SecondAmount, long double& TotalPayment,
                   long double& SecondPayment, double SecondRate, double FirstRate, long double FirstMortgage,
                   long double CashAvailable, long double Price);

    long double Price = 0, CashAvailable = 0, FirstMortgage = 0;
    int32_t Term = 0;
    double FirstRate = 0, SecondRate = 0;
    uint8_t CmpFreq = fcMonthly, PmtFreq = fcMonthly;
    uint8_t Timing = 0;
    TDateTime StartDate = 0;
    int32_t YearLength = 365;
};

// A future amount discounted to today over a number of periods or between two dates.
class TequPVAmount {
public:
    TequPVAmount();
    // Rate in percent. With a periodic compounding (codes 2-11) the dates decide the periods and the odd
    // days are discounted at simple daily interest; else NumberOfPeriods does. Raises 1052 (a zero input),
    // 411 (end before start) and the primitives' errors.
    void Calculate(int32_t NumberOfPeriods, uint8_t PmtFreq, float& TermInYears, double& PresentValue,
                   int32_t YearLengthIndex, TDateTime EndDate, TDateTime StartDate, uint8_t CmpFreq,
                   long double FutureAmount, double Rate);
    void CheckInputs();

    TcalcDateMathEx DateMath;
    TequFinancial Financial;
    int32_t YearLengthIndex = 2;
    long double FutureAmount = 0;
    int32_t NumberOfPeriods = 0;
    double Rate = 0;
    uint8_t PmtFreq = fcMonthly, CmpFreq = fcMonthly;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
};

// ---------------------------------------------------------------------------------------------------------
// Rate-by-term tables: 30 terms by 9 rates of closed-form time-value results.

class TMatrixClass {
public:
    TMatrixClass() = default;
    explicit TMatrixClass(const TMatrixClass* source) {
        if (source) Assign(*source);
    }
    void Assign(const TMatrixClass& source) { *this = source; }

    std::array<double, 9> Values{};  // one per rate, column 1..9
    int32_t Term = 0;                // periods
};

class TMatrixList {
public:
    std::vector<std::unique_ptr<TMatrixClass>> Items;

    int Count() const { return static_cast<int>(Items.size()); }
    const TMatrixClass& operator[](int i) const { return *Items[static_cast<size_t>(i)]; }
    void Clear() { Items.clear(); }
    std::unique_ptr<TMatrixClass> CloneRow(const TMatrixClass& row) const { return std::make_unique<TMatrixClass>(&row); }
    // Empties the destination and appends a copy of every row in order.
    void CopyTo(TMatrixList& destination) const;
};

inline constexpr int kMatrixRows = 30;
inline constexpr int kMatrixColumns = 9;

// Loan amounts for a payment, or payments for a loan amount.
class TequLoanMatrix : public TequLoan {
public:
    TequLoanMatrix();
    // Rates in percent; column j at StartRate + (j - 1) x RateStep, row i at StartTerm + (i - 1) x TermStep.
    // Raises schedule errors 1052 (two values missing, or a term below 1), 1048, 1049; the primitives'
    // errors pass through with the rows made so far.
    void Calculate(int32_t StartTerm, int32_t TermStep, bool AmountsMode, int32_t YearLengthIndex, TDateTime StartDate,
                   uint8_t AmortizationMethod, uint8_t Timing, uint8_t CmpFreq, uint8_t PmtFreq, double RateStep,
                   double StartRate, long double Payment, long double LoanAmount);
    void FindUnknown();

    TMatrixList Matrix;
    TequRate Rates;
    int32_t TermStep = 0;
    double StartRate = 0, RateStep = 0;
    int32_t YearLengthIndex = 2;
    uint8_t Timing = 0;
};

// Future values of deposits (or of one deposit), or deposits for a goal.
class TequFVMatrix {
public:
    TequFVMatrix();
    void Calculate(int32_t StartTerm, int32_t TermStep, bool SingleDeposit, bool FutureValuesMode,
                   int32_t YearLengthIndex, TDateTime StartDate, uint8_t AmortizationMethod, uint8_t Timing,
                   uint8_t CmpFreq, uint8_t PmtFreq, double RateStep, double StartRate, long double Deposit,
                   long double FutureAmount);
    void FindUnknown();

    TMatrixList Matrix;
    TDateTime StartDate = 0;
    int32_t YearLengthIndex = 2;
    uint8_t PmtFreq = fcMonthly, CmpFreq = fcMonthly, Timing = 1, AmortizationMethod = 0;
    long double FutureAmount = 0;
    int32_t StartTerm = 0, TermStep = 0;
    long double Deposit = 0;
    double StartRate = 0, RateStep = 0;
    uint8_t UnknownKind = 0;
    bool SingleDeposit = false;
};

// Present values of withdrawals, or withdrawals from a present value.
class TequAnnuityMatrix {
public:
    TequAnnuityMatrix();
    void Calculate(int32_t StartTerm, int32_t TermStep, bool PresentValuesMode, int32_t YearLengthIndex,
                   TDateTime StartDate, uint8_t AmortizationMethod, uint8_t Timing, uint8_t CmpFreq, uint8_t PmtFreq,
                   double RateStep, double StartRate, long double Withdrawal, long double PresentValue);
    void FindUnknown();

    TMatrixList Matrix;
    TDateTime StartDate = 0;
    int32_t YearLengthIndex = 2;
    uint8_t PmtFreq = fcMonthly, CmpFreq = fcMonthly, Timing = 0, AmortizationMethod = 0;
    long double PresentValue = 0;
    int32_t StartTerm = 0, TermStep = 0;
    long double Withdrawal = 0;
    double StartRate = 0, RateStep = 0;
    uint8_t UnknownKind = 0;
};
