// The document calculator kit driven through the smallest calculator that uses it: two numbers, a Calc that
// adds them, an Options page with one local default, and a document kind of its own (".kit", autosave
// "LastKit.kit" in the data folder). What a real window does with the kit, this one does with nothing else.
#include "shell/document_window.h"

#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/app_info_xml.h"
#include "tests/calculators/window_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "KitTest";

class TKitCalculator : public TCalculatorWindow {
public:
    struct Buffer {
        double a = 0, b = 0, sum = 0;
    };

    TKitCalculator() : TCalculatorWindow(nullptr, "Kit Test", kSection, kSection, QSize(520, 440))
    {
        auto* pages = new QTabWidget;
        auto* calc = new QWidget;
        auto* box = new QVBoxLayout(calc);
        for (QLineEdit** e : {&a_, &b_, &sum_}) {
            *e = new QLineEdit;
            box->addWidget(*e);
        }
        a_->setObjectName("oedA");
        b_->setObjectName("oedB");
        sum_->setObjectName("oedSum");
        auto* row = new QHBoxLayout;
        AddCommandButton(row, this, "btnCalc", TCommonText::Calc, TCommonText::HintCalc, 0, [this] { Calc(); });
        AddCommandRow(row, this, {.copy = [] {}, .reset = [this] { ShowBuffer({}); }});
        box->addLayout(row);
        pages->addTab(calc, "Calculator");

        auto* options = new QWidget;
        auto* page = new QVBoxLayout(options);
        choices_ = TOpeningChoices::Build(this, [this] { choices_.Enable(); });
        defaultA_ = new QLineEdit;
        defaultA_->setObjectName("oedDefaultA");
        (new QVBoxLayout(choices_.LocalDefaults))->addWidget(defaultA_);
        choices_.AddTo(page);
        pages->addTab(options, "Options");
        setCentralWidget(pages);

        TDocumentCommands::Hooks hooks;
        hooks.getInputs = [this] { buffer_ = Screen(); };
        hooks.save = [this](const std::string& path) {
            std::ofstream(path) << "KIT " << buffer_.a << ' ' << buffer_.b;
            return true;
        };
        hooks.load = [this](const std::string& path) {
            std::ifstream in(path);
            std::string tag;
            Buffer read;
            if (!(in >> tag >> read.a >> read.b) || tag != "KIT")
                return false;
            ShowBuffer(read);
            return true;
        };
        hooks.openError = "Not a kit test document.";
        documents_ = new TDocumentCommands(this, {"kit", "Kit Test (*.kit)", kSection, "LastKit.kit"},
                                           std::move(hooks), TAutosaveFolder::Data, AppInfo.get());
        documents_->InstallFileMenu(menuBar(), {.print = [] {}});
        AddResetSizeItem(menuBar()->addMenu("Preferences"));
        ShowBuffer({});
    }

    void InitInstance(const TInstanceArgs& args) override
    {
        ReadStartSwitches(*AppInfo, kSection, switches_);
        choices_.Show(switches_);
        defaultA_->setText(QString::fromStdString(AppInfo->ReadString(kSection, "DefaultA", "")));
        TCalculatorWindow::InitInstance(args);
        if (const Buffer* other = last_.Other<Buffer>())
            ShowBuffer(*other);
        else if (!documents_->OpenStartFile(args.document, switches_) && switches_.Defaults && switches_.Local)
            ShowBuffer({defaultA_->text().toDouble(), 0, 0});
    }

    TDocumentCommands& Documents() { return *documents_; }
    QString Shown(const char* name) const { return findChild<QLineEdit*>(name)->text(); }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!documents_->QueryClose()) {
            event->ignore();
            return;
        }
        switches_ = choices_.Read();
        WriteStartSwitches(*AppInfo, kSection, switches_);
        AppInfo->WriteString(kSection, "DefaultA", defaultA_->text().toStdString());
        if (switches_.LastCalc)
            documents_->SaveAutosave();
        last_.Withdraw();
        TCalculatorWindow::closeEvent(event);
    }

