// The option windows.
#include "calculators/investment/options_calc.h"

#include <cmath>
#include <optional>
#include <utility>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calculators/investment/investment_edits.h"
#include "core/common_types_texts.h"
#include "platform/widgets/date_field.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/report_view.h"
#include "platform/widgets/string_grid.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/common_text_ui.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/import_frm.h"
#include "shell/page_printing.h"

namespace {

using platform::ui::q;
using platform::ui::qtr;

namespace ui = platform::ui;

// The hook lives in a function-local static and is returned by reference, so setImportAnswer and
// the menu handler work on one object. While it holds no function, the import dialog is used.
std::function<std::optional<double>()>& ImportAnswer()
{
    static std::function<std::optional<double>()> answer;
    return answer;
}

// Text passes through as it is and a number gets three decimals; a cell holding neither gives an
// empty string.
std::string CellText(const TAnalysisCell& cell)
{
    if (const auto* s = std::get_if<std::string>(&cell))
        return *s;
    if (const auto* d = std::get_if<double>(&cell))
        return platform::text::formatFloat("0.000", *d);
    return {};
}

}  // namespace

// The analysis grid: captions centred, values right-aligned, negative values red.
class TOptionsGridHooks : public ui::GridHooks {
public:
    // Row 0 holds the captions.
    Qt::Alignment align(int r, int) override { return r == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter; }
    ui::CellLook look(int r, int c) override
    {
        ui::CellLook l;
        // The sign is read from the cell's text, so "-0.125" turns red while a caption in row 0
        // never does. The null test covers the time before Build sets the grid pointer.
        if (r > 0 && grid && grid->cell(r, c).trimmed().startsWith('-'))
            l.text = QColor(Qt::red);
        return l;
    }
    bool editable(int, int) override { return false; }
    // Not owned; Build sets it before the hooks are attached to the grid.
    ui::StringGrid* grid = nullptr;
};

// The answer holds for every option window in the process until it is replaced; an empty function
// brings the dialog back.
void TCalcOptionsBase::setImportAnswer(std::function<std::optional<double>()> answer) { ImportAnswer() = std::move(answer); }

// Static, and told the kind by parameter, because it runs while the base class is being
// constructed, before american_ has a value.
TDocumentDeclaration TCalcOptionsBase::Declare(bool american)
{
    TDocumentDeclaration d{
        .className = american ? "TCalcOptionsAmerican" : "TCalcOptionsEuropean",
        .title = QString::fromUtf8(american ? _("American Option Pricing") : _("European Option Pricing")) + ' ' +
                 qtr("Calculator"),
        .designSize = QSize(800, 582),
        .typeName = american ? _("American Options") : _("European Options"),
        .saveTypeName = american ? _("American Option Pricing") : _("European Option Pricing"),
        .help = american ? 5090 : 5220,
        .startCaption = TStartCaption::Title,
        .helpOnMenuBar = true,
    };
    // A document's caption is the title and its name, without the window's number.
    d.documentTitle = d.title;
    // Build installs the window's own drop handler instead, which sends each file to DroppedFile.
    d.fileMenu.drop = false;  // a dropped file of another kind is a table of prices
    d.fileMenu.openCaption = qtr("Load...");
    d.fileMenu.saveCaption = qtr("Save...");
    d.fileMenu.printCaption = qtr("Print");
    d.fileMenu.afterSaveAs = [](QMenu* file) { file->addSeparator(); };
    return d;
}

// No widgets are made here: OptionBuffer() is pure virtual until the derived template is under
// construction, so TCalcOptionsOf calls Build from its own constructor once the buffer exists.
TCalcOptionsBase::TCalcOptionsBase(QWidget* owner, bool american)
    : TDocumentCalculatorBase(owner, Declare(american)), american_(american)
{
}

