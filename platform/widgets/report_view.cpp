/*
 * Paints prepared report pages in the on-screen pane, into PDF and picture files and on printers.
 * paintPage scales the painter so that report units, 96 to the inch, fill the target; render walks
 * a page range through it for paged devices, while the canvas and the picture export call it
 * directly. ReportPane keeps the current page, zoom and fit mode, and relayout turns them into the
 * canvas size. ReportPreview puts buttons around a pane and hands its report to printReport or
 * exportByExtension. Export failures are thrown as EReportError, which the preview and printReport
 * catch and show.
 */
#include "platform/widgets/report_view.h"

#include <algorithm>
#include <array>
#include <memory>
#include <cmath>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/intl.h"
#include "platform/page_writer.h"
#include "platform/report/report_export.h"
#include "platform/text_format.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"

namespace platform::report {

using ui::q;

namespace {

// A colour is packed with red in the high byte of three: 0xFF8000 gives 255, 128, 0. Higher bits
// are ignored.
QColor qColor(Color c) { return QColor::fromRgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Callers count on this not returning: after it, exportImages uses its format and
// exportByExtension its found entry without another check.
[[noreturn]] void exportFailed(const QString& path, const QString& why)
{
    throw EReportError(EReportError::kExport, text::format(_("The report could not be exported to %s: %s"),
                                                           {path.toStdString(), why.toStdString()}));
}

// Draws frame and title first, then the plot, then the legend, in the painter's current units. A
// chart with nothing to scale keeps its frame and title and stops there.
void paintChart(const PreparedChart& chart, QPainter& p, const QRectF& box)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    // Two series or more are named in a legend below the labels.
    const bool legend = chart.series.size() > 1 &&
                        std::any_of(chart.series.begin(), chart.series.end(), [](const auto& s) { return !s.title.empty(); });
    // The left margin is 30 and the bottom one 24 for the labels, or 40 when the legend needs a
    // row below them.
    QRectF plot = box.adjusted(30, 24, -10, legend ? -40 : -24);
    if (!chart.title.empty()) {
        p.setFont(qFont(Font{.name = "Arial", .size = 9, .bold = true}, p.device()->logicalDpiY()));
        p.drawText(QRectF(box.left(), box.top() + 2, box.width(), 20), Qt::AlignHCenter | Qt::AlignTop, q(chart.title));
    }
    // Starting both ends at zero keeps the zero line inside the plot: values from 5 to 10 are
    // drawn on a scale from 0 to 10, values from -8 to -3 on one from -8 to 0.
    double top = 0, bottom = 0;
    size_t points = 0;
    for (const auto& s : chart.series) {
        points = std::max(points, s.points.size());
        for (const auto& pt : s.points) {
            top = std::max(top, pt.second);
            bottom = std::min(bottom, pt.second);
        }
    }
    // top equals bottom when every value is zero, and yOf would then divide by zero.
    if (points == 0 || top == bottom || plot.width() <= 0 || plot.height() <= 0)
        return;
    // Maps a value to a height, with y growing downwards: on a scale from -10 to 30, zero lies a
    // quarter of the plot's height above its bottom edge.
    auto yOf = [&](double v) { return plot.bottom() - (v - bottom) / (top - bottom) * plot.height(); };
    p.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    // Each point gets an equal slot and its bars fill the middle 80 % of it. With a plot 400 wide,
    // 4 points and 2 series, a slot is 100 wide and the bars are 40 each, starting 10 and 50 into
    // the slot.
    const double slot = plot.width() / static_cast<double>(points);
    const double bar = slot * 0.8 / static_cast<double>(std::max<size_t>(1, chart.series.size()));
    // Labels the series share name a slot once; a series' own labels (a value each) stand under its bars.
    bool shared = true;
    // Compares each label with the first series' label at the same position. A shorter series can
    // still share; one longer than the first cannot.
    for (const auto& s : chart.series)
        for (size_t i = 0; i < s.points.size() && shared; ++i)
            shared = i < chart.series[0].points.size() && s.points[i].first == chart.series[0].points[i].first;
    p.setFont(qFont(Font{.name = "Arial", .size = 7}, p.device()->logicalDpiY()));
    for (size_t si = 0; si < chart.series.size(); ++si) {
        const auto& s = chart.series[si];
        QPointF previous;
        for (size_t i = 0; i < s.points.size(); ++i) {
            const double v = s.points[i].second;
            if (chart.style == ChartSlot::Style::Bar) {
                // A bar spans from the zero line to its value. Taking the smaller y as the top and
                // the absolute difference as the height lets a negative value hang below the line.
                QRectF r(plot.left() + slot * static_cast<double>(i) + slot * 0.1 + bar * static_cast<double>(si),
                         std::min(yOf(v), yOf(0)), bar, std::fabs(yOf(v) - yOf(0)));
                p.fillRect(r, qColor(s.color));
            } else {
                // Line points sit in the middle of the slot, so all series meet at the same x for
                // the same position.
                QPointF pt(plot.left() + slot * (static_cast<double>(i) + 0.5), yOf(v));
                p.setPen(QPen(qColor(s.color), 2));
                // The first point has no predecessor to be joined to.
                if (i > 0)
                    p.drawLine(previous, pt);
                previous = pt;
            }
            // When labels are shared no series is longer than the first, so drawing the first
            // one's labels names each slot that has a point.
            if (si == 0 && shared) {
                p.setPen(Qt::black);
                p.drawText(QRectF(plot.left() + slot * static_cast<double>(i), plot.bottom() + 2, slot, 20),
                           Qt::AlignHCenter | Qt::AlignTop, q(s.points[i].first));
            } else if (!shared) {
                p.setPen(Qt::black);
                const double left = plot.left() + slot * static_cast<double>(i) + slot * 0.1 + bar * static_cast<double>(si);
                p.drawText(QRectF(left, plot.bottom() + 2, bar, 20), Qt::AlignHCenter | Qt::AlignTop,
                           q(s.points[i].first));
            }
        }
    }
    if (!legend)
        return;
    // Measured on the painter's device with the 7 point label font set above, the one the titles
    // are drawn in.
    const QFontMetricsF metrics(p.font(), p.device());
    const double swatch = 8, gap = 12;
    double width = 0;
    for (const auto& s : chart.series)
        width += swatch + 4 + metrics.horizontalAdvance(q(s.title)) + gap;
    // The sum counts a gap after the last title too, which is added back before centring. Two
    // titles 40 wide sum to 128 but show as 116, so a box 316 wide leaves 100 on the left. A
    // legend wider than the box starts at its left edge.
    double x = box.left() + std::max(0.0, (box.width() - width + gap) / 2);
    const double y = box.bottom() - 16;
    for (const auto& s : chart.series) {
        p.fillRect(QRectF(x, y + 3, swatch, swatch), qColor(s.color));
        x += swatch + 4;
        const double w = metrics.horizontalAdvance(q(s.title));
        p.setPen(Qt::black);
        p.drawText(QRectF(x, y, w + 2, 14), Qt::AlignLeft | Qt::AlignVCenter, q(s.title));
        x += w + gap;
    }
}

// Fonts and their metrics of one page, built once: a schedule page repeats a handful of fonts hundreds
// of times, and its cells are short ASCII texts whose widths add up from cached character advances.
class FontCache {
public:
    // One font with its metrics and the widths measured so far; advance is indexed by ASCII code.
    struct Entry {
        QFont font;
        QFontMetricsF metrics;
        std::array<double, 128> advance;  // < 0 until measured
    };
    // Metrics are taken on the painter's own device: a PDF's 300 dots per inch measure differently
    // from the screen's.
    explicit FontCache(QPaintDevice* device) : device_(device), dpi_(device->logicalDpiY()) {}
    // Finds the entry by comparing whole fonts, or builds it on first use. A linear search is
    // enough for the few fonts of a page.
    Entry& operator()(const Font& font)
    {
        for (auto& [f, e] : fonts_)
            if (f == font)
                return *e;
        QFont q = qFont(font, dpi_);
        auto e = std::make_unique<Entry>(Entry{q, QFontMetricsF(q, device_), {}});
        // A negative mark is used because zero is a possible width.
        e->advance.fill(-1);
        fonts_.emplace_back(font, std::move(e));
        return *fonts_.back().second;
    }
    // The width of a one-line text in the entry's font.
    static double width(Entry& e, const std::string& utf8, const QString& text)
    {
        // Adds up one advance per byte from 32 to 127. The first byte outside that range drops the
        // sum and has Qt measure the whole text, since a UTF-8 byte from 128 on is only part of a
        // character.
        double w = 0;
        for (unsigned char c : utf8) {
            if (c >= 128 || c < 32)
                return e.metrics.horizontalAdvance(text);
            if (e.advance[c] < 0)
                e.advance[c] = e.metrics.horizontalAdvance(QChar(c));
            w += e.advance[c];
        }
        return w;
    }

private:
    QPaintDevice* device_;
    double dpi_;
    // Entries are held by pointer so that a reference handed out stays valid when the vector
    // grows.
    std::vector<std::pair<Font, std::unique_ptr<Entry>>> fonts_;
};

// Takes one of two ways: a single line that fits is placed by its own baseline, and everything
// else goes through Qt's rectangle layout at the end.
void paintText(const PreparedItem& item, const QRectF& box, QPainter& p, FontCache& fonts)
{
    FontCache::Entry& entry = fonts(item.font);
    const QFont& font = entry.font;
    const QFontMetricsF& metrics = entry.metrics;
    // Unchanged state is not set again: every change is written into a PDF's page stream.
    if (p.font() != font)
        p.setFont(font);
    const QColor colour = qColor(item.font.color);
    // Style and width are compared as well as colour, because a rectangle without outline leaves a
    // NoPen behind, and frames and lines leave their own widths.
    if (p.pen().color() != colour || p.pen().style() != Qt::SolidLine || p.pen().widthF() != 1)
        p.setPen(QPen(colour, 1));
    // The text keeps a small gap to its box, clipped to the box as the template sized it.
    const QRectF room = box.adjusted(2, 1, -2, 0);
    const QString text = QString::fromStdString(item.text);
    // A one-line text that fits (nearly every cell of a schedule) is placed directly: laying it out
    // as a paragraph costs many times more.
    if (!text.contains(QLatin1Char('\n')) && item.halign != HAlign::Justify && metrics.height() <= room.height()) {
        const double width = FontCache::width(entry, item.text, text);
        if (width <= room.width()) {
            // Right-aligned text ends at the room's right edge; text 30 wide in a room 50 wide
            // starts 20 in, or 10 in when centred.
            double x = item.halign == HAlign::Right    ? room.right() - width
                       : item.halign == HAlign::Centre ? room.left() + (room.width() - width) / 2
                                                       : room.left();
            // y is the baseline, hence the descent is kept free at the bottom and the ascent added
            // at the top. Centred in a room 20 high, a font 14 high with an ascent of 11 gets its
            // baseline 3 + 11 = 14 below the top.
            double y = item.valign == VAlign::Bottom   ? room.bottom() - metrics.descent()
                       : item.valign == VAlign::Centre ? room.top() + (room.height() - metrics.height()) / 2 + metrics.ascent()
                                                       : room.top() + metrics.ascent();
            p.drawText(QPointF(x, y), text);
            return;
        }
    }
    // Left for text with line breaks, justified text, and text too wide or too high for the room.
    int flags = item.halign == HAlign::Right    ? Qt::AlignRight
                : item.halign == HAlign::Centre ? Qt::AlignHCenter
                : item.halign == HAlign::Justify ? Qt::AlignJustify
                                                 : Qt::AlignLeft;
    flags |= item.valign == VAlign::Bottom ? Qt::AlignBottom : item.valign == VAlign::Centre ? Qt::AlignVCenter : Qt::AlignTop;
    // Without this flag only the text's own line breaks start a new line.
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    p.drawText(room, flags, text);
}

// Paints one item in report units. Pen and brush may be left changed for the next item, so each
// kind sets the pen it draws with.
void paintItem(const PreparedReport& report, const PreparedItem& item, QPainter& p, FontCache& fonts)
{
    const QRectF box(item.x, item.y, item.w, item.h);
    switch (item.kind) {
    case PreparedItem::Kind::Text: {
        // The fill comes first, or it would cover the frame and the text.
        if (item.fill)
            p.fillRect(box, qColor(*item.fill));
        // Each side is drawn on its own because a frame may have any combination of the four.
        if (item.frame.any()) {
            p.setPen(QPen(qColor(item.frame.color), item.frame.width));
            if (item.frame.left)
                p.drawLine(box.topLeft(), box.bottomLeft());
            if (item.frame.top)
                p.drawLine(box.topLeft(), box.topRight());
            if (item.frame.right)
                p.drawLine(box.topRight(), box.bottomRight());
            if (item.frame.bottom)
                p.drawLine(box.bottomLeft(), box.bottomRight());
        }
        if (!item.text.empty())
            paintText(item, box, p, fonts);
        return;
    }
    case PreparedItem::Kind::Line:
        p.setPen(QPen(qColor(item.color), item.thickness));
        // Width and height are the way from start to end here, so a width of 0 gives a vertical
        // line.
        p.drawLine(QPointF(item.x, item.y), QPointF(item.x + item.w, item.y + item.h));
        return;
    case PreparedItem::Kind::Rect:
        // Thickness 0 has to become NoPen: Qt draws a pen of width 0 as a thin line one pixel
        // wide.
        p.setPen(item.thickness > 0 ? QPen(qColor(item.color), item.thickness) : QPen(Qt::NoPen));
        p.setBrush(item.fill ? QBrush(qColor(*item.fill)) : QBrush(Qt::NoBrush));
        if (item.rounded)
            p.drawRoundedRect(box, 6, 6);
        else
            p.drawRect(box);
        // Cleared so that the fill does not carry over into shapes drawn later.
        p.setBrush(Qt::NoBrush);
        return;
    case PreparedItem::Kind::Check: {
        p.setPen(QPen(qColor(item.color), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        if (item.checked) {
            // The cross is inset by a fifth of the box on each side, and its stroke is an eighth
            // of the width but at least 1: a box 16 wide gets a stroke of 2.
            QRectF in = box.adjusted(box.width() * 0.2, box.height() * 0.2, -box.width() * 0.2, -box.height() * 0.2);
            p.setPen(QPen(qColor(item.color), std::max(1.0, box.width() / 8)));
            p.drawLine(in.topLeft(), in.bottomRight());
            p.drawLine(in.topRight(), in.bottomLeft());
        }
        return;
    }
    case PreparedItem::Kind::Chart:
        // An index outside the report's charts paints nothing.
        if (item.chart >= 0 && static_cast<size_t>(item.chart) < report.charts.size())
            paintChart(report.charts[static_cast<size_t>(item.chart)], p, box);
        return;
    }
}

// QPageSize describes the sheet upright, so the shorter side is given as the width and the
// orientation turns it. A page of 1056 by 816 units becomes 8.5 by 11 inches, landscape; a square
// page counts as portrait.
QPageLayout layoutOf(const PreparedPage& page)
{
    const double w = std::min(page.width, page.height) / kUnitsPerInch;
    const double h = std::max(page.width, page.height) / kUnitsPerInch;
    // ExactMatch keeps a size close to a standard one from being taken for that standard size.
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Inch, QString(), QPageSize::ExactMatch),
                       page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// The one paint path of printing and PDF: every page in [from, to] (from 1) on the paged device.
void render(const PreparedReport& report, QPagedPaintDevice& device, int from, int to, QPrinter* printer = nullptr)
{
    // Clamped to the pages that exist, so a range of 3 to 99 in a report of 5 prints 3 to 5; a
    // range wholly outside ends here without painting.
    from = std::max(from, 1);
    to = std::min(to, static_cast<int>(report.pageCount()));
    if (from > to)
        return;
    auto setLayout = [&](const PreparedPage& page) {
        if (printer)
            printer->setPageLayout(layoutOf(page));
        else
            device.setPageLayout(layoutOf(page));
    };
    // The first page's layout has to be in place before the painter begins, since beginning starts
    // that page.
    setLayout(report.pages[static_cast<size_t>(from - 1)]);
    QPainter painter(&device);
    for (int n = from; n <= to; ++n) {
        const auto& page = report.pages[static_cast<size_t>(n - 1)];
        if (n > from) {
            // Set before newPage, because a changed layout takes effect with the page started
            // next. This is how pages of different sizes or orientations can follow each other.
            setLayout(page);
            device.newPage();
        }
        // Only the size is used, and the target starts at 0, 0. A printer must therefore be in
        // full page mode, where the origin is the corner of the paper; printReport sets that.
        const QRect paper = printer ? printer->paperRect(QPrinter::DevicePixel).toRect()
                                    : QRect(0, 0, device.width(), device.height());
        paintPage(report, static_cast<size_t>(n - 1), painter, QRectF(QPointF(0, 0), QSizeF(paper.size())));
    }
    painter.end();
}

}  // namespace

// The size is meant for a painter already scaled to report units. For 10 pt on a 300 dpi device it
// sets 3.2 pt, which Qt turns into 3.2 * 300 / 72 = 13.3 units, the same as 10 * 96 / 72.
// deviceDpi must be that of the device painted on.
QFont qFont(const Font& font, double deviceDpi)
{
    QFont f(q(print::substituteFont(font.name)));
    // In report units a point is 96/72 of a unit; the device gives a point deviceDpi/72 of them.
    f.setPointSizeF(std::max(0.5, font.size * kUnitsPerInch / std::max(1.0, deviceDpi)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

// Fits the page to target, stretching each direction by its own factor: a page 816 wide on 2550
// dots is scaled by 3.125. A page index out of range or a page without size paints nothing.
void paintPage(const PreparedReport& report, size_t page, QPainter& painter, const QRectF& target)
{
    if (page >= report.pages.size())
        return;
    const PreparedPage& pg = report.pages[page];
    if (pg.width <= 0 || pg.height <= 0)
        return;
    // Saved and restored around the page, so the scale and clip do not pile up when render calls
    // this again with the same painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(target.topLeft());
    painter.scale(target.width() / pg.width, target.height() / pg.height);
    // Set after the scaling, so the clip is in report units; items reaching over the page's edge
    // are cut there.
    painter.setClipRect(QRectF(0, 0, pg.width, pg.height));
    // Made per call because its metrics belong to this painter's device.
    FontCache fonts(painter.device());
    for (const auto& item : pg.items)
        paintItem(report, item, painter, fonts);
    painter.restore();
}

// Writes to a temporary file that replaces the target on commit, so a failed export leaves an
// existing file as it was.
void exportPdf(const PreparedReport& report, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        exportFailed(path, file.errorString());
    {
        // The inner block ends the writer before the commit, because the end of the PDF has to be
        // in the file by then.
        QPdfWriter writer(&file);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Tallyra!"));
        render(report, writer, 1, static_cast<int>(report.pageCount()));
    }
    if (!file.commit())
        exportFailed(path, file.errorString());
}

// Writes one picture per page and throws at the first failure; pages committed before that stay on
// disk.
void exportImages(const PreparedReport& report, const QString& path, int dpi)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    const char* format = suffix == "png" ? "PNG" : (suffix == "jpg" || suffix == "jpeg") ? "JPEG" : suffix == "bmp" ? "BMP"
                         : (suffix == "tif" || suffix == "tiff") ? "TIFF" : nullptr;
    // Checked before the first page, so an unknown extension creates no file.
    if (!format)
        exportFailed(path, QString::fromUtf8(_("pictures are written as PNG, JPEG, BMP or TIFF")));
    for (size_t n = 0; n < report.pageCount(); ++n) {
        const auto& page = report.pages[n];
        // A page of 816 by 1056 units at 300 dpi becomes 2550 by 3300 pixels. At least one pixel
        // is kept, since an image of size 0 is null and cannot be painted on.
        QImage image(std::max(1, qRound(page.width / kUnitsPerInch * dpi)), std::max(1, qRound(page.height / kUnitsPerInch * dpi)),
                     QImage::Format_RGB32);
        // QImage keeps its resolution per metre and an inch is 0.0254 m, so 300 dpi is stored as
        // 11811.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        // A new QImage holds undefined pixels, and a page paints only its items.
        image.fill(Qt::white);
        {
            // The block ends the painter before the image is saved.
            QPainter painter(&image);
            paintPage(report, n, painter, QRectF(0, 0, image.width(), image.height()));
        }
        // A single page keeps the name given. With more, "sales.png" becomes "sales-1.png",
        // "sales-2.png" and so on, in the same folder.
        const QString name = report.pageCount() == 1
                                 ? path
                                 : info.dir().filePath(info.completeBaseName() + "-" + QString::number(n + 1) + "." + info.suffix());
        QSaveFile file(name);
        // Stops at the first step that fails. The encoder can fail without the file reporting an
        // error, hence the text of its own below.
        if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format) || !file.commit())
            exportFailed(name, file.errorString().isEmpty() ? QString::fromUtf8(_("the picture could not be written"))
                                                            : file.errorString());
    }
}

void exportByExtension(const PreparedReport& report, const QString& path)
{
    // Lowered so that "REPORT.PDF" is recognised too.
    const QString s = QFileInfo(path).suffix().toLower();
    // The painted kinds are written here; every other kind is the logic's one table of exports.
    if (s == "pdf") {
        exportPdf(report, path);
        return;
    }
    if (s == "png" || s == "jpg" || s == "jpeg" || s == "bmp" || s == "tif" || s == "tiff") {
        exportImages(report, path);
        return;
    }
    const std::span<const ReportExport> exports = reportExports();
    const auto kind = std::find_if(exports.begin(), exports.end(),
                                   [&](const ReportExport& e) { return s == QLatin1String(e.extension); });
    if (kind == exports.end())
        exportFailed(path, QString::fromUtf8(_("no export writes this kind of file")));
    kind->write(report, std::filesystem::path(path.toStdString()));
}

namespace {
// Holds the path for the whole process; a function's static is created on first use.
QString& pdfPrinterFile()
{
    static QString path;
    return path;
}
}  // namespace

// While a path is set, printReport writes there instead of printing; an empty path ends that.
void setPdfPrinter(const QString& path) { pdfPrinterFile() = path; }

// Tries in order: the PDF path set through setPdfPrinter, an installed printer, and a PDF saved by
// dialog when no printer exists. False covers an empty report, a cancelled dialog and a failure
// alike.
bool printReport(QWidget* parent, const PreparedReport& report, const PrintOptions& options)
{
    if (report.pageCount() == 0)
        return false;
    // On this way the options are not looked at: no dialog, no copies, no page range.
    if (!pdfPrinterFile().isEmpty()) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPrinterFile());
        printer.setFullPage(true);
        printer.setPageLayout(layoutOf(report.pages.front()));
        render(report, printer, 1, static_cast<int>(report.pageCount()), &printer);
        return printer.printerState() != QPrinter::Error;
    }
    // The setting's own default value stands for the system's default printer.
    const QString wanted = options.printer == QLatin1String("DefaultPrinter") ? QString() : options.printer;
    // A wanted printer that is not installed falls back to a partial match, then the default, then
    // the first in the list.
    const QString name = print::choosePrinter(wanted, QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName());
    if (name.isEmpty()) {
        const QString path = ui::ExecuteExportDialog(parent, QString::fromUtf8(_("No printer is installed: save as PDF")),
                                                     QString(), QString::fromUtf8(_("PDF files (*.pdf)")));
        if (path.isEmpty())
            return false;
        // exportPdf reports failure by throwing, while callers of this function expect a bool, so
        // the error is shown here and turned into false.
        try {
            exportPdf(report, path);
        } catch (const EReportError& e) {
            QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), QString::fromUtf8(e.what()));
            return false;
        }
        return true;
    }
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    // Puts the painter's origin at the paper's corner, as render needs it.
    printer.setFullPage(true);
    // A count of 0 or less still prints one copy.
    printer.setCopyCount(std::max(1, options.copies));
    // Given before the dialog opens, so that it starts with the first page's size and orientation.
    printer.setPageLayout(layoutOf(report.pages.front()));
    int from = 1, to = static_cast<int>(report.pageCount());
    if (options.showDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName("PrintDialog");
        dialog.setMinMax(1, to);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // Any other choice in the dialog leaves the range at the whole report.
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        }
    }
    render(report, printer, from, to, &printer);
    return printer.printerState() != QPrinter::Error;
}

