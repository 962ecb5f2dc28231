// File commands of the document calculators.
#include "shell/document_commands.h"

#include <filesystem>

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "core/common_types_texts.h"
#include "documents/document_fields.h"
#include "documents/document_frame.h"
#include "platform/files.h"
#include "platform/intl.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/calculator_window.h"
#include "shell/unreadable_files.h"

using platform::ui::Box;
using platform::ui::BusyCursor;
using platform::ui::q;

namespace {

// A function-local static, so it is built on first use and one answer serves every window of the
// program. While it is empty, the real dialogs are shown.
std::function<QString(bool, const QString&)>& dialogAnswer()
{
    static std::function<QString(bool, const QString&)> answer;
    return answer;
}

// The documents' dialogs open where the settings name, as the autosaves kept with the documents lie.
QString dataFolder() { return q(AutosaveFolder(TAutosaveFolder::Data).string()); }

// The previews' PDF and export dialogs start where the documents' dialogs do.
const bool kDialogFolderNamed = (platform::ui::setDialogFolderSource(dataFolder), true);

}  // namespace

// Returns true once the unreadable file has been set aside under another name and the user told of
// it, and false when that threw. The caller learns from false that the file still lies at its old
// place.
bool KeepUnreadableAutosave(QWidget* window, const std::filesystem::path& autosave)
{
    try {
        const std::filesystem::path kept = KeepUnreadableAside(autosave);
        platform::ui::ask(window, Box::Information,
                          q(_("The last calculation's file could not be read when this window opened. It is kept, "
                              "as it was, under the name:")) +
                              QStringLiteral("\r\n\r\n") + q(kept.string()));
        return true;
    } catch (const std::exception& e) {
        // Left where it is, it is not written over: the user's work goes only where he saves it.
        platform::ui::showErrorText(window, q(_("The last calculation's file could not be read and could not be "
                                                "kept aside, so this window's work was not saved in its place:")) +
                                                QStringLiteral("\r\n\r\n") + q(e.what()));
        return false;
    }
}

// The function given stands in for the file dialogs of SaveAs(), OpenWithDialog() and Import().
// Its first argument is true for saving and false for opening, its second the proposed name, empty
// when opening. An empty answer counts as a cancelled dialog, and setting an empty function brings
// the real dialogs back.
void TDocumentCommands::setDialogAnswer(std::function<QString(bool, const QString&)> answer)
{
    dialogAnswer() = std::move(answer);
}

// The window is also the QObject parent, so it deletes this object with itself, and the hooks may
// refer to the window's own parts as long as it lives.
TDocumentCommands::TDocumentCommands(QWidget* window, QString title, TDocumentKind kind, Hooks hooks,
                                     const std::string& settingsFolder, TAppInfoXML* store, Mode mode)
    : QObject(window), window_(window), title_(std::move(title)), mode_(mode),
      state_(std::move(kind), settingsFolder, store), hooks_(std::move(hooks))
{
}

// Leaves the title empty, which makes Title() ask the window each time instead of holding a fixed
// text.
TDocumentCommands::TDocumentCommands(QWidget* window, TDocumentKind kind, Hooks hooks, TAutosaveFolder autosave,
                                     TAppInfoXML* store, Mode mode)
    : TDocumentCommands(window, QString(), std::move(kind), std::move(hooks), Folder(autosave), store, mode)
{
}

std::string TDocumentCommands::Folder(TAutosaveFolder where) { return AutosaveFolder(where).string(); }

// The first source that applies wins: the title given at construction, then a calculator window's
// caption, then the plain window title. It is empty once the window is gone.
QString TDocumentCommands::Title() const
{
    if (!title_.isEmpty())
        return title_;
    if (const auto* calculator = qobject_cast<const TCalculatorWindow*>(window_.data()))
        return calculator->Caption();
    return window_ ? window_->windowTitle() : QString();
}

