// The rate matrices: a lump sum or a periodic amount tabulated over 30 terms by 9 annual rates, for a loan
// (payments or loan amounts), a savings goal (deposits or future values) and an annuity (withdrawals or
// present values). The three calculators are one buffer over a table of their differences (TMatrixKind):
// inputs of two pages, the two computed tables, the clipboard text, the report and the document.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "equations/loan_equations.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report_template.h"
#include "platform/types.h"
#include "shell/start_switches.h"

class ISSSettings;
class TReportRecord;
struct TMatrixTransferValues;
struct TDocumentFileHeader;
class TTlyraFileReadWrite;

// The payment page is given the lump sum and tabulates periodic amounts; the amount page is given the
// periodic amount and tabulates lump sums.
enum class TMatrixPage { Payment, Amount };

// A list choice as the records hold it: the selected index, its text and the offered names.
struct TMatrixChoice {
    std::int32_t Index = 0;
    std::string Text;
    std::vector<std::string> Names;
    // Selects index (the text follows when the index is in the list).
    void Select(std::int32_t index);
};

// One page's inputs. Rates are percent; Periods is the term of the first row, PeriodStep what each next
// row adds.
struct TMatrixPageRec {
    long double Amount = 0;   // the lump sum
    std::int16_t Periods = 0;
    float Rate = 0;
    long double Payment = 0;  // the periodic amount
    TMatrixChoice PaymentFrequency;  // index into the 11 payment frequencies
    TMatrixChoice Compounding;       // index into the 13 compoundings
    long double RateStep = 1.0;
    std::int32_t PeriodStep = 1;
};

// The nine labels (with their "&" marks, "Interest For Term:" without) and the two pages.
struct TMatrixTransferRec {
    std::string AmountCaption, PeriodsCaption, RateCaption, PaymentCaption, PaymentPeriodCaption,
        CompoundingCaption, InterestForTermCaption, PeriodStepCaption, RateStepCaption;
    TMatrixPageRec PaymentPage, AmountPage;

    TMatrixPageRec& Page(TMatrixPage p) { return p == TMatrixPage::Payment ? PaymentPage : AmountPage; }
    const TMatrixPageRec& Page(TMatrixPage p) const { return p == TMatrixPage::Payment ? PaymentPage : AmountPage; }
};

// The Options page: captions, the local defaults and the five start switches.
struct TMatrixOptionsRec {
    std::string CompoundingCaption, PaymentPeriodCaption, RateCaption;
    TMatrixChoice DefaultCompounding, DefaultPaymentFrequency;
    float DefaultRate = 0;  // percent
    std::int32_t DefaultPeriodStep = 0;
    float DefaultRateStep = 0;  // percent
    TStartSwitches Switches;  // how a new window starts and where its defaults come from
};

// What a calculation and a report take from the settings store.
struct TMatrixGlobals {
    int PmtMethod = 0;        // "PmtMthdText": 0 payments in arrears
    int AmortMethod = 0;      // "AmortMthdText"
    int YearLengthIndex = 0;  // "YearLengthText"
    TDateTime StartDate = 0;  // the assumed start date; 0: today
    float Rate = 0;           // "RateText", percent
    int PYRIndex = 5;         // "PYRText"
    int CmpPYRIndex = 6;      // "CmpPYRText"
    std::string Preparer;     // "Preparer"
    bool ShowAlternateColor = false;  // "ShowAlternateColor": shaded report rows
    // The program's settings store; the values above while there is none.
    static TMatrixGlobals FromSettings();
};

// A kind's document routines over the values both pages keep.
struct TMatrixDocumentIO {
    void (*Save)(TTlyraFileReadWrite& io, const std::string& file, const TDocumentFileHeader& header,
                 const TMatrixTransferValues& values);
    bool (*Load)(TTlyraFileReadWrite& io, const std::string& file, TMatrixTransferValues& values);
};
const TMatrixDocumentIO& LoanMatrixDocuments();
const TMatrixDocumentIO& FVMatrixDocuments();
const TMatrixDocumentIO& AnnuityMatrixDocuments();

