// The points-and-fees window of a schedule's loan: the points paid (as a percentage or an amount), the
// days of prepaid interest and other charges, and the amount financed they leave, worked out as the user
// types. An Unknown loan amount or rate leaves what depends on it "Pending". The cash-flow window and the
// wizard fill it through its setters and read its values after OK.
#pragma once

#include <QDialog>
#include <QString>

#include "cashflow/qledger_dialog_values.h"

class QLineEdit;
class TcoNumEdit;

class TfrmPointsFeesDlg : public QDialog, public TPointsFeesValues {
    Q_OBJECT
public:
    explicit TfrmPointsFeesDlg(QWidget* parent = nullptr);

    void SetMoneyFormat(const QString& format);
    // "Unknown" (or a part of it) makes the loan amount the unknown.
    void SetLoanAmount(const QString& text);
    void SetPointsPercent(long double percent);
    void SetPrepaidInterestDays(int days);
    void SetOtherCharges(long double amount);
    // The points amount, the prepaid interest and the amount financed from the values.
    void UpdateAmounts();

    QString MoneyFormat, FixedMoneyFormat;
    static constexpr int kHelpContext = 1530;

    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loanChanged();
    void pointsAmountChanged();
    void showFigures();
    QString money(long double value) const;

    bool filling_ = false;
    TcoNumEdit* edtLoanAmount_ = nullptr;
    TcoNumEdit* edtPointsPct_ = nullptr;
    TcoNumEdit* edtPointsMoney_ = nullptr;
    TcoNumEdit* edtPrePaidInterestDays_ = nullptr;
    TcoNumEdit* edtOtherCharges_ = nullptr;
    QLineEdit* edtOddDaysInterest_ = nullptr;
    QLineEdit* edtOddDayIntAmount_ = nullptr;
    QLineEdit* edtFinancedAmount_ = nullptr;
};
