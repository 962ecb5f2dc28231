#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcSavings : public TSingleScreenCalc {
public:
    explicit TcalcSavings(QWidget* owner = nullptr);
};
