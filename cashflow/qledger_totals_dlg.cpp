// The totals window.
#include "cashflow/qledger_totals_dlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "core/cash_schedule.h"
#include "shell/ez_num_ed.h"

using namespace qledger_ui;

namespace {

QString Padded(const QString& caption) { return QLatin1Char(' ') + caption + QLatin1Char(' '); }

// The place (0-2) of an advance or a payment code among the name groups, -1 for none.
int AdvancePlace(int code)
{
    // Loan and deposit codes share places, since a report uses one family at a time. Code 16 and
    // code 20 both give place 1, the second group from the top.
    switch (code) {
    case 8: case 10: case 12: case 14: return 0;
    case 16: case 20: return 1;
    case 17: case 21: return 2;
    default: return -1;
    }
}
int PaymentPlace(int code)
{
    // Mirrors AdvancePlace for the other side, and the two code sets do not overlap. Code 18 is a
    // payment in place 1 here and gives -1 there, so a row adds to one side at most.
    switch (code) {
    case 9: case 11: case 13: case 15: return 0;
    case 18: case 22: return 1;
    case 19: case 23: return 2;
    default: return -1;
    }
}

}  // namespace

// Creates every group the dialog can show, with no figures in them. Prepare later decides which
// are visible, names them and fills the fields.
TfrmTotals::TfrmTotals(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmTotals"));
    setWindowTitle(qtr(N_("Q-Ledger!")) + ' ' + qtr(N_("Totals")));
    // Makes one titled box with a read-only amount field and hands the field back through the
    // reference, while the box is the return value. Titles are left to the callers or to Prepare.
    auto group = [this](const char* box, const char* edit, TcoNumEdit*& field) {
        auto* g = new QGroupBox;
        g->setObjectName(QString::fromLatin1(box));
        field = new TcoNumEdit;
        field->setObjectName(QString::fromLatin1(edit));
        field->ReadOnly = true;
        field->TabOnEnterKey = false;  // nothing to type here: Enter closes the box
        // The casts give both formats one common pointer type, which the braced list needs.
        // Editing and display then show the same digits, decimals and currency symbol.
        for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&field->EditFormat()), static_cast<TEzEditFormat*>(&field->DisplayFormat())}) {
            f->SetDigits(10);
            f->SetDecimals(2);
            f->SetLeftInfo(NumEdCurrencySymbol());
        }
        auto* l = new QVBoxLayout(g);
        l->addWidget(field);
        return g;
    };
    const char* loanBoxes[] = {"gbLoan1", "gbLoan2", "gbLoan3"}, *loanEdits[] = {"edtLoan1", "edtLoan2", "edtloan3"};
    const char* pmtBoxes[] = {"gbPmt1", "gbPmt2", "gbPmt3"}, *pmtEdits[] = {"edtPmt1", "edtPmt2", "edtPmt3"};
    // The grid has no parent yet; its widgets become children of the dialog when the grid is added
    // to the main layout below.
    auto* grid = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        gbLoan_[i] = group(loanBoxes[i], loanEdits[i], edtLoan_[i]);
        gbPmt_[i] = group(pmtBoxes[i], pmtEdits[i], edtPmt_[i]);
        grid->addWidget(gbLoan_[i], i, 0);
        grid->addWidget(gbPmt_[i], i, 1);
    }
    auto bevel = [](const char* name) {
        auto* f = new QFrame;
        f->setObjectName(QString::fromLatin1(name));
        f->setFrameShape(QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    };
    bvlLine1_ = bevel("bvlLine1");
    bvlLine2_ = bevel("bvlLine2");
    grid->addWidget(bvlLine1_, 3, 0);
    grid->addWidget(bvlLine2_, 3, 1);
    gbLoanTotal_ = group("gbLoanTotal", "edtTotalLoan", edtTotalLoan_);
    gbPmtTotal_ = group("gbPmtTotal", "edtTotalPmt", edtTotalPmt_);
    gbInterest_ = group("gbInterest", "edtInterest", edtInterest_);
    gbIntPaid_ = group("gbIntPaid", "edtIntPaid", edtIntPaid_);
    gbPrinPaid_ = group("gbPrinPaid", "edtPrinPaid", edtPrinPaid_);
    gbIntPaid_->setTitle(qtr(N_("Interest Paid")));
    gbPrinPaid_->setTitle(qtr(N_("Principal Paid")));
    int column = 0;
    // Row 4 holds the five totals in columns 0 to 4, so the first two stand under the loan and
    // payment columns above.
    for (QGroupBox* g : {gbLoanTotal_, gbPmtTotal_, gbInterest_, gbIntPaid_, gbPrinPaid_})
        grid->addWidget(g, 4, column++);
    auto* ok = new QPushButton(qtr(N_("&OK")));
    ok->setObjectName(QStringLiteral("btnOk"));
    // Enter reaches this button because the number fields do not use that key for moving on.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Ties the window to the layout's size hint, so it shrinks or grows as Prepare hides and shows
    // groups.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmTotals::showEvent(QShowEvent* event)
{
    // Runs before the base handler, so the sums, titles and size are in place for the showing.
    // Each show computes them again from the current inputs.
    Prepare();
    QDialog::showEvent(event);
}

// Works in two stages: it adds up the rows by the code of their input line, then turns the report
// kind, the column layout and the codes that occurred into titles and visibility. The sums start
// from zero on every call, so it can be run again.
void TfrmTotals::Prepare()
{
    std::array<long double, 3> advances{}, payments{};
    long double interest = 0, interestPaid = 0, principalPaid = 0;
    // Indexed directly by event code, hence 24 entries for codes up to 23; entries 0 to 7 stay
    // zero.
    std::array<int, 24> occurrences{};
    // With no schedule set, every total is shown as zero.
    if (rows_) {
        for (int i = 0; i < rows_->Count(); ++i) {
            const TTransactionClass& row = *(*rows_)[i];
            const int line = row.InputRow;
            const int code = line >= 1 && line <= static_cast<int>(codes_.size()) ? codes_[static_cast<std::size_t>(line - 1)] : 0;
            if (const int p = AdvancePlace(code); p >= 0)
                advances[static_cast<std::size_t>(p)] += row.Advance;
            if (const int p = PaymentPlace(code); p >= 0)
                payments[static_cast<std::size_t>(p)] += row.Payment;
            // Keeps the index inside the array, whatever codes the caller supplied.
            if (code >= 8 && code <= 23)
                ++occurrences[static_cast<std::size_t>(code)];
            // Interest and principal are added for every row, also for those whose code has no
            // place.
            interest += row.InterestAccrued;
            interestPaid += row.InterestPaid;
            principalPaid += row.Principal;
        }
    }
    // Each side's names: the standard pair, or the user names whose codes occurred, in their order.
    QStringList advanceNames, paymentNames;
    // These two kinds have one fixed name per side, so they never need the per-name groups.
    if (reportKind_ == 1 || reportKind_ == 2) {
        advanceNames << (reportKind_ == 1 ? qtr(N_("Loan")) : qtr(N_("Deposit")));
        paymentNames << (reportKind_ == 1 ? qtr(N_("Payment")) : qtr(N_("Withdrawal")));
    } else {
        const bool loans = reportKind_ == 3;
        const int advanceCodes[] = {loans ? 12 : 14, loans ? 16 : 20, loans ? 17 : 21};
        const int paymentCodes[] = {loans ? 13 : 15, loans ? 18 : 22, loans ? 19 : 23};
        // User names lie in pairs, advance first, with the deposit set starting at 6. For kind 4
        // and k = 1 the deposit name is entry 6 + 2 = 8 and the withdrawal name entry 9.
        const std::size_t base = loans ? 0 : 6;
        for (int k = 0; k < 3; ++k) {
            if (occurrences[static_cast<std::size_t>(advanceCodes[k])])
                advanceNames << q(userNames_[base + static_cast<std::size_t>(2 * k)]);
            if (occurrences[static_cast<std::size_t>(paymentCodes[k])])
                paymentNames << q(userNames_[base + static_cast<std::size_t>(2 * k + 1)]);
        }
    }
    // Only layouts 6 to 11 split interest into accrued and paid, so the two paid groups and the
    // longer interest title go together.
    const bool unpaid = columnLayout_ >= 6 && columnLayout_ <= 11;
    gbIntPaid_->setVisible(unpaid);
    gbPrinPaid_->setVisible(unpaid);
    gbInterest_->setTitle(Padded(unpaid ? qtr(N_("Interest Accrued")) : qtr(N_("Interest"))));
    const bool perName = reportKind_ == 3 || reportKind_ == 4;
    // One name per side needs no breakdown, as the total already says it. A second name on either
    // side turns the rows on for both.
    const bool rows = perName && (advanceNames.size() > 1 || paymentNames.size() > 1);
    for (int i = 0; i < 3; ++i) {
        const bool showAdvance = rows && i < advanceNames.size();
        const bool showPayment = rows && i < paymentNames.size();
        gbLoan_[static_cast<std::size_t>(i)]->setVisible(showAdvance);
        gbPmt_[static_cast<std::size_t>(i)]->setVisible(showPayment);
        if (showAdvance)
            gbLoan_[static_cast<std::size_t>(i)]->setTitle(Padded(advanceNames[i]));
        if (showPayment)
            gbPmt_[static_cast<std::size_t>(i)]->setTitle(Padded(paymentNames[i]));
        edtLoan_[static_cast<std::size_t>(i)]->SetNumericValue(advances[static_cast<std::size_t>(i)]);
        edtPmt_[static_cast<std::size_t>(i)]->SetNumericValue(payments[static_cast<std::size_t>(i)]);
    }
    bvlLine1_->setVisible(rows);
    bvlLine2_->setVisible(rows);
    auto totalCaption = [&](const QStringList& names) {
        // A side with a single name puts that name on its total.
        return Padded(names.size() == 1 ? names.front() : qtr(N_("Total from above")));
    };
    gbLoanTotal_->setTitle(totalCaption(advanceNames));
    gbPmtTotal_->setTitle(totalCaption(paymentNames));
    // Adds all three places, whether or not their groups are visible.
    edtTotalLoan_->SetNumericValue(advances[0] + advances[1] + advances[2]);
    edtTotalPmt_->SetNumericValue(payments[0] + payments[1] + payments[2]);
    edtInterest_->SetNumericValue(interest);
    edtIntPaid_->SetNumericValue(interestPaid);
    edtPrinPaid_->SetNumericValue(principalPaid);
    // Visibility has just changed, so the layout is recomputed at once and adjustSize measures the
    // new arrangement rather than the old one.
    layout()->activate();
    adjustSize();
}
