// The purchasing power window: the amount and the span on top, every year's inflation rate in a grid of three
// year/rate pairs a row, documents through the File menu, the start-up choices on the Options page.
#pragma once

#include <memory>

#include "calculators/depreciation_business/depreciation_window.h"
#include "calculators/depreciation_business/general_buffers.h"
#include "shell/calculator_window.h"

class QAction;
class QGroupBox;
class QTabWidget;
class TcoNumEdit;
class TDocumentCommands;
namespace platform::ui {
class StringGrid;
}

class TcalcPurPwr : public TCalculatorWindow {
    Q_OBJECT
public:
    explicit TcalcPurPwr(QWidget* owner = nullptr);
    ~TcalcPurPwr() override;

    void InitInstance(const TInstanceArgs& args) override;
    TbufPurchasingPower& Buffer() { return *buffer_; }
    TDocumentCommands& Documents() { return *documents_; }
    platform::ui::StringGrid& Grid() { return *grid_; }

    void btnCalcClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();
    void btnUndoClick();
    // The two Preferences commands after their question.
    void ClearRates();
    void ResetRates();
    // The grid's rows for the span shown: a heading row and one row for every three years.
    void UpdateTable();

protected:
    void OpenDocument(const QString& path) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class GridHooks;
    void FormToBuffer();
    void BufferToForm();
    void FillRateGrid();
    void LoadOptionsPage();
    void SaveOptionsPage();
    void EnableOptionControls();
    void ApplyStartValues(const QString& document);
    void YearsChanged();

    std::unique_ptr<TbufPurchasingPower> buffer_;
    std::unique_ptr<GridHooks> hooks_;
    TDocumentCommands* documents_ = nullptr;
    QTabWidget* pages_ = nullptr;
    TcoNumEdit *oedPV_ = nullptr, *oedFirstYear_ = nullptr, *oedLastYear_ = nullptr, *oedEqualValue_ = nullptr,
               *oedActualValue_ = nullptr, *oedDefaultFirstYear_ = nullptr, *oedDefaultLastYear_ = nullptr;
    platform::ui::StringGrid* grid_ = nullptr;
    TOpeningChoices choices_;
    TLastCalculation last_{SettingsSection().toStdString()};
    QGroupBox* gbxLocalDefaults_ = nullptr;
    QAction* mnuTabSetting_ = nullptr;
    int firstIndex_ = 0;  // the table entry of the first year
    bool showing_ = false;
};
