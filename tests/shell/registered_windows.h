// What the tables over every registered window reach of a window: one started as the main window starts it
// (without stored bounds), its document commands and its Options page.
#pragma once

#include <QApplication>
#include <QWidget>

#include "shell/calculator_registry.h"
#include "shell/calculator_window.h"
#include "shell/document_commands.h"

inline TCalculatorWindow* OpenRegisteredWindow(int entry, int instance)
{
    TCalculatorWindow* w = CalculatorFactory(entry)(nullptr);
    TInstanceArgs args;
    args.instance = instance;
    args.restorePositions = false;
    w->InitInstance(args);
    QApplication::processEvents();
    return w;
}

inline TDocumentCommands& DocumentCommandsOf(QWidget* w) { return *w->findChild<TDocumentCommands*>(); }

// The page of the window's local defaults and start choices, or null.
inline QWidget* OptionsPageOf(QWidget* w)
{
    for (const char* name : {"pgOptions", "tsOptions"})
        if (QWidget* page = w->findChild<QWidget*>(name))
            return page;
    return nullptr;
}
