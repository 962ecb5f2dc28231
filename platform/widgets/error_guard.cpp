// Errors at the event boundary: the error box, the sink tests put in its place, the busy cursor.
#include "platform/widgets/error_guard.h"

#include <functional>
#include <utility>

#include <QApplication>
#include <QMessageBox>

namespace platform::ui {

namespace {

std::function<void(const QString&)>& sink()
{
    static std::function<void(const QString&)> s;
    return s;
}

}  // namespace

QString normaliseBreaks(const QString& text)
{
    QString t = text;
    // The pairs go before the lone CR: "a\r\nb" becomes "a\nb" here, but with the lone CR replaced
    // first it would turn into two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\r"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

void setErrorSink(std::function<void(const QString&)> s) { sink() = std::move(s); }

const std::function<void(const QString&)>& errorSink() { return sink(); }

void showErrorText(QWidget* owner, const QString& text)
{
    QString shown = normaliseBreaks(text);
    // The sink gets the text with its breaks already normalised, the same text the box would show,
    // and the return keeps a modal box from waiting for a click.
    if (sink()) {
        sink()(shown);
        return;
    }
    QMessageBox::critical(owner, QApplication::applicationName(), shown);
}

void showError(QWidget* owner, const std::exception& error) { showErrorText(owner, QString::fromUtf8(error.what())); }

// Qt keeps override cursors on a stack, so BusyCursors may nest: each destructor removes one
// entry, and the ordinary cursor returns with the last.
BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace platform::ui
