/*
 * Builds and runs a calculator window over a buffer object that holds the figures and does the
 * arithmetic. The buffer's field table decides which controls are made, and each table index is
 * also the index into fields_, so a value passes between control and buffer by that one number.
 * FormToBuffer takes what is typed into the buffer, the buffer calculates, and BufferToForm shows
 * the outcome; Calc runs the three in that order. Two flags are shared throughout: quiet_ marks
 * changes the window makes itself, and calculated_ tells whether the results belong to the inputs
 * on show. The pages have to be built before formats, prompts or values are applied, since those
 * steps walk the controls.
 */
#include "calculators/single_screen/single_screen_calc.h"

#include <cmath>

#include <QApplication>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common_types.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/page_writer.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"
#include "shell/field_page.h"
#include "shell/page_printing.h"
#include "shell/zq_scaler2_basic.h"

using platform::ui::q;
using platform::ui::qtr;

namespace {

// A drop-down's items come from the buffer once the prompts are set.
const std::vector<std::string> kNoItems;
// The Options page's lists scroll past ten items; the Calculator page's show all of theirs.
constexpr int kDefaultListRows = 10;

// The shell's edit of a field, in its design format (the window gives the country's where it takes them):
// amounts with the currency sign and rates with "%" unless plain, both grouped; counts of five whole digits;
// figures of either sign; a date in the country's short date from 1900 on; a drop-down the window fills.
TFieldEdit FieldEditOf(TSSFieldKind kind, bool plain = false, int decimals = -1, int digits = -1)
{
    TFieldEdit e;
    switch (kind) {
    case TSSFieldKind::Amount:
        e = plain ? TFieldEdit::Number(9, 2).Grouped() : TFieldEdit::Money(9, 2);
        break;
    case TSSFieldKind::Rate:
        // The parentheses make Grouped apply to the plain and the percent form alike.
        e = (plain ? TFieldEdit::Number(2, 4) : TFieldEdit::Percent(2, 4)).Grouped();
        break;
    case TSSFieldKind::Date:
        // Dates and drop-downs return here, so the decimals, digits and sign settings below do not
        // reach them.
        return TFieldEdit::Date().InCountryFormat().From(1900);
    case TSSFieldKind::Choice:
        return TFieldEdit::List(kNoItems);
    default:
        e = TFieldEdit::Number(5, 0);
        break;
    }
    // Zero decimals is a real request and -1 means "keep the design's", while for digits zero also
    // means "keep". An Amount with decimals 0 and digits -1 thus becomes nine digits with no
    // decimals.
    if (decimals >= 0)
        e.decimals = decimals;
    if (digits > 0)
        e.digits = digits;
    return e.EitherSign();
}

// The marker colours by the Calculated flag: red until the result belongs to the shown inputs.
const QColor kMarkerColors[2] = {QColor(Qt::red), QColor(0, 160, 0)};

// What a single-screen window declares to the base: no documents and no menu bar; its stored options and
// last calculation are the buffer's, written at every close as they stand.
TDocumentDeclaration Declare(const TSingleScreenBufferBase& buffer, const TSSWindowSpec& spec)
{
    TDocumentDeclaration d{.title = QString::fromStdString(buffer.CalculatorTitle()),
                           .section = QString::fromStdString(buffer.Section()),
                           .designSize = QSize(spec.DefaultWidth, spec.DefaultHeight),
                           .kind = {},
                           .help = spec.HelpContext,
                           // The Options page is the calculator's own page: its Help opens the calculator's topic.
                           .optionsHelp = spec.HelpContext};
    d.documents = false;
    d.menuBar = false;
    d.sayUnreadableLastCalc = false;
    d.optionsAtEveryClose = true;
    d.closeTakesShownInputs = false;
    d.alwaysRestoresBounds = spec.AlwaysRestoresBounds;
    return d;
}

}  // namespace

