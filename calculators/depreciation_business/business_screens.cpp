// The small-business calculators' single-screen buffers.
#include "calculators/depreciation_business/business_screens.h"

#include <cmath>
#include <tuple>

#include "platform/intl.h"

namespace {
using K = TSSFieldKind;
}  // namespace

// ---- Economic order quantity ------------------------------------------------------------------

TbufEOQScreen::TbufEOQScreen() { Init(); }

// The table is built once, on the first call, and the static reference is shared by every
// instance. The order of the Add calls sets the field indexes from 0: CostToWrite 0, AnnualUnits
// 1, Price 2, UnitLotSize 3, Rate 4. DefaultRates below and GlobalDefaults use those numbers, so a
// field inserted or moved here means renumbering both.
const TSSSpec<TcalcEOQTransferClass>& TbufEOQScreen::Spec() const
{
    using R = TcalcEOQTransferClass;
    static const TSSSpec<R> spec = [] {
        TSSSpecBuilder<R> b("EOQ", N_("Economic Ordering Quantity Calculator"));
        b.Add({K::Amount, "CostToWrite", N_("Cost to &Write PO?:"), &R::CostToWrite}, "CostToWriteText", 1, 260);
        auto& units = b.Add({K::Amount, "AnnualUnits", N_("&Annual Units Used? (#):"), &R::AnnualUnits},
                            "AnnualUnitsText", 2, 262);
        // AnnualUnits is a float, so it is an Amount field with its decimals turned off, unlike
        // the int32_t UnitLotSize, which is a Count.
        units.Decimals = 0;
        units.Plain = true;
        b.Add({K::Amount, "Price", N_("Purcha&se Price?:"), &R::Price}, "PriceText", 3, 246);
        // A nine-digit number is at most 999,999,999 and fits the int32_t; ten digits could pass
        // 2,147,483,647.
        b.Add({K::Count, "UnitLotSize", N_("P&rice is Per # of Units?:"), &R::UnitLotSize}, "UnitLotSizeText", 4, 263)
            .Digits = 9;
        b.Add({K::Rate, "Rate", N_("A&nnual Interest Rate?:"), &R::Rate}, "lRateText", 5, 81);
        // Result fields are the ones Calculate writes; the fields given to Add are its inputs.
        b.Result({K::Amount, "UnitCarryingCost", N_("Per Unit Carrying Cost:"), &R::CarryingCost});
        b.Result({K::Amount, "EOQ", N_("Economic Ordering Quantity:"), &R::EOQ}).Plain = true;
        b.Result({K::Amount, "UnitPrice", N_("Price Per Unit:"), &R::UnitPrice});
        b.Result({K::Text, "OrderUnitLots", "", &R::OrderSentence});
        auto& s = b.Spec;
        // The first number of each entry is the index of the field it belongs to, here 2, 3 and 4.
        s.DefaultRates = {
            {2, "DefaultPrice", N_("Purcha&se Price?:"), "DefaultDefaultPriceText", TSSGlobalRate::Rate, 246,
             K::Amount},
            {3, "DefaultUnitLotSize", N_("P&rice is Per # of Units?:"), "DefaultDefaultUnitLotSizeText",
             TSSGlobalRate::Rate, 263, K::Count},
            {4, "DefaultRate", N_("A&nnual Interest Rate?:"), "DefaultlDefaultRateText", TSSGlobalRate::Rate, 81},
        };
        s.LoanDatePrompt = "";
        s.HelpTextPrompt = "";
        s.CopyResults = true;
        return s;
    }();
    return spec;
}

// The list is positional and must follow the member order of TEOQValues. Several neighbours are
// plain numbers, so two swapped ones would still compile and give wrong figures.
TEOQValues TbufEOQScreen::Values() const
{
    const auto& r = TransferRec;
    return {r.CostToWrite,  r.AnnualUnits, r.Price,     r.UnitLotSize,  r.Rate,
            r.CarryingCost, r.EOQ,         r.UnitPrice, r.OrderSentence};
}

// The work is done on a local model and only the four results are copied back. When the model
// throws, the copying is skipped and the record keeps its earlier results.
void TbufEOQScreen::Calculate()
{
    TbufEOQ model;
    model.SetData(Values());
    model.Calculate();
    const TEOQValues& v = model.Data();
    TransferRec.CarryingCost = v.CarryingCost;
    TransferRec.EOQ = v.EOQ;
    TransferRec.UnitPrice = v.UnitPrice;
    // The record keeps at most 255 bytes of the sentence; an empty one passes through unchanged.
    // The clipboard text and the report read it back through Values, so they get this shortened
    // form.
    TransferRec.OrderSentence = v.OrderSentence.substr(0, 255);
}

// Nothing is calculated here: the model is filled with the inputs and results as the record holds
// them now.
std::string TbufEOQScreen::ClipboardText() const
{
    TbufEOQ model;
    model.SetTitle(Title());
    model.SetData(Values());
    return model.ClipboardText();
}

