/*
 * Extends the account dialog with the creditor's details and the lender's requirements, and edits
 * them on a private copy of the caller's record. FormShow takes the copy into working_ and
 * ShowValues fills the controls; on OK StoreControls reads them back, and only after the premium
 * check do the values go to record_ and through Commit. Once the dialog is shown, buffer_ points
 * at working_ except during that Commit. SetAprInfoRec must come before exec(), which EditAprInfo
 * sees to.
 */
#include "calculators/amortization/apr_disclosure_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/dialog_helpers.h"
#include "calculators/amortization/apr_info_record.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"

using namespace dialog_ui;

namespace {

using R = TfrmAprInfoTransferClass;

constexpr const char* kSection = "APRForm";
constexpr int kHelpContext = 5850;

// The borrower's fields in the account dialog's order, with the position of each one's caption in the
// record.
struct TBorrowerField {
    std::string R::*member;
    std::size_t caption;
};
// Entry i belongs to the account dialog's edit(i): ShowValues and StoreControls pair them by index
// alone, so a changed order would store one field's text in another. Caption numbers run
// separately: the initial is entry 1 but takes caption 9.
constexpr TBorrowerField kBorrower[13] = {
    {&R::FName, 0},  {&R::Initial, 9}, {&R::LName, 10},  {&R::Business, 1}, {&R::Adrs1, 2},
    {&R::Adrs2, 3},  {&R::City, 4},    {&R::Zip, 7},     {&R::Country, 8},  {&R::Phone1, 5},
    {&R::Phone2, 12}, {&R::Extn, 11},  {&R::State, 6}};

struct TCreditorField {
    // Must begin with a three-letter prefix: the constructor swaps it for "lbl" to name the label,
    // so "oedCreditorZip" gives "lblCreditorZip".
    const char* name;
    std::string R::*member;
    // The longest text the edit accepts, equal to the length CopyAprInfoData cuts the same field
    // to.
    int width;
    std::size_t caption;
};
// The constructor addresses entries by number for the layout, the phone masks and the narrow
// fields, so those numbers must change with any reordering here.
constexpr TCreditorField kCreditor[11] = {
    {"oedCreditor", &R::Creditor, 35, 0},
    {"oedCreditorAdrs1", &R::CrediorAddrs1, 40, 2},
    {"oedCreditorAdrs2", &R::CreditorAdrs2, 40, 3},
    {"oedCreditorCity", &R::CreditorCity, 30, 4},
    {"oedCreditorState", &R::CreditorState, 2, 9},
    {"oedCreditorZip", &R::CreditorZip, 10, 10},
    {"oedCreditorPh1", &R::CreditorPh1, 12, 6},
    {"oedCreditorPh2", &R::CreditorPh2, 12, 5},
    {"oedCreditorCountry", &R::CreditorCountry, 30, 8},
    {"oedCreditorExt", &R::CreditorExt, 4, 7},
    {"oedLoanOfficer", &R::LoanOfficer, 35, 1},
};

// A phone edit left empty holds only the mask's dashes.
QString EditText(const QLineEdit* e)
{
    const QString text = e->text();
    // Without this test "--" would be stored as a phone number. An edit without a mask keeps its
    // text as typed, dashes included.
    if (!e->inputMask().isEmpty() && QString(text).remove('-').trimmed().isEmpty())
        return {};
    return text;
}

QCheckBox* NewCheck(QWidget* parent, const char* name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QRadioButton* NewRadio(QWidget* parent, const char* name, const QString& caption)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

// The three insurance kinds may all be off: the group is exclusive only while one is being set.
void SetChecked(QButtonGroup* group, QAbstractButton* button, bool on)
{
    // An exclusive group ignores setChecked(false) on its checked button, so exclusivity is lifted
    // for the call. While lifted, checking one button does not clear the others, which is why
    // ShowValues unchecks all three before it sets one.
    group->setExclusive(false);
    button->setChecked(on);
    group->setExclusive(true);
}

}  // namespace

TfrmAprInfo::TfrmAprInfo(QWidget* parent) : TfrmAccountInfo(parent), buffer_(std::make_unique<TbufAprInfo>(AccountInfo()))
{
    setObjectName(QStringLiteral("frmAprInfo"));

    auto* creditor = new QGroupBox(QStringLiteral(" ") + qtr(N_("Creditor's Information")) + QStringLiteral(" "), this);
    creditor->setObjectName(QStringLiteral("gbxCreditor"));
    auto* cgrid = new QGridLayout(creditor);
    for (std::size_t i = 0; i < creditor_.size(); ++i) {
        creditor_[i] = new QLineEdit(creditor);
        creditor_[i]->setObjectName(QString::fromLatin1(kCreditor[i].name));
        creditor_[i]->setMaxLength(kCreditor[i].width);
        creditorLabels_[i] = new QLabel(creditor);
        creditorLabels_[i]->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(kCreditor[i].name + 3));
        creditorLabels_[i]->setBuddy(creditor_[i]);
    }
    // Entries 6 and 7 are the phones; a complete number in this mask is 12 characters, exactly the
    // width of the fields.
    if (Masks().IsUnitedStates())
        for (std::size_t i : {6u, 7u})
            creditor_[i]->setInputMask(QStringLiteral("999-999-9999;_"));
    // Places a label at col and its edit right after it; span counts the edit's columns only.
    // put(10, 0, 2, 3) sets the loan officer's label in column 2 and the edit across columns 3 to
    // 5.
    auto put = [&](std::size_t i, int row, int col, int span = 1) {
        cgrid->addWidget(creditorLabels_[i], row, col);
        cgrid->addWidget(creditor_[i], row, col + 1, 1, span);
    };
    // Rows as a postal address reads: the lender and its officer, street, town, phones.
    put(0, 0, 0, 1);
    put(10, 0, 2, 3);
    put(1, 1, 0, 5);
    put(2, 2, 0, 5);
    put(3, 3, 0);
    put(4, 3, 2);
    put(5, 3, 4);
    put(8, 4, 0, 5);
    put(6, 5, 0);
    put(7, 5, 2);
    put(9, 5, 4);
    cgrid->setColumnStretch(1, 3);
    cgrid->setColumnStretch(3, 1);
    cgrid->setColumnStretch(5, 2);
    creditor_[4]->setMaximumWidth(40);
    creditor_[9]->setMaximumWidth(60);

