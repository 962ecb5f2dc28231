#include "calculators/loans/savings_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 6830;
    spec.EditPrefix = "ped";

    spec.ShowLoanDate = false;
    return spec;
}
}  // namespace

TcalcSavings::TcalcSavings(QWidget* owner) : TSingleScreenCalc(owner, std::make_unique<TbufSavings>(), WindowSpec()) {}
