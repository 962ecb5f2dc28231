/*
 * Keeps a list of dated rows in step with a period count, a start date and a frequency, each
 * generated date being stepped from the one before it. Buffer entry 0 is the initial amount, so
 * the 0-based row k is exchanged with flow k + 1. Methods that lay out, add or remove rows leave
 * the count of real rows in PreviousRowCount, which the next Resize compares with its new count
 * and SendTo takes as its limit. StartDateChanged is raised by the caller, read by Resize and
 * cleared by each layout.
 */
#include "calculators/investment/cash_flow_rows.h"

#include <algorithm>
#include <cmath>

#include "calculators/investment/cash_flows_buffers.h"
#include "core/finance_equations.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {
// A text of only blanks and tabs comes back empty, so LabelLastRow treats it as no description.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The date one period after d. A run of flows that would pass the calendar's last day names the date it
// starts from, where the date maths alone would only say "Invalid period".
TDateTime Step(const TcalcDateMathEx& dateMath, std::uint8_t freq, TDateTime d) {
    try {
        return dateMath.NextDate(freq, d);
    } catch (const EFinanceException&) {
        const std::string pattern = Masks().DateFormat(true);
        throw EFinanceException(
            414, platform::text::format(_("The cash flow after %s would fall after %s, the last date the calendar holds."),
                                        {platform::text::formatDateTime(pattern, std::floor(d)),
                                         platform::text::formatDateTime(pattern, date_math::detail::kLastDay)}));
    }
}
}  // namespace

void CashFlowRows::LabelLastRow() {
    // A last row that has its own description keeps it; the label only fills an empty one.
    if (!Rows.empty() && Trim(Rows.back().Description).empty()) Rows.back().Description = kFinalTotal;
}

void CashFlowRows::Renumber() {
    for (size_t i = 0; i < Rows.size(); ++i) Rows[i].Number = static_cast<std::int32_t>(i + 1);
}

void CashFlowRows::Build(int totalPeriods, TDateTime start, std::uint8_t freq) {
    const int n = std::max(totalPeriods, 0);
    // With no periods one undated row still stands, numbered 1 and labelled, while
    // PreviousRowCount becomes 0, so SendTo leaves that row out.
    Rows.assign(static_cast<size_t>(std::max(n, 1)), TCashFlowRow{});
    Rows[0].Number = 1;
    TDateTime d = std::floor(start);
    for (int k = 0; k < n; ++k) {
        d = Step(dateMath_, freq, d);
        Rows[static_cast<size_t>(k)] = TCashFlowRow{k + 1, std::floor(d), "", 0};
    }
    LabelLastRow();
    PreviousRowCount = n;
    StartDateChanged = false;
}

void CashFlowRows::Take(int totalPeriods, TDateTime start, std::uint8_t freq, const TbufCashFlowsBase& buffer) {
    const int n = std::max(totalPeriods, 0);
    // Entry 0 is no row, hence the - 1; an empty buffer would give -1 and is raised to 0. With n =
    // 12 and 9 entries, held is 8: rows 1 to 8 are copied and rows 9 to 12 are stepped.
    const int held = std::clamp(buffer.GetCashFlowCount() - 1, 0, n);
    Rows.assign(static_cast<size_t>(std::max(n, 1)), TCashFlowRow{});
    Rows[0].Number = 1;
    // A document's own dates are never stepped over: its last flow may stand on the calendar's last day.
    TDateTime d = std::floor(start);
    for (int k = 0; k < n; ++k) {
        if (k < held) {
            const TCashFlowClass& flow = buffer.CashFlows[static_cast<size_t>(k + 1)];
            Rows[static_cast<size_t>(k)] = TCashFlowRow{k + 1, flow.Date, flow.Description, flow.Amount};
            // The run follows the copied dates, so the first row laid out here falls one period
            // after the last held flow.
            d = std::floor(flow.Date);
        } else {
            d = Step(dateMath_, freq, d);
            Rows[static_cast<size_t>(k)] = TCashFlowRow{k + 1, std::floor(d), "", 0};
        }
    }
    LabelLastRow();
    PreviousRowCount = n;
    StartDateChanged = false;
}

void CashFlowRows::Resize(int totalPeriods, TDateTime start, std::uint8_t freq) {
    const int n = std::max(totalPeriods, 0);
    const int added = n - PreviousRowCount;
    Rows.resize(static_cast<size_t>(n));
    // An unchanged count comes this way too, which is how a new start date alone re-dates the
    // rows. Going from 3 rows to 5, last is 3, d is the third row's date, and only rows 4 and 5
    // are stepped from it.
    if (added >= 0) {
        const int last = std::min(PreviousRowCount, n);
        TDateTime d = StartDateChanged || last == 0 ? start : Rows[static_cast<size_t>(last - 1)].Date;
        // A last row with no date (0) cannot carry the run on, so the start date does.
        if (d == 0) d = start;
        d = std::floor(d);
        for (int k = 1; k <= n; ++k) {
            TCashFlowRow& row = Rows[static_cast<size_t>(k - 1)];
            row.Number = k;
            // d moves only for rows that get a date; while kept rows pass it stays on the last old
            // row's date.
            if (k > PreviousRowCount || StartDateChanged) {
                d = Step(dateMath_, freq, d);
                row.Date = std::floor(d);
            }
            // The old closing label is taken off here and LabelLastRow sets it again at the end;
            // otherwise it would stay in the middle of a longer list.
            if (k <= PreviousRowCount && Trim(row.Description) == kFinalTotal) row.Description.clear();
        }
    } else {
        Renumber();
        for (TCashFlowRow& row : Rows)
            if (Trim(row.Description) == kFinalTotal) row.Description.clear();
    }
    LabelLastRow();
    PreviousRowCount = n;
    StartDateChanged = false;
}

