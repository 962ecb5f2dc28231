/*
 * Hands the accelerated payment buffer to the shared single-screen window, which owns it from then
 * on, together with the window's fixed options.
 */
#include "calculators/loans/accel_pmt_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

TcalcAccPmt::TcalcAccPmt(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufAcceleratedPmt>(),
                        {.HelpContext = 32, .EditPrefix = "oed", .PrintHint = N_("Print schedule [Ctrl][P]"),
                         .CountryFormats = {.DefaultRates = false, .Counts = true}})
{
}
