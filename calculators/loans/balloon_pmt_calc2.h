#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcBallPmt : public TSingleScreenCalc {
public:
    explicit TcalcBallPmt(QWidget* owner = nullptr);
};
