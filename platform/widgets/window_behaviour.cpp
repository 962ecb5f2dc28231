// What every window does alike: hint switches, keys seen first, Enter to the next field, help contexts, "Reset to
// default size".
#include "platform/widgets/window_behaviour.h"

#include <utility>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

#include "platform/intl.h"
#include "platform/widgets/error_guard.h"

namespace platform::ui {

namespace {

// Decides whether Enter stays with the focused control. Item views and the property count on any
// ancestor, which covers an editor open in a grid cell; buttons and multi-line edits count only as
// the widget itself.
bool keepsEnter(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->property("keepsEnter").toBool() || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

}  // namespace

WindowFilter::WindowFilter(QWidget* window, QEvent::Type type) : QObject(window), type_(type), window_(window)
{
    // Installed on the application, not the window, because a filter on the window would not see
    // events sent to its child controls.
    qApp->installEventFilter(this);
}

// One filter per window and name: a second request returns the existing one, whose fn the caller
// then overwrites. The type passed on that second request is ignored.
WindowFilter* WindowFilter::of(QWidget* window, const char* name, QEvent::Type type)
{
    auto* filter = window->findChild<WindowFilter*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new WindowFilter(window, type);
        filter->setObjectName(QString::fromLatin1(name));
    }
    return filter;
}

bool WindowFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Runs for each event of the whole application, so the cheapest test that rejects the most
    // comes first.
    if (event->type() != type_ || !fn || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Widgets in another top-level window fail this test even when they are children of this one.
    if (widget != window_ && !window_->isAncestorOf(widget))
        return false;
    bool swallowed = false;
    // If fn throws, swallowed keeps its false and the event is delivered as usual after the
    // message.
    guarded(window_, [&] { swallowed = fn(watched, event); });
    return swallowed;
}

namespace {
// One-shot helper: it waits for the window's first paint, runs fn_ once and deletes itself.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> fn) : QObject(window), fn_(std::move(fn))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && fn_) {
            // Removed at once, so a second paint before the timer fires cannot start the work
            // again.
            watched->removeEventFilter(this);
            // A zero timer fires from the event loop, after this paint has been delivered, so fn
            // does not run in the middle of painting. With this object as context, nothing runs if
            // the window is destroyed first.
            QTimer::singleShot(0, this, [this, fn = std::move(fn_)] {
                // The guard lets no exception out, so deleteLater is reached even when fn fails.
                guarded(static_cast<QWidget*>(parent()), fn);
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> fn_;
};
}  // namespace

// Returns at once. The window owns the helper, so the pointer need not be kept, and fn never runs
// if the window is never painted.
void afterFirstPaint(QWidget* window, std::function<void()> fn) { new FirstPaint(window, std::move(fn)); }

namespace {
// An open list hides itself when asked about Esc as a shortcut, without saying the key is its own; the
// window's Esc shortcut would then find no list open and close the window. The question is answered here first.
class PopupEsc : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press
        // instead of firing a shortcut. Without an open popup the event is left untouched, so Esc
        // can still reach the window's shortcut.
        if (event->type() == QEvent::ShortcutOverride && QApplication::activePopupWidget() &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            event->accept();
        // Accepted but not swallowed: the widget still receives the event.
        return false;
    }
};
}  // namespace

void popupsTakeEsc()
{
    // The filter is a child of the application, so the pointer turns null when the application
    // goes and a later one can get its own. A call made before the application exists does nothing
    // and may be repeated.
    static QPointer<PopupEsc> filter;
    if (filter || !qApp)
        return;
    filter = new PopupEsc(qApp);
    qApp->installEventFilter(filter);
}

// Gives Esc three meanings, tried in order: close an open popup, abandon a cell edit, click the
// close button. Each press does only the first that applies.
void closeOnEscape(QWidget* window, QAbstractButton* closeButton)
{
    popupsTakeEsc();
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setContext(Qt::WindowShortcut);
    // The button is the context, so the shortcut does nothing once the button is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, closeButton, [closeButton] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            // A combo box's list has the combo as parent and is closed through hidePopup, so that
            // the combo does its own closing work; other popups are simply closed.
            if (auto* combo = qobject_cast<QComboBox*>(popup->parentWidget()))
                combo->hidePopup();
            else
                popup->close();
            return;
        }
        // A grid cell being edited takes Esc as its own: the edit is abandoned, the window stays.
        QWidget* focus = QApplication::focusWidget();
        // Walks up from the focused widget to the nearest item view; a null focus skips the loop.
        for (QWidget* w = focus; w; w = w->parentWidget())
            if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
                // Editors live inside the viewport. If the view itself has the focus no cell is
                // being edited, and Esc goes on to the close button.
                if (view->viewport()->isAncestorOf(focus)) {  // the cell's editor
                    // The shortcut has used up the real key press, so the editor gets one made
                    // here. sendEvent delivers it before returning, which is why a local object
                    // will do.
                    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(focus, &esc);
                    return;
                }
                break;
            }
        // Goes through the button so that Esc does just what a click does, including nothing at
        // all when the button is disabled.
        closeButton->click();
    });
}

namespace {
// Runs a check when a field loses the focus and brings the focus back if the check returns true.
class LeaveFilter : public QObject {
public:
    LeaveFilter(QWidget* window, QWidget* field, std::function<bool()> fn)
        : QObject(field), window_(window), field_(field), fn_(std::move(fn)),
          kind_(window ? window->metaObject() : nullptr)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != field_ || event->type() != QEvent::FocusOut || busy_)
            return false;
        // A window being destroyed loses its focus as it hides, when the part of it that the handler uses
        // is already gone: it is then no longer of the kind that set the handler.
        if (kind_ && !window_->metaObject()->inherits(kind_))
            return false;
        // The message box the check may show takes the focus too: that is no second leave.
        busy_ = true;
        // A check that throws counts as no refusal: the message is shown and the focus stays where
        // the user moved it.
        bool refused = false;
        guarded(window_, [&] { refused = fn_(); });
        // Reached after an exception too, because guarded catches it; otherwise one failure would
        // switch the check off for good.
        busy_ = false;
        if (refused)
            QTimer::singleShot(0, field_, [field = field_] { field->setFocus(); });
        // The field must handle the focus loss itself as well, so the event is passed on even
        // after a refusal.
        return false;
    }

