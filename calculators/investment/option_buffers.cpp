/*
 * Holds one option calculation from its inputs to its screen, clipboard, document and report
 * forms. Inputs sit in TransferRec; Calculate checks the dates, runs a Black-Scholes or binomial
 * pricer, and only then replaces Call, Put and Analysis together. The text and report methods read
 * those stored results and never price, so they show whatever the last calculation left, or blanks
 * and zeros after ClearResults. Loading a document swaps the inputs and clears the results, so
 * Calculate has to run again before output. The American variant reuses this machinery, with the
 * tree and early exercise as its only pricing route.
 */
#include "calculators/investment/option_buffers.h"

#include <cmath>
#include <variant>

#include "core/copy_texts.h"
#include "documents/tlyra_xml_classes.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/report/report_run.h"
#include "shell/app_info_xml.h"
#include "shell/stored_number.h"

namespace {

namespace text = platform::text;
using copy_texts::WithoutAmpersand;

// The position in this table is the slot number used throughout: 0 to 14 caption inputs, 15 to 17
// the result headings, 18 to 24 the figures from Price to Elasticity, 25 the position. Inserting
// an entry shifts each later caption in both the clipboard and the report. An entry too few leaves
// a null pointer, which the constructor would then assign to a std::string.
constexpr const char* kPromptDefaults[TbufPricing_European_options::kPromptCount] = {
    "St&rike Price?:", "St&ock Price?:", "&Days to Expiration? (#):", "&Volatility?:", "&Interest Rate?:",
    "Analy&ze?:", "Analyze &By?:", "&Measure?:", "Ex-dividend Date?:", "", "Dividend Amo&unt?:",
    "Expiration Da&te?:", "Tr&ade Date?:", "&Pricing Method?:", "&Number of Tree Steps (1- 150)? (#):",
    "Snapshot", "Calls", "Puts", "Price", "Delta", "Gamma", "Theta", "Vega", "Rho", "Elasticity", "Position",
    "Probability of closing ITM"};

// Strips spaces at both ends only; tabs and inner spaces stay. For "  ab " the first kept index is
// 2 and the last 3, so 3 - 2 + 1 = 2 characters are taken. The early return covers blank text,
// where both searches find nothing.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Text passes through unchanged and a number is written with the given settings; a cell holding
// neither gives an empty string.
std::string CellText(const TAnalysisCell& cell, const text::FormatSettings& f) {
    if (const auto* s = std::get_if<std::string>(&cell)) return *s;
    if (const auto* d = std::get_if<double>(&cell)) return text::floatToStr(*d, f);
    return {};
}

// Text and empty cells count as 0, so a caller that must keep text has to test for it first.
double CellNumber(const TAnalysisCell& cell) {
    if (const auto* d = std::get_if<double>(&cell)) return *d;
    return 0;
}

}  // namespace

// The index into this list is what the record, the documents and the settings store, and what the
// pricers receive. Reordering these names would change the meaning of saved values; adding one
// also means widening the limits in Plausible and LoadOptions. The names stay in English here and
// are translated by ChoiceText.
const std::vector<std::string>& TbufPricing_European_options::OptionTypeNames() {
    static const std::vector<std::string> names{"Call", "Put"};
    return names;
}
// Also supplies the heading of the sensitivity table, so index 1 gives "Volatility Analysis" on
// the clipboard and in the report.
const std::vector<std::string>& TbufPricing_European_options::AnalyseByNames() {
    static const std::vector<std::string> names{"Stock Price", "Volatility", "Time", "Interest Rate",
                                                "Strike Price"};
    return names;
}
const std::vector<std::string>& TbufPricing_European_options::MeasureNames() {
    static const std::vector<std::string> names{"Price", "Delta", "Gamma", "Theta", "Vega", "Rho"};
    return names;
}
// Index 0 takes the closed formula in Calculate and index 1 the tree. The American calculator
// ignores this choice.
const std::vector<std::string>& TbufPricing_European_options::PricingMethodNames() {
    static const std::vector<std::string> names{"Black Sholes", "Binomial"};
    return names;
}

// Settings is a plain pointer borrowed from AppInfo, so the store must outlive this buffer. The
// prompts are copied into the object, which lets each buffer change its captions without touching
// the defaults.
TbufPricing_European_options::TbufPricing_European_options(TDateTime today) : Settings(AppInfo.get()) {
    for (int i = 0; i < kPromptCount; ++i) Prompts[static_cast<size_t>(i)] = kPromptDefaults[i];
    InitTransferRec(today);
}

