/*
 * Loads style-sheet skins, applies them to the whole application and lets the user choose one. A
 * single TAppSkin holds the loaded sheet; LoadFromFile fills it and Active puts it on qApp, so a
 * load has to come before switching on. The settings keep the choice as SkinPath, SkinName and
 * HasSkinned: ApplyStoredSkin reads them, UnSkin resets them. TfrmSkin collects a choice in its
 * chosen fields from the list or the file dialog, and only OK loads and stores it; Cancel goes
 * back to the stored skin.
 */
#include "shell/skins.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/dialog_buttons.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_info_xml.h"

using platform::ui::q;

namespace {
QString stored(const char* key) { return AppInfo ? QString::fromStdString(AppInfo->Text(key)) : QString(); }
// ResolveSkinFolder ends its result with a slash, so the name can be appended directly. With no
// stored name this is just the folder, which isFile refuses.
QString storedSkinPath() { return ResolveSkinFolder(stored("SkinPath")) + stored("SkinName"); }
bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// The colour mixed with white: share 0 is the colour itself, 1 is white.
QColor towardsWhite(const QColor& c, double share)
{
    // Adding 0.5 before the cast rounds to the nearest whole value: 100 at share 0.85 gives
    // 231.75, and so 232.
    auto mix = [share](int v) { return static_cast<int>(v + (255 - v) * share + 0.5); };
    return QColor(mix(c.red()), mix(c.green()), mix(c.blue()));
}

// Rules every window takes from the skin's colour, calculators included: tab panels, tabs and the
// alternate rows of lists and grids. They come before the skin's own rules, which win where both speak.
QString colourRules(const QColor& c)
{
    if (!c.isValid())
        return {};
    const auto n = [&](double share) { return towardsWhite(c, share).name(); };
    // The selected tab shares the pane's shade and so looks joined to it; unselected tabs are
    // darker at 0.7, borders darker still at 0.45, and only the selection takes the full colour.
    return QStringLiteral("QTabWidget::pane { background-color: %1; border: 1px solid %2; }\n"
                          "QTabWidget > QStackedWidget > QWidget { background-color: %1; }\n"
                          "QTabBar::tab { background-color: %3; border: 1px solid %2; padding: 3px 10px; }\n"
                          "QTabBar::tab:selected { background-color: %1; }\n"
                          "QAbstractItemView { alternate-background-color: %4; selection-background-color: %5;"
                          " selection-color: white; }\n"
                          // The numeric edits draw themselves: their focus frame and selection take the
                          // highlight colour, which this rule sets as it does for the plain edits.
                          "QLineEdit, TcoNumEdit { selection-background-color: %5; selection-color: white; }\n")
        .arg(n(0.85), n(0.45), n(0.7), n(0.9), c.name());
}
}  // namespace

TAppSkin& AppSkin()
{
    static TAppSkin skin;
    return skin;
}

bool TAppSkin::LoadFromFile(const QString& path)
{
    QFile file(path);
    // A skin is a page of style rules; anything larger is no skin of ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20)
        return false;
    sheet_ = QString::fromUtf8(file.readAll());
    // The first match anywhere in the sheet counts. A colour needs all six digits: #3366cc is
    // taken, #36c is not and leaves the colour invalid.
    const auto match = QRegularExpression(QStringLiteral("SkinColor:\\s*(#[0-9A-Fa-f]{6})")).match(sheet_);
    color_ = match.hasMatch() ? QColor(match.captured(1)) : QColor();
    file_ = path;
    // While a skin is showing, the new sheet has to be applied again, since qApp still has the old
    // one.
    if (active_)
        Active(true);
    return true;
}

void TAppSkin::Active(bool on)
{
    // Switching on before a file was loaded leaves the skin off.
    active_ = on && HasFile();
    qApp->setStyleSheet(active_ ? colourRules(color_) + sheet_ : QString());
}

QColor SkinColor()
{
    const QColor c = AppSkin().Color();
    return c.isValid() ? c : QApplication::palette().color(QPalette::Button);
}

QString ResolveSkinFolder(const QString& storedFolder)
{
    QString folder = storedFolder.isEmpty() ? QStringLiteral("./skins/") : storedFolder;
    folder.replace('\\', '/');
    if (!folder.endsWith('/'))
        folder += '/';
    // For a program in /opt/app, the default ./skins/ becomes /opt/app/skins/ if that folder
    // exists; otherwise the path stays relative and is looked up from the working directory.
    if (QDir::isRelativePath(folder)) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(folder);
        if (QFileInfo(beside).isDir())
            return QDir::cleanPath(beside) + '/';
    }
    return folder;
}

QStringList SkinFilesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*.skn")}, QDir::Files, QDir::Name);
    return names;
}

void ApplyStoredSkin()
{
    if (!AppInfo)
        return;
    const QString path = storedSkinPath();
    // The checks run left to right, so the file is loaded only when a name is stored, the file
    // exists and HasSkinned is set.
    const bool on = !stored("SkinName").isEmpty() && isFile(path) && AppInfo->Bool("HasSkinned") &&
                    AppSkin().LoadFromFile(path);
    AppSkin().Active(on);
    // Writing the outcome back clears HasSkinned after a failure, so the next start does not try
    // the same file again.
    AppInfo->SetBool("HasSkinned", on);
}

void UnSkin()
{
    AppSkin().Active(false);
    if (!AppInfo)
        return;
    AppInfo->SetText("SkinPath", "./skins/");
    AppInfo->SetText("SkinName", "");
    AppInfo->SetBool("HasSkinned", false);
}

