/*
 * Sets up a single-screen calculator window by handing the shared base its own TbufEOQScreen and
 * fixed start values.
 */
#include "calculators/depreciation_business/eoq_calc.h"

#include "calculators/depreciation_business/business_screens.h"

TcalcEOQ::TcalcEOQ(QWidget* owner)
    : TSingleScreenCalc(
          owner, std::make_unique<TbufEOQScreen>(),
          {.DefaultWidth = 406, .DefaultHeight = 467, .HelpContext = 297, .EditPrefix = "oed", .ShowLoanDate = false})
{
}