    auto* req = new QGroupBox(QStringLiteral(" ") + qtr(N_("Creditor's Requirements ")), this);
    req->setObjectName(QStringLiteral("gbxRequirements"));
    auto* rgrid = new QGridLayout(req);
    oedFilingFees_ = NewNumEdit(req, "oedFilingFees", NumKind::Amount);
    oedNonFiling_ = NewNumEdit(req, "oedNonFiling", NumKind::Amount);
    oedLateCharge_ = NewNumEdit(req, "oedLateCharge", NumKind::Amount);
    // The late charge can be a percentage, so the text to the left of the number is emptied in
    // both formats and lblLateChargeSign_ shows "$" or "%" instead.
    for (TEzEditFormat* f : {&oedLateCharge_->EditFormat(), static_cast<TEzEditFormat*>(&oedLateCharge_->DisplayFormat())})
        f->SetLeftInfo(QString());
    auto* lblFiling = new QLabel(qtr(N_("Filing Fees   $ :")), req);
    lblFiling->setObjectName(QStringLiteral("lblFilingFees"));
    auto* lblNonFiling = new QLabel(qtr(N_("Non - Filing insurance $ :")), req);
    lblNonFiling->setObjectName(QStringLiteral("lblNonFiling"));
    rgrid->addWidget(lblFiling, 0, 0);
    rgrid->addWidget(oedFilingFees_, 0, 1);
    rgrid->addWidget(lblNonFiling, 1, 0);
    rgrid->addWidget(oedNonFiling_, 1, 1);

    auto* late = new QGroupBox(qtr(N_("Late Charge")), req);
    late->setObjectName(QStringLiteral("rbgLatecharge"));
    rbgLatecharge_ = new QButtonGroup(late);
    auto* lateLayout = new QHBoxLayout(late);
    QRadioButton* fixed = NewRadio(late, "rbFixedAmount", qtr(N_("Fixed Amount")));
    QRadioButton* percent = NewRadio(late, "rbPctOfPayment", qtr(N_("% of Payment")));
    // The ids are the values kept in rbgLatechargeIdx: 0 for a fixed amount, 1 for a percentage.
    rbgLatecharge_->addButton(fixed, 0);
    rbgLatecharge_->addButton(percent, 1);
    lblLateChargeSign_ = new QLabel(QStringLiteral("$"), late);
    lblLateChargeSign_->setObjectName(QStringLiteral("lblLateChargeSign"));
    lateLayout->addWidget(fixed);
    lateLayout->addWidget(percent);
    lateLayout->addStretch();
    lateLayout->addWidget(lblLateChargeSign_);
    lateLayout->addWidget(oedLateCharge_);
    rgrid->addWidget(late, 0, 2, 2, 2);