private:
    QWidget* window_;
    QWidget* field_;
    std::function<bool()> fn_;
    const QMetaObject* kind_;
    bool busy_ = false;
};
}  // namespace

// fn returns true to refuse the leave. The filter lives as long as the field and uses the window
// pointer, so a window that is not null must outlive the field.
void onLeave(QWidget* window, QWidget* field, std::function<bool()> fn)
{
    field->installEventFilter(new LeaveFilter(window, field, std::move(fn)));
}

QAction* addResetSizeAction(QWidget* menu, QWidget* window, int width, int height)
{
    auto* action = new QAction(QString::fromUtf8(_("R&eset to default size")), menu);
    menu->addAction(action);
    action->setObjectName(QStringLiteral("mnuResetSize"));
    QObject::connect(action, &QAction::triggered, window, [window, width, height] {
        // Leaves a maximised or minimised state first, so that the size below applies to the
        // normal window.
        window->showNormal();
        window->resize(width, height);
    });
    return action;
}

// The menu owns the action, while the connection ends with the window. An exception from run is
// shown over the window and the action remains usable.
QAction* addGuardedAction(QWidget* menu, QWidget* window, const char* name, const QString& caption,
                          const QKeySequence& key, std::function<void()> run)
{
    auto* action = new QAction(caption, menu);
    menu->addAction(action);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    QObject::connect(action, &QAction::triggered, window,
                     [window, run = std::move(run)] { guarded(window, run); });
    return action;
}

void setHelpContext(QWidget* widget, int context) { widget->setProperty("helpContext", context); }

int helpContextOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // Unset and 0 look the same here, so a widget cannot use 0 to block the context of its
        // ancestors.
        int c = w->property("helpContext").toInt();
        if (c != 0)
            return c;
    }
    return 0;
}

void setHintSwitch(QWidget* widget, HintKind kind) { widget->setProperty("hintSwitch", int(kind)); }

bool HintSwitches::shows(const QWidget* widget) const
{
    HintKind kind = HintKind::Hints;
    bool found = false;
    // Stops at the first widget that carries the property, so the closest setting decides.
    for (const QWidget* w = widget; w && !found; w = w->parentWidget()) {
        QVariant v = w->property("hintSwitch");
        if (v.isValid()) {
            kind = HintKind(v.toInt());
            found = true;
        }
    }
    // Only buttons without a setting in their chain get here; the direct parent decides between
    // the two button switches.
    if (!found && qobject_cast<const QAbstractButton*>(widget))
        kind = qobject_cast<const QToolBar*>(widget->parentWidget()) ? HintKind::Toolbar : HintKind::Buttons;
    switch (kind) {
    case HintKind::Buttons: return buttonHints;
    case HintKind::Toolbar: return toolbarHints;
    case HintKind::Hints: break;
    }
    return hints;
}

void HintSwitches::apply(QWidget* window) const
{
    // The handler keeps this copy, so the struct may be a temporary. Calling apply again puts a
    // new copy in its place.
    HintSwitches switches = *this;
    WindowFilter::of(window, "hintSwitches", QEvent::ToolTip)->fn = [switches](QObject* watched, QEvent* event) {
        // True swallows the tool tip event, so no tip appears.
        return event->type() == QEvent::ToolTip && !switches.shows(static_cast<QWidget*>(watched));
    };
}

void KeyPreview::install(QWidget* window, std::function<bool(QKeyEvent&)> fn)
{
    WindowFilter::of(window, "keyPreview", QEvent::KeyPress)->fn = [window, fn = std::move(fn)](QObject* watched,
                                                                                                QEvent* event) {
        // A key the focused control leaves travels up its parents: the window sees it once.
        if (event->type() != QEvent::KeyPress)
            return false;
        QWidget* focus = QApplication::focusWidget();
        // With an edit in a panel, a press may visit the edit, the panel and then the window; only
        // the visit to the edit counts. Without focus inside the window, the visit to the window
        // counts.
        if (watched != (focus && window->isAncestorOf(focus) ? focus : window))
            return false;
        return fn(*static_cast<QKeyEvent*>(event));
    };
}

void KeyPreview::enterMovesToNextField(QWidget* window)
{
    WindowFilter::of(window, "enterToNext", QEvent::KeyPress)->fn = [window](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare Enter moves on. The number pad's own modifier bit is ignored, so both Enter
        // keys behave alike.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (keepsEnter(widget))
            return false;
        const bool field = qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                           qobject_cast<QComboBox*>(widget) || widget->focusPolicy() & Qt::TabFocus;
        if (!field)
            return false;
        // A control with a focus proxy (a spin box and its edit) is reached through the proxy.
        auto takes = [&](QWidget* w) {
            // Requires TabFocus, so a control that takes the focus by mouse only is passed over,
            // as with the Tab key.
            return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled() &&
                   window->isAncestorOf(w);
        };
        QWidget* next = widget->nextInFocusChain();
        // The chain is circular and ends the search back at the start, where the same field simply
        // keeps the focus.
        while (next != widget && !takes(next))
            next = next->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
        return true;
    };
}

}  // namespace platform::ui
