/*
 * Keeps the refinance adviser's inputs and options and turns them into a narrative, a clipboard
 * text, a printed page and a document. Values enter rec_ through SetTransferRec or the two methods
 * that apply defaults. Calculate checks them, copies them into analysis_, runs it and stores its
 * narrative back in rec_. ClipboardText and PrintPage just format what rec_ holds, so Calculate
 * has to run after a change of inputs for the narrative to match them.
 */
#include "calculators/advisers_property/refinance_buffer.h"

#include <cmath>
#include <limits>

#include "core/common_types.h"
#include "documents/record_files.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/codec.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_settings.h"

using platform::text::format;

namespace {

// Points method choices map onto the analysis's codes: 2 paid with the first payment, 3 amortized.
constexpr std::uint8_t kPointsCodeOffset = 2;

// A name field holds that many characters, never part of one.
std::string Cut(std::string_view s) { return platform::text::utf8Left(s, TbufRefinance::kNameLength); }

// Taking long double lets one test serve the float and the wider fields, since widening keeps
// infinities and NaN as they are.
bool Finite(long double v) { return std::isfinite(v); }

}  // namespace

TRefinanceLabels TRefinanceLabels::Translated()
{
    TRefinanceLabels l;
    // Each text is its own lookup key, so the loop must start from the untranslated defaults. A
    // new label stays untranslated until its address is added to this list.
    for (std::string* s :
         {&l.GeneralInfo[0], &l.GeneralInfo[1], &l.GeneralInfo[2], &l.GeneralInfo[3], &l.Asset, &l.Deduct, &l.PointsAre,
          &l.SoldAfter, &l.TaxBracket, &l.DiscRate, &l.InvestDifference, &l.CurrentInfo[0], &l.CurrentInfo[1],
          &l.CurrentLender, &l.Balance, &l.Remaining, &l.CurrentRate, &l.CurrentPeriod, &l.PossibleInfo[0],
          &l.PossibleInfo[1], &l.PossibleLender, &l.NewAmount, &l.Payments, &l.PossibleRate, &l.PossiblePeriod,
          &l.ClosingCosts, &l.Penalty, &l.DefaultInvestDifference, &l.OptionsPoints})
        *s = _(s->c_str());
    // Points is derived from the translated options label, with the mnemonic moved, so this has to
    // come after the loop.
    l.Points = MoveMnemonic(l.OptionsPoints, 4);
    return l;
}

TbufRefinance::TbufRefinance(ISSSettings* settings)
    : TAdviserBuffer(settings),
      deductNames_(DeductibleNames),
      pointsNames_(WithFirstAmortizedNames),
      noYesNames_(::NoYesNames),
      paymentNames_(PaymentFrequencyNames),
      labels_(TRefinanceLabels::Translated())
{
    title_ = _("Refinance Adviser");
    InitTransferRec();
    InitOptionsRec();
}

// Replaces the whole record, so an earlier narrative goes as well.
void TbufRefinance::InitTransferRec()
{
    rec_ = TRefinanceRecord{};
    // The fields hold list indexes counted from zero; Calculate turns this 5 into payment code 6.
    rec_.CurrentPYRXfer = rec_.PossiblePYRXfer = 5;
}

// The assignment goes through the base type, so what TRefinanceRecord adds to the inputs is left
// as it was. The names are then cut to kNameLength whole characters, which keeps longer ones out
// of the record.
void TbufRefinance::SetTransferRec(const TAdvRefinTransferClass& values)
{
    static_cast<TAdvRefinTransferClass&>(rec_) = values;
    for (std::string* name : {&rec_.AssetValue, &rec_.CurrentLenderValue, &rec_.PossibleLenderValue})
        *name = Cut(*name);
}

// Fills the fields that have a local default. The possible loan's rate and payment period have
// none and keep their values, as does the narrative until the next Calculate.
void TbufRefinance::ApplyLocalDefaults()
{
    const TRefinanceOptions& o = options_;
    rec_.PointsValue = o.DefaultPoints;
    rec_.PointsAreXfer = o.DefaultPointsAre;
    rec_.CurrentPYRXfer = o.DefaultCurrentPYR;
    rec_.DiscountRateValue = o.DefaultDiscRate;
    rec_.CurrentRateValue = o.DefaultAnnualRate;
    rec_.DeductXfer = o.DefaultDeduct;
    rec_.InvestDifferenceXfer = o.DefaultInvestDifference;
}

