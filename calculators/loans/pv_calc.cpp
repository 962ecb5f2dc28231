/*
 * Sets up the present-value window by telling the day-count base which fields hold the days, the
 * start and the end.
 */
#include "calculators/loans/pv_calc.h"

TcalcPVAmount::TcalcPVAmount(QWidget* owner)
    : TDayCountCalc(owner,
                    {.DefaultWidth = 406, .DefaultHeight = 467, .HelpContext = 215, .EditPrefix = "oed",
                     .ShowLoanDate = false, .CountryFormats = {.Rates = false, .DefaultRates = false}},
                    pv_fields::pNumDays, pv_fields::pStart, pv_fields::pEnd)
{
}
