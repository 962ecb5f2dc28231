// Window plumbing shared by every window.
#include "platform/widgets/ui_plumbing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QToolBar>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QUrl>

#include "platform/intl.h"
#include "platform/widgets/help_service.h"
#include "shell/window_utils.h"

namespace platform::ui {

namespace {
// Holds the one sink shared by setErrorSink, showErrorText and ask. It starts empty, and an empty
// sink means that messages go to a real box on screen.
std::function<void(const QString&)>& sink()
{
    static std::function<void(const QString&)> s;
    return s;
}
// The preset reply ask returns while a sink is set. NoButton means none is preset, and a preset
// stays in force until setAskAnswer changes it.
QMessageBox::StandardButton& askAnswer()
{
    static QMessageBox::StandardButton a = QMessageBox::NoButton;
    return a;
}

// Turns file drops on one widget into calls of fn_. It is a child of that widget, so it lives
// exactly as long as the widget needs it.
class DropFilter : public QObject {
public:
    DropFilter(QObject* parent, std::function<void(const QString&)> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::DragEnter) {
            auto* e = static_cast<QDragEnterEvent*>(event);
            // Any URL is enough to accept the drag; whether one names a local file is looked at
            // only when the drop comes.
            if (e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            const QList<QUrl> urls = e->mimeData()->urls();
            e->acceptProposedAction();
            for (const QUrl& url : urls)
                if (url.isLocalFile()) {
                    // The first local file wins and the break skips the rest: a web address
                    // followed by two files gives one call, with the first of those files. A drop
                    // without a local file is consumed and calls nothing.
                    QString path = url.toLocalFile();
                    // Runs at once, so capturing path by reference is fine. The guard turns an
                    // exception from fn_ into a message before it can reach Qt's event code.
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

// One filter per window on the application: it sees events of the window's widgets before they do.
class WindowFilter : public QObject {
public:
    // The window owns the filter, so the filter goes, and leaves the application's list, when the
    // window is destroyed.
    WindowFilter(QWidget* window, QEvent::Type type) : QObject(window), type_(type), window_(window)
    {
        qApp->installEventFilter(this);
    }
    // Returns true to swallow the event. While it is empty the filter lets everything pass.
    std::function<bool(QObject*, QEvent*)> fn;

    // Finds the window's filter of this name or makes it. Callers assign fn on the result, so
    // installing again replaces the behaviour instead of stacking a second filter. The type counts
    // only when the filter is created.
    static WindowFilter* of(QWidget* window, const char* name, QEvent::Type type)
    {
        auto* filter = window->findChild<WindowFilter*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!filter) {
            filter = new WindowFilter(window, type);
            filter->setObjectName(QString::fromLatin1(name));
        }
        return filter;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the application comes through here, so the cheap type test stands first.
        // isWidgetType must hold before the cast below.
        if (event->type() != type_ || !fn || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        // isAncestorOf stops at window borders, so a dialog opened from this window is not covered
        // by its filter.
        if (widget != window_ && !window_->isAncestorOf(widget))
            return false;
        // Stays false when fn throws: the error is shown and the event then goes on to its widget.
        bool swallowed = false;
        guarded(window_, [&] { swallowed = fn(watched, event); });
        return swallowed;
    }

private:
    QEvent::Type type_;
    QWidget* window_;
};

// Tells enterMovesToNextField to leave Enter alone. The property and the item view are looked for
// up the whole parent chain, so a cell editor inside a grid counts too; the button and multi-line
// edit tests look at the widget itself only.
bool keepsEnter(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->property("keepsEnter").toBool() || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}
}  // namespace

// Order matters: the pairs go first, so that the last step turns only lone CRs into breaks.
// "a\r\nb" and "a\r\rb" both become "a\nb", while "a\r\n\r\nb" keeps its empty line as "a\n\nb".
QString normaliseBreaks(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\r"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

void setErrorSink(std::function<void(const QString&)> s) { sink() = std::move(s); }

void showErrorText(QWidget* owner, const QString& text)
{
    QString shown = normaliseBreaks(text);
    // With a sink set no box opens, so the call returns without waiting for a user.
    if (sink()) {
        sink()(shown);
        return;
    }
    QMessageBox::critical(owner, QApplication::applicationName(), shown);
}

void showError(QWidget* owner, const std::exception& error)
{
    showErrorText(owner, QString::fromUtf8(error.what()));
}

void setAskAnswer(QMessageBox::StandardButton answer) { askAnswer() = answer; }

QMessageBox::StandardButton ask(QWidget* owner, Box kind, const QString& text, QMessageBox::StandardButtons buttons,
                                int helpContext)
{
    QString shown = normaliseBreaks(text);
    if (sink()) {
        sink()(shown);
        // A preset answer is returned as it is, without a check that it is among the buttons
        // offered.
        if (askAnswer() != QMessageBox::NoButton)
            return askAnswer();
        // The order of this list decides the reply: Yes and No together give Yes, No and Cancel
        // give No. If none of the four is offered the result is NoButton.
        for (auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            if (buttons.testFlag(b))
                return b;
        return QMessageBox::NoButton;
    }
    QMessageBox box(owner);
    box.setWindowTitle(QApplication::applicationName());
    box.setText(shown);
    switch (kind) {
    case Box::Information: box.setIcon(QMessageBox::Information); break;
    case Box::Warning: box.setIcon(QMessageBox::Warning); break;
    case Box::Confirmation: box.setIcon(QMessageBox::Question); break;
    case Box::Error: box.setIcon(QMessageBox::Critical); break;
    case Box::Plain: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Help is taken out here because it is added by hand below, with a click handler of its own.
    box.setStandardButtons(buttons & ~QMessageBox::StandardButtons(QMessageBox::Help));
    if (buttons.testFlag(QMessageBox::Help)) {
        // The disconnect that follows drops the links the box made to the button; with them in
        // place a click on Help would end exec.
        QPushButton* help = box.addButton(QString::fromUtf8(_("&Help")), QMessageBox::HelpRole);
        // Help opens the topic and keeps the box open.
        help->disconnect();
        QObject::connect(help, &QPushButton::clicked, &box, [helpContext] { HelpService::instance().showContext(helpContext); });
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Qt keeps override cursors on a stack, so these objects may be nested: the wait cursor stays
// until the outermost one is gone.
BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

void ModalDialog::accept()
{
    // Set only after commit returns, so any exception, SilentAbort included, leaves it false and
    // the dialog is not closed.
    bool ok = false;
    guarded(this, [&] {
        commit();
        ok = true;
    });
    if (ok)
        QDialog::accept();
}

PageControl::PageControl(QWidget* parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &PageControl::onChanged);
}

// Qt reports the change after it has happened, so the new page is already current when leaving is
// asked. current_ still holds the old index at that point, which gives both the from argument and
// the page to go back to.
void PageControl::onChanged(int index)
{
    // Covers changes made by this class itself and repeats of the known index: only the record is
    // updated and no callback runs.
    if (quiet_ || index == current_) {
        current_ = index;
        return;
    }
    int from = current_;
    bool allowed = true;
    // At the start current_ is -1, so the first page to be selected has nothing to leave and only
    // arrived is called.
    if (leaving && from >= 0) {
        // Refusal is the starting value, so a leaving that throws counts as a no.
        allowed = false;
        guarded(this, [&] { allowed = leaving(from, index); });
    }
    if (!allowed) {
        // Going back raises currentChanged again. Without quiet_ that would ask leaving a second
        // time, for the way back.
        quiet_ = true;
        setCurrentIndex(from);
        quiet_ = false;
        return;
    }
    // Recorded before arrived runs, so a page change made inside arrived starts from the right
    // page.
    current_ = index;
    if (arrived)
        guarded(this, [&] { arrived(index); });
}

void PageControl::selectQuietly(int index)
{
    quiet_ = true;
    setCurrentIndex(index);
    // Read back instead of copying index, because Qt ignores an index outside the tabs and the
    // page then stays as it was.
    current_ = currentIndex();
    quiet_ = false;
}

int PageControl::nextVisible(int from, int step, bool wrap) const
{
    const int n = count();
    if (n == 0 || step == 0)
        return -1;
    int i = from;
    // At most n tries, so the search ends even when every tab is hidden. With wrapping and a step
    // of 1 the last try is the starting tab, which is returned if it is the only visible one.
    for (int tried = 0; tried < n; ++tried) {
        i += step;
        if (i < 0 || i >= n) {
            if (!wrap)
                return -1;
            // With three tabs, 3 becomes 0 and -1 becomes 2. Adding n once is enough for steps no
            // longer than n.
            i = (i + n) % n;
        }
        if (isTabVisible(i))
            return i;
    }
    return -1;
}

void FileDrop::install(QWidget* widget, std::function<void(const QString&)> fn)
{
    widget->setAcceptDrops(true);
    // The widget owns the new filter. Without setAcceptDrops above, Qt would send the widget no
    // drag events to filter.
    widget->installEventFilter(new DropFilter(widget, std::move(fn)));
}

void Clipboard::setText(const std::string& text)
{
    QClipboard* clip = QApplication::clipboard();
    clip->clear();
    clip->setText(QString::fromStdString(text));
}

std::string Clipboard::text() { return QApplication::clipboard()->text().toStdString(); }

QAction* addResetSizeAction(QMenu* menu, QWidget* window, int width, int height)
{
    QAction* action = menu->addAction(QString::fromUtf8(_("R&eset to default size")));
    action->setObjectName(QStringLiteral("mnuResetSize"));
    // The window is the connection's context, so the link ends with it. showNormal comes first to
    // leave a maximised or minimised state before the size is set.
    QObject::connect(action, &QAction::triggered, window, [window, width, height] {
        window->showNormal();
        window->resize(width, height);
    });
    return action;
}

void setHelpContext(QWidget* widget, int context) { widget->setProperty("helpContext", context); }

int helpContextOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        // A missing property reads as 0, so 0 means "not set here" and the search goes on upwards.
        // With 0 on an edit and 12 on its panel the result is 12.
        int c = w->property("helpContext").toInt();
        if (c != 0)
            return c;
    }
    return 0;
}

QString ExecuteOpenDialog(QWidget* owner, const QString& ext, const QString& typeName, const QString& folder)
{
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Type name "Text" and extension "txt" give the filter "Text (*.txt)", followed by one for all
    // files.
    dialog.setNameFilters({typeName + QStringLiteral(" (*.") + ext + QStringLiteral(")"),
                           QString::fromUtf8(_("All files")) + QStringLiteral(" (*)")});
    dialog.setDirectory(folder.isEmpty() ? QApplication::applicationDirPath() : folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString ExecuteSaveDialog(QWidget* owner, const QString& defaultExt, const QString& filter, const QString& folder,
                          const QString& initialName)
{
    QFileDialog dialog(owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    // A folder that no longer exists is replaced by the program's own folder.
    dialog.setDirectory(QDir(folder).exists() ? folder : QApplication::applicationDirPath());
    dialog.selectFile(initialName);
    // Cancelling returns before ForceExtension, so an empty name is never given an extension.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QString::fromStdString(ForceExtension(dialog.selectedFiles().first().toStdString(), defaultExt.toStdString()));
}

}  // namespace platform::ui

namespace platform::ui {

void setHintSwitch(QWidget* widget, HintKind kind) { widget->setProperty("hintSwitch", int(kind)); }

bool HintSwitches::shows(const QWidget* widget) const
{
    HintKind kind = HintKind::Hints;
    bool found = false;
    // The nearest setting wins, so a switch on a widget overrides one on its panel.
    for (const QWidget* w = widget; w && !found; w = w->parentWidget()) {
        QVariant v = w->property("hintSwitch");
        // isValid tells an unset property from HintKind::Hints, whose stored value is 0.
        if (v.isValid()) {
            kind = HintKind(v.toInt());
            found = true;
        }
    }
    // Only the direct parent is tested: a button nested in a panel on a tool bar follows
    // buttonHints.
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
    // A copy, because the handler outlives this call. Later changes to the fields have no effect
    // until apply is called again.
    HintSwitches switches = *this;
    WindowFilter::of(window, "hintSwitches", QEvent::ToolTip)->fn = [switches](QObject* watched, QEvent* event) {
        return event->type() == QEvent::ToolTip && !switches.shows(static_cast<QWidget*>(watched));
    };
}

void KeyPreview::install(QWidget* window, std::function<bool(QKeyEvent&)> fn)
{
    // Qt runs the filter installed last first. If this one is created after enterToNext, fn sees
    // Enter before the focus moves; installing again keeps the old place, since the filter is
    // reused.
    WindowFilter::of(window, "keyPreview", QEvent::KeyPress)->fn = [window, fn = std::move(fn)](QObject* watched, QEvent* event) {
        // A key the focused control leaves travels up its parents: the window sees it once.
        if (event->type() != QEvent::KeyPress)
            return false;
        QWidget* focus = QApplication::focusWidget();
        // When the focus is missing or outside this window, the window itself stands in as the
        // expected receiver.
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
        // Enter on the number pad carries KeypadModifier, so that bit is masked out. Enter with
        // Shift, Ctrl or Alt is left alone.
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
            // Also skips hidden and disabled widgets and those outside the window.
            return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisible() && w->isEnabled() &&
                   window->isAncestorOf(w);
        };
        // The focus chain is a ring, so the loop ends at the starting widget at the latest. Then
        // the focus stays where it is and Enter is still swallowed.
        QWidget* next = widget->nextInFocusChain();
        while (next != widget && !takes(next))
            next = next->nextInFocusChain();
        next->setFocus(Qt::TabFocusReason);
        return true;
    };
}

YearTabs::YearTabs(QWidget* parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("Years"));
    setExpanding(false);
    setUsesScrollButtons(true);
    setDrawBase(false);
}

void YearTabs::setYears(int first, int last)
{
    // Rebuilding would otherwise emit currentChanged for several passing states. Since the final
    // selection of "All" is silent too, the caller must refresh whatever depends on the year.
    const QSignalBlocker quiet(this);
    while (count() > 0)
        removeTab(count() - 1);
    firstYear_ = first;
    addTab(QString::fromUtf8(_("All")));
    // The double remainder keeps the label in 0 to 99 for negative years as well: 2024 gives "24",
    // 2005 gives "05" and -1 gives "99".
    for (int year = first; year <= last; ++year)
        addTab(QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0')));
    setCurrentIndex(0);
}

// Tab 0 is "All", hence the minus one: with a first year of 2020, tab 1 is 2020 and tab 3 is 2022.
int YearTabs::yearAt(int index) const { return index <= 0 || index >= count() ? 0 : firstYear_ + index - 1; }

bool YearTabs::step(int delta)
{
    if (!isVisible() || count() == 0)
        return false;
    // C++ remainders keep the sign, so count is added before the second one. With four tabs, back
    // from 0 is -1, then 3. Unlike setYears, this lets currentChanged out.
    setCurrentIndex(((currentIndex() + delta) % count() + count()) % count());
    return true;
}

void YearTabs::installKeys(QWidget* window)
{
    // The filter belongs to the window and may outlive the tabs; the guarded pointer then reads
    // null and the keys pass. One window has one such filter, so the last tabs installed get the
    // keys.
    QPointer<YearTabs> self(this);
    WindowFilter::of(window, "yearTabKeys", QEvent::KeyPress)->fn = [self](QObject* watched, QEvent* event) {
        if (!self || event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() != Qt::ControlModifier)
            return false;
        if (key->key() == Qt::Key_PageUp)
            return self->step(-1);
        if (key->key() == Qt::Key_PageDown)
            return self->step(1);
        return false;
    };
}

}  // namespace platform::ui
