// The File commands of a document window, driven as a user would: save, save as, the save question, open
// from the recent list and by a drop, and what a failed save or open leaves behind.
#include "shell/document_commands.h"

#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "shell/app_info_xml.h"

namespace fs = std::filesystem;

namespace {

// A window whose "buffer" is one line of text; documents start with "DOC " so other files are refused.
class DocumentCommandsTest : public ::testing::Test {
protected:
    // The store comes before the commands, which get it as a raw pointer, and the process-wide
    // sink and dialog answer are in place before a window exists that could use them.
    void SetUp() override
    {
        // The process id keeps test programs running side by side out of each other's folder; the
        // removal that follows clears what an earlier process with the same id left.
        folder = fs::temp_directory_path() / ("tallyra-doccmds-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Data");
        store = std::make_unique<TAppInfoXML>(folder / "Tallyra.xml", folder);
        // The save question's text arrives here too, not only errors. Texts pile up, so a test
        // that counts a later step's messages clears the list first.
        platform::ui::setErrorSink([this](const QString& text) { messages << text; });
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        // Stands in for both file dialogs: the proposed name is recorded by kind, save or open,
        // and the answer is whatever dialogAnswer holds at that moment. An empty answer is a
        // cancelled dialog.
        TDocumentCommands::setDialogAnswer([this](bool save, const QString& proposed) {
            (save ? proposedNames : openAsked) << proposed;
            return dialogAnswer;
        });
        window = new QMainWindow;
        window->setWindowTitle("Straight Line 1");
        menu = window->menuBar()->addMenu("&File");
        TDocumentCommands::Hooks hooks;
        // screen is what the form shows and buffer is the document in memory. Only this hook
        // carries screen into buffer, so a file's content tells whether the inputs were taken
        // before the save.
        hooks.getInputs = [this] { buffer = screen; };
        hooks.save = [this](const std::string& path) {
            // Fails before the stream is opened, since opening it would already truncate an
            // existing file.
            if (failSaves)
                return false;
            // The stream is a temporary, closed at the end of this statement, so the bytes can be
            // read back as soon as the hook returns.
            std::ofstream(path) << "DOC " << buffer;
            return true;
        };
        hooks.load = [this](const std::string& path) {
            std::ifstream in(path);
            std::string tag, value;
            in >> tag >> value;
            // Checked before anything is assigned, so a refused file leaves buffer and screen
            // alone. "hello there" gives the tag "hello"; a file that cannot be read gives an
            // empty tag. Both are refused.
            if (tag != "DOC")
                return false;
            buffer = screen = value;
            return true;
        };
        hooks.assetText = [this] { return asset; };
        commands = new TDocumentCommands(window, "Straight Line", {"sld", "SL Depreciation (*.sld)", "SLDep"},
                                         std::move(hooks), folder.string(), store.get());
        commands->InstallRecentItems(menu);
        commands->InstallDrop();
    }
    // The sink and the dialog answer capture this fixture and outlive it unless cleared. The
    // window goes before the store because the commands working on it hold the store's raw
    // pointer; the folder goes last.
    void TearDown() override
    {
        TDocumentCommands::setDialogAnswer(nullptr);
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        platform::ui::setErrorSink(nullptr);
        delete window;
        store.reset();
        fs::remove_all(folder);
    }
    std::string write(const char* name, const char* content)
    {
        const std::string path = (folder / "Data" / name).string();
        std::ofstream(path) << content;
        return path;
    }
    // A missing file reads as an empty string, so comparing with a text that is not empty also
    // proves that the file exists.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Gives null for an unknown name, which the callers dereference unchecked: the names must
    // match those InstallRecentItems sets.
    QAction* item(const char* name) { return window->findChild<QAction*>(name); }
    void drop(const QList<QUrl>& urls)
    {
        // May live on the stack: sendEvent delivers at once, so both events are handled before the
        // data goes.
        QMimeData data;
        data.setUrls(urls);
        window->show();
        // A drop follows the drag's entry, as the window system delivers it.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }

    fs::path folder;
    std::unique_ptr<TAppInfoXML> store;
    QMainWindow* window = nullptr;
    QMenu* menu = nullptr;
    TDocumentCommands* commands = nullptr;
    QStringList messages, proposedNames, openAsked;
    QString dialogAnswer;
    // screen and buffer start out different on purpose: a save that skipped getInputs would write
    // "DOC " instead of "DOC screen".
    std::string screen = "screen", buffer, asset = "Van";
    bool failSaves = false;
};

TEST_F(DocumentCommandsTest, SaveOnAnUntitledDocumentAsksForANameThenWritesTheInputsShown)
{
    dialogAnswer = QString::fromStdString((folder / "Data" / "van").string());  // extension forced by the dialog
    ASSERT_TRUE(commands->SaveCommand());
    EXPECT_EQ(proposedNames, QStringList{"Van.sld"});
    EXPECT_EQ(read(dialogAnswer.toStdString()), "DOC screen");
    EXPECT_EQ(window->windowTitle(), "Straight Line  - [van]");
    EXPECT_EQ(commands->State().Recent()[0], dialogAnswer.toStdString());
    // With one file listed, its item and the separator mniLine9 show while the unused items stay
    // hidden; with an empty list the separator is hidden as well.
    EXPECT_TRUE(item("mniFile1")->isVisible());
    EXPECT_FALSE(item("mniFile2")->isVisible());
    EXPECT_TRUE(item("mniLine9")->isVisible());

    // A second Save goes to the same file without a dialog.
    screen = "changed";
    buffer = "changed";
    ASSERT_TRUE(commands->SaveCommand());
    EXPECT_EQ(proposedNames.size(), 1);
    EXPECT_EQ(read(dialogAnswer.toStdString()), "DOC changed");
}

TEST_F(DocumentCommandsTest, SaveOnTheAutosaveDocumentAsksForANameAndNeverListsIt)
{
    const std::string autosave = commands->State().AutosaveName();
    std::ofstream(autosave) << "DOC last";
    // The autosave opens like any document, yet it must not enter the recent list, and a Save must
    // not take its name as the user's own.
    ASSERT_TRUE(commands->OpenFile(QString::fromStdString(autosave)));
    EXPECT_TRUE(commands->State().Recent()[0].empty());
    EXPECT_FALSE(item("mniLine9")->isVisible());
    dialogAnswer.clear();  // cancelled
    EXPECT_FALSE(commands->SaveCommand());
    EXPECT_EQ(proposedNames, QStringList{"Van.sld"});  // named from the asset, as an untitled document
    EXPECT_EQ(read(autosave), "DOC last");
}

TEST_F(DocumentCommandsTest, AFailedSaveIsReportedAndLeavesNameCaptionRecentListAndModified)
{
    const std::string path = write("a.sld", "DOC a");
    ASSERT_TRUE(commands->OpenFile(QString::fromStdString(path)));
    const QString caption = window->windowTitle();
    commands->MarkModified();
    failSaves = true;
    // Another name than the open a.sld, so that a name, caption or list entry updated before the
    // save succeeded would show up below.
    dialogAnswer = QString::fromStdString((folder / "Data" / "b.sld").string());
    EXPECT_FALSE(commands->SaveAs());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("could not be saved")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("b.sld"));
    EXPECT_EQ(commands->State().CurrentFile(), path);
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(commands->State().Recent()[0], path);
    EXPECT_TRUE(commands->State().Recent()[1].empty());
    EXPECT_TRUE(commands->State().Modified());

