/*
 * Works out the internal rate of return or the net present value of a list of cash flows, and
 * carries inputs and results to and from settings, documents, the clipboard, paper and
 * comma-separated files. Everything shares CashFlows, whose entry 0 is the initial amount and
 * whose later entries are the periods. The list has to be filled before Calculate, which may turn
 * the initial amount negative, solves through Equation and copies the totals into TransferRec. The
 * output methods only read TransferRec and CashFlows, so they show the last calculation or the
 * document last taken. Reading a document is split in two: ReadDocument checks it into a separate
 * value, and SetTransferRec then takes it over.
 */
#include "calculators/investment/cash_flows_buffers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/common_types.h"
#include "core/copy_texts.h"
#include "core/finance_equations.h"
#include "core/masks_unit.h"
#include "documents/calculator_rows.h"
#include "documents/record_files.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/intl.h"
#include "platform/page_writer.h"
#include "shell/app_info_xml.h"
#include "shell/window_utils.h"
#include "shell/stored_number.h"

namespace {

namespace text = platform::text;

using copy_texts::WithoutAmpersand;

std::string LongDate(TDateTime date, const text::FormatSettings& f) { return copy_texts::DisplayDate(date, f); }
std::string ShortDate(TDateTime date, const text::FormatSettings& f) {
    return copy_texts::DisplayDate(date, f, false);
}

// The table is indexed by the 1-based frequency itself, whereas FrequencyName subtracts 1 for its
// names. A frequency beyond the table, or one with no positive entry there, counts as 12, so Solve
// and Calculate have a divisor above 0.
int PeriodsPerYearOf(std::uint8_t freqIndex) {
    const int p = freqIndex < PeriodsPerYearTable.size() ? PeriodsPerYearTable[freqIndex] : 0;
    return p > 0 ? p : 12;
}

// A 1-based frequency read from a document or the settings: anything outside 1-11 keeps the current one.
std::uint8_t CheckedFrequency(long long value, std::uint8_t current) {
    // The range is tested on the wide value before the cast: 257 cast first would turn into 1 and
    // pass.
    return value >= 1 && value <= 11 ? static_cast<std::uint8_t>(value) : current;
}

TDateTime Today() { return TodayDate(); }

}  // namespace

// ---- shared ----

TbufCashFlowsBase::TbufCashFlowsBase() : Settings(AppInfo.get()) {}

void TbufCashFlowsBase::AddCashFlow(bool ClearFirst, const std::string& Description, TDateTime Date,
                                    long double Amount) {
    // The call for the initial amount passes true and so begins a new list; the calls for the
    // periods pass false and append in the order made.
    if (ClearFirst) CashFlows.clear();
    CashFlows.emplace_back(Date, Amount, Description);
}

// Index is 1-based here, so GetCashFlow(1) is the initial amount, and an index outside the list
// gives null. The pointer is into the vector: adding, clearing or sorting flows makes it stale or
// lets it show another flow.
const TCashFlowClass* TbufCashFlowsBase::GetCashFlow(int Index) const {
    if (Index < 1 || Index > GetCashFlowCount()) return nullptr;
    return &CashFlows[static_cast<size_t>(Index - 1)];
}

// This getter and the two after it count from 0, unlike GetCashFlow, and raise error 414 for an
// index outside the list instead of returning an empty value.
double TbufCashFlowsBase::GetCashFlowAmount(int Index) const {
    if (Index < 0 || Index >= GetCashFlowCount()) RaiseFinanceError(414);
    return static_cast<double>(CashFlows[static_cast<size_t>(Index)].Amount);
}

std::string TbufCashFlowsBase::GetCashFlowDescription(int Index) const {
    if (Index < 0 || Index >= GetCashFlowCount()) RaiseFinanceError(414);
    return CashFlows[static_cast<size_t>(Index)].Description;
}

TDateTime TbufCashFlowsBase::GetCashFlowDate(int Index) const {
    if (Index < 0 || Index >= GetCashFlowCount()) RaiseFinanceError(414);
    return CashFlows[static_cast<size_t>(Index)].Date;
}

void TbufCashFlowsBase::SortCashFlows() {
    // An empty list has no begin() + 1 to sort from, and a single entry is the initial amount
    // alone.
    if (CashFlows.size() < 2) return;
    // Entry 0 is the initial amount the window holds apart from its rows: only the rows' flows move.
    std::sort(CashFlows.begin() + 1, CashFlows.end(), [](const TCashFlowClass& a, const TCashFlowClass& b) {
        // Times of day are dropped, so flows on the same day are ordered by description. Flows
        // equal in both may change places, since std::sort does not keep the order of equals.
        const double da = std::floor(a.Date), db = std::floor(b.Date);
        if (da != db) return da < db;
        return a.Description < b.Description;  // bytes: capitals before small letters
    });
}

std::string TbufCashFlowsBase::FrequencyName() const {
    // For a FreqIndex of 0 the subtraction wraps to a huge index; the FreqIndex >= 1 test below
    // turns that case into an empty name.
    const size_t i = static_cast<size_t>(FreqIndex) - 1;
    if (FreqIndex >= 1 && i < PaymentFrequencyNames.size()) return PaymentFrequencyNames[i];
    return {};
}

// Decides whether the initial amount was entered as a positive outlay. If no flow is negative, as
// in 1000, 300, 400, 500, both pv and entry 0 become -1000; a second Calculate on that list finds
// the negative entry and changes nothing. The two must flip together, as the results come from the
// list and the outputs show pv.
void TbufCashFlowsBase::ApplySignRule(double& pv) {
    // Set before the flip, so it tells whether the list came in with a negative flow, not whether
    // it has one now.
    HasNegativeFlow = std::any_of(CashFlows.begin(), CashFlows.end(),
                                  [](const TCashFlowClass& f) { return f.Amount < 0; });
    if (HasNegativeFlow) return;
    pv = -pv;
    if (!CashFlows.empty()) CashFlows.front().Amount = -CashFlows.front().Amount;
}

