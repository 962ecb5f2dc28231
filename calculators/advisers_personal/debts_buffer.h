// The debt reduction adviser's model: the debts the user entered, their current payback, the reduction
// plans (level payment with roll-over, consolidation, extra payments, a goal month, the reinvestment gain),
// the display rows and texts of the schedules, the clipboard text, the report data and the .dr document.
//
// Every payoff is one run of the schedule engine on a fresh engine object: balance event, payment events,
// 360-day year, the debt's compounding, rounding target Balloon (a remainder of 0.01 or more becomes one
// more payment a month later, less is taken off the last payment).
//
// Rates: TLoanClass::Rates[0] holds the annual rate in percent; the engine and the document get fractions.
// Dates: a debt's FirstPaymentDate is its balance date and NextPaymentDate its first payment (the buffer's
// BalanceDate and FirstPaymentDate).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cash_buffer.h"
#include "core/cash_schedule.h"
#include "core/common_classes.h"
#include "documents/calculator_rows.h"
#include "documents/matrix_option_bond_records.h"
#include "platform/calendar.h"
#include "platform/report/report_run.h"
#include "shell/document_buffer.h"

class TAppInfoXML;
class TTlyraFileReadWrite;
class TReportDebtAdviser;

// The nine priority orders, translated: index = priority method (0 "Highest Rate" .. 8 "User Override").
const std::array<std::string, 9>& DebtPriorityNames();
inline constexpr int kUserOverridePriority = 8;

// "MM/YYYY" of a day: the month and year texts of the schedules, reports and goal.
std::string DebtMonthYearText(TDateTime day);

// An amount as the mask "#,##0.00" writes it on the session's separators: the schedules write some
// twenty thousand per fill, so the mask is not parsed for each.
std::string DebtAmountText(long double amount);

// The settings section of the adviser's options and recent files.
inline const char* const kDebtAdviserSection = RowSection("TadvDebtAdviser");

// The five start-value switches, stored under the keys of the same names.
struct TadvDebtAdviserOptionsTransferClass {
    bool DefaultLastenteredcalculation = true;
    bool DefaultDefaults = false;
    bool DefaultLocal = false;
    bool DefaultGlobal = false;
    bool DefaultPublishers = false;
    bool operator==(const TadvDebtAdviserOptionsTransferClass&) const = default;
};

// The five result texts of one schedule: the values only; the window puts the captions
// "Interest Rate of this loan is:" and "Number of periods to payoff debt is:" before the first two.
struct TDebtResultTexts {
    std::string Rate;       // "22.0000%"
    std::string Periods;    // "26"
    std::string Payment;    // money in 12 characters
    std::string Principal;
    std::string Interest;
    bool operator==(const TDebtResultTexts&) const = default;
};

// The window's record: the debt being entered, its captions, the plan settings the document stores
// (Stored), the totals captions and the result texts. Percent fields are percent.
struct TDebtAdviserWindowRecord {
    std::string DescriptionCaption, BalanceCaption, MinimumPmtCaption, MinimumPmtPrcntCaption, CurrentPmtCaption,
        InterestRateCaption, CompoundingCaption, PmtDueDayCaption;
    std::string Description;
    double MinimumPmt = 0;
    double MinimumPmtPrcnt = 0;  // percent
    double CurrentPmt = 0;
    double Balance = 0;
    float InterestRate = 0;        // percent
    std::int32_t cbxCmpPYRXfer = 6;  // compounding code, Monthly
    std::vector<std::string> CompoundingNames;
    std::int32_t PmtDueDay = 1;
    bool ChkMinPmt = false;
    TcalcDebtAdviserTransferClass Stored;
    std::string DebtCountCaption = "(0 Debts)";
    std::string TotalBalanceCaption = " ", TotalMinimumPmtCaption = " ", TotalCurrentPmtCaption = " ";
    TDebtResultTexts CurrentResults, PlanResults;
    bool operator==(const TDebtAdviserWindowRecord&) const = default;
};

