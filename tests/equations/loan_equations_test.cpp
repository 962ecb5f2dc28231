#include <cmath>

#include <gtest/gtest.h>

#include "equations/loan_equations.h"
#include "tests/support/civil_date.h"
#include "tests/support/raised_code.h"

namespace {

template <typename F>
int LoanCodeOf(F&& f) { return RaisedCode<ELoanException>(f); }
// The schedule engine under the loan equations raises its own unit's codes.
template <typename F>
int ScheduleCodeOf(F&& f) { return RaisedCode(f); }

TEST(LoanErrors, MessagesKeepTheirLineBreaksAndUnknownCodesTheDefault) {
    EXPECT_EQ(LoanErrorText(426), "Infinite term.\r\nPayment is less than interest.");
    EXPECT_EQ(LoanErrorText(704), "Rate can't be calculated for this\r\n\r\namortization method.");
    EXPECT_EQ(LoanErrorText(716), "Rate can't be zero.");
    EXPECT_EQ(LoanErrorText(700), "Unknown loan equation error.");
    EXPECT_EQ(LoanErrorText(717), "Unknown loan equation error.");
    EXPECT_EQ(LoanCodeOf([] { RaiseLoanError(711); }), 711);
}

// Loan: a spreadsheet's PV(0.5 %, 360, -1100) = 183,470.78.
TEST(AffordableHouse, IncomeCarriesThePresentValueOfItsHousingPayment) {
    TequAffordableHouse house;
    house.SetInputs(360, 28, 36, 1200, 2400, 6, 40000, 60000);
    house.Calculate();
    EXPECT_NEAR(house.LoanAmount, 183470.78, 0.005);
    EXPECT_NEAR(house.HousePrice, 223470.78, 0.005);
    EXPECT_NEAR(house.CashPercent, 17.9, 0.05);
    EXPECT_EQ(house.ResultSentence, "Available cash is  17.9% of house price.");

    house.SetInputs(360, 28, 36, 1200, 20000, 6, 40000, 60000);  // costs above the capacity
    house.Calculate();
    EXPECT_EQ(house.LoanAmount, 0);
    EXPECT_EQ(house.HousePrice, 0);
    EXPECT_EQ(house.ResultSentence, "Available cash is   0.0% of house price.");
}

TEST(AffordableHouse, BadInputIsRefusedBeforeAnythingIsStored) {
    TequAffordableHouse house;
    EXPECT_EQ(LoanCodeOf([&] { house.SetInputs(360, 28, 36, 1200, 2400, 6, 40000, 0); }), 713);
    EXPECT_EQ(LoanCodeOf([&] { house.SetInputs(360, 28, 36, 1200, 2400, 0.0005, 40000, 60000); }), 716);
    EXPECT_EQ(LoanCodeOf([&] { house.SetInputs(360, 28, 36, 1200, 2400, -6, 40000, 60000); }), 716);
    EXPECT_EQ(LoanCodeOf([&] { house.SetInputs(-1, 28, 36, 1200, 2400, 6, 40000, 60000); }), 714);
    EXPECT_EQ(house.NumberOfPeriods, 0);
    EXPECT_EQ(house.AnnualIncome, 0);
}

// No months: nothing is financed, the price is the cash on hand and the cash is all of it.
TEST(AffordableHouse, NoMonthsFinancesNothing) {
    TequAffordableHouse house;
    house.SetInputs(0, 28, 36, 1200, 2400, 6, 40000, 60000);
    house.Calculate();
    EXPECT_EQ(house.LoanAmount, 0);
    EXPECT_EQ(house.HousePrice, 40000);
    EXPECT_EQ(house.ResultSentence, "Available cash is 100.0% of house price.");
}

// Loans on the schedule engine. Expected figures: a spreadsheet's PMT, RATE, NPER, PV and FV, written
// out here as their closed forms so the test needs nothing of ours.
double Pmt(double i, int n, double pv) { return pv * i / (1 - std::pow(1 + i, -n)); }
double Pv(double i, int n, double pmt) { return pmt * (1 - std::pow(1 + i, -n)) / i; }
double BalanceAfter(double i, int k, double pmt, double pv) {
    return pv * std::pow(1 + i, k) - pmt * (std::pow(1 + i, k) - 1) / i;  // -FV(i, k, -pmt, pv)
}
double Nper(double i, double pmt, double pv) { return std::log(pmt / (pmt - pv * i)) / std::log(1 + i); }

constexpr uint8_t kMonthly = 6;
const TDateTime kLoanDate = Date(2024, 1, 15);

TEST(Loan, SolvesEachOfTheFourValues) {
    TequLoan loan;
    for (uint8_t method : {uint8_t{0}, uint8_t{5}}) {  // Normal and Rule of 78's share the level payment
        loan.CalculateOnDate(360, kMonthly, 365, kLoanDate, method, false, kMonthly, 0.06, 0, 100000);
        EXPECT_EQ(loan.UnknownKind, 4);
        EXPECT_NEAR(loan.GetPayment(), 599.55, 0.005) << int(method);  // PMT(0.5 %, 360, 100000)
        EXPECT_NEAR(loan.GetTotalInterest(), 599.55 * 360 - 100000, 1.0) << int(method);
    }
    loan.CalculateOnDate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0, 599.55, 100000);
    EXPECT_EQ(loan.UnknownKind, 3);
    EXPECT_NEAR(loan.Rate, 6.0, 0.001);  // percent
    loan.CalculateOnDate(0, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0.06, 599.55, 100000);
    EXPECT_EQ(loan.UnknownKind, 2);
    EXPECT_EQ(loan.GetNumberOfPayments(), 360);
    loan.CalculateOnDate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0.06, 599.55, 0);
    EXPECT_EQ(loan.UnknownKind, 1);
    EXPECT_NEAR(loan.GetLoanAmount(), Pv(0.005, 360, 599.55), 0.01);
    // Nothing missing: the value solved last time is solved again.
    loan.CalculateOnDate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0.06, 599.55, 50000);
    EXPECT_EQ(loan.UnknownKind, 1);
    EXPECT_NEAR(loan.GetLoanAmount(), Pv(0.005, 360, 599.55), 0.01);
}

