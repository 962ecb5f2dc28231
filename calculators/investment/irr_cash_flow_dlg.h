// The Insert Cash Flow dialog of the IRR and NPV windows: a run of equal flows, evenly spaced.
#pragma once

#include <functional>
#include <string>

#include <QDialog>

#include "platform/types.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class TcoNumEdit;

class TirrCashFlowDlg : public QDialog {
    Q_OBJECT
public:
    explicit TirrCashFlowDlg(QWidget* owner);

    // Shows the dialog from StartDate (Monthly chosen); true on OK, with the fields below filled.
    bool Run();

    TDateTime StartDate = 0;
    int NumPmts = 0;
    int FreqIndex = 6;  // 1-based
    std::string Description;
    double Amount = 0;

    // Tests answer the dialog instead of a user: the function fills the fields and says OK or Cancel.
    static void setAnswer(std::function<bool(TirrCashFlowDlg&)> answer);

public slots:
    void btnOkClick();

private:
    TcoNumEdit* pedPV_ = nullptr;
    QComboBox* cbxDefaultPYR_ = nullptr;
    QDateEdit* dtStartDate_ = nullptr;
    TcoNumEdit* pedNumPmts_ = nullptr;
    QLineEdit* edtDesc_ = nullptr;
};
