// Year tabs over a schedule.
#include "platform/widgets/year_tabs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "platform/intl.h"
#include "platform/widgets/window_behaviour.h"

namespace platform::ui {

YearTabs::YearTabs(QWidget* parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("Years"));
    setExpanding(false);
    setUsesScrollButtons(true);
    setDrawBase(false);
}

void YearTabs::setYears(int first, int last)
{
    std::vector<int> years;
    for (int year = first; year <= last; ++year)
        years.push_back(year);
    setYearList(years);
}

void YearTabs::setYearList(const std::vector<int>& years)
{
    // No currentChanged goes out while the tabs are rebuilt or "All" is selected again, so a
    // caller has to refresh its schedule itself. The early return also unblocks the signals.
    const QSignalBlocker quiet(this);
    // A Calc again over the same years keeps the tabs: a long schedule has thousands of them.
    if (years == years_ && count() == static_cast<int>(years_.size()) + 1) {
        setCurrentIndex(0);
        return;
    }
    // A shown tab bar lays out all its tabs again for every tab added or removed: rebuilt hidden, it is
    // laid out once when shown again.
    const bool shown = isVisible();
    if (shown)
        setVisible(false);
    while (count() > 0)
        removeTab(count() - 1);
    years_ = years;
    addTab(QString::fromUtf8(_("All")));
    // The second modulo keeps a negative year in 0..99: 2005 gives "05", and -5 gives -5, then 95.
    for (int year : years_)
        addTab(QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0')));
    setCurrentIndex(0);
    if (shown)
        setVisible(true);
}

QSize YearTabs::tabSizeHint(int index) const { return measured(index, false); }

QSize YearTabs::minimumTabSizeHint(int index) const { return measured(index, true); }

QSize YearTabs::measured(int index, bool minimum) const
{
    // Slot 0 is "All" as wanted, 1 "All" at its least, 2 and 3 the same for years. A default QSize
    // is invalid, which marks a slot not yet measured.
    QSize& size = sizes_[(index > 0 ? 2 : 0) + (minimum ? 1 : 0)];
    if (!size.isValid())
        size = minimum ? QTabBar::minimumTabSizeHint(index) : QTabBar::tabSizeHint(index);
    return size;
}

void YearTabs::changeEvent(QEvent* event)
{
    // Dropped before the base class handles the change, so that a new layout measures again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        sizes_ = {};
    QTabBar::changeEvent(event);
}

int YearTabs::yearAt(int index) const
{
    // Tab 0 is "All", so tab 1 belongs to years_[0].
    return index <= 0 || index >= count() || index > static_cast<int>(years_.size()) ? 0 : years_[index - 1];
}

bool YearTabs::step(int delta)
{
    if (!isVisible() || count() == 0)
        return false;
    // With 5 tabs, back from tab 0 gives (-1 % 5 + 5) % 5 = 4, the last one.
    setCurrentIndex(((currentIndex() + delta) % count() + count()) % count());
    return true;
}

void YearTabs::installKeys(QWidget* window)
{
    // The filter belongs to the window and may outlive the tabs; the handler then lets every key
    // through.
    QPointer<YearTabs> self(this);
    WindowFilter::of(window, "yearTabKeys", QEvent::KeyPress)->fn = [self](QObject* watched, QEvent* event) {
        // An ignored key press travels on to the parent widgets; taking it at the focus widget
        // alone makes one press step once.
        if (!self || event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::ControlModifier)
            return false;
        if (key->key() == Qt::Key_PageUp)
            return self->step(-1);
        if (key->key() == Qt::Key_PageDown)
            return self->step(1);
        return false;
    };
}

}  // namespace platform::ui
