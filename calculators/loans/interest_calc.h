// The compound and simple interest calculator: the day count and the two dates follow each other.
#pragma once

#include "calculators/loans/day_count_calc.h"
#include "calculators/loans/interest_buffers.h"

class TcalcInterest : public TDayCountCalc<TbufInterest> {
public:
    explicit TcalcInterest(QWidget* owner = nullptr);
};
