// A session as a user of a country has it: the C library's locale (which the numeric edits read), the
// formatter's settings and the masks of that locale, all put back when the profile goes.
#pragma once

#include <clocale>
#include <memory>
#include <optional>
#include <string>

#include "core/masks_unit.h"
#include "platform/text_format.h"

class CountryProfile {
public:
    // "C" is the United States profile; a locale the machine lacks leaves everything as it was.
    explicit CountryProfile(const std::string& locale)
        : savedLocale_(std::setlocale(LC_ALL, nullptr)), savedSettings_(platform::text::current()),
          savedMasks_(Masks())
    {
        const std::optional<platform::text::FormatSettings> settings = platform::text::fromLocaleName(locale);
        if (!settings || !std::setlocale(LC_ALL, locale.c_str()))
            return;
        available_ = true;
        platform::text::setCurrent(*settings);
        InstallMasks(std::make_unique<TMasks>(static_cast<uint16_t>(settings->countryCode), settings->shortDateFormat));
    }
    ~CountryProfile()
    {
        std::setlocale(LC_ALL, savedLocale_.c_str());
        platform::text::setCurrent(savedSettings_);
        InstallMasks(std::make_unique<TMasks>(savedMasks_));
    }
    CountryProfile(const CountryProfile&) = delete;
    CountryProfile& operator=(const CountryProfile&) = delete;

    bool available() const { return available_; }

private:
    std::string savedLocale_;
    platform::text::FormatSettings savedSettings_;
    TMasks savedMasks_;
    bool available_ = false;
};

// The decimal-comma profile the machine generates.
inline constexpr const char* kDecimalCommaLocale = "de_DE.UTF-8";
