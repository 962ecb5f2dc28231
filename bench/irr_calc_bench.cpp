// The IRR window's Calc on 360 monthly rows (target under 16 ms): the rows handed to the buffer and
// solved; and the same after the rows were refilled from a document. Files it refuses (a 50 MB import,
// a record that claims more periods than it holds) should cost no more than that refill.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "calculators/investment/cash_flows_calc.h"
#include "calculators/investment/irr_calc.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"

namespace {

// 100,000 lent, then 360 monthly payments of 599.55 (6 % a year), saved as a document.
QString LoanDocument(const QTemporaryDir& dir)
{
    TbufIRR irr;
    irr.Settings = nullptr;
    const TDateTime start = 45658;  // 2025-01-01
    irr.TransferRec.PVValue = -100000;
    irr.TransferRec.NumPmtsValue = 360;
    irr.TransferRec.StartDateValue = start;
    irr.AddCashFlow(true, "", start, -100000);
    for (int i = 1; i <= 360; ++i)
        irr.AddCashFlow(false, "Payment", start + i * 30.4375, 599.55L);
    const QString path = dir.filePath(QStringLiteral("loan.irr"));
    irr.SaveToFile(path.toStdString());
    return path;
}

std::unique_ptr<TcalcIRR> LoanWindow(const QString& document)
{
    // No box may wait for an answer: the messages go to the error output, questions take "No".
    platform::ui::setErrorSink([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    platform::ui::setAskAnswer(QMessageBox::No);
    auto w = std::make_unique<TcalcIRR>();
    w->InitInstance({});
    w->Documents().OpenNamedFile(document);
    return w;
}

void BM_IrrWindowCalc360(benchmark::State& state)
{
    QTemporaryDir dir;
    auto w = LoanWindow(LoanDocument(dir));
    for (auto _ : state)
        w->btnCalcClick();
    state.counters["rows"] = static_cast<double>(w->Rows().Rows.size());
    state.counters["irr"] = static_cast<double>(w->findChild<TcoNumEdit*>("pedIRR")->NumericValue());
}
BENCHMARK(BM_IrrWindowCalc360)->Unit(benchmark::kMillisecond);

void BM_IrrWindowRefillAndCalc360(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString document = LoanDocument(dir);
    auto w = LoanWindow(document);
    for (auto _ : state) {
        w->Documents().OpenNamedFile(document);
        w->btnCalcClick();
    }
    state.counters["rows"] = static_cast<double>(w->Rows().Rows.size());
}
BENCHMARK(BM_IrrWindowRefillAndCalc360)->Unit(benchmark::kMillisecond);

void BM_IrrWindowImportRefused50MB(benchmark::State& state)
{
    QTemporaryDir dir;
    auto w = LoanWindow(LoanDocument(dir));
    const QString huge = dir.filePath(QStringLiteral("huge.csv"));
    std::ofstream(huge.toStdString()) << "01/01/2020,-100\n";
    std::filesystem::resize_file(huge.toStdString(), 50u << 20);
    TcalcCashFlowsBase::setFileAnswer([&](bool, const QString&) { return huge; });
    platform::ui::setErrorSink([](const QString&) {});
    for (auto _ : state)
        w->findChild<QAction*>(QStringLiteral("mnuFileImport"))->trigger();
    TcalcCashFlowsBase::setFileAnswer(nullptr);
    state.counters["rows"] = static_cast<double>(w->Rows().Rows.size());
}
BENCHMARK(BM_IrrWindowImportRefused50MB)->Unit(benchmark::kMillisecond);

}  // namespace
