// The option windows.
#include "calculators/investment/options_calc.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include <QAction>
#include <QCloseEvent>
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
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calculators/investment/fixed_income_calc.h"
#include "core/common_types_texts.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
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
const QDate kDayZero(1899, 12, 30);

std::function<std::optional<double>()>& ImportAnswer()
{
    static std::function<std::optional<double>()> answer;
    return answer;
}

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
    Qt::Alignment align(int r, int) override { return r == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter; }
    ui::CellLook look(int r, int c) override
    {
        ui::CellLook l;
        if (r > 0 && grid && grid->cell(r, c).trimmed().startsWith('-'))
            l.text = QColor(Qt::red);
        return l;
    }
    bool editable(int, int) override { return false; }
    ui::StringGrid* grid = nullptr;
};

void TCalcOptionsBase::setImportAnswer(std::function<std::optional<double>()> answer) { ImportAnswer() = std::move(answer); }

TCalcOptionsBase::TCalcOptionsBase(QWidget* owner, bool american)
    : TCalculatorWindow(owner,
                        QString::fromUtf8(american ? _("American Option Pricing") : _("European Option Pricing")) + ' ' +
                            qtr("Calculator"),
                        american ? QStringLiteral("AmericanOptionPricing") : QStringLiteral("EuropianOptionPricing"),
                        american ? QStringLiteral("AmericanOptionPricing") : QStringLiteral("EuropianOptionPricing"),
                        QSize(800, 582)),
      american_(american), section_(american ? QStringLiteral("AmericanOptionPricing") : QStringLiteral("EuropianOptionPricing")),
      buffer_(american ? std::make_unique<TbufPricing_American_options>(::TodayDate())
                       : std::make_unique<TbufPricing_European_options>(::TodayDate()))
{
    setObjectName(american ? QStringLiteral("TCalcOptionsAmerican") : QStringLiteral("TCalcOptionsEuropean"));
    buffer_->Section = section_.toStdString();
    buffer_->Title = windowTitle().toStdString();
    if (AppInfo) {
        const std::string sec = section_.toStdString();
        AppInfo->WriteInteger(sec, "RunTimes", AppInfo->ReadInteger(sec, "RunTimes", 0) + 1);
    }
    const int help = american ? 5090 : 5220;
    const auto& P = buffer_->Prompts;

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("pgcOptionCalc"));
    auto* inputsPage = new QWidget;
    inputsPage->setObjectName(QStringLiteral("pgInputs"));
    auto* outer = new QVBoxLayout(inputsPage);
    auto* top = new QHBoxLayout;
    auto* inputs = new QFormLayout;
    inputs->setVerticalSpacing(2);
    auto label = [&](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        inputs->addRow(l, buddy);
        return l;
    };
    auto numEdit = [&](const char* name, TFixedIncomeField::Kind kind, int digits, int decimals) {
        TFixedIncomeField f;
        f.kind = kind;
        f.name = name;
        f.digits = digits;
        f.decimals = decimals;
        f.help = help;
        auto* e = qobject_cast<TcoNumEdit*>(MakeInvestmentControl(f));
        edits_[name] = e;
        e->installEventFilter(this);
        connect(e, &TEzNumEd::OnChange, this, [this] { InputChanged(false); });
        return e;
    };
    auto dateEdit = [&](const char* name) {
        TFixedIncomeField f;
        f.kind = TFixedIncomeField::Kind::Date;
        f.name = name;
        f.help = help;
        auto* d = qobject_cast<QDateEdit*>(MakeInvestmentControl(f));
        dates_[name] = d;
        connect(d, &QDateEdit::dateChanged, this, [this] { InputChanged(false); });
        return d;
    };
    auto combo = [&](const char* name, const std::vector<std::string>& items) {
        auto* c = new QComboBox;
        c->setObjectName(QString::fromLatin1(name));
        for (const auto& i : items)
            c->addItem(q(_(i.c_str())));
        c->setMaxVisibleItems(c->count());
        combos_[name] = c;
        return c;
    };
    using K = TFixedIncomeField::Kind;
    label("lStockPrice", q(P[1]), numEdit("oedStockPrice", K::Amount, 9, 2));
    label("lStrikePrice", q(P[0]), numEdit("oedStrikePrice", K::Amount, 9, 2));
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
    auto* steps = numEdit("oedSteps", K::Count, 5, 0);
    steps->AcceptNegatives = false;
    label("lSteps", q(P[14]), steps);
    // The two pricers read a dividend dated on the trade date apart: the hint says how the chosen one does.
    auto showDividendHint = [this] {
        const bool tree = american_ || combos_["cbxPricingMthd"]->currentIndex() != 0;
        edits_["oedExAmt"]->setToolTip(
            tree ? qtr("Cash dividend per share, paid on the ex-dividend date.\nWith the ex-dividend date on the "
                       "trade date: a continuous dividend yield in percent.")
                 : qtr("Cash dividend per share, paid on the ex-dividend date\n(on the trade date: taken off the "
                       "stock price)."));
    };
    showDividendHint();
    for (auto& [name, c] : combos_) {
        const std::string key = name;
        connect(c, &QComboBox::currentIndexChanged, this, [this, key, showDividendHint] {
            if (key == "cbxPricingMthd")
                showDividendHint();
            if (quiet_)
                return;
            if (key == "cbxPricingMthd")
                for (QWidget* w : {static_cast<QWidget*>(edits_["oedSteps"]), findChild<QWidget*>("lSteps")})
                    w->setEnabled(combos_["cbxPricingMthd"]->currentIndex() != 0);
            analysisCaption_->setText(combos_["cbxAnalysisMthd"]->currentText() + ' ' + qtr("Analysis"));
            InputChanged(true);
        });
    }
    for (auto& [name, d] : dates_)
        connect(d, &QDateEdit::editingFinished, this, [this, key = name] {
            ui::guarded(this, [&] {
                if (!american_ && key != "oedExDividendDate") {
                    WindowToBuffer();
                    quiet_ = true;
                    edits_["oedDayToExpire"]->SetNumericValue(buffer_->DaysToExpiry());
                    quiet_ = false;
                }
                ClearStaleResults();
            });
        });
    if (!american)
        connect(edits_["oedDayToExpire"], &TEzNumEd::OnChange, this, [this] {
            if (quiet_)
                return;
            ui::guarded(this, [this] {
                WindowToBuffer();
                const long double days = edits_["oedDayToExpire"]->NumericValue();
                if (days == 0)
                    return;
                quiet_ = true;
                auto show = [](QDateEdit* d, TDateTime v) {
                    if (std::isfinite(v) && std::fabs(v) < 3e6)
                        d->setDate(kDayZero.addDays(static_cast<qint64>(std::floor(v))));
                };
                if (days > 0)
                    show(dates_["oedExpDate"], buffer_->ExpiryFromDays());
                else
                    show(dates_["oedTradeDate"], buffer_->TradeFromDays());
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
    const char* rows[] = {"Price", "Delta", "Gamma", "Theta", "Vega", "Rho", "Elasticity", "Position"};
    const char* labels[] = {"lPrice", "lDelta", "lGamma", "lTheata", "lVega", "lRho", "lElasticity", "lPosition"};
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
    hooks_ = std::make_unique<TOptionsGridHooks>();
    hooks_->grid = grid_;
    grid_->setHooks(hooks_.get());
    grid_->setShape(2, 3, 1, 0);
    grid_->setColumnFractions({1.0 / 3, 1.0 / 3, 1.0 / 3});
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setMinimumHeight(120);
    outer->addWidget(grid_, 1);

    auto* buttons = new QHBoxLayout;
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
    button("btnSave", T(TCommonText::Save), TCommonText::HintSave, 388, [this] {
        WindowToBuffer();
        documents_->SaveCommand();
    });
    button("btnLoad", T(TCommonText::Open), TCommonText::HintLoad, 358, [this] { documents_->OpenWithDialog(); });
    button("btnReset", T(TCommonText::Reset), TCommonText::HintReset, 19, [this] { btnResetClick(); });
    button("btnUndo", T(TCommonText::Undo), TCommonText::HintUndo, 28, [this] { btnUndoClick(); });
    buttons->addStretch(1);
    button("btnCalc", T(TCommonText::Calc), TCommonText::HintCalc, 118, [this] { btnCalcClick(); })->setDefault(true);
    button("btnHelp", T(TCommonText::Help), TCommonText::HintHelp, 24, [this] { btnHelpClick(); });
    button("btnClose", T(TCommonText::Close), TCommonText::HintClose, 381, [this] { close(); })
        ->setShortcut(QKeySequence(Qt::Key_Escape));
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
    choices_ = TOpeningChoices::Build(this, [this] { EnableOptionControls(); });
    choices_.AddTo(opt);
    gbxLocalDefaults_ = choices_.LocalDefaults;
    auto* local = new QFormLayout(gbxLocalDefaults_);
    local->addRow(q(P[5]), combo("cbxDefaultOptionMthd", TbufPricing_European_options::OptionTypeNames()));
    local->addRow(q(P[6]), combo("cbxDefaultAnalysisMthd", TbufPricing_European_options::AnalyseByNames()));
    local->addRow(q(P[7]), combo("cbxDefaultMeasureMthd", TbufPricing_European_options::MeasureNames()));
    local->addRow(q(P[3]), numEdit("oedDefaultVolatility", K::Rate, 3, 4));
    local->addRow(q(P[4]), numEdit("oedDefaultInterest", K::Rate, 3, 4));
    opt->addStretch(1);
    pages_->addTab(options, T(TCommonText::OptOptions));
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        ui::guarded(this, [&] {
            if (index == 1) {
                LoadOptionsPage();
                EnableOptionControls();
            } else {
                SaveOptionsPage();
            }
        });
    });
    setCentralWidget(pages_);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));

    // Documents and menus.
    TDocumentCommands::Hooks hooks;
    hooks.getInputs = [this] { WindowToBuffer(); };
    hooks.save = [this](const std::string& path) { return buffer_->SaveToFile(path); };
    hooks.load = [this](const std::string& path) {
        const TcalcOptionsTransferClass before = buffer_->TransferRec;
        if (!buffer_->LoadFromFile(path))
            throw std::runtime_error(buffer_->LastError.empty() ? CommonText(TCommonText::MsgUnsupportedVersion)
                                                                : buffer_->LastError);
        try {
            buffer_->Calculate();
        } catch (...) {
            buffer_->TransferRec = before;  // a document that cannot be calculated leaves the window as it was
            throw;
        }
        BufferToWindow();
        return true;
    };
    const std::string ext = american ? "aop" : "eop";
    documents_ = new TDocumentCommands(
        this, {ext, american ? _("American Options (*.aop)") : _("European Options (*.eop)"), section_.toStdString()},
        std::move(hooks), TAutosaveFolder::Settings, AppInfo.get());
    auto action = [this](QWidget* menu, const char* name, const QString& caption, QKeySequence key, auto fn) {
        return ui::addGuardedAction(menu, this, name, caption, key, fn);
    };
    TFileMenu fileMenu;
    fileMenu.print = [this] { btnPrintClick(); };
    fileMenu.drop = false;  // a dropped file of another kind is a table of prices
    documents_->InstallFileMenu(menuBar(), fileMenu);
    QMenu* prefs = menuBar()->addMenu(qtr("Preferences"));
    AddResetSizeItem(prefs, QStringLiteral("mnuResettodefaultsize"));
    QMenu* volatility = menuBar()->addMenu(qtr("Volatility"));
    volatility->setObjectName(QStringLiteral("mnuVolatility"));
    action(volatility, "mnuCalcHistoricalVolatility", qtr("Calc Historical Volatility..."), QKeySequence(),
           [this] { mnuCalcHistoricalVolatilityClick(); });
    action(menuBar(), "mnuHelp", T(TCommonText::Help), QKeySequence(), [this] { btnHelpClick(); });
    ui::FileDrop::install(this, [this](const QString& path) { ui::guarded(this, [&] { DroppedFile(path); }); });
    ui::setHelpContext(this, help);
}