// ---- The pane ---------------------------------------------------------------------------------------

namespace {

// The widget inside the scroll area that shows the current page. It keeps no page state of its own
// but asks the pane at each paint, so after a change the pane only has to resize or update it.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(ReportPane* pane) : QWidget(pane), pane_(pane)
    {
        // Tells Qt not to clear the background first, which obliges paintEvent to cover every
        // pixel; it does so by filling with white.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Page 0 means that there is no page to show; the canvas then stays white.
        if (pane_->page() > 0)
            paintPage(pane_->report(), static_cast<size_t>(pane_->page() - 1), p, QRectF(rect()));
    }

private:
    ReportPane* pane_;
};

// The limits hold for a zoom set directly and for the two fitted ones.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;

}  // namespace

ReportPane::ReportPane(QWidget* parent) : QScrollArea(parent), canvas_(new PageCanvas(this))
{
    setObjectName("ReportPane");
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Base);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setWidget(canvas_);
    // The canvas must keep the size relayout gives it instead of being stretched to the viewport.
    setWidgetResizable(false);
    relayout();
}

// Replaces the report and stays on the same page number where it can: from page 7 a report of 3
// pages goes to 3, an empty one to 0, and from 0 the first page is shown.
void ReportPane::setReport(PreparedReport report)
{
    report_ = std::move(report);
    const int before = page_;
    page_ = report_.pageCount() == 0 ? 0 : std::clamp(page_, 1, pageCount());
    relayout();
    canvas_->update();
    // Emitted only when the number changes, so a new report with another page count but the same
    // current page sends no signal.
    if (page_ != before)
        emit pageChanged(page_);
}

