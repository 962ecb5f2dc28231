/*
 * Keeps series of points and axis settings as plain data and draws them as a bar, stacked bar or
 * line chart with Qt Charts, on screen, into an image, to a PDF or on a printer. Setters change
 * the data and call changed(), which queues one rebuild; ensureBuilt() does it sooner when a
 * caller needs the Qt objects. Screen and other devices share build(), which takes its horizontal
 * places from layoutX() and its vertical ends from yRange(). Once a bar series has a point,
 * horizontal positions are slot numbers 0, 1, 2 instead of x values, and coordinate() translates.
 */
#include "platform/widgets/chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include <QAbstractSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QFile>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStackedBarSeries>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/page_printer.h"

namespace platform::chart {

namespace {

// An integer step per slot is kept up to this many slots; beyond it, or for fractional x, one slot per x.
constexpr double kMaxIntegerSlots = 1000;
// Used for an axis whose mask is empty: grouped digits and up to three decimals, so 1234.5 reads
// "1,234.5" under United States settings.
constexpr const char* kDefaultMask = "#,##0.###";

// The finite test is needed because floor() returns an infinity unchanged, which would then
// compare equal to itself.
bool isWhole(double x) { return std::isfinite(x) && std::floor(x) == x; }

// 1, 2 or 5 times a power of ten, giving about `count` steps over the span.
double niceStep(double span, double count)
{
    // Written as a negated comparison so that a NaN span is caught along with zero and negative
    // ones; log10 below needs a positive number.
    if (!(span > 0) || !std::isfinite(span))
        return 1;
    // Span 10.4 with count 6 gives raw 1.73, magnitude 1 and f 1.73, hence a step of 2. The count
    // is only a target, as f is rounded to 1, 2, 5 or 10.
    const double raw = span / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude;
    return (f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10) * magnitude;
}

// The title's lines, each broken at blanks where it is wider than the chart, so that it reads whole.
QString richTitle(const QStringList& lines, const QFont& font, double widthPx)
{
    const QFontMetricsF metrics(font);
    const double room = std::max(80.0, widthPx - 24);
    QStringList escaped;
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            // An empty line is kept as a blank row; the hard space gives it a height in the rich
            // text.
            escaped << QStringLiteral("&nbsp;");
            continue;
        }
        QString current;
        for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            // The test for an empty current lets a single word wider than the room stand on a line
            // of its own instead of first pushing out an empty one. Widths are measured on the
            // plain text and escaping comes after, so "&" counts as one character and not as
            // "&amp;".
            if (!current.isEmpty() && metrics.horizontalAdvance(longer) > room) {
                escaped << current.toHtmlEscaped();
                current = word;
            } else {
                current = longer;
            }
        }
        escaped << current.toHtmlEscaped();
    }
    return QStringLiteral("<center>") + escaped.join(QStringLiteral("<br>")) + QStringLiteral("</center>");
}

// Labels at tick values; the start sits a hair below the first tick so that tick gets its label too.
void fillCategories(QCategoryAxis& axis, double lo, double hi, const std::vector<std::pair<double, QString>>& ticks)
{
    // The relative part scales with the range, and the constant keeps the margin above zero for a
    // very small one.
    const double hair = (hi - lo) * 1e-9 + 1e-12;
    axis.setStartValue(lo - hair);
    std::set<QString> used;
    double last = -std::numeric_limits<double>::infinity();
    for (const auto& [value, text] : ticks) {
        // QCategoryAxis needs rising end values and unique labels. Where a mask rounds two ticks
        // to the same text, the first tick keeps the label and the later one gets none.
        if (value < lo - hair || value > hi + hair || value <= last || !used.insert(text).second)
            continue;
        axis.append(text, value);
        last = value;
    }
    axis.setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Set last, so that the visible range is exactly lo to hi whatever the categories cover.
    axis.setRange(lo, hi);
}

}  // namespace

