// The shared IRR and NPV window.

#include "calculators/investment/cash_flows_calc.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common_types.h"
#include "core/common_types_texts.h"
#include "core/common_win32.h"
#include "core/masks_unit.h"
#include "calculators/investment/irr_cash_flow_dlg.h"
#include "platform/widgets/date_field.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/common_text_ui.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/number_edits.h"
#include "shell/page_printing.h"

namespace {

using platform::ui::q;
using platform::ui::qtr;

namespace text = platform::text;
namespace ui = platform::ui;

// Writes two decimals in the current number format. ShowRows uses the same "%.2n", so an amount
// looks alike whether it comes from an edit, a copy or a full redraw.
std::string AmountText(long double a) { return text::format("%.2n", {a}, text::current()); }
// Qt takes a lower-case m for minutes and an upper-case M for months, so the mask's letters are
// changed before QDate or a date editor sees them: mm/dd/yyyy becomes MM/dd/yyyy.
QString QtDateFormat() { return q(Masks().DateFormat(true)).replace('m', 'M'); }

// The rows a period count lays out: its whole part, none for a negative or no number, at most what a document
// holds.
int PeriodsOf(long double count)
{
    // NaN has to be stopped here: it would pass through the clamp unchanged, and turning it into
    // an int is undefined.
    if (!std::isfinite(count))
        return 0;
    // The clamp works on the long double, before the cast, so a huge figure cannot overflow the
    // int. 12.9 gives 12, -3 gives 0, and anything above kMostPeriods gives kMostPeriods.
    return static_cast<int>(
        std::clamp(std::trunc(count), 0.0L, static_cast<long double>(TbufCashFlowsBase::kMostPeriods)));
}

// One function shared by every window of this class. While it is set, FileExportClick takes its
// path from it instead of opening the save dialog.
std::function<QString(bool, const QString&)>& FileAnswer()
{
    static std::function<QString(bool, const QString&)> answer;
    return answer;
}

// The configured DataPath wins, then the Data folder under AppDataPath, and with neither of them
// the current directory.
QString DataFolder()
{
    if (AppInfo && !AppInfo->Text("DataPath").empty())
        return q(AppInfo->Text("DataPath"));
    return AppDataPath.empty() ? QStringLiteral(".") : QString::fromStdString((AppDataPath / "Data").string());
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The grid's behaviour: its cells are the rows' texts; edits go back into the rows.
class TcalcCashFlowsBase::GridHooks : public ui::GridHooks {
public:
    // Holds a plain reference, so the hooks must not be called once the window's own members are
    // gone; the window's destructor detaches them from the grid.
    explicit GridHooks(TcalcCashFlowsBase& w) : w_(w) {}

    // The title row, the number and the date are centred, the description sits left and the amount
    // right.
    Qt::Alignment align(int r, int c) override
    {
        if (r == 0 || c <= 1)
            return Qt::AlignCenter;
        return c == 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
    }
    // Grid row r shows rows_.Rows[r - 1], as row 0 is the titles. The sign comes from the stored
    // amount, not from the text; the test for an empty cell leaves a blank row uncoloured.
    ui::CellLook look(int r, int c) override
    {
        ui::CellLook l;
        if (r >= 1 && c == 3 && static_cast<std::size_t>(r) <= w_.rows_.Rows.size() &&
            w_.rows_.Rows[static_cast<std::size_t>(r - 1)].Amount < 0 && !w_.grid_->cell(r, c).isEmpty())
            l.text = QColor(Qt::red);
        return l;
    }
    // A cell can be edited only if a row stands behind it, so the titles and the blank line of an
    // empty grid are closed. Dates open only under the exact day method; this must agree with the
    // fixed columns set in ApplyExactDayMode.
    bool editable(int r, int c) override
    {
        return r >= 1 && static_cast<std::size_t>(r) <= w_.rows_.Rows.size() &&
               (c == 2 || c == 3 || (c == 1 && w_.exactDay_->isChecked()));
    }
    ui::CellEditor editor(int, int c) override
    {
        if (c == 1) {
            ui::CellEditor e(ui::CellEditor::Date);
            e.dateFormat = QtDateFormat();
            return e;
        }
        if (c == 3)
            return AmountEditor();
        return ui::CellEditor(ui::CellEditor::Text, 255);
    }
    // The one place where typed text becomes row data. Each column is parsed first and stored only
    // when it is good, so a refused entry leaves the row as it was.
    ui::Verdict validate(int r, int c, QString& textIn) override
    {
        if (r < 1 || static_cast<std::size_t>(r) > w_.rows_.Rows.size())
            return ui::Verdict::RefuseQuietly;
        TCashFlowRow& row = w_.rows_.Rows[static_cast<std::size_t>(r - 1)];
        if (c == 1) {
            const QDate d = QDate::fromString(textIn, QtDateFormat());
            if (!d.isValid())
                return ui::Verdict::Refuse;
            // The rows are not put in order here, so a date may now stand before the one above it.
            // CheckDateOrder deals with that when Calc is pressed.
            row.Date = platform::ui::ToDateTime(d);
        } else if (c == 2) {
            row.Description = textIn.toStdString();
        } else if (c == 3) {
            // The amount as shown, read in the format it is written in.
            const auto v = ReadDisplayedNumber(textIn.toStdString(), text::current());
            // Amounts must be finite and below 1e12 in size, whatever their sign:
            // 999,999,999,999.99 is taken, 1,000,000,000,000 is refused.
            if (!v || !std::isfinite(*v) || std::fabs(*v) >= 1e12)
                return ui::Verdict::Refuse;
            row.Amount = *v;
            // The text goes back to the grid in display form, so a typed 1500 ends up with its
            // separators and two decimals.
            textIn = q(AmountText(row.Amount));
        }
        w_.InputChanged();
        return ui::Verdict::Accept;
    }
    // The grid counts the titles as row 0 and the rows start at index 0, hence toRow - 1: moving
    // into grid row 3 asks for index 2. The cell is rewritten only when CopyFromPriorRow reports a
    // copy, and the move itself is never held back.
    bool cellChanging(int, int, int toRow, int toCol) override
    {
        // Moving into an empty amount below a filled one takes the amount above.
        if (toCol == 3 && w_.copyPrior_->isChecked() && w_.rows_.CopyFromPriorRow(toRow - 1))
            w_.grid_->setCell(toRow, 3, q(AmountText(w_.rows_.Rows[static_cast<std::size_t>(toRow - 1)].Amount)));
        return true;
    }

private:
    // The amount's numeric edit: nine whole digits and cents without a currency text; a double click turns an
    // outflow into an inflow and back. Of the grid's keys it keeps Page Up and Page Down:
    // the grid does not move while it is open. The arrows, Home and End, which move nothing in its figure, take
    // the figure and move in the grid; Backspace and Delete rub the figure out.
    static ui::CellEditor AmountEditor()
    {
        // A hosted editor works through three functions: make builds the widget, load turns the
        // cell's text into its figure, and store hands back text that validate then parses.
        ui::CellEditor e(ui::CellEditor::Hosted);
        e.make = [](QWidget* parent) -> QWidget* {
            auto* edit = new TcoNumEdit(parent);
            edit->setObjectName(QStringLiteral("coAmount1"));
            edit->TabOnEnterKey = false;
            ApplyNumKind(*edit, NumKind::Amount);
            // Runs after ApplyNumKind so that these settings replace the ones it made. Both
            // formats are changed, so the figure has no side texts either while it is edited or
            // while it is only shown.
            for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&edit->EditFormat()),
                                     static_cast<TEzEditFormat*>(&edit->DisplayFormat())}) {
                f->SetDigits(9);
                f->SetLeftInfo(QString());
                f->SetRightInfo(QString());
            }
            // Returning true swallows the double click, so the edit's own handling of it does not
            // run as well.
            ui::WindowFilter::of(edit, "negateOnDoubleClick", QEvent::MouseButtonDblClick)->fn = [edit](QObject*, QEvent*) {
                edit->SetNumericValue(-edit->NumericValue());
                return true;
            };
            // The edit passes keys it has no use for on to the grid; these two stop in it.
            ui::WindowFilter::of(edit, "keepsPageKeys", QEvent::KeyPress)->fn = [edit](QObject* to, QEvent* event) {
                // The test on the receiver limits this to keys sent to the edit itself; all other
                // keys pass on untouched.
                const int key = static_cast<QKeyEvent*>(event)->key();
                return to == edit && (key == Qt::Key_PageUp || key == Qt::Key_PageDown);
            };
            return edit;
        };
        // Text that does not read as a number opens the editor at 0 instead of failing.
        e.load = [](QWidget* editor, const QString& text) {
            const auto v = ReadDisplayedNumber(text.toStdString(), text::current());
            static_cast<TcoNumEdit*>(editor)->SetNumericValue(v ? *v : 0);
        };
        e.store = [](QWidget* editor) { return static_cast<TcoNumEdit*>(editor)->GetFormattedText(); };
        e.editorKeys = {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete};
        return e;
    }

    TcalcCashFlowsBase& w_;
};