// Builds the menu from top to bottom, so the order of the calls is the order of the items;
// afterOpen and afterSaveAs let the caller add its own items at those places. A command supplied
// in m replaces the default one entirely, its "before" callbacks included.
QMenu* TDocumentCommands::InstallFileMenu(QMenuBar* bar, const TFileMenu& m)
{
    QMenu* file = bar->addMenu(m.caption.isEmpty() ? QString::fromUtf8(_("File")) : m.caption);
    file->setObjectName(QStringLiteral("mnuFile"));
    // Captures by reference, which is sound only because it is called while this method runs. What
    // a menu item needs later must be copied into fn.
    auto action = [&](const char* name, const QString& caption, const QKeySequence& key, std::function<void()> fn) {
        return platform::ui::addGuardedAction(file, window_, name, caption, key, std::move(fn));
    };
    auto text = [](const QString& given, TCommonText fallback) { return given.isEmpty() ? q(CommonText(fallback)) : given; };
    // The callbacks are copied out of m, since m is only a reference and the item may be triggered
    // long after the caller's structure has gone.
    fileItems_.open = action(m.openName, text(m.openCaption, TCommonText::OpenDialog), m.openKey,
           m.open ? m.open : std::function<void()>([this, before = m.beforeOpen] {
               if (before)
                   before();
               OpenWithDialog();
           }));
    if (m.afterOpen)
        m.afterOpen(file);
    // beforeSave takes the place of the getInputs hook, whereas beforeSaveCommand runs in addition
    // to either. Both come before SaveCommand(), because saving to a known file does not collect
    // the inputs itself.
    fileItems_.save = action("mnuSave", text(m.saveCaption, TCommonText::Save), m.saveKey,
           m.save ? m.save : std::function<void()>([this, before = m.beforeSave, beforeCommand = m.beforeSaveCommand] {
               if (before)
                   before();
               else if (hooks_.getInputs)
                   hooks_.getInputs();
               if (beforeCommand)
                   beforeCommand();
               SaveCommand();
           }));
    // No getInputs here when beforeSave is missing: SaveAs() calls that hook itself once a name
    // has been chosen.
    QAction* saveAs = fileItems_.saveAs = action("mniSaveAs", QString::fromUtf8(_("Save &As...")), QKeySequence(),
           m.saveAs ? m.saveAs : std::function<void()>([this, before = m.beforeSave] {
               if (before)
                   before();
               SaveAs();
           }));
    saveAs->setToolTip(m.saveAsHint);
    saveAs->setStatusTip(m.saveAsHint);
    // Qt menus do not show tool tips unless told to, and an action without one would offer its own
    // caption, so they are switched on only when there is a hint.
    file->setToolTipsVisible(!m.saveAsHint.isEmpty());
    if (m.afterSaveAs)
        m.afterSaveAs(file);
    if (m.printItem)
        fileItems_.print = action("mnuPrint", text(m.printCaption, TCommonText::PrintDialog), m.printKey, m.print);
    InstallRecentItems(file, m.separatorName);
    file->addSeparator();
    // Closes the window rather than quitting the application, so the window's own close handling
    // still runs and may refuse.
    fileItems_.exit = action("mnuExit", text(m.exitCaption, TCommonText::Exit), m.exitKey, [this] {
        if (window_)
            window_->close();
    });
    if (m.drop)
        InstallDrop();
    return file;
}

// Makes a fixed set of items once; afterwards only their texts and visibility change. Each item
// keeps its slot number, not a path, so it opens whatever the list holds in that slot when it is
// clicked.
void TDocumentCommands::InstallRecentItems(QMenu* fileMenu, const QString& separatorName)
{
    separator_ = fileMenu->addSeparator();
    separator_->setObjectName(separatorName);
    for (int i = 0; i < TDocumentState::kRecentCount; ++i) {
        QAction* item = fileMenu->addAction(QString());
        item->setObjectName(QStringLiteral("mniFile%1").arg(i + 1));
        connect(item, &QAction::triggered, this, [this, i] {
            platform::ui::guarded(window_, [&] {
                // A copy, not a reference: opening the file commits it to state_, which may change
                // the list while the name is still in use.
                const std::string name = state_.Recent()[i];
                if (!name.empty())
                    openNamed(q(name));
            });
        });
        items_[i] = item;
    }
    // The recent files are the kind's: every window of it lists them, however it started, and as another
    // window of the kind left them when the menu opens.
    state_.LoadRecent();
    RefreshRecentItems();
    connect(fileMenu, &QMenu::aboutToShow, this, [this] {
        state_.LoadRecent();
        RefreshRecentItems();
    });
}

// Also called from commit() and OpenAutosave(), which may run in a window without a file menu,
// hence the checks for missing items and separator. For example, the path "A&B" in slot 0 gets the
// text "1. A&&B" and is displayed as "1. A&B".
void TDocumentCommands::RefreshRecentItems()
{
    bool any = false;
    for (int i = 0; i < TDocumentState::kRecentCount; ++i) {
        if (!items_[i])
            continue;
        const std::string& name = state_.Recent()[i];
        // "&&" keeps an ampersand of the path from becoming an accelerator.
        items_[i]->setText(QStringLiteral("%1. ").arg(i + 1) + q(name).replace('&', QStringLiteral("&&")));
        // Empty slots stay in the menu but hidden, and the separator shows only if at least one
        // slot is filled.
        items_[i]->setVisible(!name.empty());
        any = any || !name.empty();
    }
    if (separator_)
        separator_->setVisible(any);
}

void TDocumentCommands::InstallDrop()
{
    platform::ui::FileDrop::install(window_, [this](const QString& path) {
        platform::ui::guarded(window_, [&] { openNamed(path); });
    });
}

