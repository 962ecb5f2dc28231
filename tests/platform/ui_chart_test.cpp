// The chart widget drawn on the offscreen platform. With TALLYRA_SHOTS set to a folder, each kind of chart
// is also saved there as a PNG to look at.
#include <cmath>
#include <cstdlib>

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFile>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QValueAxis>
#include <gtest/gtest.h>

#include "platform/widgets/chart.h"

namespace {

using platform::chart::Chart;
using Kind = Chart::Kind;
using Axis = Chart::Axis;

// Does nothing unless the variable is set. The folder has to exist already, since QImage::save
// creates none, and the result of the save does not decide whether a test passes.
void saveShot(const QImage& image, const char* name)
{
    if (const char* folder = std::getenv("TALLYRA_SHOTS"))
        image.save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// Counts the pixels that are not pure white, so blended edge pixels, text and grid lines count as
// well as the series. The tests hold it only against a lower bound, as a sign that something was
// drawn.
int inkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += QColor(image.pixel(x, y)) != QColor(Qt::white);
    return n;
}

// The amortization chart: interest and principal bars with the payment as a line, one point a year.
void fillAllocation(Chart& chart)
{
    const int interest = chart.addSeries("Series1", "Interest", Kind::Bar, Qt::red);
    const int principal = chart.addSeries("Series2", "Principal", Kind::Bar, Qt::green);
    const int payment = chart.addSeries("Series3", "Payment", Kind::Line, Qt::yellow);
    for (int year = 1; year <= 10; ++year) {
        // Interest falls from 6600 to 3000 while principal rises from 1400 to 5000, so the two add
        // up to the payment of 8000 in every year.
        chart.addPoint(interest, year, 7000 - 400 * year);
        chart.addPoint(principal, year, 1000 + 400 * year);
        chart.addPoint(payment, year, 8000);
    }
    chart.setTitle({"Amount of Payment Allocated to Principal & Interest Per Year"});
    chart.setAxisTitle(Axis::Bottom, "Year");
    chart.setAxisTitle(Axis::Left, "Amount");
}

// Setting the kind a series already has must leave its Qt object alone. A real change needs an
// object of another class, and the index, name, title, colour, marks and points have to carry over
// to it.
TEST(Chart, KindSwitchKeepsTheSeriesAndTheSameKindKeepsTheObject)
{
    Chart chart;
    chart.addSeries("Series9", "Payment", Kind::Line, Qt::yellow);
    // Added second, so its index has to survive with another series in front of it. The last
    // argument turns the marks on, which is read back after the switch.
    const int s = chart.addSeries("Series6", "Interest", Kind::Bar, Qt::red, true);
    chart.addPoint(s, 2007, 100);
    chart.addPoint(s, 2008, 120);

    // Good for comparison only until the kind changes; each later check asks for the series object
    // again.
    QAbstractSeries* before = chart.qtSeries(s);
    ASSERT_NE(before, nullptr);
    chart.setKind(s, Kind::Bar);
    EXPECT_EQ(chart.qtSeries(s), before);

    chart.setKind(s, Kind::Line);
    EXPECT_EQ(chart.series("Series6"), s);
    EXPECT_EQ(chart.seriesName(s), "Series6");
    EXPECT_EQ(chart.seriesTitle(s), "Interest");
    EXPECT_EQ(chart.color(s), QColor(Qt::red));
    EXPECT_TRUE(chart.marks(s));
    EXPECT_EQ(chart.pointCount(s), 2);
    // The cast gives null for any other class, so the assertion below both proves the kind and
    // guards the uses of the pointer.
    auto* line = qobject_cast<QLineSeries*>(chart.qtSeries(s));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->name(), "Interest");
    EXPECT_EQ(line->pen().color(), QColor(Qt::red));
    EXPECT_TRUE(line->pointLabelsVisible());

    chart.setPen(s, QPen(Qt::gray));  // a line drawn with a pen of its own, as the running balance
    EXPECT_EQ(qobject_cast<QLineSeries*>(chart.qtSeries(s))->pen().color(), QColor(Qt::gray));

    chart.setKind(s, Kind::Bar);  // and back, as a debt schedule after an investment one
    EXPECT_NE(qobject_cast<QAbstractBarSeries*>(chart.qtSeries(s)), nullptr);
}

