/*
 * Turns adviser error codes into messages and exceptions, supplies two button captions and does
 * the break-even calculation. Messages with a fixed text sit in a table, while those that contain
 * a limit or span several lines are put together in code. The break-even part sums its cost lists
 * first and derives units, sales and shares from those totals, raising code 122 through the same
 * error path when a unit leaves no margin.
 */
#include "equations/adviser_equations.h"

#include "core/text_catalogue.h"
#include "platform/intl.h"

namespace {

// The messages that are one text; codes 103, 104, 109 and 126 are composed in AdviserErrorMessage.
const text_catalogue::Entry kAdviserMessages[] = {
    {101, N_("'Date of Sale' must be later than 'Closing Date.'")},
    {102, N_("Purchase and Lease frequency must be equal.")},
    {105, N_("Purchase price can't be zero.")},
    {106, N_("Purchase price must be greater than down payment")},
    {107, N_("Purchase interest rate can't be zero.")},
    {108, N_("Number of purchase payment periods can't be zero.")},
    {110, N_("Loan amount can't be zero.")},
    {111, N_("Number of payments or term can't be zero.")},
    {112, N_("Rate must be greater than zero.")},
    {113, N_("'Property Sold After' must be greater than zero.")},
    {114, N_("Original mortgage over maximum number of years.")},
    {115, N_("Possible mortgage over maximum number of years.")},
    {116, N_("Each loan must be for same periods per year.")},
    {117, N_("No Zero Values allowed.")},
    {118, N_("No Zero Values allowed.")},
    {119, N_("No Zero Values allowed.")},
    {120, N_("No Zero Values allowed.")},
    {121, N_("'Property will be sold after? (Yrs):' can't be zero.")},
    {122, N_("'Selling Price' must be greater than total of component costs")},
    {123, N_("Programming error - Transaction record not allocated.")},
    {124, N_("Version Mismatch")},
    {125, N_("Lease v Buy not calculated.")},
};

// These limits only feed the message texts. The lease analysis enforces 31 years and 373 periods
// through constants of its own, so a change to either has to be made in both places.
constexpr int kMaxLeaseYears = 31;
constexpr int kMaxLeasePeriods = 373;
constexpr int kMaxOwnedMonths = 479;

// Line feed then carriage return, as these messages have always separated their paragraphs.
const std::string kLfCr = "\n\r";
// Message 109 alone uses this order; the other composed messages with line breaks use kLfCr.
const std::string kCrLf = "\r\n";

// Opening shared by codes 103 and 104. It ends in a space because the caller appends the number
// and its unit, giving "Term cannot exceed 31 years." for 103.
std::string TermTooLongStart() {
    return std::string(_("Too many years for either finance or lease term.")) + kLfCr + kLfCr +
           _("Term cannot exceed ");
}

}  // namespace

// The number is inserted between separately translated pieces, so a changed limit needs no new
// translation. A code without a case of its own is looked up in the table, and the fallback text
// covers one that is missing there too.
std::string AdviserErrorMessage(int Code) {
    switch (Code) {
        case 103:
            return TermTooLongStart() + std::to_string(kMaxLeaseYears) + _(" years.") + kLfCr + kLfCr +
                   _("Reduce the number of payments and/or increase the frequency.") + kLfCr + kLfCr +
                   _("For example: increasing the frequency from monthly to weekly") + kLfCr + kLfCr +
                   _("will reduce the number of years.");
        case 104:
            return TermTooLongStart() + std::to_string(kMaxLeasePeriods) + _(" periods.") + kLfCr + kLfCr +
                   _("Reduce the number of payments.");
        case 109:
            return std::string(_("Since this asset is to be depreciated,")) + kCrLf +
                   _("a value for its useful life must be entered.") + kCrLf + _("Please correct.") + kCrLf;
        case 126:
            return std::to_string(kMaxOwnedMonths) +
                   _(" is the maximum number of months property can be owned. Adjust sale date.");
        default:
            break;
    }
    return text_catalogue::Message(kAdviserMessages, Code, N_("Unknown 'Adviser' error."));
}

void RaiseAdvisorError(int Code) {
    throw EAdvisorException(Code, AdviserErrorMessage(Code));
}

const char* AdviserCloseCaption() { return _("Close [Esc]"); }
const char* AdviserHelpCaption() { return _("Help [F1]"); }

// --- Break-even ----------------------------------------------------------------------------------

namespace {

// Works for the three line types because each inherits Amount from TCostRec. An empty list gives
// 0.
template <class Rec>
long double SumOf(const std::vector<Rec>& lines) {
    long double total = 0;
    for (const Rec& line : lines) total += line.Amount;
    return total;
}

}  // namespace

// Touches the totals alone: units, sales and shares keep the values of the last completed
// Calculate.
void TadvBreakEven::SumCostLists(const std::vector<TFixedCostRec>& FixedCosts,
                                 const std::vector<TVariableCostRec>& VariableCosts,
                                 const std::vector<TUnitCostRec>& UnitCosts) {
    TotalFixedCosts = SumOf(FixedCosts);
    TotalVariableCosts = SumOf(VariableCosts);
    TotalUnitCosts = SumOf(UnitCosts);
}

// Divides the period's costs by what one unit contributes. Fixed costs of 1000, variable costs of
// 500, a price of 25 and unit costs of 10 leave a margin of 15, so 100 units and sales of 2500
// break even.
void TadvBreakEven::Calculate(const std::vector<TFixedCostRec>& FixedCosts,
                              const std::vector<TVariableCostRec>& VariableCosts, long double SellingPrice,
                              const std::vector<TUnitCostRec>& UnitCosts) {
    SumCostLists(FixedCosts, VariableCosts, UnitCosts);
    // No margin per unit means no volume ever breaks even: refuse it rather than show the last run.
    const long double margin = SellingPrice - TotalUnitCosts;
    if (margin <= 0) RaiseAdvisorError(122);
    // Variable costs are a sum for the period here, not a cost per unit.
    UnitsToBreakEven = static_cast<double>((TotalFixedCosts + TotalVariableCosts) / margin);
    BreakEvenSales = SellingPrice * UnitsToBreakEven;
    if (BreakEvenSales != 0) {
        // The three shares add up to 100 apart from rounding, since sales at break-even equal all
        // costs. With 1000 fixed, 500 variable and 100 units costing 10 each, sales of 2500 split
        // into 40, 20 and 40.
        FixedCostsPercentOfSales = static_cast<float>(TotalFixedCosts * 100 / BreakEvenSales);
        VariableCostsPercentOfSales = static_cast<float>(TotalVariableCosts * 100 / BreakEvenSales);
        UnitCostsPercentOfSales = static_cast<float>(TotalUnitCosts * UnitsToBreakEven * 100 / BreakEvenSales);
    } else {
        // Without costs there is nothing to share out; the last run's shares would be wrong here.
        FixedCostsPercentOfSales = VariableCostsPercentOfSales = UnitCostsPercentOfSales = 0;
    }
}
