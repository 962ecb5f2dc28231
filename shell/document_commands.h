// The File commands of a document calculator window: Open (dialog, recent file, drop, start file), Save,
// Save As, the four recent-file items, the question about unsaved changes and the caption of the open
// document. The window supplies how its inputs reach the buffer and how the buffer reads and writes a file;
// this unit keeps the document state (document_state) consistent around them.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include "shell/document_state.h"
#include "shell/start_switches.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// An autosave a window's start could not read, moved aside (shell/unreadable_files.h) by the close that writes the
// user's work in its place, and said once where it went. False, and said, when it could not be moved: it stays as
// it is, and must not be written over.
bool KeepUnreadableAutosave(QWidget* window, const std::filesystem::path& autosave);

// The File menu of a document calculator: Open, Save, Save As, Print, the four recent files and Exit. The
// names and captions differ a little between the calculators' menus; the defaults are the common ones. The
// window's own items go in their places through the two hooks, or after the menu is built.
struct TFileMenu {
    QString caption = {};      // the menu's text; "File" when empty
    const char* openName = "mnuLoad";
    QString openCaption = {};  // "&Open..." when empty
    QKeySequence openKey = QKeySequence::Open;
    QKeySequence saveKey = QKeySequence::Save;
    QString saveCaption = {};   // "&Save" when empty
    QString saveAsHint = {};    // what Save As does, where the window says it
    QString printCaption = {};  // "&Print..." when empty
    QKeySequence printKey = QKeySequence::Print;
    QString exitCaption = {};   // "E&xit" when empty
    QKeySequence exitKey = {};
    QString separatorName = QStringLiteral("mniLine2");
    // The first file dropped on the window opens as a document; off for a window that reads drops itself.
    bool drop = true;
    // Runs before Open from the menu (an import mode is put back).
    std::function<void()> beforeOpen = {};
    // Runs before Save and Save As (an edit still being typed is taken); Save takes the inputs (the hooks'
    // getInputs) when none is given, Save As always takes them once a name was chosen.
    std::function<void()> beforeSave = {};
    // Runs after beforeSave before Save alone (a question that Save As does not ask).
    std::function<void()> beforeSaveCommand = {};
    std::function<void()> print = {};
    // Print stands on the File menu; a window that gives it a menu of its own (a Reports menu) leaves it off.
    bool printItem = true;
    // The window's own Open, Save and Save As in place of these commands (a window whose pages keep two kinds
    // of file); beforeOpen and beforeSave are then the window's to run.
    std::function<void()> open = {}, save = {}, saveAs = {};
    // The window's own items after Open, and after Save As.
    std::function<void(QMenu*)> afterOpen = {};
    std::function<void(QMenu*)> afterSaveAs = {};
};