// Creates the controls and files them by object name in edits_, dates_, combos_ and results_,
// which the other methods look up by the same strings. A name changed here must change there too,
// since operator[] on a missing name yields a null pointer instead of an error.
void TCalcOptionsBase::Build()
{
    const bool american = american_;
    setObjectName(american ? QStringLiteral("TCalcOptionsAmerican") : QStringLiteral("TCalcOptionsEuropean"));
    OptionBuffer().Section = Declaration().section.toStdString();
    const int help = Declaration().help;
    const auto& P = OptionBuffer().Prompts;

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("pgcOptionCalc"));
    auto* inputsPage = new QWidget;
    inputsPage->setObjectName(QStringLiteral("pgInputs"));
    auto* outer = new QVBoxLayout(inputsPage);
    auto* top = new QHBoxLayout;
    auto* inputs = new QFormLayout;
    inputs->setVerticalSpacing(2);
    // The buddy link lets a mnemonic in the prompt move the focus to its field.
    auto label = [&](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        inputs->addRow(l, buddy);
        return l;
    };
    // A change in the field only marks the results stale; they are cleared when the event filter
    // sees the focus leave. That spares the window a full refill at each keystroke. The cast is
    // unchecked, so InvestmentEdit must describe a field that FieldControl makes as a TcoNumEdit.
    auto numEdit = [&](const char* name, TInvestmentFigure kind, int digits, int decimals) {
        auto* e = static_cast<TcoNumEdit*>(FieldControl(name, InvestmentEdit(kind, digits, decimals)));
        ui::setHelpContext(e, help);
        edits_[name] = e;
        e->installEventFilter(this);
        connect(e, &TEzNumEd::OnChange, this, [this] { OnInput(false); });
        return e;
    };
    // As with the numbers, a change marks the results stale, and the editingFinished handler
    // connected further down clears them.
    auto dateEdit = [&](const char* name) {
        auto* d = static_cast<QDateEdit*>(FieldControl(name, TFieldEdit::Date().InCountryFormat()));
        ui::setHelpContext(d, help);
        dates_[name] = d;
        connect(d, &QDateEdit::dateChanged, this, [this] { OnInput(false); });
        return d;
    };
    auto combo = [&](const char* name, const std::vector<std::string>& items) {
        auto* c = new QComboBox;
        c->setObjectName(QString::fromLatin1(name));
        for (const auto& i : items)
            c->addItem(q(_(i.c_str())));
        // Opens the list at full length, without scrolling.
        c->setMaxVisibleItems(c->count());
        combos_[name] = c;
        return c;
    };
    using K = TInvestmentFigure;
    label("lStockPrice", q(P[1]), numEdit("oedStockPrice", K::Amount, 9, 2));
    label("lStrikePrice", q(P[0]), numEdit("oedStrikePrice", K::Amount, 9, 2));
    // The American window has neither this field nor the pricing method combo. Code that
    // dereferences either must test american_ first.
    if (!american)
        label("lDayToExpire", q(P[2]), numEdit("oedDayToExpire", K::Count, 5, 0));
    label("lVolatility", q(P[3]), numEdit("oedVolatility", K::Rate, 3, 4));
    label("lInterest", q(P[4]), numEdit("oedInterest", K::Rate, 3, 4));
    label("lStartDate", q(P[12]), dateEdit("oedTradeDate"));
    label("lEndDate", q(P[11]), dateEdit("oedExpDate"));
    label("lExDividendDate", qtr("Ex-dividend Date?:"), dateEdit("oedExDividendDate"));
    label("lDividendAmt", american ? qtr("Dividend Amo&unt?:") : q(P[10]), numEdit("oedExAmt", K::Amount, 5, 2));
    label("lOptionMthd", q(P[5]), combo("cbxOptionMthd", TbufPricing_European_options::OptionTypeNames()));
    label("lAnalysisMthd", q(P[6]), combo("cbxAnalysisMthd", TbufPricing_European_options::AnalyseByNames()));
    label("lMeasureMthd", q(P[7]), combo("cbxMeasureMthd", TbufPricing_European_options::MeasureNames()));
    if (!american)
        label("lPricingMthd", q(P[13]), combo("cbxPricingMthd", TbufPricing_European_options::PricingMethodNames()));
    static_assert(kTreeStepsHeld == 99999, "the steps field's five digits are the steps a document holds");
    auto* steps = numEdit("oedSteps", K::Count, 5, 0);
    steps->AcceptNegatives = false;
    label("lSteps", q(P[14]), steps);
    // The two pricers read a dividend dated on the trade date apart: the hint says how the chosen one does.
    auto showDividendHint = [this] {
        // The test of american_ comes first so that the combo, absent from the American window, is
        // not looked up there. Index 0 is the one method that works without tree steps.
        const bool tree = american_ || combos_["cbxPricingMthd"]->currentIndex() != 0;
        edits_["oedExAmt"]->setToolTip(
            tree ? qtr("Cash dividend per share, paid on the ex-dividend date.\nWith the ex-dividend date on the "
                       "trade date: a continuous dividend yield in percent.")
                 : qtr("Cash dividend per share, paid on the ex-dividend date\n(on the trade date: taken off the "
                       "stock price)."));
    };
    // Sets the hint for the initial choice, as no change signal has been connected yet.
    showDividendHint();
    // This loop must run before the Options page is built: the default combos join combos_ later
    // and so stay unconnected here, and choosing a default does not clear the results on screen.
    for (auto& [name, c] : combos_) {
        const std::string key = name;
        connect(c, &QComboBox::currentIndexChanged, this, [this, key, showDividendHint] {
            // Placed before the quiet_ test so that the hint also follows a method set by
            // BufferToWindow.
            if (key == "cbxPricingMthd")
                showDividendHint();
            if (quiet_)
                return;
            if (key == "cbxPricingMthd")
                for (QWidget* w : {static_cast<QWidget*>(edits_["oedSteps"]), findChild<QWidget*>("lSteps")})
                    w->setEnabled(combos_["cbxPricingMthd"]->currentIndex() != 0);
            analysisCaption_->setText(combos_["cbxAnalysisMthd"]->currentText() + ' ' + qtr("Analysis"));
            // A new choice clears the results at once, unlike a typed number, which waits until
            // its field is left.
            OnInput(true);
        });
    }
    // When a trade or expiry date is finished, the European window works out the days field again.
    // WindowToBuffer goes first so that DaysToExpiry sees the new dates, and quiet_ keeps the days
    // field's own handler from moving the dates in return. The ex-dividend date has no part in the
    // days, so it only clears stale results.
    for (auto& [name, d] : dates_)
        connect(d, &QDateEdit::editingFinished, this, [this, key = name] {
            ui::guarded(this, [&] {
                if (!american_ && key != "oedExDividendDate") {
                    WindowToBuffer();
                    quiet_ = true;
                    edits_["oedDayToExpire"]->SetNumericValue(OptionBuffer().DaysToExpiry());
                    quiet_ = false;
                }
                ClearStaleResults();
            });
        });
    // The reverse direction: typed days move a date. 30 sets the expiry date from ExpiryFromDays,
    // -30 sets the trade date from TradeFromDays, and 0, which an emptied or half-typed field may
    // give, leaves both alone. This handler is in addition to the one from numEdit, which marks
    // the results stale.
    if (!american)
        connect(edits_["oedDayToExpire"], &TEzNumEd::OnChange, this, [this] {
            if (quiet_)
                return;
            ui::guarded(this, [this] {
                WindowToBuffer();
                const long double days = edits_["oedDayToExpire"]->NumericValue();
                if (days == 0)
                    return;
                // Moving a date would otherwise count as a further input through dateChanged.
                quiet_ = true;
                auto show = [](QDateEdit* d, TDateTime v) {
                    // A value that is not finite, or is three million days or more from zero, is
                    // not converted to a QDate; the field keeps its date.
                    if (std::isfinite(v) && std::fabs(v) < 3e6)
                        d->setDate(platform::ui::ToQDate(v));
                };
                if (days > 0)
                    show(dates_["oedExpDate"], OptionBuffer().ExpiryFromDays());
                else
                    show(dates_["oedTradeDate"], OptionBuffer().TradeFromDays());
                quiet_ = false;
            });
        });
    top->addLayout(inputs, 1);

    // The results: calls and puts side by side.
    auto* resultsBox = new QGroupBox;
    resultsBox->setObjectName(QStringLiteral("gbxResults"));
    auto* grid = new QGridLayout(resultsBox);
    auto head = [&](const char* name, const std::string& text, int r, int c) {
        auto* l = new QLabel(q(text));
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, r, c, c == 0 ? Qt::AlignLeft : Qt::AlignCenter);
    };
    head("lSnapShot", P[15], 0, 0);
    head("lCalls", P[16], 0, 1);
    head("lPuts", P[17], 0, 2);
    // The two arrays run in parallel: rows gives the ending of the result field names, labels the
    // object name of the caption in the same row.
    const char* rows[] = {"Price", "Delta", "Gamma", "Theta", "Vega", "Rho", "Elasticity", "Position"};
    const char* labels[] = {"lPrice", "lDelta", "lGamma", "lTheata", "lVega", "lRho", "lElasticity", "lPosition"};
    // Row i takes prompt 18 + i and sits one below the headings: i = 0 is Price with P[18] in grid
    // row 1, i = 7 is Position with P[25] in row 8. Calls go to column 1 and puts to column 2,
    // under keys such as "oedCallPrice" that BufferToWindow puts together again.
    for (int i = 0; i < 8; ++i) {
        head(labels[i], P[static_cast<std::size_t>(18 + i)] + ":", i + 1, 0);
        for (int side = 0; side < 2; ++side) {
            auto* e = new QLineEdit;
            const std::string name = std::string(side == 0 ? "oedCall" : "oedPut") + rows[i];
            e->setObjectName(q(name));
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->setAlignment(Qt::AlignRight);
            results_[name] = e;
            grid->addWidget(e, i + 1, side + 1);
        }
    }
    // Row 9 is the empty one after the last figure; it takes the spare height, so the rows above
    // stay close together.
    grid->setRowStretch(9, 1);
    grid->setVerticalSpacing(2);
    top->addWidget(resultsBox, 1, Qt::AlignTop);
    outer->addLayout(top);
    analysisCaption_ = new QLabel;
    analysisCaption_->setObjectName(QStringLiteral("Label21"));
    analysisCaption_->setAlignment(Qt::AlignCenter);
    outer->addWidget(analysisCaption_);
    grid_ = new ui::StringGrid;
    grid_->setObjectName(QStringLiteral("sgAnalysis"));
    // The window owns the hooks and the grid only points to them, which is why the destructor has
    // to detach them.
    hooks_ = std::make_unique<TOptionsGridHooks>();
    hooks_->grid = grid_;
    grid_->setHooks(hooks_.get());
    grid_->setShape(2, 3, 1, 0);
    grid_->setColumnFractions({1.0 / 3, 1.0 / 3, 1.0 / 3});
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setMinimumHeight(120);
    outer->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
    // Each click runs through guarded, so the handlers may let the pricer's or a file's exceptions
    // pass.
    auto button = [&](const char* name, const QString& caption, TCommonText hint, int helpId, auto fn) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(T(hint));
        ui::setHelpContext(b, helpId);
        connect(b, &QPushButton::clicked, this, [this, fn] { ui::guarded(this, fn); });
        buttons->addWidget(b);
        return b;
    };
    button("btnPrint", T(TCommonText::Print), TCommonText::HintPrint, 26, [this] { btnPrintClick(); });
    button("btnCopy", T(TCommonText::Copy), TCommonText::HintCopy, 27, [this] { btnCopyClick(); });
    // The fields go into the buffer first, so the document holds what the window shows even if it
    // was not calculated.
    button("btnSave", T(TCommonText::Save), TCommonText::HintSave, 388, [this] {
        WindowToBuffer();
        Documents().SaveCommand();
    });
    button("btnLoad", T(TCommonText::Open), TCommonText::HintLoad, 358, [this] { Documents().OpenWithDialog(); });
    button("btnReset", T(TCommonText::Reset), TCommonText::HintReset, 19, [this] { Reset(); });
    button("btnUndo", T(TCommonText::Undo), TCommonText::HintUndo, 28, [this] { btnUndoClick(); });
    buttons->addStretch(1);
    button("btnCalc", T(TCommonText::Calc), TCommonText::HintCalc, 118, [this] { btnCalcClick(); })->setDefault(true);
    button("btnHelp", T(TCommonText::Help), TCommonText::HintHelp, 24, [this] { ShowHelp(); });
    button("btnClose", T(TCommonText::Close), TCommonText::HintClose, 381, [this] { close(); });
    outer->addLayout(buttons);
    pages_->addTab(inputsPage, T(TCommonText::OptCalculator));
    // The inputs take the country's formats; the local defaults keep their own.
    for (auto [name, kind] : {std::pair{"oedStockPrice", K::Amount}, std::pair{"oedStrikePrice", K::Amount},
                              std::pair{"oedExAmt", K::Amount}, std::pair{"oedVolatility", K::Rate},
                              std::pair{"oedInterest", K::Rate}, std::pair{"oedSteps", K::Count},
                              std::pair{"oedDayToExpire", K::Count}})
        if (auto it = edits_.find(name); it != edits_.end())
            ApplyCountryFormat(it->second, kind);

    // Options.
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    auto* opt = new QVBoxLayout(options);
    BuildChoices().AddTo(opt);
    auto* local = new QFormLayout(choices_.LocalDefaults);
    local->addRow(q(P[5]), LocalDefaultOf(combo("cbxDefaultOptionMthd", TbufPricing_European_options::OptionTypeNames()),
                                          "cbxOptionMthd"));
    local->addRow(q(P[6]), combo("cbxDefaultAnalysisMthd", TbufPricing_European_options::AnalyseByNames()));
    local->addRow(q(P[7]), combo("cbxDefaultMeasureMthd", TbufPricing_European_options::MeasureNames()));
    // The "oedDefault" prefix matters: the event filter goes by it to leave the results alone when
    // these fields lose the focus.
    local->addRow(q(P[3]), numEdit("oedDefaultVolatility", K::Rate, 3, 4));
    local->addRow(q(P[4]), numEdit("oedDefaultInterest", K::Rate, 3, 4));
    opt->addStretch(1);
    pages_->addTab(options, T(TCommonText::OptOptions));
    setCentralWidget(pages_);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    QMenu* volatility = AddOwnMenu(qtr("Volatility"), "mnuVolatility", TMenuPlace::AfterPreferences);
    ui::addGuardedAction(volatility, this, "mnuCalcHistoricalVolatility", qtr("Calc Historical Volatility..."),
                         QKeySequence(), [this] { mnuCalcHistoricalVolatilityClick(); });
    ui::FileDrop::install(this, [this](const QString& path) { ui::guarded(this, [&] { DroppedFile(path); }); });
    FinishWindow(pages_, options);
}

