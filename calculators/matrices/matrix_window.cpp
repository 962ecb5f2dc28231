// The matrix calculator window.
#include "calculators/matrices/matrix_window.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common_types.h"
#include "core/common_win32.h"
#include "core/common_types_texts.h"
#include "core/masks_unit.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/widgets/report_view.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"
#include "shell/window_utils_widgets.h"

using platform::ui::q;
using platform::ui::qtr;
using platform::ui::StringGrid;

// The seven strings are read by position in BuildPage: index 0 names the amount field, 1 and 2 the
// two lists, 3 and 4 the rate and its step, 5 and 6 the periods and their step. Swapping two of
// them gives a control the wrong object name without any error. The window keeps a reference to
// this struct, so it must outlive every window built from it.
const TMatrixWindowNames kLoanMatrixNames{
    &kLoanMatrix, "PageControl1",
    {"oedPmtAmt", "cbxPYR_A", "cbxCmpPYR_A", "oedRate_A", "oedStepRate_A", "oedNumPmts_A", "oedStepNumPmts_A"},
    "oedDefaultPeriodStep", "mnuOpen"};
// Besides its amount page, this set differs from the loan's in the object name of the period step
// on the Options page and in the name of the menu's open item.
const TMatrixWindowNames kFVMatrixNames{
    &kFVMatrix, "pgcFVMatrix",
    {"oedDptAmt", "cbxPYRFV", "cbxCmpPYRFV", "oedRateFV", "oedStepRateFV", "oedNumPmtsFV", "oedStepNumPmtsFV"},
    "oedDefaultNumPmtsStep", "mnuLoad"};
const TMatrixWindowNames kAnnuityMatrixNames{
    &kAnnuityMatrix, "pgcAnnuityMatrix",
    {"oedDptAmt", "cbxPYRAnnuity", "cbxCmpPYRAnnuity", "oedRateAnnuity", "oedStepRateAnnuity", "oedNumPmtsAnnuity",
     "oedStepNumPmtsAnnuity"},
    "oedDefaultPeriodStep", "mnuLoad"};

namespace {

QString T(TCommonText key) { return q(CommonText(key)); }

// Row 0 holds the rate headings and column 0 the terms, which leaves 30 terms by 6 rates for
// amounts. FillGrid relies on a table row having at least six values.
constexpr int kGridRows = 31, kGridColumns = 7, kRowHeight = 22;

}  // namespace

