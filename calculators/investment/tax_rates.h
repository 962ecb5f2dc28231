// The Tax Rates dialog of the bond window: the federal and the state and local rates on income and on
// capital gains, in percent.
#pragma once

#include <functional>

#include <QDialog>

class TcoNumEdit;

class TfrmTaxRates : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTaxRates(QWidget* owner);

    // The rates shown when the dialog opens.
    void SetRates(double StateIncome, double FedIncome, double StateCapGains, double FedCapGains);
    // Shows the dialog; true after OK, when the four rates hold what was typed. Cancel leaves them as set.
    bool Run();
    double StateIncome = 0, FedIncome = 0, StateCapGains = 0, FedCapGains = 0;

    // Tests answer the dialog: the function types into the edits and says OK (true) or Cancel.
    static void setAnswer(std::function<bool(TfrmTaxRates&)> answer);

public slots:
    void btnCloseClick();

private:
    TcoNumEdit *oedFedIncome_ = nullptr, *oedStateIncome_ = nullptr, *oedFedCapGains_ = nullptr,
               *oedStateCapGains_ = nullptr;
};
