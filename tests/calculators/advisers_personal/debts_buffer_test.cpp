// The debt adviser's model against an independent cent schedule written here (interest each month = the
// balance times rate/12 rounded half away from zero to the cent; a term is NPER to the nearest whole; a
// remainder of 0.01 or more is paid a month later with its interest, less is taken off the last payment)
// and against spreadsheet PMT/NPER/FV figures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <unistd.h>

#include "calculators/advisers_personal/debts_buffer.h"
#include "core/date_math.h"
#include "shell/app_info_xml.h"
#include "shell/report_classes.h"
#include "tests/support/civil_date.h"
#include "tests/support/format_settings.h"
#include "tests/support/raised_code.h"

namespace {

using debt_schedule::dskCurrentPayback;
using debt_schedule::dskPlanResult;
using debt_schedule::TScheduleList;

// ---- the independent schedule, in cents ----

long long Cents(double amount) { return std::llround(amount * 100); }

struct CentPayoff {
    std::vector<long long> payments;
    long long interest = 0;
    int count() const { return static_cast<int>(payments.size()); }
    double last() const { return payments.back() / 100.0; }
    double totalInterest() const { return interest / 100.0; }
};

// Pays `known` in order (a payment larger than what is owed pays only that and ends the payoff); then
// `tailCount` payments of `tail` and the remainder rule.
CentPayoff Payoff(double balanceAmount, double rate, const std::vector<long long>& known, long long tail = 0,
                  int tailCount = 0)
{
    CentPayoff p;
    long long balance = Cents(balanceAmount);
    auto interestOn = [&](long long b) { return std::llround(static_cast<double>(b) * rate / 12); };
    for (long long pay : known) {
        const long long i = interestOn(balance);
        p.interest += i;
        if (pay >= balance + i) {
            p.payments.push_back(balance + i);
            return p;
        }
        balance += i - pay;
        p.payments.push_back(pay);
    }
    for (int k = 0; k < tailCount; ++k) {
        const long long i = interestOn(balance);
        p.interest += i;
        balance += i - tail;
        p.payments.push_back(tail);
    }
    if (balance >= 1) {
        const long long i = interestOn(balance);
        p.interest += i;
        p.payments.push_back(balance + i);
    } else if (tailCount > 0) {
        p.payments.back() += balance;  // the overpayment comes off the last payment
        p.interest += 0;
    }
    return p;
}

// The balance after paying `known` (all of them paying less than owed).
long long BalanceAfter(double balanceAmount, double rate, const std::vector<long long>& known)
{
    long long balance = Cents(balanceAmount);
    for (long long pay : known)
        balance += std::llround(static_cast<double>(balance) * rate / 12) - pay;
    return balance;
}

// Spreadsheet NPER(rate/12, -payment, balance) rounded to the nearest whole.
int NperWhole(double balance, double rate, double payment)
{
    const double i = rate / 12;
    return static_cast<int>(std::lround(-std::log(1 - balance * i / payment) / std::log(1 + i)));
}

// A term-solved payoff: NPER payments of `payment`, then the remainder rule.
CentPayoff TermPayoff(double balance, double rate, double payment, std::vector<long long> known = {})
{
    const double after = BalanceAfter(balance, rate, known) / 100.0;
    return Payoff(balance, rate, known, Cents(payment), NperWhole(after, rate, payment));
}

std::vector<long long> Repeat(long long cents, int n) { return std::vector<long long>(static_cast<std::size_t>(n), cents); }

std::vector<double> PaymentsOf(const TLoanClass& debt)
{
    std::vector<double> p;
    for (int i = 1; i < debt.PayoffRows->Count(); ++i)
        p.push_back(static_cast<double>((*debt.PayoffRows)[i]->Payment));
    return p;
}

void ExpectMatches(const TLoanClass& debt, const CentPayoff& expected)
{
    SCOPED_TRACE(debt.Description);
    const std::vector<double> got = PaymentsOf(debt);
    ASSERT_EQ(static_cast<int>(got.size()), expected.count());
    EXPECT_EQ(debt.PeriodsToPayoff, expected.count());
    for (std::size_t k = 0; k < got.size(); ++k)
        ASSERT_NEAR(got[k], expected.payments[k] / 100.0, 1e-9) << "payment " << k + 1;
    EXPECT_NEAR(debt.TotalInterest, expected.totalInterest(), 1e-6);
}

const TLoanClass* Named(const TLoansList& list, const std::string& name)
{
    for (const auto& d : list.Items)
        if (d->Description == name)
            return d.get();
    return nullptr;
}

void EnterDebt(TbufDebtReduction& buf, const char* name, double balance, float rate, double payment,
               double minimum = 0, double minPct = 0)
{
    buf.Data.Description = name;
    buf.Data.Balance = balance;
    buf.Data.InterestRate = rate;
    buf.Data.CurrentPmt = payment;
    buf.Data.MinimumPmt = minimum;
    buf.Data.MinimumPmtPrcnt = minPct;
    buf.AddDebt();
}

// The acceptance household: three debts entered on 20 January 2025 (balances on the 15th, first payments
// on 15 February), monthly, no minimums.
class DebtAdviser : public UnitedStatesFormatsTest {
protected:
    TbufDebtReduction buf{Date(2025, 1, 20)};

