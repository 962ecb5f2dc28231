// Year tabs over a schedule.
#pragma once

#include <array>
#include <vector>

#include <QTabBar>

namespace platform::ui {

// Year tabs over a schedule: "All", then one tab per year showing its last two digits. Ctrl+PgUp and
// Ctrl+PgDn step through them (wrapping both ways) while the tabs are visible.
class YearTabs : public QTabBar {
    Q_OBJECT
public:
    explicit YearTabs(QWidget* parent = nullptr);
    // Rebuilds the tabs for first..last (none but "All" when last < first) and selects "All".
    void setYears(int first, int last);
    // Rebuilds the tabs for the years in the order given (a year may come twice) and selects "All".
    void setYearList(const std::vector<int>& years);
    // The full year of a tab; 0 for "All" or an index outside the tabs.
    int yearAt(int index) const;
    // One tab forward (step 1) or back (-1), wrapping; false (and no change) while hidden.
    bool step(int delta);
    // Ctrl+PgUp and Ctrl+PgDn anywhere in the window step the tabs.
    void installKeys(QWidget* window);

protected:
    // Every tab is "All" or a year's two digits: their sizes are measured once. A tab bar asks every tab's
    // size each time it lays its tabs out, and a long schedule has hundreds or thousands of them.
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void changeEvent(QEvent* event) override;

private:
    QSize measured(int index, bool minimum) const;

    std::vector<int> years_;
    // "All", then any year; each as wanted and at its least.
    mutable std::array<QSize, 4> sizes_{};
};

}  // namespace platform::ui