// ---------------------------------------------------------------------------------------------------------
void TcalcCashFlowsBase::setFileAnswer(std::function<QString(bool, const QString&)> answer)
{
    // The function is static, so this takes effect for all windows at once. An empty function
    // brings the save dialog back.
    FileAnswer() = std::move(answer);
}

// Runs while the base class is still being constructed, so window may only be stored here, inside
// the lambdas. Using it directly would touch members that do not exist yet.
TDocumentDeclaration TcalcCashFlowsBase::Declare(const Texts& texts, TcalcCashFlowsBase* window)
{
    TDocumentDeclaration d{
        .className = texts.className,
        .title = texts.title,
        .designSize = QSize(648, 578),
        .typeName = texts.description.toStdString(),
        .help = texts.help,
        // A document's caption is the title and its name, without the window's number.
        .documentTitle = texts.title,
        .startCaption = TStartCaption::Title,
        .helpOnMenuBar = true,
        .barItems = {{qtr(N_("Clear cash flows...")), "mnuClearcashflows", 0,
                      [window] { window->mnuClearcashflowsClick(); }}},
    };
    // Captures window by value, and the menu hooks below copy this helper in turn, because they
    // can run after Declare has returned and its locals are gone.
    auto item = [window](QMenu* menu, const char* name, const QString& caption, QKeySequence key, auto fn) {
        ui::addGuardedAction(menu, window, name, caption, key, fn);
    };
    // Open in the File menu must read a document and not an import, so the mode is cleared first,
    // as the Open button does.
    d.fileMenu.beforeOpen = [window] { window->CashBuffer().ImportMode = 0; };
    d.fileMenu.afterOpen = [item, window](QMenu* file) {
        item(file, "mnuFileImport", qtr("File Import..."), QKeySequence(Qt::CTRL | Qt::Key_I),
             [window] { window->mnuFileImportClick(); });
    };
    // Copied out of texts because the hook outlives this call, and the constructor moves from that
    // object right afterwards.
    const bool shortcut = texts.exportShortcut;
    d.fileMenu.afterSaveAs = [item, window, shortcut](QMenu* file) {
        item(file, "FileExport1", qtr("File Export..."), shortcut ? QKeySequence(Qt::CTRL | Qt::Key_E) : QKeySequence(),
             [window] { window->FileExportClick(); });
    };
    return d;
}

