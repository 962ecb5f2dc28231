#include "calculators/loans/accel_pmt_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 32;
    spec.EditPrefix = "oed";
    spec.PrintHint = N_("Print schedule [Ctrl][P]");
    return spec;
}
}  // namespace

TcalcAccPmt::TcalcAccPmt(QWidget* owner) : TSingleScreenCalc(owner, std::make_unique<TbufAcceleratedPmt>(), WindowSpec()) {}
