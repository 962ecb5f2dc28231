// "Rate and Amount Adjust": the schedule's amounts or rates listed once a year or for every period, typed
// over or copied over a range of lines, and written into the caller's list on OK.
#pragma once

#include <vector>

#include <QDialog>

#include "calculators/series/cashflow_adjust.h"
#include "platform/widgets/string_grid.h"

class QPushButton;

class TfrmEditCashFlowRate : public QDialog, private platform::ui::GridHooks {
    Q_OBJECT
public:
    explicit TfrmEditCashFlowRate(QWidget* parent = nullptr);
    // The buffer over the list (read until OK) and the grid filled.
    void SetUp(std::vector<TCashFlowRateClass>* source, int periodsPerYear, bool periodic, bool ratesMode);
    TbufEditCashFlowRate& Buffer() { return buffer_; }
    platform::ui::StringGrid& Grid() { return *tblAdjust_; }

    void btnCloseClick();
    void btnCopyClick();
    void PopulateGrid();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void AssignHeaderStrings();
    QString ValueText(int index) const;
    // Grid hooks: only the value column of a listed line is edited; a number replaces the line's value.
    bool editable(int r, int c) override;
    Qt::Alignment align(int r, int c) override;
    platform::ui::CellEditor editor(int r, int c) override;
    platform::ui::Verdict validate(int r, int c, QString& text) override;

    TbufEditCashFlowRate buffer_;
    std::vector<TCashFlowRateClass>* source_ = nullptr;
    platform::ui::StringGrid* tblAdjust_ = nullptr;
    QPushButton* btnCopy_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

// The dialog over the list's amounts (EditCashFlowAmounts) or rates (EditCashFlowRates), one line a year
// unless periodic; true when it closed with OK, the list then holding the new values.
bool EditCashFlowAmounts(QWidget* owner, std::vector<TCashFlowRateClass>& list, int periodsPerYear, bool periodic);
bool EditCashFlowRates(QWidget* owner, std::vector<TCashFlowRateClass>& list, bool periodic);
