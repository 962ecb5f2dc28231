// The cash-flow document's heavy paths: a 30-year loan solved with its report lines, columns and APR
// detail; expanding and sorting back its 360 payments; a daily schedule of 10,950 rows.
#include <benchmark/benchmark.h>

#include "cashflow/qledger_buffer.h"
#include "core/date_math.h"

namespace {

TBufferInputClass& AddLine(TbufQLedger& doc, int code, TDateTime date, double amount, int count, int frequency) {
    doc.AppendLine(doc.Rows);
    TBufferInputClass& line = *doc.GetLine(doc.LineCount());
    line.KindCode = static_cast<uint8_t>(code);
    line.Date = line.ScheduledDate = date;
    line.Amount = amount;
    line.RefreshAmountText();
    line.Count = static_cast<int16_t>(count);
    line.RefreshCountText();
    line.PmtFreq = static_cast<uint8_t>(frequency);
    doc.UpdateLineEndDate(doc.LineCount());
    return line;
}

// 100,000 at 6 % from 1 Jan 2026 with payments at the frequency; the payment Unknown unless given.
void Loan(TbufQLedger& doc, int payments, int frequency, uint8_t compounding, double payment) {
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

void Report(TbufQLedger& doc) {
    doc.BuildReportLines();
    doc.SetupReportColumns();
    benchmark::DoNotOptimize(doc.GetAprDetail());
}

void BM_QLedgerUnknownPayment360(benchmark::State& state) {
    TbufQLedger doc;
    Loan(doc, 360, 6, 6, 0);
    TBufferInputsList entered;
    doc.Rows.CopyTo(&entered);
    for (auto _ : state) {
        doc.ReplaceLines(&entered);
        benchmark::DoNotOptimize(doc.CalculateUnknown());
        Report(doc);
    }
}
BENCHMARK(BM_QLedgerUnknownPayment360)->Unit(benchmark::kMillisecond);

void BM_QLedgerUnknownRate360(benchmark::State& state) {
    TbufQLedger doc;
    Loan(doc, 360, 6, 6, 599.55);
    TBufferInputsList entered;
    doc.Rows.CopyTo(&entered);
    for (auto _ : state) {
        doc.ReplaceLines(&entered);
        doc.RateUnknown = true;
        benchmark::DoNotOptimize(doc.CalculateUnknown());
        Report(doc);
    }
}
BENCHMARK(BM_QLedgerUnknownRate360)->Unit(benchmark::kMillisecond);

void BM_QLedgerExpandAndSort360(benchmark::State& state) {
    TbufQLedger doc;
    Loan(doc, 360, 6, 6, 599.55);
    TBufferInputsList entered;
    doc.Rows.CopyTo(&entered);
    for (auto _ : state) {
        doc.ReplaceLines(&entered);
        doc.ExpandLines();
        doc.SortLines();
        benchmark::DoNotOptimize(doc.LineCount());
    }
}
BENCHMARK(BM_QLedgerExpandAndSort360)->Unit(benchmark::kMillisecond);

void BM_QLedgerDaily10950(benchmark::State& state) {
    TbufQLedger doc;
    Loan(doc, 10950, 1, 1, 0);
    TBufferInputsList entered;
    doc.Rows.CopyTo(&entered);
    for (auto _ : state) {
        doc.ReplaceLines(&entered);
        benchmark::DoNotOptimize(doc.CalculateUnknown());
        Report(doc);
    }
    state.counters["rows"] = doc.Transactions.Count();
}
BENCHMARK(BM_QLedgerDaily10950)->Unit(benchmark::kMillisecond);

}  // namespace
