// The budget calculator's model: one household year kept twice, projected and actual, twelve months of 31
// expense lines in six groups and 6 income lines each; the window's view of one month, the editable line
// captions and prompts, the start options, the documents and prompt files, the clipboard text and the three
// printed reports. Months are numbered 0 (January) to 11 (December); a month's kind is `actual`.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/common_classes.h"
#include "documents/business_depreciation_records.h"
#include "documents/calculator_rows.h"
#include "documents/tlyra_xml_classes.h"
#include "equations/general_equations.h"
#include "platform/page_writer.h"
#include "shell/start_switches.h"

class TAppInfoXML;

// The 37 lines in the order of the month record, the equation and every copy routine.
enum TBudgetLine : int {
    blMortRentPmt, blPropTaxes, blHouseIns, blUtilities, blTele, blHouseMaintenance, blFurniture,
    blCarPmts, blGas, blCarInsLicense, blCarRepairs, blOtherTrans,
    blHealthIns, blMeds, blDocDentistFees, blPersonalGroom,
    blGroceries, blRestaurants, blClothes,
    blVacations, blClubs, blEntertainment, blEntertaining, blEducation, blBabysitting,
    blLifeIns, blLoanPmts, blCharity, blVises, blMisc, blInvestments,
    blSaleries, blPensions, blInterestInc, blRealEstateInc, blOtherInc, blLoanAdvances,
    kBudgetLines
};
inline constexpr int kBudgetExpenseLines = blSaleries;  // lines 0-30 are expenses, 31-36 income

// The twelve totals of a month record, after its 37 amounts.
enum TBudgetTotal : int {
    btIncomeTotal = kBudgetLines, btIncomeSummary, btShelterTotal, btTransportTotal, btPersonalCareTotal,
    btFoodTotal, btRecreationTotal, btOtherExpensesTotal, btOtherExpenseSummary, btExpMonTotal, btExpenseSummary,
    btDiffTotal
};
// The three money texts of a month record.
enum TBudgetText : int { bxTotalMonExp, bxTotalMonInc, bxSurplusDeficit };

// The line groups, as the window's boxes and the reports' totals show them.
enum TBudgetGroup : int { bgShelter, bgTransport, bgHealth, bgFood, bgRecreation, bgOther, bgIncome, kBudgetGroups };

struct TBudgetLineInfo {
    const char* Name;     // the field, edit (with "oed") and element name: "MortRentPmt"
    const char* Caption;  // built-in caption (translatable, "&" an accelerator, "&&" a literal "&")
    const char* Prompt;   // built-in prompt: the caption except for Misc
    TBudgetGroup Group;
    const char* PromptEdit;  // the prompt edit's name
};
const std::array<TBudgetLineInfo, kBudgetLines>& BudgetLines();

struct TBudgetGroupInfo {
    int First, Last;  // lines
    const char* Name;     // the box: "bxShelter"
    const char* Caption;  // "Shelter"
    const char* TotalCaption;  // the reports' group total: "Shelter Total:" (empty for income)
    TBudgetTotal Total;
};
const std::array<TBudgetGroupInfo, kBudgetGroups>& BudgetGroups();

// A caption as the clipboard and the reports print it: its accelerator mark removed (and the literal
// "&&" of the three lines whose built-in text holds both made one "&").
std::string BudgetPrintCaption(int line, const std::string& caption);

// Whole percent of actual against projected, halves to even; 0 when projected is 0.
int ActualPercentOfProjected(long double actual, long double projected);
// Whether a phone text holds a character once its first two "-" are removed and it is trimmed.
bool PhoneTextPresent(const std::string& text);

// What the printed reports take from the settings and the session.
struct TBudgetPrintSettings {
    const platform::print::TextMetrics* Metrics = nullptr;  // null: a monospace stand-in
    std::string FontName = "Courier New";
    int FontSize = 10;
    std::string Preparer;  // "Prepared By:"
    std::string Today;     // "Prepared On:", in the display date format
};

