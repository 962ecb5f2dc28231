#include "calculators/loans/loan_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 8;
    spec.EditPrefix = "oed";
    spec.PrintHint = N_("Print schedule [Ctrl][P]");
    spec.ShowLoanDate = true;
    return spec;
}
}  // namespace

TcalcLoan::TcalcLoan(QWidget* owner) : TSingleScreenCalc(owner, std::make_unique<TbufLoan>(), WindowSpec()) {}
