// What the cash-flow window's units share: the grid's columns, the help context, the default size, and
// the text helpers at the border between the logic's UTF-8 and QString.
#pragma once

#include <string>

#include <QString>

#include "platform/widgets/qstring_helpers.h"

namespace qledger_ui {

using platform::ui::q;
using platform::ui::qtr;
inline std::string S(const QString& text) { return text.toStdString(); }

// Grid columns.
enum GridColumn { colLine, colEvent, colDate, colAmount, colPeriods, colFrequency, colEndDate, colNote, kColumns };

inline constexpr int kHelpContext = 5340;
inline constexpr int kDefaultWidth = 868;
inline constexpr int kDefaultHeight = 595;

}  // namespace qledger_ui
