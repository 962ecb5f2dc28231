// The debt reduction adviser's window.
#include "calculators/advisers_personal/debt_adviser_calc.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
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
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calculators/advisers_personal/debt_entry_checks.h"
#include "calculators/advisers_personal/debts_settings_form.h"
#include "core/cash_schedule.h"
#include "core/common_win32.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/accnt_form.h"
#include "shell/ez_num_ed.h"
#include "shell/report_classes.h"
#include "shell/window_utils_widgets.h"

using platform::ui::Box;
using platform::ui::guarded;
using platform::ui::q;
using platform::ui::qtr;
using platform::ui::StringGrid;

namespace {

// Zero means that no day is pinned. The constructor is the reader of this value, so PinDay takes
// effect for windows built after the call and not for one already open.
TDateTime pinnedDay = 0;

constexpr int kHelpWindow = 5320;
constexpr int kRowHeight = 22;
constexpr int kDefaultWidth = 671, kDefaultHeight = 511;
// The order is shared by the titles in BuildDebtsPage, the cells FillDebtGrid writes, the column
// widths and the column number handed to SortByColumn, so a new column has to be placed in all of
// them. dcCount also bounds the stored sort column.
enum DebtColumn { dcDescription, dcBalance, dcMinimum, dcCurrent, dcRate, dcPriority, dcCount };

QString Framed(const QString& text) { return ' ' + text + ' '; }

// The shell's masked edit; no figure of a debt or a plan is negative.
TcoNumEdit* NumEdit(const char* name, int digits, int decimals, bool money, bool percent)
{
    TcoNumEdit* e = MaskedNumEdit(name, digits, decimals, money, percent);
    e->AcceptNegatives = false;
    return e;
}

QLabel* Label(const char* name, const QString& text = {})
{
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Builds the purple remarks of the methods page. The text arrives marked with N_ and is translated
// here; wrapping keeps a long sentence from forcing the page wider.
QLabel* Note(const char* name, const char* text)
{
    QLabel* l = Label(name, qtr(text));
    l->setStyleSheet(QStringLiteral("color: purple"));
    l->setWordWrap(true);
    return l;
}

QCheckBox* Check(const char* name, const QString& text)
{
    auto* c = new QCheckBox(text);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QComboBox* List(const char* name)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A cell's stored amount, read in the writing the window stored it in (the user's separators, grouped or not);
// empty when it holds none.
std::optional<long double> StoredNumber(const QString& stored)
{
    return ReadDisplayedNumber(stored.toStdString(), platform::text::current());
}

// An amount with the currency sign in the country's place, as the entry fields beside the grid show it.
QString Money(long double v) { return q(platform::text::format("%.2m", {v})); }

// Gives each direct child the same state, whatever it had before, and leaves the container itself
// alone. A method's own check box is a direct child of its group, so it goes off together with the
// fields below it.
void SetChildrenEnabled(QWidget* container, bool enabled)
{
    for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(enabled);
}

// Reads a whole number with blanks around it allowed. Anything else, an empty text included,
// raises EConvertError, which is why the caller turns an empty cell into "0" first.
int ToInt(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw platform::text::EConvertError(platform::text::EConvertError::kNumber,
                                            "'" + text.toStdString() + "' " + _("is not a valid integer value"));
    return v;
}

}  // namespace

// Has to be called before the window is constructed, because the constructor decides then whether
// to replace its plan by one made for the pinned day.
void TadvDebtAdviser::PinDay(TDateTime day) { pinnedDay = day; }

// ---- the grids' looks ----

class TadvDebtAdviser::DebtGridLook : public platform::ui::GridHooks {
public:
    // The grid's cells hold plain figures and this class decides how they look and what the user
    // may do with them. It keeps a reference to the window, so the window takes the hooks off the
    // grid in its destructor, before this object goes.
    explicit DebtGridLook(TadvDebtAdviser& w) : w_(w) {}
    QString shown(int r, int c, const QString& stored) override
    {
        // Titles, empty cells, descriptions and priorities are shown as stored. A figure is read
        // back and dressed: a stored rate of "5.50" is shown as "5.5000%", and an amount gets its
        // currency sign. Text that cannot be read as a number is shown unchanged.
        if (r == 0 || stored.isEmpty() || c == dcDescription || c == dcPriority) return stored;
        const auto v = StoredNumber(stored);
        if (!v) return stored;
        if (c == dcRate) return q(platform::text::formatFloat("#,##0.0000", *v)) + '%';
        return Money(*v);
    }
    Qt::Alignment align(int r, int c) override
    {
        if (c == dcDescription) return Qt::AlignLeft | Qt::AlignVCenter;
        return r == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter);
    }
    // Clicks are refused while a debt is being added or edited, so the chosen row cannot change
    // under the entry. With no debts the one blank body row is refused too, since 1 is above the
    // count of 0; row 0, the titles, still passes.
    bool clickable(int r, int) override { return w_.editMode_ == emBrowsing && r <= w_.buffer_->DebtCount(); }
    bool editable(int r, int c) override
    {
        // Priorities can be typed just when the plan takes them from the user; under the other
        // settings ApplyPriority decides them, and the column stays read-only.
        return c == dcPriority && r >= 1 && r <= w_.buffer_->DebtCount() &&
               w_.buffer_->PriorityPayOffMthd == kUserOverridePriority;
    }
    platform::ui::CellEditor editor(int, int) override { return platform::ui::CellEditor(platform::ui::CellEditor::Text, 3); }
    platform::ui::Verdict validate(int r, int c, QString& text) override
    {
        if (c == dcPriority) {
            // An empty cell counts as priority 0, and text that is not a whole number raises from
            // ToInt before the debt is touched. The number goes straight into the debt of that
            // row.
            const int priority = ToInt(text.isEmpty() ? QStringLiteral("0") : text);
            if (TLoanClass* debt = w_.DebtOfRow(r)) debt->Priority = priority;
            // Rewritten in the format FillDebtGrid uses, so that a typed "5" becomes " 5" and the
            // column stays lined up whether a cell was typed or filled.
            text = QString::asprintf("%2d", priority);
        }
        return platform::ui::Verdict::Accept;
    }
    void rowChanging(int, int toRow) override { w_.SelectRow(toRow); }
    // Moves the current cell for the keys this window treats its own way and returns true for
    // them; the others fall through with false.
    bool key(QKeyEvent& e) override
    {
        StringGrid* g = w_.sgDebts_;
        const int count = w_.buffer_->DebtCount();
        // The remembered row lies beyond the debts, so there is no debt to move between and each
        // key is taken here.
        if (w_.currentDebtRow_ > count) return true;
        const int row = g->currentRowIndex(), col = g->currentColIndex();
        if (row == count && e.key() == Qt::Key_Down && e.modifiers() == Qt::NoModifier) return true;
        if (e.modifiers() == Qt::ControlModifier) {
            switch (e.key()) {
                // Left from the first column wraps to the rate in the same row, while Right stops
                // at the priority. Up and Down are held between row 1 and the last debt, so the
                // title row is never made current.
                case Qt::Key_Left: g->setCurrentCell(row, col == 0 ? dcRate : col - 1); return true;
                case Qt::Key_Right: g->setCurrentCell(row, std::min(col + 1, dcCount - 1)); return true;
                case Qt::Key_Up: g->setCurrentCell(std::max(1, row - 1), col); return true;
                case Qt::Key_Down: g->setCurrentCell(std::min(count, row + 1), col); return true;
                default: break;
            }
        }
        // Steps back one column, and from the first column to the rate of the row above. In row 1
        // there is no row above, so the step from its first column lands on the rate of row 1
        // itself.
        if (e.key() == Qt::Key_Backtab && e.modifiers() == Qt::ShiftModifier) {
            if (col > 0)
                g->setCurrentCell(row, col - 1);
            else
                g->setCurrentCell(std::max(1, row - 1), dcRate);
            return true;
        }
        return false;
    }
    // Run through guarded because sorting also refills the pickers and may work out a schedule
    // again, and either can raise.
    void titleClicked(int c) override { guarded(&w_, [&] { w_.SortGrid(c); }); }

private:
    TadvDebtAdviser& w_;
};

// Both schedule grids: amounts in the currency, the total rows bold black on silver.
class TadvDebtAdviser::ScheduleGridLook : public platform::ui::GridHooks {
public:
    QString shown(int r, int c, const QString& stored) override
    {
        // Columns 3 to 6 hold payment, principal, interest and balance and are shown as money. The
        // debt's letter, the number and the date before them stay as stored, as does the rate text
        // in the eighth column of the current payback grid.
        if (r == 0 || c < 3 || c > 6 || stored.isEmpty()) return stored;
        const auto v = StoredNumber(stored);
        return v ? Money(*v) : stored;
    }
    Qt::Alignment align(int r, int c) override
    {
        if (r == 0 || c <= 2) return Qt::AlignCenter;
        return Qt::AlignRight | Qt::AlignVCenter;
    }
    platform::ui::CellLook look(int r, int c) override
    {
        // A total row is known by its second cell, which holds the translated word kept in totals.
        // That text has to match what the schedule writes there, or the row loses its colours.
        if (r > 0 && grid && grid->cell(r, 1) == totals) return {QColor(0xC0, 0xC0, 0xC0), QColor(Qt::black), true};
        return GridHooks::look(r, c);
    }
    bool editable(int, int) override { return false; }
    // One look object serves both schedule grids, so this names the grid whose cells look() reads.
    // FillScheduleGrid sets it each time it fills one; while it is null no row is drawn as a
    // total.
    StringGrid* grid = nullptr;
    QString totals = qtr("Totals:");
};

// ---- the methods page's controls ----

struct TadvDebtAdviser::MethodControls {
    // Plain pointers to widgets that their Qt parents own. BuildPlansPage fills them in, so it has
    // to run before anything that reads or writes the methods, such as RecordToForm or
    // FormToRecord.
    QLabel *lDrmLoanPaidOff = nullptr, *ltotInterest = nullptr;
    QTabWidget* tabs = nullptr;
    QGroupBox *gbxLevel = nullptr, *gbxConsolidation = nullptr, *gbxExtra = nullptr, *gbxGoal = nullptr,
              *gbxReinvest = nullptr;
    QCheckBox *chkLevel = nullptr, *chkConsolidation = nullptr, *chkExtra = nullptr, *chkGoal = nullptr,
              *chkReinvest = nullptr, *chkPayEachMonth = nullptr, *chkPayExtrathisMonth = nullptr;
    QLabel *Label16 = nullptr, *Label17 = nullptr, *Label32 = nullptr, *Label33 = nullptr, *Label34 = nullptr,
           *Label36 = nullptr, *Label3 = nullptr, *Label15 = nullptr, *Label31 = nullptr, *lUncheckOtherMthd = nullptr,
           *lOR = nullptr;
    TcoNumEdit *edConsolidationRate = nullptr, *edConsolidationAmt = nullptr, *edConsolidationPmt = nullptr,
               *edConsolidationPeriods = nullptr, *edPayExtraEachMonth = nullptr, *edReinvest = nullptr;
    QRadioButton *rbFullBalance = nullptr, *rbHigherIntRate = nullptr, *rbThisAmt = nullptr;
    // Index 0 is January and index 11 December, the same order as MonthlyExtra in the stored
    // record; the labels below use the same index.
    std::array<TcoNumEdit*, 12> months{};
    std::array<QLabel*, 12> monthLabels{};
    QLineEdit* edGoalDate = nullptr;
};

// ---- building ----

TadvDebtAdviser::TadvDebtAdviser(QWidget* owner)
    : TDocumentCalculator(owner,
                          {.className = "TadvDebtAdviser",
                           .title = qtr("Debt Reduction Adviser"),
                           .designSize = QSize(kDefaultWidth, kDefaultHeight),
                           .typeName = _("Debt Reduction Adviser"),
                           .help = kHelpWindow,
                           .optionsHelp = kHelpWindow,  // one topic for every page
                           .fileMenu = {.printKey = QKeySequence(),
                                        .beforeSave = [this] { TakeTypedValues(); },
                                        // The adviser's Save asks for the account details first.
                                        .beforeSaveCommand = [this] { ShowAccountInfoDialog(this); },
                                        // The comprehensive report lives in the Reports menu, not in File.
                                        .printItem = false},
                           .documentTitle = qtr("Debt Reduction Adviser"),
                           .sayUnreadableLastCalc = false,
                           // Under "Last entered calculation" the caption is the title alone, with or without
                           // an autosave.
                           .startCaption = TStartCaption::Title,
                           // The plan has no local or global defaults of its own.
                           .localDefaultsOffered = false,
                           .globalDefaultsOffered = false,
                           .helpOnMenuBar = true,
                           .resetSizeName = QStringLiteral("mnuResettodefaultsize")}),
      report_(std::make_unique<TReportDebtAdviser>()), debtLook_(std::make_unique<DebtGridLook>(*this)),
      scheduleLook_(std::make_unique<ScheduleGridLook>()), m_(std::make_unique<MethodControls>())
{
    // Done ahead of everything else in the body, because the record, the captions and the pages
    // built below all draw on buffer_.
    if (pinnedDay > 0)
        buffer_ = std::make_unique<TbufDebtReduction>(pinnedDay);
    setObjectName(QStringLiteral("advDebtAdviser"));
    setMinimumHeight(kDefaultHeight);
    // Fills rec_ with the plan's starting values, so that showing the entry fields without a
    // selected debt has something to show.
    buffer_->GetTransfer(rec_);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    pages_ = new platform::ui::PageControl;
    pages_->setObjectName(QStringLiteral("pgcDebts"));
    // The pages give way below their natural size, so that the default size is always reachable.
    pages_->setMinimumSize(1, 1);
    // The order of the tabs is the numbering of the page constants: pages are compared, shown and
    // hidden by index, so a tab put in between would shift the meaning of the ones after it.
    pages_->addTab(BuildDebtsPage(), Framed(qtr("Debts")));
    pages_->addTab(BuildCurrPaybackPage(), Framed(qtr("Current Payback")));
    pages_->addTab(BuildPlansPage(), Framed(qtr("Debt Reduction Methods")));
    pages_->addTab(BuildResultsPage(), Framed(qtr("Debt Reduction Result")));
    pages_->addTab(BuildAnalysisPage(), Framed(qtr("Analysis")));
    pages_->addTab(BuildOptionsPage(), Framed(qtr("Options")));
    layout->addWidget(pages_, 1);
    // Needs the layout already set on central, since it adds the button row to it. The menus come
    // later, which is why some methods test a menu action for null before using it.
    BuildButtons(central);
    setCentralWidget(central);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    BuildMenus();
    FinishWindow(pages_, pages_->widget(pOptions));
    // The page hooks are set last, when every control they touch exists. PageLeaving itself always
    // returns true; it holds the user on a page by raising an error instead.
    pages_->leaving = [this](int from, int) { return PageLeaving(from); };
    pages_->arrived = [this](int page) { PageEntered(page); };
}