// Without a settings store the result carries the assumed start date alone, and the other members
// stay as TSSGlobals initialises them.
TSSGlobals ReadSSGlobals()
{
    TSSGlobals g;
    g.AssumedStartDate = ::AssumedStartDate();
    if (!AppInfo)
        return g;
    g.Rate = static_cast<float>(AppInfo->Float("RateText"));
    g.FirstRate = static_cast<float>(AppInfo->Float("FIRText"));
    g.SecondRate = static_cast<float>(AppInfo->Float("SIRText"));
    g.PurchasePrice = AppInfo->Float("PPText");
    g.PriceUnits = AppInfo->Int("PIPUText");
    g.PV = AppInfo->Float("PVText");
    g.PYRIndex = AppInfo->Int("PYRText");
    g.CmpPYRIndex = AppInfo->Int("CmpPYRText");
    g.PmtMthdIndex = AppInfo->Int("PmtMthdText");
    g.AmortMthdIndex = AppInfo->Int("AmortMthdText");
    // The stored number becomes an index into DaysInYearTable, so it is checked before use: 3 is
    // kept, while 4 or -1 falls back to 0. The index and DaysInYear are set together and have to
    // agree.
    const int yearLength = AppInfo->Int("YearLengthText");
    g.YearLengthIndex = yearLength >= 0 && yearLength < 4 ? yearLength : 0;
    g.DaysInYear = DaysInYearTable[static_cast<std::size_t>(g.YearLengthIndex)];
    g.PrinterFontName = AppInfo->Text("PrinterFontName");
    g.PrinterFontSize = AppInfo->Int("PrinterFontSize");
    g.PaperWidth = AppInfo->Float("DefaultPaperWidth");
    return g;
}

// The base is initialised first, so Declare reads the buffer and the spec before the two moves
// empty the parameters. From then on only buffer_ and spec_ may be used in the body.
TSingleScreenCalc::TSingleScreenCalc(QWidget* owner, std::unique_ptr<TSingleScreenBufferBase> buffer,
                                     TSSWindowSpec spec)
    : TDocumentCalculatorBase(owner, Declare(*buffer, spec)), buffer_(std::move(buffer)), spec_(std::move(spec))
{
    buffer_->SetGlobals(ReadSSGlobals());

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    pages_->setFocusPolicy(Qt::NoFocus);
    auto* calcPage = new QWidget;
    calcPage->setObjectName("pgCalculator");
    auto* optPage = new QWidget;
    optPage->setObjectName("pgOptions");
    pages_->addTab(calcPage, qtr("Calculator"));
    pages_->addTab(optPage, qtr("Options"));
    setCentralWidget(pages_);
    BuildCalculatorPage(calcPage);
    BuildOptionsPage(optPage);
    // Runs after both pages are built, because it goes through the edits in fields_ and
    // defaultRates_. In the United States the formats given by FieldEditOf stay.
    if (Masks().CountryCode() != TMasks::UnitedStates)
        ApplyNumberFormats();
    // The drop-downs were made with an empty list, and this is where they get their items.
    SetupPrompts();
    FinishWindow(pages_, optPage);

    // UpdateStatus writes to this label when the loan date is shown, so the label has to exist
    // before the first BufferToForm.
    status_ = new QLabel;
    statusBar()->setObjectName("StatusBar");
    statusBar()->addWidget(status_, 3);

    buffer_->SetTitle(windowTitle().toStdString());

    resize(spec_.DefaultWidth, spec_.DefaultHeight);
    // The smaller of the two, so that the minimum cannot push the window past its own default
    // size: 450 and 467 give 450, but a calculator with a default height of 400 gets 400.
    setMinimumHeight(std::min(spec_.MinHeight, spec_.DefaultHeight));
    // Sizing the window keeps its proportions and grows or shrinks the type with it. The window places
    // itself (InitInstance), and its layout, not the scaler, sets its least size.
    auto* scaler = new TzqScalerBasic(this);
    scaler->OpenLast = false;
}

TSingleScreenCalc::~TSingleScreenCalc() = default;

