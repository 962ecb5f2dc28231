// The cash-flow wizard: four steps that ask a newcomer for the cash-flow type, the initial values and the
// first two cash flows, and a fifth that hands over to the event grid. It is a layout on the front the
// classic cash-flow window shares (qledger_front): the document, grid, calculation, files, report and
// exports are the front's; the wizard adds its steps, their texts, the frequency box and the simple-interest
// box, and writes every step control straight into lines 1 and 2 through the grid's own validation.
#pragma once

#include "cashflow/qledger_front.h"

class QCheckBox;
class QDateEdit;
class QRadioButton;

class TcalcWizard : public TQLedgerFront {
    Q_OBJECT
public:
    explicit TcalcWizard(QWidget* owner = nullptr);

    void InitInstance(const TInstanceArgs& args) override;

    enum Step { stType, stInitial, stFirst, stSecond, stMore, kSteps };
    int CurrentStep() const;
    void GoToStep(int step);
    void NextStep();
    void PreviousStep();
    // The cash-flow type; a modified schedule of two lines or more is asked about first (Cancel, or a save
    // that did not happen, keeps both).
    void ChooseType(bool debt);
    // Menu and tool enabling by the step and the schedule's content.
    void UpdateStepTools();
    void UpdateMenuState();
    // What leaving a step's amount, count or rate edit does: its value goes into its line (or the rate), a
    // refusal is said and the edit shows the line again. True when the field should take the focus back.
    // Tests type through it.
    bool LeaveStepField(QWidget* field);

protected:
    void FrontChanged(FrontChange change) override;
    int FrequencyInForce() const override;
    bool FrequencyIsOwnCode() const override { return true; }
    bool CalculatesBeforeSave() const override { return false; }
    void FormatGridAmountEditor(TcoNumEdit& edit, bool rate) override;

private:
    void buildSteps();
    QWidget* buildTypeStep();
    QWidget* buildInitialStep();
    QWidget* buildEventStep(int line);
    void buildMoreStep(QWidget* page);
    void adjustMenus();
    void stepChanged();
    void setStepTexts();
    void fillEventBoxes();
    // Step 3 or 4 from its line (1 or 2).
    void showLine(int line);
    // A step control's value into its line, through the grid's validation; the step shows the line after.
    void enterLine(int line, int column, const QString& text);
    void frequencyChosen(int index, QComboBox* box);
    void simpleInterestToggled(bool on);
    // The step-2 twins from the front's controls (the step-5 ones).
    void showTwins();
    void showFrequency();

    // ---- view options (wizard_calc_view.cpp) ----
    void setupViewOptions();
    // A step's amount edit as a rate (percent) or a money amount, in the country's format.
    void applyAmountFormat(TcoNumEdit* edit, bool rate);
    // The Edit menu and the APR items by the page and step in view.
    void updatePageMenus();

    int frequencyCode_ = 6;  // the frequency box's code, 1 Daily .. 11 Annually
    int previousFrequencyIndex_ = 5;
    QTabWidget* pgcSteps_ = nullptr;
    QPushButton *btnPrevTab_ = nullptr, *btnNextTab_ = nullptr;
    QRadioButton *rbDebtCashFlow_ = nullptr, *rbInvestmentCashFlow_ = nullptr;
    QComboBox *cbPmtFreq1_ = nullptr, *cbPmtFreq2_ = nullptr, *cbCompounding1_ = nullptr;
    QLabel* lblCompounding1_ = nullptr;
    TcoNumEdit* edtNominalRate1_ = nullptr;
    QPushButton* btnRate1_ = nullptr;
    QCheckBox* cbSimpleInterest_ = nullptr;
    QLineEdit* edtLabel1_ = nullptr;
    // Steps 3 and 4: index 0 is line 1, index 1 line 2.
    QComboBox* cbEvent_[2] = {};
    QDateEdit* edtDate_[2] = {};
    TcoNumEdit* edtAmount_[2] = {};
    TcoNumEdit* edtPeriod_[2] = {};
    QPointer<QAction> mniCharts_;
};
