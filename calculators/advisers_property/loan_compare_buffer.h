// The loan comparison adviser: two loans for the same property, each amortized on the schedule engine,
// ranked by what they cost until their last payment or the sale, whichever comes first, and explained in
// a narrative of four paragraphs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calculators/advisers_property/adviser_common.h"
#include "core/cash_buffer.h"
#include "documents/business_depreciation_records.h"
#include "documents/calculator_rows.h"
#include "platform/page_writer.h"
#include "shell/document_buffer.h"
#include "shell/start_switches.h"

// The labels and information lines the window shows and the clipboard and printout take.
struct TLoanCompareLabels {
    std::string Loan1 = "Loan 1", Loan2 = "Loan 2";
    std::string Amount = "&Amount of loan? ($):";
    std::string Term = "&Term, Number of Periods? (#):";
    std::string Rate = "Annual &Interest rate?:";
    std::string Points = "Point&s? (#):";
    std::string PointsMethod = "Points Paid Ho&w?:";
    std::string SoldAfter = "P&roperty sold after how many years? (#)?";
    std::array<std::string, 3> Info = {
        "This Adviser compares one loan with another. It considers the effect of points...",
        "as well as different terms, rates, payment frequencies and compounding periods.",
        "You may press [F1] at any time for help with any input."};
    std::string Page = "1/1";
    std::string PaymentPeriod;  // "Payme&nt Period?:" with its "&" moved before the fourth character
    std::string Compounding = "Compounding Perio&d?:";
    // The translated texts (the constructor's are the untranslated ones).
    static TLoanCompareLabels Translated();
};

// The inputs (the document's fields; choices as indexes into the buffer's lists) and the narrative.
struct TLoanCompareRecord : TadvPointsTransferClass {
    std::vector<std::string> Narrative;
};

struct TLoanCompareOptions {
    TStartSwitches Switches;
    float DefaultRate = 0;  // percent
    float DefaultPoints = 0;
    std::int32_t DefaultPointsPaid = 0;  // into PointsMethodNames
    std::int32_t DefaultPYR = 5;         // into PaymentNames: Monthly
    std::int32_t DefaultCmpPYR = 6;      // into CompoundingNames: Monthly
    bool operator==(const TLoanCompareOptions&) const = default;
};

// One loan's figures after Calculate.
struct TLoanCompareResult {
    std::uint8_t PaymentCode = 6;      // payment-frequency index + 1
    std::uint8_t CompoundingCode = 6;  // compounding index
    double PointsAmount = 0;           // points / 100 x amount
    double Financed = 0;               // the amount, plus the points when they are amortized
    bool Amortized = false;
    double Payment = 0;       // the engine's periodic payment
    int PaymentsBeforeSale = 0;
    double InterestPaid = 0;  // running interest at the last payment before the sale
    bool SoldEarly = false;
    long double FullTermInterest = 0;  // payments x payment - financed, when the loan runs its term
    double Total = 0;                  // what the loans are ranked by
};