// How the grid shows its cells: rate headings and terms centred, amounts right-aligned in the currency, with
// the sign where the user's country puts it, as the page's own amount field shows it. A cell holds the figure as
// the window wrote it, in the user's writing, and is read back by the one reader of that writing.
class TMatrixWindow::GridLook : public platform::ui::GridHooks {
public:
    // Works only on what is displayed; the stored text of the cell is left alone. Text that cannot
    // be read as a number is shown as it stands.
    QString shown(int r, int c, const QString& stored) override
    {
        // Headings, terms and emptied cells pass through untouched. Without this test a term such
        // as 360 would be shown as a currency amount.
        if (r < 1 || c < 1 || stored.isEmpty()) return stored;
        // The reader must use the same current text settings that FillGrid hands to its amount
        // formatter, or a stored figure would not be read back as the number it was written from.
        const std::optional<double> x = ReadDisplayedNumber(stored.toStdString(), platform::text::current());
        return x ? q(platform::text::format("%.2m", {*x})) : stored;
    }
    Qt::Alignment align(int r, int c) override
    {
        // The heading row is tested before the term column, so the corner cell follows the
        // headings.
        if (r == 0) return Qt::AlignCenter;
        if (c == 0) return Qt::AlignHCenter | Qt::AlignVCenter;
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    bool fixedCell(int r, int c) override { return r == 0 || c == 0; }
    // The grid is output only: figures get in through FillGrid, and the inputs are the fields
    // above it.
    bool editable(int, int) override { return false; }
};

// ---- the buffer as the window keeps it ----

void TMatrixDocument::SetSwitches(const TStartSwitches& s)
{
    // Reads the whole options record, replaces one member and writes it back, so the defaults for
    // rate, frequency and steps kept in the same record survive.
    TMatrixOptionsRec o = OptionsRec();
    o.Switches = s;
    SetOptionsRec(o);
}

// Returns false only when the base cannot load the file. A document that loads but fails to
// calculate still counts as opened.
bool TMatrixDocument::LoadFromFile(const std::string& path)
{
    if (!TbufMatrix::LoadFromFile(path)) return false;
    // The tables go before the recalculation, so a page whose inputs are refused cannot go on
    // showing figures of the document that was open before.
    ClearTables();
    for (TMatrixPage page : {TMatrixPage::Payment, TMatrixPage::Amount}) {
        // The try sits inside the loop, so a failure on the payment page does not keep the amount
        // page from being calculated.
        try {
            Calculate(page);
        } catch (const std::exception&) {
            // A document whose inputs do not compute opens with that page's table empty.
        }
    }
    return true;
}

void TMatrixDocument::InitTransferRec()
{
    TbufMatrix::InitTransferRec();
    ClearTables();
}

void TMatrixDocument::StartFrom(const TMatrixDocument& other)
{
    // Starts from this document's own record and overlays the other's payment inputs, so whatever
    // CopyPaymentInputs does not touch keeps its present value. No table is calculated here.
    TMatrixTransferRec r = TransferRec();
    CopyPaymentInputs(other.TransferRec(), r);
    SetTransferRec(r);
}

// ---- the window ----

namespace {

QString MatrixTitle(const TMatrixKind& kind) { return qtr(kind.Name) + ' ' + qtr("Calculator"); }

}  // namespace

// The base is constructed before names_ and the other members, so its arguments use the parameter
// and not names_. The closeCheck lambda only captures this pointer; it reads buffer_ when it is
// called, and buffer_ is first set in the body below.
TMatrixWindow::TMatrixWindow(QWidget* owner, const TMatrixWindowNames& names)
    : TDocumentCalculator(owner, {.className = names.Kind->ClassName,
                                  .title = MatrixTitle(*names.Kind),
                                  .designSize = QSize(800, 582),
                                  // The kind's name alone as the dialogs' type name, without the row's pattern.
                                  .kind = {names.Kind->Extension(), _(names.Kind->Name), names.Kind->Section()},
                                  .help = names.Kind->HelpContext,
                                  // One topic for every page, the Options page's too.
                                  .optionsHelp = names.Kind->HelpContext,
                                  .fileMenu = {.openName = names.OpenItem,
                                               .afterSaveAs = [](QMenu* menu) { menu->addSeparator(); }},
                                  .documentTitle = MatrixTitle(*names.Kind),
                                  // A table that does not calculate opens empty, without a word.
                                  .documentRefusalSaid = false,
                                  .sayUnreadableLastCalc = false,
                                  .startCaption = TStartCaption::Title,
                                  .helpOnMenuBar = true,
                                  // Periods out of range stop the close that would keep them.
                                  .closeCheck =
                                      [this] {
                                          if (buffer_->Switches().LastCalc)
                                              FormToRecord();
                                      }}),
      names_(names), look_(std::make_unique<GridLook>())
{
    const TMatrixKind& kind = *names.Kind;
    // The buffer comes first because the rest of the body draws on it, down to the final
    // RecordToForm.
    buffer_ = std::make_unique<TMatrixDocument>(kind);
    // Known by its settings section, not by its class as the base names it.
    setObjectName(QString::fromLatin1(kind.Section()));
    buffer_->SetGlobals(TMatrixGlobals::FromSettings());
    // Fills the captions in rec_ and options_. BuildPage and BuildOptions read them when they
    // create their labels, so this has to come before both.
    buffer_->GetLabels(rec_, options_);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QString::fromLatin1(names.PageControl));
    const std::array<const char*, 7> paymentNames{"oedPV", "cbxPYR", "cbxCmpPYR", "oedRate",
                                                  "oedStepRate", "oedNumPmts", "oedStepNumPmts"};
    // The kind decides which page gets the first tab, and the other one follows. Controls are
    // stored by page and not by tab position, so the rest of the window does not depend on this
    // order.
    for (TMatrixPage page : {FirstPage(), FirstPage() == TMatrixPage::Payment ? TMatrixPage::Amount : TMatrixPage::Payment}) {
        const bool payment = page == TMatrixPage::Payment;
        QWidget* w = BuildPage(page, payment ? paymentNames : names.AmountPage, payment ? "sgMatrix2" : "sgMatrix");
        QString caption = qtr(payment ? kind.PaymentTab : kind.AmountTab);
        // Takes the first ampersand out of the caption. When there is none, indexOf gives -1 but
        // the count is 0, so nothing is removed.
        caption.remove(caption.indexOf('&'), caption.contains('&') ? 1 : 0);
        tabs_->addTab(w, caption);
    }
    tabs_->addTab(BuildOptions(), T(TCommonText::OptOptions));
    layout->addWidget(tabs_, 1);
    BuildButtons(central);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Needs both the tabs and the finished Options page, so it follows BuildOptions.
    FinishWindow(tabs_, optionsPage_);
    // After the base's own: the Options page is stored or shown first.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { platform::ui::guarded(this, [this] { PageChanged(); }); });
    // Comes last because it writes to the fields of both pages and to the grid of the shown one,
    // all of which must exist by now.
    RecordToForm();
}

