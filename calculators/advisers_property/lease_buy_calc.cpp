/*
 * Builds and drives the lease versus buy window: four input pages, a narrative page, a cash-flow
 * grid and an options page, with the buttons and menus that move between them. Values travel from
 * the fields through FormToRecord into the buffer, whose analysis runs on them, and ShowResults
 * then brings the inputs, the table and the narrative back to the screen. Next on the business
 * page starts a calculation, while copying and printing start one only when the inputs differ from
 * those last calculated. The charts use the inputs and costs of the last successful calculation.
 * Tables indexed by input and by page tie the controls together, so their order must follow the
 * enumerations.
 */
#include "calculators/advisers_property/lease_buy_calc.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/advisers_property/ls_buy_charts_form.h"
#include "core/common_types.h"
#include "core/common_types_texts.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/document_calculator.h"
#include "shell/common_text_ui.h"
#include "shell/document_window.h"
#include "shell/ez_num_ed.h"
#include "shell/field_page.h"
#include "shell/page_printing.h"

using platform::ui::q;
using platform::ui::qtr;

namespace lease_buy_calc {

namespace {

constexpr int kHelpTopic = 133, kOptionsHelp = 301;
constexpr long double kLargestBusinessShare = 100;  // percent

// Each input's field, in the inputs' order. Outside the United States the rates take the country's percent
// format, the counts and the business share its whole-number format and the useful life its percent format, each
// keeping the digits it has more of.
const TFieldEdit kText = TFieldEdit::Text(static_cast<int>(TbufLeaseBuy::kTextWidth)), kFlag = TFieldEdit::YesNo(),
                 kMoney = TFieldEdit::Money(9, 2).InCountryFormat(), kRate = TFieldEdit::Percent(2, 4).InCountryFormat(),
                 kPayments = TFieldEdit::Number(4, 0).InCountryFormat(),
                 kFrequency = TFieldEdit::List(PaymentFrequencyNames), kWhen = TFieldEdit::List(FirstAmortizeLastNames);
// Row i describes the field of TLeaseBuyInput i, and nothing but the position links them. A new
// input needs its row at the same place here. The kind of field must also agree with
// LeaseBuyValueKind, because FormToRecord and RecordToForm choose the widget class to cast to from
// that kind.
const TFieldRow kFields[kLeaseBuyInputCount] = {
    {"oedAsset", 138, kText},
    {"oedBuyerLessee", 0, kText},
    {"oedDiscountRate", 84, kRate},
    {"oedBusinessUsePercent", 194, TFieldEdit::Percent(3, 0).InCountryFormat(TFieldEdit::Mask::WholeNumber)},
    {"oedTaxRate", 142, kRate},
    {"oedTaxRateSale", 143, kRate},
    {"oedTaxRateProperty", 201, kRate},
    {"oedPropTaxOnPurchase", 392, kFlag},
    {"oedPropTaxOnLease", 393, kFlag},
    {"oedPrice", 149, kMoney},
    {"oedPurchaseSalesTax", 150, kRate},
    {"oedTaxFinanced", 202, kFlag},
    {"oedPurchaseDeposit", 151, kMoney},
    {"oedPurchaseRate", 81, kRate},
    {"oedPurchaseNumPmts", 157, kPayments},
    {"cbxPurchasePmtPYR", 200, kFrequency},
    {"oedPurchaseEndValue", 354, kMoney},
    {"oedDeductablePercent", 140, TFieldEdit::Percent(3, 4).InCountryFormat()},
    {"oedLeasePmt", 197, kMoney},
    {"oedLeaseNumPmts", 157, kPayments},
    {"cbxLeasePmtPYR", 200, kFrequency},
    {"oedLeaseSalesTax", 158, kRate},
    {"oedLeaseDeposit", 196, kMoney},
    {"oedAcquisitionCosts", 353, kMoney},
    {"oedLeaseMiscExpense", 160, kMoney},
    {"oedLeaseEndExpense", 159, kMoney},
    {"oedLeaseEndValue", 155, kMoney},
    {"oedLeaseEndOptionPrice", 156, kMoney},
    {"oedDepreciate", 144, kFlag},
    {"oedLife", 145, TFieldEdit::Number(2, 1).InCountryFormat(TFieldEdit::Mask::Percent)},
    {"oedDepreciationMthd", 193, TFieldEdit::List(LeaseDepreciationMethodNames)},
    {"oedSection179Amt", 147, kMoney},
    {"oedDeductDepositWhen", 199, kWhen},
    {"oedDeductSalesTaxWhen", 355, kWhen},
    {"oedListed", 141, kFlag},
    {"oedLibertyZoneProperty", 0, kFlag},
    {"oedAuto", 148, kFlag},
    {"oedElectricAuto", 0, kFlag},
};
// The lists drop down ten choices at a time, the frequencies' eleven with a scroll bar.
constexpr int kVisibleChoices = 10;

// In page order, since a Page value is used directly as a tab index. The first four also follow
// TLeaseBuyGroup, which lets the constructor take kTabs[g] for group g. The texts are only marked
// for translation here; qtr translates them when the tab is made.
const char* const kTabs[TadvLeaseBuy::kPageCount] = {N_("General Info"), N_("Purchase"),  N_("Lease"),
                                                     N_("Business Rules"), N_("Narrative"), N_("CashFlows"),
                                                     N_("Options")};
const char* const kPageNames[TadvLeaseBuy::kPageCount] = {"pgGeneral",   "pgPurchase",  "pgLease",  "pgBusiness",
                                                          "pgNarrative", "pgCashFlows", "pgOptions"};

// The list keeps the order of the names, so the combo box's current index is the number that the
// inputs and the options store.
QComboBox* ChoiceField(const std::vector<std::string>& names)
{
    auto* c = new QComboBox;
    for (const std::string& name : names) c->addItem(q(name));
    return c;
}

// A share of business use is 0 to 100 %: its field takes no more, so that what it shows is what a document
// keeps.
void KeepBusinessShare(QWidget* owner, TcoNumEdit* e)
{
    // A share of 150 is set back to 100 and the message follows; exactly 100 passes without one.
    if (e->NumericValue() > kLargestBusinessShare) {
        e->SetNumericValue(kLargestBusinessShare);
        platform::ui::showErrorText(owner, QString::fromUtf8(CommonText(TCommonText::MsgNotInRange)));
    }
}

// Labels on the left, amounts on the right; nothing is edited.
class TCashFlowGridHooks : public platform::ui::GridHooks {
public:
    Qt::Alignment align(int, int c) override { return (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter; }
    bool editable(int, int) override { return false; }
};

// The hint says what the next click will do, so a ticked box gets the text about unchecking it.
QString OverrideHint(bool ticked)
{
    return ticked ? qtr("Uncheck and program will") + "\n\r" + qtr("calculate a resale value...")
                  : qtr("Check to enter your own") + "\n\r" + qtr("resale value...");
}

}  // namespace

// The order of the steps matters: the tabs go in by Page number, the buttons and menus follow, and
// the first RecordToForm and PageArrived come last because they touch the controls made before
// them.
TadvLeaseBuy::TadvLeaseBuy(QWidget* owner)
    : TDocumentCalculator(owner,
                          {.className = "TadvLeaseBuy",
                           .title = qtr("Lease v. Buy") + ' ' + qtr("Adviser"),
                           .designSize = QSize(671, 511),
                           .typeName = _("Lease Calculator"),
                           .help = kHelpTopic,
                           .optionsHelp = kOptionsHelp,
                           // A named document's caption is the title without the window's number.
                           .documentTitle = qtr("Lease v. Buy") + ' ' + qtr("Adviser"),
                           // The reports and the clipboard carry the adviser's name, not the window's.
                           .bufferTitle = qtr("Lease v. Buy Adviser"),
                           .assetText = [this] { return buffer_->Inputs.KAssetText; },
                           .startCaption = TStartCaption::Title,
                           .helpOnMenuBar = true,
                           .barItems = {{qtr(N_("Charts...")), "mnuCharts", 0, [this] { ShowCharts(); }}}})
{
    setObjectName(QStringLiteral("TadvLeaseBuy"));
    pages_ = new platform::ui::PageControl;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // One mark for each group; a fifth group would need a fifth entry, as the loop below reads
    // steps[g].
    const char* steps[] = {"1/4", "2/4", "3/4", "4/4"};
    for (int g = 0; g < kLeaseBuyGroupCount; ++g)
        pages_->addTab(BuildInputPage(static_cast<TLeaseBuyGroup>(g), steps[g]), qtr(kTabs[g]));

    FNarrative_ = new QPlainTextEdit;
    FNarrative_->setObjectName(QStringLiteral("FNarrative"));
    FNarrative_->setReadOnly(true);
    auto* narrative = new QWidget;
    (new QVBoxLayout(narrative))->addWidget(FNarrative_);
    pages_->addTab(narrative, qtr(kTabs[pgNarrative]));

    // One object serves the grids of all open windows. It holds no state, so sharing it mixes
    // nothing up, and being static it outlives each grid that points to it.
    static TCashFlowGridHooks gridHooks;
    sgCashFlows_ = new platform::ui::StringGrid(nullptr, &gridHooks);
    sgCashFlows_->setObjectName(QStringLiteral("sgCashFlows"));
    // That makes 62 by 34 cells: the 61 table rows below a heading row, and the 33 amount columns
    // beside the label column. Table row n therefore sits in grid row n.
    sgCashFlows_->setShape(TbufLeaseBuy::kRows + 1, TCashFlowRptRec::kColumns + 1, 1, 1);
    sgCashFlows_->setColumnWidth(0, 260);
    sgCashFlows_->setTextElideMode(Qt::ElideNone);  // the separator rows run on as one line
    for (int c = 1; c <= TCashFlowRptRec::kColumns; ++c) sgCashFlows_->setColumnWidth(c, 90);
    auto* flows = new QWidget;
    (new QVBoxLayout(flows))->addWidget(sgCashFlows_);
    pages_->addTab(flows, qtr(kTabs[pgCashFlows]));
    pages_->addTab(BuildOptionsPage(), qtr(kTabs[pgOptions]));
    for (int p = 0; p < kPageCount; ++p) pages_->widget(p)->setObjectName(QString::fromLatin1(kPageNames[p]));
    // Set only after the tabs are in. PageArrived uses btnPrior_, btnNext_ and btnCharts_ without
    // a check, and these are created further down, so no page change may reach it before then.
    pages_->arrived = [this](int page) { PageArrived(page); };

    auto* central = new QWidget;
    auto* box = new QVBoxLayout(central);
    box->addWidget(pages_, 1);
    auto* row = new QHBoxLayout;
    btnPrior_ = AddCommandButton(row, this, "btnPrior", TCommonText::Prior, TCommonText::Prior, 174,
                                 [this] { btnPriorClick(); });
    btnPrior_->setToolTip(qtr("Prior step"));
    btnNext_ = AddCommandButton(row, this, "btnNext", TCommonText::Next, TCommonText::Next, 175,
                                [this] { btnNextClick(); });
    btnNext_->setToolTip(qtr("Next step"));
    btnCharts_ = AddCommandButton(row, this, "btnCharts", qtr("C&harts"), qtr("Display break-even charts"), 0,
                                  [this] { ShowCharts(); });
    row->addStretch(1);
    AddCommands(row, {.copy = [this] { btnCopyClick(); }, .print = [this] { btnPrintClick(); }});
    // Eight buttons on one row within the window's default width.
    for (int i = 0; i < row->count(); ++i)
        if (QWidget* b = row->itemAt(i)->widget()) b->setMaximumWidth(76);
    row->setSpacing(4);
    box->addLayout(row);
    setCentralWidget(central);

    // The menus must exist before PageArrived runs below, since it looks up their Prior, Next and
    // Charts items by name and passes over any it does not find.
    BuildMenus();
    FinishWindow(pages_, pages_->widget(pgOptions));
    RecordToForm();
    // Called directly because the handler was not yet set when the tabs were added; this gives the
    // buttons, the menu items and the focus their first state.
    PageArrived(pgGeneral);
}

TadvLeaseBuy::~TadvLeaseBuy() = default;

// Makes the page of one group by walking the whole input enumeration and keeping the inputs of
// that group. The fields thus appear in enumeration order, and their pointers go into fields_,
// which the transfer methods read by the same index.
QWidget* TadvLeaseBuy::BuildInputPage(TLeaseBuyGroup group, const char* step)
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    const auto intro = LeaseBuyIntro(group);
    auto* introText = new QLabel(q(intro[0]) + '\n' + q(intro[1]));
    introText->setWordWrap(true);
    top->addWidget(introText, 1);
    auto* mark = new QLabel(QString::fromLatin1(step));
    mark->setObjectName(QStringLiteral("lblStep%1").arg(group + 1));
    top->addWidget(mark, 0, Qt::AlignTop);
    box->addLayout(top);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setVerticalSpacing(2);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (int i = 0; i < kLeaseBuyInputCount; ++i) {
        const auto input = static_cast<TLeaseBuyInput>(i);
        if (LeaseBuyGroupOf(input) != group) continue;
        // The labels are the window's own, unnamed.
        const auto made = controls_.Make(kFields[i], {}, this, [this, input] {
            // The field is looked up when a change arrives, not captured, because its entry in
            // fields_ is filled only after Make has returned. The limit is applied before
            // InputChanged, so what follows sees the corrected share.
            if (LeaseBuyValueKind(input) == TLeaseBuyValueKind::Whole)
                KeepBusinessShare(this, static_cast<TcoNumEdit*>(fields_[input]));
            InputChanged();
        });
        QWidget* field = made.second;
        if (LeaseBuyValueKind(input) == TLeaseBuyValueKind::Choice)
            static_cast<QComboBox*>(field)->setMaxVisibleItems(kVisibleChoices);
        fields_[static_cast<std::size_t>(i)] = field;
        auto* label = new QLabel(q(LeaseBuyLabel(input)));
        label->setBuddy(field);
        // The two resale values get a tick box in front of the field. The boxes have no
        // TLeaseBuyInput of their own, so FormToRecord and RecordToForm handle them apart from the
        // loop over the inputs.
        if (input == liPurchaseEndValue || input == liLeaseEndValue) {
            auto* line = new QHBoxLayout;
            auto* box = new QCheckBox;
            box->setObjectName(input == liPurchaseEndValue ? QStringLiteral("OverrideEndPurchase")
                                                           : QStringLiteral("OverrideEndLease"));
            (input == liPurchaseEndValue ? OverrideEndPurchase_ : OverrideEndLease_) = box;
            connect(box, &QCheckBox::toggled, this, [this, box, field] {
                UpdateOverride(box, field);
                InputChanged();
            });
            line->addWidget(box);
            line->addWidget(field, 1);
            form->addRow(label, line);
        } else {
            form->addRow(label, field);
        }
    }
    box->addLayout(form);
    box->addStretch(1);
    return page;
}

QWidget* TadvLeaseBuy::BuildOptionsPage()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    // Must come first: it provides choices_.LocalDefaults, the widget that the form layout below
    // is placed on.
    BuildChoices();
    auto* local = new QFormLayout(choices_.LocalDefaults);
    // Takes the names and the label from the input that the default is for, so an index chosen
    // here means the same in that input. Only choice inputs may be passed, because LeaseBuyChoices
    // gives null for the others and the result is dereferenced.
    auto combo = [&](const char* name, TLeaseBuyInput input) {
        QComboBox* cb = ChoiceField(*LeaseBuyChoices(input));
        cb->setObjectName(QString::fromLatin1(name));
        local->addRow(q(LeaseBuyLabel(input)), cb);
        return cb;
    };
    oedDefaultDepreciationMthd_ = combo("oedDefaultDepreciationMthd", liDepreciationMthd);
    oedDefaultDeductDepositWhen_ = combo("oedDefaultDeductDepositWhen", liDeductDepositWhen);
    oedDefaultDeductSalesTaxtWhen_ = combo("oedDefaultDeductSalesTaxtWhen", liDeductSalesTaxWhen);
    cbxDefaultLeasePmtPYR_ = combo("cbxDefaultLeasePmtPYR", liLeasePmtPYR);
    oedDefaultPurchaseRate_ = DocumentNumEdit("oedDefaultPurchaseRate", 2, 4, false, QStringLiteral("%"));
    local->addRow(q(LeaseBuyLabel(liPurchaseRate)), oedDefaultPurchaseRate_);
    choices_.AddTo(box);
    box->addStretch(1);
    return page;
}

