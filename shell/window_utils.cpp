// Small text helpers the calculator windows share.
#include "shell/window_utils.h"

#include <algorithm>

// Cuts one line's worth off a text at a word boundary, picks a report column width from a font
// size, and sets up the font, tabs and title of a printed page. The functions share no state and
// do not call each other. In the split, p ends as the index of the last character kept; both
// outputs are cleared before text is read, so text must not view either of them.
void SplitTextAtWord(std::string& first, std::string_view text, std::string& rest, bool pad, int limit)
{
    first.clear();
    rest.clear();
    const int n = static_cast<int>(text.size());
    limit = std::max(limit, 1);
    if (n == 0) {
        if (pad)
            first.assign(static_cast<size_t>(limit), ' ');
        return;
    }
    int p;
    if (n > limit) {
        p = limit - 1;
        // A blank just past the limit means a word ends exactly there: "abc def" with limit 3
        // gives "abc" and "def". With limit 5 the other branch backs up to the blank at index 3
        // and gives the same.
        if (text[static_cast<size_t>(limit)] == ' ') {
            while (p > 0 && text[static_cast<size_t>(p)] == ' ')
                --p;
        } else {
            int blank = p;
            while (blank >= 0 && text[static_cast<size_t>(blank)] != ' ')
                --blank;
            if (blank >= 0) {
                p = blank;
                while (p > 0 && text[static_cast<size_t>(p)] == ' ')
                    --p;
            } else {
                p = limit - 1;
            }
        }
    } else {
        p = n - 1;
    }
    if (!(p == 0 && text[0] == ' '))
        first.assign(text.substr(0, static_cast<size_t>(p) + 1));
    size_t next = static_cast<size_t>(p) + 1;
    while (next < text.size() && text[next] == ' ')
        ++next;
    if (next < text.size())
        rest.assign(text.substr(next));
    if (pad && static_cast<int>(first.size()) < limit)
        first.append(static_cast<size_t>(limit) - first.size(), ' ');
}

double ReportColumnWidth(int pointSize)
{
    if (pointSize >= 1 && pointSize <= 8)
        return 1.5;
    if (pointSize >= 9 && pointSize <= 10)
        return 2.0;
    if (pointSize >= 11 && pointSize <= 12)
        return 2.5;
    if (pointSize >= 13 && pointSize <= 14)
        return 3.0;
    // Sizes above 14 end here, and so do zero and negative ones.
    return 3.25;
}

void BeginPage(platform::print::PageWriter& w, const std::string& title, const std::string& fontName, int fontSize,
               double columnWidth, double top, double middle)
{
    using platform::print::Justify;
    w.font(fontName, fontSize);
    w.clearTabs();
    w.tab(middle - columnWidth, Justify::Left, columnWidth, 0.02);
    w.tab(std::nullopt, Justify::Right, columnWidth, 0.02);
    w.setY(top);
    w.bold(true);
    w.centre(title, middle);
    w.bold(false);
    w.newLine(2);
}
