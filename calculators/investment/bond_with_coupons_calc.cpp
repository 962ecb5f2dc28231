// The bond with coupons window.
#include "calculators/investment/bond_with_coupons_calc.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calculators/investment/bond_optional_fields.h"
#include "calculators/investment/investment_edits.h"
#include "calculators/investment/tax_rates.h"
#include "core/common_types.h"
#include "core/common_types_texts.h"
#include "platform/widgets/date_field.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/common_text_ui.h"
#include "shell/document_commands.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"

namespace {

namespace ui = platform::ui;
using ui::q;
using ui::qtr;
using Kind = TInvestmentFigure;

// The help topic follows the page: the tab handler in the constructor switches the window between
// these two, and the controls of a page carry the number of their page.
constexpr int kHelpCalculator = 5460, kHelpOptions = 301;
constexpr int kYieldOutOfRange = 415;  // the bond equations' "Yield calculation out of range."
constexpr int kWidth = 804, kHeight = 767;
// Indexed by markerColour_: 0 is red, set when an edit alters the bond, and 1 is green, set after
// a successful Calc.
const QColor kMarkerColours[2] = {QColor(Qt::red), QColor(0, 160, 0)};

// Prompt slots of the buffer, by what they caption.
enum Slot : std::size_t {
    // The values are positions in the buffer's Prompts, so a changed number puts another caption
    // beside the field. The gaps (27 to 30 and 36) are slots this window does not use.
    sPrice = 0, sYield = 1, sZeroHint = 2, sSettlement = 3, sMaturity = 4, sRate = 5, sRedemption = 6,
    sIssue = 7, sPrevious = 8, sConcession = 9, sNext = 10, sFrequency = 11, sDayCount = 12, sCallable = 13,
    sCallPrice = 14, sPricedToCall = 15, sYieldCall = 16, sFirstCoupon = 17, sCurrentYield = 18,
    sCouponPmt = 19, sAfterTax = 20, sRemaining = 21, sTaxableEquivalent = 22, sBasisChange = 23,
    sDuration = 24, sPriceChange = 25, sModifiedDuration = 26, sDirtyPrice = 31, sFee = 32, sQuantity = 33,
    sAccrued = 34, sTradeTotal = 35, sOr = 37, sDays = 38, sPricePerBond = 39
};

// Goes through the buffer's clock, so a date set with setClock holds here too.
TDateTime Today() { return TbufBondWithCoupons::Today(); }

// The entries keep the order of the names, because the record stores the index of the choice and
// not its text. The list opens at full length, without scrolling.
QComboBox* ChoiceBox(const char* name, const TNameArray& names)
{
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    for (const auto& n : names)
        c->addItem(q(_(n.c_str())));
    c->setMaxVisibleItems(c->count());
    return c;
}

// An index from a record or from the options may lie outside the list. It then selects the first
// entry: in a list of five, both -1 and 5 give 0.
void Select(QComboBox* c, int index) { c->setCurrentIndex(index >= 0 && index < c->count() ? index : 0); }

// Shown by btnCalcClick in two cases: when the yield search gives up, and when it ends at a yield
// of practically zero for a bond priced above its redemption.
QString NegativeYieldNote()
{
    return qtr("NOTE: Yield-to-Maturity is not calculated.\r\nThe calculation results in a negative yield.\r\n"
               "This is due to the fact the bond is selling\r\nat a premium and the short amount of time\r\n"
               "remaining to maturity.");
}

QString Title() { return qtr("Bond with Coupons") + ' ' + qtr("Calculator"); }

// Gathers what the base window needs before a control exists. The designated initialisers have to
// stay in the order in which TDocumentDeclaration declares its members, or the code does not
// compile.
TDocumentDeclaration BondDeclaration()
{
    TDocumentDeclaration d{
        .className = "TcalcBondWithCoupons",
        .title = Title(),
        .designSize = QSize(kWidth, kHeight),
        .typeName = _("Bond With Coupons Calculator"),
        .help = kHelpCalculator,
        .optionsHelp = kHelpOptions,
        .preferencesCaption = qtr("Preference&s"),
        // A document's caption is the title and its name, without the window's number.
        .documentTitle = Title(),
        .startCaption = TStartCaption::Title,
        .helpOnMenuBar = true,
        .buttonHintsForAll = true,
    };
    // The nested menu captions are set one by one, which leaves the other members of fileMenu at
    // their defaults.
    d.fileMenu.caption = qtr("&File");
    // Esc itself closes the window through its Close button.
    d.fileMenu.exitCaption = T(TCommonText::Exit) + QStringLiteral("\tEsc");
    return d;
}

}  // namespace

// The clock is static in the buffer class, so it is replaced for all bond buffers and not for one
// window.
void TcalcBondWithCoupons::setClock(std::function<TDateTime()> today) { TbufBondWithCoupons::SetClock(std::move(today)); }

// The order matters. BuildCalculatorPage reads the captions from buffer_ and registers the fields
// by name, and the country formats then find them by those names. Both pages have to exist before
// FinishWindow gets them.
TcalcBondWithCoupons::TcalcBondWithCoupons(QWidget* owner)
    : TDocumentCalculator(owner, BondDeclaration())
{
    setObjectName(QStringLiteral("TcalcBondWithCoupons"));

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* calculator = new QWidget;
    calculator->setObjectName(QStringLiteral("pgCalculator"));
    BuildCalculatorPage(calculator);
    // Outside the United States the prices, amounts and yields take the country's formats; the other
    // results keep their own decimals.
    for (const char* name : {"oedPV", "oedPrice", "oedAccruedInterest", "oedCallPrice", "oedRedemption",
                             "oedDirtyPrice", "oedFee", "oedPriceChange", "oedAccruedIntSum"})
        ApplyCountryFormat(edit(name), Kind::Amount);
    for (const char* name : {"oedYieldMaturity", "oedRate"})
        ApplyCountryFormat(edit(name), Kind::Rate);
    pages_->addTab(calculator, T(TCommonText::OptCalculator));
    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    BuildOptionsPage(options);
    pages_->addTab(options, T(TCommonText::OptOptions));
    // Connected only after both pages are in: the first addTab makes its page current and emits
    // currentChanged, which would run this handler on a window that is half built.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        ui::guarded(this, [&] {
            if (index != 1)
                edit("oedPV")->setFocus();
            ui::setHelpContext(this, index == 1 ? kHelpOptions : kHelpCalculator);
            ShowSolvedMarker();
        });
    });
    setCentralWidget(pages_);

    auto* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    auto* panel1 = new QLabel;
    panel1->setObjectName(QStringLiteral("StatusPanel1"));
    auto* panel2 = new QLabel;
    panel2->setObjectName(QStringLiteral("StatusPanel2"));
    status->addWidget(panel1, 3);
    status->addWidget(panel2, 1);

    BuildMenus();
    FinishWindow(pages_, options);
    ui::KeyPreview::enterMovesToNextField(this);
}

