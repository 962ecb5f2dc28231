// Small-business buffers.
#include "calculators/depreciation_business/general_buffers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "platform/coded_exception.h"
#include "core/common_types_texts.h"
#include "documents/record_files.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "shell/window_utils.h"
#include "shell/stored_number.h"

namespace fmt = platform::text;
namespace print = platform::print;

namespace {

// A span with years that have no rate, under a code of our own clear of the equations' table.
constexpr int kNoRateEntered = 692;

// Translates at the moment of the call, so the tables below can be constants that hold the
// untranslated texts and still follow the language in force.
std::string Tr(const char* text)
{
    return _(text);
}

std::string Label(std::string text) { return CaptionText(std::move(text)); }

// The mark-up and permutation pages always print in Courier New at 10 points.
TDepPrintSettings FixedFont()
{
    // The empty braces take the struct's own default font, so a change of those defaults changes
    // the mark-up and permutation pages too.
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
void TbufEOQ::Calculate()
{
    // The work is done on a copy that replaces values_ in the last step: an input refused here, or
    // a raise from the equations, leaves the previous inputs and results together as they were.
    TEOQValues v = values_;
    if (!std::isfinite(v.CostToWrite) || !std::isfinite(v.AnnualUnits) || !std::isfinite(v.Price) ||
        !std::isfinite(v.Rate))
        RaiseGeneralBusinessError(605);
    TequEOQ eq;
    // The inputs go in before eq.Calculate, and the results are read from eq's members after it;
    // v.Rate is passed as the percentage the reports show.
    eq.SetInputs(v.CostToWrite, v.AnnualUnits, v.Price, v.UnitLotSize, v.Rate);
    eq.Calculate();
    v.CarryingCost = eq.CarryingCostPerUnit;
    v.EOQ = eq.EOQ;
    v.UnitPrice = eq.PricePerUnit;
    const std::string lots = fmt::formatFloat("###,###,###", v.UnitLotSize);
    const std::string count = fmt::formatFloat("###,###,###", eq.OrderLots);
    // A lot size above 1 names both numbers: 40 lots at a lot size of 12 gives "Order 40 lots of
    // 12 units.", while a lot size of 1 gives "Order 40 units.". The spaces belong to the
    // translated pieces, so a translation has to keep them.
    if (v.UnitLotSize > 1)
        v.OrderSentence = Tr(N_("Order ")) + count + Tr(N_(" lots of ")) + lots + Tr(N_(" units."));
    else
        v.OrderSentence = Tr(N_("Order ")) + count + Tr(N_(" units."));
    values_ = v;
}

namespace {

// The position is the key: the clipboard and print writers ask for these by index 0 to 7. Moving
// an entry puts the wrong caption beside a value in both outputs, and nothing fails to compile.
const char* const kEOQPrompts[] = {N_("Cost to &Write PO?:"),         N_("&Annual Units Used? (#):"),
                                   N_("Purcha&se Price?:"),           N_("P&rice is Per # of Units?:"),
                                   N_("A&nnual Interest Rate?:"),     N_("P&er Unit Carrying Cost:"),
                                   N_("Economic Ordering Quantity:"), N_("Price Per Unit:")};

std::string EOQPrompt(int i)
{
    // The table holds texts marked with N_, so the translation has to happen here, before
    // CaptionText turns the prompt into a label.
    return Label(Tr(kEOQPrompts[i]));
}

}  // namespace

// Writes the values as they stand and does not calculate, so Calculate has to run first for the
// results and the order sentence to match the inputs.
std::string TbufEOQ::ClipboardText() const
{
    const TEOQValues& v = values_;
    std::string out = title_ + "\r\n\r\n";
    out += fmt::format("%-35s %16.2m\r\n", {EOQPrompt(0), v.CostToWrite});
    out += fmt::format("%-35s %16.2n\r\n", {EOQPrompt(1), static_cast<long double>(v.AnnualUnits)});
    out += fmt::format("%-35s %16.2m\r\n", {EOQPrompt(2), v.Price});
    out += fmt::format("%-35s %16d\r\n", {EOQPrompt(3), static_cast<long long>(v.UnitLotSize)});
    // The rate takes 15 columns and the percent sign one more, which keeps its right edge level
    // with the 16-column values of the other lines.
    out += fmt::format("%-35s %15.2f%1s\r\n", {EOQPrompt(4), static_cast<long double>(v.Rate), "%"});
    out += fmt::format("%-35s %16.2m\r\n", {EOQPrompt(5), v.CarryingCost});
    out += fmt::format("%-35s %16.2n\r\n", {EOQPrompt(6), v.EOQ});
    out += fmt::format("%-35s %16.2m\r\n", {EOQPrompt(7), v.UnitPrice});
    out += fmt::format("\r\n%40s", {v.OrderSentence});
    return out;
}

print::PageDocument TbufEOQ::PrintPages(const TDepPrintSettings& ps) const
{
    return DepPages(ps, 0, [&](print::PageWriter& w) { WriteReport(w, ps.FontName, ps.FontSize); });
}

// Prints the same eight lines as ClipboardText, with tabs between the columns in place of line
// ends in the text. A line added to one belongs in the other as well.
void TbufEOQ::WriteReport(print::PageWriter& writer, const std::string& fontName, int fontSize) const
{
    const TEOQValues& v = values_;
    DepReportOn(writer, fontName, fontSize, title_, 1.5, 1.0, [&](print::PageWriter& w, auto&& line) {
        line(fmt::format("\t%-35s\t%16.2m", {EOQPrompt(0), v.CostToWrite}));
        line(fmt::format("\t%-35s\t%16.2n", {EOQPrompt(1), static_cast<long double>(v.AnnualUnits)}));
        line(fmt::format("\t%-35s\t%16.2m", {EOQPrompt(2), v.Price}));
        line(fmt::format("\t%-35s\t%16d", {EOQPrompt(3), static_cast<long long>(v.UnitLotSize)}));
        line(fmt::format("\t%-35s\t%15.2f%1s", {EOQPrompt(4), static_cast<long double>(v.Rate), "%"}));
        line(fmt::format("\t%-35s\t%16.2m", {EOQPrompt(5), v.CarryingCost}));
        line(fmt::format("\t%-35s\t%16.2n", {EOQPrompt(6), v.EOQ}));
        line(fmt::format("\t%-35s\t%16.2m", {EOQPrompt(7), v.UnitPrice}));
        w.newLine();
        line(fmt::format("\t%35s ", {v.OrderSentence}));
    });
}

// Stores the five inputs and none of the results, so a restored calculation needs Calculate before
// its results can be shown. The key names are repeated in LoadLastCalc and must stay the same in
// both, or a stored value is no longer found.
void TbufEOQ::SaveLastCalc(TAppInfoXML& store) const
{
    const std::string sec = Section();
    store.WriteFloat(sec, "CostToWriteText", static_cast<double>(values_.CostToWrite));
    store.WriteFloat(sec, "AnnualUnitsText", values_.AnnualUnits);
    store.WriteFloat(sec, "PriceText", static_cast<double>(values_.Price));
    store.WriteInteger(sec, "UnitLotSizeText", values_.UnitLotSize);
    store.WriteFloat(sec, "lRateText", values_.Rate);
}

void TbufEOQ::LoadLastCalc(TAppInfoXML& store)
{
    const std::string sec = Section();
    // Starts from the current values and assigns them back in one step at the end, so a raise
    // during reading leaves values_ unchanged.
    TEOQValues v = values_;
    ReadStoredNumber(store, sec, "CostToWriteText", v.CostToWrite);
    ReadStoredNumber(store, sec, "AnnualUnitsText", v.AnnualUnits, {-1e30, 1e30});
    ReadStoredNumber(store, sec, "PriceText", v.Price);
    ReadStoredNumber(store, sec, "UnitLotSizeText", v.UnitLotSize);
    ReadStoredNumber(store, sec, "lRateText", v.Rate, {-1e30, 1e30});
    values_ = v;
}

// ---------------------------------------------------------------------------------------------------------
namespace {

// Annual consumer price index inflation, 1960 to 2002, in percent; later years are 0 until the user types
// them. Held as single floats, as the rates were published to one decimal.
const float kCPI[] = {1.6f, 1.0f, 1.1f, 1.2f, 1.3f,  1.7f,  2.9f,  2.9f, 4.2f, 5.4f, 5.9f, 4.3f, 3.3f, 6.2f, 11.0f,
                      9.1f, 5.8f, 6.5f, 7.6f, 11.5f, 13.5f, 10.4f, 6.1f, 3.2f, 4.3f, 3.6f, 1.9f, 3.7f, 4.1f, 4.8f,
                      5.4f, 4.2f, 3.0f, 3.0f, 2.6f,  2.5f,  3.3f,  1.7f, 1.6f, 2.7f, 3.4f, 1.6f, 2.4f};

// The bounds are exclusive: -99.9 passes, while -100 is refused because prices falling by the
// whole 100 % would leave a factor of 0 for that year. NaN and the infinities fail the first test.
bool GoodRate(double rate)
{
    return std::isfinite(rate) && rate > -100 && rate < 1e6;
}

}  // namespace

// Derived from the length of kCPI: 43 rates starting in 1960 end in 2002. Adding a rate to the
// array moves this year, the default span and the years marked as entered along with it.
int32_t TbufPurchasingPower::LastBuiltInYear() { return kFirstTableYear + static_cast<int32_t>(std::size(kCPI)) - 1; }

TbufPurchasingPower::TbufPurchasingPower(int32_t currentYear)
{
    // The span and the table are set up separately; ResetToCPI can therefore be called later to
    // restore the rates without touching the amount or the years.
    InitTransferRec(currentYear);
    ResetToCPI();
}

void TbufPurchasingPower::ResetToCPI()
{
    // Both vectors are rebuilt with one element for each table year, in ascending order. The other
    // methods rely on this: they index with year - kFirstTableYear, and ClipboardText stops at the
    // first year past the span.
    rates_.clear();
    entered_.clear();
    for (int32_t year = kFirstTableYear; year <= kLastTableYear; ++year) {
        const std::size_t i = static_cast<std::size_t>(year - kFirstTableYear);
        rates_.push_back({year, i < std::size(kCPI) ? static_cast<double>(kCPI[i]) : 0.0});
        // A year past the built-in rates holds 0 but is marked as not entered. That mark is what
        // lets Calculate tell a gap from a real inflation rate of 0 %.
        entered_.push_back(i < std::size(kCPI));
    }
}

bool TbufPurchasingPower::SetRate(int32_t year, double rate)
{
    // A refused year or rate returns false and changes nothing. The year test also protects the
    // two index operations below.
    if (year < kFirstTableYear || year > kLastTableYear || !GoodRate(rate))
        return false;
    rates_[static_cast<std::size_t>(year - kFirstTableYear)].Rate = rate;
    // Typing 0 counts as entering a rate, so the year no longer appears among the missing ones.
    entered_[static_cast<std::size_t>(year - kFirstTableYear)] = true;
    return true;
}

bool TbufPurchasingPower::RateEntered(int32_t year) const
{
    // The range tests come first because && stops there: a year outside the table answers false
    // without indexing entered_.
    return year >= kFirstTableYear && year <= kLastTableYear && entered_[static_cast<std::size_t>(year - kFirstTableYear)];
}

void TbufPurchasingPower::ClearRates()
{
    // The span is cut to the table, since a loaded document may hold years outside it. With a
    // table from 1960, a span of 1950 to 1970 clears 1960 to 1970; a span wholly outside, or a
    // reversed one, makes the loop run zero times.
    const int32_t first = std::max(values_.FirstYear, kFirstTableYear);
    const int32_t last = std::min(values_.LastYear, kLastTableYear);
    for (int32_t year = first; year <= last; ++year)
        SetRate(year, 0);
}

// Sets the last complete year before currentYear, held back to the built-in rates: 2024 gives
// min(2023, 2002) = 2002, and 1990 gives 1989. The clamp keeps the result from falling before the
// first table year. The amount and results return to their defaults, and the rates are left alone.
void TbufPurchasingPower::InitTransferRec(int32_t currentYear)
{
    values_ = {};
    values_.FirstYear = kFirstTableYear;
    // A span past the built-in rates would be calculated on rates nobody entered.
    values_.LastYear = std::clamp(std::min(currentYear - 1, LastBuiltInYear()), kFirstTableYear, kLastTableYear);
}

// Replaces the two years and nothing else; the amount and any earlier results stay. The years are
// not checked here, that is left to checkSpan when Calculate runs.
void TbufPurchasingPower::LocalDefaults()
{
    values_.FirstYear = options_.DefaultFirstYear;
    values_.LastYear = options_.DefaultLastYear;
}

void TbufPurchasingPower::SaveOptions(TAppInfoXML& store) const
{
    const std::string sec = Section();
    WriteStartSwitches(store, sec, options_);
    store.WriteInteger(sec, "DefaultDefaultFirstYearText", options_.DefaultFirstYear);
    store.WriteInteger(sec, "DefaultDefaultLastYearText", options_.DefaultLastYear);
}

void TbufPurchasingPower::LoadOptions(TAppInfoXML& store)
{
    const std::string sec = Section();
    // The pointers in the loop below point into this copy, and options_ takes the whole of it at
    // the end.
    TPurPwrOptions o = options_;
    ReadStartSwitches(store, sec, o);
    // A stored year outside the table is not taken.
    for (auto [key, year] : {std::pair{"DefaultDefaultFirstYearText", &o.DefaultFirstYear},
                             std::pair{"DefaultDefaultLastYearText", &o.DefaultLastYear}}) {
        // The current option is the fallback for a key that is not stored. The value stays an int
        // until it has been checked: 70000 cast straight to int16_t would turn into 4464, a number
        // that no longer shows where it came from. A stored 0 is accepted beside the table years.
        const int v = store.ReadInteger(sec, key, *year);
        if (v == 0 || StoredNumberFits<int16_t>(v, {kFirstTableYear, kLastTableYear}))
            *year = static_cast<int16_t>(v);
    }
    options_ = o;
}

// Once this returns, kFirstTableYear <= FirstYear <= LastYear <= kLastTableYear holds, and both
// years can index rates_ directly. Error 603 stands for a span starting before the table, 602 for
// one that is reversed or runs past its end.
void TbufPurchasingPower::checkSpan() const
{
    if (values_.FirstYear < kFirstTableYear)
        RaiseGeneralBusinessError(603);
    if (values_.LastYear < values_.FirstYear || values_.LastYear > kLastTableYear)
        RaiseGeneralBusinessError(602);
}

void TbufPurchasingPower::Calculate()
{
    // Has to come before the loop and the iterator arithmetic below, which take the span as lying
    // inside the table.
    checkSpan();
    if (!std::isfinite(values_.PV))
        RaiseGeneralBusinessError(605);
    // Years without a rate are named, never taken as 0 %: "2003-2024", "2010, 2012-2013".
    std::string missing;
    for (int32_t year = values_.FirstYear; year <= values_.LastYear; ++year) {
        if (RateEntered(year))
            continue;
        // Extends the gap to its last year and then moves the loop there, so each gap is listed
        // once. For a span of 2000 to 2005 with nothing entered after 2002, year stops at 2003,
        // end runs to 2005, and the text becomes "2003-2005"; a gap of one year is written as that
        // year alone.
        int32_t end = year;
        while (end < values_.LastYear && !RateEntered(end + 1))
            ++end;
        missing += (missing.empty() ? "" : ", ") + std::to_string(year) + (end > year ? "-" + std::to_string(end) : "");
        year = end;
    }
    // The separate code matters to LoadFile, which recognises this refusal by it and gives the
    // document a second try.
    if (!missing.empty())
        throw EGeneralBusinessException(
            kNoRateEntered, fmt::format(Tr(N_("No inflation rate has been entered for %s.\nPlease enter the rate "
                                                "of each year in the table (0 included) before calculating.")),
                                        {missing}));
    // Copies the rows of the span with both ends included: 1990 to 1995 starts at offset 30 and
    // takes 1995 - 1990 + 1 = 6 rows.
    const auto from = rates_.begin() + (values_.FirstYear - kFirstTableYear);
    const std::vector<TPurchasePowerRecord> span(from, from + (values_.LastYear - values_.FirstYear + 1));
    TequPurPower eq;
    eq.Calculate(span, values_.PV);
    // The results are stored after the equations have returned. A refusal further up leaves the
    // old results in place, so LoadFile has to clear them itself.
    values_.EqualValue = static_cast<double>(eq.InflatedCost);
    values_.ActualValue = static_cast<double>(eq.PurchasingPower);
}

namespace {

// Indexes 0 to 2 are the inputs and 3 and 4 the results; the clipboard and print writers use these
// positions.
const char* const kPurPwrPrompts[] = {N_("&Initial Amount:"), N_("&First Year (yyyy):"), N_("Last Ye&ar (yyyy):"),
                                      N_("&Value Equal to Initial Amount:"), N_("&Actual Value of Initial Amount:")};

std::string PurPwrPrompt(int i)
{
    return Label(Tr(kPurPwrPrompts[i]));
}

}  // namespace

std::string TbufPurchasingPower::ClipboardText() const
{
    const TPurPwrValues& v = values_;
    std::string out = title_ + "\r\n\r\n";
    out += fmt::format("%-33s %16.2m\r\n", {PurPwrPrompt(0), static_cast<long double>(v.PV)});
    out += fmt::format("%-33s %16d\r\n", {PurPwrPrompt(1), static_cast<long long>(v.FirstYear)});
    out += fmt::format("%-33s %16d\r\n\r\n", {PurPwrPrompt(2), static_cast<long long>(v.LastYear)});
    out += fmt::format("%-33s %16s\r\n", {Tr(N_("Year")), Tr(N_("CPI (%)"))});
    // Leaving the loop at the first year past the span is correct because rates_ is kept in
    // ascending order of year.
    for (const TPurchasePowerRecord& r : rates_) {
        if (r.Year > v.LastYear)
            break;
        if (r.Year >= v.FirstYear)
            out += fmt::format("%-33d %16.1f\r\n", {static_cast<long long>(r.Year), static_cast<long double>(r.Rate)});
    }
    out += fmt::format("\r\n%-33s %16.2m\r\n", {PurPwrPrompt(3), static_cast<long double>(v.EqualValue)});
    out += fmt::format("%-33s %16.2m\r\n", {PurPwrPrompt(4), static_cast<long double>(v.ActualValue)});
    return out;
}

print::PageDocument TbufPurchasingPower::PrintPages(const TDepPrintSettings& ps) const
{
    return DepPages(ps, 0, [&](print::PageWriter& w) { WriteReport(w, ps.FontName, ps.FontSize); });
}

void TbufPurchasingPower::WriteReport(print::PageWriter& writer, const std::string& fontName, int fontSize) const
{
    const TPurPwrValues& v = values_;
    DepReportOn(writer, fontName, fontSize, title_, 1.0, 1.0, [&](print::PageWriter& w, auto&& line) {
        line(fmt::format("\t%-24s\t%16.2m", {PurPwrPrompt(0), static_cast<long double>(v.PV)}));
        line(fmt::format("\t%-24s\t%16d", {PurPwrPrompt(1), static_cast<long long>(v.FirstYear)}));
        line(fmt::format("\t%-24s\t%16d", {PurPwrPrompt(2), static_cast<long long>(v.LastYear)}));
        w.newLine(2);
        // The rate table: one to three year/rate pairs a line, as many lines as the page holds.
        std::vector<TPurchasePowerRecord> shown;
        for (const TPurchasePowerRecord& r : rates_)
            if (r.Year >= v.FirstYear && r.Year <= v.LastYear)
                shown.push_back(r);
        const int n = static_cast<int>(shown.size());
        // Holds back eight lines for the headings and the closing results. The lower bound of 1
        // keeps the division below from dividing by zero when the page is nearly full.
        int rows = std::max(1, w.linesLeft() - 8);
        int pairs = 1;
        if (n > rows) {
            // Rounds up to the number of pairs that fits the table on this page: 43 years with 20
            // rows give (43 + 19) / 20 = 3. Three is the most a line takes; a longer table runs on
            // to further pages.
            pairs = std::min(3, (n + rows - 1) / rows);
            rows = (n + pairs - 1) / pairs;
        }
        constexpr double kPair = 1.6, kGap = 0.15;
        // Each pair starts one pitch of x0 + kPair after the one before. Two pairs begin at 1.9
        // and 1.9 + 3.5 = 5.4; for three, the width left over is shared out so that the gaps
        // between pairs equal the left margin x0.
        const double x0 = pairs == 1 ? 3.36 : pairs == 2 ? 1.9 : (w.pageWidth() - 0.2 - pairs * kPair) / (pairs + 1);
        // Kept as a lambda because the headings are needed again at the top of each continuation
        // page, at the same positions as the columns.
        auto headings = [&] {
            w.bold(true);
            for (int c = 0; c < pairs; ++c) {
                w.left(fmt::format("%5s", {Tr(N_("Year"))}), (x0 + kPair) * c + x0);
                w.left(fmt::format("%7s", {Tr(N_("Rate"))}), w.x() + kGap);
            }
            w.bold(false);
            w.newLine();
        };
        headings();
        for (int i = 0; i < n; ++i) {
            // Years run across the line and then down: with three pairs, the first line holds the
            // first three years of the span.
            const int c = i % pairs;
            w.left(fmt::format("%5d", {static_cast<long long>(shown[i].Year)}), (x0 + kPair) * c + x0);
            w.left(fmt::format("%7.1f", {static_cast<long double>(shown[i].Rate)}), w.x() + kGap);
            // The second condition closes a last line that is not full, so the results below do
            // not land beside it.
            if (c == pairs - 1 || i == n - 1)
                w.newLine();
            // Breaks after a complete line and while years remain. Without the first test a line
            // would be split between pages; without the second, headings could stand on a new page
            // with no years under them.
            if (w.linesLeft() <= 3 && i < n - 1 && c == pairs - 1) {
                w.newPage();
                w.newLine(6);
                headings();
            }
        }
        w.newLine(2);
        line(fmt::format("\t%-24s\t%16.2m", {PurPwrPrompt(3), static_cast<long double>(v.EqualValue)}));
        line(fmt::format("\t%-24s\t%16.2m", {PurPwrPrompt(4), static_cast<long double>(v.ActualValue)}));
        line(fmt::format("\t%-24s\t%16d", {Tr(N_("Years:")), static_cast<long long>(v.LastYear - v.FirstYear + 1)}));
    });
}

// Writes the whole rate table, not just the span. The entered_ marks are not passed on, which is
// why LoadFile has to work them out again.
void TbufPurchasingPower::SaveFile(const std::string& fileName) const
{
    TTlyraFileReadWrite files;
    files.SavePurchasePower(
        fileName, {values_.PV, values_.FirstYear, values_.LastYear, values_.EqualValue, values_.ActualValue}, rates_);
}

void TbufPurchasingPower::LoadFile(const std::string& fileName)
{
    TTlyraFileReadWrite files;
    TcalcPurPwrTransferClass x{values_.PV, values_.FirstYear, values_.LastYear, values_.EqualValue,
                               values_.ActualValue};
    // The file's rows in the order it holds them; an entry still marked unread was not in the file.
    constexpr int32_t kUnread = INT32_MIN;
    std::vector<TPurchasePowerRecord> read(rates_.size(), TPurchasePowerRecord{kUnread, 0});
    // The second reader is tried when the first one returns false; error 601 follows when neither
    // takes the file. Up to the assignment of values_ further down, this buffer is unchanged, so a
    // refused file leaves the open document intact.
    if (!files.LoadPurchasePower(fileName, x, read) && !LoadPurchasePowerRecordFile(fileName, x, read))
        RaiseGeneralBusinessError(601);
    // Each row sets its own year, once; the years a document leaves out keep the built-in rates.
    TbufPurchasingPower builtIn;
    // A fresh buffer supplies the starting rates, so rates typed into the current document do not
    // leak into the loaded one.
    std::vector<TPurchasePowerRecord> rates = builtIn.rates_;
    std::vector<bool> given(rates.size(), false);
    const auto heldYear = [](int32_t year) { return year >= 0 && year <= kLastYearHeld; };
    // The span is held to the wider heldYear range, not to the table: a document whose years lie
    // outside the table still opens, and checkSpan refuses it at calculation.
    bool sound = read.size() == rates.size() && std::isfinite(x.InitialAmount) && heldYear(x.FirstYear) &&
                 heldYear(x.LastYear);
    for (std::size_t i = 0; sound && i < read.size(); ++i) {
        if (read[i].Year == kUnread)
            continue;
        // Widened to 64 bits before subtracting, since a year near the lower end of int32_t would
        // overflow in 32 bits.
        const int64_t at = static_cast<int64_t>(read[i].Year) - kFirstTableYear;
        // Refuses the whole file when a row lies outside the table, repeats a year already given,
        // or holds a rate that SetRate would not accept.
        sound = at >= 0 && at < static_cast<int64_t>(rates.size()) && !given[static_cast<std::size_t>(at)] &&
                GoodRate(read[i].Rate);
        if (sound) {
            given[static_cast<std::size_t>(at)] = true;
            rates[static_cast<std::size_t>(at)].Rate = read[i].Rate;
        }
    }
    if (!sound)
        RaiseGeneralBusinessError(601);
    TPurPwrValues v{x.InitialAmount, x.FirstYear, x.LastYear, x.EqualValue, x.ActualValue};
    // From here on the document is replaced. Everything that can refuse the file as unreadable has
    // already been checked.
    values_ = v;
    rates_ = std::move(rates);
    // Rebuilds the marks from what can be known: built-in years count as entered, later ones when
    // their rate is not 0. A 2005 rate of 3.4 is entered, a 2005 rate of 0 is doubtful and is
    // settled below.
    for (std::size_t i = 0; i < rates_.size(); ++i)
        entered_[i] = rates_[i].Year <= LastBuiltInYear() || rates_[i].Rate != 0;
    // The results are those of the span and rates read, not what the file claims. A span the calculation
    // refuses (years left without a rate, a first year before the table) is the user's to mend: it opens
    // unsolved, and Calc says why.
    const auto refusal = [this]() -> std::optional<int> {
        // Turns a coded refusal into its code, so the caller can tell a missing rate from a bad
        // span. Other exceptions pass through.
        try {
            Calculate();
            return std::nullopt;
        } catch (const ECodedException& e) {
            return e.Code();
        }
    };
    const std::optional<int> refused = refusal();
    if (!refused)
        return;
    if (*refused == kNoRateEntered) {
        // A file keeps no mark of a rate entered as 0 %. Where the document's own results are what its rows
        // give with those zeros taken as entered, the window calculated them so ("Clear inflation rates" then
        // Calc): they were entered, and the document opens as it was saved.
        const std::vector<bool> unmarked = entered_;
        // Marks the rows the file really held. Unread entries carry INT32_MIN and fall outside the
        // span, and the index is valid because a missing-rate refusal means checkSpan had already
        // passed. A year absent from the file stays unentered and is refused again.
        for (const TPurchasePowerRecord& row : read)
            if (row.Year >= values_.FirstYear && row.Year <= values_.LastYear)
                entered_[static_cast<std::size_t>(row.Year - kFirstTableYear)] = true;
        // Half a cent of tolerance absorbs the rounding of stored results: 100.004 matches 100.00,
        // while 100.01 does not.
        const auto sameCents = [](double a, double b) { return std::fabs(a - b) < 0.005; };
        // The order of the tests counts: refusal() runs Calculate, which fills values_ with the
        // new results that the two comparisons then set against those in the file.
        if (!refusal() && sameCents(values_.EqualValue, x.EqualValue) && sameCents(values_.ActualValue, x.ActualValue))
            return;
        // The zeros could not be confirmed as entered, so the years go back to being missing and
        // the next Calculate names them.
        entered_ = unmarked;
    }
    // Clears the results the file claimed, or those of the failed second try, so that none are
    // shown for a span that was not solved.
    values_.EqualValue = values_.ActualValue = 0;
}

// ---------------------------------------------------------------------------------------------------------
void TbufMarkupDiscount::Calculate()
{
    TMarkupValues v = values_;
    // NaN, the infinities and magnitudes above 1e300 are refused before the equations see them;
    // the limit stays under the largest double, about 1.8e308.
    for (long double x : {v.NetAmount, v.DiscountPct, v.MarkupPct, v.GrossAmount, v.Amount})
        if (!std::isfinite(x) || std::fabs(x) > 1e300L)
            RaiseGeneralBusinessError(605);
    TequMarkUpAndDiscount eq;
    // The percentages are narrowed to float, whose range ends near 3.4e38. Clamping first keeps
    // them finite: 1e40 goes in as 1e30.
    eq.SetInputs(v.NetAmount, static_cast<float>(std::clamp(v.DiscountPct, -1e30L, 1e30L)),
                 static_cast<float>(std::clamp(v.MarkupPct, -1e30L, 1e30L)), v.GrossAmount, v.Amount);
    eq.Calculate();
    // All five values go in and all five are taken back, so the equations decide which are
    // derived, and an input may come back changed.
    v.NetAmount = eq.NetAmount;
    v.GrossAmount = eq.GrossAmount;
    v.Amount = eq.AmountAdded;
    // Percentages go in as whole percents but come back as fractions: 0.25 is stored as 25.
    // Without the factor, the next Calculate would read it as a quarter of a percent.
    v.DiscountPct = static_cast<long double>(eq.Discount) * 100;
    v.MarkupPct = static_cast<long double>(eq.MarkUp) * 100;
    values_ = v;
}

namespace {

// This order is the one shown to the user and differs from the order of SetInputs; the writers
// pair each index with its value by hand.
const char* const kMarkupPrompts[] = {N_("&Net Amount?:"), N_("&Mark-up Percentage?:"),
                                      N_("&Amount Added/Subtracted?:"), N_("&Discount Percentage?:"),
                                      N_("&Gross Amount?:")};

}  // namespace

std::string TbufMarkupDiscount::ClipboardText() const
{
    const TMarkupValues& v = values_;
    std::string out = title_ + "\r\n\r\n";
    out += fmt::format("%-31s %16.2m\r\n", {Label(Tr(kMarkupPrompts[0])), v.NetAmount});
    out += fmt::format("%-31s %15.4f%1s\r\n", {Label(Tr(kMarkupPrompts[1])), v.MarkupPct, "%"});
    out += fmt::format("%-31s %16.2m\r\n", {Label(Tr(kMarkupPrompts[2])), v.Amount});
    out += fmt::format("%-31s %15.4f%1s\r\n", {Label(Tr(kMarkupPrompts[3])), v.DiscountPct, "%"});
    out += fmt::format("%-31s %16.2m\r\n", {Label(Tr(kMarkupPrompts[4])), v.GrossAmount});
    return out;
}

print::PageDocument TbufMarkupDiscount::PrintPages() const
{
    // Takes no print settings, unlike the buffers above, because the font is fixed.
    return DepPages(FixedFont(), 0, [&](print::PageWriter& w) { WriteReport(w); });
}

void TbufMarkupDiscount::WriteReport(print::PageWriter& writer) const
{
    const TMarkupValues& v = values_;
    const TDepPrintSettings font = FixedFont();
    DepReportOn(writer, font.FontName, font.FontSize, title_, 1.5, 1.0, [&](print::PageWriter&, auto&& line) {
        line(fmt::format("\t%-31s\t%16m", {Label(Tr(kMarkupPrompts[0])), v.NetAmount}));
        line(fmt::format("\t%-31s\t%15.4f%1s", {Label(Tr(kMarkupPrompts[1])), v.MarkupPct, "%"}));
        line(fmt::format("\t%-31s\t%16m", {Label(Tr(kMarkupPrompts[2])), v.Amount}));
        line(fmt::format("\t%-31s\t%15.4f%1s", {Label(Tr(kMarkupPrompts[3])), v.DiscountPct, "%"}));
        line(fmt::format("\t%-31s\t%16m", {Label(Tr(kMarkupPrompts[4])), v.GrossAmount}));
    });
}

void TbufMarkupDiscount::SaveLastCalc(TAppInfoXML& store) const
{
    const std::string sec = Section();
    // The key spellings, including the small m in "lmarkupPercentageText", are repeated in
    // LoadLastCalc and have to match it.
    store.WriteFloat(sec, "lNetAmountText", static_cast<double>(values_.NetAmount));
    store.WriteFloat(sec, "lDiscountPercentageText", static_cast<double>(values_.DiscountPct));
    store.WriteFloat(sec, "lmarkupPercentageText", static_cast<double>(values_.MarkupPct));
    store.WriteFloat(sec, "lGrossAmountText", static_cast<double>(values_.GrossAmount));
    store.WriteFloat(sec, "lAmountText", static_cast<double>(values_.Amount));
}

void TbufMarkupDiscount::LoadLastCalc(TAppInfoXML& store)
{
    const std::string sec = Section();
    // A reference, not a copy: each value read takes effect at once. No calculation follows, so
    // the five values return as they were stored.
    TMarkupValues& v = values_;
    ReadStoredNumber(store, sec, "lNetAmountText", v.NetAmount);
    ReadStoredNumber(store, sec, "lDiscountPercentageText", v.DiscountPct);
    ReadStoredNumber(store, sec, "lmarkupPercentageText", v.MarkupPct);
    ReadStoredNumber(store, sec, "lGrossAmountText", v.GrossAmount);
    ReadStoredNumber(store, sec, "lAmountText", v.Amount);
}

// ---------------------------------------------------------------------------------------------------------
namespace {

// Built by multiplying because C++ has no literal this large: 10^20 is beyond 64 bits, which end
// near 1.8 * 10^19.
const unsigned __int128 kTwentyDigits = [] {
    unsigned __int128 v = 1;
    for (int i = 0; i < 20; ++i)
        v *= 10;
    return v;
}();

}  // namespace

// Multiplies the r highest factors: n = 5, r = 3 gives 3 * 4 * 5 = 60, and r = 0 skips the loop
// and gives 1. On false, count is left untouched.
bool ExactPermutations(int n, int r, unsigned __int128& count)
{
    if (n < 0 || r < 0 || r > n)
        return false;
    unsigned __int128 p = 1;
    for (int k = n - r + 1; k <= n; ++k) {
        p *= static_cast<unsigned>(k);
        // Tested after each factor, so the product stays below 10^20 before the next one and 128
        // bits cannot overflow for the sizes Calculate allows. The factors are at least 1, so a
        // product past the limit would not come back under it.
        if (p >= kTwentyDigits)
            return false;
    }
    count = p;
    return true;
}

bool ExactCombinations(int n, int r, unsigned __int128& count)
{
    if (n < 0 || r < 0 || r > n)
        return false;
    // Choosing r elements equals leaving out n - r, so the smaller of the two saves steps: 3 of 5
    // is worked out as 2 of 5.
    r = std::min(r, n - r);
    // c(n, k) = c(n, k - 1) * (n - k + 1) / k stays whole at every step; 128 bits hold the product of a
    // 20-digit count and a factor up to 127.
    unsigned __int128 c = 1;
    for (int k = 1; k <= r; ++k) {
        // Multiply before dividing, or the integer division would drop a remainder. For 5 and r =
        // 2 the steps are 1 * 4 / 1 = 4 and 4 * 5 / 2 = 10; after step k, c is the count of k out
        // of n - r + k, which is whole and never shrinks.
        c = c * static_cast<unsigned>(n - r + k) / static_cast<unsigned>(k);
        if (c >= kTwentyDigits)
            return false;
    }
    count = c;
    return true;
}

std::string CountText(unsigned __int128 count)
{
    std::string out;
    // The digits come out from the lowest up and are inserted at the front. Testing at the end of
    // the loop makes a count of 0 come out as "0", not as an empty text.
    do {
        out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(count % 10)));
        count /= 10;
    } while (count > 0);
    return out;
}

