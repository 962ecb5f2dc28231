// The engine steps shared by every method: set-up, period counting, periodic rates, row creation,
// the end-of-schedule rounding, Calculate and the result accessors.
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeinfo>

#include "core/cash_schedule.h"
#include "core/common_types.h"
#include "core/extended_values.h"
#include "platform/calendar.h"

namespace {

// Above this a nominal annual rate (fraction) is not a rate anyone can enter or mean: 1000 %.
constexpr long double kMaxAnnualRate = 10.0L;

int WholeDays(TDateTime from, TDateTime to) { return static_cast<int>(std::floor(to) - std::floor(from)); }

// The calendar day of date, where later is the calendar day of the later laterDate (a day of the
// calendar). A monthly series steps back to the same day of the month before, which the count of days
// between them shows without decoding the date; stepped says so.
date_math::TCivilDate DecodeBefore(TDateTime date, TDateTime laterDate, const date_math::TCivilDate& later,
                                   bool& stepped) {
    stepped = false;
    if (later.Day < 28) {
        const date_math::TCivilDate before = later.Month > 1 ? date_math::TCivilDate{later.Year, later.Month - 1, later.Day}
                                                            : date_math::TCivilDate{later.Year - 1, 12, later.Day};
        // Whole days as Decode takes them, as whole numbers where the date is one of the calendar's days
        // (any other is decoded, to the same day or to its error).
        if (before.Year >= 1 && date >= date_math::detail::kFirstDay && date <= date_math::detail::kLastDay &&
            static_cast<long>(laterDate) - static_cast<long>(date) ==
                    date_math::detail::MonthLength(before.Year, before.Month)) {
            stepped = true;
            return before;
        }
    }
    return date_math::Decode(date);
}

bool BadRate(long double r) { return !std::isfinite(r) || std::fabs(r) > kMaxAnnualRate; }

// A result is shown, saved and exported as a double: one beyond a double's range (the totals of an amount
// of 1e308) or not a number at all is no answer. The one comparison is false for a NaN and an infinity
// too.
bool Fits(long double v) { return std::fabs(v) <= std::numeric_limits<double>::max(); }

// Every figure of a row, tested in one expression from the figures' bytes: no row is left early, so the
// tests need no branch each, no copy of the figures into a list and no load onto the x87 stack.
bool RowFits(const TTransactionClass& r) {
    using extended_values::FitsDouble;
    const bool extended = FitsDouble(r.Payment) & FitsDouble(r.Advance) & FitsDouble(r.Principal) &
                          FitsDouble(r.InterestAccrued) & FitsDouble(r.InterestPaid) & FitsDouble(r.UnpaidInterest) &
                          FitsDouble(r.PrincipalBalance) & FitsDouble(r.NetChange) & FitsDouble(r.Balance);
    // A double's own figures are in range exactly when they are finite.
    const bool totals = std::isfinite(r.TotalPayments) & std::isfinite(r.TotalAdvances) &
                        std::isfinite(r.TotalPrincipal) & std::isfinite(r.TotalInterest);
    return extended & totals;
}

bool ResultsFit(const TCash_Schedule_Base& s) {
    for (long double v : {s.FirstAmount, s.UnknownValue, s.FinalBalance, s.SummaryBalance, s.EndUnpaidInterest,
                          s.TotalPrincipal, s.TotalPayments, s.TotalInterest, s.AnnualRate, s.APR,
                          s.PrepaidFinanceCharges, s.OddDaysInterest, s.PerDiem, s.PointsAmount})
        if (!Fits(v)) return false;
    if (!s.Rows) return true;
    bool fit = true;
    for (int i = 0; i < s.Rows->Count(); ++i) fit &= RowFits(*(*s.Rows)[i]);
    return fit;
}

}  // namespace

bool TCash_Schedule_Base::AnySpecial() const {
    for (int i = 0; i < EventCount(); ++i)
        if (Ev(i).SpecialKind != skNone) return true;
    return false;
}

