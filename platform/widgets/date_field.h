// A date input that reads like the other inputs: a click or a focus selects the part of the date under the
// caret, so typed digits replace it (a year is typed over the year shown), and Tab leaves the field in one
// step instead of walking through month, day and year.
// Typing moves on by itself: digits fill the part they start in and go on to the next part when it is full,
// when no further digit could follow ("3" is March), or at a separator; a whole date typed over the whole
// text fills the parts in order. A date that does not exist is refused with a message and the date shown
// before the typing comes back.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QDate>
#include <QDateEdit>
#include <QString>

#include "platform/types.h"

class TDateField : public QDateEdit {
public:
    explicit TDateField(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The typing in progress: the part being filled, its digits so far, and the parts as typed.
    struct Entry {
        bool active = false;
        int section = 0;
        QString digits;
        QDate before;
        int year = 0, month = 0, day = 0;
        bool dayTyped = false;
    };
    bool numericParts() const;
    int partDigits(Section s) const;
    void typeDigit(QChar digit);
    void nextPart();
    void showEntry();
    // Ends the typing; a date that does not exist is refused with a message and the earlier date returns.
    void finishEntry();
    QString entryText() const;
    void apply(const QDate& d);

    Entry entry_;
    bool refusing_ = false, applying_ = false;
};

namespace platform::ui {

// Day-number dates (day 0 = 30 December 1899) and the pickers' dates.
QDate ToQDate(TDateTime day);
TDateTime ToDateTime(const QDate& date);

class GridRowWriter;
class GridValueText;

// Dates in a display format, as QDate::toString writes them; a format of numbers and separators alone (d,
// dd, M, MM, yy, yyyy) is written straight from the date's numbers, for a schedule's thousands of dates.
class DateTexts {
public:
    explicit DateTexts(const QString& format);
    // The cell keeps the day, its text written when first read.
    void put(GridRowWriter& row, const QDate& date) const;

private:
    struct Pattern;
    std::shared_ptr<const Pattern> pattern_;
    std::shared_ptr<const GridValueText> days_;  // by Julian day
};

}  // namespace platform::ui