TadvDebtAdviser::~TadvDebtAdviser()
{
    // The grids are destroyed with the window's children in the base destructor, after the members
    // debtLook_ and scheduleLook_ are gone. Taking the hooks off here keeps a grid from calling
    // into a destroyed object on its way out.
    for (StringGrid* g : {sgDebts_, sgCurrPayback_, sgResults_})
        if (g) g->setHooks(nullptr);
}

// Builds the entry fields, the totals, the debt commands and the debt grid. Typing in a field
// starts an edit through eventFilter, Save writes it to the debt through CommitDebt, and
// FillDebtGrid then shows the result.
QWidget* TadvDebtAdviser::BuildDebtsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tbcDebts"));
    // The captions come from the plan in a record of their own, so that rec_, which carries the
    // values, is not disturbed.
    TDebtAdviserWindowRecord prompts;
    buffer_->GetPrompts(prompts);
    edNameOfDebt_ = new QLineEdit;
    edNameOfDebt_->setObjectName(QStringLiteral("edNameOfDebt"));
    edNameOfDebt_->setAlignment(Qt::AlignRight);
    edNameOfDebt_->setMaxLength(255);
    edCurrentPayment_ = NumEdit("edCurrentPayment", 9, 2, true, false);
    edDebtBalance_ = NumEdit("edDebtBalance", 9, 2, true, false);
    edInterestRate_ = NumEdit("edInterestRate", 2, 4, false, true);
    cbxCmpPYR_ = List("cbxCmpPYR");
    // The place in this list is the debt's CompoundingFrequency: CommitDebt stores the index and
    // ShowDebtEntry selects by it. The names therefore have to stay in the order of those values,
    // unsorted and unfiltered.
    for (const std::string& n : prompts.CompoundingNames) cbxCmpPYR_->addItem(q(n));
    cbxCmpPYR_->setMaxVisibleItems(9);
    edMinimumPaymentPercent_ = NumEdit("edMinimumPaymentPercent", 2, 4, false, true);
    chkMinimumPayment_ = Check("chkMinimumPayment", QString());
    edMinimumPayment_ = NumEdit("edMinimumPayment", 8, 2, true, false);
    edPmtDueDay_ = NumEdit("edPmtDueDay", 2, 0, false, false);
    const std::pair<QWidget*, int> helps[] = {{edNameOfDebt_, 6310}, {edCurrentPayment_, 6350}, {edDebtBalance_, 1140},
                                              {edInterestRate_, 81}, {edMinimumPaymentPercent_, 5360},
                                              {edMinimumPayment_, 5400}, {edPmtDueDay_, 6330}, {cbxCmpPYR_, 13}};
    for (const auto& [w, h] : helps) platform::ui::setHelpContext(w, h);

    auto* form = new QGridLayout;
    int row = 0;
    // Adds one row: the caption, an optional widget in the middle column, then the field. The
    // buddy makes the caption's marked letter move the focus to the field, and keep hands the
    // label back where it must be switched on and off later.
    auto add = [&](const std::string& caption, QWidget* field, QWidget* before = nullptr, QLabel** keep = nullptr) {
        auto* l = new QLabel(q(caption));
        l->setBuddy(field);
        if (keep) *keep = l;
        form->addWidget(l, row, 0);
        if (before) form->addWidget(before, row, 1, Qt::AlignRight);
        form->addWidget(field, row, 2);
        ++row;
    };
    add(prompts.DescriptionCaption.empty() ? _("De&scription?:") : prompts.DescriptionCaption, edNameOfDebt_);
    add(prompts.CurrentPmtCaption, edCurrentPayment_);
    add(prompts.BalanceCaption, edDebtBalance_);
    add(prompts.InterestRateCaption, edInterestRate_);
    add(_("Co&mpounding Period?:"), cbxCmpPYR_);
    add(prompts.MinimumPmtPrcntCaption, edMinimumPaymentPercent_);
    add(prompts.MinimumPmtCaption, edMinimumPayment_, chkMinimumPayment_, &lMinimumPayment_);
    add(prompts.PmtDueDayCaption, edPmtDueDay_);
    // eventFilter acts on the members of this list alone. A new entry field has to be added here,
    // or typing in it will not start an edit and leaving it will not commit one.
    entryFields_ = {edNameOfDebt_, edCurrentPayment_, edDebtBalance_, edInterestRate_, cbxCmpPYR_,
                    edMinimumPaymentPercent_, chkMinimumPayment_, edMinimumPayment_, edPmtDueDay_};
    for (QWidget* f : entryFields_) {
        f->installEventFilter(this);
        // The fields share a width limit so that the totals beside them keep their room; the check
        // box has no text and needs none.
        if (f != chkMinimumPayment_) f->setMaximumWidth(130);
    }

    auto* totals = new QGridLayout;
    lNoOfDebts_ = Label("lNoOfDebts", qtr("0 Debts"));
    lTotalBalance_ = Label("lTotalBalance");
    lTotalMinPmt_ = Label("lTotalMinPmt");
    lTotalCurrPmt_ = Label("lTotalCurrPmt");
    totals->addWidget(lNoOfDebts_, 0, 0, 1, 2);
    const std::pair<const char*, QLabel*> totalRows[] = {
        {N_("Total Balance:"), lTotalBalance_}, {N_("Total Minimum Payment:"), lTotalMinPmt_},
        {N_("Total Current Payment:"), lTotalCurrPmt_}};
    int t = 1;
    for (const auto& [caption, label] : totalRows) {
        // The totals' captions wrap as the amounts widen, so that the entry labels beside them stay whole.
        auto* captionLabel = new QLabel(qtr(caption));
        captionLabel->setWordWrap(true);
        totals->addWidget(captionLabel, t, 0);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(label, t++, 1);
    }
    // After the three total rows t is 4, so the spare height goes to an empty row below them and
    // the totals stay together at the top.
    totals->setRowStretch(t, 1);

    auto* buttons = new QVBoxLayout;
    // A shorthand for the column of debt commands: it translates the caption and hands the handler
    // on, so each call below names just what differs.
    auto button = [&](const char* name, const char* caption, const QString& hint, std::function<void()> run) {
        return AddCommandButton(buttons, this, name, qtr(caption), hint, 0, std::move(run));
    };
    const QString noHint = qtr(N_("No hint"));
    btnAdd_ = button("btnAdd", N_("&Add a Debt"), qtr(N_("Add a new debt to the current plan.")),
                     [this] { btnAddClick(); });
    btnSave_ = button("btnSave", N_("&Save"), qtr(N_("Save data [Alt][S]")), [this] { CommitDebt(); });
    btnUndoDebt_ = button("btnUndoDebt", N_("&Cancel"), qtr(N_("Cancel the edits.")), [this] { btnUndoClick(); });
    btnDelete_ = button("btnDelete", N_("&Delete"), noHint, [this] { btnDeleteClick(); });
    btnRemoveAll_ = button("btnRemoveAll", N_("Clea&r All"), noHint, [this] { btnRemoveAllClick(); });
    btnNew_ = button("btnNew", N_("&New Plan"),
                     qtr(N_("Each indiviual (or family) should have")) + '\n' +
                         qtr(N_("their own debt reduction plan.")) + QStringLiteral("\n\n") +
                         qtr(N_("Each debt reduction plan can have many debts")),
                     [this] { btnNewClick(); });
    // Whether Save is enabled doubles as the sign that an entry is open: UpdateDebtButtons,
    // PageEntered, TakeTypedValues, btnNewClick and Closing all ask it. Code that opens or ends an
    // entry has to set this button along with editMode_.
    btnSave_->setEnabled(false);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addLayout(form, 3);
    top->addLayout(totals, 2);
    top->addLayout(buttons);

    sgDebts_ = new StringGrid(nullptr, debtLook_.get());
    sgDebts_->setObjectName(QStringLiteral("sgDebts"));
    // One title row and one body row. FillDebtGrid keeps at least these two, so an empty plan
    // still shows a blank line under the titles.
    sgDebts_->setShape(2, dcCount, 1, 0);
    sgDebts_->setBodyRowHeight(kRowHeight);
    sgDebts_->setGridRowHeight(0, kRowHeight);
    platform::ui::GridOptions options;
    options.showSelection = false;
    options.rangeSelect = true;
    sgDebts_->setOptions(options);
    sgDebts_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgDebts_->setMinimumHeight(3 * kRowHeight);
    // The six shares add up to 1.00, in the order of DebtColumn.
    sgDebts_->setColumnFractions({0.20, 0.19, 0.19, 0.19, 0.13, 0.10}, 22);
    const char* titles[] = {N_("Debt Description"), N_("Debt Balance"), N_("Minimum Payment"), N_("Current Payment"),
                            N_("Rate"), N_("Priority")};
    for (int c = 0; c < dcCount; ++c) sgDebts_->setCell(0, c, qtr(titles[c]));

    auto* box = new QVBoxLayout(page);
    box->addLayout(top);
    box->addWidget(sgDebts_, 1);
    // The signal is clicked and not toggled, so that ShowDebtEntry can set the box from a debt
    // without running the handler, which could overwrite the minimum payment it is about to show.
    connect(chkMinimumPayment_, &QCheckBox::clicked, this, [this] { guarded(this, [this] { chkMinimumPaymentClick(); }); });
    // A choice made with the mouse sends no key to the event filter, so the edit is started here.
    // Qt emits activated for the user's choices alone, so selecting an entry from code starts
    // nothing.
    connect(cbxCmpPYR_, QOverload<int>::of(&QComboBox::activated), this, [this] {
        guarded(this, [this] {
            if (StartsEdit(cbxCmpPYR_)) btnEditClick();
        });
    });
    return page;
}

// Makes the grid for the current payback with eight columns or for the plan's result with seven.
// At least seven are needed, since that many titles are written below; the grid starts with its
// title row and no body.
StringGrid* TadvDebtAdviser::BuildScheduleGrid(const char* name, int columns)
{
    auto* g = new StringGrid(nullptr, scheduleLook_.get());
    g->setObjectName(QString::fromLatin1(name));
    g->setShape(1, columns, 1, 0);
    g->setBodyRowHeight(kRowHeight);
    g->setGridRowHeight(0, kRowHeight);
    platform::ui::GridOptions options;
    options.showSelection = false;
    options.boldCurrent = false;
    g->setOptions(options);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    g->setMinimumHeight(3 * kRowHeight);  // the grid scrolls; the labels below it stay in view
    std::vector<double> fractions{0.10, 0.09, 0.12, 0.17, 0.17, 0.18, 0.17};
    // The seven shares add up to 1.00. An eighth column gets a share of 0 and no title: it carries
    // the rate text without taking width from the others.
    fractions.resize(static_cast<std::size_t>(columns), 0.0);
    g->setColumnFractions(fractions, 23);
    const char* titles[] = {N_("Debts"), N_("#"), N_("MM/YYYY"), N_("Payment"), N_("Principal"), N_("Interest"),
                            N_("Balance")};
    for (int c = 0; c < 7; ++c) g->setCell(0, c, qtr(titles[c]));
    return g;
}

// Builds the page for the debts as they are paid now. Its list and its two payment options lead to
// the same handler, which works the schedule out again from the start.
QWidget* TadvDebtAdviser::BuildCurrPaybackPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tbcCurrPayBack"));
    cbxDebtDes_ = List("cbxDebtDes");
    auto* rg = new QGroupBox(Framed(qtr("Payment Options")));
    rg->setObjectName(QStringLiteral("rgPmtMthd"));
    rbCurrentPayment_ = new QRadioButton(qtr("Current Payment"));
    rbCurrentPayment_->setObjectName(QStringLiteral("rbCurrentPayment"));
    rbMinimumPayment_ = new QRadioButton(qtr("Minimum Payment"));
    rbMinimumPayment_->setObjectName(QStringLiteral("rbMinimumPayment"));
    rbCurrentPayment_->setChecked(true);
    auto* rgLayout = new QHBoxLayout(rg);
    rgLayout->addWidget(rbCurrentPayment_);
    rgLayout->addWidget(rbMinimumPayment_);
    auto* top = new QHBoxLayout;
    auto* l = new QLabel(qtr("Debt &Description?:"));
    l->setBuddy(cbxDebtDes_);
    top->addWidget(l);
    top->addWidget(cbxDebtDes_, 1);
    top->addWidget(rg);
    sgCurrPayback_ = BuildScheduleGrid("sgCurrPayback", 8);
    const char* names[] = {"lInterestRateDisplay", "lNumberofPeriods", "lTotPaybackPmt", "lTotPaybackPrincipal",
                           "lTotPaybackInterest"};
    auto* labels = new QGridLayout;
    // The first two labels take a full row each; the remaining three share row 2 as columns 0 to
    // 2, giving the payment, principal and interest totals. FillScheduleGrid writes them by the
    // same positions.
    for (int i = 0; i < 5; ++i) {
        paybackLabels_[static_cast<std::size_t>(i)] = Label(names[i]);
        if (i < 2)
            labels->addWidget(paybackLabels_[static_cast<std::size_t>(i)], i, 0, 1, 3);
        else
            labels->addWidget(paybackLabels_[static_cast<std::size_t>(i)], 2, i - 2, Qt::AlignRight);
    }
    auto* box = new QVBoxLayout(page);
    box->addLayout(top);
    box->addWidget(sgCurrPayback_, 1);
    box->addLayout(labels);
    auto changed = [this] {
        guarded(this, [this] {
            // Entry 0 of the list stands for all debts together and entry n for debt n. An empty
            // list gives -1, and then nothing is worked out. The rate label is of use for a single
            // debt, so it is hidden for entry 0.
            paybackDebtIndex_ = cbxDebtDes_->currentIndex();
            if (paybackDebtIndex_ >= 0) ShowCurrentPayback();
            paybackLabels_[0]->setVisible(paybackDebtIndex_ != 0);
        });
    };
    connect(cbxDebtDes_, QOverload<int>::of(&QComboBox::activated), this, changed);
    connect(rbCurrentPayment_, &QRadioButton::clicked, this, changed);
    connect(rbMinimumPayment_, &QRadioButton::clicked, this, changed);
    return page;
}

