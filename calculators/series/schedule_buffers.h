// The series schedule calculators' data objects: the future value of regular deposits on an opening
// balance, an annuity of level (or inflation-stepped) deposits or withdrawals from a starting balance,
// and the present value of a series of periodic cash flows. Each turns its transfer record into engine
// events, keeps the computed schedule lines, recalculates from edited lines, and hands lines to and from
// the adjust dialogs. No window: the window reads and changes the buffer through these operations.
//
// Frequencies: a payment-period choice is an index 0-10 into PaymentFrequencyNames; wherever a code is
// needed the buffers use index + 1, so payment and compounding frequencies share one numbering. Rates
// are percent in the records and in the lines; they cross to the engine as fractions.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cash_buffer.h"
#include "core/cash_schedule.h"
#include "core/common_classes.h"
#include "documents/schedule_records.h"
#include "platform/page_writer.h"
#include "platform/types.h"
#include "shell/start_switches.h"
#include "shell/stored_number.h"

class TAppInfoXML;
class TAccountInfo;

// What the one-page summary takes from the "Printer" settings.
struct TSeriesPrintSettings {
    std::string FontName = "Courier New";
    double FontSize = 10;
    double PaperWidth = 8.5;  // "DefaultPaperWidth", inches
    const platform::print::TextMetrics* Metrics = nullptr;  // null: a monospace stand-in
};

// A caption as a label of copied and printed text: its first "&" (the accelerator mark) taken out.
std::string SeriesLabel(const std::string& caption);
// The "Prepared For:" block of the schedule copies; labelWidth is the left column's width.
std::string PreparedForBlock(const TAccountInfo& account, int labelWidth);

// One drop-down choice of an options record: its index, its text and its items.
struct TSeriesChoice {
    std::int32_t Index = 0;
    std::string Text;
    std::vector<std::string> Items;
};

// What a new window starts from, shared by the three options records.
using TSeriesStartOptions = TStartSwitches;

// A local default rate, a percent: from 0 to below 100, as the Options page takes it.
inline bool SeriesDefaultRateFits(double percent)
{
    return StoredNumberFits<float>(percent, {0, std::nextafter(100.0, 0.0)});
}

struct TcalcFVOptionsTransferRec : TSeriesStartOptions {
    // rate, marginal tax rate, inflation rate, payment period, compounding, payment method, days in year,
    // starting date
    std::array<std::string, 8> Captions;
    float DefaultRate = 0, DefaultMarginalTaxRate = 0, DefaultInflationRate = 0;  // percent
    TSeriesChoice DefaultPYR, DefaultCmpPYR, DefaultPmtMthd, DefaultDaysInYear, DefaultStartingDate;
};

struct TcalcAnnuityOptionsTransferRec : TSeriesStartOptions {
    std::array<std::string, 4> Captions;  // payment method, compounding, payment period, rate
    TSeriesChoice DefaultPmtMthd, DefaultCmpPYR, DefaultPYR;
    float DefaultRate = 0;
};

struct TcalcPVSeriesOptionsTransferRec : TSeriesStartOptions {
    std::array<std::string, 3> Captions;  // compounding, payment period, rate
    TSeriesChoice DefaultCmpPYR, DefaultPYR;
    float DefaultRate = 0;
};

// The caption indexes of the future value record.
enum TFVCaption {
    fvcPV, fvcNumPmts, fvcRate, fvcDeposit, fvcStartingDate, fvcStartingDay, fvcPYR, fvcCmpPYR, fvcDaysInYear,
    fvcPmtMthd, fvcMarginalTax, fvcInflation, fvcFV, fvcInvested, fvcInterest, fvcTaxesPaid, fvcInflationLoss,
    fvcNetFV, fvcEndingDate, fvcYears, fvcCaptionCount
};
enum TAnnuityCaption {
    acPV, acWithdrawal, acStartingDate, acRate, acPYR, acCmpPYR, acDaysInYear, acPmtMthd, acInflation,
    acMarginalTax, acNetCashFlow, acInterest, acAfterTax, acNumCashFlows, acYears, acEndingDate, acSpare,
    acCaptionCount
};
enum TPVSeriesCaption {
    pcAmount, pcStartingDate, pcNumPmts, pcRate, pcPYR, pcCmpPYR, pcDaysInYear, pcPV, pcTotalCashFlows, pcYears,
    pcCaptionCount
};

