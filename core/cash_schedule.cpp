// Schedule errors, the event and row records, and the event list's expansion, ordering and merging.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/cash_schedule.h"
#include "core/common_types.h"
#include "core/globals_qledger.h"
#include "core/text_catalogue.h"
#include "platform/intl.h"

namespace {

// The last code with a text of its own: the original's table and the codes added after it.
constexpr int kLastScheduleCode = 1077;

// Fixed (untranslated) texts: 1072-1074.
const text_catalogue::Entry kMessages[] = {
        {1001, N_("Both rate and PV (amount of loan) can't be unknown.")},
        {1002, N_("Both rate and payment amount can't be unknown.")},
        {1003, N_("Memory not allocated for schedule.")},
        {1004, N_("Value and periods can't both be unknown.")},
        {1005, N_("Dates out of sequence.")},
        {1006, N_("Only one unknown number allowed.")},
        {1007, N_("Both rate and amount can't be unknown.")},
        {1008, N_("Both rate and term (#) can't be unknown.")},
        {1009, N_("Both PV and term can't be unknowns.")},
        {1010, N_("First event cannot be a rate event.")},
        {1011, N_("Last event cannot be a rate event.")},
        {1012, N_("Compounding frequency not supported.")},
        {1013, N_("Rate change event not allowed with Rule-of-78s.")},
        {1014, N_("Can't have multiple loan events with Rule-of-78s.")},
        {1015, N_("Can't have deposit or withdrawals with Rule-of-78s.")},
        {1016, N_("Invalid special series for this amortization method.")},
        {1017, N_("Cash flow not calculated.")},
        {1018, N_("Balance date for the amount can't be calculated.")},
        {1019, N_("Too many prepaid days or dates are out of order.")},
        {1020, N_("Can't calculate unknown rate. Maximum number of periods reached.")},
        {1021, N_("Can't calculate APR when there are unknown values.")},
        {1022, N_("This problem can't be calculated. It would produce a negative interest rate. Negative interest rates are not allowed with continuous compounding.")},
        {1023, N_("Period can't be 0.\n\nPlease correct.")},
        {1024, N_("Privious Debt is not initialized properly. \nTo complete this debt entry, make sure, you have supplied\nvalues for Balance, current Payment and Interest Rate")},
        {1025, N_("Two Debts have same priority.\n\nYou must correct it by changing one or the other")},
        {1026, N_("Both present value and deposit amount can't be zero.")},
        {1027, N_("Rate can't be zero.")},
        {1028, N_("Total period can't be 0 or 1...")},
        {1029, N_("Both present value and withdrawl amount can't be zero.")},
        {1030, N_("Amount can't be zero.")},
        {1031, N_("Total period can't be 0.")},
        {1032, N_("Programming error - Transaction record not allocated.")},
        {1033, N_("Period number is either beyond\nterm of loan or it is negative.")},
        {1034, N_("Unknown Amortization Method.")},
        {1035, N_("Rate can't be unknown when minimum payment special series is selected.")},
        {1036, N_("\"Current Payment\" is less than the minimum payment percent or amount.")},
        {1037, N_("Current Payment cann't be greater than Loan Balance.")},
        {1038, N_("Invalid Date")},
        {1039, N_("Memory not allocated for schedule.")},
        {1040, N_("Internal Programming Error:\nPeriods out of sync.")},
        {1041, N_("Buffer not initialized")},
        {1042, N_("Initial Interest only periods not supported\n\nWhen there is a balloon  payment due")},
        {1043, N_("Extra payments can't start at period '0'")},
        {1044, N_("Data file was created with an unsupported version.")},
        {10440, N_("Or unrecognized file type.")},
        {1045, N_("Too many unknowns. Enter only one zero value.")},
        {1046, N_("Invalid inputs.")},
        {1047, N_("Can't calculate unknown term. Maximum number of periods reached.")},
        {1048, N_("Can't solve for rate with this amortization method.")},
        {1049, N_("No interest loans must have the annual interest rate set to 0.0")},
        {1050, N_("Can't solve for number of periods with this amortization method.")},
        {1051, N_("Too many unknowns.\n\nMake sure, you have entered values for Balance,?\nCurrent Payment and Interest Rate")},
        {1052, N_("No Zero Values allowed.")},
        {1053, N_("Second Mortgage not required.\n\nCash available plus first mortgage is equal\nto or greater than the purchase price.")},
        {1054, N_("can't add period, over max periods")},
        {1055, N_("Memory not allocated for Loans")},
        {1056, N_("No Debt Reduction Method is selected.\nPlease select one.")},
        {1057, N_("Interest Rate for new Loan can't be 0.\nPlease correct.")},
        {1058, N_("When solving for Balloon Payment Amount, \nPlease set 'Force Calculation' off\nunder Preferences menu")},
        {1061, N_("Minimum Payment Percentage is too low for this Interest Rate.")},
        {1062, N_("Current Payment as entered can never repay the loan, you must correct before proceeding.")},
        {1063, N_("Minimum Payment as entered can never repay the loan, you must correct before proceeding.")},
        {1064, N_("\"Current Payment\" is less than the minimum payment percent or amount.")},
        {1065, N_("\"Current Payment\" is less than the minimum payment percent.")},
        {1066, N_("\"Current Payment\" is less than the minimum payment amount.")},
        {1067, N_("\"Debt description\" is not entered, please enter a description.")},
        {1068, N_("Invalid file or file not found.")},
        {1071, N_("can't solve for amount")},
        {1072, N_("'Odd Days Interest Paid When' can be set to 'With Origination' only\n\nwhen the second event is a payment event. Change the setting on 'Compute Setup'.")},
        {1073, N_("Amortization Method must be set to 'Normal' when\n\n'Half Monthly Acceleration Method' is selected.")},
        {1074, N_("The PV (Amount of Loan) cannot be unknown\n\nwhen initial odd days interest is paid with\n\nthe first payment. Set 'Odd Days Interest Paid'\n\nto 'With Origination' or 'Amortized'.")},
        {1075, N_("'Increase Starts Period' can't be greater than 'Total Periods.'")},
        {1076, N_("The amounts are too large for a schedule.")},
        {1077, N_("The withdrawals never exhaust the fund: the interest it earns covers them.")},
};

// Lookup returns these three texts without passing them through _, so they read the same in every
// language, although the table marks them with N_ like the rest.
bool IsFixedText(int code) { return code >= 1072 && code <= 1074; }

// The catalogue keeps plain line feeds; the messages carry carriage return and line feed.
using text_catalogue::WithCrLf;

// Translates first and converts line feeds afterwards, because the catalogue is searched by the
// text with plain line feeds. A code without an entry gives an empty string, which
// CashScheduleErrorMessage turns into its generic text.
std::string Lookup(int code) {
    const text_catalogue::Entry* m = text_catalogue::Find(kMessages, code);
    return m ? WithCrLf(IsFixedText(code) ? m->text : _(m->text)) : std::string();
}

// Second pieces of the composed messages, kept apart in the catalogue.
constexpr int k1044Second = 10440;

}  // namespace