// hooks_ is destroyed after this body, but the grid is a child widget and lives on until the
// QWidget base deletes its children. Detaching here keeps it from calling hooks that are gone. The
// destructor also has to be defined in this file, where TOptionsGridHooks is a complete type for
// the unique_ptr.
TCalcOptionsBase::~TCalcOptionsBase()
{
    if (grid_)
        grid_->setHooks(nullptr);
}

void TCalcOptionsBase::ShowStartPage()
{
    pages_->setCurrentIndex(0);
    // The steps matter to the tree pricers only. They are set here as well because the combo's
    // handler skips this while quiet_ is on.
    const bool tree = american_ || combos_["cbxPricingMthd"]->currentIndex() != 0;
    edits_["oedSteps"]->setEnabled(tree);
    findChild<QWidget*>("lSteps")->setEnabled(tree);
    edits_["oedStockPrice"]->setFocus();
}

void TCalcOptionsBase::DocumentRead()
{
    // A copy, because Calculate works on the record itself and may have changed it before it
    // throws.
    const TcalcOptionsTransferClass read = OptionBuffer().TransferRec;
    try {
        OptionBuffer().Calculate();
    } catch (const std::exception& e) {
        // Puts back the inputs as read and drops half-made results; the message waits until the
        // window is on screen.
        OptionBuffer().TransferRec = read;
        OptionBuffer().ClearResults();
        SayWhenShown(e.what());
    }
}

