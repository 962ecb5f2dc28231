// "Amortization Schedule Summary": the computed loan summarized through a period or a date, with the
// interest the extra payments saved, their future value, the taxes saved and the discounted payments to
// come; Copy and Print. Its four inputs are kept in section "AmortSum".
#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "calculators/amortization/amort_summary_buffer.h"

class QDateEdit;
class QLabel;
class TbufFlexAmort;
class TcoNumEdit;

class TfrmAmortSum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAmortSum(QWidget* owner = nullptr);
    ~TfrmAmortSum() override;

    void SetAmortBuffer(const TbufFlexAmort* loan) { loan_ = loan; }
    int exec() override;

    void btnCalcClick();
    void btnCopyClick();
    void btnPrintClick();
    const TbufAmortSummary& Summary() const { return *buffer_; }

protected:
    void done(int result) override;

private:
    void StoreRecord();
    void ShowRecord();

    const TbufFlexAmort* loan_ = nullptr;
    std::unique_ptr<TbufAmortSummary> buffer_;
    TcoNumEdit* oedPeriod_ = nullptr;
    QDateEdit* oedDate_ = nullptr;
    TcoNumEdit* oedDiscountRate_ = nullptr;
    TcoNumEdit* oedTaxRate_ = nullptr;
    std::array<TcoNumEdit*, TfrmAmortSumTransferRec::ResultCount> results_{};
    std::array<QLabel*, 17> labels_{};
};

// Shows the summary of the loan modally; true only when it closed with OK.
bool ShowAmortSummary(const TbufFlexAmort& loan);
