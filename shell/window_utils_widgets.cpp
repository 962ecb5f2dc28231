// Window helpers the calculator windows share.
#include "shell/window_utils_widgets.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "core/cash_schedule.h"
#include "platform/intl.h"
#include "platform/widgets/chart.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/string_grid.h"
#include "shell/page_printing.h"

// Turns stored colour values into palette colours, bands grids, lays out result labels, builds the
// button row of chart dialogs and sets exclusive buttons from a record. SetGridBanding takes its
// shared colour through ColorFromValue; the other helpers stand alone and keep no state between
// calls. Widgets made here get the container or dialog as parent, which then owns them, so the
// pointers handed back in records are valid only until the container is rebuilt or destroyed.
QColor ColorFromValue(TColorValue value, const QWidget* widget)
{
    if (!(value & 0x80000000u))
        return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    // The system colour indexes the colour values carry.
    switch (value & 0xFF) {
    case 0x05: return palette.color(QPalette::Base);         // window
    case 0x08: return palette.color(QPalette::Text);         // window text
    case 0x0D: return palette.color(QPalette::Highlight);
    case 0x0E: return palette.color(QPalette::HighlightedText);
    case 0x0F: return palette.color(QPalette::Button);       // button face
    case 0x12: return palette.color(QPalette::ButtonText);
    case 0x18: return palette.color(QPalette::ToolTipBase);  // info background
    case 0x17: return palette.color(QPalette::ToolTipText);
    default: return palette.color(QPalette::Window);
    }
}

void SetGridBanding(platform::ui::StringGrid& grid, bool on, bool shared)
{
    // The shared colour is the same whether banding is on or off; only the unshared one depends on
    // it.
    const QColor colour = shared ? ColorFromValue(GridBandingColor, &grid)
                                 : grid.palette().color(on ? QPalette::ToolTipBase : QPalette::Base);
    grid.setBanding(on, colour);
}

int BuildDisplayLabelGrid(QWidget& container, int count, int rowHeight, int& columns,
                          std::vector<TDisplayLabelRec>* list, int columnWidth, int thirdWidth, int secondWidth,
                          int firstWidth)
{
    if (!list)
        RaiseCashScheduleError(1003);
    constexpr int kGap = 3;
    // A container lower than one row still holds one (the rows would otherwise divide by zero).
    int rows = std::max(1, (container.height() - kGap) / std::max(1, rowHeight + kGap));
    // Rows that fit the height decide whether one column is enough. With height 200, rowHeight 20
    // and count 10, (200 - 3) / 23 gives 8 rows, so needed is 2; with columns given as 2, rows is
    // then recomputed as 5. The recount gives every triple a cell even when two columns of the
    // fitting rows would be too few.
    const int needed = std::max(1, (count + rows - 1) / rows);
    if (needed > 1) {
        columns = std::clamp(columns, 1, 2);
        rows = (count + columns - 1) / columns;
    } else {
        columns = 1;
    }
    // The free width is split evenly between the columns and both edges: width 600 with two
    // columns of 250 gives a gap of 33, so the columns start at 33 and 316.
    const int gap = (container.width() - columns * columnWidth) / (columns + 1);

    container.setUpdatesEnabled(false);
    // Records of an earlier build point at labels the next loop deletes, so they must go too.
    list->clear();
    for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    // In a narrow column the value label overlaps the last 10 pixels of the caption's box, and the
    // note starts exactly where the value ends. A wide one leaves 8 pixels before the value and 12
    // before the note.
    const bool wide = columnWidth > 400;
    int made = 0;
    for (int r = 0; r < rows && made < count; ++r)
        for (int c = 0; c < columns && made < count; ++c, ++made) {
            const int top = r * rowHeight + (r + 1) * kGap;
            const int left = (gap + columnWidth) * c + gap;
            auto label = [&](const char* caption, int x, int width) {
                auto* l = new QLabel(QString::fromLatin1(caption), &container);
                l->setGeometry(x, top, width, rowHeight);
                // A child added to a parent that is already visible stays hidden until it is shown
                // explicitly.
                l->show();
                return l;
            };
            TDisplayLabelRec rec;
            rec.caption = label("Label1", left, firstWidth);
            rec.value = label("Label2", wide ? left + firstWidth + 8 : left + firstWidth - 10, secondWidth);
            rec.note = label("Label3", wide ? left + firstWidth + 5 + secondWidth + 15 : left + firstWidth + 5 + secondWidth - 15,
                             thirdWidth);
            list->push_back(rec);
        }
    container.setUpdatesEnabled(true);
    return made;
}

QHBoxLayout* ChartDialogButtons(QDialog* dialog, const TChartDialogButtons& captions,
                                std::function<platform::chart::Chart&()> shown, std::function<void()> help)
{
    using platform::ui::qtr;
    auto button = [dialog](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(qtr(caption), dialog);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(qtr(hint));
        // Push buttons in a QDialog are auto-default otherwise, and Enter could then press one of
        // them.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* print = button("btnPrint", captions.print, N_("Print this chart"));
    QPushButton* helpButton = button("btnHelp", captions.help, N_("Help [F1]"));
    QPushButton* close = button("btnClose", captions.close, N_("Close [Esc]"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addStretch();
    buttons->addWidget(helpButton);
    buttons->addWidget(close);
    // shown is called at each click rather than now, so it can answer the chart in view at that
    // moment. The dialog as context ends the connection with it.
    QObject::connect(print, &QPushButton::clicked, dialog, [dialog, shown] {
        platform::ui::guarded(dialog, [&] {
            platform::chart::PrintOptions o;
            o.printer = ChosenPrinter();
            shown().print(o);
        });
    });
    // Calling an empty std::function would throw, so without help the button is left unconnected.
    if (help) QObject::connect(helpButton, &QPushButton::clicked, dialog, help);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    return buttons;
}

void ShowExclusiveChoice(std::initializer_list<std::pair<QAbstractButton*, bool>> choices)
{
    // Exclusivity is lifted from all the buttons before any is set and comes back only after the
    // last one, so no setChecked below is refused or changes a neighbour. For off, on, on the
    // second ends checked and the third unchecked.
    for (const auto& [button, on] : choices)
        button->setAutoExclusive(false);
    bool chosen = false;
    for (const auto& [button, on] : choices) {
        button->setChecked(on && !chosen);
        chosen = chosen || on;
    }
    for (const auto& [button, on] : choices)
        button->setAutoExclusive(true);
}
