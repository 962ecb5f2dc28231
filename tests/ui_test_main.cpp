// Window tests: one QApplication on the offscreen platform for the whole program. The application object sets
// the C library's locale from the environment, as in the program; the windows are then tested on the
// United States forms with that locale left in place, so that nothing a window writes or reads may follow it.
#include <cstdlib>

#include <QApplication>
#include <QString>
#include <gtest/gtest.h>

#include "tests/support/test_locale.h"

namespace {

QtMessageHandler previousHandler = nullptr;

// Warnings that mean a fault of ours fail the test that caused them; everything else is printed as before.
void failOnOurFaults(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const char* const faults[] = {
        // An editor's commit that reached a view it does not belong to: a delegate shared between views.
        "commitData called with an editor that does not belong to this view",
    };
    for (const char* fault : faults)
        if (message.contains(QLatin1String(fault)))
            ADD_FAILURE() << "Qt warned: " << message.toStdString();
    if (previousHandler)
        previousHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    test_locale::takeRunLocale();
    previousHandler = qInstallMessageHandler(failOnOurFaults);
    QApplication app(argc, argv);
    if (!test_locale::followsRunLocale())
        return 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
