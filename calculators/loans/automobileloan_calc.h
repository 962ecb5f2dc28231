#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcAutomobileLoan : public TSingleScreenCalc {
public:
    explicit TcalcAutomobileLoan(QWidget* owner = nullptr);
};
