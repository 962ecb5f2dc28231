// The controls the series schedule windows' inputs pages are built of: drop-down lists of a buffer's
// choices, read-only texts, result edits, the label-and-control pairs in two columns, and the periods
// count that the records hold in 16 bits.
#pragma once

#include <string>
#include <vector>

#include "calculators/amortization/amort_ui_helpers.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QWidget;
class TcoNumEdit;

namespace series_ui {

QComboBox* NewList(QWidget* parent, const char* name, const std::vector<std::string>& items);
// Selects the item without an input change; an index outside the list selects none.
void Choose(QComboBox* box, int index);
// Read-only, out of the tab order.
QLineEdit* NewText(QWidget* parent, const char* name);
// A result: read-only, out of the tab order, with `decimals` when given (-1 keeps the kind's).
TcoNumEdit* NewResult(QWidget* parent, const char* name, amort_ui::NumKind kind, int decimals = -1);

// Label and control pairs in two columns, row after row; the label is the caption and the control its buddy.
class InputGrid {
public:
    explicit InputGrid(QWidget* page);
    void add(QWidget* control, const std::string& caption, int column);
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

// The periods edit holds more digits than the record's 16-bit count: a larger count is refused with
// "Value is not within range", never cut.
std::int16_t PeriodsOf(const TcoNumEdit& edit);

}  // namespace series_ui