// Takes all the inputs into the transfer record and leaves the results alone. It runs before
// whatever reads the buffer on the user's behalf: calculating, printing, copying, saving and the
// date handlers.
void TCalcOptionsBase::WindowToBuffer()
{
    TcalcOptionsTransferClass& t = OptionBuffer().TransferRec;
    auto day = [&](const char* n) { return platform::ui::ToDateTime(dates_[n]->date()); };
    t.StockPrice = edits_["oedStockPrice"]->NumericValue();
    t.StrikePrice = edits_["oedStrikePrice"]->NumericValue();
    t.Velocity = static_cast<float>(edits_["oedVolatility"]->NumericValue());
    t.Interest = static_cast<float>(edits_["oedInterest"]->NumericValue());
    t.ExAmt = static_cast<float>(edits_["oedExAmt"]->NumericValue());
    t.TradeDate = day("oedTradeDate");
    t.ExpiryDate = day("oedExpDate");
    t.ExDividendDate = day("oedExDividendDate");
    // The American window counts whole days between the dates without regard to their order: 45000
    // to 45090 gives 90. The European one keeps the typed number with its sign, since a negative
    // count is what moves the trade date. The clamp comes before the cast, as converting a
    // floating value too large for an int32 is undefined.
    t.DaysToExpire = american_ ? static_cast<std::int32_t>(std::fabs(std::trunc(t.ExpiryDate - t.TradeDate)))
                               : static_cast<std::int32_t>(std::clamp(std::trunc(edits_["oedDayToExpire"]->NumericValue()),
                                                                      -1e7L, 1e7L));
    // An absolute distance: an ex-dividend date ten days before the trade date gives 10, just as
    // one ten days after it does.
    t.ExNoDays = static_cast<std::int32_t>(std::fabs(std::trunc(t.ExDividendDate - t.TradeDate)));
    // Fractions are cut and the range held to 0 to 99999: 150.9 becomes 150.
    t.TreeSteps = static_cast<std::int32_t>(
        std::clamp(std::trunc(edits_["oedSteps"]->NumericValue()), 0.0L, static_cast<long double>(kTreeStepsHeld)));
    t.OptionType = combos_["cbxOptionMthd"]->currentIndex();
    t.AnalyseBy = combos_["cbxAnalysisMthd"]->currentIndex();
    t.MeasureBy = combos_["cbxMeasureMthd"]->currentIndex();
    if (!american_)
        t.PricingMthd = combos_["cbxPricingMthd"]->currentIndex();
}

