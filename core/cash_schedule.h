// The cash-flow schedule engine: dated input events (loans, payments, rate changes) become
// schedule rows, solving the one value the user left unknown. Five amortization methods share the
// base: Normal, Normal taxable, U.S. Rule, Rule of 78s and Canadian.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/common_types.h"
#include "core/date_math.h"
#include "core/finance_equations.h"
#include "core/owning_list.h"
#include "platform/coded_exception.h"
#include "platform/types.h"

class ECashScheduleException : public ECodedException {
public:
    using ECodedException::ECodedException;
};

// The message of a schedule error code 1001-1075 (translated); other codes give
// "Unknown equation error.".
std::string CashScheduleErrorMessage(int code);
// Raises ECashScheduleException with the code and its message. Never returns.
[[noreturn]] void RaiseCashScheduleError(int code);
// A result or row amount that is not a finite number a double can hold.
inline constexpr int kScheduleOutOfRange = 1076;

// Event kinds and special series.
enum : std::uint8_t { ckRateChange = 0, ckLoan = 1, ckPayment = 2 };
enum : std::uint8_t {
    skNone = 0,
    skInterestOnly = 1,
    skFixedPrincipal = 2,
    skExistingFixed = 3,
    skPrincipalFirst = 4,
    skAmountStep = 5,
    skPercentStep = 6,
    skSkipSeries = 7,
    skMonthlySkip = 8,
    skMinimumPayment = 9,
};
// Rounding targets (RoundingTargetNames).
enum : std::uint8_t { roLastPayment = 0, roFirstLoan = 1, roBalloon = 2, roSpecificLine = 3, roOpenBalance = 4, roIgnore = 5 };

class TSpecialSeriesClass {
public:
    std::string RegularAmountText;  // at most 15 characters
    double NoteBalance = 0;
    double NoteRate = 0;  // percent
    double StepAmount = 0;
    std::int32_t StepAmountEvery = 0;
    double StepPercent = 0;  // fraction
    std::int32_t StepPercentEvery = 0;
    std::int32_t NumToMake = 0;
    std::int32_t NumToSkip = 0;
    double SkipAmount = 0;
    double MonthlySkipAmount = 0;
    std::array<bool, 12> SkipMonths{};
    double MinPaymentRate = 0;
    double MinPaymentAmount = 0;

    TSpecialSeriesClass() = default;
    explicit TSpecialSeriesClass(const TSpecialSeriesClass* source) {
        if (source) CopyFrom(*source);
    }
    void CopyFrom(const TSpecialSeriesClass& source) { *this = source; }
};

// Interest/balance record: carried and cloned with the event; the engine reads none of it.
class TInt_Bal_Class {
public:
    double Value1 = 0, Value2 = 0;
    std::int16_t Flag = 0;
    long double Ext1 = 0, Ext2 = 0, Ext3 = 0, Ext4 = 0;
    std::int64_t Value64 = 0;

    TInt_Bal_Class() = default;
    explicit TInt_Bal_Class(const TInt_Bal_Class* source) {
        if (source) CopyFrom(*source);
    }
    void CopyFrom(const TInt_Bal_Class& source) { *this = source; }
};

// Placeholders: a copy is a fresh empty record.
class TEscrowClass {
public:
    explicit TEscrowClass(const TEscrowClass* = nullptr) {}
};
class TLateFeeClass {
public:
    explicit TLateFeeClass(const TLateFeeClass* = nullptr) {}
};
class TCCInterestClass {
public:
    explicit TCCInterestClass(const TCCInterestClass* = nullptr) {}
};

// The plain figures of an input event: copied as bytes. In this order they leave no gap, and the event's
// attachments take the last 8 bytes a 16-byte aligned record would leave empty: an event is two cache
// lines, and every pass of the engine reads each event.
struct TCashInputFigures {
    std::int16_t Count = 0;
    std::int16_t Unknown = 0;
    std::int16_t RateUnknown = 0;
    std::int16_t AmountGiven = 0;
    std::uint8_t Kind = ckLoan;
    std::uint8_t PmtFreq = 6;
    std::uint8_t CmpFreq = 6;
    std::uint8_t SpecialKind = skNone;
    std::int16_t UnknownAsEntered = 0;
    bool ExactDays = false;
    bool EndOfMonth = false;
    double Amount = 0;  // a rate change: the new nominal annual rate, fraction
    TDateTime Date = 0;
    TDateTime EndDate = 0;
    std::int32_t Periods = 0;
    std::int32_t OddDays = 0;
    long double PeriodicRate = 0;
    long double DailyRate = 0;
    std::int32_t AnchorDay = 0;
    std::int32_t InputRow = -1;
};

