// Dialogs: one whose OK can refuse, and the standard open and save dialogs.
#pragma once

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

}  // namespace platform::ui
