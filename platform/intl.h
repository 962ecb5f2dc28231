// Translation of user-visible texts through GNU gettext. English is the source language.
#pragma once

#include <string>

namespace platform::intl {

// Binds the "tallyra" text domain to the catalogue folder; safe to call more than once.
void initialize(const std::string& localeDir);

// The translated text, or the text itself when no catalogue has it.
const char* translate(const char* text);

}  // namespace platform::intl

#ifndef _
#define _(text) ::platform::intl::translate(text)
#endif
// Marks a text for extraction where it must stay untranslated until shown.
#define N_(text) text
