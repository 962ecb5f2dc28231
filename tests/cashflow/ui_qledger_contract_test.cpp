// The document contract through the cash-flow front, for the classic window and the wizard alike: what it
// writes it reads back; a refused file changes nothing and the next save writes the schedule open before; a
// damaged last schedule stays until the close that autosaves the user's work keeps it aside; a killed save's
// temporary is swept; a full disk keeps neither window from opening.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>

#include "tests/cashflow/qledger_window_fixture.h"
#include "tests/support/full_disk.h"

namespace qledger_test {
namespace {

std::string scheduleContractBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class QLedgerContract : public QLedgerWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    bool wizard() const { return GetParam(); }
    // A window of the layout, on the step where its grid is.
    TQLedgerFront* window() { return openLayout(wizard()); }
    fs::path lastSchedule() const { return wizard() ? folder / "Data" / "Last.qj1" : folder / "Last.qj1"; }
    TQLedgerFront* openAsUserDoes()
    {
        TQLedgerFront* w = wizard() ? static_cast<TQLedgerFront*>(openWindow<TcalcWizard>(1, false))
                                    : static_cast<TQLedgerFront*>(openWindow<TcalcQLedger>(1, false));
        if (wizard())
            static_cast<TcalcWizard*>(w)->GoToStep(TcalcWizard::stMore);
        return w;
    }
    static void closeAsUserDoes(TQLedgerFront* w)
    {
        QPointer<TQLedgerFront> alive(w);
        w->close();
        QApplication::processEvents();
        delete alive.data();
    }
};

TEST_P(QLedgerContract, WhatItWritesItReadsBackAndARefusedFileChangesNothing)
{
    const fs::path good = folder / "Data" / "good.QJ1";
    writeCalculatedLoan(good);
    const std::string before = scheduleContractBytes(good);

    TQLedgerFront* w = window();
    ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(good.string())));
    w->WriteScheduleFile((folder / "Data" / "again.QJ1").string(), 1);
    EXPECT_EQ(scheduleContractBytes(folder / "Data" / "again.QJ1"), before);

    const std::pair<const char*, std::string> hostile[] = {
        {"0 bytes", ""},
        {"cut", before.substr(0, before.size() / 2)},
        {"NUL", before.substr(0, before.size() / 2) + std::string(1, '\0') + before.substr(before.size() / 2)},
        {"wrong kind", "<?xml version=\"1.0\"?><Budget Calculator=\"Budget\"/>"},
        {"random bytes", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\xff\xfe", 18)},
    };
    const QString caption = w->windowTitle();
    const int lines = w->Document().LineCount();
    for (const auto& [what, bytes] : hostile) {
        SCOPED_TRACE(what);
        const fs::path path = folder / "Data" / "hostile.QJ1";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        messages.clear();
        EXPECT_FALSE(w->LoadScheduleFile(QString::fromStdString(path.string())));
        EXPECT_FALSE(messages.isEmpty());
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_EQ(w->Document().LineCount(), lines);
        EXPECT_EQ(w->FileName(), good.string());
        w->WriteScheduleFile(w->FileName(), 1);
        EXPECT_EQ(scheduleContractBytes(good), before);
    }
}

