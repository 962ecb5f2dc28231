// The rental property analysis.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/date_math.h"
#include "core/finance_equations.h"
#include "equations/adviser_equations.h"

namespace {

// Projects a property's monthly cash flows from closing to sale and condenses them into
// calendar-year rows with their tax effect. Calculate first fills month arrays indexed from 1 with
// loan payments, points, rent, expenses and the sale itself. A second pass sums those months,
// closes a year at its last month, then adds property tax and depreciation. The month arrays must
// be complete before that pass, because its sums restart after a year closes. The rows are built
// last, carrying a running cash flow total.
constexpr std::uint8_t kMonthlyCode = 6;
enum : std::uint8_t { kPayNormal = 0, kPayFixedPrincipal = 1, kPayInterestOnly = 2 };
enum : std::uint8_t { kTaxAll = 0, kTaxNotConsidered = 1, kTaxNoDepreciation = 2 };

struct TMortgage {
    long double Amount;
    double Rate;  // percent
    std::int32_t Payments;
    std::uint8_t Method;
    long double PointsAmount;
};

}  // namespace

// With a null Source the members keep their in-class zero defaults.
TRACFClass::TRACFClass(const TRACFClass* Source) {
    Assign(Source);
}

void TRACFClass::Assign(const TRACFClass* Source) {
    if (Source != nullptr && Source != this) *this = *Source;
}