TfrmSkin::TfrmSkin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSkin"));
    setWindowTitle(q(_("Select Skin")));
    auto* menu = new QMenuBar(this);
    QAction* other = menu->addAction(q(_("Other skins...")));
    other->setObjectName(QStringLiteral("mnuOtherskins"));
    auto* box = new QGroupBox(this);
    auto* lKey = new QLabel(q(_("You may use the up/down arrow keys to change skins. ")), box);
    lKey->setObjectName(QStringLiteral("lKeyOption"));
    cbxSkinSelection_ = new QComboBox(box);
    cbxSkinSelection_->setObjectName(QStringLiteral("cbxSkinSelection"));
    cbxSkinSelection_->setPlaceholderText(q(_("Change Skins")));
    lSelectedSkin_ = new QLabel(box);
    lSelectedSkin_->setObjectName(QStringLiteral("lSelectedSkin"));
    imgPreview_ = new QLabel(box);
    imgPreview_->setObjectName(QStringLiteral("imgPreview"));
    imgPreview_->setFixedSize(240, 160);
    imgPreview_->setFrameShape(QFrame::StyledPanel);
    imgPreview_->setAlignment(Qt::AlignCenter);
    auto* v = new QVBoxLayout(box);
    v->addWidget(lKey);
    v->addWidget(cbxSkinSelection_);
    v->addWidget(lSelectedSkin_);
    v->addWidget(imgPreview_, 0, Qt::AlignHCenter);
    const auto [buttons, ok, cancel, help] = platform::ui::OkCancelHelp(this, q(_("OK")), q(_("Cancel")), q(_("&Help")));
    auto* main = new QVBoxLayout(this);
    main->setMenuBar(menu);
    main->addWidget(box);
    main->addWidget(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    ListSkins(ResolveSkinFolder(QStringLiteral("./skins/")));
    const QString current = storedSkinPath();
    if (!stored("SkinName").isEmpty() && isFile(current)) {
        lSelectedSkin_->setText(stored("SkinName"));
        // A skin from another folder may be missing from the list: findText then gives -1 and
        // nothing is selected, though the label still names it.
        cbxSkinSelection_->setCurrentIndex(cbxSkinSelection_->findText(stored("SkinName")));
        showPreview(current);
    }
    // Connected after the initial selection, so opening the dialog chooses nothing, and OK without
    // a new choice keeps the settings.
    connect(cbxSkinSelection_, &QComboBox::currentIndexChanged, this, [this] { cbxSkinSelectionChange(); });
    connect(other, &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, q(_("Other skins...")),
                                                          ResolveSkinFolder(stored("SkinPath")),
                                                          q(_("All files")) + QStringLiteral(" (*.skn)"), nullptr,
                                                          QFileDialog::DontUseNativeDialog);
        if (!path.isEmpty())
            ChooseFile(path);
    });
    connect(ok, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnOKClick(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnCancelClick(); }); });
}

void TfrmSkin::ListSkins(const QString& folder)
{
    folder_ = folder;
    // A combo box selects its first item by itself when filled; blocking its signals keeps that
    // from counting as a choice, and the index of -1 then undoes it.
    const QSignalBlocker quiet(cbxSkinSelection_);
    cbxSkinSelection_->clear();
    cbxSkinSelection_->addItems(SkinFilesIn(folder));
    cbxSkinSelection_->setCurrentIndex(-1);
}

void TfrmSkin::ChooseFile(const QString& path)
{
    // The absolute folder is what gets stored, so ResolveSkinFolder later uses it as it is.
    // Nothing is loaded until OK.
    const QFileInfo info(path);
    chosenFolder_ = info.absolutePath() + '/';
    chosenName_ = info.fileName();
    chosenPath_ = info.absoluteFilePath();
}

void TfrmSkin::showPreview(const QString& skinPath)
{
    const QFileInfo info(skinPath);
    // The picture lies beside the skin under the same name; only the last suffix is replaced, so
    // blue.v2.skn shows blue.v2.jpg.
    const QPixmap picture(info.absolutePath() + '/' + info.completeBaseName() + QStringLiteral(".jpg"));
    if (picture.isNull())
        imgPreview_->clear();
    else
        imgPreview_->setPixmap(picture.scaled(imgPreview_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmSkin::cbxSkinSelectionChange()
{
    const QString path = folder_ + cbxSkinSelection_->currentText();
    if (!cbxSkinSelection_->currentText().isEmpty() && isFile(path)) {
        lSelectedSkin_->setText(cbxSkinSelection_->currentText());
        chosenName_ = cbxSkinSelection_->currentText();
        chosenFolder_ = folder_;
        chosenPath_ = path;
        showPreview(path);
    } else {
        lSelectedSkin_->clear();
        imgPreview_->clear();
    }
}

void TfrmSkin::btnOKClick()
{
    // The settings are written only after a successful load. With nothing chosen, chosenPath_ is
    // empty, isFile refuses it and the dialog simply closes.
    if (isFile(chosenPath_) && AppSkin().LoadFromFile(chosenPath_)) {
        AppSkin().Active(true);
        if (AppInfo) {
            AppInfo->SetText("SkinPath", chosenFolder_.toStdString());
            AppInfo->SetText("SkinName", chosenName_.toStdString());
            AppInfo->SetBool("HasSkinned", true);
        }
    }
    accept();
}

void TfrmSkin::btnCancelClick()
{
    // The skin in use before the dialog, whatever was tried meanwhile.
    const QString path = storedSkinPath();
    if (stored("SkinName").isEmpty() || !isFile(path) || !AppSkin().LoadFromFile(path)) {
        AppSkin().Active(false);
        if (AppInfo)
            AppInfo->SetBool("HasSkinned", false);
    } else {
        // Loading alone does not switch a skin on; HasSkinned decides, so a skin that was stored
        // but off stays off.
        AppSkin().Active(AppInfo && AppInfo->Bool("HasSkinned"));
    }
    reject();
}
