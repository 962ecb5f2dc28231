// The mark-up and discount window: two of net, gross, the amount between them and the two percentages give the rest.
#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcMarkupDiscount : public TSingleScreenCalc {
public:
    explicit TcalcMarkupDiscount(QWidget* owner = nullptr);
};
