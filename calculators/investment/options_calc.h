// The European and American option windows: the inputs, the call and put results with their sensitivities,
// the analysis grid, the Options page, documents with four recent files, a dropped price table and the
// Volatility menu's import of a historical volatility.
#pragma once

#include <map>
#include <memory>

#include <QString>

#include "calculators/investment/option_buffers.h"
#include "shell/calculator_window.h"
#include "shell/document_window.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class TcoNumEdit;
class TDocumentCommands;
namespace platform::ui {
class StringGrid;
}

class TCalcOptionsBase : public TCalculatorWindow {
    Q_OBJECT
public:
    ~TCalcOptionsBase() override;
    void InitInstance(const TInstanceArgs& args) override;
    TbufPricing_European_options& Buffer() { return *buffer_; }
    TDocumentCommands& Documents() { return *documents_; }
    platform::ui::StringGrid& Grid() { return *grid_; }
    // Tests answer the volatility import instead of the dialog: the volatility in percent, or none.
    static void setImportAnswer(std::function<std::optional<double>()> answer);

public slots:
    void btnCalcClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();
    void btnUndoClick();
    void btnHelpClick();
    void mnuCalcHistoricalVolatilityClick();

protected:
    TCalcOptionsBase(QWidget* owner, bool american);
    void OpenDocument(const QString& path) override;

private:
    void WindowToBuffer();
    void BufferToWindow();
    void FillGrid();
    void ClearStaleResults();
    void InputChanged(bool clearNow);
    void LoadOptionsPage();
    void SaveOptionsPage();
    void EnableOptionControls();
    void DroppedFile(const QString& path);
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool american_;
    QString section_;
    std::unique_ptr<TbufPricing_European_options> buffer_;
    TDocumentCommands* documents_ = nullptr;
    std::map<std::string, TcoNumEdit*> edits_;
    std::map<std::string, QDateEdit*> dates_;
    std::map<std::string, QComboBox*> combos_;
    std::map<std::string, QLineEdit*> results_;
    QLabel* analysisCaption_ = nullptr;
    platform::ui::StringGrid* grid_ = nullptr;
    std::unique_ptr<class TOptionsGridHooks> hooks_;
    QTabWidget* pages_ = nullptr;
    TOpeningChoices choices_;
    QWidget* gbxLocalDefaults_ = nullptr;
    TLastCalculation last_{SettingsSection().toStdString()};
    bool quiet_ = false;
    bool stale_ = false;
    double lastImportedVolatility_ = 0;
};

class TCalcOptionsEuropean : public TCalcOptionsBase {
public:
    explicit TCalcOptionsEuropean(QWidget* owner = nullptr) : TCalcOptionsBase(owner, false) {}
};

class TCalcOptionsAmerican : public TCalcOptionsBase {
public:
    explicit TCalcOptionsAmerican(QWidget* owner = nullptr) : TCalcOptionsBase(owner, true) {}
};
