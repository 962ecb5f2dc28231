// Which calculator opens a file named on the command line or dropped on the main window: decided by
// the file name's extension alone, against the extensions of the calculator rows (calculator_rows.h).
#pragma once

#include <string>

// The calculator kinds the main window opens by file; 0 is no calculator. Numbered as stored.
enum TCalculatorKind : int {
    ckNone = 0,
    ckDecliningBalance = 1,
    ckMACRS = 2,
    ckStraightLine = 3,
    ckSumOfYears = 4,
    ckIRR = 5,
    ckNetPV = 6,
    ckBudget = 7,
    ckNetWorth = 8,
    ckPurchasePower = 9,
    ckAmericanOptions = 10,
    ckEuropeanOptions = 11,
    ckFVMatrix = 12,
    ckLoanMatrix = 13,
    ckAnnuityMatrix = 14,
    ckAmortization = 15,
    ckAnnuity = 16,
    ckFVSeries = 17,
    ckPVSeries = 18,
    ckRentalIncome = 19,
    ckCashFlowLedger = 20,
    ckBreakEven = 21,
    ckGoalPlanning = 22,
    ckDebtAdviser = 23,
    ckLoanComparison = 24,
    ckLeaseVsBuy = 25,
    ckRefinance = 26,
    ckSimpleAmortization = 27,  // no calculator of ours opens it: the main window refuses it
    ckBondWithCoupons = 28,
};

// FileName: a path or a bare name; the file is neither opened nor looked for. Returns the kind whose
// extension equals the name's last extension, ignoring ASCII case; 0 when none does. Raises nothing.
int CalculatorKindFromExtension(const std::string& fileName);
