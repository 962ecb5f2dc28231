// Small text helpers the number and date text of text_format share; not part of its interface.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace platform::text::detail {

inline std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    return t;
}

inline std::string lower(std::string_view t)
{
    std::string s(t);
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace platform::text::detail