// Lays out a grid of three columns: label, input and marker. Rows follow ScreenOrder, but fields_
// is filled by table index, and the callbacks capture that index rather than the row. ScreenOrder
// has to name every field: one left out would have no control, and ShowField counts on finding a
// combo, a text, a date or an edit.
void TSingleScreenCalc::BuildCalculatorPage(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    auto* panel = new QFrame;
    panel->setObjectName("Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    grid->setColumnStretch(0, 1);
    grid->setVerticalSpacing(4);

    QFont editFont("Courier New");
    editFont.setStyleHint(QFont::TypeWriter);
    editFont.setPixelSize(13);
    QFont markerFont = editFont;
    markerFont.setBold(true);

    int row = 0;
    // The line is made empty and remembered in helpTexts_, from which SetupPrompts gives it the
    // buffer's hint. Both helpers advance the shared row, so the order of calls is the order on
    // the page.
    auto addHelpText = [&](const std::string& name, bool emphasised) {
        auto* line = new QLabel;
        line->setObjectName(q(name));
        line->setAlignment(Qt::AlignCenter);
        if (emphasised) {
            QFont f("Times New Roman");
            f.setBold(true);
            f.setItalic(true);
            line->setFont(f);
        }
        grid->addWidget(line, row++, 0, 1, 3);
        helpTexts_.push_back(line);
    };
    auto addBevel = [&](const std::string& name) {
        auto* bevel = new QFrame;
        bevel->setObjectName(q(name));
        bevel->setFrameShape(QFrame::HLine);
        bevel->setFrameShadow(QFrame::Raised);
        grid->addWidget(bevel, row++, 0, 1, 3);
    };
    bool separated = false;
    // Sized once before the loop, so the reference c taken for each field stays valid while its
    // controls are filled in.
    fields_.resize(buffer_->FieldCount());
    for (std::size_t i : buffer_->ScreenOrder()) {
        const TSSFieldInfo info = buffer_->Field(i);
        FieldControls& c = fields_.at(i);
        // The hint line stands between the inputs and the results, where the window places none of its own.
        if (info.Result && !separated) {
            // A hint line of the window's own that already stands above the results takes the
            // place of the usual one; the bevel is added either way, once, before the first
            // result.
            if (helpTexts_.empty())
                addHelpText("lHelpText", true);
            addBevel(spec_.ResultsBevel);
            separated = true;
        }
        // A sentence takes a whole row and has no label, input or marker. The continue also passes
        // over the hint lines at the end of the loop, so a hint line's After has to name a field
        // of another kind.
        if (info.Kind == TSSFieldKind::Text) {
            c.text = new QLabel;
            c.text->setObjectName(q("l" + info.Name));
            c.text->setAlignment(Qt::AlignCenter);
            c.text->setWordWrap(true);
            grid->addWidget(c.text, row++, 0, 1, 3);
            continue;
        }
        // The shell builds the control with its label and topic; the window keeps what is its own: the
        // typed change, the field left, the weekday beside a date and the type of its edits.
        const bool date = info.Kind == TSSFieldKind::Date, choice = info.Kind == TSSFieldKind::Choice;
        // With the prefix "ped", a field named Rate gets the object name "pedRate", or "cbxRate"
        // when it is a drop-down.
        const std::string name = (choice ? "cbx" : spec_.EditPrefix) + info.Name;
        // The weekday follows the date even when the window itself sets it, so it is refreshed
        // before any test of quiet_. InputChange tests quiet_ for itself. FieldEdited is called
        // for typed changes only and not for drop-downs, whose changes still make the results
        // stale.
        const auto [label, input] = controls_.Make(
            name.c_str(), q(info.Prompt), FieldEditOf(info.Kind, info.Plain, info.Decimals, info.Digits), info.Result, info.HelpContext, this,
            [this, i, date, choice] {
                if (date)
                    ShowWeekday(i);
                InputChange();
                if (!quiet_ && !choice)
                    FieldEdited(i);
            });
        c.label = label;
        if (date) {
            // The casts in these three branches are unchecked: the control that Make returns has
            // to match the kind FieldEditOf asked for, so a new kind needs both places changed
            // together.
            c.date = static_cast<QDateEdit*>(input);
            // Qt emits editingFinished on Enter as well as on loss of focus, so FieldLeft can run
            // for a date while the cursor is still in it. Numeric inputs report through
            // eventFilter instead, on loss of focus alone.
            connect(c.date, &QDateEdit::editingFinished, this, [this, i] { FieldLeft(i); });
            if (!info.WeekdayBox.empty()) {
                c.weekday = new QLineEdit;
                c.weekday->setObjectName(q(info.WeekdayBox));
                c.weekday->setReadOnly(true);
                c.weekday->setFocusPolicy(Qt::NoFocus);
                c.weekday->setFocusProxy(c.date);  // a click on the weekday goes to its date
                // Wide enough for the longest weekday name.
                int widest = 0;
                // Seven consecutive day numbers cover each weekday once, whichever weekday number
                // 0 falls on.
                for (int d = 0; d < 7; ++d)
                    widest = std::max(widest, c.weekday->fontMetrics().horizontalAdvance(
                                                  q(TcalcDateMathEx::DayName(static_cast<TDateTime>(d)))));
                c.weekday->setFixedWidth(widest + 10);  // the text and the box's own margins
            }
        } else if (choice) {
            c.combo = static_cast<QComboBox*>(input);
        } else {
            c.edit = static_cast<TcoNumEdit*>(input);
            c.edit->setFont(editFont);
            // Result edits are not watched, so FieldLeft is called for inputs and not for results.
            if (!info.Result)
                c.edit->installEventFilter(this);
        }
        if (c.weekday) {
            // The weekday stands at the right of the label's cell, next to its date, where the
            // prompts leave room.
            auto* pair = new QHBoxLayout;
            pair->setContentsMargins(0, 0, 0, 0);
            pair->addWidget(c.label);
            pair->addStretch();
            pair->addWidget(c.weekday);
            grid->addLayout(pair, row, 0);
        } else {
            grid->addWidget(c.label, row, 0);
        }
        input->setMinimumWidth(spec_.InputWidth);
        grid->addWidget(input, row, 1);
        // A field whose SolvedCode is 0 cannot be solved for and gets no marker. The marker starts
        // hidden; ShowSolvedMarker decides when it appears.
        if (info.SolvedCode) {
            c.marker = new QLabel("*");
            c.marker->setObjectName(q("lAsterisk" + info.Name));
            c.marker->setFont(markerFont);
            c.marker->setFixedWidth(14);
            c.marker->hide();
        }
        // Rows without a marker hold the column open at the marker's 14 pixels, so a marker coming
        // or going in another row does not move the inputs.
        if (c.marker)
            grid->addWidget(c.marker, row, 2);
        else
            grid->addItem(new QSpacerItem(14, 1), row, 2);
        ++row;
        // Several hint lines may name the same field; they are placed below it in the order the
        // spec lists them.
        for (const TSSHintLine& line : spec_.HintLines)
            if (line.After == info.Name) {
                addHelpText(line.Label, true);
                if (!line.Bevel.empty())
                    addBevel(line.Bevel);
            }
    }
    // Reached with an empty list when the calculator has neither results nor hint lines of its
    // own. The plain line added here means the buffer's hint has at least one place to appear.
    if (helpTexts_.empty())
        addHelpText("lHelpText", false);

    auto* side = new QHBoxLayout;
    // The object name is also the key into the hints and ButtonHelp below, so the two have to be
    // renamed together.
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(qtr(caption));
        b->setObjectName(name);
        buttons_.push_back(b);
        return b;
    };
    auto* calc = button("btnCalc", "&Calc");
    calc->setDefault(true);
    auto* print = button("btnPrint", "&Print");
    auto* copy = button("btnCopy", "Cop&y");
    auto* reset = button("btnReset", "R&eset");
    auto* undo = button("btnUndo", "&Undo");
    auto* help = button("btnHelp", "&Help");
    auto* close = button("btnClose", "Close");
    platform::ui::closeOnEscape(this, close);
    static const std::map<std::string, const char*> hints = {
        {"btnCalc", "Calculate [Alt][C]"}, {"btnClose", "Close [Esc]"}, {"btnHelp", "Help [F1]"},
        {"btnPrint", "Print"}, {"btnCopy", "Copy to clipboard."}, {"btnReset", "Reset - Clear all values."},
        {"btnUndo", "Undo changes since last calculation."}};
    // A button missing from ButtonHelp merely gets no topic of its own, but hints.at throws for an
    // unknown name, so a new button needs an entry in hints.
    for (auto* b : buttons_) {
        const std::string name = b->objectName().toStdString();
        const auto id = spec_.ButtonHelp.find(name);
        if (id != spec_.ButtonHelp.end())
            platform::ui::setHelpContext(b, id->second);
        // Shown or not as the main window's button-hint switch says.
        b->setToolTip(name == "btnPrint" && !spec_.PrintHint.empty() ? qtr(spec_.PrintHint.c_str())
                                                                    : qtr(hints.at(name)));
    }
    connect(calc, &QPushButton::clicked, this, &TSingleScreenCalc::btnCalcClick);
    connect(print, &QPushButton::clicked, this, &TSingleScreenCalc::btnPrintClick);
    connect(copy, &QPushButton::clicked, this, &TSingleScreenCalc::btnCopyClick);
    connect(reset, &QPushButton::clicked, this, &TSingleScreenCalc::btnResetClick);
    connect(undo, &QPushButton::clicked, this, &TSingleScreenCalc::btnUndoClick);
    connect(help, &QPushButton::clicked, this, &TSingleScreenCalc::btnHelpClick);
    connect(close, &QPushButton::clicked, this, &TSingleScreenCalc::btnCloseClick);

    outer->addWidget(panel);
    auto* row1 = new QHBoxLayout;
    for (auto* b : {print, copy, reset, undo})
        row1->addWidget(b);
    auto* row2 = new QHBoxLayout;
    row2->addStretch();
    for (auto* b : {calc, help, close})
        row2->addWidget(b);
    outer->addLayout(row1);
    outer->addStretch();
    outer->addLayout(row2);
    (void)side;
}

