// The calculator bar on QToolBox.
#include "platform/widgets/outlook_bar.h"

#include <QEvent>
#include <QListWidget>

namespace platform::ui {

OutlookBar::OutlookBar(QWidget* parent) : QToolBox(parent)
{
    connect(this, &QToolBox::currentChanged, this, &OutlookBar::groupEntered);
}

int OutlookBar::addGroup(const QString& groupName, const QString& listName, const QString& caption, const QIcon& icon)
{
    auto* view = new QListWidget(this);
    view->setObjectName(listName);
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
    int index = QToolBox::addItem(view, icon, caption);
    view->setProperty("barGroup", index);
    widget(index)->setProperty("groupName", groupName);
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
    return index;
}

int OutlookBar::addItem(int group, const QString& caption, const QIcon& icon, bool enabled)
{
    QListWidget* view = list(group);
    auto* item = new QListWidgetItem(icon, caption, view);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->setSizeHint(QSize(0, 42));
    if (!enabled)
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    return view->row(item);
}

QListWidget* OutlookBar::list(int group) const { return qobject_cast<QListWidget*>(widget(group)); }

bool OutlookBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Leave)
        for (int g = 0; g < count(); ++g)
            if (list(g) && list(g)->viewport() == watched)
                emit itemHovered(g, -1);
    return QToolBox::eventFilter(watched, event);
}

}  // namespace platform::ui
