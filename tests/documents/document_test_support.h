// Temporary folders and file helpers of the document tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "documents/tlyra_xml_classes.h"
#include "platform/text_format.h"
#include "tests/support/format_settings.h"

namespace doctest {

// The folders a test program made, removed when it ends.
struct MadeFolders {
    std::vector<std::filesystem::path> paths;
    ~MadeFolders()
    {
        std::error_code ec;
        for (const auto& p : paths)
            std::filesystem::remove_all(p, ec);
    }
};

inline std::filesystem::path freshFolder(const std::string& name)
{
    static MadeFolders made;
    // One folder per process: several checkouts may run the same test at once.
    auto dir = std::filesystem::temp_directory_path() /
               ("tallyra-documents-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    made.paths.push_back(dir);
    return dir;
}

inline std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::filesystem::path golden(const std::string& name)
{
    return std::filesystem::path(TALLYRA_TEST_DATA) / "documents" / name;
}

// Replaces the first occurrence of `from` in a text, or in a saved file.
inline void editText(std::string& text, const std::string& from, const std::string& to)
{
    auto pos = text.find(from);
    ASSERT_NE(pos, std::string::npos) << from;
    text.replace(pos, from.size(), to);
}

inline void edit(const std::filesystem::path& file, const std::string& from, const std::string& to)
{
    std::string text = readBytes(file);
    editText(text, from, to);
    writeBytes(file, text);
}

// A document in the fixed form: the declaration, then the given lines, each ended by CR LF.
inline std::string document(std::initializer_list<std::string> lines)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n";
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}

// The session's format settings (what the user's locale gave) for the length of a scope.
using SessionSettings = FormatSettingsGuard;

// 15 January 2024 and 30 June 2024 as day numbers (a spreadsheet's DATE(2024,1,15) is 45306).
inline constexpr double kJan15_2024 = 45306;
inline constexpr double kJun30_2024 = 45473;

}  // namespace doctest
