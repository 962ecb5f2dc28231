// Dialogs whose OK can refuse, and the standard open and save dialogs.
#include "platform/widgets/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/files.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"

namespace platform::ui {

void ModalDialog::accept()
{
    // Turns true only once commit() has returned. guarded() swallows a throw, SilentAbort
    // included, so this flag is the one sign left that the commit failed and the dialog must stay
    // open.
    bool ok = false;
    guarded(this, [&] {
        commit();
        ok = true;
    });
    if (ok)
        QDialog::accept();
}

QString ExecuteOpenDialog(QWidget* owner, const QString& ext, const QString& typeName, const QString& folder)
{
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A type name that already ends in its pattern ("SL Depreciation (*.sld)") is shown once, not twice.
    const QString pattern = QStringLiteral("(*.") + ext + QStringLiteral(")");
    // With ext "sld", a typeName of "SL Depreciation" becomes "SL Depreciation (*.sld)". The
    // pattern is compared without regard to case, so a name ending in "(*.SLD)" is left as it is.
    const QString filter = typeName.endsWith(pattern, Qt::CaseInsensitive) ? typeName : typeName + QLatin1Char(' ') + pattern;
    dialog.setNameFilters({filter,
                           QString::fromUtf8(_("All files")) + QStringLiteral(" (*)")});
    dialog.setDirectory(folder.isEmpty() ? QApplication::applicationDirPath() : folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString ExecuteSaveDialog(QWidget* owner, const QString& defaultExt, const QString& filter, const QString& folder,
                          const QString& initialName)
{
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    dialog.setDirectory(QDir(folder).exists() ? folder : QApplication::applicationDirPath());
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The extension is forced after the dialog has closed, so the path returned can differ from
    // the name the user typed or picked.
    return QString::fromStdString(
        files::ForceExtension(dialog.selectedFiles().first().toStdString(), defaultExt.toStdString()));
}

namespace {
// Holds the source in a function-local static, built on first use, so it can be set at any point
// of start-up. It stays empty until then, which is why dialogFolder() tests it before calling it.
std::function<QString()>& folderSource()
{
    static std::function<QString()> source;
    return source;
}
}  // namespace

void setDialogFolderSource(std::function<QString()> source) { folderSource() = std::move(source); }

QString dialogFolder()
{
    // The first pair of parentheses fetches the stored function, the second runs it. It is asked
    // again for each dialog, so a changed folder takes effect at the next one; an empty or
    // vanished folder gives the working folder.
    const QString folder = folderSource() ? folderSource()() : QString();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QDir::currentPath();
}

QString ExecuteExportDialog(QWidget* owner, const QString& title, const QString& proposedName, const QString& filters,
                            QString* chosenFilter)
{
    QFileDialog dialog(owner, title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filters);
    dialog.setDirectory(dialogFolder());
    // Only the last part of the name is kept, so "/tmp/Lease.pdf" proposes "Lease.pdf" and the
    // dialog stays in dialogFolder().
    if (!proposedName.isEmpty())
        dialog.selectFile(QFileInfo(proposedName).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Written only after a choice; on cancel the caller's string keeps its value.
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

}  // namespace platform::ui
