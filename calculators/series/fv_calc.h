// "Future Value (FV) Schedule": an opening balance and regular deposits at a rate, taxed and deflated,
// with the schedule of every deposit.
#pragma once

#include <array>
#include <memory>

#include "calculators/series/series_window.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class TcoNumEdit;

class TcalcFVSchd : public TSeriesScheduleWindow {
    Q_OBJECT
public:
    explicit TcalcFVSchd(QWidget* owner = nullptr);
    ~TcalcFVSchd() override;

    TbufFV& Buffer() { return *buffer_; }
    // The record of the future value window that calculated last, while that window is open.
    static const TcalcFVTransferRec* LastCalculation();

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
    std::string ScheduleText() const override;

private:
    void ShowDayName();

    std::unique_ptr<TbufFV> buffer_;
    TcoNumEdit* oedPV_ = nullptr;
    TcoNumEdit* oedNumPmts_ = nullptr;
    TcoNumEdit* oedRate_ = nullptr;
    TcoNumEdit* oedDeposit_ = nullptr;
    QDateEdit* oedStartingDate_ = nullptr;
    QLineEdit* oedStartingDay_ = nullptr;
    QComboBox* cbxPYR_ = nullptr;
    QComboBox* cbxCmpPYR_ = nullptr;
    QComboBox* cbxDaysInYear_ = nullptr;
    QComboBox* cbxPmtMthd_ = nullptr;
    TcoNumEdit* oedMarginalTaxRate_ = nullptr;
    TcoNumEdit* oedInflationRate_ = nullptr;
    // future value, invested, interest, taxes paid, inflation loss, net future value, years
    std::array<TcoNumEdit*, 7> results_{};
    QLineEdit* oedEndingDate_ = nullptr;
};