TbufPricing_European_options::TbufPricing_European_options() : TbufPricing_European_options(TodayDate()) {}

void TbufPricing_European_options::InitTransferRec() { InitTransferRec(TodayDate()); }

// Resets the whole record before setting the starting dates, so no input from an earlier
// calculation survives. The expiry starts one day after the trade date, which keeps the pair in
// the order CheckDates demands.
void TbufPricing_European_options::InitTransferRec(TDateTime today) {
    TransferRec = {};
    TransferRec.TradeDate = today;
    TransferRec.ExpiryDate = today + 1;
    TransferRec.ExDividendDate = today;
    TransferRec.TreeSteps = 150;
    ClearResults();
}

// Run whenever the inputs are replaced wholesale, so that old prices never stand beside new
// inputs. With Analysis empty, GetAnalysisRow returns null for each index and the report's table
// has no rows.
void TbufPricing_European_options::ClearResults() {
    Call = {};
    Put = {};
    Analysis.clear();
}

// Copies only the three choices and the two rates; prices, dates, days, dividend, method and tree
// steps keep their values. The results are left as they are.
void TbufPricing_European_options::ApplyLocalDefaults() {
    TransferRec.OptionType = OptionsRec.DefaultOptionType;
    TransferRec.AnalyseBy = OptionsRec.DefaultAnalyseBy;
    TransferRec.MeasureBy = OptionsRec.DefaultMeasure;
    TransferRec.Velocity = OptionsRec.DefaultVolatility;
    TransferRec.Interest = OptionsRec.DefaultInterest;
}

namespace {

// A date the calendar cannot show is named, never passed on to be shown as another or refused as "invalid
// argument": which date, and the calendar's range.
void RequireCalendarDate(TDateTime date, const char* which) {
    // The upper bound is the last day plus one, exclusive, so a time of day on the last calendar
    // day still passes. NaN and infinity fail the first test.
    if (std::isfinite(date) && date >= date_math::detail::kFirstDay && date < date_math::detail::kLastDay + 1)
        return;
    // The caller passes the English name marked with N_, and it is translated only here, when the
    // message is built.
    throw EOptionsException(kOptDateOutsideCalendar,
                            platform::text::format(_("The %s lies outside the years 1 to 9999 that the calendar holds."),
                                                   {std::string(_(which))}));
}

}  // namespace

TDateTime TbufPricing_European_options::ExpiryFromDays() {
    // The sum is checked before it is stored, so a day count that runs off the calendar throws and
    // leaves the old expiry date in place.
    RequireCalendarDate(TransferRec.TradeDate + TransferRec.DaysToExpire, N_("expiry date"));
    TransferRec.ExpiryDate = TransferRec.TradeDate + TransferRec.DaysToExpire;
    return TransferRec.ExpiryDate;
}

TDateTime TbufPricing_European_options::TradeFromDays() {
    RequireCalendarDate(TransferRec.ExpiryDate + TransferRec.DaysToExpire, N_("trade date"));
    TransferRec.TradeDate = TransferRec.ExpiryDate + TransferRec.DaysToExpire;
    return TransferRec.TradeDate;
}

std::int32_t TbufPricing_European_options::DaysToExpiry() {
    // Truncation counts whole days only: from 45000.75 to 45010.25 is 9.5, which gives 9. An
    // expiry before the trade date gives a negative count, which CheckDates refuses later.
    const double days = std::trunc(TransferRec.ExpiryDate - TransferRec.TradeDate);
    // Converting a NaN or an oversized double to an integer is undefined in C++, so such a
    // difference becomes 0 days instead. The limit of ten million lies well inside the 32-bit
    // range.
    TransferRec.DaysToExpire = std::isfinite(days) && std::fabs(days) < 1e7 ? static_cast<std::int32_t>(days) : 0;
    return TransferRec.DaysToExpire;
}

const TAnalysisClass* TbufPricing_European_options::GetAnalysisRow(int Index) const {
    if (Index < 1 || Index > AnalysisRowCount()) return nullptr;
    // The lower bound above also protects the cast: an index of 0 would otherwise turn into a huge
    // unsigned offset.
    return &Analysis[static_cast<size_t>(Index - 1)];
}

