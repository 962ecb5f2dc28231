// libFuzzer target: each document calculator's own load of any bytes; a document it takes goes through
// its checks, copy text and Calc, and is saved and read back.
#include <algorithm>

#include "buffer_round.h"
#include "calculators/advisers_personal/debts_buffer.h"
#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "calculators/advisers_property/break_even_buffer.h"
#include "calculators/advisers_property/rental_buffer.h"
#include "calculators/advisers_property/lease_buy_buffer.h"
#include "calculators/advisers_property/loan_compare_buffer.h"
#include "calculators/advisers_property/refinance_buffer.h"
#include "calculators/budget/budget_buffer.h"
#include "calculators/budget/net_worth_buffer.h"
#include "calculators/depreciation_business/depreciation_buffers.h"
#include "calculators/depreciation_business/general_buffers.h"
#include "calculators/investment/cash_flows_buffers.h"
#include "calculators/investment/general_buffers.h"
#include "calculators/investment/option_buffers.h"
#include "calculators/matrices/matrix_buffers.h"
#include "platform/text_format.h"

namespace {

using fuzz::kind;
using fuzz::Via;

constexpr TDateTime kToday = 46006;  // 15 December 2025

// A tree of the sample's 150 steps with its sensitivity table takes seconds under the sanitizers (and a
// document may ask for the engine's 5,000): the fuzzing prices smaller trees, which take the same paths.
constexpr std::int32_t kFuzzTreeSteps = 20;

// The cash-flow and option windows copy what they opened, calculate and copy the results.
const auto copyCalculateCopy = [](auto& buffer) {
    const auto us = platform::text::unitedStates();
    fuzz::quietly([&] { (void)buffer.ClipboardText(us); });
    if constexpr (requires { buffer.TransferRec.TreeSteps; })
        buffer.TransferRec.TreeSteps = std::min(buffer.TransferRec.TreeSteps, kFuzzTreeSteps);
    buffer.Calculate();
    (void)buffer.ClipboardText(us);
};

const auto calculateThenCopy = [](auto& buffer) {
    buffer.Calculate();
    (void)buffer.ClipboardText();
};

// A kind whose document is its inputs alone: read, written, read again.
const auto inputsOnly = [](auto&) {};

const std::vector<fuzz::Kind>& documentKinds()
{
    static const std::vector<fuzz::Kind> kinds{
        kind<Via::document>("irr", [] { return TbufIRR{}; }, copyCalculateCopy),
        kind<Via::document>("npv", [] { return TbufNPV{}; }, copyCalculateCopy),
        kind<Via::document>("aop", [] { return TbufPricing_European_options{kToday}; }, copyCalculateCopy),
        kind<Via::document>("amer", [] { return TbufPricing_American_options{kToday}; }, copyCalculateCopy),
        kind<Via::file>("bwc", [] { return TbufBondWithCoupons{kToday}; },
                        [](TbufBondWithCoupons& bond) {
                            bond.Calculate();
                            (void)bond.GetReportText(platform::text::unitedStates());
                        }),
        kind<Via::file>("mac", [] { return TbufMACRS{}; },
                        [](TbufMACRS& macrs) {
                            fuzz::quietly([&] {
                                macrs.Calculate179();
                                (void)macrs.ClipboardText179();
                            });
                            calculateThenCopy(macrs);
                        }),
        kind<Via::file>("sld", [] { return TbufSLDep{}; }, calculateThenCopy),
        kind<Via::file>("syd", [] { return TbufSumofYears{}; }, calculateThenCopy),
        kind<Via::file>("ddb", [] { return TbufDecBal{}; }, calculateThenCopy),
        kind<Via::file>("pwr", [] { return TbufPurchasingPower{2025}; }, calculateThenCopy),
        kind<Via::document>("dr", [] { return TbufDebtReduction{kToday}; }, inputsOnly),
        kind<Via::document>("glp", [] { return TbufGoalPlanning{kToday}; }, inputsOnly),
        kind<Via::document>("brk", [] { return TbufBreakEven{}; }, inputsOnly),
        kind<Via::document>("rnt", [] { return TbufRentalAnalysis{}; }, inputsOnly),
        kind<Via::document>("lb", [] { return TbufLeaseBuy{}; }, inputsOnly),
        kind<Via::document>("lca", [] { return TbufLoanCompare{}; }, inputsOnly),
        kind<Via::document>("ref", [] { return TbufRefinance{}; }, inputsOnly),
        kind<Via::document>("bdg", [] { return TbufBudgetDocument{}; }, inputsOnly),
        kind<Via::document>("nwt", [] { return TbufNetWorth{}; }, inputsOnly),
        kind<Via::document>("lmx", [] { return TbufLoanMatrix{}; }, inputsOnly),
        kind<Via::document>("fvm", [] { return TbufFVMatrix{}; }, inputsOnly),
        kind<Via::document>("amx", [] { return TbufAnnuityMatrix{}; }, inputsOnly),
    };
    return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = fuzz::write("document", fuzz::bytes(data, size)).string();
    fuzz::roundsOver(documentKinds(), file);
    fuzz::roundsOver(fuzz::seriesAndAmortizationKinds(), file);
    return 0;
}
