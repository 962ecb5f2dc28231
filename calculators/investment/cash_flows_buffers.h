// The models of the IRR and NPV calculators: a list of dated cash flows, the inputs and results, the
// options, the settings they keep, their documents and their clipboard text. No Qt: the windows only
// hand their grid over and show what comes back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common_classes.h"
#include "core/finance_equations_ex.h"
#include "documents/business_depreciation_records.h"
#include "platform/text_format.h"
#include "platform/types.h"
#include "shell/record_buffer.h"
#include "shell/start_switches.h"

class TAppInfoXML;
namespace platform::print {
class PageWriter;
}

struct TcalcIRRTransferClass {
    std::string IRRLabel = "Internal Rate of Return (IRR):";
    std::string PVLabel = "&Initial Investment?:";
    std::string NumPmtsLabel = "&Total Periods? (#):";
    std::string StartDateLabel = "Initial Investment &Date?:";
    std::string PYRLabel = "Default Cash &Flow Frequency?:";
    std::string GuessLabel = "&Estimated IRR (guess)?:";
    long double IRRValue = 0;  // percent, effective a year
    double PVValue = 0;
    std::int16_t NumPmtsValue = 48;  // flows after the initial one
    TDateTime StartDateValue = 0;
    double TotalInvestedValue = 0;
    double TotalReturnValue = 0;
    double NetReturnValue = 0;
    std::string TotalInvestedLabel = "Total Invested (-outflows):";
    std::string TotalReturnLabel = "Total Return (+inflows):";
    std::string NetReturnLabel = "Net Cash Flow:";
};

struct TcalcNetPVTransferClass {
    std::string TotalInvestedLabel = "Total Invested (-outflows):";
    std::string TotalReturnLabel = "Total Return (+inflows):";
    std::string NetReturnLabel = "Net Cash Flow:";
    std::string PVLabel = "&Initial Amount?:";
    std::string DiscountRateLabel = "Discount &Rate?:";
    std::string NumPmtsLabel = "&Total Periods? (#):";
    std::string StartDateLabel = "Initial &Date?:";
    std::string NetPVLabel = "Net Present Value:";
    double TotalInvestedValue = 0, TotalReturnValue = 0, NetReturnValue = 0;
    double PVValue = 0;
    float DiscountRate = 0;  // percent a year
    std::int16_t NumPmtsValue = 48;
    TDateTime StartDateValue = 0;
    long double NetPVValue = 0;
};

// The options both calculators share; NPV adds its default rate.
struct TcalcCashFlowOptionsTransferClass : TStartSwitches {
    std::string PYRLabel = "Cash &Flow Frequency?:";
    std::string DiscountRateLabel = "Discount &Rate?:";  // NPV only
    int PeriodicCashFlow = 5;                             // 0-based frequency (5 Monthly)
    float DefaultRate = 0;                                // NPV only, percent
    bool UseExactDayCalculationMethod = true;
    bool CopyValueFromPriorCell = true;
};
using TcalcIRROptionsTransferClass = TcalcCashFlowOptionsTransferClass;
using TcalcNetPVOptionsTransferClass = TcalcCashFlowOptionsTransferClass;

// A cash-flow document as its file holds it: the kind's record and the flows, the initial amount first (none:
// an import that found nothing to take).
template <class FileRec>
struct TCashFlowDocument {
    FileRec Rec;
    TCashFlowList Flows;
};
using TIRRDocument = TCashFlowDocument<TIRRFileRec>;
using TNetPVDocument = TCashFlowDocument<TNetPVFileRec>;

// What the two buffers share: the flows, the frequency, the settings store and the text helpers. Entry 0
// of CashFlows is the initial amount at the initial date.
class TbufCashFlowsBase {
public:
    std::string Section;  // the settings section of the options and the last calculation
    // The store the settings go to; the program's own unless a test gives another. Null: none kept.
    TAppInfoXML* Settings;
    TcalcCashFlowOptionsTransferClass OptionsRec;
    TequFinancialEx Equation;
    TCashFlowList CashFlows;
    std::string Title;
    std::uint8_t FreqIndex = 6;  // 1-based frequency (6 Monthly)
    int ImportMode = 0;          // 1: LoadFromFile imports a text file
    bool HasNegativeFlow = false;
    // Why the last LoadFromFile or ExportToCSV failed, in the system's words.
    std::string LastError;