TCalcOptionsBase::~TCalcOptionsBase()
{
    if (grid_)
        grid_->setHooks(nullptr);
}

void TCalcOptionsBase::InitInstance(const TInstanceArgs& args)
{
    LoadOptionsPage();
    const bool other = TLastCalculation::Held(section_.toStdString());
    TcalcOptionsOptionsTransferClass& o = buffer_->OptionsRec;
    if (!other) {
        if (o.LastCalc) {
            buffer_->LoadRecentFiles(section_.toStdString());
            documents_->State().LoadRecent();
            documents_->RefreshRecentItems();
            const std::string autosave = documents_->State().AutosaveName();
            std::error_code ec;
            if (std::filesystem::exists(autosave, ec) && buffer_->LoadFromFile(autosave)) {
                try {
                    buffer_->Calculate();
                } catch (const std::exception&) {
                    buffer_->ClearResults();
                }
            }
        }
        if (o.Defaults && o.Local)
            buffer_->ApplyLocalDefaults();
    }
    BufferToWindow();
    TInstanceArgs a = args;
    const QString document = a.document;
    a.document.clear();
    TCalculatorWindow::InitInstance(a);
    buffer_->Title = windowTitle().toStdString();
    // A document handed over opens only when the window starts from its last calculation.
    if (!document.isEmpty() && o.LastCalc)
        OpenDocument(document);
    documents_->State().SetModified(false);
    const bool tree = american_ || combos_["cbxPricingMthd"]->currentIndex() != 0;
    edits_["oedSteps"]->setEnabled(tree);
    findChild<QWidget*>("lSteps")->setEnabled(tree);
    edits_["oedStockPrice"]->setFocus();
}

