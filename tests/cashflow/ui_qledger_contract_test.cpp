// The document contract through the cash-flow front, for the classic window and the wizard alike: what it
// writes it reads back; a refused file changes nothing and the next save writes the schedule open before; a
// damaged last schedule is kept and a change nothing keeps is asked about; a killed save's temporary is
// swept; a full disk keeps neither window from opening.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A damaged last schedule: the window starts empty and says so; one line typed is asked about at Exit, since
// the autosave will not write over the damaged file; the file stays as it was.
TEST_P(QLedgerContract, AChangeAfterADamagedLastScheduleIsAskedAboutWhateverItsLength)
{
    AppInfo->WriteString("QLedgerNWMain", "SaveLast", "1");
    AppInfo->WriteString("QLedgerNWMain", "LoadLast", "1");
    const std::string junk("\x01\x02not a schedule\xff\x00junk", 24);
    fs::create_directories(lastSchedule().parent_path());
    std::ofstream(lastSchedule(), std::ios::binary | std::ios::trunc) << junk;
    TQLedgerFront* w = openAsUserDoes();
    w->EnterCell(1, colDate, "01/01/2026");
    w->EnterCell(1, colAmount, "10,000.00");
    ASSERT_TRUE(w->Modified());
    platform::ui::setAskAnswer(QMessageBox::Cancel);
    messages.clear();
    EXPECT_FALSE(w->close());
    EXPECT_FALSE(messages.isEmpty()) << "the typed line closed without a question";
    EXPECT_EQ(w->Document().LineCount(), 1);
    platform::ui::setAskAnswer(QMessageBox::No);
    closeAsUserDoes(w);
    EXPECT_EQ(scheduleContractBytes(lastSchedule()), junk);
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
