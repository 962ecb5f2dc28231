/*
 * Calculates the schedules behind three series calculators: future value, annuity and present
 * value of a series. Each buffer's Calculate checks its record, turns it into dated events in
 * CashInputs, runs the cash schedule engine over them and keeps the resulting lines and totals;
 * Recalculate does the same from lines that the user has edited. TakeWorkingValues must come
 * before events are added, because AddEvent stamps them with the current payment and compounding
 * codes. The engine works with rates as fractions while the stored lines hold percent, so every
 * fresh list is converted exactly once before it replaces Lines.
 */
#include "calculators/series/schedule_buffers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numeric>

#include "core/common_types.h"
#include "core/date_math.h"
#include "platform/calendar.h"
#include "platform/intl.h"
#include "shell/app_info_xml.h"

namespace {

// Neighbouring lines whose rates (percent) differ by more than this carry a rate change.
constexpr double kRateChangeThreshold = 0.0001;
// A deposit schedule of the annuity runs this many deposits.
constexpr std::int16_t kAnnuityDeposits = 1188;

TDateTime DatePart(TDateTime date) { return std::floor(date); }

// An index that names no item, such as the -1 of a list without a selection, gives an empty text.
// The empty string is static because a reference to it is returned.
const std::string& ItemAt(const std::vector<std::string>& items, std::int32_t index)
{
    static const std::string empty;
    return index >= 0 && index < static_cast<std::int32_t>(items.size()) ? items[static_cast<std::size_t>(index)]
                                                                          : empty;
}

TSeriesChoice Choice(const std::vector<std::string>& items, std::int32_t index)
{
    return TSeriesChoice{index, ItemAt(items, index), items};
}

// At most the first three names, to match DaysInYearTable, which TakeWorkingValues reads only at 0
// to 2.
std::vector<std::string> DayCountTexts()
{
    return {YearLengthNames.begin(), YearLengthNames.begin() + std::min<std::size_t>(3, YearLengthNames.size())};
}

// A choice index from the settings store, when it names an item.
void TakeStoredIndex(TAppInfoXML& store, const char* key, std::size_t count, std::int32_t& index)
{
    // Anything else leaves the index as it was: with three items a stored 3 or -1 is ignored. The
    // sign is tested before the cast, which would turn a negative number into a huge one.
    const int stored = store.Int(key);
    if (stored >= 0 && static_cast<std::size_t>(stored) < count) index = stored;
}

void TakeStoredRate(TAppInfoXML& store, const char* key, float& rate)
{
    const double stored = store.Float(key);
    // A value that isn't finite, or is a million or more in size, leaves the present rate alone.
    // It also means that the narrowing to float can't overflow.
    if (std::isfinite(stored) && std::fabs(stored) < 1e6) rate = static_cast<float>(stored);
}

// Tested before the range checks in the Calculate methods, because a NaN compares false with
// everything and would pass a test such as "less than 0.01".
bool Finite(std::initializer_list<long double> values)
{
    return std::all_of(values.begin(), values.end(), [](long double v) { return std::isfinite(v); });
}

// The choices every series record holds: payment period, compounding, days in year and the rate.
template <class Buffer>
void TakeSharedChoiceTexts(Buffer& b)
{
    // The texts follow from the indices, so this has to run after each change of an index; the
    // SetTransferRec methods see to that.
    b.Rec.cbxPYRText = ItemAt(b.PaymentFrequencies, b.Rec.cbxPYRXfer);
    b.Rec.cbxCmpPYRText = ItemAt(b.CompoundingFrequencies, b.Rec.cbxCmpPYRXfer);
    b.Rec.cbxDaysInYearText = ItemAt(b.DaysInYearTexts, b.Rec.cbxDaysInYearXfer);
}

// Sets indices and rate only. The caller finishes with SetTransferRec(Rec), or the texts would
// still name the old choices.
template <class Buffer>
void ApplySharedLocalDefaults(Buffer& b)
{
    b.Rec.cbxCmpPYRXfer = b.Options.DefaultCmpPYR.Index;
    b.Rec.cbxPYRXfer = b.Options.DefaultPYR.Index;
    b.Rec.oedRateValue = b.Options.DefaultRate;
}

// Each setting is taken only if its stored value is usable, so a bad one doesn't stop the others.
// The texts are again left to the caller.
template <class Buffer>
void ApplySharedGlobalDefaults(Buffer& b, TAppInfoXML& store)
{
    TakeStoredIndex(store, "CmpPYRText", b.CompoundingFrequencies.size(), b.Rec.cbxCmpPYRXfer);
    TakeStoredIndex(store, "PYRText", b.PaymentFrequencies.size(), b.Rec.cbxPYRXfer);
    TakeStoredRate(store, "RateText", b.Rec.oedRateValue);
}

TDateTime StartDateByRule(std::int32_t rule)
{
    const TDateTime today = platform::calendar::today();
    switch (rule) {
        case 2: return TcalcDateMathEx::FirstOfMonth(today);
        case 3: return TcalcDateMathEx::FirstOfNextMonth(today);
        default: return today;  // "Today" and "Last entered date"
    }
}

}  // namespace

// ---- the shared lines ----

TSeriesScheduleBuffer::TSeriesScheduleBuffer(std::unique_ptr<TTransactionsList> lines)
    : PaymentFrequencies(PaymentFrequencyNames), CompoundingFrequencies(CompoundFrequencyNames),
      DaysInYearTexts(DayCountTexts()), Lines(std::move(lines))
{
}

TSeriesScheduleBuffer::~TSeriesScheduleBuffer() = default;

// Positions count from 1, the list from 0: position 1 is the opening line. Without a list, or
// outside it, the answer is null, so callers have to test it or stay within LineCount.
TTransactionClass* TSeriesScheduleBuffer::LineAt(int position) const
{
    if (!Lines || position < 1 || position > Lines->Count()) return nullptr;
    return (*Lines)[position - 1];
}

int TSeriesScheduleBuffer::PeriodsPerYear() const
{
    const int ppy = TableEntry(PeriodsPerYearTable, PaymentCode);
    // Never below 1, because callers divide by it.
    return ppy > 0 ? ppy : 1;
}

