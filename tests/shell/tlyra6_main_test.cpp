// The main window: bar groups and items, descriptions, the two instance slots, documents by kind.
#include <filesystem>
#include <fstream>
#include <iostream>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <QApplication>
#include <QListWidget>
#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QToolBox>
#include <QFontInfo>
#include <QLabel>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QDropEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <gtest/gtest.h>

#include "calculators/registry.h"
#include "core/restoring_guard.h"
#include "documents/calculator_kind.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/outlook_bar.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/app_icons.h"
#include "shell/app_info_xml.h"
#include "shell/calculator_registry.h"
#include "shell/calculator_window.h"
#include "shell/skins.h"
#include "shell/tlyra6_main.h"

namespace fs = std::filesystem;
using platform::ui::qtr;

namespace {

class FakeBalloon : public TCalculatorWindow {
public:
    explicit FakeBalloon(QWidget* owner)
        : TCalculatorWindow(owner, "Balloon Payment", "BalloonPayment", "BalloonPayment", QSize(406, 578))
    {
    }
    static inline QString opened;

protected:
    void OpenDocument(const QString& path) override { opened = path; }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Help topics and icons from the source tree.
        setenv("TALLYRA_RESOURCE_DIR", TALLYRA_TEST_DATA "/../../resources", 1);
        folder = fs::temp_directory_path() / ("tallyra-main-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Data");
        AppInfo = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
        AppInfo->SetBool("Tips", false);
        SetCalculatorFactory("TcalcBallPmt", &MakeCalculator<FakeBalloon>);
        SetCalculatorFactory("TcalcIRR", &MakeCalculator<FakeBalloon>);
        platform::ui::setErrorSink([this](const QString& text) { messages << text; });
        window = new TfrmTlyraMain;
        window->show();
    }
    void TearDown() override
    {
        delete window;
        platform::ui::setErrorSink(nullptr);
        SetCalculatorFactory("TcalcBallPmt", nullptr);
        SetCalculatorFactory("TcalcIRR", nullptr);
        AppInfo.reset();
        fs::remove_all(folder);
    }
    QListWidget* list(const char* name) { return window->findChild<QListWidget*>(name); }
    QToolBox* bar() { return window->findChild<QToolBox*>("obrMain"); }
    // A group's list is made when the group is first opened: the group is opened as a user would.
    QListWidget* openedList(int group)
    {
        bar()->setCurrentIndex(group);
        QApplication::processEvents();
        return list(CalculatorGroups()[static_cast<size_t>(group)].listName);
    }
    int entry(const char* cls) { return CalculatorByClass(cls); }
    // The registry's rows in the bar group.
    static int registeredItems(int group)
    {
        int n = 0;
        while (CalculatorAt(group, n) >= 0)
            ++n;
        return n;
    }
    fs::path folder;
    TfrmTlyraMain* window = nullptr;
    QStringList messages;
};

TEST_F(MainWindowTest, BarHoldsEightGroupsWithTheirItems)
{
    auto* bar = window->findChild<QToolBox*>("obrMain");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 8);
    EXPECT_EQ(bar->itemText(0), " Depreciation Calculators");
    EXPECT_EQ(bar->itemText(7), " Your Personal Advisers");
    // Each group lists the registry's rows of the group, in their order.
    for (int g = 0; g < 8; ++g) {
        const char* name = CalculatorGroups()[g].listName;
        ASSERT_NE(openedList(g), nullptr) << name;
        EXPECT_EQ(list(name), openedList(g)) << name;
        ASSERT_EQ(list(name)->count(), registeredItems(g)) << name;
        for (int item = 0; item < registeredItems(g); ++item)
            EXPECT_EQ(list(name)->item(item)->text(), QString(CalculatorEntries()[CalculatorAt(g, item)].caption))
                << name << " " << item;
    }
    EXPECT_EQ(list("oblvSchedule")->item(2)->text(), "Q-Ledger! Wizard");
    EXPECT_EQ(CalculatorEntries()[CalculatorAt(6, 2)].className, std::string("TcalcWizard"));
    // An item is enabled exactly when its calculator is built.
    for (int item = 0; item < list("oblvLoan")->count(); ++item) {
        const bool built = CalculatorFactory(CalculatorAt(4, item)) != nullptr;
        EXPECT_EQ(bool(list("oblvLoan")->item(item)->flags() & Qt::ItemIsEnabled), built) << item;
    }
}

