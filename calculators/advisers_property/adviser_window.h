// What the loan comparison and refinance windows share: input pages followed by a Results page with the
// narrative and an Options page; Prior and Next (Calc on the last input page), Print, Copy, Reset, Undo,
// Help and Close; on the document calculator base, which starts, resets and closes them. A window gives its
// input pages, its record mapping, its buffer and its texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "calculators/advisers_property/adviser_common.h"
#include "platform/page_writer.h"
#include "shell/document_calculator.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TAdviserWindow : public TDocumentCalculatorBase {
    Q_OBJECT
public:
    ~TAdviserWindow() override;

    QTabWidget& Pages() { return *pages_; }

    void btnNextClick();
    void btnPriorClick();
    void btnPrintClick();
    void btnCopyClick();
    void btnResetClick();
    void btnUndoClick();
    // Shows the page without calculating (a tab click, a Navigate item).
    void ShowPage(int index);

protected:
    struct Texts {
        QString title;        // the caption before the instance number
        const char* className;  // the registry row: the settings section, bounds key and documents
        std::string typeName;   // the file dialogs' type name
        int help = 0;         // the Help button's topic outside the Options page
        int nextHelp = 21;    // the Next button's topic
        QString resultsTab, resultsGroup;
        // The start-up step with "Last entered calculation" leaves the plain title as the caption.
        bool plainTitleAfterStart = false;
        // Next on the last input page shows Results and then calculates; otherwise it calculates first.
        bool calculateOnResults = false;
    };
    TAdviserWindow(QWidget* owner, Texts texts);
    // After the derived constructor added its input pages: the Results and Options pages, the buttons, the
    // menus and the documents.
    void FinishPages(QWidget* localDefaults);
    // Adds an input page.
    void AddInputPage(QWidget* page, const QString& caption);
    int InputPageCount() const { return inputPages_; }
    void MarkModified();
    // The narrative lines into the results memo.
    void ShowNarrative(const std::vector<std::string>& lines);
    // Where a derived window adds its own menus (after Preferences).
    virtual void AddMenus() {}
    // Focus on entering an input page.
    virtual void FocusPage(int index) { (void)index; }

    // The window's part, besides the base's FormToRecord, RecordToForm (the narrative into the memo too)
    // and the local defaults' OptionsToForm and OptionsFromForm.
    virtual bool InputsChangedSinceCalculation() = 0;  // after FormToRecord
    // The inputs of the last calculation (or of the document or start-up values shown): kept after each,
    // put back by Undo.
    virtual void KeepCalculation() = 0;
    virtual void RestoreCalculation() = 0;
    virtual void Calculate() = 0;     // the buffer's calculation
    virtual std::string ClipboardText() = 0;
    virtual void PrintPage(platform::print::PageWriter& w, const std::string& font, int size) = 0;

    // A document opens calculated; one that cannot be calculated opens with its inputs alone (and the base says
    // why).
    void DocumentRead() override;
    void DocumentShown() override { KeepCalculation(); }
    void ShowStartPage() override;
    void Print() override { btnPrintClick(); }

private:
    static TDocumentDeclaration Declared(const Texts& t);
    void PageChanged(int index);
    // Calculates and shows the result; the calculation is kept.
    void CalculateAndShow();
    void EnableButtons(bool onOptions);
    void UpdateNextButton(int index);
    int ResultsPage() const { return inputPages_; }
    int OptionsPage() const { return inputPages_ + 1; }

    Texts texts_;
    QTabWidget* pages_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton *btnPrior_ = nullptr, *btnNext_ = nullptr;
    std::vector<QPushButton*> optionsDisabled_;
    int inputPages_ = 0;
    int shownPage_ = 0;
};

// The part of a window that only hands over to its buffer: Buffer has the advisers' buffer interface,
// Values is the document's record its transfer record extends.
template <class Buffer, class Values>
class TAdviserWindowOn : public TDocumentCalculator<Buffer, TAdviserWindow> {
protected:
    TAdviserWindowOn(QWidget* owner, TAdviserWindow::Texts texts)
        : TDocumentCalculator<Buffer, TAdviserWindow>(owner, std::move(texts))
    {
    }
    bool InputsChangedSinceCalculation() override
    {
        return static_cast<const Values&>(this->buffer_->TransferRec()) != calculated_;
    }
    void KeepCalculation() override { calculated_ = this->buffer_->TransferRec(); }
    void RestoreCalculation() override { this->buffer_->SetTransferRec(calculated_); }
    void Calculate() override { this->buffer_->Calculate(); }
    std::string ClipboardText() override { return this->buffer_->ClipboardText(); }
    void PrintPage(platform::print::PageWriter& w, const std::string& font, int size) override
    {
        this->buffer_->PrintPage(w, font, size);
    }

    Values calculated_{};
};
