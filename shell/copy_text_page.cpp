/*
 * Lays a copied text out on a printed page. SplitLines cuts it into lines; WriteCopyTextPage gives
 * the first to BeginPage as the title, then goes through the rest once, choosing for each two
 * columns, centring or a skipped line. BeginPage comes first because it sets up the columns that
 * the tabbed lines rely on.
 */
#include "shell/copy_text_page.h"

#include <sstream>
#include <utility>
#include <vector>

#include "shell/window_utils.h"

namespace {

// The lines of a CR LF (or LF) text, without the blank ones at its end.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

}  // namespace

void WriteCopyTextPage(platform::print::PageWriter& w, const std::string& copyText, const std::string& fontName,
                       int fontSize, const std::string& heading)
{
    constexpr double kMiddle = 4.25;  // inches: where BeginPage's columns meet
    const std::vector<std::string> lines = SplitLines(copyText);
    BeginPage(w, lines.empty() ? std::string() : lines.front(), fontName, fontSize, ReportColumnWidth(fontSize));
    if (!heading.empty()) {
        w.centre(heading, kMiddle);
        w.newLine(2);
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) {
            if (i > 1)  // the title's own blank line is BeginPage's
                w.newLine();
            continue;
        }
        // The first run of two blanks splits the line: "Rate  5%" has gap 4 and value 6, giving
        // label "Rate" and value "5%". Single blanks stay within the label. When only blanks
        // follow the gap, value is npos and the line is centred.
        const std::size_t gap = line.find("  ");
        const std::size_t value = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        if (value != std::string::npos)
            w.tabbed("\t" + line.substr(0, gap) + "\t" + line.substr(value));
        else
            w.centre(line, kMiddle);
        w.newLine();
    }
}