// Five codes are composed from several pieces in the switch; the other codes come straight from
// the table. 1059, 1060, 1069 and 1070 have no table entry at all, so removing their cases would
// turn them into the generic text.
std::string CashScheduleErrorMessage(int code) {
    switch (code) {
        case 1044:
            // Two lone carriage returns between its sentences.
            return Lookup(1044) + "\r\r" + Lookup(k1044Second);
        // Opens with the text of 1045, so a change to that entry also changes this message.
        case 1059:
            return Lookup(1045) + "\r\n\r\n" +
                   WithCrLf(_("Is {Adjustments}{Balloon Details...} set to -1.00?\n\nIs so, that's an unknown value "
                              "too.\n\nIf this is not a balloon loan,\n\nset 'Balloon Payment Amount' to 0.00"));
        case 1060:
            return WithCrLf(_("Cannot solve for term.\n\nMore periods would be required,\nat the selected "
                              "frequency, than\nwhat there is time for, before\nthe next scheduled event\n\n")) +
                   WithCrLf(_("Example: If the cash flow frequency\nis quarterly and the time until the \nnext event "
                              "is two years, you'll get\nthis message if the program calculates\n9 or more periods."));
        case 1069:
            return WithCrLf(_("Initial interest only periods exceed entire term. ")) + "\r\n" +
                   WithCrLf(_("Increase number of 'Initial Periods' OR decrease")) + "\r\n" +
                   WithCrLf(_("the number of 'Initial Interest Only Periods' under {Adjustments}."));
        case 1070:
            return WithCrLf(_("The interest rate can't be unknown")) + "\r\n" +
                   WithCrLf(_("when there are 'Initial Interest Only Periods'."));
        default:
            break;
    }
    // The upper bound also keeps 10440 from being used as a code of its own: it is only the second
    // half of 1044, and asking for it gives the generic text. A new code above 1077 needs
    // kLastScheduleCode raised, or its table entry is never reached.
    if (code < 1001 || code > kLastScheduleCode) return _("Unknown equation error.");
    const std::string text = Lookup(code);
    return text.empty() ? std::string(_("Unknown equation error.")) : text;
}