void TCash_Schedule_Base::Setup(TCashInputsList* events, bool rateUnknown, long double rate, std::uint8_t cmp,
                                std::int32_t yearLength, bool exactInterest) {
    if (!events) RaiseCashScheduleError(1003);
    Inputs = events;
    if (events->Count() < 2) return;
    bool minPayment = Ev(EventCount() - 1).SpecialKind == skMinimumPayment;
    AnnualRate = rate;
    YearLength = yearLength;
    CmpFreq = cmp;
    ExactInterest = exactInterest;
    RateUnknownAtStart = rateUnknown;
    RateEventSolved = false;
    SolveKind = rateUnknown ? 3 : 0;
    bool running = rateUnknown;
    if (Rows) Rows->Clear();
    UnknownValue = 0;
    FirstAmount = 0;
    TotalPeriods = 0;
    FirstPmtFreq = Ev(0).PmtFreq;

    // Input that no schedule can be made from: refused before anything is expanded.
    if (BadRate(rate) || yearLength <= 0) RaiseCashScheduleError(1046);
    for (int i = 0; i < EventCount(); ++i) {
        const TCashInputClass& e = Ev(i);
        if (!std::isfinite(e.Amount) || !std::isfinite(e.Date) || e.Count < -1) RaiseCashScheduleError(1046);
        if (e.Kind > ckPayment || e.SpecialKind > skMinimumPayment) RaiseCashScheduleError(1046);
        if (e.Kind == ckRateChange) {
            if (e.SpecialKind != skNone) RaiseCashScheduleError(1016);
            if (!e.Unknown && BadRate(e.Amount)) RaiseCashScheduleError(1046);
        } else if (!IsPeriodicCode(e.PmtFreq)) {
            RaiseCashScheduleError(1046);  // a payment frequency without a period length
        }
    }

    if (Ev(EventCount() - 1).Kind == ckRateChange) RaiseCashScheduleError(1011);
    if (minPayment && (EventCount() > 2 || Ev(0).Kind != ckLoan)) RaiseCashScheduleError(1016);
    if (Ev(0).Kind == ckRateChange) RaiseCashScheduleError(1010);
    if (Ev(1).Date - Ev(0).Date < PrepaidDays) RaiseCashScheduleError(1019);

    // The plain method holds a regular last series folded: its rows are made from the series itself.
    const bool foldLast = typeid(*this) == typeid(TCash_Schedule_Normal);
    Inputs->ExpandSeries(0, 0, ExactInterest, foldLast);
    LastIndex = OccurrenceCount() - 1;
    IntervalsOrdered = -1;
    CountPeriods();
    // The shared count looks at each pair of dates as it walks them; a method counting its own way leaves
    // the question to the list.
    if (IntervalsOrdered == 0 || (IntervalsOrdered < 0 && Inputs->OutOfOrder())) {
        Inputs->SortAndMerge();
        // Merging joins the occurrences back into series: the solvers and the row pass work on
        // single occurrences, so they are split again and the intervals measured in date order.
        Inputs->ExpandSeries(0, 0, ExactInterest, foldLast);
        LastIndex = OccurrenceCount() - 1;
        CountPeriods();
    }

    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        if (e.Count >= 0) e.UnknownAsEntered = e.Unknown;
        if (e.Kind == ckRateChange) running = e.Unknown != 0;
        e.RateUnknown = running ? -1 : 0;
        if (e.SpecialKind == skMinimumPayment) minPayment = true;
        const bool chosen = SolveKind != 0;
        if (chosen && !e.Unknown && e.Count > 0) continue;
        if (!chosen && e.Unknown) {
            if (e.Kind == ckRateChange)
                SolveKind = 3;
            else if (e.Count == -1)
                SolveKind = 2;
            else if (i == 0 && e.SpecialKind != skInterestOnly)
                SolveKind = 1;
            else if (e.SpecialKind != skInterestOnly)
                SolveKind = 4;
            e.RateUnknown = SolveKind == 3 ? -1 : 0;
            if (!RateEventSolved) RateEventSolved = running && !RateUnknownAtStart;
            continue;
        }
        if (chosen && e.Unknown) {
            const bool money = e.Kind != ckRateChange;
            if (SolveKind == 3 && money && e.Count > 0) RaiseCashScheduleError(1007);
            if (SolveKind == 3 && e.Count == -1) RaiseCashScheduleError(1008);
            if (SolveKind == 2 && e.Count == -1) RaiseCashScheduleError(1006);
            if (SolveKind == 2 && e.Count > 0) RaiseCashScheduleError(1009);
            if (SolveKind == 1 && !money) RaiseCashScheduleError(1007);
            if (SolveKind == 1 && e.Count == -1) RaiseCashScheduleError(1009);
            if (SolveKind == 4 && !money) RaiseCashScheduleError(1007);
            if (SolveKind == 4 && e.Count == -1) RaiseCashScheduleError(1009);
        }
        if (i == 0) FirstAmount = e.Amount;
    }
    if (minPayment && running) RaiseCashScheduleError(1035);
    if (minPayment && !IsNormalFamily()) RaiseCashScheduleError(1016);
    InAdvance = std::floor(Ev(0).Date) == std::floor(Ev(1).Date);
}

