/*
 * Shows the lease or buy break-even charts on three tabs, each drawing the net purchase cost and
 * the net lease cost as two lines. The constructor builds empty charts from the kChartPages table,
 * and Plot fills them with points that LeaseBuyChart works out. One number serves as table row,
 * tab index and position in charts_, so these must stay in step. Plot can be called again after a
 * new calculation, since it clears each chart first.
 */
#include "calculators/advisers_property/ls_buy_charts_form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/window_utils_widgets.h"

using platform::chart::Chart;
using platform::ui::q;
using platform::ui::qtr;

namespace {

// Describes one tab. The texts are kept untranslated, as the table is built once, and go through
// qtr when the constructor uses them. purchaseVaries tells which of the two lines moves with the
// bottom axis.
struct TChartPage {
    const char* name;
    const char* tab;
    const char* title;
    const char* subtitle;
    const char* bottom;
    const char* left;
    TLeaseBuyChartKind kind;
    bool purchaseVaries;
};
const TChartPage kChartPages[3] = {
    {"chtAssetPxVaries", N_("&Asset Price Varies"), N_("Break Even Point as Asset Price Varies"),
     N_("Negotiate for an asset price (bottom axis) so that financing equals leasing."), N_("Financed Asset Price"),
     N_("Total Net Lease Cost"), TLeaseBuyChartKind::AssetPrice, true},
    {"chtLoanRateVaries", N_("&Loan Rate Varies"), N_("Break Even Point as Loan Interest Rate Varies"),
     N_("Negotiate for an interest rate (bottom axis) so that financing equals leasing. "),
     N_("Finance Interest Rate"), N_("Total Net Lease Cost"), TLeaseBuyChartKind::LoanRate, true},
    {"chtLeasePmtVaries", N_("Lease Payment &Varies"), N_("Break Even Point as Lease Payment Varies"),
     N_("Negotiate for a periodic lease payment amount (bottom axis) so that leasing equals financing."),
     N_("Periodic Lease Payment Amounts"), N_("Net Financiing Cost"), TLeaseBuyChartKind::LeasePayment, false},
};
// Series numbers as addPoint takes them; they follow the order of the addSeries calls in the
// constructor, purchase first.
enum { sPurchase, sLease };

}  // namespace

TfrmLeaseBuyCharts::TfrmLeaseBuyCharts(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmLeaseBuyCharts"));
    setWindowTitle(qtr("Lease v. Buy Charts"));
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    for (int p = 0; p < 3; ++p) {
        auto* chart = new Chart;
        chart->setObjectName(QString::fromLatin1(kChartPages[p].name));
        chart->setTitle({qtr(kChartPages[p].title), qtr(kChartPages[p].subtitle)});
        chart->setAxisTitle(Chart::Axis::Bottom, qtr(kChartPages[p].bottom));
        chart->setAxisTitle(Chart::Axis::Left, qtr(kChartPages[p].left));
        chart->addSeries(QStringLiteral("Purchase"), qtr("Net Purchase Cost"), Chart::Kind::Line, QColor(Qt::red));
        chart->addSeries(QStringLiteral("Lease"), qtr("Net Lease Cost"), Chart::Kind::Line, QColor(0, 128, 0));
        // Kept so that ChartAt can reach the chart by tab number; the tab widget becomes its
        // owner.
        charts_[static_cast<std::size_t>(p)] = chart;
        pages_->addTab(chart, qtr(kChartPages[p].tab));
    }
    // This dialog's Help has no topic of its own.
    QHBoxLayout* buttons = ChartDialogButtons(this, {.print = N_("Print"), .help = N_("Help")},
                                              [this]() -> Chart& { return ChartAt(pages_->currentIndex()); }, {});
    auto* status = new QStatusBar;
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);  // the dialog keeps its size
    auto* v = new QVBoxLayout(this);
    v->addWidget(pages_, 1);
    v->addLayout(buttons);
    v->addWidget(status);
    setFixedSize(632, 493);
}

// Redraws the three tabs from one calculation. The same inputs and costs go to LeaseBuyChart each
// time; the page's kind selects what is varied.
void TfrmLeaseBuyCharts::Plot(const TadvLeaseBuyTransferRec& inputs, long double purchaseCost, long double leaseCost,
                              long double interest)
{
    for (int p = 0; p < 3; ++p) {
        const TChartPage& page = kChartPages[p];
        const TLeaseBuyChart c = LeaseBuyChart(page.kind, inputs, purchaseCost, leaseCost, interest);
        Chart& chart = ChartAt(p);
        chart.clearAll();
        // The moving line depends on the page: with the asset price or loan rate it is the
        // purchase (series 0) and the lease is constant, while on the lease payment page the lease
        // (series 1) moves and the purchase is constant.
        const int varying = page.purchaseVaries ? sPurchase : sLease;
        const int constant = page.purchaseVaries ? sLease : sPurchase;
        for (const auto& point : c.Varying) chart.addPoint(varying, point.x, point.y);
        for (const auto& point : c.Constant) chart.addPoint(constant, point.x, point.y);
        // Without varying points there is no curve to fit, so the axis limits are not applied.
        if (!c.Varying.empty()) {
            chart.setRange(Chart::Axis::Left, c.LeftMin, c.LeftMax);
            chart.setRange(Chart::Axis::Bottom, c.BottomMin, c.BottomMax);
        }
    }
}
