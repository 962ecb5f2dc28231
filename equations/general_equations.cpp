/*
 * Computes closed-form results for budget and net worth totals, purchasing power, order quantity,
 * permutation counts and mark-up or discount. Callers hand the inputs to Calculate, or to
 * SetInputs first where a class has one, and then read the public result fields. Input that would
 * divide by zero or leave the representable range ends in RaiseGeneralBusinessError, which joins
 * the code to its catalogue text. Each object keeps its own fields between runs and shares no
 * state with the others.
 */
#include "equations/general_equations.h"

#include <cfloat>
#include <cmath>
#include <numeric>

#include "core/text_catalogue.h"
#include "platform/intl.h"

namespace {

const text_catalogue::Entry kGeneralErrors[] = {
    {601, N_("Data file was created with an unsupported version.\nOr this is an unrecognized file type.")},
    {602, N_("Period sequence error.\nMake sure start period is before last period.")},
    {603, N_("Start period too early.\n1960 is earliest allowable year.")},
    {604, N_("Too many unknown values.")},
    {605, N_("Value can not be zero.")},
    {606, N_("There can only be two known values.\nSet the unknown values to zero.")},
    {607, N_("There must be two known values.\nThere must be two values which are not zero.")},
    {608, N_("Either the 'Discount' or the 'Mark-up' percentage\n\nrate must be 0.0. User cannot enter a value for "
             "both.")},
    {609, N_("Rate can't be zero.")},
    // The permutation calculator's two failures, under codes of our own clear of the table's.
    {690, N_("Invalid Operation")},
    {691, N_("Subset Value can not be greater than Universe Value")},
    {693, N_("Value can not be negative.")},
};

// Codes raised below that lie outside 601-609. Each needs its row in kGeneralErrors, or the user
// gets the fallback text.
constexpr int kInvalidOperation = 690;
constexpr int kSubsetAboveUniverse = 691;
constexpr int kNegativeValue = 693;

long double Sum(const long double* first, int count) { return std::accumulate(first, first + count, 0.0L); }

}  // namespace

std::string GeneralBusinessErrorText(int Code) {
    return text_catalogue::Message(kGeneralErrors, Code, N_("Unknown general equation error."));
}

void RaiseGeneralBusinessError(int Code) { throw EGeneralBusinessException(Code, GeneralBusinessErrorText(Code)); }

// ---------------------------------------------------------------------------------------------------------
void TequBudget::Calculate(const Lines& Amounts) {
    // The offsets are running sums of the group sizes: 7, 12, 16, 19, 25 and 31. Resizing one
    // group moves the start of each later group and can move the single indexes 30 and 36.
    const long double* line = Amounts.data();
    ShelterTotal = Sum(line, 7);
    TransportationTotal = Sum(line + 7, 5);
    HealthCareTotal = Sum(line + 12, 4);
    FoodClothingTotal = Sum(line + 16, 3);
    RecreationEducationTotal = Sum(line + 19, 6);
    OtherExpensesTotal = Sum(line + 25, 6);
    IncomeTotal = Sum(line + 31, 6);
    const long double savings = Amounts[30];
    const long double loanAdvances = Amounts[36];
    ExpensesTotal = ShelterTotal + TransportationTotal + HealthCareTotal + FoodClothingTotal +
                    RecreationEducationTotal + OtherExpensesTotal;
    SurplusDeficit = IncomeTotal - ExpensesTotal;
    // Savings and loan advances stay inside the main totals and are taken out only here and in the
    // next two results: expenses of 4,000 with 500 saved give 3,500.
    ExpensesLessSavings = ExpensesTotal - savings;
    IncomeLessLoanAdvances = IncomeTotal - loanAdvances;
    OtherExpensesLessSavings = OtherExpensesTotal - savings;
}

void TequNetWorth::Calculate(const Lines& Amounts) {
    // Liability groups start at 0 and 5, asset groups at 9, 15, 20 and 29. A line placed in the
    // wrong half changes the sign it has in NetWorth.
    const long double* line = Amounts.data();
    ShortTermLiabilities = Sum(line, 5);
    LongTermLiabilities = Sum(line + 5, 4);
    LiquidAssets = Sum(line + 9, 6);
    RetirementAssets = Sum(line + 15, 5);
    InvestmentAssets = Sum(line + 20, 9);
    PersonalAssets = Sum(line + 29, 6);
    TotalAssets = RetirementAssets + InvestmentAssets + LiquidAssets + PersonalAssets;
    TotalLiabilities = ShortTermLiabilities + LongTermLiabilities;
    NetWorth = TotalAssets - TotalLiabilities;
}

