// What the buffer targets do with each calculator: load the input as its document; when the buffer takes
// it, run its copy text and Calc (a refusal is the calculator's own error), then save what it holds and read
// that back. A buffer that refuses the file it wrote itself traps: the user could not reopen their work; one
// whose read-back saves other bytes traps too: a save and reopen would change the user's document.
// Each kind is one row of a table: its extension, how a fresh buffer is made, which pair of file calls the
// window uses and what the window does with a taken document.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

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
        std::fprintf(stderr, "%s: the buffer refused the file it saved:\n%.4000s\n", kind, contents(again).c_str());
        std::abort();
    }
    // What was read back is what was saved: saved once more, it writes the same bytes.
    const std::string twice = again + ".twice";
    try {
        save(twice);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: the file it read back could not be saved: %s\n", kind, e.what());
        std::abort();
    }
    const std::string first = contents(again), second = contents(twice);
    if (first != second) {
        std::fprintf(stderr, "%s: the file read back saves differently:\n%.4000s\n----\n%.4000s\n", kind,
                     first.c_str(), second.c_str());
        std::abort();
    }
}

// A call's answer as "taken": a call that answers nothing took the file when it did not raise.
template <class Call>
bool taken(Call&& call)
{
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        return true;
    } else {
        return static_cast<bool>(call());
    }
}

// The document interface the windows' base calls (LoadFromFile / SaveToFile), or the buffer's own
// LoadFile / SaveFile, which the windows outside the base call and which also read the older records.
enum class Via { document, file };

template <Via via, class Buffer>
bool loadVia(Buffer& buffer, const std::string& path)
{
    if constexpr (via == Via::document)
        return taken([&] { return buffer.LoadFromFile(path); });
    else
        return taken([&] { return buffer.LoadFile(path); });
}

// A save that fails raises, whichever way the buffer says it.
template <Via via, class Buffer>
void saveVia(Buffer& buffer, const std::string& path)
{
    bool done;
    if constexpr (via == Via::document)
        done = taken([&] { return buffer.SaveToFile(path); });
    else
        done = taken([&] { return buffer.SaveFile(path); });
    if (!done)
        throw std::runtime_error("not saved");
}

struct Kind {
    const char* extension;
    std::function<void(const std::string& file)> round;
};

// make() answers a fresh buffer, use(buffer) does with a taken document what the window does.
template <Via via, class Make, class Use>
Kind kind(const char* extension, Make make, Use use)
{
    return {extension, [=](const std::string& file) {
                auto buffer = make();
                bufferRound(extension, file, [&](const std::string& f) { return loadVia<via>(buffer, f); },
                            [&] { use(buffer); }, [&](const std::string& f) { saveVia<via>(buffer, f); });
            }};
}

inline void roundsOver(const std::vector<Kind>& kinds, const std::string& file)
{
    for (const auto& k : kinds)
        k.round(file);
}

// The series calculators and the amortization, whose loads read both their documents and older records.
inline const std::vector<Kind>& seriesAndAmortizationKinds()
{
    const auto copyThenCalculate = [](auto& buffer) {
        quietly([&] { (void)buffer.CopyText(); });
        buffer.Calculate();
    };
    static const std::vector<Kind> kinds{
        kind<Via::file>("fv", [] { return TbufFV{}; }, copyThenCalculate),
        kind<Via::file>("aty", [] { return TbufAnnuity{}; }, copyThenCalculate),
        kind<Via::file>("pvs", [] { return TbufPVSeries{}; }, copyThenCalculate),
        kind<Via::file>("amo", [] { return TbufFlexAmort{[] { return date_math::Encode(2007, 4, 1); }}; },
                        [](TbufFlexAmort& amort) {
                            quietly([&] { (void)amort.ClipboardText(); });
                            amort.Calculate();
                        }),
    };
    return kinds;
}

}  // namespace fuzz
