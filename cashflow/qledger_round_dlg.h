// Where the rounding amount of a calculated schedule goes: the last payment, the first loan, a balloon, an
// open balance, or the last interest amount.
#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QGroupBox;
class QLabel;

class TfrmRoundingDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRoundingDlg(QWidget* parent = nullptr);

    // Set before showing: the rounding amount of the last calculation, the target code (0 last payment,
    // 1 first loan, 2 balloon, 3 a specific line, 4 open balance, 5 ignore) and the three event names.
    double LastRoundingAmount = 0;
    int RoundingChoice = 0;
    QString FirstLoanName, LastPaymentName, BalloonName;

    // The choice the selected item stands for (what OK stores).
    int SelectedChoice() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* rgRounding_ = nullptr;
    QButtonGroup* items_ = nullptr;
    QLabel* lRoundingMessage_ = nullptr;
};
