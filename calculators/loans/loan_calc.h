#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcLoan : public TSingleScreenCalc {
public:
    explicit TcalcLoan(QWidget* owner = nullptr);
};