// Reads what the last run left in Equation, so it belongs after a solve.
void TbufCashFlowsBase::TakeTotals(double& invested, double& returned, double& net) const {
    invested = static_cast<double>(Equation.TotalOutflows);
    returned = static_cast<double>(Equation.TotalInflows);
    net = static_cast<double>(Equation.NetCashFlow);
}

void TbufCashFlowsBase::InitFlows() {
    // 6 is also the frequency that the other fallbacks come to: 5 + 1 in ApplyGlobalDefaults and
    // the default of lPYRText in LoadLastCalculation.
    FreqIndex = 6;
    CashFlows.clear();
}

// A list fits when it has one entry more than its periods, for the initial amount: 12 periods need
// 13 entries. LastError is set for each refusal, and ReadCashFlowDocument relies on that to tell
// these refusals from its own.
bool TbufCashFlowsBase::FlowsAgree(const TCashFlowList& read, std::int32_t count) {
    // The count a document states must be what it holds; the grid's row count is 16-bit.
    if (count < 0 || count > kMostPeriods ||
        read.size() != static_cast<size_t>(count) + 1) {
        LastError = _("The file's cash flows do not match its number of periods.");
        return false;
    }
    for (const TCashFlowClass& flow : read)
        if (!std::isfinite(flow.Date) || !std::isfinite(static_cast<double>(flow.Amount))) {
            LastError = _("The file holds a cash flow that is not a number.");
            return false;
        }
    return true;
}

namespace {
// How each kind reads its files, and what of its record a document must hold as numbers.
struct TIRRKind {
    static constexpr auto Load = &TTlyraFileReadWrite::LoadIRR;
    static constexpr auto Import = &TTlyraFileReadWrite::ImportIRRCashFlows;
    static constexpr auto RecordFile = &LoadIRRRecordFile;
    // N_ only marks the text for translation; ReadCashFlowDocument translates it with _ when it
    // reports the error.
    static constexpr const char* NotOfKind = N_("The file is not an IRR document.");
    // The guess is left out because a bad one does not spoil the document: SetTransferRec keeps
    // the current guess when the file's is not finite.
    static bool InputsAreNumbers(const TIRRFileRec& r) {
        return std::isfinite(r.StartDate) && std::isfinite(r.InitialInvestment);
    }
    template <class F>
    static void ForResults(TIRRFileRec& r, F f) {
        // The results are passed by reference, so f can replace a value in the record itself.
        for (double* v : {&r.IRR, &r.TotalInvested, &r.TotalReturn, &r.NetCashFlow}) f(*v);
    }
};
struct TNetPVKind {
    static constexpr auto Load = &TTlyraFileReadWrite::LoadNetPV;
    static constexpr auto Import = &TTlyraFileReadWrite::ImportNPVCashFlows;
    static constexpr auto RecordFile = &LoadNetPVRecordFile;
    static constexpr const char* NotOfKind = N_("The file is not an NPV document.");
    // The discount rate counts as an input here, as no present value can be worked out from a rate
    // that is not a number.
    static bool InputsAreNumbers(const TNetPVFileRec& r) {
        return std::isfinite(r.StartDate) && std::isfinite(r.DiscountRate) && std::isfinite(r.InitialInvestment);
    }
    template <class F>
    static void ForResults(TNetPVFileRec& r, F f) {
        for (double* v : {&r.NetPV, &r.TotalInvested, &r.TotalReturn, &r.NetCashFlow}) f(*v);
    }
};
}  // namespace

template <class Kind, class Rec>
bool TbufCashFlowsBase::ReadCashFlowDocument(const std::string& FileName, TCashFlowDocument<Rec>& Doc) {
    // Everything is read into locals and Doc is assigned only on success, so a refused file leaves
    // the caller's document as it was. Kind supplies the readers and checks for each calculator,
    // which keeps the order of steps the same for both.
    LastError.clear();
    TTlyraFileReadWrite rw;
    Rec rec;
    TCashFlowList read;
    bool ok = false;
    if (ImportMode == 1) {
        ok = (rw.*Kind::Import)(FileName, rec, read);
        if (!ok) LastError = rw.LastError();
        // An import without flows succeeds with an empty document, which SetTransferRec then
        // ignores, so the current values stay.
        if (ok && read.empty()) {
            Doc = {};
            return true;
        }
    } else {
        ok = (rw.*Kind::Load)(FileName, rec, read);
        if (!ok) {
            // Whatever the first reader filled in before it failed is dropped, or it could mix
            // with what the second one reads.
            read.clear();
            rec = {};
            ok = Kind::RecordFile(FileName, rec, read);
        }
        if (!ok) LastError = _(Kind::NotOfKind);
    }
    // The order matters: the count and the flows are checked only after a successful read, and the
    // inputs only after the flows have passed.
    if (!ok || !FlowsAgree(read, rec.TotalPeriods) || !Kind::InputsAreNumbers(rec)) {
        // FlowsAgree states its own reason, so an empty LastError at this point means that the
        // inputs failed.
        if (ok && LastError.empty()) LastError = _("The file holds a value that is not a number.");
        return false;
    }
    // Results that are no numbers are no results; the inputs above are sound.
    Kind::ForResults(rec, [](double& v) {
        if (!std::isfinite(v)) v = 0;
    });
    Doc = {std::move(rec), std::move(read)};
    return true;
}

namespace {
// The two grid options, by their key names without the calculator's prefix.
struct TFlagKey {
    // Key and field stand together so that SaveFlags and LoadFlags walk the same table; an option
    // added to the table is both saved and loaded.
    const char* Key;
    bool TcalcCashFlowOptionsTransferClass::*Field;
};
// These texts name values in the stored settings. If one is changed, the value saved under the old
// text is no longer found and the option keeps its current state.
constexpr TFlagKey kFlagKeys[] = {
    {"Useexactdaycalculationmethod", &TcalcCashFlowOptionsTransferClass::UseExactDayCalculationMethod},
    {"Copyvaluefrompriorcell", &TcalcCashFlowOptionsTransferClass::CopyValueFromPriorCell},
};

// The start switches' keys carry the calculator's prefix ("IRR", "NPV") before the unprefixed names.
struct TPrefixedSwitchKeys {
    // Joins the prefix to the five base names and offers them as the C strings that
    // TStartSwitchKeys holds. The pointers lead into this object's own text array, so it must
    // outlive their use, and a copy would still point into the original.
    explicit TPrefixedSwitchKeys(const std::string& prefix)
    {
        const TStartSwitchKeys& base = kUnprefixedStartSwitchKeys;
        const char* names[] = {base.LastCalc, base.Defaults, base.Local, base.Global, base.Publishers};
        for (std::size_t i = 0; i < 5; ++i) text[i] = prefix + names[i];
        // The pointers are taken only after the five texts are final, because assigning to a
        // string may move its characters.
        keys = {text[0].c_str(), text[1].c_str(), text[2].c_str(), text[3].c_str(), text[4].c_str()};
    }
    std::string text[5];
    TStartSwitchKeys keys;
};
}  // namespace

