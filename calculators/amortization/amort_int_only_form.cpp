/*
 * Builds a count-entry dialog on the shared value form, adding its own texts, a closing key and a
 * bounded whole-number result.
 */
#include "calculators/amortization/amort_int_only_form.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>

#include "platform/intl.h"
#include "platform/widgets/window_behaviour.h"

using namespace dialog_ui;

TcbIntOnlyPeriods::TcbIntOnlyPeriods()
    : TransferRec{{_("Initial loan periods where no principle is collected."),
                   _("Number of initial interest only periods?:")}}
{
}

TfrmIntOnlyPeriods::TfrmIntOnlyPeriods(QWidget* owner)
    : TfrmAmortValue(owner, "frmIntOnlyPeriods", "oedIntOnlyPeriods", NumKind::Count, 5, 327, 327)
{
    setWindowTitle(qtr(N_("Initial Interest Only")));
    // Shift+X closes too, while Ctrl and Alt combinations pass through; returning true marks the
    // key as handled.
    platform::ui::KeyPreview::install(this, [this](QKeyEvent& key) {
        if (key.key() != Qt::Key_X || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        reject();
        return true;
    });
}

int TfrmIntOnlyPeriods::IntOnlyPeriods() const
{
    const long double v = Kept();
    // Rounding precedes the limits: 12.5 gives 13, -3 gives 0 and 40000 gives 32767. A value that
    // is not finite gives 0.
    return std::isfinite(static_cast<double>(v)) ? static_cast<int>(std::clamp<long double>(std::round(v), 0, 32767)) : 0;
}

void TfrmIntOnlyPeriods::showEvent(QShowEvent* event)
{
    setTexts(buffer_.TransferRec.Texts[0], {}, buffer_.TransferRec.Texts[1]);
    TfrmAmortValue::showEvent(event);
}
