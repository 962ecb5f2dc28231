// "One Time Fees": the total of the loan's one-time fees (application, credit check and the like).
#pragma once

#include <array>
#include <string>

#include "calculators/amortization/amort_balloon_form.h"

struct TFrmOneTimeFeesTransferRec {
    std::array<std::string, 2> Texts;
};
struct TcbOneTimeFees {
    TcbOneTimeFees();
    TFrmOneTimeFeesTransferRec TransferRec;
};

class TfrmOneTimeFees : public TfrmAmortValue {
    Q_OBJECT
public:
    explicit TfrmOneTimeFees(QWidget* owner);
    int Execute(long double total) { return Run(total); }
    long double OneTimeFees() const { return Kept(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TcbOneTimeFees buffer_;
};
