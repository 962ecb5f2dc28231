/*
 * Paints a recorded page document on a printer, into a PDF file or in a print preview, with the
 * same render routine behind all three. choosePrinter settles the printer's name first; an empty
 * answer means that none is installed, and printDocument then offers to save a PDF.
 * chooseAndDeliver asks for the destination and deliverDocument branches on it. Item positions are
 * in inches and are multiplied by the device's resolution only while painting.
 */
#include "platform/widgets/page_printer.h"

#include <memory>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPrintPreviewDialog>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/dialogs.h"

namespace platform::print {

namespace {

QFont toQFont(const FontSpec& spec)
{
    QFont f(QString::fromStdString(substituteFont(spec.name)));
    // Qt turns to this hint when the named family is not installed, and then looks for a
    // typewriter face.
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(spec.pt);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    return f;
}

}  // namespace

double QtTextMetrics::width(std::string_view utf8, const FontSpec& font) const
{
    // Point-sized fonts measured at a known resolution give inches independent of the screen.
    constexpr double kDpi = 1200.0;
    QFont f = toQFont(font);
    // The pixel size replaces the point size set by toQFont: 12 pt becomes 12 * 1200 / 72 = 200
    // pixels, and the advance divided by 1200 is in inches.
    f.setPixelSize(qRound(font.pt * kDpi / 72.0));
    QFontMetricsF fm(f);
    return fm.horizontalAdvance(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()))) / kDpi;
}

QString choosePrinter(const QString& wanted, const QStringList& installed, const QString& systemDefault,
                      bool exactOnly)
{
    if (installed.isEmpty())
        return {};
    if (!wanted.isEmpty()) {
        if (installed.contains(wanted))
            return wanted;
        // Takes the first match in the list's own order, so "laser" finds "Office Laser" before
        // "Laser 2" if it is listed first.
        for (const QString& name : installed)
            if (!exactOnly && name.contains(wanted, Qt::CaseInsensitive))
                return name;
    }
    if (!systemDefault.isEmpty() && installed.contains(systemDefault))
        return systemDefault;
    // Reached also when exactOnly turned a partial match down; an empty list has already been
    // answered above.
    return installed.front();
}

// Pages count from 1, and the item list is searched afresh for each page, so the items need not be
// in page order.
void render(const PageDocument& doc, QPagedPaintDevice& device, QPrinter* printer)
{
    QPageLayout layout(QPageSize(QSizeF(doc.setup.paperW, doc.setup.paperH), QPageSize::Inch),
                       doc.setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    if (printer)
        printer->setPageLayout(layout);
    else
        device.setPageLayout(layout);
    // Begun after the layout is set, because beginning to paint starts the first page.
    QPainter painter(&device);
    const double dpiX = device.logicalDpiX();
    const double dpiY = device.logicalDpiY();
    for (int page = 1; page <= doc.pageCount; ++page) {
        if (page > 1)
            device.newPage();
        for (const auto& item : doc.items) {
            if (item.page != page)
                continue;
            if (item.kind == PageItem::Kind::Line) {
                // A line is 1/96 inch thick, which is 3.125 dots at 300 dpi.
                painter.setPen(QPen(Qt::black, dpiX / 96.0));
                painter.drawLine(QPointF(item.x * dpiX, item.y * dpiY), QPointF(item.x2 * dpiX, item.y2 * dpiY));
            } else {
                QFont f = toQFont(item.font);
                // QFont rejects a pixel size below 1, which a tiny font on a coarse device could
                // round to; 12 pt at 300 dpi gives 50.
                f.setPixelSize(qMax(1, qRound(item.font.pt * dpiY / 72.0)));
                painter.setFont(f);
                // The y of a text item is its baseline, since drawText with a point draws from
                // there.
                painter.drawText(QPointF(item.x * dpiX, item.y * dpiY), QString::fromStdString(item.text));
            }
        }
    }
    painter.end();
}

bool renderToPdf(const PageDocument& doc, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    render(doc, writer);
    QFile check(path);
    return check.exists() && check.size() > 0;
}

bool writePdfOrSay(QWidget* parent, const QString& path, const std::function<bool(const QString&)>& write)
{
    if (write(path))
        return true;
    QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(),
                          QString::fromUtf8(_("The PDF file could not be written.")));
    return false;
}

bool savePdfInstead(QWidget* parent, const QString& proposal, const std::function<bool(const QString&)>& write)
{
    const QString path = ui::ExecuteExportDialog(parent, QString::fromUtf8(_("No printer is installed: save as PDF")),
                                                 proposal, QString::fromUtf8(_("PDF files (*.pdf)")));
    // An empty path means the dialog was cancelled: nothing is written and no message is shown.
    return !path.isEmpty() && writePdfOrSay(parent, path, write);
}