    // A throw from the buffer (a coded error such as "not calculated") leaves the same.
    failSaves = false;
    TDocumentCommands::Hooks throwing;
    throwing.save = [](const std::string&) -> bool { throw std::runtime_error("Depreciation is not calculated."); };
    // Has no store, and lives on the stack: it is gone when the test body ends, before TearDown
    // deletes the window it was given.
    TDocumentCommands other(window, "T", {"sld", "SL", "SLDep"}, throwing, folder.string(), nullptr);
    other.MarkModified();
    // The guard stops the exception here; unguarded it would end the test before the state is
    // checked. dialogAnswer still names b.sld, so this untitled document gets a name and reaches
    // the throwing hook.
    platform::ui::guarded(window, [&] { other.SaveCommand(); });
    EXPECT_TRUE(other.State().Modified());
    EXPECT_FALSE(other.State().FileKnown());
}

TEST_F(DocumentCommandsTest, TheSaveQuestionBeforeAnOpen)
{
    const std::string a = write("a.sld", "DOC a");
    const std::string saved = (folder / "Data" / "mine.sld").string();
    dialogAnswer = QString::fromStdString(saved);
    struct Case {
        QMessageBox::StandardButton answer;
        bool failSave;
        bool opened;
        bool savedFile;
    } cases[] = {
        {QMessageBox::Cancel, false, false, false},
        {QMessageBox::No, false, true, false},
        {QMessageBox::Yes, false, true, true},
        {QMessageBox::Yes, true, false, false},  // the wanted save failed: the work on screen stays
    };
    for (const Case& c : cases) {
        fs::remove(saved);
        // Drops the name the previous case left. After the No case a.sld is the current file, and
        // without this the Yes case would save there instead of asking and writing mine.sld. The
        // modified mark is set after it, so that there is something to ask about.
        commands->State().Reset();
        commands->MarkModified();
        screen = "typed";
        // Empty, so that "DOC typed" can only come from a save that took the screen first.
        buffer.clear();
        failSaves = c.failSave;
        platform::ui::setAskAnswer(c.answer);
        messages.clear();
        commands->OpenNamedFile(QString::fromStdString(a));
        EXPECT_TRUE(messages.value(0).contains("Do you want to save changes?"));
        // Only load can put "a" on the screen, since each case starts from "typed": Cancel must
        // leave "typed", and No must replace it.
        EXPECT_EQ(screen == "a", c.opened) << int(c.answer);
        EXPECT_EQ(fs::exists(saved), c.savedFile) << int(c.answer);
        if (c.savedFile) {
            EXPECT_EQ(read(saved), "DOC typed");  // Yes saves the inputs as shown
        }
    }
}

TEST_F(DocumentCommandsTest, FilesThatCannotBeOpenedChangeNothing)
{
    const std::string a = write("a.sld", "DOC a");
    ASSERT_TRUE(commands->OpenFile(QString::fromStdString(a)));
    const QString caption = window->windowTitle();

    commands->OpenNamedFile(QString::fromStdString((folder / "Data" / "gone.sld").string()));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "Invalid file or file not found.");

