/*
 * Translates between the loan's setting codes and list positions. The constructor builds the
 * prompts, lists and default positions; SetValues then keeps the incoming codes and moves the
 * lists to match. After the dialog has updated the positions in Rec, Values starts from the kept
 * codes and replaces only those flagged as changed. Most codes equal their list position, but
 * points paid and rounding need a conversion in both directions, and the two sides must stay in
 * step.
 */
#include "calculators/amortization/amort_set_buffer.h"

#include <algorithm>

#include "core/common_types.h"
#include "platform/intl.h"

namespace {

using R = TAmortSettingsTransferRec;

// Copies the first count names, or the whole table when count is larger, so the default takes
// everything.
std::vector<std::string> Items(const TNameArray& names, std::size_t count = SIZE_MAX)
{
    return {names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(count, names.size()))};
}

// Rounding targets without "Specific Line" (the fourth): list index 0-2 are codes 0-2, 3-4 codes 4-5.
constexpr int kSpecificLine = 3;
// Code 4 sits at index 3, and index 3 turns back into code 4. Code 3 has no index of its own and
// would land on 2, so callers must exclude it.
int RoundingIndex(int code) { return code < kSpecificLine ? code : code - 1; }
int RoundingCode(int index) { return index < kSpecificLine ? index : index + 1; }

}  // namespace

TbufAmortSettings::TbufAmortSettings()
{
    auto set = [this](int i, const char* prompt, std::vector<std::string> items, int index) {
        Rec.Choices[static_cast<std::size_t>(i)] = {_(prompt), std::move(items), index};
    };
    // "Specific Line" is removed only if the third entry from the end matches the table's fourth
    // name. With six names both are position 3, which leaves five entries.
    std::vector<std::string> rounding = Items(RoundingTargetNames);
    if (rounding.size() >= 3 && RoundingTargetNames.size() > 3 && rounding[rounding.size() - 3] == RoundingTargetNames[3])
        rounding.erase(rounding.end() - 3);
    set(R::DaysInYear, N_("D&ays In Year?:"), Items(YearLengthNames, 3), 0);
    set(R::Acceleration, N_("Loan Acceleration Method?:"), Items(AccelerationNames), 0);
    set(R::PointsPaid, N_("&Points Paid How?:"), Items(OddDaysPaidNames), 1);
    set(R::Rounding, N_("Rounding Method?:"), std::move(rounding), 0);
    set(R::USRule, N_("Apply US Rule?:"), Items(FalseTrueNames), 0);
    set(R::TwiceMonthly, N_("Twice Monthly Days?:"), Items(TwiceMonthlyDayNames), 0);
    set(R::Weekend, N_("Weekend Adjustment Method?:"), Items(WeekendAdjustmentNames), 0);
    set(R::LastDayOfMonth, N_("Last Day of Month Adjustment?:"), Items(IgnoreAdjustNames), 1);
    set(R::OddDaysPaid, N_("Odd Days Interest Paid When?:"), Items(OddDaysPaidNoneNames), 3);
    set(R::OddDaysCalc, N_("Odd Days Interest Calculation?:"), Items(OddDaysInterestNames), 2);
    set(R::ShortPaid, N_("Short Period Interest Paid How?:"), Items(OddDaysReductionNames), 2);
    set(R::ShortCalc, N_("Short Period Interest Calculation?:"), Items(ShortPeriodInterestNames), 2);
    Rec.LongPeriodTitle = _("Long Initial Period Settings:");
    Rec.ShortPeriodTitle = _("Short Initial Period Settings:");
}

void TbufAmortSettings::SetValues(const TAmortLoanSettings& s)
{
    given_ = s;
    auto show = [this](int i, int index) {
        TAmortSettingsChoice& c = Rec.Choices[static_cast<std::size_t>(i)];
        // A code the list cannot show leaves the list on its default.
        if (index >= 0 && index < static_cast<int>(c.Items.size()))
            c.Index = index;
    };
    show(R::DaysInYear, s.DaysInYear);
    show(R::Acceleration, s.AccelMthd);
    // Codes start at 1 and positions at 0, so code 2 selects position 1. A code of 0 becomes -1
    // and is turned away by the range check.
    show(R::PointsPaid, s.PointsPaidMthd - 1);
    // Without this test, code 3 would be shown as the entry for code 2.
    if (s.Rounding != kSpecificLine)
        show(R::Rounding, RoundingIndex(s.Rounding));
    show(R::USRule, s.USRule ? 1 : 0);
    show(R::TwiceMonthly, s.TwiceMonthlyMthd);
    show(R::Weekend, s.AdjustWeekendMthd);
    show(R::LastDayOfMonth, s.LastDayMonth);
    show(R::OddDaysPaid, s.LongInterestPmtMthd);
    show(R::OddDaysCalc, s.LongInterestCalcMthd);
    show(R::ShortPaid, s.ShortInterestPmtMthd);
    show(R::ShortCalc, s.ShortInterestCalcMthd);
}

// The flags are indexed by the record's enum, not by the order in which a dialog shows the lists.
TAmortLoanSettings TbufAmortSettings::Values(const std::array<bool, R::Count>& changed) const
{
    // Starting from the codes last given to SetValues is what preserves a code that no list entry
    // stands for.
    TAmortLoanSettings s = given_;
    auto pick = [&](int i, std::uint8_t& code, int (*toCode)(int)) {
        if (changed[static_cast<std::size_t>(i)])
            code = static_cast<std::uint8_t>(toCode(Rec.Choices[static_cast<std::size_t>(i)].Index));
    };
    auto same = [](int index) { return index; };
    pick(R::DaysInYear, s.DaysInYear, same);
    pick(R::Acceleration, s.AccelMthd, same);
    pick(R::PointsPaid, s.PointsPaidMthd, [](int index) { return index + 1; });
    pick(R::Rounding, s.Rounding, RoundingCode);
    pick(R::USRule, s.USRule, [](int index) { return index == 1 ? 1 : 0; });
    pick(R::TwiceMonthly, s.TwiceMonthlyMthd, same);
    pick(R::Weekend, s.AdjustWeekendMthd, same);
    pick(R::LastDayOfMonth, s.LastDayMonth, same);
    pick(R::OddDaysPaid, s.LongInterestPmtMthd, same);
    pick(R::OddDaysCalc, s.LongInterestCalcMthd, same);
    pick(R::ShortPaid, s.ShortInterestPmtMthd, same);
    pick(R::ShortCalc, s.ShortInterestCalcMthd, same);
    return s;
}
