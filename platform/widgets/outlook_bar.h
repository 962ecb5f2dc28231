// The calculator bar: groups of large-icon items, one group open at a time, hover and click per item.
#pragma once

#include <QToolBox>

class QListWidget;

namespace platform::ui {

class OutlookBar : public QToolBox {
    Q_OBJECT
public:
    explicit OutlookBar(QWidget* parent = nullptr);
    // Adds a group with its list (objectName listName); returns the group's index.
    int addGroup(const QString& groupName, const QString& listName, const QString& caption, const QIcon& icon);
    // Adds an item to a group; returns its index within the group.
    using QToolBox::addItem;
    int addItem(int group, const QString& caption, const QIcon& icon, bool enabled);
    QListWidget* list(int group) const;

signals:
    void itemClicked(int group, int item);
    // item -1: the mouse left the items.
    void itemHovered(int group, int item);
    void groupEntered(int group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform::ui
