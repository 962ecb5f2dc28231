// "Loan Amortization Charts": the schedule by year on three pages (allocation by amount, by percent and
// running totals), each year shown by its last payment line; Print prints the page's chart.
#pragma once

#include <array>

#include <QDialog>

class TTransactionsList;
class QTabWidget;
namespace platform::chart {
class Chart;
}

class TfrmCharts : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCharts(QWidget* owner);
    // Plots the lines (periodsPerYear of the payment frequency) and shows the dialog modally.
    int Execute(const TTransactionsList& lines, int periodsPerYear, bool showButtonHints);
    // Plots without showing.
    void Plot(const TTransactionsList& lines, int periodsPerYear);
    platform::chart::Chart& ChartAt(int page) const { return *charts_[static_cast<std::size_t>(page)]; }

private:
    QTabWidget* pages_ = nullptr;
    std::array<platform::chart::Chart*, 3> charts_{};
};
