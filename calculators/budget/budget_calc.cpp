// The budget calculator window.
#include "calculators/budget/budget_calc.h"

#include <algorithm>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calculators/budget/budget_info_form.h"
#include "calculators/budget/budget_init_cash_form.h"
#include "core/common_types.h"
#include "core/masks_unit.h"
#include "platform/calendar.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/accnt_form.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"

using platform::ui::Box;
using platform::ui::q;
using platform::ui::qtr;

namespace {

const QSize kDefaultSize(800, 582);
constexpr int kHelpWindow = 309, kHelpOptions = 301, kHelpExpenses = 410, kHelpIncome = 417;

// The caption is joined from two separately translated words, and the window title, the document
// title and the buffer title all start from it, so a change here shows in each of them.
QString BaseCaption() { return qtr(N_("Budget")) + QStringLiteral(" ") + qtr(N_("Calculator")); }

// Makes one amount field. The name gets an "oed" prefix, so the field can be told from its label,
// which BuildPages names with an "l" before the same word.
TcoNumEdit* AmountEdit(const char* name)
{
    auto* e = new TcoNumEdit;
    e->setObjectName(QStringLiteral("oed") + QString::fromLatin1(name));
    // The edit format and the display format are separate objects. Both are set through their
    // common base, so that the field keeps the same digits and left text whether or not it is
    // being edited.
    for (TEzEditFormat* f :
         {static_cast<TEzEditFormat*>(&e->EditFormat()), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
        f->SetDigits(9);
        f->SetLeftInfo(QStringLiteral("\\c"));
    }
    e->setFixedWidth(86);
    return e;
}

}  // namespace

// Builds the window in a fixed order. BuildPages creates the tabs and buttons, FinishWindow needs
// the finished pages_, and ShowStatus, RecordToForm and EnableButtons write into widgets that must
// exist by then. The file menu lambdas read btnLoad_ and btnSave_, which are still to be created
// when the lambdas are made; that works because they look at the buttons when a command is chosen.
TcalcBudget::TcalcBudget(QWidget* owner)
    : TDocumentCalculator(owner,
                          {.className = "TcalcBudget",
                           .title = BaseCaption(),
                           .designSize = kDefaultSize,
                           .typeName = _("Budget Calculator"),
                           .help = kHelpWindow,
                           .optionsHelp = kHelpOptions,
                           // Open, Save and Save As act on the page shown: prompt files on the prompt pages,
                           // the budget elsewhere.
                           .fileMenu = {.open = [this] { if (btnLoad_->isEnabled()) OpenClick(); },
                                        .save = [this] { if (btnSave_->isEnabled()) SaveClick(); },
                                        .saveAs = [this] { SaveAsClick(); }},
                           .preferencesCaption = qtr(N_("Preference&s")),
                           .helpCaption = qtr(N_("Help")),
                           // A named document's caption is the title and the file's name, without the number.
                           .documentTitle = BaseCaption(),
                           // The reports print the caption of the first window's creation, for either window.
                           .bufferTitle = BaseCaption() + QStringLiteral(" 1"),
                           .escCloses = true,
                           .askOnlyForNamedDocument = true,
                           .sayUnreadableLastCalc = false,
                           .startCaption = TStartCaption::Title,
                           // The budget has no local defaults of its own to choose.
                           .localDefaultsOffered = false,
                           .helpMenuOnWindowTopic = true,
                           .resetSizeName = QStringLiteral("mnuResettoDefaultSize")})
{
    setObjectName(QStringLiteral("TcalcBudget"));
    setMinimumHeight(450);
    // Months are counted from 0 here while QDate counts from 1, so a window opened in March starts
    // with monthIndex_ 2.
    monthIndex_ = QDate::currentDate().month() - 1;
    BuildPages();
    BuildMenus();
    FinishWindow(pages_, pages_->widget(pgOptions));
    // With United States settings the fields keep the formats AmountEdit gave them; elsewhere the
    // currency format of the masks replaces them.
    if (!Masks().IsUnitedStates())
        ApplyNumberFormats();
    buffer_->SetTitle(BaseCaption().toStdString() + " 1");
    // The recent files are the section's whatever the start choice.
    Documents().State().LoadRecent();
    // The menu items are drawn from the list just loaded, so this has to follow LoadRecent.
    Documents().RefreshRecentItems();
    ShowStatus();
    ShowOptions();
    // Fills the prompts, amounts, totals and labels from the buffer. Until this has run the labels
    // made in BuildPages have no text.
    RecordToForm();
    EnableButtons();
}

TcalcBudget::~TcalcBudget() = default;

// ---- Building ----

void TcalcBudget::BuildPages()
{
    // A tab's index doubles as its page number: SetPage hands pg constants to setCurrentIndex, and
    // shownPage_ takes the index from currentChanged. The five addTab calls below must therefore
    // stay in the order of those constants.
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    const auto& lines = BudgetLines();
    const auto& groups = BudgetGroups();

    // Builds the box of one group, with prompt editors or with amount fields. Widgets are stored
    // under the line number k, so promptEdits_, promptLabels_, amounts_ and labels_ share the
    // numbering of BudgetLines, and the other methods can walk them with a single index.
    auto groupBox = [&](const TBudgetGroupInfo& g, bool prompts, int index) {
        auto* box = new QGroupBox(QStringLiteral(" %1 ").arg(qtr(g.Caption)));
        // Each group gets two boxes, one for amounts and one for prompts. The prompt box takes a
        // numbered name, GroupBox1 for index 0, so that the two do not share an object name.
        box->setObjectName(prompts ? QStringLiteral("GroupBox%1").arg(index + 1) : QString::fromLatin1(g.Name));
        auto* form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        form->setContentsMargins(6, 4, 6, 4);
        form->setVerticalSpacing(2);
        form->setHorizontalSpacing(4);
        // Last belongs to the group, hence the inclusive bound.
        for (int k = g.First; k <= g.Last; ++k) {
            const QString name = QString::fromLatin1(lines[k].Name);
            if (prompts) {
                auto* label = new QLabel;
                // Adding 3 to the pointer skips the first three characters of the editor's name,
                // and "l" takes their place. A PromptEdit name must therefore have at least three
                // characters.
                label->setObjectName(QStringLiteral("l") + QString::fromLatin1(lines[k].PromptEdit + 3));
                auto* edit = new QLineEdit;
                edit->setObjectName(QString::fromLatin1(lines[k].PromptEdit));
                // The same limit is applied again in SavePromptsPage, so the editor does not
                // accept text that would be cut there.
                edit->setMaxLength(static_cast<int>(TbufBudget::kShortPrompt));
                edit->setFixedWidth(122);
                label->setWordWrap(true);
                label->setFixedWidth(98);
                label->setBuddy(edit);
                // textEdited is sent for the user's typing but not for setText, so LoadPromptsPage
                // can fill the editors without marking the prompts as changed.
                connect(edit, &QLineEdit::textEdited, this, [this] { promptsChanged_ = true; });
                form->addRow(label, edit);
                promptLabels_[k] = label;
                promptEdits_[k] = edit;
            } else {
                auto* label = new QLabel;
                label->setObjectName(QStringLiteral("l") + name);
                // Long captions wrap, so that three groups stand side by side at the window's default width.
                label->setWordWrap(true);
                label->setFixedWidth(116);
                TcoNumEdit* edit = AmountEdit(lines[k].Name);
                edit->setProperty("tag", k < kBudgetExpenseLines ? k + 1 : k - kBudgetExpenseLines + 41);
                platform::ui::setHelpContext(edit, k < kBudgetExpenseLines ? kHelpExpenses : kHelpIncome);
                label->setBuddy(edit);
                form->addRow(label, edit);
                labels_[k] = label;
                amounts_[k] = edit;
                connect(edit, &TEzNumEd::OnChange, this, [this] {
                    // BufferToForm writes the fields inside Filling. Without this test, showing
                    // another month would count as an edit and throw away the month kept for Undo.
                    if (IsFilling())
                        return;
                    InputChanged();
                    beforeReset_.reset();  // a change of the user's: Undo no longer brings back a reset month
                });
                // Leaving an amount stores and totals the shown month.
                platform::ui::onLeave(this, edit, [this] {
                    btnCalcClick();
                    return false;
                });
            }
        }
        return box;
    };
    // Adds a right-aligned caption and value to the page and hands both labels back through the
    // reference parameters, so that the caller's members are set for BufferToForm and SetupPrompts
    // to fill.
    auto totalRow = [&](QVBoxLayout* page, const char* label, const char* value, QLabel*& l, QLabel*& v) {
        auto* row = new QHBoxLayout;
        l = new QLabel;
        l->setObjectName(QString::fromLatin1(label));
        v = new QLabel;
        v->setObjectName(QString::fromLatin1(value));
        v->setMinimumWidth(130);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::StyledPanel);
        row->addStretch(1);
        row->addWidget(l);
        row->addWidget(v);
        page->addLayout(row);
    };
    // Used twice, once for the amounts and once for the prompts, so that a prompt sits in the same
    // place as the amount it names.
    auto expensesGrid = [&](bool prompts) {
        auto* grid = new QGridLayout;
        // Three columns of two groups each, as a household reads its spending.
        const int place[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}};
        // g indexes both groups and place, so the groups from bgShelter to bgOther must be
        // numbered 0 to 5. Group 3, for example, goes to row 1, column 1.
        for (int g = bgShelter; g <= bgOther; ++g)
            grid->addWidget(groupBox(groups[g], prompts, g), place[g][0], place[g][1]);
        return grid;
    };

    auto* expenses = new QWidget;
    expenses->setObjectName(QStringLiteral("pgExpenses"));
    auto* ex = new QVBoxLayout(expenses);
    ex->addLayout(expensesGrid(false));
    totalRow(ex, "lTotalMonExp", "strTotalMonExp", lTotalMonExp_, strTotalMonExp_);
    ex->addStretch(1);
    pages_->addTab(expenses, qtr(N_("Expenses")));

    auto* income = new QWidget;
    income->setObjectName(QStringLiteral("pgIncome"));
    auto* in = new QVBoxLayout(income);
    auto* incomeRow = new QHBoxLayout;
    incomeRow->addWidget(groupBox(groups[bgIncome], false, bgIncome));
    incomeRow->addStretch(1);
    in->addLayout(incomeRow);
    totalRow(in, "lTotalMonInc", "strTotalMonInc", lTotalMonInc_, strTotalMonInc_);
    totalRow(in, "lSurplusDeficit", "strSurplusDeficit", lSurplusDeficit_, strSurplusDeficit_);
    in->addStretch(1);
    pages_->addTab(income, qtr(N_("Income")));

    auto* expensePrompts = new QWidget;
    expensePrompts->setObjectName(QStringLiteral("pgExpensePrompts"));
    auto* ep = new QVBoxLayout(expensePrompts);
    ep->addLayout(expensesGrid(true));
    ep->addStretch(1);
    pages_->addTab(expensePrompts, qtr(N_("Expense Prompts")));

    auto* incomePrompts = new QWidget;
    incomePrompts->setObjectName(QStringLiteral("pgIncomePrompts"));
    auto* ip = new QVBoxLayout(incomePrompts);
    auto* promptRow = new QHBoxLayout;
    promptRow->addWidget(groupBox(groups[bgIncome], true, bgIncome));
    promptRow->addStretch(1);
    ip->addLayout(promptRow);
    ip->addStretch(1);
    pages_->addTab(incomePrompts, qtr(N_("Income Prompts")));

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    auto* op = new QVBoxLayout(options);
    BuildChoices();
    choices_.AddTo(op);
    op->addStretch(1);
    pages_->addTab(options, qtr(N_("Options")));
    // Connected after the tabs are added, because QTabWidget sends currentChanged when its first
    // tab arrives, before the widgets the handler uses are there. The old page is left while
    // shownPage_ still names it; shownPage_ then changes before PageArrived, since EnableButtons
    // reads it.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        platform::ui::guarded(this, [&] {
            PageLeft(shownPage_);
            shownPage_ = page;
            PageArrived(page);
        });
    });

    // The commands under the pages: month moves, then the month's and the window's commands.
    auto* central = new QWidget;
    // The 37 lines and their commands fit the window's default size in a slightly smaller type.
    QFont font = central->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    central->setFont(font);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(pages_, 1);
    auto* moves = new QHBoxLayout;
    // Makes one of the four month buttons. Adding it to inputCommands_ lets EnableButtons switch
    // it off on the prompt and options pages, where no month is shown.
    auto speed = [&](const char* name, const char* glyph, const char* hint, void (TcalcBudget::*fn)()) {
        QPushButton* b = AddCommandButton(moves, this, name, QString::fromUtf8(glyph), qtr(hint), 0,
                                          [this, fn] { (this->*fn)(); });
        b->setFixedWidth(36);
        inputCommands_.push_back(b);
    };
    speed("btnPrior6", "<<", N_("Go back 6 months"), &TcalcBudget::btnPrior6Click);
    speed("btnPrior", "<", N_("Prior month"), &TcalcBudget::btnPriorClick);
    speed("btnNext", ">", N_("Next month"), &TcalcBudget::btnNextClick);
    speed("btnNext6", ">>", N_("Advance 6 months"), &TcalcBudget::btnNext6Click);
    moves->addSpacing(12);
    btnCalc_ = AddCommandButton(moves, this, "btnCalc", qtr(N_("&Calc")), qtr(N_("Calculate [Alt][C]")), 118,
                                [this] { btnCalcClick(); });
    // Created without a caption, since the text depends on the kind shown; ShowStatus sets it.
    btnActualProjectedToggle_ =
        AddCommandButton(moves, this, "btnActualProjectedToggle", QString(),
                         qtr(N_("Switch between actual and projected")), 0, [this] { btnActualProjectedToggleClick(); });
    // Also starts without a caption. PageArrived sets it on an input page, and EnableButtons fills
    // it in if it is still empty.
    btnToggleInputPg_ = AddCommandButton(moves, this, "btnToggleInputPg", QString(),
                                         qtr(N_("Switch between income and expenses")), 0,
                                         [this] { btnToggleInputPgClick(); });
    QPushButton* dupe = AddCommandButton(moves, this, "btnDupe", qtr(N_("&Dupe")),
                                         qtr(N_("Duplicate prior months entry")), 0, [this] { btnDupeClick(); });
    inputCommands_.insert(inputCommands_.end(), {btnActualProjectedToggle_, btnToggleInputPg_, dupe});
    moves->addStretch(1);
    btnSave_ = AddCommandButton(moves, this, "btnSave", qtr(N_("&Save")), qtr(N_("Save [Alt][S]")), 388,
                                [this] { SaveClick(); });
    btnLoad_ = AddCommandButton(moves, this, "btnLoad", qtr(N_("&Open")), qtr(N_("Load data from disk [Alt][L]")),
                                358, [this] { OpenClick(); });
    layout->addLayout(moves);

    auto* row = new QHBoxLayout;
    pumnuBudget_ = new QMenu(this);
    pumnuBudget_->setObjectName(QStringLiteral("pumnuBudget"));
    pmnuReset_ = new QMenu(this);
    pmnuReset_->setObjectName(QStringLiteral("pmnuReset"));
    // A popup opens at its button's top-left corner moved right by half the button.
    auto popup = [this](QMenu* menu, const char* button) {
        // exec returns when the menu has closed, and ResetPopup relies on that to move the focus
        // after the user's choice. The button is looked up by name when it is pressed, because
        // AddCommands creates it later.
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(button)))
            menu->exec(b->mapToGlobal(QPoint(b->width() / 2, 0)));
    };
    row->addStretch(1);
    // Copy and Reset open a menu that asks for one month or the year, while Print and Undo act at
    // once. The lambdas hold their own copy of popup, which they need because they outlive this
    // method.
    AddCommands(row, {.copy = [this, popup] { popup(pumnuBudget_, "btnCopy"); },
                      .print = [this] { btnPrintClick(); },
                      .reset = [this, popup] { ResetPopup(popup); },
                      .undo = [this] { btnUndoClick(); }});
    layout->addLayout(row);
    auto item = [this](QMenu* menu, const char* name, const char* caption, int tag, std::function<void()> fn) {
        QAction* a = platform::ui::addGuardedAction(menu, this, name, qtr(caption), QKeySequence(), std::move(fn));
        a->setData(tag);
    };
    item(pumnuBudget_, "pumnuCurrentMonthCopy", N_("Current Month"), 1, [this] { CopyMonths(false); });
    item(pumnuBudget_, "pumnuAllMonthsCopy", N_("All Months"), 2, [this] { CopyMonths(true); });
    item(pmnuReset_, "mnuCurrentMonthOnly", N_("Current Month"), 1, [this] { ResetMonths(false); });
    item(pmnuReset_, "mnuAll12Months", N_("All Months"), 2, [this] { ResetMonths(true); });
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // These four are created inside AddCommands, which keeps no pointer for this class, so they
    // are found by object name. The search has to follow setCentralWidget, which makes them
    // children of this window.
    for (const char* name : {"btnCopy", "btnPrint", "btnReset", "btnUndo"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            inputCommands_.push_back(b);
    if (auto* reset = findChild<QPushButton*>(QStringLiteral("btnReset"))) {
        // A right click on Reset opens the same menu as a left click.
        reset->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(reset, &QWidget::customContextMenuRequested, this, [this, popup] { ResetPopup(popup); });
    }

    // The window sees the keys before the focused field does, so that Ctrl with Enter, Page Up or
    // Page Down can work from inside an amount.
    platform::ui::KeyPreview::install(this, [this](QKeyEvent& key) { return KeyInAmount(key); });
}

void TcalcBudget::BuildMenus()
{
    connect(&Documents(), &TDocumentCommands::documentCommitted, this, [this] {
        // The kept month belongs to the budget as it was before the commit, so Undo must not write
        // it back afterwards.
        beforeReset_.reset();
        Committed();
    });

    // Prompt files get a command object of their own, next to the one for budgets. Its hooks move
    // prompts between the file, the buffer and the page, and SaveClick, SaveAsClick and OpenClick
    // choose between the two objects by the page shown.
    TDocumentCommands::Hooks promptHooks;
    // A prompt file holds the prompts as typed on the page.
    promptHooks.getInputs = [this] {
        if (OnPromptsPage())
            SavePromptsPage();
    };
    promptHooks.save = [this](const std::string& path) {
        buffer_->SavePromptFile(path);
        return true;
    };
    promptHooks.load = [this](const std::string& path) {
        buffer_->LoadPromptFile(path);
        // LoadPromptsPage clears promptsChanged_, so the flag has to be set after it. The file's
        // prompts are in the buffer now, but the amount labels change only if the user says yes on
        // leaving the page.
        LoadPromptsPage();
        BufferToForm();
        promptsChanged_ = true;  // leaving the page asks whether the lines take them
        return true;
    };
    promptFiles_ = new TDocumentCommands(this, RowPromptKind("TcalcBudget", _("Budget Calculator Prompts")),
                                         std::move(promptHooks), TAutosaveFolder::Settings, AppInfo.get(),
                                         TDocumentCommands::Mode::Prompts);

    auto action = [this](QWidget* menu, const char* name, const QString& caption, QKeySequence key,
                         std::function<void()> fn) {
        return platform::ui::addGuardedAction(menu, this, name, caption, key, std::move(fn));
    };
    QMenu* edit = AddOwnMenu(qtr(N_("&Edit")), "mnuEdit");
    action(edit, "mnuInitialCOH", qtr(N_("Initial Cash on Hand")), {}, [this] { mnuInitialCOHClick(); });
    edit->addSeparator();
    action(edit, "mnuExpensePrompts", qtr(N_("&Expense Prompts")), {}, [this] { ShowPromptsPage(false); });
    action(edit, "mnuIncomePrompts", qtr(N_("&Income Prompts")), {}, [this] { ShowPromptsPage(true); });

    QMenu* type = AddOwnMenu(qtr(N_("&Type")), "mnuType", TMenuPlace::AfterPreferences);
    mnuActual_ = action(type, "mnuActual", qtr(N_("&Actual")), {}, [this] { btnActualProjectedToggleClick(); });
    mnuProjected_ =
        action(type, "mnuProjected", qtr(N_("&Projected")), {}, [this] { btnActualProjectedToggleClick(); });

    QMenu* nav = AddOwnMenu(qtr(N_("&Navigate")), "mnuNavigate", TMenuPlace::AfterPreferences);
    action(nav, "mnuPriorJump", qtr(N_("Prior 6")), {}, [this] { btnPrior6Click(); });
    action(nav, "mnuPrior", qtr(N_("&Prior")), {}, [this] { btnPriorClick(); });
    action(nav, "mnuNext", qtr(N_("&Next")), {}, [this] { btnNextClick(); });
    action(nav, "mnuNextJump", qtr(N_("Next 6")), {}, [this] { btnNext6Click(); });
    nav->addSeparator();
    static const char* const kMonthItems[12][2] = {
        {"mnuJan", N_("&January")}, {"mnuFeb", N_("&February")}, {"mnuMar", N_("&March")},
        {"mnuApr", N_("&April")},   {"mnuMay", N_("Ma&y")},      {"mnuJun", N_("J&une")},
        {"mnuJul", N_("Ju&ly")},    {"mnuAug", N_("Augu&st")},   {"mnuSep", N_("S&eptember")},
        {"mnuOct", N_("&October")}, {"mnuNov", N_("&November")}, {"mnuDec", N_("&December")}};
    // The item data runs from 70 for January to 81 for December, while the action itself passes
    // the index 0 to 11.
    for (int m = 0; m < 12; ++m)
        action(nav, kMonthItems[m][0], qtr(kMonthItems[m][1]), {}, [this, m] { JumpToMonth(m); })->setData(70 + m);

    QMenu* reports = AddOwnMenu(qtr(N_("&Reports")), "mnuReports", TMenuPlace::AfterPreferences);
    QMenu* flows = reports->addMenu(qtr(N_("&Cash Flows")));
    flows->menuAction()->setObjectName(QStringLiteral("mnuRptCashFlows"));
    action(flows, "mnuRptProjected", qtr(N_("&0 Projected")), {}, [this] { PrintCashFlows(false); });
    action(flows, "mnuReportActual", qtr(N_("&1 Actual")), {}, [this] { PrintCashFlows(true); });
    reports->addSeparator();
    action(reports, "mnuRptSavingsloanSummary", qtr(N_("Savings && loan Summary")), {},
           [this] { PrintSavingsLoanSummary(); });
}

void TcalcBudget::Committed()
{
    // The autosave document open: the caption shows the title alone.
    const TDocumentState& state = Documents().State();
    if (state.IsAutosave(state.CurrentFile()))
        setWindowTitle(BaseCaption());
}

// ---- The month shown ----

void TcalcBudget::FormToBuffer()
{
    // Stores the shown amounts and totals them. The totals go to the kind and month the members
    // name at this moment, so callers that change budgetKind_ or monthIndex_ must call this first.
    // BufferToForm is the way back and shows the new totals.
    for (int k = 0; k < kBudgetLines; ++k)
        transfer_.Amounts[k] = amounts_[k]->NumericValue();
    buffer_->SetAmounts(transfer_);
    buffer_->Calculate(budgetKind_ == 1, monthIndex_);
}

void TcalcBudget::BufferToForm()
{
    // GetAmounts takes no month of its own, so the month has to be selected first.
    buffer_->SelectMonth(budgetKind_ == 1, monthIndex_);
    buffer_->GetAmounts(transfer_);
    strTotalMonInc_->setText(q(transfer_.TotalIncomeText));
    strSurplusDeficit_->setText(q(transfer_.SurplusText));
    strTotalMonExp_->setText(q(transfer_.TotalExpensesText));
    // Filling marks the writes as the program's own, so that the change handler ignores them.
    // Fields that already hold the value are left alone.
    Filling([this] {
        for (int k = 0; k < kBudgetLines; ++k)
            if (amounts_[k]->NumericValue() != transfer_.Amounts[k])
                amounts_[k]->SetNumericValue(transfer_.Amounts[k]);
    });
}

void TcalcBudget::RecordToForm()
{
    // Shows a whole record from the buffer. Nothing is stored from the form first, so amounts or
    // prompts not yet in the buffer are overwritten.
    LoadPromptsPage();
    BufferToForm();
    SetupPrompts();
}

void TcalcBudget::btnCalcClick()
{
    // A round trip: the amounts go into the buffer and are totalled there, then come back together
    // with the new totals. Leaving an amount field runs this too.
    FormToBuffer();
    BufferToForm();
    Calculated();
}

void TcalcBudget::ShowStatus()
{
    statusBar()->showMessage(q(NameOf(ProjectedActualNames, budgetKind_)) + qtr(N_(" budget for ")) +
                             q(NameOf(MonthLongNames, monthIndex_)));
    // The status line names the kind shown, while the button names the kind it switches to. With
    // budgetKind_ 1 the button takes entry 0.
    btnActualProjectedToggle_->setText(q(NameOf(ProjectedActualNames, budgetKind_ == 1 ? 0 : 1)));
}

void TcalcBudget::MoveToMonth(int month)
{
    // Undo applies to a reset made just before, so moving to another month gives it up.
    beforeReset_.reset();
    // The amounts must be stored before monthIndex_ changes. Going from March to April, they are
    // stored under index 2, and only then does the index become 3; the other way round, March's
    // amounts would be totalled as April's.
    FormToBuffer();
    monthIndex_ = month;
    BufferToForm();
    ShowStatus();
}

// The months form a ring with no year attached: prior from January (0) gives December (11), and
// next from December gives January.
void TcalcBudget::btnPriorClick() { MoveToMonth(monthIndex_ == 0 ? 11 : monthIndex_ - 1); }
void TcalcBudget::btnNextClick() { MoveToMonth(monthIndex_ == 11 ? 0 : monthIndex_ + 1); }
// Six is half of twelve, so going back 6 and advancing 6 reach the same month. From March (2) both
// give September (8), and from August (7) both give February (1).
void TcalcBudget::btnPrior6Click() { MoveToMonth(monthIndex_ - 6 >= 0 ? monthIndex_ - 6 : monthIndex_ + 6); }
void TcalcBudget::btnNext6Click() { MoveToMonth(monthIndex_ + 6 < 12 ? monthIndex_ + 6 : monthIndex_ - 6); }

void TcalcBudget::JumpToMonth(int month)
{
    // An index outside 0 to 11 is ignored, and the shown month stays as it is.
    if (month >= 0 && month < 12)
        MoveToMonth(month);
}

void TcalcBudget::btnActualProjectedToggleClick()
{
    // Stored while budgetKind_ still names the old kind; after the flip, projected amounts would
    // be totalled as actual ones or the reverse.
    FormToBuffer();
    budgetKind_ = budgetKind_ == 1 ? 0 : 1;
    BufferToForm();
    ShowStatus();
    // Both menu items run this same toggle, so the one enabled afterwards is the kind not shown.
    mnuProjected_->setEnabled(budgetKind_ == 1);
    mnuActual_->setEnabled(budgetKind_ == 0);
}

// From Expenses this goes to Income, and from any other page to Expenses.
void TcalcBudget::btnToggleInputPgClick() { SetPage(shownPage_ == pgExpenses ? pgIncome : pgExpenses); }

bool TcalcBudget::KeyInAmount(QKeyEvent& key)
{
    // Returns true for a key it has acted on. It needs Ctrl held and the focus in one of the
    // amount fields; elsewhere the key is left to its usual handling.
    if (!(key.modifiers() & Qt::ControlModifier))
        return false;
    int line = -1;
    for (int k = 0; k < kBudgetLines; ++k)
        if (amounts_[k] == QApplication::focusWidget())
            line = k;
    if (line < 0)
        return false;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        CopyPriorMonthValue(line);
        return true;
    }
    if (key.key() == Qt::Key_PageUp) {
        btnPriorClick();
        return true;
    }
    if (key.key() == Qt::Key_PageDown) {
        btnNextClick();
        return true;
    }
    return false;
}

