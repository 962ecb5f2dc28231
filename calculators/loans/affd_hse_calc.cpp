#include "calculators/loans/affd_hse_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 214;
    spec.EditPrefix = "oed";
    spec.PrintHint = N_("Print schedule [Ctrl][P]");
    spec.ShowLoanDate = false;
    return spec;
}
}  // namespace

TcalcAffHse::TcalcAffHse(QWidget* owner) : TSingleScreenCalc(owner, std::make_unique<TbufAffHse>(), WindowSpec()) {}
