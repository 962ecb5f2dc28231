// The amortization schedule calculator's document object: the window's loan inputs and start-up options,
// the loan settings, the computed rows, the loan record and APR disclosure information its documents
// carry, and the totals. It turns the loan into engine events (a plain loan, a balloon, initial
// interest-only periods), re-amortizes an edited schedule, reads and writes its files and builds its
// clipboard text, year totals, APR detail and disclosure rows. No window: texts are returned.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cash_buffer.h"
#include "core/cash_schedule.h"
#include "platform/coded_exception.h"
#include "core/common_classes.h"
#include "shell/document_buffer.h"
#include "shell/start_switches.h"
#include "documents/schedule_records.h"
#include "platform/report/prepared_report.h"
#include "platform/types.h"

#include <filesystem>
#include <optional>

class TAppInfoXML;
class TTlyraFileReadWrite;
class TReportAmortization;

// The document reader/writer and the report data live in units of their own (their headers do not mix).
struct TAmortFileReadWriteDeleter {
    void operator()(TTlyraFileReadWrite* p) const;
};
struct TAmortReportDataDeleter {
    void operator()(TReportAmortization* p) const;
};
std::unique_ptr<TTlyraFileReadWrite, TAmortFileReadWriteDeleter> NewAmortFileReadWrite();
std::unique_ptr<TReportAmortization, TAmortReportDataDeleter> NewAmortReportData();
struct TAprDetailValues;
class TAprPmtRec;
class TrptAPRDisclosure;

// The buffer's own errors (1000-1004). Its 1003 (half-monthly acceleration) is not the schedule's 1003:
// the two are told apart by type.
class EAmortScheduleException : public ECodedException {
public:
    using ECodedException::ECodedException;
};

// The text of an amortization error code; codes outside the table give "Unknown error.".
std::string AmortErrorMessage(int code);

// One default choice of the options page: its list index, its text and its items.
struct TAmortChoice {
    std::int32_t Index = 0;
    std::string Text;
    std::vector<std::string> Items;
};

// The start-up options of the window's Options page.
struct TcalcAmortOptionsTransferRec : TStartSwitches {
    std::array<std::string, 14> Captions;
    float DefaultRate = 0;  // percent
    TAmortChoice Payment, Compounding, Rounding, DaysInYear, Acceleration, PointsPaid, OddDaysPaid,
        OddDaysCalc, ShortPaid, ShortCalc, Method;
    float DefaultPoints = 0;  // percent
    std::array<std::string, 3> Notes;
};

// Amortizing method codes.
enum : std::uint8_t { amNormal = 0, amCanadian = 1, amFixedPrincipal = 2, amInterestOnly = 3, amNoInterest = 4, amRule78 = 5 };

// A regular payment line: a payment that is no extra payment.
inline bool IsRegularPayment(const TTransactionClass& line) { return line.Kind == ckPayment && !line.IsExtraPmt; }

// Each line's payment period: 0 for the loan row and what stands on its day, then the regular payments
// counted from 1; an extra payment, an advance or a rate change belongs to the payment before it.
std::vector<int> PaymentPeriods(const TTransactionsList& lines);

// The period labels: "Init/1" for the loan row, then the payment's number and its year ("13/02"); a line
// that is no regular payment carries the label of the line before it, so a payment keeps its number and
// year whatever extra payments or rate changes stand beside it. The year counts the periods of each
// payment's own frequency, or perYear periods when that is given.
void LabelPeriods(TTransactionsList& lines, int perYear = 0);

// The totals of one fiscal year (YearTotals) or of the whole schedule.
struct TAmortYearTotals {
    std::int32_t FirstRow = 0, LastRow = 0;
    long double Payment = 0, Interest = 0, Principal = 0;
    long double RunningPayment = 0, RunningInterest = 0, RunningPrincipal = 0;
};

class TbufFlexAmort : public TCash_Buffer, public TBufferSettings {
public:
    using TClock = std::function<TDateTime()>;
    // The clock gives today as a whole day number (the origination date of a new loan, "Date:" lines).
    explicit TbufFlexAmort(TClock clock = {});
    ~TbufFlexAmort() override;