// Only the group shown at the start has its list; each other group's list is made when the group is first
// opened by its button, with its items, hover and click, as if it had been there from the start.
TEST_F(MainWindowTest, AGroupOpenedLaterByItsButtonHasItsWholeList)
{
    QApplication::processEvents();
    EXPECT_NE(list("oblvDepreciation"), nullptr);
    EXPECT_EQ(list("oblvLoan"), nullptr) << "not opened yet";
    const char* shots = std::getenv("TALLYRA_SHOTS");
    if (shots)
        window->resize(1000, 640);
    const auto buttons = bar()->findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 8);
    auto* header = window->findChild<QLabel*>("dcCalcHeader");
    auto* hint = window->findChild<QLabel*>("lblHint");
    for (int g : {4, 1, 7, 0, 5, 2, 6, 3}) {
        SCOPED_TRACE(g);
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : buttons)
            if (b->text() == bar()->itemText(g))
                button = b;
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(bar()->currentIndex(), g);
        EXPECT_EQ(header->text(), qtr(CalculatorGroups()[static_cast<size_t>(g)].caption));
        QListWidget* view = list(CalculatorGroups()[static_cast<size_t>(g)].listName);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        ASSERT_GT(view->count(), 2);
        EXPECT_EQ(view->item(1)->text(), qtr(CalculatorEntries()[static_cast<size_t>(CalculatorAt(g, 1))].caption));
        EXPECT_EQ(view->item(1)->data(Qt::UserRole).toString(),
                  CalculatorEntries()[static_cast<size_t>(CalculatorAt(g, 1))].className);
        // The list fills its page: the first item stands at the page's top left, in view.
        EXPECT_TRUE(view->visualItemRect(view->item(0)).intersects(view->viewport()->rect()));
        EXPECT_EQ(view->size(), view->parentWidget()->size());
        // The page stands under its own button and above the next group's, whichever groups were opened
        // before it.
        const QWidget* area = view->parentWidget()->parentWidget()->parentWidget();
        ASSERT_EQ(area->parentWidget(), bar());
        EXPECT_GE(area->y(), button->geometry().bottom());
        for (QAbstractButton* b : buttons) {
            if (b->y() > button->y()) {
                EXPECT_LE(area->geometry().bottom(), b->y()) << b->text().toStdString();
            }
        }
        QTest::mouseMove(view->viewport(), view->visualItemRect(view->item(1)).center());
        QApplication::processEvents();
        if (shots) {
            window->ShowItemDescription(g, 1);
            window->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/main_window_group%1.png").arg(g));
        }
        window->ShowItemDescription(g, 1);
        EXPECT_FALSE(hint->text().isEmpty());
    }
    // The loan group's balloon payment item opens its window, from a list made late.
    QListWidget* loans = openedList(4);
    QTest::mouseClick(loans->viewport(), Qt::LeftButton, {}, loans->visualItemRect(loans->item(3)).center());
    EXPECT_NE(window->Slot(entry("TcalcBallPmt"), 1), nullptr);
}

// A list asked for before its group was opened is made in its place in the bar, out of sight until the
// group is opened.
TEST_F(MainWindowTest, AListAskedForBeforeItsGroupIsOpenedStandsInTheBar)
{
    QApplication::processEvents();
    auto* obr = qobject_cast<platform::ui::OutlookBar*>(bar());
    ASSERT_NE(obr, nullptr);
    QListWidget* loans = obr->list(4);
    ASSERT_NE(loans, nullptr);
    EXPECT_EQ(loans->window(), window);
    EXPECT_EQ(list("oblvLoan"), loans);
    EXPECT_FALSE(loans->isVisible());
    EXPECT_EQ(openedList(4), loans);
    EXPECT_TRUE(loans->isVisible());
    EXPECT_EQ(loans->count(), registeredItems(4));
}

// A start in the group stored from the last session makes that group's list and no other.
TEST_F(MainWindowTest, StartsInTheStoredGroupWithItsList)
{
    delete window;
    AppInfo->SetInt("ActiveGroupIndex", 6);
    window = new TfrmTlyraMain;
    window->resize(1000, 640);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(bar()->currentIndex(), 6);
    ASSERT_NE(list("oblvSchedule"), nullptr);
    EXPECT_TRUE(list("oblvSchedule")->isVisible());
    EXPECT_EQ(list("oblvSchedule")->item(2)->text(), "Q-Ledger! Wizard");
    EXPECT_EQ(list("oblvDepreciation"), nullptr);
    if (const char* dir = std::getenv("TALLYRA_SHOTS"))
        window->grab().save(QString::fromLocal8Bit(dir) + "/main_window_start_schedules.png");
}

