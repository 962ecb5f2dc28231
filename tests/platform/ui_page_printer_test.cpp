/*
 * Checks the way from laid-out pages to an output: picking a printer by name, rendering to PDF,
 * previewing, and asking where the pages should go. Most tests fill a PageWriter measured by
 * QtTextMetrics and hand its document to the function under test. Where that function opens a
 * modal dialog, a zero timer queued beforehand closes it from inside, since the call does not
 * return until then.
 */
#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/widgets/page_printer.h"

using namespace platform::print;

TEST(PagePrinter, PrinterByNameExactThenPartialThenDefault)
{
    const QStringList installed{"Office Laser", "HP LaserJet 4", "Label"};
    EXPECT_EQ(choosePrinter("Label", installed, "Office Laser"), "Label");
    // A partial match ignores case, so "laserjet" finds "HP LaserJet 4". With the last argument
    // true that step is passed over and the same name falls to the default.
    EXPECT_EQ(choosePrinter("laserjet", installed, "Office Laser"), "HP LaserJet 4");
    EXPECT_EQ(choosePrinter("laserjet", installed, "Office Laser", true), "Office Laser");
    EXPECT_EQ(choosePrinter("Gone", installed, "Office Laser"), "Office Laser");
    // With neither a name nor a default the first installed printer is taken; with none installed
    // the answer is empty even for a named one.
    EXPECT_EQ(choosePrinter("", installed, ""), "Office Laser");
    EXPECT_TRUE(choosePrinter("Label", {}, "").isEmpty());
}

TEST(PagePrinter, TwoPageDocumentGivesTwoPagePdf)
{
    QtTextMetrics metrics;
    PageWriter w(PageSetup{}, metrics);
    w.setY(1.5);
    w.centre("Page one", 4.25);
    w.newPage();
    w.left("Page two", 1.0);
    w.line(1.0, 2.0, 7.5, 2.0);

    QTemporaryDir dir;
    const QString path = dir.filePath("out.pdf");
    ASSERT_TRUE(renderToPdf(w.document(), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" is part of each pattern because the page tree's "/Type /Pages"
    // would otherwise be counted too.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
}

TEST(PagePrinter, QtMetricsGrowWithTextAndSize)
{
    QtTextMetrics metrics;
    FontSpec ten;
    FontSpec twenty = ten;
    twenty.pt = 20;
    EXPECT_GT(metrics.width("Date", ten), 0.1);
    // Twice the width is expected at 20 points, so this also relies on a default FontSpec being 10
    // points. The tolerance leaves room for rounding in the font's measures.
    EXPECT_NEAR(metrics.width("Date", twenty), 2 * metrics.width("Date", ten), 0.05);
}

TEST(PagePrinter, PreviewPaintsThePagesOfTheDocument)
{
    QtTextMetrics metrics;
    PageWriter w(PageSetup{}, metrics);
    w.left("Page one", 1.0);
    w.newPage();
    w.left("Page two", 1.0);
    // The preview is modal: look at it, count its pages and close it from inside (its picture is saved where
    // TALLYRA_SCREENSHOTS names a folder).
    int pages = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(top)) {
                if (auto* view = preview->findChild<QPrintPreviewWidget*>())
                    pages = view->pageCount();
                if (const char* dir = std::getenv("TALLYRA_SCREENSHOTS")) {
                    QDir().mkpath(QString::fromLocal8Bit(dir));
                    preview->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/page_preview.png"));
                }
                // Ends the preview's own event loop; previewDocument returns only after this, and
                // pages is read then.
                preview->reject();
            }
    });
    previewDocument(nullptr, w.document(), QString());
    EXPECT_EQ(pages, 2);
}

TEST(PagePrinter, OutputChoiceOpensOnPreviewAndTellsTheChoice)
{
    TOutputChoiceDialog dialog;
    EXPECT_EQ(dialog.chosen(), Destination::Preview);
    // Preview comes last so that returning to the opening choice is tried as well.
    for (Destination d : {Destination::Printer, Destination::File, Destination::Preview}) {
        dialog.choose(d);
        EXPECT_EQ(dialog.chosen(), d);
    }
}

TEST(PagePrinter, CancelledOutputChoiceDeliversNothing)
{
    QtTextMetrics metrics;
    PageWriter w(PageSetup{}, metrics);
    w.left("Nothing", 1.0);
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(chooseAndDeliver(nullptr, w.document(), "Any"));
}