// The base supplies the group boxes through BuildChoices, and this adds the calculator's own
// defaults to the local group. defaultRates_ and defaultCombos_ are filled in the order of the
// buffer's DefaultRates and DefaultChoices; the other methods pair them by position, so those
// lists must not be reordered or resized afterwards.
void TSingleScreenCalc::BuildOptionsPage(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    const TOpeningChoices& choices = BuildChoices();
    auto* grid = new QGridLayout(choices.LocalDefaults);
    int row = 0;
    // One labelled row of the local defaults, read and written by the window itself.
    auto addRow = [&](const std::string& name, const std::string& prompt, const TFieldEdit& edit, int help) {
        // The empty last argument means no change callback: editing a default does not pass
        // through InputChange and leaves the results current. OptionsFromForm collects the values
        // later.
        const auto made = defaultControls_.Make(name.c_str(), q(prompt), edit, false, help, this, {});
        grid->addWidget(made.first, row, 0);
        grid->addWidget(made.second, row, 1);
        ++row;
        return made;
    };
    for (const auto& d : buffer_->DefaultRates) {
        const auto [label, edit] = addRow(spec_.EditPrefix + d.Name, d.Prompt, FieldEditOf(d.Kind), d.HelpContext);
        defaultRates_.emplace_back(label, static_cast<TcoNumEdit*>(edit));
    }
    for (const auto& d : buffer_->DefaultChoices) {
        const auto [label, combo] = addRow("cbxDefault" + d.Name, d.Prompt, FieldEditOf(TSSFieldKind::Choice),
                                           d.HelpContext);
        defaultCombos_.emplace_back(label, static_cast<QComboBox*>(combo));
        defaultCombos_.back().second->setMaxVisibleItems(kDefaultListRows);
    }

    // The two groups side by side stay groups of their own, so a radio button in one does not clear the other.
    auto* top = new QHBoxLayout;
    top->addWidget(choices.Opens);
    top->addWidget(choices.DefaultsGroup);
    outer->addLayout(top);
    outer->addWidget(choices.LocalDefaults);
    outer->addStretch();
}