TEST(Loan, MethodsOfTheirOwn) {
    TequLoan loan;
    loan.CalculateOnDate(360, kMonthly, 365, kLoanDate, 4, false, kMonthly, 0, 0, 100000);
    EXPECT_NEAR(loan.GetPayment(), 277.78, 0.005);  // No Interest: 100,000 / 360
    loan.CalculateOnDate(360, kMonthly, 365, kLoanDate, 3, false, kMonthly, 0.06, 0, 100000);
    EXPECT_NEAR(loan.GetPayment(), 500, 0.005);  // Interest Only
    // Canadian: the method compounds semiannually itself; paid monthly (the textbook mortgage payment,
    // 594.82), whichever compounding the caller gives.
    for (uint8_t cmp : {kMonthly, uint8_t{10}, uint8_t{11}}) {
        loan.CalculateOnDate(360, kMonthly, 365, kLoanDate, 1, false, cmp, 0.06, 0, 100000);
        EXPECT_NEAR(loan.GetPayment(), Pmt(std::pow(1.03, 1.0 / 6) - 1, 360, 100000), 0.005) << int(cmp);
    }
}

TEST(Loan, BadProblemsGiveTheirCodes) {
    TequLoan loan;
    auto code = [&](int32_t n, uint8_t method, double rate, long double pmt, long double amount) {
        return ScheduleCodeOf([&] { loan.CalculateOnDate(n, kMonthly, 365, kLoanDate, method, false, kMonthly, rate, pmt, amount); });
    };
    EXPECT_EQ(code(360, 4, 0.05, 0, 100000), 1049);
    EXPECT_EQ(code(0, 3, 0.06, 500, 100000), 1048);
    EXPECT_EQ(code(360, 2, 0, 500, 100000), 1048);
    EXPECT_EQ(code(0, 0, 0.06, 0, 100000), 1045);
    EXPECT_EQ(code(-12, 0, 0.06, 0, 100000), 708);
    EXPECT_EQ(code(360, 9, 0.06, 0, 100000), 427);
}