// One input event; a series when Count is above 1, an unknown count when Count is -1.
class TCashInputClass : public TCashInputFigures {
public:
    std::unique_ptr<TInt_Bal_Class> IntBal;
    std::unique_ptr<TSpecialSeriesClass> Special;
    std::unique_ptr<TEscrowClass> Escrow;
    std::unique_ptr<TLateFeeClass> LateFee;
    std::unique_ptr<TCCInterestClass> CCInterest;

    TCashInputClass() = default;
    // A copy (see CopyFrom), or a default event for no source. Inline: a series is expanded by copying
    // its event once per occurrence.
    explicit TCashInputClass(const TCashInputClass* source) : TCashInputFigures(FiguresOf(source)) {
        if (source && source->HasAttachments()) CopyAttachments(*source);
    }
    // An event of these figures and no attachments: an occurrence of a series that has none.
    explicit TCashInputClass(const TCashInputFigures& figures) : TCashInputFigures(figures) {}
    ~TCashInputClass() = default;
    TCashInputClass(const TCashInputClass&) = delete;
    TCashInputClass& operator=(const TCashInputClass&) = delete;
    // Deep copy: fresh clones of IntBal and Special, fresh empty escrow, late fee, card records.
    void CopyFrom(const TCashInputClass& s) {
        if (&s == this) return;
        static_cast<TCashInputFigures&>(*this) = s;
        if (s.HasAttachments() || HasAttachments()) CopyAttachments(s);
    }

    bool HasAttachments() const { return IntBal || Special || Escrow || LateFee || CCInterest; }

private:
    static const TCashInputFigures& FiguresOf(const TCashInputClass* source) {
        static constexpr TCashInputFigures kDefault{};
        return source ? *source : kDefault;
    }
    void CopyAttachments(const TCashInputClass& s);
};

// Where an extended value takes 16 bytes: a field added to the figures makes every event a cache line longer.
static_assert(sizeof(long double) != 16 || sizeof(TCashInputClass) == 128);

// The event list with its own date calculator.
//
// The engine may hold the list's last series folded: one event standing for its occurrences, which a
// regular monthly series (the payments of most loans) needs no event of its own for. Read through Count,
// [] or Last, or changed, the list unfolds it first into exactly the occurrences the expansion would
// have left (and the engine's steps since written into them): to every reader the list is expanded.
class TCashInputsList : public TOwningList<TCashInputClass> {
public:
    TcalcDateMathEx DateMath;
    bool DetectEndOfMonth = true;

    int Count() const {
        Unfold();
        return TOwningList::Count();
    }
    TCashInputClass* operator[](int i) const {
        Unfold();
        return TOwningList::operator[](i);
    }
    TCashInputClass* Last() const {
        Unfold();
        return TOwningList::Last();
    }
    TCashInputClass* Add(std::unique_ptr<TCashInputClass> item) {
        Unfold();
        return TOwningList::Add(std::move(item));
    }
    TCashInputClass* Insert(int index, std::unique_ptr<TCashInputClass> item) {
        Unfold();
        return TOwningList::Insert(index, std::move(item));
    }
    template <class... A>
    TCashInputClass* Emplace(A&&... args) {
        Unfold();
        return TOwningList::Emplace(std::forward<A>(args)...);
    }
    template <class... A>
    TCashInputClass* EmplaceAt(int index, A&&... args) {
        Unfold();
        return TOwningList::EmplaceAt(index, std::forward<A>(args)...);
    }
    void Delete(int index) {
        Unfold();
        TOwningList::Delete(index);
    }
    void Clear() {
        FoldedAt = -1;
        TOwningList::Clear();
    }
    void Reserve(int count) {
        Unfold();
        TOwningList::Reserve(count);
    }
    // A new default event appended to the list.
    TCashInputClass* AddNew() { return Emplace(); }
    // Clears the destination and appends a copy of every event; raises 1003 for no destination.
    void CopyTo(TCashInputsList* destination) const;
    // Normalises every event and splits each series in [first, last] (1-based; 0 = whole list)
    // into single occurrences with their dates and stepped or skipped amounts. With foldLast, a last
    // series that can be held folded (see Folded) is left as one event.
    void ExpandSeries(int first, int last, bool exact, bool foldLast = false);
    void ApplyMonthlySkip(TCashInputClass& event) const;
    bool OutOfOrder() const;
    // Sorts by day and joins events that continue one another.
    void SortAndMerge();