namespace {

// Beyond 20 digits: the count from logarithms in extended precision, shown to 15 significant digits.
long double LogCount(int n, int r, bool combinations)
{
    // lgamma(n + 1) is the logarithm of n!, so the subtraction stands for a division: 5 and 3 give
    // ln 120 - ln 2 = ln 60, and taking off ln 6 for combinations leaves ln 10. Working in
    // logarithms avoids the huge factorials.
    long double v = std::lgamma(static_cast<long double>(n) + 1) - std::lgamma(static_cast<long double>(n - r) + 1);
    if (combinations)
        v -= std::lgamma(static_cast<long double>(r) + 1);
    return std::exp(v);
}

}  // namespace

void TbufPermutationsCombinations::Calculate()
{
    TPerCombValues v = values_;
    // An empty or zero size gets the general input error, before the range check can answer with
    // its own message.
    if (v.Subset == 0 || v.Universe == 0)
        RaiseGeneralBusinessError(605);
    // Sizes are refused, never wrapped, outside what the calculator's edits hold.
    if (v.Subset < 1 || v.Subset > kMaxSize || v.Universe < 1 || v.Universe > kMaxSize)
        throw ECodedException(0, CommonText(TCommonText::MsgNotInRange));
    // Checked after the range, since the exact counts return false for a subset larger than the
    // universe and LogCount would then be asked for a meaningless value.
    if (v.Subset > v.Universe)
        throw EGeneralBusinessException(0, _("Subset Value can not be greater than Universe Value"));
    unsigned __int128 exact = 0;
    std::string perm, comb;
    // Each count chooses its own path. For 15 out of 30 the permutations are about 2.03 * 10^20
    // and go through the logarithms, while the combinations, 155117520, stay exact.
    if (ExactPermutations(v.Universe, v.Subset, exact)) {
        v.Permutations = static_cast<long double>(exact);
        // The text is made from the integer, not from the long double, so a 20-digit count shows
        // every digit whatever the floating-point type can hold.
        perm = CountText(exact);
    } else {
        v.Permutations = LogCount(v.Universe, v.Subset, false);
        perm = fmt::format("%g", {v.Permutations});
    }
    if (ExactCombinations(v.Universe, v.Subset, exact)) {
        v.Combinations = static_cast<long double>(exact);
        comb = CountText(exact);
    } else {
        v.Combinations = LogCount(v.Universe, v.Subset, true);
        comb = fmt::format("%g", {v.Combinations});
    }
    // Numbers and texts are replaced together at the end, so a refused input leaves the previous
    // result complete.
    values_ = v;
    permutationsText_ = perm;
    combinationsText_ = comb;
}