void TadvLeaseBuy::BuildMenus()
{
    QMenu* reports = AddOwnMenu(qtr("&Reports"), "mnuReports");
    platform::ui::addGuardedAction(reports, this, "mnuNarrativeRpt", qtr("&Narrative"), {},
                                   [this] { ShowPage(pgNarrative); });
    QMenu* nav = AddOwnMenu(qtr("Navigate"), "mnuNavigate", TMenuPlace::AfterPreferences);
    // In Page order, as the loop below uses the position of an item as the page it opens.
    const std::pair<const char*, const char*> items[] = {
        {"mnuGenInfo", N_("&General Info")}, {"mnuPurchase", N_("Pur&chase Info")}, {"mnuLease", N_("&Lease Info")},
        {"mnuBusiness", N_("&Business Rules")}, {"mnuNarrative", N_("&Narrative")}, {"mnuCashFlow", N_("&Cash Flows")},
        {"mnuOptions", N_("&Options")}};
    for (int p = 0; p < kPageCount; ++p)
        platform::ui::addGuardedAction(nav, this, items[p].first, qtr(items[p].second), {},
                                       [this, p] { ShowPage(static_cast<Page>(p)); });
    nav->addSeparator();
    // PageArrived finds these two items by their object names and keeps them in step with the
    // buttons, so a renamed item would no longer follow them.
    platform::ui::addGuardedAction(nav, this, "mnuPrior", qtr("&Prior"), {}, [this] { btnPriorClick(); });
    platform::ui::addGuardedAction(nav, this, "mnuNext", qtr("&Next"), {}, [this] { btnNextClick(); });
}

