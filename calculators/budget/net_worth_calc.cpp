// The net worth window.
#include "calculators/budget/net_worth_calc.h"

#include <cmath>
#include <utility>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common_types.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/accnt_form.h"
#include "shell/app_info_xml.h"
#include "shell/common_text_ui.h"
#include "shell/document_commands.h"
#include "shell/document_window.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {

// Shows the statement held by buffer_ on pages for assets, liabilities, prompts and options, and
// takes the user's edits back into it. FormToBuffer, Calculate and BufferToForm are the round trip
// that CalculateShown makes before printing, copying or saving a statement. A change of page runs
// LeavePage and then ArriveAtPage, which carries amounts and prompts between pages through the
// buffer. Fields are filled inside Filling, so that their change handlers do not take the
// program's own writing for input. Reset leaves a snapshot for Undo, which the next edit or
// committed document drops.
const QSize kDefaultSize(648, 578);
constexpr int kMinimumHeight = 450;
constexpr int kHelpStatement = 305, kHelpOptions = 301, kHelpAssets = 244, kHelpLiabilities = 382;
const char* const kBaseCaption = N_("Net Worth Calculator");

// The prompt controls' names: the line's stem and "Prmpt", but for two lines the names the form kept.
QString promptStem(const char* id)
{
    const QString stem = QString::fromLatin1(id);
    if (stem == QLatin1String("CashOnHand"))
        return QStringLiteral("CashOnHandPrmt");
    if (stem == QLatin1String("OtherInvstAssets"))
        return QStringLiteral("OtherInvestmentAssetsPrmpt");
    return stem + QStringLiteral("Prmpt");
}

// When first and last differ, their groups must be neighbours in amount order, because the box
// takes each line from the start of the first group to the end of the last.
struct GroupBox {
    TNetWorthGroup first, last;  // the box holds the lines of these groups
    const char *name, *promptName, *caption;
};
const GroupBox kRetirement{TNetWorthGroup::Retirement, TNetWorthGroup::Retirement, "bxRetirement",
                           "bxRetirementPrmpts", N_("Retirement Assets")};
const GroupBox kLiquid{TNetWorthGroup::Liquid, TNetWorthGroup::Liquid, "bxLiquid", "bxLiquidPrmpts",
                       N_("Liquid Assets")};
const GroupBox kInvestment{TNetWorthGroup::Investment, TNetWorthGroup::Investment, "bxInvestments",
                           "bxInvestmentPrmpts", N_("Investment Assets")};
const GroupBox kPersonal{TNetWorthGroup::Personal, TNetWorthGroup::Personal, "bxPersonal", "bxPersonalPrmpts",
                         N_("Personal Assets")};
const GroupBox kLiabilities{TNetWorthGroup::ShortTerm, TNetWorthGroup::LongTerm, "bxLiabilities",
                            "bxLiabilitiesPrmpts", N_("Liabilities")};

QLabel* named(QLabel* l, const QString& name)
{
    l->setObjectName(name);
    return l;
}

// A page that scrolls when the window is made smaller than its lines need, rather than squeezing them.
QScrollArea* scrolling(QWidget* body, const char* name)
{
    auto* area = new QScrollArea;
    area->setObjectName(QString::fromLatin1(name));
    body->setObjectName(QString::fromLatin1(name) + QStringLiteral("Lines"));
    area->setWidget(body);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

}  // namespace

