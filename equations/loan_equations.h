// The loan equations: their coded errors (426, 701-716) and the affordable house price.
#pragma once

#include <cstdint>
#include <string>

#include "core/coded_exception.h"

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
    // AnnualRate in percent; NumberOfPeriods in months. Raises 713 (income exactly 0), 716 (rate below
    // 0.001 %), 714 (no months) before storing anything.
    void SetInputs(int32_t NumberOfPeriods, int32_t IncomePercent, int32_t SecondPercent, long double Maintenance,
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
    int32_t IncomePercent = 0;
    int32_t SecondPercent = 0;

    long double LoanAmount = 0;
    long double HousePrice = 0;
    std::string ResultSentence;
    double CashPercent = 0;
};