// Turns list indices into the codes the engine uses, clamping each so that -1 or a stale index
// still reads inside the tables. Payment codes start at 1, so index 5 becomes code 6; compounding
// codes equal their index.
void TSeriesScheduleBuffer::TakeWorkingValues(std::int32_t pyrIndex, std::int32_t cmpIndex, std::int32_t daysIndex)
{
    PaymentCode = static_cast<std::uint8_t>(std::clamp(pyrIndex, 0, 10) + 1);
    CompoundingCode = static_cast<std::uint8_t>(std::clamp(cmpIndex, 0, kFrequencyCodeCount - 1));
    DaysInYearValue = DaysInYearTable[static_cast<std::size_t>(std::clamp(daysIndex, 0, 2))];
}

// Sorts positions and then builds a new list in that order. The stable sort keeps lines of the
// same day in their present order, which matters where a deposit and a rate change share a date.
// Line pointers obtained before the call must not be used after it.
void TSeriesScheduleBuffer::SortLines()
{
    std::vector<int> order(static_cast<std::size_t>(Lines->Count()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        // Compares nearest whole days, so 45000.2 and 45000.4 count as the same day.
        return std::round((*Lines)[a]->Date) < std::round((*Lines)[b]->Date);
    });
    auto sorted = NewList();
    for (int i : order)
        sorted->Add(NewLine((*Lines)[i]));
    Lines = std::move(sorted);
}

// The new line takes its row number, date, rate and frequencies from the template, but no amount.
// Without a template it is dated today and uses the buffer's current codes. The lines after it
// move up by one row and all labels are rebuilt.
void TSeriesScheduleBuffer::InsertLine(int position, const TTransactionClass* templateLine)
{
    auto line = NewLine(nullptr);
    line->Kind = InsertedKind();
    if (templateLine) {
        line->RowIndex = templateLine->RowIndex;
        line->Date = templateLine->Date;
        line->AnnualRate = templateLine->AnnualRate;
        line->PmtFreq = templateLine->PmtFreq;
        line->CmpFreq = templateLine->CmpFreq;
    } else {
        line->RowIndex = 1;
        line->Date = platform::calendar::today();
        line->PmtFreq = PaymentCode;
        line->CmpFreq = CompoundingCode;
    }
    line->PmtNoYr = std::to_string(line->RowIndex);
    // With five lines, positions 1 to 6 give places 0 to 5, so 6 appends. Any other position, such
    // as 0 or 9, appends as well.
    const int at = position >= 1 && position <= Lines->Count() + 1 ? position - 1 : Lines->Count();
    Lines->Insert(at, std::move(line));
    for (int i = at + 1; i < Lines->Count(); ++i) {
        TTransactionClass& r = *(*Lines)[i];
        ++r.RowIndex;
        r.PmtNoYr = std::to_string(r.RowIndex);
    }
    BuildLineLabels();
}

void TSeriesScheduleBuffer::DeleteLine(int position)
{
    if (position < 1 || position > Lines->Count()) return;
    Lines->Delete(position - 1);
    for (int i = 0; i < Lines->Count(); ++i) {
        TTransactionClass& r = *(*Lines)[i];
        // Works whether rows start at 0 or at 1. Deleting position 3 removes row 2 when the
        // opening line is row 0, and rows 3 and 4 become 2 and 3; when the first line is row 1 it
        // removes row 3, and row 4 becomes 3.
        if (r.RowIndex >= position) {
            --r.RowIndex;
            r.PmtNoYr = std::to_string(r.RowIndex);
        }
    }
    BuildLineLabels();
}

// Once all lines carry one rate, separate rate-change lines have no purpose and are dropped. The
// loop runs backwards so that a deletion shifts only lines already handled.
void TSeriesScheduleBuffer::SetAllRates(double ratePercent)
{
    for (int i = Lines->Count() - 1; i >= 0; --i) {
        (*Lines)[i]->AnnualRate = ratePercent;
        if ((*Lines)[i]->Kind == ckRateChange) Lines->Delete(i);
    }
}

// The amount lies in a different field for each kind of line. Kinds without an amount, rate
// changes among them, give 0. TbufAnnuity overrides this because its lines keep signed flows in
// Payment.
long double TSeriesScheduleBuffer::EditedAmount(const TTransactionClass& line) const
{
    switch (line.Kind) {
        case ckLoan: return line.Advance;
        case ckPayment: return line.Payment;
        default: return 0;
    }
}

// Appends one item per line and doesn't clear the list first, so the caller should pass an empty
// one. Item i stands for line i, rate-change lines included, and the ApplyCashFlow methods rely on
// that pairing.
void TSeriesScheduleBuffer::GetCashFlowRates(std::vector<TCashFlowRateClass>* list) const
{
    if (!list) RaiseCashScheduleError(1003);
    for (int i = 0; i < Lines->Count(); ++i) {
        const TTransactionClass& line = *(*Lines)[i];
        TCashFlowRateClass item;
        item.Label = line.PmtNoYr.substr(0, 11);
        item.Index = i;
        item.Date = DatePart(line.Date);
        item.Amount = EditedAmount(line);
        item.Rate = static_cast<double>(line.AnnualRate);
        list->push_back(std::move(item));
    }
}

void TSeriesScheduleBuffer::CopyLinesInto(const TTransactionsList* source, TTransactionsList* destination) const
{
    if (!source || !destination) RaiseCashScheduleError(1003);
    source->CopyTo(destination);
}

void TSeriesScheduleBuffer::TakeLoadedLines(std::unique_ptr<TTransactionsList> lines)
{
    ReplaceLines(std::move(lines));
    // A single missing label is enough to rebuild them all, since a label depends on the lines
    // before it; after that there is nothing left to look for.
    for (int i = 0; i < Lines->Count(); ++i)
        if ((*Lines)[i]->PmtNoYr.empty()) {
            BuildLineLabels();
            return;
        }
}

