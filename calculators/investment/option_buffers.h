// The models of the European and American option calculators: the inputs (the document's record),
// the call and put results, the sensitivity rows, the options in the settings, the documents and the
// clipboard text. No Qt.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <string>

#include "documents/matrix_option_bond_records.h"
#include "equations/options_equations.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report_template.h"
#include "platform/text_format.h"
#include "shell/start_switches.h"

class TAppInfoXML;

// The most tree steps the windows' steps field takes (five digits) and so the most a document holds. The
// pricer works with fewer (kMaxTreeSteps): a document with more opens with them and its Calc says why.
inline constexpr std::int32_t kTreeStepsHeld = 99999;

// One side's results; theta per calendar day, vega and rho per percentage point.
struct TOptionSideResults {
    double Price = 0, Delta = 0, Gamma = 0, Theta = 0, Vega = 0, Rho = 0, Elasticity = 0, Probability = 0;
    std::string Position;
};

struct TcalcOptionsOptionsTransferClass : TStartSwitches {
    int DefaultOptionType = 1, DefaultAnalyseBy = 1, DefaultMeasure = 1;
    float DefaultVolatility = 0, DefaultInterest = 0;
};

class TbufPricing_European_options {
public:
    std::string Section;  // the settings section of the options
    // The store the settings go to; the program's own unless a test gives another. Null: none kept.
    TAppInfoXML* Settings;
    // The 27 prompt slots of the window, the clipboard and the report.
    static constexpr int kPromptCount = 27;
    std::array<std::string, kPromptCount> Prompts;
    TcalcOptionsTransferClass TransferRec;
    TOptionSideResults Call, Put;
    TcalcOptionsOptionsTransferClass OptionsRec;
    TAnalysisList Analysis;
    std::string Title;
    std::string LastError;

    static const std::vector<std::string>& OptionTypeNames();
    static const std::vector<std::string>& AnalyseByNames();
    static const std::vector<std::string>& MeasureNames();
    static const std::vector<std::string>& PricingMethodNames();

    explicit TbufPricing_European_options(TDateTime today);
    // A buffer dated today.
    TbufPricing_European_options();
    virtual ~TbufPricing_European_options() = default;

    void InitTransferRec(TDateTime today);
    void InitTransferRec();
    void InitOptionsRec() { OptionsRec = {}; }
    void ClearResults();
    void ApplyLocalDefaults();
    // The suite has no global defaults for options: the inputs stay.
    void ApplyGlobalDefaults() {}
    // Prices the call and the put and builds the sensitivity rows; a failure changes no result.
    virtual void Calculate();
    // The writer's error passes through.
    virtual void SaveToFile(const std::string& FileName) const;
    virtual bool LoadFromFile(const std::string& FileName);
    virtual std::string ClipboardText(const platform::text::FormatSettings& Format,
                                      platform::text::FormatOptions Options = {}) const;

    void SaveOptions(const std::string& Sec) const;
    void LoadOptions(const std::string& Sec);
    // What the document window asks of its buffer, under the section the buffer keeps; the last
    // calculation is the autosave document.
    void SaveOptions() const { SaveOptions(Section); }
    void LoadOptions() { LoadOptions(Section); }
    TStartSwitches Switches() const { return OptionsRec; }
    void SetSwitches(const TStartSwitches& s) { static_cast<TStartSwitches&>(OptionsRec) = s; }
    void SaveLastCalc() const {}
    void LoadLastCalc() {}
    void SetTitle(const std::string& title) { Title = title; }

    // The printed report laid out from the calculator's template (the resource unless a file is given):
    // the inputs and results as its variables, the analysis rows as the dataset "StringDS" of "MasterData1".
    platform::report::PreparedReport PrintReport(const std::optional<std::filesystem::path>& templateFile = {}) const;
    // The template's variables, named without regard to case; record: the dataset's current row.
    std::optional<platform::report::Value> GetReportValue(std::string_view name, std::size_t record,
                                                          const platform::text::FormatSettings& f) const;
    virtual bool IsAmerican() const { return false; }

    TDateTime ExpiryFromDays();
    TDateTime TradeFromDays();
    std::int32_t DaysToExpiry();
    int AnalysisRowCount() const { return static_cast<int>(Analysis.size()); }
    // 1-based; null outside the rows.
    const TAnalysisClass* GetAnalysisRow(int Index) const;

protected:
    // The date checks both calculators share: 1017 for an expiry before the trade date, 1015 and 1016
    // for a paid dividend outside the option's life.
    void CheckDates() const;
    void PriceOnTree(bool american);
    std::string InputLines(const platform::text::FormatSettings& f, platform::text::FormatOptions o,
                           bool american) const;
    std::string ResultLines(const platform::text::FormatSettings& f, platform::text::FormatOptions o,
                            bool american) const;
    std::string ChoiceText(const std::vector<std::string>& names, std::int32_t index) const;
};

class TbufPricing_American_options : public TbufPricing_European_options {
public:
    using TbufPricing_European_options::TbufPricing_European_options;
    // Always the tree with early exercise.
    void Calculate() override;
    void SaveToFile(const std::string& FileName) const override;
    bool LoadFromFile(const std::string& FileName) override;
    bool IsAmerican() const override { return true; }
    std::string ClipboardText(const platform::text::FormatSettings& Format,
                              platform::text::FormatOptions Options = {}) const override;
};
