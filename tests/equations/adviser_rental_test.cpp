#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "equations/adviser_equations.h"
#include "tests/support/civil_date.h"
#include "tests/support/raised_code.h"

namespace {

// Day numbers (day 0 = 30 December 1899).
constexpr double k15Mar2020 = 43905, k20Jun2023 = 45097, k1Jan2021 = 44197, k15Dec2021 = 44545,
                 k1Jun2022 = 44713, k1Dec2000 = 36861, k1Nov2040 = 51441;

std::vector<TRACFClass> Analyse(const TRentalInputs& in) {
    TschRentalAnalysis analysis;
    std::vector<TRACFClass> rows(2);  // stale rows are replaced
    analysis.Calculate(rows, in);
    EXPECT_EQ(analysis.RowCount, static_cast<std::int32_t>(rows.size()));
    return rows;
}

TEST(RentalAnalysis, OneYearCashFlowsByHand) {
    TRentalInputs in;
    in.ClosingDate = k1Jan2021;
    in.SaleDate = k15Dec2021;  // 11 months 14 days: 12 months of ownership
    in.Price = 100000;
    in.Appreciation = 6;  // FV = 100,000 x 1.005^12 = 106,167.78
    in.MonthlyRents = 1000;
    in.OccupancyRate = 100;
    in.MonthlyExpenses = 200;
    in.PropTaxes = 1200;
    in.SellingCosts = 6;
    in.TaxEffect = 1;
    in.TaxBracket = 30;
    const auto rows = Analyse(in);
    ASSERT_EQ(rows.size(), 1u);
    const double fv = 100000 * std::pow(1.005, 12);
    EXPECT_EQ(rows[0].Year, 2021);
    EXPECT_EQ(rows[0].NoOfMonths, 12);
    EXPECT_NEAR(rows[0].CashIn, 11 * 1000 + fv, 1e-6);  // the sale replaces the last rent
    EXPECT_NEAR(rows[0].CashOut, 12 * 200 + 1200 + 0.06 * fv + 100000, 1e-6);
    EXPECT_EQ(rows[0].NetTaxEff, 0);  // taxes not considered
    EXPECT_NEAR(rows[0].AfterTaxCF, rows[0].CashIn - rows[0].CashOut, 1e-9);
}

TEST(RentalAnalysis, CalendarRowsRentIncreasesAndTheLossCap) {
    TRentalInputs in;
    in.ClosingDate = k15Mar2020;
    in.SaleDate = k20Jun2023;  // 40 months; the years close at months 10, 22, 34 and 40
    in.Price = 100000;
    in.FV = 120000;
    in.MonthlyRents = 1000;
    in.OccupancyRate = 100;
    in.AnnualRentInc = 10;  // from month 13, whatever the calendar month
    in.MonthlyExpenses = 4000;
    in.AllowableLosses = 25000;
    in.TaxBracket = 30;
    in.TaxEffect = 2;
    const auto rows = Analyse(in);
    ASSERT_EQ(rows.size(), 4u);
    const int years[] = {2020, 2021, 2022, 2023}, months[] = {10, 12, 12, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].Year, years[i]);
        EXPECT_EQ(rows[i].NoOfMonths, months[i]);
    }
    EXPECT_NEAR(rows[1].CashIn, 2 * 1000 + 10 * 1100, 1e-9);  // months 11-22
    // 2021: 13,000 of rent less 48,000 of expenses is a loss of 35,000, limited to 25,000.
    EXPECT_NEAR(rows[1].NetTaxEff, 0.30 * 25000, 1e-9);
    EXPECT_NEAR(rows[3].CumCF, rows[0].AfterTaxCF + rows[1].AfterTaxCF + rows[2].AfterTaxCF + rows[3].AfterTaxCF,
                1e-6);
}

struct OwnershipCase {
    const char* name;
    TDateTime closing, sale;
    int months;  // owned: the calendar months from the closing month to the sale month
    int rows, firstYear, firstMonths, saleYear, saleMonths;
};