// Counts periods by change of date, so lines of one day, such as a deposit and a rate change,
// share a label. The lines must therefore be in date order, because each is compared only with its
// neighbour.
void TSeriesScheduleBuffer::BuildLineLabels()
{
    if (!HasLines()) return;
    (*Lines)[0]->PmtNoYr = _("Init") + std::string("/01");
    int p = 0, y = 0;
    for (int i = 1; i < Lines->Count(); ++i) {
        TTransactionClass& line = *(*Lines)[i];
        if (DatePart(line.Date) != DatePart((*Lines)[i - 1]->Date)) {
            ++p;
            const int ppy = TableEntry(PeriodsPerYearTable, line.PmtFreq);
            // One period a year: every payment opens a year of its own.
            if (ppy <= 1 || p % ppy == 1) ++y;
        }
        line.PmtNoYr = TcalcDateMathEx::PmtNoYrLabel(p, y, '/', '0', true);
    }
}

// Uses the codes set by TakeWorkingValues, which must have run. The event already belongs to
// CashInputs; the returned pointer is for callers that go on to set Unknown or a special series.
TCashInputClass* TSeriesScheduleBuffer::AddEvent(std::uint8_t kind, double amount, TDateTime date, std::int16_t count)
{
    TCashInputClass* e = CashInputs.AddNew();
    e->Count = count;
    e->Kind = kind;
    e->PmtFreq = PaymentCode;
    e->CmpFreq = CompoundingCode;
    e->SpecialKind = skNone;
    e->Amount = amount;
    e->Date = date;
    return e;
}

// Starts at the second line, because the opening line needs its own treatment and the callers add
// it first. With signedPayment the sign of Payment decides the direction and the event gets the
// size: -500 becomes a ckPayment of 500. Otherwise the line's kind decides and Advance is the
// amount.
void TSeriesScheduleBuffer::AddLineEvents(bool signedPayment)
{
    for (int i = 1; i < Lines->Count(); ++i) {
        const TTransactionClass& line = *(*Lines)[i];
        const TTransactionClass& before = *(*Lines)[i - 1];
        const TDateTime day = DatePart(line.Date);
        if (line.Kind == ckRateChange) {
            // Lines hold percent and events a fraction: 6 becomes 0.06.
            AddEvent(ckRateChange, static_cast<double>(line.AnnualRate / 100), day);
            continue;
        }
        if (signedPayment) {
            TCashInputClass* e = AddEvent(line.Payment < 0 ? ckPayment : ckLoan,
                                          static_cast<double>(std::fabs(line.Payment)), day);
            e->Unknown = line.UnknownRow ? -1 : 0;
        } else {
            AddEvent(line.Kind == ckPayment ? ckPayment : ckLoan, static_cast<double>(line.Advance), day);
        }
        // A line right after a rate-change line isn't compared with it, as that line has already
        // sent its own event. Otherwise a step from 5 to 6 percent between two neighbours adds a
        // rate event on the later line's day.
        if (before.Kind != ckRateChange && std::fabs(line.AnnualRate - before.AnnualRate) > kRateChangeThreshold) {
            AddEvent(ckRateChange, static_cast<double>(line.AnnualRate / 100), day);
            // The change holds from this line on, so it is not found again on the next pair.
            for (int j = i + 1; j < Lines->Count() && (*Lines)[j]->Kind != ckRateChange; ++j)
                (*Lines)[j]->AnnualRate = line.AnnualRate;
        }
    }
}

// Expects CashInputs to be filled and the engine's tax, inflation and rounding options to be set.
// The rate comes in as percent and is passed on as a fraction, and the lines in out carry
// fractions too.
void TSeriesScheduleBuffer::RunEngine(TCash_Schedule_Base& engine, double ratePercent, TTransactionsList& out)
{
    engine.Setup(&CashInputs, false, static_cast<long double>(ratePercent) / 100, CompoundingCode, DaysInYearValue,
                 CompoundingCode == fcExactSimple);
    engine.YearLength = DaysInYearValue;
    engine.Calculate();
    engine.GetTransactions(&out);
    // The callers read the first and last line without a test, so an empty schedule has to end
    // here as an error.
    if (out.Count() == 0) RaiseCashScheduleError(1046);
}

// To be run once on each list from the engine: 0.06 becomes 6, and a second pass would make it
// 600.
void TSeriesScheduleBuffer::RatesToPercent(TTransactionsList& lines) const
{
    for (int i = 0; i < lines.Count(); ++i)
        lines[i]->AnnualRate *= 100;
}

// ---- future value ----

TbufFV::TbufFV()
{
    // The lists must be filled before InitOptions, which looks up the texts of its default choices
    // in them.
    PaymentTimings = PaymentTimingNames;
    StartDateRules = StartDateDefaultNames;
    InitCaptions();
    InitOptions();
}

// The window picks captions by position, so a new one needs its place in the caption constants as
// well.
void TbufFV::InitCaptions()
{
    Captions = {_("Present &Value?:"),
                _("&Total Periods? (#):"),
                _("Annual &Rate?:"),
                _("Regular Deposit &Amount?: "),
                _("Start&ing Date?: "),
                _("Starting Day:"),
                _("Payme&nt Period?:"),
                _("Compounding Period?:"),
                _("Days In Year?:"),
                _("Payment &Method?:"),
                _("Mar&ginal Tax Rate?:"),
                _("Inflation Rate?:"),
                _("Future Value:"),
                _("Total Invested:"),
                _("Interest Earned:"),
                _("Taxes Paid:"),
                _("Loss Due to Inflation:"),
                _("Net Future Value (NFV):"),
                _("Ending Date: "),
                _("Total Years Invested: ")};
    // The three rates come first and the five lists after them, because the options page reads the
    // lists' captions from index 3 on.
    Options.Captions = {_("Annual &Rate?:"),      _("Mar&ginal Tax Rate?:"),  _("&Inflation Rate?: "),
                        _("Payme&nt Period?:"),   _("Compounding Perio&d?:"), _("Payment &Method?:"),
                        _("Days In Year?:"),      _("Use for &Starting Date?:")};
}

