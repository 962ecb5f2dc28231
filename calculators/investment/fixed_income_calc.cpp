// The shared fixed-income window.

#include "calculators/investment/fixed_income_calc.h"


#include <cmath>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/common_types.h"
#include "core/common_types_texts.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/page_writer.h"
#include "platform/text_format.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/common_text_ui.h"
#include "shell/copy_text_page.h"
#include "shell/document_calculator.h"
#include "shell/document_window.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"

namespace {

using platform::ui::q;
using platform::ui::qtr;

// Indexed by markerColour_: 0, red, once an input has changed since the last Calc; 1, green,
// straight after one.
const QColor kMarkerColours[2] = {QColor(Qt::red), QColor(0, 160, 0)};

// What a fixed-income window declares to the base: no documents and no menu bar.
TDocumentDeclaration Declare(const QString& title, const QString& section, QSize size, int help)
{
    TDocumentDeclaration d{.title = title, .section = section, .designSize = size, .kind = {}, .help = help};
    d.documents = false;
    d.menuBar = false;
    d.sayUnreadableLastCalc = false;
    d.closeTakesShownInputs = false;
    d.resetSizeName = QStringLiteral("mnuResetSize");
    return d;
}

}  // namespace

// Result fields drop the question mark that marks an input, so a prompt such as "Coupon Rate?:"
// would become "Coupon Rate:". Every question mark in the prompt goes, not just the last.
QString FixedIncomeLabel(const std::string& prompt, bool dropQuestion)
{
    QString p = platform::ui::q(prompt);
    if (dropQuestion)
        p.remove(QChar('?'));
    return p;
}

// Declare reads texts before it is moved into texts_, because base classes are initialised ahead
// of members. base_ is only a reference, so the buffer must live as long as the window uses it.
TcalcFixedIncomeBase::TcalcFixedIncomeBase(QWidget* owner, Texts texts, TbufFixedIncomeBase& base)
    : TInvestmentWindow(owner, Declare(texts.title, texts.section, texts.size, texts.help)),
      texts_(std::move(texts)), base_(base)
{
}

TcalcFixedIncomeBase::~TcalcFixedIncomeBase() = default;

// Makes the handler for a changed field. While quiet_ is set it does nothing, so figures the
// window writes itself neither turn the marker red nor start another round of date changes.
std::function<void()> TcalcFixedIncomeBase::InputChanged(const char* name, bool date)
{
    // The handler outlives this call, so it keeps its own copy of the name instead of the caller's
    // pointer.
    const std::string key = name;
    return [this, key, date] {
        if (quiet_)
            return;
        // Marked before the date work, so the marker is red even if DateChanged fails.
        MarkStale();
        if (date)
            platform::ui::guarded(this, [&] { DateChanged(key.c_str()); });
    };
}

