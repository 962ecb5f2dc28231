// The settings store: file layout, typed reads with defaults, write-through saves, bounds, damaged files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "cashflow/qledger_file_writer.h"
#include "shell/app_info_xml.h"
#include "shell/stored_values_probe.h"

namespace fs = std::filesystem;

namespace {

// Every test gets its own folder, named after the process id and the test, so test processes
// running side by side do not share files. The settings file itself is not created here: a test
// either lets the store meet an empty place or writes the file first.
class AppInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("tallyra-appinfo-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder from an earlier run under the same process id would give the store an
        // existing file to load. remove_all does not raise when the path is absent.
        fs::remove_all(folder);
        fs::create_directories(folder / "Data");
        file = folder / "Tallyra.xml";
    }
    void TearDown() override { fs::remove_all(folder); }
    // Reads from disk, not through the store, so a test can tell what was saved from what is only
    // held in memory. A missing file gives an empty string.
    std::string fileText() const
    {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Raises if the file does not exist, so it can be called only once the store has saved.
    fs::file_time_type stamp() const { return fs::last_write_time(file); }
    fs::path folder;
    fs::path file;
};

TEST_F(AppInfoTest, FirstStartCreatesRootVersionsAndFirstRunValues)
{
    {
        // The inner scope ends the store before the file is examined, so the checks see what a
        // finished store leaves behind.
        TAppInfoXML store(file, folder);
        EXPECT_EQ(store.Int("RunTimes"), 0);
        EXPECT_EQ(store.Text("ProgramVersion"), "6.1b");
    }
    std::string text = fileText();
    // rfind from position 0 can match only at the very start, so a result of 0 means the text
    // begins with this declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"windows-1252\"?>", 0), 0u);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    pugi::xml_node root = doc.child("Tallyra");
    EXPECT_STREQ(root.attribute("MajorVersion").value(), "2");
    EXPECT_STREQ(root.attribute("MinorVersion").value(), "0");
    EXPECT_STREQ(root.child("ProgramVersion").text().get(), "6.1b");
    EXPECT_EQ(std::string(root.child("FirstRunDate").text().get()).size(), 10u);  // MM/dd/yyyy
    // The stored path ends in a slash, which path::string() does not give for folder / "Data", so
    // it is appended for the comparison.
    EXPECT_EQ(std::string(root.child("CommonProperties").child("DataPath").text().get()),
              (folder / "Data").string() + "/");
}

TEST_F(AppInfoTest, RunTimesCountsOrderlyEnds)
{
    // The count has to travel through the file, as each pass ends its store before the next one
    // opens: the first reads 0 and stores 1, the second reads 1 and stores 2, and the store after
    // the loop reads 2.
    for (int run = 1; run <= 2; ++run) {
        TAppInfoXML store(file, folder);
        store.SetInt("RunTimes", store.Int("RunTimes") + 1);
    }
    TAppInfoXML store(file, folder);
    EXPECT_EQ(store.Int("RunTimes"), 2);
    EXPECT_EQ(store.Text("ProgramVersion"), "6.1b");
}

TEST_F(AppInfoTest, FreshFileYieldsCatalogueDefaults)
{
    TAppInfoXML store(file, folder);
    const std::pair<const char*, int> ints[] = {
        {"PYRText", 5}, {"CmpPYRText", 6}, {"AmortPointsAreText", 1}, {"AmortLongInterestPmtMthdText", 3},
        {"AmortLongInterestCalcMthdText", 2}, {"AmortShortInterestPmtMthdText", 2},
        {"AmortShortInterestCalcMthdText", 2}, {"MACRSDeprecionMthdText", 1}, {"RateTypeTextEq", 2},
        {"AssumedStartDateMthdText", 3}, {"AnnualTradingDays", 252}, {"HistVolatilityNDays", 365},
        {"DupeTValueBugs", 1}, {"PrinterFontSize", 10}, {"ActiveGroupIndex", 0}};
    for (auto [key, value] : ints)
        EXPECT_EQ(store.Int(key), value) << key;
    EXPECT_TRUE(store.Bool("ShowHints"));
    EXPECT_TRUE(store.Bool("Tips"));
    EXPECT_FALSE(store.Bool("ShowAlternateColor"));
    EXPECT_EQ(store.Text("DefaultPrinter"), "DefaultPrinter");
    EXPECT_EQ(store.Text("PrinterFontName"), "Courier New");
    EXPECT_DOUBLE_EQ(store.Float("DefaultPaperWidth"), 8.5);
    // The catalogue getters raise for a key they do not know, whereas ReadString and its kin
    // return the caller's default for a missing key.
    EXPECT_THROW((void)store.Text("NoSuchKey"), std::out_of_range);
}

TEST_F(AppInfoTest, WritesSaveOnlyChangedNonEmptyValues)
{
    TAppInfoXML store(file, folder);
    store.WriteString("Calc", "Key", "a");
    ASSERT_NE(fileText().find("<Key>a</Key>"), std::string::npos);

    // Same value: nothing written.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The file was dated back an hour so that a save moves the stamp visibly; two saves within one
    // tick of the file clock could otherwise look like none. The stamp is read back rather than
    // reused because the file system may round the time it was given.
    auto before = stamp();
    store.WriteString("Calc", "Key", "a");
    EXPECT_EQ(stamp(), before);

    // Empty value waits in memory; the next non-empty write saves both.
    store.WriteString("Calc", "Key", "");
    // Disk and memory differ at this point: the file still says "a" while the store holds the
    // empty value. The write of Other then carries both, which is why the old Key element is gone
    // afterwards.
    EXPECT_NE(fileText().find("<Key>a</Key>"), std::string::npos);
    store.WriteString("Calc", "Other", "b");
    std::string text = fileText();
    EXPECT_EQ(text.find("<Key>a</Key>"), std::string::npos);
    EXPECT_NE(text.find("<Other>b</Other>"), std::string::npos);
}

TEST_F(AppInfoTest, TypedReadsFallBackToDefaults)
{
    TAppInfoXML store(file, folder);
    store.WriteString("Calc", "Number", "twelve");
    store.WriteString("Calc", "One", "1");
    store.WriteString("Calc", "Zero", "0");
    store.WriteFloat("Calc", "Rate", 0.1);
    // "twelve" is present but is no number, so the integer and float reads each return the default
    // they were passed, 7 and 2.5, and not 0.
    EXPECT_EQ(store.ReadInteger("Calc", "Number", 7), 7);
    EXPECT_DOUBLE_EQ(store.ReadFloat("Calc", "Number", 2.5), 2.5);
    EXPECT_TRUE(store.ReadBool("Calc", "One", false));
    EXPECT_FALSE(store.ReadBool("Calc", "Zero", true));
    EXPECT_TRUE(store.ReadBool("Calc", "Missing", true));
    EXPECT_EQ(store.ReadString("NoSection", "Key", "dflt"), "dflt");
    // 0.1 has no exact binary form. The value must survive the trip through text, and the text
    // itself must be the short "0.1" with no trailing digits of the binary value.
    EXPECT_DOUBLE_EQ(store.ReadFloat("Calc", "Rate", 0), 0.1);
    EXPECT_NE(fileText().find("<Rate>0.1</Rate>"), std::string::npos);
}

// A window tells a user's stored options from none by the reads of its section that found a value: the
// empty element a read of a missing key leaves, another section, the root and a write's own look-up are none.
TEST_F(AppInfoTest, AProbeLearnsWhetherTheReadsOfItsSectionFoundAStoredValue)
{
    TAppInfoXML store(file, folder);
    store.WriteString("Calc", "Rate", "5.5");
    store.WriteString("Other", "Rate", "7");
    store.WriteString("Calc", "Blank", "");
    struct Case {
        const char* what;
        std::function<void()> reads;
        bool found;
    };
    // The cases share one store and run in this order. The missing key is read twice because the
    // second read meets the empty element left by the first, and that must not count as a find
    // either. The write comes last since it changes Rate to 6.
    const Case cases[] = {
        {"a stored value", [&] { store.ReadFloat("Calc", "Rate", 0); }, true},
        {"a missing key, twice",
         [&] {
             store.ReadInteger("Calc", "Missing", 3);
             store.ReadInteger("Calc", "Missing", 3);
         },
         false},
        {"an empty value", [&] { store.ReadString("Calc", "Blank", "x"); }, false},
        {"another section", [&] { store.ReadFloat("Other", "Rate", 0); }, false},
        {"the root", [&] { store.ReadString("Calc", "Rate", "", true); }, false},
        {"a write's look-up", [&] { store.WriteString("Calc", "Rate", "6"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The probe has to exist before the reads run, and a fresh one per case keeps a find in
        // one case from showing up in the next.
        TStoredValuesProbe probe(&store, "Calc");
        c.reads();
        EXPECT_EQ(probe.Found(), c.found);
    }
    // Another store's reads are not this store's, and an outer probe learns what an inner one does.
    TAppInfoXML other(folder / "Other.xml", folder);
    // The other store holds a value under the same section and key, so only the store it belongs
    // to can tell its read apart from one the inner probe should notice.
    other.WriteString("Calc", "Rate", "1");
    TStoredValuesProbe outer(&store, "Calc");
    {
        TStoredValuesProbe inner(&store, "Calc");
        other.ReadFloat("Calc", "Rate", 0);
        EXPECT_FALSE(inner.Found());
        store.ReadFloat("Calc", "Rate", 0);
        EXPECT_TRUE(inner.Found());
    }
    EXPECT_TRUE(outer.Found());
}

TEST_F(AppInfoTest, CatalogueValueThatDoesNotParseTakesItsDefault)
{
    { TAppInfoXML store(file, folder); store.WriteString("CommonProperties", "PYRText", "monthly"); }
    // WriteString accepts any text, even for a catalogue key, so the bad value reaches the file
    // and is met when this second store loads it. The result 5 is the same default a fresh file
    // gives.
    TAppInfoXML store(file, folder);
    EXPECT_EQ(store.Int("PYRText"), 5);
}

TEST_F(AppInfoTest, BoundsAreKeptOnScreen)
{
    TAppInfoXML store(file, folder);
    const TBoundsRect def{100, 100, 640, 480};
    // On a screen 1024 wide, -5 and 1024 are rejected and become 20, not the 100 of the default
    // bounds. 974, which is 50 short of the width, is still kept, as is 300.
    struct Case { int storedLeft; int expectLeft; } cases[] = {{-5, 20}, {1024, 20}, {974, 974}, {300, 300}};
    for (auto c : cases) {
        store.WriteInteger("Win1", "Left", c.storedLeft);
        EXPECT_EQ(store.ReadBounds(def, "Win1", 1024, 768).Left, c.expectLeft) << c.storedLeft;
    }
    // Writing corrects as well: a Left of -8 is stored as 1 while the other three values stay as
    // given. Reading then returns 1 and not 20, as 1 is an acceptable position.
    store.WriteBounds({-8, 40, 500, 400}, "Win2");
    EXPECT_EQ(store.ReadInteger("Win2", "Left", 0), 1);
    EXPECT_EQ(store.ReadBounds(def, "Win2", 1024, 768), (TBoundsRect{1, 40, 500, 400}));
    // XML names are case-sensitive, so the lower-case width and the capitalised Height are part of
    // the file layout and must keep their spelling.
    EXPECT_NE(fileText().find("<width>500</width>"), std::string::npos);
    EXPECT_NE(fileText().find("<Height>400</Height>"), std::string::npos) << "all four on disk when it returns";
    EXPECT_EQ(store.ReadBounds(def, "NoWindow", 1024, 768), def);
}

TEST_F(AppInfoTest, SettersWriteOnlyChanges)
{
    TAppInfoXML store(file, folder);
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
    auto before = stamp();
    // ShowHints is already true by default, so this is no change and must leave the file alone;
    // the following call with false is a change and must save.
    store.SetBool("ShowHints", true);
    EXPECT_EQ(stamp(), before);
    store.SetBool("ShowHints", false);
    EXPECT_NE(stamp(), before);
    // Opened while the first store is still alive, so the false it reads was saved by the setter
    // and not by the first store's end.
    TAppInfoXML again(file, folder);
    EXPECT_FALSE(again.Bool("ShowHints"));
}

TEST_F(AppInfoTest, DamagedFileIsSetAsideAndDefaultsUsed)
{
    { std::ofstream(file) << "<Tallyra><RunTimes>4</Run"; }
    // The text breaks off inside a closing tag and does not parse. The 4 in it is not salvaged:
    // RunTimes reads 0, the old file gets the .damaged name, and a well-formed file stands in its
    // place while the store is still open.
    TAppInfoXML store(file, folder);
    EXPECT_FALSE(store.DamagedFileNotice().empty());
    EXPECT_TRUE(fs::exists(folder / "Tallyra.xml.damaged"));
    EXPECT_EQ(store.Int("RunTimes"), 0);
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(file.c_str()));
}

TEST_F(AppInfoTest, ExternalEntitiesAreNotResolved)
{
    // The document type declares entity x as the content of this file, and UserName refers to it.
    // If the parser followed the reference, the marker text would turn up in the setting; what
    // UserName holds instead is left open.
    fs::path secret = folder / "secret.txt";
    { std::ofstream(secret) << "TOPSECRET"; }
    {
        std::ofstream(file) << "<?xml version=\"1.0\"?>\n<!DOCTYPE Tallyra [<!ENTITY x SYSTEM \"file://"
                            << secret.string() << "\">]>\n<Tallyra><CommonProperties><UserName>&x;</UserName>"
                            << "</CommonProperties></Tallyra>";
    }
    TAppInfoXML store(file, folder);
    EXPECT_EQ(store.Text("UserName").find("TOPSECRET"), std::string::npos);
}

// A write the disk refuses ends nothing the caller does (a window opening counts its runs): the value is kept
// in memory, the failure is there to be said once, and the next write that can be made saves it too.
TEST_F(AppInfoTest, AFailedWriteRaisesNothingIsToldOnceAndGoesWithTheNextSave)
{
    TAppInfoXML store(file, folder);
    store.WriteString("Calc", "Key", "a");
    fs::remove_all(folder);  // the folder is gone: the save cannot be made
    EXPECT_NO_THROW(store.WriteString("Calc", "Key", "b"));
    EXPECT_NO_THROW(store.WriteString("Calc", "Other", "c"));
    EXPECT_EQ(store.ReadString("Calc", "Key", ""), "b");
    // Two writes have failed by now, yet there is one message: taking it clears it, so the next
    // call returns an empty string.
    EXPECT_NE(store.TakeWriteFailure(), "");
    EXPECT_EQ(store.TakeWriteFailure(), "");  // said once, however many writes fail
    EXPECT_THROW(store.Flush(), std::exception);  // asked for, a save still says it failed

    // The folder comes back empty, so anything found in the file must come from the save that
    // Third triggers. It carries b and c, which had been kept in memory since their own saves
    // failed.
    fs::create_directories(folder);
    store.WriteString("Calc", "Third", "d");
    EXPECT_NE(fileText().find("<Key>b</Key>"), std::string::npos);
    EXPECT_NE(fileText().find("<Other>c</Other>"), std::string::npos);
    EXPECT_EQ(store.TakeWriteFailure(), "");
    fs::remove_all(folder);
    store.WriteString("Calc", "Key", "e");
    EXPECT_NE(store.TakeWriteFailure(), "") << "a new failure after a save is said again";
}

// A window's close stores a dozen keys: they reach the file in one save at the end of the batch, the same
// file as one save per key would leave.
TEST_F(AppInfoTest, ABatchOfWritesIsOneSaveOfTheSameFile)
{
    TAppInfoXML store(file, folder);
    std::string oneByOne;
    {
        store.WriteString("Calc", "A", "1");
        store.WriteInteger("Calc", "B", 2);
        store.WriteBounds({1, 2, 300, 400}, "Calc");
        oneByOne = fileText();
    }
    // Everything is first set to other values. Writing values that are already stored saves
    // nothing, so without this step the batch would have no work and the comparison would prove
    // little.
    store.WriteString("Calc", "A", "0");
    store.WriteInteger("Calc", "B", 0);
    store.WriteBounds({0, 0, 0, 0}, "Calc");
    {
        TSettingsBatch batch(&store);
        store.WriteString("Calc", "A", "1");
        {
            // Batches nest, and only the end of the outermost one saves. The check for the old A
            // comes after this inner batch has ended, so an early save there would be caught.
            TSettingsBatch inner(&store);
            store.WriteInteger("Calc", "B", 2);
        }
        store.WriteBounds({1, 2, 300, 400}, "Calc");
        EXPECT_NE(fileText().find("<A>0</A>"), std::string::npos) << "saved before the batch ended";
    }
    EXPECT_EQ(fileText(), oneByOne);
}

}  // namespace

namespace {

TEST(SettingsLifecycle, FirstStartInEmptyDataHomeThenRunCounter)
{
    fs::path home = fs::temp_directory_path() / ("tallyra-xdg-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const char* old = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer getenv returned. Afterwards old
    // serves only to tell an unset variable from one set to an empty value, which are restored
    // differently.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // The settings path is derived from XDG_DATA_HOME, so the variable must be set before this
    // call. It fills the globals; FinalizeSettings sets AppInfo and ScheduleFileWriter back to
    // null, so AppInfo may be used only between the two.
    InitializeSettings();
    EXPECT_EQ(SettingsFileName, home / "Corvane Software" / "Tallyra!" / "Tallyra.xml");
    EXPECT_TRUE(fs::is_directory(home / "Corvane Software" / "Tallyra!" / "Data"));
    // The first start's values wait for the program's window to be on the screen.
    EXPECT_FALSE(fs::exists(SettingsFileName));
    // False means the held save succeeded; the result is a failure flag.
    EXPECT_FALSE(AppInfo->FinishStart());
    EXPECT_TRUE(fs::exists(SettingsFileName));
    EXPECT_EQ(AppInfo->Int("RunTimes"), 0);
    EXPECT_NE(ScheduleFileWriter, nullptr);  // the one schedule-file writer lives with the settings
    FinalizeSettings();
    EXPECT_EQ(AppInfo, nullptr);
    EXPECT_EQ(ScheduleFileWriter, nullptr);
    // FinalizeSettings is what raises the counter. The first start saw 0, so the next two see 1
    // and 2.
    for (int expected : {1, 2}) {
        InitializeSettings();
        EXPECT_EQ(AppInfo->Int("RunTimes"), expected);
        FinalizeSettings();
    }
    // A start that ends before its window was ever shown still saves what it wrote.
    fs::remove(SettingsFileName);
    // With the file removed the counter begins again at 0. FinishStart is not called in this
    // start, so the 1 read by the next one shows that FinalizeSettings saved the held values
    // itself.
    InitializeSettings();
    FinalizeSettings();
    InitializeSettings();
    EXPECT_EQ(AppInfo->Int("RunTimes"), 1);
    EXPECT_NE(AppInfo->Text("FirstRunDate"), "Bad Date");
    FinalizeSettings();
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    fs::remove_all(home);
}

}  // namespace

namespace {

// Permission bits do not bind root, so a read-only place is tried in a child process under the "nobody"
// account when the tests run as root. The scenario's findings come back as text for the parent to check.
template <class Scenario>
std::string inReadOnlyPlace(Scenario scenario)
{
    // Without root rights the mode bits already apply, so the scenario runs in this process, and
    // an exception from it reaches the test directly instead of becoming report text.
    if (::geteuid() != 0)
        return scenario();
    int fds[2];
    if (::pipe(fds) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    // The child is a copy of the running test program. Exceptions are caught here so that they
    // cannot unwind into the copied test code, and _exit ends the child without running exit
    // handlers or flushing output buffers inherited from the parent.
    if (child == 0) {
        ::close(fds[0]);
        std::string report;
        // The group is changed first: once the user id is given up, the process no longer has the
        // right to change its group.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            report = "could not leave root";
        else {
            try {
                report = scenario();
            } catch (const std::exception& e) {
                report = std::string("raised: ") + e.what();
            }
        }
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's write end had to be closed first, or read would never see the end of the data.
    // Reading comes before waitpid because a report larger than the pipe's buffer would leave the
    // child blocked in write while the parent waited for it.
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return report;
}

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every name in the folder, to show that nothing was added, renamed or left behind.
std::string namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted to make two listings
    // comparable. An empty folder gives an empty string; one name gives that name and a blank.
    std::sort(names.begin(), names.end());
    std::string all;
    for (const auto& n : names)
        all += n + " ";
    return all;
}

class ReadOnlySettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("tallyra-readonly-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The child process may run under another account, so others need the right to enter and
        // list the folder. Setting the mode outright also makes it independent of the umask.
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        file = folder / "Tallyra.xml";
    }
    void TearDown() override
    {
        // Entries cannot be removed from a folder without write permission, so the owner's rights
        // are restored before the clean-up.
        fs::permissions(folder, fs::perms::owner_all);
        fs::remove_all(folder);
    }
    // The inner block closes the stream, so the text is on disk before the mode is changed. Binary
    // mode keeps the bytes exact for later comparison.
    void writeSettings(const std::string& text, fs::perms mode)
    {
        { std::ofstream(file, std::ios::binary) << text; }
        fs::permissions(file, mode);
    }
    // Files inside can still be listed and opened, but no name can be created, renamed or removed.
    void makeFolderReadOnly()
    {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    // Opens the store, changes a setting as a user would, and reports what the store said and did.
    std::string openAndChange()
    {
        // In a forked child the store and its changes live in a copy of memory. The parent learns
        // of them only through the returned text and the files, so everything worth checking goes
        // into the report, with flags written as 0 or 1.
        return inReadOnlyPlace([this] {
            TAppInfoXML store(file, folder);
            store.SetText("UserName", "Changed");
            store.Flush();
            return "readonly=" + std::to_string(store.ReadOnly()) + "\nruntimes=" +
                   std::to_string(store.Int("RunTimes")) + "\nuser=" + store.Text("UserName") +
                   "\nnotice=" + store.DamagedFileNotice();
        });
    }
    fs::path folder;
    fs::path file;
    const fs::perms readable = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
};

TEST_F(ReadOnlySettings, DamagedFileInAReadOnlyFolderStaysAsItIsAndTheDefaultsAreNotSaved)
{
    const std::string damaged = "<Tallyra><RunTimes>4</Run";
    // The file's own mode would let its owner write it; it is the folder that prevents setting it
    // aside or replacing it.
    writeSettings(damaged, readable);
    makeFolderReadOnly();
    const std::string before = namesIn(folder);
    const std::string report = openAndChange();
    EXPECT_NE(report.find("readonly=1"), std::string::npos) << report;
    EXPECT_NE(report.find("runtimes=0"), std::string::npos) << report;  // the defaults
    EXPECT_NE(report.find("user=Changed"), std::string::npos) << report;  // kept in memory
    EXPECT_NE(report.find("could not be read"), std::string::npos) << report;
    EXPECT_NE(report.find("will not save"), std::string::npos) << report;
    EXPECT_EQ(report.find("set aside as"), std::string::npos) << report;  // it was not
    EXPECT_EQ(bytesOf(file), damaged);
    EXPECT_EQ(namesIn(folder), before);
}

TEST_F(ReadOnlySettings, ReadOnlyFileInAWritableFolderIsReadButNeverReplaced)
{
    const std::string good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tallyra><RunTimes>4</RunTimes>"
                             "<CommonProperties><UserName>Ann</UserName></CommonProperties></Tallyra>\n";
    writeSettings(good, readOnly);
    // The folder is the unprivileged account's own, so only the file's own mode stands in the way.
    fs::permissions(folder, fs::perms::all);
    // The folder would permit replacing the file by a rename, so unchanged bytes show that the
    // store heeds the file's own mode. The same listing afterwards shows that no helper file stays
    // behind.
    const std::string before = namesIn(folder);
    const std::string report = openAndChange();
    EXPECT_NE(report.find("readonly=1"), std::string::npos) << report;
    EXPECT_NE(report.find("runtimes=4"), std::string::npos) << report;  // its settings are used
    EXPECT_NE(report.find("user=Changed"), std::string::npos) << report;
    EXPECT_NE(report.find("read-only"), std::string::npos) << report;
    EXPECT_EQ(bytesOf(file), good);
    EXPECT_EQ(namesIn(folder), before);
}

// Held, the first save is made at FinishStart: it is there that a folder which cannot take it is found and
// said, and nothing raises or is left in the folder.
TEST_F(ReadOnlySettings, HeldStartInAReadOnlyFolderSaysSoWhenItFinishes)
{
    makeFolderReadOnly();
    const std::string report = inReadOnlyPlace([this] {
        TAppInfoXML store(file, folder, TAppInfoXML::StartSave::Held);
        std::string seen = "before=" + std::to_string(store.ReadOnly()) + store.DamagedFileNotice();
        store.SetText("UserName", "Changed");
        // The first call makes the held save and returns true for its failure. The call at the end
        // of the report returns false, so a failure is handed out once, and the write in between
        // still reaches memory.
        const bool failed = store.FinishStart();
        store.SetText("UserName", "Again");
        return seen + "\nfailed=" + std::to_string(failed) + "\nreadonly=" + std::to_string(store.ReadOnly()) +
               "\nuser=" + store.Text("UserName") + "\nnotice=" + store.DamagedFileNotice() +
               "\nagain=" + std::to_string(store.FinishStart());
    });
    // The line break directly after the 0 matters: the notice is appended right behind the flag,
    // so this also proves the notice was empty before FinishStart.
    EXPECT_NE(report.find("before=0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("failed=1"), std::string::npos) << report;
    EXPECT_NE(report.find("readonly=1"), std::string::npos) << report;
    EXPECT_NE(report.find("user=Again"), std::string::npos) << report;
    EXPECT_NE(report.find("will not save"), std::string::npos) << report;
    EXPECT_NE(report.find("again=0"), std::string::npos) << report;
    EXPECT_EQ(report.find("raised"), std::string::npos) << report;
    EXPECT_EQ(namesIn(folder), "");
}

TEST_F(ReadOnlySettings, HeldStartWritesItsValuesInOneSaveThenEveryChangeAtOnce)
{
    TAppInfoXML store(file, folder, TAppInfoXML::StartSave::Held);
    store.SetText("UserName", "Ann");
    // The store has its first-run values and a changed name by now, but an empty folder shows that
    // all of it is waiting. After FinishStart both the name and FirstRunDate are in the file, and
    // later changes are saved as they are made.
    EXPECT_EQ(namesIn(folder), "");
    EXPECT_FALSE(store.FinishStart());
    ASSERT_TRUE(fs::exists(file));
    EXPECT_NE(bytesOf(file).find("<UserName>Ann</UserName>"), std::string::npos);
    EXPECT_NE(bytesOf(file).find("<FirstRunDate>"), std::string::npos);
    store.SetText("UserName", "Bob");
    EXPECT_NE(bytesOf(file).find("<UserName>Bob</UserName>"), std::string::npos);
    EXPECT_FALSE(store.FinishStart());
}

TEST_F(ReadOnlySettings, NoFileInAReadOnlyFolderStartsOnDefaultsAndSaysTheyAreNotSaved)
{
    makeFolderReadOnly();
    // This start is not held, so the store meets the unwritable folder without any FinishStart. An
    // exception in the child would show as "raised" in the report.
    const std::string report = openAndChange();
    EXPECT_NE(report.find("readonly=1"), std::string::npos) << report;
    EXPECT_NE(report.find("will not save"), std::string::npos) << report;
    EXPECT_EQ(report.find("raised"), std::string::npos) << report;
    EXPECT_EQ(namesIn(folder), "");
}

}  // namespace