void TCash_Schedule_Base::CountPeriods() {
    PeriodsTotal = 0;
    DaysFirstPmtToLast = 0;
    LastIndex = OccurrenceCount() - 1;
    if (EventCount() == 0) return;
    if (FirstPmtIndex == -1) {
        for (int i = 0; i < EventCount() && FirstPmtIndex == -1; ++i)
            if (Ev(i).Kind == ckPayment) FirstPmtIndex = i;
        if (FirstPmtIndex == -1) FirstPmtIndex = 0;
    }
    // A folded series stands for events after the first payment only.
    const int folded = Inputs->FoldedIndex();
    if (folded >= 0 && FirstPmtIndex > folded) Inputs->Unfold();
    if (FirstPmtIndex >= EventCount()) FirstPmtIndex = EventCount() - 1;
    IntervalCounts.resize(static_cast<std::size_t>(EventCount()));
    // Walking back, an interval's start is the next one's end: each date is decoded once.
    date_math::TCivilDate decoded{};
    int decodedIndex = -1;
    // Summed here, in the same order: a member's sum would wait on its own store every interval.
    double periodsTotal = 0;
    bool outOfOrder = false;
    const int foldedNow = Inputs->FoldedIndex();
    for (int i = EventCount() - 1; i >= 1; --i) {
        TCashInputClass& prev = Ev(i - 1);
        TCashInputClass& cur = Ev(i);
        // The intervals within a folded series are one period each, in order, and end on the same day of
        // the month as the series' first date: what counting them would find.
        if (i == foldedNow) periodsTotal += cur.Count - 1;
        // An interval from a folded series starts at its last occurrence.
        const bool fromFolded = i - 1 == foldedNow;
        TDateTime prevDate = prev.Date, prevEnd = prev.EndDate;
        if (__builtin_expect(fromFolded, 0)) {
            prevDate = Inputs->FoldedDate(prev.Count - 1);
            prevEnd = Inputs->FoldedLastEndDate();
        }
        outOfOrder |= prevDate > cur.Date || prevEnd > cur.Date;
        DateMath.AnchorDay = static_cast<std::uint16_t>(cur.AnchorDay > 0 ? cur.AnchorDay : 1);
        DateMath.MonthEndFollowing = cur.EndOfMonth;
        cur.Periods = 0;
        if (!prev.ExactDays) {
            const std::uint8_t code = prev.PmtFreq >= prev.CmpFreq ? prev.CmpFreq : prev.PmtFreq;
            TIntervalCount& known = IntervalCounts[static_cast<std::size_t>(i)];
            if (known.From != prevDate || known.To != cur.Date || known.Code != code ||
                known.AnchorDay != DateMath.AnchorDay || known.MonthEndFollowing != DateMath.MonthEndFollowing ||
                known.TwiceMonthlyRule != DateMath.TwiceMonthlyRule) {
                std::int32_t whole = -1;
                const int months = MonthsPerPeriodTable[code < kFrequencyCodeCount ? code : code % kFrequencyCodeCount];
                if (months > 0) {
                    const date_math::TCivilDate end = decodedIndex == i ? decoded : date_math::Decode(cur.Date);
                    bool stepped = false;
                    decoded = DecodeBefore(prevDate, cur.Date, end, stepped);
                    decodedIndex = fromFolded ? -1 : i - 1;
                    // One month back on the same day: one period of a monthly code, and no whole number of a
                    // longer one.
                    whole = stepped ? (months == 1 ? 1 : -1) : date_math::WholeMonthSteps(months, decoded, end);
                }
                if (whole >= 0) {
                    known.Periods = whole;
                    known.OddDays = 0;
                } else {
                    known.Periods = DateMath.PeriodsBetween(code, prevDate, cur.Date);
                    known.OddDays = DateMath.OddDays;
                }
                known.From = prevDate;
                known.To = cur.Date;
                known.Code = code;
                known.AnchorDay = DateMath.AnchorDay;
                known.MonthEndFollowing = DateMath.MonthEndFollowing;
                known.TwiceMonthlyRule = DateMath.TwiceMonthlyRule;
            }
            cur.Periods = known.Periods;
            cur.OddDays = known.OddDays;
        } else {
            cur.OddDays = WholeDays(prevDate, cur.Date);
        }
        periodsTotal += cur.Periods;
    }
    PeriodsTotal = periodsTotal;
    IntervalsOrdered = outOfOrder ? 0 : 1;
    Ev(0).Periods = 0;
    Ev(0).OddDays = 0;
    TCashInputClass& P = Ev(FirstPmtIndex);
    const TDateTime D = FirstPmtIndex != 0 ? DateMath.PrevDate(P.PmtFreq, P.Date) : P.Date;
    if (DaysPerPeriodTable[P.PmtFreq % kFrequencyCodeCount] != 0)
        OddDaysFraction = static_cast<double>(P.OddDays) / DaysPerPeriodTable[P.PmtFreq % kFrequencyCodeCount];
    ClassifyFirstPeriod(D);
}

