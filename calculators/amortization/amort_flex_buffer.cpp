/*
 * Turns loan inputs into a payment schedule, re-amortizes it after edits, and derives totals, APR
 * figures, disclosure rows and clipboard text from it. SetInputs must come first, since it derives
 * the method and frequency codes that Calculate reads. Calculate builds cash events, runs an
 * engine over them and copies its rows to Transactions; Recalculate goes the other way, rebuilding
 * the events from the edited rows before it runs the engine again. extraFlags_ runs parallel to
 * CashInputs, so an event added to one needs a flag in the other. EditedRow and interestOnlyRows_
 * are signals for a single Recalculate and are set back to -1 afterwards. The reporting methods
 * further down read the rows as the last run left them.
 */
#include "calculators/amortization/amort_flex_buffer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "calculators/amortization/apr_detail_values.h"
#include "calculators/amortization/apr_rpt.h"
#include "core/common_types.h"
#include "core/date_math.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "shell/stored_number.h"

namespace {

constexpr double kUnknownBelow = 0.01;  // an amount, rate or payment under a cent is the unknown
constexpr std::int32_t kMaxPeriods = 32767;  // the engine counts occurrences in 16 bits

// The sign is ignored, so -0.005 counts as zero too, while exactly 0.01 does not.
bool IsZero(double v) { return std::fabs(v) < kUnknownBelow; }

// count limits the copy, as for the year lengths, where the first three names are taken; the
// default takes the whole list.
std::vector<std::string> Copy(const TNameArray& names, std::size_t first = 0, std::size_t count = SIZE_MAX)
{
    std::vector<std::string> out;
    for (std::size_t i = first; i < names.size() && out.size() < count; ++i) out.push_back(names[i]);
    return out;
}

void Choice(TAmortChoice& c, std::int32_t index, const std::vector<std::string>& items)
{
    c.Index = index;
    c.Items = items;
    c.Text = index >= 0 && static_cast<std::size_t>(index) < items.size() ? items[static_cast<std::size_t>(index)] : "";
}

// Removes the accelerator marks of a caption: "Per&iodic Payment?:" becomes "Periodic Payment?:",
// and with question set "Periodic Payment:".
std::string Strip(std::string text, bool question)
{
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    if (question) text.erase(std::remove(text.begin(), text.end(), '?'), text.end());
    return text;
}

// A date that is not finite or lies outside the bounds gives an empty text, so callers can print
// the result without a test of their own. The time of day is dropped.
std::string DisplayDate(TDateTime date)
{
    if (!std::isfinite(date) || date < -693593 || date > 2958465) return {};
    return platform::text::formatDateTime(Masks().DateFormat(true), std::floor(date));
}

using platform::text::format;

}  // namespace

namespace {

// The catalogue keeps plain line feeds; the messages carry carriage return and line feed.
std::string WithCrLf(const char* text)
{
    std::string out;
    for (const char* c = text; *c; ++c) {
        // A text that already had carriage returns would get a second one here, so the catalogue's
        // texts must come without them.
        if (*c == '\n') out += '\r';
        out += *c;
    }
    return out;
}

// These codes belong to this calculator and are separate from the numbers given to
// RaiseCashScheduleError. A code without a case gets the general text instead of failing.
const char* AmortErrorText(int code)
{
    switch (code) {
        case 1000:
            return _("There are too many unknowns.\n Do you have Balloon Payment amount set to -1.00?\n Click on "
                     "menu 'Adjustments' -> 'Balloon Details...'\n or enter a periodic payment amount.");
        case 1001:
            return _("The number of periods cannot be '0'\n when there is a balloon payment due.\n\n Enter into "
                     "'Initial Periods' the\n period number when the balloon is due.\n\n Or set the balloon "
                     "amount due to '0'\n under 'Adjustments' -> 'Balloon Details...'.");
        case 1002:
            return _("There cannot be both a number of initial\ninterest only periods and a balloon payment "
                     "calculation.");
        case 1003:
            return _("Payment and Compounding Frequencies must be\nmonthly when half-month acceleration method "
                     "selected.\nSee menu choice {Preferences}->{Loan Settings...}");
        case 1004:
            return _("Balloon amortization schedules\nsupported only when 'Normal' or 'Canadian'\namortizing "
                     "method is selected.");
        default:
            return _("Unknown error.");
    }
}

}  // namespace

std::string AmortErrorMessage(int code) { return WithCrLf(AmortErrorText(code)); }

// Does not return: callers rely on the throw to leave their branch, and the exception carries both
// the code and its finished message.
void TbufFlexAmort::RaiseAmortError(int code) { throw EAmortScheduleException(code, AmortErrorMessage(code)); }

// ---- creation and records ----

TbufFlexAmort::TbufFlexAmort(TClock clock)
    : FileReadWrite(NewAmortFileReadWrite()), ReportData(NewAmortReportData()), clock_(std::move(clock))
{
    // The lists are filled before InitInputs and InitOptions run, because both copy items and
    // starting texts out of them.
    PaymentList = Copy(PaymentFrequencyNames);
    CompoundingList = Copy(CompoundFrequencyNames);
    MethodList = Copy(AmortizationMethodNames);
    AccelerationList = Copy(AccelerationNames);
    PointsPaidList = Copy(OddDaysPaidNames);
    OddDaysPaidList = Copy(OddDaysPaidNoneNames);
    OddDaysCalcList = Copy(OddDaysInterestNames);
    ShortPaidList = Copy(OddDaysReductionNames);
    ShortCalcList = Copy(ShortPeriodInterestNames);
    DaysInYearList = Copy(YearLengthNames, 0, 3);
    RoundingList = Copy(RoundingTargetNames);
    InitInputs();
    InitOptions();
    PointsFraction = 0;
    TotalOfPayments = TotalPrincipalPaid = AprPercent = 0;
    KindSolved = 0;
    PointsPaidMthd = 1;
    DaysInYear = 0;
    // Set after InitInputs, which turns both on. A new buffer therefore starts with them off,
    // while a later call of InitInputs leaves them on.
    ForcePaymentCalc = RecalcPmtAfterZero = false;
}

TbufFlexAmort::~TbufFlexAmort() = default;

// Uses the clock handed to the constructor when there is one, so "today" can be fixed from
// outside; the time of day is dropped.
TDateTime TbufFlexAmort::Today() const { return std::floor(clock_ ? clock_() : TodayDate()); }

TAccountInfo& TbufFlexAmort::GetAccountInfo() const { return AccountInfo(); }

void TbufFlexAmort::InitInputs()
{
    static const char* const kCaptions[] = {
        N_("&Amount of Loan?:"), N_("Initial &Periods? (#):"), N_("Annual &Rate?:"), N_("Per&iodic Payment?:"),
        N_("Ori&gination Date?:"), N_("1&st Payment Date?:"), N_("Payme&nt Period?:"), N_("Compounding Perio&d?:"),
        N_("Poin&ts?:"), N_("Amorti&zing Method?:"), N_("Annual Totals:")};
    Inputs.Captions = {};
    // The table fills captions 0 to 10 and caption 14 is set on its own; the slots between stay
    // empty from the reset above.
    for (std::size_t i = 0; i < std::size(kCaptions); ++i) Inputs.Captions[i] = _(kCaptions[i]);
    Inputs.Captions[14] = _("Running Totals:");
    Inputs.oedPVValue = 0;
    Inputs.oedNumPmtsValue = 0;
    Inputs.oedRateValue = 0;
    Inputs.oedPmtValue = 0;
    const TDateTime today = Today();
    Inputs.oedOrgDateValue = today;
    const auto c = date_math::Decode(today);
    // The first of next month when today is a first, else the first of the month after next.
    const int ahead = c.Day == 1 ? 1 : 2;
    // Months are counted from 0 here so that the division carries into the next year. On 15
    // November it is 10 + 2 = 12, giving 1 January of the next year; on 1 December it is 11 + 1 =
    // 12, the same date.
    const int months = c.Month - 1 + ahead;
    Inputs.oedFirstPmtDateValue = date_math::Encode(c.Year + months / 12, months % 12 + 1, 1);
    // Index 5 here and index 6 for compounding both stand for monthly: SetInputs adds 1 to the
    // payment index but takes the compounding index as it is.
    Inputs.cbxPYRXfer = 5;
    Inputs.cbxPYRItems = PaymentList;
    Inputs.cbxPYRText = PaymentList.size() > 5 ? PaymentList[5] : "";
    Inputs.cbxCmpPYRXfer = 6;
    Inputs.cbxCmpPYRItems = CompoundingList;
    Inputs.cbxCmpPYRText = CompoundingList.size() > 6 ? CompoundingList[6] : "";
    Inputs.oedPointsValue = 0;
    Inputs.cbxAmortMthdXfer = 0;
    Inputs.cbxAmortMthdItems = MethodList;
    Inputs.cbxAmortMthdText = MethodList.empty() ? "" : MethodList[0];
    YearEndingMonth = 12;
    ForcePaymentCalc = RecalcPmtAfterZero = true;
    OptimizePayments = false;
    IntOnlyPeriods = 0;
    OneTimeFees = 0;
    BalloonPeriod = 0;
    BalloonAmount = 0;
    LongInterestPmtMthd = 3;
    ShortInterestPmtMthd = 2;
}

void TbufFlexAmort::InitOptions()
{
    static const char* const kCaptions[] = {
        N_("Annual &Rate?:"), N_("Payme&nt Period?:"), N_("Compounding Perio&d?:"), N_("Days In Year?:"),
        N_("Loan Acceleration Method?:"), N_("Points Paid How?:"), N_("Odd Days Interest Paid When?:"),
        N_("Odd Days Interest Calculation?:"), N_("Short Period Interest Paid How?:"),
        N_("Short Period Interest Calculation?:"), N_("Long Initial Period Settings:"),
        N_("Short Initial Period Settings:"), N_("Amorti&zing Method?:"), N_("Points?:")};
    // The loop runs over the record's captions, so kCaptions must have at least as many entries as
    // that array.
    for (std::size_t i = 0; i < Options.Captions.size(); ++i) Options.Captions[i] = _(kCaptions[i]);
    Options.Notes = {_("Please note: Like all option pages, these setting control the calculator's STARTING values "
                       "only. So after"),
                     _("making a change here, you'll have to close the calculator and restart it. If you want to "
                       "change a setting for"),
                     _("the CURRENT calculation, then please go to menu choice {Preferences} {Loan Settings}.")};
    // Assigns just the base part of the record, which resets the start switches and leaves the
    // captions and notes set above alone.
    static_cast<TStartSwitches&>(Options) = TStartSwitches{};
    Options.DefaultRate = 0;
    Options.DefaultPoints = 0;
    // The options' rounding list has no "Specific Line".
    std::vector<std::string> rounding = RoundingList;
    // The entry is removed by position, third from the end, but only after its name is checked. If
    // the list changes shape, the test fails and the list stays whole.
    if (rounding.size() >= 3 && RoundingTargetNames.size() > 3 && rounding[rounding.size() - 3] == RoundingTargetNames[3])
        rounding.erase(rounding.end() - 3);
    // Monthly, as a new loan starts.
    Choice(Options.Payment, 5, PaymentList);
    Choice(Options.Compounding, 6, CompoundingList);
    Choice(Options.Rounding, 0, rounding);
    Choice(Options.DaysInYear, 0, DaysInYearList);
    Choice(Options.Acceleration, 0, AccelerationList);
    Choice(Options.PointsPaid, 1, PointsPaidList);
    Choice(Options.OddDaysPaid, 3, OddDaysPaidList);
    Choice(Options.OddDaysCalc, 2, OddDaysCalcList);
    Choice(Options.ShortPaid, 2, ShortPaidList);
    Choice(Options.ShortCalc, 2, ShortCalcList);
    Choice(Options.Method, 0, MethodList);
}

