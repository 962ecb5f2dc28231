/*
 * Takes an export from a proposed folder and name through the choice of path, the write and the
 * opening of the result. exportAndOpen runs these steps in that order and ends early when no path
 * is chosen or the write throws; openExported also works alone on a file already written. Two
 * replaceable functions kept in local statics stand in for the Save dialog and the desktop's
 * opener whenever they are set.
 */
#include "platform/widgets/export_place.h"

#include <QDesktopServices>
#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/files.h"
#include "platform/intl.h"
#include "platform/office/export_place.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"

namespace platform::ui {

namespace {

std::function<QString(const QString&, const QString&)>& chooser()
{
    static std::function<QString(const QString&, const QString&)> f;
    return f;
}

std::function<bool(const QUrl&)>& opener()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}

// Whether the desktop names a program for the file's type. Opening a file succeeds as soon as the opener
// starts, even when it then finds no program, so the question is asked first; when the desktop has no
// way to answer it, opening decides.
bool desktopHasProgramFor(const QString& path)
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(path).name()});
    // Blocks the caller for up to 3 seconds, plus one more for a killed process to end. A query
    // that cannot start or does not finish in time counts as yes.
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
        return true;
    }
    // Only exit code 0 with nothing but blanks printed means that no program is set; a failed
    // query leaves the decision to the opening.
    return process.exitCode() != 0 || !process.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

void setExportPathChooser(std::function<QString(const QString&, const QString&)> f) { chooser() = std::move(f); }
void setExportOpener(std::function<bool(const QUrl&)> f) { opener() = std::move(f); }

QString exportAndOpen(QWidget* owner, const ExportRequest& request, const std::function<void(const std::string&)>& write)
{
    const auto fallbackFolder = files::documentsFolder().empty() ? QDir::homePath().toStdString()
                                                                : files::documentsFolder().string();
    const QString folder = QString::fromStdString(
        office::exportFolder(request.folder.toStdString(), fallbackFolder).string());
    const QString name = QString::fromStdString(office::proposedExportName(
        request.label.toStdString(), request.fallbackName.toStdString(), request.extension.toStdString()));
    // A chooser's answer is used exactly as given; the forced extension comes from
    // ExecuteSaveDialog alone.
    const QString path = chooser() ? chooser()(folder, name)
                                   : ExecuteSaveDialog(owner, request.extension, request.filter, folder, name);
    if (path.isEmpty())
        return {};
    bool written = false;
    // The busy cursor lives inside the guarded work, so unwinding removes it before the error box
    // appears. written stays false after a throw, and nothing is opened.
    guarded(owner, [&] {
        BusyCursor busy;
        write(path.toStdString());
        written = true;
    });
    if (!written)
        return {};
    openExported(owner, path);
    return path;
}

void openExported(QWidget* owner, const QString& path)
{
    const QUrl url = QUrl::fromLocalFile(path);
    // A set opener replaces both the question and the opening. Without one, the file is handed to
    // the desktop only if the question was answered yes.
    const bool opened = opener() ? opener()(url) : desktopHasProgramFor(path) && QDesktopServices::openUrl(url);
    if (!opened)
        ask(owner, Box::Information,
            QString::fromUtf8(_("No program is set up to open this kind of file. It was saved as:\n%1"))
                .arg(QDir::toNativeSeparators(path)));
}

}  // namespace platform::ui
