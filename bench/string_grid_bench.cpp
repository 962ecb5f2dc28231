// The string grid filled with 11,000 rows of eight columns, shown and scrolled to its last row, beside
// a plain table view over a standard item model doing the same (the peer).
#include <QApplication>
#include <QStandardItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "platform/widgets/string_grid.h"

namespace {

constexpr int kRows = 11000;
const QStringList kRow = {"01/01/2024", "1,234.56", "12.34", "1,222.22", "99,999.99", "", ""};

void BM_StringGridFill11000(benchmark::State& state)
{
    for (auto _ : state) {
        platform::ui::StringGrid grid;
        grid.setShape(kRows + 1, 8, 1, 1);
        for (int r = 1; r <= kRows; ++r)
            grid.setRow(r, QStringList{QString::number(r)} + kRow);
        grid.resize(700, 500);
        grid.show();
        grid.setCurrentCell(kRows, 3);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StringGridFill11000)->Unit(benchmark::kMillisecond);

void BM_TableViewFill11000(benchmark::State& state)
{
    for (auto _ : state) {
        QStandardItemModel model(kRows, 8);
        for (int r = 0; r < kRows; ++r) {
            model.setItem(r, 0, new QStandardItem(QString::number(r + 1)));
            for (int c = 0; c < kRow.size(); ++c)
                model.setItem(r, c + 1, new QStandardItem(kRow[c]));
        }
        QTableView view;
        view.setModel(&model);
        view.resize(700, 500);
        view.show();
        view.setCurrentIndex(model.index(kRows - 1, 3));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_TableViewFill11000)->Unit(benchmark::kMillisecond);

}  // namespace