// The prefix goes directly before each key: "Default" gives DefaultUseexactdaycalculationmethod,
// and an empty prefix leaves the key as it is. LoadFlags must be given the same prefix. The
// temporary key object lives until the end of the call that uses it.
void TbufCashFlowsBase::SaveFlags(const std::string& section, const std::string& prefix) const {
    for (const TFlagKey& k : kFlagKeys) Settings->WriteBool(section, prefix + k.Key, OptionsRec.*k.Field);
    WriteStartSwitches(*Settings, section, OptionsRec, TPrefixedSwitchKeys(prefix).keys);
}

void TbufCashFlowsBase::LoadFlags(const std::string& section, const std::string& prefix) {
    for (const TFlagKey& k : kFlagKeys)
        OptionsRec.*k.Field = Settings->ReadBool(section, prefix + k.Key, OptionsRec.*k.Field);
    ReadStartSwitches(*Settings, section, OptionsRec, TPrefixedSwitchKeys(prefix).keys);
}

// ---- IRR ----

TbufIRR::TbufIRR() { Section = RowSection("TcalcIRR"); TransferRec.StartDateValue = Today(); }

// Clears inputs, results and flows, but not OptionsRec; the frequency goes back to 6 until one of
// the Apply methods sets it from the defaults.
void TbufIRR::InitTransferRec() {
    TransferRec = {};
    TransferRec.StartDateValue = Today();
    Guess = 10;
    InitFlows();
}

// Takes the inputs and the rate from another buffer. The flows, the frequency, the guess and the
// three totals are not carried over.
void TbufIRR::StartFrom(const TbufIRR& other) {
    const TcalcIRRTransferClass& t = other.TransferRec;
    TransferRec.PVValue = t.PVValue;
    TransferRec.NumPmtsValue = t.NumPmtsValue;
    TransferRec.IRRValue = t.IRRValue;
    TransferRec.StartDateValue = t.StartDateValue;
}

// Takes values only. The labels remain the buffer's own, although GetTransferRec does hand out
// NetReturnLabel.
void TbufIRR::SetTransferRec(const TcalcIRRTransferClass& Rec) {
    TransferRec.IRRValue = Rec.IRRValue;
    TransferRec.PVValue = Rec.PVValue;
    TransferRec.NumPmtsValue = Rec.NumPmtsValue;
    TransferRec.StartDateValue = Rec.StartDateValue;
    TransferRec.TotalInvestedValue = Rec.TotalInvestedValue;
    TransferRec.TotalReturnValue = Rec.TotalReturnValue;
    TransferRec.NetReturnValue = Rec.NetReturnValue;
}

void TbufIRR::GetTransferRec(TcalcIRRTransferClass& Rec) const {
    Rec.IRRValue = TransferRec.IRRValue;
    Rec.PVValue = TransferRec.PVValue;
    Rec.NumPmtsValue = TransferRec.NumPmtsValue;
    Rec.StartDateValue = TransferRec.StartDateValue;
    Rec.TotalInvestedValue = TransferRec.TotalInvestedValue;
    Rec.TotalReturnValue = TransferRec.TotalReturnValue;
    Rec.NetReturnValue = TransferRec.NetReturnValue;
    Rec.NetReturnLabel = TransferRec.NetReturnLabel;
}

// The option counts frequencies from 0 and FreqIndex from 1, so a stored choice of 5 becomes 6.
// Adding 1LL makes the sum in a wider type, where even the largest int cannot overflow.
void TbufIRR::ApplyLocalDefaults() { FreqIndex = CheckedFrequency(OptionsRec.PeriodicCashFlow + 1LL, FreqIndex); }

void TbufIRR::ApplyGlobalDefaults() {
    // PYRText counts from 0 as well; without settings 5 stands in and gives frequency 6.
    const int pyr = Settings ? Settings->Int("PYRText") : 5;
    FreqIndex = CheckedFrequency(pyr + 1LL, FreqIndex);
}

// Takes and returns yearly percentages. By dates, the guess and the result are yearly already and
// the frequency plays no part; otherwise the equation works with a rate per period.
long double TbufIRR::Solve(long double guessPercent) {
    if (OptionsRec.UseExactDayCalculationMethod)
        return Equation.InternalRateOfReturnByDates(CashFlows, guessPercent / 100) * 100;
    const int p = PeriodsPerYearOf(FreqIndex);
    // The guess is divided evenly over the year: 10 percent with 12 periods starts the search at
    // about 0.00833 a period.
    const long double r = Equation.InternalRateOfReturn(CashFlows, guessPercent / 100 / p);
    // The period's rate is compounded to a year: r = 0.01 with 12 periods gives (1.01^12 - 1) *
    // 100, about 12.68 percent.
    return (std::pow(1 + r, static_cast<long double>(p)) - 1) * 100;
}

