// Prepared reports on screen, paper and picture files: one painter for all of them, the embedded pane,
// the modal preview, printing and the exports that need a painter (PDF, images).
#pragma once

#include <QDialog>
#include <QFont>
#include <QScrollArea>
#include <QString>

#include "platform/report/prepared_report.h"

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QRectF;

namespace platform::report {

// The report's font as the platform has it (Courier New, Arial, Times New Roman, Tahoma and
// MS Sans Serif become their Liberation and DejaVu stand-ins), sized for a painter that draws in report
// units on a device of deviceDpi logical dots per inch.
QFont qFont(const Font& font, double deviceDpi);

// Paints one page into target (the paper's rectangle in the painter's coordinates). The report is needed
// for the series of its chart slots.
void paintPage(const PreparedReport& report, size_t page, QPainter& painter, const QRectF& target);

// Writes every page to a PDF through the same painter as printing. Raises EReportError (kExport) when the
// file cannot be written; an old file of that name stays whole.
void exportPdf(const PreparedReport& report, const QString& path);
// One picture per page in the format of the name's extension (png, jpg/jpeg, bmp, tif/tiff) at dpi dots per
// inch: "name.png" for a one-page report, else "name-1.png", "name-2.png", ... Raises EReportError
// (kExport), leaving no half-written picture.
void exportImages(const PreparedReport& report, const QString& path, int dpi = 150);
// Every export the preview offers, chosen by the name's extension (pdf, png, jpg, jpeg, bmp, tif, tiff, txt,
// csv, htm, html, xml, rtf, xlsx). Raises EReportError (kExport) for another extension or a failure.
void exportByExtension(const PreparedReport& report, const QString& path);

struct PrintOptions {
    QString printer;       // the wanted printer ("DefaultPrinter" setting): exact, part of a name, or the default
    int copies = 1;
    bool showDialog = true;
};
// Prints on the chosen printer, showing the print dialog with it selected unless told not to; with no
// printer installed it offers to save a PDF. False when nothing was printed or saved.
bool printReport(QWidget* parent, const PreparedReport& report, const PrintOptions& options);
// Every print then goes to Qt's PDF printer writing path, without a dialog (empty: the printers again).
// Tests print through it.
void setPdfPrinter(const QString& path);

// Pages of a prepared report in a white pane without an outline, one page at a time. Read pageCount()
// after setReport(): the count belongs to the report the pane now shows.
class ReportPane : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportPane(QWidget* parent = nullptr);

    void setReport(PreparedReport report);
    const PreparedReport& report() const { return report_; }
    int pageCount() const { return static_cast<int>(report_.pageCount()); }
    int page() const { return page_; }  // from 1; 0 without pages
    void setPage(int page);
    void first() { setPage(1); }
    void prior() { setPage(page_ - 1); }
    void next() { setPage(page_ + 1); }
    void last() { setPage(pageCount()); }

    // Scrolls by a wheel delta (120 a notch, positive up) that the window forwards; past the bottom of a
    // page it goes on to the next one, past the top back to the previous one.
    void scrollBy(int wheelDelta);

    // 1.0 shows the page at its printed size.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    void zoomToPageWidth();
    void zoomToWholePage();
    // Grey around the page, as the modal preview shows it; the embedded pane stays white.
    void setBackdrop(bool grey);

signals:
    void pageChanged(int page);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Fit { None, Width, Whole };
    void relayout();

    PreparedReport report_;
    QWidget* canvas_;
    int page_ = 0;
    double zoom_ = 1.0;
    int margin_ = 0;
    Fit fit_ = Fit::None;
};

// The modal preview: the pages, zoom (100 % on request, page width, whole page), first/prior/next/last,
// Print and Export; prepared pages cannot be edited.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // suggestedName is the file name the Export dialog proposes (without extension).
    ReportPreview(PreparedReport report, QString title, QString suggestedName, PrintOptions print,
                  QWidget* parent = nullptr);
    ReportPane* pane() const { return pane_; }
    // Shows the pages at that zoom (1.0 = printed size) and selects it in the zoom list; 0 fits the page
    // width, below 0 the whole page (the preview opens at the page width).
    void setZoom(double zoom);

public slots:
    void btnPrintClick();
    void btnExportClick();

private:
    void showPage(int page);
    void zoomChosen(int index);

    ReportPane* pane_;
    QLabel* lblPage_;
    QComboBox* cbZoom_;
    QString suggestedName_;
    PrintOptions print_;
};

// Shows the report in the modal preview and returns when it is closed.
void previewModal(QWidget* parent, PreparedReport report, const QString& title, const QString& suggestedName,
                  const PrintOptions& print = {});
// The same, opening at that zoom (ReportPreview::setZoom).
void previewModal(QWidget* parent, PreparedReport report, const QString& title, const QString& suggestedName,
                  const PrintOptions& print, double zoom);

}  // namespace platform::report