void TCash_Schedule_Base::ClassifyFirstPeriod(TDateTime periodStart) {
    TCashInputClass& P = Ev(FirstPmtIndex);
    const double firstDay = std::floor(Ev(0).Date);
    if (std::floor(periodStart) == firstDay || std::floor(P.Date) == firstDay)
        FirstPeriodKind = 1;
    else if (std::floor(periodStart) > firstDay)
        FirstPeriodKind = 2;
    else
        FirstPeriodKind = 0;
    if (SolveKind == 1 && OddDaysInterestPaid == 2 && FirstPeriodKind == 2) RaiseCashScheduleError(1074);
    if ((FirstPeriodKind == 2 && OddDaysInterestPaid < 3) || PrepaidDays >= 1) {
        if (FirstPmtIndex > 1 && OddDaysInterestPaid == 1) RaiseCashScheduleError(1072);
        if (!Ev(0).ExactDays) {
            HeldOddDays = P.OddDays;
            P.OddDays = 0;
        } else {
            const TDateTime D2 = DateMath.PrevDate(P.PmtFreq, P.Date);
            HeldOddDays = WholeDays(Ev(0).Date, D2);
            P.OddDays = OddDaysInterestPaid == 2 ? WholeDays(Ev(0).Date, P.Date) : WholeDays(D2, P.Date);
        }
    } else if (FirstPeriodKind == 0 && ShortPeriodMethod < 2 && P.Unknown) {
        HeldOddDays = P.OddDays;
        P.OddDays = 0;
        P.Periods = 1;
    }
    TotalPeriods = static_cast<std::int32_t>(std::trunc(PeriodsTotal));
    DaysFirstPmtToLast = WholeDays(P.Date, LastEventDate());
}

void TCash_Schedule_Base::ComputePeriodicRates() {
    if (CmpFreq >= kFrequencyCodeCount) RaiseCashScheduleError(1012);
    long double periodic = 0, daily = 0;
    if (EventCount() == 0) return;
    if (!RateUnknownAtStart) periodic = RateMath.PeriodicRate(Ev(0).PmtFreq, Ev(0).CmpFreq, YearLength, daily, AnnualRate);
    long double current = AnnualRate;
    // The event that took the rates in force first: the events after it copy its bytes.
    const TCashInputClass* taken = nullptr;
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        if (e.Kind == ckRateChange || (i > 0 && Ev(i - 1).CmpFreq != e.CmpFreq)) {
            if (e.CmpFreq >= kFrequencyCodeCount) RaiseCashScheduleError(1012);
            if (e.Kind == ckRateChange) current = e.Amount;
            if (e.RateUnknown) {
                periodic = daily = 0;
            } else {
                daily = current / YearLength;
                periodic = RateMath.PeriodicRate(e.PmtFreq, e.CmpFreq, YearLength, daily, current);
            }
            taken = nullptr;
        }
        if (taken) {
            extended_values::Copy(e.PeriodicRate, taken->PeriodicRate);
            extended_values::Copy(e.DailyRate, taken->DailyRate);
        } else {
            e.PeriodicRate = periodic;
            e.DailyRate = daily;
            taken = &e;
        }
    }
    SetOddDaysInterest();
}

void TCash_Schedule_Base::SetOddDaysInterest() {
    if (FirstPmtIndex > 0) {
        const TCashInputClass& E = Ev(FirstPmtIndex - 1);
        PerDiem = Round(E.DailyRate * E.Amount);
        OddDaysInterest = HeldOddDays * PerDiem;
    }
}

void TCash_Schedule_Base::ApplyTrialRate(long double x) {
    if (CmpFreq >= kFrequencyCodeCount) RaiseCashScheduleError(1012);
    // The events of one pair of frequencies take one rate: it is worked out once per pair in a row.
    const TCashInputClass* taken = nullptr;
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        if (e.RateUnknown) {
            if (taken && taken->PmtFreq == e.PmtFreq && taken->CmpFreq == e.CmpFreq) {
                extended_values::Copy(e.PeriodicRate, taken->PeriodicRate);
                extended_values::Copy(e.DailyRate, taken->DailyRate);
                continue;
            }
            long double daily = x / YearLength;
            e.PeriodicRate = RateMath.PeriodicRate(e.PmtFreq, e.CmpFreq, YearLength, daily, x);
            e.DailyRate = daily;
            taken = &e;
        } else if ((e.Kind == ckRateChange || (i > 0 && Ev(i - 1).CmpFreq != e.CmpFreq)) &&
                   e.CmpFreq >= kFrequencyCodeCount) {
            RaiseCashScheduleError(1012);
        }
    }
}