// Shows the whole buffer, inputs and results. quiet_ is on throughout so that filling the fields
// does not count as input, and at the end the results match the inputs again, so this is the one
// place that takes stale_ back.
void TCalcOptionsBase::BufferToWindow()
{
    quiet_ = true;
    const TcalcOptionsTransferClass& t = OptionBuffer().TransferRec;
    auto show = [&](const char* n, TDateTime v) {
        // The same limits as for typed days: a date outside them leaves the field as it was.
        if (std::isfinite(v) && std::fabs(v) < 3e6)
            dates_[n]->setDate(platform::ui::ToQDate(v));
    };
    edits_["oedStockPrice"]->SetNumericValue(t.StockPrice);
    edits_["oedStrikePrice"]->SetNumericValue(t.StrikePrice);
    edits_["oedVolatility"]->SetNumericValue(t.Velocity);
    edits_["oedInterest"]->SetNumericValue(t.Interest);
    edits_["oedExAmt"]->SetNumericValue(t.ExAmt);
    edits_["oedSteps"]->SetNumericValue(t.TreeSteps);
    show("oedTradeDate", t.TradeDate);
    show("oedExpDate", t.ExpiryDate);
    show("oedExDividendDate", t.ExDividendDate);
    auto select = [&](const char* n, int i) {
        QComboBox* c = combos_[n];
        // A document may carry an index the list does not have; with three entries, -1 or 3
        // selects the first.
        c->setCurrentIndex(i >= 0 && i < c->count() ? i : 0);
    };
    select("cbxOptionMthd", t.OptionType);
    select("cbxAnalysisMthd", t.AnalyseBy);
    select("cbxMeasureMthd", t.MeasureBy);
    if (!american_) {
        select("cbxPricingMthd", t.PricingMthd);
        // The days shown come from the buffer's DaysToExpiry, so they need not equal the
        // DaysToExpire stored in the record.
        edits_["oedDayToExpire"]->SetNumericValue(OptionBuffer().DaysToExpiry());
    }
    // Seven figures only: the eighth row, Position, is text and is set after the loop. The order
    // must match that of the values array.
    const char* rows[] = {"Price", "Delta", "Gamma", "Theta", "Vega", "Rho", "Elasticity"};
    for (int side = 0; side < 2; ++side) {
        const TOptionSideResults& r = side == 0 ? OptionBuffer().Call : OptionBuffer().Put;
        const double values[] = {r.Price, r.Delta, r.Gamma, r.Theta, r.Vega, r.Rho, r.Elasticity};
        const std::string prefix = side == 0 ? "oedCall" : "oedPut";
        for (int i = 0; i < 7; ++i)
            results_[prefix + rows[i]]->setText(q(platform::text::format("%.3n", {values[i]})));
        results_[prefix + "Position"]->setText(q(r.Position));
    }
    analysisCaption_->setText(combos_["cbxAnalysisMthd"]->currentText() + ' ' + qtr("Analysis"));
    FillGrid();
    stale_ = false;
    quiet_ = false;
}

