// Small helpers the cash-flow window's units share: translated texts as QString and the UTF-8 border.
#pragma once

#include <string>

#include <QString>

#include "platform/intl.h"

namespace qledger_ui {

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QString& text) { return text.toStdString(); }
// A translated text of the program.
inline QString Tr(const char* text) { return QString::fromUtf8(_(text)); }

// Grid columns.
enum GridColumn { colLine, colEvent, colDate, colAmount, colPeriods, colFrequency, colEndDate, colNote, kColumns };

inline constexpr int kHelpContext = 5340;
inline constexpr int kDefaultWidth = 868;
inline constexpr int kDefaultHeight = 595;

}  // namespace qledger_ui
