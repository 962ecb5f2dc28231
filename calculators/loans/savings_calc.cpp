/*
 * Runs the savings window on a TbufSavings and, when results are shown, explains a solved deposit
 * that came out negative.
 */
#include "calculators/loans/savings_calc.h"

#include "calculators/loans/loan_buffers.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qstring_helpers.h"

TcalcSavings::TcalcSavings(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufSavings>(),
                        {.HelpContext = 6830, .EditPrefix = "ped", .ShowLoanDate = false})
{
}

void TcalcSavings::ResultsShown()
{
    // The constructor installed a TbufSavings, so this downcast matches the buffer's real type.
    const auto& b = static_cast<const TbufSavings&>(Buffer());
    const auto& r = b.TransferRec;
    // The message needs a solved payment, not a typed one: 10,000 saved, a goal of 12,000 and a
    // solved -35.00 bring it up.
    if (b.SolvedCode() == ukPayment && r.Pmt < 0.01 && r.FV > r.PV)
        platform::ui::ask(this, platform::ui::Box::Information,
                          platform::ui::qtr("No Additional Savings Required.\n\n"
                                            "The negative 'savings amount' indicates\n"
                                            "the amount you can start withdrawing\n"
                                            "and still reach your goal amount."));
}
