// "Period Details": one schedule line at a time on a private copy, with extra payments, advances and rate
// changes inserted where a change calls for one and amounts copied over a range. Only OK hands the copy to
// the caller; Cancel leaves the schedule as it was when the dialog opened, also after Prior.
#pragma once

#include <QDialog>

#include "calculators/amortization/amort_trans_detail.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TcoNumEdit;

class TfrmAmortDetail : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAmortDetail(QWidget* owner = nullptr);
    // Raises schedule error 1003 or 1032 without lines.
    void Setup(TTransactionsList& lines, int index, int periodsPerYear, bool ratesEditable, bool paymentsEditable);
    const TbufAmortCFDetail& Buffer() const { return buffer_; }

    void btnPriorClick();
    void btnNextClick();
    void btnOKClick();
    void CopyAmount(int which);  // 0 regular payments, 1 extra payments, 2 advances

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRecord();
    void StoreRecord();
    bool DateAccepted();

    TbufAmortCFDetail buffer_;
    int periodsPerYear_ = 12;
    bool ratesEditable_ = true, paymentsEditable_ = true;
    QLineEdit* oedPmtNo_ = nullptr;
    QDateEdit* oedDate_ = nullptr;
    TcoNumEdit* oedPayment_ = nullptr;
    TcoNumEdit* oedExtraPmt_ = nullptr;
    TcoNumEdit* oedfltAdvance_ = nullptr;
    TcoNumEdit* oedRate_ = nullptr;
    std::array<TcoNumEdit*, 10> shown_{};  // the read-only figures
    QCheckBox* cbxCalcPmt_ = nullptr;
    QCheckBox* chbxAnnual_ = nullptr;
    QPushButton* btnPrior_ = nullptr;
    QPushButton* btnNext_ = nullptr;
    QPushButton* btnCopyAmount_ = nullptr;
};

// Shows the details of line index (0-based) of the lines; true when closed with OK (the lines then hold the
// edits). rateChangeLine receives the line whose rate the dialog changed, -1 when no rate changed.
bool ShowPeriodDetails(QWidget* owner, TTransactionsList& lines, int index, int periodsPerYear, bool ratesEditable,
                       bool paymentsEditable, int* rateChangeLine);
