// The rows of the IRR and NPV windows' cash-flow grid, kept apart from the grid that shows them: the
// layout from the number of periods and the initial date, the row commands, the hand-over to the
// buffer and back. No Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/date_math.h"
#include "platform/types.h"

class TbufCashFlowsBase;

struct TCashFlowRow {
    std::int32_t Number = 0;  // 1-based, the grid's "#" column
    TDateTime Date = 0;       // whole days
    std::string Description;
    long double Amount = 0;
};

class CashFlowRows {
public:
    static constexpr const char* kFinalTotal = "Final total value:";

    std::vector<TCashFlowRow> Rows;
    int PreviousRowCount = 0;
    bool StartDateChanged = false;

    // A fresh layout: n rows, each one period of `freq` after the one before, the first one period
    // after the initial date; no descriptions or amounts but the last row's label.
    void Build(int totalPeriods, TDateTime start, std::uint8_t freq);
    // A new row count keeping the rows there are; added rows continue from the last row's date (every
    // row is re-dated from the initial date after a change of it).
    void Resize(int totalPeriods, TDateTime start, std::uint8_t freq);
    // A document's layout: n rows, those the buffer holds (flows 1..n) as they are, whatever their dates; rows
    // it holds no flow for are laid out as Resize adds them. Raises only for such a row past the calendar.
    void Take(int totalPeriods, TDateTime start, std::uint8_t freq, const TbufCashFlowsBase& buffer);
    // Entry 0 (the initial amount) then one flow per row.
    void SendTo(TbufCashFlowsBase& buffer, long double initialAmount, TDateTime start) const;
    // Rows 1..n from the buffer's flows 1..n, as far as the buffer holds them.
    void ReadFrom(const TbufCashFlowsBase& buffer);
    // After the buffer sorted: the flows read back and the closing label on the last row.
    void RefillAfterSort(const TbufCashFlowsBase& buffer);
    // Row commands on the 0-based row r; false when r is no row.
    bool Insert(int r);
    bool Delete(int r);
    bool ClearRow(int r);
    // m equal flows one period of `freq` apart, the first one period after `start`, after the rows.
    void InsertRun(TDateTime start, int m, std::uint8_t freq, const std::string& description, long double amount);
    // Entering the amount of row r (0-based): a row left at 0 takes the amount of the row above.
    bool CopyFromPriorRow(int r);
    // True when every flow is dated on or after the one before it.
    static bool InDateOrder(const TbufCashFlowsBase& buffer);

private:
    void LabelLastRow();
    void Renumber();
    TcalcDateMathEx dateMath_;
};
