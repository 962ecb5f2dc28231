// Dialogs: one whose OK can refuse, and the standard open and save dialogs.
#pragma once

#include <functional>

#include <QDialog>
#include <QString>

namespace platform::ui {

// A dialog whose OK runs commit() under the guard: a throw keeps the dialog open with its values.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    void accept() override;

protected:
    virtual void commit() {}
};

// The standard open dialog: the chosen file or empty. ext at most 3 characters, no dot.
QString ExecuteOpenDialog(QWidget* owner, const QString& ext, const QString& typeName, const QString& folder);
// The standard save dialog: the chosen name with the default extension forced, or empty when cancelled.
QString ExecuteSaveDialog(QWidget* owner, const QString& defaultExt, const QString& filter, const QString& folder,
                          const QString& initialName);

// The folder a file dialog starts in when its caller knows of none (the previews' PDF and export
// dialogs): what the program named with setDialogFolderSource (its data folder), else the working folder.
void setDialogFolderSource(std::function<QString()> source);
QString dialogFolder();
// A save dialog for a file the program writes but never reads back (a PDF, an export), starting in
// dialogFolder() with the proposed name (a bare name, or empty). filters as QFileDialog's; chosenFilter
// receives the filter the user picked. The chosen path, or empty when cancelled.
QString ExecuteExportDialog(QWidget* owner, const QString& title, const QString& proposedName, const QString& filters,
                            QString* chosenFilter = nullptr);

}  // namespace platform::ui
