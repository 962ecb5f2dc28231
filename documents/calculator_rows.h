// The one row of every calculator the main window opens: its window class, settings and bounds sections,
// bar group, caption, description, opener form, document kind and extensions. The main window's menu
// table, the registry's factory table and the kind of a file named by its extension are all made from
// these rows; how each window is made is joined to its row by class name in calculators/registry.cpp.
#pragma once

#include <span>
#include <string_view>

// The three argument forms of the openers: A without a document, B with one, C with the two extra hint
// switches and a document.
enum class TOpenerForm { A, B, C };

struct TCalculatorRow {
    const char* className;
    const char* settingsKey;
    const char* boundsKey;  // the bounds section before its instance number
    int group;              // bar group (an index of the shell's group table), -1 for none
    const char* caption;
    const char* description;  // texts joined as they are shown
    TOpenerForm form;
    int documentKind;  // the kind number documents store, a literal of the row's own; 0 when none opens it
    // The document's extension as the calculator writes it, without the dot (null: no documents); a
    // kind that also opens files of a second extension names it after.
    const char* extension;
    const char* otherExtension = nullptr;
    // Why the window keeps a life cycle of its own (start, documents, close) instead of the document window
    // base's; null for a window on the base. The tables over the base's windows leave such a window to its
    // own tests.
    const char* ownLifeCycle = nullptr;
};

// In bar order: the rows of one group follow each other in item order.
std::span<const TCalculatorRow> CalculatorRows();
// The row of a window class; null when none has it.
const TCalculatorRow* CalculatorRowOf(std::string_view className);
