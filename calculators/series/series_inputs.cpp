/*
 * Makes and lays out the controls of the schedule input pages, and turns what they hold back into
 * the types of the records. The makers return widgets owned by their Qt parent. InputGrid keeps a
 * current row that its callers advance themselves, and finish comes last, once the controls are in
 * place. The readers at the end guard the narrowing conversions from edit to record.
 */
#include "calculators/series/series_inputs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "calculators/series/schedule_buffers.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"
#include "shell/number_edits.h"

namespace series_ui {

using platform::ui::q;

QComboBox* NewList(QWidget* parent, const char* name, const std::vector<std::string>& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const std::string& s : items)
        c->addItem(q(s));
    // Lets the popup show all items without scrolling; the lower bound of 1 covers an empty list.
    c->setMaxVisibleItems(std::max(1, c->count()));
    return c;
}

void Choose(QComboBox* box, int index)
{
    // The block lasts until the function returns, so listeners do not take this for a user's
    // choice.
    const QSignalBlocker block(box);
    // With three items, 7 becomes 2 and -5 becomes -1. For an empty list both bounds are -1, which
    // selects nothing.
    box->setCurrentIndex(std::clamp(index, -1, box->count() - 1));
}

QLineEdit* NewText(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

void ShowText(QLineEdit& field, const QString& text)
{
    if (field.text() != text)
        field.setText(text);
}

TcoNumEdit* NewResult(QWidget* parent, const char* name, NumKind kind, int decimals)
{
    TcoNumEdit* e = NewNumEdit(parent, name, kind);
    if (decimals >= 0) {
        // Both formats change together, so the text keeps its decimals whichever one is in use.
        e->EditFormat().SetDecimals(decimals);
        e->DisplayFormat().SetDecimals(decimals);
    }
    e->ReadOnly = true;
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

InputGrid::InputGrid(QWidget* page) : page_(page), grid_(new QGridLayout(page)) {}

// Each logical column takes two grid columns, so column 1 puts its label in 2 and its control in
// 3. The row is not advanced, which lets a second call fill the other half.
void InputGrid::add(QWidget* control, const std::string& caption, int column, int helpContext)
{
    auto* label = new QLabel(q(caption), page_);
    label->setBuddy(control);
    grid_->addWidget(label, row_, column * 2);
    grid_->addWidget(control, row_, column * 2 + 1);
    if (helpContext >= 0)
        platform::ui::setHelpContext(control, helpContext);
}

// Uses up the current row, so call nextRow first if that row already has controls.
void InputGrid::gap() { grid_->setRowMinimumHeight(row_++, 12); }

void InputGrid::finish()
{
    // A row below the last one used takes the spare height. The tab order is set afterwards, as it
    // needs the full grid.
    grid_->setRowStretch(row_ + 1, 1);
    TabDownColumns(*grid_);
}

void AddLabelled(QGridLayout* layout, QWidget* parent, QWidget* control, const char* labelName,
                 const std::string& caption, int row, int column, int helpContext)
{
    auto* label = new QLabel(q(caption), parent);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(control);
    layout->addWidget(label, row, column * 2);
    layout->addWidget(control, row, column * 2 + 1);
    platform::ui::setHelpContext(control, helpContext);
}

float DefaultRateOf(const TcoNumEdit& edit, float current)
{
    const double v = static_cast<double>(edit.NumericValue());
    // The check runs on the double, before the narrowing to float.
    return SeriesDefaultRateFits(v) ? static_cast<float>(v) : current;
}

void TakeChoice(TSeriesChoice& choice, const QComboBox& list)
{
    // With no selection Qt reports -1, stored as 0, while the text stays empty.
    choice.Index = std::max(0, list.currentIndex());
    choice.Text = list.currentText().toStdString();
}

std::int16_t PeriodsOf(const TcoNumEdit& edit)
{
    const long double periods = edit.NumericValue();
    // Must precede the cast, because converting a value outside 16 bits is undefined. The cast
    // drops any fraction that passed.
    if (!PeriodsInRange(periods))
        throw std::runtime_error(PeriodsRangeMessage());
    return static_cast<std::int16_t>(periods);
}

}  // namespace series_ui
