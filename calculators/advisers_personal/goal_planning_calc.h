// The goal planning adviser window: three guided pages of inputs (assumptions, the goal, the savings
// plan), Calc on Next from the third, then the schedule by plan year, three charts and the report, over
// the goal planning buffer, on the document calculator base.
#pragma once

#include <array>
#include <memory>

#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "shell/document_calculator.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TcoNumEdit;
namespace platform::chart {
class Chart;
}
namespace platform::ui {
class PageControl;
class StringGrid;
class YearTabs;
}

class TadvGoalPlanning : public TDocumentCalculator<TbufGoalPlanning> {
    Q_OBJECT
public:
    enum Page { pgInitialAssumptions, pgSetUpTheGoal, pgCreateSavingsPlan, pgCashFlowSchedule, pgCharts, pgOptions };
    static constexpr int kHelpContext = 5330;
    static constexpr int kOptionsHelpContext = 301;

    explicit TadvGoalPlanning(QWidget* owner = nullptr);
    ~TadvGoalPlanning() override;

    TbufGoalPlanning& Buffer() { return *buffer_; }
    // The screen's inputs into the buffer's plan, and back.
    void FormToRecord() override;
    void RecordToForm() override;

    void btnNextClick();
    void btnPriorClick();
    void btnUndoClick();
    void btnCopyClick();
    void btnPrintClick();
    // Shows the rows of the tab: all of them, or one plan year.
    void YearsChange(int index);
    void DrawCharts();
    // The page shown and its help topic.
    int HelpContext() const;

protected:
    void OptionsFromForm() override;
    void OptionsToForm() override;
    // A plan read from a document brings its schedule rows.
    void DocumentRead() override;
    void ShowStartPage() override;
    void Print() override { btnPrintClick(); }

private:
    QWidget* BuildAssumptionsPage();
    QWidget* BuildGoalPage();
    QWidget* BuildSavingsPage();
    QWidget* BuildSchedulePage();
    QWidget* BuildChartsPage();
    QWidget* BuildOptionsPage();
    void BuildButtons(class QBoxLayout* box);
    void BuildMenus();
    QLabel* CaptionLabel(EGoalCaption caption);
    void SetCaptions();
    void ShowCaptionLists(const TGoalPlanningWindowRecord& record);
    void ShowPlan();

    void PageLeaving(int page);
    void PageEntered(int page);
    void GoTo(int page);
    void SetNextCaption(const QString& caption);
    void LockButtons(bool locked);
    // The enabling rules of the inputs, run after the window filled them.
    void RefreshInputStates();
    void StartDateClicked();
    void YearsUntilClicked();
    void InputEdited();

    void Calculate();
    void BuildYearTabs();
    void ShowAllScheduleRows();
    void FillScheduleGrid();

    // The shown results belong to the shown inputs: Print then prints them as they stand.
    bool calculated_ = false;
    int startMonth_ = 1;
    int firstShownRow_ = 0;

    platform::ui::PageControl* pages_ = nullptr;
    QPushButton *btnPrior_ = nullptr, *btnNext_ = nullptr, *btnPrint_ = nullptr, *btnCopy_ = nullptr,
                *btnReset_ = nullptr, *btnUndo_ = nullptr, *btnHelp_ = nullptr;
    QAction *mnuPrior_ = nullptr, *mnuNext_ = nullptr;
    std::array<QLabel*, kGoalCaptionCount> captions_{};
    TcoNumEdit *oedAvgDepositIncrease_ = nullptr, *oedEstimatedAnnualInflationRate_ = nullptr,
               *oedWithdrawInterestOnly_ = nullptr, *oedPeriodicWithdrawalAmt_ = nullptr,
               *oedYearsUntilWithdrawalStarts_ = nullptr, *oedNumberofWithdrawals_ = nullptr,
               *oedWithdrawalRateofReturn_ = nullptr, *oedPV_ = nullptr, *oedPeriodicDepositAmt_ = nullptr,
               *oedNumberofDeposits_ = nullptr, *oedSavingRateOfReturn_ = nullptr;
    QRadioButton *rbAdjustDepositAnnually_ = nullptr, *rbAdjustDepositPeriodically_ = nullptr,
                 *rbAdjustWithdrawalAnnually_ = nullptr, *rbAdjustWithdrawalPeriodically_ = nullptr;
    std::array<QComboBox*, kGoalChoiceCount> lists_{};  // the six choice boxes
    QCheckBox *chkStartDate_ = nullptr, *chkYearsUntilWithdrawal_ = nullptr;
    QDateEdit *oedWithdrawalStartDate_ = nullptr, *oedDepositsStartOnDate_ = nullptr;
    QLabel* lOr_ = nullptr;
    platform::ui::StringGrid* sgCF_ = nullptr;
    platform::ui::YearTabs* years_ = nullptr;
    QTabWidget* chartPages_ = nullptr;
    platform::chart::Chart *chtSavingsPlan_ = nullptr, *chtGoalCashFlow_ = nullptr, *chtRunningTotals_ = nullptr;
    QComboBox *cbxDefaultWithdrawal_ = nullptr, *cbxDefaultDeposit_ = nullptr;
    std::unique_ptr<class TGoalGridHooks> gridHooks_;
};