void TbufFV::InitOptions()
{
    const TDateTime today = platform::calendar::today();
    Rec = TcalcFVTransferRec{};
    Rec.oedStartingDateValue = today;
    Rec.oedEndingDateValue = today;
    // An index into the list of payment frequencies, not a code: TakeWorkingValues turns 5 into
    // code 6. The compounding entry can use the code directly, as index and code are equal there.
    Rec.cbxPYRXfer = 5;
    Rec.cbxCmpPYRXfer = fcMonthly;
    SetTransferRec(Rec);
    Options.DefaultPYR = Choice(PaymentFrequencies, 5);
    Options.DefaultCmpPYR = Choice(CompoundingFrequencies, fcMonthly);
    Options.DefaultPmtMthd = Choice(PaymentTimings, 0);
    Options.DefaultDaysInYear = Choice(DaysInYearTexts, 0);
    Options.DefaultStartingDate = Choice(StartDateRules, 2);
}

// Callers in this class pass Rec itself after changing some of its indices; the assignment then
// changes nothing and the call serves to renew the texts.
void TbufFV::SetTransferRec(const TcalcFVTransferRec& in)
{
    Rec = in;
    TakeSharedChoiceTexts(*this);
    Rec.cbxPmtMthdText = ItemAt(PaymentTimings, Rec.cbxPmtMthdXfer);
    // The weekday is looked up only for a date inside the calendar. The upper bound is the day
    // after the last one, exclusive, so a time on the last day still counts. For other dates the
    // text that came with the record stays.
    if (std::isfinite(Rec.oedStartingDateValue) && Rec.oedStartingDateValue >= platform::calendar::kFirstDay &&
        Rec.oedStartingDateValue < platform::calendar::kLastDay + 1)
        Rec.oedStartingDayValue = TcalcDateMathEx::DayName(Rec.oedStartingDateValue).substr(0, 15);
}

// Replaces the choices, the rates and the starting date; the present value, the deposit and the
// number of periods stay as they are.
void TbufFV::ApplyLocalDefaults()
{
    ApplySharedLocalDefaults(*this);
    Rec.cbxPmtMthdXfer = Options.DefaultPmtMthd.Index;
    Rec.cbxDaysInYearXfer = Options.DefaultDaysInYear.Index;
    Rec.oedStartingDateValue = StartDateByRule(Options.DefaultStartingDate.Index);
    Rec.oedMarginalTaxRateValue = Options.DefaultMarginalTaxRate;
    Rec.oedInflationRateValue = Options.DefaultInflationRate;
    SetTransferRec(Rec);
}

void TbufFV::ApplyGlobalDefaults(TAppInfoXML& store)
{
    ApplySharedGlobalDefaults(*this, store);
    TakeStoredIndex(store, "PmtMthdText", PaymentTimings.size(), Rec.cbxPmtMthdXfer);
    TakeStoredIndex(store, "YearLengthText", DaysInYearTexts.size(), Rec.cbxDaysInYearXfer);
    TakeStoredRate(store, "MarginalTaxRateText", Rec.oedMarginalTaxRateValue);
    TakeStoredRate(store, "InflationRateText", Rec.oedInflationRateValue);
    SetTransferRec(Rec);
}

// Refuses unusable input before anything is changed, then describes the plan as two events: the
// present value on the starting date and a run of equal deposits. Recalculate takes its deposits
// from the lines instead.
void TbufFV::Calculate()
{
    if (!Finite({Rec.oedPVValue, Rec.oedDepositValue, Rec.oedRateValue, Rec.oedMarginalTaxRateValue,
                 Rec.oedInflationRateValue, Rec.oedStartingDateValue}))
        RaiseCashScheduleError(kScheduleOutOfRange);
    // Either amount alone is enough for a schedule; only when both are under a cent is there
    // nothing to calculate.
    if (std::fabs(Rec.oedPVValue) < 0.01L && std::fabs(Rec.oedDepositValue) < 0.01L) RaiseCashScheduleError(1026);
    // A negative count would become a huge occurrence count: at least two deposits.
    if (Rec.oedNumPmtsValue < 2) RaiseCashScheduleError(1028);
    if (std::fabs(Rec.oedRateValue) < 0.01f) RaiseCashScheduleError(1027);
    TakeWorkingValues(Rec.cbxPYRXfer, Rec.cbxCmpPYRXfer, Rec.cbxDaysInYearXfer);
    AnnualRate = Rec.oedRateValue;

    CashInputs.Clear();
    const TDateTime start = DatePart(Rec.oedStartingDateValue);
    // Index 1 pays at the start of a period. With monthly payments from 1 January the first
    // deposit then falls on 1 January, otherwise on 1 February.
    const bool advance = Rec.cbxPmtMthdXfer == 1;
    AddEvent(ckLoan, static_cast<double>(Rec.oedPVValue), start);
    AddEvent(ckLoan, static_cast<double>(Rec.oedDepositValue),
             advance ? start : CashInputs.DateMath.NextDate(PaymentCode, start), Rec.oedNumPmtsValue);

    auto lines = NewList();
    SetEngineOptions();
    RunEngine(Engine, Rec.oedRateValue, *lines);
    // Opening balance and first deposit on one day: the engine has put both into the second line.
    if (lines->Count() > 1 && DatePart((*lines)[0]->Date) == DatePart((*lines)[1]->Date)) lines->Delete(0);
    Finish(std::move(lines));
}

// Runs the engine again over the stored lines with their edited amounts and rates. The number of
// deposits is the number of lines, so the period count in the record plays no part. It does
// nothing before a first calculation.
void TbufFV::Recalculate()
{
    if (!HasLines()) return;
    TakeWorkingValues(Rec.cbxPYRXfer, Rec.cbxCmpPYRXfer, Rec.cbxDaysInYearXfer);
    AnnualRate = Rec.oedRateValue;
    CashInputs.Clear();
    const TTransactionClass& first = *(*Lines)[0];
    // After a calculation in advance the opening line was folded into the first deposit's: the opening
    // balance comes from the record, the line's own deposit follows it on the same day, and the folded
    // line is folded again after the run.
    const bool folded = first.RowIndex != 0 && first.Kind != ckRateChange;
    if (folded) {
        // For a present value of 1000 and a first deposit of 100 this gives two events of one day,
        // 1000 and then 100. Sending the line's deposit alone would lose the opening balance.
        AddEvent(ckLoan, static_cast<double>(Rec.oedPVValue), DatePart(first.Date));
        AddEvent(ckLoan, static_cast<double>(first.Advance), DatePart(first.Date));
    } else {
        AddEvent(ckLoan, static_cast<double>(first.Advance), DatePart(first.Date));
    }
    AddLineEvents(false);
    auto lines = NewList();
    SetEngineOptions();
    RunEngine(Engine, Rec.oedRateValue, *lines);
    if (folded && lines->Count() > 1 && DatePart((*lines)[0]->Date) == DatePart((*lines)[1]->Date))
        lines->Delete(0);
    Finish(std::move(lines));
}

