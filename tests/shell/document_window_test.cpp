// The document calculator window base driven through the smallest calculator on it: two numbers, a Calc
// that adds them, an Options page with one local default, Copy and Print of its text, and a document kind of
// its own (".kit", autosave "LastKit.kit" in the data folder). This is the example a new calculator copies: its
// buffer is its records' field lists, its defaults and its text on the record buffer (shell/record_buffer.h),
// its window is its declaration and its field table on the field window (shell/field_window.h).
#include "shell/field_window.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/app_info_xml.h"
#include "platform/page_writer.h"
#include "platform/text_format.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"
#include "shell/record_buffer.h"
#include "tests/calculators/window_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "KitTest";

// The buffer on the record buffer: its records, their one field list each, and its defaults.
struct TKitInputs {
    double a = 0, b = 0;
};
struct TKitRecord : TKitInputs {
    double sum = 0;  // Calc's
};
struct TKitOptions {
    TStartSwitches Switches;
    double defaultA = 0;
};

struct TKitBuffer : TRecordBuffer<TKitBuffer, TKitInputs, TKitOptions, TKitRecord> {
    static constexpr const char* kSection = ::kSection;
    // The document: the record frame with the inputs' field list, which the last calculation shares.
    struct Kind {
        static constexpr const char* kRootTag = "KitTest";
        static constexpr docframe::KindInfo kInfo{"kit", 1, 0};
        template <class IO, class R>
        static void Fields(IO& io, R& r)
        {
            io.num("A", r.a);
            io.num("B", r.b);
        }
    };
    template <class IO, class O>
    static void OptionFields(IO& io, O& o)
    {
        io.switches(o.Switches);
        io.num("DefaultA", o.defaultA);
    }

    // A document read or a last calculation taken: its sum is worked out again by Calc.
    void SetTransferRec(const TKitInputs& v) { rec_ = {v}; }
    void ApplyLocalDefaults() { rec_.a = options_.defaultA; }
    void Calculate() { rec_.sum = rec_.a + rec_.b; }
    // A window opened beside the one that calculated last starts from its inputs.
    void StartFrom(const TKitBuffer& other) { SetTransferRec(other.DocumentValues()); }
    // The copied text, which is also the printed page.
    std::string ClipboardText() const
    {
        namespace text = platform::text;
        return title_ + "\r\n\r\n" + text::format("%-24s %16.2n\r\n", {"A:", rec_.a}) +
               text::format("%-24s %16.2n\r\n", {"B:", rec_.b}) + text::format("%-24s %16.2n\r\n", {"Sum:", rec_.sum});
    }
};

// A kit document of the two inputs, as the window writes it.
void WriteKitDocument(const std::string& path, double a, double b)
{
    TKitBuffer buffer;
    buffer.SetTransferRec({a, b});
    buffer.SaveToFile(path);
}

// A kit whose printout is a page of its own, and which copies nothing.
struct TKitPageBuffer : TKitBuffer {
    std::string ClipboardText() const = delete;
    void WriteReport(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const
    {
        w.font(fontName, fontSize);
        w.left("Sum " + platform::text::format("%.2n", {rec_.sum}), 1.0);
    }
};

// The window: its declaration and its field table. A registered window names its class (.className) in place of
// the section and the kind, which its row gives.
TDocumentDeclaration KitDeclaration()
{
    return {.title = "Kit Test",
            .section = kSection,
            .designSize = {600, 440},
            .kind = {"kit", "Kit Test (*.kit)", kSection, "LastKit.kit"},
            .autosave = TAutosaveFolder::Data,
            .openError = "Not a kit test document."};
}
std::vector<TPageField<TKitRecord, TKitOptions>> KitFields()
{
    return {{.name = "oedA",
             .label = "&A:",
             .edit = TFieldEdit::Number(9, 2),
             .member = &TKitInputs::a,
             .localDefault = &TKitOptions::defaultA},
            {.name = "oedB", .label = "&B:", .edit = TFieldEdit::Number(9, 2), .member = &TKitInputs::b},
            {.name = "oedSum",
             .label = "Sum:",
             .edit = TFieldEdit::Number(10, 2),
             .member = &TKitRecord::sum,
             .result = true}};
}

template <class Buffer>
class TKitWindow : public TFieldWindow<Buffer> {
public:
    explicit TKitWindow(TDocumentDeclaration declaration = KitDeclaration())
        : TFieldWindow<Buffer>(nullptr, std::move(declaration), KitFields())
    {
        this->AddOwnMenu("&Reports", "mnuReports");
    }

