/*
 * Hands the TbufAffHse buffer to the shared single-screen window, which owns it from then on, and
 * switches the loan date off.
 */
#include "calculators/loans/affd_hse_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

TcalcAffHse::TcalcAffHse(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufAffHse>(),
                        {.HelpContext = 214, .EditPrefix = "oed", .PrintHint = N_("Print schedule [Ctrl][P]"),
                         .ShowLoanDate = false, .CountryFormats = {.DefaultRates = false, .Counts = true}})
{
}
