/*
 * Edits the lines of a schedule one at a time on a private copy. Load fills Working from the
 * caller's list, LoadCurrent brings one line into Rec, StoreCurrent writes Rec back to that line,
 * and ApplyChanges turns a changed extra payment, advance or rate into lines of their own. The
 * caller's list is changed only by Commit, so dropping the object drops the edits. Range copies
 * and the recalculation marks work on the same copy, and the loaded values kept beside Rec tell
 * what the user changed.
 */
#include "calculators/amortization/amort_trans_detail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculators/amortization/amort_flex_buffer.h"
#include "platform/intl.h"

namespace {

const char* const kLabels[17] = {N_("Period:"), N_("Date:"), N_("Payment: "), N_("Extra Payment: "), N_("Principal: "),
                                 N_("Interest: "), N_("Balance:"), N_("Rate:"), N_("Periodic Rate:"), N_("Daily Rate:"),
                                 N_("Accrual Rate:"), N_("Accrued Interest:"), N_("Running Payment:"),
                                 N_("Running Principal:"), N_("Running Interest:"), N_("Running Accrued Interest:"),
                                 N_("Advance:")};

// Tells the payments of the schedule itself from loans, rate changes and extra payments. Only
// these can be marked for recalculation, take a copied amount or carry an extra or an advance.
bool IsRegular(const TTransactionClass& r) { return r.Kind == ckPayment && !r.IsExtraPmt; }

}  // namespace

// Raises an error for a missing or empty list and brings an index outside the list to its nearest
// end. The list is remembered for Commit, so it must outlive the editing.
void TbufAmortCFDetail::Load(TTransactionsList* lines, int index)
{
    if (!lines) RaiseCashScheduleError(1003);
    if (lines->Count() == 0) RaiseCashScheduleError(1032);
    lines_ = lines;
    lines->CopyTo(&Working);
    for (std::size_t i = 0; i < Rec.Labels.size(); ++i) Rec.Labels[i] = _(kLabels[i]);
    // -1 stands for no rate change yet; ApplyChanges puts the index of the affected line here.
    RateChangeLine = -1;
    LoadCurrent(std::clamp(index, 0, Working.Count() - 1));
}

void TbufAmortCFDetail::LoadCurrent(int i)
{
    const TTransactionClass& r = *Working[i];
    Rec.PmtNoYr = r.PmtNoYr;
    Rec.Date = std::floor(r.Date);
    // Rows hold the annual rate as a fraction and the record as a percentage: 0.065 is shown as
    // 6.5. StoreCurrent divides by 100 again.
    Rec.Rate = static_cast<float>(r.AnnualRate * 100);
    Rec.PeriodicRate = static_cast<float>(r.PeriodicRate);
    Rec.DailyRate = static_cast<float>(r.DailyRate);
    Rec.AccrualRate = static_cast<float>(r.Extra1);
    Rec.Interest = Rec.AccruedInterest = static_cast<double>(r.InterestAccrued);
    Rec.Principal = static_cast<double>(r.Principal);
    Rec.Balance = static_cast<double>(r.Balance);
    Rec.RunningPayment = r.TotalPayments;
    Rec.RunningPrincipal = r.TotalPrincipal;
    Rec.RunningInterest = Rec.RunningAccruedInterest = r.TotalInterest;
    Rec.Advance = static_cast<double>(r.Advance);
    // A row has a single Payment field, and its flag decides which of the two record fields shows
    // it; the other is set to 0.
    if (r.IsExtraPmt) {
        Rec.ExtraPayment = static_cast<double>(r.Payment);
        Rec.Payment = 0;
    } else {
        Rec.Payment = static_cast<double>(r.Payment);
        Rec.ExtraPayment = 0;
    }
    // The baselines against which ApplyChanges later decides whether the user changed a value.
    loadedExtra_ = Rec.ExtraPayment;
    loadedRate_ = Rec.Rate;
    loadedAdvance_ = static_cast<double>(r.Advance);
    Index = i;
    IsFirst = i == 0;
    IsLast = i == Working.Count() - 1;
}

