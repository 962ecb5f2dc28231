/*
 * Turns the rows a user enters, each a single event or a series of equal periods, into the event
 * list a cash schedule works on, and writes the solved figures back into those rows. The row list
 * can unroll a series into single rows or collapse neighbours into a series again; the buffer
 * keeps snapshots of the rows around such changes. A calculation copies the rows, builds one event
 * per row, runs the schedule, stores its results and then reconciles rows with events. Date steps
 * go through shared date-math objects whose month-end flags and anchor day carry over between
 * calls, so the order of calls can change dates. A count of -1 stands for a number of payments
 * still to be solved.
 */
#include "core/cash_buffer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "core/common_classes.h"
#include "core/common_types.h"
#include "core/globals_qledger.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {

// Kind 4 rows carry a rate in percent in Amount instead of money; FillEvent divides it by 100 for
// the schedule.
bool IsRateChange(const TBufferInputClass& row) { return row.KindCode == 4; }
// Kinds 5 to 8 are the series whose amount varies along the way: a step by amount, a step by
// percent, a make-and-skip pattern and skipped months.
bool IsSteppedKind(uint8_t kind) { return kind >= 5 && kind <= 8; }

// The general text of an amount (15 significant digits) in the session's format.
std::string AmountToText(double value) { return platform::text::floatToStr(value); }

// Text that does not parse counts as zero instead of raising an error.
double TextToAmount(const std::string& text) {
    return static_cast<double>(TryDisplayTextToFloat(text, platform::text::current()).value_or(0));
}

// The date in the display pattern of the masks.
std::string DateToText(TDateTime date) { return platform::text::formatDateTime(Masks().DateFormat(true), date); }

// Deep copy through the class's pointer constructor. A null source stays null, so a copied row
// never shares its optional parts with the row it came from.
template <typename T>
std::unique_ptr<T> CloneOf(const std::unique_ptr<T>& source) {
    return source ? std::make_unique<T>(source.get()) : nullptr;
}

}  // namespace

// Steps one period at a time, because each NextDate starts from the date before it. Zero or
// negative periods return the date unchanged. The last payment of a series of 12 is reached with
// 11 steps, which is why callers pass Count - 1.
TDateTime AdvanceDate(const TcalcDateMathEx& dateMath, uint8_t frequency, TDateTime date, int periods) {
    for (int i = 0; i < periods; ++i) date = dateMath.NextDate(frequency, date);
    return date;
}

// ---- TBufferInputClass ----

TBufferInputClass::TBufferInputClass(const TBufferInputClass* source) {
    // A null source is allowed and leaves the row at its defaults.
    if (source) Assign(*source);
}

// Copies field by field, as the owned parts need cloning. A field added to the class must be added
// here too, or it is lost in every CloneRow and so in the snapshots and list copies.
void TBufferInputClass::Assign(const TBufferInputClass& s) {
    if (&s == this) return;
    RowNumber = s.RowNumber;
    Count = s.Count;
    Unknown = s.Unknown;
    RateUnknown = s.RateUnknown;
    AmountGiven = s.AmountGiven;
    KindCode = s.KindCode;
    EventNameIndex = s.EventNameIndex;
    FrequencyIndex = s.FrequencyIndex;
    PmtFreq = s.PmtFreq;
    CmpFreq = s.CmpFreq;
    CompoundingInForce = s.CompoundingInForce;
    SpecialKind = s.SpecialKind;
    Amount = s.Amount;
    AuxAmount = s.AuxAmount;
    Date = s.Date;
    EndDate = s.EndDate;
    RateCompounding = s.RateCompounding;
    SpecialSeriesChoice = s.SpecialSeriesChoice;
    AmountText = s.AmountText;
    DateText = s.DateText;
    EndDateText = s.EndDateText;
    RowNumberText = s.RowNumberText;
    CountText = s.CountText;
    NoteText = s.NoteText;
    Special = CloneOf(s.Special);
    ScheduledDate = s.ScheduledDate;
    AuxValue = s.AuxValue;
    Periods = s.Periods;
    OddDays = s.OddDays;
    PeriodicRate = s.PeriodicRate;
    DailyRate = s.DailyRate;
    ExactDays = s.ExactDays;
    EndOfMonth = s.EndOfMonth;
    AnchorDay = s.AnchorDay;
    IntBal = CloneOf(s.IntBal);
    Escrow = CloneOf(s.Escrow);
    LateFee = CloneOf(s.LateFee);
    CCInterest = CloneOf(s.CCInterest);
}

void TBufferInputClass::SetAmountText(const std::string& text) { AmountText = ShortString(text, 15); }
void TBufferInputClass::SetNoteText(const std::string& text) { NoteText = ShortString(text, 25); }
void TBufferInputClass::RefreshAmountText() { SetAmountText(AmountToText(Amount)); }
void TBufferInputClass::RefreshCountText() { CountText = ShortString(std::to_string(Count), 8); }
void TBufferInputClass::RefreshDateText() { DateText = ShortString(DateToText(Date), 10); }
// An end date of 0 means the row has none, and it shows as empty text rather than as day zero.
void TBufferInputClass::RefreshEndDateText() {
    EndDateText = EndDate == 0 ? std::string() : ShortString(DateToText(EndDate), 10);
}
void TBufferInputClass::RefreshRowNumberText() { RowNumberText = ShortString(std::to_string(RowNumber), 5); }

// ---- TBufferInputsList ----

TBufferInputClass* TBufferInputsList::At(int index) const {
    // Takes a 0-based index and answers null outside the list. Callers lean on that: a lookup of
    // the row before the first one passes -1 and gets null.
    return index >= 0 && index < Count() ? Items[static_cast<std::size_t>(index)].get() : nullptr;
}

// The list keeps ownership; the returned pointer stays good while the list grows, since only the
// owning pointers move and not the rows.
TBufferInputClass* TBufferInputsList::Add(std::unique_ptr<TBufferInputClass> row) {
    Items.push_back(std::move(row));
    return Items.back().get();
}

