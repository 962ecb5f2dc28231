#include "equations/equations_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace equations_text {

std::string FixedText(long double x, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14Le", std::fabs(x));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int exponent = std::atoi(p + 1);
    int intDigits = exponent + 1;  // digits before the point
    // Work on digits with enough leading zeros that the point falls inside.
    if (intDigits < 1) {
        digits.insert(0, static_cast<size_t>(1 - intDigits), '0');
        intDigits = 1;
    }
    const size_t keep = static_cast<size_t>(intDigits + decimals);
    if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
        if (i < 0) {
            digits.insert(0, 1, '1');
            ++intDigits;
        } else {
            ++digits[static_cast<size_t>(i)];
        }
    }
    std::string text = digits.substr(0, static_cast<size_t>(intDigits));
    const size_t first = text.find_first_not_of('0');
    text = first == std::string::npos ? "0" : text.substr(first);
    if (decimals > 0) text += "." + digits.substr(static_cast<size_t>(intDigits));
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return (x < 0 && !zero ? "-" : "") + text;
}

// The shortest general text of a real: at most 15 significant digits.
std::string GeneralText(long double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15Lg", x);
    std::string text = buf;
    return text == "-0" ? "0" : text;
}

std::string MoneyText(long double value) {
    std::string digits = FixedText(std::fabs(value), 2);
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    for (int at = static_cast<int>(digits.find('.')) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), 1, ',');
    return value < 0 && !zero ? "($" + digits + ")" : "$" + digits;
}

}  // namespace equations_text
