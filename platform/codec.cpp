#include "platform/codec.h"

namespace platform::text {
std::string cp1252ToUtf8(std::string_view b) { return std::string(b); }
std::string utf8ToCp1252(std::string_view t) { return std::string(t); }
bool isValidUtf8(std::string_view) { return true; }
}  // namespace platform::text
