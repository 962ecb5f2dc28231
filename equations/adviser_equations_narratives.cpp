// The plain-language accounts of the lease-versus-purchase and refinance analyses.
#include <cmath>
#include <numeric>
#include <string>

#include "equations/adviser_equations.h"
#include "equations/adviser_equations_internal.h"
#include "equations/equations_text.h"
#include "platform/intl.h"

namespace {

using equations_text::FixedText;
using equations_text::MoneyText;

// Sends a literal through _() for translation and returns a std::string, which gives the
// concatenation chains below a string operand to work with. Two bare literals could not be joined
// with +.
std::string T(const char* text) { return _(text); }

// N is deduced from the array type, so the whole row is added and a column that is not in use has
// to hold zero. The start value 0.0L also sets the type of the running total: a plain 0 would cut
// each partial sum down to an int.
template <size_t N>
long double Sum(const double (&row)[N]) {
    return std::accumulate(row, row + N, 0.0L);
}

// Appends fragments in reading order, so each condition decides both whether a fact is mentioned
// and how its neighbours are punctuated. A change to one fragment has to be checked against the
// ones that can follow it.
std::string LeaseAssumptions(const TadvLeaseBuy& a) {
    std::string p = T("In analyzing whether you should lease or finance the acquisition of the ");
    p += a.AssetName.empty() ? T("asset, ") : a.AssetName + ", ";
    p += T("there were a number of assumptions made. ");
    p += T("First, the initial value of the asset is ") + MoneyText(a.Price) + ". ";
    if (a.DiscountRate > 0) {
        // The sentence stays open here, without its percent sign. With a discount rate of 8 and a
        // tax rate of 0 the next line closes it; with a tax rate of 25 the joined wording further
        // down supplies the missing "% and that".
        p += T("Additionally, it is assumed that your discount rate is ") + FixedText(a.DiscountRate, 3);
        if (a.TaxRate < 0.1) p += "%. ";
    }
    if (a.TaxRate > 0 && a.DiscountRate > 0)
        p += T("% and that your marginal tax rate is ") + FixedText(a.TaxRate, 3) + "%. ";
    else if (a.TaxRate > 0 && a.DiscountRate < 0.1)
        p += T("Additionally, it is assumed that your marginal tax rate is ") + FixedText(a.TaxRate, 3) + "%. ";
    // Depreciate and Section179Amt are looked at only when there is some business use. With a
    // percentage of 0 they are ignored and the text denies both deductions, whatever the two
    // fields hold.
    if (a.BusinessUsePercent > 0) {
        p += T("The asset will be used for business ") + std::to_string(a.BusinessUsePercent) + T("% of the time. ");
        if (a.Depreciate) {
            p += T("Depreciation will be taken on the buy side. ");
            if (a.Section179Amt > 0) p += T("Also, a 179 expense deduction will be taken. ");
        } else {
            // The 179 deduction does not depend on Depreciate. Both branches can mention it, and
            // only the linking word changes, from "Also" to "However".
            p += T("No depreciation will be taken. ");
            if (a.Section179Amt > 0) p += T("However, a 179 expense deduction will be taken. ");
        }
    } else {
        p += T("The asset will not be used for business. ");
        p += T("There will be no allowance for depreciation nor will a 179 expense deduction be taken. ");
    }
    // Selects the closing explanation: a rate of 0 gets the Cash Analysis wording, a rate of 8 the
    // Present Value wording.
    if (a.DiscountRate < 0.1)
        p += T("Since a discount rate was NOT indicated, the conclusion is based upon a Cash Analysis. By not "
               "entering a discount rate, you are indicating that receiving one dollar four years from now is the "
               "same as having one dollar today.");
    else
        p += T("The conclusion drawn here is based upon a Present Value Analysis. That is, the net difference "
               "between buying and leasing is expressed in today's dollars. ");
    return p;
}

// Signs matter in this paragraph. PurchaseSalesTaxAmount and the property tax row are tested with
// < 0 because they are held as outflows, while PurchaseDeposit and the rates are positive inputs
// tested with > 0.
std::string LeaseFinanceSide(const TadvLeaseBuy& a) {
    // Column of EndBasis that holds the value at the end of the financing. It is used as an array
    // index without a further check, so EndColumn() has to stay inside that array.
    const int e = a.EndColumn();
    std::string p = T("Looking first at the finance side of the lease vs buy equation...");
    p += a.TaxFinanced ? T("the amount being financed, including sales tax, is ") : T("the amount being financed is ");
    p += MoneyText(a.AmountFinanced) + T(" and the total of the ") + std::to_string(a.PurchaseNumPmts) +
         T(" payments will be ") + MoneyText(a.TotalLoanPayments) + ". ";
    // Tax paid up front is quoted from the stored amount, whereas financed tax is worked out from
    // the price: 20,000 at 6 percent gives -1,200, negative like the other outflows. If neither
    // case applies, the text says that no sales tax is collected.
    if (!a.TaxFinanced && a.PurchaseSalesTaxAmount < 0)
        p += T("Also, since the taxes are not being financed, there will be an up front charge of ") +
             MoneyText(a.PurchaseSalesTaxAmount) + T(" to cover local sales taxes. ");
    else if (a.TaxFinanced && a.PurchaseSalesTax > 0)
        p += T("Since sales or use taxes are being financed, the total include ") +
             MoneyText(-a.Price * a.PurchaseSalesTax / 100) + T(" to cover these local taxes. ");
    else
        p += T(" There is no sales tax being collected on this purchase. ");
    p += T(" At the end of the financing, it is expected that the ");
    p += a.AssetName.empty() ? T("asset ") : a.AssetName + " ";
    p += T("will have a fair market value (adjusted basis) of ") + MoneyText(a.EndBasis[e]) + ". ";
    p += T(" Your out-of-pocket expenses including ");
    // Running total of the expenses as they are named. Each block adds its words and its amount
    // under one condition, which keeps the list and the figure in step.
    long double total = 0;
    if (a.PurchaseDeposit > 0) {
        p += T("downpayment ");
        // The deposit is entered as a positive number and turned negative here, to match the sales
        // tax amount added next. A deposit of 2,000 and a tax amount of -1,200 bring the total to
        // -3,200.
        total = -a.PurchaseDeposit;
    }
    if (!a.TaxFinanced && a.PurchaseSalesTaxAmount < 0) {
        p += T(", sales tax ");
        total += a.PurchaseSalesTaxAmount;
    }
    if (a.TaxRateProperty > 0) {
        p += T(", property tax ");
        total += a.TotalPurchasePropertyTax;
    }
    if (a.SaleTax > 0) {
        p += T(", tax on the sale of the asset ");
        total += a.SaleTax;
    }
    // TotalLoanPayments is added as it stands, so it has to carry the same negative sign as the
    // outflows collected in total.
    p += T("and the total of the periodic payment is ") + MoneyText(total + a.TotalLoanPayments) + ". ";
    if (a.BusinessUsePercent > 0) {
        p += T("Since the asset will be used for business, the government helps to underwrite the purchase cost by "
               "granting various deductions. ");
        // The conditions below only choose which deductions are named. The amount is the sum of
        // the whole FinanceTaxSavings row, so adding or dropping a name leaves the figure
        // unchanged.
        p += T("The total tax savings from");
        if (a.Section179Amt > 0) p += T(" the 179 Deduction");
        if (a.PurchaseSalesTaxAmount < 0) p += T(", a sales tax deduction");
        if (a.Depreciation[0] > 0) p += T(", depreciation");
        // Element 1 alone decides whether property tax is mentioned; the rest of the row is not
        // examined. LeaseSide tests its own property tax row the same way.
        if (a.PurchasePropertyTax[1] < 0) p += T(", a property tax deduction");
        p += T(" and the interest deduction is ") + MoneyText(Sum(a.FinanceTaxSavings)) + ". ";
    }
    // Gives the same outcome twice: the plain sum of the yearly cash flows, and the present value
    // that LeaseBottomLine later compares with the lease.
    p += T("The net cost to finance the use of this asset for ") + std::to_string(a.PurchaseNumPmts) +
         T(" payments, after expenditures and the allowance for any tax benefits and assuming that the asset is "
           "sold for the estimated selling price of ") +
         MoneyText(a.PurchaseEndValue) + T(", will be ") + MoneyText(Sum(a.FinanceCashFlow)) +
         T(" or expressed in today's money (PV), that equals ") + MoneyText(a.FinancePresentValue) + ".";
    return p;
}

// Mirrors LeaseFinanceSide for the lease, but most inputs here are positive amounts and are
// subtracted from the total. Check the sign of a field before moving a line from one method to the
// other.
std::string LeaseSide(const TadvLeaseBuy& a) {
    std::string p = T("Looking next at the lease side, ") + T("the total of the ") + std::to_string(a.LeaseNumPmts) +
                    T(" lease payments will be ") + MoneyText(a.TotalLeasePayments) + ". ";
    p += T("Other out-of-pocket expenses including ");
    long double total = 0;
    // Acquisition costs amortized are paid with the lease payments, and counted there.
    const bool upFront = a.AcquisitionCosts > 0 && a.DeductDepositWhen != adviser_detail::tmAmortize;
    // The same flag governs the expense here and the tax saving named further down, so acquisition
    // costs are either mentioned in both places or in neither.
    if (upFront) {
        p += T(" up front acquisition costs");
        total = -a.AcquisitionCosts;
    }
    // Unlike the purchase side, the lease sales tax is held as a positive amount, hence the > 0
    // test and the subtraction.
    if (a.LeaseSalesTaxAmount > 0) {
        p += T(", applicable sales tax");
        total -= a.LeaseSalesTaxAmount;
    }
    if (a.LeaseMiscExpense > 0) {
        p += T(", miscellaneous periodic lease expenses");
        // The miscellaneous expense is a yearly figure and is multiplied by the years of the
        // horizon: 200 a year over 3 years takes 600 off the total.
        total -= a.HorizonYears * a.LeaseMiscExpense;
    }
    if (a.LeasePropertyTax[1] < 0) {
        p += T(", property taxes");
        // This row already holds negative amounts, so its sum is added where the neighbouring
        // expenses are subtracted.
        total += Sum(a.LeasePropertyTax);
    }
    if (a.LeaseEndExpense > 0) {
        p += T(", and end-of-lease expenses");
        total -= a.LeaseEndExpense;
    }
    p += T(" will come to ") + MoneyText(total) + ". ";
    if (a.BusinessUsePercent > 0) {
        p += T("Again, since the asset will be used for business, there are various tax deductions which help to "
               "offset the cost of the lease. ");
        p += T("The total tax savings from ");
        if (upFront) p += T("the initial acquisition costs");
        if (a.LeaseMiscExpense > 0) p += T(", periodic miscellaneous lease expenses");
        if (a.LeaseEndExpense > 0) p += T(", an end-of-lease charge");
        p += T(" and regular lease payments is ") + MoneyText(Sum(a.LeaseTaxSavings)) + ". ";
    }
    // Profit from taking up the option and selling at once. A value of 12,000 against an option
    // price of 10,000 gives 2,000 and the purchase wording; a difference of 1.00 or less is not
    // treated as worth exercising.
    long double d = a.LeaseEndValue - a.LeaseEndOptionPrice;
    if (d > 1.0L) {
        p += T("Since the fair market value is greater than the end-of-lease option price, this analysis will "
               "assume that the asset is bought and then immediately sold for a profit of ") +
             MoneyText(d) + T(". (There will be a tax liability of ") + MoneyText(a.LeaseOptionSaleTax) +
             T(" as the result of this sale.) ");
    } else {
        // Zero now stands for "not purchased". The closing sentence tests d == 0 exactly, which
        // works only because small and negative differences are replaced here.
        d = 0;
    }
    p += T("The net cost to lease this asset for ") + std::to_string(a.LeaseNumPmts) +
         T(" payments, after expenditures and the allowance for any tax benefits");
    if (d == 0) p += T(" and assuming that the asset is not purchased at the end of the lease");
    p += T(", will be ") + MoneyText(Sum(a.LeaseCashFlow)) + T(" or expressed in today's money (PV), that equals ") +
         MoneyText(a.LeasePresentValue) + ".";
    return p;
}

// Compares the two present values, so both have to be calculated over the same analysis before
// this runs.
std::string LeaseBottomLine(const TadvLeaseBuy& a) {
    // Only the sizes are compared, so costs held as negative numbers work: -9,000 for the lease
    // and -8,500 for financing become 9,000 and 8,500, and the lease is said to cost 500 more. A
    // tie falls to the leasing wording with a difference of zero.
    const long double L = std::fabs(a.LeasePresentValue), F = std::fabs(a.FinancePresentValue);
    std::string p = T("Bottom line? ") + T("Assuming that the asset will be disposed of, it is ESTIMATED that ");
    if (L > F)
        p += T("the lease will cost ") + MoneyText(L - F) + T(" more than the financing scenario (") + MoneyText(L) +
             T(" vs. ") + MoneyText(F) +
             T("). All things being equal, it seems as if the financing is the best course to follow. ");
    else
        p += T("the financing will cost ") + MoneyText(F - L) + T(" more than leasing (") + MoneyText(F) + T(" vs. ") +
             MoneyText(L) + T("). All things being equal, it seems that leasing is the best course to follow. ");
    return p;
}

}  // namespace

