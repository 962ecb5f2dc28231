// The cash-flow window's charts page: three charts of the computed schedule, by row for schedules of up
// to two calendar years and by year otherwise, from the points the rules build.
#include <QTabWidget>
#include <QVBoxLayout>

#include "cashflow/qledger_front.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_rules.h"
#include "platform/widgets/chart.h"

using namespace qledger_ui;
using platform::chart::Chart;

namespace {

struct SeriesDef {
    const char* name;
    Chart::Kind kind;
    // Kept as the plain Qt enumeration so that the tables can be constexpr; MakeChart turns it
    // into a QColor.
    Qt::GlobalColor colour;
    bool marks;
};

// Each chart's series in its drawing order.
constexpr SeriesDef kAmount[] = {{"Series11", Chart::Kind::Bar, Qt::blue, true},
                                 {"Series2", Chart::Kind::Bar, Qt::green, false},
                                 {"Series3", Chart::Kind::Line, Qt::yellow, false},
                                 {"Series1", Chart::Kind::Bar, Qt::red, false}};
// The order here is the drawing order, not the order of the numbers in the names; lookups go by
// name, so it can change without touching FillCharts.
constexpr SeriesDef kPercent[] = {{"Series8", Chart::Kind::Line, Qt::yellow, false},
                                  {"Series4", Chart::Kind::Line, Qt::red, false},
                                  {"Series5", Chart::Kind::Line, Qt::green, false}};
// The kinds of Series6, Series7 and Series10 are only starting values, because FillCharts sets
// them again at each fill; Series9 stays a line for both kinds of schedule.
constexpr SeriesDef kRunning[] = {{"Series9", Chart::Kind::Line, Qt::yellow, false},
                                  {"Series6", Chart::Kind::Bar, Qt::red, false},
                                  {"Series7", Chart::Kind::Bar, Qt::green, false},
                                  {"Series10", Chart::Kind::Bar, Qt::blue, true}};

// N is deduced from the table, so a row added to a table needs no count changed here.
template <std::size_t N>
Chart* MakeChart(const char* name, const SeriesDef (&defs)[N])
{
    auto* chart = new Chart;
    chart->setObjectName(QString::fromLatin1(name));
    // The series title is left empty because it depends on the kind of schedule, which is known
    // only when FillCharts runs.
    for (const SeriesDef& d : defs)
        chart->addSeries(QString::fromLatin1(d.name), QString(), d.kind, QColor(d.colour), d.marks);
    chart->setLabelFormat(Chart::Axis::Bottom, QStringLiteral("####"));
    return chart;
}

// Appends to whatever the series already holds, so a second fill without ClearCharts before it
// would draw every point twice.
void Fill(Chart* chart, const char* series, const std::vector<qledger_rules::TChartPoint>& points)
{
    const int index = chart->series(QString::fromLatin1(series));
    for (const auto& p : points)
        chart->addPoint(index, p.X, p.Y);
}

// The translation happens here, so callers pass the source text marked with N_ and not text
// already translated.
void Title(Chart* chart, const char* series, const char* title)
{
    chart->setSeriesTitle(chart->series(QString::fromLatin1(series)), qtr(title));
}

}  // namespace

void TQLedgerFront::buildChartsPage(QWidget* page)
{
    pgCharts_ = new QTabWidget;
    pgCharts_->setObjectName(QStringLiteral("pgCharts"));
    chtPIAllocation_ = MakeChart("chtPIAllocation", kAmount);
    chtPIAllocationPct_ = MakeChart("chtPIAllocationPct", kPercent);
    chtRunningTotals_ = MakeChart("chtRunningTotals", kRunning);
    pgCharts_->addTab(chtPIAllocation_, qtr(N_("Allocation by Amount")));
    pgCharts_->addTab(chtPIAllocationPct_, qtr(N_("Allocation by Percent")));
    pgCharts_->addTab(chtRunningTotals_, qtr(N_("Running Totals")));
    // The property gives each tab a fixed name that does not change with the translated caption.
    pgCharts_->widget(0)->setProperty("tab", QStringLiteral("tbsAmout"));
    pgCharts_->widget(1)->setProperty("tab", QStringLiteral("tbsAllocationPct"));
    pgCharts_->widget(2)->setProperty("tab", QStringLiteral("tbsRunningTotals"));
    // The layout belongs to the page, and adding the tab widget makes the page its parent, so the
    // page owns the charts and deletes them with itself.
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pgCharts_);
}

// Only the contents may go: FillCharts looks the series up by name right after this call, so they
// have to survive it.
void TQLedgerFront::ClearCharts()
{
    for (Chart* c : {chtPIAllocation_, chtPIAllocationPct_, chtRunningTotals_})
        c->clearAll();
}

