#include "calculators/loans/automobileloan_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/intl.h"

TcalcAutomobileLoan::TcalcAutomobileLoan(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufAutomobileLoan>(),
                        {.DefaultHeight = 578, .MinHeight = 500, .HelpContext = 5230, .EditPrefix = "oed",
                         .PrintHint = N_("Print schedule [Ctrl][P]"), .CountryFormats = {.Counts = true}})
{
}