// A list made after the colours changed takes them as the lists made before did; a bar hidden at the start
// makes its open group's list when it is shown.
TEST_F(MainWindowTest, ListsMadeLaterTakeTheColoursAndAHiddenBarMakesItsListWhenShown)
{
    delete window;
    AppInfo->SetBool("ShowBar", false);
    AppInfo->SetInt("ActiveGroupIndex", 2);
    window = new TfrmTlyraMain;
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(list("oblvGeneral"), nullptr);
    window->findChild<QAction*>("mnuShowBar")->trigger();
    QApplication::processEvents();
    ASSERT_NE(list("oblvGeneral"), nullptr);
    EXPECT_TRUE(list("oblvGeneral")->isVisible());
    EXPECT_EQ(list("oblvGeneral")->count(), registeredItems(2));

    ASSERT_TRUE(AppSkin().LoadFromFile(QStringLiteral(TALLYRA_TEST_DATA "/../../resources/skins/Slate.skn")));
    AppSkin().Active(true);
    window->findChild<QAction*>("mnuGradientBackground")->trigger();  // plain: the lists take the skin's colour
    window->ApplySkinColors();
    auto background = [](QListWidget* view) {
        return QColor(view->viewport()->grab().toImage().pixel(view->viewport()->width() - 3,
                                                                view->viewport()->height() - 3));
    };
    const QColor slate("#4b5d6b");
    EXPECT_EQ(background(list("oblvGeneral")), slate);
    QListWidget* later = openedList(7);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(background(later), slate);
    UnSkin();
}

// The lists and the description are written in Arial, or in what the font system gives for it where it is
// not installed, at their sizes and weights.
TEST_F(MainWindowTest, ListsAndDescriptionAreWrittenInArialOrItsReplacement)
{
    window->ShowItemDescription(4, 3);
    QApplication::processEvents();
    auto arial = [](int pixels, bool bold, bool italic) {
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(pixels);
        font.setBold(bold);
        font.setItalic(italic);
        return QFontInfo(font);
    };
    struct Case {
        QWidget* widget;
        int pixels;
        bool bold, italic;
    } cases[] = {{list("oblvDepreciation"), 12, false, false},
                 {window->findChild<QLabel*>("dcCalcHeader"), 16, true, false},
                 {window->findChild<QLabel*>("lblHint"), 14, false, false},
                 {window->findChild<QLabel*>("lblWelcome"), 13, false, true}};
    for (const Case& c : cases) {
        ASSERT_NE(c.widget, nullptr);
        SCOPED_TRACE(c.widget->objectName().toStdString());
        const QFontInfo drawn(c.widget->font());
        const QFontInfo expected = arial(c.pixels, c.bold, c.italic);
        EXPECT_EQ(drawn.family(), expected.family());
        EXPECT_EQ(drawn.pixelSize(), c.pixels);
        EXPECT_EQ(drawn.bold(), c.bold);
        EXPECT_EQ(drawn.italic(), c.italic);
    }
}

TEST_F(MainWindowTest, HoverShowsTheDescription)
{
    auto* hint = window->findChild<QLabel*>("lblHint");
    window->ShowItemDescription(4, 3);
    EXPECT_TRUE(hint->text().startsWith("Calculate any one of five loan details including a balloon"));
    EXPECT_EQ(hint->font().pixelSize(), 14) << "a description is shown in its own font";
    window->findChild<QAction*>("mnuGradientBackground")->trigger();
    EXPECT_EQ(hint->font().pixelSize(), 14) << "and keeps it through a change of colours";
    window->ShowItemDescription(4, -1);
    EXPECT_TRUE(hint->text().isEmpty());
    window->ShowGroupHeader(1);
    EXPECT_EQ(window->findChild<QLabel*>("dcCalcHeader")->text(), "Finance Calculators");
}

TEST_F(MainWindowTest, TwoSlotsPerCalculator)
{
    const int balloon = entry("TcalcBallPmt");
    TCalculatorWindow* first = window->OpenCalculator(balloon);
    TCalculatorWindow* second = window->OpenCalculator(balloon);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->windowTitle(), "Balloon Payment 1");
    EXPECT_EQ(second->windowTitle(), "Balloon Payment 2");
    EXPECT_EQ(second->BoundsSection(), "BalloonPayment2");
    auto* windows = window->findChild<QMenu*>("mnuWindows");
    EXPECT_EQ(windows->actions().size(), 2);

    EXPECT_EQ(window->OpenCalculator(balloon), nullptr);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Maximum number of this calculator displayed.");

    first->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window->Slot(balloon, 1), nullptr);
    EXPECT_EQ(windows->actions().size(), 1);
    TCalculatorWindow* again = window->OpenCalculator(balloon);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->windowTitle(), "Balloon Payment 1");
}

