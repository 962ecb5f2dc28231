// Program entry: the user's format, translation, the settings store, the main window with the document named
// on the command line; at an orderly end the run counter is stored and the store released.
#include <exception>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "calculators/registry.h"
#include "documents/calculator_kind.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_icons.h"
#include "shell/app_info_xml.h"
#include "shell/tlyra6_main.h"
#include "tools/startup_timing.h"

int main(int argc, char** argv)
{
    const long long launchNs = startup_timing::launchTime();
    auto mark = [launchNs](const char* stage) { startup_timing::mark(launchNs, stage); };
    mark("main entered");
    QApplication app(argc, argv);
    platform::text::takeUserFormatFromLocale();
    mark("application made");
    platform::intl::initialize(TALLYRA_LOCALEDIR);
    QApplication::setApplicationName(QString::fromUtf8(_("Tallyra!, The Financial Calculator")));
    QApplication::setApplicationDisplayName(QString::fromUtf8(_("Tallyra!, The Financial Calculator")));
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("tallyra"));

    try {
        InitializeSettings();
    } catch (const std::exception& e) {
        platform::ui::showError(nullptr, e);
        return 1;
    }
    mark("settings read");
    if (!AppInfo->DamagedFileNotice().empty())
        platform::ui::ask(nullptr, platform::ui::Box::Warning, QString::fromStdString(AppInfo->DamagedFileNotice()));

    // The path is kept exactly as given: names on Linux are case-sensitive.
    QString pending = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->geometry().width() < 800 && AppInfo->Int("RunTimes") < 5)
        platform::ui::ask(nullptr, platform::ui::Box::Information,
                          QString::fromUtf8(_("Your monitor is not set to a high enough resolution.")) + "\r\n" +
                              QString::fromUtf8(_("Please increase resolution for best results.")) + "\r\n" +
                              QString::fromUtf8(_("The minimum resolution should be ")) + "800" + " x " + "600" +
                              "\r\n" + QString::fromUtf8(_("This message will not display after ")) + "5" +
                              QString::fromUtf8(_(" times.")));

    RegisterCalculators();
    int result = 0;
    {
        TfrmTlyraMain mainWindow;
        mark("main window made");
        mainWindow.kindFromExtension = [](const QString& file) {
            return CalculatorKindFromExtension(file.toStdString());
        };
        mainWindow.SetCommandLineDocument(pending);
        if (qEnvironmentVariableIsSet("TALLYRA_NO_TIPS"))
            mainWindow.showTipsAtStart = false;
        mainWindow.show();
        mark("main window show called");
        // A first start's settings reach the disk once the window is on the screen; a folder that turns
        // out not to take them is said so over the window.
        platform::ui::afterFirstPaint(&mainWindow, [&mainWindow] {
            if (AppInfo && AppInfo->FinishStart())
                platform::ui::ask(&mainWindow, platform::ui::Box::Warning,
                                  QString::fromStdString(AppInfo->DamagedFileNotice()));
        });
        if (launchNs > 0)
            startup_timing::reportAfterFirstPaint(mainWindow, launchNs);
        result = QApplication::exec();
    }
    try {
        FinalizeSettings();
    } catch (const std::exception& e) {
        platform::ui::showError(nullptr, e);
    }
    return result;
}