// What the three buffers share: the schedule lines and their operations, the working codes, the
// choice lists and the title. Line positions are 1-based unless a name says otherwise.
class TSeriesScheduleBuffer : public TCash_Buffer {
public:
    std::string Title;  // the window caption, the title of printed and copied output
    std::uint8_t PaymentCode = fcMonthly;      // payment-period index + 1
    std::uint8_t CompoundingCode = fcMonthly;  // 0 Continuous .. 12 Exact/Simple
    std::int32_t DaysInYearValue = 360;
    bool ShowPreparedFor = false;  // the report prints the account block (set by the window)
    std::vector<std::string> PaymentFrequencies, CompoundingFrequencies, DaysInYearTexts;

    ~TSeriesScheduleBuffer() override;

    int LineCount() const { return Lines->Count(); }
    // nullptr outside 1..LineCount().
    TTransactionClass* LineAt(int position) const;
    bool HasLines() const { return Lines && Lines->Count() > 0; }
    int LastLineNumber() const { return HasLines() ? Lines->Last()->RowIndex : 0; }
    void ClearLines() { Lines->Clear(); }
    const TTransactionsList& AllLines() const { return *Lines; }
    // The lines themselves, for the dialogs that edit them in place (the detail dialogs' OK).
    TTransactionsList* MutableLines() { return Lines.get(); }
    // By date; lines of one day keep their order.
    void SortLines();
    // A new line before the line at position (LineCount() + 1 appends; outside that range it appends):
    // with a template its number, date, rate and codes, else number 1, today, rate 0 and the buffer's codes.
    void InsertLine(int position, const TTransactionClass* templateLine);
    // Removes the line at position (nothing outside the lines) and closes the gap in the numbers.
    void DeleteLine(int position);
    // Fixed rate (percent) on every line; the rate-change lines go.
    virtual void SetAllRates(double ratePercent);
    // One item per line for the adjust dialogs (amounts as the grid edits them). No list raises 1003.
    void GetCashFlowRates(std::vector<TCashFlowRateClass>* list) const;
    // Clears the destination and appends a copy of every source line. No list raises 1003.
    void CopyLinesInto(const TTransactionsList* source, TTransactionsList* destination) const;
    // Init/01 on the first line, then payment number / two-digit year number; a line on the day of the
    // line before repeats its numbers.
    void BuildLineLabels();
    void SetTitle(const std::string& title) { Title = title; }
    virtual void Recalculate() = 0;

    // ---- documents and settings ----
    std::string Section;  // the settings section: "FutureValue", "Annuity", "PVofASeries"
    std::array<std::string, 4> RecentFiles;  // full paths, the newest first; empty = no entry
    // Writes the document (the record as the last calculation or load left it, and the lines); the
    // writer's errors pass on.
    virtual void SaveFile(const std::string& fileName) const = 0;
    // Reads a document of this calculator (XML, else the older record file). True when one was read;
    // only then do the record and the lines change.
    virtual bool LoadFile(const std::string& fileName) = 0;
    virtual void SaveLastCalc(TAppInfoXML& store) const = 0;
    virtual void SaveOptions(TAppInfoXML& store) const = 0;
    // Each key read with the current value as its default: a missing key leaves the option.
    virtual void LoadOptions(TAppInfoXML& store) = 0;
    void LoadRecentFiles(TAppInfoXML& store);
    // position 1-4; writes the key only when the entry changes.
    void SetRecentFileName(int position, const std::string& name, TAppInfoXML& store);
    // A document not yet listed (and not the autosave one) becomes entry 1, the others move down.
    void UpdateRecentFiles(const std::string& name, const std::string& autosaveName, TAppInfoXML& store);
    void SaveStartFlags(TAppInfoXML& store, const TSeriesStartOptions& flags) const;
    void LoadStartFlags(TAppInfoXML& store, TSeriesStartOptions& flags) const;

protected:
    std::unique_ptr<TTransactionsList> Lines;

