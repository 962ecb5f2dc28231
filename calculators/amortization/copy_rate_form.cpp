/*
 * Adds a single rate field to the shared period dialog and places it above the two period rows.
 * The window title is set on construction, the label texts at each showing; the period fields,
 * buttons and their handling come from the base class.
 */
#include "calculators/amortization/copy_rate_form.h"

#include "shell/dialog_helpers.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"

using namespace dialog_ui;

// The label texts are paired by index with the names in showEvent, so both lists must keep the
// same order.
TbufCopyRate::TbufCopyRate()
    : Title(_("Interest Rate Copy")), Labels{_("Interest Rate: "), _("From Period:"), _("To Period:")}
{
}

TfrmCopyRate::TfrmCopyRate(QWidget* owner) : TfrmCopyPeriods(owner, "frmCopyRate")
{
    setWindowTitle(q(buffer_.Title));
    // Outside the United States the masks' percent format, as the other rate fields of the schedule have.
    oedRate_ = NewNumEdit(this, "oedRate", NumKind::Percent);
    if (Masks().IsUnitedStates()) {
        oedRate_->EditFormat().SetDigits(2);
        oedRate_->DisplayFormat().SetDigits(2);
    }
    platform::ui::setHelpContext(oedRate_, 351);
    addRow("lInterestRate", oedRate_);
    addRow("lCopyFrom", oedCopyFrom_);
    addRow("lCopyTo", oedCopyTo_);
    resize(300, 160);
}

void TfrmCopyRate::showEvent(QShowEvent* event)
{
    const char* labels[] = {"lInterestRate", "lCopyFrom", "lCopyTo"};
    for (std::size_t i = 0; i < 3; ++i)
        setLabel(labels[i], buffer_.Labels[i]);
    TfrmCopyPeriods::showEvent(event);
}

void TfrmCopyRate::SetValues(int copyFrom, int copyTo, double rate)
{
    setPeriods(copyFrom, copyTo);
    oedRate_->SetNumericValue(rate);
}

// Returned unscaled: 5.25 typed in the field comes back as 5.25, not 0.0525.
double TfrmCopyRate::GetRate() const { return static_cast<double>(oedRate_->NumericValue()); }
