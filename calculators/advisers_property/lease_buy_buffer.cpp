/*
 * Runs a lease-or-buy comparison from one input record and turns the outcome into a row-numbered
 * cash flow table, clipboard text, two printed reports and chart points. One table of input
 * descriptions drives the labels, value conversion, range checks and stored last inputs, so an
 * input's row there decides how it is shown and kept. Calculate copies the inputs into a fresh
 * analysis, checks both ends, then commits the analysis, the narrative and the cash flow table
 * together. The text and report methods read that committed state but take the input values from
 * the current record. Loading a document or stored inputs changes the record without
 * recalculating.
 */
#include "calculators/advisers_property/lease_buy_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <type_traits>
#include <variant>

#include "core/common_types.h"
#include "core/copy_texts.h"
#include "documents/record_files.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/codec.h"
#include "platform/finite.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "platform/report/report_run.h"
#include "platform/report/report_template.h"
#include "shell/app_info_xml.h"
#include "shell/report_classes.h"
#include "core/masks_unit.h"
#include "shell/window_utils.h"
#include "shell/stored_number.h"

namespace {

namespace text = platform::text;
using Rec = TadvLeaseBuyTransferRec;
using copy_texts::WithoutAmpersand;

// How an input is stored, copied and reported.
enum class Kind {
    Text,      // "%16s"
    Percent4,  // "%15.4f%" on the clipboard
    Percent3,  // "%15.3f%" on the clipboard
    Whole,     // the business share: a bare integer on the clipboard, "%" in the report
    Count,     // "%16d"
    Flag,      // "No" / "Yes"
    Money,     // "%16.2m"
    Choice,    // the chosen item's text
    Life,      // "%16.1f" on the clipboard, "%16.2f" in the report
};

using Member = std::variant<std::string Rec::*, float Rec::*, double Rec::*, bool Rec::*, std::int8_t Rec::*,
                            std::int16_t Rec::*, std::int32_t Rec::*>;

// One row of the input table. The member pointer's type picks the conversion at compile time
// through std::visit, while kind picks the wording within that type, so the two have to agree: a
// Flag needs a bool member and a Text needs a string.
struct InputInfo {
    TLeaseBuyInput input;
    // Decides which heading the input falls under; the clipboard text starts a new section
    // whenever this differs from the row before.
    TLeaseBuyGroup group;
    // The name under which the last inputs are stored. Saving and loading both use it, so a
    // renamed key no longer finds a value saved under the old one.
    const char* key;
    // Marked for translation here and translated at the point of use. The ampersand sets the
    // keyboard shortcut in a window and is stripped for the clipboard and the reports.
    const char* label;
    Kind kind;
    // Points into the transfer record rather than holding a value, so the same row serves the
    // current inputs, a copy being loaded, or a record passed in by a caller.
    Member member;
    // Set for the Choice inputs and null for the others. Where it is set, the member is an index
    // from 0 into this list, and the list's size bounds what is accepted.
    const TNameArray* choices = nullptr;
    const char* fixedLabel = nullptr;  // the clipboard's and the reports' own wording, "%-58s %3s"
};

// Looked up by position as kInputs[input], so the rows must stand in the order of TLeaseBuyInput.
// kReportVariables runs parallel to it and has to change with it. Rows of one group must also stay
// together, since the clipboard text writes a heading at each change of group and a stray row
// would repeat one.
const InputInfo kInputs[kLeaseBuyInputCount] = {
    {liAsset, lgGeneral, "KAssetText", N_("&Asset to be bought or leased?:"), Kind::Text, &Rec::KAssetText},
    {liBuyer, lgGeneral, "BuyerLesseeText", N_("Prospective &buyer or lessee?:"), Kind::Text, &Rec::BuyerLesseeText},
    {liDiscountRate, lgGeneral, "DiscountRateText", N_("&Discount rate or cost of capital?:"), Kind::Percent4,
     &Rec::DiscountRateText},
    {liBusinessUse, lgGeneral, "BusinessUsePercentText", N_("Percenta&ge used for business?:"), Kind::Whole,
     &Rec::BusinessUsePercentText},
    {liTaxRate, lgGeneral, "TaxRateText", N_("&Marginal tax rate on ordinary income?:"), Kind::Percent3,
     &Rec::TaxRateText},
    {liTaxRateSale, lgGeneral, "TaxRateSaleText", N_("Marginal tax rate on &sale of asset?:"), Kind::Percent3,
     &Rec::TaxRateSaleText},
    {liTaxRateProperty, lgGeneral, "TaxRatePropertyText", N_("Property &tax rate?:"), Kind::Percent3,
     &Rec::TaxRatePropertyText},
    {liPropTaxOnPurchase, lgGeneral, "PropTaxOnPurchaseText", N_("Property tax on pur&chase? (Y/N):"), Kind::Flag,
     &Rec::PropTaxOnPurchaseText},
    {liPropTaxOnLease, lgGeneral, "PropTaxOnLeaseText", N_("Property tax on &lease? (Y/N):"), Kind::Flag,
     &Rec::PropTaxOnLeaseText},
    {liPrice, lgPurchase, "PriceText", N_("Pri&ce of asset?:"), Kind::Money, &Rec::PriceText},
    {liPurchaseSalesTax, lgPurchase, "PurchaseSalesTaxText", N_("&Sales tax on purchase?:"), Kind::Percent4,
     &Rec::PurchaseSalesTaxText},
    {liTaxFinanced, lgPurchase, "TaxFinancedText", N_("&Will sales tax be financed? (Y/N):"), Kind::Flag,
     &Rec::TaxFinancedText},
    {liPurchaseDeposit, lgPurchase, "PurchaseDepositText", N_("Purchase &down payment? ($):"), Kind::Money,
     &Rec::PurchaseDepositText},
    {liPurchaseRate, lgPurchase, "PurchaseRateText", N_("&Annual loan rate?:"), Kind::Percent4,
     &Rec::PurchaseRateText},
    {liPurchaseNumPmts, lgPurchase, "PurchaseNumPmtsText", N_("Number of &loan payments? (#):"), Kind::Count,
     &Rec::PurchaseNumPmtsText},
    {liPurchasePmtPYR, lgPurchase, "PurchasePmtPYRText", N_("Payment fre&quency?:"), Kind::Choice,
     &Rec::PurchasePmtPYRText, &PaymentFrequencyNames},
    {liPurchaseEndValue, lgPurchase, "PurchaseEndValueText", N_("Estimated resale &value at end of financing?:"),
     Kind::Money, &Rec::PurchaseEndValueText},
    {liDeductablePercent, lgPurchase, "DeductablePercentText", N_("Percen&t of interest that is deductible?:"),
     Kind::Percent4, &Rec::DeductablePercentText},
    {liLeasePmt, lgLease, "LeasePmtText", N_("Periodi&c lease payment amount?:"), Kind::Money, &Rec::LeasePmtText},
    {liLeaseNumPmts, lgLease, "LeaseNumPmtsText", N_("Num&ber of lease payments? (#):"), Kind::Count,
     &Rec::LeaseNumPmtsText},
    {liLeasePmtPYR, lgLease, "LeasePmtPYRText", N_("Payment fre&quency?:"), Kind::Choice, &Rec::LeasePmtPYRText,
     &PaymentFrequencyNames},
    {liLeaseSalesTax, lgLease, "LeaseSalesTaxText", N_("&Sales or Use tax payable at origination?:"),
     Kind::Percent4, &Rec::LeaseSalesTaxText},
    {liLeaseDeposit, lgLease, "LeaseDepositText", N_("Refun&dable lease deposit?:"), Kind::Money,
     &Rec::LeaseDepositText},
    {liAcquisitionCosts, lgLease, "AcquisitionCostsText", N_("Non refund&able deposit or acquisition costs?:"),
     Kind::Money, &Rec::AcquisitionCostsText},
    {liLeaseMiscExpense, lgLease, "LeaseMiscExpenseText", N_("&Miscellaneous annual lease expense?:"), Kind::Money,
     &Rec::LeaseMiscExpenseText},
    {liLeaseEndExpense, lgLease, "LeaseEndExpenseText", N_("&Termination fee?:"), Kind::Money,
     &Rec::LeaseEndExpenseText},
    {liLeaseEndValue, lgLease, "LeaseEndValueText", N_("Estimated resale &value at end of lease?:"), Kind::Money,
     &Rec::LeaseEndValueText},
    {liLeaseEndOptionPrice, lgLease, "LeaseEndOptionPriceText", N_("End of &lease option price?:"), Kind::Money,
     &Rec::LeaseEndOptionPriceText},
    {liDepreciate, lgBusiness, "DepreciateText", N_("&Will this asset be depreciated? (Y/N):"), Kind::Flag,
     &Rec::DepreciateText},
    {liLife, lgBusiness, "LifeText", N_("&Depreciable life in years?:"), Kind::Life, &Rec::LifeText},
    {liDepreciationMthd, lgBusiness, "DepreciationMthdText", N_("Depreciation &method used?:"), Kind::Choice,
     &Rec::DepreciationMthdText, &LeaseDepreciationMethodNames},
    {liSection179Amt, lgBusiness, "Section179AmtText", N_("Section 179 E&xpense?:"), Kind::Money,
     &Rec::Section179AmtText},
    {liDeductDepositWhen, lgBusiness, "DeductDepositWhenText", N_("Deduct &lease's acquisition costs when?:"),
     Kind::Choice, &Rec::DeductDepositWhenText, &FirstAmortizeLastNames},
    {liDeductSalesTaxWhen, lgBusiness, "DeductSalesTaxWhenText", N_("Lease's &sales tax paid when?:"), Kind::Choice,
     &Rec::DeductSalesTaxWhenText, &FirstAmortizeLastNames},
    {liListed, lgBusiness, "ListedText", N_("Is the &asset a listed property? (Y/N):"), Kind::Flag,
     &Rec::ListedText},
    {liLibertyZone, lgBusiness, "LibertyZonePropertyText", N_("Is the asset Qualified or Liberty Zone Property? (Y/N):"),
     Kind::Flag, &Rec::LibertyZonePropertyText, nullptr, N_("Qualified or Liberty Zone Asset?:")},
    {liAuto, lgBusiness, "AutoText", N_("Is the asset an au&to? (Y/N):"), Kind::Flag, &Rec::AutoText},
    {liElectricAuto, lgBusiness, "ElectricAutoText", N_("Is the asset an electric auto? (Y/N):"), Kind::Flag,
     &Rec::ElectricAutoText, nullptr, N_("Is Asset Electric Auto?:")},
};

// The two switches without a label of their own.
const std::pair<const char*, bool Rec::*> kOverrides[] = {
    {"OverrideEndPurchase", &Rec::OverrideEndPurchase},
    {"OverrideEndLease", &Rec::OverrideEndLease},
};

// Indexed by TLeaseBuyGroup, as are the intros and the report's group variables, so a new group
// needs an entry in each at the same position.
const char* const kGroupHeadings[kLeaseBuyGroupCount] = {
    N_("General Information: "), N_("Purchase Information: "), N_("Lease Information: "), N_("Business Rules: ")};

// Two lines of introduction per group, kept as separate texts because LeaseBuyIntro returns and
// translates them separately.
const char* const kGroupIntros[kLeaseBuyGroupCount][2] = {
    {N_("This Adviser compares the cost of leasing to the cost of buying..."),
     N_("First, the Adviser needs some preliminary information:")},
    {N_("The following information is used to look at the purchase "), N_("side of the analysis.")},
    {N_("The following information is used to determine the  lease"), N_("costs in this analysis.")},
    {N_("Business use and depreciation of the asset affects taxes..."),
     N_("which naturally affects the cost of buying.")},
};

// The document record's fields beside the inputs they hold, for both directions.
template <class R, class F, class Each>
void forEachFileField(R& r, F& f, Each each)
{
    // The callback gets the record's field first and the file's second, and the direction of the
    // copy is left to it: saving assigns f = r, loading r = f. One list for both means a pair
    // added here is saved and loaded alike.
    each(r.DepreciateText, f.DepreciateValue);
    each(r.LifeText, f.LifeValue);
    each(r.DepreciationMthdText, f.DepreciationMthdIdx);
    each(r.Section179AmtText, f.Section179AmtValue);
    each(r.DeductDepositWhenText, f.DeductDepositWhenIdx);
    each(r.DeductSalesTaxWhenText, f.DeductSalesTaxWhenIdx);
    each(r.AutoText, f.AutoValue);
    each(r.ListedText, f.ListedValue);
    each(r.LeasePmtText, f.LeasePmtValue);
    each(r.LeaseNumPmtsText, f.LeaseNumPmtsValue);
    each(r.LeasePmtPYRText, f.LeasePmtPYRIdx);
    each(r.LeaseSalesTaxText, f.LeaseSalesTaxValue);
    each(r.LeaseDepositText, f.LeaseDepositValue);
    each(r.AcquisitionCostsText, f.AcquisitionCostsValue);
    each(r.LeaseMiscExpenseText, f.LeaseMiscExpenseValue);
    each(r.LeaseEndExpenseText, f.LeaseEndExpenseValue);
    each(r.LeaseEndValueText, f.LeaseEndValueValue);
    each(r.OverrideEndLease, f.OverrideEndLeaseChecked);
    each(r.LeaseEndOptionPriceText, f.LeaseEndOptionPriceValue);
    each(r.PriceText, f.PriceValue);
    each(r.PurchaseSalesTaxText, f.PurchaseSalesTaxValue);
    each(r.TaxFinancedText, f.TaxFinancedValue);
    each(r.PurchaseDepositText, f.PurchaseDepositValue);
    each(r.PurchaseRateText, f.PurchaseRateValue);
    each(r.PurchaseNumPmtsText, f.PurchaseNumPmtsValue);
    each(r.PurchasePmtPYRText, f.PurchasePmtPYRIdx);
    each(r.OverrideEndPurchase, f.OverrideEndPurchaseCheck);
    each(r.PurchaseEndValueText, f.PurchaseEndValueValue);
    each(r.DeductablePercentText, f.DeductablePercentValue);
    each(r.DiscountRateText, f.DiscountRateValue);
    each(r.BusinessUsePercentText, f.BusinessUsePercentValue);
    each(r.TaxRateText, f.TaxRateValue);
    each(r.TaxRateSaleText, f.TaxRateSaleValue);
    each(r.TaxRatePropertyText, f.TaxRatePropertyValue);
    each(r.PropTaxOnPurchaseText, f.PropTaxOnPurchaseValue);
    each(r.PropTaxOnLeaseText, f.PropTaxOnLeaseValue);
    each(r.KAssetText, f.AssetValue);
    each(r.BuyerLesseeText, f.BuyerLesseeValue);
}

// A field holds that many characters, never part of one.
std::string Cut(std::string_view s, std::size_t width) { return platform::text::utf8Left(s, width); }

// Whether every value of a record is one the fields and their choice lists can hold.
bool Holdable(const Rec& r)
{
    // Visits the inputs until one fails. Calculate and LoadFromFile rely on this before a value is
    // used as a list index or reaches the arithmetic.
    for (const InputInfo& info : kInputs) {
        const bool ok = std::visit(
            [&](auto member) {
                const auto& v = r.*member;
                using T = std::decay_t<decltype(v)>;
                // Infinity and NaN are refused. They have no meaningful amount and would spread
                // through each sum they enter.
                if constexpr (std::is_floating_point_v<T>) return std::isfinite(v);
                // A 32-bit integer with a choice list must be a valid index: with three names 0 to
                // 2 pass, while -1 and 3 fail. The sign is tested before the cast, as a negative
                // number would turn into a huge unsigned one. A plain count has no list and
                // passes.
                if constexpr (std::is_same_v<T, std::int32_t>)
                    return !info.choices || (v >= 0 && static_cast<std::size_t>(v) < info.choices->size());
                return true;
            },
            info.member);
        if (!ok) return false;
    }
    return true;
}

// Relies on the list having "No" at 0 and "Yes" at 1. The pointer returned belongs to that list's
// string, so nothing has to be freed.
const char* YesNo(bool b) { return b ? NoYesNames.at(1).c_str() : NoYesNames.at(0).c_str(); }

// Currency text without decimals, used for the cash flow cells; the inputs are printed with two
// decimals instead.
std::string Money0(double v) { return text::format("%.0m", {v}); }

const std::string kSeparatorLabel(29, '_');
const std::string kSeparatorCell(18, '_');

// Rows by number, and the rows a page shows on the line above them.
enum Row {
    // Numbered from 1, while rows_ is indexed from 0, hence the n - 1 at each access. The report
    // template asks for cells as Row<n>Col<m> with these same numbers, so renumbering a row here
    // would put its amounts beside another label in print.
    rAdjustedBasis = 1, rPropertyTaxDeduction = 4, rDepreciation = 5, rInterest = 6, rSection179 = 7,
    rSalesTaxAmount = 8, rFinanceSeparator1 = 9, rTotalFinanceDeductions = 10, rDownPayment = 13,
    rSalesTaxPaid = 14, rFinanceTaxSavings = 15, rLoanPayments = 16, rPurchasePropertyTax = 17,
    rPurchaseProceeds = 18, rLoanPayoff = 19, rPurchaseSaleTax = 20, rFinanceSeparator2 = 21,
    rTotalFinanceCashFlow = 22, rEstimatedFinanceCost = 25, rFinancePresentValue = 26, rLeaseInclusionAmount = 28,
    rLeaseDepositDeduction = 31, rLeasePaymentsDeduction = 32, rLeaseSalesTaxDeduction = 33,
    rLeaseInclusionIncome = 34, rLeasePropertyTaxDeduction = 35, rMiscDeduction = 36, rEndExpenseDeduction = 37,
    rLeaseSeparator1 = 38, rTotalLeaseDeductions = 39, rLeaseTaxSavings = 44, rLeasePayments = 45,
    rRefundableDeposit = 46, rNonRefundableDeposit = 47, rLeaseSalesTax = 48, rLeasePropertyTax = 49,
    rMiscExpense = 50, rEndExpense = 51, rLeaseProceeds = 52, rOptionPrice = 53, rLeaseSaleTax = 54,
    rLeaseSeparator2 = 55, rTotalLeaseCashFlow = 56, rEstimatedLeaseCost = 59, rLeasePresentValue = 60,
    rOutflowNote = 61,
};

// Rows missing from this list are either separators, labelled from kSeparatorRows, or blank
// spacing rows such as 11 and 23.
const std::pair<int, const char*> kRowLabels[] = {
    {1, N_("Adjusted Basis:")}, {2, N_("ADJUSTMENTS TO")}, {3, N_("TAXABLE INCOME")},
    {4, N_("Property Tax Deduction:")}, {5, N_("Depreciation Deduction:")}, {6, N_("Interest Deduction:")},
    {7, N_("Section 179 Deduction:")}, {8, N_("Sales Tax Amount:")}, {10, N_("Total Finance Deductions:")},
    {12, N_("PURCHASE SIDE CASH FLOWS")}, {13, N_("Downpayment:")}, {14, N_("Sales Tax Paid:")},
    {15, N_("Tax Savings (+/-) from Deductions:")}, {16, N_("Loan Payments:")}, {17, N_("Property Tax Payments:")},
    {18, N_("Proceeds from Sale:")}, {19, N_("Loan Payoff:")}, {20, N_("Tax Savings (+/-) from Sale:")},
    {22, N_("Total Finance Cash Flow:")}, {25, N_("Estimated Finance Cost:")}, {26, N_("Present Value of Cost:")},
    {28, N_("Lease Inclusion Amount:")}, {29, N_("ADJUSTMENTS TO")}, {30, N_("TAXABLE INCOME")},
    {31, N_("Lease Deposit Deduction:")}, {32, N_("Lease Payments Deduction:")}, {33, N_("Sales Tax Deduction:")},
    {34, N_("Lease Inclusion Income:")}, {35, N_("Property Tax Deduction:")},
    {36, N_("Misc. Annual Expense Deduction:")}, {37, N_("End-of-Lease Expense Deduction:")},
    {39, N_("Total Lease Deductions:")}, {42, N_("LEASE SIDE CASH FLOWS")},
    {44, N_("Tax Savings (+/-) from Deductions:")}, {45, N_("Lease Payments:")}, {46, N_("Refundable Deposit:")},
    {47, N_("Non-refundable Deposit:")}, {48, N_("Sales Tax on Lease:")}, {49, N_("Property Tax:")},
    {50, N_("Misc. Annual Lease Expense:")}, {51, N_("End-of-Lease Expense:")}, {52, N_("Proceeds from Sale:")},
    {53, N_("Lease Option Price:")}, {54, N_("Tax Savings (+/-) from Sale:")}, {56, N_("Total Lease Cash Flow:")},
    {59, N_("Estimated Lease Cost:")}, {60, N_("Present Value of Cost:")}, {61, N_("() indicates outflow")},
};
// These rows get underscores in place of a label and amounts, drawing the rule above or around a
// total.
constexpr int kSeparatorRows[] = {rFinanceSeparator1, rFinanceSeparator2, rLeaseSeparator1, rLeaseSeparator2};
// The second line of a two-line heading; pages print it on the line of the first.
constexpr bool JoinedToRowAbove(int row) { return row == 3 || row == 30 || row == 43; }
// Rows 2 and 29 carry the first half of a heading whose second half is the label of the next row.
// Row 42 is complete on its own, so it is not listed here although blank row 43 is dropped after
// it.
constexpr bool HeadsTwoLines(int row) { return row == 2 || row == 29; }

// The values are positions in FirstAmortizeLastNames, which both timing inputs use as their choice
// list. Reordering that list would change what a stored index means.
enum TLeaseTiming : std::int32_t { tmFirst = 0, tmAmortize = 1, tmLast = 2 };

}  // namespace