void TCalcOptionsBase::FillGrid()
{
    const int n = OptionBuffer().AnalysisRowCount();
    // With no analysis the grid keeps two blank rows: max(0, 1) + 1 = 2. Otherwise it has just the
    // buffer's rows, so 12 gives 12. The buffer's first row lands in grid row 0, the one the hooks
    // centre.
    grid_->setRowCount(std::max(n, 1) + (n == 0 ? 1 : 0));
    grid_->clearBody();
    for (int i = 0; i < n; ++i) {
        // The buffer counts its rows from 1, the grid from 0. A missing row stays blank.
        const TAnalysisClass* row = OptionBuffer().GetAnalysisRow(i + 1);
        if (!row)
            continue;
        QString first = q(CellText(row->FieldOne));
        if (const auto* s = std::get_if<std::string>(&row->FieldOne))
            first = q(*s);
        grid_->setRow(i, {first, q(CellText(row->FieldTwo)), q(CellText(row->FieldThree))});
    }
    // Read at each fill, so a changed setting shows from the next refill on. Without a settings
    // store the banding stays as it is.
    if (AppInfo)
        grid_->setBanding(AppInfo->ReadBool("CommonProperties", "ShowAlternatecolorGird", false), QColor(0xF0, 0xF0, 0xE0));
    grid_->refresh();
}