    void AddCashFlow(bool ClearFirst, const std::string& Description, TDateTime Date, long double Amount);
    // Entry Index - 1, or null outside 1..Count.
    const TCashFlowClass* GetCashFlow(int Index) const;
    // Entry Index (0-based); raises finance code 414 outside the list.
    double GetCashFlowAmount(int Index) const;
    std::string GetCashFlowDescription(int Index) const;
    TDateTime GetCashFlowDate(int Index) const;
    int GetCashFlowCount() const { return static_cast<int>(CashFlows.size()); }
    // The most periods a document holds (its count is 16-bit), and so the most rows the window lays out.
    static constexpr int kMostPeriods = 32767;
    // Flows 1..n by date, then description byte by byte; entry 0 (the initial amount) stays first.
    void SortCashFlows();

    void SetTitle(const std::string& T) { Title = T; }
    std::string FrequencyName() const;
    TbufCashFlowsBase();
    virtual ~TbufCashFlowsBase() = default;
    // The flows and results as comma-separated lines (quoted where a field needs it, amounts with "." in
    // every locale); false with LastError when the file cannot be written.
    virtual bool ExportToCSV(const std::string& FileName) = 0;
    virtual void SaveOptions(const std::string& Section) const = 0;
    virtual void LoadOptions(const std::string& Section) = 0;

    // What the document window asks of its buffer, under the section the buffer keeps.
    void SaveOptions() const { SaveOptions(Section); }
    void LoadOptions() { LoadOptions(Section); }
    TStartSwitches Switches() const { return OptionsRec; }
    void SetSwitches(const TStartSwitches& s) { static_cast<TStartSwitches&>(OptionsRec) = s; }
    void InitOptionsRec() { OptionsRec = {}; }
    // The printed table of flows 1..N-1 (N bounded by the flows held): one block, or two side by side when
    // they do not fit one column, the header row again on every further page.
    void PrintCashFlowTable(platform::print::PageWriter& w, int N, const platform::text::FormatSettings& Format,
                            const platform::text::FormatOptions& Options) const;


protected:
    // The sign rule: with no negative flow the initial amount is taken as the outflow it must be.
    void ApplySignRule(double& pv);
    void TakeTotals(double& invested, double& returned, double& net) const;
    // The seven start and grid flags under "<prefix><key>"; Settings must be set.
    void SaveFlags(const std::string& section, const std::string& prefix) const;
    void LoadFlags(const std::string& section, const std::string& prefix);
    // The publisher's frequency and no flows (the initial one included).
    void InitFlows();
    // The flows a reader returned, when they agree with the count the document states.
    bool FlowsAgree(const TCashFlowList& read, std::int32_t count);
    // The document, else with ImportMode 1 the text import, else the older record file of the kind (Kind gives
    // them, irr or npv): false with LastError, and nothing read, for a file of another kind or one whose flows
    // or inputs are no numbers; results that are no numbers read as none (0).
    template <class Kind, class Rec>
    bool ReadCashFlowDocument(const std::string& FileName, TCashFlowDocument<Rec>& Doc);
    // The export: the initial line, flows 1..count, then (after at least one flow) the summary lines, each
    // a label and its value text, dated as the last flow written.
    bool WriteCSV(const std::string& FileName, double initialAmount, TDateTime start, int count,
                  const std::vector<std::pair<std::string, std::string>>& summary);
};

class TbufIRR : public TbufCashFlowsBase, public TRecordDocument<TbufIRR, TIRRDocument> {
public:
    TcalcIRRTransferClass TransferRec;
    double Guess = 10;  // percent a year

