// The document calculator window base: start a new document calculator here.
//
// The base runs what every document window does, in one order: the start (options read and shown, the
// other window's last calculation, or under "Last entered calculation" the stored inputs and the autosave, or
// under "Defaults" the local or the suite's defaults; a document the main window handed over opens over any
// of them as File > Open opens it), the Options page stored when the user leaves it and shown when he
// arrives, Reset (the publisher's inputs with the chosen defaults again), the close (the save question, the
// Options page, the last inputs and the autosave; the last-calculation reference withdrawn; the bounds), the
// File, Preferences (with "Reset to default size") and Help menus, Esc where Close reads "[Esc]", F1 to the
// focused field's help, the Show Button Hints switch, the "RunTimes" count and the caption.
//
// The document contract, which every window on this base keeps and tests/shell/document_contract_test.cpp
// checks over every registered kind:
//  1. What a window writes, its own reader takes with the same inputs: Save, Save As and the close's
//     autosave, for its sample, a fresh start and any inputs its fields accept. Opening never depends on a
//     calculation succeeding: a document whose inputs do not calculate opens with them and says why, once, in
//     its calculation's own words (the base asks the buffer's Calculate), opened from File > Open, the recent
//     list, a drop or the command line. Two openings say nothing: the autosave a start opens (the user's own last
//     work, his to Calc) and a matrix's document, whose table that does not calculate opens empty without a word
//     (documentRefusalSaid off).
//  2. A refused file changes nothing: not the buffer, the form, the caption or the file name; a Save right
//     after it writes the document that was open before. A file the window could not show is refused
//     before it replaces anything (the buffer reads into a fresh record, then swaps).
//  3. A document opens over a shown one, with a row, a debt or an entry selected, and over one the window
//     started from its autosave: whatever the window keeps that points into its buffer is let go before the
//     buffer is replaced (DocumentRead).
//  4. An autosave it cannot read (empty, cut, random bytes, another kind, a folder in its place) starts the
//     window as a fresh start in a fresh settings folder does (the publisher's options and inputs), or, where
//     the user stored the window's options, from his local defaults, without a word. It stays byte for byte
//     while nothing is autosaved (a close with no change writes nothing). The first close that autosaves the
//     user's work moves it aside first, under a name that says so and is no other file's
//     (shell/unreadable_files.h), says once where it went, and then writes the autosave, so that the next start
//     shows that work; an Options page change is stored as at any close.
//  5. What a killed save left (the writer's one ".tallyra-save." temporary, platform/files.h) goes when its
//     folder is next written or at the program's start; the target file stays whole.
//  6. A settings write that fails (a full disk) never keeps a window from opening or closing: the values
//     stay in memory and the failure is said once.
//  7. A document the user hands over (the command line, a drop on the main window) is not an autosave: it opens
//     under either start choice as File > Open opens it, or is refused in the window's one open message naming
//     it, the window at its start inputs, the file untouched and the next Save asking for a name.
//
// A window without documents (the single-screen and fixed-income windows) declares them and the menu bar off:
// the same start, Options page, Reset and close over its buffer's settings, with no File menu, autosave or save
// question, and "Reset to default size" in its context menu. A window's own menus and items go where the base
// places them (AddOwnMenu, FileMenu, PreferencesMenu, ResetSizeItem, the declaration's barItems), never found on the
// bar by name.
//
// A window gives only its own: the declaration (texts, kind, help, the choices its rules make), its pages
// and their fields (FormToRecord, RecordToForm, the local defaults' fields in OptionsToForm /
// OptionsFromForm), its Calc (which calls Calculated() when it succeeds) and its Copy and Print; a window whose
// page is only fields gives its field table and the field window (shell/field_window.h) the rest.
//
// A new document calculator (seven files, none of them shared: five of its own and two lines of glue):
//  1. its buffer and records in its calculators/ folder, the buffer a DocumentBuffer (shell/document_buffer.h):
//     on the record buffer (shell/record_buffer.h) it is its records, its document kind (the buffer's Kind on
//     the public frame of documents/document_read_write.h, whose field list the last calculation shares; a file
//     in documents/ where other units read the kind too; a list's index as io.choice(key, index, names), which
//     refuses a document whose index the list has not), its options' keys, its Calculate, its local defaults
//     and its texts (through _(), or N_() where the text is translated where it is shown: the catalogue takes
//     only those); Rec() and Options() come from the record buffer, which gives nothing of its own where the
//     calculator takes something: the suite's defaults (ApplyGlobalDefaults), a second window's start from the
//     first's inputs (StartFrom: SetTransferRec(other.DocumentValues())), results cleared when a document is
//     taken (SetTransferRec, where Rec holds results besides the inputs), inputs it cannot calculate with
//     (CheckValues); header-only where it is small;
//  2. its window: where its Calculator page is only fields, on TFieldWindow<its buffer> (shell/field_window.h;
//     tests/shell/document_window_test.cpp is the example), which is its declaration and its field table (the
//     shell's own edits and lists, so that a field takes only what its document keeps) and builds the pages, the
//     command row, Calc, and Copy and Print of the buffer's ClipboardText(); a window with a layout of its own on
//     TDocumentCalculator<its buffer>, its fields the shell's own (shell/document_window.h): DocumentNumEdit for a
//     number the field takes no negative of (MaskedNumEdit where it takes them), DocumentList for a choice, and
//     LocalDefaultOf on the Options page's list that is a choice's local default (a field table declares its
//     own). Its declaration names its class (className), whose row gives its section, its document kind and the
//     window's name. The folder's CMakeLists finds it: every source the folder's logic list does not name is a window
//     file (a buffer with a .cpp of its own adds that one to the logic list);
//  3. its row in documents/calculator_rows.cpp (class, sections, bar group, caption, description, opener, kind
//     number, extension: each written once there; the kind number is the next free literal, which documents
//     store and which is never reused; the bar groups, shell/calculator_registry.cpp: 0 Depreciation, 1 Finance,
//     2 General Purpose, 3 Investment, 4 Loan, 5 Matrix, 6 Schedules-Cash Flows, 7 Advisers) and the line
//     joining its class to its window in calculators/registry.cpp (with its header); the declaration's className
//     takes the section, the kind and the autosave's folder from the row, a buffer that keeps settings reads its
//     section there (RowSection), Reset program options removes the autosaves the row names (an autosave that is
//     not "Last.<ext>" beside the settings, a second kind of file, a second window's: the row says so), and the
//     main window's bar and its test read the rows;
//  4. its help page in resources/help/, which names its contexts in its head
//     (<meta name="help-context" content="7101 7102">), with no line in contexts.txt; 7000-7999 is free for new
//     windows (a window's topic and its fields'), the Options page's topic is the suite's (301);
//  5. its window test on the fixture DocumentWindowTest (tests/calculators/window_fixture.h, which keeps the
//     settings, data and documents folders in the test's own folder), named ui_<unit>_test.cpp in the folder's
//     tests, where the tests' CMakeLists finds it. The life-cycle, window-rules and contract tables
//     (tests/shell/) check every registered window as it registers: what a window cannot take it declares
//     (TDocumentDeclaration: askOnlyForNamedDocument, autosaveNow, documentIsCalculated, localDefaultsOffered
//     and globalDefaultsOffered, off where it has no such defaults, its start caption and topics), and a table takes a row only for the fields it types into or a caption
//     the base does not make; a window a test closes goes through close(), so that the base's close runs.
// Under "Last entered calculation" the start reads the stored inputs (LoadLastCalc) and then opens the autosave
// over them when there is one; a document the main window handed over then opens over what the start shows.
// Stored inputs a field could not hold by any way the window fills it (typed, solved, read from its document)
// fall back to the local defaults; a fallback decides what this start shows, never what the close stores: under
// the user's stored "Last entered calculation" the close stores the window's calculation.
// Print() is the File menu's; a window with a Print button on its command row hands that button the same call.
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include "shell/document_buffer.h"
#include "shell/document_window.h"
#include "shell/field_page.h"

