// The window the IRR and NPV calculators share: the inputs and results (a field table over the buffer's record,
// shell/field_page.h) above a grid of dated cash flows (one row a period), the document commands (open, import,
// save, export, four recent files, drop), the Options page and the grid's preferences; on the document
// calculator base, which starts, resets and closes it. Each calculator is this window over its own buffer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <QString>

#include "calculators/investment/cash_flow_rows.h"
#include "calculators/investment/cash_flows_buffers.h"
#include "calculators/investment/investment_edits.h"
#include "calculators/investment/investment_window.h"
#include "shell/document_calculator.h"
#include "shell/field_page.h"

class QAction;
class QComboBox;
class QLabel;
class QTabWidget;
class TcoNumEdit;
namespace platform::ui {
class StringGrid;
struct GridOptions;
}
namespace platform::print {
class PageWriter;
}

class TcalcCashFlowsBase : public TInvestmentWindow {
    Q_OBJECT
public:
    ~TcalcCashFlowsBase() override;

    const CashFlowRows& Rows() const { return rows_; }
    platform::ui::StringGrid& Grid() { return *grid_; }
    // Tests answer the import and export file dialogs: given save and the proposed name, the chosen path.
    static void setFileAnswer(std::function<QString(bool save, const QString& proposed)> answer);

public slots:
    void btnCalcClick() override;
    // Reset asks first.
    void btnResetClick() override;
    // The inputs and the rows as the last Calc (or load) left them.
    void btnUndoClick() override;
    void mnuFileImportClick();
    void FileExportClick();
    void mnuInsertCashFlowClick();
    void mnuClearcashflowsClick();
    void mnuSettingsClick();

protected:
    // What the window keeps beside its field table: the inputs in the left column and the results in the right,
    // the initial amount's, the total periods' and the initial date's own rules (the periods take no negatives
    // by their row's edit), the grid.
    struct Texts {
        QString title;        // the caption before the instance number
        const char* className;  // the registry row, which gives the settings section and the documents' extension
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
        int gridReserve = 23;  // the pixels the grid's columns leave for its scroll bar (IRR's 22)
    };
    TcalcCashFlowsBase(QWidget* owner, Texts texts);
    // Builds the pages; fields makes the field table's controls, each placed as it is made.
    using TPlace = std::function<void(QLabel*, QWidget*, bool result)>;
    void BuildPages(const std::function<void(const TPlace&)>& fields);

    // The calculator's own side.
    virtual TbufCashFlowsBase& CashBuffer() = 0;
    virtual void CalculateBuffer() = 0;
    // A text file's flows into the buffer (its ImportMode is set); false with its LastError.
    virtual bool LoadImport(const std::string& path) = 0;
    // The frequency (and guess) dialog; true when it changed the frequency.
    virtual bool RunSettingsDialog() = 0;
    // The field table's part, through the record's own type: every field into the record (the results as
    // shown too), the record into the fields.
    virtual void FieldsToRecord() = 0;
    virtual void RecordToFields() = 0;
    virtual QWidget* Control(const char* name) const = 0;
    virtual long double LocalDefaultRate() const { return 0; }
    virtual void SetLocalDefaultRate(long double) {}

    // The base's part.
    void FormToRecord() override;
    void RecordToForm() override;
    void OptionsToForm() override;
    void OptionsFromForm() override;
    void ShowStartPage() override;
    void Print() override { btnPrintClick(); }
    void TitleBuffer(const std::string& title) override { CashBuffer().SetTitle(title); }

    void FormToTransferRec();
    void TransferRecToForm();
    // Raises for a buffer whose flows the grid could not lay out (a run of periods past the calendar's last
    // day): the record's periods and start date, as its form would show them.
    void CheckLayout(long double periods, TDateTime start);

private:
    class GridHooks;
    friend class GridHooks;

