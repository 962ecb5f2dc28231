// The tip of the day.
#include "shell/zq_tips.h"

#include <random>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/intl.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/qstring_helpers.h"

using platform::ui::qtr;

namespace {

// Shows one tip at a time in a modal window and steps through the list on request. TZQTipDialog
// holds the tips, the position and the settings, while TZQTipDialogFm is only the window, built on
// the stack for each Execute and reached through form_ while it lives. Execute copies the settings
// into the form, loads the tips, starts at a random one, runs the modal loop or the hook held
// here, and reads the check box back. The hook is one pointer for the whole process, so it applies
// to every TZQTipDialog.
void (*gExecuteHook)(TZQTipDialogFm&) = nullptr;

// N_ only marks the texts for translation; LoadTips translates them when it runs, so they follow
// the language in force then. Their order here is the order Next Tip steps through. Many read as
// the end of the heading "Did you know...", which is worth keeping in mind when adding one.
const char* const kTips[] = {
    N_("You can run multiple copies of the same calculator? Just click on the calculator's button on the main form multiple times."),
    N_("You can press [F1] for help at any time?"),
    N_("'Undo' cancels all changes since the last press of the 'Calc' button?"),
    N_("The 'Reset' button clears all values?"),
    N_("The Loan Comparison Adviser will tell you which loan is a better deal for you? A loan with a rate of 8 3/4% and 3 points or one with a rate of 8 7/8% and 2.5 points."),
    N_("We would appreciate hearing about what you like and don't like about this program. That way, we can make it better!"),
    N_("That if you don't like to use the mouse that's OK? You can easily use your keyboard. See the help topic \"Program Keys (Getting Around)\" for an explanation."),
    N_("That a calculator's last position can be saved when it is closed? Just make sure that from the {Options} menu, that {Save Positions} is checked."),
    N_("That this 'Tips' box could save more than 16,000 tips?"),
    N_("That users can translate this program to other languages other than English?"),
    N_("That the Help topic \"Feature List\" could be the most important topic?"),
    N_("The AboutBox (see About... under the {Help} menu selection) will show you information about your computer?"),
    N_("You can press [Alt][W] when 2 or more calculators are displayed and you'll be able to select a calculator from a list of visible calculators?"),
    N_("You can double click on a field to select that field's value and when you start typing, the current value will be cleared?"),
    N_("A fixed principal amortization method results in a declining payment amount? The first payment will be the highest one."),
    N_("A loan Paid-in-Advance (Origination Date = First Payment Date) will require you to pay less interest than a loan Paid-in-Arrears?"),
    N_("The best way to move the cursor from one input field to another is to use the [Tab] or [Shift][Tab] keys? Doing this selects the value. So the value can be cleared just by typing."),
    N_("When a drop down combobox (such as those that ask for the payment frequency) is selected, you can change the value using the up or down arrow keys on your keyboard?"),
    N_("Click on any calculator's 'Copy' button to copy the inputs and results to the clipboard. Then use your application's paste feature to retrieve the results."),
    N_("Using a calculator's 'Copy' feature, you could paste the input and results into your email program"),
    N_("The help topic, 'Sample Loan Schedules', includes links to step-by-step instructions for how to create many different types of amortization schedules"),
    N_("This program supports 'accelerated biweekly' loans. This is a loan where the payments are calculated at 1/2 the regular monthly amount and they are paid every other week."),
    N_("Use the 'Future Value Schedule' to calculate how much a series of deposits will be worth at some point in the future. This is an excellent retirement planning tool."),
    N_("Use the 'Annuity' schedule to calculate how long funds will last if you withdrawal 'X' amount on a regular basis."),
};

}  // namespace

