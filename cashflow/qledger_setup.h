// The setup window of a cash-flow schedule: how it is entered (Input), computed (Compute) and reported
// (Report), and which event names the event list offers (Event). It works on its own copy of the
// settings: the caller copies the document's settings in, shows it on a tab and copies them back after
// OK. It reads the document's lines for the compute-method checks, and Reset reloads the document's
// stored settings. The cash-flow window and the wizard open it alike.
#pragma once

#include <array>
#include <functional>

#include <QDialog>
#include <QString>
#include <QStringList>

#include "cashflow/qledger_dialog_values.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class IQLedgerSettings;

class TfrmSetup : public QDialog, public TSetupValues {
    Q_OBJECT
public:
    explicit TfrmSetup(QWidget* parent = nullptr);

    // The document whose lines the compute-method checks read and whose stored settings Reset reloads.
    TbufQLedger* Document = nullptr;
    // Where Reset reads the stored settings from.
    IQLedgerSettings* Store = nullptr;

    // The document's thirteen compounding names and its full event-name list.
    void SetCompoundingNames(const QStringList& names);
    void SetEventNames(const QStringList& names);
    void SetUserLoanPmtNames(const TEventNames& names);
    void SetUserDepositWithdrawNames(const TEventNames& names);
    // 0 Input, 1 Compute, 2 Report, 3 Event.
    void SetPage(int page);
    int Page() const;
    int HelpContext() const;

    // The report layout windows of the Report tab, each on this window's copy of the values: true when
    // it closed with OK. A window not given leaves its button off.
    using LayoutDialog = std::function<bool(QWidget* owner, TSetupValues& values)>;
    static LayoutDialog HeaderFooterDialog, FontsDialog, MarginsDialog, ReportRangeDialog;

    void btnOkClick();
    void btnResetClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildInputTab();
    QWidget* buildComputeTab();
    QWidget* buildReportTab();
    QWidget* buildEventTab();
    // The controls from the values (Reset: from the document's reloaded settings).
    void showValues();
    void computeMethodChosen(int index);
    void oddDaysChosen(int index);
    void includeClicked(bool loans);
    void nameEdited(bool loans, int edit);
    void enableCanadian();
    void setNameEnabled(QLineEdit* edit, bool on);
    std::array<QLineEdit*, 6>& names(bool loans) { return loans ? loanNames_ : depositNames_; }

    int previousComputeMethod_ = 0;
    int oddDaysShown_ = 0;
    QTabWidget* pgcSetup_ = nullptr;
    QComboBox *cbCompoundSetup_ = nullptr, *cbEventSetup_ = nullptr;
    QRadioButton *rbOnePeriod_ = nullptr, *rbSameDate_ = nullptr;
    QCheckBox *cbxWholeDollar_ = nullptr, *cbxLineOneLoan_ = nullptr;
    QLineEdit* edtDirName_ = nullptr;
    QComboBox *cbCompute_ = nullptr, *cbxDaysPerYear_ = nullptr, *cbCanadianBasis_ = nullptr, *cbOddDays_ = nullptr;
    QComboBox *cbxLongInterestPmtMthd_ = nullptr, *cbxShortInterestPmtMthd_ = nullptr;
    QWidget *lblCanadianBasis_ = nullptr, *lblOddDays_ = nullptr;
    std::array<QCheckBox*, 10> information_{};
    std::array<QCheckBox*, 5> rates_{};
    QCheckBox* cbxUserEvent_ = nullptr;
    std::array<QRadioButton*, 3> rounding_{}, cashFlow_{};
    QComboBox* cbFiscalYearEnd_ = nullptr;
    QCheckBox *cbxStandard_ = nullptr, *cbxLoan_ = nullptr, *cbxDeposit_ = nullptr, *cbxSaveAll_ = nullptr;
    std::array<QLineEdit*, 6> loanNames_{}, depositNames_{};
    std::array<QPushButton*, 4> layoutButtons_{};
};
