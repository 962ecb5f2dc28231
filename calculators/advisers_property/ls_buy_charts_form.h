// The lease versus buy sensitivity charts: the asset price, the loan rate and the lease payment each varied
// from half to one and a half times its entered value, the net purchase cost against the net lease cost.
#pragma once

#include <array>

#include <QDialog>

#include "calculators/advisers_property/lease_buy_buffer.h"

class QTabWidget;
namespace platform::chart {
class Chart;
}

class TfrmLeaseBuyCharts : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLeaseBuyCharts(QWidget* owner = nullptr);

    // Draws the three charts from the inputs and results of a calculation.
    void Plot(const TadvLeaseBuyTransferRec& inputs, long double purchaseCost, long double leaseCost,
              long double interest);
    platform::chart::Chart& ChartAt(int tab) const { return *charts_.at(static_cast<std::size_t>(tab)); }

private:
    QTabWidget* pages_ = nullptr;
    std::array<platform::chart::Chart*, 3> charts_{};
};
