// Printing a page-writer document as every window does: in the printer font the user chose in the
// settings, on the printer chosen there ("DefaultPrinter" of "Printer"), or as a PDF when no printer
// exists; and the preview that prints on that printer.
#pragma once

#include <functional>
#include <string>

#include <QString>

class QWidget;

namespace platform::print {
class PageWriter;
struct PageDocument;
struct PageSetup;
}

struct TPrinterFont {
    std::string name = "Courier New";
    int size = 10;
};

// The printer font of the settings, the fallback's name and size where none is set; the size is kept
// within 4 to 72 points, as a hand-edited settings file may hold any number.
TPrinterFont PrinterFontOfSettings(TPrinterFont fallback = {});
// The printer chosen in the settings; empty (the system's default) when there are no settings.
QString ChosenPrinter();

// Prints the pages on the chosen printer, or offers a PDF when there is none, proposing pdfProposal (a path
// without ".pdf") as its name.
void PrintPages(QWidget* owner, const platform::print::PageDocument& doc, const QString& pdfProposal = {});
// Shows the pages in the print preview, whose Print button prints on the chosen printer.
void PreviewPages(QWidget* owner, const platform::print::PageDocument& doc);

// Fills a page in the printer font of the settings through fill and prints it (PrintPages). setup: the
// page's margins and lines per inch (null: the writer's).
void PrintSettingsPage(QWidget* owner,
                       const std::function<void(platform::print::PageWriter&, const std::string& fontName, int fontSize)>& fill,
                       const platform::print::PageSetup* setup = nullptr);
// Tests take what PrintPages would print here instead of a printer; null: the printer.
void setPrintedPageSink(std::function<void(const platform::print::PageDocument&)> sink);