TEST_F(MainWindowTest, BarClickOpensTheItemsCalculator)
{
    auto* loans = openedList(4);
    QRect r = loans->visualItemRect(loans->item(3));
    QTest::mouseClick(loans->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_NE(window->Slot(entry("TcalcBallPmt"), 1), nullptr);
}

TEST_F(MainWindowTest, ClosedWindowStoresItsBounds)
{
    TCalculatorWindow* w = window->OpenCalculator(entry("TcalcBallPmt"));
    w->resize(420, 590);
    w->close();
    EXPECT_EQ(AppInfo->ReadInteger("BalloonPayment1", "width", 0), 420);
}

TEST_F(MainWindowTest, DocumentsOpenByKind)
{
    window->kindFromExtension = [](const QString& path) { return path.endsWith(".irr", Qt::CaseInsensitive) ? 5 : 0; };
    window->PendingDocument = "/tmp/Fund.IRR";
    window->OpenDataFile();
    EXPECT_EQ(FakeBalloon::opened, "/tmp/Fund.IRR");  // path kept as given
    EXPECT_NE(window->Slot(entry("TcalcIRR"), 1), nullptr);
    EXPECT_TRUE(window->PendingDocument.isEmpty());

    window->PendingDocument = "/tmp/notes.txt";
    window->OpenDataFile();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Data file was created with an unsupported version.\nOr unrecognized file type.");
}

TEST_F(MainWindowTest, ADocumentDroppedOnTwoShownWindowsIsRefusedOnce)
{
    window->kindFromExtension = [](const QString&) { return 5; };
    const int irr = entry("TcalcIRR");
    ASSERT_NE(window->OpenCalculator(irr), nullptr);
    ASSERT_NE(window->OpenCalculator(irr), nullptr);
    messages.clear();
    window->PendingDocument = "/tmp/Fund.irr";
    window->OpenDataFile();
    ASSERT_EQ(messages.size(), 1);  // the good file is not called unreadable after the refusal
    EXPECT_EQ(messages[0], "Maximum number of this calculator displayed.");
}

// A document handed over (the command line's, a dropped one) is its registered window's to open or refuse: a
// good one opens under its name, saying only what its calculation refuses, a junk one is refused once, in the
// window's words naming the file (no second word from the main window), and the window stays at its start.
TEST_F(MainWindowTest, AHandedOverDocumentIsOpenedOrRefusedOnceByItsOwnWindow)
{
    TRestoringGuard<fs::path> settingsFolder(AppDataPath, folder), dataFolder(DocumentsFolder, folder / "Data");
    RegisterCalculators();
    window->kindFromExtension = [](const QString& file) { return CalculatorKindFromExtension(file.toStdString()); };
    const struct {
        const char* className;
        const char* ext;
        const char* said;  // the window's own words for a file it does not read
        const char* opened;  // what the sample's opening says
    } kinds[] = {
        {"TcalcIRR", "irr", "Data file was created with an unsupported version.", ""},
        {"TadvLeaseBuy", "lb", "Version Mismatch", "Purchase and Lease frequency must be equal."},
        {"TcalcMACRS_v2", "mac", "Data file was created with an unsupported version.", ""},
    };
    // The command line's document reaches OpenDataFile at the first activation; a drop goes the same way.
    const auto commandLine = [&](const fs::path& path) {
        messages.clear();
        window->PendingDocument = QString::fromStdString(path.string());
        window->OpenDataFile();
        QApplication::processEvents();
    };
    const auto dropOnMainWindow = [&](const fs::path& path) {
        messages.clear();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        QApplication::processEvents();
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.className);
        const int entry = CalculatorByClass(kind.className);
        const std::string ext = kind.ext;
        const fs::path good = folder / "Data" / ("Good." + ext), junk = folder / "Data" / ("Junk." + ext);
        fs::copy_file(fs::path(TALLYRA_TEST_DATA) / "documents" / ("sample." + ext), good);
        std::ofstream(junk) << "not a document";

        commandLine(good);
        const TCalculatorWindow* opened = window->Slot(entry, 1);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(messages.join(" | ").toStdString(), kind.opened);
        EXPECT_TRUE(opened->windowTitle().endsWith("[Good." + QString::fromStdString(ext) + "]"))
            << opened->windowTitle().toStdString();

        dropOnMainWindow(junk);
        const TCalculatorWindow* refused = window->Slot(entry, 2);
        ASSERT_NE(refused, nullptr);
        ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
        EXPECT_TRUE(messages[0].startsWith(kind.said)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].endsWith(QString::fromStdString(junk.string()))) << messages[0].toStdString();
        EXPECT_FALSE(refused->windowTitle().contains("Junk")) << refused->windowTitle().toStdString();
    }
}

