// The net-present-value window.
#pragma once

#include "calculators/investment/cash_flows_calc.h"

class TcalcNetPV : public TcalcCashFlowsBase {
public:
    explicit TcalcNetPV(QWidget* owner = nullptr);
    TbufNPV& Buffer() { return buffer_; }

protected:
    void CalculateBuffer() override { buffer_.Calculate(); }
    std::string CopyText() const override;
    void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const override;
    bool SaveDocument(const std::string& path) override { return buffer_.SaveToFile(path); }
    bool LoadDocument(const std::string& path) override { return buffer_.LoadFromFile(path); }
    void StartFromLast() override {}
    void LocalDefaults() override { buffer_.ApplyLocalDefaults(); }
    void GlobalDefaults() override { buffer_.ApplyGlobalDefaults(); }
    void PublisherValues() override;
    void CopyInputsFrom(const TcalcCashFlowsBase& other) override;
    bool RunSettingsDialog() override;
    long double LocalDefaultRate() const override { return buffer_.OptionsRec.DefaultRate; }
    void SetLocalDefaultRate(long double v) override { buffer_.OptionsRec.DefaultRate = static_cast<float>(v); }

private:
    TbufNPV buffer_;
};