// Tries the user's guess first and, if no rate is found, once more with a guess derived from the
// flows. The guess that was used last stays in Guess, so it is also the one that gets printed,
// saved and used next time.
void TbufIRR::Calculate() {
    if (CashFlows.empty()) RaiseFinanceError(414);
    // Must precede Solve, as it may change the sign of the first flow that Solve reads.
    ApplySignRule(TransferRec.PVValue);
    try {
        TransferRec.IRRValue = Solve(Guess);
    } catch (const EFinanceException&) {
        // A second try from the simple yearly gain of the flows, when there is a span to spread it over.
        TakeTotals(TransferRec.TotalInvestedValue, TransferRec.TotalReturnValue, TransferRec.NetReturnValue);
        const double t = TransferRec.TotalInvestedValue, r = TransferRec.TotalReturnValue;
        const double days = std::floor(CashFlows.back().Date) - std::floor(TransferRec.StartDateValue);
        // A total of 0 or a span of no days would be a division by 0 below; the second try then
        // repeats the same guess.
        if (t != 0 && days > 0) {
            // The gain as a percentage of the amount invested, spread over the years. With t =
            // -1000, r = 1200 and 730 days it is 200 / 1000 * 100 / 2 = 10 percent a year.
            const double derived = (r + t) / -t * 100 / (days / 365);
            if (std::isfinite(derived)) Guess = derived;
        }
        try {
            TransferRec.IRRValue = Solve(Guess);
        } catch (const EFinanceException&) {
            // After a second failure the guess returns to its starting value and the rate to 0, so
            // that no earlier rate is shown as the result, and the caller still receives the
            // exception.
            Guess = 10;
            TransferRec.IRRValue = 0;
            throw;
        }
    }
    TakeTotals(TransferRec.TotalInvestedValue, TransferRec.TotalReturnValue, TransferRec.NetReturnValue);
}

void TbufIRR::SaveOptions(const std::string& Sec) const {
    if (!Settings) return;
    const TcalcCashFlowOptionsTransferClass& o = OptionsRec;
    // Stored counting from 1, so an option of 5 is written as 6; LoadOptions subtracts the 1
    // again.
    Settings->WriteInteger(Sec, "PeriodicCashFlow", o.PeriodicCashFlow + 1);
    SaveFlags(Sec, "");
}

void TbufIRR::LoadOptions(const std::string& Sec) {
    if (!Settings) return;
    TcalcCashFlowOptionsTransferClass& o = OptionsRec;
    const int pyr = Settings->ReadInteger(Sec, "PeriodicCashFlow", o.PeriodicCashFlow + 1);
    // A stored number outside 1 to 11 is ignored and the option keeps its present value.
    if (pyr >= 1 && pyr <= 11) o.PeriodicCashFlow = pyr - 1;
    LoadFlags(Sec, "");
}

// Keeps only what the row itself does not hold of a calculation's inputs here: the frequency and
// the guess. The flows are not written by this method.
void TbufIRR::SaveLastCalculation(const std::string& Sec) const {
    if (!Settings) return;
    Settings->WriteInteger(Sec, "lPYRText", FreqIndex);
    Settings->WriteFloat(Sec, "GuessValue", Guess);
}

void TbufIRR::LoadLastCalculation(const std::string& Sec) {
    if (!Settings) return;
    FreqIndex = CheckedFrequency(Settings->ReadInteger(Sec, "lPYRText", 6), FreqIndex);
    // 10 stands unless ReadStoredNumber puts a stored guess in its place; without this line the
    // guess of the calculation before could remain.
    Guess = 10;
    ReadStoredNumber(*Settings, Sec, "GuessValue", Guess);
}

// Builds a separate copy, so later changes to the buffer do not reach a document already taken.
// The record's DefaultFrequency receives the frequency in use, not the one set in the options.
TIRRDocument TbufIRR::DocumentValues() const {
    TIRRDocument d;
    d.Rec.InitialInvestment = TransferRec.PVValue;
    d.Rec.TotalPeriods = TransferRec.NumPmtsValue;
    d.Rec.IRR = static_cast<double>(TransferRec.IRRValue);
    d.Rec.StartDate = TransferRec.StartDateValue;
    d.Rec.DefaultFrequency = FreqIndex;
    d.Rec.Guess = Guess;
    d.Rec.TotalInvested = TransferRec.TotalInvestedValue;
    d.Rec.TotalReturn = TransferRec.TotalReturnValue;
    d.Rec.NetCashFlow = TransferRec.NetReturnValue;
    d.Flows = CashFlows;
    return d;
}

void TbufIRR::WriteDocument(const std::string& FileName, const TIRRDocument& Doc) const {
    TTlyraFileReadWrite rw;
    rw.SaveIRR(FileName, Doc.Rec, Doc.Flows);
}

bool TbufIRR::ReadDocument(const std::string& FileName, TIRRDocument& Doc) {
    return ReadCashFlowDocument<TIRRKind>(FileName, Doc);
}

void TbufIRR::SetTransferRec(const TIRRDocument& Doc) {
    if (Doc.Flows.empty()) return;  // an import that found nothing to take
    const TIRRFileRec& rec = Doc.Rec;
    TransferRec.PVValue = rec.InitialInvestment;
    // The narrowing depends on the limit that FlowsAgree puts on the number of periods when the
    // document is read.
    TransferRec.NumPmtsValue = static_cast<std::int16_t>(rec.TotalPeriods);
    TransferRec.IRRValue = rec.IRR;
    TransferRec.StartDateValue = rec.StartDate;
    TransferRec.TotalInvestedValue = rec.TotalInvested;
    TransferRec.TotalReturnValue = rec.TotalReturn;
    TransferRec.NetReturnValue = rec.NetCashFlow;
    // An import brings flows and amounts only; the frequency and the guess chosen in the window
    // are left alone.
    if (ImportMode != 1) {
        FreqIndex = CheckedFrequency(rec.DefaultFrequency, FreqIndex);
        if (std::isfinite(rec.Guess)) Guess = rec.Guess;
    }
    CashFlows = Doc.Flows;
}