namespace debt_schedule {

// One display row of a debt schedule: the debt letter (or "Y-T-D" / "Running"), the payment number (or
// "Totals:"), "MM/YYYY" (or the year), the amounts "#,##0.00" and the annual rate in percent.
class TScheduleClass {
public:
    std::string DebtText, NumberText, DateText, PaymentText, PrincipalText, InterestText, BalanceText, RateText;
    TScheduleClass() = default;
    explicit TScheduleClass(const TScheduleClass* source);
    void Assign(const TScheduleClass& source) { *this = source; }
    bool operator==(const TScheduleClass&) const = default;
};

class TScheduleList {
public:
    std::vector<TScheduleClass> Items;
    int Count() const { return static_cast<int>(Items.size()); }
    const TScheduleClass& operator[](int i) const { return Items.at(static_cast<std::size_t>(i)); }
    void Clear() { Items.clear(); }
    // Clears the destination and appends a copy of every row; no destination raises schedule error 1003.
    void CopyTo(TScheduleList* destination) const;
};

enum TDebtScheduleKind : int { dskCurrentPayback = 1, dskPlanResult = 3 };

}  // namespace debt_schedule

// Plan methods.
enum TDebtMethod : std::uint8_t { dmLevelPayment = 0, dmMeetGoal = 1, dmConsolidation = 2, dmNone = 3 };
// Consolidation options.
enum TConsolidationOption : std::uint8_t { coFullBalance = 0, coHigherRates = 1, coThisAmount = 2 };

// The four reports: summary page, single schedule, payment schedule, comprehensive.
enum class TDebtReport { Summary, Schedule, PaymentSchedule, Comprehensive };

// What the window tells the report answers besides the buffer: the page shown and its selectors.
struct TDebtReportRequest {
    static constexpr int kCurrentPaybackPage = 1;
    static constexpr int kResultsPage = 3;
    int ActivePage = kCurrentPaybackPage;
    int PaybackDebtIndex = 0;       // selector line; 0 = "A. All Debts"
    int ResultDebtIndex = 0;
    std::string PaybackSelectorText;  // the selected line's text ("B. Store")
    std::string ResultSelectorText;
    bool ReinvestChecked = false;     // the Reinvestment Plan box
    double ReinvestRate = 0;          // its rate of return, percent
    bool ShowAlternateColor = false;  // setting "ShowAlternateColor" of "CommonProperties"
    std::string WindowTitle;          // the window's title and instance number
};

class TbufDebtReduction : public TCash_Buffer, public TBufferSettings {
public:
    // BalanceDate = the 15th of creationDay's month, FirstPaymentDate a month later; no debts, Method none,
    // the goal text a year after the first payment month.
    explicit TbufDebtReduction(TDateTime creationDay = platform::calendar::today());
    ~TbufDebtReduction() override;
    TbufDebtReduction(const TbufDebtReduction&) = delete;
    TbufDebtReduction& operator=(const TbufDebtReduction&) = delete;

    // ---- the model ----
    TDebtAdviserWindowRecord Data;
    TadvDebtAdviserOptionsTransferClass Options;
    TTransactionsList InvestmentRows;  // the last reinvestment schedule, amounts made positive
    std::unique_ptr<TTlyraFileReadWrite> FileReadWrite;
    TLoansList Debts;                  // the entered debts, with the current payback's results
    TLoansList LevelDebts, ConsolidatedDebts, ExtraDebts, GoalDebts;

    std::uint16_t StartMonth = 0, StartYear = 0, GoalMonth = 0, GoalYear = 0;
    TDateTime BalanceDate = 0, FirstPaymentDate = 0, GoalDate = 0;
    std::uint8_t PriorityPayOffMthd = 0;  // 0..8, DebtPriorityNames
    std::uint8_t ConsolidationOption = coFullBalance;
    double ConsolidationRate = 0;     // fraction
    double ConsolidationAmount = 0;   // option C
    double ConsolidationPayment = 0;  // below 0.01: solve the payment
    std::int32_t ConsolidationPeriods = 0;  // 0: the longest term of the debts consolidated
    double ReinvestmentGainValue = 0;
    std::vector<std::string> CompoundingNames;
    std::int32_t SelectedDebt = -1;  // 0-based; DeleteDebt removes it
    std::string Title;
    double ReinvestRate = 0;  // percent
    std::vector<double> ExtraPaymentAmounts;  // per payment period, index 0 = the first payment
    std::vector<double> InvestmentAmounts;
    bool UseMinimumPayments = false;
    std::uint8_t Method = dmNone;
    long double TotalBalance = 0, TotalPayment = 0;
    double TotalMinimumPayment = 0;
    std::int32_t TotalPeriods = 0;
    double CurrentTotalInterest = 0, CurrentTotalPaid = 0;
    bool ExtraPayments = false;
    std::string MethodNameText;
    double PlanTotalPaid = 0, PlanTotalInterest = 0;
    double NormalTotalInterest = 0, NormalTotalPaid = 0;
    std::int32_t PlanLongestTerm = 0, NormalLongestTerm = 0;
    debt_schedule::TScheduleList ScheduleRows;
    std::string LastPeriodText;
    bool CurrentPaybackOnly = false;
    bool SortOrder = false;  // debt grid sorted descending
    std::int16_t Reinvest = 0;  // nonzero = the reinvestment gain is wanted
    std::string strStartDate;  // "MM/YYYY"; shown and stored, read by no calculation
    std::int32_t SortColumn = 0;
    bool PrintPreparedFor = false;
    bool ComprehensiveReport = false;
    std::int32_t DebtReductionIdx = -1, CurrentPaybackIdx = -1;

