// How each calculator window is made, joined by class name to its row in documents/calculator_rows.cpp. That
// row is all there is of a calculator's registration: the main window's menus and bar, the document kinds and
// their extensions are made from it. A new calculator adds its row there and its header and one line here.
#include "calculators/registry.h"

#include <utility>

#include "calculators/advisers_property/loan_compare_calc.h"
#include "calculators/advisers_property/refinance_calc.h"
#include "calculators/advisers_personal/goal_planning_calc.h"
#include "calculators/advisers_property/lease_buy_calc.h"
#include "calculators/advisers_property/rental_calc.h"
#include "calculators/advisers_property/break_even_calc.h"
#include "calculators/advisers_personal/debt_adviser_calc.h"
#include "calculators/amortization/amort_calc.h"
#include "calculators/budget/net_worth_calc.h"
#include "calculators/budget/budget_calc.h"
#include "calculators/depreciation_business/declining_balance_calc.h"
#include "calculators/depreciation_business/eoq_calc.h"
#include "cashflow/qledger_calc.h"
#include "cashflow/wizard_calc.h"
#include "calculators/depreciation_business/macrs_calc_v2.h"
#include "calculators/depreciation_business/mark_up_discount_calc.h"
#include "calculators/depreciation_business/per_comb_calc.h"
#include "calculators/depreciation_business/pur_pwr_calc2.h"
#include "calculators/depreciation_business/straight_line_calc.h"
#include "calculators/depreciation_business/sum_years_calc.h"
#include "calculators/investment/bond_with_coupons_calc.h"
#include "calculators/investment/fixed_income_US_T_Bill_calc.h"
#include "calculators/investment/fixed_income_interest_at_maturity_calc.h"
#include "calculators/investment/fixed_income_zero_coupon_calc.h"
#include "calculators/investment/irr_calc.h"
#include "calculators/investment/netpv_calc.h"
#include "calculators/investment/options_calc.h"
#include "calculators/loans/accel_pmt_calc.h"
#include "calculators/loans/affd_hse_calc.h"
#include "calculators/loans/automobileloan_calc.h"
#include "calculators/loans/balloon_pmt_calc2.h"
#include "calculators/loans/equrate_calc.h"
#include "calculators/loans/int_rate_calc.h"
#include "calculators/loans/interest_calc.h"
#include "calculators/loans/loan_calc.h"
#include "calculators/loans/mortgage_calc.h"
#include "calculators/loans/pv_calc.h"
#include "calculators/loans/remain_bal_calc.h"
#include "calculators/loans/savings_calc.h"
#include "calculators/loans/sec_mortgage_calc.h"
#include "calculators/matrices/matrix_window.h"
#include "calculators/series/annuity_calc.h"
#include "calculators/series/fv_calc.h"
#include "calculators/series/pv_series_calc.h"
#include "shell/calculator_registry.h"

