/*
 * Draws a loan schedule as three year-by-year charts on tabs in a modal dialog. The constructor
 * builds the tabs from one table, and the two enums, that table, the charts_ array and the tab
 * positions must all keep the same order, because every lookup goes by index. Execute applies the
 * hint setting, goes back to the first tab, has Plot refill the charts and then blocks in exec().
 * Plot clears the charts before it reads the lines, so an empty schedule leaves them blank.
 */
#include "calculators/amortization/amort_charts_form.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/dialog_helpers.h"
#include "core/cash_schedule.h"
#include "platform/intl.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/window_utils_widgets.h"

using namespace dialog_ui;
using platform::chart::Chart;

namespace {
// These values index kPages and charts_ and are also the tab positions, so a page can be moved
// only by changing the enum and the table together.
enum Page { pAmount, pPercent, pRunning };
// Series numbers follow the order of the addSeries calls in the constructor; Plot passes them to
// addPoint.
enum Series { sInterest, sPrincipal, sPayment };

struct TPage {
    const char* name;
    const char* caption;
    const char* title;
    const char* leftAxis;
};
constexpr TPage kPages[3] = {
    {"chtAmount", N_("Allocation by &Amount"), N_("Amount of Payment Allocated to Principal & Interest Per Year"),
     N_("Amount")},
    {"chtPercent", N_("Allocation by &Percent"), N_("Interest & Principal as a Percentage of the Payment"),
     N_("Percentage")},
    {"chtRunning", N_("&Running Totals"),
     N_("Cumulative Payment Allocation of Principal & Interest Since Loan Origination"), N_("Amount")},
};
}  // namespace

TfrmCharts::TfrmCharts(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCharts"));
    setWindowTitle(qtr(N_("Loan Amortization Charts")));
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    for (int p = 0; p < 3; ++p) {
        auto* chart = new Chart(pages_);
        chart->setObjectName(QString::fromLatin1(kPages[p].name));
        chart->setTitle({qtr(kPages[p].title)});
        chart->setAxisTitle(Chart::Axis::Left, qtr(kPages[p].leftAxis));
        chart->setAxisTitle(Chart::Axis::Bottom, qtr(N_("Year")));
        chart->setLabelFormat(Chart::Axis::Bottom, QStringLiteral("####"));
        // In spite of its name this is the line kind on the percent page; the payment series is a
        // line on every page.
        const Chart::Kind bars = p == pPercent ? Chart::Kind::Line : Chart::Kind::Bar;
        chart->addSeries(QStringLiteral("Interest"), qtr(N_("Interest")), bars, QColor(Qt::red));
        chart->addSeries(QStringLiteral("Principal"), qtr(N_("Principal")), bars, QColor(0, 128, 0));
        chart->addSeries(QStringLiteral("Payment"), qtr(N_("Payment")), Chart::Kind::Line, QColor(Qt::yellow));
        charts_[static_cast<std::size_t>(p)] = chart;
        pages_->addTab(chart, qtr(kPages[p].caption));
    }
    // The chart is looked up when the lambda is called, not when it is made, so the buttons work
    // on the tab open at that moment.
    QHBoxLayout* buttons = ChartDialogButtons(
        this, {}, [this]() -> Chart& { return ChartAt(pages_->currentIndex()); },
        [] { platform::ui::HelpService::instance().showContext(207); });
    auto* v = new QVBoxLayout(this);
    v->addWidget(pages_, 1);
    v->addLayout(buttons);
    resize(627, 493);
    platform::ui::setHelpContext(this, 207);
}

void TfrmCharts::Plot(const TTransactionsList& lines, int periodsPerYear)
{
    for (Chart* c : charts_)
        c->clearAll();
    const int n = lines.Count();
    if (n == 0)
        return;
    // A frequency of 0 would divide by zero below.
    const int ppy = std::max(1, periodsPerYear);
    // A schedule that ends inside a year draws that part-year too, by its last line.
    const int last = n - 1;
    const bool partYear = last > 0 && last % ppy != 0;
    const int wholeYears = n / ppy < 1 ? n : n / ppy;
    const int years = partYear ? last / ppy + 1 : wholeYears;
    charts_[pAmount]->setRange(Chart::Axis::Bottom, 1, years);
    charts_[pRunning]->setRange(Chart::Axis::Bottom, 1, years);
    charts_[pPercent]->setRange(Chart::Axis::Bottom, 0, years);
    // With 31 lines at 12 a year, a start of 12 gives (12, 1), (24, 2) and the part-year (30, 3);
    // a start of 0 puts (0, 0) before them.
    auto yearEnds = [&](int from) {
        std::vector<std::pair<int, double>> ends;  // line index, year
        for (int i = from; i < n; i += ppy)
            ends.emplace_back(i, i / ppy);
        if (partYear)
            ends.emplace_back(last, years);
        return ends;
    };
    // Each year is shown by its last payment line; the loan line (index 0) is no year's.
    for (const auto& [i, x] : yearEnds(ppy)) {
        const TTransactionClass& t = *lines[i];
        charts_[pAmount]->addPoint(sInterest, x, static_cast<double>(t.InterestAccrued));
        charts_[pAmount]->addPoint(sPrincipal, x, static_cast<double>(t.Principal));
        charts_[pAmount]->addPoint(sPayment, x, static_cast<double>(t.Payment));
        charts_[pRunning]->addPoint(sInterest, x, t.TotalInterest);
        charts_[pRunning]->addPoint(sPrincipal, x, t.TotalPrincipal);
        charts_[pRunning]->addPoint(sPayment, x, t.TotalPayments);
    }
    // Shares of each year's payment; a line without a payment is a gap.
    const double gap = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [i, x] : yearEnds(0)) {
        const TTransactionClass& t = *lines[i];
        const double pay = static_cast<double>(t.Payment);
        const bool paid = pay > 0;
        // Interest of 750 in a payment of 1000 plots as 75. The paid test also keeps a zero
        // payment out of the division.
        charts_[pPercent]->addPoint(sInterest, x, paid ? static_cast<double>(t.InterestAccrued) * 100 / pay : gap);
        charts_[pPercent]->addPoint(sPrincipal, x, paid ? static_cast<double>(t.Principal) * 100 / pay : gap);
        charts_[pPercent]->addPoint(sPayment, x, paid ? 100 : gap);
    }
}

int TfrmCharts::Execute(const TTransactionsList& lines, int periodsPerYear, bool showButtonHints)
{
    platform::ui::HintSwitches hints;
    hints.buttonHints = showButtonHints;
    hints.apply(this);
    // A dialog object that is shown again opens on the first page, not on the one last looked at.
    pages_->setCurrentIndex(0);
    Plot(lines, periodsPerYear);
    return exec();
}
