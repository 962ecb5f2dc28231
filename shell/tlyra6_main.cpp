// The main window.
#include "shell/tlyra6_main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>
#include <QUrlQuery>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/files.h"
#include "platform/intl.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/outlook_bar.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/about_box.h"
#include "shell/app_icons.h"
#include "shell/app_info_xml.h"
#include "shell/calculator_registry.h"
#include "shell/ez_num_ed.h"
#include "shell/global_settings_dialog.h"
#include "shell/reset_options_dialog.h"
#include "shell/set_printer_dialog.h"
#include "shell/skins.h"
#include "shell/start_date_settings_dialog.h"
#include "shell/zq_tips.h"

using platform::ui::qtr;

namespace {

// A caption shown in a menu: its "&" is a character, not a mnemonic ("Compound & Simple Interest").
QString menuText(QString caption) { return caption.replace('&', QStringLiteral("&&")); }

constexpr int kScheduleGroup = 6;
constexpr int kAdviserGroup = 7;

constexpr QSize kDesignSize(583 + 217, 501 + 59);  // design client area plus room for the bar's captions
// The bar's groups and the description below them stay readable down to this height.
constexpr int kMinimumHeight = 556;

const char* kGradient = "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #10131c, stop:1 #1c3f8c)";

// The family the lists and the description are written in: Arial, or where it is not installed the family
// the font system gives in its place, found once. Named Arial, each of their four fonts went through the
// whole search for a replacement again: a fiftieth of the start.
QString sheetFamily()
{
    static const QString family = [] {
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(12);
        const QString found = QFontInfo(arial).family();
        const bool plain = !found.isEmpty() && !found.contains(QLatin1Char('\'')) && !found.contains(QLatin1Char('\\'));
        return plain ? found : QStringLiteral("Arial");
    }();
    return family;
}

// The lists' sheet: the background is a gradient or a plain colour, the text white or black.
QString listStyle(const QString& background, const QString& text)
{
    return QStringLiteral("QListWidget { background: %1; color: %2; font: 12px '%4'; outline: 0; }"
                          "QListWidget::item { color: %2; border-radius: 6px; padding: 2px; }"
                          "QListWidget::item:hover { background: rgba(127,127,127,60); }"
                          "QListWidget::item:selected { background: rgba(0,0,0,90); border: 1px inset #6d8fd6; }"
                          "QListWidget::item:disabled { color: %3; }")
        .arg(background, text, text == QLatin1String("white") ? QStringLiteral("#c3cadb") : QStringLiteral("#5a6274"),
             sheetFamily());
}

QString barStyle(const QString& background)
{
    return QStringLiteral(
               "QToolBox { background: %1; }"
               "QToolBox::tab { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2aa3a3, stop:1 #1b6f7a);"
               " color: white; font: bold 12px; border: 1px solid #134f57; border-radius: 3px; padding-left: 4px;"
               " min-height: 24px; }"
               "QToolBox::tab:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7b4bb0,"
               " stop:1 #5b2a86); }")
        .arg(background);
}

// The description panel's one sheet: its background and text, then the header, the hint and the welcome
// line by name. Each of the five had a sheet of its own, and every sheet set made the panel's labels work
// their styles out again: a twelfth of the start. A label's own rule comes after the panel's rule for all
// its labels, so it wins as its own sheet did.
QString descriptionStyle(const QString& panel, const QString& panelText, const QString& header,
                         const QString& headerText)
{
    return QStringLiteral("#pnlDescription { background: %1; }"
                          " #pnlDescription QLabel { color: %2; }"
                          " QLabel#dcCalcHeader { background: %3; color: %4; font: bold 16px '%5'; padding-left: 12px; }"
                          " QLabel#imgCalcHeader { background: transparent; padding: 0; }"
                          " QLabel#lblHint { background: %1; padding: 16px; }"
                          " QLabel#lblWelcome { background: %1; color: %2; font: italic 13px '%5'; padding: 16px; }")
        .arg(panel, panelText, header, headerText, sheetFamily());
}

// The first calculator window would otherwise pay for the styles, fonts and glyphs its controls need the
// first time they are drawn; a hidden set of those controls, drawn once while the user reads the bar, pays it.
void warmUpControls()
{
    QWidget sample;
    sample.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new QVBoxLayout(&sample);
    // A calculator's menu bar is the first since the main window's to read a picture with the image
    // plugins in sight (see buildMenus): loading them here spares the first calculator window.
    layout->setMenuBar(new QMenuBar(&sample));
    auto* tabs = new QTabWidget(&sample);
    auto* page = new QGroupBox(QStringLiteral("Loan"), tabs);
    auto* inner = new QVBoxLayout(page);
    for (QWidget* w : std::initializer_list<QWidget*>{
             new QLabel(QStringLiteral("Amount 0123456789"), page), new TcoNumEdit(page), new QComboBox(page),
             new TDateField(page), new QCheckBox(QStringLiteral("Check"), page),
             new QRadioButton(QStringLiteral("Option"), page), new QPushButton(QStringLiteral("&Calc"), page)})
        inner->addWidget(w);
    tabs->addTab(page, QStringLiteral("Calculator"));
    layout->addWidget(tabs);
    sample.adjustSize();
    (void)sample.grab();
}

}  // namespace

