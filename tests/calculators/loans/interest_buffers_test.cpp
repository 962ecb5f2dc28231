/*
 * Checks four loan calculators (interest on a term, equivalent rates, present value of an amount,
 * return on investment) against hand-worked and spreadsheet figures. Most tests fill a buffer's
 * TransferRec, call Calculate and read the results from the same record, so inputs must be set
 * before the call and earlier results stay there for the next one. Others carry a buffer on to its
 * clipboard text, to a KeyStore and back, or to a printed page. Choices are set by list position:
 * for compounding 0 is continuous, 1 daily, 6 monthly, 11 annual and 12 exact/simple; for the year
 * length 0 is 360 and 2 is 365. Rates are percentages, so 12 means 12 %.
 */
#include <cmath>
#include <map>
#include <utility>
#include <functional>

#include <gtest/gtest.h>

#include "calculators/loans/interest_buffers.h"
#include "platform/coded_exception.h"
#include "platform/page_writer.h"
#include "platform/text_format.h"
#include "tests/support/key_store.h"
#include "tests/support/format_settings.h"
#include "tests/support/raised_code.h"

namespace {
// The expected texts below hold dollar signs, comma thousands and month-first dates, so they
// depend on the United States formats of the base fixture.
class InterestBuffers : public UnitedStatesFormatsTest {};

// Needs a real calendar date, because the result of encodeDate is dereferenced without a test.
// Subtracting two of these values gives days: 2024-02-15 less 2024-01-01 is 45.
TDateTime Day(int y, int m, int d) { return *platform::text::encodeDate(y, m, d); }


// Turns a raising call into a number, so a table-driven loop can compare the code and then go on
// to inspect the record that the call left behind.
int CodeOf(const std::function<void()>& f) { return RaisedCode(f); }

// Picks item `index` of a record's drop-down, with its text, as the window hands a choice over.
void Choose(TChoiceField& c, int index)
{
    c.Index = index;
    // A position outside the list throws here through at(), a negative one included, since the
    // cast makes it a huge unsigned number.
    c.Text = c.List.at(static_cast<std::size_t>(index));
}

void SetInterest(TbufInterest& b, long double pv, float rate, TDateTime start, TDateTime end, int cmp, int year)
{
    auto& r = b.TransferRec;
    r.PV = pv;
    r.Rate = rate;
    b.SetValue(3, start);  // as the window hands the dates over, with their weekdays
    b.SetValue(4, end);
    // Keeps the day count in step with the dates; a reversed pair gives a negative count.
    r.NumDays = static_cast<int32_t>(end - start);
    Choose(r.CmpPYR, cmp);
    Choose(r.DaysPerYear, year);
}
}  // namespace

// Hand-worked cases: one month compounded, then 14 odd days of simple interest on 1,010.00
// (1010 x 0.12 / 365 x 14 = 4.65); the APY by the Truth-in-Savings formula (1 + I/P)^(365/days) - 1.
TEST_F(InterestBuffers, InterestTermsAndTheirAnnualYield)
{
    // The last two cases span the same 365 days at 10 %. On a 365-day year that earns 100.00; on a
    // 360-day year simple interest is 1000 x 0.10 x 365 / 360 = 101.39.
    struct Case {
        const char* name;
        TDateTime start, end;
        int cmp, year;
        double rate, interest, apy, daily;
    } cases[] = {
        {"monthly with odd days", Day(2024, 1, 1), Day(2024, 2, 15), 6, 2, 12, 14.65, 12.5206, 0.032877},
        {"one year annually", Day(2023, 1, 1), Day(2024, 1, 1), 11, 2, 10, 100.00, 10.0000, 0.027397},
        {"exact/simple on 360 days", Day(2023, 1, 1), Day(2024, 1, 1), 12, 0, 10, 101.39, 10.1390, 0.027778},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TbufInterest b;
        SetInterest(b, 1000, static_cast<float>(c.rate), c.start, c.end, c.cmp, c.year);
        b.Calculate();
        const auto& r = b.TransferRec;
        // The tolerance is far below a cent, so the interest itself must be rounded: the odd days
        // give 4.6488 unrounded, and a result of 14.6488 would fail against 14.65.
        EXPECT_NEAR(static_cast<double>(r.Interest), c.interest, 1e-9);
        EXPECT_NEAR(static_cast<double>(r.FV), 1000 + c.interest, 1e-9);
        // Tight enough to show which interest the yield is built on: the rounded 14.65 over 45
        // days gives 12.5206, while the unrounded 14.6488 would give about 12.5195.
        EXPECT_NEAR(r.APY, c.apy, 5e-5);
        EXPECT_NEAR(r.DailyRate, c.daily, 5e-7);
    }
}

