// What the schedule windows and their dialogs build alike: texts, day-number dates on date pickers and
// dialog bounds kept in the settings store (the number edits are shell/number_edits.h, the date pickers
// shell/date_picker.h).
#pragma once

#include <string>
#include <string_view>

#include <QDate>
#include <QString>

#include "platform/types.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/date_picker.h"
#include "shell/number_edits.h"

class QWidget;

namespace dialog_ui {

using platform::ui::q;
using platform::ui::qtr;
// The number edits, under the names the dialogs know them by.
using ::ApplyNumKind;
using ::kMaxPeriods;
using ::NewNumEdit;
using ::NumKind;
using ::PeriodsGuard;
using ::PeriodsRangeMessage;
using ::TabDownColumns;
inline std::string S(const QString& s) { return s.toStdString(); }

// The date pickers and their dates.
using platform::ui::DisplayDateFormat;
using platform::ui::NewDatePicker;
using platform::ui::ToDateTime;
using platform::ui::ToQDate;

// The dialog's bounds from the settings section, with its current bounds as default and kept on the
// screen; and written back.
void RestoreBounds(QWidget& dialog, std::string_view section);
void StoreBounds(const QWidget& dialog, std::string_view section);

}  // namespace dialog_ui