TfrmTlyraMain::TfrmTlyraMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmTlyraMain"));
    FormCreate();
}

TfrmTlyraMain::~TfrmTlyraMain()
{
    // A window taken down before its first picture leaves the plugins as it found them.
    PutImagePluginsBack();
    // Calculator windows are ours; they go with us.
    for (auto& pair : slots_)
        for (auto& window : pair)
            delete window.data();
}

void TfrmTlyraMain::FormCreate()
{
    slots_.resize(CalculatorEntries().size());
    setWindowTitle(qtr("Tallyra!, The Financial Calculator"));
    setWindowIcon(ProgramIcon());
    // The stored skin comes first: the bar's colours depend on it, so its sheets are set once, when the
    // bar is built (each setting makes every list, scroll bar and page of the bar work its style out again).
    ApplyStoredSkin();
    buildBar();
    // The stored group is open from the start: the bar makes a group's list when the group is first shown.
    const int group = AppInfo ? AppInfo->Int("ActiveGroupIndex") : 0;
    if (group > 0 && group < obrMain_->count())
        obrMain_->setCurrentIndex(group);
    buildMenus();

    statusPanels_[0] = new QLabel(qtr(" Tallyra! v.6.1b  09/04/2011"));
    statusPanels_[1] = new QLabel;
    statusPanels_[2] = new QLabel;
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusBar()->addWidget(statusPanels_[i], i == 2 ? 1 : 0);
    }
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusPanels_[0]->setMinimumWidth(160);
    statusPanels_[1]->setMinimumWidth(140);

    barPanel_->setVisible(!AppInfo || AppInfo->Bool("ShowBar"));

    QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                    : QRect(0, 0, 1024, 768);
    TBoundsRect design{(screen.width() - kDesignSize.width()) / 2, (screen.height() - kDesignSize.height()) / 2,
                       kDesignSize.width(), kDesignSize.height()};
    TBoundsRect bounds = design;
    if (AppInfo && AppInfo->Bool("RestoreCalcPos"))
        bounds = AppInfo->ReadBounds(design, "MainForm", screen.width(), screen.height());
    setMinimumSize(560, kMinimumHeight);
    move(bounds.Left, bounds.Top);
    resize(bounds.Width, bounds.Height);

    platform::ui::FileDrop::install(this, [this](const QString& path) {
        PendingDocument = handedOverName(path);
        OpenDataFile();
    });
    platform::ui::HelpService::installF1(this);
    PendingDocument.clear();
}

