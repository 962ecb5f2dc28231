// The permutations and combinations window: the ordered and unordered choices of a subset from a universe.
#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcPerComb : public TSingleScreenCalc {
public:
    explicit TcalcPerComb(QWidget* owner = nullptr);
};
