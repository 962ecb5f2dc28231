// The cash-flow schedule document: the dated event lines the user enters, the event names the grid
// offers, the calculation, report and window settings, the report lines and columns, the APR and
// disclosure figures and the copy buffer of lines. The window and the wizard drive it; every figure
// they show comes from here.
//
// The schedule base (TCash_Buffer) keeps its own names; the names the cash-flow screens use map onto
// them as follows:
//   Lines -> Rows            LineCopy -> EnteredRows         EngineInputs -> CashInputs
//   LineNo -> RowNumber      Number -> Count (-1 = Unknown)  NumberText -> CountText
//   EventCode -> KindCode    Frequency -> PmtFreq            Compounding -> CmpFreq
//   SeriesKind -> SpecialKind                                SpecialSeriesKind -> SpecialSeriesChoice
//   SpecialSeries -> Special ValueUnknown -> Unknown         RateChangeUnknown -> RateUnknown
//   MonthEnd -> EndOfMonth   CompoundingCode -> Compounding  CompoundingIndex -> CompoundingChoice
//   EffectiveAnnualRate -> EffectiveRate                     PeriodicRate -> CompoundingPeriodRate
//   RoundingTarget -> RoundingMethod                         RoundingNote -> RoundingMessage
//   RoundingAmount -> FinalBalance                           SolvedNumber -> SolvedCount
//   SolvedChangeRate -> SolvedRateChangeRate                 Apr -> APR
// The document's own engine lists for the balance window are BalanceInputs and BalanceInputsAlt; the
// integer setting "RoundingMessage" (where the rounding note prints) is RoundingMessageLocation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cashflow/qledger_file_writer.h"
#include "core/cash_buffer.h"
#include "core/globals_qledger.h"
#include "documents/schedule_records.h"
#include "platform/coded_exception.h"
#include "platform/types.h"

// What the schedule report shows: the date, time, label and compounding columns, its page breaks and totals,
// and the rates in its head. The document keeps them, the setup window edits a copy, the report reads one.
struct TReportSwitches {
    bool DisplayDate = true, DisplayTime = true, DisplayLabel = true, DisplayCompound = true;
    bool AmortPageBreak = false, TotalsOnly = false, QtrTotals = false, YearTotals = true, GrandTotals = true;
    bool APRInfo = false, CombineColumns = false;
    bool IncludeNominalRate = true, IncludeEffectiveRate = false, IncludePeriodicRate = false;
    bool IncludeDailyRate = false, IncludeRateChanges = true;
};

// The schedule report's page: the header and footer (a text and an alignment, and two more of each for the
// other layouts), the margins in inches, the range of dates it covers and its fonts. The document keeps it,
// the setup window edits a copy.
struct TReportPage {
    bool ShowHeader = true, ShowFooter = true;
    std::string HeaderText, FooterText, HeaderTextA, HeaderTextB, FooterTextA, FooterTextB;
    std::uint8_t HeaderAlignment = 0, FooterAlignment = 0, HeaderAlignmentA = 0, HeaderAlignmentB = 0;
    std::uint8_t FooterAlignmentA = 0, FooterAlignmentB = 0;
    double TopMargin = 0.5, BottomMargin = 0.5, LeftMargin = 0.5, RightMargin = 0.5;
    bool ReportRange = false;
    TDateTime ReportStartDate = 0, ReportEndDate = 0;
    TReportFontRec HeaderFont, FooterFont, HeaderFontA, HeaderFontB, FooterFontA, FooterFontB;
    TReportFontRec LabelFont, TitlesFont, BodyFont, TotalsFont;
};

// A refused input or command of the cash-flow calculator; the message is the user's text.
class EQLedgerError : public ECodedException {
public:
    static constexpr int kInput = 2201;         // a refused entry or command
    static constexpr int kInvalidEvent = 2202;  // an event code or name outside the lists
    static constexpr int kEventsOutOfSync = 2203;
    using ECodedException::ECodedException;
};

