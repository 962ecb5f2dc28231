// The budget calculator window: one month of one kind (projected or actual) on an Expenses and an Income page,
// the 37 line prompts on two prompt pages, the start choices on an Options page. Leaving an amount stores and
// totals the shown month; every move to another month, kind or page stores it first.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "calculators/budget/budget_buffer.h"
#include "shell/document_calculator.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TcoNumEdit;

class TcalcBudget : public TDocumentCalculator<TbufBudgetDocument> {
    Q_OBJECT
public:
    explicit TcalcBudget(QWidget* owner = nullptr);
    ~TcalcBudget() override;

    TbufBudget& Buffer() { return *buffer_; }
    TDocumentCommands& PromptFiles() { return *promptFiles_; }
    int MonthIndex() const { return monthIndex_; }
    int BudgetKind() const { return budgetKind_; }  // 0 projected, 1 actual
    bool PromptsChanged() const { return promptsChanged_; }

    // Commands, as the buttons and menus run them.
    void btnCalcClick();
    void btnPriorClick();
    void btnNextClick();
    void btnPrior6Click();
    void btnNext6Click();
    void JumpToMonth(int month);
    void btnActualProjectedToggleClick();
    void btnToggleInputPgClick();
    void btnDupeClick();
    void btnUndoClick();
    // The two Reset items: the shown month of both kinds, or all 24 months and the document's name.
    void ResetMonths(bool all);
    // The Reset menu at its button; closed with or without a choice.
    void ResetPopup(const std::function<void(QMenu*, const char*)>& popup);
    void CopyMonths(bool all);
    void btnPrintClick();
    void PrintCashFlows(bool actual);
    void PrintSavingsLoanSummary();
    void mnuInitialCOHClick();
    void ShowPromptsPage(bool income);
    void SaveClick();
    void SaveAsClick();
    void OpenClick();

protected:
    // The shown month stored and totalled.
    void FormToRecord() override { FormToBuffer(); }
    void RecordToForm() override;
    void Print() override { btnPrintClick(); }
    // Expenses, with the first line ready for typing.
    void ShowStartPage() override;

private:
    enum Page { pgExpenses, pgIncome, pgExpensePrompts, pgIncomePrompts, pgOptions };
    void BuildPages();
    void BuildMenus();
    void FormToBuffer();
    void BufferToForm();
    void LoadPromptsPage();
    void SavePromptsPage();
    void EnableButtons();
    void SetupPrompts();
    void CopyPriorMonthValue(int line);
    void ApplyNumberFormats();
    void ShowStatus();
    void PageLeft(int page);
    void PageArrived(int page);
    void SetPage(int page);
    bool OnPromptsPage() const;
    bool OnInputPage() const;
    void MoveToMonth(int month);
    bool KeyInAmount(QKeyEvent& key);
    TBudgetPrintSettings PrintSettings() const;
    bool Deliver(const platform::print::PageDocument& doc, const QString& name);
    void Committed();

    TcalcBudgetTransferRec transfer_;
    TDocumentCommands* promptFiles_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::array<TcoNumEdit*, kBudgetLines> amounts_{};
    std::array<QLabel*, kBudgetLines> labels_{};
    std::array<QLineEdit*, kBudgetLines> promptEdits_{};
    std::array<QLabel*, kBudgetLines> promptLabels_{};
    QLabel *lTotalMonExp_ = nullptr, *strTotalMonExp_ = nullptr, *lTotalMonInc_ = nullptr,
           *strTotalMonInc_ = nullptr, *lSurplusDeficit_ = nullptr, *strSurplusDeficit_ = nullptr;
    QPushButton *btnCalc_ = nullptr, *btnToggleInputPg_ = nullptr, *btnActualProjectedToggle_ = nullptr,
                *btnSave_ = nullptr, *btnLoad_ = nullptr;
    std::vector<QWidget*> inputCommands_;
    QAction *mnuActual_ = nullptr, *mnuProjected_ = nullptr;
    QMenu *pumnuBudget_ = nullptr, *pmnuReset_ = nullptr;
    int monthIndex_ = 0;
    int budgetKind_ = 1;
    int shownPage_ = pgExpenses;
    bool incomePageShown_ = false;
    bool promptsChanged_ = false;
    // Both kinds of the month before Reset > Current Month, until the user changes, moves, dupes or files.
    struct BeforeReset {
        int month;
        TBudgetData projected, actual;
    };
    std::optional<BeforeReset> beforeReset_;
};