std::string LeaseBuyLabel(TLeaseBuyInput input) { return _(kInputs[input].label); }
TLeaseBuyGroup LeaseBuyGroupOf(TLeaseBuyInput input) { return kInputs[input].group; }
std::string LeaseBuyGroupHeading(TLeaseBuyGroup group) { return _(kGroupHeadings[group]); }
std::array<std::string, 2> LeaseBuyIntro(TLeaseBuyGroup group)
{
    return {_(kGroupIntros[group][0]), _(kGroupIntros[group][1])};
}

// Reduces the storage kinds to what an entry field needs to know. The two percentage kinds differ
// in their decimals on the clipboard, so here they become one.
TLeaseBuyValueKind LeaseBuyValueKind(TLeaseBuyInput input)
{
    switch (kInputs[input].kind) {
        case Kind::Text: return TLeaseBuyValueKind::Text;
        case Kind::Percent4:
        case Kind::Percent3: return TLeaseBuyValueKind::Percent;
        case Kind::Whole: return TLeaseBuyValueKind::Whole;
        case Kind::Count: return TLeaseBuyValueKind::Count;
        case Kind::Flag: return TLeaseBuyValueKind::Flag;
        case Kind::Money: return TLeaseBuyValueKind::Money;
        case Kind::Choice: return TLeaseBuyValueKind::Choice;
        case Kind::Life: return TLeaseBuyValueKind::Years;
    }
    // Reached just for a value outside the enumerators; it also gives the function a result on
    // every path.
    return TLeaseBuyValueKind::Text;
}

