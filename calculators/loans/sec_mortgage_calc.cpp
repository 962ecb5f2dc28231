#include "calculators/loans/sec_mortgage_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 251;
    spec.EditPrefix = "oed";
    spec.PrintHint = N_("Print schedule [Ctrl][P]");
    spec.ShowLoanDate = false;
    return spec;
}
}  // namespace

TcalcSecMortgage::TcalcSecMortgage(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufSecondMortgage>(), WindowSpec())
{
}

void TcalcSecMortgage::InitInstance(const TInstanceArgs& args)
{
    TInstanceArgs always = args;
    always.restorePositions = true;
    TSingleScreenCalc::InitInstance(always);
}
