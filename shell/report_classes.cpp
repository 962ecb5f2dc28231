/*
 * Keeps the values a printed report asks for by variable name and turns them into text. Each
 * report type has a layout, built on first use, that maps names in any case to field positions; a
 * record holds one value per position, typed by the field's kind. Typed setters fill the record,
 * FillPageTexts and FillPreparedFor add the page and client texts, and Answer returns what the
 * report prints for a name. A name the layout lacks, or a setter of the wrong kind, raises
 * EReportRecordError, while Answer returns no value for a name it does not know.
 */
#include "shell/report_classes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"

namespace {

using K = TReportFieldKind;

// The one folding used for layout keys and for lookups; both sides must go through it, or a name
// would be stored under one spelling and sought under another. The unsigned char parameter keeps
// std::tolower defined for bytes above 127.
std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Strips blanks only; tabs and line ends stay. A text of nothing but blanks comes back empty,
// which is how the account fields below are judged to be missing.
std::string trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// Builds a layout in declaration order; "Name|Alias" gives a field two variable names.
class Fields {
public:
    // Adds one field per name, all of the same kind and pattern. "InterestCap|InterestCap2"
    // becomes a single field with the name InterestCap and the alias InterestCap2, so both
    // variables read the same value; without a bar the whole text is the name and the alias stays
    // empty.
    Fields& add(K kind, std::initializer_list<const char*> names, const char* format = "")
    {
        for (const char* n : names) {
            const std::string_view s(n);
            const auto bar = s.find('|');
            TReportField f;
            f.name = std::string(s.substr(0, bar));
            if (bar != std::string_view::npos)
                f.alias = std::string(s.substr(bar + 1));
            f.kind = kind;
            f.format = format;
            list_.push_back(std::move(f));
        }
        return *this;
    }
    Fields& text(std::initializer_list<const char*> names) { return add(K::Text, names); }
    // Read only by the record's own answers ("Prepared For1", flags the report's handler sets).
    Fields& internal(K kind, const char* name)
    {
        // The mark goes on the field just added, which is why this takes a single name. Such a
        // field can still be set and read by name, but Answer does not print it.
        add(kind, {name});
        list_.back().answered = false;
        return *this;
    }
    // The sixteen texts of the prepared-for block, from the account record, and their captions.
    Fields& preparedFor()
    {
        // These names must not appear elsewhere in the same layout: the layout's constructor
        // throws when two fields share a name.
        return text({"Ext Value", "Prepared For Value", "Phone One Value", "Ext", "Business value", "Address",
                     "Address Value", "Phone Two Value", "Phone One", "Business", "Prepared By Value",
                     "Address Value3", "Address Value4", "Phone Two", "Address Value2", "Address Value5"});
    }
    // Hands the list over by value, because a chain of calls works on a temporary builder that is
    // gone at the end of the statement. The builder is empty afterwards.
    std::vector<TReportField> take() { return std::move(list_); }

private:
    // The position in this list becomes the field's index in the layout and in each record's
    // values.
    std::vector<TReportField> list_;
};

const char* const kMoney = "%14.2m";
// The first directive prints the number, the second the percent sign that printed() passes along:
// 6.5 ends up as 6.5000% after leading blanks. Dropping the second directive drops the sign.
const char* const kRate = "%13.4n%1s";
// Kept untranslated and only marked for the catalogue; Answer translates it on each call, so the
// text follows the language in use. Initialised at start-up, so a global record in another source
// file must not rely on it.
const std::pair<std::string, std::string> kPageCaption{"Page Caption", N_("Page:")};

const TReportLayout& amortizationLayout()
{
    // Built once, on the first call, and kept until the program ends, so further records cost only
    // their values. The other layout functions work the same way. Here "Address Value5" also
    // answers as "country Value", so the country that FillPreparedFor puts there appears under
    // both names. The two values without a pattern, OneTimeFeeValue and BalloonPeriodValue, print
    // as plain numbers.
    static const TReportLayout layout(
        Fields()
            .add(K::Double, {"Amount of Loan Value", "Periodic Payment Value"}, kMoney)
            .add(K::Single, {"Annual Rate Value", "Points Value"}, "%13.4f%1s")
            .text({"Initial Periods", "Amount of Loan", "1st Payment Date", "Amortizing Method", "Payment Period",
                   "Periodic Payment", "Payment Period Value", "Points", "Origination Date", "Annual Rate",
                   "Compounding Period Value", "Compounding Period", "Amortizing Method Value"})
            .add(K::Date, {"1st Payment Date Value", "Origination Date Value"})
            .add(K::SmallInt, {"Initial Periods Value"})
            .text({"Amortization Schedule|Amortization Schedule Page", "Prepared on", "Prepared For", "Prepared By",
                   "PrincipalCap", "PaymentCap", "IntCap", "DateCap", "BalanceCap", "Page Caption", "PeriodCap",
                   "Apply US Rule", "Rate Basis", "Last Period Adjusting Method", "Loan Acceleration Method Value",
                   "Weekend Adjustment Method Val", "Last Day of Month Adjustment Value",
                   "Last Period Adjusting Method Val", "Weekend Adjustment Method", "Last Day of Month Adjustment",
                   "Loan Acceleration Method", "Apply US Rule Value", "Rate Basis Value"})
            .text({"Ext Value", "country", "Collateral", "Property Address Value", "BlockNo Value",
                   "Property Address", "Ext", "BlockNo", "Phone One Value", "Add Collateral", "Business value",
                   "Address", "Address Value3", "Add2 Value", "Phone One", "Business", "Phone Two Value",
                   "LotNo Value", "Collateral Value", "LotNo", "Address Value", "Phone Two", "Address Value2",
                   "Address Value5|country Value", "Add Collateral Value", "Prepared For Value",
                   "Prepared By Value", "Address Value4"})
            .add(K::Double, {"OneTimeFeeValue", "BalloonPeriodValue"})
            .text({"OneTimeFeeText", "BalloonPeriodText", "IntOnlyPeriodsValue", "IntOnlyPeriodsText"})
            .take());
    return layout;
}

const TReportLayout& annuityLayout()
{
    // The page caption is a fixed text here and not a field, so Answer knows it but the Text
    // accessor raises kUnknownField for it. The rates are two characters wider than kRate gives.
    static const TReportLayout layout(
        Fields()
            .add(K::Double, {"Deposit Withdrawl Value", "PresentValueValue"}, kMoney)
            .add(K::Single, {"Inflation Rate Value", "Marginal Tax Rate Value", "Initial Annual Rate Value"},
                 "%15.4n%1s")
            .text({"Cash Flow Frequency Value", "DepositWithdrawl", "Initial Annual Rate", "Prepared For",
                   "Flow Frequency", "Compounding Period Value", "Starting Date", "Prepared on",
                   "InterestCap|InterestCap2", "Inflation Rate", "Prepared By", "PresentValueText",
                   "Compounding Period", "Marginal Tax Rate", "BalanceCap", "PeriodCap", "DateCap", "Payment Period",
                   "Payment Period Value", "Annuity Schedule|Annuity Schedule Page"})
            .add(K::Date, {"Starting Date Value"})
            .text({"Rate Basis", "Rate Basis Value", "EarnedCap", "RunningCap", "TotalCap|TotalCap2",
                   "DepositCap|DepositCap2", "WithdrawalCap|WithdrawalCap2"})
            .preparedFor()
            .take(),
        {kPageCaption});
    return layout;
}

const TReportLayout& fvLayout()
{
    // TermValue shares the Single kind with the rates but has a pattern with one directive, so it
    // prints without a percent sign. NumPmtsValue is a SmallInt: SetInteger raises for a count
    // above 32767.
    static const TReportLayout layout(
        Fields()
            .add(K::Double, {"GainValue", "DepositValue", "FVValue", "InflationLossValue", "PVValue", "TaxesPaidValue",
                             "RealFVValue", "PrincipalValue"},
                 kMoney)
            .add(K::Single, {"TermValue"}, "%14.2n")
            .add(K::Single, {"MarginalTaxRateValue", "InflationRateValue", "RateValue"}, kRate)
            .add(K::SmallInt, {"NumPmtsValue"})
            .text({"RateBasisValue", "PmtMthdValue", "DateCap", "Accumulation",
                   "Future Value Schedule|Future Value Schedule Page", "PeriodCap", "RealFVText",
                   "InterestCap|InterestCap2", "Prepared on", "PYRText", "Starting Date|StartingDateText", "FVText",
                   "GainText", "EarnedCap", "NumPmtsText", "Prepared For", "InflationLossText", "InflationTaxcap",
                   "PmtMthdText", "WithdrawalCap|WithdrawalCap2", "StartingDayText", "RateBasisText",
                   "PrincipalText", "RateText", "TermText", "CmpPYRText", "PYRValue", "MarginalTaxRateText",
                   "StartingDayValue", "Prepared By", "InflationRateText", "TotalCap|TotalCap2", "Page Caption",
                   "PVText", "EndingDateText", "TaxesPaidText", "DepositText", "DepositCap|DepositCap2",
                   "CmpPYRValue", "LossesDueTo|LossesDueToCap"})
            .add(K::Date, {"EndingDateValue", "StartingDateValue"})
            .text({"Gaincap", "Loss"})
            .preparedFor()
            .take());
    return layout;
}

const TReportLayout& pvOfSeriesLayout()
{
    // Lookups go by name, so the mixed order of these calls affects only the positions. "Total
    // Years Value" and "Total Periods Value" have no pattern and print as plain numbers, without a
    // fixed width or number of decimals.
    static const TReportLayout layout(
        Fields()
            .text({"Prepared on", "Prepared For"})
            .add(K::Single, {"Assumed Rate Value"}, kRate)
            .text({"PeriodCap", "Cash Flow Frequency Value", "Cash Flow Frequency", "Compounding Frequency Value",
                   "Assumed Rate", "Starting Date", "Total Years"})
            .add(K::Date, {"Starting Date Value"})
            .add(K::Single, {"Total Years Value"})
            .add(K::Double, {"Periodic Amount Value"}, kMoney)
            .text({"Rate Basis Value", "Total Periodic Cash Flow", "Rate Basis"})
            .add(K::Double, {"Total Periodic Cash Flow Value"}, kMoney)
            .text({"Compounding Frequency", "Periodic Amount", "Present Value", "Total Periods", "Page Caption"})
            .add(K::Double, {"Total Periods Value"})
            .add(K::Double, {"Present Value Value"}, kMoney)
            .text({"Prepared By"})
            .text({"DateCap", "AdjustedCap", "PVOfacap", "RunningCap", "AmountCap|AmountCap2", "DepositCap", "PVCap",
                   "PVofaFooter", "RunningFooter"})
            .preparedFor()
            .take());
    return layout;
}

const TReportLayout& rentalLayout()
{
    // Two directives, as in kRate, so a percent sign follows the number; the second has no width
    // of its own. SellingCostsValue and AnnualExpIncValue use the pattern without it and print the
    // bare number.
    const char* const pct = "%14.4n%s";
    // TaxEffectValue is a text although its name ends like the numbers around it: it must be
    // filled through Text, as SetNumber raises kWrongKind for it.
    static const TReportLayout layout(
        Fields()
            .add(K::Double, {"Points1Value"}, pct)
            .add(K::Double, {"FVValue"}, kMoney)
            .add(K::Double, {"Rate1Value"}, pct)
            .add(K::Double, {"AllowableLossesValue"}, kMoney)
            .text({"TaxEffectValue"})
            .add(K::Double, {"AnnualRentIncValue", "AnnualPropTaxValue", "OccupancyRateValue"}, pct)
            .add(K::Double, {"TaxBracketValue"})
            .add(K::Double, {"MonthlyRentsValue"}, kMoney)
            .add(K::Double, {"Rate2Value"}, pct)
            .add(K::Double, {"BusinessUseValue"}, kRate)
            .add(K::Double, {"UsefulLifeValue"})
            .add(K::Double, {"DepreciationBasisValue", "PV2Value"}, kMoney)
            .add(K::Double, {"SellingCostsValue"}, "%14.4n")
            .add(K::Double, {"Points2Value"}, pct)
            .add(K::Double, {"PropTaxesValue", "MonthlyExpValue", "PriceValue", "InitialRepairsValue"}, kMoney)
            .add(K::Double, {"AppreciationValue"}, kRate)
            .add(K::Double, {"PV1Value"}, kMoney)
            .add(K::Double, {"AnnualExpIncValue"}, "%14.4n")
            .add(K::Integer, {"NumPmts1Value", "NumPmts2Value"})
            .text({"SaleDate", "Appreciation", "PeriodCap", "SellingCosts", "Rental Analysis|Rental Analysis page",
                   "PmtMthd2", "PmtMthd1Value", "BusinessUse", "FV", "Rate1", "MonthlyRents", "OccupancyRate",
                   "ClosingDate", "Prepared For", "Rate2", "PmtMthd2Value", "Prepared on", "Points2",
                   "InitialRepairs", "TaxEffect", "PV1", "AnnualExpIncrease", "PriceText", "PmtMthd1",
                   "MonthlyExpenses", "PropTaxes", "PV2", "Page Caption", "TaxBracket", "Prepared By",
                   "AllowableLosses", "DepreciationBasis", "NumPmts1", "UsefulLife", "AnnualPropTax",
                   "AnnualRentInc", "NumPmts2", "Points1"})
            .add(K::Date, {"SaleDateValue", "ClosingDateValue"})
            .text({"Cumucap", "ActualCap|ActualCap2", "NetTaxCap", "MonthCap|Monthscap", "CashOutcap", "CashInCap",
                   "AfterTaxcap", "NoOfCap|Noofcap", "CFCap|CFCap1", "EffectCap"})
            .preparedFor()
            .take());
    return layout;
}

const TReportLayout& loanMatrixLayout()
{
    // "Step Value Value" is a whole number and "Step Value Rate Value" a rate, so the first is set
    // with SetInteger and the second with SetNumber. The six column rates use a narrower pattern
    // than the rate fields, 10 characters before the sign instead of 13.
    static const TReportLayout layout(
        Fields()
            .add(K::Double, {"Amount of Loan Value"}, kMoney)
            .add(K::Integer, {"Step Value Value"})
            .add(K::Single, {"Annual Rate Value", "Step Value Rate Value"}, kRate)
            .add(K::SmallInt, {"Initial Total Periods Value"})
            .text({"Initial Total Periods", "Prepared on", "Payment Period", "Payment Period Value",
                   "Compounding Period Value", "Step Value Rate", "Prepared By", "Annual Rate", "Compounding Period",
                   "Step Value", "Loan Matrix page", "Amount of Loan", "Page Caption"})
            .add(K::Single, {"Rate1", "Rate4", "Rate2", "Rate3", "Rate5", "Rate6"}, "%10.4n%1s")
            .take());
    return layout;
}

// The annuity and future value matrices differ in the amount's name, the title and the rate pattern.
TReportLayout seriesMatrixLayout(const char* amount, const char* amountCaption, const char* title,
                                 const char* ratePattern)
{
    // Returned by value, as each matrix record type keeps a static layout of its own. The rate
    // pattern also decides the percent sign: with kRate a step of 0.25 prints as 0.2500%, with
    // "%14.4n" as 0.2500.
    return TReportLayout(Fields()
                             .add(K::Double, {amount}, kMoney)
                             .add(K::Integer, {"Step Value Value"})
                             .add(K::Single, {"Rate6", "Rate1", "Rate5", "Rate4"}, "%10.4n%1s")
                             .add(K::Single, {"Step Value Rate Value", "Annual Rate Value"}, ratePattern)
                             .add(K::Single, {"Rate2", "Rate3"}, "%10.4n%1s")
                             .add(K::SmallInt, {"Initial Total Periods Value"})
                             .text({"Payment Period Value", "Initial Total Periods", "Payment Period", "Prepared on",
                                    "Compounding Period Value", title, "Annual Rate", "Step Value Rate",
                                    "Compounding Period", "Prepared By", "Step Value", "Page Caption", amountCaption})
                             .take());
}

// The fields both option reports share, returned as a builder and not as a finished layout so that
// the European report can add its own before taking the list. The two internal texts at the end
// are reached through "Prepared For1" and "Prepared By1", where Answer joins them to their
// captions.
Fields optionFields()
{
    const char* const result = "%14.3n";
    Fields f;
    f.add(K::Date, {"TradeDateValue", "ExpiryDateValue"})
        .add(K::Double, {"VolatilityValue"}, kRate)
        .add(K::Double, {"PutsElasticity", "CallsPrice", "PutsVega"}, result)
        .add(K::Double, {"StrikePriceValue"}, kMoney)
        .add(K::Double, {"CallsDelta", "PutsPrice", "PutsDelta", "CallsVega", "PutsGamma", "CallsRho",
                         "CallsElasticity"},
             result)
        .add(K::Double, {"InterestValue"}, kRate)
        .add(K::Double, {"PutsTheta", "CallsTheta", "PutsRho", "CallsGamma"}, result)
        .add(K::Double, {"StockPriceValue"}, kMoney)
        .add(K::Integer, {"DaysToExpirationValue|DaysToExValue", "NoTreeStepValue"})
        .text({"Prepared For", "TradeDateText", "Snapshot", "Position", "AnalysisByText", "VolatilityText",
               "ExpiryDateText", "Rho", "StrikePriceText", "Vega", "DaysToExpirationText", "AnalysisByValue",
               "Prepared on", "Theta", "PutsPosition", "Price", "Gamma", "Prepared By", "NoTreeStepText",
               "StockPriceText", "Delta", "InterestText", "DaysToExDivText", "CallsPosition", "OptionType",
               "MeasureText", "Option Pricing(American Options)", "Page Caption", "Calls", "Elasticity",
               "OptionTypeValue", "MeasureValue"})
        .text({"Puts", "DivAmtText"})
        .add(K::Double, {"DivAmtValue"})
        .internal(K::Text, "Prepared For Value")
        .internal(K::Text, "Prepared By Value")
        .add(K::Date, {"DaysToExDivValue"});
    return f;
}

// Answered by name like fields but with no slot in the record, so no setter can reach them. A
// calculation that is to print one of these needs a real field in the layout instead; Answer tries
// fields first.
const std::vector<std::pair<std::string, std::string>> kOptionFixed = {
    {"Option Analysis page", N_("Stock Price Analysis")}, {"Probability", ""}, {"CallsProbability", ""},
    {"PutsProbability", ""}};

const TReportLayout& americanLayout()
{
    static const TReportLayout layout(optionFields().take(), kOptionFixed);
    return layout;
}

const TReportLayout& europeanLayout()
{
    // TreeStepsNotApplicable is a switch for TReportEuropeanOptions::Answer and not something the
    // report prints, hence internal. It starts false, so the tree step texts show until the flag
    // is set.
    static const TReportLayout layout(optionFields()
                                          .text({"PricingMthdText", "PricingMthdValue"})
                                          .internal(K::Boolean, "TreeStepsNotApplicable")
                                          .take(),
                                      kOptionFixed);
    return layout;
}

const TReportLayout& debtAdviserLayout()
{
    // The client texts are listed by hand because "Prepared By Value" already stands in the first
    // group; calling preparedFor() as well would name it twice and make the layout's constructor
    // throw. CurrentPayback can be read with Flag, but Answer gives no text for it.
    static const TReportLayout layout(
        Fields()
            .text({"Prepared For", "Prepared on", "Schedule|Schedule page", "Prepared By Value", "Prepared By",
                   "PrincipalCap", "PaymentCap", "IntCap", "DateCap", "BalanceCap", "PeriodCap"})
            .internal(K::Boolean, "CurrentPayback")
            .text({"Ext Value", "Phone One Value", "Ext", "Address", "Business value", "Prepared For Value",
                   "Address Value3", "Phone One", "Business", "Phone Two Value", "Phone Two", "Address Value",
                   "Address Value4", "Address Value2", "Address Value5"})
            .text({"rateofreturnoninvestmentsValue", "PrioritySettings", "rateofreturnoninvestments",
                   "DebtReductionMthdValue", "PrioritySettingsValue", "DebtReductionMthd"})
            .take(),
        {kPageCaption});
    return layout;
}

const TReportLayout& goalPlanningLayout()
{
    // The flags print as the words True and False. Whole numbers have their own patterns here:
    // "%d" takes just the digits, "%6d" pads to six characters, so 12 gets four blanks in front.
    static const TReportLayout layout(
        Fields()
            .add(K::Boolean, {"chkYearsUntilWithdrawal", "rbAdjustWithdrawalAnnually", "chkStartDateValue",
                              "rbAdjustDepositAnnually"})
            .add(K::Integer, {"oedNumberofWithdrawals"}, "%d")
            .add(K::Integer, {"oedWithdrawInterestOnly"}, "%6d")
            .add(K::Integer, {"oedYearsUntilWithdrawalStarts", "oedNumberofDeposits"}, "%d")
            .add(K::Single, {"oedEstimatedAnnualInflationRate", "oedAvgDepositIncrease", "oedSavingRateOfReturn"},
                 "%5.2n%1s")
            .add(K::Single, {"oedWithdrawalRateofReturn"}, "%6.2n%1s")
            .text({"lWithDrawal", "cbxCmpWithdrawal", "DateCap", "cbxDeposit", "cbxInvestUntilWithdrawal",
                   "PeriodCap", "Ext Value", "Goal Planning Advisor|Goal Planning Advisor Page",
                   "lEstimatedAnnualInflationRate", "Prepared For", "Address", "InterestCap", "lCmpWithdrawal",
                   "Prepared on", "Phone One Value", "lInvestUntilWithdrawal", "Ext", "lYearsUntilWithdrawalStarts",
                   "lPeriodicDepositAmt", "lPeriodicWithdrawalAmt", "Business value", "cbxWithDrawal",
                   "cbxSavingsCmpPYR", "lWithdrawalStartDate", "WithdrawalCap", "Address Value2", "Address Value5",
                   "lWithdrawalRateofReturn", "Address Value3", "lDepositsStartOnDate", "Business", "DepositCap",
                   "Phone Two Value", "Phone One", "lSavingRateOfReturn", "Prepared By Value", "lSavingsCmpPYR",
                   "lDeposit", "lNumberofWithdrawals", "Address Value", "Prepared For Value",
                   "cbxAfterInterestOnlyWithdrawals", "lAfterInterestOnlyWithdrawals", "BalanceCap",
                   "Address Value4", "Phone Two", "Prepared By"})
            .add(K::Date, {"oedWithdrawalStartDate", "oedDepositsStartOnDate"})
            .add(K::Double, {"oedPeriodicWithdrawalAmt", "oedPeriodicDepositAmt", "oedPV"}, kMoney)
            .text({"ThisPlanIsForValue", "ThisPlanIsFor"})
            .take());
    return layout;
}

const TReportLayout& leaseVsBuyLayout()
{
    // Each field is a text, amounts and rates included, so whoever fills the record formats them
    // first; SetNumber, SetInteger and SetFlag raise kWrongKind on all of them. None of the names
    // that FillPageTexts and FillPreparedFor fill is among them.
    static const TReportLayout layout(
        Fields()
            .text({"Will sales tax be financed Value", "Will this asset be depreciated",
                   "Discount rate or cost of capital Value", "Purchase down payment Value", "Is the asset an auto Value",
                   "Purchase down payment", "Termination fee Value", "Business Rules", "Annual loan rate",
                   "Property tax on lease Value", "Business Rules Value", "Non refundable deposit or acquisition costs",
                   "Marginal tax rate on sale of asset", "End of lease option price", "Prospective buyer or lessee",
                   "Asset to be bought or leased", "Price of asset", "Payment frequency",
                   "Will this asset be depreciated Value", "Annual loan rate Value", "Lease Information",
                   "Lease sales tax paid when Value", "Miscellaneous annual lease expense",
                   "Property tax on purchase Value", "Termination fee", "Deduct leases acquisition costs when Value",
                   "Property tax rate", "Purchase Information Value", "Depreciable life in years",
                   "Estimated resale value at end of financing Value", "Discount rate or cost of capital",
                   "Depreciable life in years Value", "Is the asset an auto", "Miscellaneous annual lease expense Value",
                   "Lease Information Value", "Property tax on lease", "Depreciation method used Value",
                   "Number of lease payments Value", "Property tax rate Value", "Will sales tax be financed",
                   "Is Asset Electric Auto", "Percentage used for business", "General Information Value",
                   "Percentage used for business Value", "Is the asset a listed property",
                   "Refundable lease deposit Value", "General Information",
                   "Estimated resale value at end of lease Value", "Percent of interest that is deductible Value",
                   "Sales tax on purchase Value", "Section 179 Expense Value", "Lease sales tax paid when",
                   "Property tax on purchase", "Depreciation method used",
                   "Estimated resale value at end of financing", "Section 179 Expense", "Is Asset Electric Auto Value",
                   "Is the asset a listed property Value", "Purchase Information",
                   "Deduct leases acquisition costs when", "Non refundable deposit or acquisition costs Value",
                   "Marginal tax rate on sale of asset Value", "End of lease option price Value",
                   "Qualified or Liberty Zone Asset", "Marginal tax rate on ordinary income",
                   "Periodic lease payment amount", "Number of lease payments", "Number of loan payments",
                   "Lease v Buy Advisor|Lease v. Buy Advisor Value", "Payment frequency Value",
                   "Price of asset Value", "Marginal tax rate on ordinary income Value",
                   "Estimated resale value at end of lease", "Refundable lease deposit",
                   "Percent of interest that is deductible", "Sales tax on purchase",
                   "Qualified or Liberty Zone Asset Value", "Number of loan payments Value",
                   "Prospective buyer or lessee Value", "Asset to be bought or leased Value",
                   "Periodic lease payment amount Value", "Sales or Use tax payable at origination",
                   "Payment frequency Lease", "Sales or Use tax payable at origination Value",
                   "Payment frequency Lease Value"})
            .take());
    return layout;
}

// Gives a new slot the variant alternative that belongs to its kind. The setters keep that
// alternative, which is what lets the accessors call std::get after checking only the kind.
TReportRecord::Value zeroOf(K kind)
{
    switch (kind) {
    case K::Text: return std::string();
    case K::Double:
    // A date is held as a double, and 0 doubles as the sign of a date not set; printed() leaves
    // such a date blank.
    case K::Date: return 0.0;
    case K::Single: return 0.0f;
    case K::Extended: return 0.0L;
    // Spelled as std::int32_t and std::int16_t so that the two whole-number kinds land in
    // different alternatives; SetInteger tells them apart, and picks its range, by the alternative
    // held.
    case K::Integer: return std::int32_t{0};
    case K::SmallInt: return std::int16_t{0};
    case K::Boolean: return false;
    }
    // Reached only for a value outside the enumeration; each listed kind returns above.
    return std::string();
}

// A pattern with a second directive ("%13.4n%1s") prints the number followed by a percent sign.
bool takesPercentSign(std::string_view pattern) { return std::count(pattern.begin(), pattern.end(), '%') > 1; }

}  // namespace

