/*
 * Turns the lines of an amortization schedule into a grid of entries, three to a row, for editing
 * one kind of value, and writes the edited entries back. Setup has to come first: it chooses the
 * lines and copies their values. CopyValue and SetValue then change only the entries,
 * CheckDateOrder tests them, and Apply carries them into the lines, inserting new ones where
 * needed. Each entry points to the line it was made from, so those lines must stay alive and in
 * the same order until Apply has run.
 */
#include "calculators/amortization/amort_adjustments.h"

#include <algorithm>
#include <cmath>

#include "calculators/amortization/amort_flex_buffer.h"
#include "core/finance_equations.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {

// Rates are stored as fractions and edited as percentages, so 0.075 is returned as 7.5 and Apply
// divides by 100 again. A line that is no extra payment shows 0 as its extra payment.
long double EntryValue(const TTransactionClass& r, std::uint8_t kind)
{
    switch (kind) {
        case akRegularPayments: return r.Kind == ckLoan ? r.Advance : r.Payment;  // the loan line: its amount
        case akExtraPayments: return r.IsExtraPmt ? r.Payment : 0;
        case akPeriodicRates: return r.AnnualRate * 100;
        default: return r.Extra1 * 100;  // the accrual rate
    }
}

// Rates (percent) compare as the dialog and the copy dialog show them, to four decimals: a rate read back
// from a line (7.5 / 100 * 100) is not the binary fraction that was typed.
bool SameRate(long double a, long double b) { return RoundToDecimals(-4, a) == RoundToDecimals(-4, b); }

// Makes room for one inserted line by raising each later number by one. The numbers are shifted,
// not counted afresh, so it must run exactly once for each insertion and start behind the new
// line.
void Renumber(TTransactionsList& lines, int from)
{
    for (int i = from; i < lines.Count(); ++i) {
        TTransactionClass& r = *lines[i];
        r.RowIndex = static_cast<std::int16_t>(r.RowIndex + 1);
        r.PmtNoYr = std::to_string(r.RowIndex);
    }
}

}  // namespace

void TAdjustments::Setup(TTransactionsList* lines, std::uint8_t kind, int periodsPerYear, int selectedNumber,
                         bool periodic)
{
    if (!lines) RaiseCashScheduleError(1039);
    if (lines->Count() == 0) RaiseCashScheduleError(1040);
    lines_ = lines;
    kind_ = kind;
    periodic_ = periodic;
    // At least 1, because the step made from it is used as a divisor.
    ppy_ = std::max(1, periodsPerYear);
    step_ = periodic ? 1 : ppy_;
    // The second remainder keeps the result from 0 to step_ - 1 for negative numbers too: -1 with
    // a step of 12 gives 11. For yearly entries this value is replaced further down.
    offset_ = ((selectedNumber % step_) + step_) % step_;
    const int count = lines->Count();
    const int n = count / step_ + (count % step_ != 0 ? 1 : 0);
    // One more than the rows in Entries, and at least 2. For 30 entries it is 11, giving 10 full
    // rows; for 31 it is 12, giving 11 rows with the last partly blank.
    rowCount_ = std::max(2, n / 3 + 1) + (n > 3 && n % 3 > 0 ? 1 : 0);
    Entries.assign(static_cast<std::size_t>(rowCount_ - 1), std::vector<TAdjustmentEntry>(3));
    int at = 0;
    // Fills the grid from left to right and then down: the entry counted as 4 goes to row 1,
    // column 1. Rows are added when the estimate above was too small.
    auto add = [&](int i) {
        const std::size_t row = static_cast<std::size_t>(at / 3), col = static_cast<std::size_t>(at % 3);
        if (row >= Entries.size()) Entries.emplace_back(3);
        TTransactionClass& r = *(*lines)[i];
        Entries[row][col] = TAdjustmentEntry{r.PmtNoYr, r.RowIndex, r.Date, EntryValue(r, kind), &r};
        ++at;
    };
    if (periodic) {
        for (int i = 0; i < count; ++i) add(i);
        return;
    }
    // Once a year by payment period: the extra payments and rate changes beside the payments are no periods,
    // so the lines stay a year apart however many of them stand between. A period is shown by its extra
    // payment (extra payments) or its rate change (rates) where it has one, else by its payment.
    const std::vector<int> period = PaymentPeriods(*lines);
    // Used as a position in the list when no line carries the selected number, and clamped so that
    // it is always a valid one.
    int selected = std::clamp(selectedNumber, 0, count - 1);
    for (int i = 0; i < count; ++i)
        if ((*lines)[i]->RowIndex == selectedNumber) {
            selected = i;
            break;
        }
    // Selecting a line in period 5 of a monthly schedule gives an offset of 5, so periods 5, 17,
    // 29 and so on are shown.
    offset_ = period[static_cast<std::size_t>(selected)] % step_;
    for (int i = 0; i < count;) {
        const int p = period[static_cast<std::size_t>(i)];
        // Finds the end of the run of lines that share this period. The run holds at least line i,
        // so the outer loop always moves on.
        int end = i;
        while (end < count && period[static_cast<std::size_t>(end)] == p) ++end;
        if (p % step_ == offset_) {
            int shown = i;
            for (int j = i; j < end; ++j) {
                const TTransactionClass& r = *(*lines)[j];
                if ((kind == akExtraPayments && r.IsExtraPmt) || (kind == akPeriodicRates && r.Kind == ckRateChange)) {
                    shown = j;
                    break;
                }
            }
            add(shown);
        }
        i = end;
    }
    // Worked out again from the entries really added, as the first figure counted lines, not
    // periods. Seven entries give 4, which leaves three rows; with no entries one blank row
    // remains.
    rowCount_ = std::max(2, at / 3 + 1) + (at > 3 && at % 3 > 0 ? 1 : 0);
    Entries.resize(static_cast<std::size_t>(rowCount_ - 1), std::vector<TAdjustmentEntry>(3));
}