// The message is built at the moment of the throw, in the language then in force, and travels with
// the code. Callers rely on the throw to stop them: CopyTo uses its destination right after this
// check.
void RaiseCashScheduleError(int code) { throw ECashScheduleException(code, CashScheduleErrorMessage(code)); }

// ---- records ----

void TCashInputClass::CopyAttachments(const TCashInputClass& s) {
    // IntBal and Special are rebuilt from the source's objects, so the two events share nothing.
    // For the other three only their presence is carried over, as a default-constructed object. An
    // attachment the source lacks is also dropped from this event.
    IntBal = s.IntBal ? std::make_unique<TInt_Bal_Class>(s.IntBal.get()) : nullptr;
    Special = s.Special ? std::make_unique<TSpecialSeriesClass>(s.Special.get()) : nullptr;
    Escrow = s.Escrow ? std::make_unique<TEscrowClass>() : nullptr;
    LateFee = s.LateFee ? std::make_unique<TLateFeeClass>() : nullptr;
    CCInterest = s.CCInterest ? std::make_unique<TCCInterestClass>() : nullptr;
}

// Accepts a base pointer so that a list can copy its rows without knowing their real type. The
// five tax figures are taken only when the source really is a tax row; from a plain row they are
// not set here.
TTaxTransactionClass::TTaxTransactionClass(const TTransactionClass* source) : TTransactionClass(source) {
    if (const auto* t = dynamic_cast<const TTaxTransactionClass*>(source)) {
        Tax = t->Tax;
        InflationLoss = t->InflationLoss;
        NetCashFlow = t->NetCashFlow;
        AfterTaxCashFlow = t->AfterTaxCashFlow;
        InflatedBalance = t->InflatedBalance;
    }
}

void TTransactionsList::CopyTo(TTransactionsList* destination) const {
    if (!destination) RaiseCashScheduleError(1003);
    // Without this return, copying a list onto itself would clear the rows before they were read.
    if (destination == this) return;
    destination->Clear();
    destination->Reserve(Count());
    // Each row is recreated as a plain TTransactionClass, so the tax figures of a derived row are
    // not carried over.
    for (const TEntry& row : Entries) destination->Emplace<TTransactionClass>(row.Item);
}

