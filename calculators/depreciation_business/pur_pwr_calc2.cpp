// The purchasing power window.
#include "calculators/depreciation_business/pur_pwr_calc2.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calculators/depreciation_business/depreciation_window.h"
#include "core/common_types_texts.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/common_text_ui.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"
#include "shell/window_utils_widgets.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {

const QSize kDefaultSize(671, 511);
constexpr int kHelp = 273;
// Year/rate pairs in one grid row. The grid has 2 * kPairs columns, even ones for years and odd
// ones for rates, and the column fractions in the constructor list one value for each of the six,
// so they must change along with this number.
constexpr int kPairs = 3;
constexpr int kFieldWidth = 170;  // the amount, the span and the results alike, over the grid

int CurrentYear() { return QDate::currentDate().year(); }

// A rate cell's text, written (and typed) in the user's format.
bool ReadRate(const QString& text, double& rate)
{
    // On text that is no number, rate is left as the caller set it, so callers must test the
    // result before using it.
    const std::optional<double> read = platform::text::strToFloat(text.toStdString());
    if (!read)
        return false;
    rate = *read;
    return true;
}

// Drops any fraction towards zero, so 1999.7 reads as 1999. The clamp comes before the cast
// because converting a floating value that does not fit an int is undefined behaviour; an infinite
// or NaN field reads as 0.
int WholeYear(const TcoNumEdit* e)
{
    const long double v = e->NumericValue();
    return std::isfinite(v) ? static_cast<int>(std::clamp(std::trunc(v), -99999.0L, 99999.0L)) : 0;
}

}  // namespace

// The grid's rules: the year cells fixed, a rate editable beside a year, every edited rate into the table.
class TcalcPurPwr::GridHooks : public platform::ui::GridHooks {
public:
    // Keeps only a reference: the window owns these hooks and must outlive their use.
    explicit GridHooks(TcalcPurPwr& w) : w_(w) {}
    // Changes the display alone. The stored text stays a bare number that ReadRate can parse, so
    // with a decimal point a cell holding 3.4 is drawn as 3.4% but still edited and compared as
    // 3.4. Headings, years, blanks and unreadable text pass through as stored.
    QString shown(int r, int c, const QString& stored) override
    {
        double rate = 0;
        if (r == 0 || c % 2 == 0 || stored.isEmpty() || !ReadRate(stored, rate))
            return stored;
        return q(platform::text::formatFloat("#,##0.0", rate)) + QStringLiteral("%");
    }
    Qt::Alignment align(int r, int c) override
    {
        return r == 0 || c % 2 == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter;
    }
    bool fixedCell(int, int c) override { return c % 2 == 0; }
    // The year to the left must be present because the last row may be only partly used: a span of
    // four years fills one row of three pairs and a single pair in the second, whose other two
    // rate cells stay closed.
    bool editable(int r, int c) override { return r > 0 && c % 2 == 1 && !w_.grid_->cell(r, c - 1).isEmpty(); }
    platform::ui::CellEditor editor(int, int) override { return {platform::ui::CellEditor::Text, 8}; }
    // Runs on the text typed into a rate cell and may rewrite it through the reference. There are
    // three ways out: the old text put back when nothing changed, an exception when the rate is
    // refused, or the rate stored in the model and the cell text normalised.
    platform::ui::Verdict validate(int r, int c, QString& text) override
    {
        // A cell accepted as it was is no edit: a year without a rate keeps none, and nothing is marked changed.
        const QString before = w_.grid_->cell(r, c);
        double rate = 0, was = 0;
        if (text == before || (ReadRate(text, rate) && ReadRate(before, was) && CellText(rate) == CellText(was))) {
            text = before;
            return platform::ui::Verdict::Accept;
        }
        // The year cell beside the rate is the key into the model's table; editable() has already
        // ruled out a blank one.
        const int year = w_.grid_->cell(r, c - 1).toInt();
        // Letters, a rate of -100 % or less, or a year outside the table are refused with the range message.
        if (!ReadRate(text, rate) || !w_.buffer_->SetRate(year, rate))
            throw ECodedException(0, CommonText(TCommonText::MsgNotInRange));
        // SetRate has already taken the rate as typed, while the cell keeps one decimal: 3.46 is
        // passed to the model and the cell reads 3.5. Assigning text is what puts the normalised
        // form into the grid.
        text = CellText(rate);
        w_.InputChanged();
        return platform::ui::Verdict::Accept;
    }

private:
    // A rate as its cell holds it.
    static QString CellText(double rate) { return q(platform::text::formatFloat("##0.0", rate)); }