std::unique_ptr<TBufferInputClass> TBufferInputsList::CloneRow(const TBufferInputClass& row) {
    return std::make_unique<TBufferInputClass>(&row);
}

// The test for copying onto itself has to come before Clear, which would otherwise empty the
// source as well.
void TBufferInputsList::CopyTo(TBufferInputsList* destination) const {
    if (!destination) RaiseCashScheduleError(1003);
    if (destination == this) return;
    destination->Clear();
    for (const auto& row : Items) destination->Add(CloneRow(*row));
}

// Takes a 1-based row number, unlike At.
bool TBufferInputsList::IsRateChangeRow(int index) const {
    const TBufferInputClass* row = At(index - 1);
    return row && IsRateChange(*row);
}

// Numbers run from 1. CollapseSeries uses RowNumber to order rows of the same day, so methods that
// insert or remove rows finish by calling this.
void TBufferInputsList::Renumber() {
    for (int i = 0; i < Count(); ++i) {
        Items[static_cast<std::size_t>(i)]->RowNumber = static_cast<int16_t>(i + 1);
        Items[static_cast<std::size_t>(i)]->RefreshRowNumberText();
    }
}

// SkipMonths is indexed from 0 for January. A row dated in a flagged month takes the skip amount,
// and a row in another month keeps its own. An unknown amount keeps its text.
void TBufferInputsList::ApplyMonthlySkip(TBufferInputClass& row) const {
    if (!row.Special) return;
    const int month = date_math::Decode(row.Date).Month;
    if (row.Special->SkipMonths[static_cast<std::size_t>(month - 1)]) row.Amount = row.Special->MonthlySkipAmount;
    if (!row.AmountIsUnknown()) row.RefreshAmountText();
}

// Splits the first occurrence of the series row at index (0-based) off into a row of its own; the rest of
// the series follows as a new row right after it.
void TBufferInputsList::SplitOccurrence(int index, SplitMode mode, SplitState& state) {
    // r keeps the first occurrence and n takes the rest: a series of 12 becomes 1 and 11. The
    // amount set on n is the one for its own first occurrence, so repeated splits walk the series
    // forward. The reference r outlives the insert at the end because the rows are held by
    // pointer.
    TBufferInputClass& r = *Items[static_cast<std::size_t>(index)];
    auto n = std::make_unique<TBufferInputClass>();
    n->EventNameIndex = r.EventNameIndex;
    n->KindCode = r.KindCode;
    n->Amount = r.Amount;
    n->AuxAmount = r.AuxAmount;
    n->AmountText = r.AmountText;
    n->Unknown = r.Unknown;
    n->RateUnknown = mode == SplitMode::Unroll ? r.RateUnknown : 0;
    n->Count = static_cast<int16_t>(r.Count - 1);
    n->RefreshCountText();
    n->PmtFreq = r.PmtFreq;
    n->CmpFreq = r.CmpFreq;
    n->CompoundingInForce = r.CompoundingInForce;
    n->FrequencyIndex = r.PmtFreq - 1;
    n->SpecialKind = r.SpecialKind;
    n->ExactDays = r.ExactDays;
    n->AuxValue = r.AuxValue;
    n->OddDays = r.OddDays;
    n->PeriodicRate = r.PeriodicRate;
    n->DailyRate = r.DailyRate;
    n->SpecialSeriesChoice = r.SpecialSeriesChoice;
    n->NoteText = mode == SplitMode::Unroll ? r.NoteText : std::string();
    n->EndOfMonth = r.EndOfMonth;
    n->AnchorDay = r.AnchorDay;
    // -1 marks a row that sets no compounding of its own; AddInputRow tests for it before writing
    // a compounding note.
    n->RateCompounding = -1;
    // Cleared on each split and set again only by a monthly-skip series, so that UnrollSeries
    // knows whether the leftover last row still needs its month checked.
    state.monthly = false;

    const bool known = !r.AmountIsUnknown();
    if (known && r.Special) {
        const TSpecialSeriesClass& sp = *r.Special;
        switch (r.SpecialKind) {
            case 5:
                // The counter lives in state and so carries over from split to split. With 100, a
                // step of 10 and every 2, the rows come out as 100, 100, 110, 110, 120: the second
                // split brings the counter to 2, raises n and starts the count again.
                if (++state.step == sp.StepAmountEvery) {
                    n->Amount += sp.StepAmount;
                    state.step = 0;
                }
                break;
            case 6:
                if (++state.step == sp.StepPercentEvery) {
                    // The percentage applies to the amount already raised, so 100 with 10 % steps
                    // gives 110 and then 121.
                    n->Amount += n->Amount * sp.StepPercent / 100;
                    state.step = 0;
                }
                break;
            case 7:
                // The counter of the current phase moves first, then the phase may flip. Starting
                // in the making phase with both counters at 0, 2 to make and 1 to skip, the rows
                // become regular, regular, skip, regular, regular, skip. The regular amount comes
                // back from the text UnrollSeries stored, as n's own amount may be the skip amount
                // by then.
                if (state.making)
                    ++state.step;
                else
                    ++state.skip;
                if (state.skip == sp.NumToSkip) {
                    n->Amount = TextToAmount(sp.RegularAmountText);
                    state.skip = 0;
                    state.making = true;
                } else if (state.making && state.step == sp.NumToMake) {
                    n->Amount = sp.SkipAmount;
                    state.step = 0;
                    state.making = false;
                }
                break;
            case 8:
                // The skip amount goes into r only after n has copied the regular amount above;
                // done earlier, one skipped month would spread to the rest of the series.
                if (mode == SplitMode::Unroll) {
                    ApplyMonthlySkip(r);
                    state.monthly = true;
                }
                break;
            default: break;
        }
    }
    // Collapsing checks the month here, outside the switch, so it also runs for a row whose amount
    // is unknown; the text of such a row is left alone.
    if (mode == SplitMode::Collapse && r.SpecialKind == 8 && r.Special) {
        const int month = date_math::Decode(r.Date).Month;
        if (r.Special->SkipMonths[static_cast<std::size_t>(month - 1)]) r.Amount = r.Special->MonthlySkipAmount;
        if (!r.AmountIsUnknown()) r.RefreshAmountText();
    }

    if (r.Special)
        n->Special = std::make_unique<TSpecialSeriesClass>(r.Special.get());
    else if (mode == SplitMode::Collapse)
        n->Special = std::make_unique<TSpecialSeriesClass>();
    // When unrolling, choice 1 is left out because its amount text is the interest-only label set
    // by AddInputRow, and a number would overwrite it.
    if (!n->AmountIsUnknown() && (mode == SplitMode::Collapse || r.SpecialSeriesChoice != 1)) n->RefreshAmountText();

    r.Count = 1;
    r.CountText = "1";
    r.RateCompounding = -1;
    // The split-off row now has a concrete amount, so it drops its series kind. The rest keeps the
    // kind, as the next split still needs it, until it is down to one occurrence; then the step
    // counter is reset too, so a later series starts counting from 0.
    if (mode == SplitMode::Unroll) {
        if (known && IsSteppedKind(r.SpecialKind)) {
            r.SpecialKind = 0;
            r.SpecialSeriesChoice = 0;
            r.NoteText.clear();
            if (n->Count == 1) {
                n->SpecialKind = 0;
                n->SpecialSeriesChoice = 0;
                n->NoteText.clear();
                state.step = 0;
            }
        }
    } else {
        r.SpecialSeriesChoice = 0;
        if (known) r.SpecialKind = 0;
        if (n->Count == 1 && !n->AmountIsUnknown() && IsSteppedKind(n->SpecialKind)) {
            n->SpecialKind = 0;
            n->SpecialSeriesChoice = 0;
        }
    }
    r.EndDate = 0;
    r.EndDateText.clear();

    // The rest starts one period after the occurrence just split off, by the list's own DateMath
    // and thus by the month-end rule UnrollSeries has set there.
    n->Date = DateMath.NextDate(r.PmtFreq, r.Date);
    n->RefreshDateText();
    Items.insert(Items.begin() + index + 1, std::move(n));
}