    // The declaration of the base: the texts, and the File menu's own items of this window.
    static TDocumentDeclaration Declare(const Texts& texts, TcalcCashFlowsBase* window);
    long double InitialAmount() const;
    TDateTime InitialDate() const;
    int TotalPeriods() const;
    void SetTotalPeriods(int n);
    // A count past what a document holds shows the rows laid out.
    void ShowLaidOutCount();
    void ShowTransferRec();
    void LayOutRows();
    void ShowRows();
    void NumPmtsLeft();
    void StartDateLeft();
    void TakeStartDate();
    // Leaving the initial amount: a window whose initial amount is an outflow makes a positive one negative.
    void InitialAmountLeft();
    void ConfirmStartDateChange();
    bool CheckDateOrder();
    void ApplyExactDayMode();
    void BuildPreferences(const platform::ui::GridOptions& grid);
    void RowCommand(int which);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Texts texts_;
    CashFlowRows rows_;
    std::unique_ptr<GridHooks> hooks_;
    platform::ui::StringGrid* grid_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QComboBox* cbxDefaultPYR_ = nullptr;
    TcoNumEdit* oedDefaultRate_ = nullptr;
    QAction* exactDay_ = nullptr;
    QAction* copyPrior_ = nullptr;
    QAction* tabSetting_ = nullptr;
    TDateTime startDateOnEntry_ = 0;
    TDateTime lastConfirmedStartDate_ = 0;
    long double numPmtsOnEntry_ = 0;
};

// A cash-flow window over a buffer of its own: the calls each such window hands straight to its buffer.
template <class TBuffer>
class TcalcCashFlowsOf : public TDocumentCalculator<TBuffer, TcalcCashFlowsBase> {
public:
    TBuffer& Buffer() { return *this->buffer_; }

protected:
    using Rec = decltype(TBuffer::TransferRec);
    using Row = TPageField<Rec, TcalcCashFlowOptionsTransferClass>;

    TcalcCashFlowsOf(QWidget* owner, TcalcCashFlowsBase::Texts texts)
        : TDocumentCalculator<TBuffer, TcalcCashFlowsBase>(owner, std::move(texts))
    {
    }
    // The pages from the field table, the totals both windows show last after its rows (the outflows, the
    // inflows and the net flow, under the window's names); the subclass calls it once.
    void Build(std::vector<Row> rows, const char* invested, const char* returned, const char* net)
    {
        const Rec& t = this->buffer_->TransferRec;
        for (auto [name, label, member] : {std::tuple{invested, &t.TotalInvestedLabel, &Rec::TotalInvestedValue},
                                           std::tuple{returned, &t.TotalReturnLabel, &Rec::TotalReturnValue},
                                           std::tuple{net, &t.NetReturnLabel, &Rec::NetReturnValue}})
            rows.push_back({.name = name, .label = QString::fromStdString(*label),
                            .edit = InvestmentEdit(TInvestmentFigure::Amount, 9, 2, true), .member = member,
                            .result = true});
        this->BuildPages([&](const TcalcCashFlowsBase::TPlace& place) {
            page_.Make(std::move(rows), this, [this] { this->InputChanged(); },
                       [&place](const Row& r, QLabel* label, QWidget* control) { place(label, control, r.result); });
        });
    }
    void FieldsToRecord() override { page_.FormToRecord(this->buffer_->TransferRec, true); }
    void RecordToFields() override { page_.RecordToFormShowable(this->buffer_->TransferRec); }
    QWidget* Control(const char* name) const override { return page_.Control(name); }
    TbufCashFlowsBase& CashBuffer() override { return *this->buffer_; }
    void CalculateBuffer() override { this->buffer_->Calculate(); }
    bool LoadImport(const std::string& path) override { return LoadShowable(path); }

private:
    bool LoadBufferFile(const std::string& path) override { return LoadShowable(path); }
    // A file the window could not show is refused before the shown document is replaced: the buffer, and
    // so the next Save, keep the document that was open.
    bool LoadShowable(const std::string& path)
    {
        TBuffer& b = *this->buffer_;
        // What a read replaces: the inputs, the flows, the frequency (and the guess).
        auto transfer = b.TransferRec;
        TCashFlowList flows = b.CashFlows;
        const std::uint8_t frequency = b.FreqIndex;
        double guess = 0;
        if constexpr (requires { b.Guess; })
            guess = b.Guess;
        if (!b.LoadFromFile(path))
            return false;
        try {
            this->CheckLayout(b.TransferRec.NumPmtsValue, b.TransferRec.StartDateValue);
        } catch (...) {
            b.TransferRec = std::move(transfer);
            b.CashFlows = std::move(flows);
            b.FreqIndex = frequency;
            if constexpr (requires { b.Guess; })
                b.Guess = guess;
            throw;
        }
        return true;
    }

    TFieldPage<Rec, TcalcCashFlowOptionsTransferClass> page_;
};