// Indexes each field under its lowercase name and alias, both leading to the same position. A
// clash throws while the layout is being built, so a doubled name shows up the first time that
// report type is used.
TReportLayout::TReportLayout(std::vector<TReportField> fields, std::vector<std::pair<std::string, std::string>> fixed)
    : fields_(std::move(fields))
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        for (const std::string* name : {&fields_[i].name, &fields_[i].alias}) {
            if (name->empty())
                continue;
            // emplace leaves an entry that is already there untouched, so at->second is the field
            // that took the name first.
            const auto [at, inserted] = index_.emplace(lower(*name), i);
            // A field whose name and alias differ only in case meets its own entry, with the same
            // index, and is accepted; "Rate1" in one field and "rate1" in another throws.
            if (!inserted && at->second != i)
                throw EReportRecordError(EReportRecordError::kUnknownField, "Two report fields named " + *name);
        }
    // Of two fixed texts with the same name the first stays and the second is dropped without an
    // error, unlike fields.
    for (auto& [name, text] : fixed)
        fixed_.emplace(lower(name), std::move(text));
}

std::optional<std::size_t> TReportLayout::Find(std::string_view variable) const
{
    const auto at = index_.find(lower(variable));
    if (at == index_.end())
        return std::nullopt;
    return at->second;
}

