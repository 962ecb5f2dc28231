/*
 * Builds and runs the modal dialogs that page through a schedule one line at a time: a base class
 * owns the common widgets and the flow, and three subclasses each supply a field list and a
 * transfer record. Values go from the buffer's Record to the edits in RecToForm and return in
 * FormToRec; the buffer does the stepping, copying and recalculation. Moving, copying and closing
 * each call FormToRec first, so that typed values reach the buffer before it acts on them. SetUp
 * has to run before the dialog is shown, because showing it reads the record. The edits are handed
 * back through CopyBack on the OK path alone.
 */
#include "calculators/series/series_details_form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialog_helpers.h"
#include "calculators/amortization/copy_amount_form.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"
#include "platform/widgets/message_box.h"
#include "shell/ez_num_ed.h"

using namespace dialog_ui;

namespace {

// One help context shared by the value edits made in the base constructor; the annuity dialog sets
// it back to 0 for its own widgets.
constexpr int kValueHelp = 55;

// The caption text of a label: the first "&" stays as the accelerator mark.
QString Caption(const std::string& text) { return q(text); }

// Whether the country's money text puts a negative amount in parentheses, as the window's grid, results
// and reports show a withdrawal: the dialog's amounts then read the same.
bool NegativeMoneyInParentheses()
{
    // These four layouts are the parenthesised ones, such as ($1.1) for 0 and (1.1$) for 4. Any
    // other code, an unknown one included, answers false.
    switch (platform::text::current().negCurrFormat) {
    case 0:
    case 4:
    case 14:
    case 15: return true;
    default: return false;
    }
}

}  // namespace

// Rows follow the order number, date, one per entry of `fields`, then the check box. The object
// names given here are the keys by which Edit and SetLabel find the widgets later, so a name
// changed in a field list must change in that subclass's other methods too. Buffer() and the other
// pure virtuals cannot be called from here, since the subclass and its buffer are not built yet;
// captions and values therefore wait for SetUp and showEvent.
TfrmSeriesCFDetail::TfrmSeriesCFDetail(QWidget* parent, const char* objectName, const std::vector<Field>& fields)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    auto* grid = new QGridLayout;
    auto addRow = [&](const char* labelName, QWidget* field) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setBuddy(field);
        // Read once, before anything is added: placing the label makes rowCount() grow, so asking
        // again would put the field one row lower. An empty grid already counts one row, so the
        // first pair lands in row 1.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        return row;
    };
    oedPmtNo_ = new QLineEdit(this);
    oedPmtNo_->setObjectName(QStringLiteral("oedPmtNo"));
    // The same limit as the left(15) in each FormToRec.
    oedPmtNo_->setMaxLength(15);
    // Read-only by default; the present value dialog opens it for editing in its constructor.
    oedPmtNo_->setReadOnly(true);
    addRow("lPmtNo", oedPmtNo_);
    oedDate_ = NewDatePicker(this, "oedDate");
    addRow("lDate", oedDate_);
    // Made before the field loop because the loop places it beside the amount edit.
    btnCopyAmount_ = new QPushButton(QStringLiteral("..."), this);
    btnCopyAmount_->setObjectName(QStringLiteral("btnCopyAmount"));
    btnCopyAmount_->setToolTip(qtr(N_("Amount Copy")));
    // Push buttons in a QDialog are auto-default, so Enter could press this one instead of OK.
    btnCopyAmount_->setAutoDefault(false);
    btnCopyAmount_->setFixedWidth(32);
    for (const Field& f : fields) {
        TcoNumEdit* e = NewNumEdit(this, f.edit, f.amount ? NumKind::Amount : NumKind::Percent);
        e->ReadOnly = f.readOnly;
        // Only the display format is touched here; the edit format keeps what NewNumEdit gave it.
        if (f.amount) e->DisplayFormat().SetNegUseParens(NegativeMoneyInParentheses());
        // Result fields take no focus at all, so Tab visits just the values that can be typed.
        e->setFocusPolicy(f.readOnly ? Qt::NoFocus : Qt::StrongFocus);
        platform::ui::setHelpContext(e, kValueHelp);
        const int row = addRow(f.label, e);
        // Compares the characters, not the pointers. The copy button takes the third column of the
        // amount row; a field list without "oedAmt" would leave it outside the grid.
        if (QLatin1String(f.edit) == QLatin1String("oedAmt")) grid->addWidget(btnCopyAmount_, row, 2);
    }
    chbxAnnual_ = new QCheckBox(this);
    chbxAnnual_->setObjectName(QStringLiteral("chbxAnnual"));
    grid->addWidget(chbxAnnual_, grid->rowCount(), 1);

    // The caption is left empty here and set in showEvent. The context number is the button's help
    // page.
    auto button = [this](const char* name, int context) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        platform::ui::setHelpContext(b, context);
        return b;
    };
    btnPrior_ = button("btnPrior", 174);
    btnNext_ = button("btnNext", 175);
    btnClose_ = button("btnClose", 381);
    btnCancel_ = button("btnCancel", 119);
    // Enter means OK, as no other button is default or auto-default.
    btnClose_->setDefault(true);
    auto* moves = new QHBoxLayout;
    moves->addWidget(btnPrior_);
    moves->addWidget(btnNext_);
    moves->addStretch();
    moves->addWidget(btnClose_);
    moves->addWidget(btnCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(moves);

    // Qt does not support exceptions that leave a slot, so the handlers that reach the buffer run
    // inside guarded. Cancel touches no buffer and goes straight to reject.
    connect(btnClose_, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnCloseClick(); }); });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPrior_, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnPriorClick(); }); });
    connect(btnNext_, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [this] { btnNextClick(); }); });
    connect(btnCopyAmount_, &QPushButton::clicked, this,
            [this] { platform::ui::guarded(this, [this] { btnCopyAmountClick(); }); });
    platform::ui::HelpService::installF1(this);
}

