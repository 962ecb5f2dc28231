/*
 * Sets up numeric edits by kind, orders Tab through a grid of them and refuses a count of periods
 * that is out of range. A format starts from a fixed design for its kind and, outside the United
 * States, is overlaid with the one from Masks(). PeriodsGuard works separately as an event filter:
 * it notes the count when the edit gains focus and tests the new one when focus leaves.
 */
#include "shell/number_edits.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QEvent>
#include <QGridLayout>
#include <QWidget>

#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/ez_num_ed.h"

using platform::ui::q;

namespace {
void Apply(TEzEditFormat& f, const TNumberFormatRec& r)
{
    f.SetDigits(r.Digits);
    f.SetDecimals(r.Decimals);
    f.SetUseThousandSeparator(r.UseThousandSeparator);
    f.SetLeftInfo(q(r.LeftInfo));
    f.SetRightInfo(q(r.RightInfo));
    f.SetSpaces(r.Spaces);
}

TNumberFormatRec Design(NumKind kind)
{
    switch (kind) {
    case NumKind::Amount: return {.Decimals = 2, .Digits = 11, .LeftInfo = kCurrencySymbolMark, .RightInfo = {},
                                  .Spaces = 0, .UseThousandSeparator = true};
    case NumKind::Percent: return {.Decimals = 4, .Digits = 3, .LeftInfo = {}, .RightInfo = "%", .Spaces = 0,
                                   .UseThousandSeparator = false};
    case NumKind::Count: return {.Decimals = 0, .Digits = 6, .LeftInfo = {}, .RightInfo = {}, .Spaces = 0,
                                 .UseThousandSeparator = false};
    // Fraction goes to the return below the switch, which also serves a value outside the enum.
    case NumKind::Fraction: break;
    }
    return {.Decimals = 4, .Digits = 6, .LeftInfo = {}, .RightInfo = {}, .Spaces = 0, .UseThousandSeparator = false};
}
}  // namespace

void ApplyNumKind(TcoNumEdit& edit, NumKind kind)
{
    // The design goes on first in every country, because CopyNumberFormat then works over what the
    // edit already holds.
    const TNumberFormatRec design = Design(kind);
    Apply(edit.EditFormat(), design);
    Apply(edit.DisplayFormat(), design);
    if (Masks().IsUnitedStates())
        return;
    const TMasks& m = Masks();
    TNumberFormatRec country =
        kind == NumKind::Amount ? m.CurrencyFormat : kind == NumKind::Percent ? m.PercentFormat : m.NumberFormat;
    // A count has no mask of its own and borrows the number format, so its decimals are cleared;
    // country is a copy, and the masks stay unchanged.
    if (kind == NumKind::Count)
        country.Decimals = 0;
    CopyNumberFormat(edit, country);
}

TcoNumEdit* NewNumEdit(QWidget* parent, const char* name, NumKind kind)
{
    auto* e = new TcoNumEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    ApplyNumKind(*e, kind);
    return e;
}

void TabDownColumns(const QGridLayout& inputs)
{
    struct Place {
        int column, row;
        QWidget* widget;
    };
    std::vector<Place> places;
    for (int i = 0; i < inputs.count(); ++i) {
        // Spacers and nested layouts have no widget, and plain labels take no Tab focus; neither
        // belongs in the chain.
        QWidget* w = inputs.itemAt(i)->widget();
        if (!w || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        int row = 0, column = 0, rows = 0, columns = 0;
        inputs.getItemPosition(i, &row, &column, &rows, &columns);
        places.push_back({column, row, w});
    }
    // Column decides before row, so row 5 of column 0 comes ahead of row 0 of column 1. Widgets
    // starting in the same cell keep their order in the grid.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.column != b.column ? a.column < b.column : a.row < b.row;
    });
    for (std::size_t i = 1; i < places.size(); ++i)
        QWidget::setTabOrder(places[i - 1].widget, places[i].widget);
}

std::string PeriodsRangeMessage() { return _("Periods must be between 1 and 32,767."); }

// Both ends count as inside: 0 and 32767 pass, -1 and 32768 do not.
bool PeriodsInRange(long double count) { return count >= 0 && count <= kMaxPeriods; }

// The edit is the guard's parent and deletes it, so the creator need not keep the pointer.
PeriodsGuard::PeriodsGuard(TcoNumEdit* edit) : QObject(edit), edit_(edit) { edit->installEventFilter(this); }

bool PeriodsGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edit_ || refusing_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Truncated, so what may be put back is a whole count: 12.7 on entry is kept as 12.
        saved_ = std::trunc(edit_->NumericValue());
    } else if (event->type() == QEvent::FocusOut && !PeriodsInRange(edit_->NumericValue())) {
        // The message box takes the focus from the edit too: that second leaving is not a second refusal.
        refusing_ = true;
        // The old count is back before the message appears. The focus returns while refusing_ is
        // still set, so that FocusIn does not record saved_ again.
        platform::ui::guarded(edit_, [&] {
            edit_->SetNumericValue(saved_);
            platform::ui::ask(edit_->window(), platform::ui::Box::Warning, q(PeriodsRangeMessage()));
            edit_->setFocus();
        });
        refusing_ = false;
    }
    return QObject::eventFilter(watched, event);
}