    auto* lblSecurity = new QLabel(qtr(N_("Security  :")), req);
    lblSecurity->setObjectName(QStringLiteral("lblSecurity"));
    chkSecProperty_ = NewCheck(req, "chkSecProperty", qtr(N_("the goods or property being purchased.")));
    chkSecOther_ = NewCheck(req, "chkSecOther", QString());
    oedSecAsset_ = new QLineEdit(req);
    oedSecAsset_->setObjectName(QStringLiteral("oedSecAsset"));
    oedSecAsset_->setMaxLength(25);
    auto* security = new QHBoxLayout;
    security->addWidget(chkSecProperty_);
    security->addSpacing(12);
    security->addWidget(chkSecOther_);
    security->addWidget(oedSecAsset_, 1);
    rgrid->addWidget(lblSecurity, 2, 0);
    rgrid->addLayout(security, 2, 1, 1, 3);

    auto* insurance = new QGroupBox(qtr(N_("Property Insurance Premium :")), req);
    insurance->setObjectName(QStringLiteral("gbxInsurance"));
    insuranceKinds_ = new QButtonGroup(insurance);
    insurance_ = {NewRadio(insurance, "rbCreditLife", qtr(N_("Credit Life"))),
                  NewRadio(insurance, "rbCreditDisability", qtr(N_("Credit Disability"))),
                  NewRadio(insurance, "rbBoth", qtr(N_("Credit Life && Disability")))};
    auto* ilayout = new QGridLayout(insurance);
    for (int i = 0; i < 3; ++i) {
        insuranceKinds_->addButton(insurance_[static_cast<std::size_t>(i)], i);
        ilayout->addWidget(insurance_[static_cast<std::size_t>(i)], 0, i);
    }
    auto* lblPremium = new QLabel(qtr(N_("Premium/Frequency:")), insurance);
    lblPremium->setObjectName(QStringLiteral("lblPremium"));
    oedInsurance_ = new QLineEdit(insurance);
    oedInsurance_->setObjectName(QStringLiteral("oedInsurance"));
    oedInsurance_->setMaxLength(20);
    ilayout->addWidget(lblPremium, 1, 0);
    ilayout->addWidget(oedInsurance_, 1, 1, 1, 2);
    rgrid->addWidget(insurance, 3, 0, 1, 4);

    auto* lblItemization = new QLabel(qtr(N_("Desire itemization of amount financed :")), req);
    lblItemization->setObjectName(QStringLiteral("lblItemization"));
    // Yes and No have no button group: radio buttons exclude each other among siblings of one
    // parent, so this widget of their own keeps them a pair.
    auto* itemization = new QWidget(req);
    auto* itemLayout = new QHBoxLayout(itemization);
    itemLayout->setContentsMargins(0, 0, 0, 0);
    rbAmtYes_ = NewRadio(itemization, "rbAmtYes", qtr(N_("Yes")));
    rbAmtNo_ = NewRadio(itemization, "rbAmtNo", qtr(N_(" No")));
    itemLayout->addWidget(rbAmtYes_);
    itemLayout->addWidget(rbAmtNo_);
    itemLayout->addStretch();
    rgrid->addWidget(lblItemization, 4, 0);
    rgrid->addWidget(itemization, 4, 1);

    auto* prepayment = new QGroupBox(qtr(N_("Prepayment :")), req);
    prepayment->setObjectName(QStringLiteral("gbxPrepayment"));
    auto* playout = new QHBoxLayout(prepayment);
    chkPrepaymtPenalty_ = NewCheck(prepayment, "chkPrepaymtPenalty", qtr(N_("May have to pay a penalty.")));
    chkPrepaymentRefund_ = NewCheck(prepayment, "chkPrepaymentRefund", qtr(N_("May be entitled to a refund.")));
    playout->addWidget(chkPrepaymtPenalty_);
    playout->addWidget(chkPrepaymentRefund_);
    playout->addStretch();
    rgrid->addWidget(prepayment, 4, 2, 1, 2);

    // Goes in behind the account dialog's first item; whatever followed that item moves below both
    // groups.
    layout_->insertWidget(1, creditor);
    layout_->insertWidget(2, req);
    // Three groups of fields in one dialog: rows close together, so that it fits a small screen.
    for (QGridLayout* g : findChildren<QGridLayout*>()) {
        g->setVerticalSpacing(2);
        g->setContentsMargins(6, 4, 6, 4);
    }
    layout_->setSpacing(4);
    resize(620, 550);

