// A document calculator window whose Calculator page is only fields: the window gives its declaration and its
// field table (TPageField rows, shell/field_page.h), its buffer its Calculate and texts, and this builds the rest.
//  - The Calculator page (pgCalculator): the fields' form over the command row, btnCalc then the base's row
//    (AddCommands): Copy and Print where the buffer gives its copied or printed text, Reset, Help and Close.
//  - The Options page (pgOptions): the opening choices, with the local defaults' box where a field has one.
//  - Calc: the inputs into the buffer, Calculate, the record shown, the window the last calculation of its kind.
//  - Copy: the buffer's ClipboardText() (CR LF lines, its title first) on the clipboard.
//  - Print, the File menu's and the button's, on the printer settings page (shell/page_printing.h): the buffer's
//    own page where it writes one, WriteReport(writer, fontName, fontSize); else its copied text as a page
//    (shell/copy_text_page.h), each "label  value" line in the page's two columns.
// A window on it still adds its own menus (AddOwnMenu), focuses a field as it starts (ShowStartPage), reaches a
// field's control (FieldTable()), and may calculate in its own way (Calc).
#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "shell/document_calculator.h"
#include "shell/page_printing.h"

class QFormLayout;

// The part of a field window that knows no buffer.
class TFieldWindowBase : public TDocumentCalculatorBase {
protected:
    TFieldWindowBase(QWidget* owner, TDocumentDeclaration declaration);

    struct TOwnCommands {
        bool copy = false, print = false;
    };
    // The two pages with the command row, the window's central widget; fields puts the fields into the
    // Calculator page's form and their local defaults into the Options page's (null without localDefaults).
    // The pages are then the base's (FinishWindow).
    void BuildPages(const std::function<void(QFormLayout* form, QFormLayout* defaults)>& fields, bool localDefaults,
                    TOwnCommands commands);

    virtual void Calc() = 0;
    virtual void Copy() {}
    // A copied text on the clipboard, and printed as a page.
    void CopyText(const std::string& text);
    void PrintCopyText(const std::string& text);
};

template <DocumentBuffer Buffer>
class TFieldWindow : public TDocumentCalculator<Buffer, TFieldWindowBase> {
    using Calculator = TDocumentCalculator<Buffer, TFieldWindowBase>;

protected:
    using typename Calculator::PageField;

    static constexpr bool kCopies = requires(const Buffer& b) {
        { b.ClipboardText() } -> std::convertible_to<std::string>;
    };
    static constexpr bool kWritesPage =
        requires(const Buffer& b, platform::print::PageWriter& w, const std::string& fontName, int fontSize) {
            b.WriteReport(w, fontName, fontSize);
        };

    TFieldWindow(QWidget* owner, TDocumentDeclaration declaration, std::vector<PageField> fields)
        : Calculator(owner, std::move(declaration))
    {
        const bool localDefaults = std::ranges::any_of(
            fields, [](const PageField& f) { return !std::holds_alternative<std::monostate>(f.localDefault); });
        this->BuildPages(
            [&](QFormLayout* form, QFormLayout* defaults) { this->BuildFields(std::move(fields), form, defaults); },
            localDefaults, {.copy = kCopies, .print = kCopies || kWritesPage});
        this->RecordToForm();
    }

    void Calc() override
    {
        this->FormToRecord();
        this->buffer_->Calculate();
        this->RecordToForm();
        this->Calculated();
    }
    void Copy() override
    {
        if constexpr (kCopies) {
            this->FormToRecord();
            this->CopyText(this->buffer_->ClipboardText());
        }
    }
    void Print() override
    {
        if constexpr (kWritesPage) {
            this->FormToRecord();
            PrintSettingsPage(this, [this](platform::print::PageWriter& w, const std::string& fontName, int fontSize) {
                this->buffer_->WriteReport(w, fontName, fontSize);
            });
        } else if constexpr (kCopies) {
            this->FormToRecord();
            this->PrintCopyText(this->buffer_->ClipboardText());
        }
    }
};
