// The debt reduction adviser's window: the debts, their current payback, the reduction methods, the plan's
// results, the analysis with its two charts and the Options page, over the buffer TbufDebtReduction.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "calculators/advisers_personal/debts_buffer.h"
#include "platform/report/prepared_report.h"
#include "shell/document_calculator.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TcoNumEdit;
class TReportDebtAdviser;

namespace platform::chart {
class Chart;
}
namespace platform::ui {
class PageControl;
class StringGrid;
}

class TadvDebtAdviser : public TDocumentCalculator<TbufDebtReduction> {
    Q_OBJECT
public:
    enum Page { pDebts = 0, pCurrPayBack = 1, pPlans = 2, pResults = 3, pAnalysis = 4, pOptions = 5 };
    // What the Debts page is doing with the entry fields.
    enum EditModes { emEditing = 0, emAdding = 1, emBrowsing = 2 };

    explicit TadvDebtAdviser(QWidget* owner = nullptr);
    ~TadvDebtAdviser() override;

    // Tests pin the day new plans are dated from; 0 takes today.
    static void PinDay(TDateTime day);

    TbufDebtReduction& Buffer() { return *buffer_; }
    // The four reports of the plan as it stands, ready to preview or print (the Print items show the
    // account dialog first, then one of these in the preview).
    platform::report::PreparedReport PrepareSummaryPage();
    platform::report::PreparedReport PrepareScheduleOnly();
    platform::report::PreparedReport PreparePaymentSchedule();
    platform::report::PreparedReport PrepareComprehensiveReport();
    int EditMode() const { return editMode_; }
    bool Modified();

protected:
    void FormToRecord() override;
    void RecordToForm() override;
    // A plan read from a document starts browsing its debts, in the document's order.
    void DocumentRead() override;
    // The plan shown (a document, the start, Reset): its debts browsed on the Debts page.
    void DocumentShown() override;
    void Print() override { PrintComprehensiveReport(); }
    // The debt being entered is taken (or dropped when it does not pass its checks) before the question, and
    // the selected lines go with the plan.
    void Closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class DebtGridLook;
    class ScheduleGridLook;
    struct MethodControls;

    // ---- building ----
    QWidget* BuildDebtsPage();
    QWidget* BuildCurrPaybackPage();
    QWidget* BuildPlansPage();
    QWidget* BuildResultsPage();
    QWidget* BuildAnalysisPage();
    QWidget* BuildOptionsPage();
    void BuildButtons(QWidget* central);
    void BuildMenus();
    platform::ui::StringGrid* BuildScheduleGrid(const char* name, int columns);

    // ---- window ----
    void LockButtons(bool locked);
    void UpdateTabs();
    bool PageLeaving(int from);
    void PageEntered(int page);
    void Step(int direction);
    void btnUndoClick();
    void btnCopyClick();
    void btnPrintClick();
    void mnuMinPmtdefaultstoCurrtPmtClick(bool checked);
    void mnuSettingsClick();

    // ---- debts ----
    void FillDebtGrid();
    void ShowDebtEntry();
    void ClearDebtEntry();
    void UpdateDebtButtons();
    void btnEditClick();
    void btnAddClick();
    void btnDeleteClick();
    void btnRemoveAllClick();
    void btnNewClick();
    void NewPlan();
    void CommitDebt();
    // The debt being edited shown again as it is, browsing.
    void DropDebtEdit();
    void ReapplyPriority();
    void SortGrid(int column);
    void RenameDebtPickers();
    void EntryToRecord();
    void EntryExit(QWidget* field);
    void CheckDueDay();
    void chkMinimumPaymentClick();
    void UpdateTotals();
    TLoanClass* DebtOfRow(int row);
    void SelectRow(int row);
    bool StartsEdit(QWidget* field);

