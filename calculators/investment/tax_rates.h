// The Tax Rates dialog of the bond window: the federal and the state and local rates on income and on
// capital gains, in percent.
#pragma once

#include "calculators/investment/bond_detail_dialog.h"

class TcoNumEdit;

class TfrmTaxRates : public TBondDetailDialog<TfrmTaxRates> {
    Q_OBJECT
public:
    explicit TfrmTaxRates(QWidget* owner);

    // The rates shown when the dialog opens.
    void SetRates(double StateIncome, double FedIncome, double StateCapGains, double FedCapGains);
    // After OK the four rates hold what was typed; Cancel leaves them as set.
    double StateIncome = 0, FedIncome = 0, StateCapGains = 0, FedCapGains = 0;

public slots:
    void btnCloseClick();

private:
    TcoNumEdit *oedFedIncome_ = nullptr, *oedStateIncome_ = nullptr, *oedFedCapGains_ = nullptr,
               *oedStateCapGains_ = nullptr;
};
