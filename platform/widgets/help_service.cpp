// Help topics in a small help window.
#include "platform/widgets/help_service.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextStream>
#include <QUrl>

#include "platform/intl.h"
#include "platform/widgets/window_behaviour.h"

namespace platform::ui {


HelpService& HelpService::instance()
{
    static HelpService service;
    return service;
}

HelpService::HelpService()
{
    QStringList bases;
    // An explicit resource folder (set by tests and by running from a source tree) comes first.
    if (qEnvironmentVariableIsSet("TALLYRA_RESOURCE_DIR"))
        bases << qEnvironmentVariable("TALLYRA_RESOURCE_DIR") + QStringLiteral("/help");
    for (const QString& base : bases + QStringList{QApplication::applicationDirPath() + QStringLiteral("/help"),
                                QStringLiteral(TALLYRA_SHAREDIR) + QStringLiteral("/help")}) {
        QFile map(base + QStringLiteral("/contexts.txt"));
        if (!map.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        folder_ = base;
        QTextStream in(&map);
        while (!in.atEnd()) {
            QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            int eq = line.indexOf('=');
            bool ok = false;
            int id = line.left(eq).trimmed().toInt(&ok);
            QString file = line.mid(eq + 1).trimmed();
            // Topic names stay inside the help folder.
            if (ok && eq > 0 && !file.contains(QStringLiteral("..")) && !file.contains('/'))
                contexts_[id] = file;
        }
        break;
    }
}

QString HelpService::topicFile(int context) const
{
    if (folder_.isEmpty())
        return {};
    auto it = contexts_.find(context);
    if (it == contexts_.end())
        it = contexts_.find(0);
    return it == contexts_.end() ? QString() : folder_ + '/' + it->second;
}

void HelpService::show(const QString& file)
{
    if (file.isEmpty())
        return;
    if (!browser_) {
        browser_ = new QTextBrowser;
        browser_->setAttribute(Qt::WA_DeleteOnClose);
        browser_->setObjectName(QStringLiteral("frmHelp"));
        browser_->setWindowTitle(QString::fromUtf8(_("Tallyra! Help")));
        browser_->setOpenLinks(true);
        browser_->setSearchPaths({folder_});
        browser_->resize(560, 520);
    }
    browser_->setSource(QUrl::fromLocalFile(file));
    browser_->show();
    browser_->raise();
}

void HelpService::showContext(int context) { show(topicFile(context)); }

void HelpService::showKeyword(const QString& keyword)
{
    // Keywords are the topic file names' stems; unknown ones open the contents.
    QString file = folder_ + '/' + keyword.toLower().simplified().replace(' ', '_') + QStringLiteral(".html");
    show(QFile::exists(file) && !keyword.contains('/') ? file : topicFile(0));
}

void HelpService::showContents() { show(topicFile(0)); }

void HelpService::closeAll()
{
    if (browser_)
        browser_->close();
}

void HelpService::installF1(QWidget* window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] {
        QWidget* focus = QApplication::focusWidget();
        HelpService::instance().showContext(helpContextOf(focus && window->isAncestorOf(focus) ? focus : window));
    });
}

}  // namespace platform::ui