    // ---- methods, payback, results ----
    void MethodClicked(QCheckBox* sender);
    void UpdateMethodRules(QCheckBox* sender);
    void UpdateExtraSwitches(QObject* sender);
    void ConsolidationOptionClicked();
    void ShowMethodSummary();
    void ShowCurrentPayback();
    void ShowReductionResults();
    void RunCurrentPayback();
    void RunPlan();
    void FillScheduleGrid(int index, platform::ui::StringGrid* grid);
    void FillDebtLists(QComboBox* list, int& index, int fallback);
    void ShowAnalysis();
    void ApplyGridBanding();
    std::vector<std::string> SelectorLines(const QComboBox* list) const;

    // ---- reports ----
    void PrintSummaryPage();
    void PrintScheduleOnly();
    void PrintPaymentSchedule();
    void PrintComprehensiveReport();
    void PrepareReportSchedules();
    TDebtReportRequest ReportRequest() const;
    platform::report::PreparedReport PrepareReport(TDebtReport kind, const char* templateName);
    // zoom as ReportPreview::setZoom: 0 opens at the page width.
    void ShowReport(platform::report::PreparedReport prepared, double zoom = 0);

    // ---- documents ----
    void TakeTypedValues();

    std::unique_ptr<TReportDebtAdviser> report_;
    TDebtAdviserWindowRecord rec_;
    TMonthlyTransactionslist monthlyTable_;
    std::unique_ptr<DebtGridLook> debtLook_;
    std::unique_ptr<ScheduleGridLook> scheduleLook_;

    TLoanClass* currentDebt_ = nullptr;
    int editMode_ = emBrowsing;
    int currentDebtRow_ = 1;
    QPointer<QWidget> lastKeyControl_;
    int paybackView_ = 0;
    int paybackDebtIndex_ = -1, resultDebtIndex_ = -1;
    bool showing_ = false;
    bool committing_ = false;
    bool columnSorted_ = false;  // the user sorted the grid by a title (or the document did)

    platform::ui::PageControl* pages_ = nullptr;
    // Debts page
    QLineEdit* edNameOfDebt_ = nullptr;
    TcoNumEdit *edCurrentPayment_ = nullptr, *edDebtBalance_ = nullptr, *edInterestRate_ = nullptr,
               *edMinimumPaymentPercent_ = nullptr, *edMinimumPayment_ = nullptr, *edPmtDueDay_ = nullptr;
    QComboBox* cbxCmpPYR_ = nullptr;
    QCheckBox* chkMinimumPayment_ = nullptr;
    QLabel* lMinimumPayment_ = nullptr;
    QLabel *lNoOfDebts_ = nullptr, *lTotalBalance_ = nullptr, *lTotalMinPmt_ = nullptr, *lTotalCurrPmt_ = nullptr;
    QPushButton *btnAdd_ = nullptr, *btnSave_ = nullptr, *btnUndoDebt_ = nullptr, *btnDelete_ = nullptr,
                *btnRemoveAll_ = nullptr, *btnNew_ = nullptr;
    platform::ui::StringGrid* sgDebts_ = nullptr;
    std::vector<QWidget*> entryFields_;
    // Current Payback page
    QComboBox* cbxDebtDes_ = nullptr;
    QRadioButton *rbCurrentPayment_ = nullptr, *rbMinimumPayment_ = nullptr;
    platform::ui::StringGrid* sgCurrPayback_ = nullptr;
    std::array<QLabel*, 5> paybackLabels_{};
    // Methods page
    std::unique_ptr<MethodControls> m_;
    // Results page
    QComboBox* cbxDebtDesResult_ = nullptr;
    platform::ui::StringGrid* sgResults_ = nullptr;
    std::array<QLabel*, 5> resultLabels_{};
    // Analysis page
    std::vector<QLineEdit*> analysisValues_;
    platform::chart::Chart *chtTerm_ = nullptr, *chtInterest_ = nullptr;
    // Bar and menus
    QPushButton *btnPrior_ = nullptr, *btnNext_ = nullptr, *btnPrint_ = nullptr, *btnCopy_ = nullptr,
                *btnReset_ = nullptr, *btnUndo_ = nullptr;
    QAction *mnuPrint_ = nullptr, *mnuPaymentSchedule_ = nullptr, *mnuMinPmt_ = nullptr, *mnuResult_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction *mnuSummaryPage_ = nullptr, *mnuThisScheduleOnly_ = nullptr;
};
