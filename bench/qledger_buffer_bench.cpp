// The cash-flow document's heavy paths: a 30-year loan solved with its report lines, columns and APR
// detail; expanding and sorting back its 360 payments (also through the grid's commands, with the undo);
// a daily schedule of 10,950 rows.
#include <benchmark/benchmark.h>

#include "bench/qledger_bench_fixture.h"
#include "cashflow/qledger_buffer.h"
#include "cashflow/qledger_line_commands.h"
#include "core/date_math.h"

namespace {

// A loan whose lines every run starts again from: the lines as entered, before any calculation.
struct EnteredLoan {
    TbufQLedger doc;
    TBufferInputsList entered;

    EnteredLoan(int payments, int frequency, uint8_t compounding, double payment)
    {
        qledger_bench::Loan(doc, payments, frequency, compounding, payment);
        doc.Rows.CopyTo(&entered);
    }
    TbufQLedger& Restart()
    {
        doc.ReplaceLines(&entered);
        return doc;
    }
};

void Report(TbufQLedger& doc) {
    doc.BuildReportLines();
    doc.SetupReportColumns();
    benchmark::DoNotOptimize(doc.GetAprDetail());
}

void BM_QLedgerUnknownPayment360(benchmark::State& state) {
    EnteredLoan loan(360, 6, 6, 0);
    for (auto _ : state) {
        TbufQLedger& doc = loan.Restart();
        benchmark::DoNotOptimize(doc.CalculateUnknown());
        Report(doc);
    }
}
BENCHMARK(BM_QLedgerUnknownPayment360)->Unit(benchmark::kMillisecond);

void BM_QLedgerUnknownRate360(benchmark::State& state) {
    EnteredLoan loan(360, 6, 6, 599.55);
    for (auto _ : state) {
        TbufQLedger& doc = loan.Restart();
        doc.RateUnknown = true;
        benchmark::DoNotOptimize(doc.CalculateUnknown());
        Report(doc);
    }
}
BENCHMARK(BM_QLedgerUnknownRate360)->Unit(benchmark::kMillisecond);

void BM_QLedgerExpandAndSort360(benchmark::State& state) {
    EnteredLoan loan(360, 6, 6, 599.55);
    for (auto _ : state) {
        TbufQLedger& doc = loan.Restart();
        doc.ExpandLines();
        doc.SortLines();
        benchmark::DoNotOptimize(doc.LineCount());
    }
}
BENCHMARK(BM_QLedgerExpandAndSort360)->Unit(benchmark::kMillisecond);

// The grid's commands on the same loan: its 360 payments expanded, sorted back into one line, and the
// sort undone (the expanded lines again). Aim: under 10 ms.
void BM_QLedgerExpandSortUndo360(benchmark::State& state) {
    EnteredLoan loan(360, 6, 6, 599.55);
    TQLedgerLineCommands commands(loan.doc);
    for (auto _ : state) {
        TbufQLedger& doc = loan.Restart();
        commands.Expand(0, 0);
        commands.Sort();
        commands.Undo();
        benchmark::DoNotOptimize(doc.LineCount());
    }
}
BENCHMARK(BM_QLedgerExpandSortUndo360)->Unit(benchmark::kMillisecond);

void BM_QLedgerDaily10950(benchmark::State& state) {
    EnteredLoan loan(10950, 1, 1, 0);
    for (auto _ : state) {
        TbufQLedger& doc = loan.Restart();
        benchmark::DoNotOptimize(doc.CalculateUnknown());
        Report(doc);
    }
    state.counters["rows"] = loan.doc.Transactions.Count();
}
BENCHMARK(BM_QLedgerDaily10950)->Unit(benchmark::kMillisecond);

}  // namespace