// Null for an input that is not a choice, so a caller has to test the pointer before using the
// list.
const std::vector<std::string>* LeaseBuyChoices(TLeaseBuyInput input) { return kInputs[input].choices; }

std::string LeaseBuyText(const Rec& r, TLeaseBuyInput input)
{
    // get_if yields a pointer to the stored member pointer, or null when the member has another
    // type. That is why two stars are needed below, and why a numeric input gives an empty string.
    const auto* member = std::get_if<std::string Rec::*>(&kInputs[input].member);
    return member ? r.**member : std::string();
}

void SetLeaseBuyText(Rec& r, TLeaseBuyInput input, const std::string& value)
{
    // A call for an input that is not text is ignored. Text is cut to the same width as in
    // SetInputs and LoadLastInputs, so the limit holds whichever way the text comes in.
    if (const auto* member = std::get_if<std::string Rec::*>(&kInputs[input].member))
        r.**member = Cut(value, TbufLeaseBuy::kTextWidth);
}

// Gives every numeric type in one type wide enough for it. A flag becomes 0 or 1 and a choice its
// index; a text input gives 0, which cannot be told from a real zero.
long double LeaseBuyValue(const Rec& r, TLeaseBuyInput input)
{
    return std::visit(
        [&](auto member) -> long double {
            const auto& v = r.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return 0;
            else return static_cast<long double>(v);
        },
        kInputs[input].member);
}

// The counterpart of LeaseBuyValue, with text inputs left alone. A choice is held to the range of
// its integer type here, not to its list; an index past the list is caught by Holdable when
// calculating.
void SetLeaseBuyValue(Rec& r, TLeaseBuyInput input, long double value)
{
    std::visit(
        [&](auto member) {
            auto& v = r.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                v = value != 0;
            } else if constexpr (!std::is_same_v<T, std::string>) {
                // A value that is not finite leaves the field as it was, since NaN cannot be
                // clamped or converted to an integer.
                if (!std::isfinite(value)) return;
                // Converting a floating value outside the target type's range is undefined in C++,
                // so it is clamped first. For a 16-bit member 40000 becomes 32767, and within the
                // range the fraction is dropped, 2.9 giving 2.
                const long double low = std::numeric_limits<T>::lowest(), high = std::numeric_limits<T>::max();
                v = static_cast<T>(std::clamp(value, low, high));
            }
        },
        kInputs[input].member);
}

// Builds the table at once so that the row labels and the first headings exist before any
// calculation.
TbufLeaseBuy::TbufLeaseBuy() { buildCashFlowTable(); }

void TbufLeaseBuy::SetInputs(const TadvLeaseBuyTransferRec& inputs)
{
    // Takes the record over as it is apart from the text widths. Numbers are not checked here, and
    // the table and narrative stay those of the last calculation until Calculate runs again.
    Inputs = inputs;
    Inputs.KAssetText = Cut(Inputs.KAssetText, kTextWidth);
    Inputs.BuyerLesseeText = Cut(Inputs.BuyerLesseeText, kTextWidth);
}

// Overwrites five inputs with the user's own defaults and leaves the others alone. The options
// must have been loaded before this, or their current values are what gets copied.
void TbufLeaseBuy::ApplyLocalDefaults()
{
    Inputs.DepreciationMthdText = Options.DepreciationMthd;
    Inputs.DeductDepositWhenText = Options.DeductDepositWhen;
    Inputs.DeductSalesTaxWhenText = Options.DeductSalesTaxWhen;
    Inputs.LeasePmtPYRText = Options.LeasePmtPYR;
    Inputs.PurchaseRateText = Options.LoanRate;
}

void TbufLeaseBuy::ApplyGlobalDefaults(TAppInfoXML& store)
{
    // The spelling of the key is part of the lookup: changing it here alone would ask the store
    // for another entry.
    const int method = store.ReadInteger("CommonProperties", "MACRSDeprecionMthdText", 1);
    // The current method goes in beside the stored one, together with the list size that bounds a
    // valid index.
    Inputs.DepreciationMthdText =
        StoredIndex(method, Inputs.DepreciationMthdText, static_cast<int>(LeaseDepreciationMethodNames.size()));
    Inputs.DiscountRateText = StoredNumber(store.ReadFloat("CommonProperties", "DiscRateText", 0), Inputs.DiscountRateText);
}

void TbufLeaseBuy::ApplyGlobalDefaults()
{
    // Without an application store the inputs simply stay as they are; the parameterless save and
    // load methods below follow the same rule.
    if (AppInfo) ApplyGlobalDefaults(*AppInfo);
}

