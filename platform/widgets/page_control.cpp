// Tabs whose change can be refused.
#include "platform/widgets/page_control.h"

#include "platform/widgets/error_guard.h"

namespace platform::ui {

// The connection routes every page change, by mouse, key or code, through onChanged.
PageControl::PageControl(QWidget* parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &PageControl::onChanged);
}

// The tab widget has already switched when this runs, so a refusal is carried out by switching
// back to current_.
void PageControl::onChanged(int index)
{
    if (quiet_ || index == current_) {
        current_ = index;
        return;
    }
    int from = current_;
    bool allowed = true;
    if (leaving && from >= 0) {
        // Refused until the callback answers, so one that throws also keeps the page.
        allowed = false;
        guarded(this, [&] { allowed = leaving(from, index); });
    }
    if (!allowed) {
        quiet_ = true;
        setCurrentIndex(from);
        quiet_ = false;
        return;
    }
    current_ = index;
    if (arrived)
        guarded(this, [&] { arrived(index); });
}

void PageControl::selectQuietly(int index)
{
    quiet_ = true;
    setCurrentIndex(index);
    // Read back, because QTabWidget ignores an index out of range.
    current_ = currentIndex();
    quiet_ = false;
}

int PageControl::nextVisible(int from, int step, bool wrap) const
{
    const int n = count();
    if (n == 0 || step == 0)
        return -1;
    int i = from;
    for (int tried = 0; tried < n; ++tried) {
        i += step;
        if (i < 0 || i >= n) {
            if (!wrap)
                return -1;
            // With 5 tabs, -1 wraps to 4 and 5 wraps to 0.
            i = (i + n) % n;
        }
        if (isTabVisible(i))
            return i;
    }
    return -1;
}

}  // namespace platform::ui
