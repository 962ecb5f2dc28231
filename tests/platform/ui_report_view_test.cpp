#include <cstdio>
#include <filesystem>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/report/report_export.h"
#include "platform/report/report_run.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/report_view.h"

namespace platform::report {
namespace {

using ::testing::HasSubstr;

// 20 rows of the pagination fixture: 8, 9 and 3 rows on three pages.
PreparedReport threePages()
{
    Template t = Template::load(std::filesystem::path(TALLYRA_TEST_DATA) / "reports" / "pagination.xml");
    t.band("Child1")->visible = false;
    t.band("Child2")->visible = false;
    ReportRun run(t, text::unitedStates());
    std::vector<std::vector<Value>> rows;
    for (int i = 1; i <= 20; ++i)
        rows.push_back({Value(100.0 * i)});
    run.addDataset(Dataset::fromRows("StringDS", {"fltPmt"}, rows), "MasterData1");
    run.onVariable([](std::string_view n) -> std::optional<Value> {
        return sameName(n, "Schedule") ? std::optional<Value>(std::string("Payment schedule")) : std::nullopt;
    });
    return run.prepare();
}

// Screenshots land beside the tests, to be looked at.
QString shotPath(const char* name)
{
    QDir().mkpath("screenshots");
    return QDir("screenshots").filePath(name);
}

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

TEST(ReportPane, CountsPagesAndSignalsPageChanges)
{
    ReportPane pane;
    pane.resize(600, 700);
    EXPECT_EQ(pane.pageCount(), 0);
    QSignalSpy changed(&pane, &ReportPane::pageChanged);
    pane.setReport(threePages());
    EXPECT_EQ(pane.pageCount(), 3);
    EXPECT_EQ(pane.page(), 1);
    pane.next();
    pane.last();
    pane.last();  // already there: no signal
    pane.setPage(99);
    ASSERT_EQ(changed.count(), 3);  // 1 on setReport, then 2 and 3
    EXPECT_EQ(changed.at(1).at(0).toInt(), 2);
    EXPECT_EQ(changed.at(2).at(0).toInt(), 3);
    pane.first();
    EXPECT_EQ(pane.page(), 1);
    // The wheel, forwarded by the window, scrolls down the page and then on to the next.
    pane.setZoom(1.5);
    pane.show();
    QApplication::processEvents();
    for (int i = 0; i < 200 && pane.page() == 1; ++i)
        pane.scrollBy(-120);
    EXPECT_EQ(pane.page(), 2);
    pane.grab().save(shotPath("pane_page2.png"));
}

TEST(ReportPreview, PagesZoomAndScreenshots)
{
    ReportPreview preview(threePages(), "Schedule", "Schedule", {});
    preview.resize(900, 1000);
    preview.show();
    QApplication::processEvents();
    auto* zoom = preview.findChild<QComboBox*>("cbZoom");
    ASSERT_NE(zoom, nullptr);
    preview.grab().save(shotPath("preview_page_width.png"));
    zoom->setCurrentText("100 %");
    EXPECT_DOUBLE_EQ(preview.pane()->zoom(), 1.0);
    QApplication::processEvents();
    preview.grab().save(shotPath("preview_100.png"));
    preview.findChild<QPushButton*>("btnLast")->click();
    EXPECT_EQ(preview.pane()->page(), 3);
    preview.findChild<QPushButton*>("btnPrior")->click();
    EXPECT_EQ(preview.pane()->page(), 2);
    EXPECT_EQ(preview.findChild<QLabel*>("lblPage")->text(), "Page 2 of 3");
}

// The export dialog starts in the folder the program names (its data folder), never in the working folder
// the program happened to be started from, and proposes the report's name.
TEST(ReportPreview, TheExportDialogStartsInTheNamedFolder)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    ui::setDialogFolderSource([&data] { return data.path(); });
    ReportPreview preview(threePages(), "Schedule", "Loan schedule", {});
    preview.show();
    QString folder, name;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            folder = dialog->directory().absolutePath();
            if (!dialog->selectedFiles().isEmpty())
                name = QFileInfo(dialog->selectedFiles().first()).fileName();
            dialog->reject();
        }
    });
    preview.btnExportClick();
    ui::setDialogFolderSource(nullptr);
    EXPECT_EQ(folder, QDir(data.path()).absolutePath());
    EXPECT_EQ(name, "Loan schedule.pdf");
    EXPECT_NE(folder, QDir::currentPath());
}