void TTaxTransactionsList::CopyTo(TTransactionsList* destination) const {
    if (!destination) RaiseCashScheduleError(1003);
    if (destination == this) return;
    destination->Clear();
    destination->Reserve(Count());
    // Recreates each row as a tax row, which is what lets the constructor above carry the tax
    // figures across.
    for (const TEntry& row : Entries) destination->Emplace<TTaxTransactionClass>(row.Item);
}

// ---- the event list ----

void TCashInputsList::CopyTo(TCashInputsList* destination) const {
    if (!destination) RaiseCashScheduleError(1003);
    if (destination == this) return;
    // The copy below takes over neither FoldedAt nor FoldedEndDate, so a folded series must first
    // become one event per occurrence; otherwise the destination would hold a bare series without
    // its end date.
    Unfold();
    destination->Clear();
    // The date calculator's month-end flags and anchor day go along, so that dates stepped from
    // the copy land on the same days as dates stepped from this list.
    destination->DateMath.MonthEndFollowing = DateMath.MonthEndFollowing;
    destination->DateMath.SetDay28(DateMath.Day28Flag);
    destination->DateMath.SetDay29(DateMath.Day29Flag);
    destination->DateMath.SetDay30(DateMath.Day30Flag);
    destination->DateMath.AnchorDay = DateMath.AnchorDay;
    destination->Reserve(Count());
    for (const TEntry& e : Entries) destination->Emplace(e.Item);
}

namespace {

// The regular amount of a series as its line shows it, in the user's format (another text, such as the
// interest-only one, is no amount).
double ParseAmountText(const std::string& text) {
    // A text that does not parse, or parses to something not finite, counts as 0, so no infinity
    // or NaN can get into an event's amount from here.
    const long double v = TryDisplayTextToFloat(text, platform::text::current()).value_or(0);
    return std::isfinite(v) ? static_cast<double>(v) : 0.0;
}

}  // namespace

// SkipMonths is indexed from 0, so an event in March reads element 2. An event without a special
// series, or in a month that is not flagged, keeps the amount it has.
void TCashInputsList::ApplyMonthlySkip(TCashInputClass& event) const {
    if (!event.Special) return;
    const int month = date_math::Decode(event.Date).Month;
    if (event.Special->SkipMonths[static_cast<std::size_t>(month - 1)]) event.Amount = event.Special->MonthlySkipAmount;
}

// Gives the date of occurrence k, counted from 0, straight from the first one. With FoldedDay 15
// November 2023 and k = 3, months is 10 + 3 = 13, which gives year 2023 + 1 and month 1 + 1: 15
// February 2024. The day needs no adjusting because CanFold admits only days that every month has.
TDateTime TCashInputsList::FoldedDate(int k) const {
    if (k == 0) return Held(FoldedAt).Date;
    const int months = FoldedDay.Month - 1 + k;
    return date_math::Encode(FoldedDay.Year + months / 12, months % 12 + 1, FoldedDay.Day);
}

// Asked by ExpandSeries once CmpFreq and ExactDays are normalised, since both are tested here.
// Special series and attachments are refused because a folded series has one amount for all its
// occurrences, and those are later made from the plain figures alone.
bool TCashInputsList::CanFold(const TCashInputClass& e, int index) const {
    // A monthly series on a day before the 28th steps to the same day of every month, and each of its
    // intervals is one whole month: the period count's own rule for such a pair, wherever the compounding
    // counts no shorter periods than the payments. Dates from 1900 on, and far enough from the calendar's
    // end that no occurrence leaves it.
    if (index < 1 || e.Count <= 1 || e.Kind != ckPayment || e.SpecialKind != skNone || e.HasAttachments() ||
        e.ExactDays || e.PmtFreq != fcMonthly || e.CmpFreq < fcMonthly || e.CmpFreq >= kFrequencyCodeCount)
        return false;
    // Count is a 16-bit number, so the longest series runs 32766 months, about 2730 years, past
    // its first date; starting before the year 7000 it ends before 9731. Written as a negation,
    // the test also refuses a date that is NaN.
    if (!(e.Date >= 0 && e.Date < date_math::Encode(7000, 1, 1))) return false;
    return date_math::Decode(e.Date).Day < 28;
}