void TadvLeaseBuy::ShowStartPage()
{
    // If the general page is already current, setting it again changes no page, so PageArrived is
    // called as well to renew the buttons and the focus.
    ShowPage(pgGeneral);
    PageArrived(pgGeneral);
}

void TadvLeaseBuy::DocumentRead()
{
    // A document opens calculated; one the analysis refuses opens with its inputs, and the base says why.
    try {
        // The buffer is called here and not this window's Calculate, whose FormToRecord would copy
        // the fields over the inputs in the buffer. When the analysis raises one of the two
        // errors, Calculated is skipped and the inputs stay as read.
        buffer_->Calculate();
        Calculated();
    } catch (const EAdvisorException&) {
    } catch (const ERangeError&) {
    }
}

void TadvLeaseBuy::DocumentShown()
{
    // The narrative and the table stay those of the last calculation, as after a Calc that failed.
    if (buffer_->HasCalculation()) ShowResults();
}

TadvLeaseBuy::Page TadvLeaseBuy::CurrentPage() const { return static_cast<Page>(pages_->currentIndex()); }

void TadvLeaseBuy::ShowPage(Page page) { pages_->setCurrentIndex(page); }

// Sets everything that depends on the current page: which commands are enabled, the caption of
// Next, the matching menu items and the focus. It runs on each page change, however the page was
// reached.
void TadvLeaseBuy::PageArrived(int page)
{
    const bool options = page == pgOptions;
    for (const char* name : {"btnPrint", "btnCopy", "btnReset"})
        if (auto* b = findChild<QPushButton*>(name)) b->setEnabled(!options);
    btnPrior_->setEnabled(!options && page != pgGeneral);
    // The cash flows end the sequence of steps. The options page is reached by its tab or the menu
    // and has neither Prior nor Next.
    btnNext_->setEnabled(!options && page != pgCashFlows);
    // The caption follows what btnNextClick does: from the business page it also calculates, hence
    // Calc. The menu item copies the finished text below.
    btnNext_->setText(page == pgBusiness ? qtr("&Calc") : page == pgNarrative ? qtr("&More") : T(TCommonText::Next));
    if (auto* prior = findChild<QAction*>(QStringLiteral("mnuPrior"))) prior->setEnabled(btnPrior_->isEnabled());
    if (auto* next = findChild<QAction*>(QStringLiteral("mnuNext"))) {
        next->setEnabled(btnNext_->isEnabled());
        next->setText(btnNext_->text());
    }
    const bool charts = page == pgNarrative || page == pgCashFlows;
    btnCharts_->setEnabled(charts);
    if (auto* item = findChild<QAction*>(QStringLiteral("mnuCharts"))) item->setEnabled(charts);
    // Each input page starts at a chosen field and the cash flows at the grid. The narrative and
    // options pages give null, which leaves the focus where it is.
    QWidget* focus = page == pgGeneral    ? fields_[liAsset]
                     : page == pgPurchase ? fields_[liPrice]
                     : page == pgLease    ? fields_[liLeasePmt]
                     : page == pgBusiness ? fields_[liDepreciate]
                     : page == pgCashFlows ? static_cast<QWidget*>(sgCashFlows_)
                                           : nullptr;
    if (focus) focus->setFocus();
}