// 100,000 at 6 % for 360 months paying 599.55 (PMT(0.5 %, 360, -100000)): the interest of a table that
// rounds each month's interest to the cent.
TEST(Loan, NothingAtZeroSolvesTheFieldSolvedLastAgain) {
    long long balance = 10'000'000, interest = 0;  // cents
    for (int month = 0; month < 360; ++month) {
        const long long due = (balance * 5 + 500) / 1000;
        interest += due;
        balance += due - 59'955;
    }
    TequLoan loan;
    loan.CalculateOnDate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0.06, 599.55, 100000);
    EXPECT_EQ(loan.UnknownKind, 0);  // a first calculation solves nothing
    EXPECT_NEAR(loan.GetPayment(), 599.55, 1e-9);
    EXPECT_NEAR(loan.GetTotalInterest(), interest / 100.0, 0.005);

    loan.CalculateOnDate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0.06, 0, 100000);
    EXPECT_EQ(loan.UnknownKind, 4);
    // The payment is given now, and the rate changed: the payment is solved again, PMT(0.5833 %, 360, ...).
    loan.CalculateOnDate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0.07, 599.55, 100000);
    EXPECT_EQ(loan.UnknownKind, 4);
    EXPECT_NEAR(loan.GetPayment(), 665.30, 0.005);
}

TEST(LoanWithDownPayment, PriceDownPaymentAndAmountFillEachOther) {
    TequLoanLessDownPayment loan;
    loan.Calculate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0.06, 0, 0, 50000, 250000);
    EXPECT_NEAR(loan.LoanAmount, 200000, 1e-9);
    EXPECT_NEAR(loan.Payment, Pmt(0.005, 360, 200000), 0.005);
    EXPECT_NEAR(loan.DownPaymentPercent, 20.0, 1e-9);
    EXPECT_NEAR(loan.TotalOfPayments, loan.TotalInterest + 200000, 1e-9);

    loan.Calculate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0.06, 0, 200000, 50000, 0);
    EXPECT_NEAR(loan.Price, 250000, 1e-9);

    // A down payment above the price leaves no loan: the loan amount becomes the unknown.
    loan.Calculate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0.06, 1199.10, 0, 250000, 200000);
    EXPECT_EQ(loan.UnknownKind, 1);
    EXPECT_NEAR(loan.LoanAmount, Pv(0.005, 360, 1199.10), 0.01);
    EXPECT_NEAR(loan.DownPayment, 200000 - loan.LoanAmount, 1e-9);

    TequLoanLessPctDown pct;
    pct.Calculate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0.06, 0, 160000, 0.2, 0);
    EXPECT_NEAR(pct.Price, 200000, 1e-6);
    EXPECT_NEAR(pct.DownPayment, 40000, 1e-6);
    pct.Calculate(360, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0, 959.28, 0, 0.2, 200000);
    EXPECT_NEAR(pct.Rate, 0.06, 1e-5);  // a solved rate stays a fraction here
}