void TQLedgerFront::FillCharts()
{
    ClearCharts();
    const TbufQLedger& doc = *document_;
    // An investment is a schedule whose line 1 deposits or withdraws, the rule the document's own flag
    // follows; that flag is set only by a balance computation, so a schedule just calculated is asked here.
    const TBufferInputClass* first = doc.LineCount() > 0 ? doc.GetLine(1) : nullptr;
    // A schedule without lines leaves first null and takes the debt wording.
    const bool investment = first && TbufQLedger::IsDepositWithdrawalCode(first->KindCode);
    // Both branches title every series, so nothing from the schedule shown before is left
    // standing. Series2, for example, reads Deposits for an investment and Principal for a loan.
    if (investment) {
        chtPIAllocation_->setTitle({qtr(N_("Change in Deposits, Withdrawals, Interest and Balance"))});
        chtPIAllocationPct_->setTitle({qtr(N_("Deposits and Withdrawals as a Percentage of the Balance"))});
        chtRunningTotals_->setTitle({qtr(N_("Cumulative Totals for Deposits, Withdrawals and Interest, Plus Current Balance"))});
        Title(chtPIAllocation_, "Series1", N_("Interest"));
        Title(chtPIAllocation_, "Series2", N_("Deposits"));
        Title(chtPIAllocation_, "Series3", N_("Balance"));
        Title(chtPIAllocation_, "Series11", N_("Withdrawals"));
        Title(chtPIAllocationPct_, "Series4", N_("Withdrawals"));
        Title(chtPIAllocationPct_, "Series5", N_("Deposits"));
        Title(chtPIAllocationPct_, "Series8", N_("Balance"));
        Title(chtRunningTotals_, "Series6", N_("Cumulative Interest"));
        Title(chtRunningTotals_, "Series7", N_("Cumulative Deposits"));
        Title(chtRunningTotals_, "Series9", N_("Balance"));
        Title(chtRunningTotals_, "Series10", N_("Cumulative Withdrawals"));
    } else {
        chtPIAllocation_->setTitle({qtr(N_("Amount of Payment Allocated to Principal & Interest Per Year"))});
        chtPIAllocationPct_->setTitle({qtr(N_("Interest & Principal as a Percentage of the Payment"))});
        chtRunningTotals_->setTitle({qtr(N_("Cumulative Payment Allocation of Principal & Interest Since Loan Origination"))});
        Title(chtPIAllocation_, "Series1", N_("Interest"));
        Title(chtPIAllocation_, "Series2", N_("Principal"));
        Title(chtPIAllocation_, "Series3", N_("Payment"));
        Title(chtPIAllocation_, "Series11", N_("Advance"));
        Title(chtPIAllocationPct_, "Series4", N_("Interest"));
        Title(chtPIAllocationPct_, "Series5", N_("Principal"));
        Title(chtPIAllocationPct_, "Series8", N_("Payment"));
        Title(chtRunningTotals_, "Series6", N_("Interest"));
        Title(chtRunningTotals_, "Series7", N_("Principal"));
        Title(chtRunningTotals_, "Series9", N_("Payment"));
        Title(chtRunningTotals_, "Series10", N_("Advances"));
    }
    for (Chart* c : {chtPIAllocation_, chtPIAllocationPct_, chtRunningTotals_}) {
        c->setAxisTitle(Chart::Axis::Bottom, qtr(N_("Year")));
        c->setAxisTitle(Chart::Axis::Left, c == chtPIAllocationPct_ ? qtr(N_("Percentage")) : qtr(N_("Amount")));
    }
    // Investment running totals are lines, a debt's bars.
    for (const char* name : {"Series6", "Series7", "Series10"})
        chtRunningTotals_->setKind(chtRunningTotals_->series(QString::fromLatin1(name)),
                                   investment ? Chart::Kind::Line : Chart::Kind::Bar);
    // An investment's withdrawals line carries no figures; a loan's advance bar has its amount on it again.
    chtRunningTotals_->setMarks(chtRunningTotals_->series(QStringLiteral("Series10")), !investment);
    // The points are built with the same flag that chose the titles; a different answer here would
    // put figures under the wrong names.
    const qledger_rules::TScheduleCharts points = qledger_rules::BuildScheduleCharts(doc.Transactions, investment);
    Fill(chtPIAllocation_, "Series1", points.Interest);
    Fill(chtPIAllocation_, "Series2", points.Principal);
    Fill(chtPIAllocation_, "Series3", points.Payment);
    Fill(chtPIAllocation_, "Series11", points.Advance);
    // The point lists keep their debt names for both kinds of schedule. For an investment,
    // InterestPercent feeds the series titled Withdrawals and PaymentPercent the one titled
    // Balance.
    Fill(chtPIAllocationPct_, "Series4", points.InterestPercent);
    Fill(chtPIAllocationPct_, "Series5", points.PrincipalPercent);
    Fill(chtPIAllocationPct_, "Series8", points.PaymentPercent);
    Fill(chtRunningTotals_, "Series6", points.CumulativeInterest);
    Fill(chtRunningTotals_, "Series7", points.CumulativePrincipal);
    Fill(chtRunningTotals_, "Series9", points.CumulativePayments);
    Fill(chtRunningTotals_, "Series10", points.Advances);
    // Half a year (or row) of room at either end, so that the first and last labels of a chart drawn
    // with lines only are not cut at its edges.
    if (!points.Interest.empty()) {
        // The ends come from the interest points alone and serve all three charts, so their bottom
        // axes line up. Points for 2020 to 2024 give 2019.5 to 2024.5, and a single point at 3
        // still gets a width, 2.5 to 3.5. This counts on the points being in rising order of X.
        const double first = points.Interest.front().X, last = points.Interest.back().X;
        for (Chart* c : {chtPIAllocation_, chtPIAllocationPct_, chtRunningTotals_})
            c->setRange(Chart::Axis::Bottom, first - 0.5, last + 0.5);
    }
}
