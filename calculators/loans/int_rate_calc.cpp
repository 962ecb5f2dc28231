#include "calculators/loans/int_rate_calc.h"

#include <cmath>

#include "calculators/loans/interest_buffers.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 218;
    spec.EditPrefix = "oed";
    spec.DefaultWidth = 406;
    spec.DefaultHeight = 467;
    spec.ShowLoanDate = false;
    spec.InputWidth = 120;
    return spec;
}
}  // namespace

TcalcIntRate::TcalcIntRate(QWidget* owner) : TSingleScreenCalc(owner, std::make_unique<TbufROI>(), WindowSpec()) {}