void TequPurPower::Calculate(const std::vector<TPurchasePowerRecord>& Rates, long double Amount_) {
    // With no years chosen all three results equal the amount. Otherwise each year compounds on
    // the one before: 100 over two years at 10 % gives an inflated cost of 121 and a purchasing
    // power of 81.
    Amount = PurchasingPower = InflatedCost = Amount_;
    for (const auto& year : Rates) {
        const long double r = year.Rate / 100.0L;
        InflatedCost *= 1 + r;
        PurchasingPower *= 1 - r;
    }
}

// ---------------------------------------------------------------------------------------------------------
void TequEOQ::SetInputs(long double CostToWritePO_, double AnnualUnits_, long double PurchasePrice_,
                        int32_t UnitsPerPrice_, long double AnnualRate_) {
    CostToWritePO = CostToWritePO_;
    AnnualUnits = AnnualUnits_;
    PurchasePrice = PurchasePrice_;
    UnitsPerPrice = UnitsPerPrice_;
    AnnualRate = AnnualRate_;
}

void TequEOQ::Calculate() {
    // The checks come before any result is written, so refused input leaves the previous results
    // in place. This one and the next two keep the divisors below above zero.
    if (UnitsPerPrice <= 0) RaiseGeneralBusinessError(604);
    if (AnnualRate <= 0) RaiseGeneralBusinessError(609);
    // A free item has no carrying cost to divide by, and negative costs or demand have no square root.
    if (PurchasePrice < 0 || CostToWritePO < 0 || AnnualUnits < 0) RaiseGeneralBusinessError(kNegativeValue);
    if (PurchasePrice == 0) RaiseGeneralBusinessError(605);
    PricePerUnit = PurchasePrice / UnitsPerPrice;
    CarryingCostPerUnit = AnnualRate / 100 * PricePerUnit;
    // Ordering cost 20, demand 1,000, price 100 for 10 units and rate 10 % give 10 per unit,
    // carrying cost 1 and sqrt(40 x 1,000) = 200 units, which is 20 lots.
    EOQ = std::sqrt(CostToWritePO * 2 * (AnnualUnits / CarryingCostPerUnit));
    const long double lots = std::round(EOQ / UnitsPerPrice);
    // Clamped before the cast, because converting a floating value outside the int32_t range is
    // undefined.
    OrderLots = lots > INT32_MAX ? INT32_MAX : static_cast<int32_t>(lots);
}

// ---------------------------------------------------------------------------------------------------------
TPerComb::TPerComb() {
    // Filled once so that small factorials need no logarithm later. Entries 0 and 1 stay zero,
    // which is also the right value for them.
    for (int k = 2; k <= 65; ++k) lnFactorials_[k] = LnGamma(static_cast<float>(k + 1));
}

// Lanczos series for the logarithm of the gamma function. It works in double and narrows only the
// final value, so the terms do not pile up single-precision rounding.
float TPerComb::LnGamma(float x) const {
    if (x <= 0) RaiseGeneralBusinessError(605);
    static constexpr double c[6] = {76.18009172947146,     -86.50532032941677,    24.01409824083091,
                                    -1.231739572450155,    0.1208650973866179e-2, -0.5395239384953e-5};
    const double xd = x;
    double t = xd + 5.5;
    t = t - (xd + 0.5) * std::log(t);
    double s = 1.000000000190015;
    for (int i = 0; i < 6; ++i) s += c[i] / (xd + i + 1);
    return static_cast<float>(-t + std::log(2.5066282746310005 * s / xd));
}

float TPerComb::LnFactorial(int32_t k) const {
    // ln(0!) and ln(1!) are both zero. The test also keeps a negative k away from the table index.
    if (k < 2) return 0;
    if (k <= 65) return lnFactorials_[k];
    return LnGamma(static_cast<float>(k) + 1);
}

namespace {

// A count whose logarithm leaves the single-precision range has no representable value.
long double CountFromLog(double lnCount) {
    // Adding a half and flooring turns the rounded exponential back into a whole count, so 9.99998
    // becomes 10. An overflowing exponential is infinite and fails the next test.
    const double count = std::floor(std::exp(lnCount) + 0.5);
    if (!std::isfinite(count) || count > FLT_MAX) RaiseGeneralBusinessError(kInvalidOperation);
    return count;
}

}  // namespace

// n! / (n - r)! as a difference of logarithms: 2 out of 5 is ln 120 - ln 6 = ln 20. The first term
// is widened to double so that the subtraction adds no single-precision rounding.
long double TPerComb::Permutations(int32_t n, int32_t r) const {
    if (n < 0 || r < 0 || r > n) RaiseGeneralBusinessError(605);
    return CountFromLog(static_cast<double>(LnFactorial(n)) - LnFactorial(n - r));
}