// Splits each series in the 1-based range first to last until its rows have a count of 1; a zero
// or negative last means the whole list.
void TBufferInputsList::UnrollSeries(int first, int last, bool exactDays) {
    // The second row's date decides the month-end handling of all the steps that follow. The tests
    // for day 30, 29 and 28 go in that order, and the later ones are skipped when the flag just
    // before them is set. A day below 28 leaves those flags as they were.
    if (const TBufferInputClass* second = At(1)) {
        const date_math::TCivilDate day = date_math::Decode(second->Date);
        if (day.Day >= 28) {
            DateMath.SetDay30(day.Day == 30);
            if (!DateMath.Day30Flag) DateMath.SetDay29(day.Day == 29);
            if (!DateMath.Day29Flag) DateMath.SetDay28(day.Day == 28);
        }
        DateMath.MonthEndFollowing = date_math::FollowsMonthEnds(day, DetectEndOfMonth);
    }
    // Exact-day counting holds from one rate change to the next: a rate-change row sets the value
    // and the rows after it take it over.
    bool exact = exactDays;
    for (const auto& row : Items) {
        // The regular amount must be saved before any split, since the make-and-skip pattern
        // overwrites the running amount and reads it back from here.
        if (row->SpecialKind != 0 && !row->AmountIsUnknown() && row->Special)
            row->Special->RegularAmountText = ShortString(AmountToText(row->Amount), 15);
        if (IsRateChange(*row))
            exact = row->ExactDays;
        else
            row->ExactDays = exact;
        row->AnchorDay = DateMath.AnchorDay;
    }
    SplitState state;
    // The bound grows by one with each split, so the new rest row is visited next. One row of 3
    // gives: position 1 splits, bound 2; position 2 holds the remaining 2 and splits, bound 3;
    // position 3 has a count of 1 and ends the loop.
    int bound = last > 0 ? std::min(last, Count()) : Count();
    for (int position = first > 0 ? first : 1; position <= bound; ++position) {
        TBufferInputClass* row = At(position - 1);
        if (!row) break;
        if (row->Count <= 1) {
            // The last occurrence of a series is never split itself, so its month is checked here.
            if (state.monthly) ApplyMonthlySkip(*row);
            continue;
        }
        SplitOccurrence(position - 1, SplitMode::Unroll, state);
        ++bound;
    }
    Renumber();
}