// Works in three stages: fill a local analysis, calculate and check it, then commit. Nothing of
// the buffer changes before the last check has passed, so a refused calculation leaves the former
// results and inputs in place.
void TbufLeaseBuy::Calculate()
{
    const Rec& in = Inputs;
    TadvLeaseBuy a;
    a.AssetName = in.KAssetText;
    a.Price = in.PriceText;
    a.PurchaseSalesTax = in.PurchaseSalesTaxText;
    a.TaxFinanced = in.TaxFinancedText;
    a.PurchaseDeposit = in.PurchaseDepositText;
    a.PurchaseRate = in.PurchaseRateText;
    a.PurchaseNumPmts = in.PurchaseNumPmtsText;
    // The input is an index from 0, while the analysis counts its payment frequencies from 1, so
    // the first name in the list is passed as 1. The lease frequency below is shifted the same
    // way.
    a.PurchasePmtPYR = static_cast<std::uint8_t>(in.PurchasePmtPYRText + 1);
    a.OverrideEndPurchase = in.OverrideEndPurchase;
    a.PurchaseEndValue = in.PurchaseEndValueText;
    a.DeductablePercent = in.DeductablePercentText;
    a.DiscountRate = in.DiscountRateText;
    a.BusinessUsePercent = in.BusinessUsePercentText;
    a.TaxRate = in.TaxRateText;
    a.TaxRateSale = in.TaxRateSaleText;
    a.TaxRateProperty = in.TaxRatePropertyText;
    a.PropTaxOnPurchase = in.PropTaxOnPurchaseText;
    a.PropTaxOnLease = in.PropTaxOnLeaseText;
    a.Depreciate = in.DepreciateText;
    a.Life = in.LifeText;
    // Passed without a shift, unlike the payment frequencies: the method and the two timings use
    // the list position itself.
    a.DepreciationMthd = static_cast<std::uint8_t>(in.DepreciationMthdText);
    a.Section179Amt = in.Section179AmtText;
    a.DeductDepositWhen = static_cast<std::uint8_t>(in.DeductDepositWhenText);
    a.DeductSalesTaxWhen = static_cast<std::uint8_t>(in.DeductSalesTaxWhenText);
    a.Auto = in.AutoText;
    a.Listed = in.ListedText;
    a.LeasePmt = in.LeasePmtText;
    a.LeaseNumPmts = in.LeaseNumPmtsText;
    a.LeasePmtPYR = static_cast<std::uint8_t>(in.LeasePmtPYRText + 1);
    a.LeaseSalesTax = in.LeaseSalesTaxText;
    a.LeaseDeposit = in.LeaseDepositText;
    a.AcquisitionCosts = in.AcquisitionCostsText;
    a.LeaseMiscExpense = in.LeaseMiscExpenseText;
    a.LeaseEndExpense = in.LeaseEndExpenseText;
    a.LeaseEndValue = in.LeaseEndValueText;
    a.OverrideEndLease = in.OverrideEndLease;
    a.LeaseEndOptionPrice = in.LeaseEndOptionPriceText;
    a.LibertyZoneProperty = in.LibertyZonePropertyText;
    a.ElectricAuto = in.ElectricAutoText;
    // Has to come before the analysis runs. The casts above narrow to eight bits, where an index
    // of 256 would arrive as 0 and look valid; checking the original inputs catches it.
    if (!Holdable(in)) RaiseRangeError();
    a.Calculate();
    // The table's cells hold amounts below a quadrillion; anything larger (or an overflow of the analysis)
    // is refused as out of range rather than shown cut off.
    constexpr long double kLargestAmount = 1e15L;
    // The bound is exclusive, so exactly 1e15 is refused. The finite test comes first and covers
    // NaN and infinity from an overflow.
    auto fits = [&](long double v) { return std::isfinite(v) && std::fabs(v) < kLargestAmount; };
    // Each array is tested over its full kYears length, not merely up to the horizon, because the
    // estimated costs are summed over that whole length.
    for (const double* row : {a.FinanceCashFlow, a.LeaseCashFlow, a.TotalFinanceDeductions, a.TotalLeaseDeductions,
                              a.AdjustedBasis, a.LoanPayments, a.LeasePayments, a.InterestDeduction,
                              a.FinanceTaxSavings, a.LeaseTaxSavings})
        if (!std::all_of(row, row + TadvLeaseBuy::kYears, fits)) RaiseRangeError();
    // The single amounts are not covered by the array check and need their own, as they go into
    // the table or back into the inputs.
    for (long double v : {a.FinancePresentValue, a.LeasePresentValue, a.LoanPayoff, a.PurchaseEndValue,
                          a.LeaseEndValue, a.SaleTax, a.LeaseOptionSaleTax, a.LeaseSalesTaxAmount})
        if (!fits(v)) RaiseRangeError();

    // From here on the results are accepted. The local analysis has been moved from and must not
    // be read again, so what follows uses analysis_.
    analysis_ = std::move(a);
    // The analysis may end with other end values than were entered, so both are written back and
    // the inputs show what the result rests on.
    Inputs.PurchaseEndValueText = static_cast<double>(analysis_.PurchaseEndValue);
    Inputs.LeaseEndValueText = static_cast<double>(analysis_.LeaseEndValue);
    narrative_ = analysis_.Narrative();
    // The horizon and analysis_ must be in place before buildCashFlowTable, which takes its column
    // count and amounts from them.
    horizonYears_ = analysis_.HorizonYears;
    horizonLeftover_ = analysis_.HorizonLeftover;
    buildCashFlowTable();
    purchaseCost_ = analysis_.FinancePresentValue;
    leaseCost_ = analysis_.LeasePresentValue;
    totalInterest_ = analysis_.TotalInterest;
    // Copied after the end values were written back; taken earlier, the copy would differ from the
    // inputs whenever the analysis had changed one of them.
    calculatedInputs_ = Inputs;
    calculated_ = true;
}

