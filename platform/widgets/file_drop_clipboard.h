// Files dropped on a widget, and the clipboard's text.
#pragma once

#include <functional>
#include <string>

#include <QString>

class QWidget;

namespace platform::ui {

struct FileDrop {
    // Files dropped on the widget call fn with the first file only.
    static void install(QWidget* widget, std::function<void(const QString&)> fn);
};

struct Clipboard {
    static void setText(const std::string& text);
    static std::string text();
};

}  // namespace platform::ui