void TadvLeaseBuy::btnNextClick()
{
    // Taken before the page changes, since the test for the business page below must see the page
    // being left.
    const Page from = CurrentPage();
    if (from >= pgCashFlows) return;
    ShowPage(static_cast<Page>(from + 1));
    // Only this path calculates on arrival; going to the narrative by its tab or the menu shows
    // the last results. The page has already changed by now, so after a refused calculation the
    // window stands on the narrative page with its earlier text.
    if (from == pgBusiness) Calculate();
}

void TadvLeaseBuy::btnPriorClick()
{
    const Page from = CurrentPage();
    if (from > pgGeneral && from != pgOptions) ShowPage(static_cast<Page>(from - 1));
}

// Fields to buffer, analysis, then results to the screen. If the analysis raises an error, the two
// last steps are not reached: the narrative and grid keep the last calculation's content, while
// the buffer already holds the new inputs.
void TadvLeaseBuy::Calculate()
{
    FormToRecord();
    buffer_->Calculate();
    ShowResults();
    Calculated();
}

void TadvLeaseBuy::CalculateWhenChanged()
{
    // Has to precede the test, which compares the buffer's inputs with those last calculated. A
    // price changed from 100 to 200 and back to 100 compares equal, so nothing is calculated
    // again.
    FormToRecord();
    if (!buffer_->Calculated()) Calculate();
}