// A payment or deduction choice that is not in this buffer's list is passed over and the present
// one stays. The invest-the-difference choice is not among the values taken here.
void TbufRefinance::ApplyGlobalDefaults(const TAdviserGlobals& g)
{
    rec_.PointsValue = static_cast<float>(g.Points);
    if (ChoiceInList(paymentNames_, g.PYR)) rec_.CurrentPYRXfer = g.PYR;
    rec_.DiscountRateValue = static_cast<float>(g.DiscRate);
    rec_.CurrentRateValue = static_cast<float>(g.Rate);
    if (ChoiceInList(deductNames_, g.Deduct)) rec_.DeductXfer = g.Deduct;
    rec_.PointsAreXfer = g.PointsChoice();
}

// Raises one error, 124, for either kind of bad value: a number that is infinite or NaN, or a
// choice outside its list. The whole-number counts are not examined here.
void TbufRefinance::CheckValues(const TAdvRefinTransferClass& v) const
{
    const bool finite = Finite(v.ProTaxBracketValue) && Finite(v.DiscountRateValue) &&
                        Finite(v.CurrentloanbalanceValue) && Finite(v.CurrentRateValue) && Finite(v.NewPVValue) &&
                        Finite(v.PossibleRateValue) && Finite(v.PointsValue) && Finite(v.MiscValue) &&
                        Finite(v.PenaltyValue);
    const bool lists = ChoiceInList(deductNames_, v.DeductXfer) && ChoiceInList(pointsNames_, v.PointsAreXfer) &&
                       ChoiceInList(noYesNames_, v.InvestDifferenceXfer) &&
                       ChoiceInList(paymentNames_, v.CurrentPYRXfer) && ChoiceInList(paymentNames_, v.PossiblePYRXfer);
    if (!finite || !lists) RaiseAdvisorError(124);
}

// The check comes first because the copying below narrows list indexes to one byte, and an index
// outside its list, such as -1, would turn into some other code. If the check raises, neither
// analysis_ nor the narrative has been touched.
void TbufRefinance::Calculate()
{
    const TRefinanceRecord& v = rec_;
    CheckValues(v);
    TadvRefinance& a = analysis_;
    a.AssetName = v.AssetValue;
    a.InterestDeductible = static_cast<std::uint8_t>(v.DeductXfer);
    // Choice 0 becomes code 2 and choice 1 becomes 1 + 2 = 3.
    a.PointsAre = static_cast<std::uint8_t>(v.PointsAreXfer + kPointsCodeOffset);
    a.YearsUntilSale = v.SoldAfterValue;
    a.TaxBracket = v.ProTaxBracketValue;
    a.DiscountRate = v.DiscountRateValue;
    a.PossibleLender = v.PossibleLenderValue;
    a.PossibleAmount = v.NewPVValue;
    a.PossibleNumPmts = v.NumPmtsValue;
    a.PossibleRate = v.PossibleRateValue;
    // Payment codes count from one and list indexes from zero: index 5 is passed as 6. The current
    // loan's code is made the same way.
    a.PossiblePYR = static_cast<std::uint8_t>(v.PossiblePYRXfer + 1);
    a.PointsPercent = v.PointsValue;
    a.MiscClosingCosts = v.MiscValue;
    a.Penalty = v.PenaltyValue;
    a.CurrentLender = v.CurrentLenderValue;
    a.CurrentBalance = v.CurrentloanbalanceValue;
    a.PaymentsRemaining = v.PmtsRemainingValue;
    a.CurrentRate = v.CurrentRateValue;
    a.CurrentPYR = static_cast<std::uint8_t>(v.CurrentPYRXfer + 1);
    // The list runs No, Yes, so index 1 means yes.
    a.InvestDifference = v.InvestDifferenceXfer == 1;
    a.Calculate();
    // Reached only when the analysis returns normally; if it raises, the earlier narrative stays
    // although analysis_ already has the new inputs.
    rec_.Narrative = a.Narrative();
}

