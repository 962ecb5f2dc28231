// The schedule engine against figures from outside: spreadsheet functions (PMT, FV, RATE, NPER),
// the rule-of-78s digits, the Canadian semiannual convention and Regulation Z APR examples.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/cash_schedule.h"
#include "core/date_math.h"
#include "tests/support/raised_code.h"

namespace {

TDateTime D(int y, int m, int d) { return date_math::Encode(y, m, d); }

TCashInputClass* AddEvent(TCashInputsList& list, std::uint8_t kind, double amount, TDateTime date, int count = 1,
                          bool unknown = false, std::uint8_t freq = 6) {
    TCashInputClass* e = list.AddNew();
    e->Kind = kind;
    e->Amount = amount;
    e->Date = date;
    e->Count = static_cast<std::int16_t>(count);
    e->Unknown = unknown ? -1 : 0;
    e->PmtFreq = freq;
    e->CmpFreq = freq;
    return e;
}

// A loan on 1 Jan 2024 and `count` monthly payments from 1 Feb 2024.
void MonthlyLoan(TCashInputsList& list, double loan, double payment, int count, bool paymentUnknown) {
    AddEvent(list, ckLoan, loan, D(2024, 1, 1));
    AddEvent(list, ckPayment, payment, D(2024, 2, 1), count, paymentUnknown);
}

int ErrorCode(const std::function<void()>& f) { return RaisedCode<ECashScheduleException>(f); }

void Calc(TCash_Schedule_Base& engine, TCashInputsList& list, long double rate, bool rateUnknown = false,
         std::uint8_t cmp = 6) {
    engine.Setup(&list, rateUnknown, rate, cmp, 360, false);
    engine.Calculate();
}

}  // namespace

// ---- errors ----

TEST(CashScheduleErrors, MessagesByCode) {
    EXPECT_EQ(CashScheduleErrorMessage(1003), "Memory not allocated for schedule.");
    EXPECT_EQ(CashScheduleErrorMessage(1020), "Can't calculate unknown rate. Maximum number of periods reached.");
    EXPECT_EQ(CashScheduleErrorMessage(1044),
              "Data file was created with an unsupported version.\r\rOr unrecognized file type.");
    EXPECT_EQ(CashScheduleErrorMessage(1064), "\"Current Payment\" is less than the minimum payment percent or amount.");
    EXPECT_EQ(CashScheduleErrorMessage(1000), "Unknown equation error.");
    // Codes past the original's table carry their own texts too, never the unknown one.
    EXPECT_EQ(CashScheduleErrorMessage(kScheduleOutOfRange), "The amounts are too large for a schedule.");
    EXPECT_EQ(CashScheduleErrorMessage(1078), "Unknown equation error.");
    // Composed texts: the first piece of 1060 ends with two line breaks and nothing is put between.
    const std::string m1060 = CashScheduleErrorMessage(1060);
    EXPECT_NE(m1060.find("event\r\n\r\nExample: If the cash flow frequency"), std::string::npos);
    EXPECT_EQ(CashScheduleErrorMessage(1059).rfind("Too many unknowns. Enter only one zero value.\r\n\r\nIs {", 0), 0u);
    EXPECT_EQ(CashScheduleErrorMessage(1070),
              "The interest rate can't be unknown\r\nwhen there are 'Initial Interest Only Periods'.");
    for (int code = 1001; code <= 1075; ++code) EXPECT_NE(CashScheduleErrorMessage(code), "Unknown equation error.") << code;
}

TEST(CashScheduleErrors, RaiserCarriesCodeAndText) {
    try {
        RaiseCashScheduleError(1019);
        FAIL();
    } catch (const ECashScheduleException& e) {
        EXPECT_EQ(e.Code(), 1019);
        EXPECT_STREQ(e.what(), "Too many prepaid days or dates are out of order.");
    }
}

// ---- records ----

TEST(CashScheduleRecords, EventCopyIsDeepAndOwnsItsAttachments) {
    auto source = std::make_unique<TCashInputClass>();
    source->Amount = 12.5;
    source->Special = std::make_unique<TSpecialSeriesClass>();
    source->Special->StepAmount = 10;
    source->IntBal = std::make_unique<TInt_Bal_Class>();
    source->IntBal->Value1 = 3;
    source->Escrow = std::make_unique<TEscrowClass>();
    TCashInputClass copy(source.get());
    source.reset();
    ASSERT_TRUE(copy.Special && copy.IntBal && copy.Escrow);
    EXPECT_EQ(copy.Special->StepAmount, 10);
    EXPECT_EQ(copy.IntBal->Value1, 3);
    EXPECT_FALSE(copy.LateFee);
    EXPECT_EQ(copy.Amount, 12.5);
}

TEST(CashScheduleRecords, RowCopyDropsRateUnknownAndCutsLabel) {
    TTransactionClass row;
    row.RateUnknown = -1;
    row.PmtNoYr = "123456789";
    row.Balance = 42;
    row.Date = D(2024, 3, 1);
    row.AnnualRate = 0.06L / 7;
    row.Extra1 = 0.0125L;
    row.Extra32 = 2024;
    row.TotalInterest = 115838.45;
    row.IsExtraPmt = 1;
    TTransactionClass copy(&row);
    EXPECT_EQ(copy.RateUnknown, 0);
    EXPECT_EQ(copy.PmtNoYr, "12345678");
    EXPECT_EQ(copy.Balance, 42);
    // Every other figure as it was, also when copied over a row that held others.
    TTaxTransactionClass over;
    over.PmtNoYr = "Init/1";
    over.Tax = 7;
    over.CopyFrom(copy);
    for (const TTransactionClass* c : {static_cast<const TTransactionClass*>(&copy), static_cast<const TTransactionClass*>(&over)}) {
        EXPECT_EQ(c->Date, row.Date);
        EXPECT_EQ(c->AnnualRate, row.AnnualRate);
        EXPECT_EQ(c->Extra1, row.Extra1);
        EXPECT_EQ(c->Extra32, 2024);
        EXPECT_EQ(c->TotalInterest, 115838.45);
        EXPECT_EQ(c->IsExtraPmt, 1);
        EXPECT_EQ(c->PmtNoYr, "12345678");
    }
    EXPECT_EQ(over.Tax, 7);
    EXPECT_EQ(TTaxTransactionClass(&over).Tax, 7);
    EXPECT_EQ(ErrorCode([&] { TTransactionsList().CopyTo(nullptr); }), 1003);
    EXPECT_EQ(ErrorCode([&] { TCashInputsList().CopyTo(nullptr); }), 1003);
}

// ---- expansion ----

TEST(CashScheduleExpansion, MonthEndSeriesFollowsMonthEnds) {
    TCashInputsList list;
    AddEvent(list, ckPayment, 100, D(2023, 1, 31), 3);
    list.ExpandSeries(0, 0, false);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1]->Date, D(2023, 2, 28));
    EXPECT_EQ(list[2]->Date, D(2023, 3, 31));
}

// Dates read off a calendar: month ends are followed only from a month end, February clamps, and a
// series that was clamped returns to its own day.
TEST(CashScheduleExpansion, MonthStepsLandOnCalendarDays) {
    struct TCase {
        std::uint8_t Freq;
        TDateTime Start;
        TDateTime Expected[3];
    } cases[] = {
            {6, D(2023, 1, 29), {D(2023, 2, 28), D(2023, 3, 29), D(2023, 4, 29)}},
            {6, D(2024, 1, 30), {D(2024, 2, 29), D(2024, 3, 30), D(2024, 4, 30)}},
            {7, D(2023, 12, 31), {D(2024, 2, 29), D(2024, 4, 30), D(2024, 6, 30)}},
            {8, D(2023, 11, 30), {D(2024, 2, 29), D(2024, 5, 31), D(2024, 8, 31)}},
            {9, D(2023, 10, 15), {D(2024, 2, 15), D(2024, 6, 15), D(2024, 10, 15)}},
            {10, D(2023, 8, 31), {D(2024, 2, 29), D(2024, 8, 31), D(2025, 2, 28)}},
    };
    for (const TCase& c : cases) {
        TCashInputsList list;
        AddEvent(list, ckPayment, 100, c.Start, 4, false, c.Freq);
        list.ExpandSeries(0, 0, false);
        ASSERT_EQ(list.Count(), 4);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(list[k + 1]->Date, c.Expected[k]) << int(c.Freq) << " " << k;
    }
}

TEST(CashScheduleExpansion, AmountStepAndSkipSeries) {
    TCashInputsList list;
    TCashInputClass* e = AddEvent(list, ckPayment, 100, D(2024, 1, 1), 24);
    e->SpecialKind = skAmountStep;
    e->Special = std::make_unique<TSpecialSeriesClass>();
    e->Special->StepAmount = 10;
    e->Special->StepAmountEvery = 12;
    list.ExpandSeries(0, 0, false);
    ASSERT_EQ(list.Count(), 24);
    EXPECT_EQ(list[11]->Amount, 100);
    EXPECT_EQ(list[12]->Amount, 110);
    EXPECT_EQ(list[23]->Amount, 110);

    TCashInputsList skip;
    e = AddEvent(skip, ckPayment, 100, D(2024, 1, 1), 6);
    e->SpecialKind = skSkipSeries;
    e->Special = std::make_unique<TSpecialSeriesClass>();
    e->Special->NumToMake = 3;
    e->Special->NumToSkip = 1;
    e->Special->RegularAmountText = "100";
    skip.ExpandSeries(0, 0, false);
    ASSERT_EQ(skip.Count(), 6);
    const double expected[] = {100, 100, 100, 0, 100, 100};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(skip[i]->Amount, expected[i]) << i;
}

TEST(CashScheduleExpansion, OutOfOrderRowsAreSortedAndMerged) {
    TCashInputsList list;
    AddEvent(list, ckPayment, 500, D(2024, 4, 1), 3);
    AddEvent(list, ckPayment, 500, D(2024, 1, 1), 3);
    EXPECT_TRUE(list.OutOfOrder());
    list.SortAndMerge();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->Count, 6);
    EXPECT_EQ(list[0]->Date, D(2024, 1, 1));
}

// ---- the unknown amount ----

