// The model of the lease versus buy adviser: its inputs and start values, the analysis run over them, the
// yearly cash-flow table of 61 rows built from the analysis, the pages of that table, the clipboard text,
// the report texts, the ".lb" documents (and the two older stream layouts) and the settings.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/business_depreciation_records.h"
#include "documents/calculator_rows.h"
#include "equations/adviser_equations.h"
#include "platform/report/prepared_report.h"
#include "shell/start_switches.h"

class TAppInfoXML;
class TReportLeaseVsBuy;
struct TLeaseVsBuyPage;

// The inputs, named as their settings keys. Percents are stored as entered (8.5 is 8.5 %); choices are
// indexes into PaymentFrequencyNames, LeaseDepreciationMethodNames and FirstAmortizeLastNames.
struct TadvLeaseBuyTransferRec {
    // General.
    std::string KAssetText, BuyerLesseeText;  // at most 30 characters
    float DiscountRateText = 0;
    std::int8_t BusinessUsePercentText = 0;
    float TaxRateText = 0, TaxRateSaleText = 0, TaxRatePropertyText = 0;
    bool PropTaxOnPurchaseText = false, PropTaxOnLeaseText = false;
    // Purchase.
    double PriceText = 0;
    float PurchaseSalesTaxText = 0;
    bool TaxFinancedText = false;
    double PurchaseDepositText = 0;
    float PurchaseRateText = 0;
    std::int16_t PurchaseNumPmtsText = 0;
    std::int32_t PurchasePmtPYRText = 5;  // Monthly
    bool OverrideEndPurchase = false;     // the user gives the resale value at end of financing
    double PurchaseEndValueText = 0;
    float DeductablePercentText = 0;
    // Lease.
    bool OverrideEndLease = false;  // the user gives the resale value at end of lease
    double LeasePmtText = 0;
    std::int16_t LeaseNumPmtsText = 0;
    std::int32_t LeasePmtPYRText = 5;
    float LeaseSalesTaxText = 0;
    double LeaseDepositText = 0, AcquisitionCostsText = 0, LeaseMiscExpenseText = 0, LeaseEndExpenseText = 0;
    double LeaseEndValueText = 0, LeaseEndOptionPriceText = 0;
    // Business.
    bool DepreciateText = false;
    float LifeText = 0;  // years
    std::int32_t DepreciationMthdText = 1;  // 200% DB
    double Section179AmtText = 0;
    std::int32_t DeductDepositWhenText = 0, DeductSalesTaxWhenText = 0;  // First
    bool ListedText = false, LibertyZonePropertyText = false, AutoText = false, ElectricAutoText = false;

    bool operator==(const TadvLeaseBuyTransferRec&) const = default;
};

// The start values a new window takes, and the local defaults (which last while the window is open).
struct TadvLeaseBuyOptionsTransferRec {
    TStartSwitches Switches;
    std::int32_t DepreciationMthd = 1, DeductDepositWhen = 0, DeductSalesTaxWhen = 0, LeasePmtPYR = 5;
    float LoanRate = 0;  // percent
    bool operator==(const TadvLeaseBuyOptionsTransferRec&) const = default;
};

// Every input that has a label, in the order the clipboard text and the reports list them.
enum TLeaseBuyInput {
    liAsset, liBuyer, liDiscountRate, liBusinessUse, liTaxRate, liTaxRateSale, liTaxRateProperty,
    liPropTaxOnPurchase, liPropTaxOnLease,
    liPrice, liPurchaseSalesTax, liTaxFinanced, liPurchaseDeposit, liPurchaseRate, liPurchaseNumPmts,
    liPurchasePmtPYR, liPurchaseEndValue, liDeductablePercent,
    liLeasePmt, liLeaseNumPmts, liLeasePmtPYR, liLeaseSalesTax, liLeaseDeposit, liAcquisitionCosts,
    liLeaseMiscExpense, liLeaseEndExpense, liLeaseEndValue, liLeaseEndOptionPrice,
    liDepreciate, liLife, liDepreciationMthd, liSection179Amt, liDeductDepositWhen, liDeductSalesTaxWhen,
    liListed, liLibertyZone, liAuto, liElectricAuto,
    kLeaseBuyInputCount
};
enum TLeaseBuyGroup { lgGeneral, lgPurchase, lgLease, lgBusiness, kLeaseBuyGroupCount };

