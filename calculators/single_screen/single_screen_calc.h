// The window shared by the single-screen calculators: a Calculator page built from the buffer's field
// table, an Options page choosing the start values, and the Calc, Print, Copy, Reset and Undo commands.
// A calculator's window is this class with its own buffer, size and help ids. It stands on the document
// calculator base with the documents and the menu bar off: the base starts it, keeps its Options page and
// closes it, over the buffer's settings.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "calculators/single_screen/single_screen_buffer.h"
#include "shell/app_info_settings.h"
#include "shell/document_calculator.h"
#include "shell/field_page.h"

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TcoNumEdit;

// The global defaults, the assumed start date and the printer of the settings store.
TSSGlobals ReadSSGlobals();

// Which numeric edits take the country's formats of the display masks outside the United States: every
// amount takes the currency format; rates the percent format (RateDecimals decimals where 0 or more, and
// then shown results too); counts the integer format.
struct TSSCountryFormats {
    bool Rates = true;
    bool DefaultRates = true;
    bool Counts = false;
    int RateDecimals = -1;
};

// A hint line of the window's own below a field (by its name), with a raised bevel after it where one is
// named.
struct TSSHintLine {
    std::string After;
    std::string Label;
    std::string Bevel = {};
};

struct TSSWindowSpec {
    int DefaultWidth = 406;   // the size "Reset to default size" gives
    int DefaultHeight = 467;
    int MinHeight = 450;
    int HelpContext = 0;      // the Help button's topic
    std::string EditPrefix = "ped";  // the numeric edits' name prefix ("ped" or "oed")
    // Help ids of the buttons by object name.
    std::map<std::string, int> ButtonHelp = {{"btnCalc", 118}, {"btnClose", 381}, {"btnHelp", 24}, {"btnPrint", 26},
                                             {"btnCopy", 27},  {"btnReset", 19},  {"btnUndo", 28}};
    std::string PrintHint{};  // empty: "Print"
    bool ShowLoanDate = true;  // the status bar names the assumed loan or start date
    int InputWidth = 150;  // least width of the inputs, narrower where the prompts are long
    // Choices whose default combo shows this many items at once (0: all).
    std::map<std::string, int> DefaultDropDownCounts{};
    TSSCountryFormats CountryFormats{};
    // Print and Copy give the values of the last calculation, not what was typed since, and Reset only
    // clears the edits, so that Undo brings the last calculation back.
    bool KeepsLastCalculation = false;
    // The window opens at its stored bounds whatever the main window's choice.
    bool AlwaysRestoresBounds = false;
    // Where the window places its hint lines; none: one hint line and the bevel "Bevel2" before the first
    // result. With lines of its own, the bevel before the results is ResultsBevel.
    std::vector<TSSHintLine> HintLines{};
    std::string ResultsBevel = "Bevel2";
};

class TSingleScreenCalc : public TDocumentCalculatorBase {
    Q_OBJECT
public:
    TSingleScreenCalc(QWidget* owner, std::unique_ptr<TSingleScreenBufferBase> buffer, TSSWindowSpec spec);
    ~TSingleScreenCalc() override;

    TSingleScreenBufferBase& Buffer() { return *buffer_; }
    int Calculated() const { return calculated_; }

public slots:
    void btnCalcClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();
    void btnUndoClick();
    void btnHelpClick();
    void btnCloseClick();
    void InputChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A typed change of field i (never one the window made itself); calculators that keep fields in
    // step answer it.
    virtual void FieldEdited(std::size_t /*i*/) {}
    // Leaving the input of field i.
    virtual void FieldLeft(std::size_t /*i*/) {}
    // A Calc's results are on show: what a calculator tells the user about them.
    virtual void ResultsShown() {}
    void FormToBuffer();
    void BufferToForm();
    // Shows one field's buffer value without counting it as an edit.
    void ShowField(std::size_t i);
    void SetInputsQuietly(const std::function<void()>& fn);

private:
    // The window's part of the base.
    void FormToRecord() override { FormToBuffer(); }
    void RecordToForm() override { BufferToForm(); }
    void OptionsToForm() override;
    void OptionsFromForm() override;
    void DocumentShown() override;
    void ShowStartPage() override;
    // The buffer's part: its options, switches and last calculation in the settings; no documents.
    void LoadBufferOptions() override { buffer_->LoadOptions(settings_); }
    void SaveBufferOptions() override { buffer_->SaveOptions(settings_); }
    TStartSwitches BufferSwitches() const override { return buffer_->Flags; }
    void SetBufferSwitches(const TStartSwitches& s) override { buffer_->Flags = s; }
    void LoadBufferLastCalc() override { buffer_->LoadLastCalc(settings_); }
    void SaveBufferLastCalc() override { buffer_->SaveLastCalc(settings_); }
    bool SaveBufferFile(const std::string&) override { return false; }
    bool LoadBufferFile(const std::string&) override { return false; }
    void InitBufferInputs() override { buffer_->InitTransferRec(); }
    void InitBufferOptions() override { buffer_->InitOptionsRec(); }
    void ApplyBufferDefaults(bool local) override;
    const void* CalculationSource() const override { return buffer_.get(); }
    void StartFromOther(const void* other) override;
    void SetBufferTitle(const std::string& title) override { buffer_->SetTitle(title); }

    void BuildCalculatorPage(QWidget* page);
    void BuildOptionsPage(QWidget* page);
    void SetupPrompts();
    void ShowSolvedMarker();
    void ApplyNumberFormats();
    void UpdateStatus();
    void ShowWeekday(std::size_t i);
    void FocusFirstInput();

    std::unique_ptr<TSingleScreenBufferBase> buffer_;
    TSSWindowSpec spec_;
    TAppInfoSettings settings_;
    int calculated_ = 0;
    bool quiet_ = false;

    struct FieldControls {
        QLabel* label = nullptr;
        TcoNumEdit* edit = nullptr;
        QComboBox* combo = nullptr;
        QLabel* marker = nullptr;
        QLabel* text = nullptr;  // a result sentence
        QDateEdit* date = nullptr;
        QLineEdit* weekday = nullptr;  // the date's weekday, following it
    };
    std::vector<FieldControls> fields_;
    TFieldControls controls_, defaultControls_;  // made by the shell, read and written by the window
    QTabWidget* pages_ = nullptr;
    std::vector<QLabel*> helpTexts_;  // the hint lines, each showing the buffer's hint
    QLabel* status_ = nullptr;
    std::vector<std::pair<QLabel*, TcoNumEdit*>> defaultRates_;
    std::vector<std::pair<QLabel*, QComboBox*>> defaultCombos_;
    std::vector<QPushButton*> buttons_;
};