class QAction;
class QMenu;
class QTabWidget;

// Esc closes the window when its Close button's hint says "[Esc]" (or always, with always) and no other Esc key
// of the window does.
void CloseOnEsc(QWidget* window, bool always = false);
// One more opening of the calculator of the settings section ("RunTimes").
void CountRunTimes(const QString& section);

// The caption a start under "Last entered calculation" leaves when no handed-over document opened (one that
// opened names itself, as File > Open does): the title and instance number, or the title alone, always or once
// the autosave opened.
enum class TStartCaption {
    Numbered,
    Title,
    TitleAfterAutosave,
};

// Where a window's own menu stands among the base's: between File and Preferences, or after Preferences (the
// Help menu stays last).
enum class TMenuPlace { BeforePreferences, AfterPreferences };

// A command of the window's own that stands bare on the menu bar, with no menu under it.
struct TMenuBarItem {
    QString caption;
    const char* objectName;
    int help;  // its topic
    std::function<void()> run;
};

// What a window declares to the base: its texts and the rules its own description gives it.
struct TDocumentDeclaration {
    // The window's class as its row in documents/calculator_rows.cpp names it: the window's object name, and
    // where the declaration leaves them empty, its section (the row's settings key) and its document kind (the
    // row's extension and autosave, the row's caption as the file dialogs' type name where typeName is empty);
    // the autosave's folder is the row's. Null: the window gives them all.
    const char* className = nullptr;
    QString title;    // the caption before the instance number
    QString section = {};  // the settings section, which also holds the bounds
    QSize designSize;
    TDocumentKind kind = {};  // of a window with documents; one left without an extension, the row's (className)
    // The file dialogs' type name before " (*.<ext>)" where the row gives the kind, the row's caption when empty;
    // the save dialog's where it differs.
    std::string typeName = {}, saveTypeName = {};
    TAutosaveFolder autosave = TAutosaveFolder::Settings;  // of a window without a row; the row's (className)
    int help = 0;          // the window's topic
    int optionsHelp = 301;  // the Options page's topic
    QString saveQuestion = {}, openError = {};  // the documents' texts where the window has its own
    // The window's own words for a document that could not be written, said after the writer's reason; the
    // suite's message when empty.
    QString saveFailed = {};
    TFileMenu fileMenu = {};                    // the File menu's captions and the window's items on it
    QString preferencesCaption = {};            // "Preferences" when empty
    QString helpCaption = {};                   // the Help menu's (or item's) text; "&Help" when empty
    // The caption before a document's name; the window's caption (title and number) when empty.
    QString documentTitle = {};
    // The title the buffer's texts and printouts carry; the window's caption at its start when empty.
    QString bufferTitle = {};
    // The text a new document's proposed name is made from (its asset, or a fixed name); the autosave's name
    // when empty.
    std::function<std::string()> assetText = {};
    // The choices:
    // Esc closes the window (also without a Close button whose hint says "[Esc]").
    bool escCloses = false;
    // The save question at close only for a document that has a name; an untitled one is asked about too when
    // the autosave will not keep it (the window starts from the defaults, or its autosave is another file).
    bool askOnlyForNamedDocument = false;
    // The start opens the autosave without a word about what its opening found (inputs that do not
    // calculate are the user's own last work, his to Calc); a handed-over document, and every later opening,
    // still says it.
    bool autosaveOpensQuietly = true;
    // A document whose inputs the calculation refuses opens with them and says why (the calculation's own
    // words); off where the window opens such a document in silence, the results it could not work out left
    // empty (the matrices).
    bool documentRefusalSaid = true;
    // Stored inputs that cannot be read are said; otherwise the window starts from the local defaults without a
    // word. Either way the local defaults are the choice shown, not stored (see StoreOptions).
    bool sayUnreadableLastCalc = true;
    // The caption a start under "Last entered calculation" leaves.
    TStartCaption startCaption = TStartCaption::Numbered;
    // The Options page offers "Local" and "Global" only where the calculator has such defaults of its own.
    bool localDefaultsOffered = true;
    bool globalDefaultsOffered = true;
    // Help is an item of the menu bar itself, not a menu.
    bool helpOnMenuBar = false;
    // The Help menu opens the window's topic on every page; the Help button still follows the page.
    bool helpMenuOnWindowTopic = false;
    // The name of the "Reset to default size" item where the window's own differs from the suite's.
    QString resetSizeName = {};
    // The main window's button-hint switch shows or hides every hint of the window, not only its buttons'.
    bool buttonHintsForAll = false;
    // Raises for an input the window does not close with: before the save question, the message is shown
    // and the window stays open.
    std::function<void()> closeCheck = {};
    // Whether the close writes the autosave document now (a window whose documents hold a calculated
    // result writes none without one); always when empty.
    std::function<bool()> autosaveNow = {};
    // The window keeps documents (the File menu, the autosave, the save question, drops). A window without
    // them has the same start, Options page round trip, Reset and close, over its buffer's settings alone.
    bool documents = true;
    // The window's commands sit on a menu bar; without one it has no menus, and "Reset to default size" is an
    // item of its context menu.
    bool menuBar = true;
    // The Options page is stored at every close, not only when the window closes on it.
    bool optionsAtEveryClose = false;
    // The last calculation the close stores is what the window shows; otherwise the buffer as the last Calc
    // (or the start) left it.
    bool closeTakesShownInputs = true;
    // The window opens at its stored bounds whatever the main window's choice.
    bool alwaysRestoresBounds = false;
    // A document holds what Calc made (a schedule), not the inputs alone: written before a Calc, it holds a
    // schedule its inputs do not make again. (A window that writes none without one says so in autosaveNow and
    // its save check.)
    bool documentIsCalculated = false;
    // The window's bare items on the menu bar, after its own menus and before Help.
    std::vector<TMenuBarItem> barItems = {};
};

