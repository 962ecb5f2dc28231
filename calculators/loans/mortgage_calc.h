#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcMortgageLoan : public TSingleScreenCalc {
public:
    explicit TcalcMortgageLoan(QWidget* owner = nullptr);
};
