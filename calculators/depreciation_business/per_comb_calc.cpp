/*
 * Supplies the shared single-screen window with its screen model and window settings, here with
 * wider inputs. The constructor body is empty, so everything the window does comes from that model
 * and the base class.
 */
#include "calculators/depreciation_business/per_comb_calc.h"

#include "calculators/depreciation_business/business_screens.h"

TcalcPerComb::TcalcPerComb(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufPerCombScreen>(),
                        // Wider than the others: a count of 20 digits shows whole.
                        {.DefaultWidth = 480,
                         .DefaultHeight = 467,
                         .HelpContext = 5050,
                         .EditPrefix = "oed",
                         .PrintHint = N_("Print"),
                         .ShowLoanDate = false,
                         .InputWidth = 230})
{
}
