/*
 * Moves one record between the dialog's fields and a buffer that works on its own copy of the
 * schedule lines. ShowRecord fills the fields from the buffer's record, and StoreRecord reads them
 * back and lets the buffer insert the lines a change calls for. Prior, Next, OK and the amount
 * copies share one order: check the date, store the fields, act on the buffer. Except for OK, they
 * then show the record again. The caller's lines are written only by the Commit in the OK handler,
 * and ShowPeriodDetails wraps the whole run in one modal call.
 */
#include "calculators/amortization/amort_trans_detail_form.h"

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/dialog_helpers.h"
#include "calculators/amortization/copy_amount_form.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"

using namespace dialog_ui;
using platform::ui::Box;

namespace {
constexpr int kHelpContext = 55;  // the dialog's, its Help button's and its value fields'
// The read-only figures: name, label position in the record, kind.
struct TShown {
    const char* name;
    std::size_t label;
    NumKind kind;
};
// The order is tied to the figures array in ShowRecord: entry i here names the control that shows
// figure i there. A figure added or moved in one must be added or moved in the other, and the size
// 10 is repeated for shown_ in the class.
constexpr TShown kShown[10] = {
    {"oedPrincipal", 4, NumKind::Amount},        {"OedInterest", 5, NumKind::Amount},
    {"oedBalance", 6, NumKind::Amount},          {"oedPeriodRate", 8, NumKind::Percent},
    {"oedDailyRate", 9, NumKind::Percent},       {"oedAccruedInt", 11, NumKind::Amount},
    {"oedRunningPmt", 12, NumKind::Amount},      {"oedRunningPrincipal", 13, NumKind::Amount},
    {"oedRunningInt", 14, NumKind::Amount},      {"oedfltRunningAccruedInt", 15, NumKind::Amount},
};
}  // namespace

