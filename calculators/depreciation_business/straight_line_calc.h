// The straight-line, sum-of-years-digits and declining-balance windows: one design over the three
// buffers. The inputs on top, the schedule as label triples in one or two columns below, the document
// commands in the File menu.
#pragma once

#include <memory>
#include <QString>
#include <vector>

#include "calculators/depreciation_business/depreciation_buffers.h"
#include "shell/calculator_window.h"
#include "shell/window_utils_widgets.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QRadioButton;
class TcoNumEdit;
class TDocumentCommands;

// A numeric edit of the depreciation windows: digits, decimals, the currency sign when money, a text on the
// right ("%"), no negatives.
TcoNumEdit* DepNumEdit(const char* name, int digits, int decimals, bool money, const QString& right = {});
// Lays the schedule out as label triples in the scroll box's rows widget: one column, or two when one would
// need to scroll and the box is wide enough. Returns the number of columns.
int ShowDepreciationSchedule(QScrollArea& scroll, QWidget& rowsBox, const TDepreciationRows& rows,
                             std::vector<TDisplayLabelRec>& labels);

// Removes the schedule's label triples.
void ClearDepreciationSchedule(QWidget& rowsBox, std::vector<TDisplayLabelRec>& labels);
// The printer font of the settings, measured by metrics.
TDepPrintSettings DepPrintSettingsOfStore(const platform::print::TextMetrics& metrics);
// Prints the pages on the settings' default printer (or offers a PDF).
void PrintDepPages(QWidget* owner, const platform::print::PageDocument& doc);

class TcalcClassicDep : public TCalculatorWindow {
    Q_OBJECT
public:
    TcalcClassicDep(QWidget* owner, TClassicMethod method);
    ~TcalcClassicDep() override;

    void InitInstance(const TInstanceArgs& args) override;

    TbufClassicDep& Buffer() { return *buffer_; }
    TDocumentCommands& Documents() { return *documents_; }
    // The label triples of the shown schedule.
    const std::vector<TDisplayLabelRec>& DisplayLabels() const { return labels_; }

    void btnCalcClick();
    void btnCopyClick();
    void btnPrintClick();
    void btnResetClick();
    void btnUndoClick();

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
    void ApplyStartValues();

    std::unique_ptr<TbufClassicDep> buffer_;
    TDocumentCommands* documents_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QLineEdit* oedAsset_ = nullptr;
    TcoNumEdit* oedBookValue_ = nullptr;
    TcoNumEdit* oedSalvageValue_ = nullptr;
    TcoNumEdit* oedRecoveryPeriod_ = nullptr;
    TcoNumEdit* oedPercent_ = nullptr;
    TcoNumEdit* oedDefaultPercent_ = nullptr;
    QDateEdit* oedDateInService_ = nullptr;
    QRadioButton* rbLastCalc_ = nullptr;
    QRadioButton* rbDefaults_ = nullptr;
    QRadioButton* rbLocal_ = nullptr;
    QRadioButton* rbGlobal_ = nullptr;
    QRadioButton* rbPublisher_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* rows_ = nullptr;
    std::vector<TDisplayLabelRec> labels_;
    bool showing_ = false;  // inputs being filled by the window itself
};

class TcalcSLDep : public TcalcClassicDep {
public:
    explicit TcalcSLDep(QWidget* owner = nullptr) : TcalcClassicDep(owner, TClassicMethod::StraightLine) {}
};