// The pointer leads into the layout's own map and must not outlive the layout. Null means no such
// name, which differs from a pointer to an empty text.
const std::string* TReportLayout::Fixed(std::string_view variable) const
{
    const auto at = fixed_.find(lower(variable));
    return at == fixed_.end() ? nullptr : &at->second;
}

TReportRecord::TReportRecord(const TReportLayout& layout) : layout_(layout)
{
    // One value per field in the layout's order: position i here belongs to Fields()[i], and
    // slot() and printed() depend on that.
    values_.reserve(layout.Fields().size());
    for (const auto& f : layout.Fields())
        values_.push_back(zeroOf(f.kind));
}

// The gate for the typed accessors: finds the position by name or alias and checks that the
// field's kind is among those the accessor can handle. The two failures have separate codes, so a
// misspelt name can be told from a setter of the wrong type.
const TReportRecord::Value& TReportRecord::slot(std::string_view variable, std::initializer_list<K> kinds) const
{
    const auto index = layout_.Find(variable);
    if (!index)
        throw EReportRecordError(EReportRecordError::kUnknownField,
                                 "The report record has no field " + std::string(variable));
    const K kind = layout_.Fields()[*index].kind;
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        throw EReportRecordError(EReportRecordError::kWrongKind,
                                 "The report field " + std::string(variable) + " is of another kind");
    return values_[*index];
}

