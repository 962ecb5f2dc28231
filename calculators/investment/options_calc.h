// The European and American option windows: the inputs, the call and put results with their sensitivities,
// the analysis grid, the Options page, documents with four recent files, a dropped price table and the
// Volatility menu's import of a historical volatility; on the document calculator base, which starts,
// resets and closes them.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "calculators/investment/option_buffers.h"
#include "shell/document_calculator.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class TcoNumEdit;
namespace platform::ui {
class StringGrid;
}

class TCalcOptionsBase : public TDocumentCalculatorBase {
    Q_OBJECT
public:
    ~TCalcOptionsBase() override;
    TbufPricing_European_options& Buffer() { return OptionBuffer(); }
    platform::ui::StringGrid& Grid() { return *grid_; }
    // Tests answer the volatility import instead of the dialog: the volatility in percent, or none.
    static void setImportAnswer(std::function<std::optional<double>()> answer);

public slots:
    void btnCalcClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnUndoClick();
    void mnuCalcHistoricalVolatilityClick();

protected:
    TCalcOptionsBase(QWidget* owner, bool american);
    // Once the buffer is there: the pages, the buttons and the window's own menus.
    void Build();
    virtual TbufPricing_European_options& OptionBuffer() = 0;

    // The base's part.
    void FormToRecord() override { WindowToBuffer(); }
    void RecordToForm() override { BufferToWindow(); }
    void OptionsToForm() override;
    void OptionsFromForm() override;
    // A document opens calculated; one whose inputs do not price opens with them, no results, and the
    // pricer's message once shown.
    void DocumentRead() override;
    void ShowStartPage() override;
    void Print() override { btnPrintClick(); }

private:
    static TDocumentDeclaration Declare(bool american);
    void WindowToBuffer();
    void BufferToWindow();
    void FillGrid();
    void ClearStaleResults();
    void OnInput(bool clearNow);
    void DroppedFile(const QString& path);
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool american_;
    std::map<std::string, TcoNumEdit*> edits_;
    std::map<std::string, QDateEdit*> dates_;
    std::map<std::string, QComboBox*> combos_;
    std::map<std::string, QLineEdit*> results_;
    QLabel* analysisCaption_ = nullptr;
    platform::ui::StringGrid* grid_ = nullptr;
    std::unique_ptr<class TOptionsGridHooks> hooks_;
    QTabWidget* pages_ = nullptr;
    bool quiet_ = false;
    bool stale_ = false;
    double lastImportedVolatility_ = 0;
};

// An option window over a buffer of its own.
template <class TBuffer>
class TCalcOptionsOf : public TDocumentCalculator<TBuffer, TCalcOptionsBase> {
protected:
    TCalcOptionsOf(QWidget* owner, bool american) : TDocumentCalculator<TBuffer, TCalcOptionsBase>(owner, american)
    {
        this->Build();
    }
    TbufPricing_European_options& OptionBuffer() override { return *this->buffer_; }
};

class TCalcOptionsEuropean : public TCalcOptionsOf<TbufPricing_European_options> {
public:
    explicit TCalcOptionsEuropean(QWidget* owner = nullptr) : TCalcOptionsOf(owner, false) {}
};

class TCalcOptionsAmerican : public TCalcOptionsOf<TbufPricing_American_options> {
public:
    explicit TCalcOptionsAmerican(QWidget* owner = nullptr) : TCalcOptionsOf(owner, true) {}
};
