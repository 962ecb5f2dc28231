// The data of the printable cash-flow schedule: header captions with their dot leaders, column titles
// for the column layout, one row per transaction (two for a rate change) with the quarterly, annual and
// grand totals on the rows that close a fiscal quarter, a fiscal year or the schedule, the six report
// fonts sized for the layout and the visibility flags the template configuration applies.
//
// The model works on its own copies of the document's transactions and report lines: a report range
// filters the copy, so printing or exporting never changes the schedule the user sees or saves.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cashflow/qledger_buffer.h"
#include "core/cash_schedule.h"
#include "core/globals_qledger.h"
#include "platform/types.h"

// One report row; every amount is a ready-made text.
class TScheduleClass {
public:
    std::string dAmortNo, dAmortDate;
    std::array<std::string, 6> dType;  // dType1 .. dType6
    std::string dIntAcc, dIntPaid, dPrincPaid;
    std::string dInterest, dPrincipal, dTotal;
    std::string dQtrNo;
    std::string dIntAccQtr, dIntPaidQtr, dPrinPaidQtr, dPrincipalQtr, dInterestQtr, dTotalQtr;
    std::array<std::string, 6> dTypeQtr;
    std::string dYrNo;
    std::array<std::string, 6> dTypeYr;
    std::string dIntAccYr, dIntPaidYr, dPrinPaidYr, dPrincipalYr, dInterestYr, dTotalYr;
    std::string dGrandNo;
    std::array<std::string, 6> dTypeGrand;
    std::string dIntAccGrand, dIntPaidGrand, dPrinPaidGrand, dPrincipalGrand, dInterestGrand;
    int dYrN = 0;  // fiscal year of the annual totals on this row, 0 when none
    int dQtrN = 0;  // fiscal quarter 1-4 of the quarterly totals on this row, 0 when none
    std::string dRateChangeStr;
    int iFinYear = 0;  // never set
};

// A copy of one event line with its report texts (the model's own, independent of the document).
std::unique_ptr<TReportBufferInputClass> CopyReportLine(const TReportBufferInputClass& line);
// The document's report lines rebuilt with amounts in amountFormat, copied; the document keeps its own
// amount format.
std::vector<std::unique_ptr<TReportBufferInputClass>> CopyReportLines(TbufQLedger& doc, const std::string& amountFormat);
// "###,###,##0" when the document shows whole dollars, else "###,###,##0.00".
std::string ReportAmountFormat(const TbufQLedger& doc);

// Amount texts in one of the schedule's two masks ("###,###,##0.00", "###,###,##0"), as the number
// formatter writes them, without its general pattern machinery on every call: long schedules format
// several amounts a row. Any other mask, and any value the shortcut cannot settle, goes to the formatter.
class TAmountText {
public:
    explicit TAmountText(std::string mask = "###,###,##0.00");
    std::string operator()(long double value) const;
    const std::string& Mask() const { return mask_; }

private:
    std::string mask_;
    int decimals_ = -1;  // 2 or 0 for the two masks, -1 for another
    std::string zero_;
};

