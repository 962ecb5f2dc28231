// "Annuity Schedule": a starting balance with level (or inflation-stepped) withdrawals or deposits at a
// rate, taxed; for withdrawals, how many the balance carries and the schedule of every one.
#pragma once

#include <memory>

#include "calculators/series/series_window.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class TcoNumEdit;

class TcalcAnnuity : public TSeriesScheduleWindow {
    Q_OBJECT
public:
    explicit TcalcAnnuity(QWidget* owner = nullptr);
    ~TcalcAnnuity() override;

    TbufAnnuity& Buffer() { return *buffer_; }
    // The record of the annuity window that calculated last, while that window is open.
    static const TcalcAnnuityTransferRec* LastCalculation();
    // The withdrawal and compounding frequencies this calculator can schedule together: compounding of
    // the withdrawal's own frequency, or continuous, daily or exact/simple compounding with any.
    static bool FrequenciesAgree(int withdrawalIndex, int compoundingIndex);

protected:
    TSeriesScheduleBuffer& SeriesBuffer() override { return *buffer_; }
    void BuildInputs(QWidget* page) override;
    void FormToRec() override;
    void RecToForm() override;
    void CalculateBuffer() override;
    QStringList GridTitles() const override;
    QStringList GridRow(const TTransactionClass& line) const override;
    std::vector<double> ColumnFractions() const override;
    std::string InputsText() const override { return buffer_->CopyText(); }
    std::string ScheduleText() const override { return buffer_->ScheduleCopyText(); }

private:
    std::unique_ptr<TbufAnnuity> buffer_;
    TcoNumEdit* oedPV_ = nullptr;
    TcoNumEdit* oedWithdrawal_ = nullptr;
    QDateEdit* oedStartingDate_ = nullptr;
    TcoNumEdit* oedRate_ = nullptr;
    QComboBox* cbxPYR_ = nullptr;
    QComboBox* cbxCmpPYR_ = nullptr;
    QComboBox* cbxDaysInYear_ = nullptr;
    QComboBox* cbxPmtMthd_ = nullptr;
    TcoNumEdit* oedInflationRate_ = nullptr;
    TcoNumEdit* oedTaxRate_ = nullptr;
    TcoNumEdit* oedTotalPI_ = nullptr;
    TcoNumEdit* oedTotInt_ = nullptr;
    TcoNumEdit* oedTotalAfterTaxWithdrawal_ = nullptr;
    TcoNumEdit* oedTotPmts_ = nullptr;
    TcoNumEdit* oedTerm_ = nullptr;
    QLineEdit* oedEndingDate_ = nullptr;
};
