// The cash-flow window's frame: its pages, menus, toolbar and status bar, the view commands, the start-up
// document and what a close stores.
#include "cashflow/qledger_front.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashflow/qledger_front_grid.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_file_reader.h"
#include "cashflow/qledger_rules.h"
#include "core/globals_qledger.h"
#include "cashflow/qledger_schedule_report.h"
#include "platform/report/report_template.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/stored_number.h"

using namespace qledger_ui;

namespace {
// Both layouts keep the schedule's settings in the classic window's section and write its kind of file.
const TCalculatorRow& ClassicRow() { return *CalculatorRowOf("TcalcQLedger"); }

// One pair serves the whole program: first is the preview template, second the schedule template.
// It is returned by reference so that setTemplateNames can replace it and the constructor can read
// it.
std::pair<std::string, std::string>& templateNames()
{
    static std::pair<std::string, std::string> names;  // empty: the window's own
    return names;
}
// A value no setting holds: what a missing key reads as.
constexpr const char* kMissing = "\x01";
}  // namespace

// Tells a missing setting from an empty one: a key stored as an empty string comes back as an
// empty string, while an absent key, or no AppInfo at all, gives nullopt.
std::optional<std::string> TQLedgerSettingsStore::Read(const std::string& section, const std::string& key)
{
    if (!AppInfo)
        return std::nullopt;
    // The sentinel is passed as the default. An absent key therefore reads as kMissing and becomes
    // nullopt below, while a stored "0" or "" differs from it and is returned as it is.
    std::string value = AppInfo->ReadString(section, key, kMissing);
    if (value == kMissing)
        return std::nullopt;
    return value;
}

// With no AppInfo the value is dropped without an error, which matches Read giving nullopt in that
// case.
void TQLedgerSettingsStore::Write(const std::string& section, const std::string& key, const std::string& value)
{
    if (AppInfo)
        AppInfo->WriteString(section, key, value);
}

// Builds the window in an order that its parts depend on: hooks, templates, document, pages, file
// commands, menus, toolbar, status bar, and last the reset of the inputs. InitInstance does the
// rest once the instance's arguments are known. Members are initialised in the order the class
// declares them, so document_ has to be declared before lineCommands_, which is given a reference
// to it.
TQLedgerFront::TQLedgerFront(QWidget* owner, const TQLedgerFrontKind& kind)
    : TCalculatorWindow(owner, kind.title, QString::fromLatin1(kind.windowSection), QString::fromLatin1(kind.boundsKey),
                        QSize(kDefaultWidth, kDefaultHeight)),
      title_(kind.title), document_(std::make_unique<TbufQLedger>()),
      reader_(std::make_unique<TXMLReadWrite>()), lineCommands_(*document_, kind.lineRules),
      statusShares_(kind.statusShares)
{
    // Made before the pages, because buildInputControls hands this pointer to the grid.
    hooks_ = std::make_unique<TQLedgerGridHooks>(*this);
    platform::ui::setHelpContext(this, kHelpContext);

    // A template missing from the reports folder keeps the window usable: the schedule page, printing and the
    // preview stay off and the message names the file.
    const std::pair<std::string, std::unique_ptr<platform::report::Template>*> templates[] = {
        {templateNames().first.empty() ? std::string(kind.previewTemplate) : templateNames().first, &previewTemplate_},
        {templateNames().second.empty() ? std::string(kind.scheduleTemplate) : templateNames().second, &scheduleTemplate_}};
    // Each template is loaded in its own try, so one failure does not stop the other; the slot
    // that failed stays null.
    for (const auto& [name, slot] : templates) {
        try {
            *slot = std::make_unique<platform::report::Template>(platform::report::Template::loadResource(name));
        } catch (const std::exception& e) {
            // Messages are joined with a line break only between them: one failure gives its text
            // alone, two give the first, a break and the second. InitInstance shows the result.
            templateProblem_ += (templateProblem_.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromUtf8(e.what());
        }
    }
    reportModel_ = std::make_unique<TAmortScheduleReportClass>();
    reportStyle_ = kind.reportStyle;
    calculationError_ = kind.calculationError;
    reportError_ = kind.reportError;
    rateLimit_ = kind.rateLimit;
    countDigits_ = kind.countDigits;

    // The document is set up before the pages are built, since the controls and their callbacks
    // work on it.
    document_->NewSchedule();
    document_->WizardMode = false;
    document_->SettingsSection = ClassicRow().settingsKey;
    if (AppInfo)
        document_->DefaultDirectory = AppDataPath.string();

    // The order of the tabs is fixed by use: index 0 is the input page, 1 the schedule and 2 the
    // charts. InputPage(), the F4 command and the menu bar's hover handler go by these numbers.
    pgcInputs_ = new QTabWidget;
    pgcInputs_->setObjectName(QStringLiteral("pgcInputs"));
    auto* input = new QWidget;
    input->setObjectName(QStringLiteral("tbsCashFlowData"));
    auto* schedule = new QWidget;
    schedule->setObjectName(QStringLiteral("tbsAmortiSch"));
    auto* charts = new QWidget;
    charts->setObjectName(QStringLiteral("tbsChart"));
    pgcInputs_->addTab(input, QStringLiteral(" ") + qtr(N_("Cash Flow &Data")));
    pgcInputs_->addTab(schedule, QStringLiteral(" ") + qtr(N_("A&mortization Schedule")));
    pgcInputs_->addTab(charts, QString(20, ' ') + qtr(N_("Cha&rts")) + QString(20, ' '));
    pgcInputs_->setTabToolTip(0, qtr(N_("Input page...")));
    pgcInputs_->setTabToolTip(2, qtr(N_("Charts...")));
    buildInputControls(input);
    buildSchedulePage(schedule);
    buildChartsPage(charts);
    // Connected after the tabs are added, because QTabWidget already signals a change of page when
    // its first tab goes in, and pageChanging would then run on a half-built window.
    connect(pgcInputs_, &QTabWidget::currentChanged, this,
            [this](int to) { platform::ui::guarded(this, [&] { pageChanging(to); }); });

    pnlComputeSettings_ = new QLabel;
    pnlComputeSettings_->setObjectName(QStringLiteral("pnlComputeSettings"));
    pnlComputeSettings_->setFrameShape(QFrame::StyledPanel);
    pnlComputeSettings_->setMinimumHeight(22);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 2);
    column->addWidget(pgcInputs_, 1);
    column->addWidget(pnlComputeSettings_);
    // The pages join the window's object tree here. buildMenus looks for the schedule page's
    // btnSetup with findChild, so this has to come first.
    setCentralWidget(central);

    TDocumentCommands::Hooks files;
    // The file commands open a document through this callback, so the opening itself stays with
    // the window.
    files.openNamed = [this](const QString& path) { openNamedFile(path); };
    const TDocumentKind fileKind{.ext = ClassicRow().extension, .description = {}, .section = ClassicRow().settingsKey};
    // Has to exist before buildMenus, which asks it to install the recent files in the File menu.
    files_ = new TDocumentCommands(this, title_, fileKind, std::move(files),
                                   TDocumentCommands::Folder(TAutosaveFolder::Settings), AppInfo.get());
    // The toolbar finds its commands among the menu actions by object name, so the menus are built
    // first.
    buildMenus();
    buildToolbar();
    // Printing needs the preview template. The toolbar is already linked to this action, so
    // turning it off here turns off the Print button too.
    mniPrint_->setEnabled(previewTemplate_ != nullptr);
    mniPrintPreview_->setEnabled(previewTemplate_ != nullptr);

    stbQledger_ = new QStatusBar;
    stbQledger_->setObjectName(QStringLiteral("stbQledger"));
    stbQledger_->setToolTip(qtr(N_("Status bar.")));
    // Makes stbPanel1 to stbPanel4. The first starts with "Ready" and the others empty; the fourth
    // is added with a stretch of 1 to take the space left over.
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QLabel(i == 0 ? qtr(N_("Ready")) : QString());
        panel->setObjectName(QStringLiteral("stbPanel%1").arg(i + 1));
        stbQledger_->addWidget(panel, i == 3 ? 1 : 0);
        statusPanels_.push_back(panel);
    }
    setStatusBar(stbQledger_);

    // Runs once the controls, menus and status bar are there, as a reset of the inputs may touch
    // them.
    ResetInputs(true);
    // Each window counts its own openings; the document's settings are one section both windows share.
    if (AppInfo) {
        const std::string section = SettingsSection().toStdString();
        AppInfo->WriteInteger(section, "RunTimes", CountedOnceMore(AppInfo->ReadInteger(section, "RunTimes", 0)));
    }
    // Cleared after the reset, so that filling a fresh window does not count as the user's change
    // and bring up the save question on closing.
    modified_ = false;
    resultsCurrent_ = true;

    files_->InstallDrop();
}