void TCash_Schedule_Base::CreateTransactionRows() { CreateRows(false, !NoPaymentRounding, false); }

void TCash_Schedule_Base::CreateRows(bool taxRows, bool roundPayments, bool plainFlags) {
    // The solvers rebuild the rows many times: the list's storage of the last build is reused.
    Rows->Clear();
    Rows->Reserve(OccurrenceCount());
    auto newRow = [&]() -> TTransactionClass* {
        if (taxRows) return Rows->Emplace<TTaxTransactionClass>();
        return Rows->Emplace<TTransactionClass>();
    };
    int r = 0;
    // Where the rate in force and the last rounded payment were written: later rows copy their bytes (a
    // local would be stored from the x87 stack for every row and read back at once, which stalls).
    const long double* current = &AnnualRate;
    TTransactionClass* previous = nullptr;
    double roundedFrom = std::numeric_limits<double>::quiet_NaN();
    const long double* rounded = nullptr;
    const int folded = Inputs->FoldedIndex();
    const int lastEvent = EventCount() - 1;
    // The calendar day a folded series' occurrences step from, as the expansion steps them.
    date_math::TCivilDate civil{};
    TDateTime civilDay = 0;
    // Row k (from 1) of event i; each later occurrence of a folded series is one whole period after the one
    // before. Inline, so that the rows of the events as they are take no test of a folded series' own.
    auto makeRow = [&](TCashInputClass& e, int i, int k, bool fold) __attribute__((always_inline)) {
        TTransactionClass* row = newRow();
        row->InputRow = e.InputRow;
        const bool later = fold && k > 1;
        if (k == 1) {
            row->Date = e.Date;
            // Only a series still to be stepped, and the last event (whose date the month-end
            // state is left on), need the calculator's base date.
            if ((e.Count > 1 && !fold) || i == lastEvent) DateMath.SetBaseDate(e.Date);
        } else if (fold) {
            row->Date = civilDay = Inputs->DateMath.NextMonthDate(e.PmtFreq, civilDay, civil);
            if (k == e.Count && i == lastEvent) DateMath.SetBaseDate(row->Date);
        } else {
            row->Date = DateMath.NextDate(FirstPmtFreq, previous->Date);
        }
        row->RowIndex = static_cast<std::int16_t>(r);
        extended_values::Copy(row->PeriodicRate, e.PeriodicRate);
        extended_values::Copy(row->DailyRate, e.DailyRate);
        row->Kind = e.Kind;
        row->SpecialKind = e.SpecialKind;
        row->PmtFreq = e.PmtFreq;
        row->CmpFreq = e.CmpFreq;
        row->OddDays = later ? std::int16_t{0} : static_cast<std::int16_t>(e.OddDays);
        row->ExactDays = e.ExactDays;
        row->RateUnknown = plainFlags ? 0 : e.RateUnknown;
        row->Periods = later ? 1 : e.Periods;
        row->AmountGiven = e.AmountGiven != 0;
        row->UnknownRow = !plainFlags && e.UnknownAsEntered != 0;
        switch (e.Kind) {
            case ckLoan:
                row->Advance = e.Amount;
                if (r == 0) row->Balance = row->Advance;
                extended_values::Copy(row->AnnualRate, *current);
                break;
            case ckPayment:
                if (!roundPayments) {
                    row->Payment = e.Amount;
                } else if (rounded && roundedFrom == e.Amount &&
                           std::signbit(roundedFrom) == std::signbit(e.Amount)) {
                    // A series repeats its amount row after row: it is rounded once.
                    extended_values::Copy(row->Payment, *rounded);
                } else {
                    roundedFrom = e.Amount;
                    row->Payment = Round(e.Amount);
                    rounded = &row->Payment;
                }
                if (r == 0) {
                    row->Balance = -row->Payment;
                    row->Principal = row->Payment;
                }
                extended_values::Copy(row->AnnualRate, *current);
                break;
            default:
                row->AnnualRate = e.Amount;
                current = &row->AnnualRate;
                break;
        }
        previous = row;
        ++r;
        if (e.Count < 1) RaiseCashScheduleError(1046);
    };
    for (int i = 0; i < EventCount(); ++i) {
        TCashInputClass& e = Ev(i);
        const int occurrences = std::max<int>(e.Count, 1);
        if (__builtin_expect(i != folded, 1)) {
            for (int k = 1; k <= occurrences; ++k) makeRow(e, i, k, false);
            continue;
        }
        civil = date_math::Decode(e.Date);
        civilDay = std::trunc(e.Date);
        // The folded series' first two rows are made as every row is, the rest as copies of the second.
        const bool copySecond = !taxRows;
        const int madeHere = copySecond ? std::min(occurrences, 2) : occurrences;
        for (int k = 1; k <= madeHere; ++k) makeRow(e, i, k, true);
        if (copySecond) {
            const TTransactionFigures& second = *previous;
            for (int k = 3; k <= occurrences; ++k) {
                TTransactionClass* row = Rows->Emplace<TTransactionClass>(second);
                row->Date = civilDay = Inputs->DateMath.NextMonthDate(e.PmtFreq, civilDay, civil);
                if (k == occurrences && i == lastEvent) DateMath.SetBaseDate(row->Date);
                row->RowIndex = static_cast<std::int16_t>(r);
                previous = row;
                ++r;
            }
        }
    }
}