void TbufPricing_European_options::CheckDates() const {
    const TcalcOptionsTransferClass& t = TransferRec;
    // Comes first so that a date that is not finite reports the expiry error rather than the
    // calendar one. This covers the ex-dividend date even when no dividend is entered.
    if (!std::isfinite(t.TradeDate) || !std::isfinite(t.ExpiryDate) || !std::isfinite(t.ExDividendDate))
        RaiseOptionsError(kOptExpiryBeforeTrade);
    RequireCalendarDate(t.TradeDate, N_("trade date"));
    RequireCalendarDate(t.ExpiryDate, N_("expiry date"));
    // The expiry is held twice, as a date and as a day count, and the two can disagree. The
    // pricers receive the day count, so the date it leads to needs its own check.
    RequireCalendarDate(t.TradeDate + t.DaysToExpire, N_("expiry date"));
    if (t.ExAmt > 0)
        RequireCalendarDate(t.ExDividendDate, N_("ex-dividend date"));
    // An expiry in the past is no option to price, whichever way the days were entered.
    if (t.ExpiryDate < t.TradeDate || t.DaysToExpire < 0) RaiseOptionsError(kOptExpiryBeforeTrade);
    // The ex-dividend date matters only with a positive dividend; otherwise a leftover date cannot
    // block the calculation. Both ends are allowed: a dividend on the trade date or on the expiry
    // date passes.
    if (t.ExAmt > 0) {
        if (t.ExDividendDate > t.ExpiryDate) RaiseOptionsError(kOptDividendAfterExpiry);
        if (t.ExDividendDate < t.TradeDate) RaiseOptionsError(kOptDividendBeforeTrade);
    }
}

// Serves both calculators: the European one with american false when the tree method is chosen,
// the American one with true. It does not check the dates itself, so CheckDates has to run first.
void TbufPricing_European_options::PriceOnTree(bool american) {
    const TcalcOptionsTransferClass& t = TransferRec;
    TEquOption_Binomial_Tree tree;
    tree.IsEuropean = !american;
    tree.OptionMthd = static_cast<std::uint8_t>(t.OptionType);
    tree.AnalysisMthd = static_cast<std::uint8_t>(t.AnalyseBy);
    tree.MeasureMthd = static_cast<std::uint8_t>(t.MeasureBy);
    // Whole days from the trade date to the dividend, or 0 without one. An ex-dividend date 73
    // days after the trade date goes to the pricer as 73 / 365 = 0.2 years.
    const double exDays = t.ExAmt > 0 ? std::trunc(t.ExDividendDate - t.TradeDate) : 0;
    tree.SetInputs(t.TreeSteps, static_cast<double>(t.StockPrice), static_cast<double>(t.StrikePrice),
                   t.DaysToExpire / 365.0, t.Interest, t.Velocity, t.ExAmt, static_cast<float>(exDays / 365));
    tree.Calculate();
    // The side figures are copied into locals before the sensitivity rows are built, so nothing
    // BuildAnalysis does to the tree can alter them. The initialisers follow the field order of
    // TOptionSideResults, and since most fields are doubles, a swapped pair would still compile.
    // Rho is divided by 100 to give the change per percentage point.
    TOptionSideResults call{tree.GetCallPrice(), tree.GetCallDelta(), tree.GetCallGamma(), tree.GetCallTheta(),
                            tree.GetCallVega(), tree.GetCallRho() / 100, tree.GetCallElasticity(),
                            tree.GetCallProbability(), tree.GetCallPosition()};
    TOptionSideResults put{tree.GetPutPrice(), tree.GetPutDelta(), tree.GetPutGamma(), tree.GetPutTheta(),
                           tree.GetPutVega(), tree.GetPutRho() / 100, tree.GetPutElasticity(),
                           tree.GetPutProbability(), tree.GetPutPosition()};
    tree.BuildAnalysis();
    TAnalysisList rows;
    tree.CopyAnalysisTo(&rows);
    // Members change only from here on, after the last pricer call. An exception thrown earlier
    // leaves the previous results and rows complete.
    Call = std::move(call);
    Put = std::move(put);
    Analysis = std::move(rows);
    TransferRec.ExNoDays = static_cast<std::int32_t>(exDays);
}