// Works in three stages: sort by date, take apart the series whose frequency differs from the
// first row's, then merge neighbours that continue each other. The sort ignores the time of day
// and falls back on the row number, which must therefore be current.
void TBufferInputsList::CollapseSeries() {
    std::stable_sort(Items.begin(), Items.end(), [](const auto& a, const auto& b) {
        const double da = std::floor(a->Date), db = std::floor(b->Date);
        return da != db ? da < db : a->RowNumber < b->RowNumber;
    });
    if (!Items.empty()) {
        const uint8_t reference = Items.front()->PmtFreq;
        SplitState state;
        for (int i = 0; i < Count(); ++i) {
            TBufferInputClass& row = *Items[static_cast<std::size_t>(i)];
            // The rest lands at i + 1 and is looked at on the next pass, so a series of 4 with a
            // different frequency ends up as four single rows.
            if (row.Count > 1 && !IsRateChange(row) && row.PmtFreq != reference) SplitOccurrence(i, SplitMode::Collapse, state);
        }
        Renumber();
    }

    // A separate date-math object for counting periods, so that the month-end settings of DateMath
    // play no part in the comparison.
    TcalcDateMathEx counting;
    uint8_t frequency = 6;
    for (int i = 0; i + 1 < Count();) {
        TBufferInputClass& r = *Items[static_cast<std::size_t>(i)];
        if (i == 0 || IsRateChange(r)) frequency = r.PmtFreq;
        const TBufferInputClass& s = *Items[static_cast<std::size_t>(i + 1)];
        // The next row continues this one only if it starts exactly Count periods later. A monthly
        // row of 3 from January 15 merges with an equal row of 2 dated April 15: the count becomes
        // 5 and the end date lies 4 periods on, May 15. The index stays put after a merge, so the
        // longer row is then tested against its new neighbour.
        const int periods = counting.PeriodsBetween(r.PmtFreq, r.Date, s.Date);
        // an unknown amount only continues another unknown amount, so the unknown never spreads
        const bool merge = r.EventNameIndex == s.EventNameIndex && !r.CountIsUnknown() && !s.CountIsUnknown() &&
                           r.AmountIsUnknown() == s.AmountIsUnknown() &&
                           r.SpecialSeriesChoice == s.SpecialSeriesChoice && periods == r.Count &&
                           r.PmtFreq == frequency && s.Amount == r.Amount && r.Count > 0 && s.Count > 0;
        if (!merge) {
            ++i;
            continue;
        }
        r.Count = static_cast<int16_t>(r.Count + s.Count);
        r.AnchorDay = DateMath.AnchorDay;
        r.EndDate = AdvanceDate(DateMath, r.PmtFreq, r.Date, r.Count - 1);
        r.RefreshEndDateText();
        Items.erase(Items.begin() + i + 1);
    }
    Renumber();
    // A count of -1 is still unknown, so its text is not replaced by a number.
    for (const auto& row : Items)
        if (row->Count != -1) row->RefreshCountText();
}

// ---- TCash_Buffer: rows ----

TCash_Buffer::~TCash_Buffer() = default;

// The index counts from 1, as in the other row methods of this class that take one; outside the
// list the result is null.
TBufferInputClass* TCash_Buffer::GetInputRow(int index, const TBufferInputsList& list) const {
    return list.At(index - 1);
}

// Dates a row just after the series before it: a monthly row of 3 from January 15 puts this one on
// April 15. The row's own month-end flag and anchor day are set before each step, so a change made
// during a step does not carry into the next. The shared settings are restored at the end, so
// other rows are not affected.
void TCash_Buffer::SetRowDateFromPrevious(int index, uint8_t frequency, TBufferInputsList& list) {
    TBufferInputClass* row = list.At(index - 1);
    const TBufferInputClass* previous = list.At(index - 2);
    if (!row || !previous) return;
    const bool savedFollowing = DateMath.MonthEndFollowing;
    const uint16_t savedAnchor = DateMath.AnchorDay;
    row->Date = previous->Date;
    for (int i = 0; i < previous->Count; ++i) {
        DateMath.MonthEndFollowing = row->EndOfMonth;
        DateMath.AnchorDay = static_cast<uint16_t>(row->AnchorDay);
        row->Date = DateMath.NextDate(frequency, row->Date);
    }
    row->RefreshDateText();
    DateMath.MonthEndFollowing = savedFollowing;
    DateMath.AnchorDay = savedAnchor;
}

// Takes a 1-based index into Rows. A series of 12 ends 11 periods after its start; a row with a
// count of 1 or less keeps the end date it has and only its text is renewed.
void TCash_Buffer::SetRowEndDate(int index) {
    TBufferInputClass* row = Rows.At(index - 1);
    if (!row) return;
    row->AnchorDay = DateMath.AnchorDay;
    if (row->Count > 1) row->EndDate = AdvanceDate(DateMath, row->PmtFreq, row->Date, row->Count - 1);
    row->RefreshEndDateText();
}

void TCash_Buffer::SetNewRowDate(int index, TBufferInputsList& list) {
    TBufferInputClass* row = list.At(index - 1);
    if (!row) return;
    const TBufferInputClass* previous = list.At(index - 2);
    if (list.Count() == 1 || !previous) {
        // The first row gets today's date. 25569 is the number of days from December 30, 1899, day
        // zero of a TDateTime, to January 1, 1970, where the clock's days begin. The clock counts
        // in UTC, so the day is the UTC one.
        const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
        row->Date = static_cast<TDateTime>(now.time_since_epoch().count() + 25569);
    } else if (list.Count() == 2 && !DateOnePeriodAfter) {
        row->Date = previous->Date;
    } else {
        row->AnchorDay = DateMath.AnchorDay;
        // At least one period is added, so a previous row whose count is still -1 also moves the
        // date forward.
        row->Date = AdvanceDate(DateMath, previous->PmtFreq, previous->Date, std::max<int>(previous->Count, 1));
    }
    row->RefreshDateText();
}

// The list is refilled on each call and returned by reference to a member, so a later call
// rewrites what an earlier caller still refers to.
const std::vector<std::string>& TCash_Buffer::GetCompoundingNames() {
    compoundingNames_.assign(CashFlowCompoundingNames.begin(), CashFlowCompoundingNames.end());
    return compoundingNames_;
}

