#include <fcntl.h>
#include <sys/file.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/legacy_records.h"
#include "platform/text_format.h"

namespace pf = platform::files;
namespace pl = platform::legacy;
namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("tallyra-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

using Files = TempDir;

TEST_F(Files, ReplaceKeepsOldFileOnFailureAndLeavesNoTemporary)
{
    const fs::path file = dir / "a.txt";
    pf::replaceFile(file, "first");
    pf::replaceFile(file, "second");
    EXPECT_EQ(pf::readFile(file, 100), "second");
    EXPECT_THROW(pf::readFile(file, 3), pf::EFileError);
    EXPECT_THROW(pf::replaceFile(dir / "missing" / "a.txt", "x"), pf::EFileError);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    if (::geteuid() != 0) {  // root writes anywhere
        EXPECT_THROW(pf::replaceFile(file, "third"), pf::EFileError);
        EXPECT_EQ(pf::readFile(file, 100), "second");
    }
    fs::permissions(dir, fs::perms::owner_all);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1);
}

// A document opened through a link (dotfiles kept in one folder, a project's shared copy) is saved into the
// file the link names, beside it as any save, and the link stays: what a link names is the user's file.
TEST_F(Files, ASaveThroughALinkWritesTheFileItNamesAndLeavesTheLink)
{
    fs::create_directories(dir / "links");
    fs::create_directories(dir / "made");
    const fs::path target = dir / "target.irr";
    pf::replaceFile(target, "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("../target.irr", dir / "links" / "link.irr");
    fs::create_symlink("link.irr", dir / "links" / "chain.irr");
    fs::create_symlink(dir / "links" / "chain.irr", dir / "absolute.irr");
    fs::create_symlink("../made/new.irr", dir / "links" / "dangling.irr");
    struct TCase {
        fs::path saved;
        fs::path written;
    };
    const TCase cases[] = {
        {dir / "links" / "link.irr", target},
        {dir / "links" / "chain.irr", target},  // a link to a link
        {dir / "absolute.irr", target},         // a link by its absolute name to that chain
        {dir / "links" / "dangling.irr", dir / "made" / "new.irr"},  // its file made where it points
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.saved.string());
        const fs::path link = fs::read_symlink(c.saved);
        const std::string bytes = "saved " + std::to_string(++n);
        pf::replaceFile(c.saved, bytes);
        EXPECT_EQ(pf::readFile(c.written, 100), bytes);
        EXPECT_TRUE(fs::is_symlink(c.saved));
        EXPECT_EQ(fs::read_symlink(c.saved), link);
    }
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // Links that never reach a file: refused, and left as they were.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    EXPECT_THROW(pf::replaceFile(dir / "loop-a", "x"), pf::EFileError);
    EXPECT_EQ(fs::read_symlink(dir / "loop-a"), "loop-b");
    EXPECT_EQ(fs::read_symlink(dir / "loop-b"), "loop-a");
    fs::remove(dir / "loop-a");
    fs::remove(dir / "loop-b");
    // Nothing left over beside the links or the files.
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.push_back(e.path().lexically_relative(dir).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"absolute.irr", "links", "links/chain.irr", "links/dangling.irr",
                                               "links/link.irr", "made", "made/new.irr", "target.irr"}));
}

// A name a shell passes (relative to the folder the program was started in) names the file from anywhere once
// made whole; a link in the path is kept as the user named it.
TEST_F(Files, AbsolutePathIsTheWholeCleanNameAndKeepsLinks)
{
    fs::create_directories(dir / "docs" / "deep");
    fs::create_directories(dir / "elsewhere" / "inner");
    fs::create_directory_symlink(dir / "elsewhere" / "inner", dir / "docs" / "linked");
    const fs::path startedIn = fs::current_path();
    fs::current_path(dir / "docs");
    const std::pair<fs::path, fs::path> cases[] = {
        {"sydmel.sum", dir / "docs" / "sydmel.sum"},
        {"./deep/../sydmel.sum", dir / "docs" / "sydmel.sum"},
        {"deep//./a.irr", dir / "docs" / "deep" / "a.irr"},
        {"../docs/deep/", dir / "docs" / "deep"},
        // Through the link ".." is the folder of the link's target, not the link's own.
        {"linked/../b.irr", dir / "docs" / "linked" / ".." / "b.irr"},
        {"linked/x/../c.irr", dir / "docs" / "linked" / "c.irr"},
        {"/../tmp/./x", "/tmp/x"},
        {"", ""},
    };
    for (const auto& [named, whole] : cases)
        EXPECT_EQ(pf::absolutePath(named), whole) << named;
    fs::current_path(startedIn);
}