// Tax and inflation are percent in the record and fractions in the engine. Must run before
// RunEngine, so that changed rates reach the next schedule.
void TbufFV::SetEngineOptions()
{
    Engine.RoundingOption = roOpenBalance;
    Engine.TaxRate = Rec.oedMarginalTaxRateValue / 100.0;
    Engine.InflationRate = Rec.oedInflationRateValue / 100.0;
    Engine.TaxMode = 1;  // each December taxes the year's interest
    Engine.KeepOverpaidRows = false;
}

// Takes a raw list from the engine, makes it the current schedule and copies the closing line's
// running totals into the record. The opening line is completed before ReplaceLines, since the
// list is handed away there.
void TbufFV::Finish(std::unique_ptr<TTransactionsList> lines)
{
    RatesToPercent(*lines);
    // The engine fills the net future value from the second row on; the opening line's is its balance.
    auto& opening = *static_cast<TTaxTransactionClass*>((*lines)[0]);
    opening.InflatedBalance = static_cast<double>(opening.Balance) + opening.InflationLoss;
    ReplaceLines(std::move(lines));
    const auto& last = *static_cast<const TTaxTransactionClass*>(Lines->Last());
    Rec.oedFVValue = last.Balance;
    Rec.oedPrincipalValue = last.TotalAdvances;
    Rec.oedGainValue = last.TotalInterest;
    Rec.oedTaxesPaidValue = Engine.TotalTax;
    Rec.oedInflationLossValue = Engine.FinalInflationLoss;
    Rec.oedRealFVValue = last.InflatedBalance;
    Rec.oedEndingDateValue = DatePart(last.Date);
    // The last row number counts the periods: row 24 at 12 periods a year gives 2 years.
    Rec.oedTermValue = static_cast<float>(static_cast<double>(last.RowIndex) / PeriodsPerYear());
    BuildLineLabels();
}

// Changes the lines only; the balances stay as they were until Recalculate runs. A folded first
// line has a row number above 0, is a deposit, and so gets the amount too.
void TbufFV::SetAllAmounts(double amount)
{
    for (int i = 0; i < Lines->Count(); ++i) {
        TTransactionClass& line = *(*Lines)[i];
        // The opening line holds the present value, not a deposit.
        if ((i == 0 && line.RowIndex == 0) || line.Kind == ckRateChange) continue;
        line.Payment = amount;
        line.Advance = amount;
    }
}

namespace {

// Inserts a rate-change line after each line whose edited rate differs from the rate in force before it
// (the previous item's edited rate), so a rate typed over some lines holds for those lines only.
void InsertRateChanges(TTransactionsList& lines, const std::vector<TCashFlowRateClass>& items, int count,
                       bool rateInPayment, const std::function<std::unique_ptr<TTransactionClass>()>& make)
{
    // Items are numbered as the lines were before any insertion, so the count of lines inserted so
    // far is added to find line i.
    int inserted = 0;
    for (int i = 0; i < count; ++i) {
        const int at = i + inserted;
        TTransactionClass& line = *lines[at];
        if (line.Kind == ckRateChange) {
            line.AnnualRate = items[static_cast<std::size_t>(i)].Rate;
            (rateInPayment ? line.Payment : line.Advance) = items[static_cast<std::size_t>(i)].Rate;
            continue;
        }
        // With lines at 5 percent and edited rates 5, 6, 6, 5, the second item inserts a change to
        // 6, the third equals the one before and inserts nothing, and the fourth inserts a change
        // back to 5. The first item has no predecessor and is compared with its own line's rate.
        const double before = i == 0 ? static_cast<double>(line.AnnualRate) : items[static_cast<std::size_t>(i - 1)].Rate;
        const double rate = items[static_cast<std::size_t>(i)].Rate;
        if (std::fabs(rate - before) <= kRateChangeThreshold && std::fabs(rate - line.AnnualRate) <= kRateChangeThreshold)
            continue;
        if (std::fabs(rate - before) <= kRateChangeThreshold && i > 0) continue;
        auto change = make();
        change->RowIndex = static_cast<std::int16_t>(line.RowIndex + 1);
        change->PmtNoYr = std::to_string(change->RowIndex);
        change->Date = DatePart(line.Date);
        change->Kind = ckRateChange;
        change->AnnualRate = rate;
        change->PmtFreq = line.PmtFreq;
        change->CmpFreq = line.CmpFreq;
        (rateInPayment ? change->Payment : change->Advance) = rate;
        lines.Insert(at + 1, std::move(change));
        ++inserted;
        // The new line took the number after its predecessor's, so the lines behind it move up by
        // one to keep the rows without duplicates.
        for (int j = at + 2; j < lines.Count(); ++j) {
            ++lines[j]->RowIndex;
            lines[j]->PmtNoYr = std::to_string(lines[j]->RowIndex);
        }
    }
}

}  // namespace

// Writes the edited amounts and then inserts the rate changes. The order matters: an insertion
// shifts the later lines, and item i would no longer belong to line i. Only as many lines as have
// items are touched, and the balances wait for Recalculate.
void TbufFV::ApplyCashFlowRates(const std::vector<TCashFlowRateClass>* list)
{
    if (!list) RaiseCashScheduleError(1003);
    const int count = std::min(LineCount(), static_cast<int>(list->size()));
    for (int i = 0; i < count; ++i) {
        TTransactionClass& line = *(*Lines)[i];
        if (line.Kind == ckRateChange) continue;
        line.Payment = (*list)[static_cast<std::size_t>(i)].Amount;
        line.Advance = (*list)[static_cast<std::size_t>(i)].Amount;
    }
    InsertRateChanges(*Lines, *list, count, false, [this] { return NewLine(nullptr); });
}

