// libFuzzer target: the vehicle limits file read into the depreciation tables, then used.
#include <array>

#include "equations/depreciation_equations.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto path = fuzz::write("auto.xml", fuzz::bytes(data, size));
    try {
        TequMACRSDep macrs(path.string());
        std::array<double, 32> amounts{};
        (void)macrs.CarInclusion(amounts, 25000);
        (void)macrs.CarInclusion(amounts, 1e9);
        TDepreciationRows rows;
        macrs.SetInputs(30000, 45000, 5, 0, 100, 0, 0, false, false, true, false, rows);
        macrs.Calculate();
    } catch (const std::exception&) {
    }
    return 0;
}