// Worked by hand from the calendar. Bought for 100,000, let for 1,000 a month, sold for 120,000, property tax
// 1,200 a year, taxes not considered: a row holds a rent for each of its months (the sale in place of the
// last rent in the sale year) and 100 of tax for each, and the whole ownership ends at
// (months - 1) x 1,000 + 20,000 - months x 100.
TEST(RentalAnalysis, TheSaleLandsInTheRowOfItsCalendarYear) {
    const OwnershipCase cases[] = {
        {"sale day before closing day, January", Date(2000, 12, 15), Date(2040, 1, 14), 470, 41, 2000, 1, 2040, 1},
        {"sale day before the closing day", Date(2020, 3, 15), Date(2023, 6, 14), 40, 4, 2020, 10, 2023, 6},
        {"sale on the closing day of the month", Date(2020, 3, 15), Date(2023, 6, 15), 40, 4, 2020, 10, 2023, 6},
        {"sale day after the closing day", Date(2020, 3, 15), Date(2023, 6, 20), 40, 4, 2020, 10, 2023, 6},
        {"closing on the last day of January", Date(2020, 1, 31), Date(2022, 3, 15), 27, 3, 2020, 12, 2022, 3},
        {"sale in the closing's year", Date(2020, 3, 15), Date(2020, 6, 14), 4, 1, 2020, 4, 2020, 4},
        // 39 whole years, 11 months and 30 days: the longest holding the window lets through.
        {"a day short of 40 years", Date(2000, 1, 15), Date(2040, 1, 14), 481, 41, 2000, 12, 2040, 1},
    };
    for (const OwnershipCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRentalInputs in;
        in.ClosingDate = c.closing;
        in.SaleDate = c.sale;
        in.Price = 100000;
        in.FV = 120000;
        in.MonthlyRents = 1000;
        in.OccupancyRate = 100;
        in.PropTaxes = 1200;
        in.TaxEffect = 1;
        const auto rows = Analyse(in);
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.rows));
        const TRACFClass &first = rows.front(), &last = rows.back();
        EXPECT_EQ(first.Year, c.firstYear);
        EXPECT_EQ(first.NoOfMonths, c.firstMonths);
        EXPECT_EQ(last.Year, c.saleYear);
        EXPECT_EQ(last.NoOfMonths, c.saleMonths);
        int months = 0;
        for (const TRACFClass& r : rows) {
            SCOPED_TRACE(r.Year);
            months += r.NoOfMonths;
            const bool saleRow = &r == &last, firstRow = &r == &first;
            EXPECT_NEAR(r.CashIn, saleRow ? (r.NoOfMonths - 1) * 1000 + 120000 : r.NoOfMonths * 1000, 1e-6);
            EXPECT_NEAR(r.CashOut, r.NoOfMonths * 100 + (firstRow ? 100000 : 0), 1e-6);
        }
        EXPECT_EQ(months, c.months);
        EXPECT_NEAR(last.CumCF, (c.months - 1) * 1000 + 20000 - c.months * 100, 1e-6);
    }
}

TEST(RentalAnalysis, InterestOnlyPrincipalIsRepaidOnceAtTheSale) {
    TRentalInputs in;
    in.ClosingDate = k15Mar2020;
    in.SaleDate = k20Jun2023;
    in.Price = 100000;
    in.FV = 120000;
    in.PV1 = 80000;
    in.Rate1 = 6;
    in.NumPmts1 = 360;
    in.PmtMthd1 = 2;
    in.TaxEffect = 1;
    const auto rows = Analyse(in);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NEAR(rows[0].CashOut, 10 * 400 + 20000, 1e-9);  // interest and the down payment
    EXPECT_NEAR(rows[3].CashOut, 6 * 400 + 80000, 1e-9);
}

TEST(RentalAnalysis, DepreciationIsTheBusinessShareOverTheLife) {
    TRentalInputs in;
    in.ClosingDate = k1Jan2021;
    in.SaleDate = k1Jun2022;
    in.Price = 100000;
    in.FV = 100000;
    in.DepreciationBasis = 90000;
    in.InitialRepairs = 10000;
    in.BusinessUse = 50;
    in.UsefulLife = 25;  // (90,000 + 10,000) x 50 % / 25 = 2,000 a year
    in.AllowableLosses = 1e9;
    in.TaxBracket = 30;
    in.TaxEffect = 0;
    const auto rows = Analyse(in);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].NoOfMonths, 12);
    EXPECT_NEAR(rows[0].NetTaxEff, 0.30 * 2000, 1e-9);
}

TEST(RentalAnalysis, FortyYearsFromDecemberSpanFortyOneRows) {
    TRentalInputs in;
    in.ClosingDate = k1Dec2000;
    in.SaleDate = k1Nov2040;  // 480 months
    in.Price = 200000;
    in.FV = 300000;
    in.PV1 = 150000;
    in.Rate1 = 5;
    in.NumPmts1 = 600;  // points spread past the sale
    in.PmtMthd1 = 1;
    in.Points1 = 2;
    in.PV2 = 10000;
    in.Rate2 = 7;
    in.NumPmts2 = 700;
    in.Points2 = 1;
    in.MonthlyRents = 1500;
    in.OccupancyRate = 95;
    in.TaxBracket = 25;
    in.TaxEffect = 0;
    in.UsefulLife = 27.5;
    in.DepreciationBasis = 150000;
    in.BusinessUse = 100;
    const auto rows = Analyse(in);
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows.front().NoOfMonths, 1);
    EXPECT_EQ(rows.back().Year, 2040);
    EXPECT_EQ(rows.back().NoOfMonths, 11);
}

TEST(RentalAnalysis, SaleMustFollowTheClosing) {
    TschRentalAnalysis analysis;
    std::vector<TRACFClass> rows;
    TRentalInputs in;
    in.ClosingDate = k1Jun2022;
    in.SaleDate = k1Jan2021;
    EXPECT_EQ(RaisedCode<EAdvisorException>([&] { analysis.Calculate(rows, in); }), 101);
}

}  // namespace