// The file menu's lambdas look at btnSave_ when they run, not here, so they can be given before
// BuildPages has made the button.
TcalcNetWorth::TcalcNetWorth(QWidget* owner)
    : TDocumentCalculator(owner,
                          {.className = "TcalcNetWorth",
                           .title = qtr(kBaseCaption),
                           .designSize = kDefaultSize,
                           .typeName = _("Net Worth Calculator"),
                           .help = kHelpStatement,
                           .optionsHelp = kHelpOptions,
                           // Open, Save and Save As act on the page shown: prompt files on a prompts page,
                           // documents elsewhere. Open and Save act only where their buttons do; Save As saves
                           // the statement from the Options page too.
                           .fileMenu = {.open = [this] { if (btnSave_->isEnabled()) btnOpenClick(); },
                                        .save = [this] { if (btnSave_->isEnabled()) btnSaveClick(); },
                                        .saveAs = [this] { btnSaveAsClick(); }},
                           .preferencesCaption = qtr(N_("Preference&s")),
                           .helpCaption = T(TCommonText::HelpPlain),
                           .documentTitle = qtr(kBaseCaption),
                           // Not "Last.nwt": a statement saved anywhere under that name is taken for the autosave.
                           .assetText = [name = qtr(N_("Net Worth")).toStdString()] { return name; },
                           .escCloses = true,
                           .askOnlyForNamedDocument = true,
                           .sayUnreadableLastCalc = false,
                           .startCaption = TStartCaption::Title,
                           // Local and global defaults have nothing of their own in this calculator.
                           .localDefaultsOffered = false,
                           .globalDefaultsOffered = false,
                           .resetSizeName = QStringLiteral("mnuResettodefaultsize")})
{
    setObjectName(QStringLiteral("TcalcNetWorth"));
    setMinimumHeight(kMinimumHeight);
    // The pages come first because the later steps use what they make: FinishWindow gets the tab
    // widget, and RecordToForm and EnableButtons write to the fields and buttons.
    BuildPages();
    BuildMenus();
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    FinishWindow(pages_, pages_->widget(pgOptions));
    // The recent files are listed from the first show, whichever way the window starts.
    Documents().State().LoadRecent();
    Documents().RefreshRecentItems();
    ShowOptions();
    RecordToForm();
    EnableButtons();
}

TcalcNetWorth::~TcalcNetWorth() = default;

