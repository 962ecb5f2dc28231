// The printed page of the investment windows whose page is their copy text.
#pragma once

#include <string>

class QWidget;

// Prints the text in the printer font of the settings ("Courier New" 10 when none is set) on the
// default printer, or offers a PDF when there is none.
void PrintTextPage(QWidget* owner, const std::string& text);
