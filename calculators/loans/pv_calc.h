// The present value of an amount calculator: the day count and the two dates follow each other.
#pragma once

#include "calculators/loans/interest_buffers.h"
#include "calculators/single_screen/day_count_calc.h"

class TcalcPVAmount : public TDayCountCalc<TbufPVAmount> {
public:
    explicit TcalcPVAmount(QWidget* owner = nullptr);
};