    explicit TSeriesScheduleBuffer(std::unique_ptr<TTransactionsList> lines);
    // A fresh line (a copy of source when given) and an empty list, of the buffer's line type.
    virtual std::unique_ptr<TTransactionClass> NewLine(const TTransactionClass* source = nullptr) const = 0;
    virtual std::unique_ptr<TTransactionsList> NewList() const = 0;
    virtual std::uint8_t InsertedKind() const { return ckLoan; }
    // The amount the grid and the adjust dialogs edit.
    virtual long double EditedAmount(const TTransactionClass& line) const;
    int PeriodsPerYear() const;
    // The working codes from the record's choices.
    void TakeWorkingValues(std::int32_t pyrIndex, std::int32_t cmpIndex, std::int32_t daysIndex);
    // Setup and run the engine over CashInputs; the lines come back in `out`, rates still fractions.
    void RunEngine(TCash_Schedule_Base& engine, double ratePercent, TTransactionsList& out);
    // An event of the buffer's codes, no special series.
    TCashInputClass* AddEvent(std::uint8_t kind, double amount, TDateTime date, std::int16_t count = 1);
    // Events for the edited lines after the first, rate changes between neighbouring lines of different
    // rates carried as rate-change events (the lines' rates are percent).
    void AddLineEvents(bool signedPayment);
    void RatesToPercent(TTransactionsList& lines) const;
    void ReplaceLines(std::unique_ptr<TTransactionsList> lines) { Lines = std::move(lines); }
    // The lines a load read. An older record may leave a line without its label, which the documents
    // require: the lines are then labelled afresh, so that a save of what was opened opens again.
    void TakeLoadedLines(std::unique_ptr<TTransactionsList> lines);
};

// What each of the three buffers keeps of its own kind: its record, its options and its line type.
template <class TRec, class TOptions, class TLine, class TList>
class TSeriesBufferOf : public TSeriesScheduleBuffer {
public:
    TRec Rec;
    TOptions Options;

    void GetTransferRec(TRec& out) const { out = Rec; }
    // Takes the values and refreshes the texts that follow from the record's choices.
    virtual void SetTransferRec(const TRec& in) = 0;
    void GetOptions(TOptions& out) const { out = Options; }
    void SetOptions(const TOptions& in) { Options = in; }
    static void CopyTransferRec(const TRec& source, TRec& destination) { destination = source; }

protected:
    TSeriesBufferOf() : TSeriesScheduleBuffer(std::make_unique<TList>()) {}
    std::unique_ptr<TTransactionClass> NewLine(const TTransactionClass* source) const override
    {
        return std::make_unique<TLine>(source);
    }
    std::unique_ptr<TTransactionsList> NewList() const override { return std::make_unique<TList>(); }
    const TList& TypedLines() const { return static_cast<const TList&>(*Lines); }
    // `read(rows, rec)` fills copies of the lines and the record; only when it succeeds do they replace
    // the buffer's own.
    template <class Read>
    bool LoadWith(Read&& read)
    {
        TRec rec = Rec;
        TList rows;
        if (!read(rows, rec)) return false;
        auto lines = NewList();
        rows.CopyTo(lines.get());
        SetTransferRec(rec);
        TakeLoadedLines(std::move(lines));
        return true;
    }
};

class TbufFV : public TSeriesBufferOf<TcalcFVTransferRec, TcalcFVOptionsTransferRec, TTaxTransactionClass,
                                      TTaxTransactionsList> {
public:
    std::array<std::string, fvcCaptionCount> Captions;
    std::vector<std::string> PaymentTimings, StartDateRules;
    TCash_Schedule_Normal_Taxable Engine;

    TbufFV();

    // The schedule from Rec. Raises 1026, 1028, 1027 before anything changes; engine errors leave the
    // lines and results as they were.
    void Calculate();
    // The schedule from the edited lines; nothing without lines.
    void Recalculate() override;
    // The chosen texts and the weekday follow from the indexes and the date.
    void SetTransferRec(const TcalcFVTransferRec& in) override;
    void ApplyLocalDefaults();
    void ApplyGlobalDefaults(TAppInfoXML& store);
    // Deposit and payment of every line but the opening one.
    void SetAllAmounts(double amount);
    // Writes the edited amounts back and turns each changed rate into a rate-change line; the window
    // recalculates next. No list raises 1003.
    void ApplyCashFlowRates(const std::vector<TCashFlowRateClass>* list);
    TTaxTransactionClass* TaxLineAt(int position) const { return static_cast<TTaxTransactionClass*>(LineAt(position)); }
    // The clipboard texts (CR LF lines) of the inputs page and of the schedule page; preparer is the
    // "Preparer" setting.
    std::string CopyText() const;
    std::string ScheduleCopyText(const TAccountInfo& account, const std::string& preparer) const;
    // The one-page summary of the inputs and results, for the printer.
    platform::print::PageDocument SummaryPage(const TSeriesPrintSettings& settings) const;
    void SaveFile(const std::string& fileName) const override;
    bool LoadFile(const std::string& fileName) override;
    void SaveLastCalc(TAppInfoXML& store) const override;
    void SaveOptions(TAppInfoXML& store) const override;
    void LoadOptions(TAppInfoXML& store) override;

private:
    std::string Items(bool schedule) const;
    void InitCaptions();
    void InitOptions();
    void SetEngineOptions();
    void Finish(std::unique_ptr<TTransactionsList> lines);
};

