/*
 * Opens the single-screen window over TbufEquivalentRate, asking for five rate decimals, the same
 * number the buffer's own table sets.
 */
#include "calculators/loans/equrate_calc.h"

#include "calculators/loans/interest_buffers.h"

TcalcEquivalentRate::TcalcEquivalentRate(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufEquivalentRate>(),
                        {.DefaultWidth = 406, .DefaultHeight = 546, .HelpContext = 298, .EditPrefix = "oed",
                         .ShowLoanDate = false, .CountryFormats = {.RateDecimals = 5}})
{
}