    // ---- 14.101: records, options, the debt list, documents ----
    // The record's defaults (captions, entry fields, checks, goal text); empties Debts.
    void ResetPlan();
    void ResetOptions();
    // Takes the window's entry fields and plan settings; ConsolidationRate = the source's rate (percent).
    void SetTransfer(const TDebtAdviserWindowRecord& source);
    // Gives them back with the result texts, and totals Debts into TotalBalance/TotalPayment/...
    void GetTransfer(TDebtAdviserWindowRecord& destination);
    void GetPrompts(TDebtAdviserWindowRecord& destination) const;
    static void CopyDebtEntry(const TDebtAdviserWindowRecord& source, TDebtAdviserWindowRecord& destination);
    void SetOptions(const TadvDebtAdviserOptionsTransferClass& o) { Options = o; }
    void GetOptions(TadvDebtAdviserOptionsTransferClass& o) const { o = Options; }
    // The switches as Boolean keys of the section; a missing key keeps the current value.
    void SaveOptions(TAppInfoXML& store, const std::string& section = kDebtAdviserSection) const;
    void LoadOptions(TAppInfoXML& store, const std::string& section = kDebtAdviserSection);
    void SetTitle(const std::string& title) { Title = title; }
    // The document window's calls (shell/document_buffer.h). The switches in the buffer's store, read over the
    // publisher's; the last calculation is the autosave document alone, and there are no local or global
    // defaults to apply.
    void InitTransferRec() { ResetPlan(); }
    void InitOptionsRec() { ResetOptions(); }
    TStartSwitches Switches() const { return StartSwitchesOf(Options); }
    void SetSwitches(const TStartSwitches& s) { SetStartSwitches(Options, s); }
    void LoadOptions()
    {
        ResetOptions();
        TStartSwitches s = Switches();
        ReadStartSwitches(settings(), kDebtAdviserSection, s);
        SetSwitches(s);
    }
    void SaveOptions() const { WriteStartSwitches(settings(), kDebtAdviserSection, Switches()); }
    void LoadLastCalc() {}
    void SaveLastCalc() const {}
    void ApplyLocalDefaults() {}
    void ApplyGlobalDefaults() {}

    int DebtCount() const { return Debts.Count(); }
    // 1-based; nullptr outside 1..count.
    TLoanClass* GetDebt(int position);
    int IndexOfDebt(const TLoanClass* debt) const;  // -1 when absent
    // A debt from the entry fields (rate and minimum percentage from percent), dated on the buffer's
    // dates, appended to Debts.
    TLoanClass& AddDebt();
    // Removes the debt at SelectedDebt when it is in range; the last one gone resets the plan.
    void DeleteDebt();
    void ClearDebts() { Debts.Clear(); }
    // "A. All Debts", then "B. <description>", "C. ...", ... (after "Z": "AA", "AB", ...). False for no
    // list; else true when there is a debt.
    bool GetDebtNames(std::vector<std::string>* names) const;

    // Writes the document; raises EDocumentError when it cannot. "Last.dr" goes to the settings folder.
    void WriteDocument(const std::string& fileName) const;
    bool SaveToFile(const std::string& fileName) const;  // false when the write failed
    void SaveLastCalculation() const;
    std::string LastCalculationFile() const;
    // Reads a document whole and only then takes it (debts, checks, header, the account record); a file
    // the reader refuses or holding debts that cannot be amortised (rates over 1,000 %, amounts that are
    // not finite, negative or beyond 1e12, over 10,000 debts) raises schedule error 1044 and changes
    // nothing. Method, ExtraPayments, Reinvest and ConsolidationOption follow the document's checks.
    bool LoadFromFile(const std::string& fileName);

