// The lease versus buy adviser's window: four input steps, the narrative, the yearly cash flows and the
// Options page, over its buffer. Next from the last input step calculates; the tabs only show pages.
#pragma once

#include <array>
#include <memory>

#include "calculators/advisers_property/lease_buy_buffer.h"
#include "shell/document_calculator.h"
#include "shell/field_page.h"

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

class TadvLeaseBuy : public TDocumentCalculator<TbufLeaseBuy> {
    Q_OBJECT
public:
    enum Page { pgGeneral, pgPurchase, pgLease, pgBusiness, pgNarrative, pgCashFlows, pgOptions, kPageCount };

    explicit TadvLeaseBuy(QWidget* owner = nullptr);
    ~TadvLeaseBuy() override;

    void btnNextClick();
    void btnPriorClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();

    TbufLeaseBuy& Buffer() { return *buffer_; }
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
    void FormToRecord() override;
    void RecordToForm() override;
    void OptionsToForm() override;
    void OptionsFromForm() override;
    // A document opens calculated; one whose inputs the analysis refuses opens with its inputs alone.
    void DocumentRead() override;
    void DocumentShown() override;
    void ShowStartPage() override;
    void Print() override { btnPrintClick(); }

private:
    QWidget* BuildInputPage(TLeaseBuyGroup group, const char* step);
    QWidget* BuildOptionsPage();
    void BuildMenus();
    void ShowResults();
    void Calculate();
    // Calculates when the inputs changed since the last calculation (Print and Copy use the table).
    void CalculateWhenChanged();
    void FillCashFlowGrid();
    void PageArrived(int page);
    void UpdateOverride(QCheckBox* box, QWidget* edit);

    platform::ui::PageControl* pages_ = nullptr;
    TFieldControls controls_;
    std::array<QWidget*, kLeaseBuyInputCount> fields_{};
    QCheckBox* OverrideEndPurchase_ = nullptr;
    QCheckBox* OverrideEndLease_ = nullptr;
    QPlainTextEdit* FNarrative_ = nullptr;
    platform::ui::StringGrid* sgCashFlows_ = nullptr;
    QPushButton *btnPrior_ = nullptr, *btnNext_ = nullptr;
    QComboBox *oedDefaultDepreciationMthd_ = nullptr, *oedDefaultDeductDepositWhen_ = nullptr,
              *oedDefaultDeductSalesTaxtWhen_ = nullptr, *cbxDefaultLeasePmtPYR_ = nullptr;
    TcoNumEdit* oedDefaultPurchaseRate_ = nullptr;
    QPushButton* btnCharts_ = nullptr;
    platform::report::PreparedReport printed_;
};

}  // namespace lease_buy_calc
