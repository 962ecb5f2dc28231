// The initial-cash dialog.
#include "calculators/budget/budget_init_cash_form.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"

using platform::ui::qtr;

// Lets the user enter one cash amount in a small modal dialog. ShowInitialCashDialog fills the
// edit from the caller's variable, runs the dialog and writes the edit's number back, returning
// whether OK closed it. The amount passes through double in both directions, although the caller's
// variable is a long double.
TfrmInitialCash::TfrmInitialCash(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInitialCash"));
    setWindowTitle(qtr(N_("Initial Cash")));
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout(panel);
    auto* label = new QLabel(qtr(N_("Initial Cash On Hand?:")));
    label->setObjectName(QStringLiteral("lInitialCash"));
    oedInitialCash_ = new TcoNumEdit;
    oedInitialCash_->setObjectName(QStringLiteral("oedInitialCash"));
    oedInitialCash_->setProperty("tag", 1);
    // The edit has one format for editing and one for display; both get the same digits and left
    // text, so the amount has the same form in each.
    for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&oedInitialCash_->EditFormat()),
                             static_cast<TEzEditFormat*>(&oedInitialCash_->DisplayFormat())}) {
        f->SetDigits(9);
        f->SetLeftInfo(QStringLiteral("\\c"));
    }
    label->setBuddy(oedInitialCash_);
    row->addWidget(label);
    row->addWidget(oedInitialCash_, 1);
    platform::ui::setHelpContext(oedInitialCash_, 349);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtn1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtn2"));
    platform::ui::setHelpContext(buttons->button(QDialogButtonBox::Ok), 381);
    platform::ui::setHelpContext(buttons->button(QDialogButtonBox::Cancel), 119);
    // Both slots only close the dialog and set its result; the typed number stays in the edit.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(buttons);
    resize(330, 110);
}

double TfrmInitialCash::GetInitialCash() const { return static_cast<double>(oedInitialCash_->NumericValue()); }

void TfrmInitialCash::SetInitialCash(double value)
{
    if (oedInitialCash_->NumericValue() != value)
        oedInitialCash_->SetNumericValue(value);
}

bool ShowInitialCashDialog(QWidget* parent, long double& amount)
{
    // The dialog lives on the stack, so it and its edit still exist after exec returns and the
    // amount can be read below.
    TfrmInitialCash dialog(parent);
    dialog.SetInitialCash(static_cast<double>(amount));
    const bool ok = dialog.exec() == QDialog::Accepted;
    amount = dialog.GetInitialCash();
    return ok;
}
