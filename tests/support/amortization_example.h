// The example loan of the amortization tests: 100,000 at 6 % over 360 monthly payments, lent on 1 April 2007
// with the first payment on 1 May 2007 (PMT(6%/12, 360, -100000) = 599.55 in a spreadsheet); and the United
// States formats with M/d/yyyy dates that the amortization texts are checked in.
#pragma once

#include <cstdint>
#include <memory>

#include "core/date_math.h"
#include "core/masks_unit.h"
#include "documents/schedule_records.h"
#include "platform/text_format.h"

namespace amort_test {

inline void UseAmortizationFormats()
{
    platform::text::setCurrent(platform::text::unitedStates());
    InstallMasks(std::make_unique<TMasks>(1, "M/d/yyyy"));
}

// The example with other values where given; the one left 0 is the one the buffer solves.
inline TcalcAmortTransferRec ExampleLoan(double amount = 100000, int periods = 360, float rate = 6, double payment = 0,
                                         int method = 0, int pyr = 5, int cmp = 6)
{
    TcalcAmortTransferRec r;
    r.oedPVValue = amount;
    r.oedNumPmtsValue = static_cast<std::uint16_t>(periods);
    r.oedRateValue = rate;
    r.oedPmtValue = payment;
    r.oedOrgDateValue = date_math::Encode(2007, 4, 1);
    r.oedFirstPmtDateValue = date_math::Encode(2007, 5, 1);
    r.cbxPYRXfer = pyr;
    r.cbxPYRText = "Monthly";
    r.cbxCmpPYRXfer = cmp;
    r.cbxAmortMthdXfer = method;
    return r;
}

}  // namespace amort_test
