// The window the IRR and NPV calculators share: the inputs above a grid of dated cash flows (one row a
// period), the results, the document commands (open, import, save, export, four recent files, drop), the
// Options page and the grid's preferences. Each calculator is this window over its own buffer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "calculators/investment/cash_flow_rows.h"
#include "calculators/investment/finance_buffers.h"
#include "calculators/investment/fixed_income_calc.h"
#include "core/masks_unit.h"
#include "shell/calculator_window.h"
#include "shell/document_window.h"

class QAction;
class QComboBox;
class QDateEdit;
class QRadioButton;
class QTabWidget;
class TcoNumEdit;
class TDocumentCommands;
namespace platform::ui {
class StringGrid;
}
namespace platform::print {
class PageWriter;
}

class TcalcCashFlowsBase : public TCalculatorWindow {
    Q_OBJECT
public:
    ~TcalcCashFlowsBase() override;
    void InitInstance(const TInstanceArgs& args) override;

    const CashFlowRows& Rows() const { return rows_; }
    TDocumentCommands& Documents() { return *documents_; }
    platform::ui::StringGrid& Grid() { return *grid_; }
    // Tests answer the import and export file dialogs: given save and the proposed name, the chosen path.
    static void setFileAnswer(std::function<QString(bool save, const QString& proposed)> answer);

public slots:
    void btnCalcClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();
    void btnUndoClick();
    void btnHelpClick();
    void mnuFileImportClick();
    void FileExportClick();
    void mnuInsertCashFlowClick();
    void mnuClearcashflowsClick();
    void mnuSettingsClick();

protected:
    struct Texts {
        QString title;        // the caption before the instance number
        QString section;      // "IRR" / "NetPV"
        std::string ext;      // "irr" / "npv"
        QString description;  // the kind's name in the file dialogs ("IRR", "Net Present Value")
        QString exportName;   // "IRRExport.csv"
        QString settingsItem;  // the Preferences item of the frequency dialog
        const char* tabKey;   // "IRRTabKeyCell2Cell"
        int help = 0;
        const char* pvName;    // the initial amount, total periods and initial date controls
        const char* numName;
        const char* dateName;
        bool zeroPeriodsIsOne;  // leaving Total Periods at 0 gives one period
        bool forceOutflow;      // the initial amount is made an outflow on leaving its edit
        bool localRate;         // the Options page has a local default discount rate
        bool exportShortcut = false;  // File Export has Ctrl+E (IRR; NPV's has no shortcut)
    };
    TcalcCashFlowsBase(QWidget* owner, Texts texts, TbufCashFlowsBase& buffer);
    void Build(std::vector<TFixedIncomeField> fields);

    // The calculator's own side.
    virtual void CalculateBuffer() = 0;
    virtual std::string CopyText() const = 0;
    // The printed page: the inputs and results, then the table of flows.
    virtual void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const = 0;
    virtual bool SaveDocument(const std::string& path) = 0;
    virtual bool LoadDocument(const std::string& path) = 0;
    virtual void StartFromLast() = 0;  // the last calculation's settings and recent files
    virtual void SaveLast() {}
    virtual void LocalDefaults() = 0;
    virtual void GlobalDefaults() = 0;
    virtual void PublisherValues() = 0;
    virtual void CopyInputsFrom(const TcalcCashFlowsBase& other) = 0;
    // The frequency (and guess) dialog; true when it changed the frequency.
    virtual bool RunSettingsDialog() = 0;
    // The country's format of the rate edit (outside the United States).
    virtual TNumberFormatRec RateFormat() const { return Masks().PercentFormat; }
    virtual long double LocalDefaultRate() const { return 0; }
    virtual void SetLocalDefaultRate(long double) {}

    void FormToTransferRec();
    void TransferRecToForm();
    QWidget* Control(const char* name) const;

private:
    class GridHooks;
    friend class GridHooks;

    long double InitialAmount() const;
    TDateTime InitialDate() const;
    int TotalPeriods() const;
    void SetTotalPeriods(int n);
    void LayOutRows();
    void ShowRows();
    void NumPmtsLeft();
    void StartDateLeft();
    void TakeStartDate();
    void ConfirmStartDateChange();
    bool CheckDateOrder();
    void ApplyExactDayMode();
    void OptionsToControls();
    void ControlsToOptions();
    void UpdateOptionsPage();
    void ResetAll();
    void OpenStartValues();
    void RowCommand(int which);
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TLastCalculation last_;
    Texts texts_;
    TbufCashFlowsBase& buffer_;
    std::vector<TFixedIncomeField> fields_;
    std::map<std::string, QWidget*> controls_;
    CashFlowRows rows_;
    std::unique_ptr<GridHooks> hooks_;
    platform::ui::StringGrid* grid_ = nullptr;
    TDocumentCommands* documents_ = nullptr;
    QTabWidget* pages_ = nullptr;
    TOpeningChoices choices_;
    QWidget* gbxLocalDefaults_ = nullptr;
    QComboBox* cbxDefaultPYR_ = nullptr;
    TcoNumEdit* oedDefaultRate_ = nullptr;
    QAction* exactDay_ = nullptr;
    QAction* copyPrior_ = nullptr;
    QAction* tabSetting_ = nullptr;
    TDateTime startDateOnEntry_ = 0;
    TDateTime lastConfirmedStartDate_ = 0;
    long double numPmtsOnEntry_ = 0;
    bool quiet_ = false;
};

// A cash-flow window over a buffer of its own: the calls each such window hands straight to its buffer.
template <class TBuffer>
class TcalcCashFlowsOf : public TcalcCashFlowsBase {
public:
    TBuffer& Buffer() { return buffer_; }

protected:
    TcalcCashFlowsOf(QWidget* owner, Texts texts) : TcalcCashFlowsBase(owner, std::move(texts), buffer_) {}
    void CalculateBuffer() override { buffer_.Calculate(); }
    bool SaveDocument(const std::string& path) override { return buffer_.SaveToFile(path); }
    bool LoadDocument(const std::string& path) override { return buffer_.LoadFromFile(path); }
    void LocalDefaults() override { buffer_.ApplyLocalDefaults(); }
    void GlobalDefaults() override { buffer_.ApplyGlobalDefaults(); }

    TBuffer buffer_;
};
