// The export's way to a file: the proposed place, the write, the desktop's program, and failures.
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/widgets/export_place.h"
#include "platform/widgets/error_guard.h"

namespace {

using namespace platform::ui;

// Replaces the three places where an export meets the desktop (the path chooser, the opener and
// the error sink) with lambdas that record what they are given. No dialog or outside program
// starts, and a test reads the outcome from these fields.
struct ExportPlaceTest : ::testing::Test {
    QTemporaryDir dir;
    QString shownFolder, shownName, message;
    QUrl opened;
    bool openerAnswer = true;

    void SetUp() override
    {
        // Answers as a person who accepts the proposal unchanged: the folder and name come back
        // joined. An empty name gives an empty path.
        setExportPathChooser([this](const QString& folder, const QString& name) {
            shownFolder = folder;
            shownName = name;
            return name.isEmpty() ? QString() : QDir(folder).filePath(name);
        });
        setExportOpener([this](const QUrl& url) {
            opened = url;
            return openerAnswer;
        });
        setErrorSink([this](const QString& text) { message = text; });
    }
    void TearDown() override
    {
        // The lambdas hold this fixture's address, so they must be gone before it is destroyed.
        setExportPathChooser({});
        setExportOpener({});
        setErrorSink({});
    }
    ExportRequest request() const { return {dir.path(), "Smith / Jones", "Schedule", "xlsx", "Excel workbooks (*.xlsx)"}; }
};

TEST_F(ExportPlaceTest, ProposesTheLabelInTheDefaultFolderThenOpensTheFile)
{
    std::string written;
    const QString path = exportAndOpen(nullptr, request(), [&](const std::string& p) {
        written = p;
        platform::files::replaceFile(p, "bytes");
    });
    EXPECT_EQ(shownFolder, dir.path());
    // The slash of "Smith / Jones" cannot stand in a file name, so the proposal carries a dash.
    EXPECT_EQ(shownName, "Smith - Jones.xlsx");
    EXPECT_EQ(path, QDir(dir.path()).filePath("Smith - Jones.xlsx"));
    EXPECT_EQ(written, path.toStdString());
    EXPECT_EQ(opened, QUrl::fromLocalFile(path));
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(ExportPlaceTest, NoProgramForTheTypeTellsWhereTheFileIs)
{
    openerAnswer = false;
    const QString path = exportAndOpen(nullptr, request(), [](const std::string& p) { platform::files::replaceFile(p, "x"); });
    // The write succeeded, so its path still comes back although the opener answered false.
    EXPECT_FALSE(path.isEmpty());
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
}

TEST_F(ExportPlaceTest, AFailedWriteIsShownAndNothingIsOpened)
{
    ExportRequest r = request();
    r.folder = "/proc/no-such-folder";  // a missing setting falls back to the data folder
    // Only the file name of the chosen path is used. The write aims at /proc, where no file can be
    // created, so the failure comes from the write and not from the choice of place.
    const QString path = exportAndOpen(nullptr, r, [](const std::string& p) {
        platform::files::replaceFile(std::filesystem::path("/proc/no-such-folder") / std::filesystem::path(p).filename(), "x");
    });
    EXPECT_TRUE(path.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(message.contains("Cannot create file")) << message.toStdString();
    EXPECT_NE(shownFolder, "/proc/no-such-folder");
}

}  // namespace