void TCalcOptionsBase::OpenDocument(const QString& path) { documents_->OpenNamedFile(path); }

void TCalcOptionsBase::WindowToBuffer()
{
    TcalcOptionsTransferClass& t = buffer_->TransferRec;
    auto day = [&](const char* n) { return static_cast<TDateTime>(kDayZero.daysTo(dates_[n]->date())); };
    t.StockPrice = edits_["oedStockPrice"]->NumericValue();
    t.StrikePrice = edits_["oedStrikePrice"]->NumericValue();
    t.Velocity = static_cast<float>(edits_["oedVolatility"]->NumericValue());
    t.Interest = static_cast<float>(edits_["oedInterest"]->NumericValue());
    t.ExAmt = static_cast<float>(edits_["oedExAmt"]->NumericValue());
    t.TradeDate = day("oedTradeDate");
    t.ExpiryDate = day("oedExpDate");
    t.ExDividendDate = day("oedExDividendDate");
    t.DaysToExpire = american_ ? static_cast<std::int32_t>(std::fabs(std::trunc(t.ExpiryDate - t.TradeDate)))
                               : static_cast<std::int32_t>(std::clamp(std::trunc(edits_["oedDayToExpire"]->NumericValue()),
                                                                      -1e7L, 1e7L));
    t.ExNoDays = static_cast<std::int32_t>(std::fabs(std::trunc(t.ExDividendDate - t.TradeDate)));
    t.TreeSteps = static_cast<std::int32_t>(std::clamp(std::trunc(edits_["oedSteps"]->NumericValue()), 0.0L, 99999.0L));
    t.OptionType = combos_["cbxOptionMthd"]->currentIndex();
    t.AnalyseBy = combos_["cbxAnalysisMthd"]->currentIndex();
    t.MeasureBy = combos_["cbxMeasureMthd"]->currentIndex();
    if (!american_)
        t.PricingMthd = combos_["cbxPricingMthd"]->currentIndex();
}

