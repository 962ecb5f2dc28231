/*
 * Builds a two-page modal box and fills it with product texts, facts about the computer and free
 * text. The TAboutBox constructor only lays out empty labels; TAboutBoxDlg holds the texts, and
 * its Execute copies them into a box that lives for that one call. The system facts are read anew
 * on each Execute, before the box is shown. RunProgramAbout is the ready-made caller with the
 * program's own texts.
 */
#include "shell/about_box.h"

#include <unistd.h>

#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/common_win32.h"
#include "platform/intl.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_icons.h"
#include "shell/app_info_xml.h"
#include "shell/system_info.h"

using platform::ui::q;

namespace {
QLabel* named(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    // Lets the user select a value with the mouse and copy it.
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}
}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName(QStringLiteral("Notebook1"));
    // Created without a parent; the stacked widget takes ownership when the page is added to it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Default"));
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    ProgramIcon = named("ProgramIcon", panel);
    ProductName = named("ProductName", panel);
    QFont big = ProductName->font();
    big.setBold(true);
    // A 10 point font becomes 12 point. The factor works on the point size, so it follows the
    // user's font setting.
    big.setPointSizeF(big.pointSizeF() * 1.2);
    ProductName->setFont(big);
    Version = named("Version", panel);
    Copyright = named("Copyright", panel);
    Comments = named("Comments", panel);
    Comments->setWordWrap(true);
    // The icon spans the four text rows in column 0, while column 1 takes all spare width.
    grid->addWidget(ProgramIcon, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(ProductName, 0, 1);
    grid->addWidget(Version, 1, 1);
    grid->addWidget(Copyright, 2, 1);
    grid->addWidget(Comments, 3, 1);
    grid->setColumnStretch(1, 1);

    auto* info = new QFormLayout;
    // value is a reference to the member pointer, so each call both creates the label and stores
    // it in the box. labelOut is asked for where Execute sets another caption later.
    auto row = [&](const char* caption, const char* name, QLabel*& value, QLabel** labelOut = nullptr) {
        value = named(name, page);
        auto* label = new QLabel(q(_(caption)), page);
        if (labelOut)
            *labelOut = label;
        info->addRow(label, value);
    };
    row("Windows Version:", "WinVersion", WinVersion);
    row("DOS Version:", "DosVersion", DosVersion, &DosVersionLabel);
    row("CPU:", "CPU", CPU);
    row("Free Memory:", "FreeMemory", FreeMemory);
    row("Screen Resolution:", "ScreenResolution", ScreenResolution);
    row("User:", "UserName", UserName);
    row("Company:", "CompanyName", CompanyName);
    row("Free Disk Space:", "FreeDisk", FreeDisk);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(panel);
    pageLayout->addLayout(info);
    Notebook->addWidget(page);

    auto* more = new QWidget;
    more->setObjectName(QStringLiteral("More"));
    Memo = new QPlainTextEdit(more);
    Memo->setObjectName(QStringLiteral("Memo1"));
    Memo->setReadOnly(true);
    (new QVBoxLayout(more))->addWidget(Memo);
    // Pages are numbered in the order they are added: the report is 0 and this one 1. MoreBTNClick
    // and Execute rely on these numbers.
    Notebook->addWidget(more);

    OKBTN = new QPushButton(q(_("&OK")), this);
    OKBTN->setObjectName(QStringLiteral("OKBTN"));
    OKBTN->setDefault(true);
    MoreBTN = new QPushButton(q(_("Mo&re")), this);
    MoreBTN->setObjectName(QStringLiteral("MoreBTN"));
    // Stretches on both sides keep the pair, or OK alone, centred.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBTN);
    buttons->addWidget(MoreBTN);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addWidget(Notebook);
    main->addLayout(buttons);
    // Only the width is fixed; the height can still follow the word-wrapped comments.
    setFixedWidth(440);
    connect(OKBTN, &QPushButton::clicked, this, &QDialog::accept);
    connect(MoreBTN, &QPushButton::clicked, this, &TAboutBox::MoreBTNClick);
}