// Takes ownership of the row; null is ignored. Without append the list is emptied first and the
// row becomes its only one. One note text serves several purposes, so the order of the tests below
// decides which note wins.
void TCash_Buffer::AddInputRow(std::unique_ptr<TBufferInputClass> owned, bool append) {
    if (!owned) return;
    if (!append) Rows.Clear();
    TBufferInputClass& row = *Rows.Add(std::move(owned));
    // PmtFreq counts from 1 and FrequencyIndex from 0.
    row.FrequencyIndex = row.PmtFreq - 1;
    if (row.Count > 1) SetRowEndDate(Rows.Count());
    if (row.RateCompounding != -1) {
        if (row.ExactDays) {
            row.SetNoteText(_("Exact Days"));
        } else if (row.RateCompounding == Compounding) {
            row.NoteText.clear();
        } else {
            const std::string name = NameOf(CashFlowCompoundingNames, row.RateCompounding);
            row.SetNoteText(ComputeMethod == 2 ? name + " " + _("Interval") : name + _(" Compound"));
        }
    }
    // On a first row the points and fees note replaces any compounding note written just above,
    // and the series names are not considered.
    if (!append && (PointsPercent != 0 || PrepaidDays != 0 || OtherCharges != 0)) {
        row.SetNoteText(_("Points and Fees"));
        return;
    }
    if (IsRateChange(row) || row.RateCompounding != -1) return;
    // Indexed by choice minus 2, so the order must match the choice codes: choice 3 gives
    // "Existing Fixed", the same value Calculate looks for. Choice 1 has no entry because it
    // labels the amount instead of the note.
    static const char* const kSeriesNames[] = {N_("Fixed Principal (+Int.)"), N_("Existing Fixed"), N_("Principal First"),
                                               N_("Amount Step"),             N_("Percent Step"),   N_("Skip Series"),
                                               N_("Monthly Skip")};
    if (row.SpecialSeriesChoice == 0)
        row.NoteText.clear();
    else if (row.SpecialSeriesChoice == 1)
        row.SetAmountText(_(kInterestOnlyText));
    else if (row.SpecialSeriesChoice >= 2 && row.SpecialSeriesChoice <= 8)
        row.SetNoteText(_(kSeriesNames[row.SpecialSeriesChoice - 2]));
}

// Walks the rows in order and hands each one the compounding of the latest rate change at or
// before it, or the buffer's own before the first. Code 12, which elsewhere turns on exact days,
// is recorded as in force but leaves CmpFreq as it was.
void TCash_Buffer::PropagateCompounding() {
    int current = Compounding;
    for (const auto& row : Rows.Items) {
        if (IsRateChange(*row)) current = row->RateCompounding;
        row->CompoundingInForce = static_cast<uint8_t>(current);
        if (current != 12) row->CmpFreq = static_cast<uint8_t>(current);
    }
}

// Gives rows that are not a series a payment frequency matching the compounding, with 6 as the
// fallback for codes outside the usable range. Series keep their own. Outside method 2 a rate
// change reads CompoundingInForce, so PropagateCompounding has to run first.
void TCash_Buffer::SetSingleEventFrequencies() {
    const int base = CompoundingChoice == 12 ? 12 : Compounding;
    int f = base >= 2 && base <= 11 ? base : 6;
    for (const auto& row : Rows.Items) {
        if (IsRateChange(*row)) {
            if (ComputeMethod == 2) {
                f = row->RateCompounding;
            } else {
                f = row->CompoundingInForce >= 1 && row->CompoundingInForce <= 11 && base != 1 ? row->CompoundingInForce : 6;
            }
            row->PmtFreq = static_cast<uint8_t>(f);
        } else if (row->Count <= 1) {
            row->PmtFreq = static_cast<uint8_t>(f);
        }
    }
}

// Compares with both neighbours, using the end date for a series, so SetRowEndDate must have run
// for it. Equal dates are in order. The first row always answers false; a clash with it shows up
// when the second row is tested.
bool TCash_Buffer::RowDateOutOfSequence(int index) const {
    if (index <= 1) return false;
    const TBufferInputClass* row = Rows.At(index - 1);
    const TBufferInputClass* previous = Rows.At(index - 2);
    if (!row || !previous) return false;
    auto lastDate = [](const TBufferInputClass& r) { return r.Count > 1 ? r.EndDate : r.Date; };
    if (row->Date < lastDate(*previous)) return true;
    const TBufferInputClass* next = Rows.At(index);
    return next && lastDate(*row) > next->Date;
}

// ---- TCash_Buffer: calculation ----

void TCash_Buffer::SetAnnualRate(double ratePercent) {
    // Codes 2 to 11 look up their periods per year and other codes use the days of the year. The
    // stored rates are in percent: 12 % with 12 periods gives 1 per period and an effective rate
    // of about 12.68. A year-length code beyond the table uses entry 2.
    const int days = DaysInYearTable[YearLength < DaysInYearTable.size() ? YearLength : 2];
    const int n = Compounding >= 2 && Compounding <= 11 ? PeriodsPerYearTable[Compounding] : days;
    AnnualRate = ratePercent;
    EffectiveRate = (std::pow(1 + ratePercent / n / 100, n) - 1) * 100;
    CompoundingPeriodRate = ratePercent / n;
    DailyRate = ratePercent / days;
}

void TCash_Buffer::CopyInputRow(int index, const TBufferInputsList& source, TBufferInputsList& destination) {
    const TBufferInputClass* row = source.At(index - 1);
    if (!row) return;
    destination.Add(TBufferInputsList::CloneRow(*row));
    if (&destination != &EnteredRows) return;
    // UnknownCodes belongs to EnteredRows alone, so copying its first row starts the codes afresh.
    // A row adds one code at most, and an unknown rate takes precedence over an unknown amount or
    // count.
    if (index == 1) UnknownCodes.clear();
    if (!row->Unknown && !row->RateUnknown)
        UnknownCodes.emplace_back("0");
    else if (row->RateUnknown)
        UnknownCodes.emplace_back("13");
    else if (row->AmountIsUnknown())
        UnknownCodes.emplace_back("11");
    else if (row->CountIsUnknown())
        UnknownCodes.emplace_back("12");
}

void TCash_Buffer::CopyInputRows(const TBufferInputsList& source, TBufferInputsList& destination) {
    // Has to come before Clear, which would empty the source when both are the same list.
    if (&source == &destination) return;
    destination.Clear();
    if (&destination == &EnteredRows) UnknownCodes.clear();
    for (int i = 1; i <= source.Count(); ++i) CopyInputRow(i, source, destination);
}

