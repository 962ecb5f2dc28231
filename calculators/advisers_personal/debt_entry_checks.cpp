/*
 * Decides whether a typed debt may join a plan. ValidateDebtEntry makes the plain comparisons
 * first and stops at the first failure, then has Trial pay off a temporary debt through the
 * buffer, once with the current payment and, where one applies, once with a minimum. DebtDueDay
 * stands apart and corrects a typed day instead of raising.
 */
#include "calculators/advisers_personal/debt_entry_checks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/cash_schedule.h"
#include "platform/intl.h"

namespace {

// "The current payment for loan 'Card' is not large enough to pay off the loan..", the name quoted with
// its inner quotes doubled.
std::string NotEnoughText(const char* start, const std::string& description)
{
    // O'Neil becomes 'O''Neil'.
    std::string quoted = "'";
    for (char c : description) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    quoted += '\'';
    return std::string(start) + ' ' + quoted + ' ' + _("is not large enough to pay off the loan..");
}

void Trial(TbufDebtReduction& buffer, const TDebtAdviserWindowRecord& e, double payment, const char* start)
{
    TLoanClass debt;
    debt.Description = e.Description;
    debt.Balance = e.Balance;
    debt.Rates[0] = e.InterestRate;
    debt.Payments[0] = payment;
    debt.MinimumPmt = e.MinimumPmt;
    // The entry holds percent and the loan a fraction: 2 becomes 0.02. The interest rate above
    // stays in percent.
    debt.MinimumPmtPrcnt = e.MinimumPmtPrcnt / 100;
    debt.CompoundingFrequency = static_cast<std::uint8_t>(e.cbxCmpPYRXfer >= 0 && e.cbxCmpPYRXfer <= 12 ? e.cbxCmpPYRXfer : 6);
    debt.PmtDueDay = e.PmtDueDay;
    debt.FirstPaymentDate = buffer.BalanceDate;
    debt.NextPaymentDate = buffer.FirstPaymentDate;
    try {
        buffer.TestAmortizeDebt(debt);
    } catch (const std::exception&) {
        // Whatever standard exception the payoff raises, the user gets this one message with the
        // debt's name.
        throw std::runtime_error(NotEnoughText(start, e.Description));
    }
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

std::int32_t DebtDueDay(long double typed, bool& outOfRange)
{
    const long double day = std::trunc(typed);
    // The fraction is dropped before the test, so 31.9 passes as 31 and 0.5 fails as 0. A value
    // that is not finite must not reach the cast.
    outOfRange = !std::isfinite(day) || day < 1 || day > 31;
    return outOfRange ? 1 : static_cast<std::int32_t>(day);
}

void ValidateDebtEntry(TbufDebtReduction& buffer, const TDebtAdviserWindowRecord& e)
{
    const double B = e.Balance, C = e.CurrentPmt, MA = e.MinimumPmt, MP = e.MinimumPmtPrcnt;
    // A value no payoff can hold is as good as none entered.
    if (C == 0 || B == 0 || !Finite(B) || !Finite(C) || !Finite(MA) || !Finite(MP) || !std::isfinite(e.InterestRate))
        RaiseCashScheduleError(1051);
    if (e.Description.find_first_not_of(" \t\r\n") == std::string::npos)
        RaiseCashScheduleError(1067);
    if (C > B)
        RaiseCashScheduleError(1037);
    // A balance of 5,000 at 2 percent gives 100.
    const double PM = MP > 0 ? B * MP / 100 : 0;
    if (e.ChkMinPmt) {
        // With both minimums the larger one counts: for 100 by percentage and 25 by amount, a
        // payment of 60 fails.
        if (MA > 0 && MP > 0) {
            if (C < std::max(PM, MA))
                RaiseCashScheduleError(1064);
        } else if (MP > 0) {
            if (C < PM)
                RaiseCashScheduleError(1065);
        } else if (MA > 0) {
            if (C < MA)
                RaiseCashScheduleError(1066);
        }
    } else if (MP > 0 && C < PM) {
        RaiseCashScheduleError(1065);
    }
    Trial(buffer, e, C, _("The current payment for loan"));
    const double R2 = std::max(MA, PM);
    if (e.ChkMinPmt && R2 > 0) {
        // On a tie the message names the percentage.
        Trial(buffer, e, R2, MA > PM ? _("The minimum payment Amount for loan") : _("The minimum payment percentage for loan"));
        return;
    }
    // Without the check box the percentage is tried only when no minimum amount was entered.
    if (MA == 0 && PM > 0)
        Trial(buffer, e, PM, _("The minimum payment percentage for loan"));
}
