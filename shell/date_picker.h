// The suite's date pickers: the one date field in the display date format of the masks.
#pragma once

#include <QString>

#include "platform/types.h"

class QDateEdit;
class QWidget;

namespace platform::ui {

// The display date pattern of the masks in Qt's letters.
QString DisplayDateFormat();
// A date picker with the display date format, named, holding the day given.
QDateEdit* NewDatePicker(QWidget* parent, const char* name, TDateTime day = 0);

}  // namespace platform::ui