std::string TbufIRR::ClipboardText(const text::FormatSettings& f, text::FormatOptions o) const {
    const TcalcIRRTransferClass& t = TransferRec;
    std::string s = Title + "\r\n\r\n";
    s += text::format("%-24s %16.2m\r\n", {WithoutAmpersand(t.PVLabel), t.PVValue}, f, o);
    s += text::format("%-24s %16d\r\n", {WithoutAmpersand(t.NumPmtsLabel), static_cast<int>(t.NumPmtsValue)}, f, o);
    s += text::format("%-28s %12s\r\n", {WithoutAmpersand(t.StartDateLabel), LongDate(t.StartDateValue, f)}, f, o);
    s += text::format("%-15s %11s\r\n", {WithoutAmpersand(t.PYRLabel), FrequencyName()}, f, o);
    s += text::format("%-24s %15.2n%1s\r\n\r\n", {WithoutAmpersand(t.GuessLabel), Guess, "%"}, f, o);
    // Entry 0 is skipped because its amount already stands at the top as the present value.
    for (size_t i = 1; i < CashFlows.size(); ++i) {
        const TCashFlowClass& c = CashFlows[i];
        s += text::format("%-24s %-40s %16.2f\r\n", {LongDate(c.Date, f), c.Description, c.Amount}, f, o);
    }
    s += text::format("%-37s %9.4n%1s\r\n", {t.IRRLabel, t.IRRValue, "%"}, f, o);
    s += text::format("%-30s %17.2m\r\n", {t.TotalInvestedLabel, t.TotalInvestedValue}, f, o);
    s += text::format("%-30s %17.2m\r\n", {t.TotalReturnLabel, t.TotalReturnValue}, f, o);
    s += text::format("%-30s %17.2m\r\n", {t.NetReturnLabel, t.NetReturnValue}, f, o);
    return s;
}

// ---- NPV ----

TbufNPV::TbufNPV() { Section = RowSection("TcalcNetPV"); TransferRec.StartDateValue = Today(); }

void TbufNPV::InitTransferRec() {
    TransferRec = {};
    TransferRec.StartDateValue = Today();
    InitFlows();
}

void TbufNPV::StartFrom(const TbufNPV& other) {
    // Passing through both methods drops the results: GetTransferRec fills them in, but
    // SetTransferRec takes only the four inputs.
    TcalcNetPVTransferClass t;
    other.GetTransferRec(t);
    SetTransferRec(t);
}

// Takes inputs only. The net present value and the totals come from Calculate or from a document.
void TbufNPV::SetTransferRec(const TcalcNetPVTransferClass& Rec) {
    TransferRec.StartDateValue = Rec.StartDateValue;
    TransferRec.NumPmtsValue = Rec.NumPmtsValue;
    TransferRec.DiscountRate = Rec.DiscountRate;
    TransferRec.PVValue = Rec.PVValue;
}

void TbufNPV::GetTransferRec(TcalcNetPVTransferClass& Rec) const {
    Rec.StartDateValue = TransferRec.StartDateValue;
    Rec.NumPmtsValue = TransferRec.NumPmtsValue;
    Rec.DiscountRate = TransferRec.DiscountRate;
    Rec.PVValue = TransferRec.PVValue;
    Rec.NetPVValue = TransferRec.NetPVValue;
    Rec.TotalInvestedValue = TransferRec.TotalInvestedValue;
    Rec.TotalReturnValue = TransferRec.TotalReturnValue;
    Rec.NetReturnValue = TransferRec.NetReturnValue;
}

// Besides the frequency this sets the discount rate, so it overwrites a rate already entered.
void TbufNPV::ApplyLocalDefaults() {
    FreqIndex = CheckedFrequency(OptionsRec.PeriodicCashFlow + 1LL, FreqIndex);
    TransferRec.DiscountRate = OptionsRec.DefaultRate;
}

void TbufNPV::ApplyGlobalDefaults() {
    FreqIndex = CheckedFrequency((Settings ? Settings->Int("PYRText") : 5) + 1LL, FreqIndex);
    // Without settings the present rate stays, while the frequency above still falls back to 6.
    if (Settings) TransferRec.DiscountRate = static_cast<float>(Settings->Float("DiscRateText"));
}

// Replaces the present value and the totals, and like the other calculator refuses an empty list
// with error 414. The sign rule runs first, so an initial amount entered as positive among flows
// that are not negative is counted as money paid out.
void TbufNPV::Calculate() {
    if (CashFlows.empty()) RaiseFinanceError(414);
    ApplySignRule(TransferRec.PVValue);
    // The rate is held as a percentage and used as a fraction. By dates it is used as a yearly
    // rate; by periods it is divided evenly, so 12 percent with 12 periods discounts each period
    // at 0.01.
    const long double annual = static_cast<long double>(TransferRec.DiscountRate) / 100;
    // Each periodic flow is one period of the chosen frequency after the one before it.
    TransferRec.NetPVValue = OptionsRec.UseExactDayCalculationMethod
                                 ? Equation.NetPresentValueByDates(CashFlows, annual)
                                 : Equation.NetPresentValue(CashFlows, annual / PeriodsPerYearOf(FreqIndex));
    TakeTotals(TransferRec.TotalInvestedValue, TransferRec.TotalReturnValue, TransferRec.NetReturnValue);
}

void TbufNPV::SaveOptions(const std::string& Sec) const {
    if (!Settings) return;
    const TcalcCashFlowOptionsTransferClass& o = OptionsRec;
    Settings->WriteFloat(Sec, "DefaultlDefaultRateText", o.DefaultRate);
    Settings->WriteInteger(Sec, "DefaultlDefaultPYRText", o.PeriodicCashFlow + 1);
    // The prefix matches the beginning of the two keys above; LoadOptions reads with the same one.
    SaveFlags(Sec, "Default");
}

void TbufNPV::LoadOptions(const std::string& Sec) {
    if (!Settings) return;
    TcalcCashFlowOptionsTransferClass& o = OptionsRec;
    ReadStoredNumber(*Settings, Sec, "DefaultlDefaultRateText", o.DefaultRate);
    const int pyr = Settings->ReadInteger(Sec, "DefaultlDefaultPYRText", o.PeriodicCashFlow + 1);
    // Only 1 to 11 is accepted, and turned back into the option's count from 0.
    if (pyr >= 1 && pyr <= 11) o.PeriodicCashFlow = pyr - 1;
    LoadFlags(Sec, "Default");
}