TfrmSeriesCFDetail::~TfrmSeriesCFDetail() = default;

// The buffer is filled first: if it throws, the date field and the edits are still as they were.
// RecToForm comes last because it shows the record that the buffer has just set up.
void TfrmSeriesCFDetail::SetUp(TTransactionsList* lines, int index, int periodsPerYear, bool dateEditable)
{
    Buffer().SetUp(lines, index, periodsPerYear);
    oedDate_->setEnabled(dateEditable);
    // The focus policy follows the enabled state, so a fixed date is also left out of the tab
    // order.
    oedDate_->setFocusPolicy(dateEditable ? Qt::StrongFocus : Qt::NoFocus);
    RecToForm();
}

// Texts are set at show time because ShowCaptions is a virtual that reads the subclass's record,
// which does not exist while the base constructor runs. The values are refreshed before the base
// class handles the event.
void TfrmSeriesCFDetail::showEvent(QShowEvent* event)
{
    ShowCaptions();
    btnCancel_->setText(qtr(N_("&Cancel")));
    btnClose_->setText(qtr(N_("OK")));
    btnNext_->setText(qtr(N_("Ne&xt")));
    btnPrior_->setText(qtr(N_("Pr&ior")));
    chbxAnnual_->setText(qtr(N_("Move by &Year")));
    setWindowTitle(qtr(N_("Period Details")));
    RecToForm();
    QDialog::showEvent(event);
}

// Gives null for a name that no numeric edit carries. The callers use the result directly, so each
// name passed must be in the field list of the subclass's constructor.
TcoNumEdit* TfrmSeriesCFDetail::Edit(const char* name) const { return findChild<TcoNumEdit*>(QString::fromLatin1(name)); }

void TfrmSeriesCFDetail::SetLabel(const char* name, const std::string& caption)
{
    // Unlike Edit, an unknown name is skipped without effect.
    if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) l->setText(Caption(caption));
}

// The widget holds a QDate, which has no time of day, so a fractional part of `day` does not come
// back from Date().
void TfrmSeriesCFDetail::SetDate(TDateTime day) { oedDate_->setDate(ToQDate(day)); }
TDateTime TfrmSeriesCFDetail::Date() const { return ToDateTime(oedDate_->date()); }

