// libFuzzer target: a report template read from any bytes, prepared over a few records, then walked by
// every export that needs no painter. A refusal is the engine's own error; anything else is a fault.
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "platform/report/report_export.h"
#include "platform/report/report_run.h"
#include "platform/text_format.h"

namespace pr = platform::report;

namespace {

// Rows that mix the value kinds a memo formats, with text that an export must escape.
pr::Dataset records()
{
    std::vector<std::vector<pr::Value>> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back({pr::DateValue{45306.0 + 30 * i}, 1234.5 * (i - 1), static_cast<long long>(i),
                        std::string(i % 2 ? "<&>\"'\\{}," : "\x01\xC3 bad"), i % 2 == 0});
    return pr::Dataset::fromRows("StringDS", {"dTransDate", "fltPmt", "intNo", "strLabel", "bFlag"}, rows);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        pr::Template report = pr::Template::parse(fuzz::bytes(data, size), "fuzz.FR3");
        pr::ReportRun run(report, platform::text::unitedStates());
        for (size_t p = 0; p < report.pageCount(); ++p)
            for (const auto& band : report.page(p).bands)
                if (band->bandKind == pr::BandKind::MasterData)
                    run.addDataset(records(), band->name);
        run.onVariable([](std::string_view name) -> std::optional<pr::Value> {
            if (name.size() % 3 == 0)
                return pr::Value{std::string(name)};
            if (name.size() % 3 == 1)
                return pr::Value{-9876.125};
            return std::nullopt;
        });
        const pr::PreparedReport prepared = run.prepare();
        (void)pr::textOf(prepared);
        const auto dir = fuzz::folder();
        pr::exportText(prepared, dir / "report.txt");
        pr::exportCsv(prepared, dir / "report.csv");
        pr::exportHtml(prepared, dir / "report.html");
        pr::exportXml(prepared, dir / "report.xml");
        pr::exportRtf(prepared, dir / "report.rtf");
    } catch (const pr::EReportError&) {
    }
    return 0;
}