private:
    Buffer Screen() const { return {a_->text().toDouble(), b_->text().toDouble(), sum_->text().toDouble()}; }
    void ShowBuffer(const Buffer& b)
    {
        buffer_ = b;
        a_->setText(QString::number(b.a));
        b_->setText(QString::number(b.b));
        sum_->setText(QString::number(b.sum));
    }
    void Calc()
    {
        buffer_ = Screen();
        buffer_.sum = buffer_.a + buffer_.b;
        ShowBuffer(buffer_);
        last_.Set(&buffer_);
        documents_->MarkModified();
    }

    QLineEdit *a_ = nullptr, *b_ = nullptr, *sum_ = nullptr, *defaultA_ = nullptr;
    TOpeningChoices choices_;
    TStartSwitches switches_;
    Buffer buffer_;
    TDocumentCommands* documents_ = nullptr;
    TLastCalculation last_{kSection};
};

class DocumentWindowKitTest : public CalculatorWindowTest {
protected:
    DocumentWindowKitTest() : CalculatorWindowTest("tallyra-kit-") {}
    void SetUp() override
    {
        CalculatorWindowTest::SetUp();
        savedDocuments = DocumentsFolder;
        DocumentsFolder = folder / "Data";
        TDocumentCommands::setDialogAnswer([this](bool, const QString&) { return dialogAnswer; });
        platform::ui::setAskAnswer(QMessageBox::No);
    }
    void TearDown() override
    {
        TDocumentCommands::setDialogAnswer(nullptr);
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentsFolder = savedDocuments;
        CalculatorWindowTest::TearDown();
    }
    TKitCalculator* open(int instance = 1, const QString& document = {})
    {
        auto* w = new TKitCalculator;
        TInstanceArgs args;
        args.instance = instance;
        args.restorePositions = false;
        args.document = document;
        w->InitInstance(args);
        QApplication::processEvents();
        return w;
    }
    static void type(TKitCalculator* w, const char* name, const QString& text)
    {
        w->findChild<QLineEdit*>(name)->setText(text);
    }
    static void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(name)->click(); }
    static void trigger(QWidget* w, const char* name) { w->findChild<QAction*>(name)->trigger(); }
    static bool checked(QWidget* w, const char* name) { return w->findChild<QRadioButton*>(name)->isChecked(); }
    static void choose(QWidget* w, const char* name) { w->findChild<QRadioButton*>(name)->setChecked(true); }
    std::string path(const char* name) const { return (folder / "Data" / name).string(); }
    void write(const char* name, const char* content) const { std::ofstream(path(name)) << content; }
    static void drop(QWidget* w, const QString& file)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    QString dialogAnswer;
    fs::path savedDocuments;
};

TEST_F(DocumentWindowKitTest, OptionsPageChoicesAreStoredAtCloseAndShownByTheNextWindow)
{
    TKitCalculator* w = open();
    EXPECT_TRUE(checked(w, "rbLastCalc"));  // a first start: the last calculation, the publisher's defaults
    EXPECT_TRUE(checked(w, "rbPublisher"));
    EXPECT_FALSE(w->findChild<QGroupBox*>("gbxDefaults")->isEnabled());
    choose(w, "rbDefaults");
    choose(w, "rbLocal");
    EXPECT_TRUE(w->findChild<QGroupBox*>("gbxDefaults")->isEnabled());
    EXPECT_TRUE(w->findChild<QGroupBox*>("gbxLocalDefaults")->isEnabled());
    type(w, "oedDefaultA", "7");
    ASSERT_TRUE(w->close());
    EXPECT_FALSE(AppInfo->ReadBool(kSection, "DefaultLastenteredcalculation", true));
    EXPECT_TRUE(AppInfo->ReadBool(kSection, "DefaultDefaults", false));
    EXPECT_TRUE(AppInfo->ReadBool(kSection, "DefaultLocal", false));
    EXPECT_FALSE(AppInfo->ReadBool(kSection, "DefaultGlobal", true));
    EXPECT_FALSE(AppInfo->ReadBool(kSection, "DefaultPublishers", true));

    TKitCalculator* next = open();
    EXPECT_TRUE(checked(next, "rbDefaults"));
    EXPECT_TRUE(checked(next, "rbLocal"));
    EXPECT_EQ(next->Shown("oedA"), "7");  // the local default, not the autosave document
    choose(next, "rbGlobal");
    EXPECT_FALSE(next->findChild<QGroupBox*>("gbxLocalDefaults")->isEnabled());
    delete next;
}

