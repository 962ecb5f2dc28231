// The declining-balance window: the classic depreciation window over its buffer.
#pragma once

#include "calculators/depreciation_business/straight_line_calc.h"

class TcalcDecBal : public TcalcClassicDep {
public:
    explicit TcalcDecBal(QWidget* owner = nullptr) : TcalcClassicDep(owner, TClassicMethod::DecliningBalance) {}
};