void TbufEOQScreen::PrintReport(platform::print::PageWriter& w) const
{
    TbufEOQ model;
    model.SetTitle(Title());
    model.SetData(Values());
    model.WriteReport(w, Globals().PrinterFontName, Globals().PrinterFontSize);
}

// The indexes are those of Spec. Cost to write and annual units, 0 and 1, are not touched.
void TbufEOQScreen::GlobalDefaults()
{
    SetValue(2, Globals().PurchasePrice);
    SetValue(3, Globals().PriceUnits);
    SetValue(4, Globals().Rate);
}

// ---- Mark-up and discount ---------------------------------------------------------------------

TbufMarkupDiscountScreen::TbufMarkupDiscountScreen() { Init(); }

// All five values are added as inputs and none as a Result, because any of them may be the unknown
// that Calculate fills in.
const TSSSpec<TcalcMarkupdiscountTransferClass>& TbufMarkupDiscountScreen::Spec() const
{
    using R = TcalcMarkupdiscountTransferClass;
    static const TSSSpec<R> spec = [] {
        TSSSpecBuilder<R> b("MarkupDiscountCalc", N_("Mark-up and Discount Calculator"));
        b.Add({K::Amount, "NetAmount", N_("&Net Amount?:"), &R::NetAmount}, "lNetAmountText", 1, 6130);
        b.Add({K::Rate, "DiscountPercentage", N_("&Discount Percentage?:"), &R::DiscountPct}, "lDiscountPercentageText",
              2, 6110);
        b.Add({K::Rate, "MarkupPercentage", N_("&Mark-up Percentage?:"), &R::MarkupPct}, "lmarkupPercentageText", 3,
              5030);
        b.Add({K::Amount, "GrossAmount", N_("&Gross Amount?:"), &R::GrossAmount}, "lGrossAmountText", 4, 6170);
        b.Add({K::Amount, "Amount", N_("&Amount Added/Subtracted?:"), &R::Amount}, "lAmountText", 5, 6150);
        auto& s = b.Spec;
        s.DefaultRates = {
            {1, "DefaultDicountPcnt", N_("&Discount Percentage?:"), "DefaultDiscountPctValue", TSSGlobalRate::Rate, 0}};
        s.LoanDatePrompt = "";
        s.HelpTextPrompt =
            N_("Enter '0' (zero) for three unknown values.\nAt least one of the percentages must be "
               "zero.\nEnter non-zero values for any two of the five inputs.");
        s.CopyResults = true;
        return s;
    }();
    return spec;
}

// All five members are long double, so the compiler cannot catch a wrong order here.
TMarkupValues TbufMarkupDiscountScreen::Values() const
{
    const auto& r = TransferRec;
    return {r.NetAmount, r.DiscountPct, r.MarkupPct, r.GrossAmount, r.Amount};
}

// Which values were solved depends on what was typed, so all five are copied back. The solved ones
// land in the fields that the next Calculate reads as input.
void TbufMarkupDiscountScreen::Calculate()
{
    TbufMarkupDiscount model;
    model.SetData(Values());
    model.Calculate();
    const TMarkupValues& v = model.Data();
    auto& r = TransferRec;
    r.NetAmount = v.NetAmount;
    r.DiscountPct = v.DiscountPct;
    r.MarkupPct = v.MarkupPct;
    r.GrossAmount = v.GrossAmount;
    r.Amount = v.Amount;
}

std::string TbufMarkupDiscountScreen::ClipboardText() const
{
    TbufMarkupDiscount model;
    model.SetTitle(Title());
    model.SetData(Values());
    return model.ClipboardText();
}

void TbufMarkupDiscountScreen::PrintReport(platform::print::PageWriter& w) const
{
    TbufMarkupDiscount model;
    model.SetTitle(Title());
    model.SetData(Values());
    model.WriteReport(w);
}

// ---- Permutations and combinations ------------------------------------------------------------

TbufPerCombScreen::TbufPerCombScreen() { Init(); }

const TSSSpec<TcalcPerComTransferClass>& TbufPerCombScreen::Spec() const
{
    using R = TcalcPerComTransferClass;
    static const TSSSpec<R> spec = [] {
        TSSSpecBuilder<R> b("PerComCalc", N_("Permutations and Combinations Calculator"));
        // Three digits keep a typed size within int16_t; the narrower range of 1 to 127 is left to
        // Calculate.
        b.Add({K::Count, "Subset", N_("E&lements in Subset?:"), &R::Subset}, "SubsetText", 1, 5050).Digits = 3;
        b.Add({K::Count, "Universe", N_("&From Universe of all Elements?:"), &R::Universe}, "UniverseText", 2, 5050)
            .Digits = 3;
        for (auto [name, prompt, member] :
             {std::tuple{"Permutation", N_("Number of Permutations:"), &R::Permutations},
              std::tuple{"Combination", N_("Number of Combinations:"), &R::Combinations}}) {
            auto& f = b.Result({K::Amount, name, prompt, member});
            f.Decimals = 0;
            f.Plain = true;
            // 21 elements taken from 21 give 51,090,942,171,709,440,000 permutations, which is 20
            // digits; 22 from 22 already need 22.
            f.Digits = 20;
        }
        auto& s = b.Spec;
        TSSDefaultRate universe{1,
                                "DefaultUniverse",
                                N_("&From Universe of all Elements?:"),
                                "DefaultDefaultUniverseText",
                                TSSGlobalRate::Rate,
                                5050,
                                K::Count};
        // Set before the next statement, since the braced list copies the entry.
        universe.Publisher = 1;
        s.DefaultRates = {universe};
        s.LoanDatePrompt = "";
        s.HelpTextPrompt = "";
        s.CopyResults = true;
        return s;
    }();
    return spec;
}