void TSingleScreenCalc::ApplyNumberFormats()
{
    const TMasks& masks = Masks();
    const TSSCountryFormats& which = spec_.CountryFormats;
    TNumberFormatRec percent = masks.PercentFormat;
    // Changes a local copy, so the shared masks keep their own number of decimals.
    if (which.RateDecimals >= 0)
        percent.Decimals = which.RateDecimals;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        TcoNumEdit* edit = fields_[i].edit;
        if (!edit)
            continue;
        const TSSFieldInfo info = buffer_->Field(i);
        // The first match decides. A plain amount keeps its design format. A plain rate does so
        // while RateDecimals is -1, but with RateDecimals 3 it takes the percent format with three
        // decimals.
        if (info.Kind == TSSFieldKind::Amount && !info.Plain)
            CopyNumberFormat(*edit, masks.CurrencyFormat);
        else if (info.Kind == TSSFieldKind::Rate && which.Rates && (!info.Plain || which.RateDecimals >= 0))
            CopyNumberFormat(*edit, percent);
        else if (info.Kind == TSSFieldKind::Count && which.Counts)
            CopyNumberFormat(*edit, masks.CountFormat);
    }
    if (which.DefaultRates)
        for (auto& [label, edit] : defaultRates_)
            CopyNumberFormat(*edit, percent);
}

