// Program entry: translation, the settings store, the main window with the document named on the command
// line; at an orderly end the run counter is stored and the store released.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "documents/calculator_kind.h"
#include "platform/intl.h"
#include "platform/widgets/ui_plumbing.h"
#include "shell/app_info_xml.h"
#include "shell/calculator_registry.h"
#include "shell/calculator_window.h"
#include "shell/tlyra6_main.h"

namespace {

// Nanoseconds on the wall clock, the clock a launching shell can read too (date +%s%N).
long long wallNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// With TALLYRA_TIMING set to the launch time (date +%s%N), the program reports how long the main window
// took to be shown and each built calculator window to open, then ends. Used to watch start-up speed.
void reportTimings(TfrmTlyraMain& mainWindow, long long launchNs)
{
    // The processor time tells apart our own work from waiting on a busy machine.
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("main window shown: %.1f ms after launch (%.1f ms of processor time)\n",
                double(wallNs() - launchNs) / 1e6, double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
    std::vector<double> opened;
    const auto entries = CalculatorEntries();
    for (int entry = 0; entry < int(entries.size()); ++entry) {
        if (!CalculatorFactory(entry))
            continue;
        QElapsedTimer clock;
        clock.start();
        TCalculatorWindow* window = mainWindow.OpenCalculator(entry);
        QApplication::processEvents();  // shown and painted
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (!window)
            continue;
        opened.push_back(ms);
        std::printf("calculator %s opened: %.1f ms\n", entries[size_t(entry)].className, ms);
        window->close();
        QApplication::processEvents();
    }
    if (!opened.empty()) {
        std::sort(opened.begin(), opened.end());
        std::printf("calculators opened: %zu, median %.1f ms, slowest %.1f ms\n", opened.size(),
                    opened[opened.size() / 2], opened.back());
    }
    std::fflush(stdout);
}

// Runs fn once the window has painted itself for the first time.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> fn) : QObject(window), fn_(std::move(fn))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && fn_) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [fn = std::move(fn_)] { fn(); });
        }
        return false;
    }

private:
    std::function<void()> fn_;
};

}  // namespace

int main(int argc, char** argv)
{
    const char* timing = std::getenv("TALLYRA_TIMING");
    const long long launchNs = timing && *timing ? std::atoll(timing) : 0;
    auto mark = [launchNs](const char* stage) {
        if (launchNs > 0)
            std::printf("%s: %.1f ms after launch\n", stage, double(wallNs() - launchNs) / 1e6), std::fflush(stdout);
    };
    mark("main entered");
    QApplication app(argc, argv);
    mark("application made");
    platform::intl::initialize(TALLYRA_LOCALEDIR);
    QApplication::setApplicationName(QString::fromUtf8(_("Tallyra!, The Financial Calculator")));
    QApplication::setApplicationDisplayName(QString::fromUtf8(_("Tallyra!, The Financial Calculator")));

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

    int result = 0;
    {
        TfrmTlyraMain mainWindow;
        mark("main window made");
        mainWindow.kindFromExtension = [](const QString& file) {
            return CalculatorKindFromExtension(file.toStdString());
        };
        if (!pending.isEmpty() && QFileInfo(pending).isFile())
            mainWindow.PendingDocument = pending;
        if (qEnvironmentVariableIsSet("TALLYRA_NO_TIPS"))
            mainWindow.showTipsAtStart = false;
        mainWindow.show();
        mark("main window show called");
        if (launchNs > 0)
            new FirstPaint(&mainWindow, [&mainWindow, launchNs] {
                reportTimings(mainWindow, launchNs);
                QApplication::quit();
            });
        result = QApplication::exec();
    }
    try {
        FinalizeSettings();
    } catch (const std::exception& e) {
        platform::ui::showError(nullptr, e);
    }
    return result;
}