// The hooks are a member and would be destroyed before the base class deletes the child widgets,
// which is why the grid is deleted by hand. Deleting it also takes it off its parent, so it is not
// deleted twice.
TQLedgerFront::~TQLedgerFront()
{
    // The grid calls its hooks until it goes: it must go first.
    delete sgInputs_;
    sgInputs_ = nullptr;
}

QWidget* TQLedgerFront::InputPage() const { return pgcInputs_->widget(0); }

// Creates the input page's controls, sets their fonts and formats and connects them, but puts them
// in no layout. Most have no parent yet; they get one when they are laid out. The document's
// changes are left to the handlers connected at the end.
void TQLedgerFront::buildInputControls(QWidget* page)
{
    auto* lblLabel = lblLabel_ = new QLabel(qtr(N_("&Label?:")));
    lblLabel->setObjectName(QStringLiteral("lblLabel"));
    edtLabel_ = new QLineEdit;
    edtLabel_->setObjectName(QStringLiteral("edtLabel"));
    edtLabel_->setToolTip(qtr(N_("Label for amortizaation schedule.")));
    lblLabel->setBuddy(edtLabel_);
    // Unlike the controls around it, the memo gets the page as its parent at once, and it is
    // hidden from the start.
    memLabel_ = new QPlainTextEdit(page);
    memLabel_->setObjectName(QStringLiteral("memLabel"));
    memLabel_->hide();
    btnLabel_ = new QPushButton(QStringLiteral(">>"));
    btnLabel_->setObjectName(QStringLiteral("btnLabel"));
    btnLabel_->setToolTip(qtr(N_("Click to see all text.")));
    btnLabel_->setFixedWidth(32);
    lblCompounding_ = new QLabel;
    lblCompounding_->setObjectName(QStringLiteral("lblCompounding"));
    cbCompounding_ = new QComboBox;
    cbCompounding_->setObjectName(QStringLiteral("cbCompounding"));
    cbCompounding_->setToolTip(qtr(N_("Compounding or interval frequency")));
    // A fixed-width face keeps text padded with spaces in line. The style hint makes Qt look for
    // another typewriter face where Courier New is not installed.
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    cbCompounding_->setFont(fixed);
    lblCompounding_->setBuddy(cbCompounding_);
    auto* lblNominalRate = lblNominalRate_ = new QLabel(qtr(N_("&Annual Rate?:")));
    lblNominalRate->setObjectName(QStringLiteral("lblNominalRate"));
    lblNominalRate->setToolTip(qtr(N_("Nominal Annual Rate")));
    edtNominalRate_ = new TcoNumEdit;
    edtNominalRate_->setObjectName(QStringLiteral("edtNominalRate"));
    edtNominalRate_->AllowUnKnown = true;
    // The format used while typing and the one used for display get the same settings, so the rate
    // does not change its look when the field is left. The casts give the braced list a single
    // element type.
    for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&edtNominalRate_->EditFormat()),
                             static_cast<TEzEditFormat*>(&edtNominalRate_->DisplayFormat())}) {
        f->SetDigits(3);
        f->SetDecimals(4);
        f->SetRightInfo(QStringLiteral("%"));
    }
    lblNominalRate->setBuddy(edtNominalRate_);
    // The rate is the unknown only while no line's amount or count is.
    edtNominalRate_->installEventFilter(
        new TRateKeys(*this, [this] { return qledger_rules::RateUnknownConflict(*document_); }, edtNominalRate_));
    btnRate_ = new QPushButton(QStringLiteral(">>"));
    btnRate_->setObjectName(QStringLiteral("btnRate"));
    btnRate_->setToolTip(qtr(N_("Click to see rate details.")));
    btnRate_->setFixedWidth(32);

    // The grid keeps calling these hooks, so they must outlive it; the destructor sees to that.
    sgInputs_ = new platform::ui::StringGrid(nullptr, hooks_.get());
    sgInputs_->setObjectName(QStringLiteral("sgInputs"));
    sgInputs_->setShape(31, kColumns, 1, 1);
    QFont cells(QStringLiteral("Courier New"));
    cells.setStyleHint(QFont::TypeWriter);
    QFont titles(QStringLiteral("Arial"));
    sgInputs_->setFonts(cells, titles);
    sgInputs_->setBodyRowHeight(22);
    // The eight fractions add up to 1: of every 100 pixels shared out, the first column gets 4,
    // the second 15 and the sixth 17. Widening one column means taking the same amount from
    // another.
    sgInputs_->setColumnFractions({0.04, 0.15, 0.12, 0.15, 0.10, 0.17, 0.12, 0.15}, 22);
    platform::ui::GridOptions options;
    options.enterMovesNext = true;
    options.tabCellToCell = true;
    options.rangeSelect = false;
    sgInputs_->setOptions(options);
    // With this policy Qt sends customContextMenuRequested instead of opening a menu of its own,
    // which leaves room for pmInput_, built in buildMenus.
    sgInputs_->setContextMenuPolicy(Qt::CustomContextMenu);

    memHelp_ = new QPlainTextEdit;
    memHelp_->setObjectName(QStringLiteral("memHelp"));
    memHelp_->setReadOnly(true);
    memHelp_->setToolTip(qtr(N_("Helpful tips and notes.")));
    memHelp_->setMaximumHeight(64);


    connect(btnLabel_, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { EditLabel(-1); }); });
    // textEdited reports the user's typing only. Text set by the program, as when a document is
    // shown, does not come through here and so is not taken for a change.
    connect(edtLabel_, &QLineEdit::textEdited, this,
            [this](const QString& text) { platform::ui::guarded(this, [&] { labelChanged(text); }); });
    // activated is sent for a choice by the user and not for setCurrentIndex, so filling the box
    // from a document does not run compoundingChosen.
    connect(cbCompounding_, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { platform::ui::guarded(this, [&] { compoundingChosen(index); }); });
    connect(btnRate_, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { RateDetailCommand(); }); });
    connect(edtNominalRate_, &TEzNumEd::EditChange, this,
            [this] { platform::ui::guarded(this, [&] { rateBoxLeft(); }); });
    // The help box follows the field being entered.
    platform::ui::WindowFilter::of(this, "qledgerFocusHelp", QEvent::FocusIn)->fn = [this](QObject* o, QEvent* e) {
        // The cast holds because the filter is installed for FocusIn events alone, and those carry
        // a QFocusEvent.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Coming into the grid from another field (not back from one of its own editors) starts at the events.
        if (o == sgInputs_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                               reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason))
            ShowColumnHelp(colEvent);
        else if (o == edtNominalRate_)
            memHelp_->setPlainText(qtr(N_("Enter the interest rate for the note as a percentage (e.g. 8.5).  To calculate the rate, type \"U\" for Unknown.  Rates can be entered with up to 5 decimal places. To view the coresponding effective, periodic and daily rates, click the >> next to the field.")));
        else if (o == edtLabel_)
            memHelp_->setPlainText(qtr(N_("Enter an optional description of the schedule you are working on.  To view a larger textbox, click the >> next to the Label field.")));
        else if (o == cbCompounding_) {
            // Remembers the choice in force when the box gets the focus, before the user can pick
            // another one.
            previousCompoundingIndex_ = cbCompounding_->currentIndex();
            memHelp_->setPlainText(qtr(N_("This field determines how often compounding occurs.  This period is usually the same as the payment frequency.  In cases with irregular activity, compounding may me more frequent than the payment period.  To change the default setting, choose Input Setup from the Setup menu.")));
        }
        // The filter only watches: returning false lets the focus event go on to its widget.
        return false;
    };
}

