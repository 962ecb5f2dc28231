// The one writer of cash-flow schedule files, in the program's own layout (root QLedgerCfm, ".QJ1") or
// the TValue exchange layout (root TValueCfm, ".TV5"). The cash-flow document copies its values into the
// writer's fields and hands over its lines; SaveToFile builds the element tree and writes the file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/cash_buffer.h"
#include "documents/schedule_records.h"
#include "platform/coded_exception.h"
#include "platform/types.h"
#include "platform/xml_doc.h"

class EQLedgerFileError : public ECodedException {
public:
    static constexpr int kLayout = 1;
    static constexpr int kBadFormat = 2;     // not a schedule file we can read, or a value out of its range
    static constexpr int kNewerVersion = 3;  // a version none of the layouts knows
    static constexpr int kNotSchedule = 4;   // well-formed XML of another kind
    using ECodedException::ECodedException;
};

// What a schedule file keeps of a report font.
struct TReportFontRec {
    std::string Name = "Arial";
    int Size = 10;        // points
    int Height = -13;     // in the font's own units (negative: character height in pixels at PixelsPerInch)
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    int CharSet = 1;      // the default character set
    int PixelsPerInch = 96;
    std::int32_t Color = 0;  // 0x00BBGGRR; system colours have the top bit set (negative)
};

class TQLedgerFileReadWrite {
public:
    TQLedgerFileReadWrite() = default;
    virtual ~TQLedgerFileReadWrite() = default;
    TQLedgerFileReadWrite(const TQLedgerFileReadWrite&) = delete;
    TQLedgerFileReadWrite& operator=(const TQLedgerFileReadWrite&) = delete;

    // Builds the tree of the fields below and the lines (in list order) and replaces the file with it.
    // Layout must be 1 or 2 (else EQLedgerFileError kLayout, nothing written); a file that cannot be
    // written raises platform::xml::EXmlError and the old file stays whole.
    void SaveToFile(const std::filesystem::path& fileName, const TBufferInputsList& lines);
    // The tree of the last save.
    const platform::xml::Document& Xml() const { return xml_; }

    // Values handed over before each save (they keep what the last save left otherwise).
    std::int32_t Layout = 1;  // 1 native, 2 TValue
    std::string LabelText;
    std::uint8_t ComputeMethod = 0, YearLength = 2, CanadianBasis = 10, CanadianOddDays = 0;
    std::uint8_t LongInterestPmtMthd = 3, ShortInterestPmtMthd = 2, RoundingTarget = 0;
    std::int8_t CompoundIndex = 0;
    bool DateOnePeriodAfter = true, WholeDollar = false, RateUnknown = false;
    double AnnualRate = 0;  // percent
    std::uint8_t Compounding = 6;   // compounding code 0-12
    std::uint8_t PmtFrequency = 6;  // payment-frequency code
    std::int32_t DefaultEventType = 8;
    std::int16_t StdEvents = -1, UserLoanPmtEvents = 0, UserDepositWithdrawEvents = 0;  // 16-bit Booleans
    std::array<std::string, 6> UserLoanPmtStrs, UserDepositWithdrawStrs;
    bool CombineColumns = false, TotalsOnly = false, DisplayCompound = false, AmortPageBreak = false;
    bool DisplayLabel = false, DisplayDate = false, DisplayTime = false, QtrTotals = false, YearTotals = false;
    bool GrandTotals = false, APRInfo = false, IncludeNominalRate = false, IncludeEffectiveRate = false;
    bool IncludePeriodicRate = false, IncludeDailyRate = false, IncludeRateChanges = false, ReportRange = false;
    bool ShowHeader = false, ShowFooter = false;
    std::int32_t RoundingMessage = 0, CashFlowPosition = 0, FiscalYearEnd = 12;
    TDateTime ReportStartDate = 0, ReportEndDate = 0;
    double TopMargin = 0, BottomMargin = 0, LeftMargin = 0, RightMargin = 0;  // inches
    std::string HeaderText, FooterText, HeaderTextA, HeaderTextB, FooterTextA, FooterTextB;
    // Document alignment codes: 0 left, 1 right, 2 centre.
    std::uint8_t HeaderAlignment = 0, FooterAlignment = 0, HeaderAlignmentA = 0, HeaderAlignmentB = 0;
    std::uint8_t FooterAlignmentA = 0, FooterAlignmentB = 0;
    // The document's fonts, neither copied nor owned; a missing one is written as the default font.
    const TReportFontRec *HeaderFont = nullptr, *HeaderFontA = nullptr, *HeaderFontB = nullptr;
    const TReportFontRec *FooterFont = nullptr, *FooterFontA = nullptr, *FooterFontB = nullptr;
    const TReportFontRec *LabelFont = nullptr, *TitlesFont = nullptr, *BodyFont = nullptr, *TotalsFont = nullptr;
    long double PointsPercent = 0;  // percent of the loan
    std::int32_t PrepaidDays = 0;
    long double OtherCharges = 0;
    bool WithOrigination = false, WithFirst = false;
    TfrmAprInfoTransferClass AprInfo;

    // True when 1 <= index <= the line count and the line at that 1-based place is a rate change.
    static bool IsRateChangeLine(int index, const TBufferInputsList& lines);
    // The file's alignment code of a document one (1 and 2 swap).
    static int SwapAlignmentCode(int code);
    // The TValue code of a compounding or frequency code 0-12; 13 for any other.
    static int TValueCode(int code);

private:
    pugi::xml_node root();
    void WriteHeader();
    void WriteAprDisclosure(pugi::xml_node root);
    void WriteEventNames(pugi::xml_node root);
    void WriteReportOptions(pugi::xml_node root);
    void WriteReportFonts(const TReportFontRec* font, int fontType);
    void WriteEvents(const TBufferInputClass& line);
    void WritePointsAndFees();
    int frequencyCode(int code) const { return Layout == 2 ? TValueCode(code) : code; }

    platform::xml::Document xml_;
    bool lineIsRateChange_ = false;
};

// The program's one schedule-file writer: made by InitializeSettings after the settings store, released by
// FinalizeSettings before it.
extern std::unique_ptr<TQLedgerFileReadWrite> ScheduleFileWriter;