// ---- annuity ----

TbufAnnuity::TbufAnnuity()
{
    PaymentTimings = PaymentTimingNames;
    Captions = {_("Present &Value?:"),       _("Deposit / &Withdrawal (-)?:"), _("S&tarting Date?:"),
                _("Initial Annual &Rate?:"), _("Cash &Flow Frequency?:"),      _("Co&mpounding Period?:"),
                _("Days In Year?:"),         _("P&ayment Method?:"),           _("Inflation Rate?:"),
                _("Marginal Tax Rate?:"),    _("Net Cash Flow:"),              _("Interest Earned:"),
                _("Total After Tax Withdrawal?:"), _("Number of Cash Flows:"), _("Total Years:"),
                _("Ending Date:"),           ""};
    Options.Captions = {_("Payment &Method?:"), _("Compounding Perio&d?:"), _("Payme&nt Period?:"), _("Annual &Rate?:")};
    const TDateTime today = platform::calendar::today();
    Rec.oedStartingDateValue = today;
    Rec.oedEndingDateValue = today;
    // The same starting choices as in TbufFV: list index 5 for payments and monthly compounding.
    // SetTransferRec then fills in their texts.
    Rec.cbxPYRXfer = 5;
    Rec.cbxCmpPYRXfer = fcMonthly;
    SetTransferRec(Rec);
    Options.DefaultPmtMthd = Choice(PaymentTimings, 0);
    Options.DefaultCmpPYR = Choice(CompoundingFrequencies, fcMonthly);
    Options.DefaultPYR = Choice(PaymentFrequencies, 5);
}

void TbufAnnuity::SetTransferRec(const TcalcAnnuityTransferRec& in)
{
    Rec = in;
    TakeSharedChoiceTexts(*this);
    Rec.cbxPmtMthdText = ItemAt(PaymentTimings, Rec.cbxPmtMthdXfer);
}

void TbufAnnuity::ApplyLocalDefaults()
{
    ApplySharedLocalDefaults(*this);
    Rec.cbxPmtMthdXfer = Options.DefaultPmtMthd.Index;
    SetTransferRec(Rec);
}

void TbufAnnuity::ApplyGlobalDefaults(TAppInfoXML& store)
{
    ApplySharedGlobalDefaults(*this, store);
    TakeStoredIndex(store, "PmtMthdText", PaymentTimings.size(), Rec.cbxPmtMthdXfer);
    SetTransferRec(Rec);
}

long double TbufAnnuity::EditedAmount(const TTransactionClass& line) const
{
    // PostProcess has gathered deposits and withdrawals in Payment, so the line's kind matters
    // only for rate changes, which have no amount.
    return line.Kind == ckRateChange ? 0 : line.Payment;
}

// Brings each flow into one signed column: a ckPayment line with a Payment of 500 and no Advance
// becomes -500, and a line with an Advance of 200 becomes 200. To be run once on each list, as a
// second pass would turn the -500 back to 500 and multiply the rate again.
void TbufAnnuity::PostProcess(TTransactionsList& lines) const
{
    for (int i = 0; i < lines.Count(); ++i) {
        TTransactionClass& line = *lines[i];
        if (line.Kind != ckRateChange) {
            const int sign = line.Kind == ckPayment ? -1 : 1;
            line.Payment = (line.Advance + line.Payment) * sign;
            line.TotalPayments = sign * line.TotalPayments;
        }
        line.AnnualRate *= 100;
    }
}

// Leaves the rounding option to the callers, because it depends on whether the schedule ends in
// withdrawals.
void TbufAnnuity::SetEngineOptions()
{
    Engine.TaxRate = Rec.oedTaxRateValue / 100.0;
    Engine.InflationRate = Rec.oedInflationRateValue / 100.0;
    Engine.TaxMode = 0;  // every line's running net cash flow taxed
    Engine.KeepOverpaidRows = false;
}

// Reads from Lines, so it must follow ReplaceLines. The closing line carries the running totals,
// and its row number serves both as the count of cash flows and, divided by the periods per year,
// as the term.
void TbufAnnuity::WriteResults()
{
    const auto& last = *static_cast<const TTaxTransactionClass*>(Lines->Last());
    Rec.oedTotalPIValue = last.NetCashFlow;
    Rec.oedTotPmtsValue = last.RowIndex;
    Rec.oedEndingDateValue = DatePart(last.Date);
    Rec.oedTotIntValue = static_cast<double>(last.TotalInterest);
    Rec.oedTermValue = static_cast<float>(static_cast<double>(last.RowIndex) / PeriodsPerYear());
    Rec.oedTotalAfterTaxWithdrawalValue = last.AfterTaxCashFlow;
    BuildLineLabels();
}

namespace {
// Withdrawals solved for their count that the fund's interest always covers (a schedule error code).
constexpr int kNeverExhausted = 1077;
}  // namespace