TEST_F(InterestBuffers, InterestEdgesNeverRaise)
{
    TbufInterest b;
    auto& r = b.TransferRec;
    SetInterest(b, 1000, 12, Day(2024, 3, 1), Day(2024, 3, 1), 6, 2);
    // Non-zero values are planted so that the zeros expected below can only come from Calculate
    // writing them, not from a fresh record.
    r.Interest = r.FV = 5;
    b.Calculate();
    EXPECT_EQ(r.Interest, 0);
    // An empty term clears the future value too, rather than repeating the 1,000 amount. The yield
    // must also avoid its usual exponent, 365 / days, which has no value at zero days.
    EXPECT_EQ(r.FV, 0);
    EXPECT_EQ(r.APY, 0);

    // The dates win over a typed count; a reversed term under daily compounding gives negative
    // interest and no yield.
    SetInterest(b, 1000, 12, Day(2024, 3, 31), Day(2024, 3, 1), 1, 2);
    r.NumDays = 7;
    b.Calculate();
    EXPECT_EQ(r.NumDays, -30);
    EXPECT_LT(r.Interest, 0);
    EXPECT_EQ(r.APY, 0);

    // A zero amount earns nothing and has no yield.
    SetInterest(b, 0, 12, Day(2024, 1, 1), Day(2024, 2, 15), 6, 2);
    b.Calculate();
    EXPECT_EQ(r.Interest, 0);
    // With no amount the yield's I/P would be 0/0, so zero has to be chosen as a case of its own.
    EXPECT_EQ(r.APY, 0);
}

TEST_F(InterestBuffers, InterestDaysAndDatesFollowEachOther)
{
    TbufInterest b;
    auto& r = b.TransferRec;
    r.EndDate = Day(2024, 3, 31);
    r.NumDays = -30;
    // The count is negative, yet the start still lands 30 days before the end.
    EXPECT_EQ(b.StartDateFromDays(), Day(2024, 3, 1));
    // The test never sets StartDate up to here, so 30 comes out only if StartDateFromDays has
    // stored March 1 in the record as well as returning it. The order of these two checks
    // therefore matters.
    EXPECT_EQ(b.DaysFromDates(), 30);
    r.NumDays = 45;
    r.StartDate = Day(2024, 1, 1);
    EXPECT_EQ(b.EndDateFromDays(), Day(2024, 2, 15));
    // The lists are filled as soon as the buffer exists, which Choose relies on. The positions
    // used throughout these tests run from 0 to 12, so inserting or reordering an entry would
    // shift their meaning.
    EXPECT_EQ(r.CmpPYR.List.size(), 13u);
    EXPECT_EQ(r.DaysPerYear.List, (std::vector<std::string>{"360", "364", "365"}));
}

TEST_F(InterestBuffers, InterestClipboardText)
{
    TbufInterest b;
    b.SetTitle("Compound & Simple Interest Calculator 1");
    SetInterest(b, 1000, 12, Day(2024, 1, 1), Day(2024, 2, 15), 6, 2);
    b.Calculate();
    // Labels start at the left and values end in one shared column, with each line closed by CR
    // LF. The weekdays appear because SetInterest passes the dates through SetValue.
    EXPECT_EQ(b.ClipboardText(),
              "Compound & Simple Interest Calculator 1\r\n\r\n"
              "Amount?:                                  $1,000.00\r\n"
              "Number of Days? (#):                             45\r\n"
              "Annual Rate?:                              12.0000%\r\n"
              "Start Date?:                      Monday 01/01/2024\r\n"
              "End Date?:                      Thursday 02/15/2024\r\n"
              "Compounding Period?:                        Monthly\r\n"
              "Days In Year?:                                  365\r\n"
              "Interest For Term:                           $14.65\r\n"
              "Future Value:                             $1,014.65\r\n"
              "Annual Percentage Yield (APY):             12.5206%\r\n"
              "Daily Periodic Rate:                      0.032877%\r\n");
}