class TDocumentCalculatorBase : public TCalculatorWindow {
public:
    ~TDocumentCalculatorBase() override;

    void InitInstance(const TInstanceArgs& args) override;
    void OpenDocument(const QString& path) override;

    // A window that keeps documents (the declaration's documents) has their commands.
    TDocumentCommands& Documents() { return *documents_; }
    const TDocumentDeclaration& Declaration() const { return declaration_; }
    // The publisher's inputs with the defaults the Options page chose, an untitled document, the first page.
    void Reset();
    // The help topic of the page shown: the page's own (the Options page's), else the window's.
    void ShowHelp();

protected:
    TDocumentCalculatorBase(QWidget* owner, TDocumentDeclaration declaration);

    // The window's part; a page that is only fields has them from its table (TDocumentCalculator::BuildFields).
    // The inputs into the buffer (raises for a value it cannot hold), and the buffer's record onto the pages.
    virtual void FormToRecord() { RunField(fieldMapping_.formToRecord); }
    virtual void RecordToForm()
    {
        if (fieldMapping_.recordToForm)
            Filling(fieldMapping_.recordToForm);
    }
    // The Options page's own fields (the local defaults) from and into the buffer's options.
    virtual void OptionsToForm() { RunField(fieldMapping_.optionsToForm); }
    virtual void OptionsFromForm() { RunField(fieldMapping_.optionsFromForm); }
    // What a field table carries between the form and the buffer.
    struct TFieldMapping {
        std::function<void()> formToRecord, recordToForm, optionsToForm, optionsFromForm;
    };
    TFieldMapping fieldMapping_;
    // A document was read into the buffer, before it is shown.
    virtual void DocumentRead() {}
    // What the document just read leaves to say, in place of what the base found (the refusal of the buffer's
    // calculation): said once it is shown, except for the autosave a quiet start opens (autosaveOpensQuietly).
    void SayWhenShown(std::string word) { pendingWord_ = std::move(word); }
    // The record shown (a document opened, the start, Reset): what the window shows or keeps besides.
    virtual void DocumentShown() {}
    // The page a started or reset window shows, with its focus.
    virtual void ShowStartPage();
    // The window is asked to close, before the save question: what it holds unfinished (an entry being edited)
    // is taken or dropped.
    virtual void Closing() {}
    virtual void Print() {}