// The sign of the entered flow decides the task. A deposit runs for a fixed number of periods,
// while a withdrawal has its count solved by the engine, which finds how long the fund lasts.
void TbufAnnuity::Calculate()
{
    if (!Finite({Rec.oedPVValue, Rec.oedWithdrawalValue, Rec.oedRateValue, Rec.oedTaxRateValue,
                 Rec.oedInflationRateValue, Rec.oedStartingDateValue}))
        RaiseCashScheduleError(kScheduleOutOfRange);
    if (std::fabs(Rec.oedPVValue) < 0.01 && std::fabs(Rec.oedWithdrawalValue) < 0.01) RaiseCashScheduleError(1029);
    if (std::fabs(Rec.oedRateValue) < 0.01f) RaiseCashScheduleError(1027);
    TakeWorkingValues(Rec.cbxPYRXfer, Rec.cbxCmpPYRXfer, Rec.cbxDaysInYearXfer);
    AnnualRate = Rec.oedRateValue;

    CashInputs.Clear();
    const TDateTime start = DatePart(Rec.oedStartingDateValue);
    AddEvent(ckLoan, Rec.oedPVValue, start);
    const bool withdrawal = Rec.oedWithdrawalValue < 0;
    // The event holds the size of the flow and its kind holds the direction. A count of -1
    // together with the Unknown flag asks the engine to find the number of withdrawals.
    TCashInputClass* flows = AddEvent(withdrawal ? ckPayment : ckLoan, std::fabs(Rec.oedWithdrawalValue),
                                      Rec.cbxPmtMthdXfer == 1 ? start : CashInputs.DateMath.NextDate(PaymentCode, start),
                                      withdrawal ? std::int16_t(-1) : kAnnuityDeposits);
    flows->Unknown = withdrawal ? -1 : 0;
    if (Rec.oedInflationRateValue > 0) {
        flows->SpecialKind = skPercentStep;
        flows->Special = std::make_unique<TSpecialSeriesClass>();
        // The yearly inflation is spread evenly over the periods: 3 percent at 12 periods a year
        // gives a step of 0.0025 for each flow.
        flows->Special->StepPercent = (static_cast<double>(Rec.oedInflationRateValue) / PeriodsPerYear()) / 100;
        // Every occurrence after the first steps (an interval of 1; 0 would step the first one too).
        flows->Special->StepPercentEvery = 1;
    }
    SetEngineOptions();
    Engine.RoundingOption = withdrawal ? roLastPayment : roOpenBalance;
    auto lines = NewList();
    try {
        RunEngine(Engine, Rec.oedRateValue, *lines);
    } catch (const ECodedException& e) {
        // The term search gives up at the longest schedule: for a fund that is because it never runs out.
        if (withdrawal && e.Code() == 1047) RaiseCashScheduleError(kNeverExhausted);
        throw;
    }
    PostProcess(*lines);
    ReplaceLines(std::move(lines));
    WriteResults();
}

// Sends the edited lines through the engine as separate events, and may run it a second time when
// the last withdrawal comes out larger than the one before it.
void TbufAnnuity::Recalculate()
{
    if (!HasLines()) return;
    TakeWorkingValues(Rec.cbxPYRXfer, Rec.cbxCmpPYRXfer, Rec.cbxDaysInYearXfer);
    AnnualRate = Rec.oedRateValue;
    CashInputs.Clear();
    // PostProcess has put the opening balance into Payment, so it is read from there and not from
    // Advance.
    AddEvent(ckLoan, static_cast<double>((*Lines)[0]->Payment), DatePart((*Lines)[0]->Date));
    AddLineEvents(true);
    TCashInputsList entered;
    // A copy taken before the run, so that a second one can start from the events as entered,
    // whatever the engine did to CashInputs.
    CashInputs.CopyTo(&entered);
    SetEngineOptions();
    Engine.RoundingOption = roLastPayment;
    auto lines = NewList();
    RunEngine(Engine, Rec.oedRateValue, *lines);
    const int n = lines->Count();
    // This has to look at the raw lines, where withdrawals are still positive; after PostProcess
    // the comparison would be the wrong way round. Withdrawals of 500, 500 and 2300 meet the test:
    // the last event is then set to 500 with an unknown count.
    if (n > 2 && (*lines)[n - 1]->Kind == ckPayment && (*lines)[n - 2]->Kind == ckPayment &&
        (*lines)[n - 1]->Payment > (*lines)[n - 2]->Payment && entered.Count() > 1) {
        // The last withdrawal had to absorb what was left: the one before it is repeated until the
        // balance is used up, the engine solving how many times.
        entered.CopyTo(&CashInputs);
        TCashInputClass& last = *CashInputs.Last();
        last.Amount = static_cast<double>((*lines)[n - 2]->Payment);
        last.Count = -1;
        last.Unknown = -1;
        auto repeated = NewList();
        try {
            RunEngine(Engine, Rec.oedRateValue, *repeated);
            // Row numbers are 16-bit, so a longer schedule isn't taken over and the first run's
            // lines stay.
            if (repeated->Count() <= INT16_MAX) lines = std::move(repeated);
        } catch (const ECashScheduleException& e) {
            if (e.Code() != 1047) throw;  // never repaid at that amount: the absorbed withdrawal stands
        }
    }
    PostProcess(*lines);
    ReplaceLines(std::move(lines));
    WriteResults();
}

// The amount is signed, negative for withdrawals. Unlike its counterpart in TbufFV, this also
// recalculates at once.
void TbufAnnuity::SetAllAmounts(double amount)
{
    for (int i = 0; i < Lines->Count(); ++i) {
        TTransactionClass& line = *(*Lines)[i];
        // The opening line is the starting balance: a withdrawal written there would make it negative.
        if (i == 0 || line.Kind == ckRateChange) continue;
        line.Payment = amount;
    }
    Recalculate();
}

void TbufAnnuity::SetAllRates(double ratePercent)
{
    // The base method levels the rates and removes the rate-change lines; the run after it brings
    // the balances into line.
    TSeriesScheduleBuffer::SetAllRates(ratePercent);
    Recalculate();
}

void TbufAnnuity::ApplyCashFlowRates(const std::vector<TCashFlowRateClass>* list)
{
    if (!list) RaiseCashScheduleError(1003);
    const int count = std::min(LineCount(), static_cast<int>(list->size()));
    // Amounts are stored before the insertions below can shift the lines. The edited values
    // already have the sign that Payment uses here, and the rate of an inserted change goes into
    // Payment as well.
    for (int i = 0; i < count; ++i)
        if ((*Lines)[i]->Kind != ckRateChange) (*Lines)[i]->Payment = (*list)[static_cast<std::size_t>(i)].Amount;
    InsertRateChanges(*Lines, *list, count, true, [this] { return NewLine(nullptr); });
}

// ---- present value of a series ----