    QString Shown(const char* name) const
    {
        return QString::number(static_cast<double>(this->template findChild<TcoNumEdit*>(name)->NumericValue()));
    }
};
using TKitCalculator = TKitWindow<TKitBuffer>;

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
        setPrintedPageSink(nullptr);
        TDocumentCommands::setDialogAnswer(nullptr);
        platform::ui::setAskAnswer(QMessageBox::NoButton);
        DocumentsFolder = savedDocuments;
        CalculatorWindowTest::TearDown();
    }
    template <class W = TKitCalculator>
    W* open(int instance = 1, const QString& document = {})
    {
        auto* w = new W;
        TInstanceArgs args;
        args.instance = instance;
        args.restorePositions = false;
        args.document = document;
        w->InitInstance(args);
        QApplication::processEvents();
        return w;
    }
    static void type(QWidget* w, const char* name, const QString& text)
    {
        w->findChild<TcoNumEdit*>(name)->SetNumericValue(text.toDouble());
    }
    static void click(QWidget* w, const char* name) { w->findChild<QPushButton*>(name)->click(); }
    static void trigger(QWidget* w, const char* name) { w->findChild<QAction*>(name)->trigger(); }
    static bool checked(QWidget* w, const char* name) { return w->findChild<QRadioButton*>(name)->isChecked(); }
    static void choose(QWidget* w, const char* name) { w->findChild<QRadioButton*>(name)->setChecked(true); }
    static void showPage(QWidget* w, const char* name)
    {
        QWidget* page = w->findChild<QWidget*>(name);
        for (QTabWidget* tabs : w->findChildren<QTabWidget*>())
            if (tabs->indexOf(page) >= 0)
                tabs->setCurrentWidget(page);
    }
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
    showPage(w, "pgOptions");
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
    EXPECT_TRUE(first->Documents().State().Modified());
    EXPECT_FALSE(untouched->Documents().State().Modified());  // its own filling of the form is no change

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

// What the field window builds from the declaration and the table: the Calculator page's labelled fields over
// the command row, the Options page's choices with the one local default, and the window's name from its row.
TEST_F(DocumentWindowKitTest, TheFieldWindowBuildsBothPagesAndTheCommandRow)
{
    TKitCalculator* w = open();
    auto* tabs = w->findChild<QTabWidget*>();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->widget(0)->objectName(), "pgCalculator");
    EXPECT_EQ(tabs->tabText(0), "Calculator");
    EXPECT_EQ(tabs->widget(1)->objectName(), "pgOptions");
    EXPECT_EQ(tabs->tabText(1), "Options");
    QWidget* calc = tabs->widget(0);
    for (const char* name : {"oedA", "oedB", "oedSum"})
        EXPECT_NE(calc->findChild<TcoNumEdit*>(name), nullptr) << name;
    EXPECT_EQ(calc->findChild<QLabel*>("lA")->buddy(), calc->findChild<TcoNumEdit*>("oedA"));
    EXPECT_TRUE(calc->findChild<TcoNumEdit*>("oedSum")->ReadOnly);
    QStringList buttons;
    for (QPushButton* b : calc->findChildren<QPushButton*>())
        buttons << b->objectName();
    EXPECT_EQ(buttons, QStringList({"btnCalc", "btnCopy", "btnPrint", "btnReset", "btnHelp", "btnClose"}));
    auto* local = tabs->widget(1)->findChild<QGroupBox*>("gbxLocalDefaults");
    ASSERT_NE(local, nullptr);
    EXPECT_NE(local->findChild<TcoNumEdit*>("oedDefaultA"), nullptr);
    EXPECT_EQ(local->findChildren<TcoNumEdit*>().size(), 1);
    delete w;

    // A window that names its class takes its section and its document kind from the class's row.
    TDocumentDeclaration named{.className = "TcalcPurPwr", .title = "Kit Test", .designSize = {600, 440}};
    auto* rowed = new TKitCalculator(named);
    EXPECT_EQ(rowed->objectName(), "TcalcPurPwr");
    EXPECT_EQ(rowed->Declaration().section, "PurchasingPower");
    EXPECT_EQ(rowed->Declaration().kind.ext, "pwr");
    EXPECT_EQ(rowed->Declaration().kind.description, "Purchasing Power (*.pwr)");
    EXPECT_EQ(rowed->Declaration().kind.section, "PurchasingPower");
    delete rowed;
    named.className = "TcalcNoSuchWindow";
    EXPECT_THROW(TKitCalculator{named}, std::logic_error);
}

