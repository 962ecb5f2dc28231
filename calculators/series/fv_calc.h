// "Future Value (FV) Schedule": an opening balance and regular deposits at a rate, taxed and deflated,
// with the schedule of every deposit.
#pragma once

#include <array>
#include <memory>

#include "calculators/series/series_window.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QDateEdit;
class QLineEdit;
class TcoNumEdit;

class TcalcFVSchd : public TSeriesWindowOf<TbufFV> {
    Q_OBJECT
public:
    explicit TcalcFVSchd(QWidget* owner = nullptr);
    ~TcalcFVSchd() override;

    TbufFV& Buffer() { return *buffer_; }

protected:
    void BuildInputs(QWidget* page) override;
    void BuildLocalDefaults(QGroupBox* group, QGridLayout* layout) override;
    void LocalDefaultsToControls() override;
    void ControlsToLocalDefaults() override;
    std::vector<AdjustItem> AdjustItems() override;
    int RateColumn() const override { return 4; }
    long double RegularAmount() const override;
    long double RegularRate() const override;
    QWidget* FirstInput() const override;
    void FormToRec() override;
    void RecToForm() override;
    void CalculateBuffer() override;
    QStringList GridTitles() const override;
    void GridRow(const TTransactionClass& line, platform::ui::GridRowWriter& row) const override;
    std::vector<double> ColumnFractions() const override;
    std::string InputsText() const override { return buffer_->CopyText(); }
    std::string ScheduleText() const override;

private:
    void ShowDayName();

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
    // Options page: rate, marginal tax rate, inflation rate; payment period, compounding, payment method,
    // days in year, starting date.
    std::array<TcoNumEdit*, 3> defaultRates_{};
    std::array<QComboBox*, 5> defaultLists_{};
};