TcalcBondWithCoupons::~TcalcBondWithCoupons() = default;

// Builds the page from small local helpers, which make a control, give it its object name and file
// it under the same name in edits_, dates_ or checks_. The other methods reach the controls by
// these names, so a renamed control has to be renamed in GetInputs, ShowValues and FieldLeft as
// well.
void TcalcBondWithCoupons::BuildCalculatorPage(QWidget* page)
{
    const auto& P = buffer_->Prompts;
    auto* outer = new QVBoxLayout(page);
    QFont markerFont = font();
    markerFont.setBold(true);

    // stale says whether an edit makes the solved value out of date: true for what defines the
    // bond, such as price, rate or redemption, and false for quantity, fee or basis change. For a
    // read-only result it has no effect, since neither the event filter nor the change signal is
    // connected.
    auto numEdit = [&](const char* name, Kind kind, int digits, int decimals, bool readOnly, bool stale) {
        auto* e = static_cast<TcoNumEdit*>(FieldControl(name, InvestmentEdit(kind, digits, decimals), readOnly));
        ui::setHelpContext(e, kHelpCalculator);
        edits_[name] = e;
        if (!readOnly) {
            // The filter sees the field lose the focus and calls FieldLeft, which needs the
            // finished number. OnChange beside it reports the edits while they are made.
            e->installEventFilter(this);
            connect(e, &TEzNumEd::OnChange, this, [this, stale] { OnInput(stale); });
        }
        return e;
    };
    auto dateEdit = [&](const char* name, bool stale) {
        auto* d = static_cast<QDateEdit*>(FieldControl(name, TFieldEdit::Date().InCountryFormat()));
        ui::setHelpContext(d, kHelpCalculator);
        dates_[name] = d;
        // The handler runs long after this call has returned, so it keeps its own copy of the
        // name.
        const std::string key = name;
        connect(d, &QDateEdit::dateChanged, this, [this, stale] { OnInput(stale); });
        connect(d, &QDateEdit::editingFinished, this, [this, key] { ui::guarded(this, [&] { FieldLeft(key); }); });
        return d;
    };
    auto label = [&](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text);
        l->setObjectName(QString::fromLatin1(name));
        if (buddy)
            l->setBuddy(buddy);
        return l;
    };
    auto check = [&](const char* name, const QString& text, const QString& hint) {
        auto* c = new QCheckBox(text);
        c->setObjectName(QString::fromLatin1(name));
        c->setToolTip(hint);
        checks_[name] = c;
        connect(c, &QCheckBox::toggled, this, [this] {
            // While ShowValues sets the boxes, this handler stays out. ShowValues enables the
            // pickers itself once all boxes have their state.
            if (quiet_)
                return;
            EnableDatePickers();
            OnInput(false);
        });
        return c;
    };
    auto marker = [&](const char* name) {
        auto* m = new QLabel(QStringLiteral("*"));
        m->setObjectName(QString::fromLatin1(name));
        m->setFont(markerFont);
        m->setFixedWidth(14);
        // Hidden until ShowSolvedMarker finds that this star's value was the one last solved.
        m->hide();
        return m;
    };
    auto row = [](QGridLayout* g, QWidget* caption, QWidget* control, QWidget* extra = nullptr) {
        // The next free row is the present row count, so the rows stand in the order of the calls.
        // Moving a call moves its row on the screen.
        const int r = g->rowCount();
        g->addWidget(caption, r, 0);
        g->addWidget(control, r, 1);
        if (extra)
            g->addWidget(extra, r, 2);
    };
    // A caption and its control in the next row; the control is made first, so the caption can name it.
    auto labelled = [&](QGridLayout* g, const char* name, const std::string& prompt, QWidget* control,
                        QWidget* extra = nullptr) { row(g, label(name, q(prompt), control), control, extra); };

    // The bond: the two unknowns, its dates, coupon and day count.
    auto* bond = new QGridLayout;
    bond->setVerticalSpacing(3);
    bond->setColumnStretch(0, 1);
    lAsteriskCP_ = marker("lAsteriskCP");
    lAsteriskCY_ = marker("lAsteriskCY");
    // Price and yield are the two values the bond can be solved for, so these two rows alone get a
    // star in the third column.
    labelled(bond, "lPV", P[sPrice], numEdit("oedPV", Kind::Amount, 9, 3, false, true), lAsteriskCP_);
    labelled(bond, "lYieldMaturity", P[sYield], numEdit("oedYieldMaturity", Kind::Rate, 3, 4, false, true), lAsteriskCY_);
    auto* zero = label("lZero", q(P[sZeroHint]), nullptr);
    zero->setAlignment(Qt::AlignCenter);
    bond->addWidget(zero, bond->rowCount(), 0, 1, 3);
    labelled(bond, "lSettlementDate", P[sSettlement], dateEdit("dtpSettlementDate", true));
    labelled(bond, "lMaturityDate", P[sMaturity], dateEdit("dtpMaturityDate", true));
    labelled(bond, "lRate", P[sRate], numEdit("oedRate", Kind::Rate, 3, 4, false, true));
    labelled(bond, "lRedemption", P[sRedemption], numEdit("oedRedemption", Kind::Amount, 9, 2, false, true));
    const QString notRequired = qtr("Normally, this date is not required.");
    const QString derived = notRequired + QStringLiteral("\n") + qtr("Leave unchecked and it will be calculated.");
    row(bond, check("chkIssueDate", q(P[sIssue]), notRequired), dateEdit("dtpIssueDate", true));
    // Day 0 and the days before it are how a document says "no issue date": the field starts the day after.
    dates_["dtpIssueDate"]->setMinimumDate(platform::ui::ToQDate(1));
    // The coupon dates pass false: an edit changes the document but leaves the star's colour. What
    // follows from a new date is worked out in FieldLeft, when the field is left.
    row(bond, check("chkPreviousDate", q(P[sPrevious]), derived), dateEdit("dtpPreviousDate", false));
    row(bond, check("chkNextDate", q(P[sNext]), derived), dateEdit("dtpNextDate", false));
    labelled(bond, "lConcession", P[sConcession], numEdit("oedConcession", Kind::Rate, 3, 4, false, true));
    cbxFrequency_ = ChoiceBox("cbxFrequency", ShortFrequencyNames);
    cbxDayCountMthd_ = ChoiceBox("cbxDayCountMthd", BondDayCountNames);
    // Connected after ChoiceBox has filled the lists. Adding the first entry moves the index from
    // -1 to 0, which would otherwise count as an edit by the user.
    for (QComboBox* c : {cbxFrequency_, cbxDayCountMthd_}) {
        ui::setHelpContext(c, kHelpCalculator);
        connect(c, &QComboBox::currentIndexChanged, this, [this] { OnInput(true); });
    }
    row(bond, label("lFrequency", q(P[sFrequency]), cbxFrequency_), cbxFrequency_);
    row(bond, label("lDayCountMthd", q(P[sDayCount]), cbxDayCountMthd_), cbxDayCountMthd_);

    // The call and the results.
    auto* results = new QGridLayout;
    results->setVerticalSpacing(3);
    results->setColumnStretch(0, 1);
    // The box governs this date and the three figures below it, down to the yield to call:
    // EnableDatePickers switches all four together.
    row(results, check("chkCallable", q(P[sCallable]), QString()), dateEdit("dtpCallDate", true));
    // The field is made inside the call, so that the label can name it as its buddy, and is
    // fetched by name for the row below. The label is kept in a variable for its tooltip.
    auto* callPrice = label("lCallPrice", q(P[sCallPrice]), numEdit("oedCallPrice", Kind::Amount, 9, 2, false, true));
    callPrice->setToolTip(qtr("The redemption value at the call date.") + QStringLiteral("\n") + qtr("Normally 100.00."));
    row(results, callPrice, edit("oedCallPrice"));
    auto* pricedToCall =
        label("lPricedToCall", q(P[sPricedToCall]), numEdit("oedPricedToCall", Kind::Amount, 9, 3, false, true));
    pricedToCall->setToolTip(qtr("Normally, this is equal to the 'Current Price'") + QStringLiteral("\n") +
                             qtr("and YTC would be calculated. See 'Help' for details."));
    row(results, pricedToCall, edit("oedPricedToCall"));
    // Unlike the results below, the yield to call can be typed. It passes false, so typing here
    // does not turn the star red.
    labelled(results, "lYieldCall", P[sYieldCall], numEdit("oedYieldCall", Kind::Rate, 3, 4, false, false));
    results->addItem(new QSpacerItem(0, 10), results->rowCount(), 0);
    // From here on the column holds read-only results. GetInputs still reads them back, so the
    // record matches the whole form and not only its inputs.
    labelled(results, "lFirstCouponPmt", P[sFirstCoupon], numEdit("oedFirstCouponPmt", Kind::Amount, 12, 3, true, false));
    labelled(results, "lCouponPmt", P[sCouponPmt], numEdit("oedCouponPmt", Kind::Amount, 12, 3, true, false));
    labelled(results, "lRemainingCoupons", P[sRemaining], numEdit("oedRemainingCoupons", Kind::Count, 6, 0, true, false));
    labelled(results, "lCurrentYield", P[sCurrentYield], numEdit("oedCurrentYield", Kind::Rate, 3, 4, true, false));
    labelled(results, "lAfterTaxYield", P[sAfterTax], numEdit("oedAfterTaxYield", Kind::Rate, 3, 4, true, false));
    labelled(results, "lTaxableEquivalentYield", P[sTaxableEquivalent], numEdit("oedTaxableEquivalentYield", Kind::Rate, 3, 4, true, false));
    labelled(results, "lDuration", P[sDuration], numEdit("oedDuration", Kind::Count, 4, 4, true, false));
    labelled(results, "lModifiedDuration", P[sModifiedDuration], numEdit("oedModifiedDuration", Kind::Count, 4, 4, true, false));

    auto* top = new QHBoxLayout;
    auto* bondBox = new QGroupBox;
    bondBox->setObjectName(QStringLiteral("gbxBond"));
    bondBox->setLayout(bond);
    auto* resultsBox = new QGroupBox;
    resultsBox->setObjectName(QStringLiteral("gbxResults"));
    auto* resultsColumn = new QVBoxLayout(resultsBox);
    resultsColumn->addLayout(results);
    // The two boxes stand side by side at equal height; the stretch takes up the spare space below
    // the results and keeps their rows together at the top.
    resultsColumn->addStretch(1);
    top->addWidget(bondBox, 1);
    top->addWidget(resultsBox, 1);
    outer->addLayout(top);

    // The price change for a change of the yield.
    auto* change = new QGroupBox;
    change->setObjectName(QStringLiteral("gbxPriceChange"));
    auto* changeGrid = new QGridLayout(change);
    changeGrid->setColumnStretch(0, 1);
    auto* basis = label("lBasisChange", q(P[sBasisChange]), numEdit("oedBasisChange", Kind::Count, 5, 0, false, false));
    basis->setToolTip(qtr("A 100 basis point change would be") + QStringLiteral("\n") +
                      qtr("a 1% increase in the yield-to-maturity."));
    changeGrid->addWidget(basis, 0, 0);
    changeGrid->addWidget(edit("oedBasisChange"), 0, 1);
    changeGrid->addWidget(label("lPriceChange", q(P[sPriceChange]), nullptr), 1, 0);
    // The same change is shown twice in one cell, as an amount and as a percentage, with the word
    // between them.
    auto* amounts = new QHBoxLayout;
    amounts->addWidget(numEdit("oedPriceChange", Kind::Amount, 12, 2, true, false), 1);
    amounts->addWidget(label("lOr", q(P[sOr]), nullptr));
    amounts->addWidget(numEdit("oedPctChange", Kind::Rate, 5, 3, true, false), 1);
    changeGrid->addLayout(amounts, 1, 1);
    outer->addWidget(change);

    // The trade.
    auto* trade = new QGroupBox;
    trade->setObjectName(QStringLiteral("gbxTrade"));
    auto* tradeGrid = new QGridLayout(trade);
    tradeGrid->setVerticalSpacing(3);
    tradeGrid->setColumnStretch(0, 1);
    tradeGrid->setColumnStretch(2, 1);
    // The grid has two halves: c is the caption's column and c + 1 the control's. With c = 0 the
    // pair fills columns 0 and 1, with c = 2 it fills columns 2 and 3.
    auto tradeRow = [&](int r, int c, QWidget* caption, QWidget* control) {
        tradeGrid->addWidget(caption, r, c);
        tradeGrid->addWidget(control, r, c + 1);
    };
    auto* quantity = numEdit("oedQuantity", Kind::Count, 9, 0, false, false);
    // Matches the lower limit of 0 that GetInputs sets for the number of bonds.
    quantity->AcceptNegatives = false;
    tradeRow(0, 0, label("lQuantity", q(P[sQuantity]), quantity), quantity);
    { QWidget* c = numEdit("oedFee", Kind::Amount, 9, 2, false, false); tradeRow(1, 0, label("lFee", q(P[sFee]), c), c); }
    { QWidget* c = numEdit("oedDirtyPrice", Kind::Amount, 12, 3, true, false); tradeRow(2, 0, label("lDirtyPrice", q(P[sDirtyPrice]), c), c); }
    { QWidget* c = numEdit("oedPrice", Kind::Amount, 12, 3, true, false); tradeRow(0, 2, label("lPrice", q(P[sPricePerBond]), c), c); }
    // This caption has three parts, with the number of days in the middle, so that ShowValues can
    // change the number alone. It takes the place of a single label in column 2, and the amount
    // goes into column 3 as in the other rows.
    auto* accrued = new QHBoxLayout;
    accrued->setSpacing(4);
    accrued->addWidget(label("lAccruedInterest", q(P[sAccrued]), nullptr));
    lDays_ = label("lDays", QStringLiteral("0"), nullptr);
    accrued->addWidget(lDays_);
    accrued->addWidget(label("lDaysCaption", q(P[sDays]), nullptr));
    accrued->addStretch(1);
    tradeGrid->addLayout(accrued, 1, 2);
    tradeGrid->addWidget(numEdit("oedAccruedInterest", Kind::Amount, 12, 2, true, false), 1, 3);
    { QWidget* c = numEdit("oedAccruedIntSum", Kind::Amount, 12, 2, true, false); tradeRow(2, 2, label("lAccruedIntSum", q(P[sTradeTotal]), c), c); }
    outer->addWidget(trade);
    outer->addStretch(1);

    // The buttons.
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption, const QString& hint, int help, auto fn) {
        return AddCommandButton(buttons, this, name, caption, hint, help, fn);
    };
    button("btnRates", qtr("Tax Rates"), QString(), kHelpCalculator, [this] { btnRatesClick(); });
    button("btnPrint", T(TCommonText::Print), T(TCommonText::HintPrint), 26, [this] { btnPrintClick(); });
    button("btnCopy", T(TCommonText::Copy), T(TCommonText::HintCopy), 27, [this] { btnCopyClick(); });
    button("btnReset", T(TCommonText::Reset), T(TCommonText::HintReset), 19, [this] { btnResetClick(); });
    button("btnUndo", T(TCommonText::Undo), T(TCommonText::HintUndo), 28, [this] { btnUndoClick(); });
    button("btnSave", T(TCommonText::Save), T(TCommonText::HintSave), 388, [this] {
        // The record has to take the form first, or what was typed since the last Calc would be
        // missing from the saved document.
        GetInputs();
        Documents().SaveCommand();
    });
    button("btnOpen", T(TCommonText::Open), T(TCommonText::HintLoad), 358, [this] { Documents().OpenWithDialog(); });
    buttons->addStretch(1);
    button("btnCalc", T(TCommonText::Calc), T(TCommonText::HintCalc), 118, [this] { btnCalcClick(); })->setDefault(true);
    button("btnHelp", T(TCommonText::Help), T(TCommonText::HintHelp), 24, [this] { ShowHelp(); });
    button("btnClose", T(TCommonText::Close), T(TCommonText::HintClose), 381, [this] { this->close(); });
    outer->addLayout(buttons);
}

