// The calculator bar: groups of large-icon items, one group open at a time, hover and click per item.
#pragma once

#include <memory>
#include <vector>

#include <QIcon>
#include <QToolBox>
#include <QVariant>

class QListWidget;

namespace platform::ui {

class OutlookBar : public QToolBox {
    Q_OBJECT
public:
    explicit OutlookBar(QWidget* parent = nullptr);
    ~OutlookBar() override;
    // Adds a group whose list (objectName listName) is made when the group is first shown; returns the
    // group's index.
    int addGroup(const QString& groupName, const QString& listName, const QString& caption, const QIcon& icon);
    // Adds an item to a group; data is kept under Qt::UserRole. Returns its index within the group.
    using QToolBox::addItem;
    int addItem(int group, const QString& caption, const QIcon& icon, bool enabled, const QVariant& data = {},
                const QString& toolTip = {});
    // The group's list, made now (in its place in the bar) if the group has not been shown yet.
    QListWidget* list(int group);

signals:
    void itemClicked(int group, int item);
    // item -1: the mouse left the items.
    void itemHovered(int group, int item);
    void groupEntered(int group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        QString caption;
        QIcon icon;
        bool enabled = true;
        QVariant data;
        QString toolTip;
    };
    struct Group {
        QString listName;
        QWidget* page = nullptr;
        QListWidget* view = nullptr;
        std::vector<Item> items;  // until the list is made
        QWidget* waitingArea = nullptr;  // the page's scroll area while it waits outside the bar
    };
    void buildList(int group);
    void bringBackArea(int group);
    static void addListItem(QListWidget* view, const Item& item);
    std::vector<Group> groups_;
    // Holds the scroll areas of the groups not opened yet; never shown, and under no style sheet.
    std::unique_ptr<QWidget> waiting_;
};

}  // namespace platform::ui
