// Plain records shared by several calculators, their documents and reports: the preparer's details, the
// debts of the debt adviser with their sorts and totals, the loan description of the schedule calculators,
// dated cash flows, and the small rows of the series and bond calculators.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

class TTransactionsList;  // the schedule engine's output rows (cash_schedule)

// The text without the first occurrence of c; unchanged when c does not occur. Used with '&' to turn a
// caption into a printed or copied label.
std::string DeleteChar(char c, std::string_view text);

// Cuts a text to at most max characters (UTF-8 aware), as the fixed-width fields of the records hold it.
std::string ShortString(const std::string& text, std::size_t max);

// The preparer's or borrower's details printed in report headers; one global instance (AccountInfo()).
class TAccountInfo {
public:
    std::string ID, FName, Initial, LName, Business, Adrs1, Adrs2, City, Zip, Country, Phone1, Phone2, Extn,
        State;

    // One field: its member, its width and its settings key (empty where the field is not stored).
    struct Field {
        std::string TAccountInfo::*member;
        std::size_t maxLength;
        const char* settingsKey;
        const char* elementName;
    };
    static const std::array<Field, 14>& Fields();

    TAccountInfo() = default;
    // Copies every field of the source when one is given.
    explicit TAccountInfo(const TAccountInfo* source);

    // Cuts every field to its width; the settings reader and the account dialog call it after filling.
    void ClipToWidths();

    bool operator==(const TAccountInfo&) const = default;
};

// The program's one account record, created empty on first use.
TAccountInfo& AccountInfo();

// One debt of the debt adviser.
class TLoanClass {
public:
    std::string Description;
    double Balance = 0;
    double PaymentCount = 0;           // the engine's payment count of the last payoff, a real number
    double FinalPaymentReduction = 0;  // what the last payment of the payoff was cut by (0 = not cut)
    int32_t PeriodsToPayoff = 0;       // below 1 = not yet computed
    uint8_t CompoundingFrequency = 6;        // Monthly
    uint8_t PaymentFrequency = 6;
    TDateTime FirstPaymentDate = 0;  // the balance date: the payoff's first (balance) row
    TDateTime NextPaymentDate = 0;   // the first payment, a month after the balance date
    double TotalPaid = 0, TotalInterest = 0, TotalPrincipal = 0;  // totals of the payoff schedule
    double MinimumPmt = 0;
    double MinimumPmtPrcnt = 0;  // fraction of the balance
    std::vector<double> Rates{0.0};     // annual rate(s) in percent
    std::vector<double> Payments{0.0};
    bool ChkMinPmt = false;
    // Schedule rows of this debt's payoff (the balance row first), filled by the adviser; never null.
    // A copy of the debt shares them: they are replaced whole (or emptied by ClearPayoffRows), never
    // edited in place.
    std::shared_ptr<TTransactionsList> PayoffRows;
    int32_t Priority = 0;  // payoff order, 1 first
    int32_t PmtDueDay = 0;

    // Defaults: monthly frequencies, first payment on the 15th of the current month, next one a month later.
    TLoanClass();
    // Defaults, then every field of the source when one is given, sharing its payoff rows.
    explicit TLoanClass(const TLoanClass* source);
    // No payoff rows, without touching the rows a copy of the debt may share.
    void ClearPayoffRows();

    double Rate0() const { return Rates.empty() ? 0.0 : Rates[0]; }
    double Payment0() const { return Payments.empty() ? 0.0 : Payments[0]; }
};

// The letter the adviser gives the debt at a 0-based list position: "B" for the first ("A" stands for all
// debts), on to "Z", then "AA", "AB", ... as spreadsheet columns run.
std::string DebtLetter(int position);

// The owning list of debts with its sorts and totals.
class TLoansList {
public:
    std::vector<std::unique_ptr<TLoanClass>> Items;

    int Count() const { return static_cast<int>(Items.size()); }
    TLoanClass& operator[](int i) { return *Items.at(static_cast<std::size_t>(i)); }
    const TLoanClass& operator[](int i) const { return *Items.at(static_cast<std::size_t>(i)); }
    TLoanClass& Add(std::unique_ptr<TLoanClass> loan);
    void Clear() { Items.clear(); }

    // Clears the destination and appends a copy of every debt; no destination raises schedule error 1055.
    void CopyTo(TLoansList* destination) const;