void TadvLeaseBuy::ShowResults()
{
    // The fields are written too, because the analysis hands back resale values that the user did
    // not enter.
    RecordToForm();
    FillCashFlowGrid();
    QStringList lines;
    for (const std::string& line : buffer_->Narrative()) lines << q(line);
    FNarrative_->setPlainText(lines.join('\n'));
}

TadvLeaseBuy::Printout TadvLeaseBuy::PrintoutOfPage() const
{
    switch (CurrentPage()) {
        case pgNarrative: return Printout::Narrative;
        case pgCashFlows: return Printout::CashFlows;
        default: return Printout::None;
    }
}

void TadvLeaseBuy::btnPrintClick()
{
    // Input pages and the options page have no printout, and the method leaves before it would
    // calculate anything.
    const Printout what = PrintoutOfPage();
    if (what == Printout::None) return;
    CalculateWhenChanged();
    printed_ = PrepareReport(what);
    platform::report::PrintOptions print;
    print.printer = ChosenPrinter();
    platform::report::previewModal(this, printed_, windowTitle(), windowTitle(), print);
}

platform::report::PreparedReport TadvLeaseBuy::PrepareReport(Printout what) const
{
    const std::string font = AppInfo ? AppInfo->Text("PrinterFontName") : std::string();
    // Without AppInfo the size is 0 and the name empty, which keeps the template's font. A stored
    // size is held between 4 and 72, so a stored 0 becomes 4 and does not select the template's
    // size.
    const double size = AppInfo ? std::clamp(AppInfo->Int("PrinterFontSize"), 4, 72) : 0;
    platform::ui::BusyCursor busy;
    return what == Printout::Narrative ? buffer_->PrepareNarrativeReport(font, size)
                                       : buffer_->PrepareCashFlowReport(TodayDate(), font, size);
}

