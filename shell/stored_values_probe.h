// Whether the user ever stored any of the keys a caller reads from one section of the settings store.
#pragma once

#include <string>
#include <string_view>

class TAppInfoXML;

// While it lives, learns whether the reads of one section of the store found a value stored there (a text
// that is not empty). Reads from the root, of other sections and a write's own look-up are not counted.
// Without a store it finds nothing. Probes nest; each learns of the reads made while it lives.
class TStoredValuesProbe {
public:
    TStoredValuesProbe(const TAppInfoXML* store, std::string section);
    ~TStoredValuesProbe();
    TStoredValuesProbe(const TStoredValuesProbe&) = delete;
    TStoredValuesProbe& operator=(const TStoredValuesProbe&) = delete;

    bool Found() const { return found_; }
    // The store found a stored text under the section (the store's reads call it).
    static void Seen(const TAppInfoXML* store, std::string_view section, bool fromRoot);

private:
    const TAppInfoXML* store_;
    TStoredValuesProbe* outer_;
    std::string section_;
    bool found_ = false;
};
