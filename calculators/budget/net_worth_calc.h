// The net worth window: the assets and liabilities pages of amounts, the two pages of line prompts, the
// Options page; documents (.nwt) and prompt files (.nwp) through the File menu, the clipboard text and the
// printed statement.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "calculators/budget/net_worth_buffer.h"
#include "platform/page_writer.h"
#include "shell/document_calculator.h"
#include "shell/document_state.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TcoNumEdit;

class TcalcNetWorth : public TDocumentCalculator<TbufNetWorth> {
    Q_OBJECT
public:
    enum Page { pgAssets, pgLiabilities, pgAssetPrompts, pgLiabilityPrompts, pgOptions };

    explicit TcalcNetWorth(QWidget* owner = nullptr);
    ~TcalcNetWorth() override;

    TbufNetWorth& Buffer() { return *buffer_; }
    TDocumentCommands& PromptFiles() { return *promptFiles_; }
    bool PromptsChanged() const { return promptsChanged_; }
    // The statement the last Print handed to the output choice.
    const platform::print::PageDocument& LastStatement() const { return lastStatement_; }

    void btnCalcClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();
    void btnUndoClick();
    void btnToggleInputPagesClick();
    void btnSaveClick();
    void btnSaveAsClick();
    void btnOpenClick();

protected:
    // The statement shown, totalled: no document or autosave carries a stale total.
    void FormToRecord() override { CalculateShown(); }
    void RecordToForm() override;
    void ShowStartPage() override;
    void Print() override { btnPrintClick(); }

private:
    struct LineControls {
        QLabel* label = nullptr;
        TcoNumEdit* amount = nullptr;
        QLabel* promptLabel = nullptr;
        QLineEdit* prompt = nullptr;
    };
    void BuildPages();
    void BuildMenus();
    void FormToBuffer();
    void BufferToForm();
    void SetupPrompts();
    void LoadPromptsPage();
    void SavePromptsPage();
    void EnableButtons();
    void LeavePage(int page);
    void ArriveAtPage(int page);
    void ShowPage(int page);
    void CalculateShown();
    bool OnPromptsPage() const;
    // The file commands of the page shown: prompt files on a prompts page, documents on an input page,
    // none on the Options page.
    TDocumentCommands* CommandsOfPage();

    TcalcNetWorTransferClass transfer_;
    TcalcNetWorthPromptsTransferClass prompts_;
    TDocumentCommands* promptFiles_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::array<LineControls, kNetWorthLines> lines_{};
    QLabel *lTotalAssets_ = nullptr, *strTotalAssets_ = nullptr, *lTotalLiabilities_ = nullptr,
           *strTotalLiabilities_ = nullptr, *lNetWorth_ = nullptr, *strNetWorth_ = nullptr;
    QPushButton *btnCalc_ = nullptr, *btnToggle_ = nullptr, *btnSave_ = nullptr, *btnOpen_ = nullptr;
    platform::print::PageDocument lastStatement_;
    int page_ = pgAssets;
    bool promptsChanged_ = false;
    bool resetting_ = false;  // Reset shows the Assets page without the page-change steps
    // The statement before the last Reset, until the user changes an amount, opens or saves.
    struct BeforeReset {
        TcalcNetWorTransferClass transfer;
        TequNetWorth equation;
        TDocumentState state;
        QString caption;
    };
    std::optional<BeforeReset> beforeReset_;
};