class TDocumentCommands : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Screen values into the buffer, before every save.
        std::function<void()> getInputs;
        // Writes the document; false (or a throw) when it could not be written.
        std::function<bool(const std::string& path)> save;
        // Reads the document into the buffer and shows it; false when the file is not one the calculator
        // reads (the commands then say so), a throw for a coded error. Either way nothing may have changed.
        std::function<bool(const std::string& path)> load;
        // After a document was opened and the caption names it: what its opening leaves to say.
        std::function<void()> opened = {};
        // The asset text the proposed save name is made from; may be empty.
        std::function<std::string()> assetText;
        // The question about unsaved changes in the calculator's own words; the suite's when empty.
        QString saveQuestion;
        // The calculator's own message for a file it does not read (a dropped file of another kind); the
        // suite's "unsupported version" when empty.
        QString openError;
        // A window whose open asks and reports in words of its own opens a recent or dropped file itself;
        // OpenNamedFile when empty.
        std::function<void(const QString& path)> openNamed = {};
    };

    // Documents: a document changes the caption, the recent files and the autosave. Prompts: the files hold a
    // calculator's prompts and leave all three alone.
    enum class Mode { Documents, Prompts };

    // window: the calculator window (its caption changes with the document); title: the caption before
    // the document name - when empty, the calculator window's caption (title and instance number) at the
    // moment the document is named, so a window may create its commands before its caption is set.
    TDocumentCommands(QWidget* window, QString title, TDocumentKind kind, Hooks hooks,
                      const std::string& settingsFolder, TAppInfoXML* store, Mode mode = Mode::Documents);
    // The same with the kind's autosave folder.
    TDocumentCommands(QWidget* window, TDocumentKind kind, Hooks hooks, TAutosaveFolder autosave,
                      TAppInfoXML* store, Mode mode = Mode::Documents);

    // The folder of the kind's autosave (AutosaveFolder, shell/document_state.h).
    static std::string Folder(TAutosaveFolder where);

    // Builds the File menu on the bar (objectName mnuFile) over these commands; the recent items and (unless
    // the menu says otherwise) the drop are installed with it.
    QMenu* InstallFileMenu(QMenuBar* bar, const TFileMenu& menu);
    // The File menu's commands as InstallFileMenu made them, for a button or a hint of the window's that stands
    // for one of them, or a window that enables them or gives them its help topics; null before the menu is
    // built, and for an item it leaves off.
    struct FileItems {
        QPointer<QAction> open, save, saveAs, print, exit;
    };
    const FileItems& FileMenuItems() const { return fileItems_; }

    TDocumentState& State() { return state_; }
    const TDocumentState& State() const { return state_; }

    // Adds the separator and the four recent-file items (objectNames separatorName, mniFile1..mniFile4) to
    // the menu and shows them as the state stands.
    void InstallRecentItems(QMenu* fileMenu, const QString& separatorName = QStringLiteral("mniLine9"));
    // The first file dropped on the window opens through OpenNamedFile.
    void InstallDrop();

    // Save: Save As for an untitled or autosave document, else a save to the current file.
    bool SaveCommand();
    bool SaveToCurrent();
    // Save As with the proposed name; false when cancelled or failed.
    bool SaveAs();
    // The question before an open: false when the user cancelled or the wanted save did not succeed.
    bool AskToSave();
    // The question before the window closes; true when it may close.
    bool QueryClose();
    // Open with the dialog; the document loses its name when the dialog is closed without a file, and keeps it
    // when the file chosen is refused.
    void OpenWithDialog();
    // Open a named file after the save question; a missing file is reported.
    void OpenNamedFile(const QString& path);
    // Reads and shows a document; true when it was read.
    bool OpenFile(const QString& path);
    // File Import: the question before an open, then the open dialog for a file of the type (its extension, the
    // dialog's type name with its pattern), which is no document of the kind, and read. A file read stands for no
    // document (TDocumentState::Imported); one read refused (read says why) changes nothing. True when a file was
    // read.
    bool Import(const QString& ext, const QString& typeName, const std::function<bool(const std::string&)>& read);
    // A document the user handed over to a new window (named on the command line, dropped on the main
    // window): opened as File > Open opens it; one it cannot read, a folder in its place too, is refused in
    // the window's words with the file named, and nothing changes. True when it was opened.
    bool OpenHandedOver(const QString& path);
    // Writes the autosave document without touching caption, recent files or Modified; a failure is shown.
    // Nothing is written for prompt files.
    bool SaveAutosave();
    // The autosave document a new window starts from under "Last entered calculation", when there is one;
    // the recent files are read first. One it cannot read is left without a word, and the caption names no
    // document. True when it was opened.
    bool OpenAutosave();
    // The caption without a document name.
    QString Title() const;

    void MarkModified() { state_.SetModified(true); }
    // Refreshes the recent-file items after the list was read again.
    void RefreshRecentItems();

    // Tests answer the file dialogs: given the proposed name (empty for Open), the chosen path or empty.
    static void setDialogAnswer(std::function<QString(bool save, const QString& proposed)> answer);

signals:
    // The document was opened or saved under a name.
    void documentCommitted();

private:
    bool saveTo(const std::string& path);
    void openNamed(const QString& path);
    // nameTheFile: the refusal names the file also where the window's own words do not.
    bool openFile(const QString& path, bool nameTheFile);
    void refuse(const QString& path, bool nameTheFile);
    // The document is open or saved under the name, made absolute: caption, recent files, the next Save.
    void commit(const std::string& named);

    QPointer<QWidget> window_;
    QString title_;
    Mode mode_ = Mode::Documents;
    TDocumentState state_;
    Hooks hooks_;
    QPointer<QAction> separator_;
    std::array<QPointer<QAction>, TDocumentState::kRecentCount> items_;
    FileItems fileItems_;
};
