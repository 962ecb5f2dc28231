#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "calculators/loans/loan_buffers.h"
#include "platform/text_format.h"
#include "tests/support/key_store.h"
#include "tests/support/format_settings.h"

namespace {
class LoanBuffers : public UnitedStatesFormatsTest {};

std::size_t FieldIndex(const TSingleScreenBufferBase& b, const std::string& name)
{
    for (std::size_t i = 0; i < b.FieldCount(); ++i)
        if (b.Field(i).Name == name)
            return i;
    ADD_FAILURE() << "no field " << name;
    return 0;
}

// The affordable house calculator's worked example.
void SetHouseExample(TcalcAffHseTransferRec& r)
{
    r.AnnualIncome = 60000;
    r.CashAvailable = 20000;
    r.Rate = 6;
    r.NumPmts = 360;
    r.EstTaxIns = 3000;
    r.EstMaintenance = 1200;
    r.PercentIncome = 28;
}

}  // namespace

// The worked example of the affordable house calculator: P = 1,050 a month; the amount financed is a
// spreadsheet's PV(0.005, 360, -1050) = 175,131.20.
TEST_F(LoanBuffers, AffordableHouseWorkedExampleAndItsClipboardText)
{
    TbufAffHse b;
    b.SetTitle("Affordable House Calculator 1");
    auto& r = b.TransferRec;
    SetHouseExample(r);
    b.Calculate();
    EXPECT_NEAR(r.PV, 175131.20, 0.005);
    EXPECT_NEAR(r.AffordableAmount, 195131.20, 0.005);
    EXPECT_EQ(r.ResultText, "Available cash is  10.2% of house price.");
    EXPECT_EQ(b.ClipboardText(),
              "Affordable House Calculator 1\r\n\r\n"
              "Buyer's Annual Income?:                      $60,000.00\r\n"
              "Cash Available?:                             $20,000.00\r\n"
              "Annual Rate?:                                     6.00%\r\n"
              "Total Periods? (#):                                 360\r\n"
              "Estimated Taxes & Insurance?:                 $3,000.00\r\n"
              "Estimated Maintenance?:                       $1,200.00\r\n"
              "Percent of Income for Payments?:                 28.00%\r\n"
              "Amount Financed:                            $175,131.20\r\n"
              "Affordable Amount:                          $195,131.20\r\n"
              "\r\n\tAvailable cash is  10.2% of house price.");
}

// The share of income keeps the decimals its field takes. 96,400 a year, 38,500 cash, 5.95 %, 300 months,
// 4,850 taxes and insurance, 1,650 maintenance; by hand: P = 96,400 x pct / 100 / 12 - 6,500 / 12 and the
// amount financed P x (1 - (1 + 0.0595 / 12)^-300) / (0.0595 / 12): 28.5 % gives P = 1,747.8333 and
// 272,567.26, 28 % 266,303.43, 30.75 % 300,754.46, 30 % 291,358.72, 28.7 % 275,072.78.
TEST_F(LoanBuffers, AffordableHouseTakesTheShareOfIncomeWithItsDecimals)
{
    const struct {
        float percent;
        double financed;
    } cases[] = {{28.5f, 272567.26}, {28, 266303.43}, {30.75f, 300754.46}, {30, 291358.72}, {28.7f, 275072.78}};
    for (const auto& c : cases) {
        TbufAffHse b;
        auto& r = b.TransferRec;
        r.AnnualIncome = 96400;
        r.CashAvailable = 38500;
        r.Rate = 5.95f;
        r.NumPmts = 300;
        r.EstTaxIns = 4850;
        r.EstMaintenance = 1650;
        r.PercentIncome = c.percent;
        b.Calculate();
        EXPECT_NEAR(std::round(r.PV * 100) / 100, c.financed, 0.001) << c.percent;
        EXPECT_NEAR(std::round(r.AffordableAmount * 100) / 100, c.financed + 38500, 0.001) << c.percent;
    }
}

TEST_F(LoanBuffers, AffordableHouseErrorsChangeNothing)
{
    TbufAffHse b;
    auto& r = b.TransferRec;
    r.AnnualIncome = 60000;
    r.Rate = 6;
    r.NumPmts = 360;
    r.PercentIncome = 28;
    b.Calculate();
    const double financed = r.PV;
    const std::string sentence = r.ResultText;

    r.AnnualIncome = 0;
    try {
        b.Calculate();
        FAIL();
    } catch (const ELoanException& e) {
        EXPECT_EQ(e.Code(), 713);
        EXPECT_STREQ(e.what(), "Annual income can't be zero.");
    }
    r.AnnualIncome = 60000;
    r.Rate = 0.0005f;
    try {
        b.Calculate();
        FAIL();
    } catch (const ELoanException& e) {
        EXPECT_EQ(e.Code(), 716);
        EXPECT_STREQ(e.what(), "Rate can't be zero.");
    }
    EXPECT_EQ(r.PV, financed);
    EXPECT_EQ(r.ResultText, sentence);
}

TEST_F(LoanBuffers, AffordableHouseStoresResultsAndUsesItsOwnRateKey)
{
    KeyStore s;
    TbufAffHse b;
    b.TransferRec.PV = 123;
    b.SaveLastCalc(s);
    b.SaveOptions(s);
    EXPECT_EQ(s.v.at("lPVText"), 123);
    EXPECT_EQ(s.v.count("Defaultl0DefaultRateText"), 1u);
    EXPECT_EQ(s.v.count("DefaultlDefaultRateText"), 0u);
    EXPECT_EQ(b.Field(FieldIndex(b, "Result")).Kind, TSSFieldKind::Text);
}

