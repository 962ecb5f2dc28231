// "Adjust Regular Payments" and its kin: the schedule lines to adjust, three to a grid row, every period or
// once a year; values (and in the periodic grid dates) edited in place or copied over a range, and written
// into the schedule lines only with OK.
#pragma once

#include <string>

#include <QDialog>

#include "calculators/amortization/amort_adjustments.h"
#include "platform/widgets/string_grid.h"

class QLabel;

struct TPaymentsTransferRec {
    std::string Info;  // the hint line under the grid, at most 255 characters
};

struct TcbPaymentsDetail {
    TcbPaymentsDetail();
    TPaymentsTransferRec TransferRec;
};

class TfrmAdjustments : public QDialog, private platform::ui::GridHooks {
    Q_OBJECT
public:
    explicit TfrmAdjustments(QWidget* owner);
    // Fills the grid from the lines and shows the dialog modally; the modal result.
    int Execute(TTransactionsList* lines, std::uint8_t kind, int periodsPerYear, int selectedNumber, bool periodic);
    // Execute without showing, for a caller that shows the dialog itself.
    void Setup(TTransactionsList* lines, std::uint8_t kind, int periodsPerYear, int selectedNumber, bool periodic);
    void btnOKClick();
    void btnCopyClick();
    platform::ui::StringGrid& Grid() { return *sgAdjustments_; }
    TAdjustments& Core() { return core_; }

private:
    void ShowGrid();
    TAdjustmentEntry* EntryAt(int r, int c);
    bool fixedCell(int r, int c) override;
    bool editable(int r, int c) override;
    Qt::Alignment align(int r, int c) override;
    platform::ui::CellEditor editor(int r, int c) override;
    platform::ui::Verdict validate(int r, int c, QString& text) override;

    TcbPaymentsDetail buffer_;
    TAdjustments core_;
    std::uint8_t kind_ = akRegularPayments;
    bool periodic_ = true;
    int ppy_ = 12;
    platform::ui::StringGrid* sgAdjustments_ = nullptr;
    QLabel* lInfo_ = nullptr;
};
