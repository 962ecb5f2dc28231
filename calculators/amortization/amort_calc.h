// "Amortization Schedule": the loan's inputs, the computed schedule in an editable grid shown by fiscal
// year with its totals, the Options page, and the document, report and dialog commands over one
// TbufFlexAmort. Every accepted edit of the grid re-amortizes at the next row change.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QPoint>
#include <QPointer>
#include <QString>

#include "calculators/amortization/amort_flex_buffer.h"
#include "platform/widgets/string_grid.h"
#include "shell/document_calculator.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class TcoNumEdit;
namespace platform::ui {
class PageControl;
class YearTabs;
}  // namespace platform::ui
namespace platform::report {
struct PreparedReport;
}  // namespace platform::report

class TcalcAmort : public TDocumentCalculator<TbufFlexAmort>, private platform::ui::GridHooks {
    Q_OBJECT
public:
    explicit TcalcAmort(QWidget* owner = nullptr);
    ~TcalcAmort() override;

    TbufFlexAmort& Buffer() { return *buffer_; }
    platform::ui::StringGrid& Grid() { return *sgTrans_; }
    platform::ui::YearTabs& Years() { return *Years_; }
    bool Calculated() const { return calculated_; }
    // 1 after a calculation or re-amortization, 0 after a change of an input or a setting.
    int FreshResult() const { return fresh_; }

    // The commands.
    void btnCalcClick();
    void ReCalc();
    void btnResetClick();
    void btnUndoClick();
    void btnCopyClick();
    void btnPrintClick();
    void btnInsertClick();
    void btnDeleteClick();
    void mnuAPRDetailClick();
    void mnuAPRDisclosureClick();
    void mnuLoanSettingsClick();
    void mnuChartsClick();
    void SaveClick();
    bool AskLoanDetails();
    // The loan details before a save to the document; given, they change it.
    void AskLoanDetailsBeforeSave();
    void mnuPeriodDetailClick();
    // Payments or rates, every period or once a year, in the adjustments dialog; then ReCalc.
    void mnuAdjustClick(std::uint8_t kind, bool periodic);
    void mnuBalloonClick();
    void mnuOneTimeFeesClick();
    void mnuIntOnlyClick();
    void SelectYearTab(int index);

    // While set, the schedule and disclosure commands hand their prepared report, with the preview's
    // title, to the hook instead of opening the modal preview: tests read what the user would see.
    using PreviewHook = std::function<void(const platform::report::PreparedReport&, const QString& title)>;
    static void SetPreviewHook(PreviewHook hook);

protected:
    void FormToRecord() override { GetInputs(); }
    void RecordToForm() override { ShowInputs(); }
    void OptionsToForm() override;
    void OptionsFromForm() override;
    void DocumentShown() override;
    void ShowStartPage() override;
    void Print() override { btnPrintClick(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    // The grid's hooks.
    QString shown(int r, int c, const QString& stored) override;
    Qt::Alignment align(int r, int c) override;
    QString hint(int r, int c) override;
    bool editable(int r, int c) override;
    platform::ui::CellEditor editor(int r, int c) override;
    void editStarting(int r, int c) override;
    platform::ui::Verdict validate(int r, int c, QString& text) override;
    void rowChanging(int fromRow, int toRow) override;
    bool key(QKeyEvent& event) override;
    void doubleClicked(int r, int c) override;

    void BuildCalculatorPage(QWidget* page);
    void BuildOptionsPage(QWidget* page);
    void BuildMenus();
    void ShowInputs();
    void GetInputs();
    void InputChanged();
    void SetCalculated(bool on);
    void ShowMarkers();
    void FillGrid();
    void BuildYearTabs();
    void SelectAllLines();
    void ShowTotals(long double pay, long double prin, long double intr, long double rpay, long double rprin,
                    long double rintr);
    void ShowStatus(bool withPoint);
    void RecalculatedDisplay(bool withPoint);
    bool AllTabSelected() const;
    bool Editable() const;
    void YearEndingChosen(int month);
    void ResizeStatusPanels();
    void GridPopup(const QPoint& at);
    void Preview(platform::report::PreparedReport report, const QString& title, const QString& suggestedName);
    void ShowValueHints();
    // The rate field after a change of the method: 0 and off under "No Interest".
    void FollowMethodRate();

    TcalcAmortTransferRec transfer_;
    // The rate the field showed when "No Interest" was chosen.
    double rateBeforeNoInterest_ = 0;

    platform::ui::PageControl* pages_ = nullptr;
    TcoNumEdit* oedPV_ = nullptr;
    TcoNumEdit* oedNumPmts_ = nullptr;
    TcoNumEdit* oedRate_ = nullptr;
    TcoNumEdit* oedPmt_ = nullptr;
    TcoNumEdit* oedPoints_ = nullptr;
    QDateEdit* oedOrgDate_ = nullptr;
    QDateEdit* oedFirstPmtDate_ = nullptr;
    QComboBox* cbxPYR_ = nullptr;
    QComboBox* cbxCmpPYR_ = nullptr;
    QComboBox* cbxAmortMthd_ = nullptr;
    QLabel* lblRate_ = nullptr;
    std::array<QLabel*, 10> captions_{};
    std::array<QLabel*, 4> markers_{};  // amount, periods, rate, payment
    platform::ui::StringGrid* sgTrans_ = nullptr;
    platform::ui::YearTabs* Years_ = nullptr;
    QWidget* totals_ = nullptr;
    std::array<QLabel*, 6> totalLabels_{};  // annual payment, principal, interest; running the same
    std::array<QLabel*, 4> status_{};
    QAction* mnuForceCalc_ = nullptr;
    QAction* mnuRecalcAfterZero_ = nullptr;
    QActionGroup* yearEnding_ = nullptr;
    std::array<QAction*, 12> months_{};

    // Options page.
    QGroupBox* gbxLocal_ = nullptr;
    TcoNumEdit* oedDefaultRate_ = nullptr;
    TcoNumEdit* oedDefaultPoints_ = nullptr;
    std::array<QComboBox*, 9> defaultLists_{};

    bool calculated_ = false;
    // The buttons and commands that follow the calculated state, found by name once (a name looked up
    // walks every widget of the window).
    struct StateControls {
        std::vector<QPointer<QObject>> on, off;  // enabled when calculated / when not
        bool complete = false;                   // every name found
    };
    StateControls stateControls_;
    int fresh_ = 1;
    bool noticeShown_ = false;
    bool scheduleEdited_ = false;
    // The schedule as it stood before interest-only months were put onto its lines, for Undo; gone at
    // the next change of the schedule.
    struct UndoSchedule {
        TTransactionsList Rows;
        std::int32_t IntOnlyPeriods = 0;
    };
    std::unique_ptr<UndoSchedule> undoSchedule_;
    int firstShownLine_ = 0;
    int centuryThreshold_ = 0;
    TDateTime previousDate_ = 0;
};