// Copies the inputs, the results already worked out and the flows. Nothing is calculated here, so
// a document saved after an input has changed still carries the earlier results.
TNetPVDocument TbufNPV::DocumentValues() const {
    TNetPVDocument d;
    d.Rec.DefaultFrequency = FreqIndex;
    d.Rec.StartDate = TransferRec.StartDateValue;
    d.Rec.TotalPeriods = TransferRec.NumPmtsValue;
    d.Rec.DiscountRate = TransferRec.DiscountRate;
    d.Rec.InitialInvestment = TransferRec.PVValue;
    d.Rec.NetPV = static_cast<double>(TransferRec.NetPVValue);
    d.Rec.TotalInvested = TransferRec.TotalInvestedValue;
    d.Rec.TotalReturn = TransferRec.TotalReturnValue;
    d.Rec.NetCashFlow = TransferRec.NetReturnValue;
    d.Flows = CashFlows;
    return d;
}

void TbufNPV::WriteDocument(const std::string& FileName, const TNetPVDocument& Doc) const {
    TTlyraFileReadWrite rw;
    rw.SaveNetPV(FileName, Doc.Rec, Doc.Flows);
}

bool TbufNPV::ReadDocument(const std::string& FileName, TNetPVDocument& Doc) {
    return ReadCashFlowDocument<TNetPVKind>(FileName, Doc);
}

void TbufNPV::SetTransferRec(const TNetPVDocument& Doc) {
    if (Doc.Flows.empty()) return;  // an import that found nothing to take
    const TNetPVFileRec& rec = Doc.Rec;
    TransferRec.PVValue = rec.InitialInvestment;
    TransferRec.NumPmtsValue = rec.TotalPeriods;
    TransferRec.DiscountRate = rec.DiscountRate;
    TransferRec.StartDateValue = rec.StartDate;
    TransferRec.NetPVValue = rec.NetPV;
    TransferRec.TotalInvestedValue = rec.TotalInvested;
    TransferRec.TotalReturnValue = rec.TotalReturn;
    TransferRec.NetReturnValue = rec.NetCashFlow;
    // After an import the frequency chosen in the window stays.
    if (ImportMode != 1) FreqIndex = CheckedFrequency(rec.DefaultFrequency, FreqIndex);
    CashFlows = Doc.Flows;
}

std::string TbufNPV::ClipboardText(const text::FormatSettings& f, text::FormatOptions o) const {
    const TcalcNetPVTransferClass& t = TransferRec;
    std::string s = Title + "\r\n\r\n";
    s += text::format("%-30s %17.2m\r\n", {WithoutAmpersand(t.PVLabel), t.PVValue}, f, o);
    s += text::format("%-31s %15.3n%1s\r\n", {WithoutAmpersand(t.DiscountRateLabel), t.DiscountRate, "%"}, f, o);
    s += text::format("%-31s %16d\r\n", {WithoutAmpersand(t.NumPmtsLabel), static_cast<int>(t.NumPmtsValue)}, f, o);
    // Two-digit day and month and the whole year, a blank each side of the separator, in the order the
    // reader's country writes a date: "01 / 31 / 2008" in the United States, "31 . 01 . 2008" in Germany.
    std::string startPattern;
    // Each letter of the order becomes a part, with a separator before each but the first: d, m, y
    // gives "dd / mm / yyyy". A letter other than m or d is taken as the year.
    for (const char part : text::dateOrder(f))
        startPattern += std::string(startPattern.empty() ? "" : " / ") + (part == 'm' ? "mm" : part == 'd' ? "dd" : "yyyy");
    // A date that is not a finite number is written as an empty text, since it has no day to
    // format.
    const std::string start = std::isfinite(t.StartDateValue) ? text::formatDateTime(startPattern, t.StartDateValue, f) : "";
    s += text::format("%-31s %16s\r\n", {WithoutAmpersand(t.StartDateLabel), start}, f, o);
    s += text::format("%-31s %16s\r\n\r\n", {WithoutAmpersand(_("Payme&nt Period?:")), FrequencyName()}, f, o);
    // Begins at 1, as the initial amount is already given in the first line.
    for (size_t i = 1; i < CashFlows.size(); ++i) {
        const TCashFlowClass& c = CashFlows[i];
        s += text::format("%-30s %-40s %17.2m\r\n", {ShortDate(c.Date, f), c.Description, c.Amount}, f, o);
    }
    s += text::format("%-30s %17.2m\r\n", {t.NetPVLabel, t.NetPVValue}, f, o);
    s += text::format("%-30s %17.2m\r\n", {t.TotalInvestedLabel, t.TotalInvestedValue}, f, o);
    s += text::format("%-30s %17.2m\r\n", {t.TotalReturnLabel, t.TotalReturnValue}, f, o);
    s += text::format("%-30s %17.2m\r\n", {t.NetReturnLabel, t.NetReturnValue}, f, o);
    return s;
}

// ---- printed cash-flow table ----

TCashFlowTableLayout LayoutCashFlowTable(int N, int linesLeft, int linesPerPage, double pageWidth) {
    // Fits the flows into one or two blocks side by side and tells where each block starts. N
    // counts the initial amount too, so one entry more is allowed for than the table prints.
    constexpr double kBlockWidth = 3.3, kBlockShift = 0.3;
    TCashFlowTableLayout l;
    // Five lines go to the gap, the header and the page's end; with fewer left the table moves on.
    int rows = linesLeft - 5;
    // The layout is then worked out for a whole page. The lower limit of 1 keeps the division for
    // columns below valid even on a very short page.
    if (rows < 1) {
        l.StartOnNewPage = true;
        rows = std::max(linesPerPage - 5, 1);
    }
    N = std::max(N, 1);
    // Rounds up. With 45 lines left rows is 40, and N = 61 needs 100 / 40 = 2 columns.
    const int columns = (N + rows - 1) / rows;
    if (N < rows) {
        l.Columns = 1;
        l.RowsPerColumn = N + 1;
        l.SideAllowance = 0.4;
    } else if (N > rows) {
        // No more than two blocks are used. N = 61 gives 31 rows in each; N = 100 would need three
        // columns but gets two of 50, and PrintCashFlowTable carries the rows that do not fit on
        // to the next page.
        l.Columns = std::min(columns, 2);
        l.RowsPerColumn = (N + l.Columns - 1) / l.Columns;
    } else {
        l.Columns = 1;
        l.RowsPerColumn = rows;
    }
    // The width left beside the blocks is shared equally between the gaps before, between and
    // after them. One block on a width of 8.5 with an allowance of 0.4 leaves (8.5 - 0.4 - 3.3) /
    // 2 = 2.4, so the block starts at 2.4 - 0.3 = 2.1.
    l.Spacing = (pageWidth - l.SideAllowance - l.Columns * kBlockWidth) / (l.Columns + 1);
    for (int c = 0; c < l.Columns; ++c) l.BlockX.push_back(c * (l.Spacing + kBlockWidth) + l.Spacing - kBlockShift);
    return l;
}