class TbufAnnuity : public TSeriesBufferOf<TcalcAnnuityTransferRec, TcalcAnnuityOptionsTransferRec,
                                           TTaxTransactionClass, TTaxTransactionsList> {
public:
    std::array<std::string, acCaptionCount> Captions;
    std::vector<std::string> PaymentTimings;
    TCash_Schedule_Normal_Taxable Engine;

    TbufAnnuity();

    // A deposit (amount 0 or more) runs 1188 deposits; a withdrawal solves how many the balance carries.
    // Raises 1029, 1027.
    void Calculate();
    void Recalculate() override;
    void SetTransferRec(const TcalcAnnuityTransferRec& in) override;
    void ApplyLocalDefaults();
    void ApplyGlobalDefaults(TAppInfoXML& store);
    // The signed cash flow of every line but the opening one, then Recalculate.
    void SetAllAmounts(double amount);
    void SetAllRates(double ratePercent) override;
    void ApplyCashFlowRates(const std::vector<TCashFlowRateClass>* list);
    TTaxTransactionClass* TaxLineAt(int position) const { return static_cast<TTaxTransactionClass*>(LineAt(position)); }
    std::string CopyText() const;
    std::string ScheduleCopyText() const;
    // The one-page summary of the inputs and results, for the printer.
    platform::print::PageDocument SummaryPage(const TSeriesPrintSettings& settings) const;
    void SaveFile(const std::string& fileName) const override;
    bool LoadFile(const std::string& fileName) override;
    void SaveLastCalc(TAppInfoXML& store) const override;
    void SaveOptions(TAppInfoXML& store) const override;
    void LoadOptions(TAppInfoXML& store) override;

protected:
    std::uint8_t InsertedKind() const override { return ckPayment; }
    long double EditedAmount(const TTransactionClass& line) const override;

private:
    std::string Items(bool schedule) const;
    void PostProcess(TTransactionsList& lines) const;
    void SetEngineOptions();
    void WriteResults();
};

class TbufPVSeries : public TSeriesBufferOf<TcalcPVSeriesTransferRec, TcalcPVSeriesOptionsTransferRec,
                                            TTransactionClass, TTransactionsList> {
public:
    std::array<std::string, pcCaptionCount> Captions;
    TCash_Schedule_Normal Engine;

    TbufPVSeries();

    // Raises 1030, 1031 (fewer than one period), 1027.
    void Calculate();
    // The whole schedule at the assumed rate; the lines' rates are not read.
    void Recalculate() override;
    void SetTransferRec(const TcalcPVSeriesTransferRec& in) override;
    void ApplyLocalDefaults();
    void ApplyGlobalDefaults(TAppInfoXML& store);
    // The amount of every cash flow (the first line, the present value itself, kept), then Recalculate.
    void SetAllAmounts(double amount);
    // As GetCashFlowRates; the items' rates are not used.
    void GetCashFlowAmounts(std::vector<TCashFlowRateClass>* list) const { GetCashFlowRates(list); }
    // The amounts of the lines from the second on, as far as the list reaches. No list raises 1003.
    void ApplyCashFlowAmounts(const std::vector<TCashFlowRateClass>* list);
    // A line's own present value (kept in its net-change column, which documents store).
    static long double LinePresentValue(const TTransactionClass& line) { return line.NetChange; }
    // The sum of the lines' present values through position (1-based).
    long double RunningPresentValue(int position) const;
    std::string CopyText() const;
    // Each row shows its own line's present value and the running sum of them through it.
    std::string ScheduleCopyText(const TAccountInfo& account) const;
    // The one-page summary of the inputs and results, for the printer.
    platform::print::PageDocument SummaryPage(const TSeriesPrintSettings& settings) const;
    void SaveFile(const std::string& fileName) const override;
    bool LoadFile(const std::string& fileName) override;
    void SaveLastCalc(TAppInfoXML& store) const override;
    void SaveOptions(TAppInfoXML& store) const override;
    void LoadOptions(TAppInfoXML& store) override;

private:
    void Finish(std::unique_ptr<TTransactionsList> lines);
};
