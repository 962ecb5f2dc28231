#pragma once

#include "calculators/single_screen/single_screen_calc.h"

class TcalcSavings : public TSingleScreenCalc {
public:
    explicit TcalcSavings(QWidget* owner = nullptr);

protected:
    // A solved withdrawal that still reaches a goal above the savings: no more saving is needed.
    void ResultsShown() override;
};