// The order matters: the base is initialised first and Declare reads texts while it is whole; only
// then is it moved into texts_.
TcalcCashFlowsBase::TcalcCashFlowsBase(QWidget* owner, Texts texts)
    : TInvestmentWindow(owner, Declare(texts, this)), texts_(std::move(texts))
{
    // Today stands as the confirmed date until TakeStartDate replaces it with the date of a
    // record.
    lastConfirmedStartDate_ = ::TodayDate();
}

// The grid is a child widget and is deleted by the QWidget base, after this class's members,
// hooks_ among them, are destroyed. Detaching here keeps the grid from calling freed hooks. grid_
// is null if the pages were never built.
TcalcCashFlowsBase::~TcalcCashFlowsBase()
{
    if (grid_)
        grid_->setHooks(nullptr);
}

// The derived window supplies its own fields through the callback. It has to create the controls
// named in texts_, because right after the callback they are looked up by name and given the event
// filter.
void TcalcCashFlowsBase::BuildPages(const std::function<void(const TPlace&)>& fields)
{
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("pgCalculator"));
    auto* outer = new QVBoxLayout(calc);
    auto* top = new QGridLayout;
    top->setColumnStretch(0, 1);
    top->setColumnStretch(2, 1);
    // Inputs in the left column, results in the right.
    int inputRow = 0, resultRow = 0;
    // Inputs fill columns 0 and 1, results columns 2 and 3, and each side counts its own rows.
    // Three inputs and one result therefore take rows 0 to 2 on the left and row 0 on the right,
    // in whatever order they are placed.
    fields([&](QLabel* label, QWidget* control, bool result) {
        int& row = result ? resultRow : inputRow;
        const int col = result ? 2 : 0;
        top->addWidget(label, row, col);
        top->addWidget(control, row, col + 1);
        ++row;
    });
    // The initial amount's, the periods' and the initial date's rules on entering and leaving them.
    for (const char* name : {texts_.pvName, texts_.numName, texts_.dateName})
        Control(name)->installEventFilter(this);
    // Qt sends editingFinished on Enter as well as on losing the focus, so the date is taken up in
    // both cases. A second signal for the same date changes nothing, as StartDateLeft has by then
    // moved startDateOnEntry_ on.
    if (auto* d = qobject_cast<QDateEdit*>(Control(texts_.dateName)))
        connect(d, &QDateEdit::editingFinished, this, [this] { ui::guarded(this, [this] { StartDateLeft(); }); });
    outer->addLayout(top);

    grid_ = new ui::StringGrid;
    grid_->setObjectName(QStringLiteral("sgCashFlows"));
    hooks_ = std::make_unique<GridHooks>(*this);
    grid_->setHooks(hooks_.get());
    grid_->setShape(2, 4, 1, 2);
    grid_->setColumnFractions({0.07, 0.18, 0.50, 0.25}, texts_.gridReserve);
    QFont cells(QStringLiteral("Courier New"), 9);
    cells.setStyleHint(QFont::TypeWriter);
    grid_->setFonts(cells, QFont(QStringLiteral("Arial"), 9));
    grid_->setBodyRowHeight(22);
    ui::GridOptions go;
    go.showSelection = false;
    go.rangeSelect = true;
    // Tab moves from cell to cell unless the stored setting says otherwise; the menu item in
    // BuildPreferences writes the same key.
    go.tabCellToCell = AppInfo ? AppInfo->ReadBool(Declaration().section.toStdString(), texts_.tabKey, true) : true;
    grid_->setOptions(go);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::setHelpContext(grid_, 0);
    // With this policy Qt builds the context menu from the actions added to the grid, so the three
    // below need no menu of their own.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    int which = 0;
    for (const char* name : {"Insert", "Delete", "ClearRow"}) {
        // The position in the list is the command code RowCommand expects: 0 inserts, 1 deletes, 2
        // clears. It is captured by value because the counter goes on changing.
        auto* a = new QAction(qtr(which == 0 ? "Insert" : which == 1 ? "Delete" : "Clear Row"), grid_);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, which] { ui::guarded(this, [&] { RowCommand(which); }); });
        grid_->addAction(a);
        ++which;
    }
    outer->addWidget(grid_, 1);

    auto* row1 = new QHBoxLayout;
    auto button = [&](const char* name, TCommonText caption, TCommonText hint, int help, auto fn) {
        return AddCommandButton(row1, this, name, caption, hint, help, fn);
    };
    button("btnPrint", TCommonText::Print, TCommonText::HintPrint, 26, [this] { btnPrintClick(); });
    button("btnCopy", TCommonText::Copy, TCommonText::HintCopy, 27, [this] { btnCopyClick(); });
    // The form is gathered into the record first, so that a figure typed but not yet left is saved
    // too.
    button("btnSave", TCommonText::Save, TCommonText::HintSave, 388, [this] {
        FormToRecord();
        Documents().SaveCommand();
    });
    button("btnOpen", TCommonText::Open, TCommonText::HintLoad, 358, [this] {
        CashBuffer().ImportMode = 0;
        Documents().OpenWithDialog();
    });
    button("btnReset", TCommonText::Reset, TCommonText::HintReset, 19, [this] { btnResetClick(); });
    button("btnUndo", TCommonText::Undo, TCommonText::HintUndo, 28, [this] { btnUndoClick(); });
    row1->addStretch(1);
    button("btnCalc", TCommonText::Calc, TCommonText::HintCalc, 118, [this] { btnCalcClick(); });
    button("btnHelp", TCommonText::Help, TCommonText::HintHelp, 24, [this] { ShowHelp(); });
    button("btnClose", TCommonText::Close, TCommonText::HintClose, 381, [this] { close(); });
    outer->addLayout(row1);
    pages_->addTab(calc, T(TCommonText::OptCalculator));

    // Options: how a window opens and the local defaults.
    const auto [options, opt, local] = NewOptionsPage();
    cbxDefaultPYR_ = new QComboBox;
    cbxDefaultPYR_->setObjectName(QStringLiteral("cbxDefaultPYR"));
    // The list position is what the options store as PeriodicCashFlow, so the order of these names
    // must not change without regard to stored options.
    for (const auto& n : PaymentFrequencyNames)
        cbxDefaultPYR_->addItem(q(_(n.c_str())));
    cbxDefaultPYR_->setMaxVisibleItems(cbxDefaultPYR_->count());
    ui::setHelpContext(cbxDefaultPYR_, 16);
    auto* pyrLabel = new QLabel(q(CashBuffer().OptionsRec.PYRLabel));
    pyrLabel->setObjectName(QStringLiteral("lDefaultPYR"));
    pyrLabel->setBuddy(cbxDefaultPYR_);
    local->addRow(pyrLabel, cbxDefaultPYR_);
    // Only windows with a local rate get this edit. Elsewhere the pointer stays unset, which is
    // why OptionsToForm and OptionsFromForm test it.
    if (texts_.localRate) {
        oedDefaultRate_ = static_cast<TcoNumEdit*>(
            FieldControl("oedDefaultRate", InvestmentEdit(TInvestmentFigure::Rate, 4, 4)));
        ui::setHelpContext(oedDefaultRate_, 84);
        auto* l = new QLabel(q(CashBuffer().OptionsRec.DiscountRateLabel));
        l->setObjectName(QStringLiteral("lDefaultRate"));
        l->setBuddy(oedDefaultRate_);
        local->addRow(l, oedDefaultRate_);
    }
    opt->addStretch(1);
    pages_->addTab(options, T(TCommonText::OptOptions));
    setCentralWidget(pages_);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    BuildPreferences(go);
    FinishWindow(pages_, options);
}