// Builds one tab for each method, with a group box for the method's fields and remarks below it.
// The check boxes drive MethodClicked, which sets the plan's method and then has UpdateMethodRules
// switch off what cannot be combined with it.
QWidget* TadvDebtAdviser::BuildPlansPage()
{
    MethodControls& m = *m_;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tbcPlans"));
    m.lDrmLoanPaidOff = Label("lDrmLoanPaidOff");
    m.ltotInterest = Label("ltotInterest");
    for (QLabel* l : {m.lDrmLoanPaidOff, m.ltotInterest}) l->setWordWrap(true);
    m.tabs = new QTabWidget;
    m.tabs->setObjectName(QStringLiteral("pgConsolidationOptions"));
    // A method's tab: its group with the method's check box on the first row of the group's grid.
    struct Tab {
        QVBoxLayout* page;
        QGridLayout* grid;
    };
    // The check box and the group box are returned through the reference arguments, straight into
    // m_, and span is the number of grid columns the check box takes. The caption serves both as
    // the tab's title and as the check box's text.
    auto tab = [&](const char* name, const char* caption, const char* group, const char* checkName, QCheckBox*& check,
                   QGroupBox*& box, int span) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        m.tabs->addTab(w, qtr(caption));
        box = new QGroupBox;
        box->setObjectName(QString::fromLatin1(group));
        check = Check(checkName, qtr(caption));
        check->setParent(box);
        auto* v = new QVBoxLayout(w);
        v->addWidget(box);
        auto* grid = new QGridLayout(box);
        grid->addWidget(check, 0, 0, 1, span);
        return Tab{v, grid};
    };
    // Level payment
    Tab t = tab("tbcLevelMthd", N_("Level Payment Method"), "gbxLevelPmtMthd", "chkLevelPmtMthd", m.chkLevel, m.gbxLevel, 1);
    QVBoxLayout* v = t.page;
    {
        auto* text = new QLabel(qtr("All debts are paid with one level total payment; as each debt is paid off, its "
                                    "payment rolls over to the next debt."), m.gbxLevel);
        text->setWordWrap(true);
        t.grid->addWidget(text, 1, 0);
    }
    // The remarks are placed in the tab's layout and not in the group, so they stay readable when
    // the group's children are disabled, which is just when they have to tell the user what to
    // uncheck.
    m.Label16 = Note("Label16", N_("Note: If you select the \"Loan Consolidation Method\" or \"Meet a Goal\" then this option will not be available."));
    m.Label17 = Note("Label17", N_("Note: Uncheck the \"Loan Consolidation Method\" to use this option."));
    m.Label34 = Note("Label34", N_("Note: On the \"Current Payback\" page, the \"Payment Option\" is set to \"Current Payment\"."));
    m.Label36 = Note("Label36", N_("Therefore, the level payment amount will be the sum of all the current payments."));
    m.Label32 = Note("Label32", N_("Note: On the \"Current Payback\" page, the \"Payment Option\" is set to \"Minimum Payment\"."));
    m.Label33 = Note("Label33", N_("Therefore, the level payment amount will be the sum of all the minimum payments."));
    for (QLabel* l : {m.Label16, m.Label17, m.Label34, m.Label36, m.Label32, m.Label33}) v->addWidget(l);
    v->addStretch();
    // Consolidation
    t = tab("tbcConsolidationMthd", N_("Loan Consolidation Method"), "gbxConsolidationMthd", "chkConsolidationMthd",
            m.chkConsolidation, m.gbxConsolidation, 2);
    v = t.page;
    {
        QGroupBox* g = m.gbxConsolidation;
        QGridLayout* grid = t.grid;
        m.edConsolidationRate = NumEdit("edConsolidationRate", 3, 4, false, true);
        // Gets no text here: UpdateTotals writes its caption, because that includes the present
        // total balance. The three radio buttons share the group as parent, and Qt keeps one of
        // them checked at a time on that basis.
        m.rbFullBalance = new QRadioButton(g);
        m.rbFullBalance->setObjectName(QStringLiteral("rbFullBalance"));
        m.rbHigherIntRate = new QRadioButton(qtr(" (B) New loan is for the full balance of all the debts at this loan's interest rate or higher."), g);
        m.rbHigherIntRate->setObjectName(QStringLiteral("rbHigherIntRate"));
        m.rbThisAmt = new QRadioButton(qtr(" (C) New loan is for this amount:"), g);
        m.rbThisAmt->setObjectName(QStringLiteral("rbThisAmt"));
        m.edConsolidationAmt = NumEdit("edConsolidationAmt", 8, 2, true, false);
        m.edConsolidationPmt = NumEdit("edConsolidationPmt", 8, 2, true, false);
        m.edConsolidationPeriods = NumEdit("edConsolidationPeriods", 3, 0, false, false);
        auto* rl = new QLabel(qtr("Interest rate of the new loan?:"), g);
        grid->addWidget(rl, 1, 0);
        m.edConsolidationRate->setParent(g);
        grid->addWidget(m.edConsolidationRate, 1, 1);
        grid->addWidget(m.rbFullBalance, 2, 0, 1, 2);
        grid->addWidget(m.rbHigherIntRate, 3, 0, 1, 2);
        grid->addWidget(m.rbThisAmt, 4, 0);
        m.edConsolidationAmt->setParent(g);
        grid->addWidget(m.edConsolidationAmt, 4, 1);
        auto* pl = new QLabel(qtr("New Payment Amount?:"), g);
        grid->addWidget(pl, 5, 0);
        m.edConsolidationPmt->setParent(g);
        grid->addWidget(m.edConsolidationPmt, 5, 1);
        auto* nl = new QLabel(qtr("or    Number of Periods (#)?:"), g);
        grid->addWidget(nl, 6, 0);
        m.edConsolidationPeriods->setParent(g);
        grid->addWidget(m.edConsolidationPeriods, 6, 1);
    }
    m.Label3 = Note("Label3", N_("Note: If you select the \"Level Payment Method\" or \"Meet a Goal\" then this option will not be available."));
    m.Label15 = Note("Label15", N_("Note: Uncheck the \"Level Payment Method\" to use this option."));
    v->addWidget(m.Label3);
    v->addWidget(m.Label15);
    v->addStretch();
    // Extra payments
    t = tab("tbcExtraMthd", N_("Extra Payment Method"), "gbxExtraPmtMthd", "chkExtraPmtMthd", m.chkExtra, m.gbxExtra, 6);
    v = t.page;
    {
        QGroupBox* g = m.gbxExtra;
        QGridLayout* grid = t.grid;
        m.chkPayEachMonth = Check("chkPayEachMonth", qtr("Pay this extra amount each month:"));
        m.chkPayEachMonth->setParent(g);
        m.edPayExtraEachMonth = NumEdit("edPayExtraEachMonth", 8, 2, true, false);
        m.edPayExtraEachMonth->setParent(g);
        grid->addWidget(m.chkPayEachMonth, 1, 0, 1, 3);
        grid->addWidget(m.edPayExtraEachMonth, 1, 3, 1, 3);
        m.lOR = new QLabel(qtr("or"), g);
        m.lOR->setObjectName(QStringLiteral("lOR"));
        grid->addWidget(m.lOR, 2, 0);
        m.chkPayExtrathisMonth = Check("chkPayExtrathisMonth", qtr("Pay these extra amounts in these months"));
        m.chkPayExtrathisMonth->setParent(g);
        grid->addWidget(m.chkPayExtrathisMonth, 3, 0, 1, 6);
        const char* monthNames[] = {N_("Jan"), N_("Feb"), N_("Mar"), N_("Apr"), N_("May"), N_("Jun"),
                                    N_("Jul"), N_("Aug"), N_("Sep"), N_("Oct"), N_("Nov"), N_("Dec")};
        for (int i = 0; i < 12; ++i) {
            // The object names are made from the untranslated month, such as edJan and lJan, so
            // they stay the same in each language; the visible label is translated.
            const std::string edit = std::string("ed") + monthNames[i], label = std::string("l") + monthNames[i];
            auto& e = m.months[static_cast<std::size_t>(i)];
            e = NumEdit(edit.c_str(), 8, 2, true, false);
            e->setParent(g);
            auto*& ml = m.monthLabels[static_cast<std::size_t>(i)];
            ml = new QLabel(qtr(monthNames[i]), g);
            ml->setObjectName(QString::fromStdString(label));
            ml->setBuddy(e);
            // The months fill two blocks of six rows below the check boxes. August, index 7, lands
            // in row 4 + 1 = 5 with its label in column 3 and its field in column 4.
            const int r = 4 + i % 6, c = (i / 6) * 3;
            grid->addWidget(ml, r, c);
            grid->addWidget(e, r, c + 1);
        }
    }
    v->addStretch();
    // Meet a goal
    t = tab("tbcMeetAGoal", N_("Meet a Goal Method"), "gbxMeetAGoal", "chkMeetAGoalMthd", m.chkGoal, m.gbxGoal, 2);
    v = t.page;
    {
        QGroupBox* g = m.gbxGoal;
        QGridLayout* grid = t.grid;
        m.edGoalDate = new QLineEdit(g);
        m.edGoalDate->setObjectName(QStringLiteral("edGoalDate"));
        // The mask fixes the places of the month and year: two characters, a slash, four
        // characters, with "_" for a blank. PageLeaving cuts the text by these positions, so a
        // change of the mask has to be made there as well.
        m.edGoalDate->setInputMask(QStringLiteral("99/9999;_"));
        m.edGoalDate->setMaximumWidth(90);
        auto* gl = new QLabel(qtr("Pay off all debts by (mm/yyyy):"), g);
        gl->setBuddy(m.edGoalDate);
        grid->addWidget(gl, 1, 0);
        grid->addWidget(m.edGoalDate, 1, 1);
    }
    m.Label31 = Note("Label31", N_("Note: If this method is selected then \"Level Payment\", \"Loan Consolidation\" and \"Extra Payment\" options are not available."));
    m.lUncheckOtherMthd = Note("lUncheckOtherMthd", N_("Note: Uncheck the \"Selected Method\" to use this option."));
    v->addWidget(m.Label31);
    v->addWidget(m.lUncheckOtherMthd);
    v->addStretch();
    // Reinvestment
    t = tab("tbcReinvestMthd", N_("Reinvestment Plan"), "gbxReinvestMthd", "chkReinvestMthd", m.chkReinvest, m.gbxReinvest, 2);
    v = t.page;
    {
        QGroupBox* g = m.gbxReinvest;
        QGridLayout* grid = t.grid;
        m.edReinvest = NumEdit("edReinvest", 3, 4, false, true);
        m.edReinvest->setParent(g);
        grid->addWidget(new QLabel(qtr("Estimated rate of return on investments:"), g), 1, 0);
        grid->addWidget(m.edReinvest, 1, 1);
        m.edReinvest->setEnabled(false);
    }
    v->addStretch();

    auto* box = new QVBoxLayout(page);
    box->addWidget(m.lDrmLoanPaidOff);
    box->addWidget(m.ltotInterest);
    box->addWidget(m.tabs, 1);

    // toggled fires for changes made from code too, so setting these boxes in RecordToForm also
    // brings the plan's method and the enabled fields into line.
    for (QCheckBox* c : {m.chkLevel, m.chkConsolidation, m.chkExtra, m.chkGoal, m.chkReinvest})
        connect(c, &QCheckBox::toggled, this, [this, c] { guarded(this, [&] { MethodClicked(c); }); });
    // The two ways to pay extra exclude each other when the user clicks one; a plan shown from its record
    // keeps its own, neither included.
    connect(m.chkPayEachMonth, &QCheckBox::toggled, this, [this] {
        guarded(this, [this] {
            // The other box's handler sets this one to the opposite in turn. That is the state it
            // already has, so Qt emits nothing further and the exchange ends after one round.
            if (!showing_)
                m_->chkPayExtrathisMonth->setChecked(!m_->chkPayEachMonth->isChecked());
            m_->edPayExtraEachMonth->setEnabled(m_->chkPayEachMonth->isChecked() && m_->chkPayEachMonth->isEnabled());
        });
    });
    connect(m.chkPayExtrathisMonth, &QCheckBox::toggled, this,
            [this] { guarded(this, [this] { UpdateExtraSwitches(m_->chkPayExtrathisMonth); }); });
    for (QRadioButton* r : {m.rbFullBalance, m.rbHigherIntRate, m.rbThisAmt})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // Choosing one radio button fires twice, once for the button going off and once for
            // the one going on; acting on the second alone reads the group when the choice is
            // complete.
            if (on) guarded(this, [this] { ConsolidationOptionClicked(); });
        });
    connect(m.tabs, &QTabWidget::currentChanged, this, [this] { guarded(this, [this] { UpdateExtraSwitches(m_->chkExtra); }); });
    // No signal has fired yet at this point, so the starting state is set by hand: the extra
    // fields are off, and so are the consolidation choices below until their method is ticked.
    UpdateExtraSwitches(m.chkExtra);
    for (QRadioButton* r : {m.rbFullBalance, m.rbHigherIntRate, m.rbThisAmt}) r->setEnabled(false);
    m.edConsolidationAmt->setEnabled(false);
    return page;
}

// Builds the page for the plan's schedule, alike in layout to the current payback page but with
// seven columns and no payment options, since those belong to the methods page.
QWidget* TadvDebtAdviser::BuildResultsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgResults"));
    cbxDebtDesResult_ = List("cbxDebtDesResult");
    auto* top = new QHBoxLayout;
    auto* l = new QLabel(qtr("Debt &Description?:"));
    l->setBuddy(cbxDebtDesResult_);
    top->addWidget(l);
    top->addWidget(cbxDebtDesResult_, 1);
    sgResults_ = BuildScheduleGrid("sgResults", 7);
    const char* names[] = {"lIntRate", "lNumPeriods", "lTotPmt", "lTotPrincipal", "lTotInt"};
    auto* labels = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        resultLabels_[static_cast<std::size_t>(i)] = Label(names[i]);
        if (i < 2)
            labels->addWidget(resultLabels_[static_cast<std::size_t>(i)], i, 0, 1, 3);
        else
            labels->addWidget(resultLabels_[static_cast<std::size_t>(i)], 2, i - 2, Qt::AlignRight);
    }
    auto* box = new QVBoxLayout(page);
    box->addLayout(top);
    box->addWidget(sgResults_, 1);
    box->addLayout(labels);
    connect(cbxDebtDesResult_, QOverload<int>::of(&QComboBox::activated), this, [this] {
        guarded(this, [this] {
            // Follows the same numbering as the payback list: 0 for all debts, n for debt n.
            // ShowReductionResults works the plan out again before filling the grid, so a choice
            // made here always shows the methods as now ticked.
            resultDebtIndex_ = cbxDebtDesResult_->currentIndex();
            paybackView_ = 0;
            if (resultDebtIndex_ >= 0) ShowReductionResults();
            resultLabels_[0]->setVisible(resultDebtIndex_ != 0);
        });
    });
    return page;
}