void TbufFlexAmort::SetInputs(const TcalcAmortTransferRec& rec)
{
    // Values, indexes and texts are taken over, but the captions and item lists of Inputs are left
    // as InitInputs built them.
    Inputs.oedPVValue = rec.oedPVValue;
    Inputs.oedNumPmtsValue = rec.oedNumPmtsValue;
    Inputs.oedRateValue = rec.oedRateValue;
    Inputs.oedPmtValue = rec.oedPmtValue;
    Inputs.oedOrgDateValue = rec.oedOrgDateValue;
    Inputs.oedFirstPmtDateValue = rec.oedFirstPmtDateValue;
    Inputs.cbxPYRXfer = rec.cbxPYRXfer;
    Inputs.cbxPYRText = rec.cbxPYRText;
    Inputs.cbxCmpPYRXfer = rec.cbxCmpPYRXfer;
    Inputs.cbxCmpPYRText = rec.cbxCmpPYRText;
    Inputs.oedPointsValue = rec.oedPointsValue;
    Inputs.cbxAmortMthdXfer = rec.cbxAmortMthdXfer;
    Inputs.cbxAmortMthdText = rec.cbxAmortMthdText;
    // Clamped before the cast, because a plain cast to a byte would wrap: 256 would turn into 0, a
    // valid-looking method.
    Method = static_cast<std::uint8_t>(std::clamp(rec.cbxAmortMthdXfer, 0, 255));
    PaymentCode = static_cast<std::uint8_t>(std::clamp(rec.cbxPYRXfer + 1, 0, 255));
    // The Canadian method works on monthly payments and monthly compounding. The index and text
    // are rewritten with each code, so the inputs shown agree with what is calculated.
    if (Method == amCanadian && PaymentCode != fcMonthly) {
        PaymentCode = fcMonthly;
        Inputs.cbxPYRXfer = 5;
        Inputs.cbxPYRText = NameOf(PaymentFrequencyNames, 5);
    }
    CompoundingCode = static_cast<std::uint8_t>(std::clamp(rec.cbxCmpPYRXfer, 0, 255));
    if (Method == amCanadian) {
        CompoundingCode = fcMonthly;
        Inputs.cbxCmpPYRXfer = 6;
        Inputs.cbxCmpPYRText = NameOf(CompoundFrequencyNames, 6);
    }
    NotRule78 = Method != amRule78;
    // The range test shuts out amNoInterest up to amRule78, so it depends on the order of the
    // method constants; a method placed between them would be shut out too.
    NeitherNoInterestNorRule78 = Method < amNoInterest || Method > amRule78;
    // A rate typed for a loan without interest is dropped, so it is not carried into the
    // calculation.
    if (Method == amNoInterest) Inputs.oedRateValue = 0;
}

// Hands back numbers, dates and indexes; the texts, item lists and captions in rec stay the
// caller's. GetFormRecords copies the whole records instead.
void TbufFlexAmort::GetInputs(TcalcAmortTransferRec& rec) const
{
    rec.oedPVValue = Inputs.oedPVValue;
    rec.oedNumPmtsValue = Inputs.oedNumPmtsValue;
    rec.oedRateValue = Inputs.oedRateValue;
    rec.oedPmtValue = Inputs.oedPmtValue;
    rec.oedOrgDateValue = Inputs.oedOrgDateValue;
    rec.oedFirstPmtDateValue = Inputs.oedFirstPmtDateValue;
    rec.cbxPYRXfer = Inputs.cbxPYRXfer;
    rec.cbxCmpPYRXfer = Inputs.cbxCmpPYRXfer;
    rec.cbxAmortMthdXfer = Inputs.cbxAmortMthdXfer;
    rec.oedPointsValue = Inputs.oedPointsValue;
}

void TbufFlexAmort::GetFormRecords(TcalcAmortTransferRec& inputs, TcalcAmortOptionsTransferRec& options) const
{
    inputs = Inputs;
    options = Options;
}

void TbufFlexAmort::CopyInputs(const TcalcAmortTransferRec& source, TcalcAmortTransferRec* destination)
{
    // Raised before the assignment, so a null destination is never written through.
    if (!destination) RaiseCashScheduleError(1032);
    *destination = source;
}

namespace {

// The Options page's choices.
using TAmortOptions = TcalcAmortOptionsTransferRec;
// GetOptions and SetOptions walk this table. A choice added to the record but not here would have
// its index left out by the first and its item list replaced by the second.
constexpr TAmortChoice TAmortOptions::*kOptionChoices[] = {
    &TAmortOptions::Payment,      &TAmortOptions::Compounding, &TAmortOptions::Rounding,    &TAmortOptions::DaysInYear,
    &TAmortOptions::Acceleration, &TAmortOptions::PointsPaid,  &TAmortOptions::OddDaysPaid, &TAmortOptions::OddDaysCalc,
    &TAmortOptions::ShortPaid,    &TAmortOptions::ShortCalc,   &TAmortOptions::Method};

}  // namespace

// For the choices just the index is copied; the caller's record keeps its own texts and lists.
void TbufFlexAmort::GetOptions(TcalcAmortOptionsTransferRec& rec) const
{
    static_cast<TStartSwitches&>(rec) = Options;
    rec.DefaultRate = Options.DefaultRate;
    rec.DefaultPoints = Options.DefaultPoints;
    for (auto choice : kOptionChoices)
        (rec.*choice).Index = (Options.*choice).Index;
}

void TbufFlexAmort::SetOptions(const TcalcAmortOptionsTransferRec& rec)
{
    // The old record is kept aside because the next line overwrites the lists along with
    // everything else.
    TcalcAmortOptionsTransferRec copy = Options;
    Options = rec;
    // Captions, notes and item lists stay the buffer's own.
    Options.Captions = copy.Captions;
    Options.Notes = copy.Notes;
    for (auto choice : kOptionChoices) {
        TAmortChoice& to = Options.*choice;
        const TAmortChoice& from = copy.*choice;
        to.Items = from.Items;
        // The text is looked up again from the restored list. With an index outside the list the
        // earlier text is put back, while the index stays as it was given.
        to.Text = to.Index >= 0 && static_cast<std::size_t>(to.Index) < to.Items.size()
                      ? to.Items[static_cast<std::size_t>(to.Index)]
                      : from.Text;
    }
}