// Spreadsheet: PMT(1%, 12, 10000) = -888.4879.
TEST(CashScheduleNormal, PaymentMatchesSpreadsheetPmtAndLastPaymentAbsorbsResidual) {
    TCashInputsList list;
    MonthlyLoan(list, 10000, 0, 12, true);
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.12);
    EXPECT_NEAR(static_cast<double>(engine.UnknownValue), 888.49, 1e-9);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_EQ(rows.Count(), 13);
    EXPECT_NEAR(static_cast<double>(rows[1]->InterestAccrued), 100.00, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[1]->Principal), 788.49, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[12]->Balance), 0.0, 1e-9);
    // 12 x 888.49 over-repays by a few cents: the last payment is that much smaller.
    EXPECT_LT(static_cast<double>(rows[12]->Payment), 888.49);
    EXPECT_GT(static_cast<double>(rows[12]->Payment), 888.40);
    double interest = 0, payments = 0;
    for (int i = 1; i < rows.Count(); ++i) {
        interest += static_cast<double>(rows[i]->InterestAccrued);
        payments += static_cast<double>(rows[i]->Payment);
    }
    EXPECT_NEAR(rows[12]->TotalInterest, interest, 1e-6);
    EXPECT_NEAR(rows[12]->TotalPayments, payments, 1e-6);
    EXPECT_NEAR(payments - interest, 10000.0, 1e-6);
}

// Spreadsheet: PMT(0.5%, 360, 100000) = -599.55; -FV(0.5%, 60, -599.55, 100000) is the balance after 60.
TEST(CashScheduleNormal, ThirtyYearMortgageTracksSpreadsheetFv) {
    TCashInputsList list;
    MonthlyLoan(list, 100000, 0, 360, true);
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.06);
    EXPECT_NEAR(static_cast<double>(engine.UnknownValue), 599.55, 1e-9);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_EQ(rows.Count(), 361);
    // Interest is rounded to the cent on every row, as a lender's schedule is: the balance follows a
    // textbook cents-rounded amortization exactly, and the unrounded FV within its rounding drift.
    long long cents = 10000000;
    for (int i = 1; i <= 60; ++i) cents += (cents * 5 + 500) / 1000 - 59955;
    EXPECT_NEAR(static_cast<double>(rows[60]->Balance), cents / 100.0, 1e-6);
    const double g = std::pow(1.005, 60);
    const double fv = 100000 * g - 599.55 * (g - 1) / 0.005;
    EXPECT_NEAR(static_cast<double>(rows[60]->Balance), fv, 0.05);
    EXPECT_NEAR(static_cast<double>(rows[360]->Balance), 0.0, 1e-9);
    EXPECT_NE(static_cast<double>(rows[360]->Payment), 599.55);  // the residual went here
    EXPECT_NEAR(engine.FinalBalance + 0.0L, rows[359]->Balance + rows[360]->InterestAccrued - 599.55L, 1e-6);
}

// ---- the unknown rate and count ----

// Spreadsheet: RATE(12, -888.49, 10000) x 12 = 12.00 %.
TEST(CashScheduleNormal, UnknownRateMatchesSpreadsheetRate) {
    TCashInputsList list;
    MonthlyLoan(list, 10000, 888.49, 12, false);
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0, true);
    EXPECT_NEAR(static_cast<double>(engine.GetRate()) * 100, 12.00, 0.005);
    EXPECT_NEAR(static_cast<double>(engine.FinalBalance), 0, 0.05);
}

// The rate search makes the rows once and starts each trial from them: the loan entered as one series,
// as twelve single payments, and with two empty payments after them (trials at too low a rate overpay,
// and the rows past the overpayment are trimmed) all solve to RATE(12, -888.49, 10000) x 12 = 12.00 %.
TEST(CashScheduleNormal, UnknownRateOverSinglePaymentsMatchesSpreadsheetRate) {
    struct Case {
        const char* name;
        bool single;
        int empty;
    };
    const Case cases[] = {{"series", false, 0}, {"single payments", true, 0}, {"two empty payments after", true, 2}};
    for (const Case& c : cases) {
        TCashInputsList list;
        AddEvent(list, ckLoan, 10000, D(2024, 1, 1));
        if (c.single)
            for (int k = 0; k < 12; ++k) AddEvent(list, ckPayment, 888.49, D(2024 + (k + 1) / 12, (k + 1) % 12 + 1, 1));
        else
            AddEvent(list, ckPayment, 888.49, D(2024, 2, 1), 12);
        for (int k = 0; k < c.empty; ++k) AddEvent(list, ckPayment, 0, D(2025, 2 + k, 1));
        TCash_Schedule_Normal engine;
        Calc(engine, list, 0, true);
        EXPECT_NEAR(static_cast<double>(engine.GetRate()) * 100, 12.00, 0.005) << c.name;
        EXPECT_NEAR(static_cast<double>(engine.FinalBalance), 0, 0.05) << c.name;
        EXPECT_EQ(engine.Rows->Count(), 13 + c.empty) << c.name;
    }
}

// Spreadsheet: NPER(1%, -888.49, 10000) = 12.
TEST(CashScheduleNormal, UnknownCountMatchesSpreadsheetNper) {
    TCashInputsList list;
    MonthlyLoan(list, 10000, 888.49, -1, true);
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.12);
    EXPECT_EQ(engine.TotalPeriods, 12);
    EXPECT_EQ(list.Count(), 13);
}

TEST(CashScheduleNormal, TrailingSeriesThatNeverRepaysRaises1047) {
    TCashInputsList list;
    AddEvent(list, ckLoan, 10000, D(2024, 1, 1));
    AddEvent(list, ckPayment, 500, D(2024, 2, 1));
    AddEvent(list, ckPayment, 50, D(2024, 3, 1), -1, true);  // below the monthly interest of about 95
    TCash_Schedule_Normal engine;
    EXPECT_EQ(ErrorCode([&] { Calc(engine, list, 0.12); }), 1047);
}

TEST(CashScheduleNormal, RateSearchWithoutSlopeRaises1020) {
    // Payments that can never repay the loan at any rate of interest: the balance cannot reach 0.
    TCashInputsList list;
    AddEvent(list, ckLoan, 10000, D(2024, 1, 1));
    AddEvent(list, ckLoan, 5000, D(2024, 2, 1), 12);
    TCash_Schedule_Normal engine;
    EXPECT_EQ(ErrorCode([&] { Calc(engine, list, 0, true); }), 1020);
}

// The rate a search finds closes its schedule: given back as the known rate (and the interest then rounded
// to the cent on every row), the balance left is a few cents, on schedules whose trials run on the balance
// alone: a long loan, a rate change on a payment date (the interest before it rounded during the search),
// a second loan of odd cents, and a balloon.
TEST(CashScheduleNormal, ASolvedRateGivenBackClosesItsSchedule) {
    struct Case {
        const char* name;
        std::function<void(TCashInputsList&)> events;
        bool rateUnknown;  // else a rate change carries the unknown rate
    };
    const Case cases[] = {
        {"40 years", [](TCashInputsList& l) { MonthlyLoan(l, 250000, 1423.92, 480, false); }, true},
        {"rate change on a payment date",
         [](TCashInputsList& l) {
             MonthlyLoan(l, 50000, 700, 24, false);
             AddEvent(l, ckRateChange, 0, D(2026, 2, 1), 1, true);
             AddEvent(l, ckPayment, 700, D(2026, 3, 1), 60);
         },
         false},
        {"second loan of odd cents",
         [](TCashInputsList& l) {
             MonthlyLoan(l, 10000, 300, 24, false);
             AddEvent(l, ckLoan, 1234.567, D(2026, 2, 1));
             AddEvent(l, ckPayment, 250.125, D(2026, 3, 1), 36);
         },
         true},
        {"balloon",
         [](TCashInputsList& l) {
             MonthlyLoan(l, 10000, 500, 12, false);
             AddEvent(l, ckPayment, 5000, D(2025, 2, 1));
         },
         true},
    };
    for (const Case& c : cases) {
        TCashInputsList solving;
        c.events(solving);
        TCash_Schedule_Normal search;
        Calc(search, solving, 0.05, c.rateUnknown);
        const long double rate = c.rateUnknown ? search.AnnualRate : search.SolvedEventRate;
        ASSERT_GT(rate, 0) << c.name;

        TCashInputsList given;
        c.events(given);
        for (int i = 0; i < given.Count(); ++i)
            if (given[i]->Kind == ckRateChange) {
                given[i]->Amount = static_cast<double>(rate);
                given[i]->Unknown = 0;
            }
        TCash_Schedule_Normal check;
        check.RoundingOption = roOpenBalance;
        Calc(check, given, c.rateUnknown ? rate : 0.05L);
        EXPECT_NEAR(static_cast<double>(check.FinalBalance), 0, 0.5) << c.name;
        EXPECT_NEAR(static_cast<double>(search.TotalInterest), static_cast<double>(check.TotalInterest), 0.5) << c.name;
    }
}

// A search that ends at its limit leaves the rows of its last trial, at the rate its events were given.
TEST(CashScheduleNormal, ARefusedRateSearchLeavesItsLastTrialsRows) {
    TCashInputsList list;
    MonthlyLoan(list, 100000, 0.5, 32000, false);
    TCash_Schedule_Normal engine;
    EXPECT_EQ(ErrorCode([&] { Calc(engine, list, 0, true); }), 1020);
    ASSERT_EQ(engine.Rows->Count(), list.Count());
    for (int i = 0; i < list.Count(); i += 997)
        ASSERT_EQ(engine.Rows->operator[](i)->PeriodicRate, list[i]->PeriodicRate) << "row " << i;
    EXPECT_EQ(engine.Rows->Last()->Balance, engine.FinalBalance);
}

// ---- Canadian ----

// Canadian mortgages: 6 % compounded semiannually is (1.03)^(1/6) - 1 a month; 25 years -> 639.81
// and a first month's interest of 493.86 (the textbook Canadian mortgage table). The rate is converted
// once whether the caller marks the events monthly, semiannual or annual.
TEST(CashScheduleCanadian, SemiannualMortgagePayment) {
    for (std::uint8_t code : {std::uint8_t{6}, std::uint8_t{10}, std::uint8_t{11}}) {
        TCashInputsList list;
        MonthlyLoan(list, 100000, 0, 300, true);
        list[0]->CmpFreq = list[1]->CmpFreq = code;
        TCash_Schedule_Canadian engine;
        Calc(engine, list, 0.06, false, code);
        EXPECT_NEAR(static_cast<double>(engine.UnknownValue), 639.81, 1e-9) << int(code);
        TTransactionsList rows;
        engine.GetTransactions(&rows);
        ASSERT_EQ(rows.Count(), 301) << int(code);
        EXPECT_NEAR(static_cast<double>(rows[1]->InterestAccrued), 493.86, 1e-9) << int(code);
        EXPECT_NEAR(static_cast<double>(rows[300]->Balance), 0, 1e-9) << int(code);
    }
}

