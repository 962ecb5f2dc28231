// The economic order quantity window: how many units to order at a time.
#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcEOQ : public TSingleScreenCalc {
public:
    explicit TcalcEOQ(QWidget* owner = nullptr);
};