    // ---- the engine's view: the events as held, a folded series counted once ----
    int HeldCount() const { return TOwningList::Count(); }
    TCashInputClass& Held(int i) const { return *TOwningList::operator[](i); }
    // The index of the folded series among the events held, or -1. It stands for its Count occurrences
    // from its own date: its figures are those of the first (its period count from the event before, no
    // end date); each later one is a whole day one month after the one before, one period after it with
    // no odd days, and the last has the series' end date.
    int FoldedIndex() const { return FoldedAt; }
    // The date of occurrence k (0 = the first) of the folded series, and its last occurrence's end date.
    TDateTime FoldedDate(int k) const;
    TDateTime FoldedLastEndDate() const { return FoldedEndDate; }
    // Makes the folded series' occurrences; nothing when none is folded.
    void Unfold() const {
        if (FoldedAt >= 0) const_cast<TCashInputsList*>(this)->UnfoldHeld();
    }
    // The folded series' last occurrence as an event of its own, appended to the list (the series keeps
    // the others): for the engine's steps that change the last event alone. The folded series must be the
    // last event held.
    TCashInputClass& SplitFoldedLast();

private:
    void UnfoldHeld();
    bool CanFold(const TCashInputClass& e, int index) const;

    std::int32_t FoldedAt = -1;
    TDateTime FoldedEndDate = 0;          // the end date its last occurrence carries
    date_math::TCivilDate FoldedDay{};    // the calendar day of its first occurrence
};

// The plain figures of a schedule row: copied as bytes. The double figures come before the extended ones,
// which start on their 16-byte boundary without a gap.
struct TTransactionFigures {
    TDateTime Date = 0;
    TDateTime PeriodEndDate = 0;
    std::int16_t RowIndex = 0;
    std::int16_t OddDays = 0;
    std::int16_t RateUnknown = 0;
    std::uint8_t PmtFreq = 0, CmpFreq = 0, Kind = 0, SpecialKind = 0, ExactDays = 0;
    std::uint8_t UnknownRow = 0;
    std::uint8_t AmountGiven = 0;
    std::uint8_t IsExtraPmt = 0;  // a payment the user added beside the regular ones
    std::int32_t Extra32 = 0;
    std::int32_t InputRow = 0;
    double Periods = 0;
    double TotalPayments = 0;
    double TotalAdvances = 0;
    double TotalPrincipal = 0;
    double TotalInterest = 0;
    long double Payment = 0;
    long double Advance = 0;
    long double Principal = 0;
    long double InterestAccrued = 0;
    long double InterestPaid = 0;
    long double UnpaidInterest = 0;
    long double PrincipalBalance = 0;
    long double NetChange = 0;
    long double Balance = 0;
    long double AnnualRate = 0;
    long double PeriodicRate = 0;
    long double DailyRate = 0;
    long double Extra1 = 0;
};

class TTransactionClass : public TTransactionFigures {
public:
    std::string PmtNoYr;  // at most 8 characters

    TTransactionClass() = default;
    // A copy (see CopyFrom), or a blank row for no source.
    explicit TTransactionClass(const TTransactionClass* source) : TTransactionFigures(FiguresOf(source)) {
        if (source) CopyNonFigures(*source);
    }
    // A row of these figures and no label: a row made like the one before it.
    explicit TTransactionClass(const TTransactionFigures& figures) : TTransactionFigures(figures) {}
    virtual ~TTransactionClass() = default;
    // Every field except RateUnknown (left 0); PmtNoYr cut to 8 characters.
    void CopyFrom(const TTransactionClass& source) {
        if (&source == this) return;
        static_cast<TTransactionFigures&>(*this) = source;
        CopyNonFigures(source);
    }

private:
    static const TTransactionFigures& FiguresOf(const TTransactionClass* source) {
        static constexpr TTransactionFigures kBlank{};
        return source ? *source : kBlank;
    }
    void CopyNonFigures(const TTransactionClass& source) {
        RateUnknown = 0;
        PmtNoYr.assign(source.PmtNoYr, 0, 8);
    }
};