void TcalcNetWorth::BuildPages()
{
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    const bool local = !Masks().IsUnitedStates();

    // A box of the lines of its groups, one a row: the label beside the field addLine makes for the line.
    auto lineBox = [&](const char* name, const GroupBox& g, int stretchColumn, auto addLine) {
        QGroupBox* box = NamedGroup(name, qtr(g.caption));
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(6, 2, 6, 4);
        grid->setVerticalSpacing(1);
        const int first = NetWorthSpan(g.first).first;
        const TNetWorthSpan lastSpan = NetWorthSpan(g.last);
        for (int k = first; k < lastSpan.first + lastSpan.count; ++k) {
            // addLine fills the line's entry in lines_ as well as returning the two widgets;
            // FormToBuffer and the other transfers later reach the fields through that entry.
            const auto [label, field] =
                addLine(NetWorthLines()[static_cast<std::size_t>(k)], lines_[static_cast<std::size_t>(k)]);
            label->setBuddy(field);
            const int row = k - first;
            grid->addWidget(label, row, 0);
            grid->addWidget(field, row, 1);
        }
        grid->setColumnStretch(stretchColumn, 1);
        return box;
    };
    auto amountBox = [&](const GroupBox& g) {
        // Only the liabilities box begins with the short term group, so this one test picks the
        // help page for all nine of its fields.
        const bool liability = g.first == TNetWorthGroup::ShortTerm;
        return lineBox(g.name, g, 0, [&](const TNetWorthLine& line, LineControls& c) {
            c.label = named(new QLabel, QStringLiteral("l") + QString::fromLatin1(line.id));
            c.amount = DocumentNumEdit(("oed" + std::string(line.id)).c_str(), 9, 2, true);
            c.amount->AcceptNegatives = true;
            // Wide enough for nine digits with their separators, so that no amount turns to exponent form.
            c.amount->setMinimumSize(116, 20);
            if (local)
                CopyNumberFormat(*c.amount, Masks().CurrencyFormat);
            platform::ui::setHelpContext(c.amount, liability ? kHelpLiabilities : kHelpAssets);
            // Filling a field can fire this signal too. Without the IsFilling test, showing a
            // loaded or calculated statement would count as the user's edit and would throw away
            // the statement kept for Undo.
            connect(c.amount, &TEzNumEd::OnChange, this, [this] {
                if (IsFilling())
                    return;
                InputChanged();
                beforeReset_.reset();  // a change of the user's: Undo no longer brings back a reset statement
            });
            platform::ui::onLeave(this, c.amount, [this] {
                CalculateShown();
                return false;
            });
            return std::pair<QLabel*, QWidget*>{c.label, c.amount};
        });
    };
    auto promptBox = [&](const GroupBox& g) {
        return lineBox(g.promptName, g, 1, [&](const TNetWorthLine& line, LineControls& c) {
            const QString stem = promptStem(line.id);
            c.promptLabel = named(new QLabel, QStringLiteral("l") + stem);
            c.prompt = new QLineEdit;
            c.prompt->setObjectName(QStringLiteral("oed") + stem);
            // The same 40 characters that SetPrompts cuts to, so the user meets the limit while
            // typing.
            c.prompt->setMaxLength(TbufNetWorth::kPromptWidth);
            c.prompt->setMinimumWidth(120);
            // An edit is only noted here. The buffer keeps the old prompt until SavePromptsPage
            // runs, on a save or when the user agrees on leaving the page.
            connect(c.prompt, &QLineEdit::textChanged, this, [this] {
                if (IsFilling())
                    return;
                promptsChanged_ = true;
                InputChanged();
            });
            return std::pair<QLabel*, QWidget*>{c.promptLabel, c.prompt};
        });
    };
    auto totalRow = [&](QGridLayout* grid, int row, QLabel*& label, const char* labelName, QLabel*& text,
                        const char* textName) {
        // label and text are references to the window's own pointers, so the row built here is
        // also what BufferToForm writes to.
        label = named(new QLabel, QString::fromLatin1(labelName));
        text = named(new QLabel, QString::fromLatin1(textName));
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        text->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        text->setMinimumWidth(150);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        text->setFont(bold);
        // Columns 1 and 2 leave column 0 free; the callers give it the stretch, which pushes the
        // totals to the right edge.
        grid->addWidget(label, row, 1, Qt::AlignRight);
        grid->addWidget(text, row, 2);
    };

    // Assets: retirement beside liquid, investment beside personal, the total below.
    auto* assets = new QWidget;
    auto* assetsGrid = new QGridLayout(assets);
    assetsGrid->setContentsMargins(4, 4, 4, 4);
    assetsGrid->setSpacing(4);
    assetsGrid->addWidget(amountBox(kRetirement), 0, 0);
    assetsGrid->addWidget(amountBox(kLiquid), 0, 1);
    assetsGrid->addWidget(amountBox(kInvestment), 1, 0);
    // Six rows stand beside nine here; aligned to the top, they keep their spacing instead of
    // being spread over the taller box's height.
    assetsGrid->addWidget(amountBox(kPersonal), 1, 1, Qt::AlignTop);
    auto* assetTotals = new QGridLayout;
    assetTotals->setColumnStretch(0, 1);
    totalRow(assetTotals, 0, lTotalAssets_, "lTotalAssets", strTotalAssets_, "strTotalAssets");
    assetsGrid->addLayout(assetTotals, 2, 0, 1, 2);
    assetsGrid->setRowStretch(3, 1);
    pages_->addTab(scrolling(assets, "pgAssets"), qtr(N_("Assets")));

    auto* liabilities = new QWidget;
    auto* liabilitiesLayout = new QVBoxLayout(liabilities);
    auto* liabilityRow = new QHBoxLayout;
    liabilityRow->addWidget(amountBox(kLiabilities), 3);
    liabilityRow->addStretch(1);
    liabilitiesLayout->addLayout(liabilityRow);
    auto* liabilityTotals = new QGridLayout;
    liabilityTotals->setColumnStretch(0, 1);
    totalRow(liabilityTotals, 0, lTotalLiabilities_, "lTotalLiabilities", strTotalLiabilities_, "strTotalLiabilities");
    totalRow(liabilityTotals, 1, lNetWorth_, "lNetWorth", strNetWorth_, "strNetWorth");
    liabilitiesLayout->addLayout(liabilityTotals);
    liabilitiesLayout->addStretch(1);
    pages_->addTab(scrolling(liabilities, "pgLiabilities"), qtr(N_("Liabilities")));

    auto* assetPrompts = new QWidget;
    auto* assetPromptsGrid = new QGridLayout(assetPrompts);
    assetPromptsGrid->setContentsMargins(4, 4, 4, 4);
    assetPromptsGrid->setSpacing(4);
    assetPromptsGrid->addWidget(promptBox(kRetirement), 0, 0);
    assetPromptsGrid->addWidget(promptBox(kLiquid), 0, 1);
    assetPromptsGrid->addWidget(promptBox(kInvestment), 1, 0);
    assetPromptsGrid->addWidget(promptBox(kPersonal), 1, 1, Qt::AlignTop);
    assetPromptsGrid->setRowStretch(2, 1);
    pages_->addTab(scrolling(assetPrompts, "pgAssetPrompts"), qtr(N_("Asset Prompts")));

    auto* liabilityPrompts = new QWidget;
    auto* liabilityPromptsLayout = new QVBoxLayout(liabilityPrompts);
    auto* liabilityPromptRow = new QHBoxLayout;
    liabilityPromptRow->addWidget(promptBox(kLiabilities), 3);
    liabilityPromptRow->addStretch(1);
    liabilityPromptsLayout->addLayout(liabilityPromptRow);
    liabilityPromptsLayout->addStretch(1);
    pages_->addTab(scrolling(liabilityPrompts, "pgLiabilityPrompts"), qtr(N_("Liability Prompts")));

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    BuildChoices();
    auto* optionsLayout = new QVBoxLayout(options);
    choices_.AddTo(optionsLayout);
    optionsLayout->addStretch(1);
    pages_->addTab(options, T(TCommonText::OptOptions));

    // Connected after the pages are added, since adding the first tab to an empty tab widget
    // changes the current page and would run the handler before the fields are filled.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        // The signal brings only the new page, so the old one is read from page_ before it is
        // overwritten. page_ is kept up to date even while resetting_ suppresses the two steps.
        const int left = page_;
        page_ = page;
        if (resetting_)
            return;
        // Leaving has to come before arriving: it stores the amounts of the old page, which
        // ArriveAtPage then reads back from the buffer.
        platform::ui::guarded(this, [&] { LeavePage(left); });
        platform::ui::guarded(this, [&] { ArriveAtPage(page); });
    });

    // Commands: Calc, the page toggle, Save and Open on the first row; the common row below.
    auto* top = new QHBoxLayout;
    auto hint = [](TCommonText h) { return T(h); };
    btnCalc_ = AddCommandButton(top, this, "btnCalc", T(TCommonText::Calc), hint(TCommonText::HintCalc), 118,
                                [this] { btnCalcClick(); });
    // The caption names the page the button leads to; entry 1 is the liabilities, as seen from the
    // assets page.
    btnToggle_ = AddCommandButton(top, this, "btnToggleInputPages", q(AssetsLiabilitiesNames.at(1)),
                                  qtr(N_("Switch between liabilities and assets")), kHelpLiabilities,
                                  [this] { btnToggleInputPagesClick(); });
    btnSave_ = AddCommandButton(top, this, "btnSave", T(TCommonText::Save), hint(TCommonText::HintSave), 388,
                                [this] { btnSaveClick(); });
    btnOpen_ = AddCommandButton(top, this, "btnOpen", T(TCommonText::Open), hint(TCommonText::HintLoad), 358,
                                [this] { btnOpenClick(); });
    top->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    AddCommands(row, {.copy = [this] { btnCopyClick(); },
                      .print = [this] { btnPrintClick(); },
                      .reset = [this] { btnResetClick(); },
                      .undo = [this] { btnUndoClick(); }});

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(pages_, 1);
    layout->addLayout(top);
    layout->addLayout(row);
    setCentralWidget(central);
}

