// What the amortization window and its dialogs build alike: texts, day-number dates on date pickers and
// dialog bounds kept in the settings store (the numeric edits are the shell's, shell/number_edits.h).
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

class QDateEdit;
class QGridLayout;
class QWidget;

namespace amort_ui {

using platform::ui::q;
using platform::ui::qtr;
// The number edits the amortization dialogs build, found under the names they were first given here.
using ::ApplyNumKind;
using ::kMaxPeriods;
using ::NewNumEdit;
using ::NumKind;
using ::PeriodsGuard;
using ::PeriodsRangeMessage;
using ::TabDownColumns;
inline std::string S(const QString& s) { return s.toStdString(); }

// The date pickers and their dates, shared with the suite.
using platform::ui::DisplayDateFormat;
using platform::ui::NewDatePicker;
using platform::ui::ToDateTime;
using platform::ui::ToQDate;

// The dialog's bounds from the settings section, with its current bounds as default and kept on the
// screen; and written back.
void RestoreBounds(QWidget& dialog, std::string_view section);
void StoreBounds(const QWidget& dialog, std::string_view section);

}  // namespace amort_ui
