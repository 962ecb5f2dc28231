// The equivalent rate calculator.
#pragma once

#include "calculators/single_screen/single_screen_calc.h"

// Holds no state of its own; the buffer keeps record and arithmetic.
class TcalcEquivalentRate : public TSingleScreenCalc {
public:
    explicit TcalcEquivalentRate(QWidget* owner = nullptr);
};