// The label of an input with its "&", translated.
std::string LeaseBuyLabel(TLeaseBuyInput input);
// The group an input belongs to, and the group's heading ("General Information: ", ...).
TLeaseBuyGroup LeaseBuyGroupOf(TLeaseBuyInput input);
std::string LeaseBuyGroupHeading(TLeaseBuyGroup group);
// The two intro lines above a group's inputs.
std::array<std::string, 2> LeaseBuyIntro(TLeaseBuyGroup group);

// What an input holds, for the controls that show it.
enum class TLeaseBuyValueKind { Text, Money, Percent, Whole, Count, Years, Flag, Choice };
TLeaseBuyValueKind LeaseBuyValueKind(TLeaseBuyInput input);
// The names a choice input offers; null for the other inputs.
const std::vector<std::string>* LeaseBuyChoices(TLeaseBuyInput input);
// An input's value: the text of the two text inputs; a number, 0/1 for a flag, the index of a choice.
std::string LeaseBuyText(const TadvLeaseBuyTransferRec& r, TLeaseBuyInput input);
void SetLeaseBuyText(TadvLeaseBuyTransferRec& r, TLeaseBuyInput input, const std::string& text);
long double LeaseBuyValue(const TadvLeaseBuyTransferRec& r, TLeaseBuyInput input);
// Into the field's own type; a value beyond what the field holds takes the nearest one it holds.
void SetLeaseBuyValue(TadvLeaseBuyTransferRec& r, TLeaseBuyInput input, long double value);

// One row of the cash-flow table: its label, the headings (row 1 only: "Year:", "Origination", the year
// numbers) and an amount per column: origination, years 1 to 31 and a partial year after year 31.
struct TCashFlowRptRec {
    static constexpr int kColumns = 33;
    std::string Label;                                   // at most 37 characters
    std::array<std::string, kColumns + 1> Headings;      // cell 0 "Year:", cell c + 1 the heading of column c
    std::array<std::string, kColumns> Amounts;           // "%.0m" texts
    std::array<std::optional<double>, kColumns> Values;  // the amounts the texts show (none: empty cell)
};

// One printed or copied page: heading 0 and four column headings, and four columns of the 58 rows a page
// shows (rows 3, 30 and 43 are printed with the row above them).
struct TCashFlowRpt {
    std::array<std::string, 5> Headings;
    std::vector<int> Rows;                          // the table's row numbers, in order
    std::vector<std::array<std::string, 4>> Cells;  // per row of Rows
    int Columns = 0;                                // 1 to 4
};

// One sensitivity chart: a varying cost line against a constant one, and the axes that frame them.
struct TLeaseBuyChart {
    struct Point {
        double x = 0, y = 0;
    };
    std::vector<Point> Varying, Constant;
    double LeftMin = 0, LeftMax = 0, BottomMin = 0, BottomMax = 0;
};
enum class TLeaseBuyChartKind { AssetPrice, LoanRate, LeasePayment };
// The chart of one quantity varied from half to one and a half times its entered value (x times 1.1 a
// point): purchaseCost and leaseCost are the present values of the last calculation, interest its total
// loan interest. A quantity of 0 has no varying points.
TLeaseBuyChart LeaseBuyChart(TLeaseBuyChartKind kind, const TadvLeaseBuyTransferRec& inputs, long double purchaseCost,
                             long double leaseCost, long double interest);

class TbufLeaseBuy {
public:
    static inline const char* const kSection = RowSection("TadvLeaseBuy");
    static constexpr int kRows = 61;
    static constexpr std::size_t kTextWidth = 30;  // the asset and the buyer
    static constexpr int kNarrativeWidth = 85;

