// The points-and-fees window.
#include "cashflow/qledger_points_fees_dlg.h"

#include <cmath>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "core/cash_buffer.h"
#include "core/globals_qledger.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/message_box.h"

using namespace qledger_ui;

namespace {

// Shown wherever a figure cannot be worked out yet, in the result boxes and in the points amount
// alike.
const QString kPending = QStringLiteral("Pending");

// A box for a computed figure: it cannot be edited and takes no focus, so Tab passes it by.
QLineEdit* ResultBox(const char* name)
{
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    return e;
}

}  // namespace

// Lays out the inputs and result boxes and ties every input to its handler. The handlers store the
// entry in a member and end in UpdateAmounts, which computes all figures afresh and writes them
// back to the boxes.
TfrmPointsFeesDlg::TfrmPointsFeesDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmPointsFeesDlg"));
    setWindowTitle(qtr(N_("Q-Ledger!")) + ' ' + qtr(N_("Points and Fees for APR Calculations")));
    const QString currency = q(platform::text::current().currencyString);
    edtLoanAmount_ = NumEdit("edtLoanAmount", 9, 2, currency);
    edtLoanAmount_->AllowUnKnown = true;
    edtPointsPct_ = NumEdit("edtPointsPct", 2, 4, {}, QStringLiteral("%"));
    edtPointsMoney_ = NumEdit("edtPointsMoney", 9, 2, currency);
    edtPointsMoney_->AllowUnKnown = true;  // its unknown state is "Pending"
    edtPointsMoney_->AcceptNegatives = false;
    // The filter keeps the user from typing the unknown state that the line above allows.
    edtPointsMoney_->installEventFilter(this);
    edtPrePaidInterestDays_ = NumEdit("edtPrePaidInterestDays", 3, 0);
    edtPrePaidInterestDays_->AcceptNegatives = false;
    edtOtherCharges_ = NumEdit("edtOtherCharges", 9, 2, currency);
    edtOddDaysInterest_ = ResultBox("edtOddDaysInterest");
    edtOddDayIntAmount_ = ResultBox("edtOddDayIntAmount");
    edtFinancedAmount_ = ResultBox("edtFinancedAmount");

    auto label = [](const char* name, const QString& text) {
        auto* l = new QLabel(text);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto* grid = new QGridLayout;
    grid->addWidget(label("lblLoanAmount", qtr(N_("Amount of Loan:"))), 0, 0);
    grid->addWidget(edtLoanAmount_, 0, 1);
    grid->addWidget(label("lblPoints", qtr(N_("Points paid on loan")) + ':'), 1, 0);
    grid->addWidget(edtPointsPct_, 1, 1);
    grid->addWidget(edtPointsMoney_, 1, 2, 1, 3);
    grid->addWidget(label("lblPrepaid", qtr(N_("Prepaid interest : "))), 2, 0);
    grid->addWidget(edtPrePaidInterestDays_, 2, 1);
    grid->addWidget(label("lblDays", qtr(N_("days")) + QStringLiteral(" @")), 2, 2);
    grid->addWidget(edtOddDaysInterest_, 2, 3);
    grid->addWidget(label("lblEquals1", QStringLiteral("=")), 2, 4);
    grid->addWidget(edtOddDayIntAmount_, 2, 5);
    grid->addWidget(label("lblOtherCharges", qtr(N_("Other Charges")) + ':'), 3, 0);
    grid->addWidget(edtOtherCharges_, 3, 1);
    grid->addWidget(label("lblAmountFinanced", qtr(N_("Amount Financed")) + ':'), 4, 0);
    grid->addWidget(label("lblEquals2", QStringLiteral("=")), 4, 4);
    grid->addWidget(edtFinancedAmount_, 4, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);

    QDialogButtonBox* buttons = OkCancelHelpButtons();
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { platform::ui::guarded(this, [&] { btnOkClick(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { platform::ui::HelpService::instance().showContext(kHelpContext); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // Each input works the figures out again as it changes.
    auto onChange = [this](TcoNumEdit* edit, auto fn) {
        // filling_ is true while the code itself writes to the fields. Without this test
        // showFigures would set off the handlers, which call UpdateAmounts and so showFigures
        // again.
        connect(edit, &TEzNumEd::OnChange, this, [this, fn] {
            if (!filling_)
                platform::ui::guarded(this, fn);
        });
    };
    onChange(edtLoanAmount_, [this] { loanChanged(); });
    onChange(edtPointsPct_, [this] { SetPointsPercent(edtPointsPct_->NumericValue()); });
    onChange(edtPointsMoney_, [this] { pointsAmountChanged(); });
    // The field gives a floating value; rounding rather than cutting it off keeps a value just
    // under a whole day from losing that day.
    onChange(edtPrePaidInterestDays_, [this] { SetPrepaidInterestDays(static_cast<int>(std::lround(static_cast<double>(edtPrePaidInterestDays_->NumericValue())))); });
    onChange(edtOtherCharges_, [this] { SetOtherCharges(edtOtherCharges_->NumericValue()); });
    // The explanations stay up long enough to be read.
    setToolTipDuration(10000);
}

void TfrmPointsFeesDlg::SetMoneyFormat(const QString& format)
{
    MoneyFormat = format;
    // The result boxes use this derived format through money(), while MoneyFormat keeps the one
    // handed in.
    FixedMoneyFormat = q(FixedDecimalsFormat(S(format)));
}

// Takes the loan as text because it may be unknown. Only a known loan is turned into a number and
// shown as one.
void TfrmPointsFeesDlg::SetLoanAmount(const QString& text)
{
    LoanAmountText = S(text);
    filling_ = true;
    if (LoanUnknown()) {
        edtLoanAmount_->SetUnKnownValue(QStringLiteral("Unknown"));
    } else {
        LoanAmount = DisplayTextToFloat(LoanAmountText);
        edtLoanAmount_->SetUnKnownValue({});
        edtLoanAmount_->SetNumericValue(LoanAmount);
    }
    // The flag is no counter: showFigures switches it off when it ends. UpdateAmounts is therefore
    // called only after this method's own filling is over.
    filling_ = false;
    UpdateAmounts();
}

void TfrmPointsFeesDlg::SetPointsPercent(long double percent)
{
    PointsPercent = percent;
    UpdateAmounts();
}

void TfrmPointsFeesDlg::SetPrepaidInterestDays(int days)
{
    PrepaidDays = days;
    UpdateAmounts();
}

void TfrmPointsFeesDlg::SetOtherCharges(long double amount)
{
    OtherCharges = amount;
    UpdateAmounts();
}

// Figures gathers the inputs, the rules compute on that copy, and the results go to the members
// before they are shown.
void TfrmPointsFeesDlg::UpdateAmounts()
{
    qledger_rules::TPointsFees f = Figures();
    qledger_rules::ComputePointsFees(f);
    PointsAmount = f.PointsAmount;
    DailyInterest = f.DailyInterest;
    PrepaidInterest = f.PrepaidInterest;
    AmountFinanced = f.AmountFinanced;
    showFigures();
}

QString TfrmPointsFeesDlg::money(long double value) const
{
    // With no format set, two decimals and grouped thousands are used.
    return q(platform::text::formatFloat(S(FixedMoneyFormat.isEmpty() ? QStringLiteral("#,##0.00") : FixedMoneyFormat), value));
}

void TfrmPointsFeesDlg::showFigures()
{
    // Computed again for the two pending flags, which no member keeps; the amounts shown below
    // come from the members.
    qledger_rules::TPointsFees f = Figures();
    qledger_rules::ComputePointsFees(f);
    filling_ = true;
    const bool loanUnknown = LoanUnknown();
    edtPointsPct_->SetNumericValue(PointsPercent);
    // Unlike the result boxes, this is an input, so "Pending" is its unknown state rather than
    // plain text. An empty string takes it back to showing a number.
    edtPointsMoney_->SetUnKnownValue(loanUnknown ? kPending : QString());
    edtPointsMoney_->SetNumericValue(PointsAmount);
    // Without a loan amount there is nothing to take points of: the box leaves the tab order.
    edtPointsMoney_->setFocusPolicy(loanUnknown ? Qt::NoFocus : Qt::StrongFocus);
    edtPointsMoney_->setStyleSheet(loanUnknown ? QStringLiteral("background: silver") : QString());
    edtOddDaysInterest_->setText(f.DailyPending ? kPending : money(DailyInterest));
    edtOddDayIntAmount_->setText(f.DailyPending ? kPending : money(PrepaidInterest));
    edtFinancedAmount_->setText(f.FinancedPending ? kPending : money(AmountFinanced));
    filling_ = false;
}

void TfrmPointsFeesDlg::loanChanged()
{
    // The field is asked for its shown text, which must match the word SetLoanAmount gives it.
    if (edtLoanAmount_->GetFormattedText() == QLatin1String("Unknown")) {
        LoanAmountText = kUnknownText;
        LoanAmount = 0;
    } else {
        LoanAmount = edtLoanAmount_->NumericValue();
        // Text and number are set together, so that they agree when the figures are computed.
        LoanAmountText = platform::text::floatToStr(static_cast<double>(LoanAmount));
    }
    UpdateAmounts();
}

void TfrmPointsFeesDlg::pointsAmountChanged()
{
    // Without a loan amount no percent can be drawn from the points amount.
    if (LoanUnknown())
        return;
    qledger_rules::TPointsFees f = Figures();
    qledger_rules::SetPointsAmount(f, edtPointsMoney_->NumericValue());
    // The percent is what is kept: a typed amount is turned into a percent, and UpdateAmounts then
    // derives the amount from it again.
    PointsPercent = f.PointsPercent;
    UpdateAmounts();
}

void TfrmPointsFeesDlg::showEvent(QShowEvent* event)
{
    // Money and the points percent as the user's country writes them, like every other calculator.
    const TMasks& masks = Masks();
    // The formats are copied at each show, before any value is filled in.
    for (TcoNumEdit* money : {edtLoanAmount_, edtPointsMoney_, edtOtherCharges_})
        CopyNumberFormat(*money, masks.CurrencyFormat);
    CopyNumberFormat(*edtPointsPct_, masks.PercentFormat);
    // Days and charges are filled here because showFigures does not write them. The flag stops the
    // first of them from running its handler while the second still holds its old value.
    filling_ = true;
    edtPrePaidInterestDays_->SetNumericValue(PrepaidDays);
    edtOtherCharges_->SetNumericValue(OtherCharges);
    filling_ = false;
    UpdateAmounts();
    QDialog::showEvent(event);
}

bool TfrmPointsFeesDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The points amount is never the unknown: "U" is no key of its.
    if (watched == edtPointsMoney_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // The typed text is compared, so both "u" and "U" are caught. Answering true ends the
        // event here, and the field does not see the key.
        if (text.compare(QLatin1String("u"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPointsFeesDlg::btnOkClick()
{
    // Read once at the start, before LoanAmountText is rewritten below.
    const bool loanUnknown = LoanUnknown();
    // The caller gets either the fixed unknown text or the number written out, whatever form the
    // text had when it was handed in.
    LoanAmountText = loanUnknown ? std::string(kUnknownText) : platform::text::floatToStr(static_cast<double>(LoanAmount));
    if (loanUnknown)
        LoanAmount = 0;
    qledger_rules::TPointsFees f = Figures();
    // The figures are computed again after the loan amount is settled, so the check judges the
    // values that will be handed back.
    qledger_rules::ComputePointsFees(f);
    if (const TRuleVerdict v = qledger_rules::CheckPointsFeesOk(f); v.Refused()) {
        platform::ui::ask(this, platform::ui::Box::Plain, q(v.Message));
        // A refusal shows its message and leaves the window open with the entries as they are.
        return;
    }
    accept();
}