// The print dialog's choices, kept in the window's instance section ("Budget1"): which months (From and To are
// month numbers 1-12) and which kind of budget.
struct TBdgPrintChoices {
    bool CurrentMonth = true, MonthRange = false, AllMonths = false;
    int FromMonth = 1, ToMonth = 12;
    bool ProjectedBud = false, ActualBudget = false, BothBudget = true;
    // A stored value that is no choice (edited by hand, damaged) keeps the default.
    void Read(TAppInfoXML& store, const std::string& section);
    void Write(TAppInfoXML& store, const std::string& section) const;
    bool operator==(const TBdgPrintChoices&) const = default;
};

class TbufBudget {
public:
    static constexpr int kMonths = 12;
    static constexpr std::size_t kShortPrompt = 30, kMonthText = 18, kText = 255;

    // Reads the options from section "Budget" of store (may be null) and the start-up prompts.
    explicit TbufBudget(TAppInfoXML* store = nullptr);

    // ---- The month shown ----
    const TcalcBudgetTransferRec& Transfer() const { return transfer_; }
    // Totals the transfer record's 37 amounts into the month record of that kind, with its money texts.
    // A month outside 0-11 raises the range error with nothing changed.
    void Calculate(bool actual, int month);
    // Copies the month's 37 amounts and three texts into the transfer record; returns the month.
    const TBudgetData& SelectMonth(bool actual, int month);
    void StoreMonth(bool actual, int month);
    void ExpensesToMonth(TBudgetData& month) const;
    void ExpensesFromMonth(const TBudgetData& month);
    void IncomeToMonth(TBudgetData& month) const;
    void IncomeFromMonth(const TBudgetData& month);
    // One half (income or expenses) of the prior month (December for January) into the month; no totals.
    void DupePriorMonth(int month, bool actual, bool income);
    // Zeroes one month of both kinds, or all 24; their texts become the money text of 0.
    void ClearMonths(bool all, int month);
    // Puts back a month record taken with Month (an undone reset); a month outside 0-11 raises the range error.
    void RestoreMonth(bool actual, int month, const TBudgetData& data) { this->month(actual, month) = data; }
    void ClearTransferAmounts();
    void SetAmounts(const TcalcBudgetTransferRec& rec);
    void GetAmounts(TcalcBudgetTransferRec& rec) const;
    void GetCaptions(TcalcBudgetTransferRec& rec) const;
    void AssignTransferRec(const TcalcBudgetTransferRec& rec) { transfer_ = rec; }
    void SetPublisherDefaults();
    // Totals every month of both kinds from its own amounts.
    void CalculateAll();

    const TBudgetData& Month(bool actual, int month) const;
    const TBudgetMonths& Months(bool actual) const { return actual ? actual_ : projected_; }

    // ---- Prompts and captions ----
    void PromptsToCaptions();
    void SetPrompts(const TcalcBudgetPromptsTransferRec& rec);  // the short prompts
    void GetPrompts(TcalcBudgetPromptsTransferRec& rec) const;
    void GetDefaultPrompts(TcalcBudgetPromptsTransferRec& rec) const;  // the long prompts
    const TcalcBudgetPromptsTransferRec& Prompts() const { return prompts_; }
    // The options' prompt file when it yields prompts, else the built-in prompts.
    void LoadPrompts();

    // ---- Options ----
    void SetOptionDefaults();
    void SetOptions(const TcalcBudgetOptionsTransferRec& rec) { options_ = rec; }
    void GetOptions(TcalcBudgetOptionsTransferRec& rec) const { rec = options_; }
    const TcalcBudgetOptionsTransferRec& Options() const { return options_; }
    // The five start switches of the options as one record.
    TStartSwitches StartSwitches() const;
    void SetStartSwitches(const TStartSwitches& s);
    void ReadOptions(const std::string& section);
    void WriteOptions(const std::string& section) const;

    void SetTitle(std::string title) { Title = std::move(title); }
    // LastMonth (last) or FirstMonth; a month outside 0-11 raises the range error.
    void SetMonthRange(bool last, int month);
    // Sums the months first..last of a kind into its work record (none when last < first).
    void SumMonths(int first, int last, bool actual);
    const TBudgetData& Work(bool actual) const { return actual ? workActual_ : workProjected_; }