TReportRecord::Value& TReportRecord::slot(std::string_view variable, std::initializer_list<K> kinds)
{
    // as_const picks the const overload, without which this would call itself for ever. Casting
    // const away is allowed because this record is not const here.
    return const_cast<Value&>(std::as_const(*this).slot(variable, kinds));
}

// Returns the stored string itself, so an assignment to the result fills the record. The reference
// is to a std::string, so the slot cannot change its kind that way.
std::string& TReportRecord::Text(std::string_view variable) { return std::get<std::string>(slot(variable, {K::Text})); }

const std::string& TReportRecord::Text(std::string_view variable) const
{
    return std::get<std::string>(slot(variable, {K::Text}));
}

void TReportRecord::SetNumber(std::string_view variable, long double value)
{
    // Dates pass too, being doubles inside. Whole-number fields do not: they go through
    // SetInteger, which checks the range.
    Value& v = slot(variable, {K::Double, K::Single, K::Extended, K::Date});
    // Assigns inside the alternative held instead of to the variant, since a plain assignment of a
    // long double would switch the slot to another alternative and break later reads. In a Single
    // field the value is rounded to float precision.
    std::visit(
        [value](auto& held) {
            using T = std::decay_t<decltype(held)>;
            // The visitor is compiled for each alternative, texts included, and the cast would not
            // compile for those; slot() has already kept them out at run time.
            if constexpr (std::is_floating_point_v<T>)
                held = static_cast<T>(value);
        },
        v);
}

