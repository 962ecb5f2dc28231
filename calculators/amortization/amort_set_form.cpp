/*
 * Shows nine of the record's settings as drop-down lists and records which ones the user touches.
 * The constructor creates empty lists and their change handlers; SetValues must run afterwards to
 * fill them from the loan and reset the change flags. Closing with OK copies the list positions
 * back into the buffer, while any other result clears the overall change flag. Lists, flags and
 * choices all share the record's enum as their index.
 */
#include "calculators/amortization/amort_set_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialog_helpers.h"
#include "platform/intl.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"

using namespace dialog_ui;
using R = TAmortSettingsTransferRec;

namespace {
// The nine lists shown, in the dialog's order, with their controls' names.
constexpr std::pair<int, const char*> kShown[] = {
    {R::DaysInYear, "cbxDaysInYear"},     {R::Acceleration, "cbxAccelMthd"}, {R::PointsPaid, "cbxPointsPaid"},
    {R::Weekend, "cbxWeekend"},           {R::Rounding, "cbxRounding"},      {R::USRule, "cbxUSRule"},
    {R::LastDayOfMonth, "cbxLastDayMonth"}, {R::OddDaysPaid, "cbxOddDaysPaid"}, {R::ShortPaid, "cbxShortPaid"},
};
}  // namespace

TfrmAmortSettings::TfrmAmortSettings(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAmortSettings"));
    setWindowTitle(qtr(N_("Amortization Schedule Settings")));
    auto* group = new QGroupBox(QStringLiteral(" ") + qtr(N_("Calculation Settings")) + QStringLiteral(" "), this);
    group->setObjectName(QStringLiteral("gbxSettings"));
    auto* grid = new QGridLayout(group);
    int row = 0;
    for (const auto& [i, name] : kShown) {
        auto* list = new QComboBox(group);
        list->setObjectName(QString::fromLatin1(name));
        list->setMaxVisibleItems(20);
        // Stored by record position, not by grid row: the weekend list is on row 3 but is kept at
        // index 6.
        lists_[static_cast<std::size_t>(i)] = list;
        auto* label = new QLabel(q(buffer_.Rec.Choices[static_cast<std::size_t>(i)].Prompt), group);
        label->setBuddy(list);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        ++row;
        // The handler ignores index changes made while SetValues fills the lists. A flag set by
        // the user stays set even if the first choice is selected again.
        connect(list, &QComboBox::currentIndexChanged, this, [this, i = i] {
            if (filling_)
                return;
            listChanged_[static_cast<std::size_t>(i)] = true;
            changed_ = true;
        });
    }
    grid->setColumnStretch(1, 1);
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(qtr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton* ok = button("btnOK", N_("OK"));
    QPushButton* cancel = button("btnCancel", N_("&Cancel"));
    QPushButton* help = button("btnHelp", N_("&Help"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(330); });
    platform::ui::setHelpContext(this, 330);
    resize(420, 330);
}

// Can be called again for another loan, since each list is emptied before it is refilled.
void TfrmAmortSettings::SetValues(const TAmortLoanSettings& loan)
{
    buffer_.SetValues(loan);
    // Clearing a list, adding its first item and setting its index can all signal a change;
    // without this guard they would count as the user's edits.
    filling_ = true;
    for (const auto& [i, name] : kShown) {
        const TAmortSettingsChoice& c = buffer_.Rec.Choices[static_cast<std::size_t>(i)];
        QComboBox* list = lists_[static_cast<std::size_t>(i)];
        list->clear();
        for (const std::string& item : c.Items)
            list->addItem(q(item));
        list->setCurrentIndex(c.Index);
    }
    filling_ = false;
    // Resets the flags after filling, so edits made for a previous loan do not carry over to this
    // one.
    listChanged_ = {};
    changed_ = false;
}

// Both accept and reject end here, which makes it the one place to settle the result before the
// dialog closes.
void TfrmAmortSettings::done(int result)
{
    if (result == QDialog::Accepted) {
        // Only the nine shown lists are read back. The other three choices have no control, so
        // their positions stay as SetValues left them.
        for (const auto& [i, name] : kShown)
            buffer_.Rec.Choices[static_cast<std::size_t>(i)].Index = lists_[static_cast<std::size_t>(i)]->currentIndex();
    } else {
        // Leaving without OK drops the change mark and leaves the buffer's positions untouched.
        changed_ = false;
    }
    QDialog::done(result);
}