TMatrixWindow::~TMatrixWindow()
{
    // The grids outlive this part of the window; their look goes with it.
    for (PageControls& c : pages_) c.Grid->setHooks(nullptr);
}

// Fills the PageControls entry of the page and returns its widget for the caller to put in a tab.
// It must run once for each page before anything reads Controls(page), whose pointers are null
// until then.
QWidget* TMatrixWindow::BuildPage(TMatrixPage page, const std::array<const char*, 7>& names, const char* gridName)
{
    const TMatrixKind& kind = *names_.Kind;
    const bool payment = page == TMatrixPage::Payment;
    PageControls& c = Controls(page);
    c.Page = new QWidget;
    c.Page->setObjectName(payment ? QStringLiteral("tsPayment") : QStringLiteral("tsAmount"));
    // One field serves both directions: it takes the lump sum on the payment page and the periodic
    // amount on the other. The caption chosen below and the member read in RecordToForm follow the
    // same split.
    c.Amount = MaskedNumEdit(names[0], 9, 2, true, false);
    c.PaymentFrequency = DocumentList(names[1], PaymentFrequencyNames);
    c.Compounding = DocumentList(names[2], CompoundFrequencyNames);
    c.Rate = MaskedNumEdit(names[3], 2, 4, false, true);
    c.RateStep = MaskedNumEdit(names[4], 2, 4, false, true);
    c.Periods = MaskedNumEdit(names[5], 5, 0, false, false);
    c.PeriodStep = MaskedNumEdit(names[6], 3, 0, false, false);
    for (TcoNumEdit* e : {c.Rate, c.RateStep, c.Periods, c.PeriodStep}) e->setMinimumWidth(96);
    platform::ui::setHelpContext(c.Amount, payment ? kind.HelpPaymentAmount : kind.HelpAmountAmount);
    platform::ui::setHelpContext(c.Periods, 97);
    platform::ui::setHelpContext(c.Rate, 81);
    platform::ui::setHelpContext(c.PaymentFrequency, 16);
    platform::ui::setHelpContext(c.Compounding, 13);
    platform::ui::setHelpContext(c.RateStep, 5290);
    platform::ui::setHelpContext(c.PeriodStep, 5290);

    // The buddy link lets a mnemonic in the caption move the focus to the field.
    auto labelled = [](QFormLayout* form, const std::string& caption, QWidget* field) {
        auto* l = new QLabel(q(caption));
        l->setBuddy(field);
        form->addRow(l, field);
    };
    auto* inputs = new QHBoxLayout;
    auto* left = new QFormLayout;
    labelled(left, payment ? rec_.AmountCaption : rec_.PaymentCaption, c.Amount);
    labelled(left, rec_.PaymentPeriodCaption, c.PaymentFrequency);
    labelled(left, rec_.CompoundingCaption, c.Compounding);
    // Builds the group for one axis: the starting value and the step from which the headings or
    // terms are counted. The amount page's groups get the suffix _A, so the two pages do not share
    // object names.
    auto axis = [&](const char* name, const char* caption, TcoNumEdit* first, const std::string& firstCaption,
                    TcoNumEdit* second, const std::string& secondCaption) {
        auto* g = new QGroupBox(qtr(caption));
        g->setObjectName(QString::fromLatin1(name) + (payment ? "" : "_A"));
        auto* form = new QFormLayout(g);
        labelled(form, firstCaption, first);
        labelled(form, secondCaption, second);
        return g;
    };
    inputs->addLayout(left, 3);
    inputs->addWidget(axis("gbxXAxis", N_("X-Axis:"), c.Rate, rec_.RateCaption, c.RateStep, rec_.RateStepCaption), 2);
    inputs->addWidget(
        axis("gbxYAxis", N_("Y-Axis:"), c.Periods, rec_.PeriodsCaption, c.PeriodStep, rec_.PeriodStepCaption), 2);

    // Both grids share the one GridLook, which holds no state of its own. The grid gets a plain
    // pointer and look_ keeps the ownership, which is why the destructor detaches it.
    c.Grid = new StringGrid(nullptr, look_.get());
    c.Grid->setObjectName(QString::fromLatin1(gridName));
    c.Grid->setShape(kGridRows, kGridColumns, 1, 1);
    c.Grid->setBodyRowHeight(kRowHeight);
    c.Grid->setGridRowHeight(0, kRowHeight);
    platform::ui::GridOptions options;
    options.showSelection = false;
    options.userResize = true;
    options.boldCurrent = false;
    c.Grid->setOptions(options);
    c.Grid->setFonts(QFont(QStringLiteral("Courier New")), QFont(QStringLiteral("Arial")));
    c.Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The shares add up to the full width: 0.04 for the terms plus six times 0.16 for the rates
    // makes 1.00. A change to kGridColumns needs a matching list here.
    c.Grid->setColumnFractions({0.04, 0.16, 0.16, 0.16, 0.16, 0.16, 0.16}, 22);
    auto* rateLabel = new QLabel(qtr("Annual &Rate?:"));
    rateLabel->setObjectName(payment ? QStringLiteral("lblRates2") : QStringLiteral("lblRates"));
    rateLabel->setAlignment(Qt::AlignCenter);
    rateLabel->setBuddy(c.Grid);
    // Splitting at the blanks and dropping the empty parts leaves the single letters, and joining
    // them with line breaks stacks them vertically beside the grid. The uneven spacing in the text
    // therefore has no effect.
    auto* periodsLabel = new QLabel(qtr("P e r   i  o d s").split(' ', Qt::SkipEmptyParts).join('\n'));
    periodsLabel->setObjectName(payment ? QStringLiteral("lblPeriods2") : QStringLiteral("lblPeriods"));
    periodsLabel->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout;
    grid->addWidget(rateLabel, 0, 1);
    grid->addWidget(periodsLabel, 1, 0);
    grid->addWidget(c.Grid, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    auto* box = new QVBoxLayout(c.Page);
    box->addLayout(inputs);
    // The check box exists only on the amount page of a kind that has single deposits. Otherwise
    // the pointer stays null, and btnCalcClick tests for that.
    if (!payment && kind.HasSingleDeposit) {
        chkAssumeSingleDeposit_ = new QCheckBox(qtr("Assume single deposit amount"));
        chkAssumeSingleDeposit_->setObjectName(QStringLiteral("chkAssumeSingleDeposit"));
        // The clicked signal comes from the user and not from setChecked. A click recalculates the
        // shown page at once, where a change in the other inputs empties the table and waits for
        // Calc.
        connect(chkAssumeSingleDeposit_, &QCheckBox::clicked, this,
                [this] { platform::ui::guarded(this, [this] { btnCalcClick(); }); });
        box->addWidget(chkAssumeSingleDeposit_);
    }
    box->addLayout(grid, 1);

    // Connected after the controls are built, so signals raised while they are set up do not reach
    // PageInputChanged. The page is captured by value, so a change empties only the table it
    // belongs to.
    for (TcoNumEdit* e : {c.Amount, c.Rate, c.RateStep, c.Periods, c.PeriodStep})
        connect(e, &TEzNumEd::OnChange, this, [this, page] { PageInputChanged(page); });
    for (QComboBox* b : {c.PaymentFrequency, c.Compounding})
        connect(b, &QComboBox::currentIndexChanged, this, [this, page] { PageInputChanged(page); });
    return c.Page;
}

QWidget* TMatrixWindow::BuildOptions()
{
    optionsPage_ = new QWidget;
    optionsPage_->setObjectName(QStringLiteral("tsOptions"));
    // Creates the choices, including the LocalDefaults group that the form below is laid out in,
    // so it must run first.
    BuildChoices();
    QGroupBox* group = choices_.LocalDefaults;
    auto* form = new QFormLayout(group);
    oedDefaultRate_ = MaskedNumEdit("oedDefaultRate", 2, 4, false, true);
    cbxDefaultPYR_ = LocalDefaultOf(DocumentList("cbxDefaultPYR", PaymentFrequencyNames), "cbxPYR");
    cbxDefaultCmpPYR_ = DocumentList("cbxDefaultCmpPYR", CompoundFrequencyNames);
    oedDefaultRateStep_ = MaskedNumEdit("oedDefaultRateStep", 2, 4, false, true);
    oedDefaultPeriodStep_ = MaskedNumEdit(names_.OptionsPeriodStep, 3, 0, false, false);
    form->addRow(q(options_.RateCaption), oedDefaultRate_);
    form->addRow(q(options_.PaymentPeriodCaption), cbxDefaultPYR_);
    form->addRow(q(options_.CompoundingCaption), cbxDefaultCmpPYR_);
    // On the calculation pages the axis group tells which step is meant. Here the two steps stand
    // in one form, so each caption gets a word in front.
    form->addRow(qtr("Rate") + ' ' + q(rec_.RateStepCaption), oedDefaultRateStep_);
    form->addRow(qtr("Total Period") + ' ' + q(rec_.PeriodStepCaption), oedDefaultPeriodStep_);
    platform::ui::setHelpContext(oedDefaultRate_, 81);
    platform::ui::setHelpContext(cbxDefaultPYR_, 16);
    platform::ui::setHelpContext(cbxDefaultCmpPYR_, 13);
    platform::ui::setHelpContext(oedDefaultRateStep_, 5290);
    platform::ui::setHelpContext(oedDefaultPeriodStep_, 5290);
    group->setMaximumWidth(460);
    auto* layout = new QVBoxLayout(optionsPage_);
    choices_.AddTo(layout);
    layout->addStretch();
    return optionsPage_;
}

void TMatrixWindow::BuildButtons(QWidget* central)
{
    auto* row = new QHBoxLayout;
    btnCalc_ = AddCommandButton(row, this, "btnCalc", TCommonText::Calc, TCommonText::HintCalc, 118,
                                [this] { btnCalcClick(); });
    AddCommandButton(row, this, "btnOpen", TCommonText::Open, TCommonText::HintLoad, 358,
                     [this] { Documents().OpenWithDialog(); });
    // The form is taken into the buffer first, so the saved document holds what is on the screen
    // and not the inputs of the last calculation.
    AddCommandButton(row, this, "btnSave", TCommonText::Save, TCommonText::HintSave, 388, [this] {
        FormToRecord();
        Documents().SaveCommand();
    });
    AddCommands(row, {.copy = [this] { btnCopyClick(); },
                      .print = [this] { btnPrintClick(); },
                      .undo = [this] { btnUndoClick(); }});
    btnCalc_->setDefault(true);
    // The cast is unchecked: the constructor must already have given the central widget a
    // QVBoxLayout. The row lands below the tabs because they were added before this call.
    static_cast<QVBoxLayout*>(central->layout())->addLayout(row);
}

// Finds the page by comparing the current tab's widget with the two page widgets, so it holds for
// either tab order. Index 0 stands for the payment page, as in Controls.
std::optional<TMatrixPage> TMatrixWindow::ShownPage() const
{
    QWidget* w = tabs_->currentWidget();
    for (const PageControls& c : pages_)
        if (c.Page == w) return c.Page == pages_[0].Page ? TMatrixPage::Payment : TMatrixPage::Amount;
    return std::nullopt;
}

void TMatrixWindow::ShowStartPage()
{
    // Tab 0 is FirstPage() by the order in which the constructor adds the tabs. If it is already
    // current, no change signal comes and PageChanged does not run, so the focus is set here as
    // well.
    tabs_->setCurrentIndex(0);
    Controls(FirstPage()).Amount->setFocus();
}

// Reads both pages, not just the shown one, and hands the record to the buffer only at the end. An
// exception on the way, as from a count out of range, leaves the buffer with its former inputs.
void TMatrixWindow::FormToRecord()
{
    for (TMatrixPage page : {TMatrixPage::Payment, TMatrixPage::Amount}) {
        const PageControls& c = Controls(page);
        TMatrixPageRec& p = rec_.Page(page);
        p.Amount = c.Amount->NumericValue();
        // Amount and Payment both take the page's single amount field. RecordToForm reads back
        // Amount for the payment page and Payment for the other.
        p.Payment = c.Amount->NumericValue();
        // The number of periods is kept in 16 bits, so 32767 is the largest that fits; the step
        // below has 32.
        p.Periods = WholeCount<std::int16_t>(c.Periods);
        p.Rate = static_cast<float>(c.Rate->NumericValue());
        p.PaymentFrequency.Index = c.PaymentFrequency->currentIndex();
        p.PaymentFrequency.Text = c.PaymentFrequency->currentText().toStdString();
        p.Compounding.Index = c.Compounding->currentIndex();
        p.Compounding.Text = c.Compounding->currentText().toStdString();
        p.RateStep = c.RateStep->NumericValue();
        p.PeriodStep = WholeCount<std::int32_t>(c.PeriodStep);
    }
    buffer_->SetTransferRec(rec_);
}

// Writes the buffer's inputs to both pages and then refreshes the shown table. Calc, Undo and the
// constructor all end here.
void TMatrixWindow::RecordToForm()
{
    buffer_->GetTransferRec(rec_);
    // Setting a field raises the same change signals as typing. PageInputChanged returns at once
    // while Filling runs; without that, the first field that changed would clear the table about
    // to be shown.
    Filling([this] {
        for (TMatrixPage page : {TMatrixPage::Payment, TMatrixPage::Amount}) {
            PageControls& c = Controls(page);
            const TMatrixPageRec& p = rec_.Page(page);
            c.Amount->SetNumericValue(page == TMatrixPage::Payment ? p.Amount : p.Payment);
            c.Periods->SetNumericValue(p.Periods);
            c.Rate->SetNumericValue(p.Rate);
            c.RateStep->SetNumericValue(p.RateStep);
            c.PeriodStep->SetNumericValue(p.PeriodStep);
            c.PaymentFrequency->setCurrentIndex(p.PaymentFrequency.Index);
            c.Compounding->setCurrentIndex(p.Compounding.Index);
        }
    });
    ShowActiveTable();
}

void TMatrixWindow::OptionsToForm()
{
    buffer_->GetOptionsRec(options_);
    cbxDefaultCmpPYR_->setCurrentIndex(options_.DefaultCompounding.Index);
    cbxDefaultPYR_->setCurrentIndex(options_.DefaultPaymentFrequency.Index);
    oedDefaultRate_->SetNumericValue(options_.DefaultRate);
    oedDefaultPeriodStep_->SetNumericValue(options_.DefaultPeriodStep);
    oedDefaultRateStep_->SetNumericValue(options_.DefaultRateStep);
}

void TMatrixWindow::OptionsFromForm()
{
    // The record is fetched afresh before the five defaults are overwritten, so members this form
    // does not show, such as the switches, go back as the buffer now has them.
    buffer_->GetOptionsRec(options_);
    options_.DefaultCompounding.Index = cbxDefaultCmpPYR_->currentIndex();
    options_.DefaultPaymentFrequency.Index = cbxDefaultPYR_->currentIndex();
    options_.DefaultRate = static_cast<float>(oedDefaultRate_->NumericValue());
    options_.DefaultPeriodStep = WholeCount<std::int32_t>(oedDefaultPeriodStep_);
    options_.DefaultRateStep = static_cast<float>(oedDefaultRateStep_->NumericValue());
    buffer_->SetOptionsRec(options_);
}

// A new document can change both tables, so both grids are filled, including the one behind the
// other tab.
void TMatrixWindow::DocumentShown()
{
    for (TMatrixPage page : {TMatrixPage::Payment, TMatrixPage::Amount}) FillGrid(page);
    ApplyBanding();
}

// Writes one page's grid entirely from the buffer. With no table, the headings and all body rows
// come out empty, so the old contents need no clearing first.
void TMatrixWindow::FillGrid(TMatrixPage page)
{
    StringGrid* g = Controls(page).Grid;
    const int rows = buffer_->RowCount(page);
    // The headings are those of the inputs the table was computed with; no table leaves them empty.
    QStringList headings(kGridColumns);
    if (rows > 0) {
        const TMatrixPageRec& p = buffer_->TransferRec().Page(page);
        double rate = p.Rate;
        // Each column adds the step to the rate before it. With a rate of 5 and a step of 0.25,
        // columns 1 to 6 read 5.0000% to 6.2500%. The sum is kept in double and rounded only when
        // written.
        for (int c = 1; c < kGridColumns; ++c, rate += static_cast<double>(p.RateStep))
            headings[c] = q(platform::text::formatFloat("0.0000", rate)) + '%';
    }
    g->setRow(0, headings);
    // The amounts are kept as values until shown; the rows past the table are empty.
    const auto amounts = platform::ui::GridValueText::formatFloat("0.00", platform::text::current());
    // Covers the 30 body rows whatever the table's length. With 12 rows in the buffer, grid rows 1
    // to 12 are filled and 13 to 30 are blanked.
    g->setRows(1, kGridRows - 1, [&](int r, platform::ui::GridRowWriter& cells) {
        if (r > rows) {
            for (int c = 0; c < kGridColumns; ++c) cells.latin1({});
            return;
        }
        // Buffer rows are counted from 1 like the grid's, so r needs no shift. The values are
        // counted from 0, so grid column 1 shows Values[0]. The test above keeps r within the
        // table before the pointer is followed.
        const TMatrixClass& row = *buffer_->Row(page, r);
        cells.whole(row.Term);
        for (int c = 1; c < kGridColumns; ++c) cells.value(row.Values[static_cast<std::size_t>(c - 1)], amounts);
    });
}

void TMatrixWindow::ShowActiveTable()
{
    // Only the shown page is filled; the other is brought up to date by PageChanged when its tab
    // is chosen. On the Options page there is nothing to fill.
    if (const auto page = ShownPage()) FillGrid(*page);
    ApplyBanding();
}

// Without an argument it treats both grids. When AppInfo is null, both settings count as off.
void TMatrixWindow::ApplyBanding(StringGrid* only)
{
    const bool on = AppInfo && AppInfo->Bool("ShowAlternatecolorGird");
    const bool skinned = AppInfo && AppInfo->Bool("HasSkinned");
    for (PageControls& c : pages_)
        if (!only || c.Grid == only) SetGridBanding(*c.Grid, on, skinned);
}

void TMatrixWindow::PageInputChanged(TMatrixPage page)
{
    if (IsFilling()) return;
    StringGrid* g = Controls(page).Grid;
    // Row 0 goes too, since the rate headings belong to the table that no longer matches the
    // inputs.
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < kGridColumns; ++c) g->setCell(r, c, QString());
    // The buffer's table must go along with the cells, or the next FillGrid, for instance on a
    // change of tab, would bring back figures for the old inputs.
    buffer_->Clear(page);
    ApplyBanding(g);
    InputChanged();
}