void TfrmTlyraMain::buildBar()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlMain"));
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    barPanel_ = new QWidget(central);
    barPanel_->setObjectName(QStringLiteral("DCSplitterPanel4"));
    barPanel_->setFixedWidth(262);
    auto* barLayout = new QVBoxLayout(barPanel_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    obrMain_ = new platform::ui::OutlookBar(barPanel_);
    obrMain_->setObjectName(QStringLiteral("obrMain"));
    barLayout->addWidget(obrMain_);

    const auto groups = CalculatorGroups();
    const auto entries = CalculatorEntries();
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        obrMain_->addGroup(QString::fromLatin1(groups[g].groupName), QString::fromLatin1(groups[g].listName),
                           ' ' + qtr(groups[g].caption), ProgramIconNamed(QString::fromLatin1(groups[g].groupName)));
        for (const TCalculatorEntry& e : entries) {
            if (e.group != g)
                continue;
            bool built = e.factory != nullptr;
            obrMain_->addItem(g, qtr(e.caption), ProgramIconNamed(QString::fromLatin1(e.className)), built,
                              QString::fromLatin1(e.className),
                              built ? QString() : qtr("This calculator is not available yet."));
        }
    }
    connect(obrMain_, &platform::ui::OutlookBar::itemHovered, this, &TfrmTlyraMain::ShowItemDescription);
    connect(obrMain_, &platform::ui::OutlookBar::groupEntered, this, &TfrmTlyraMain::ShowGroupHeader);
    connect(obrMain_, &platform::ui::OutlookBar::itemClicked, this, [this](int group, int item) {
        platform::ui::guarded(this, [&] { OpenCalculator(CalculatorAt(group, item)); });
    });

    auto* description = new QWidget(central);
    description->setObjectName(QStringLiteral("pnlDescription"));
    pnlDescription_ = description;
    auto* dLayout = new QVBoxLayout(description);
    dLayout->setContentsMargins(0, 0, 0, 0);
    dLayout->setSpacing(0);
    dcCalcHeader_ = new QLabel(description);
    dcCalcHeader_->setObjectName(QStringLiteral("dcCalcHeader"));
    dcCalcHeader_->setMinimumHeight(44);
    // The group's picture stands at the header's left, the caption after it.
    imgCalcHeader_ = new QLabel(dcCalcHeader_);
    imgCalcHeader_->setObjectName(QStringLiteral("imgCalcHeader"));
    imgCalcHeader_->setFixedSize(36, 36);
    auto* headerLayout = new QHBoxLayout(dcCalcHeader_);
    headerLayout->setContentsMargins(6, 4, 6, 4);
    headerLayout->addWidget(imgCalcHeader_);
    headerLayout->addStretch();
    dcCalcHeader_->setIndent(48);
    lblHint_ = new QLabel(description);
    lblHint_->setObjectName(QStringLiteral("lblHint"));
    lblHint_->setWordWrap(true);
    lblHint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* welcome = new QLabel(description);
    welcome->setObjectName(QStringLiteral("lblWelcome"));
    welcome->setWordWrap(true);
    welcome->setAlignment(Qt::AlignCenter);
    welcome->setText(qtr("Choose a calculator from the bar on the left.\nPoint at one to read what it does."));
    dLayout->addWidget(dcCalcHeader_);
    dLayout->addWidget(lblHint_, 1);
    dLayout->addWidget(welcome);

    layout->addWidget(barPanel_);
    layout->addWidget(description, 1);
    setCentralWidget(central);
    ApplyGradientBackground();
}

void TfrmTlyraMain::ApplyGradientBackground()
{
    // The sheets themselves are set by ApplySkinColors, which knows both settings: one sheet for the bar
    // and its lists, parsed once rather than once per group.
    ApplySkinColors();
}

void TfrmTlyraMain::ApplySkinColors()
{
    if (!obrMain_ || !pnlDescription_)
        return;
    const bool gradient = !AppInfo || AppInfo->Bool("ColorBackground");
    const QColor skin = AppSkin().Color();
    const bool skinned = skin.isValid() && skin.rgb() != QColor(Qt::black).rgb();
    const QPalette system = QApplication::palette();
    const QColor panel = skinned ? skin : system.color(QPalette::Button);
    const QColor plain = skinned ? skin : system.color(QPalette::Mid);
    // Black text on a plain background, unless a dark skin colour would swallow it.
    auto textOn = [](const QColor& background) {
        return background.lightnessF() < 0.45 ? QStringLiteral("white") : QStringLiteral("black");
    };
    const QString gradientText = QStringLiteral("white");
    const QString plainText = textOn(plain);

    const QString lists =
        gradient ? listStyle(QString::fromLatin1(kGradient), gradientText) : listStyle(plain.name(), plainText);
    obrMain_->setStyleSheet(barStyle(panel.name()) + lists);
    pnlDescription_->setStyleSheet(gradient
                                       ? descriptionStyle(panel.name(), textOn(panel), QString::fromLatin1(kGradient),
                                                          gradientText)
                                       : descriptionStyle(panel.name(), textOn(panel), plain.name(), plainText));
}