    TbufIRR();
    void SetTransferRec(const TcalcIRRTransferClass& Rec);
    void GetTransferRec(TcalcIRRTransferClass& Rec) const;
    // The publisher's inputs, frequency and guess, and no flows.
    void InitTransferRec();
    // A window opened beside the one that calculated last: its initial investment, periods, IRR and date.
    void StartFrom(const TbufIRR& other);
    void ApplyLocalDefaults();
    void ApplyGlobalDefaults();
    // Solves the IRR; an error of the retry passes on (Guess back to 10, IRRValue 0).
    void Calculate();
    using TbufCashFlowsBase::LoadOptions;
    using TbufCashFlowsBase::SaveOptions;
    void SaveOptions(const std::string& Section) const override;
    void LoadOptions(const std::string& Section) override;
    // The frequency and guess of the last calculation under the section.
    void SaveLastCalculation(const std::string& Section) const;
    void LoadLastCalculation(const std::string& Section);
    void SaveLastCalc() const { SaveLastCalculation(Section); }
    void LoadLastCalc() { LoadLastCalculation(Section); }
    // The document frame's (SaveToFile, LoadFromFile): a document, else with ImportMode 1 a text import, else an
    // older record file; the frequency and guess are a document's, never an import's.
    TIRRDocument DocumentValues() const;
    void WriteDocument(const std::string& FileName, const TIRRDocument& Doc) const;
    bool ReadDocument(const std::string& FileName, TIRRDocument& Doc);
    void SetTransferRec(const TIRRDocument& Doc);
    // The clipboard text (CR LF lines).
    std::string ClipboardText(const platform::text::FormatSettings& Format,
                              platform::text::FormatOptions Options = {}) const;
    // The printed page: the inputs and results as label and value pairs, then the table of flows.
    void Print(platform::print::PageWriter& w, const std::string& FontName, int FontSize,
               const platform::text::FormatSettings& Format, platform::text::FormatOptions Options = {}) const;
    bool ExportToCSV(const std::string& FileName) override;

private:
    long double Solve(long double guessPercent);
};

class TbufNPV : public TbufCashFlowsBase, public TRecordDocument<TbufNPV, TNetPVDocument> {
public:
    TcalcNetPVTransferClass TransferRec;

    TbufNPV();
    void SetTransferRec(const TcalcNetPVTransferClass& Rec);
    void GetTransferRec(TcalcNetPVTransferClass& Rec) const;
    // The publisher's inputs and frequency, and no flows.
    void InitTransferRec();
    // A window opened beside the one that calculated last: its inputs.
    void StartFrom(const TbufNPV& other);
    void ApplyLocalDefaults();
    void ApplyGlobalDefaults();
    // Periodic flows are discounted at the annual rate over the periods a year of the chosen frequency.
    void Calculate();
    using TbufCashFlowsBase::LoadOptions;
    using TbufCashFlowsBase::SaveOptions;
    void SaveOptions(const std::string& Section) const override;
    void LoadOptions(const std::string& Section) override;
    // The NPV window keeps no last calculation besides its autosave document.
    void SaveLastCalc() const {}
    void LoadLastCalc() {}
    // The document frame's, as IRR's; the frequency is a document's, never an import's.
    TNetPVDocument DocumentValues() const;
    void WriteDocument(const std::string& FileName, const TNetPVDocument& Doc) const;
    bool ReadDocument(const std::string& FileName, TNetPVDocument& Doc);
    void SetTransferRec(const TNetPVDocument& Doc);
    std::string ClipboardText(const platform::text::FormatSettings& Format,
                              platform::text::FormatOptions Options = {}) const;
    void Print(platform::print::PageWriter& w, const std::string& FontName, int FontSize,
               const platform::text::FormatSettings& Format, platform::text::FormatOptions Options = {}) const;
    bool ExportToCSV(const std::string& FileName) override;
};

// Where the printed page puts the cash-flow table of N entries (entry 0 and the flows 1..N-1): one
// block, or two side by side when the flows do not fit one column; flows run left to right, then down.
struct TCashFlowTableLayout {
    int Columns = 1;
    int RowsPerColumn = 0;
    double SideAllowance = 0.2;  // inches
    double Spacing = 0;          // inches between the blocks and the page edges
    bool StartOnNewPage = false;  // too few lines left where the table would start
    std::vector<double> BlockX;   // left edge of each block, inches
    // The 0-based row and block of flow k (1..N-1).
    int RowOf(int k) const { return (k - 1) / Columns; }
    int BlockOf(int k) const { return (k - 1) % Columns; }
};
// linesLeft: lines left on the page where the table starts; linesPerPage: lines of a fresh page, used
// when fewer than six are left; pageWidth in inches.
TCashFlowTableLayout LayoutCashFlowTable(int N, int linesLeft, int linesPerPage, double pageWidth);