void TbufLeaseBuy::buildCashFlowTable()
{
    // Everything is emptied first because a new horizon may be shorter than the last one;
    // otherwise the later columns would keep amounts of the former calculation. An empty optional
    // marks a cell that was never filled, as distinct from one holding 0.
    for (TCashFlowRptRec& row : rows_) {
        row.Label.clear();
        row.Amounts.fill({});
        row.Values.fill(std::nullopt);
        row.Headings.fill({});
    }
    for (const auto& [n, label] : kRowLabels) rows_[static_cast<std::size_t>(n - 1)].Label = _(label);
    for (int n : kSeparatorRows) rows_[static_cast<std::size_t>(n - 1)].Label = kSeparatorLabel;
    // The column headings live in the first row. Slot 0 is the caption and slot 1 the origination,
    // so table column c has its heading in slot c + 1.
    TCashFlowRptRec& top = rows_[0];
    top.Headings[0] = _("Year:");
    top.Headings[1] = _("Origination");
    // Stops at the labels when there is nothing to show. During the first Calculate calculated_ is
    // still false at this point, so it is the horizon that lets the amounts through.
    if (!calculated_ && horizonYears_ == 0 && horizonLeftover_ == 0) return;

    const TadvLeaseBuy& a = analysis_;
    const Rec& in = Inputs;
    const int n = horizonYears_, e = EndColumn();
    // Year 1 goes to slot 2, after the caption and the origination.
    for (int k = 1; k <= n; ++k) top.Headings[static_cast<std::size_t>(k + 1)] = std::to_string(k);

    // Takes the row number from 1 and the column from 0 for origination. It stores the number and
    // its printed text together so the two cannot drift apart, and a second call for the same cell
    // replaces the first.
    auto put = [&](int row, int column, long double value) {
        TCashFlowRptRec& r = rows_[static_cast<std::size_t>(row - 1)];
        r.Values[static_cast<std::size_t>(column)] = static_cast<double>(value);
        r.Amounts[static_cast<std::size_t>(column)] = Cut(Money0(static_cast<double>(value)), 20);
    };
    // The rows every column of the horizon has, origination included where the analysis has a value there.
    for (int c = 0; c <= e; ++c) {
        put(rAdjustedBasis, c, a.AdjustedBasis[c]);
        put(rTotalFinanceDeductions, c, a.TotalFinanceDeductions[c]);
        put(rFinanceTaxSavings, c, a.FinanceTaxSavings[c]);
        put(rTotalFinanceCashFlow, c, a.FinanceCashFlow[c]);
        put(rTotalLeaseDeductions, c, a.TotalLeaseDeductions[c]);
        put(rLeaseTaxSavings, c, a.LeaseTaxSavings[c]);
        put(rTotalLeaseCashFlow, c, a.LeaseCashFlow[c]);
        // Separator cells are drawn just for the columns of the horizon, so the rules end where
        // the amounts do.
        for (int s : kSeparatorRows) rows_[static_cast<std::size_t>(s - 1)].Amounts[static_cast<std::size_t>(c)] =
            kSeparatorCell;
    }
    const int P = a.LeasePeriodsPerYear;
    // From the first year on. Most arrays of the analysis have the origination at 0 and year k at
    // k, but the depreciation starts with year 1 at 0 and is therefore read at k - 1.
    for (int k = 1; k <= e; ++k) {
        // The expense is a yearly amount, so a last column that is a part year gets its share by
        // lease periods. With 1200 a year, 3 periods left over and 12 periods per year it shows
        // 1200 * 3 / 12 = 300.
        const long double misc = horizonLeftover_ > 0 && k == n + 1
                                     ? static_cast<long double>(in.LeaseMiscExpenseText) * horizonLeftover_ / P
                                     : in.LeaseMiscExpenseText;
        // A figure can appear twice with opposite signs, once as a deduction and once as a cash
        // flow. Here the property tax is negated for the deduction, while the payment row further
        // down shows it as the analysis holds it.
        put(rPropertyTaxDeduction, k, -a.PurchasePropertyTax[k]);
        // The year's deduction is the depreciation the analysis counts in that year's total.
        put(rDepreciation, k, a.Depreciation[k - 1]);
        put(rInterest, k, a.InterestDeduction[k]);
        put(rLoanPayments, k, a.LoanPayments[k]);
        put(rPurchasePropertyTax, k, a.PurchasePropertyTax[k]);
        put(rLeaseInclusionAmount, k, a.LeaseInclusion[k]);
        // The lease payments are turned round for the deduction in the same way, and the inclusion
        // amount for its income row.
        put(rLeasePaymentsDeduction, k, -a.LeasePayments[k]);
        put(rLeaseInclusionIncome, k, -a.LeaseInclusion[k]);
        put(rLeasePropertyTaxDeduction, k, -a.LeasePropertyTax[k]);
        put(rMiscDeduction, k, misc);
        put(rLeasePayments, k, a.LeasePayments[k]);
        put(rLeasePropertyTax, k, a.LeasePropertyTax[k]);
        put(rMiscExpense, k, -misc);
    }
    // Origination.
    put(rSection179, 0, in.Section179AmtText);
    // Negated here and shown unchanged as the tax paid, so the amount and the payment stand with
    // opposite signs.
    put(rSalesTaxAmount, 0, -a.PurchaseSalesTaxAmount);
    // Entered as a positive amount but money going out, so it is negated to print in parentheses
    // like the other outflows. The deposits and end expenses are treated alike.
    put(rDownPayment, 0, -static_cast<long double>(in.PurchaseDepositText));
    put(rSalesTaxPaid, 0, a.PurchaseSalesTaxAmount);
    put(rFinancePresentValue, 0, a.FinancePresentValue);
    // The refundable deposit uses one row twice: it goes out at origination and comes back in the
    // end column.
    put(rRefundableDeposit, 0, -static_cast<long double>(in.LeaseDepositText));
    // When the costs are spread over the payments there is no single payment at origination, so
    // the cell stays empty instead of showing an amount.
    if (in.DeductDepositWhenText != tmAmortize) put(rNonRefundableDeposit, 0, -static_cast<long double>(in.AcquisitionCostsText));
    put(rLeasePresentValue, 0, a.LeasePresentValue);
    // The acquisition costs' deduction and the sales tax follow their own timings: at origination, spread
    // over the payments (no row of their own), or at the end of the term.
    auto timed = [&](std::int32_t timing, int row, long double amount) {
        // The two tests exclude each other, and the amortized timing matches neither, so such a
        // row keeps its empty cells.
        if (timing == tmFirst) put(row, 0, amount);
        if (timing == tmLast) put(row, e, amount);
    };
    timed(in.DeductDepositWhenText, rLeaseDepositDeduction, in.AcquisitionCostsText);
    // The sales tax is placed twice under one timing, as a deduction here and negated as the
    // payment below, so both always land in the same column.
    timed(in.DeductSalesTaxWhenText, rLeaseSalesTaxDeduction, a.LeaseSalesTaxAmount);
    timed(in.DeductSalesTaxWhenText, rLeaseSalesTax, -a.LeaseSalesTaxAmount);
    // End of term.
    put(rPurchaseProceeds, e, a.PurchaseEndValue);
    // The analysis gives the payoff with the opposite sign to an outflow, hence the negation.
    put(rLoanPayoff, e, -a.LoanPayoff);
    put(rPurchaseSaleTax, e, a.SaleTax);
    put(rEndExpenseDeduction, e, in.LeaseEndExpenseText);
    put(rRefundableDeposit, e, in.LeaseDepositText);
    put(rEndExpense, e, -static_cast<long double>(in.LeaseEndExpenseText));
    // The option counts just when the asset is worth more than its price. With a value of 12000
    // and an option price of 10000 the rows show 12000 and -10000; with both at 10000 the test
    // fails and each shows 0.
    if (a.LeaseEndValue > a.LeaseEndOptionPrice) {
        put(rLeaseProceeds, e, a.LeaseEndValue);
        put(rOptionPrice, e, -a.LeaseEndOptionPrice);
    } else {
        put(rLeaseProceeds, e, 0);
        put(rOptionPrice, e, 0);
    }
    put(rLeaseSaleTax, e, a.LeaseOptionSaleTax);
    // The plain sum of the yearly cash flows, without discounting, placed in the end column; the
    // present value stands in the origination column. Starting from 0.0L keeps the addition in
    // long double rather than double.
    put(rEstimatedFinanceCost, e, std::accumulate(a.FinanceCashFlow, a.FinanceCashFlow + TadvLeaseBuy::kYears, 0.0L));
    put(rEstimatedLeaseCost, e, std::accumulate(a.LeaseCashFlow, a.LeaseCashFlow + TadvLeaseBuy::kYears, 0.0L));
    // Business use is compared in percent, so anything from 1 upward qualifies. The label was set
    // afresh at the top of this method, so the figure is not appended twice. In English the note
    // and the gap take 23 characters, leaving 14 of the 37 for the figure.
    if (in.AutoText && in.BusinessUsePercentText >= 1)
        rows_[rOutflowNote - 1].Label =
            Cut(rows_[rOutflowNote - 1].Label + "   " + std::to_string(a.InclusionTableValue), 37);
}

// Cuts the table into pages of four columns. With columns 0 to 5 the first page takes 0 to 3 and
// the second 4 and 5. There is at least one page even without a calculation, as long as the end
// column is 0.
std::vector<TCashFlowRpt> TbufLeaseBuy::CashFlowPages() const
{
    std::vector<TCashFlowRpt> pages;
    const TCashFlowRptRec& top = rows_[0];
    const int last = EndColumn();
    for (int first = 0; first <= last; first += 4) {
        TCashFlowRpt page;
        // The caption is repeated on each page; the other headings move along with the columns.
        page.Headings[0] = top.Headings[0];
        // The last page may be narrower. Its unused cells stay empty strings, so readers go by
        // Columns and not by the size of the array.
        page.Columns = std::min(4, last - first + 1);
        for (int j = 0; j < page.Columns; ++j)
            page.Headings[static_cast<std::size_t>(j + 1)] = top.Headings[static_cast<std::size_t>(first + j + 1)];
        for (int n = 1; n <= kRows; ++n) {
            // The second half of a heading is printed with its first half, so it gets no line of
            // its own. Line positions and row numbers therefore differ from row 3 on.
            if (JoinedToRowAbove(n)) continue;
            std::array<std::string, 4> cells;
            for (int j = 0; j < page.Columns; ++j)
                cells[static_cast<std::size_t>(j)] =
                    rows_[static_cast<std::size_t>(n - 1)].Amounts[static_cast<std::size_t>(first + j)];
            // Rows and Cells grow in step: the entry at i in one gives the row number for the
            // cells at i in the other, which is how the label is found later.
            page.Rows.push_back(n);
            page.Cells.push_back(std::move(cells));
        }
        pages.push_back(std::move(page));
    }
    return pages;
}

// Lays the pages out with spaces for a fixed-width font, each page with its own date, caption and
// number.
std::string TbufLeaseBuy::CashFlowText(TDateTime today) const
{
    const std::string caption = Title + " " + _("Cash flows");
    const std::string date = copy_texts::DisplayDate(today, text::current(), false);
    std::string out;
    int number = 0;
    for (const TCashFlowRpt& page : CashFlowPages()) {
        out += text::format("%-28s %-16s\t", {date, caption});
        out += text::format("%28s\r\n", {_("Page ") + std::to_string(++number)});
        out += "\r\n\r\n";
        // The headings line up with the amounts through the widths: 33 plus 15 here and 28 plus 20
        // in the rows both put the end of the first column at 48, and each further column adds 15.
        // A change to one width needs the matching change in the other.
        out += text::format("%-33s", {page.Headings[0]});
        for (int j = 1; j <= page.Columns; ++j) out += text::format("%15s", {page.Headings[static_cast<std::size_t>(j)]});
        for (std::size_t i = 0; i < page.Rows.size(); ++i) {
            const int n = page.Rows[i];
            const std::string& label = rows_[static_cast<std::size_t>(n - 1)].Label;
            out += "\r\n";
            // Since rows_ is indexed from 0, rows_[n] is the row after n, which holds the second
            // half of the heading.
            out += HeadsTwoLines(n) ? text::format("%-15s", {label}) + rows_[static_cast<std::size_t>(n)].Label
                                    : text::format("%-28s", {label});
            for (int j = 0; j < page.Columns; ++j)
                out += text::format(j == 0 ? "%20s" : "%15s", {page.Cells[i][static_cast<std::size_t>(j)]});
        }
        out += "\r\n\r\n";
    }
    return out;
}

// Formats by the member's type first and by the kind within the numbers. The report and the
// clipboard share it because they differ just in decimals and the percent sign. Text and flags
// come back without padding, so the caller sets their width.
std::string TbufLeaseBuy::inputValueText(TLeaseBuyInput input, bool forReport) const
{
    const InputInfo& info = kInputs[input];
    return std::visit(
        [&](auto member) -> std::string {
            const auto& v = Inputs.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return YesNo(v);
            } else {
                switch (info.kind) {
                    case Kind::Percent4:
                    case Kind::Percent3:
                        // The report gives both percentage kinds two decimals. On the clipboard
                        // the number takes 15 places and the sign one, making 16 like the amounts,
                        // so the right edges agree.
                        return forReport ? text::format("%16.2n%1s", {v, "%"})
                                         : text::format(info.kind == Kind::Percent4 ? "%15.4f%1s" : "%15.3f%1s",
                                                        {v, "%"});
                    case Kind::Whole:
                        return forReport ? text::format("%16d%1s", {static_cast<int>(v), "%"})
                                         : text::format("%16d", {static_cast<int>(v)});
                    case Kind::Count: return text::format("%16d", {static_cast<int>(v)});
                    case Kind::Money: return text::format("%16.2m", {static_cast<double>(v)});
                    case Kind::Life: return text::format(forReport ? "%16.2f" : "%16.1f", {static_cast<double>(v)});
                    case Kind::Choice: {
                        const auto index = static_cast<std::size_t>(v);
                        // An index outside the list gives an empty text instead of reading past
                        // the end; the inputs printed here are the current ones and may not have
                        // been through Calculate.
                        return info.choices && v >= 0 && index < info.choices->size() ? (*info.choices)[index]
                                                                                       : std::string();
                    }
                    // Text and flags have already returned by their type, so this is reached just
                    // when a row pairs a numeric member with a kind that does not fit it.
                    default: return {};
                }
            }
        },
        info.member);
}

