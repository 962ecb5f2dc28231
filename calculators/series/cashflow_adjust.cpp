/*
 * Picks the schedule lines that a user may adjust, changes them in a working copy, and writes them
 * back on request. SetUp fills Lines and fixes the two modes, which the later methods rely on:
 * RatesMode selects the field being edited, Periodic how lines are listed and written back. The
 * caller's list stays untouched until ApplyToSource.
 */
#include "calculators/series/cashflow_adjust.h"

#include <cmath>

#include "core/date_math.h"

void TbufEditCashFlowRate::SetUp(const std::vector<TCashFlowRateClass>& source, std::int32_t periodsPerYear,
                                 bool periodic, bool ratesMode)
{
    Lines.clear();
    PeriodsPerYear = ratesMode ? 0 : periodsPerYear;
    Periodic = periodic;
    RatesMode = ratesMode;
    if (source.empty()) return;
    TDateTime anchor = std::floor(source[0].Date);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const TCashFlowRateClass& item = source[i];
        const TDateTime day = std::floor(item.Date);
        bool listed = periodic;
        // With monthly items from 15 January 2024, item 1 (15 February 2024) is listed and becomes
        // the anchor; the next one listed is 15 February 2025. An item dated before the anchor
        // leaves years at 0 and is passed over.
        if (!periodic && std::isfinite(day)) {
            std::uint16_t years = 0, months = 0, days = 0;
            if (day >= anchor) TcalcDateMathEx::YearsMonthsDaysBetween(anchor, day, years, months, days);
            // A gap of more than a year still opens the next listed line.
            listed = i == 1 || years >= 1;
            if (listed) anchor = day;
        }
        if (!listed) continue;
        TCashFlowRateRec line;
        line.Label = item.Label;
        line.Index = static_cast<std::int32_t>(i + 1);
        line.Date = item.Date;
        line.Amount = item.Amount;
        line.Rate = item.Rate;
        Lines.push_back(std::move(line));
    }
}

double TbufEditCashFlowRate::LineValue(int index) const
{
    const TCashFlowRateRec* line = GetLine(index);
    if (!line) return 0;
    return RatesMode ? line->Rate : static_cast<double>(line->Amount);
}

const TCashFlowRateRec* TbufEditCashFlowRate::GetLine(int index) const
{
    return index >= 0 && index < LineCount() ? &Lines[static_cast<std::size_t>(index)] : nullptr;
}

void TbufEditCashFlowRate::SetLineValue(int index, double value)
{
    if (index < 0 || index >= LineCount()) return;
    TCashFlowRateRec& line = Lines[static_cast<std::size_t>(index)];
    if (RatesMode)
        line.Rate = value;
    else
        line.Amount = value;
}

void TbufEditCashFlowRate::CopyAmountRange(int from, int to, double annualIncrease, double amount)
{
    double factor = 1;
    if (annualIncrease != 0) {
        // At 6 percent and 12 periods the factor is 1.005, so 1000 runs 1000, 1005, 1010.025. With
        // one line a year it is 1.06. The first line in the range gets the amount itself.
        const double spread = Periodic && PeriodsPerYear > 0 ? annualIncrease / PeriodsPerYear : annualIncrease;
        factor = 1 + spread / 100;
    }
    long double a = amount;
    for (TCashFlowRateRec& line : Lines) {
        if (line.Index < from || line.Index > to) continue;
        line.Amount = a;
        a *= factor;
    }
}

void TbufEditCashFlowRate::CopyRateRange(int from, int to, double rate)
{
    for (TCashFlowRateRec& line : Lines)
        if (line.Index >= from && line.Index <= to) line.Rate = rate;
}

void TbufEditCashFlowRate::ApplyToSource(std::vector<TCashFlowRateClass>& source) const
{
    auto yearOf = [](TDateTime d) { return std::isfinite(d) ? date_math::Decode(std::floor(d)).Year : 0; };
    for (const TCashFlowRateRec& line : Lines) {
        for (std::size_t k = 1; k < source.size(); ++k) {
            TCashFlowRateClass& item = source[k];
            // In yearly amount mode a line dated February 2025 also sets January 2025. Rates reach
            // only items with the line's label.
            if (item.Label == line.Label) {
                if (RatesMode)
                    item.Rate = line.Rate;
                else
                    item.Amount = line.Amount;
            } else if (!RatesMode && !Periodic && yearOf(item.Date) == yearOf(line.Date)) {
                item.Amount = line.Amount;
            }
        }
    }
}
