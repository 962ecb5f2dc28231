/*
 * Extends the inherited account dialog with nine loan fields and carries text between the edits
 * and two records it holds by pointer. The caller sets the pointers before exec() and must keep
 * the records alive while the dialog is in use. FormShow fills the edits from the records, and OK
 * writes them back and copies the loan texts to AppInfo. The account record is required, while
 * without a loan record the loan fields are neither filled nor stored. kFields and loanEdits_ are
 * matched by index.
 */
#include "calculators/amortization/amort_details_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialog_helpers.h"
#include "core/common_classes.h"
#include "core/common_types_texts.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "shell/account_info.h"
#include "shell/app_info_xml.h"

using namespace dialog_ui;

namespace {
// typed and width may differ: Collateral takes 40 typed characters, but its stored text goes
// through ShortString with 25.
struct TLoanField {
    const char* name;
    const char* caption;
    std::string TLoanRec::*member;
    int typed;           // the most characters the input takes
    std::size_t width;   // the field's width in the record (0: any length)
    const char* key;     // section "Loan"
};
// The order is also the layout, because the constructor puts the first three entries side by side
// on one row.
const TLoanField kFields[9] = {
    {"oedCollateral", N_("Collateral:"), &TLoanRec::Collateral, 40, 25, "LoanCollateral"},
    {"oedBlockNo", N_("Block No:"), &TLoanRec::BlockNo, 8, 8, "LoanBlockNo"},
    {"oedLotNo", N_("Lot No:"), &TLoanRec::LotNo, 8, 8, "LoanLotNo"},
    {"oedPropAddress", N_("Address:"), &TLoanRec::PropertyAddress, 40, 40, "LoanPropertyAddress"},
    {"oedPropertyCity", N_("City:"), &TLoanRec::City, 40, 40, "LoanCity"},
    {"oedPropertyState", N_("State:"), &TLoanRec::State, 2, 2, "LoanState"},
    {"oedPropertyZip", N_("Zip:"), &TLoanRec::Zip, 10, 10, "LoanZIP"},
    {"oedPropertyCountry", N_("Country:"), &TLoanRec::Country, 40, 0, "LoanCountry"},
    {"oedComment", N_("Other Collateral:"), &TLoanRec::OtherCollateral, 50, 0, "LoanOtherCollateral"},
};
}  // namespace

TfrmAmortDetails::TfrmAmortDetails(QWidget* parent) : TfrmAccountInfo(parent)
{
    setObjectName(QStringLiteral("frmAmortDetails"));
    details_->setTitle(QStringLiteral(" ") + qtr(N_("Information about the borrower (Account Information):")) +
                       QStringLiteral(" "));
    auto* group = new QGroupBox(QStringLiteral(" ") + qtr(N_("Other loan details:")) + QStringLiteral(" "), this);
    group->setObjectName(QStringLiteral("gbxLoanDetails"));
    auto* grid = new QGridLayout(group);
    for (std::size_t i = 0; i < loanEdits_.size(); ++i) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QString::fromLatin1(kFields[i].name));
        e->setMaxLength(kFields[i].typed);
        auto* l = new QLabel(qtr(kFields[i].caption), group);
        l->setBuddy(e);
        loanEdits_[i] = e;
        // Entries 0 to 2 share row 0 with labels in columns 0, 2 and 4. From entry 3 on each has
        // its own row, so entry 3 goes to row 1 and entry 8 to row 6, its edit spanning the five
        // columns beside the label.
        const int row = static_cast<int>(i < 3 ? 0 : i - 2), col = i < 3 ? static_cast<int>(i) * 2 : 0;
        grid->addWidget(l, row, col);
        grid->addWidget(e, row, col + 1, 1, i < 3 ? 1 : 5);
    }
    layout_->insertWidget(1, group);
    resize(560, 470);
    if (auto* help = findChild<QPushButton*>(QStringLiteral("btnHelp"))) {
        // Drops the handlers already connected to the inherited button; otherwise a click would
        // run them as well as the one connected next.
        disconnect(help, &QPushButton::clicked, nullptr, nullptr);
        connect(help, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(350); });
    }
}

int TfrmAmortDetails::exec()
{
    if (!account_) {
        platform::ui::showErrorText(this, q(CommonText(TCommonText::MsgNotInitialized)));
        return QDialog::Rejected;
    }
    return TfrmAccountInfo::exec();
}

void TfrmAmortDetails::FormShow()
{
    // The base runs first, so the title and texts set below replace any that it set.
    TfrmAccountInfo::FormShow();
    setWindowTitle(qtr(N_("Non Financial Account and Loan Details")));
    if (!account_)
        return;
    const auto& fields = AccountDialogFields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        edit(i)->setText(q((account_->*fields[i].member).substr(0, fields[i].width)));
    if (loan_)
        for (std::size_t i = 0; i < loanEdits_.size(); ++i)
            loanEdits_[i]->setText(q(loan_->*kFields[i].member));
}

void TfrmAmortDetails::btnOKClick()
{
    TakeEdits();
    if (loan_) {
        for (std::size_t i = 0; i < loanEdits_.size(); ++i) {
            std::string text = S(loanEdits_[i]->text());
            // The text is shortened before it is stored, so the record and AppInfo receive the
            // same value. A width of 0 leaves it as typed.
            if (kFields[i].width)
                text = ShortString(text, kFields[i].width);
            loan_->*kFields[i].member = text;
            if (AppInfo)
                AppInfo->SetText(kFields[i].key, text);
        }
    }
    // Closing comes last, when the records already hold the new texts for whoever waits on exec().
    accept();
}

void TfrmAmortDetails::btnResetClick()
{
    TfrmAccountInfo::btnResetClick();
    edit(12)->clear();  // the borrower's state too
    // Reset empties the edits alone; the loan record keeps its texts until OK is pressed.
    for (QLineEdit* e : loanEdits_)
        e->clear();
}