    TbufLeaseBuy();

    // The publisher's start values; the options' publisher values.
    void InitInputs() { Inputs = {}; }
    void InitOptions() { Options = {}; }

    // Copies values in or out (the asset and buyer cut to 30 characters on the way in).
    void SetInputs(const TadvLeaseBuyTransferRec& inputs);
    const TadvLeaseBuyTransferRec& GetInputs() const { return Inputs; }
    void SetOptions(const TadvLeaseBuyOptionsTransferRec& options) { Options = options; }
    const TadvLeaseBuyOptionsTransferRec& GetOptions() const { return Options; }
    void CopyInputsFrom(const TadvLeaseBuyTransferRec& other) { SetInputs(other); }
    // A new window starts from the inputs of the other window's last calculation.
    void StartFrom(const TbufLeaseBuy& other) { CopyInputsFrom(other.CalculatedInputs()); }

    // The depreciation method, the two timings, the lease frequency (not the loan's) and the loan rate.
    void ApplyLocalDefaults();
    // The global depreciation method ("MACRSDeprecionMthdText") and discount rate ("DiscRateText").
    void ApplyGlobalDefaults(TAppInfoXML& store);
    void ApplyGlobalDefaults();

    void SetTitle(std::string title) { Title = std::move(title); }
    const std::string& GetTitle() const { return Title; }

    // Runs the analysis on the inputs, takes back its resale values, its narrative and results and builds
    // the table. Raises the analysis' errors (102-109, and 117 for an amount too large to work with);
    // the narrative, table and results then stay those of the last calculation.
    void Calculate();
    // Whether the table, narrative and results describe the inputs as they stand.
    bool Calculated() const { return calculated_ && calculatedInputs_ == Inputs; }
    // Whether any calculation succeeded (its results stand, whatever was typed since).
    bool HasCalculation() const { return calculated_; }
    // The inputs of the last successful calculation.
    const TadvLeaseBuyTransferRec& CalculatedInputs() const { return calculatedInputs_; }
    const TadvLeaseBuy& Analysis() const { return analysis_; }

    // Results of the last calculation.
    long double PurchaseCost() const { return purchaseCost_; }
    long double LeaseCost() const { return leaseCost_; }
    long double TotalLoanInterest() const { return totalInterest_; }
    const std::vector<std::string>& Narrative() const { return narrative_; }
    int HorizonYears() const { return horizonYears_; }
    int HorizonLeftover() const { return horizonLeftover_; }
    int EndColumn() const { return horizonLeftover_ > 0 ? horizonYears_ + 1 : horizonYears_; }

    // Row n, 1 to 61.
    const TCashFlowRptRec& Row(int n) const { return rows_.at(static_cast<std::size_t>(n - 1)); }
    // Four year columns a page; pages go on while a page's first column is at most the end column.
    std::vector<TCashFlowRpt> CashFlowPages() const;
    // The pages as text: date, caption and page number, the headings, one line per row, CR LF.
    std::string CashFlowText(TDateTime today) const;
    // Inputs, narrative and cash-flow pages, as the clipboard takes them. Raises 125 before a calculation
    // of the inputs as they stand.
    std::string ClipboardText(TDateTime today) const;

    // The report texts: each input's label (no "&") and value, the narrative wrapped at 85 columns.
    struct TReportInput {
        TLeaseBuyInput Input;
        std::string Label, Value;
    };
    std::vector<TReportInput> ReportInputs() const;
    std::vector<std::string> WrappedNarrative() const;

    // The two reports on their templates ("leasevsbuy.fr3": a record of dataset "uds" per cash-flow page;
    // "leasevsBuyNarrative.fr3": a record of "udsNarration" per wrapped narrative line), in the font given
    // (the printer font; an empty name or a size of 0 keeps the template's). Both describe the last
    // calculation; preparing twice gives the same pages. A template that is not installed gives a report
    // without pages. templateFile replaces the installed template (tests).
    platform::report::PreparedReport PrepareCashFlowReport(TDateTime today, const std::string& fontName,
                                                           double fontSize,
                                                           const std::filesystem::path& templateFile = {}) const;
    platform::report::PreparedReport PrepareNarrativeReport(const std::string& fontName, double fontSize,
                                                            const std::filesystem::path& templateFile = {}) const;