void TCalcOptionsBase::BufferToWindow()
{
    quiet_ = true;
    const TcalcOptionsTransferClass& t = buffer_->TransferRec;
    auto show = [&](const char* n, TDateTime v) {
        if (std::isfinite(v) && std::fabs(v) < 3e6)
            dates_[n]->setDate(kDayZero.addDays(static_cast<qint64>(std::floor(v))));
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
        c->setCurrentIndex(i >= 0 && i < c->count() ? i : 0);
    };
    select("cbxOptionMthd", t.OptionType);
    select("cbxAnalysisMthd", t.AnalyseBy);
    select("cbxMeasureMthd", t.MeasureBy);
    if (!american_) {
        select("cbxPricingMthd", t.PricingMthd);
        edits_["oedDayToExpire"]->SetNumericValue(buffer_->DaysToExpiry());
    }
    const char* rows[] = {"Price", "Delta", "Gamma", "Theta", "Vega", "Rho", "Elasticity"};
    for (int side = 0; side < 2; ++side) {
        const TOptionSideResults& r = side == 0 ? buffer_->Call : buffer_->Put;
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
    const int n = buffer_->AnalysisRowCount();
    grid_->setRowCount(std::max(n, 1) + (n == 0 ? 1 : 0));
    grid_->clearBody();
    for (int i = 0; i < n; ++i) {
        const TAnalysisClass* row = buffer_->GetAnalysisRow(i + 1);
        if (!row)
            continue;
        QString first = q(CellText(row->FieldOne));
        if (const auto* s = std::get_if<std::string>(&row->FieldOne))
            first = q(*s);
        grid_->setRow(i, {first, q(CellText(row->FieldTwo)), q(CellText(row->FieldThree))});
    }
    if (AppInfo)
        grid_->setBanding(AppInfo->ReadBool("CommonProperties", "ShowAlternatecolorGird", false), QColor(0xF0, 0xF0, 0xE0));
    grid_->refresh();
}

void TCalcOptionsBase::InputChanged(bool clearNow)
{
    if (quiet_)
        return;
    documents_->MarkModified();
    stale_ = true;
    if (clearNow)
        ui::guarded(this, [this] { ClearStaleResults(); });
}

void TCalcOptionsBase::ClearStaleResults()
{
    if (!stale_)
        return;
    WindowToBuffer();
    buffer_->ClearResults();
    BufferToWindow();
}

bool TCalcOptionsBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        auto* e = qobject_cast<TcoNumEdit*>(watched);
        if (e && e == edits_["oedDayToExpire"] && e->NumericValue() < 0) {
            quiet_ = true;
            e->SetNumericValue(std::fabs(e->NumericValue()));
            quiet_ = false;
        }
        if (e && !e->objectName().startsWith(QLatin1String("oedDefault")))
            ui::guarded(this, [this] { ClearStaleResults(); });
    }
    return TCalculatorWindow::eventFilter(watched, event);
}

