// "Non Financial Account and Loan Details": the borrower's account details and the loan's collateral and
// property, asked before each save and each schedule print. OK stores them in the records and in section
// "Loan"; "Skip" leaves both as they were.
#pragma once

#include <array>

#include "shell/accnt_form.h"

class TLoanRec;

class TfrmAmortDetails : public TfrmAccountInfo {
    Q_OBJECT
public:
    explicit TfrmAmortDetails(QWidget* parent = nullptr);
    void SetAccountInfo(TAccountInfo* account) { account_ = account; }
    void SetLoanRec(TLoanRec* loan) { loan_ = loan; }
    // Refuses with "Programming error - data structures not initialized." without an account record.
    int exec() override;

protected:
    void FormShow() override;
    void btnOKClick() override;
    void btnResetClick() override;

private:
    TAccountInfo* account_ = nullptr;
    TLoanRec* loan_ = nullptr;
    std::array<QLineEdit*, 9> loanEdits_{};
};