// Weekly payments on the semiannual basis: (1.03)^(1/26) - 1 a week, PMT of that over 260 weeks on
// 10,000 = 44.45 and a first week's interest of 11.38, though the events say monthly compounding.
TEST(CashScheduleCanadian, WeeklyPaymentsAreCountedInWeeks) {
    TCashInputsList list;
    AddEvent(list, ckLoan, 10000, D(2024, 1, 1), 1, false, 2);
    AddEvent(list, ckPayment, 0, D(2024, 1, 8), 260, true, 2);
    list[0]->CmpFreq = list[1]->CmpFreq = 6;
    TCash_Schedule_Canadian engine;
    Calc(engine, list, 0.06);
    EXPECT_NEAR(static_cast<double>(engine.UnknownValue), 44.45, 1e-9);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_EQ(rows.Count(), 261);
    EXPECT_NEAR(static_cast<double>(rows[1]->InterestAccrued), 11.38, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[260]->Balance), 0, 1e-9);
}

TEST(CashScheduleCanadian, FirstPeriodOddDaysChargedOnce) {
    // A long first period (loan 15 Dec, first payment 1 Feb) with its odd days paid with the first.
    TCashInputsList list;
    AddEvent(list, ckLoan, 100000, D(2023, 12, 15));
    AddEvent(list, ckPayment, 700, D(2024, 2, 1), 12);
    TCash_Schedule_Canadian engine;
    engine.OddDaysInterestPaid = 2;
    Calc(engine, list, 0.06);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    const long double oneMonth = rows[2]->InterestAccrued;  // a regular month on about the same balance
    // 17 odd days (15 Dec - 1 Jan) at the daily rate on 100,000: about 30 x 0.06/360... one charge only.
    const long double odd = rows[1]->InterestAccrued - std::round(100000 * (std::pow(1.03L, 1.0L / 6) - 1) * 100) / 100;
    EXPECT_GT(odd, 0);
    EXPECT_LT(odd, oneMonth);  // charged twice it would be about 1.1 months of interest
    EXPECT_NEAR(static_cast<double>(odd), static_cast<double>(17 * engine.PerDiem), 0.011);
}

TEST(CashScheduleCanadian, UnsupportedCompoundingRaises1012) {
    for (std::uint8_t code : {std::uint8_t{0}, std::uint8_t{12}}) {
        TCashInputsList list;
        MonthlyLoan(list, 1000, 0, 12, true);
        list[0]->CmpFreq = code;
        TCash_Schedule_Canadian engine;
        EXPECT_EQ(ErrorCode([&] { Calc(engine, list, 0.06); }), 1012) << int(code);
    }
}

// ---- Rule of 78s ----

// 1,000 repaid by 12 x 88.85: finance charge 66.20 spread 12/78, 11/78, ... 1/78.
TEST(CashScheduleRule78, FinanceChargeSpreadBySumOfDigits) {
    TCashInputsList list;
    MonthlyLoan(list, 1000, 88.85, 12, false);
    TCash_Schedule_Rule78 engine;
    Calc(engine, list, 0.12);
    EXPECT_NEAR(engine.FinanceCharge, 66.20, 1e-9);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_EQ(rows.Count(), 13);
    for (int i = 1; i <= 12; ++i) {
        const double expected = std::round(66.20 * (13 - i) / 78 * 100) / 100;
        EXPECT_NEAR(static_cast<double>(rows[i]->InterestAccrued), expected, 1e-9) << i;
    }
    EXPECT_NEAR(static_cast<double>(rows[1]->InterestAccrued), 10.18, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[2]->InterestAccrued), 9.34, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[12]->InterestAccrued), 0.85, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[12]->Balance), 0, 1e-9);
}

TEST(CashScheduleRule78, SetupRefusals) {
    struct Case {
        const char* name;
        int code;
        void (*build)(TCashInputsList&);
    };
    const Case cases[] = {
        {"rate change", 1013,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 88.85, 12, false);
             AddEvent(l, ckRateChange, 0.1, D(2024, 6, 15));
             AddEvent(l, ckPayment, 10, D(2025, 6, 1));
         }},
        {"special series", 1016,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 88.85, 12, false);
             l[1]->SpecialKind = skInterestOnly;
         }},
        {"second loan", 1014,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 88.85, 12, false);
             AddEvent(l, ckLoan, 100, D(2024, 6, 15));
             AddEvent(l, ckPayment, 10, D(2025, 6, 1));
         }},
    };
    for (const Case& c : cases) {
        TCashInputsList list;
        c.build(list);
        TCash_Schedule_Rule78 engine;
        EXPECT_EQ(ErrorCode([&] { engine.Setup(&list, false, 0.12, 6, 360, false); }), c.code) << c.name;
    }
}

// ---- U.S. Rule ----

TEST(CashScheduleUSRule, UnpaidInterestIsCarriedAndNeverEarnsInterest) {
    TCashInputsList list;
    AddEvent(list, ckLoan, 10000, D(2024, 1, 1));
    AddEvent(list, ckPayment, 50, D(2024, 2, 1));    // below the 100 of interest
    AddEvent(list, ckPayment, 300, D(2024, 3, 1));   // pays both months' interest, 100 of principal
    AddEvent(list, ckPayment, 9999, D(2024, 4, 1));
    TCash_Schedule_USRule engine;
    Calc(engine, list, 0.12);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_GE(rows.Count(), 4);
    EXPECT_NEAR(static_cast<double>(rows[1]->InterestAccrued), 100, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[1]->Principal), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[1]->PrincipalBalance), 10000, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[1]->UnpaidInterest), 50, 1e-9);
    // Interest on the principal only: 10,000 x 1 %, not 10,050 x 1 %.
    EXPECT_NEAR(static_cast<double>(rows[2]->InterestAccrued), 100, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[2]->InterestPaid), 150, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[2]->UnpaidInterest), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[2]->PrincipalBalance), 9850, 1e-9);
}

TEST(CashScheduleUSRule, SolvedPaymentOfPlainLoanMatchesPmt) {
    TCashInputsList list;
    MonthlyLoan(list, 10000, 0, 12, true);
    TCash_Schedule_USRule engine;
    Calc(engine, list, 0.12);
    // With every payment covering its interest the U.S. Rule equals monthly compounding.
    EXPECT_NEAR(static_cast<double>(engine.UnknownValue), 888.49, 0.011);
}

// ---- APR ----

// Regulation Z: 1,000 repaid by 12 monthly payments of 88.85 is 12.00 %; with 20 of prepaid
// finance charges the amount financed is 980 and RATE(12, -88.85, 980) x 12 = 15.86 %.
TEST(CashScheduleAPR, ActuarialMethod) {
    TCashInputsList list;
    MonthlyLoan(list, 1000, 88.85, 12, false);
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.12);
    EXPECT_TRUE(engine.APRAvailable);
    EXPECT_NEAR(static_cast<double>(engine.APR), 12.00, 0.005);

    TCashInputsList charged;
    MonthlyLoan(charged, 1000, 88.85, 12, false);
    TCash_Schedule_Normal withCharges;
    withCharges.PrepaidFinanceCharges = 20;
    Calc(withCharges, charged, 0.12);
    EXPECT_NEAR(static_cast<double>(withCharges.APR), 15.86, 0.005);
}

// A regular schedule's APR is its nominal rate (Regulation Z, appendix J): whatever day of the month
// the loan starts on, early, late or at the month's end, and whatever the payment period.
TEST(CashScheduleAPR, RegularScheduleIsItsNominalRateOnAnyDayAndPeriod) {
    for (std::uint8_t freq : {6, 7, 8, 10, 11}) {
        for (int day : {1, 15, 27, 28, 29, 30, 31}) {
            TCashInputsList list;
            const TDateTime start = D(2023, 1, day);
            AddEvent(list, ckLoan, 10000, start, 1, false, freq);
            TcalcDateMathEx dates;
            dates.SetBaseDate(start);
            AddEvent(list, ckPayment, 0, dates.NextDate(freq, start), 24, true, freq);
            TCash_Schedule_Normal engine;
            Calc(engine, list, 0.09, false, freq);
            ASSERT_TRUE(engine.APRAvailable) << int(freq) << " " << day;
            EXPECT_NEAR(static_cast<double>(engine.APR), 9.00, 0.005) << int(freq) << " " << day;
        }
    }
}

TEST(CashScheduleAPR, NotFoundIsNotAvailableNeverAFigure) {
    // Nothing but advances: no rate makes the flows balance.
    TCashInputsList list;
    AddEvent(list, ckLoan, 1000, D(2024, 1, 1));
    AddEvent(list, ckLoan, 0, D(2024, 2, 1), 12);
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.12);
    EXPECT_FALSE(engine.APRAvailable);
    EXPECT_EQ(engine.APR, 0);
}

// ---- Existing Fixed ----

// A 12,000 note at 6 % repaying 1,000 of principal a month: 1,000 + 0.5 % of 12,000, 11,000, ...
TEST(CashScheduleExistingFixed, NotePaymentsArePrincipalPlusInterest) {
    TCashInputsList list;
    AddEvent(list, ckLoan, 0, D(2024, 1, 1), 1, true);
    TCashInputClass* e = AddEvent(list, ckPayment, 1000, D(2024, 2, 1), 12);
    e->SpecialKind = skExistingFixed;
    e->Special = std::make_unique<TSpecialSeriesClass>();
    e->Special->NoteBalance = 12000;
    e->Special->NoteRate = 6;
    TExisting_Fixed fixed;
    fixed.Setup(&list, 0, 0.06, false, 6, 360, false);
    fixed.Calculate();
    TTransactionsList rows;
    fixed.GetTransactions(&rows);
    ASSERT_EQ(rows.Count(), 13);
    for (int i = 1; i <= 12; ++i) EXPECT_NEAR(static_cast<double>(rows[i]->Payment), 1065 - 5 * i, 1e-9) << i;
    // At the note's own rate the note is worth its balance.
    EXPECT_NEAR(static_cast<double>(fixed.UnknownValue), 12000, 0.01);
}

