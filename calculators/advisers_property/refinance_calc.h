// The refinance window: three pages of inputs (general assumptions, the current loan, the possible one),
// the narrative and the options.
#pragma once

#include <memory>

#include "calculators/advisers_property/adviser_window.h"
#include "calculators/advisers_property/refinance_buffer.h"

class QComboBox;
class QLineEdit;
class TcoNumEdit;

// The unit's name qualifies the window: the refinance analysis of the equations has the same class name.
namespace refinance_calc {

class TadvRefinance : public TAdviserWindow {
    Q_OBJECT
public:
    explicit TadvRefinance(QWidget* owner = nullptr);
    ~TadvRefinance() override;
    TbufRefinance& Buffer() { return *buffer_; }

    enum TPage { pgGeneral, pgCurrent, pgPossible, pgResults, pgOptions };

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
    // The copy and the printout carry the plain title.
    void SetBufferTitle(const std::string&) override {}
    void FocusPage(int index) override;
    void AddMenus() override;

private:
    QWidget* BuildGeneral();
    QWidget* BuildCurrent();
    QWidget* BuildPossible();
    QWidget* BuildLocalDefaults();
    QLineEdit* NameEdit(const char* name);

    std::unique_ptr<TbufRefinance> buffer_;
    QLineEdit *oedAsset_ = nullptr, *oedCurrentLender_ = nullptr, *oedPossibleLender_ = nullptr;
    QComboBox *cbxDeduct_ = nullptr, *cbxPointsAre_ = nullptr, *cbxInvestDifference_ = nullptr;
    QComboBox *cbxCurrentPYR_ = nullptr, *cbxPossiblePYR_ = nullptr;
    TcoNumEdit *oedSoldAfter_ = nullptr, *oedProTaxBracket_ = nullptr, *oedDiscountRate_ = nullptr;
    TcoNumEdit *oedCurrentloanbalance_ = nullptr, *oedPmtsRemaining_ = nullptr, *oedCurrentRate_ = nullptr;
    TcoNumEdit *oedNewPV_ = nullptr, *oedNumPmts_ = nullptr, *oedPossibleRate_ = nullptr, *oedPoints_ = nullptr;
    TcoNumEdit *oedMisc_ = nullptr, *oedPenalty_ = nullptr;
    QComboBox *cbxDefaultCurrentPYR_ = nullptr, *cbxDefaultDeduct_ = nullptr, *cbxDefaultPointsAre_ = nullptr;
    QComboBox* cbxDefaultInvestDifference_ = nullptr;
    TcoNumEdit *oedDefaultAnnualRate_ = nullptr, *oedDefaultPoints_ = nullptr, *OedDefaultDiscRate_ = nullptr;
    TAdvRefinTransferClass calculated_;
};

}  // namespace refinance_calc
