// The internal-rate-of-return window.
#pragma once

#include "calculators/investment/cash_flows_calc.h"

// Binds the shared cash-flow window to the IRR buffer and supplies its copy text, printed page and
// settings dialog.
class TcalcIRR : public TcalcCashFlowsOf<TbufIRR> {
public:
    explicit TcalcIRR(QWidget* owner = nullptr);

protected:
    std::string CopyText() const override;
    void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const override;
    bool RunSettingsDialog() override;
};
