// The buffers and transfer records of the interest, equivalent rate, present value of an amount and
// return on investment calculators. None of them solves for an unknown: every input is given.
#pragma once

#include <string>

#include "calculators/single_screen/single_screen_buffer.h"
#include "core/finance_equations.h"
#include "core/finance_equations_ex.h"
#include "equations/loan_equations.h"

// The page frame of these four: the columns either side of half the paper width.
namespace interest_page {
void Begin(platform::print::PageWriter& w, const std::string& title, const TSSGlobals& g);
}

// ---- Compound and simple interest -------------------------------------------------------------

// The positions of the interest calculator's fields, in line order.
namespace interest_fields {
enum InterestField : std::size_t { iPV, iNumDays, iRate, iStart, iEnd, iCmp, iYear, iInterest, iFV, iAPY, iDaily };
}

struct TcalcInterestTransferClass : TSingleScreenTransferRec {
    long double PV = 0;
    int32_t NumDays = 0;
    float Rate = 0;  // percent
    std::string StartDay;
    TDateTime StartDate = 0;
    std::string EndDay;
    TDateTime EndDate = 0;
    TChoiceField CmpPYR;       // compounding code 0-12
    TChoiceField DaysPerYear;  // 0 "360", 1 "364", 2 "365"
    long double Interest = 0;  // results
    long double FV = 0;
    float APY = 0;        // percent
    float DailyRate = 0;  // percent
};

// Interest earned between two dates (or over a day count) under a compounding choice, with the future
// value, the annual percentage yield and the daily rate.
class TbufInterest : public TSingleScreenBuffer<TcalcInterestTransferClass> {
public:
    TbufInterest();
    // Never raises: equal dates with no days give zeros; the dates win over a differing day count.
    void Calculate() override;
    void InitTransferRec() override;
    std::string ClipboardText() const override;
    void PrintReport(platform::print::PageWriter& w) const override;
    void SaveLastCalc(ISSSettings& s) const override;
    void LoadLastCalc(ISSSettings& s) override;
    // A date handed over (typed, or another instance's) brings its weekday name with it.
    void SetValue(std::size_t i, long double value) override;

    // The window keeps the day count and the dates in step through these.
    TDateTime EndDateFromDays();    // EndDate := StartDate + NumDays
    int32_t DaysFromDates();        // NumDays := EndDate - StartDate in whole days
    TDateTime StartDateFromDays();  // StartDate := EndDate + NumDays (a negative count)

    int32_t DaysPerYear = 365;  // of the last Calculate
    int32_t WholePeriods = 0, OddDays = 0;
    long double PeriodRate = 0, DayRate = 0;

protected:
    const TSSSpec<TcalcInterestTransferClass>& Spec() const override;

private:
    TequRate RateEquation;
    TequFinancial FinancialEquation;
    TcalcDateMathEx DateMath;
};

// ---- Equivalent rate ---------------------------------------------------------------------------

struct TcalcEquRateTransferClass : TSingleScreenTransferRec {
    double NominalRate = 0;    // percent
    double EffectiveRate = 0;  // percent
    TChoiceField CmpPYR;
    TChoiceField DaysInYear;
    double DailyRate = 0, PeriodicRate = 0;  // results, percent
    double AtAnnual = 0, AtSemiAnnual = 0, AtMonthly = 0, AtDaily = 0;
    std::string VariousHeading;
};

// Converts the nominal annual rate to the effective one (or back when the nominal rate is 0 or below)
// and shows what the nominal rate gives at four compoundings.
class TbufEquivalentRate : public TSingleScreenBuffer<TcalcEquRateTransferClass> {
public:
    TbufEquivalentRate();
    // Never raises.
    void Calculate() override;
    void InitTransferRec() override;
    void InitOptionsRec() override;
    std::string ClipboardText() const override;
    void PrintReport(platform::print::PageWriter& w) const override;
    void GlobalDefaults() override;

protected:
    const TSSSpec<TcalcEquRateTransferClass>& Spec() const override;
};

// ---- Present value of an amount ----------------------------------------------------------------

namespace pv_fields {
enum PVField : std::size_t { pFV, pNumDays, pStart, pEnd, pRate, pCmp, pYear, pPV, pYears };
}

struct TcalcPreValAmtTransferClass : TSingleScreenTransferRec {
    double FV = 0;
    int32_t NumDays = 1;
    TDateTime PVDate = 0;
    TDateTime FVDate = 0;
    float Rate = 0;  // percent
    TChoiceField CmpPYR;
    TChoiceField DaysPerYear;
    double PV = 0;          // results
    float TotalYears = 0;
};

// Discounts one future amount to the present value date.
class TbufPVAmount : public TSingleScreenBuffer<TcalcPreValAmtTransferClass> {
public:
    TbufPVAmount();
    // Raises 1052 "No Zero Values allowed." (a zero amount, day count or rate), 407 (a negative
    // periodic rate) and 411 (dates reversed under a periodic compounding); nothing changes then.
    void Calculate() override;
    void InitTransferRec() override;
    std::string ClipboardText() const override;
    void PrintReport(platform::print::PageWriter& w) const override;
    void GlobalDefaults() override;

    TDateTime EndDateFromDays();
    int32_t DaysFromDates();
    TDateTime StartDateFromDays();

protected:
    const TSSSpec<TcalcPreValAmtTransferClass>& Spec() const override;

private:
    TequPVAmount Equation;
};

// ---- Return on investment ----------------------------------------------------------------------

struct TcalcIntRateTransferClass : TSingleScreenTransferRec {
    double AmtInv = 0;
    TDateTime StartDate = 0;
    double AmtRet = 0;
    TDateTime EndDate = 0;
    double GainLoss = 0;       // results
    double PctGainLoss = 0;    // percent
    float AnnualizedROI = 0;   // percent
    float TotalYears = 0;
};

// Gain, percentage gain and annualized return of an amount invested on one date and returned on another.
class TbufROI : public TSingleScreenBuffer<TcalcIntRateTransferClass> {
public:
    TbufROI();
    // Raises 411 "Ending date is earlier than starting date." unless the end is after the start, 405
    // "PV or Amount can't be zero." for an amount of 0, 425 "Amount less than zero." when one amount is
    // negative and the other positive; an annualized return too large to hold raises 414. Nothing is
    // written then.
    void Calculate() override;
    void InitTransferRec() override;
    void LocalDefaults() override {}
    void GlobalDefaults() override {}

protected:
    const TSSSpec<TcalcIntRateTransferClass>& Spec() const override;
    // The lines are the table's; the page frame is the one of the interest calculators.
    void BeginReport(platform::print::PageWriter& w) const override;
};