namespace {
struct SavingsCase {
    const char* source;
    double PV, Rate;
    int16_t Periods;
    double Pmt, FV;
    int code;
    double expected;
};
}  // namespace

// Expectations from a spreadsheet's time-value functions (deposits positive, as the calculator signs them).
TEST_F(LoanBuffers, SavingsSolvesTheOneUnknown)
{
    const SavingsCase cases[] = {
        {"-PMT(5%/12,120,40000,-50000)", 40000, 5, 120, 0, 50000, 4, -102.27},
        {"FV(5%/12,120,-100,-1000)", 1000, 5, 120, 100, 0, 10, 17175.24},
        {"-PMT(6%/12,60,10000,0): draws the savings down", 10000, 6, 60, 0, 0, 4, -193.33},
        {"NPER(1%,-100,0,23003.87)", 0, 12, 0, 100, 23003.87, 2, 120},
        {"RATE(120,-100,0,16387.93)*12", 0, 0, 120, 100, 16387.93, 3, 6.0},
    };
    for (const auto& c : cases) {
        TbufSavings b;
        auto& r = b.TransferRec;
        r.PV = c.PV;
        r.Rate = static_cast<float>(c.Rate);
        r.PeriodDue = c.Periods;
        r.Pmt = c.Pmt;
        r.FV = c.FV;
        b.Calculate();
        EXPECT_EQ(b.SolvedCode(), c.code) << c.source;
        const double got = c.code == 4 ? r.Pmt : c.code == 10 ? r.FV : c.code == 2 ? r.PeriodDue : r.Rate;
        EXPECT_NEAR(got, c.expected, c.code == 3 ? 0.001 : 0.005) << c.source;
        EXPECT_NEAR(r.Interest, r.FV - r.PV - r.PeriodDue * r.Pmt, 1e-6) << c.source;
    }
}

TEST_F(LoanBuffers, SavingsRefusalsLeaveTheRecord)
{
    struct Refusal {
        double PV;
        float Rate;
        int16_t Periods;
        double Pmt, FV;
        int cmpIndex;
        int code;
    };
    const Refusal refusals[] = {
        {0, 5, 120, 0, 0, 6, 705},       // savings 0, goal 0 and amount 0
        {100, 5, 120, 10, 5000, 6, 418}, // nothing to solve
        {0, 5, 0, 100, 5000, 8, 436},    // periods with quarterly compounding of monthly deposits
        {0, 0, 120, 100, 20000, 0, 436}, // rate with continuous compounding
        {10000, 12, 0, -50, 0.5, 6, 426},// a withdrawal below the interest never uses the savings up
    };
    for (const auto& c : refusals) {
        TbufSavings b;
        auto& r = b.TransferRec;
        r.PV = c.PV;
        r.Rate = c.Rate;
        r.PeriodDue = c.Periods;
        r.Pmt = c.Pmt;
        r.FV = c.FV;
        r.CmpPYR.Index = c.cmpIndex;
        try {
            b.Calculate();
            ADD_FAILURE() << "no error for code " << c.code;
        } catch (const ECodedException& e) {
            EXPECT_EQ(e.Code(), c.code);
        }
        EXPECT_EQ(r.Pmt, c.Pmt);
        EXPECT_EQ(r.FV, c.FV);
    }
}

// 100,000 at 6 % over 360 monthly payments: PMT(0.005, 360, -100000) = 599.55. The closed form
// -FV(0.005, 12, -599.55, 100000) is 98,771.99; an amortization table that rounds each month's interest
// to the cent (worked by hand in decimal arithmetic) ends payment 12 at 98,772.00, as the schedule does.
TEST_F(LoanBuffers, RemainingBalanceAfterPaymentTwelveAndItsClipboardText)
{
    TbufRemainingBalance b;
    b.SetTitle("Remaining Balance Calculator 1");
    auto& r = b.TransferRec;
    r.PV = 100000;
    r.NumPmts = 360;
    r.Rate = 6;
    r.BalAfter = 12;
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(r.Pmt), 599.55, 0.005);
    EXPECT_NEAR(static_cast<double>(r.FV), 98772.00, 0.005);
    EXPECT_NEAR(static_cast<double>(r.FV), 98771.99, 0.015);

    // The same table in whole cents: each month's interest is the balance times 0.005, rounded half up.
    long long balance = 10'000'000;
    for (int month = 1; month <= 12; ++month)
        balance += (balance * 5 + 500) / 1000 - 59'955;
    EXPECT_EQ(balance, 9'877'200);
    EXPECT_NEAR(static_cast<double>(r.FV), balance / 100.0, 0.005);
    EXPECT_EQ(b.SolvedCode(), 0);
    EXPECT_EQ(b.ClipboardText(),
              "Remaining Balance Calculator 1\r\n\r\n"
              "Amount of Loan?:              $100,000.00\r\n"
              "Total Periods? (#):                   360\r\n"
              "Annual Rate?:                       6.00%\r\n"
              "Balance AFTER Payment? (#):            12\r\n"
              "Payment Period?:                  Monthly\r\n"
              "Compounding Period?:              Monthly\r\n"
              "Payment Method?:                  Arrears\r\n"
              "Amortizing Method?:                Normal\r\n"
              "Remaining Balance:             $98,772.00\r\n"
              "Periodic Payment?:                $599.55\r\n");
}

