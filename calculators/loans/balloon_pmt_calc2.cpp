/*
 * Hands the balloon payment buffer to the shared window, with "ped" as edit prefix.
 */
#include "calculators/loans/balloon_pmt_calc2.h"

#include "calculators/loans/loan_buffers.h"

TcalcBallPmt::TcalcBallPmt(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufBalloonPmt>(),
                        {.HelpContext = 92, .EditPrefix = "ped", .ShowLoanDate = true})
{
}