QWidget* TadvDebtAdviser::BuildAnalysisPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tbcAnalysis"));
    // Each read-only field is known afterwards by its object name: ShowAnalysis finds it through
    // that name, so a name changed here leaves its field unfilled there.
    auto value = [this](const char* name) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        analysisValues_.push_back(e);
        return e;
    };
    auto* info = new QFormLayout;
    info->addRow(qtr("Number of Debts:"), value("edNoOfLoans"));
    info->addRow(qtr("All Payments Start:"), value("edtStartMonth"));
    info->addRow(qtr("Plan:"), value("edtPlan"));
    info->addRow(qtr("Balance of all Debts:"), value("edAllDebtsBalance"));
    info->addRow(qtr("Current Payment of all Debts:"), value("edAllDebtsCurrentPmt"));
    info->addRow(qtr("Minimum Payment of all Debts:"), value("edAllDebtsMinPmt"));
    info->addRow(qtr("Reinvestment Amount:"), value("edReinvestmentAmount"));
    // The four names are the fields for the whole number of months, the years, the months left
    // over, and the date. Both payoff boxes are made by this one function so that they stay alike.
    auto payoff = [&](const char* caption, const char* months, const char* years, const char* rest, const char* date) {
        auto* g = new QGroupBox(Framed(qtr(caption)));
        auto* f = new QFormLayout(g);
        f->addRow(qtr("Months Required:"), value(months));
        auto* yr = new QHBoxLayout;
        yr->addWidget(value(years));
        yr->setSpacing(4);
        yr->addWidget(new QLabel(qtr("Yrs")));
        yr->addWidget(value(rest));
        yr->addWidget(new QLabel(qtr("Mos")));
        f->addRow(qtr("or"), yr);
        f->addRow(qtr("Debt Free Date:"), value(date));
        return g;
    };
    QGroupBox* normal = payoff(N_("Normal Payoff"), "edNPMonthsRequired", "edNPYr", "edNPMonths", "edtNPDate");
    normal->setObjectName(QStringLiteral("gbxNormalPayoff"));
    QGroupBox* accel = payoff(N_("Accelerated Payoff"), "edAPMonthsRequired", "edAPYR", "edAPMonths", "edtAPDate");
    accel->setObjectName(QStringLiteral("gbxAcceleratedPayoff"));
    // The series added first is number 0 and takes the normal payback; number 1 takes the plan.
    // ShowAnalysis adds its points by these numbers, so the order matters.
    auto chart = [](const char* name, const char* title, const char* normalName, const char* accelName) {
        auto* c = new platform::chart::Chart;
        c->setObjectName(QString::fromLatin1(name));
        c->setTitle({qtr(title)});
        c->addSeries(QString::fromLatin1(normalName), qtr("Normal"), platform::chart::Chart::Kind::Bar, Qt::red);
        c->addSeries(QString::fromLatin1(accelName), qtr("Accelerated"), platform::chart::Chart::Kind::Bar, Qt::green);
        c->setAxisVisible(platform::chart::Chart::Axis::Bottom, false);
        c->setMinimumSize(200, 150);
        return c;
    };
    chtTerm_ = chart("chtTerm", N_("Term"), "Series1", "Series3");
    chtInterest_ = chart("chtInterest", N_("Interest"), "BarSeries", "BarSeries4");
    // Fields for years or leftover months are narrow, the rest wide. The test is on the end of the
    // name: "edNPMonths" gets 36, while "edNPMonthsRequired" and "edtStartMonth" get 96.
    for (QLineEdit* e : analysisValues_) e->setMinimumWidth(e->objectName().endsWith("Yr") || e->objectName().endsWith("YR") ||
                                                                      e->objectName().endsWith("Months") ? 36 : 96);
    auto* groups = new QVBoxLayout;
    groups->addWidget(normal);
    groups->addWidget(accel);
    auto* top = new QHBoxLayout;
    top->addLayout(info, 1);
    top->addLayout(groups, 1);
    auto* charts = new QHBoxLayout;
    charts->addWidget(chtTerm_, 1);
    charts->addWidget(chtInterest_, 1);
    auto* box = new QVBoxLayout(page);
    box->addLayout(top);
    box->addLayout(charts, 1);
    return page;
}

QWidget* TadvDebtAdviser::BuildOptionsPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgOptions"));
    auto* layout = new QVBoxLayout(page);
    BuildChoices().AddTo(layout);
    layout->addStretch();
    return page;
}

// Makes the row of commands under the pages and the menu that Print opens. central must already
// have a vertical box layout, since the row is added to it by a cast that does not check.
void TadvDebtAdviser::BuildButtons(QWidget* central)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("btnBar"));
    btnPrior_ = AddCommandButton(row, this, "btnPrior", qtr("Pr&ior"), qtr("Prior Step"), 0, [this] { Step(-1); });
    btnNext_ = AddCommandButton(row, this, "btnNext", qtr("Ne&xt"), qtr("Next step"), 0, [this] { Step(+1); });
    AddCommands(row,
                  {.copy = [this] { btnCopyClick(); },
                   .print = [this] { btnPrintClick(); },
                   .reset =
                       [this] {
                           columnSorted_ = false;  // a new plan keeps its debts in the order of their priorities
                           Reset();
                       },
                   .undo = [this] { btnUndoClick(); }});
    static_cast<QVBoxLayout*>(central->layout())->addLayout(row);
    // A button keeps its own minimum when that is below 64 and is held to 64 otherwise, so long
    // translated captions cannot force the whole window wider. Items that are mere spacing have no
    // widget and are passed over.
    for (int i = 0; i < row->count(); ++i)
        if (QWidget* b = row->itemAt(i)->widget()) b->setMinimumWidth(std::min(b->minimumSizeHint().width(), 64));
    // Found by name among the buttons AddCommands has made. Later code uses these pointers without
    // testing them, so the names must match and the search has to follow the call.
    btnPrint_ = central->findChild<QPushButton*>(QStringLiteral("btnPrint"));
    btnCopy_ = central->findChild<QPushButton*>(QStringLiteral("btnCopy"));
    btnReset_ = central->findChild<QPushButton*>(QStringLiteral("btnReset"));
    btnUndo_ = central->findChild<QPushButton*>(QStringLiteral("btnUndo"));
    // Close reads "Close [Esc]": Esc closes, unless an open list or a grid cell being edited takes it.
    if (auto* close = central->findChild<QPushButton*>(QStringLiteral("btnClose")))
        platform::ui::closeOnEscape(this, close);
    // The first two items are kept, because btnPrintClick shows one or the other according to the
    // page; the last two are offered each time.
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("pmnuAdviserPopup"));
    auto item = [this](const char* name, const char* caption, std::function<void()> run) {
        return platform::ui::addGuardedAction(popup_, this, name, qtr(caption), QKeySequence(), std::move(run));
    };
    mnuSummaryPage_ = item("mnuSummaryPage", N_("This summary page only..."), [this] { PrintSummaryPage(); });
    mnuThisScheduleOnly_ = item("mnuThisScheduleOnly", N_("This schedule only...."), [this] { PrintScheduleOnly(); });
    item("mnuPmtSchedule", N_("Payment Schedule..."), [this] { PrintPaymentSchedule(); });
    item("mnuCompleteReport", N_("Comprehensive report... "), [this] { PrintComprehensiveReport(); });
}

void TadvDebtAdviser::BuildMenus()
{
    menuBar()->setObjectName(QStringLiteral("DebtAnalyserMenu"));
    QMenu* prefs = PreferencesMenu();
    mnuMinPmt_ = new QAction(qtr("Minimum payment defaults to current payment"), prefs);
    prefs->insertAction(ResetSizeItem(), mnuMinPmt_);
    mnuMinPmt_->setObjectName(QStringLiteral("mnuMinPmtdefaultstoCurrtPmt"));
    mnuMinPmt_->setCheckable(true);
    // Without settings the item starts unchecked. The same setting decides in ClearDebtEntry and
    // chkMinimumPaymentClick how a minimum payment is filled in.
    mnuMinPmt_->setChecked(AppInfo && AppInfo->Bool("MinPmtToCurPmt"));
    connect(mnuMinPmt_, &QAction::triggered, this, [this](bool on) { guarded(this, [&] { mnuMinPmtdefaultstoCurrtPmtClick(on); }); });
    platform::ui::addGuardedAction(prefs, this, "mnuSettings", qtr("&Settings"), QKeySequence(), [this] { mnuSettingsClick(); });

    QMenu* reports = AddOwnMenu(qtr("&Reports"), "mnuReports", TMenuPlace::AfterPreferences);
    // The plan's schedule report, from any page: the plan is worked out on its page first.
    mnuResult_ = platform::ui::addGuardedAction(reports, this, "mnuResult", qtr("Debt Reduction &Results"), QKeySequence(), [this] {
        // A plan without debts has no schedule to report, so nothing happens, not even a change of
        // page.
        if (buffer_->DebtCount() == 0) return;
        if (pages_->currentIndex() != pResults) pages_->setCurrentIndex(pResults);
        // The page is asked for again because the change may not have taken place, for instance
        // when PageLeaving refuses the goal date. Nothing is printed then.
        if (pages_->currentIndex() == pResults) PrintScheduleOnly();
    });
    mnuPaymentSchedule_ = platform::ui::addGuardedAction(reports, this, "mnuPaymentSchedule", qtr("Payment Schedule"),
                                                         QKeySequence(), [this] { PrintPaymentSchedule(); });
    mnuPrint_ = platform::ui::addGuardedAction(reports, this, "mnuPrint", qtr("&Comprehensive Report..."),
                                               QKeySequence(Qt::CTRL | Qt::Key_P), [this] { Print(); });

    QMenu* nav = AddOwnMenu(qtr("&Navigate"), "mnuNavigate", TMenuPlace::AfterPreferences);
    // The page number is captured by value, since the action runs long after this method has
    // returned. Going through setCurrentIndex means that a menu jump passes the same checks as a
    // click on the tab.
    auto go = [&](const char* name, const char* caption, int page) {
        platform::ui::addGuardedAction(nav, this, name, qtr(caption), QKeySequence(), [this, page] { pages_->setCurrentIndex(page); });
    };
    go("mnuCurrPayBack", N_("&Current Payback"), pCurrPayBack);
    go("mnuDebtReductionMethods", N_("Debt &Reduction Methods"), pPlans);
    go("mnuDebt", N_("&Debts"), pDebts);
    nav->addSeparator();
    go("mnuAnalysis", N_("Analysis"), pAnalysis);
    go("mnuDebtResults", N_("Debt Reduction &Results"), pResults);
    nav->addSeparator();
    go("mnuOptions", N_("&Options"), pOptions);
    nav->addSeparator();
    platform::ui::addGuardedAction(nav, this, "mnuNext", qtr("&Next"), QKeySequence(), [this] { Step(+1); });
    platform::ui::addGuardedAction(nav, this, "mnuPrior", qtr("&Prior"), QKeySequence(), [this] { Step(-1); });
}

// ---- the window ----

bool TadvDebtAdviser::Modified() { return Documents().State().Modified(); }

// Brings the window to its starting state for the document now in buffer_. The old selection has
// to go first, because the grid filling below looks the selected debt up in the plan.
void TadvDebtAdviser::DocumentShown()
{
    currentDebt_ = nullptr;
    editMode_ = emBrowsing;
    btnSave_->setEnabled(false);
    if (buffer_->Method == dmNone)
        for (QLabel* l : {m_->lUncheckOtherMthd, m_->Label17, m_->Label15}) l->setVisible(false);
    // Refills the grid without changing the stored sorting. The mode is already browsing here, so
    // the filling also selects a debt when there is one and shows it in the entry fields.
    SortGrid(-1);
    UpdateDebtButtons();
    m_->tabs->setCurrentIndex(0);
    sgDebts_->setCurrentCell(std::max(1, currentDebtRow_), 0);
    chkMinimumPaymentClick();
    UpdateTabs();
    pages_->selectQuietly(pDebts);
    // Called directly so that the page's focus, buttons and list are set up even when the debts
    // page was the open one already and no page change took place.
    PageEntered(pDebts);
}

// Without debts there is no schedule and no analysis, so those three pages are hidden, while the
// debts, methods and options pages stay reachable. Has to be called after each change in the
// number of debts.
void TadvDebtAdviser::UpdateTabs()
{
    const bool any = buffer_->DebtCount() > 0;
    for (int p : {pCurrPayBack, pResults, pAnalysis}) pages_->setTabVisible(p, any);
    if (mnuResult_) mnuResult_->setEnabled(any);
}

// Locks the common commands while the options page is open. PageLeaving unlocks them all on the
// way out, and PageEntered of the next page then narrows them to what that page allows.
void TadvDebtAdviser::LockButtons(bool locked)
{
    btnPrint_->setEnabled(!locked);
    const bool on = btnPrint_->isEnabled();
    if (mnuPrint_) mnuPrint_->setEnabled(on);
    for (QPushButton* b : {btnCopy_, btnReset_, btnUndo_, btnPrior_, btnNext_}) b->setEnabled(on);
}

