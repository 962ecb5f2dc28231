// libFuzzer target: the schedule file reader on any bytes. Build with -DTALLYRA_FUZZ=ON and clang; run
// ./build-fuzz/tests/cashflow/tallyra_fuzz_schedule_file -max_total_time=600 tests/data/cashflow
// A refusal is one of the reader's own errors; anything else escaping, or a crash, is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cashflow/qledger_file_reader.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file = fuzz::write("schedule.QJ1", fuzz::bytes(data, size)).string();
    static TbufQLedger doc;
    TXMLReadWrite reader;
    try {
        reader.LoadDocument(file, doc);
    } catch (const EQLedgerFileError&) {
    } catch (const platform::xml::EXmlError&) {
    }
    return 0;
}