// Everything in which the three calculators differ.
struct TMatrixKind {
    const char* Name;           // "Loan Matrix": the title's first part and the save filter's name
    const char* ClassName;      // the window's class, whose row gives the settings section and the extension
    const char* FileInfoName;   // the document's "Calculator" name and signature
    TMatrixPage FirstPage;      // the page of the first tab
    const char* AmountCaption;  // label 1: the lump sum
    const char* PaymentCaption; // label 4: the periodic amount
    const char* OptionsRateCaption;
    std::int16_t PublisherPeriods;
    const char* PaymentTab;     // tab caption of the payment page ("&" marks included)
    const char* AmountTab;
    const char* Template;       // report template file
    const char* TitleVariable;  // report variable of the title
    const char* AmountVariable, *AmountValueVariable;
    double MarginTopBottomMm;   // report page margins as the original asked; see ReportMarginMm
    // "memo32" on a report of that page: what its table holds (payments, lump sums), beside the given amount.
    const char* Memo32Payment, *Memo32Amount;
    bool HasSingleDeposit;
    // The compounding warning's sixth line per page; null: this calculator does not warn.
    const char* WarningPaymentLine, *WarningAmountLine;
    int HelpContext;            // the window's help page
    int HelpPaymentAmount, HelpAmountAmount;  // the amount edits' help on the payment and amount pages
    // Runs the kind's equation over the page's inputs into rows (the equation's signs).
    void (*Equation)(const TMatrixPageRec& page, TMatrixPage which, bool singleDeposit, const TMatrixGlobals& g,
                     TMatrixList& rows);
    // The kind's document routines.
    const TMatrixDocumentIO& (*Documents)();

    // From the row: the settings section (also the bounds key prefix) and the document extension ("lmx").
    const char* Section() const;
    const char* Extension() const;
};

extern const TMatrixKind kLoanMatrix, kFVMatrix, kAnnuityMatrix;

// A record label as the clipboard and the report show it: without its first "&".
std::string MatrixCaption(const std::string& label);

// Every report prints inside the printable area: margins below this many millimetres are raised to it.
inline constexpr double kMatrixReportMinMarginMm = 10.0;

// The compounding warning, with the kind's sixth line for the page; empty when the page's choices do not
// call for it (a weekly-based compounding that differs from the payment frequency) or the kind never warns.
std::string MatrixCompoundingWarning(const TMatrixKind& kind, TMatrixPage page, int paymentIndex, int compoundingIndex);

class TbufMatrix {
public:
    // settings: where options and recent files are kept (null: the program's store).
    explicit TbufMatrix(const TMatrixKind& kind, ISSSettings* settings = nullptr);
    virtual ~TbufMatrix();
    TbufMatrix(const TbufMatrix&) = delete;
    TbufMatrix& operator=(const TbufMatrix&) = delete;

    const TMatrixKind& Kind() const { return kind_; }

    // The publisher's labels and inputs of both pages.
    void InitTransferRec();
    // The publisher's option captions, lists and values.
    void InitOptionsRec();
    // The labels and lists into the window's records, with the buffer's selected indexes.
    void GetLabels(TMatrixTransferRec& form, TMatrixOptionsRec& options) const;
    // Inputs of both pages from the window; each page's solved side becomes 0 (the payment page's
    // Payment, the amount page's Amount). Labels and lists stay the buffer's.
    void SetTransferRec(const TMatrixTransferRec& form);
    // The inputs of both pages back into the window's record; its labels and lists stay.
    void GetTransferRec(TMatrixTransferRec& form) const;
    void SetOptionsRec(const TMatrixOptionsRec& form);
    void GetOptionsRec(TMatrixOptionsRec& form) const;
    const TMatrixTransferRec& TransferRec() const { return rec_; }
    const TMatrixOptionsRec& OptionsRec() const { return options_; }

    // Both pages take the settings' global rate and frequencies, or the Options page's local defaults.
    void ApplyGlobalDefaults(const TMatrixGlobals& globals);
    void ApplyLocalDefaults();
    // The payment page's amount, periods, rate, payment and two choices from source into destination.
    static void CopyPaymentInputs(const TMatrixTransferRec& source, TMatrixTransferRec& destination);

