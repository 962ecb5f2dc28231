// "Present Value (PV) of a Series Schedule": what a series of equal periodic cash flows is worth on a
// starting date at an assumed rate, with each cash flow's own present value.
#pragma once

#include <unordered_map>

#include "calculators/series/series_window.h"

class QComboBox;
class QDateEdit;
class TcoNumEdit;

class TcalcPVSeries : public TSeriesWindowOf<TbufPVSeries> {
    Q_OBJECT
public:
    explicit TcalcPVSeries(QWidget* owner = nullptr);
    ~TcalcPVSeries() override;

    TbufPVSeries& Buffer() { return *buffer_; }

protected:
    void BuildInputs(QWidget* page) override;
    void BuildLocalDefaults(QGroupBox* group, QGridLayout* layout) override;
    void LocalDefaultsToControls() override;
    void ControlsToLocalDefaults() override;
    std::vector<AdjustItem> AdjustItems() override;
    // The grid edits the cash flow's amount.
    void SetLineAmount(TTransactionClass& line, long double amount) const override { line.Advance = amount; }
    long double RegularAmount() const override;
    QWidget* FirstInput() const override;
    void FormToRec() override;
    void RecToForm() override;
    void CalculateBuffer() override { buffer_->Calculate(); }
    QStringList GridTitles() const override;
    void PrepareRows() override;
    void GridRow(const TTransactionClass& line, platform::ui::GridRowWriter& row) const override;
    std::vector<double> ColumnFractions() const override;
    std::string InputsText() const override { return buffer_->CopyText(); }
    std::string ScheduleText() const override;

private:
    // The running present value through each line, built before the grid is filled.
    std::unordered_map<const TTransactionClass*, long double> runningPV_;
    TcoNumEdit* oedCashFlowAmount_ = nullptr;
    QDateEdit* oedStartDate_ = nullptr;
    TcoNumEdit* oedNumPmts_ = nullptr;
    TcoNumEdit* oedRate_ = nullptr;
    QComboBox* cbxPYR_ = nullptr;
    QComboBox* cbxCmpPYR_ = nullptr;
    QComboBox* cbxDaysInYear_ = nullptr;
    TcoNumEdit* oedPV_ = nullptr;
    TcoNumEdit* oedTotCF_ = nullptr;
    TcoNumEdit* oedTotalYears_ = nullptr;
    // Options page: the default rate, payment period and compounding.
    TcoNumEdit* oedDefaultRate_ = nullptr;
    QComboBox* cbxDefaultPYR_ = nullptr;
    QComboBox* cbxDefaultCmpPYR_ = nullptr;
};
