// The fixed messages of the equation units: one table of code and text per unit, looked up here.
#pragma once

#include <string>

#include "platform/intl.h"

namespace equations {

struct CodeText {
    int code;
    const char* text;  // line breaks written "\n" in the catalogue; shown as CR LF
};

// The translated text of Code, its line breaks made CR LF; Fallback (translated) when the table lacks it.
template <size_t N>
std::string ErrorText(const CodeText (&table)[N], int code, const char* fallback) {
    const char* text = fallback;
    for (const auto& entry : table)
        if (entry.code == code) text = entry.text;
    std::string out;
    for (const char* c = _(text); *c; ++c) {
        if (*c == '\n') out += '\r';
        out += *c;
    }
    return out;
}

}  // namespace equations
