#pragma once

#include "calculators/single_screen/single_screen_calc.h"

// The hint lines of the loan-less-down-payment windows (automobile and mortgage): one below the price rows with
// a bevel after it, one below the loan terms; the bevel before the results is bvlSectionTwo.
std::vector<TSSHintLine> LoanLessDownHintLines();

class TcalcAutomobileLoan : public TSingleScreenCalc {
public:
    explicit TcalcAutomobileLoan(QWidget* owner = nullptr);
};