// Out-of-range numbers are clamped, so stepping past either end stays put and emits nothing.
void ReportPane::setPage(int page)
{
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 1, pageCount());
    if (page == page_)
        return;
    page_ = page;
    // Pages may differ in size, so the canvas is sized anew before the scroll position is reset.
    relayout();
    verticalScrollBar()->setValue(0);
    canvas_->update();
    emit pageChanged(page_);
}

// Scrolls within the page, and turns to the next or previous page once the bar is at its end. A
// page that fits the view has no way to scroll, so each call turns a page until the first or last.
void ReportPane::scrollBy(int wheelDelta)
{
    QScrollBar* bar = verticalScrollBar();
    // A wheel notch is 120 and moves three single steps. Splitting off whole notches keeps part
    // notches counted: with a single step of 20, a delta of -180 gives -60 - 30 = -90, which moves
    // the view down by 90.
    const int step = wheelDelta / 120 * bar->singleStep() * 3 + (wheelDelta % 120) * bar->singleStep() * 3 / 120;
    if (wheelDelta < 0 && bar->value() >= bar->maximum() && page_ < pageCount()) {
        setPage(page_ + 1);
        bar->setValue(0);
    } else if (wheelDelta > 0 && bar->value() <= bar->minimum() && page_ > 1) {
        setPage(page_ - 1);
        // Going back lands at the foot of the previous page, so reading upwards continues. The
        // maximum is read after setPage has laid that page out.
        bar->setValue(bar->maximum());
    } else {
        bar->setValue(bar->value() - step);
    }
}

