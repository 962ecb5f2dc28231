// The locale a test program runs under. The tests' environment pins LC_ALL=C.UTF-8; a second run of the suite
// names a country in TALLYRA_TEST_LOCALE ("de_DE.UTF-8"), and the whole C library of every test program then
// follows that country, as Qt leaves it in a program that has not yet put its numbers back to "C": a file,
// export or engine conversion that follows the process's locale fails there. The formatter keeps the United
// States forms the tests are written in; a test that wants a country's forms sets them (CountryProfile).
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/text_format.h"

namespace test_locale {

// Before anything reads the environment's locale (Qt's application object does).
inline void takeRunLocale()
{
    if (const char* country = std::getenv("TALLYRA_TEST_LOCALE"); country && *country)
        setenv("LC_ALL", country, 1);
}

// The C library in the environment's locale (where the application object has not set it already), the
// formatter on the United States forms. False (with a message) when the run's country is not installed, so
// that a run meant for a country never passes quietly in "C".
inline bool followsRunLocale()
{
    if (!std::setlocale(LC_ALL, "")) {
        const char* country = std::getenv("TALLYRA_TEST_LOCALE");
        if (country && *country) {
            std::fprintf(stderr, "The locale %s is not installed (build.sh generates it).\n", country);
            return false;
        }
    }
    platform::text::setCurrent(platform::text::unitedStates());
    return true;
}

}  // namespace test_locale