long double TPerComb::Combinations(int32_t n, int32_t r) const {
    if (n < 0 || r < 0 || r > n) RaiseGeneralBusinessError(605);
    return CountFromLog(static_cast<double>(LnFactorial(n)) - LnFactorial(r) - LnFactorial(n - r));
}

void TPerComb::SetInputs(int32_t Subset_, int32_t Universe_) {
    Subset = Subset_;
    Universe = Universe_;
}

void TPerComb::Calculate() {
    if (Subset == 0 || Universe == 0) RaiseGeneralBusinessError(605);
    // Compared as unsigned, so a negative subset with a positive universe counts as larger than it
    // and gets this message.
    if (static_cast<uint32_t>(Subset) > static_cast<uint32_t>(Universe))
        RaiseGeneralBusinessError(kSubsetAboveUniverse);
    // Permutations runs first and both counts must fit. 40 out of 40 is refused although it has
    // one combination, because 40! is about 8e47 and the single-precision limit about 3.4e38.
    try {
        PermutationCount = Permutations(Universe, Subset);
        CombinationCount = Combinations(Universe, Subset);
    } catch (const EGeneralBusinessException&) {
        RaiseGeneralBusinessError(kInvalidOperation);
    }
}

// ---------------------------------------------------------------------------------------------------------
void TequMarkUpAndDiscount::SetInputs(long double NetAmount_, float DiscountPercent, float MarkUpPercent,
                                      long double GrossAmount_, long double AmountAdded_) {
    if (std::fabs(DiscountPercent) > 0.0001f && std::fabs(MarkUpPercent) > 0.0001f) RaiseGeneralBusinessError(608);
    NetAmount = NetAmount_;
    Discount = DiscountPercent / 100;
    MarkUp = MarkUpPercent / 100;
    GrossAmount = GrossAmount_;
    AmountAdded = AmountAdded_;
    // Counts the values that are not zero, with the percentages already turned into fractions. Net
    // 100 with a 20 % discount counts two and passes.
    const int known = (std::fabs(NetAmount) > 0) + (std::fabs(Discount) > 0) + (std::fabs(MarkUp) > 0) +
                      (std::fabs(GrossAmount) > 0) + (std::fabs(AmountAdded) > 0);
    if (known < 2) RaiseGeneralBusinessError(607);
    if (known > 2) RaiseGeneralBusinessError(606);
}

void TequMarkUpAndDiscount::Calculate() {
    const bool net = NetAmount != 0, gross = GrossAmount != 0;
    const bool discount = std::fabs(Discount) > 0.0001f, markUp = std::fabs(MarkUp) > 0.0001f;
    const bool added = std::fabs(AmountAdded) > 0.0001L;
    // Works on long double copies, so that a failed solution leaves the fields untouched.
    long double n = NetAmount, g = GrossAmount, a = AmountAdded, d = Discount, m = MarkUp;
    // Both helpers read n and g by reference, so each branch must have set those two before
    // calling them.
    auto markUpFromPair = [&] { m = g / n - 1; };
    auto discountFromPair = [&] { d = 1 - n / g; };
    if (net) {
        if (discount) {
            // Net 100 and discount 0.2 give gross 125, added 25 and mark-up 0.25. The other
            // branches reach the same five values from a different pair.
            g = n / (1 - d), a = g - n, markUpFromPair();
        } else if (added) {
            g = n + a, markUpFromPair(), discountFromPair();
        } else if (markUp) {
            g = (1 + m) * n, a = g - n, discountFromPair();
        } else if (gross) {
            a = g - n, markUpFromPair(), discountFromPair();
        } else {
            return;
        }
    } else if (gross) {
        if (discount) {
            n = (1 - d) * g, a = g - n, markUpFromPair();
        } else if (added) {
            n = g - a, markUpFromPair(), discountFromPair();
        } else if (markUp) {
            n = g / (1 + m), a = g - n, discountFromPair();
        } else {
            return;
        }
    } else if (added) {
        if (discount) {
            g = a / d, n = g - a, markUpFromPair();
        } else if (markUp) {
            n = a / m, g = n + a, discountFromPair();
        } else {
            return;
        }
    } else {
        return;
    }
    // A 100 % discount or a net or gross amount of zero leaves nothing to divide by.
    if (!std::isfinite(n) || !std::isfinite(g) || !std::isfinite(a) || !std::isfinite(d) || !std::isfinite(m))
        RaiseGeneralBusinessError(605);
    // The values are stored together, after the finite check. Divisions by zero above show up
    // there as infinity or NaN: net 100 with -100 added makes the gross zero.
    NetAmount = n, GrossAmount = g, AmountAdded = a, Discount = static_cast<float>(d), MarkUp = static_cast<float>(m);
}
