// Help topics in a small help window.
#include "platform/widgets/help_service.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>

#include "platform/intl.h"
#include "platform/widgets/window_behaviour.h"

namespace platform::ui {

namespace {

// Moves the help window out of a modal dialog's family when the dialog goes, so it outlives the dialog.
class ModalWatch : public QObject {
public:
    // As a child of the dialog the watch cannot outlive it. The help window can be closed and
    // destroyed earlier, so it is held by a QPointer, which then reads as null.
    ModalWatch(QWidget* modal, QWidget* help) : QObject(modal), help_(help) { modal->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Hiding comes before the dialog's destruction, which would delete the help window along
        // with its other children. A help window that has since moved to another parent is left
        // alone.
        if (event->type() == QEvent::Hide && help_ && help_->parentWidget() == watched) {
            // Position and visibility are read first because setParent() hides the window and may
            // move it.
            const QRect geometry = help_->geometry();
            const bool visible = help_->isVisible();
            help_->setParent(nullptr, Qt::Window);
            help_->setGeometry(geometry);
            help_->setVisible(visible);
            // Clearing the mark lets show() set a new watch if the same dialog is shown again. The
            // watch is still running its own filter here, hence deleteLater() rather than delete.
            watched->setProperty("helpWatched", false);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> help_;
};

}  // namespace


HelpContexts ReadHelpContexts(const QString& folder)
{
    HelpContexts read;
    QFile map(folder + QStringLiteral("/contexts.txt"));
    if (!map.open(QIODevice::ReadOnly | QIODevice::Text))
        return read;
    // Set as soon as the map opens, even if no line in it proves usable. A folder without a
    // readable map returns above, before its pages are looked at.
    read.found = true;
    // Topic names stay inside the help folder.
    const auto inFolder = [](const QString& file) {
        return !file.isEmpty() && !file.contains(QStringLiteral("..")) && !file.contains('/');
    };
    QTextStream in(&map);
    while (!in.atEnd()) {
        QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        int eq = line.indexOf('=');
        bool ok = false;
        // "12 = page.html#rates" gives id 12, page "page.html" and anchor "rates". A line "12"
        // without "=" still parses as a number, because left(-1) is the whole line; the eq > 0
        // test below rejects it.
        int id = line.left(eq).trimmed().toInt(&ok);
        QString file = line.mid(eq + 1).trimmed();
        // "page.html#section" opens the page at that section.
        const qsizetype hash = file.indexOf('#');
        const QString anchor = hash < 0 ? QString() : file.mid(hash + 1);
        if (hash >= 0)
            file.truncate(hash);
        if (ok && eq > 0 && inFolder(file)) {
            // When the map lists an id twice, the later line's page replaces the earlier one.
            read.pages[id] = file;
            if (!anchor.isEmpty())
                read.anchors[id] = anchor;
        }
    }
    // A page may name its own contexts in its head, so that a new window's topic is its page alone; a context the
    // map gives keeps the map's page.
    static const QRegularExpression declared(
        QStringLiteral("<meta\\s+name=\"help-context\"\\s+content=\"([0-9 ]+)\""),
        QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder);
    // Sorted by name, so when two pages declare the same context the first in name order gets it
    // on every run.
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile page(dir.filePath(name));
        if (!inFolder(name) || !page.open(QIODevice::ReadOnly))
            continue;
        // Only the first 4096 bytes are searched, so the tag must stand near the top, with name
        // before content. A content of "12 40" claims both contexts for the page; a second such
        // tag is not read.
        const auto m = declared.match(QString::fromUtf8(page.read(4096)));
        if (!m.hasMatch())
            continue;
        for (const QString& number : m.captured(1).split(' ', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int id = number.toInt(&ok);
            if (ok)
                read.pages.emplace(id, name);
        }
    }
    return read;
}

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
        // The first folder whose map opens supplies everything; folders are not merged. If none
        // does, folder_ stays empty, topicFile() returns nothing and show() does nothing.
        HelpContexts read = ReadHelpContexts(base);
        if (!read.found)
            continue;
        folder_ = base;
        contexts_ = std::move(read.pages);
        anchors_ = std::move(read.anchors);
        break;
    }
}

QString HelpService::topicFile(int context) const
{
    if (folder_.isEmpty())
        return {};
    auto it = contexts_.find(context);
    // An unknown context falls back to context 0, the contents page. If the map has no 0 either,
    // the result is empty.
    if (it == contexts_.end())
        it = contexts_.find(0);
    return it == contexts_.end() ? QString() : folder_ + '/' + it->second;
}

int HelpService::topicContextOf(const QWidget* widget) const
{
    // The nearest widget with a context that has a topic wins, so a field's own help comes before
    // its dialog's. An unset property reads as 0 and is passed over; 0 at the end stands for the
    // contents.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        int c = w->property("helpContext").toInt();
        if (c != 0 && hasTopic(c))
            return c;
    }
    return 0;
}