void TMatrixWindow::PageChanged()
{
    const bool options = tabs_->currentWidget() == optionsPage_;
    // Calc has no page to work on while the options are shown, so the button is disabled there.
    btnCalc_->setEnabled(!options);
    if (options) return;
    // The Options page has been ruled out above and the other two tabs are calculation pages, so
    // ShownPage has a value.
    const TMatrixPage page = *ShownPage();
    // The grid may be out of date, because a refresh through ShowActiveTable fills only the page
    // shown at that moment.
    FillGrid(page);
    Controls(page).Amount->setFocus();
}

// Takes the form into the buffer, calculates the shown page alone and shows the result. An
// exception from reading the form or from Calculate skips the steps after it, so Calculated runs
// only after a success.
void TMatrixWindow::btnCalcClick()
{
    const std::optional<TMatrixPage> page = ShownPage();
    if (!page) return;
    FormToRecord();
    const TMatrixPageRec& p = rec_.Page(*page);
    const std::string warning =
        MatrixCompoundingWarning(*names_.Kind, *page, p.PaymentFrequency.Index, p.Compounding.Index);
    // The answer is not used: the box only informs, and the calculation goes on with the chosen
    // frequencies.
    if (!warning.empty()) platform::ui::ask(this, platform::ui::Box::Warning, q(warning));
    // Must be set before Calculate. A kind without the check box gets false.
    buffer_->SingleDeposit = chkAssumeSingleDeposit_ && chkAssumeSingleDeposit_->isChecked();
    buffer_->Calculate(*page);
    RecordToForm();
    Calculated();
}