void TcalcBudget::CopyPriorMonthValue(int line)
{
    // January takes its value from December of the same twelve months, index 11.
    const int prior = monthIndex_ == 0 ? 11 : monthIndex_ - 1;
    // The value is read from the kind shown, so a projected amount is copied from the prior
    // projected month. It is copied only if the line belongs to the input page last shown,
    // expenses or income.
    const TBudgetData& rec = buffer_->Month(budgetKind_ == 1, prior);
    // Only the field changes; the month is stored when the field is left.
    if (incomePageShown_ == (line >= kBudgetExpenseLines))
        amounts_[line]->SetNumericValue(rec.Amounts[line]);
}

void TcalcBudget::btnDupeClick()
{
    const QString text = qtr(N_("This will set the current month's amounts")) + QStringLiteral("\n\r") +
                         qtr(N_("equal to the prior month's amounts.")) + QStringLiteral("\n\r") +
                         qtr(N_("This CANNOT be undone!! Continue?")) + QStringLiteral("\n\r\n\r") +
                         qtr(N_("Note: To duplicate one value from prior month")) + QStringLiteral("\n\r") +
                         qtr(N_("press & hold [Ctrl] & then press [Enter].")) + QStringLiteral("\n\r");
    if (platform::ui::ask(this, Box::Warning, text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The user has just accepted that this cannot be undone, so an earlier reset must not be
    // brought back over the duplicated amounts.
    beforeReset_.reset();
    // incomePageShown_ tells the buffer which input page the command was given on.
    buffer_->DupePriorMonth(monthIndex_, budgetKind_ == 1, incomePageShown_);
    BufferToForm();
    InputChanged();
}

void TcalcBudget::btnUndoClick()
{
    // Restores both kinds into the month recorded with the copy rather than the one shown. The
    // copy is then dropped, so a second Undo just shows the month again as stored.
    if (beforeReset_) {
        buffer_->RestoreMonth(false, beforeReset_->month, beforeReset_->projected);
        buffer_->RestoreMonth(true, beforeReset_->month, beforeReset_->actual);
        beforeReset_.reset();
    }
    BufferToForm();
}

void TcalcBudget::ResetPopup(const std::function<void(QMenu*, const char*)>& popup)
{
    // Returns after the menu has closed and a chosen reset has run, so the page change and the
    // focus below come last.
    popup(pmnuReset_, "btnReset");
    // Chosen or not, the menu leaves the user on the expenses at their first field.
    SetPage(pgExpenses);
    amounts_[blMortRentPmt]->setFocus();
}

void TcalcBudget::ResetMonths(bool all)
{
    if (all) {
        const QString text = qtr(N_("This will set the amounts of all months,")) + QStringLiteral("\n\r") +
                             qtr(N_("projected and actual, to zero.")) + QStringLiteral("\n\r") +
                             qtr(N_("This CANNOT be undone!! Continue?")) + QStringLiteral("\n\r");
        if (platform::ui::ask(this, Box::Warning, text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // Coming from the Income page, this stores the form through PageLeft, so the copy taken below
    // includes what was typed there.
    SetPage(pgExpenses);
    // Both kinds of the month as stored, for Undo right after; the whole year is asked about instead.
    std::optional<BeforeReset> before;
    if (!all)
        before = BeforeReset{monthIndex_, buffer_->Month(false, monthIndex_), buffer_->Month(true, monthIndex_)};
    // Drops the copy of an earlier reset. The new one stays in the local variable until the end,
    // so that no step of this reset can clear it.
    beforeReset_.reset();
    buffer_->ClearMonths(all, monthIndex_);
    buffer_->ClearTransferAmounts();
    BufferToForm();
    // Clearing the year also resets the document state and gives the window its own caption again,
    // while clearing one month counts as an edit of the open budget.
    if (all) {
        Documents().State().Reset();
        setWindowTitle(TCalculatorWindow::Caption());
    } else {
        InputChanged();
    }
    amounts_[blMortRentPmt]->setFocus();
    // After a reset of the whole year this is empty, so Undo has nothing to bring back.
    beforeReset_ = before;
}

void TcalcBudget::CopyMonths(bool all)
{
    // The text is made from the buffer, not from the fields, and covers either the whole year or
    // the month at monthIndex_.
    platform::ui::Clipboard::setText(buffer_->CopyToClipboard(all, monthIndex_));
}

// ---- Pages ----

bool TcalcBudget::OnPromptsPage() const { return shownPage_ == pgExpensePrompts || shownPage_ == pgIncomePrompts; }
bool TcalcBudget::OnInputPage() const { return shownPage_ == pgExpenses || shownPage_ == pgIncome; }

void TcalcBudget::SetPage(int page)
{
    // The work of changing pages hangs on the currentChanged signal, so callers need no store or
    // refresh of their own. Asking for the page already shown does nothing.
    if (pages_->currentIndex() != page)
        pages_->setCurrentIndex(page);  // leaves and arrives through currentChanged
}

void TcalcBudget::ShowStartPage()
{
    SetPage(pgExpenses);
    amounts_[blMortRentPmt]->setFocus();
}

void TcalcBudget::ShowPromptsPage(bool income) { SetPage(income ? pgIncomePrompts : pgExpensePrompts); }

void TcalcBudget::PageLeft(int page)
{
    // Runs before shownPage_ changes. An input page stores its amounts. A prompts page asks its
    // question only after a change, and going from one prompts page to the other counts as
    // leaving.
    if (page == pgExpenses || page == pgIncome) {
        FormToBuffer();
        SetupPrompts();
    } else if ((page == pgExpensePrompts || page == pgIncomePrompts) && promptsChanged_) {
        const QString text = qtr(N_("Do you want the changed prompts to be")) + QStringLiteral("\r\r") +
                             qtr(N_("used by the current expense and income screens?"));
        if (platform::ui::ask(this, Box::Confirmation, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            SavePromptsPage();
            InputChanged();
        }
        // Cleared after either answer, so the question comes once for each round of changes. After
        // a No, the next prompts page shown is filled from the buffer again.
        promptsChanged_ = false;
    }
}

void TcalcBudget::PageArrived(int page)
{
    if (page == pgOptions) {
        // The base shows the Options page.
    } else if (page == pgExpensePrompts || page == pgIncomePrompts) {
        LoadPromptsPage();
        SetupPrompts();
    } else {
        BufferToForm();
        SetupPrompts();
        // Keeps its value while a prompts or options page is shown, since this branch runs for the
        // two input pages only.
        incomePageShown_ = page == pgIncome;
        btnToggleInputPg_->setText(q(NameOf(ExpensesIncomeNames, incomePageShown_ ? 0 : 1)));
    }
    EnableButtons();
}

void TcalcBudget::EnableButtons()
{
    const bool input = OnInputPage();
    // Calc is not in inputCommands_, so it is switched here by the same rule.
    btnCalc_->setEnabled(input);
    for (QWidget* w : inputCommands_)
        w->setEnabled(input);
    // The Open and Save menu commands test these two buttons before acting, so this also decides
    // whether the menu commands work.
    btnSave_->setEnabled(shownPage_ != pgOptions);
    btnLoad_->setEnabled(btnSave_->isEnabled());
    // Before an input page has been arrived at, the button has no text. Entry 1 is what
    // PageArrived gives it on the Expenses page.
    if (!btnToggleInputPg_->text().size())
        btnToggleInputPg_->setText(q(NameOf(ExpensesIncomeNames, 1)));
}

// Fills two sets of labels. The amount pages show the captions in use, while the prompt pages show
// the default long prompts, so each line can still be recognised once the user has renamed it.
void TcalcBudget::SetupPrompts()
{
    TcalcBudgetTransferRec captions;
    buffer_->GetCaptions(captions);
    for (int k = 0; k < kBudgetLines; ++k)
        labels_[k]->setText(q(captions.Captions[k]));
    lTotalMonInc_->setText(q(captions.TotalIncomeCaption));
    lTotalMonExp_->setText(q(captions.TotalExpensesCaption) + QStringLiteral(":"));
    lSurplusDeficit_->setText(q(captions.SurplusCaption));
    TcalcBudgetPromptsTransferRec prompts;
    buffer_->GetDefaultPrompts(prompts);
    for (int k = 0; k < kBudgetLines; ++k)
        promptLabels_[k]->setText(q(prompts.LongPrompts[k]));
}

void TcalcBudget::LoadPromptsPage()
{
    TcalcBudgetPromptsTransferRec prompts;
    buffer_->GetPrompts(prompts);
    // The prompts read as the labels will show them; their accelerator marks stay in the buffer.
    for (int k = 0; k < kBudgetLines; ++k) {
        promptEdits_[k]->setText(platform::ui::shownCaption(q(prompts.ShortPrompts[k])));
        // setText leaves the cursor at the end, which would scroll a long prompt and hide its
        // beginning.
        promptEdits_[k]->setCursorPosition(0);
    }
    // The page now matches the buffer, so there is nothing to ask about on leaving. A caller that
    // wants the question must set the flag after this call.
    promptsChanged_ = false;
}

void TcalcBudget::SavePromptsPage()
{
    TcalcBudgetPromptsTransferRec prompts;
    // Starts from the stored prompts, so that lines the user left alone go back exactly as they
    // were.
    buffer_->GetPrompts(prompts);
    for (int k = 0; k < kBudgetLines; ++k) {
        // A prompt left as shown keeps its accelerator; a typed one shows every "&" the user typed.
        const QString typed = promptEdits_[k]->text();
        // The comparison uses the shown form, without the accelerator mark. A stored "&Food" reads
        // "Food" on the page; if it still reads so, "&Food" is kept and its shortcut survives.
        if (typed != platform::ui::shownCaption(q(prompts.ShortPrompts[k])))
            prompts.ShortPrompts[k] =
                platform::ui::captionShowing(typed.left(int(TbufBudget::kShortPrompt))).toStdString();
    }
    // The prompts have to be in the buffer before PromptsToCaptions makes the captions from them.
    // The labels take the new captions at the next SetupPrompts.
    buffer_->SetPrompts(prompts);
    buffer_->PromptsToCaptions();
}

// ---- Options ----

void TcalcBudget::ApplyNumberFormats()
{
    for (TcoNumEdit* e : amounts_)
        CopyNumberFormat(*e, Masks().CurrencyFormat);
}

// ---- Documents ----

void TcalcBudget::SaveClick()
{
    // The account dialog comes before the choice of file, for prompts and budgets alike.
    ShowAccountInfoDialog(this);
    if (OnPromptsPage()) {
        // A prompt file holds the prompts as typed, whether it asks for a name or not.
        SavePromptsPage();
        promptFiles_->SaveCommand();
    }
    else if (shownPage_ != pgOptions) {
        // Puts the amounts on the form into the buffer first, so that the saved file includes a
        // field still being edited.
        FormToBuffer();
        Documents().SaveCommand();
    }
}

void TcalcBudget::SaveAsClick()
{
    // Unlike Save and Open, which do nothing on the Options page, Save As there still saves the
    // budget.
    if (OnPromptsPage())
        promptFiles_->SaveAs();
    else
        Documents().SaveAs();
}

void TcalcBudget::OpenClick()
{
    if (OnPromptsPage())
        promptFiles_->OpenWithDialog();
    else if (shownPage_ != pgOptions)
        Documents().OpenWithDialog();
}

// ---- Output ----

TBudgetPrintSettings TcalcBudget::PrintSettings() const
{
    // The settings carry a pointer to the metrics and are returned by value, so the object has to
    // outlive this call; being static, it does.
    static const platform::print::QtTextMetrics metrics;
    TBudgetPrintSettings p;
    p.Metrics = &metrics;
    // The default font name and size in p go in as the request, and the font found replaces them.
    const TPrinterFont font = PrinterFontOfSettings({p.FontName, p.FontSize});
    p.FontName = font.name;
    p.FontSize = font.size;
    // Without AppInfo the preparer keeps its default value.
    if (AppInfo)
        p.Preparer = AppInfo->Text("Preparer");
    p.Today = platform::text::formatDateTime(Masks().DateFormat(true), platform::calendar::today());
    return p;
}

bool TcalcBudget::Deliver(const platform::print::PageDocument& doc, const QString& name)
{
    return platform::print::chooseAndDeliver(this, doc, ChosenPrinter(), name);
}

void TcalcBudget::btnPrintClick()
{
    {
        // The inner block destroys the dialog before the report is made, so its answers are copied
        // to the buffer here. Accepting or not decides only PrintTitlePage; the range and the kind
        // are read either way, and the report follows.
        TfrmBudgetAccountInfo dialog(this);
        dialog.SettingsSection = BoundsSection();
        const bool ok = dialog.exec() == QDialog::Accepted;
        buffer_->PrintTitlePage = ok;
        buffer_->ReportRange = dialog.PrintRange;
        buffer_->ReportKind = dialog.PrintWhat;
        // The dialog counts months from 1 and the buffer from 0, so a range of 3 to 5 is stored as
        // 2 to 4. For other choices the buffer's month range is left as it was.
        if (dialog.PrintRange == 1) {
            buffer_->SetMonthRange(false, dialog.RangeFrom - 1);
            buffer_->SetMonthRange(true, dialog.RangeTo - 1);
        }
    }
    // Stores the shown month, so that the report includes amounts typed just before printing.
    FormToBuffer();
    buffer_->CurrentMonth = static_cast<std::uint8_t>(monthIndex_);
    Deliver(buffer_->PrintBudget(PrintSettings()), qtr(N_("Budget")));
}

void TcalcBudget::PrintCashFlows(bool actual)
{
    FormToBuffer();
    // The report covers January to December, indexes 0 to 11, replacing a range set earlier by the
    // print dialog. The kind comes from the menu item and not from the kind shown.
    buffer_->SetMonthRange(false, 0);
    buffer_->SetMonthRange(true, 11);
    Deliver(buffer_->PrintCashFlows(actual, PrintSettings()), qtr(N_("Cash Flows")));
}

void TcalcBudget::PrintSavingsLoanSummary()
{
    // Runs the full calculation rather than just FormToBuffer, so the totals on the form are
    // brought up to date along with the report.
    btnCalcClick();
    buffer_->SetMonthRange(false, 0);
    buffer_->SetMonthRange(true, 11);
    Deliver(buffer_->PrintSavingsLoanSummary(PrintSettings()), qtr(N_("Income and Expense Analysis")));
}

void TcalcBudget::mnuInitialCOHClick()
{
    // The dialog works on a long double copy, and the buffer takes the value, narrowed to double,
    // only when the dialog returns true.
    long double amount = buffer_->InitialCashOnHand;
    if (ShowInitialCashDialog(this, amount))
        buffer_->InitialCashOnHand = static_cast<double>(amount);
}