    // What the reports' templates read. BuildCashFlowPages fills the record's pages (table rows 1 to 60 a
    // page) and then FillReportHeader its captions, headings, each input's label and value and the wrapped
    // narrative lines.
    void BuildCashFlowPages(TReportLeaseVsBuy& report) const;
    void FillReportHeader(TReportLeaseVsBuy& report) const;
    // The value handlers: names compare without regard to case; a name not listed gets no value.
    // CashFlowDataValue: "ColHeader0".."ColHeader4" and "Row<n>Col<m>" (n 1-60 but 21 and 58, m 1-4) of a
    // page. CashFlowReportValue: "Date", "Lease V Buy advisor", "Page Caption", and "Row<n>Label" (each
    // row's label, so that the printed labels are translated and row 61 carries its threshold).
    static std::optional<std::string> CashFlowDataValue(std::string_view name, const TLeaseVsBuyPage& page);
    std::optional<std::string> CashFlowReportValue(std::string_view name, TDateTime today) const;
    // NarrationDataValue: "Line" of a wrapped line. NarrativeReportValue: "NR" (the line of the current
    // record), the captions, the section headings and each input's label and "<label> Value".
    static std::optional<std::string> NarrationDataValue(std::string_view name, const std::string& line);
    static std::optional<std::string> NarrativeReportValue(std::string_view name, const TReportLeaseVsBuy& report,
                                                           const std::string& line);
    // The variable of an input's label in the narrative template ("Price of asset").
    static const char* ReportVariable(TLeaseBuyInput input);

    // The ".lb" document. Save answers false when the file could not be written (nothing else changes).
    bool SaveToFile(const std::string& fileName) const;
    // The XML document, else an "LB" 2.1 stream (whose asset and buyer are not taken) or 1.2 stream; the
    // two flags no document holds keep their values. Raises 124 for anything else and for values outside
    // what the fields hold; the inputs then stay as they were. Returns the version read (20 for the XML
    // document, 21 or 12 for a stream).
    int LoadFromFile(const std::string& fileName);

    // Settings under the section ("LeaseVsBuy"): every input, the recent files, the five switches.
    void SaveLastInputs(TAppInfoXML& store, const std::string& section) const;
    void LoadLastInputs(TAppInfoXML& store, const std::string& section);
    void SaveOptions(TAppInfoXML& store, const std::string& section) const;
    void LoadOptions(TAppInfoXML& store, const std::string& section);

    // The window base's part: the program's settings under kSection (nothing while there are none), the
    // start switches of the options, the publisher's start values.
    void SaveLastCalc() const;
    void LoadLastCalc();
    void SaveOptions() const;
    void LoadOptions();
    TStartSwitches Switches() const { return Options.Switches; }
    void SetSwitches(const TStartSwitches& s) { Options.Switches = s; }
    void InitTransferRec() { InitInputs(); }
    void InitOptionsRec() { InitOptions(); }

    TadvLeaseBuyTransferRec Inputs;
    TadvLeaseBuyOptionsTransferRec Options;

private:
    void buildCashFlowTable();
    TLeaseBuyFileRec fileRecord() const;
    std::string inputValueText(TLeaseBuyInput input, bool forReport) const;

    std::string Title = "Lease v. Buy Adviser";
    TadvLeaseBuy analysis_;
    TadvLeaseBuyTransferRec calculatedInputs_;
    bool calculated_ = false;
    std::vector<std::string> narrative_;
    long double purchaseCost_ = 0, leaseCost_ = 0, totalInterest_ = 0;
    int horizonYears_ = 0, horizonLeftover_ = 0;
    std::array<TCashFlowRptRec, kRows> rows_;
};