void TCash_Schedule_Base::Calculate() {
    if (!Inputs) RaiseCashScheduleError(1003);
    // A schedule needs a start and at least one more event; anything less would report nothing as
    // a result.
    if (EventCount() < 2) RaiseCashScheduleError(1046);
    PointsOnLoanRow = false;
    if (Ev(0).Kind == ckLoan && PointsRate != 0) {
        PointsAmount = Ev(0).Amount * PointsRate;
        if (PointsMethod == 3) Ev(0).Amount += static_cast<double>(PointsAmount);
    }
    Solve();
    if (AccelerationMethod == 2) {
        AddPrepaidPrincipal();
        Rows->Clear();
        CreateTransactionRows();
        BuildSchedule();
    }
    if (SolveKind == 0 && EventCount() >= 2 && Ev(1).SpecialKind == skInterestOnly && Rows->Count() >= 2)
        UnknownValue = Row(1).InterestAccrued;
    // An APR the search cannot find is shown as not available; anything else (out of memory) is no APR
    // question and goes on up.
    try {
        APR = ComputeAPR(AnnualRate);
        APRAvailable = true;
    } catch (const ECashScheduleException&) {
        APR = 0;
        APRAvailable = false;
    } catch (const EFinanceException&) {
        APR = 0;
        APRAvailable = false;
    }
    if (!ResultsFit(*this)) {
        if (Rows) Rows->Clear();
        RaiseCashScheduleError(kScheduleOutOfRange);
    }
}

void TCash_Schedule_Base::AddPrepaidPrincipal() {
    if (EventCount() == 0 || Rows->Count() < 2) return;
    Inputs->Unfold();  // every payment takes an event of its own beside it
    int i = 0, r = 0;
    const int lastRow = Rows->Count() - 1;
    while (i < EventCount() && r != lastRow) {
        TCashInputClass& e = Ev(i);
        if (e.Kind == ckLoan) {
            ++i;
            continue;
        }
        const TDateTime copyDate = Inputs->EmplaceAt(i, &e)->Date;
        TCashInputClass& moved = Ev(i + 1);
        moved.Periods = 0;
        moved.OddDays = 0;
        do {
            ++r;
        } while (r < lastRow && !(Row(r).Date > copyDate));
        moved.Amount = static_cast<double>(Row(r).Principal);
        i += 2;
    }
    LastIndex = OccurrenceCount() - 1;
}

void TCash_Schedule_Base::TrimOverpaidRows() {
    if (!KeepOverpaidRows && Rows->Count() > 2 && std::fabs(FinalBalance) >= 0.01L) {
        while (Rows->Count() > 2 && Row(Rows->Count() - 2).Balance < 0) Rows->Delete(Rows->Count() - 1);
    }
    if (Rows->Count() > 0) FinalBalance = Rows->Last()->Balance;
}