TEST(RemainingBalance, BalanceAfterAPaymentIsTheSpreadsheetsFutureValue) {
    TequRemainingBalance rb;
    rb.Calculate(60, 360, 365, kLoanDate, 0, false, kMonthly, kMonthly, 6, 100000);
    EXPECT_NEAR(rb.Payment, 599.55, 0.005);
    // -FV(0.5 %, 60, -599.55, 100000) is 93,054.39; the rows round each month's interest to the cent,
    // which a cents-rounded amortization table ends at 93,054.37.
    EXPECT_NEAR(rb.RemainingBalance, 93054.37, 0.005);
    EXPECT_NEAR(rb.RemainingBalance, BalanceAfter(0.005, 60, 599.55, 100000), 0.03);
    EXPECT_EQ(ScheduleCodeOf([&] { rb.Calculate(360, 360, 365, kLoanDate, 0, false, kMonthly, kMonthly, 6, 100000); }), 401);
    EXPECT_EQ(ScheduleCodeOf([&] { rb.Calculate(0, 360, 365, kLoanDate, 0, false, kMonthly, kMonthly, 6, 100000); }), 1045);
    EXPECT_EQ(ScheduleCodeOf([&] { rb.Calculate(60, 360, 365, kLoanDate, 4, false, kMonthly, kMonthly, 6, 100000); }), 1049);
}

TEST(BalloonPayment, SolvesTheBalloonAmountOrItsPeriod) {
    TequBalloonPmt b;
    b.Calculate(60, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0, 599.55, 0.06, 100000);
    EXPECT_EQ(b.UnknownKind, 10);
    // The payoff at payment 60: the balance after payment 59 plus a month's interest on it.
    EXPECT_NEAR(b.BalloonAmount, BalanceAfter(0.005, 59, 599.55, 100000) * 1.005, 0.05);

    b.Calculate(0, kMonthly, 365, kLoanDate, 0, false, kMonthly, 50000, 599.55, 0.06, 100000);
    EXPECT_EQ(b.UnknownKind, 9);
    const int k = b.BalloonPeriod;
    EXPECT_LE(BalanceAfter(0.005, k - 1, 599.55, 100000), 50000 + 0.05);
    EXPECT_GT(BalanceAfter(0.005, k - 2, 599.55, 100000), 50000 - 0.05);
    EXPECT_NEAR(b.BalloonAmount, BalanceAfter(0.005, k - 1, 599.55, 100000) * 1.005, 0.05);
    EXPECT_EQ(b.TotalInterest, 0);

    EXPECT_EQ(ScheduleCodeOf([&] { b.Calculate(0, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0, 599.55, 0.06, 100000); }), 1052);
    EXPECT_EQ(ScheduleCodeOf([&] { b.Calculate(60, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0, 0, 0.06, 100000); }), 1045);
    // Nothing at zero: code 0, the inputs kept, the interest of the given payments (59 payments and the
    // balloon of the first solve above, so the interest of that solve).
    b.Calculate(60, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0, 599.55, 0.06, 100000);
    const long double balloon = b.BalloonAmount, interest = b.TotalInterest;
    b.Calculate(60, kMonthly, 365, kLoanDate, 0, false, kMonthly, balloon, 599.55, 0.06, 100000);
    EXPECT_EQ(b.UnknownKind, 0);
    EXPECT_EQ(b.BalloonAmount, balloon);
    EXPECT_NEAR(b.TotalInterest, interest, 0.005);
}

// The solved balloon is the payoff of the schedule whose interest it shows: the balance after the
// payment before it, each month's interest rounded to the cent, plus the last month's interest. Figures
// from a cent-by-cent python3 decimal schedule (half-up cents); the first is the help topic's example.
TEST(BalloonPayment, TheSolvedBalloonIsTheCentSchedulesPayoff) {
    struct Case {
        long double loan, payment;
        double rate;  // fraction
        int32_t due;
        long double balloon, interest;
    };
    const Case cases[] = {
        {100000, 599.55L, 0.06, 60, 93653.92L, 29027.37L},
        {200000, 1264.14L, 0.065, 84, 182096.16L, 87019.78L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.loan));
        TequBalloonPmt b;
        b.Calculate(c.due, kMonthly, 365, kLoanDate, 0, false, kMonthly, 0, c.payment, c.rate, c.loan);
        ASSERT_EQ(b.UnknownKind, 10);
        EXPECT_NEAR(b.BalloonAmount, c.balloon, 0.001);
        EXPECT_NEAR(b.TotalInterest, c.interest, 0.001);
        EXPECT_NEAR(b.TotalInterest, (c.due - 1) * c.payment + b.BalloonAmount - c.loan, 0.001);
    }
}

