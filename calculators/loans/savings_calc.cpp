#include "calculators/loans/savings_calc.h"

#include "calculators/loans/loan_buffers.h"

TcalcSavings::TcalcSavings(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufSavings>(),
                        {.HelpContext = 6830, .EditPrefix = "ped", .ShowLoanDate = false})
{
}
