// libFuzzer target: a saved price file read for its volatility, and the same bytes as a service's reply.
#include "fuzz_input.h"
#include "shell/price_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzz::write("prices.csv", fuzz::bytes(data, size));
    THistoricalVolatility hv;
    try {
        (void)VolatilityOfFile(hv, path.string());
    } catch (const std::exception&) {
    }
    try {
        (void)VolatilityOfLines(hv, PriceLines(fuzz::bytes(data, size)));
    } catch (const std::exception&) {
    }
    return 0;
}