void TcalcNetWorth::BuildMenus()
{
    // Once a document has been committed, the statement kept for Undo belongs to an earlier
    // document state, so it is dropped.
    connect(&Documents(), &TDocumentCommands::documentCommitted, this, [this] { beforeReset_.reset(); });

    TDocumentCommands::Hooks promptHooks;
    promptHooks.getInputs = [this] { SavePromptsPage(); };
    promptHooks.save = [this](const std::string& path) {
        buffer_->SavePromptFile(path);
        return true;
    };
    promptHooks.load = [this](const std::string& path) {
        buffer_->LoadPromptFile(path);
        // LoadPromptsPage clears promptsChanged_, so the flag is set after it and not before.
        Filling([this] {
            LoadPromptsPage();
            BufferToForm();
        });
        // The prompts reached the statement with the file; leaving the page still asks, as for typed ones.
        promptsChanged_ = true;
        return true;
    };
    // Prompt files have a command object of their own, apart from Documents(), so saving prompts
    // does not go through the statement's document commands.
    promptFiles_ = new TDocumentCommands(this, qtr(kBaseCaption),
                                         RowPromptKind("TcalcNetWorth", _("Net Worth Prompts")),
                                         std::move(promptHooks), TDocumentCommands::Folder(TAutosaveFolder::Settings),
                                         AppInfo.get(), TDocumentCommands::Mode::Prompts);

    auto action = [this](QWidget* menu, const char* name, const QString& caption, auto fn) {
        return platform::ui::addGuardedAction(menu, this, name, caption, QKeySequence(), fn);
    };
    QMenu* edit = AddOwnMenu(qtr(N_("&Edit")), "mnuEdit");
    action(edit, "mnuAssetsPrompts", qtr(N_("&Asset Prompts")), [this] { ShowPage(pgAssetPrompts); });
    action(edit, "mnuLiabilitiesPrompts", qtr(N_("&Liability Prompts")), [this] { ShowPage(pgLiabilityPrompts); });
}