// The grid's and the calculation's switches around the base's "Reset to default size".
void TcalcCashFlowsBase::BuildPreferences(const ui::GridOptions& grid)
{
    QMenu* prefs = PreferencesMenu();
    QAction* resetSize = ResetSizeItem();
    auto action = [&](const char* name, const QString& caption, auto fn) {
        return ui::addGuardedAction(prefs, this, name, caption, QKeySequence(), fn);
    };
    const QList<QAction*> before = {
        action("mnuSettings", texts_.settingsItem, [this] { mnuSettingsClick(); }),
        action("mnuInsertCashFlow", qtr("Insert Cash Flow..."), [this] { mnuInsertCashFlowClick(); }),
        copyPrior_ = action("mnuIfcellis0CopyValueFromPriorCell", qtr("If cell is 0, copy value from prior cell?"),
                            [this] { StoreOptions(); }),
    };
    // Moves the items made so far ahead of the size item; the two made after this loop stay behind
    // it.
    for (QAction* a : before)
        prefs->insertAction(resetSize, a);
    copyPrior_->setCheckable(true);
    // setOptions replaces the whole set, so the selection switches chosen in BuildPages have to be
    // repeated here or they would fall back to their defaults.
    tabSetting_ = action("mnuTabSetting", qtr("Tab key moves cell to cell in grid..."), [this] {
        ui::GridOptions o;
        o.showSelection = false;
        o.rangeSelect = true;
        o.tabCellToCell = tabSetting_->isChecked();
        grid_->setOptions(o);
        if (AppInfo)
            AppInfo->WriteBool(Declaration().section.toStdString(), texts_.tabKey, o.tabCellToCell);
    });
    tabSetting_->setCheckable(true);
    tabSetting_->setChecked(grid.tabCellToCell);
    exactDay_ = action("mnuUseExactdayCalculationmethod", qtr("Use exact day calculation method?"), [this] {
        ApplyExactDayMode();
        StoreOptions();
    });
    exactDay_->setCheckable(true);
}