// The controls made here are kept in members and not in edits_, so ShowValues and GetInputs pass
// them by; OptionsToForm and OptionsFromForm move their values. BuildChoices has to come first,
// because it makes the box that the local defaults are laid out in.
void TcalcBondWithCoupons::BuildOptionsPage(QWidget* page)
{
    auto* opt = new QVBoxLayout(page);
    auto group = [&](const char* name, const QString& caption) {
        auto* g = new QGroupBox(QStringLiteral(" %1 ").arg(caption));
        g->setObjectName(QString::fromLatin1(name));
        opt->addWidget(g);
        return g;
    };
    // Not the helper of the calculator page: an edit here does not reach OnInput, so it neither
    // changes the star nor counts as an input of the bond.
    auto numEdit = [&](const char* name, Kind kind, int digits, int decimals) {
        auto* e = static_cast<TcoNumEdit*>(FieldControl(name, InvestmentEdit(kind, digits, decimals)));
        ui::setHelpContext(e, kHelpOptions);
        return e;
    };
    BuildChoices().AddTo(opt);
    auto* local = new QFormLayout(choices_.LocalDefaults);
    oedDefaultRate_ = numEdit("oedDefaultRate", Kind::Rate, 3, 4);
    oedDefaultRedemption_ = numEdit("oedDefaultRedemption", Kind::Amount, 9, 2);
    cbxDefaultFrequency_ = LocalDefaultOf(ChoiceBox("cbxDefaultFrequency", ShortFrequencyNames), "cbxFrequency");
    cbxDefaultDayCountMthd_ = ChoiceBox("cbxDefaultDayCountMthd", BondDayCountNames);
    local->addRow(qtr("Coupon Rate?:"), oedDefaultRate_);
    local->addRow(qtr("Redemption Value (Par)?:"), oedDefaultRedemption_);
    local->addRow(qtr("Coupon Frequency?:"), cbxDefaultFrequency_);
    local->addRow(qtr("Day Count Method?:"), cbxDefaultDayCountMthd_);
    auto* other = new QFormLayout(group("gbxOthrOptns", qtr("Other Option")));
    oedDefaultSettmentDays_ = numEdit("oedDefaultSettmentDays", Kind::Count, 4, 0);
    // Filtered for its upper limit of 127, which eventFilter enforces when the field is left.
    oedDefaultSettmentDays_->installEventFilter(this);
    other->addRow(qtr("Days to Settlement?:"), oedDefaultSettmentDays_);
    opt->addStretch(1);
}

