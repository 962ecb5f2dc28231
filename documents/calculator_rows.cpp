/*
 * Holds one constant table with a row for each calculator and answers questions about it by class
 * name. CalculatorRows hands out the whole table, which CalculatorKindFromExtension walks to match
 * a file's extension to a document kind. CalculatorRowOf finds a single row, and RowSection and
 * RowExtension build on it, turning a missing answer into an exception. The table is fixed at
 * compile time and never changes, so the functions need no set-up call or locking, and the
 * pointers they return stay valid for the whole run.
 */
#include "documents/calculator_rows.h"

#include <stdexcept>
#include <string>

#include "platform/intl.h"

namespace {

using F = TOpenerForm;

// Shared by two rows, TcalcWizard and TcalcQLedger, so a change to this text applies to both. It
// stands ahead of the table because the rows name it in their constant initializers. The adjacent
// literals join into one string, so each piece but the last ends with its own blank; without it
// the words on either side of a break would run together. Unlike the captions and descriptions in
// the rows, it is not wrapped in N_ and so is not marked for translation.
constexpr const char* kCashFlowFront =
    "the cash-flow front: two layouts over one schedule, chosen by filter and extension, with no Options page, "
    "Reset or Close button (the Setup window holds its defaults); its open, save, modified state and start are its "
    "own (the TValue checks, calculate before saving, each window's last schedule)";

// A new calculator is one row here (and its window's line in calculators/registry.cpp). The kind numbers are
// stored in documents and settings: a number keeps its calculator for good and is never given to another
// (27 is the simple amortization's, which no calculator opens, see calculator_kind.cpp); a new calculator takes
// the next free one.
constexpr TCalculatorRow kRows[] = {
    {"TcalcDecBal", "DeclainingBalance", "DeclainingBalance", 0, N_("Declining Balance"),
     N_("Calculate annual depreciation using the declining balance method."), F::B, 1, "dec"},
    {"TcalcMACRS_v2", "MACRS", "MACRS", 0, N_("MACRS"),
     N_("Calculate annual depreciation using the modified accelerated cost recovery system (MACRS) method."), F::B, 2, "mac"},
    {"TcalcSLDep", "StraintLine", "StraintLine", 0, N_("Straight Line"),
     N_("Calculate annual depreciation using the common straight-line method of depreciation."), F::B, 3, "sld"},
    {"TcalcSumOfYears", "SumOfYears", "SumOfYears", 0, N_("Sum-of-Years"),
     N_("Calculate annual depreciation using the sum-of-years method."), F::B, 4, "sum"},

    {"TcalcInterest", "Interest_calc", "Interest_calc", 1, N_("Compound & Simple Interest"),
     N_("Calculate interest based on exact days using any one of a number of compounding methods. This calculator also does date arithmetic."), F::A, 0, nullptr},
    {"TcalcEquivalentRate", "EquRate", "EquRate", 1, N_("Equivalent Rates"),
     N_("Calculate equivalent interest rate for various compounding frequencies."), F::A, 0, nullptr},
    {"TcalcIRR", "IRR", "IRR", 1, N_("Internal Rate of Return"),
     N_("Calculate the annualized rate of return. This calculator is frequently used to calculate the rate of return on a mutual fund investment. For a non-annualized rate of return calculation, use the \"Rate of Return\" calculator."), F::B, 5, "irr"},
    {"TcalcNetPV", "NetPV", "NetPV", 1, N_("Net Present Value"),
     N_("Calculate if a cash flow is meeting your investment criteria. Answer's the question \"Does a series of cash flows equal an X annualized rate of return?\". It also calculates the amount over or under your investment objective."), F::B, 6, "npv"},
    {"TcalcSavings", "Savings", "Savings", 1, N_("Savings"),
     N_("Solve for any one of 5 unknowns. Calculate how much has to be regularly saved to reach a stated goal amount. Calculate what will be the final result of saving a regular amount. Calculate the interest rate or term required to reach a goal. Also calculate how long the goal amount will last assuming some withdrawal."), F::A, 0, nullptr},
    {"TcalcPVAmount", "PVAmountCalc", "PVAmountCalc", 1, N_("Present Value of an Amount"),
     N_("Calculate today's value of any future amount.  Answers the question: \"What should I accept today in lieu of a settlement in the future?\". Use the \"Present Value of a Series\" calculator if you need to find the value of a series of future payments."), F::A, 0, nullptr},
    {"TcalcIntRate", "IntRateCalc", "IntRateCalc", 1, N_("Return On Investment (ROI)"),
     N_("Calculate the rate of return on an investment irrespective of the duration of the investment. That is, the rate of return is NOT annualized as it is with the Internal Rate of Return calculator."), F::A, 0, nullptr},

    {"TcalcBudget", "Budget", "Budget", 2, N_("Budget"),
     N_("Create one year of monthly budgets. Track both projected and actual income and expenses."), F::B, 7, "bdg",
     nullptr, nullptr, {}, "bdp"},
    {"TcalcEOQ", "EOQ", "EOQ", 2, N_("Economic Ordering Quantity"),
     N_("Calculate the most financially efficient quantity of an item to buy considering the cost of money and the cost of overhead to purchase."), F::A, 0, nullptr},
    {"TcalcMarkupDiscount", "MarkupDiscountCalc", "MarkupDiscountCalc", 2, N_("Mark-up and Discount"),
     N_("Calculate the equivalent mark-up and discount percentages. This calculator accepts four inputs: gross amount, net amount, discount percentage rate and mark-up percentage rate (or rate of return). Enter two values and other two can be calculated."), F::A, 0, nullptr},
    {"TcalcNetWorth", "NetWorth", "NetWorth", 2, N_("Net Worth"), N_("Calculate and monitor your net worth."), F::C, 8, "nwt",
     nullptr, nullptr, {}, "nwp"},
    {"TcalcPerComb", "PerComCalc", "PerComCalc", 2, N_("Permutation and Combination"),
     N_("Calculate the possible number of combinations where the order is not important and values cannot be repeated. 1-2-3 is the same as 3-2-1 and this counts as one combination. Also, calculate the number of permutations where the order is significant and values cannot be repeated. 1-2-3 is not the same as 3-2-1. This is two permutations."), F::A, 0, nullptr},
    {"TcalcPurPwr", "PurchasingPower", "PurchasingPower", 2, N_("Purchasing Power"),
     N_("Calculate the impact of inflation. You can us the built in US Government's CPI index for historical calculations or use your own inflation assumptions."), F::B, 9, "pwr"},

    {"TCalcOptionsAmerican", "AmericanOptionPricing", "AmericanOptionPricing", 3, N_("American Option Pricing"),
     N_("Calculate the theoretical optimal price to pay and other attributes for an American style option."), F::C, 10, "aop"},
    {"TcalcBondWithCoupons", "FixedIncomeBond", "FixedIncomeBond", 3, N_("Bonds with Coupons"),
     N_("Calculate a bond's value (price) or yield and other attributes for a bond that has a coupon payment."), F::B, 28, "bwc"},
    {"TcalcFixedIncomeZeroDiscountCoupon", "FixedIncomeDiscountZeroBond", "FixedIncomeDiscountZeroBond", 3, N_("Discounted or Zero Coupon Bond"),
     N_("Calculate a zero coupon bond's value (price) or yield."), F::A, 0, nullptr},
    {"TCalcOptionsEuropean", "EuropianOptionPricing", "EuropianOptionPricing", 3, N_("European Option Pricing"),
     N_("Calculate the theoretical optimal price to pay and other attributes for an European style option."), F::C, 11, "eop"},
    {"TcalcFixedIncomeInterestAtMaturity", "IntAtMaturity", "IntAtMaturity", 3, N_("Interest Paid at Maturity/CD"),
     N_("Calculate a CD's value or yield and other attributes."), F::A, 0, nullptr},
    {"TcalcFixedIncomeUSTBill", "FixedincomeUSTBill", "FixedincomeUSTBill", 3, N_("US T-Bill"),
     N_("Calculate a T-Bill's value or yield and other attributes."), F::A, 0, nullptr},

    {"TcalcAccPmt", "AccelPayment", "AccelPayment", 4, N_("Accelerated Payment"),
     N_("Calculate the interest saved as a result of making regular extra principal payments. "), F::A, 0, nullptr},
    {"TcalcAffHse", "AffdHseCalc", "AffdHseCalc", 4, N_("Affordable House"),
     N_("Calculate the price you can afford to pay for a house given your particular income and assumptions about expenses."), F::A, 0, nullptr},
    {"TcalcAutomobileLoan", "AutoMobile", "AutoMobile", 4, N_("Automobile Loan Calculator - Cash Down"),
     N_("Calculate the price or downpayment required as well as the loan details for an affordable car or other financed purchase."), F::A, 0, nullptr},
    {"TcalcBallPmt", "BalloonPayment", "BalloonPayment", 4, N_("Balloon Payment"),
     N_("Calculate any one of five loan details including a balloon payment amount or the regular payment amount or loan amount that results in a particular final balloon payment."), F::A, 0, nullptr},
    {"TcalcSecMortgage", "SecMortgageCalc", "SecMortgageCalc", 4, N_("Bridge Loan"),
     N_("Calculate if a bridge loan is required for a real estate transaction and its details if it is needed."), F::A, 0, nullptr},
    {"TcalcLoan", "LoanCalc", "LoanCalc", 4, N_("Loan"),
     N_("A classic loan calculator. You enter any one of three primary loan variables, amount, interest rate, number of periods or regular payment amount and this calculator will calculate the unknown value. Use this calculator when you don't want to create an amortization schedule."), F::A, 0, nullptr},
    {"TcalcMortgageLoan", "Mortgage", "Mortgage", 4, N_("Mortgage Loan Calculator - Percent Down"),
     N_("Calculate the price or percentage required for a downpayment as well as the loan details for an affordable house or other financed purchase."), F::A, 0, nullptr},
    {"TcalcRemBal", "RemainBalCalc", "RemainBalCalc", 4, N_("Remaining Balance"),
     N_("Calculate the remaining balance on a loan at any payment due date. You can use the amortization schedule to calculate the balance due on any date. "), F::A, 0, nullptr},

    {"TcalcAnnuityMatrix", "AnnuityMatrix", "AnnuityMatrix", 5, N_("Annuity Matrix"),
     N_("Quickly calculate and show on one screen possible withdrawal amounts at various interest rates and for a different number of withdrawals. You control the step values. Or create a matrix of the amount required to support various withdrawal amounts. Print a handy reference chart."), F::B, 14, "amx"},
    {"TcalcFVMatrix", "FutureValueMatrix", "FutureValueMatrix", 5, N_("Future Value Matrix"),
     N_("Quickly calculate and show on one screen the required deposit amounts at various interest rates and for a different number of periods to reach a future amount. You control the step values. Or create a matrix of future values that result from various deposit amounts. Print a handy reference chart."), F::B, 12, "fvm"},
    {"TcalcLoanMatrix", "LoanMatrix", "LoanMatrix", 5, N_("Loan Matrix"),
     N_("Quickly calculate and show on one screen required loan payment amounts at various interest rates and for various number of periods required to pay off various loan amounts. You control the step values. Or create a matrix of possible loan amounts that can be borrowed for various scheduled payment amounts. Print a handy reference chart."), F::B, 13, "lmx"},

    {"TcalcAmort", "Amortization", "Amortization", 6, N_("Amortization"),
     N_("Calculate a loan payment schedule showing payment amount, interest and principal paid and balance. This calculator is very flexible. Create adjustable rate schedules. Make payments on any date and alter the amount paid as needed. This calculator also accepts extra payment amounts."), F::C, 15, "amo",
     nullptr, nullptr, {.folder = TAutosaveFolder::Data}},
    {"TcalcAnnuity", "Annuity", "Annuity", 6, N_("Annuity"),
     N_("Calculate the income cash flow from an annuity. Show interest and principal returned. You can adjust the amounts as needed."), F::C, 16, "aty"},
    {"TcalcWizard", "QLedgerNWMain", "QLedgerWMain", 6, N_("Q-Ledger! Wizard"),
     N_("Create a very flexible cash schedule for either a loan (debt) cash flow or a investment (savings) cash flow.The quill-ledger wizard will allow you to make single payments, deposits or withdrawals at a time on any date and to maintain an open balance. Know the cash flow balance as of any date. Change interest rates on any date"), F::A, 0, nullptr, nullptr, kCashFlowFront,
     // Apart from the classic window's last schedule, so that neither opens or overwrites the other's.
     {.name = "Last.qj1", .folder = TAutosaveFolder::ProgramData, .secondWindow = "Last2.qj1"}},
    {"TcalcFVSchd", "FutureValue", "FutureValue", 6, N_("Future Value"),
     N_("Calculate the future value of a series of deposits. You can adjust the deposit amount and the interest rate. "), F::C, 17, "fv"},
    {"TcalcPVSeries", "PVofASeries", "PVofASeries", 6, N_("Present Value (PV) of a Series Schedule"),
     N_("Calculate today's value of a series of future payments.  Answers the question: \"What should I accept today in one amount in lieu of a series of payments?\""), F::C, 18, "pvs"},
    {"TcalcRentalAnalysis", "RentalIncAnalysis", "RentalIncAnalysis", 6, N_("Rental Income Analysis"),
     N_("Calculate the net income from a rental property. This calculator considers various occupancy rates, tax consequences and many other variables."), F::C, 19, "rnt"},

    {"TadvBreakEven", "BreakEvenPoint", "BreakEvenPoint", 7, N_("Break Even Point"),
     N_("Calculate the required price to break-even on a sale of an item."), F::B, 21, "brk",
     nullptr, nullptr, {.name = "last.brk"}},
    {"TadvDebtAdviser", "KDebtAdviser", "KDebtAdviser", 7, N_("Debt Reduction Adviser"),
     N_("Calculates the various ways to get out of debt more quickly without necessarily increasing the total monthly payment. Considers several different payment plans. This makes quick work of a series of complex calculations."), F::B, 23, "dr"},
    {"TadvGoalPlanning", "GoalPlanning", "GoalPlanning", 7, N_("Goal Planning"),
     N_("Calculates a savings plan to reach some future goal. The goal can be expressed as a single amount such as the cash amount to pay for a car or the goal can be a series of future cash needs such as what could be required to pay for a college education or to have income for retirement. This adviser makes these calculations very easy."), F::B, 22, "glp"},
    {"TadvLeaseBuy", "LeaseVsBuy", "LeaseVsBuy", 7, N_("Lease v. Buy"),
     N_("Compares the cost of leasing versus financing a purchase."), F::B, 25, "lb"},
    {"TadvLoanComp", "LoanComparison", "LoanComparison", 7, N_("Loan Comparison"),
     N_("Compares the costs of two loans considering different interest rates, compounding methods and points paid."), F::B, 24, "lca"},
    {"TadvRefinance", "Refinance", "Refinance", 7, N_("Refinance"),
     N_("Calculates if it is advantageous to refinance a loan."), F::B, 26, "ref"},

    // No bar item: opened from the Schedules menu and for cash-flow documents.
    {"TcalcQLedger", "QLedgerNWMain", "QLedgerNWMain", -1, N_("Q-Ledger! Classic"), "", F::B, 20, "qj1", "tv5", kCashFlowFront,
     {.secondWindow = "Last2.qj1"}},
};

}  // namespace

