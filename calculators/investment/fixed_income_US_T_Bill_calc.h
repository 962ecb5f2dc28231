// The T-bill window: the price or the discount rate solved, the yield and the bond-equivalent yield; the
// number of days and the two dates follow each other.
#pragma once

#include "calculators/investment/fixed_income_calc.h"

class TcalcFixedIncomeUSTBill : public TcalcFixedIncomeOf<TbufUSTBill> {
public:
    explicit TcalcFixedIncomeUSTBill(QWidget* owner = nullptr);

protected:
    void DateChanged(const char* name) override;
    void FieldLeft(const char* name) override;

private:
    void NumDaysChanged();
};
