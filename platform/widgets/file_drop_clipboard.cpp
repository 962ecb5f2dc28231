// Files dropped on a widget, and the clipboard's text.
#include "platform/widgets/file_drop_clipboard.h"

#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "platform/widgets/error_guard.h"

namespace platform::ui {

namespace {

// Belongs to the widget it watches, as its child object, so the callback lives until the widget is
// destroyed.
class DropFilter : public QObject {
public:
    DropFilter(QObject* parent, std::function<void(const QString&)> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter) {
            auto* e = static_cast<QDragEnterEvent*>(event);
            // Links of every kind are accepted here, web addresses too; whether one is a local
            // file is settled at the drop.
            if (e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            const QList<QUrl> urls = e->mimeData()->urls();
            e->acceptProposedAction();
            // Of a web link followed by two files, only the first file reaches fn_; with no local
            // file among them the drop is consumed and nothing is called.
            for (const QUrl& url : urls)
                if (url.isLocalFile()) {
                    QString path = url.toLocalFile();
                    guarded(qobject_cast<QWidget*>(watched), [&] { fn_(path); });
                    break;
                }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QString&)> fn_;
};

}  // namespace

void FileDrop::install(QWidget* widget, std::function<void(const QString&)> fn)
{
    widget->setAcceptDrops(true);
    // Each call adds another filter. Qt asks the one installed last first, and since it consumes
    // the drop, a second install on the same widget silences the earlier callback.
    widget->installEventFilter(new DropFilter(widget, std::move(fn)));
}

void Clipboard::setText(const std::string& text)
{
    QClipboard* clip = QApplication::clipboard();
    clip->clear();
    clip->setText(QString::fromStdString(text));
}

// Text passes as UTF-8 in both directions; a clipboard holding no text gives an empty string.
std::string Clipboard::text() { return QApplication::clipboard()->text().toStdString(); }

}  // namespace platform::ui