void ReportPane::setZoom(double zoom)
{
    // Ends the fitted mode, or the next relayout would overwrite the zoom.
    fit_ = Fit::None;
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    relayout();
}

void ReportPane::zoomToPageWidth()
{
    // Only the mode is stored; relayout works out the zoom, and does so again at each resize.
    fit_ = Fit::Width;
    relayout();
}

void ReportPane::zoomToWholePage()
{
    fit_ = Fit::Whole;
    relayout();
}

void ReportPane::setBackdrop(bool grey)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, grey ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white));
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    setPalette(pal);
    // The area around the canvas is the viewport, so it gets the palette directly and has to fill
    // its own background.
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
    // The grey backdrop leaves a border of 12 pixels on each side when relayout fits the page.
    margin_ = grey ? 12 : 0;
    relayout();
}

void ReportPane::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A fixed zoom does not depend on the viewport, so only the fitted modes are worked out again.
    if (fit_ != Fit::None)
        relayout();
}

void ReportPane::wheelEvent(QWheelEvent* event)
{
    scrollBy(event->angleDelta().y());
    // Accepted even at the report's ends, so the wheel does not go on to scroll a parent.
    event->accept();
}

// Works out the canvas size from the current page, the screen's resolution and the zoom, first
// renewing the zoom in a fitted mode. Whatever changes one of these has to call it.
void ReportPane::relayout()
{
    // Without a page the canvas takes the size of a letter sheet, 8.5 by 11 inches.
    double w = 8.5 * kUnitsPerInch, h = 11 * kUnitsPerInch;
    if (page_ > 0) {
        w = report_.pages[static_cast<size_t>(page_ - 1)].width;
        h = report_.pages[static_cast<size_t>(page_ - 1)].height;
    }
    // Printed size: a report unit is 1/96 in, the screen has its own logical dots per inch.
    const double screen = logicalDpiX() / kUnitsPerInch;
    const QSize room = viewport()->size() - QSize(4 + 2 * margin_, 4 + 2 * margin_);
    // The scroll bar's width is set aside whether it shows or not, so its appearing does not
    // change the fit. At 96 dpi, a room 628 wide less a bar of 16 shows a page of 816 units at 612
    // / 816 = 0.75.
    if (fit_ == Fit::Width && w > 0)
        zoom_ = std::clamp((room.width() - verticalScrollBar()->sizeHint().width()) / (w * screen), kMinZoom, kMaxZoom);
    else if (fit_ == Fit::Whole && w > 0 && h > 0)
        zoom_ = std::clamp(std::min(room.width() / (w * screen), room.height() / (h * screen)), kMinZoom, kMaxZoom);
    // With no fit mode zoom_ is used as it stands. Both sides are kept at 1 pixel or more.
    canvas_->resize(std::max(1, qRound(w * screen * zoom_)), std::max(1, qRound(h * screen * zoom_)));
    canvas_->update();
}