void TbufAmortCFDetail::StoreCurrent()
{
    TTransactionClass& r = *Working[Index];
    // The mirror of the choice in LoadCurrent, with one more case: a loan row takes the advance as
    // its payment. A rate-change row matches no branch and keeps its Payment.
    if (r.IsExtraPmt)
        r.Payment = Rec.ExtraPayment;
    else if (r.Kind == ckPayment)
        r.Payment = Rec.Payment;
    else if (r.Kind == ckLoan)
        r.Payment = Rec.Advance;
    // Period labels are cut to eight characters.
    r.PmtNoYr = Rec.PmtNoYr.substr(0, 8);
    r.Date = std::floor(Rec.Date);
    r.InterestAccrued = Rec.Interest;
    r.PrincipalBalance = Rec.Balance;
    r.PeriodicRate = Rec.PeriodicRate;
    r.DailyRate = Rec.DailyRate;
    r.TotalPayments = Rec.RunningPayment;
    r.TotalPrincipal = Rec.RunningPrincipal;
    r.TotalInterest = Rec.RunningAccruedInterest;
    r.AnnualRate = Rec.Rate / 100.0L;
    r.Advance = Rec.Advance;
}

// The new row starts as a copy of row k and so stands on its date with its rates and running
// totals. Rows behind it move up by one: with row numbers 1 to 4, inserting behind number 2 makes
// the new row 3 and turns the old 3 and 4 into 4 and 5. Index is left alone, so it still names the
// same line when k is at or after it.
void TbufAmortCFDetail::InsertAfter(int k, std::uint8_t kind, double amount, bool extra)
{
    auto row = std::make_unique<TTransactionClass>(Working[k]);
    row->RowIndex = static_cast<std::int16_t>(Working[k]->RowIndex + 1);
    row->PmtNoYr = std::to_string(row->RowIndex);
    row->Payment = amount;
    row->Kind = kind;
    row->IsExtraPmt = extra ? 1 : 0;
    row->UnknownRow = 0;
    // The copied advance belongs to row k; left on a payment or rate-change row it would appear
    // twice.
    if (kind != ckLoan) row->Advance = 0;
    Working.Insert(k + 1, std::move(row));
    for (int i = k + 2; i < Working.Count(); ++i) {
        TTransactionClass& r = *Working[i];
        r.RowIndex = static_cast<std::int16_t>(r.RowIndex + 1);
        // Replaces the period labels with plain row numbers; ApplyChanges calls RelabelLines after
        // its inserts to build them again.
        r.PmtNoYr = std::to_string(r.RowIndex);
    }
}

void TbufAmortCFDetail::ApplyChanges()
{
    int k = Index;
    RecalcFollowing = Rec.CalcPayment;
    // The first line takes neither an extra payment nor an advance, and an amount of 0 adds no
    // line.
    const bool extraAdded = Rec.ExtraPayment > 0 && k != 0;
    const bool advanceAdded = Rec.Advance > 0 && k != 0;
    // Compared with a tolerance because the values are floating point; only a difference above
    // 0.01 counts as a change.
    if (extraAdded && std::fabs(loadedExtra_ - Rec.ExtraPayment) > 0.01) {
        if (!Working[k]->IsExtraPmt) {
            InsertAfter(k, ckPayment, Rec.ExtraPayment, true);
            Rec.ExtraPayment = 0;
            // Line k + 1 is the one just inserted, so marking starts behind it.
            MarkFollowingPayments(k + 2);
            ++k;
            RelabelLines();
        } else {
            MarkFollowingPayments(k + 1);
        }
    }
    if (advanceAdded && std::fabs(loadedAdvance_ - Rec.Advance) > 0.01) {
        if (Working[k]->Kind == ckLoan) {
            MarkFollowingPayments(k + 1);
        } else {
            InsertAfter(k, ckLoan, Rec.Advance, false);
            Working[k + 1]->Advance = Rec.Advance;
            // The advance now lives on its own line, so the record and line k both give it up.
            Rec.Advance = 0;
            Working[k]->Advance = 0;
            MarkFollowingPayments(k + 2);
            RelabelLines();
        }
    }
    if (std::fabs(loadedRate_ - Rec.Rate) > 0.0001) {
        RateChangeLine = k;
        if (Working[k]->Kind == ckRateChange) {
            MarkFollowingPayments(k + 1);
        } else {
            InsertAfter(k, ckRateChange, 0, false);
            // The changed line keeps its old rate; the new one starts with the rate-change line.
            Working[k]->AnnualRate = loadedRate_ / 100.0L;
            TTransactionClass& change = *Working[k + 1];
            change.AnnualRate = Rec.Rate / 100.0L;
            RateChangeLine = k + 1;
            // The new rate runs on to the next rate-change line, which starts a rate of its own
            // and stops the loop.
            for (int i = k + 2; i < Working.Count() && Working[i]->Kind != ckRateChange; ++i)
                Working[i]->AnnualRate = Rec.Rate / 100.0L;
            MarkFollowingPayments(RateChangeLine + 1);
            RelabelLines();
        }
    }
    // Makes the current values the new baselines, so a second call without further edits inserts
    // nothing again.
    loadedExtra_ = Rec.ExtraPayment;
    loadedAdvance_ = Rec.Advance;
    loadedRate_ = Rec.Rate;
}

