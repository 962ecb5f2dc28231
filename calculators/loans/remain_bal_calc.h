/*
 * Declares the remaining-balance window, which adds only its constructor to TSingleScreenCalc.
 */
#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcRemBal : public TSingleScreenCalc {
public:
    explicit TcalcRemBal(QWidget* owner = nullptr);
};