// Where an extended value takes 16 bytes: a gap among the figures makes every row longer.
static_assert(sizeof(long double) != 16 || sizeof(TTransactionFigures) == 288);

class TTaxTransactionClass : public TTransactionClass {
public:
    double Tax = 0;
    double InflationLoss = 0;
    double NetCashFlow = 0;
    double AfterTaxCashFlow = 0;
    double InflatedBalance = 0;

    TTaxTransactionClass() = default;
    explicit TTaxTransactionClass(const TTransactionClass* source);
};

class TTransactionsList : public TOwningList<TTransactionClass> {
public:
    virtual ~TTransactionsList() = default;
    // Clears the destination and appends a copy of every row; raises 1003 for no destination.
    virtual void CopyTo(TTransactionsList* destination) const;
};

class TTaxTransactionsList : public TTransactionsList {
public:
    // As the base, with the tax columns.
    void CopyTo(TTransactionsList* destination) const override;
    TTaxTransactionClass* Tax(int i) const { return static_cast<TTaxTransactionClass*>((*this)[i]); }
};

// One flow of the APR computation.
struct TAPRCashFlowRec {
    TDateTime Date = 0;
    long double Amount = 0;
    double UnitsPerYear = 0;
    double WholeUnits = 0;
    double UnitFraction = 0;
    std::int32_t DayCount = 0;
};

class TAbstractSchedule {
public:
    virtual ~TAbstractSchedule() = default;
};

// The engine shared by every method. Call order: create a method object, set its options, Setup,
// Calculate, then read GetTransactions and the result fields. One object serves one calculation.
class TCash_Schedule_Base : public TAbstractSchedule {
public:
    TCashInputsList* Inputs = nullptr;
    std::int32_t LastIndex = 0;
    std::unique_ptr<TTransactionsList> Rows;
    std::int32_t DaysFirstPmtToLast = 0;
    std::int32_t PrepaidDays = 0;
    std::int32_t YearLength = 360;
    std::int32_t Decimals = 2;
    std::int32_t TotalPeriods = 0;
    long double APR = 0;  // percent
    // False when the last Calculate could not find the APR: show it as not available.
    bool APRAvailable = false;
    long double AnnualRate = 0;  // fraction
    long double SolvedEventRate = 0;
    long double FirstAmount = 0;
    long double UnknownValue = 0;
    long double FinalBalance = 0;
    long double SummaryBalance = 0, EndUnpaidInterest = 0;
    long double TotalPrincipal = 0, TotalPayments = 0, TotalInterest = 0;
    long double PrepaidFinanceCharges = 0;
    long double OddDaysInterest = 0;
    long double PerDiem = 0;
    long double PointsRate = 0;
    long double PointsAmount = 0;
    bool PointsOnLoanRow = false;  // the loan row's payment is the points (paid with origination)
    double MinPaymentRate = 0, MinPaymentAmount = 0;
    double PeriodsTotal = 0;
    std::uint8_t SolveKind = 0;  // 0 none, 1 first amount, 2 count, 3 rate, 4 later amount
    bool RateUnknownAtStart = false;
    bool RateEventSolved = false;
    bool ExactInterest = false;
    bool InAdvance = false;
    std::uint8_t FirstPmtFreq = 6;
    std::uint8_t CmpFreq = 6;
    std::uint8_t RoundingOption = roLastPayment;
    bool RisingBalance = false;
    TequRate RateMath;
    TequFinancial PaymentMath, AccrualMath, DiscountMath;
    TequPower PowerMath;
    TcalcDateMathEx DateMath;
    std::uint8_t Method = 0;
    bool KeepOverpaidRows = true;
    std::uint8_t PointsMethod = 1;
    std::uint8_t ShortPeriodMethod = 2;
    std::uint8_t OddDaysInterestPaid = 3;
    std::uint8_t AccelerationMethod = 0;
    std::uint8_t FirstPeriodKind = 1;  // 0 short, 1 regular, 2 long
    bool NoPaymentRounding = false;
    double OddDaysFraction = 0;
    std::int32_t HeldOddDays = 0;
    std::int32_t FirstPmtIndex = -1;