    // idClicked comes from user clicks, not from setChecked, so ShowValues calls
    // LateChargeKindChanged itself.
    connect(rbgLatecharge_, &QButtonGroup::idClicked, this, [this](int id) { LateChargeKindChanged(id); });
    if (auto* help = findChild<QPushButton*>(QStringLiteral("btnHelp"))) {
        // Drops every handler already on the button; otherwise one click would run the earlier one
        // as well.
        disconnect(help, &QPushButton::clicked, nullptr, nullptr);
        platform::ui::setHelpContext(help, kHelpContext);
        connect(help, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(kHelpContext); });
    }
    platform::ui::setHelpContext(this, kHelpContext);
}

TfrmAprInfo::~TfrmAprInfo() = default;

int TfrmAprInfo::exec()
{
    // Without a record there is nowhere to write on OK, so the dialog reports it and ends as if
    // cancelled.
    if (!record_) {
        platform::ui::showErrorText(this, qtr(N_("Programming error - data structures not initialized.")));
        return QDialog::Rejected;
    }
    return TfrmAccountInfo::exec();
}

void TfrmAprInfo::FormShow()
{
    if (!record_)
        return;
    // The dialog works on a copy: the caller's record changes only on OK.
    working_ = *record_;
    buffer_->SetRecord(&working_);
    // Comes after the copy, which would otherwise overwrite these captions with the caller's.
    TbufAprInfo::InitCaptions(working_);
    // Labels are found by name, the edit's name with its first three letters replaced by "lbl"; a
    // field without such a label is passed over.
    for (std::size_t i = 0; i < 13; ++i)
        if (auto* label = findChild<QLabel*>(QStringLiteral("lbl") + edit(i)->objectName().mid(3)))
            label->setText(q(working_.BorrowerCaptions[kBorrower[i].caption]));
    for (std::size_t i = 0; i < creditor_.size(); ++i)
        creditorLabels_[i]->setText(q(working_.CreditorCaptions[kCreditor[i].caption]));
    auto button = [this](const char* name, TAccntFormText text) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            b->setText(q(AccntFormText(text)));
    };
    button("btnHelp", TAccntFormText::Help);
    button("btnOK", TAccntFormText::OK);
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("btnCancel")))
        cancel->setText(qtr(N_("&Cancel")));
    button("btnReset", TAccntFormText::Reset);
    if (!working_.amtYes && !working_.amtNo)
        working_.amtNo = true;
    ShowValues();
    // Set before anything is edited, because EditAprInfo reads the kind after a Cancel too.
    buffer_->LateChargeKind = working_.rbgLatechargeIdx;
    setWindowTitle(qtr(N_("APR Disclosure Information")));
    buffer_->SetTitle(S(windowTitle()));
    edit(0)->setFocus();
}

// Brings the controls in line with working_, for the first showing and again after Reset, so it
// must also clear what the record leaves unset.
void TfrmAprInfo::ShowValues()
{
    for (std::size_t i = 0; i < 13; ++i)
        edit(i)->setText(q(working_.*kBorrower[i].member));
    for (std::size_t i = 0; i < creditor_.size(); ++i)
        creditor_[i]->setText(q(working_.*kCreditor[i].member));
    oedFilingFees_->SetNumericValue(working_.FilingFees);
    oedNonFiling_->SetNumericValue(working_.NonFiling);
    oedLateCharge_->SetNumericValue(working_.LateCharge);
    // Any index but 1 counts as a fixed amount: 0, -1 and 2 all select button 0, so button(kind)
    // always finds a button.
    const int kind = working_.rbgLatechargeIdx == 1 ? 1 : 0;
    rbgLatecharge_->button(kind)->setChecked(true);
    LateChargeKindChanged(kind);
    chkSecProperty_->setChecked(working_.SecProperty);
    chkSecOther_->setChecked(working_.SecOther);
    oedSecAsset_->setText(q(working_.SecAsset));
    const bool kinds[3] = {working_.CreditLife, working_.CreditDisability, working_.Both};
    for (std::size_t i = 0; i < 3; ++i)
        SetChecked(insuranceKinds_, insurance_[i], false);
    // Shows one kind at most: with CreditLife and Both set, Credit Life is checked, and the next
    // StoreControls reads Both as false.
    for (std::size_t i = 0; i < 3; ++i)
        if (kinds[i]) {
            SetChecked(insuranceKinds_, insurance_[i], true);
            break;
        }
    oedInsurance_->setText(q(working_.Insurance));
    rbAmtYes_->setChecked(working_.amtYes);
    // amtNo is not consulted: Yes wins when both are set, and No shows when neither is.
    rbAmtNo_->setChecked(!working_.amtYes);
    chkPrepaymtPenalty_->setChecked(working_.PrepaymtPenalty);
    chkPrepaymentRefund_->setChecked(working_.prepaymentRefund);
}