// The inputs the buffer holds come back; a table an input change emptied stays empty until the next Calc.
void TMatrixWindow::btnUndoClick() { RecordToForm(); }

void TMatrixWindow::btnCopyClick()
{
    // From the Options page the second tab's page is copied, the same choice that btnPrintClick
    // makes.
    const TMatrixPage page = ShownPage().value_or(TMatrixPage::Payment == FirstPage() ? TMatrixPage::Amount : TMatrixPage::Payment);
    FormToRecord();
    buffer_->SetTitle(windowTitle().toStdString());
    platform::ui::Clipboard::setText(buffer_->CopyText(page));
}

void TMatrixWindow::btnPrintClick()
{
    // From the Options page the button prints the second tab's page.
    const TMatrixPage page = ShownPage().value_or(FirstPage() == TMatrixPage::Payment ? TMatrixPage::Amount : TMatrixPage::Payment);
    FormToRecord();
    buffer_->SetTitle(windowTitle().toStdString());
    // The globals were first read when the window was built; reading them again lets settings
    // changed since then reach the report.
    buffer_->SetGlobals(TMatrixGlobals::FromSettings());
    platform::report::PrintOptions print;
    print.printer = ChosenPrinter();
    // The report is prepared inside a lambda called on the spot, so the busy cursor's scope ends
    // before the modal preview opens.
    platform::report::PreparedReport report = [&] {
        platform::ui::BusyCursor busy;
        return buffer_->Print(page);
    }();
    platform::report::previewModal(this, std::move(report), windowTitle(), windowTitle(), print);
}

void TMatrixWindow::mnuPrintClick()
{
    // Unlike the button, this command does nothing on the Options page. Print() comes through here
    // too.
    if (ShownPage()) btnPrintClick();
}