// Makes a named command and returns it for callers that later switch it on or off. With a menu,
// the action belongs to that menu; without one, it is added to the window itself so that its
// shortcut still works. The object name matters, as buildToolbar finds commands by it.
QAction* TQLedgerFront::command(QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys,
                               std::function<void()> fn)
{
    QAction* a = menu ? menu->addAction(caption) : new QAction(caption, this);
    if (!menu)
        addAction(a);
    a->setObjectName(QString::fromLatin1(name));
    // An empty key sequence, written as {} by the callers, means that the command has no shortcut.
    if (!keys.isEmpty())
        a->setShortcut(keys);
    // The function runs under guarded, so commands need no error handling of their own at this
    // level, whether started by menu, key or toolbar.
    connect(a, &QAction::triggered, this, [this, fn = std::move(fn)] { platform::ui::guarded(this, fn); });
    return a;
}

// Builds the menu bar, the commands that have a key but no menu item, and the grid's popup menu.
// It needs files_ for the recent items and the schedule page for its Setup button, and it must run
// before buildToolbar.
void TQLedgerFront::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));
    auto menu = [&](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const QString dots = QStringLiteral("...");

    QMenu* file = menu("mniFile", qtr(N_("&File")));
    command(file, "mniNew", qtr(N_("&New")), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewCommand(); });
    command(file, "mniOpen", qtr(N_("&Open")) + dots, QKeySequence(Qt::CTRL | Qt::Key_O), [this] { OpenCommand(); });
    command(file, "mniSave", qtr(N_("&Save")), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveCommand(); });
    command(file, "mniSaveAs", qtr(N_("Save &As")) + dots, {}, [this] { SaveDocumentAs(); })
        ->setStatusTip(qtr(N_("Save the active schedule with a new name")));
    file->addSeparator();
    // Kept in a member because the constructor turns it off when the preview template could not be
    // loaded.
    mniPrintPreview_ = command(file, "mniPrintPreview", qtr(N_("Print Preview")), {}, [this] { PrintPreview(); });
    mniPrintPreview_->setStatusTip(qtr(N_("Display full pages")));
    mniPrint_ = command(file, "mniPrint", qtr(N_("&Print")) + dots, QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintSchedule(); });
    mniAPRDisclosure_ = command(file, "mniAPRDisclosure", qtr(N_("APR Disclosure")), {}, [this] { AprDisclosureCommand(); });
    mniPrintChart_ = command(file, "mniPrintChart", qtr(N_("Print Chart")), {}, [this] { PrintChartCommand(); });
    mniExportSchedule_ = command(file, "mniExportSchedule", qtr(N_("Export Schedule")) + dots, {}, [this] { ExportScheduleCommand(); });
    mniExportSchedule_->setStatusTip(qtr(N_("Export the amortization schedule to a text file")));
    // The recent files go between the export command and Exit, at the place this call has in the
    // sequence.
    files_->InstallRecentItems(file, QStringLiteral("mniRecentLine"));
    file->addSeparator();
    // Exit goes through close(), so closeEvent asks about unsaved work just as it does for the
    // window's close button.
    command(file, "mniExit", qtr(N_("E&xit")), {}, [this] { close(); });

    mniEdit_ = menu("mniEdit", qtr(N_("&Edit")));
    QMenu* edit = mniEdit_;
    mniUndo_ = command(edit, "mniUndo", qtr(N_("&Undo")), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { UndoCommand(); });
    mniUndo_->setStatusTip(qtr(N_("Undo the last action")));
    // There is nothing to undo in a new window.
    mniUndo_->setEnabled(false);
    edit->addSeparator();
    mniCut_ = command(edit, "mniCut", qtr(N_("Cu&t")), QKeySequence(Qt::CTRL | Qt::Key_X), [this] { CutCommand(); });
    mniCut_->setStatusTip(qtr(N_("Cut the selection and put it on the Clipboard")));
    mniCopy_ = command(edit, "mniCopy", qtr(N_("Cop&y")), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyCommand(); });
    mniCopy_->setStatusTip(qtr(N_("Copy the selection and put it on the Clipboard")));
    mniPaste_ = command(edit, "mniPaste", qtr(N_("&Paste")), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteCommand(); });
    mniPaste_->setStatusTip(qtr(N_("Insert Clipboard contents")));
    edit->addSeparator();
    mniInsertLine_ = command(edit, "mniInsertLine", qtr(N_("&Insert Line")), QKeySequence(Qt::CTRL | Qt::Key_I),
                             [this] { InsertLineCommand(); });
    mniDeleteLine_ = command(edit, "mniDeleteline", qtr(N_("&Delete Line")), QKeySequence(Qt::CTRL | Qt::Key_D),
                             [this] { DeleteLineCommand(); });
    mniExpand_ = command(edit, "mniExpand", qtr(N_("&Expand")), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { ExpandCommand(); });
    mniSort_ = command(edit, "mniSort", qtr(N_("Sort")), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { SortCommand(); });
    edit->addSeparator();
    mniSelectAll_ = command(edit, "mniSelectAll", qtr(N_("Select &All")), QKeySequence(Qt::CTRL | Qt::Key_A),
                            [this] { SelectAllLines(); });
    mniSelectAll_->setStatusTip(qtr(N_("Select all the events")));

    QMenu* preferences = menu("mnuPreferences", qtr(N_("Preferences")));
    mnuResetSize_ = AddResetSizeItem(preferences, QStringLiteral("mnuResettodefaultsize"));

    QMenu* view = menu("mniView", qtr(N_("&View")));
    // Makes a View item that is checked from the start. The check is set before the signal is
    // connected, because the toolbar and the status bar the callbacks work on do not exist yet;
    // applyViewSettings later runs the callbacks with the stored values.
    auto check = [&](const char* name, const QString& caption, const QString& tip, std::function<void(bool)> fn) {
        QAction* a = view->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        a->setChecked(true);
        a->setStatusTip(tip);
        connect(a, &QAction::toggled, this, [this, fn = std::move(fn)](bool on) { platform::ui::guarded(this, [&] { fn(on); }); });
        return a;
    };
    mniToolbar_ = check("mniToolbar", qtr(N_("&Toolbar")), qtr(N_("Show or hide the toolbar")), [this](bool on) {
        tlbMainMenu_->setVisible(on);
    });
    mniStatusBar_ = check("mniStatusBar", qtr(N_("&Status Bar")), qtr(N_("Show or hide the statusbar")), [this](bool on) {
        stbQledger_->setVisible(on);
    });
    mniComputeSettings_ = check("mniComputeSettings", qtr(N_("&Compute Settings")), qtr(N_("Show or hide the Amortization settings")),
                                [this](bool on) {
                                                                pnlComputeSettings_->setVisible(on);
                                });
    // The item alone does not bring the box up: helpBox_ has to be true as well.
    mniHelpBox_ = check("mniHelpBox", qtr(N_("&Help Box")), qtr(N_("Show or hide the help box")), [this](bool on) {
        memHelp_->setVisible(on && helpBox_);
    });
    // The new state is not passed on; the colours are simply applied again after a toggle.
    mniAlternateRowColors_ = check("mniAlternateRowColors", qtr(N_("&Alternate Row Colors")),
                                   qtr(N_("Show or hide the alternate row colors in the cash flow data window ")), [this](bool) { ApplyRowColours(); });

    mniCompute_ = menu("mniCompute", qtr(N_("&Compute")));
    QMenu* compute = mniCompute_;
    mniCalculate_ = command(compute, "mniCalculate", qtr(N_("Calculate Unknowns")), {}, [this] { CalculateCommand(); });
    mniRestore_ = command(compute, "mniRestore", qtr(N_("Restore Un&knowns")), QKeySequence(Qt::CTRL | Qt::Key_K),
                          [this] { RestoreUnknownsCommand(); });
    mniRestore_->setStatusTip(qtr(N_("Restore the previous unknown values")));
    mniBalance_ = command(compute, "mniBalance", qtr(N_("&Balance")) + dots, QKeySequence(Qt::CTRL | Qt::Key_B), [this] { BalanceCommand(); });
    mniBalance_->setStatusTip(qtr(N_("Calculate a balance at aby point in the cash flow")));
    mniTotals_ = command(compute, "mniTotals", qtr(N_("Totals")) + dots, QKeySequence(Qt::CTRL | Qt::Key_T), [this] { TotalsCommand(); });
    mniRounding_ = command(compute, "mniRounding", qtr(N_("&Rounding")) + dots, QKeySequence(Qt::CTRL | Qt::Key_R), [this] { RoundingCommand(); });
    // F4 switches between the input page and the schedule: from page 0 to 1 and from 1 back to 0.
    // On the charts page, index 2, it does nothing.
    mniCashFlowOrAmort_ = command(compute, "mniCashFlowOrAmort", qtr(N_("A&mortization Schedule")), QKeySequence(Qt::Key_F4), [this] {
        const int page = pgcInputs_->currentIndex();
        if (page == 0)
            pgcInputs_->setCurrentIndex(1);
        else if (page == 1)
            pgcInputs_->setCurrentIndex(0);
    });
    mniAPRDetail_ = command(compute, "mniAPRDetail", qtr(N_("APR Detail")) + dots, {}, [this] { AprDetailCommand(); });
    mniPointsMenu_ = command(compute, "mniPointsMenu", qtr(N_("&Points and Fees")) + dots, {}, [this] { PointsAndFeesCommand(); });
    mniSeriesMenu_ = command(compute, "mniSeriesMenu", qtr(N_("&Special Series")) + dots, {}, [this] { SpecialSeriesCommand(); });
    // Both start off. Their enabled state is also what the popup's row dialog item tests to choose
    // its action.
    mniPointsMenu_->setEnabled(false);
    mniSeriesMenu_->setEnabled(false);

    QMenu* settings = menu("mniSetup", qtr(N_("&Settings")));
    // The number picks the part of the settings to open: 0 input, 1 compute, 2 report and 3 event
    // names.
    command(settings, "mniInputSetup", qtr(N_("&Input Setup")), QKeySequence(Qt::Key_F5), [this] { EditSettings(0); });
    command(settings, "mniComputeSetup", qtr(N_("&Compute Setup")), QKeySequence(Qt::Key_F6), [this] { EditSettings(1); });
    command(settings, "mniReportSetup", qtr(N_("&Report Setup")), QKeySequence(Qt::Key_F7), [this] { EditSettings(2); });
    command(settings, "mniEventNames", qtr(N_("Event Names...")), QKeySequence(Qt::Key_F8), [this] { EditSettings(3); });
    // The schedule page's Setup button opens the report tab.
    if (auto* setup = findChild<QPushButton*>(QStringLiteral("btnSetup"))) {
        // The page was built before this menu, so its button is turned on and connected here,
        // where the matching command is set up.
        setup->setEnabled(true);
        connect(setup, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { EditSettings(2); }); });
    }
    settings->addSeparator();
    // This item and the next have no handler. applyViewSettings sets their checks from the
    // document, autosaveKeeps reads the first one directly, and saveOnClose stores both.
    mniSaveLast_ = settings->addAction(qtr(N_("Automatically Save Last")));
    mniSaveLast_->setObjectName(QStringLiteral("mniSaveLast"));
    mniSaveLast_->setCheckable(true);
    mniLoadLast_ = settings->addAction(qtr(N_("Automatically Load Last")));
    mniLoadLast_->setObjectName(QStringLiteral("mniLoadLast"));
    mniLoadLast_->setCheckable(true);

    QMenu* help = menu("mniHelp", qtr(N_("&Help")));
    command(help, "mniContents", qtr(N_("Contents...")), {},
            [this] { platform::ui::HelpService::instance().showContextFor(this, kHelpContext); });

    // Keys without a menu item of their own.
    command(nullptr, "mniCalc", qtr(N_("Calc")), QKeySequence(Qt::Key_F9), [this] { CalculateCommand(); });
    // The hidden "Temp" item: F2 opens the dialog of the current line's kind.
    command(nullptr, "mniTemp", qtr(N_("Temp")), QKeySequence(Qt::Key_F2), [this] { RowDialogKey(); });

    // The grid's popup menu.
    pmInput_ = new QMenu(this);
    pmInput_->setObjectName(QStringLiteral("pmInput"));
    auto popup = [&](const char* name, const QString& caption, std::function<void()> fn) {
        QAction* a = pmInput_->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, fn = std::move(fn)] { platform::ui::guarded(this, fn); });
        return a;
    };
    popup("mniCut1", qtr(N_("Cut")), [this] { CutCommand(); });
    popup("mniCopy1", qtr(N_("Copy")), [this] { CopyCommand(); });
    popup("mniPaste1", qtr(N_("Paste")), [this] { PasteCommand(); });
    pmInput_->addSeparator();
    popup("mniInsertLine1", qtr(N_("Insert Line")), [this] { InsertLineCommand(); });
    popup("mniDeleteLine1", qtr(N_("Delete Line")), [this] { DeleteLineCommand(); });
    popup("mniExpand1", qtr(N_("Expand")), [this] { ExpandCommand(true); });
    popup("mniSort1", qtr(N_("Sort")), [this] { SortCommand(); });
    pmInput_->addSeparator();
    // If the points or the series command is on, this does the same as F2. Otherwise it opens the
    // rate change of the current line, if the line is one, and on other lines it does nothing.
    mniRowDialog_ = popup("mniRowDialog", qtr(N_("None")), [this] {
        if (mniPointsMenu_->isEnabled() || mniSeriesMenu_->isEnabled())
            RowDialogKey();
        else if (const int line = sgInputs_->currentRowIndex(); document_->IsRateChangeLine(line))
            EditRateChange(line);
    });
    pmInput_->addSeparator();
    popup("mniEventNames1", qtr(N_("Event Names...")), [this] { EditSettings(3); });

    // These states are worked out when the pointer or the keyboard reaches the menu bar, not when
    // the page changes. Editing belongs to page 0 and APR detail to page 1; the disclosure also
    // needs the document's APRInfo.
    connect(bar, &QMenuBar::hovered, this, [this] {
        const int page = pgcInputs_->currentIndex();
        mniEdit_->setEnabled(page == 0);
        mniAPRDetail_->setEnabled(page == 1);
        mniAPRDisclosure_->setEnabled(page == 1 && document_->APRInfo);
    });
}

