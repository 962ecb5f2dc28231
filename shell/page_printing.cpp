/*
 * Sends a page document to the chosen printer, to the preview or, when one is set, to a sink in
 * place of the printer. PrintSettingsPage covers the whole path: it reads the font, lets fill
 * write the page and hands the result to PrintPages.
 */
#include "shell/page_printing.h"

#include <algorithm>

#include "platform/page_writer.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_info_xml.h"

namespace {
// Created on first use, so it can be set at any time; an empty function means no sink.
std::function<void(const platform::print::PageDocument&)>& Sink()
{
    static std::function<void(const platform::print::PageDocument&)> sink;
    return sink;
}
}  // namespace

void setPrintedPageSink(std::function<void(const platform::print::PageDocument&)> sink) { Sink() = std::move(sink); }

TPrinterFont PrinterFontOfSettings(TPrinterFont fallback)
{
    if (AppInfo) {
        fallback.name = AppInfo->ReadString("Printer", "PrinterFontName", fallback.name);
        // A stored 200 becomes 72 and a stored 1 becomes 4. Without settings the fallback returns
        // unclamped.
        fallback.size = std::clamp(AppInfo->ReadInteger("Printer", "PrinterFontSize", fallback.size), 4, 72);
    }
    return fallback;
}

QString ChosenPrinter()
{
    return AppInfo ? platform::ui::q(AppInfo->ReadString("Printer", "DefaultPrinter", "")) : QString();
}

void PrintPages(QWidget* owner, const platform::print::PageDocument& doc, const QString& pdfProposal)
{
    if (Sink()) {
        Sink()(doc);
        return;
    }
    platform::print::printDocument(owner, doc, ChosenPrinter(), pdfProposal);
}

void PreviewPages(QWidget* owner, const platform::print::PageDocument& doc)
{
    platform::print::previewDocument(owner, doc, ChosenPrinter());
}

void PrintSettingsPage(QWidget* owner,
                       const std::function<void(platform::print::PageWriter&, const std::string&, int)>& fill,
                       const platform::print::PageSetup* setup)
{
    // Declared before the writer, so it is destroyed after it.
    platform::print::QtTextMetrics metrics;
    platform::print::PageWriter w(setup ? *setup : platform::print::PageSetup{}, metrics);
    const TPrinterFont font = PrinterFontOfSettings();
    fill(w, font.name, font.size);
    PrintPages(owner, w.document());
}