TEST_F(Files, StaleSaveTemporariesGoWhenTheFolderIsNextWrittenOthersStay)
{
    // What a save killed mid-write leaves, an hour old; one of a save running now; and a user's files that
    // merely look similar.
    const auto write = [&](const std::string& name, fs::file_time_type::duration age) {
        { std::ofstream(dir / name) << "partial"; }
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - age);
    };
    write(".tallyra-save.doc.irr.Ab12Cd", std::chrono::hours(1));
    write(".tallyra-save.Tallyra.xml.x9Y8z7", std::chrono::hours(1));
    write(".tallyra-save.doc.irr.Zz99Qq", std::chrono::seconds(0));
    write(".doc.irr.Ab12Cd", std::chrono::hours(1));
    write("tallyra-save.notes.Ab12Cd", std::chrono::hours(1));
    pf::replaceFile(dir / "other.txt", "saved");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".doc.irr.Ab12Cd", ".tallyra-save.doc.irr.Zz99Qq", "other.txt",
                                               "tallyra-save.notes.Ab12Cd"}));
}

// A save killed in the run before this one may have left its temporary only seconds before this program
// started: it is no save of a running program, so it goes at once, at the start's sweep as at a write.
// Set as the program is loaded, with the files unit's own start.
const auto thisRunStarted = fs::file_time_type::clock::now();

TEST_F(Files, ATemporaryOlderThanTheRunningProgramGoesHoweverYoung)
{
    const fs::path left = dir / ".tallyra-save.Tallyra.xml.Qw12Er";
    const fs::path running = dir / ".tallyra-save.Last.irr.Ty34Ui";
    { std::ofstream(left) << "partial"; }
    { std::ofstream(running) << "partial"; }
    fs::last_write_time(left, thisRunStarted - std::chrono::seconds(5));
    // The file system's clock may lag the program's by a tick: a save running now is stamped as now.
    fs::last_write_time(running, fs::file_time_type::clock::now() + std::chrono::seconds(1));
    pf::removeStaleSaveTemporaries(dir);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running));  // written since the program started: a save that is still running
}