// Reads the edit rather than the record, so it includes what the user has just typed.
long double TfrmSeriesCFDetail::ShownAmount() const { return Edit("oedAmt")->NumericValue(); }

// The record is saved before the step, since stepping moves the buffer to another line and the
// typed values would otherwise be lost. The check box picks between one period and a whole year.
void TfrmSeriesCFDetail::Move(bool forward)
{
    FormToRec();
    if (forward)
        Buffer().StepForward(chbxAnnual_->isChecked());
    else
        Buffer().StepBack(chbxAnnual_->isChecked());
    RecToForm();
}

void TfrmSeriesCFDetail::btnPriorClick() { Move(false); }
void TfrmSeriesCFDetail::btnNextClick() { Move(true); }

// Order matters: the edits go into the record, Leave finishes the current line, and CopyBack then
// hands the lines over. If one of these throws, accept() is not reached and the dialog stays open
// with the user's input.
void TfrmSeriesCFDetail::btnCloseClick()
{
    FormToRec();
    Buffer().Leave();
    Buffer().CopyBack();
    accept();
}

// This version refuses nothing itself and reports success; a subclass that checks the range
// overrides it.
bool TfrmSeriesCFDetail::CopyAmount(int from, int to, double growth, double amount)
{
    Buffer().CopyAmountRange(from, to, growth, amount);
    return true;
}

// Saves the current line, asks for range, amount and yearly growth, then lets the buffer write the
// range. Cancelling the inner dialog leaves the lines uncopied, though the typed values are
// already in the record.
void TfrmSeriesCFDetail::btnCopyAmountClick()
{
    FormToRec();
    TfrmCopyAmount dialog(this);
    // The end of the range comes from CopyToDefault, which the annuity dialog overrides to stop
    // one line short of the count.
    dialog.SetValues(Buffer().Current() + 1, CopyToDefault(), 0, static_cast<double>(ShownAmount()));
    if (dialog.exec() != QDialog::Accepted) return;
    // Guards the division below: a count of zero or less is taken as one period a year.
    const int ppy = Buffer().PeriodsPerYear() > 0 ? Buffer().PeriodsPerYear() : 1;
    // From a yearly percentage to a fraction per period: 6 percent with 12 periods gives 6 / 12 /
    // 100 = 0.005. The yearly figure is simply divided, not converted by compounding.
    const double growth = dialog.GetAnnualIncrease() / ppy / 100;
    // The result is not needed: a refused range has already shown its message, and RecToForm below
    // shows the current record in either case.
    CopyAmount(dialog.GetCopyFrom(), dialog.GetCopyTo(), growth, dialog.GetAmount());
    RecToForm();
}

// ---- future value ----

TfrmFVCFDetail::TfrmFVCFDetail(QWidget* parent)
    : TfrmSeriesCFDetail(parent, "frmFVCFDetail",
                         {{"lAmt", "oedAmt", true, false},
                          {"IInt", "oedInt", true, true},
                          {"lRate", "oedRate", false, false},
                          {"lRunningAmt", "oedRunningAmt", true, true},
                          {"lRunningInt", "oedRunningInt", true, true},
                          {"IFV", "oedFV", true, true},
                          {"lTax", "oedTax", true, true},
                          {"lLostPurchasingPower", "oedLostPurchasingPower", true, true},
                          {"IRealFV", "oedRealFv", true, true}})
{
}

// Labels and captions are paired by position, so `labels` must keep the order of Record.Captions.
// The loop runs to the number of captions, so the array must have at least that many names.
void TfrmFVCFDetail::ShowCaptions()
{
    const auto& c = buffer_.Record.Captions;
    const char* labels[] = {"lPmtNo", "lDate", "lAmt", "IInt", "lRate", "lRunningAmt", "lRunningInt", "IFV",
                            "lTax", "lLostPurchasingPower", "IRealFV"};
    for (std::size_t i = 0; i < c.size(); ++i) SetLabel(labels[i], c[i]);
}