    TcalcPurPwr& w_;
};

// ---- the model as the window keeps it ----

TPurPwrDocument::TPurPwrDocument() : TbufPurchasingPower(CurrentYear()) {}

// Without a settings store the options keep the values they already have. The qualified call is
// needed because this method hides the base's version of the same name.
void TPurPwrDocument::LoadOptions()
{
    if (AppInfo)
        TbufPurchasingPower::LoadOptions(*AppInfo);
}

void TPurPwrDocument::SaveOptions() const
{
    if (AppInfo)
        TbufPurchasingPower::SaveOptions(*AppInfo);
}

// Assigns only the TStartSwitches part of the options through the base reference, so the default
// first and last year in the same record survive a change of the start-up switches.
void TPurPwrDocument::SetSwitches(const TStartSwitches& s)
{
    TPurPwrOptions o = Options();
    static_cast<TStartSwitches&>(o) = s;
    SetOptions(o);
}

// The result is always true; a file that cannot be taken is reported by the exception that leaves
// LoadFile, so callers must not rely on a false.
bool TPurPwrDocument::LoadFromFile(const std::string& path)
{
    LoadFile(path);
    return true;
}

// The order matters for the outcome: the inputs are set for the current year, then the rates go
// back to the built-in ones, which discards any the user edited or cleared.
void TPurPwrDocument::InitTransferRec()
{
    TbufPurchasingPower::InitTransferRec(CurrentYear());
    ResetToCPI();
}

// Only the initial amount is taken over; the years and the rates are not part of the common
// values. With no settings store nothing changes.
void TPurPwrDocument::ApplyGlobalDefaults()
{
    if (AppInfo)
        GlobalDefaults(AppInfo->Float("PVText"));
}

// ---- the window ----