void TfrmAprInfo::StoreControls()
{
    // Starting from working_ carries over the parts without a control, such as the captions.
    TfrmAprInfoTransferClass r = working_;
    for (std::size_t i = 0; i < 13; ++i)
        r.*kBorrower[i].member = S(EditText(edit(i)));
    for (std::size_t i = 0; i < creditor_.size(); ++i)
        r.*kCreditor[i].member = S(EditText(creditor_[i]));
    r.FilingFees = static_cast<double>(oedFilingFees_->NumericValue());
    r.NonFiling = static_cast<double>(oedNonFiling_->NumericValue());
    r.LateCharge = static_cast<double>(oedLateCharge_->NumericValue());
    r.rbgLatechargeIdx = rbgLatecharge_->checkedId() == 1 ? 1 : 0;
    r.SecProperty = chkSecProperty_->isChecked();
    r.SecOther = chkSecOther_->isChecked();
    r.SecAsset = S(oedSecAsset_->text());
    r.CreditLife = insurance_[0]->isChecked();
    r.CreditDisability = insurance_[1]->isChecked();
    r.Both = insurance_[2]->isChecked();
    r.Insurance = S(oedInsurance_->text());
    r.amtYes = rbAmtYes_->isChecked();
    r.amtNo = rbAmtNo_->isChecked();
    r.PrepaymtPenalty = chkPrepaymtPenalty_->isChecked();
    r.prepaymentRefund = chkPrepaymentRefund_->isChecked();
    // Texts cut to their fields' widths on the way in.
    buffer_->CopyFrom(r);
    buffer_->LateChargeKind = working_.rbgLatechargeIdx;
}

void TfrmAprInfo::btnOKClick()
{
    // Comes first because the check below and both copies read working_; the caller's record is
    // still untouched if the check fails.
    StoreControls();
    // A premium text needs a kind of insurance: "20/month" with no kind chosen keeps the dialog
    // open. A kind without a premium passes.
    if (!working_.Insurance.empty() && !working_.CreditLife && !working_.CreditDisability && !working_.Both) {
        platform::ui::showErrorText(this, qtr(N_("Premium should be checked ")));
        insurance_[0]->setFocus();
        return;
    }
    // The account dialog's OK step: the borrower reaches the program's account record and its settings.
    TakeEdits();
    CopyAprInfoData(working_, *record_);
    CopyAprInfoCaptions(working_, *record_);
    // Commit works on the record buffer_ points at, so the caller's is lent for the call, once the
    // copies have filled it. Afterwards working_ is put back, so that a later StoreControls does
    // not write to the caller's record.
    buffer_->SetRecord(record_);
    buffer_->Commit(kSection);
    buffer_->SetRecord(&working_);
    accept();
}

void TfrmAprInfo::btnResetClick()
{
    // Only the dialog empties: the caller's record, the account record and the settings wait for OK.
    TfrmAccountInfo::btnResetClick();
    TbufAprInfo::Clear(working_);
    // Has to follow Clear, as it draws from working_; the other way round the old values would
    // stay on screen.
    ShowValues();
    buffer_->LateChargeKind = 0;
}

// Changes the sign only: 5.00 with "$" becomes 5.00 with "%", the number unconverted.
// buffer_->LateChargeKind follows later, in StoreControls.
void TfrmAprInfo::LateChargeKindChanged(int index)
{
    lblLateChargeSign_->setText(index == 1 ? QStringLiteral("%") : QStringLiteral("$"));
}

// Runs the dialog once on the caller's record, with loan and record handed over before exec(),
// which refuses to start without the record.
bool EditAprInfo(QWidget* owner, TfrmAprInfoTransferClass& record, const TLoanRec& loan, int* lateChargeKind)
{
    TfrmAprInfo dialog(owner);
    dialog.SetLoanRec(loan);
    dialog.SetAprInfoRec(&record);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Filled after a Cancel as well, so the return value has to be checked before the kind is
    // taken as confirmed.
    if (lateChargeKind)
        *lateChargeKind = dialog.GetLateChargeKind();
    return ok;
}
