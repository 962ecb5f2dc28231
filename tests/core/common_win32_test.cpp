/*
 * Checks the file, number and system helpers against the real platform layer. The first test
 * writes to a temporary folder and compares exact bytes, the second parses displayed amounts under
 * explicitly passed formats, and the third compares system answers with the platform functions
 * behind them.
 */
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "core/common_win32.h"
#include "platform/files.h"

namespace fs = std::filesystem;
namespace pt = platform::text;

namespace {

// Serves both as the expected first line and as input that already has one.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";

TEST(EnsureXmlDeclaration, AddsTheDeclarationOnlyWhenMissing)
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tallyra-decl-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "Tallyra.xml";

    // The ü goes in as Unicode text and must come out as the single byte FC, matching the declared
    // encoding. Each line ends in CR LF, the last one too.
    EnsureXmlDeclaration({"<Tallyra>", "\t<City>Z\u00FCrich</City>", "</Tallyra>"}, file);
    EXPECT_EQ(platform::files::readFile(file, 1 << 16),
              kDecl + "\r\n<Tallyra>\r\n\t<City>Z\xFCrich</City>\r\n</Tallyra>\r\n");

    const std::vector<std::string> already = {kDecl, "<Tallyra/>"};
    // The same file is written again with shorter content, so leftovers of the first write would
    // show.
    EnsureXmlDeclaration(already, file);
    EXPECT_EQ(platform::files::readFile(file, 1 << 16), kDecl + "\r\n<Tallyra/>\r\n");

    // A missing parent folder is not created; the call throws.
    EXPECT_THROW(EnsureXmlDeclaration(already, dir / "missing" / "x.xml"), platform::files::EFileError);
    fs::remove_all(dir);
}

TEST(ParseDisplayedNumber, UnitedStatesTexts)
{
    const pt::FormatSettings us = pt::unitedStates();
    struct Case { const char* text; double expected; };
    // A minus may lead, trail or be written as parentheses. A lone "-", an empty text and
    // "Unknown" count as 0, unlike other words, which throw as "abc" does below.
    const Case cases[] = {
        {"$1,234.50", 1234.5}, {"12.5%", 12.5}, {"-", 0}, {"", 0}, {"5-", -5},
        {"-$1,234.50", -1234.5}, {"($1,234.50)", -1234.5}, {"Unknown", 0}, {"  7  ", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDisplayedNumber(c.text, us), c.expected) << c.text;
    // Here the dot groups thousands and the comma marks decimals, so the text means -1234.5.
    EXPECT_EQ(ParseDisplayedNumber("-1.234,50 \u20AC", pt::decimalComma()), -1234.5);
    try {
        ParseDisplayedNumber("abc", us);
        ADD_FAILURE();
    } catch (const pt::EConvertError& e) {
        EXPECT_EQ(e.Code(), pt::EConvertError::kNumber);
        EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
    }
}

TEST(SystemQuestions, AnswersOfThisSystem)
{
    EXPECT_EQ(GetWindowsVersionKind(), 9);  // the multi-user kind, so the per-user data folder is used
    EXPECT_EQ(GetAppDataFolder(), platform::files::userDataHome().string());
    EXPECT_TRUE(fs::is_directory(GetAppDataFolder()));
    EXPECT_EQ(GetRegisteredOwner(), platform::files::accountFullName());
    // The argument is the fallback, and this system returns it unchanged.
    EXPECT_EQ(GetRegisteredOrganization("Corvane"), "Corvane");
}

}  // namespace
