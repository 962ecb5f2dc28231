/*
 * Runs the break-even window: a price page, three cost grids, results and options, all over one
 * buffer. Grid edits go through TCostGridHooks into the buffer at once, while the price gets there
 * in FormToRecord, which runs when a page is left and before a calculation. Calculate sends the
 * form to the buffer, has it analysed and fills the form back from the record; Next on the last
 * cost page, Print and Copy all go through it. PageArrived then sets the buttons and the focus for
 * the page in front. Inside this namespace TadvBreakEven is the window; the buffer uses a
 * different type of that name for its analysis.
 */
#include "calculators/advisers_property/break_even_calc.h"

#include <charconv>
#include <cmath>

#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "calculators/advisers_property/adviser_common.h"
#include "core/common_types_texts.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/common_text_ui.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"
#include "shell/window_utils_widgets.h"

using platform::ui::q;
using platform::ui::qtr;

namespace break_even_calc {

namespace {

constexpr int kHelpTopic = 231, kOptionsHelp = 301;
// Column 0 holds the line number and cannot be edited; the hooks tell descriptions from amounts by
// the other two.
constexpr int kNumberColumn = 0, kDescriptionColumn = 1, kAmountColumn = 2;
const QString kTotalStyle = QStringLiteral("color: #008000;");

// This table and the two below are indexed by the window's Page values, so all three must keep the
// order in which the constructor adds the tabs.
const char* const kTabs[TadvBreakEven::kPageCount] = {N_("Selling Price"),   N_("Fixed Costs"), N_("Variable Costs"),
                                                      N_("Component Costs"), N_("Results"),     N_("Options")};
const char* const kPageNames[TadvBreakEven::kPageCount] = {"tsSellingPrice",   "tsFixedCosts", "tsVariableCosts",
                                                           "tsComponentCosts", "tsResults",    "tsOptions"};
// PageArrived looks up mnuPrior and mnuNext by name as well, so names given to menu items have to
// stay distinct from those.
const char* const kNavigateNames[TadvBreakEven::kPageCount] = {"mnuSellingPrice",   "mnuFixedCosts", "mnuVariableCosts",
                                                               "mnuComponentCosts", "mnuResults2",   "mnuOptions"};

// Each cost page's controls: the labels receiving its texts 1 to 6 (the fifth captions the grid, the sixth
// the total), the label of its total, the grid and the grid's amount editor.
struct TCostPage {
    // Position is the number of the text, the name says where the label stands on the page; the
    // two need not agree, and BuildCostPage sorts the first four by the digit that ends the name.
    const char* labels[6];
    const char* total;
    const char* grid;
    const char* editor;
};
// Indexed by TBreakEvenList; the grid hooks also find their editor's name here.
const TCostPage kCostPages[kBreakEvenListCount] = {
    {{"lFixedInfo1", "lFixedInfo3", "lFixedInfo4", "lFixedInfo2", "lFixedCost", "lTotalFixedCosts"},
     "strTotalFixedCosts", "sgFixedCosts", "coAmount1"},
    {{"lVariableInfo1", "lVariableInfo2", "lVariableInfo3", "lVariableInfo4", "lVariableCosts", "lTotalVariableCosts"},
     "strTotalVariableCosts", "sgVariableCosts", "coAmount2"},
    {{"IUnitInfo1", "lUnitInfo2", "lUnitInfo3", "lUnitInfo4", "lUnitCost", "lTotalUnitCost"}, "strTotalUnitCost",
     "sgUnitCosts", "coAmount3"},
};
// The page labels are laid out in the order of their names.
const char* const kSellingLabels[6] = {"lPrice", "lSellingInfo1", "lSellingInfo2",
                                       "lSellingInfo3", "lSellingInfo5", "lSellingInfo4"};
const char* const kResultLabels[6] = {"lResultInfo1", "lResultInfo2", "lResultInfo3",
                                      "lResultInfo4", "lUnitBrkEven", "lSaleBrkEven"};

// The result edits: name, help context, digits, decimals, money, the text behind.
struct TResultEdit {
    const char* name;
    // The object name of the caption beside the edit, not its text.
    const char* label;
    int help, digits, decimals;
    bool money;
    const char* right;
};
// In the order of the values RecordToForm writes. The first two take their captions from the
// results page's texts, the last three from the percentage captions, so moving an entry means
// changing both places.
const TResultEdit kResultEdits[5] = {
    {"oedUnitBrkEven", "lUnitBrkEven", 232, 9, 1, false, ""},
    {"oedSaleBrkEven", "lSaleBrkEven", 233, 9, 2, true, ""},
    {"oedFixCostSal", "lFixCostSal", 234, 2, 1, false, "%"},
    {"oedVarCostSal", "lVarCostSal", 235, 2, 1, false, "%"},
    {"oedMatCostSal", "lMatCostSal", 400, 2, 1, false, "%"},
};
// What the percentage captions say after a calculation, behind each list's total.
const char* const kPercentTails[3] = {N_(" in fixed costs as % of sales:"), N_(" in variable costs as % of sales:"),
                                      N_(" in material costs as % of sales:")};

// Wrapping is on because most of the texts are sentences; callers turn it off for captions that
// must stay on one line beside a field. The label has no parent until a layout takes it.
QLabel* NamedLabel(const char* name, const std::string& text)
{
    auto* l = new QLabel(q(text));
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

// Step 3 gives the text "3/5" and the name lblStep3. The Options page is not a step and has no
// mark.
QLabel* StepLabel(int step)
{
    auto* l = new QLabel(QStringLiteral("%1/5").arg(step));
    l->setObjectName(QStringLiteral("lblStep%1").arg(step));
    return l;
}

// A page: its group box framed by blanks, the step mark at the top right.
QGroupBox* PageGroup(QWidget* page, const char* name, const char* caption, int step, QVBoxLayout*& inside)
{
    // Callers add their controls to the layout handed back through inside, below the step mark;
    // the group itself is already placed in the page.
    auto* outer = new QVBoxLayout(page);
    QGroupBox* group = NamedGroup(name, qtr(caption));
    outer->addWidget(group);
    inside = new QVBoxLayout(group);
    if (step > 0) {
        auto* top = new QHBoxLayout;
        top->addStretch(1);
        top->addWidget(StepLabel(step));
        inside->addLayout(top);
    }
    return group;
}

// The amount editor of a grid: a money edit that takes credits too.
TcoNumEdit* AmountEditor(const char* name)
{
    TcoNumEdit* e = MaskedNumEdit(name, 9, 2, true, false);
    // A credit lowers the total without ending the list: 100, -30 and 20 are three counted lines
    // with a total of 90.
    e->AcceptNegatives = true;
    return e;
}

// A grid's stored amount is the general text of its number; an empty cell is 0.
long double StoredAmount(const QString& text)
{
    // Text that is not a number comes back as NaN instead of raising, so callers test with
    // isfinite before they use the value. A blank cell gives 0, which ends the counted lines at
    // that row.
    if (text.trimmed().isEmpty()) return 0;
    const auto v = platform::text::strToFloat(text.toStdString());
    return v ? static_cast<long double>(*v) : std::nan("");
}

}  // namespace

// The cost grids: the line number, the description (25 characters) and the amount in the list's money editor;
// every edit goes straight into the buffer's list.
class TCostGridHooks : public platform::ui::GridHooks {
public:
    // Keeps a reference to the window, which owns the hooks; the window's destructor detaches them
    // from the grids before they go.
    TCostGridHooks(TadvBreakEven& window, TBreakEvenList list) : window_(window), list_(list) {}

