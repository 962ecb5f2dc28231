// The models behind the depreciation calculators: the straight-line, sum-of-years-digits and declining-balance
// buffers (one design, three methods) and the MACRS buffer with its section 179 page. A buffer keeps the inputs, runs
// the equation, owns the schedule, and builds the clipboard text, the printed page and the documents. A schedule
// always belongs to the inputs it was computed from: any change of the inputs makes it stale, and copying, printing
// or saving a stale schedule gives 303.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "documents/calculator_rows.h"
#include "equations/depreciation_equations.h"
#include "platform/page_writer.h"
#include "platform/types.h"
#include "shell/start_switches.h"
#include "shell/window_utils.h"

class TAppInfoXML;

// Where the printed pages go: the font, the paper width and the metrics that measure text.
struct TDepPrintSettings {
    std::string FontName = "Courier New";
    int FontSize = 10;
    double PaperWidth = 8.5;
    const platform::print::TextMetrics* Metrics = nullptr;  // null: a monospace stand-in
};

// A caption as copied and printed: its first "&" taken out.
std::string CaptionText(std::string caption);

// The first lines of every page these calculators print, on a writer: the font, a label column ending and a
// value column starting at 4.25 - w inches (w the font's column width times widthScale), the bold title centred at
// `top` inches, two lines down. body(writer, line) writes the rest; line prints one tabbed line.
template <class Body>
void DepReportOn(platform::print::PageWriter& w, const std::string& fontName, int fontSize, const std::string& title,
                 double top, double widthScale, Body body)
{
    BeginPage(w, title, fontName, fontSize, ReportColumnWidth(fontSize) * widthScale, top);
    auto line = [&w](const std::string& text) {
        w.tabbed(text);
        w.newLine();
    };
    body(w, line);
}

// Pages of their own for write(writer), with the margins given.
template <class Write>
platform::print::PageDocument DepPages(const TDepPrintSettings& ps, double margins, Write write)
{
    namespace print = platform::print;
    static const print::MonospaceMetrics monospace;
    print::PageSetup setup;
    setup.paperW = ps.PaperWidth > 0 ? ps.PaperWidth : 8.5;
    setup.top = margins;
    setup.bottom = margins;
    setup.lpi = 6.0;
    print::PageWriter w(setup, ps.Metrics ? *ps.Metrics : monospace);
    write(w);
    return w.document();
}

// The page frame and body on pages of their own.
template <class Body>
platform::print::PageDocument DepReport(const TDepPrintSettings& ps, const std::string& title, double top,
                                        double margins, double widthScale, Body body)
{
    return DepPages(ps, margins, [&](platform::print::PageWriter& w) {
        DepReportOn(w, ps.FontName, ps.FontSize, title, top, widthScale, body);
    });
}

// The schedule as printed: two groups of columns above 36 rows, 37 lines a page at most, the headings again on every
// page. Writes at the writer's current line.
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

struct TClassicDepOptions : TStartSwitches {
    int16_t DefaultPercent = 0;
    bool operator==(const TClassicDepOptions&) const = default;
};

// What the classic and MACRS buffers share: the inputs, those of the last calculation and its schedule.
// Buffer gives Calculate.
template <class Buffer, class Inputs>
class TDepScheduleBuffer {
public:
    const Inputs& Data() const { return inputs_; }
    const TDepreciationRows& Schedule() const { return schedule_; }
    // A schedule of the inputs as they stand.
    bool Calculated() const { return !schedule_.empty() && !stale_; }

protected:
    // Inputs read from a file become the calculator's. An older record holds no schedule; a document's
    // stored rows are not trusted: its schedule is the one its inputs give, none when the equation refuses them.
    void TakeLoadedInputs(const Inputs& read, bool document)
    {
        inputs_ = calculated_ = read;
        schedule_.clear();
        stale_ = false;
        if (!document)
            return;
        try {
            static_cast<Buffer&>(*this).Calculate();
        } catch (const EDepreciation&) {
            schedule_.clear();
        }
    }

    Inputs inputs_, calculated_;
    TDepreciationRows schedule_;
    bool stale_ = false;
};

class TbufClassicDep : public TDepScheduleBuffer<TbufClassicDep, TClassicDepInputs> {
public:
    explicit TbufClassicDep(TClassicMethod method = TClassicMethod::StraightLine);
    virtual ~TbufClassicDep() = default;

    TClassicMethod Method() const { return method_; }
    // The method's window class ("TcalcSLDep", "TcalcSumOfYears", "TcalcDecBal"), whose row gives the rest.
    static const char* ClassName(TClassicMethod method);
    // The settings section ("StraintLine", "SumOfYears", "DeclainingBalance") and the document extension, the row's.
    std::string Section() const;
    std::string Extension() const;
    // The captions with their "&": asset, book value, salvage value, recovery period, percentage, date.
    enum Prompt { AssetPrompt, BookValuePrompt, SalvagePrompt, RecoveryPrompt, PercentPrompt, DatePrompt };
    std::string PromptText(Prompt p) const;
    // The asset description's width in a document, in characters, which the field takes.
    std::size_t AssetWidth() const { return method_ == TClassicMethod::DecliningBalance ? 255 : 40; }

    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }

    // Inputs from the window; a change from the calculated ones makes the schedule stale.
    void SetData(const TClassicDepInputs& inputs);
    void SetOptions(const TClassicDepOptions& options) { options_ = options; }
    const TClassicDepOptions& Options() const { return options_; }

    // The publisher's inputs (dated today) and an empty schedule.
    void InitTransferRec(TDateTime today);
    void InitOptionsRec() { options_ = {}; }
    void LocalDefaults() { SetPercent(options_.DefaultPercent); }
    void GlobalDefaults(int16_t globalPercent) { SetPercent(globalPercent); }

    // Runs the equation on the inputs; on an error the schedule stays as it was (and stale when the inputs changed
    // since it was computed).
    void Calculate();

    // 303 without a schedule of the current inputs.
    std::string ClipboardText() const;
    platform::print::PageDocument PrintPages(const TDepPrintSettings& print) const;

    // 303 without a schedule of the current inputs (nothing is written); false when writing failed.
    bool SaveFile(const std::string& fileName) const;
    // The XML document, else the older record (whose captions are not read), else 309; the inputs then stay as they
    // were. The schedule is worked out again from the inputs read, so it belongs to them; an older record, or inputs
    // the equation refuses, leave no schedule.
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
    TClassicDepOptions options_;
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