// Compares pixels with mapped positions, because a bar and a line could agree in their data and
// still be drawn in different columns.
TEST(Chart, BarAndLinePointAtOneXShareAPixelColumn)
{
    Chart chart;
    chart.resize(600, 400);
    const int bar = chart.addSeries("Bars", "Bars", Kind::Bar, Qt::red);
    const int line = chart.addSeries("Line", "Line", Kind::Line, Qt::blue);
    for (int x = 2007; x <= 2010; ++x) {
        chart.addPoint(bar, x, 100);
        chart.addPoint(line, x, 50);
    }
    chart.show();
    QCoreApplication::processEvents();  // the chart lays itself out on posted events
    QCoreApplication::processEvents();
    const QImage shot = chart.grab().toImage();
    saveShot(shot, "chart_bar_line_column");

    // The red bar of 2008 seen along a row through the bars, against where the line's 2008 point is drawn.
    auto* drawn = qobject_cast<QLineSeries*>(chart.qtSeries(line));
    // Mapping uses the laid-out plot area, so it must come after the events above. The results are
    // then used as pixel positions in the shot, which holds at a device pixel ratio of 1.
    const QPointF point = chart.qchart()->mapToPosition(QPointF(chart.xCoordinate(2008), 50), drawn);
    // Height 75 lies below the bar tops at 100 and above the line at 50, so the row crosses every
    // bar without the blue line cutting a red run in two.
    const QPointF top = chart.qchart()->mapToPosition(QPointF(chart.xCoordinate(2008), 75), drawn);
    const int row = int(top.y());
    std::vector<std::pair<int, int>> bars;  // runs of red pixels
    for (int x = 0; x < shot.width(); ++x) {
        const QColor c(shot.pixel(x, row));
        // Leaves out blended edges: red mixed half with white has green and blue near 128.
        const bool red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
        // A red pixel starts a new run unless the last run ended just before it. Red at 10, 11, 12
        // and 40 gives the runs 10 to 12 and 40 to 40.
        if (red && (bars.empty() || bars.back().second != x - 1))
            bars.emplace_back(x, x);
        else if (red)
            bars.back().second = x;
    }
    // One run for each year from 2007 to 2010; this also guards the index below, where run 1 is
    // 2008.
    ASSERT_EQ(bars.size(), 4u);
    EXPECT_NEAR((bars[1].first + bars[1].second) / 2.0, point.x(), 1.5);
}

TEST(Chart, MaskedLabelsHaveNoGrouping)
{
    Chart chart;
    const int s = chart.addSeries("Series1", "Interest", Kind::Bar, Qt::red);
    chart.addPoint(s, 2007, 10);
    chart.addPoint(s, 2008, 12);
    EXPECT_EQ(chart.axisLabel(Axis::Bottom, 2007), "2,007");  // the default mask groups thousands
    chart.setLabelFormat(Axis::Bottom, "####");
    EXPECT_EQ(chart.axisLabel(Axis::Bottom, 2007), "2007");
    auto* axis = qobject_cast<QCategoryAxis*>(chart.qchart()->axes(Qt::Horizontal).front());
    ASSERT_NE(axis, nullptr);
    // The Qt axis carries finished label texts, so it has to follow a mask set after the points
    // were added.
    EXPECT_EQ(axis->categoriesLabels(), (QStringList{"2007", "2008"}));
}

TEST(Chart, ExplicitRangesSurvivePointsOutsideThem)
{
    Chart chart;
    const int s = chart.addSeries("Normal", "Normal", Kind::Line, Qt::red);
    chart.setRange(Axis::Left, 0, 100);
    chart.setRange(Axis::Bottom, 1, 30);
    // The two points miss both ranges on both sides: x 0 and 40 against 1 to 30, y 150 and -20
    // against 0 to 100.
    chart.addPoint(s, 0, 150);
    chart.addPoint(s, 40, -20);
    EXPECT_EQ(chart.range(Axis::Left), (std::pair{0.0, 100.0}));
    EXPECT_EQ(chart.range(Axis::Bottom), (std::pair{1.0, 30.0}));
    // The Qt axis is checked too, so that the range reported and the range drawn agree.
    auto* y = qobject_cast<QValueAxis*>(chart.qchart()->axes(Qt::Vertical).front());
    EXPECT_EQ(y->min(), 0);
    EXPECT_EQ(y->max(), 100);
    chart.setRange(Axis::Left, 5, 5);  // an empty range is refused, the old one stays
    EXPECT_EQ(chart.range(Axis::Left), (std::pair{0.0, 100.0}));
    chart.setAutoRange(Axis::Left);
    // Bounds rather than equal values, since an automatic range may reach beyond the data.
    EXPECT_LE(chart.range(Axis::Left).first, -20);
    EXPECT_GE(chart.range(Axis::Left).second, 150);
}

TEST(Chart, GapsBreakALineThatIsListedOnce)
{
    Chart chart;
    const int s = chart.addSeries("Series4", "Interest", Kind::Line, Qt::red);
    for (double y : {80.0, 70.0, std::nan(""), 50.0, 40.0})
        chart.addPoint(s, chart.pointCount(s), y);
    chart.resize(400, 300);
    chart.show();
    chart.grab();
    // The NaN splits 80, 70 from 50, 40, which makes two Qt series out of one chart series. Only
    // one of their legend markers may be visible, or the legend would show Interest twice.
    int lines = 0, listed = 0;
    for (QAbstractSeries* drawn : chart.qchart()->series()) {
        ++lines;
        for (QLegendMarker* m : chart.qchart()->legend()->markers(drawn))
            listed += m->isVisible();
    }
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(listed, 1);
}

