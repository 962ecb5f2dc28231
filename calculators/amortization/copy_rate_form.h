// "Interest Rate Copy": collects a rate and a first and last period; the caller checks the range and copies.
#pragma once

#include <array>
#include <string>

#include "calculators/amortization/copy_amount_form.h"

// The title and the label texts: rate, first period, last period.
struct TbufCopyRate {
    TbufCopyRate();
    std::string Title;
    std::array<std::string, 3> Labels;
};

class TfrmCopyRate : public TfrmCopyPeriods {
    Q_OBJECT
public:
    explicit TfrmCopyRate(QWidget* owner);
    void SetValues(int copyFrom, int copyTo, double rate);
    // In percent, as typed.
    double GetRate() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TbufCopyRate buffer_;
    TcoNumEdit* oedRate_ = nullptr;
};