void TCash_Schedule_Base::AdjustFinalBalance() {
    if (Rows->Count() < 2 || std::fabs(FinalBalance) < 0.005L) return;
    const long double b = FinalBalance;
    TTransactionClass& L = *Rows->Last();
    auto absorbIntoPayment = [&]() {
        L.Payment += b;
        L.Principal += b;
        L.PrincipalBalance -= b;
        L.Balance -= b;
        L.NetChange -= b;
        L.TotalPrincipal += static_cast<double>(b);
        L.TotalPayments += static_cast<double>(b);
    };
    switch (RoundingOption) {
        case roLastPayment:
            if (b < 0) {
                absorbIntoPayment();
            } else {
                if (L.Payment != 0 && std::fabs(L.Advance) < 0.01L) {
                    L.Principal += b;
                    L.Payment += b;
                } else if (L.Advance != 0 && b <= std::fabs(L.InterestAccrued) + 0.01L) {
                    L.Principal += b;
                    L.InterestAccrued -= b;
                } else {
                    // The last row's interest takes a remainder of rounding, never more than itself: what
                    // is left here is an account's value (its last row deposits, or moves nothing), and
                    // zeroing it would show money leaving without a payment or interest turned negative.
                    // The balance stays open.
                    break;
                }
                L.PrincipalBalance -= b;
                L.Balance -= b;
                L.NetChange -= b;
                L.TotalPrincipal += static_cast<double>(b);
                L.TotalPayments += static_cast<double>(b);
            }
            LastSingleEvent().Amount = static_cast<double>(L.Payment + L.Advance);
            break;
        case roBalloon:
            if (b < 0.01L) {
                absorbIntoPayment();
            } else {
                // A row of the list's own kind: every row of a taxable schedule carries the tax columns, and
                // its pass writes them into this one when it is the last.
                TTransactionClass* N = nullptr;
                if (dynamic_cast<const TTaxTransactionClass*>(&L)) {
                    N = Rows->Emplace<TTaxTransactionClass>();
                    N->CopyFrom(L);
                } else {
                    N = Rows->Emplace<TTransactionClass>(&L);
                }
                N->RowIndex = static_cast<std::int16_t>(L.RowIndex + 1);
                DateMath.SetBaseDate(L.Date);
                N->Date = DateMath.NextDate(L.CmpFreq, L.Date);
                AccrualMath.FutureValueOfSeries(1, 0, L.PeriodicRate, 0, b);
                // The row's interest is in cents like every other row's, and so is what it asks to be paid.
                long double interest = AccrualMath.LastInterest;
                if (!L.RateUnknown) interest = Round(interest);
                N->InterestAccrued = interest;
                N->Payment = b + interest;
                N->Principal = b;
                N->Advance = 0;
                N->Balance = 0;
                N->TotalPrincipal = L.TotalPrincipal + static_cast<double>(b);
                N->TotalPayments = L.TotalPayments + static_cast<double>(b + interest);
                N->TotalInterest = L.TotalInterest + static_cast<double>(interest);
                const long double payment = N->Payment;
                TCashInputClass* event = Inputs->Emplace(Inputs->Last());
                event->Amount = static_cast<double>(payment);
                event->Count = 1;
                event->Kind = ckPayment;
                DateMath.SetBaseDate(event->Date);
                event->Date = DateMath.NextDate(event->PmtFreq, event->Date);
                LastIndex = OccurrenceCount() - 1;
                PeriodsTotal += 1;
                TotalPeriods += 1;
            }
            break;
        case roIgnore:
            L.Principal += b;
            L.InterestAccrued -= b;
            L.Balance -= b;
            L.NetChange -= b;
            break;
        default:
            break;
    }
}

long double TCash_Schedule_Base::BalanceAtRow(int row) const {
    if (!Rows || row < 0 || row >= Rows->Count()) RaiseCashScheduleError(1017);
    return Row(row).Balance;
}

long double TCash_Schedule_Base::InterestAtRow(int row) const {
    if (!Rows || row < 0 || row >= Rows->Count()) RaiseCashScheduleError(1017);
    return Row(row).InterestAccrued;
}

TDateTime TCash_Schedule_Base::BalanceDate(long double target) const {
    if (!Rows || Rows->Count() == 0) RaiseCashScheduleError(1017);
    TDateTime result = 0;
    const long double eps = 0.000001L;
    for (int i = 0; i < Rows->Count(); ++i) {
        const TTransactionClass& r = Row(i);
        if (!RisingBalance) {
            if (r.Balance <= target || std::fabs(r.Balance - target) <= eps) {
                result = r.Date;
                break;
            }
        } else if (r.Balance >= target || std::fabs(r.Balance - target) <= eps) {
            if (std::fabs(r.Balance - target) <= eps || i == 0) {
                result = r.Date;  // nothing earlier to interpolate from
            } else {
                const TTransactionClass& p = Row(i - 1);
                const long double rate = p.DailyRate * p.Balance;
                long double d = rate > 0 ? std::trunc((target - p.Balance) / rate) : 0;
                result = std::min<TDateTime>(r.Date, p.Date + static_cast<double>(d));
            }
            break;
        }
    }
    if (result == 0) RaiseCashScheduleError(1018);
    return result;
}

