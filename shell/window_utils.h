// Small text helpers the calculator windows share: word splitting, report column widths and the page
// frame of their printouts.
#pragma once

#include <string>
#include <string_view>

#include "platform/page_writer.h"

// Splits text at the last word boundary within limit characters: first gets the head (blank-padded to
// limit when pad is set), rest the remainder with its leading blanks skipped. A word longer than the
// limit is cut hard. limit < 1 is taken as 1.
void SplitTextAtWord(std::string& first, std::string_view text, std::string& rest, bool pad, int limit);

// Width in inches of a report column for a font of the given point size.
double ReportColumnWidth(int pointSize);

// The first lines of every page the calculators print: the font, a label column ending and a value column
// starting columnWidth inches either side of `middle` inches, the bold title centred there at `top` inches,
// then two lines down.
void BeginPage(platform::print::PageWriter& w, const std::string& title, const std::string& fontName, int fontSize,
               double columnWidth, double top = 1.5, double middle = 4.25);
