// windows-1252, the text encoding of the original's documents and settings, to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform::text {

// UTF-8 of windows-1252 bytes; the five unassigned bytes keep their C1 code points, so nothing is lost.
std::string cp1252ToUtf8(std::string_view bytes);
// windows-1252 of UTF-8 text; a character windows-1252 lacks becomes a character reference ("&#8212;"),
// a byte that is not UTF-8 becomes "?".
std::string utf8ToCp1252(std::string_view text);
// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);
// Text that any XML part can hold: a malformed byte becomes U+FFFD, the control characters XML refuses
// (all below 32 but tab, line feed and carriage return, and U+FFFE/U+FFFF) are dropped, and the text is
// cut after maxChars characters, never inside one.
std::string xmlSafeUtf8(std::string_view text, std::size_t maxChars = std::string_view::npos);
// The number of characters (code points) of well-formed UTF-8.
std::size_t utf8Length(std::string_view text);
// The first maxChars characters of the text, never part of one: a name held to a field's length in
// characters. A malformed byte counts as one character and becomes U+FFFD, so the result is well-formed.
std::string utf8Left(std::string_view text, std::size_t maxChars);

}  // namespace platform::text