Chart::Chart(QWidget* parent) : QWidget(parent), view_(new QChartView(new QChart, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setBackgroundBrush(Qt::white);
    // Queues the first build, so a chart without points also gets its axes and white background.
    changed();
}

Chart::~Chart() = default;

Chart::Series& Chart::at(int index)
{
    // Every access by index goes through this check, so a wrong index raises an exception instead
    // of reading outside the vector. The reference returned holds only until the next addSeries(),
    // which may move the series.
    if (index < 0 || index >= seriesCount())
        throw std::out_of_range("No chart series " + std::to_string(index) + ".");
    return series_[static_cast<std::size_t>(index)];
}

// The cast lets both forms share one check; the other form changes nothing itself, and the result
// is const again here.
const Chart::Series& Chart::at(int index) const { return const_cast<Chart*>(this)->at(index); }

int Chart::addSeries(const QString& name, const QString& title, Kind kind, const QColor& color, bool marks)
{
    // The darker pen serves as the border of bars. As penSet is false, a line ignores it and is
    // drawn in the plain series colour until setPen() is called.
    series_.push_back(Series{name, title, kind, color, QPen(color.darker(130)), false, marks, {}, {}});
    changed();
    return seriesCount() - 1;
}

// Gives the first match when names repeat, and -1 when there is none; -1 passed on to at() raises
// its exception.
int Chart::series(const QString& name) const
{
    for (int i = 0; i < seriesCount(); ++i)
        if (series_[static_cast<std::size_t>(i)].name == name)
            return i;
    return -1;
}

void Chart::clear(int index)
{
    at(index).points.clear();
    changed();
}

// Only points go; series keep their index, title, pen and marks, so a caller can refill them under
// the same numbers.
void Chart::clearAll()
{
    for (auto& s : series_)
        s.points.clear();
    changed();
}

void Chart::addPoint(int index, double x, double y, const QString& label)
{
    // A point at no place on the axis cannot be drawn; a NaN y is a gap, an infinite one is dropped.
    if (!std::isfinite(x) || std::isinf(y))
        return;
    at(index).points.push_back(Point{x, y, label});
    changed();
}

int Chart::pointCount(int index) const { return static_cast<int>(at(index).points.size()); }

std::pair<double, double> Chart::point(int index, int i) const
{
    const Point& p = at(index).points.at(static_cast<std::size_t>(i));
    return {p.x, p.y};
}

void Chart::setKind(int index, Kind kind)
{
    // Setting the kind a series already has must not mark the chart dirty, since a rebuild
    // replaces all its Qt series.
    if (at(index).kind == kind)
        return;
    at(index).kind = kind;
    changed();
}

Chart::Kind Chart::kind(int index) const { return at(index).kind; }
QString Chart::seriesTitle(int index) const { return at(index).title; }
QString Chart::seriesName(int index) const { return at(index).name; }
QColor Chart::color(int index) const { return at(index).color; }
bool Chart::marks(int index) const { return at(index).marks; }

void Chart::setSeriesTitle(int index, const QString& title)
{
    at(index).title = title;
    changed();
}

void Chart::setPen(int index, const QPen& pen)
{
    at(index).pen = pen;
    // Tells build() that a line shall use this pen rather than the series colour.
    at(index).penSet = true;
    changed();
}

void Chart::setMarks(int index, bool marks)
{
    at(index).marks = marks;
    changed();
}

void Chart::setTitle(const QStringList& lines)
{
    title_ = lines;
    changed();
}

void Chart::setAxisTitle(Axis a, const QString& title)
{
    axis(a).title = title;
    changed();
}

void Chart::setRange(Axis a, double min, double max)
{
    // An empty, reversed or non-finite range is ignored and the axis keeps its previous state,
    // automatic or fixed. Everything that divides by the span can therefore rely on min < max for
    // a fixed range.
    if (!std::isfinite(min) || !std::isfinite(max) || min >= max)
        return;
    axis(a).automatic = false;
    axis(a).min = min;
    axis(a).max = max;
    changed();
}

void Chart::setAutoRange(Axis a)
{
    axis(a).automatic = true;
    changed();
}

void Chart::setLabelFormat(Axis a, const QString& mask)
{
    axis(a).mask = mask;
    changed();
}

QString Chart::axisLabel(Axis a, double value) const
{
    const QString& mask = axis(a).mask;
    return QString::fromStdString(text::formatFloat(mask.isEmpty() ? kDefaultMask : mask.toStdString(), value));
}

void Chart::setAxisVisible(Axis a, bool visible)
{
    // For the bottom axis this affects more than display: with bars, layoutX() gives every whole
    // number a slot only while the axis is visible.
    axis(a).visible = visible;
    changed();
}

// Answers in the data's own x values even when the chart is laid out by slots, where layout.lo and
// layout.hi would be slot positions such as -0.5. With bars and an automatic axis these are the
// first and last slot's x, or 0 to 1 without slots.
std::pair<double, double> Chart::range(Axis a) const
{
    if (a == Axis::Left)
        return yRange();
    const XLayout layout = layoutX();
    if (!layout.bySlot)
        return {layout.lo, layout.hi};
    if (!bottom_.automatic)
        return {bottom_.min, bottom_.max};
    return layout.slotX.empty() ? std::pair{0.0, 1.0} : std::pair{layout.slotX.front(), layout.slotX.back()};
}

// Decides between a continuous x axis (lines only) and one of equally wide slots (some bar series
// has points). Scans all points for the extent, lets a fixed range replace it, then fills the
// slots and their texts. It is computed anew on each call, so it cannot lag behind the points.
Chart::XLayout Chart::layoutX() const
{
    XLayout layout;
    bool bars = false, whole = true;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const auto& s : series_) {
        for (const auto& p : s.points) {
            bars = bars || (s.kind != Kind::Line);
            whole = whole && isWhole(p.x);
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
    }
    if (!bottom_.automatic)
        lo = bottom_.min, hi = bottom_.max;
    // Without points lo is still plus infinity and hi minus infinity; the range then becomes 0 to
    // 1.
    if (!(lo <= hi))
        lo = 0, hi = 1;
    if (!bars) {
        // A single x needs some width: 2024 alone gives 2023 to 2025.
        if (lo == hi)
            lo -= 1, hi += 1;
        layout.lo = lo, layout.hi = hi;
        return layout;
    }
    layout.bySlot = true;
    // Whole x values get a slot for each integer between them, so bars at 2020 and 2022 leave a
    // visible empty place for 2021. Otherwise only x values that occur get a slot, and 2020 and
    // 2022 stand side by side.
    if (bottom_.visible && whole && hi - lo < kMaxIntegerSlots) {
        for (double x = std::ceil(lo); x <= hi; x += 1)
            layout.slotX.push_back(x);
    } else {
        // The set sorts and removes duplicates; coordinate() needs rising slots for its binary
        // search.
        std::set<double> xs;
        for (const auto& s : series_)
            for (const auto& p : s.points)
                if (p.x >= lo && p.x <= hi)
                    xs.insert(p.x);
        layout.slotX.assign(xs.begin(), xs.end());
    }
    for (double x : layout.slotX) {
        QString text;
        // The first non-empty label at this x wins, in the order of series and then of points;
        // without one the x value is formatted.
        for (const auto& s : series_)
            for (const auto& p : s.points)
                if (text.isEmpty() && p.x == x && !p.label.isEmpty())
                    text = p.label;
        layout.slotText.push_back(text.isEmpty() ? axisLabel(Axis::Bottom, x) : text);
    }
    // Bars are centred on whole positions, so half a slot is added at both ends: three slots span
    // -0.5 to 2.5. With no slots the width of one is kept, which avoids an empty range.
    layout.lo = -0.5;
    layout.hi = std::max<double>(1, static_cast<double>(layout.slotX.size())) - 0.5;
    return layout;
}

// Places a line's point among slots, so that a line over bars meets the bar of the same x. Between
// two slots it interpolates: with slots 2020, 2021 and 2025, x 2023 finds 2025 at index 2 and
// gives 2 - 2/4 = 1.5. Outside them one unit of x counts as one slot.
double Chart::coordinate(const XLayout& layout, double x) const
{
    if (!layout.bySlot)
        return x;
    const auto& xs = layout.slotX;
    if (xs.empty())
        return 0;
    const auto it = std::lower_bound(xs.begin(), xs.end(), x);
    if (it == xs.end())
        return static_cast<double>(xs.size() - 1) + (x - xs.back());
    const auto i = static_cast<double>(it - xs.begin());
    if (*it == x || it == xs.begin())
        return i - (*it - x);
    return i - (*it - x) / (*it - *(it - 1));
}

// Finds the vertical ends: a fixed range as it stands, otherwise the extent of the points widened
// to whole label steps. Stacked bars count by their sums at each x, with negative values apart
// from positive ones: 3, -1 and 2 at one x reach from -1 to 5.
std::pair<double, double> Chart::yRange() const
{
    if (!left_.automatic)
        return {left_.min, left_.max};
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    bool bars = false;
    std::map<double, std::pair<double, double>> stacks;  // x -> sums below and above zero
    for (const auto& s : series_) {
        for (const auto& p : s.points) {
            if (std::isnan(p.y))
                continue;
            if (s.kind == Kind::StackedBar) {
                auto& [down, up] = stacks[p.x];
                (p.y < 0 ? down : up) += p.y;
            } else {
                lo = std::min(lo, p.y);
                hi = std::max(hi, p.y);
            }
            bars = bars || s.kind != Kind::Line;
        }
    }
    for (const auto& [x, sums] : stacks)
        lo = std::min(lo, sums.first), hi = std::max(hi, sums.second);
    if (!(lo <= hi))
        return {0, 1};
    // Bars grow from zero, so zero must lie within the range; lines alone may leave it out.
    if (bars)
        lo = std::min(lo, 0.0), hi = std::max(hi, 0.0);
    if (lo == hi)
        lo -= 1, hi += 1;
    // A little room above the highest value, so a line at the maximum does not run along the frame; the
    // ends fall on the label step that build() takes for the range, so both ends are labelled.
    const double room = (hi - lo) * 0.04;
    // Room is added only on the side that goes beyond zero, so bars with no negative value keep
    // their base at 0.
    const double from = lo < 0 ? lo - room : lo, to = hi > 0 ? hi + room : hi;
    double step = niceStep(to - from, 6);
    std::pair<double, double> out;
    // Rounding outwards can lengthen the range enough to change its own label step. For values 0
    // to 8.6, to is 8.944 and the step 1, giving 0 to 9; that range takes step 2, so the second
    // pass gives 0 to 10, where the steps agree.
    for (int pass = 0; pass < 3; ++pass) {
        out = {std::floor(from / step) * step, std::ceil(to / step) * step};
        const double labelStep = niceStep(out.second - out.first, 6);
        if (labelStep == step)
            break;
        step = labelStep;
    }
    return out;
}

// Fills a chart from scratch, without touching this object's state, so the same code serves the
// widget's chart and a temporary one. When drawn is given, it receives the Qt series made for each
// of our series. A heightPx of 0 means the height is not known yet.
void Chart::build(QChart& chart, std::vector<std::vector<QAbstractSeries*>>* drawn, double widthPx,
                  double heightPx) const
{
    // Deletes the old Qt series, so pointers handed out from an earlier build end here. An axis,
    // in contrast, belongs to the caller once removed, hence the delete below.
    chart.removeAllSeries();
    for (QAbstractAxis* a : chart.axes()) {
        chart.removeAxis(a);
        delete a;
    }
    // A theme overwrites brushes, fonts and colours, so it has to come before the settings that
    // follow.
    chart.setTheme(QChart::ChartThemeLight);
    chart.setAnimationOptions(QChart::NoAnimation);
    chart.setBackgroundRoundness(0);
    chart.setMargins(QMargins(6, 6, 6, 6));
    chart.layout()->setContentsMargins(0, 0, 0, 0);
    chart.setDropShadowEnabled(false);
    chart.setBackgroundBrush(Qt::white);
    chart.setPlotAreaBackgroundBrush(Qt::white);
    chart.setPlotAreaBackgroundVisible(true);
    chart.legend()->setAlignment(Qt::AlignBottom);
    QFont titleFont = chart.titleFont();
    titleFont.setBold(true);
    chart.setTitleFont(titleFont);
    chart.setTitle(richTitle(title_, titleFont, widthPx));

    const XLayout layout = layoutX();
    // About one x label per 55 pixels, so labels such as "2026" are never cut to "2...".
    const double labels = std::max(2.0, widthPx / 55.0);
    auto* ax = new QCategoryAxis;
    auto* ay = new QCategoryAxis;
    chart.addAxis(ax, Qt::AlignBottom);
    chart.addAxis(ay, Qt::AlignLeft);
    for (auto [a, state] : {std::pair{ax, &bottom_}, std::pair{ay, &left_}}) {
        a->setTitleText(state->title);
        a->setVisible(state->visible);
        a->setGridLineColor(QColor(220, 220, 220));
    }

    std::vector<std::pair<double, QString>> ticks;
    if (layout.bySlot) {
        const std::size_t n = layout.slotX.size();
        const bool integerSlots = n > 0 && bottom_.visible && layout.slotX.back() - layout.slotX.front() == double(n - 1);
        // Walks 1, 2, 5, 10, 20 and so on until the labels fit. 40 slots at 640 pixels allow 11.6
        // labels: steps 1 and 2 are too dense, step 5 leaves 8.
        double step = 1;
        for (double k = 1; double(n) / step > labels; k *= 10)
            for (double f : {1.0, 2.0, 5.0})
                if (double(n) / step > labels)
                    step = f * k;
        for (std::size_t i = 0; i < n; ++i) {
            // With consecutive whole numbers the x value itself is tested, so labels fall on 2000,
            // 2005, 2010 whatever the first year is; otherwise counting starts at the first slot.
            const double key = integerSlots ? layout.slotX[i] : double(i);
            if (std::fmod(key, step) == 0)
                ticks.emplace_back(double(i), layout.slotText[i]);
        }
    } else {
        double step = niceStep(layout.hi - layout.lo, std::min(10.0, labels));
        // A mask without decimals (years: "####") would round a tick between two whole values onto the
        // label of the next, half a step from where that value lies.
        if (!bottom_.mask.isEmpty() && !bottom_.mask.contains('.'))
            step = std::max(step, 1.0);
        // Each tick is computed as t times the step, not by adding steps up, so rounding errors do
        // not accumulate; the small allowance keeps a tick that lies on the upper end.
        for (double t = std::ceil(layout.lo / step); t * step <= layout.hi + step * 1e-9; t += 1)
            ticks.emplace_back(t * step == 0 ? 0.0 : t * step, axisLabel(Axis::Bottom, t * step));
    }
    fillCategories(*ax, layout.lo, layout.hi, ticks);

    const auto [ylo, yhi] = yRange();
    ticks.clear();
    // About one left label per 50 pixels of the chart: closer labels do not fit their places and read "...".
    const double ystep = niceStep(yhi - ylo, heightPx > 0 ? std::clamp(heightPx / 50.0, 2.0, 6.0) : 6.0);
    // With six steps this is the step yRange() rounded to. A low chart takes a coarser one: 0 to
    // 12 at 150 pixels gives three steps, so 5, and labels at 0, 5 and 10.
    for (double t = std::ceil(ylo / ystep - 1e-9); t * ystep <= yhi + ystep * 1e-9; t += 1)
        ticks.emplace_back(t * ystep == 0 ? 0.0 : t * ystep, axisLabel(Axis::Left, t * ystep));
    fillCategories(*ay, ylo, yhi, ticks);

    if (drawn)
        drawn->assign(series_.size(), {});
    QBarSeries* bars = nullptr;
    QStackedBarSeries* stacked = nullptr;
    std::vector<QLineSeries*> lines;
    std::vector<QLineSeries*> extraSegments;
    for (std::size_t i = 0; i < series_.size(); ++i) {
        const Series& s = series_[i];
        if (s.points.empty())
            continue;
        if (s.kind != Kind::Line) {
            auto* set = new QBarSet(s.title);
            // A bar set has no x values; its n-th value belongs to slot n. Each set therefore gets
            // one value per slot, with 0 where the series has no point or a NaN.
            std::vector<double> values(layout.slotX.size(), 0.0);
            for (const auto& p : s.points) {
                const auto it = std::find(layout.slotX.begin(), layout.slotX.end(), p.x);
                if (it != layout.slotX.end() && !std::isnan(p.y))
                    values[static_cast<std::size_t>(it - layout.slotX.begin())] = p.y;
            }
            for (double v : values)
                set->append(v);
            set->setColor(s.color);
            set->setBorderColor(s.pen.color());
            // Label visibility belongs to the whole group of sets, so a series without marks hides
            // its labels by a transparent colour.
            set->setLabelColor(s.marks ? QColor(Qt::black) : QColor(Qt::transparent));
            // Plain bar series share one QBarSeries, which sets them side by side, and stacked
            // ones share one QStackedBarSeries. Each group is created on first need, and drawn
            // holds the same group for all its members.
            QAbstractBarSeries* group = s.kind == Kind::Bar ? static_cast<QAbstractBarSeries*>(bars ? bars : bars = new QBarSeries)
                                                            : static_cast<QAbstractBarSeries*>(stacked ? stacked : stacked = new QStackedBarSeries);
            group->append(set);
            if (s.marks)
                group->setLabelsVisible(true);
            if (drawn)
                (*drawn)[i].push_back(group);
            continue;
        }
        QLineSeries* segment = nullptr;
        bool firstSegment = true;
        QPen pen = s.penSet ? s.pen : QPen(s.color);
        pen.setWidthF(std::max<qreal>(pen.widthF(), 2));
        for (const auto& p : s.points) {
            // A NaN ends the current segment and the next real point begins a new one: the values
            // 1, NaN, 3, 4 become two Qt series under one title.
            if (std::isnan(p.y)) {
                segment = nullptr;
                continue;
            }
            if (!segment) {
                segment = new QLineSeries;
                segment->setName(s.title);
                segment->setPen(pen);
                segment->setPointLabelsVisible(s.marks);
                segment->setPointLabelsFormat(QStringLiteral("@yPoint"));
                segment->setPointLabelsClipping(false);
                if (!firstSegment)
                    extraSegments.push_back(segment);
                firstSegment = false;
                lines.push_back(segment);
                if (drawn)
                    (*drawn)[i].push_back(segment);
            }
            segment->append(coordinate(layout, p.x), p.y);
        }
    }
    // Bars go in first so that lines are drawn over them.
    for (QAbstractSeries* group : {static_cast<QAbstractSeries*>(bars), static_cast<QAbstractSeries*>(stacked)}) {
        if (!group)
            continue;
        static_cast<QAbstractBarSeries*>(group)->setLabelsPosition(group == stacked ? QAbstractBarSeries::LabelsCenter
                                                                                     : QAbstractBarSeries::LabelsOutsideEnd);
        // A series must be in the chart before an axis of that chart can be attached to it; the
        // chart also takes ownership of it.
        chart.addSeries(group);
        group->attachAxis(ax);
        group->attachAxis(ay);
    }
    for (QLineSeries* line : lines) {
        chart.addSeries(line);
        line->attachAxis(ax);
        line->attachAxis(ay);
    }
    // A line broken by gaps is listed once in the legend.
    for (QLineSeries* extra : extraSegments)
        for (QLegendMarker* marker : chart.legend()->markers(extra))
            marker->setVisible(false);
}

// Any number of changes before control returns to the event loop cost one build. With this as the
// context object, Qt drops the queued call if the widget is destroyed first.
void Chart::changed()
{
    dirty_ = true;
    if (queued_)
        return;
    queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before building, so that a later change can queue again. If ensureBuilt()
            // already ran for another reason, the call finds nothing dirty and does no work.
            queued_ = false;
            ensureBuilt();
        },
        Qt::QueuedConnection);
}

