/*
 * Declares a window that adds only its constructor to the single-screen base.
 */
#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcAccPmt : public TSingleScreenCalc {
public:
    explicit TcalcAccPmt(QWidget* owner = nullptr);
};
