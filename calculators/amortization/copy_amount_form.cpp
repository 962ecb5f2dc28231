/*
 * Builds the small copy dialogs' shared frame and the amount dialog on top of it. The base
 * constructor creates the period fields, the buttons and an empty grid; the derived constructor
 * then creates its own value fields and places all rows with addRow, so it decides their order.
 * Label texts are filled in when the dialog is shown, by looking the labels up by object name. A
 * caller sets the values, runs the dialog and reads the fields back through the getters; OK
 * accepts whatever was typed, without a check of the range.
 */
#include "calculators/amortization/copy_amount_form.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialog_helpers.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"

using namespace dialog_ui;

namespace {
constexpr int kHelpContext = 351;

// Gives 0 for NaN, infinity or a value too large for a double. The clamp comes before the cast
// because converting an out-of-range floating value to int is undefined: 3000000000 gives
// 2147483647, and -12.9 gives -12.
int Truncated(const TcoNumEdit* e)
{
    const long double v = std::trunc(e->NumericValue());
    if (!std::isfinite(static_cast<double>(v)))
        return 0;
    return static_cast<int>(std::clamp<long double>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Sets the editing and the display format together, so the two do not drift apart.
void SetDigits(TcoNumEdit* e, int digits)
{
    e->EditFormat().SetDigits(digits);
    e->DisplayFormat().SetDigits(digits);
}
}  // namespace

// The period fields are created here but not yet placed. A derived class must call addRow for
// them, normally after its own value fields.
TfrmCopyPeriods::TfrmCopyPeriods(QWidget* owner, const char* objectName) : QDialog(owner)
{
    setObjectName(QString::fromLatin1(objectName));
    grid_ = new QGridLayout;
    oedCopyFrom_ = NewNumEdit(this, "oedCopyFrom", NumKind::Count);
    oedCopyTo_ = NewNumEdit(this, "oedCopyTo", NumKind::Count);
    for (TcoNumEdit* e : {oedCopyFrom_, oedCopyTo_}) {
        SetDigits(e, 5);
        platform::ui::setHelpContext(e, kHelpContext);
    }
    auto button = [this](const char* name, const char* caption, int context) {
        auto* b = new QPushButton(qtr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        platform::ui::setHelpContext(b, context);
        return b;
    };
    QPushButton* ok = button("btnClose", N_("OK"), 381);
    QPushButton* cancel = button("btnCancel", N_("&Cancel"), 119);
    QPushButton* help = button("HelpBTN", N_("&Help"), kHelpContext);
    ok->setDefault(true);
    // Buttons in a QDialog are auto-default, so a focused Cancel or Help would take the Enter key.
    // With this off, Enter goes to OK.
    cancel->setAutoDefault(false);
    help->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    // The grid is still empty here. It now belongs to the dialog's layout, and rows added later by
    // the derived constructor appear above the buttons.
    layout->addLayout(grid_);
    layout->addStretch();
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(kHelpContext); });
    platform::ui::HelpService::installF1(this);
}

void TfrmCopyPeriods::addRow(const char* labelName, TcoNumEdit* field)
{
    auto* label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(field);
    // A new QGridLayout already counts one row, so the first field lands on row 1 and row 0 stays
    // empty. The label has no text until setLabel finds it by its object name.
    const int row = grid_->rowCount();
    grid_->addWidget(label, row, 0);
    grid_->addWidget(field, row, 1);
}

void TfrmCopyPeriods::setLabel(const char* labelName, const std::string& text)
{
    // A name that addRow never used is passed over silently, so a misspelt one shows only as an
    // empty label.
    if (auto* label = findChild<QLabel*>(QString::fromLatin1(labelName)))
        label->setText(q(text));
}

void TfrmCopyPeriods::setPeriods(int from, int to)
{
    oedCopyFrom_->SetNumericValue(from);
    oedCopyTo_->SetNumericValue(to);
}

int TfrmCopyPeriods::GetCopyFrom() const { return Truncated(oedCopyFrom_); }
int TfrmCopyPeriods::GetCopyTo() const { return Truncated(oedCopyTo_); }

// The order of the texts must match the label names listed in showEvent, which pairs them by
// index.
TbufCopyAmount::TbufCopyAmount()
    : TransferRec{{_("Amount:"), _("Annual Increase: "), _("From Period:"), _("To Period:")}}
{
}

TfrmCopyAmount::TfrmCopyAmount(QWidget* owner) : TfrmCopyPeriods(owner, "frmCopyAmount")
{
    oedExtraAmt_ = NewNumEdit(this, "oedExtraAmt", NumKind::Amount);
    oedAnnualIncrease_ = NewNumEdit(this, "oedAnnualIncrease", NumKind::Percent);
    // Elsewhere the fields keep the formats NewNumEdit gave them.
    if (Masks().IsUnitedStates()) {
        SetDigits(oedExtraAmt_, 9);
        SetDigits(oedAnnualIncrease_, 2);
        // The cast gives both pointers one type, which the braced list needs.
        for (TEzEditFormat* f : {&oedAnnualIncrease_->EditFormat(),
                                 static_cast<TEzEditFormat*>(&oedAnnualIncrease_->DisplayFormat())})
            f->SetDecimals(2);
    }
    platform::ui::setHelpContext(oedExtraAmt_, 57);
    platform::ui::setHelpContext(oedAnnualIncrease_, kHelpContext);
    addRow("lExtraAmount", oedExtraAmt_);
    addRow("lAnnualIncrease", oedAnnualIncrease_);
    addRow("lCopyFrom", oedCopyFrom_);
    addRow("lCopyTo", oedCopyTo_);
    resize(300, 190);
}

// Runs at each showing, so the title and labels are taken from the buffer again before the window
// appears.
void TfrmCopyAmount::showEvent(QShowEvent* event)
{
    buffer_.Title = _("Amount Copy");
    setWindowTitle(q(buffer_.Title));
    const char* labels[] = {"lExtraAmount", "lAnnualIncrease", "lCopyFrom", "lCopyTo"};
    for (std::size_t i = 0; i < 4; ++i)
        setLabel(labels[i], buffer_.TransferRec.Labels[i]);
    TfrmCopyPeriods::showEvent(event);
}

void TfrmCopyAmount::SetValues(int copyFrom, int copyTo, double annualIncrease, double amount)
{
    setPeriods(copyFrom, copyTo);
    oedAnnualIncrease_->SetNumericValue(annualIncrease);
    oedExtraAmt_->SetNumericValue(amount);
}

double TfrmCopyAmount::GetAmount() const { return static_cast<double>(oedExtraAmt_->NumericValue()); }
double TfrmCopyAmount::GetAnnualIncrease() const { return static_cast<double>(oedAnnualIncrease_->NumericValue()); }