void TCalcOptionsBase::LoadOptionsPage()
{
    buffer_->LoadOptions(section_.toStdString());
    const TcalcOptionsOptionsTransferClass& o = buffer_->OptionsRec;
    choices_.Show(o);
    combos_["cbxDefaultOptionMthd"]->setCurrentIndex(o.DefaultOptionType);
    combos_["cbxDefaultAnalysisMthd"]->setCurrentIndex(o.DefaultAnalyseBy);
    combos_["cbxDefaultMeasureMthd"]->setCurrentIndex(o.DefaultMeasure);
    quiet_ = true;
    edits_["oedDefaultVolatility"]->SetNumericValue(o.DefaultVolatility);
    edits_["oedDefaultInterest"]->SetNumericValue(o.DefaultInterest);
    quiet_ = false;
}

void TCalcOptionsBase::SaveOptionsPage()
{
    TcalcOptionsOptionsTransferClass& o = buffer_->OptionsRec;
    o.DefaultOptionType = combos_["cbxDefaultOptionMthd"]->currentIndex();
    o.DefaultAnalyseBy = combos_["cbxDefaultAnalysisMthd"]->currentIndex();
    o.DefaultMeasure = combos_["cbxDefaultMeasureMthd"]->currentIndex();
    o.DefaultVolatility = static_cast<float>(edits_["oedDefaultVolatility"]->NumericValue());
    o.DefaultInterest = static_cast<float>(edits_["oedDefaultInterest"]->NumericValue());
    static_cast<TStartSwitches&>(o) = choices_.Read();
    buffer_->SaveOptions(section_.toStdString());
}