// What the spreadsheet and word-processor exports take from a calculated document: their own copies of
// the rows and report lines, the settings, masks, column set-up and disclosure figures.
struct TScheduleExportInputs {
    TTransactionsList Rows;
    std::vector<std::unique_ptr<TReportBufferInputClass>> LineCopies;
    double AnnualRate = 0, EffectiveAnnualRate = 0, PeriodicRate = 0, DailyRate = 0;  // percent
    std::uint8_t CompoundingIndex = 6;
    TEventNames UserLoanPmtStrs{}, UserDepositWithdrawStrs{};
    std::vector<std::string> CompoundingNames;
    std::string LabelText;
    bool DisplayDate = false, DisplayTime = false, DisplayLabel = false, DisplayCompound = false;
    bool TotalsOnly = false, QtrTotals = false, YearTotals = false, GrandTotals = false, APRInfo = false;
    bool CombineColumns = false, IncludeNominalRate = false, IncludeEffectiveRate = false;
    bool IncludePeriodicRate = false, IncludeDailyRate = false, IncludeRateChanges = true;
    bool ShowHeader = false, ShowFooter = false, ReportRange = false;
    int RoundingMessage = 0, CashFlowPosition = 0, FiscalYearEnd = 12;
    std::string HeaderText, FooterText;
    TDateTime ReportStartDate = 0, ReportEndDate = 0;
    std::string RoundingNote;
    double TotalOfPayments = 0, FinanceCharge = 0, AmountFinanced = 0, Apr = 0;  // Apr in percent
    std::array<std::string, 6> ReportColumnTitles;
    std::string BalanceColumnTitle;
    std::uint8_t ColumnLayout = 0, ReportKind = 1;
    std::string AmountFormat = "###,###,##0.00";
    std::string DateFormat = "MM/dd/yyyy";
    std::uint8_t ComputeMethod = 0, YearLength = 2, CanadianBasis = 10, CanadianOddDays = 0;
    TDateTime Now = 0;  // the clock of the page header

    // Everything above from a calculated document; its schedule is left as it was (its report lines and
    // columns are rebuilt, its amount format kept). The disclosure figures are the document's one set:
    // points and charges are already in them.
    void CopyFrom(TbufQLedger& doc, TDateTime now);
    // Drops the copied rows outside an active report range (both ends kept).
    void ApplyReportRange();
    // The text of an amount in AmountFormat.
    std::string Amount(long double value) const;
    // "Exact Days", else the compounding's name.
    std::string CompoundingText(bool exactDays, int code) const;
    // "Compounding", "Rate Period" or "Interval" by the compute method.
    std::string CompoundingWord() const;
    // LabelText without the blanks and control characters around it, as the exports print it.
    std::string TrimmedLabel() const;
    // The event line a row came from; raises when the row names none.
    const TReportBufferInputClass& LineOf(const TTransactionClass& row) const;

private:
    mutable TAmountText amounts_;
};

// The line kinds whose rows the reports number in their first column; the others show their name.
bool IsNumberedCode(int code);
// Keeps the rows dated from start to end, both days included.
void FilterRowsToRange(TTransactionsList& rows, TDateTime start, TDateTime end);
// 1st to 4th quarter of a month in the fiscal year ending with month yearEnd; 0 for no month.
int FiscalQuarterOfMonth(int month, int yearEnd);
// "1st Q Totals" to "4th Q Totals" for quarter 1-4; empty for another.
std::string FiscalQuarterCaption(int quarter);

class TAmortScheduleReportClass : public TReportSwitches {
public:
    TAmortScheduleReportClass() { ZeroIntTable(); }

    // ---- lists (the model's own copies) ----
    TTransactionsList Transactions;
    std::vector<std::unique_ptr<TReportBufferInputClass>> ReportLinesCopy;
    std::vector<std::unique_ptr<TScheduleClass>> Lines;