TfrmAmortDetail::TfrmAmortDetail(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAmortDetail"));
    setWindowTitle(qtr(N_("Period Details")));
    auto* menuBar = new QMenuBar(this);
    QMenu* payments = menuBar->addMenu(qtr(N_("Payments...")));
    payments->setObjectName(QStringLiteral("mnuPayments"));
    // The menu shows its items' hints where the pointer rests.
    payments->setToolTipsVisible(true);
    // Builds one menu item that sets the flag of the whole schedule to the given value. The click
    // handler runs long after this constructor has returned, so it captures the question pointer
    // and the flag by value; the question has to be a string literal or something else that lives
    // as long.
    auto flags = [this, payments](const char* name, const char* caption, const char* hint, const char* question,
                                  bool on) {
        QAction* a = payments->addAction(qtr(caption));
        a->setObjectName(QString::fromLatin1(name));
        const QString first = qtr(N_("This will set all 'Calculate Payment this Period'"));
        a->setToolTip(first + QStringLiteral("\r\n") + qtr(hint));
        a->setStatusTip(a->toolTip());
        connect(a, &QAction::triggered, this, [this, question, on] {
            platform::ui::guarded(this, [&] {
                if (platform::ui::ask(this, Box::Information, qtr(question), QMessageBox::Yes | QMessageBox::No) !=
                    QMessageBox::Yes)
                    return;
                // The fields are stored before the flags are set because ShowRecord refills them
                // from the record, and an edit not yet stored would be lost.
                StoreRecord();
                buffer_.SetAllCalcPmtFlags(on);
                ShowRecord();
            });
        });
    };
    flags("mnuAllRecalc", N_("Allow all payments to be recalculated..."), N_("to true (checked)."),
          N_("Set all \"Calculate Payment this Period\" to true (checked)."), true);
    flags("mnuNoRecalc", N_("Allow NO payments to be recalculated..."), N_("to false (not checked)."),
          N_("Set all \"Calculate Payment this Period\" to false (not checked)."), false);

    oedPmtNo_ = new QLineEdit(this);
    oedPmtNo_->setObjectName(QStringLiteral("oedPmtNo"));
    oedPmtNo_->setReadOnly(true);
    oedPmtNo_->setMaxLength(15);
    oedDate_ = NewDatePicker(this, "oedDate");
    oedDate_->installEventFilter(this);
    oedPayment_ = NewNumEdit(this, "oedPayment", NumKind::Amount);
    oedExtraPmt_ = NewNumEdit(this, "oedExtraPmt", NumKind::Amount);
    oedfltAdvance_ = NewNumEdit(this, "oedfltAdvance", NumKind::Amount);
    oedRate_ = NewNumEdit(this, "oedRate", NumKind::Percent);
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds a label and its field at the current row, the label in col and the field in col + 1.
    // The label gets no text here, only a name that carries its position: position 16 becomes
    // lLabel16, and ShowRecord later fills it from Labels[16]. The row is captured by reference,
    // so each ++row moves the pairs that follow.
    auto put = [&](QWidget* w, std::size_t label, int col) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("lLabel%1").arg(label));
        l->setBuddy(w);
        grid->addWidget(l, row, col);
        grid->addWidget(w, row, col + 1);
    };
    put(oedPmtNo_, 0, 0);
    put(oedDate_, 1, 2);
    ++row;
    put(oedPayment_, 2, 0);
    put(oedExtraPmt_, 3, 2);
    ++row;
    put(oedfltAdvance_, 16, 0);
    put(oedRate_, 7, 2);
    ++row;
    // Even positions go to columns 0 and 1, odd ones to columns 2 and 3, and the row advances
    // after each odd one. The ten figures fill five rows and leave row on a fresh line for the
    // check boxes.
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        shown_[i] = NewNumEdit(this, kShown[i].name, kShown[i].kind);
        shown_[i]->ReadOnly = true;
        shown_[i]->setFocusPolicy(Qt::NoFocus);
        put(shown_[i], kShown[i].label, static_cast<int>(i % 2) * 2);
        if (i % 2)
            ++row;
    }
    cbxCalcPmt_ = new QCheckBox(qtr(N_("Calculate Payment this Period")), this);
    cbxCalcPmt_->setObjectName(QStringLiteral("cbxCalcPmt"));
    chbxAnnual_ = new QCheckBox(qtr(N_("Move by &Year")), this);
    chbxAnnual_->setObjectName(QStringLiteral("chbxAnnual"));
    grid->addWidget(cbxCalcPmt_, row, 0, 1, 2);
    grid->addWidget(chbxAnnual_, row, 2, 1, 2);
    // The series schedules' Period Details share the context: from here it opens the amortization's page.
    platform::ui::HelpService::nameTopic(this, kHelpContext, QStringLiteral("amortization_schedule.html"));
    platform::ui::setHelpContext(this, kHelpContext);
    for (TcoNumEdit* e : {oedPayment_, oedExtraPmt_, oedfltAdvance_, oedRate_})
        platform::ui::setHelpContext(e, kHelpContext);

    auto button = [this](const char* name, const char* caption, const char* hint = nullptr) {
        auto* b = new QPushButton(qtr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // An auto-default button would take over Enter while it has the focus. With this off,
        // Enter goes to OK, which is made the default below.
        b->setAutoDefault(false);
        if (hint)
            b->setToolTip(qtr(hint));
        return b;
    };
    btnCopyAmount_ = button("btnCopyAmount", N_("Copy Payments..."), N_("Copy regular payments"));
    QPushButton* copyExtra = button("btnExtraPmt", N_("Copy Extras..."), N_("Copy extra payments"));
    QPushButton* copyAdvance = button("btnAdvance", N_("Copy Advances..."), N_("Copy advances"));
    btnPrior_ = button("btnPrior", N_("Pr&ior"));
    btnNext_ = button("btnNext", N_("Ne&xt"));
    QPushButton* ok = button("btnOK", N_("OK"));
    QPushButton* cancel = button("btnCancel", N_("&Cancel"));
    QPushButton* help = button("btnHelp", N_("&Help"));
    ok->setDefault(true);
    auto* copies = new QHBoxLayout;
    copies->addWidget(btnCopyAmount_);
    copies->addWidget(copyExtra);
    copies->addWidget(copyAdvance);
    copies->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnPrior_);
    buttons->addWidget(btnNext_);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* v = new QVBoxLayout(this);
    v->setMenuBar(menuBar);
    v->addLayout(grid);
    v->addLayout(copies);
    v->addStretch();
    v->addLayout(buttons);
    resize(560, 420);

    // Wraps a handler so that it runs inside guarded with this dialog as owner. The handler is
    // copied into the returned lambda, since the connection outlives this constructor.
    auto guard = [this](auto fn) { return [this, fn] { platform::ui::guarded(this, fn); }; };
    connect(btnPrior_, &QPushButton::clicked, this, guard([this] { btnPriorClick(); }));
    connect(btnNext_, &QPushButton::clicked, this, guard([this] { btnNextClick(); }));
    connect(ok, &QPushButton::clicked, this, guard([this] { btnOKClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [this] { platform::ui::HelpService::instance().showContextFor(this, kHelpContext); });
    connect(btnCopyAmount_, &QPushButton::clicked, this, guard([this] { CopyAmount(0); }));
    connect(copyExtra, &QPushButton::clicked, this, guard([this] { CopyAmount(1); }));
    connect(copyAdvance, &QPushButton::clicked, this, guard([this] { CopyAmount(2); }));
    // A payment that is to be calculated can't be typed, so the check box locks the payment field
    // and, with it, the copying of payments. When paymentsEditable_ is false, both stay locked
    // whatever the box says. RecalcFollowing follows the user's toggles only, because ShowRecord
    // blocks this signal while it loads a line.
    connect(cbxCalcPmt_, &QCheckBox::toggled, this, [this](bool on) {
        oedPayment_->setEnabled(!on && paymentsEditable_);
        btnCopyAmount_->setEnabled(oedPayment_->isEnabled());
        buffer_.RecalcFollowing = on;
    });
    platform::ui::HelpService::installF1(this);
}

// Must run before the dialog is shown, as it gives the buffer its lines. The rate field is enabled
// once here because ratesEditable holds for every line, while the payment field also depends on
// each line's flag and is set in ShowRecord. A period count of 0 or less becomes 1, which keeps
// the division in CopyAmount away from zero.
void TfrmAmortDetail::Setup(TTransactionsList& lines, int index, int periodsPerYear, bool ratesEditable,
                            bool paymentsEditable)
{
    ratesEditable_ = ratesEditable;
    paymentsEditable_ = paymentsEditable;
    periodsPerYear_ = std::max(1, periodsPerYear);
    buffer_.Load(&lines, index);
    buffer_.RateChangeLine = -1;
    oedRate_->setEnabled(ratesEditable);
    ShowRecord();
}

void TfrmAmortDetail::ShowRecord()
{
    const TAmortCFDetailTransferRec& r = buffer_.Rec;
    // Finds the labels by name rather than by member: the six characters of "lLabel" are cut off
    // and the rest is read as the position, so lLabel7 takes Labels[7]. Labels whose names don't
    // fit the pattern, or whose position is past the array, keep their text.
    for (QLabel* l : findChildren<QLabel*>()) {
        bool ok = false;
        const std::size_t i = l->objectName().mid(6).toUInt(&ok);
        if (ok && l->objectName().startsWith(QLatin1String("lLabel")) && i < r.Labels.size())
            l->setText(q(r.Labels[i]));
    }
    oedPmtNo_->setText(q(r.PmtNoYr));
    {
        const QSignalBlocker block(oedDate_);
        oedDate_->setDate(ToQDate(r.Date));
    }
    oedPayment_->SetNumericValue(r.Payment);
    oedExtraPmt_->SetNumericValue(r.ExtraPayment);
    oedfltAdvance_->SetNumericValue(r.Advance);
    // Rate is already a percentage in the record and is shown as it is, unlike the two rates
    // below: a PeriodicRate of 0.005 is shown as 0.5.
    oedRate_->SetNumericValue(r.Rate);
    // The periodic and daily rates are fractions on the line, percent on the screen.
    const double figures[10] = {r.Principal, r.Interest, r.Balance, r.PeriodicRate * 100.0, r.DailyRate * 100.0,
                                r.AccruedInterest, r.RunningPayment, r.RunningPrincipal, r.RunningInterest,
                                r.RunningAccruedInterest};
    for (std::size_t i = 0; i < shown_.size(); ++i)
        shown_[i]->SetNumericValue(figures[i]);
    {
        // Without the blocker, moving to a line with another flag would fire toggled and change
        // RecalcFollowing as if the user had clicked. Since the handler doesn't run, the enabled
        // states it would set are set at the end of this method.
        const QSignalBlocker block(cbxCalcPmt_);
        cbxCalcPmt_->setChecked(r.CalcPayment);
    }
    chbxAnnual_->setChecked(r.MoveByYear);
    btnPrior_->setEnabled(!buffer_.IsFirst);
    btnNext_->setEnabled(!buffer_.IsLast);
    oedPayment_->setEnabled(!r.CalcPayment && paymentsEditable_);
    btnCopyAmount_->setEnabled(oedPayment_->isEnabled());
}

// Takes over only the fields that can be edited; the calculated figures are never read back.
// StoreCurrent has to come first, as ApplyChanges works on the stored line. The working list may
// be longer afterwards, so a line number taken before this call can be out of date for lines
// behind the current one.
void TfrmAmortDetail::StoreRecord()
{
    TAmortCFDetailTransferRec& r = buffer_.Rec;
    r.Date = ToDateTime(oedDate_->date());
    r.Payment = static_cast<double>(oedPayment_->NumericValue());
    r.ExtraPayment = static_cast<double>(oedExtraPmt_->NumericValue());
    r.Advance = static_cast<double>(oedfltAdvance_->NumericValue());
    r.Rate = static_cast<float>(oedRate_->NumericValue());
    r.CalcPayment = cbxCalcPmt_->isChecked();
    r.MoveByYear = chbxAnnual_->isChecked();
    buffer_.StoreCurrent();
    buffer_.ApplyChanges();
}

// Tests the date in the field, not the one in the record, so it can run before StoreRecord. On a
// refusal it shows the message, asks for the focus to return to the date, and leaves record and
// lines untouched.
bool TfrmAmortDetail::DateAccepted()
{
    if (buffer_.IsDateValid(ToDateTime(oedDate_->date())))
        return true;
    platform::ui::ask(this, Box::Error,
                      qtr(N_("Date must be later than previous period's date,")) + QStringLiteral("\n\r\n\r") +
                          qtr(N_("and it must be before next period's date.")));
    // Once the click that moved the focus is through: a field that takes the focus on its press would
    // otherwise take it again and ask once more.
    QTimer::singleShot(0, oedDate_, [date = oedDate_] { date->setFocus(); });
    return false;
}

bool TfrmAmortDetail::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == oedDate_ && event->type() == QEvent::FocusOut) {
        // Only a move to another field of the dialog is checked here. The buttons that take the date (Prior,
        // Next, OK, the copies) check it when clicked, so a refused click is one message and does nothing;
        // Cancel, Esc and the title bar's close leave without a word; and the check's own message box (the
        // dialog losing the focus) is no move.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* to = QApplication::focusWidget();
        const bool move = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                          reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        // The result of DateAccepted is not needed: the focus has already moved, and the call
        // itself arranges its return. The event is passed on in either case, so the date field
        // still handles its own loss of focus.
        if (move && isVisible() && to && isAncestorOf(to) && !qobject_cast<const QPushButton*>(to))
            platform::ui::guarded(this, [&] { DateAccepted(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAmortDetail::btnPriorClick()
{
    if (!DateAccepted())
        return;
    // Stored while the buffer still stands on the line shown; after the move, the fields' values
    // would go into a different line.
    StoreRecord();
    // The working copy only: the caller's lines wait for OK.
    buffer_.MovePrior(chbxAnnual_->isChecked());
    ShowRecord();
}

void TfrmAmortDetail::btnNextClick()
{
    if (!DateAccepted())
        return;
    StoreRecord();
    buffer_.MoveNext(chbxAnnual_->isChecked());
    ShowRecord();
}

// An exception while storing or committing leaves before accept, so the dialog does not report
// Accepted for edits that were not handed over.
void TfrmAmortDetail::btnOKClick()
{
    if (!DateAccepted())
        return;
    StoreRecord();
    buffer_.Commit();
    accept();
}

void TfrmAmortDetail::CopyAmount(int which)
{
    if (!DateAccepted())
        return;
    TcoNumEdit* source = which == 0 ? oedPayment_ : which == 1 ? oedExtraPmt_ : oedfltAdvance_;
    TfrmCopyAmount dialog(this);
    const int count = buffer_.Working.Count();
    dialog.SetValues(buffer_.Index, count - 1, 0, static_cast<double>(source->NumericValue()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = dialog.GetCopyFrom(), to = dialog.GetCopyTo();
    // The range is tested against the list as the user saw it, before StoreRecord can lengthen it.
    // Leaving here or by cancelling the copy dialog stores nothing.
    if (!buffer_.CopyRangeValid(from, to)) {
        platform::ui::ask(this, Box::Error, qtr(N_(" 'Copy From' and/or 'Copy To' are not within the range.")));
        return;
    }
    const double increase = dialog.GetAnnualIncrease();
    // The annual increase is a percentage spread over the periods: 6 with 12 periods per year
    // gives 1 + 6 / 12 / 100 = 1.005 per line.
    const double factor = increase == 0 ? 1 : 1 + increase / periodsPerYear_ / 100;
    // What the fields hold is kept first; a line that takes inserts it right after the current one, so the
    // range the user gave moves with the lines behind it.
    const int index = buffer_.Index, before = buffer_.Working.Count();
    StoreRecord();
    // With the current line at 5, a range of 3 to 10 and one line inserted, from stays 3 and to
    // becomes 11. A bound equal to the current line does not move, because insertion happens
    // behind it.
    const int inserted = buffer_.Working.Count() - before;
    if (from > index)
        from += inserted;
    if (to > index)
        to += inserted;
    if (which == 0)
        buffer_.CopyPayments(from, to, factor, dialog.GetAmount());
    else if (which == 1)
        buffer_.InsertExtraPayments(from, to, factor, dialog.GetAmount());
    else
        buffer_.InsertAdvances(from, to, factor, dialog.GetAmount());
    // The copy may have changed the current line, so the record is read again. Otherwise the
    // fields would show the old values, and the next StoreRecord would write them back over the
    // copied ones.
    buffer_.LoadCurrent(buffer_.Index);
    ShowRecord();
}

bool ShowPeriodDetails(QWidget* owner, TTransactionsList& lines, int index, int periodsPerYear, bool ratesEditable,
                       bool paymentsEditable, int* rateChangeLine)
{
    TfrmAmortDetail dialog(owner);
    dialog.Setup(lines, index, periodsPerYear, ratesEditable, paymentsEditable);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The pointer may be null when the caller has no use for the line. After Cancel the answer is
    // -1 even if a rate was changed, since that change went away with the working copy. If Setup
    // raises its error for missing lines, the function leaves before this and the caller's
    // variable is not written.
    if (rateChangeLine)
        *rateChangeLine = ok ? dialog.Buffer().RateChangeLine : -1;
    return ok;
}
