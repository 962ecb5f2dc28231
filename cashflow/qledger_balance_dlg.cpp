// The balance window.
#include "cashflow/qledger_balance_dlg.h"

#include <cmath>

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashflow/qledger_buffer.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_rules.h"
#include "core/globals_qledger.h"
#include "core/masks_unit.h"
#include "platform/calendar.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"

using namespace qledger_ui;

namespace {

// The field is made without a parent; the group box becomes its owner when the grid takes it in.
TcoNumEdit* MoneyEdit(const char* name)
{
    auto* e = new TcoNumEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->AllowUnKnown = true;
    for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&e->EditFormat()), static_cast<TEzEditFormat*>(&e->DisplayFormat())}) {
        f->SetDigits(9);
        f->SetDecimals(2);
    }
    return e;
}

}  // namespace

TfrmBalanceDlg::TfrmBalanceDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmBalanceDlg"));
    setWindowTitle(qtr(N_("Q-Ledger!")) + ' ' + qtr(N_("Balance")));
    auto* intro = new QVBoxLayout;
    const char* lines[] = {N_("Enter in the date or the balance. Set the other field to unknown by"),
                           N_("typing U or leaving blank. Q-Ledger! will solve for the unknown when"),
                           N_("you click the Calculate button.")};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(qtr(lines[i]));
        l->setObjectName(QStringLiteral("lblLine%1").arg(i + 1));
        intro->addWidget(l);
    }
    auto* group = new QGroupBox;
    auto* grid = new QGridLayout(group);
    dtpBalanceDate_ = new TDateField;
    dtpBalanceDate_->setObjectName(QStringLiteral("dtpBalanceDate"));
    dtpBalanceDate_->setCalendarPopup(true);
    // Qt reads "mm" as minutes and "MM" as months, so the mask is first brought to lower case and
    // then its m's are raised: "mm/dd/yy" becomes "MM/dd/yy".
    QString format = q(TwoDigitDateFormat(Masks().DateFormat(true))).toLower();
    format.replace('m', 'M');
    dtpBalanceDate_->setDisplayFormat(format);
    edtDateUnknown_ = MoneyEdit("edtDateUnknown");
    edtDateUnknown_->SetUnKnownValue(QStringLiteral("Unknown"));
    edtBalance_ = MoneyEdit("edtBalance");
    edtPrincipalAmt_ = MoneyEdit("edtPrincipalAmt");
    edtInterestAmt_ = MoneyEdit("edtInterestAmt");
    edtPrincipalAmt_->ReadOnly = edtInterestAmt_->ReadOnly = true;
    auto label = [](const char* name, const QString& text) {
        auto* l = new QLabel(text);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblPrincipal_ = label("lblPrincipal", qtr(N_("Principal")) + QStringLiteral(" : "));
    lblInterest_ = label("lblInterest", qtr(N_("Interest")) + QStringLiteral(" : "));
    grid->addWidget(label("lblDate", qtr(N_("Date")) + QStringLiteral("?:")), 0, 0);
    grid->addWidget(dtpBalanceDate_, 0, 1);
    // The picker and the "Unknown" field share one grid cell, so whoever shows one of them has to
    // hide the other.
    grid->addWidget(edtDateUnknown_, 0, 1);
    grid->addWidget(label("lblBalance", qtr(N_("Balance")) + QStringLiteral("?:")), 1, 0);
    grid->addWidget(edtBalance_, 1, 1);
    grid->addWidget(lblPrincipal_, 2, 0);
    grid->addWidget(edtPrincipalAmt_, 2, 1);
    grid->addWidget(lblInterest_, 3, 0);
    grid->addWidget(edtInterestAmt_, 3, 1);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // would then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* calculate = button("btnCalculate", qtr(N_("&Calculate")));
    btnBalloon_ = button("btnBalloon", qtr(N_("Create &Balloon")));
    QPushButton* done = button("btnOk", qtr(N_("&Done")));
    // The calculation can throw, for instance on a date past the calendar while lines are
    // expanded, so the clicks run inside guarded.
    connect(calculate, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnCalculateClick(); }); });
    connect(btnBalloon_, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnBalloonClick(); }); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    // U in the date makes the date the unknown.
    platform::ui::WindowFilter::of(this, "balanceDateUnknown", QEvent::KeyPress)->fn = [this](QObject* o, QEvent* e) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Keys typed into the picker may arrive at its inner editor, a child widget, so the parent
        // is compared as well. Any other key is passed on.
        if ((o != dtpBalanceDate_ && o->parent() != dtpBalanceDate_) || t.compare(QLatin1String("u"), Qt::CaseInsensitive) != 0)
            return false;
        dtpBalanceDate_->hide();
        edtDateUnknown_->SetUnKnownValue(QStringLiteral("Unknown"));
        edtDateUnknown_->show();
        edtDateUnknown_->setFocus();
        return true;
    };
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(intro);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