// Settings read back as the switches a window starts with: a key that is missing keeps what is held, and
// a group left without exactly one choice (a damaged or hand-edited file) starts from its default choice.
TEST_F(DocumentWindowKitTest, StartSwitchesReadBackFromSettings)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> stored;
        TStartSwitches held, expected;
    } cases[] = {
        {"nothing stored keeps the held choice", {}, {false, true, false, true, false}, {false, true, false, true, false}},
        {"stored choices",
         {{"DefaultLastenteredcalculation", "0"}, {"DefaultDefaults", "1"}, {"DefaultLocal", "1"},
          {"DefaultGlobal", "0"}, {"DefaultPublishers", "0"}},
         {},
         {false, true, true, false, false}},
        {"neither start choice", {{"DefaultLastenteredcalculation", "0"}, {"DefaultDefaults", "0"}}, {}, {}},
        {"two defaults choices", {{"DefaultLocal", "1"}, {"DefaultGlobal", "1"}}, {}, {}},
        {"a damaged value", {{"DefaultLastenteredcalculation", "yes?"}, {"DefaultPublishers", "#"}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string section = std::string("Switches ") + c.name;
        for (const auto& [key, value] : c.stored)
            AppInfo->WriteString(section, key, value);
        TStartSwitches s = c.held;
        ReadStartSwitches(*AppInfo, section, s);
        EXPECT_EQ(s, c.expected);
    }
}

TEST_F(DocumentWindowKitTest, ASecondWindowStartsFromTheFirstsLastCalculationUntilTheFirstCloses)
{
    AppInfo->WriteBool(kSection, "DefaultLastenteredcalculation", false);
    AppInfo->WriteBool(kSection, "DefaultDefaults", true);
    TKitCalculator* first = open(1);
    TKitCalculator* untouched = open(2);  // opened, never calculated: not a source
    type(first, "oedA", "2");
    type(first, "oedB", "3");
    click(first, "btnCalc");
    EXPECT_EQ(first->Shown("oedSum"), "5");

    TKitCalculator* second = open(2);
    EXPECT_EQ(second->Shown("oedA"), "2");
    EXPECT_EQ(second->Shown("oedB"), "3");
    delete second;

    ASSERT_TRUE(first->close());  // the save question is answered No
    TKitCalculator* third = open(2);
    EXPECT_EQ(third->Shown("oedA"), "0");
    EXPECT_EQ(third->Shown("oedB"), "0");
    delete third;
    delete untouched;
}

TEST_F(DocumentWindowKitTest, ResetToDefaultSizeRestoresTheDesignSize)
{
    TKitCalculator* w = open();
    w->resize(700, 560);
    trigger(w, "mnuResetToDefaultSize");
    EXPECT_EQ(w->size(), QSize(520, 440));
    delete w;
}

TEST_F(DocumentWindowKitTest, FileMenuOpensSavesAndListsDocumentsUnderTheWindowsCaption)
{
    TKitCalculator* w = open(2);
    QStringList names;
    for (QAction* a : w->findChild<QMenu*>("mnuFile")->actions())
        names << a->objectName();
    EXPECT_EQ(names, QStringList({"mnuLoad", "mnuSave", "mniSaveAs", "mnuPrint", "mniLine2", "mniFile1", "mniFile2",
                                  "mniFile3", "mniFile4", "", "mnuExit"}));

    type(w, "oedA", "4");
    dialogAnswer = QString::fromStdString(path("four.kit"));
    trigger(w, "mnuSave");  // untitled: Save asks for a name
    EXPECT_EQ(w->windowTitle(), "Kit Test 2  - [four.kit]");
    EXPECT_TRUE(w->findChild<QAction*>("mniFile1")->isVisible());

    type(w, "oedA", "5");
    dialogAnswer = QString::fromStdString(path("five.kit"));
    trigger(w, "mniSaveAs");
    EXPECT_EQ(w->windowTitle(), "Kit Test 2  - [five.kit]");  // the name of the calculator stays
    EXPECT_TRUE(w->findChild<QAction*>("mniFile2")->text().endsWith("four.kit"));

    trigger(w, "mniFile2");  // the recent item
    EXPECT_EQ(w->Shown("oedA"), "4");
    EXPECT_EQ(w->windowTitle(), "Kit Test 2  - [four.kit]");

    dialogAnswer = QString::fromStdString(path("five.kit"));
    trigger(w, "mnuLoad");
    EXPECT_EQ(w->Shown("oedA"), "5");
    delete w;
}

TEST_F(DocumentWindowKitTest, TheFirstDroppedFileOpensWhateverItsExtensionAndOthersAreRefused)
{
    write("numbers.txt", "KIT 8 9");
    write("other.kit", "not a kit document");
    TKitCalculator* w = open();
    drop(w, QString::fromStdString(path("numbers.txt")));
    EXPECT_EQ(w->Shown("oedB"), "9");
    EXPECT_EQ(w->windowTitle(), "Kit Test 1  - [numbers.txt]");
    EXPECT_TRUE(messages.isEmpty());

    drop(w, QString::fromStdString(path("other.kit")));
    EXPECT_EQ(messages, QStringList{"Not a kit test document."});
    drop(w, QString::fromStdString((folder / "Data").string()));  // a folder
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(w->Shown("oedB"), "9");
    EXPECT_EQ(w->windowTitle(), "Kit Test 1  - [numbers.txt]");
    delete w;
}

TEST_F(DocumentWindowKitTest, TheAutosaveAtCloseLiesInTheKindsFolderUnderItsNameAndStartsTheNextWindow)
{
    TKitCalculator* w = open();
    type(w, "oedA", "11");
    type(w, "oedB", "12");
    click(w, "btnCalc");
    ASSERT_TRUE(w->close());
    const fs::path autosave = folder / "Data" / "LastKit.kit";
    ASSERT_TRUE(fs::exists(autosave));
    EXPECT_FALSE(fs::exists(folder / "Last.kit"));

    TKitCalculator* next = open();
    EXPECT_EQ(next->Shown("oedA"), "11");
    EXPECT_EQ(next->windowTitle(), "Kit Test 1");  // the autosave document gives no name
    EXPECT_TRUE(next->Documents().State().Recent()[0].empty());
    // The autosave name is compared without case: Save asks for a name on it too.
    EXPECT_TRUE(next->Documents().State().IsAutosave(path("LASTKIT.KIT")));
    EXPECT_TRUE(next->Documents().State().SaveNeedsName());
    choose(next, "rbDefaults");
    ASSERT_TRUE(next->close());

    // Under "Defaults" no start document is opened, not even one handed over.
    TKitCalculator* third = open(1, QString::fromStdString(autosave.string()));
    EXPECT_EQ(third->Shown("oedA"), "0");
    delete third;
}

TEST_F(DocumentWindowKitTest, PromptFilesLeaveCaptionRecentListAndAutosaveAlone)
{
    write("prompts.kit", "KIT 1 2");
    QWidget window;
    window.setWindowTitle("Prompts");
    std::string loaded;
    TDocumentCommands::Hooks hooks;
    hooks.load = [&](const std::string& p) {
        loaded = p;
        return true;
    };
    std::string saved;
    hooks.save = [&](const std::string& p) {
        saved = p;
        return true;
    };
    TDocumentCommands prompts(&window, {"kit", "Kit prompts (*.kit)", kSection}, hooks, TAutosaveFolder::Settings,
                              AppInfo.get(), TDocumentCommands::Mode::Prompts);
    ASSERT_TRUE(prompts.OpenFile(QString::fromStdString(path("prompts.kit"))));
    EXPECT_EQ(loaded, path("prompts.kit"));
    EXPECT_EQ(window.windowTitle(), "Prompts");
    EXPECT_TRUE(prompts.State().Recent()[0].empty());
    EXPECT_EQ(AppInfo->ReadString(kSection, "RecentFileName1", ""), "");
    EXPECT_TRUE(prompts.SaveAutosave());
    EXPECT_FALSE(fs::exists(prompts.State().AutosaveName()));
    // The prompt file opened is the one Save writes, without asking for a name, and still no recent file.
    TDocumentCommands::setDialogAnswer([](bool, const QString&) {
        ADD_FAILURE() << "a file dialog was shown";
        return QString();
    });
    EXPECT_TRUE(prompts.SaveCommand());
    TDocumentCommands::setDialogAnswer(nullptr);
    EXPECT_EQ(saved, path("prompts.kit"));
    EXPECT_TRUE(prompts.State().Recent()[0].empty());
}

}  // namespace
