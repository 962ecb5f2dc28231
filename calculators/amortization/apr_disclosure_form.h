// "APR Disclosure Information": who borrows, who lends and what the lender requires, before the APR
// disclosure prints. Edits the caller's record (the amortization window's, the cash-flow calculator's or
// its wizard's): the record, the program's account record and the settings change only when the user
// closes with OK; Cancel leaves them as they were, also after Reset.
#pragma once

#include <array>
#include <memory>

#include "calculators/amortization/global_buffers.h"
#include "shell/accnt_form.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TcoNumEdit;

class TfrmAprInfo : public TfrmAccountInfo {
    Q_OBJECT
public:
    explicit TfrmAprInfo(QWidget* parent = nullptr);
    ~TfrmAprInfo() override;

    void SetLoanRec(const TLoanRec& loan) { buffer_->SetLoanRec(loan); }
    // The record the dialog edits; it must outlive the dialog's showing.
    void SetAprInfoRec(TfrmAprInfoTransferClass* record) { record_ = record; }
    // The late-charge kind chosen: 0 "Fixed Amount", 1 "% of Payment".
    int GetLateChargeKind() const { return buffer_->LateChargeKind; }
    // The values the controls hold now (the working copy).
    const TfrmAprInfoTransferClass& Working() const { return working_; }

    int exec() override;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnResetClick() override;

private:
    void ShowValues();
    void StoreControls();
    void LateChargeKindChanged(int index);

    std::unique_ptr<TbufAprInfo> buffer_;
    TfrmAprInfoTransferClass* record_ = nullptr;
    TfrmAprInfoTransferClass working_;

    // Creditor's information, in the record's order: creditor, address 1, address 2, city, state, zip,
    // phone 1, phone 2, country, extension, loan officer.
    std::array<QLineEdit*, 11> creditor_{};
    std::array<QLabel*, 11> creditorLabels_{};
    TcoNumEdit* oedFilingFees_ = nullptr;
    TcoNumEdit* oedNonFiling_ = nullptr;
    TcoNumEdit* oedLateCharge_ = nullptr;
    QLabel* lblLateChargeSign_ = nullptr;
    QButtonGroup* rbgLatecharge_ = nullptr;
    QCheckBox* chkSecProperty_ = nullptr;
    QCheckBox* chkSecOther_ = nullptr;
    QLineEdit* oedSecAsset_ = nullptr;
    QButtonGroup* insuranceKinds_ = nullptr;
    std::array<QRadioButton*, 3> insurance_{};  // credit life, credit disability, both
    QLineEdit* oedInsurance_ = nullptr;
    QRadioButton* rbAmtYes_ = nullptr;
    QRadioButton* rbAmtNo_ = nullptr;
    QCheckBox* chkPrepaymtPenalty_ = nullptr;
    QCheckBox* chkPrepaymentRefund_ = nullptr;
};

// Shows the dialog over the caller's record; true when closed with OK (the record, the account record and
// the settings then hold what was typed). lateChargeKind, when given, receives the kind chosen.
bool EditAprInfo(QWidget* owner, TfrmAprInfoTransferClass& record, const TLoanRec& loan,
                 int* lateChargeKind = nullptr);
