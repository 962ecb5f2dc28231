// Every calculator the main window can open: its row (documents/calculator_rows.h) and how its window is
// made, and the bar's groups.
#pragma once

#include <functional>
#include <span>

#include <QString>

#include "documents/calculator_rows.h"

class QWidget;
class TCalculatorWindow;

using TCalculatorFactory = TCalculatorWindow* (*)(QWidget* owner);

// A calculator's row with how its window is made.
struct TCalculatorEntry : TCalculatorRow {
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