    const std::string other = write("notes.txt", "hello there");
    messages.clear();
    // The file exists, so it gets as far as the load hook, whose refusal has a different message
    // from that of a missing file and ends with the path.
    EXPECT_FALSE(commands->OpenFile(QString::fromStdString(other)));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Data file was created with an unsupported version."));
    EXPECT_TRUE(messages[0].endsWith(QString::fromStdString(" " + other)));
    EXPECT_EQ(commands->State().CurrentFile(), a);
    EXPECT_EQ(window->windowTitle(), caption);
    EXPECT_EQ(screen, "a");
    EXPECT_TRUE(commands->State().Recent()[1].empty());
}

TEST_F(DocumentCommandsTest, TheOpenDialogForgetsTheNameEvenWhenCancelled)
{
    const std::string a = write("a.sld", "DOC a");
    ASSERT_TRUE(commands->OpenFile(QString::fromStdString(a)));
    dialogAnswer.clear();
    commands->OpenWithDialog();
    EXPECT_EQ(openAsked.size(), 1);
    EXPECT_EQ(screen, "a");
    // The cancelled dialog left the document on screen but dropped its name, so the next Save has
    // to ask.
    EXPECT_TRUE(commands->State().SaveNeedsName());

    const std::string b = write("b.sld", "DOC b");
    dialogAnswer = QString::fromStdString(b);
    commands->OpenWithDialog();
    EXPECT_EQ(screen, "b");
    EXPECT_FALSE(commands->State().SaveNeedsName());
}

