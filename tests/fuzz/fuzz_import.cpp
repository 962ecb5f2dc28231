// libFuzzer target: the text import with its definition file. The input's first line up to a NUL byte is
// the definition, the rest the data it describes, so one input mutates both.
#include <string>

#include "documents/parser.h"
#include "documents/tlyra_xml_classes.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto input = fuzz::bytes(data, size);
    const auto split = input.find('\0');
    const auto definition = split == std::string_view::npos ? std::string_view{} : input.substr(0, split);
    const auto rows = split == std::string_view::npos ? input : input.substr(split + 1);
    const auto ini = fuzz::write("irr.ini", definition);
    const auto csv = fuzz::write("flows.csv", rows);

    TTlyraFileReadWrite rw;
    rw.SetImportDefinitionFile(ini);
    TIRRFileRec irr;
    TNetPVFileRec npv;
    TCashFlowList flows;
    rw.ImportIRRCashFlows(csv.string(), irr, flows);
    rw.ImportNPVCashFlows(csv.string(), npv, flows);
    TTextFileParser parser;
    try {
        (void)parser.Parse(ini, csv.string());
    } catch (const std::exception&) {
    }
    return 0;
}