// Rows is what gets unrolled in either case; the list argument only decides whether PriorRows
// receives a snapshot of the rows beforehand.
void TCash_Buffer::UnrollInputSeries(int first, int last, const TBufferInputsList* list) {
    if (list == &Rows)
        CopyInputRows(Rows, PriorRows);
    else
        UnknownCodes.clear();
    Rows.UnrollSeries(first, last, CompoundingChoice == 12);
}

void TCash_Buffer::CollapseInputSeries() {
    UnknownCodes.clear();
    CopyInputRows(Rows, PriorRows);
    Rows.CollapseSeries();
}

void TCash_Buffer::FillEvent(const TBufferInputClass& row, TCashInputClass& event) const {
    event.Count = row.Count;
    event.Unknown = row.Unknown;
    event.RateUnknown = row.RateUnknown;
    event.AmountGiven = row.AmountGiven;
    // Many row kinds fold into three event kinds. A code not named here leaves the event's kind as
    // it was created.
    switch (row.KindCode) {
        case 4: event.Kind = ckRateChange; break;
        case 8: case 10: case 12: case 14: case 16: case 17: case 20: case 21: event.Kind = ckLoan; break;
        case 9: case 11: case 13: case 15: case 18: case 19: case 22: case 23: event.Kind = ckPayment; break;
        default: break;
    }
    event.PmtFreq = row.PmtFreq;
    event.CmpFreq = row.CmpFreq;
    event.SpecialKind = row.SpecialKind;
    // The schedule works with fractions, so a rate change of 7.5 goes out as 0.075.
    event.Amount = event.Kind == ckRateChange && row.KindCode == 4 ? row.Amount / 100 : row.Amount;
    event.Date = row.Date;
    event.EndDate = row.EndDate;
    event.Periods = row.Periods;
    event.OddDays = row.OddDays;
    event.PeriodicRate = row.PeriodicRate;
    event.DailyRate = row.DailyRate;
    event.ExactDays = row.ExactDays;
    event.EndOfMonth = row.EndOfMonth;
    event.AnchorDay = row.AnchorDay;
    event.Special = CloneOf(row.Special);
    // The division acts on the event's own clone. Done on the row's object, it would shrink the
    // entered percentage again with each calculation.
    if (event.Special && event.SpecialKind == 6) event.Special->StepPercent /= 100;
    event.IntBal = CloneOf(row.IntBal);
    event.Escrow = CloneOf(row.Escrow);
    event.LateFee = CloneOf(row.LateFee);
    event.CCInterest = CloneOf(row.CCInterest);
}

// Event i comes from row i, and InputRow records that link counting from 1. ExpandCashFlows later
// relies on the events standing in row order.
void TCash_Buffer::BuildCashInputs(const TBufferInputsList& rows) {
    CashInputs.Clear();
    for (int i = 0; i < rows.Count(); ++i) {
        TCashInputClass* event = CashInputs.AddNew();
        FillEvent(*rows.At(i), *event);
        event->InputRow = i + 1;
    }
}

void TCash_Buffer::BuildCashInputsInto(const TBufferInputsList& rows, TCashInputsList& events) const {
    events.Clear();
    for (int i = 0; i < rows.Count(); ++i) FillEvent(*rows.At(i), *events.AddNew());
}

void TCash_Buffer::Calculate() {
    if (Rows.Count() == 0) RaiseCashScheduleError(1046);
    HasExistingFixed = false;
    // The rows are saved before the calculation, since its results are written back into Rows.
    CopyInputRows(Rows, EnteredRows);
    HasExistingFixed = std::any_of(Rows.Items.begin(), Rows.Items.end(),
                                   [](const auto& row) { return row->SpecialSeriesChoice == 3; });
    if (HasExistingFixed)
        CalculateExistingFixed();
    else
        CalculateSchedule();
}

// Differences of up to half a cent stay silent: with method 4 a balance of 0.004 gives no message,
// while 0.01 is reported as open. Method 5 tells from the sign whether the last interest went down
// or up. Methods above 5 keep the current message.
std::string TCash_Buffer::ComposeRoundingMessage(uint8_t method, long double finalBalance, const std::string& current) {
    auto amount = [](long double value) { return platform::text::format("%16.3n", {value}); };
    switch (method) {
        case 0: case 1: case 2: case 3: return {};
        case 4:
            if (std::fabs(finalBalance) > 0.005L)
                return std::string(_("An open balance of")) + " " + amount(finalBalance) + " " + _("still remains.");
            return {};
        case 5:
            if (finalBalance < -0.005L)
                return std::string(_("Last interest amount decreased by")) + " " + amount(std::fabs(finalBalance)) + " " +
                       _("due to rounding");
            if (finalBalance > 0.005L)
                return std::string(_("Last interest amount increased by")) + " " + amount(std::fabs(finalBalance)) + " " +
                       _("due to rounding");
            return {};
        default: return current;
    }
}

