// libFuzzer target: each document calculator's own load of any bytes; a document it takes goes through
// its checks, copy text and Calc, and is saved and read back.
#include <algorithm>
#include <concepts>

#include "buffer_round.h"
#include "calculators/advisers_personal/debts_buffer.h"
#include "calculators/advisers_personal/goal_planning_buffer.h"
#include "calculators/advisers_property/break_even_buffer.h"
#include "calculators/advisers_property/finance_buffers.h"
#include "calculators/advisers_property/lease_buy_buffer.h"
#include "calculators/advisers_property/loan_compare_buffer.h"
#include "calculators/advisers_property/refinance_buffer.h"
#include "calculators/budget/budget_buffer.h"
#include "calculators/budget/networth_buffer.h"
#include "calculators/depreciation_business/depreciation_buffers.h"
#include "calculators/matrices/matrix_buffers.h"
#include "calculators/depreciation_business/general_buffers.h"
#include "calculators/investment/finance_buffers.h"
#include "calculators/investment/general_buffers.h"
#include "calculators/investment/option_buffers.h"
#include "platform/text_format.h"

namespace {

constexpr TDateTime kToday = 46006;  // 15 December 2025

// A tree of the sample's 150 steps with its sensitivity table takes seconds under the sanitizers (and a
// document may ask for the engine's 5,000): the fuzzing prices smaller trees, which take the same paths.
constexpr std::int32_t kFuzzTreeSteps = 20;

template <class Buffer>
void documentRound(const char* kind, const std::string& file, Buffer& buffer)
{
    const auto us = platform::text::unitedStates();
    fuzz::bufferRound(kind, file, [&](const std::string& f) { return buffer.LoadFromFile(f); },
                      [&] {
                          fuzz::quietly([&] { (void)buffer.ClipboardText(us); });
                          if constexpr (requires { buffer.TransferRec.TreeSteps; })
                              buffer.TransferRec.TreeSteps = std::min(buffer.TransferRec.TreeSteps, kFuzzTreeSteps);
                          buffer.Calculate();
                          (void)buffer.ClipboardText(us);
                      },
                      // A save that fails raises.
                      [&](const std::string& f) { buffer.SaveToFile(f); });
}

template <class Buffer>
void depreciationRound(const char* kind, const std::string& file, Buffer& buffer)
{
    fuzz::bufferRound(kind, file, [&](const std::string& f) { return buffer.LoadFile(f); },
                      [&] {
                          buffer.Calculate();
                          (void)buffer.ClipboardText();
                      },
                      [&](const std::string& f) {
                          if (!buffer.SaveFile(f))
                              throw std::runtime_error("not saved");
                      });
}

// A kind whose document is its inputs alone: read, written, read again.
template <class Buffer>
void fileRound(const char* kind, const std::string& file, Buffer& buffer)
{
    fuzz::bufferRound(kind, file, [&](const std::string& f) { return static_cast<bool>(buffer.LoadFromFile(f)); },
                      [] {},
                      [&](const std::string& f) {
                          if constexpr (std::same_as<decltype(buffer.SaveToFile(f)), bool>) {
                              if (!buffer.SaveToFile(f))
                                  throw std::runtime_error("not saved");
                          } else {
                              buffer.SaveToFile(f);
                          }
                      });
}

void inputDocumentRounds(const std::string& file)
{
    TbufDebtReduction debts(kToday);
    fileRound("dr", file, debts);
    TbufGoalPlanning goal(kToday);
    fileRound("glp", file, goal);
    TbufBreakEven breakEven;
    fileRound("brk", file, breakEven);
    TbufRentalAnalysis rental;
    fileRound("rnt", file, rental);
    TbufLeaseBuy lease;
    fileRound("lb", file, lease);
    TbufLoanCompare compare;
    fileRound("lca", file, compare);
    TbufRefinance refinance;
    fileRound("ref", file, refinance);
    TbufBudgetDocument budget;
    fileRound("bdg", file, budget);
    TbufNetWorth worth;
    fileRound("nwt", file, worth);
    TbufLoanMatrix loanMatrix;
    fileRound("lmx", file, loanMatrix);
    TbufFVMatrix fvMatrix;
    fileRound("fvm", file, fvMatrix);
    TbufAnnuityMatrix annuityMatrix;
    fileRound("amx", file, annuityMatrix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = fuzz::write("document", fuzz::bytes(data, size)).string();
    TbufIRR irr;
    documentRound("irr", file, irr);
    TbufNPV npv;
    documentRound("npv", file, npv);
    TbufPricing_European_options european(kToday);
    documentRound("aop", file, european);
    TbufPricing_American_options american(kToday);
    documentRound("amer", file, american);

    TbufBondWithCoupons bond(kToday);
    const auto us = platform::text::unitedStates();
    fuzz::bufferRound("bwc", file, [&](const std::string& f) { return bond.LoadFile(f); },
                      [&] {
                          bond.Calculate();
                          (void)bond.GetReportText(us);
                      },
                      [&](const std::string& f) {
                          if (!bond.SaveFile(f))
                              throw std::runtime_error(bond.LastError);
                      });

    TbufMACRS macrs;
    fuzz::bufferRound("mac", file, [&](const std::string& f) { return macrs.LoadFile(f); },
                      [&] {
                          fuzz::quietly([&] {
                              macrs.Calculate179();
                              (void)macrs.ClipboardText179();
                          });
                          macrs.Calculate();
                          (void)macrs.ClipboardText();
                      },
                      [&](const std::string& f) {
                          if (!macrs.SaveFile(f))
                              throw std::runtime_error("not saved");
                      });
    TbufSLDep straightLine;
    depreciationRound("sld", file, straightLine);
    TbufSumofYears sumOfYears;
    depreciationRound("syd", file, sumOfYears);
    TbufDecBal decliningBalance;
    depreciationRound("ddb", file, decliningBalance);

    TbufPurchasingPower power(2025);
    fuzz::bufferRound("pwr", file,
                      [&](const std::string& f) {
                          power.LoadFile(f);
                          return true;
                      },
                      [&] {
                          power.Calculate();
                          (void)power.ClipboardText();
                      },
                      [&](const std::string& f) { power.SaveFile(f); });

    fuzz::seriesAndAmortizationRounds(file);
    inputDocumentRounds(file);
    return 0;
}