    // One interval as CountPeriods last measured it: Setup and Solve count the same events, so a
    // second count only measures the intervals whose dates or rules changed in between. A fresh entry
    // matches no interval (its other fields are written before they are read).
    struct TIntervalCount {
        TDateTime From, To;
        std::uint8_t Code, TwiceMonthlyRule;
        std::uint16_t AnchorDay;
        bool MonthEndFollowing;
        std::int32_t Periods, OddDays;
        TIntervalCount() : From(std::numeric_limits<double>::quiet_NaN()) {}
    };
    // In the thread's spare storage: a daily schedule's table is as long as its rows.
    std::vector<TIntervalCount, TSpareAllocator<TIntervalCount>> IntervalCounts;
    // Whether the events' dates were in order (1) or not (0) when CountPeriods last walked them; -1
    // where it did not (a method with a count of its own).
    std::int8_t IntervalsOrdered = -1;

    TCash_Schedule_Base() = default;
    ~TCash_Schedule_Base() override = default;

    virtual void ComputePeriodicRates();
    virtual void ApplyTrialRate(long double x);
    virtual void Solve() = 0;
    virtual void BuildSchedule() = 0;
    virtual void CreateTransactionRows();
    virtual long double PresentValueOfFlows();
    virtual long double PresentValueOfUnknownFlows();
    // The unknown amount rounded to Decimals; the unknown events are left with unit amounts.
    virtual long double SolveUnknownAmount();
    virtual void CountPeriods();
    // Takes and validates the events (rewritten in place), finds the unknown. Raises 1003,
    // 1006-1011, 1016, 1019, 1035, 1046.
    virtual void Setup(TCashInputsList* events, bool rateUnknown, long double rate, std::uint8_t cmp,
                       std::int32_t yearLength, bool exactInterest);
    // Copies the rows into the destination; raises 1003 for no destination.
    virtual void GetTransactions(TTransactionsList* destination) = 0;

    // Solves, builds the rows and the APR. Needs Setup; raises the schedule errors.
    void Calculate();
    long double GetRate() const { return AnnualRate; }
    long double BalanceAtRow(int row) const;
    long double InterestAtRow(int row) const;
    // The date the balance first reaches the target; raises 1017 without rows, 1018 when never.
    TDateTime BalanceDate(long double target) const;
    void TrimOverpaidRows();
    void AdjustFinalBalance();

