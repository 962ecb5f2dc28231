// The compound and simple interest calculator: the day count and the two dates follow each other.
#pragma once

#include "calculators/loans/interest_buffers.h"
#include "calculators/single_screen/day_count_calc.h"

class TcalcInterest : public TDayCountCalc<TbufInterest> {
public:
    explicit TcalcInterest(QWidget* owner = nullptr);
};