// Builds the Calculator and Options pages. The fields callback creates the controls and hands each
// one to the placing function below, which either gives it the next grid row or holds it back for
// the quantity line. Of the T-Bill's nine fields, seven take rows 0 to 6 and two wait.
void TcalcFixedIncomeBase::BuildPages(TFixedIncomeLayout layout, const std::function<void(const TPlace&)>& fields)
{
    // Stored first, because the placing function and the quantity line both read layout_.
    layout_ = std::move(layout);
    base_.SetTitle(windowTitle().toStdString());

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("pgCalculator"));
    auto* outer = new QVBoxLayout(calc);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(0, 1);
    QFont markerFont = font();
    markerFont.setBold(true);

    // The shell builds each field; the window places it and connects what is its own: the dates kept in
    // order and the numbers left. The quantity line's fields wait for their line.
    const std::string quantityName = layout_.quantity, totalName = layout_.total, accrualName = layout_.accrual;
    // Filled in by the placing function when their names come up. The quantity and total are added
    // to their line without a test, so a layout must name a field for both; the accrual may stay
    // null and then gets no line.
    QWidget *quantity = nullptr, *total = nullptr, *accrual = nullptr;
    int row = 0;
    fields([&](QLabel* label, QWidget* w) {
        const std::string name = w->objectName().toStdString();
        // Number fields report through eventFilter, which needs both the entry and the leaving; a
        // date needs only the end of its editing.
        if (auto* e = qobject_cast<TcoNumEdit*>(w))
            e->installEventFilter(this);
        else if (auto* d = qobject_cast<QDateEdit*>(w))
            connect(d, &QDateEdit::editingFinished, this,
                    [this, name] { platform::ui::guarded(this, [&] { DateLeft(name.c_str()); }); });
        if (name == quantityName) {
            quantity = w;
            return;
        }
        if (name == totalName) {
            total = w;
            return;
        }
        if (name == accrualName) {
            accrual = w;
            return;
        }
        // The first field given a grid row takes the focus when the page is shown, and UnitsLeft
        // also reads it as the price. A window's field table must therefore start with its price,
        // as the T-Bill's does with oedPVTB.
        if (!first_)
            first_ = w;
        if (label)
            grid->addWidget(label, row, 0);
        grid->addWidget(w, row, 1);
        for (const TFixedIncomeLayout::Marker& marker : layout_.markers)
            if (name == marker.field) {
                auto* m = new QLabel(QStringLiteral("*"));
                m->setObjectName(QString::fromLatin1(marker.name));
                m->setFont(markerFont);
                m->setFixedWidth(14);
                m->hide();
                // Kept with its solved code, so ShowSolvedMarker can match it against the buffer's
                // LastSolved. It stays hidden until then.
                markers_.emplace_back(marker.solved, m);
                grid->addWidget(m, row, 2);
            }
        ++row;
    });
    outer->addLayout(grid);

    // The quantity line.
    auto* unitsRow = new QHBoxLayout;
    auto* before = new QLabel(layout_.before ? q(*layout_.before) : QString());
    before->setObjectName(QStringLiteral("lPVSummary"));
    auto* after = new QLabel(layout_.units ? q(*layout_.units) : QString());
    after->setObjectName(QStringLiteral("lUnits"));
    unitsRow->addWidget(before);
    unitsRow->addWidget(quantity);
    unitsRow->addWidget(after);
    unitsRow->addWidget(total, 1);
    outer->addSpacing(8);
    outer->addLayout(unitsRow);
    if (accrual) {
        auto* accrualRow = new QHBoxLayout;
        auto* plus = new QLabel(QString::fromUtf8(_("plus accrual")));
        plus->setObjectName(QStringLiteral("lPlusAccrual"));
        accrualRow->addStretch(1);
        accrualRow->addWidget(plus);
        accrualRow->addWidget(accrual);
        outer->addLayout(accrualRow);
    }
    discountLabel_ = new QLabel;
    discountLabel_->setObjectName(QStringLiteral("lDiscountInCurrency"));
    discountLabel_->setAlignment(Qt::AlignCenter);
    outer->addWidget(discountLabel_);
    auto* zero = new QLabel(texts_.zeroHint);
    zero->setObjectName(QString::fromLatin1(texts_.zeroName));
    zero->setAlignment(Qt::AlignCenter);
    outer->addWidget(zero);
    if (!texts_.extraHint.isEmpty()) {
        auto* extra = new QLabel(texts_.extraHint);
        extra->setObjectName(QStringLiteral("lZeroforAnyTB"));
        extra->setAlignment(Qt::AlignCenter);
        outer->addWidget(extra);
    }
    outer->addStretch(1);

    // The click handler copies slot, since the handler runs long after this helper has gone out of
    // scope.
    auto button = [&](const char* name, TCommonText caption, TCommonText hint, int help, void (TcalcFixedIncomeBase::*slot)()) {
        auto* b = new QPushButton(T(caption));
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(T(hint));
        platform::ui::setHelpContext(b, help);
        connect(b, &QPushButton::clicked, this, [this, slot] { platform::ui::guarded(this, [&] { (this->*slot)(); }); });
        return b;
    };
    auto* row1 = new QHBoxLayout;
    row1->addWidget(button("btnPrint", TCommonText::Print, TCommonText::HintPrint, 26, &TcalcFixedIncomeBase::btnPrintClick));
    row1->addWidget(button("btnCopy", TCommonText::Copy, TCommonText::HintCopy, 27, &TcalcFixedIncomeBase::btnCopyClick));
    row1->addWidget(button("btnReset", TCommonText::Reset, TCommonText::HintReset, 19, &TcalcFixedIncomeBase::btnResetClick));
    row1->addWidget(button("btnUndo", TCommonText::Undo, TCommonText::HintUndo, 28, &TcalcFixedIncomeBase::btnUndoClick));
    auto* row2 = new QHBoxLayout;
    row2->addStretch(1);
    QPushButton* calcButton = button("btnCalc", TCommonText::Calc, TCommonText::HintCalc, 118, &TcalcFixedIncomeBase::btnCalcClick);
    calcButton->setDefault(true);
    row2->addWidget(calcButton);
    row2->addWidget(button("btnHelp", TCommonText::Help, TCommonText::HintHelp, 24, &TcalcFixedIncomeBase::btnHelpClick));
    auto* close = new QPushButton(T(TCommonText::Close));
    close->setObjectName(QStringLiteral("btnClose"));
    close->setToolTip(T(TCommonText::HintClose));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    platform::ui::setHelpContext(close, 381);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    row2->addWidget(close);
    outer->addLayout(row1);
    outer->addLayout(row2);
    pages_->addTab(calc, T(TCommonText::OptCalculator));

    // Options: how a window opens, the local defaults and the days to settlement.
    const auto [options, opt, local] = NewOptionsPage();
    // The callers cast the returned control statically, so the edit passed in must be of the kind
    // that produces that control type: a number edit or a combo box.
    auto addDefault = [](QFormLayout* form, const char* name, const char* label, const TFieldEdit& edit, int help) {
        QWidget* control = FieldControl(name, edit);
        platform::ui::setHelpContext(control, help);
        form->addRow(qtr(label), control);
        return control;
    };
    // These three controls exist only when the window's texts ask for them. Otherwise their
    // pointers stay null, which OptionsToForm and OptionsFromForm test for.
    if (texts_.localRedemption)
        oedDefaultRedemption_ = static_cast<TcoNumEdit*>(addDefault(local, "oedDefaultRedemption", N_("Redemption Value (Par)?:"),
                                                                    TFieldEdit::Money(9, 2).EitherSign(), 296));
    if (texts_.localRate)
        oedDefaultRate_ = static_cast<TcoNumEdit*>(
            addDefault(local, "oedDefaultRate", N_("Coupon Rate?:"), TFieldEdit::Percent(2, 4).EitherSign(), 225));
    if (texts_.localDayCount)
        cbxDefaultDayCount_ = static_cast<QComboBox*>(
            addDefault(local, "cbxDefaultDayCountMthd", N_("Day Count Method?:"), TFieldEdit::DayCount(), 6070));
    QGroupBox* others = NamedGroup("gbxOthrOptns", QString::fromUtf8(_("Other Option")));
    opt->addWidget(others);
    // Unlike the three above, this field is made for every window, and the options code uses it
    // without a null test.
    oedDefaultSettmentDays_ = static_cast<TcoNumEdit*>(addDefault(new QFormLayout(others), "oedDefaultSettmentDays",
                                                                  N_("Days to Settlement?:"), TFieldEdit::Number(4, 0).EitherSign(), 0));
    oedDefaultSettmentDays_->installEventFilter(this);
    opt->addStretch(1);
    pages_->addTab(options, T(TCommonText::OptOptions));
    setCentralWidget(pages_);
    FinishWindow(pages_, options);
    // Beside the base's Options round trip: the Calculator page takes the focus back and shows its markers.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
        platform::ui::guarded(this, [&] {
            // Index 1 is the Options page because it is the second tab added; changing the tab
            // order would break this test and the one in ShowSolvedMarker.
            if (index != 1 && first_)
                first_->setFocus();
            platform::ui::setHelpContext(this, index == 1 ? Declaration().optionsHelp : texts_.help);
            ShowSolvedMarker();
        });
    });
    platform::ui::KeyPreview::enterMovesToNextField(this);
}