// A last schedule the start cannot read (empty, cut in half, random bytes, another kind, a folder in its place):
// the window starts empty and says so in its own words; a close with no change leaves the file as it is; the
// first close that autosaves the user's work (one line, not asked about; two lines, "No" to the question) keeps
// it aside byte for byte under a name that says so, never over an older one, says once where, and writes the
// autosave, which the next start shows.
TEST_P(QLedgerContract, AnUnreadableLastScheduleStaysUntilTheCloseThatAutosavesKeepsItAside)
{
    AppInfo->WriteString("QLedgerNWMain", "SaveLast", "1");
    AppInfo->WriteString("QLedgerNWMain", "LoadLast", "1");
    const fs::path good = folder / "good.qj1";
    writeCalculatedLoan(good);
    const std::string schedule = scheduleContractBytes(good);
    std::mt19937 random(20261218);
    std::string noise(3000, '\0');
    for (char& c : noise)
        c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    const std::pair<const char*, std::string> unreadable[] = {
        {"0 bytes", ""},
        {"cut in half", schedule.substr(0, schedule.size() / 2)},
        {"3,000 random bytes", noise},
        {"the other kind", scheduleContractBytes(fs::path(TALLYRA_TEST_DATA) / "documents" / "sample.bdg")},
        {"a folder", {}},
    };
    const fs::path last = lastSchedule();
    fs::create_directories(last.parent_path());
    const auto put = [&](const std::string& what, const std::string& bytes) {
        fs::remove_all(last);
        if (what == "a folder")
            fs::create_directories(last / "kept");
        else
            std::ofstream(last, std::ios::binary | std::ios::trunc) << bytes;
    };
    const auto holds = [&](const fs::path& path, const std::string& what, const std::string& bytes) {
        return what == "a folder" ? fs::is_directory(path / "kept")
                                  : fs::is_regular_file(path) && scheduleContractBytes(path) == bytes;
    };
    const auto keptNow = [&] {
        std::set<fs::path> names;
        for (const auto& f : fs::directory_iterator(last.parent_path()))
            if (f.path().filename().string().starts_with(last.filename().string() + ".unreadable"))
                names.insert(f.path());
        return names;
    };
    std::map<fs::path, std::pair<std::string, std::string>> keptAside;
    int lines = 0;
    for (const auto& [what, bytes] : unreadable) {
        SCOPED_TRACE(what);
        put(what, bytes);
        // Opened and closed with nothing changed: the file stays as it is.
        messages.clear();
        TQLedgerFront* w = openAsUserDoes();
        ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
        EXPECT_TRUE(messages[0].startsWith("Error in loading " + QString::fromStdString(last.string())))
            << messages[0].toStdString();
        EXPECT_FALSE(w->Modified());
        messages.clear();
        closeAsUserDoes(w);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        EXPECT_TRUE(holds(last, what, bytes)) << "written over by a close with no change";
        EXPECT_EQ(keptNow().size(), keptAside.size());

        // One line typed, or two answered No: kept aside, said once, the work autosaved.
        w = openAsUserDoes();
        w->EnterCell(1, colDate, "01/01/2026");
        w->EnterCell(1, colAmount, "10,000.00");
        if (++lines % 2 == 0) {
            w->Grid()->setCurrentCell(2, colEvent);
            w->EnterCell(2, colEvent, "Payment");
            w->EnterCell(2, colDate, "02/01/2026");
            w->EnterCell(2, colAmount, "313.36");
        }
        ASSERT_TRUE(w->Modified());
        const QString typed = shown(w, 1, colAmount);
        platform::ui::setAskAnswer(QMessageBox::No);
        messages.clear();
        closeAsUserDoes(w);
        std::set<fs::path> added = keptNow();
        for (const auto& [name, held] : keptAside)
            added.erase(name);
        ASSERT_EQ(added.size(), 1u) << messages.join(" | ").toStdString();
        const fs::path kept = *added.begin();
        EXPECT_TRUE(holds(kept, what, bytes)) << "kept aside, but not as it was";
        keptAside[kept] = {what, bytes};
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [&](const QString& m) { return m.contains(QString::fromStdString(kept.string())); }),
                  1)
            << messages.join(" | ").toStdString();
        messages.clear();
        w = openAsUserDoes();
        EXPECT_TRUE(messages.isEmpty()) << "the autosave of the work does not open: " << messages.join(" | ").toStdString();
        EXPECT_EQ(shown(w, 1, colAmount), typed);
        closeAsUserDoes(w);
    }
    // A later one never wrote over what an earlier close kept.
    for (const auto& [name, held] : keptAside)
        EXPECT_TRUE(holds(name, held.first, held.second)) << name;
    EXPECT_EQ(keptAside.size(), std::size(unreadable));
}

TEST_P(QLedgerContract, AKilledSavesTemporaryIsGoneOnceItsFolderIsWritten)
{
    AppInfo->WriteString("QLedgerNWMain", "SaveLast", "1");
    const fs::path left = lastSchedule().parent_path() / ".tallyra-save.Last.qj1.Ab12Cd";
    fs::create_directories(left.parent_path());
    std::ofstream(left) << "partial";
    fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::hours(1));
    TQLedgerFront* w = openAsUserDoes();
    platform::ui::setAskAnswer(QMessageBox::No);
    closeAsUserDoes(w);
    EXPECT_TRUE(fs::exists(lastSchedule()));
    EXPECT_FALSE(fs::exists(left));
}

TEST_P(QLedgerContract, AFullDiskKeepsNoWindowFromOpeningAndIsSaidOnce)
{
    messages.clear();
    FullDisk full;
    QPointer<TQLedgerFront> first = openAsUserDoes();
    QPointer<TQLedgerFront> second = wizard() ? static_cast<TQLedgerFront*>(openWindow<TcalcWizard>(2, false))
                                              : static_cast<TQLedgerFront*>(openWindow<TcalcQLedger>(2, false));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                            [](const QString& m) { return m.contains("settings cannot be saved"); }),
              1)
        << messages.join(" | ").toStdString();
    delete first.data();
    delete second.data();
}

INSTANTIATE_TEST_SUITE_P(Layouts, QLedgerContract, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wizard" : "Classic"; });

}  // namespace
}  // namespace qledger_test