class TbufLoanCompare
    : public TCash_Buffer,
      public TAdviserBuffer<TbufLoanCompare, TadvPointsTransferClass, TLoanCompareOptions, TLoanCompareRecord> {
public:
    static inline const char* const kSection = RowSection("TadvLoanComp");
    enum TPointsMethod { pmWithFirst = 0, pmAmortized = 1 };

    // settings: where the last inputs and options are kept (null: the program's store).
    explicit TbufLoanCompare(ISSSettings* settings = nullptr);

    // The offered names: "With First"/"Amortized", the 11 payment frequencies, the 13 compoundings.
    const std::vector<std::string>& PointsMethodNames() const { return pointsNames_; }
    const std::vector<std::string>& PaymentNames() const { return paymentNames_; }
    const std::vector<std::string>& CompoundingNames() const { return compoundingNames_; }
    const TLoanCompareLabels& Labels() const { return labels_; }

    // The publisher's values; the narrative empties. SetTransferRec (the record buffer's) takes the inputs
    // from the window, the narrative staying the buffer's.
    void InitTransferRec();

    // Both loans take the local defaults, or the settings' global ones (the points choices keep theirs).
    void ApplyLocalDefaults();
    void ApplyGlobalDefaults(const TAdviserGlobals& globals);
    using TAdviserBuffer::ApplyGlobalDefaults;

    // Checks the inputs (adviser errors 110 amount, 111 number of payments, 112 rate, 113 years sold after;
    // only 0 is refused), schedules both loans and rebuilds the eight narrative lines. Schedule errors
    // pass through. A failure leaves the record, the results and the narrative as they were.
    void Calculate();
    const TLoanCompareResult& Result(int loan) const { return results_.at(static_cast<std::size_t>(loan - 1)); }
    // The date of the first payment of a loan made on `loanDate` with the payment code 1..11.
    static TDateTime FirstPaymentDate(TDateTime loanDate, std::uint8_t paymentCode);

    // The clipboard text (CR LF lines): title, inputs, narrative.
    std::string ClipboardText() const;
    // The printed page in the given font, measured by metrics.
    // The printed page on a writer of AdviserPageSetup(), in the given font.
    void PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const;

    // The record buffer's parts: the last inputs under the section (a missing key keeps its field; a choice
    // outside its list or a count outside 16 bits raises adviser error 124 and leaves the record as it was),
    // the options, and the document: written on the XML frame, read from it or from a "pnt" 1.0 record file.
    template <class IO, class R>
    static void LastCalcFields(IO& io, R& v)
    {
        io.num("lPV1Text", v.PV1Value);
        io.num("lPV2Text", v.PV2Value);
        io.num("lNumPmts1Text", v.NumPmts1Value);
        io.num("lNumPmts2Text", v.NumPmts2Value);
        io.num("lRate1Text", v.Rate1Value);
        io.num("lRate2Text", v.Rate2Value);
        io.num("lPoints1Text", v.Points1Value);
        io.num("lPoints2Text", v.Points2Value);
        io.num("KlPointsPaidMthdSimple1Text", v.PointsPaidMthdSimple1Xfer);
        io.num("KlPointsPaidMthdSimple2Text", v.PointsPaidMthdSimple2Xfer);
        io.num("lPYR1Text", v.PYR1Xfer);
        io.num("lPYR2Text", v.PYR2Xfer);
        io.num("lCmpPYR1Text", v.CmpPYR1Xfer);
        io.num("lCmpPYR2Text", v.CmpPYR2Xfer);
        io.num("lSldAfterText", v.SoldAfterValue);
    }
    template <class IO, class O>
    void OptionFields(IO& io, O& o) const
    {
        io.switches(o.Switches);
        io.num("DefaultlDefaultRateText", o.DefaultRate);
        io.choice("DefaultlDefaultPYRText", o.DefaultPYR, paymentNames_);
        io.choice("DefaultlDefaultCmpPYRText", o.DefaultCmpPYR, compoundingNames_);
        io.num("DefaultlDefaultPointsText", o.DefaultPoints);
        io.choice("DefaultlDefaultPointsPdText", o.DefaultPointsPaid, pointsNames_);
    }
    void WriteDocument(const std::string& fileName, const TadvPointsTransferClass& v) const;
    static bool ReadDocument(const std::string& fileName, TadvPointsTransferClass& v);
    // Refuses values the calculator cannot take (not finite, a choice outside its list) with 124.
    void CheckValues(const TadvPointsTransferClass& v) const;

private:
    void ScheduleLoan(TLoanCompareResult& r, double amount, int payments, float rate, float points, int method,
                      int pyr, int cmpPyr, int soldAfter);
    std::vector<std::string> BuildNarrative() const;
    std::vector<std::string> pointsNames_, paymentNames_, compoundingNames_;
    TLoanCompareLabels labels_;
    std::array<TLoanCompareResult, 2> results_{};
};