// Fills the input record and the loan settings from the options. It does not touch Method,
// PaymentCode or CompoundingCode, so SetInputs still has to run with these inputs before
// Calculate.
void TbufFlexAmort::ApplyOptionDefaults()
{
    Inputs.oedRateValue = Options.DefaultRate;
    Inputs.cbxPYRXfer = Options.Payment.Index;
    Inputs.cbxCmpPYRXfer = Options.Compounding.Index;
    Inputs.cbxAmortMthdXfer = Options.Method.Index;
    Inputs.cbxPYRText = NameOf(PaymentFrequencyNames, Inputs.cbxPYRXfer);
    Inputs.cbxCmpPYRText = NameOf(CompoundFrequencyNames, Inputs.cbxCmpPYRXfer);
    Inputs.cbxAmortMthdText = NameOf(AmortizationMethodNames, Inputs.cbxAmortMthdXfer);
    Inputs.oedPointsValue = 0;
    auto byte = [](std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    AccelMthd = byte(Options.Acceleration.Index);
    // PointsPaidMthd counts from 1 while the list index counts from 0; ClipboardText subtracts the
    // 1 again to find the name.
    PointsPaidMthd = byte(Options.PointsPaid.Index + 1);
    LongInterestPmtMthd = byte(Options.OddDaysPaid.Index);
    LongInterestCalcMthd = byte(Options.OddDaysCalc.Index);
    ShortInterestPmtMthd = byte(Options.ShortPaid.Index);
    ShortInterestCalcMthd = byte(Options.ShortCalc.Index);
    DaysInYear = byte(Options.DaysInYear.Index);
}

template <class Store>
void TbufFlexAmort::ApplyGlobalDefaults(Store& store)
{
    // The suite's defaults where the store holds none: no rate, monthly payments and compounding.
    const std::string common = "CommonProperties";
    Inputs.oedRateValue = StoredNumber(store.ReadFloat(common, "RateText", 0), Inputs.oedRateValue);
    const int pyr = store.ReadInteger(common, "PYRText", 5);
    // An index outside the list leaves the present frequency alone, so index and text change
    // together or not at all.
    if (pyr >= 0 && pyr < static_cast<int>(PaymentFrequencyNames.size())) {
        Inputs.cbxPYRXfer = pyr;
        Inputs.cbxPYRText = PaymentFrequencyNames[static_cast<std::size_t>(pyr)];
    }
    const int cmp = store.ReadInteger(common, "CmpPYRText", 6);
    if (cmp >= 0 && cmp < static_cast<int>(CompoundFrequencyNames.size())) {
        Inputs.cbxCmpPYRXfer = cmp;
        Inputs.cbxCmpPYRText = CompoundFrequencyNames[static_cast<std::size_t>(cmp)];
    }
}

void TbufFlexAmort::ClearRateAndFrequencies()
{
    Inputs.oedRateValue = 0;
    Inputs.cbxPYRXfer = 0;
    Inputs.cbxCmpPYRXfer = 0;
}

void TbufFlexAmort::SetAprInfo(const TfrmAprInfoTransferClass& rec) { AprInfo = rec; }

namespace {

struct TDefaultKey {
    const char* Key;
    enum { Float, Int, Bool } Kind;
};

}  // namespace

template <class Store>
void TbufFlexAmort::LoadDefaults(Store& store, const std::string& section)
{
    // The keys must be spelled exactly as in SaveDefaults, irregular as they are; a changed key
    // would no longer find the value saved under the old one.
    auto& o = Options;
    auto readInt = [&](const char* key, TAmortChoice& c) {
        // The present index is passed as the default, so a missing entry keeps the present choice.
        const int v = store.ReadInteger(section, key, c.Index);
        // An index outside its list is no choice of the page: the built-in one stays.
        if (v >= 0 && (c.Items.empty() || v < static_cast<int>(c.Items.size()))) Choice(c, v, c.Items);
    };
    o.DefaultRate = StoredNumber(store.ReadFloat(section, "lDefaultRateText", o.DefaultRate), o.DefaultRate);
    readInt("lDefaultPYRText", o.Payment);
    readInt("lDefaultCmpPYRText", o.Compounding);
    ReadStartSwitches(store, section, o, kUnprefixedStartSwitchKeys);
    readInt("lDefaultlDaysPerYearText", o.DaysInYear);
    readInt("DefaultAccelMthdText", o.Acceleration);
    readInt("DefaultPointsPaidMthdText", o.PointsPaid);
    readInt("DefaultLongInterestPmtMthdText", o.OddDaysPaid);
    readInt("DefaultLongInterestCalcMthdText", o.OddDaysCalc);
    readInt("DefaultShortInterestPmtMthdText", o.ShortPaid);
    readInt("DefaultShortInterestCalcMthdText", o.ShortCalc);
    readInt("lDefaultAmortMthdText", o.Method);
    o.DefaultPoints = StoredNumber(store.ReadFloat(section, "lDefaultPointsText", o.DefaultPoints), o.DefaultPoints);
}

template <class Store>
void TbufFlexAmort::SaveDefaults(Store& store, const std::string& section) const
{
    const auto& o = Options;
    store.WriteFloat(section, "lDefaultRateText", o.DefaultRate);
    store.WriteInteger(section, "lDefaultPYRText", o.Payment.Index);
    store.WriteInteger(section, "lDefaultCmpPYRText", o.Compounding.Index);
    WriteStartSwitches(store, section, o, kUnprefixedStartSwitchKeys);
    store.WriteInteger(section, "lDefaultlDaysPerYearText", o.DaysInYear.Index);
    store.WriteInteger(section, "DefaultAccelMthdText", o.Acceleration.Index);
    store.WriteInteger(section, "DefaultPointsPaidMthdText", o.PointsPaid.Index);
    store.WriteInteger(section, "DefaultLongInterestPmtMthdText", o.OddDaysPaid.Index);
    store.WriteInteger(section, "DefaultLongInterestCalcMthdText", o.OddDaysCalc.Index);
    store.WriteInteger(section, "DefaultShortInterestPmtMthdText", o.ShortPaid.Index);
    store.WriteInteger(section, "DefaultShortInterestCalcMthdText", o.ShortCalc.Index);
    store.WriteInteger(section, "lDefaultAmortMthdText", o.Method.Index);
    store.WriteFloat(section, "lDefaultPointsText", o.DefaultPoints);
}

// The template bodies are in this source file, so each store type used elsewhere needs its own
// instantiation here or the program will not link.
template void TbufFlexAmort::ApplyGlobalDefaults(TAppInfoXML&);
template void TbufFlexAmort::ApplyGlobalDefaults(ISSSettings&);
template void TbufFlexAmort::LoadDefaults(TAppInfoXML&, const std::string&);
template void TbufFlexAmort::LoadDefaults(ISSSettings&, const std::string&);
template void TbufFlexAmort::SaveDefaults(TAppInfoXML&, const std::string&) const;
template void TbufFlexAmort::SaveDefaults(ISSSettings&, const std::string&) const;

// ---- rows ----

TTransactionClass* TbufFlexAmort::RowAt(int index) const
{
    // Counts from 1 and answers null outside the rows. RowAtIndex counts from 0 and raises 1032
    // instead, so the two are not interchangeable.
    if (index < 1 || index > Transactions.Count()) return nullptr;
    return Transactions[index - 1];
}

TTransactionClass* TbufFlexAmort::RowAtIndex(int index) const
{
    if (index < 0 || index >= Transactions.Count()) RaiseCashScheduleError(1032);
    return Transactions[index];
}

void TbufFlexAmort::SortRowsByDate()
{
    const int n = Transactions.Count();
    std::vector<std::unique_ptr<TTransactionClass>> rows;
    rows.reserve(static_cast<std::size_t>(n));
    // The rows are copied first, since the list is cleared before the sorted copies are added;
    // pointers to the old rows must not be used after this call.
    for (int i = 0; i < n; ++i) rows.push_back(std::make_unique<TTransactionClass>(Transactions[i]));
    // Stable, so rows of one day keep the order the user gave them (a payment before its extra payment).
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::floor(a->Date) < std::floor(b->Date);
    });
    // Row numbers and period labels are not renewed here. The loan row stays first provided that
    // no other row is dated before it: on the same day the stable sort keeps it ahead.
    Transactions.Clear();
    for (auto& r : rows) Transactions.Add(std::move(r));
}

// An empty schedule gives 0 to -1, a range without rows.
void TbufFlexAmort::ResetYearRange()
{
    Year.FirstRow = 0;
    Year.LastRow = Transactions.Count() - 1;
}

// ---- calculation ----

int TbufFlexAmort::DaysPerYear() const { return DaysInYearTable[DaysInYear < DaysInYearTable.size() ? DaysInYear : 0]; }

// The US Rule is tested first and so takes precedence over the method. Without it an unknown
// method raises 1034, so a caller never gets a null engine.
std::unique_ptr<TCash_Schedule_Base> TbufFlexAmort::CreateEngine() const
{
    if (USRule) return std::make_unique<TCash_Schedule_USRule>();
    switch (Method) {
        case amNormal:
        case amFixedPrincipal:
        case amInterestOnly:
        case amNoInterest: return std::make_unique<TCash_Schedule_Normal>();
        case amCanadian: return std::make_unique<TCash_Schedule_Canadian>();
        case amRule78: return std::make_unique<TCash_Schedule_Rule78>();
        default: RaiseCashScheduleError(1034);
    }
}

void TbufFlexAmort::SetupAndRun(TCash_Schedule_Base& engine, TCashInputsList& events, bool rateUnknown,
                                long double ratePercent, bool /*reamortizing*/)
{
    // The loan settings the engine has fields for; weekend adjustment, the month-end rule and "Optimize
    // Payments" have none and are kept with the loan for its files.
    engine.PointsRate = PointsFraction;
    // The settings are assigned before Setup and Calculate so that they are in place when the
    // engine works.
    engine.RoundingOption = AdjustLastMthd;
    engine.PointsMethod = PointsPaidMthd;
    engine.ShortPeriodMethod = ShortInterestPmtMthd;
    engine.OddDaysInterestPaid = LongInterestPmtMthd;
    engine.AccelerationMethod = AccelMthd;
    // One-time fees are prepaid finance charges: they lower the amount financed the APR is found on.
    engine.PrepaidFinanceCharges = OneTimeFees;
    const int days = DaysPerYear();
    // The rate arrives in percent and goes on as a fraction: 6.5 becomes 0.065.
    engine.Setup(&events, rateUnknown, ratePercent / 100, CompoundingCode, days, CompoundingCode == fcExactSimple);
    engine.YearLength = days;
    engine.Calculate();
}

// Solves the one value left open and replaces the schedule. Transactions and engine_ are exchanged
// only after the new engine has finished, so an exception before that leaves the earlier rows
// standing, though CashInputs may already have been cleared or partly rebuilt.
void TbufFlexAmort::Calculate()
{
    const double amount = Inputs.oedPVValue, payment = Inputs.oedPmtValue;
    const double rate = Inputs.oedRateValue;
    const std::int32_t periods = Inputs.oedNumPmtsValue;
    // Input no schedule can be made from is refused before anything changes.
    if (!std::isfinite(amount) || !std::isfinite(payment) || !std::isfinite(rate) || !std::isfinite(BalloonAmount) ||
        !std::isfinite(Inputs.oedOrgDateValue) || !std::isfinite(Inputs.oedFirstPmtDateValue) || periods > kMaxPeriods ||
        IntOnlyPeriods < 0 || IntOnlyPeriods > kMaxPeriods || !std::isfinite(OneTimeFees) ||
        !std::isfinite(Inputs.oedPointsValue) || PaymentCode < fcDaily || PaymentCode > fcAnnually ||
        CompoundingCode > fcExactSimple)
        RaiseCashScheduleError(1046);
    // Days are compared without their time, so a first payment on the origination day itself is
    // accepted.
    if (std::floor(Inputs.oedFirstPmtDateValue) < std::floor(Inputs.oedOrgDateValue)) RaiseCashScheduleError(1005);
    // Points are a share of the loan: beyond all of it they are a typing slip, not a fee.
    if (Inputs.oedPointsValue < 0 || Inputs.oedPointsValue > 100)
        throw ECashScheduleException(1046, _("Points must be between 0% and 100% of the loan."));

    // A term of 0 means that the term is to be solved and passes. A given term must leave at least
    // one period after the interest-only ones: 12 periods with 12 interest-only raises 1069.
    if (periods != 0 && periods <= IntOnlyPeriods) RaiseCashScheduleError(1069);
    NotRule78 = Method != amRule78;
    NeitherNoInterestNorRule78 = Method < amNoInterest || Method > amRule78;
    if (AccelMthd == 1 && Method != amNormal) RaiseCashScheduleError(1073);
    // Made before CashInputs is cleared, so that a method without an engine is refused while the
    // old events are still there.
    std::unique_ptr<TCash_Schedule_Base> engine = CreateEngine();

    int zeros = (IsZero(amount) ? 1 : 0) + (IsZero(rate) ? 1 : 0) + (IsZero(payment) ? 1 : 0) + (periods == 0 ? 1 : 0);
    // With amount, term, rate and payment all given there is nothing to solve, so the value solved
    // last time is opened again. If the last run solved the payment and the user then changes the
    // rate, the payment is set to 0 and found anew; the payment is also the choice when nothing
    // was solved before.
    if (BalloonAmount == 0 && ForcePaymentCalc && zeros == 0) {
        switch (KindSolved) {
            case 1: Inputs.oedPVValue = 0; break;
            case 2: Inputs.oedNumPmtsValue = 0; break;
            case 3: Inputs.oedRateValue = 0; break;
            default: Inputs.oedPmtValue = 0; break;
        }
    }
    // Tested after the step above, because a rate cleared there is refused here as well:
    // interest-only periods need a known rate.
    if (IntOnlyPeriods > 0 && std::fabs(Inputs.oedRateValue) < 0.009) RaiseCashScheduleError(1070);
    rateUnknown_ = false;
    CashInputs.Clear();
    if (AccelMthd == 1 && (PaymentCode != fcMonthly || CompoundingCode != fcMonthly)) RaiseAmortError(1003);

    // A balloon this close to 0 counts as none. A negative amount is not small but a request to
    // solve the balloon, and goes on to the branches below.
    if (std::fabs(BalloonAmount) <= 0.001L) {
        if (IntOnlyPeriods > 0 && (Method == amNormal || Method == amCanadian))
            BuildInterestOnlyInputs();
        else
            BuildLoanInputs();
    } else if (IntOnlyPeriods > 0) {
        // Cleared before the throw, so the next attempt does not meet the same conflict between
        // interest-only periods and balloon.
        IntOnlyPeriods = 0;
        RaiseAmortError(1002);
    } else if (BalloonAmount > 0 && Method > amCanadian) {
        RaiseAmortError(1004);
    } else {
        BuildBalloonInputs();
    }
    // Fresh events hold no extra payments, so every flag starts at 0; the size must equal the
    // number of events.
    extraFlags_.assign(static_cast<std::size_t>(CashInputs.Count()), 0);

    // Points of 2 percent become 0.02. This has to be set before SetupAndRun, which hands it to
    // the engine.
    PointsFraction = Inputs.oedPointsValue / 100.0L;
    const double ratePercent = Method == amNoInterest ? 0.0 : Inputs.oedRateValue;
    SetupAndRun(*engine, CashInputs, rateUnknown_, ratePercent, false);
    TTransactionsList rows;
    engine->GetTransactions(&rows);
    // A computed payment is settled: later re-amortizations leave it unless the user opens it again.
    for (int i = 0; i < rows.Count(); ++i) rows[i]->UnknownRow = 0;
    rows.CopyTo(&Transactions);
    engine_ = std::move(engine);
    RelabelRows();

    KindSolved = 0;
    // Writes the solved value back into the inputs and remembers its kind for the next run: 1 is
    // the amount, 2 the number of periods, 3 the rate and 4 a payment. The rate comes back as a
    // fraction and is stored in percent.
    switch (engine_->SolveKind) {
        case 1: KindSolved = 1; Inputs.oedPVValue = static_cast<double>(engine_->UnknownValue); break;
        case 2: KindSolved = 2; break;
        case 3: KindSolved = 3; Inputs.oedRateValue = static_cast<float>(engine_->GetRate() * 100); break;
        case 4:
            KindSolved = 4;
            // With a balloon amount of -1 the value solved is the balloon, not the regular
            // payment, so the payment the user gave stays.
            if (BalloonAmount != -1.0L) Inputs.oedPmtValue = static_cast<double>(engine_->UnknownValue);
            break;
        default: break;
    }
    // When the term was solved, or acceleration is on, the number of periods is counted from the
    // rows themselves, without extra payments and rate changes.
    if (KindSolved == 2 || AccelMthd == 1) {
        int n = 0;
        for (int i = 1; i < Transactions.Count(); ++i)
            if (Transactions[i]->Kind == ckPayment && !Transactions[i]->IsExtraPmt) ++n;
        Inputs.oedNumPmtsValue = static_cast<std::uint16_t>(std::min(n, 65535));
    }
    if (Method != amNoInterest) SetAnnualRate(static_cast<double>(engine_->GetRate() * 100));
    PointsAmount = engine_->PointsAmount;
    OddPeriodInterest = engine_->OddDaysInterest;
    OddDays = engine_->HeldOddDays;
    TakeTotalsFromRows();
}

