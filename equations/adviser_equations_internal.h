// What the lease and refinance analyses share: one loan amortized on the normal schedule.
#pragma once

#include <cstdint>
#include <memory>

#include "core/cash_schedule.h"
#include "core/common_types.h"

namespace adviser_detail {

// The 1 December 2006 loan date of the analyses' schedules; only the periods matter to them.
inline constexpr double kScheduleLoanDate = 39052;

// Periods a year of a payment frequency code; 0 for a code outside the table.
inline std::int32_t PeriodsPerYearOf(std::uint8_t code) {
    return code < PeriodsPerYearTable.size() ? PeriodsPerYearTable[code] : 0;
}

// FirstAmortizeLastNames: when an acquisition cost or the lease's sales tax is paid and deducted.
enum TLeaseTiming : std::uint8_t { tmFirst = 0, tmAmortize = 1, tmLast = 2 };

struct TLoanRun {
    long double Payment = 0;  // the payment the engine solved
    TTransactionsList Rows;   // row 0 is the loan
};

// A loan of `payments` level payments, the first one period after the loan, payment unknown.
std::unique_ptr<TLoanRun> RunLoan(long double amount, int payments, double ratePercent, std::uint8_t code,
                                  std::uint8_t roundingOption);

}  // namespace adviser_detail