void CashFlowRows::SendTo(TbufCashFlowsBase& buffer, long double initialAmount, TDateTime start) const {
    // This call must come first: its true empties the buffer and makes the initial amount entry 0.
    buffer.AddCashFlow(true, "", std::floor(start), initialAmount);
    for (int k = 0; k < PreviousRowCount && k < static_cast<int>(Rows.size()); ++k) {
        const TCashFlowRow& row = Rows[static_cast<size_t>(k)];
        buffer.AddCashFlow(false, row.Description, row.Date, row.Amount);
    }
}

void CashFlowRows::ReadFrom(const TbufCashFlowsBase& buffer) {
    // An empty buffer gives -1 and the loop does not run. Rows past the last flow keep what they
    // hold.
    const int n = std::min(static_cast<int>(Rows.size()), buffer.GetCashFlowCount() - 1);
    for (int k = 1; k <= n; ++k) {
        const TCashFlowClass& flow = buffer.CashFlows[static_cast<size_t>(k)];
        TCashFlowRow& row = Rows[static_cast<size_t>(k - 1)];
        row.Date = flow.Date;
        row.Description = flow.Description;
        row.Amount = flow.Amount;
    }
}

void CashFlowRows::RefillAfterSort(const TbufCashFlowsBase& buffer) {
    if (buffer.GetCashFlowCount() < 2) return;
    ReadFrom(buffer);
    // Sorting may have carried the labelled flow upwards, so the label is removed from the rows
    // above the last before the last one is labelled again.
    for (size_t i = 0; i + 1 < Rows.size(); ++i)
        if (Trim(Rows[i].Description) == kFinalTotal) Rows[i].Description.clear();
    LabelLastRow();
}

bool CashFlowRows::Insert(int r) {
    if (r < 0 || r >= static_cast<int>(Rows.size())) return false;
    // The new row goes below r with the same date, which keeps the list in date order; its 0 is
    // replaced by Renumber.
    TCashFlowRow row{0, Rows[static_cast<size_t>(r)].Date, "", 0};
    Rows.insert(Rows.begin() + r + 1, row);
    Renumber();
    PreviousRowCount = static_cast<int>(Rows.size());
    return true;
}

bool CashFlowRows::Delete(int r) {
    // A PreviousRowCount of 0 means that only the undated row of an empty layout can be there, and
    // that one is not deleted.
    if (PreviousRowCount < 1 || r < 0 || r >= static_cast<int>(Rows.size())) return false;
    Rows.erase(Rows.begin() + r);
    Renumber();
    PreviousRowCount = static_cast<int>(Rows.size());
    return true;
}

bool CashFlowRows::ClearRow(int r) {
    if (r < 0 || r >= static_cast<int>(Rows.size())) return false;
    Rows[static_cast<size_t>(r)].Description.clear();
    Rows[static_cast<size_t>(r)].Amount = 0;
    return true;
}

void CashFlowRows::InsertRun(TDateTime start, int m, std::uint8_t freq, const std::string& description,
                             long double amount) {
    TDateTime d = std::floor(start);
    // A negative m adds no rows.
    for (int i = 0; i < std::max(m, 0); ++i) {
        d = Step(dateMath_, freq, d);
        Rows.push_back(TCashFlowRow{0, std::floor(d), Trim(description), amount});
    }
    Renumber();
    PreviousRowCount = static_cast<int>(Rows.size());
}

bool CashFlowRows::CopyFromPriorRow(int r) {
    if (r < 1 || r >= static_cast<int>(Rows.size())) return false;
    TCashFlowRow& row = Rows[static_cast<size_t>(r)];
    const TCashFlowRow& above = Rows[static_cast<size_t>(r - 1)];
    // The tests are negated so that an amount that is not a number also refuses the copy. 0 below
    // 250 becomes 250; below exactly 0.01 it stays 0.
    if (!(std::fabs(row.Amount) < 0.01L) || !(std::fabs(above.Amount) > 0.01L)) return false;
    row.Amount = above.Amount;
    return true;
}

bool CashFlowRows::InDateOrder(const TbufCashFlowsBase& buffer) {
    // Starting at 1 compares the first row with the initial date as well. Whole days are compared,
    // so two flows on one day are in order whatever their times.
    for (int i = 1; i < buffer.GetCashFlowCount(); ++i)
        if (std::floor(buffer.CashFlows[static_cast<size_t>(i)].Date) <
            std::floor(buffer.CashFlows[static_cast<size_t>(i - 1)].Date))
            return false;
    return true;
}