// The span refers to the table itself and takes its length from the array, so a new row is seen by
// every loop over it with no count to update. Order matters where extensions are matched:
// CalculatorKindFromExtension stops at the first hit, so of two rows with the same extension the
// later one would never be chosen. Extensions must be written in lower case, since only the file
// name's letters are lowered before comparing. Rows use the document kinds 1 to 26 and 28, and
// calculator_kind.cpp holds 27, which makes 29 the next free number; 0 marks a row that the
// extension search skips.
std::span<const TCalculatorRow> CalculatorRows() { return kRows; }

// The name must match exactly, including case. The table mixes two spellings of the prefix:
// "TCalcOptionsAmerican" finds its row, but "TcalcOptionsAmerican" finds none, although "TcalcEOQ"
// is right with the small c. The result points into the table, so the caller neither frees nor
// changes it, and has to test it for nullptr before use.
const TCalculatorRow* CalculatorRowOf(std::string_view className)
{
    // The loop variable has to be a reference: with a copy, &row would be the address of a local
    // that is gone on return. Comparing a string_view with the row's name compares the characters,
    // not the pointers, so a name built at run time matches as well as a literal. Class names are
    // unique in the table; a second row with the same name would never be reached here.
    for (const TCalculatorRow& row : kRows)
        if (className == row.className)
            return &row;
    // An unknown name, an empty one included, is an ordinary result here and raises nothing. This
    // lets a caller simply ask whether a class has a row, while the two functions below, which
    // have no useful value to return without one, throw instead.
    return nullptr;
}

