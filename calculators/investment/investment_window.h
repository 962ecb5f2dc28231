// What the investment windows (the fixed-income, bond and cash-flow windows) share over the document
// calculator base: the commands of their buttons, Print and Copy written once. Both take the shown inputs into
// the buffer and give it the window's caption as its title, then print the window's page or copy its text.
#pragma once

#include <string>

#include "shell/document_calculator.h"

class QFormLayout;
class QVBoxLayout;
class QWidget;
namespace platform::print {
class PageWriter;
}

class TInvestmentWindow : public TDocumentCalculatorBase {
    Q_OBJECT
public slots:
    virtual void btnCalcClick() = 0;
    void btnPrintClick();
    void btnCopyClick();
    virtual void btnResetClick() { Reset(); }
    virtual void btnUndoClick() = 0;

protected:
    using TDocumentCalculatorBase::TDocumentCalculatorBase;

    // A new Options page ("pgOptions"): how the window opens, above the form of its local defaults.
    struct TOptionsPage {
        QWidget* page;
        QVBoxLayout* layout;
        QFormLayout* localDefaults;
    };
    TOptionsPage NewOptionsPage();

    // The buffer's title, through its own type.
    virtual void TitleBuffer(const std::string& title) = 0;
    virtual std::string CopyText() const = 0;
    // The printed page.
    virtual void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const = 0;

private:
    void TakeShownInputs();
};
