// What a window's fields hold, against what their keys could have typed or the window could have put there: a
// stored setting that reaches a field no way of filling it could have put there (a rate of 1e20 in a local
// default of three digits, a book value of 1e308 that no key types and no Calc solves, a minus where none is
// taken, a list's choice it does not have) is a value the window never wrote.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class TcoNumEdit;

// How far beyond what its keys type a window fills a field itself: the largest magnitude its Calc solves there,
// or the window works out from other fields (a total from a count and a price). A field given none (0) holds
// only what keys type: its window's Calc never writes it. A field the window says nothing of may hold any finite
// figure of its sign, as its Calc may have solved one (the loan's rate of 138.3657 % in a field of two whole
// digits).
void SetCalcReach(QWidget* field, long double largest);
inline void SetTypedOnly(QWidget* field) { SetCalcReach(field, 0); }
// Every numeric input under the page (not read-only): a page whose Calc writes none of its inputs.
void SetInputsTypedOnly(QWidget* page);

// Whether the keys could have typed the value into the edit: the figure it shows (at its decimals) is one they
// type, and the value is no finer than those decimals, but for what a float keeps of a typed figure.
bool KeysCouldType(TcoNumEdit& edit, long double value);

// The numeric edits (not read-only) and the lists under root, except those under `except`, that hold what no key
// could have typed: a number that is not finite, has more digits before the point or after it than the edit
// takes, or is negative where it takes no minus; a list with items and none chosen.
std::vector<QWidget*> UntypedFields(const QWidget* root, const QWidget* except = nullptr);
// The same fields that hold what no way of filling them could have put there: a number that is not finite, is
// negative where the field takes no minus, or is beyond both what its keys type and its window's reach (a
// Calc's solving and the window's own working out give a field more digits than its keys do); a list with items
// and none chosen. A document the window wrote holds what these put there.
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
