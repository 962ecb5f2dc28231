// The goal planning adviser window: three guided pages of inputs (assumptions, the goal, the savings
// plan), Calc on Next from the third, then the schedule by plan year, three charts and the report, over
// the goal planning buffer. The kit gives the File menu, the Options page groups and the last calculation.
#pragma once

#include <array>
#include <memory>

#include <QPointer>

#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "shell/calculator_window.h"
#include "shell/document_window.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TcoNumEdit;
class TDocumentCommands;
namespace platform::chart {
class Chart;
}
namespace platform::ui {
class PageControl;
class StringGrid;
class YearTabs;
}

class TadvGoalPlanning : public TCalculatorWindow {
    Q_OBJECT
public:
    enum Page { pgInitialAssumptions, pgSetUpTheGoal, pgCreateSavingsPlan, pgCashFlowSchedule, pgCharts, pgOptions };
    static constexpr int kHelpContext = 5330;
    static constexpr int kOptionsHelpContext = 301;

    explicit TadvGoalPlanning(QWidget* owner = nullptr);
    ~TadvGoalPlanning() override;

    void InitInstance(const TInstanceArgs& args) override;

    TbufGoalPlanning& Buffer() { return *buffer_; }
    TDocumentCommands& Documents() { return *documents_; }

    // The screen's inputs into the buffer's plan, and back.
    void FormToBuffer();
    void BufferToForm();

    void btnNextClick();
    void btnPriorClick();
    void btnResetClick();
    void btnUndoClick();
    void btnCopyClick();
    void btnPrintClick();
    void btnHelpClick();
    // Shows the rows of the tab: all of them, or one plan year.
    void YearsChange(int index);
    void DrawCharts();
    // The page shown and its help topic.
    int HelpContext() const;

protected:
    void OpenDocument(const QString& path) override;
    void closeEvent(QCloseEvent* event) override;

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

    void PageLeaving(int page);
    void PageEntered(int page);
    void GoTo(int page);
    void SetNextCaption(const QString& caption);
    void LockButtons(bool locked);
    // The enabling rules of the inputs, run after the window filled them.
    void RefreshInputStates();
    void StartDateClicked();
    void YearsUntilClicked();
    void InputChanged();

    void Calculate();
    void BuildYearTabs();
    void ShowAllScheduleRows();
    void FillScheduleGrid();
    void OptionsFromForm();
    void OptionsToForm();
    void UpdateOptionControls();
    void ApplyStartValues(const TInstanceArgs& args);
    bool LoadDocument(const std::string& path);

    std::unique_ptr<TbufGoalPlanning> buffer_;
    TDocumentCommands* documents_ = nullptr;
    TLastCalculation last_{kGoalPlanningSection};
    bool showing_ = false;
    // The shown results belong to the shown inputs: Print then prints them as they stand.
    bool calculated_ = false;
    int startMonth_ = 1;
    int firstShownRow_ = 0;
    QString title_;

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
    std::array<QComboBox*, kGoalChoiceCount> choices_{};
    QCheckBox *chkStartDate_ = nullptr, *chkYearsUntilWithdrawal_ = nullptr;
    QDateEdit *oedWithdrawalStartDate_ = nullptr, *oedDepositsStartOnDate_ = nullptr;
    QLabel* lOr_ = nullptr;
    platform::ui::StringGrid* sgCF_ = nullptr;
    platform::ui::YearTabs* years_ = nullptr;
    QTabWidget* chartPages_ = nullptr;
    platform::chart::Chart *chtSavingsPlan_ = nullptr, *chtGoalCashFlow_ = nullptr, *chtRunningTotals_ = nullptr;
    TOpeningChoices opening_;
    QComboBox *cbxDefaultWithdrawal_ = nullptr, *cbxDefaultDeposit_ = nullptr;
    std::unique_ptr<class TGoalGridHooks> gridHooks_;
};
