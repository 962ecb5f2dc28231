#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcSecMortgage : public TSingleScreenCalc {
public:
    explicit TcalcSecMortgage(QWidget* owner = nullptr);
};