std::string TbufLeaseBuy::ClipboardText(TDateTime today) const
{
    // Stops with error 125 when there is no valid calculation, since the narrative and the cash
    // flows would have nothing to show.
    if (!Calculated()) RaiseAdvisorError(125);
    std::string out = Title + "\r\n\r\n";
    // Goes through the table in order and compares each row with its neighbours, so the headings
    // and gaps follow from the group field alone.
    for (int i = 0; i < kLeaseBuyInputCount; ++i) {
        const InputInfo& info = kInputs[i];
        if (i == 0 || kInputs[i - 1].group != info.group) out += _(kGroupHeadings[info.group]) + std::string("\r\n\r\n");
        const std::string value = inputValueText(info.input, false);
        // Both layouts make a line of 62 characters, 58 + 1 + 3 and 45 + 1 + 16. The longer
        // wording takes its room from the value, which is enough for the short answers it is used
        // with.
        if (info.fixedLabel)
            out += text::format("%-58s %3s", {_(info.fixedLabel), value});
        else
            out += text::format("%-45s %16s", {WithoutAmpersand(_(info.label)), value});
        out += "\r\n";
        // A group is followed by one blank line and the last group by two, which sets the
        // narrative apart.
        const bool groupEnds = i + 1 == kLeaseBuyInputCount || kInputs[i + 1].group != info.group;
        if (groupEnds) out += i + 1 == kLeaseBuyInputCount ? "\r\n\r\n" : "\r\n";
    }
    // The narrative comes as pieces of running text. They are joined with a space, and an empty
    // piece stands for a paragraph break.
    for (const std::string& line : narrative_) out += line.empty() ? std::string("\r\n\r\n") : line + " ";
    out += "\r\n\r\n";
    return out + CashFlowText(today);
}

std::vector<TbufLeaseBuy::TReportInput> TbufLeaseBuy::ReportInputs() const
{
    std::vector<TReportInput> out;
    for (const InputInfo& info : kInputs) {
        std::string value = inputValueText(info.input, true);
        // A flag comes back as a bare word. This one is widened to 16 places so that it ends where
        // the padded numbers do.
        if (info.input == liDepreciate) value = text::format("%16s", {value});
        out.push_back({info.input, info.fixedLabel ? _(info.fixedLabel) : WithoutAmpersand(_(info.label)), value});
    }
    return out;
}

std::vector<std::string> TbufLeaseBuy::WrappedNarrative() const
{
    // Breaks the narrative into lines the report can print as one record each. Empty lines are
    // kept, as they separate the paragraphs.
    std::vector<std::string> lines;
    for (const std::string& line : narrative_) {
        if (line.empty()) {
            lines.emplace_back();
            continue;
        }
        std::string rest = line, first, next;
        // Ends when SplitTextAtWord leaves nothing over. The remainder is collected in next and
        // copied back, so the text being split is not also the one being written.
        while (!rest.empty()) {
            SplitTextAtWord(first, rest, next, false, kNarrativeWidth);
            lines.push_back(first);
            rest = next;
        }
    }
    return lines;
}

namespace {

namespace rpt = platform::report;

// The label variable of each input in the narrative template; its value variable adds " Value".
const char* const kReportVariables[kLeaseBuyInputCount] = {
    "Asset to be bought or leased", "Prospective buyer or lessee", "Discount rate or cost of capital",
    "Percentage used for business", "Marginal tax rate on ordinary income", "Marginal tax rate on sale of asset",
    "Property tax rate", "Property tax on purchase", "Property tax on lease",
    "Price of asset", "Sales tax on purchase", "Will sales tax be financed", "Purchase down payment",
    "Annual loan rate", "Number of loan payments", "Payment frequency",
    "Estimated resale value at end of financing", "Percent of interest that is deductible",
    "Periodic lease payment amount", "Number of lease payments", "Payment frequency Lease",
    "Sales or Use tax payable at origination", "Refundable lease deposit",
    "Non refundable deposit or acquisition costs", "Miscellaneous annual lease expense", "Termination fee",
    "Estimated resale value at end of lease", "End of lease option price",
    "Will this asset be depreciated", "Depreciable life in years", "Depreciation method used", "Section 179 Expense",
    "Deduct leases acquisition costs when", "Lease sales tax paid when", "Is the asset a listed property",
    "Qualified or Liberty Zone Asset", "Is the asset an auto", "Is Asset Electric Auto",
};
// The section headings' variables, by group.
const char* const kGroupVariables[kLeaseBuyGroupCount] = {"General Information", "Purchase Information",
                                                          "Lease Information", "Business Rules"};

// "Row<n>Col<m>" or "Row<n><tail>": the row number n (1-999) and what follows it; empty for another name.
std::optional<std::pair<int, std::string_view>> RowName(std::string_view name)
{
    // Three letters and at least one more character are needed. "Row12Col3" gives 12 and "Col3",
    // and "Row7Label" gives 7 and "Label". The tail is a view into name and must not outlive it.
    if (name.size() < 4 || !rpt::sameName(name.substr(0, 3), "Row")) return std::nullopt;
    // Reading starts after "Row" and stops before position 6, so at most three digits are taken
    // and n cannot overflow. A fourth digit would be left in the tail, where no caller's
    // comparison matches it.
    std::size_t at = 3;
    int n = 0;
    while (at < name.size() && at < 6 && name[at] >= '0' && name[at] <= '9') n = n * 10 + (name[at++] - '0');
    if (at == 3) return std::nullopt;
    return std::pair{n, name.substr(at)};
}

// A template of the program (or the file given) in the printer font (every memo, bold and italics kept)
// with its first page's margins in inches; none when it is not installed, and the report prints no pages.
std::optional<rpt::Template> ReportTemplate(std::string_view name, const std::filesystem::path& file,
                                            const std::string& fontName, double fontSize,
                                            std::array<double, 4> leftRightTopBottom)
{
    std::optional<rpt::Template> t;
    try {
        // A file given by the caller takes precedence over the built-in template of that name.
        t = file.empty() ? rpt::Template::loadResource(name) : rpt::Template::load(file);
    } catch (const rpt::EReportError& e) {
        // A missing template is an expected state and means no report. Other errors, such as a
        // damaged template, are passed on so they are not mistaken for it.
        if (e.Code() != rpt::EReportError::kMissingFile) throw;
        return std::nullopt;
    }
    // An empty name or a size of 0 keeps the template's own setting, so a caller can change one
    // without the other.
    if (!fontName.empty()) t->font.name = fontName;
    if (fontSize > 0) t->font.size = fontSize;
    t->forEachMemo([&](rpt::Memo& m) {
        m.font.name = t->font.name;
        m.font.size = t->font.size;
    });
    // The margins come in inches and the page holds millimetres: 0.75 becomes 19.05. Later pages
    // of the template keep their own, and the check guards against a template without pages.
    if (t->pageCount() > 0) {
        rpt::Page& first = t->page(0);
        first.leftMm = leftRightTopBottom[0] * 25.4;
        first.rightMm = leftRightTopBottom[1] * 25.4;
        first.topMm = leftRightTopBottom[2] * 25.4;
        first.bottomMm = leftRightTopBottom[3] * 25.4;
    }
    return t;
}

// For dataset fields, where a name without an answer becomes an empty value. AnswerOf is for
// variables and passes the absence on, so an unknown name stays unanswered.
rpt::Value ValueOf(const std::optional<std::string>& text) { return text ? rpt::Value(*text) : rpt::Value(); }
std::optional<rpt::Value> AnswerOf(const std::optional<std::string>& text)
{
    return text ? std::optional<rpt::Value>(*text) : std::nullopt;
}

}  // namespace

const char* TbufLeaseBuy::ReportVariable(TLeaseBuyInput input) { return kReportVariables[input]; }

// Prepares the records of the printed cash flow report, one per group of four columns, and then
// the shared header.
void TbufLeaseBuy::BuildCashFlowPages(TReportLeaseVsBuy& report) const
{
    // Emptied first so that a report object used a second time does not keep its former pages.
    report.Pages.clear();
    int first = 0;
    for (const TCashFlowRpt& printed : CashFlowPages()) {
        TLeaseVsBuyPage page;
        page.ColHeaders = printed.Headings;
        // Takes the rows straight from the table instead of the page's Cells, which leave out the
        // joined heading rows. The template addresses rows by number, so position n must be row n
        // with none skipped.
        for (int n = 1; n <= static_cast<int>(TLeaseVsBuyPage::kMaxRows); ++n) {
            std::array<std::string, 4> cells;
            for (int j = 0; j < printed.Columns; ++j)
                cells[static_cast<std::size_t>(j)] =
                    rows_[static_cast<std::size_t>(n - 1)].Amounts[static_cast<std::size_t>(first + j)];
            page.AddRow(std::move(cells));
        }
        report.Pages.push_back(std::move(page));
        // Must advance by the same four columns as CashFlowPages, or the amounts would stand under
        // the headings of other years.
        first += 4;
    }
    FillReportHeader(report);
}

