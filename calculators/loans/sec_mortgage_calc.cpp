/*
 * Sets up the bridge loan window by handing the shared window a TbufSecondMortgage, and asks for
 * its stored bounds to be restored always.
 */
#include "calculators/loans/sec_mortgage_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

TcalcSecMortgage::TcalcSecMortgage(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufSecondMortgage>(),
                        {.HelpContext = 251, .EditPrefix = "oed", .PrintHint = N_("Print schedule [Ctrl][P]"),
                         .ShowLoanDate = false, .CountryFormats = {.Counts = true},
                         .AlwaysRestoresBounds = true})
{
}