// The command line's document is kept when something is there under its name, a folder too (its window refuses
// it), by its whole name when the shell gave one relative to the folder it started in; a name of nothing is not.
TEST_F(MainWindowTest, TheCommandLineHandsOverWhatIsThereUnderItsName)
{
    const fs::path file = folder / "Data" / "Fund.irr", inPlace = folder / "Data" / "Folder.irr";
    std::ofstream(file) << "x";
    fs::create_directories(inPlace);
    for (const fs::path& there : {file, inPlace}) {
        window->SetCommandLineDocument(QString::fromStdString(there.string()));
        EXPECT_EQ(window->PendingDocument.toStdString(), there.string());
    }
    const fs::path startedIn = fs::current_path();
    fs::current_path(folder / "Data");
    window->SetCommandLineDocument("./Fund.irr");
    fs::current_path(startedIn);
    EXPECT_EQ(window->PendingDocument.toStdString(), file.string());
    window->SetCommandLineDocument(QString::fromStdString((folder / "Data" / "Missing.irr").string()));
    EXPECT_TRUE(window->PendingDocument.isEmpty());
}

TEST_F(MainWindowTest, MinimumHeightKeepsTheBarReadable) { EXPECT_EQ(window->minimumHeight(), 556); }

TEST_F(MainWindowTest, WindowsMenuFollowsTheOpenCalculators)
{
    auto* windows = window->findChild<QMenu*>("mnuWindows");
    EXPECT_FALSE(windows->isEnabled());
    TCalculatorWindow* w = window->OpenCalculator(entry("TcalcBallPmt"));
    QApplication::processEvents();
    EXPECT_TRUE(windows->isEnabled());
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_FALSE(windows->isEnabled());
}

TEST_F(MainWindowTest, ShowBarOffAndOnKeepsTheGroup)
{
    auto* bar = window->findChild<QToolBox*>("obrMain");
    bar->setCurrentIndex(5);
    auto* showBar = window->findChild<QAction*>("mnuShowBar");
    ASSERT_TRUE(showBar->isChecked());
    showBar->trigger();
    EXPECT_FALSE(AppInfo->Bool("ShowBar"));
    EXPECT_FALSE(window->findChild<QWidget*>("DCSplitterPanel4")->isVisible());
    showBar->trigger();
    EXPECT_TRUE(AppInfo->Bool("ShowBar"));
    EXPECT_TRUE(window->findChild<QWidget*>("DCSplitterPanel4")->isVisible());
    EXPECT_EQ(bar->currentIndex(), 5);
}

// What the user sees of the two settings: the header's colour near its foot, the description panel's.
TEST_F(MainWindowTest, GradientBackgroundAndSkinColours)
{
    auto* header = window->findChild<QLabel*>("dcCalcHeader");
    auto* panel = window->findChild<QWidget*>("pnlDescription");
    auto foot = [&] { return QColor(header->grab().toImage().pixel(header->width() / 2, header->height() - 2)); };
    auto inside = [&] { return QColor(panel->grab().toImage().pixel(panel->width() - 4, panel->height() / 2)); };
    const QColor workspace(QApplication::palette().color(QPalette::Mid).rgb());

    EXPECT_GT(foot().blue(), foot().red() + 60) << "the gradient ends in blue";
    window->findChild<QAction*>("mnuGradientBackground")->trigger();
    EXPECT_FALSE(AppInfo->Bool("ColorBackground"));
    EXPECT_EQ(foot(), workspace) << "plain, in the system's colour";

    ASSERT_TRUE(AppSkin().LoadFromFile(QStringLiteral(TALLYRA_TEST_DATA "/../../resources/skins/Slate.skn")));
    AppSkin().Active(true);
    window->ApplySkinColors();
    const QColor slate("#4b5d6b");
    EXPECT_EQ(foot(), slate);
    EXPECT_EQ(inside(), slate);

    window->findChild<QAction*>("mnuGradientBackground")->trigger();
    EXPECT_GT(foot().blue(), foot().red() + 60) << "the gradient wins over the skin in the lists and header";
    EXPECT_EQ(inside(), slate) << "the panel keeps the skin's colour";

    UnSkin();
    window->ApplySkinColors();
    EXPECT_EQ(inside(), QColor(QApplication::palette().color(QPalette::Button).rgb())) << "no skin: the system's colours again";
}

