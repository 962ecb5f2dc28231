// Program entry: translation, then the main window; the program ends when it closes.
#include <QApplication>

#include "platform/intl.h"
#include "shell/tlyra6_main.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::intl::initialize(TALLYRA_LOCALEDIR);
    QApplication::setApplicationName(QString::fromUtf8(_("Tallyra!, The Financial Calculator")));
    TfrmTlyraMain mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
