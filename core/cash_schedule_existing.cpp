// Existing Fixed series: the payments on an existing fixed-principal note follow only from
// amortizing the note at its own rate; they are written into the events before the whole schedule runs.
#include <cmath>

#include "core/cash_schedule.h"

// Schedules a list holding existing fixed-principal notes by amortizing each note separately, then
// running the whole list with the resulting payments in place. Setup must come first: it keeps a
// pointer to the caller's events, puts them in order, checks them and sets the date rules.
// Calculate then creates the engine for the chosen method, lets Compute do the work and copies the
// results out before the engine is released. Compute changes a copy of the events and writes just
// the solved values back to the caller's list.
void TExisting_Fixed::Setup(TCashInputsList* events, std::uint8_t method, long double rate, bool rateUnknown,
                            std::uint8_t cmp, std::int32_t yearLength, bool exactInterest) {
    if (!events) RaiseCashScheduleError(1003);
    Inputs = events;
    Inputs->ExpandSeries(0, 0, exactInterest);
    if (Inputs->OutOfOrder()) Inputs->SortAndMerge();
    // A list this short leaves the method, rate and date rules unset without an error; Calculate
    // is where it is refused, with 1046.
    if (Inputs->Count() < 2) return;
    Method = method;
    AnnualRate = static_cast<double>(rate);
    RateUnknown = rateUnknown;
    YearLength = yearLength;
    ExactInterest = exactInterest;
    CmpFreq = cmp;
    const TCashInputClass& first = *(*Inputs)[0];
    FirstPmtFreq = first.PmtFreq;
    if (Inputs->Last()->Kind == ckRateChange) RaiseCashScheduleError(1011);
    if (first.Kind == ckRateChange) RaiseCashScheduleError(1010);
    // The note's loan is built from the event before the series: the first event has none.
    if (first.SpecialKind == skExistingFixed) RaiseCashScheduleError(1016);
    if ((*Inputs)[1]->Date - first.Date < PrepaidDays) RaiseCashScheduleError(1019);

    const auto d = date_math::Decode((*Inputs)[1]->Date);
    if (d.Day > 27) {
        DateMath.SetDay30(d.Day == 30);
        if (!DateMath.Day30Flag) DateMath.SetDay29(d.Day == 29);
        if (!DateMath.Day29Flag && !DateMath.Day30Flag) DateMath.SetDay28(d.Day == 28);
    }
    DateMath.MonthEndFollowing = date_math::FollowsMonthEnds(d, DetectEndOfMonth);
}

void TExisting_Fixed::RunEngine(TCashInputsList* events, bool rateUnknown, long double rate) {
    // Compounding code 12 is replaced by code 6 with exact interest on; any other code passes
    // unchanged with exact interest off.
    const bool simple = CmpFreq == 12;
    Engine->Setup(events, rateUnknown, rate, simple ? std::uint8_t{6} : CmpFreq, YearLength, simple);
    if (auto* canadian = dynamic_cast<TCash_Schedule_Canadian*>(Engine.get())) {
        canadian->SetCompounding(CanadianCompounding);
        canadian->CanadianOddDays = CanadianOddDays;
    }
    Engine->YearLength = YearLength;
}

void TExisting_Fixed::Calculate() {
    if (!Inputs) RaiseCashScheduleError(1003);
    if (Inputs->Count() < 2) RaiseCashScheduleError(1046);
    // Resets Engine however Calculate is left, so the results have to be read before its closing
    // brace.
    struct TEngineRelease {
        std::unique_ptr<TCash_Schedule_Base>& Engine;
        ~TEngineRelease() { Engine.reset(); }
    } release{Engine};
    Engine = CreateCashSchedule(Method);
    Compute();
    if (RateUnknown) {
        AnnualRate = static_cast<double>(Engine->GetRate());
        RateUnknown = false;
    }
    UnknownValue = Engine->UnknownValue;
    AnnualRate = static_cast<double>(Engine->GetRate());
}

void TExisting_Fixed::Compute() {
    TCashInputsList C;
    Inputs->CopyTo(&C);
    TCashInputsList W;
    double noteRate = 0;
    int w = 0;
    auto tagged = [](const TCashInputClass& e) {
        auto copy = std::make_unique<TCashInputClass>(&e);
        // An amount within 0.004 of zero, such as 0.00, marks interest only; 500.00 marks fixed
        // principal.
        copy->SpecialKind = std::fabs(e.Amount) <= 0.004 ? skInterestOnly : skFixedPrincipal;
        copy->Unknown = 0;
        return copy;
    };
    auto runNote = [&]() {
        // A fresh engine for every note, so no state of one run reaches the next.
        auto saved = std::move(Engine);
        Engine = CreateCashSchedule(Method);
        RunEngine(&W, false, noteRate / 100);
        Engine->RoundingOption = roOpenBalance;
        Engine->Calculate();
        Engine->GetTransactions(&Rows);
        Engine = std::move(saved);
        // Row 0 is the note's loan, so payments start at row 1. For a note starting at event 4,
        // rows 1, 2 and 3 fill events 4, 5 and 6, which then count as plain payments.
        for (int r = 1; r < Rows.Count() && w < C.Count(); ++r, ++w) {
            C[w]->Amount = static_cast<double>(Rows[r]->Payment);
            C[w]->SpecialKind = skNone;
        }
        Rows.Clear();
        W.Clear();
    };
    // A nonempty W means a note is open. With events loan, note, note, payment, index 1 opens the
    // note, index 2 extends it and index 3 runs it.
    for (int i = 0; i < C.Count(); ++i) {
        const TCashInputClass& E = *C[i];
        const bool existing = E.SpecialKind == skExistingFixed;
        const bool open = W.Count() > 0;
        const bool isLast = i == C.Count() - 1;
        if (!open && existing) {
            if (i == 0) RaiseCashScheduleError(1016);
            auto loan = std::make_unique<TCashInputClass>(C[i - 1]);
            loan->Amount = E.Special ? E.Special->NoteBalance : 0;
            loan->Kind = ckLoan;
            loan->Unknown = 0;
            loan->Count = 1;
            loan->SpecialKind = skNone;
            DateMath.SetBaseDate(E.Date);
            // Dating the loan one payment period before the first note payment gives that payment
            // one period of interest.
            loan->Date = DateMath.PrevDate(E.PmtFreq, E.Date);
            noteRate = E.Special ? E.Special->NoteRate : 0;
            W.Add(std::move(loan));
            W.Add(tagged(E));
            w = i;
            // A note that opens on the last event has no later event to trigger its run.
            if (isLast) runNote();
        } else if (open && existing && !isLast) {
            W.Add(tagged(E));
        } else if (open) {
            if (existing) W.Add(tagged(E));
            runNote();
        }
    }
    RunEngine(&C, RateUnknown, AnnualRate);
    Engine->Calculate();
    // An unknown event with a zero amount lacks its amount or rate; one with an amount already
    // given lacks its number of payments.
    for (int i = 0; i < Inputs->Count(); ++i) {
        TCashInputClass& e = *(*Inputs)[i];
        if (!e.Unknown) continue;
        if (e.Kind != ckRateChange && e.Amount == 0)
            e.Amount = static_cast<double>(Engine->UnknownValue);
        else if (e.Kind == ckRateChange && e.Amount == 0)
            e.Amount = static_cast<double>(Engine->GetRate());
        else
            e.Count = static_cast<std::int16_t>(Engine->TotalPeriods);
    }
    Engine->GetTransactions(&Rows);
}
