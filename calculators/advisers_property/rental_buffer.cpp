/*
 * Keeps the inputs of the rental analysis, checks them, runs the schedule and gives both out as
 * text, printed page, report, settings and document. Nearly all of this goes through one numbering
 * of the inputs: kInputs gives the caption, kind and settings key of an input, and RentalValue and
 * SetRentalValue reach its field. CheckInputs should come before Calculate, which does not call
 * it. Calculate replaces the schedule only when the whole result is acceptable. The outputs take
 * the inputs from the present record and the rows from the last successful calculation, so a
 * changed record needs a new Calculate before both agree.
 */
#include "calculators/advisers_property/rental_buffer.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "calculators/advisers_property/adviser_common.h"
#include "core/common_types.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "documents/record_files.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/calendar.h"
#include "platform/coded_exception.h"
#include "platform/intl.h"
#include "platform/report/report_run.h"
#include "platform/text_format.h"
#include "shell/app_info_settings.h"
#include "shell/app_info_xml.h"
#include "shell/window_utils.h"
#include "shell/stored_number.h"

namespace rpt = platform::report;
using platform::text::format;
using Rec = TcalcRentalAnalysisTransferClass;

namespace {

// Each input: its caption, what it holds, its settings key and the field it is kept in.
struct InputInfo {
    // Kept untranslated, since N_ only marks the text for the catalogue. RentalCaption translates
    // it at each use and so follows the language in force.
    const char* caption;
    // Decides how PrintPage formats the value and how the report and the settings pass it on.
    // WholePercent covers two field types, business use as a float and occupancy as a 16-bit
    // integer, which is why occupancy is singled out in several places.
    TRentalValueKind kind;
    // Existing settings are found by this text, its irregular spelling included. Renaming a key
    // means that the value stored under the old one is no longer read.
    const char* key;
};
// Indexed by TRentalInput, so the entries must stand in the order of that enumeration. A new input
// also needs its place in kRentalInputRows, in both switches below and in the two name tables of
// FillReportHeader.
const InputInfo kInputs[kRentalInputCount] = {
    {N_("&Purchase Price?:"), TRentalValueKind::Money, "PriceText"},
    {N_("&Business Use?:"), TRentalValueKind::WholePercent, "lBusinessUseText"},
    {N_("&Future Value?:"), TRentalValueKind::Money, "FinalBalloonPayment"},
    {N_("&Annual Appreciation?:"), TRentalValueKind::Percent, "lAnnualAppreciationText"},
    {N_("First Mortgage?:"), TRentalValueKind::Money, "lPV1Text"},
    {N_("First Interest Rate?:"), TRentalValueKind::Percent, "lRate1Text"},
    {N_("Monthly Payments? (#):"), TRentalValueKind::Count, "lNumPmts1Text1"},
    {N_("Payment Method?:"), TRentalValueKind::Choice, "lPmtMthd1Text1"},
    {N_("Points?:"), TRentalValueKind::Percent, "lPoints1Text1"},
    {N_("Your Tax Brac&ket?:"), TRentalValueKind::Percent, "lTaxBracketText"},
    {N_("Monthly Expenses?:"), TRentalValueKind::Money, "lMonthlyExpensesText"},
    {N_("Annual Exp. Increase?:"), TRentalValueKind::Percent, "lAnnualExpenseIncreaseText"},
    {N_("Initial Impro&vements?:"), TRentalValueKind::Money, "lInitialRepairsText"},
    {N_("Property Ta&xes?:"), TRentalValueKind::Money, "lPropTaxesText"},
    {N_("A&nnual Property Tax Inc.?:"), TRentalValueKind::Percent, "lAnnualPropTaxIncText"},
    {N_("Closing Date?:"), TRentalValueKind::Date, "lClosingDateText"},
    {N_("Useful Life? (Yrs):"), TRentalValueKind::Years, "lUsefulLifeText"},
    {N_("Date of Sale?:"), TRentalValueKind::Date, "lSaleDateText"},
    {N_("Sell&ing Costs?:"), TRentalValueKind::Percent, "lSellingCostsText"},
    {N_("Second Mort&gage?:"), TRentalValueKind::Money, "lPV2Text"},
    {N_("Second Interest Rate?:"), TRentalValueKind::Percent, "lRate2Text"},
    {N_("Monthly Payments? (#):"), TRentalValueKind::Count, "lNumPmts2Text2"},
    {N_("Payment &Method?:"), TRentalValueKind::Choice, "lPmtMthd2Text2"},
    {N_("Points?:"), TRentalValueKind::Percent, "lPoints2Text2"},
    {N_("Allo&wable Losses?:"), TRentalValueKind::Money, "lAllowableLossesText"},
    {N_("Monthly Rents?:"), TRentalValueKind::Money, "lMonthlyRentsText"},
    {N_("Annual &Rent Increase?:"), TRentalValueKind::Percent, "lAnnualRentIncText"},
    {N_("Occupancy Ra&te?:"), TRentalValueKind::WholePercent, "lOccupancyRateText"},
    {N_("&Depreciation Basis?:"), TRentalValueKind::Money, "lDepreciationBasisText"},
    {N_("Tax Effect?:"), TRentalValueKind::Choice, "lTaxEffectText"},
};

// Converts to the field's type without ever leaving its range. For std::int16_t, 2.5 becomes 3 and
// 40000 becomes 32767; for float, 1e39 or an infinity becomes the largest finite float.
template <class T>
T Nearest(long double v)
{
    // Must come first: a NaN fails every comparison, so it would pass both range tests below and
    // reach the cast, which is undefined for it.
    if (std::isnan(v)) return T(0);
    if constexpr (std::is_integral_v<T>) {
        // Rounded before the range tests, so that 32767.6 becomes 32768 and is then held at 32767.
        // Tested before rounding, the order would matter at exactly this edge.
        v = std::round(v);
        if (v < static_cast<long double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
        if (v > static_cast<long double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
        return static_cast<T>(v);
    } else {
        const long double top = static_cast<long double>(std::numeric_limits<T>::max());
        return static_cast<T>(std::clamp(v, -top, top));
    }
}

// The caption as texts and reports print it: without its first "&".
std::string Caption(TRentalInput input) { return AdviserLabel(RentalCaption(input)); }

// Writes a day in the user's date format. A value that is not finite or can't be formatted gives
// an empty text, so one bad date doesn't stop a whole page. The fraction, the time of day, is
// dropped.
std::string DateText(TDateTime day, bool fourDigitYear)
{
    if (!std::isfinite(day)) return {};
    try {
        return platform::text::formatDateTime(Masks().DateFormat(fourDigitYear), std::floor(day));
    } catch (const platform::text::EConvertError&) {
        return {};
    }
}

// "M/D/YYYY" (one or two digits of month and day, four of the year), with blanks around it.
bool IsFixedDateText(const std::string& text)
{
    constexpr const char* kBlanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return false;
    // The length counts both ends: in "  3/5/2024 " the first character is at 2 and the last at 9,
    // so 9 + 1 - 2 = 8 characters are taken.
    const std::string date = text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
    std::size_t at = 0;
    // A run of digits of the given length, then the separator (none at the end).
    const auto part = [&](std::size_t least, std::size_t most, char separator) {
        // The position is shared by the calls, so each part starts where the one before it
        // stopped.
        const std::size_t start = at;
        while (at < date.size() && std::isdigit(static_cast<unsigned char>(date[at]))) ++at;
        const std::size_t n = at - start;
        if (n < least || n > most) return false;
        // With no separator the digits have to end the text, so "3/5/2024x" is refused.
        if (!separator) return at == date.size();
        return at < date.size() && date[at++] == separator;
    };
    // The && runs the parts from left to right and stops at the first failure, which the shared
    // position depends on. "3/5/2024" passes, "3/5/24" fails on the four-digit year. Only the
    // shape is tested: "99/99/2024" passes as well, and its value is left to the conversion.
    return part(1, 2, '/') && part(1, 2, '/') && part(4, 4, '\0');
}

// A date the settings hold: the fixed form "MM/DD/YYYY"; a text with another form (an older settings file
// written in the user's short date format) is read in that format.
std::optional<TDateTime> StoredDate(const std::string& text)
{
    // The fixed form is tried first, so "03/04/2024" doesn't depend on the order of day and month
    // in the user's format. An empty result means that no date could be read, and the caller has
    // to test for it.
    if (IsFixedDateText(text)) return SettingsDateValue(text);
    return platform::text::strToDate(text);
}

// Covers all the inputs through RentalValue, so a new one is included once it has its case there.
// LoadFromFile uses it to refuse a document with an infinite or NaN figure.
bool AllFinite(const Rec& r)
{
    for (int i = 0; i < kRentalInputCount; ++i)
        if (!std::isfinite(RentalValue(r, static_cast<TRentalInput>(i)))) return false;
    return true;
}

}  // namespace

// Left and right half of each line, shared by the texts and the printed page. The 15 pairs name
// each of the 30 inputs once. inputLines puts its blank lines after rows 3 and 8, so moving a pair
// can also move it to another group.
const TRentalInputRow kRentalInputRows[15] = {
    {riPrice, riClosingDate},          {riBusinessUse, riUsefulLife},         {riFV, riSaleDate},
    {riAnnualAppreciation, riSellingCosts}, {riPV1, riPV2},               {riRate1, riRate2},
    {riNumPmts1, riNumPmts2},          {riPmtMthd1, riPmtMthd2},              {riPoints1, riPoints2},
    {riTaxBracket, riAllowableLosses}, {riMonthlyExpenses, riMonthlyRents},   {riAnnualExpenseIncrease, riAnnualRentInc},
    {riInitialRepairs, riOccupancyRate}, {riPropTaxes, riDepreciationBasis}, {riAnnualPropTaxInc, riTaxEffect},
};

std::string RentalCaption(TRentalInput input)
{
    // The translation still carries its "&". Texts and reports go through Caption, which removes
    // it; windows can use this form directly.
    std::string caption = _(kInputs[input].caption);
    // The purchase price and the selling price show no accelerator.
    if (input == riPrice || input == riFV) caption = AdviserLabel(caption);
    return caption;
}

TRentalValueKind RentalValueKind(TRentalInput input) { return kInputs[input].kind; }

// Reads any input as a long double, so that loops over the inputs need no knowledge of field
// types. Counts, choices and dates pass through it unchanged in value.
long double RentalValue(const Rec& r, TRentalInput input)
{
    switch (input) {
        case riPrice: return r.PriceValue;
        case riBusinessUse: return r.BusinessUseValue;
        case riFV: return r.FVValue;
        case riAnnualAppreciation: return r.AnnualAppreciationValue;
        case riPV1: return r.PV1Value;
        case riRate1: return r.Rate1Value;
        case riNumPmts1: return r.NumPmts1Value;
        case riPmtMthd1: return r.PmtMthd1XferItemIndex;
        case riPoints1: return r.Points1Value;
        case riTaxBracket: return r.TaxBracketValue;
        case riMonthlyExpenses: return r.MonthlyExpensesValue;
        case riAnnualExpenseIncrease: return r.AnnualExpenseIncreaseValue;
        case riInitialRepairs: return r.InitialRepairsValue;
        case riPropTaxes: return r.PropTaxesValue;
        case riAnnualPropTaxInc: return r.AnnualPropTaxIncValue;
        case riClosingDate: return r.ClosingDateValue;
        case riUsefulLife: return r.UsefulLifeValue;
        case riSaleDate: return r.SaleDateValue;
        case riSellingCosts: return r.SellingCostsValue;
        case riPV2: return r.PV2Value;
        case riRate2: return r.Rate2Value;
        case riNumPmts2: return r.NumPmts2Value;
        case riPmtMthd2: return r.PmtMthd2XferItemIndex;
        case riPoints2: return r.Points2Value;
        case riAllowableLosses: return r.AllowableLossesValue;
        case riMonthlyRents: return r.MonthlyRentsValue;
        case riAnnualRentInc: return r.AnnualRentIncValue;
        case riOccupancyRate: return r.OccupancyRateValue;
        case riDepreciationBasis: return r.DepreciationBasisValue;
        case riTaxEffect: return r.TaxEffectXferItemIndex;
        // Named, with no default beside it, so that a compiler that checks switches can point out
        // an input without a case.
        case kRentalInputCount: break;
    }
    return 0;
}

// Float and integer fields go through Nearest, which rounds and limits; amounts and dates are
// stored as given. A choice is not compared with its list here, so callers with outside values
// test it first.
void SetRentalValue(Rec& r, TRentalInput input, long double v)
{
    switch (input) {
        case riPrice: r.PriceValue = v; break;
        case riBusinessUse: r.BusinessUseValue = Nearest<float>(v); break;
        case riFV: r.FVValue = v; break;
        case riAnnualAppreciation: r.AnnualAppreciationValue = Nearest<float>(v); break;
        case riPV1: r.PV1Value = v; break;
        case riRate1: r.Rate1Value = Nearest<float>(v); break;
        case riNumPmts1: r.NumPmts1Value = Nearest<std::int16_t>(v); break;
        case riPmtMthd1: r.PmtMthd1XferItemIndex = Nearest<std::int32_t>(v); break;
        case riPoints1: r.Points1Value = Nearest<float>(v); break;
        case riTaxBracket: r.TaxBracketValue = Nearest<float>(v); break;
        case riMonthlyExpenses: r.MonthlyExpensesValue = v; break;
        case riAnnualExpenseIncrease: r.AnnualExpenseIncreaseValue = Nearest<float>(v); break;
        case riInitialRepairs: r.InitialRepairsValue = v; break;
        case riPropTaxes: r.PropTaxesValue = v; break;
        case riAnnualPropTaxInc: r.AnnualPropTaxIncValue = Nearest<float>(v); break;
        // The time of day is not removed here. CheckInputs, Calculate and the settings each take
        // the floor when they use the date.
        case riClosingDate: r.ClosingDateValue = static_cast<TDateTime>(v); break;
        case riUsefulLife: r.UsefulLifeValue = Nearest<float>(v); break;
        case riSaleDate: r.SaleDateValue = static_cast<TDateTime>(v); break;
        case riSellingCosts: r.SellingCostsValue = Nearest<float>(v); break;
        case riPV2: r.PV2Value = v; break;
        case riRate2: r.Rate2Value = Nearest<float>(v); break;
        case riNumPmts2: r.NumPmts2Value = Nearest<std::int16_t>(v); break;
        case riPmtMthd2: r.PmtMthd2XferItemIndex = Nearest<std::int32_t>(v); break;
        case riPoints2: r.Points2Value = Nearest<float>(v); break;
        case riAllowableLosses: r.AllowableLossesValue = v; break;
        case riMonthlyRents: r.MonthlyRentsValue = v; break;
        case riAnnualRentInc: r.AnnualRentIncValue = Nearest<float>(v); break;
        // Occupancy is a whole number in the record: 92.5 is kept as 93.
        case riOccupancyRate: r.OccupancyRateValue = Nearest<std::int16_t>(v); break;
        case riDepreciationBasis: r.DepreciationBasisValue = v; break;
        case riTaxEffect: r.TaxEffectXferItemIndex = Nearest<std::int32_t>(v); break;
        case kRentalInputCount: break;
    }
}

TbufRentalAnalysis::TbufRentalAnalysis(ISSSettings* settings)
    : TBufferSettings(settings), paymentNames_(PaymentTypeNames), taxNames_(TaxTreatmentNames)
{
    InitTransferRec();
    InitOptionsRec();
}

// A day of 0 stands for "not given" and is replaced by the current one. Choices return to the
// record's own initial values, not to the options, which need ApplyLocalDefaults afterwards. The
// last schedule is not touched.
void TbufRentalAnalysis::InitTransferRec(TDateTime today)
{
    if (today == 0) today = platform::calendar::today();
    rec_ = Rec{};
    // Both dates start on the same day, which CheckInputs refuses, so a sale date has to be
    // entered before the first calculation.
    rec_.ClosingDateValue = rec_.SaleDateValue = std::floor(today);
}

void TbufRentalAnalysis::InitOptionsRec() { options_ = TcalcRentalAnalysisOptionsTransferClass{}; }

// Takes over the three list choices and leaves amounts, rates and dates as they are. The indexes
// are copied without a test against the lists.
void TbufRentalAnalysis::TakeChoicesFrom(const Rec& other)
{
    rec_.PmtMthd1XferItemIndex = other.PmtMthd1XferItemIndex;
    rec_.PmtMthd2XferItemIndex = other.PmtMthd2XferItemIndex;
    rec_.TaxEffectXferItemIndex = other.TaxEffectXferItemIndex;
}

// There is one default payment method, and it goes to both mortgages.
void TbufRentalAnalysis::ApplyLocalDefaults()
{
    rec_.PmtMthd1XferItemIndex = rec_.PmtMthd2XferItemIndex = options_.DefaultPmtMthd;
    rec_.TaxEffectXferItemIndex = options_.DefaultTaxEffect;
}

// The two choices are tested separately: a payment method of -1 leaves both mortgages alone, while
// a valid tax effect beside it is still applied.
void TbufRentalAnalysis::ApplyGlobalDefaults(int paymentMethod, int taxEffect)
{
    if (ChoiceInList(paymentNames_, paymentMethod))
        rec_.PmtMthd1XferItemIndex = rec_.PmtMthd2XferItemIndex = paymentMethod;
    if (ChoiceInList(taxNames_, taxEffect)) rec_.TaxEffectXferItemIndex = taxEffect;
}

void TbufRentalAnalysis::ApplyGlobalDefaults()
{
    ISSSettings& s = settings();
    // A key that is not in the settings reads as 0, the first entry of its list.
    ApplyGlobalDefaults(s.ReadInteger("CommonProperties", "PmtMthdText", 0),
                        s.ReadInteger("CommonProperties", "TaxEffectText", 0));
}

// Reports the first problem found and, for the two price cases, has already corrected the record
// when it returns. The remaining tests have not run by then, so the caller needs another call to
// learn whether the inputs are complete.
TRentalCheck TbufRentalAnalysis::CheckInputs()
{
    // Appreciation and selling price are two ways to state one thing, and the price wins. With a
    // price of 250000 and 3 percent, the percentage becomes 0 and the next call goes on to the
    // dates.
    if (rec_.AnnualAppreciationValue != 0 && rec_.FVValue != 0) {
        rec_.AnnualAppreciationValue = 0;
        return TRentalCheck::BothPricesGiven;
    }
    // A purchase price of 200000 with neither figure gives a selling price of 200000. If the
    // purchase price is 0 too, the selling price stays 0 and the next call gives the same answer.
    if (rec_.AnnualAppreciationValue == 0 && rec_.FVValue == 0) {
        rec_.FVValue = rec_.PriceValue;
        return TRentalCheck::NoPriceGiven;
    }
    // Whole days are compared, so two times on one day count as the same date. The negated test
    // below also catches a NaN date, for which any comparison is false.
    const TDateTime closing = std::floor(rec_.ClosingDateValue), sale = std::floor(rec_.SaleDateValue);
    // The analysis counts months from the closing month to the sale month: a sale on the closing day has
    // none to count.
    if (!(sale > closing)) return TRentalCheck::SaleDate;
    std::uint16_t years = 0, months = 0, days = 0;
    TcalcDateMathEx::YearsMonthsDaysBetween(closing, sale, years, months, days);
    // Only full years count: a term of exactly kMaxWholeYears years is refused, one a day shorter
    // passes.
    if (years >= kMaxWholeYears) return TRentalCheck::SaleDate;
    // 0 and 100 themselves are accepted. A NaN fails both comparisons and so counts as out of
    // range.
    auto percent = [](double v) { return v >= 0 && v <= 100; };
    if (!percent(rec_.BusinessUseValue) || !percent(rec_.OccupancyRateValue)) return TRentalCheck::PercentOutOfRange;
    return TRentalCheck::Ok;
}

// The second sentence of the two price messages tells what CheckInputs has just done to the
// record, so the two methods have to be changed together. Ok gives an empty text.
std::string TbufRentalAnalysis::CheckMessage(TRentalCheck check)
{
    switch (check) {
        case TRentalCheck::BothPricesGiven:
            return std::string(_("Either selling price or appreciation must equal 0.")) + "\n" +
                   _("Therefore, appreciation being set to 0");
        case TRentalCheck::NoPriceGiven:
            return std::string(_("Both selling price and appreciation can not be equal to 0")) + "\n" +
                   _("Therefore, selling price being set to purchase price");
        case TRentalCheck::SaleDate:
            return std::string(_("Date of sale must be later than date of purchase.")) + "\n" +
                   _("Term for owning property must be less than") + " " + std::to_string(kMaxWholeYears);
        case TRentalCheck::PercentOutOfRange:
            return _("Business use and occupancy rate must be between 0 and 100 percent.");
        case TRentalCheck::Ok: break;
    }
    return {};
}

// Hands the record to the engine and keeps the rows it returns. Nothing is checked here
// beforehand: the inputs should have passed CheckInputs, and the choices have to be valid indexes.
void TbufRentalAnalysis::Calculate()
{
    const Rec& r = rec_;
    TRentalInputs in;
    in.NumPmts1 = r.NumPmts1Value;
    in.Price = r.PriceValue;
    in.BusinessUse = r.BusinessUseValue;
    in.FV = r.FVValue;
    in.Appreciation = r.AnnualAppreciationValue;
    in.PV1 = r.PV1Value;
    in.Rate1 = r.Rate1Value;
    in.Points1 = r.Points1Value;
    in.TaxBracket = r.TaxBracketValue;
    in.MonthlyExpenses = r.MonthlyExpensesValue;
    in.AnnualExpenseIncrease = r.AnnualExpenseIncreaseValue;
    in.InitialRepairs = r.InitialRepairsValue;
    in.PropTaxes = r.PropTaxesValue;
    in.AnnualPropTaxInc = r.AnnualPropTaxIncValue;
    in.UsefulLife = r.UsefulLifeValue;
    in.SellingCosts = r.SellingCostsValue;
    in.PV2 = r.PV2Value;
    in.Rate2 = r.Rate2Value;
    in.NumPmts2 = r.NumPmts2Value;
    in.Points2 = r.Points2Value;
    in.AllowableLosses = r.AllowableLossesValue;
    in.MonthlyRents = r.MonthlyRentsValue;
    in.AnnualRentInc = r.AnnualRentIncValue;
    in.OccupancyRate = r.OccupancyRateValue;
    // The engine takes the choices as a byte, so an index has to be within its list by now: -1
    // would arrive as 255.
    in.PmtMthd1 = static_cast<std::uint8_t>(r.PmtMthd1XferItemIndex);
    in.ClosingDate = std::floor(r.ClosingDateValue);
    in.SaleDate = std::floor(r.SaleDateValue);
    in.PmtMthd2 = static_cast<std::uint8_t>(r.PmtMthd2XferItemIndex);
    in.TaxEffect = static_cast<std::uint8_t>(r.TaxEffectXferItemIndex);
    in.DepreciationBasis = r.DepreciationBasisValue;
    // Filled apart from rows_, so that an exception from the engine or from the range test below
    // leaves the last schedule whole.
    std::vector<TRACFClass> rows;
    TschRentalAnalysis engine;
    engine.Calculate(rows, in);
    // The schedule's cells hold amounts below a quadrillion; a larger one (or an overflow) is refused as out
    // of range rather than shown as "INF" or a row of digits, and the last schedule stays.
    constexpr double kLargestAmount = 1e15;
    // 999,999,999,999,999 still fits, 1e15 does not. The sign is ignored, so large losses are
    // refused like large gains.
    auto fits = [](double v) { return std::isfinite(v) && std::fabs(v) < kLargestAmount; };
    for (const TRACFClass& row : rows)
        for (double v : {row.CashIn, row.CashOut, row.NetTaxEff, row.AfterTaxCF, row.CumCF})
            if (!fits(v)) RaiseRangeError();
    rows_ = std::move(rows);
    // Remembers the inputs these rows belong to, because rec_ can be changed afterwards without a
    // new calculation.
    calculatedInputs_ = rec_;
    calculated_ = true;
}

// Gives null for an index outside the schedule. The pointer leads into rows_ and must not be kept
// across a Calculate, which replaces the vector.
const TRACFClass* TbufRentalAnalysis::GetRow(int index) const
{
    if (index < 0 || index >= RowCount()) return nullptr;
    return &rows_[static_cast<std::size_t>(index)];
}

// 1 means the first mortgage, any other number the second.
std::string TbufRentalAnalysis::PmtMthdText(int mortgage) const
{
    return ChoiceName(paymentNames_, mortgage == 1 ? rec_.PmtMthd1XferItemIndex : rec_.PmtMthd2XferItemIndex);
}

std::string TbufRentalAnalysis::TaxEffectText() const { return ChoiceName(taxNames_, rec_.TaxEffectXferItemIndex); }

// ---- texts ----

std::string TbufRentalAnalysis::inputLines(bool schedule) const
{
    // Formats one value for the column texts. Most come out 16 characters wide, a percentage as 15
    // for the number and 1 for the sign, so that the values line up. The schedule flag changes
    // only decimals and the occupancy's percent sign.
    auto value = [&](TRentalInput input) -> std::string {
        const long double v = RentalValue(rec_, input);
        switch (input) {
            case riBusinessUse: return format(schedule ? "%15.2n%1s" : "%15n%1s", {v, "%"});
            case riUsefulLife: return format(schedule ? "%16.2n" : "%16n", {v});
            case riAnnualAppreciation:
            case riAnnualExpenseIncrease:
            case riAnnualRentInc: return format("%15.2n%1s", {v, "%"});
            // Four characters narrower than the others, to make up for the wider caption in
            // pair().
            case riAnnualPropTaxInc: return format("%11.2n%1s", {v, "%"});
            case riSellingCosts:
            case riTaxBracket: return format(schedule ? "%15.2n%1s" : "%15.4n%1s", {v, "%"});
            case riRate1:
            case riRate2:
            case riPoints1:
            case riPoints2: return format("%15.4n%1s", {v, "%"});
            case riNumPmts1:
            // %d needs an integer argument, while v is a long double, hence the cast.
            case riNumPmts2: return format("%16d", {static_cast<int>(v)});
            case riOccupancyRate:
                return schedule ? format("%16d", {static_cast<int>(v)}) : format("%15d%1s", {static_cast<int>(v), "%"});
            case riClosingDate:
            case riSaleDate: return format("%16s", {DateText(static_cast<TDateTime>(v), true)});
            case riPmtMthd1: return format("%16s", {PmtMthdText(1)});
            case riPmtMthd2: return format("%16s", {PmtMthdText(2)});
            case riTaxEffect: return format("%16s", {TaxEffectText()});
            // What remains are the ten Money inputs. A new input of another kind needs its own
            // case, or it would be written as an amount.
            default: return format("%16.2m", {v});
        }
    };
    auto pair = [&](TRentalInput input) {
        // Both forms come to the same width: 28 + 1 + 16 = 45 and, for the property tax increase,
        // 32 + 1 + 12 = 45. A change to one number has to be balanced by another.
        return format(input == riAnnualPropTaxInc ? "%-32s" : "%-28s", {Caption(input)}) + " " + value(input);
    };
    std::string text = title_ + "\r\n\r\n";
    for (int line = 0; line < 15; ++line) {
        const TRentalInputRow& row = kRentalInputRows[line];
        // A tab parts the two halves, so text pasted into a spreadsheet falls into two columns.
        text += pair(row.left) + "\t" + pair(row.right) + "\r\n";
        // The groups: the property, the mortgages, the running figures.
        if (line == 3 || line == 8) text += "\r\n";
    }
    return text;
}

std::string TbufRentalAnalysis::InputsText() const { return inputLines(false); }

// The inputs in their schedule form, then the rows. With no schedule calculated yet, only the
// inputs and the headings come out.
std::string TbufRentalAnalysis::ScheduleText() const
{
    std::string text = inputLines(true) + "\r\n\r\n";
    text += format("%4s\t%4s\r\n", {"", _("# of")});
    text += format("%4s\t", {_("Year")}) + format("%4s\t", {_("Mos.")});
    // The captions are as wide as the cells below them, 15 characters, and are followed by a tab
    // like them. The last column is written separately because it has none.
    for (const char* caption : {N_("Actual Cash In"), N_("Actual Cash Out"), N_("Net Tax Effect"), N_("After Tax CF")})
        text += format("%15s\t", {_(caption)});
    text += format("%15s", {_("Cumulative CF")}) + "\r\n\r\n";
    for (const TRACFClass& r : rows_) {
        text += format("%4d\t%4d\t", {r.Year, r.NoOfMonths});
        // Amounts are shown without decimals, so a printed cumulative figure can differ by a unit
        // from the sum of the printed rows.
        for (double v : {r.CashIn, r.CashOut, r.NetTaxEff, r.AfterTaxCF}) text += format("%15.0m\t", {v});
        text += format("%15.0m", {r.CumCF}) + "\r\n";
    }
    return text;
}

platform::print::PageSetup TbufRentalAnalysis::PageSetup()
{
    platform::print::PageSetup s;
    s.top = 0.5;
    s.bottom = 1.0;
    s.left = 0.3;
    s.right = 0;
    s.lpi = 6;
    return s;
}

void TbufRentalAnalysis::PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize,
                                   double paperWidth) const
{
    // Captions start at the caption positions and values end at the value positions. This leaves
    // 4.75 - 4.25 = 0.5 between the two halves.
    constexpr double kLeftCaption = 0.5, kLeftValue = 4.25, kRightCaption = 4.75, kRightValue = 7.9;
    BeginPage(w, title_, fontName, fontSize, 0, 1.5, paperWidth / 2);
    // Goes by the kind of input and, unlike inputLines, mostly sets no widths, because the
    // positions above do the aligning.
    auto value = [&](TRentalInput input) -> std::string {
        const long double v = RentalValue(rec_, input);
        switch (RentalValueKind(input)) {
            case TRentalValueKind::Money: return format("%m", {v});
            case TRentalValueKind::Years:
            case TRentalValueKind::WholePercent:
                if (input == riOccupancyRate) return format("%d", {static_cast<int>(v)});
                return format("%n", {v});
            case TRentalValueKind::Count: return format("%d", {static_cast<int>(v)});
            case TRentalValueKind::Date: return DateText(static_cast<TDateTime>(v), true);
            case TRentalValueKind::Choice:
                // There are three choices: the tax effect, and the two payment methods told apart
                // by riPmtMthd1.
                return input == riTaxEffect ? TaxEffectText() : PmtMthdText(input == riPmtMthd1 ? 1 : 2);
            case TRentalValueKind::Percent:
                if (input == riAnnualAppreciation || input == riSellingCosts) return format("%n", {v});
                if (input == riAnnualExpenseIncrease || input == riAnnualRentInc || input == riAnnualPropTaxInc)
                    return format("%3.2n", {v});
                // What is left here are the two interest rates, the points of both mortgages and
                // the tax bracket, all with four decimals.
                return format("%3.4n", {v});
        }
        return {};
    };
    for (const TRentalInputRow& row : kRentalInputRows) {
        w.left(Caption(row.left), kLeftCaption);
        w.right(value(row.left), kLeftValue);
        w.left(Caption(row.right), kRightCaption);
        w.right(value(row.right), kRightValue);
        w.newLine();
    }
}

// ---- report ----

void TbufRentalAnalysis::FillReportHeader(TReportRental& h, const TSeriesReportContext& context,
                                          bool showPreparedFor) const
{
    // Variable names by TRentalInput, in the same order as kInputs. The report template asks for
    // its texts by these names, so their spelling must agree with the template.
    static const char* const kCaptionVariables[kRentalInputCount] = {
        "PriceText",     "BusinessUse",     "FV",           "Appreciation",      "PV1",         "Rate1",
        "NumPmts1",      "PmtMthd1",        "Points1",      "TaxBracket",        "MonthlyExpenses",
        "AnnualExpIncrease", "InitialRepairs", "PropTaxes", "AnnualPropTax",     "ClosingDate", "UsefulLife",
        "SaleDate",      "SellingCosts",    "PV2",          "Rate2",             "NumPmts2",    "PmtMthd2",
        "Points2",       "AllowableLosses", "MonthlyRents", "AnnualRentInc",     "OccupancyRate",
        "DepreciationBasis", "TaxEffect"};
    // The matching names for the values. An entry out of order would put a figure beside the wrong
    // caption without any error.
    static const char* const kValueVariables[kRentalInputCount] = {
        "PriceValue",         "BusinessUseValue",  "FVValue",           "AppreciationValue", "PV1Value",
        "Rate1Value",         "NumPmts1Value",     "PmtMthd1Value",     "Points1Value",      "TaxBracketValue",
        "MonthlyExpValue",    "AnnualExpIncValue", "InitialRepairsValue", "PropTaxesValue",  "AnnualPropTaxValue",
        "ClosingDateValue",   "UsefulLifeValue",   "SaleDateValue",     "SellingCostsValue", "PV2Value",
        "Rate2Value",         "NumPmts2Value",     "PmtMthd2Value",     "Points2Value",      "AllowableLossesValue",
        "MonthlyRentsValue",  "AnnualRentIncValue", "OccupancyRateValue", "DepreciationBasisValue",
        "TaxEffectValue"};
    // A pointer, not a copy: the header may be used only while this buffer exists and its schedule
    // is not replaced.
    h.Rows = &rows_;
    for (int i = 0; i < kRentalInputCount; ++i) {
        const auto input = static_cast<TRentalInput>(i);
        h.Text(kCaptionVariables[i]) = Caption(input);
        const char* variable = kValueVariables[i];
        switch (RentalValueKind(input)) {
            case TRentalValueKind::Count: h.SetInteger(variable, static_cast<int>(RentalValue(rec_, input))); break;
            case TRentalValueKind::Choice:
                h.Text(variable) = input == riTaxEffect ? TaxEffectText() : PmtMthdText(input == riPmtMthd1 ? 1 : 2);
                break;
            // A date is passed on as the number of its whole day, not as text.
            case TRentalValueKind::Date: h.SetNumber(variable, std::floor(RentalValue(rec_, input))); break;
            default: h.SetNumber(variable, RentalValue(rec_, input));
        }
    }
    // The keys are names the template looks up and must not be translated; the captions assigned
    // to them are.
    h.Text("Rental Analysis") = title_;
    h.Text("PeriodCap") = _("Year");
    h.Text("NoOfCap") = _("# of");
    h.Text("MonthCap") = _("Months");
    h.Text("ActualCap") = _("Actual");
    h.Text("CashInCap") = _("Cash In");
    h.Text("CashOutcap") = _("Cash Out");
    h.Text("NetTaxCap") = _("Net Tax");
    h.Text("EffectCap") = _("Effect");
    h.Text("AfterTaxcap") = _("After Tax");
    h.Text("CFCap") = _("Cash Flow");
    h.Text("Cumucap") = _("Cumulative");
    // A context day of 0 means that none was given, and the current day is printed.
    FillPageTexts(h, context.Today != 0 ? context.Today : platform::calendar::today());
    h.Text("Prepared By Value") = context.Preparer;
    // Without an account in the context, the program's current one is used.
    FillPreparedFor(h, context.Account ? *context.Account : AccountInfo(), showPreparedFor);
}

// Answers a variable of the template: the columns of the given row first, then the texts and
// numbers of the header. An empty result says that the name is in neither.
std::optional<rpt::Value> TbufRentalAnalysis::ReportValue(const TReportRental& h, std::string_view name,
                                                          std::size_t row)
{
    auto is = [&](const char* n) { return rpt::sameName(name, n); };
    // With an empty schedule, or past its last row, the column names are skipped and only the
    // header can answer.
    if (h.Rows && row < h.Rows->size()) {
        const TRACFClass& r = (*h.Rows)[row];
        if (is("YEAR")) return static_cast<long long>(r.Year);
        if (is("NOofMonths")) return static_cast<long long>(r.NoOfMonths);
        // Column amounts are answered as finished text without decimals, while the dataset built
        // in Report holds them as numbers.
        auto money = [](double v) { return rpt::Value(format("%14.0m", {v})); };
        if (is("CashIn")) return money(r.CashIn);
        if (is("Cashout")) return money(r.CashOut);
        if (is("NetTaxEff")) return money(r.NetTaxEff);
        if (is("AfterTaxCF")) return money(r.AfterTaxCF);
        if (is("CumCF")) return money(r.CumCF);
    }
    if (auto a = h.Answer(name)) return *a;
    return std::nullopt;
}

rpt::PreparedReport TbufRentalAnalysis::Report(const TSeriesReportContext& context, bool showPreparedFor) const
{
    // A template file named in the context takes the place of the built-in one.
    rpt::Template t = context.TemplateFile ? rpt::Template::load(*context.TemplateFile)
                                           : rpt::Template::loadResource("Rental_calc.FR3");
    TReportRental h;
    FillReportHeader(h, context, showPreparedFor);
    // A template may lack these objects, and find() then gives null; the report is made without
    // the change.
    if (rpt::Object* shade = t.find("memo108")) shade->visible = context.ShowAlternateColor;
    if (rpt::Object* footer = t.find("PageFooter2")) footer->visible = showPreparedFor;
    if (t.pageCount() > 0) {
        // Inches, as the printed pages of the other reports have them.
        rpt::Page& page = t.page(0);
        page.topMm = page.bottomMm = kSeriesReportTopMm;
        page.leftMm = page.rightMm = kSeriesReportSideMm;
    }
    // The order within a row has to match the column names given to the dataset below, since
    // values are assigned to names by position.
    std::vector<std::vector<rpt::Value>> data;
    data.reserve(rows_.size());
    for (const TRACFClass& r : rows_)
        data.push_back({static_cast<long long>(r.Year), static_cast<long long>(r.NoOfMonths), r.CashIn, r.CashOut,
                        r.NetTaxEff, r.AfterTaxCF, r.CumCF});
    rpt::ReportRun run(t, platform::text::current());
    run.addDataset(rpt::Dataset::fromRows("StringDS",
                                          {"Year", "NoOfMonths", "fltCashIn", "fltCashOut", "fltNetTaxEff",
                                           "fltAfterTaxCF", "fltCumCF"},
                                          std::move(data)),
                   "masterdata1");
    // The variables follow the dataset's current record, so one handler serves the header and each
    // row. h and run are captured by reference, and prepare() is called while both still exist.
    run.onVariable([&](std::string_view name) { return ReportValue(h, name, run.currentRecord("StringDS")); });
    return run.prepare();
}

// ---- settings ----

void TbufRentalAnalysis::SaveLastCalc() const
{
    // Writes all the inputs, in the form LoadLastCalc expects for each kind. A change of form in
    // one method has to be made in the other.
    ISSSettings& s = settings();
    for (int i = 0; i < kRentalInputCount; ++i) {
        const auto input = static_cast<TRentalInput>(i);
        const long double v = RentalValue(rec_, input);
        const std::string key = kInputs[i].key;
        switch (RentalValueKind(input)) {
            // Written in the fixed form and not in the user's format, so it can still be read
            // after the user changes that format.
            case TRentalValueKind::Date: s.WriteString(kSection, key, SettingsDateText(std::floor(v))); break;
            case TRentalValueKind::Count:
            case TRentalValueKind::Choice: s.WriteInteger(kSection, key, static_cast<int>(v)); break;
            case TRentalValueKind::WholePercent:
                // Occupancy is written as an integer. Business use, the other WholePercent input,
                // falls through and is written as a float to keep its decimals.
                if (input == riOccupancyRate) {
                    s.WriteInteger(kSection, key, static_cast<int>(v));
                    break;
                }
                [[fallthrough]];
            default: s.WriteFloat(kSection, key, static_cast<double>(v));
        }
    }
}

void TbufRentalAnalysis::LoadLastCalc()
{
    ISSSettings& s = settings();
    // Values are read into a copy, so an unreadable date raises its error before anything in the
    // buffer has changed.
    Rec r = rec_;
    for (int i = 0; i < kRentalInputCount; ++i) {
        const auto input = static_cast<TRentalInput>(i);
        // The present value serves as the default of each read, so a key that is missing leaves
        // its input as it was.
        const long double held = RentalValue(r, input);
        const std::string key = kInputs[i].key;
        const TRentalValueKind kind = RentalValueKind(input);
        if (kind == TRentalValueKind::Date) {
            const std::string text = s.ReadString(kSection, key, SettingsDateText(std::floor(held)));
            const std::optional<TDateTime> day = StoredDate(text);
            // A bad date ends the whole load, whereas a bad number or choice further down is
            // skipped and only that input keeps its value.
            if (!day) RaiseAdvisorError(124);
            SetRentalValue(r, input, *day);
        } else if (kind == TRentalValueKind::Count || kind == TRentalValueKind::Choice || input == riOccupancyRate) {
            const int v = s.ReadInteger(kSection, key, static_cast<int>(held));
            const bool listed = kind != TRentalValueKind::Choice ||
                                ChoiceInList(input == riTaxEffect ? taxNames_ : paymentNames_, v);
            // A count of 40000 doesn't fit its 16-bit field and is ignored here, where
            // SetRentalValue alone would turn it into 32767. Choices have wider fields and are
            // held to their list instead.
            if (listed && (StoredNumberFits<std::int16_t>(v) || kind == TRentalValueKind::Choice))
                SetRentalValue(r, input, v);
        } else {
            const double v = s.ReadFloat(kSection, key, static_cast<double>(held));
            // Only the amounts have wide fields; the other inputs that get here are floats. A
            // stored rate of 1e39 is a valid double but no float, so the held rate stays.
            const bool single = kind != TRentalValueKind::Money;
            if (single ? StoredNumberFits<float>(v) : StoredNumberFits<double>(v)) SetRentalValue(r, input, v);
        }
    }
    rec_ = r;
}

// One list of keys serves both the writer and the reader, so saving and loading can't drift apart.
// The options come as a parameter because saving passes them as const and loading fills them.
template <class IO, class O>
void TbufRentalAnalysis::OptionFields(IO& io, O& o) const
{
    io.choice("DefaultlDefaultPmtMthd1Text", o.DefaultPmtMthd, paymentNames_);
    io.choice("DefaultlDefaultTaxEffectText", o.DefaultTaxEffect, taxNames_);
    io.namedSwitches(o);
}

void TbufRentalAnalysis::SaveOptions() const
{
    TSettingsWriter w(settings(), kSection);
    OptionFields(w, options_);
}

void TbufRentalAnalysis::LoadOptions()
{
    TSettingsReader r(settings(), kSection, false);
    OptionFields(r, options_);
}

// ---- documents ----

void TbufRentalAnalysis::SaveToFile(const std::string& fileName) const
{
    TTlyraFileReadWrite rw;
    rw.SaveRentalIncome(fileName, rec_);
}

bool TbufRentalAnalysis::LoadFromFile(const std::string& fileName)
{
    // The file is read into copies of the record and the account, so a refusal at any point below
    // leaves the buffer and the program's account as they were.
    Rec r = rec_;
    TAccountInfo account = AccountInfo();
    TTlyraFileReadWrite rw;
    rw.SetAccountInfo(account);
    // The document reader is tried first, and the record file only if it fails. When neither can
    // read the file, the answer is false.
    if (!rw.LoadRentalIncome(fileName, r) && !LoadRentalIncomeRecordFile(fileName, r)) return false;
    // The indexes come from outside and are tested here because SetRentalValue and Calculate take
    // them unchecked.
    const bool listed = ChoiceInList(paymentNames_, r.PmtMthd1XferItemIndex) &&
                        ChoiceInList(paymentNames_, r.PmtMthd2XferItemIndex) &&
                        ChoiceInList(taxNames_, r.TaxEffectXferItemIndex);
    if (!AllFinite(r) || !listed) return false;
    // Record and account are taken over together, after all tests. The schedule still belongs to
    // the earlier inputs until Calculate runs again.
    rec_ = r;
    AccountInfo() = std::move(account);
    return true;
}