void TbufPricing_European_options::Calculate() {
    CheckDates();
    // Any method other than 0 goes to the tree, here with early exercise off, and the tree run
    // stores the results itself.
    if (TransferRec.PricingMthd != 0) {
        PriceOnTree(false);
        return;
    }
    const TcalcOptionsTransferClass& t = TransferRec;
    TequOpt_Dividend_Options_BlackScholes bs;
    bs.OptionMthd = static_cast<std::uint8_t>(t.OptionType);
    bs.AnalysisMthd = static_cast<std::uint8_t>(t.AnalyseBy);
    bs.MeasureMthd = static_cast<std::uint8_t>(t.MeasureBy);
    bs.StockPriceEntered = static_cast<double>(t.StockPrice);
    const double exDays = t.ExAmt > 0 ? std::trunc(t.ExDividendDate - t.TradeDate) : 0;
    // Days become years on a 365-day basis, so 73 days is 0.2. The literal 365.0 matters:
    // DaysToExpire is an integer, and an integer divisor would turn any term under a year into 0.
    bs.SetInputs(static_cast<double>(t.StockPrice), static_cast<double>(t.StrikePrice), t.DaysToExpire / 365.0,
                 t.Interest, t.Velocity, t.ExAmt, static_cast<float>(exDays / 365));
    bs.Calculate();
    TOptionSideResults call{bs.GetCallPrice(), bs.GetCallDelta(), bs.GetCallGamma(), bs.GetCallTheta(),
                            bs.GetCallVega(), bs.GetCallRho(), bs.GetCallElasticity(), bs.GetCallProbability(),
                            bs.GetCallPosition()};
    TOptionSideResults put{bs.GetPutPrice(), bs.GetPutDelta(), bs.GetPutGamma(), bs.GetPutTheta(),
                           bs.GetPutVega(), bs.GetPutRho(), bs.GetPutElasticity(), bs.GetPutProbability(),
                           bs.GetPutPosition()};
    // Same order as in PriceOnTree: read the side figures, build and copy the rows, then store
    // everything at once, so a throw in between leaves the earlier results standing.
    bs.BuildAnalysis();
    TAnalysisList rows;
    bs.CopyAnalysisTo(&rows);
    Call = std::move(call);
    Put = std::move(put);
    Analysis = std::move(rows);
    TransferRec.ExNoDays = static_cast<std::int32_t>(exDays);
}

// PricingMthd is not consulted, so a record carrying the closed-formula choice is still priced on
// the tree.
void TbufPricing_American_options::Calculate() {
    CheckDates();
    PriceOnTree(true);
}

namespace {
TDocumentFileHeader OptionHeader(const char* name) {
    TDocumentFileHeader h;
    h.Tag = name;
    h.MajorVersion = 1;
    h.MinorVersion = 0;
    return h;
}
}  // namespace

// Only the inputs are written, not the results, which is why a loaded document has to be
// calculated again.
void TbufPricing_European_options::SaveToFile(const std::string& FileName) const {
    TTlyraFileReadWrite rw;
    rw.SaveEuropeanOption(FileName, OptionHeader("European Options"), TransferRec);
}

void TbufPricing_American_options::SaveToFile(const std::string& FileName) const {
    TTlyraFileReadWrite rw;
    rw.SaveAmericanOption(FileName, OptionHeader("American Options"), TransferRec);
}

namespace {
// A document's choices and counts outside what the windows offer are refused rather than shown.
bool Plausible(const TcalcOptionsTransferClass& r) {
    // The upper limit is exclusive: in(v, 2) accepts 0 and 1. The limits equal the lengths of the
    // four name lists, so an accepted choice has a name to show and an index the pricers' one-byte
    // fields can hold.
    auto in = [](std::int32_t v, std::int32_t hi) { return v >= 0 && v < hi; };
    return in(r.OptionType, 2) && in(r.AnalyseBy, 5) && in(r.MeasureBy, 6) && in(r.PricingMthd, 2) &&
           r.TreeSteps >= 0 && r.TreeSteps <= kTreeStepsHeld && std::isfinite(r.TradeDate) &&
           std::isfinite(r.ExpiryDate) && std::isfinite(r.ExDividendDate) &&
           std::isfinite(static_cast<double>(r.StockPrice)) && std::isfinite(static_cast<double>(r.StrikePrice)) &&
           std::isfinite(r.Velocity) && std::isfinite(r.Interest) && std::isfinite(r.ExAmt);
}
}  // namespace

bool TbufPricing_European_options::LoadFromFile(const std::string& FileName) {
    LastError.clear();
    // Reading goes into a copy, so a file that fails to load or holds implausible values leaves
    // the current inputs and results untouched. Any field the reader does not set keeps its
    // current value.
    TcalcOptionsTransferClass read = TransferRec;
    TTlyraFileReadWrite rw;
    if (!rw.LoadEuropeanOption(FileName, read) || !Plausible(read)) {
        LastError = _("The file is not a European options document.");
        return false;
    }
    TransferRec = read;
    ClearResults();
    return true;
}