// A skin stored from the last session colours the whole description panel from the start, its bottom
// strip (the welcome line) included, as a skin chosen later does.
TEST_F(MainWindowTest, StoredSkinColoursTheWholeDescriptionPanelAtStart)
{
    delete window;
    AppInfo->SetText("SkinPath", TALLYRA_TEST_DATA "/../../resources/skins/");
    AppInfo->SetText("SkinName", "Slate.skn");
    AppInfo->SetBool("HasSkinned", true);
    AppInfo->SetBool("ColorBackground", false);
    window = new TfrmTlyraMain;
    window->resize(900, 600);
    window->show();
    QApplication::processEvents();
    auto* panel = window->findChild<QWidget*>("pnlDescription");
    const QImage image = panel->grab().toImage();
    const QColor slate("#4b5d6b");
    for (int y : {panel->height() / 2, panel->height() - 30, panel->height() - 3}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(QColor(image.pixel(panel->width() - 4, y)), slate);
        EXPECT_EQ(QColor(image.pixel(4, y)), slate);
    }
    if (const char* dir = std::getenv("TALLYRA_SHOTS"))
        window->grab().save(QString::fromLocal8Bit(dir) + "/main_window_slate.png");
    UnSkin();
}

// The menu bar is made without looking for image plugins; its overflow button still has its picture, a
// drawing read from its file before the window's first picture still comes out, and the plugins are there
// for the pictures after that picture (a skin's preview is a JPEG).
TEST_F(MainWindowTest, MenuBarsOverflowButtonHasItsPictureAndImagePluginsStayAvailable)
{
    QToolButton* overflow = nullptr;
    for (QToolButton* b : window->menuBar()->findChildren<QToolButton*>())
        overflow = b;
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(overflow->icon().isNull());
    EXPECT_FALSE(overflow->icon().pixmap(16, 16).isNull());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QCoreApplication::libraryPaths().isEmpty(); }, 5000))
        << "the plugins are back after the first picture";
    EXPECT_FALSE(QImage(QStringLiteral(TALLYRA_TEST_DATA "/../../resources/skins/Slate.jpg")).isNull());

    // Before a window's first picture: a drawing read from its file (24 pixels is no size drawn ahead)
    // comes out, and a window taken down then leaves the plugins as it found them.
    delete window;
    window = new TfrmTlyraMain;
    EXPECT_TRUE(QCoreApplication::libraryPaths().isEmpty()) << "set aside while the window is made";
    const QIcon drawing = DeferredIcon(QStringLiteral(TALLYRA_TEST_DATA "/../../resources/icons/obgLoan.svg"));
    EXPECT_FALSE(drawing.pixmap(24, 24).isNull());
    delete window;
    window = new TfrmTlyraMain;
    delete window;
    window = nullptr;
    EXPECT_FALSE(QCoreApplication::libraryPaths().isEmpty());
    EXPECT_FALSE(QImage(QStringLiteral(TALLYRA_TEST_DATA "/../../resources/skins/Slate.jpg")).isNull());
}

TEST_F(MainWindowTest, PreferenceCommandsExist)
{
    for (const char* name : {"mnuPrinterSetup", "mnuAssumedStartDate", "mnuGlobalOptions", "mnuPrinterFont",
                             "mnuResetOptions", "mnuTopicSearch", "mnuHelpOnHelp", "mnuCorvane", "mnuTallyraHomepge",
                             "mnuEmailSupport", "mnuWhatsNew", "mnuAbout"})
        EXPECT_NE(window->findChild<QAction*>(name), nullptr) << name;
}

TEST_F(MainWindowTest, CloseStoresBoundsAndActiveGroup)
{
    window->findChild<QToolBox*>("obrMain")->setCurrentIndex(3);
    window->close();
    EXPECT_EQ(AppInfo->Int("ActiveGroupIndex"), 3);
    EXPECT_GT(AppInfo->ReadInteger("MainForm", "width", 0), 0);
}

}  // namespace

namespace {

// How long these take is measured beside a bare Qt main window in bench/tlyra6_main_bench.cpp.
TEST_F(MainWindowTest, OpensASecondMainWindowAndACalculator)
{
    {
        TfrmTlyraMain another;
        another.show();
        QApplication::processEvents();
        EXPECT_TRUE(another.isVisible());
    }
    TCalculatorWindow* w = window->OpenCalculator(entry("TcalcBallPmt"));
    QApplication::processEvents();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
}

}  // namespace

