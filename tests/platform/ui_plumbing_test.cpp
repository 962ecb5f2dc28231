// Window plumbing: guarded errors, the page control, refusing dialogs, the busy cursor, drops, clipboard, help.
#include <stdexcept>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/widgets/dialogs.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/page_control.h"
#include "platform/widgets/window_behaviour.h"
#include "platform/widgets/year_tabs.h"

using namespace platform::ui;

namespace {

// Event filter that reports each event to a function and returns false, so the watched object
// still receives it.
class Recorder : public QObject {
public:
    explicit Recorder(std::function<void(QEvent*)> fn) : fn_(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        fn_(event);
        return false;
    }

private:
    std::function<void(QEvent*)> fn_;
};

// Collects in shown, in order, the texts that would otherwise reach the user. The sink captures
// this fixture, so TearDown must remove it before the list is destroyed.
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
    // An ordinary exception becomes one message with its exact text, while SilentAbort ends the
    // action without a word. The third call shows that a body which does not throw simply runs. Of
    // three calls only the first may add to shown.
    guarded(&w, [] { throw std::runtime_error("Rate must be positive."); });
    guarded(&w, [] { throw SilentAbort(); });
    guarded(&w, [&] { after = true; });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "Rate must be positive.");
    EXPECT_TRUE(after);
}

TEST_F(PlumbingTest, LineBreaksAreNormalised)
{
    // Each two-character mix of CR and LF counts as one break, a doubled CR and a reversed LF CR
    // included, so no empty line appears between x and y.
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
    // The handler is given the page left and the page wanted, and false keeps the control where it
    // is. The move from 0 to 1 passes; the move from 1 to 2 is refused and the index stays 1.
    pages.leaving = [](int, int to) { return to != 2; };
    pages.setCurrentIndex(1);
    EXPECT_EQ(pages.currentIndex(), 1);
    pages.setCurrentIndex(2);
    EXPECT_EQ(pages.currentIndex(), 1);
    // An exception from the handler counts as a refusal too, and its text goes to the error sink
    // rather than out of setCurrentIndex.
    pages.leaving = [](int, int) -> bool { throw std::runtime_error("Enter a rate first."); };
    pages.setCurrentIndex(3);
    EXPECT_EQ(pages.currentIndex(), 1);
    EXPECT_EQ(shown.value(0), "Enter a rate first.");
    // The throwing handler is still installed, yet this move succeeds, so a quiet selection does
    // not ask it. It does not call arrived either: the single arrival is the earlier move from 0
    // to 1.
    pages.selectQuietly(3);
    EXPECT_EQ(pages.currentIndex(), 3);
    EXPECT_EQ(arrivals, 1);

    pages.setTabVisible(0, false);
    // The arguments are the start, the direction and whether to wrap. From 3 forward with
    // wrapping, hidden page 0 is skipped and 1 is found; without wrapping nothing follows 3, so
    // the answer is -1. Backward from 1 only the hidden page is left, which gives -1 again.
    EXPECT_EQ(pages.nextVisible(3, 1, true), 1);
    EXPECT_EQ(pages.nextVisible(3, 1, false), -1);
    EXPECT_EQ(pages.nextVisible(1, -1, false), -1);
}

// Dialog whose commit throws for as long as refuse is set, to try both outcomes of accept on one
// instance.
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
    // accept runs commit first and closes only if it returns. After a throw the message is shown
    // and the typed text is kept, so the user can correct it and accept again, as the second call
    // does.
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
        // The exception leaves the scope of busy, so its destructor has run by the time guarded
        // deals with the error. A null override cursor afterwards means that none is left on Qt's
        // stack.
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
    // Comparing the whole list also proves that the handler ran once, not once for each file.
    EXPECT_EQ(got, QStringList{"/tmp/a.amz"});
}

TEST_F(PlumbingTest, ClipboardKeepsCrLf)
{
    Clipboard::setText("a\r\nb");
    // Both characters must come back; a conversion to plain LF on either side would fail here.
    EXPECT_EQ(Clipboard::text(), "a\r\nb");
}

TEST_F(PlumbingTest, HelpContextComesFromTheNearestAncestor)
{
    QWidget window;
    auto* group = new QGroupBox(&window);
    auto* edit = new QLineEdit(group);
    setHelpContext(group, 350);
    // The edit has no context of its own yet and takes 350 from its group. Once it is given 24 its
    // own number wins. The window has neither a number nor a parent, which gives 0.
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
    // The help window belongs to the shared service, not to this test, and would stay open for the
    // tests that follow.
    HelpService::instance().closeAll();
}

