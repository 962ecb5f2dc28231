// Message boxes in the original's kinds, with the application's title.
#pragma once

#include <QMessageBox>
#include <QString>

namespace platform::ui {

enum class Box { Information, Warning, Confirmation, Error, Plain };
// A message box; Help (when among the buttons) opens helpContext and keeps the box open. With a sink set
// the text goes to the sink and the default button (or the answer set by setAskAnswer) is returned.
QMessageBox::StandardButton ask(QWidget* owner, Box kind, const QString& text,
                                QMessageBox::StandardButtons buttons = QMessageBox::Ok, int helpContext = 0);
void setAskAnswer(QMessageBox::StandardButton answer);

}  // namespace platform::ui