// ---------------------------------------------------------------------------------------------------------
long double TcalcCashFlowsBase::InitialAmount() const
{
    auto* e = qobject_cast<TcoNumEdit*>(Control(texts_.pvName));
    return e ? e->NumericValue() : 0;
}

TDateTime TcalcCashFlowsBase::InitialDate() const
{
    auto* d = qobject_cast<QDateEdit*>(Control(texts_.dateName));
    return d ? platform::ui::ToDateTime(d->date()) : 0;
}

// Gives the rows to lay out, not the raw figure in the edit: 12.7 typed counts as 12. A window
// without this control counts 0.
int TcalcCashFlowsBase::TotalPeriods() const
{
    auto* e = qobject_cast<TcoNumEdit*>(Control(texts_.numName));
    return e ? PeriodsOf(e->NumericValue()) : 0;
}

// The entry value moves along, so a count set by the program is not taken for one the user typed.
void TcalcCashFlowsBase::SetTotalPeriods(int n)
{
    if (auto* e = qobject_cast<TcoNumEdit*>(Control(texts_.numName)))
        e->SetNumericValue(n);
    numPmtsOnEntry_ = n;
}

// Rewrites the edit only when it differs from the count in use: 12.7 becomes 12, while 12 is left
// alone.
void TcalcCashFlowsBase::ShowLaidOutCount()
{
    if (auto* e = qobject_cast<TcoNumEdit*>(Control(texts_.numName)); e && e->NumericValue() != TotalPeriods())
        SetTotalPeriods(TotalPeriods());
}

// Calc, Save and Export all hand over their data here. The rows must already match the count, so
// callers run NumPmtsLeft first when the two differ. The count is corrected before FieldsToRecord
// reads the edits.
void TcalcCashFlowsBase::FormToTransferRec()
{
    // The count is the rows laid out, never more than a document holds.
    ShowLaidOutCount();
    FieldsToRecord();
    rows_.SendTo(CashBuffer(), InitialAmount(), InitialDate());
}

void TcalcCashFlowsBase::FormToRecord()
{
    // A Total Periods typed and not yet left lays out its rows first, as leaving the edit does; an initial
    // amount typed and not yet left is the outflow leaving it makes it.
    if (TotalPeriods() != rows_.PreviousRowCount)
        NumPmtsLeft();
    InitialAmountLeft();
    FormToTransferRec();
}

// Writes the record's fields only, never the rows. RecordToForm and btnUndoClick bring the rows
// back themselves; after a calculation the grid already shows them.
void TcalcCashFlowsBase::TransferRecToForm()
{
    Filling([this] { ShowTransferRec(); });
}

void TcalcCashFlowsBase::ShowTransferRec()
{
    RecordToFields();
    numPmtsOnEntry_ = TotalPeriods();
}

// A rehearsal for a record not yet shown: the rows are laid out in a local object, so if Take
// throws, rows_ and the fields are still as they were.
void TcalcCashFlowsBase::CheckLayout(long double periodsHeld, TDateTime startHeld)
{
    const int periods = PeriodsOf(periodsHeld);
    TDateTime start = InitialDate();
    // Only a finite day number below three million in size is converted; for anything else the
    // date now in the edit is used. The clamp gives the date the edit would be able to hold.
    if (std::isfinite(startHeld) && std::fabs(startHeld) < 3e6) {
        QDate d = platform::ui::ToQDate(startHeld);
        if (auto* edit = qobject_cast<QDateEdit*>(Control(texts_.dateName)))
            d = std::clamp(d, edit->minimumDate(), edit->maximumDate());
        start = platform::ui::ToDateTime(d);
    }
    CashFlowRows trial;
    trial.Take(periods, start, CashBuffer().FreqIndex, CashBuffer());
}

// The record with its flows: a document, the start values or Reset's; the rows are laid out afresh.
void TcalcCashFlowsBase::RecordToForm()
{
    // The fields go first because Take below reads the count and the date back from the controls.
    // TakeStartDate comes last, so the loaded date does not count as a change made by the user.
    TransferRecToForm();
    rows_.Rows.clear();
    rows_.PreviousRowCount = 0;
    // The rows are the record's flows, laid out before the grid is written, once.
    rows_.Take(TotalPeriods(), InitialDate(), CashBuffer().FreqIndex, CashBuffer());
    ShowRows();
    TakeStartDate();
}