// The record takes the counts as long doubles, while model_ keeps the whole model for the figures
// shown later. A throw from the model leaves both as they were.
void TbufPerCombScreen::Calculate()
{
    auto& r = TransferRec;
    TbufPermutationsCombinations model;
    model.SetData({r.Subset, r.Universe, r.Permutations, r.Combinations});
    model.Calculate();
    r.Permutations = model.Data().Permutations;
    r.Combinations = model.Data().Combinations;
    // Moved last, after the counts have been read from it.
    model_ = std::move(model);
}

namespace {
// The counts of a Calc against the counts of a record, to the digits a long double keeps of them.
bool SameCounts(const TPerCombValues& counted, const TcalcPerComTransferClass& r)
{
    // The tolerance is relative to the record's count. Against a record of 121, a count of 120 is
    // off by 1, far over 1.21e-7, so it fails; at 2e18 a difference of 1000 passes. A record count
    // of 0 matches only 0.
    const auto close = [](long double a, long double b) { return std::fabs(a - b) <= 1e-9L * std::fabs(b); };
    return close(counted.Permutations, r.Permutations) && close(counted.Combinations, r.Combinations);
}
}  // namespace

// The base call comes first because Recount works from what TransferRec holds after it.
void TbufPerCombScreen::CopyLastCalc(const TSingleScreenBufferBase& source)
{
    TSingleScreenBuffer::CopyLastCalc(source);
    Recount();
}

void TbufPerCombScreen::Recount()
{
    // Counts another window hands over carry no figures: they are worked out again from their sizes, and
    // taken as a Calc's when they are the counts of those sizes.
    const auto& r = TransferRec;
    TbufPermutationsCombinations model;
    model.SetData({r.Subset, r.Universe, 0, 0});
    try {
        model.Calculate();
    } catch (const std::exception&) {
        // Sizes the model refuses have no counts to compare, so model_ stays as it is.
        return;
    }
    // For 2 of 5 the model gives 20 and 10. A record holding 20 and 10 gets this model; one
    // holding 20 and 11 leaves model_ alone.
    if (SameCounts(model.Data(), r))
        model_ = std::move(model);
}

TbufPermutationsCombinations TbufPerCombScreen::Shown() const
{
    // The sizes as typed beside the record's counts, which typing and a refused Calc leave as they were:
    // every digit of them while they are a Calc's counts.
    const auto& r = TransferRec;
    // Only counts are compared, not sizes: after 2 of 5 gave 20 and 10, typing 6 over the 5 still
    // picks model_. It is copied, so the title and sizes set below do not reach the stored one.
    TbufPermutationsCombinations model = SameCounts(model_.Data(), r) ? model_ : TbufPermutationsCombinations{};
    model.SetData({r.Subset, r.Universe, r.Permutations, r.Combinations});
    model.SetTitle(Title());
    return model;
}

// An empty string means there is no special figure for the field, as for the two sizes.
std::string TbufPerCombScreen::ShownFigure(std::size_t i) const
{
    const std::string name = Field(i).Name;
    if (name != "Permutation" && name != "Combination")
        return {};
    // Counts no Calc gave (handed over, and not the counts of their sizes) show as their values.
    const auto& r = TransferRec;
    // Two zero counts go on even when model_ holds an older Calc; Shown then starts from a blank
    // model, so the old figures do not appear.
    if (!SameCounts(model_.Data(), r) && (r.Permutations != 0 || r.Combinations != 0))
        return {};
    const TbufPermutationsCombinations model = Shown();
    return name == "Permutation" ? model.PermutationsText() : model.CombinationsText();
}

std::string TbufPerCombScreen::ClipboardText() const { return Shown().ClipboardText(); }

void TbufPerCombScreen::PrintReport(platform::print::PageWriter& w) const { Shown().WriteReport(w); }

// The subset and the counts keep their values. A universe of 0 is outside 1 to 127, so a size has
// to be entered before the next Calculate can succeed.
void TbufPerCombScreen::GlobalDefaults() { TransferRec.Universe = 0; }
