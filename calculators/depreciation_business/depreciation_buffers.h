// The models behind the depreciation calculators: the straight-line, sum-of-years-digits and
// declining-balance buffers (one design, three methods) and the MACRS buffer with its section 179 page.
// A buffer keeps the inputs, runs the equation, owns the schedule, and builds the clipboard text, the
// printed page and the documents. A schedule always belongs to the inputs it was computed from: any change
// of the inputs makes it stale, and copying, printing or saving a stale schedule gives 303.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "equations/depreciation_equations.h"
#include "platform/page_writer.h"
#include "platform/types.h"

class TAppInfoXML;

// Where the printed pages go: the font, the paper width and the metrics that measure text.
struct TDepPrintSettings {
    std::string FontName = "Courier New";
    int FontSize = 10;
    double PaperWidth = 8.5;
    const platform::print::TextMetrics* Metrics = nullptr;  // null: a monospace stand-in
};

// The schedule as printed: two groups of columns above 36 rows, 37 lines a page at most, the headings
// again on every page. Writes at the writer's current line.
void PrintDepreciationSchedule(platform::print::PageWriter& writer, const TDepreciationRows& rows);
// The schedule as copied: one "Year Depreciation Adjusted Basis" line per row.
std::string DepreciationScheduleText(const TDepreciationRows& rows);

// ---------------------------------------------------------------------------------------------------------
// Straight line, sum of the years' digits and declining balance.
enum class TClassicMethod { StraightLine, SumOfYears, DecliningBalance };

struct TClassicDepInputs {
    std::string Asset;
    long double BookValue = 0;
    long double SalvageValue = 0;
    float RecoveryPeriod = 0;
    int16_t Percent = 0;  // business use (1-100), or the declining balance's acceleration (100 or more)
    TDateTime DateInService = 0;
    bool operator==(const TClassicDepInputs&) const = default;
};

struct TClassicDepOptions {
    int16_t DefaultPercent = 0;
    bool Local = false, Global = false, Publishers = true;
    bool LastEnteredCalculation = true, Defaults = false;
    bool operator==(const TClassicDepOptions&) const = default;
};

class TbufClassicDep {
public:
    explicit TbufClassicDep(TClassicMethod method);
    virtual ~TbufClassicDep() = default;

    TClassicMethod Method() const { return method_; }
    // The settings section ("StraintLine", "SumOfYears", "DeclainingBalance") and the document extension.
    std::string Section() const;
    std::string Extension() const;
    // The captions with their "&": asset, book value, salvage value, recovery period, percentage, date.
    enum Prompt { AssetPrompt, BookValuePrompt, SalvagePrompt, RecoveryPrompt, PercentPrompt, DatePrompt };
    std::string PromptText(Prompt p) const;
    // The asset description's width in a document.
    std::size_t AssetWidth() const { return method_ == TClassicMethod::DecliningBalance ? 255 : 40; }

    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }

    // Inputs from the window; a change from the calculated ones makes the schedule stale.
    void SetData(const TClassicDepInputs& inputs);
    const TClassicDepInputs& Data() const { return inputs_; }
    void SetOptions(const TClassicDepOptions& options) { options_ = options; }
    const TClassicDepOptions& Options() const { return options_; }

    // The publisher's inputs (dated today) and an empty schedule.
    void InitTransferRec(TDateTime today);
    void InitOptionsRec() { options_ = {}; }
    void LocalDefaults() { SetPercent(options_.DefaultPercent); }
    void GlobalDefaults(int16_t globalPercent) { SetPercent(globalPercent); }

    // Runs the equation on the inputs; on an error the schedule stays as it was (and stale when the
    // inputs changed since it was computed).
    void Calculate();
    const TDepreciationRows& Schedule() const { return schedule_; }
    // A schedule of the inputs as they stand.
    bool Calculated() const { return !schedule_.empty() && !stale_; }

    // 303 without a schedule of the current inputs.
    std::string ClipboardText() const;
    platform::print::PageDocument PrintPages(const TDepPrintSettings& print) const;

    // 303 without a schedule of the current inputs (nothing is written); false when writing failed.
    bool SaveFile(const std::string& fileName) const;
    // The XML document, else the older record (whose captions are not read), else 309; the inputs then
    // stay as they were. The schedule is worked out again from the inputs read, so it belongs to them; an
    // older record, or inputs the equation refuses, leave no schedule.
    bool LoadFile(const std::string& fileName);

    void SaveLastCalc(TAppInfoXML& store) const;
    void LoadLastCalc(TAppInfoXML& store);
    void SaveOptions(TAppInfoXML& store) const;
    void LoadOptions(TAppInfoXML& store);

private:
    void SetPercent(int16_t percent);
    void takeInputs(const TClassicDepInputs& inputs);
    void requireSchedule() const;

    TClassicMethod method_;
    std::string title_;
    TClassicDepInputs inputs_;
    TClassicDepInputs calculated_;
    TClassicDepOptions options_;
    TDepreciationRows schedule_;
    bool stale_ = false;
};

class TbufSLDep : public TbufClassicDep {
public:
    TbufSLDep() : TbufClassicDep(TClassicMethod::StraightLine) {}
};
class TbufSumofYears : public TbufClassicDep {
public:
    TbufSumofYears() : TbufClassicDep(TClassicMethod::SumOfYears) {}
};
class TbufDecBal : public TbufClassicDep {
public:
    TbufDecBal() : TbufClassicDep(TClassicMethod::DecliningBalance) {}
};

// Settings dates: written as ISO text ("2024-07-01"); read as ISO, then as the older "MM/DD/YYYY" text,
// then in the user's short date format. Empty for a text that is no date.
std::string DepSettingsDateText(TDateTime date);
bool DepSettingsDateValue(const std::string& text, TDateTime& date);
