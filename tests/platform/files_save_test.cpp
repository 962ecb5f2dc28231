// What opens, saves: a file whose name is as long as the folder takes (255 bytes on the file systems a user's
// documents live on) and one reached through a chain of links as long as an open follows (40, the kernel's
// MAXSYMLINKS) are written where an open reads them; past those bounds the open fails as the save does, and the
// save's message names the file and says why.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"

namespace pf = platform::files;
namespace fs = std::filesystem;

namespace files_save {

class FilesSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tallyra-files-save-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // What an open of the name reads, as a document's reader opens it; empty when it cannot open it.
    static std::string opened(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    }
    // The folder's entries, links as links.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        return names;
    }
    // A chain of `links` links in the folder, each naming the next by a name relative to it, the last the target;
    // the first link's path.
    fs::path chain(int links, const std::string& target) const
    {
        for (int k = links; k >= 1; --k)
            fs::create_symlink(k == links ? target : "link" + std::to_string(k + 1) + ".irr",
                               dir / ("link" + std::to_string(k) + ".irr"));
        return dir / "link1.irr";
    }

    fs::path dir;
};

// The save's temporary is 21 bytes longer than the name it saves: names of 235 to 255 bytes once could not be
// saved. Each name the folder takes, up to its longest, saves, and leaves only itself; one byte more is refused
// by the file system, for the open as for the save, said with the name and why.
TEST_F(FilesSave, EveryNameTheFolderTakesSavesAndALongerOneIsRefusedWithItsReason)
{
    ASSERT_EQ(::pathconf(dir.c_str(), _PC_NAME_MAX), NAME_MAX) << "a folder on a file system of 255-byte names";
    for (std::size_t length : {234u, 235u, 240u, 254u, 255u}) {
        SCOPED_TRACE(length);
        const fs::path file = dir / (std::string(length - 4, 'n') + ".irr");
        pf::replaceFile(file, "first");
        pf::replaceFile(file, "second " + std::to_string(length));
        EXPECT_EQ(opened(file), "second " + std::to_string(length));
        EXPECT_EQ(entries(), std::vector<std::string>{file.filename().string()});
        fs::remove(file);
    }
    // A name of two-byte letters, cut by the temporary's room inside no letter: 127 "é" and ".irr" is 258 bytes
    // (too long), 125 of them 254.
    const std::string accents = [] {
        std::string s;
        for (int k = 0; k < 125; ++k)
            s += "\xC3\xA9";
        return s;
    }();
    pf::replaceFile(dir / (accents + ".irr"), "accents");
    EXPECT_EQ(opened(dir / (accents + ".irr")), "accents");
    EXPECT_EQ(entries().size(), 1u);

    const fs::path tooLong = dir / (std::string(252, 'n') + ".irr");
    EXPECT_EQ(opened(tooLong), "");
    try {
        pf::replaceFile(tooLong, "x");
        ADD_FAILURE() << "a 256-byte name was saved";
    } catch (const pf::EFileError& e) {
        const std::string said = e.what();
        EXPECT_NE(said.find(tooLong.string()), std::string::npos) << said;
        EXPECT_NE(said.find(std::strerror(ENAMETOOLONG)), std::string::npos) << said;
    }
}

// A killed save of a long name left its temporary, cut to fit: the next save into the folder sweeps it.
TEST_F(FilesSave, ALongNamesLeftTemporaryIsSweptAsAnyOther)
{
    const std::string left = ".tallyra-save." + std::string(234, 'n') + ".Ab3xYz";
    ASSERT_EQ(left.size(), 255u);
    std::ofstream(dir / left) << "killed";
    fs::last_write_time(dir / left, fs::file_time_type::clock::now() - std::chrono::hours(1));
    pf::replaceFile(dir / "other.irr", "other");
    EXPECT_EQ(entries(), std::vector<std::string>{"other.irr"});
}

// An open follows 40 links in one lookup (the kernel's MAXSYMLINKS) and refuses a 41st: the save follows the same
// chain to the same file, and writes it beside itself, the links left as they were; one link more is refused by
// both, the save naming the link it was given and why.
TEST_F(FilesSave, AChainOfLinksAnOpenFollowsSavesToItsTargetAndALongerOneIsRefusedByBoth)
{
    pf::replaceFile(dir / "target.irr", "old");
    const fs::path first = chain(40, "target.irr");
    ASSERT_EQ(opened(first), "old");
    pf::replaceFile(first, "saved through forty links");
    EXPECT_EQ(opened(dir / "target.irr"), "saved through forty links");
    for (int k = 1; k <= 40; ++k)
        EXPECT_TRUE(fs::is_symlink(dir / ("link" + std::to_string(k) + ".irr"))) << k;
    EXPECT_EQ(entries().size(), 41u) << "the target and its links, no temporary";

    // A 41st link in front of the chain.
    fs::create_symlink("link1.irr", dir / "link0.irr");
    EXPECT_EQ(opened(dir / "link0.irr"), "") << "an open refuses 41 links";
    try {
        pf::replaceFile(dir / "link0.irr", "x");
        ADD_FAILURE() << "saved through 41 links";
    } catch (const pf::EFileError& e) {
        const std::string said = e.what();
        EXPECT_NE(said.find((dir / "link0.irr").string()), std::string::npos) << said;
        EXPECT_NE(said.find(std::strerror(ELOOP)), std::string::npos) << said;
    }
    EXPECT_EQ(opened(dir / "target.irr"), "saved through forty links");
    EXPECT_TRUE(fs::is_symlink(dir / "link0.irr"));
}

// A chain of 40 that ends in a name not yet there: an open that creates the file makes it at the chain's end, and
// so does the save.
TEST_F(FilesSave, AChainOfFortyLinksToANewFileMakesItWhereTheChainEnds)
{
    const fs::path first = chain(40, "new.irr");
    pf::replaceFile(first, "made");
    EXPECT_EQ(opened(dir / "new.irr"), "made");
    EXPECT_TRUE(fs::is_symlink(dir / "link40.irr"));
}

}  // namespace files_save
