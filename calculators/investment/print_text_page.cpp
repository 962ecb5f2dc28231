#include "calculators/investment/print_text_page.h"

#include <algorithm>

#include "calculators/investment/general_buffers.h"
#include "platform/page_writer.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_info_xml.h"

namespace {
std::function<void(const platform::print::PageDocument&)>& Sink()
{
    static std::function<void(const platform::print::PageDocument&)> sink;
    return sink;
}
}  // namespace

void setPrintedPageSink(std::function<void(const platform::print::PageDocument&)> sink) { Sink() = std::move(sink); }

void PrintSettingsPage(QWidget* owner,
                       const std::function<void(platform::print::PageWriter&, const std::string&, int)>& fill,
                       const platform::print::PageSetup* setup)
{
    platform::print::QtTextMetrics metrics;
    platform::print::PageWriter w(setup ? *setup : platform::print::PageSetup{}, metrics);
    std::string fontName = "Courier New";
    int fontSize = 10;
    if (AppInfo) {
        fontName = AppInfo->ReadString("Printer", "PrinterFontName", fontName);
        fontSize = std::clamp(AppInfo->ReadInteger("Printer", "PrinterFontSize", fontSize), 4, 72);
    }
    fill(w, fontName, fontSize);
    if (Sink()) {
        Sink()(w.document());
        return;
    }
    platform::print::printDocument(owner, w.document(),
                                   AppInfo ? platform::ui::q(AppInfo->ReadString("Printer", "DefaultPrinter", "")) : QString());
}

void PrintTextPage(QWidget* owner, const std::string& text, const std::string& heading)
{
    PrintSettingsPage(owner, [&](platform::print::PageWriter& w, const std::string& fontName, int fontSize) {
        PrintReportText(w, text, fontName, fontSize, heading);
    });
}