void TbufFlexAmort::TakeTotalsFromRows()
{
    // The last row carries the running totals, so nothing is added up here. Without rows the
    // earlier totals stay as they were.
    if (Transactions.Count() == 0) return;
    const TTransactionClass& last = *Transactions.Last();
    LastRowNumber = last.RowIndex;
    TotalOfPayments = last.TotalPayments;
    TotalPrincipalPaid = last.TotalPrincipal;
    TotalInterest = last.TotalInterest;
    AprPercent = engine_ ? engine_->APR : 0;
    APR = static_cast<double>(AprPercent);
    APRAvailable = engine_ && engine_->APRAvailable;
}

namespace {

// The loan line's kind, frequencies and amount on the origination date: the first of the inputs.
void PlaceLoan(TCashInputClass& loan, const TbufFlexAmort& buffer, double amount)
{
    loan.Kind = ckLoan;
    loan.PmtFreq = buffer.PaymentCode;
    loan.CmpFreq = buffer.CompoundingCode;
    loan.Amount = amount;
    loan.Date = buffer.Inputs.oedOrgDateValue;
    loan.InputRow = 0;
}

// The regular payments' count: open (-1, and counted) when no input before it is and the term is not given,
// else count; without a term, an open input before it raises 1045. True when the count is open.
bool SetPaymentCount(TCashInputClass& pay, std::int32_t periods, std::int32_t count, int& counter)
{
    pay.Unknown = 0;
    if (counter == 0 && periods == 0) {
        pay.Count = -1;
        pay.Unknown = -1;
        ++counter;
        return true;
    }
    if (periods == 0) RaiseCashScheduleError(1045);
    // Narrowed to 16 bits; the kMaxPeriods test in Calculate keeps the term within that range.
    pay.Count = static_cast<std::int16_t>(count);
    return false;
}

}  // namespace

// Adds the loan as the first event and counts in counter how many values are open, for the caller
// to go on with. The event returned belongs to CashInputs.
TCashInputClass* TbufFlexAmort::AddLoanEvent(double amount, double rate, int& counter)
{
    TCashInputClass* loan = CashInputs.AddNew();
    loan->Count = 1;
    loan->Unknown = IsZero(amount) ? -1 : 0;
    if (loan->Unknown) ++counter;
    // The rate is open only when the amount is given; a loan without interest has no rate to solve.
    if (Method != amNoInterest) {
        // With the amount already open, a zero rate would be a second unknown and raises 1045;
        // with the amount given, it becomes the value to solve.
        if (counter == 0) {
            rateUnknown_ = IsZero(rate);
            if (rateUnknown_) ++counter;
        } else if (IsZero(rate)) {
            RaiseCashScheduleError(1045);
        }
    }
    PlaceLoan(*loan, *this, amount);
    return loan;
}

// Builds two events, the loan and one payment series, with at most one value open. For 100000 at 6
// percent over 360 periods with payment 0, the counter is still 0 when the payment is reached, so
// the payment is marked open. Had the amount been 0 as well, the zero payment would raise 1045.
void TbufFlexAmort::BuildLoanInputs()
{
    int counter = 0;
    const double amount = Inputs.oedPVValue, rate = Inputs.oedRateValue, payment = Inputs.oedPmtValue;
    const std::int32_t periods = Inputs.oedNumPmtsValue;
    SetAnnualRate(Method == amNoInterest ? 0.0 : rate);
    TCashInputClass* loan = AddLoanEvent(amount, rate, counter);

    TCashInputClass* pay = CashInputs.Emplace(loan);
    if (!SetPaymentCount(*pay, periods, periods, counter)) {
        if (counter == 0) {
            pay->Unknown = IsZero(payment) ? -1 : 0;
        } else if (IsZero(payment)) {
            RaiseCashScheduleError(1045);
        }
    }
    // An open number of periods can be solved only from a given payment.
    if (pay->Count == -1 && IsZero(payment)) RaiseCashScheduleError(1045);
    pay->Kind = ckPayment;
    pay->PmtFreq = PaymentCode;
    pay->CmpFreq = CompoundingCode;
    // These two methods use the same series but mark it, so that the engine can tell a fixed
    // principal or interest-only amount from a level payment.
    if (Method == amFixedPrincipal) {
        pay->SpecialKind = skFixedPrincipal;
        pay->Special = std::make_unique<TSpecialSeriesClass>();
    } else if (Method == amInterestOnly) {
        pay->SpecialKind = skInterestOnly;
        pay->Special = std::make_unique<TSpecialSeriesClass>();
    }
    pay->Amount = payment;
    pay->Date = Inputs.oedFirstPmtDateValue;
    pay->InputRow = 1;
}

// Builds the loan, the regular payments and one balloon. Of amount, rate, payment, term and
// balloon at most one may be open; counter is tested as it grows, and a second unknown raises
// 1059.
void TbufFlexAmort::BuildBalloonInputs()
{
    int counter = 0;
    rateUnknown_ = false;
    const double amount = Inputs.oedPVValue, rate = Inputs.oedRateValue, payment = Inputs.oedPmtValue;
    SetAnnualRate(rate);
    CashInputs.Clear();
    TCashInputClass* loan = CashInputs.AddNew();
    loan->Count = 1;
    loan->Unknown = IsZero(amount) ? -1 : 0;
    if (loan->Unknown) ++counter;
    rateUnknown_ = IsZero(rate);
    if (rateUnknown_) ++counter;
    if (counter > 1) RaiseCashScheduleError(1059);
    PlaceLoan(*loan, *this, amount);

    // Kept outside CashInputs until its count is settled; the trial below works with a copy of it.
    auto regular = std::make_unique<TCashInputClass>(loan);
    regular->Unknown = IsZero(payment) ? -1 : 0;
    regular->Amount = regular->Unknown ? 0 : payment;
    if (regular->Unknown) ++counter;
    regular->Kind = ckPayment;
    regular->Date = Inputs.oedFirstPmtDateValue;
    regular->InputRow = 1;
    // An open term uses up the one unknown, so amount, rate, payment and balloon must all be given
    // on this path.
    if (Inputs.oedNumPmtsValue == 0) {
        if (++counter > 1) RaiseCashScheduleError(1059);
        // The regular count from a trial run that pays the whole loan off: the last period whose balance
        // still exceeds the balloon is the one before the balloon.
        regular->Count = -1;
        regular->Unknown = -1;
        TCashInputsList trial;
        trial.Emplace(loan);
        trial.Emplace(regular.get());
        std::unique_ptr<TCash_Schedule_Base> trialEngine = CreateEngine();
        SetupAndRun(*trialEngine, trial, rateUnknown_, rate, false);
        int n = 0;
        TTransactionsList rows;
        trialEngine->GetTransactions(&rows);
        for (int i = 1; i < rows.Count(); ++i)
            if (rows[i]->Kind == ckPayment) ++n;
        // Walks back from the last but one payment to the last row whose balance is above the
        // balloon. With 360 trial payments and row 119 as that row, count becomes 120 and the term
        // 121, the balloon included.
        int k = n - 1;
        while (k > 0 && !(trialEngine->BalanceAtRow(k) > BalloonAmount)) --k;
        int count = n;
        if (n > k + 1) count = k + 1;
        regular->Count = static_cast<std::int16_t>(count);
        regular->Unknown = IsZero(payment) ? -1 : 0;
        Inputs.oedNumPmtsValue = static_cast<std::uint16_t>(count + 1);
    } else {
        // The term includes the balloon: 120 periods are 119 regular payments and the balloon.
        regular->Count = static_cast<std::int16_t>(Inputs.oedNumPmtsValue - 1);
    }
    // Ownership passes to the list here and regular is empty afterwards, so the balloon is copied
    // from the returned pointer.
    TCashInputClass* regularEvent = CashInputs.Add(std::move(regular));

    TCashInputClass* balloon = CashInputs.Emplace(regularEvent);
    balloon->Count = 1;
    balloon->Unknown = BalloonAmount < 0 ? -1 : 0;
    balloon->Amount = balloon->Unknown ? 0 : static_cast<double>(BalloonAmount);
    if (balloon->Unknown) ++counter;
    // The first payment is period 1, so the balloon lies term - 1 periods after it: with 12
    // monthly periods from 1 March it falls on 1 February.
    balloon->Date = AdvanceDate(CashInputs.DateMath, PaymentCode, Inputs.oedFirstPmtDateValue,
                                Inputs.oedNumPmtsValue - 1);
    balloon->InputRow = 2;
    if (counter > 1) RaiseCashScheduleError(1059);
    // Without a balloon period of its own, the balloon falls due with the last period.
    BalloonPeriod = Inputs.oedNumPmtsValue;
}