TEST(CashScheduleExistingFixed, OnTheFirstEventIsRefused) {
    TCashInputsList list;
    TCashInputClass* e = AddEvent(list, ckPayment, 1000, D(2024, 2, 1), 12);
    e->SpecialKind = skExistingFixed;
    AddEvent(list, ckPayment, 10, D(2025, 6, 1));
    TExisting_Fixed fixed;
    EXPECT_EQ(ErrorCode([&] { fixed.Setup(&list, 0, 0.06, false, 6, 360, false); }), 1016);
}

// ---- set-up errors and bad input ----

TEST(CashScheduleSetup, ErrorsByCode) {
    struct Case {
        const char* name;
        int code;
        bool rateUnknown;
        double rate;
        void (*build)(TCashInputsList&);
    };
    const Case cases[] = {
        {"last event a rate change", 1011, false, 0.1,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 0, 12, true);
             AddEvent(l, ckRateChange, 0.1, D(2026, 1, 1));
         }},
        {"first event a rate change", 1010, false, 0.1,
         [](TCashInputsList& l) {
             AddEvent(l, ckRateChange, 0.1, D(2023, 12, 1));
             MonthlyLoan(l, 1000, 0, 12, true);
         }},
        {"dates out of order", 1019, false, 0.1,
         [](TCashInputsList& l) {
             AddEvent(l, ckLoan, 1000, D(2024, 5, 1));
             AddEvent(l, ckPayment, 0, D(2024, 2, 1), 12, true);
         }},
        {"rate and payment unknown", 1007, true, 0,
         [](TCashInputsList& l) { MonthlyLoan(l, 1000, 0, 12, true); }},
        {"rate and count unknown", 1008, true, 0,
         [](TCashInputsList& l) { MonthlyLoan(l, 1000, 88, -1, true); }},
        {"two unknown counts (65535)", 1006, false, 0.1,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 88, -1, true);
             AddEvent(l, ckPayment, 50, D(2026, 1, 1), -1, true);
         }},
        {"count and amount unknown", 1009, false, 0.1,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 88, -1, true);
             AddEvent(l, ckPayment, 0, D(2026, 1, 1), 1, true);
         }},
        {"loan amount and count unknown", 1009, false, 0.1,
         [](TCashInputsList& l) {
             AddEvent(l, ckLoan, 0, D(2024, 1, 1), 1, true);
             AddEvent(l, ckPayment, 88, D(2024, 2, 1), -1, true);
         }},
        {"minimum payment with three events", 1016, false, 0.1,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 0, 12, false);
             AddEvent(l, ckPayment, 10, D(2026, 1, 1))->SpecialKind = skMinimumPayment;
         }},
        {"minimum payment with unknown rate", 1035, true, 0,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 0, 12, false);
             l[1]->SpecialKind = skMinimumPayment;
         }},
        {"special series on a rate change", 1016, false, 0.1,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 0, 12, true);
             AddEvent(l, ckRateChange, 0.1, D(2024, 6, 15))->SpecialKind = skAmountStep;
             AddEvent(l, ckPayment, 10, D(2026, 1, 1));
         }},
        {"rate above 1000 %", 1046, false, 10.5, [](TCashInputsList& l) { MonthlyLoan(l, 1000, 0, 12, true); }},
        {"rate change above 1000 %", 1046, false, 0.1,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 0, 12, true);
             AddEvent(l, ckRateChange, 12, D(2024, 6, 15));
             AddEvent(l, ckPayment, 10, D(2026, 1, 1));
         }},
        {"zero-length payment period", 1046, false, 0.1,
         [](TCashInputsList& l) {
             MonthlyLoan(l, 1000, 0, 12, true);
             l[1]->PmtFreq = 0;
         }},
        {"count below -1", 1046, false, 0.1, [](TCashInputsList& l) { MonthlyLoan(l, 1000, 0, -5, true); }},
    };
    for (const Case& c : cases) {
        TCashInputsList list;
        c.build(list);
        TCash_Schedule_Normal engine;
        EXPECT_EQ(ErrorCode([&] { engine.Setup(&list, c.rateUnknown, c.rate, 6, 360, false); }), c.code) << c.name;
    }
    TCash_Schedule_Normal engine;
    EXPECT_EQ(ErrorCode([&] { engine.Setup(nullptr, false, 0.1, 6, 360, false); }), 1003);
}

TEST(CashScheduleSetup, CalculateWithoutEventsRaisesInsteadOfIndexing) {
    TCash_Schedule_Normal none;
    EXPECT_EQ(ErrorCode([&] { none.Calculate(); }), 1003);
    TCashInputsList empty;
    TCash_Schedule_Normal engine;
    engine.Setup(&empty, false, 0.1, 6, 360, false);
    EXPECT_EQ(ErrorCode([&] { engine.Calculate(); }), 1046);
    TCashInputsList one;
    AddEvent(one, ckLoan, 100, D(2024, 1, 1));
    TCash_Schedule_Normal single;
    single.Setup(&one, false, 0.1, 6, 360, false);
    EXPECT_EQ(ErrorCode([&] { single.Calculate(); }), 1046);
}

TEST(CashScheduleSetup, FirstPeriodKindsAndOddDaysRules) {
    struct Case {
        TDateTime first;
        int kind;
    };
    const Case cases[] = {{D(2024, 2, 1), 1}, {D(2024, 2, 2), 2}, {D(2024, 1, 31), 0}};
    for (const Case& c : cases) {
        TCashInputsList list;
        AddEvent(list, ckLoan, 1000, D(2024, 1, 1));
        AddEvent(list, ckPayment, 0, c.first, 12, true);
        TCash_Schedule_Normal engine;
        engine.Setup(&list, false, 0.1, 6, 360, false);
        engine.CountPeriods();
        EXPECT_EQ(engine.FirstPeriodKind, c.kind);
    }
    // With First and an unknown loan amount on a long first period.
    TCashInputsList list;
    AddEvent(list, ckLoan, 0, D(2024, 1, 1), 1, true);
    AddEvent(list, ckPayment, 100, D(2024, 2, 10), 12);
    TCash_Schedule_Normal engine;
    engine.OddDaysInterestPaid = 2;
    engine.Setup(&list, false, 0.1, 6, 360, false);
    EXPECT_EQ(ErrorCode([&] { engine.Calculate(); }), 1074);
}

TEST(CashScheduleNormal, BalloonRoundingAddsOneRow) {
    TCashInputsList list;
    MonthlyLoan(list, 10000, 800, 12, false);  // leaves about 1,000 open
    TCash_Schedule_Normal engine;
    engine.RoundingOption = roBalloon;
    Calc(engine, list, 0.12);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_EQ(rows.Count(), 14);
    EXPECT_EQ(rows[13]->Date, D(2025, 2, 1));
    EXPECT_NEAR(static_cast<double>(rows[13]->Balance), 0, 1e-9);
    // One month's interest at 12 % on the remainder, in cents like every other row.
    const long double interest = rows[13]->InterestAccrued;
    EXPECT_NEAR(static_cast<double>(interest), std::round(static_cast<double>(rows[13]->Principal)) / 100, 0.005);
    EXPECT_EQ(interest, RoundToDecimals(-2, interest));
    EXPECT_EQ(rows[13]->Payment, rows[13]->Principal + interest);
    EXPECT_NEAR(rows[13]->TotalPayments, rows[12]->TotalPayments + static_cast<double>(rows[13]->Payment), 1e-6);
}

// Deposits of 100 a month at 6 % with nothing withdrawn and nothing unknown: the account holds
// FV(0.5 %, 36, -100) = 3,933.61 at the last deposit, 3,953.28 a month later. Last Payment rounding has no
// payment to put that into, so the balance stays open, the last row's interest stays positive and nothing
// is counted as paid.
TEST(CashScheduleNormal, DepositsWithNothingWithdrawnKeepTheirBalance) {
    struct Case {
        const char* name;
        TDateTime zeroDeposit;
        double balance;
    } cases[] = {{"zero deposit a month after the series", D(2029, 1, 1), 3953.28},
                 {"zero deposit on the series' first day", D(2026, 1, 1), 3933.61}};
    for (const Case& c : cases) {
        TCashInputsList list;
        AddEvent(list, ckLoan, 100, D(2026, 1, 1), 36);
        AddEvent(list, ckLoan, 0, c.zeroDeposit);
        TCash_Schedule_Normal engine;
        Calc(engine, list, 0.06);
        TTransactionsList rows;
        engine.GetTransactions(&rows);
        ASSERT_EQ(rows.Count(), 37) << c.name;
        const TTransactionClass& last = *rows.Last();
        EXPECT_NEAR(static_cast<double>(last.Balance), c.balance, 0.05) << c.name;
        EXPECT_NEAR(static_cast<double>(engine.FinalBalance), c.balance, 0.05) << c.name;
        EXPECT_EQ(last.Payment, 0) << c.name;
        EXPECT_GT(last.InterestAccrued, 0) << c.name;
        EXPECT_EQ(last.TotalPayments, 0) << c.name;
        EXPECT_NEAR(last.TotalInterest, last.Balance - 3600, 1e-6) << c.name;
    }
    // A remainder of cents after an advance still goes into the last row's interest.
    TCashInputsList list;
    AddEvent(list, ckLoan, 1000, D(2026, 1, 1));
    AddEvent(list, ckPayment, 0, D(2026, 2, 1), 11, true);
    AddEvent(list, ckLoan, 10, D(2026, 12, 1));
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.06);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    EXPECT_NEAR(static_cast<double>(rows.Last()->Balance), 0, 1e-9);
}

TEST(CashScheduleNormal, PointsFinancedRaiseTheLoan) {
    TCashInputsList list;
    MonthlyLoan(list, 100000, 0, 360, true);
    TCash_Schedule_Normal engine;
    engine.PointsRate = 0.02;
    engine.PointsMethod = 3;
    Calc(engine, list, 0.06);
    EXPECT_NEAR(static_cast<double>(engine.PointsAmount), 2000, 1e-9);
    EXPECT_NEAR(list[0]->Amount, 102000, 1e-9);
    EXPECT_NEAR(static_cast<double>(engine.UnknownValue), 611.54, 1e-9);  // PMT(0.5 %, 360, 102000)
}

