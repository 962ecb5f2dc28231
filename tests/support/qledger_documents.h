// Cash-flow documents the tests and benchmarks build: event lines added one at a time, and the 8 % loan of
// the report and export tests. PMT(8%/12, 36, -10000) = 313.36 in a spreadsheet.
#pragma once

#include <cstdint>

#include "cashflow/qledger_buffer.h"
#include "platform/types.h"
#include "tests/support/civil_date.h"

namespace qledger_test {

// A line of kind code on date at the end of doc, with its texts as the grid would show them; frequency is
// the payment-period code (6 monthly).
inline TBufferInputClass& AddLine(TbufQLedger& doc, int code, TDateTime date, double amount, int count,
                                  int frequency = 6)
{
    doc.AppendLine(doc.Rows);
    TBufferInputClass& line = *doc.GetLine(doc.LineCount());
    line.KindCode = static_cast<std::uint8_t>(code);
    line.Date = line.ScheduledDate = date;
    line.RefreshDateText();
    line.Amount = amount;
    line.RefreshAmountText();
    line.Count = static_cast<std::int16_t>(count);
    line.RefreshCountText();
    line.PmtFreq = static_cast<std::uint8_t>(frequency);
    line.FrequencyIndex = frequency - 1;
    doc.UpdateLineEndDate(doc.LineCount());
    return line;
}

// Monthly compounding and the nominal rate in percent, on a 365-day year unless yearLength says another
// (0 360 days).
inline void MonthlyCompounding(TbufQLedger& doc, double ratePercent, int yearLength = 2)
{
    doc.YearLength = static_cast<std::uint8_t>(yearLength);
    doc.DefaultCompounding = doc.Compounding = doc.CompoundingChoice = 6;
    doc.SetAnnualRate(ratePercent);
}

// 10,000 lent on 1 January 2026 (line 1) at 8 %, 36 monthly payments from 1 February (line 2, which comes
// back); not calculated.
inline TBufferInputClass& EightPercentLoan(TbufQLedger& doc, double payment = 313.36)
{
    MonthlyCompounding(doc, 8);
    AddLine(doc, 8, Date(2026, 1, 1), 10000, 1);
    return AddLine(doc, 9, Date(2026, 2, 1), payment, 36);
}

}  // namespace qledger_test