// ---- pieces shared by the compound methods ----

int TCash_Schedule_Base::FindSolvedPaymentEvent(TDateTime date) const {
    for (int i = 0; i < EventCount(); ++i) {
        const TCashInputClass& e = Ev(i);
        if (e.Date == date && e.Kind == ckPayment && e.UnknownAsEntered) {
            // The caller sets this occurrence's amount alone.
            if (i == Inputs->FoldedIndex()) Inputs->Unfold();
            return i;
        }
    }
    return -1;
}

long double TCash_Schedule_Base::PrepareOriginationRow() {
    TTransactionClass& f = Row(0);
    PerDiem = f.Balance * f.DailyRate;
    if (!f.RateUnknown) PerDiem = Round(PerDiem);
    const long double odd = HeldOddDays * PerDiem;
    if (PointsMethod == 1) {
        f.InterestAccrued = PointsAmount;
        f.Payment = f.InterestAccrued;
        PointsOnLoanRow = true;
    }
    if (FirstPeriodKind == 2 && OddDaysInterestPaid == 1) {
        f.InterestAccrued += odd;
        f.Payment = f.InterestAccrued;
    }
    f.InterestPaid = f.InterestAccrued;
    f.UnknownRow = 0;
    return odd;
}

long double TCash_Schedule_Base::ChargeFirstPeriodOddDays(TTransactionClass& p, TTransactionClass& r) {
    const long double t = AccrualMath.InterestEarned(1, p.CmpFreq, p.Balance, p.PeriodicRate);
    const bool longFirst = FirstPeriodKind == 2;
    PerDiem = p.DailyRate * (longFirst && FirstPmtIndex > 1 ? p.Balance + r.InterestAccrued : p.Balance);
    if (!p.RateUnknown) PerDiem = Round(PerDiem);
    const long double odd = HeldOddDays * PerDiem;
    auto record = [&]() {
        UnknownValue = r.Payment;
        const int idx = FindSolvedPaymentEvent(r.Date);
        if (idx > 0) Ev(idx).Amount = static_cast<double>(r.Payment);
    };
    if (longFirst && OddDaysInterestPaid == 2) {
        r.InterestAccrued += odd;
        if (r.UnknownRow) {
            r.Payment += r.InterestAccrued - t;
            record();
        }
    } else if (FirstPeriodKind == 0 && ShortPeriodMethod == 1) {
        const long double former = r.InterestAccrued;
        r.Periods = 0;
        r.InterestAccrued = odd;
        if (r.UnknownRow) {
            r.Payment = r.Payment - former + odd;
            record();
        }
    } else if (FirstPeriodKind == 0 && ShortPeriodMethod == 0) {
        r.Periods = 0;
        r.InterestAccrued = odd;
    }
    return odd;
}

void TCash_Schedule_Base::FinishTrimFirst() {
    TrimOverpaidRows();
    FinalBalance = Rows->Count() > 0 ? Rows->Last()->Balance : 0;
    const int lastBefore = Rows->Count() - 1;
    AdjustFinalBalance();
    if (lastBefore >= 0) {
        const TTransactionClass& s = Row(lastBefore);
        TotalPrincipal = s.TotalPrincipal;
        TotalPayments = s.TotalPayments;
        TotalInterest = s.TotalInterest;
    }
}

void TCash_Schedule_Base::SetSummary(const TTransactionClass* s, const TTransactionClass* q) {
    SummaryBalance = s ? s->Balance : 0;
    EndUnpaidInterest = 0;
    if (s && q && s->InterestAccrued > 0 && s->Payment < s->InterestAccrued) {
        SummaryBalance = q->Balance;
        EndUnpaidInterest = s->InterestAccrued - s->Payment;
    }
}

std::unique_ptr<TCash_Schedule_Base> CreateCashSchedule(std::uint8_t method) {
    std::unique_ptr<TCash_Schedule_Base> engine;
    switch (method) {
        case 0: engine = std::make_unique<TCash_Schedule_Normal>(); break;
        case 1: engine = std::make_unique<TCash_Schedule_USRule>(); break;
        case 2: engine = std::make_unique<TCash_Schedule_Canadian>(); break;
        case 3: engine = std::make_unique<TCash_Schedule_Rule78>(); break;
        default: RaiseCashScheduleError(1034);
    }
    engine->Method = method;
    return engine;
}
