/*
 * Finds entries by key in a caller's table, translates their texts at the time of the call and
 * returns them with CR LF line breaks. Load and Message both go through Find and WithCrLf; nothing
 * is cached, so a later call follows the language then current.
 */
#include "core/text_catalogue.h"

#include "platform/intl.h"

namespace text_catalogue {

const Entry* Find(const Entry* entries, std::size_t count, int key) {
    for (std::size_t i = 0; i < count; ++i)
        if (entries[i].key == key) return &entries[i];
    return nullptr;
}

std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        // "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is. Testing k == 0 first keeps a
        // leading line feed from reading before the text.
        if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) out += '\r';
        out += text[k];
    }
    return out;
}

std::string Load(const Entry* entries, std::size_t count, int key) {
    const Entry* entry = Find(entries, count, key);
    return entry ? WithCrLf(_(entry->text)) : std::string();
}

std::string Message(const Entry* entries, std::size_t count, int code, const char* fallback) {
    const Entry* entry = Find(entries, count, code);
    if (!entry) return WithCrLf(_(fallback));
    std::string text = WithCrLf(_(entry->text));
    if (entry->second) text += "\r\n" + WithCrLf(_(entry->second));
    return text;
}

}  // namespace text_catalogue
