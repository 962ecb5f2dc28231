// The printed page of the investment windows whose page is their copy text.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace platform::print {
class PageWriter;
struct PageDocument;
struct PageSetup;
}

// Fills a page in the printer font of the settings ("Courier New" 10 when none is set) through fill and
// prints it on the default printer, or offers a PDF when there is none. setup: the page's margins and lines
// per inch (null: the writer's).
void PrintSettingsPage(QWidget* owner,
                       const std::function<void(platform::print::PageWriter&, const std::string& fontName, int fontSize)>& fill,
                       const platform::print::PageSetup* setup = nullptr);
// Prints the copy text as such a page.
void PrintTextPage(QWidget* owner, const std::string& text, const std::string& heading = {});
// Tests take the filled page here instead of a printer; null: the printer.
void setPrintedPageSink(std::function<void(const platform::print::PageDocument&)> sink);