// The common end of the input signals. It does nothing while the code itself fills fields;
// otherwise it reports the change to the base and marks the results stale, clearing them now or
// leaving that to the field's exit.
void TCalcOptionsBase::OnInput(bool clearNow)
{
    if (quiet_)
        return;
    InputChanged();
    stale_ = true;
    if (clearNow)
        ui::guarded(this, [this] { ClearStaleResults(); });
}

// WindowToBuffer has to come first: BufferToWindow rewrites every input, and without it the value
// just typed would be replaced by the older one in the buffer. BufferToWindow then resets stale_,
// so a second call does nothing.
void TCalcOptionsBase::ClearStaleResults()
{
    if (!stale_)
        return;
    WindowToBuffer();
    OptionBuffer().ClearResults();
    BufferToWindow();
}

bool TCalcOptionsBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        auto* e = qobject_cast<TcoNumEdit*>(watched);
        // The minus sign has done its work by now: typing -30 already moved the trade date, and on
        // leaving the field it becomes 30. quiet_ keeps that 30 from moving the expiry date as
        // well. In the American window the lookup gives null, which never equals e.
        if (e && e == edits_["oedDayToExpire"] && e->NumericValue() < 0) {
            quiet_ = true;
            e->SetNumericValue(std::fabs(e->NumericValue()));
            quiet_ = false;
        }
        // The default fields do not enter into the results shown, so leaving one clears nothing.
        if (e && !e->objectName().startsWith(QLatin1String("oedDefault")))
            ui::guarded(this, [this] { ClearStaleResults(); });
    }
    // The event is passed on in every case, so the field still handles its own loss of focus.
    return TDocumentCalculatorBase::eventFilter(watched, event);
}