// Fills the shell's table of calculator factories, keyed by class name. It pairs each name with an
// instantiation of MakeCalculator in a local array, then passes the pairs one at a time to
// SetCalculatorFactory. No calculator is made here, because the instantiations are named and not
// called; a window comes into being only when some later code uses the factory stored under its
// name. The function keeps no state of its own and reports nothing back, so whatever looks a
// calculator up by name depends on this call having been made first.
void RegisterCalculators()
{
    // The compiler does not check that the text and the type in a row belong together: a row
    // pairing "TcalcLoan" with MakeCalculator<TcalcSavings> would build and open the wrong window.
    // The key is the bare class name even where the class sits in a namespace, so
    // refinance_calc::TadvRefinance is keyed "TadvRefinance", and the lease, rental and break-even
    // rows do the same. Keep the exact spelling of the class too: the two options calculators
    // begin with "TCalc", the other calc classes with "Tcalc". Each key appears once.
    const std::pair<const char*, TCalculatorFactory> factories[] = {
        {"TcalcAmort", MakeCalculator<TcalcAmort>},
        {"TadvDebtAdviser", MakeCalculator<TadvDebtAdviser>},
        {"TcalcFVSchd", MakeCalculator<TcalcFVSchd>},
        {"TcalcAnnuity", MakeCalculator<TcalcAnnuity>},
        {"TcalcPVSeries", MakeCalculator<TcalcPVSeries>},
        {"TcalcBudget", MakeCalculator<TcalcBudget>},
        {"TcalcDecBal", MakeCalculator<TcalcDecBal>},
        {"TcalcEOQ", MakeCalculator<TcalcEOQ>},
        {"TcalcMarkupDiscount", MakeCalculator<TcalcMarkupDiscount>},
        {"TcalcPerComb", MakeCalculator<TcalcPerComb>},
        {"TcalcPurPwr", MakeCalculator<TcalcPurPwr>},
        {"TcalcNetWorth", MakeCalculator<TcalcNetWorth>},
        {"TcalcMACRS_v2", MakeCalculator<TcalcMACRS_v2>},
        {"TcalcSLDep", MakeCalculator<TcalcSLDep>},
        {"TcalcSumOfYears", MakeCalculator<TcalcSumOfYears>},
        {"TcalcInterest", MakeCalculator<TcalcInterest>},
        {"TcalcEquivalentRate", MakeCalculator<TcalcEquivalentRate>},
        {"TcalcSavings", MakeCalculator<TcalcSavings>},
        {"TcalcPVAmount", MakeCalculator<TcalcPVAmount>},
        {"TcalcIntRate", MakeCalculator<TcalcIntRate>},
        {"TcalcAccPmt", MakeCalculator<TcalcAccPmt>},
        {"TcalcAffHse", MakeCalculator<TcalcAffHse>},
        {"TcalcAutomobileLoan", MakeCalculator<TcalcAutomobileLoan>},
        {"TcalcBallPmt", MakeCalculator<TcalcBallPmt>},
        {"TcalcSecMortgage", MakeCalculator<TcalcSecMortgage>},
        {"TcalcLoan", MakeCalculator<TcalcLoan>},
        {"TcalcMortgageLoan", MakeCalculator<TcalcMortgageLoan>},
        {"TcalcRemBal", MakeCalculator<TcalcRemBal>},
        {"TcalcFixedIncomeZeroDiscountCoupon", MakeCalculator<TcalcFixedIncomeZeroDiscountCoupon>},
        {"TcalcFixedIncomeInterestAtMaturity", MakeCalculator<TcalcFixedIncomeInterestAtMaturity>},
        {"TcalcFixedIncomeUSTBill", MakeCalculator<TcalcFixedIncomeUSTBill>},
        {"TcalcBondWithCoupons", MakeCalculator<TcalcBondWithCoupons>},
        {"TcalcIRR", MakeCalculator<TcalcIRR>},
        {"TcalcNetPV", MakeCalculator<TcalcNetPV>},
        {"TCalcOptionsEuropean", MakeCalculator<TCalcOptionsEuropean>},
        {"TCalcOptionsAmerican", MakeCalculator<TCalcOptionsAmerican>},
        {"TcalcQLedger", MakeCalculator<TcalcQLedger>},
        {"TcalcWizard", MakeCalculator<TcalcWizard>},
        {"TcalcLoanMatrix", MakeCalculator<TcalcLoanMatrix>},
        {"TadvLoanComp", MakeCalculator<TadvLoanComp>},
        {"TadvRefinance", MakeCalculator<refinance_calc::TadvRefinance>},
        {"TcalcFVMatrix", MakeCalculator<TcalcFVMatrix>},
        {"TcalcAnnuityMatrix", MakeCalculator<TcalcAnnuityMatrix>},
        {"TadvGoalPlanning", MakeCalculator<TadvGoalPlanning>},
        {"TadvLeaseBuy", MakeCalculator<lease_buy_calc::TadvLeaseBuy>},
        {"TcalcRentalAnalysis", MakeCalculator<rental_calc::TcalcRentalAnalysis>},
        {"TadvBreakEven", MakeCalculator<break_even_calc::TadvBreakEven>},
    };
    // The array takes its size from its initializer, so a new row is picked up here with no count
    // to change. The first pass, for example, passes "TcalcAmort" together with
    // MakeCalculator<TcalcAmort>. The binding is by reference and copies no pairs. The array is
    // gone when the function returns, but the names are string literals and live as long as the
    // program, so a pointer to one stays valid afterwards. No pass uses the result of an earlier
    // one.
    for (const auto& [className, factory] : factories)
        SetCalculatorFactory(className, factory);
}
