// The lease versus buy adviser's window: four input steps, the narrative, the yearly cash flows and the
// Options page, over its buffer. Next from the last input step calculates; the tabs only show pages.
#pragma once

#include <array>
#include <memory>

#include "calculators/advisers_property/lease_buy_buffer.h"
#include "shell/document_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TcoNumEdit;
namespace platform::ui {
class PageControl;
class StringGrid;
}  // namespace platform::ui

namespace lease_buy_calc {

class TadvLeaseBuy : public TCalculatorWindow {
    Q_OBJECT
public:
    enum Page { pgGeneral, pgPurchase, pgLease, pgBusiness, pgNarrative, pgCashFlows, pgOptions, kPageCount };

    explicit TadvLeaseBuy(QWidget* owner = nullptr);
    ~TadvLeaseBuy() override;

    void InitInstance(const TInstanceArgs& args) override;
    void OpenDocument(const QString& path) override;

    void btnNextClick();
    void btnPriorClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();

    TbufLeaseBuy& Buffer() { return *buffer_; }
    TDocumentCommands& Documents() { return *documents_; }
    // The page a menu item or a tab shows, without calculating.
    void ShowPage(Page page);
    Page CurrentPage() const;
    // What Print would print on the page shown (nothing on the input pages and Options).
    enum class Printout { None, Narrative, CashFlows };
    Printout PrintoutOfPage() const;
    // The report Print would show now (on its template, in the printer font), and the last one it showed.
    platform::report::PreparedReport PrepareReport(Printout what) const;
    const platform::report::PreparedReport& LastPrintout() const { return printed_; }
    void ShowCharts();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildInputPage(TLeaseBuyGroup group, const char* step);
    QWidget* BuildOptionsPage();
    void BuildMenus();
    void CollectInputs();
    void ShowInputs();
    void ShowResults();
    void Calculate();
    // Calculates when the inputs changed since the last calculation (Print and Copy use the table).
    void CalculateWhenChanged();
    void FillCashFlowGrid();
    void ShowOptions();
    void SaveOptionControls();
    void PageArrived(int page);
    void UpdateOverride(QCheckBox* box, QWidget* edit);
    void InputChanged();

    std::unique_ptr<TbufLeaseBuy> buffer_;
    platform::ui::PageControl* pages_ = nullptr;
    std::array<QWidget*, kLeaseBuyInputCount> fields_{};
    QCheckBox* OverrideEndPurchase_ = nullptr;
    QCheckBox* OverrideEndLease_ = nullptr;
    QPlainTextEdit* FNarrative_ = nullptr;
    platform::ui::StringGrid* sgCashFlows_ = nullptr;
    QPushButton *btnPrior_ = nullptr, *btnNext_ = nullptr;
    QComboBox *oedDefaultDepreciationMthd_ = nullptr, *oedDefaultDeductDepositWhen_ = nullptr,
              *oedDefaultDeductSalesTaxtWhen_ = nullptr, *cbxDefaultLeasePmtPYR_ = nullptr;
    TcoNumEdit* oedDefaultPurchaseRate_ = nullptr;
    TOpeningChoices choices_;
    TDocumentCommands* documents_ = nullptr;
    TLastCalculation last_{"LeaseVsBuy"};
    QPushButton* btnCharts_ = nullptr;
    platform::report::PreparedReport printed_;
    bool showing_ = false;
};

}  // namespace lease_buy_calc
