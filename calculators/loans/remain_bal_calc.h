#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcRemBal : public TSingleScreenCalc {
public:
    explicit TcalcRemBal(QWidget* owner = nullptr);
};