// Moves the focus only when the first field on screen is a numeric edit; if it is a date, a
// drop-down or a sentence, the focus stays where it was.
void TSingleScreenCalc::FocusFirstInput()
{
    const auto order = buffer_->ScreenOrder();
    if (!order.empty() && fields_.at(order.front()).edit)
        fields_.at(order.front()).edit->setFocus();
}

void TSingleScreenCalc::ApplyBufferDefaults(bool local)
{
    if (local)
        buffer_->LocalDefaults();
    else
        buffer_->GlobalDefaults();
}

// The pointer has lost its type on the way through the base. It has to be what CalculationSource
// returns, a TSingleScreenBufferBase pointer, for the cast back to be valid; a pointer to the
// window would not do.
void TSingleScreenCalc::StartFromOther(const void* other)
{
    buffer_->CopyLastCalc(*static_cast<const TSingleScreenBufferBase*>(other));
}

// Figures that were loaded rather than calculated here count as not yet calculated, so a solved
// marker shows red until the next Calc.
void TSingleScreenCalc::DocumentShown()
{
    calculated_ = 0;
    ShowSolvedMarker();
}

void TSingleScreenCalc::ShowStartPage()
{
    pages_->setCurrentIndex(0);
    FocusFirstInput();
}

// Puts back the previous state instead of plain false, because calls nest: BufferToForm wraps
// ShowField, which wraps its own work. Clearing the flag after the first field would make the
// remaining ones count as typed.
void TSingleScreenCalc::SetInputsQuietly(const std::function<void()>& fn)
{
    const bool was = quiet_;
    quiet_ = true;
    fn();
    quiet_ = was;
}

// Takes each input from its control. Numeric results are passed over, so what the buffer
// calculated is not overwritten by the rounded figure on show. Counts drop their fraction toward
// zero: 12.7 becomes 12 and -3.9 becomes -3. A Text field has no edit, so the table has to mark it
// as a result to keep it out of the last branch.
void TSingleScreenCalc::FormToBuffer()
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto& c = fields_[i];
        if (c.combo)
            buffer_->SetChoice(i, c.combo->currentIndex(), c.combo->currentText().toStdString());
        else if (c.date)
            buffer_->SetValue(i, static_cast<long double>(platform::ui::ToDateTime(c.date->date())));
        else if (!buffer_->Field(i).Result)
            buffer_->SetValue(i, buffer_->Field(i).Kind == TSSFieldKind::Count ? std::trunc(c.edit->NumericValue())
                                                                                 : c.edit->NumericValue());
    }
}

void TSingleScreenCalc::BufferToForm()
{
    SetInputsQuietly([&] {
        for (std::size_t i = 0; i < fields_.size(); ++i)
            ShowField(i);
    });
    UpdateStatus();
}

// Qt runs the filter before the edit handles the event, so FieldLeft comes ahead of the edit's own
// reaction to losing focus. The event is then passed on, not consumed.
bool TSingleScreenCalc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut)
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].edit == watched)
                FieldLeft(i);
    return TCalculatorWindow::eventFilter(watched, event);
}

void TSingleScreenCalc::ShowField(std::size_t i)
{
    SetInputsQuietly([&] {
        auto& c = fields_[i];
        if (c.combo)
            c.combo->setCurrentIndex(buffer_->Choice(i).Index);
        else if (c.text)
            c.text->setText(q(buffer_->TextValue(i)));
        else if (c.date)
            c.date->setDate(platform::ui::ToQDate(static_cast<TDateTime>(buffer_->Value(i))));
        else {
            // The number goes in first and the buffer's own wording second, so that the wording is
            // what stays on show. An empty wording leaves the formatted number.
            c.edit->SetNumericValue(buffer_->Value(i));
            if (const std::string figure = buffer_->ShownFigure(i); !figure.empty())
                c.edit->SetFigureText(q(figure));
        }
    });
    // Called directly because Qt signals no change when the date set equals the one already there,
    // and the weekday would then not be filled in.
    ShowWeekday(i);
}