void TcalcBondWithCoupons::BuildMenus()
{
    QMenu* prefs = PreferencesMenu();
    auto action = [this](QWidget* menu, const char* name, const QString& caption, auto fn) {
        return ui::addGuardedAction(menu, this, name, caption, QKeySequence(), fn);
    };
    action(prefs, "mnuTaxRates", qtr("Set Tax Rates..."), [this] { btnRatesClick(); });
    action(prefs, "mnuOptionalFields", qtr("Optional Details..."), [this] { mnuOptionalFieldsClick(); });
    // Kept in a member because the tick is also a value: ShowValues sets it from the buffer, and
    // btnCalcClick reads it before it calculates.
    mnuCouponInterestOption_ = action(prefs, "mnuCouponInterestOption", qtr("Show coupon interest per bond"),
                                      [this] { mnuCouponInterestOptionClick(); });
    mnuCouponInterestOption_->setCheckable(true);
}

void TcalcBondWithCoupons::ShowStartPage()
{
    pages_->setCurrentIndex(0);
    edit("oedPV")->setFocus();
}

TDateTime TcalcBondWithCoupons::DateOf(const char* name) const
{
    return platform::ui::ToDateTime(dates_.at(name)->date());
}

// NaN, an infinity or a day number of three million and more (over 8,000 years) is ignored, and
// the field keeps the date it had. A damaged or empty value thus never reaches the conversion to
// QDate.
void TcalcBondWithCoupons::SetDate(const char* name, TDateTime date)
{
    if (std::isfinite(date) && std::fabs(date) < 3e6)
        dates_.at(name)->setDate(platform::ui::ToQDate(date));
}

