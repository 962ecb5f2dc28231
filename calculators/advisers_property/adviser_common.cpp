/*
 * Fills the advisers' defaults from the program's settings and turns labels, narratives and choice
 * indexes into the text that is shown, copied or printed. The two narrative functions take the
 * same list of lines, one for the clipboard and one for the page. Nothing is kept between calls.
 */
#include "calculators/advisers_property/adviser_common.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "equations/adviser_equations.h"
#include "shell/app_info_settings.h"
#include "shell/app_info_xml.h"
#include "shell/window_utils.h"

TAdviserGlobals TAdviserGlobals::FromSettings()
{
    TAdviserGlobals g;
    if (!AppInfo) return g;
    // A lookup that throws std::out_of_range leaves the field at its struct default; other
    // exceptions go on to the caller.
    auto number = [](const char* key, double& field) {
        try {
            field = AppInfo->Float(key);
        } catch (const std::out_of_range&) {
        }
    };
    auto whole = [](const char* key, int& field) {
        try {
            field = AppInfo->Int(key);
        } catch (const std::out_of_range&) {
        }
    };
    number("RateText", g.Rate);
    number("PointsText", g.Points);
    whole("PYRText", g.PYR);
    whole("CmpPYRText", g.CmpPYR);
    number("DiscRateText", g.DiscRate);
    whole("DeductText", g.Deduct);
    whole("AmortPointsAreText", g.AmortPointsAre);
    return g;
}

std::string AdviserLabel(std::string label)
{
    if (const auto at = label.find('&'); at != std::string::npos) label.erase(at, 1);
    return label;
}

std::string MoveMnemonic(std::string text, std::size_t position)
{
    // The old mark goes first, so position counts without it: "&Rate" and 2 give "Ra&te". A
    // position past the end leaves the text unmarked.
    text = AdviserLabel(std::move(text));
    if (position <= text.size()) text.insert(position, 1, '&');
    return text;
}

std::string NarrativeClipboardText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line.empty() ? std::string("\r\n\r\n") : line + " ";
    return text;
}

void PrintNarrative(platform::print::PageWriter& w, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        std::string rest = line, piece, next;
        // The loop ends when a cut leaves nothing in next. An empty line skips it and prints only
        // the blank line below.
        while (!rest.empty()) {
            SplitTextAtWord(piece, rest, next, false, kNarrativePrintWidth);
            w.left(piece, 0.5);
            w.newLine();
            rest = next;
        }
        w.newLine();
    }
}

platform::print::PageSetup AdviserPageSetup()
{
    platform::print::PageSetup s;
    s.left = 0.3;
    s.right = 0.2;
    s.lpi = 6;
    return s;
}

void BeginAdviserPage(platform::print::PageWriter& w, const std::string& title, const std::string& fontName,
                      int fontSize)
{
    BeginPage(w, title, fontName, fontSize, 0, 1.5, 4.25);
}

std::string ChoiceName(const std::vector<std::string>& names, std::int32_t index)
{
    return ChoiceInList(names, index) ? names[static_cast<std::size_t>(index)] : std::string();
}

bool ChoiceInList(const std::vector<std::string>& names, std::int32_t index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. Three names
    // accept 0 to 2.
    return index >= 0 && static_cast<std::size_t>(index) < names.size();
}