TEST_F(LoanBuffers, RemainingBalanceRefusalsChangeNothing)
{
    struct Refusal {
        const char* what;
        long double pv;
        int16_t numPmts, balAfter;
        int amortIndex;
        float rate;
        const char* message;
    };
    // The payment is no input here: a missing value is named, not counted as a second unknown.
    const Refusal refusals[] = {
        {"no loan amount", 0, 360, 12, 0, 6, "PV or Amount can't be zero."},
        {"no periods", 100000, 0, 12, 0, 6, "'Term' can't be zero.\n\r\n\r'Total Periods' can't be zero."},
        {"no rate", 100000, 360, 12, 0, 0, "Rate can't be zero."},
        {"balance period 0", 100000, 360, 0, 0, 6,
         "Invalid period. Out of range error.\r\nRequested period does not exist."},
        {"balance after the last payment", 100000, 360, 360, 0, 6,
         "Total periods must be greater than remaining balance period"},
        {"a rate with no interest", 100000, 360, 12, 4, 6,
         "No interest loans must have the annual interest rate set to 0.0"},
    };
    for (const auto& c : refusals) {
        TbufRemainingBalance b;
        auto& r = b.TransferRec;
        r.PV = c.pv;
        r.NumPmts = c.numPmts;
        r.Rate = c.rate;
        r.BalAfter = c.balAfter;
        r.AmortMthd.Index = c.amortIndex;
        try {
            b.Calculate();
            ADD_FAILURE() << c.what;
        } catch (const ECodedException& e) {
            EXPECT_STREQ(e.what(), c.message) << c.what;
        }
        EXPECT_EQ(r.Pmt, 0) << c.what;
        EXPECT_EQ(r.FV, 0) << c.what;
    }
}

// The worked example: first payment PMT(0.005, 360, -100000) = 599.55, a second mortgage of 80,000 at
// 9 % costs 80,000 x 0.09 / 12 = 600.00 a month in interest.
TEST_F(LoanBuffers, BridgeLoanWorkedExampleAndItsClipboardText)
{
    TbufSecondMortgage b;
    b.SetTitle("Bridge Loan Calculator 1");
    auto& r = b.TransferRec;
    r.PP = 200000;
    r.CA = 20000;
    r.FM = 100000;
    r.FIR = 6;
    r.FT = 360;
    r.SIR = 9;
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(r.FP), 599.5505, 0.0001);  // not rounded
    EXPECT_NEAR(static_cast<double>(r.SM), 80000, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.SP), 600, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.BP), static_cast<double>(r.FP + r.SP), 1e-9);
    EXPECT_EQ(b.ClipboardText(),
              "Bridge Loan Calculator 1\r\n\r\n"
              "Purchase Price?:                         $200,000.00\r\n"
              "Cash Available?:                          $20,000.00\r\n"
              "First Mortgage?:                         $100,000.00\r\n"
              "First Term? (Months) (#):                        360\r\n"
              "First Interest Rate?:                        6.0000%\r\n"
              "Second Interest Rate?:                       9.0000%\r\n"
              "First Payment:                               $599.55\r\n"
              "Second Payment:                              $600.00\r\n"
              "Both Payments Total:                       $1,199.55\r\n"
              "Second Mortgage:                          $80,000.00\r\n");
}

TEST_F(LoanBuffers, BridgeLoanRefusalsKeepThePreviousResults)
{
    TbufSecondMortgage b;
    auto& r = b.TransferRec;
    r.PP = 200000;
    r.CA = -10000;  // a debt instead of cash raises the second mortgage by its size
    r.FM = 100000;
    r.FIR = 6;
    r.FT = 360;
    r.SIR = 9;
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(r.SM), 110000, 1e-9);
    const auto before = r;
    struct Refusal {
        const char* what;
        long double cash;
        float secondRate;
        int code;
    };
    const Refusal refusals[] = {
        {"a second rate of 0", 20000, 0, 1052},
        {"cash and first mortgage exactly cover the price", 100000, 9, 1053},
    };
    for (const auto& c : refusals) {
        r.CA = c.cash;
        r.SIR = c.secondRate;
        try {
            b.Calculate();
            ADD_FAILURE() << c.what;
        } catch (const ECodedException& e) {
            EXPECT_EQ(e.Code(), c.code) << c.what;
        }
        EXPECT_EQ(r.FP, before.FP) << c.what;
        EXPECT_EQ(r.SM, before.SM) << c.what;
        EXPECT_EQ(r.BP, before.BP) << c.what;
    }
}

namespace {
template <class B>
void SetLoanTerms(B& b, int32_t periods, float rate, long double pmt = 0)
{
    b.TransferRec.NumPeriods = periods;
    b.TransferRec.Rate = rate;
    b.TransferRec.Pmt = pmt;
}

// 20,000 less 3,000 down, 60 monthly payments at 6 %.
void SetCashDownExample(TbufAutomobileLoan& b)
{
    b.TransferRec.CarPrice = 20000;
    b.TransferRec.DownPayment = 3000;
    SetLoanTerms(b, 60, 6);
}

// 250,000 with 20 % down, 360 monthly payments at 6 %.
void SetPercentDownExample(TbufMortgageLoan& b)
{
    b.TransferRec.Price = 250000;
    b.TransferRec.DownPaymentPercentage = 20;
    SetLoanTerms(b, 360, 6);
}
}  // namespace

