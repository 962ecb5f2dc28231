// The goal planning adviser's model: a savings phase (a starting value, then periodic investments that
// may grow each year) funding a withdrawal phase (periodic withdrawals that may grow with inflation,
// optionally after years of interest-only withdrawals), each with its own rate and compounding.
//
// Calculate turns the plan into rows of the schedule engine (investments are loan-type rows, withdrawals
// payment-type rows, a different withdrawal rate a rate change), lets the engine solve the one value the
// user left at 0, writes it back into the plan and relabels the schedule rows. Plan years (twelve months
// ending in the month the investing starts) divide the rows for the grid, the charts and the report.
//
// Rates in the plan are percent; the engine gets fractions. Dates are day numbers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cash_buffer.h"
#include "core/cash_schedule.h"
#include "documents/calculator_rows.h"
#include "documents/matrix_option_bond_records.h"
#include "platform/coded_exception.h"
#include "platform/report/prepared_report.h"
#include "platform/types.h"
#include "shell/document_buffer.h"

class TAccountInfo;
class TAppInfoXML;
class TReportGoalPlanning;
class TTlyraFileReadWrite;

// The settings section of the adviser's last inputs and options (the document commands keep the recent
// files there too).
inline const char* const kGoalPlanningSection = RowSection("TadvGoalPlanning");

// Too many unknown values; the message lists them. Carries no code of its own.
class EGoalPlanningException : public ECodedException {
public:
    explicit EGoalPlanningException(const std::string& message) : ECodedException(0, message) {}
};

// What the last calculation solved.
enum class EGoalUnknown : std::uint8_t {
    Nothing = 0,  // a projection
    SavingsRate = 1,
    StartingValue = 2,
    DepositAmount = 3,
    DepositCount = 4,
    WithdrawalRate = 5,
    WithdrawalAmount = 6,
    WithdrawalCount = 7,
};

// Event kinds of the schedule rows as the adviser reads them.
enum : std::uint8_t { gekRateChange = 0, gekDeposit = 1, gekWithdrawal = 2 };

// The start-value switches and the default frequencies of the Options page (indexes into the payment
// frequency names).
struct TadvGoalPlanningOptionsTransferRec {
    bool DefaultLastenteredcalculation = true;
    bool DefaultDefaults = false;
    bool DefaultLocal = false;
    bool DefaultGlobal = false;
    bool DefaultPublishers = true;
    std::string lDefaultWithdrawalCaption;
    std::string lDefaultDepositCaption;
    std::int32_t DefaultcbxCmpWithdrawalXferIndex = 1;  // Weekly; a payment frequency despite its name
    std::string DefaultcbxCmpWithdrawalXferText;
    std::vector<std::string> DefaultcbxCmpWithdrawalItems;
    std::int32_t DefaultcbxDepositXferIndex = 1;
    std::string DefaultcbxDepositXferText;
    std::vector<std::string> DefaultcbxDepositItems;
    bool operator==(const TadvGoalPlanningOptionsTransferRec&) const = default;
};

// The labels of the window, by control: the caption field is the control's name + "Caption".
enum EGoalCaption : int {
    gcAssumeInfo1, gcAssumeInfo2, gcAvgDepositIncrease, gcAdjustInitInvest, gcEstimatedAnnualInflationRate,
    gcAdjustAllwithdrawals, gcWithdrawInterestOnly, gcAfterInterestOnlyWithdrawals, gcAssumeInfo3, gcAssumeInfo5,
    gcAssumeInfo4, gcSetupGoalInfo1, gcSetupGoalInfo2, gcPeriodicWithdrawalAmt, gcWithdrawal,
    gcWithdrawalRateofReturn, gcCmpWithdrawal, gcWithdrawalStartDate, gcYearsUntilWithdrawalStarts,
    gcNumberofWithdrawals, gcSetupGoalInfo3, gcSetupGoalInfo4, gcSetupGoalInfo5, gcCreateSavingPlanInfo1,
    gcCreateSavingPlanInfo2, gcPV, gcPeriodicDepositAmt, gcDeposit, gcSavingRateOfReturn, gcSavingsCmpPYR,
    gcDepositsStartOnDate, gcNumberofDeposits, gcInvestUntilWithdrawal, gcCreateSavingPlanInfo3,
    gcCreateSavingPlanInfo4,
    kGoalCaptionCount
};
struct TGoalCaptionEntry {
    const char* Control;  // "lPV"
    const char* Text;     // untranslated
};
const std::array<TGoalCaptionEntry, kGoalCaptionCount>& GoalCaptionTable();