// Builds buttons that only pass clicks on to existing menu commands, so a button and its menu item
// share one handler and one enabled state.
void TQLedgerFront::buildToolbar()
{
    tlbMainMenu_ = addToolBar(qtr(N_("Toolbar")));
    tlbMainMenu_->setObjectName(QStringLiteral("tlbMainMenu"));
    tlbMainMenu_->setMovable(false);
    tlbMainMenu_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto tool = [&](const char* name, const QString& caption, const QString& hint, const char* menuItem) {
        // The lookup is by exact object name, including its case, as in "mniDeleteline". If no
        // action has that name, the button is still added but is connected to nothing.
        auto* source = findChild<QAction*>(QString::fromLatin1(menuItem));
        QAction* a = tlbMainMenu_->addAction(caption);
        a->setToolTip(hint);
        if (source) {
            connect(a, &QAction::triggered, source, &QAction::trigger);
            // A button whose command is off looks off.
            a->setEnabled(source->isEnabled());
            connect(source, &QAction::enabledChanged, a, &QAction::setEnabled);
        }
        // The button widget takes the plain name and its action the name with "Action" added, such
        // as btnNew and btnNewAction, so that each can be found on its own.
        if (QWidget* w = tlbMainMenu_->widgetForAction(a))
            w->setObjectName(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name) + QStringLiteral("Action"));
        return a;
    };
    tool("btnNew", qtr(N_("&New")), qtr(N_("Clear and create new cash flow")), "mniNew");
    tool("btnOpen", qtr(N_("&Open")), qtr(N_("Open a cash flow file")), "mniOpen");
    tool("btnSave", qtr(N_("&Save")), qtr(N_("Save cash flow to a file...")), "mniSave");
    tool("btnPrint", qtr(N_("&Print")), qtr(N_("Print a cash flow schedule...")), "mniPrint");
    tlbMainMenu_->addSeparator();
    tool("btnInsert", qtr(N_("Insert")), qtr(N_("Insert a new cash flow line")), "mniInsertLine");
    tool("btnDelete", qtr(N_("&Delete")), qtr(N_("Delete current cash flow line")), "mniDeleteline");
    tool("btnExpand", qtr(N_("Expand")), qtr(N_("Expand cash flows")), "mniExpand");
    tool("btnSort", qtr(N_("Sort")), qtr(N_("Sort cash flows by event date")), "mniSort");
    tlbMainMenu_->addSeparator();
    tool("btnCalculate", qtr(N_("Calculate")), qtr(N_("Solve for unknowns")), "mniCalculate");
    tool("btnRounding", qtr(N_("Round")), qtr(N_("Select a rounding option")), "mniRounding");
    tool("btnHelp", qtr(N_("Help")), qtr(N_("Additional help...")), "mniContents");
}