// ---------------------------------------------------------------------------------------------------------
// MACRS, with the section 179 benefits page.
struct TMacrsInputs {
    std::string Asset = "Business Car #1";  // at most TbufMACRS::kAssetWidth characters
    int16_t BusinessUse = 100;              // percent
    long double BookValue = 0;
    TDateTime PlacedIntoService = 0;
    float RecoveryPeriodYrs = 0;
    long double Deduction179 = 0;
    int32_t DepreciationMethod = TequMACRSDep::Method200DB;  // 150 % DB, 200 % DB, straight line
    int32_t IRSConvention = TequMACRSDep::HalfYear;          // half year, mid quarter, mid month
    bool Qualified = false, Listed = false, IsAuto = false, IsElectricAuto = false;
    bool operator==(const TMacrsInputs&) const = default;
};

struct TMacrsOptions : TStartSwitches {
    int16_t DefaultBusinessUsePct = 0;
    int32_t DefaultDepreciationMethod = 1, DefaultIRSConvention = 0;
    bool DefaultQualified = false, DefaultListed = false, DefaultAuto = false, DefaultElectricAuto = false;
    bool operator==(const TMacrsOptions&) const = default;
};

// The 179 page: four inputs in percent and currency, six results.
struct TMacrs179 {
    double BusinessUse = 100, TaxBracket = 35, AssetCost = 0, Recovery = 5;
    double Section179 = 0, BonusDep = 0, NormalDep = 0, TotalDep = 0, Savings = 0, CostAfterDep = 10;
    bool operator==(const TMacrs179&) const = default;
};

class TbufMACRS : public TDepScheduleBuffer<TbufMACRS, TMacrsInputs> {
public:
    // limitsFile: the vehicle limits ("auto.xml"); empty: the one beside the program.
    explicit TbufMACRS(const std::string& limitsFile = {});

    static std::string Section() { return RowSection("TcalcMACRS_v2"); }
    // The asset description's width in a document, in characters, which the field takes too.
    static constexpr std::size_t kAssetWidth = 40;
    enum Prompt {
        AssetPrompt,
        BusinessUsePrompt,
        BookValuePrompt,
        DatePrompt,
        RecoveryPrompt,
        DeductionPrompt,
        MethodPrompt,
        ConventionPrompt
    };
    static std::string PromptText(Prompt p);

    void SetTitle(std::string title) { title_ = std::move(title); }
    void SetData(const TMacrsInputs& inputs);
    void SetOptions(const TMacrsOptions& options) { options_ = options; }
    const TMacrsOptions& Options() const { return options_; }
    void InitTransferRec(TDateTime today);
    void LocalDefaults();
    // The global defaults: method, business use and convention of section "CommonProperties".
    void GlobalDefaults(int32_t method, int16_t businessUse, int32_t convention);

    // Runs the equation; on an error the schedule is empty and the results keep their values.
    void Calculate();
    // The sentence about special and bonus depreciation of the last calculation; may be empty.
    const std::string& QualifiedAmountText() const { return sentence_; }
    long double SpecialAllowance() const { return special_; }
    double BonusDepreciation() const { return bonus_; }
    // The phase-out's cut of the section 179 deduction (0 or negative) and what is left of the request.
    double Section179Reduction() const { return reduction_; }
    long double AllowedSection179() const { return calculated_.Deduction179 + reduction_; }

    std::string ClipboardText() const;  // 303 without a schedule of the current inputs
    platform::print::PageDocument PrintPages(const TDepPrintSettings& print) const;
    // 303 without a schedule of the current inputs; false when the document could not be written.
    bool SaveFile(const std::string& fileName) const;
    // As the classic buffers: the XML document (its schedule worked out again), else the older record (no schedule),
    // else 309 with the inputs unchanged.
    bool LoadFile(const std::string& fileName);

    void SaveLastCalc(TAppInfoXML& store) const;
    void LoadLastCalc(TAppInfoXML& store);
    void SaveOptions(TAppInfoXML& store) const;
    void LoadOptions(TAppInfoXML& store);

    // The 179 page. Its run uses a schedule of its own, so the calculator page's schedule stays.
    void SetData179(const TMacrs179& values) { rec179_ = values; }
    const TMacrs179& Data179() const { return rec179_; }
    void Calculate179();
    std::string ClipboardText179() const;
    platform::print::PageDocument PrintPages179(const TDepPrintSettings& print) const;

private:
    std::string methodText() const;
    std::string conventionText() const;

    TequMACRSDep equation_;
    std::string title_;
    TMacrsOptions options_;
    TMacrs179 rec179_;
    std::string sentence_;
    long double special_ = 0;
    double bonus_ = 0, reduction_ = 0, vehicleBonus_ = 0;
};

// Settings dates: written as ISO text ("2024-07-01"); read as ISO, then as the older "MM/DD/YYYY" text, then in the
// user's short date format. Empty for a text that is no date.
std::string DepSettingsDateText(TDateTime date);
bool DepSettingsDateValue(const std::string& text, TDateTime& date);