// Takes the last occurrence out of the folded series as an event of its own, so that it can be
// changed without unfolding the rest. It needs a folded series that is the last entry, because the
// new event goes to the end of the list. Twelve payments from 15 January 2024 become a fold of
// eleven and a single event on 15 December 2024.
TCashInputClass& TCashInputsList::SplitFoldedLast() {
    TCashInputClass& e = Held(FoldedAt);
    const int n = e.Count;
    const TDateTime date = FoldedDate(n - 1);
    // Room is made before the event is: once it exists in the arena, push_back can no longer fail
    // and leave it outside the list.
    Entries.reserve(Entries.size() + 1);
    TCashInputClass* last = Make<TCashInputClass>(static_cast<const TCashInputFigures&>(e));
    last->Count = 1;
    last->Date = date;
    // The series' end date belongs to its final occurrence, so it moves to the new event and is
    // cleared from the fold below.
    last->EndDate = FoldedEndDate;
    last->Periods = 1;
    last->OddDays = 0;
    Entries.push_back(TEntry{last, false});
    e.Count = static_cast<std::int16_t>(n - 1);
    FoldedEndDate = 0;
    // A single remaining occurrence is an ordinary event, so the list stops counting as folded.
    if (e.Count == 1) FoldedAt = -1;
    return *last;
}