// Brings the View items, and through them the window's parts, in line with the document's
// settings. saveOnClose goes the other way and stores the checks again.
void TQLedgerFront::applyViewSettings()
{
    const TbufQLedger& d = *document_;
    // The program-wide setting can turn the row colours on even where the document's own setting
    // is off.
    const bool sharedBanding = AppInfo && AppInfo->Bool("ShowAlternatecolorGird");
    // This list and the items below are matched by position, and the loop counts five, so a new
    // switch has to go into both lists at the same place and raise the count.
    const bool flags[] = {d.ViewToolBar, d.ViewStatusBar, d.ViewComputeSettings, d.ViewHelp,
                          d.ViewAlternateRowColor || sharedBanding};
    QAction* items[] = {mniToolbar_, mniStatusBar_, mniComputeSettings_, mniHelpBox_, mniAlternateRowColors_};
    for (int i = 0; i < 5; ++i) {
        items[i]->setChecked(!flags[i]);  // a toggle each way runs the item's effect whatever it showed
        items[i]->setChecked(flags[i]);
    }
    // These two have no effect to run, so one plain setChecked is enough.
    mniSaveLast_->setChecked(d.SaveLast);
    mniLoadLast_->setChecked(d.LoadLast);
    refreshRecentItems();
}

// Scales the panel widths with the status bar. A share is the width at kDefaultWidth: a share of
// 100 gives 100 pixels there and 200 on a bar twice as wide. The loop stops at the shorter of the
// two lists.
void TQLedgerFront::layoutStatusPanels()
{
    for (std::size_t i = 0; i < statusShares_.size() && i < statusPanels_.size(); ++i)
        statusPanels_[i]->setFixedWidth(stbQledger_->width() * statusShares_[i] / kDefaultWidth);
}

