// Cash-flow documents the benchmarks share: a loan with points and fees and a series of payments.
#pragma once

#include "cashflow/qledger_buffer.h"
#include "core/date_math.h"
#include "tests/support/qledger_documents.h"

namespace qledger_bench {

using qledger_test::AddLine;

// 100,000 at 6 % from 1 Jan 2026 with payments at the frequency; the payment Unknown unless given.
inline void Loan(TbufQLedger& doc, int payments, int frequency, uint8_t compounding, double payment) {
    doc.YearLength = 2;
    doc.DefaultCompounding = doc.Compounding = doc.CompoundingChoice = compounding;
    doc.SetAnnualRate(6);
    doc.PointsPercent = 1;
    doc.OtherCharges = 500;
    AddLine(doc, 8, date_math::Encode(2026, 1, 1), 100000, 1, 6).NoteText = "Points and Fees";
    TBufferInputClass& series = AddLine(doc, 9, frequency == 6 ? date_math::Encode(2026, 2, 1) : date_math::Encode(2026, 1, 2),
                                        payment, payments, frequency);
    if (payment == 0) {
        series.AmountText = kUnknownText;
        series.Unknown = -1;
    }
}

}  // namespace qledger_bench
