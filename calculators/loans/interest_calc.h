// The compound and simple interest calculator: the day count and the two dates follow each other.
#pragma once

#include "calculators/loans/single_screen_calc.h"

class TcalcInterest : public TSingleScreenCalc {
public:
    explicit TcalcInterest(QWidget* owner = nullptr);

protected:
    void FieldEdited(std::size_t i) override;
    void FieldLeft(std::size_t i) override;
};
