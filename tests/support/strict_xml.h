// Hostile labels, and a check that a written file is XML 1.0 any conforming parser takes: well formed,
// and holding no character that XML 1.0 forbids, neither raw nor as a character reference (pugixml alone
// accepts "&#1;", which Python's and LibreOffice's parsers refuse).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "platform/codec.h"

namespace strict_xml {

struct HostileLabel {
    const char* name;
    std::string text;
};

// Labels a user may paste: very long, markup and the specials of RTF and CSV, C0 controls, bytes that
// are not UTF-8.
inline std::vector<HostileLabel> hostileLabels()
{
    std::string longLabel;
    while (platform::text::utf8Length(longLabel) < 10000)
        longLabel += "Kredit \xC3\xA9\xE2\x82\xAC ";  // "é€": characters, not bytes, count
    return {
        {"TenThousandCharacters", longLabel},
        {"MarkupRtfAndCsvSpecials", "<b>&amp;</b> \"q\" 'a' {\\rtf1\\par} \\{ } ,;\"=SUM(A1)\" +1 -2 @x"},
        {"ControlCharacters", std::string("a\x01" "b\x02" "c\x07" "d\x08" "e\x0B" "f\x0C" "g\x1B" "h\x1F" "i\x7F" "j", 19)},
        {"InvalidUtf8", "ok \xC3 \xFF\xFE \xED\xA0\x80 \xF0\x9F end"},
    };
}

inline bool allowedCharacter(std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The code points of valid UTF-8 (the caller checked it).
inline std::vector<std::uint32_t> codePoints(std::string_view s)
{
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::uint32_t c = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

inline ::testing::AssertionResult isStrictXml(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    const std::string head(bytes.substr(0, bytes.find("?>")));
    const bool cp1252 = head.rfind("<?xml", 0) == 0 && head.find("windows-1252") != std::string::npos;
    if (!cp1252 && !platform::text::isValidUtf8(bytes))
        return ::testing::AssertionFailure() << "not UTF-8";
    const std::string text = cp1252 ? platform::text::cp1252ToUtf8(bytes) : std::string(bytes);
    for (std::uint32_t c : codePoints(text))
        if (!allowedCharacter(c))
            return ::testing::AssertionFailure() << "holds the character U+" << std::hex << c;
    for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 2)) {
        const bool hex = at + 2 < text.size() && (text[at + 2] == 'x' || text[at + 2] == 'X');
        const std::uint32_t c =
            static_cast<std::uint32_t>(std::stoul(text.substr(at + (hex ? 3 : 2), 8), nullptr, hex ? 16 : 10));
        if (!allowedCharacter(c))
            return ::testing::AssertionFailure() << "holds the reference " << text.substr(at, 10);
    }
    pugi::xml_document doc;
    const auto r = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration,
                                   pugi::encoding_utf8);
    if (!r)
        return ::testing::AssertionFailure() << r.description() << " at " << r.offset;
    if (!doc.document_element())
        return ::testing::AssertionFailure() << "no root element";
    return ::testing::AssertionSuccess();
}

}  // namespace strict_xml