// 20,000 less 3,000 down: a loan of 17,000; PMT(0.005, 60, -17000) = 328.66, whatever the loan field held.
TEST_F(LoanBuffers, AutomobileLoanFinancesThePriceLessTheDownPayment)
{
    TbufAutomobileLoan b;
    auto& r = b.TransferRec;
    SetCashDownExample(b);
    r.LoanAmount = 12345;
    b.Calculate();
    EXPECT_EQ(b.SolvedCode() & 0x7F, 4);
    EXPECT_NEAR(static_cast<double>(r.LoanAmount), 17000, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.Pmt), 328.66, 0.005);
    EXPECT_NEAR(static_cast<double>(r.DownPaymentPercentage), 15.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.TotalPrincipalInterest), 17000 + r.Interest, 0.01);

    // A missing price is the loan plus the down payment; 2,500 / 17,999 = 13.89 %, shown as 13.9.
    r.CarPrice = 0;
    r.DownPayment = 2500;
    r.LoanAmount = 15499;
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(r.CarPrice), 17999, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.DownPaymentPercentage), 13.9, 1e-9);

    // A missing down payment is the price less the loan.
    r.CarPrice = 20000;
    r.DownPayment = 0;
    r.LoanAmount = 16000;
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(r.DownPayment), 4000, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.DownPaymentPercentage), 20.0, 1e-9);
}

TEST_F(LoanBuffers, AutomobileLoanWithoutPriceOrDownPaymentIsAPlainLoan)
{
    TbufAutomobileLoan b;
    auto& r = b.TransferRec;
    r.LoanAmount = 17000;
    SetLoanTerms(b, 60, 6);
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(r.Pmt), 328.66, 0.005);
    EXPECT_EQ(r.DownPaymentPercentage, 0);  // no 0/0
    EXPECT_EQ(r.CarPrice, 0);
}

TEST_F(LoanBuffers, AutomobileLoanRefusesADownPaymentAboveThePriceAndKeepsTheInputs)
{
    TbufAutomobileLoan b;
    auto& r = b.TransferRec;
    r.CarPrice = 20000;
    r.DownPayment = 25000;
    SetLoanTerms(b, 60, 6);
    try {
        b.Calculate();
        FAIL();
    } catch (const ECodedException& e) {
        EXPECT_STREQ(e.what(), "The down payment is larger than the price.");
    }
    EXPECT_EQ(r.DownPayment, 25000);
    EXPECT_EQ(r.CarPrice, 20000);
    EXPECT_EQ(r.LoanAmount, 0);

    r.DownPayment = 3000;
    SetLoanTerms(b, 0, 6);  // count and payment both missing
    try {
        b.Calculate();
        FAIL();
    } catch (const ECodedException& e) {
        EXPECT_STREQ(e.what(), "Too many unknowns. Enter only one zero value.");
    }
}

// No interest: 60 payments of 17,000 / 60 = 283.33, no interest, 17,000 in all.
TEST_F(LoanBuffers, AutomobileLoanClipboardText)
{
    TbufAutomobileLoan b;
    b.SetTitle("Automobile Loan Calculator - Cash Down 1");
    auto& r = b.TransferRec;
    r.CarPrice = 20000;
    r.DownPayment = 3000;
    r.AmortMthd.Index = 4;
    r.AmortMthd.Text = "No Interest";
    SetLoanTerms(b, 60, 0);
    b.Calculate();
    EXPECT_EQ(b.ClipboardText(),
              "Automobile Loan Calculator - Cash Down 1\r\n\r\n"
              "Price of Car?:                 $20,000.00\r\n"
              "Down Payment Amount?:           $3,000.00\r\n"
              "Amount of Loan?:               $17,000.00\r\n"
              "Number of Payments?:                   60\r\n"
              "Annual Interest Rate?:            0.0000%\r\n"
              "Periodic Payment?:                $283.33\r\n"
              "Payment Period?:                  Monthly\r\n"
              "Compounding Period?:              Monthly\r\n"
              "Payment Method?:                  Arrears\r\n"
              "Amortizing Method?:           No Interest\r\n"
              "Total Interest:                     $0.00\r\n"
              "Total Principal & Interest:    $17,000.00\r\n"
              "Down Payment Percent:            15.0000%\r\n");
}

// 250,000 with 20 % down: a loan of 200,000 and PMT(0.005, 360, -200000) = 1,199.10.
TEST_F(LoanBuffers, MortgageLoanFinancesThePriceLessAPercentage)
{
    TbufMortgageLoan b;
    auto& r = b.TransferRec;
    SetPercentDownExample(b);
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(r.LoanAmount), 200000, 1e-6);
    EXPECT_NEAR(static_cast<double>(r.DownPayment), 50000, 1e-6);
    EXPECT_NEAR(static_cast<double>(r.Pmt), 1199.10, 0.005);

    r.Price = 0;  // the price follows from the loan and the percentage
    r.LoanAmount = 200000;
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(r.Price), 250000, 1e-6);
    EXPECT_NEAR(static_cast<double>(r.DownPayment), 50000, 1e-6);

    r.Price = 250000;  // the percentage follows from the price and the loan
    r.DownPaymentPercentage = 0;
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(r.DownPaymentPercentage), 20, 1e-6);

    r.DownPaymentPercentage = 120;
    EXPECT_THROW(b.Calculate(), ECodedException);
    EXPECT_EQ(r.DownPaymentPercentage, 120);
}