// Builds the loan, an interest-only series and then the regular payments. A term of 360 with 12
// interest-only periods gives 12 and 348 payments, the second series starting 12 periods after the
// first payment date.
void TbufFlexAmort::BuildInterestOnlyInputs()
{
    int counter = 0;
    const double amount = Inputs.oedPVValue, rate = Inputs.oedRateValue, payment = Inputs.oedPmtValue;
    const std::int32_t periods = Inputs.oedNumPmtsValue;
    SetAnnualRate(rate);
    AddLoanEvent(amount, rate, counter);

    TCashInputClass* io = CashInputs.AddNew();
    io->Count = static_cast<std::int16_t>(IntOnlyPeriods);
    io->Kind = ckPayment;
    io->PmtFreq = PaymentCode;
    io->CmpFreq = CompoundingCode;
    io->SpecialKind = skInterestOnly;
    io->Special = std::make_unique<TSpecialSeriesClass>();
    io->Special->RegularAmountText = kInterestOnlyText;
    // No amount is given, because the series is marked as interest-only.
    io->Amount = 0;
    io->Date = Inputs.oedFirstPmtDateValue;
    io->InputRow = 1;

    TCashInputClass* pay = CashInputs.Emplace(io);
    // The event was copied from the interest-only one, so its special marks must be taken off or
    // the regular payments would be interest-only too.
    pay->SpecialKind = skNone;
    pay->Special.reset();
    SetPaymentCount(*pay, periods, periods - IntOnlyPeriods, counter);
    // The payment may be open when nothing else is. When the term is the open value a payment must
    // be given, and in the remaining cases a zero payment would be a second unknown.
    if (counter == 0 || (pay->Count == -1 && counter == 1 && !IsZero(payment))) {
        if (counter == 0) pay->Unknown = IsZero(payment) ? -1 : 0;
    } else if (IsZero(payment)) {
        RaiseCashScheduleError(1045);
    }
    pay->Amount = payment;
    pay->Date = AdvanceDate(CashInputs.DateMath, PaymentCode, Inputs.oedFirstPmtDateValue, IntOnlyPeriods);
    pay->InputRow = 2;
}

// ---- re-amortization ----

void TbufFlexAmort::Recalculate()
{
    // Rebuilds one event per row from the edited schedule, settles the payments that a step
    // re-solves, runs the engine and replaces the rows. EditedRow, counted from 1, says which row
    // was changed. Without rows there is nothing to do.
    if (Transactions.Count() == 0) return;
    if (!engine_) engine_ = CreateEngine();
    bool afterZero = false, afterRateChange = false;
    CashInputs.Clear();
    extraFlags_.clear();
    const TTransactionClass& loanRow = *Transactions[0];
    TCashInputClass* loan = CashInputs.AddNew();
    loan->Count = 1;
    loan->Unknown = IsZero(Inputs.oedPVValue) ? -1 : 0;
    loan->Kind = ckLoan;
    // Frequencies, rates and date come from the loan row, but the amount comes from Inputs, so an
    // amount changed there takes effect here.
    loan->PmtFreq = loanRow.PmtFreq;
    loan->CmpFreq = loanRow.CmpFreq;
    loan->PeriodicRate = loanRow.PeriodicRate;
    loan->DailyRate = loanRow.DailyRate;
    loan->Amount = Inputs.oedPVValue;
    loan->Date = loanRow.Date;
    loan->InputRow = 0;
    extraFlags_.push_back(0);

    TCashInputClass* previous = loan;
    int regular = 0;  // regular payments met so far
    for (int i = 1; i < Transactions.Count(); ++i) {
        const TTransactionClass& row = *Transactions[i];
        auto e = std::make_unique<TCashInputClass>(previous);
        e->Count = 1;
        e->Unknown = row.UnknownRow ? -1 : 0;
        e->RateUnknown = 0;
        e->Kind = row.Kind;
        e->PmtFreq = row.PmtFreq;
        e->CmpFreq = row.CmpFreq;
        e->PeriodicRate = row.PeriodicRate;
        e->DailyRate = row.DailyRate;
        // For a rate change the amount field carries the annual rate as a fraction, 0.07 for 7
        // percent. RecastAtRateSteps reads it back in that meaning.
        e->Amount = static_cast<double>(row.Kind == ckRateChange ? row.AnnualRate : row.Payment);
        e->SpecialKind = skNone;
        e->Special.reset();
        const bool extra = row.IsExtraPmt != 0;
        if (Method == amFixedPrincipal) {
            e->SpecialKind = skFixedPrincipal;
            e->Special = std::make_unique<TSpecialSeriesClass>();
            // For fixed principal the event carries the principal alone: a payment of 1500 with
            // 500 interest becomes 1000. Extra payments keep their full amount.
            if (row.Kind != ckRateChange && !extra) e->Amount = static_cast<double>(row.Payment - row.InterestAccrued);
        } else if (Method == amInterestOnly) {
            e->SpecialKind = skInterestOnly;
            e->Special = std::make_unique<TSpecialSeriesClass>();
        }
        // Only regular payments are re-solved; the user's extra payments keep their amounts.
        if ((afterZero || afterRateChange) && e->Kind == ckPayment && !extra) {
            e->Amount = 0;
            e->Unknown = -1;
        }
        // A value of 0 or more means that ApplyInterestOnly asked for this run. Every regular
        // payment is opened, then the first interestOnlyRows_ of them are closed again as
        // interest-only. With 0 none is, which is how interest-only periods are taken away.
        if (interestOnlyRows_ >= 0 && e->Kind == ckPayment && !extra) {
            e->Amount = 0;
            e->Unknown = -1;
            if (regular++ < interestOnlyRows_) {
                e->Unknown = 0;
                e->SpecialKind = skInterestOnly;
                e->Special = std::make_unique<TSpecialSeriesClass>();
                e->Special->RegularAmountText = kInterestOnlyText;
            }
        }
        // Set after the test that uses it, so it works from the next row on: a payment the user
        // set to 0 keeps its 0 and the regular payments after it are solved again.
        if (i == EditedRow - 1)
            afterZero = RecalcPmtAfterZero && e->Kind == ckPayment && !extra && std::fabs(e->Amount) < kUnknownBelow;
        // The row right after the edited one is looked at as well, and once set the flag stays set
        // for the remaining rows.
        if (i == EditedRow - 1 || i == EditedRow) afterRateChange = afterRateChange || e->Kind == ckRateChange;
        e->Date = row.Date;
        // An extra payment the user set to 0 is taken out of the schedule.
        if (extra && std::fabs(row.Payment) < kUnknownBelow) continue;
        // Numbered after the skip above, so that InputRow stays equal to the event's place in
        // CashInputs and in extraFlags_.
        e->InputRow = CashInputs.Count();
        extraFlags_.push_back(extra ? 1 : 0);
        previous = CashInputs.Add(std::move(e));
    }
    auto run = [&]() {
        SetupAndRun(*engine_, CashInputs, false, Inputs.oedRateValue, true);
        TTransactionsList rows;
        engine_->GetTransactions(&rows);
        for (int i = 0; i < rows.Count(); ++i) {
            TTransactionClass& r = *rows[i];
            r.UnknownRow = 0;
            // The engine's rows name the event they came from but do not carry the user's mark, so
            // the extra-payment flag is put back through InputRow.
            if (r.InputRow >= 0 && static_cast<std::size_t>(r.InputRow) < extraFlags_.size())
                r.IsExtraPmt = extraFlags_[static_cast<std::size_t>(r.InputRow)];
        }
        rows.CopyTo(&Transactions);
    };
    // An overpaid schedule ends where the balance is paid off, its last payment adjusted, unless the
    // rounding method keeps the open balance.
    engine_->KeepOverpaidRows = AdjustLastMthd == roOpenBalance;
    // Must come before run(), because it fixes the amounts that run() then uses, and after
    // KeepOverpaidRows is set, because its trials use the same engine.
    RecastAtRateSteps();
    run();
    // The edit has now been worked in; if the value were left, the next call would re-solve the
    // payments once more.
    EditedRow = -1;
    RelabelRows();
    TakeTotalsFromRows();
}