// Focus is set here as well as in the tab handler, because setting index 0 signals nothing when
// that page is already showing.
void TcalcFixedIncomeBase::ShowStartPage()
{
    pages_->setCurrentIndex(0);
    if (first_)
        first_->setFocus();
}

// Gives 0 when the named control is absent or is not a date edit.
TDateTime TcalcFixedIncomeBase::DateOf(const char* name) const
{
    auto* d = qobject_cast<QDateEdit*>(Control(name));
    return d ? platform::ui::ToDateTime(d->date()) : 0;
}

// Ignores a missing control, a value that is not finite and one 3,000,000 days or more from zero,
// so that a wild calculated date never reaches the conversion. The write is not quiet: a date that
// really changes signals it, and whatever follows that field runs.
void TcalcFixedIncomeBase::SetDate(const char* name, TDateTime date)
{
    auto* d = qobject_cast<QDateEdit*>(Control(name));
    if (d && std::isfinite(date) && std::fabs(date) < 3e6)
        d->setDate(platform::ui::ToQDate(date));
}

// Restores the order of each pair of dates by moving the one the user did not just leave. With a
// gap of 1, an earlier date of 100 and a later one of 90, leaving the earlier sets the later to
// 101, while leaving the later sets the earlier to 89. Equal dates are accepted, and a pair that
// does not include the field just left is not touched.
void TcalcFixedIncomeBase::OrderDates(const char* left, std::initializer_list<TDateOrderRule> rules)
{
    const std::string name = left;
    for (const TDateOrderRule& r : rules) {
        // Read afresh for each rule, so a date moved by one rule is seen by the next; the order of
        // the rules matters.
        const TDateTime earlier = DateOf(r.earlier), later = DateOf(r.later);
        if (later >= earlier)
            continue;
        if (name == r.earlier)
            SetDate(r.later, earlier + r.gap);
        else if (name == r.later)
            SetDate(r.earlier, later - r.gap);
    }
}

