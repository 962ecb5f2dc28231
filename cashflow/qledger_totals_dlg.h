// The totals of a computed schedule by kind of event: advances and payments per event name, interest, and
// for schedules that carry unpaid interest the interest and principal paid.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <QDialog>

class QGroupBox;
class TTransactionsList;
class TcoNumEdit;

class TfrmTotals : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTotals(QWidget* parent = nullptr);

    // Everything must be set before the dialog shows. rows: the computed schedule (not owned); codes: the
    // event code of each input line (line 1 first); userNames: the six user loan/payment names, then the
    // six user deposit/withdrawal names.
    void SetTransactions(const TTransactionsList* rows) { rows_ = rows; }
    void SetLineCodes(std::vector<int> codes) { codes_ = std::move(codes); }
    void SetColumnLayout(int layout) { columnLayout_ = layout; }
    void SetReportKind(int kind) { reportKind_ = kind; }
    void SetUserNames(const std::array<std::string, 12>& names) { userNames_ = names; }

    // Sums the rows and lays the groups out; run when the dialog shows.
    void Prepare();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TTransactionsList* rows_ = nullptr;
    std::vector<int> codes_;
    int columnLayout_ = 0, reportKind_ = 1;
    std::array<std::string, 12> userNames_;
    std::array<QGroupBox*, 3> gbLoan_{}, gbPmt_{};
    std::array<TcoNumEdit*, 3> edtLoan_{}, edtPmt_{};
    QGroupBox *gbLoanTotal_ = nullptr, *gbPmtTotal_ = nullptr, *gbInterest_ = nullptr, *gbIntPaid_ = nullptr,
              *gbPrinPaid_ = nullptr;
    TcoNumEdit *edtTotalLoan_ = nullptr, *edtTotalPmt_ = nullptr, *edtInterest_ = nullptr, *edtIntPaid_ = nullptr,
               *edtPrinPaid_ = nullptr;
    QWidget *bvlLine1_ = nullptr, *bvlLine2_ = nullptr;
};