// ---- transfers ----
void TcalcNetWorth::FormToBuffer()
{
    // Fetched first so that transfer_ has the result texts now held; SetAmounts writes those texts
    // back along with the amounts, and stale ones would replace them.
    buffer_->GetAmounts(transfer_);
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        // A field whose value is not finite counts as 0, as one NaN would otherwise make each
        // total it enters a NaN.
        const long double v = lines_[k].amount->NumericValue();
        transfer_.Amounts[k] = std::isfinite(v) ? v : 0;
    }
    buffer_->SetAmounts(transfer_);
}

void TcalcNetWorth::BufferToForm()
{
    buffer_->GetAmounts(transfer_);
    lTotalLiabilities_->setText(q(transfer_.Results[nwTotalLiabilitiesLabel]));
    // The texts carry the padding of "%16.2m", which would show as blanks in the label, so they
    // are trimmed.
    strTotalLiabilities_->setText(q(transfer_.Results[nwTotalLiabilities]).trimmed());
    lNetWorth_->setText(q(transfer_.Results[nwNetWorthLabel]));
    strNetWorth_->setText(q(transfer_.Results[nwNetWorth]).trimmed());
    lTotalAssets_->setText(q(transfer_.Results[nwTotalAssetsLabel]));
    strTotalAssets_->setText(q(transfer_.Results[nwTotalAssets]).trimmed());
    Filling([this] {
        for (std::size_t k = 0; k < lines_.size(); ++k)
            lines_[k].amount->SetNumericValue(transfer_.Amounts[k]);
    });
}

void TcalcNetWorth::RecordToForm()
{
    BufferToForm();
    LoadPromptsPage();
    SetupPrompts();
}

// BufferToForm does not write the line labels, so whoever changes the captions has to call this
// too.
void TcalcNetWorth::SetupPrompts()
{
    buffer_->GetCaptions(transfer_);
    lTotalLiabilities_->setText(q(transfer_.Results[nwTotalLiabilitiesLabel]));
    lNetWorth_->setText(q(transfer_.Results[nwNetWorthLabel]));
    lTotalAssets_->setText(q(transfer_.Results[nwTotalAssetsLabel]));
    for (std::size_t k = 0; k < lines_.size(); ++k)
        lines_[k].label->setText(q(transfer_.Captions[k]));
}

void TcalcNetWorth::LoadPromptsPage()
{
    buffer_->GetPrompts(prompts_);
    Filling([this] {
        for (std::size_t k = 0; k < lines_.size(); ++k) {
            lines_[k].promptLabel->setText(q(prompts_.PromptLabels[k]));
            // The prompt reads as its line's label will show it; the accelerator stays in the buffer.
            lines_[k].prompt->setText(platform::ui::shownCaption(q(prompts_.Prompts[k])));
            // Setting the text leaves the cursor at its end; moving it back shows the start of a
            // prompt longer than its field.
            lines_[k].prompt->setCursorPosition(0);
        }
    });
    promptsChanged_ = false;
}

