/*
 * Asks the user to confirm, then resets the program's options and closes. Execute is the way in:
 * it builds the dialog on the stack, sets its texts with PrepareCaptions and runs it modally. The
 * constructor makes the labels and buttons without any text and ties Yes to btnContinueClick,
 * which calls ResetProgramOptions; No rejects without touching the options.
 */
#include "shell/reset_options_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/program_reset.h"

using platform::ui::q;

TfrmFileDeleteFormSettings::TfrmFileDeleteFormSettings(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFileDeleteFormSettings"));
    setWindowTitle(q(_("Reset Program Options")));
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto* v = new QVBoxLayout(box);
    for (int i = 0; i < 3; ++i) {
        labels_[i] = new QLabel(box);
        labels_[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        labels_[i]->setAlignment(Qt::AlignCenter);
        v->addWidget(labels_[i]);
    }
    btnContinue_ = new QPushButton(this);
    btnContinue_->setObjectName(QStringLiteral("btnContinue"));
    btnHelp_ = new QPushButton(this);
    btnHelp_->setObjectName(QStringLiteral("btnHelp"));
    btnCancel_ = new QPushButton(this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    // No is the default button, so pressing Enter in the freshly opened dialog resets nothing.
    btnCancel_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnContinue_);
    buttons->addWidget(btnHelp_);
    buttons->addWidget(btnCancel_);
    buttons->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addWidget(box);
    main->addLayout(buttons);
    // The captions arrive only after construction; the fixed-size constraint lets the dialog grow
    // to fit them and keeps the user from resizing it.
    main->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnContinue_, &QPushButton::clicked, this, [this] {
        // The dialog closes whatever the outcome; a failure is told first.
        setResult(QDialog::Accepted);
        platform::ui::guarded(this, [&] { btnContinueClick(); });
        accept();
    });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp_, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(5870); });
}

void TfrmFileDeleteFormSettings::PrepareCaptions()
{
    labels_[0]->setText(q(_("Do you want to reset all program options?")));
    // The second and third labels hold one sentence split over two lines, so their translations
    // have to read on from one to the other.
    labels_[1]->setText(q(_("If so, then close all calculators, schedules")));
    labels_[2]->setText(q(_("and advisers and click \"Yes\" to reset.")));
    btnContinue_->setText(q(_("&Yes")));
    btnHelp_->setText(q(_("&Help")));
    btnCancel_->setText(q(_("&No")));
}

void TfrmFileDeleteFormSettings::btnContinueClick()
{
    // Only a false result is reported here; closing is left to the click handler, which calls
    // accept() after this returns.
    if (!ResetProgramOptions())
        platform::ui::showErrorText(this, q(_("Program Options failed to reset!")));
}

void TfrmFileDeleteFormSettings::Execute(QWidget* owner)
{
    TfrmFileDeleteFormSettings dialog(owner);
    dialog.PrepareCaptions();
    dialog.exec();
}