void TbufFlexAmort::RecastAtRateSteps()
{
    auto regular = [&](int k) {
        return CashInputs[k]->Kind == ckPayment && !extraFlags_[static_cast<std::size_t>(k)];
    };
    // The payments to solve, cut where a rate change stands among them.
    std::vector<std::vector<int>> runs(1);
    // Open regular payments are gathered by event index. Payments 13 to 24, a rate change and
    // payments 25 to 36 make two runs; an extra payment or a settled one neither joins a run nor
    // cuts it.
    for (int k = 1; k < CashInputs.Count(); ++k) {
        const TCashInputClass& e = *CashInputs[k];
        if (e.Kind == ckRateChange) {
            if (!runs.back().empty()) runs.emplace_back();
        } else if (regular(k) && e.Unknown != 0) {
            runs.back().push_back(k);
        }
    }
    // A rate change after the last open payment leaves an empty run at the end. With it removed,
    // front() can be called on each run below.
    if (runs.back().empty()) runs.pop_back();
    // A run that begins at a step (a rate change, or the end of the interest-only months) is recast as a
    // lender recasts: the balance where it begins paid off at the rate in force there over the periods the
    // loan's term leaves, whatever extra payments and later changes come after. Extra payments shorten the
    // loan; they do not lower the payment. Loans whose payments are no level amount (a balloon, fixed
    // principal, interest only) are solved as before.
    const int term = Inputs.oedNumPmtsValue;
    const bool levelLoan = BalloonAmount == 0 && (Method == amNormal || Method == amCanadian) && term > 0;
    auto atStep = [&](int from) {
        // Looks backwards past extra payments to the nearest rate change or regular payment. A
        // rate change is a step; a regular payment is one only when it was interest-only and this
        // run begins right after it.
        for (int k = from - 1; k >= 1; --k) {
            const TCashInputClass& e = *CashInputs[k];
            if (e.Kind == ckRateChange) return true;
            if (regular(k)) return interestOnlyRows_ > 0 && e.SpecialKind == skInterestOnly;
        }
        // Interest-only months put on the lines (none, when the user took them away) begin the loan's
        // amortization at its first payment: the amount lent over the whole term, as Calc would give it,
        // not a payment that fits the loan into the lines the extra payments shortened.
        return interestOnlyRows_ >= 0;
    };
    // The first payment a trial gives the event of that input row; none when the loan is paid off before it.
    auto solveFirst = [&](TCashInputsList& trial, int inputRow) -> std::optional<long double> {
        // Trials use engine_ itself, so its results belong to a trial until Recalculate runs the
        // real events.
        SetupAndRun(*engine_, trial, false, Inputs.oedRateValue, true);
        TTransactionsList rows;
        engine_->GetTransactions(&rows);
        for (int i = 0; i < rows.Count(); ++i)
            if (rows[i]->InputRow == inputRow) return rows[i]->Payment;
        return std::nullopt;
    };
    bool lastRecast = false;
    // Runs are handled from first to last, because each one's settled payments are given amounts
    // in the trial of the next.
    for (std::size_t j = 0; j < runs.size(); ++j) {
        const int from = runs[j].front();
        const bool last = j + 1 == runs.size();
        std::optional<long double> first;
        if (levelLoan && atStep(from)) {
            int before = 0;
            for (int k = 1; k < from; ++k) before += regular(k) ? 1 : 0;
            // With a term of 360 and the step at payment 61, 60 regular payments come before it
            // and 300 are left. If the lines have outgrown the term, the regular lines from here
            // on are counted instead.
            int left = term - before;
            if (left < 1) {
                left = 0;
                for (int k = from; k < CashInputs.Count(); ++k) left += regular(k) ? 1 : 0;
            }
            TCashInputsList trial;
            // The trial keeps the events before the step and then a single open series of the
            // remaining payments; later lines are left out so that they cannot influence the
            // payment.
            for (int k = 0; k < from; ++k) trial.Emplace(CashInputs[k]);
            TCashInputClass* rest = trial.Emplace(CashInputs[from]);
            // Cut to kMaxPeriods because the count is stored in 16 bits.
            rest->Count = static_cast<std::int16_t>(std::min(left, static_cast<int>(kMaxPeriods)));
            rest->Unknown = -1;
            rest->Amount = 0;
            first = solveFirst(trial, rest->InputRow);
            lastRecast = last;
        } else if (last) {
            // These payments stay marked as open for the final run to solve.
            break;  // the engine solves it over the lines as they stand
        } else {
            // Solved as the level payment that pays the loan off by its last line at the rate in force
            // where the run begins, the later changes not yet known.
            TCashInputsList trial;
            CashInputs.CopyTo(&trial);
            // Starts from the loan's rate as a fraction, 6 percent being 0.06, and takes the last
            // rate change before the run. Later changes in the trial are then set to the same
            // rate, so they have no effect on the payment.
            long double rate = static_cast<long double>(Inputs.oedRateValue) / 100;
            for (int k = 1; k < from; ++k)
                if (trial[k]->Kind == ckRateChange) rate = trial[k]->Amount;
            for (int k = from + 1; k < trial.Count(); ++k)
                if (trial[k]->Kind == ckRateChange) trial[k]->Amount = static_cast<double>(rate);
            first = solveFirst(trial, CashInputs[from]->InputRow);
        }
        // Paid off before the run begins: nothing is left to recast.
        if (!first) return;
        // The whole run gets the one solved amount and is marked as given, so the final run does
        // not solve it again.
        for (int k : runs[j]) {
            CashInputs[k]->Amount = static_cast<double>(*first);
            CashInputs[k]->Unknown = 0;
        }
    }
    // Just the last run can need more lines, and only if it was recast; with KeepOverpaidRows set
    // the lines are left as they are.
    if (lastRecast && !engine_->KeepOverpaidRows) ExtendToTerm(term);
}

void TbufFlexAmort::ExtendToTerm(int term)
{
    // A schedule an earlier plan paid off sooner may end before the recast payments pay the loan off: the
    // payments go on to the term at the last one's amount, and where the extra payments ran to the end
    // (the last of them beside the last payment or the one before it, which paid the loan off) each new
    // payment has that extra beside it. The engine ends the schedule where it is paid off.
    auto isExtra = [&](int k) { return extraFlags_[static_cast<std::size_t>(k)] != 0; };
    int last = -1, count = 0;
    for (int k = 1; k < CashInputs.Count(); ++k)
        if (CashInputs[k]->Kind == ckPayment && !isExtra(k)) {
            last = k;
            ++count;
        }
    // A schedule that already has as many regular payments as the term is not lengthened.
    if (last < 0 || count >= term) return;
    const TDateTime day = std::floor(CashInputs[last]->Date);
    for (int k = last + 1; k < CashInputs.Count(); ++k)
        if (std::floor(CashInputs[k]->Date) != day) return;  // later lines of their own: the schedule stays
    const TCashInputClass* extra = nullptr;
    // Searches from the end and stops at an extra payment or after two regular payments, so an
    // extra made earlier in the loan is not repeated.
    for (int k = CashInputs.Count() - 1, payments = 0; k >= 1 && payments < 2; --k) {
        if (CashInputs[k]->Kind != ckPayment) continue;
        if (isExtra(k)) {
            extra = CashInputs[k];
            break;
        }
        ++payments;
    }
    const TCashInputClass* payment = CashInputs[last];
    if (extra && std::floor(extra->Date) != day) {
        // The last payment paid the loan off before its extra could: it has one again.
        TCashInputClass* e = CashInputs.Emplace(extra);
        // The copied extra moves to the last payment's day, and its flag is added along with it so
        // that the two lists keep the same length.
        e->Date = payment->Date;
        e->InputRow = CashInputs.Count() - 1;
        extraFlags_.push_back(1);
        extra = e;
    }
    const TDateTime date = payment->Date;
    const std::uint8_t frequency = payment->PmtFreq;
    // With a term of 360 and 350 regular payments this adds 10. Dates are counted from the one
    // last payment date, not from the line added before, so a day shortened in one month is not
    // carried on.
    for (int n = 1; n <= term - count; ++n) {
        const TDateTime next = AdvanceDate(CashInputs.DateMath, frequency, date, n);
        // The payment is added before its extra, and a missing extra is skipped by the null test.
        for (const TCashInputClass* source : {payment, extra}) {
            if (!source) continue;
            TCashInputClass* e = CashInputs.Emplace(source);
            e->Date = next;
            e->Unknown = 0;
            e->InputRow = CashInputs.Count() - 1;
            extraFlags_.push_back(source == extra ? 1 : 0);
        }
    }
}

// Makes the first IntOnlyPeriods regular payments interest-only and has the rest solved again. It
// first turns payments the user raised into extra payments, then calls Recalculate with
// interestOnlyRows_ as the signal. A schedule without a row after the loan is left alone.
void TbufFlexAmort::ApplyInterestOnly()
{
    if (Transactions.Count() < 2) return;
    TTransactionsList before;
    Transactions.CopyTo(&before);
    // Its destructor runs however the method is left: it withdraws the signals, and unless done
    // was set it also puts the old rows and totals back, so a failed calculation leaves no
    // half-changed schedule.
    struct TRestore {
        TbufFlexAmort& b;
        TTransactionsList& rows;
        bool done = false;
        ~TRestore() {
            b.interestOnlyRows_ = -1;
            b.EditedRow = -1;
            if (done) return;
            rows.CopyTo(&b.Transactions);
            b.TakeTotalsFromRows();
        }
    } restore{*this, before};

    // A payment among the interest-only ones that the user raised above the regular payments on either
    // side of it keeps what it carried above the one before as an extra payment of its own. A step that
    // stays (a rate change re-solving the payments) is no raise.
    std::vector<int> regularRows;
    for (int i = 1; i < Transactions.Count(); ++i)
        if (Transactions[i]->Kind == ckPayment && !Transactions[i]->IsExtraPmt) regularRows.push_back(i);
    std::vector<std::pair<int, long double>> raised;  // row, amount above
    for (std::size_t k = 0; k < regularRows.size() && k < static_cast<std::size_t>(IntOnlyPeriods); ++k) {
        // Payments of 500, 700 and 500 make the middle one a raise of 200. With 500, 700 and 700
        // the next payment is not lower, so it is a lasting step and no raise. A value of -1
        // stands for no neighbour on that side.
        const long double p = Transactions[regularRows[k]]->Payment;
        const long double previous = k > 0 ? Transactions[regularRows[k - 1]]->Payment : -1;
        const long double next = k + 1 < regularRows.size() ? Transactions[regularRows[k + 1]]->Payment : -1;
        // The first payment has none before it and may carry the odd days' interest: never a raise.
        if (previous >= 0 && p - previous >= kUnknownBelow && (next < 0 || p - next >= kUnknownBelow))
            raised.emplace_back(regularRows[k], p - previous);
    }
    // From the last, so that the rows still to be handled keep their places.
    for (auto it = raised.rbegin(); it != raised.rend(); ++it) {
        const int i = it->first;
        const long double above = it->second;
        const TTransactionClass& row = *Transactions[i];
        // InsertRow counts from 1: the payment at index i is at position i + 1, so i + 2 puts the
        // new row right below it, at index i + 1. The payment's own amount is not lowered here,
        // because Recalculate sets it anew.
        InsertRow(i + 2, &row);
        TTransactionClass& extra = *Transactions[i + 1];
        extra.Payment = above;
        extra.IsExtraPmt = 1;
    }
    interestOnlyRows_ = IntOnlyPeriods;
    EditedRow = -1;
    Recalculate();
    // Reached only when Recalculate did not throw; from here on the new rows stay.
    restore.done = true;
}

// Gives each line the number of regular payments met up to it. Loan, payment, extra payment,
// payment gives 0, 1, 1, 2, so an extra belongs to the period of the payment before it.
std::vector<int> PaymentPeriods(const TTransactionsList& lines)
{
    std::vector<int> periods(static_cast<std::size_t>(lines.Count()), 0);
    int n = 0;
    for (int i = 1; i < lines.Count(); ++i) {
        if (IsRegularPayment(*lines[i])) ++n;
        periods[static_cast<std::size_t>(i)] = n;
    }
    return periods;
}

// Writes period and year into each line's label. perYear sets the payments in a year; with 0 or
// less each row's own frequency is used. A schedule with fewer than two lines is left unlabelled.
void LabelPeriods(TTransactionsList& lines, int perYear)
{
    if (lines.Count() < 2) return;
    lines[0]->PmtNoYr = std::string(_("Init")) + "/1";
    int n = 0, year = 0;
    for (int i = 1; i < lines.Count(); ++i) {
        TTransactionClass& r = *lines[i];
        if (!IsRegularPayment(r)) {
            // Takes over the label above, which is already renewed because the lines are handled
            // in order.
            r.PmtNoYr = lines[i - 1]->PmtNoYr;
            continue;
        }
        ++n;
        const int ppy = perYear > 0 ? perYear : std::max(1, TableEntry(PeriodsPerYearTable, r.PmtFreq));
        // At 12 a year the year rises at payments 1, 13 and 25, where the remainder is 1. With one
        // payment a year the remainder is always 0, so that case is tested separately.
        if (ppy == 1 || n % ppy == 1) ++year;
        r.PmtNoYr = TcalcDateMathEx::PmtNoYrLabel(n, year, '/', '0', true);
    }
}

void TbufFlexAmort::RelabelRows() { LabelPeriods(Transactions); }