// ---- printed page ----

namespace {
// The first `count` characters (not bytes) of a UTF-8 text, padded with blanks to `width` characters.
std::string CutAndPad(const std::string& s, std::size_t count, std::size_t width) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // In UTF-8 the bytes after the first of a character have the form 10xxxxxx; any other byte
        // starts a character.
        const bool lead = (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
        // The cut comes only where the next character starts, so the last one kept has its bytes
        // complete: an é is two bytes but counts once.
        if (lead && chars == count) break;
        if (lead) ++chars;
        out += s[i];
    }
    return out + std::string(width > chars ? width - chars : 0, ' ');
}

// The page's head: the title, then each label (without its "&") and value as the two cells of a line.
void PrintPairs(platform::print::PageWriter& w, const std::string& title, const std::string& fontName, int fontSize,
                std::initializer_list<std::pair<std::string, std::string>> pairs, const text::FormatSettings& f,
                const text::FormatOptions& o) {
    BeginPage(w, title, fontName, fontSize, ReportColumnWidth(fontSize));
    for (const auto& [label, value] : pairs) {
        // The label is padded to 24 characters; the value is printed as given, so the callers
        // format it to a width of 16 to line the figures up.
        w.tabbed("\t" + text::format("%-24s", {WithoutAmpersand(label)}, f, o) + "\t" + value);
        w.newLine();
    }
    w.newLine(2);
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
}
}  // namespace

void TbufCashFlowsBase::PrintCashFlowTable(platform::print::PageWriter& w, int N, const text::FormatSettings& f,
                                           const text::FormatOptions& o) const {
    constexpr double kGap = 0.15;
    // N includes entry 0 and is held to the size of the list, so that no period count from the
    // window can lead past the last flow. For an empty list N is 1 and only the header is printed.
    N = std::clamp(N, 1, std::max(GetCashFlowCount(), 1));
    const platform::print::PageSetup& setup = w.document().setup;
    // The printable height times the lines per inch, less one. A height of 11 with margins of 1
    // and 6 lines gives 9 * 6 - 1 = 53.
    const int linesPerPage = static_cast<int>((w.pageHeight() - setup.top - setup.bottom) * setup.lpi) - 1;
    const TCashFlowTableLayout l = LayoutCashFlowTable(N, w.linesLeft(), linesPerPage, w.pageWidth());
    if (l.StartOnNewPage) w.newPage();
    w.newLine(2);
    // Printed for each block, with the second and third headings placed from where the text before
    // them ended. It is a lambda because the same header is needed again after a page break.
    const auto header = [&] {
        w.bold(true);
        for (double x : l.BlockX) {
            w.left(text::format("%11s", {std::string(_("Date"))}, f, o), x);
            w.left(_("Description"), w.x() + kGap);
            w.right(text::format("%16s", {std::string(_("Amount"))}, f, o), w.x() + kGap + 1.6);
        }
        w.bold(false);
        w.newLine();
    };
    header();
    // Entry 0 stands in the page's head, so the table begins with flow 1.
    int k = 1;
    for (int r = 0; r < l.RowsPerColumn && k < N; ++r) {
        // The flows run across and then down: with two blocks flow 1 is on the left, flow 2 on the
        // right and flow 3 under flow 1. Testing k here as well lets the last line end after the
        // left block.
        for (int c = 0; c < l.Columns && k < N; ++c, ++k) {
            const TCashFlowClass& flow = CashFlows[static_cast<std::size_t>(k)];
            w.left(text::format("%11s", {ShortDate(flow.Date, f)}, f, o), l.BlockX[static_cast<std::size_t>(c)]);
            // Cut to 20 characters and filled to 21, so at least one blank separates a long
            // description from its amount.
            w.left(CutAndPad(Trim(flow.Description), 20, 21), w.x() + kGap);
            w.right(text::format("%16.2m", {static_cast<double>(flow.Amount)}, f, o), w.x() + kGap + 0.8);
        }
        w.newLine();
        // Near the page's end the rows go on overleaf, under the header again unless the layout's rows
        // are done.
        if (k < N && w.linesLeft() <= 3) {
            // The k < N test keeps a table that ends near the foot of the page from starting an
            // empty one.
            w.newPage();
            w.newLine(6);
            if (r != l.RowsPerColumn - 1) header();
        }
    }
}

void TbufIRR::Print(platform::print::PageWriter& w, const std::string& fontName, int fontSize,
                    const text::FormatSettings& f, text::FormatOptions o) const {
    const TcalcIRRTransferClass& t = TransferRec;
    PrintPairs(w, Title, fontName, fontSize,
               {{t.PVLabel, text::format("%16.2m", {t.PVValue}, f, o)},
                {t.NumPmtsLabel, text::format("%16d", {static_cast<int>(t.NumPmtsValue)}, f, o)},
                {t.StartDateLabel, text::format("%16s", {LongDate(t.StartDateValue, f)}, f, o)},
                {t.PYRLabel, text::format("%16s", {FrequencyName()}, f, o)},
                {t.GuessLabel, text::format("%15.4n%1s", {Guess, "%"}, f, o)},
                {t.IRRLabel, text::format("%15.4n%1s", {t.IRRValue, "%"}, f, o)},
                {t.TotalInvestedLabel, text::format("%16.2m", {t.TotalInvestedValue}, f, o)},
                {t.TotalReturnLabel, text::format("%16.2m", {t.TotalReturnValue}, f, o)},
                {t.NetReturnLabel, text::format("%16.2m", {t.NetReturnValue}, f, o)}},
               f, o);
    // One more than the periods, because the table's count includes the initial amount. The head
    // is taken from TransferRec and the rows from CashFlows, so the two must belong to the same
    // calculation.
    PrintCashFlowTable(w, t.NumPmtsValue + 1, f, o);
    w.newLine(2);
}