TEST(CashScheduleNormal, BalanceDateSearch) {
    TCash_Schedule_Normal empty;
    EXPECT_EQ(ErrorCode([&] { empty.BalanceDate(0); }), 1017);
    TCashInputsList list;
    MonthlyLoan(list, 10000, 0, 12, true);
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.12);
    EXPECT_EQ(engine.BalanceDate(5000), D(2024, 8, 1));
    EXPECT_EQ(ErrorCode([&] { engine.BalanceDate(-1); }), 1018);
}

TEST(CashScheduleNormal, FlatRateSearchRaises1020InsteadOfReturningItsTrial) {
    // Loan and payment on one day: no interval accrues interest, so no rate changes the balance of 900.
    TCashInputsList list;
    AddEvent(list, ckLoan, 1000, D(2024, 1, 1));
    AddEvent(list, ckPayment, 100, D(2024, 1, 1));
    TCash_Schedule_Normal engine;
    EXPECT_EQ(ErrorCode([&] { Calc(engine, list, 0, true); }), 1020);
}

// Tax on each row's net cash flow; with no inflation the inflated balance is the balance.
TEST(CashScheduleTaxable, TaxOnNetCashFlow) {
    TCashInputsList list;
    MonthlyLoan(list, 10000, 0, 12, true);
    TCash_Schedule_Normal_Taxable engine;
    engine.TaxRate = 0.25;
    engine.KeepOverpaidRows = false;
    Calc(engine, list, 0.12);
    EXPECT_NEAR(static_cast<double>(engine.UnknownValue), 888.49, 1e-9);
    TTaxTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_EQ(rows.Count(), 13);
    double total = 0;
    for (int i = 1; i < rows.Count(); ++i) {
        const TTaxTransactionClass& r = *rows.Tax(i);
        EXPECT_NEAR(r.Tax, r.NetCashFlow * 0.25, 1e-9) << i;
        EXPECT_NEAR(r.AfterTaxCashFlow, r.NetCashFlow - r.Tax, 1e-9) << i;
        EXPECT_NEAR(r.InflatedBalance, static_cast<double>(r.Balance), 1e-9) << i;
        if (i < 12) total += r.Tax;
    }
    EXPECT_NEAR(rows.Tax(2)->NetCashFlow, -2 * 888.49, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[12]->Balance), 0, 1e-9);
}

TEST(CashScheduleRule78, PayoffBalanceBetweenPaymentDates) {
    TCashInputsList list;
    MonthlyLoan(list, 1000, 88.85, 12, false);
    TCash_Schedule_Rule78 engine;
    Calc(engine, list, 0.12);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    // 15 Feb 2024 is 14 of the 29 days to 1 March: the balance plus 14/29 of March's interest.
    const long double expected = rows[1]->Balance + rows[2]->InterestAccrued / 29 * 14;
    EXPECT_NEAR(static_cast<double>(engine.BalanceAtDate(D(2024, 2, 15))), static_cast<double>(expected), 1e-9);
    EXPECT_NEAR(static_cast<double>(engine.EndUnpaidInterest), static_cast<double>(rows[2]->InterestAccrued / 29 * 14), 1e-9);
    EXPECT_NEAR(static_cast<double>(engine.BalanceAtDate(D(2024, 3, 1))), static_cast<double>(rows[2]->Balance), 1e-9);
    EXPECT_EQ(engine.BalanceAtDate(D(2025, 6, 1)), 0);
}

TEST(CashScheduleNormal, MinimumPaymentDebtRunsToZero) {
    TCashInputsList list;
    AddEvent(list, ckLoan, 1000, D(2024, 1, 1));
    TCashInputClass* p = AddEvent(list, ckPayment, 0, D(2024, 2, 1), -1, true);
    p->SpecialKind = skMinimumPayment;
    p->Special = std::make_unique<TSpecialSeriesClass>();
    p->Special->MinPaymentRate = 0.02;
    p->Special->MinPaymentAmount = 15;
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.18);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_GT(rows.Count(), 3);
    EXPECT_EQ(rows.Count(), engine.TotalPeriods + 1);
    for (int i = 1; i + 1 < rows.Count(); ++i) {
        // 2 % of what is owed, billed in whole cents.
        const long long owed = std::llround(static_cast<double>((rows[i - 1]->Balance + rows[i]->InterestAccrued) * 100));
        const double due = static_cast<double>((owed * 2 + 50) / 100) / 100;  // half a cent rounds up
        EXPECT_NEAR(static_cast<double>(rows[i]->Payment), std::max(due, 15.0), 1e-9) << i;
    }
    EXPECT_NEAR(static_cast<double>(rows[rows.Count() - 1]->Balance), 0, 0.01);

    // 1 % of the balance never covers 1.5 % of interest: refused instead of looping for ever.
    TCashInputsList never;
    AddEvent(never, ckLoan, 1000, D(2024, 1, 1));
    p = AddEvent(never, ckPayment, 0, D(2024, 2, 1), -1, true);
    p->SpecialKind = skMinimumPayment;
    p->Special = std::make_unique<TSpecialSeriesClass>();
    p->Special->MinPaymentRate = 0.01;
    TCash_Schedule_Normal stuck;
    EXPECT_EQ(ErrorCode([&] { Calc(stuck, never, 0.18); }), 1063);
}

TEST(CashScheduleNormal, HalfMonthlyAccelerationPaysHalfEveryTwoWeeks) {
    TCashInputsList list;
    MonthlyLoan(list, 10000, 0, 12, true);
    TCash_Schedule_Normal engine;
    engine.AccelerationMethod = 1;
    Calc(engine, list, 0.12);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_GT(rows.Count(), 2);
    EXPECT_EQ(list[1]->PmtFreq, 3);
    EXPECT_NEAR(static_cast<double>(rows[1]->Payment), 444.25, 1e-9);
    // Half payments every two weeks repay the loan before the twelfth monthly payment would fall due.
    EXPECT_LE(rows.Count() - 1, 24);
    EXPECT_LT(rows[rows.Count() - 1]->Date, D(2025, 1, 1));
    EXPECT_EQ(rows[2]->Date - rows[1]->Date, 14);
    EXPECT_NEAR(static_cast<double>(rows[rows.Count() - 1]->Balance), 0, 1e-9);
}

TEST(CashScheduleNormal, LumpSumInsideASeriesIsPlacedInDateOrder) {
    TCashInputsList list;
    MonthlyLoan(list, 10000, 0, 12, true);
    AddEvent(list, ckPayment, 1000, D(2024, 6, 15));
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.12);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_EQ(rows.Count(), 14);
    for (int i = 1; i < rows.Count(); ++i) EXPECT_LT(rows[i - 1]->Date, rows[i]->Date) << i;
    EXPECT_EQ(rows[6]->Date, D(2024, 6, 15));
    EXPECT_NEAR(static_cast<double>(rows[13]->Balance), 0, 1e-9);
    // The lump sum lowers the level payment below PMT(1 %, 12, 10000) = 888.49.
    EXPECT_LT(static_cast<double>(engine.UnknownValue), 888.49 - 50);
}

TEST(CashScheduleNormal, RateChangeAppliesFromItsDate) {
    TCashInputsList list;  // as entered, the rate change stands before the series it falls within
    AddEvent(list, ckLoan, 10000, D(2024, 1, 1));
    AddEvent(list, ckRateChange, 0.06, D(2024, 7, 1));
    AddEvent(list, ckPayment, 0, D(2024, 2, 1), 12, true);
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.12);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_EQ(rows.Count(), 14);
    // PMT(1 %, 12, 10000) = 888.49 and PMT(0.5 %, 12, 10000) = 860.66 bracket the answer.
    EXPECT_LT(static_cast<double>(engine.UnknownValue), 888.49);
    EXPECT_GT(static_cast<double>(engine.UnknownValue), 860.66);
    int change = -1;
    for (int i = 0; i < rows.Count(); ++i)
        if (rows[i]->Kind == ckRateChange) change = i;
    ASSERT_GT(change, 0);
    EXPECT_EQ(rows[change]->Date, D(2024, 7, 1));
    // June's month accrues at 1 % on the rate-change row; the payment of the same day accrues nothing;
    // August's month accrues at 0.5 %.
    EXPECT_NEAR(static_cast<double>(rows[change]->InterestAccrued), static_cast<double>(rows[change - 1]->Balance) * 0.01, 0.006);
    EXPECT_EQ(rows[change + 1]->Date, D(2024, 7, 1));
    EXPECT_NEAR(static_cast<double>(rows[change + 1]->InterestAccrued), 0, 1e-9);
    EXPECT_NEAR(static_cast<double>(rows[change + 2]->InterestAccrued), static_cast<double>(rows[change + 1]->Balance) * 0.005, 0.006);
    EXPECT_NEAR(static_cast<double>(rows[13]->Balance), 0, 1e-9);
}

TEST(CashScheduleNormal, UnknownCountBeforeALumpSumStopsWhereTheBalanceWouldTurn) {
    // Payments of 100 a month on 1,000 until a closing payment a year later: the series stops before
    // it would overpay.
    TCashInputsList list;
    AddEvent(list, ckLoan, 1000, D(2024, 1, 1));
    AddEvent(list, ckPayment, 100, D(2024, 2, 1), -1, true);
    AddEvent(list, ckPayment, 0, D(2025, 1, 1));
    TCash_Schedule_Normal engine;
    Calc(engine, list, 0.12);
    // Spreadsheet: -FV(1 %, 10, -100, 1000) = 58.36 left after ten payments, 58.94 - 100 = -41.06 after
    // eleven; the count whose balance is nearer zero stands.
    EXPECT_EQ(engine.TotalPeriods, 11);
}

// ---- special series solving their unknown payment ----

namespace {

// The level first payment of 10,000 at 1 % a month over 24 monthly payments whose k-th payment is
// weight(k) times the first: 10,000 / sum of weight(k) / 1.01^k (present value of the pattern).
double PatternPayment(const std::function<double(int)>& weight) {
    double units = 0;
    for (int k = 1; k <= 24; ++k) units += weight(k) / std::pow(1.01, k);
    return 10000 / units;
}

}  // namespace

