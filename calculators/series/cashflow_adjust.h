// The logic of the amount and rate adjust dialog: the schedule lines it lists (one a year, or every
// period), the copy of one value over a range of lines, and the write-back into the caller's list on OK.
#pragma once

#include <cstdint>
#include <vector>

#include "core/common_classes.h"

class TbufEditCashFlowRate {
public:
    std::vector<TCashFlowRateRec> Lines;  // Index holds the line number (the source item's index + 1)
    bool RatesMode = false;
    bool Periodic = false;
    std::int32_t CopyStart = 0;
    std::int32_t PeriodsPerYear = 0;  // amounts only

    // Periodic: every item. Otherwise item 1 and then each first item a whole year or more after the
    // last one listed (item 0, the opening line, never).
    void SetUp(const std::vector<TCashFlowRateClass>& source, std::int32_t periodsPerYear, bool periodic,
               bool ratesMode);
    int LineCount() const { return static_cast<int>(Lines.size()); }
    int LastLineNumber() const { return Lines.empty() ? 0 : Lines.back().Index; }
    // The rate in rates mode, else the amount; 0 outside the lines.
    double LineValue(int index) const;
    const TCashFlowRateRec* GetLine(int index) const;
    void SetLineValue(int index, double value);
    // Lines numbered from..to get amount, growing by the annual increase (percent) per line: spread over
    // the year when periodic, whole when one line a year.
    void CopyAmountRange(int from, int to, double annualIncrease, double amount);
    void CopyRateRange(int from, int to, double rate);
    // Each line's value goes to the items of its label; one line a year also sets the amounts of every
    // item of its calendar year. Item 0 is never changed.
    void ApplyToSource(std::vector<TCashFlowRateClass>& source) const;
};
