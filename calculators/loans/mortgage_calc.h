/*
 * Declares the mortgage window, which adds only its constructor to TSingleScreenCalc.
 */
#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcMortgageLoan : public TSingleScreenCalc {
public:
    explicit TcalcMortgageLoan(QWidget* owner = nullptr);
};
