// Window plumbing: guarded errors, the page control, refusing dialogs, the busy cursor, drops, clipboard, help.
#include <stdexcept>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/widgets/help_service.h"
#include "platform/widgets/ui_plumbing.h"

using namespace platform::ui;

namespace {

class PlumbingTest : public ::testing::Test {
protected:
    void SetUp() override { setErrorSink([this](const QString& t) { shown << t; }); }
    void TearDown() override { setErrorSink(nullptr); }
    QStringList shown;
};

TEST_F(PlumbingTest, GuardedShowsTheExactTextAndSilentAbortNothing)
{
    QWidget w;
    bool after = false;
    guarded(&w, [] { throw std::runtime_error("Rate must be positive."); });
    guarded(&w, [] { throw SilentAbort(); });
    guarded(&w, [&] { after = true; });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "Rate must be positive.");
    EXPECT_TRUE(after);
}

TEST_F(PlumbingTest, LineBreaksAreNormalised)
{
    EXPECT_EQ(normaliseBreaks("x\r\ry"), "x\ny");
    EXPECT_EQ(normaliseBreaks("x\n\ry"), "x\ny");
    EXPECT_EQ(normaliseBreaks("x\r\ny"), "x\ny");
}

TEST_F(PlumbingTest, PageControlCanRefuseAPage)
{
    PageControl pages;
    for (int i = 0; i < 4; ++i)
        pages.addTab(new QWidget, QString::number(i));
    int arrivals = 0;
    pages.arrived = [&](int) { ++arrivals; };
    pages.leaving = [](int, int to) { return to != 2; };
    pages.setCurrentIndex(1);
    EXPECT_EQ(pages.currentIndex(), 1);
    pages.setCurrentIndex(2);
    EXPECT_EQ(pages.currentIndex(), 1);
    pages.leaving = [](int, int) -> bool { throw std::runtime_error("Enter a rate first."); };
    pages.setCurrentIndex(3);
    EXPECT_EQ(pages.currentIndex(), 1);
    EXPECT_EQ(shown.value(0), "Enter a rate first.");
    pages.selectQuietly(3);
    EXPECT_EQ(pages.currentIndex(), 3);
    EXPECT_EQ(arrivals, 1);

    pages.setTabVisible(0, false);
    EXPECT_EQ(pages.nextVisible(3, 1, true), 1);
    EXPECT_EQ(pages.nextVisible(3, 1, false), -1);
    EXPECT_EQ(pages.nextVisible(1, -1, false), -1);
}

class RefusingDialog : public ModalDialog {
public:
    QLineEdit* edit = new QLineEdit(this);
    bool refuse = true;

protected:
    void commit() override
    {
        if (refuse)
            throw std::runtime_error("The term is too long.");
    }
};

TEST_F(PlumbingTest, ThrowingCommitKeepsTheDialogOpen)
{
    RefusingDialog dialog;
    dialog.show();
    dialog.edit->setText("480");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.edit->text(), "480");
    EXPECT_EQ(shown.value(0), "The term is too long.");
    dialog.refuse = false;
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PlumbingTest, CursorIsBackAfterAThrow)
{
    QWidget w;
    guarded(&w, [] {
        BusyCursor busy;
        throw std::runtime_error("x");
    });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PlumbingTest, DropOfTwoFilesGivesTheFirst)
{
    QWidget target;
    QStringList got;
    FileDrop::install(&target, [&](const QString& p) { got << p; });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.amz"), QUrl::fromLocalFile("/tmp/b.amz")});
    target.show();
    // A drop follows the drag's entry, as the window system delivers it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    EXPECT_EQ(got, QStringList{"/tmp/a.amz"});
}

TEST_F(PlumbingTest, ClipboardKeepsCrLf)
{
    Clipboard::setText("a\r\nb");
    EXPECT_EQ(Clipboard::text(), "a\r\nb");
}

TEST_F(PlumbingTest, HelpContextComesFromTheNearestAncestor)
{
    QWidget window;
    auto* group = new QGroupBox(&window);
    auto* edit = new QLineEdit(group);
    setHelpContext(group, 350);
    EXPECT_EQ(helpContextOf(edit), 350);
    setHelpContext(edit, 24);
    EXPECT_EQ(helpContextOf(edit), 24);
    EXPECT_EQ(helpContextOf(&window), 0);
}

TEST_F(PlumbingTest, EveryUsedContextHasATopic)
{
    setenv("TALLYRA_RESOURCE_DIR", TALLYRA_TEST_DATA "/../../resources", 1);
    for (int context : {0, 24, 301, 348, 350, 367}) {
        QString file = HelpService::instance().topicFile(context);
        EXPECT_TRUE(QFile::exists(file)) << context;
    }
    HelpService::instance().showContext(350);
    ASSERT_NE(HelpService::instance().window(), nullptr);
    EXPECT_TRUE(HelpService::instance().window()->source().toString().endsWith("account_information.html"));
    HelpService::instance().closeAll();
}

}  // namespace
