#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcAccPmt : public TSingleScreenCalc {
public:
    explicit TcalcAccPmt(QWidget* owner = nullptr);
};