// Reads the date from the control and not from the buffer, so it is right while the user is still
// typing. Fields without a weekday box are ignored.
void TSingleScreenCalc::ShowWeekday(std::size_t i)
{
    auto& c = fields_.at(i);
    if (c.weekday && c.date)
        c.weekday->setText(q(TcalcDateMathEx::DayName(platform::ui::ToDateTime(c.date->date()))));
}

// The date is the one the buffer received with its last SetGlobals, in the constructor or at a
// Print, so a changed setting appears at the next BufferToForm after that.
void TSingleScreenCalc::UpdateStatus()
{
    if (!spec_.ShowLoanDate || buffer_->LoanDatePrompt().empty())
        return;
    status_->setText(" " + q(buffer_->LoanDatePrompt()) + " " +
                     q(platform::text::formatDateTime(platform::text::current().shortDateFormat,
                                                      buffer_->Globals().AssumedStartDate)));
}

void TSingleScreenCalc::SetupPrompts()
{
    // Clearing and filling a drop-down moves its current index, which would otherwise be taken for
    // a choice by the user and mark the results stale.
    SetInputsQuietly([&] {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            auto& c = fields_[i];
            const TSSFieldInfo info = buffer_->Field(i);
            if (c.label)
                c.label->setText(q(info.Prompt));
            if (c.combo) {
                c.combo->clear();
                for (const auto& item : buffer_->Choice(i).List)
                    c.combo->addItem(q(item));
                // Clearing loses the selection, so the buffer's choice is selected again once the
                // items are back.
                c.combo->setCurrentIndex(buffer_->Choice(i).Index);
            }
        }
    });
    // Each list opens at full length; the 1 covers an empty list.
    for (auto& c : fields_)
        if (c.combo)
            c.combo->setMaxVisibleItems(std::max(1, c.combo->count()));
    for (QLabel* line : helpTexts_)
        line->setText(q(buffer_->HelpTextPrompt()));
    for (std::size_t k = 0; k < defaultRates_.size(); ++k)
        defaultRates_[k].first->setText(q(buffer_->DefaultRates[k].Prompt));
    for (std::size_t k = 0; k < defaultCombos_.size(); ++k) {
        const auto& d = buffer_->DefaultChoices[k];
        defaultCombos_[k].first->setText(q(d.Prompt));
        // Only the items are renewed here. The stored default is selected by OptionsToForm, which
        // therefore has to run after this.
        defaultCombos_[k].second->clear();
        for (const auto& item : d.List)
            defaultCombos_[k].second->addItem(q(item));
    }
}

void TSingleScreenCalc::OptionsFromForm()
{
    // An index of -1 means nothing is selected, and the buffer then keeps its earlier default.
    for (std::size_t k = 0; k < defaultCombos_.size(); ++k)
        if (defaultCombos_[k].second->currentIndex() >= 0)
            buffer_->DefaultChoices[k].Index = defaultCombos_[k].second->currentIndex();
    // Rates are narrowed to float, the precision ReadSSGlobals uses for the global rates, so 6.1
    // is kept as about 6.0999999. Other kinds keep double precision.
    for (std::size_t k = 0; k < defaultRates_.size(); ++k)
        buffer_->DefaultRates[k].Value = buffer_->DefaultRates[k].Kind == TSSFieldKind::Rate
                                             ? static_cast<float>(defaultRates_[k].second->NumericValue())
                                             : static_cast<double>(defaultRates_[k].second->NumericValue());
}

void TSingleScreenCalc::OptionsToForm()
{
    for (std::size_t k = 0; k < defaultRates_.size(); ++k)
        defaultRates_[k].second->SetNumericValue(buffer_->DefaultRates[k].Value);
    for (std::size_t k = 0; k < defaultCombos_.size(); ++k)
        defaultCombos_[k].second->setCurrentIndex(buffer_->DefaultChoices[k].Index);
}