void TAboutBox::MoreBTNClick()
{
    // The caption names the page the button leads to, so it changes together with the page: "More"
    // on page 0, "Prior" on page 1.
    const bool onMore = Notebook->currentIndex() == 1;
    Notebook->setCurrentIndex(onMore ? 0 : 1);
    MoreBTN->setText(q(onMore ? _("Mo&re") : _("P&rior")));
}

void TAboutBoxDlg::ReadSystemInfo(TAboutBox& box)
{
    box.WinVersion->setText(q(OsVersionText()));
    box.DosVersion->setText(q(OsDetailText()));
    box.CPU->setText(q(CpuText(ReadSystemFile("/proc/cpuinfo"))));
    box.FreeMemory->setText(q(MemoryText(ReadSystemFile("/proc/meminfo"))));
    // Without a primary screen the label stays empty. The size is in Qt's logical pixels: a 3840 x
    // 2160 screen scaled by 2 reads 1920 x 1080.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        box.ScreenResolution->setText(
            QStringLiteral("%1 x %2").arg(screen->size().width()).arg(screen->size().height()));
    // The account's own name (its full name, else its login), and the organization the settings name.
    box.UserName->setText(q(GetRegisteredOwner()));
    // AppInfo may be null; an empty organization is then passed on.
    box.CompanyName->setText(q(GetRegisteredOrganization(AppInfo ? AppInfo->Text("Organization") : std::string())));
}

bool TAboutBoxDlg::Execute(QWidget* owner, const QStringList* extra)
{
    TAboutBox box(owner);
    box.Notebook->setCurrentIndex(0);
    box.MoreBTN->setVisible(ShowMore);
    MoreInfo << QString();
    // A copy, so the extra lines are shown this once and do not pile up in MoreInfo. The empty
    // line added above parts them from it.
    QStringList lines = MoreInfo;
    if (extra)
        lines << *extra;
    box.Memo->setPlainText(lines.join('\n'));
    box.ProductName->setText(ProductName);
    box.Version->setText(Version);
    box.Copyright->setText(Copyright);
    box.Comments->setText(Comments);
    box.setWindowTitle(q(_("About")));
    // Replaces the caption the constructor gave this row.
    box.DosVersionLabel->setText(q(_("Other OS Info:")));
    ReadSystemInfo(box);
    char cwd[4096];
    // Reports the disk that holds the current directory; "." stands in when getcwd fails, for
    // instance on a path longer than the buffer.
    box.FreeDisk->setText(q(FreeDiskText(FreeDiskBytes(getcwd(cwd, sizeof cwd) ? cwd : "."))));
    box.ProgramIcon->setPixmap(ProgramIcon().pixmap(48, 48));
    // Points at a local object, so it is set just before the modal loop and cleared before the box
    // goes away.
    openBox = &box;
    // Esc or the window's close button ends the loop with Rejected, which gives false.
    const bool ok = box.exec() == QDialog::Accepted;
    openBox = nullptr;
    return ok;
}

void TAboutBoxDlg::RunProgramAbout(QWidget* owner)
{
    TAboutBoxDlg dlg;
    dlg.ProductName = q(_("Tallyra!, The Financial Calculator"));
    dlg.Comments = QStringLiteral("  ") + q(_("Helping to make your financial decisions easier."));
    dlg.Version = q(_("Version")) + QStringLiteral(" 6.1b     09/04/2011     64-bit");
    dlg.Copyright = q(_("Copyright (c) Corvane Software. All rights reserved."));
    dlg.MoreInfo << QStringLiteral("  Corvane Software");
    // Without AppInfo the second page holds just the line above.
    if (AppInfo)
        for (const char* key : {"MakerHomePage", "SupportEmail"})
            dlg.MoreInfo << QStringLiteral("  ") + q(AppInfo->Text(key));
    dlg.Execute(owner, nullptr);
}
