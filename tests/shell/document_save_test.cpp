// What a window opens it saves, over every registered document kind: a document whose name is as long as its
// folder takes (255 bytes) and one reached through a chain of 40 links (as many as an open follows) are saved
// where the window read them; a save that cannot be made (a folder that is a file, a 41st link) says so in one
// message that names the file and why, and writes nothing.
//
// The rows are the registry's: a kind registered later is checked without a line here.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "calculators/registry.h"
#include "shell/calculator_registry.h"
#include "shell/document_commands.h"
#include "tests/calculators/window_fixture.h"
#include "tests/shell/registered_windows.h"

namespace fs = std::filesystem;

// Named: the other tables over the registry may share this file's build batch.
namespace document_save {

std::vector<std::string> SavedKinds()
{
    std::vector<std::string> kinds;
    for (const TCalculatorRow& row : CalculatorEntries())
        if (row.documentKind != 0 && row.extension)
            kinds.emplace_back(row.className);
    return kinds;
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class DocumentSave : public DocumentWindowTest, public ::testing::WithParamInterface<std::string> {
protected:
    DocumentSave() : DocumentWindowTest("tallyra-document-save-") {}
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        RegisterCalculators();
        entry_ = CalculatorByClass(QString::fromStdString(GetParam()));
        ASSERT_GE(entry_, 0);
        const TCalculatorRow& row = CalculatorEntries()[static_cast<std::size_t>(entry_)];
        if (row.ownLifeCycle)
            GTEST_SKIP() << "its own life cycle, whose saves tests/cashflow/ui_qledger_save_test.cpp checks: "
                         << row.ownLifeCycle;
        ext_ = row.extension;
        platform::ui::setAskAnswer(QMessageBox::No);
        // The kind's sample, which every kind can save (a schedule calculated where its document holds one), else
        // a fresh window's document.
        const fs::path sample = fs::path(TALLYRA_TEST_DATA) / "documents" / ("sample." + ext_);
        sample_ = folder / "Data" / ("sample." + ext_);
        if (fs::exists(sample)) {
            fs::copy_file(sample, sample_);
        } else {
            saveAs(OpenRegisteredWindow(entry_, 1), sample_);
            deleteCalculatorWindows();
        }
        ASSERT_TRUE(fs::is_regular_file(sample_)) << messages.join(" | ").toStdString();
    }
    void TearDown() override
    {
        deleteCalculatorWindows();
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentWindowTest::TearDown();
    }

    static TDocumentCommands& documents(QWidget* w) { return DocumentCommandsOf(w); }
    // The window with the file open as a recent item opens it; whether it took it.
    TCalculatorWindow* openOn(const fs::path& path)
    {
        TCalculatorWindow* w = OpenRegisteredWindow(entry_, 1);
        platform::ui::guarded(w, [&] { documents(w).OpenNamedFile(QString::fromStdString(path.string())); });
        QApplication::processEvents();
        EXPECT_EQ(documents(w).State().CurrentFile(), path.string()) << messages.join(" | ").toStdString();
        return w;
    }
    // The file's own identity: a save replaces it by a new one.
    static ino_t inode(const fs::path& path)
    {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    // File > Save As under the name, File > Save to the document open.
    void saveAs(QWidget* w, const fs::path& path)
    {
        dialogAnswer = QString::fromStdString(path.string());
        w->findChild<QAction*>("mniSaveAs")->trigger();
        QApplication::processEvents();
    }
    static void save(QWidget* w)
    {
        w->findChild<QAction*>("mnuSave")->trigger();
        QApplication::processEvents();
    }
    fs::path doc(const std::string& stem) const { return folder / "Data" / (stem + "." + ext_); }
    // A chain of `links` links in the data folder, each naming the next, the last the file; the first one.
    fs::path chain(int links, const fs::path& file) const
    {
        const auto link = [&](int k) { return doc("link" + std::to_string(k)); };
        for (int k = links; k >= 1; --k)
            fs::create_symlink(k == links ? file.filename() : link(k + 1).filename(), link(k));
        return link(1);
    }

    int entry_ = -1;
    std::string ext_;
    fs::path sample_;
    // A dialog a save asks (the account's details) is cancelled, as a user in a hurry does.
    CancelModals modals_;
};

// 255 bytes, the longest name the folder takes: Save As writes it, Save writes it anew, and it opens again.
TEST_P(DocumentSave, ANameAsLongAsTheFolderTakesSaves)
{
    const fs::path longest = doc(std::string(255 - 1 - ext_.size(), 'n'));
    ASSERT_EQ(longest.filename().string().size(), 255u);
    QPointer<TCalculatorWindow> w = openOn(sample_);
    messages.clear();
    saveAs(w, longest);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    ASSERT_TRUE(fs::is_regular_file(longest));
    EXPECT_EQ(documents(w).State().CurrentFile(), longest.string());
    const ino_t first = inode(longest);
    save(w);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_NE(inode(longest), first) << "not written anew";
    // And its own reader takes it back.
    deleteCalculatorWindows();
    openOn(longest);
}

// A document opened through 40 links (as many as an open follows) is saved into the file the chain ends in; the
// links stay links.
TEST_P(DocumentSave, AChainOfFortyLinksSavesToItsTarget)
{
    const fs::path first = chain(40, sample_);
    const ino_t before = inode(sample_);
    QPointer<TCalculatorWindow> w = openOn(first);
    messages.clear();
    save(w);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(sample_)));
    EXPECT_NE(inode(sample_), before) << "the chain's end was not written";
    for (int k = 1; k <= 40; ++k)
        EXPECT_TRUE(fs::is_symlink(doc("link" + std::to_string(k)))) << k;
    EXPECT_EQ(documents(w).State().CurrentFile(), first.string());
}

// A save that cannot be made: one message, naming the file and why, nothing written, the document still
// marked changed and named as before.
TEST_P(DocumentSave, ASaveThatCannotBeMadeSaysOnceWhichFileAndWhy)
{
    std::ofstream(folder / "Data" / "a file") << "not a folder";
    struct Case {
        const char* what;
        fs::path path;
        int why;
    };
    const Case cases[] = {
        {"a folder that is a file", folder / "Data" / "a file" / ("x." + ext_), ENOTDIR},
        {"a 41st link", chain(41, doc("never")), ELOOP},
    };
    QPointer<TCalculatorWindow> w = openOn(sample_);
    const std::string before = FileBytes(sample_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        documents(w).State().SetModified(true);
        messages.clear();
        saveAs(w, c.path);
        ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromStdString(c.path.string()))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QString::fromUtf8(std::strerror(c.why)))) << messages[0].toStdString();
        EXPECT_TRUE(documents(w).State().Modified());
        EXPECT_EQ(documents(w).State().CurrentFile(), sample_.string());
    }
    EXPECT_FALSE(fs::exists(doc("never")));
    EXPECT_EQ(FileBytes(sample_), before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DocumentSave, ::testing::ValuesIn(SavedKinds()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace document_save