// Builds the text in three blocks, general, current and possible financing, and then appends the
// narrative. The row formats add up to the same width: 31 + 1 + 30, 45 + 1 + 16 and 45 + 1 + 15 +
// 1 are each 62 characters, which keeps the right edge straight in a fixed-width font.
std::string TbufRefinance::ClipboardText() const
{
    const TRefinanceRecord& v = rec_;
    const TRefinanceLabels& l = labels_;
    const std::string deduct = AdviserLabel(AdviserLabel(l.Deduct));  // "Interest & Points are?:"
    std::string t = title_ + "\r\n\r\n";
    t += std::string(_("General Information: ")) + "\r\n\r\n";
    // Names get the wider right column, 30 characters in place of 16, taken from the label's
    // share.
    t += format("%-31s %30s\r\n", {AdviserLabel(l.Asset), v.AssetValue});
    t += format("%-45s %16s\r\n", {deduct, ChoiceName(deductNames_, v.DeductXfer)});
    t += format("%-45s %16s\r\n", {AdviserLabel(l.PointsAre), ChoiceName(pointsNames_, v.PointsAreXfer)});
    t += format("%-45s %16d\r\n", {AdviserLabel(l.SoldAfter), int(v.SoldAfterValue)});
    t += format("%-45s %16.2f\r\n", {AdviserLabel(l.TaxBracket), v.ProTaxBracketValue});
    // The percent sign is passed as an argument and takes the last of the 16 value columns, so the
    // number gets 15. The second line break closes the block.
    t += format("%-45s %15.4f%1s\r\n\r\n", {AdviserLabel(l.DiscRate), v.DiscountRateValue, "%"});
    t += std::string(_("Current Financing: ")) + "\r\n\r\n";
    t += format("%-31s %30s\r\n", {AdviserLabel(l.CurrentLender), v.CurrentLenderValue});
    t += format("%-45s %16.2m\r\n", {AdviserLabel(l.Balance), v.CurrentloanbalanceValue});
    t += format("%-45s %16d\r\n", {AdviserLabel(l.Remaining), int(v.PmtsRemainingValue)});
    t += format("%-45s %15.4f%1s\r\n", {AdviserLabel(l.CurrentRate), v.CurrentRateValue, "%"});
    t += format("%-45s %16s\r\n\r\n", {AdviserLabel(l.CurrentPeriod), ChoiceName(paymentNames_, v.CurrentPYRXfer)});
    t += std::string(_("Possible Financing: ")) + "\r\n\r\n";
    t += format("%-31s %30s\r\n", {AdviserLabel(l.PossibleLender), v.PossibleLenderValue});
    t += format("%-45s %16.2m\r\n", {AdviserLabel(l.NewAmount), v.NewPVValue});
    t += format("%-45s %16d\r\n", {AdviserLabel(l.Payments), int(v.NumPmtsValue)});
    t += format("%-45s %15.4f%1s\r\n", {AdviserLabel(l.PossibleRate), v.PossibleRateValue, "%"});
    t += format("%-45s %16s\r\n", {AdviserLabel(l.PossiblePeriod), ChoiceName(paymentNames_, v.PossiblePYRXfer)});
    t += format("%-45s %15.4f%1s\r\n", {AdviserLabel(l.Points), v.PointsValue, "%"});
    t += format("%-45s %16.2m\r\n", {AdviserLabel(l.ClosingCosts), v.MiscValue});
    t += format("%-45s %16.2m\r\n\r\n", {AdviserLabel(l.Penalty), v.PenaltyValue});
    return t + NarrativeClipboardText(v.Narrative);
}

