// "Initial Cash": the cash on hand at the start of the budget year, for the cash flows report.
#pragma once

#include <QDialog>

class QWidget;
class TcoNumEdit;

class TfrmInitialCash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInitialCash(QWidget* parent = nullptr);
    double GetInitialCash() const;
    // Sets the edit only when the value differs from the one shown, so that nothing is notified otherwise.
    void SetInitialCash(double value);
    TcoNumEdit* Edit() const { return oedInitialCash_; }

private:
    TcoNumEdit* oedInitialCash_ = nullptr;
};

// Asks for the amount; true when closed with OK. The amount is written back whatever closed the dialog: the
// caller keeps it only on true.
bool ShowInitialCashDialog(QWidget* parent, long double& amount);