// Does nothing unless RecalcFollowing is set, which ApplyChanges takes from Rec.CalcPayment.
// Marked payments lose their amount and become unknowns; extra payments, advances and rate changes
// keep theirs.
void TbufAmortCFDetail::MarkFollowingPayments(int from)
{
    if (!RecalcFollowing) return;
    for (int i = std::max(from, 0); i < Working.Count(); ++i) {
        TTransactionClass& r = *Working[i];
        if (!IsRegular(r)) continue;
        r.UnknownRow = 1;
        r.Payment = 0;
    }
}

void TbufAmortCFDetail::RelabelLines()
{
    // Twelve periods a year whatever the frequency: the dialog's own count.
    LabelPeriods(Working, 12);
}

// By year it looks for the first later line exactly one year on: from 1 March 2024 to 1 March
// 2025, not 2 March. Without such a line, or at the end of the list, the current line is loaded
// again, which replaces edits in Rec that were not stored.
void TbufAmortCFDetail::MoveNext(bool byYear)
{
    int i = Index;
    if (!byYear) {
        if (i + 1 < Working.Count()) ++i;
    } else {
        for (int j = i + 1; j < Working.Count(); ++j) {
            std::uint16_t y = 0, m = 0, d = 0;
            TcalcDateMathEx::YearsMonthsDaysBetween(Working[i]->Date, Working[j]->Date, y, m, d);
            if (y == 1 && m == 0 && d == 0) {
                i = j;
                break;
            }
        }
    }
    LoadCurrent(i);
}

void TbufAmortCFDetail::MovePrior(bool byYear)
{
    int i = Index;
    if (!byYear) {
        if (i > 0) --i;
    } else {
        // Searches backwards, so when several lines share the day one year earlier it stops at the
        // last of them, for example the extra payment behind a payment. The earlier date goes
        // first in the call, the reverse of the roles in MoveNext.
        for (int j = i - 1; j >= 0; --j) {
            std::uint16_t y = 0, m = 0, d = 0;
            TcalcDateMathEx::YearsMonthsDaysBetween(Working[j]->Date, Working[i]->Date, y, m, d);
            if (y == 1 && m == 0 && d == 0) {
                i = j;
                break;
            }
        }
    }
    LoadCurrent(i);
}

// Without a successful Load there is no list to write to and nothing happens.
void TbufAmortCFDetail::Commit()
{
    if (lines_) Working.CopyTo(lines_);
}

bool TbufAmortCFDetail::IsDateValid(TDateTime date) const
{
    // The loan line and the regular payments give the periods their dates. An extra payment, an advance or
    // a rate change stands on the day of the payment it goes with (the lines the dialog inserts carry it), so
    // it may share that day; a regular payment lies strictly between its neighbours.
    const auto isPeriod = [this](int i) { return i == 0 || IsRegular(*Working[i]); };
    // With payments on 1 January, 1 February and 1 March, the February payment may move from 2
    // January up to the day before 1 March, while an extra payment behind it may also stand on 1
    // February itself. The first and last lines are checked on one side only, as the other loop
    // finds no neighbour.
    const bool own = isPeriod(Index);
    date = std::floor(date);
    for (int i = Index - 1; i >= 0; --i)
        if (isPeriod(i)) {
            const TDateTime before = std::floor(Working[i]->Date);
            if (own ? !(date > before) : !(date >= before)) return false;
            break;
        }
    for (int i = Index + 1; i < Working.Count(); ++i)
        if (isPeriod(i)) {
            if (!(date < std::floor(Working[i]->Date))) return false;
            break;
        }
    return true;
}