// Common way in for recent items and dropped files. With the openNamed hook set, neither the
// question about unsaved changes nor the file check of OpenNamedFile() takes place here.
void TDocumentCommands::openNamed(const QString& path)
{
    if (hooks_.openNamed)
        hooks_.openNamed(path);
    else
        OpenNamedFile(path);
}

// Writes the document through the save hook and reports a failure itself, so callers only pass the
// result on. A missing hook counts as a failure. Neither the current name nor the title is
// touched; that is left to commit().
bool TDocumentCommands::saveTo(const std::string& path)
{
    bool ok = false;
    // A writer that answers only that it wrote nothing: the file's own failure says which file and why.
    const platform::files::WriteFailureWatch failure;
    {
        // The inner block ends the busy cursor before the message box can appear, while the
        // failure watch outside it is still alive to supply the text.
        BusyCursor busy;
        ok = hooks_.save && hooks_.save(path);
    }
    if (!ok)
        platform::ui::ask(window_, Box::Error,
                          QString::fromUtf8(_("The document could not be saved.")) + QStringLiteral("\r\n") +
                              (failure.Message().empty() ? q(path) : QString::fromStdString(failure.Message())));
    return ok;
}

// To be called only after a successful load or save, since it makes the file the current one.
void TDocumentCommands::commit(const std::string& named)
{
    // Kept by its whole name: a name relative to the folder the program started in would name another file
    // once the recent list is used from another start, and the list would hold one file under two names.
    const std::string path = platform::files::absolutePath(named).string();
    // In this mode only the name is recorded; window title and recent items stay as they are, but
    // the signal is still sent.
    if (mode_ == Mode::Prompts) {
        // The next Save goes to the same prompt file without asking.
        state_.Named(path);
        emit documentCommitted();
        return;
    }
    // Comes before the caption and the menu, as both are built from the state it updates.
    state_.Committed(path);
    if (window_)
        window_->setWindowTitle(q(state_.Caption(Title().toStdString())));
    RefreshRecentItems();
    emit documentCommitted();
}

bool TDocumentCommands::SaveCommand()
{
    if (state_.SaveNeedsName())
        return SaveAs();
    return SaveToCurrent();
}

// Returns false if the name dialog was cancelled or the writing failed. It saves the document as
// it stands, so callers collect the inputs first.
bool TDocumentCommands::SaveToCurrent()
{
    if (!state_.FileKnown())
        return SaveAs();
    const std::string path = state_.CurrentFile();
    if (!saveTo(path))
        return false;
    commit(path);
    return true;
}

bool TDocumentCommands::SaveAs()
{
    // The name is proposed from the asset text before the inputs are collected, which happens only
    // after the dialog.
    const QString proposed = q(state_.ProposedName(hooks_.assetText ? hooks_.assetText() : std::string()));
    QString name;
    if (dialogAnswer())
        name = dialogAnswer()(true, proposed);
    else
        name = platform::ui::ExecuteSaveDialog(window_, q(state_.Kind().ext), q(state_.SaveFilter()), dataFolder(),
                                               proposed);
    if (name.isEmpty())
        return false;
    // Done after the cancel check, so that giving up the dialog collects nothing, and before
    // saveTo(), so that the file gets the current inputs.
    if (hooks_.getInputs)
        hooks_.getInputs();
    const std::string path = name.toStdString();
    if (!saveTo(path))
        return false;
    commit(path);
    return true;
}

// True means the caller may go on and replace or close the document: nothing was modified, the
// user declined to save, or the save succeeded. Cancelling the question, cancelling the name
// dialog or a failed write gives false, and the caller must then stop.
bool TDocumentCommands::AskToSave()
{
    if (!state_.Modified())
        return true;
    const QString question =
        hooks_.saveQuestion.isEmpty() ? q(CommonText(TCommonText::MsgSaveChanges)) : hooks_.saveQuestion;
    const auto answer = platform::ui::ask(window_, Box::Warning, question,
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No)
        return true;
    if (hooks_.getInputs)
        hooks_.getInputs();
    return SaveCommand();
}

bool TDocumentCommands::QueryClose() { return AskToSave(); }

void TDocumentCommands::OpenWithDialog()
{
    if (!AskToSave())
        return;
    QString name;
    if (dialogAnswer())
        name = dialogAnswer()(false, QString());
    else
        name = platform::ui::ExecuteOpenDialog(window_, q(state_.Kind().ext), q(state_.Kind().description),
                                               dataFolder());
    if (name.isEmpty()) {
        // Nothing chosen: the next Save asks for a name.
        state_.ForgetName();
        return;
    }
    // A chosen file that is refused changes nothing, the open document's name neither.
    if (QFileInfo::exists(name))
        OpenFile(name);
}