void TadvLeaseBuy::ShowCharts()
{
    // The charts belong to the last calculation, whatever was typed since.
    if (!buffer_->HasCalculation()) RaiseAdvisorError(125);
    TfrmLeaseBuyCharts charts(this);
    // The calculated inputs go along with the costs, not the current ones, so that the curves and
    // the present values belong to the same calculation.
    charts.Plot(buffer_->CalculatedInputs(), buffer_->PurchaseCost(), buffer_->LeaseCost(), buffer_->TotalLoanInterest());
    charts.exec();
}

void TadvLeaseBuy::btnCopyClick()
{
    // ClipboardText raises error 125 unless the results match the current inputs, so this comes
    // first. If the calculation fails, the clipboard keeps what it held.
    CalculateWhenChanged();
    platform::ui::Clipboard::setText(buffer_->ClipboardText(TodayDate()));
}

void TadvLeaseBuy::btnResetClick() { Reset(); }

void TadvLeaseBuy::FormToRecord()
{
    // The values are gathered in a copy and handed over in one step at the end through SetInputs,
    // which also cuts the asset and buyer texts to 30 characters.
    TadvLeaseBuyTransferRec r = buffer_->Inputs;
    for (int i = 0; i < kLeaseBuyInputCount; ++i) {
        const auto input = static_cast<TLeaseBuyInput>(i);
        QWidget* w = fields_[static_cast<std::size_t>(i)];
        // The casts are unchecked: the kind alone decides the widget class, so it must fit the
        // field that kFields made for this input.
        switch (LeaseBuyValueKind(input)) {
            case TLeaseBuyValueKind::Text: SetLeaseBuyText(r, input, static_cast<QLineEdit*>(w)->text().toStdString()); break;
            case TLeaseBuyValueKind::Flag: {
                auto* e = static_cast<QLineEdit*>(w);
                // An empty field holds No: it shows what its document will keep.
                if (e->text().isEmpty())
                    Filling([e] { e->setText(QStringLiteral("N")); });
                // Only an exact capital Y counts as Yes; any other text is stored as No.
                SetLeaseBuyValue(r, input, e->text() == QLatin1String("Y") ? 1 : 0);
                break;
            }
            case TLeaseBuyValueKind::Choice:
                // A combo box with nothing selected reports -1, which becomes 0, the first choice.
                SetLeaseBuyValue(r, input, std::max(0, static_cast<QComboBox*>(w)->currentIndex()));
                break;
            // Money, percents, whole numbers, counts and years all use the same numeric field.
            // SetLeaseBuyValue fits the number to the type of the record's field.
            default: SetLeaseBuyValue(r, input, static_cast<TcoNumEdit*>(w)->NumericValue());
        }
    }
    r.OverrideEndPurchase = OverrideEndPurchase_->isChecked();
    r.OverrideEndLease = OverrideEndLease_->isChecked();
    buffer_->SetInputs(r);
}

