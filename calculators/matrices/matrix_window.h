// The matrix calculator window: two calculation pages (a lump sum tabulated as periodic amounts, and a
// periodic amount tabulated as lump sums) with their rate-by-term grids, and the Options page. The three
// calculators are this window over their kind (TMatrixKind) and the names of their controls.
#pragma once

#include <array>
#include <memory>

#include <QString>

#include "calculators/matrices/matrix_buffers.h"
#include "shell/calculator_window.h"
#include "shell/document_window.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TcoNumEdit;
class TDocumentCommands;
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

class TMatrixWindow : public TCalculatorWindow {
    Q_OBJECT
public:
    TMatrixWindow(QWidget* owner, const TMatrixWindowNames& names);
    ~TMatrixWindow() override;

    void InitInstance(const TInstanceArgs& args) override;

    TbufMatrix& Buffer() { return *buffer_; }
    TDocumentCommands& Documents() { return *documents_; }
    // The page of the tab now shown; empty on the Options page.
    std::optional<TMatrixPage> ShownPage() const;

    void btnCalcClick();
    void btnUndoClick();
    void btnResetClick();
    void btnCopyClick();
    void btnPrintClick();
    void mnuPrintClick();

protected:
    void OpenDocument(const QString& path) override;
    void closeEvent(QCloseEvent* event) override;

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
    void InstallMenus();
    PageControls& Controls(TMatrixPage page) { return pages_[page == TMatrixPage::Payment ? 0 : 1]; }
    TMatrixPage FirstPage() const { return names_.Kind->FirstPage; }

    void FormToRecord();
    void RecordToForm();
    void OptionsToForm();
    void OptionsFromForm();
    void UpdateOptionControls();
    void FillGrid(TMatrixPage page);
    void ShowActiveTable();
    void ApplyBanding(platform::ui::StringGrid* only = nullptr);
    void InputChanged(TMatrixPage page);
    void PageChanged();
    void StartValues();
    bool LoadDocument(const std::string& path);
    void ShowFirstTab();

    const TMatrixWindowNames& names_;
    QString title_;
    std::unique_ptr<TbufMatrix> buffer_;
    TLastCalculation last_;  // this window as its kind's last calculation
    TMatrixTransferRec rec_;
    TMatrixOptionsRec options_;
    std::array<PageControls, 2> pages_;
    std::unique_ptr<GridLook> look_;
    QTabWidget* tabs_ = nullptr;
    QWidget* optionsPage_ = nullptr;
    TOpeningChoices choices_;
    TcoNumEdit *oedDefaultRate_ = nullptr, *oedDefaultRateStep_ = nullptr, *oedDefaultPeriodStep_ = nullptr;
    QComboBox *cbxDefaultPYR_ = nullptr, *cbxDefaultCmpPYR_ = nullptr;
    QCheckBox* chkAssumeSingleDeposit_ = nullptr;
    QPushButton* btnCalc_ = nullptr;
    TDocumentCommands* documents_ = nullptr;
    bool showing_ = false;  // the window fills its inputs itself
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
