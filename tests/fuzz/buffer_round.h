// What the buffer targets do with each calculator: load the input as its document; when the buffer takes
// it, run its copy text and Calc (a refusal is the calculator's own error), then save what it holds and read
// that back. A buffer that refuses the file it wrote itself traps: the user could not reopen their work.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "calculators/amortization/amort_flex_buffer.h"
#include "calculators/series/schedule_buffers.h"
#include "core/date_math.h"
#include "fuzz_input.h"

namespace fuzz {

template <class Run>
inline void quietly(Run&& run)
{
    try {
        run();
    } catch (const std::exception&) {
    }
}

// load(path) -> bool, use() runs the checks, copy and Calc, save(path) writes the document.
template <class Load, class Use, class Save>
void bufferRound(const char* kind, const std::string& input, Load&& load, Use&& use, Save&& save)
{
    bool loaded = false;
    quietly([&] { loaded = load(input); });
    if (!loaded)
        return;
    quietly(use);
    const std::string again = (folder() / (std::string("again.") + kind)).string();
    bool saved = false;
    quietly([&] {
        save(again);
        saved = true;
    });
    if (!saved)
        return;
    bool reread = false;
    try {
        reread = load(again);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: its own file raised: %s\n", kind, e.what());
    }
    if (!reread) {
        std::ifstream in(again, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), {});
        std::fprintf(stderr, "%s: the buffer refused the file it saved:\n%.4000s\n", kind, saved.c_str());
        std::abort();
    }
}

// The series calculators and the amortization, whose loads read both their documents and older records.
inline void seriesAndAmortizationRounds(const std::string& file)
{
    TbufFV fv;
    fuzz::bufferRound("fv", file, [&](const std::string& f) { return fv.LoadFile(f); },
                      [&] { fuzz::quietly([&] { (void)fv.CopyText(); }); fv.Calculate(); },
                      [&](const std::string& f) { fv.SaveFile(f); });
    TbufAnnuity annuity;
    fuzz::bufferRound("aty", file, [&](const std::string& f) { return annuity.LoadFile(f); },
                      [&] { fuzz::quietly([&] { (void)annuity.CopyText(); }); annuity.Calculate(); },
                      [&](const std::string& f) { annuity.SaveFile(f); });
    TbufPVSeries pvs;
    fuzz::bufferRound("pvs", file, [&](const std::string& f) { return pvs.LoadFile(f); },
                      [&] { fuzz::quietly([&] { (void)pvs.CopyText(); }); pvs.Calculate(); },
                      [&](const std::string& f) { pvs.SaveFile(f); });
    TbufFlexAmort amort{[] { return date_math::Encode(2007, 4, 1); }};
    fuzz::bufferRound("amo", file, [&](const std::string& f) { return amort.LoadFile(f); },
                      [&] { fuzz::quietly([&] { (void)amort.ClipboardText(); }); amort.Calculate(); },
                      [&](const std::string& f) {
                          if (!amort.SaveFile(f))
                              throw std::runtime_error("not saved");
                      });
}

}  // namespace fuzz
