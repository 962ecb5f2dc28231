/*
 * Print and Copy both move the shown inputs into the buffer first, then hand over to the derived
 * window's PrintPage or CopyText.
 */
#include "calculators/investment/investment_window.h"

#include <QFormLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/widgets/file_drop_clipboard.h"
#include "shell/page_printing.h"

void TInvestmentWindow::TakeShownInputs()
{
    FormToRecord();
    TitleBuffer(windowTitle().toStdString());
}

TInvestmentWindow::TOptionsPage TInvestmentWindow::NewOptionsPage()
{
    // Made without a parent, so the caller must place the page in a widget that will own it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pgOptions"));
    auto* layout = new QVBoxLayout(page);
    BuildChoices().AddTo(layout);
    return {page, layout, new QFormLayout(choices_.LocalDefaults)};
}

void TInvestmentWindow::btnPrintClick()
{
    TakeShownInputs();
    // The page is written from the buffer, which is why the inputs are taken before this call.
    PrintSettingsPage(this, [this](platform::print::PageWriter& w, const std::string& fontName, int fontSize) {
        PrintPage(w, fontName, fontSize);
    });
}

void TInvestmentWindow::btnCopyClick()
{
    TakeShownInputs();
    platform::ui::Clipboard::setText(CopyText());
}
