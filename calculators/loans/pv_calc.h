// The present value of an amount calculator: the day count and the two dates follow each other.
#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcPVAmount : public TSingleScreenCalc {
public:
    explicit TcalcPVAmount(QWidget* owner = nullptr);

protected:
    void FieldEdited(std::size_t i) override;
    void FieldLeft(std::size_t i) override;
};
