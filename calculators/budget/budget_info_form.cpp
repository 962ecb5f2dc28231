// The budget's print dialog.
#include "calculators/budget/budget_info_form.h"

#include <cmath>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"

using platform::ui::qtr;

namespace {

// Adds a choice of months and of budget kind to the inherited account details dialog, fills both
// from the saved settings when the dialog is shown, and leaves them as plain result numbers when
// it closes. OK and Skip both pass RangeIsValid before TakeResults runs; OK also takes over the
// account edits and writes the choices back to the settings. SettingsSection has to be set before
// the dialog is shown, because FormShow reads the stored choices under that name.
TcoNumEdit* monthEdit(const char* name)
{
    auto* e = new TcoNumEdit;
    e->setObjectName(QString::fromLatin1(name));
    for (TEzEditFormat* f :
         {static_cast<TEzEditFormat*>(&e->EditFormat()), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
        f->SetDigits(3);
        f->SetDecimals(0);
    }
    return e;
}

QRadioButton* radio(const char* name, const char* caption, QBoxLayout* box)
{
    auto* rb = new QRadioButton(qtr(caption));
    rb->setObjectName(QString::fromLatin1(name));
    box->addWidget(rb);
    return rb;
}

// A month number as typed: whole, and 0 for anything that is not a finite number.
int wholeMonth(const TcoNumEdit* e)
{
    const long double v = e->NumericValue();
    // The bound keeps the cast to int in range. A value that passes is rounded, so 12.4 gives 12
    // and 2.5 gives 3.
    return std::isfinite(v) && std::fabs(v) < 1e6L ? static_cast<int>(std::lround(static_cast<double>(v))) : 0;
}

}  // namespace

TfrmBudgetAccountInfo::TfrmBudgetAccountInfo(QWidget* parent) : TfrmAccountInfo(parent)
{
    setObjectName(QStringLiteral("frmBudgetAccountInfo"));
    details_->setTitle(QStringLiteral(" %1 ").arg(qtr(N_("Account Details"))));
    // The three range buttons become children of this box and the three kind buttons of the other,
    // so Qt's automatic exclusion works inside each box and one button of each can be checked at
    // the same time.
    auto* print = new QGroupBox(QStringLiteral(" %1 ").arg(qtr(N_("Print Range"))));
    print->setObjectName(QStringLiteral("gbxPrint"));
    auto* range = new QVBoxLayout(print);
    rbCurrent_ = radio("rbCurrent", N_("Current Month"), range);
    rbRange_ = radio("rbRange", N_("Range"), range);
    auto* fromTo = new QHBoxLayout;
    lFrom_ = new QLabel(qtr(N_("From")));
    lFrom_->setObjectName(QStringLiteral("lFrom"));
    oedFrom_ = monthEdit("oedFrom");
    lTo_ = new QLabel(qtr(N_("To")));
    lTo_->setObjectName(QStringLiteral("lTo"));
    oedTo_ = monthEdit("oedTo");
    lFrom_->setBuddy(oedFrom_);
    lTo_->setBuddy(oedTo_);
    for (QWidget* w : {static_cast<QWidget*>(lFrom_), static_cast<QWidget*>(oedFrom_), static_cast<QWidget*>(lTo_),
                       static_cast<QWidget*>(oedTo_)})
        fromTo->addWidget(w);
    oedFrom_->setFixedWidth(60);
    oedTo_->setFixedWidth(60);
    fromTo->addStretch(1);
    range->addLayout(fromTo);
    rbAll_ = radio("rbAll", N_("All Months"), range);
    auto* what = new QGroupBox(QStringLiteral(" %1 ").arg(qtr(N_("Print What?"))));
    what->setObjectName(QStringLiteral("gbxPrintWhat"));
    auto* kinds = new QVBoxLayout(what);
    rbProjected_ = radio("rbProjected", N_("Projected"), kinds);
    rbActual_ = radio("rbActual", N_("Actual"), kinds);
    rbBoth_ = radio("rbBoth", N_("Both"), kinds);
    kinds->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(print, 2);
    row->addWidget(what, 1);
    layout_->insertLayout(1, row);
    // A change of choice toggles two buttons, so EnableRange runs twice; it only reads rbRange_,
    // so the second run changes nothing.
    for (QRadioButton* rb : {rbCurrent_, rbRange_, rbAll_})
        connect(rb, &QRadioButton::toggled, this, [this] { EnableRange(); });
    if (auto* help = findChild<QPushButton*>(QStringLiteral("btnHelp")))
        help->setText(qtr(N_("&Help")));
    // Skip prints without a title page, after the same look at the range as OK.
    if (auto* skip = findChild<QPushButton*>(QStringLiteral("btnCancel"))) {
        // Connections already made to the button are dropped first, so that a click runs
        // btnSkipClick alone and cannot close the dialog around the range check.
        disconnect(skip, &QPushButton::clicked, nullptr, nullptr);
        connect(skip, &QPushButton::clicked, this, [this] { btnSkipClick(); });
    }
    resize(560, 400);
}

void TfrmBudgetAccountInfo::FormShow()
{
    TfrmAccountInfo::FormShow();
    // A first name of one blank stands for an account never filled in.
    if (AccountInfo().FName == " ")
        for (QLineEdit* e : details_->findChildren<QLineEdit*>())
            e->clear();
    setWindowTitle(qtr(N_("Budget Account Information")));
    // Without AppInfo the defaults of TBdgPrintChoices are shown.
    TBdgPrintChoices c;
    if (AppInfo)
        c.Read(*AppInfo, SettingsSection.toStdString());
    (c.MonthRange ? rbRange_ : c.AllMonths ? rbAll_ : rbCurrent_)->setChecked(true);
    (c.ProjectedBud ? rbProjected_ : c.ActualBudget ? rbActual_ : rbBoth_)->setChecked(true);
    oedFrom_->SetNumericValue(c.FromMonth);
    oedTo_->SetNumericValue(c.ToMonth);
    // Called directly because setChecked on a button that is already checked emits no toggled
    // signal.
    EnableRange();
}

void TfrmBudgetAccountInfo::EnableRange()
{
    const bool on = rbRange_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lFrom_), static_cast<QWidget*>(oedFrom_), static_cast<QWidget*>(lTo_),
                       static_cast<QWidget*>(oedTo_)})
        w->setEnabled(on);
}