void Chart::ensureBuilt()
{
    if (!dirty_)
        return;
    dirty_ = false;
    std::vector<std::vector<QAbstractSeries*>> drawn;
    // A widget not yet laid out reports a tiny size; 640 pixels then stand in for the width, and 0
    // makes build() use six vertical steps.
    build(*view_->chart(), &drawn, view_->width() > 100 ? view_->width() : 640, view_->height() > 50 ? view_->height() : 0);
    // Replaces the pointers of the previous build, whose series no longer exist.
    for (std::size_t i = 0; i < series_.size(); ++i)
        series_[i].drawn = drawn[i];
}

void Chart::showEvent(QShowEvent* event)
{
    // Builds ahead of the queued call, so that the first paint already shows the current data.
    ensureBuilt();
    QWidget::showEvent(event);
}

void Chart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The title's lines break anew for the width the chart now has.
    if (!dirty_ && width() > 100)
        view_->chart()->setTitle(richTitle(title_, view_->chart()->titleFont(), width()));
}

QChart* Chart::qchart()
{
    ensureBuilt();
    return view_->chart();
}

// The result is valid until the next build. It is null for a series that drew nothing, the shared
// group for a bar series, and the first segment for a line broken by gaps.
QAbstractSeries* Chart::qtSeries(int index)
{
    ensureBuilt();
    const auto& drawn = at(index).drawn;
    return drawn.empty() ? nullptr : drawn.front();
}