    // ---- Documents (raise 601 for a file that is none, with nothing changed) ----
    void SaveFile(const std::string& fileName) const;
    void LoadFile(const std::string& fileName);
    void SavePromptFile(const std::string& fileName);
    void LoadPromptFile(const std::string& fileName);

    // ---- Output ----
    // One month (or all twelve), projected and actual, as CR LF text.
    std::string CopyToClipboard(bool all, int month) const;
    // The monthly report as ReportRange, ReportKind, CurrentMonth, FirstMonth, LastMonth and PrintTitlePage
    // say; a month outside 0-11 raises the range error before anything is drawn.
    platform::print::PageDocument PrintBudget(const TBudgetPrintSettings& print);
    // FirstMonth to LastMonth of one kind with the running balance from InitialCashOnHand.
    platform::print::PageDocument PrintCashFlows(bool actual, const TBudgetPrintSettings& print);
    // Projected against actual over FirstMonth to LastMonth.
    platform::print::PageDocument PrintSavingsLoanSummary(const TBudgetPrintSettings& print);

    // ---- Report state ----
    double InitialCashOnHand = 0;  // the cash flows' opening balance; kept in memory only
    std::uint8_t ReportSide = 0;   // 0 projected, 1 actual
    std::uint8_t ReportRange = 0;  // 0 current month, 1 FirstMonth..LastMonth, 2 all
    std::uint8_t ReportKind = 0;   // 0 actual, 1 projected, 2 both
    std::uint8_t CurrentMonth = 0;
    std::int32_t FirstMonth = 0, LastMonth = 11;
    bool PrintTitlePage = false;
    std::string Title;
    std::string Section = RowSection("TcalcBudget");

private:
    TBudgetData& month(bool actual, int m);
    void calculateRecord(TBudgetData& rec) const;
    void clearRecord(TBudgetData& rec) const;
    TBudgetFileHeader header() const;
    void takeHeaderAsCaptions(const TBudgetFileHeader& h);

    // The report pages.
    void titlePage(platform::print::PageWriter& w, const TBudgetPrintSettings& print) const;
    void pageHeader(platform::print::PageWriter& w, bool newPage, const TBudgetPrintSettings& print) const;
    void pageFooter(platform::print::PageWriter& w, const TBudgetPrintSettings& print) const;
    void monthPage(platform::print::PageWriter& w, int m, const TBudgetData& rec, const TBudgetData* compare) const;

    TAppInfoXML* store_;
    TcalcBudgetTransferRec transfer_;
    TcalcBudgetOptionsTransferRec options_;
    TcalcBudgetPromptsTransferRec prompts_;
    TBudgetMonths projected_, actual_;
    TBudgetData workProjected_, workActual_;
    mutable TTlyraFileReadWrite document_;
};

// The budget of a window, over the program's settings store, under the document window's names
// (shell/document_buffer.h). The last budget is the autosave document, so the settings hold no inputs of their
// own; the Options page has no local defaults.
class TbufBudgetDocument : public TbufBudget {
public:
    TbufBudgetDocument();

    void LoadOptions() { ReadOptions(Section); }
    void SaveOptions() const { WriteOptions(Section); }
    TStartSwitches Switches() const { return StartSwitches(); }
    void SetSwitches(const TStartSwitches& s) { SetStartSwitches(s); }
    void LoadLastCalc() {}
    void SaveLastCalc() const {}
    void SaveToFile(const std::string& fileName) const { SaveFile(fileName); }
    bool LoadFromFile(const std::string& fileName)
    {
        LoadFile(fileName);
        return true;
    }
    // Every month of both kinds empty; the captions and prompts stay.
    void InitTransferRec()
    {
        ClearMonths(true, 0);
        ClearTransferAmounts();
    }
    void InitOptionsRec() { SetOptionDefaults(); }
    void ApplyLocalDefaults() {}
    void ApplyGlobalDefaults() {}
    // Another window's last calculation: its captions and the month it showed; this window keeps its months.
    void StartFrom(const TbufBudgetDocument& other) { AssignTransferRec(other.Transfer()); }
};
