/*
 * Converts text between Windows-1252 bytes and UTF-8, and validates, cleans, cuts and counts
 * UTF-8. One helper writes a code point as bytes; another reads one and reports length 0 when the
 * sequence is malformed. Callers of the reader choose what that means: a question mark, U+FFFD or
 * a plain refusal. No state survives a call.
 */
#include "platform/codec.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform::text {

namespace {

// Code points of bytes 0x80-0x9F; the five unassigned bytes keep their C1 code point.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The range of c is not checked here: callers pass single bytes, table entries, decoded code
// points or U+FFFD. U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point at i and its length in bytes; length 0 for a malformed sequence.
std::pair<char32_t, std::size_t> decodeAt(std::string_view s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80)
        return {b0, 1};
    std::size_t len = 0;
    char32_t c = 0, min = 0;
    // The lead byte fixes the length and its payload bits; min is the smallest code point that
    // needs that length.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return {0, 0};
    }
    // Must come before the loop, which reads up to s[i + len - 1].
    if (i + len > s.size())
        return {0, 0};
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (b & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below min 0x80), surrogates and values past the
    // Unicode range.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, len};
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : b);
    }
    return out;
}

std::string utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto [c, len] = decodeAt(text, i);
        if (len == 0) {
            out += '?';
            // Skipping a single byte lets decoding resume at the next one, so E2 82 at the end of
            // the text gives two question marks.
            ++i;
            continue;
        }
        i += len;
        // 0x80-0x9F is left to the table: U+0081 is found there, while U+0080 is not and becomes a
        // numeric reference.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        bool mapped = false;
        for (std::size_t k = 0; k < kHigh.size(); ++k) {
            if (kHigh[k] == c) {
                out += static_cast<char>(0x80 + k);
                mapped = true;
                break;
            }
        }
        // U+03A9 has no byte in this code page and is written as &#937;.
        if (!mapped)
            out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
    }
    return out;
}

bool isValidUtf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = decodeAt(bytes, i).second;
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

std::string xmlSafeUtf8(std::string_view text, std::size_t maxChars)
{
    std::string out;
    out.reserve(std::min(text.size(), maxChars));
    std::size_t chars = 0;
    // The limit counts characters written, so dropped ones use none of it.
    for (std::size_t i = 0; i < text.size() && chars < maxChars;) {
        auto [c, len] = decodeAt(text, i);
        if (len == 0) {
            c = 0xFFFD;
            len = 1;
        }
        i += len;
        // XML 1.0 does not allow these characters in a document.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF)
            continue;
        appendUtf8(out, c);
        ++chars;
    }
    return out;
}

std::string utf8Left(std::string_view text, std::size_t maxChars)
{
    std::size_t i = 0, chars = 0;
    // Well-formed text is cut by bytes at the character boundary found, without copying it twice.
    for (; i < text.size() && chars < maxChars; ++chars) {
        const std::size_t len = decodeAt(text, i).second;
        // The loop below takes over from the same i and chars, replacing malformed bytes with
        // U+FFFD.
        if (len == 0)
            break;
        i += len;
    }
    std::string out(text.substr(0, i));
    for (; i < text.size() && chars < maxChars; ++chars) {
        auto [c, len] = decodeAt(text, i);
        if (len == 0) {
            c = 0xFFFD;
            len = 1;
        }
        appendUtf8(out, c);
        i += len;
    }
    return out;
}

// Counts the bytes that are not continuation bytes, which equals the number of code points only in
// well-formed text: a stray 0x80 counts as 0 here but as one character in utf8Left.
std::size_t utf8Length(std::string_view text)
{
    std::size_t n = 0;
    for (char ch : text)
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

}  // namespace platform::text
