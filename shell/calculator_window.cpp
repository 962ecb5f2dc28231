// The calculator window contract.
#include "shell/calculator_window.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "platform/widgets/error_guard.h"
#include "platform/intl.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"

void SayFailedSettingsWrite(QWidget* window)
{
    if (!AppInfo)
        return;
    const std::string reason = AppInfo->TakeWriteFailure();
    if (reason.empty())
        return;
    platform::ui::showErrorText(window, QString::fromUtf8(_("The settings cannot be saved (")) +
                                            QString::fromStdString(reason) +
                                            QString::fromUtf8(_("). They are kept until they can be written.")));
}

TCalculatorWindow::TCalculatorWindow(QWidget* owner, QString title, QString key, QString boundsKey, QSize designSize)
    : QMainWindow(owner, Qt::Window), title_(std::move(title)), key_(std::move(key)),
      boundsKey_(std::move(boundsKey)), designSize_(designSize)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(designSize_);
    platform::ui::HelpService::installF1(this);
}

TCalculatorWindow::~TCalculatorWindow() { delete menuItem_; }

void TCalculatorWindow::InitInstance(const TInstanceArgs& args)
{
    args_ = args;
    setWindowTitle(title_ + ' ' + QString::number(args_.instance));
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    // Without stored bounds a window opens beside the main window's bar, the second copy a step down and to the
    // right so that both can be seen.
    QPoint place = screen.topLeft() + QPoint(40, 40);
    if (const QWidget* owner = parentWidget(); owner && owner->isVisible())
        place = owner->frameGeometry().topLeft() + QPoint(200, 40);
    place += QPoint(30, 30) * (args_.instance - 1);
    QSize size = designSize_;
    if (args_.restorePositions && AppInfo) {
        TBoundsRect def{place.x(), place.y(), designSize_.width(), designSize_.height()};
        TBoundsRect r = AppInfo->ReadBounds(def, BoundsSection().toStdString(), screen.right() + 1, screen.bottom() + 1);
        place = {r.Left, r.Top};
        size = {r.Width, r.Height};
    }
    // Stored bounds larger than the screen (another monitor, a damaged settings file) would put the buttons out
    // of reach: the window keeps to the screen's free area.
    size = size.boundedTo(screen.size()).expandedTo(minimumSize());
    resize(size);
    // The title bar stays on the screen's free area: a window never opens above it or off its edges.
    place.setX(std::clamp(place.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    place.setY(std::clamp(place.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    move(place);
    show();
    if (!args_.document.isEmpty())
        platform::ui::guarded(this, [&] { OpenDocument(args_.document); });
    // Once the window's own start has run too, and over the window rather than before it.
    QTimer::singleShot(0, this, [this] { SayFailedSettingsWrite(this); });
}

void TCalculatorWindow::AddWindowMenuItem(QMenu* windowsMenu)
{
    menuItem_ = windowsMenu->addAction(windowTitle());
    connect(menuItem_, &QAction::triggered, this, [this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    });
}

QAction* TCalculatorWindow::AddResetSizeItem(QWidget* menu, const QString& objectName)
{
    QAction* item = platform::ui::addResetSizeAction(menu, this, designSize_.width(), designSize_.height());
    item->setObjectName(objectName);
    return item;
}

void TCalculatorWindow::closeEvent(QCloseEvent* event)
{
    platform::ui::guarded(this, [&] {
        if (args_.savePositions && AppInfo)
            AppInfo->WriteBounds({x(), y(), width(), height()}, BoundsSection().toStdString());
    });
    SayFailedSettingsWrite(this);
    QMainWindow::closeEvent(event);
}
