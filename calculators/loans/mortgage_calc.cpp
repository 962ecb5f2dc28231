#include "calculators/loans/mortgage_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.DefaultHeight = 578;
    spec.MinHeight = 500;
    spec.HelpContext = 5250;
    spec.EditPrefix = "oed";
    spec.PrintHint = N_("Print schedule [Ctrl][P]");
    return spec;
}
}  // namespace

TcalcMortgageLoan::TcalcMortgageLoan(QWidget* owner) : TSingleScreenCalc(owner, std::make_unique<TbufMortgageLoan>(), WindowSpec()) {}
