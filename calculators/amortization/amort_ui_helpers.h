// What the amortization window and its dialogs build alike: texts, day-number dates on date pickers, the
// numeric edits in their kinds of number, and dialog bounds kept in the settings store.
#pragma once

#include <string>
#include <string_view>

#include <QDate>
#include <QObject>
#include <QString>

#include "platform/types.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/date_picker.h"

class QGridLayout;
class QWidget;
class TcoNumEdit;

namespace amort_ui {

using platform::ui::q;
using platform::ui::qtr;
inline std::string S(const QString& s) { return s.toStdString(); }

// The date pickers and their dates, shared with the suite.
using platform::ui::DisplayDateFormat;
using platform::ui::NewDatePicker;
using platform::ui::ToDateTime;
using platform::ui::ToQDate;

// The kinds of number the numeric edits hold: money with 2 decimals, a rate in percent with 4, a whole
// count, a fraction with 4 decimals.
enum class NumKind { Amount, Percent, Count, Fraction };
// The design format of the kind, the same while editing and on display; outside the United States the
// masks' amount, percent or number format in its place.
void ApplyNumKind(TcoNumEdit& edit, NumKind kind);
TcoNumEdit* NewNumEdit(QWidget* parent, const char* name, NumKind kind);

// The dialog's bounds from the settings section, with its current bounds as default and kept on the
// screen; and written back.
void RestoreBounds(QWidget& dialog, std::string_view section);
void StoreBounds(const QWidget& dialog, std::string_view section);

// Tab goes down the first column of inputs, then down the next: the order the page is read in.
void TabDownColumns(const QGridLayout& inputs);

// The schedule windows count periods in 16 bits.
constexpr int kMaxPeriods = 32767;
// The refusal of a count of periods above kMaxPeriods, naming the field and its range.
std::string PeriodsRangeMessage();

// Leaving the periods edit with more than kMaxPeriods shows PeriodsRangeMessage once and puts back the
// count the edit had when it was entered.
class PeriodsGuard : public QObject {
public:
    explicit PeriodsGuard(TcoNumEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TcoNumEdit* edit_;
    long double saved_ = 0;
    bool refusing_ = false;
};

}  // namespace amort_ui