    // The annual rate (fraction) that ends the schedule at zero; raises 1020 when none is found.
    long double SolveUnknownRate();
    // The unknown count; the events are left expanded with it. Raises 1016, 1047, 1060.
    std::int32_t SolveUnknownTerm();
    std::int32_t MinimumPaymentTerm();
    void PrepareKnownSeriesAmounts();
    void PrepareUnknownSeriesAmounts();
    void PrepareSeriesAmounts();
    void SetUnknownAmounts(long double trial);
    // The APR in percent; raises 1020 when the search does not converge.
    long double ComputeAPR(long double annualRate);
    void AddPrepaidPrincipal();

protected:
    // The events as held: a folded last series is one event (see TCashInputsList::FoldedIndex).
    TCashInputClass& Ev(int i) const { return Inputs->Held(i); }
    TTransactionClass& Row(int i) const { return *(*Rows)[i]; }
    int EventCount() const { return Inputs ? Inputs->HeldCount() : 0; }
    // The events as the expanded list counts them: a folded series counts each occurrence.
    int OccurrenceCount() const {
        if (!Inputs) return 0;
        const int folded = Inputs->FoldedIndex();
        return EventCount() + (folded >= 0 ? Ev(folded).Count - 1 : 0);
    }
    // The date of the last occurrence of the last event.
    TDateTime LastEventDate() const {
        const int last = EventCount() - 1;
        return last == Inputs->FoldedIndex() ? Inputs->FoldedDate(Ev(last).Count - 1) : Ev(last).Date;
    }
    // The last event, a single occurrence: a folded last series gives its last occurrence up to it.
    TCashInputClass& LastSingleEvent() {
        const int last = EventCount() - 1;
        return last == Inputs->FoldedIndex() ? Inputs->SplitFoldedLast() : Ev(last);
    }
    // RoundToDecimals to Decimals.
    long double Round(long double v) const { return RoundToDecimals(-Decimals, v); }
    bool AnySpecial() const;
    // The last step of ComputePeriodicRates, whatever the method's rates: the per-diem of the event before
    // the first payment and the odd days' interest it gives.
    void SetOddDaysInterest();
    // Value at the first event of the signed flows (only the unknown ones, sign reversed, when
    // unknownOnly); odd days of periodic intervals discount simply unless compoundOddDays.
    long double DiscountWalk(bool unknownOnly, bool compoundOddDays);
    // Shared Solve body of the compound methods; halfMonthly enables the acceleration step.
    void SolveCommon(bool runAmountSolver, bool halfMonthly);
    // Solves the one unknown SolveKind names (amount, count or rate); with none, runs the amount
    // solver when runAmountSolver is set. Counts and rates must be set up first.
    void SolveTheUnknown(bool runAmountSolver);
    // After the periods are counted: the first period's kind (regular, from the loan date, long or
    // short) from the start of the first payment's period, the odd days held apart from it, the total
    // periods and the days from the first payment to the last event. Raises 1072 and 1074.
    void ClassifyFirstPeriod(TDateTime periodStart);
    void SolveFirstLoanRounding();
    void RebuildTrial(std::int16_t count, int index, bool exact);
    void ReExpand(bool exact);
    // The first-payment odd-days charge of the compound methods; returns the odd-days interest.
    long double ChargeFirstPeriodOddDays(TTransactionClass& p, TTransactionClass& r);
    long double PrepareOriginationRow();
    int FindSolvedPaymentEvent(TDateTime date) const;
    // End of a pass for the methods that trim before recording the final balance.
    void FinishTrimFirst();
    void SetSummary(const TTransactionClass* s, const TTransactionClass* q);
    virtual bool IsNormalFamily() const { return false; }

    // How a compound pass differs between the Normal and the Canadian method.
    struct TPassRules {
        bool ExactFromCurrentRow = false;  // the exact-days formula follows r, not p
        int OddDaysCode = -1;              // compounding code of odd days; -1: daily when p is daily, else simple
        bool RoundAdvance = true;
        bool ContinuousBranch = true;
        bool GivenInterestOnly = true;  // Interest Only rows may carry a given principal amount
        bool AllocateMinimum = true;    // minimum-payment rows are allocated
    };
    // The interest of r over its interval (before rounding), with the first-payment odd-days
    // charge when charge is set.
    long double IntervalInterest(TTransactionClass& p, TTransactionClass& r, int index, const TPassRules& rules,
                                 bool charge);
    // Fills the rows of a compound-interest pass; returns the index of the row last before the
    // end-of-schedule adjustments.
    void CompoundPass(const TPassRules& rules);
    void SetOwnTotals(TTransactionClass& f);
    void AddTotals(const TTransactionClass& p, TTransactionClass& r);
    // Creates the rows; taxRows makes taxable rows, plainFlags leaves RateUnknown and UnknownRow 0.
    void CreateRows(bool taxRows, bool roundPayments, bool plainFlags);
};

class TCash_Schedule_Normal : public TCash_Schedule_Base {
public:
    TCash_Schedule_Normal();
    void Solve() override;
    void BuildSchedule() override;
    void GetTransactions(TTransactionsList* destination) override;
    // The rows as GetTransactions copies them, handed over instead of copied: for a caller done with
    // the engine, which is left with an empty list.
    std::unique_ptr<TTransactionsList> TakeTransactions();
    void ConvertToHalfMonthly();

protected:
    bool IsNormalFamily() const override { return true; }
};

class TCash_Schedule_Normal_Taxable : public TCash_Schedule_Normal {
public:
    std::uint8_t TaxMode = 0;  // 0 tax on every row's net cash flow, 1 on each year's interest
    double TaxRate = 0;        // fraction
    double InflationRate = 0;  // fraction, annual
    double FinalInflationLoss = 0;
    double TotalTax = 0;