long double TReportRecord::Number(std::string_view variable) const
{
    const Value& v = slot(variable, {K::Double, K::Single, K::Extended, K::Date});
    // Widens whatever is held to long double, so callers need not know the field's precision. The
    // zero branch only satisfies the compiler for alternatives that slot() does not let through.
    return std::visit(
        [](const auto& held) -> long double {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_floating_point_v<T>)
                return held;
            else
                return 0;
        },
        v);
}

void TReportRecord::SetInteger(std::string_view variable, std::int64_t value)
{
    Value& v = slot(variable, {K::Integer, K::SmallInt});
    // Asks the slot and not the layout; the two agree, as zeroOf chose the alternative from the
    // kind.
    const bool small = std::holds_alternative<std::int16_t>(v);
    const std::int64_t lo = small ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int32_t>::min();
    const std::int64_t hi = small ? std::numeric_limits<std::int16_t>::max() : std::numeric_limits<std::int32_t>::max();
    // Checked before the narrowing casts below: 40000 for a SmallInt field raises kOutOfRange,
    // where a bare cast would store -25536. The slot keeps its old value when this throws.
    if (value < lo || value > hi)
        throw EReportRecordError(EReportRecordError::kOutOfRange,
                                 "The report field " + std::string(variable) + " cannot hold " + std::to_string(value));
    // The cast to the exact type keeps the slot in its alternative; assigning the 64-bit value
    // directly would not name one of the two.
    if (small)
        v = static_cast<std::int16_t>(value);
    else
        v = static_cast<std::int32_t>(value);
}