    // ---- records ----
    TcalcAmortTransferRec Inputs;
    TcalcAmortOptionsTransferRec Options;
    TfrmAprInfoTransferClass AprInfo;
    TLoanRec LoanRec;
    std::unique_ptr<TTlyraFileReadWrite, TAmortFileReadWriteDeleter> FileReadWrite;
    // The eleven option lists.
    std::vector<std::string> PaymentList, CompoundingList, MethodList, AccelerationList, PointsPaidList,
        OddDaysPaidList, OddDaysCalcList, ShortPaidList, ShortCalcList, DaysInYearList, RoundingList;

    // ---- loan settings (the loan record's codes) ----
    std::uint8_t PmtMthd = 0, AccelMthd = 0, AdjustLastMthd = 0, AdjustWeekendMthd = 0, LastDayMonth = 0,
                 LongInterestCalcMthd = 0, LongInterestPmtMthd = 3, PointsPaidMthd = 1, ShortInterestCalcMthd = 0,
                 ShortInterestPmtMthd = 2, TwiceMonthlyMthd = 0, USRule = 0, DaysInYear = 0;

    // ---- calculation state ----
    std::uint8_t Method = 0, PaymentCode = 6, CompoundingCode = 6;
    bool NotRule78 = true, NeitherNoInterestNorRule78 = true;
    std::uint8_t KindSolved = 0;  // 1 amount, 2 number of periods, 3 rate, 4 payment
    long double PointsFraction = 0;
    long double BalloonAmount = 0;  // 0 none, -1.00 solve for it
    std::int32_t BalloonPeriod = 0, IntOnlyPeriods = 0;
    long double OneTimeFees = 0;
    long double TotalOfPayments = 0, TotalPrincipalPaid = 0, AprPercent = 0, OddPeriodInterest = 0;
    std::int32_t OddDays = 0, LastRowNumber = 0, RegularPaymentCount = 0;
    bool ForcePaymentCalc = false, RecalcPmtAfterZero = false, OptimizePayments = false, PrintLoanDetails = false;
    std::int32_t YearEndingMonth = 12;
    // The row the user last edited: after a grid edit its line index + 1, after a period-details rate
    // change the 0-based rate-change line; -1 when there is none. Recalculate uses it once.
    std::int32_t EditedRow = -1;
    TAmortYearTotals Year;
    std::string Title, RecentSection;
    std::array<std::string, 4> RecentFiles;

    // The computed rows (row 0 is the loan row).
    TTransactionsList& ScheduleRows() { return Transactions; }
    const TTransactionsList& ScheduleRows() const { return Transactions; }

    // ---- records and settings ----
    void InitInputs();
    void InitOptions();
    void SetInputs(const TcalcAmortTransferRec& rec);
    void GetInputs(TcalcAmortTransferRec& rec) const;
    void GetFormRecords(TcalcAmortTransferRec& inputs, TcalcAmortOptionsTransferRec& options) const;
    // Raises schedule error 1032 without a destination.
    static void CopyInputs(const TcalcAmortTransferRec& source, TcalcAmortTransferRec* destination);
    void GetOptions(TcalcAmortOptionsTransferRec& rec) const;
    void SetOptions(const TcalcAmortOptionsTransferRec& rec);
    void ApplyOptionDefaults();
    // "Defaults: Global": the rate and frequencies of section "CommonProperties" (RateText, PYRText,
    // CmpPYRText) in place of the calculator's own; Store: the program's store or a settings interface.
    template <class Store>
    void ApplyGlobalDefaults(Store& store);
    void ClearRateAndFrequencies();
    void SetAprInfo(const TfrmAprInfoTransferClass& rec);
    void SetAccelMthd(std::uint8_t v) { AccelMthd = v; }
    void SetAdjustLastMthd(std::uint8_t v) { AdjustLastMthd = v; }
    void SetAdjustWeekendMthd(std::uint8_t v) { AdjustWeekendMthd = v; }
    void SetLastDayMonth(std::uint8_t v) { LastDayMonth = v; }
    void SetLongInterestCalcMthd(std::uint8_t v) { LongInterestCalcMthd = v; }
    void SetLongInterestPmtMthd(std::uint8_t v) { LongInterestPmtMthd = v; }
    void SetPointsPaidMthd(std::uint8_t index) { PointsPaidMthd = static_cast<std::uint8_t>(index + 1); }
    void SetShortInterestCalcMthd(std::uint8_t v) { ShortInterestCalcMthd = v; }
    void SetShortInterestPmtMthd(std::uint8_t v) { ShortInterestPmtMthd = v; }
    void SetTwiceMonthlyMthd(std::uint8_t v) { TwiceMonthlyMthd = v; }
    void SetTitle(const std::string& title) { Title = title; }
    TLoanRec& GetLoanRec() { return LoanRec; }
    TAccountInfo& GetAccountInfo() const;
    template <class Store>
    void LoadDefaults(Store& store, const std::string& section);
    template <class Store>
    void SaveDefaults(Store& store, const std::string& section) const;

