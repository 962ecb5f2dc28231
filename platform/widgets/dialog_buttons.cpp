/*
 * Builds the three buttons and gives each an object name for lookup by name. Each goes into the
 * button box under a role, and the role, not the order of the calls, decides its place in the row.
 */
#include "platform/widgets/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace platform::ui {

DialogButtons OkCancelHelp(QWidget* parent, const QString& ok, const QString& cancel, const QString& help)
{
    DialogButtons b{new QDialogButtonBox(parent), new QPushButton(ok, parent), new QPushButton(cancel, parent),
                    new QPushButton(help, parent)};
    b.ok->setObjectName(QStringLiteral("btnOK"));
    b.ok->setDefault(true);
    b.cancel->setObjectName(QStringLiteral("btnCancel"));
    b.help->setObjectName(QStringLiteral("btnHelp"));
    b.box->addButton(b.ok, QDialogButtonBox::AcceptRole);
    b.box->addButton(b.cancel, QDialogButtonBox::RejectRole);
    b.box->addButton(b.help, QDialogButtonBox::HelpRole);
    return b;
}

}  // namespace platform::ui
