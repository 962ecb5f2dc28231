#include "calculators/advisers_property/adviser_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calculators/advisers_property/adviser_common.h"
#include "core/common_types_texts.h"
#include "equations/advisor_equations.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/document_commands.h"
#include "shell/page_printing.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {

const QSize kDefaultSize(671, 511);
constexpr int kOptionsHelp = 301;

QString T(TCommonText key) { return q(CommonText(key)); }

}  // namespace

TAdviserWindow::TAdviserWindow(QWidget* owner, Texts texts)
    : TCalculatorWindow(owner, texts.title, texts.section, texts.section, kDefaultSize), texts_(std::move(texts))
{
    const std::string section = texts_.section.toStdString();
    if (AppInfo) AppInfo->WriteInteger(section, "RunTimes", AppInfo->ReadInteger(section, "RunTimes", 0) + 1);
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
}

TAdviserWindow::~TAdviserWindow() = default;

void TAdviserWindow::AddInputPage(QWidget* page, const QString& caption)
{
    pages_->addTab(page, caption);
    ++inputPages_;
}

void TAdviserWindow::FinishPages(QWidget* localDefaults)
{
    auto* results = new QWidget;
    results->setObjectName(QStringLiteral("tsResults"));
    QGroupBox* group = NamedGroup("gbxResults", texts_.resultsGroup);
    memo_ = new QPlainTextEdit;
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(group))->addWidget(memo_);
    (new QVBoxLayout(results))->addWidget(group);
    pages_->addTab(results, texts_.resultsTab);

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("tsOptions"));
    choices_ = TOpeningChoices::Build(this, [this] { choices_.Enable(); });
    (new QVBoxLayout(choices_.LocalDefaults))->addWidget(localDefaults);
    auto* optionsLayout = new QVBoxLayout(options);
    choices_.AddTo(optionsLayout);
    optionsLayout->addStretch(1);
    pages_->addTab(options, T(TCommonText::OptOptions));

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(pages_, 1);
    auto* row = new QHBoxLayout;
    btnPrior_ = AddCommandButton(row, this, "btnPrior", T(TCommonText::Prior), qtr(N_("Prior Step")), 174,
                                 [this] { btnPriorClick(); });
    btnNext_ = AddCommandButton(row, this, "btnNext", T(TCommonText::Next), qtr(N_("Next step")), texts_.nextHelp,
                                [this] { btnNextClick(); });
    btnNext_->setDefault(true);
    AddCommandRow(row, this,
                  {.copy = [this] { btnCopyClick(); },
                   .print = [this] { btnPrintClick(); },
                   .reset = [this] { btnResetClick(); },
                   .undo = [this] { btnUndoClick(); },
                   .help = [this] { platform::ui::HelpService::instance().showContext(HelpTopic()); }});
    layout->addLayout(row);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    for (const char* name : {"btnPrint", "btnCopy", "btnReset", "btnUndo"})
        optionsDisabled_.push_back(findChild<QPushButton*>(QString::fromLatin1(name)));
    optionsDisabled_.push_back(btnPrior_);
    optionsDisabled_.push_back(btnNext_);

    TDocumentCommands::Hooks hooks;
    hooks.getInputs = [this] { FormToRecord(); };
    // A document that could not be written is reported by the commands and stays modified.
    hooks.save = [this](const std::string& path) {
        try {
            SaveFile(path);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    hooks.load = [this](const std::string& path) {
        LoadFile(path);
        // A document opens calculated; one that cannot be calculated opens with its inputs alone.
        try {
            Calculate();
        } catch (const ECodedException&) {
        }
        showing_ = true;
        RecordToForm();
        showing_ = false;
        KeepCalculation();
        return true;
    };
    hooks.saveQuestion = qtr(N_("Do you want to save changes?"));
    hooks.openError = q(AdvisorErrorMessage(124));
    documents_ = new TDocumentCommands(this, texts_.title, texts_.kind, std::move(hooks),
                                       AppInfo ? AppInfo->FileName().parent_path().string()
                                               : TDocumentCommands::Folder(TAutosaveFolder::Settings),
                                       AppInfo.get());
    TFileMenu file;
    file.afterSaveAs = [](QMenu* menu) { menu->addSeparator(); };
    documents_->InstallFileMenu(menuBar(), file);
    QMenu* prefs = menuBar()->addMenu(qtr(N_("Preferences")));
    prefs->setObjectName(QStringLiteral("mnuPreferences"));
    AddResetSizeItem(prefs);
    AddMenus();
    platform::ui::addGuardedAction(menuBar(), this, "mnuHelp", T(TCommonText::Help), QKeySequence(),
                                   [this] { platform::ui::HelpService::instance().showContext(HelpTopic()); });
    platform::ui::setHelpContext(this, texts_.help);
    platform::ui::HelpService::installF1(this);
    connect(pages_, &QTabWidget::currentChanged, this,
            [this](int index) { platform::ui::guarded(this, [this, index] { PageChanged(index); }); });
}

int TAdviserWindow::HelpTopic() const { return pages_->currentIndex() == OptionsPage() ? kOptionsHelp : texts_.help; }

void TAdviserWindow::InitInstance(const TInstanceArgs& args)
{
    TInstanceArgs mine = args;
    mine.document.clear();  // opened below, only under "Last entered calculation"
    TCalculatorWindow::InitInstance(mine);
    SetBufferTitle(Caption().toStdString());
    showing_ = true;
    OptionsToForm();
    TStartSwitches start = Switches();
    if (start.LastCalc) {
        try {
            LoadLastCalc();
            documents_->OpenStartFile(args.document, start);
        } catch (const std::exception&) {
            // Settings it cannot take: the local defaults, without a message.
            start = {.LastCalc = false, .Defaults = true, .Local = true, .Global = false, .Publishers = false};
            SetSwitches(start);
            choices_.Show(start);
            choices_.Enable();
        }
        if (texts_.plainTitleAfterStart)
            setWindowTitle(texts_.title);
        else if (args.document.isEmpty())
            setWindowTitle(Caption());  // the autosave document names no document in the caption
    }
    if (start.Defaults && start.Local)
        ApplyLocalDefaults();
    else if (start.Defaults && start.Global)
        ApplyGlobalDefaults();
    RecordToForm();
    KeepCalculation();
    pages_->setCurrentIndex(0);
    UpdateNextButton(0);
    FocusPage(0);
    showing_ = false;
    documents_->State().SetModified(false);
}

void TAdviserWindow::MarkModified()
{
    if (!showing_ && documents_) documents_->MarkModified();
}

void TAdviserWindow::ShowNarrative(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines) text << q(line);
    memo_->setPlainText(text.join(QChar('\n')));
}

