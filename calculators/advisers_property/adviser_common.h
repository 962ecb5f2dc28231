// What the loan comparison and refinance buffers share: the settings' global defaults they start from,
// their labels as printed and copied, the narrative in clipboard text and on the printed page, and the
// page their printouts start with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "equations/adviser_equations.h"
#include "platform/page_writer.h"
#include "shell/document_buffer.h"
#include "shell/record_buffer.h"
#include "shell/start_switches.h"

// The global defaults of the settings ("CommonProperties").
struct TAdviserGlobals {
    double Rate = 0;      // percent, "RateText"
    double Points = 0;    // "PointsText"
    int PYR = 5;          // payment-frequency index, "PYRText"
    int CmpPYR = 6;       // compounding index, "CmpPYRText"
    double DiscRate = 0;  // percent, "DiscRateText"
    int Deduct = 0;       // "DeductText"
    int AmortPointsAre = 1;  // "AmortPointsAreText": 0 with origination, 1 with first, 2 amortized
    // The program's settings; a setting it does not hold keeps the value above.
    static TAdviserGlobals FromSettings();
    // The advisers' points choice (0 "With First", 1 "Amortized") of the global points setting: both ways
    // of paying the points up front are "With First".
    int PointsChoice() const { return AmortPointsAre == 2 ? 1 : 0; }
};

// A record label as the clipboard and the printout show it: without its first "&".
std::string AdviserLabel(std::string label);
// The text with its first "&" taken out and put back in front of the character at position (0-based).
std::string MoveMnemonic(std::string text, std::size_t position);

// The narrative after the inputs in clipboard text: a non-empty line followed by one blank, an empty line
// as two CR LF line breaks.
std::string NarrativeClipboardText(const std::vector<std::string>& lines);

// Printed narrative lines are cut at the last blank at or before this many characters.
inline constexpr int kNarrativePrintWidth = 85;
// Every narrative line at 0.5 inches, cut into pieces of at most kNarrativePrintWidth characters, each
// piece on its own line; one new line after every narrative line, empty or not.
void PrintNarrative(platform::print::PageWriter& w, const std::vector<std::string>& lines);

// The adviser printout's page: 6 lines per inch, margins left 0.3 and right 0.2 inches.
platform::print::PageSetup AdviserPageSetup();
// The printer font, the bold title centred on 4.25 inches at 1.5 inches from the top, two new lines.
void BeginAdviserPage(platform::print::PageWriter& w, const std::string& title, const std::string& fontName,
                      int fontSize);


// A choice's text in its list; empty for an index outside it.
std::string ChoiceName(const std::vector<std::string>& names, std::int32_t index);
bool ChoiceInList(const std::vector<std::string>& names, std::int32_t index);

// What the loan comparison and refinance buffers share on the record buffer (shell/record_buffer.h): the
// suite's global defaults, and the adviser error 124 ("Version Mismatch") for a stored value or a file they
// cannot take. Derived gives the record buffer's field lists and checks, and ApplyGlobalDefaults(const
// TAdviserGlobals&).
template <class Derived, class Values, class Options, class Rec>
class TAdviserBuffer : public TRecordBuffer<Derived, Values, Options, Rec> {
public:
    // The settings' global defaults.
    void ApplyGlobalDefaults() { static_cast<Derived&>(*this).ApplyGlobalDefaults(TAdviserGlobals::FromSettings()); }

    // Reads the XML document, else the adviser's older record file; any other file raises adviser error 124,
    // as does a document with values the calculator cannot take. The inputs change only when the whole file
    // was taken.
    bool LoadFromFile(const std::string& fileName)
    {
        if (!TRecordBuffer<Derived, Values, Options, Rec>::LoadFromFile(fileName)) RaiseAdvisorError(124);
        return true;
    }
    [[noreturn]] static void RaiseUnreadable() { RaiseAdvisorError(124); }

protected:
    explicit TAdviserBuffer(ISSSettings* settings) : TRecordBuffer<Derived, Values, Options, Rec>(settings) {}
};
