// The economic order quantity, mark-up and discount, and permutations and combinations calculators as
// single-screen buffers: each field table gives the window its controls, stored last calculation, options and
// start values, while the calculator's own buffer (general_buffers) solves and writes the clipboard text and
// the page, so both faces give the same figures.
#pragma once

#include <string>

#include "calculators/depreciation_business/general_buffers.h"
#include "calculators/single_screen/single_screen_buffer.h"

// ---- Economic order quantity ------------------------------------------------------------------

struct TcalcEOQTransferClass : TSingleScreenTransferRec {
    long double CostToWrite = 0;
    float AnnualUnits = 0;
    long double Price = 0;
    int32_t UnitLotSize = 0;
    float Rate = 0;                                        // percent
    long double CarryingCost = 0, EOQ = 0, UnitPrice = 0;  // results
    std::string OrderSentence;
};

class TbufEOQScreen : public TSingleScreenBuffer<TcalcEOQTransferClass> {
public:
    TbufEOQScreen();
    // 604, 605 or 609 with nothing changed.
    void Calculate() override;
    std::string ClipboardText() const override;
    void PrintReport(platform::print::PageWriter& w) const override;
    // Price, units per price and rate from the settings' common values.
    void GlobalDefaults() override;
    // The values as the calculator's own buffer holds them.
    TEOQValues Values() const;

protected:
    const TSSSpec<TcalcEOQTransferClass>& Spec() const override;
};

// ---- Mark-up and discount ---------------------------------------------------------------------

struct TcalcMarkupdiscountTransferClass : TSingleScreenTransferRec {
    long double NetAmount = 0;
    long double DiscountPct = 0;  // percent
    long double MarkupPct = 0;    // percent
    long double GrossAmount = 0;
    long double Amount = 0;
};

// Two of the five values known, the other three solved into the same fields.
class TbufMarkupDiscountScreen : public TSingleScreenBuffer<TcalcMarkupdiscountTransferClass> {
public:
    TbufMarkupDiscountScreen();
    // 605-608 with nothing changed.
    void Calculate() override;
    std::string ClipboardText() const override;
    void PrintReport(platform::print::PageWriter& w) const override;
    // There are no common values for these: the fields stay as they are.
    void GlobalDefaults() override {}
    TMarkupValues Values() const;

protected:
    const TSSSpec<TcalcMarkupdiscountTransferClass>& Spec() const override;
};

// ---- Permutations and combinations ------------------------------------------------------------

struct TcalcPerComTransferClass : TSingleScreenTransferRec {
    int16_t Subset = 0;
    int16_t Universe = 0;
    long double Permutations = 0, Combinations = 0;  // results
};

class TbufPerCombScreen : public TSingleScreenBuffer<TcalcPerComTransferClass> {
public:
    TbufPerCombScreen();
    // Sizes outside 1-127 are refused with the range message, a subset above the universe as the
    // calculator refuses it; nothing changes.
    void Calculate() override;
    std::string ClipboardText() const override;
    void PrintReport(platform::print::PageWriter& w) const override;
    // No common value: the universe becomes 0.
    void GlobalDefaults() override;
    // The counts as shown: every digit up to 20 digits.
    std::string PermutationsText() const { return model_.PermutationsText(); }
    std::string CombinationsText() const { return model_.CombinationsText(); }
    // The counts' fields show the copy's figures: every digit of an exact count, the exponent form of one
    // from logarithms, never a padded one.
    std::string ShownFigure(std::size_t i) const override;
    void CopyLastCalc(const TSingleScreenBufferBase& source) override;

protected:
    const TSSSpec<TcalcPerComTransferClass>& Spec() const override;

private:
    // The last Calc (or the counts handed over, worked out again) with its figures.
    void Recount();
    TbufPermutationsCombinations Shown() const;
    TbufPermutationsCombinations model_;
};