// Follows the European version step by step but uses the American reader and message. A failure is
// reported by the return value and LastError.
bool TbufPricing_American_options::LoadFromFile(const std::string& FileName) {
    LastError.clear();
    TcalcOptionsTransferClass read = TransferRec;
    TTlyraFileReadWrite rw;
    if (!rw.LoadAmericanOption(FileName, read) || !Plausible(read)) {
        LastError = _("The file is not an American options document.");
        return false;
    }
    TransferRec = read;
    ClearResults();
    return true;
}

void TbufPricing_European_options::SaveOptions(const std::string& s) const {
    if (!Settings) return;
    const TcalcOptionsOptionsTransferClass& o = OptionsRec;
    // These key names must stay identical to those in LoadOptions, or a saved default would no
    // longer be found.
    Settings->WriteFloat(s, "DefaultDefaultVolatilityValue", o.DefaultVolatility);
    Settings->WriteFloat(s, "DefaultDefaultInterestValue", o.DefaultInterest);
    Settings->WriteInteger(s, "DefaultDefaultOptionMthdText", o.DefaultOptionType);
    Settings->WriteInteger(s, "DefaultDefaultAnalysisMthdText", o.DefaultAnalyseBy);
    Settings->WriteInteger(s, "DefaultDefaultMeasureMthdText", o.DefaultMeasure);
    WriteStartSwitches(*Settings, s, o);
}

void TbufPricing_European_options::LoadOptions(const std::string& s) {
    if (!Settings) return;
    TcalcOptionsOptionsTransferClass& o = OptionsRec;
    ReadStoredNumber(*Settings, s, "DefaultDefaultVolatilityValue", o.DefaultVolatility);
    ReadStoredNumber(*Settings, s, "DefaultDefaultInterestValue", o.DefaultInterest);
    // The bounds are the last valid indexes of the name lists: 1 for two option types, 4 for five
    // inputs to analyse, 5 for six measures. ApplyLocalDefaults copies these values into the
    // record without testing them.
    ReadStoredNumber(*Settings, s, "DefaultDefaultOptionMthdText", o.DefaultOptionType, {0, 1});
    ReadStoredNumber(*Settings, s, "DefaultDefaultAnalysisMthdText", o.DefaultAnalyseBy, {0, 4});
    ReadStoredNumber(*Settings, s, "DefaultDefaultMeasureMthdText", o.DefaultMeasure, {0, 5});
    ReadStartSwitches(*Settings, s, o);
}

// ---- clipboard ----

std::string TbufPricing_European_options::ChoiceText(const std::vector<std::string>& names,
                                                     std::int32_t index) const {
    // Looks up the translation at each call, and gives empty text for an index outside the list
    // instead of reading past it.
    return index >= 0 && static_cast<size_t>(index) < names.size() ? _(names[static_cast<size_t>(index)].c_str())
                                                                   : std::string();
}

std::string TbufPricing_European_options::InputLines(const text::FormatSettings& f, text::FormatOptions o,
                                                     bool american) const {
    const TcalcOptionsTransferClass& t = TransferRec;
    // Prompts carry an ampersand that marks the shortcut key in the window; it is removed for
    // plain text, so "St&rike Price?:" becomes "Strike Price?:".
    auto P = [&](int slot) { return WithoutAmpersand(Prompts[static_cast<size_t>(slot)]); };
    auto D = [&](TDateTime d) { return copy_texts::DisplayDate(d, f); };
    std::string s = Title + "\r\n\r\n";
    s += text::format("%-25s %16.2m\t", {P(1), t.StockPrice}, f, o);
    // Fifteen places for the number and one for the percent sign make 16, the width of the money
    // and date columns, so the right edges line up. Each line holds two caption and value pairs,
    // parted by a tab.
    s += text::format("%-25s %15.4n%1s\r\n", {P(3), t.Velocity, "%"}, f, o);
    s += text::format("%-25s %16.2m\t", {P(0), t.StrikePrice}, f, o);
    s += text::format("%-25s %15.4n%1s\r\n", {P(4), t.Interest, "%"}, f, o);
    s += text::format("%-25s %16s\t", {P(12), D(t.TradeDate)}, f, o);
    s += text::format("%-25s %16s\r\n", {P(11), D(t.ExpiryDate)}, f, o);
    s += text::format("%-25s %16d\t", {P(2), t.DaysToExpire}, f, o);
    s += text::format("%-25s %16s\r\n", {WithoutAmpersand(_("Ex-dividend Date?:")), D(t.ExDividendDate)}, f, o);
    const std::string optionType = ChoiceText(OptionTypeNames(), t.OptionType);
    const std::string analyseBy = ChoiceText(AnalyseByNames(), t.AnalyseBy);
    const std::string measure = ChoiceText(MeasureNames(), t.MeasureBy);
    // The two calculators arrange the remaining inputs differently. The American text has no
    // pricing method and always shows the tree steps.
    if (american) {
        s += text::format("%-25s %16s\t", {P(5), optionType}, f, o);
        s += text::format("%-25s %16.2m\r\n", {WithoutAmpersand(_("Divid&end?:")), t.ExAmt}, f, o);
        s += text::format("%-25s %16s\t", {P(6), analyseBy}, f, o);
        s += text::format("%-25s %6d\r\n", {P(14), t.TreeSteps}, f, o);
        s += text::format("%-25s %16s\r\n\r\n", {P(7), measure}, f, o);
    } else {
        s += text::format("%-25s %16.2m\t", {WithoutAmpersand(_("Divid&end?:")), t.ExAmt}, f, o);
        s += text::format("%-25s %16s\r\n", {P(5), optionType}, f, o);
        s += text::format("%-25s %16s\t", {P(6), analyseBy}, f, o);
        s += text::format("%-25s %16s\r\n", {P(7), measure}, f, o);
        s += text::format("%-25s %16s\t", {P(13), ChoiceText(PricingMethodNames(), t.PricingMthd)}, f, o);
        // The steps mean nothing to the closed formula, so they appear only for the tree. The line
        // end is added separately below because the method line has to close in either case.
        if (t.PricingMthd == 1) s += text::format("%-25s %6d", {P(14), t.TreeSteps}, f, o);
        s += "\r\n\r\n";
    }
    return s;
}