// Writes the folded series out as one event per occurrence. The new list is built on the side and
// the folded event is changed only after every date has been reached, which is what makes the
// failure path below possible. It needs a valid FoldedAt.
void TCashInputsList::UnfoldHeld() {
    const auto at = static_cast<std::size_t>(FoldedAt);
    TCashInputClass& e = *Entries[at].Item;
    const int n = e.Count;
    TEntries out;
    // The folded event itself becomes the first occurrence, so only n - 1 entries are added: a
    // list of 5 with a fold of 12 grows to 16. With this capacity the appends below never
    // reallocate.
    out.reserve(Entries.size() + static_cast<std::size_t>(n) - 1);
    out.insert(out.end(), Entries.begin(), Entries.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    date_math::TCivilDate civil = FoldedDay;
    TDateTime day = std::trunc(e.Date);
    try {
        for (int k = 2; k <= n; ++k) {
            TCashInputClass* o = Make<TCashInputClass>(static_cast<const TCashInputFigures&>(e));
            out.push_back(TEntry{o, false});
            o->Count = 1;
            // Each date is stepped from the one before, with civil carrying the same day as year,
            // month and day so that it need not be decoded again.
            o->Date = day = DateMath.NextMonthDate(e.PmtFreq, day, civil);
            o->EndDate = k == n ? FoldedEndDate : 0;
            o->Periods = 1;
            o->OddDays = 0;
        }
    } catch (...) {
        // The list stays folded and whole; the occurrences made so far are let go.
        for (std::size_t k = at + 1; k < out.size(); ++k) out[k].Item->~TCashInputClass();
        throw;
    }
    out.insert(out.end(), Entries.begin() + static_cast<std::ptrdiff_t>(at) + 1, Entries.end());
    // From here on nothing throws, so the count, the list and the fold markers change together.
    // The reference e stays valid through the move because it refers to the event, not to its slot
    // in the list.
    e.Count = 1;
    Entries = std::move(out);
    FoldedAt = -1;
    FoldedEndDate = 0;
}

// Turns every series in the range into single events, in one pass that builds a new list. The
// range is 1-based, and 0 stands for the first or the last event, but the normalisation covers the
// whole list whatever the range. With foldLast, a plain monthly series at the end stays one event,
// and its occurrences are worked out when needed.
void TCashInputsList::ExpandSeries(int first, int last, bool exact, bool foldLast) {
    Unfold();
    // Normalisation of every event.
    bool runningExact = exact;
    for (int i = 0; i < Count(); ++i) {
        TCashInputClass& e = *(*this)[i];
        // An unknown compounding code takes the code of the event before it, which this loop has
        // already settled, so a run of unknown codes all gets the last known one. The first event
        // falls back to 6.
        if (e.CmpFreq >= kFrequencyCodeCount) e.CmpFreq = i > 0 ? (*this)[i - 1]->CmpFreq : std::uint8_t{6};
        // A rate change sets exact-days accrual for the events after it, up to the next rate
        // change; the events before the first one follow the caller's setting.
        if (e.Kind == ckRateChange)
            runningExact = e.ExactDays;
        else
            e.ExactDays = runningExact;
        DateMath.SetBaseDate(e.Date);
        const int day = DateMath.AnchorDay;  // the day of month of the date
        e.AnchorDay = day;
        if (e.Count > 1) e.EndOfMonth = date_math::FollowsMonthEnds(date_math::Decode(e.Date), DetectEndOfMonth);
    }
    if (Count() == 0) return;
    // Read after the loop above, which may have replaced the last event's code. That one code
    // decides for the whole list whether intervals are stated as periods or as days.
    const bool lastPeriodic = IsPeriodicCode(Last()->CmpFreq) && Last()->CmpFreq >= 2;
    const int from = first > 0 ? first - 1 : 0;
    // With 5 events, a last of 0 or of 9 both give index 4.
    const int to = last > 0 ? std::min(last, Count()) - 1 : Count() - 1;
    // These counters and the make/skip phase are set once for the whole call, not for each series.
    int stepCount = 0, skipCount = 0;
    bool making = true;
    // Built by appending: each occurrence is split off in turn, as the series would be split in place.
    TEntries out;
    std::size_t occurrences = Entries.size();
    const int fold = foldLast && to == Count() - 1 && CanFold(*Last(), to) ? to : -1;
    // A count of 0 or -1 (unknown) adds nothing, so counts of 1, 12 and -1 give 3 + 11 = 14
    // entries. The total is an upper bound also when the split stops part way, so the handler
    // below can append without allocating.
    for (int k = from; k <= to; ++k)
        if (k != fold) occurrences += static_cast<std::size_t>(std::max<int>((*this)[k]->Count, 1) - 1);
    out.reserve(occurrences);
    int i = 0;
    TEntry current{};
    TCashInputClass* splitting = nullptr;  // made in the arena, not yet in either list
    int foldedAt = -1;                     // where the folded series is in the new list
    try {
        for (; i < Count(); ++i) {
            current = Entries[static_cast<std::size_t>(i)];
            if (i < from || i > to) {
                out.push_back(current);
                continue;
            }
            if (i == fold) {
                // Held as one event: the first occurrence's figures, with the calculator left as the split
                // would leave it.
                TCashInputClass& e = *current.Item;
                // The event now stands for the first occurrence, which has no end date of its own;
                // the value is kept aside until UnfoldHeld or SplitFoldedLast gives it to the last
                // one.
                FoldedEndDate = e.EndDate;
                FoldedDay = date_math::Decode(e.Date);
                e.EndDate = 0;
                DateMath.MonthEndFollowing = e.EndOfMonth;
                DateMath.AnchorDay = static_cast<std::uint16_t>(e.AnchorDay);
                out.push_back(current);
                foldedAt = static_cast<int>(out.size()) - 1;
                continue;
            }
            // An event of one occurrence never enters the loop below, so its month is checked
            // here, provided the entry before it is a monthly-skip one too. An unknown amount is
            // left alone.
            if (current.Item->Count == 1 && current.Item->SpecialKind == skMonthlySkip && !current.Item->Unknown &&
                !out.empty() && out.back().Item->SpecialKind == skMonthlySkip)
                ApplyMonthlySkip(*current.Item);
            // The calendar day of the occurrence being split, once a month step has made it.
            date_math::TCivilDate civil{};
            TDateTime civilDay = 0;  // its whole day
            bool civilKnown = false;
            // Occurrences copy the series' attachments, if it has any, one from the other.
            const bool attached = current.Item->HasAttachments();
            // Each turn cuts one occurrence off the front: e becomes a single event and n takes
            // the remaining count. A count of 3 gives 1 and 2, then 1 and 1, and the last one is
            // appended after the loop. Since n starts as a copy of e, amounts and the series' end
            // date pass down the chain.
            while (current.Item->Count > 1) {
                TCashInputClass& e = *current.Item;
                TCashInputClass* n = splitting = attached ? Make<TCashInputClass>(&e)
                                                          : Make<TCashInputClass>(static_cast<const TCashInputFigures&>(e));
                n->Count = static_cast<std::int16_t>(e.Count - 1);
                if (!e.Unknown && e.Special) {
                    const TSpecialSeriesClass& sp = *e.Special;
                    switch (e.SpecialKind) {
                        case skAmountStep:
                            // With a step of 25 every 12 payments on 500, occurrences 2 to 12
                            // bring the counter to 11 and the 13th brings it to 12, so the 13th is
                            // the first at 525. The steps add up because n starts from e's amount.
                            if (++stepCount == sp.StepAmountEvery) {
                                n->Amount += sp.StepAmount;
                                stepCount = 0;
                            }
                            break;
                        case skPercentStep:
                            if (++stepCount == sp.StepPercentEvery) {
                                // StepPercent is a fraction here and compounds: 0.03 on 1000 gives
                                // 1030, then 1060.90.
                                n->Amount = n->Amount * sp.StepPercent + n->Amount;
                                stepCount = 0;
                            }
                            break;
                        case skSkipSeries:
                            // With 9 to make and 3 to skip, occurrences 1 to 9 keep the regular
                            // amount, 10 to 12 get the skip amount and the 13th returns to the
                            // regular one.
                            if (making)
                                ++stepCount;
                            else
                                ++skipCount;
                            if (!making && skipCount == sp.NumToSkip) {
                                // The regular amount has to come from the text: by now Amount
                                // holds the skip amount, handed down from the occurrence before.
                                n->Amount = ParseAmountText(sp.RegularAmountText);
                                skipCount = 0;
                                making = true;
                            } else if (making && stepCount == sp.NumToMake) {
                                n->Amount = sp.SkipAmount;
                                stepCount = 0;
                                making = false;
                            }
                            break;
                        case skMonthlySkip:
                            // Changes e, not n. The copy was taken beforehand, so the skip amount
                            // stays with this month and the next occurrence starts from the
                            // regular amount again.
                            ApplyMonthlySkip(e);
                            break;
                        default:
                            break;
                    }
                }
                e.Count = 1;
                // Cleared only after n was copied, so the end date survives on the last occurrence
                // alone.
                e.EndDate = 0;
                // The calculator is shared by all the series, so this one's month-end rule and
                // anchor day must be in place before its next date is stepped.
                DateMath.MonthEndFollowing = e.EndOfMonth;
                DateMath.AnchorDay = static_cast<std::uint16_t>(e.AnchorDay);
                if (e.PmtFreq >= fcMonthly && e.PmtFreq <= fcSemiannually) {
                    if (!civilKnown) {
                        civil = date_math::Decode(e.Date);
                        // Month-based steps work on whole days, so any time of day on the first
                        // occurrence is not passed to the later ones.
                        civilDay = std::trunc(e.Date);
                        civilKnown = true;
                    }
                    n->Date = civilDay = DateMath.NextMonthDate(e.PmtFreq, civilDay, civil);
                } else {
                    n->Date = DateMath.NextDate(e.PmtFreq, e.Date);
                }
                if (lastPeriodic) {
                    n->Periods = 1;
                    n->OddDays = 0;
                } else {
                    n->Periods = 0;
                    // Floor removes the time of day first, so the difference is in calendar days:
                    // from 15 January to 15 February is 31.
                    n->OddDays = static_cast<std::int32_t>(std::floor(n->Date) - std::floor(e.Date));
                }
                // The last occurrence is never the e of another turn, so its month is checked
                // here.
                if (n->Count == 1 && n->SpecialKind == skMonthlySkip && !n->Unknown) ApplyMonthlySkip(*n);
                out.push_back(current);
                // From here current refers to n, so splitting is cleared; otherwise the handler
                // would destroy an event that the list also keeps.
                current = TEntry{n, false};
                splitting = nullptr;
            }
            out.push_back(current);
        }
    } catch (...) {
        // A date out of range part way: the list keeps what was split so far and owns every item; the
        // occurrence whose date could not be reached is let go.
        if (splitting) splitting->~TCashInputClass();
        // The event in hand is not yet in the new list when a date step throws, so it is added
        // here, followed by the events not reached yet, still unsplit.
        out.push_back(current);
        out.insert(out.end(), Entries.begin() + i + 1, Entries.end());
        Entries = std::move(out);
        throw;
    }
    Entries = std::move(out);
    // The index refers to the new list, so it is set only once that list is in place.
    FoldedAt = foldedAt;
}

// Compares neighbours only. The end date is tested as well, so a series from January to December
// followed by an event in June is out of order although the start dates rise. Equal dates are
// accepted, and an empty or one-event list is in order.
bool TCashInputsList::OutOfOrder() const {
    for (int i = 0; i + 1 < Count(); ++i) {
        const TCashInputClass& a = *(*this)[i];
        const TCashInputClass& b = *(*this)[i + 1];
        if (a.Date > b.Date || a.EndDate > b.Date) return true;
    }
    return false;
}

// Does the reverse of ExpandSeries: puts the events in date order and joins neighbours that
// continue each other. Sorting comes first because only adjacent events are compared.
void TCashInputsList::SortAndMerge() {
    Unfold();
    // The sort is stable, so whole-day events on the same date keep the order they had.
    std::stable_sort(Entries.begin(), Entries.end(), [](const TEntry& a, const TEntry& b) {
        return std::trunc(a.Item->Date - b.Item->Date) < 0;
    });
    TcalcDateMathEx counter;
    std::uint8_t inForce = 6;
    int i = 0;
    while (i < Count() - 1) {
        TCashInputClass& e = *(*this)[i];
        // Holds the payment frequency of the first event or of the latest rate change; events at
        // another frequency are not merged.
        if (i == 0 || e.Kind == ckRateChange) inForce = e.PmtFreq;
        const TCashInputClass& n = *(*this)[i + 1];
        // The next event must fall exactly where the series would have continued. Three monthly
        // payments from 15 January and one on 15 April are 3 periods apart, which equals the
        // count, so they become a series of 4. Unknown counts (-1) never merge, and the sum must
        // still fit Count's 16 bits.
        if (e.Count > 0 && n.Count > 0 && e.Kind == n.Kind && e.Kind != ckRateChange &&
            counter.PeriodsBetween(e.PmtFreq, e.Date, n.Date) == e.Count && e.PmtFreq == inForce &&
            n.Amount == e.Amount && e.Count + n.Count <= INT16_MAX) {
            e.Count = static_cast<std::int16_t>(e.Count + n.Count);
            e.AnchorDay = DateMath.AnchorDay;
            TDateTime d = e.Date;
            // Walks count - 1 steps from the first date, as a single event that was merged in may
            // carry no end date to take over.
            for (int k = 1; k < e.Count; ++k) d = DateMath.NextDate(e.PmtFreq, d);
            e.EndDate = d;
            // Comes last because n refers to the event being removed. The index stays put, so the
            // longer series is tried against its new neighbour; twelve matching single payments
            // become one series in eleven merges.
            Delete(i + 1);
        } else {
            ++i;
        }
    }
}
