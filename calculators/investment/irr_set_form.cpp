/*
 * Edits the default cash-flow frequency and, for the IRR window, the guess. The caller loads the
 * values with SetValues, calls Run, and reads GetFrequencyIndex and Guess when it returns true.
 * Changed links the steps: the controls' signals set it, SetValues and Cancel clear it, and Run
 * reports OK only together with it. The frequency counts from 1 for callers and from 0 in the
 * list.
 */
#include "calculators/investment/irr_set_form.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/investment/investment_edits.h"
#include "core/common_types.h"
#include "core/common_types_texts.h"
#include "platform/intl.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/common_text_ui.h"
#include "shell/ez_num_ed.h"

namespace {
// Shared by both forms of the dialog, so an answer set for one also serves the other.
std::function<bool(TfrmIrrSettings&)>& Answer()
{
    static std::function<bool(TfrmIrrSettings&)> answer;
    return answer;
}
}  // namespace

void TfrmIrrSettings::setAnswer(std::function<bool(TfrmIrrSettings&)> answer) { Answer() = std::move(answer); }

TfrmIrrSettings::TfrmIrrSettings(QWidget* owner, bool withGuess) : QDialog(owner)
{
    // One class serves two windows; the object name and caption tell them apart.
    setObjectName(withGuess ? QStringLiteral("TfrmIrrSettings") : QStringLiteral("TfrmNetPVSettings"));
    setWindowTitle(QString::fromUtf8(withGuess ? _("Internal Rate of Return Calculator Settings")
                                               : _("Net Present Value Calculator Settings")));
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" %1 ").arg(QString::fromUtf8(_("Calculation Settings"))));
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* form = new QFormLayout(group);
    cbxPYR_ = new QComboBox;
    cbxPYR_->setObjectName(QStringLiteral("cbxPYR"));
    for (const auto& n : PaymentFrequencyNames)
        cbxPYR_->addItem(QString::fromUtf8(_(n.c_str())));
    platform::ui::setHelpContext(cbxPYR_, 16);
    form->addRow(QString::fromUtf8(_("Default Cash &Flow Frequency?:")), cbxPYR_);
    connect(cbxPYR_, &QComboBox::currentIndexChanged, this, [this] { Changed = true; });
    // Without the guess pedGuess_ stays null, so later uses must test it first.
    if (withGuess) {
        pedGuess_ = static_cast<TcoNumEdit*>(FieldControl("pedGuess", InvestmentEdit(TInvestmentFigure::Rate, 2, 4)));
        form->addRow(QString::fromUtf8(_("&Estimated IRR (guess)?:")), pedGuess_);
        connect(pedGuess_, &TEzNumEd::OnChange, this, [this] { Changed = true; });
    }
    outer->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnClose"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("btnHelp"));
    buttons->button(QDialogButtonBox::Help)->setText(T(TCommonText::Help));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(T(TCommonText::Cancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmIrrSettings::btnCloseClick);
    // Clears the mark before closing, so a cancelled edit does not leave Changed set.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        Changed = false;
        reject();
    });
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { platform::ui::HelpService::instance().showContext(0); });
    outer->addWidget(buttons);
}

void TfrmIrrSettings::SetValues(int freqIndex, double guess)
{
    // Turns the 1-based index into a list position and keeps it in the list: 6 gives 5, and 0
    // gives 0 instead of -1.
    pyrIndex_ = std::clamp(freqIndex - 1, 0, cbxPYR_->count() - 1);
    Guess = guess;
    cbxPYR_->setCurrentIndex(pyrIndex_);
    if (pedGuess_)
        pedGuess_->SetNumericValue(guess);
    // Must follow the control updates above, since those can fire the change signals and set
    // Changed.
    Changed = false;
}

bool TfrmIrrSettings::Run()
{
    // Either the test's function or the user decides; the function works on the controls, as a
    // user would.
    const bool ok = Answer() ? Answer()(*this) : exec() == QDialog::Accepted;
    // No button was pressed on this path, so the controls are read here as OK would read them.
    if (ok && Answer())
        btnCloseClick();
    // Changed records that a control moved, not that its value differs: going from 6 to 7 and back
    // to 6 still returns true.
    return ok && Changed;
}

void TfrmIrrSettings::btnCloseClick()
{
    // Until this runs, GetFrequencyIndex gives the index from SetValues, whatever the box shows.
    pyrIndex_ = cbxPYR_->currentIndex();
    if (pedGuess_)
        Guess = static_cast<double>(pedGuess_->NumericValue());
    // A dialog answered by a test was never shown, so there is nothing to close.
    if (isVisible())
        accept();
}
