/*
 * Sets up the automobile loan window over its buffer, which the base class then owns, and supplies
 * the hint lines through a free function that a similar window can call too.
 */
#include "calculators/loans/automobileloan_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

// Builds a new list on each call, so callers share no state.
std::vector<TSSHintLine> LoanLessDownHintLines()
{
    return {{.After = "LoanAmount", .Label = "lHelpText0", .Bevel = "bvlSectionOne"},
            {.After = "Pmt", .Label = "lHelpText1"}};
}

TcalcAutomobileLoan::TcalcAutomobileLoan(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufAutomobileLoan>(),
                        {.DefaultHeight = 578, .MinHeight = 500, .HelpContext = 5230, .EditPrefix = "oed",
                         .PrintHint = N_("Print schedule [Ctrl][P]"), .CountryFormats = {.Counts = true},
                         .HintLines = LoanLessDownHintLines(), .ResultsBevel = "bvlSectionTwo"})
{
}