// Carries the screen into the plan: the entry fields and methods go to rec_, and SetTransfer hands
// that to buffer_. It runs on leaving and on entering a page and before copying or saving;
// RecordToForm is the way back.
void TadvDebtAdviser::FormToRecord()
{
    EntryToRecord();
    MethodControls& m = *m_;
    TcalcDebtAdviserTransferClass& s = rec_.Stored;
    s.ConsolidationAmt = static_cast<double>(m.edConsolidationAmt->NumericValue());
    s.ConsolidationPmt = static_cast<double>(m.edConsolidationPmt->NumericValue());
    s.edConsolidationRateValue = static_cast<double>(m.edConsolidationRate->NumericValue());
    const long double periods = std::round(m.edConsolidationPeriods->NumericValue());
    // The range is tested before the cast, because converting a number that does not fit the
    // integer is undefined. 36.4 becomes 36; a value that is not finite, or a million and more,
    // becomes 0.
    s.edConsolidationPeriodsValue = std::isfinite(periods) && std::fabs(periods) < 1e6 ? static_cast<std::int32_t>(periods) : 0;
    s.chkLevelValue = m.chkLevel->isChecked();
    s.chkConsolidationValue = m.chkConsolidation->isChecked();
    s.chkExtraPmtValue = m.chkExtra->isChecked();
    s.chkGoalperiodValue = m.chkGoal->isChecked();
    s.chkReinvestValue = m.chkReinvest->isChecked();
    // displayText keeps the mask's blanks, so an unfinished date is stored with its gaps in place
    // and the month and year keep their positions.
    s.edGoalDateValue = m.edGoalDate->displayText().toStdString();
    s.chkPayEachMonthValue = m.chkPayEachMonth->isChecked();
    s.chkPayExtrathisMonthValue = m.chkPayExtrathisMonth->isChecked();
    s.edPayEachMonthValue = static_cast<double>(m.edPayExtraEachMonth->NumericValue());
    s.Reinvest = static_cast<float>(m.edReinvest->NumericValue());
    s.PmtMthd = rbMinimumPayment_->isChecked() ? 1 : 0;
    s.rbFullBalanceValue = m.rbFullBalance->isChecked();
    s.rbHigherIntRateValue = m.rbHigherIntRate->isChecked();
    s.rbThisAmtValue = m.rbThisAmt->isChecked();
    // The month amounts are the user's whether the method is ticked or not (a plan without it keeps them
    // for later); while it is ticked they are what it pays: one amount each month, or the months as typed.
    for (std::size_t i = 0; i < 12; ++i) {
        const double typed = static_cast<double>(m.months[i]->NumericValue());
        // With Extra ticked and 50 for each month, all twelve entries become 50. With the separate
        // months chosen the typed amounts stand, and with neither way chosen they are all 0, so
        // the plan pays nothing extra.
        if (!s.chkExtraPmtValue)
            s.MonthlyExtra[i] = typed;
        else if (s.chkPayEachMonthValue)
            s.MonthlyExtra[i] = s.edPayEachMonthValue;
        else
            s.MonthlyExtra[i] = s.chkPayExtrathisMonthValue ? typed : 0.0;
    }
    // One amount each month fills the months the plan keeps, and so the months shown (they are off meanwhile).
    if (s.chkExtraPmtValue && s.chkPayEachMonthValue) {
        for (std::size_t i = 0; i < 12; ++i) {
            // Signals are held back so that filling the fields from here does not look like the
            // user's typing.
            const QSignalBlocker quiet(m.months[i]);
            m.months[i]->SetNumericValue(s.MonthlyExtra[i]);
        }
    }
    // The grid counts its rows from 1 because of the title row, the plan counts its debts from 0:
    // row 1 is debt 0. Set before SetTransfer, so that the plan already knows the selection when
    // it takes the record.
    buffer_->SelectedDebt = sgDebts_->currentRowIndex() - 1;
    buffer_->SetTransfer(rec_);
}

// Copies the entry fields to rec_ alone; no debt changes until CommitDebt has checked the values.
// The percentage stays as typed here, 2 for two per cent, whereas a debt holds it as a fraction.
void TadvDebtAdviser::EntryToRecord()
{
    rec_.Description = edNameOfDebt_->text().toStdString();
    rec_.CurrentPmt = static_cast<double>(edCurrentPayment_->NumericValue());
    rec_.Balance = static_cast<double>(edDebtBalance_->NumericValue());
    rec_.InterestRate = static_cast<float>(edInterestRate_->NumericValue());
    rec_.MinimumPmtPrcnt = static_cast<double>(edMinimumPaymentPercent_->NumericValue());
    rec_.MinimumPmt = static_cast<double>(edMinimumPayment_->NumericValue());
    bool outOfRange = false;
    // The range flag is not used at this point. CheckDueDay asks the same function and tells the
    // user, and CommitDebt calls it first, so the day read here is then already corrected.
    rec_.PmtDueDay = DebtDueDay(edPmtDueDay_->NumericValue(), outOfRange);
    // A list with nothing selected gives -1, which is taken as the first entry so that the index
    // can be stored as a frequency.
    rec_.cbxCmpPYRXfer = std::max(0, cbxCmpPYR_->currentIndex());
    rec_.ChkMinPmt = chkMinimumPayment_->isChecked();
}

// Shows the plan on the screen. Setting the boxes runs their handlers, which also set the plan's
// method and the enabled fields, so this does more than fill widgets.
void TadvDebtAdviser::RecordToForm()
{
    buffer_->GetTransfer(rec_);
    ShowDebtEntry();
    MethodControls& m = *m_;
    const TcalcDebtAdviserTransferClass s = rec_.Stored;  // the check boxes' handlers write the record
    // Raised after ShowDebtEntry, which clears the flag when it ends. While it is set, the
    // handlers leave the paired boxes for extra payments and the goal's unchecking of Extra alone,
    // and a field losing the focus commits nothing.
    showing_ = true;
    m.edConsolidationAmt->SetNumericValue(s.ConsolidationAmt);
    m.edConsolidationPmt->SetNumericValue(s.ConsolidationPmt);
    m.edConsolidationRate->SetNumericValue(s.edConsolidationRateValue);
    m.edConsolidationPeriods->SetNumericValue(s.edConsolidationPeriodsValue);
    m.chkLevel->setChecked(s.chkLevelValue);
    m.chkConsolidation->setChecked(s.chkConsolidationValue);
    m.chkExtra->setChecked(s.chkExtraPmtValue);
    m.chkGoal->setChecked(s.chkGoalperiodValue);
    m.chkReinvest->setChecked(s.chkReinvestValue);
    // The three states are handed over together, because Qt ignores setChecked(false) on the
    // checked button of an exclusive group; setting them one at a time could leave an earlier
    // plan's choice standing.
    ShowExclusiveChoice({{m.rbFullBalance, s.rbFullBalanceValue},
                         {m.rbHigherIntRate, s.rbHigherIntRateValue},
                         {m.rbThisAmt, s.rbThisAmtValue}});
    m.edGoalDate->setText(q(s.edGoalDateValue));
    m.edReinvest->SetNumericValue(s.Reinvest);
    m.chkPayEachMonth->setChecked(s.chkPayEachMonthValue);
    m.chkPayExtrathisMonth->setChecked(s.chkPayExtrathisMonthValue);
    (s.PmtMthd == 1 ? rbMinimumPayment_ : rbCurrentPayment_)->setChecked(true);
    m.edPayExtraEachMonth->SetNumericValue(s.edPayEachMonthValue);
    for (std::size_t i = 0; i < 12; ++i) m.months[i]->SetNumericValue(s.MonthlyExtra[i]);
    showing_ = false;
    rec_.Stored = s;
    // The list entries chosen when the plan was last closed; Closing writes them. FillDebtLists
    // takes them up when it fills the lists.
    paybackDebtIndex_ = buffer_->CurrentPaybackIdx;
    resultDebtIndex_ = buffer_->DebtReductionIdx;
    UpdateTotals();
    // Passing chkExtra makes this set enabled states without changing either of the two ways to
    // pay extra, even though showing_ is already down.
    UpdateExtraSwitches(m.chkExtra);
}

// The sums are kept in the plan as well as shown, because ShowAnalysis reads them from there. Runs
// at each filling of the grid, so any change to a debt reaches the labels and the caption of
// choice (A).
void TadvDebtAdviser::UpdateTotals()
{
    buffer_->TotalBalance = buffer_->Debts.TotalBalance();
    buffer_->TotalPayment = buffer_->Debts.TotalPayment();
    buffer_->TotalMinimumPayment = buffer_->Debts.TotalMinimumPayment();
    lTotalBalance_->setText(q(platform::text::format("%16.2m", {buffer_->TotalBalance})));
    lTotalMinPmt_->setText(q(platform::text::format("%16.2m", {buffer_->TotalMinimumPayment})));
    lTotalCurrPmt_->setText(q(platform::text::format("%16.2m", {buffer_->TotalPayment})));
    lNoOfDebts_->setText(QString::number(buffer_->DebtCount()) + ' ' + qtr("Debts"));
    m_->rbFullBalance->setText(qtr(" (A) New loan is for the full balance of all the debts.") + ' ' +
                               q(platform::text::format("%0.2m", {buffer_->TotalBalance})));
}

// Takes over what the page holds before another is shown. The steps run for each page; the switch
// adds what the next pages need from this one.
bool TadvDebtAdviser::PageLeaving(int from)
{
    FormToRecord();
    UpdateTabs();
    // An edit still open is ended as if the focus had left the field last used, which commits it.
    // EntryExit does this for an edit alone; a new debt is committed later by PageEntered.
    if (editMode_ != emBrowsing && lastKeyControl_) EntryExit(lastKeyControl_);
    std::vector<std::string> names;
    switch (from) {
        case pOptions:
            LockButtons(false);
            btnNext_->setText(qtr("Ne&xt"));
            break;
        case pDebts:
            if (buffer_->GetDebtNames(&names)) {
                // The list is filled again on each leave, since debts may have been added, removed
                // or renamed, and it keeps the place chosen before.
                FillDebtLists(cbxDebtDes_, paybackDebtIndex_, buffer_->CurrentPaybackIdx);
            }
            break;
        case pPlans: {
            if (buffer_->GetDebtNames(&names)) FillDebtLists(cbxDebtDesResult_, resultDebtIndex_, buffer_->DebtReductionIdx);
            if (m_->chkGoal->isChecked()) {
                // A month outside 1-12, or one not after the first payment, never reaches the plan.
                const QString text = m_->edGoalDate->displayText();
                // The text is cut at the mask's positions. In "6_/2031" the month part "6_" is not
                // a number, so a half-filled date fails here instead of being read as June.
                bool monthOk = false, yearOk = false;
                const int month = text.left(2).trimmed().toInt(&monthOk);
                const int year = text.mid(3, 4).trimmed().toInt(&yearOk);
                const auto first = platform::text::decodeDate(buffer_->FirstPaymentDate);
                // Months are counted through from year 0 so that the comparison works across a new
                // year. With a first payment in 12/2025, which is 24312, a goal of 01/2026 gives
                // 24313 and passes, while 12/2025 itself is refused.
                if (!monthOk || !yearOk || month < 1 || month > 12 || year * 12 + month <= first.year * 12 + first.month)
                    RaiseCashScheduleError(1038);
            }
            break;
        }
        default: break;
    }
    return true;
}

// Fills a picker with the debts' names and settles which entry is selected. index is updated too,
// so the member variable and the list agree afterwards. Selecting from code emits no activated
// signal, so no schedule is worked out here.
void TadvDebtAdviser::FillDebtLists(QComboBox* list, int& index, int fallback)
{
    std::vector<std::string> names;
    buffer_->GetDebtNames(&names);
    list->clear();
    for (const std::string& n : names) list->addItem(q(n));
    // The place chosen in this window comes first, then the one stored with the plan.
    int wanted = index >= 0 ? index : fallback;
    // With neither known, the payback list follows the debt grid: entry 0 means all debts, so grid
    // row 3 and entry 3 are the same debt. The result list starts with all debts.
    if (wanted < 0) wanted = list == cbxDebtDes_ ? std::max(0, sgDebts_->currentRowIndex()) : 0;
    // After debts were removed the old place can lie past the end; it then falls back to entry 0.
    if (wanted >= list->count()) wanted = 0;
    index = wanted;
    list->setCurrentIndex(wanted);
}

// Sets the commands for the page now open and works out what it shows. The order matters: the open
// entry is committed first, the screen is taken into the plan next, and the calculation comes
// after both.
void TadvDebtAdviser::PageEntered(int page)
{
    // PageLeaving commits an edit but not a debt being added, so such a debt is committed here. If
    // its values are refused the error leaves this method before any schedule is worked out.
    if (btnSave_->isEnabled()) CommitDebt();
    paybackView_ = 0;
    const bool any = buffer_->DebtCount() > 0;
    mnuPaymentSchedule_->setEnabled((page == pCurrPayBack || page == pResults) && any);
    btnPrior_->setEnabled(page != pDebts);
    // Next is off at the analysis page and, on the debts page, while there is no debt to go on
    // with. This also replaces whatever UpdateDebtButtons has just set during the commit.
    btnNext_->setEnabled(page != pAnalysis && (page != pDebts || any));
    for (QPushButton* b : {btnNew_, btnReset_, btnUndo_}) b->setEnabled(page == pDebts);
    btnPrint_->setEnabled(any && (page == pCurrPayBack || page == pResults || page == pAnalysis));
    btnCopy_->setEnabled(page == pCurrPayBack || page == pResults);
    if (mnuPrint_) mnuPrint_->setEnabled(btnPrint_->isEnabled());
    btnNext_->setText(qtr("Ne&xt"));
    FormToRecord();
    switch (page) {
        case pDebts:
            // Refilling shows a priority order that was changed while another page was open.
            SortGrid(-1);
            edNameOfDebt_->setFocus();
            break;
        case pCurrPayBack:
            if (any) {
                paybackView_ = 1;
                // The list is normally filled on leaving the debts page; it is empty when this
                // page is reached another way, for example from a later page after a document was
                // read.
                if (cbxDebtDes_->count() == 0) FillDebtLists(cbxDebtDes_, paybackDebtIndex_, buffer_->CurrentPaybackIdx);
                ShowCurrentPayback();
                cbxDebtDes_->setFocus();
            }
            break;
        case pPlans:
            // The sentences speak of the debts shown however the page is reached: the current payback is
            // worked out first, as its own page works it out.
            if (any) RunCurrentPayback();
            // Reads the figures the current payback has left in the plan, so it has to follow the
            // calculation above.
            ShowMethodSummary();
            break;
        case pResults:
            if (cbxDebtDesResult_->count() == 0 && any) FillDebtLists(cbxDebtDesResult_, resultDebtIndex_, buffer_->DebtReductionIdx);
            if (any) {
                if (cbxDebtDesResult_->currentIndex() < 0) cbxDebtDesResult_->setCurrentIndex(0);
                resultDebtIndex_ = cbxDebtDesResult_->currentIndex();
                ShowReductionResults();
                cbxDebtDesResult_->setFocus();
            }
            break;
        case pAnalysis:
            // Reached straight from the methods page the figures are those of the plan as it now stands:
            // the current payback and the plan are worked out as their own pages work them out.
            if (any) {
                // Both calculations run through the same Calculate of the plan, and the plan comes
                // second so that the buffer is left in the state of the plan's result. RunPlan
                // raises when no method is ticked, and the analysis is then not filled.
                RunCurrentPayback();
                RunPlan();
            }
            ShowAnalysis();
            break;
        case pOptions: LockButtons(true); break;
        default: break;
    }
}

// Goes to the next shown page in the given direction, passing over pages that UpdateTabs has
// hidden. A negative answer means there is none, and the page stays.
void TadvDebtAdviser::Step(int direction)
{
    const int to = pages_->nextVisible(pages_->currentIndex(), direction, true);
    if (to >= 0) pages_->setCurrentIndex(to);
}

