// The rental income analysis: the window's Calc of a 39-year holding with its schedule grid filled, the
// report of that holding laid out, and a document opened.
#include <unistd.h>

#include <filesystem>
#include <memory>

#include <QApplication>
#include <QDateEdit>
#include <QComboBox>
#include <benchmark/benchmark.h>

#include "calculators/advisers_property/rental_calc.h"
#include "core/common_types.h"
#include "platform/text_format.h"
#include "shell/ez_num_ed.h"

namespace {

// Runs one fixed holding through the rental analysis at three levels: the live window, the report
// alone and the saved document alone. Each benchmark calls Prepare first, then loads the record
// from Holding into a buffer, so their figures describe the same property. Work that is not being
// measured, such as the calculation before the report or the save before the open, is done ahead
// of the timed loop. Day dereferences the result of encodeDate untested, so it must be given a
// real calendar date.
TDateTime Day(int y, int m, int d) { return *platform::text::encodeDate(y, m, d); }

// A mortgaged property with every tax advantage, held from June 2000 to May 2039.
TcalcRentalAnalysisTransferClass Holding()
{
    TcalcRentalAnalysisTransferClass r;
    r.PriceValue = 250000;
    r.BusinessUseValue = 100;
    r.AnnualAppreciationValue = 3;
    r.PV1Value = 200000;
    r.Rate1Value = 6.5f;
    r.NumPmts1Value = 360;
    r.Points1Value = 1;
    r.TaxBracketValue = 28;
    r.MonthlyExpensesValue = 300;
    r.AnnualExpenseIncreaseValue = 2;
    r.PropTaxesValue = 3000;
    r.AnnualPropTaxIncValue = 2;
    r.UsefulLifeValue = 27.5f;
    r.SellingCostsValue = 6;
    r.AllowableLossesValue = 25000;
    r.MonthlyRentsValue = 1800;
    r.AnnualRentIncValue = 3;
    r.OccupancyRateValue = 95;
    r.DepreciationBasisValue = 200000;
    // The two dates lie 38 years and 11 months apart and touch 40 calendar years, 2000 and 2039
    // being partial ones.
    r.ClosingDateValue = Day(2000, 6, 15);
    r.SaleDateValue = Day(2039, 5, 15);
    return r;
}

// The settings are process-wide, so the flag lets every benchmark call this in any order while the
// work happens once. The flag has no lock: call it from one thread.
void Prepare()
{
    static bool prepared = false;
    if (!prepared) {
        platform::text::setCurrent(platform::text::unitedStates());
        InitCommonTypes();
    }
    prepared = true;
}

void BM_RentalWindowCalc39Years(benchmark::State& state)
{
    Prepare();
    auto w = std::make_unique<rental_calc::TcalcRentalAnalysis>();
    w->InitInstance(TInstanceArgs{});
    w->show();
    w->Buffer().SetTransferRec(Holding());
    w->btnUndoClick();  // onto the page
    for (auto _ : state) {
        // Going back to the inputs page gives every pass the same starting point, whichever page
        // the last one ended on.
        w->ShowPage(rental_calc::TcalcRentalAnalysis::pgInputs);
        if (!w->btnCalcClick()) state.SkipWithError("refused");
        // Delivers the events the calculation has queued, so that their cost counts in this pass
        // and they do not pile up over the run.
        QApplication::processEvents();
    }
    state.counters["rows"] = w->Buffer().RowCount();
}
BENCHMARK(BM_RentalWindowCalc39Years)->Unit(benchmark::kMillisecond);

void BM_RentalReport39Years(benchmark::State& state)
{
    Prepare();
    TbufRentalAnalysis b;
    b.SetTransferRec(Holding());
    // The report is drawn from calculated results, so this comes first and stays untimed.
    b.Calculate();
    TSeriesReportContext context;
    context.TemplateFile = std::filesystem::path(TALLYRA_SOURCE_DIR) / "resources" / "reports" / "Rental_calc.FR3";
    for (auto _ : state) benchmark::DoNotOptimize(b.Report(context, true));
}
BENCHMARK(BM_RentalReport39Years)->Unit(benchmark::kMillisecond);

void BM_RentalDocumentOpen(benchmark::State& state)
{
    Prepare();
    const std::string file =
        (std::filesystem::temp_directory_path() / ("tallyra-rental-bench-" + std::to_string(::getpid()) + ".rnt")).string();
    TbufRentalAnalysis b;
    b.SetTransferRec(Holding());
    // Written once; the passes then read the same file into the same buffer, and the file is
    // removed after the last.
    b.SaveToFile(file);
    for (auto _ : state)
        if (!b.LoadFromFile(file)) state.SkipWithError("not read");
    std::filesystem::remove(file);
}
BENCHMARK(BM_RentalDocumentOpen)->Unit(benchmark::kMillisecond);

}  // namespace
