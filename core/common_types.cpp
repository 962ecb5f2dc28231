/*
 * Fills the global lists of display names and the table of calculator file records. kNameSources
 * ties each list to its English texts; a static object copies those in while globals are
 * initialised, and InitCommonTypes later replaces them with translated ones. NameOf turns a code
 * into a text purely by position, so the order of the texts in a list is part of its meaning. Both
 * fills assign whole lists, so references into them do not outlast the next fill.
 */
#include "core/common_types.h"

#include <cstddef>
#include <initializer_list>
#include <utility>

#include "platform/intl.h"

namespace {

using TSourceTexts = std::initializer_list<const char*>;

// The English source texts; InitCommonTypes translates them into the arrays.
#define FREQUENCIES_WITH(fourMonth)                                                                     \
    N_("Daily"), N_("Weekly"), N_("BiWeekly"), N_("Twice Monthly"), N_("Every 4 Weeks"), N_("Monthly"), \
        N_("BiMonthly"), N_("Quarterly"), fourMonth, N_("Semiannually"), N_("Annually")

// Texts only refers to its array and does not own it. The entries of kNameSources are
// brace-initialised at namespace scope, so their arrays last as long as the table; a copy of an
// entry built in a function could be left dangling.
struct TNameSource {
    TNameArray* Target;
    TSourceTexts Texts;
    // False keeps the texts as written in InitCommonTypes too. Only YearLengthNames, a list of
    // plain numbers, uses it.
    bool Translated;
};

TNameArray Untranslated(TSourceTexts texts)
{
    TNameArray names;
    names.reserve(texts.size());
    for (const char* text : texts)
        names.emplace_back(text);
    return names;
}

}  // namespace

// These definitions must stay above kEnglishDefaults. Globals of one source file are initialised
// from top to bottom, so a list placed below it could be constructed after the fill and end up
// empty.
TNameArray PaymentFrequencyNames;
// The leading "Continuous" moves each frequency up by one: "Monthly" is index 5 in
// PaymentFrequencyNames and 6 here. TLoanRec keeps the payment code as index + 1 and the
// compounding code as the index, so monthly is 6 in both, but a payment code needs 1 taken off
// before a lookup.
TNameArray CompoundFrequencyNames;
// Same order as CompoundFrequencyNames, so a code means the same in this list and the next; only
// the spelling of the four-month entry differs.
TNameArray AdviserCompoundFrequencyNames;
TNameArray CashFlowCompoundingNames;
// Has its own numbering: "Quarterly" is 2 here but 7 in PaymentFrequencyNames, so codes cannot be
// passed from one list to the other.
TNameArray ShortFrequencyNames;
TNameArray AmortizationMethodNames;
TNameArray ComputeMethodNames;
TNameArray PaymentTimingNames;
TNameArray PeriodEndStartNames;
TNameArray BondDayCountNames;
TNameArray TwiceMonthlyDayNames;
TNameArray WeekendAdjustmentNames;
TNameArray PaymentAdjustmentNames;
TNameArray IgnoreAdjustNames;
TNameArray RoundingTargetNames;
TNameArray AccelerationNames;
TNameArray OddDaysPaidNames;
// The extra "None" in front shifts the codes: "Amortized" is 3 here and 2 in OddDaysPaidNames.
TNameArray OddDaysPaidNoneNames;
TNameArray OddDaysInterestNames;
TNameArray OddDaysReductionNames;
// Starts at "Prorated", which is index 1 in OddDaysInterestNames, so the two lists need separate
// codes.
TNameArray ShortPeriodInterestNames;
TNameArray WithFirstAmortizedNames;
TNameArray FirstAmortizeLastNames;
TNameArray PaymentTypeNames;
TNameArray TaxTreatmentNames;
TNameArray DeductibleNames;
TNameArray LeaseDepreciationMethodNames;
TNameArray MacrsConventionNames;
TNameArray StartDateDefaultNames;
// As long as StartDateDefaultNames but not interchangeable with it: index 1 is "Tomorrow" here and
// "Last entered date" there.
TNameArray StartDateChoiceNames;
TNameArray StdLoanPaymentNames;
TNameArray StdDepositWithdrawalNames;
TNameArray RateChangeCompoundingNames;
// The negative answer comes first in this list and the next, so a bool converted to int is the
// right index.
TNameArray NoYesNames;
TNameArray FalseTrueNames;
TNameArray ProjectedActualNames;
TNameArray ExpensesIncomeNames;
// These texts carry an '&' inside the word; DeleteChar turns "Lia&bilities" into "Liabilities" for
// plain output.
TNameArray AssetsLiabilitiesNames;
// January is index 0 in both month lists, so a calendar month needs 1 taken off. December is 11,
// and a lookup with 12 gives an empty text.
TNameArray MonthShortNames;
TNameArray MonthLongNames;
TNameArray YearLengthNames;