// Calc adds; Copy puts the buffer's text on the clipboard; Print, the button's and the File menu's, prints that
// text as a page in the printer font of the settings, each label and its value in the page's two columns.
TEST_F(DocumentWindowKitTest, CalcCopyAndPrintGiveTheBuffersText)
{
    AppInfo->WriteString("Printer", "PrinterFontName", "DejaVu Sans Mono");
    AppInfo->WriteInteger("Printer", "PrinterFontSize", 12);
    TKitCalculator* w = open();
    type(w, "oedA", "2.5");
    type(w, "oedB", "3");
    click(w, "btnCalc");
    EXPECT_EQ(w->Shown("oedSum"), "5.5");
    click(w, "btnCopy");
    EXPECT_EQ(platform::ui::Clipboard::text(), "Kit Test 1\r\n\r\n"
                                               "A:                                   2.50\r\n"
                                               "B:                                   3.00\r\n"
                                               "Sum:                                 5.50\r\n");

    std::vector<platform::print::PageDocument> printed;
    setPrintedPageSink([&](const platform::print::PageDocument& d) { printed.push_back(d); });
    click(w, "btnPrint");
    trigger(w, "mnuPrint");
    ASSERT_EQ(printed.size(), 2u);
    std::vector<std::string> texts;
    for (const auto* t : printed[0].textsOn(1))
        texts.push_back(t->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Kit Test 1", "A:", "2.50", "B:", "3.00", "Sum:", "5.50"}));
    const auto* label = printed[0].findText(1, "Sum:");
    const auto* value = printed[0].findText(1, "5.50");
    EXPECT_LT(label->x, 4.25);  // the columns meet at the page's centre
    EXPECT_GT(value->x, label->x);
    EXPECT_DOUBLE_EQ(label->y, value->y);
    EXPECT_EQ(label->font.name, "DejaVu Sans Mono");
    EXPECT_EQ(label->font.pt, 12);
    EXPECT_EQ(printed[1].textsOn(1).size(), texts.size());
    delete w;
}

// A buffer that writes a page of its own prints it, and one that copies nothing has no Copy button.
TEST_F(DocumentWindowKitTest, ABufferWithAPageOfItsOwnPrintsItAndCopiesNothing)
{
    auto* w = open<TKitWindow<TKitPageBuffer>>();
    EXPECT_EQ(w->findChild<QPushButton*>("btnCopy"), nullptr);
    type(w, "oedA", "1234");
    click(w, "btnCalc");
    std::vector<platform::print::PageDocument> printed;
    setPrintedPageSink([&](const platform::print::PageDocument& d) { printed.push_back(d); });
    click(w, "btnPrint");
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_EQ(printed[0].textsOn(1).size(), 1u);
    EXPECT_EQ(printed[0].textsOn(1)[0]->text, "Sum 1,234.00");
    delete w;
}

TEST_F(DocumentWindowKitTest, ResetToDefaultSizeRestoresTheDesignSize)
{
    TKitCalculator* w = open();
    w->resize(700, 560);
    trigger(w, "mnuResetToDefaultSize");
    EXPECT_EQ(w->size(), QSize(600, 440));
    delete w;
}

TEST_F(DocumentWindowKitTest, TheWindowsOwnMenuStandsBetweenFileAndPreferencesAndHelpIsLast)
{
    TKitCalculator* w = open();
    QStringList names;
    for (QAction* a : w->menuBar()->actions())
        if (a->menu())
            names << a->menu()->objectName();
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names[1], "mnuReports");
    EXPECT_EQ(names[2], "mnuPreferences");
    EXPECT_EQ(names[3], "mnuHelpMenu");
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
    WriteKitDocument(path("numbers.txt"), 8, 9);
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
    showPage(next, "pgOptions");
    choose(next, "rbDefaults");
    ASSERT_TRUE(next->close());

    // Under "Defaults" the autosave stays closed, and a document handed over opens all the same.
    TKitCalculator* third = open();
    EXPECT_EQ(third->Shown("oedA"), "0");
    delete third;
    TKitCalculator* handed = open(1, QString::fromStdString(autosave.string()));
    EXPECT_EQ(handed->Shown("oedA"), "11");
    delete handed;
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