TBdgPrintChoices TfrmBudgetAccountInfo::ChoicesShown() const
{
    TBdgPrintChoices c;
    c.CurrentMonth = rbCurrent_->isChecked();
    c.MonthRange = rbRange_->isChecked();
    c.AllMonths = rbAll_->isChecked();
    // The months are recorded whichever range button is checked.
    c.FromMonth = wholeMonth(oedFrom_);
    c.ToMonth = wholeMonth(oedTo_);
    c.ProjectedBud = rbProjected_->isChecked();
    c.ActualBudget = rbActual_->isChecked();
    c.BothBudget = rbBoth_->isChecked();
    return c;
}

bool TfrmBudgetAccountInfo::RangeIsValid()
{
    // The month edits count only for Range, so a bad number left in them does not block the other
    // two choices.
    if (!rbRange_->isChecked())
        return true;
    // From 11 and To 2 passes, as November to February; a 0 from wholeMonth fails the lower bound.
    const int from = wholeMonth(oedFrom_), to = wholeMonth(oedTo_);
    // From after To is a range over the year end; anything outside 1-12 is no month.
    if (from >= 1 && from <= 12 && to >= 1 && to <= 12)
        return true;
    platform::ui::ask(this, platform::ui::Box::Error, qtr(N_("Invalid month range")));
    oedFrom_->setFocus();
    return false;
}

void TfrmBudgetAccountInfo::TakeResults()
{
    // Months go out counted from 1, while TbufBudget counts from 0. They have been checked only
    // when PrintRange is 1, so read that first.
    RangeFrom = wholeMonth(oedFrom_);
    RangeTo = wholeMonth(oedTo_);
    PrintRange = rbRange_->isChecked() ? 1 : rbAll_->isChecked() ? 2 : 0;
    // The numbers match those PrintBudget tests in ReportKind: 0 actual, 1 projected, 2 both.
    PrintWhat = rbProjected_->isChecked() ? 1 : rbActual_->isChecked() ? 0 : 2;
}

void TfrmBudgetAccountInfo::btnOKClick()
{
    // A refused OK changes neither the account record nor the stored choices.
    if (!RangeIsValid())
        return;
    auto* first = findChild<QLineEdit*>(QStringLiteral("oedFName"));
    if (first && first->text().isEmpty()) {
        platform::ui::ask(this, platform::ui::Box::Error, qtr(N_("First Name is Required")));
        first->setFocus();
        return;
    }
    // Taken only after both checks have passed, since each of them can still return to the open
    // dialog.
    TakeEdits();
    // The details stay in the program's record for this session; the print dialog stores none of them.
    AccountBuffer->Accepted = false;
    if (AppInfo)
        ChoicesShown().Write(*AppInfo, SettingsSection.toStdString());
    TakeResults();
    accept();
}

// Sets the same results as OK but closes with reject, so the caller can tell the two apart by the
// dialog's result. Account edits and stored choices stay as they were.
void TfrmBudgetAccountInfo::btnSkipClick()
{
    if (!RangeIsValid())
        return;
    AccountBuffer->Accepted = false;
    TakeResults();
    reject();
}

void TfrmBudgetAccountInfo::keyPressEvent(QKeyEvent* event)
{
    // QDialog itself would reject on Escape, without the range check and with the results still
    // zero.
    if (event->key() == Qt::Key_Escape) {
        btnSkipClick();
        return;
    }
    TfrmAccountInfo::keyPressEvent(event);
}