TcalcPurPwr::TcalcPurPwr(QWidget* owner)
    : TDocumentCalculator(owner, {.className = "TcalcPurPwr",
                                  .title = qtr(N_("Purchasing Power Calculator")),
                                  .designSize = kDefaultSize,
                                  .typeName = _("Purchase Power"),
                                  .help = kHelp,
                                  .fileMenu = {.printCaption = qtr(N_("Print")),
                                               .afterSaveAs = [](QMenu* file) { file->addSeparator(); }},
                                  // A document's caption is the title and its name, without the window's number.
                                  .documentTitle = qtr(N_("Purchasing Power Calculator")),
                                  .sayUnreadableLastCalc = false,
                                  .startCaption = TStartCaption::Title,
                                  .closeCheck = [this] { CheckSpanAtClose(); }}),
      hooks_(std::make_unique<GridHooks>(*this))
{
    // The build order below is fixed by what each step uses: the choices box before the field
    // table that fills it, the table before the year controls are looked up, the grid before the
    // Preferences menu that reads its options, and the first RecordToForm after all of them.
    setObjectName(QStringLiteral("TcalcPurPwr"));

    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl1"));
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("pgCalculator"));
    auto* form = new QFormLayout;
    // The Options page's choices first: the table puts the local default span in their box (the default years
    // with no topic of their own, so F1 there opens the page's).
    BuildChoices();
    auto* localLayout = new QFormLayout(choices_.LocalDefaults);
    using In = TPurPwrValues;
    const TFieldEdit year = TFieldEdit::Number(TbufPurchasingPower::kYearDigits, 0);
    // A year's change also shows the grid of the new span.
    const auto yearsChanged = [this] { YearsChanged(); };
    // Each row ties a control to a member of TPurPwrValues, and the same table later drives
    // FormToRecord and RecordToForm. A row with a localDefault also gets a control among the local
    // defaults, tied to a member of TPurPwrOptions. The names are lookup keys, used again by
    // Control().
    fields_.Build({{.name = "oedPV",
                    .label = qtr(N_("&Initial Amount:")),
                    .edit = TFieldEdit::Money().InCountryFormat(),
                    .member = &In::PV,
                    .help = 6190,
                    .fixedWidth = kFieldWidth},
                   {.name = "oedFirstYear",
                    .label = qtr(N_("&First Year (yyyy):")),
                    .edit = year,
                    .member = &In::FirstYear,
                    .localDefault = &TPurPwrOptions::DefaultFirstYear,
                    .help = 272,
                    .defaultLabel = qtr(N_("Default First Year:")),
                    .defaultHelp = 0,
                    .fixedWidth = kFieldWidth,
                    .changed = yearsChanged},
                   {.name = "oedLastYear",
                    .label = qtr(N_("Last Ye&ar (yyyy):")),
                    .edit = year,
                    .member = &In::LastYear,
                    .localDefault = &TPurPwrOptions::DefaultLastYear,
                    .help = 387,
                    .defaultLabel = qtr(N_("Default Last Year:")),
                    .defaultHelp = 0,
                    .fixedWidth = kFieldWidth,
                    .changed = yearsChanged},
                   {.name = "oedEqualValue",
                    .label = qtr(N_("&Value Equal to Initial Amount:")),
                    .edit = TFieldEdit::Money().InCountryFormat(),
                    .member = &In::EqualValue,
                    .result = true,
                    .help = kHelp,
                    .fixedWidth = kFieldWidth},
                   {.name = "oedActualValue",
                    .label = qtr(N_("&Actual Value of Initial Amount:")),
                    .edit = TFieldEdit::Money().InCountryFormat(),
                    .member = &In::ActualValue,
                    .result = true,
                    .help = kHelp,
                    .fixedWidth = kFieldWidth}},
                  form, localLayout, this, [this] { InputChanged(); });
    // Kept as pointers because the grid, the Calc check and the close check all read the span from
    // these controls, not from the model. The names must match those in the table above.
    oedFirstYear_ = fields_.Control<TcoNumEdit>("oedFirstYear");
    oedLastYear_ = fields_.Control<TcoNumEdit>("oedLastYear");

    grid_ = new platform::ui::StringGrid(nullptr, hooks_.get());
    grid_->setObjectName(QStringLiteral("sgInflationRates"));
    // Starts with a heading row and one body row; UpdateTable sets the real row count. No column
    // is declared fixed here, since year and rate columns alternate and fixedCell() decides for
    // each cell.
    grid_->setShape(2, 2 * kPairs, 1, 0);
    grid_->setColumnFractions({0.16, 0.17, 0.16, 0.17, 0.16, 0.18});
    platform::ui::GridOptions go = grid_->options();
    // Cell-to-cell tabbing is on when there is no settings store, and true is also the default
    // passed for the stored setting. The menu item in AddPreferences writes the same key.
    go.tabCellToCell = AppInfo ? AppInfo->ReadBool("PurchasePwr", "PurchasePwrTabKeyCell2Cell", true) : true;
    grid_->setOptions(go);
    SetGridBanding(*grid_, AppInfo && AppInfo->Bool("ShowAlternatecolorGird"), AppInfo && AppInfo->Bool("HasSkinned"));

    auto* commands = new QHBoxLayout;
    auto button = [&](QHBoxLayout* box, const char* name, TCommonText caption, TCommonText hint, int help,
                      std::function<void()> fn) { AddCommandButton(box, this, name, caption, hint, help, std::move(fn)); };
    button(commands, "btnPrint", TCommonText::Print, TCommonText::HintPrint, 26, [this] { btnPrintClick(); });
    button(commands, "btnCopy", TCommonText::Copy, TCommonText::HintCopy, 27, [this] { btnCopyClick(); });
    button(commands, "btnSave", TCommonText::Save, TCommonText::HintSave, 388, [this] { Documents().SaveCommand(); });
    button(commands, "btnLoad", TCommonText::Open, TCommonText::HintLoad, 358, [this] { Documents().OpenWithDialog(); });
    button(commands, "btnReset", TCommonText::Reset, TCommonText::HintReset, 19, [this] { Reset(); });
    button(commands, "btnUndo", TCommonText::Undo, TCommonText::HintUndo, 28, [this] { btnUndoClick(); });
    // Calc, Help and Close on a row of their own, as the other single-screen windows have them.
    auto* main = new QHBoxLayout;
    main->addStretch(1);
    button(main, "btnCalc", TCommonText::Calc, TCommonText::HintCalc, 118, [this] { btnCalcClick(); });
    button(main, "btnHelp", TCommonText::Help, TCommonText::HintHelp, 24, [this] { ShowHelp(); });
    button(main, "btnClose", TCommonText::Close, TCommonText::HintClose, 381, [this] { close(); });

    auto* top = new QHBoxLayout;
    top->addLayout(form);
    top->addStretch(1);
    auto* calcLayout = new QVBoxLayout(calc);
    calcLayout->addLayout(top);
    calcLayout->addWidget(grid_, 1);
    calcLayout->addLayout(commands);
    calcLayout->addLayout(main);
    pages->addTab(calc, T(TCommonText::OptCalculator));

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    auto* optLayout = new QVBoxLayout(options);
    choices_.AddTo(optLayout);
    optLayout->addStretch(1);
    pages->addTab(options, T(TCommonText::OptOptions));
    setCentralWidget(pages);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    // Needs the grid in place, as the Tab item takes its tick from the grid's options.
    AddPreferences();
    FinishWindow(pages, options);

    // Only the lower limit is handled on leaving the field: after the message the year is replaced
    // by the first one in the table. A first year later than the last is left alone here and
    // caught by btnCalcClick and CheckSpanAtClose.
    platform::ui::onLeave(this, oedFirstYear_, [this] {
        if (WholeYear(oedFirstYear_) >= TbufPurchasingPower::kFirstTableYear)
            return false;
        platform::ui::ask(this, platform::ui::Box::Error,
                          qtr(N_("Please enter a value greater than or equal to ")) +
                              QString::number(TbufPurchasingPower::kFirstTableYear) + QStringLiteral("\n\n") +
                              qtr(N_("or a value less than ")) + QString::number(WholeYear(oedLastYear_)));
        oedFirstYear_->SetNumericValue(TbufPurchasingPower::kFirstTableYear);
        return false;
    });
    // The outer Filling spans the whole first fill, whereas RecordToForm wraps only its fields. It
    // marks the changes as the program's own, which YearsChanged ignores.
    Filling([this] { RecordToForm(); });
}