    // ---- settings copied from the document before each build (with the switches) ----
    double NominalRate = 0, EffectiveRate = 0, PeriodicRate = 0, DailyRate = 0;  // percent
    std::uint8_t CompoundingCode = 6;
    TEventNames UserLoanPmtStrs{}, UserDepositWithdrawStrs{};
    std::vector<std::string> CompoundingNames;
    std::string LabelText;
    int RoundingMessage = 0, CashFlowPosition = 0;
    int FiscalYearEnd = 12;
    bool ShowHeader = true, ShowFooter = true;
    std::string HeaderText, FooterText;
    std::uint8_t HeaderAlignment = 0, FooterAlignment = 0;
    TReportFontRec HeaderFont, FooterFont, LabelFont, TitlesFont, BodyFont, TotalsFont;
    double TopMargin = 0.5, BottomMargin = 0.5, LeftMargin = 0.5, RightMargin = 0.5;  // inches
    bool ReportRange = false;
    TDateTime ReportStartDate = 0, ReportEndDate = 0;
    std::string RoundingText;
    std::uint8_t ComputeMethod = 0, YearLength = 2, CanadianBasis = 10, CanadianOddDays = 0;
    std::string AmountFormat = "###,###,##0.00";
    std::string DateFormat = "MM/dd/yyyy";
    std::array<std::string, 6> EventColumnTitles;
    std::string BalanceChangeTitle;
    std::uint8_t LayoutCode = 0;
    std::uint8_t CashFlowKind = 1;
    int Attempt = 0;
    // The plain sizes (points) of the wide layouts: 2-5, 7 and 8, and 9-11; the window's report style sets them.
    int WideFontSize = 10, WidestFontSize = 8;
    // The report shades every second line of its listings.
    bool RowShading = false;
    // The disclosure box and the listing's frequency names (code 1 = the first name).
    double APR = 0;  // percent
    long double FinanceCharge = 0, AmountFinanced = 0, TotalOfPayments = 0;
    std::vector<std::string> FrequencyNames;

    // ---- derived by BuildReport ----
    std::string ScheduleTitle;
    std::string CompoundingLabel, NominalRateLabel, EffectiveRateLabel, PeriodicRateLabel, DailyRateLabel;
    std::string RateChangeCaption = "Compounding";
    std::string InterestTitle, PrincipalTitle, BalanceTitle;
    std::string IntAccTitleA, IntAccTitleB, IntPaidTitleA, IntPaidTitleB, PrnPaidTitleA, PrnPaidTitleB;
    std::array<std::string, 6> TypeTitles;
    std::array<bool, 6> EventTitleShown{};
    std::array<bool, 8> AccrualTitleShown{};
    std::array<bool, 3> BalanceTitleShown{};
    std::array<bool, 6> EventValueShown{};
    std::array<bool, 3> BalanceValueShown{};
    std::array<bool, 3> AccrualValueShown{};
    // [column][0 grand, 1 annual, 2 quarterly]
    std::array<std::array<bool, 3>, 6> EventTotalShown{};
    std::uint8_t HeaderAlignCode = 0, FooterAlignCode = 0;
    bool QtrTotalsOnlyShown = false, YearTotalsOnlyShown = false;
    bool AccrualQtrTotalsShown = false, AccrualYearTotalsShown = false;
    std::array<int, 15> ColumnWidths{};  // slots 1-14
    int OverflowWidth = 0;               // never measured: one build always suffices

    void ZeroIntTable() { ColumnWidths.fill(0); }
    // Builds the titles, flags, fonts and rows from the fields above. A transaction whose event line has
    // no report line raises (the rows built before it stay).
    void BuildReport();
    // The six fonts for the layout (attempt = how many points below WideFontSize the small layouts go).
    void AdjustReportFonts(int attempt);

private:
    enum { kEvent = 0, kInterest = 6, kPrincipal = 7, kIntAcc = 8, kIntPaid = 9, kPrinPaid = 10, kSlots = 11 };
    using Sums = std::array<long double, kSlots>;

    void BeginBuild();
    void SetupColumnTitles();
    void ApplyReportRange();
    void AddScheduleLine(bool accumulate);
    void SetRowFlags();
    void SetTotalFlags();
    void Accumulate(int slot, long double amount);
    void CloseQuarter(TScheduleClass& row, const TTransactionClass& t);
    void CloseYear(TScheduleClass& row, const TTransactionClass& t);
    void CloseGrand(TScheduleClass& row);
    std::string Amount(long double value) const;

    TAmountText amounts_;
    int nextIndex_ = 1;
    int nonPaymentCount_ = 0;
    int ratePhase_ = 0;
    int periodMonth_ = 1;
    bool quarterBreak_ = false, yearBreak_ = false;
    Sums qtr_{}, yr_{}, grand_{};
};
