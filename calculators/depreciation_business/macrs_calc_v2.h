// The MACRS window: the asset's inputs and its schedule on the Calculator page, the section 179 benefits on
// the 179 Deduction page, the start-up choices and local defaults on the Options page, documents through
// the File menu.
#pragma once

#include <vector>

#include "calculators/depreciation_business/depreciation_window.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TcoNumEdit;

class TcalcMACRS_v2 : public TDepreciationWindowOf<TbufMACRS> {
    Q_OBJECT
public:
    explicit TcalcMACRS_v2(QWidget* owner = nullptr);
    ~TcalcMACRS_v2() override;

    void btnCalcClick();
    void btnCalc179Click();
    void btnCopy179Click();
    void btnPrint179Click();

protected:
    void FormToRecord() override;
    void RecordToForm() override;
    void OptionsToForm() override;
    void OptionsFromForm() override;
    void ShowStartPage() override;
    int ShowSchedule() override;
    void ClearSchedule() override;

private:
    void Get179();
    void Show179();

    QLineEdit* oedAsset_ = nullptr;
    TcoNumEdit *oedBusinessUse_ = nullptr, *oedBookValue_ = nullptr, *oedRecoveryPeriod_ = nullptr,
               *oedDeduction179_ = nullptr;
    QDateEdit* oedPlacedIntoService_ = nullptr;
    QComboBox *cbxDepreciationMethod_ = nullptr, *cbxIRSConvention_ = nullptr;
    QCheckBox *chkQualified_ = nullptr, *chkListed_ = nullptr, *chkAuto_ = nullptr, *chkElectricAuto_ = nullptr;
    QLabel* lQualifiedAmount_ = nullptr;
    std::vector<TcoNumEdit*> edits179_;  // business use, tax bracket, cost, recovery, then the six results
    TcoNumEdit* pedDefaultBusinessUsePct_ = nullptr;
    QComboBox *cbxDefaultDepreciationMthd_ = nullptr, *cbxDefaultIRSConvention_ = nullptr;
    QCheckBox *cbDefaultQualified_ = nullptr, *cbDefaultListed_ = nullptr, *cbDefaultAuto_ = nullptr,
              *cbDefaultElectricAuto_ = nullptr;
};