void TfrmTlyraMain::applyHintStyle()
{
    // The description's font is looked up the first time a description is shown: the hint is empty at the
    // start, and its font, found there, cost a hundredth of the start. Its background and padding are the
    // panel's sheet's.
    lblHint_->setStyleSheet(QStringLiteral("QLabel { font: 14px '%1'; }").arg(sheetFamily()));
}

QAction* TfrmTlyraMain::addPreference(QMenu* menu, const char* name, const char* caption, const char* key)
{
    QAction* action = menu->addAction(qtr(caption));
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    action->setChecked(!AppInfo || AppInfo->Bool(key));
    std::string settingKey = key;
    connect(action, &QAction::toggled, this, [this, settingKey](bool on) {
        platform::ui::guarded(this, [&] {
            if (AppInfo)
                AppInfo->SetBool(settingKey, on);
            if (settingKey == "ShowBar")
                showBar(on);
            if (settingKey == "ColorBackground")
                ApplyGradientBackground();
        });
    });
    return action;
}

void TfrmTlyraMain::buildMenus()
{
    // A menu bar reads the picture of its overflow button when it is made, and Qt first asks each of its
    // image plugins whether it reads PNG, then reads it with its own reader: loading the dozen plugins for
    // that took a tenth of the start. Made with the plugins set aside, the bar reads the same picture; they
    // are put back once the window has painted its first picture.
    SetImagePluginsAside();
    (void)menuBar();
    menuBar()->setObjectName(QStringLiteral("mnuMain"));
    QMenu* file = menuBar()->addMenu(qtr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addCommand(file, "mnuPrinterSetup", "Printer setup...", [this] { TfrmSetPrinter::Execute(this); });
    QAction* exit = file->addAction(qtr("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    // The six calculator groups, then the schedules and the advisers, each a menu of its own.
    const auto entries = CalculatorEntries();
    auto addCalculatorItems = [&](QMenu* menu, int group) {
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
            if (entries[i].group != group)
                continue;
            addCalculatorItem(menu, i);
            // The classic cash-flow calculator has no bar item; it stands third among the schedules.
            if (group == kScheduleGroup && menu->actions().size() == 2)
                if (int classic = CalculatorByClass(QStringLiteral("TcalcQLedger")); classic >= 0)
                    addCalculatorItem(menu, classic);
        }
    };
    QMenu* calculators = menuBar()->addMenu(qtr("&Calculators"));
    calculators->setObjectName(QStringLiteral("mnuCalculators"));
    const auto groups = CalculatorGroups();
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        if (g == kScheduleGroup || g == kAdviserGroup)
            continue;
        QMenu* sub = calculators->addMenu(menuText(qtr(groups[g].caption)));
        sub->setObjectName(QString::fromLatin1(groups[g].groupName).replace(QLatin1String("obg"), QLatin1String("mnu")));
        addCalculatorItems(sub, g);
    }
    QMenu* schedules = menuBar()->addMenu(qtr("Sc&hedules") + QStringLiteral("..."));
    schedules->setObjectName(QStringLiteral("mnuSchedules"));
    addCalculatorItems(schedules, kScheduleGroup);
    QMenu* advisers = menuBar()->addMenu(qtr("&Advisers"));
    advisers->setObjectName(QStringLiteral("mnuAdvisers"));
    addCalculatorItems(advisers, kAdviserGroup);

    QMenu* prefs = menuBar()->addMenu(qtr("&Preferences"));
    prefs->setObjectName(QStringLiteral("mnuPreferences"));
    addCommand(prefs, "mnuAssumedStartDate", "Assumed Start Date...", [this] { TfrmStartDateSettings::Execute(this); });
    addCommand(prefs, "mnuGlobalOptions", "Global Options...", [this] {
        TfrmGlobalSettings dialog(this);
        dialog.exec();
    });
    addPreference(prefs, "mnuGradientBackground", "Gradient Background", "ColorBackground");
    addCommand(prefs, "mnuPrinterFont", "Printer Font...", [this] { choosePrinterFont(); });
    addCommand(prefs, "mnuResetOptions", "Reset Options...", [this] { TfrmFileDeleteFormSettings::Execute(this); });
    platform::ui::addResetSizeAction(prefs, this, kDesignSize.width(), kDesignSize.height());
    addPreference(prefs, "mnuRestorePositions", "Restore Positions", "RestoreCalcPos");
    addPreference(prefs, "mnuSavePositions", "Save Positions", "SaveCalculatorPos");
    addPreference(prefs, "mnuAlternateGrid", "Show alternate color on grid", "ShowAlternatecolorGird");
    addPreference(prefs, "mnuAlternateReport", "Show alternate color on report", "ShowAlternateColor");
    addPreference(prefs, "mnuShowBar", "Show Bar", "ShowBar");
    addPreference(prefs, "mnuShowButtonHints", "Show Button Hints", "ShowBtnHints");
    addPreference(prefs, "mnuShowHints", "Show Hints", "ShowHints");
    addPreference(prefs, "mnuShowToolbarHints", "Show Toolbar Hints", "ShowToolBarHints");

    QMenu* skins = menuBar()->addMenu(qtr("&Skins"));
    skins->setObjectName(QStringLiteral("mnuSkins"));
    addCommand(skins, "mnuSelectSkin", "Select Skins...", [this] {
        TfrmSkin dialog(this);
        dialog.exec();
        mnuUnSkin_->setEnabled(AppInfo && AppInfo->Bool("HasSkinned"));
        ApplySkinColors();
    });
    mnuUnSkin_ = addCommand(skins, "mnuUnSkin", "UnSkin", [this] {
        UnSkin();
        mnuUnSkin_->setEnabled(false);
        ApplySkinColors();
    });
    mnuUnSkin_->setEnabled(AppInfo && AppInfo->Bool("HasSkinned"));

    mnuWindows_ = menuBar()->addMenu(qtr("&Windows"));
    mnuWindows_->setObjectName(QStringLiteral("mnuWindows"));
    mnuWindows_->setEnabled(false);
    mnuWindows_->installEventFilter(this);

    QMenu* help = menuBar()->addMenu(qtr("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* contents = help->addAction(qtr("&Contents..."));
    contents->setObjectName(QStringLiteral("mnuContents"));
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    connect(contents, &QAction::triggered, this, [] { platform::ui::HelpService::instance().showContents(); });
    addCommand(help, "mnuTopicSearch", "Topic Search...",
               [this] { platform::ui::HelpService::instance().showSearch(this); });
    addCommand(help, "mnuHelpOnHelp", "Help on Help...", [] { platform::ui::HelpService::instance().showContext(98); });
    help->addSeparator();
    addCommand(help, "mnuCorvane", "Corvane Software Home Page...", [] { openSetting("MakerHomePage"); });
    addCommand(help, "mnuTallyraHomepge", "Tallyra! Home Page...", [] { openSetting("ProductHomePage"); });
    addCommand(help, "mnuEmailSupport", "Prepare an e-mail to support...", [this] { emailSupport(); });
    addCommand(help, "mnuWhatsNew", "What's new via email...", [this] { whatsNew(); });
    help->addSeparator();
    QAction* tips = help->addAction(qtr("&Tips..."));
    tips->setObjectName(QStringLiteral("mnuTips"));
    connect(tips, &QAction::triggered, this, [this] { platform::ui::guarded(this, [&] { runTips(); }); });
    help->addSeparator();
    addCommand(help, "mnuAbout", "About...", [this] { TAboutBoxDlg::RunProgramAbout(this); });
}

QAction* TfrmTlyraMain::addCalculatorItem(QMenu* menu, int entry)
{
    const TCalculatorEntry& e = CalculatorEntries()[entry];
    QAction* a = menu->addAction(menuText(qtr(e.caption)) + QStringLiteral("..."));
    a->setObjectName(QStringLiteral("mnu") + QString::fromLatin1(e.className));
    a->setEnabled(e.factory != nullptr);
    connect(a, &QAction::triggered, this, [this, entry] { platform::ui::guarded(this, [&] { OpenCalculator(entry); }); });
    return a;
}

QAction* TfrmTlyraMain::addCommand(QMenu* menu, const char* name, const char* caption, std::function<void()> run)
{
    QAction* action = menu->addAction(qtr(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [this, run] { platform::ui::guarded(this, run); });
    return action;
}

void TfrmTlyraMain::mnuMainChange()
{
    mnuWindows_->setEnabled(!mnuWindows_->actions().isEmpty());
}

bool TfrmTlyraMain::eventFilter(QObject* watched, QEvent* event)
{
    // The calculator windows add and remove their own items; the menu follows once the change is done.
    if (watched == mnuWindows_ && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved))
        QMetaObject::invokeMethod(this, [this] { mnuMainChange(); }, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void TfrmTlyraMain::showBar(bool on)
{
    // The bar keeps its group across hiding: the index is stored first and restored after.
    if (AppInfo && barPanel_->isVisible())
        AppInfo->SetInt("ActiveGroupIndex", obrMain_->currentIndex());
    barPanel_->setVisible(on);
    const int group = AppInfo ? AppInfo->Int("ActiveGroupIndex") : 0;
    if (group >= 0 && group < obrMain_->count()) {
        obrMain_->setCurrentIndex(group);
        ShowGroupHeader(group);
    }
}

void TfrmTlyraMain::choosePrinterFont()
{
    if (!AppInfo)
        return;
    QFontDialog dialog(QFont(QString::fromStdString(AppInfo->Text("PrinterFontName")), AppInfo->Int("PrinterFontSize")),
                       this);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AppInfo->SetText("PrinterFontName", dialog.selectedFont().family().toStdString());
    AppInfo->SetInt("PrinterFontSize", dialog.selectedFont().pointSize());
}

void TfrmTlyraMain::openSetting(const char* key)
{
    // No browser or mail program: the command simply has no visible effect.
    if (AppInfo)
        QDesktopServices::openUrl(QUrl(QString::fromStdString(AppInfo->Text(key)), QUrl::StrictMode));
}

QUrl MailLink(const QString& address, const QString& subject, const QString& body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    url.setQuery(query);
    return url;
}

void TfrmTlyraMain::emailSupport()
{
    const QString support = AppInfo ? QString::fromStdString(AppInfo->Text("SupportEmail")) : QString();
    const QString crlf = QStringLiteral("\r\n");
    const QString question =
        qtr("This will open your default email program and start") + crlf +
        qtr("an email to our support group. You'll enter your") + crlf +
        qtr("question or comment, review the email and send.") + crlf + crlf +
        qtr("This will probably not work for \"AOL\" users and") + crlf +
        qtr("other Web based email programs such as Hotmail.") + crlf + crlf + qtr("Continue?");
    if (QMessageBox::information(this, qtr("Tallyra!"), platform::ui::normaliseBreaks(question),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        const QString body = qtr("Tallyra!") + QStringLiteral(" 6.1b") + crlf + crlf +
                             qtr("Please enter your question below.") + crlf + crlf +
                             qtr("Where possible, please give a specific example.") + crlf + crlf +
                             qtr("Tip: copy a calculator's results and paste them into this e-mail.") + crlf;
        QDesktopServices::openUrl(MailLink(support, qtr("Support Question: ") + qtr("Tallyra!"), body));
        return;
    }
    const QString cr = QStringLiteral("\r");
    const QString text =
        qtr("If you are using \"AOL\" or a Web based") + crlf + qtr("email program and you want to send an e-mail to us,") +
        crlf + qtr("please send it to:") + cr + cr + support + cr + cr +
        qtr("Please don't forget to tell us the name of the program") + crlf +
        qtr("and the version you are running. Note: we publish 3 programs") + crlf +
        qtr("that have an amortization schedule! We have to know which") + crlf + qtr("program you are asking about :-)") +
        crlf + crlf + qtr("Please also state your question clearly.") + crlf + crlf +
        qtr("FYI: if you are writing about this program, it is called:") + cr + cr + qtr("Tallyra!") +
        QStringLiteral("  ") + qtr("Version") + QStringLiteral(": 6.1b") + cr;
    QMessageBox::information(this, qtr("Tallyra!"), platform::ui::normaliseBreaks(text));
}

void TfrmTlyraMain::whatsNew()
{
    const QString support = AppInfo ? QString::fromStdString(AppInfo->Text("SupportEmail")) : QString();
    const QString responder = AppInfo ? QString::fromStdString(AppInfo->Text("WhatsNewEmail")) : QString();
    const QString crlf = QStringLiteral("\r\n");
    const QString cr2 = QStringLiteral("\r\r");
    const QString text =
        qtr("Your e-mail program will be opened") + crlf + qtr("with an address to an autoresponder.") + crlf +
        qtr("If you send the message, you'll soon") + crlf + qtr("have a reply back which will provide") + crlf +
        qtr("the latest information about ") + qtr("Tallyra!") + QStringLiteral(".") + cr2 +
        qtr("Just click on your [Send] button.") + crlf + qtr("Try it. It's a great way to stay up-to-date.") + crlf +
        crlf + qtr("Please do not include a message!") + crlf + qtr("We can't read them when they are") + crlf +
        qtr("sent to this address. Use this") + crlf + qtr("support email address instead:") + cr2 + support + cr2 +
        qtr("If you use AOL or a Web based e-mail program,") + crlf +
        qtr("then your email program will not automatically start.") + crlf +
        qtr("Please simply send an e-mail to this address:") + cr2 + responder + cr2;
    if (QMessageBox::information(this, qtr("Tallyra!"), platform::ui::normaliseBreaks(text),
                                 QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const QString body = qtr("Please do not add a message.") + crlf +
                         qtr("An up-to-date What's New sheet comes back to you by e-mail in a few minutes.");
    QDesktopServices::openUrl(MailLink(responder, qtr("Tallyra!") + QStringLiteral(": What's New?"), body));
}

void TfrmTlyraMain::runTips()
{
    TZQTipDialog dialog(this);
    dialog.ShowAtStartup = !AppInfo || AppInfo->Bool("Tips");
    dialog.Execute();
    // The user may have changed the check box.
    if (AppInfo)
        AppInfo->SetBool("Tips", dialog.ShowAtStartup);
}

TInstanceArgs TfrmTlyraMain::currentArgs(int number, const QString& document) const
{
    TInstanceArgs args;
    args.instance = number;
    if (AppInfo) {
        args.savePositions = AppInfo->Bool("SaveCalculatorPos");
        args.restorePositions = AppInfo->Bool("RestoreCalcPos");
        args.showButtonHints = AppInfo->Bool("ShowBtnHints");
        args.showHints = AppInfo->Bool("ShowHints");
        args.showToolbarHints = AppInfo->Bool("ShowToolBarHints");
    }
    args.document = document;
    return args;
}

TCalculatorWindow* TfrmTlyraMain::OpenCalculator(int entry, const QString& document)
{
    TCalculatorFactory factory = CalculatorFactory(entry);
    if (!factory)
        return nullptr;
    auto& pair = slots_[static_cast<size_t>(entry)];
    int free = !pair[0] ? 0 : !pair[1] ? 1 : -1;
    if (free < 0) {
        platform::ui::ask(this, platform::ui::Box::Information, qtr("Maximum number of this calculator displayed."),
                          QMessageBox::Ok);
        return nullptr;
    }
    platform::ui::BusyCursor busy;
    // A calculator window may read any picture, also one opened before the main window's first picture.
    PutImagePluginsBack();
    TCalculatorWindow* window = factory(this);
    window->setWindowIcon(ProgramIconNamed(QString::fromLatin1(CalculatorEntries()[static_cast<size_t>(entry)].className)));
    pair[static_cast<size_t>(free)] = window;
    bool formA = CalculatorEntries()[static_cast<size_t>(entry)].form == TOpenerForm::A;
    try {
        window->InitInstance(currentArgs(free + 1, formA ? QString() : document));
    } catch (...) {
        // A window that did not start is not kept half-started in its slot: the next opening is a new one.
        pair[static_cast<size_t>(free)] = nullptr;
        delete window;
        throw;
    }
    window->AddWindowMenuItem(mnuWindows_);
    return window;
}

// A shell passes a name relative to the folder the program started in: made whole before anything keeps it
// (the caption, the recent files, the next Save), so that it names the same file from any later start.
QString TfrmTlyraMain::handedOverName(const QString& path)
{
    return platform::ui::q(platform::files::absolutePath(path.toStdString()).string());
}

TCalculatorWindow* TfrmTlyraMain::Slot(int entry, int number) const
{
    if (entry < 0 || entry >= static_cast<int>(slots_.size()) || number < 1 || number > 2)
        return nullptr;
    return slots_[static_cast<size_t>(entry)][static_cast<size_t>(number - 1)];
}

void TfrmTlyraMain::SetCommandLineDocument(const QString& path)
{
    PendingDocument = !path.isEmpty() && QFileInfo::exists(path) ? handedOverName(path) : QString();
}

void TfrmTlyraMain::OpenDataFile()
{
    QString document = PendingDocument;
    PendingDocument.clear();
    if (document.isEmpty())
        return;
    bool opened = false;
    platform::ui::guarded(this, [&] {
        int entry = CalculatorForKind(kindFromExtension(document));
        if (entry >= 0 && CalculatorFactory(entry)) {
            // Both windows of the calculator shown: the refusal has said so, the file itself is not at fault.
            const auto& pair = slots_[static_cast<size_t>(entry)];
            const bool full = pair[0] && pair[1];
            opened = OpenCalculator(entry, document) != nullptr || full;
        }
    });
    if (!opened)
        platform::ui::showErrorText(
            this, qtr("Data file was created with an unsupported version.") + QStringLiteral("\r\r") +
                      qtr("Or unrecognized file type."));
}

void TfrmTlyraMain::ShowItemDescription(int group, int item)
{
    int entry = CalculatorAt(group, item);
    if (entry < 0) {
        lblHint_->clear();
        return;
    }
    QString text = qtr(CalculatorEntries()[static_cast<size_t>(entry)].description);
    if (!CalculatorFactory(entry))
        text = qtr("This calculator is not available yet.") + QStringLiteral("\n\n") + text;
    if (!hintHasShown_) {
        hintHasShown_ = true;
        applyHintStyle();
    }
    lblHint_->setText(text);
}

void TfrmTlyraMain::ShowGroupHeader(int group)
{
    const auto groups = CalculatorGroups();
    if (group >= 0 && group < static_cast<int>(groups.size())) {
        dcCalcHeader_->setText(qtr(groups[static_cast<size_t>(group)].caption));
        imgCalcHeader_->setPixmap(
            ProgramIconNamed(QString::fromLatin1(groups[static_cast<size_t>(group)].groupName)).pixmap(32, 32));
    }
    lblHint_->clear();
}

void TfrmTlyraMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    int group = AppInfo ? AppInfo->Int("ActiveGroupIndex") : 0;
    if (group < 0 || group >= obrMain_->count())
        group = 0;
    obrMain_->setCurrentIndex(group);
    ShowGroupHeader(group);
    // The first activation comes after the window is on screen.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
    // Drawn before the window itself, the warm-up delayed the window it was to speed up; run straight after
    // the first picture, it still kept back what the first turn of the event loop had waiting behind it.
    platform::ui::afterFirstPaint(this, [this] {
        PutImagePluginsBack();
        QTimer::singleShot(0, this, [] { warmUpControls(); });
    });
}

void TfrmTlyraMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !firstActivation_ && !PendingDocument.isEmpty())
        OpenDataFile();
}

void TfrmTlyraMain::FormActivate()
{
    if (!firstActivation_)
        return;
    firstActivation_ = false;
    platform::ui::guarded(this, [&] {
        if (showTipsAtStart && (!AppInfo || AppInfo->Bool("Tips")))
            runTips();
    });
    if (!PendingDocument.isEmpty())
        OpenDataFile();
}

void TfrmTlyraMain::closeEvent(QCloseEvent* event)
{
    // The program ends with its main window: every calculator closes first (one that keeps its window open,
    // for unsaved work, keeps the program running), and help goes with them.
    for (auto& pair : slots_)
        for (auto& window : pair)
            if (window && window->isVisible() && !window->close()) {
                event->ignore();
                return;
            }
    platform::ui::HelpService::instance().closeAll();
    platform::ui::guarded(this, [&] {
        if (AppInfo) {
            if (AppInfo->Bool("SaveCalculatorPos"))
                AppInfo->WriteBounds({x(), y(), width(), height()}, "MainForm");
            AppInfo->SetInt("ActiveGroupIndex", obrMain_->currentIndex());
        }
    });
    QMainWindow::closeEvent(event);
}