void TbufLeaseBuy::FillReportHeader(TReportLeaseVsBuy& report) const
{
    report.Text("Lease v Buy Advisor") = _("Lease v. Buy Adviser");
    for (int g = 0; g < kLeaseBuyGroupCount; ++g)
        report.Text(kGroupVariables[g]) = LeaseBuyGroupHeading(static_cast<TLeaseBuyGroup>(g));
    // Each input fills two variables, its label under the plain name and its value under the name
    // with " Value" added. NarrativeReportValue later finds them by these names.
    for (const TReportInput& item : ReportInputs()) {
        const std::string variable = kReportVariables[item.Input];
        report.Text(variable) = item.Label;
        report.Text(variable + " Value") = item.Value;
    }
    report.Narrative = WrappedNarrative();
}

std::optional<std::string> TbufLeaseBuy::CashFlowDataValue(std::string_view name, const TLeaseVsBuyPage& page)
{
    // The nine letters of "ColHeader" and one digit make ten characters. Digit 0 is the caption
    // and 1 to 4 are the columns of the page.
    if (name.size() == 10 && rpt::sameName(name.substr(0, 9), "ColHeader") && name[9] >= '0' && name[9] <= '4')
        return page.ColHeaders[static_cast<std::size_t>(name[9] - '0')];
    const auto row = RowName(name);
    if (!row || row->second.size() != 4 || !rpt::sameName(row->second.substr(0, 3), "Col")) return std::nullopt;
    // The last character is converted without checking that it is a digit; the range test on m
    // then refuses anything but 1 to 4.
    const int n = row->first, m = row->second[3] - '0';
    // Row numbers run from 1 to the rows the page has. Rows 21 and 58 get no answer even though
    // the table has them, so their fields print empty.
    if (n < 1 || n > static_cast<int>(page.Rows.size()) || m < 1 || m > 4 || n == 21 || n == 58) return std::nullopt;
    return page.Rows[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(m - 1)];
}

std::optional<std::string> TbufLeaseBuy::CashFlowReportValue(std::string_view name, TDateTime today) const
{
    // Answers what is the same on every page: the date, the caption and the row labels. The
    // amounts change with the page and come from CashFlowDataValue instead.
    if (rpt::sameName(name, "Date")) return text::formatDateTime(Masks().DateFormat(false), today);
    if (rpt::sameName(name, "Lease V Buy advisor")) return Title + " " + _("Cash flows");
    if (rpt::sameName(name, "Page Caption")) return std::string(_("Page:"));
    // The parsed name is tested first, since the later conditions read it. The bound on the row
    // number keeps a template with more rows from reading past the table.
    if (const auto row = RowName(name); row && rpt::sameName(row->second, "Label") && row->first >= 1 &&
                                         row->first <= kRows)
        return rows_[static_cast<std::size_t>(row->first - 1)].Label;
    return std::nullopt;
}

std::optional<std::string> TbufLeaseBuy::NarrationDataValue(std::string_view name, const std::string& line)
{
    if (rpt::sameName(name, "Line")) return line;
    return std::nullopt;
}

std::optional<std::string> TbufLeaseBuy::NarrativeReportValue(std::string_view name, const TReportLeaseVsBuy& report,
                                                              const std::string& line)
{
    if (rpt::sameName(name, "NR")) return line;
    if (rpt::sameName(name, "Page Caption")) return std::string(_("Page:"));
    // The section headings have a text but no value of their own, so a request for one is met with
    // an empty text instead of going unanswered.
    for (const char* group : kGroupVariables)
        if (rpt::sameName(name, std::string(group) + " Value")) return std::string();
    // Looked up last, so the names handled above win over a variable of the same name. Has is
    // asked first because a name may belong to none of the inputs.
    if (report.Has(name)) return report.Text(name);
    return std::nullopt;
}

rpt::PreparedReport TbufLeaseBuy::PrepareCashFlowReport(TDateTime today, const std::string& fontName,
                                                        double fontSize, const std::filesystem::path& templateFile) const
{
    // Without a template an empty report is returned, which the caller sees as having no pages.
    std::optional<rpt::Template> t = ReportTemplate("leasevsbuy.fr3", templateFile, fontName, fontSize, {0.75, 0.75, 0.25, 0});
    if (!t) return {};
    // Shared ownership, because the dataset's callback holds on to the pages beyond this scope's
    // own use of them.
    auto report = std::make_shared<TReportLeaseVsBuy>();
    BuildCashFlowPages(*report);

    rpt::ReportRun run(*t, text::current());
    rpt::Dataset uds;
    uds.name = "uds";
    // The field names declared here have to be the ones CashFlowDataValue can take apart:
    // ColHeader0 to ColHeader4, and Row<n>Col<m> with m from 1 to 4.
    for (int c = 0; c <= 4; ++c) uds.fields.push_back("ColHeader" + std::to_string(c));
    for (int n = 1; n <= static_cast<int>(TLeaseVsBuyPage::kMaxRows); ++n)
        for (int m = 1; m <= 4; ++m) uds.fields.push_back("Row" + std::to_string(n) + "Col" + std::to_string(m));
    // One record per page of columns, so the data band is printed once for each group of four.
    uds.records = report->Pages.size();
    uds.value = [report](std::string_view field, std::size_t record) {
        return ValueOf(CashFlowDataValue(field, report->Pages[record]));
    };
    run.addDataset(std::move(uds), "masterdata1");
    // The rules above the totals (tagged with their column, 1-4) show only over the columns a page fills.
    std::vector<int> columns;
    // Collected beforehand and copied into the callback, so the pages are not worked out again
    // each time the band prints.
    for (const TCashFlowRpt& page : CashFlowPages()) columns.push_back(page.Columns);
    run.beforePrint("masterdata1", [columns](rpt::PrintContext& c) {
        // A record number past the list counts as no columns filled, which hides the rules instead
        // of reading out of bounds.
        const int filled = c.record < columns.size() ? columns[c.record] : 0;
        c.report.forEachObject([&](rpt::Object& o) {
            // Sets visibility both ways because the same objects serve each record. With 2 columns
            // filled, tags 1 and 2 show and 3 and 4 are hidden; objects with other tags are not
            // touched.
            if (o.tag >= 1 && o.tag <= 4) o.visible = o.tag <= filled;
        });
    });
    // The callback uses this object directly, which holds because the run is local and prepared
    // before the method returns.
    run.onVariable([this, today](std::string_view name) { return AnswerOf(CashFlowReportValue(name, today)); });
    return run.prepare();
}

rpt::PreparedReport TbufLeaseBuy::PrepareNarrativeReport(const std::string& fontName, double fontSize,
                                                         const std::filesystem::path& templateFile) const
{
    std::optional<rpt::Template> t =
        ReportTemplate("leasevsBuyNarrative.fr3", templateFile, fontName, fontSize, {1, 0.75, 0, 0.5});
    if (!t) return {};
    auto report = std::make_shared<TReportLeaseVsBuy>();
    // The header is enough here, as it brings both the input variables and the wrapped narrative;
    // the cash flow pages are not built.
    FillReportHeader(*report);

    rpt::ReportRun run(*t, text::current());
    rpt::Dataset lines;
    lines.name = "udsNarration";
    lines.fields = {"Line"};
    // One record per wrapped line, blank ones included, so the paragraph gaps appear in print.
    lines.records = report->Narrative.size();
    lines.value = [report](std::string_view field, std::size_t record) {
        return ValueOf(NarrationDataValue(field, report->Narrative[record]));
    };
    run.addDataset(std::move(lines), "masterdata2");
    run.onVariable([report, &run](std::string_view name) {
        // The dataset name must match the one set above. The run is captured by reference, which
        // is possible because it outlives its own callback.
        const std::size_t at = run.currentRecord("udsNarration");
        // The position is checked because a variable may be asked for when no line is current, for
        // instance with an empty narrative; the line is then empty.
        return AnswerOf(NarrativeReportValue(name, *report, at < report->Narrative.size() ? report->Narrative[at] : ""));
    });
    return run.prepare();
}

TLeaseBuyFileRec TbufLeaseBuy::fileRecord() const
{
    TLeaseBuyFileRec file;
    Rec in = Inputs;
    // The same pairing as in LoadFromFile, run from the inputs to the file.
    forEachFileField(in, file, [](auto& r, auto& f) { f = r; });
    return file;
}

