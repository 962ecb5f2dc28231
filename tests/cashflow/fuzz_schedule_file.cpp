// libFuzzer target: the schedule file reader on any bytes. Build with -DTALLYRA_FUZZ=ON and clang; run
// ./build-fuzz/tests/cashflow/tallyra_fuzz_schedule_file -max_total_time=600 tests/data/cashflow
// A refusal is one of the reader's own errors; anything else escaping, or a crash, is a fault. A schedule
// the reader took is saved in both layouts and read back: a refusal of its own save traps, since the user
// could not reopen the work he saved.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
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
            std::ifstream in(again, std::ios::binary);
            const std::string saved((std::istreambuf_iterator<char>(in)), {});
            std::fprintf(stderr, "layout %d: the reader refused the schedule saved from what it took: %s\n%.4000s\n",
                         layout, e.what(), saved.c_str());
            std::abort();
        }
    }
    return 0;
}
