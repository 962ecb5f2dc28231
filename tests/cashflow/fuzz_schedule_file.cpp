// libFuzzer target: the schedule file reader on any bytes. Build with -DTALLYRA_FUZZ=ON and clang; run
// ./build-fuzz/tests/cashflow/tallyra_fuzz_schedule_file -max_total_time=600 tests/data/cashflow
// A refusal is one of the reader's own errors; anything else escaping, or a crash, is a fault.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "cashflow/qledger_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string file = "/tmp/tallyra-fuzz-schedule-" + std::to_string(::getpid()) + ".QJ1";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static TbufQLedger doc;
    TXMLReadWrite reader;
    try {
        reader.LoadDocument(file, doc);
    } catch (const EQLedgerFileError&) {
    } catch (const platform::xml::EXmlError&) {
    }
    return 0;
}
