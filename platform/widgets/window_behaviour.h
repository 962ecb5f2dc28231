// What every window does alike: hint switches, keys the window sees first, Enter moving to the next field,
// help contexts and "Reset to default size".
#pragma once

#include <functional>

#include <QEvent>
#include <QKeySequence>
#include <QObject>
#include <QString>

class QAbstractButton;
class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

namespace platform::ui {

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

// One filter per window and job on the application: it sees events of one type aimed at the window's
// widgets before they do, and runs fn under the guard (true swallows the event).
class WindowFilter : public QObject {
public:
    WindowFilter(QWidget* window, QEvent::Type type);
    std::function<bool(QObject*, QEvent*)> fn;
    // The window's filter of that name, made on first use.
    static WindowFilter* of(QWidget* window, const char* name, QEvent::Type type);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type type_;
    QWidget* window_;
};

// fn runs once, from the event loop, after the window has painted itself for the first time: work a user
// cannot see yet waits until the window is on the screen.
void afterFirstPaint(QWidget* window, std::function<void()> fn);

// Esc presses the window's close button, unless a drop-down list or other popup of the window is open: then
// Esc closes only that popup, and nothing typed is lost.
void closeOnEscape(QWidget* window, QAbstractButton* closeButton);

// From the first call on, Esc while a drop-down list, menu or calendar is open belongs to that popup: no Esc
// shortcut of the window under it (its close, its exit) fires, and the popup closes on the key as it does.
void popupsTakeEsc();

// fn runs under the window's guard whenever the focus leaves `field`; when it returns true (an entry it
// refused and put right) the field gets the focus back once the move is done.
void onLeave(QWidget* window, QWidget* field, std::function<bool()> fn);

// "R&eset to default size" in the given menu: the window returns to width x height.
QAction* addResetSizeAction(QWidget* menu, QWidget* window, int width, int height);

// A command named `name` (its objectName) with its shortcut, added to a menu or the menu bar: run under the
// window's error guard, so a failing command shows its message over `window` and leaves the window as it was.
QAction* addGuardedAction(QWidget* menu, QWidget* window, const char* name, const QString& caption,
                          const QKeySequence& key, std::function<void()> run);

// Help contexts: a widget's own, else its nearest ancestor's; 0 when none.
void setHelpContext(QWidget* widget, int context);
int helpContextOf(const QWidget* widget);

}  // namespace platform::ui
