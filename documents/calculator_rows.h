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

// Where a window keeps its autosave documents: beside the settings file; in the data folder the settings name
// ("DataPath", with the user's documents); or in the data folder the program made beside the settings, whatever
// the settings name.
enum class TAutosaveFolder { Settings, Data, ProgramData };

// A window's autosave documents where they are not the one "Last.<ext>" beside the settings file. Reset program
// options removes each of them, and only them.
struct TRowAutosave {
    const char* name = nullptr;  // the autosave document's name; "Last.<ext>" when null
    TAutosaveFolder folder = TAutosaveFolder::Settings;
    // A second window's own autosave in the same folder, where two windows never write over each other's.
    const char* secondWindow = nullptr;
};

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
    TRowAutosave autosave = {};
    // The extension of the window's second kind of file, its prompts, whose autosave is "Last.<ext>" beside the
    // settings file; null for none.
    const char* promptExtension = nullptr;
};

// In bar order: the rows of one group follow each other in item order.
std::span<const TCalculatorRow> CalculatorRows();
// The row of a window class; null when none has it.
const TCalculatorRow* CalculatorRowOf(std::string_view className);
// The settings section of a window class's row, for a buffer that keeps its settings there. Raises
// std::logic_error for a class without a row.
const char* RowSection(std::string_view className);
// The document extension of a window class's row, for a buffer that writes its documents. Raises
// std::logic_error for a class without a row or without documents.
const char* RowExtension(std::string_view className);