std::vector<std::string> TAdjustments::CellTexts(const TAdjustmentEntry& e) const
{
    // A negative Period marks a place in the grid that stands for no line.
    if (e.Period < 0) return {"", "", ""};
    return {e.Label, platform::text::formatDateTime(Masks().DateFormat(true), std::floor(e.Date)),
            platform::text::formatFloat("#,##0.00", e.Value)};
}

// Both ends are line numbers as kept in Period, and number 0 cannot be included. A range with from
// above to is accepted but changes nothing.
bool TAdjustments::CopyValue(int from, int to, long double value, double increasePercent)
{
    const int count = lines_ ? lines_->Count() : 0;
    if (from < 1 || from > count - 1 || to < 1 || to > count - 1) return false;
    const bool amounts = kind_ == akRegularPayments || kind_ == akExtraPayments;
    // The increase is yearly, so entries for each period get their share of it. With 6 percent and
    // 12 periods the factor is 1.005 and 1200 is followed by 1206 and 1212.03; once a year it is
    // 1.06 and gives 1272. Rates are copied without an increase.
    const long double factor =
        !amounts || increasePercent == 0 ? 1 : 1 + increasePercent / (periodic_ ? ppy_ : 1) / 100.0L;
    for (auto& row : Entries)
        for (auto& e : row) {
            if (e.Period < from || e.Period > to) continue;
            e.Value = value;
            value *= factor;
        }
    return true;
}

// A new rate also replaces the old one in the entries that follow, up to the first with a
// different rate. With 7, 7, 7, 8, setting the second to 6 gives 7, 6, 6, 8. The result tells
// whether other entries changed. The entry must be an element of Entries, as it is found by its
// address.
bool TAdjustments::SetValue(TAdjustmentEntry& entry, long double value)
{
    const long double replaced = entry.Value;
    entry.Value = value;
    if ((kind_ != akPeriodicRates && kind_ != akAccrualRates) || SameRate(replaced, value)) return false;
    bool after = false, others = false;
    for (auto& row : Entries)
        for (auto& e : row) {
            if (&e == &entry) {
                after = true;
                continue;
            }
            if (!after || e.Period < 0) continue;
            if (!SameRate(e.Value, replaced)) return others;
            e.Value = value;
            others = true;
        }
    return others;
}

// Returns an empty text when the order is right or the check does not apply. Dates are compared by
// whole days, and two entries on the same day are accepted.
std::string TAdjustments::CheckDateOrder() const
{
    if (!periodic_ || (kind_ != akRegularPayments && kind_ != akExtraPayments)) return {};
    const TAdjustmentEntry* previous = nullptr;
    for (const auto& row : Entries)
        for (const auto& e : row) {
            if (e.Period < 0) continue;
            if (previous && std::floor(e.Date) < std::floor(previous->Date))
                return std::string(_("Date sequence error.")) + "\r\r" + _("Period") + " " + e.Label + " " +
                       _("has an earlier date than period ") + previous->Label;
            previous = &e;
        }
    return {};
}

