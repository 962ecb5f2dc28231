// The File commands of a document calculator window: Open (dialog, recent file, drop, start file), Save,
// Save As, the four recent-file items, the question about unsaved changes and the caption of the open
// document. The window supplies how its inputs reach the buffer and how the buffer reads and writes a file;
// this unit keeps the document state (document_state) consistent around them.
#pragma once

#include <array>
#include <functional>
#include <string>

#include <QObject>
#include <QPointer>
#include <QString>

#include "shell/document_state.h"

class QAction;
class QMenu;
class QWidget;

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
        // The asset text the proposed save name is made from; may be empty.
        std::function<std::string()> assetText;
        // The question about unsaved changes in the calculator's own words; the suite's when empty.
        QString saveQuestion;
    };

    // window: the calculator window (its caption changes with the document); title: the caption before
    // the document name.
    TDocumentCommands(QWidget* window, QString title, TDocumentKind kind, Hooks hooks,
                      const std::string& settingsFolder, TAppInfoXML* store);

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
    // Open with the dialog; the document loses its name once the dialog was shown.
    void OpenWithDialog();
    // Open a named file after the save question; a missing file is reported.
    void OpenNamedFile(const QString& path);
    // Reads and shows a document; true when it was read.
    bool OpenFile(const QString& path);
    // Writes the autosave document without touching caption, recent files or Modified; a failure is shown.
    bool SaveAutosave();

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
    void commit(const std::string& path);

    QPointer<QWidget> window_;
    QString title_;
    TDocumentState state_;
    Hooks hooks_;
    QPointer<QAction> separator_;
    std::array<QPointer<QAction>, TDocumentState::kRecentCount> items_;
};