// Shows a figure the window worked out itself. An equal value is not rewritten, and quiet_ keeps
// the write from counting as the user's input.
void TcalcFixedIncomeBase::ShowNumber(const char* name, long double value)
{
    auto* e = qobject_cast<TcoNumEdit*>(Control(name));
    if (!e || e->NumericValue() == value)
        return;
    quiet_ = true;
    e->SetNumericValue(value);
    quiet_ = false;
}

// Changes only the colour. LastSolved is untouched, so the asterisk stays beside the same field
// until another calculation.
void TcalcFixedIncomeBase::MarkStale()
{
    markerColour_ = 0;
    ShowSolvedMarker();
}

void TcalcFixedIncomeBase::ShowSolvedMarker()
{
    // pages_ is null until BuildPages has made it, and that counts as the Calculator page.
    const bool calculator = !pages_ || pages_->currentIndex() == 0;
    for (auto& [code, label] : markers_) {
        label->setVisible(calculator && code == base_.LastSolved);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, kMarkerColours[markerColour_]);
        label->setPalette(p);
    }
}

void TcalcFixedIncomeBase::OptionsToForm()
{
    const TFixedIncomeOptionsRec& o = base_.OptionsRec;
    if (oedDefaultRedemption_)
        oedDefaultRedemption_->SetNumericValue(o.DefaultRedemption);
    if (oedDefaultRate_)
        oedDefaultRate_->SetNumericValue(o.DefaultRate);
    // A stored index the list does not have, negative or past its end, falls back to the first
    // entry.
    if (cbxDefaultDayCount_)
        cbxDefaultDayCount_->setCurrentIndex(o.DefaultDayCount >= 0 && o.DefaultDayCount < cbxDefaultDayCount_->count()
                                                 ? o.DefaultDayCount
                                                 : 0);
    oedDefaultSettmentDays_->SetNumericValue(o.DaysToSettlement);
}