// Copies the whole form into the buffer's record, results included. Calc, Save and Reset call it
// first, and so do those branches of FieldLeft that let the buffer work or show the record again.
// It overwrites the last calculation, which is why btnCalcClick keeps a copy before it calls this.
void TcalcBondWithCoupons::GetInputs()
{
    TcalcFixedIncomeTransferRec& t = buffer_->TransferRec;
    // A call price of practically nothing becomes 100, in the field as well as in the record, and
    // also when the bond is not callable. quiet_ keeps the correction from counting as an edit.
    if (edit("oedCallPrice")->NumericValue() <= 0.001L) {
        quiet_ = true;
        edit("oedCallPrice")->SetNumericValue(100);
        quiet_ = false;
    }
    auto value = [&](const char* name) { return edit(name)->NumericValue(); };
    // Cuts the decimals and limits the value before the cast, because converting a number outside
    // the range of the integer type is undefined in C++. A basis change of 40000 becomes 32767,
    // and -2 bonds would become 0.
    auto whole = [&](const char* name, long double low, long double high) {
        return std::clamp(std::trunc(value(name)), low, high);
    };
    t.PVValue = static_cast<double>(value("oedPV"));
    t.YieldMaturityValue = value("oedYieldMaturity");
    t.SettlementDateValue = DateOf("dtpSettlementDate");
    t.MaturityDateValue = DateOf("dtpMaturityDate");
    t.RateValue = static_cast<float>(value("oedRate"));
    t.RedemptionValue = static_cast<double>(value("oedRedemption"));
    t.IssueDateValue = DateOf("dtpIssueDate");
    // The date is stored even when its box is not ticked. The flag beside it says whether it was
    // given, so unticking a box does not lose the date.
    t.IssueDateChecked = checks_["chkIssueDate"]->isChecked();
    t.PreviousDateValue = DateOf("dtpPreviousDate");
    t.PreviousDateChecked = checks_["chkPreviousDate"]->isChecked();
    t.NextDateValue = DateOf("dtpNextDate");
    t.NextDateChecked = checks_["chkNextDate"]->isChecked();
    t.ConcessionPointValue = static_cast<double>(value("oedConcession"));
    t.FrequencyXfer = cbxFrequency_->currentIndex();
    t.DayCountMthdXfer = cbxDayCountMthd_->currentIndex();
    t.CallDateValue = DateOf("dtpCallDate");
    t.CallDateChecked = checks_["chkCallable"]->isChecked();
    t.CallPriceValue = static_cast<double>(value("oedCallPrice"));
    t.PricedToCallValue = static_cast<double>(value("oedPricedToCall"));
    t.YieldCallValue = static_cast<double>(value("oedYieldCall"));
    t.FirstCouponAmtValue = static_cast<double>(value("oedFirstCouponPmt"));
    t.CurrentYieldValue = static_cast<double>(value("oedCurrentYield"));
    t.PeriodicCouponInterestValue = static_cast<double>(value("oedCouponPmt"));
    t.AfterTaxYieldValue = static_cast<double>(value("oedAfterTaxYield"));
    t.RemainingCouponsValue = static_cast<double>(value("oedRemainingCoupons"));
    t.TaxableEquivalentYieldValue = static_cast<double>(value("oedTaxableEquivalentYield"));
    // The record holds basis points in 16 bits and the number of bonds in 32.
    t.BasisChangeValue = static_cast<std::int16_t>(whole("oedBasisChange", -32768, 32767));
    t.DurationValue = static_cast<float>(value("oedDuration"));
    t.PriceChangeValue = static_cast<double>(value("oedPriceChange"));
    t.PctChangeValue = static_cast<double>(value("oedPctChange"));
    t.ModifiedDurationValue = static_cast<float>(value("oedModifiedDuration"));
    t.DirtyPriceValue = static_cast<double>(value("oedDirtyPrice"));
    t.FeeValue = static_cast<double>(value("oedFee"));
    t.QuantityValue = static_cast<std::int32_t>(whole("oedQuantity", 0, 2147483647.0L));
    t.AccruedInterestValue = static_cast<double>(value("oedAccruedInterest"));
    t.PriceValue = static_cast<double>(value("oedPrice"));
    t.AccruedIntSumValue = static_cast<double>(value("oedAccruedIntSum"));
}