    // Once the window built its pages and its own menus: the pages the base watches (the Options page is
    // one of them), and the Help menu last on the bar (a window with a menu bar).
    void FinishWindow(QTabWidget* pages, QWidget* optionsPage);
    // A menu of the window's own on the bar, in its place among the base's (an Edit or Reports menu before
    // Preferences, a Navigate menu after it).
    QMenu* AddOwnMenu(const QString& caption, const char* objectName,
                      TMenuPlace place = TMenuPlace::BeforePreferences);
    // The base's menus, for the items a window adds to them: File (a window with documents), Preferences, and
    // the Preferences menu's "Reset to default size", before which a window's own first items stand. Null
    // where the window has none.
    QMenu* FileMenu() const { return fileMenu_; }
    QMenu* PreferencesMenu() const { return preferencesMenu_; }
    QAction* ResetSizeItem() const { return resetSizeItem_; }
    // Every menu and bare item on the bar on or off, but Help, which stays on wherever the user is.
    void SetMenuBarEnabled(bool on);
    QTabWidget* Pages() const { return pages_; }
    bool OnOptionsPage() const;
    // The Options page's opening choices, built with the window's names for its groups.
    TOpeningChoices& BuildChoices(const TOpeningChoices::Names& names = {});
    // The row of the document calculators, with the base's Reset and Help where the window gives none.
    void AddCommands(QBoxLayout* row, TCommandRow commands);
    // Runs fn as the window's own filling of its form: the Modified flag stays as it was.
    template <class F>
    void Filling(F&& fn)
    {
        const bool modified = declaration_.documents && documents_->State().Modified();
        const bool was = filling_;
        filling_ = true;
        struct Restore {
            TDocumentCalculatorBase* w;
            bool modified, was;
            ~Restore()
            {
                w->filling_ = was;
                if (w->declaration_.documents)
                    w->documents_->State().SetModified(modified);
            }
        } restore{this, modified, was};
        fn();
    }
    bool IsFilling() const { return filling_; }
    // An input the user changed: the document is modified (not while the window fills its form).
    void InputChanged();
    // File Import: a file of the type (its extension, the open dialog's type name with its pattern) that is no
    // document of the window's, read by read (which says why it refused one, and changes nothing then) after the
    // question about unsaved changes and the open dialog. What it took is shown, and the window stands for no
    // file: its caption an untitled document's, the next Save asking for a name, the change unsaved (the close
    // asks about it), so that neither the document open before nor the file read is written over.
    void ImportFile(const QString& ext, const QString& typeName, const std::function<bool(const std::string&)>& read);
    // A Calc that succeeded: this window is the last calculation of its kind.
    void Calculated();
    // The Options page's choices and own fields into the buffer and stored; shown again from the store. A
    // fallback the page shows (the local defaults for stored inputs that could not be read, a field's publisher's
    // value for a stored one it could not hold) is stored only once the user changed the page.
    void StoreOptions();
    void ShowOptions();

