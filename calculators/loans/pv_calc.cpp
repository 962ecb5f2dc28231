#include "calculators/loans/pv_calc.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 215;
    spec.EditPrefix = "oed";
    spec.DefaultWidth = 406;
    spec.DefaultHeight = 467;
    spec.ShowLoanDate = false;
    return spec;
}
}  // namespace

// The day count and the two dates are fields 1, 2 and 3 of the table.
TcalcPVAmount::TcalcPVAmount(QWidget* owner) : TDayCountCalc(owner, WindowSpec(), 1, 2, 3) {}
