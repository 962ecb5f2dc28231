/*
 * Sets up the remaining-balance window by handing the shared window a TbufRemainingBalance and a
 * schedule print hint, with the loan date hidden.
 */
#include "calculators/loans/remain_bal_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

TcalcRemBal::TcalcRemBal(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufRemainingBalance>(),
                        {.HelpContext = 91, .EditPrefix = "oed", .PrintHint = N_("Print schedule [Ctrl][P]"),
                         .ShowLoanDate = false, .CountryFormats = {.Counts = true}})
{
}