    void closeEvent(QCloseEvent* event) override;

    TOpeningChoices choices_;

private:
    struct TCompleted {};
    TDocumentCalculatorBase(QWidget* owner, TDocumentDeclaration declaration, TCompleted);

    // The buffer's part, given by TDocumentCalculator.
    virtual void LoadBufferOptions() = 0;
    virtual void SaveBufferOptions() = 0;
    virtual TStartSwitches BufferSwitches() const = 0;
    virtual void SetBufferSwitches(const TStartSwitches& s) = 0;
    virtual void LoadBufferLastCalc() = 0;
    virtual void SaveBufferLastCalc() = 0;
    // False (or a raise) when the document was not written.
    virtual bool SaveBufferFile(const std::string& path) = 0;
    virtual bool LoadBufferFile(const std::string& path) = 0;
    virtual void InitBufferInputs() = 0;
    virtual void InitBufferOptions() = 0;
    virtual void ApplyBufferDefaults(bool local) = 0;
    virtual const void* CalculationSource() const = 0;
    // What the buffer's calculation says of the inputs of the document at path: empty where they calculate (and
    // for a window without documents, which reads none).
    virtual std::string CalculationRefusal(const std::string& path) const
    {
        (void)path;
        return {};
    }
    virtual void StartFromOther(const void* other) = 0;
    virtual void SetBufferTitle(const std::string& title) = 0;