// Each showing starts over with today's date, an unknown balance and hidden results. The balloon
// button stays off until a calculation has given it a balance and a date.
void TfrmBalanceDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const TDateTime today = platform::calendar::today();
    dtpBalanceDate_->setDate(platform::ui::ToQDate(today));
    balanceDate_ = today;
    edtBalance_->SetUnKnownValue(QStringLiteral("Unknown"));
    dtpBalanceDate_->show();
    edtDateUnknown_->hide();
    for (QWidget* w : {static_cast<QWidget*>(edtPrincipalAmt_), static_cast<QWidget*>(edtInterestAmt_),
                       static_cast<QWidget*>(lblPrincipal_), static_cast<QWidget*>(lblInterest_)})
        w->hide();
    btnBalloon_->setEnabled(false);
}

void TfrmBalanceDlg::btnCalculateClick()
{
    if (!document_)
        return;
    // The text alone is not enough: the field may still read "Unknown" while it is hidden and the
    // picker holds the date that counts.
    const bool dateUnknown = edtDateUnknown_->isVisible() &&
                             edtDateUnknown_->GetFormattedText().compare(QLatin1String("Unknown"), Qt::CaseInsensitive) == 0;
    const QString balanceText = edtBalance_->GetFormattedText();
    const bool balanceUnknown = balanceText.compare(QLatin1String("Unknown"), Qt::CaseInsensitive) == 0;
    if (dateUnknown && balanceUnknown) {
        platform::ui::ask(this, platform::ui::Box::Information, qtr(N_("Only one unknown is allowed in the balance window.")));
        return;
    }
    const double amount = balanceUnknown ? 0 : static_cast<double>(edtBalance_->NumericValue());
    // A date can be solved only for a balance to aim at. With the date unknown, a balance of 5000
    // gives the day it is reached, while a blank or 0 falls back to the balance at the picker's
    // date.
    const bool solveDate = !balanceText.isEmpty() && !balanceUnknown && amount != 0 && dateUnknown;
    if (!solveDate) {
        dtpBalanceDate_->show();
        edtDateUnknown_->hide();
    }
    balanceDate_ = platform::ui::ToDateTime(dtpBalanceDate_->date());
    // When the date is being solved, ComputeBalance does not use the date passed here and leaves
    // its answer in BalanceDate. Otherwise the amount goes unused and the three figures at the
    // date are filled.
    document_->ComputeBalance(balanceDate_, !solveDate, amount);
    const bool atDate = !solveDate;
    if (atDate) {
        balance_ = static_cast<double>(document_->BalanceAtDate);
        edtBalance_->SetUnKnownValue(QString());
        edtBalance_->SetNumericValue(balance_);
        edtPrincipalAmt_->SetNumericValue(document_->PrincipalAtDate);
        edtInterestAmt_->SetNumericValue(document_->InterestAtDate);
    } else {
        balance_ = amount;
        balanceDate_ = document_->BalanceDate;
        dtpBalanceDate_->setDate(platform::ui::ToQDate(balanceDate_));
        dtpBalanceDate_->show();
        edtDateUnknown_->hide();
        // Principal and interest are worked out for a given date only, so both are zeroed here and
        // hidden below.
        edtPrincipalAmt_->SetNumericValue(0);
        edtInterestAmt_->SetNumericValue(0);
    }
    for (QWidget* w : {static_cast<QWidget*>(edtPrincipalAmt_), static_cast<QWidget*>(edtInterestAmt_),
                       static_cast<QWidget*>(lblPrincipal_), static_cast<QWidget*>(lblInterest_)})
        w->setVisible(atDate);
    // GetLine counts from 1, so LineCount() names the last line. A balloon is appended at the end,
    // hence it is offered only for a date later than that line's; the same date keeps the button
    // off.
    const TBufferInputClass* last = document_->GetLine(document_->LineCount());
    btnBalloon_->setEnabled(last && balanceDate_ > last->Date);
}

// Works from the balance and date stored by the last calculation, not from what the fields show
// now. The flag is set before the window closes so that the caller can tell a balloon from a plain
// Done.
void TfrmBalanceDlg::btnBalloonClick()
{
    if (!document_)
        return;
    qledger_rules::CreateBalloonLine(*document_, balance_, balanceDate_);
    balloonCreated_ = true;
    accept();
}
