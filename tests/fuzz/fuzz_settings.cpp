// libFuzzer target: the settings store opening a settings file of any content, then every kind of read.
#include <filesystem>

#include "fuzz_input.h"
#include "shell/app_info_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto dir = fuzz::folder() / "data";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    const auto path = dir / "Tallyra.xml";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        TAppInfoXML store(path, dir);
        (void)store.AssumedStartDate();
        (void)store.ReadString("Options", "DataPath", "");
        (void)store.ReadInteger("Options", "RunTimes", 0);
        (void)store.ReadFloat("QuoteService", "QuoteServiceMaxKB", 0);
        (void)store.ReadBool("Options", "ShowTips", true);
        (void)store.ReadBounds({10, 10, 400, 300}, "MainWindow", 1920, 1080);
        (void)store.Int("QuoteServiceMaxKB");
        (void)store.Text("QuoteServiceAddress");
    } catch (const std::exception&) {
        // A save that fails raises: that is an answer, not a fault.
    }
    return 0;
}
