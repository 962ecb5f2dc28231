#include "shell/tlyra6_main.h"

#include "platform/intl.h"

TfrmTlyraMain::TfrmTlyraMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("frmTlyraMain");
    setWindowTitle(QString::fromUtf8(_("Tallyra!, The Financial Calculator")));
    resize(640, 480);
}