// With no rows yet they are built from the count, date and frequency; otherwise the existing ones
// are resized. The count and the date come from the form, the frequency from the buffer.
void TcalcCashFlowsBase::LayOutRows()
{
    if (rows_.Rows.empty())
        rows_.Build(TotalPeriods(), InitialDate(), CashBuffer().FreqIndex);
    else
        rows_.Resize(TotalPeriods(), InitialDate(), CashBuffer().FreqIndex);
    ShowRows();
}

// Redraws the whole grid from rows_, so it must follow every change to the rows. Twelve rows give
// 13 grid lines; no rows still give two, the titles and one blank line.
void TcalcCashFlowsBase::ShowRows()
{
    const int n = static_cast<int>(rows_.Rows.size());
    grid_->setRowCount(std::max(n, 1) + 1);
    grid_->setRow(0, {QStringLiteral("#"), qtr("Date"), QStringLiteral("Description"), qtr("Amount")});
    // Dates and amounts are kept as values and written once shown: dates in the date mask, amounts as
    // AmountText writes them.
    const text::FormatSettings& settings = text::current();
    const auto dates = ui::GridValueText::formatDateTime(Masks().DateFormat(true), settings);
    const auto amounts = ui::GridValueText::format("%.2n", settings);
    grid_->setRows(1, std::max(n, 1), [&](int k, ui::GridRowWriter& cells) {
        // rows_.Rows can be longer than the count in force. Lines past either limit are written
        // blank, with one empty text for each of the four columns.
        if (k > n || k > rows_.PreviousRowCount) {
            cells.latin1({}).latin1({}).latin1({}).latin1({});
            return;
        }
        const TCashFlowRow& row = rows_.Rows[static_cast<std::size_t>(k - 1)];
        cells.whole(row.Number).value(row.Date, dates).utf8(row.Description).value(row.Amount, amounts);
    });
    // The rows are redrawn as they are written, the titles when they change and the grid when its banding
    // does.
    if (AppInfo)
        grid_->setBanding(AppInfo->ReadBool("CommonProperties", "ShowAlternatecolorGird", false), QColor(0xF0, 0xF0, 0xE0));
}

// Keeps three things in step: the option in the buffer, the fixed columns and, through a redraw,
// the cells. With the exact day method only the number column is fixed, so the cursor can reach
// the dates.
void TcalcCashFlowsBase::ApplyExactDayMode()
{
    CashBuffer().OptionsRec.UseExactDayCalculationMethod = exactDay_->isChecked();
    grid_->setFixedCols(exactDay_->isChecked() ? 1 : 2);
    grid_->refresh();
}

void TcalcCashFlowsBase::OptionsToForm()
{
    const TcalcCashFlowOptionsTransferClass& o = CashBuffer().OptionsRec;
    // A stored index outside the list picks the nearest end: -1 selects the first frequency, 99
    // the last.
    cbxDefaultPYR_->setCurrentIndex(std::clamp(o.PeriodicCashFlow, 0, cbxDefaultPYR_->count() - 1));
    if (oedDefaultRate_)
        oedDefaultRate_->SetNumericValue(LocalDefaultRate());
    exactDay_->setChecked(o.UseExactDayCalculationMethod);
    copyPrior_->setChecked(o.CopyValueFromPriorCell);
    ApplyExactDayMode();
}

void TcalcCashFlowsBase::OptionsFromForm()
{
    TcalcCashFlowOptionsTransferClass& o = CashBuffer().OptionsRec;
    o.PeriodicCashFlow = cbxDefaultPYR_->currentIndex();
    o.UseExactDayCalculationMethod = exactDay_->isChecked();
    o.CopyValueFromPriorCell = copyPrior_->isChecked();
    if (oedDefaultRate_)
        SetLocalDefaultRate(oedDefaultRate_->NumericValue());
}

// The focus goes to the initial amount, so the date edit gets no focus event that would note its
// value. It is noted here, as Calc compares against it.
void TcalcCashFlowsBase::ShowStartPage()
{
    pages_->setCurrentIndex(0);
    if (QWidget* pv = Control(texts_.pvName))
        pv->setFocus();
    startDateOnEntry_ = InitialDate();
}

// ---------------------------------------------------------------------------------------------------------
bool TcalcCashFlowsBase::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the count or the date notes its value, and leaving the count or the amount applies
    // its rule. The event always goes on to the base class, so the controls behave as usual.
    if (event->type() == QEvent::FocusIn) {
        if (watched == Control(texts_.numName))
            numPmtsOnEntry_ = TotalPeriods();
        else if (watched == Control(texts_.dateName))
            startDateOnEntry_ = InitialDate();
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == Control(texts_.numName))
            ui::guarded(this, [this] { NumPmtsLeft(); });
        else if (watched == Control(texts_.pvName))
            InitialAmountLeft();
    }
    return TInvestmentWindow::eventFilter(watched, event);
}

// Turns 10,000 into -10,000 and leaves zero and negative figures alone, so running it again on the
// same amount changes nothing.
void TcalcCashFlowsBase::InitialAmountLeft()
{
    if (!texts_.forceOutflow)
        return;
    if (auto* e = qobject_cast<TcoNumEdit*>(Control(texts_.pvName)); e && e->NumericValue() > 0)
        e->SetNumericValue(-e->NumericValue());
}