// Reads a foreign file through the given reader instead of the load hook. There is no commit(), so
// the imported file does not become the current one and documentCommitted is not sent.
bool TDocumentCommands::Import(const QString& ext, const QString& typeName,
                               const std::function<bool(const std::string&)>& read)
{
    if (!AskToSave())
        return false;
    const QString name = dialogAnswer() ? dialogAnswer()(false, QString())
                                        : platform::ui::ExecuteOpenDialog(window_, ext, typeName, dataFolder());
    // The reader is not called when the dialog was cancelled, and Imported() is reached only if it
    // returned true.
    if (name.isEmpty() || !read(name.toStdString()))
        return false;
    state_.Imported();
    return true;
}

// Asks about unsaved changes before it looks at the path, so the invalid-file message comes after
// that question. A folder is turned away like a missing file.
void TDocumentCommands::OpenNamedFile(const QString& path)
{
    if (!AskToSave())
        return;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        platform::ui::ask(window_, Box::Information, q(CommonText(TCommonText::MsgInvalidFile)));
        return;
    }
    OpenFile(path);
}

bool TDocumentCommands::OpenFile(const QString& path) { return openFile(path, false); }

// Loads without asking about unsaved changes; callers that need the question put it first.
// nameTheFile matters only for the wording of a refusal.
bool TDocumentCommands::openFile(const QString& path, bool nameTheFile)
{
    const std::string name = path.toStdString();
    bool ok = false;
    // Cleared before the load so that a reason found by refuse() belongs to this file and not to
    // an earlier one.
    docfields::ClearRefusal();
    {
        BusyCursor busy;
        ok = hooks_.load && hooks_.load(name);
    }
    if (!ok) {
        refuse(path, nameTheFile);
        return false;
    }
    // The name is recorded before the opened hook runs, so the hook already sees the new document
    // as the current one.
    commit(name);
    if (hooks_.opened)
        hooks_.opened();
    return true;
}

// Picks the text in order: a recorded reason, then the general version message if the calculator
// has no openError, then openError. The first two always end with the path, the last only when
// nameTheFile is set.
void TDocumentCommands::refuse(const QString& path, bool nameTheFile)
{
    // A file too large or a value refused is said as such; another kind or version in the calculator's own
    // words where it has them.
    const std::string reason = docframe::RefusalReason(path.toStdString());
    const QString named = QStringLiteral(" ") + path;
    platform::ui::ask(window_, Box::Error,
                      !reason.empty()               ? q(reason) + named
                      : hooks_.openError.isEmpty() ? q(CommonText(TCommonText::MsgUnsupportedVersion)) + named
                                                   : hooks_.openError + (nameTheFile ? named : QString()));
}

// For a path that did not come from a dialog of this window. It does not ask about unsaved
// changes, and exceptions of the standard kind end here as a message and a false result.
bool TDocumentCommands::OpenHandedOver(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists()) {
        platform::ui::ask(window_, Box::Information, q(CommonText(TCommonText::MsgInvalidFile)));
        return false;
    }
    // A folder under a document's name is not read: it is no document of the window's.
    if (!file.isFile()) {
        refuse(path, true);
        return false;
    }
    bool ok = false;
    try {
        ok = openFile(path, true);
    } catch (const platform::ui::SilentAbort&) {
        // A silent abort is caught ahead of the general handler, so it ends the opening without a
        // message.
        ok = false;
    } catch (const std::exception& e) {
        // A coded error of the reader, said with the file it was met in: the user did not choose it here.
        platform::ui::showErrorText(window_, QString::fromUtf8(e.what()) + QStringLiteral(" ") + path);
    }
    return ok;
}

// Writes to the autosave name without commit(), so the current file, the title and the recent
// items stay as they were. In prompt mode nothing is written and the result is still true.
bool TDocumentCommands::SaveAutosave()
{
    if (mode_ == Mode::Prompts)
        return true;
    if (hooks_.getInputs)
        hooks_.getInputs();
    return saveTo(state_.AutosaveName());
}

// Loads the recent list first, so it is filled even when there is no autosave. False means that no
// document was loaded and the opened hook was not called.
bool TDocumentCommands::OpenAutosave()
{
    state_.LoadRecent();
    RefreshRecentItems();
    const QString path = q(state_.AutosaveName());
    if (!QFileInfo(path).isFile())
        return false;
    // An autosave that cannot be read leaves the window to its start, without a message.
    bool ok = false;
    // Covers the load alone; an exception from commit() or the opened hook still reaches the
    // caller.
    try {
        BusyCursor busy;
        ok = hooks_.load && hooks_.load(path.toStdString());
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok)
        return false;
    commit(path.toStdString());
    // A fixed title or a calculator's caption replaces the caption commit() has just built around
    // the file.
    if (window_)
        window_->setWindowTitle(Title());
    if (hooks_.opened)
        hooks_.opened();
    return true;
}
