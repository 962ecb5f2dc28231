// Resetting the program options: autosave files and settings go, defaults and first-run values return.
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "core/restoring_guard.h"
#include "shell/app_info_xml.h"
#include "shell/program_reset.h"

namespace fs = std::filesystem;

namespace {

class ProgramReset : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("tallyra-reset-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        savedPath = AppDataPath;
        AppDataPath = folder;
        AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
    }
    void TearDown() override
    {
        AppInfo.reset();
        AppDataPath = savedPath;
        fs::remove_all(folder);
    }
    void touch(const std::string& name) { std::ofstream(folder / name) << "x"; }
    fs::path folder, savedPath;
};

TEST_F(ProgramReset, DeletesAutosavesAndSettingsAndStartsAfresh)
{
    AppInfo->SetInt("RunTimes", 7);
    AppInfo->SetText("AccountCity", "Boise");
    touch("Last.dec");
    touch("Last.qj1");  // the last of the list; the ones between are absent and skipped
    touch("Mine.txt");
    ASSERT_TRUE(ResetProgramOptions());
    EXPECT_FALSE(fs::exists(folder / "Last.dec"));
    EXPECT_FALSE(fs::exists(folder / "Last.qj1"));
    EXPECT_TRUE(fs::exists(folder / "Mine.txt"));
    EXPECT_EQ(AppInfo->Int("RunTimes"), 0);
    EXPECT_EQ(AppInfo->Text("AccountCity"), "");
    EXPECT_EQ(AppInfo->Int("PYRText"), 5);
}

// Every autosave goes from the folder its window writes it to; files beside them stay, among them those an
// unreadable autosave was kept aside under.
TEST_F(ProgramReset, DeletesEachAutosaveWhereItsWindowWritesIt)
{
    // The data folder the settings name, and the program's own data folder, apart.
    const fs::path documents = folder / "Documents", programData = folder / "Data";
    fs::create_directories(documents);
    fs::create_directories(programData);
    TRestoringGuard<fs::path> programFolder(DocumentsFolder, programData);
    AppInfo->SetText("DataPath", documents.string() + "/");
    // Beside the settings, with a name in another case too; amortization's with the documents the settings name;
    // the bond with coupons'; the break-even adviser's as it writes it; a prompt file's; the cash-flow window's
    // second window's, and the wizard's two in the program's data folder.
    const std::vector<fs::path> gone = {folder / "Last.dec",  folder / "LAST.IRR", documents / "Last.amo",
                                        folder / "Last.bwc",  folder / "Last.brk", folder / "last.brk",
                                        folder / "Last.nwp",  folder / "Last.qj1", folder / "Last2.qj1",
                                        programData / "Last.qj1", programData / "Last2.qj1"};
    const std::vector<fs::path> kept = {folder / "Last.dr.unreadable", folder / "Last.dr.unreadable-2",
                                        documents / "Last.amo.unreadable", folder / "Mine.txt",
                                        documents / "Letter.amo", programData / "Last.amo", folder / "Last.tv5"};
    for (const fs::path& file : gone)
        std::ofstream(file) << "x";
    for (const fs::path& file : kept)
        std::ofstream(file) << "x";
    ASSERT_TRUE(ResetProgramOptions());
    for (const fs::path& file : gone)
        EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept)
        EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(ProgramReset, NoSettingsFileFailsAndKeepsTheStore)
{
    AppInfo->SetText("AccountCity", "Boise");
    fs::remove(folder / "Tallyra.xml");
    touch("Last.irr");
    TAppInfoXML* before = AppInfo.get();
    EXPECT_FALSE(ResetProgramOptions());
    EXPECT_EQ(AppInfo.get(), before);
    EXPECT_EQ(AppInfo->Text("AccountCity"), "Boise");
    EXPECT_FALSE(fs::exists(folder / "Last.irr"));
}

}  // namespace

#include "shell/system_info.h"

namespace {

TEST(SystemInfo, DiskMemoryAndProcessorTexts)
{
    EXPECT_EQ(FreeDiskText(2048000000ull), "2000 MB");
    EXPECT_EQ(FreeDiskText(1023999ull), "0 MB");
    EXPECT_EQ(MemoryText("MemTotal:       16318024 kB\nMemFree: 1 kB\nMemAvailable:    9876543 kB\n"),
              "9,876,543 of 16,318,024 in KB");
    EXPECT_EQ(CpuText("processor\t: 0\nmodel name\t: AMD Ryzen 7 5800X 8-Core Processor\n"),
              "AMD Ryzen 7 5800X 8-Core Processor");
    EXPECT_EQ(CpuText(""), "Unknown");
    EXPECT_GT(FreeDiskBytes("/"), 0u);
    EXPECT_EQ(FreeDiskBytes("/no/such/folder"), 0u);
}

}  // namespace
