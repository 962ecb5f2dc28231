// The pages and commands of a window whose Calculator page is only fields.
#include "shell/field_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/widgets/file_drop_clipboard.h"
#include "shell/common_text_ui.h"
#include "shell/copy_text_page.h"

namespace {
constexpr int kCalcHelp = 118;  // the suite's Calc topic
}

TFieldWindowBase::TFieldWindowBase(QWidget* owner, TDocumentDeclaration declaration)
    : TDocumentCalculatorBase(owner, std::move(declaration))
{
}

// Calls fields exactly once, so the callback may move its field table away, as TFieldWindow's
// does. The callback has run by the time this returns, and it may capture by reference.
void TFieldWindowBase::BuildPages(const std::function<void(QFormLayout*, QFormLayout*)>& fields, bool localDefaults,
                                  TOwnCommands commands)
{
    auto* pages = new QTabWidget;
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("pgCalculator"));
    auto* box = new QVBoxLayout(calc);
    auto* form = new QFormLayout;
    box->addLayout(form);
    box->addStretch(1);
    auto* row = new QHBoxLayout;
    // Calc() is virtual and looked up at the click, so a button built during the base's work still
    // reaches the final window's override.
    AddCommandButton(row, this, "btnCalc", TCommonText::Calc, TCommonText::HintCalc, kCalcHelp, [this] { Calc(); });
    // A callback left unset stays an empty std::function.
    TCommandRow own;
    if (commands.copy)
        own.copy = [this] { Copy(); };
    if (commands.print)
        own.print = [this] { Print(); };
    AddCommands(row, own);
    box->addLayout(row);
    pages->addTab(calc, T(TCommonText::OptCalculator));

    auto* options = new QWidget;
    options->setObjectName(QStringLiteral("pgOptions"));
    BuildChoices();
    // Given a parent widget, the form becomes that box's layout, so BuildChoices() has to come
    // first.
    QFormLayout* defaults = localDefaults ? new QFormLayout(choices_.LocalDefaults) : nullptr;
    auto* optionsBox = new QVBoxLayout(options);
    choices_.AddTo(optionsBox, localDefaults);
    if (!localDefaults) {
        // Not shown, but the window's own, as the choices keep it.
        choices_.LocalDefaults->setParent(options);
        // A child not explicitly hidden would appear along with its page.
        choices_.LocalDefaults->hide();
    }
    optionsBox->addStretch(1);
    pages->addTab(options, T(TCommonText::OptOptions));
    setCentralWidget(pages);

    // Both forms get their rows before FinishWindow() receives the pages.
    fields(form, defaults);
    FinishWindow(pages, options);
}

void TFieldWindowBase::CopyText(const std::string& text) { platform::ui::Clipboard::setText(text); }

void TFieldWindowBase::PrintCopyText(const std::string& text)
{
    // The lambda holds text by reference, so it is usable only until this method returns.
    PrintSettingsPage(this, [&](platform::print::PageWriter& w, const std::string& fontName, int fontSize) {
        WriteCopyTextPage(w, text, fontName, fontSize);
    });
}