// Formats results already held in the object and calculates none of them, so it has to run after
// the analysis has filled the totals, rows and present values.
void TadvLeaseBuy::BuildNarrative() {
    // The assignment replaces the earlier narrative as a whole, so repeated runs do not pile up
    // text. The empty entries are the blank lines between paragraphs, and each paragraph is a
    // single entry however long it is.
    FNarrative = {LeaseAssumptions(*this), "", LeaseFinanceSide(*this), "", LeaseSide(*this), "",
                  LeaseBottomLine(*this), "", ""};
}

namespace {

// The two paid-down amounts come from Calculate, which measures them at the horizon and not at the
// end of either loan. The closing sentence tells the reader whether the interest costs quoted next
// were discounted.
std::string RefinancePaidDown(const TadvRefinance& a) {
    std::string p = T("     By the time you sell after ") + std::to_string(a.YearsUntilSale) +
                    T(" years, you'll have paid down ") + MoneyText(a.CurrentPaidDown) +
                    T(" under your current loan, or ") + MoneyText(a.PossiblePaidDown) +
                    T(" under the possible refinancing. ");
    if (a.DiscountRate > 0)
        p += T("The amounts used in this analysis are discounted to today's dollars. The assumed discount rate is ") +
             FixedText(a.DiscountRate, 0) + "%.";
    else
        p += T("The amounts used in this analysis are NOT discounted since no discount rate was entered. ");
    return p;
}

std::string LostDeductionSentence(const TadvRefinance& a) {
    return T(". However, the interest savings will increase your taxes by ") + MoneyText(a.LostDeductionTax) +
           T(" due to the lost deduction. ");
}

// Used when the amount entered exceeds the current balance. Total costs of loans of different size
// are not directly comparable, so when the new loan costs more the text goes on to compare
// borrowing just the current balance on the new terms.
std::string RefinanceLargerLoan(const TadvRefinance& a) {
    const long double CC = a.CurrentCost, PC = a.PossibleCost;
    std::string p = T("     Looking at just the difference between the two loans, your current financing will cost "
                      "you ") +
                    MoneyText(CC) + T(". The possible refinancing will cost you ") + MoneyText(PC) + ".";
    // Equal costs go to the other branch, which then reports a difference of zero.
    if (PC < CC) {
        // PossibleAmount already includes points that are amortized. With a balance of 100,000, an
        // entered amount of 120,000 and 2 percent points, the extra borrowing quoted is 22,400 and
        // not 20,000.
        p += T(" Therefore, with no other considerations, the possible refinancing will cost ") + MoneyText(CC - PC) +
             T(" less than the current financing. This is even considering that you would be borrowing ") +
             MoneyText(a.PossibleAmount - a.CurrentBalance) + T(" more under the proposed financing.");
        p += a.InvestDifference
                 ? T(" You have selected to invest the additional amount borrowed. This will give you a gain of ") +
                       MoneyText(a.ExtraAmountGain)
                 : T(" You have choosen not to invest the additional amount borrowed.");
    } else {
        p += T(" Therefore, with no other considerations, the possible refinancing will cost ") + MoneyText(PC - CC) +
             T(" more than the current financing");
        // PointsAre 3 marks points that Calculate keeps out of PossibleCost, so they are added for
        // the combined figure: a difference of 500 with points of 300 is given as 800. Both
        // wordings stop without a full stop, which is added after the test.
        if (a.PointsAmount > 0 && a.PointsAre == 3)
            p += T(" plus the ") + MoneyText(a.PointsAmount) +
                 T(" in points which were being amortized as part of the possible financing.") +
                 T(" So the possible financing PLUS the amortized points will cost ") +
                 MoneyText(PC - CC + a.PointsAmount) + T(" more than the current financing");
        p += ".";
        // SameAmountCost is filled by Calculate only when the entered amount exceeds the current
        // balance, the same condition that selects this method. It must not be quoted for other
        // loans, where it stays zero.
        if (CC < a.SameAmountCost)
            p += T(" Furthermore, even looking at just the ") + MoneyText(a.CurrentBalance) +
                 T(" that your current mortgage covers, you'd be paying ") + MoneyText(a.SameAmountCost) + "." +
                 T(" This is still a loss of ") + MoneyText(a.SameAmountCost - CC) + ".";
        else
            p += T(" However, if you refinance: looking at just the ") + MoneyText(a.CurrentBalance) +
                 T(" that your current mortgage covers, you'd be paying ") + MoneyText(a.SameAmountCost) +
                 T(", after allowing for taxes and closing costs. ") +
                 T(" Therefore, when comparing the same amount of financing, you will save ") +
                 MoneyText(CC - a.SameAmountCost) + T(" as a result of taking out the proposed loan.");
    }
    if (a.InterestDeductible == 0 && a.TaxBracket != 0) p += LostDeductionSentence(a);
    return p;
}

// Covers a new loan equal to or smaller than the current balance. Here a tie counts as a saving of
// zero, so the loss wording appears only when the new loan really costs more.
std::string RefinanceOtherLoan(const TadvRefinance& a) {
    const long double CC = a.CurrentCost, PC = a.PossibleCost;
    // InterestDeductible is zero when the interest can be deducted, the same reading as in
    // Calculate.
    const bool taxed = a.InterestDeductible == 0 && a.TaxBracket != 0;
    std::string p = T("     Your current financing will cost you ") + MoneyText(CC) +
                    T(". The possible refinancing will cost you ") + MoneyText(PC);
    if (PC <= CC) {
        p += ".";
        const std::string includes = T(" The cost for the possible financing includes ");
        // Names only what is already inside PossibleCost. Points with PointsAre 3 are not, and are
        // dealt with separately below.
        if (a.PointsAmount > 0 && a.PointsAre == 2 && a.MiscClosingCosts > 0)
            p += includes + MoneyText(a.PointsAmount) + T(" for points and ") + MoneyText(a.MiscClosingCosts) +
                 T(" in miscellaneous closing costs.");
        else if (a.PointsAmount > 0 && a.PointsAre == 2)
            p += includes + MoneyText(a.PointsAmount) + T(" for points.");
        else if (a.MiscClosingCosts > 0)
            p += includes + MoneyText(a.MiscClosingCosts) + T(" in miscellaneous closing costs.");
        if (taxed) p += T(" (After tax considerations.)");
        p += T(" So considering just the differences between the two loans: after tax considerations, and other "
               "related closing costs you will ");
        p += T("SAVE ") + MoneyText(CC - PC);
        // The sentence is still open after the amount. LostDeductionSentence begins with its own
        // full stop, while the other branch has to add one.
        if (taxed) {
            p += LostDeductionSentence(a);
        } else {
            p += ".";
            // With costs of 10,000 and 9,000 and amortized points of 400, the saving of 1,000
            // shrinks to 600. BuildNarrative makes the same deduction for NetSavings.
            if (a.PointsAmount > 0 && a.PointsAre == 3)
                p += T(" However, the points which are being amortized will reduce the savings by another ") +
                     MoneyText(a.PointsAmount) + T(". So net savings after amortized points will be ") +
                     MoneyText(CC - (PC + a.PointsAmount)) + ".";
        }
    } else {
        // CC - PC is negative in this branch, so the loss goes to MoneyText with a minus sign.
        p += ". " + T(" You will LOSE ") + MoneyText(CC - PC) + ". ";
        // Points with PointsAre 2 are already part of the loss and are only pointed out. Amortized
        // points enlarge it: 9,000 - (10,000 + 400) gives a total of -1,400.
        if (a.PointsAmount > 0 && a.PointsAre == 2)
            p += T(" This includes ") + MoneyText(a.PointsAmount) +
                 T(" in points, payable at the time you refinance the loan. ");
        else if (a.PointsAmount > 0)
            p += T(" To this, you must add ") + MoneyText(a.PointsAmount) +
                 T(" in points which are being amortized for a total loss of ") +
                 MoneyText(CC - (PC + a.PointsAmount)) + ". ";
        if (a.InterestDeductible == 0 && a.TaxBracket > 0) p += T("(These values are after the impact of taxes.) ");
    }
    return p;
}

// Returns an empty string when nothing applies, so the caller can append it unconditionally. The
// payment and smaller-loan texts need a discount rate; the larger-loan text does not.
std::string RefinanceInvestment(const TadvRefinance& a) {
    std::string p;
    // The amount alone is not enough, since amortized points can lift PossibleAmount above the
    // balance with no extra cash received. The gain is then zero, as it is when the user chose not
    // to invest the extra.
    const bool larger = a.PossibleAmount > a.CurrentBalance && a.ExtraAmountGain != 0;
    if (a.DiscountRate > 0) {
        // The sign of the gain and the direction of the payment change must agree, otherwise
        // neither payment sentence is written.
        if (a.InvestmentGain >= 0 && a.CurrentPayment > a.PossiblePayment)
            p += T(" Now, since the payments are LESS under the proposed refinancing than it is under the current "
                   "financing, you could invest this difference. If the difference in the payments is invested, you "
                   "will have an estimated gain of ") +
                 MoneyText(a.InvestmentGain) + T(" from the additional investment income.");
        if (a.InvestmentGain < 0 && a.PossiblePayment > a.CurrentPayment)
            p += T(" Now, since the payments are GREATER under the  proposed refinancing than they are under the "
                   "current financing, you will LOSE an investment opportunity. That is, rather than pay a higher "
                   "payment, you could forgo the refinancing and invest the difference. As a result of paying the "
                   "higher amount, you will give up an estimated ") +
                 MoneyText(a.InvestmentGain) + T(" in investment income.");
        if (a.PossibleAmount < a.CurrentBalance) {
            p += T(" By taking out a smaller loan, you are in effect, spending an extra ") +
                 MoneyText(a.CurrentBalance - a.PossibleAmount) +
                 T(" up front to pay down your balance. If you had invested this money, it would have earned you in "
                   "today's dollars: ") +
                 MoneyText(std::fabs(a.ExtraAmountGain)) + ".";
            // The extra cash has been described as paid in, so the text about a larger loan must
            // not follow.
            return p;
        }
    }
    if (larger) {
        p += T(" By taking out a larger loan, you are borrowing extra capital that may be invested. Discounted to "
               "today's dollars, you will have a ");
        if (a.ExtraAmountGain < 0)
            p += T("LOSS of ") + MoneyText(a.ExtraAmountGain);
        else
            p += T("GAIN of ") + MoneyText(a.ExtraAmountGain) +
                 T(" from the extra amount borrowed. (This may or may not be enough to cover the incremental "
                   "borrowing costs.)");
    }
    return p;
}

// The order of the tests sets the bands. 350 is a saving not worth the trouble, 500 and 1,200 get
// the recommendation, 0 means no difference, and -800 is a loss.
std::string RefinanceBottomLine(long double N) {
    if (N >= 0.01L && N < 500)
        return T("     Bottom line? Your total net SAVINGS will be ") + MoneyText(N) +
               T(". It hardly seems worth the trouble.");
    if (N > 0)
        return T("     Bottom line? Your total net SAVINGS will be ") + MoneyText(N) + T(". Why are you waiting? ");
    if (N > -0.01L)
        return T("Bottom line? There seems to be no difference between these two loans") +
               T(". It hardly seems worth the trouble.");
    return T("     Bottom line? Your total LOSS will be ") + MoneyText(N) +
           T(". We do not recommend you assume the possible refinancing.");
}

}  // namespace

void TadvRefinance::BuildNarrative() {
    // With the interest deductible both costs are already after tax, so the deduction the lower interest loses
    // is inside their difference: the narrative names it, the savings do not count it a second time.
    NetSavings = CurrentCost - PossibleCost + InvestmentGain + ExtraAmountGain;
    // Amortized points are not part of PossibleCost, so they come off here. Costs of 10,000 and
    // 9,000 with gains of 200 and 300 give 1,500, and points of 400 leave 1,100.
    if (PointsAmount > 0 && PointsAre == 3) NetSavings -= PointsAmount;
    // The entered amount decides, because PossibleAmount may have grown by the points. A loan
    // entered at exactly the current balance is thus still described as one of equal size.
    const std::string second =
        (EnteredPossibleAmount > CurrentBalance ? RefinanceLargerLoan(*this) : RefinanceOtherLoan(*this)) +
        RefinanceInvestment(*this);
    FNarrative = {RefinancePaidDown(*this), "", second, "", RefinanceBottomLine(NetSavings)};
}
