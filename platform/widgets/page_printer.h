// Sends a recorded page description to a printer, a PDF file or a preview.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/page_writer.h"

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace platform::print {

// Real font metrics, so that right-aligned and centred text lands where the writer expects it.
class QtTextMetrics : public TextMetrics {
public:
    double width(std::string_view utf8, const FontSpec& font) const override;
};

// The printer to use for a wanted name: exact, then a case-insensitive part of a name, then the
// system's default; empty when no printer is installed.
QString choosePrinter(const QString& wanted, const QStringList& installed, const QString& systemDefault);

// Paints every page of the document on the device (a printer or a PDF writer).
void render(const PageDocument& doc, QPagedPaintDevice& device, QPrinter* printer = nullptr);

// Writes the document as a PDF file; false when the file cannot be written.
bool renderToPdf(const PageDocument& doc, const QString& path);

// Prints on the wanted printer; with no printer installed it offers to save a PDF instead, proposing
// pdfProposal (a path without ".pdf": the documents folder and the window's title) as its name.
// Returns false when nothing was printed or saved (cancelled or failed).
bool printDocument(QWidget* parent, const PageDocument& doc, const QString& wantedPrinter,
                   const QString& pdfProposal = QString());

}  // namespace platform::print
