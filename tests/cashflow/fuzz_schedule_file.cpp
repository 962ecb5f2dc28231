// libFuzzer target: the schedule file reader on any bytes. Build with -DTALLYRA_FUZZ=ON and clang; run
// ./build-fuzz/tests/tallyra_fuzz_schedule_file -max_total_time=600 tests/data/cashflow
// A refusal is one of the reader's own errors; anything else escaping, or a crash, is a fault. A schedule
// the reader took is saved in both layouts and read back: a refusal of its own save traps, since the user
// could not reopen the work he saved, and so does a read-back that saves other bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "cashflow/qledger_file_reader.h"
#include "cashflow/qledger_file_writer.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

bool load(const std::string& file, TbufQLedger& doc)
{
    TXMLReadWrite reader;
    try {
        reader.LoadDocument(file, doc);
        return true;
    } catch (const EQLedgerFileError&) {
    } catch (const platform::xml::EXmlError&) {
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = fuzz::write("schedule.QJ1", fuzz::bytes(data, size)).string();
    TbufQLedger doc;
    if (!load(file, doc))
        return 0;
    for (const int layout : {1, 2}) {
        const std::string again = (fuzz::folder() / (layout == 1 ? "again.QJ1" : "again.TV5")).string();
        TQLedgerFileReadWrite writer;
        doc.ScheduleFileFormat = layout;
        // The TValue layout keeps no rounding choice (the window says so before it writes one): its
        // reader rounds to an open balance, which is what the schedule saved in it is compared as.
        if (layout == 2)
            doc.RoundingMethod = roOpenBalance;
        try {
            doc.SaveToFile(writer, again);
        } catch (const std::exception&) {
            continue;  // a schedule the writer refuses with its own message
        }
        TbufQLedger reread;
        TXMLReadWrite reader;
        try {
            reader.LoadDocument(again, reread);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "layout %d: the reader refused the schedule saved from what it took: %s\n%.4000s\n",
                         layout, e.what(), fuzz::contents(again).c_str());
            std::abort();
        }
        // The schedule read back is the one saved: written once more, the same bytes.
        const std::string twice = again + ".twice";
        TQLedgerFileReadWrite writerAgain;
        reread.ScheduleFileFormat = layout;
        try {
            reread.SaveToFile(writerAgain, twice);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "layout %d: the schedule read back could not be saved: %s\n", layout, e.what());
            std::abort();
        }
        const std::string first = fuzz::contents(again), second = fuzz::contents(twice);
        if (first != second) {
            std::fprintf(stderr, "layout %d: the schedule read back saves differently:\n%.4000s\n----\n%.4000s\n",
                         layout, first.c_str(), second.c_str());
            std::abort();
        }
    }
    return 0;
}
