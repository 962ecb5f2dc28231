#include "core/finance_equations.h"

std::string FinanceErrorMessage(int) { return "Unknown schedule error."; }
void RaiseFinanceError(int code) { throw EFinanceException(code, FinanceErrorMessage(code)); }
long double RoundToDecimals(int, long double value) { return value; }
long double TequPower::IntPower(long double, std::int32_t) { return 1; }
long double TequPower::Power(long double, long double) { return 1; }
long double TequRate::NominalToEffective(int, int, long double rate) { return rate; }
long double TequRate::EffectiveToNominal(int, int, long double rate) { return rate; }
long double TequRate::PeriodicRate(std::uint8_t, std::uint8_t, std::int32_t, long double& daily, long double rate)
{
    daily = rate;
    return rate;
}
long double TequRate::RatePerPeriod(std::uint8_t, long double& daily, std::int32_t, long double rate)
{
    daily = rate;
    return rate;
}
long double TequRate::PaymentPeriodRate(std::uint8_t, std::uint8_t, std::int32_t, long double& daily, long double rate)
{
    daily = rate;
    return rate;
}
long double TequRate::CanadianPeriodicRate(std::uint8_t, long double& daily, bool, std::uint8_t, std::int32_t,
                                           long double& effective, long double rate)
{
    daily = effective = rate;
    return rate;
}
long double TequFinancial::AnnualPercentageYield(long double, long double, long double) { return 0; }
long double TequFinancial::InterestEarned(long double, std::uint8_t, long double, long double) { return 0; }
long double TequFinancial::FutureValue(long double, bool, long double P, long double) { return P; }
long double TequFinancial::FutureValueOfSeries(long double, int, long double, long double, long double P) { return P; }
long double TequFinancial::FutureValueOfSeriesByDates(std::int32_t, int, int, TDateTime, std::uint8_t, std::uint8_t,
                                                      long double P, long double, long double)
{
    return P;
}
std::int32_t TequFinancial::NumberOfPeriods(int, long double, long double, long double, long double) { return 0; }
long double TequFinancial::RateOfSeries(long double, int, long double guess, long double, long double, long double)
{
    return guess;
}
long double TequFinancial::PaymentOfSeries(long double, int, long double, long double, long double) { return 0; }
long double TequFinancial::PaymentOfSeriesByDates(std::int32_t, int, int, TDateTime, std::uint8_t, std::uint8_t,
                                                  long double, long double, long double)
{
    return 0;
}
long double TequFinancial::PresentValue(long double, bool, long double F, long double) { return F; }
long double TequFinancial::PresentValueOfSeries(long double, int, long double F, long double, long double) { return F; }
long double TequFinancial::PresentValueOfSeriesByDates(std::int32_t, int, int, TDateTime, std::uint8_t, std::uint8_t,
                                                       long double F, long double, long double)
{
    return F;
}
long double TequFinancial::LoanPayment(long double, long double amount, long double) { return amount; }