void TCash_Buffer::CalculateSchedule() {
    if (Rows.Count() == 0) RaiseCashScheduleError(1046);
    // Must precede BuildCashInputs, which copies CmpFreq into the first event.
    Rows.At(0)->CmpFreq = Compounding;
    BuildCashInputs(Rows);
    // Methods above 2 share the schedule made for code 3; the Method property set next still tells
    // them apart.
    std::unique_ptr<TCash_Schedule_Base> schedule = CreateCashSchedule(ComputeMethod <= 2 ? ComputeMethod : 3);
    schedule->Method = ComputeMethod;
    schedule->PointsRate = PointsPercent / 100;
    schedule->PrepaidDays = PrepaidDays;
    schedule->OddDaysInterestPaid = LongInterestPmtMthd;
    schedule->ShortPeriodMethod = ShortInterestPmtMthd;
    schedule->PrepaidFinanceCharges = OtherCharges;
    schedule->RisingBalance = RisingBalance != 0;
    schedule->RoundingOption = RoundingMethod;

    const int days = DaysInYearTable[YearLength < DaysInYearTable.size() ? YearLength : 2];
    schedule->Setup(&CashInputs, RateUnknown, AnnualRate / 100, Compounding, days, Compounding == 12);
    // These settings exist only on the Canadian schedule; they are applied after Setup and before
    // Calculate.
    if (auto* canadian = dynamic_cast<TCash_Schedule_Canadian*>(schedule.get())) {
        canadian->SetCompounding(CanadianBasis);
        canadian->CanadianOddDays = CanadianOddDays;
    }
    schedule->YearLength = days;
    schedule->Calculate();

    // The solved rate becomes the buffer's rate and stops being unknown, so the next calculation
    // treats it as given unless the caller marks it again.
    if (RateUnknown) {
        AnnualRate = static_cast<double>(schedule->GetRate());
        RateUnknown = false;
    }
    if (schedule->RateEventSolved) SolvedRateChangeRate = static_cast<double>(schedule->SolvedEventRate);
    schedule->GetTransactions(&Transactions);
    SolvedAmount = static_cast<double>(schedule->UnknownValue);
    APR = static_cast<double>(schedule->APR);
    APRAvailable = schedule->APRAvailable;
    TotalPrincipal = static_cast<double>(schedule->TotalPrincipal);
    TotalPayments = static_cast<double>(schedule->TotalPayments);
    TotalInterest = static_cast<double>(schedule->TotalInterest);
    FinalBalance = schedule->FinalBalance;
    SolvedCount = schedule->TotalPeriods;
    SummaryTotal = schedule->TotalPrincipal;
    PointsAmount = schedule->PointsAmount;
    OtherCharges = schedule->PrepaidFinanceCharges;
    RoundingMessage = ComposeRoundingMessage(RoundingMethod, FinalBalance, RoundingMessage);
    // The schedule can go before the expansion, which works from CashInputs and the solved values
    // stored above.
    schedule.reset();
    ExpandCashFlows();
}

// The path for lists with a row of choice 3. The rate goes in as a fraction, and as in
// CalculateSchedule a solved rate is then no longer unknown and the rows are expanded at the end.
void TCash_Buffer::CalculateExistingFixed() {
    if (Rows.Count() == 0) RaiseCashScheduleError(1046);
    TExisting_Fixed existing;
    BuildCashInputs(Rows);
    const int days = DaysInYearTable[YearLength < DaysInYearTable.size() ? YearLength : 2];
    if (ComputeMethod == 2) {
        existing.CanadianCompounding = CanadianBasis;
        existing.CanadianOddDays = CanadianOddDays;
    }
    existing.Setup(&CashInputs, ComputeMethod, AnnualRate / 100, RateUnknown, Compounding, days, Compounding == 12);
    if (ComputeMethod == 2) {
        existing.CanadianCompounding = CanadianBasis;
        existing.CanadianOddDays = CanadianOddDays;
    }
    existing.Calculate();
    if (RateUnknown) {
        AnnualRate = existing.AnnualRate;
        RateUnknown = false;
    }
    existing.GetTransactions(&Transactions);
    SolvedAmount = static_cast<double>(existing.UnknownValue);
    ExpandCashFlows();
}

// Never returns. Callers dereference right after their check on the strength of that.
void TCash_Buffer::RaiseBufferError(int code) {
    const char* text = code == ECashBufferException::kNoEvent      ? N_("Error")
                       : code == ECashBufferException::kExpansion ? N_("Error expanding cash flows.")
                                                                   : N_("Error in calculation ");
    throw ECashBufferException(code, _(text));
}

// Takes a 0-based index. The copy with the event's amount goes in front and the original moves to
// e + 1, where it loses one occurrence and starts a period later: 12 payments become 1 and 11.
void TCash_Buffer::SplitFirstOccurrence(int e) {
    TBufferInputClass* source = Rows.At(e);
    const TCashInputClass* event = e < CashInputs.Count() ? CashInputs[e] : nullptr;
    if (!source || !event) RaiseBufferError(ECashBufferException::kCalculation);
    auto n = TBufferInputsList::CloneRow(*source);
    n->Amount = event->Amount;
    n->Count = 1;
    n->CountText = "1";
    n->EndDate = DateMath.NextDate(n->PmtFreq, n->Date);
    n->RefreshEndDateText();
    Rows.Items.insert(Rows.Items.begin() + e, std::move(n));
    TBufferInputClass& rest = *Rows.At(e + 1);
    rest.Count = static_cast<int16_t>(rest.Count - 1);
    rest.RefreshCountText();
    rest.Date = DateMath.NextDate(rest.PmtFreq, rest.Date);
    rest.RefreshDateText();
    Rows.Renumber();
}