void TadvLeaseBuy::RecordToForm()
{
    // Qt sends change signals for values set by code too, so the whole transfer runs inside
    // Filling, like the N that FormToRecord puts into an empty field.
    Filling([this] {
    const TadvLeaseBuyTransferRec& r = buffer_->Inputs;
    for (int i = 0; i < kLeaseBuyInputCount; ++i) {
        const auto input = static_cast<TLeaseBuyInput>(i);
        QWidget* w = fields_[static_cast<std::size_t>(i)];
        switch (LeaseBuyValueKind(input)) {
            case TLeaseBuyValueKind::Text: static_cast<QLineEdit*>(w)->setText(q(LeaseBuyText(r, input))); break;
            case TLeaseBuyValueKind::Flag:
                static_cast<QLineEdit*>(w)->setText(LeaseBuyValue(r, input) != 0 ? QStringLiteral("Y") : QStringLiteral("N"));
                break;
            case TLeaseBuyValueKind::Choice:
                static_cast<QComboBox*>(w)->setCurrentIndex(static_cast<int>(LeaseBuyValue(r, input)));
                break;
            default: static_cast<TcoNumEdit*>(w)->SetNumericValue(LeaseBuyValue(r, input));
        }
    }
    OverrideEndPurchase_->setChecked(r.OverrideEndPurchase);
    OverrideEndLease_->setChecked(r.OverrideEndLease);
    // The toggled signal comes only when a box changes state. A box that was clear and stays clear
    // sends none, so the field's enabled state and the hint are set here in any case.
    UpdateOverride(OverrideEndPurchase_, fields_[liPurchaseEndValue]);
    UpdateOverride(OverrideEndLease_, fields_[liLeaseEndValue]);
    });
}

