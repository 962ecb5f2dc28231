/*
 * Runs an adviser as a row of tabs: the input pages, then the results, then the options. Input
 * pages have to be added before FinishPages, because their count inputPages_ also serves as the
 * index of the results tab. Next on the last input page moves the form's values into the record,
 * calculates, refills the form and keeps the calculation for Undo. Print and Copy repeat that path
 * first when the inputs have changed since. Each tab change passes through PageChanged, which sets
 * the buttons for the new page.
 */
#include "calculators/advisers_property/adviser_window.h"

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
#include "equations/adviser_equations.h"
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

QString T(TCommonText key) { return q(CommonText(key)); }

}  // namespace

// Runs while the base is still being constructed, so it takes everything from t and touches no
// member.
TDocumentDeclaration TAdviserWindow::Declared(const Texts& t)
{
    return {.className = t.className,
            .title = t.title,
            .designSize = QSize(671, 511),
            .typeName = t.typeName,
            .help = t.help,
            .saveQuestion = qtr(N_("Do you want to save changes?")),
            .openError = q(AdviserErrorMessage(124)),
            .fileMenu = {.afterSaveAs = [](QMenu* menu) { menu->addSeparator(); }},
            // The caption of a named document is the title without the window's number.
            .documentTitle = t.title,
            // Stored inputs it cannot take: the local defaults, without a message.
            .sayUnreadableLastCalc = false,
            .startCaption = t.plainTitleAfterStart ? TStartCaption::Title : TStartCaption::Numbered,
            .helpOnMenuBar = true};
}

// The base is initialised before texts_, so Declared reads texts before the move empties it.
TAdviserWindow::TAdviserWindow(QWidget* owner, Texts texts)
    : TDocumentCalculatorBase(owner, Declared(texts)), texts_(std::move(texts))
{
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
    // BuildChoices has to come before the next line, which puts the layout for localDefaults on
    // choices_.LocalDefaults.
    BuildChoices();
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
    AddCommands(row, {.copy = [this] { btnCopyClick(); },
                      .print = [this] { btnPrintClick(); },
                      .undo = [this] { btnUndoClick(); }});
    layout->addLayout(row);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Found by object name once the command buttons exist. EnableButtons uses each pointer without
    // a null test, so renaming one of these buttons means changing its name here too.
    for (const char* name : {"btnPrint", "btnCopy", "btnReset", "btnUndo"})
        optionsDisabled_.push_back(findChild<QPushButton*>(QString::fromLatin1(name)));
    optionsDisabled_.push_back(btnPrior_);
    optionsDisabled_.push_back(btnNext_);

    AddMenus();
    // Connected only after the tabs and buttons exist: adding the first tab already emits
    // currentChanged, and PageChanged needs the buttons.
    connect(pages_, &QTabWidget::currentChanged, this,
            [this](int index) { platform::ui::guarded(this, [this, index] { PageChanged(index); }); });
    FinishWindow(pages_, options);
}

void TAdviserWindow::ShowStartPage()
{
    // No signal comes when page 0 is already current, so the button update and the focus are also
    // done directly.
    pages_->setCurrentIndex(0);
    UpdateNextButton(0);
    FocusPage(0);
}

// Only coded exceptions end here, so the document stays read although it has no results; others go
// on to the caller.
void TAdviserWindow::DocumentRead()
{
    // The base says why a document's inputs do not calculate.
    try {
        Calculate();
    } catch (const ECodedException&) {
    }
}

void TAdviserWindow::MarkModified() { InputChanged(); }

void TAdviserWindow::ShowNarrative(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines) text << q(line);
    memo_->setPlainText(text.join(QChar('\n')));
}

void TAdviserWindow::ShowPage(int index) { pages_->setCurrentIndex(index); }

void TAdviserWindow::PageChanged(int index)
{
    // shownPage_ still holds the page being left, so this test has to come before the assignment
    // below.
    if (shownPage_ == OptionsPage() && index != OptionsPage())
        EnableButtons(false);
    shownPage_ = index;
    UpdateNextButton(index);
    if (index == OptionsPage()) {
        EnableButtons(true);
    } else if (index < inputPages_) {
        FocusPage(index);
    }
}

void TAdviserWindow::EnableButtons(bool onOptions)
{
    // The flag means "on options": true disables the whole list. False enables all of it, Prior
    // and Next included, so UpdateNextButton must then correct those two for the current page.
    for (QPushButton* b : optionsDisabled_) b->setEnabled(!onOptions);
    if (!onOptions) UpdateNextButton(pages_->currentIndex());
}

void TAdviserWindow::UpdateNextButton(int index)
{
    // On the options page EnableButtons has the say over both buttons. With two input pages, page
    // 0 has Prior off, page 1 shows the Calc caption, and page 2, the results, has Next off.
    if (index == OptionsPage()) return;
    btnPrior_->setEnabled(index > 0);
    btnNext_->setEnabled(index < inputPages_);
    btnNext_->setText(index == inputPages_ - 1 ? T(TCommonText::Calc) : T(TCommonText::Next));
}

void TAdviserWindow::CalculateAndShow()
{
    // The order matters: Calculate needs the screen's inputs in the record, and KeepCalculation
    // comes last so that a calculation that throws is not kept.
    FormToRecord();
    Calculate();
    Filling([this] { RecordToForm(); });
    KeepCalculation();
}

void TAdviserWindow::btnNextClick()
{
    const int index = pages_->currentIndex();
    if (index >= inputPages_) return;
    const bool last = index == inputPages_ - 1;
    // Calculating before the page change means an exception leaves the user on the last input
    // page; with calculateOnResults the results page is already showing when the calculation runs.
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
    // The inputs are taken over and, if changed, calculated again, so the printed results belong
    // to the inputs on screen.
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

void TAdviserWindow::btnResetClick() { Reset(); }

void TAdviserWindow::btnUndoClick()
{
    // The record is restored first, since RecordToForm fills the screen from it.
    RestoreCalculation();
    Filling([this] { RecordToForm(); });
}
