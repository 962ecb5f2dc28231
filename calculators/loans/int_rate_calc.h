// The return on investment calculator.
#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcIntRate : public TSingleScreenCalc {
public:
    explicit TcalcIntRate(QWidget* owner = nullptr);
};