// Where the document keeps its settings: one text per section and key. Booleans are "1"/"0", numbers
// in the fixed "." form, dates as "M/d/yyyy"; the window hands in the program's settings store.
class IQLedgerSettings {
public:
    virtual ~IQLedgerSettings() = default;
    // No value when the key is missing.
    virtual std::optional<std::string> Read(const std::string& section, const std::string& key) = 0;
    virtual void Write(const std::string& section, const std::string& key, const std::string& value) = 0;
};

// One event line with its ready-made report texts.
class TReportBufferInputClass : public TBufferInputClass {
public:
    std::string PointsText, PrepaidDaysText, OtherChargesText;
    std::string PointsAmountText, PrepaidInterestText, OtherChargesAmountText;
    std::string SeriesLabel1, SeriesLabel2, SeriesLabel3;
    std::string SeriesValue1, SeriesValue2, SeriesValue3;
    std::string AmountDisplay, DetailText;

    explicit TReportBufferInputClass(const TBufferInputClass* source) : TBufferInputClass(source) {}
};

// The 26 figures of the APR Detail dialog, in its order (dates as day numbers).
using TAprDetail = std::array<double, 26>;

// The disclosure amounts every report, export and dialog shows.
struct TDisclosureAmounts {
    long double Points = 0;          // points percent of line 1's amount
    long double DailyInterest = 0;   // one day's interest on line 1's amount, in cents
    long double PrepaidInterest = 0;
    long double OtherCharges = 0;
    long double PrepaidCharges = 0;  // points + prepaid interest + other charges
    long double TotalAdvances = 0;
    long double TotalInterest = 0;
    long double AmountFinanced = 0;  // advances - prepaid charges
    long double FinanceCharge = 0;   // interest + prepaid charges
    long double TotalOfPayments = 0;
    long double OpenBalance = 0;     // what the schedule leaves owing
};

class TbufQLedger : public TCash_Buffer, public TReportSwitches, public TReportPage {
public:
    TbufQLedger();
    ~TbufQLedger() override;
    TbufQLedger(const TbufQLedger&) = delete;
    TbufQLedger& operator=(const TbufQLedger&) = delete;

    // ---- lines and engine lists ----
    TBufferInputsList SavedLines;  // the copy buffer and the undo snapshot of expand and sort
    TCashInputsList BalanceInputs, BalanceInputsAlt;
    std::vector<std::unique_ptr<TReportBufferInputClass>> ReportLines;
    int UnknownKind = -1;  // 1 rate, 2 count, 3 amount, 4 rate-change rate, -1 none

    // ---- event names ----
    std::vector<std::string> EventNames, LaterEventNames, KindEventNames;
    std::array<std::uint8_t, 16> EventKinds{};
    int CashFlowKind = 0;  // 0 no line, 1 loan/payment, 2 deposit/withdrawal, 3 and 4 the user groups
    bool IsDebt = true;
    bool WizardMode = false;
    bool StdEvents = true, UserLoanPmtEvents = false, UserDepositWithdrawEvents = false;
    TEventNames UserLoanPmtStrs{}, UserDepositWithdrawStrs{};
    std::vector<std::string> FrequencyNames;

    // ---- calculation defaults ----
    std::uint8_t DefaultCompounding = 6;
    std::uint8_t DefaultFrequency = 6;

    // ---- report settings (with the report's switches and page) ----
    bool WholeDollar = false, MultipleLoanWarning = true;
    std::string DefaultDirectory;
    int RoundingMessageLocation = 0, CashFlowPosition = 0;
    int FiscalYearEnd = 12;
    TReportFontRec DefaultFont;

    // ---- report columns and formats ----
    std::array<std::string, 6> ReportColumnTitles;
    std::string BalanceColumnTitle;
    std::uint8_t ColumnLayout = 0;
    std::uint8_t ReportKind = 0;
    int MostFrequentCount = 0;
    std::string MoneyFormat = "$###,###,##0.00";
    std::string CompoundingWord;

