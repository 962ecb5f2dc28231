#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcSavings : public TSingleScreenCalc {
public:
    explicit TcalcSavings(QWidget* owner = nullptr);
};
