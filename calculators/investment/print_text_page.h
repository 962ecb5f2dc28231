// The printed page of the investment windows whose page is their copy text.
#pragma once

#include <string>

class QWidget;

// Prints the copy text as a page in the printer font of the settings (see PrintSettingsPage).
void PrintTextPage(QWidget* owner, const std::string& text, const std::string& heading = {});
