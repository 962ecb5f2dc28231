#include "calculators/loans/pv_calc.h"

// The day count and the two dates are fields 1, 2 and 3 of the table.
TcalcPVAmount::TcalcPVAmount(QWidget* owner)
    : TDayCountCalc(owner,
                    {.DefaultWidth = 406, .DefaultHeight = 467, .HelpContext = 215, .EditPrefix = "oed",
                     .ShowLoanDate = false},
                    1, 2, 3)
{
}
