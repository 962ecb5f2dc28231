// Window helpers the calculator windows share: grid banding and a grid of result labels.
#pragma once

#include <functional>
#include <vector>

#include <QColor>

#include "core/common_types.h"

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