TEST_F(InterestBuffers, InterestKeepsDatesAndItsOwnOptionKeys)
{
    KeyStore s;
    TbufInterest b;
    SetInterest(b, 1000, 12, Day(2024, 1, 1), Day(2024, 2, 15), 6, 2);
    b.SaveLastCalc(s);
    b.SaveOptions(s);
    // Dates are stored without leading zeros, unlike the 01/01/2024 of the clipboard text.
    EXPECT_EQ(s.texts.at("lStartDateText"), "1/1/2024");
    EXPECT_EQ(s.texts.at("EndDayValue"), "Thursday");
    // The key is matched in full, repeated prefix included, so this pins the exact spelling under
    // which the setting is stored.
    EXPECT_EQ(s.v.count("DefaultlDefaultlDaysPerYearText"), 1u);

    // A second buffer is used so that the dates and the weekday can only have come out of the
    // store.
    TbufInterest back;
    back.LoadLastCalc(s);
    EXPECT_EQ(back.TransferRec.StartDate, Day(2024, 1, 1));
    EXPECT_EQ(back.TransferRec.EndDate, Day(2024, 2, 15));
    EXPECT_EQ(back.TransferRec.StartDay, "Monday");

    // An unreadable stored date fails the read and keeps the record.
    s.texts["lEndDateText"] = "15.02.2024x";
    TbufInterest bad;
    // Copied before the load, so the comparison after the exception shows whether the failed read
    // touched the end date.
    const TDateTime before = bad.TransferRec.EndDate;
    EXPECT_THROW(bad.LoadLastCalc(s), std::exception);
    EXPECT_EQ(bad.TransferRec.EndDate, before);
}

// A first start has nothing stored: present value and return on investment start on today and tomorrow,
// so that the first Calc has a span of one day, not a reversed or empty one.
TEST_F(InterestBuffers, FirstStartDatesAreTodayAndTomorrow)
{
    KeyStore empty;
    TbufPVAmount pv;
    pv.LoadLastCalc(empty);
    // The two dates are compared with each other rather than with a fixed day, so the result does
    // not depend on when the test runs.
    EXPECT_EQ(pv.TransferRec.FVDate, pv.TransferRec.PVDate + 1);
    TbufROI roi;
    roi.LoadLastCalc(empty);
    EXPECT_EQ(roi.TransferRec.EndDate, roi.TransferRec.StartDate + 1);
}

// A spreadsheet's EFFECT(0.12, n) and the continuous e^0.12 - 1.
TEST_F(InterestBuffers, EquivalentRatesMatchTheSpreadsheet)
{
    TbufEquivalentRate b;
    auto& r = b.TransferRec;
    r.NominalRate = 12;
    r.EffectiveRate = 99;  // the nominal rate wins
    r.CmpPYR.Index = 6;
    r.DaysInYear.Index = 2;
    b.Calculate();
    EXPECT_NEAR(r.EffectiveRate, 12.682503, 5e-7);
    // All the "At" rates start from the same nominal 12 %, whatever compounding is chosen: twice a
    // year gives 1.06 x 1.06 - 1 = 12.36 %, and twelve times a year 1.01^12 - 1 = 12.6825 %.
    EXPECT_NEAR(r.AtAnnual, 12, 1e-9);
    EXPECT_NEAR(r.AtSemiAnnual, 12.36, 1e-9);
    EXPECT_NEAR(r.AtMonthly, 12.682503, 5e-7);
    EXPECT_NEAR(r.AtDaily, 12.747462, 5e-7);
    EXPECT_NEAR(r.PeriodicRate, 1, 1e-9);
    EXPECT_NEAR(r.DailyRate, 12.0 / 365, 1e-12);

    // Back from the effective rate: NOMINAL(0.12682503, 12) = 12 %; a negative nominal rate is the unknown too.
    r.NominalRate = -1;
    // Works from the effective rate that the previous Calculate left in the record, 12.682503, so
    // this step cannot be moved ahead of that one.
    b.Calculate();
    EXPECT_NEAR(r.NominalRate, 12, 1e-5);

    // From here on just the Index changes and the results must follow it, so the calculation goes
    // by position and not by the choice's text. Continuous compounding has no period, hence the
    // zero daily and periodic rates below.
    r.CmpPYR.Index = 0;
    r.NominalRate = 12;
    b.Calculate();
    EXPECT_NEAR(r.EffectiveRate, 12.749685, 5e-7);
    EXPECT_EQ(r.DailyRate, 0);
    EXPECT_EQ(r.PeriodicRate, 0);

    // Without compounding the effective rate equals the nominal one and there is no periodic rate,
    // but a daily rate remains, now on the 360-day year: 12 / 360 = 0.0333.
    r.CmpPYR.Index = 12;
    r.DaysInYear.Index = 0;
    b.Calculate();
    EXPECT_NEAR(r.EffectiveRate, 12, 1e-12);
    EXPECT_EQ(r.PeriodicRate, 0);
    EXPECT_NEAR(r.DailyRate, 12.0 / 360, 1e-12);
    EXPECT_NEAR(r.AtDaily, 100 * (std::pow(1 + 0.12 / 360, 360) - 1), 1e-9);  // the chosen year length

    // With both rates zero there is nothing to solve from; the result is zeros, not an error, and
    // the daily figure left by the last case must be cleared.
    r.NominalRate = r.EffectiveRate = 0;
    b.Calculate();
    EXPECT_EQ(r.NominalRate, 0);
    EXPECT_EQ(r.AtDaily, 0);
    EXPECT_FALSE(b.Flags.Publishers);
}

