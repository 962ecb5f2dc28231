// "Present Value (PV) of a Series Schedule": what a series of equal periodic cash flows is worth on a
// starting date at an assumed rate, with each cash flow's own present value.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "calculators/series/series_window.h"

class QComboBox;
class QDateEdit;
class TcoNumEdit;

class TcalcPVSeries : public TSeriesScheduleWindow {
    Q_OBJECT
public:
    explicit TcalcPVSeries(QWidget* owner = nullptr);
    ~TcalcPVSeries() override;

    TbufPVSeries& Buffer() { return *buffer_; }
    // The record of the present value window that calculated last, while that window is open.
    static const TcalcPVSeriesTransferRec* LastCalculation();

protected:
    TSeriesScheduleBuffer& SeriesBuffer() override { return *buffer_; }
    void BuildInputs(QWidget* page) override;
    void FormToRec() override;
    void RecToForm() override;
    void CalculateBuffer() override;
    QStringList GridTitles() const override;
    void PrepareRows() override;
    QStringList GridRow(const TTransactionClass& line) const override;
    std::vector<double> ColumnFractions() const override;
    std::string InputsText() const override { return buffer_->CopyText(); }
    std::string ScheduleText() const override;

private:
    std::unique_ptr<TbufPVSeries> buffer_;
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
};
