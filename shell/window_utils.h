// Small text helpers the calculator windows share: word splitting and report column widths.
#pragma once

#include <string>
#include <string_view>

// Splits text at the last word boundary within limit characters: first gets the head (blank-padded to
// limit when pad is set), rest the remainder with its leading blanks skipped. A word longer than the
// limit is cut hard. limit < 1 is taken as 1.
void SplitTextAtWord(std::string& first, std::string_view text, std::string& rest, bool pad, int limit);

// Width in inches of a report column for a font of the given point size.
double ReportColumnWidth(int pointSize);
