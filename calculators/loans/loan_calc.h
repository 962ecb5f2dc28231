/*
 * Declares the loan window, which adds only its constructor to TSingleScreenCalc.
 */
#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcLoan : public TSingleScreenCalc {
public:
    explicit TcalcLoan(QWidget* owner = nullptr);
};
