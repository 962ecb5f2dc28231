/*
 * Lets the user pick a printer of the program's own and keeps its name in the settings store under
 * DefaultPrinter. Execute runs the dialog modally; the constructor only lays out the widgets, and
 * showEvent fills in the printer names when the dialog is shown. OK stores the selected name
 * through btnOKClick, while Cancel leaves the store as it was.
 */
#include "shell/set_printer_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/dialog_buttons.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_info_xml.h"

using platform::ui::q;

namespace {
// Only marked for translation here; InstalledPrinters translates it when it is used.
const char* const kPdf = N_("Print to PDF");
}  // namespace

TfrmSetPrinter::TfrmSetPrinter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSetPrinter"));
    setWindowTitle(q(_("Set Tallyra!'s Default Printer")));
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("gbxPrinter"));
    auto* lWin = new QLabel(q(_("Windows's Default Printer:")), box);
    lWin->setObjectName(QStringLiteral("lWinPrinter"));
    WinPrinter_ = new QLabel(box);
    WinPrinter_->setObjectName(QStringLiteral("WinPrinter"));
    auto* lApp = new QLabel(q(_("Tallyra!'s Default Printer:")), box);
    lApp->setObjectName(QStringLiteral("lAppPrinter"));
    AppPrinter_ = new QLabel(box);
    AppPrinter_->setObjectName(QStringLiteral("AppPrinter"));
    lstbxPrinters_ = new QListWidget(box);
    lstbxPrinters_->setObjectName(QStringLiteral("lstbxPrinters"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(lWin, 0, 0);
    grid->addWidget(WinPrinter_, 0, 1);
    grid->addWidget(lApp, 1, 0);
    grid->addWidget(AppPrinter_, 1, 1);
    grid->addWidget(lstbxPrinters_, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    const auto [buttons, ok, cancel, help] = platform::ui::OkCancelHelp(this, q(_("OK")), q(_("Cancel")), q(_("&Help")));
    auto* main = new QVBoxLayout(this);
    main->addWidget(box);
    main->addWidget(buttons);
    resize(420, 300);
    connect(ok, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnOKClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(344); });
}

// The result is never empty, and showEvent relies on that when it takes the first name.
QStringList TfrmSetPrinter::InstalledPrinters()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty())
        names << q(_(kPdf));
    return names;
}

void TfrmSetPrinter::showEvent(QShowEvent* event)
{
    const QStringList names = InstalledPrinters();
    lstbxPrinters_->clear();
    lstbxPrinters_->addItems(names);
    QString desktop = QPrinterInfo::defaultPrinterName();
    // Without a default printer in the system, the first name of the list stands in for it, both
    // in the label and as the fallback selection.
    if (desktop.isEmpty())
        desktop = names.first();
    WinPrinter_->setText(desktop);
    const QString stored = AppInfo ? QString::fromStdString(AppInfo->Text("DefaultPrinter")) : QString();
    // An unknown stored name leaves the selection on the current printer; the label still tells it.
    int row = names.indexOf(stored);
    // indexOf gives -1 for a missing name. With printers A, B and C, default C and stored X, row
    // goes from -1 to 2; were C missing too, max would turn the second -1 into row 0.
    if (row < 0)
        row = std::max<int>(0, static_cast<int>(names.indexOf(desktop)));
    lstbxPrinters_->setCurrentRow(row);
    AppPrinter_->setText(stored);
    QDialog::showEvent(event);
}

void TfrmSetPrinter::btnOKClick()
{
    // Both are checked because the settings store may be absent and a list can have no current
    // item; OK then just closes the dialog.
    if (AppInfo && lstbxPrinters_->currentItem())
        AppInfo->SetText("DefaultPrinter", lstbxPrinters_->currentItem()->text().toStdString());
    accept();
}

void TfrmSetPrinter::Execute(QWidget* owner)
{
    TfrmSetPrinter dialog(owner);
    dialog.exec();
}