// Another instance, started before this one, may be writing its temporary at the moment this one sweeps: the
// lock its save holds keeps the temporary, whatever its age.
TEST_F(Files, ATemporaryAnotherInstanceIsWritingStays)
{
    const fs::path writing = dir / ".tallyra-save.Last.irr.Wr56Op";
    { std::ofstream(writing) << "partial"; }
    fs::last_write_time(writing, thisRunStarted - std::chrono::hours(1));
    const int fd = ::open(writing.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    pf::removeStaleSaveTemporaries(dir);
    EXPECT_TRUE(fs::exists(writing));
    ::close(fd);
    pf::removeStaleSaveTemporaries(dir);
    EXPECT_FALSE(fs::exists(writing));  // the writer was killed: its lock went with it
}

TEST_F(Files, DataFolderFollowsXdgDataHome)
{
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    ::setenv("XDG_DATA_HOME", dir.c_str(), 1);
    EXPECT_EQ(pf::userDataHome(), dir);
    EXPECT_EQ(pf::appDataFolder(), dir / "Corvane Software" / "Tallyra!");
    EXPECT_TRUE(fs::is_directory(dir / "Corvane Software" / "Tallyra!" / "Data"));
    EXPECT_EQ(pf::documentsFolder(), dir / "Corvane Software" / "Tallyra!" / "Data");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_NE(pf::userDataHome(), fs::path("relative/ignored"));
    if (before)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(Files, ResourcesAreFoundWithoutRegardToCase)
{
    fs::create_directories(dir / "Reports");
    std::ofstream(dir / "Reports" / "Amortization.XML") << "x";
    EXPECT_EQ(pf::findCaseInsensitive(dir, "reports/amortization.xml"), dir / "Reports" / "Amortization.XML");
    EXPECT_FALSE(pf::findCaseInsensitive(dir, "reports/none.xml").has_value());
    EXPECT_FALSE(pf::findCaseInsensitive(dir / "Reports", "../Reports/Amortization.XML").has_value());
    EXPECT_FALSE(pf::findResource("no-such-resource-anywhere.txt").has_value());
}

TEST(Account, FullNameIsNeverACrash)
{
    // Whatever the account holds, the owner text is a single line without the GECOS extras.
    EXPECT_EQ(pf::accountFullName().find(','), std::string::npos);
}

TEST(LegacyRecords, DayNumbers)
{
    pl::FixtureBytes f;
    f.i32(0, -1).i32(4, 0).i32(8, 59).i32(12, 146097).i32(16, pl::kStDateMax + 1).i32(20, -2);
    const pl::Bytes b = f.bytes();
    EXPECT_EQ(b.stDate(0), 0.0);
    EXPECT_EQ(b.stDate(4), -109571.0);
    EXPECT_EQ(b.stDate(8), *platform::text::encodeDate(1600, 2, 29));
    EXPECT_EQ(b.stDate(12), 36526.0);  // 2000-01-01
    EXPECT_EQ(b.stDate(12), *platform::text::encodeDate(2000, 1, 1));
    EXPECT_THROW(b.stDate(16), pl::LegacyFormatError);
    EXPECT_THROW(b.stDate(20), pl::LegacyFormatError);
    EXPECT_EQ(pl::FixtureBytes().i32(0, pl::kStDateMax).bytes().stDate(0), *platform::text::encodeDate(9999, 12, 31));
}

TEST(LegacyRecords, ExtendedRealsDecodePortably)
{
    pl::FixtureBytes f;
    f.raw(0, std::string("\0\0\0\0\0\0\0\x80\xFF\x3F", 10));  // 1.0
    f.raw(10, std::string("\0\0\0\0\0\0\0\xF0\x01\x40", 10));  // 7.5
    f.raw(20, std::string("\0\0\0\0\0\0\0\xF0\x01\xC0", 10));  // -7.5
    f.f80(30, 0.1L).f80(40, -1234.5L).f80(50, 0.0L);
    const pl::Bytes b = f.bytes();
    EXPECT_EQ(b.f80(0), 1.0L);
    EXPECT_EQ(b.f80(10), 7.5L);
    EXPECT_EQ(b.f80(20), -7.5L);
    EXPECT_EQ(b.f80(30), 0.1L);
    EXPECT_EQ(b.f80(40), -1234.5L);
    EXPECT_EQ(b.f80(50), 0.0L);
    EXPECT_TRUE(std::isinf(pl::Bytes({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}).f80(0)));
}

TEST(LegacyRecords, FieldsAreBoundsCheckedLittleEndian)
{
    pl::FixtureBytes f(24);
    f.i16(0, -2).i32(2, 0x01020304).f32(6, 8.1f).f64(10, -2.5).u8(18, 7);
    const pl::Bytes b = f.bytes();
    EXPECT_EQ(b.u8(0), 0xFE);
    EXPECT_EQ(b.i16(0), -2);
    EXPECT_EQ(b.u8(2), 0x04);
    EXPECT_EQ(b.i32(2), 0x01020304);
    EXPECT_EQ(b.f32(6), 8.1f);
    EXPECT_EQ(b.f64(10), -2.5);
    EXPECT_TRUE(b.flag(18));
    EXPECT_FALSE(b.flag(19));
    EXPECT_THROW(b.f64(b.size() - 3), pl::LegacyFormatError);
    EXPECT_THROW(b.u8(b.size()), pl::LegacyFormatError);
    EXPECT_THROW(b.i32(static_cast<std::size_t>(-2)), pl::LegacyFormatError);  // no wrap-around
    EXPECT_THROW(pl::Bytes().u8(0), pl::LegacyFormatError);
}

TEST(LegacyRecords, ShortStringsAndHeaders)
{
    pl::FixtureBytes f(32);
    f.u8(0, 40).raw(1, std::string(40, 'a'));  // a length byte past the slot
    const pl::Bytes b = f.bytes();
    EXPECT_EQ(b.shortString(0, 30), std::string(30, 'a'));
    EXPECT_EQ(pl::Bytes({1, 0x80}).shortString(0, 1), "\u20AC");
    EXPECT_THROW(pl::Bytes({5, 'a'}).shortString(0, 5), pl::LegacyFormatError);

    const pl::Bytes file = pl::FixtureBytes().header("budget", 1, 1).bytes();
    EXPECT_EQ(file.size(), pl::kHeaderSize);
    const pl::Header h = pl::header(file);
    EXPECT_EQ(h.signature, "budget");
    EXPECT_TRUE(pl::headerIs(h, "budget", 1, 1));
    EXPECT_FALSE(pl::headerIs(h, "Budget", 1, 1));
    EXPECT_FALSE(pl::headerIs(h, "budget", 1, 0));
    EXPECT_THROW(pl::header(pl::Bytes({3, 'A', 'm', 't'})), pl::LegacyFormatError);
}

TEST_F(TempDir, LegacyFileSizeIsBounded)
{
    const fs::path file = dir / "x.amo";
    pf::replaceFile(file, std::string(100, '\0'));
    EXPECT_EQ(pl::Bytes::readFile(file, 100).size(), 100u);
    EXPECT_THROW(pl::Bytes::readFile(file, 99), pl::LegacyFormatError);
    EXPECT_THROW(pl::Bytes::readFile(dir / "none.amo", 100), pl::LegacyFormatError);
}

}  // namespace

TEST(ForceExtension, ReplacesOrAppends)
{
    EXPECT_EQ(platform::files::ForceExtension("/tmp/loan.txt", "amz"), "/tmp/loan.amz");
    EXPECT_EQ(platform::files::ForceExtension("/tmp/loan", "amz"), "/tmp/loan.amz");
    EXPECT_EQ(platform::files::ForceExtension("/tmp/my.dir/loan", "amz"), "/tmp/my.dir/loan.amz");
}
