#include "equations/equations_text.h"

#include "platform/text_format.h"

namespace equations_text {

std::string FixedText(long double value, int decimals) {
    const std::string pattern = "%." + std::to_string(decimals) + "f";
    return platform::text::format(pattern, {value});
}

std::string GeneralText(long double value) {
    return platform::text::floatToStr(static_cast<double>(value));
}

std::string MoneyText(long double value) {
    return platform::text::format("%m", {value});
}

}  // namespace equations_text