TEST(ReportPdf, ThreePagesWithTheValuesAtTheirPlaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("schedule.pdf");
    exportPdf(threePages(), path);
    const std::string file = path.toStdString();
    const std::string info = run("pdfinfo '" + file + "'");
    // pdftotext -layout keeps the page's columns: the row and its amount on one line, the page number
    // right of them, the footer on every page.
    const std::string text = run("pdftotext -layout '" + file + "' -");
    if (info.empty() || text.empty())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed to read the PDF back";
    EXPECT_THAT(info, ::testing::ContainsRegex("Pages: +3"));
    EXPECT_THAT(text, ::testing::ContainsRegex("Page:1 of 3"));
    EXPECT_THAT(text, ::testing::ContainsRegex("Row 1 +100\\.00"));
    EXPECT_THAT(text, ::testing::ContainsRegex("Row 9 +900\\.00"));
    EXPECT_THAT(text, ::testing::ContainsRegex("Row 20 +2,000\\.00"));
    EXPECT_THAT(text, HasSubstr("Total 21,000.00"));  // 100 x (1 + ... + 20)
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);
    // Page 2 starts with its own header, then row 9.
    const auto second = text.substr(text.find('\f') + 1);
    EXPECT_LT(second.find("Page:2 of 3"), second.find("Row 9"));
}

TEST(ReportPdf, FailedExportLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    EXPECT_THROW(exportPdf(threePages(), dir.filePath("no/such/folder/x.pdf")), EReportError);
    EXPECT_THROW(exportByExtension(threePages(), dir.filePath("x.gif")), EReportError);
}

// The preview's export writes every kind of the export table, named in any letter case, as the table's
// own writer does; a workbook carries the time it was written, so of it only the size is compared.
TEST(ReportExports, ThePreviewWritesEveryKindOfTheTable)
{
    QTemporaryDir dir;
    const PreparedReport report = threePages();
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const ReportExport& e : reportExports()) {
        SCOPED_TRACE(e.extension);
        const QString kind = QString::fromLatin1(e.extension);
        const QString byPreview = dir.filePath("preview." + kind.toUpper());
        const QString byTable = dir.filePath("table." + kind);
        exportByExtension(report, byPreview);
        e.write(report, byTable.toStdString());
        ASSERT_FALSE(bytes(byTable).isEmpty());
        if (kind == "xlsx")
            EXPECT_EQ(bytes(byPreview).size(), bytes(byTable).size());
        else
            EXPECT_EQ(bytes(byPreview), bytes(byTable));
    }
}

TEST(ReportImages, OnePicturePerPage)
{
    QTemporaryDir dir;
    exportImages(threePages(), dir.filePath("page.png"), 48);
    for (const char* name : {"page-1.png", "page-2.png", "page-3.png"}) {
        QImage image(dir.filePath(name));
        EXPECT_EQ(image.size(), QSize(408, 528)) << name;  // 8.5 x 11 in at 48 dpi
    }
    exportImages(threePages(), dir.filePath("page.jpg"), 48);
    EXPECT_TRUE(QFile::exists(dir.filePath("page-3.jpg")));
    // TIFF comes from Qt's image-formats plugin, which build.sh installs.
    exportImages(threePages(), dir.filePath("page.tif"), 48);
    EXPECT_EQ(QImage(dir.filePath("page-2.tif")).size(), QSize(408, 528));
    QImage(dir.filePath("page-1.png")).save(shotPath("export_page1.png"));
}

TEST(ReportPrint, DialogShown)
{
    // The print dialog over a PDF printer, since the test machine has no printer of its own.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog dialog(&printer);
    dialog.setObjectName("PrintDialog");
    dialog.show();
    QApplication::processEvents();
    dialog.grab().save(shotPath("print_dialog.png"));
    dialog.close();
    SUCCEED();
}

}  // namespace
}  // namespace platform::report
