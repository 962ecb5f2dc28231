// The base of every schedule calculator's buffer: the user's rows (a loan, a series of payments, a rate
// change), the edits that keep them consistent, the unrolling and collapsing of series rows, and the
// calculation that turns the rows into engine events, runs the chosen method and writes the solved values
// back into the rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cash_schedule.h"
#include "platform/types.h"

inline constexpr const char* kUnknownText = "Unknown";
inline constexpr const char* kInterestOnlyText = "Interest Only";

// One typed row of a schedule calculator.
// The buffer's own failures while it expands the solved schedule back into rows: a row or event it
// expected is missing.
class ECashBufferException : public ECodedException {
public:
    static constexpr int kCalculation = 1;  // "Error in calculation "
    static constexpr int kNoEvent = 2;      // "Error"
    static constexpr int kExpansion = 3;    // "Error expanding cash flows."
    using ECodedException::ECodedException;
};

class TBufferInputClass {
public:
    int16_t RowNumber = 0;
    int16_t Count = 0;  // occurrences; -1 = the count is the unknown
    int16_t Unknown = 0;      // 0 / -1: the row holds the unknown (its amount or its count)
    int16_t RateUnknown = 0;  // the rate of a rate-change row is the unknown
    int16_t AmountGiven = 0;
    uint8_t KindCode = 0;  // event code: 4 rate change; 8, 10, 12, 14, 16, 17, 20, 21 loans; the rest payments
    int32_t EventNameIndex = 0;
    int32_t FrequencyIndex = 0;  // PmtFreq - 1
    uint8_t PmtFreq = 6;
    uint8_t CmpFreq = 6;
    uint8_t CompoundingInForce = 6;
    uint8_t SpecialKind = 0;
    double Amount = 0;  // a rate-change row: the annual rate in percent
    double AuxAmount = 0;
    TDateTime Date = 0;
    TDateTime EndDate = 0;
    int32_t RateCompounding = -1;
    int32_t SpecialSeriesChoice = 0;
    std::string AmountText;     // 15
    std::string DateText;       // 10
    std::string EndDateText;    // 10
    std::string RowNumberText;  // 5
    std::string CountText;      // 8
    std::string NoteText;       // 25
    std::unique_ptr<TSpecialSeriesClass> Special;  // step percent kept in percent here
    TDateTime ScheduledDate = 0;
    double AuxValue = 0;
    int32_t Periods = 0;
    int32_t OddDays = 0;
    long double PeriodicRate = 0;
    long double DailyRate = 0;
    bool ExactDays = false;
    bool EndOfMonth = false;
    int32_t AnchorDay = 0;
    std::unique_ptr<TInt_Bal_Class> IntBal;
    std::unique_ptr<TEscrowClass> Escrow;
    std::unique_ptr<TLateFeeClass> LateFee;
    std::unique_ptr<TCCInterestClass> CCInterest;

    TBufferInputClass() = default;
    explicit TBufferInputClass(const TBufferInputClass* source);
    TBufferInputClass(const TBufferInputClass&) = delete;
    TBufferInputClass& operator=(const TBufferInputClass&) = delete;
    // Every field, texts included, with clones of the attachments the source has.
    void Assign(const TBufferInputClass& source);

    bool AmountIsUnknown() const { return AmountText == kUnknownText; }
    bool CountIsUnknown() const { return CountText == kUnknownText; }
    // Text setters cut to the field's width.
    void SetAmountText(const std::string& text);
    void SetNoteText(const std::string& text);
    void RefreshAmountText();  // from Amount
    void RefreshCountText();   // from Count
    void RefreshDateText();
    void RefreshEndDateText();  // empty while EndDate is 0
    void RefreshRowNumberText();
};

// The owning list of rows with its own date maths.
class TBufferInputsList {
public:
    std::vector<std::unique_ptr<TBufferInputClass>> Items;
    TcalcDateMathEx DateMath;
    bool DetectEndOfMonth = true;

    int Count() const { return static_cast<int>(Items.size()); }
    // 0-based access; nullptr outside the list.
    TBufferInputClass* At(int index) const;
    TBufferInputClass* Add(std::unique_ptr<TBufferInputClass> row);
    void Clear() { Items.clear(); }

    static std::unique_ptr<TBufferInputClass> CloneRow(const TBufferInputClass& row);
    // Clears the destination and appends a clone of every row; no destination raises 1003.
    void CopyTo(TBufferInputsList* destination) const;
    // 1-based index.
    bool IsRateChangeRow(int index) const;
    // Splits every series row from first to last (1-based; 0 = the first / the last row) into one row per
    // occurrence with its stepped or skipped amount. A range past the rows stops at the last row.
    void UnrollSeries(int first, int last, bool exactDays);
    // Gives the row the monthly skip amount when its month is flagged.
    void ApplyMonthlySkip(TBufferInputClass& row) const;
    // Sorts by day and merges consecutive rows that continue each other into series rows.
    void CollapseSeries();
    void Renumber();

private:
    enum class SplitMode { Unroll, Collapse };
    struct SplitState {
        int step = 0, skip = 0;
        bool making = true, monthly = false;
    };
    void SplitOccurrence(int index, SplitMode mode, SplitState& state);
};

