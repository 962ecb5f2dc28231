// What the loan comparison and refinance windows share: input pages followed by a Results page with the
// narrative and an Options page; Prior and Next (Calc on the last input page), Print, Copy, Reset, Undo,
// Help and Close; the File and Preferences menus of the kit; the start-up step (last calculation, or the
// defaults the Options name) and what closing keeps. A window gives its input pages, its record mapping,
// its buffer's calls and its texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "calculators/advisers_property/adviser_common.h"
#include "platform/page_writer.h"
#include "shell/calculator_window.h"
#include "shell/document_window.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDocumentCommands;

class TAdviserWindow : public TCalculatorWindow {
    Q_OBJECT
public:
    ~TAdviserWindow() override;

    void InitInstance(const TInstanceArgs& args) override;
    TDocumentCommands& Documents() { return *documents_; }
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
        QString section;      // settings section and bounds key
        TDocumentKind kind;   // the documents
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

    // The window's part.
    virtual void FormToRecord() = 0;  // the inputs into the buffer (raises for a value it cannot hold)
    virtual void RecordToForm() = 0;  // the buffer's record onto the page and the narrative into the memo
    virtual bool InputsChangedSinceCalculation() = 0;  // after FormToRecord
    // The inputs of the last calculation (or of the document or start-up values shown): kept after each,
    // put back by Undo.
    virtual void KeepCalculation() = 0;
    virtual void RestoreCalculation() = 0;
    virtual void Calculate() = 0;     // the buffer's calculation
    virtual void OptionsFromForm() = 0;
    virtual void OptionsToForm() = 0;
    virtual TStartSwitches Switches() const = 0;
    virtual void SetSwitches(const TStartSwitches& s) = 0;
    virtual void ApplyLocalDefaults() = 0;
    virtual void ApplyGlobalDefaults() = 0;
    virtual void LoadLastCalc() = 0;
    virtual void SaveLastCalc() = 0;
    virtual void ResetRecords() = 0;  // the publisher's inputs and options
    virtual void SaveFile(const std::string& path) = 0;
    virtual void LoadFile(const std::string& path) = 0;  // raises for a file it does not take
    virtual std::string ClipboardText() = 0;
    virtual void PrintPage(platform::print::PageWriter& w, const std::string& font, int size) = 0;
    virtual void SetBufferTitle(const std::string& title) = 0;

    void OpenDocument(const QString& path) override;
    void closeEvent(QCloseEvent* event) override;

    TOpeningChoices choices_;
    bool showing_ = false;

private:
    void PageChanged(int index);
    // Calculates and shows the result; the calculation is kept.
    void CalculateAndShow();
    void EnableButtons(bool onOptions);
    void UpdateNextButton(int index);
    int ResultsPage() const { return inputPages_; }
    int OptionsPage() const { return inputPages_ + 1; }
    int HelpTopic() const;

    Texts texts_;
    QTabWidget* pages_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton *btnPrior_ = nullptr, *btnNext_ = nullptr;
    std::vector<QPushButton*> optionsDisabled_;
    TDocumentCommands* documents_ = nullptr;
    int inputPages_ = 0;
    int shownPage_ = 0;
};

// The part of a window that only hands over to its buffer: Buffer has the advisers' buffer interface,
// Values is the document's record its transfer record extends.
template <class Buffer, class Values>
class TAdviserWindowOn : public TAdviserWindow {
protected:
    TAdviserWindowOn(QWidget* owner, Texts texts)
        : TAdviserWindow(owner, std::move(texts)), buffer_(std::make_unique<Buffer>())
    {
    }
    bool InputsChangedSinceCalculation() override
    {
        return static_cast<const Values&>(buffer_->TransferRec()) != calculated_;
    }
    void KeepCalculation() override { calculated_ = buffer_->TransferRec(); }
    void RestoreCalculation() override { buffer_->SetTransferRec(calculated_); }
    void Calculate() override { buffer_->Calculate(); }
    TStartSwitches Switches() const override { return buffer_->OptionsRec().Switches; }
    void SetSwitches(const TStartSwitches& s) override
    {
        auto o = buffer_->OptionsRec();
        o.Switches = s;
        buffer_->SetOptionsRec(o);
    }
    void ApplyLocalDefaults() override { buffer_->ApplyLocalDefaults(); }
    void ApplyGlobalDefaults() override { buffer_->ApplyGlobalDefaults(TAdviserGlobals::FromSettings()); }
    void LoadLastCalc() override { buffer_->LoadLastCalc(); }
    void SaveLastCalc() override { buffer_->SaveLastCalc(); }
    void ResetRecords() override
    {
        buffer_->InitTransferRec();
        buffer_->InitOptionsRec();
    }
    void SaveFile(const std::string& path) override { buffer_->SaveToFile(path); }
    void LoadFile(const std::string& path) override { buffer_->LoadFromFile(path); }
    std::string ClipboardText() override { return buffer_->ClipboardText(); }
    void PrintPage(platform::print::PageWriter& w, const std::string& font, int size) override
    {
        buffer_->PrintPage(w, font, size);
    }
    void SetBufferTitle(const std::string& title) override { buffer_->SetTitle(title); }

    std::unique_ptr<Buffer> buffer_;
    Values calculated_{};
};