// An option whose control this window lacks keeps its stored value.
void TcalcFixedIncomeBase::OptionsFromForm()
{
    TFixedIncomeOptionsRec& o = base_.OptionsRec;
    if (oedDefaultRedemption_)
        o.DefaultRedemption = static_cast<double>(oedDefaultRedemption_->NumericValue());
    if (oedDefaultRate_)
        o.DefaultRate = static_cast<float>(oedDefaultRate_->NumericValue());
    if (cbxDefaultDayCount_)
        o.DefaultDayCount = cbxDefaultDayCount_->currentIndex();
    // The fraction is dropped and the value limited before the cast, since converting an
    // out-of-range number to an 8-bit integer is undefined in C++. So 2.9 is stored as 2, 200 as
    // 127 and -200 as -128.
    const long double days = std::trunc(oedDefaultSettmentDays_->NumericValue());
    o.DaysToSettlement = static_cast<std::int8_t>(std::clamp(days, -128.0L, 127.0L));
}

// Keeps total = quantity × price, working from whichever side was left. At a price of 98.5, a
// quantity of 10 gives a total of 985, and a total of 1970 gives a quantity of 20. The comparison
// with the value on entry means that tabbing through a field recalculates nothing from it, and a
// zero price leaves the quantity alone because it cannot be divided by.
void TcalcFixedIncomeBase::UnitsLeft(bool quantity)
{
    auto* q = qobject_cast<TcoNumEdit*>(Control(layout_.quantity));
    auto* t = qobject_cast<TcoNumEdit*>(Control(layout_.total));
    auto* price = qobject_cast<TcoNumEdit*>(first_);
    if (!q || !t || !price)
        return;
    quiet_ = true;
    if (quantity && q->NumericValue() != enteredQuantity_)
        t->SetNumericValue(q->NumericValue() * price->NumericValue());
    else if (!quantity && t->NumericValue() != enteredTotal_ && price->NumericValue() != 0)
        q->SetNumericValue(t->NumericValue() / price->NumericValue());
    // Done last so that it uses the quantity just worked out, and on every leave, even when
    // neither figure changed.
    if (layout_.accrual[0])
        if (auto* a = qobject_cast<TcoNumEdit*>(Control(layout_.accrual)))
            a->SetNumericValue(q->NumericValue() * AccrualPrice());
    quiet_ = false;
}

bool TcalcFixedIncomeBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        auto* e = qobject_cast<TcoNumEdit*>(watched);
        // Runs for every watched number field, and before the quantity and total are handled, so a
        // window's own FieldLeft has finished by then.
        if (e && !in)
            platform::ui::guarded(this, [&] { FieldLeft(e->objectName().toLatin1().constData()); });
        if (e && e == Control(layout_.quantity)) {
            // Remembered on entry so that UnitsLeft can tell an edit from a mere visit.
            if (in)
                enteredQuantity_ = e->NumericValue();
            else
                platform::ui::guarded(this, [&] { UnitsLeft(true); });
        } else if (e && e == Control(layout_.total)) {
            if (in)
                enteredTotal_ = e->NumericValue();
            else
                platform::ui::guarded(this, [&] { UnitsLeft(false); });
        } else if (e && e == oedDefaultSettmentDays_ && !in && e->NumericValue() > 127) {
            // 127 is the most DaysToSettlement can hold. Only the upper end is reported here;
            // OptionsFromForm limits the lower one without a message.
            platform::ui::ask(this, platform::ui::Box::Warning, T(TCommonText::MsgNotInRange));
            e->SetNumericValue(127);
            e->setFocus();
        }
    }
    // The focus events are only observed: the base class decides whether they go on to the field.
    return TCalculatorWindow::eventFilter(watched, event);
}

// The options and inputs must reach the buffer before it calculates, and the results can be shown
// only afterwards. If a step raises, the rest are skipped, so the marker does not turn green for a
// failed calculation.
void TcalcFixedIncomeBase::btnCalcClick()
{
    StoreOptions();
    FormToBuffer();
    CalculateBuffer();
    BufferToForm();
    AfterCalc();
    Calculated();
    // Set after the results are written to the form, so a field change signalled by that writing
    // cannot leave the marker red.
    markerColour_ = 1;
    ShowSolvedMarker();
}

// The printed page is made from CopyText, so a change to that text changes the printout too.
void TcalcFixedIncomeBase::PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const
{
    WriteCopyTextPage(w, CopyText(), fontName, fontSize, base_.PrintHeading);
}
