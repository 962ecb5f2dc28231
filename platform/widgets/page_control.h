// Tabs whose change can be refused.
#pragma once

#include <functional>

#include <QTabWidget>

namespace platform::ui {

// Tabs whose change can be refused by leaving (false or a throw keeps the page).
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
    std::function<bool(int from, int to)> leaving;
    std::function<void(int)> arrived;
    // Selects a page without calling leaving or arrived.
    void selectQuietly(int index);
    // The next visible page from `from` in steps of step (+1/-1); -1 when none (without wrap).
    int nextVisible(int from, int step, bool wrap) const;

private:
    void onChanged(int index);
    int current_ = -1;
    bool quiet_ = false;
};

}  // namespace platform::ui
