/*
 * Declares a window that adds only its constructor to the single-screen base.
 */
#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcBallPmt : public TSingleScreenCalc {
public:
    explicit TcalcBallPmt(QWidget* owner = nullptr);
};