// The first row is never part of a range, and a range spans at least two lines: with 10 rows, from
// may be 1 to 8 and to may be 2 to 9.
bool TbufAmortCFDetail::CopyRangeValid(int from, int to) const
{
    const int n = Working.Count();
    return from >= 1 && from <= n - 2 && to >= 2 && to <= n - 1 && from < to;
}

void TbufAmortCFDetail::CopyPayments(int from, int to, double factor, double amount)
{
    if (to > Working.Count() - 1 || from < 1) RaiseCashScheduleError(1033);
    for (int i = from; i <= to; ++i) {
        TTransactionClass& r = *Working[i];
        // Skipped lines do not use up a step of the factor: 100 with factor 1.1 gives 100, 110 and
        // 121 on the next three regular payments, whatever stands between them.
        if (!IsRegular(r)) continue;
        r.Payment = amount;
        // The line on screen is also held in Rec; without this the next StoreCurrent would write
        // the old amount back. Its payment is now given, so it is no longer to be calculated.
        if (i == Index) {
            Rec.Payment = amount;
            Rec.CalcPayment = false;
        }
        amount *= factor;
    }
}

void TbufAmortCFDetail::InsertExtraPayments(int from, int to, double factor, double amount)
{
    CopyOntoPayments(from, to, factor, amount, ckPayment);
}

void TbufAmortCFDetail::InsertAdvances(int from, int to, double factor, double amount)
{
    CopyOntoPayments(from, to, factor, amount, ckLoan);
}

// Gives each regular payment in the range an extra payment or an advance on the line behind it.
// For three payments at 1 to 3 without any, the new lines end up at 2, 4 and 6. The amount is
// multiplied by the factor once per payment served.
void TbufAmortCFDetail::CopyOntoPayments(int from, int to, double factor, double amount, std::uint8_t kind)
{
    if (to > Working.Count() - 1 || from < 1) RaiseCashScheduleError(1033);
    const bool advance = kind == ckLoan;
    // The lines of the range as they stand: the lines inserted below take no line of it.
    std::vector<const TTransactionClass*> range;
    for (int i = from; i <= to; ++i) range.push_back(Working[i]);
    // Only ever moves forward: it finds each remembered line at its present position, past the
    // lines inserted so far.
    int i = from;
    for (const TTransactionClass* line : range) {
        while (Working[i] != line) ++i;
        // An extra payment or an advance goes with a payment, on its day; a line that already is one (or a
        // rate change) takes none of its own.
        if (!IsRegular(*line)) continue;
        TTransactionClass* next = i + 1 < Working.Count() ? Working[i + 1] : nullptr;
        const bool kept = next && std::floor(next->Date) == std::floor(line->Date) &&
                          (advance ? next->Kind == ckLoan : next->IsExtraPmt != 0);
        if (kept) {
            // The payment's own (typed before the copy, or copied before): the copy's amount replaces it.
            next->Payment = amount;
        } else {
            InsertAfter(i, kind, amount, !advance);
        }
        if (advance) Working[i + 1]->Advance = amount;
        // Setting the baseline together with the record keeps ApplyChanges from taking the copied
        // amount for a new entry and inserting a second line.
        if (i == Index) {
            if (advance)
                Rec.Advance = loadedAdvance_ = amount;
            else
                Rec.ExtraPayment = loadedExtra_ = amount;
        }
        // An advance raises the debt, so the payments behind it are marked when recalculation is
        // on; extra payments leave them as they are.
        if (advance) MarkFollowingPayments(i + 2);
        amount *= factor;
    }
}

// Setting the flag also clears the amounts to 0; taking it away removes only the mark and does not
// bring an earlier amount back.
void TbufAmortCFDetail::SetAllCalcPmtFlags(bool flag)
{
    // Only regular payments are computed by a re-amortization: the loan row and the extra payments keep theirs.
    for (int i = 0; i < Working.Count(); ++i) {
        TTransactionClass& r = *Working[i];
        if (!IsRegular(r)) continue;
        r.UnknownRow = flag ? 1 : 0;
        if (flag) r.Payment = 0;
    }
    if (flag) Rec.CalcPayment = true;
}