TbufPVSeries::TbufPVSeries()
{
    Captions = {_("Periodic &Amount?:"),     _("S&tarting Date?:"),      _("Total Per&iods?:"),
                _("Assumed &Rate?:"),        _("Cash Flo&w Frequency?:"), _("Compoundin&g Period?:"),
                _("Days In Year?:"),         _("Present Value:"),        _("Total of Periodic Cash Flows:"),
                _("Total Years:")};
    // In this order, compounding, payment period and rate, the options page picks them by index.
    Options.Captions = {_("Compounding Perio&d?:"), _("Payme&nt Period?:"), _("Assumed &Rate?:")};
    Rec.oedStartDateValue = platform::calendar::today();
    Rec.cbxPYRXfer = 5;
    Rec.cbxCmpPYRXfer = fcMonthly;
    SetTransferRec(Rec);
    Options.DefaultCmpPYR = Choice(CompoundingFrequencies, fcMonthly);
    Options.DefaultPYR = Choice(PaymentFrequencies, 5);
}

void TbufPVSeries::SetTransferRec(const TcalcPVSeriesTransferRec& in)
{
    Rec = in;
    TakeSharedChoiceTexts(*this);
}

void TbufPVSeries::ApplyLocalDefaults()
{
    ApplySharedLocalDefaults(*this);
    SetTransferRec(Rec);
}

void TbufPVSeries::ApplyGlobalDefaults(TAppInfoXML& store)
{
    ApplySharedGlobalDefaults(*this, store);
    SetTransferRec(Rec);
}

// Treats the present value as an unknown amount on the starting date that the engine solves from
// the cash flows after it. The first flow falls one period later: with monthly flows from 1
// January, on 1 February.
void TbufPVSeries::Calculate()
{
    if (!Finite({Rec.oedCashFlowAmountValue, Rec.oedRateValue, Rec.oedStartDateValue}))
        RaiseCashScheduleError(kScheduleOutOfRange);
    if (std::fabs(Rec.oedCashFlowAmountValue) < 0.01) RaiseCashScheduleError(1030);
    // A negative count would read as the unknown count: at least one period.
    if (Rec.oedNumPmtsValue < 1) RaiseCashScheduleError(1031);
    if (std::fabs(Rec.oedRateValue) < 0.01f) RaiseCashScheduleError(1027);
    TakeWorkingValues(Rec.cbxPYRXfer, Rec.cbxCmpPYRXfer, Rec.cbxDaysInYearXfer);
    AnnualRate = Rec.oedRateValue;
    Engine.RoundingOption = roOpenBalance;
    CashInputs.Clear();
    const TDateTime start = DatePart(Rec.oedStartDateValue);
    // The zero is only a placeholder for the amount to be solved, marked by Unknown.
    AddEvent(ckPayment, 0, start)->Unknown = -1;
    AddEvent(ckLoan, Rec.oedCashFlowAmountValue, CashInputs.DateMath.NextDate(PaymentCode, start), Rec.oedNumPmtsValue);
    auto lines = NewList();
    RunEngine(Engine, Rec.oedRateValue, *lines);
    Finish(std::move(lines));
}

// Sends each line after the opening one as an event of its own, with its edited amount and date,
// and has the opening amount solved afresh. The lines' own rates aren't passed on: the whole run
// uses the record's rate.
void TbufPVSeries::Recalculate()
{
    if (!HasLines()) return;
    TakeWorkingValues(Rec.cbxPYRXfer, Rec.cbxCmpPYRXfer, Rec.cbxDaysInYearXfer);
    Engine.RoundingOption = roOpenBalance;
    CashInputs.Clear();
    AddEvent(ckPayment, 0, DatePart((*Lines)[0]->Date))->Unknown = -1;
    for (int i = 1; i < Lines->Count(); ++i)
        AddEvent(ckLoan, static_cast<double>((*Lines)[i]->Advance), DatePart((*Lines)[i]->Date));
    auto lines = NewList();
    RunEngine(Engine, Rec.oedRateValue, *lines);
    Finish(std::move(lines));
}

// Works out each line's own present value, then stores the lines and the totals. Discounting goes
// in two steps, first over the whole periods since the start and then over the odd days at the
// daily rate.
void TbufPVSeries::Finish(std::unique_ptr<TTransactionsList> lines)
{
    TequFinancial discount;
    long double k = 0;
    for (int i = 0; i < lines->Count(); ++i) {
        TTransactionClass& line = *(*lines)[i];
        line.AnnualRate *= 100;
        // Periods belongs to one line, while discounting needs the distance from the start: lines
        // with 0, 1 and 1 periods give a k of 0, 1 and 2.
        k += std::round(line.Periods);
        const long double pv = discount.PresentValue(k, line.ExactDays != 0, line.Advance, line.PeriodicRate);
        // NetChange is used here to hold the line's present value.
        line.NetChange = discount.PresentValue(line.OddDays, true, pv, line.DailyRate);
    }
    ReplaceLines(std::move(lines));
    BuildLineLabels();
    // The solved amount is the opening line's balance; its sign only tells the direction of the
    // flow, so the size is shown.
    Rec.oedPVValue = std::fabs(static_cast<double>((*Lines)[0]->Balance));
    Rec.oedTotalYearsValue = static_cast<float>(static_cast<double>(Lines->Last()->RowIndex) / PeriodsPerYear());
    Rec.oedTotCFValue = Lines->Last()->TotalAdvances;
}

// Adds the lines from the first through the given position, counted from 1. A position past the
// end gives the full sum, and 0 or less gives 0.
long double TbufPVSeries::RunningPresentValue(int position) const
{
    long double sum = 0;
    for (int i = 0; i < std::min(position, LineCount()); ++i)
        sum += LinePresentValue(*(*Lines)[i]);
    return sum;
}

// Starts at the second line, because the opening line holds the solved present value and no cash
// flow. Recalculates at once.
void TbufPVSeries::SetAllAmounts(double amount)
{
    for (int i = 1; i < Lines->Count(); ++i)
        (*Lines)[i]->Advance = amount;
    Recalculate();
}

// Takes over amounts only: the items' rates are ignored and the opening line is passed over. The
// present values stay as they were until Recalculate runs.
void TbufPVSeries::ApplyCashFlowAmounts(const std::vector<TCashFlowRateClass>* list)
{
    if (!list) RaiseCashScheduleError(1003);
    const int count = std::min(LineCount(), static_cast<int>(list->size()));
    for (int i = 1; i < count; ++i)
        (*Lines)[i]->Advance = (*list)[static_cast<std::size_t>(i)].Amount;
}