// ---- The modal preview ------------------------------------------------------------------------------

namespace {

struct ZoomChoice {
    const char* label;
    double zoom;  // 0 = page width, -1 = whole page
};
// The combo box is filled in this order, so its index is also the index here. N_ only marks a
// label for translation; the constructor translates it.
constexpr ZoomChoice kZooms[] = {{N_("Page width"), 0}, {N_("Whole page"), -1}, {"50 %", 0.5}, {"75 %", 0.75},
                                 {"100 %", 1.0},        {"150 %", 1.5},         {"200 %", 2.0}};
constexpr int kZoom100 = 4;

QPushButton* button(QWidget* parent, QHBoxLayout* row, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    // Otherwise Qt would make a push button in a dialog answer the Enter key.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

}  // namespace

// Builds the controls and connects them before the report is handed over, so that signals sent by
// the pane already reach the page label.
ReportPreview::ReportPreview(PreparedReport report, QString title, QString suggestedName, PrintOptions print, QWidget* parent)
    : QDialog(parent), pane_(new ReportPane(this)), lblPage_(new QLabel(this)), cbZoom_(new QComboBox(this)),
      suggestedName_(std::move(suggestedName)), print_(std::move(print))
{
    setObjectName("ReportPreview");
    setWindowTitle(title.isEmpty() ? QString::fromUtf8(_("Preview")) : title);
    setModal(true);
    auto* row = new QHBoxLayout;
    auto* first = button(this, row, "btnFirst", _("|<"));
    auto* prior = button(this, row, "btnPrior", _("<"));
    lblPage_->setObjectName("lblPage");
    lblPage_->setMinimumWidth(110);
    lblPage_->setAlignment(Qt::AlignCenter);
    row->addWidget(lblPage_);
    auto* next = button(this, row, "btnNext", _(">"));
    auto* last = button(this, row, "btnLast", _(">|"));
    first->setToolTip(QString::fromUtf8(_("First page")));
    prior->setToolTip(QString::fromUtf8(_("Previous page")));
    next->setToolTip(QString::fromUtf8(_("Next page")));
    last->setToolTip(QString::fromUtf8(_("Last page")));
    cbZoom_->setObjectName("cbZoom");
    // The two worded choices, with 0 and -1, are translated; the percentages are shown as written.
    for (const auto& z : kZooms)
        cbZoom_->addItem(QString::fromUtf8(z.zoom > 0 ? z.label : _(z.label)));
    row->addSpacing(12);
    row->addWidget(cbZoom_);
    row->addStretch();
    auto* printButton = button(this, row, "btnPrint", _("&Print..."));
    auto* exportButton = button(this, row, "btnExport", _("&Export..."));
    auto* close = button(this, row, "btnClose", _("&Close"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(pane_, 1);

    connect(first, &QPushButton::clicked, pane_, &ReportPane::first);
    connect(prior, &QPushButton::clicked, pane_, &ReportPane::prior);
    connect(next, &QPushButton::clicked, pane_, &ReportPane::next);
    connect(last, &QPushButton::clicked, pane_, &ReportPane::last);
    connect(pane_, &ReportPane::pageChanged, this, &ReportPreview::showPage);
    connect(cbZoom_, &QComboBox::currentIndexChanged, this, &ReportPreview::zoomChosen);
    connect(printButton, &QPushButton::clicked, this, &ReportPreview::btnPrintClick);
    connect(exportButton, &QPushButton::clicked, this, &ReportPreview::btnExportClick);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    resize(900, 1000);
    pane_->setBackdrop(true);
    // From here on the pane owns the report; printing and exporting read it back from there.
    pane_->setReport(std::move(report));
    cbZoom_->setCurrentIndex(0);
    // Called directly because the combo box already stands on its first entry after being filled,
    // so setting index 0 again emits no signal.
    zoomChosen(0);
    // Fills the label also for an empty report, for which the pane may send no pageChanged.
    showPage(pane_->page());
}

void ReportPreview::showPage(int page)
{
    lblPage_->setText(QString::fromStdString(text::format(_("Page %d of %d"), {page, pane_->pageCount()})));
}

void ReportPreview::zoomChosen(int index)
{
    // The combo box reports -1 when its choice is cleared, as setZoom does for a zoom that is not
    // listed.
    if (index < 0 || index >= static_cast<int>(std::size(kZooms)))
        return;
    const double z = kZooms[index].zoom;
    if (z == 0)
        pane_->zoomToPageWidth();
    else if (z < 0)
        pane_->zoomToWholePage();
    else
        pane_->setZoom(z);
}

// Takes the same values as the table: 0 for page width, a negative one for the whole page, else a
// factor. 1.5 selects "150 %", while 1.25 is in no entry and goes straight to the pane.
void ReportPreview::setZoom(double zoom)
{
    for (std::size_t i = 0; i < std::size(kZooms); ++i) {
        const double z = kZooms[i].zoom;
        if (z == zoom || (zoom < 0 && z < 0)) {
            cbZoom_->setCurrentIndex(static_cast<int>(i));  // shows it through zoomChosen
            return;
        }
    }
    // Cleared first, so that the box does not name a zoom that is not in use.
    cbZoom_->setCurrentIndex(-1);
    pane_->setZoom(zoom);
}

void ReportPreview::btnPrintClick() { printReport(this, pane_->report(), print_); }

void ReportPreview::btnExportClick()
{
    const QString filters = QString::fromUtf8(
        _("PDF file (*.pdf);;PNG pictures (*.png);;JPEG pictures (*.jpg);;BMP pictures (*.bmp);;TIFF pictures (*.tif);;"
          "Text file (*.txt);;CSV file (*.csv);;HTML file (*.html);;XML file (*.xml);;RTF file (*.rtf);;Excel workbook (*.xlsx)"));
    QString chosenFilter;
    QString path = ui::ExecuteExportDialog(this, QString::fromUtf8(_("Export")),
                                           suggestedName_.isEmpty() ? QStringLiteral("Report.pdf") : suggestedName_ + ".pdf",
                                           filters, &chosenFilter);
    if (path.isEmpty())
        return;
    // A name typed without an extension takes the chosen filter's.
    if (QFileInfo(path).suffix().isEmpty()) {
        // From "PNG pictures (*.png)" this takes what lies between the star and the closing
        // bracket, ".png", and "sales" becomes "sales.png".
        const int star = chosenFilter.indexOf("*.");
        if (star >= 0)
            path += chosenFilter.mid(star + 1, chosenFilter.indexOf(')', star) - star - 1);
    }
    try {
        exportByExtension(pane_->report(), path);
    } catch (const EReportError& e) {
        // The message leaves the preview open, so another name or kind can be tried.
        QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), QString::fromUtf8(e.what()));
    }
}

// Blocks until the preview is closed. It takes the report by value and moves it in, so a caller
// that moves its own avoids a copy.
void previewModal(QWidget* parent, PreparedReport report, const QString& title, const QString& suggestedName,
                  const PrintOptions& print)
{
    ReportPreview preview(std::move(report), title, suggestedName, print, parent);
    preview.exec();
}

void previewModal(QWidget* parent, PreparedReport report, const QString& title, const QString& suggestedName,
                  const PrintOptions& print, double zoom)
{
    ReportPreview preview(std::move(report), title, suggestedName, print, parent);
    // Applied after construction, because the constructor ends by choosing page width.
    preview.setZoom(zoom);
    preview.exec();
}

}  // namespace platform::report