TEST_F(InterestBuffers, EquivalentRateClipboardText)
{
    TbufEquivalentRate b;
    b.SetTitle("Equivalent Rates Calculator 1");
    auto& r = b.TransferRec;
    r.NominalRate = 12;
    // The braces build a complete new field, copying the existing list into it before the
    // assignment replaces the old one, so the choices survive.
    r.CmpPYR = {6, "Monthly", r.CmpPYR.List};
    r.DaysInYear = {2, "365", r.DaysInYear.List};
    b.Calculate();
    // The two input rates carry a percent sign, the calculated ones do not; all are shown with
    // five decimals.
    EXPECT_EQ(b.ClipboardText(),
              "Equivalent Rates Calculator 1\r\n"
              "\r\n"
              "Nominal Annual Rate?:                           12.00000%\r\n"
              "Effective Annual Rate?:                         12.68250%\r\n"
              "Compounding Period?:                              Monthly\r\n"
              "Days In Year?:                                        365\r\n"
              "\r\n"
              "Daily Rate:                                       0.03288\r\n"
              "Periodic Rate at this Compounding:                1.00000\r\n"
              "Effective Annual Rate at Various Compoundings\r\n"
              "At Annual Compounding:                           12.00000\r\n"
              "At Semiannual Compounding:                       12.36000\r\n"
              "At Monthly Compounding:                          12.68250\r\n"
              "At Daily Compounding:                            12.74746\r\n");
}

namespace {
// Writes the dates straight into the record instead of going through SetValue as SetInterest does;
// the present value texts show no weekday.
void SetPV(TbufPVAmount& b, double fv, float rate, TDateTime start, TDateTime end, int cmp, int year)
{
    auto& r = b.TransferRec;
    r.FV = fv;
    r.Rate = rate;
    r.PVDate = start;
    r.FVDate = end;
    r.NumDays = static_cast<int32_t>(end - start);
    Choose(r.CmpPYR, cmp);
    Choose(r.DaysPerYear, year);
}
}  // namespace

