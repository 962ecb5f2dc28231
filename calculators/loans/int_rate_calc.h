// The return on investment calculator.
#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcIntRate : public TSingleScreenCalc {
public:
    explicit TcalcIntRate(QWidget* owner = nullptr);
};