// Brings the rows in line with the calculated events: fills in solved counts and amounts, shortens
// a series whose last payment differs, and turns events beyond the last row into new rows.
void TCash_Buffer::ExpandCashFlows() {
    CopyInputRows(Rows, EnteredRows);
    const int eventCount = CashInputs.Count();

    if (eventCount > 2) {
        for (int e = 0; e < eventCount; ++e) {
            const TCashInputClass& event = *CashInputs[e];
            // Looks for the first payment entered as unknown whose amount is not the solved one.
            // That payment needs a row of its own, and the search ends there, so at most one row
            // is split.
            if (event.Kind != ckPayment || !event.UnknownAsEntered || event.Amount == SolvedAmount) continue;
            if (e < Rows.Count() && Rows.At(e)->Count > 1)
                SplitFirstOccurrence(e);
            else if (e == Rows.Count() && Rows.Count() > 0 && Rows.At(e - 1)->Count > 1)
                SplitFirstOccurrence(e - 1);
            break;
        }
    }

    auto eventAt = [&](int k, int code) -> const TCashInputClass& {
        if (k < 0 || k >= eventCount) RaiseBufferError(code);
        return *CashInputs[k];
    };
    // Kind 1 keeps its amount text; only the number behind it is updated.
    auto takeAmount = [](TBufferInputClass& row, double amount) {
        row.Amount = amount;
        if (row.SpecialKind != 1) row.RefreshAmountText();
        row.Unknown = 0;
    };

    // k is the index of the last event belonging to the current row. Rows with counts 1 and 12
    // bring it to 0 and then 12, so the second row covers events 1 to 12 and its first one is k -
    // Count + 1.
    int k = -1;
    const int rowCount = Rows.Count();
    for (int i = 0; i < rowCount; ++i) {
        TBufferInputClass* row = Rows.At(i);
        if (!row) RaiseBufferError(ECashBufferException::kCalculation);
        TBufferInputClass& r = *row;
        if (r.Count == -1) {
            r.Count = static_cast<int16_t>(SolvedCount);
            r.RefreshCountText();
            r.Unknown = 0;
            k += SolvedCount;
        } else {
            k += r.Count;
            if (r.Count == 1) takeAmount(r, eventAt(k, ECashBufferException::kNoEvent).Amount);
        }
        if (r.Count <= 1) continue;

        if (r.Unknown) takeAmount(r, eventAt(k - r.Count + 1, ECashBufferException::kNoEvent).Amount);
        // Replays the series to find what its last payment should be. The counters are tested
        // before they move, as the pass for j = 1 stands for the first payment itself: 100 with a
        // step of 10 every 2 gives 100, 100, 110, 110, 120. A row without special data expects its
        // plain amount.
        double expected = r.Amount;
        int step = 0, skip = 0;
        bool making = true;
        double last = 0;
        if (r.SpecialKind != 0 && r.Special) r.Special->RegularAmountText = ShortString(AmountToText(r.Amount), 15);
        for (int j = 1; j <= r.Count && r.Special; ++j) {
            const TSpecialSeriesClass& sp = *r.Special;
            switch (r.SpecialKind) {
                case 5:
                    if (step == sp.StepAmountEvery) {
                        expected += sp.StepAmount;
                        step = 0;
                    }
                    ++step;
                    break;
                case 6:
                    if (step == sp.StepPercentEvery) {
                        expected += expected * sp.StepPercent / 100;
                        step = 0;
                    }
                    ++step;
                    break;
                case 7:
                    if (skip == sp.NumToSkip) {
                        expected = TextToAmount(sp.RegularAmountText);
                        skip = 0;
                        making = true;
                    } else if (making && step == sp.NumToMake) {
                        expected = sp.SkipAmount;
                        step = 0;
                        making = false;
                    }
                    if (making)
                        ++step;
                    else
                        ++skip;
                    break;
                case 8: {
                    r.AnchorDay = DateMath.AnchorDay;
                    const TDateTime d = AdvanceDate(DateMath, r.PmtFreq, r.Date, j - 1);
                    expected = sp.MonthlySkipAmount;
                    // A month that is not skipped takes its amount from the matching event, and
                    // the latest of these becomes the row's amount, so a series ending in a
                    // skipped month does not show the skip amount. If all its months are skipped
                    // the amount is 0.
                    if (!sp.SkipMonths[static_cast<std::size_t>(date_math::Decode(d).Month - 1)]) {
                        expected = eventAt(k - r.Count + j, ECashBufferException::kExpansion).Amount;
                        last = expected;
                    }
                    if (j == r.Count) r.Amount = last;
                    break;
                }
                default: expected = r.Amount; break;
            }
        }
        const TCashInputClass& lastEvent = eventAt(k, ECashBufferException::kExpansion);
        // A last payment more than a cent off leaves the series. With 36 payments of 200.00 and a
        // last one of 198.37, the row keeps 35, and k steps back so that, for the final row, the
        // loop below gives the odd payment its own row.
        if (std::fabs(expected - lastEvent.Amount) > 0.01 && RoundingMethod != 0 && RoundingMethod != 4 &&
            RoundingMethod != 5) {
            r.Count = static_cast<int16_t>(r.Count - 1);
            --k;
        }
        r.RefreshCountText();
        r.AnchorDay = DateMath.AnchorDay;
        r.EndDate = AdvanceDate(DateMath, r.PmtFreq, r.Date, r.Count - 1);
        r.RefreshEndDateText();
    }

    // Events past k have no row yet. The kind codes 8 and 9 are ones FillEvent maps back to loan
    // and payment, so the new rows can be calculated again.
    for (int e = k + 1; e < eventCount; ++e) {
        const TCashInputClass& event = *CashInputs[e];
        auto row = std::make_unique<TBufferInputClass>();
        row->Unknown = event.Unknown;
        row->RateUnknown = event.RateUnknown;
        row->PmtFreq = event.PmtFreq;
        row->CmpFreq = event.CmpFreq;
        row->Amount = event.Amount;
        row->Count = event.Count;
        row->RefreshCountText();
        row->Date = event.Date;
        row->EndDate = event.EndDate;
        row->Periods = event.Periods;
        row->OddDays = event.OddDays;
        row->PeriodicRate = event.PeriodicRate;
        row->DailyRate = event.DailyRate;
        row->ExactDays = event.ExactDays;
        row->EndOfMonth = event.EndOfMonth;
        row->AnchorDay = event.AnchorDay;
        row->KindCode = event.Kind == ckLoan ? 8 : (event.Kind == ckPayment ? 9 : 0);
        row->RowNumber = static_cast<int16_t>(Rows.Count() + 1);
        row->RefreshRowNumberText();
        row->RefreshAmountText();
        Rows.Add(std::move(row));
        // Called after Add because it looks up the row by its 1-based place and dates it from the
        // row before, replacing the date copied from the event.
        SetNewRowDate(Rows.Count(), Rows);
    }
}
