// A date input that reads like the other inputs: a click or a focus selects the part of the date under the
// caret, so typed digits replace it (a year is typed over the year shown), and Tab leaves the field in one
// step instead of walking through month, day and year.
#pragma once

#include <QDate>
#include <QDateEdit>

#include "platform/types.h"

class TDateField : public QDateEdit {
public:
    explicit TDateField(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

namespace platform::ui {

// Day-number dates (day 0 = 30 December 1899) and the pickers' dates.
QDate ToQDate(TDateTime day);
TDateTime ToDateTime(const QDate& date);

}  // namespace platform::ui
