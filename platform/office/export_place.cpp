/*
 * Builds the file name and start folder for an export, checking the folder on disk but creating
 * nothing. The name is cleaned character by character, trimmed, cut by bytes and trimmed again
 * before the extension goes on.
 */
#include "platform/office/export_place.h"

#include "platform/codec.h"

namespace platform::office {

namespace {

// Bytes, not characters: a name of 200 bytes fits every desktop file system with room for the extension.
constexpr std::size_t kMaxNameBytes = 200;

std::string trimmed(std::string s)
{
    const auto keep = [](char c) { return c != ' ' && c != '.' && c != '\t'; };
    std::size_t b = 0, e = s.size();
    while (b < e && !keep(s[b]))
        ++b;
    while (e > b && !keep(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

}  // namespace

std::string proposedExportName(std::string_view label, std::string_view fallback, std::string_view extension)
{
    std::string name;
    for (char c : text::xmlSafeUtf8(label)) {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
        else if (std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos)
            c = '-';
        name += c;
    }
    name = trimmed(std::move(name));
    if (name.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        // Backs off while the first dropped byte continues a UTF-8 character: with a two-byte
        // character at bytes 199 and 200, cut falls to 199 and the character goes whole.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        // The cut can leave a blank or dot at the end.
        name = trimmed(name.substr(0, cut));
    }
    if (name.empty())
        name = fallback;
    return name + "." + std::string(extension);
}

std::filesystem::path exportFolder(std::string_view setting, const std::filesystem::path& fallback)
{
    std::error_code ec;
    // With ec, a folder that cannot be examined counts as absent instead of throwing.
    if (!setting.empty() && std::filesystem::is_directory(std::filesystem::path(setting), ec))
        return std::filesystem::path(setting);
    return fallback;
}

}  // namespace platform::office