    // ---- the window base's calls (shell/document_buffer.h) ----
    // The options under the settings section "Amortization". The last calculation is the autosave
    // document the window's file commands keep; the settings hold nothing of it.
    void LoadOptions() { LoadDefaults(settings(), kSettingsSection); }
    void SaveOptions() const { SaveDefaults(settings(), kSettingsSection); }
    TStartSwitches Switches() const { return Options; }
    void SetSwitches(const TStartSwitches& s) { static_cast<TStartSwitches&>(Options) = s; }
    void LoadLastCalc() {}
    void SaveLastCalc() const {}
    // Raises the writer's error.
    void SaveToFile(const std::string& fileName) const;
    bool LoadFromFile(const std::string& fileName) { return LoadFile(fileName); }
    void InitTransferRec()
    {
        ClearRows();
        InitInputs();
    }
    void InitOptionsRec() { InitOptions(); }
    void ApplyLocalDefaults() { ApplyOptionDefaults(); }
    void ApplyGlobalDefaults() { ApplyGlobalDefaults(settings()); }
    // A new window starts from the inputs of the other window's last calculation.
    void StartFrom(const TbufFlexAmort& other) { SetInputs(other.Inputs); }
    static constexpr const char* kSettingsSection = "Amortization";

    // ---- rows ----
    int RowCount() const { return Transactions.Count(); }
    bool HasRows() const { return Transactions.Count() > 0; }
    TTransactionClass* RowAt(int index) const;       // 1-based; nullptr outside
    TTransactionClass* RowAtIndex(int index) const;  // 0-based; raises 1032 outside
    void ClearRows() { Transactions.Clear(); }
    void SortRowsByDate();
    void ResetYearRange();

    // ---- calculation ----
    // Validates the inputs, builds the events, solves the one unknown, keeps the rows and totals. Raises
    // EAmortScheduleException (1002-1004) and the schedule errors (1034, 1045, 1059, 1069, 1070, 1073,
    // and the engine's own); an error leaves the rows and totals of the last calculation.
    void Calculate();
    [[noreturn]] static void RaiseAmortError(int code);
    // Rebuilds the schedule from the current rows, re-solving the regular payments the edit left open.
    void Recalculate();
    // Over the rows as they stand (rate changes, extra payments and edits kept): the first IntOnlyPeriods
    // regular payments pay their interest alone, what a payment among them carried above the regular
    // payment stays as an extra payment on its day, and the regular payments after them are solved again
    // to pay the loan off by its last line: a level payment up to the first rate change, and from each
    // change on the payment that change re-solves.
    // Needs rows; raises the engine's errors, leaving the rows as they were.
    void ApplyInterestOnly();
    void RelabelRows();
    void InsertRow(int position, const TTransactionClass* source);  // 1-based; never before the loan row
    void DeleteRow(int position);                                    // 1-based; never the loan row