    // Each sort compares whole units of its key: keys less than one unit apart keep their order.
    void SortByTermAscending();
    void SortByTermDescending();
    void SortByRateAscending();  // on the rate in hundredths of a percent
    void SortByRateDescending();
    void SortByMinimumPaymentAscending();
    void SortByMinimumPaymentDescending();
    void SortByPaymentAscending();
    void SortByPaymentDescending();
    void SortByBalanceAscending();
    void SortByBalanceDescending();
    void SortByPriorityAscending();
    void SortByPriorityDescending();
    void SortByDescriptionAscending();  // case-insensitive
    void SortByDescriptionDescending();

    double TotalPayment() const;
    double TotalInterest() const;
    double TotalBalance() const;
    double TotalPaid() const;
    double TotalMinimumPayment() const;
    int32_t TotalPeriods() const;
    int32_t LongestTerm() const;  // 0 for an empty list

    // Cuts every debt but the top-priority one to its minimum payment and gives the savings to the first.
    // Leaves the list sorted by priority.
    void RedirectExcessToTopPriority();
};

// The loan description of the amortization and cash-flow schedule calculators, in document order. Rates
// and points are percent; the frequency bytes are the payment code (list index + 1) and the compounding
// code (list index).
class TLoanRec {
public:
    std::string LoanNo;
    long double fltPV = 0;
    uint16_t iNumPmts = 0;
    float sRate = 0;
    long double fltPmt = 0;
    TDateTime dOrgDate = 0;
    TDateTime dFirstPmtDate = 0;
    uint8_t PYR = 0, CmpPYR = 0;
    float sPoints = 0;
    uint8_t AmortMthd = 0;
    uint8_t DaysInYear = 0;  // index of the year-length table
    uint8_t PmtMthd = 0, AccelMthd = 0, PointsPaidMthd = 0, TwiceMonthlyMthd = 0, AdjustWeekendMthd = 0,
            AdjustLastMthd = 0;
    bool USRule = false;
    uint8_t LastDayMonth = 0;
    uint8_t LongInterestPmtMthd = 0, LongInterestCalcMthd = 0;    // odd-days interest: when paid, how computed
    uint8_t ShortInterestPmtMthd = 0, ShortInterestCalcMthd = 0;  // short first period: how paid, how computed
    long double fltTotalPmts = 0;
    long double fltLongOddPeriodInt = 0;
    int32_t iOddDays = 0, iIntOnlyPeriods = 0, iBalloonPeriod = 0;
    long double fltOneTimeFees = 0, fltPointsInMoney = 0;
    int32_t iTotalDaysToFirstPmt = 0, iUnitPeriodsToFirstPmt = 0;
    double fltFracPeriodsToFirstPmt = 0;
    int32_t iTotalDays = 0, iPYR = 0;
    bool ForcePmtCalc = false, RecalcPmtAfterZero = false, OptimizePmts = false;
    std::string Collateral;       // 25
    std::string BlockNo;          // 8
    std::string LotNo;            // 8
    std::string PropertyAddress;  // 40
    std::string City;             // 40
    std::string State;            // 2
    std::string Zip;              // 10
    std::string Country, OtherCollateral;
    double BalloonPmt = 0;
    int32_t CashFlowCount = 0;
    double Apr = 0;

    TLoanRec() = default;
    explicit TLoanRec(const TLoanRec* source);
    void ClipToWidths();
    bool operator==(const TLoanRec&) const = default;
};

// One dated cash flow of the IRR and NPV lists.
class TCashFlowClass {
public:
    TDateTime Date = 0;
    std::string Description;
    long double Amount = 0;

    TCashFlowClass() = default;
    TCashFlowClass(TDateTime date, long double amount, std::string description = {})
        : Date(date), Description(std::move(description)), Amount(amount) {}

    bool operator==(const TCashFlowClass&) const = default;
};
using TCashFlowList = std::vector<TCashFlowClass>;

// A value and how often it occurs: finds the most frequent payment of a schedule.
class TCountObj {
public:
    double Value = 0;
    int32_t Count = 0;
};

// One line of the debt adviser's month-by-month payment table: a debt's payments of one year.
class TMonthlyTransactionClass {
public:
    TDateTime Date = 0;
    std::string Description;
    std::array<double, 12> Amounts{};  // January first
};

class TMonthlyTransactionslist {
public:
    std::vector<std::unique_ptr<TMonthlyTransactionClass>> Items;
    void SortByDate();  // earliest first, equal dates keep their order
};

// One line handed between a series buffer and its adjust dialogs.
class TCashFlowRateRec {
public:
    std::string Label;  // Per/Yr label, at most 11 characters
    int32_t Index = 0;
    TDateTime Date = 0;
    long double Amount = 0;
    double Rate = 0;  // annual, percent
};

