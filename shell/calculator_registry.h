// Every calculator the main window can open: its bar group and item, caption, description, settings
// section, the argument form of its opener, the document kind it opens, and how its window is made.
#pragma once

#include <functional>
#include <span>

#include <QString>

class QWidget;
class TCalculatorWindow;

using TCalculatorFactory = TCalculatorWindow* (*)(QWidget* owner);

// The three argument forms of the openers: A without a document, B with one, C with the two extra hint
// switches and a document.
enum class TOpenerForm { A, B, C };

struct TCalculatorEntry {
    const char* className;
    const char* settingsKey;
    const char* boundsKey;  // the bounds section before its instance number
    int group;              // bar group, -1 for none
    const char* caption;
    const char* description;  // texts joined as they are shown
    TOpenerForm form;
    int documentKind;  // 0 when no document kind opens it
    TCalculatorFactory factory;  // nullptr while the calculator is not built or not yet registered
};

struct TCalculatorGroup {
    const char* groupName;  // obgFinance ...
    const char* listName;   // oblvFinance ...
    const char* caption;
};

std::span<const TCalculatorGroup> CalculatorGroups();
std::span<const TCalculatorEntry> CalculatorEntries();
// The entry index of a bar item, or -1.
int CalculatorAt(int group, int item);
// The entry index opening a document kind (1-26, 28), or -1.
int CalculatorForKind(int kind);
int CalculatorByClass(const QString& className);
// Replaces the factory of a class (RegisterCalculators at start, and tests).
void SetCalculatorFactory(const char* className, TCalculatorFactory factory);
TCalculatorFactory CalculatorFactory(int entry);

template <class W>
TCalculatorWindow* MakeCalculator(QWidget* owner)
{
    return new W(owner);
}