TEST(Chart, ImageOfEachKindIsDrawn)
{
    Chart allocation;
    fillAllocation(allocation);
    const QImage image = allocation.image(QSize(400, 300));
    EXPECT_EQ(image.size(), QSize(400, 300));
    // At least 6000 of the 120000 pixels, a twentieth of the image.
    EXPECT_GT(inkPixels(image), 400 * 300 / 20);
    saveShot(allocation.image(QSize(627, 440)), "chart_bars_and_line");

    Chart savings;  // stacked bars and a line, a title with a blank second line, years as four digits
    const int deposits = savings.addSeries("Deposits", "Deposits", Kind::StackedBar, QColor(0, 0, 200));
    const int interest = savings.addSeries("Interest", "Interest", Kind::StackedBar, QColor(0, 160, 0));
    const int goal = savings.addSeries("Goal", "Goal", Kind::Line, Qt::red);
    for (int year = 2026; year <= 2040; ++year) {
        savings.addPoint(deposits, year, 1200.0 * (year - 2025));
        savings.addPoint(interest, year, 40.0 * (year - 2025) * (year - 2025));
        savings.addPoint(goal, year, 25000);
    }
    savings.setTitle({"Savings Accumulation", ""});
    // In 2040 the stack is 18000 + 9000 = 27000, above the goal line at 25000. A range taken from
    // single values, without summing the stack, could stop short of it.
    savings.setLabelFormat(Axis::Bottom, "####");
    // The stacked total of the last year sits inside the automatic range.
    EXPECT_GE(savings.range(Axis::Left).second, 1200.0 * 15 + 40.0 * 225);
    saveShot(savings.image(QSize(627, 440)), "chart_stacked");

    Chart lease;  // two lines, a two-line title, explicit axes
    const int a = lease.addSeries("Lease", "Lease", Kind::Line, Qt::blue);
    const int b = lease.addSeries("Buy", "Buy", Kind::Line, Qt::red);
    for (int m = 1; m <= 12; ++m) {
        lease.addPoint(a, m, 300.0 * m);
        lease.addPoint(b, m, 2000 + 150.0 * m);
    }
    lease.setTitle({"Lease versus Buy", "Cumulative Cost by Month"});
    lease.setRange(Axis::Bottom, 1, 12);
    // Holds both lines whole: month 12 comes to 3600 for the lease and 3800 for buying.
    lease.setRange(Axis::Left, 0, 4000);
    lease.setLabelFormat(Axis::Left, "$#,##0");
    // Half the share asked of the bar chart, because two lines cover far less area than bars.
    EXPECT_GT(inkPixels(lease.image(QSize(400, 300))), 400 * 300 / 40);
    saveShot(lease.image(QSize(627, 440)), "chart_two_line_title");

    Chart term;  // one bar each, at x far apart, with the bottom axis hidden: drawn side by side
    const int normal = term.addSeries("Normal", "Normal", Kind::Bar, Qt::red);
    const int fast = term.addSeries("Accelerated", "Accelerated", Kind::Bar, Qt::green);
    term.addPoint(normal, 100, 30);
    term.addPoint(fast, 200, 22);
    term.setAxisVisible(Axis::Bottom, false);
    term.setRange(Axis::Left, 0, 40);
    // Coordinates count places in the order of x, not distance, so 100 and 200 are neighbours one
    // step apart.
    EXPECT_EQ(term.xCoordinate(200) - term.xCoordinate(100), 1);
    saveShot(term.image(QSize(300, 300)), "chart_hidden_axis");
}

TEST(Chart, PrintingToAPdfGivesOnePage)
{
    Chart chart;
    fillAllocation(chart);
    // Removed with its contents at the end of the test, hence the copy below when a shots folder
    // is set.
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.pdf");
    ASSERT_TRUE(chart.print({QString(), false, path}));
    if (const char* folder = std::getenv("TALLYRA_SHOTS"))
        QFile::copy(path, QString::fromUtf8(folder) + "/chart_print.pdf");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after "Page" keeps the page tree's "/Type /Pages" out of the count, so only
    // page objects are counted.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
}

TEST(Chart, BadIndexIsRefusedWithoutACrash)
{
    Chart chart;
    // The chart has no series yet, so no index is valid. Looking up an unknown name, by contrast,
    // returns -1 and does not throw.
    EXPECT_THROW(chart.addPoint(3, 1, 1), std::out_of_range);
    EXPECT_EQ(chart.series("nothing"), -1);
    const int s = chart.addSeries("S", "S", Kind::Line, Qt::red);
    // Unlike a NaN y, which leaves a gap in the line, an infinite x adds no point at all.
    chart.addPoint(s, INFINITY, 1);  // no place on the axis: dropped
    EXPECT_EQ(chart.pointCount(s), 0);
}

}  // namespace
