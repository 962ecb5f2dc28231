// The MACRS window: the asset's inputs and its schedule on the Calculator page, the section 179 benefits on
// the 179 Deduction page, the start-up choices on the Options page, documents through the File menu.
#pragma once

#include <memory>
#include <vector>

#include "calculators/depreciation_business/depreciation_buffers.h"
#include "shell/calculator_window.h"
#include "shell/window_utils_widgets.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class TcoNumEdit;
class TDocumentCommands;

class TcalcMACRS_v2 : public TCalculatorWindow {
    Q_OBJECT
public:
    explicit TcalcMACRS_v2(QWidget* owner = nullptr);
    ~TcalcMACRS_v2() override;

    void InitInstance(const TInstanceArgs& args) override;
    TbufMACRS& Buffer() { return *buffer_; }
    TDocumentCommands& Documents() { return *documents_; }
    const std::vector<TDisplayLabelRec>& DisplayLabels() const { return labels_; }

    void btnCalcClick();
    void btnCopyClick();
    void btnPrintClick();
    void btnResetClick();
    void btnCalc179Click();
    void btnCopy179Click();
    void btnPrint179Click();

protected:
    void OpenDocument(const QString& path) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void GetInputs();
    void ShowInputs();
    void ShowSchedule();
    void ClearSchedule();
    void InputChanged();
    void Get179();
    void Show179();

    std::unique_ptr<TbufMACRS> buffer_;
    TDocumentCommands* documents_ = nullptr;
    QLineEdit* oedAsset_ = nullptr;
    TcoNumEdit *oedBusinessUse_ = nullptr, *oedBookValue_ = nullptr, *oedRecoveryPeriod_ = nullptr,
               *oedDeduction179_ = nullptr;
    QDateEdit* oedPlacedIntoService_ = nullptr;
    QComboBox *cbxDepreciationMethod_ = nullptr, *cbxIRSConvention_ = nullptr;
    QCheckBox *chkQualified_ = nullptr, *chkListed_ = nullptr, *chkAuto_ = nullptr, *chkElectricAuto_ = nullptr;
    QLabel* lQualifiedAmount_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_ = nullptr;
    std::vector<TDisplayLabelRec> labels_;
    std::vector<TcoNumEdit*> edits179_;  // business use, tax bracket, cost, recovery, then the six results
    QRadioButton *rbLastCalc_ = nullptr, *rbDefaults_ = nullptr;
    bool showing_ = false;
};
