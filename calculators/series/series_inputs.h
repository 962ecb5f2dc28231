// The controls the series schedule windows' inputs pages are built of: drop-down lists of a buffer's
// choices, read-only texts, result edits, the label-and-control pairs in two columns, and the periods
// count that the records hold in 16 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QObject>

#include "shell/number_edits.h"

struct TSeriesChoice;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QWidget;
class TcoNumEdit;

namespace series_ui {

QComboBox* NewList(QWidget* parent, const char* name, const std::vector<std::string>& items);
// Selects the item without an input change; an index outside the list selects none.
void Choose(QComboBox* box, int index);
// Read-only, out of the tab order.
QLineEdit* NewText(QWidget* parent, const char* name);
// A read-only field shows text; the same text again leaves it as it is, not repainted at every Calc.
void ShowText(QLineEdit& field, const QString& text);
// A result: read-only, out of the tab order, with `decimals` when given (-1 keeps the kind's).
TcoNumEdit* NewResult(QWidget* parent, const char* name, NumKind kind, int decimals = -1);

// Label and control pairs in two columns, row after row; the label is the caption and the control its buddy.
class InputGrid {
public:
    explicit InputGrid(QWidget* page);
    // helpContext: the control's help page (none when negative).
    void add(QWidget* control, const std::string& caption, int column, int helpContext = -1);
    void nextRow() { ++row_; }
    // An empty row between the inputs and the results.
    void gap();
    // The rows stay at the top of the page.
    void finish();

private:
    QWidget* page_;
    QGridLayout* grid_;
    int row_ = 0;
};

// A label and its control in a row of a grid layout: the label named, the control's help context set.
void AddLabelled(QGridLayout* layout, QWidget* parent, QWidget* control, const char* labelName,
                 const std::string& caption, int row, int column, int helpContext);

// A default rate from its edit; a value the edit cannot hold (a garbled setting, a pasted text) keeps current.
float DefaultRateOf(const TcoNumEdit& edit, float current);
// A default choice from its list: the index (the first item when none is chosen) and its text.
void TakeChoice(TSeriesChoice& choice, const QComboBox& list);

// The periods edit holds more digits than the record's 16-bit count, and negatives: a count out of the
// periods range is refused with its message, never cut.
std::int16_t PeriodsOf(const TcoNumEdit& edit);

}  // namespace series_ui
