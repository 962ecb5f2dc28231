// The break-even adviser's window: the selling price, the fixed, variable and component cost lists in
// turn, the results and the Options page, over its buffer. Next on the component costs calculates; the
// tabs and the Navigate menu only show pages.
#pragma once

#include <array>
#include <memory>

#include "calculators/advisers_property/break_even_buffer.h"
#include "shell/document_calculator.h"

class QLabel;
class QPushButton;
class TcoNumEdit;
namespace platform::ui {
class PageControl;
class StringGrid;
}  // namespace platform::ui

namespace break_even_calc {

class TCostGridHooks;

class TadvBreakEven : public TDocumentCalculator<TbufBreakEven> {
    Q_OBJECT
public:
    enum Page { pgSellingPrice, pgFixedCosts, pgVariableCosts, pgComponentCosts, pgResults, pgOptions, kPageCount };

    explicit TadvBreakEven(QWidget* owner = nullptr);
    ~TadvBreakEven() override;

    void btnNextClick();
    void btnPriorClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();
    void btnUndoClick();
    // "Reports", "Results": the Results page, then Print.
    void mnuResultsClick();

    TbufBreakEven& Buffer() { return *buffer_; }
    // The page a tab or a Navigate item shows, without calculating.
    void ShowPage(Page page);
    Page CurrentPage() const;
    platform::ui::StringGrid& Grid(TBreakEvenList list) { return *grids_[list]; }

    // The grids' part (called by their hooks).
    QString AmountText(long double amount) const;
    void DescriptionEdited(TBreakEvenList list, int row, const QString& text);
    void AmountEdited(TBreakEvenList list, int row, long double amount);

protected:
    // The price typed into the buffer, and what the grids still edit into its lists.
    void FormToRecord() override;
    // The buffer's price, results, totals and lists onto the pages.
    void RecordToForm() override;
    void DocumentRead() override;
    void DocumentShown() override;
    void ShowStartPage() override;
    void Print() override { mnuResultsClick(); }

private:
    QWidget* BuildSellingPricePage();
    QWidget* BuildCostPage(TBreakEvenList list);
    QWidget* BuildResultsPage();
    QWidget* BuildOptionsPage();
    void BuildMenus();
    void FillGrid(TBreakEvenList list);
    // The price taken, the buffer's calculation shown and kept for a second window; error 122 stops here.
    void Calculate();
    // The percentage captions: the plain ones, or with the calculation's totals in front.
    void ShowPercentageCaptions(bool calculated);
    void PageArrived(int page);
    void ApplyBanding();

    std::array<std::unique_ptr<TCostGridHooks>, kBreakEvenListCount> hooks_;
    platform::ui::PageControl* pages_ = nullptr;
    TcoNumEdit* oedPrice_ = nullptr;
    std::array<TcoNumEdit*, 5> results_{};  // units, sales, and the three percentages
    std::array<platform::ui::StringGrid*, kBreakEvenListCount> grids_{};
    std::array<QLabel*, kBreakEvenListCount> totals_{};
    std::array<QLabel*, 3> percentCaptions_{};
    QPushButton *btnPrior_ = nullptr, *btnNext_ = nullptr;
};

}  // namespace break_even_calc
