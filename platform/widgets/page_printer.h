// Sends a recorded page description to a printer, a PDF file or a preview.
#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/page_writer.h"

#include <QDialog>

class QPagedPaintDevice;
class QPrinter;
class QRadioButton;
class QWidget;

namespace platform::print {

// Real font metrics, so that right-aligned and centred text lands where the writer expects it.
class QtTextMetrics : public TextMetrics {
public:
    double width(std::string_view utf8, const FontSpec& font) const override;
};

// The printer to use for a wanted name: exact, then (unless exactOnly) a case-insensitive part of a name,
// then the system's default; empty when no printer is installed.
QString choosePrinter(const QString& wanted, const QStringList& installed, const QString& systemDefault,
                      bool exactOnly = false);

// Paints every page of the document on the device (a printer or a PDF writer).
void render(const PageDocument& doc, QPagedPaintDevice& device, QPrinter* printer = nullptr);

// Writes the document as a PDF file; false when the file cannot be written.
bool renderToPdf(const PageDocument& doc, const QString& path);

// Writes a PDF through write (given the file's path); when it could not be written, says so and returns false.
bool writePdfOrSay(QWidget* parent, const QString& path, const std::function<bool(const QString&)>& write);
// With no printer installed: asks where to save a PDF instead (proposing proposal, a file name or empty) and
// writes it there through write. False when cancelled or not written.
bool savePdfInstead(QWidget* parent, const QString& proposal, const std::function<bool(const QString&)>& write);

// Shows the document in a modal print preview painted by the same routine as printing; its Print button
// prints on the wanted printer.
void previewDocument(QWidget* parent, const PageDocument& doc, const QString& wantedPrinter);

// Where a printout goes: the printer, a preview first, or a PDF file.
enum class Destination { Printer, Preview, File };
// Sends the document there; a File asks for the PDF's name, proposing suggestedFile.
// False when nothing was printed or saved.
bool deliverDocument(QWidget* parent, const PageDocument& doc, Destination where, const QString& wantedPrinter,
                     const QString& suggestedFile = QString());

// The choice a printout asks for before it is prepared: the printer, a preview (chosen when it opens) or a
// PDF file.
class TOutputChoiceDialog : public QDialog {
public:
    explicit TOutputChoiceDialog(QWidget* parent = nullptr);
    Destination chosen() const;
    void choose(Destination where);

private:
    QRadioButton *printer_, *preview_, *file_;
};

// Asks where the printout goes; nothing when cancelled.
std::optional<Destination> askDestination(QWidget* parent);
// Asks, then sends the document there: the printer named wantedPrinter exactly, else the system's; a File
// proposes suggestedFile. False when cancelled, or nothing was printed or saved.
bool chooseAndDeliver(QWidget* parent, const PageDocument& doc, const QString& wantedPrinter,
                      const QString& suggestedFile = QString());

// Prints on the wanted printer; with no printer installed it offers to save a PDF instead, proposing
// pdfProposal (a path without ".pdf": the documents folder and the window's title) as its name.
// Returns false when nothing was printed or saved (cancelled or failed).
bool printDocument(QWidget* parent, const PageDocument& doc, const QString& wantedPrinter,
                   const QString& pdfProposal = QString());

}  // namespace platform::print