// Serves both Cancel and Undo. Adding a debt does not clear currentDebt_, so cancelling it brings
// back the debt that was selected before.
void TadvDebtAdviser::btnUndoClick()
{
    RecordToForm();
    btnSave_->setEnabled(false);
    // Set before the grid is filled, because FillDebtGrid selects a debt and shows it in the
    // fields just while browsing.
    editMode_ = emBrowsing;
    UpdateDebtButtons();
    FillDebtGrid();
}

void TadvDebtAdviser::btnCopyClick()
{
    FormToRecord();
    // Tells the plan which of the two schedules is meant. It is set at each copy, because the last
    // calculation may have left it for the other page.
    buffer_->CurrentPaybackOnly = pages_->currentIndex() == pCurrPayBack;
    platform::ui::Clipboard::setText(buffer_->CopyToClipboard());
}

void TadvDebtAdviser::btnPrintClick()
{
    // The analysis page has figures and no schedule, the schedule pages the reverse, so one of the
    // first two items is offered and the other hidden.
    const bool analysis = pages_->currentIndex() == pAnalysis;
    mnuSummaryPage_->setVisible(analysis);
    mnuThisScheduleOnly_->setVisible(!analysis);
    if (platform::ui::errorSink()) return;  // tests look at the items without the menu's own loop
    popup_->popup(btnPrint_->mapToGlobal(QPoint(btnPrint_->width() / 2, 0)));
}

void TadvDebtAdviser::mnuMinPmtdefaultstoCurrtPmtClick(bool checked)
{
    if (AppInfo) AppInfo->SetBool("MinPmtToCurPmt", checked);
}

// Takes nothing over unless the dialog reports a change. The start date is stored as text; nothing
// is worked out again here, as the schedule pages do that on being entered.
void TadvDebtAdviser::mnuSettingsClick()
{
    TfrmDebtsSettings dialog(this);
    dialog.Setup(buffer_->PriorityPayOffMthd, buffer_->strStartDate);
    dialog.exec();
    if (!dialog.SettingsChanged) return;
    if (dialog.GetPriority() != buffer_->PriorityPayOffMthd) {
        buffer_->PriorityPayOffMthd = dialog.GetPriority();
        // When the user sets the priorities the numbers the debts have now are kept as a starting
        // point, so they are not applied anew. The other settings work them out and refill the
        // grid at once.
        if (buffer_->PriorityPayOffMthd != kUserOverridePriority) ReapplyPriority();
    }
    buffer_->strStartDate = dialog.GetStartText();
}

// Watches the entry fields so that a keystroke or a click begins an edit and a lost focus ends it.
// It acts on the event and then passes it on, so the field still handles it.
bool TadvDebtAdviser::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QWidget*>(watched);
    if (!field || std::find(entryFields_.begin(), entryFields_.end(), field) == entryFields_.end())
        return TCalculatorWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Keys that just move between the fields must not start an edit.
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Shift) break;
            guarded(this, [&] {
                // The filter runs before the field gets the key. Starting the edit lifts the
                // read-only state of the description first, so the character that began the edit
                // is not lost.
                if (StartsEdit(field)) btnEditClick();
            });
            break;
        }
        case QEvent::KeyRelease:
            // Done on release, when the field already holds the new figure. While the minimum
            // payment has no value of its own and the preference is on, it follows the current
            // payment as it is typed.
            if (field == edCurrentPayment_ && !chkMinimumPayment_->isChecked() && AppInfo && AppInfo->Bool("MinPmtToCurPmt"))
                edMinimumPayment_->SetNumericValue(edCurrentPayment_->NumericValue());
            break;
        case QEvent::MouseButtonPress:
            // The press comes before the click, so the edit is already open when the click handler
            // changes the minimum payment.
            if (field == chkMinimumPayment_)
                guarded(this, [&] {
                    if (StartsEdit(field)) btnEditClick();
                });
            break;
        case QEvent::FocusOut:
            // Filling the fields and committing can both move the focus. The two flags keep such a
            // change from being taken for the user leaving a field, which would start a commit
            // inside another.
            if (!showing_ && !committing_) guarded(this, [&] { EntryExit(field); });
            break;
        default: break;
    }
    return TCalculatorWindow::eventFilter(watched, event);
}

// ---- debts ----

TLoanClass* TadvDebtAdviser::DebtOfRow(int row) { return buffer_->GetDebt(row); }

// Writes the debts in the plan's present order, finds the selected one again at its new row, and
// refreshes the totals. It is the one place where the grid's body is filled.
void TadvDebtAdviser::FillDebtGrid()
{
    const int count = buffer_->DebtCount();
    // At least one body row is kept, so an empty plan has two rows in all and the clearing below
    // leaves a blank line.
    sgDebts_->setRowCount(std::max(2, count + 1));
    sgDebts_->clearBody();
    for (int i = 1; i <= count; ++i) {
        const TLoanClass& d = *buffer_->GetDebt(i);
        // Stored as plain figures without a currency sign; DebtGridLook dresses them when they are
        // drawn. Row i holds debt i, counted from 1, because row 0 has the titles.
        sgDebts_->setRow(i, {q(d.Description), q(platform::text::formatFloat("0.00", d.Balance)),
                             q(platform::text::formatFloat("0.00", d.MinimumPmt)),
                             q(platform::text::formatFloat("0.00", d.Payment0())),
                             q(platform::text::formatFloat("0.00", d.Rate0())), QString::asprintf("%2d", d.Priority)});
    }
    // The pointer is looked up in the plan, since sorting moves debts and the row number alone
    // would then name another one. A result of 0 means that no debt is selected or that it is no
    // longer in the plan.
    const int row = currentDebt_ ? buffer_->IndexOfDebt(currentDebt_) + 1 : 0;
    currentDebt_ = row > 0 ? buffer_->GetDebt(row) : nullptr;
    if (row > 0) {
        currentDebtRow_ = row;
        sgDebts_->setCurrentCell(row, std::max(0, sgDebts_->currentColIndex()));
    } else if (count > 0 && editMode_ == emBrowsing) {
        // With the selected debt gone, the selection stays near its old place: after the third of
        // three debts is deleted, row 3 is brought down to row 2. The count is tested first
        // because clamp needs an upper bound of at least 1.
        currentDebtRow_ = std::clamp(currentDebtRow_, 1, count);
        currentDebt_ = buffer_->GetDebt(currentDebtRow_);
        sgDebts_->setCurrentCell(currentDebtRow_, 0);
    }
    UpdateTotals();
    // Skipped while a debt is being added or edited, so that refilling the grid does not wipe out
    // what has been typed.
    if (editMode_ == emBrowsing) ShowDebtEntry();
    if (pages_->currentIndex() == pCurrPayBack) btnNext_->setEnabled(count > 0);
    ApplyGridBanding();
}

// Shows the selected debt, or the values in rec_ when none is selected. showing_ is up meanwhile,
// so that the focus and check box handlers do not take the filling for the user's work.
void TadvDebtAdviser::ShowDebtEntry()
{
    showing_ = true;
    if (const TLoanClass* d = currentDebt_) {
        edNameOfDebt_->setText(q(d->Description));
        edCurrentPayment_->SetNumericValue(d->Payment0());
        edDebtBalance_->SetNumericValue(d->Balance);
        edInterestRate_->SetNumericValue(d->Rate0());
        cbxCmpPYR_->setCurrentIndex(d->CompoundingFrequency);
        // A debt holds the percentage as a fraction: 0.02 is shown as 2. CommitDebt divides by 100
        // on the way back, and rec_ in the other branch already holds it as typed.
        edMinimumPaymentPercent_->SetNumericValue(static_cast<long double>(d->MinimumPmtPrcnt) * 100);
        chkMinimumPayment_->setChecked(d->ChkMinPmt);
        edMinimumPayment_->SetNumericValue(d->MinimumPmt);
        edPmtDueDay_->SetNumericValue(d->PmtDueDay);
    } else {
        edNameOfDebt_->setText(q(rec_.Description));
        edCurrentPayment_->SetNumericValue(rec_.CurrentPmt);
        edDebtBalance_->SetNumericValue(rec_.Balance);
        edInterestRate_->SetNumericValue(rec_.InterestRate);
        cbxCmpPYR_->setCurrentIndex(rec_.cbxCmpPYRXfer);
        edMinimumPaymentPercent_->SetNumericValue(rec_.MinimumPmtPrcnt);
        chkMinimumPayment_->setChecked(rec_.ChkMinPmt);
        edMinimumPayment_->SetNumericValue(rec_.MinimumPmt);
        edPmtDueDay_->SetNumericValue(rec_.PmtDueDay);
    }
    const bool own = chkMinimumPayment_->isChecked();
    edMinimumPayment_->setEnabled(own);
    lMinimumPayment_->setEnabled(own);
    showing_ = false;
}

// Empties the fields for a new debt without touching any debt or rec_.
void TadvDebtAdviser::ClearDebtEntry()
{
    showing_ = true;
    edNameOfDebt_->clear();
    for (TcoNumEdit* e : {edInterestRate_, edCurrentPayment_, edDebtBalance_, edMinimumPayment_, edMinimumPaymentPercent_})
        e->SetNumericValue(0);
    cbxCmpPYR_->setCurrentIndex(6);
    // With the preference on, the box starts unticked, so the minimum payment follows the current
    // payment; without it, the new debt starts with a minimum of its own to be typed.
    chkMinimumPayment_->setChecked(!(AppInfo && AppInfo->Bool("MinPmtToCurPmt")));
    // The due day is not cleared: a valid one from the debt shown before is kept for the next, and
    // 0 becomes 1, the lowest day allowed.
    if (edPmtDueDay_->NumericValue() < 1) edPmtDueDay_->SetNumericValue(1);
    edMinimumPayment_->setEnabled(chkMinimumPayment_->isChecked());
    lMinimumPayment_->setEnabled(chkMinimumPayment_->isChecked());
    showing_ = false;
}

// Derives the commands from one fact, whether Save is enabled, so callers set that button first
// and call this after. Adding and deleting are off during an entry, and so are a new plan, Undo
// and Reset.
void TadvDebtAdviser::UpdateDebtButtons()
{
    const bool editing = btnSave_->isEnabled();
    const bool any = buffer_->DebtCount() > 0;
    btnAdd_->setEnabled(!editing);
    btnUndoDebt_->setEnabled(editing);
    btnDelete_->setEnabled(any && !editing);
    btnRemoveAll_->setEnabled(any && !editing);
    if (pages_->currentIndex() == pDebts) btnNext_->setEnabled(any && !editing);
    // The description can be typed in during an entry alone; the first key in it opens one through
    // eventFilter.
    edNameOfDebt_->setReadOnly(!editing);
    btnNew_->setEnabled(!editing);
    btnUndo_->setEnabled(!editing);
    btnReset_->setEnabled(!editing);
    const int page = pages_->currentIndex();
    mnuPaymentSchedule_->setEnabled(page == pCurrPayBack || page == pResults);
}

// Answers whether this input should open an edit, and remembers the field so that PageLeaving can
// end it. While a debt is being added the answer is no, so typing does not turn the new debt into
// an edit of the selected one.
bool TadvDebtAdviser::StartsEdit(QWidget* field)
{
    lastKeyControl_ = field;
    return currentDebt_ && editMode_ == emBrowsing;
}

void TadvDebtAdviser::btnEditClick()
{
    editMode_ = emEditing;
    btnSave_->setEnabled(true);
    UpdateDebtButtons();
}

void TadvDebtAdviser::btnAddClick()
{
    // Enabled first because UpdateDebtButtons reads it, which makes the description writable
    // before it gets the focus. currentDebt_ is left alone, so that Cancel can return to the debt
    // it points to.
    btnSave_->setEnabled(true);
    UpdateDebtButtons();
    ClearDebtEntry();
    editMode_ = emAdding;
    edNameOfDebt_->setFocus();
}

// A day outside 1 to 31, such as 32, brings a warning and is replaced by 1, and the focus returns
// to the field. It does not raise, so a commit that called it goes on with day 1.
void TadvDebtAdviser::CheckDueDay()
{
    bool outOfRange = false;
    DebtDueDay(edPmtDueDay_->NumericValue(), outOfRange);
    if (!outOfRange) return;
    platform::ui::ask(this, Box::Warning, qtr("'Payment Due Day' must be between 1 and 31 inclusive."));
    edPmtDueDay_->SetNumericValue(1);
    edPmtDueDay_->setFocus();
}

// Checks the entry and writes it to a new debt or to the selected one, then puts the debts in
// order again. Save, a page change, leaving a field, saving the file and closing all come through
// here.
void TadvDebtAdviser::CommitDebt()
{
    // A message box or a moved focus during the commit can lead back here by way of eventFilter;
    // the second call must do nothing.
    if (committing_) return;
    committing_ = true;
    // The destructor lowers the flag on each way out, the exception from the checks included. Left
    // up, it would block all later commits.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{committing_};
    // Runs before the record is filled, so that rec_ receives the corrected day.
    CheckDueDay();
    EntryToRecord();
    try {
        // Comes before the first change to a debt, so an entry that is refused leaves the plan as
        // it was.
        ValidateDebtEntry(*buffer_, rec_);
    } catch (...) {
        // A figure the debt does not take is not left on show as if it were taken: an edit of a debt gives
        // way to what the debt holds, so that the screen, the plan and a saved file agree. A new debt stays
        // as typed, to be put right before it is added.
        if (editMode_ == emEditing) DropDebtEdit();
        throw;
    }
    if (editMode_ == emAdding) {
        // AddDebt makes the debt from what the plan holds, so the record has to be handed over
        // first.
        FormToRecord();
        // Selected at once, so that the refilling in ReapplyPriority finds the new debt by its
        // pointer and goes to its row, wherever the order puts it.
        currentDebt_ = &buffer_->AddDebt();
        ReapplyPriority();
        currentDebtRow_ = sgDebts_->currentRowIndex();
    } else if (currentDebt_) {
        // The payment and the rate are written to entry 0 of the debt's lists, the values that the
        // grid and the entry fields show.
        TLoanClass& d = *currentDebt_;
        d.Description = rec_.Description;
        d.CompoundingFrequency = static_cast<std::uint8_t>(rec_.cbxCmpPYRXfer);
        d.Payments[0] = rec_.CurrentPmt;
        d.Balance = rec_.Balance;
        d.Rates[0] = rec_.InterestRate;
        d.MinimumPmt = rec_.MinimumPmt;
        d.MinimumPmtPrcnt = rec_.MinimumPmtPrcnt / 100;
        d.PmtDueDay = rec_.PmtDueDay;
        d.ChkMinPmt = rec_.ChkMinPmt;
        ReapplyPriority();
        // Read from the grid after the refilling, since a changed balance or rate can move the
        // debt to another row.
        currentDebtRow_ = sgDebts_->currentRowIndex();
    }
    btnSave_->setEnabled(false);
    // The mode changes after the grid was refilled, so the filling above did not write over the
    // entry fields.
    editMode_ = emBrowsing;
    UpdateDebtButtons();
    Documents().MarkModified();
    UpdateTabs();
    // Moving the focus takes it from an entry field while committing_ is still up, so the lost
    // focus does not start another commit.
    sgDebts_->setFocus();
}

