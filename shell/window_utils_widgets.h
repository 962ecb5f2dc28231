// Window helpers the calculator windows share: grid banding, a grid of result labels and the choice of an
// exclusive group shown as a record holds it.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QColor>

#include "core/common_types.h"

class QAbstractButton;
class QDialog;
class QHBoxLayout;
class QLabel;
class QWidget;
namespace platform::ui {
class StringGrid;
}
namespace platform::chart {
class Chart;
}

// The caption, value and note label of one result cell; the labels belong to their container.
struct TDisplayLabelRec {
    QLabel* caption = nullptr;
    QLabel* value = nullptr;
    QLabel* note = nullptr;
};

// A colour value (0x00BBGGRR, or a system colour with the top bit set) as the palette shows it.
QColor ColorFromValue(TColorValue value, const QWidget* widget = nullptr);

// On: body rows alternate in GridBandingColor (shared) or the info-background colour. Off: every row in
// GridBandingColor (shared) or the window colour. The grid repaints.
void SetGridBanding(platform::ui::StringGrid& grid, bool on, bool shared);

// Removes every control of the container and lays out count label triples in rows of rowHeight and at
// most two columns (columns: in the wanted count, out the count used), appending one record per triple to
// list. Returns the number of triples. No list raises schedule error 1003.
int BuildDisplayLabelGrid(QWidget& container, int count, int rowHeight, int& columns,
                          std::vector<TDisplayLabelRec>* list, int columnWidth, int thirdWidth, int secondWidth,
                          int firstWidth);

// The buttons under a chart dialog's tabs: btnPrint prints shown() on the "DefaultPrinter", btnHelp runs help,
// btnClose accepts the dialog. Captions are the dialog's own ("&Print" or "Print", ...).
struct TChartDialogButtons {
    const char* print = "&Print";
    const char* help = "&Help";
    const char* close = "Close";
};
QHBoxLayout* ChartDialogButtons(QDialog* dialog, const TChartDialogButtons& captions,
                                std::function<platform::chart::Chart&()> shown, std::function<void()> help);

// Checks the buttons of one exclusive group (radio buttons) as a record holds them, none checked included:
// Qt unchecks a group's checked button only when another is checked, so a record choosing none would keep
// the choice shown before. Of several held on, the first is checked. The buttons' toggled signals run.
void ShowExclusiveChoice(std::initializer_list<std::pair<QAbstractButton*, bool>> choices);
