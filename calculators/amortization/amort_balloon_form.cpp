/*
 * Gives the amortization window's one-number dialogs a shared body and builds the balloon dialog
 * on it. Run loads the input and shows the dialog, the derived showEvent sets the texts, and done
 * reads the input back on closing. Callers therefore take the value from Kept, whatever the modal
 * result was.
 */
#include "calculators/amortization/amort_balloon_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"

using namespace dialog_ui;

TfrmAmortValue::TfrmAmortValue(QWidget* owner, const char* objectName, const char* inputName, NumKind kind,
                               int digits, int inputContext, int helpContext)
    : QDialog(owner)
{
    setObjectName(QString::fromLatin1(objectName));
    top_ = new QLabel(this);
    top_->setObjectName(QStringLiteral("lblTop"));
    top_->setWordWrap(true);
    second_ = new QLabel(this);
    second_->setObjectName(QStringLiteral("lblSecond"));
    second_->setWordWrap(true);
    input_ = NewNumEdit(this, inputName, kind);
    // The digit limit goes to both formats, so that the number reads the same while it is typed
    // and after; under other masks the input keeps the format NewNumEdit gave it.
    if (Masks().IsUnitedStates()) {
        input_->EditFormat().SetDigits(digits);
        input_->DisplayFormat().SetDigits(digits);
    }
    // The one field of the dialog: Enter confirms it, as OK does.
    input_->TabOnEnterKey = false;
    platform::ui::setHelpContext(input_, inputContext);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("lblInput"));
    label_->setBuddy(input_);
    auto* ok = new QPushButton(qtr(N_("OK")), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    platform::ui::setHelpContext(ok, 381);
    auto* help = new QPushButton(qtr(N_("&Help")), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    help->setAutoDefault(false);
    platform::ui::setHelpContext(help, 24);
    auto* row = new QHBoxLayout;
    row->addWidget(label_);
    row->addWidget(input_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(help);
    auto* v = new QVBoxLayout(this);
    v->addWidget(top_);
    v->addWidget(second_);
    v->addLayout(row);
    v->addStretch();
    v->addLayout(buttons);
    resize(400, 150);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [helpContext] { platform::ui::HelpService::instance().showContext(helpContext); });
    platform::ui::HelpService::installF1(this);
}

int TfrmAmortValue::Run(long double value)
{
    // Kept already answers with the given value while the dialog is open.
    kept_ = value;
    input_->SetNumericValue(value);
    return exec();
}

void TfrmAmortValue::setTexts(const std::string& top, const std::string& second, const std::string& label)
{
    top_->setText(q(top));
    second_->setText(q(second));
    // An empty second line is hidden so that it takes no room in the layout.
    second_->setVisible(!second.empty());
    label_->setText(q(label));
}

// QDialog sends accept, reject and the title bar's close through done, so Cancel by Esc keeps the
// typed amount just as OK does. The input is read before the base closes the dialog.
void TfrmAmortValue::done(int result)
{
    kept_ = input_->NumericValue();
    QDialog::done(result);
}

TcbBalloonInfo::TcbBalloonInfo()
    : TransferRec{{_("Balloon Payment Amount:"), _("Balloon Payment Amount:"),
                   _("Enter -1.00 if you want to calculate it. Click on 'Help' for details."),
                   _("Enter the final balloon payment amount.")}}
{
}

TfrmBalloonInfo::TfrmBalloonInfo(QWidget* owner)
    : TfrmAmortValue(owner, "frmBalloonInfo", "oedBalloonAmount", NumKind::Amount, 9, 323, 323)
{
    setWindowTitle(qtr(N_("Balloon Information")));
}

// The period is only carried along for BalloonPeriod; the dialog neither shows nor changes it.
int TfrmBalloonInfo::Execute(int period, double amount)
{
    period_ = period;
    return Run(amount);
}

// The texts are set before the base handles the event, so the dialog appears with them in place.
void TfrmBalloonInfo::showEvent(QShowEvent* event)
{
    const auto& t = buffer_.TransferRec.Texts;
    setTexts(t[3], _("Enter -1.00 if you want to calculate it. Click on 'Help' for details."), t[1]);
    TfrmAmortValue::showEvent(event);
}