std::string TbufPricing_European_options::ResultLines(const text::FormatSettings& f, text::FormatOptions o,
                                                      bool american) const {
    std::string s;
    s += text::format("%-25s\t", {Prompts[15]}, f, o);
    s += text::format("%10s\t", {Prompts[16]}, f, o);
    s += text::format("%20s\r\n", {Prompts[17]}, f, o);
    // The order must match prompt slots 18 to 24, since the loop pairs field i with slot 18 + i: i
    // = 2 prints the Gamma caption beside the Gamma values.
    const double TOptionSideResults::*fields[] = {&TOptionSideResults::Price, &TOptionSideResults::Delta,
                                                   &TOptionSideResults::Gamma, &TOptionSideResults::Theta,
                                                   &TOptionSideResults::Vega,  &TOptionSideResults::Rho,
                                                   &TOptionSideResults::Elasticity};
    for (size_t i = 0; i < std::size(fields); ++i) {
        s += text::format("%-25s\t", {Prompts[18 + i]}, f, o);
        s += text::format("%10.3n\t", {Call.*fields[i]}, f, o);
        s += text::format("%20.3n\r\n", {Put.*fields[i]}, f, o);
    }
    s += text::format("%-25s\t", {Prompts[25]}, f, o);
    s += text::format("%10s\t", {Trimmed(Call.Position)}, f, o);
    s += text::format("%20s\r\n\r\n", {Trimmed(Put.Position)}, f, o);
    // The analysis is named after the input it varies.
    s += text::format("%-20s\r\n", {ChoiceText(AnalyseByNames(), TransferRec.AnalyseBy) + " " + _("Analysis")}, f, o);
    for (size_t r = 0; r < Analysis.size(); ++r) {
        const TAnalysisClass& row = Analysis[r];
        // The first analysis row holds the column captions, so it is printed as text; the number
        // format would turn captions into 0.000.
        if (r == 0) {
            s += text::format("%-5s\t", {CellText(row.FieldOne, f)}, f, o);
            s += text::format("%10s\t", {CellText(row.FieldTwo, f)}, f, o);
            s += text::format("%20s\r\n", {CellText(row.FieldThree, f)}, f, o);
            continue;
        }
        s += text::format("%-15s\t", {CellText(row.FieldOne, f)}, f, o);
        // The two formats differ for large values: with a comma as thousands separator, 1234.5
        // reads 1,234.500 in the American text and 1234.500 in the European one.
        if (american)
            s += text::format("%10.3n\t", {CellNumber(row.FieldTwo)}, f, o);
        else
            s += text::format("%10s\t", {text::formatFloat("0.000", CellNumber(row.FieldTwo), f)}, f, o);
        s += text::format("%20.3n\r\n", {CellNumber(row.FieldThree)}, f, o);
    }
    return s;
}

std::string TbufPricing_European_options::ClipboardText(const text::FormatSettings& f, text::FormatOptions o) const {
    return InputLines(f, o, false) + ResultLines(f, o, false);
}

