// The discounted or zero-coupon bond window: the price or the discount rate solved, the yields, the
// simple-interest equivalent and the discount as an amount.
#pragma once

#include "calculators/investment/fixed_income_calc.h"

class TcalcFixedIncomeZeroDiscountCoupon : public TcalcFixedIncomeOf<TbufZeroDiscount> {
public:
    explicit TcalcFixedIncomeZeroDiscountCoupon(QWidget* owner = nullptr);

protected:
    void DateLeft(const char* name) override;
    void AfterCalc() override;
};