void TbufFlexAmort::InsertRow(int position, const TTransactionClass* source)
{
    // Nothing goes before the loan row: the schedule starts with it (and without one there is no schedule).
    if (Transactions.Count() == 0) return;
    // Positions count from 1. Those below 2 become 2, right after the loan row, and those past the
    // end are added as the last row.
    position = std::clamp(position, 2, Transactions.Count() + 1);
    auto row = std::make_unique<TTransactionClass>();
    // With a source the new row takes its date, rate and frequencies; without one it is dated
    // today with the loan's frequencies. Either way it starts as a regular payment of 0, so the
    // caller must set the amount and the extra mark.
    if (source) {
        row->RowIndex = source->RowIndex;
        row->Date = source->Date;
        row->AnnualRate = source->AnnualRate;
        row->PmtFreq = source->PmtFreq;
        row->CmpFreq = source->CmpFreq;
    } else {
        row->RowIndex = 1;
        row->Date = Today();
        row->PmtFreq = PaymentCode;
        row->CmpFreq = CompoundingCode;
    }
    row->Payment = 0;
    row->Kind = ckPayment;
    row->IsExtraPmt = 0;
    row->PmtNoYr = std::to_string(row->RowIndex).substr(0, 8);
    Transactions.Insert(position - 1, std::move(row));
    // The new row is at index position - 1, so renumbering starts with the row after it.
    for (int i = position; i < Transactions.Count(); ++i) {
        TTransactionClass& r = *Transactions[i];
        r.RowIndex = static_cast<std::int16_t>(r.RowIndex + 1);
        r.PmtNoYr = std::to_string(r.RowIndex);
    }
    RelabelRows();
}

void TbufFlexAmort::DeleteRow(int position)
{
    if (position < 2 || position > Transactions.Count()) return;  // the loan row stays
    Transactions.Delete(position - 1);
    for (int i = 0; i < Transactions.Count(); ++i) {
        TTransactionClass& r = *Transactions[i];
        // Rows before the deleted one are left as they were. The later ones move up by one, and
        // their regular payments are opened so that the next Recalculate spreads the balance
        // again; extra payments and rate changes keep their values.
        if (r.RowIndex < position) continue;
        r.RowIndex = static_cast<std::int16_t>(r.RowIndex - 1);
        r.PmtNoYr = std::to_string(r.RowIndex);
        if (r.Kind == ckPayment && !r.IsExtraPmt) {
            r.UnknownRow = 1;
            r.Payment = 0;
        }
    }
    RelabelRows();
}

// ---- APR detail ----

double TbufFlexAmort::MostFrequentPayment()
{
    // Tallies amounts that lie within a cent of each other and returns the commonest. It also sets
    // RegularPaymentCount, on which GetAprDetail relies. Without a regular payment both are 0.
    std::vector<TCountObj> tallies;
    // The regular payments alone: extra payments the user copied over a range can outnumber the payments of
    // any one rate, and the loan row's and a rate change's amount are no payment.
    for (int i = 1; i < Transactions.Count(); ++i) {
        if (!IsRegularPayment(*Transactions[i])) continue;
        const double p = static_cast<double>(Transactions[i]->Payment);
        auto it = std::find_if(tallies.begin(), tallies.end(),
                               [&](const TCountObj& t) { return std::fabs(t.Value - p) < kUnknownBelow; });
        if (it != tallies.end())
            ++it->Count;
        else
            tallies.push_back(TCountObj{p, 1});
    }
    if (tallies.empty()) {
        RegularPaymentCount = 0;
        return 0;
    }
    const TCountObj* best = &tallies.front();
    for (const TCountObj& t : tallies)
        if (t.Count > best->Count) best = &t;
    RegularPaymentCount = best->Count;
    return best->Value;
}

// A balloon entered by the user settles the question. Otherwise the last row must be a regular
// payment of more than twice the commonest: beside payments of 500, exactly 1000 is no balloon and
// 1000.01 is. Fewer than three rows never count as one.
bool TbufFlexAmort::LastRowIsBalloon()
{
    const int n = Transactions.Count();
    if (n < 3) return false;
    if (BalloonAmount != 0) return true;
    // An extra payment closing the schedule is no balloon.
    const TTransactionClass& last = *Transactions[n - 1];
    if (!IsRegularPayment(last)) return false;
    const double regular = MostFrequentPayment();
    return last.Payment > 2.0L * regular;
}

// The money advanced less what is prepaid: advances of 100000 with fees of 500 and points of 2000
// leave 97500.
long double TbufFlexAmort::AmountFinanced() const
{
    long double advances = 0;
    for (int i = 0; i < Transactions.Count(); ++i) advances += Transactions[i]->Advance;
    return advances - OneTimeFees - PointsAmount;
}

// Extra payments are included, since they are of the payment kind too; the loan row and rate
// changes are not.
long double TbufFlexAmort::TotalOfScheduledPayments() const
{
    long double total = 0;
    for (int i = 1; i < Transactions.Count(); ++i)
        if (Transactions[i]->Kind == ckPayment) total += Transactions[i]->Payment;
    return total;
}

void TbufFlexAmort::GetAprDetail(TAprDetailValues& v)
{
    using V = TAprDetailValues;
    // Cleared first, so an empty schedule gives cleared values and not those of an earlier call.
    v = {};
    const int n = Transactions.Count();
    if (n == 0) return;
    for (int i = 0; i < n; ++i) {
        const TTransactionClass& r = *Transactions[i];
        v[V::AmtLoan] += static_cast<double>(r.Advance);
        // Takes the first payment of at least a cent, passing over lines the user set to 0.
        if (i > 0 && r.Kind == ckPayment && v[V::FirstPaymentAmt] < kUnknownBelow)
            v[V::FirstPaymentAmt] = static_cast<double>(r.Payment);
    }
    v[V::TotalOneTimeFees] = static_cast<double>(OneTimeFees);
    v[V::NetAmountFinanced] = static_cast<double>(AmountFinanced());
    v[V::TotalOfPayments] = static_cast<double>(TotalOfScheduledPayments());
    v[V::TotalFinanceCharge] = static_cast<double>(FinanceCharge());
    const double regular = MostFrequentPayment();
    v[V::RegularPaymentAmt] = regular;
    const TTransactionClass& last = *Transactions[n - 1];
    v[V::LastPaymentAmt] = static_cast<double>(last.Payment);
    if (LastRowIsBalloon()) {
        // Counts every row after the loan row, so extra payments and rate changes raise this
        // number too.
        v[V::BalloonAtPaymentNumber] = n - 1;
        v[V::BalloonPmtPrin] = static_cast<double>(last.Principal);
        v[V::BalloonPmtTotal] = static_cast<double>(last.Payment);
        v[V::BalloonPmtInterest] = static_cast<double>(last.InterestAccrued);
    }
    MostFrequentPayment();  // leaves the regular payment's count
    v[V::Points] = static_cast<double>(PointsAmount);
    v[V::OddDaysInterest] = static_cast<double>(OddPeriodInterest);
    v[V::OriginationDate] = Transactions[0]->Date;
    // With nothing but the loan row the origination date stands in, which makes the days to the
    // first payment 0.
    v[V::FirstPaymentDate] = n > 1 ? Transactions[1]->Date : Transactions[0]->Date;
    v[V::LastPaymentDate] = last.Date;
    v[V::DaysToFirstPayment] = v[V::FirstPaymentDate] - v[V::OriginationDate];
    // A payment code that is not periodic has no unit period to count in, so monthly is used.
    const std::uint8_t code = IsPeriodicCode(PaymentCode) ? PaymentCode : static_cast<std::uint8_t>(fcMonthly);
    v[V::UnitPeriodsToFirst] = DateMath.PeriodsBetween(code, v[V::OriginationDate], v[V::FirstPaymentDate]);
    // PeriodsBetween leaves the days beyond whole periods in DateMath.OddDays; they must be read
    // before DateMath is used again.
    v[V::OddDaysToFirstPeriod] = DateMath.OddDays;
    v[V::PaymentsPerYear] = TableEntry(PeriodsPerYearTable, code);
    v[V::NumberOfRegularPeriods] = RegularPaymentCount;
    v[V::DaysToMaturity] = std::floor(last.Date) - std::floor(Transactions[0]->Date);
    // The odd days as a share of one period: 15 days against a 30-day period are 0.5.
    v[V::FractionalPeriod] = v[V::OddDaysToFirstPeriod] / TableEntry(DaysPerPeriodTable, code);
    v[V::QuotedNominalRate] = AnnualRate;
    v[V::DisclosedRate] = static_cast<double>(AprPercent);
}

void TbufFlexAmort::BuildDisclosurePayments(std::vector<std::unique_ptr<TAprPmtRec>>& out) const
{
    // Joins neighbouring payments of equal amount into one record: 359 payments of 599.55 and a
    // last one of 602.10 give two records, with counts 359 and 1. Each is dated by the first
    // payment of its run. Without a row after the loan the list comes back empty.
    out.clear();
    const int n = Transactions.Count();
    if (n < 2) return;
    // The runs are the scheduled payments after the loan row, compared at the cent.
    auto cents = [](long double v) { return std::llround(static_cast<double>(v) * 100); };
    const std::string beginning = _("Beginning");
    auto close = [&](int count, long double amount, TDateTime date) {
        auto rec = std::make_unique<TAprPmtRec>();
        rec->Count = count;
        rec->Amount = amount;
        rec->WhenDue = Inputs.cbxPYRText + " " + beginning + " " + DisplayDate(date);
        out.push_back(std::move(rec));
    };
    int count = 0;
    long double amount = 0;
    TDateTime date = 0;
    for (int i = 1; i < n; ++i) {
        const TTransactionClass& r = *Transactions[i];
        // Passed over without closing the run, so equal payments on both sides of a rate change
        // count as one run.
        if (r.Kind != ckPayment) continue;
        // Compared with the first payment of the run, not the one just before, so small
        // differences cannot add up unnoticed.
        if (count > 0 && cents(r.Payment) == cents(amount)) {
            ++count;
            continue;
        }
        if (count > 0) close(count, amount, date);
        count = 1;
        amount = r.Payment;
        date = r.Date;
    }
    // A run is closed when the next amount differs, which never happens to the last one; it is
    // closed here.
    if (count > 0) close(count, amount, date);
}

void TbufFlexAmort::FillDisclosure(TrptAPRDisclosure& report) const
{
    BuildDisclosurePayments(report.Rows);
    // The amounts come from the methods that GetAprDetail also uses, so both show the same
    // figures. AprInfo must have been set beforehand through SetAprInfo.
    report.SetDisclosureValues(AprInfo, AprInfo.rbgLatechargeIdx, AprInfo.Insurance, static_cast<float>(AprPercent), FinanceCharge(),
                               AmountFinanced(), TotalOfScheduledPayments());
    // Assigned after SetDisclosureValues, so nothing that call sets can replace these values.
    report.V.PrepaidFinanceCharge = OneTimeFees + PointsAmount;
    report.V.AprAvailable = APRAvailable;
    report.Today = Today();
}

