// The multiple-loan warning.
#include "cashflow/qledger_loan_dlg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashflow/qledger_calc_support.h"

using namespace qledger_ui;

// Builds the warning and keeps its answer in DisableMessage. Closing the window in another way
// than OK leaves that at false, even with the box checked.
TfrmLoanlDlg::TfrmLoanlDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmLoanlDlg"));
    setWindowTitle(qtr(N_("Q-Ledger!")) + QStringLiteral(" - ") + qtr(N_("Multiple loans on line 1")));
    auto* group = new QGroupBox;
    group->setObjectName(QStringLiteral("gbLoan"));
    auto* lines = new QVBoxLayout(group);
    // The last two texts are one sentence split over two labels, and each piece is translated
    // separately.
    const char* texts[] = {N_("The number you just entered indicates how many loans take place."),
                           N_("If you are trying to enter the number of payments, that is usually "),
                           N_("entered on line 2 and beyond")};
    // Object names count from 1, so the labels are lblLine1 to lblLine3.
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(qtr(texts[i]));
        l->setObjectName(QStringLiteral("lblLine%1").arg(i + 1));
        lines->addWidget(l);
    }
    cbxDisableMsg_ = new QCheckBox(qtr(N_("Don't show this message again")));
    cbxDisableMsg_->setObjectName(QStringLiteral("cbxDisableMsg"));
    lines->addWidget(cbxDisableMsg_);
    auto* ok = new QPushButton(qtr(N_("OK")));
    ok->setObjectName(QStringLiteral("btnOk"));
    connect(ok, &QPushButton::clicked, this, [this] {
        // The choice is stored before accept, so it is ready when exec returns to the caller.
        DisableMessage = cbxDisableMsg_->isChecked();
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(ok, 0, Qt::AlignRight);
}