bool printDocument(QWidget* parent, const PageDocument& doc, const QString& wantedPrinter, const QString& pdfProposal)
{
    const QString name = choosePrinter(wantedPrinter, QPrinterInfo::availablePrinterNames(),
                                       QPrinterInfo::defaultPrinterName());
    // An empty proposal stays empty instead of becoming a bare ".pdf".
    if (name.isEmpty())
        return savePdfInstead(parent, pdfProposal.isEmpty() ? QString() : pdfProposal + QStringLiteral(".pdf"),
                              [&doc](const QString& path) { return renderToPdf(doc, path); });
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    render(doc, printer, &printer);
    return printer.printerState() != QPrinter::Error;
}

void previewDocument(QWidget* parent, const PageDocument& doc, const QString& wantedPrinter)
{
    const QString name = choosePrinter(wantedPrinter, QPrinterInfo::availablePrinterNames(),
                                       QPrinterInfo::defaultPrinterName());
    auto printer = name.isEmpty() ? std::make_unique<QPrinter>(QPrinter::HighResolution)
                                  : std::make_unique<QPrinter>(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    if (name.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The preview asks where to write the PDF, starting where this names.
        printer->setOutputFileName(QDir(ui::dialogFolder()).absolutePath() + QLatin1Char('/'));
    }
    QPrintPreviewDialog preview(printer.get(), parent);
    preview.setObjectName("PagePreview");
    // The preview emits this whenever it needs its pages again, so the document is painted afresh
    // each time; the captured reference holds because exec below returns only after the preview
    // closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&doc](QPrinter* target) { render(doc, *target, target); });
    preview.exec();
}

bool deliverDocument(QWidget* parent, const PageDocument& doc, Destination where, const QString& wantedPrinter,
                     const QString& suggestedFile)
{
    switch (where) {
    case Destination::Printer: return printDocument(parent, doc, wantedPrinter);
    // A preview counts as delivered once it closes, whatever was done in it.
    case Destination::Preview: previewDocument(parent, doc, wantedPrinter); return true;
    case Destination::File: {
        const QString path = ui::ExecuteExportDialog(parent, QString::fromUtf8(_("Save as PDF")), suggestedFile,
                                                     QString::fromUtf8(_("PDF files (*.pdf)")));
        return !path.isEmpty() && writePdfOrSay(parent, path, [&doc](const QString& p) { return renderToPdf(doc, p); });
    }
    }
    // Reached only with a value outside the enumeration.
    return false;
}

TOutputChoiceDialog::TOutputChoiceDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("OutputChoice");
    setWindowTitle(QString::fromUtf8(_("Print")));
    auto* layout = new QVBoxLayout(this);
    printer_ = new QRadioButton(QString::fromUtf8(_("&Printer")), this);
    preview_ = new QRadioButton(QString::fromUtf8(_("Print Pre&view")), this);
    file_ = new QRadioButton(QString::fromUtf8(_("&File (PDF)")), this);
    printer_->setObjectName("rbPrinter");
    preview_->setObjectName("rbPreview");
    file_->setObjectName("rbFile");
    for (QRadioButton* b : {printer_, preview_, file_}) layout->addWidget(b);
    // The three buttons share this dialog as their parent, so Qt unchecks the others when one is
    // checked.
    preview_->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

Destination TOutputChoiceDialog::chosen() const
{
    if (printer_->isChecked()) return Destination::Printer;
    if (file_->isChecked()) return Destination::File;
    return Destination::Preview;
}

void TOutputChoiceDialog::choose(Destination where)
{
    (where == Destination::Printer ? printer_ : where == Destination::File ? file_ : preview_)->setChecked(true);
}

std::optional<Destination> askDestination(QWidget* parent)
{
    TOutputChoiceDialog dialog(parent);
    // Leaving by Cancel or Escape gives nothing, which callers can tell from each of the three
    // answers.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

bool chooseAndDeliver(QWidget* parent, const PageDocument& doc, const QString& wantedPrinter,
                      const QString& suggestedFile)
{
    const auto where = askDestination(parent);
    if (!where) return false;
    // a printer whose name merely contains the wanted one is not the one the user chose
    const QString printer = choosePrinter(wantedPrinter, QPrinterInfo::availablePrinterNames(),
                                          QPrinterInfo::defaultPrinterName(), true);
    // Delivery to a printer or preview runs choosePrinter again, this time with partial matches
    // allowed. The name settled here is an installed one, so it matches exactly there; passing
    // wantedPrinter on would let a similar name win.
    return deliverDocument(parent, doc, *where, printer, suggestedFile);
}

}  // namespace platform::print