// The reverse of GetInputs: the record goes into the controls with quiet_ set, so filling them is
// not taken for typing. It ends with quiet_ false, so a caller that needs quiet_ longer has to set
// it again afterwards.
void TcalcBondWithCoupons::ShowValues()
{
    const TcalcFixedIncomeTransferRec& t = buffer_->TransferRec;
    quiet_ = true;
    // A result that is NaN or infinite is shown as 0, so the field gets a number it can display.
    auto show = [&](const char* name, long double v) { edit(name)->SetNumericValue(std::isfinite(v) ? v : 0); };
    show("oedPV", t.PVValue);
    show("oedYieldMaturity", t.YieldMaturityValue);
    SetDate("dtpSettlementDate", t.SettlementDateValue);
    SetDate("dtpMaturityDate", t.MaturityDateValue);
    show("oedRate", t.RateValue);
    show("oedRedemption", t.RedemptionValue);
    // An issue date of 0 (none) shows the settlement date, ready to be ticked.
    SetDate("dtpIssueDate", t.IssueDateValue > 0 ? t.IssueDateValue : t.SettlementDateValue);
    checks_["chkIssueDate"]->setChecked(t.IssueDateChecked);
    SetDate("dtpPreviousDate", t.PreviousDateValue);
    checks_["chkPreviousDate"]->setChecked(t.PreviousDateChecked);
    SetDate("dtpNextDate", t.NextDateValue);
    checks_["chkNextDate"]->setChecked(t.NextDateChecked);
    show("oedConcession", t.ConcessionPointValue);
    Select(cbxFrequency_, t.FrequencyXfer);
    Select(cbxDayCountMthd_, t.DayCountMthdXfer);
    SetDate("dtpCallDate", t.CallDateValue);
    checks_["chkCallable"]->setChecked(t.CallDateChecked);
    show("oedCallPrice", t.CallPriceValue);
    show("oedPricedToCall", t.PricedToCallValue);
    show("oedYieldCall", t.YieldCallValue);
    show("oedFirstCouponPmt", t.FirstCouponAmtValue);
    show("oedCurrentYield", t.CurrentYieldValue);
    show("oedCouponPmt", t.PeriodicCouponInterestValue);
    show("oedAfterTaxYield", t.AfterTaxYieldValue);
    show("oedRemainingCoupons", t.RemainingCouponsValue);
    show("oedTaxableEquivalentYield", t.TaxableEquivalentYieldValue);
    show("oedBasisChange", t.BasisChangeValue);
    show("oedDuration", t.DurationValue);
    show("oedPriceChange", t.PriceChangeValue);
    show("oedPctChange", t.PctChangeValue);
    show("oedModifiedDuration", t.ModifiedDurationValue);
    show("oedDirtyPrice", t.DirtyPriceValue);
    show("oedFee", t.FeeValue);
    show("oedQuantity", t.QuantityValue);
    show("oedAccruedInterest", t.AccruedInterestValue);
    show("oedPrice", t.PriceValue);
    show("oedAccruedIntSum", t.AccruedIntSumValue);
    // The days are a text in the record, empty when there is none yet; the label then shows 0.
    lDays_->setText(q(t.Days.empty() ? std::string("0") : t.Days));
    mnuCouponInterestOption_->setChecked(buffer_->CouponIntPerBond);
    // Notes what the fields now hold, as the base for the comparison in FieldLeft. It has to
    // follow all the settings above, and it reads the controls and not the record, since a field
    // may round or limit what it is given.
    for (const auto& [name, e] : edits_)
        entered_[name] = e->NumericValue();
    for (const auto& [name, d] : dates_)
        entered_[name] = DateOf(name.c_str());
    EnableDatePickers();
    quiet_ = false;
    ShowSolvedMarker();
}

// Each optional date can be edited only while its box is ticked, and the call fields only for a
// callable bond. A disabled field keeps its value, and GetInputs still reads it.
void TcalcBondWithCoupons::EnableDatePickers()
{
    dates_["dtpIssueDate"]->setEnabled(checks_["chkIssueDate"]->isChecked());
    dates_["dtpPreviousDate"]->setEnabled(checks_["chkPreviousDate"]->isChecked());
    dates_["dtpNextDate"]->setEnabled(checks_["chkNextDate"]->isChecked());
    const bool callable = checks_["chkCallable"]->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(dates_["dtpCallDate"]), static_cast<QWidget*>(edit("oedCallPrice")),
                       static_cast<QWidget*>(edit("oedPricedToCall")), static_cast<QWidget*>(edit("oedYieldCall"))})
        w->setEnabled(callable);
}

// LastSolved names the value that was solved last, and the star stands beside that one. On the
// Options page both are hidden. Call this again after a change of page, of LastSolved or of
// markerColour_, since nothing else redraws the stars.
void TcalcBondWithCoupons::ShowSolvedMarker()
{
    const bool calculator = pages_->currentIndex() == 0;
    for (auto [label, code] : {std::pair{lAsteriskCP_, kSolvedPrice}, std::pair{lAsteriskCY_, kSolvedRate}}) {
        label->setVisible(calculator && buffer_->LastSolved == code);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, kMarkerColours[markerColour_]);
        label->setPalette(p);
    }
}

