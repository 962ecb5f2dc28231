// The cash-flow windows' saves, which their own file commands make: a schedule named as long as its folder
// takes (255 bytes) and one opened through a chain of 40 links (as many as an open follows) are saved where
// the window read them; a save that cannot be made says so in one message naming the file and why.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

#include "tests/cashflow/qledger_window_fixture.h"

namespace {

using namespace qledger_test;

class QLedgerSaveTest : public QLedgerWindowTest {
protected:
    // The file's own identity: a save replaces it by a new one.
    static ino_t inode(const fs::path& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    // File > Save As under the name, in the Q-Ledger! layout.
    static void saveAs(TQLedgerFront* w, const fs::path& path)
    {
        TQLedgerFront::setDialogAnswer([path](bool, const QString&) {
            return TQLedgerFront::DialogAnswer{QString::fromStdString(path.string()), 1};
        });
        trigger(w, "mniSaveAs");
        QApplication::processEvents();
        TQLedgerFront::setDialogAnswer(nullptr);
    }
    // A chain of `links` links in the data folder, each naming the next, the last the file; the first one.
    fs::path chain(int links, const fs::path& file) const
    {
        const auto link = [&](int k) { return folder / "Data" / ("link" + std::to_string(k) + ".QJ1"); };
        for (int k = links; k >= 1; --k)
            fs::create_symlink(k == links ? file.filename() : link(k + 1).filename(), link(k));
        return link(1);
    }
};

TEST_F(QLedgerSaveTest, ANameAsLongAsTheFolderTakesSavesAndOpensAgain)
{
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        const fs::path longest = folder / "Data" / (std::string(wizard ? 251 : 249, 'n') + (wizard ? ".QJ1" : "é.QJ1"));
        ASSERT_EQ(longest.filename().string().size(), 255u);
        TQLedgerFront* w = openLayout(wizard);
        typeEightPercentLoan(w, "313.36", "8");
        messages.clear();
        saveAs(w, longest);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        ASSERT_TRUE(fs::is_regular_file(longest));
        const ino_t first = inode(longest);
        w->EnterCell(2, colPeriods, "24");
        EXPECT_TRUE(w->SaveDocument());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        EXPECT_NE(inode(longest), first) << "not written anew";
        delete w;
        TQLedgerFront* again = openLayout(wizard);
        ASSERT_TRUE(again->LoadScheduleFile(QString::fromStdString(longest.string())));
        EXPECT_EQ(again->Document().LineCount(), 2);
        delete again;
        fs::remove(longest);
    }
}

TEST_F(QLedgerSaveTest, AChainOfFortyLinksSavesToItsTarget)
{
    const fs::path target = folder / "Data" / "target.QJ1";
    writeCalculatedLoan(target);
    const fs::path first = chain(40, target);
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openLayout(wizard);
        ASSERT_TRUE(w->LoadScheduleFile(QString::fromStdString(first.string()))) << messages.join(" | ").toStdString();
        const ino_t before = inode(target);
        messages.clear();
        EXPECT_TRUE(w->SaveDocument());
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
        EXPECT_NE(inode(target), before) << "the chain's end was not written";
        for (int k = 1; k <= 40; ++k)
            EXPECT_TRUE(fs::is_symlink(folder / "Data" / ("link" + std::to_string(k) + ".QJ1"))) << k;
        delete w;
    }
}

TEST_F(QLedgerSaveTest, ASaveThatCannotBeMadeSaysOnceWhichFileAndWhy)
{
    std::ofstream(folder / "Data" / "a file") << "not a folder";
    const fs::path never = folder / "Data" / "never.QJ1";
    struct Case {
        const char* what;
        fs::path path;
        int why;
    };
    const Case cases[] = {
        {"a folder that is a file", folder / "Data" / "a file" / "x.QJ1", ENOTDIR},
        {"a 41st link", chain(41, never), ELOOP},
    };
    for (bool wizard : {false, true}) {
        SCOPED_TRACE(wizard ? "wizard" : "classic");
        TQLedgerFront* w = openLayout(wizard);
        typeEightPercentLoan(w, "313.36", "8");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            messages.clear();
            saveAs(w, c.path);
            ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
            EXPECT_TRUE(messages[0].contains(QString::fromStdString(c.path.string()))) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(QString::fromUtf8(std::strerror(c.why)))) << messages[0].toStdString();
        }
        delete w;
    }
    EXPECT_FALSE(fs::exists(never));
}

}  // namespace