// A file chosen in the open dialog and refused leaves the open document named: the next Save writes it where
// it came from, without asking for a name.
TEST_F(DocumentCommandsTest, AFileTheOpenDialogChoseAndTheReaderRefusedKeepsTheDocumentsName)
{
    const std::string a = write("a.sld", "DOC a");
    ASSERT_TRUE(commands->OpenFile(QString::fromStdString(a)));
    const QString caption = window->windowTitle();
    dialogAnswer = QString::fromStdString(write("notes.txt", "hello there"));
    commands->OpenWithDialog();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(commands->State().CurrentFile(), a);
    EXPECT_FALSE(commands->State().SaveNeedsName());
    EXPECT_EQ(window->windowTitle(), caption);

    // Only buffer changes while screen stays "a", yet the file must hold "changed": a Save to a
    // known name writes the buffer without taking the screen again.
    buffer = "changed";
    proposedNames.clear();
    ASSERT_TRUE(commands->SaveCommand());
    EXPECT_TRUE(proposedNames.isEmpty()) << "the Save asked for a name";
    EXPECT_EQ(read(a), "DOC changed");
}

TEST_F(DocumentCommandsTest, RecentItemsOpenTheirFileAndAReopenKeepsTheOrder)
{
    std::vector<std::string> paths;
    for (const char* n : {"a", "b", "c", "d", "e"}) {
        paths.push_back(write((std::string(n) + ".sld").c_str(), (std::string("DOC ") + n).c_str()));
        ASSERT_TRUE(commands->OpenFile(QString::fromStdString(paths.back())));
    }
    // Five opens into four places: the list now reads e, d, c, b and a has dropped out, so item 1
    // is paths[4] and item 4 is paths[1].
    EXPECT_EQ(item("mniFile1")->text().toStdString(), "1. " + paths[4]);
    EXPECT_EQ(item("mniFile4")->text().toStdString(), "4. " + paths[1]);
    // Item 3 is c. Reopening a listed file leaves it in its place instead of moving it to the
    // front.
    item("mniFile3")->trigger();
    EXPECT_EQ(screen, "c");
    EXPECT_EQ(item("mniFile1")->text().toStdString(), "1. " + paths[4]);
    EXPECT_EQ(item("mniFile3")->text().toStdString(), "3. " + paths[2]);

    // A deleted recent file says so and the window stays as it was.
    fs::remove(paths[3]);
    item("mniFile2")->trigger();
    EXPECT_EQ(messages.value(0), "Invalid file or file not found.");
    EXPECT_EQ(screen, "c");
}

TEST_F(DocumentCommandsTest, OnlyTheFirstDroppedFileOpens)
{
    const std::string a = write("a.sld", "DOC a");
    const std::string b = write("b.sld", "DOC b");
    drop({QUrl::fromLocalFile(QString::fromStdString(a)), QUrl::fromLocalFile(QString::fromStdString(b))});
    EXPECT_EQ(screen, "a");
    EXPECT_EQ(commands->State().CurrentFile(), a);
    // An empty second place shows that b.sld was not opened and then replaced, but never opened at
    // all.
    EXPECT_TRUE(commands->State().Recent()[1].empty());
}

TEST_F(DocumentCommandsTest, AutosaveWritesLastWithoutNamingTheDocument)
{
    ASSERT_TRUE(commands->SaveAutosave());
    // buffer was still empty, so "DOC screen" shows that the autosave takes the inputs first, as a
    // named save of an untitled document does.
    EXPECT_EQ(read(commands->State().AutosaveName()), "DOC screen");
    EXPECT_FALSE(commands->State().FileKnown());
    EXPECT_TRUE(commands->State().Recent()[0].empty());
    EXPECT_EQ(window->windowTitle(), "Straight Line 1");
}

}  // namespace