    // ---- 14.102: payoffs ----
    // Every debt at its current payment, term solved. Engine errors reach the caller.
    void AmortizeDebts(TLoansList& list);
    // Every debt on the minimum-payment series (its current payment when both minimums are 0).
    void AmortizeDebtsMinimum(TLoansList& list);
    // Every debt over its PeriodsToPayoff, payment solved.
    void AmortizeDebtsFixedTerm(TLoansList& list);
    // One run at the current payment, nothing kept: raises what the engine raises.
    void TestAmortizeDebt(const TLoanClass& debt);
    // Amortises Debts (minimum or current payments) and sets TotalPeriods and the current totals.
    void CalculateCurrentPayback();
    std::int32_t LongestCurrentTerm() const { return Debts.LongestTerm(); }
    std::int32_t LongestLevelTerm() const { return LevelDebts.LongestTerm(); }
    std::int32_t LongestExtraTerm() const { return ExtraDebts.LongestTerm(); }
    std::int32_t LongestGoalTerm() const { return GoalDebts.LongestTerm(); }
    // The payoff rows of debt `index` of a list; nullptr outside the list or for a debt without rows.
    const TTransactionsList* GetCurrentRows(int index) const { return rowsOf(Debts, index); }
    const TTransactionsList* GetLevelRows(int index) const { return rowsOf(LevelDebts, index); }
    const TTransactionsList* GetConsolidatedRows(int index) const { return rowsOf(ConsolidatedDebts, index); }
    const TTransactionsList* GetExtraRows(int index) const { return rowsOf(ExtraDebts, index); }
    const TTransactionsList* GetGoalRows(int index) const { return rowsOf(GoalDebts, index); }

    // ---- 14.103: plans ----
    // ReinvestmentGainValue = 0, then the current payback (CurrentPaybackOnly) or the plan. Raises 1051
    // for a debt with no balance or payment or a value that is not finite, 1038 for a goal text that is
    // not "mm/yyyy" after the first payment month, and the engine's errors.
    void Calculate();
    void CalculatePlan();
    void LevelPayment(TLoansList& list);  // 1003 for an empty list
    void Consolidate(TLoansList& list);
    void CalculateExtraPayments(TLoansList& list);
    // The level plan with extra amounts: the outlay stays level plus the month's extra, which goes with every
    // payment set free to the first debt of the payoff order still owing. 1003 for an empty list.
    void LevelPaymentWithExtras(TLoansList& list);
    void FillExtraPayments(const TLoansList& list);
    void MeetGoal(TLoansList& list);
    void CalculateReinvestmentGain(const TLoansList& current, const TLoansList& plan);
    // False (nothing changed) for a method outside 0..8.
    static bool SortByPriority(int method, TLoansList& list);
    // Sorts Debts by PriorityPayOffMthd and numbers Priority 1..n; under User Override the user's numbers
    // decide (unnumbered last). False for a method outside 0..8.
    bool ApplyPriority();
    // Sorts Debts by a grid column (0 description .. 5 priority) in the direction of SortOrder; false for
    // another column.
    bool SortByColumn(int column);
    // The new loan of the consolidation result in a list (ConsolidatedDebts or ExtraDebts), else -1.
    int NewLoanIndex(const TLoansList& list) const;

    // ---- 14.104: display rows and texts ----
    // Rows of one debt (index into the chosen list) or all debts into ScheduleRows and the destination;
    // the kind's result texts; the report object's lists. Nothing happens for a debt without rows.
    // selectorLines are the GetDebtNames lines.
    void FillDebtSchedule(int index, debt_schedule::TDebtScheduleKind kind, debt_schedule::TScheduleList* destination,
                          TReportDebtAdviser& report, const std::vector<std::string>& selectorLines);
    void FillAllDebtsSchedule(debt_schedule::TDebtScheduleKind kind, const std::vector<std::string>& selectorLines,
                              debt_schedule::TScheduleList* destination, TReportDebtAdviser& report);
    // The last filled rows as tab-separated CR LF text (the window puts it on the clipboard).
    std::string CopyToClipboard() const;
    // The header texts of the reports; the prepared-on date is `today`.
    void FillReportHeader(TReportDebtAdviser& report, TDateTime today = platform::calendar::today());
    // "Level Payment", "Goal" or "Consolidation"; another Method keeps the text of the last call.
    std::string MethodName();
    // "MM/YYYY" of BalanceDate advanced by n months (n <= 0: the balance month).
    std::string PeriodDateText(int n) const;
    // The comprehensive report's schedules: current payback and plan of all debts (the new loan under
    // consolidation) into the report object; CurrentPaybackOnly is put back.
    void PrepareReportSchedules(TReportDebtAdviser& report, const std::vector<std::string>& selectorLines);

