// A number a test reads from a text written with "." as its point, in every locale: std::stod follows the
// process's locale, which the suite's second run sets to a country's. Like std::stod it skips leading
// blanks, takes the longest number at the start (`used` says how many characters) and raises
// std::invalid_argument where none starts, std::out_of_range where it does not fit.
#pragma once

#include <cctype>
#include <charconv>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

inline double PointNumber(std::string_view text, std::size_t* used = nullptr)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const std::size_t start = at;
    if (at < text.size() && text[at] == '+' && (at + 1 == text.size() || text[at + 1] != '-'))
        ++at;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data() + at, text.data() + text.size(), v);
    if (ec == std::errc::invalid_argument)
        throw std::invalid_argument("PointNumber: no number in \"" + std::string(text.substr(start)) + "\"");
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("PointNumber: out of range");
    if (used)
        *used = static_cast<std::size_t>(end - text.data());
    return v;
}
