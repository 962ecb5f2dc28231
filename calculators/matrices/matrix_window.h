// The matrix calculator window: two calculation pages (a lump sum tabulated as periodic amounts, and a
// periodic amount tabulated as lump sums) with their rate-by-term grids, and the Options page. The three
// calculators are this window over their kind (TMatrixKind) and the names of their controls.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "calculators/matrices/matrix_buffers.h"
#include "shell/document_calculator.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TcoNumEdit;
namespace platform::ui {
class StringGrid;
}

// The object names that differ between the calculators.
struct TMatrixWindowNames {
    const TMatrixKind* Kind;
    const char* PageControl;
    // The amount page's amount, payment frequency, compounding, rate, rate step, periods and period step.
    std::array<const char*, 7> AmountPage;
    const char* OptionsPeriodStep;
    const char* OpenItem;
};

extern const TMatrixWindowNames kLoanMatrixNames, kFVMatrixNames, kAnnuityMatrixNames;

// A matrix buffer as its window keeps it: the options in its section, the last calculation in the autosave
// document alone, and a document opened with both pages' tables worked out again.
class TMatrixDocument : public TbufMatrix {
public:
    explicit TMatrixDocument(const TMatrixKind& kind = kLoanMatrix) : TbufMatrix(kind) {}

    TStartSwitches Switches() const { return OptionsRec().Switches; }
    void SetSwitches(const TStartSwitches& s);
    void LoadLastCalc() {}
    void SaveLastCalc() const {}
    // A page whose inputs do not compute opens with its table empty.
    bool LoadFromFile(const std::string& path);
    // The publisher's inputs, without tables.
    void InitTransferRec();
    void ApplyGlobalDefaults() { TbufMatrix::ApplyGlobalDefaults(Globals()); }
    // A new window beside one that calculated: the payment page of its inputs.
    void StartFrom(const TMatrixDocument& other);
};

class TMatrixWindow : public TDocumentCalculator<TMatrixDocument> {
    Q_OBJECT
public:
    TMatrixWindow(QWidget* owner, const TMatrixWindowNames& names);
    ~TMatrixWindow() override;

    TMatrixDocument& Buffer() { return *buffer_; }
    // The page of the tab now shown; empty on the Options page.
    std::optional<TMatrixPage> ShownPage() const;

    void btnCalcClick();
    void btnUndoClick();
    void btnCopyClick();
    void btnPrintClick();
    void mnuPrintClick();

protected:
    void FormToRecord() override;
    void RecordToForm() override;
    void OptionsToForm() override;
    void OptionsFromForm() override;
    void DocumentShown() override;
    void ShowStartPage() override;
    void Print() override { mnuPrintClick(); }

private:
    struct PageControls {
        QWidget* Page = nullptr;
        TcoNumEdit *Amount = nullptr, *Rate = nullptr, *RateStep = nullptr, *Periods = nullptr,
                   *PeriodStep = nullptr;
        QComboBox *PaymentFrequency = nullptr, *Compounding = nullptr;
        platform::ui::StringGrid* Grid = nullptr;
    };
    class GridLook;

    QWidget* BuildPage(TMatrixPage page, const std::array<const char*, 7>& names, const char* gridName);
    QWidget* BuildOptions();
    void BuildButtons(QWidget* central);
    PageControls& Controls(TMatrixPage page) { return pages_[page == TMatrixPage::Payment ? 0 : 1]; }
    TMatrixPage FirstPage() const { return names_.Kind->FirstPage; }

    void FillGrid(TMatrixPage page);
    void ShowActiveTable();
    void ApplyBanding(platform::ui::StringGrid* only = nullptr);
    void PageInputChanged(TMatrixPage page);
    void PageChanged();

    const TMatrixWindowNames& names_;
    TMatrixTransferRec rec_;
    TMatrixOptionsRec options_;
    std::array<PageControls, 2> pages_;
    std::unique_ptr<GridLook> look_;
    QTabWidget* tabs_ = nullptr;
    QWidget* optionsPage_ = nullptr;
    TcoNumEdit *oedDefaultRate_ = nullptr, *oedDefaultRateStep_ = nullptr, *oedDefaultPeriodStep_ = nullptr;
    QComboBox *cbxDefaultPYR_ = nullptr, *cbxDefaultCmpPYR_ = nullptr;
    QCheckBox* chkAssumeSingleDeposit_ = nullptr;
    QPushButton* btnCalc_ = nullptr;
};

// The loan matrix: payments for a loan amount, loan amounts for a payment.
class TcalcLoanMatrix : public TMatrixWindow {
    Q_OBJECT
public:
    explicit TcalcLoanMatrix(QWidget* owner = nullptr) : TMatrixWindow(owner, kLoanMatrixNames) {}
};

// The future value matrix: future values of deposits, deposits for a future value.
class TcalcFVMatrix : public TMatrixWindow {
    Q_OBJECT
public:
    explicit TcalcFVMatrix(QWidget* owner = nullptr) : TMatrixWindow(owner, kFVMatrixNames) {}
};

// The annuity matrix: present values of withdrawals, withdrawals from a present value.
class TcalcAnnuityMatrix : public TMatrixWindow {
    Q_OBJECT
public:
    explicit TcalcAnnuityMatrix(QWidget* owner = nullptr) : TMatrixWindow(owner, kAnnuityMatrixNames) {}
};
