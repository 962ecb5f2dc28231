// "Initial Interest Only": how many of the loan's first periods collect no principal. "X" closes it
// without OK.
#pragma once

#include <array>
#include <string>

#include "calculators/amortization/amort_balloon_form.h"

struct TfrmIntOnlyPeriodsTransferRec {
    std::array<std::string, 2> Texts;
};
struct TcbIntOnlyPeriods {
    TcbIntOnlyPeriods();
    TfrmIntOnlyPeriodsTransferRec TransferRec;
};

class TfrmIntOnlyPeriods : public TfrmAmortValue {
    Q_OBJECT
public:
    explicit TfrmIntOnlyPeriods(QWidget* owner);
    int Execute(int periods) { return Run(periods); }
    // Rounded to a whole count.
    int IntOnlyPeriods() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TcbIntOnlyPeriods buffer_;
};