// hooks_ is a member and goes when this class is destroyed, while the grid is a child widget that
// Qt deletes later, in the base destructor. The grid's pointer therefore has to be cleared here.
TcalcPurPwr::~TcalcPurPwr()
{
    // The grid is destroyed after the hooks, and a hidden grid still asks them for its cells.
    if (grid_)
        grid_->setHooks(nullptr);
}

void TcalcPurPwr::AddPreferences()
{
    QMenu* prefs = PreferencesMenu();
    auto action = [this](QMenu* menu, const char* name, const QString& caption, auto fn) {
        return platform::ui::addGuardedAction(menu, this, name, caption, QKeySequence(), fn);
    };
    // The grid's Tab key stands first, before the base's "Reset to default size".
    QAction* resetSize = ResetSizeItem();
    // The lambda reads mnuTabSetting_ through this when the item is chosen, by which time the
    // assignment has been made. It applies the choice to the grid at once and stores it for the
    // next window.
    mnuTabSetting_ = action(prefs, "mnuTabSetting", qtr(N_("Tab key moves cell to cell in grid...")), [this] {
        platform::ui::GridOptions o = grid_->options();
        o.tabCellToCell = mnuTabSetting_->isChecked();
        grid_->setOptions(o);
        if (AppInfo)
            AppInfo->WriteBool("PurchasePwr", "PurchasePwrTabKeyCell2Cell", o.tabCellToCell);
    });
    // The helper has already added the item to the menu, so it is taken out and put back ahead of
    // the reset item. Without a reset item it stays where it was added.
    if (resetSize) {
        prefs->removeAction(mnuTabSetting_);
        prefs->insertAction(resetSize, mnuTabSetting_);
    }
    mnuTabSetting_->setCheckable(true);
    mnuTabSetting_->setChecked(grid_->options().tabCellToCell);
    action(prefs, "mnuClearcashflows", qtr(N_("Clear inflation rates...")), [this] {
        if (platform::ui::ask(this, platform::ui::Box::Warning,
                              qtr(N_("This will set inflation rates to '0'.\n\nContinue?")),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            ClearRates();
    });
    action(prefs, "mnuReset", qtr(N_("Reset inflation rates...")), [this] {
        if (platform::ui::ask(this, platform::ui::Box::Warning,
                              qtr(N_("This will reset inflation rates\n\nto official US CPI values.\n\nContinue?")),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            ResetRates();
    });
}

// Starts from the model's present values so that members with no row in the field table are
// carried over unchanged. The rates are not copied here: each accepted cell edit has already gone
// to the model through SetRate.
void TcalcPurPwr::FormToRecord()
{
    TPurPwrValues v = buffer_->Data();
    fields_.FormToRecord(v);
    buffer_->SetData(v);
}

void TcalcPurPwr::RecordToForm()
{
    // The fields must be filled before the table is updated, because UpdateTable takes the span
    // from the year controls and would otherwise lay out the previous one.
    Filling([this] { fields_.RecordToForm(buffer_->Data()); });
    // A span that does not calculate (a document's, the local defaults') is shown as it is: a document's
    // opening says why, as every window's does, and Calc.
    platform::ui::guarded(this, [this] { UpdateTable(); });
}

// Row 0 is the heading and column 0 holds years, so cell (1, 1) is the first rate that can be
// edited.
void TcalcPurPwr::DocumentShown() { grid_->setCurrentCell(1, 1); }

void TcalcPurPwr::ShowStartPage()
{
    TDocumentCalculator::ShowStartPage();
    fields_.Control("oedPV")->setFocus();
}

void TcalcPurPwr::OptionsToForm() { fields_.OptionsToForm(buffer_->Options()); }

void TcalcPurPwr::OptionsFromForm()
{
    // The default years' four-digit fields hold no more than a document's years, which a 16-bit year takes.
    static_assert(TbufPurchasingPower::kLastYearHeld <= std::numeric_limits<int16_t>::max());
    // Begins with the stored options, as FormToRecord does with the values, so the start-up
    // switches that have no row in the field table are kept.
    TPurPwrOptions o = buffer_->Options();
    fields_.OptionsFromForm(o);
    buffer_->SetOptions(o);
}

void TcalcPurPwr::YearsChanged()
{
    // Years written by the program are no user edit; RecordToForm updates the grid itself once
    // both fields are filled.
    if (IsFilling())
        return;
    InputChanged();
    const int first = WholeYear(oedFirstYear_), last = WholeYear(oedLastYear_);
    // The grid follows only a span that lies inside the table with its last year after its first.
    // While a year is half typed and fails this test, the old rows stay and error 603 is not
    // raised at every keystroke.
    if (first >= TbufPurchasingPower::kFirstTableYear && last > first && last <= TbufPurchasingPower::kLastTableYear)
        UpdateTable();
}

void TcalcPurPwr::UpdateTable()
{
    const int first = WholeYear(oedFirstYear_), last = WholeYear(oedLastYear_);
    // Raised before anything is changed, so firstIndex_ never becomes negative and the grid keeps
    // its former rows.
    if (first < TbufPurchasingPower::kFirstTableYear)
        RaiseGeneralBusinessError(603);
    // Table entries follow one another year by year, so the distance from the table's first year
    // is the index: a span starting five years into the table begins at entry 5.
    firstIndex_ = first - TbufPurchasingPower::kFirstTableYear;
    // A reversed span still counts as one year, which leaves the grid with a body row.
    const int years = std::max(1, last - first + 1);
    // Rounds up to whole rows and adds the heading: 2000 to 2009 is 10 years, (10 + 2) / 3 gives 4
    // rows, 5 with the heading.
    grid_->setRowCount(1 + (years + kPairs - 1) / kPairs);
    grid_->clearBody();
    FillRateGrid();
}

// Rewrites every cell within the present row count, starting from the firstIndex_ that UpdateTable
// last set. That is enough after the rates alone have changed, as in ClearRates and ResetRates; a
// new span has to go through UpdateTable.
void TcalcPurPwr::FillRateGrid()
{
    for (int c = 0; c < 2 * kPairs; ++c)
        grid_->setCell(0, c, c % 2 == 0 ? qtr(N_("Year")) : qtr(N_("Rate")));
    const auto& rates = buffer_->YearRates();
    const int last = WholeYear(oedLastYear_);
    for (int r = 1; r < grid_->rowCount(); ++r)
        for (int k = 0; k < kPairs; ++k) {
            // Pairs run left to right, then down. With firstIndex_ 5, row 2 and the second pair (k
            // = 1) give 3 + 1 + 5 = entry 9.
            const int index = (r - 1) * kPairs + k + firstIndex_;
            // Cells past the end of the table or after the last year are left blank, which happens
            // in the last row when the span is no multiple of three.
            const bool shown = index >= 0 && index < static_cast<int>(rates.size()) &&
                               rates[static_cast<std::size_t>(index)].Year <= last;
            // The front entry only gives the reference something to bind to when the cell is
            // blank; its year and rate are not displayed then. The table must hold at least one
            // entry.
            const auto& entry = shown ? rates[static_cast<std::size_t>(index)] : rates.front();
            grid_->setCell(r, 2 * k, shown ? QString::number(entry.Year) : QString());
            // A year with no rate shows none, rather than a 0.0 nobody entered.
            const bool rated = shown && buffer_->RateEntered(entry.Year);
            // The format must stay the same as in GridHooks::CellText, and without a percent sign:
            // validate() parses this text and compares it with what is typed, and shown() adds the
            // sign.
            grid_->setCell(r, 2 * k + 1, rated ? q(platform::text::formatFloat("##0.0", entry.Rate)) : QString());
        }
    grid_->refresh();
}

void TcalcPurPwr::btnCalcClick()
{
    // Tested on the fields before FormToRecord, so a reversed span does not reach the model from
    // here. Equal years pass.
    if (WholeYear(oedFirstYear_) > WholeYear(oedLastYear_))
        RaiseGeneralBusinessError(602);
    FormToRecord();
    // Uses the rates as the grid edits left them in the model. If it throws, the typed inputs are
    // already in the model, but the form is not refilled and Calculated() is not reached.
    buffer_->Calculate();
    RecordToForm();
    Calculated();
}

void TcalcPurPwr::btnPrintClick()
{
    // Takes over the typed inputs without calculating, so after an edit Calc has to be run first
    // for the results to match the inputs.
    FormToRecord();
    buffer_->SetTitle(windowTitle().toStdString());
    // Declared as a local of its own so that it lives until PrintPages has returned, as the
    // settings are built from it.
    platform::print::QtTextMetrics metrics;
    PrintPages(this, buffer_->PrintPages(DepPrintSettingsOfStore(metrics)));
}

void TcalcPurPwr::btnCopyClick()
{
    FormToRecord();
    buffer_->SetTitle(windowTitle().toStdString());
    platform::ui::Clipboard::setText(buffer_->ClipboardText());
}

// Refills the fields from the model, dropping what was typed since the last FormToRecord. Calc,
// Print, Copy and ClearRates each call that, so Undo does not reach back past them. Edited rates
// are not undone either, since validate() writes them straight to the model.
void TcalcPurPwr::btnUndoClick() { RecordToForm(); }

void TcalcPurPwr::ClearRates()
{
    FormToRecord();
    buffer_->ClearRates();
    // The span is unchanged, so refilling the cells is enough and the rows need no new layout.
    FillRateGrid();
    InputChanged();
}

void TcalcPurPwr::ResetRates()
{
    buffer_->ResetToCPI();
    FillRateGrid();
    InputChanged();
}

void TcalcPurPwr::CheckSpanAtClose() const
{
    // Looks at the fields, not the model, so years typed but never calculated count too. A span of
    // one year passes.
    if (WholeYear(oedLastYear_) < WholeYear(oedFirstYear_))
        throw ECodedException(0, _("First year must be before last year.") + std::string("\n\n") + _("Please correct."));
}
