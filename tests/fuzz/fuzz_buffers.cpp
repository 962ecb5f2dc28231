// libFuzzer target: each document calculator's own load of any bytes; a document it takes goes through
// its checks, copy text and Calc, and is saved and read back.
#include <algorithm>

#include "buffer_round.h"
#include "calculators/depreciation_business/depreciation_buffers.h"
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
    return 0;
}
