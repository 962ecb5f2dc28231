// The peer of the program's start: a bare Qt Widgets program that shows a QMainWindow with one menu bar
// and, once it has painted, prints the time since its launch (TALLYRA_TIMING, as the program reads it)
// in the program's own words, then ends. The start-up benchmark runs the two side by side.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

namespace {

long long wallNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, long long launchNs) : QObject(window), launchNs_(launchNs)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [launch = launchNs_] {
                timespec cpu{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                std::printf("main window shown: %.1f ms after launch (%.1f ms of processor time)\n",
                            double(wallNs() - launch) / 1e6,
                            double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6);
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }

private:
    long long launchNs_;
};

}  // namespace

int main(int argc, char** argv)
{
    const char* timing = std::getenv("TALLYRA_TIMING");
    const long long launchNs = timing && *timing ? std::atoll(timing) : 0;
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.resize(640, 480);
    window.show();
    if (launchNs > 0)
        new FirstPaint(&window, launchNs);
    return QApplication::exec();
}