// The rows are laid out only if the whole count differs from the one they were laid out for. With
// 12 rows, typing 24 resizes them, while 12.5 just goes back to 12 in the edit. Where
// zeroPeriodsIsOne is set, 0 becomes 1 first.
void TcalcCashFlowsBase::NumPmtsLeft()
{
    if (texts_.zeroPeriodsIsOne && TotalPeriods() == 0)
        SetTotalPeriods(1);
    ShowLaidOutCount();
    if (TotalPeriods() != rows_.PreviousRowCount)
        LayOutRows();
    numPmtsOnEntry_ = TotalPeriods();
}

// The initial date a document or an import brought is the rows' own: no later Calc asks to re-date them.
void TcalcCashFlowsBase::TakeStartDate() { startDateOnEntry_ = lastConfirmedStartDate_ = InitialDate(); }

void TcalcCashFlowsBase::StartDateLeft()
{
    // Compared with the date on entry, so merely passing through the edit neither asks nor
    // re-dates anything.
    rows_.StartDateChanged = InitialDate() != startDateOnEntry_;
    if (rows_.StartDateChanged)
        ConfirmStartDateChange();
    // Moves on even after a No, so that Calc does not treat the same date as a new change.
    startDateOnEntry_ = InitialDate();
}

// With no rows they are simply laid out, and with only zero amounts they are re-dated without a
// question, as there are no flows to disturb. Once any amount is filled, the user is asked, once
// for each new date.
void TcalcCashFlowsBase::ConfirmStartDateChange()
{
    bool allZero = true;
    for (const TCashFlowRow& r : rows_.Rows)
        allZero = allZero && r.Amount == 0;
    if (rows_.Rows.empty()) {
        LayOutRows();
    } else if (allZero) {
        rows_.Resize(TotalPeriods(), InitialDate(), CashBuffer().FreqIndex);
        ShowRows();
    } else if (InitialDate() != lastConfirmedStartDate_) {
        // Noted before the box opens, because the box takes the focus and the date edit may then
        // report a second time. That nested call finds the date already confirmed and does not ask
        // again. A No is remembered the same way.
        lastConfirmedStartDate_ = InitialDate();
        if (ui::ask(this, ui::Box::Confirmation, qtr("Reset all future dates based on new date entered?"),
                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
            rows_.Resize(TotalPeriods(), InitialDate(), CashBuffer().FreqIndex);
            ShowRows();
        }
    }
    InputChanged();
    // Cleared only now, so the flag is still set during the Resize calls above.
    rows_.StartDateChanged = false;
}

// Looks at the buffer and not at the grid, so FormToTransferRec has to run first. False means the
// user declined the sort, and Calc stops there without calculating.
bool TcalcCashFlowsBase::CheckDateOrder()
{
    TbufCashFlowsBase& buffer = CashBuffer();
    if (CashFlowRows::InDateOrder(buffer))
        return true;
    if (ui::ask(this, ui::Box::Plain, qtr("Dates are out of order. Would you like to sort the cash flows before calculating?"),
                QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return false;
    // The buffer is sorted first and the rows are refilled from it, so the grid shows the same
    // order the calculation uses.
    buffer.SortCashFlows();
    rows_.RefillAfterSort(buffer);
    ShowRows();
    return true;
}

void TcalcCashFlowsBase::btnCalcClick()
{
    // Entries typed but not yet left are applied first: the count, then the date, since dating
    // works on the rows the count lays out. Only then does the buffer receive the form.
    if (TotalPeriods() != rows_.PreviousRowCount)
        NumPmtsLeft();
    if (InitialDate() != startDateOnEntry_)
        StartDateLeft();
    FormToTransferRec();
    if (!CheckDateOrder())
        return;
    try {
        CalculateBuffer();
    } catch (const std::exception& e) {
        ui::showError(this, e);
    }
    if (!CashBuffer().HasNegativeFlow)
        ui::ask(this, ui::Box::Information,
                qtr("Note: no negative cash flows (investments) found.") + QStringLiteral("\n\n") +
                    qtr("Therefore, 'Periodic Cash Flow' is being set to negative."),
                QMessageBox::Ok);
    TransferRecToForm();
    Calculated();
}

// The inputs and the rows go back together to what the last Calc (or load) handed to the buffer, so a
// row count typed by mistake loses no flow.
void TcalcCashFlowsBase::btnUndoClick()
{
    // Each step needs the one before: the fields bring back the old count, LayOutRows makes that
    // many rows, and ReadFrom fills them from the buffer. If 12 was cut to 1 by mistake, all 12
    // rows return with their flows.
    TransferRecToForm();
    LayOutRows();
    rows_.ReadFrom(CashBuffer());
    ShowRows();
}

void TcalcCashFlowsBase::btnResetClick()
{
    if (ui::ask(this, ui::Box::Warning, qtr("Do you want to clear all values and reset the dates?"),
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        Reset();
}

void TcalcCashFlowsBase::mnuClearcashflowsClick()
{
    if (ui::ask(this, ui::Box::Warning, qtr("This will reset cash flows to '0'.") + QStringLiteral("\n\n") + qtr("Continue?"),
                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        Reset();
}

void TcalcCashFlowsBase::mnuSettingsClick()
{
    // A changed setting can affect the layout, which reads the frequency from the buffer; a
    // cancelled dialog leaves the rows alone.
    if (RunSettingsDialog())
        LayOutRows();
}

void TcalcCashFlowsBase::RowCommand(int which)
{
    // Turns the grid line into a row index. On the title line this is -1, which the calls below
    // raise to 0, so the command then applies to the first row.
    const int r = grid_->currentRowIndex() - 1;
    bool done = false;
    if (which == 0) {
        done = rows_.Insert(std::max(r, 0));
        if (done)
            SetTotalPeriods(TotalPeriods() + 1);
    } else if (which == 1) {
        // The count is tested first, so it can never drop below zero.
        done = TotalPeriods() >= 1 && rows_.Delete(std::max(r, 0));
        if (done)
            SetTotalPeriods(TotalPeriods() - 1);
    } else {
        done = rows_.ClearRow(std::max(r, 0));
    }
    if (!done)
        return;
    InputChanged();
    ShowRows();
    if (which == 0)
        grid_->setCurrentCell(r + 2, 2);
    else if (which == 1)
        grid_->setCurrentCell(std::max(r, 1), 2);
}

void TcalcCashFlowsBase::mnuInsertCashFlowClick()
{
    // A pending count is laid out first, because both the new total and the trimming below start
    // from the rows in force.
    if (TotalPeriods() != rows_.PreviousRowCount)
        NumPmtsLeft();
    TirrCashFlowDlg dlg(this);
    dlg.StartDate = InitialDate();
    if (!dlg.Run())
        return;
    // Worked out before the rows change: 12 periods and a run of 6 give 18. A negative run length
    // adds nothing.
    const int n = TotalPeriods() + std::max(dlg.NumPmts, 0);
    if (dlg.StartDate != startDateOnEntry_) {
        rows_.StartDateChanged = true;
        // Setting the date from code does not send editingFinished, so the question about
        // re-dating the rows does not come up here.
        if (auto* d = qobject_cast<QDateEdit*>(Control(texts_.dateName)))
            d->setDate(platform::ui::ToQDate(dlg.StartDate));
    }
    // Rows beyond the count are dropped, so the run joins only those the grid shows.
    rows_.Rows.resize(static_cast<std::size_t>(rows_.PreviousRowCount));
    rows_.InsertRun(dlg.StartDate, dlg.NumPmts, static_cast<std::uint8_t>(dlg.FreqIndex), dlg.Description, dlg.Amount);
    SetTotalPeriods(n);
    FormToTransferRec();
    TbufCashFlowsBase& buffer = CashBuffer();
    // Here the flows are sorted without asking, unlike in CheckDateOrder, since a run is likely to
    // fall between existing dates. The buffer was filled just above, which this test needs.
    if (!CashFlowRows::InDateOrder(buffer)) {
        buffer.SortCashFlows();
        rows_.RefillAfterSort(buffer);
    }
    ShowRows();
    InputChanged();
}

void TcalcCashFlowsBase::mnuFileImportClick()
{
    // The flows taken stand for no file of the window's: the next Save asks for a name.
    ImportFile(QStringLiteral("txt"), texts_.description + QStringLiteral(" (*.txt)"), [this](const std::string& path) {
        TbufCashFlowsBase& buffer = CashBuffer();
        buffer.ImportMode = 1;
        bool ok = false;
        {
            // An import reads into the buffer as a document does; its mode is put back whatever happens.
            struct Mode {
                TbufCashFlowsBase& b;
                // The destructor also runs if LoadImport throws. The block closes before the error
                // text is shown, so the mode is back to 0 by then.
                ~Mode() { b.ImportMode = 0; }
            } mode{buffer};
            ok = LoadImport(path);
        }
        // A failed import that left no message of its own is reported as an unsupported version.
        if (!ok)
            ui::showErrorText(this, q(buffer.LastError.empty() ? CommonText(TCommonText::MsgUnsupportedVersion)
                                                               : buffer.LastError));
        return ok;
    });
}

void TcalcCashFlowsBase::FileExportClick()
{
    // The first argument says the path is for saving. An empty path, from the function or the
    // dialog, means the user cancelled.
    const QString path = FileAnswer() ? FileAnswer()(true, texts_.exportName)
                                      : ui::ExecuteSaveDialog(this, QStringLiteral("csv"),
                                                          QStringLiteral("Tallyra! *.csv (*.csv);;%1 (*.*)").arg(T(TCommonText::AllFilesCaps)),
                                                          DataFolder(), texts_.exportName);
    if (path.isEmpty())
        return;
    // Comes after the path is chosen, so cancelling leaves the form as typed: no sign is turned
    // and no rows are laid out.
    FormToRecord();
    if (!CashBuffer().ExportToCSV(path.toStdString()))
        ui::showErrorText(this, q(CashBuffer().LastError));
}
