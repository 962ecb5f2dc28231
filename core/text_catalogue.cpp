#include "core/text_catalogue.h"

#include "platform/intl.h"

namespace text_catalogue {

std::string Load(const Entry* entries, std::size_t count, int key) {
    for (std::size_t i = 0; i < count; ++i) {
        if (entries[i].key != key) continue;
        const std::string text = _(entries[i].text);
        // a lone LF (as a translator may type it) becomes CR LF; an existing CR LF stays
        std::string out;
        out.reserve(text.size());
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) out += '\r';
            out += text[k];
        }
        return out;
    }
    return {};
}

}  // namespace text_catalogue
