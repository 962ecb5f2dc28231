// The example calculations of the series tests and benchmarks: 1,000 and 100 a month for 12 months at 6 %
// from 2024-01-15; 100,000 less 1,000 a month at 6 % from 2024-01-01; 12 monthly 1,000 at 12 % from
// 2024-01-01.
#pragma once

#include <cstdint>

#include "core/date_math.h"
#include "documents/schedule_records.h"

namespace series_examples {

inline TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

// The defaults give the 2,295.23 example that the text and report tests spell out, so changing one
// breaks their literal expectations.
inline TcalcFVTransferRec FVExample(int method = 0, double pv = 1000, double deposit = 100, int periods = 12,
                                    float rate = 6)
{
    TcalcFVTransferRec r;
    r.oedPVValue = pv;
    r.oedDepositValue = deposit;
    // Narrows to 16 bits: period counts above 32,767 would not survive the cast.
    r.oedNumPmtsValue = static_cast<std::int16_t>(periods);
    r.oedRateValue = rate;
    r.oedStartingDateValue = D(2024, 1, 15);
    // The expected texts show both this selection and the next as "Monthly" although the numbers
    // differ, so one must not be copied into the other.
    r.cbxPYRXfer = 5;
    r.cbxCmpPYRXfer = 6;
    r.cbxPmtMthdXfer = method;
    return r;
}

// A negative flow is a withdrawal. Inflation and tax default to zero, which keeps the after-tax
// total equal to the net cash flow.
inline TcalcAnnuityTransferRec AnnuityExample(double flow = -1000, float inflation = 0, float tax = 0)
{
    TcalcAnnuityTransferRec r;
    r.oedPVValue = 100000;
    r.oedWithdrawalValue = flow;
    r.oedRateValue = 6;
    r.oedStartingDateValue = D(2024, 1, 1);
    r.cbxPYRXfer = 5;
    r.cbxCmpPYRXfer = 6;
    r.oedInflationRateValue = inflation;
    r.oedTaxRateValue = tax;
    return r;
}

// The amount is positive here, unlike the annuity's withdrawal.
inline TcalcPVSeriesTransferRec PVExample(double amount = 1000, int periods = 12, float rate = 12)
{
    TcalcPVSeriesTransferRec r;
    r.oedCashFlowAmountValue = amount;
    r.oedNumPmtsValue = static_cast<std::int16_t>(periods);
    r.oedRateValue = rate;
    r.oedStartDateValue = D(2024, 1, 1);
    r.cbxPYRXfer = 5;
    r.cbxCmpPYRXfer = 6;
    return r;
}

}  // namespace series_examples
