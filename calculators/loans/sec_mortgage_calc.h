#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcSecMortgage : public TSingleScreenCalc {
public:
    // Takes the bounds stored for its instance even when the main window does not restore positions.
    explicit TcalcSecMortgage(QWidget* owner = nullptr);
};