void TQLedgerFront::resizeEvent(QResizeEvent* event)
{
    TCalculatorWindow::resizeEvent(event);
    // The status bar is made late in the constructor, so a resize that comes earlier has no panels
    // to lay out.
    if (stbQledger_)
        layoutStatusPanels();
}

// Finishes the window for one instance: picks its autosave path, lets the base class do its part,
// applies the view settings, and then opens either the document handed over or the last schedule.
// A document handed over wins, and LoadLast is then not looked at.
void TQLedgerFront::InitInstance(const TInstanceArgs& args)
{
    // Each window keeps its own autosave file, so that two open windows never overwrite each other's: the first
    // window's and the second's, where the window's row names them.
    const TCalculatorRow* row = CalculatorRowOf(objectName().toStdString());
    const auto autosaves = row ? RowAutosavePaths(*row) : std::vector<std::filesystem::path>();
    // Instance 2 takes the second path and other numbers the first. If the row has one path, the
    // second window's index 1 is out of range, autosavePath_ stays empty, and that window keeps no
    // last schedule.
    const std::size_t mine = args.instance == 2 ? 1 : 0;
    autosavePath_ = AppInfo && mine < autosaves.size() && !autosaves[mine].parent_path().empty()
                        ? autosaves[mine].string()
                        : std::string();
    // The base class gets a copy without the document, because the document is opened further
    // down, after the view settings and the first line are in place.
    TInstanceArgs shown = args;
    shown.document.clear();
    TCalculatorWindow::InitInstance(shown);
    applyViewSettings();
    layoutStatusPanels();
    pgcInputs_->setCurrentIndex(0);
    edtLabel_->setFocus();
    hasFileName_ = false;
    // An empty document gets one line, so that the user has a row to type in.
    if (document_->LineCount() == 0)
        AppendGridLine();
    // The steps above are setup and not the user's work, so neither the changed mark nor an undo
    // step may remain from them.
    modified_ = false;
    dropUndo();
    // Stored before the load is tried, so it holds the name handed over even if the file cannot be
    // read; with no document it is empty.
    startFileName_ = S(args.document);
    if (!args.document.isEmpty()) {
        // A document handed over (the main window's Open, a file on the command line) opens titled.
        LoadScheduleFile(args.document);
    } else if (document_->LoadLast && !autosavePath_.empty() && std::filesystem::exists(autosavePath_)) {
        // A schedule loaded from the autosave is shown as untitled: name, flag and caption are put
        // back, so the autosave file is not taken for a document the user named, and closing
        // without a change does not count as work.
        if (LoadScheduleFile(q(autosavePath_))) {
            fileName_.clear();
            hasFileName_ = false;
            setWindowTitle(title_);
        } else {
            // Remembered until closing, so that saveOnClose does not write over a file that could
            // not be read without first keeping it aside.
            autosaveUnreadable_ = true;
        }
    }
    // Done for each of the ways above, so the grid fits the document whether it was loaded or left
    // new.
    setRowCount();
    RefreshGrid();
    // Said once the window stands, so that the message is seen over it rather than before it.
    if (!templateProblem_.isEmpty())
        QTimer::singleShot(0, this, [this] { platform::ui::showErrorText(this, templateProblem_); });
}