std::int32_t TReportRecord::Integer(std::string_view variable) const
{
    const Value& v = slot(variable, {K::Integer, K::SmallInt});
    // Both widths come back as 32 bits, so the caller need not know which kind the field has.
    return std::holds_alternative<std::int16_t>(v) ? std::get<std::int16_t>(v) : std::get<std::int32_t>(v);
}

void TReportRecord::SetFlag(std::string_view variable, bool value) { slot(variable, {K::Boolean}) = value; }

bool TReportRecord::Flag(std::string_view variable) const { return std::get<bool>(slot(variable, {K::Boolean})); }

// Turns one field into its printed text, chosen by kind. Texts pass through as they are, flags
// become untranslated words, and values that cannot be shown, such as NaN or a date not set, give
// an empty text instead of an error.
std::string TReportRecord::printed(std::size_t field) const
{
    const TReportField& f = layout_.Fields()[field];
    const Value& v = values_[field];
    namespace text = platform::text;
    switch (f.kind) {
    case K::Text: return std::get<std::string>(v);
    case K::Boolean: return std::get<bool>(v) ? "True" : "False";
    case K::Date: {
        const double day = std::get<double>(v);
        // A date the calculator never set prints nothing rather than 30 December 1899.
        if (day == 0 || !std::isfinite(day))
            return {};
        try {
            // The date mask is read at each call, so a changed setting shows in the next answer.
            return text::formatDateTime(Masks().DateFormat(false), day);
        } catch (const text::EConvertError&) {
            return {};  // outside the calendar: an empty box, not a failed report
        }
    }
    case K::Integer:
    // A whole number without a pattern prints as its digits alone. The value is fetched by name
    // again, which is sound because names are unique within a layout.
    case K::SmallInt: return text::format(f.format.empty() ? "%d" : f.format, {Integer(f.name)});
    default: break;
    }
    const long double number = Number(f.name);
    // NaN and infinity leave the box blank. A plain 0 is printed, unlike the 0 of a date.
    if (!std::isfinite(number))
        return {};
    if (f.format.empty())
        return text::floatToStr(static_cast<double>(number));
    // The number of arguments must match the pattern: "%13.4n%1s" needs the percent sign as its
    // second argument, while "%14.2n" takes the number alone.
    if (takesPercentSign(f.format))
        return text::format(f.format, {number, "%"});
    return text::format(f.format, {number});
}