double Chart::xCoordinate(double x) { return coordinate(layoutX(), x); }

void Chart::render(QPainter& painter, const QRectF& target) const
{
    if (!target.isValid())
        return;
    // Laid out at the target's size in screen pixels.
    const double scale = std::max(1.0, painter.device()->logicalDpiX() / 96.0);
    // At 300 dpi the scale is 3.125, so a target of 2400 x 1500 is laid out as 768 x 480 and text
    // keeps its proportion to the chart.
    draw(painter, target, (target.size() / scale).toSize());
}

void Chart::draw(QPainter& painter, const QRectF& target, QSize logical) const
{
    // On a device of another resolution than the screen's (printer, PDF) the chart's text would be
    // measured for one and drawn for the other, so it goes through an image at the device's resolution.
    logical = logical.expandedTo(QSize(1, 1));
    const double scale = target.width() / logical.width();
    QChartView view(new QChart);
    view.setFrameShape(QFrame::NoFrame);
    view.setRenderHint(QPainter::Antialiasing);
    view.setBackgroundBrush(Qt::white);
    // No drawn list is passed: the series' stored pointers must go on naming the widget's chart
    // and not this temporary one.
    build(*view.chart(), nullptr, logical.width(), logical.height());
    view.resize(logical);
    // The chart lays itself out on posted events; settle it before drawing.
    view.chart()->resize(logical);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (std::abs(scale - 1.0) < 1e-9) {
        painter.save();
        painter.translate(target.topLeft());
        // QGraphicsView has a render() of its own that hides the widget's, hence the qualified
        // name.
        view.QWidget::render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
        return;
    }
    QImage image((QSizeF(logical) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // With this ratio the painter still works in logical units while the image holds scale times
    // as many pixels each way, so layout and text stay those of the logical size but come out
    // sharp.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        // The inner block ends this painter before the image is drawn from.
        QPainter onImage(&image);
        view.QWidget::render(&onImage, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    painter.drawImage(target, image);
}

QImage Chart::image(const QSize& size) const
{
    QImage out(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter painter(&out);
    // An empty size gives an invalid target, which render() skips, so the result is then a single
    // white pixel.
    render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return out;
}

void Chart::renderPage(QPainter& painter) const
{
    // Laid out as on screen (800 x 600 when it was never shown) and enlarged to fill the page.
    const QRectF page(QPointF(0, 0), QSizeF(painter.viewport().size()));
    const QSize shape = isVisible() && width() > 100 && height() > 100 ? size() : QSize(800, 600);
    const QSizeF fitted = QSizeF(shape).scaled(page.size(), Qt::KeepAspectRatio);
    // Calls draw() directly because the layout size is the shape, not one derived from the page's
    // resolution. On a page of 3300 x 2550, 800 x 600 grows to 3300 x 2475 and is centred with
    // 37.5 free above and below.
    draw(painter, QRectF(page.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), shape);
}

bool Chart::writePdf(const QString& path) const
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    renderPage(painter);
    // Ending the painter completes the document; only after that does the file's size tell whether
    // anything was written.
    painter.end();
    QFile check(path);
    return check.exists() && check.size() > 0;
}

// A given PDF file takes precedence and no printer is looked up; without one, a printer is chosen,
// and if none is found the chart is offered as a PDF. A cancelled dialog returns false, like a
// failure.
bool Chart::print(const PrintOptions& options)
{
    QString pdf = options.pdfFile;
    QString name;
    if (pdf.isEmpty()) {
        name = print::choosePrinter(options.printer, QPrinterInfo::availablePrinterNames(),
                                    QPrinterInfo::defaultPrinterName());
        if (name.isEmpty())
            return print::savePdfInstead(this, QString(), [this](const QString& path) { return writePdf(path); });
    }
    if (!pdf.isEmpty())
        return print::writePdfOrSay(this, pdf, [this](const QString& path) { return writePdf(path); });
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (options.dialog) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The page size is read from the painter only now, so paper or orientation changed in the
    // dialog is taken into account.
    renderPage(painter);
    painter.end();
    return printer.printerState() != QPrinter::Error;
}

}  // namespace platform::chart