// Shows the whole record, results included. It runs at setup, at show, after each move and after a
// copy, so it must not depend on what the edits held before.
void TfrmFVCFDetail::RecToForm()
{
    const TFVCFDetailTransferRec& r = buffer_.Record;
    oedPmtNo_->setText(q(r.Period));
    SetDate(r.Date);
    Edit("oedAmt")->SetNumericValue(r.Amount);
    Edit("oedInt")->SetNumericValue(r.Interest);
    Edit("oedRate")->SetNumericValue(r.Rate);
    Edit("oedRunningAmt")->SetNumericValue(r.RunningAmount);
    Edit("oedRunningInt")->SetNumericValue(r.RunningInterest);
    Edit("oedFV")->SetNumericValue(r.FutureValue);
    Edit("oedTax")->SetNumericValue(r.Tax);
    Edit("oedLostPurchasingPower")->SetNumericValue(r.LostPurchasingPower);
    Edit("oedRealFv")->SetNumericValue(r.RealFutureValue);
    // Set again for each line shown, because the same edit serves them all: closed on the last
    // line, open again after moving back.
    Edit("oedRate")->setEnabled(!buffer_.AtLast());
}

// Takes only what the user can change, plus the number text; the results are not read back, as
// they belong to the buffer.
void TfrmFVCFDetail::FormToRec()
{
    TFVCFDetailTransferRec& r = buffer_.Record;
    r.Period = oedPmtNo_->text().left(15).toStdString();
    r.Date = Date();
    r.Amount = Edit("oedAmt")->NumericValue();
    // The record holds the rate in single precision, so digits beyond that are dropped here.
    r.Rate = static_cast<float>(Edit("oedRate")->NumericValue());
}

// ---- annuity ----

TfrmAnnuityCFDetail::TfrmAnnuityCFDetail(QWidget* parent)
    : TfrmSeriesCFDetail(parent, "frmAnnuityCFDetail",
                         {{"lAmt", "oedAmt", true, false},
                          {"IInt", "oedInt", true, true},
                          {"lRate", "oedRate", false, false},
                          {"lRunningAmt", "oedRunningAmt", true, true},
                          {"lRunningInt", "oedRunningInt", true, true},
                          {"IBalance", "oedBalance", true, true}})
{
    // This dialog carries no help contexts of its own.
    for (QWidget* w : findChildren<QWidget*>()) platform::ui::setHelpContext(w, 0);
}

// The order of `labels` has to match this record's captions; the balance stands where the future
// value dialog begins its list of final figures.
void TfrmAnnuityCFDetail::ShowCaptions()
{
    const auto& c = buffer_.Record.Captions;
    const char* labels[] = {"lPmtNo", "lDate", "lAmt", "IInt", "lRate", "lRunningAmt", "lRunningInt", "IBalance"};
    for (std::size_t i = 0; i < c.size(); ++i) SetLabel(labels[i], c[i]);
}

// The amount edit keeps its common name "oedAmt" so that the shared copy code finds it, but here
// it shows the record's Withdrawal.
void TfrmAnnuityCFDetail::RecToForm()
{
    const TAnnuityCFDetailTransRec& r = buffer_.Record;
    oedPmtNo_->setText(q(r.Period));
    SetDate(r.Date);
    Edit("oedAmt")->SetNumericValue(r.Withdrawal);
    Edit("oedInt")->SetNumericValue(r.Interest);
    Edit("oedRate")->SetNumericValue(r.Rate);
    Edit("oedRunningAmt")->SetNumericValue(r.RunningWithdrawal);
    Edit("oedRunningInt")->SetNumericValue(r.RunningInterest);
    Edit("oedBalance")->SetNumericValue(r.Balance);
    Edit("oedRate")->setEnabled(!buffer_.AtLast());
}

// Stores amount and rate for the buffer to recalculate from; interest, running totals and balance
// are left alone.
void TfrmAnnuityCFDetail::FormToRec()
{
    TAnnuityCFDetailTransRec& r = buffer_.Record;
    r.Period = oedPmtNo_->text().left(15).toStdString();
    r.Date = Date();
    r.Withdrawal = Edit("oedAmt")->NumericValue();
    r.Rate = static_cast<float>(Edit("oedRate")->NumericValue());
}