TEST(AcceleratedPayment, ExtraPaymentsShortenTheLoan) {
    TequAcceleratedPmt a;
    a.Calculate(360, 1, 365, kLoanDate, 0, false, kMonthly, kMonthly, 100, 6, 100000);
    EXPECT_NEAR(a.Payment, 599.55, 0.005);
    // The solved count is the nearest whole one, any remainder left as an open balance: NPER 251.5.
    EXPECT_EQ(a.NewNumberOfPayments, std::lround(Nper(0.005, 699.55, 100000)));
    EXPECT_GT(a.InterestSaved, 0);

    a.Calculate(360, 13, 365, kLoanDate, 0, false, kMonthly, kMonthly, 100, 6, 100000);
    const double after12 = BalanceAfter(0.005, 12, 599.55, 100000);
    EXPECT_EQ(a.NewNumberOfPayments, 12 + std::lround(Nper(0.005, 699.55, after12)));  // 12 + NPER 245.4

    EXPECT_EQ(ScheduleCodeOf([&] { a.Calculate(360, 0, 365, kLoanDate, 0, false, kMonthly, kMonthly, 100, 6, 100000); }), 1043);
    EXPECT_EQ(ScheduleCodeOf([&] { a.Calculate(360, 361, 365, kLoanDate, 0, false, kMonthly, kMonthly, 100, 6, 100000); }), 1075);
}

TEST(SecondMortgage, CoversTheGapInterestOnly) {
    TequSecondMortgage m;
    long double first = 0, amount = 0, total = 0, second = 0;
    m.Calculate(360, first, amount, total, second, 9, 6, 200000, 30000, 250000);
    EXPECT_NEAR(first, Pmt(0.005, 360, 200000), 0.005);  // 1,199.10
    EXPECT_NEAR(amount, 20000, 1e-9);
    EXPECT_NEAR(second, 150, 1e-9);
    EXPECT_NEAR(total, first + 150, 1e-9);
    EXPECT_EQ(ScheduleCodeOf([&] { m.Calculate(360, first, amount, total, second, 9, 6, 200000, 50000, 250000); }), 1053);
    EXPECT_EQ(ScheduleCodeOf([&] { m.Calculate(0, first, amount, total, second, 9, 6, 200000, 30000, 250000); }), 1052);
    EXPECT_EQ(ScheduleCodeOf([&] { m.Calculate(360, first, amount, total, second, 0, 6, 200000, 30000, 250000); }), 1052);
}

TEST(PresentValueOfAnAmount, WholeMonthsThenOddDaysAtSimpleInterest) {
    TequPVAmount pv;
    float years = 0;
    double value = 0;
    pv.Calculate(18, kMonthly, years, value, 2, Date(2025, 7, 15), Date(2024, 1, 1), kMonthly, 10000, 6);
    EXPECT_NEAR(std::fabs(value), 10000 / std::pow(1.005, 18) / (1 + 0.06 * 14 / 365), 0.01);
    // Whole years count back from the end date: 15 July 2024, then 196 odd days from 1 January 2024.
    EXPECT_NEAR(years, 1 + 196.0 / 365, 1e-6);
    pv.Calculate(12, 1, years, value, 2, Date(2025, 7, 15), Date(2024, 1, 1), 1, 10000, 6);  // daily: dates unused
    EXPECT_NEAR(std::fabs(value), 10000 / std::pow(1 + 0.06 / 365, 12), 0.01);
    EXPECT_EQ(ScheduleCodeOf([&] { pv.Calculate(0, kMonthly, years, value, 2, Date(2025, 7, 15), Date(2024, 1, 1), kMonthly, 10000, 6); }), 1052);
    EXPECT_EQ(ScheduleCodeOf([&] { pv.Calculate(18, kMonthly, years, value, 2, Date(2023, 7, 15), Date(2024, 1, 1), kMonthly, 10000, 6); }), 411);
}

