// Window plumbing shared by every window: errors at the event boundary, message boxes, a page control
// that can refuse a change, dialogs whose OK can refuse, the busy cursor, file drops, clipboard, help.
#pragma once

#include <exception>
#include <functional>
#include <string>

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QTabBar>
#include <QTabWidget>

class QAction;
class QKeyEvent;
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

// The three hint switches a calculator window gets from the main window. A widget follows the switch set
// on it or on its nearest ancestor by setHintSwitch; otherwise tool-bar buttons follow toolbarHints, other
// buttons buttonHints and everything else hints.
enum class HintKind { Hints, Buttons, Toolbar };
void setHintSwitch(QWidget* widget, HintKind kind);
struct HintSwitches {
    bool hints = true;
    bool buttonHints = true;
    bool toolbarHints = true;
    // Installs the switches on the window, or updates those installed before.
    void apply(QWidget* window) const;
    // Whether the widget's tool tip shows under these switches.
    bool shows(const QWidget* widget) const;
};

struct KeyPreview {
    // The window sees every key press aimed at one of its controls first; fn returns true to swallow it.
    static void install(QWidget* window, std::function<bool(QKeyEvent&)> fn);
    // Enter in an edit, spin box or list of the window moves to the next field. Buttons, multi-line edits,
    // grids and widgets with the property "keepsEnter" keep their Enter.
    static void enterMovesToNextField(QWidget* window);
};

// Year tabs over a schedule: "All", then one tab per year showing its last two digits. Ctrl+PgUp and
// Ctrl+PgDn step through them (wrapping both ways) while the tabs are visible.
class YearTabs : public QTabBar {
    Q_OBJECT
public:
    explicit YearTabs(QWidget* parent = nullptr);
    // Rebuilds the tabs for first..last (none but "All" when last < first) and selects "All".
    void setYears(int first, int last);
    // The year of a tab; 0 for "All" or an index outside the tabs.
    int yearAt(int index) const;
    // One tab forward (step 1) or back (-1), wrapping; false (and no change) while hidden.
    bool step(int delta);
    // Ctrl+PgUp and Ctrl+PgDn anywhere in the window step the tabs.
    void installKeys(QWidget* window);

private:
    int firstYear_ = 0;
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
