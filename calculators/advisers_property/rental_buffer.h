// The model of the rental income analysis: the thirty inputs of one rental property and its start values,
// the checks the analysis needs before it runs, the yearly after-tax cash flows from closing to sale, the
// clipboard texts, the printed inputs page, the report of the inputs with the yearly table, the ".rnt"
// documents (and the older record files) and the settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calculators/series/series_reports.h"
#include "core/common_classes.h"
#include "documents/business_depreciation_records.h"
#include "documents/calculator_rows.h"
#include "equations/adviser_equations.h"
#include "platform/page_writer.h"
#include "platform/report/prepared_report.h"
#include "shell/document_buffer.h"
#include "shell/report_classes.h"
#include "shell/start_switches.h"

// The inputs in the order of their captions (the window's label of each in brackets in the record).
enum TRentalInput {
    riPrice, riBusinessUse, riFV, riAnnualAppreciation, riPV1, riRate1, riNumPmts1, riPmtMthd1, riPoints1,
    riTaxBracket, riMonthlyExpenses, riAnnualExpenseIncrease, riInitialRepairs, riPropTaxes, riAnnualPropTaxInc,
    riClosingDate, riUsefulLife, riSaleDate, riSellingCosts, riPV2, riRate2, riNumPmts2, riPmtMthd2, riPoints2,
    riAllowableLosses, riMonthlyRents, riAnnualRentInc, riOccupancyRate, riDepreciationBasis, riTaxEffect,
    kRentalInputCount
};

// An input's caption as the window's label shows it (with its "&"), translated.
std::string RentalCaption(TRentalInput input);

// What an input holds, for the controls and texts that show it.
enum class TRentalValueKind { Money, Percent, WholePercent, Years, Count, Date, Choice };
TRentalValueKind RentalValueKind(TRentalInput input);
// An input's value (a choice's index, a date's day number) and the same into the record's field; a value
// the field cannot hold takes the nearest one it holds.
long double RentalValue(const TcalcRentalAnalysisTransferClass& r, TRentalInput input);
void SetRentalValue(TcalcRentalAnalysisTransferClass& r, TRentalInput input, long double value);

// The fifteen rows of the Inputs page: the left input and the right one.
struct TRentalInputRow {
    TRentalInput left, right;
};
extern const TRentalInputRow kRentalInputRows[15];

// Why Calc does not run the analysis; each is told in its message and mends or names one input.
enum class TRentalCheck {
    Ok,
    BothPricesGiven,   // appreciation and selling price: the appreciation becomes 0
    NoPriceGiven,      // neither: the selling price becomes the purchase price
    SaleDate,          // the sale is not after the closing, or 40 whole years or more after it
    PercentOutOfRange  // business use or occupancy outside 0..100
};

class TbufRentalAnalysis : public TBufferSettings {
public:
    static inline const char* const kSection = RowSection("TcalcRentalAnalysis");
    static constexpr int kMaxWholeYears = 40;  // the analysis refuses holdings of this many whole years

    // settings: where the last inputs and options are kept (null: the program's store).
    explicit TbufRentalAnalysis(ISSSettings* settings = nullptr);

    const std::vector<std::string>& PaymentMethodNames() const { return paymentNames_; }
    const std::vector<std::string>& TaxEffectNames() const { return taxNames_; }