// Tries a printable field, then a fixed text, then the joined "Prepared" captions; the first that
// knows the name wins. An empty result means the name is unknown to this record, whereas an empty
// string is an answer that prints as nothing.
std::optional<std::string> TReportRecord::Answer(std::string_view variable) const
{
    // An internal field is not printed here, but the name still goes through the rules below, so
    // it may yet be answered as a fixed text.
    if (const auto index = layout_.Find(variable); index && layout_.Fields()[*index].answered)
        return printed(*index);
    // An empty fixed text is returned without a lookup, as gettext answers the empty key with the
    // catalogue's header.
    if (const std::string* fixed = layout_.Fixed(variable))
        return fixed->empty() ? std::string() : std::string(_(fixed->c_str()));
    // "Prepared By1" and "Prepared For1": the caption, two blanks and the value.
    if (variable.size() > 1 && variable.back() == '1') {
        // For "Prepared By1" this leaves "Prepared By", and the value is then sought under
        // "Prepared By Value".
        const std::string caption(variable.substr(0, variable.size() - 1));
        const std::string lowered = lower(caption);
        // Both fields are checked first because Text would throw for a missing one. Text pays no
        // heed to the internal mark, so the option reports can print their hidden values this way.
        if ((lowered == "prepared by" || lowered == "prepared for") && Has(caption) && Has(caption + " Value"))
            return Text(caption) + "  " + Text(caption + " Value");
    }
    return std::nullopt;
}

// Each of these constructors picks the layout for its report type; the base then gives each field
// its zero value.
TReportAmortization::TReportAmortization() : TReportRecord(amortizationLayout()) {}
TReportAnnuity::TReportAnnuity() : TReportRecord(annuityLayout()) {}
TReportFV::TReportFV() : TReportRecord(fvLayout()) {}
TReportPVofSeries::TReportPVofSeries() : TReportRecord(pvOfSeriesLayout()) {}
TReportRental::TReportRental() : TReportRecord(rentalLayout()) {}
TReportLoanMatrix::TReportLoanMatrix() : TReportRecord(loanMatrixLayout()) {}

// The layout is a static inside the lambda, so it is built for the first record only; calling
// seriesMatrixLayout directly would build it anew each time and pass on a temporary.
TReportAnnuityMatrix::TReportAnnuityMatrix()
    : TReportRecord([]() -> const TReportLayout& {
          static const TReportLayout layout =
              seriesMatrixLayout("WithdrawalValue", "Withdrawal", "Annuity Matrix page", kRate);
          return layout;
      }())
{
}

TReportFVMatrix::TReportFVMatrix()
    : TReportRecord([]() -> const TReportLayout& {
          static const TReportLayout layout = seriesMatrixLayout("DepositValue", "Deposit", "FV Matrix page", "%14.4n");
          return layout;
      }())
{
}

TReportAmericanOptions::TReportAmericanOptions() : TReportRecord(americanLayout()) {}
// Lets the European record reuse this class with its own, longer layout.
TReportAmericanOptions::TReportAmericanOptions(const TReportLayout& layout) : TReportRecord(layout) {}

TReportEuropeanOptions::TReportEuropeanOptions() : TReportAmericanOptions(europeanLayout()) {}

std::optional<std::string> TReportEuropeanOptions::Answer(std::string_view variable) const
{
    // Folded like the layout's keys, so the names compared below have to be written in lowercase.
    const std::string lowered = lower(variable);
    // Caption and value vanish together. An empty text is returned and not "unknown", since the
    // fields do exist; without this rule the value would print as a number that has no meaning for
    // the chosen method.
    if ((lowered == "notreesteptext" || lowered == "notreestepvalue") && Flag("TreeStepsNotApplicable"))
        return std::string();
    return TReportAmericanOptions::Answer(variable);
}

TReportDebtAdviser::TReportDebtAdviser() : TReportRecord(debtAdviserLayout()) {}

// Puts each debt's letter in front of its description, in place. The letter comes from the
// position, so the debts must be in their final order before this runs.
void TReportDebtAdviser::LetterDebtNames()
{
    for (int i = 0; i < Debts.Count(); ++i) {
        std::string& name = Debts[i].Description;
        // A parenthesis anywhere in the name counts as lettered. This keeps a second call from
        // adding a second letter, and also leaves a name such as "Loan (car)" as it is.
        if (name.find('(') != std::string::npos)
            continue;
        name = "(" + DebtLetter(i) + ") " + name;
    }
}

