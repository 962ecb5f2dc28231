// Numeric edits in the kinds of number the schedule windows and their dialogs hold, the guard on a count of
// periods, and the tab order of a grid of inputs.
#pragma once

#include <string>

#include <QObject>

class QGridLayout;
class QWidget;
class TcoNumEdit;

// The kinds of number the numeric edits hold: money with 2 decimals, a rate in percent with 4, a whole
// count, a fraction with 4 decimals.
enum class NumKind { Amount, Percent, Count, Fraction };
// The design format of the kind, the same while editing and on display; outside the United States the
// masks' amount, percent or number format over it (the design's whole digits and decimals kept where the
// masks' are fewer).
void ApplyNumKind(TcoNumEdit& edit, NumKind kind);
TcoNumEdit* NewNumEdit(QWidget* parent, const char* name, NumKind kind);

// Tab goes down the first column of inputs, then down the next: the order the page is read in.
void TabDownColumns(const QGridLayout& inputs);

// The schedule windows count periods in 16 bits.
constexpr int kMaxPeriods = 32767;
// The refusal of a count of periods out of its range, naming the field and the range.
std::string PeriodsRangeMessage();
// Whether a count of periods is one the schedules keep: 0 (the unknown) to kMaxPeriods. A negative count is no
// schedule.
bool PeriodsInRange(long double count);

// Leaving the periods edit with a count out of its range shows PeriodsRangeMessage once and puts back the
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
