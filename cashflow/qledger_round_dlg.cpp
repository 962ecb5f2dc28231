// The rounding window.
#include "cashflow/qledger_round_dlg.h"

#include <algorithm>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"
#include "platform/text_format.h"
#include "platform/widgets/help_service.h"

using namespace qledger_ui;

// The radio buttons are created without text here; showEvent writes their labels on each showing,
// because the event names arrive in public fields after construction. RoundingChoice changes only
// through OK.
TfrmRoundingDlg::TfrmRoundingDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmRoundingDlg"));
    setWindowTitle(qtr(N_("Q-Ledger!")) + ' ' + qtr(N_("&Rounding")).remove('&'));
    lRoundingMessage_ = new QLabel;
    lRoundingMessage_->setObjectName(QStringLiteral("lRoundingMessage"));
    rgRounding_ = new QGroupBox(QStringLiteral(" ") + qtr(N_("How do you want to account for the rounding amount?")) + QStringLiteral(" "));
    rgRounding_->setObjectName(QStringLiteral("rgRounding"));
    items_ = new QButtonGroup(this);
    auto* column = new QVBoxLayout(rgRounding_);
    for (int i = 0; i < 5; ++i) {
        auto* b = new QRadioButton;
        b->setObjectName(QStringLiteral("rgRoundingItem%1").arg(i));
        // The loop index doubles as the button id. SelectedChoice and showEvent both translate
        // between this id and the rounding code, so reordering the items means changing both.
        items_->addButton(b, i);
        column->addWidget(b);
    }
    QDialogButtonBox* buttons = OkCancelHelpButtons();
    // The choice is stored before accept() closes the window, so the caller can read it as soon as
    // the dialog returns. Cancel leaves RoundingChoice as it was.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        RoundingChoice = SelectedChoice();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { platform::ui::HelpService::instance().showContext(1580); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lRoundingMessage_);
    layout->addWidget(rgRounding_);
    layout->addWidget(buttons);
}

int TfrmRoundingDlg::SelectedChoice() const
{
    const int item = items_->checkedId();
    // Ids 0 to 2 equal their codes; 3 and 4 become 4 and 5, skipping code 3. With nothing checked
    // checkedId() is -1, which max turns into 0.
    return item <= 2 ? std::max(item, 0) : item + 1;
}

void TfrmRoundingDlg::showEvent(QShowEvent* event)
{
    // Code 3 (a specific line) has no item of its own: Last stands for it.
    const int item = RoundingChoice <= 2 ? RoundingChoice : RoundingChoice == 4 ? 3 : RoundingChoice == 5 ? 4 : 0;
    // A negative choice passes through the first branch above unchanged, so it is raised to 0
    // here; button() would return null for it.
    items_->button(item < 0 ? 0 : item)->setChecked(true);
    items_->button(0)->setText(qtr(N_("&Last")) + ' ' + LastPaymentName);
    items_->button(1)->setText(qtr(N_("&First")) + ' ' + FirstLoanName);
    items_->button(2)->setText(qtr(N_("&Balloon (create an additional Payment)")).replace(QLatin1String("Payment"), BalloonName));
    items_->button(3)->setText(qtr(N_("&Open Balance")));
    items_->button(4)->setText(qtr(N_("&Ignore (add to last interest amount)")));
    lRoundingMessage_->setText(LastRoundingAmount <= 0
                                   ? qtr(N_("The rounding amount is unknown. Click calculate."))
                                   : qtr(N_("The last known rounding amount is")) + ' ' +
                                         q(platform::text::formatFloat("#0.00", LastRoundingAmount)));
    QDialog::showEvent(event);
}