namespace {

QStringList captions(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

TEST_F(MainWindowTest, MenuBarHoldsTheGroupsSchedulesAndAdvisersWithTheirCaptions)
{
    QStringList bar;
    for (const QAction* a : window->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Calculators", "Sc&hedules...", "&Advisers", "&Preferences", "&Skins",
                                "&Windows", "&Help"}));
    auto* calculators = window->findChild<QMenu*>("mnuCalculators");
    QStringList groups;
    for (const QAction* a : calculators->actions())
        groups << a->text();
    EXPECT_EQ(groups, (QStringList{"Depreciation Calculators", "Finance Calculators", "General Purpose",
                                   "Investment Calculators", "Loan Calculators", "Matrix Calculators"}));
    // "&" is shown as itself, not as a mnemonic.
    EXPECT_EQ(captions(window->findChild<QMenu*>("mnuFinance")).first(), "Compound && Simple Interest...");
    EXPECT_EQ(captions(window->findChild<QMenu*>("mnuSchedules")),
              (QStringList{"Amortization...", "Annuity...", "Q-Ledger! Classic...", "Q-Ledger! Wizard...",
                           "Future Value...", "Present Value (PV) of a Series Schedule...",
                           "Rental Income Analysis..."}));
    EXPECT_EQ(captions(window->findChild<QMenu*>("mnuAdvisers")),
              (QStringList{"Break Even Point...", "Debt Reduction Adviser...", "Goal Planning...", "Lease v. Buy...",
                           "Loan Comparison...", "Refinance..."}));
    EXPECT_EQ(captions(window->findChild<QMenu*>("mnuPreferences")),
              (QStringList{"Assumed Start Date...", "Global Options...", "Gradient Background", "Printer Font...",
                           "Reset Options...", "R&eset to default size", "Restore Positions", "Save Positions",
                           "Show alternate color on grid", "Show alternate color on report", "Show Bar",
                           "Show Button Hints", "Show Hints", "Show Toolbar Hints"}));
    const QStringList help = captions(window->findChild<QMenu*>("mnuHelp"));
    ASSERT_EQ(help.size(), 12);
    EXPECT_EQ(help.mid(0, 3), (QStringList{"&Contents...", "Topic Search...", "Help on Help..."}));
    EXPECT_EQ(help.mid(8), (QStringList{"-", "&Tips...", "-", "About..."}));
    // An item opens its calculator.
    window->findChild<QAction*>("mnuTcalcBallPmt")->trigger();
    EXPECT_NE(window->Slot(entry("TcalcBallPmt"), 1), nullptr);
}

TEST_F(MainWindowTest, NewWindowsOpenInsideTheFreeAreaAndASecondCopyBesideTheFirst)
{
    const int balloon = entry("TcalcBallPmt");
    window->move(0, 0);
    TCalculatorWindow* first = window->OpenCalculator(balloon);
    TCalculatorWindow* second = window->OpenCalculator(balloon);
    ASSERT_TRUE(first && second);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const TCalculatorWindow* w : {first, second}) {
        EXPECT_GE(w->frameGeometry().top(), screen.top());
        EXPECT_GE(w->frameGeometry().left(), screen.left());
    }
    EXPECT_NE(first->pos(), second->pos());
    // Not over the bar: the first copy opens to its right.
    EXPECT_GE(first->x(), window->findChild<QWidget*>("DCSplitterPanel4")->width() / 2);
}

TEST_F(MainWindowTest, ClosingTheMainWindowClosesTheCalculatorsAndHelp)
{
    TCalculatorWindow* calc = window->OpenCalculator(entry("TcalcBallPmt"));
    ASSERT_NE(calc, nullptr);
    QPointer<TCalculatorWindow> watched = calc;
    platform::ui::HelpService::instance().showContents();
    ASSERT_NE(platform::ui::HelpService::instance().window(), nullptr);
    EXPECT_TRUE(window->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_TRUE(!platform::ui::HelpService::instance().window() ||
                !platform::ui::HelpService::instance().window()->isVisible());
}

TEST_F(MainWindowTest, AnItemWithoutItsWindowSaysItIsNotAvailableYet)
{
    auto* hint = window->findChild<QLabel*>("lblHint");
    // A look at the window as the user sees it, when TALLYRA_SHOTS names a folder.
    if (const char* dir = std::getenv("TALLYRA_SHOTS")) {
        window->resize(1000, 640);
        window->ShowGroupHeader(4);
        window->ShowItemDescription(4, 5);
        QApplication::processEvents();
        window->grab().save(QString::fromLocal8Bit(dir) + "/main_window.png");
        window->findChild<QMenu*>("mnuFinance")->grab().save(QString::fromLocal8Bit(dir) + "/menu_finance.png");
        platform::ui::HelpService::instance().showContext(8);
        if (auto* help = platform::ui::HelpService::instance().window()) {
            QApplication::processEvents();
            help->grab().save(QString::fromLocal8Bit(dir) + "/help_loan.png");
        }
    }
    // The annuity matrix, its window taken away for the test: another test of this program may have registered it.
    const int entry = CalculatorAt(5, 0);
    ASSERT_GE(entry, 0);
    const char* className = CalculatorEntries()[static_cast<std::size_t>(entry)].className;
    const TCalculatorFactory registered = CalculatorFactory(entry);
    SetCalculatorFactory(className, nullptr);
    window->ShowItemDescription(5, 0);
    SetCalculatorFactory(className, registered);
    EXPECT_TRUE(hint->text().startsWith("This calculator is not available yet."));
    window->ShowItemDescription(4, 3);  // the balloon payment calculator opens here
    EXPECT_FALSE(hint->text().contains("not available"));
}

}  // namespace