// Nothing at zero is no error in these three: the loan calculator solves the field it solved last again
// (PMT(0.5833 %, 360, -100000) = 665.30 after the rate moves to 7 %), nothing on its first Calc; the
// price-less-down-payment loans compute the payment again (PMT(0.005, 60, -17000) = 328.66,
// PMT(0.005, 360, -200000) = 1,199.10).
TEST_F(LoanBuffers, NothingAtZeroSolvesAgainWhereTheCalculatorsSay)
{
    TbufLoan loan;
    auto& l = loan.TransferRec;
    l.PV = 100000;
    l.NumPmts = 360;
    l.Rate = 6;
    l.Pmt = 599.55L;
    loan.Calculate();
    EXPECT_EQ(loan.SolvedCode(), 0);
    EXPECT_EQ(l.Pmt, 599.55L);
    EXPECT_GT(l.Interest, 115000);
    l.Pmt = 0;
    loan.Calculate();
    EXPECT_EQ(loan.SolvedCode(), ukPayment);
    l.Rate = 7;
    loan.Calculate();
    EXPECT_EQ(loan.SolvedCode(), ukPayment);
    EXPECT_NEAR(static_cast<double>(l.Pmt), 665.30, 0.005);

    TbufAutomobileLoan car;
    SetCashDownExample(car);
    car.TransferRec.LoanAmount = 17000;
    car.TransferRec.Pmt = 500;
    car.Calculate();
    EXPECT_EQ(car.SolvedCode(), ukPayment);
    EXPECT_NEAR(static_cast<double>(car.TransferRec.Pmt), 328.66, 0.005);

    TbufMortgageLoan house;
    SetPercentDownExample(house);
    house.TransferRec.LoanAmount = 200000;
    house.TransferRec.Pmt = 1000;
    house.Calculate();
    EXPECT_EQ(house.SolvedCode(), ukPayment);
    EXPECT_NEAR(static_cast<double>(house.TransferRec.Pmt), 1199.10, 0.005);
}

// 200,000 at 6.5 % over 360 months pays PMT(0.065/12, 360, -200000) = 1,264.14; a table rounding each
// month's interest to the cent totals 255,085.82 of interest, so principal and interest 455,085.82.
TEST_F(LoanBuffers, MortgageTotalIsTheLoanPlusTheScheduleInterestToTheCent)
{
    long long balance = 20'000'000, interest = 0;  // cents
    for (int month = 0; month < 360; ++month) {
        const long long due = (balance * 65 + 6000) / 12000;  // half a cent up
        interest += due;
        balance += due - 126'414;
    }
    EXPECT_EQ(interest, 25'508'582);

    TbufMortgageLoan b;
    auto& r = b.TransferRec;
    r.Price = 250000;
    r.DownPaymentPercentage = 20;
    SetLoanTerms(b, 360, 6.5f);
    b.Calculate();
    EXPECT_NEAR(static_cast<double>(r.Pmt), 1264.14, 0.005);
    EXPECT_EQ(platform::text::format("%.2m", {static_cast<long double>(r.Interest)}), "$255,085.82");
    EXPECT_EQ(platform::text::format("%.2m", {r.TotalPrincipalInterest}), "$455,085.82");
}

// 100,000 at 6 % over 360 months with 100 more from the first payment: NPER(0.005, -699.55, 100000) is
// 251.5, so 252 periods; a cents-rounded table worked by hand saves 115,838.45 - 75,938.04 = 39,900.41.
TEST_F(LoanBuffers, AcceleratedPaymentShortensTheLoan)
{
    TbufAcceleratedPmt b;
    auto& r = b.TransferRec;
    r.PV = 100000;
    r.NumPmts = 360;
    r.Rate = 6;
    r.IncAfter = 1;
    r.ExtraPd = 100;
    b.Calculate();
    EXPECT_EQ(r.NewNumPmts, 252);
    EXPECT_NEAR(static_cast<double>(r.IntSaved), 39900.41, 0.005);
}

// No interest: 12,000 over 12 periods is 1,000 a period; with 1,000 more it is paid off in 6.
TEST_F(LoanBuffers, AcceleratedPaymentClipboardText)
{
    TbufAcceleratedPmt b;
    b.SetTitle("Accelerated Payment  Calculator 1");
    auto& r = b.TransferRec;
    r.PV = 12000;
    r.NumPmts = 12;
    r.IncAfter = 1;
    r.ExtraPd = 1000;
    r.AmortMthd.Index = 4;
    r.AmortMthd.Text = "No Interest";
    b.Calculate();
    EXPECT_EQ(b.ClipboardText(),
              "Accelerated Payment  Calculator 1\r\n\r\n"
              "Amount of Loan?:               $12,000.00\r\n"
              "Total Periods? (#):                    12\r\n"
              "Annual Rate?:                       0.00%\r\n"
              "Increase Starts at Period? (#):         1\r\n"
              "Extra Amount Paid?:             $1,000.00\r\n"
              "Payment Period?:                  Monthly\r\n"
              "Compounding Period?:              Monthly\r\n"
              "Payment Method?:                  Arrears\r\n"
              "Amortizing Method?:           No Interest\r\n"
              "Periods To Pay Off:                     6\r\n"
              "Total Interest Saved:               $0.00\r\n");
}

