/*
 * Hands the shared single-screen window its screen model and a set of window settings. The
 * constructor body is empty, so fields, calculation and commands all come from that model and the
 * base class.
 */
#include "calculators/depreciation_business/mark_up_discount_calc.h"

#include "calculators/depreciation_business/business_screens.h"

TcalcMarkupDiscount::TcalcMarkupDiscount(QWidget* owner)
    : TSingleScreenCalc(owner, std::make_unique<TbufMarkupDiscountScreen>(),
                        {.DefaultWidth = 406,
                         .DefaultHeight = 467,
                         .HelpContext = 5000,
                         .EditPrefix = "oed",
                         .PrintHint = N_("Print"),
                         .ShowLoanDate = false,
                         .KeepsLastCalculation = true})
{
}
