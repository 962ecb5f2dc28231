// What the loan comparison and refinance buffers share: the settings' global defaults they start from,
// their labels as printed and copied, the narrative in clipboard text and on the printed page, and the
// page their printouts start with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "equations/advisor_equations.h"
#include "platform/page_writer.h"
#include "shell/document_buffer.h"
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


// Reading the advisers' stored inputs: a count that does not fit the record's 16 bits, or a real that is
// not finite or does not fit its 32-bit float, raises adviser error 124.
std::int16_t StoredCount(int value);
float StoredFloat(double value);
double StoredReal(double value);  // raises 124 when not finite
// An option's stored default, taken only when the settings hold one the calculator can use.
void ReadOptionFloat(ISSSettings& s, const std::string& section, const char* key, float& field);
void ReadOptionChoice(ISSSettings& s, const std::string& section, const char* key, std::int32_t& field,
                      const std::vector<std::string>& names);

// A choice's text in its list; empty for an index outside it.
std::string ChoiceName(const std::vector<std::string>& names, std::int32_t index);
bool ChoiceInList(const std::vector<std::string>& names, std::int32_t index);

// What the loan comparison and refinance buffers share over their settings: the options with their start
// switches, the title their texts carry, the suite's global defaults, and reading a document. Derived gives
// ApplyGlobalDefaults(const TAdviserGlobals&), CheckValues(Values) (raises 124 for values it cannot take),
// SetTransferRec(Values) and static ReadDocument(fileName, Values&) (false for a file of another kind).
template <class Derived, class Values, class Options>
class TAdviserBuffer : public TBufferSettings {
public:
    void SetOptionsRec(const Options& options) { options_ = options; }
    const Options& OptionsRec() const { return options_; }
    TStartSwitches Switches() const { return options_.Switches; }
    void SetSwitches(const TStartSwitches& s) { options_.Switches = s; }
    // The settings' global defaults.
    void ApplyGlobalDefaults() { self().ApplyGlobalDefaults(TAdviserGlobals::FromSettings()); }

    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }

    // Reads the XML document, else the adviser's older record file; any other file raises adviser error 124
    // ("Version Mismatch"), as does a document with values the calculator cannot take. The inputs change
    // only when the whole file was taken.
    bool LoadFromFile(const std::string& fileName)
    {
        Values v;
        if (!Derived::ReadDocument(fileName, v)) RaiseAdvisorError(124);
        self().CheckValues(v);
        self().SetTransferRec(v);
        return true;
    }

protected:
    explicit TAdviserBuffer(ISSSettings* settings) : TBufferSettings(settings) {}

    Options options_;
    std::string title_;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};
