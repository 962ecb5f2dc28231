// The models behind the small-business calculators: economic order quantity, purchasing power, mark-up
// and discount, permutations and combinations. Each keeps its inputs and results, runs its equation, and
// builds its clipboard text and printed page; the purchasing power also keeps its rate table and documents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calculators/depreciation_business/depreciation_buffers.h"
#include "documents/calculator_rows.h"
#include "equations/general_equations.h"

class TAppInfoXML;

// What the small-business models share: the window's title over their output and one record of their
// inputs and results.
template <class Values>
class TBusinessModel {
public:
    void SetTitle(std::string title) { title_ = std::move(title); }
    void SetData(const Values& v) { values_ = v; }
    const Values& Data() const { return values_; }

protected:
    std::string title_;
    Values values_;
};

// ---------------------------------------------------------------------------------------------------------
struct TEOQValues {
    long double CostToWrite = 0;
    float AnnualUnits = 0;
    long double Price = 0;
    int32_t UnitLotSize = 0;
    float Rate = 0;  // percent
    long double CarryingCost = 0, EOQ = 0, UnitPrice = 0;
    std::string OrderSentence;
    bool operator==(const TEOQValues&) const = default;
};

class TbufEOQ : public TBusinessModel<TEOQValues> {
public:
    static std::string Section() { return "EOQ"; }
    // Raises 604, 605 or 609 with nothing changed.
    void Calculate();
    std::string ClipboardText() const;
    platform::print::PageDocument PrintPages(const TDepPrintSettings& print) const;
    // The page on a writer of the window's.
    void WriteReport(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const;
    void SaveLastCalc(TAppInfoXML& store) const;
    void LoadLastCalc(TAppInfoXML& store);
};

// ---------------------------------------------------------------------------------------------------------
struct TPurPwrValues {
    double PV = 0;
    int32_t FirstYear = 1960, LastYear = 1960;
    double EqualValue = 0, ActualValue = 0;
    bool operator==(const TPurPwrValues&) const = default;
};

// How a new window starts, and the local default span.
struct TPurPwrOptions : TStartSwitches {
    int16_t DefaultFirstYear = 0, DefaultLastYear = 0;
    bool operator==(const TPurPwrOptions&) const = default;
};

class TbufPurchasingPower : public TBusinessModel<TPurPwrValues> {
public:
    static constexpr int32_t kFirstTableYear = 1960, kLastTableYear = 2059;
    // The years a document holds: what the window's four-digit year fields take, in or out of the table.
    static constexpr int kYearDigits = 4;
    static constexpr int32_t kLastYearHeld = 9999;
    static std::string Section() { return RowSection("TcalcPurPwr"); }

    // The last year with a built-in rate.
    static int32_t LastBuiltInYear();

    // The publisher's values: the span 1960 to the year before currentYear (at most the last year with a
    // built-in rate), and the built-in rates.
    explicit TbufPurchasingPower(int32_t currentYear = 2003);

    // One entry per year, 1960 to 2059.
    const std::vector<TPurchasePowerRecord>& YearRates() const { return rates_; }
    // The rate of a year in the table; false (and no change) for a year outside it or a rate that is not
    // a finite percentage above -100.
    bool SetRate(int32_t year, double rate);
    // Whether the year has a rate: a built-in one, one typed or cleared, or a non-zero one read from a
    // document (documents keep no mark of a rate never entered).
    bool RateEntered(int32_t year) const;
    // The consumer price index rates built into the program (1960 to 2002; none after).
    void ResetToCPI();
    // Zero rates for the years of the span only.
    void ClearRates();

    // The publisher's inputs: no amount, the span as a new buffer's, no results (the rates stay).
    void InitTransferRec(int32_t currentYear);
    void SetOptions(const TPurPwrOptions& o) { options_ = o; }
    const TPurPwrOptions& Options() const { return options_; }
    void InitOptionsRec() { options_ = {}; }
    // The span of the local defaults, or the amount of the common values.
    void LocalDefaults();
    void GlobalDefaults(double initialAmount) { values_.PV = initialAmount; }
    void SaveOptions(TAppInfoXML& store) const;
    void LoadOptions(TAppInfoXML& store);

    // Raises 603 for a first year before 1960, 602 for a span that is reversed or runs past 2059, and 692
    // (naming them) for years of the span with no rate.
    void Calculate();
    // Raises as Calculate does for the span alone.
    void CheckSpan() const { checkSpan(); }
    std::string ClipboardText() const;
    platform::print::PageDocument PrintPages(const TDepPrintSettings& print) const;
    void WriteReport(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const;

    // Errors of the writer reach the caller.
    void SaveFile(const std::string& fileName) const;
    // The document or an older record, its inputs as they are: a span that does not calculate opens without
    // results, as the user left it. 601 for anything else, a year no year field takes included (nothing
    // changed).
    void LoadFile(const std::string& fileName);

private:
    void checkSpan() const;

    TPurPwrOptions options_;
    std::vector<TPurchasePowerRecord> rates_;
    std::vector<bool> entered_;  // by year from 1960, beside rates_
};

// ---------------------------------------------------------------------------------------------------------
struct TMarkupValues {
    long double NetAmount = 0, DiscountPct = 0, MarkupPct = 0, GrossAmount = 0, Amount = 0;
    bool operator==(const TMarkupValues&) const = default;
};

class TbufMarkupDiscount : public TBusinessModel<TMarkupValues> {
public:
    static std::string Section() { return "MarkupDiscountCalc"; }
    // Raises 605-608 with nothing changed.
    void Calculate();
    std::string ClipboardText() const;
    platform::print::PageDocument PrintPages() const;
    void WriteReport(platform::print::PageWriter& w) const;
    void SaveLastCalc(TAppInfoXML& store) const;
    void LoadLastCalc(TAppInfoXML& store);
};

// ---------------------------------------------------------------------------------------------------------
struct TPerCombValues {
    int32_t Subset = 0, Universe = 0;
    long double Permutations = 0, Combinations = 0;
    bool operator==(const TPerCombValues&) const = default;
};

class TbufPermutationsCombinations : public TBusinessModel<TPerCombValues> {
public:
    static constexpr int32_t kMaxSize = 127;
    static std::string Section() { return "PerComCalc"; }
    // Sizes outside 1-127 are refused ("Value is not within required range"), a subset above the universe
    // as the equation refuses it. Counts are exact while they have at most 20 digits.
    void Calculate();
    // The counts as shown: every digit up to 20 digits, else 15 significant digits.
    std::string PermutationsText() const { return permutationsText_; }
    std::string CombinationsText() const { return combinationsText_; }
    std::string ClipboardText() const;
    platform::print::PageDocument PrintPages() const;
    void WriteReport(platform::print::PageWriter& w) const;
    void SaveLastCalc(TAppInfoXML& store) const;
    void LoadLastCalc(TAppInfoXML& store);

private:
    std::string permutationsText_ = "0", combinationsText_ = "0";
};

// The exact count of ordered (permutations) or unordered (combinations) choices of r out of n, when it has
// at most 20 digits; false otherwise.
bool ExactPermutations(int n, int r, unsigned __int128& count);
bool ExactCombinations(int n, int r, unsigned __int128& count);
std::string CountText(unsigned __int128 count);
