/*
 * Sets up the loan window by handing the shared single-screen window a TbufLoan, a schedule print
 * hint and the loan date display.
 */
#include "calculators/loans/loan_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

TcalcLoan::TcalcLoan(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufLoan>(),
                        {.HelpContext = 8, .EditPrefix = "oed", .PrintHint = N_("Print schedule [Ctrl][P]"),
                         .ShowLoanDate = true, .CountryFormats = {.Counts = true}})
{
}