TZQTipDialogFm::TZQTipDialogFm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TZQTipDialogFm"));
    setWindowTitle(qtr("Tip of the Day"));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlTip"));
    // The selector is the object name set above, so the two must match. It also keeps the border
    // and background off the labels inside the panel.
    panel->setStyleSheet(QStringLiteral("#pnlTip { background: #fffef2; border: 1px solid #c8c2a0; }"));
    auto* panelLayout = new QVBoxLayout(panel);
    lTipTitle = new QLabel(qtr("Did you know..."), panel);
    lTipTitle->setObjectName(QStringLiteral("lTipTitle"));
    lTipTitle->setStyleSheet(QStringLiteral("font: bold 15px;"));
    lTip = new QLabel(panel);
    lTip->setObjectName(QStringLiteral("lTip"));
    lTip->setWordWrap(true);
    lTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Tips differ in length and wrap; the minimum keeps room for several lines however short the
    // present one is. The text itself stays empty until Execute sets it.
    lTip->setMinimumSize(320, 110);
    panelLayout->addWidget(lTipTitle);
    panelLayout->addWidget(lTip, 1);

    btnClose = new QPushButton(qtr("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Not connected in this constructor, as the form knows nothing of the tip list; Execute
    // connects it to NextTip.
    btnNextTip = new QPushButton(qtr("&Next Tip"), this);
    btnNextTip->setObjectName(QStringLiteral("btnNextTip"));
    btnMoreTips = new QPushButton(qtr("&More Tips..."), this);
    btnMoreTips->setObjectName(QStringLiteral("btnMoreTips"));
    btnHelp = new QPushButton(qtr("&Help"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    cbxShowTips = new QCheckBox(qtr("&Show Tips at Startup"), this);
    cbxShowTips->setObjectName(QStringLiteral("cbxShowTips"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnNextTip);
    buttons->addWidget(btnMoreTips);
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* top = new QHBoxLayout;
    top->addWidget(panel, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(cbxShowTips);
    // Enter closes the window. Execute does not look at the dialog's result, so leaving with Esc
    // keeps the check box's state just the same.
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, &TZQTipDialogFm::HelpContextClick);
    connect(btnMoreTips, &QPushButton::clicked, this, &TZQTipDialogFm::HelpContextClick);
}

void TZQTipDialogFm::HelpContextClick()
{
    // Help and More Tips share this slot, and each carries its own context number as a property
    // that Execute sets. Called directly rather than by a signal, sender() is null and nothing
    // happens.
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        platform::ui::HelpService::instance().showContext(button->property("helpContext").toInt());
}

// The owner serves only as the parent of the form Execute builds; this class does not delete it.
TZQTipDialog::TZQTipDialog(QWidget* owner) : owner_(owner) {}

// A null hook brings the modal loop back.
void TZQTipDialog::setExecuteHook(void (*hook)(TZQTipDialogFm&)) { gExecuteHook = hook; }

void TZQTipDialog::LoadTips()
{
    // Tips the caller put in the list beforehand stay, ahead of these.
    for (const char* tip : kTips)
        Tips << QString::fromUtf8(_(tip));
}

void TZQTipDialog::NextTip()
{
    // An empty list would make the remainder below divide by zero.
    if (Tips.isEmpty()) {
        form_->lTip->clear();
        return;
    }
    // Wraps at the end: with 24 tips, index 23 is followed by 0. form_ must be set, which holds
    // because the button calling this exists only during Execute.
    index_ = (index_ + 1) % static_cast<int>(Tips.size());
    form_->lTip->setText(Tips[index_]);
}

void TZQTipDialog::Execute()
{
    TZQTipDialogFm form(owner_);
    form_ = &form;
    form.btnHelp->setProperty("helpContext", HelpContext);
    // A context of 0 means there is no topic to show, so the button is hidden; More Tips follows
    // the same rule.
    form.btnHelp->setVisible(HelpContext != 0);
    form.btnMoreTips->setProperty("helpContext", MoreTipsContext);
    form.btnMoreTips->setVisible(MoreTipsContext != 0);
    form.cbxShowTips->setChecked(ShowAtStartup);
    if (!Caption.isEmpty())
        form.setWindowTitle(Caption);
    if (!TipTitle.isEmpty())
        form.lTipTitle->setText(TipTitle);
    // With the form as context the connection ends when the form does, so a later Execute starts
    // with a single one of its own.
    QObject::connect(form.btnNextTip, &QPushButton::clicked, &form, [this] { NextTip(); });
    LoadTips();
    if (!Tips.isEmpty()) {
        std::mt19937 random(std::random_device{}());
        // The remainder is taken unsigned, so the index always lies within the list: a draw of 50
        // with 24 tips gives index 2, the third tip.
        index_ = static_cast<int>(random() % static_cast<unsigned>(Tips.size()));
        form.lTip->setText(Tips[index_]);
    }
    if (gExecuteHook)
        gExecuteHook(form);
    else
        form.exec();
    // Read while the form still exists, as it is destroyed on return. The answer is kept only in
    // this field, so a caller that wants it at the next start has to store it.
    ShowAtStartup = form.cbxShowTips->isChecked();
    form_ = nullptr;
}