    void MakeDocuments();
    void BuildMenus();
    // The caption of an untitled document (the start's, Reset's), which the buffer's texts carry too.
    void SetStartCaption(const QString& caption);
    void PageChanged(int index);
    // The close's steps, the question first.
    void closeWindow(QCloseEvent* event);
    static void RunField(const std::function<void()>& step)
    {
        if (step)
            step();
    }
    // Under "Defaults" the local or the suite's defaults the Options page chose.
    void ApplyChosenDefaults();
    // The start of a window whose stored inputs or autosave cannot be read: the local defaults.
    void StartFromLocalDefaults();
    // Over the options as read: the local defaults chosen, shown and applied to the publisher's inputs.
    void ShowLocalDefaults();
    // The buffer's options onto the page, where KeepTypedOptions holds them to what the fields could be typed with.
    void ShowReadOptions();
    void KeepTypedOptions();
    // The page shows a fallback (with the start switches it chose): as it stands now.
    void MarkFallbackShown(std::optional<TStartSwitches> switches = {});
    // Whether the user stored any of the buffer's options; the buffer's options are read either way, over the
    // publisher's.
    bool OptionsStored();
    // The start of a window whose autosave cannot be read and whose options were never stored: a new window's.
    void StartAsNew();
    // The autosave under "Last entered calculation"; one that cannot be read starts the window as a new one.
    bool OpenStartAutosave();
    // The start choice the close follows: the Options page as the user left it, or his stored choice where the
    // page still shows the fallback this start chose.
    TStartSwitches CloseSwitches() const;
    // The autosave the start could not read, moved aside under a name that says so and said where; false (and
    // said) when it could not be moved, and so must not be written over.
    bool KeepUnreadableAutosave();
    // What SayWhenShown left, said (unless the opening is quiet) and let go.
    void SayPending();

    TDocumentDeclaration declaration_;
    // Made only for a window whose declaration keeps documents; whether it has them is asked of the
    // declaration alone.
    TDocumentCommands* documents_ = nullptr;
    TLastCalculation last_;
    QPointer<QTabWidget> pages_;
    QPointer<QWidget> optionsPage_;
    // The base's menus and items, children of the window's bar.
    QMenu *fileMenu_ = nullptr, *preferencesMenu_ = nullptr;
    QAction* resetSizeItem_ = nullptr;
    // The Help menu's place on the bar (its menu's action, or the item itself).
    QAction* helpItem_ = nullptr;
    int shownPage_ = -1;
    bool filling_ = false;
    std::string pendingWord_;
    // The start is opening its autosave quietly.
    bool quietOpening_ = false;
    // The autosave could not be read at start: it is not written over; the close that writes the user's work
    // in its place first moves it aside (KeepUnreadableAutosave).
    bool keepAutosave_ = false;
    // A document was opened or saved under a name since the window was made.
    bool documentTaken_ = false;
    // The start choice the user stored, as the start read it before any fallback.
    TStartSwitches storedSwitches_;
    // The window has closed: a field it leaves as it hides calculates no last calculation any more.
    bool closed_ = false;
    // A fallback the Options page shows: the page as it showed it, and the start switches it chose, if any.
    struct TShownFallback {
        std::optional<TStartSwitches> switches;
        QStringList page;
    };
    std::optional<TShownFallback> fallback_;
};

// The record and options a buffer on the record buffer gives its window (Rec(), Options()); none for another.
struct TNoFieldRecord {};
template <class B>
struct TFieldRecords {
    using Rec = TNoFieldRecord;
    using Options = TNoFieldRecord;
};
template <class B>
    requires requires(B& b) {
        b.Rec();
        b.Options();
    }
struct TFieldRecords<B> {
    using Rec = std::remove_reference_t<decltype(std::declval<B&>().Rec())>;
    using Options = std::remove_reference_t<decltype(std::declval<B&>().Options())>;
};

