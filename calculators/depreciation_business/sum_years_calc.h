// The sum-of-years-digits window: the classic depreciation window over its buffer.
#pragma once

#include "calculators/depreciation_business/straight_line_calc.h"

class TcalcSumOfYears : public TcalcClassicDep {
public:
    explicit TcalcSumOfYears(QWidget* owner = nullptr) : TcalcClassicDep(owner, TClassicMethod::SumOfYears) {}
};