TEST_F(PlumbingTest, HintSwitchesDecideWhichToolTipsShow)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* button = new QPushButton("Calc", &window);
    auto* bar = new QToolBar(&window);
    auto* tool = new QPushButton("Next", bar);
    bar->addWidget(tool);
    auto* tabs = new QLineEdit(&window);
    // Without this the line edit would follow the general hint switch, as edit does. The cases
    // tell the two apart: with hints off tabs still shows its tip, and with buttons off it does
    // not.
    setHintSwitch(tabs, HintKind::Buttons);  // a control the window puts under the button switch
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(button), static_cast<QWidget*>(bar),
                       static_cast<QWidget*>(tabs)})
        layout->addWidget(w);
    bool reached = false;
    Recorder recorder([&](QEvent* e) { reached = reached || e->type() == QEvent::ToolTip; });
    // Must be installed before apply: Qt calls the filter installed last first, so the switches'
    // filter sees the event ahead of the recorder and can keep it from arriving.
    button->installEventFilter(&recorder);
    struct Case { bool hints, buttons, toolbar; bool edit, button, tool, tabs; } cases[] = {
        {true, true, true, true, true, true, true},
        {false, true, true, false, true, true, true},
        {true, false, true, true, false, true, false},
        {true, true, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        HintSwitches switches{c.hints, c.buttons, c.toolbar};
        switches.apply(&window);
        EXPECT_EQ(switches.shows(edit), c.edit);
        EXPECT_EQ(switches.shows(button), c.button);
        // A push button inside a tool bar follows the tool bar switch, not the button switch: in
        // the third case tool still shows its tip while button does not.
        EXPECT_EQ(switches.shows(tool), c.tool);
        EXPECT_EQ(switches.shows(tabs), c.tabs);
        // The installed filter swallows the tool-tip event of a switched-off control before it arrives.
        reached = false;
        QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QApplication::sendEvent(button, &tip);
        EXPECT_EQ(reached, c.button);
    }
    EXPECT_EQ(window.findChildren<QObject*>("hintSwitches").size(), 1);  // applied again, not stacked
}

TEST_F(PlumbingTest, KeyPreviewSeesKeysFirstAndEnterMovesOn)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new QLineEdit(&window);
    auto* second = new QSpinBox(&window);
    auto* notes = new QTextEdit(&window);
    for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(notes)})
        layout->addWidget(w);
    window.show();
    QApplication::setActiveWindow(&window);
    QStringList seen;
    // The handler runs before the focused control gets the key, and true consumes it. For "aU"
    // both keys are recorded, but only the a reaches the edit.
    KeyPreview::install(&window, [&](QKeyEvent& e) {
        seen << e.text();
        return e.key() == Qt::Key_U;  // the window takes U for itself
    });
    KeyPreview::enterMovesToNextField(&window);
    first->setFocus();
    QTest::keyClicks(first, "aU");
    EXPECT_EQ(first->text(), "a");
    // Compared before Return is pressed, because the preview would add that key's text to the list
    // as well.
    EXPECT_EQ(seen, (QStringList{"a", "U"}));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // the spin box's own edit
    EXPECT_TRUE(notes->hasFocus());
    QTest::keyClick(notes, Qt::Key_Return);  // a multi-line edit keeps its Enter
    EXPECT_TRUE(notes->hasFocus());
    EXPECT_EQ(notes->toPlainText(), "\n");
}

// A window that is being destroyed hides and loses its focus after its own members are gone: a leave
// handler run then would read them.
TEST_F(PlumbingTest, LeaveHandlerRunsOnLeavingButNotWhileItsWindowIsDestroyed)
{
    // Made on the heap so that the test can destroy it while one of its fields still has the
    // focus.
    auto* window = new QMainWindow;
    auto* central = new QWidget(window);
    window->setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    auto* amount = new QLineEdit(central);
    auto* other = new QLineEdit(central);
    layout->addWidget(amount);
    layout->addWidget(other);
    int runs = 0;
    onLeave(window, amount, [&] {
        ++runs;
        return false;
    });
    window->show();
    QApplication::setActiveWindow(window);
    amount->setFocus();
    other->setFocus();
    EXPECT_EQ(runs, 1);
    amount->setFocus();
    // If the field did not have the focus here, deleting the window would cause no leave and the
    // last check would prove nothing.
    ASSERT_TRUE(amount->hasFocus());
    delete window;
    EXPECT_EQ(runs, 1);
}

