// The calculator bar on QToolBox.
#include "platform/widgets/outlook_bar.h"

#include <QEvent>
#include <QListWidget>
#include <QVBoxLayout>

namespace platform::ui {

OutlookBar::OutlookBar(QWidget* parent) : QToolBox(parent)
{
    connect(this, &QToolBox::currentChanged, this, &OutlookBar::groupEntered);
}

int OutlookBar::addGroup(const QString& groupName, const QString& listName, const QString& caption, const QIcon& icon)
{
    // Each list is a scroll area of its own with its scroll bars, all worked out under the bar's style
    // sheet: made for the eight groups, they cost an eighth of the start, while one group is seen at a time.
    // A group's page holds its list from the first time the page is shown.
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    groups_.push_back({listName, page, nullptr, {}});
    page->installEventFilter(this);
    int index = QToolBox::addItem(page, icon, caption);
    page->setProperty("groupName", groupName);
    return index;
}

void OutlookBar::addListItem(QListWidget* view, const Item& spec)
{
    auto* item = new QListWidgetItem(spec.icon, spec.caption, view);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setSizeHint(QSize(0, 42));
    if (!spec.enabled)
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    if (spec.data.isValid())
        item->setData(Qt::UserRole, spec.data);
    if (!spec.toolTip.isEmpty())
        item->setToolTip(spec.toolTip);
}

void OutlookBar::buildList(int index)
{
    Group& group = groups_[static_cast<size_t>(index)];
    if (group.view)
        return;
    auto* view = new QListWidget(group.page);
    group.view = view;
    view->setObjectName(group.listName);
    view->setViewMode(QListView::ListMode);
    view->setMovement(QListView::Static);
    view->setResizeMode(QListView::Adjust);
    view->setIconSize(QSize(32, 32));
    view->setWordWrap(true);
    view->setTextElideMode(Qt::ElideNone);
    view->setSpacing(2);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setMouseTracking(true);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->installEventFilter(this);
    view->setProperty("barGroup", index);
    for (const Item& item : group.items)
        addListItem(view, item);
    group.items.clear();
    group.items.shrink_to_fit();
    connect(view, &QListWidget::itemEntered, this, [this, view, index](QListWidgetItem* item) {
        emit itemHovered(index, view->row(item));
    });
    connect(view, &QListWidget::itemClicked, this, [this, view, index](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled)
            emit itemClicked(index, view->row(item));
    });
    connect(view, &QListWidget::itemActivated, this, [this, view, index](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled)
            emit itemClicked(index, view->row(item));
    });
    group.page->layout()->addWidget(view);
    // Made while its page is being shown, the list is drawn with the page's first picture, in place.
    if (group.page->isVisible()) {
        view->show();
        group.page->layout()->activate();
    }
}

int OutlookBar::addItem(int group, const QString& caption, const QIcon& icon, bool enabled, const QVariant& data,
                        const QString& toolTip)
{
    Group& g = groups_.at(static_cast<size_t>(group));
    Item item{caption, icon, enabled, data, toolTip};
    if (g.view) {
        addListItem(g.view, item);
        return g.view->count() - 1;
    }
    g.items.push_back(std::move(item));
    return static_cast<int>(g.items.size()) - 1;
}

QListWidget* OutlookBar::list(int group)
{
    if (group < 0 || group >= static_cast<int>(groups_.size()))
        return nullptr;
    buildList(group);
    return groups_[static_cast<size_t>(group)].view;
}

bool OutlookBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        for (int g = 0; g < static_cast<int>(groups_.size()); ++g)
            if (groups_[static_cast<size_t>(g)].page == watched)
                buildList(g);
    } else if (event->type() == QEvent::Leave) {
        for (int g = 0; g < static_cast<int>(groups_.size()); ++g)
            if (QListWidget* view = groups_[static_cast<size_t>(g)].view; view && view->viewport() == watched)
                emit itemHovered(g, -1);
    }
    return QToolBox::eventFilter(watched, event);
}

}  // namespace platform::ui
