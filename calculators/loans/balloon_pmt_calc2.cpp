#include "calculators/loans/balloon_pmt_calc2.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 92;
    spec.EditPrefix = "ped";

    spec.ShowLoanDate = true;
    return spec;
}
}  // namespace

TcalcBallPmt::TcalcBallPmt(QWidget* owner) : TSingleScreenCalc(owner, std::make_unique<TbufBalloonPmt>(), WindowSpec()) {}
