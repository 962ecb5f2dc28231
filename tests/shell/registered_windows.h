// What the tables over every registered window reach of a window: one started as the main window starts it
// (without stored bounds, with the document it hands over or none), its document commands, its Options page and
// its local-default lists.
#pragma once

#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "calculators/registry.h"
#include "platform/widgets/help_service.h"
#include "shell/calculator_registry.h"
#include "shell/calculator_window.h"
#include "shell/document_calculator.h"
#include "shell/document_commands.h"
#include "shell/document_window.h"
#include "tests/calculators/window_fixture.h"

inline TCalculatorWindow* OpenRegisteredWindow(int entry, int instance, const QString& document = {})
{
    TCalculatorWindow* w = CalculatorFactory(entry)(nullptr);
    TInstanceArgs args;
    args.instance = instance;
    args.restorePositions = false;
    args.document = document;
    w->InitInstance(args);
    QApplication::processEvents();
    return w;
}

// Closes it as the user does (a question is answered as the test set it); whether it closed (a window may refuse
// over an input out of its range). It is gone either way.
inline bool CloseRegisteredWindow(QWidget* w)
{
    QPointer<QWidget> watched = w;
    const bool closed = w->close();
    QApplication::processEvents();
    if (watched)
        delete watched.data();
    return closed;
}

inline TDocumentCommands& DocumentCommandsOf(QWidget* w) { return *w->findChild<TDocumentCommands*>(); }

// The page of the window's local defaults and start choices, or null.
inline QWidget* OptionsPageOf(QWidget* w)
{
    for (const char* name : {"pgOptions", "tsOptions", "tabOptions"})
        if (QWidget* page = w->findChild<QWidget*>(name))
            return page;
    return nullptr;
}

// The window's local-default lists as it declared them where it made them (LocalDefaultOf, or a field table's
// list with a local default): each Options page list's name with the input list's it fills, in the order made.
struct TLocalDefaultList {
    std::string options, input;
};
inline std::vector<TLocalDefaultList> LocalDefaultListsOf(const QWidget* w)
{
    std::vector<TLocalDefaultList> lists;
    for (const QComboBox* c : w->findChildren<QComboBox*>())
        if (const QString input = LocalDefaultInput(c); !input.isEmpty())
            lists.push_back({c->objectName().toStdString(), input.toStdString()});
    return lists;
}

// What the window declares to the document base; null for a window not on it (the cash-flow front).
inline const TDocumentDeclaration* DeclarationOf(QWidget* w)
{
    const auto* base = dynamic_cast<const TDocumentCalculatorBase*>(w);
    return base ? &base->Declaration() : nullptr;
}

// The tables over every registered window: each test opens the windows of one registered class with the help
// topics of the source tree, the registry filled, every question answered No, and no window left after it.
class RegisteredWindowTest : public DocumentWindowTest {
protected:
    using DocumentWindowTest::DocumentWindowTest;
    void SetUpWindows(const std::string& className)
    {
        DocumentWindowTest::SetUp();
        // The help topics of the source tree, where Help and F1 find them.
        qputenv("TALLYRA_RESOURCE_DIR", TALLYRA_TEST_DATA "/../../resources");
        RegisterCalculators();
        entry_ = CalculatorByClass(QString::fromStdString(className));
        ASSERT_GE(entry_, 0) << className;
        section_ = CalculatorEntries()[static_cast<std::size_t>(entry_)].settingsKey;
        // "ReCalculate now?" on leaving an uncalculated schedule, and the question at close: no.
        platform::ui::setAskAnswer(QMessageBox::No);
    }
    void TearDown() override
    {
        deleteCalculatorWindows();
        platform::ui::HelpService::instance().closeAll();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentWindowTest::TearDown();
    }
    TCalculatorWindow* open(int instance = 1) { return OpenRegisteredWindow(entry_, instance); }

    int entry_ = -1;
    std::string section_;
};
