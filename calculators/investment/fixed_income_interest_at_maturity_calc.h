// The interest-at-maturity (CD) window: the price or the yield solved, the dirty price, the accrued interest
// and the interest paid at maturity.
#pragma once

#include "calculators/investment/fixed_income_calc.h"

class TcalcFixedIncomeInterestAtMaturity : public TcalcFixedIncomeOf<TbufInterestAtMaturity> {
public:
    explicit TcalcFixedIncomeInterestAtMaturity(QWidget* owner = nullptr);

protected:
    void DateLeft(const char* name) override;
    // The dirty price.
    double AccrualPrice() const override;
};