void TCalcOptionsBase::EnableOptionControls()
{
    choices_.Enable();
}

void TCalcOptionsBase::btnCalcClick()
{
    WindowToBuffer();
    buffer_->Calculate();
    BufferToWindow();
    last_.Set(buffer_.get());
}

void TCalcOptionsBase::btnPrintClick()
{
    WindowToBuffer();
    buffer_->Title = windowTitle().toStdString();
    platform::report::PrintOptions print;
    print.printer = ChosenPrinter();
    platform::report::previewModal(this, buffer_->PrintReport(), windowTitle(), windowTitle(), print);
}

void TCalcOptionsBase::btnCopyClick()
{
    WindowToBuffer();
    buffer_->Title = windowTitle().toStdString();
    ui::Clipboard::setText(buffer_->ClipboardText(platform::text::current()));
}

void TCalcOptionsBase::btnResetClick()
{
    buffer_->InitTransferRec(::TodayDate());
    buffer_->OptionsRec = TcalcOptionsOptionsTransferClass{};
    LoadOptionsPage();
    const TcalcOptionsOptionsTransferClass& o = buffer_->OptionsRec;
    if (!o.LastCalc && o.Defaults && o.Local)
        buffer_->ApplyLocalDefaults();
    buffer_->ClearResults();
    BufferToWindow();
    documents_->State().Reset();
    setWindowTitle(TCalculatorWindow::windowTitle().section(QStringLiteral(" - ["), 0, 0));
    pages_->setCurrentIndex(0);
    edits_["oedStockPrice"]->setFocus();
}

void TCalcOptionsBase::btnUndoClick() { BufferToWindow(); }

void TCalcOptionsBase::btnHelpClick() { ui::HelpService::instance().showContext(american_ ? 5090 : 5220); }

void TCalcOptionsBase::mnuCalcHistoricalVolatilityClick()
{
    std::optional<double> v;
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
    edits_["oedVolatility"]->SetNumericValue(lastImportedVolatility_);
}

void TCalcOptionsBase::DroppedFile(const QString& path)
{
    // Our own documents open; any other file is read as a table of daily prices.
    const QString ext = QString::fromStdString(documents_->State().Kind().ext);
    if (QFileInfo(path).suffix().compare(ext, Qt::CaseInsensitive) == 0) {
        documents_->OpenNamedFile(path);
        return;
    }
    THistoricalVolatility prices;
    const double v = prices.LoadFromFile(path.toStdString());
    edits_["oedVolatility"]->SetNumericValue(v);
}

void TCalcOptionsBase::closeEvent(QCloseEvent* e)
{
    const bool close = CloseDocumentWindow(this, *documents_, last_, [this] {
        if (pages_->currentIndex() == 1)
            SaveOptionsPage();
        if (buffer_->OptionsRec.LastCalc)
            documents_->SaveAutosave();
    });
    if (!close)
        return e->ignore();
    TCalculatorWindow::closeEvent(e);
}
