// The net-present-value window.
#pragma once

#include "calculators/investment/cash_flows_calc.h"

class TcalcNetPV : public TcalcCashFlowsOf<TbufNPV> {
public:
    explicit TcalcNetPV(QWidget* owner = nullptr);

protected:
    std::string CopyText() const override;
    void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const override;
    bool RunSettingsDialog() override;
    long double LocalDefaultRate() const override { return buffer_->OptionsRec.DefaultRate; }
    // The rate is held as a float, so a long double set here comes back rounded to about seven
    // significant digits: 7.123456789 reads back as roughly 7.123457.
    void SetLocalDefaultRate(long double v) override { buffer_->OptionsRec.DefaultRate = static_cast<float>(v); }
};