TEST(CashScheduleSeries, UnknownPaymentOfSteppedAndSkippingSeries) {
    struct TCase {
        const char* Name;
        std::uint8_t Kind;
        std::function<void(TSpecialSeriesClass&)> Set;
        std::function<double(int)> Weight;  // of the k-th payment, 1 = the solved payment
    };
    const TCase cases[] = {
        // A graduated payment: 5 % more from the second year.
        {"percent step", skPercentStep, [](TSpecialSeriesClass& s) { s.StepPercent = 0.05; s.StepPercentEvery = 12; },
         [](int k) { return k > 12 ? 1.05 : 1.0; }},
        // Nine payments made, three skipped (a school year), nothing paid in the skipped months.
        {"skip", skSkipSeries, [](TSpecialSeriesClass& s) { s.NumToMake = 9; s.NumToSkip = 3; s.SkipAmount = 0; },
         [](int k) { return (k - 1) % 12 < 9 ? 1.0 : 0.0; }},
        // No payment in July and August; payments run February 2024 to January 2026.
        {"monthly skip", skMonthlySkip, [](TSpecialSeriesClass& s) { s.SkipMonths[6] = s.SkipMonths[7] = true; },
         [](int k) { const int month = k % 12 + 1; return month == 7 || month == 8 ? 0.0 : 1.0; }},
    };
    for (const TCase& c : cases) {
        TCashInputsList list;
        MonthlyLoan(list, 10000, 0, 24, true);
        list[1]->SpecialKind = c.Kind;
        list[1]->Special = std::make_unique<TSpecialSeriesClass>();
        c.Set(*list[1]->Special);
        TCash_Schedule_Normal engine;
        Calc(engine, list, 0.12);
        const double expected = PatternPayment(c.Weight);
        EXPECT_NEAR(static_cast<double>(engine.UnknownValue), expected, 0.006) << c.Name;
        TTransactionsList rows;
        engine.GetTransactions(&rows);
        ASSERT_EQ(rows.Count(), 25) << c.Name;
        for (int k = 1; k < 24; ++k)
            EXPECT_NEAR(static_cast<double>(rows[k]->Payment), std::round(expected * c.Weight(k) * 100) / 100, 0.011)
                << c.Name << " payment " << k;
        EXPECT_NEAR(static_cast<double>(rows[24]->Balance), 0, 1e-9) << c.Name;
        EXPECT_NEAR(static_cast<double>(rows[24]->Payment), expected * c.Weight(24), 0.5) << c.Name;
    }
}

// ---- prepaid principal ----

// Each payment is followed on its day by the principal of the plain schedule's next payment. Checked
// against cents tables worked here: the plain 12 x 888.49 (PMT(1 %, 12, 10000)) schedule, then the
// accelerated balance, 1 % interest on it rounded, less 888.49 and that next principal.
TEST(CashScheduleNormal, PrepaidPrincipalFollowsEachPaymentWithTheNextPrincipal) {
    TCashInputsList list;
    MonthlyLoan(list, 10000, 0, 12, true);
    TCash_Schedule_Normal engine;
    engine.AccelerationMethod = 2;
    Calc(engine, list, 0.12);
    EXPECT_NEAR(static_cast<double>(engine.UnknownValue), 888.49, 1e-9);
    long long plain = 1000000, principal[13] = {};
    for (int k = 1; k <= 12; ++k) {
        principal[k] = 88849 - (plain + 50) / 100;
        plain -= principal[k];
    }
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_GE(rows.Count(), 13);
    long long balance = 1000000;
    for (int k = 1; k <= 6; ++k) {
        const TTransactionClass& pay = *rows[2 * k - 1];
        const TTransactionClass& extra = *rows[2 * k];
        EXPECT_EQ(pay.Date, extra.Date) << k;
        EXPECT_NEAR(static_cast<double>(extra.Payment), principal[k + 1] / 100.0, 1e-9) << k;
        balance += (balance + 50) / 100 - 88849 - principal[k + 1];
        EXPECT_NEAR(static_cast<double>(extra.Balance), balance / 100.0, 1e-6) << k;
    }
    // 127.20 is left after six months: the seventh payment repays the loan, five months early.
    EXPECT_EQ(balance, 12720);
    EXPECT_LT(static_cast<double>(rows[13]->Balance), 0);
    EXPECT_LT(engine.TotalInterest, 888.49L * 12 - 10000);
}

// ---- taxable, tax on each year's interest ----

// Each December the year's interest is taxed and the tax leaves the balance; other months carry none.
// Checked against a cents table worked here: interest = balance x 1 % rounded, 500 paid a month.
TEST(CashScheduleTaxable, TaxOnEachYearsInterestInDecember) {
    TCashInputsList list;
    MonthlyLoan(list, 10000, 500, 24, false);
    TCash_Schedule_Normal_Taxable engine;
    engine.TaxMode = 1;
    engine.TaxRate = 0.5;
    engine.RoundingOption = roOpenBalance;
    Calc(engine, list, 0.12);
    TTaxTransactionsList rows;
    engine.GetTransactions(&rows);
    ASSERT_EQ(rows.Count(), 25);
    double balance = 10000, yearInterest = 0, totalTax = 0;
    for (int k = 1; k <= 24; ++k) {
        const double interest = std::round(balance * 100 * 0.01) / 100;
        balance = std::round((balance + interest - 500) * 100) / 100;
        yearInterest += interest;
        const TTaxTransactionClass& r = *rows.Tax(k);
        EXPECT_NEAR(static_cast<double>(r.InterestAccrued), interest, 1e-9) << k;
        if (date_math::Decode(r.Date).Month == 12) {
            EXPECT_NEAR(r.Tax, -0.5 * yearInterest, 1e-9) << k;
            balance -= 0.5 * yearInterest;
            totalTax -= 0.5 * yearInterest;
            yearInterest = 0;
        } else {
            EXPECT_EQ(r.Tax, 0) << k;
        }
        EXPECT_NEAR(static_cast<double>(r.Balance), balance, 1e-6) << k;
    }
    EXPECT_NEAR(engine.TotalTax, totalTax, 1e-6);
}

// A balloon row closing what the payments leave is a taxable row like the others: the pass writes the last
// row's tax columns, which a plain row has no room for.
TEST(CashScheduleTaxable, ABalloonRowCarriesTheTaxColumns) {
    for (bool keepOverpaid : {true, false}) {
        TCashInputsList list;
        MonthlyLoan(list, 10000, 400, 24, false);
        TCash_Schedule_Normal_Taxable engine;
        engine.TaxRate = 0.25;
        engine.RoundingOption = roBalloon;
        engine.KeepOverpaidRows = keepOverpaid;
        Calc(engine, list, 0.12);
        ASSERT_EQ(engine.Rows->Count(), 26) << keepOverpaid;
        for (int i = 0; i < engine.Rows->Count(); ++i)
            EXPECT_NE(dynamic_cast<const TTaxTransactionClass*>((*engine.Rows)[i]), nullptr) << i;
        TTaxTransactionsList rows;
        engine.GetTransactions(&rows);
        const TTaxTransactionClass& balloon = *rows.Tax(25);
        const TTaxTransactionClass& before = *rows.Tax(24);
        // 400 a month does not repay 10,000 at 1 % a month in two years: the balloon pays the rest.
        EXPECT_GT(balloon.Payment, 400);
        EXPECT_EQ(balloon.Balance, 0);
        if (keepOverpaid) {
            EXPECT_EQ(balloon.NetCashFlow, 0);  // the summary row is the one before it
        } else {
            EXPECT_DOUBLE_EQ(balloon.NetCashFlow, before.NetCashFlow - static_cast<double>(balloon.Payment));
            EXPECT_DOUBLE_EQ(balloon.Tax, balloon.NetCashFlow * 0.25);
            EXPECT_DOUBLE_EQ(balloon.AfterTaxCashFlow, balloon.NetCashFlow - balloon.Tax);
        }
    }
}

// Points paid with origination are the loan row's payment; the APR counts them once: 100,000 with one
// point and 2,000 of fees is 97,000 financed, 12 x RATE(360, -599.55, 97000) = 6.2865 %.
TEST(CashScheduleAPR, PointsWithOriginationCountOnce) {
    TCashInputsList list;
    AddEvent(list, ckLoan, 100000, D(2007, 4, 1));
    AddEvent(list, ckPayment, 599.55, D(2007, 5, 1), 360);
    TCash_Schedule_Normal engine;
    engine.PointsRate = 0.01L;
    engine.PointsMethod = 1;
    engine.PrepaidFinanceCharges = 2000;
    Calc(engine, list, 0.06);
    ASSERT_TRUE(engine.APRAvailable);
    EXPECT_NEAR(static_cast<double>(engine.APR), 6.2865, 0.0005);
}

// ---- a trailing count after events that make several rows ----

namespace {

struct TTrailing {
    int Count = 0;            // the solved count of the trailing series
    double BalanceBefore = 0;  // balance of the row just before its first occurrence
    double LastPayment = 0;
    double FinalBalance = 0;
};

// Solves the last event's count and reads the balance the series starts from.
TTrailing SolveTrailing(TCashInputsList& list, long double rate) {
    const TDateTime first = list.Last()->Date;
    TCash_Schedule_Normal engine;
    Calc(engine, list, rate);
    TTransactionsList rows;
    engine.GetTransactions(&rows);
    TTrailing t;
    t.Count = engine.TotalPeriods;
    for (int i = 1; i < rows.Count(); ++i)
        if (rows[i]->Date == first && rows[i]->Kind == ckPayment) {
            t.BalanceBefore = static_cast<double>(rows[i - 1]->Balance);
            break;
        }
    t.LastPayment = static_cast<double>(rows.Last()->Payment);
    t.FinalBalance = static_cast<double>(rows.Last()->Balance);
    return t;
}

// The same series on its own: a schedule that opens on 1 Jan 2025 at the balance the series starts from.
TTrailing OpenAt(double balance, long double rate, double payment) {
    TCashInputsList list;
    AddEvent(list, ckLoan, balance, D(2025, 1, 1));
    AddEvent(list, ckPayment, payment, D(2025, 2, 1), -1, true);
    return SolveTrailing(list, rate);
}

}  // namespace