    // ---- APR disclosure ----
    TfrmAprInfoTransferClass AprInfo;
    std::uint8_t LateChargeKind = 0;
    std::vector<std::string> LabelLines;

    // ---- results the base lacks ----
    TDisclosureAmounts Disclosure;
    long double DailyInterest = 0, PrepaidInterest = 0, PointsLoanAmount = 0;
    long double BalanceAtDate = 0, PrincipalAtDate = 0, InterestAtDate = 0;
    TDateTime BalanceDate = 0;
    bool IsInvestment = false;
    std::vector<int> FiscalYears;  // one per entry of CashInputs

    // ---- window settings ----
    bool ViewHelp = true, LoadLast = true, ViewAlternateRowColor = false, SaveLast = true;
    bool ViewComputeSettings = true, ViewToolBar = true, ViewStatusBar = true;
    std::uint8_t FileSaveFilter = 1, FileOpenFilter = 1;
    int PrinterId = -1;
    std::array<std::string, 4> RecentFileNames;
    std::int32_t ScheduleFileFormat = 1;
    std::string SettingsSection = "QLedgerNWMain";

    // ---- lifetime ----
    // Back to an empty schedule; keeps the settings, the user names and their switches, the label, the
    // APR information and the saved lines.
    void NewSchedule();

    // ---- line access (1-based) ----
    int LineCount() const { return Rows.Count(); }
    TBufferInputClass* GetLine(int i) const { return Rows.At(i - 1); }
    TCashInputClass* GetCashInput(int i) const;
    std::string GetLabelText() const;
    void SetLabelText(const std::string& text);
    [[noreturn]] static void RaiseError(const std::string& message, int code = EQLedgerError::kInput);
    const std::vector<std::string>& GetFrequencyNames();

    // ---- event names ----
    void UpdateCashFlowKind();
    const std::vector<std::string>& GetEventNames();
    const std::vector<std::string>& GetDebtEventNames();
    const std::vector<std::string>& GetInvestmentEventNames();
    const std::vector<std::string>& GetKindEventNames();
    const std::vector<std::string>& GetLaterEventNames();
    int EventCodeOfListIndex(int index) const;
    int EventCodeOfNameIndex(int nameIndex);
    int NameIndexOfEventCode(int code);
    int FullListIndexOfEventCode(int code) const;
    void UpdateLineEventCode(int i);
    void ReindexFirstLineEvent();
    bool IsRateChangeLine(int i) const;
    // The cash-flow kind of an event code: 1-4, 0 for a rate change or a code outside the table.
    static int KindOfCode(int code);
    static bool IsAdvanceCode(int code);
    static bool IsLoanCode(int code) { return code == 8 || code == 12 || code == 16 || code == 17; }
    static bool IsDepositWithdrawalCode(int code) { return KindOfCode(code) == 2 || KindOfCode(code) == 4; }

    // ---- line operations (1-based positions) ----
    // The grid holds at most this many lines; adding past it raises schedule error 1054.
    static constexpr int kMaxLines = 1613;
    int AppendLine(TBufferInputsList& list);
    void InsertLine(int i, const TBufferInputClass* source = nullptr);
    // Takes the line out and hands it to the caller; nothing past the lines.
    std::unique_ptr<TBufferInputClass> DeleteLine(int i);
    void CopyLine(int i, const TBufferInputsList& source, TBufferInputsList* target = nullptr);
    void SaveLine(int i) { CopyLine(i, Rows, &SavedLines); }
    void ClearSavedLines() { SavedLines.Clear(); }
    // Saved lines go in front of line i in their saved order; with none saved, the clipboard text goes
    // into one cell of line i (column 2 date, 3 amount, 4 count) and a text that does not read is dropped.
    void PasteLines(int i, int column, const std::string& clipboardText = {});
    // The text of one cell for the clipboard; empty for other columns.
    std::string CopyCellText(int i, int column) const;
    // Splits every line from first to last (0 = the first / the last) into single occurrences. A date
    // that cannot be reached raises its coded error with the document's lines as they were.
    void ExpandLines(int first, int last, TBufferInputsList& list);
    void ExpandLines(int first = 0, int last = 0) { ExpandLines(first, last, Rows); }
    void SortLines();
    void RestoreSavedLines() { ReplaceLines(&SavedLines); }
    void ReplaceLines(const TBufferInputsList* list);
    void UpdateLineEndDate(int i);