void TAdviserWindow::ShowPage(int index) { pages_->setCurrentIndex(index); }

void TAdviserWindow::PageChanged(int index)
{
    if (shownPage_ == OptionsPage() && index != OptionsPage()) {
        OptionsFromForm();
        EnableButtons(false);
    }
    shownPage_ = index;
    UpdateNextButton(index);
    if (index == OptionsPage()) {
        EnableButtons(true);
        showing_ = true;
        OptionsToForm();
        showing_ = false;
    } else if (index < inputPages_) {
        FocusPage(index);
    }
}

void TAdviserWindow::EnableButtons(bool onOptions)
{
    for (QPushButton* b : optionsDisabled_) b->setEnabled(!onOptions);
    if (!onOptions) UpdateNextButton(pages_->currentIndex());
}

void TAdviserWindow::UpdateNextButton(int index)
{
    if (index == OptionsPage()) return;
    btnPrior_->setEnabled(index > 0);
    btnNext_->setEnabled(index < inputPages_);
    btnNext_->setText(index == inputPages_ - 1 ? T(TCommonText::Calc) : T(TCommonText::Next));
}

void TAdviserWindow::CalculateAndShow()
{
    FormToRecord();
    Calculate();
    showing_ = true;
    RecordToForm();
    showing_ = false;
    KeepCalculation();
}

void TAdviserWindow::btnNextClick()
{
    const int index = pages_->currentIndex();
    if (index >= inputPages_) return;
    const bool last = index == inputPages_ - 1;
    if (last && !texts_.calculateOnResults) CalculateAndShow();
    ShowPage(index + 1);
    if (last && texts_.calculateOnResults) CalculateAndShow();
}

void TAdviserWindow::btnPriorClick()
{
    const int index = pages_->currentIndex();
    if (index > 0) ShowPage(index - 1);
}

void TAdviserWindow::btnPrintClick()
{
    FormToRecord();
    if (InputsChangedSinceCalculation()) CalculateAndShow();
    const platform::print::PageSetup setup = AdviserPageSetup();
    PrintSettingsPage(
        this, [this](platform::print::PageWriter& w, const std::string& font, int size) { PrintPage(w, font, size); },
        &setup);
}

void TAdviserWindow::btnCopyClick()
{
    FormToRecord();
    if (InputsChangedSinceCalculation()) CalculateAndShow();
    platform::ui::Clipboard::setText(ClipboardText());
}

void TAdviserWindow::btnResetClick()
{
    ResetRecords();
    showing_ = true;
    OptionsToForm();
    const TStartSwitches s = Switches();
    if (!s.LastCalc) {
        if (s.Defaults && s.Local)
            ApplyLocalDefaults();
        else if (s.Defaults && s.Global)
            ApplyGlobalDefaults();
    }
    RecordToForm();
    showing_ = false;
    KeepCalculation();
    documents_->State().Reset();
    setWindowTitle(Caption());
    ShowPage(0);
    FocusPage(0);
}

void TAdviserWindow::btnUndoClick()
{
    RestoreCalculation();
    showing_ = true;
    RecordToForm();
    showing_ = false;
}

void TAdviserWindow::OpenDocument(const QString& path) { documents_->OpenNamedFile(path); }

void TAdviserWindow::closeEvent(QCloseEvent* event)
{
    platform::ui::guarded(this, [this] {
        if (pages_->currentIndex() == OptionsPage()) OptionsFromForm();
    });
    if (!documents_->QueryClose()) {
        event->ignore();
        return;
    }
    platform::ui::guarded(this, [this] {
        if (Switches().LastCalc) {
            FormToRecord();
            SaveLastCalc();
            documents_->SaveAutosave();
        }
    });
    TCalculatorWindow::closeEvent(event);
}