    // ---- 14.109: report data ----
    // The month-by-month table of the current payback (paybackView) or of the plan; lines by date.
    TMonthlyTransactionslist BuildMonthlyPaymentTable(bool paybackView, const std::vector<std::string>& selectorLines,
                                                      TReportDebtAdviser& report) const;
    // A variable of a report, names in any case; empty for a name the report does not answer.
    std::optional<platform::report::Value> ReportAnswer(TDebtReport kind, std::string_view variable,
                                                        const TDebtReportRequest& request,
                                                        const TReportDebtAdviser& report) const;
    // The row variables ("period", "paymentRS", ...) of one record of a schedule dataset.
    std::optional<platform::report::Value> ScheduleRowAnswer(TDebtReport kind, std::string_view variable,
                                                             std::size_t record, const TDebtReportRequest& request,
                                                             const TReportDebtAdviser& report) const;
    // The debt variables ("DebtDes", "DebtInt", ...) of one record of the debt dataset.
    std::optional<platform::report::Value> DebtAnswer(TDebtReport kind, std::string_view variable,
                                                      std::size_t record, const TReportDebtAdviser& report) const;
    // The month-table variables ("name", "Jan" .. "Dec") of one line.
    static std::optional<platform::report::Value> MonthTableAnswer(std::string_view variable, std::size_t record,
                                                                   const TMonthlyTransactionslist& table);
    // The report's datasets over copies of the report object's lists (and the month table for P), each
    // with the band it binds to.
    std::vector<std::pair<platform::report::Dataset, std::string>> ReportDatasets(
        TDebtReport kind, const TReportDebtAdviser& report, const TMonthlyTransactionslist* table = nullptr) const;
    // Chart1 (months) and Chart2 (interest, "#,###"): the current payback's and the plan's value texts.
    std::array<std::string, 2> ChartValues(int chart) const;
    // Which template objects the preview shows: the alternate-colour memos and "PageFooter2".
    static std::vector<std::pair<std::string, bool>> PreviewVisibility(TDebtReport kind,
                                                                       const TDebtReportRequest& request,
                                                                       bool printPreparedFor);
    // Page 5 of the comprehensive report: the reinvestment page.
    static bool ShowReinvestmentPage(const TDebtReportRequest& request);

private:
    static const TTransactionsList* rowsOf(const TLoansList& list, int index);
    // The per-debt engine run on the buffer's event list; returns the engine for its results. A remainder of
    // a cent or more is paid a month later (Balloon) unless the caller keeps the term (Last Payment).
    std::unique_ptr<TCash_Schedule_Normal> runEngine(const TLoanClass& debt, bool keepOverpaidRows,
                                                     std::uint8_t rounding = roBalloon);
    void addBalanceEvent(const TLoanClass& debt);
    TCashInputClass* addPaymentEvent(double amount, TDateTime date, int count, bool unknown);
    void readPayoff(TLoanClass& debt, TCash_Schedule_Normal& engine, bool readCount);
    void checkDebts(const TLoansList& list) const;
    void readGoalText();
    void totalPlan(const TLoansList& list);
    const TLoansList* planList() const;
    const TTransactionsList* scheduleRowsFor(debt_schedule::TDebtScheduleKind kind, int index) const;
    const TLoansList* allDebtsList(debt_schedule::TDebtScheduleKind kind) const;
    std::vector<int> enteredPositions(const TLoansList& list) const;
    std::string letterOf(const std::vector<std::string>& selectorLines, int entered) const;
    std::vector<std::string> lettersOf(const TLoansList& list, const std::vector<std::string>& selectorLines) const;
    // Where the plan list holds the entered debt at index (the new loan for a debt consolidated), else -1.
    int planPositionOf(const TLoansList& plan, int index) const;
    void writeResultTexts(debt_schedule::TDebtScheduleKind kind, long double ratePercent, int periods,
                          double payment, double principal, double interest);
    // The report list the fills write: the plan's in the comprehensive report's plan phase.
    TTransactionsList& reportRows(TReportDebtAdviser& report) const;
    // The payoff rows (when given), the investment rows and the debts to the report; the display rows to
    // the destination.
    void handOverRows(const TTransactionsList* rows, debt_schedule::TScheduleList* destination,
                      TReportDebtAdviser& report) const;

    const TLoanClass* consolidatedLoan_ = nullptr;  // the new loan in ConsolidatedDebts
    const TLoanClass* extraNewLoan_ = nullptr;      // and in ExtraDebts
};
