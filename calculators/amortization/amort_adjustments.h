// The payment and rate adjustments dialog's core: the schedule lines to adjust, three to a grid row
// (every line, or once a year), their values edited or copied over a range, and the changes written back
// into the lines with extra-payment and rate-change lines inserted where needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cash_schedule.h"

enum : std::uint8_t { akRegularPayments = 0, akExtraPayments = 1, akPeriodicRates = 2, akAccrualRates = 3 };

struct TAdjustmentEntry {
    std::string Label;
    std::int32_t Period = -1;  // the line's number; -1 for an empty position
    TDateTime Date = 0;
    long double Value = 0;     // kind 2 and 3: percent
    TTransactionClass* Line = nullptr;  // the line it stood for when the dialog opened
};

class TAdjustments {
public:
    // Raises schedule error 1039 without lines and 1040 for an empty list.
    void Setup(TTransactionsList* lines, std::uint8_t kind, int periodsPerYear, int selectedNumber, bool periodic);
    // Data rows of three entries; RowCount counts the grid's fixed header row too.
    std::vector<std::vector<TAdjustmentEntry>> Entries;
    int RowCount() const { return rowCount_; }
    int Step() const { return step_; }
    int LineCount() const { return lines_ ? lines_->Count() : 0; }
    // The shown texts of one entry: label, date, value ("#,##0.00"); empty for an empty position.
    std::vector<std::string> CellTexts(const TAdjustmentEntry& e) const;
    // Every entry from..to (by period) takes the amount, stepped by the factor from entry to entry for the
    // amount kinds. False, nothing changed, when the range lies outside 1..count - 1.
    bool CopyValue(int from, int to, long double value, double increasePercent);
    // The value typed into one entry. A rate stays in force until the next rate change: the later entries
    // that showed the rate it replaces show the new one, up to the first that shows another rate. Returns
    // whether entries besides the typed one changed.
    bool SetValue(TAdjustmentEntry& entry, long double value);
    // An empty text when the dates run forward, else the message naming the two periods.
    std::string CheckDateOrder() const;
    // Writes the entries into the lines.
    void Apply();
    // The index in the lines of the first line Apply changed or inserted; -1 when nothing changed. The
    // schedule re-solves from there, as it does from a line edited in its grid.
    int FirstChangedLine() const { return firstChanged_; }

private:
    TTransactionsList* lines_ = nullptr;
    std::uint8_t kind_ = 0;
    bool periodic_ = true;
    int ppy_ = 12, step_ = 1, offset_ = 0, rowCount_ = 2;
    int firstChanged_ = -1;
};
