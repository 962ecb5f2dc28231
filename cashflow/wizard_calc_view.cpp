// The wizard's view options: its default-size item, the number formats of its step edits away from the
// United States, and which menus its pages and steps allow.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

#include "cashflow/qledger_calc_support.h"
#include "cashflow/wizard_calc.h"
#include "core/masks_unit.h"
#include "shell/ez_num_ed.h"

using namespace qledger_ui;

void TcalcWizard::setupViewOptions()
{
    // Step 5's first row holds the rate, frequency and compounding side by side: boxes as wide as their
    // longest name would keep the window wider than its design size.
    for (QComboBox* box : {cbPmtFreq2_, cbCompounding_}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(10);
    }
    for (const char* name : {"lblNominalRate2", "lblPmtFreq2", "lblCompounding2"})
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setWordWrap(true);
    mnuResetSize_->setText(qtr(N_("Reset to Default Size")));
    mnuResetSize_->setObjectName(QStringLiteral("mnuResettoDefaultSize"));
    if (!Masks().IsUnitedStates()) {
        // The rate edits keep their three integer digits: rates up to 1,000 % stay typable everywhere.
        for (TcoNumEdit* rate : {edtNominalRate1_, edtNominalRate_}) {
            const int digits = rate->EditFormat().Digits();
            CopyNumberFormat(*rate, Masks().PercentFormat);
            rate->EditFormat().SetDigits(digits);
            rate->DisplayFormat().SetDigits(digits);
        }
    }
    for (TcoNumEdit* amount : edtAmount_)
        applyAmountFormat(amount, false);
}

void TcalcWizard::applyAmountFormat(TcoNumEdit* edit, bool rate)
{
    TEzEditFormat* formats[] = {&edit->EditFormat(), &edit->DisplayFormat()};
    const int digits = edit->EditFormat().Digits();
    if (!Masks().IsUnitedStates()) {
        CopyNumberFormat(*edit, rate ? Masks().PercentFormat : Masks().CurrencyFormat);
        for (TEzEditFormat* f : formats)
            f->SetDigits(digits);
    } else {
        for (TEzEditFormat* f : formats) {
            f->SetLeftInfo(rate ? QString() : QStringLiteral("$"));
            f->SetRightInfo(rate ? QStringLiteral("%") : QString());
            f->SetDecimals(rate ? 4 : 2);
        }
    }
    if (!rate && document_->WholeDollar)
        for (TEzEditFormat* f : formats)
            f->SetDecimals(0);
}

// The grid's amounts follow the steps' amounts away from the United States; a rate-change line keeps the
// grid's own four decimals.
void TcalcWizard::FormatGridAmountEditor(TcoNumEdit& edit, bool rate)
{
    if (!rate && !Masks().IsUnitedStates())
        applyAmountFormat(&edit, false);
}

void TcalcWizard::updatePageMenus()
{
    const int page = pgcInputs_->currentIndex();
    mniEdit_->setEnabled(page == 0 && CurrentStep() == stMore);
    mniEdit_->menuAction()->setEnabled(mniEdit_->isEnabled());
    for (QAction* a : {mniAPRDetail_.data(), mniAPRDisclosure_.data()})
        if (a)
            a->setEnabled(page == 1);
}