void TLeaseVsBuyPage::AddRow(std::array<std::string, 4> row)
{
    // Checked before the row is added, so a full page stays unchanged when this throws. The
    // message spells out the limit and has to change together with kMaxRows.
    if (Rows.size() >= kMaxRows)
        throw EReportRecordError(EReportRecordError::kOutOfRange, "A comparison page holds 60 rows");
    Rows.push_back(std::move(row));
}

TReportGoalPlanning::TReportGoalPlanning() : TReportRecord(goalPlanningLayout()) {}
TReportLeaseVsBuy::TReportLeaseVsBuy() : TReportRecord(leaseVsBuyLayout()) {}

std::string PreparedOnText(TDateTime day)
{
    // The conversion error that printed() turns into an empty box is not caught here, so day must
    // be a valid date.
    return std::string(_("Prepared On:")) + " " + platform::text::formatDateTime(Masks().DateFormat(false), day);
}

// Fills the texts of the page frame. Run it before FillPreparedFor: this sets the "Prepared For"
// caption again, so in the other order a client block that was meant to stay hidden would show its
// caption without a name.
void FillPageTexts(TReportRecord& record, TDateTime day)
{
    auto put = [&](const char* variable, std::string value) {
        // Layouts differ in which of these they have; the test lets one function serve all of
        // them, as Text raises for a name the record lacks.
        if (record.Has(variable))
            record.Text(variable) = std::move(value);
    };
    put("Prepared on", PreparedOnText(day));
    put("Prepared By", _("Prepared By:"));
    // Without a settings store the preparer is left blank instead of reading through a null
    // pointer.
    put("Prepared By Value", AppInfo ? AppInfo->Text("Preparer") : std::string());
    put("Prepared For", _("Prepared For:"));
    put("Page Caption", _("Page:"));
}

// Tells a filled phone number from an empty input mask: up to two dashes are removed, and whatever
// is left besides blanks counts. "   -   -    " gives false and "555-0100" gives true; the
// characters left are not checked to be digits.
bool PhoneHasDigits(std::string_view phone)
{
    std::string rest(phone);
    for (int dashes = 0; dashes < 2; ++dashes) {
        const auto at = rest.find('-');
        if (at == std::string::npos)
            break;
        rest.erase(at, 1);
    }
    return !trimmed(rest).empty();
}

void FillPreparedFor(TReportRecord& record, const TAccountInfo& account, bool show)
{
    auto put = [&](const char* variable, const std::string& value) {
        if (record.Has(variable))
            record.Text(variable) = value;
    };
    // Emptied before anything is filled, so that a record used for a second account keeps nothing
    // of the first, such as an extension the second does not have. "Prepared By" and its value are
    // left out because they belong to the preparer.
    static const char* const block[] = {"Prepared For",   "Prepared For Value", "Business",        "Business value",
                                        "Address",        "Address Value",      "Address Value2",  "Address Value3",
                                        "Address Value4", "Address Value5",     "Phone One",       "Phone One Value",
                                        "Phone Two",      "Phone Two Value",    "Ext",             "Ext Value",
                                        "country"};
    for (const char* variable : block)
        put(variable, {});
    // With show false the clearing above is the whole effect, and the captions are gone along with
    // the values.
    if (!show)
        return;
    // An account field of blanks only counts as missing, so its caption is not printed beside an
    // empty value.
    auto present = [](const std::string& s) { return !trimmed(s).empty(); };
    put("Prepared For", _("Prepared For:"));
    std::string name;
    if (present(account.FName))
        name += account.FName + " ";
    // The full stop is added here, so the account is expected to hold the bare letter: "J" becomes
    // "J. ".
    if (present(account.Initial))
        name += account.Initial + ". ";
    if (present(account.LName))
        name += account.LName;
    put("Prepared For Value", name);
    if (present(account.Business)) {
        put("Business", _("Business:"));
        put("Business value", account.Business);
    }
    if (present(account.Adrs1)) {
        put("Address", _("Address:"));
        put("Address Value", account.Adrs1);
    }
    if (present(account.Adrs2))
        put("Address Value2", account.Adrs2);
    // City and state share one line, with the comma only between the two: "Austin" and "TX" give
    // "Austin, TX", and a city alone stays "Austin". Both are trimmed first, so stray blanks do
    // not end up before the comma.
    std::string city = trimmed(account.City);
    const std::string state = trimmed(account.State);
    if (!city.empty() && !state.empty())
        city += ",";
    if (!state.empty())
        city += " " + state;
    put("Address Value3", city);
    if (present(account.Zip))
        put("Address Value4", account.Zip);
    // The caption appears only where the layout has a "country" field, which among the layouts
    // above is the amortization one; the name of the country goes into "Address Value5" in any
    // case.
    if (present(account.Country)) {
        put("country", _("Country:"));
        put("Address Value5", account.Country);
    }
    if (PhoneHasDigits(account.Phone1)) {
        put("Phone One", _("Phone 1:"));
        // Printed as stored, dashes included; they are dropped only inside the test.
        put("Phone One Value", account.Phone1);
    }
    if (PhoneHasDigits(account.Phone2)) {
        put("Phone Two", _("Phone 2:"));
        put("Phone Two Value", account.Phone2);
    }
    if (present(account.Extn)) {
        std::string caption = _("E&xt:");
        // The caption carries the '&' that marks a window label's shortcut letter, which must not
        // appear on paper: "E&xt:" becomes "Ext:". It is searched for and not cut at a fixed
        // place, because a translation may have it before another letter.
        caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
        put("Ext", caption);
        put("Ext Value", account.Extn);
    }
}
