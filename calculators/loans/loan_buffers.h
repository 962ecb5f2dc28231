// The buffers and transfer records of the loan and savings calculators.
#pragma once

#include <memory>
#include <string>

#include "calculators/loans/single_screen_buffer.h"
#include "equations/loan_equations.h"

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
