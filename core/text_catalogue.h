// A shared text catalogue: translatable texts loaded by key, so that one translation serves every window
// that shows them. Each catalogue unit lists its entries once (key and English text); the key enum and the
// table are generated from that list.
#pragma once

#include <cstddef>
#include <string>

namespace text_catalogue {

struct Entry {
    int key;
    const char* text;  // English source text, marked for extraction
};

// The current language's text of the key, with line breaks as CR LF; an unknown key gives an empty text.
std::string Load(const Entry* entries, std::size_t count, int key);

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
