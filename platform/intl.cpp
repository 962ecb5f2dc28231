/*
 * Looks texts up in one gettext domain, answering in UTF-8; until initialize has bound it,
 * translate hands each text back as it came.
 */
#include "platform/intl.h"

#include <libintl.h>

namespace platform::intl {

namespace {
constexpr const char* kDomain = "tallyra";
bool g_bound = false;
}  // namespace

void initialize(const std::string& localeDir)
{
    bindtextdomain(kDomain, localeDir.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    g_bound = true;
}

const char* translate(const char* text)
{
    // For an empty text gettext would answer with the catalogue's header entry.
    if (!g_bound || text == nullptr || *text == '\0')
        return text;
    return dgettext(kDomain, text);
}

}  // namespace platform::intl