// Walks the lines and the entries side by side and advances to the next entry only when its own
// line is reached. This works because Setup made the entries in line order.
void TAdjustments::Apply()
{
    firstChanged_ = -1;
    if (!lines_) return;
    // Keeps only the first line reported; -1 means that none was.
    auto note = [this](int line) { if (firstChanged_ < 0) firstChanged_ = line; };
    std::vector<const TAdjustmentEntry*> order;
    for (const auto& row : Entries)
        for (const auto& e : row)
            if (e.Period >= 0) order.push_back(&e);
    std::size_t next = 0;
    // Negative until a value has been taken over. It holds an amount for payments but a fraction
    // for rates.
    long double carried = -1;
    bool changed = false;
    TTransactionsList& lines = *lines_;
    // The count is read at each turn because the insertions below lengthen the list.
    for (int i = 0; i < lines.Count() && next < order.size(); ++i) {
        TTransactionClass& r = *lines[i];
        // Entries stand for the lines they were made from: a line inserted here matches none of them.
        const bool matched = order[next]->Line == &r;
        if (!matched) {
            // Lines between yearly entries follow the entry before them, but only if that entry
            // changed. When the payment in period 5 goes from 500 to 600, the ordinary payments up
            // to the next entry become 600 too, and extra payments keep their amounts.
            if (kind_ == akRegularPayments && changed && r.Kind == ckPayment && !r.IsExtraPmt) r.Payment = carried;
            if (kind_ == akAccrualRates && changed) r.Extra1 = carried;
            continue;
        }
        const TAdjustmentEntry& e = *order[next++];
        r.Date = e.Date;
        switch (kind_) {
            case akRegularPayments:
                // The loan amount is the window's input, not a payment to adjust.
                if (r.Kind == ckLoan) break;
                changed = r.Payment != e.Value;
                if (changed) note(i);
                r.Payment = e.Value;
                carried = e.Value;
                break;
            case akExtraPayments:
                if (e.Value > 0) {
                    if (r.IsExtraPmt) {
                        if (r.Payment != e.Value) note(i);
                        r.Payment = e.Value;
                    } else {
                        auto extra = std::make_unique<TTransactionClass>();
                        extra->RowIndex = static_cast<std::int16_t>(r.RowIndex + 1);
                        extra->PmtNoYr = std::to_string(extra->RowIndex);
                        extra->Date = r.Date;
                        extra->Payment = e.Value;
                        extra->Kind = ckPayment;
                        extra->AnnualRate = r.AnnualRate;
                        extra->PmtFreq = r.PmtFreq;
                        extra->CmpFreq = r.CmpFreq;
                        extra->IsExtraPmt = 1;
                        lines.Insert(i + 1, std::move(extra));
                        note(i + 1);
                        Renumber(lines, i + 2);
                        // Steps over the line just inserted, which no entry stands for.
                        ++i;
                    }
                }
                break;
            case akPeriodicRates:
                // An existing rate change is updated in place. Any other line gets a new one only
                // if its entry differs both from its own rate and from the rate last carried. So a
                // change from 7 to 6 that runs through several entries inserts a single line at
                // the first of them.
                if (r.Kind == ckRateChange) {
                    if (!SameRate(r.AnnualRate * 100, e.Value)) note(i);
                    r.AnnualRate = e.Value / 100;
                    carried = e.Value / 100;
                } else if (!SameRate(e.Value, r.AnnualRate * 100) &&
                           !(carried >= 0 && SameRate(e.Value, carried * 100))) {
                    auto change = std::make_unique<TTransactionClass>();
                    change->RowIndex = static_cast<std::int16_t>(r.RowIndex + 1);
                    change->PmtNoYr = std::to_string(change->RowIndex);
                    change->Date = r.Date;
                    change->Kind = ckRateChange;
                    change->AnnualRate = e.Value / 100;
                    change->PmtFreq = r.PmtFreq;
                    change->CmpFreq = r.CmpFreq;
                    lines.Insert(i + 1, std::move(change));
                    note(i + 1);
                    Renumber(lines, i + 2);
                    ++i;
                    carried = e.Value / 100;
                }
                break;
            default:
                // Compared as rounded percentages, so that converting from the fraction and back
                // does not count as a change.
                changed = !SameRate(r.Extra1 * 100, e.Value);
                if (changed) note(i);
                r.Extra1 = e.Value / 100;
                carried = e.Value / 100;
                break;
        }
    }
}