TEST_F(PlumbingTest, YearTabsShowTwoDigitsAndWrapWithCtrlPage)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* years = new YearTabs(&window);
    layout->addWidget(edit);
    layout->addWidget(years);
    years->setYears(1998, 2001);
    // Four years and the leading "All" make five tabs, so a year sits one place later than in the
    // range: index 2 is 1999 and index 3 is 2000. "All" reports year 0.
    ASSERT_EQ(years->count(), 5);
    EXPECT_EQ(years->tabText(0), "All");
    EXPECT_EQ(years->tabText(2), "99");
    EXPECT_EQ(years->tabText(3), "00");
    EXPECT_EQ(years->yearAt(3), 2000);
    EXPECT_EQ(years->yearAt(0), 0);
    EXPECT_FALSE(years->step(1));  // hidden: the keys do nothing
    window.show();
    QApplication::setActiveWindow(&window);
    // The keys are watched on the window, so they change the year tab while the focus stays in the
    // edit.
    years->installKeys(&window);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_PageUp, Qt::ControlModifier);  // from "All" back to the last year
    EXPECT_EQ(years->currentIndex(), 4);
    QTest::keyClick(edit, Qt::Key_PageDown, Qt::ControlModifier);  // from the last forward to "All"
    EXPECT_EQ(years->currentIndex(), 0);
    QTest::keyClick(edit, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(years->currentIndex(), 1);
    // A range that ends before it starts holds no years and leaves only "All".
    years->setYears(2005, 2004);
    EXPECT_EQ(years->count(), 1);
    // Two phases of a plan: a year can stand twice, and each tab keeps its full year.
    years->setYearList({2030, 2031, 2031, 2032});
    ASSERT_EQ(years->count(), 5);
    EXPECT_EQ(years->tabText(3), "31");
    // The texts at indexes 2 and 3 are both "31", so the year must come from what the tab keeps,
    // not from its two digits. An index past the last tab gives 0, as "All" does.
    EXPECT_EQ(years->yearAt(3), 2031);
    EXPECT_EQ(years->yearAt(4), 2032);
    EXPECT_EQ(years->yearAt(5), 0);
    EXPECT_EQ(years->currentIndex(), 0);
}

// Tabs rebuilt on a shown bar stay shown and lie where a plain tab bar of the same texts lays them.
TEST_F(PlumbingTest, YearTabsLieAsAPlainTabBarLaysThem)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* years = new YearTabs(&window);
    auto* plain = new QTabBar(&window);
    for (QTabBar* bar : {static_cast<QTabBar*>(years), plain}) {
        // Both bars get the same settings, so a difference in the rectangles can only come from
        // the way the tabs were put in.
        bar->setExpanding(false);
        bar->setUsesScrollButtons(true);
        bar->setDrawBase(false);
        layout->addWidget(bar);
    }
    window.resize(2000, 200);
    window.show();
    years->setYears(2024, 2024);
    // The second fill replaces tabs on a bar that is already shown, which is the case under test.
    // 1990 to 2040 is 51 years, and "All" makes 52 tabs.
    years->setYears(1990, 2040);
    QApplication::processEvents();
    EXPECT_TRUE(years->isVisible());
    for (int i = 0; i < years->count(); ++i)
        plain->addTab(years->tabText(i));
    // Lets the pending layout finish, so that both bars have their final places before they are
    // compared.
    QApplication::processEvents();
    ASSERT_EQ(years->count(), 52);
    for (int i : {0, 1, 11, 51})
        EXPECT_EQ(years->tabRect(i), plain->tabRect(i)) << i;
}

}  // namespace

// The open dialog's first filter shows the type name with its pattern once, whether or not the name carries it.
TEST_F(PlumbingTest, TheOpenDialogShowsTheKindsPatternOnce)
{
    for (const QString& typeName : {QStringLiteral("SL Depreciation (*.sld)"), QStringLiteral("SL Depreciation")}) {
        QStringList filters;
        // Queued before the call because ExecuteOpenDialog blocks until its dialog closes. The
        // timer fires inside that dialog's event loop, copies the filters while the dialog still
        // exists, and rejects it, which makes the returned path empty.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                filters = dialog->nameFilters();
                dialog->reject();
            }
        });
        EXPECT_TRUE(platform::ui::ExecuteOpenDialog(nullptr, QStringLiteral("sld"), typeName, QDir::tempPath()).isEmpty());
        // filters stays empty if the active modal widget was no QFileDialog; stopping here keeps
        // first() from being called on an empty list.
        ASSERT_FALSE(filters.isEmpty()) << typeName.toStdString();
        EXPECT_EQ(filters.first().toStdString(), "SL Depreciation (*.sld)");
    }
}
