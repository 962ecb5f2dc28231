// The loan comparison window: the two loans side by side, the narrative, the options.
#pragma once

#include <memory>

#include "calculators/advisers_property/adviser_window.h"
#include "calculators/advisers_property/loan_compare_buffer.h"

class QComboBox;
class TcoNumEdit;

class TadvLoanComp : public TAdviserWindow {
    Q_OBJECT
public:
    explicit TadvLoanComp(QWidget* owner = nullptr);
    ~TadvLoanComp() override;
    TbufLoanCompare& Buffer() { return *buffer_; }

protected:
    void FormToRecord() override;
    void RecordToForm() override;
    bool InputsChangedSinceCalculation() override;
    void KeepCalculation() override;
    void RestoreCalculation() override;
    void Calculate() override { buffer_->Calculate(); }
    void OptionsFromForm() override;
    void OptionsToForm() override;
    TStartSwitches Switches() const override { return buffer_->OptionsRec().Switches; }
    void SetSwitches(const TStartSwitches& s) override;
    void ApplyLocalDefaults() override { buffer_->ApplyLocalDefaults(); }
    void ApplyGlobalDefaults() override { buffer_->ApplyGlobalDefaults(TAdviserGlobals::FromSettings()); }
    void LoadLastCalc() override { buffer_->LoadLastCalc(); }
    void SaveLastCalc() override { buffer_->SaveLastCalc(); }
    void ResetRecords() override;
    void SaveFile(const std::string& path) override { buffer_->SaveToFile(path); }
    void LoadFile(const std::string& path) override { buffer_->LoadFromFile(path); }
    std::string ClipboardText() override { return buffer_->ClipboardText(); }
    void PrintPage(platform::print::PageWriter& w, const std::string& font, int size) override
    {
        buffer_->PrintPage(w, font, size);
    }
    void SetBufferTitle(const std::string& title) override { buffer_->SetTitle(title); }
    void FocusPage(int index) override;

private:
    struct LoanControls {
        TcoNumEdit *PV = nullptr, *NumPmts = nullptr, *Rate = nullptr, *Points = nullptr;
        QComboBox *PointsPaid = nullptr, *PYR = nullptr, *CmpPYR = nullptr;
    };
    QWidget* BuildInputs();
    QWidget* BuildLocalDefaults();

    std::unique_ptr<TbufLoanCompare> buffer_;
    LoanControls loans_[2];
    TcoNumEdit* oedSoldAfter_ = nullptr;
    TcoNumEdit *oedDefaultRate_ = nullptr, *oedDefaultPoints_ = nullptr;
    QComboBox *cbxDefaultPointsPd_ = nullptr, *cbxDefaultPYR_ = nullptr, *cbxDefaultCmpPYR_ = nullptr;
    TadvPointsTransferClass calculated_;
};