void TcalcNetWorth::SavePromptsPage()
{
    buffer_->GetPrompts(prompts_);
    for (std::size_t k = 0; k < lines_.size(); ++k) {
        prompts_.PromptLabels[k] = lines_[k].promptLabel->text().toStdString();
        // A prompt left as shown keeps its accelerator; a typed one shows every "&" the user typed.
        const QString typed = lines_[k].prompt->text();
        // With "&IRAs?:" held the field shows "IRAs?:". If it still reads so, the held text and
        // its accelerator stay; a comparison with the raw prompt would take the missing "&" for a
        // change.
        if (typed != platform::ui::shownCaption(q(prompts_.Prompts[k])))
            prompts_.Prompts[k] = platform::ui::captionShowing(typed.left(TbufNetWorth::kPromptWidth)).toStdString();
    }
    // In this order, because PromptsToCaptions copies what SetPrompts has just stored. The
    // captions reach the line labels when SetupPrompts next runs.
    buffer_->SetPrompts(prompts_);
    buffer_->PromptsToCaptions();
    promptsChanged_ = false;
}

void TcalcNetWorth::EnableButtons()
{
    const bool input = page_ == pgAssets || page_ == pgLiabilities;
    // These buttons are found by object name, and a name with no button is passed over.
    for (const char* name : {"btnCalc", "btnToggleInputPages", "btnPrint", "btnCopy", "btnReset", "btnUndo"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            b->setEnabled(input);
    // The File menu's Open and Save test btnSave_, so this state governs the menu as well as the
    // button.
    btnSave_->setEnabled(page_ != pgOptions);
    btnOpen_->setEnabled(page_ != pgOptions);
}

// ---- pages ----
bool TcalcNetWorth::OnPromptsPage() const { return page_ == pgAssetPrompts || page_ == pgLiabilityPrompts; }

void TcalcNetWorth::LeavePage(int page)
{
    switch (page) {
    case pgOptions: break;  // the base stores the Options page
    case pgAssets:
    case pgLiabilities:
        // Takes the amounts without calculating: the totals stay those of the last Calculate.
        FormToBuffer();
        btnToggle_->setText(q(AssetsLiabilitiesNames.at(page == pgLiabilities ? 1 : 0)));
        break;
    case pgAssetPrompts:
    case pgLiabilityPrompts:
        // The question comes only after an edit. Answered with No, the typed prompts stay out of
        // the buffer and the next LoadPromptsPage overwrites them, even when the move is just to
        // the other prompts page.
        if (promptsChanged_ &&
            platform::ui::ask(this, platform::ui::Box::Confirmation,
                              qtr(N_("Do you want the changed prompts to be")) + QStringLiteral("\r\r") +
                                  qtr(N_("used by the current assets and liability screens?")),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            SavePromptsPage();
        break;
    }
}

void TcalcNetWorth::ArriveAtPage(int page)
{
    switch (page) {
    case pgOptions: break;  // the base shows the Options page
    case pgAssetPrompts:
    case pgLiabilityPrompts: LoadPromptsPage(); break;
    case pgAssets:
    case pgLiabilities: {
        const bool liabilities = page == pgLiabilities;
        btnToggle_->setText(q(AssetsLiabilitiesNames.at(liabilities ? 0 : 1)));
        // BufferToForm writes amounts and totals, SetupPrompts the line labels; both are needed,
        // since the user may come from a page where prompts were changed.
        BufferToForm();
        SetupPrompts();
        lines_[static_cast<std::size_t>(NetWorthLineOf(liabilities ? "CreditCards" : "IRA"))].amount->setFocus();
        break;
    }
    }
    EnableButtons();
}

// What a page change needs hangs on the signal this sets off. Asking for the page already shown
// gives no signal and so does nothing.
void TcalcNetWorth::ShowPage(int page) { pages_->setCurrentIndex(page); }

// ---- commands ----
void TcalcNetWorth::CalculateShown()
{
    // Calculate works on the buffer's amounts, so the fields must be read first and the texts
    // shown last.
    FormToBuffer();
    buffer_->Calculate();
    BufferToForm();
}

void TcalcNetWorth::btnCalcClick() { CalculateShown(); }

void TcalcNetWorth::btnPrintClick()
{
    // Statement reads the totals in Equation, so they are worked out from the fields before
    // anything else.
    CalculateShown();
    buffer_->PrintAccountInfo = ShowAccountInfoDialog(this);
    // settings keeps only a pointer to it, so it has to live until Statement returns.
    platform::print::QtTextMetrics metrics;
    TNetWorthPrintSettings settings = NetWorthPrintSettingsOf(AppInfo.get());
    settings.Metrics = &metrics;
    lastStatement_ = buffer_->Statement(settings);
    // The statement goes out whether or not the account details were confirmed; only their block depends on it.
    platform::print::chooseAndDeliver(this, lastStatement_, ChosenPrinter(), q(buffer_->Title));
}

void TcalcNetWorth::btnCopyClick()
{
    CalculateShown();
    platform::ui::Clipboard::setText(buffer_->ClipboardText());
}

void TcalcNetWorth::btnResetClick()
{
    // The statement as it stands, for Undo right after: Reset clears it without a question.
    FormToBuffer();
    // Equation is kept beside Transfer so that a statement put back has totals to match its texts
    // without a new calculation.
    beforeReset_ = BeforeReset{buffer_->Transfer, buffer_->Equation, Documents().State(), windowTitle()};
    // Held in a local while Reset runs, because the change and commit handlers set beforeReset_ to
    // nothing, and put back afterwards.
    std::optional<BeforeReset> before = std::move(beforeReset_);
    Reset();
    beforeReset_ = std::move(before);
}

void TcalcNetWorth::ShowStartPage()
{
    // The Assets page without the page-change steps: nothing of the page left is taken into the statement.
    resetting_ = true;
    pages_->setCurrentIndex(pgAssets);
    resetting_ = false;
    // ArriveAtPage was passed over, so the button states and the focus are set here.
    EnableButtons();
    lines_[static_cast<std::size_t>(NetWorthLineOf("IRA"))].amount->setFocus();
}

void TcalcNetWorth::btnUndoClick()
{
    if (beforeReset_) {
        // The captions come back with Transfer, which is why SetupPrompts follows.
        buffer_->Transfer = beforeReset_->transfer;
        buffer_->Equation = beforeReset_->equation;
        Documents().State() = beforeReset_->state;
        setWindowTitle(beforeReset_->caption);
        // A snapshot serves once; a second Undo finds none and only shows the buffer again.
        beforeReset_.reset();
        SetupPrompts();
    }
    BufferToForm();
}

void TcalcNetWorth::btnToggleInputPagesClick()
{
    if (page_ == pgAssets)
        ShowPage(pgLiabilities);
    else if (page_ == pgLiabilities)
        ShowPage(pgAssets);
}

// Null means the page has nothing to open or save, and both callers test for it.
TDocumentCommands* TcalcNetWorth::CommandsOfPage()
{
    if (page_ == pgOptions)
        return nullptr;
    return OnPromptsPage() ? promptFiles_ : &Documents();
}

void TcalcNetWorth::btnSaveClick()
{
    TDocumentCommands* commands = CommandsOfPage();
    if (!commands)
        return;
    // A Save writes what the page shows: the prompt edits, or the amounts calculated.
    if (commands == promptFiles_)
        SavePromptsPage();
    else
        CalculateShown();
    // The buffer must be up to date by now, as saving writes from the buffer and not from the
    // fields.
    commands->SaveCommand();
}

// Chooses without CommandsOfPage, whose null on the Options page would leave nothing to save with.
void TcalcNetWorth::btnSaveAsClick()
{
    (OnPromptsPage() ? promptFiles_ : &Documents())->SaveAs();
}

void TcalcNetWorth::btnOpenClick()
{
    if (TDocumentCommands* commands = CommandsOfPage())
        commands->OpenWithDialog();
}