TEST_F(LoanBuffers, AcceleratedPaymentRefusalsChangeNothing)
{
    struct Refusal {
        int16_t incAfter;
        int amortIndex;
        const char* message;
    };
    const Refusal refusals[] = {
        {0, 0, "Extra payments can't start at period '0'"},
        {361, 0, "'Increase Starts Period' can't be greater than 'Total Periods.'"},
        {1, 4, "No interest loans must have the annual interest rate set to 0.0"},
    };
    for (const auto& c : refusals) {
        TbufAcceleratedPmt b;
        auto& r = b.TransferRec;
        r.PV = 100000;
        r.NumPmts = 360;
        r.Rate = 5;
        r.IncAfter = c.incAfter;
        r.ExtraPd = 100;
        r.AmortMthd.Index = c.amortIndex;
        try {
            b.Calculate();
            ADD_FAILURE() << c.message;
        } catch (const ECodedException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(r.NewNumPmts, 0);
        EXPECT_EQ(r.IntSaved, 0);
    }
}

// The bridge loan's columns follow the report font: 12 pt gives 2.5-inch columns, so the labels start at
// 4.25 - 2.5 inches (plus the cell margin) instead of the 2.27 of a 10 pt report.
TEST_F(LoanBuffers, BridgeLoanPrintedColumnsWidenWithTheReportFont)
{
    TbufSecondMortgage b;
    b.SetTitle("Bridge Loan Calculator 1");
    TSSGlobals g;
    g.PrinterFontSize = 12;
    b.SetGlobals(g);
    b.TransferRec.FIR = 6.125f;
    platform::print::MonospaceMetrics mono;
    platform::print::PageWriter w(platform::print::PageSetup{}, mono);
    b.PrintReport(w);
    const auto texts = w.document().textsOn(1);
    ASSERT_EQ(texts.size(), 1u + 2 * 10);
    EXPECT_EQ(texts[0]->text, "Bridge Loan Calculator 1");
    EXPECT_TRUE(texts[0]->font.bold);
    EXPECT_NEAR(texts[1]->x, 1.77, 1e-9);
    EXPECT_EQ(texts[7]->text.rfind("First Term? (Months) (#):", 0), 0u);  // the term before the first rate
    EXPECT_NE(texts[10]->text.find("6.1250%"), std::string::npos) << texts[10]->text;
}

// The bridge loan keeps a local default for each of its two rates and takes the two mortgage rates of
// the global defaults, never the general annual rate; amounts and the term keep their values.
TEST_F(LoanBuffers, BridgeLoanDefaultsFeedBothRates)
{
    TbufSecondMortgage b;
    auto& r = b.TransferRec;
    r.PP = 200000;
    r.FT = 360;
    ASSERT_EQ(b.DefaultRates.size(), 2u);
    EXPECT_EQ(b.DefaultRates[0].Prompt, "First &Interest Rate?:");
    EXPECT_EQ(b.DefaultRates[1].Prompt, "&Second Interest Rate?:");
    b.DefaultRates[0].Value = 5.5f;
    b.DefaultRates[1].Value = 8.25f;
    b.LocalDefaults();
    EXPECT_FLOAT_EQ(r.FIR, 5.5f);
    EXPECT_FLOAT_EQ(r.SIR, 8.25f);

    TSSGlobals g;
    g.Rate = 7;
    g.FirstRate = 6.125f;
    g.SecondRate = 9.75f;
    b.SetGlobals(g);
    b.GlobalDefaults();
    EXPECT_FLOAT_EQ(r.FIR, 6.125f);
    EXPECT_FLOAT_EQ(r.SIR, 9.75f);
    EXPECT_EQ(r.PP, 200000);
    EXPECT_EQ(r.FT, 360);

    KeyStore s;
    b.SaveOptions(s);
    const std::vector<std::string> keys = {"DefaultlDefaultFIRText", "DefaultlDefaultSIRText",
                                           "DefaultLastenteredcalculation", "DefaultDefaults", "DefaultLocal",
                                           "DefaultGlobal", "DefaultPublishers"};
    EXPECT_EQ(s.written, keys);
    TbufSecondMortgage c;
    c.LoadOptions(s);
    EXPECT_FLOAT_EQ(c.DefaultRates[0].Value, 5.5f);
    EXPECT_FLOAT_EQ(c.DefaultRates[1].Value, 8.25f);
}

// On screen the first rate stands above the term; the copied and printed lines keep the term first.
TEST_F(LoanBuffers, BridgeLoanShowsTheFirstRateAboveTheTerm)
{
    TbufSecondMortgage b;
    std::vector<std::string> rows;
    for (std::size_t i : b.ScreenOrder())
        rows.push_back(b.Field(i).Name);
    EXPECT_EQ(rows, (std::vector<std::string>{"PP", "CA", "FM", "FIR", "FT", "SIR", "FP", "SP", "BP", "SM"}));
    EXPECT_LT(b.ClipboardText().find("First Term?"), b.ClipboardText().find("First Interest Rate?"));
}

namespace {
struct PageCase {
    const char* name;
    std::function<std::unique_ptr<TSingleScreenBufferBase>()> make;
    double column;          // inches of each column at a 12-point report font
    std::size_t lines;      // printed lines below the title
    std::size_t lineIndex;  // one line to look at, counted from 0
    const char* label;      // how that line begins
    const char* value;      // and the value it prints
};
}  // namespace

// Printed pages at a 12-point report font: the balloon and savings reports keep 2-inch columns, the
// others widen to 2.5 inches; each label starts the first column (plus its 0.02-inch margin) and each
// value ends the second one, the title centred on 4.25 inches above them.
TEST_F(LoanBuffers, PrintedPagesPutTheirColumnsWhereTheFontSays)
{
    const PageCase cases[] = {
        {"savings",
         [] {
             auto b = std::make_unique<TbufSavings>();
             b->TransferRec.Rate = 5;
             return b;
         },
         2.0, 9, 1, "Annual Interest Rate or ROI?:", "5.0000%"},
        {"affordable house",
         [] {
             auto b = std::make_unique<TbufAffHse>();
             SetHouseExample(b->TransferRec);
             b->Calculate();
             return b;
         },
         2.5, 10, 6, "Percent of Income for Payments?:", "28.00%"},
        {"automobile loan",
         [] {
             auto b = std::make_unique<TbufAutomobileLoan>();
             SetCashDownExample(*b);
             b->Calculate();
             return b;
         },
         2.5, 13, 3, "Number of Payments?:", "60"},
        {"mortgage loan",
         [] {
             auto b = std::make_unique<TbufMortgageLoan>();
             SetPercentDownExample(*b);
             b->Calculate();
             return b;
         },
         2.5, 13, 5, "Periodic Payment?:", "$1,199.10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = c.make();
        b->SetTitle(std::string(c.name) + " 1");
        TSSGlobals g;
        g.PrinterFontSize = 12;
        b->SetGlobals(g);
        platform::print::MonospaceMetrics mono;
        platform::print::PageWriter w(platform::print::PageSetup{}, mono);
        b->PrintReport(w);
        const auto texts = w.document().textsOn(1);
        ASSERT_GE(texts.size(), 1 + c.lines);
        const auto* title = texts[0];
        EXPECT_TRUE(title->font.bold);
        EXPECT_NEAR(title->x + mono.width(title->text, title->font) / 2, 4.25, 1e-9);
        EXPECT_NEAR(title->y, 1.5, 0.2);

        // Group the page's texts into lines by their baseline.
        std::vector<std::vector<const platform::print::PageItem*>> lines;
        for (std::size_t i = 1; i < texts.size(); ++i) {
            if (lines.empty() || std::abs(lines.back().front()->y - texts[i]->y) > 1e-9)
                lines.emplace_back();
            lines.back().push_back(texts[i]);
        }
        ASSERT_EQ(lines.size(), c.lines);
        for (const auto& line : lines)
            EXPECT_NEAR(line.front()->x, 4.25 - c.column + 0.02, 1e-9) << line.front()->text;
        const auto& line = lines.at(c.lineIndex);
        ASSERT_EQ(line.size(), 2u);
        EXPECT_EQ(line[0]->text.rfind(c.label, 0), 0u) << line[0]->text;
        const auto* value = line[1];
        EXPECT_EQ(value->text.substr(value->text.find_first_not_of(' ')), c.value);
        EXPECT_NEAR(value->x + mono.width(value->text, value->font), 4.25 + c.column - 0.02, 1e-9);
    }
}

// 100,000 at 6 % with 1,000 a month and the balloon at payment 60. The closed form
// -FV(0.005, 60, -1000, 100000) = 65,114.99 is left after payment 60; the final payment is that plus the
// 60th payment. Rounding each month's interest to the cent, as the schedule does, gives the figure of
// the whole-cents table below. Each of the five values zeroed is solved back from the other four.
TEST_F(LoanBuffers, BalloonPaymentSolvesEachUnknown)
{
    long long balance = 10'000'000;  // cents
    for (int month = 1; month < 60; ++month)
        balance += (balance * 5 + 500) / 1000 - 100'000;
    const double finalPayment = (balance + (balance * 5 + 500) / 1000) / 100.0;
    EXPECT_NEAR(finalPayment, 65114.99 + 1000, 0.015);

    TbufBalloonPmt b;
    auto& r = b.TransferRec;
    r.PV = 100000;
    r.Rate = 6;
    r.PeriodDue = 60;
    r.Pmt = 1000;
    b.Calculate();
    EXPECT_EQ(b.SolvedCode(), 10);
    EXPECT_NEAR(r.FV, finalPayment, 0.005);
    EXPECT_NEAR(r.Interest, 59 * 1000 + finalPayment - 100000, 0.005);

    struct Unknown {
        const char* field;
        int code;
        std::function<void()> clear;
        std::function<double()> value;
        double expected, tolerance;
    };
    const Unknown unknowns[] = {
        {"PV", 1, [&] { r.PV = 0; }, [&] { return r.PV; }, 100000, 0.01},
        {"Rate", 3, [&] { r.Rate = 0; }, [&] { return double(r.Rate); }, 6, 1e-5},
        {"PeriodDue", 9, [&] { r.PeriodDue = 0; }, [&] { return double(r.PeriodDue); }, 60, 0},
        {"Pmt", 4, [&] { r.Pmt = 0; }, [&] { return r.Pmt; }, 1000, 0.01},
    };
    for (const auto& u : unknowns) {
        SCOPED_TRACE(u.field);
        u.clear();
        b.Calculate();
        EXPECT_EQ(b.SolvedCode(), u.code);
        EXPECT_NEAR(u.value(), u.expected, u.tolerance);
    }

    // Two unknowns, or none: the message, and nothing written back.
    r.Pmt = 0;
    r.FV = 0;
    try {
        b.Calculate();
        ADD_FAILURE() << "two unknowns solved";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Too many unknowns. Enter only one zero value.");
    }
    EXPECT_EQ(r.Pmt, 0);
    EXPECT_EQ(b.SolvedCode(), 4);
    // Nothing at zero: nothing solved, no marker, the interest refreshed for the given values.
    r.Pmt = 1000;
    r.FV = finalPayment;
    r.Interest = 0;
    b.Calculate();
    EXPECT_EQ(b.SolvedCode(), 0);
    EXPECT_EQ(r.FV, finalPayment);
    EXPECT_NEAR(r.Interest, 59 * 1000 + finalPayment - 100000, 0.005);
}

// The copied texts of the calculators not copied above, laid out by their formats: labels padded to 24
// (28 for the balloon period), amounts right-aligned in 16, rates in 15 with a "%" after, a label longer
// than its width pushing its value on. The payments are the spreadsheet's PMT(0.005, 360, -100000) =
// 599.55, PMT(0.005, 360, -200000) = 1,199.10 and PMT(0.05/12, 120, 40000, -50000) = -102.27; the
// mortgage's interest, 231,677.04, is a table's that rounds each month's interest to the cent.
TEST_F(LoanBuffers, ClipboardTextsOfTheOtherLoanCalculators)
{
    TbufBalloonPmt balloon;
    balloon.SetTitle("Balloon Payment Calculator 1");
    balloon.TransferRec.PV = 100000;
    balloon.TransferRec.Rate = 6;
    balloon.TransferRec.PeriodDue = 60;
    balloon.TransferRec.Pmt = 1000;
    balloon.Calculate();
    EXPECT_EQ(balloon.ClipboardText(),
              "Balloon Payment Calculator 1\r\n\r\n"
              "Amount of Loan?:              $100,000.00\r\n"
              "Annual Rate?:                       6.00%\r\n"
              "Balloon Due at Period? (#):            60\r\n"
              "Periodic Payment?:              $1,000.00\r\n"
              "Final Balloon Payment?:        $66,114.98\r\n"
              "Payment Period?:                  Monthly\r\n"
              "Compounding Period?:              Monthly\r\n"
              "Payment Method?:                  Arrears\r\n"
              "Total Interest Paid:           $25,114.98\r\n");

    // The interest for the term is 359 payments of 599.55 and a last one that clears the cents, less the loan.
    TbufLoan loan;
    loan.SetTitle("Loan Calculator 1");
    loan.TransferRec.PV = 100000;
    loan.TransferRec.NumPmts = 360;
    loan.TransferRec.Rate = 6;
    loan.Calculate();
    EXPECT_EQ(loan.ClipboardText(),
              "Loan Calculator 1\r\n\r\n"
              "Amount of Loan?:              $100,000.00\r\n"
              "Total Periods? (#):                   360\r\n"
              "Annual Rate?:                       6.00%\r\n"
              "Periodic Payment?:                $599.55\r\n"
              "Payment Period?:                  Monthly\r\n"
              "Compounding Period?:              Monthly\r\n"
              "Payment Method?:                  Arrears\r\n"
              "Amortizing Method?:                Normal\r\n"
              "Interest For Term:            $115,838.45\r\n");

    TbufMortgageLoan mortgage;
    mortgage.SetTitle("Mortgage Loan Calculator 1");
    SetPercentDownExample(mortgage);
    mortgage.Calculate();
    EXPECT_EQ(mortgage.ClipboardText(),
              "Mortgage Loan Calculator 1\r\n\r\n"
              "Price of Real Estate?:        $250,000.00\r\n"
              "Down Payment Percent:            20.0000%\r\n"
              "Amount of Loan?:              $200,000.00\r\n"
              "Number of Payments?:                  360\r\n"
              "Annual Interest Rate?:            6.0000%\r\n"
              "Periodic Payment?:              $1,199.10\r\n"
              "Payment Period?:                  Monthly\r\n"
              "Compounding Period?:              Monthly\r\n"
              "Payment Method?:                  Arrears\r\n"
              "Amortizing Method?:                Normal\r\n"
              "Total Interest:               $231,677.04\r\n"
              "Total Principal & Interest:   $431,677.04\r\n"
              "Down Payment Amount?:          $50,000.00\r\n");

    TbufSavings savings;
    savings.SetTitle("Savings Calculator 1");
    auto& s = savings.TransferRec;
    s.PV = 40000;
    s.Rate = 5;
    s.PeriodDue = 120;
    s.FV = 50000;
    savings.Calculate();
    EXPECT_EQ(savings.ClipboardText(),
              "Savings Calculator 1\r\n\r\n"
              "Savings on Hand (can be 0)?:       $40,000.00\r\n"
              "Annual Interest Rate or ROI?:            5.00%\r\n"
              "Number of Periods to Save? (#):          120\r\n"
              "Periodic Savings/-Withdrawal Amount?:        ($102.27)\r\n"
              "Your Goal Amount (FV)?:        $50,000.00\r\n"
              "Savings Frequency?:               Monthly\r\n"
              "Compounding Frequency?:           Monthly\r\n"
              "Deposits Made When?:        End-of-Period\r\n"
              "Total Interest Earned:         $22,272.14\r\n");
}
