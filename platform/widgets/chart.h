// The charts of the schedules: bar, stacked bar and line series over one numeric x, with titles, axis
// ranges and label masks, drawn on screen, into a painter (report slots, PDF), an image or a printer.
#pragma once

#include <utility>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPen>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;
QT_BEGIN_NAMESPACE
class QAbstractSeries;
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace platform::chart {

struct PrintOptions {
    QString printer;      // the "DefaultPrinter" setting; empty takes the system's default
    bool dialog = true;   // show the print dialog first
    QString pdfFile;      // print into this PDF file instead of a printer (no dialog needed)
};

class Chart : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Bar, StackedBar, Line };
    enum class Axis { Bottom, Left };

    explicit Chart(QWidget* parent = nullptr);
    ~Chart() override;

    // A new, empty series; returns its index, which never changes while the chart lives.
    int addSeries(const QString& name, const QString& title, Kind kind, const QColor& color, bool marks = false);
    // The index of the series with this name, -1 when none has it.
    int series(const QString& name) const;
    int seriesCount() const { return static_cast<int>(series_.size()); }
    void clear(int index);
    void clearAll();
    // A point; a NaN y leaves a gap in a line. A label, when given, names the point's place on the x axis.
    void addPoint(int index, double x, double y, const QString& label = {});
    int pointCount(int index) const;
    // The x and y of the series' point at position i, in the order added.
    std::pair<double, double> point(int index, int i) const;

    // Draws the series as another kind, keeping its name, title, colour, pen, marks and place; the same
    // kind changes nothing, so the drawn object stays the same.
    void setKind(int index, Kind kind);
    Kind kind(int index) const;
    void setSeriesTitle(int index, const QString& title);
    QString seriesTitle(int index) const;
    QString seriesName(int index) const;
    QColor color(int index) const;
    // The outline of a bar series; for a line, the pen it is drawn with in place of its colour.
    void setPen(int index, const QPen& pen);
    void setMarks(int index, bool marks);
    bool marks(int index) const;

    // One or two lines (a blank second line keeps the room under the first).
    void setTitle(const QStringList& lines);
    void setAxisTitle(Axis axis, const QString& title);
    void setRange(Axis axis, double min, double max);
    void setAutoRange(Axis axis);
    // The range drawn, in the axis's own units (years, amounts).
    std::pair<double, double> range(Axis axis) const;
    // A mask such as "####" or "#,##0.00" for the axis labels; empty takes "#,##0.###".
    void setLabelFormat(Axis axis, const QString& mask);
    QString axisLabel(Axis axis, double value) const;
    void setAxisVisible(Axis axis, bool visible);

    // Draws the whole chart into the rectangle, scaled to the painter's device.
    void render(QPainter& painter, const QRectF& target) const;
    QImage image(const QSize& size) const;
    // Prints the chart fitted to one landscape page. False when cancelled or the printer failed.
    bool print(const PrintOptions& options);

    // For tests and report slots: the chart on screen, the Qt series drawing a series (its first segment),
    // and where a series' x lies on the drawn x axis.
    QChart* qchart();
    QAbstractSeries* qtSeries(int index);
    double xCoordinate(double x);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Point {
        double x, y;
        QString label;
    };
    struct Series {
        QString name, title;
        Kind kind;
        QColor color;
        QPen pen;
        bool penSet;  // a line drawn with its own pen rather than one of its colour
        bool marks;
        std::vector<Point> points;
        std::vector<QAbstractSeries*> drawn;  // what build() made for it (a line may be several segments)
    };
    struct AxisState {
        QString title;
        QString mask;
        bool visible = true;
        bool automatic = true;
        double min = 0, max = 0;
    };
    struct XLayout {
        bool bySlot = false;            // bars present: one category slot per step or per distinct x
        std::vector<double> slotX;     // the x of each slot
        std::vector<QString> slotText; // the label each slot shows
        double lo = 0, hi = 1;         // the drawn range (slot coordinates in slot mode)
    };

    void changed();
    void ensureBuilt();
    void draw(QPainter& painter, const QRectF& target, QSize logical) const;
    void renderPage(QPainter& painter) const;
    bool writePdf(const QString& path) const;
    // heightPx: the chart's height, which bounds the left axis' labels (0: not known, the most labels).
    void build(QChart& chart, std::vector<std::vector<QAbstractSeries*>>* drawn, double widthPx,
               double heightPx = 0) const;
    XLayout layoutX() const;
    double coordinate(const XLayout& layout, double x) const;
    std::pair<double, double> yRange() const;
    const AxisState& axis(Axis a) const { return a == Axis::Bottom ? bottom_ : left_; }
    AxisState& axis(Axis a) { return a == Axis::Bottom ? bottom_ : left_; }
    Series& at(int index);
    const Series& at(int index) const;

    std::vector<Series> series_;
    QStringList title_;
    AxisState bottom_, left_;
    QChartView* view_ = nullptr;
    bool dirty_ = true;
    bool queued_ = false;
};

}  // namespace platform::chart
