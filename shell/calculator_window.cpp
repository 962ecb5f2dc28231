// The calculator window contract.
#include "shell/calculator_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "shell/app_info_xml.h"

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
    if (args_.restorePositions && AppInfo) {
        QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                        : QRect(0, 0, 1024, 768);
        TBoundsRect def{x(), y(), designSize_.width(), designSize_.height()};
        TBoundsRect r = AppInfo->ReadBounds(def, BoundsSection().toStdString(), screen.width(), screen.height());
        move(r.Left, r.Top);
        resize(r.Width, r.Height);
    }
    show();
    if (!args_.document.isEmpty())
        platform::ui::guarded(this, [&] { OpenDocument(args_.document); });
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

void TCalculatorWindow::closeEvent(QCloseEvent* event)
{
    platform::ui::guarded(this, [&] {
        if (args_.savePositions && AppInfo)
            AppInfo->WriteBounds({x(), y(), width(), height()}, BoundsSection().toStdString());
    });
    QMainWindow::closeEvent(event);
}
