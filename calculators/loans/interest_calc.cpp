#include "calculators/loans/interest_calc.h"

namespace {
TSSWindowSpec WindowSpec()
{
    TSSWindowSpec spec;
    spec.HelpContext = 50;
    spec.EditPrefix = "oed";
    spec.DefaultWidth = 406;
    spec.DefaultHeight = 546;
    spec.ShowLoanDate = false;
    return spec;
}
}  // namespace

// The day count and the two dates are fields 1, 3 and 4 of the table.
TcalcInterest::TcalcInterest(QWidget* owner) : TDayCountCalc(owner, WindowSpec(), 1, 3, 4) {}