// InitCommonTypes replaces this table whole, so a change made to a row before that call is lost.
std::vector<TCalculatorFileInfo> CalculatorFileInfoTable;
TColorValue GridBandingColor = kSystemButtonFaceColor;

namespace {

// A new list needs an entry here besides its definition, or it stays empty and NameOf finds
// nothing in it. Inserting or moving a text renumbers those behind it, and with them the meaning
// of codes that records already hold; adding at the end leaves the existing codes alone.
const TNameSource kNameSources[] = {
    {&PaymentFrequencyNames, {FREQUENCIES_WITH(N_("4 Month"))}, true},
    {&CompoundFrequencyNames, {N_("Continuous"), FREQUENCIES_WITH(N_("4 Month")), N_("Exact/Simple")}, true},
    {&AdviserCompoundFrequencyNames,
     {N_("Continuous"), FREQUENCIES_WITH(N_("4-Month")), N_("Exact/Simple")},
     true},
    {&CashFlowCompoundingNames, {N_("Continuous"), FREQUENCIES_WITH(N_("4-Month")), N_("Exact/Simple")}, true},
    {&ShortFrequencyNames,
     {N_("Monthly"), N_("BiMonthly"), N_("Quarterly"), N_("4-Month"), N_("Semiannually"), N_("Annually")},
     true},
    {&AmortizationMethodNames,
     {N_("Normal"), N_("Canadian"), N_("Fixed Principal"), N_("Interest Only"), N_("No Interest"),
      N_("Rule of 78's")},
     true},
    {&ComputeMethodNames,
     {N_("Normal (compund interest)"), N_("U.S. Rule (simple interest - no compounding)"), N_("Canadian"),
      N_("Rule of 78's")},
     true},
    {&PaymentTimingNames, {N_("Arrears"), N_("Advance")}, true},
    {&PeriodEndStartNames, {N_("End-of-Period"), N_("Start-of-Period")}, true},
    {&BondDayCountNames,
     {N_("30/360 NASD"), N_("Act/360"), N_("Act/365"), N_("Act/Act"), N_("30/360 European"),
      N_("Old European")},
     true},
    {&TwiceMonthlyDayNames,
     {N_("1st & 15th"), N_("1st & 16th"), N_("15th & Last Day"), N_("1st & 3rd Mon."), N_("1st & 3rd Tues."),
      N_("1st & 3rd Wed."), N_("1st & 3rd Thurs."), N_("1st & 3rd Fri."), N_("2nd & 4th Mon."),
      N_("2nd & 4th Tues."), N_("2nd & 4th Wed."), N_("2nd & 4th Thurs."), N_("2nd & 4th Fri."),
      N_("Half Month")},
     true},
    {&WeekendAdjustmentNames, {N_("No Adjustment"), N_("Closest Day"), N_("Force Friday"), N_("Force Monday")},
     true},
    {&PaymentAdjustmentNames, {N_("No Adjustment"), N_("Increase Payment"), N_("Reduce Interest")}, true},
    {&IgnoreAdjustNames, {N_("Ignore"), N_("Adjust")}, true},
    {&RoundingTargetNames,
     {N_("Last Payment"), N_("First Loan"), N_("Balloon"), N_("Specific Line"), N_("Open Balance"),
      N_("Ignore")},
     true},
    {&AccelerationNames, {N_("No Acceleration"), N_("Half Monthly"), N_("Prepaid Principal")}, true},
    {&OddDaysPaidNames, {N_("With Origination"), N_("With First"), N_("Amortized")}, true},
    {&OddDaysPaidNoneNames, {N_("None"), N_("With Origination"), N_("With First"), N_("Amortized")}, true},
    {&OddDaysInterestNames,
     {N_("No Odd Interest"), N_("Prorated"), N_("Simple 360"), N_("Simple 365"), N_("Compound 360"),
      N_("Compound 365")},
     true},
    {&OddDaysReductionNames, {N_("No Reduction"), N_("Reduce First"), N_("Reduce All")}, true},
    {&ShortPeriodInterestNames, {N_("Prorated"), N_("Simple 360"), N_("Simple 365")}, true},
    {&WithFirstAmortizedNames, {N_("With First"), N_("Amortized")}, true},
    {&FirstAmortizeLastNames, {N_("First"), N_("Amortize"), N_("Last")}, true},
    {&PaymentTypeNames, {N_("Normal"), N_("Fixed"), N_("Interest Only")}, true},
    {&TaxTreatmentNames, {N_("All Advantages"), N_("Not Considered"), N_("No Depreciation")}, true},
    {&DeductibleNames, {N_("Deductible"), N_("Not Deductible")}, true},
    {&LeaseDepreciationMethodNames, {N_("150% DB"), N_("200% DB"), N_("Straight Line")}, true},
    {&MacrsConventionNames, {N_("Half Year"), N_("Mid Quarter"), N_("Mid Month")}, true},
    {&StartDateDefaultNames,
     {N_("Today"), N_("Last entered date"), N_("First this month"), N_("First next month")},
     true},
    {&StartDateChoiceNames,
     {N_("Today"), N_("Tomorrow"), N_("First of Current Month"), N_("First of Next Month")},
     true},
    {&StdLoanPaymentNames, {N_("Loan"), N_("Payment")}, true},
    {&StdDepositWithdrawalNames, {N_("Deposit"), N_("Withdrawal")}, true},
    {&RateChangeCompoundingNames, {N_("Simple"), N_("Compounded")}, true},
    {&NoYesNames, {N_("No"), N_("Yes")}, true},
    {&FalseTrueNames, {N_("False"), N_("True")}, true},
    {&ProjectedActualNames, {N_("Projected"), N_("Actual")}, true},
    {&ExpensesIncomeNames, {N_("Expenses"), N_("Income")}, true},
    {&AssetsLiabilitiesNames, {N_("&Assets"), N_("Lia&bilities")}, true},
    {&MonthShortNames,
     {N_("Jan"), N_("Feb"), N_("Mar"), N_("Apr"), N_("May"), N_("Jun"), N_("Jul"), N_("Aug"), N_("Sep"),
      N_("Oct"), N_("Nov"), N_("Dec")},
     true},
    {&MonthLongNames,
     {N_("January"), N_("February"), N_("March"), N_("April"), N_("May"), N_("June"), N_("July"),
      N_("August"), N_("September"), N_("October"), N_("November"), N_("December")},
     true},
    {&YearLengthNames, {"360", "364", "365", "366"}, false},
};

// The record names stay untranslated: they are the header a document file is recognised by.
// Only the filter text is shown to the user.
const char* const kPvsFilter = N_("PV of a Series (*.pvs)");

// The filter text is a parameter so that the English fill and the translated one share a single
// set of rows; only the "PVS" row uses it.
std::vector<TCalculatorFileInfo> FileInfoTable(const char* pvsFilter)
{
    auto rec = [](const char* name, std::uint8_t major, std::uint8_t minor, const char* ext, const char* altExt,
                  const char* lastFile, std::int32_t extra) {
        // The two zeros are the same for every calculator, so they are set here and left out of
        // the rows.
        return TCalculatorFileInfo{name, major, minor, 0, 0, ext, altExt, lastFile, extra};
    };
    // A document's header takes its name and version from these rows and is compared with them on
    // reading, so changing either affects files already written. Header names hold at most 16
    // characters, which "American Options" and "European Options" use up exactly.
    return {
        rec("dec", 2, 0, "dec", "", "Last", 50),
        rec("MACRS", 2, 0, "mac", "", "Last", 50),
        rec("sld", 2, 0, "sld", "", "Last", 50),
        rec("sum", 2, 0, "sum", "", "Last", 50),
        rec("American Options", 1, 0, "aop", "aop", "Last", 0),
        rec("European Options", 1, 0, "eop", "eop", "Last", 0),
        rec("FVMatrix", 1, 0, "fvm", "fvm", "Last", 0),
        rec("AnnuityMatrix", 1, 0, "amx", "amx", "Last", 0),
        rec("LoanMatrix", 1, 0, "lmx", "lmx", "Last", 0),
        rec("DR", 1, 0, "dr", "", "Last", 0),
        rec("Flex Amort", 1, 0, "amo", "amo", "Last", 0),
        rec("Simple Amort", 1, 0, "bam", "bam", "Last", 0),
        rec("PVS", 1, 0, "pvs", pvsFilter, "Last", 0),
        rec("Net Worth", 2, 0, "nwt", "nwp", "Last.nwt", 0),
        rec("grs", 2, 0, "grs", "grs", "Last.grs", 0),
        rec("avg", 2, 0, "avg", "", "last.avg", 50),
        rec("pwr", 2, 0, "pwr", "", "Last", 0),
        rec("Budget", 2, 0, "bdg", "bdp", "Last.bdg", 0),
        rec("LB", 2, 0, "lb", "", "Last", 0),
        rec("pnt", 2, 0, "lca", "", "Last", 0),
        rec("ref", 2, 0, "ref", "", "Last", 0),
        rec("brk", 2, 0, "brk", "", "", 0),
        rec("irr", 2, 2, "irr", "irr", "Last", 0),
        rec("npv", 2, 2, "npv", "npv", "Last", 0),
        rec("gpn", 1, 0, "glp", "glp", "Last", 0),
        rec("bwc", 1, 0, "bwc", "bwc", "Last", 0),
        rec("rnt", 2, 0, "rnt", "rnt", "Last", 0),
        rec("Annuity", 1, 0, "aty", "aty", "Last", 0),
        rec("FV", 1, 0, "fv", "fv", "Last", 0),
    };
}

// The arrays hold the English texts before start-up finishes, so an early reader never sees an
// empty list.
struct TEnglishDefaults {
    // Reads kNameSources and kPvsFilter and writes the global lists, so the object of this type
    // has to be defined after all of them.
    TEnglishDefaults()
    {
        for (const TNameSource& source : kNameSources)
            *source.Target = Untranslated(source.Texts);
        CalculatorFileInfoTable = FileInfoTable(kPvsFilter);
    }
} const kEnglishDefaults;

}  // namespace

// Call it once the language is set: texts are looked up here and stored, so a later change of
// language shows only after another call. It starts from the English sources each time, which
// makes repeated calls harmless to the result.
void InitCommonTypes()
{
    for (const TNameSource& source : kNameSources) {
        // The list is built aside and then moved in, because the target already holds the English
        // texts. Appending to it would leave NoYesNames with four entries instead of two.
        TNameArray names;
        names.reserve(source.Texts.size());
        for (const char* text : source.Texts)
            names.emplace_back(source.Translated ? _(text) : text);
        *source.Target = std::move(names);
    }
    CalculatorFileInfoTable = FileInfoTable(_(kPvsFilter));
}

const std::string& NameOf(const TNameArray& names, int code)
{
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::string kEmpty;
    // Any code outside the list gives the empty text instead of an error: for NoYesNames both -1
    // and 2 do, since a code equal to the size is already past the end.
    if (code < 0 || static_cast<std::size_t>(code) >= names.size())
        return kEmpty;
    // Refers into the list itself; copy the text if it must be kept across a call of
    // InitCommonTypes.
    return names[static_cast<std::size_t>(code)];
}
