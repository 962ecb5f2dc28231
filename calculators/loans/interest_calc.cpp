#include "calculators/loans/interest_calc.h"

// The day count and the two dates are fields 1, 3 and 4 of the table.
TcalcInterest::TcalcInterest(QWidget* owner)
    : TDayCountCalc(owner,
                    {.DefaultWidth = 406, .DefaultHeight = 546, .HelpContext = 50, .EditPrefix = "oed",
                     .ShowLoanDate = false},
                    1, 3, 4)
{
}
