// "Annuity Schedule": a starting balance with level (or inflation-stepped) withdrawals or deposits at a
// rate, taxed; for withdrawals, how many the balance carries and the schedule of every one.
#pragma once

#include "calculators/series/series_window.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class TcoNumEdit;

class TcalcAnnuity : public TSeriesWindowOf<TbufAnnuity> {
    Q_OBJECT
public:
    explicit TcalcAnnuity(QWidget* owner = nullptr);
    ~TcalcAnnuity() override;

    TbufAnnuity& Buffer() { return *buffer_; }
    // The withdrawal and compounding frequencies this calculator can schedule together: compounding of
    // the withdrawal's own frequency, or continuous, daily or exact/simple compounding with any.
    static bool FrequenciesAgree(int withdrawalIndex, int compoundingIndex);

protected:
    void BuildInputs(QWidget* page) override;
    void BuildLocalDefaults(QGroupBox* group, QGridLayout* layout) override;
    void LocalDefaultsToControls() override;
    void ControlsToLocalDefaults() override;
    std::vector<AdjustItem> AdjustItems() override;
    int RateColumn() const override { return 3; }
    // The grid edits the line's signed cash flow.
    void SetLineAmount(TTransactionClass& line, long double amount) const override { line.Payment = amount; }
    long double RegularAmount() const override;
    long double RegularRate() const override;
    QWidget* FirstInput() const override;
    void FormToRec() override;
    void RecToForm() override;
    bool ReadyToCalculate() override;
    void CalculateBuffer() override { buffer_->Calculate(); }
    QStringList GridTitles() const override;
    void GridRow(const TTransactionClass& line, platform::ui::GridRowWriter& row) const override;
    std::vector<double> ColumnFractions() const override;
    std::string InputsText() const override { return buffer_->CopyText(); }
    std::string ScheduleText() const override { return buffer_->ScheduleCopyText(); }

private:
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
    // Options page: the default rate; payment method, compounding, payment period.
    TcoNumEdit* oedDefaultRate_ = nullptr;
    QComboBox* cbxDefaultPmtMthd_ = nullptr;
    QComboBox* cbxDefaultCmpPYR_ = nullptr;
    QComboBox* cbxDefaultPYR_ = nullptr;
};