// 10,000 at 8 % with 12 monthly payments of 313.36, then 10 % and 313.36 a month until repaid:
// FV(8 %/12, 12, -313.36, 10000) = 6,928.69 unrounded, 6,928.68 with each row's interest rounded;
// NPER(10 %/12, -313.36, 6928.68) = 24.54, so 24 full payments and a last one of what is left.
TEST(CashScheduleTrailingCount, AfterARateChangeCountsFromTheBalanceBeforeTheSeries) {
    const double i8 = 0.08 / 12, i10 = 0.10 / 12;
    const double fv = 10000 * std::pow(1 + i8, 12) - 313.36 * (std::pow(1 + i8, 12) - 1) / i8;
    EXPECT_NEAR(fv, 6928.69, 0.005);
    EXPECT_NEAR(std::log(313.36 / (313.36 - 6928.68 * i10)) / std::log(1 + i10), 24.54, 0.005);
    // Month by month, each interest rounded to the cent.
    double balance = 6928.68, last = 0;
    int payments = 0;
    while (balance > 0.005) {
        const double owed = balance + std::round(balance * i10 * 100) / 100;
        last = std::min(313.36, owed);
        balance = std::round((owed - last) * 100) / 100;
        ++payments;
    }
    EXPECT_EQ(payments, 25);
    EXPECT_NEAR(last, 169.71, 0.005);

    TCashInputsList list;
    AddEvent(list, ckLoan, 10000, D(2024, 1, 1));
    AddEvent(list, ckPayment, 313.36, D(2024, 2, 1), 12);
    AddEvent(list, ckRateChange, 0.10, D(2025, 1, 1));
    AddEvent(list, ckPayment, 313.36, D(2025, 2, 1), -1, true);
    const TTrailing t = SolveTrailing(list, 0.08);
    EXPECT_NEAR(t.BalanceBefore, 6928.68, 1e-9);
    EXPECT_EQ(t.Count, 25);
    EXPECT_NEAR(t.LastPayment, 169.71, 1e-9);
    EXPECT_NEAR(t.FinalBalance, 0, 1e-9);

    const TTrailing alone = OpenAt(6928.68, 0.10, 313.36);
    EXPECT_EQ(alone.Count, t.Count);
    EXPECT_NEAR(alone.LastPayment, t.LastPayment, 1e-9);
}

// A skipped and a stepped series and a rate change before the unknown count: each of those events makes
// several rows, and the count is still that of the series started on its own from the balance it meets.
TEST(CashScheduleTrailingCount, AfterSkippedAndSteppedSeriesMatchesTheSeriesOnItsOwn) {
    TCashInputsList list;
    AddEvent(list, ckLoan, 10000, D(2024, 1, 1));
    TCashInputClass* skip = AddEvent(list, ckPayment, 400, D(2024, 2, 1), 6);
    skip->SpecialKind = skSkipSeries;
    skip->Special = std::make_unique<TSpecialSeriesClass>();
    skip->Special->NumToMake = 2;
    skip->Special->NumToSkip = 1;
    skip->Special->RegularAmountText = "400";
    TCashInputClass* step = AddEvent(list, ckPayment, 300, D(2024, 8, 1), 6);
    step->SpecialKind = skAmountStep;
    step->Special = std::make_unique<TSpecialSeriesClass>();
    step->Special->StepAmount = 25;
    step->Special->StepAmountEvery = 2;
    AddEvent(list, ckRateChange, 0.10, D(2025, 1, 1));
    AddEvent(list, ckPayment, 313.36, D(2025, 2, 1), -1, true);
    const TTrailing t = SolveTrailing(list, 0.08);
    ASSERT_GT(t.BalanceBefore, 313.36);
    EXPECT_NEAR(t.FinalBalance, 0, 1e-9);
    const TTrailing alone = OpenAt(t.BalanceBefore, 0.10, 313.36);
    EXPECT_EQ(alone.Count, t.Count);
    EXPECT_NEAR(alone.LastPayment, t.LastPayment, 1e-9);
}

// ---- every figure of a set of schedules, byte for byte ----
//
// The engine's figures are shown, saved and compared by users between versions: a change of the code that
// moves any extended figure by one bit, or the sign of a zero, changes these digests. Each digest is of
// every field of every row (the extended figures' ten bytes) and of the results, in one fixed order.

namespace {

// A digest of bytes (FNV-1a).
struct TDigest {
    std::uint64_t H = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) H = (H ^ b[i]) * 1099511628211ull;
    }
    void Ext(long double v) { Bytes(&v, 10); }  // the value's ten bytes: sign of zero and NaN payload included
    template <class I> void Int(I v) { const std::int64_t w = v; Bytes(&w, sizeof w); }
    void Dbl(double v) { Bytes(&v, sizeof v); }
};
inline void DigestRow(TDigest& d, const TTransactionClass& r) {
    d.Dbl(r.Date); d.Dbl(r.PeriodEndDate);
    d.Int(r.RowIndex); d.Int(r.OddDays); d.Int(r.RateUnknown); d.Int(r.PmtFreq); d.Int(r.CmpFreq); d.Int(r.Kind);
    d.Int(r.SpecialKind); d.Int(r.ExactDays); d.Int(r.UnknownRow); d.Int(r.AmountGiven); d.Int(r.IsExtraPmt);
    d.Int(r.Extra32); d.Int(r.InputRow);
    for (long double v : {r.Payment, r.Advance, r.Principal, r.InterestAccrued, r.InterestPaid, r.UnpaidInterest,
                          r.PrincipalBalance, r.NetChange, r.Balance, r.AnnualRate, r.PeriodicRate, r.DailyRate, r.Extra1})
        d.Ext(v);
    for (double v : {r.Periods, r.TotalPayments, r.TotalAdvances, r.TotalPrincipal, r.TotalInterest}) d.Dbl(v);
    d.Bytes(r.PmtNoYr.data(), r.PmtNoYr.size());
}
inline void DigestResults(TDigest& d, const TCash_Schedule_Base& s) {
    for (long double v : {s.APR, s.AnnualRate, s.FirstAmount, s.UnknownValue, s.FinalBalance, s.SummaryBalance,
                          s.EndUnpaidInterest, s.TotalPrincipal, s.TotalPayments, s.TotalInterest, s.OddDaysInterest,
                          s.PerDiem, s.PointsAmount})
        d.Ext(v);
    d.Int(s.TotalPeriods); d.Int(s.DaysFirstPmtToLast); d.Int(s.FirstPeriodKind); d.Int(s.HeldOddDays);
    d.Dbl(s.PeriodsTotal);
    for (int i = 0; i < s.Rows->Count(); ++i) DigestRow(d, *(*s.Rows)[i]);
}

// The schedules of the digests: every method, the common frequencies, odd days, rate changes and each
// kind of unknown.
inline std::unique_ptr<TCash_Schedule_Base> GoldenSchedule(int k, TCashInputsList& l) {
    auto add = [&l](std::uint8_t kind, double amount, TDateTime date, int count, bool unknown, std::uint8_t freq) {
        AddEvent(l, kind, amount, date, count, unknown, freq);
    };
    std::unique_ptr<TCash_Schedule_Base> s;
    long double rate = 0.06L;
    bool rateUnknown = false;
    std::uint8_t cmp = 6;
    int year = 360;
    switch (k) {
        case 0:  // a 30-year loan, its payment solved
            s = CreateCashSchedule(0);
            add(ckLoan, 100000, D(2024, 1, 1), 1, false, 6);
            add(ckPayment, 0, D(2024, 2, 1), 360, true, 6);
            break;
        case 1:  // the payment given, the last one closing the balance
            s = CreateCashSchedule(0);
            add(ckLoan, 100000, D(2024, 1, 1), 1, false, 6);
            add(ckPayment, 599.55, D(2024, 2, 1), 360, false, 6);
            break;
        case 2:  // ten years of daily payments
            s = CreateCashSchedule(0);
            add(ckLoan, 100000, D(2024, 1, 1), 1, false, 1);
            add(ckPayment, 0, D(2024, 1, 2), 3600, true, 1);
            cmp = 1;
            year = 365;
            break;
        case 3:  // a long first period and two rate changes, payments on the 31st
            s = CreateCashSchedule(0);
            add(ckLoan, 200000, D(2023, 5, 17), 1, false, 6);
            add(ckPayment, 0, D(2023, 7, 31), 24, true, 6);
            add(ckRateChange, 0.075, D(2025, 6, 30), 1, false, 6);
            add(ckPayment, 0, D(2025, 7, 31), 48, true, 6);
            add(ckRateChange, 0.05, D(2029, 6, 30), 1, false, 6);
            add(ckPayment, 0, D(2029, 7, 31), 120, true, 6);
            break;
        case 4:  // the rate solved
            s = CreateCashSchedule(0);
            add(ckLoan, 100000, D(2024, 1, 1), 1, false, 6);
            add(ckPayment, 599.55, D(2024, 2, 1), 360, false, 6);
            rate = 0;
            rateUnknown = true;
            break;
        case 5:  // the count solved, weekly
            s = CreateCashSchedule(0);
            add(ckLoan, 20000, D(2024, 1, 3), 1, false, 2);
            add(ckPayment, 95, D(2024, 1, 10), -1, true, 2);
            year = 365;
            cmp = 2;
            break;
        case 6:  // U.S. Rule, a short first period
            s = CreateCashSchedule(1);
            add(ckLoan, 50000, D(2024, 1, 20), 1, false, 6);
            add(ckPayment, 0, D(2024, 2, 1), 120, true, 6);
            break;
        case 7:  // Canadian, semiannual compounding, quarterly payments
            s = CreateCashSchedule(2);
            static_cast<TCash_Schedule_Canadian&>(*s).SetCompounding(10);
            add(ckLoan, 300000, D(2024, 3, 1), 1, false, 8);
            add(ckPayment, 0, D(2024, 6, 1), 100, true, 8);
            cmp = 10;
            year = 365;
            break;
        case 8:  // Rule of 78s
            s = CreateCashSchedule(3);
            add(ckLoan, 8000, D(2024, 1, 1), 1, false, 6);
            add(ckPayment, 0, D(2024, 2, 1), 36, true, 6);
            rate = 0.12L;
            break;
        case 9: {  // taxable, yearly tax on the interest
            auto t = std::make_unique<TCash_Schedule_Normal_Taxable>();
            t->TaxMode = 1;
            t->TaxRate = 0.25;
            t->InflationRate = 0.03;
            s = std::move(t);
            add(ckLoan, 100000, D(2024, 1, 1), 1, false, 6);
            add(ckPayment, 0, D(2024, 2, 1), 120, true, 6);
            break;
        }
        default:  // a balloon row for the rounding left over, from the 30th
            s = CreateCashSchedule(0);
            s->RoundingOption = roBalloon;
            add(ckLoan, 100000, D(2024, 1, 30), 1, false, 6);
            add(ckPayment, 599.00, D(2024, 2, 29), 360, false, 6);
            break;
    }
    s->Setup(&l, rateUnknown, rate, cmp, year, false);
    s->Calculate();
    return s;
}

}  // namespace

