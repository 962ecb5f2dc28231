#include "shell/date_picker.h"

#include <QDateEdit>

#include "core/masks_unit.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/qstring_helpers.h"

namespace platform::ui {

QString DisplayDateFormat()
{
    // The program's patterns use "yyyy", "MM"/"M", "dd"/"d" and separators, which Qt reads alike; a lower-case
    // month is the same month to us.
    QString f = q(Masks().DateFormat(true));
    f.replace('m', 'M');
    return f;
}

QDateEdit* NewDatePicker(QWidget* parent, const char* name, TDateTime day)
{
    auto* d = new TDateField(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(DisplayDateFormat());
    d->setCalendarPopup(true);
    // The whole calendar: a date from a document is shown as it is, never as the edit's lowest one.
    d->setMinimumDate(QDate(1, 1, 1));
    d->setDate(ToQDate(day));
    return d;
}

}  // namespace platform::ui