    // ---- APR detail and disclosure ----
    void GetAprDetail(TAprDetailValues& values);
    double MostFrequentPayment();
    // The finance charge boxes of the disclosure: amount financed = advances less one-time fees and
    // points; total of payments = the scheduled payments after the loan row; the finance charge their
    // difference.
    long double AmountFinanced() const;
    long double TotalOfScheduledPayments() const;
    long double FinanceCharge() const { return TotalOfScheduledPayments() - AmountFinanced(); }
    // True when the last row is a balloon: the loan has a balloon amount, or its last payment exceeds
    // twice the regular one.
    bool LastRowIsBalloon();
    void BuildDisclosurePayments(std::vector<std::unique_ptr<TAprPmtRec>>& rows) const;
    // The report's runs, boxes, texts and flags from this loan and its APR information.
    void FillDisclosure(TrptAPRDisclosure& report) const;

    // ---- files ----
    bool SaveFile(const std::string& fileName);
    bool LoadFile(const std::string& fileName);
    void FillLoanRec() { FillLoanRec(LoanRec); }
    // The loan record as the inputs and settings stand, into rec.
    void FillLoanRec(TLoanRec& rec) const;
    // False, and nothing changed, when a code is outside its list.
    bool ApplyLoanRec(const TLoanRec& rec);
    void LoadRecentFiles(TAppInfoXML& store);
    void SetRecentFileName(int which, const std::string& name, TAppInfoXML& store);  // which 1-4

    // ---- reports ----
    std::unique_ptr<TReportAmortization, TAmortReportDataDeleter> ReportData;
    // The schedule report prepared from "Amort_calc" (or the template given): rows by fiscal year with
    // the annual and running totals. Raises the report engine's error for a missing or broken template;
    // the schedule's rows are never changed.
    platform::report::PreparedReport PrintSchedule(bool showAlternateColor = false,
                                                   const std::optional<std::filesystem::path>& templateFile = {});
    // The two-page disclosure prepared from "apr_disclosure" (or the template given).
    platform::report::PreparedReport PrintDisclosure(const std::optional<std::filesystem::path>& templateFile = {});
    void FillScheduleReport();
    // Copies of the rows as the report prints them: rate changes and advances with no payment, an advance
    // after the loan row as principal.
    void BuildReportRows(TTransactionsList& rows) const;

    // ---- text, years ----
    // The amount a line shows in its payment column: the loan line its loan amount (its payment field
    // carries the points), a later advance nothing (it shows as principal), any other line its payment.
    // A rate-change line shows its rate in that column instead.
    static long double ShownPayment(const TTransactionClass& line, bool loanLine);
    std::string ClipboardText() const;
    void YearTotals(int month, int year);
    void AssignFiscalYears();
    void MarkFiscalYear(int startMonth, int startYear);
    // The fiscal year (the calendar year it begins in) of a date.
    int FiscalYearOf(TDateTime date) const;

    TDateTime Today() const;
    std::unique_ptr<TCash_Schedule_Base>& Engine() { return engine_; }

private:
    std::unique_ptr<TCash_Schedule_Base> CreateEngine() const;
    // The loan event of a plain or interest-only loan; an open amount or rate adds to counter.
    TCashInputClass* AddLoanEvent(double amount, double rate, int& counter);
    void BuildLoanInputs();
    void BuildBalloonInputs();
    void BuildInterestOnlyInputs();
    void SetupAndRun(TCash_Schedule_Base& engine, TCashInputsList& events, bool rateUnknown, long double rate,
                     bool reamortizing);
    void TakeTotalsFromRows();
    // Recalculate's events: where rate changes stand among the payments to solve, each change re-solves the
    // payments from it on (the ones before it are solved and kept first), each on the balance where it
    // stands over the periods the term leaves, so that steps, extra payments and interest-only months
    // entered in any order give one plan.
    void RecastAtRateSteps();
    // Payments after the last line up to the term's count, for a recast plan its lines end too soon for.
    void ExtendToTerm(int term);
    bool LoadLegacy(const std::string& fileName);
    int DaysPerYear() const;

    TClock clock_;
    std::unique_ptr<TCash_Schedule_Base> engine_;
    bool rateUnknown_ = false;
    std::vector<std::uint8_t> extraFlags_;  // by event row number, for the rebuilt rows
    // For one Recalculate: how many regular payments from the first pay interest only, the rest re-solved;
    // -1 leaves the payments as the rows hold them.
    std::int32_t interestOnlyRows_ = -1;
};
