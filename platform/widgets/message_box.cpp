// Message boxes in the original's kinds, answered by the sink while tests run.
#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"

namespace platform::ui {

namespace {

QMessageBox::StandardButton& askAnswer()
{
    // NoButton stands for "no answer set". The value is shared by setAskAnswer and ask, and stays
    // in force for later calls until it is set again.
    static QMessageBox::StandardButton a = QMessageBox::NoButton;
    return a;
}

}  // namespace

void setAskAnswer(QMessageBox::StandardButton answer) { askAnswer() = answer; }

QMessageBox::StandardButton ask(QWidget* owner, Box kind, const QString& text, QMessageBox::StandardButtons buttons,
                                int helpContext)
{
    // Done before the branch, so the sink receives the same text the box would show.
    QString shown = normaliseBreaks(text);
    if (errorSink()) {
        errorSink()(shown);
        if (askAnswer() != QMessageBox::NoButton)
            return askAnswer();
        // Without a set answer the first match in this order wins, whatever the order of the
        // flags: Yes|No|Cancel gives Yes, No|Cancel gives No, and Retry|Abort falls through to
        // NoButton.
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
    // Help is taken out here because it is added by hand below; left in, the box would have two.
    box.setStandardButtons(buttons & ~QMessageBox::StandardButtons(QMessageBox::Help));
    if (buttons.testFlag(QMessageBox::Help)) {
        QPushButton* help = box.addButton(QString::fromUtf8(_("&Help")), QMessageBox::HelpRole);
        // Help opens the topic and keeps the box open.
        help->disconnect();
        // Must follow the disconnect, which would otherwise drop this connection too.
        QObject::connect(help, &QPushButton::clicked, &box,
                         [helpContext] { HelpService::instance().showContext(helpContext); });
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace platform::ui