    // ---- calculation ----
    // The base calculation, then in one place: a solved rate stored in percent (with its derived rates),
    // rate-change lines back in percent with their texts, the disclosure amounts and the fiscal tags.
    void CalculateDocument();
    // Sorts lines that are out of order, solves the one unknown and returns it (the rate in percent);
    // 0 when nothing was solved or the calculation failed.
    double CalculateUnknown();
    bool TryCalculate();
    void RestoreLineCopy() { ReplaceLines(&EnteredRows); }
    void RestoreUnknowns();
    // The balance, principal and interest right after the events of a date (atDate), or the date at which
    // the balance reaches an amount. Works on a copy of the lines.
    void ComputeBalance(TDateTime date, bool atDate, long double amount = 0);

    // ---- report lines, columns and APR detail ----
    void ComputeDisclosure();
    void BuildReportLines();
    std::string CompoundingNoteText(bool exactDays, int compounding);
    void SetupReportColumns();
    double MostFrequentPayment();
    TAprDetail GetAprDetail();
    // Dates still at today become the first and last line dates.
    void DefaultReportRange(TDateTime today);
    void AssignFiscalYears();
    // The start year of the fiscal year the date falls in, for a fiscal year ending in month yearEnd.
    static int FiscalYearOf(TDateTime date, int yearEnd);
    void SetAprInfo(const TfrmAprInfoTransferClass& info) { AprInfo = info; }
    // Hands every saved value and the lines to the schedule-file writer and saves.
    void SaveToFile(TQLedgerFileReadWrite& writer, const std::filesystem::path& fileName);

    // ---- settings ----
    // A value that is missing, does not read or is out of range takes its default; never raises. The
    // default folder is what DefaultDirectory holds: the owner puts the program's data folder there first.
    virtual void LoadSettings(IQLedgerSettings& store);
    virtual void SaveSettings(IQLedgerSettings& store);
    void SaveHeaderFooterTemplates(IQLedgerSettings& store);
    // Window preferences: each writes its key at once when the value changes.
    void SetSaveLast(IQLedgerSettings& store, bool value);
    void SetLoadLast(IQLedgerSettings& store, bool value);
    void SetFileOpenFilter(IQLedgerSettings& store, int value);
    void SetFileSaveFilter(IQLedgerSettings& store, int value);
    void SetViewAlternateRowColor(IQLedgerSettings& store, bool value);
    void SetViewComputeSettings(IQLedgerSettings& store, bool value);
    void SetViewHelp(IQLedgerSettings& store, bool value);
    void SetViewStatusBar(IQLedgerSettings& store, bool value);
    void SetViewToolBar(IQLedgerSettings& store, bool value);
    void SetRecentFileName(IQLedgerSettings& store, int slot, const std::string& value);  // slot 1-4
    void SetPrinterId(IQLedgerSettings& store, int value);
    void SetCompoundIndex(IQLedgerSettings& store, int value);
    void SetEventIndex(IQLedgerSettings& store, int value);

    static TDateTime Today();

private:
    void ResetResults();
    void SplitLine(TBufferInputsList& list, int index);
    void ExpandList(int first, int last, TBufferInputsList& list);
    int YearDays() const;
    struct ExpandState {
        int step = 0, skip = 0;
        bool making = true, monthlyBefore = false;
    } expand_;
    int writtenCompoundIndex_ = -1, writtenEventIndex_ = -1;
};