    // The options under the buffer's section; a missing key keeps the record's value. A stored frequency
    // outside its list is not taken.
    void LoadOptions();
    void SaveOptions() const;
    // Recent files 1..4 of the section.
    void LoadRecentFiles();
    const std::string& RecentFileName(int i) const;  // i = 1..4
    // Stores and writes a changed name; an equal name writes nothing.
    void SetRecentFileName(int i, const std::string& name);

    void SetTitle(std::string title) { title_ = std::move(title); }
    const std::string& Title() const { return title_; }
    const std::string& Section() const { return section_; }
    void SetSection(std::string section) { section_ = std::move(section); }
    void SetGlobals(const TMatrixGlobals& g) { globals_ = g; }
    const TMatrixGlobals& Globals() const { return globals_; }
    // The future value matrix's "Assume single deposit amount".
    bool SingleDeposit = false;

    // Computes the page's table from its inputs: 30 rows of 9 amounts, without sign. Raises the equation's
    // schedule errors (1052, 1049) and ERangeError for a result too large to show; the table then keeps
    // its previous rows.
    void Calculate(TMatrixPage page);
    const TMatrixList& Table(TMatrixPage page) const;
    int RowCount(TMatrixPage page) const { return Table(page).Count(); }
    // Row i (1-based) of the table, null outside 1..RowCount.
    const TMatrixClass* Row(TMatrixPage page, int i) const;
    void Clear(TMatrixPage page);
    void ClearTables();

    // The page's clipboard text (CR LF lines): the title, its inputs, the rate header and one line per
    // row of the term and the first six amounts.
    std::string CopyText(TMatrixPage page) const;

    // The report header for the page: captions, the "Prepared ..." lines, the page's inputs, its rows and
    // the six column rates. today 0: today.
    std::unique_ptr<TReportRecord> FillReportHeader(TMatrixPage page, TDateTime today = 0) const;
    // The rows a report header holds.
    static const TMatrixList& HeaderRows(const TReportRecord& header);
    // A template variable's text for the dataset's current row (from 0); empty for a name the report does
    // not know.
    std::optional<std::string> ReportValue(const TReportRecord& header, std::string_view name, std::size_t row) const;
    // The prepared report of the page (landscape, inside the printable area). templateFile empty: the
    // installed template. A missing template raises the report engine's error.
    platform::report::PreparedReport Print(TMatrixPage page, TDateTime today = 0,
                                           const std::string& templateFile = {}) const;

    // Writes both pages' inputs; raises EDocumentError (with the file's name and the reason) when the file
    // cannot be written.
    void SaveToFile(const std::string& fileName) const;
    // Reads a document of this kind into the buffer; false (nothing changed) when the file is not one,
    // cannot be read, or holds values the calculator cannot take (a number that is not finite, a frequency
    // outside its list). The tables are not part of the document.
    bool LoadFromFile(const std::string& fileName);

private:
    TMatrixList& table(TMatrixPage page) { return page == TMatrixPage::Payment ? payments_ : amounts_; }
    ISSSettings& settings() const;

    const TMatrixKind& kind_;
    ISSSettings* settings_;
    TMatrixTransferRec rec_;
    TMatrixOptionsRec options_;
    TMatrixGlobals globals_;
    std::string title_;
    std::string section_;
    std::array<std::string, 4> recent_;
    TMatrixList payments_, amounts_;
};

// The three calculators' buffers.
class TbufLoanMatrix : public TbufMatrix {
public:
    explicit TbufLoanMatrix(ISSSettings* settings = nullptr) : TbufMatrix(kLoanMatrix, settings) {}
};
class TbufFVMatrix : public TbufMatrix {
public:
    explicit TbufFVMatrix(ISSSettings* settings = nullptr) : TbufMatrix(kFVMatrix, settings) {}
};
class TbufAnnuityMatrix : public TbufMatrix {
public:
    explicit TbufAnnuityMatrix(ISSSettings* settings = nullptr) : TbufMatrix(kAnnuityMatrix, settings) {}
};
