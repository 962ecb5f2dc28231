// A shared text catalogue: translatable texts loaded by key, so that one translation serves every window
// that shows them. Each catalogue unit lists its entries once (key and English text); the key enum and the
// table are generated from that list. The units' coded messages are tables of the same entries, keyed by
// their codes, read by each unit's one raiser.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text_catalogue {

struct Entry {
    int key;
    const char* text;              // English source text, marked for extraction
    const char* second = nullptr;  // a second line, kept apart for translation and joined with CR LF
};

// The entry of the key, or nullptr.
const Entry* Find(const Entry* entries, std::size_t count, int key);
template <std::size_t N>
const Entry* Find(const Entry (&entries)[N], int key) {
    return Find(entries, N, key);
}

// The text with each lone line feed (as the catalogue and translators write them) made CR LF; an existing
// CR LF stays.
std::string WithCrLf(std::string_view text);

// The current language's text of the key, with line breaks as CR LF; an unknown key gives an empty text.
std::string Load(const Entry* entries, std::size_t count, int key);

// A unit's coded message: the current language's text of the code, its second line joined by CR LF, line
// breaks as CR LF. A code the table lacks gives the fallback, translated alike.
std::string Message(const Entry* entries, std::size_t count, int code, const char* fallback);
template <std::size_t N>
std::string Message(const Entry (&entries)[N], int code, const char* fallback) {
    return Message(entries, N, code, fallback);
}

}  // namespace text_catalogue

// Declares `enum class Name` with the keys of LIST and `std::string Loader(Name)`.
#define TALLYRA_CATALOGUE_KEY(key, text) key,
#define TALLYRA_DECLARE_CATALOGUE(Name, Loader, LIST) \
    enum class Name : int { LIST(TALLYRA_CATALOGUE_KEY) };  \
    std::string Loader(Name key);

// Defines the table and the loader of a catalogue declared with TALLYRA_DECLARE_CATALOGUE.
#define TALLYRA_CATALOGUE_ENTRY(key, text) {static_cast<int>(CatalogueKeys::key), text},
#define TALLYRA_DEFINE_CATALOGUE(Name, Loader, LIST)                                     \
    namespace {                                                                          \
    using CatalogueKeys = Name;                                                          \
    const text_catalogue::Entry k##Name##Entries[] = {LIST(TALLYRA_CATALOGUE_ENTRY)};    \
    }                                                                                    \
    std::string Loader(Name key) {                                                       \
        return text_catalogue::Load(k##Name##Entries, std::size(k##Name##Entries),       \
                                    static_cast<int>(key));                              \
    }