void TCalcOptionsBase::OptionsToForm()
{
    const TcalcOptionsOptionsTransferClass& o = OptionBuffer().OptionsRec;
    combos_["cbxDefaultOptionMthd"]->setCurrentIndex(o.DefaultOptionType);
    combos_["cbxDefaultAnalysisMthd"]->setCurrentIndex(o.DefaultAnalyseBy);
    combos_["cbxDefaultMeasureMthd"]->setCurrentIndex(o.DefaultMeasure);
    // Only the two number fields need this, as numEdit connected them to OnInput; Build's change
    // handler does not cover the default combos.
    quiet_ = true;
    edits_["oedDefaultVolatility"]->SetNumericValue(o.DefaultVolatility);
    edits_["oedDefaultInterest"]->SetNumericValue(o.DefaultInterest);
    quiet_ = false;
}

void TCalcOptionsBase::OptionsFromForm()
{
    TcalcOptionsOptionsTransferClass& o = OptionBuffer().OptionsRec;
    o.DefaultOptionType = combos_["cbxDefaultOptionMthd"]->currentIndex();
    o.DefaultAnalyseBy = combos_["cbxDefaultAnalysisMthd"]->currentIndex();
    o.DefaultMeasure = combos_["cbxDefaultMeasureMthd"]->currentIndex();
    o.DefaultVolatility = static_cast<float>(edits_["oedDefaultVolatility"]->NumericValue());
    o.DefaultInterest = static_cast<float>(edits_["oedDefaultInterest"]->NumericValue());
}

// If Calculate throws, the last two steps are skipped: the fields keep what was typed and the
// window is not reported as calculated. The button catches the exception through guarded; a direct
// caller has to do so itself.
void TCalcOptionsBase::btnCalcClick()
{
    WindowToBuffer();
    OptionBuffer().Calculate();
    BufferToWindow();
    Calculated();
}

void TCalcOptionsBase::btnPrintClick()
{
    // Takes the current inputs but does not calculate, so the report carries whatever results the
    // buffer holds.
    WindowToBuffer();
    OptionBuffer().Title = windowTitle().toStdString();
    platform::report::PrintOptions print;
    print.printer = ChosenPrinter();
    platform::report::previewModal(this, OptionBuffer().PrintReport(), windowTitle(), windowTitle(), print);
}

void TCalcOptionsBase::btnCopyClick()
{
    // As in printing, the inputs are refreshed and nothing is calculated.
    WindowToBuffer();
    OptionBuffer().Title = windowTitle().toStdString();
    ui::Clipboard::setText(OptionBuffer().ClipboardText(platform::text::current()));
}

// Goes back to the inputs last taken by WindowToBuffer; edits already taken into the buffer, as on
// leaving a field with stale results, stay.
void TCalcOptionsBase::btnUndoClick() { BufferToWindow(); }

void TCalcOptionsBase::mnuCalcHistoricalVolatilityClick()
{
    std::optional<double> v;
    // A set answer replaces the dialog altogether. An empty optional, like a cancelled dialog,
    // leaves the volatility untouched.
    if (ImportAnswer()) {
        v = ImportAnswer()();
    } else {
        TfrmImport dlg(this);
        if (dlg.exec() == QDialog::Accepted)
            v = dlg.Volatility;
    }
    if (!v)
        return;
    lastImportedVolatility_ = *v;
    // quiet_ is not set here, so the new figure counts as input, just as if it had been typed.
    edits_["oedVolatility"]->SetNumericValue(lastImportedVolatility_);
}

void TCalcOptionsBase::DroppedFile(const QString& path)
{
    // Our own documents open; any other file is read as a table of daily prices.
    const QString ext = QString::fromStdString(Documents().State().Kind().ext);
    // QFileInfo's suffix has no dot and the comparison ignores case.
    if (QFileInfo(path).suffix().compare(ext, Qt::CaseInsensitive) == 0) {
        Documents().OpenNamedFile(path);
        return;
    }
    THistoricalVolatility prices;
    // If reading throws, the field has not been touched yet and the guard around the drop handler
    // reports it.
    const double v = prices.LoadFromFile(path.toStdString());
    edits_["oedVolatility"]->SetNumericValue(v);
}