// ---- fiscal years and year totals ----

int TbufFlexAmort::FiscalYearOf(TDateTime date) const
{
    const auto c = date_math::Decode(date);
    // A month outside 1 to 12 is brought to the nearest end of that range.
    const int e = std::clamp(YearEndingMonth, 1, 12);
    // A fiscal year begins on the first of the month after E and is named by the year it begins in.
    if (e == 12) return c.Year;
    // With a year ending in June, July 2024 belongs to 2024 and June 2024 to 2023.
    return c.Month > e ? c.Year : c.Year - 1;
}

void TbufFlexAmort::AssignFiscalYears()
{
    for (int i = 0; i < Transactions.Count(); ++i) Transactions[i]->Extra32 = FiscalYearOf(Transactions[i]->Date);
}

void TbufFlexAmort::MarkFiscalYear(int startMonth, int startYear)
{
    const TDateTime from = date_math::Encode(startYear, startMonth, 1);
    const TDateTime to = date_math::Encode(startYear + 1, startMonth, 1);
    for (int i = 0; i < Transactions.Count(); ++i) {
        TTransactionClass& r = *Transactions[i];
        // The end date is excluded, so neighbouring years do not overlap. Rows outside the range
        // keep the year they have, which lets calls for several years build on each other.
        if (r.Date >= from && r.Date < to) r.Extra32 = startYear;
    }
}

void TbufFlexAmort::YearTotals(int month, int year)
{
    // Reset before the tests, so an empty schedule or a month or year out of range leaves cleared
    // totals. The limit of 9998 keeps year + 1 at four digits.
    Year = {};
    if (Transactions.Count() == 0 || month < 1 || month > 12 || year < 1 || year > 9998) return;
    // The rows dated from the first of the start month to before the first of that month a year later.
    const TDateTime from = date_math::Encode(year, month, 1);
    const TDateTime to = date_math::Encode(year + 1, month, 1);
    bool any = false;
    for (int i = 0; i < Transactions.Count(); ++i) {
        const TTransactionClass& r = *Transactions[i];
        if (std::floor(r.Date) < from || std::floor(r.Date) >= to) continue;
        // The first and last row are taken in list order, so they enclose the year only when the
        // rows are sorted by date.
        if (!any) Year.FirstRow = r.RowIndex;
        any = true;
        Year.LastRow = r.RowIndex;
        Year.Payment += r.Payment;
        Year.Interest += r.InterestAccrued;
        Year.Principal += r.Principal;
        // The running totals are overwritten by each matching row, not added, so they end as those
        // of the year's last row.
        Year.RunningPayment = r.TotalPayments;
        Year.RunningInterest = r.TotalInterest;
        Year.RunningPrincipal = r.TotalPrincipal;
    }
}

// ---- clipboard text ----

long double TbufFlexAmort::ShownPayment(const TTransactionClass& line, bool loanLine)
{
    // A loan row shows its advance only when the caller says it is the loan line. For a later
    // advance ClipboardText shows 0 as the payment and puts the advance in the principal column.
    if (line.Kind == ckLoan) return loanLine ? line.Advance : 0;
    return line.Kind == ckRateChange ? 0 : line.Payment;
}

// Builds tab-separated text with padded cells, so that it lines up both in a table and in plain
// text: first the inputs, then the schedule, the settings and totals, and last the account and
// loan details.
std::string TbufFlexAmort::ClipboardText() const
{
    const auto& c = Inputs.Captions;
    // The input captions lose just their accelerator marks here; cell and right below take out the
    // question marks as well.
    auto cap = [&](int i) { return Strip(c[static_cast<std::size_t>(i)], false); };
    std::string t = Title + "\r\n\r\n";
    t += format("%-28s %16.2m", {cap(0), Inputs.oedPVValue}) + "\t\t" +
         format("%-28s %16d", {cap(1), static_cast<int>(Inputs.oedNumPmtsValue)}) + "\r\n";
    t += format("%-28s %15.4n%1s", {cap(2), Inputs.oedRateValue, "%"}) + "\t\t" +
         format("%-28s %16.2m", {cap(3), Inputs.oedPmtValue}) + "\r\n";
    t += format("%-28s %16s ", {cap(4), DisplayDate(Inputs.oedOrgDateValue)}) + "\t\t" +
         format("%-28s %16s ", {cap(5), DisplayDate(Inputs.oedFirstPmtDateValue)}) + "\r\n";
    t += format("%-28s %16s", {cap(6), Inputs.cbxPYRText}) + "\t\t" +
         format("%-28s %16s", {cap(7), Inputs.cbxCmpPYRText}) + "\r\n";
    t += format("%-28s %15.2n%1s", {cap(8), Inputs.oedPointsValue, "%"}) + "\t\t" +
         format("%-28s %16s", {cap(9), Inputs.cbxAmortMthdText}) + "\r\n\r\n";
    t += format("%-5s", {_("#/Yr")}) + "\t" + format("%10s", {_("Date")}) + "\t" + format("%20s", {_("Payment")}) +
         "\t" + format("%20s", {_("Principal")}) + "\t" + format("%20s", {_("Interest")}) + "\t" +
         format("%20s", {_("Balance")}) + "\r\n\r\n";
    const std::string datePattern = Masks().DateFormat(true);
    // Reserves about 110 characters a row beforehand, so that a long schedule does not make the
    // text grow and move many times. It is an estimate, not a limit.
    t.reserve(t.size() + static_cast<std::size_t>(Transactions.Count()) * 110 + 2000);
    for (int i = 0; i < Transactions.Count(); ++i) {
        const TTransactionClass& r = *Transactions[i];
        const std::string date = std::isfinite(r.Date) && r.Date > -693593 && r.Date < 2958466
                                     ? platform::text::formatDateTime(datePattern, std::floor(r.Date))
                                     : std::string();
        // A rate change shows its rate in the payment column: 0.065 prints as 6.500%. Nineteen
        // places and the percent sign fill the same 20 as an amount.
        const std::string payment = r.Kind == ckRateChange ? format("%19.3f%1s", {r.AnnualRate * 100, "%"})
                                                           : format("%20.2m", {ShownPayment(r, i == 0)});
        const long double principal = r.Kind == ckLoan && i > 0 ? r.Advance : r.Principal;
        t += format("%-5s\t%10s\t%20s\t%20.2m\t%20.2m\t%20.2m\r\n",
                    {r.PmtNoYr, date, payment, principal, r.InterestAccrued, r.Balance});
    }
    t += "\r\n";
    auto cell = [&](const char* caption, const std::string& value) {
        return format("%-28s %16s", {Strip(_(caption), true), value}) + "\t";
    };
    auto right = [&](const char* caption, const std::string& value) {
        return format("%-31s %16s", {Strip(_(caption), true), value}) + "\r\n";
    };
    t += cell(N_("Days In Year?:"), std::to_string(DaysPerYear())) +
         right(N_("Loan Acceleration Method?:"), NameOf(AccelerationNames, AccelMthd));
    t += cell(N_("&Points Paid How?:"), NameOf(OddDaysPaidNames, PointsPaidMthd - 1)) +
         right(N_("Weekend Adjustment Method?:"), NameOf(WeekendAdjustmentNames, AdjustWeekendMthd));
    t += cell(N_("Rounding Method?:"), NameOf(RoundingTargetNames, AdjustLastMthd)) +
         right(N_("Apply US Rule?:"), NameOf(FalseTrueNames, USRule ? 1 : 0));
    t += cell(N_("Last Day of Month Adjustment?:"), NameOf(IgnoreAdjustNames, LastDayMonth)) +
         right(N_("Odd Days Interest Paid When?:"), NameOf(OddDaysPaidNoneNames, LongInterestPmtMthd));
    t += cell(N_("Short Period Interest Paid How?:"), NameOf(OddDaysReductionNames, ShortInterestPmtMthd)) +
         format("%-28s %16d", {_("Balloon at Payment Number:"), BalloonPeriod});
    // The balloon of this calculation: a solved one is the last payment.
    long double balloon = BalloonAmount;
    // A negative amount is the request to solve, not a sum to print, so the last row's payment is
    // shown instead.
    if (balloon < 0 && Transactions.Count() > 1) balloon = Transactions.Last()->Payment;
    if (balloon > 0) t += "\t" + format("%-31s %16.2m", {_("Balloon Payment Amount:"), balloon});
    t += "\r\n";
    auto yesNo = [](bool v) { return NameOf(NoYesNames, v ? 1 : 0); };
    t += format("%-24s %20.2m", {_("Total One Time Fees:"), OneTimeFees}) + "\t" +
         format("%-43s %4s", {_("Force Payment Calculation:"), yesNo(ForcePaymentCalc)}) + "\r\n";
    t += format("%-40s %4s", {_("Recalc Pmt After 0 Pmt:"), yesNo(RecalcPmtAfterZero)}) + "\t" +
         format("%-43s %4s", {_("Optimize Payments:"), yesNo(OptimizePayments)}) + "\r\n";
    t += format("%-40s %4d", {_("Number of Initial Interest Only Periods:"), IntOnlyPeriods});
    // Both branches end with the same blank line, so the account details follow alike whether or
    // not points are shown.
    if (PointsAmount > 0)
        t += "\t" + format("%-31s %16.2m", {_("Amount Due to Points:"), PointsAmount}) + "\r\n\r\n";
    else
        t += "\r\n\r\n";
    const TAccountInfo& a = AccountInfo();
    t += format("%-12s %32s", {_("First Name:"), a.FName}) + "\t" + format("%-15s %32s", {_("Last Name:"), a.LName}) + "\r\n";
    t += format("%-10s %34s", {_("Business:"), a.Business}) + "\r\n";
    auto pair = [&](const char* l, const std::string& lv, const char* r, const std::string& rv) {
        return format("%-10s %34s", {_(l), lv}) + "\t" + format("%-13s %34s", {_(r), rv}) + "\r\n";
    };
    t += pair(N_("Address:"), a.Adrs1, N_("Address:"), a.Adrs2);
    t += pair(N_("City:"), a.City, N_("State:"), a.State);
    t += pair(N_("Zip:"), a.Zip, N_("Country:"), a.Country);
    t += pair(N_("Phone:"), a.Phone1, N_("Phone:"), a.Phone2) + "\r\n";
    const TLoanRec& l = LoanRec;
    t += format("%-14s %30s", {_("Collateral:"), l.Collateral}) + "\t" +
         format("%-27s %20s", {_("Additional Collateral:"), l.OtherCollateral}) + "\r\n";
    t += format("%-24s %20s", {_("Block No:"), l.BlockNo}) + "\t" + format("%-27s %20s", {_("Lot No:"), l.LotNo}) + "\r\n";
    t += format("%-18s %26s", {_("Property Address:"), l.PropertyAddress}) + "\r\n";
    t += pair(N_("City:"), l.City, N_("State:"), l.State);
    t += pair(N_("Zip:"), l.Zip, N_("Country:"), l.Country);
    return t;
}
