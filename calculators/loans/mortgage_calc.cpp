/*
 * Builds the mortgage window from a TbufMortgageLoan and a spec that sets its size, help topic and
 * results bevel; the hint text comes from LoanLessDownHintLines() instead of being written here.
 */
#include "calculators/loans/mortgage_calc.h"

#include "calculators/loans/automobileloan_calc.h"
#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

TcalcMortgageLoan::TcalcMortgageLoan(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufMortgageLoan>(),
                        {.DefaultHeight = 578, .MinHeight = 500, .HelpContext = 5250, .EditPrefix = "oed",
                         .PrintHint = N_("Print schedule [Ctrl][P]"), .CountryFormats = {.Counts = true},
                         .HintLines = LoanLessDownHintLines(), .ResultsBevel = "bvlSectionTwo"})
{
}
