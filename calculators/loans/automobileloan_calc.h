#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcAutomobileLoan : public TSingleScreenCalc {
public:
    explicit TcalcAutomobileLoan(QWidget* owner = nullptr);
};