void TschRentalAnalysis::Calculate(std::vector<TRACFClass>& Rows, const TRentalInputs& In) {
    // The negated test also rejects a NaN date. Rows is cleared only near the end, so an error
    // raised here or by the loan payment leaves the caller's rows as they were.
    if (!(In.SaleDate > In.ClosingDate)) RaiseAdvisorError(101);
    const date_math::TCivilDate sale = date_math::Decode(In.SaleDate), closing = date_math::Decode(In.ClosingDate);
    // Months of ownership: the calendar months from the closing month to the sale month, both counted, so
    // that the rows' month counts add up to them and a sale dated before the closing's day of the month
    // stays in its own month (whole months elapsed would move it back into the month, or year, before).
    const int M = 12 * (sale.Year - closing.Year) + sale.Month - closing.Month + 1;
    long double FV = In.FV;
    // Growth compounds monthly over M: at 6 percent and M = 12 the price is multiplied by
    // 1.005^12, about 1.0617.
    if (FV == 0) FV = In.Price * std::pow(1 + In.Appreciation / 100 / 12, static_cast<long double>(M));
    const double taxBracket = In.TaxEffect == kTaxNotConsidered ? 0 : In.TaxBracket;
    const bool deduct = In.TaxEffect != kTaxNotConsidered;
    // Months of the sale year's row: January to the sale month, or the whole ownership when the property is
    // bought and sold in one calendar year.
    const int SM = closing.Year != sale.Year ? sale.Month : M;
    // Closing in March 2020 and selling in June 2022 gives M = 28, F = 10 and SM = 6, so the rows
    // hold 10, 12 and 6 months. Within one calendar year F is 0, which no month number matches
    // below.
    const int F = closing.Year != sale.Year ? 13 - closing.Month : 0;  // months of the first calendar year

    const TMortgage mortgages[2] = {
        {In.PV1, In.Rate1, In.NumPmts1, In.PmtMthd1, In.Points1 / 100 * In.PV1},
        {In.PV2, In.Rate2, In.NumPmts2, In.PmtMthd2, In.Points2 / 100 * In.PV2},
    };
    // Points spread over a term longer than the ownership reach past the sale month: size for both.
    int monthSlots = M;
    for (const TMortgage& m : mortgages) monthSlots = std::max(monthSlots, m.Payments);
    std::vector<long double> monthIn(static_cast<size_t>(monthSlots) + 1), monthOut(monthIn.size()),
        monthDeductions(monthIn.size());

    TequFinancial financial;
    long double balances[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const TMortgage& m = mortgages[i];
        long double payment = 0;
        if (m.Amount > 0 && m.Rate > 0 && m.Payments > 0) {
            if (m.Method == kPayNormal) {
                long double daily = 0;
                const long double rate =
                    TequRate::PeriodicRate(kMonthlyCode, kMonthlyCode, 365, daily, m.Rate / 100.0L);
                payment = financial.LoanPayment(m.Payments, m.Amount, rate);
            } else if (m.Method == kPayInterestOnly) {
                payment = m.Amount * m.Rate / 100 / 12;
            } else {
                payment = m.Amount / m.Payments;
            }
        }
        if (m.Amount == 0 || m.Payments <= 0) continue;
        long double b = m.Amount;
        // A loan that ends before the sale stops paying at its term; a longer one stops at the
        // sale month and leaves a balance to repay.
        const int last = std::min(M, m.Payments);
        for (int k = 1; k <= last; ++k) {
            // Interest is taken on the balance before this month's principal comes off: 120000 at
            // 6 percent owes 600.
            const long double interest = m.Rate / 100 / 12 * b;
            if (m.Method == kPayInterestOnly) {
                monthOut[k] += payment;
                if (deduct) monthDeductions[k] += payment;
            } else if (m.Method == kPayFixedPrincipal) {
                monthOut[k] += payment + interest;
                if (deduct) monthDeductions[k] += interest;
                b -= payment;
            } else {
                monthOut[k] += payment;
                if (deduct) monthDeductions[k] += interest;
                b -= payment - interest;
            }
        }
        if (m.Method == kPayInterestOnly) {
            // The principal falls due at the term or at the sale, whichever is earlier. Zeroing b
            // keeps the sale month from repaying it a second time.
            monthOut[last] += m.Amount;
            b = 0;
        }
        balances[i] = b;
    }

    monthOut[1] += mortgages[0].PointsAmount + mortgages[1].PointsAmount;
    if (In.TaxEffect == kTaxNotConsidered) {
        monthDeductions[1] += mortgages[0].PointsAmount + mortgages[1].PointsAmount;
    } else if (In.TaxEffect == kTaxAll) {
        // Points are deducted evenly over the loan's term, though the cash left in month 1: 2400
        // over 240 payments is 10 a month. Slots past M are filled but not summed.
        for (const TMortgage& m : mortgages)
            if (m.Payments > 0)
                for (int k = 1; k <= m.Payments; ++k) monthDeductions[k] += m.PointsAmount / m.Payments;
    }

    long double rent = In.OccupancyRate / 100 * In.MonthlyRents, expense = In.MonthlyExpenses;
    for (int k = 1; k <= M; ++k) {
        // Increases fall on months 13, 25, ... counted from the closing month.
        if (k > 12 && k % 12 == 1) {
            rent *= 1 + In.AnnualRentInc / 100;
            expense *= 1 + In.AnnualExpenseIncrease / 100;
        }
        monthIn[k] = rent;
        monthOut[k] += expense;
        if (deduct) monthDeductions[k] += expense;
    }
    const long double sellingCosts = In.SellingCosts / 100 * FV;
    // This assignment replaces the last month's rent, so it must follow the loop above.
    monthIn[M] = FV;
    // Deducting the purchase price against the selling price leaves only the gain in taxable
    // income.
    if (deduct) monthDeductions[M] += sellingCosts + In.Price;
    monthOut[M] += sellingCosts + balances[0] + balances[1];

    // Yearly straight-line depreciation of the business share of the basis.
    long double D = 0;
    if (In.TaxEffect == kTaxAll && In.UsefulLife > 0 && In.BusinessUse > 0)
        D = (In.DepreciationBasis + In.InitialRepairs) * (In.BusinessUse / 100) / In.UsefulLife;

    const int rowCount = sale.Year - closing.Year + 1;
    const size_t yearSlots = static_cast<size_t>(std::max(rowCount, M / 12 + 2)) + 1;
    std::vector<long double> yearIn(yearSlots), yearOut(yearSlots), yearTaxable(yearSlots);
    long double propTaxes = In.PropTaxes;
    long double sumIn = 0, sumOut = 0, sumDeductions = 0;
    const double life = In.UsefulLife;
    const double lifeFraction = life - std::floor(life);
    size_t y = 1;
    for (int k = 1; k <= M; ++k) {
        sumIn += monthIn[k];
        sumOut += monthOut[k];
        sumDeductions += monthDeductions[k];
        // With F = 10 and M = 28 a year closes at months 10, 22 and 28.
        if (!(k == F || (k - F) % 12 == 0 || k == M)) continue;
        yearIn[y] = sumIn;
        const long double p = k == F ? F / 12.0L * propTaxes : k == M ? SM / 12.0L * propTaxes : propTaxes;
        yearOut[y] = p + sumOut;
        long double t = yearIn[y] - (p + sumDeductions);
        // The first year takes F/12 of D and the year after the useful life takes the rest. With a
        // life of 27.5 and F = 10, year 1 takes 10/12, years 2 to 27 take 26 full amounts, and
        // year 28 takes 0.5 + 2/12, which totals 27.5 D.
        if (In.TaxEffect == kTaxAll) {
            const double yd = static_cast<double>(y);
            if (y == 1 && F < 12)
                t -= D * F / 12;
            else if (yd <= life)
                t -= D;
            else if (yd == life + 1 && F < 12)
                t -= D * (12 - F) / 12;
            else if (life < yd && yd < life + 1 && lifeFraction > 0)
                t -= lifeFraction * D + (F < 12 ? D * (12 - F) / 12 : 0);
        }
        // The part of a loss beyond the limit is dropped, not carried into a later year.
        if (t < -In.AllowableLosses) t = -In.AllowableLosses;
        propTaxes *= 1 + In.AnnualPropTaxInc / 100;
        // The sign flips so that a loss becomes a tax saving: a loss of 10000 at a 25 percent
        // bracket yields +2500 in NetTaxEff.
        yearTaxable[y] = -t;
        sumIn = sumOut = sumDeductions = 0;
        ++y;
    }
    // The down payment and repairs are cash only; added after the loop, they stay out of taxable
    // income.
    yearOut[1] += In.Price - In.PV1 - In.PV2 + In.InitialRepairs;

    Rows.clear();
    double cumulative = 0;
    for (int r = 1; r <= rowCount; ++r) {
        TRACFClass row;
        row.Year = closing.Year + r - 1;
        // The sale year is tested first, so a purchase and sale in one year reports SM rather than
        // F, which is 0 there.
        row.NoOfMonths = row.Year == sale.Year ? SM : r == 1 ? F : 12;
        row.CashIn = static_cast<double>(yearIn[r]);
        row.CashOut = static_cast<double>(yearOut[r]);
        row.NetTaxEff = static_cast<double>(taxBracket / 100 * yearTaxable[r]);
        row.AfterTaxCF = row.CashIn - row.CashOut + row.NetTaxEff;
        cumulative += row.AfterTaxCF;
        row.CumCF = cumulative;
        Rows.push_back(row);
    }
    RowCount = rowCount;
}