// The six choice boxes.
enum EGoalChoice : int { gchAfterInterestOnly, gchWithdrawal, gchCmpWithdrawal, gchDeposit, gchSavingsCmp,
                         gchInvestUntil, kGoalChoiceCount };

// The window's record: the plan's values, the translated captions and the item lists of the six choices.
struct TGoalPlanningWindowRecord {
    TAdvGoalPlanningTransferClass Values;
    std::array<std::string, kGoalCaptionCount> Captions;
    std::array<std::vector<std::string>, kGoalChoiceCount> Items;
};

class TbufGoalPlanning : public TCash_Buffer, public TBufferSettings {
public:
    TAdvGoalPlanningTransferClass Plan;  // every input; Calculate writes the solved value back
    TadvGoalPlanningOptionsTransferRec Options;
    TTransactionsList ScheduleRows;  // the computed schedule, copied out of the engine
    long double SolvedValue = 0;
    std::uint8_t DepositFrequency = 6;   // payment frequency code (index + 1)
    std::uint8_t SavingsCompounding = 1;  // compounding code
    double Rate = 0;  // savings rate in percent before the engine runs, its annual rate (fraction) after
    bool SavingsRateUnknown = false;
    std::string Title;
    std::string Message;  // the too-many-unknowns text of the last calculation
    EGoalUnknown UnknownKind = EGoalUnknown::Nothing;
    std::int32_t RangeFirst = 0, RangeLast = -1;  // 0-based schedule positions the window shows
    std::int32_t PlanYearStartMonth = 12;
    std::string Section = kGoalPlanningSection;

    // today: the creation day the publisher dates are counted from.
    explicit TbufGoalPlanning(TDateTime today);
    // Today's plan, its last inputs and options in the program's store.
    TbufGoalPlanning();
    ~TbufGoalPlanning() override;

    // ---- records ----
    void ResetPlan();
    void ResetOptions();
    void ApplyDefaultFrequencies();  // the "Local" start values: the two default frequencies
    void ApplyGlobalDefaults() {}    // this adviser has no global defaults
    void InitTransferRec() { ResetPlan(); }
    void InitOptionsRec() { ResetOptions(); }
    void ApplyLocalDefaults() { ApplyDefaultFrequencies(); }
    TStartSwitches Switches() const { return StartSwitchesOf(Options); }
    void SetSwitches(const TStartSwitches& s) { SetStartSwitches(Options, s); }
    // A second window takes the plan of the last one calculated.
    void StartFrom(const TbufGoalPlanning& other) { Plan = other.Plan; }
    void GetTransfer(TAdvGoalPlanningTransferClass& record) const { record = Plan; }
    void SetTransfer(const TAdvGoalPlanningTransferClass& record) { Plan = record; }
    static void CopyTransferValues(const TAdvGoalPlanningTransferClass& source,
                                   TAdvGoalPlanningTransferClass& destination) { destination = source; }
    // Captions (translated), item lists and the values.
    void GetPrompts(TGoalPlanningWindowRecord& record) const;
    void GetOptions(TadvGoalPlanningOptionsTransferRec& record) const;
    void SetOptions(const TadvGoalPlanningOptionsTransferRec& record);
    const std::vector<std::string>& PaymentFrequencies() const { return paymentNames_; }
    const std::vector<std::string>& CompoundingNames() const { return compoundingNames_; }
    const std::vector<std::string>& NoYes() const { return noYesNames_; }
    void SetTitle(const std::string& text) { Title = text; }
    TDateTime Today() const { return today_; }

    // ---- calculation ----
    // Needs Plan set. Solves the one unknown, writes it into Plan and fills ScheduleRows. Raises
    // EGoalPlanningException (too many unknowns) or the engine's ECashScheduleException; on either the
    // plan and the schedule rows are as they were.
    void Calculate();
    // When the withdrawals start and how many investments lead up to them, as Calculate reads them from Plan:
    // the years box, else the date box, else the projected number of investments. Investments is 0 when Plan
    // leaves it to be solved; it can lie outside what Calculate accepts.
    struct TTiming {
        TDateTime WithdrawalStart = 0;
        int Investments = 0;
    };
    TTiming Timing() const;
    int AddGoalRow();
    // Removes the rows where nothing happens (the balance unchanged and no payment, the last row
    // excepted) and labels the rest: "Init/01", then number/year, restarting at each change of kind.
    void RelabelScheduleRows();
    int ScheduleRowCount() const { return ScheduleRows.Count(); }
    TTransactionClass* ScheduleRow(int position) const;  // 1-based; nullptr outside
    // 0-based position of the first withdrawal row; -1 when there is none.
    int FirstWithdrawalRow() const;
    void ResetScheduleRange();
    // The rows of the plan year that begins on the first of `month` in `year`; an empty plan year gives
    // RangeLast = RangeFirst - 1.
    void SetScheduleRangeForYear(int month, int year);
    void AssignPlanYears();  // into TTransactionClass::Extra32
    void TagPlanYear(int month, int year);