// PV(0.1, 2, 0, -1000) = 826.45; 1000 / 1.1 = 909.09; 1000 / (1 + 0.1/365)^365 = 904.85; 1000 e^-0.1 = 904.84;
// one month at 1 % and 14 days at 0.12/365 simple: 1000 / 1.01 / (1 + 0.12 x 14 / 365) = 985.56.
TEST_F(InterestBuffers, PresentValuesOfAnAmount)
{
    struct Case {
        const char* name;
        TDateTime start, end;
        int cmp;
        float rate;
        double pv;
    } cases[] = {
        {"annually two years", Day(2020, 1, 1), Day(2022, 1, 1), 11, 10, 826.45},
        {"exact/simple", Day(2023, 1, 1), Day(2024, 1, 1), 12, 10, 909.09},
        {"daily", Day(2023, 1, 1), Day(2024, 1, 1), 1, 10, 904.85},
        {"continuous", Day(2023, 1, 1), Day(2024, 1, 1), 0, 10, 904.84},
        {"monthly with odd days", Day(2024, 1, 1), Day(2024, 2, 15), 6, 12, 985.56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TbufPVAmount b;
        SetPV(b, 1000, c.rate, c.start, c.end, c.cmp, 2);
        b.Calculate();
        // Half a cent of tolerance: the present value has to agree to the cent but is not required
        // to be rounded.
        EXPECT_NEAR(b.TransferRec.PV, c.pv, 0.005);
    }
    TbufPVAmount b;
    SetPV(b, 1000, 10, Day(2020, 1, 1), Day(2022, 1, 1), 11, 2);
    b.Calculate();
    // The span is 731 days, and 731 / 365 = 2.0027 would fail here, so two full calendar years
    // must count as exactly 2.
    EXPECT_NEAR(b.TransferRec.TotalYears, 2.0, 1e-6);
}

// Monthly on a 360-day year from 12/17/2026, the months counted back from an end on the 28th or 29th come
// back to that day after February, and the odd days are those before it:
//   9,400 at 12.125 % to 06/28/2027 (6 months, 11 days): 9400 x ((1 + 0.12125/12)^6 - 1) = 584.47, plus
//   9,984.47 x 0.12125 / 360 x 11 = 36.99, so 621.46; to 06/29/2027 (12 days) 584.47 + 40.35 = 624.82;
//   50,000 at 0.5 % on 06/29/2034 (90 months, 12 days): 50000 / (1 + 0.005/12)^90 / (1 + 0.005 x 12/360)
//   = 48,152.07.
TEST_F(InterestBuffers, OddDaysAfterAShortFebruaryRunToTheEndsOwnDay)
{
    // Six months back from June 28 is December 28, 11 days after the 17th; from June 29 it is
    // December 29, 12 days after. If the shortened February day stuck, the second case would also
    // land on the 28th and give 621.46, so it is the 29th that proves the rule.
    for (const auto& [end, interest] : {std::pair{Day(2027, 6, 28), 621.46}, std::pair{Day(2027, 6, 29), 624.82}}) {
        TbufInterest b;
        SetInterest(b, 9400, 12.125f, Day(2026, 12, 17), end, 6, 0);
        b.Calculate();
        EXPECT_NEAR(static_cast<double>(b.TransferRec.Interest), interest, 1e-9) << end;
    }
    TbufPVAmount b;
    // Ninety months back from June 29, 2034 is December 29, 2026, again leaving 12 odd days after
    // passing several 28-day Februaries.
    SetPV(b, 50000, 0.5f, Day(2026, 12, 17), Day(2034, 6, 29), 6, 0);
    b.Calculate();
    EXPECT_NEAR(b.TransferRec.PV, 48152.07, 0.005);
}

TEST_F(InterestBuffers, PresentValueRefusesZerosAndKeepsItsResults)
{
    // A zero amount, rate or span shares code 1052, and 0.004 counts as zero because it is less
    // than half a cent. Equal dates belong to that group, while reversed ones have their own code,
    // 411.
    struct Case {
        const char* name;
        double fv;
        float rate;
        TDateTime end;
        int cmp;
        int code;
    } cases[] = {
        {"zero amount", 0.004, 10, Day(2022, 1, 1), 11, 1052},
        {"zero rate", 1000, 0, Day(2022, 1, 1), 11, 1052},
        {"equal dates", 1000, 10, Day(2020, 1, 1), 11, 1052},
        {"negative periodic rate", 1000, -10, Day(2022, 1, 1), 11, 407},
        {"reversed dates", 1000, 10, Day(2019, 1, 1), 11, 411},
        {"overflowing rate", 1e300, 3e38f, Day(2022, 1, 1), 1, 414},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TbufPVAmount b;
        SetPV(b, c.fv, c.rate, Day(2020, 1, 1), c.end, c.cmp, 2);
        // A marker value: if Calculate wrote a result before raising, 12.5 would be gone.
        b.TransferRec.PV = 12.5;
        EXPECT_EQ(CodeOf([&] { b.Calculate(); }), c.code);
        EXPECT_EQ(b.TransferRec.PV, 12.5);
    }
    // The one-day span is already there on construction, before anything is loaded, and the day
    // count agrees with the dates.
    TbufPVAmount fresh;
    EXPECT_EQ(fresh.TransferRec.NumDays, 1);
    EXPECT_EQ(fresh.TransferRec.FVDate - fresh.TransferRec.PVDate, 1);
}

TEST_F(InterestBuffers, PresentValueClipboardText)
{
    TbufPVAmount b;
    b.SetTitle("Present Value of an Amount  Calculator 1");
    SetPV(b, 1000, 10, Day(2020, 1, 1), Day(2022, 1, 1), 11, 2);
    b.Calculate();
    // The title is copied through unchanged, including its two spaces before "Calculator".
    EXPECT_EQ(b.ClipboardText(),
              "Present Value of an Amount  Calculator 1\r\n"
              "\r\n"
              "Future Value?:                  $1,000.00\r\n"
              "Number of Days? (#):                  731\r\n"
              "Present Value Date?:           01/01/2020\r\n"
              "Future Value Date?:            01/01/2022\r\n"
              "Compounding Frequency?:          Annually\r\n"
              "Days In Year?:                        365\r\n"
              "Annual Discount Rate?:           10.0000%\r\n"
              "Present Value:                    $826.45\r\n"
              "Total Years:                         2.00\r\n");
}

// XIRR of {-1000 on the start, +1500 on the end}: the rate r at which -1000 + 1500 / (1 + r)^(days/365) = 0.
TEST_F(InterestBuffers, ReturnOnInvestmentIsTheXirrOfItsTwoFlows)
{
    struct Case {
        const char* name;
        TDateTime start, end;
        double inv, ret, gain, pct, years;
    } cases[] = {
        {"five years", Day(2020, 1, 1), Day(2025, 1, 1), 1000, 1500, 500, 50, 5.01},
        {"half a year", Day(2024, 1, 1), Day(2024, 7, 1), 1000, 1100, 100, 10, 0.50},
        {"a loss", Day(2023, 1, 1), Day(2024, 1, 1), 1000, 800, -200, -20, 1.00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TbufROI b;
        auto& r = b.TransferRec;
        r.AmtInv = c.inv;
        r.AmtRet = c.ret;
        r.StartDate = c.start;
        r.EndDate = c.end;
        b.Calculate();
        EXPECT_NEAR(r.GainLoss, c.gain, 1e-9);
        EXPECT_NEAR(r.PctGainLoss, c.pct, 1e-9);
        // Years here are days over 365, unlike the present value's calendar years: 1,827 / 365 =
        // 5.0055, which shows as 5.01.
        EXPECT_NEAR(r.TotalYears, c.years, 0.005);
        const double rate = r.AnnualizedROI / 100.0;
        const double npv = -c.inv + c.ret / std::pow(1 + rate, (c.end - c.start) / 365.0);
        // Putting the rate back into the two flows checks it without a second copy of the
        // solution. It also needs the rate at full precision: the 8.4 % printed on the clipboard
        // would leave about 1.73 in the five-year case.
        EXPECT_NEAR(npv, 0, 1e-3);
    }
}

TEST_F(InterestBuffers, ReturnOnInvestmentErrorsWriteNothing)
{
    // Equal dates give 411 here, not the 1052 of the present value. Code 425 marks amounts of
    // opposite sign: 500 / -1000 = -0.5 would have to be a power of 1 + r, which no real rate
    // above -100 % yields. A return of 0.000001 counts as nothing.
    struct Case {
        const char* name;
        double inv, ret;
        TDateTime end;
        int code;
    } cases[] = {
        {"equal dates", 1000, 1500, Day(2020, 1, 1), 411},
        {"reversed dates", 1000, 1500, Day(2019, 1, 1), 411},
        {"nothing invested", 0, 1500, Day(2021, 1, 1), 405},
        {"nothing returned", 1000, 0.000001, Day(2021, 1, 1), 405},
        {"opposite signs", -1000, 500, Day(2021, 1, 1), 425},
        {"more lost than invested", 1000, -500, Day(2021, 1, 1), 425},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TbufROI b;
        auto& r = b.TransferRec;
        r.AmtInv = c.inv;
        r.AmtRet = c.ret;
        r.StartDate = Day(2020, 1, 1);
        r.EndDate = c.end;
        // In the date cases the gain, 500, could be worked out without the dates, so a surviving 7
        // shows that the checks come before this result is written.
        r.GainLoss = 7;
        EXPECT_EQ(CodeOf([&] { b.Calculate(); }), c.code);
        EXPECT_EQ(r.GainLoss, 7);
    }
}

TEST_F(InterestBuffers, ReturnOnInvestmentClipboardTextAndFlagsOnly)
{
    TbufROI b;
    b.SetTitle("Return On Investment (ROI) Calculator 1");
    auto& r = b.TransferRec;
    r.AmtInv = 1000;
    r.AmtRet = 1500;
    r.StartDate = Day(2020, 1, 1);
    r.EndDate = Day(2025, 1, 1);
    b.Calculate();
    EXPECT_EQ(b.ClipboardText(),
              "Return On Investment (ROI) Calculator 1\r\n"
              "\r\n"
              "Amount Invested?:                             $1,000.00\r\n"
              "Start Date?:                                 01/01/2020\r\n"
              "Amount Returned?:                             $1,500.00\r\n"
              "End Date?:                                   01/01/2025\r\n"
              "Gain or Loss:                                   $500.00\r\n"
              "Percentage Gain or Loss:                          50.0%\r\n"
              "Annualized Return on Investment:                   8.4%\r\n"
              "Total Years:                                       5.01\r\n");
    KeyStore s;
    b.SaveOptions(s);
    // Counted before SaveLastCalc writes into the same store, so the five entries are those of
    // SaveOptions alone.
    EXPECT_EQ(s.v.size(), 5u);
    b.SaveLastCalc(s);
    EXPECT_EQ(s.texts.at("lEndDateText"), "1/1/2025");
    EXPECT_EQ(s.v.count("lAmtRetText"), 1u);
}

// The four calculators print around half the paper width: the title centred there, the labels starting
// one column to its left (plus the 0.02-inch cell margin) and the values ending one column to its right.
// Letter paper at the 10-point report font keeps the usual 2-inch columns around 4.25 inches; 11-inch
// paper at 12 points centres on 5.5 inches with 2.5-inch columns.
TEST_F(InterestBuffers, PrintFramesCentreOnHalfThePaperWidth)
{
    struct Paper {
        double width;
        int points;
        double middle, column;
    };
    const Paper papers[] = {{8.5, 10, 4.25, 2.0}, {11, 12, 5.5, 2.5}};
    // This buffer gets real inputs because its date lines are checked after the loop; the other
    // three print their initial records, which is enough to test the layout.
    TbufInterest interest;
    SetInterest(interest, 1000, 12, Day(2024, 1, 1), Day(2024, 2, 15), 6, 2);
    interest.Calculate();
    TbufEquivalentRate equivalent;
    TbufPVAmount present;
    TbufROI roi;
    TSingleScreenBufferBase* buffers[] = {&interest, &equivalent, &present, &roi};
    for (const auto& p : papers) {
        for (auto* b : buffers) {
            SCOPED_TRACE(b->Section() + " on " + std::to_string(p.width));
            b->SetTitle(b->CalculatorTitle() + " 1");
            TSSGlobals g;
            g.PaperWidth = p.width;
            g.PrinterFontSize = p.points;
            // Has to precede PrintReport. The PageSetup below is the same default for both papers,
            // so the moving centre can only come from these globals.
            b->SetGlobals(g);
            platform::print::MonospaceMetrics mono;
            platform::print::PageWriter w(platform::print::PageSetup{}, mono);
            b->PrintReport(w);
            const auto texts = w.document().textsOn(1);
            // Stops the test before the fixed positions below are read: 0 is the title, 1 the
            // first label and 2 its value.
            ASSERT_GT(texts.size(), 2u);
            EXPECT_TRUE(texts[0]->font.bold);
            EXPECT_NEAR(texts[0]->x + mono.width(texts[0]->text, texts[0]->font) / 2, p.middle, 1e-9);
            // On letter paper the label starts at 4.25 - 2.0 + 0.02 = 2.27 inches and the value
            // ends at 6.23; on 11-inch paper these become 3.02 and 7.98.
            EXPECT_NEAR(texts[1]->x, p.middle - p.column + 0.02, 1e-9) << texts[1]->text;
            EXPECT_NEAR(texts[2]->x + mono.width(texts[2]->text, texts[2]->font), p.middle + p.column - 0.02, 1e-9)
                << texts[2]->text;
        }
    }
    // The interest page's date lines: the weekday beside the label, the date in the value column.
    platform::print::MonospaceMetrics mono;
    platform::print::PageWriter w(platform::print::PageSetup{}, mono);
    interest.PrintReport(w);
    // Without this flag the loop would pass silently if no start date line were printed at all.
    bool found = false;
    for (const auto* t : w.document().textsOn(1))
        if (t->text.rfind("Start Date?:", 0) == 0) {
            // The weekday must be in the same piece of text as the label, not in the value beside
            // it.
            EXPECT_NE(t->text.find("Monday"), std::string::npos) << t->text;
            found = true;
        }
    EXPECT_TRUE(found);
}
