// Help: context numbers and keywords open HTML topics from the program's help/ folder in one help window.
#pragma once

#include <map>
#include <vector>

#include <QPointer>
#include <QString>

#include <QTextBrowser>
class QWidget;

namespace platform::ui {

// The topics of a help folder: the lines of its contexts.txt ("id=page.html", "id=page.html#section") and the
// contexts a page names in its head (<meta name="help-context" content="id id ...">); for a context both give,
// the map's line. found is false when the folder has no contexts.txt.
struct HelpContexts {
    bool found = false;
    std::map<int, QString> pages;
    std::map<int, QString> anchors;
};
HelpContexts ReadHelpContexts(const QString& folder);

class HelpService {
public:
    static HelpService& instance();
    // The topic file of a context (0 and unknown contexts give the contents page); empty without help files.
    QString topicFile(int context) const;
    bool hasTopic(int context) const { return contexts_.count(context) != 0; }
    // The section of its page a context opens at ("" for the page's top).
    QString topicAnchor(int context) const;
    // The context of the nearest of the widget and its parents whose context has a topic of its own, so that
    // F1 on a field without a page of its own lands on its window's page; 0 when none has one.
    int topicContextOf(const QWidget* widget) const;
    struct Topic {
        QString title;
        QString file;  // the topic's file name in the help folder
    };
    // The topics whose text holds every word of the query (without regard to case), in title order.
    std::vector<Topic> search(const QString& query) const;
    // The Topic Search window: words typed, the topics holding them listed, one opened.
    void showSearch(QWidget* owner);
    void showContext(int context);
    // Two windows may share a context while each has a page of its own: a window names its page for the
    // context here, and help asked for from it (its menu, its button, F1) opens that page.
    static void nameTopic(QWidget* window, int context, const QString& file);
    // The page help asked for from the widget with the context opens: the one its window named, else the
    // context's own.
    QString topicFileFor(const QWidget* widget, int context) const;
    void showContextFor(const QWidget* widget, int context);
    void showKeyword(const QString& keyword);
    void showContents();
    void closeAll();
    // F1 on any widget of the window opens the focused control's context (or its nearest ancestor's).
    // A window has one such key: a second call leaves the first.
    static void installF1(QWidget* window);
    QTextBrowser* window() const { return browser_; }

private:
    HelpService();
    void show(const QString& file, const QString& anchor = {});
    struct TopicText {
        Topic topic;
        QString text;  // the topic's words, without its markup
    };
    // The topics' texts, read once at the first search: the search window asks again on every keystroke.
    const std::vector<TopicText>& topicTexts() const;
    QString folder_;
    std::map<int, QString> contexts_;
    std::map<int, QString> anchors_;
    mutable std::vector<TopicText> topicTexts_;
    mutable bool topicTextsRead_ = false;
    QPointer<QTextBrowser> browser_;
};

}  // namespace platform::ui