    // The publisher's inputs: every value 0, both dates `today` (0: the clock's day), every choice the first.
    void InitTransferRec(TDateTime today = 0);
    // The publisher's options: start from the last calculation, publisher's defaults, both local choices 0.
    void InitOptionsRec();
    void SetTransferRec(const TcalcRentalAnalysisTransferClass& r) { rec_ = r; }
    const TcalcRentalAnalysisTransferClass& TransferRec() const { return rec_; }
    void SetOptionsRec(const TcalcRentalAnalysisOptionsTransferClass& o) { options_ = o; }
    const TcalcRentalAnalysisOptionsTransferClass& OptionsRec() const { return options_; }
    TStartSwitches Switches() const { return StartSwitchesOf(options_); }
    void SetSwitches(const TStartSwitches& s) { SetStartSwitches(options_, s); }
    // Only the three choices of another window's inputs.
    void TakeChoicesFrom(const TcalcRentalAnalysisTransferClass& other);
    // A new window beside one that calculated: the choices of its last calculation.
    void StartFrom(const TbufRentalAnalysis& other) { TakeChoicesFrom(other.CalculatedInputs()); }
    // Both payment methods take the local default payment method, the tax effect the local default one.
    void ApplyLocalDefaults();
    // The same from the global settings "PmtMthdText" and "TaxEffectText" (a value outside its list is not
    // taken).
    void ApplyGlobalDefaults(int paymentMethod, int taxEffect);
    // ... as the suite's settings hold them ("CommonProperties").
    void ApplyGlobalDefaults();

    // What Calc checks before the analysis, mending the input its message names (see TRentalCheck).
    TRentalCheck CheckInputs();
    // The message of a check that failed, as the window shows it (two lines).
    static std::string CheckMessage(TRentalCheck check);

    // Runs the analysis over the inputs; the rows then describe them. The analysis' errors pass through and
    // leave the rows of the last calculation.
    void Calculate();
    // Whether the rows describe the inputs as they stand.
    bool Calculated() const { return calculated_ && calculatedInputs_ == rec_; }
    const TcalcRentalAnalysisTransferClass& CalculatedInputs() const { return calculatedInputs_; }
    const std::vector<TRACFClass>& Rows() const { return rows_; }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    // The row at a zero-based index, or null outside 0 .. RowCount() - 1.
    const TRACFClass* GetRow(int index) const;

    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& GetTitle() const { return title_; }
    // A choice's text as the window shows it.
    std::string PmtMthdText(int mortgage) const;
    std::string TaxEffectText() const;

    // The clipboard texts (CR LF lines): title and the fifteen input lines; on the Schedule page the
    // inputs in its own formats followed by the yearly table of the last calculation.
    std::string InputsText() const;
    std::string ScheduleText() const;
    // The printed inputs page on a writer of PageSetup(): the title centred on half the paper's width.
    static platform::print::PageSetup PageSetup();
    void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize, double paperWidth) const;
    // The report's header record of the inputs, the rows and the page texts; the prepared-for block only
    // when showPreparedFor (the account dialog was confirmed).
    void FillReportHeader(TReportRental& header, const TSeriesReportContext& context, bool showPreparedFor) const;
    // The value a template variable shows for the data set's current record (row, from 0).
    static std::optional<platform::report::Value> ReportValue(const TReportRental& header, std::string_view name,
                                                              std::size_t row);
    // The report ("Rental_calc.FR3") laid out for the preview. A missing template raises the report
    // engine's error with nothing changed.
    platform::report::PreparedReport Report(const TSeriesReportContext& context, bool showPreparedFor) const;

    // Last inputs and options under the section. LoadLastCalc raises adviser error 124 for a stored date
    // that is no date, and then leaves the record as it was; another value it cannot take keeps its field.
    void SaveLastCalc() const;
    void LoadLastCalc();
    void SaveOptions() const;
    void LoadOptions();

    // The ".rnt" document with the account record; the writer's error passes through.
    void SaveToFile(const std::string& fileName) const;
    // The XML document (whose account record replaces the global one), else an "rnt" 1.0 or 1.1 record
    // file. False, with the inputs and the account record as they were, for anything else and for a file
    // whose values the analysis cannot take (not finite).
    bool LoadFromFile(const std::string& fileName);

private:
    std::string inputLines(bool schedulePage) const;

    std::vector<std::string> paymentNames_, taxNames_;
    TcalcRentalAnalysisTransferClass rec_, calculatedInputs_;
    TcalcRentalAnalysisOptionsTransferClass options_;
    // The options' keys (shell/record_buffer.h), each choice taken only when it is in its list.
    template <class IO, class O>
    void OptionFields(IO& io, O& o) const;
    std::vector<TRACFClass> rows_;
    bool calculated_ = false;
    std::string title_ = "Rental Income Analysis Calculator";
};