// The base over a window's buffer: the buffer's calls, and the buffer itself. Base: the document calculator
// base, or a family's layer over it (which takes the base's constructor arguments first).
template <DocumentBuffer Buffer, class Base = TDocumentCalculatorBase>
class TDocumentCalculator : public Base {
protected:
    using FieldPage = TFieldPage<typename TFieldRecords<Buffer>::Rec, typename TFieldRecords<Buffer>::Options>;
    using PageField = typename FieldPage::Field;

    // declaration: the base's TDocumentDeclaration, or what the family's layer takes in its place.
    template <class Declaration = TDocumentDeclaration>
    TDocumentCalculator(QWidget* owner, Declaration declaration)
        : Base(owner, std::move(declaration)), buffer_(std::make_unique<Buffer>())
    {
    }

    // A page that is only fields (over a buffer on the record buffer): the table's fields into form and their
    // local defaults into defaults (the Options page's box; none when null), each input's change marking the
    // document; the record and the options then go to and from the form by the table.
    FieldPage& BuildFields(std::vector<PageField> fields, QFormLayout* form, QFormLayout* defaults = nullptr)
    {
        static_assert(!std::same_as<typename TFieldRecords<Buffer>::Rec, TNoFieldRecord>,
                      "a field table needs the buffer's Rec() and Options()");
        table_ = std::make_unique<FieldPage>();
        table_->Build(std::move(fields), form, defaults, this, [this] { this->InputChanged(); });
        this->fieldMapping_ = {.formToRecord = [this] { table_->FormToRecord(buffer_->Rec()); },
                         .recordToForm = [this] { table_->RecordToForm(buffer_->Rec()); },
                         .optionsToForm = [this] { table_->OptionsToForm(buffer_->Options()); },
                         .optionsFromForm = [this] { table_->OptionsFromForm(buffer_->Options()); }};
        return *table_;
    }
    FieldPage& FieldTable() const { return *table_; }

    std::unique_ptr<Buffer> buffer_;

private:
    std::unique_ptr<FieldPage> table_;

    void LoadBufferOptions() override { buffer_->LoadOptions(); }
    void SaveBufferOptions() override { buffer_->SaveOptions(); }
    TStartSwitches BufferSwitches() const override { return buffer_->Switches(); }
    void SetBufferSwitches(const TStartSwitches& s) override { buffer_->SetSwitches(s); }
    void LoadBufferLastCalc() override { buffer_->LoadLastCalc(); }
    void SaveBufferLastCalc() override { buffer_->SaveLastCalc(); }
    // A buffer's SaveToFile either raises or answers false for a file it could not write.
    bool SaveBufferFile(const std::string& path) override
    {
        if constexpr (std::same_as<decltype(buffer_->SaveToFile(path)), bool>) {
            return buffer_->SaveToFile(path);
        } else {
            buffer_->SaveToFile(path);
            return true;
        }
    }
    bool LoadBufferFile(const std::string& path) override { return buffer_->LoadFromFile(path); }
    void InitBufferInputs() override { buffer_->InitTransferRec(); }
    void InitBufferOptions() override { buffer_->InitOptionsRec(); }
    void ApplyBufferDefaults(bool local) override
    {
        if (local)
            buffer_->ApplyLocalDefaults();
        else
            buffer_->ApplyGlobalDefaults();
    }
    const void* CalculationSource() const override { return buffer_.get(); }
    // Asked of a buffer of its own that reads the same document, so that nothing the window holds or shows
    // changes; nothing to say where the buffer has no calculation of its own to ask.
    std::string CalculationRefusal(const std::string& path) const override
    {
        if constexpr (requires(Buffer& b) { b.Calculate(); }) {
            Buffer trial;
            try {
                if (!trial.LoadFromFile(path))
                    return {};
            } catch (const std::exception&) {
                return {};
            }
            try {
                trial.Calculate();
            } catch (const std::exception& e) {
                return e.what();
            }
        }
        return {};
    }
    void StartFromOther(const void* other) override
    {
        if constexpr (requires(Buffer& b) { b.StartFrom(b); })
            buffer_->StartFrom(*static_cast<const Buffer*>(other));
    }
    void SetBufferTitle(const std::string& title) override { buffer_->SetTitle(title); }
};