// Prints the same inputs in the same order as ClipboardText, through small helpers that write one
// row each.
void TbufRefinance::PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const
{
    // Headings start at a fixed left position while rows are centred, so columns line up because
    // rows are padded to the same length, 45 + 1 + 16 = 62 characters.
    constexpr double kHeadingX = 1.65, kRowCentre = 4.25;
    const TRefinanceRecord& v = rec_;
    const TRefinanceLabels& l = labels_;
    // Cleaned twice as in ClipboardText, so that page and clipboard show the same label.
    const std::string deduct = AdviserLabel(AdviserLabel(l.Deduct));
    BeginAdviserPage(w, title_, fontName, fontSize);
    // Translates the text itself, which is why the calls pass it merely marked with N_.
    auto heading = [&](const char* text) {
        w.left(_(text), kHeadingX);
        w.newLine(2);
    };
    auto row = [&](const std::string& text) {
        w.centre(text, kRowCentre);
        w.newLine();
    };
    auto text = [&](const std::string& label, const std::string& value) {
        row(format("%-45s %16s", {label, value}));
    };
    auto whole = [&](const std::string& label, int value) { row(format("%-45s %16d", {label, value})); };
    auto money = [&](const std::string& label, long double value) { row(format("%-45s %16.2m", {label, value})); };
    // Two decimals are a special case; any other value of decimals prints four.
    auto percent = [&](const std::string& label, float value, int decimals) {
        row(format(decimals == 2 ? "%-45s %15.2f%1s" : "%-45s %15.4f%1s", {label, value, "%"}));
    };

    heading(N_("General Information: "));
    text(AdviserLabel(l.Asset), v.AssetValue);
    text(deduct, ChoiceName(deductNames_, v.DeductXfer));
    text(AdviserLabel(l.PointsAre), ChoiceName(pointsNames_, v.PointsAreXfer));
    whole(AdviserLabel(l.SoldAfter), v.SoldAfterValue);
    // Written as a row of its own because the tax bracket is shown without a percent sign.
    row(format("%-45s %16.2f", {AdviserLabel(l.TaxBracket), v.ProTaxBracketValue}));
    // Two decimals here, four on the clipboard: 7.25 prints as 7.25% on the page and as 7.2500%
    // there. The points below differ in the same way.
    percent(AdviserLabel(l.DiscRate), v.DiscountRateValue, 2);
    w.newLine();
    heading(N_("Current Financing: "));
    text(AdviserLabel(l.CurrentLender), v.CurrentLenderValue);
    money(AdviserLabel(l.Balance), v.CurrentloanbalanceValue);
    whole(AdviserLabel(l.Remaining), v.PmtsRemainingValue);
    percent(AdviserLabel(l.CurrentRate), v.CurrentRateValue, 4);
    text(AdviserLabel(l.CurrentPeriod), ChoiceName(paymentNames_, v.CurrentPYRXfer));
    w.newLine();
    heading(N_("Possible Financing: "));
    text(AdviserLabel(l.PossibleLender), v.PossibleLenderValue);
    money(AdviserLabel(l.NewAmount), v.NewPVValue);
    whole(AdviserLabel(l.Payments), v.NumPmtsValue);
    percent(AdviserLabel(l.PossibleRate), v.PossibleRateValue, 4);
    text(AdviserLabel(l.PossiblePeriod), ChoiceName(paymentNames_, v.PossiblePYRXfer));
    percent(AdviserLabel(l.Points), v.PointsValue, 2);
    money(AdviserLabel(l.ClosingCosts), v.MiscValue);
    money(AdviserLabel(l.Penalty), v.PenaltyValue);
    w.newLine();
    PrintNarrative(w, v.Narrative);
}

// Saves the values it is given, not those in rec_, so a caller that wants the current inputs has
// to pass them.
void TbufRefinance::WriteDocument(const std::string& fileName, const TAdvRefinTransferClass& v) const
{
    TTlyraFileReadWrite rw;
    rw.SaveRefinance(fileName, v);
}

// Tries the XML document first and goes on to the record file only when that load returns false.
// The result is false when neither reader accepts the file.
bool TbufRefinance::ReadDocument(const std::string& fileName, TAdvRefinTransferClass& v)
{
    TTlyraFileReadWrite rw;
    return rw.LoadRefinance(fileName, v) || LoadRefinanceRecordFile(fileName, v);
}
