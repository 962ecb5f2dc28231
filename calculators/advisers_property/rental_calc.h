// The rental income analysis window: the thirty inputs on one page, the yearly cash flows in a grid and
// the Options page, over its buffer. Calc checks the selling price, the appreciation and the dates first.
#pragma once

#include <array>
#include <memory>

#include "calculators/advisers_property/rental_buffer.h"
#include "shell/document_calculator.h"
#include "shell/field_page.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TcoNumEdit;
namespace platform::ui {
class PageControl;
class StringGrid;
}  // namespace platform::ui

namespace rental_calc {

class TcalcRentalAnalysis : public TDocumentCalculator<TbufRentalAnalysis> {
    Q_OBJECT
public:
    enum Page { pgInputs, pgSchedule, pgOptions, kPageCount };

    explicit TcalcRentalAnalysis(QWidget* owner = nullptr);
    ~TcalcRentalAnalysis() override;

    // Calc: true when the analysis ran (false when a check stopped it with its message).
    bool btnCalcClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();
    void btnUndoClick();

    TbufRentalAnalysis& Buffer() { return *buffer_; }
    void ShowPage(Page page);
    Page CurrentPage() const;
    // The pages the last Print on the Inputs page showed.
    const platform::print::PageDocument& LastPrintout() const { return printed_; }

protected:
    void FormToRecord() override;
    void RecordToForm() override;
    void OptionsToForm() override;
    void OptionsFromForm() override;
    void DocumentShown() override;
    void ShowStartPage() override;
    void Print() override { btnPrintClick(); }
    // Leaving the selling price edit settles the appreciation.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildInputsPage();
    QWidget* BuildSchedulePage();
    QWidget* BuildOptionsPage();
    void FillScheduleGrid();
    void SetColumnWidths();
    void PageArrived(int page);
    // Print and Copy of the schedule describe the inputs as shown: calculated first when they changed.
    bool CalculateWhenChanged();
    void AppreciationChanged();
    void SellingPriceLeft();
    // Both a selling price and an appreciation shown: the appreciation goes, with Calc's message.
    void SettleBothPrices();
    QWidget* Field(TRentalInput input) const { return fields_[static_cast<std::size_t>(input)]; }
    TcoNumEdit* Edit(TRentalInput input) const;
    QDateEdit* DatePicker(TRentalInput input) const;

    platform::ui::PageControl* pages_ = nullptr;
    TFieldControls controls_;
    std::array<QWidget*, kRentalInputCount> fields_{};
    std::array<QLabel*, kRentalInputCount> labels_{};
    platform::ui::StringGrid* sgCF_ = nullptr;
    QComboBox *cbxDefaultPmtMthd1_ = nullptr, *cbxDefaultTaxEffect_ = nullptr;
    QPushButton* btnCalc_ = nullptr;
    platform::print::PageDocument printed_;
    bool settling_ = false;
};

}  // namespace rental_calc