TEST(RateByTermMatrix, LoanPaymentsOverThirtyTermsAndNineRates) {
    TequLoanMatrix m;
    m.Calculate(60, 60, false, 2, kLoanDate, 0, 0, kMonthly, kMonthly, 0.5, 5, 0, 100000);
    ASSERT_EQ(m.Matrix.Count(), 30);
    EXPECT_EQ(m.Matrix[0].Term, 60);
    EXPECT_EQ(m.Matrix[29].Term, 1800);
    EXPECT_NEAR(std::fabs(m.Matrix[0].Values[0]), 1887.12, 0.005);  // PMT(5 %/12, 60, 100000)
    EXPECT_NEAR(std::fabs(m.Matrix[0].Values[8]), Pmt(0.09 / 12, 60, 100000), 0.005);
    EXPECT_NEAR(std::fabs(m.Matrix[29].Values[8]), Pmt(0.09 / 12, 1800, 100000), 0.005);

    m.Calculate(60, 60, true, 2, kLoanDate, 0, 0, kMonthly, kMonthly, 0.5, 5, 1000, 0);
    EXPECT_NEAR(std::fabs(m.Matrix[0].Values[0]), Pv(0.05 / 12, 60, 1000), 0.01);  // PV(5 %/12, 60, -1000)

    m.Calculate(60, 0, false, 2, kLoanDate, 0, 0, kMonthly, kMonthly, 0, 5, 0, 100000);
    EXPECT_EQ(m.Matrix[29].Values, m.Matrix[0].Values);
    EXPECT_EQ(m.Matrix[0].Values[8], m.Matrix[0].Values[0]);

    EXPECT_EQ(ScheduleCodeOf([&] { m.Calculate(60, 60, false, 2, kLoanDate, 0, 0, kMonthly, kMonthly, 0.5, 5, 0, 0); }), 1052);
    EXPECT_EQ(ScheduleCodeOf([&] { m.Calculate(60, -60, false, 2, kLoanDate, 0, 0, kMonthly, kMonthly, 0.5, 5, 0, 100000); }), 1052);

    TMatrixList copy;
    copy.Items.push_back(std::make_unique<TMatrixClass>());
    m.Calculate(60, 60, false, 2, kLoanDate, 0, 0, kMonthly, kMonthly, 0.5, 5, 0, 100000);
    m.Matrix.CopyTo(copy);
    ASSERT_EQ(copy.Count(), 30);
    EXPECT_EQ(copy[5].Values, m.Matrix[5].Values);
    EXPECT_EQ(m.Matrix.Count(), 30);
}

TEST(RateByTermMatrix, FutureValueAndAnnuityFamilies) {
    TequFVMatrix fv;
    fv.Calculate(60, 60, true, true, 2, kLoanDate, 0, 1, kMonthly, kMonthly, 0.5, 5, 1000, 0);
    EXPECT_NEAR(std::fabs(fv.Matrix[0].Values[0]), 1000 * std::pow(1 + 0.05 / 12, 60), 0.01);  // a lump sum grows
    TequAnnuityMatrix an;
    an.Calculate(60, 60, true, 2, kLoanDate, 0, 0, kMonthly, kMonthly, 0.5, 5, 1000, 0);
    EXPECT_NEAR(std::fabs(an.Matrix[0].Values[0]), Pv(0.05 / 12, 60, 1000), 0.01);
    an.Calculate(60, 60, false, 2, kLoanDate, 0, 0, kMonthly, kMonthly, 0.5, 5, 0, 100000);
    EXPECT_NEAR(std::fabs(an.Matrix[0].Values[0]), 1887.12, 0.005);
    EXPECT_EQ(ScheduleCodeOf([&] { fv.Calculate(0, 60, false, true, 2, kLoanDate, 0, 1, kMonthly, kMonthly, 0.5, 5, 0, 0); }), 1052);
}

}  // namespace
