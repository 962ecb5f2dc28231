// What a window's fields hold, against what their keys could have typed or the window could have put there: a
// stored setting that reaches a field no key could have put there (a rate of 1e20 in a local default of three
// digits, a minus where none is taken, a list's choice it does not have) is a value the window never wrote.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

// The numeric edits (not read-only) and the lists under root, except those under `except`, that hold what no key
// could have typed: a number that is not finite, has more digits before the point than the edit takes, or is
// negative where it takes no minus; a list with items and none chosen.
std::vector<QWidget*> UntypedFields(const QWidget* root, const QWidget* except = nullptr);
// The same fields that hold what no way of filling them could have put there, a Calc's solving and a document's
// reading included, which give a field more digits than its keys do: a number that is not finite or is negative
// where the field takes no minus; a list with items and none chosen.
std::vector<QWidget*> UnheldFields(const QWidget* root, const QWidget* except = nullptr);

// The values of the fields, to be put back into them by PutFieldValues (the fields live meanwhile).
struct TFieldValues {
    std::vector<QWidget*> fields;
    std::vector<long double> values;  // an edit's value, a list's index
};
TFieldValues TakeFieldValues(const std::vector<QWidget*>& fields);
void PutFieldValues(const TFieldValues& values);

// What the user sees of every field under root (numbers as shown, choices, switches, texts), to learn whether he
// changed any of them since.
QStringList ShownFieldStates(const QWidget* root);