// Any edit counts as a change of the document; those that alter the bond also turn the marker red.
void TcalcBondWithCoupons::OnInput(bool stale)
{
    // The program itself is filling the fields.
    if (quiet_)
        return;
    InputChanged();
    // Only the colour changes: LastSolved is left alone, so the star stays beside the same value
    // and shows in red that the bond has been altered since.
    if (stale) {
        markerColour_ = 0;
        ShowSolvedMarker();
    }
}

// Does what follows from a finished entry, once the field is left. The value is compared with the
// one in entered_ and stored there at once, so leaving the field a second time without typing does
// nothing in the branches that ask for a change.
void TcalcBondWithCoupons::FieldLeft(const std::string& name)
{
    const bool isDate = dates_.count(name) != 0;
    const long double now = isDate ? DateOf(name.c_str()) : edit(name.c_str())->NumericValue();
    const bool changed = entered_[name] != now;
    entered_[name] = now;
    // For a callable bond the price is carried over as the price to call whenever this field is
    // left, changed or not.
    if (name == "oedPV") {
        if (checks_["chkCallable"]->isChecked())
            edit("oedPricedToCall")->SetNumericValue(edit("oedPV")->NumericValue());
    } else if ((name == "oedQuantity" || name == "oedFee") && changed) {
        // The total follows without a Calc, from the dirty price now shown: 10 bonds at 1,012.50
        // and a fee of 25 give 10,150. Decimals of the quantity are cut, as in GetInputs. Typing
        // has already reported the change, so the new total is set quietly.
        quiet_ = true;
        edit("oedAccruedIntSum")->SetNumericValue(std::trunc(edit("oedQuantity")->NumericValue()) *
                                                      edit("oedDirtyPrice")->NumericValue() +
                                                  edit("oedFee")->NumericValue());
        quiet_ = false;
    } else if (name == "dtpMaturityDate" && changed) {
        // The two coupon dates depend on the maturity. The buffer works them out from its record,
        // so the form has to go into the record first.
        GetInputs();
        quiet_ = true;
        SetDate("dtpPreviousDate", buffer_->PreviousCouponDate());
        SetDate("dtpNextDate", buffer_->NextCouponDate());
        // Without this, merely passing through the two date fields would look like a change, and
        // leaving the previous date would start the branch below.
        entered_["dtpPreviousDate"] = DateOf("dtpPreviousDate");
        entered_["dtpNextDate"] = DateOf("dtpNextDate");
        quiet_ = false;
    } else if (name == "dtpPreviousDate" && changed) {
        // The new previous date goes into the record, the buffer derives the next one from it, and
        // ShowValues brings the result back to the form.
        GetInputs();
        buffer_->NextCouponFromPrevious();
        ShowValues();
    } else if ((name == "dtpNextDate" || name == "oedBasisChange") && changed) {
        // Shows the record again, so the field takes the value as it was stored: a basis change
        // typed as 40000 comes back as 32767.
        GetInputs();
        ShowValues();
    }
}

bool TcalcBondWithCoupons::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto* e = qobject_cast<TcoNumEdit*>(watched)) {
            if (e == oedDefaultSettmentDays_) {
                // The days are stored in a signed 8-bit number. An entry of 200 brings the
                // warning, is set to 127, and the focus returns to the field.
                if (e->NumericValue() > 127) {
                    ui::ask(this, ui::Box::Warning, T(TCommonText::MsgNotInRange));
                    e->SetNumericValue(127);
                    e->setFocus();
                }
            } else {
                // The object name is also the key in edits_ and entered_, so it tells FieldLeft
                // which field was left.
                const std::string name = e->objectName().toStdString();
                ui::guarded(this, [&] { FieldLeft(name); });
            }
        }
    }
    // The event goes on to the base in all cases; the filter only watches and holds nothing back.
    return TDocumentCalculator::eventFilter(watched, event);
}

// The choices go through Select, so an index in the options that no longer fits the list shows the
// first entry.
void TcalcBondWithCoupons::OptionsToForm()
{
    const TFixedIncomeOptionsRec& o = buffer_->OptionsRec;
    oedDefaultRate_->SetNumericValue(o.DefaultRate);
    oedDefaultRedemption_->SetNumericValue(o.DefaultRedemption);
    Select(cbxDefaultFrequency_, o.DefaultFrequency);
    Select(cbxDefaultDayCountMthd_, o.DefaultDayCount);
    oedDefaultSettmentDays_->SetNumericValue(o.DaysToSettlement);
}

void TcalcBondWithCoupons::OptionsFromForm()
{
    TFixedIncomeOptionsRec& o = buffer_->OptionsRec;
    o.DefaultRate = static_cast<float>(oedDefaultRate_->NumericValue());
    o.DefaultRedemption = static_cast<double>(oedDefaultRedemption_->NumericValue());
    o.DefaultFrequency = cbxDefaultFrequency_->currentIndex();
    o.DefaultDayCount = cbxDefaultDayCountMthd_->currentIndex();
    // The limit is applied here too, since the field can be read while it still has the focus and
    // eventFilter has not run. This also covers the lower end, which eventFilter does not test:
    // -200 would become -128.
    o.DaysToSettlement =
        static_cast<std::int8_t>(std::clamp(std::trunc(oedDefaultSettmentDays_->NumericValue()), -128.0L, 127.0L));
}

