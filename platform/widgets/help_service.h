// Help: context numbers and keywords open HTML topics from the program's help/ folder in one help window.
#pragma once

#include <map>

#include <QPointer>
#include <QString>

#include <QTextBrowser>
class QWidget;

namespace platform::ui {

class HelpService {
public:
    static HelpService& instance();
    // The topic file of a context (0 and unknown contexts give the contents page); empty without help files.
    QString topicFile(int context) const;
    void showContext(int context);
    void showKeyword(const QString& keyword);
    void showContents();
    void closeAll();
    // F1 on any widget of the window opens the focused control's context (or its nearest ancestor's).
    static void installF1(QWidget* window);
    QTextBrowser* window() const { return browser_; }

private:
    HelpService();
    void show(const QString& file);
    QString folder_;
    std::map<int, QString> contexts_;
    QPointer<QTextBrowser> browser_;
};

}  // namespace platform::ui
