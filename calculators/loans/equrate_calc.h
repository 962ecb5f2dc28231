// The equivalent rate calculator.
#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcEquivalentRate : public TSingleScreenCalc {
public:
    explicit TcalcEquivalentRate(QWidget* owner = nullptr);
};