const std::vector<HelpService::TopicText>& HelpService::topicTexts() const
{
    if (topicTextsRead_ || folder_.isEmpty())
        return topicTexts_;
    // Set before the reading, so the pages are read once, at the first search; pages changed later
    // are not noticed while the program runs.
    topicTextsRead_ = true;
    // The dot does not match a line break, so a title split over lines is not found and the file
    // name is shown in its place.
    static const QRegularExpression titleTag(QStringLiteral("<title>(.*?)</title>"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder_);
    for (const QString& name : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Reads at most 1 << 20 = 1,048,576 bytes of a page; text beyond that cannot be found by a
        // search.
        const QString html = QString::fromUtf8(f.read(1 << 20));
        const auto m = titleTag.match(html);
        // Passing the title through fromHtml() turns entities into characters, so "Profit &amp;
        // Loss" is listed as "Profit & Loss". The same step strips the tags from the body, so a
        // search does not match markup.
        topicTexts_.push_back({{m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText() : name, name},
                               QTextDocumentFragment::fromHtml(html).toPlainText()});
    }
    std::sort(topicTexts_.begin(), topicTexts_.end(), [](const TopicText& a, const TopicText& b) {
        return QString::localeAwareCompare(a.topic.title, b.topic.title) < 0;
    });
    return topicTexts_;
}

std::vector<HelpService::Topic> HelpService::search(const QString& query) const
{
    std::vector<Topic> found;
    const QStringList words = query.simplified().split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return found;
    for (const TopicText& t : topicTexts()) {
        // Every word must occur, in any order and also inside longer words: "rent" finds
        // "current". The results keep the title order of topicTexts().
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString& w) { return t.text.contains(w, Qt::CaseInsensitive); }))
            found.push_back(t.topic);
    }
    return found;
}

void HelpService::showSearch(QWidget* owner)
{
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("frmTopicSearch"));
    dialog.setWindowTitle(QString::fromUtf8(_("Topic Search")));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QString::fromUtf8(_("Type the words to find:")), &dialog));
    auto* words = new QLineEdit(&dialog);
    words->setObjectName(QStringLiteral("edtSearch"));
    layout->addWidget(words);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("lstTopics"));
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    QPushButton* display = buttons->addButton(QString::fromUtf8(_("&Display")), QDialogButtonBox::AcceptRole);
    display->setObjectName(QStringLiteral("btnDisplay"));
    layout->addWidget(buttons);
    auto refill = [this, words, list, display] {
        list->clear();
        for (const Topic& t : search(words->text())) {
            auto* item = new QListWidgetItem(t.title, list);
            // The row carries its file name, since two topics may share a title and the title
            // alone could not tell them apart.
            item->setData(Qt::UserRole, t.file);
        }
        if (list->count() > 0)
            list->setCurrentRow(0);
        display->setEnabled(list->count() > 0);
    };
    // Run once before the signals are connected, so that Display starts disabled while the search
    // box is empty.
    refill();
    QObject::connect(words, &QLineEdit::textChanged, &dialog, refill);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(380, 340);
    // exec() has hidden this dialog by now, so show() no longer meets it as the active modal one
    // and does not tie the help window to an object about to be destroyed.
    if (dialog.exec() == QDialog::Accepted && list->currentItem())
        show(folder_ + '/' + list->currentItem()->data(Qt::UserRole).toString());
}

QString HelpService::topicAnchor(int context) const
{
    const auto it = anchors_.find(context);
    return it == anchors_.end() ? QString() : it->second;
}