// Uses the buffer's checked copy, which can refuse the range; the user then gets a warning and
// false is returned.
bool TfrmAnnuityCFDetail::CopyAmount(int from, int to, double growth, double amount)
{
    if (buffer_.CopyAmountRangeChecked(from, to, growth, amount)) return true;
    platform::ui::ask(this, platform::ui::Box::Warning, qtr(N_(" 'Copy From' and/or 'Copy To' are not within the range.")));
    return false;
}

// ---- present value of a series ----

TfrmPVCFDetail::TfrmPVCFDetail(QWidget* parent)
    : TfrmSeriesCFDetail(parent, "frmPVCFDetail",
                         {{"lAmt", "oedAmt", true, false},
                          {"lRunningAmt", "oedRunningAmt", true, true},
                          {"lRunningPV", "oedRunningPV", true, true},
                          {"IPV", "oedPV", true, true}})
{
    // Here the number can be typed over, so the Period text that FormToRec stores may differ from
    // the one shown.
    oedPmtNo_->setReadOnly(false);
    btnCancel_->setToolTip(qtr(N_("Cancel loading data.")));
    btnPrior_->setToolTip(qtr(N_("Goto Prior Year [Ctrl][PgUp]")));
    btnNext_->setToolTip(qtr(N_("Goto Next Year [Ctrl][PgDn]")));
}

void TfrmPVCFDetail::ShowCaptions()
{
    const auto& c = buffer_.Record.Captions;
    const char* labels[] = {"lPmtNo", "lDate", "lAmt", "lRunningAmt", "lRunningPV", "IPV"};
    for (std::size_t i = 0; i < c.size(); ++i) SetLabel(labels[i], c[i]);
}

// There is no rate edit in this dialog, hence no switching at the last line.
void TfrmPVCFDetail::RecToForm()
{
    const TPVCFDetailTransferRec& r = buffer_.Record;
    oedPmtNo_->setText(q(r.Period));
    SetDate(r.Date);
    Edit("oedAmt")->SetNumericValue(r.Amount);
    Edit("oedRunningAmt")->SetNumericValue(r.RunningAmount);
    Edit("oedRunningPV")->SetNumericValue(r.RunningPV);
    Edit("oedPV")->SetNumericValue(r.PresentValue);
}

void TfrmPVCFDetail::FormToRec()
{
    TPVCFDetailTransferRec& r = buffer_.Record;
    r.Period = oedPmtNo_->text().left(15).toStdString();
    r.Date = Date();
    r.Amount = Edit("oedAmt")->NumericValue();
}

// ---- entry points ----

namespace {

// Common body of the three entry points. The `ready` flag is needed because guarded returns after
// a failed SetUp too; without it an unfilled dialog would open. A failed setup and a cancelled
// dialog both give false, so the caller need not recalculate.
template <class Dialog>
bool ShowDetail(QWidget* owner, TTransactionsList* lines, int index, int periodsPerYear, bool dateEditable)
{
    Dialog dialog(owner);
    bool ready = false;
    platform::ui::guarded(owner, [&] {
        dialog.SetUp(lines, index, periodsPerYear, dateEditable);
        ready = true;
    });
    return ready && dialog.exec() == QDialog::Accepted;
}

}  // namespace

bool ShowFVCFDetail(QWidget* owner, TTransactionsList* lines, int index, int periodsPerYear, bool dateEditable)
{
    return ShowDetail<TfrmFVCFDetail>(owner, lines, index, periodsPerYear, dateEditable);
}

bool ShowAnnuityCFDetail(QWidget* owner, TTransactionsList* lines, int index, int periodsPerYear, bool dateEditable)
{
    return ShowDetail<TfrmAnnuityCFDetail>(owner, lines, index, periodsPerYear, dateEditable);
}

bool ShowPVCFDetail(QWidget* owner, TTransactionsList* lines, int index, int periodsPerYear, bool dateEditable)
{
    return ShowDetail<TfrmPVCFDetail>(owner, lines, index, periodsPerYear, dateEditable);
}
