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

class TadvRefinance : public TAdviserWindowOn<TbufRefinance, TAdvRefinTransferClass> {
    Q_OBJECT
public:
    explicit TadvRefinance(QWidget* owner = nullptr);
    ~TadvRefinance() override;
    TbufRefinance& Buffer() { return *buffer_; }

    enum TPage { pgGeneral, pgCurrent, pgPossible, pgResults, pgOptions };

protected:
    void FormToRecord() override;
    void RecordToForm() override;
    void OptionsFromForm() override;
    void OptionsToForm() override;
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
};

}  // namespace refinance_calc
