// Window plumbing shared by every window: errors at the event boundary, message boxes, a page control
// that can refuse a change, dialogs whose OK can refuse, the busy cursor, file drops, clipboard, help.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QTabWidget>

class QAction;
class QMenu;

namespace platform::ui {

// Thrown to abandon an operation without a message.
struct SilentAbort : std::exception {};

// Shows the message with the error icon and the application's title; CR CR, LF CR and CR LF become one
// line break. With a sink set (tests) the text goes to the sink instead.
void showError(QWidget* owner, const std::exception& error);
void showErrorText(QWidget* owner, const QString& text);
void setErrorSink(std::function<void(const QString&)> sink);
QString normaliseBreaks(const QString& text);

// Runs fn; an exception is shown (SilentAbort is not) and the operation is abandoned. Every slot and
// event override calls its work through this, so no exception crosses a Qt frame.
template <class F>
void guarded(QWidget* owner, F&& fn)
{
    try {
        fn();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        showError(owner, e);
    } catch (...) {
        showErrorText(owner, QStringLiteral("Unexpected error."));
    }
}

enum class Box { Information, Warning, Confirmation, Error, Plain };
// A message box; Help (when among the buttons) opens helpContext and keeps the box open. With a sink set
// the text goes to the sink and the default button (or the answer set by setAskAnswer) is returned.
QMessageBox::StandardButton ask(QWidget* owner, Box kind, const QString& text,
                                QMessageBox::StandardButtons buttons = QMessageBox::Ok, int helpContext = 0);
void setAskAnswer(QMessageBox::StandardButton answer);

// The hourglass for the object's life, restored also when an exception leaves the scope.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// A dialog whose OK runs commit() under the guard: a throw keeps the dialog open with its values.
class ModalDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    void accept() override;

protected:
    virtual void commit() {}
};

// Tabs whose change can be refused by leaving (false or a throw keeps the page).
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
    std::function<bool(int from, int to)> leaving;
    std::function<void(int)> arrived;
    // Selects a page without calling leaving or arrived.
    void selectQuietly(int index);
    // The next visible page from `from` in steps of step (+1/-1); -1 when none (without wrap).
    int nextVisible(int from, int step, bool wrap) const;

private:
    void onChanged(int index);
    int current_ = -1;
    bool quiet_ = false;
};

struct FileDrop {
    // Files dropped on the widget call fn with the first file only.
    static void install(QWidget* widget, std::function<void(const QString&)> fn);
};

struct Clipboard {
    static void setText(const std::string& text);
    static std::string text();
};

// "R&eset to default size" in the given menu: the window returns to width x height.
QAction* addResetSizeAction(QMenu* menu, QWidget* window, int width, int height);

// Help contexts: a widget's own, else its nearest ancestor's; 0 when none.
void setHelpContext(QWidget* widget, int context);
int helpContextOf(const QWidget* widget);

// The standard open dialog: the chosen file or empty. ext at most 3 characters, no dot.
QString ExecuteOpenDialog(QWidget* owner, const QString& ext, const QString& typeName, const QString& folder);
// The standard save dialog: the chosen name with the default extension forced, or empty when cancelled.
QString ExecuteSaveDialog(QWidget* owner, const QString& defaultExt, const QString& filter, const QString& folder,
                          const QString& initialName);

}  // namespace platform::ui
