// The lease-versus-purchase analysis: yearly deductions, tax savings and cash flows of buying with a
// loan and of leasing, over the shorter of the two terms.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/common_types.h"
#include "core/finance_equations.h"
#include "equations/adviser_equations.h"
#include "equations/adviser_equations_internal.h"
#include "equations/depreciation_equations.h"
#include "platform/calendar.h"

namespace {

// Both limits follow from the array sizes in the header: 32 yearly rows with row 0 for origination
// leave 31 years, and 374 period entries leave 373 periods. Raising one here without its array
// would write past the end.
constexpr int kMaxYears = 31;
constexpr int kMaxPeriods = 373;
constexpr int kDefaultLifePeriodsPerYear = 12;  // the monthly entry, whatever the payment frequency

long double Round2(long double x) { return RoundToDecimals(-2, x); }

template <size_t N>
long double Sum(const double (&row)[N]) {
    // The long double seed makes the whole sum run in long double, although the rows hold doubles.
    return std::accumulate(row, row + N, 0.0L);
}

}  // namespace

// Runs in a fixed order: checks, horizon, finance side, lease side, narrative. Row 0 is
// origination, row k is year k, and column e takes the closing amounts. Payments, property tax and
// purchase sales tax are held as negative numbers, whereas deposits, acquisition costs and
// expenses are entered as positive ones, so the signs in each formula depend on which kind it
// uses.
void TadvLeaseBuy::Calculate() {
    PurchasePeriodsPerYear = adviser_detail::PeriodsPerYearOf(PurchasePmtPYR);
    LeasePeriodsPerYear = adviser_detail::PeriodsPerYearOf(LeasePmtPYR);
    FNarrative.clear();
    if (PurchaseNumPmts > kMaxPeriods || LeaseNumPmts > kMaxPeriods) RaiseAdvisorError(104);
    // A frequency without periods per year (continuous, exact) cannot be split into years either.
    if (PurchasePeriodsPerYear <= 0 || LeasePeriodsPerYear <= 0) RaiseAdvisorError(102);
    if (PurchaseNumPmts / PurchasePeriodsPerYear > kMaxYears || LeaseNumPmts / LeasePeriodsPerYear > kMaxYears)
        RaiseAdvisorError(103);

    // B. Checks and horizon.
    if (PurchasePeriodsPerYear != LeasePeriodsPerYear) RaiseAdvisorError(102);
    const std::int32_t P = PurchasePeriodsPerYear;
    HorizonPeriods = std::min(PurchaseNumPmts, LeaseNumPmts);
    const int n = HorizonPeriods / P, r = HorizonPeriods % P;
    // The earlier year check drops the remainder, so 373 monthly payments pass it as 31 years. If
    // both terms are that long, one period is left over and the end column would be 32, outside
    // the rows; this line refuses that case.
    if (n > kMaxYears || (n == kMaxYears && r > 0)) RaiseAdvisorError(103);
    if (Life == 0) {
        const std::int32_t longer = std::max(PurchaseNumPmts, LeaseNumPmts);
        // Rounds up to whole years: 60 payments give 5 and 61 give 6.
        Life = longer / kDefaultLifePeriodsPerYear + (longer % kDefaultLifePeriodsPerYear != 0 ? 1 : 0);
    }
    if (Price - PurchaseDeposit <= 0) RaiseAdvisorError(Price == 0 ? 105 : 106);
    if (PurchaseRate <= 0) RaiseAdvisorError(107);
    if (PurchaseNumPmts <= 0 || LeaseNumPmts <= 0) RaiseAdvisorError(108);
    if (Depreciate && Life == 0) RaiseAdvisorError(109);
    HorizonYears = n;
    HorizonLeftover = r;
    const int e = EndColumn();
    // Later steps add to several of these rows and fill others only up to the end column, so
    // amounts from a longer previous run would otherwise remain.
    for (double* row : {LoanPayments, InterestDeduction, Depreciation, AdjustedBasis, EndBasis, PurchasePropertyTax,
                        TotalFinanceDeductions, FinanceTaxSavings, FinanceCashFlow, LeasePayments, LeaseInclusion,
                        LeaseDepreciation, LeaseAdjustedBasis, LeaseEndBasis, LeasePropertyTax, TotalLeaseDeductions,
                        LeaseTaxSavings, LeaseCashFlow})
        std::fill(row, row + kYears, 0.0);
    std::fill(std::begin(PeriodPayments), std::end(PeriodPayments), 0.0);
    std::fill(std::begin(PeriodInterest), std::end(PeriodInterest), 0.0);
    SaleTax = LeaseOptionSaleTax = 0;
    // Share of a deduction that comes back as tax saved: 80 percent business use at a 25 percent
    // tax rate gives 0.2, so a deduction of 1000 saves 200.
    const long double f = (BusinessUsePercent / 100.0L) * (TaxRate / 100.0L);

    // C. Finance side. Depreciation of the asset's value; a share of no business use still wears out.
    const double today = platform::calendar::today();
    const std::int16_t depreciationUse = BusinessUsePercent > 0 ? BusinessUsePercent : std::int16_t{100};
    TequMACRSDep macrs;
    TDepreciationRows schedule;
    // Copies one depreciation run into a yearly row and returns the index of the schedule's last
    // entry, which may lie beyond the horizon. Entry 0 belongs to year 1. The schedule is shared
    // and refilled by each call, so its amounts are copied out at once.
    auto depreciate = [&](long double cost, double (&into)[kYears]) {
        macrs.SetInputs(cost, today, static_cast<float>(Life), Section179Amt, depreciationUse, DepreciationMthd,
                        TequMACRSDep::HalfYear, LibertyZoneProperty, Listed, Auto, ElectricAuto, schedule);
        macrs.Calculate();
        const int years = static_cast<int>(schedule.size()) - 1;
        std::fill(into, into + kYears, 0.0);
        for (int k = 0; k <= std::min(years, kYears - 1); ++k) into[k] = static_cast<double>(schedule[k].Depreciation);
        return years;
    };
    // Each year's opening value is the previous one less that year's depreciation: 10000 with 2000
    // and 3200 gives 10000, 8000, 4800. Only column e gets an end value. An entry for a partial
    // year must already be halved when this runs.
    auto basisRows = [&](const double (&dep)[kYears], double (&basis)[kYears], double (&end)[kYears]) {
        basis[0] = static_cast<double>(Price);
        for (int k = 1; k <= n; ++k) {
            basis[k] = static_cast<double>(Round2(basis[k - 1] - dep[k - 1]));
            end[k] = 0;
        }
        if (r > 0) basis[n + 1] = basis[n] - dep[n];
        end[e] = basis[e];
    };
    // Negative because it is paid out, so subtracting it below adds it: a price of 20000 at 5
    // percent gives -1000 and a financed cost basis of 21000.
    PurchaseSalesTaxAmount = PurchaseSalesTax > 0 ? -Price * PurchaseSalesTax / 100 : 0;
    const long double costBasis = Price + (TaxFinanced ? -PurchaseSalesTaxAmount : 0);
    // This first run, on the plain price, serves only the book value and the default end value.
    // The basis rows have to be taken from it before the second run overwrites Depreciation with
    // the deductible amounts.
    DepreciationYears = depreciate(Price, Depreciation);
    if (DepreciationYears > n && r > 0) Depreciation[n] /= 2;
    basisRows(Depreciation, AdjustedBasis, EndBasis);
    if (!OverrideEndPurchase) PurchaseEndValue = EndBasis[e];
    if (Depreciate && BusinessUsePercent > 0) {
        // The depreciation equation takes the business share and the section 179 amount off the cost
        // itself: handing it a cost already reduced by both would take them twice.
        DepreciationYears = depreciate(costBasis, Depreciation);
        if (DepreciationYears > n) {
            // Entry n belongs to year n + 1. Without a partial year everything from n on falls
            // after the horizon and is cleared; with one, entry n stays at half and clearing
            // starts after it.
            int from = n;
            if (r > 0) {
                Depreciation[n] /= 2;
                from = n + 1;
            }
            for (int k = from; k <= std::min(DepreciationYears, kYears - 1); ++k) Depreciation[k] = 0;
        }
    } else {
        std::fill(Depreciation, Depreciation + kYears, 0.0);
    }

    AmountFinanced = Price - PurchaseDeposit;
    if (TaxFinanced) {
        AmountFinanced -= PurchaseSalesTaxAmount;
        // Once the tax is part of the loan it must not be paid and deducted again at origination.
        // costBasis needed the amount, so it is computed before this point.
        PurchaseSalesTaxAmount = 0;
    }
    TequFinancial financial;
    long double daily = 0;
    const long double periodicRate = TequRate::RatePerPeriod(PurchasePmtPYR, daily, 365, PurchaseRate / 100.0L);
    LoanPayment = -financial.LoanPayment(PurchaseNumPmts, AmountFinanced, periodicRate);
    for (int p = 1; p <= HorizonPeriods; ++p) PeriodPayments[p] = static_cast<double>(LoanPayment);
    const auto loan = adviser_detail::RunLoan(AmountFinanced, PurchaseNumPmts, PurchaseRate, PurchasePmtPYR,
                                              roOpenBalance);
    // Row 0 is the loan itself, so row p lines up with period p. Periods beyond the schedule's
    // last row keep zero interest.
    for (int p = 0; p <= HorizonPeriods && p < loan->Rows.Count(); ++p)
        PeriodInterest[p] = static_cast<double>(loan->Rows[p]->InterestAccrued);
    // Period 0 goes to row 0 alone, because the index moves on right after it. With 12 periods a
    // year, periods 1 to 12 then fall in year 1 and period 13 opens year 2.
    for (int p = 0, y = 0; p <= HorizonPeriods; ++p) {
        LoanPayments[y] += PeriodPayments[p];
        InterestDeduction[y] += PeriodInterest[p];
        if (p % P == 0 && y < kMaxYears) ++y;
    }
    TotalLoanPayments = Sum(LoanPayments);
    TotalInterest = Sum(InterestDeduction);
    // Payments are negative, so this is what is still owed at the horizon: 10000 borrowed plus
    // 1500 interest less 9000 paid leaves 2500.
    LoanPayoff = AmountFinanced + TotalInterest + TotalLoanPayments;
    // Reads AdjustedBasis, so the basis rows must be filled first. A partial year is charged r / P
    // of the yearly tax: 30 monthly payments leave r = 6 and half a year's tax.
    auto propertyTax = [&](double (&tax)[kYears]) {
        for (int k = 1; k <= n; ++k) tax[k] = static_cast<double>(Round2(-AdjustedBasis[k] * TaxRateProperty / 100));
        if (r > 0)
            tax[n + 1] = static_cast<double>(
                Round2((static_cast<long double>(r) / P) * -AdjustedBasis[n + 1] * TaxRateProperty / 100));
        return Sum(tax);
    };
    TotalPurchasePropertyTax = PropTaxOnPurchase && TaxRateProperty > 0 ? propertyTax(PurchasePropertyTax) : 0;

    // D. Finance deductions, tax savings and cash flows.
    TotalFinanceDeductions[0] = static_cast<double>(Section179Amt - PurchaseSalesTaxAmount);
    // Year k takes depreciation entry k - 1 because that row starts at 0 with the first year.
    // Property tax is negative, so subtracting it adds to the deductions.
    for (int k = 1; k <= e; ++k)
        TotalFinanceDeductions[k] = -PurchasePropertyTax[k] + Depreciation[k - 1] + InterestDeduction[k];
    TotalFinanceDeductionsSum = Sum(TotalFinanceDeductions);
    for (int k = 0; k <= e; ++k) FinanceTaxSavings[k] = static_cast<double>(f * TotalFinanceDeductions[k]);
    FinanceCashFlow[0] = static_cast<double>(PurchaseSalesTaxAmount - PurchaseDeposit + FinanceTaxSavings[0]);
    for (int k = 1; k <= e; ++k) FinanceCashFlow[k] = LoanPayments[k] + FinanceTaxSavings[k] + PurchasePropertyTax[k];
    // The end column also takes the asset's value less the loan still open.
    FinanceCashFlow[e] += static_cast<double>(PurchaseEndValue - LoanPayoff);
    // Zero unless the end value was overridden, as it otherwise equals the end basis. A value of
    // 12000 against a basis of 10000 at 20 percent gives a tax of -400; a loss of the same size
    // gives +400, an inflow.
    const long double gain = PurchaseEndValue - EndBasis[e];
    if (gain != 0) {
        SaleTax = -gain * TaxRateSale / 100;
        FinanceCashFlow[e] += static_cast<double>(SaleTax);
    }
    FinancePresentValue = Sum(FinanceCashFlow) / (1 + e * DiscountRate / 100.0L);

    // E. Lease side.
    LeaseFairMarketValue = Price;
    LeaseSalesTaxAmount = Price * LeaseSalesTax / 100;
    // Amortized choices spread their amount over the lease payments, paid and deducted with them. "Last"
    // deducts the acquisition costs at the end of the term (they are still paid at origination) and both
    // pays and deducts the sales tax there.
    long double spread = 0, paidAcquisition = AcquisitionCosts;
    if (DeductSalesTaxWhen == adviser_detail::tmAmortize) {
        // A sales tax of 1200 over 24 horizon periods adds 50 to each payment. The checks above
        // guarantee at least one period, so the division is defined.
        spread += LeaseSalesTaxAmount / HorizonPeriods;
        LeaseSalesTaxAmount = 0;
    }
    if (DeductDepositWhen == adviser_detail::tmAmortize) {
        spread += AcquisitionCosts / HorizonPeriods;
        paidAcquisition = 0;
    }
    const long double firstAcquisition = DeductDepositWhen == adviser_detail::tmFirst ? AcquisitionCosts : 0;
    const long double lastAcquisition = DeductDepositWhen == adviser_detail::tmLast ? AcquisitionCosts : 0;
    const long double firstSalesTax = DeductSalesTaxWhen == adviser_detail::tmFirst ? LeaseSalesTaxAmount : 0;
    const long double lastSalesTax = DeductSalesTaxWhen == adviser_detail::tmLast ? LeaseSalesTaxAmount : 0;
    // Needed for the lease's basis rows and the default LeaseEndValue; this depreciation does not
    // enter the lease deductions.
    const int leaseYears = depreciate(LeaseFairMarketValue, LeaseDepreciation);
    if (leaseYears > n && r > 0) LeaseDepreciation[n] /= 2;
    basisRows(LeaseDepreciation, LeaseAdjustedBasis, LeaseEndBasis);
    if (!OverrideEndLease) LeaseEndValue = LeaseEndBasis[e];
    InclusionTableValue = 0;
    if (Listed && !Auto && !ElectricAuto) {
        LeaseInclusion[1] = static_cast<double>(
            macrs.LeaseInclusionAmount(1, LeaseAdjustedBasis[0], BusinessUsePercent, 0, static_cast<float>(Life)));
    } else if (Auto) {
        std::array<double, 32> amounts{};
        const long double threshold = ElectricAuto ? macrs.ElectricCarInclusion(amounts, LeaseAdjustedBasis[0])
                                                   : macrs.CarInclusion(amounts, LeaseAdjustedBasis[0]);
        InclusionTableValue = static_cast<std::int32_t>(threshold);
        // Entry 0 is skipped because row 0 stands for origination, not for a year of the lease.
        for (int k = 1; k < kYears; ++k) LeaseInclusion[k] = amounts[static_cast<size_t>(k)];
    }
    for (double& amount : LeaseInclusion) amount *= BusinessUsePercent / 100.0;
    // Payments count from 0 and the year moves on after its last one, so 30 monthly payments fall
    // as 12, 12 and 6 into years 1 to 3. The bound on k keeps a full 31-year term inside the rows.
    for (int p = 0, k = 1; p < HorizonPeriods; ++p) {
        LeasePayments[k] += static_cast<double>(-(LeasePmt + spread));
        if (p % LeasePeriodsPerYear == LeasePeriodsPerYear - 1 && k < kYears - 1) ++k;
    }
    TotalLeasePayments = Sum(LeasePayments);
    TotalLeasePropertyTax = PropTaxOnLease && TaxRateProperty > 0 ? propertyTax(LeasePropertyTax) : 0;

    // F. Lease deductions, tax savings and cash flows. A partial final year carries its share of the
    // annual expense, as it does of the property tax.
    auto miscExpense = [&](int k) {
        return r > 0 && k == n + 1 ? LeaseMiscExpense * r / P : LeaseMiscExpense;
    };
    TotalLeaseDeductions[0] = static_cast<double>(firstAcquisition + firstSalesTax);
    // Lease payments are negative, so subtracting them raises the deductions, while the inclusion
    // amount lowers them.
    for (int k = 1; k <= e; ++k)
        TotalLeaseDeductions[k] =
            static_cast<double>(-LeasePropertyTax[k] + miscExpense(k) - LeaseInclusion[k] - LeasePayments[k]);
    TotalLeaseDeductions[e] += static_cast<double>(LeaseEndExpense + lastAcquisition + lastSalesTax);
    for (int k = 0; k <= e; ++k) LeaseTaxSavings[k] = static_cast<double>(f * TotalLeaseDeductions[k]);
    // A value of 9000 against an option price of 7000 gives a gain of 2000, taxed at 20 percent as
    // -400. An option price above the value counts as no gain, never as a loss.
    const long double optionGain = std::max(LeaseEndValue - LeaseEndOptionPrice, 0.0L);
    LeaseOptionSaleTax = -optionGain * TaxRateSale / 100;
    LeaseCashFlow[0] = static_cast<double>(-paidAcquisition - firstSalesTax - LeaseDeposit + LeaseTaxSavings[0]);
    for (int k = 1; k <= e; ++k)
        LeaseCashFlow[k] = static_cast<double>(-miscExpense(k) + LeasePayments[k] + LeaseTaxSavings[k] +
                                               LeasePropertyTax[k]);
    // The deposit paid at origination comes back here. The acquisition costs are absent because
    // they were already paid at origination or within the payments.
    LeaseCashFlow[e] += static_cast<double>(-LeaseEndExpense - lastSalesTax + LeaseDeposit + LeaseOptionSaleTax +
                                            optionGain);
    LeasePresentValue = Sum(LeaseCashFlow) / (1 + e * DiscountRate / 100.0L);

    // Comes last because the narrative is written from the results filled above.
    BuildNarrative();
}