// Takes effect for windows constructed afterwards, as the constructor reads the names once. An
// empty string brings back the window kind's own template.
void TQLedgerFront::setTemplateNames(const std::string& preview, const std::string& schedule)
{
    templateNames() = {preview, schedule};
}


// Asks about unsaved work, stores the settings, and then lets the window close or keeps it open.
// The settings are stored even if the user cancels; the answer decides whether the window closes
// and whether an unreadable last schedule may be moved aside.
void TQLedgerFront::closeEvent(QCloseEvent* event)
{
    bool goOn = true;
    // Whether the window holds work of the user's (a change, asked about or not, or a schedule opened or saved
    // under a name): only for that is a last schedule the start could not read moved aside.
    const bool work = modified_ || hasFileName_;
    // Unsaved work of two lines or more is asked about, named or not; the autosave document is its own copy.
    // A change the autosave will not keep (it is off) is asked about whatever its length: nothing else would
    // keep it.
    const bool autosave = !fileName_.empty() && std::filesystem::path(fileName_).filename() == std::filesystem::path(autosavePath_).filename();
    // With the autosave on, one changed line closes without a question, while two lines are asked
    // about unless the open file is the autosave itself. With the autosave off, a single changed
    // line is asked about too.
    if (modified_ && (!autosaveKeeps() || (document_->LineCount() >= 2 && !autosave))) {
        auto answer = platform::ui::ask(this, platform::ui::Box::Confirmation, qtr(N_("Do you want to save the changes?")),
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel)
            goOn = false;
        else if (answer == QMessageBox::Yes) {
            // Starts as false, so a save that fails with an error leaves it so and the window
            // stays open.
            bool saved = false;
            platform::ui::guarded(this, [&] { saved = SaveCommand(); });
            // The window closes only if the save reported success and no change is left unsaved; a
            // save the user backs out of keeps the window open.
            goOn = saved && !modified_;
        }
    }
    {
        // The view switches, the bounds and the last schedule's settings reach the file in one save.
        TSettingsBatch batch(AppInfo.get());
        platform::ui::guarded(this, [&] { saveOnClose(goOn && work); });
    }
    // Stands after the batch's block, so that the batch has ended by the time a failed write is
    // reported.
    SayFailedSettingsWrite(this);
    if (!goOn) {
        // Ignoring the event is how Qt is told to keep the window open.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Tells whether closing will really write the autosave: the menu item is checked, this window has
// a path, and the path's folder exists. It reads the item and not document_->SaveLast, since the
// user may have switched it since the settings were loaded. closeEvent relies on the same answer
// to decide whether to ask.
bool TQLedgerFront::autosaveKeeps() const
{
    return mniSaveLast_->isChecked() && !autosavePath_.empty() &&
           std::filesystem::exists(std::filesystem::path(autosavePath_).parent_path());
}

// Stores what the window leaves behind: the last schedule if the autosave is on, the bounds, and
// the view switches. closingOnWork is true only when the close goes ahead and the window holds the
// user's work.
void TQLedgerFront::saveOnClose(bool closingOnWork)
{
    // A last schedule the start could not read stays as it is until a close writes the user's work in its place,
    // which first keeps it aside (and says where); one that cannot be kept aside is not written over.
    if (autosaveKeeps() && autosaveUnreadable_ && closingOnWork && KeepUnreadableAutosave(this, autosavePath_))
        autosaveUnreadable_ = false;
    // The flag is tested again because the step above may just have cleared it. If the unreadable
    // file was not kept aside, the write is skipped and the file stays as it is.
    if (autosaveKeeps() && !autosaveUnreadable_) {
        platform::ui::BusyCursor busy;
        // The autosave goes to its own path: the window's file name and caption stay as they are.
        platform::ui::guarded(this, [&] { WriteScheduleFile(autosavePath_, 1); });
    }
    // The position and size are saved under the window's own bounds section, and only if there is
    // a settings store to take them.
    if (AppInfo)
        AppInfo->WriteBounds({x(), y(), width(), height()}, BoundsSection().toStdString());
    // The menu checks are the live state of the view, so they are copied to the document here, and
    // its setters are given store_ to write through. A new View item needs a line here as well as
    // in applyViewSettings.
    document_->SetViewToolBar(store_, mniToolbar_->isChecked());
    document_->SetViewStatusBar(store_, mniStatusBar_->isChecked());
    document_->SetViewComputeSettings(store_, mniComputeSettings_->isChecked());
    document_->SetViewAlternateRowColor(store_, mniAlternateRowColors_->isChecked());
    document_->SetViewHelp(store_, mniHelpBox_->isChecked());
    document_->SetSaveLast(store_, mniSaveLast_->isChecked());
    document_->SetLoadLast(store_, mniLoadLast_->isChecked());
}
