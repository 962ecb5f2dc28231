/*
 * Prints a window's copy text by handing PrintSettingsPage a callback that draws the text and its
 * heading in the font passed to it.
 */
#include "calculators/investment/print_text_page.h"

#include "calculators/investment/general_buffers.h"
#include "platform/page_writer.h"
#include "shell/page_printing.h"

void PrintTextPage(QWidget* owner, const std::string& text, const std::string& heading)
{
    PrintSettingsPage(owner, [&](platform::print::PageWriter& w, const std::string& fontName, int fontSize) {
        PrintReportText(w, text, fontName, fontSize, heading);
    });
}