class TCashFlowRateClass : public TCashFlowRateRec {};

// The four tax rates of the bond with coupons.
class TTaxRateClass {
public:
    double StateIncome = 0, FedIncome = 0, StateCapGains = 0, FedCapGains = 0;
};

// ---- Header records of the calculator documents ----
// Name (at most 16 characters) and the format version, copied from the calculator's file-information row
// when a file is written and compared when one is read.
struct TCalculatorXMLHeader {
    std::string Name;
    uint8_t MajorVersion = 0;
    uint8_t MinorVersion = 0;
};

struct TFVMatrixXMLHeader : TCalculatorXMLHeader {};
struct TLoanMatrixXMLHeader : TCalculatorXMLHeader {};
struct TAnnuityMatrixXMLHeader : TCalculatorXMLHeader {};
struct TEuropianOptionsXMLHeader : TCalculatorXMLHeader {};
struct TAmericanOptionsXMLHeader : TCalculatorXMLHeader {};
struct TGoalPlanXMLHeader : TCalculatorXMLHeader {};
struct TBondWithCouponsXMLHeader : TCalculatorXMLHeader {};
// The schedule streams add their own settings as their calculators define them.
struct TAmortStreamHeader : TCalculatorXMLHeader {};
struct TAnnuityStreamHeader : TCalculatorXMLHeader {};
struct TFVStreamHeader : TCalculatorXMLHeader {};
struct TPVStreamHeader : TCalculatorXMLHeader {};

// ---- Transfer records ----
// Flat records that carry a calculator's inputs and results between its window, buffer, document and
// reports. A calculator's main record and its options record are separate objects. Each calculator adds
// the fields its inputs, options and results need; a new record starts with every field zero or empty.
// Records that a document stores are declared with their documents (documents/*_records.h), and
// the single-screen calculators' records with their buffers (calculators/loans/): one declaration each.

// The budget window's view of one month: each of the 37 lines' caption (at most 255 characters) and
// amount, in the line order of the budget buffer, and the captions and money texts of its three totals.
struct TcalcBudgetTransferRec {
    static constexpr int kLines = 37;
    std::array<std::string, kLines> Captions;
    std::array<long double, kLines> Amounts{};
    std::string TotalIncomeCaption, TotalIncomeText;
    std::string SurplusCaption, SurplusText;
    std::string TotalExpensesCaption, TotalExpensesText;
    bool operator==(const TcalcBudgetTransferRec&) const = default;
};
// The budget's start switches and its start-up prompt file (each text at most 255 characters).
struct TcalcBudgetOptionsTransferRec {
    bool LastEnteredCalculation = false;
    bool Defaults = false;
    bool Local = false;
    bool Global = false;
    bool Publishers = false;
    std::string PromptFileCaption;
    std::string PromptFile;
    bool operator==(const TcalcBudgetOptionsTransferRec&) const = default;
};
// The 37 line prompts in line order: the long prompt as last set from the built-in texts or a prompt file
// (at most 255 characters) and the short, editable one (at most 30) that documents store.
struct TcalcBudgetPromptsTransferRec {
    static constexpr int kLines = 37;
    std::array<std::string, kLines> LongPrompts;
    std::array<std::string, kLines> ShortPrompts;
    bool operator==(const TcalcBudgetPromptsTransferRec&) const = default;
};
// The net worth calculator's start-up options; the switches carry the names of their settings keys.
struct TcalcNetWorOptionsTransferClass {
    bool DefaultLocal = false;
    bool DefaultGlobal = false;
    bool DefaultPublishers = true;
    bool DefaultLastenteredcalculation = true;
    bool DefaultDefaults = false;
    std::string PromptFileCaption = "&Prompt File Path:";  // at most 255 characters; never stored
    std::string DefaultPromptFileText;                     // at most 255: a prompt file loaded at start
    bool operator==(const TcalcNetWorOptionsTransferClass&) const = default;
};
// The rental income analysis' start switches (named as their settings keys) and its local defaults.
struct TcalcRentalAnalysisOptionsTransferClass {
    std::int32_t DefaultPmtMthd = 0;    // index into PaymentTypeNames, both mortgages
    std::int32_t DefaultTaxEffect = 0;  // index into TaxTreatmentNames
    bool DefaultLocal = false;
    bool DefaultGlobal = false;
    bool DefaultPublishers = true;
    bool DefaultLastenteredcalculation = true;
    bool DefaultDefaults = false;
    bool operator==(const TcalcRentalAnalysisOptionsTransferClass&) const = default;
};
