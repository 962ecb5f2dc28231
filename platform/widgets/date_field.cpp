#include "platform/widgets/date_field.h"

#include <cmath>

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

TDateField::TDateField(QWidget* parent) : QDateEdit(parent)
{
    // Clicks land on the text inside, not on the spin box.
    lineEdit()->installEventFilter(this);
}

bool TDateField::focusNextPrevChild(bool next)
{
    // The spin box's own step goes from part to part; the field's neighbours come next instead.
    return QWidget::focusNextPrevChild(next);
}

void TDateField::focusInEvent(QFocusEvent* e)
{
    QDateEdit::focusInEvent(e);
    // Coming back with Shift+Tab lands on the year, forwards on the first part.
    if (e->reason() == Qt::BacktabFocusReason)
        setSelectedSection(sectionAt(sectionCount() - 1));
}

bool TDateField::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = QDateEdit::eventFilter(watched, event);
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText()) {
        // After the text has placed the caret: the part under it is selected, so typing replaces it.
        lineEdit()->event(event);
        setSelectedSection(currentSection());
        return true;
    }
    return handled;
}

namespace platform::ui {

namespace {
const QDate kDayZero(1899, 12, 30);
}  // namespace

QDate ToQDate(TDateTime day)
{
    if (!std::isfinite(day) || day < -693593 || day > 2958465)
        return kDayZero;
    return kDayZero.addDays(static_cast<qint64>(std::floor(day)));
}

TDateTime ToDateTime(const QDate& date) { return static_cast<TDateTime>(kDayZero.daysTo(date)); }

}  // namespace platform::ui