void HelpService::show(const QString& file, const QString& anchor)
{
    if (file.isEmpty())
        return;
    // A modal dialog blocks every window outside it: help asked for from one joins that dialog's window
    // family, so that it takes input beside it, and stands alone again once the dialog is gone.
    QWidget* modal = QApplication::activeModalWidget();
    // Moves an open help window into the family of the dialog now asking. The new parent hides it,
    // so its geometry is put back here and show() below makes it visible again.
    if (browser_ && modal && browser_->parentWidget() != modal) {
        const QRect geometry = browser_->geometry();
        browser_->setParent(modal, Qt::Window);
        browser_->setGeometry(geometry);
    }
    if (!browser_) {
        browser_ = new QTextBrowser(modal);
        browser_->setWindowFlag(Qt::Window);
        browser_->setAttribute(Qt::WA_DeleteOnClose);
        browser_->setObjectName(QStringLiteral("frmHelp"));
        browser_->setWindowTitle(QString::fromUtf8(_("Tallyra! Help")));
        browser_->setOpenLinks(true);
        browser_->setSearchPaths({folder_});
        browser_->resize(560, 520);
    }
    // The property on the dialog keeps it to one watch, however often help is asked for from it.
    if (modal && browser_->parentWidget() == modal && !modal->property("helpWatched").toBool()) {
        modal->setProperty("helpWatched", true);
        new ModalWatch(modal, browser_);
    }
    // The anchor is set as the URL's fragment and not appended to the path, where fromLocalFile()
    // would take "#" for part of the file name.
    QUrl url = QUrl::fromLocalFile(file);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    browser_->setSource(url);
    browser_->show();
    browser_->raise();
}

// The anchor goes along only when the context has its own topic; after a fall back to the contents
// it would point into the wrong page.
void HelpService::showContext(int context) { show(topicFile(context), hasTopic(context) ? topicAnchor(context) : QString()); }

void HelpService::nameTopic(QWidget* window, int context, const QString& file)
{
    // The property holds a whole map, so it is read, extended and written back; names given
    // earlier for other contexts remain, and the same context is replaced. Keys are decimal
    // strings because a QVariantMap takes only strings.
    QVariantMap named = window->property("helpTopics").toMap();
    named.insert(QString::number(context), file);
    window->setProperty("helpTopics", named);
}

QString HelpService::topicFileFor(const QWidget* widget, int context) const
{
    const QString key = QString::number(context);
    for (const QWidget* w = widget; w && !folder_.isEmpty(); w = w->parentWidget()) {
        // A named page that is missing or refused does not end the search: the parents are tried
        // up to and including the window, and then the general map decides.
        const QString file = w->property("helpTopics").toMap().value(key).toString();
        // Named pages stay inside the help folder too.
        if (!file.isEmpty() && !file.contains('/') && !file.contains(QStringLiteral("..")) &&
            QFile::exists(folder_ + '/' + file))
            return folder_ + '/' + file;
        // A dialog keeps its own pages, whoever owns it.
        if (w->isWindow())
            break;
    }
    return topicFile(context);
}

void HelpService::showContextFor(const QWidget* widget, int context)
{
    const QString file = topicFileFor(widget, context);
    // Anchors belong to the pages of the general map, so one is used only when the page found is
    // that very page, not a page a window named for itself.
    show(file, file == topicFile(context) && hasTopic(context) ? topicAnchor(context) : QString());
}

void HelpService::showKeyword(const QString& keyword)
{
    // Keywords are the topic file names' stems; unknown ones open the contents.
    QString file = folder_ + '/' + keyword.toLower().simplified().replace(' ', '_') + QStringLiteral(".html");
    // "Straight  Line" looks for "straight_line.html": lower case, runs of blanks reduced to one,
    // then underscores. A keyword with a slash goes to the contents even if such a file exists.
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
    // A second F1 shortcut on the window would make the key ambiguous, and then neither opens anything.
    for (const QShortcut* s : window->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly))
        if (s->key() == QKeySequence(Qt::Key_F1))
            return;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F1), window);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, [window] {
        // Focus is read when the key is pressed, so the topic follows the field in use. Without
        // focus inside this window, the window itself is asked.
        QWidget* focus = QApplication::focusWidget();
        HelpService& help = HelpService::instance();
        const QWidget* asking = focus && window->isAncestorOf(focus) ? focus : window;
        help.showContextFor(asking, help.topicContextOf(asking));
    });
}

}  // namespace platform::ui
