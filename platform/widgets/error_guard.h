// Errors at the event boundary: no exception crosses a Qt frame. Every slot and event override runs its work
// through guarded(), which shows what went wrong as the error box and abandons the operation.
#pragma once

#include <exception>
#include <functional>

#include <QString>

class QWidget;

namespace platform::ui {

// Thrown to abandon an operation without a message.
struct SilentAbort : std::exception {};

// Shows the message with the error icon and the application's title; CR CR, LF CR and CR LF become one
// line break. With a sink set (tests) the text goes to the sink instead.
void showError(QWidget* owner, const std::exception& error);
void showErrorText(QWidget* owner, const QString& text);
void setErrorSink(std::function<void(const QString&)> sink);
// The sink setErrorSink set; empty when messages go to the screen.
const std::function<void(const QString&)>& errorSink();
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

// The hourglass for the object's life, restored also when an exception leaves the scope.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace platform::ui