void TSingleScreenCalc::ShowSolvedMarker()
{
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* m = fields_[i].marker;
        if (!m)
            continue;
        // Code 0 stands for nothing solved and hides each marker. Otherwise a marker shows when
        // its field's code equals the buffer's: with 2 in the buffer, the field with code 2 is
        // marked and one with code 3 is not.
        const bool solved = buffer_->SolvedCode() != 0 && buffer_->SolvedCode() == buffer_->Field(i).SolvedCode;
        m->setVisible(solved);
        QPalette p = m->palette();
        p.setColor(QPalette::WindowText, kMarkerColors[calculated_ ? 1 : 0]);
        m->setPalette(p);
    }
}

// The old results stay on screen after a change; dropping the flag only turns the marker red. The
// early return lets the window fill its own controls without that effect.
void TSingleScreenCalc::InputChange()
{
    if (quiet_)
        return;
    calculated_ = 0;
    ShowSolvedMarker();
}

// The flag is set last on purpose: ResultsShown may be overridden, and a change it caused through
// InputChange would clear a flag set earlier. If Calculate throws, the steps after it are skipped
// and the old results stay on show with their marker unchanged.
void TSingleScreenCalc::btnCalcClick()
{
    platform::ui::guarded(this, [&] {
        FormToBuffer();
        buffer_->Calculate();
        BufferToForm();
        ResultsShown();
        // Qualified because this class has a Calculated of its own, the flag's getter, which hides
        // the base's method.
        TDocumentCalculatorBase::Calculated();
        calculated_ = 1;
        ShowSolvedMarker();
    });
}

void TSingleScreenCalc::btnPrintClick()
{
    platform::ui::guarded(this, [&] {
        // Calculators that keep their last calculation print the buffer untouched. The others take
        // over the typed inputs first, without a call to Calculate.
        if (!spec_.KeepsLastCalculation)
            FormToBuffer();
        // Read again because the printer font and paper width in the settings may have changed
        // since the window was opened.
        buffer_->SetGlobals(ReadSSGlobals());
        platform::print::QtTextMetrics metrics;
        platform::print::PageWriter w(platform::print::PageSetup{}, metrics);
        buffer_->PrintReport(w);
        // Without a printer the PDF goes to the documents folder the settings name, under the window's title.
        QString proposal;
        // With no data folder in the settings the proposal stays empty.
        if (AppInfo && !AppInfo->Text("DataPath").empty()) {
            // Turns the title into a usable file name. "Loan/Lease: &Rates" loses the "&", has "/"
            // and ":" replaced by spaces, and simplified then closes the double space, giving
            // "Loan Lease Rates".
            QString title = QString::fromStdString(buffer_->CalculatorTitle()).remove(QChar('&'));
            for (QChar& c : title)
                if (c == '/' || c == '\\' || c == ':')
                    c = ' ';
            proposal = QString::fromStdString(AppInfo->Text("DataPath")) + '/' + title.simplified();
        }
        PrintPages(this, w.document(), proposal);
    });
}

void TSingleScreenCalc::btnCopyClick()
{
    platform::ui::guarded(this, [&] {
        if (!spec_.KeepsLastCalculation)
            FormToBuffer();
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(q(buffer_->ClipboardText()));
    });
}

void TSingleScreenCalc::btnResetClick()
{
    platform::ui::guarded(this, [&] {
        // Here just the numeric edits, results included, go to zero, while dates and drop-downs
        // stay. The buffer is not touched, which is what allows Undo to bring the figures back,
        // and since the change is quiet the marker stays as it was.
        if (spec_.KeepsLastCalculation) {
            SetInputsQuietly([&] {
                for (auto& c : fields_)
                    if (c.edit)
                        c.edit->SetNumericValue(0);
            });
            pages_->setCurrentIndex(0);
            FocusFirstInput();
            return;
        }
        Reset();
    });
}

void TSingleScreenCalc::btnUndoClick()
{
    // Shows the buffer again, which drops whatever was typed since the last FormToBuffer. This
    // works quietly, so calculated_ is not changed and a red marker stays red.
    platform::ui::guarded(this, [&] { BufferToForm(); });
}

void TSingleScreenCalc::btnHelpClick()
{
    platform::ui::guarded(this, [&] { ShowHelp(); });
}

void TSingleScreenCalc::btnCloseClick() { close(); }