TEST(CashScheduleGolden, EveryFigureOfEverySchedule) {
    const std::uint64_t expected[] = {
            0xa35622946250b9ccull, 0xcfd8a01665073902ull, 0x7c2f6de480328025ull, 0xeccb4aa7736a4a9eull,
            0x1b4c8a34eb777979ull, 0x32a6c5c4f75708c9ull, 0xbce51cc5c4c399c7ull, 0xf50c77d5badae89full,
            0x8fd439f2afa9deb4ull, 0x86f0a17f26bcbeb3ull, 0x3106a46f02556a40ull};
    const int rows[] = {361, 361, 3601, 195, 361, 242, 121, 101, 37, 121, 362};
    for (int k = 0; k < 11; ++k) {
        TCashInputsList list;
        const auto s = GoldenSchedule(k, list);
        TDigest d;
        DigestResults(d, *s);
        EXPECT_EQ(s->Rows->Count(), rows[k]) << "schedule " << k;
        EXPECT_EQ(d.H, expected[k]) << "schedule " << k;
    }
    // The figures a spreadsheet gives the first: PMT(0.5 %, 360, -100000) = 599.55 to the cent.
    TCashInputsList list;
    const auto s = GoldenSchedule(0, list);
    EXPECT_EQ(s->UnknownValue, 599.55L);
}

// ---- a last series held folded ----
//
// The plain method holds a regular monthly last series as one event. Each schedule here runs twice: as
// entered, and with an interest record attached to the series, which the engine reads nothing of but
// which keeps the series from being folded. Every result, row and event figure must agree, whether the
// list is read after Setup, after Solve or after Calculate.

namespace {

void DigestEvents(TDigest& d, TCashInputsList& l) {
    d.Int(l.Count());
    for (int i = 0; i < l.Count(); ++i) {
        const TCashInputClass& e = *l[i];
        d.Int(e.Count); d.Int(e.Unknown); d.Int(e.RateUnknown); d.Int(e.AmountGiven); d.Int(e.Kind);
        d.Int(e.PmtFreq); d.Int(e.CmpFreq); d.Int(e.SpecialKind); d.Int(e.UnknownAsEntered); d.Int(e.ExactDays);
        d.Int(e.EndOfMonth); d.Dbl(e.Amount); d.Dbl(e.Date); d.Dbl(e.EndDate); d.Int(e.Periods); d.Int(e.OddDays);
        d.Ext(e.PeriodicRate); d.Ext(e.DailyRate); d.Int(e.AnchorDay); d.Int(e.InputRow);
    }
    d.Int(l.DateMath.AnchorDay); d.Int(l.DateMath.MonthEndFollowing); d.Dbl(l.DateMath.BaseDate);
}

struct TFoldCase {
    const char* name;
    TDateTime loanDate, firstPayment;
    int count;
    double payment;  // 0: solved
    bool rateUnknown;
    std::function<void(TCashInputsList&)> before;  // events between the loan and the last series
    std::function<void(TCash_Schedule_Base&)> options;
    std::uint8_t cmp = 6;
};

enum TFoldStage { fsSetup, fsSolve, fsCalculate };

// The digest of a case at a stage; whether the series was held folded after Setup.
std::uint64_t RunFoldCase(const TFoldCase& c, bool attach, TFoldStage stage, bool& folded) {
    TCashInputsList l;
    AddEvent(l, ckLoan, 100000, c.loanDate, 1, false, 6)->CmpFreq = c.cmp;
    if (c.before) c.before(l);
    TCashInputClass* series = AddEvent(l, ckPayment, c.payment, c.firstPayment, c.count, c.payment == 0, 6);
    series->CmpFreq = c.cmp;
    series->EndDate = TcalcDateMathEx::AddMonths(c.count - 1, 0, c.firstPayment);
    if (attach) series->IntBal = std::make_unique<TInt_Bal_Class>();
    auto s = CreateCashSchedule(0);
    if (c.options) c.options(*s);
    TDigest d;
    try {
        s->Setup(&l, c.rateUnknown, c.rateUnknown ? 0 : 0.06L, c.cmp, 360, false);
        folded = l.FoldedIndex() >= 0;
        if (stage == fsSolve) s->Solve();
        if (stage == fsCalculate) s->Calculate();
        if (stage != fsSetup) DigestResults(d, *s);
        // The engine's calculator is left on the dates it last stepped: the APR's periods read its rules.
        d.Int(s->DateMath.AnchorDay); d.Int(s->DateMath.MonthEndFollowing); d.Dbl(s->DateMath.BaseDate);
        d.Int(s->LastIndex); d.Int(s->FirstPmtIndex);
    } catch (const ECashScheduleException& e) {
        d.Int(e.Code());
    }
    DigestEvents(d, l);
    return d.H;
}

}  // namespace

TEST(CashScheduleFoldedSeries, EveryFigureAsTheExpandedSeriesGives) {
    const TDateTime jan1 = D(2024, 1, 1), feb1 = D(2024, 2, 1);
    auto rateChangeAndSeries = [](TCashInputsList& l) {
        AddEvent(l, ckPayment, 800, D(2024, 2, 1), 24);
        AddEvent(l, ckRateChange, 0.075, D(2026, 1, 15));
    };
    const TFoldCase cases[] = {
            {"payment solved", jan1, feb1, 360, 0, false, {}, {}},
            {"payment given, the last one closing the balance", jan1, feb1, 360, 599.55, false, {}, {}},
            {"rate solved", jan1, feb1, 360, 599.55, true, {}, {}},
            {"long first period, its odd days paid with the first payment", D(2024, 1, 10), D(2024, 3, 1), 120, 0,
             false, {}, [](TCash_Schedule_Base& s) { s.OddDaysInterestPaid = 2; }},
            {"long first period, the payment given", D(2024, 1, 10), D(2024, 3, 1), 120, 1200, false, {},
             [](TCash_Schedule_Base& s) { s.OddDaysInterestPaid = 2; }},
            {"short first period charged as odd days", D(2024, 1, 20), D(2024, 2, 5), 120, 0, false, {},
             [](TCash_Schedule_Base& s) { s.ShortPeriodMethod = 1; }},
            {"overpaid rows trimmed", jan1, feb1, 360, 1500, false, {},
             [](TCash_Schedule_Base& s) { s.KeepOverpaidRows = false; }},
            {"a balloon row for the rounding", D(2024, 1, 30), D(2024, 2, 27), 360, 599.00, false, {},
             [](TCash_Schedule_Base& s) { s.RoundingOption = roBalloon; }},
            {"the loan rounded", jan1, feb1, 360, 0, false, {},
             [](TCash_Schedule_Base& s) { s.RoundingOption = roFirstLoan; }},
            {"an open balance", jan1, feb1, 360, 600, false, {},
             [](TCash_Schedule_Base& s) { s.RoundingOption = roOpenBalance; }},
            {"half-monthly acceleration", jan1, feb1, 360, 0, false, {},
             [](TCash_Schedule_Base& s) { s.AccelerationMethod = 1; }},
            {"prepaid principal", jan1, feb1, 120, 0, false, {},
             [](TCash_Schedule_Base& s) { s.AccelerationMethod = 2; }},
            {"points added to the loan", jan1, feb1, 360, 0, false, {},
             [](TCash_Schedule_Base& s) {
                 s.PointsRate = 0.02L;
                 s.PointsMethod = 3;
             }},
            {"a series and a rate change before the last", jan1, D(2026, 2, 1), 120, 0, false, rateChangeAndSeries, {}},
            {"an extra payment entered before the series it falls in, sorted and merged", jan1, feb1, 60, 0, false,
             [](TCashInputsList& l) { AddEvent(l, ckPayment, 100, D(2024, 6, 15)); }, {}},
            {"a time of day on the first payment", jan1, feb1 + 0.75, 360, 0, false, {}, {}},
            {"the longest series a count holds", jan1, feb1, 32767, 0, false, {}, {}},
            {"quarterly compounding", jan1, feb1, 360, 0, false, {}, {}, 8},
            {"daily simple interest", jan1, feb1, 360, 0, false, {}, {}, 12},
    };
    for (const TFoldCase& c : cases) {
        for (TFoldStage stage : {fsSetup, fsSolve, fsCalculate}) {
            bool folded = false, attachedFolded = true;
            const std::uint64_t plain = RunFoldCase(c, false, stage, folded);
            const std::uint64_t attached = RunFoldCase(c, true, stage, attachedFolded);
            EXPECT_TRUE(folded) << c.name;
            EXPECT_FALSE(attachedFolded) << c.name;
            EXPECT_EQ(plain, attached) << c.name << ", stage " << stage;
        }
    }
}

TEST(CashScheduleFoldedSeries, ReadersSeeEveryOccurrence) {
    TCashInputsList l;
    MonthlyLoan(l, 100000, 0, 360, true);
    TCash_Schedule_Normal s;
    s.Setup(&l, false, 0.06L, 6, 360, false);
    s.Calculate();
    ASSERT_GE(l.FoldedIndex(), 0);
    // A copy reads the list as every reader does: one event a payment, each a month after the one before.
    TCashInputsList copy;
    l.CopyTo(&copy);
    EXPECT_EQ(l.FoldedIndex(), -1);
    ASSERT_EQ(copy.Count(), 361);
    for (int k = 1; k <= 360; ++k) {
        const TCashInputClass& e = *copy[k];
        EXPECT_EQ(e.Count, 1);
        EXPECT_EQ(e.Date, TcalcDateMathEx::AddMonths(k, 0, D(2024, 1, 1))) << k;
        EXPECT_EQ(e.Periods, 1);
        EXPECT_EQ(e.OddDays, 0);
        // PMT(0.5 %, 360, -100000) = 599.55; the last payment closes what the cents leave.
        EXPECT_EQ(e.Amount, k < 360 ? 599.55 : static_cast<double>(s.Rows->Last()->Payment)) << k;
    }
    // Cleared, the list holds nothing folded: a new list built in it is read as entered.
    l.Clear();
    MonthlyLoan(l, 100000, 0, 360, true);
    s.Setup(&l, false, 0.06L, 6, 360, false);
    ASSERT_GE(l.FoldedIndex(), 0);
    l.Clear();
    EXPECT_EQ(l.FoldedIndex(), -1);
    AddEvent(l, ckLoan, 1000, D(2024, 1, 1));
    EXPECT_EQ(l.Count(), 1);
}
