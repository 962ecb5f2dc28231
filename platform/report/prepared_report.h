// A prepared report: pages of positioned items, ready to paint, print or export. It holds copies of
// every text and value it shows, so it outlives the template, the run and the document's rows.
#pragma once

#include <string>
#include <vector>

#include "platform/report/report_template.h"

namespace platform::report {

struct PreparedItem {
    enum class Kind { Text, Line, Rect, Check, Chart };
    Kind kind = Kind::Text;
    // Units (pixels at 96 per inch) from the paper's top-left corner; a line runs from (x, y) to
    // (x + w, y + h).
    double x = 0, y = 0, w = 0, h = 0;
    std::string name;  // the template object it came from
    std::string text;  // text: the printed text, lines separated by "\n"
    Font font;
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;
    Frame frame;
    std::optional<Color> fill;
    Color color = kBlack;  // line, rectangle and check mark colour
    double thickness = 1;  // line and rectangle
    bool checked = false;  // check box
    bool rounded = false;  // rectangle
    int chart = -1;        // chart: index into PreparedReport::charts
    bool operator==(const PreparedItem&) const = default;
};

struct PreparedPage {
    double width = 0, height = 0;  // the paper in units, as turned
    bool landscape = false;
    std::vector<PreparedItem> items;  // in print order
    bool operator==(const PreparedPage&) const = default;
};

struct PreparedChart {
    ChartSlot::Style style = ChartSlot::Style::Bar;
    std::string title;
    std::vector<ChartSeries> series;
    bool operator==(const PreparedChart&) const = default;
};

struct PreparedReport {
    std::vector<PreparedPage> pages;
    std::vector<PreparedChart> charts;
    size_t pageCount() const { return pages.size(); }
    bool operator==(const PreparedReport&) const = default;
};

}  // namespace platform::report
