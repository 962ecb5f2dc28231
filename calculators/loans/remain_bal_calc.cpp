#include "calculators/loans/remain_bal_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 91;
    spec.EditPrefix = "oed";
    spec.PrintHint = N_("Print schedule [Ctrl][P]");
    spec.ShowLoanDate = false;
    return spec;
}
}  // namespace

TcalcRemBal::TcalcRemBal(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufRemainingBalance>(), WindowSpec())
{
}
