// The OK, Cancel and Help row of a dialog, in the order the desktop gives such rows.
#pragma once

#include <QString>

class QDialogButtonBox;
class QPushButton;
class QWidget;

namespace platform::ui {

struct DialogButtons {
    QDialogButtonBox* box;
    QPushButton* ok;      // btnOK, the default button
    QPushButton* cancel;  // btnCancel
    QPushButton* help;    // btnHelp
};

// The three buttons with their captions, in a button box of parent's; the caller connects them.
DialogButtons OkCancelHelp(QWidget* parent, const QString& ok, const QString& cancel, const QString& help);

}  // namespace platform::ui