// Works for each calculator in the table, with or without documents: "TcalcLoan" gives "LoanCalc"
// even though its row has no extension. The name is expected to be one of the table's own, so a
// miss counts as an error in the program and raises std::logic_error instead of returning a null
// or empty key.
const char* RowSection(std::string_view className)
{
    // Going through CalculatorRowOf keeps the matching rule in one place, so a name accepted here
    // is accepted by RowExtension's lookup too.
    const TCalculatorRow* row = CalculatorRowOf(className);
    // This test must come before the row is read, as the lookup may have returned nullptr. The
    // name is copied into a std::string because a string_view need not end in a zero character and
    // the message is built by joining strings. An unknown "TcalcFoo" would give "no calculator row
    // for TcalcFoo".
    if (!row)
        throw std::logic_error("no calculator row for " + std::string(className));
    // The key comes back exactly as the table spells it: "TcalcDecBal" gives "DeclainingBalance"
    // and "TcalcSLDep" gives "StraintLine". Respelling such an entry would hand callers a
    // different key, so the odd forms have to stay if settings kept under them are still to be
    // found.
    return row->settingsKey;
}

// Gives the row's main extension, in lower case and without a dot: "irr" for "TcalcIRR". Further
// extensions in a row are not reported, so "TcalcBudget" gives "bdg" and not "bdp", and
// "TcalcQLedger" gives "qj1" and not "tv5". Ask only for calculators that have documents; for the
// others the call throws.
const char* RowExtension(std::string_view className)
{
    // Unlike in RowSection, finding the row is only half the answer, because many calculators keep
    // no documents and have a null extension.
    const TCalculatorRow* row = CalculatorRowOf(className);
    // The order of the two tests matters: the extension is read only once the row is known to
    // exist. Both failures share one message, so the text alone does not tell an unknown class
    // from a known one without documents; "TcalcLoan", which is in the table with a null
    // extension, ends up here just as a misspelt name does.
    if (!row || !row->extension)
        throw std::logic_error("no calculator row with documents for " + std::string(className));
    // Past the check above this is never nullptr, so callers can build a std::string or a file
    // filter from it without testing again. It points to a literal in the table and is not to be
    // freed.
    return row->extension;
}
