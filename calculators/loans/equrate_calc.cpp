#include "calculators/loans/equrate_calc.h"

#include <cmath>

#include "calculators/loans/interest_buffers.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 298;
    spec.EditPrefix = "oed";
    spec.DefaultWidth = 406;
    spec.DefaultHeight = 546;
    spec.ShowLoanDate = false;
    return spec;
}
}  // namespace

TcalcEquivalentRate::TcalcEquivalentRate(QWidget* owner) : TSingleScreenCalc(owner, std::make_unique<TbufEquivalentRate>(), WindowSpec()) {}
