#include "equations/loan_equations.h"

#include <cmath>
#include <cstdio>

#include "core/common_types.h"
#include "core/finance_equations.h"
#include "equations/equation_errors.h"
#include "platform/intl.h"

namespace {

const equations::CodeText kLoanErrors[] = {
    {426, N_("Infinite term.\nPayment is less than interest.")},
    {701, N_("Rate exceeds 100%.")},
    {702, N_("Rate less than '0.00'.\nPayment for term does not cover principal.\nIncrease payment, lengthen term "
             "or\nreduce the amount of the loan.")},
    {703, N_("Can't solve for rate.")},
    {704, N_("Rate can't be calculated for this\n\namortization method.")},
    {705, N_("Too many unknowns. Enter only one zero.")},
    {706, N_("Internal Error - calculator class not correctly initialized.")},
    {707, N_("Internal Error - compounding period equals 0.")},
    {708, N_("Term less than zero.")},
    {709, N_("Can't calc for loan amount when 'Fixed Principal' method is selected.")},
    {710, N_("Accelerated Payment Calculator does not support 'Rule-of-78s'")},
    {711, N_("Second Mortgage not required.\nCash available plus first mortgage is equal\nto or greater than the "
             "purchase price.")},
    {712, N_("No extra payment paid. 'Extra Amount Paid'\nand 'Increase Starts at Period' can't\nbe 0 (zero).")},
    {713, N_("Annual income can't be zero.")},
    {714, N_("No zero values allowed for input.")},
    {715, N_("Date out of sequence.")},
    {716, N_("Rate can't be zero.")},
};

}  // namespace

std::string LoanErrorText(int Code) {
    return equations::ErrorText(kLoanErrors, Code, N_("Unknown loan equation error."));
}

void RaiseLoanError(int Code) { throw ELoanException(Code, LoanErrorText(Code)); }

// ---------------------------------------------------------------------------------------------------------
void TequAffordableHouse::SetInputs(int32_t NumberOfPeriods_, int32_t IncomePercent_, int32_t SecondPercent_,
                                    long double Maintenance_, long double TaxesAndInsurance_, double AnnualRate_,
                                    long double CashAvailable_, long double AnnualIncome_) {
    if (AnnualIncome_ == 0) RaiseLoanError(713);
    if (!(AnnualRate_ >= 0.001)) RaiseLoanError(716);
    // A term of no months (or fewer) carries no loan; it would only give a negative one.
    if (NumberOfPeriods_ <= 0) RaiseLoanError(714);
    NumberOfPeriods = NumberOfPeriods_, IncomePercent = IncomePercent_, SecondPercent = SecondPercent_;
    Maintenance = Maintenance_, TaxesAndInsurance = TaxesAndInsurance_, AnnualRate = AnnualRate_;
    CashAvailable = CashAvailable_, AnnualIncome = AnnualIncome_;
}

void TequAffordableHouse::Calculate() {
    const int monthly = PeriodsPerYearTable[6];
    const long double capacity =
        AnnualIncome * IncomePercent / 100 / monthly - (TaxesAndInsurance + Maintenance) / monthly;
    const long double i = AnnualRate / 100 / monthly;
    const long double v = 1 / (1 + i);
    if (capacity <= 0) {
        LoanAmount = HousePrice = 0;
        CashPercent = 0;
    } else {
        LoanAmount = (1 - std::pow(v, static_cast<long double>(NumberOfPeriods))) * capacity / i;
        HousePrice = LoanAmount + CashAvailable;
        // Cash that is negative enough to cancel the loan leaves no price to divide by.
        CashPercent = HousePrice > 0 ? static_cast<double>(CashAvailable * 100 / HousePrice) : 0;
    }
    char number[32];
    std::snprintf(number, sizeof number, "%5.1f", static_cast<double>(RoundToDecimals(-1, CashPercent)));
    ResultSentence = std::string(_("Available cash is ")) + number + _("% of house price.");
}