namespace {

QImage pixels(const QPixmap& picture) { return picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

QImage painted(const QIcon& icon, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, side, side));
    return image;
}

// The pictures the build draws ahead stand in for the drawings only where they show the same pixels: every
// icon, lettered ones included, at both sizes, drawn, painted (as a bar item is) and greyed; other sizes and
// a picture of the wrong size come from the drawing itself.
TEST(ProgramIcons, PicturesDrawnAheadShowTheDrawingsOwnPixels)
{
    const QString drawings = QStringLiteral(TALLYRA_TEST_DATA "/../../resources/icons");
    const fs::path folder = fs::temp_directory_path() / ("tallyra-icons-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const QString ahead = QString::fromStdString(folder.string());
    ASSERT_TRUE(DrawIconsAhead(drawings, ahead));
    const QStringList names = QDir(drawings).entryList({QStringLiteral("*.svg")}, QDir::Files);
    ASSERT_GT(names.size(), 50);
    for (const QString& name : names)
        ASSERT_TRUE(QFile::copy(drawings + '/' + name, ahead + '/' + name)) << name.toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QIcon drawn(drawings + '/' + name);
        const QIcon icon = DeferredIcon(ahead + '/' + name);
        for (int side : kDrawnAheadSizes) {
            EXPECT_TRUE(QFile::exists(DrawnAheadName(ahead + '/' + name, side)));
            EXPECT_EQ(pixels(icon.pixmap(side, side)), pixels(drawn.pixmap(side, side))) << side;
            EXPECT_EQ(painted(icon, side), painted(drawn, side)) << side;
            EXPECT_EQ(pixels(icon.pixmap(side, side, QIcon::Disabled)), pixels(drawn.pixmap(side, side, QIcon::Disabled)));
            EXPECT_EQ(icon.actualSize(QSize(side, side)), drawn.actualSize(QSize(side, side)));
        }
        EXPECT_EQ(pixels(icon.pixmap(24, 24)), pixels(drawn.pixmap(24, 24)));
        EXPECT_EQ(icon.availableSizes(), drawn.availableSizes());
    }
    // The program's own icon at the further sizes a task bar takes it at.
    for (int side : kProgramIconSizes) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(QFile::exists(DrawnAheadName(ahead + "/tallyra.svg", side)));
        EXPECT_FALSE(QFile::exists(DrawnAheadName(ahead + "/TcalcLoan.svg", side)));
        EXPECT_EQ(pixels(DeferredIcon(ahead + "/tallyra.svg").pixmap(side, side)),
                  pixels(QIcon(drawings + "/tallyra.svg").pixmap(side, side)));
        EXPECT_EQ(pixels(DeferredIcon(ahead + "/TcalcLoan.svg").pixmap(side, side)),
                  pixels(QIcon(drawings + "/TcalcLoan.svg").pixmap(side, side)));
    }
    // A picture that does not have its size, or is cut short or damaged, is passed over for the drawing.
    const QString loan = QStringLiteral("TcalcAutomobileLoan");
    const QString picture = DrawnAheadName(ahead + '/' + loan + ".svg", 32);
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    QByteArray otherSize = whole;
    otherSize[4] = 16;
    QByteArray damaged = whole;
    damaged[0] = 'X';
    for (const QByteArray& bytes : {whole.left(whole.size() - 1), otherSize, damaged, QByteArray()}) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        const QIcon icon = DeferredIcon(ahead + '/' + loan + ".svg");
        EXPECT_EQ(pixels(icon.pixmap(32, 32)), pixels(QIcon(drawings + '/' + loan + ".svg").pixmap(32, 32)));
    }
    fs::remove_all(folder);
}

}  // namespace