namespace {

const char* const kPerCombPrompts[] = {N_("E&lements in Subset?:"), N_("&From Universe of all Elements?:"),
                                       N_("Number of Combinations:"), N_("Number of Permutations:")};

}  // namespace

// Uses the texts kept by Calculate in place of the numeric members; formatting those again could
// lose digits of an exact count.
std::string TbufPermutationsCombinations::ClipboardText() const
{
    std::string out = title_ + "\r\n\r\n";
    out += fmt::format("%-31s %16d\r\n", {Label(Tr(kPerCombPrompts[0])), static_cast<long long>(values_.Subset)});
    out += fmt::format("%-31s %16d\r\n", {Label(Tr(kPerCombPrompts[1])), static_cast<long long>(values_.Universe)});
    out += fmt::format("%-31s %16s\r\n", {Label(Tr(kPerCombPrompts[2])), combinationsText_});
    out += fmt::format("%-31s %16s\r\n", {Label(Tr(kPerCombPrompts[3])), permutationsText_});
    return out;
}

print::PageDocument TbufPermutationsCombinations::PrintPages() const
{
    return DepPages(FixedFont(), 0, [&](print::PageWriter& w) { WriteReport(w); });
}

void TbufPermutationsCombinations::WriteReport(print::PageWriter& writer) const
{
    const TDepPrintSettings font = FixedFont();
    DepReportOn(writer, font.FontName, font.FontSize, title_, 1.5, 1.0, [&](print::PageWriter& w, auto&& line) {
        // Combinations are printed before permutations, as on the clipboard, although Calculate
        // works them out the other way round.
        line(fmt::format("\t%-31s\t%16d", {Label(Tr(kPerCombPrompts[0])), static_cast<long long>(values_.Subset)}));
        line(fmt::format("\t%-31s\t%16d", {Label(Tr(kPerCombPrompts[1])), static_cast<long long>(values_.Universe)}));
        w.newLine();
        line(fmt::format("\t%-31s\t%16s", {Label(Tr(kPerCombPrompts[2])), combinationsText_}));
        line(fmt::format("\t%-31s\t%16s", {Label(Tr(kPerCombPrompts[3])), permutationsText_}));
    });
}

void TbufPermutationsCombinations::SaveLastCalc(TAppInfoXML& store) const
{
    const std::string sec = Section();
    store.WriteInteger(sec, "SubsetText", values_.Subset);
    store.WriteInteger(sec, "UniverseText", values_.Universe);
    // The cast cannot overflow: with sizes up to 127, the largest count is 127!, about 3 * 10^213,
    // well inside a double.
    store.WriteFloat(sec, "PermutationText", static_cast<double>(values_.Permutations));
    store.WriteFloat(sec, "CombinationText", static_cast<double>(values_.Combinations));
}

void TbufPermutationsCombinations::LoadLastCalc(TAppInfoXML& store)
{
    const std::string sec = Section();
    // A stored size outside 1-127 is not taken (it is never wrapped into range).
    ReadStoredNumber(store, sec, "SubsetText", values_.Subset, {0, kMaxSize});
    // The lower limit lets a stored 0 through, which Calculate then answers with error 605. The
    // sizes alone are read back; the counts and their texts need a new Calculate.
    ReadStoredNumber(store, sec, "UniverseText", values_.Universe, {0, kMaxSize});
}
