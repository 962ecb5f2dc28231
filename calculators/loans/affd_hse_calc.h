#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcAffHse : public TSingleScreenCalc {
public:
    explicit TcalcAffHse(QWidget* owner = nullptr);
};