    // The year tabs: the full calendar year each plan year ends in, the investing phase's then the
    // withdrawal phase's (a year can be in both). Empty without an investing row.
    std::vector<int> PlanYearTabs() const;
    // The month and year a tab's plan year begins in.
    static void PlanYearOfTab(int startMonth, int tabYear, int& month, int& year);

    // ---- documents and settings ----
    bool SaveToFile(const std::string& fileName, TTlyraFileReadWrite& files) const;
    // False (nothing changed) when the file is not a goal plan of version 1.0, cannot be read, or holds
    // values out of range; on true the plan, the schedule rows and the account record are the file's.
    bool LoadFromFile(const std::string& fileName, TTlyraFileReadWrite& files);
    // The document through the program's reader and writer: Save raises when the file was not written.
    void SaveToFile(const std::string& fileName) const;
    bool LoadFromFile(const std::string& fileName);
    // The last inputs and options under the section, in the buffer's store (TBufferSettings) or the one given.
    // A stored value the plan cannot hold keeps the plan's.
    void LoadLastCalc() { LoadSettings(settings(), Section); }
    void SaveLastCalc() const { SaveSettings(settings(), Section); }
    void LoadOptions() { LoadOptions(settings(), Section); }
    void SaveOptions() const { SaveOptions(settings(), Section); }
    void LoadSettings(ISSSettings& store, const std::string& section);
    void SaveSettings(ISSSettings& store, const std::string& section) const;
    void LoadOptions(ISSSettings& store, const std::string& section);
    void SaveOptions(ISSSettings& store, const std::string& section) const;
    void LoadSettings(TAppInfoXML& store, const std::string& section);
    void SaveSettings(TAppInfoXML& store, const std::string& section) const;
    void LoadOptions(TAppInfoXML& store, const std::string& section);
    void SaveOptions(TAppInfoXML& store, const std::string& section) const;

    // ---- texts (CR LF lines) ----
    std::string AssumptionsText() const;
    std::string ScheduleText() const;  // the assumptions, then the schedule table

    // ---- report ----
    // The report's record: the rows up to the first withdrawal and the rest, the plan's texts, the page
    // texts and, with printDetails, the client's block and what the plan is for.
    void BuildReportData(TReportGoalPlanning& report, TDateTime today, const TAccountInfo& account, bool printDetails,
                         const std::string& planFor) const;
    // Tags the plan years and lays out "goal_planning.fr3" (or the given template); shaded shows the row
    // shading. Raises the report engine's error when the template cannot be read.
    platform::report::PreparedReport PrepareReport(TDateTime today, const TAccountInfo& account, bool printDetails,
                                                   const std::string& planFor, bool shaded,
                                                   const std::string& templateFile = {});

    // The schedule rows as a document stores them.
    TGoalPlanRows DocumentRows() const;

private:
    TDateTime today_;
    std::vector<std::string> paymentNames_, compoundingNames_, noYesNames_;
    TBufferInputClass* current_ = nullptr;
    void appendText(const std::string& text);
    void relabel(std::vector<TTransactionClass*>& rows) const;
    int firstRowOnOrAfter(TDateTime day) const;
};

// What a numeric input of a plan takes: its digits before and after the point, and whether it takes a value
// below zero. The window makes its fields to these and a document's values are taken within them, so that
// whatever a field accepts a document keeps.
struct TGoalInputShape {
    int digits;
    int decimals;
    bool negatives;
    // The largest value of the shape (its smallest is the negative of it, or 0).
    long double Largest() const;
};
inline constexpr TGoalInputShape kGoalAmountShape{9, 2, true};    // the three amounts
inline constexpr TGoalInputShape kGoalPercentShape{3, 2, true};   // the deposit increase and the inflation
inline constexpr TGoalInputShape kGoalRateShape{3, 4, true};      // the two rates of return
inline constexpr TGoalInputShape kGoalYearsShape{5, 0, false};    // interest-only years, years until withdrawals
inline constexpr TGoalInputShape kGoalCountShape{4, 0, false};    // the numbers of deposits and withdrawals

// The plan's values checked for what its fields and a document hold: indexes inside their lists, amounts,
// percents and counts within their fields (or what a calculation writes back into them), dates in 1900-9999.
// A plan within them opens; one the calculation cannot take says so when it is calculated.
bool GoalPlanValuesInRange(const TAdvGoalPlanningTransferClass& plan);