    // Only the display is turned into money. The cell keeps its general number text, and a text
    // that is no number is shown as it stands.
    QString shown(int r, int c, const QString& stored) override
    {
        if (r >= 1 && c == kAmountColumn) {
            const long double v = StoredAmount(stored);
            return std::isfinite(v) ? window_.AmountText(v) : stored;
        }
        return stored;
    }
    Qt::Alignment align(int r, int c) override
    {
        if (r == 0) return Qt::AlignCenter;
        return (c == kAmountColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    bool editable(int r, int c) override { return r >= 1 && (c == kDescriptionColumn || c == kAmountColumn); }
    platform::ui::CellEditor editor(int, int c) override
    {
        using platform::ui::CellEditor;
        // The editor's limit matches the length at which the buffer cuts a description.
        if (c == kDescriptionColumn) return CellEditor(CellEditor::Text, static_cast<int>(TbufBreakEven::kDescriptionLength));
        CellEditor e(CellEditor::Hosted);
        const char* name = kCostPages[list_].editor;
        // The lambda takes the name alone, a pointer into the constant table, and so does not
        // depend on the hooks object.
        e.make = [name](QWidget* parent) {
            TcoNumEdit* ed = AmountEditor(name);
            ed->setParent(parent);
            return static_cast<QWidget*>(ed);
        };
        // A cell whose text cannot be read opens with 0, since the edit can only hold a number.
        e.load = [](QWidget* w, const QString& text) {
            const long double v = StoredAmount(text);
            static_cast<TcoNumEdit*>(w)->SetNumericValue(std::isfinite(v) ? v : 0);
        };
        // Written as plain number text, without currency sign or grouping, because StoredAmount
        // has to read it back.
        e.store = [](QWidget* w) {
            return q(platform::text::floatToStr(static_cast<double>(static_cast<TcoNumEdit*>(w)->NumericValue())));
        };
        return e;
    }
    platform::ui::Verdict validate(int r, int c, QString& text) override
    {
        using platform::ui::Verdict;
        // A cell accepted as it reads is no edit: no total is worked out again and the document is unchanged.
        const QString before = window_.Grid(list_).cell(r, c);
        // Comparing the amounts as shown protects digits the money format hides. A stored 10.004
        // shows as 10.00; if the editor hands back 10, the texts differ but read the same, so the
        // 10.004 is put back and no edit is reported.
        if (text == before || (c == kAmountColumn && shown(r, c, text) == shown(r, c, before))) {
            text = before;
            return Verdict::Accept;
        }
        if (c == kDescriptionColumn) {
            window_.DescriptionEdited(list_, r - 1, text);
            text = q(window_.Buffer().Costs(list_)[static_cast<std::size_t>(r - 1)].Description);
            return Verdict::Accept;
        }
        const long double v = StoredAmount(text);
        // Refused here because the buffer would raise on a number that is not finite.
        if (!std::isfinite(v)) return Verdict::Refuse;
        window_.AmountEdited(list_, r - 1, v);
        return Verdict::Accept;
    }

private:
    TadvBreakEven& window_;
    TBreakEvenList list_;
};

// The base makes the buffer first, as the page builders read their texts from it. Pages, buttons
// and menus must all exist before FinishWindow, and the grids and edits before RecordToForm fills
// them.
TadvBreakEven::TadvBreakEven(QWidget* owner)
    : TDocumentCalculator(owner,
                          {.className = "TadvBreakEven",
                           .title = qtr(N_("Break Even Point")) + ' ' + qtr(N_("Calculator")),
                           .designSize = QSize(671, 511),
                           .typeName = _("Break Even Adviser"),
                           .help = kHelpTopic,
                           .optionsHelp = kOptionsHelp,
                           .saveQuestion = qtr(N_("Do you want to save changes?")),
                           .openError = q(AdviserErrorMessage(124)),
                           .preferencesCaption = qtr(N_("Preference&s")),
                           // A named document's caption is the title without the window's number.
                           .documentTitle = qtr(N_("Break Even Point")) + ' ' + qtr(N_("Calculator")),
                           // The clipboard text and the printout keep the caption the window was created with.
                           .bufferTitle = qtr(N_("Break Even Point")) + ' ' + qtr(N_("Calculator")) + QStringLiteral(" 1"),
                           // A start document it cannot read: the defaults, without a message.
                           .sayUnreadableLastCalc = false,
                           .startCaption = TStartCaption::Title,
                           // Only the publisher's defaults exist for this adviser.
                           .localDefaultsOffered = false,
                           .globalDefaultsOffered = false,
                           .helpOnMenuBar = true})
{
    setObjectName(QStringLiteral("TadvBreakEven"));
    pages_ = new platform::ui::PageControl;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(BuildSellingPricePage(), qtr(kTabs[pgSellingPrice]));
    // The cost pages follow each other in the order of the lists, so list l is page pgFixedCosts +
    // l. PageArrived relies on this to find the grid of a page.
    for (int l = 0; l < kBreakEvenListCount; ++l)
        pages_->addTab(BuildCostPage(static_cast<TBreakEvenList>(l)), qtr(kTabs[pgFixedCosts + l]));
    pages_->addTab(BuildResultsPage(), qtr(kTabs[pgResults]));
    pages_->addTab(BuildOptionsPage(), qtr(kTabs[pgOptions]));
    for (int p = 0; p < kPageCount; ++p) pages_->widget(p)->setObjectName(QString::fromLatin1(kPageNames[p]));
    // Takes an open cell edit and the typed price into the buffer before another page shows, so
    // the analysis behind a cost page's total works with the current price. Leaving is never
    // refused.
    pages_->leaving = [this](int, int) {
        FormToRecord();
        return true;
    };
    pages_->arrived = [this](int page) { PageArrived(page); };

    auto* central = new QWidget;
    auto* box = new QVBoxLayout(central);
    box->addWidget(pages_, 1);
    auto* row = new QHBoxLayout;
    btnPrior_ = AddCommandButton(row, this, "btnPrior", T(TCommonText::Prior), qtr(N_("Prior Step")), 0,
                                 [this] { btnPriorClick(); });
    btnNext_ = AddCommandButton(row, this, "btnNext", T(TCommonText::Next), qtr(N_("Next step")), 0,
                                [this] { btnNextClick(); });
    btnNext_->setDefault(true);
    row->addStretch(1);
    AddCommands(row, {.copy = [this] { btnCopyClick(); },
                      .print = [this] { btnPrintClick(); },
                      .undo = [this] { btnUndoClick(); }});
    const std::pair<const char*, const char*> hints[] = {{"btnPrint", N_("Print")},
                                                         {"btnCopy", N_("Copy to clipboard.")},
                                                         {"btnReset", N_("Reset - Clear all values.")},
                                                         {"btnUndo", N_("Undo changes since last calculation.")},
                                                         {"btnHelp", N_("Help [F1]")},
                                                         {"btnClose", N_("Close [Esc]")}};
    // The buttons are found by object name, as not all of them are kept in members; a name that is
    // not found is passed over.
    for (const auto& [name, hint] : hints)
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) b->setToolTip(qtr(hint));
    box->addLayout(row);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    BuildMenus();
    FinishWindow(pages_, pages_->widget(pgOptions));
    RecordToForm();
    // The arrival hook was set after the tabs were added, so the first page's buttons and focus
    // are set by hand.
    PageArrived(pgSellingPrice);
}

TadvBreakEven::~TadvBreakEven()
{
    // The grids outlive this part of the window (Qt deletes them with the base); they must not ask
    // hooks that are gone.
    for (platform::ui::StringGrid* g : grids_)
        if (g) g->setHooks(nullptr);
}

QWidget* TadvBreakEven::BuildSellingPricePage()
{
    auto* page = new QWidget;
    QVBoxLayout* inside = nullptr;
    PageGroup(page, "gbxSellingPrice", kTabs[pgSellingPrice], 1, inside);
    const auto& texts = buffer_->Labels().SellingPrice;
    // The labels go in by the number in their name, while kSellingLabels is in the order of the
    // texts. The sixth text belongs to lSellingInfo4 and so follows the line ending in "The
    // resulting break even point", which it completes; the fifth, about [F1], belongs to
    // lSellingInfo5 and comes last.
    for (const char* name : {"lSellingInfo1", "lSellingInfo2", "lSellingInfo3", "lSellingInfo4", "lSellingInfo5"}) {
        for (int i = 0; i < 6; ++i)
            if (std::string_view(kSellingLabels[i]) == name) inside->addWidget(NamedLabel(name, texts[static_cast<std::size_t>(i)]));
        if (std::string_view(name) == "lSellingInfo4") inside->addSpacing(12);
    }
    inside->addSpacing(16);
    oedPrice_ = MaskedNumEdit("oedPrice", 9, 2, true, false);
    platform::ui::setHelpContext(oedPrice_, 242);
    // Typing only reports a change; the number itself reaches the buffer with the next
    // FormToRecord.
    connect(oedPrice_, &TEzNumEd::OnChange, this, [this] { InputChanged(); });
    auto* line = new QHBoxLayout;
    QLabel* price = NamedLabel(kSellingLabels[0], texts[0]);
    price->setWordWrap(false);
    price->setBuddy(oedPrice_);
    line->addWidget(price);
    line->addWidget(oedPrice_);
    line->addStretch(1);
    inside->addLayout(line);
    inside->addStretch(1);
    return page;
}

QWidget* TadvBreakEven::BuildCostPage(TBreakEvenList list)
{
    const TCostPage& c = kCostPages[list];
    static const char* const groups[kBreakEvenListCount] = {"gbxFixedCosts", "gbxVariableCosts", "gbxComponentCosts"};
    auto* page = new QWidget;
    QVBoxLayout* inside = nullptr;
    // Steps 2, 3 and 4 for the fixed, variable and component lists; the price is step 1 and the
    // results are step 5.
    PageGroup(page, groups[list], kTabs[int(pgFixedCosts) + list], 2 + list, inside);
    const auto& texts = buffer_->Labels().Page(list);
    // The four information lines in the order of their names, then the grid's caption.
    QLabel* info[4] = {};
    for (int i = 0; i < 4; ++i) {
        QLabel* l = NamedLabel(c.labels[i], texts[static_cast<std::size_t>(i)]);
        // The digit at the end of the name gives the place. On the fixed page the second text
        // belongs to lFixedInfo3, so '3' - '1' puts it at index 2, the third line. The four names
        // must therefore end in 1 to 4, each once.
        const char last = c.labels[i][std::string_view(c.labels[i]).size() - 1];
        info[last - '1'] = l;
    }
    for (QLabel* l : info) inside->addWidget(l);
    inside->addWidget(NamedLabel(c.labels[4], texts[4]));

    // Made before the grid, which is given a bare pointer; hooks_ remains the owner.
    hooks_[list] = std::make_unique<TCostGridHooks>(*this, list);
    auto* grid = new platform::ui::StringGrid(nullptr, hooks_[list].get());
    grid->setObjectName(QString::fromLatin1(c.grid));
    // Every one of the fifty lines is shown, as every one is counted.
    grid->setShape(TbufBreakEven::kRows + 1, 3, 1, 1);
    grid->setCell(0, kNumberColumn, QStringLiteral("#"));
    grid->setCell(0, kDescriptionColumn, qtr(N_("Description")));
    grid->setCell(0, kAmountColumn, qtr(N_("Amount")));
    grid->setColumnFractions({0.15, 0.60, 0.25}, 22);
    platform::ui::GridOptions options = grid->options();
    options.tabCellToCell = true;
    options.tabOutAtEnd = true;
    grid->setOptions(options);
    QFont cells(QStringLiteral("Courier New"));
    cells.setStyleHint(QFont::Monospace);
    grid->setFonts(cells, cells);
    grids_[list] = grid;
    inside->addWidget(grid, 1);

    auto* total = new QHBoxLayout;
    total->addStretch(1);
    QLabel* caption = NamedLabel(c.labels[5], texts[5]);
    caption->setWordWrap(false);
    total->addWidget(caption);
    totals_[list] = NamedLabel(c.total, "");
    totals_[list]->setStyleSheet(kTotalStyle);
    totals_[list]->setWordWrap(false);
    totals_[list]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed size, so that a new total repaints the label alone instead of laying out the page again.
    const QFontMetrics metrics(totals_[list]->font());
    totals_[list]->setFixedSize(metrics.horizontalAdvance(QStringLiteral("($999,999,999,999.99)")) + 8,
                                metrics.height() + 4);
    total->addWidget(totals_[list]);
    inside->addLayout(total);
    return page;
}

QWidget* TadvBreakEven::BuildResultsPage()
{
    auto* page = new QWidget;
    QVBoxLayout* inside = nullptr;
    PageGroup(page, "gbxResults", kTabs[pgResults], 5, inside);
    const TBreakEvenLabels& l = buffer_->Labels();
    for (int i = 0; i < 4; ++i) inside->addWidget(NamedLabel(kResultLabels[i], l.Results[static_cast<std::size_t>(i)]));
    inside->addSpacing(12);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (int i = 0; i < 5; ++i) {
        const TResultEdit& r = kResultEdits[i];
        // Money results use the same masked edit as the price; the others take the text behind
        // them, such as the percent sign.
        TcoNumEdit* e = r.money ? MaskedNumEdit(r.name, r.digits, r.decimals, true, false)
                                : DocumentNumEdit(r.name, r.digits, r.decimals, false, QString::fromLatin1(r.right));
        // Results change only through RecordToForm, so the edits accept no typing and are skipped
        // by the Tab key.
        e->ReadOnly = true;
        e->setFocusPolicy(Qt::NoFocus);
        platform::ui::setHelpContext(e, r.help);
        results_[static_cast<std::size_t>(i)] = e;
        // For i = 0 and 1 these are the fifth and sixth results texts, for i = 2 to 4 the three
        // percentage captions. The latter are kept in percentCaptions_ because
        // ShowPercentageCaptions rewrites them.
        QLabel* caption = NamedLabel(r.label, i < 2 ? l.Results[static_cast<std::size_t>(4 + i)]
                                                    : l.Percentages[static_cast<std::size_t>(i - 2)]);
        caption->setWordWrap(false);
        if (i >= 2) percentCaptions_[static_cast<std::size_t>(i - 2)] = caption;
        form->addRow(caption, e);
    }
    inside->addLayout(form);
    inside->addStretch(1);
    return page;
}

QWidget* TadvBreakEven::BuildOptionsPage()
{
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    BuildChoices().AddTo(box);
    box->addStretch(1);
    return page;
}

void TadvBreakEven::BuildMenus()
{
    QMenu* reports = AddOwnMenu(qtr(N_("R&eports")), "mnuReports");
    platform::ui::addGuardedAction(reports, this, "mnuResults", qtr(N_("&Results")), {}, [this] { mnuResultsClick(); });
    QMenu* nav = AddOwnMenu(qtr(N_("&Navigate")), "mnuNavigate", TMenuPlace::AfterPreferences);
    // One item for each page, Results and Options each set off by a separator. The page number is
    // captured by value, as the loop variable is gone when the item is chosen.
    for (int p = 0; p < kPageCount; ++p) {
        if (p == pgResults || p == pgOptions) nav->addSeparator();
        platform::ui::addGuardedAction(nav, this, kNavigateNames[p], '&' + qtr(kTabs[p]), {},
                                       [this, p] { ShowPage(static_cast<Page>(p)); });
    }
    nav->addSeparator();
    // These two share their handlers with the buttons, and PageArrived enables them together with
    // the buttons.
    platform::ui::addGuardedAction(nav, this, "mnuPrior", qtr(N_("&Prior")), {}, [this] { btnPriorClick(); });
    platform::ui::addGuardedAction(nav, this, "mnuNext", qtr(N_("&Next")), {}, [this] { btnNextClick(); });
}

// Selecting the tab that is already in front is no change to Qt, so the buttons and the focus are
// set explicitly as well.
void TadvBreakEven::ShowStartPage()
{
    ShowPage(pgSellingPrice);
    PageArrived(pgSellingPrice);
}

void TadvBreakEven::DocumentRead()
{
    // A document opens calculated, so that its lists, totals and results agree; one the analysis refuses (a
    // price not above its components) opens with the results it holds.
    try {
        // Success also marks the buffer as having results, which DocumentShown reads to choose the
        // captions. After a refusal the mark stays off, as loading left it, and the plain captions
        // appear.
        buffer_->Calculate();
    } catch (const EAdvisorException&) {
    }
}

void TadvBreakEven::DocumentShown() { ShowPercentageCaptions(buffer_->HasResults()); }

TadvBreakEven::Page TadvBreakEven::CurrentPage() const { return static_cast<Page>(pages_->currentIndex()); }

void TadvBreakEven::ShowPage(Page page) { pages_->setCurrentIndex(page); }

void TadvBreakEven::PageArrived(int page)
{
    struct TButtons {
        // output stands for Print and Copy, resetUndo for Reset and Undo; calc only chooses the
        // text on the Next button.
        bool prior, next, calc, output, resetUndo;
    };
    static constexpr TButtons kStates[kPageCount] = {
        {false, true, false, false, true},  // Selling Price
        {true, true, false, false, true},   // Fixed Costs
        {true, true, false, false, true},   // Variable Costs
        {true, true, true, false, true},    // Component Costs
        {true, false, true, true, false},   // Results
        {false, false, false, false, true}, // Options
    };
    // The rows above are in page order, so the page number picks the state directly. On Results
    // the Next button is disabled but still reads Calc.
    const TButtons& s = kStates[page];
    btnPrior_->setEnabled(s.prior);
    btnNext_->setEnabled(s.next);
    btnNext_->setText(s.calc ? T(TCommonText::Calc) : T(TCommonText::Next));
    for (const char* name : {"btnPrint", "btnCopy"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) b->setEnabled(s.output);
    for (const char* name : {"btnReset", "btnUndo"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name))) b->setEnabled(s.resetUndo);
    if (auto* a = findChild<QAction*>(QStringLiteral("mnuPrior"))) a->setEnabled(s.prior);
    if (auto* a = findChild<QAction*>(QStringLiteral("mnuNext"))) a->setEnabled(s.next);
    if (page == pgSellingPrice) {
        oedPrice_->setFocus();
    } else if (page < pgResults) {
        // Pages 1 to 3 become grid indexes 0 to 2. Results and Options take no focus here.
        grids_[page - pgFixedCosts]->setFocus();
    }
}

void TadvBreakEven::btnNextClick()
{
    const Page from = CurrentPage();
    if (from >= pgResults) return;
    // Calculating before the page changes means that a raised error skips ShowPage, and the user
    // stays where the costs can be corrected.
    if (from == pgComponentCosts) Calculate();  // error 122 keeps the page
    ShowPage(static_cast<Page>(from + 1));
}

// The Options page is no step of the sequence, so Prior does nothing there, as on the first page.
void TadvBreakEven::btnPriorClick()
{
    const Page from = CurrentPage();
    if (from > pgSellingPrice && from != pgOptions) ShowPage(static_cast<Page>(from - 1));
}

// The order matters: open edits go in first, the analysis runs, the form is filled from the new
// record, and only then can the captions quote the new totals. An error from the analysis leaves
// the results on show untouched. The component total now reads that of all units at break-even,
// for instance 2,000.00 for 500 units at 4.00 each.
void TadvBreakEven::Calculate()
{
    FormToRecord();
    buffer_->Calculate();
    RecordToForm();
    ShowPercentageCaptions(true);
    Calculated();
}

void TadvBreakEven::btnPrintClick()
{
    // Brings the record up to date with the form, since the printout only reads the record. If the
    // analysis raises, nothing is printed.
    Calculate();
    PrintSettingsPage(
        this,
        [this](platform::print::PageWriter& w, const std::string& font, int size) { buffer_->PrintPage(w, font, size); },
        [] {
            // Static because only its address is handed on, so it must outlive the lambda that
            // returns it; it is made at the first printout.
            static const platform::print::PageSetup setup = AdviserPageSetup();
            return &setup;
        }());
}

void TadvBreakEven::mnuResultsClick()
{
    // The page is changed first, so the results printed are also the ones in front.
    ShowPage(pgResults);
    btnPrintClick();
}

void TadvBreakEven::btnCopyClick()
{
    // The copied results are the ones the copied lists give.
    Calculate();
    platform::ui::Clipboard::setText(buffer_->ClipboardText());
}

void TadvBreakEven::btnUndoClick() { RecordToForm(); }

void TadvBreakEven::btnResetClick()
{
    // The busy cursor lasts until the function returns, also when Reset raises.
    platform::ui::BusyCursor busy;
    Reset();
}

void TadvBreakEven::FormToRecord()
{
    // Closing an open cell editor runs the hooks' validate, which puts the line into the buffer.
    // Done before the record is copied, so that the copy is taken after those edits.
    for (platform::ui::StringGrid* g : grids_) g->commitEdit();
    TadvBrkEvnTransferClass r = buffer_->TransferRec();
    r.PriceValue = static_cast<double>(oedPrice_->NumericValue());
    buffer_->SetTransferRec(r);
}

// Shows what the buffer holds without working anything out: the totals are the stored texts, empty
// in a new calculation. The percentage captions are not touched, so a caller whose results changed
// also calls ShowPercentageCaptions.
void TadvBreakEven::RecordToForm()
{
    Filling([this] {
    const TadvBrkEvnTransferClass& r = buffer_->TransferRec();
    oedPrice_->SetNumericValue(r.PriceValue);
    // In the order of kResultEdits, by which results_ was filled.
    const long double values[5] = {r.UnitBrkEvenValue, r.SaleBrkEvenValue, r.FixCostSalValue, r.VarCostSalValue,
                                   r.MatCostSalValue};
    for (std::size_t i = 0; i < results_.size(); ++i) results_[i]->SetNumericValue(values[i]);
    totals_[blFixed]->setText(q(r.TotalFixedCostsText));
    totals_[blVariable]->setText(q(r.TotalVariableCostsText));
    totals_[blComponent]->setText(q(r.TotalUnitCostText));
    for (int l = 0; l < kBreakEvenListCount; ++l) FillGrid(static_cast<TBreakEvenList>(l));
    ApplyBanding();
    });
}

void TadvBreakEven::FillGrid(TBreakEvenList list)
{
    platform::ui::StringGrid& g = *grids_[list];
    const TBreakEvenCostList& costs = buffer_->Costs(list);
    // One pass; the amounts are kept as values and written as FloatToStr writes them in
    // the settings of this fill when they are read.
    const auto amounts = platform::ui::GridValueText::written(
        [settings = platform::text::current()](long double v) {
            return platform::text::floatToStr(static_cast<double>(v), settings);
        });
    g.setRows(1, TbufBreakEven::kRows, [&](int r, platform::ui::GridRowWriter& row) {
        const TBreakEvenCost& c = costs[static_cast<std::size_t>(r - 1)];
        char number[16];
        // One character of the array is held back for the bracket, so row 7 becomes "7)". The text
        // has no terminating zero, which is why it is passed on with its length.
        const auto written = std::to_chars(number, number + sizeof number - 1, r);
        *written.ptr = ')';
        row.latin1({number, static_cast<std::size_t>(written.ptr + 1 - number)})
            .utf8(c.Description)
            .value(static_cast<double>(c.Amount), amounts);
    });
    // The rows written are redrawn by the fill itself, the fixed column with them.
}

void TadvBreakEven::ApplyBanding()
{
    // Without the program's settings object both flags are off and the grids are drawn without
    // banding.
    const bool on = AppInfo && AppInfo->Bool("ShowAlternatecolorGird");
    const bool skinned = AppInfo && AppInfo->Bool("HasSkinned");
    for (platform::ui::StringGrid* g : grids_) SetGridBanding(*g, on, skinned);
}

// After a calculation each caption quotes its list's total, as in "$1,200.00 in fixed costs as %
// of sales:"; the tails begin with a blank for this. Call it only once the record holds the new
// total texts. Without a calculation the plain captions return, since the texts would be empty or
// not worked out here.
void TadvBreakEven::ShowPercentageCaptions(bool calculated)
{
    const TadvBrkEvnTransferClass& r = buffer_->TransferRec();
    const std::string* texts[3] = {&r.TotalFixedCostsText, &r.TotalVariableCostsText, &r.TotalUnitCostText};
    for (std::size_t i = 0; i < 3; ++i)
        percentCaptions_[i]->setText(calculated ? q(*texts[i]) + qtr(kPercentTails[i])
                                                : q(buffer_->Labels().Percentages[i]));
}

QString TadvBreakEven::AmountText(long double amount) const
{
    // As the amount editors show money: the currency sign where the country puts it.
    const QString number = q(platform::text::formatFloat("#,##0.00", amount));
    // The price edit serves as the pattern for money, so it has to exist before a grid draws an
    // amount; the constructor builds its page first. With \c as the left text and $ as the symbol,
    // 1234.5 reads $1,234.50.
    TcoNumEdit* e = oedPrice_;
    const QString left = e->DisplayFormat().LeftInfo(), right = e->DisplayFormat().RightInfo();
    auto expand = [](QString info) { return info.replace(QStringLiteral("\\c"), NumEdCurrencySymbol(), Qt::CaseInsensitive); };
    return expand(left) + number + expand(right);
}

void TadvBreakEven::DescriptionEdited(TBreakEvenList list, int row, const QString& text)
{
    // A description has no part in the sums, so no total is worked out again.
    buffer_->SetDescription(list, row, text.toStdString());
    InputChanged();
}

void TadvBreakEven::AmountEdited(TBreakEvenList list, int row, long double amount)
{
    // Stored before the analysis runs, and outside the guard, so an error there cannot lose the
    // amount.
    buffer_->SetAmount(list, row, amount);
    InputChanged();
    // The amount stays in the list when its total cannot be worked out; the total keeps its text.
    platform::ui::guarded(this, [&] {
        // This is the whole analysis with the price the record holds, so even a fixed cost can
        // bring up the error about components not below the price. On the component page the label
        // now shows one unit's total, until the next Calculate replaces it with that of all units.
        buffer_->SingleTotal(list);
        const TadvBrkEvnTransferClass& r = buffer_->TransferRec();
        const std::string& text = list == blFixed      ? r.TotalFixedCostsText
                                  : list == blVariable ? r.TotalVariableCostsText
                                                       : r.TotalUnitCostText;
        totals_[list]->setText(q(text));
    });
}

}  // namespace break_even_calc
