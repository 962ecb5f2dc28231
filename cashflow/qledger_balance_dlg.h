// The balance window of a computed schedule: the balance (with its principal and interest) right after the
// events of a date, or the date at which the balance reaches an amount; from its answer a balloon line
// that pays the balance off.
#pragma once

#include <QDialog>

#include "platform/types.h"

class QDateEdit;
class QLabel;
class QPushButton;
class TbufQLedger;
class TcoNumEdit;

class TfrmBalanceDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBalanceDlg(QWidget* parent = nullptr);

    // The schedule the dialog works on; must be set before it is shown and outlive it.
    void SetDocument(TbufQLedger* document) { document_ = document; }
    double Balance() const { return balance_; }
    TDateTime BalanceDate() const { return balanceDate_; }
    // Set when Create Balloon appended a line to the document.
    bool BalloonCreated() const { return balloonCreated_; }

    void btnCalculateClick();
    void btnBalloonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TbufQLedger* document_ = nullptr;
    double balance_ = 0;
    TDateTime balanceDate_ = 0;
    bool balloonCreated_ = false;
    QDateEdit* dtpBalanceDate_ = nullptr;
    TcoNumEdit* edtDateUnknown_ = nullptr;
    TcoNumEdit* edtBalance_ = nullptr;
    TcoNumEdit* edtPrincipalAmt_ = nullptr;
    TcoNumEdit* edtInterestAmt_ = nullptr;
    QLabel* lblPrincipal_ = nullptr;
    QLabel* lblInterest_ = nullptr;
    QPushButton* btnBalloon_ = nullptr;
};