void TbufNPV::Print(platform::print::PageWriter& w, const std::string& fontName, int fontSize,
                    const text::FormatSettings& f, text::FormatOptions o) const {
    const TcalcNetPVTransferClass& t = TransferRec;
    PrintPairs(w, Title, fontName, fontSize,
               {{t.PVLabel, text::format("%16.2m", {t.PVValue}, f, o)},
                {t.DiscountRateLabel, text::format("%15.3n%1s", {static_cast<double>(t.DiscountRate), "%"}, f, o)},
                {t.NumPmtsLabel, text::format("%16d", {static_cast<int>(t.NumPmtsValue)}, f, o)},
                {t.StartDateLabel, text::format("%16s", {ShortDate(t.StartDateValue, f)}, f, o)},
                {_("Payme&nt Period?:"), text::format("%16s", {FrequencyName()}, f, o)},
                {t.NetPVLabel, text::format("%16.2m", {t.NetPVValue}, f, o)},
                {t.TotalInvestedLabel, text::format("%16.2m", {t.TotalInvestedValue}, f, o)},
                {t.TotalReturnLabel, text::format("%16.2m", {t.TotalReturnValue}, f, o)},
                {t.NetReturnLabel, text::format("%16.2m", {t.NetReturnValue}, f, o)}},
               f, o);
    // The count again includes the initial amount, which the table itself does not print.
    PrintCashFlowTable(w, t.NumPmtsValue + 1, f, o);
    w.newLine();
}

// ---- comma-separated export ----

namespace {
// A field as RFC 4180 writes it: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) {
        // A quote inside a quoted field is doubled: say "yes", now becomes "say ""yes"", now".
        if (c == '"') q += '"';
        q += c;
    }
    return q + '"';
}
// Two decimals after a "." in every country, so that no amount holds the field separator and the import
// reads the figures back wherever the file was written.
std::string PlainAmount(long double v) {
    char b[4960];  // the widest extended real in fixed form
    // An amount that is not finite is written as 0.00. The largest extended value has 4933 digits
    // before the point, so with the sign, the point and two decimals the buffer is big enough and
    // the error code needs no test.
    const auto written = std::to_chars(b, b + sizeof b, std::isfinite(v) ? v : 0.0L, std::chars_format::fixed, 2);
    return std::string(b, written.ptr);
}
// Removes control characters as well as blanks at both ends, so a trailing line break does not
// force quotes. The casts to unsigned matter: where char is signed, the bytes of accented letters
// are negative and would be stripped as well.
std::string TrimText(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}
}  // namespace

// Writes the initial amount, then the flows, then the summary, each as date, text and figure. The
// text is built completely before the file is opened, and LastError tells of a failure to open,
// write or close it.
bool TbufCashFlowsBase::WriteCSV(const std::string& FileName, double initialAmount, TDateTime start, int count,
                                 const std::vector<std::pair<std::string, std::string>>& summary) {
    LastError.clear();
    const std::string pattern = Masks().DateFormat(true);
    auto date = [&](TDateTime d) { return std::isfinite(d) ? text::formatDateTime(pattern, d, text::current()) : std::string(); };
    std::string out = CsvField(date(start)) + "," + CsvField(_("Initial Investment")) + "," + PlainAmount(initialAmount) + "\r\n";
    // A count larger than the list is cut to the flows there are; an empty list gives -1 and no
    // flow lines.
    const int n = std::min(count, GetCashFlowCount() - 1);
    for (int i = 1; i <= n; ++i) {
        const TCashFlowClass& f = CashFlows[static_cast<std::size_t>(i)];
        out += CsvField(date(f.Date)) + "," + CsvField(TrimText(f.Description)) + "," + PlainAmount(f.Amount) + "\r\n";
    }
    // Summary lines carry the date of the last flow written, so without a flow there is none to
    // give them and they are left out.
    if (n >= 1)
        for (const auto& [label, value] : summary)
            out += CsvField(date(CashFlows[static_cast<std::size_t>(n)].Date)) + "," + CsvField(TrimText(label)) + "," +
                   CsvField(value) + "\r\n";
    // Binary mode keeps each "\r\n" as it is; in text mode Windows would write a second "\r". An
    // existing file of that name is emptied at this point.
    std::FILE* file = std::fopen(FileName.c_str(), "wb");
    bool ok = file && std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // Buffered data may reach the disk only on closing, so a full disk can first show up here and
    // must count as a failure.
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) LastError = _("The file could not be written.");
    return ok;
}

bool TbufIRR::ExportToCSV(const std::string& FileName) {
    const TcalcIRRTransferClass& t = TransferRec;
    // Exports the stored results without calculating. The rate gets its sign after the two
    // decimals, so 12.6825 is written as 12.68%.
    return WriteCSV(FileName, t.PVValue, t.StartDateValue, t.NumPmtsValue,
                    {{t.IRRLabel, PlainAmount(t.IRRValue) + "%"},
                     {t.TotalInvestedLabel, PlainAmount(t.TotalInvestedValue)},
                     {t.TotalReturnLabel, PlainAmount(t.TotalReturnValue)},
                     {t.NetReturnLabel, PlainAmount(t.NetReturnValue)}});
}

bool TbufNPV::ExportToCSV(const std::string& FileName) {
    const TcalcNetPVTransferClass& t = TransferRec;
    // The discount rate and the frequency are not among the lines written; only the flows and
    // these four results follow the initial amount.
    return WriteCSV(FileName, t.PVValue, t.StartDateValue, t.NumPmtsValue,
                    {{t.NetPVLabel, PlainAmount(t.NetPVValue)},
                     {t.TotalInvestedLabel, PlainAmount(t.TotalInvestedValue)},
                     {t.TotalReturnLabel, PlainAmount(t.TotalReturnValue)},
                     {t.NetReturnLabel, PlainAmount(t.NetReturnValue)}});
}