bool TbufLeaseBuy::SaveToFile(const std::string& fileName) const
{
    // A failure is reported as false without its cause, so the caller decides what to tell the
    // user and no standard exception leaves this method.
    try {
        TTlyraFileReadWrite files;
        files.SaveLeaseVsBuy(fileName, fileRecord());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Tries the XML form first and then the older record form. The result tells which was read: 20 for
// XML, 21 for a record file of major version 2, and 12 for another record file. The inputs change
// at the very end, so a failed load leaves them as they were.
int TbufLeaseBuy::LoadFromFile(const std::string& fileName)
{
    TLeaseBuyFileRec file;
    int version = 0;
    {
        TTlyraFileReadWrite files;
        bool xml = false;
        try {
            xml = files.LoadLeaseVsBuy(fileName, file);
        } catch (const std::exception&) {
            // An exception while reading XML is not an error yet; it just means the file is tried
            // as a record file next.
            xml = false;
        }
        if (xml) {
            version = 20;
        } else {
            int major = 0;
            // Error 124 is raised when neither form can be read.
            if (!LoadLeaseVsBuyRecordFile(fileName, file, &major)) RaiseAdvisorError(124);
            version = major == 2 ? 21 : 12;
        }
    }
    // Starts from the current inputs, so whatever the file record has no field for keeps its
    // present value.
    Rec read = Inputs;
    const std::string asset = read.KAssetText, buyer = read.BuyerLesseeText;
    forEachFileField(read, file, [](auto& r, auto& f) { r = f; });
    // For this form the asset and buyer texts are put back as they were before loading; the other
    // forms take them from the file.
    if (version == 21) {
        read.KAssetText = asset;
        read.BuyerLesseeText = buyer;
    }
    // Checked before anything is taken over, as a file may hold an index outside its choice list
    // or a number that is not finite.
    if (!Holdable(read)) RaiseRangeError();
    SetInputs(read);
    return version;
}

void TbufLeaseBuy::SaveLastInputs(TAppInfoXML& store, const std::string& section) const
{
    // The member's type selects the store's writing method, so an input added to the table is
    // saved without further code. LoadLastInputs makes the same choice and must agree on each
    // type.
    for (const InputInfo& info : kInputs)
        std::visit(
            [&](auto member) {
                const auto& v = Inputs.*member;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) store.WriteString(section, info.key, v);
                else if constexpr (std::is_same_v<T, bool>) store.WriteBool(section, info.key, v);
                else if constexpr (std::is_floating_point_v<T>) store.WriteFloat(section, info.key, v);
                else store.WriteInteger(section, info.key, v);
            },
            info.member);
    // The two override switches have no row in the input table and would be lost without this
    // loop.
    for (const auto& [key, member] : kOverrides) store.WriteBool(section, key, Inputs.*member);
}

void TbufLeaseBuy::LoadLastInputs(TAppInfoXML& store, const std::string& section)
{
    // A value the field cannot hold keeps the one the record has.
    Rec r = Inputs;
    // Reads into a copy that replaces the inputs at the end, so an exception halfway does not
    // leave a mixture of old and new values.
    for (const InputInfo& info : kInputs)
        std::visit(
            [&](auto member) {
                auto& v = r.*member;
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    // The present text is the default for a missing key, and what is read is cut,
                    // since a stored text may be longer than the field allows.
                    v = Cut(store.ReadString(section, info.key, v), kTextWidth);
                } else if constexpr (std::is_same_v<T, bool>) {
                    v = store.ReadBool(section, info.key, v);
                } else if constexpr (std::is_floating_point_v<T>) {
                    ReadStoredNumber(store, section, info.key, v);
                } else {
                    TStoredBounds<T> bounds;
                    // A choice must also be a valid index, so a list of three names allows 0 to 2.
                    // Other integers keep the default bounds of their type.
                    if (info.choices) bounds = {0, static_cast<double>(info.choices->size()) - 1};
                    ReadStoredNumber(store, section, info.key, v, bounds);
                }
            },
            info.member);
    for (const auto& [key, member] : kOverrides) r.*member = store.ReadBool(section, key, r.*member);
    Inputs = r;
}

namespace {
// The local defaults under their keys, each choice with the names its index must fall in.
struct LocalDefaultChoice {
    // Kept apart from the keys of the last inputs by the "Default" prefix, because both are
    // written to the same section.
    const char* key;
    std::int32_t TadvLeaseBuyOptionsTransferRec::*member;
    // Its size sets the highest index LoadOptions accepts, so it must be the list that belongs to
    // the member.
    const TNameArray* names;
};
const LocalDefaultChoice kLocalDefaultChoices[] = {
    {"DefaultDepreciationMthdText", &TadvLeaseBuyOptionsTransferRec::DepreciationMthd, &LeaseDepreciationMethodNames},
    {"DefaultDeductDepositWhenText", &TadvLeaseBuyOptionsTransferRec::DeductDepositWhen, &FirstAmortizeLastNames},
    {"DefaultDeductSalesTaxWhenText", &TadvLeaseBuyOptionsTransferRec::DeductSalesTaxWhen, &FirstAmortizeLastNames},
    {"DefaultLeasePmtPYRText", &TadvLeaseBuyOptionsTransferRec::LeasePmtPYR, &PaymentFrequencyNames},
};
// The loan rate is a number and not a choice, so it cannot stand in the list above and is saved
// and loaded by itself.
constexpr const char* kLocalDefaultLoanRate = "DefaultPurchaseRateText";
}  // namespace

// The local defaults are kept with the start switches, as every other adviser keeps its own: a user who
// stores them under "Local" finds them at the next opening.
void TbufLeaseBuy::SaveOptions(TAppInfoXML& store, const std::string& section) const
{
    WriteStartSwitches(store, section, Options.Switches);
    for (const LocalDefaultChoice& c : kLocalDefaultChoices) store.WriteInteger(section, c.key, Options.*c.member);
    store.WriteFloat(section, kLocalDefaultLoanRate, Options.LoanRate);
}

void TbufLeaseBuy::LoadOptions(TAppInfoXML& store, const std::string& section)
{
    // Reads just the options. They reach the inputs when ApplyLocalDefaults is called afterwards.
    ReadStartSwitches(store, section, Options.Switches);
    // A stored value the field cannot take keeps the one the record has.
    for (const LocalDefaultChoice& c : kLocalDefaultChoices)
        ReadStoredNumber(store, section, c.key, Options.*c.member, {0, static_cast<double>(c.names->size()) - 1});
    ReadStoredNumber(store, section, kLocalDefaultLoanRate, Options.LoanRate);
}

void TbufLeaseBuy::SaveLastCalc() const
{
    if (AppInfo) SaveLastInputs(*AppInfo, kSection);
}

void TbufLeaseBuy::LoadLastCalc()
{
    if (AppInfo) LoadLastInputs(*AppInfo, kSection);
}

void TbufLeaseBuy::SaveOptions() const
{
    if (AppInfo) SaveOptions(*AppInfo, kSection);
}

void TbufLeaseBuy::LoadOptions()
{
    if (AppInfo) LoadOptions(*AppInfo, kSection);
}

// Computes a what-if chart: one input runs from half its value to about one and a half times, with
// one side's cost moving along and the other side's cost as a flat line. The cost is scaled from
// the finished result and not recalculated, so the curve is an approximation.
TLeaseBuyChart LeaseBuyChart(TLeaseBuyChartKind kind, const TadvLeaseBuyTransferRec& inputs, long double purchaseCost,
                             long double leaseCost, long double interest)
{
    // The costs may be negative as outflows, so the chart works with their size.
    const long double B = std::fabs(purchaseCost), S = std::fabs(leaseCost), I = interest;
    long double v = 0, y0 = 0, c = 0;
    switch (kind) {
        case TLeaseBuyChartKind::AssetPrice:
            v = inputs.PriceText;
            // Half the price is taken to mean half the purchase cost, and from there both grow by
            // the same factor. The lease payment is treated the same way against the lease cost.
            y0 = 0.5L * B;
            c = S;
            break;
        case TLeaseBuyChartKind::LoanRate:
            v = inputs.PurchaseRateText;
            // A loan rate affects just the interest, so half of it is taken off and the rest of
            // the cost stays. With a cost of 20000 and interest of 4000 the line starts at 18000.
            y0 = B - (I - 0.5L * I);
            c = S;
            break;
        case TLeaseBuyChartKind::LeasePayment:
            v = inputs.LeasePmtText;
            y0 = 0.5L * S;
            c = B;
            break;
    }
    TLeaseBuyChart chart;
    const long double x0 = std::fabs(0.5L * v), X = std::fabs(1.5L * v);
    // Keeps the start of the moving line inside the chart. With the flat line at 20000 and a start
    // of 12000, 15000 would cut it off, so the axis begins at 10800; with 12000 and 10000 it
    // begins at 9000.
    chart.LeftMin = static_cast<double>(0.75L * c > y0 ? 0.9L * y0 : 0.75L * c);
    chart.BottomMin = static_cast<double>(0.9L * x0);
    chart.BottomMax = static_cast<double>(1.025L * X);
    long double x = x0, y = y0, t = 0.5L * I;
    // A quantity of 0 never grows past its maximum: it has no points. Any other value has twelve.
    constexpr int kMaxPoints = 12;
    // Steps of 10 percent from half the value reach 0.5 * 1.1^11, about 1.43 times it, at the
    // twelfth point, and the next would pass 1.5. A price of 20000 thus runs from 10000 to about
    // 28531. The test on x0 keeps a zero from repeating the same point.
    for (int n = 0; x0 > 0 && x <= X && n < kMaxPoints; ++n) {
        chart.Varying.push_back({static_cast<double>(x), static_cast<double>(y)});
        chart.Constant.push_back({static_cast<double>(x), static_cast<double>(c)});
        x *= 1.1L;
        if (kind == TLeaseBuyChartKind::LoanRate) {
            // Only the interest part grows. In the example above it goes from 2000 to 2200, which
            // moves the cost from 18000 to 18200, a smaller step than 10 percent of the whole.
            t *= 1.1L;
            y = B - (I - t);
        } else {
            y *= 1.1L;
        }
    }
    // Needs the loop finished: y is by then one step past the last point, so the top lies above
    // the line. From 10000 it has reached about 31384; with the flat line at 20000, 25000 is too
    // low and the axis ends at about 32953.
    chart.LeftMax = static_cast<double>(1.25L * c >= y ? 1.25L * c : 1.05L * y);
    return chart;
}
