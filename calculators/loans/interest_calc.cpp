/*
 * Passes the shared day count screen its window size, format switches and the three fields it
 * keeps in step.
 */
#include "calculators/loans/interest_calc.h"

TcalcInterest::TcalcInterest(QWidget* owner)
    : TDayCountCalc(owner,
                    {.DefaultWidth = 406, .DefaultHeight = 546, .HelpContext = 50, .EditPrefix = "oed",
                     .ShowLoanDate = false, .CountryFormats = {.Rates = false, .DefaultRates = false}},
                    interest_fields::iNumDays, interest_fields::iStart, interest_fields::iEnd)
{
}