std::string TbufPricing_American_options::ClipboardText(const text::FormatSettings& f, text::FormatOptions o) const {
    return InputLines(f, o, true) + ResultLines(f, o, true);
}

// ---- printed report ----

std::optional<platform::report::Value> TbufPricing_European_options::GetReportValue(
    std::string_view name, std::size_t record, const text::FormatSettings& f) const {
    using platform::report::sameName;
    const TcalcOptionsTransferClass& t = TransferRec;
    const bool american = IsAmerican();
    // The American calculator counts as a tree whatever PricingMthd holds; this decides whether
    // the step count is shown.
    const bool tree = american || t.PricingMthd == 1;
    auto P = [&](int slot) { return WithoutAmpersand(Prompts[static_cast<size_t>(slot)]); };
    auto is = [&](const char* n) { return sameName(name, n); };
    auto date = [&](TDateTime d) {
        // A date that is not finite prints as blank instead of reaching the date formatter.
        return std::isfinite(d) ? text::formatDateTime(NormaliseDateFormat(f.shortDateFormat, false), d, f) : std::string();
    };
    auto amount = [&](double v) { return text::format("%14.2m", {v}, f); };
    // Thirteen places plus the percent sign give 14, the width used for amounts and results.
    auto rate = [&](double v) { return text::format("%13.4n%1s", {v, "%"}, f); };
    auto result = [&](double v) { return text::format("%14.3n", {v}, f); };
    struct Slot { const char* name; int slot; };
    // Captions are tried first, by slot number. The first element is spelled out as Slot so that
    // the compiler can deduce the list's type; the rest can then stay as bare braces.
    for (const Slot& s : {Slot{"StrikePriceText", 0}, {"StockPriceText", 1}, {"TradeDateText", 12},
                          {"DaysToExpirationText", 2}, {"OptionType", 5}, {"AnalysisByText", 6}, {"MeasureText", 7},
                          {"VolatilityText", 3}, {"InterestText", 4}, {"ExpiryDateText", 11}, {"DaysToExDivText", 8},
                          {"DivAmtText", 10}, {"Price", 18}, {"Delta", 19}, {"Gamma", 20}, {"Theta", 21},
                          {"Vega", 22}, {"Rho", 23}, {"Elasticity", 24}, {"Position", 25}})
        if (is(s.name)) return P(s.slot);
    if (is("DivAmtValue")) return static_cast<double>(t.ExAmt);
    // For the American report both method names fall through to the end and count as unknown,
    // while the tree step names below are known to both reports and come back blank when no tree
    // is used.
    if (!american && is("PricingMthdText")) return P(13);
    if (!american && is("PricingMthdValue")) return ChoiceText(PricingMethodNames(), t.PricingMthd);
    if (is("NoTreeStepText")) return tree ? P(14) : std::string();
    if (is("NoTreeStepValue")) return tree ? platform::report::Value(static_cast<long long>(t.TreeSteps)) : std::string();
    if (is("StrikePriceValue")) return amount(static_cast<double>(t.StrikePrice));
    if (is("StockPriceValue")) return amount(static_cast<double>(t.StockPrice));
    if (is("VolatilityValue")) return rate(t.Velocity);
    if (is("InterestValue")) return rate(t.Interest);
    if (is("TradeDateValue")) return date(t.TradeDate);
    if (is("ExpiryDateValue")) return date(t.ExpiryDate);
    if (is("DaysToExDivValue")) return date(t.ExDividendDate);
    if (is("DaysToExpirationValue") || is("DaysToExValue")) return static_cast<long long>(t.DaysToExpire);
    if (is("OptionTypeValue")) return ChoiceText(OptionTypeNames(), t.OptionType);
    if (is("AnalysisByValue")) return ChoiceText(AnalyseByNames(), t.AnalyseBy);
    if (is("MeasureValue")) return ChoiceText(MeasureNames(), t.MeasureBy);
    if (is("Option Pricing(American Options)")) return Title;
    // The view need not end in a null character, so it is copied into a string before its pointer
    // goes to the translation lookup.
    if (is("Snapshot") || is("Calls") || is("Puts")) return std::string(_(std::string(name).c_str()));
    struct Side { const char* name; double TOptionSideResults::*field; };
    for (const Side& s : {Side{"Price", &TOptionSideResults::Price}, {"Delta", &TOptionSideResults::Delta},
                          {"Gamma", &TOptionSideResults::Gamma}, {"Theta", &TOptionSideResults::Theta},
                          {"Vega", &TOptionSideResults::Vega}, {"Rho", &TOptionSideResults::Rho},
                          {"Elasticity", &TOptionSideResults::Elasticity}}) {
        // Names are built from side and figure, so "CallsDelta" reads Call.Delta and "PutsDelta"
        // reads Put.Delta.
        if (is((std::string("Calls") + s.name).c_str())) return result(Call.*s.field);
        if (is((std::string("Puts") + s.name).c_str())) return result(Put.*s.field);
    }
    if (is("CallsPosition")) return Trimmed(Call.Position);
    if (is("PutsPosition")) return Trimmed(Put.Position);
    // Returned as known but blank, which differs from the empty optional that marks an unknown
    // name.
    if (is("Probability") || is("CallsProbability") || is("PutsProbability")) return std::string();
    // The analysis of the chosen input, named as the choice (the old page named the stock price whatever
    // was analysed).
    if (is("Option Analysis page")) return ChoiceText(AnalyseByNames(), t.AnalyseBy) + " " + _("Analysis");
    // Row 1 carries the column captions. Before a calculation there is no such row, and the three
    // headings print blank.
    const TAnalysisClass* caption = GetAnalysisRow(1);
    if (is("FieldOneCap")) return caption ? CellText(caption->FieldOne, f) : std::string();
    if (is("FieldTwoCap")) return caption ? CellText(caption->FieldTwo, f) : std::string();
    if (is("FieldThreeCap")) return caption ? CellText(caption->FieldThree, f) : std::string();
    const std::string today = date(std::floor(TodayDate()));
    if (is("Prepared on")) return std::string(_("Prepared On:")) + " " + today;
    if (is("Page Caption")) return std::string(_("Page:"));
    const std::string preparer = Settings ? Settings->ReadString("CommonProperties", "Preparer", "") : std::string();
    if (is("Prepared By1")) return std::string(_("Prepared By:")) + "  " + preparer;
    if (is("Prepared For1")) return std::string(_("Prepared For:")) + "  ";
    if (american && is("Prepared By")) return std::string(_("Prepared By:"));
    if (american && is("Prepared For")) return std::string(_("Prepared For:"));
    const bool one = is("FieldOne"), two = is("FieldTwo"), three = is("FieldThree");
    if (one || two || three) {
        // The dataset counts its records from 0 and GetAnalysisRow from 1, hence the added one. A
        // record beyond the rows gives blank text.
        const TAnalysisClass* row = GetAnalysisRow(static_cast<int>(record) + 1);
        if (!row) return std::string();
        const TAnalysisCell& cell = one ? row->FieldOne : two ? row->FieldTwo : row->FieldThree;
        if (record == 0) return CellText(cell, f);
        // A first-column label with a percent sign is printed as it stands. Other cells take the
        // numeric format, where 12.5 becomes 12.500 and text that is not a number becomes 0.000.
        if (const auto* s = std::get_if<std::string>(&cell))
            if (one && s->find('%') != std::string::npos) return *s;
        return result(CellNumber(cell));
    }
    return std::nullopt;
}

