// The boundary between the logic's UTF-8 text and the windows' QString.
#pragma once

#include <string>

#include <QString>

#include "platform/intl.h"

namespace platform::ui {

// UTF-8 text from the logic (or a text already translated) as a QString.
inline QString q(const std::string& text) { return QString::fromStdString(text); }
inline QString q(const char* text) { return QString::fromUtf8(text); }

// A source-language text translated through the catalogue, as a QString.
inline QString qtr(const char* text) { return QString::fromUtf8(_(text)); }

}  // namespace platform::ui
