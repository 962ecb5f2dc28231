// The one place every spreadsheet and word-processor export goes: a Save dialog in the default folder
// proposing the schedule's label, the file written whole, then opened with the desktop's program for it.
#pragma once

#include <functional>
#include <string>

#include <QString>

class QUrl;
class QWidget;

namespace platform::ui {

struct ExportRequest {
    QString folder;     // the "DefaultDirectory" setting
    QString label;      // the schedule's label, proposed as the file name
    QString fallbackName;  // the name proposed when the label gives none
    QString extension;  // "xlsx" or "docx"
    QString filter;     // the dialog's filter, such as "Excel workbooks (*.xlsx)"
};

// Asks for the file, runs write(path) and opens the result. A failed write is shown in the system's words
// and nothing is opened; returns the path written, empty when cancelled or failed.
QString exportAndOpen(QWidget* owner, const ExportRequest& request, const std::function<void(const std::string&)>& write);

// Opens a written file with the desktop's program for its type; when there is none, says where it is.
void openExported(QWidget* owner, const QString& path);

// Tests answer the Save dialog and stand in for the desktop's opener.
void setExportPathChooser(std::function<QString(const QString& folder, const QString& proposedName)> chooser);
void setExportOpener(std::function<bool(const QUrl&)> opener);

}  // namespace platform::ui