    TCash_Schedule_Normal_Taxable();
    void BuildSchedule() override;
    void CreateTransactionRows() override;
    void GetTransactions(TTransactionsList* destination) override;
};

class TCash_Schedule_USRule : public TCash_Schedule_Base {
public:
    TCash_Schedule_USRule();
    void Solve() override;
    void BuildSchedule() override;
    long double SolveUnknownAmount() override;
    void GetTransactions(TTransactionsList* destination) override;
};

class TCash_Schedule_Rule78 : public TCash_Schedule_Normal {
public:
    double FinanceCharge = 0;
    // Each row's cumulative periods, cumulative weight, fractional periods, weight, share and allocation,
    // while the finance charge is spread.
    std::vector<std::array<long double, 6>> Rule78Values;

    void Solve() override;
    // As the base, then refuses rate changes (1013), special series (1016), more loans (1014).
    void Setup(TCashInputsList* events, bool rateUnknown, long double rate, std::uint8_t cmp,
               std::int32_t yearLength, bool exactInterest) override;
    void BuildRule78Schedule();
    void SumFinanceCharge();
    // The payoff balance on a date; sets SummaryBalance and EndUnpaidInterest.
    long double BalanceAtDate(TDateTime date);
};

class TCash_Schedule_Canadian : public TCash_Schedule_Base {
public:
    std::uint8_t CanadianCompounding = 10;
    std::uint8_t CanadianOddDays = 0;  // 0 simple, 1 compounded

    TCash_Schedule_Canadian();
    void SetCompounding(std::uint8_t code) {
        CmpFreq = code;
        CanadianCompounding = code;
    }
    void ComputePeriodicRates() override;
    void ApplyTrialRate(long double x) override;
    void Solve() override;
    void BuildSchedule() override;
    long double PresentValueOfFlows() override;
    long double PresentValueOfUnknownFlows() override;
    void CountPeriods() override;
    void GetTransactions(TTransactionsList* destination) override;

private:
    long double Convert(std::uint8_t pmtFreq, long double& daily, long double rate);
    // The period an event's interest is counted in: the rate is converted to a rate per payment
    // period, so whatever compounding code the event carries, its payment period is the one counted
    // (counting the compounding periods instead would apply the converted rate a second way).
    static std::uint8_t PeriodCode(const TCashInputClass& e) {
        return IsPeriodicCode(e.PmtFreq) ? e.PmtFreq : e.CmpFreq;
    }
};

// A schedule object of the compute method 0 Normal, 1 U.S. Rule, 2 Canadian, 3 Rule of 78s;
// raises 1034 for any other code.
std::unique_ptr<TCash_Schedule_Base> CreateCashSchedule(std::uint8_t method);

// Valuation of Existing Fixed series: each note is amortized at its own rate, its payments written
// into the events, then the whole schedule runs at the schedule's rate.
class TExisting_Fixed {
public:
    TCashInputsList* Inputs = nullptr;
    TTransactionsList Rows;
    std::uint8_t Method = 0;
    std::unique_ptr<TCash_Schedule_Base> Engine;
    TcalcDateMathEx DateMath;
    std::uint8_t CmpFreq = 0;
    std::int32_t PrepaidDays = 0;
    std::int32_t YearLength = 0;
    bool ExactInterest = false;
    double AnnualRate = 0;
    std::uint8_t FirstPmtFreq = 0;
    std::uint8_t CanadianCompounding = 0, CanadianOddDays = 0;
    bool RateUnknown = false;
    long double UnknownValue = 0;
    bool DetectEndOfMonth = true;

    virtual ~TExisting_Fixed() = default;
    // Stores the settings, expands and orders the events; raises 1003, 1010, 1011, 1016, 1019.
    virtual void Setup(TCashInputsList* events, std::uint8_t method, long double rate, bool rateUnknown,
                       std::uint8_t cmp, std::int32_t yearLength, bool exactInterest);
    // Runs the valuation; AnnualRate, UnknownValue, Rows and the events hold the results.
    void Calculate();
    void GetTransactions(TTransactionsList* destination) const { Rows.CopyTo(destination); }

private:
    void Compute();
    void RunEngine(TCashInputsList* events, bool rateUnknown, long double rate);
};
