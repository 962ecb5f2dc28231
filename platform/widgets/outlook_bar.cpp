// The calculator bar on QToolBox.
#include "platform/widgets/outlook_bar.h"

#include <utility>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace platform::ui {

OutlookBar::OutlookBar(QWidget* parent) : QToolBox(parent), waiting_(std::make_unique<QWidget>())
{
    // A group's scroll area is back in the bar before anyone hears that the group is open.
    connect(this, &QToolBox::currentChanged, this, &OutlookBar::bringBackArea);
    connect(this, &QToolBox::currentChanged, this, &OutlookBar::groupEntered);
}

OutlookBar::~OutlookBar()
{
    // QToolBox takes its pages down after this part of the bar is gone and may open another group as it
    // does: nothing is to be brought back then.
    disconnect(this, &QToolBox::currentChanged, this, &OutlookBar::bringBackArea);
    // The waiting scroll areas go first, while the bar still is a QToolBox that hears its pages go; put back
    // in the bar as it is taken down, they met a window half gone.
    waiting_.reset();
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
    groups_.push_back({listName, page, nullptr, {}, nullptr});
    page->installEventFilter(this);
    int index = QToolBox::addItem(page, icon, caption);
    page->setProperty("groupName", groupName);
    // QToolBox puts each page in a scroll area of its own, with a viewport, two scroll bars and their
    // frames: under the bar's sheet, those of the seven groups not open worked their styles out at the
    // start, a thirtieth of it. Until its group is first opened, a page's scroll area waits outside the bar.
    auto* area = page->parentWidget() ? qobject_cast<QScrollArea*>(page->parentWidget()->parentWidget()) : nullptr;
    if (area && area->widget() == page && index != currentIndex() && qobject_cast<QBoxLayout*>(QToolBox::layout())) {
        area->setParent(waiting_.get());
        groups_.back().waitingArea = area;
    }
    return index;
}

void OutlookBar::bringBackArea(int index)
{
    if (index < 0 || index >= static_cast<int>(groups_.size()))
        return;
    QWidget* area = std::exchange(groups_[static_cast<size_t>(index)].waitingArea, nullptr);
    if (!area)
        return;
    // Back in the column under its group's button: the buttons stand in the column in the groups' order.
    auto* column = qobject_cast<QBoxLayout*>(layout());
    int position = column->count();
    for (int i = 0, buttons = 0; i < column->count(); ++i)
        if (qobject_cast<QAbstractButton*>(column->itemAt(i)->widget()) && buttons++ == index) {
            position = i + 1;
            break;
        }
    area->setParent(this);
    column->insertWidget(position, area);
    if (index == currentIndex())
        area->show();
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
    bringBackArea(group);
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