void TadvLeaseBuy::UpdateOverride(QCheckBox* box, QWidget* edit)
{
    // The field is only disabled, not cleared: it goes on showing the resale value, and
    // FormToRecord reads it either way.
    edit->setEnabled(box->isChecked());
    box->setToolTip(OverrideHint(box->isChecked()));
}

void TadvLeaseBuy::FillCashFlowGrid()
{
    // Row 1 alone carries the headings. There are 34 of them, cell 0 for the label column and cell
    // c + 1 for amount column c, which is why the loop includes kColumns itself.
    const TCashFlowRptRec& top = buffer_->Row(1);
    for (int c = 0; c <= TCashFlowRptRec::kColumns; ++c)
        sgCashFlows_->setCell(0, c, q(top.Headings[static_cast<std::size_t>(c)]));
    // Writing starts below the heading row, so n runs from 1 to 61 and serves directly as the
    // table's row number. The cells are filled from left to right: the label first, then the 33
    // amounts.
    sgCashFlows_->setRows(1, TbufLeaseBuy::kRows, [&](int n, platform::ui::GridRowWriter& cells) {
        const TCashFlowRptRec& row = buffer_->Row(n);
        cells.utf8(row.Label);
        for (const std::string& amount : row.Amounts)
            cells.utf8(amount);
    });
    sgCashFlows_->refresh();
}

void TadvLeaseBuy::OptionsToForm()
{
    const TadvLeaseBuyOptionsTransferRec& o = buffer_->Options;
    oedDefaultDepreciationMthd_->setCurrentIndex(o.DepreciationMthd);
    oedDefaultDeductDepositWhen_->setCurrentIndex(o.DeductDepositWhen);
    oedDefaultDeductSalesTaxtWhen_->setCurrentIndex(o.DeductSalesTaxWhen);
    cbxDefaultLeasePmtPYR_->setCurrentIndex(o.LeasePmtPYR);
    oedDefaultPurchaseRate_->SetNumericValue(o.LoanRate);
}

void TadvLeaseBuy::OptionsFromForm()
{
    // Writes straight into the buffer's options. As in FormToRecord, an empty selection of -1 is
    // stored as 0, so OptionsToForm always gets back an index that is not negative from here.
    TadvLeaseBuyOptionsTransferRec& o = buffer_->Options;
    o.DepreciationMthd = std::max(0, oedDefaultDepreciationMthd_->currentIndex());
    o.DeductDepositWhen = std::max(0, oedDefaultDeductDepositWhen_->currentIndex());
    o.DeductSalesTaxWhen = std::max(0, oedDefaultDeductSalesTaxtWhen_->currentIndex());
    o.LeasePmtPYR = std::max(0, cbxDefaultLeasePmtPYR_->currentIndex());
    o.LoanRate = static_cast<float>(oedDefaultPurchaseRate_->NumericValue());
}

}  // namespace lease_buy_calc