// Puts the form into the record, lets the buffer calculate in it, and shows the record again. The
// rest guards the ways out: a failure puts the old record back, and a yield that cannot be found
// for a bond above par brings a note instead of an error.
void TcalcBondWithCoupons::btnCalcClick()
{
    // The Options page is not stored here: it reached the store when the user left it (Calc stands on the
    // Calculator page). Storing it with every Calc would store a page he never opened, its placeholder local
    // defaults (0 %, $0.00) with it, and a start whose autosave cannot be read would take them for his.

    // A Calc that fails leaves the record with the last calculation, which Undo shows again.
    struct KeepLastCalculation {
        // A reference to the buffer's record beside a copy of it. The copy has to be taken before
        // GetInputs overwrites the record, so keep is built first. Its destructor runs on the
        // early return and on an exception alike. The form is not touched by it and keeps what was
        // typed.
        TcalcFixedIncomeTransferRec& record;
        const TcalcFixedIncomeTransferRec last;
        bool done = false;
        ~KeepLastCalculation()
        {
            if (!done)
                record = last;
        }
    } keep{buffer_->TransferRec, buffer_->TransferRec};
    GetInputs();
    buffer_->CouponIntPerBond = mnuCouponInterestOption_->isChecked();
    // A reference, so after Calculate it shows the new results. The test for a premium, by
    // contrast, is made beforehand, on the values as typed.
    const TcalcFixedIncomeTransferRec& t = buffer_->TransferRec;
    // Paying more than is repaid: a price of 105 with a redemption of 100 gives true, a price of
    // 100 gives false.
    const bool premium = t.RedemptionValue < t.PVValue;
    try {
        buffer_->Calculate();
    } catch (const ECodedException& e) {
        // No yield of zero or more gives a price above the redemption this close to maturity: the yield
        // search gives up, and the note says why.
        if (e.Code() == kYieldOutOfRange && premium && pages_->currentIndex() == 0) {
            ui::ask(this, ui::Box::Information, NegativeYieldNote());
            return;
        }
        // Other errors go on to the caller, and keep restores the record on the way out.
        throw;
    }
    // Set directly after the calculation, so an error while showing the results no longer takes
    // them back.
    keep.done = true;
    // A new calculation ends the chance to undo an earlier Reset. From now on Undo shows this
    // result.
    beforeReset_.reset();
    ShowValues();
    // The search can also end without an error at a yield of practically zero. The same note then
    // explains it, after ShowValues, so the results already stand behind the message.
    if (pages_->currentIndex() == 0 && t.YieldMaturityValue < 0.000001L && premium)
        ui::ask(this, ui::Box::Information, NegativeYieldNote());
    Calculated();
    // ShowValues has drawn the star in the colour it had before, so it is drawn once more in
    // green.
    markerColour_ = 1;
    ShowSolvedMarker();
}

// The text comes from the buffer and not from the controls, in the number and date formats in
// force now. PrintPage does the same for paper.
std::string TcalcBondWithCoupons::CopyText() const { return buffer_->GetReportText(platform::text::current()); }

void TcalcBondWithCoupons::PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const
{
    buffer_->Print(w, fontName, fontSize, platform::text::current());
}

void TcalcBondWithCoupons::btnResetClick()
{
    ui::BusyCursor busy;
    // What is shown, also typed since the last Calc, is what Undo brings back.
    GetInputs();
    // A buffer of its own, filled before Reset overwrites the values. There is one such copy, so a
    // second Reset in a row replaces it with what is shown then.
    beforeReset_ = std::make_unique<TbufBondWithCoupons>(Today());
    beforeReset_->TakeValues(*buffer_);
    Reset();
}

// Has two uses. After a Reset it brings back the copy, marks the document as changed and drops the
// copy, so this works once. Without a copy it only shows the record again, and what was typed
// since the record was last filled is gone.
void TcalcBondWithCoupons::btnUndoClick()
{
    if (beforeReset_) {
        buffer_->TakeValues(*beforeReset_);
        beforeReset_.reset();
        InputChanged();
    }
    ShowValues();
}

// Takes the tax rates into this window's buffer and into the program's settings. It does not
// calculate: the yields shown stay as they are until the next Calc. Cancel leaves both places
// untouched.
void TcalcBondWithCoupons::btnRatesClick()
{
    TfrmTaxRates dlg(this);
    TbufBondWithCoupons& b = *buffer_;
    dlg.SetRates(b.StateIncome, b.FedIncome, b.StateCapGains, b.FedCapGains);
    if (!dlg.Run())
        return;
    b.StateIncome = dlg.StateIncome;
    b.FedIncome = dlg.FedIncome;
    b.StateCapGains = dlg.StateCapGains;
    b.FedCapGains = dlg.FedCapGains;
    // The rates are the program's: every bond window and the next start take them.
    if (AppInfo) {
        // Without a settings store the rates hold only in this window's buffer.
        AppInfo->WriteFloat("CommonProperties", "StateIncome", b.StateIncome);
        AppInfo->WriteFloat("CommonProperties", "FedIncome", b.FedIncome);
        AppInfo->WriteFloat("CommonProperties", "StateCapGains", b.StateCapGains);
        AppInfo->WriteFloat("CommonProperties", "FedCapGains", b.FedCapGains);
    }
}

// Passes the four texts to the dialog and takes them back after OK. They describe the bond and do
// not enter the calculation here, so the star keeps its colour.
void TcalcBondWithCoupons::mnuOptionalFieldsClick()
{
    TfrmBondOptionalFields dlg(this);
    TbufBondWithCoupons& b = *buffer_;
    dlg.SetFields(b.Description, b.CUSIP, b.Ratings, b.Notes);
    if (!dlg.Run())
        return;
    // OK without a change leaves the document as it was. SetFields cuts the texts, so one that was
    // stored longer than its limit, such as notes of 300 characters, comes back with 250 and
    // counts as changed.
    if (dlg.Description != b.Description || dlg.CUSIP != b.CUSIP || dlg.Ratings != b.Ratings || dlg.Notes != b.Notes)
        InputChanged();
    b.Description = dlg.Description;
    b.CUSIP = dlg.CUSIP;
    b.Ratings = dlg.Ratings;
    b.Notes = dlg.Notes;
}

// Puts the tick into the buffer at once, so that a later ShowValues, which sets the tick from the
// buffer, does not undo the user's choice.
void TcalcBondWithCoupons::mnuCouponInterestOptionClick()
{
    // The amounts follow at the next Calc.
    buffer_->CouponIntPerBond = mnuCouponInterestOption_->isChecked();
    InputChanged();
}
