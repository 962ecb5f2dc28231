/*
 * Opens the single-screen window over TbufROI with the country formats for rates off; the buffer's
 * table gives its percentages one decimal.
 */
#include "calculators/loans/int_rate_calc.h"

#include "calculators/loans/interest_buffers.h"

TcalcIntRate::TcalcIntRate(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufROI>(),
                        {.DefaultWidth = 406, .DefaultHeight = 467, .HelpContext = 218, .EditPrefix = "oed",
                         .ShowLoanDate = false, .InputWidth = 120,
                         .CountryFormats = {.Rates = false, .DefaultRates = false}})
{
}