platform::report::PreparedReport TbufPricing_European_options::PrintReport(
    const std::optional<std::filesystem::path>& templateFile) const {
    namespace rpt = platform::report;
    // IsAmerican is virtual, so this one method picks the right built-in template for both
    // calculators. A file passed by the caller takes precedence.
    const char* resource = IsAmerican() ? "Amercan.FR3" : "Europian_options.FR3";
    rpt::Template t = templateFile ? rpt::Template::load(*templateFile) : rpt::Template::loadResource(resource);
    // "memo108" shows only with the alternate colour switched on.
    const bool shade = Settings && Settings->ReadBool("CommonProperties", "ShowAlternateColor", false);
    t.forEachObject([&](rpt::Object& o) {
        if (rpt::sameName(o.name, "memo108")) o.visible = shade;
    });
    rpt::ReportRun run(t, text::current());
    // The rows are blank on purpose: the dataset only sets how many times the data band repeats,
    // one record for each analysis row, captions included. The visible cells come from the
    // variable callback.
    std::vector<std::vector<rpt::Value>> rows(Analysis.size(), std::vector<rpt::Value>(3, std::string()));
    run.addDataset(rpt::Dataset::fromRows("StringDS", {"One", "Two", "Three"}, std::move(rows)), "MasterData1");
    // The callback runs while the report is being prepared and asks the run for its current
    // record, which is how FieldOne, FieldTwo and FieldThree move down the table. It captures run
    // and this by reference, so both must live until prepare has returned.
    run.onVariable([&](std::string_view name) { return GetReportValue(name, run.currentRecord("StringDS"), text::current()); });
    return run.prepare();
}