// Shows the selected debt's own values again in place of the typed ones. Save is turned off before
// UpdateDebtButtons, which reads it.
void TadvDebtAdviser::DropDebtEdit()
{
    btnSave_->setEnabled(false);
    editMode_ = emBrowsing;
    ShowDebtEntry();
    UpdateDebtButtons();
}

// Works out the priorities anew and refills the grid. A column the user has sorted by stays in
// force, since -1 applies the stored column again.
void TadvDebtAdviser::ReapplyPriority()
{
    buffer_->ApplyPriority();
    SortGrid(-1);
}

// column -1 re-applies the stored column and direction; a title click sorts by the column, turning the
// direction round when it is the column already sorted by.
void TadvDebtAdviser::SortGrid(int column)
{
    if (column >= 0) {
        // False is ascending. The first click on Balance sorts upwards and a second one downwards;
        // a click on another column starts upwards again, as does the first click after a new
        // plan, whatever direction was stored.
        buffer_->SortOrder = columnSorted_ && column == buffer_->SortColumn ? !buffer_->SortOrder : false;
        buffer_->SortColumn = column;
        columnSorted_ = true;
    }
    // Guards against a stored column that this grid does not have; it falls back to the
    // description.
    if (buffer_->SortColumn < 0 || buffer_->SortColumn >= dcCount) buffer_->SortColumn = 0;
    // Until a title is clicked the debts stay in the order of their priorities.
    if (columnSorted_) {
        buffer_->SortByColumn(buffer_->SortColumn);
        sgDebts_->setSortArrow(buffer_->SortColumn, buffer_->SortOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    // Has to follow the sorting, because it writes the debts in the order the plan now holds them.
    FillDebtGrid();
    RenameDebtPickers();
}

// The pickers letter the debts in the grid's order: after a new order (a priority chosen on any page) they
// are lettered again, keeping the place chosen, and a schedule on show follows them.
void TadvDebtAdviser::RenameDebtPickers()
{
    // A list that is still empty has not been needed so far. It is left for PageLeaving or
    // PageEntered to fill, so starting up does not pay for it.
    if (cbxDebtDes_->count() > 0) FillDebtLists(cbxDebtDes_, paybackDebtIndex_, buffer_->CurrentPaybackIdx);
    if (cbxDebtDesResult_->count() > 0) FillDebtLists(cbxDebtDesResult_, resultDebtIndex_, buffer_->DebtReductionIdx);
    // The first sorting can happen before the pages exist, and without debts there is no schedule
    // to follow.
    if (!pages_ || buffer_->DebtCount() == 0) return;
    if (pages_->currentIndex() == pCurrPayBack && cbxDebtDes_->count() > 0) ShowCurrentPayback();
    if (pages_->currentIndex() == pResults && cbxDebtDesResult_->count() > 0) ShowReductionResults();
}

// Called as the grid's row changes. The row is remembered in any case, but during an entry the
// selected debt stays, because the commit writes to it. A blank row has no debt, and the fields
// then keep what they show.
void TadvDebtAdviser::SelectRow(int row)
{
    currentDebtRow_ = row;
    if (editMode_ != emBrowsing) return;
    currentDebt_ = buffer_->GetDebt(row);
    if (currentDebt_) ShowDebtEntry();
}

// The due day is checked for a new debt as well as for an edit. After that just an edit is
// committed on leaving a field: a new debt has further fields to be filled and waits for Save or a
// page change.
void TadvDebtAdviser::EntryExit(QWidget* field)
{
    if (field == edPmtDueDay_) CheckDueDay();
    if (editMode_ != emEditing) return;
    CommitDebt();
}

// A minimum payment of the debt's own can be typed while the box is ticked. Unticking turns the
// field off and replaces its value, by the current payment if the preference says so and by 0 if
// not.
void TadvDebtAdviser::chkMinimumPaymentClick()
{
    const bool own = chkMinimumPayment_->isChecked();
    edMinimumPayment_->setEnabled(own);
    lMinimumPayment_->setEnabled(own);
    if (!own) edMinimumPayment_->SetNumericValue(AppInfo && AppInfo->Bool("MinPmtToCurPmt") ? edCurrentPayment_->NumericValue() : 0);
}

void TadvDebtAdviser::btnDeleteClick()
{
    if (platform::ui::ask(this, Box::Warning, qtr("Are you sure you want to delete this Debt?"),
                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Deleting works on the plan's SelectedDebt, which counts from 0, so the grid row is brought
    // down by one.
    buffer_->SelectedDebt = sgDebts_->currentRowIndex() - 1;
    buffer_->DeleteDebt();
    // The pointer names a debt that no longer exists, so it is cleared before FillDebtGrid looks
    // at it. The filling then selects the debt now standing in or nearest to that row.
    currentDebt_ = nullptr;
    FillDebtGrid();
    UpdateDebtButtons();
    UpdateTabs();
    Documents().MarkModified();
}

void TadvDebtAdviser::btnRemoveAllClick()
{
    if (platform::ui::ask(this, Box::Warning, qtr("This will clear all debts") + '\n' + qtr("Continue?"),
                          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The order keeps the screen in step: the debts go, the pointer to one of them is cleared, the
    // plan's settings are reset, and then grid and fields are filled. With no debt selected the
    // fields show the reset record.
    buffer_->ClearDebts();
    currentDebt_ = nullptr;
    buffer_->ResetPlan();
    FillDebtGrid();
    RecordToForm();
    UpdateDebtButtons();
    UpdateTabs();
    // Set last, because the steps before it may mark the document as changed. The emptied plan
    // then counts as unmodified, and New Plan does not ask to save it.
    Documents().State().SetModified(false);
}

void TadvDebtAdviser::btnNewClick()
{
    // An open entry counts as unsaved work even when the document itself is not yet marked as
    // modified.
    if (Modified() || btnSave_->isEnabled()) {
        const auto answer = platform::ui::ask(
            this, Box::Confirmation,
            qtr("This will create a new debt reduction") + '\n' + qtr("plan for other debts.") + '\n' +
                qtr("Save this plan before continuing?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) return;
        // When the saving does not come about, the present plan is kept and no new one is started.
        // Answering No goes on without saving.
        if (answer == QMessageBox::Yes && !Documents().SaveToCurrent()) return;
    }
    NewPlan();
}

// Empties the plan and opens a first entry at once. Save is turned off and the mode set to
// browsing before the filling, and btnAddClick comes after RecordToForm, which would otherwise
// fill the cleared fields again.
void TadvDebtAdviser::NewPlan()
{
    setWindowTitle(Caption());
    Documents().State().Reset();
    buffer_->ClearDebts();
    columnSorted_ = false;
    currentDebt_ = nullptr;
    buffer_->ResetPlan();
    editMode_ = emBrowsing;
    btnSave_->setEnabled(false);
    FillDebtGrid();
    RecordToForm();
    btnAddClick();
    UpdateTabs();
    pages_->setCurrentIndex(pDebts);
}

// ---- methods ----

void TadvDebtAdviser::MethodClicked(QCheckBox* c)
{
    // Level, consolidation and goal share the one Method value, so unticking any of them sets it
    // to none; extra payments and reinvestment are flags of their own and can be added to a
    // method. The box passed in is the one that changed.
    MethodControls& m = *m_;
    const bool on = c->isChecked();
    if (c == m.chkLevel) buffer_->Method = on ? dmLevelPayment : dmNone;
    if (c == m.chkConsolidation) buffer_->Method = on ? dmConsolidation : dmNone;
    if (c == m.chkGoal) buffer_->Method = on ? dmMeetGoal : dmNone;
    if (c == m.chkExtra) buffer_->ExtraPayments = on;
    if (c == m.chkReinvest) buffer_->Reinvest = on ? -1 : 0;
    UpdateMethodRules(c);
    if (c == m.chkConsolidation) {
        // Consolidation needs one of its three choices. When none is set, choice (A) is taken, so
        // ticking the method alone gives a complete plan; a choice made before is kept.
        if (on && !m.rbFullBalance->isChecked() && !m.rbHigherIntRate->isChecked() && !m.rbThisAmt->isChecked()) {
            m.rbFullBalance->setChecked(true);
            buffer_->ConsolidationOption = coFullBalance;
        }
        m.edConsolidationAmt->setEnabled(on && m.rbThisAmt->isChecked());
    }
    if (c == m.chkExtra) UpdateExtraSwitches(m.chkExtra);
}

// Switches the groups and remarks so that methods which exclude each other cannot be ticked
// together. Each branch handles what depends on the box that changed, and the last part sets what
// depends on all of them.
void TadvDebtAdviser::UpdateMethodRules(QCheckBox* sender)
{
    MethodControls& m = *m_;
    const bool L = m.chkLevel->isChecked(), C = m.chkConsolidation->isChecked(), E = m.chkExtra->isChecked(),
               G = m.chkGoal->isChecked(), R = m.chkReinvest->isChecked();
    const QString levelNote = qtr("Note: Uncheck the \"Level Payment Method\" to use this option.");
    const QString consolidationNote = qtr("Note: Uncheck the \"Loan Consolidation Method\" to use this option.");
    // With level payment ticked, the consolidation group goes off and Label15 tells which box to
    // uncheck to get it back. The goal is available again just when level, consolidation and extra
    // payments are all unticked.
    if (sender == m.chkLevel) {
        m.Label3->setVisible(!L);
        m.Label15->setVisible(L);
        m.Label17->setVisible(C && !L);
        m.Label31->setVisible(!(L || C || E));
        m.lUncheckOtherMthd->setVisible(L || C || E);
        m.gbxConsolidation->setEnabled(!L);
        SetChildrenEnabled(m.gbxConsolidation, !L);
        SetChildrenEnabled(m.gbxGoal, !(E || C || L));
        m.Label15->setText(levelNote);
    } else if (sender == m.chkConsolidation) {
        m.Label16->setVisible(!C);
        m.Label17->setVisible(C && !L);
        m.Label31->setVisible(!(L || C || E));
        m.lUncheckOtherMthd->setVisible(L || C || E);
        // The group itself is switched as well as its children, since Qt treats a child of a
        // disabled parent as disabled whatever its own state says.
        m.gbxLevel->setEnabled(!C);
        SetChildrenEnabled(m.gbxLevel, !C);
        SetChildrenEnabled(m.gbxGoal, !(E || C || L));
        m.Label17->setText(consolidationNote);
        m.Label15->setVisible(G || L);
    } else if (sender == m.chkExtra) {
        SetChildrenEnabled(m.gbxGoal, !(E || C || L));
        m.Label31->setVisible(!(L || C || E));
        m.lUncheckOtherMthd->setVisible(L || C || E);
        m.Label15->setText(levelNote);
        m.Label17->setText(consolidationNote);
    } else if (sender == m.chkGoal) {
        SetChildrenEnabled(m.gbxLevel, !G);
        SetChildrenEnabled(m.gbxConsolidation, !G);
        // A click on the goal drops the extra payments; a plan shown keeps its own.
        if (!showing_) m.chkExtra->setChecked(false);
        SetChildrenEnabled(m.gbxExtra, !G);
        m.lUncheckOtherMthd->setVisible(L || C || E);
        m.Label3->setVisible(!L && !G);
        m.Label16->setVisible(!C && !G);
        const QString goalNote = qtr("Note: Uncheck the \"Meet a Goal Method\" to use this option.");
        // Unchecking Extra above can run this method again for chkExtra, and that pass writes the
        // level and consolidation texts to these two remarks. The goal's text is written
        // afterwards so that it is the one that stays.
        m.Label15->setText(goalNote);
        m.Label17->setText(goalNote);
        m.Label15->setVisible(G || L);
        m.Label17->setVisible(G || L);
    } else if (sender == m.chkReinvest) {
        m.edReinvest->setEnabled(R);
    }
    // After the goal's own unchecking of Extra, the states are read again.
    const bool e = m.chkExtra->isChecked();
    // Extra payments can go together with level or consolidation, so the pairs are tested before
    // the single methods. With none of the three ticked the text stays as it was.
    if (L && e)
        m.lUncheckOtherMthd->setText(qtr("Note: Uncheck the \"Level Payment Method\" and \"Extra Payment Method\" to use this option."));
    else if (C && e)
        m.lUncheckOtherMthd->setText(qtr("Note: Uncheck the \"Loan Consolidation Method\" and \"Extra Payment Method\" to use this option."));
    else if (L)
        m.lUncheckOtherMthd->setText(levelNote);
    else if (C)
        m.lUncheckOtherMthd->setText(consolidationNote);
    else if (e)
        m.lUncheckOtherMthd->setText(qtr("Note: Uncheck the \"Extra Payment Method\" to use this option."));
    // The three choices can be used while consolidation is ticked and neither level nor goal
    // stands in its way.
    for (QRadioButton* r : {m.rbFullBalance, m.rbHigherIntRate, m.rbThisAmt}) r->setEnabled(C && !G && !L);
}

// Sets which extra payment fields can be used from the boxes as they stand. sender tells what
// changed, because the two ways to pay are forced apart just when the monthly one was clicked.
void TadvDebtAdviser::UpdateExtraSwitches(QObject* sender)
{
    MethodControls& m = *m_;
    if (sender == m.chkPayExtrathisMonth && !showing_) m.chkPayEachMonth->setChecked(!m.chkPayExtrathisMonth->isChecked());
    // A tick counts only while the box is enabled: with a goal chosen, the extra group is off and
    // its fields must stay off, even if a plan shown from its record has Extra ticked.
    const bool extraOn = m.chkExtra->isChecked() && m.chkExtra->isEnabled();
    const bool months = m.chkPayExtrathisMonth->isChecked() && extraOn;
    for (std::size_t i = 0; i < 12; ++i) {
        m.months[i]->setEnabled(months);
        m.monthLabels[i]->setEnabled(months);
    }
    // The two boxes and the word between them follow the method itself, so they are switched when
    // Extra changes and left alone when one of the two was clicked.
    if (sender == m.chkExtra) {
        for (QWidget* w : std::initializer_list<QWidget*>{m.chkPayEachMonth, m.chkPayExtrathisMonth, m.lOR})
            w->setEnabled(extraOn);
    }
    m.edPayExtraEachMonth->setEnabled(extraOn && m.chkPayEachMonth->isChecked());
}

// Sets the plan's choice from the radio buttons, with (A) as the remainder when neither (B) nor
// (C) is on. The amount field belongs to (C) alone: under the other two it is disabled and set to
// 0.
void TadvDebtAdviser::ConsolidationOptionClicked()
{
    MethodControls& m = *m_;
    buffer_->ConsolidationOption = m.rbThisAmt->isChecked() ? coThisAmount : m.rbHigherIntRate->isChecked() ? coHigherRates : coFullBalance;
    const bool amount = m.rbThisAmt->isChecked();
    m.edConsolidationAmt->setEnabled(amount && m.chkConsolidation->isChecked());
    if (!amount) m.edConsolidationAmt->SetNumericValue(0);
}

void TadvDebtAdviser::ShowMethodSummary()
{
    MethodControls& m = *m_;
    // The two labels make one sentence: this one ends with the number of months, and the next goes
    // on with "monthly payments or by" and the date. They have to be changed and translated
    // together.
    QString paid = qtr("The total of all Payment is ") + q(platform::text::format("%8.2m", {buffer_->CurrentTotalPaid})) +
                   QStringLiteral(". ");
    if (!buffer_->UseMinimumPayments)
        paid += qtr("At the current payment rate, the loans will be paid off in ") +
                q(platform::text::format("%d", {buffer_->NormalLongestTerm}));
    else
        paid += qtr("Using the minimumm payment, the loans will be paid off in ") +
                q(platform::text::format("%4d", {buffer_->NormalLongestTerm}));
    m.lDrmLoanPaidOff->setText(paid);
    // The current payback's last month, whichever schedule the grids show.
    m.ltotInterest->setText(qtr("monthly payments or by") + ' ' + q(buffer_->PeriodDateText(buffer_->NormalLongestTerm)) + ' ' +
                            qtr("and the total interest paid will be ") +
                            q(platform::text::format("%8.2m", {buffer_->CurrentTotalInterest})) + '.');
    // Two remarks explain the level amount for current payments and two for minimum payments, so
    // one pair is shown and the other hidden.
    m.Label34->setVisible(!buffer_->UseMinimumPayments);
    m.Label36->setVisible(!buffer_->UseMinimumPayments);
    m.Label32->setVisible(buffer_->UseMinimumPayments);
    m.Label33->setVisible(buffer_->UseMinimumPayments);
}

// Gives the debts' names in the picker's own wording, so that a schedule and its list name a debt
// alike. A list not filled yet has no lines, and the names then come from the plan.
std::vector<std::string> TadvDebtAdviser::SelectorLines(const QComboBox* list) const
{
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i) lines.push_back(list->itemText(i).toStdString());
    if (lines.empty()) buffer_->GetDebtNames(&lines);
    return lines;
}

void TadvDebtAdviser::ShowCurrentPayback()
{
    // The old schedule is cleared before the calculation. Should that raise, the page is left
    // empty and not with figures that no longer fit the debts.
    sgCurrPayback_->setRowCount(1);
    for (QLabel* l : paybackLabels_) l->clear();
    paybackView_ = 1;
    RunCurrentPayback();
    // Brings the list entry down by one: entry 1 is debt 0, and entry 0 becomes -1, which stands
    // for all debts together.
    FillScheduleGrid(paybackDebtIndex_ - 1, sgCurrPayback_);
}

// Works out how the debts are paid now and leaves the terms and totals in the plan. It fills no
// grid, so the methods and analysis pages use it for its figures alone. The choice between current
// and minimum payments is read anew each time.
void TadvDebtAdviser::RunCurrentPayback()
{
    buffer_->CurrentPaybackOnly = true;
    buffer_->UseMinimumPayments = rbMinimumPayment_->isChecked();
    buffer_->Calculate();
}

void TadvDebtAdviser::ShowReductionResults()
{
    // Cleared first because RunPlan raises when the methods are not complete; the page is then
    // left without the schedule of an earlier plan.
    sgResults_->setRowCount(1);
    for (QLabel* l : resultLabels_) l->clear();
    RunPlan();
    paybackView_ = 0;
    FillScheduleGrid(resultDebtIndex_ - 1, sgResults_);
}

void TadvDebtAdviser::RunPlan()
{
    MethodControls& m = *m_;
    // One of these four has to be ticked. Reinvestment alone is not enough, since it does not
    // change how the debts are paid.
    if (!m.chkLevel->isChecked() && !m.chkConsolidation->isChecked() && !m.chkExtra->isChecked() && !m.chkGoal->isChecked())
        RaiseCashScheduleError(1056);
    // A new loan needs an interest rate above zero. Both tests come before the buffer is touched,
    // so a refused plan leaves the last results as they were.
    if (m.chkConsolidation->isChecked() && m.edConsolidationRate->NumericValue() <= 0) RaiseCashScheduleError(1057);
    buffer_->CurrentPaybackOnly = false;
    buffer_->ReinvestRate = static_cast<double>(m.edReinvest->NumericValue());
    buffer_->Calculate();
}

// Puts the schedule last worked out into a grid and its five labels. index counts the debts from
// 0, with -1 for all of them, while paybackView_ decides which of the two pages is meant and so
// which list, record and labels are used.
void TadvDebtAdviser::FillScheduleGrid(int index, StringGrid* grid)
{
    debt_schedule::TScheduleList rows;
    const bool payback = paybackView_ != 0;
    const auto kind = payback ? debt_schedule::dskCurrentPayback : debt_schedule::dskPlanResult;
    const std::vector<std::string> lines = SelectorLines(payback ? cbxDebtDes_ : cbxDebtDesResult_);
    if (payback) {
        // For all debts, entry 0 or no choice, the schedules are joined into one list by
        // FillAllDebtsSchedule; otherwise the one debt's schedule is taken.
        if (paybackDebtIndex_ > 0)
            buffer_->FillDebtSchedule(index, kind, &rows, *report_, lines);
        else
            buffer_->FillAllDebtsSchedule(kind, lines, &rows, *report_);
    } else if (resultDebtIndex_ <= 0) {
        buffer_->FillAllDebtsSchedule(kind, lines, &rows, *report_);
    } else {
        buffer_->FillDebtSchedule(std::max(0, index), kind, &rows, *report_, lines);
    }
    const int columns = grid->colCount();
    // One row more than the schedule has, for the titles; the body row r then shows schedule entry
    // r - 1.
    grid->setRowCount(rows.Count() + 1);
    grid->setRows(1, rows.Count(), [&](int r, platform::ui::GridRowWriter& row) {
        const debt_schedule::TScheduleClass& s = rows[r - 1];
        const std::string* texts[] = {&s.DebtText,      &s.NumberText,   &s.DateText,    &s.PaymentText,
                                      &s.PrincipalText, &s.InterestText, &s.BalanceText, &s.RateText};
        // There are eight texts and the loop stops at the grid's own number of columns, so the
        // payback grid takes the rate as its eighth and the seven-column result grid leaves it
        // out.
        for (int c = 0; c < columns && c < int(std::size(texts)); ++c)
            row.utf8(*texts[c]);
    });
    // The total texts are fetched after the schedule was filled, so that the labels speak of the
    // same debt or debts as the rows above them.
    buffer_->GetTransfer(rec_);
    const TDebtResultTexts& t = payback ? rec_.CurrentResults : rec_.PlanResults;
    auto& labels = payback ? paybackLabels_ : resultLabels_;
    labels[0]->setText(qtr("Interest Rate of this loan is:") + ' ' + q(t.Rate));
    labels[1]->setText(qtr("Number of periods to payoff debt is:") + ' ' + q(t.Periods));
    labels[2]->setText(q(t.Payment));
    labels[3]->setText(q(t.Principal));
    labels[4]->setText(q(t.Interest));
    labels[0]->setVisible(index >= 0);  // one debt's rate; all debts have none
    // Points the shared look at the grid just filled, so that its total rows are recognised.
    scheduleLook_->grid = grid;
    ApplyGridBanding();
}

void TadvDebtAdviser::ApplyGridBanding()
{
    // The settings are looked up by these exact names, odd spelling included; a corrected name
    // here would no longer find the stored choice. Without settings the banding is off.
    const bool on = AppInfo && AppInfo->Bool("ShowAlternatecolorGird");
    const bool skinned = AppInfo && AppInfo->Bool("HasSkinned");
    for (StringGrid* g : {sgDebts_, sgCurrPayback_, sgResults_}) SetGridBanding(*g, on, skinned);
}

// Fills the fields and both charts from the figures of the last two calculations and works out
// nothing itself, so PageEntered runs the current payback and the plan before it.
void TadvDebtAdviser::ShowAnalysis()
{
    const int normal = buffer_->NormalLongestTerm;
    // A term of 0 means that no payback has been worked out. The page is left as it is, and the
    // charts are not given a range from 1 to 0.
    if (normal == 0) return;
    const int accelerated = buffer_->PlanLongestTerm;
    auto set = [this](const char* name, const QString& text) {
        // The fields are found by the names BuildAnalysisPage gave them; a name that is not found
        // is passed over.
        if (auto* e = findChild<QLineEdit*>(QString::fromLatin1(name))) e->setText(text);
    };
    auto money = [](long double v) { return q(platform::text::format("%0.2m", {v})); };
    set("edNoOfLoans", QString::number(buffer_->DebtCount()));
    set("edtStartMonth", q(buffer_->strStartDate));
    set("edtPlan", q(buffer_->MethodName()));
    set("edAllDebtsBalance", money(buffer_->TotalBalance));
    set("edAllDebtsCurrentPmt", money(buffer_->TotalPayment));
    set("edAllDebtsMinPmt", money(buffer_->TotalMinimumPayment));
    set("edNPMonthsRequired", QString::number(normal));
    set("edAPMonthsRequired", QString::number(accelerated));
    // A gain is shown while the method is ticked with a rate above zero, and 0 otherwise, so the
    // gain of an earlier calculation does not stay on show. The years and months below split a
    // term: 41 months give 3 years and 5 months.
    const bool reinvest = m_->chkReinvest->isChecked() && m_->edReinvest->NumericValue() > 0;
    set("edReinvestmentAmount", money(reinvest ? buffer_->ReinvestmentGainValue : 0));
    set("edNPYr", QString::number(normal / 12));
    set("edNPMonths", QString::number(normal % 12));
    set("edAPYR", QString::number(accelerated / 12));
    set("edAPMonths", QString::number(accelerated % 12));
    set("edtNPDate", q(buffer_->PeriodDateText(normal)));
    set("edtAPDate", q(buffer_->PeriodDateText(accelerated)));
    using Axis = platform::chart::Chart::Axis;
    chtTerm_->clearAll();
    // Both bars stand inside the bottom range (the Normal bar at 100, the Accelerated one at 200).
    chtTerm_->setRange(Axis::Bottom, 0, 300);
    // The scale goes to twice the normal term, so with 41 months it ends at 82 and the normal bar
    // reaches half the height. The interest chart leaves a tenth above its normal bar.
    chtTerm_->setRange(Axis::Left, 1, 2.0 * normal);
    chtTerm_->addPoint(0, 100, normal);
    chtTerm_->addPoint(1, 200, accelerated);
    chtInterest_->clearAll();
    chtInterest_->setRange(Axis::Bottom, 0, 300);
    chtInterest_->setRange(Axis::Left, 1, 1.1 * buffer_->NormalTotalInterest);
    chtInterest_->addPoint(0, 100, buffer_->NormalTotalInterest);
    chtInterest_->addPoint(1, 200, buffer_->PlanTotalInterest);
}

// Gathers what a report needs to know of the screen as plain values, so the report code does not
// have to reach into the window's controls.
TDebtReportRequest TadvDebtAdviser::ReportRequest() const
{
    TDebtReportRequest r;
    r.ActivePage = pages_->currentIndex();
    // A list not yet filled has the index -1, which becomes 0, the entry for all debts.
    r.PaybackDebtIndex = std::max(0, paybackDebtIndex_);
    r.ResultDebtIndex = std::max(0, resultDebtIndex_);
    r.PaybackSelectorText = cbxDebtDes_->currentText().toStdString();
    r.ResultSelectorText = cbxDebtDesResult_->currentText().toStdString();
    r.ReinvestChecked = m_->chkReinvest->isChecked();
    r.ReinvestRate = static_cast<double>(m_->edReinvest->NumericValue());
    r.ShowAlternateColor = AppInfo && AppInfo->Bool("ShowAlternateColor");
    r.WindowTitle = Caption().toStdString();
    return r;
}

// ---- documents ----

void TadvDebtAdviser::TakeTypedValues()
{
    // A value still being typed counts: the edit is committed before the file is written.
    if (btnSave_->isEnabled()) CommitDebt();
    // A priority still open in the grid's cell editor is taken in as well, before FormToRecord
    // hands the values to the plan.
    sgDebts_->commitEdit();
    FormToRecord();
}

void TadvDebtAdviser::DocumentRead()
{
    // The debt the entry fields showed went with the plan the read replaced.
    currentDebt_ = nullptr;
    // Browsing comes with no selected debt, so the next filling of the grid selects one from the
    // plan just read, starting at row 1.
    editMode_ = emBrowsing;
    // A plan that was read brings its own sort column and direction, and this makes the next
    // SortGrid(-1) apply them as if a title had been clicked.
    columnSorted_ = true;
    currentDebtRow_ = 1;
    // The names belong to the old plan. Empty lists are filled again when their pages are reached,
    // and until then SelectorLines takes the names from the plan.
    cbxDebtDes_->clear();
    cbxDebtDesResult_->clear();
}

void TadvDebtAdviser::Closing()
{
    // Tries to keep an entry that is still open. A refusal must not stop the window from closing,
    // so the exception ends here.
    if (btnSave_->isEnabled()) {
        try {
            CommitDebt();
        } catch (const std::exception&) {
            // An entry that does not pass its checks is dropped at close, not saved.
        }
    }
    // The chosen entries are kept with the plan, and RecordToForm reads them back. An empty list
    // stores -1, which makes FillDebtLists choose the entry itself the next time.
    buffer_->CurrentPaybackIdx = cbxDebtDes_->currentIndex();
    buffer_->DebtReductionIdx = cbxDebtDesResult_->currentIndex();
}
