// Unreadable files kept beside themselves: each under a name of its own that says so, none over another.
#include "shell/unreadable_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(UnreadableFiles, EachIsKeptUnderANameOfItsOwnAndNoneOverAnother)
{
    const fs::path folder = fs::temp_directory_path() / ("tallyra-unreadable-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path autosave = folder / "Last.dr";
    const char* names[] = {"Last.dr.unreadable", "Last.dr.unreadable-2", "Last.dr.unreadable-3"};
    for (int i = 0; i < 3; ++i) {
        std::ofstream(autosave, std::ios::binary) << "junk " << i;
        EXPECT_EQ(UnreadableKeptName(autosave), folder / names[i]);
        EXPECT_EQ(KeepUnreadableAside(autosave), folder / names[i]);
        EXPECT_FALSE(fs::exists(autosave));
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bytesOf(folder / names[i]), "junk " + std::to_string(i)) << names[i];
    // A folder in the autosave's place goes aside whole.
    fs::create_directories(autosave / "kept");
    EXPECT_EQ(KeepUnreadableAside(autosave), folder / "Last.dr.unreadable-4");
    EXPECT_TRUE(fs::is_directory(folder / "Last.dr.unreadable-4" / "kept"));
    EXPECT_THROW(KeepUnreadableAside(folder / "none.dr"), fs::filesystem_error);
    fs::remove_all(folder);
}

TEST(UnreadableFiles, AKeptFileIsKnownByItsName)
{
    const std::pair<const char*, bool> rows[] = {
        {"Last.dr.unreadable", true},   {"Last.dr.unreadable-2", true}, {"Last.dr.unreadable-17", true},
        {"Last.dr", false},             {"Last.dr.unreadable-", false}, {"Last.dr.unreadable-02", false},
        {"Last.dr.unreadable-x", false}, {".unreadable", false},        {"Last.dr.unreadable.bak", false},
    };
    for (const auto& [name, kept] : rows)
        EXPECT_EQ(IsKeptUnreadable(fs::path("/some/folder") / name), kept) << name;
}

}  // namespace