// Advances a date n periods at a frequency, one NextDate at a time.
TDateTime AdvanceDate(const TcalcDateMathEx& dateMath, uint8_t frequency, TDateTime date, int periods);

class TCash_Buffer {
public:
    TBufferInputsList Rows;
    TTransactionsList Transactions;
    TCashInputsList CashInputs;
    std::vector<std::string> UnknownCodes;  // per entered row: "0", "11" amount, "12" count, "13" rate
    TBufferInputsList PriorRows;
    TBufferInputsList EnteredRows;
    TcalcDateMathEx DateMath;
    bool HasExistingFixed = false;
    long double AuxResult = 0;
    int32_t SolvedCount = 0;
    double SolvedAmount = 0;
    double TotalPrincipal = 0, TotalPayments = 0, TotalInterest = 0;
    std::string RoundingMessage;
    long double FinalBalance = 0;
    uint8_t Compounding = 6;
    uint8_t CompoundingChoice = 6;  // 12 (Exact/Simple) switches exact-days accrual on
    uint8_t CompoundIndex = 0;
    int32_t EventIndex = 0;
    bool DateOnePeriodAfter = false;
    uint8_t ComputeMethod = 0;  // 0 Normal, 1 U.S. Rule, 2 Canadian, 3 Rule of 78
    uint8_t YearLength = 2;     // index of DaysInYearTable
    uint8_t CanadianBasis = 10;
    uint8_t CanadianOddDays = 0;
    double AnnualRate = 0;  // percent; a fraction after a solve for the rate
    double SolvedRateChangeRate = 0;
    bool RateUnknown = false;
    bool SpareFlag = false;
    double APR = 0;  // percent
    bool APRAvailable = false;
    long double SummaryTotal = 0;
    long double PointsPercent = 0;
    long double PointsAmount = 0;
    int32_t PrepaidDays = 0;
    long double SpareExtended1 = 0, SpareExtended2 = 0;
    bool SpareFlag1 = false, SpareFlag2 = false;
    uint8_t LongInterestPmtMthd = 3;
    long double OtherCharges = 0;
    uint8_t RoundingMethod = 0;
    uint8_t RisingBalance = 0;
    double EffectiveRate = 0;
    double CompoundingPeriodRate = 0;
    double DailyRate = 0;
    uint8_t ShortInterestPmtMthd = 2;

    TCash_Buffer() = default;
    virtual ~TCash_Buffer();

    // ---- rows (1-based indexes) ----
    TBufferInputClass* GetInputRow(int index, const TBufferInputsList& list) const;
    int GetInputCount() const { return Rows.Count(); }
    // The row's date: the previous row's date advanced by its count at the given frequency.
    void SetRowDateFromPrevious(int index, uint8_t frequency, TBufferInputsList& list);
    void SetRowEndDate(int index);
    void SetNewRowDate(int index, TBufferInputsList& list);
    // Adds a row to Rows (append = false empties them first), with its end date and note.
    void AddInputRow(std::unique_ptr<TBufferInputClass> row, bool append);
    void PropagateCompounding();
    void SetSingleEventFrequencies();
    bool RowDateOutOfSequence(int index) const;
    const std::vector<std::string>& GetCompoundingNames();

    // ---- calculation ----
    // Stores the nominal rate (percent) and derives the effective, per-compounding-period and daily rates.
    void SetAnnualRate(double ratePercent);
    void CopyInputRows(const TBufferInputsList& source, TBufferInputsList& destination);
    void CopyInputRow(int index, const TBufferInputsList& source, TBufferInputsList& destination);
    void UnrollInputSeries(int first, int last, const TBufferInputsList* list);
    void CollapseInputSeries();
    void BuildCashInputs(const TBufferInputsList& rows);
    void BuildCashInputsInto(const TBufferInputsList& rows, TCashInputsList& events) const;
    // Needs at least one row (1046 otherwise). Runs the engine of ComputeMethod, fills Transactions and the
    // results, and writes the solved values into the rows. Engine errors pass through with the rows as
    // they were.
    void Calculate();
    void CalculateSchedule();
    void CalculateExistingFixed();
    void ExpandCashFlows();
    void SplitFirstOccurrence(int index);  // 0-based
    // The message about the final balance that the rounding method leaves (method 4 an open balance, 5 the
    // change of the last interest); methods above 5 keep the current message.
    static std::string ComposeRoundingMessage(uint8_t method, long double finalBalance, const std::string& current);
    // Raises ECashBufferException with the code and its message.
    [[noreturn]] static void RaiseBufferError(int code);

private:
    void FillEvent(const TBufferInputClass& row, TCashInputClass& event) const;
    std::vector<std::string> compoundingNames_;
};