    void Enter(const char* name, double balance, float rate, double payment, double minimum = 0, double minPct = 0)
    {
        EnterDebt(buf, name, balance, rate, payment, minimum, minPct);
    }
    void Household()
    {
        Enter("Store", 500, 22, 25);
        Enter("Visa", 2000, 18, 60);
        Enter("Car", 8000, 7, 250);
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        buf.GetDebtNames(&names);
        return names;
    }
    void Plan(std::uint8_t method, bool extra = false)
    {
        buf.Method = method;
        buf.ExtraPayments = extra;
        buf.CurrentPaybackOnly = false;
        buf.Calculate();
    }
};

// ---- current payback ----

TEST_F(DebtAdviser, CurrentPaybackFollowsTheCentScheduleAndSpreadsheetNper)
{
    Household();
    buf.CurrentPaybackOnly = true;
    buf.Calculate();
    // NPER 25.14, 46.56, 35.52: 26 payments (3.56 a month later), 47 (the last cut to 33.41), 36 (130.89).
    struct Row {
        const char* name;
        double balance, rate, payment;
        int count;
        double last, interest;
    } rows[] = {{"Store", 500, 0.22, 25, 26, 3.56, 128.56},
                {"Visa", 2000, 0.18, 60, 47, 33.41, 793.41},
                {"Car", 8000, 0.07, 250, 36, 130.89, 880.89}};
    for (const Row& r : rows) {
        const TLoanClass& debt = *Named(buf.Debts, r.name);
        const CentPayoff expected = TermPayoff(r.balance, r.rate, r.payment);
        ExpectMatches(debt, expected);
        EXPECT_EQ(expected.count(), r.count);
        EXPECT_NEAR(expected.last(), r.last, 1e-9);
        EXPECT_NEAR(expected.totalInterest(), r.interest, 1e-9);
        EXPECT_NEAR(debt.TotalPaid, r.balance + r.interest, 1e-6);
        EXPECT_NEAR(debt.TotalPrincipal, r.balance, 1e-6);
    }
    EXPECT_NEAR(buf.CurrentTotalInterest, 1802.86, 1e-6);
    EXPECT_NEAR(buf.CurrentTotalPaid, 12302.86, 1e-6);
    EXPECT_EQ(buf.NormalLongestTerm, 47);
    // The Store's remainder became a payment of its own; Visa's last payment was cut by 26.59.
    EXPECT_EQ(Named(buf.Debts, "Store")->FinalPaymentReduction, 0);
    EXPECT_NEAR(Named(buf.Debts, "Visa")->FinalPaymentReduction, 26.59, 1e-9);
}

// Five debts, each paid off as the cent-by-cent schedule pays it (interest = balance x rate / 12 to the cent);
// the totals are their sums and the longest term is the student loan's.
TEST_F(DebtAdviser, CurrentPaybackOfFiveDebtsIsTheSumOfTheirCentSchedules)
{
    Household();
    Enter("Student", 14000, 6.8, 160);
    Enter("Medical", 1500, 3.9, 50);
    buf.CurrentPaybackOnly = true;
    buf.Calculate();
    const struct {
        const char* name;
        double balance, rate, payment;
    } debts[] = {{"Store", 500, 0.22, 25},     {"Visa", 2000, 0.18, 60},      {"Car", 8000, 0.07, 250},
                 {"Student", 14000, 0.068, 160}, {"Medical", 1500, 0.039, 50}};
    double interest = 0, paid = 0;
    int longest = 0;
    for (const auto& d : debts) {
        const CentPayoff expected = TermPayoff(d.balance, d.rate, d.payment);
        ExpectMatches(*Named(buf.Debts, d.name), expected);
        interest += expected.totalInterest();
        paid += d.balance + expected.totalInterest();
        longest = std::max(longest, expected.count());
    }
    EXPECT_NEAR(buf.CurrentTotalInterest, interest, 1e-6);
    EXPECT_NEAR(buf.CurrentTotalPaid, paid, 1e-6);
    EXPECT_EQ(buf.NormalLongestTerm, longest);
    EXPECT_EQ(longest, TermPayoff(14000, 0.068, 160).count());
}

TEST_F(DebtAdviser, MinimumPaymentSeries)
{
    // 2 % of (balance + interest), at least 25: the first payment is 2 % of 2,030.
    Enter("Visa", 2000, 18, 60, 25, 2);
    buf.UseMinimumPayments = true;
    buf.CalculateCurrentPayback();
    const TLoanClass& visa = buf.Debts[0];
    EXPECT_EQ(visa.PeriodsToPayoff, 182);
    EXPECT_NEAR(static_cast<double>((*visa.PayoffRows)[1]->Payment), 40.60, 1e-9);

    // 6,000 at 18 %, 3 % and at least 25: max(3 % x (balance + interest), 25) to the cent, as a cent-by-cent
    // schedule of that rule gives it: 174 payments, the first 182.70 (3 % of 6,090), 5,346.36 of interest.
    buf.ClearDebts();
    Enter("Card", 6000, 18, 200, 25, 3);
    buf.CalculateCurrentPayback();
    const TLoanClass& card = buf.Debts[0];
    EXPECT_EQ(card.PeriodsToPayoff, 174);
    EXPECT_NEAR(static_cast<double>((*card.PayoffRows)[1]->Payment), 182.70, 1e-9);
    EXPECT_NEAR(card.TotalPaid - 6000, 5346.36, 1e-6);
    buf.ClearDebts();
    Enter("Visa", 2000, 18, 60, 25, 2);

    // With both minimums 0 the series pays the current payment: the 47 payments of 60.
    buf.Debts[0].MinimumPmt = 0;
    buf.Debts[0].MinimumPmtPrcnt = 0;
    buf.CalculateCurrentPayback();
    EXPECT_EQ(buf.Debts[0].PeriodsToPayoff, 47);
}

// ---- plans ----

TEST_F(DebtAdviser, LevelPaymentRollsPaymentsOverAndReinvestsWhatItFrees)
{
    Household();
    buf.Reinvest = 1;
    buf.ReinvestRate = 6;
    Plan(dmLevelPayment);
    // Store unchanged; Car 25 x 250, 250 + the 21.44 Store's last payment left, then 275; Visa 34 x 60,
    // 60 + 122.78, then 335.
    std::vector<long long> car = Repeat(25000, 25);
    car.push_back(25000 + 2144);
    const CentPayoff carExpected = TermPayoff(8000, 0.07, 275, car);
    std::vector<long long> visa = Repeat(6000, 34);
    visa.push_back(6000 + (27500 - carExpected.payments.back()));
    const CentPayoff visaExpected = TermPayoff(2000, 0.18, 335, visa);
    ExpectMatches(*Named(buf.LevelDebts, "Store"), TermPayoff(500, 0.22, 25));
    ExpectMatches(*Named(buf.LevelDebts, "Car"), carExpected);
    ExpectMatches(*Named(buf.LevelDebts, "Visa"), visaExpected);
    EXPECT_EQ(carExpected.count(), 35);
    EXPECT_NEAR(carExpected.last(), 152.22, 1e-9);
    EXPECT_NEAR(carExpected.totalInterest(), 873.66, 1e-9);
    EXPECT_EQ(visaExpected.count(), 37);
    EXPECT_NEAR(visa.back() / 100.0, 182.78, 1e-9);
    EXPECT_NEAR(visaExpected.last(), 184.81, 1e-9);
    EXPECT_NEAR(visaExpected.totalInterest(), 742.59, 1e-9);
    EXPECT_NEAR(buf.PlanTotalInterest, 1744.81, 1e-6);
    EXPECT_EQ(buf.PlanLongestTerm, 37);
    // What the plan leaves in the pocket is the current outlay less the plan's, month by month: the car takes
    // the store's unused 21.44 in period 26 and its 25 in 27-35, then 144.11 and 124.81 more go out in
    // periods 36 and 37 (the Visa at 335 against the car's last 130.89 and the Visa's 60), and from 38 the
    // Visa's 60 (33.41 in 47) stays in. Invested at 6 % (tools/debt_cent_schedules.py's household): 36.13,
    // beside 58.05 less paid in all; the plan's own payments alone (250 and ten times 60) would claim 877.78.
    EXPECT_NEAR(buf.InvestmentAmounts[25], -21.44, 1e-9);
    EXPECT_NEAR(buf.InvestmentAmounts[26], -25, 1e-9);
    EXPECT_NEAR(buf.InvestmentAmounts[35], -144.11, 1e-9);
    EXPECT_NEAR(buf.InvestmentAmounts[36], -124.81, 1e-9);
    EXPECT_NEAR(buf.InvestmentAmounts[37], 60, 1e-9);
    EXPECT_NEAR(buf.InvestmentAmounts[46], 33.41, 1e-9);
    EXPECT_NEAR(buf.ReinvestmentGainValue, 36.13, 1e-9);
    // The schedule (row k for period k + 1) keeps the signs: 21.44 drawn in period 26, 524.15 drawn by
    // period 37 (each month's half-percent to the cent on it), 36.13 invested after period 47.
    const TTransactionsList& invested = buf.InvestmentRows;
    ASSERT_GE(invested.Count(), 47);
    EXPECT_NEAR(static_cast<double>(invested[25]->Payment), -21.44, 1e-9);
    EXPECT_NEAR(static_cast<double>(invested[25]->Balance), -21.44, 1e-9);
    EXPECT_NEAR(static_cast<double>(invested[26]->InterestAccrued), -0.11, 1e-9);
    EXPECT_NEAR(static_cast<double>(invested[36]->Balance), -524.15, 1e-9);
    EXPECT_NEAR(static_cast<double>(invested[46]->Balance), 36.13, 1e-9);
}

TEST_F(DebtAdviser, LevelPaymentWithDebtsOfEqualTerm)
{
    Enter("Store", 500, 22, 25);
    Enter("Shop", 500, 22, 25);
    Enter("Car", 8000, 7, 250);
    Plan(dmLevelPayment);
    // Both 26-payment debts pay as they did; the Car gets both their unused 21.44 and then both payments.
    EXPECT_EQ(Named(buf.LevelDebts, "Shop")->PeriodsToPayoff, 26);
    std::vector<long long> car = Repeat(25000, 25);
    car.push_back(25000 + 2 * 2144);
    ExpectMatches(*Named(buf.LevelDebts, "Car"), TermPayoff(8000, 0.07, 300, car));
}

TEST_F(DebtAdviser, ExtraPaymentsGoToOneDebtAtATimeAndEndAtThePayoff)
{
    Household();
    buf.Data.Stored.MonthlyExtra.fill(100);
    Plan(dmNone, true);
    // Store 125 a month; Car 250 until the Store is paid, then 350; Visa 60 until the Car is paid, then 160.
    const CentPayoff store = Payoff(500, 0.22, Repeat(12500, 26));
    std::vector<long long> car = Repeat(25000, store.count());
    for (int k = store.count(); k < 36; ++k)
        car.push_back(35000);
    const CentPayoff carExpected = Payoff(8000, 0.07, car);
    std::vector<long long> visa = Repeat(6000, carExpected.count());
    for (int k = carExpected.count(); k < 47; ++k)
        visa.push_back(16000);
    const CentPayoff visaExpected = Payoff(2000, 0.18, visa);
    ExpectMatches(*Named(buf.ExtraDebts, "Store"), store);
    ExpectMatches(*Named(buf.ExtraDebts, "Car"), carExpected);
    ExpectMatches(*Named(buf.ExtraDebts, "Visa"), visaExpected);
    EXPECT_EQ(store.count(), 5);
    EXPECT_NEAR(store.last(), 24.21, 1e-9);
    EXPECT_EQ(carExpected.count(), 27);
    EXPECT_NEAR(carExpected.last(), 82.58, 1e-9);
    EXPECT_EQ(visaExpected.count(), 34);
    EXPECT_NEAR(visaExpected.last(), 109.69, 1e-9);
    EXPECT_NEAR(buf.PlanTotalInterest, 1396.48, 1e-6);
    EXPECT_EQ(buf.PlanLongestTerm, 34);

    // The extra runs leave nothing behind: the current payback computed afterwards is the one before.
    buf.CalculateCurrentPayback();
    EXPECT_EQ(buf.Debts.LongestTerm(), 47);
    EXPECT_EQ(Named(buf.Debts, "Visa")->PayoffRows->Count(), 48);
}

// Figures of tools/debt_cent_schedules.py's roll-over in cents (every debt pays its own payment, the first
// still owing in term order takes the extra and every payment set free, what a last payment leaves goes on
// to the next debt in the same month).
TEST_F(DebtAdviser, LevelPaymentWithExtraPaysTheRolledScheduleTheExtraOnTop)
{
    Household();
    buf.Data.Stored.MonthlyExtra.fill(1);
    Plan(dmLevelPayment, true);
    EXPECT_EQ(Named(buf.ExtraDebts, "Store")->PeriodsToPayoff, 24);
    EXPECT_EQ(Named(buf.ExtraDebts, "Car")->PeriodsToPayoff, 35);
    EXPECT_EQ(Named(buf.ExtraDebts, "Visa")->PeriodsToPayoff, 37);
    EXPECT_NEAR(static_cast<double>(Named(buf.ExtraDebts, "Store")->PayoffRows->Last()->Payment), 24.20, 1e-9);
    EXPECT_NEAR(static_cast<double>(Named(buf.ExtraDebts, "Car")->PayoffRows->Last()->Payment), 109.74, 1e-9);
    EXPECT_NEAR(static_cast<double>(Named(buf.ExtraDebts, "Visa")->PayoffRows->Last()->Payment), 139.00, 1e-9);
    EXPECT_NEAR(buf.PlanTotalInterest, 1735.00, 1e-6);
    // The Car pays its rolled 275 (+1) to the end: no balloon of its own payment's making.
    const std::vector<double> car = PaymentsOf(*Named(buf.ExtraDebts, "Car"));
    EXPECT_NEAR(car[30], 276, 1e-9);
}

// Debts with a balance in December 2026, first payments in January 2027.
class December2026Debts : public UnitedStatesFormatsTest {
protected:
    TbufDebtReduction buf{Date(2026, 12, 17)};
    void Plan(std::uint8_t method, bool extra = false)
    {
        buf.Method = method;
        buf.ExtraPayments = extra;
        buf.CurrentPaybackOnly = false;
        buf.Calculate();
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        buf.GetDebtNames(&names);
        return names;
    }
    struct DebtEnd {
        const char* name;
        int payments;
        double paid, interest, last;
    };
    static void ExpectEnds(const TLoansList& list, std::initializer_list<DebtEnd> ends)
    {
        ASSERT_EQ(list.Count(), static_cast<int>(ends.size()));
        for (const DebtEnd& e : ends) {
            SCOPED_TRACE(e.name);
            const TLoanClass* debt = Named(list, e.name);
            ASSERT_NE(debt, nullptr);
            EXPECT_EQ(debt->PayoffRows->Count() - 1, e.payments);
            EXPECT_NEAR(debt->TotalPaid, e.paid, 1e-6);
            EXPECT_NEAR(debt->TotalInterest, e.interest, 1e-6);
            EXPECT_NEAR(static_cast<double>(debt->PayoffRows->Last()->Payment), e.last, 1e-9);
        }
    }
    // The list's longest term and totals, then each debt's end.
    static void ExpectPlan(const TLoansList& list, int longest, double paid, double interest,
                           std::initializer_list<DebtEnd> ends)
    {
        EXPECT_EQ(list.LongestTerm(), longest);
        EXPECT_NEAR(list.TotalPaid(), paid, 1e-6);
        EXPECT_NEAR(list.TotalInterest(), interest, 1e-6);
        ExpectEnds(list, ends);
    }
};

// Six debts; the two cards have minimums.
class SixDebts : public December2026Debts {
protected:
    void SetUp() override
    {
        December2026Debts::SetUp();
        EnterDebt(buf, "Store card", 2300, 26.99f, 90, 25, 3);
        EnterDebt(buf, "MasterCard", 8500, 21.9f, 250, 35, 2.5);
        EnterDebt(buf, "Home equity", 12000, 9.25f, 180);
        EnterDebt(buf, "Auto", 18400, 7.2f, 420);
        EnterDebt(buf, "Student", 31000, 4.8f, 330);
        EnterDebt(buf, "Medical", 1800, 3.5f, 75);
        buf.ApplyPriority();
    }
    // What the plan pays in period p over all its debts.
    static double Outlay(const TLoansList& list, int p)
    {
        double sum = 0;
        for (const auto& d : list.Items)
            if (d->PayoffRows->Count() > p)
                sum += static_cast<double>((*d->PayoffRows)[p]->Payment);
        return sum;
    }
};

// tools/debt_cent_schedules.py's roll-over for these six debts: level alone 70
// months and 18,988.93 of interest in 265 payments; with 500 every March and 300 every December 65 months
// and 17,315.97, the outlay 1,345 plus the month's extra until the last month.
TEST_F(SixDebts, LevelPlanWithExtraPaymentsStaysLevel)
{
    Plan(dmLevelPayment);
    EXPECT_EQ(buf.PlanLongestTerm, 70);
    EXPECT_NEAR(buf.PlanTotalInterest, 18988.93, 1e-6);
    EXPECT_EQ(buf.LevelDebts.TotalPeriods(), 265);

    buf.Data.Stored.MonthlyExtra[2] = 500;
    buf.Data.Stored.MonthlyExtra[11] = 300;
    Plan(dmLevelPayment, true);
    EXPECT_EQ(buf.PlanLongestTerm, 65);
    EXPECT_NEAR(buf.PlanTotalInterest, 17315.97, 1e-6);
    EXPECT_NEAR(buf.PlanTotalPaid, 91315.97, 1e-6);
    const struct {
        const char* name;
        int term;
        double last;
    } ends[] = {{"Medical", 14, 61.75},  {"Store card", 22, 141.48}, {"Auto", 40, 202.07},
                {"MasterCard", 44, 196.35}, {"Home equity", 51, 610.70}, {"Student", 65, 735.97}};
    for (const auto& e : ends) {
        const TLoanClass& debt = *Named(buf.ExtraDebts, e.name);
        EXPECT_EQ(debt.PeriodsToPayoff, e.term) << e.name;
        EXPECT_NEAR(static_cast<double>(debt.PayoffRows->Last()->Payment), e.last, 1e-9) << e.name;
    }
    for (int p = 1; p < 65; ++p) {
        const int month = (p - 1) % 12 + 1;
        const double extra = month == 3 ? 500 : month == 12 ? 300 : 0;
        ASSERT_NEAR(Outlay(buf.ExtraDebts, p), 1345 + extra, 1e-9) << "period " << p;
    }
}

// The reinvestment of that plan invests each month's current outlay less the plan's (which holds the
// extras): at 0 % it is simply what the plan saves in all, the current payback's total paid less the plan's
// (4,681.19); at 5 % tools/debt_cent_schedules.py gives 1,615.12.
TEST_F(SixDebts, ReinvestingWhatALevelPlanWithExtrasLeavesInThePocket)
{
    buf.Data.Stored.MonthlyExtra[2] = 500;
    buf.Data.Stored.MonthlyExtra[11] = 300;
    buf.Reinvest = 1;
    buf.ReinvestRate = 0;
    Plan(dmLevelPayment, true);
    EXPECT_NEAR(buf.NormalTotalPaid - buf.PlanTotalPaid, 4681.19, 1e-6);
    EXPECT_NEAR(buf.ReinvestmentGainValue, 4681.19, 1e-6);
    buf.ReinvestRate = 5;
    Plan(dmLevelPayment, true);
    EXPECT_NEAR(buf.ReinvestmentGainValue, 1615.12, 1e-6);
}

// Consolidating the debts above 8.5 % (store card, MasterCard, home equity: 22,800.00) into 60 payments of
// PMT(8.5 %/12, 60, -22,800) = 467.78, the last 467.56 (interest 5,266.58); the other three each paid off
// over its own term with its payment solved as well (a python3 decimal cent schedule of PMT(rate/12, n,
// -balance) to the cent, the last payment what is owed: auto 51 x 419.87, student 119 x 327.92, medical
// 25 x 74.76; 3,013.26, 8,021.80 and 69.06 of interest): 90,370.70 paid, 16,370.70.
TEST_F(SixDebts, AllDebtsOfAConsolidationHoldTheNewLoanAndTheDebtsLeftOut)
{
    buf.Data.Stored.edConsolidationRateValue = 8.5;
    buf.Data.Stored.edConsolidationPeriodsValue = 60;
    buf.ConsolidationOption = coHigherRates;
    buf.Title = "Debt Reduction Adviser 1";
    Plan(dmConsolidation);
    const TLoanClass& loan = buf.ConsolidatedDebts[buf.NewLoanIndex(buf.ConsolidatedDebts)];
    EXPECT_NEAR(loan.Balance, 22800, 1e-9);
    EXPECT_NEAR(loan.Payment0(), 467.78, 1e-9);
    EXPECT_NEAR(loan.TotalInterest, 5266.58, 1e-6);

    TReportDebtAdviser report;
    TScheduleList shown;
    buf.FillAllDebtsSchedule(dskPlanResult, Names(), &shown, report);
    ASSERT_FALSE(shown.Items.empty());
    const auto& running = shown.Items.back();
    EXPECT_EQ(running.DebtText, "Running");
    EXPECT_EQ(running.PaymentText, "90,370.70");
    EXPECT_EQ(running.PrincipalText, "74,000.00");
    EXPECT_EQ(running.InterestText, "16,370.70");
    EXPECT_EQ(buf.Data.PlanResults.Periods, "119");
    // Period 1 in list order: each debt left out under its own letter, then the new loan.
    std::string first;
    for (int i = 0; i < 4; ++i)
        first += shown[i].DebtText + " ";
    EXPECT_EQ(first, "E F G New ");
    EXPECT_EQ(shown[3].PaymentText, "467.78");
    const std::string text = buf.CopyToClipboard();
    EXPECT_NE(text.find("90,370.70"), std::string::npos);
    EXPECT_NE(text.find("E    \t    1\t01/2027\t         419.87"), std::string::npos) << text.substr(0, 400);
}

// A card's minimum is billed in whole cents: max(pct x (balance + interest), floor) rounded to the cent, so
// every row's balance is the one before plus its interest less its payment and the principal sums to the
// debt. tools/debt_cent_schedules.py's minimum rule: store card 186 payments, 7,051.54 paid with
// 4,751.54 of interest; MasterCard 322, 27,611.99 and 19,111.99.
TEST_F(SixDebts, MinimumPaymentsAreWholeCents)
{
    buf.UseMinimumPayments = true;
    buf.CalculateCurrentPayback();
    const struct {
        const char* name;
        int count;
        double paid, interest, balance;
    } cases[] = {{"Store card", 186, 7051.54, 4751.54, 2300}, {"MasterCard", 322, 27611.99, 19111.99, 8500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TLoanClass& debt = *Named(buf.Debts, c.name);
        const TTransactionsList& rows = *debt.PayoffRows;
        EXPECT_EQ(debt.PeriodsToPayoff, c.count);
        EXPECT_NEAR(debt.TotalPaid, c.paid, 1e-6);
        EXPECT_NEAR(debt.TotalInterest, c.interest, 1e-6);
        long long principal = 0;
        for (int i = 1; i < rows.Count(); ++i) {
            const long long payment = Cents(static_cast<double>(rows[i]->Payment));
            ASSERT_NEAR(static_cast<double>(rows[i]->Payment), payment / 100.0, 1e-9) << "row " << i;
            ASSERT_EQ(Cents(static_cast<double>(rows[i]->Balance)),
                      Cents(static_cast<double>(rows[i - 1]->Balance)) +
                          Cents(static_cast<double>(rows[i]->InterestAccrued)) - payment)
                << "row " << i;
            principal += Cents(static_cast<double>(rows[i]->Principal));
        }
        EXPECT_EQ(principal, Cents(c.balance));
    }
}

// What a plan pays in period p over all its debts, in cents.
long long OutlayCents(const TLoansList& list, int p)
{
    long long sum = 0;
    for (const auto& d : list.Items)
        if (d->PayoffRows->Count() > p)
            sum += Cents(static_cast<double>((*d->PayoffRows)[p]->Payment));
    return sum;
}

// Eight debts, four cards with a minimum share and floor. Every figure below is a cent schedule worked out
// apart from the adviser (interest = balance x rate / 12 to the cent each month).
class EightDebts : public December2026Debts {
protected:
    void SetUp() override
    {
        December2026Debts::SetUp();
        EnterDebt(buf, "Visa Rewards", 6750, 24.49f, 210, 30, 2.5);
        EnterDebt(buf, "Dept store", 1480, 29.99f, 60, 25, 4);
        EnterDebt(buf, "Car loan", 21600, 6.4f, 455);
        EnterDebt(buf, "Student loan", 27300, 5.05f, 290);
        EnterDebt(buf, "Promo card", 3200, 0, 100, 25, 1);
        EnterDebt(buf, "Barely card", 5000, 22.8f, 105, 20, 2);
        EnterDebt(buf, "Personal loan", 9400, 11.75f, 310);
        EnterDebt(buf, "Furniture", 2150, 17.5f, 80, 20, 3);
        buf.ApplyPriority();
    }
    // Debts paid at their own payments, as now, in several plans.
    static constexpr DebtEnd kCarAsNow{"Car loan", 55, 24972.61, 3372.61, 402.61};
    static constexpr DebtEnd kStudentAsNow{"Student loan", 121, 34835.45, 7535.45, 35.45};
    static constexpr DebtEnd kPersonalAsNow{"Personal loan", 37, 11207.38, 1807.38, 47.38};
    static constexpr DebtEnd kPromoAsNow{"Promo card", 32, 3200, 0, 100};
};

TEST_F(EightDebts, CurrentAndMinimumPaybacks)
{
    buf.CurrentPaybackOnly = true;
    buf.Calculate();
    EXPECT_NEAR(buf.CurrentTotalPaid, 103503.52, 1e-6);
    ExpectPlan(buf.Debts, 125, 103503.52, 26623.52,
               {{"Visa Rewards", 53, 11092.01, 4342.01, 172.01},
                {"Dept store", 39, 2329.41, 849.41, 49.41},
                kCarAsNow,
                kStudentAsNow,
                kPromoAsNow,
                {"Barely card", 125, 13117.77, 8117.77, 97.77},
                kPersonalAsNow,
                {"Furniture", 35, 2748.89, 598.89, 28.89}});

    // A card on its minimum pays max(share x (balance + interest) to the cent, floor); a loan without one
    // pays its current payment.
    buf.UseMinimumPayments = true;
    buf.Calculate();
    EXPECT_EQ(buf.NormalLongestTerm, 1323);
    ExpectPlan(buf.Debts, 1323, 173633.13, 96753.13,
               {{"Visa Rewards", 422, 30260.32, 23510.32, 8.43},
                {"Dept store", 94, 3181.37, 1701.37, 1.20},
                kCarAsNow,
                kStudentAsNow,
                {"Promo card", 125, 3200, 0, 14.04},
                {"Barely card", 1323, 62208.84, 57208.84, 3.17},
                kPersonalAsNow,
                {"Furniture", 120, 3767.16, 1617.16, 4.48}});
}

// 100 a month, 350 in March and 600 in December, the whole of it on one debt at a time, shortest first.
TEST_F(EightDebts, ExtraPaymentsAlone)
{
    buf.Data.Stored.MonthlyExtra = {100, 100, 350, 100, 100, 100, 100, 100, 100, 100, 100, 600};
    Plan(dmNone, true);
    EXPECT_NEAR(buf.PlanTotalPaid, 101160.12, 1e-6);
    ExpectPlan(buf.ExtraDebts, 104, 101160.12, 24280.12,
               {{"Promo card", 13, 3200, 0, 50},
                {"Furniture", 21, 2580, 430, 30},
                {"Personal loan", 31, 11069.71, 1669.71, 119.71},
                {"Dept store", 34, 2301.84, 821.84, 121.84},
                {"Visa Rewards", 44, 10707.76, 3957.76, 27.76},
                {"Car loan", 52, 24931.82, 3331.82, 276.82},
                {"Student loan", 95, 33827, 6527, 117},
                {"Barely card", 104, 12541.99, 7541.99, 176.99}});
}

// 47 payments of PMT(rate / 12, 47, -balance) to the cent; a remainder of a cent or more is paid a month
// later.
TEST_F(EightDebts, MeetAGoal)
{
    buf.Data.Stored.edGoalDateValue = "12/2030";
    Plan(dmMeetGoal);
    EXPECT_NEAR(buf.PlanTotalPaid, 93279.87, 1e-6);
    ExpectPlan(buf.GoalDebts, 48, 93279.87, 16399.87,
               {{"Visa Rewards", 47, 10560.54, 3810.54, 224.34},
                {"Dept store", 48, 2532.21, 1052.21, 0.32},
                {"Car loan", 47, 24477.43, 2877.43, 520.63},
                {"Student loan", 48, 30146.05, 2846.05, 0.25},
                {"Promo card", 47, 3200, 0, 67.86},
                {"Barely card", 48, 7604.89, 2604.89, 0.29},
                {"Personal loan", 47, 11773.38, 2373.38, 250.38},
                {"Furniture", 47, 2985.37, 835.37, 63.45}});
    EXPECT_NEAR(Named(buf.GoalDebts, "Car loan")->Payment0(), 520.80, 1e-9);
}

// A new loan at 9.9 % with a payment given: B takes the five debts above 9.9 % (24,780.00), C 15,000 from
// the highest rates down (the furniture keeps 380.00); the debts left out pay as now.
TEST_F(EightDebts, ConsolidationsWithAGivenPayment)
{
    buf.Data.Stored.edConsolidationRateValue = 9.9;
    buf.Data.Stored.ConsolidationPmt = 700;
    buf.ConsolidationOption = coHigherRates;
    Plan(dmConsolidation);
    EXPECT_NEAR(buf.PlanTotalPaid, 92434.00, 1e-6);
    ExpectPlan(buf.ConsolidatedDebts, 121, 92434.00, 15554.00,
               {kCarAsNow, kStudentAsNow, kPromoAsNow, {"", 43, 29425.94, 4645.94, 25.94}});

    buf.Data.Stored.ConsolidationPmt = 400;
    buf.Data.Stored.ConsolidationAmt = 15000;
    buf.ConsolidationOption = coThisAmount;
    Plan(dmConsolidation);
    EXPECT_NEAR(buf.PlanTotalPaid, 92633.23, 1e-6);
    ExpectPlan(buf.ConsolidatedDebts, 121, 92633.23, 15753.23,
               {kPromoAsNow,
                kStudentAsNow,
                kCarAsNow,
                kPersonalAsNow,
                {"Furniture", 5, 396.69, 16.69, 76.69},
                {"", 46, 18021.10, 3021.10, 21.10}});
    EXPECT_NEAR(Named(buf.ConsolidatedDebts, "Furniture")->Balance, 380, 1e-9);
}

// A new loan of 76,880.00 at 9.9 % over 60 months, its payment solved: PMT(9.9 % / 12, 60, -76,880) =
// 1,629.69, the last payment 1,629.87 takes the 0.18 the rounded payment leaves, so the loan ends at 0 in
// month 60; the grid, the payment schedule report and the Analysis figures all hold 97,781.58 and
// 20,901.58.
TEST_F(EightDebts, ConsolidationWithASolvedPaymentPaysTheNewLoanOffInItsTerm)
{
    buf.Data.Stored.edConsolidationRateValue = 9.9;
    buf.Data.Stored.edConsolidationPeriodsValue = 60;
    Plan(dmConsolidation);
    ASSERT_EQ(buf.ConsolidatedDebts.Count(), 1);
    const TLoanClass& loan = buf.ConsolidatedDebts[0];
    EXPECT_NEAR(loan.Payment0(), 1629.69, 1e-9);
    ExpectEnds(buf.ConsolidatedDebts, {{"", 60, 97781.58, 20901.58, 1629.87}});
    EXPECT_NEAR(static_cast<double>(loan.PayoffRows->Last()->Balance), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>((*loan.PayoffRows)[59]->Payment), 1629.69, 1e-9);
    EXPECT_EQ(buf.PlanLongestTerm, 60);
    EXPECT_NEAR(buf.PlanTotalPaid, 97781.58, 1e-6);
    EXPECT_NEAR(buf.PlanTotalInterest, 20901.58, 1e-6);
    EXPECT_EQ(buf.PeriodDateText(buf.PlanLongestTerm), "12/2031");

    const std::vector<std::string> names = Names();
    TReportDebtAdviser report;
    TScheduleList shown;
    for (const bool all : {true, false}) {
        SCOPED_TRACE(all ? "all debts" : "the new loan");
        if (all)
            buf.FillAllDebtsSchedule(dskPlanResult, names, &shown, report);
        else
            buf.FillDebtSchedule(0, dskPlanResult, &shown, report, names);
        ASSERT_FALSE(shown.Items.empty());
        const auto& running = shown.Items.back();
        EXPECT_EQ(running.DebtText, "Running");
        EXPECT_EQ(running.PaymentText, "97,781.58");
        EXPECT_EQ(running.PrincipalText, "76,880.00");
        EXPECT_EQ(running.InterestText, "20,901.58");
        EXPECT_EQ(buf.Data.PlanResults.Periods, "60");
    }
    long long scheduled = 0;
    for (const auto& line : buf.BuildMonthlyPaymentTable(false, names, report).Items)
        for (double amount : line->Amounts)
            scheduled += Cents(amount);
    EXPECT_EQ(scheduled, 9778158);
}

// B (the five debts above 9.9 %, 24,780.00) and C (15,000.00) over 60 months: 60 payments of 525.28, the
// last 525.55, and of 317.97, the last 317.83. Each debt left out is paid off over its own term, its payment
// PMT(rate/12, n, -balance) to the cent and the last what is owed (a python3 decimal cent schedule): car
// 55 x 454.18, student 121 x 288.38, promo 32 x 100.00, and under C the personal loan 37 x 304.08 and the
// furniture's 380.00 left over its 35 months, 13.94.
TEST_F(EightDebts, ConsolidationsOfPartOfTheDebtsWithASolvedPayment)
{
    const struct {
        std::uint8_t option;
        double amount, payment, last, loanPaid, loanInterest, planPaid, planInterest;
    } cases[] = {{coHigherRates, 0, 525.28, 525.55, 31517.07, 6737.07, 94591.17, 17711.17},
                 {coThisAmount, 15000, 317.97, 317.83, 19078.06, 4078.06, 93890.83, 17010.83}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        buf.Data.Stored.edConsolidationRateValue = 9.9;
        buf.Data.Stored.edConsolidationPeriodsValue = 60;
        buf.Data.Stored.ConsolidationAmt = c.amount;
        buf.ConsolidationOption = c.option;
        Plan(dmConsolidation);
        const TLoanClass& loan = buf.ConsolidatedDebts[buf.NewLoanIndex(buf.ConsolidatedDebts)];
        EXPECT_NEAR(loan.Payment0(), c.payment, 1e-9);
        EXPECT_EQ(loan.PayoffRows->Count() - 1, 60);
        EXPECT_NEAR(static_cast<double>(loan.PayoffRows->Last()->Payment), c.last, 1e-9);
        EXPECT_NEAR(static_cast<double>(loan.PayoffRows->Last()->Balance), 0, 1e-9);
        EXPECT_NEAR(loan.TotalPaid, c.loanPaid, 1e-6);
        EXPECT_NEAR(loan.TotalInterest, c.loanInterest, 1e-6);
        EXPECT_NEAR(buf.PlanTotalPaid, c.planPaid, 1e-6);
        EXPECT_NEAR(buf.PlanTotalInterest, c.planInterest, 1e-6);
        EXPECT_EQ(buf.PlanLongestTerm, 121);
    }
}

// A few cards above 12.5 % (14,005.00) into 36 payments at 12.5 %: PMT(12.5 %/12, 36, -14,005) = 468.52, the
// last 468.43. The car loan (14,650.00 at 5.875 %, 389.00 a month) takes NPER(5.875 %/12, -389, 14,650) = 41.73,
// so 42 payments as now (389.00 x 41 + 284.35); over those 42 its payment is PMT(5.875 %/12, 42, -14,650) =
// 386.7498, so 386.75 x 41 + 386.73. The furniture at 0 % pays 125.00 x 37 + 5.00 as now, 121.84 x 37 +
// 121.92 over its 38. Cent schedules in python3 decimal; as now the plan would be 37,729.98 and 4,444.98.
TEST_F(December2026Debts, ConsolidatingAFewSolvesEveryPaymentOverItsOwnTerm)
{
    EnterDebt(buf, "Visa", 8400, 19.99f, 250);
    EnterDebt(buf, "Store card", 5605, 24.9f, 180);
    EnterDebt(buf, "Car loan", 14650, 5.875f, 389);
    EnterDebt(buf, "Furniture", 4630, 0, 125);
    buf.Data.Stored.edConsolidationRateValue = 12.5;
    buf.Data.Stored.edConsolidationPeriodsValue = 36;
    buf.ConsolidationOption = coHigherRates;
    Plan(dmConsolidation);
    const TLoanClass* car = Named(buf.Debts, "Car loan");
    EXPECT_EQ(car->PayoffRows->Count() - 1, 42);
    EXPECT_NEAR(static_cast<double>((*car->PayoffRows)[41]->Payment), 389, 1e-9);
    EXPECT_NEAR(static_cast<double>(car->PayoffRows->Last()->Payment), 284.35, 1e-9);

    ExpectPlan(buf.ConsolidatedDebts, 42, 37740.11, 4455.11,
               {{"Car loan", 42, 16243.48, 1593.48, 386.73}, {"Furniture", 38, 4630, 0, 121.92},
                {"", 36, 16866.63, 2861.63, 468.43}});
    EXPECT_NEAR(Named(buf.ConsolidatedDebts, "Car loan")->Payment0(), 386.75, 1e-9);
    EXPECT_NEAR(static_cast<double>((*Named(buf.ConsolidatedDebts, "Car loan")->PayoffRows)[41]->Payment), 386.75,
                1e-9);
    EXPECT_NEAR(Named(buf.ConsolidatedDebts, "Furniture")->Payment0(), 121.84, 1e-9);
    EXPECT_NEAR(buf.ConsolidatedDebts[buf.NewLoanIndex(buf.ConsolidatedDebts)].Payment0(), 468.52, 1e-9);
    EXPECT_NEAR(buf.PlanTotalPaid, 37740.11, 1e-6);
    EXPECT_NEAR(buf.PlanTotalInterest, 4455.11, 1e-6);
    EXPECT_EQ(buf.PlanLongestTerm, 42);
}

// Highest Rate first: what the cards pay over their minimums goes to the dept store (189.75 a month), and
// the plan's 1,610.00 is paid every month until the last, each payment set free going on to the next debt
// of the payoff order, in the same month for what a final payment leaves over. The promo card is paid off
// the month after the Visa: what its last payment leaves goes on too.
TEST_F(EightDebts, LevelPlanPaysTheSameEveryMonthUntilTheLast)
{
    buf.PriorityPayOffMthd = 0;
    buf.ApplyPriority();
    Plan(dmLevelPayment);
    EXPECT_EQ(buf.PlanLongestTerm, 61);
    EXPECT_NEAR(buf.PlanTotalPaid, 97298.48, 1e-6);
    EXPECT_NEAR(buf.PlanTotalInterest, 20418.48, 1e-6);
    for (int p = 1; p < 61; ++p)
        ASSERT_EQ(OutlayCents(buf.LevelDebts, p), 161000) << "period " << p;
    EXPECT_EQ(OutlayCents(buf.LevelDebts, 61), 69848);
    const struct {
        const char* name;
        int term;
        double last;
    } ends[] = {{"Dept store", 9, 149.13},    {"Personal loan", 25, 442.83}, {"Furniture", 27, 561.70},
                {"Car loan", 39, 955.53},     {"Visa Rewards", 44, 383.42},  {"Promo card", 45, 987.42},
                {"Student loan", 58, 821.50}, {"Barely card", 61, 698.48}};
    for (const auto& e : ends) {
        const TLoanClass& debt = *Named(buf.LevelDebts, e.name);
        EXPECT_EQ(debt.PeriodsToPayoff, e.term) << e.name;
        EXPECT_NEAR(static_cast<double>(debt.PayoffRows->Last()->Payment), e.last, 1e-9) << e.name;
    }
}

// Seven debts, one at 0 % paid off exactly by its sixth payment, the month before July's extra amount.
// The figures are a cent roll-over written apart from the adviser in Python (Decimal, interest = balance x
// rate / 1200 rounded half up each month, payments in the order of the terms the debts have as now):
//   extras alone: each debt in term order pays its own payment, plus the month's extra from the month after
//   the debts before it are paid off;
//   level: every open debt pays its own payment, the first open one in term order also the month's extra
//   and the payments of the debts paid off, and what a last payment leaves goes on in the same month.
class SevenDebts : public December2026Debts {
protected:
    void SetUp() override
    {
        December2026Debts::SetUp();
        EnterDebt(buf, "Blue card", 3750, 19.99f, 140, 35, 3);
        EnterDebt(buf, "Store card", 2275, 26.49f, 95, 25, 3.5);
        EnterDebt(buf, "Zero promo", 1020, 0, 120, 20, 1);
        EnterDebt(buf, "Car loan", 18750, 6.875f, 425);
        EnterDebt(buf, "Student loan", 26400, 4.375f, 285);
        EnterDebt(buf, "Personal loan", 8200, 12.125f, 265);
        EnterDebt(buf, "Thin card", 6200, 21.9f, 130, 30, 2);
        buf.ApplyPriority();
        buf.Data.Stored.MonthlyExtra = {0, 300, 0, 0, 0, 0, 500, 0, 0, 0, 0, 250};
    }
};

TEST_F(SevenDebts, ADebtPaidOffTakesNoFurtherMonthAndItsExtraGoesOn)
{
    Plan(dmNone, true);
    ExpectPlan(buf.ExtraDebts, 106, 85073.97, 18478.97,
               {{"Zero promo", 6, 1020, 0, 120},
                {"Store card", 19, 2811.34, 536.34, 51.34},
                {"Blue card", 31, 4920.40, 1170.40, 170.40},
                {"Personal loan", 37, 9879.58, 1679.58, 89.58},
                {"Car loan", 49, 21630.31, 2880.31, 180.31},
                {"Thin card", 79, 12667.66, 6467.66, 127.66},
                {"Student loan", 106, 32144.68, 5744.68, 119.68}});
    EXPECT_EQ(Named(buf.ExtraDebts, "Zero promo")->PeriodsToPayoff, 6);
    // July's 500 is the next debt's: the month pays the six open debts' 1,340 and the extra.
    EXPECT_EQ(OutlayCents(buf.ExtraDebts, 7), 134000 + 50000);
    EXPECT_NEAR(static_cast<double>((*Named(buf.ExtraDebts, "Store card")->PayoffRows)[7]->Payment), 595, 1e-9);

    Plan(dmLevelPayment, true);
    ExpectPlan(buf.ExtraDebts, 52, 79355.67, 12760.67,
               {{"Zero promo", 6, 1020, 0, 120},
                {"Store card", 13, 2710.93, 435.93, 100.93},
                {"Blue card", 19, 4601.08, 851.08, 592.01},
                {"Personal loan", 26, 9603.92, 1403.92, 335.93},
                {"Car loan", 35, 21183.75, 2433.75, 689.68},
                {"Thin card", 40, 10162.34, 3962.34, 7.02},
                {"Student loan", 52, 30073.65, 3673.65, 395.67}});
    TReportDebtAdviser report;
    TScheduleList shown;
    int zero = 0;
    while (buf.ExtraDebts[zero].Description != "Zero promo")
        ++zero;
    buf.FillDebtSchedule(zero, dskPlanResult, &shown, report, Names());
    EXPECT_EQ(buf.Data.PlanResults.Periods, "6");
}

// Generated debt lists (some of equal terms, some paid off in a month or two) under every priority, the
// level plan alone and with extra amounts: every month but the last pays the sum of the current payments,
// plus that month's extra amount.
class DebtLists : public UnitedStatesFormatsTest {};

TEST_F(DebtLists, EveryMonthButTheLastOfALevelPlanPaysTheLevelAmount)
{
    std::mt19937 random(20261217);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int list = 0; list < 40; ++list) {
        TbufDebtReduction buf{Date(2026, 12, 17)};
        const int count = pick(2, 7);
        long long level = 0;
        for (int i = 0; i < count; ++i) {
            const bool copy = i > 0 && pick(0, 4) == 0;  // a second debt like the one before: equal terms
            const double balance = copy ? buf.Data.Balance : pick(0, 3) == 0 ? pick(20, 400) : pick(500, 30000);
            const float rate = copy ? buf.Data.InterestRate : static_cast<float>(pick(0, 2999)) / 100;
            const double interest = balance * rate / 1200;
            const double payment =
                copy ? buf.Data.CurrentPmt
                     : std::min(balance, std::round(interest + 10 + pick(0, 400) + balance * pick(0, 5) / 100));
            // A card's minimum (a share above its monthly rate, a floor) pays it off and stays below its payment.
            const double share = std::ceil(rate / 12 + 1);
            const bool card = !copy && pick(0, 1) == 1 && balance * share / 100 <= payment;
            const double floor = std::min(payment, static_cast<double>(pick(10, 30)));
            EnterDebt(buf, ("Debt " + std::to_string(i)).c_str(), balance, rate, payment,
                      copy   ? buf.Data.MinimumPmt
                      : card ? floor
                             : 0,
                      copy   ? buf.Data.MinimumPmtPrcnt
                      : card ? share
                             : 0);
            level += Cents(payment);
        }
        for (int priority = 0; priority <= kUserOverridePriority; ++priority) {
            buf.PriorityPayOffMthd = static_cast<std::uint8_t>(priority);
            buf.ApplyPriority();
            for (const bool extra : {false, true}) {
                SCOPED_TRACE("list " + std::to_string(list) + ", priority " + std::to_string(priority) +
                             (extra ? ", extras" : ""));
                buf.Data.Stored.MonthlyExtra.fill(0);
                if (extra)
                    for (double& amount : buf.Data.Stored.MonthlyExtra)
                        amount = pick(0, 2) * 50;
                buf.Method = dmLevelPayment;
                buf.ExtraPayments = extra;
                buf.CurrentPaybackOnly = false;
                buf.Calculate();
                const TLoansList& plan = extra ? buf.ExtraDebts : buf.LevelDebts;
                const int last = buf.PlanLongestTerm;
                ASSERT_GT(last, 0);
                for (int p = 1; p < last; ++p) {
                    const long long wanted = level + (extra ? Cents(buf.Data.Stored.MonthlyExtra[(p - 1) % 12]) : 0);
                    ASSERT_EQ(OutlayCents(plan, p), wanted) << "period " << p;
                }
                EXPECT_GT(OutlayCents(plan, last), 0);
                EXPECT_EQ(OutlayCents(plan, last + 1), 0);
            }
        }
    }
}

// A plan starts from copies of the current debts and recomputes their payoffs: the current payback keeps
// its own rows (the cent schedule of each debt at its own payment), plan after plan, and a second run of
// the same plan gives the same rows.
TEST_F(DebtAdviser, PlansLeaveTheCurrentPaybackAsItWas)
{
    Household();
    buf.CurrentPaybackOnly = true;
    buf.Calculate();
    std::vector<std::vector<double>> before;
    for (int i = 0; i < buf.Debts.Count(); ++i)
        before.push_back(PaymentsOf(buf.Debts[i]));
    buf.Data.Stored.MonthlyExtra.fill(1);
    for (const bool extra : {false, true}) {
        Plan(dmLevelPayment, extra);
        const TLoansList& plan = extra ? buf.ExtraDebts : buf.LevelDebts;
        const std::vector<double> first = PaymentsOf(*Named(plan, "Visa"));
        Plan(dmLevelPayment, extra);
        EXPECT_EQ(PaymentsOf(*Named(extra ? buf.ExtraDebts : buf.LevelDebts, "Visa")), first);
        for (int i = 0; i < buf.Debts.Count(); ++i)
            EXPECT_EQ(PaymentsOf(buf.Debts[i]), before[static_cast<std::size_t>(i)]) << buf.Debts[i].Description;
    }
    ExpectMatches(*Named(buf.Debts, "Visa"), TermPayoff(2000, 0.18, 60));
}

TEST_F(DebtAdviser, MeetGoalSolvesThePaymentForTheGoalMonth)
{
    Enter("Loan", 5000, 12, 100);
    buf.Data.Stored.edGoalDateValue = "02/2027";
    Plan(dmMeetGoal);
    // 24 payments of PMT(1 %, 24, -5000) = 235.37; the last one 235.29.
    const TLoanClass& loan = buf.GoalDebts[0];
    EXPECT_NEAR(loan.Payment0(), 235.37, 1e-9);
    ExpectMatches(loan, Payoff(5000, 0.12, {}, 23537, 24));
    EXPECT_NEAR(loan.TotalInterest, 648.80, 1e-6);
    EXPECT_NEAR(static_cast<double>(loan.PayoffRows->Last()->Payment), 235.29, 1e-9);
}

TEST(DebtAdviserGoal, GoalMonthsCount)
{
    struct Case {
        TDateTime created;
        const char* goal;
        int payments;
    } cases[] = {
        {Date(2025, 5, 20), "06/2026", 12},  // first payment June 2025
        {Date(2018, 5, 20), "06/0019", 12},  // a two-digit year is 2000 + it
    };
    for (const Case& c : cases) {
        TbufDebtReduction buf(c.created);
        buf.Data.Description = "Loan";
        buf.Data.Balance = 1000;
        buf.Data.InterestRate = 10;
        buf.Data.CurrentPmt = 50;
        buf.AddDebt();
        buf.Data.Stored.edGoalDateValue = c.goal;
        buf.Method = dmMeetGoal;
        buf.Calculate();
        EXPECT_EQ(buf.GoalDebts[0].PeriodsToPayoff, c.payments) << c.goal;
        EXPECT_EQ(buf.GoalMonth, 6);
    }
}

TEST_F(DebtAdviser, BadGoalTextsAreRefusedBeforeAnythingRuns)
{
    Enter("Loan", 5000, 12, 100);
    // First payment February 2025: the goal must be a later month.
    for (const char* goal : {"ab/cdef", "13/2026", "00/2026", "02/2025", "01/2025", "2/2027", "", "02-2027"}) {
        buf.Data.Stored.edGoalDateValue = goal;
        buf.Method = dmMeetGoal;
        EXPECT_EQ(RaisedCode([&] { buf.Calculate(); }), 1038) << goal;
        EXPECT_EQ(buf.GoalDebts.Count(), 0) << goal;
        EXPECT_EQ(buf.Debts[0].PeriodsToPayoff, 0) << goal;
    }
}

TEST_F(DebtAdviser, ConsolidationIntoOneNewLoan)
{
    Household();
    buf.Data.Stored.edConsolidationRateValue = 9;
    // A, payment solved over the longest term: 47 x PMT(0.75 %, 47, -10500) = 265.92, the last 265.69.
    Plan(dmConsolidation);
    ASSERT_EQ(buf.ConsolidatedDebts.Count(), 1);
    const TLoanClass& loan = buf.ConsolidatedDebts[0];
    EXPECT_NEAR(loan.Payment0(), 265.92, 1e-9);
    ExpectMatches(loan, Payoff(10500, 0.09, {}, 26592, 47));
    EXPECT_NEAR(loan.TotalInterest, 1998.01, 1e-6);
    EXPECT_NEAR(static_cast<double>(loan.PayoffRows->Last()->Payment), 265.69, 1e-9);

    // A payment of 300: NPER(0.75 %, -300, 10500) = 40.75, so 41 payments.
    buf.Data.Stored.ConsolidationPmt = 300;
    Plan(dmConsolidation);
    ExpectMatches(buf.ConsolidatedDebts[0], TermPayoff(10500, 0.09, 300));
    EXPECT_EQ(buf.ConsolidatedDebts[0].PeriodsToPayoff, 41);

    // C for more than is owed acts as A, and the option reads A afterwards.
    buf.Data.Stored.ConsolidationPmt = 0;
    buf.Data.Stored.ConsolidationAmt = 20000;
    buf.ConsolidationOption = coThisAmount;
    Plan(dmConsolidation);
    EXPECT_EQ(buf.ConsolidationOption, coFullBalance);
    ASSERT_EQ(buf.ConsolidatedDebts.Count(), 1);
    EXPECT_NEAR(buf.ConsolidatedDebts[0].Balance, 10500, 1e-9);
}

TEST_F(DebtAdviser, ConsolidatingHigherRatesKeepsTheOthersAndShowsTheNewLoan)
{
    Household();
    buf.Data.Stored.edConsolidationRateValue = 18;  // Visa at exactly 18 % stays
    buf.ConsolidationOption = coHigherRates;
    Plan(dmConsolidation);
    ASSERT_EQ(buf.ConsolidatedDebts.Count(), 3);
    EXPECT_NE(Named(buf.ConsolidatedDebts, "Visa"), nullptr);
    EXPECT_NE(Named(buf.ConsolidatedDebts, "Car"), nullptr);
    EXPECT_EQ(Named(buf.ConsolidatedDebts, "Store"), nullptr);
    const int at = buf.NewLoanIndex(buf.ConsolidatedDebts);
    ASSERT_EQ(at, 2);
    EXPECT_NEAR(buf.ConsolidatedDebts[at].Balance, 500, 1e-9);
    // With the new loan's payment solved, a debt left out is paid off over its own term: PMT(7 %/12, 36, -8,000).
    EXPECT_NEAR(Named(buf.ConsolidatedDebts, "Car")->Payment0(), 247.02, 1e-9);
    EXPECT_EQ(Named(buf.ConsolidatedDebts, "Car")->PeriodsToPayoff, 36);

    // The plan's one-debt view of a debt taken in shows the new loan, not the list's first debt; of a debt
    // left out, that debt under its own letter.
    TReportDebtAdviser report;
    TScheduleList shown;
    buf.FillDebtSchedule(0, dskPlanResult, &shown, report, Names());
    EXPECT_EQ(shown[0].BalanceText, "500.00");
    EXPECT_EQ(shown[0].DebtText, "New");
    buf.FillDebtSchedule(1, dskPlanResult, &shown, report, Names());
    EXPECT_EQ(shown[0].BalanceText, "2,000.00");
    EXPECT_EQ(shown[0].DebtText, "C");
    const TMonthlyTransactionslist table = buf.BuildMonthlyPaymentTable(false, Names(), report);
    ASSERT_FALSE(table.Items.empty());
    EXPECT_EQ(table.Items[0]->Description, "Consolidated Loan");
    EXPECT_EQ(table.Items[0]->Amounts[1], buf.ConsolidatedDebts[at].Payment0());  // February
}

// Debts shown in the grid's balance order (Car, Visa, Store: the picker's B, C and D) while the level plan
// works in priority order (Store, Visa, Car): each view of the plan names the debt the picker names.
TEST_F(DebtAdviser, PlanViewsFollowThePickersLettersInAnyGridOrder)
{
    Household();
    buf.ApplyPriority();
    buf.SortOrder = true;
    buf.SortByColumn(1);
    ASSERT_EQ(Names()[1], "B. Car");
    Plan(dmLevelPayment);
    TReportDebtAdviser report;
    TScheduleList shown;
    buf.FillDebtSchedule(0, dskPlanResult, &shown, report, Names());
    EXPECT_EQ(shown[0].DebtText, "B");
    EXPECT_EQ(shown[0].BalanceText, "8,000.00");
    buf.FillAllDebtsSchedule(dskPlanResult, Names(), &shown, report);
    for (int i = 0; i < 3; ++i) {
        const std::string& balance = shown[i].BalanceText;
        const std::string expected = balance == "7,796.67" ? "B" : balance == "1,970.00" ? "C" : "D";
        EXPECT_EQ(shown[i].DebtText, expected) << balance;
    }
    const TMonthlyTransactionslist table = buf.BuildMonthlyPaymentTable(false, Names(), report);
    const auto store = std::find_if(table.Items.begin(), table.Items.end(),
                                    [](const auto& line) { return line->Description == " Store"; });
    ASSERT_NE(store, table.Items.end());
    EXPECT_EQ((*store)->Amounts[1], 25);  // February 2025: the store's payment, not the car's 250
}

TEST_F(DebtAdviser, RefusedInputsChangeNothing)
{
    struct Case {
        const char* what;
        double balance, payment, rate;
        int code;
    } cases[] = {
        {"no balance", 0, 25, 22, 1051},        {"no payment", 500, 0, 22, 1051},
        {"negative balance", -500, 25, 22, 1051}, {"not a number", NAN, 25, 22, 1051},
        {"huge", 1e300, 25, 22, 1051},            {"rate over 1,000 %", 500, 25, 1200, 1051},
    };
    for (const Case& c : cases) {
        TbufDebtReduction b(Date(2025, 1, 20));
        b.Data.Balance = 500;
        b.Data.CurrentPmt = 25;
        b.Data.InterestRate = 22;
        b.AddDebt();
        TLoanClass& d = *b.GetDebt(1);
        d.Balance = c.balance;
        d.Payments[0] = c.payment;
        d.Rates[0] = c.rate;
        b.CurrentPaybackOnly = true;
        EXPECT_EQ(RaisedCode([&] { b.Calculate(); }), c.code) << c.what;
        EXPECT_EQ(d.PeriodsToPayoff, 0) << c.what;
    }
    // A payment below the interest never pays off: the engine's coded error, no crash.
    Enter("Card", 10000, 24, 150);
    buf.CurrentPaybackOnly = true;
    EXPECT_NE(RaisedCode([&] { buf.Calculate(); }), 0);
    // No debts: an empty plan is a coded error, not a crash.
    TbufDebtReduction empty(Date(2025, 1, 20));
    empty.Method = dmLevelPayment;
    EXPECT_EQ(RaisedCode([&] { empty.Calculate(); }), 1003);
    EXPECT_EQ(empty.LongestCurrentTerm(), 0);
    EXPECT_EQ(empty.GetCurrentRows(0), nullptr);
    buf.Method = dmConsolidation;
    buf.CurrentPaybackOnly = false;
    EXPECT_EQ(RaisedCode([&] { buf.Calculate(); }), 1057);  // no rate for the new loan
}

TEST(DebtAdviserScale, TenThousandDebts)
{
    TbufDebtReduction buf(Date(2025, 1, 20));
    for (int i = 0; i < 10000; ++i) {
        buf.Data.Description = "Debt " + std::to_string(i);
        buf.Data.Balance = 100 + i % 50;
        buf.Data.InterestRate = 12;
        buf.Data.CurrentPmt = 50;
        buf.AddDebt();
    }
    buf.CurrentPaybackOnly = true;
    buf.Calculate();
    EXPECT_EQ(buf.NormalLongestTerm, 4);
    std::vector<std::string> names;
    buf.GetDebtNames(&names);
    EXPECT_EQ(names[26], "AA. Debt 25");  // after "Z" come two letters
}

// ---- the model's small operations ----

TEST_F(DebtAdviser, ListOperationsAndTheirBoundaries)
{
    EXPECT_EQ(buf.Method, dmNone);
    EXPECT_EQ(buf.Data.Stored.edGoalDateValue, "02/2026");  // a year after the first payment month
    EXPECT_EQ(buf.strStartDate, "02/2025");
    EXPECT_EQ(buf.Data.DebtCountCaption, "(0 Debts)");
    EXPECT_EQ(buf.GetDebt(1), nullptr);
    Enter("Store", 500, 18.5f, 25, 0, 2);
    Household();
    const TLoanClass& first = *buf.GetDebt(1);
    EXPECT_EQ(first.Rate0(), 18.5);  // percent in the debt; the document writes 0.185
    EXPECT_EQ(first.MinimumPmtPrcnt, 0.02);
    EXPECT_EQ(first.FirstPaymentDate, Date(2025, 1, 15));
    EXPECT_EQ(first.NextPaymentDate, Date(2025, 2, 15));
    EXPECT_EQ(buf.GetDebt(0), nullptr);
    EXPECT_EQ(buf.GetDebt(buf.DebtCount() + 1), nullptr);
    EXPECT_EQ(buf.IndexOfDebt(buf.GetDebt(2)), 1);
    buf.SelectedDebt = 0;
    buf.DeleteDebt();
    EXPECT_EQ(Names(), (std::vector<std::string>{"A. All Debts", "B. Store", "C. Visa", "D. Car"}));
    EXPECT_EQ(buf.PeriodDateText(0), "01/2025");
    EXPECT_EQ(buf.PeriodDateText(12), "01/2026");
    buf.SelectedDebt = buf.DebtCount();  // past the end: nothing
    buf.DeleteDebt();
    EXPECT_EQ(buf.DebtCount(), 3);
    buf.Data.Description = "typed";
    buf.Data.Stored.chkLevelValue = false;
    for (buf.SelectedDebt = 2; buf.DebtCount() > 0; --buf.SelectedDebt)
        buf.DeleteDebt();
    EXPECT_EQ(buf.Data.Description, "");  // the last delete reset the record
    EXPECT_TRUE(buf.Data.Stored.chkLevelValue);
    EXPECT_FALSE(buf.GetDebtNames(nullptr));
}

TEST_F(DebtAdviser, PriorityOrders)
{
    Enter("A", 100.4, 18.9f, 10);
    Enter("B", 100.9, 18.2f, 10);
    Enter("C", 300, 18.9f, 30);
    auto order = [&] {
        std::string s;
        for (const auto& d : buf.Debts.Items)
            s += d->Description;
        return s;
    };
    // Hundredths of a percent count; equal rates keep list order.
    buf.PriorityPayOffMthd = 7;  // Lowest Rate
    ASSERT_TRUE(buf.ApplyPriority());
    EXPECT_EQ(order(), "BAC");
    EXPECT_EQ(buf.Debts[2].Priority, 3);
    // Amounts less than one unit apart still tie (A and B), so they keep their order.
    buf.SortOrder = false;
    ASSERT_TRUE(buf.SortByColumn(1));
    EXPECT_EQ(order(), "BAC");
    // User Override keeps the user's numbers; an unnumbered debt goes last.
    buf.Debts[0].Priority = 0;
    buf.Debts[1].Priority = 2;
    buf.Debts[2].Priority = 1;
    buf.PriorityPayOffMthd = kUserOverridePriority;
    ASSERT_TRUE(buf.ApplyPriority());
    EXPECT_EQ(order(), "CAB");
    EXPECT_EQ(buf.Debts[2].Priority, 3);
    // Out-of-range methods and columns are refused and change nothing.
    buf.PriorityPayOffMthd = 200;
    EXPECT_FALSE(buf.ApplyPriority());
    EXPECT_FALSE(buf.SortByColumn(200));
    EXPECT_EQ(order(), "CAB");
}

TEST_F(DebtAdviser, ExtraAmountsFollowTheCalendarMonth)
{
    TbufDebtReduction november(Date(2024, 10, 20));  // first payment in November
    november.Data.Stored.MonthlyExtra[0] = 100;       // January
    november.Data.Balance = 5000;
    november.Data.CurrentPmt = 100;
    november.Data.InterestRate = 5;
    november.AddDebt();
    november.CalculateCurrentPayback();
    november.FillExtraPayments(november.Debts);
    EXPECT_EQ(november.ExtraPaymentAmounts[0], 0);
    EXPECT_EQ(november.ExtraPaymentAmounts[2], 100);
    EXPECT_EQ(november.ExtraPaymentAmounts[14], 100);
    EXPECT_EQ(november.ExtraPaymentAmounts[13], 0);
}

// ---- display rows, texts and clipboard ----

TEST_F(DebtAdviser, OneDebtsRowsYearTotalsAndResultTexts)
{
    Household();
    buf.CurrentPaybackOnly = true;
    buf.Calculate();
    TReportDebtAdviser report;
    TScheduleList shown;
    buf.FillDebtSchedule(0, dskCurrentPayback, &shown, report, Names());
    auto texts = [](const debt_schedule::TScheduleClass& r) {
        return std::vector<std::string>{r.DebtText,      r.NumberText,    r.DateText,    r.PaymentText,
                                        r.PrincipalText, r.InterestText, r.BalanceText, r.RateText};
    };
    // 500 x 22 %/12 = 9.17 interest in the first month.
    EXPECT_EQ(texts(shown[1]),
              (std::vector<std::string>{"B", "1", "02/2025", "25.00", "15.83", "9.17", "484.17", "22.00"}));
    // Balance row, 11 payments of 2025, then the pair.
    EXPECT_EQ(texts(shown[12]), (std::vector<std::string>{"Y-T-D", "Totals:", "2025", "275.00", "191.05", "83.95", "", ""}));
    EXPECT_EQ(texts(shown[26]), (std::vector<std::string>{"Y-T-D", "Totals:", "2026", "300.00", "256.91", "43.09", "", ""}));
    EXPECT_EQ(texts(shown[27]), (std::vector<std::string>{"Running", "Totals:", "2026", "575.00", "447.96", "127.04", "", ""}));
    EXPECT_EQ(texts(shown[shown.Count() - 1]),
              (std::vector<std::string>{"Running", "Totals:", "2027", "628.56", "500.00", "128.56", "", ""}));
    EXPECT_EQ(shown.Count(), 27 + 6);
    EXPECT_EQ(buf.Data.CurrentResults.Rate, "22.0000%");
    EXPECT_EQ(buf.Data.CurrentResults.Periods, "26");
    EXPECT_EQ(buf.Data.CurrentResults.Payment, "     $628.56");
    EXPECT_EQ(buf.Data.CurrentResults.Interest, "     $128.56");
    // The report takes the rows, lettered, and a copy of the debts.
    ASSERT_EQ(report.Rows.Count(), 27);
    EXPECT_EQ(report.Rows[5]->PmtNoYr, "B");
    EXPECT_EQ(report.Debts.Count(), 3);
    // No rows: nothing happens.
    buf.FillDebtSchedule(7, dskCurrentPayback, &shown, report, Names());
    EXPECT_EQ(shown.Count(), 33);
}

TEST(DebtAdviserTexts, AmountsAreWhatTheSharedMaskWrites)
{
    const long double values[] = {0, 0.004L, -0.004L, 9.17L, 15.83L, 484.17L, 1234.5L, -1234.5L, 999999.995L,
                                  1e9L + 0.01L, 22.0L, 0.125L, 100000.0L};
    for (const auto& settings : {platform::text::unitedStates(), platform::text::decimalComma()}) {
        FormatSettingsGuard guard(settings);
        for (long double v : values)
            EXPECT_EQ(DebtAmountText(v), platform::text::formatFloat("#,##0.00", v)) << static_cast<double>(v);
    }
}

// Month and year with their leading zeros, whatever the locale.
TEST(DebtAdviserTexts, MonthYearOfDays)
{
    const struct {
        TDateTime day;
        const char* text;
    } cases[] = {
        {Date(2026, 1, 1), "01/2026"},  {Date(1999, 12, 31), "12/1999"}, {Date(1899, 12, 30), "12/1899"},
        {Date(2000, 2, 29), "02/2000"}, {Date(9999, 12, 31), "12/9999"}, {Date(1, 1, 1), "01/0001"},
        {Date(987, 10, 5), "10/0987"},  {Date(2026, 7, 15) + 0.75, "07/2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DebtMonthYearText(c.day), c.text) << c.day;
}

TEST_F(DebtAdviser, AllDebtsScheduleAndClipboardText)
{
    Household();
    buf.Title = "Debt Reduction Adviser 1";
    buf.CurrentPaybackOnly = true;
    buf.Calculate();
    TReportDebtAdviser report;
    TScheduleList shown;
    buf.FillAllDebtsSchedule(dskCurrentPayback, Names(), &shown, report);
    int payments = 0;
    std::vector<std::string> pairs;
    for (const auto& r : shown.Items) {
        if (r.DebtText == "Y-T-D")
            pairs.push_back(r.DateText);
        else if (r.DebtText != "Running")
            ++payments;
    }
    EXPECT_EQ(payments, 26 + 47 + 36);
    EXPECT_EQ(pairs, (std::vector<std::string>{"2025", "2026", "2027", "2028"}));
    // Period 1 lists the debts in list order; the Store drops out after its 26th payment.
    EXPECT_EQ(shown[0].DebtText + shown[1].DebtText + shown[2].DebtText, "BCD");
    EXPECT_EQ(buf.Data.CurrentResults.Rate, "0.0000%");
    EXPECT_EQ(buf.Data.CurrentResults.Periods, "47");
    EXPECT_EQ(buf.LastPeriodText, "12/2028");
    EXPECT_EQ(report.Rows.Count(), 109);

    const std::string text = buf.CopyToClipboard();
    const std::string head = "Debt Reduction Adviser 1\r\n\r\nCurrent Payback Schedule\r\n\r\n"
                             "Debts\t    #\tMM/YYYY\t   Payment\t      Principal\t       Interest\t        Balance\r\n"
                             "B    \t    1\t02/2025\t          25.00\t          15.83\t           9.17\t         484.17\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5 + shown.Count());
}

// ---- report data ----

TEST_F(DebtAdviser, ReportDataOfTheCurrentPaybackAndTheLevelPlan)
{
    Household();
    buf.CurrentPaybackOnly = true;
    buf.Calculate();
    Plan(dmLevelPayment);
    TReportDebtAdviser report;
    const TMonthlyTransactionslist table = buf.BuildMonthlyPaymentTable(true, Names(), report);
    // Store 2025-2027 and an empty 2028 line, Visa and Car 2025-2028: 12 lines by date.
    ASSERT_EQ(table.Items.size(), 12u);
    for (std::size_t i = 1; i < table.Items.size(); ++i)
        EXPECT_LE(table.Items[i - 1]->Date, table.Items[i]->Date);
    const TMonthlyTransactionClass* store2027 = nullptr;
    int store = 0;
    for (const auto& line : table.Items) {
        if (line->Description != " Store")
            continue;
        ++store;
        if (date_math::Decode(line->Date).Year == 2027)
            store2027 = line.get();
    }
    EXPECT_EQ(store, 4);
    ASSERT_NE(store2027, nullptr);
    TMonthlyTransactionslist one;
    one.Items.push_back(std::make_unique<TMonthlyTransactionClass>(*store2027));
    auto cell = [&](const char* name) { return std::get<std::string>(*buf.MonthTableAnswer(name, 0, one)); };
    EXPECT_EQ(cell("jan"), "     25.00");
    EXPECT_EQ(cell("Feb"), "     25.00");
    EXPECT_EQ(cell("MAR"), "      3.56");
    EXPECT_EQ(cell("Apr"), "--");
    EXPECT_EQ(cell("name"), "Store");

    TDebtReportRequest request;
    auto answer = [&](std::string_view name, TDebtReport kind = TDebtReport::Summary) {
        const auto v = buf.ReportAnswer(kind, name, request, report);
        if (!v)
            return std::string("<none>");
        if (const auto* s = std::get_if<std::string>(&*v))
            return *s;
        return std::to_string(std::get<long long>(*v));
    };
    EXPECT_EQ(answer("Debt Free Date Value"), "12/2028");
    EXPECT_EQ(answer("debt free date a value"), "02/2028");
    EXPECT_EQ(answer("Yr Value") + "/" + answer("mons Value"), "3/11");
    EXPECT_EQ(answer("Yr A Value") + "/" + answer("mons A Value"), "3/1");
    EXPECT_EQ(answer("No of Debts Value"), "3");
    EXPECT_EQ(answer("Balance Value"), "$10,500.00");
    EXPECT_EQ(answer("ReinvestGainValue"), "");  // the box is not ticked
    EXPECT_EQ(answer("Unknown Thing"), "<none>");
    EXPECT_EQ(answer("JanCap", TDebtReport::PaymentSchedule), "Jan");
    EXPECT_EQ(answer("BalanceCap", TDebtReport::PaymentSchedule), "Balance");
    EXPECT_EQ(answer("Interest Rate", TDebtReport::PaymentSchedule), "Interest Rate ");
    EXPECT_EQ(buf.ChartValues(1), (std::array<std::string, 2>{"47", "37"}));
    EXPECT_EQ(buf.ChartValues(2), (std::array<std::string, 2>{"1,803", "1,745"}));

    // Debt rates print as numbers in every report, never as money.
    Household();
    buf.Debts.CopyTo(&report.Debts);
    for (TDebtReport kind : {TDebtReport::Schedule, TDebtReport::PaymentSchedule, TDebtReport::Comprehensive})
        EXPECT_EQ(std::get<std::string>(*buf.DebtAnswer(kind, "DebtInt", 0, report)), "   22.0000");
    EXPECT_EQ(std::get<std::string>(*buf.DebtAnswer(TDebtReport::Schedule, "DebtBal", 1, report)),
              "       $2,000.00");
    EXPECT_EQ(std::get<std::string>(*buf.DebtAnswer(TDebtReport::PaymentSchedule, "DebtBal", 1, report)),
              "        2,000.00");
    EXPECT_FALSE(buf.DebtAnswer(TDebtReport::Schedule, "DebtBal", 99, report).has_value());

    request.ShowAlternateColor = true;
    const auto shown = TbufDebtReduction::PreviewVisibility(TDebtReport::PaymentSchedule, request, false);
    EXPECT_EQ(shown.front(), (std::pair<std::string, bool>{"memo60", true}));
    EXPECT_EQ(shown.back(), (std::pair<std::string, bool>{"PageFooter2", false}));
    request.ReinvestChecked = true;
    EXPECT_FALSE(TbufDebtReduction::ShowReinvestmentPage(request));  // a rate of 0 shows no gain
}

TEST_F(DebtAdviser, ComprehensiveReportSchedulesAndDatasets)
{
    Household();
    buf.Reinvest = 1;
    buf.ReinvestRate = 6;
    Plan(dmLevelPayment);
    TReportDebtAdviser report;
    buf.PrepareReportSchedules(report, Names());
    EXPECT_FALSE(buf.CurrentPaybackOnly);
    EXPECT_FALSE(buf.ComprehensiveReport);
    EXPECT_EQ(report.Rows.Count(), 109);
    EXPECT_EQ(report.ReductionRows.Count(), 26 + 35 + 37);
    const auto sets = buf.ReportDatasets(TDebtReport::Comprehensive, report);
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[2].first.name, "sdsScheduleRS");
    EXPECT_EQ(sets[2].second, "masterdata3");
    EXPECT_EQ(sets[2].first.records, 98u);
    EXPECT_EQ(sets[1].first.records, 3u);
    TDebtReportRequest request;
    const auto name = buf.ScheduleRowAnswer(TDebtReport::Comprehensive, "nameRS", 2, request, report);
    EXPECT_EQ(std::get<std::string>(*name), "D");  // period 1: Store, Visa, Car in list order
    const auto pay = buf.ScheduleRowAnswer(TDebtReport::Comprehensive, "paymentRS", 2, request, report);
    EXPECT_EQ(std::get<std::string>(*pay), "   $250.00");

    // The single schedule names its rows by the selected debt's letter, whatever the rows' own labels.
    request.PaybackDebtIndex = 27;
    request.PaybackSelectorText = "AB. Boat";
    const auto letter = buf.ScheduleRowAnswer(TDebtReport::Schedule, "NAME", 0, request, report);
    EXPECT_EQ(std::get<std::string>(*letter), "AB");
    request.ActivePage = 2;  // no schedule page: no name
    EXPECT_FALSE(buf.ScheduleRowAnswer(TDebtReport::Schedule, "name", 0, request, report).has_value());

    buf.FillReportHeader(report, Date(2025, 1, 20));
    EXPECT_EQ(report.Text("PrioritySettings"), "Debt Reduction Priority:");
    EXPECT_EQ(report.Text("PrioritySettingsValue"), "Highest Rate");
    EXPECT_EQ(report.Text("DebtReductionMthdValue"), "Level Payment");
    EXPECT_EQ(report.Text("Schedule"), "Debt Reduction Result");
    EXPECT_EQ(report.Text("PeriodCap"), "#/Yr");
}

// Files of these tests are named for the process: the suite runs its tests as parallel processes, and
// several checkouts may run it at once.
std::filesystem::path ProcessTempPath(const std::string& stem)
{
    return std::filesystem::path(::testing::TempDir()) / (stem + "-" + std::to_string(::getpid()));
}

TEST(DebtAdviserOptions, StartSwitchesLiveInTheAdvisersSection)
{
    const std::filesystem::path folder = ProcessTempPath("debt_options");
    std::filesystem::create_directories(folder);
    {
        TAppInfoXML store(folder / "Tallyra.xml", folder);
        TbufDebtReduction buf(Date(2025, 1, 20));
        // a choice the Options page can make: "Defaults", global
        buf.Options.DefaultLastenteredcalculation = false;
        buf.Options.DefaultDefaults = true;
        buf.Options.DefaultGlobal = true;
        buf.SaveOptions(store);
    }
    TAppInfoXML store(folder / "Tallyra.xml", folder);
    EXPECT_TRUE(store.ReadBool("KDebtAdviser", "DefaultGlobal", false));
    TbufDebtReduction buf(Date(2025, 1, 20));
    buf.LoadOptions(store);
    EXPECT_FALSE(buf.Options.DefaultLastenteredcalculation);
    EXPECT_TRUE(buf.Options.DefaultGlobal);
    // A section without the keys keeps what the buffer has.
    buf.LoadOptions(store, "Elsewhere");
    EXPECT_TRUE(buf.Options.DefaultGlobal);
    buf.ResetOptions();
    EXPECT_EQ(buf.Options, TadvDebtAdviserOptionsTransferClass{});
    EXPECT_TRUE(buf.Options.DefaultLastenteredcalculation);
    std::filesystem::remove_all(folder);
}

// ---- the document ----

class DebtDocument : public DebtAdviser {
protected:
    std::string path = ProcessTempPath("debts_test").string() + ".dr";
    void TearDown() override
    {
        std::filesystem::remove(path);
        AccountInfo() = TAccountInfo{};
        DebtAdviser::TearDown();
    }
    std::string Read()
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static void Replace(std::string& text, const std::string& from, const std::string& to)
    {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
};

TEST_F(DebtDocument, RoundTrip)
{
    Enter("Store", 500, 18.5f, 25, 10, 2);
    Household();
    buf.Debts[1].Priority = 4;
    buf.Data.Stored.chkLevelValue = false;
    buf.Data.Stored.chkConsolidationValue = true;
    buf.Data.Stored.rbFullBalanceValue = false;
    buf.Data.Stored.rbThisAmtValue = true;
    buf.Data.Stored.chkExtraPmtValue = true;
    buf.Data.Stored.chkReinvestValue = true;
    buf.Data.Stored.MonthlyExtra[11] = 50;
    buf.PriorityPayOffMthd = 5;
    buf.SortColumn = 3;
    AccountInfo().City = "Springfield";
    ASSERT_TRUE(buf.SaveToFile(path));
    EXPECT_NE(Read().find("<InterestRate>0.185</InterestRate>"), std::string::npos);

    AccountInfo() = TAccountInfo{};
    TbufDebtReduction opened(Date(2025, 6, 1));
    opened.LoadFromFile(path);
    ASSERT_EQ(opened.DebtCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(opened.Debts[i].Description, buf.Debts[i].Description);
        EXPECT_EQ(opened.Debts[i].Rate0(), buf.Debts[i].Rate0());
        EXPECT_EQ(opened.Debts[i].Balance, buf.Debts[i].Balance);
        EXPECT_EQ(opened.Debts[i].Payment0(), buf.Debts[i].Payment0());
        EXPECT_EQ(opened.Debts[i].MinimumPmtPrcnt, buf.Debts[i].MinimumPmtPrcnt);
        EXPECT_EQ(opened.Debts[i].Priority, buf.Debts[i].Priority);
        EXPECT_EQ(opened.Debts[i].FirstPaymentDate, opened.BalanceDate);  // the opening buffer's own dates
    }
    EXPECT_EQ(opened.Data.Stored, buf.Data.Stored);
    EXPECT_EQ(opened.PriorityPayOffMthd, 5);
    EXPECT_EQ(opened.SortColumn, 3);
    EXPECT_EQ(opened.strStartDate, "02/2025");
    EXPECT_EQ(opened.Method, dmConsolidation);
    EXPECT_TRUE(opened.ExtraPayments);
    EXPECT_NE(opened.Reinvest, 0);
    EXPECT_EQ(opened.ConsolidationOption, coThisAmount);
    EXPECT_EQ(AccountInfo().City, "Springfield");

    // The autosave document lies in the settings folder itself.
    const std::filesystem::path kept = AppDataPath;
    AppDataPath = ProcessTempPath("debt_settings");
    std::filesystem::create_directories(AppDataPath);
    opened.SaveLastCalculation();
    EXPECT_TRUE(std::filesystem::exists(AppDataPath / "Last.dr"));
    std::filesystem::remove_all(AppDataPath);
    AppDataPath = kept;
}

TEST_F(DebtDocument, RefusedDocumentsChangeNothing)
{
    Household();
    AccountInfo().City = "Elsewhere";
    ASSERT_TRUE(buf.SaveToFile(path));
    const std::string good = Read();
    struct Case {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"a later format", "MinorVersion=\"0\"", "MinorVersion=\"1\""},
        {"another kind", "Calculator=\"DR\"", "Calculator=\"GP\""},
        {"a balance that is not a number", "<Balance>500</Balance>", "<Balance>NaN</Balance>"},
        {"a huge balance", "<Balance>500</Balance>", "<Balance>1E300</Balance>"},
        {"a negative payment", "<CurrentPmt>25</CurrentPmt>", "<CurrentPmt>-25</CurrentPmt>"},
        {"a rate over 1,000 %", "<InterestRate>0.22</InterestRate>", "<InterestRate>12</InterestRate>"},
        {"a priority method of 200", "<PriorityPayOffMthd>0</PriorityPayOffMthd>",
         "<PriorityPayOffMthd>200</PriorityPayOffMthd>"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        Replace(bad, c.from, c.to);
        Write(bad);
        TbufDebtReduction target(Date(2025, 1, 20));
        target.Data.Description = "kept";
        target.Data.Balance = 1;
        target.Data.CurrentPmt = 1;
        target.AddDebt();
        AccountInfo().City = "Home";
        EXPECT_EQ(RaisedCode([&] { target.LoadFromFile(path); }), 1044) << c.what;
        EXPECT_EQ(target.DebtCount(), 1) << c.what;
        EXPECT_EQ(target.Debts[0].Description, "kept") << c.what;
        EXPECT_EQ(AccountInfo().City, "Home") << c.what;
    }
}

}  // namespace
