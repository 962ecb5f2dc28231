/*
 * Keeps a cash-flow schedule as input lines and carries it to its results: lines are edited,
 * expanded into single occurrences or folded back, solved by the engine into Transactions, and
 * from there turned into disclosure figures, report lines and column titles. Event codes and list
 * positions are converted both ways, which depends on name lists and a CashFlowKind that the
 * conversions refresh as they go. GetLine counts from 1, while At on a row list counts from 0.
 * AnnualRate is in percent outside the engine. SavedLines and EnteredRows hold copies taken before
 * expanding, sorting or solving. The last part loads and stores the user's settings.
 */
#include "cashflow/qledger_buffer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

#include "core/common_classes.h"
#include "core/common_types.h"
#include "core/date_math.h"
#include "core/finance_equations.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {

namespace text = platform::text;

// The position in these four tables is the slot of the matching name. Even slots hold advances and
// odd slots payments, and IsAdvanceCode and the report columns count on that.
constexpr std::array<int, 2> kLoanPaymentCodes = {8, 9};
constexpr std::array<int, 2> kDepositWithdrawalCodes = {10, 11};
// Not in numeric order: 16 and 17 are advances in slots 2 and 4, 18 and 19 are payments in slots 3
// and 5. Sorting the table would swap the meaning of 17 and 18.
constexpr std::array<int, 6> kUserLoanPaymentCodes = {12, 13, 16, 18, 17, 19};
constexpr std::array<int, 6> kUserDepositWithdrawalCodes = {14, 15, 20, 22, 21, 23};

// The codes of a kind in list order (empty for a kind outside 1-4).
std::vector<int> CodesOfKind(int kind) {
    switch (kind) {
        case 1: return {kLoanPaymentCodes.begin(), kLoanPaymentCodes.end()};
        case 2: return {kDepositWithdrawalCodes.begin(), kDepositWithdrawalCodes.end()};
        case 3: return {kUserLoanPaymentCodes.begin(), kUserLoanPaymentCodes.end()};
        case 4: return {kUserDepositWithdrawalCodes.begin(), kUserDepositWithdrawalCodes.end()};
        default: return {};
    }
}

// The slot (0-5, or 0-1 for the standard names) of a code within its kind; -1 when it has none.
int SlotOfCode(int code) {
    // No code stands in two tables, so the first kind that holds it settles the slot.
    for (int kind = 1; kind <= 4; ++kind) {
        const std::vector<int> codes = CodesOfKind(kind);
        const auto it = std::find(codes.begin(), codes.end(), code);
        if (it != codes.end()) return static_cast<int>(it - codes.begin());
    }
    return -1;
}

// Halves go away from zero: 0.125 gives 0.13 and -0.125 gives -0.13.
long double RoundCents(long double value) { return std::round(value * 100.0L) / 100.0L; }

std::string DisplayDate(TDateTime date) { return text::formatDateTime(Masks().DateFormat(true), date); }

// Settings values in the fixed form, whatever the user's format settings are.
std::string FixedFloatText(double value) { return text::floatToStr(value, text::unitedStates()); }
std::string FixedDateText(TDateTime date) { return text::formatDateTime("m/d/yyyy", date, text::unitedStates()); }

// The whole text must be a number. "12" gives 12, while "12x" stops after two characters and is
// refused; an empty or too large value makes stoll throw and ends as nullopt too.
std::optional<long long> ParseInteger(const std::string& value) {
    try {
        std::size_t used = 0;
        const long long n = std::stoll(value, &used);
        if (used != value.size()) return std::nullopt;
        return n;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// An end date of 0 marks a line that has no end, such as a single payment, and shows as empty
// text.
void SetEndDateText(TBufferInputClass& line) {
    line.EndDateText = line.EndDate == 0 ? std::string() : ShortString(DisplayDate(line.EndDate), 10);
}

}  // namespace

// ---- lifetime ----

TbufQLedger::TbufQLedger() {
    DateOnePeriodAfter = true;
    CompoundIndex = 6;
    const TDateTime today = Today();
    // Both ends equal to today mean that no range has been chosen yet; DefaultReportRange tests
    // for exactly this state.
    ReportStartDate = ReportEndDate = today;
    NewSchedule();
}

TbufQLedger::~TbufQLedger() = default;

TDateTime TbufQLedger::Today() {
    const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // Day 0 of the system clock, 1 January 1970, is 25569 in the TDateTime count, so 2 January
    // 1970 gives 25570. The floor to days leaves no time of day in the value.
    return static_cast<TDateTime>(now.time_since_epoch().count() + 25569);
}

// Clears what a calculation leaves behind. The input lines, the annual rate and the settings are
// not touched, so the schedule can be calculated again.
void TbufQLedger::ResetResults() {
    SolvedCount = 0;
    SolvedAmount = 0;
    SolvedRateChangeRate = 0;
    TotalPrincipal = TotalPayments = TotalInterest = 0;
    FinalBalance = 0;
    APR = 0;
    APRAvailable = false;
    Disclosure = {};
    BalanceAtDate = PrincipalAtDate = InterestAtDate = 0;
    BalanceDate = 0;
    FiscalYears.clear();
    Transactions.Clear();
}

// Empties the schedule, its charges and its results. Choices such as DefaultCompounding,
// YearLength and the user's event names are kept, which is why a new schedule starts with the
// habits of the last one.
void TbufQLedger::NewSchedule() {
    RateUnknown = false;
    StdEvents = true;
    for (TReportFontRec* font : {&HeaderFont, &FooterFont, &HeaderFontA, &HeaderFontB, &FooterFontA, &FooterFontB,
                                 &LabelFont, &TitlesFont, &BodyFont, &TotalsFont})
        *font = DefaultFont;
    ResetResults();
    LongInterestPmtMthd = 3;
    ShortInterestPmtMthd = 2;
    RoundingMessage.clear();
    SetAnnualRate(0);
    // Points and fees are paid on this schedule's loan: a new schedule, and a file read into one, has none
    // until it gives its own.
    PointsPercent = PointsAmount = OtherCharges = 0;
    PrepaidDays = 0;
    DailyInterest = PrepaidInterest = PointsLoanAmount = 0;
    UnknownCodes.clear();
    Rows.Clear();
    ReportLines.clear();
    // 0 means that no kind is settled; the first line with an event code sets it through
    // UpdateCashFlowKind.
    CashFlowKind = 0;
}

// ---- line access ----

TCashInputClass* TbufQLedger::GetCashInput(int i) const {
    // Counts from 1, like GetLine; a number outside the list gives null.
    return i >= 1 && i <= CashInputs.Count() ? CashInputs[i - 1] : nullptr;
}

std::string TbufQLedger::GetLabelText() const {
    std::string joined;
    for (std::size_t i = 0; i < LabelLines.size(); ++i) {
        if (i) joined += "\r\n";
        joined += LabelLines[i];
    }
    return joined;
}

// Splits at CR, LF or CRLF, the reverse of GetLabelText. A line end at the very end adds no empty
// line: "a" with a CRLF gives one line, while "a", two LFs and "b" give three.
void TbufQLedger::SetLabelText(const std::string& text) {
    LabelLines.clear();
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            LabelLines.push_back(line);
            line.clear();
            // A CRLF pair is one line end, so its LF is stepped over here; otherwise each pair
            // would leave an empty line behind.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) LabelLines.push_back(line);
}

void TbufQLedger::RaiseError(const std::string& message, int code) { throw EQLedgerError(code, message); }

const std::vector<std::string>& TbufQLedger::GetFrequencyNames() {
    FrequencyNames.assign(PaymentFrequencyNames.begin(), PaymentFrequencyNames.end());
    return FrequencyNames;
}

// A YearLength beyond the table falls back to entry 2 instead of reading past its end.
int TbufQLedger::YearDays() const { return DaysInYearTable[YearLength < DaysInYearTable.size() ? YearLength : 2]; }

// ---- event names ----

int TbufQLedger::KindOfCode(int code) {
    // Kinds 1 and 2 are the standard loan and deposit events, 3 and 4 the user-named ones. The
    // rate change code 4 and the missing code 0 belong to no kind and give 0, which callers use as
    // a test.
    if (code == 8 || code == 9) return 1;
    if (code == 10 || code == 11) return 2;
    if (code == 12 || code == 13 || (code >= 16 && code <= 19)) return 3;
    if (code == 14 || code == 15 || (code >= 20 && code <= 23)) return 4;
    return 0;
}

bool TbufQLedger::IsAdvanceCode(int code) {
    // Goes by slot parity: 17 sits in slot 4 and is an advance, 18 in slot 3 is not. A code
    // without a slot, such as a rate change, is no advance.
    const int slot = SlotOfCode(code);
    return slot >= 0 && slot % 2 == 0;
}

// The first line decides the kind of the whole schedule. If it has no code of a known kind, the
// earlier CashFlowKind stays, and with no lines at all nothing changes.
void TbufQLedger::UpdateCashFlowKind() {
    const TBufferInputClass* first = GetLine(1);
    if (!first) return;
    if (const int kind = KindOfCode(first->KindCode)) CashFlowKind = kind;
    IsDebt = CashFlowKind == 1 || CashFlowKind == 3;
}

namespace {

void AddName(std::vector<std::string>& list, std::array<std::uint8_t, 16>& kinds, const std::string& name, int kind) {
    // Entry n of kinds describes entry n of the list, so both grow together here. Blank names are
    // left out, and once the sixteen kinds are used up further names are dropped rather than
    // written past the array.
    if (name.empty() || list.size() >= kinds.size()) return;
    kinds[list.size()] = static_cast<std::uint8_t>(kind);
    list.push_back(name);
}

void AddNames(std::vector<std::string>& list, std::array<std::uint8_t, 16>& kinds, const TEventNames& names, int kind) {
    for (const std::string& name : names) AddName(list, kinds, name, kind);
}

void AddStandardNames(std::vector<std::string>& list, std::array<std::uint8_t, 16>& kinds, int kind) {
    const TNameArray& names = kind == 1 ? StdLoanPaymentNames : StdDepositWithdrawalNames;
    for (const std::string& name : names) AddName(list, kinds, name, kind);
}

}  // namespace

const std::vector<std::string>& TbufQLedger::GetEventNames() {
    // Names of one kind must stand next to each other, since EventCodeOfListIndex and
    // FullListIndexOfEventCode find a code by its distance from the start of its group.
    EventNames.clear();
    EventKinds.fill(0);
    if (WizardMode) {
        if (IsDebt)
            GetDebtEventNames();
        else
            GetInvestmentEventNames();
    } else {
        if (StdEvents) {
            AddStandardNames(EventNames, EventKinds, 1);
            AddStandardNames(EventNames, EventKinds, 2);
        }
        if (UserLoanPmtEvents) AddNames(EventNames, EventKinds, UserLoanPmtStrs, 3);
        if (UserDepositWithdrawEvents) AddNames(EventNames, EventKinds, UserDepositWithdrawStrs, 4);
    }
    // With no group chosen the list still offers a loan and its payments, as the standard kind.
    if (EventNames.empty()) AddStandardNames(EventNames, EventKinds, 1);
    return EventNames;
}

const std::vector<std::string>& TbufQLedger::GetDebtEventNames() {
    // Overwrites the list that GetEventNames fills, so positions taken from an earlier list no
    // longer hold. Called by itself it can return an empty list, as the loan fallback belongs to
    // GetEventNames.
    EventNames.clear();
    EventKinds.fill(0);
    if (StdEvents) AddStandardNames(EventNames, EventKinds, 1);
    if (UserLoanPmtEvents) AddNames(EventNames, EventKinds, UserLoanPmtStrs, 3);
    return EventNames;
}

const std::vector<std::string>& TbufQLedger::GetInvestmentEventNames() {
    // The deposit side of GetDebtEventNames, refilling the same shared list and its kinds.
    EventNames.clear();
    EventKinds.fill(0);
    if (StdEvents) AddStandardNames(EventNames, EventKinds, 2);
    if (UserDepositWithdrawEvents) AddNames(EventNames, EventKinds, UserDepositWithdrawStrs, 4);
    return EventNames;
}

const std::vector<std::string>& TbufQLedger::GetKindEventNames() {
    UpdateCashFlowKind();
    KindEventNames.clear();
    // Every name here is of the one kind, so the kinds are thrown away; AddName still needs the
    // array for its length limit.
    std::array<std::uint8_t, 16> unused{};
    switch (CashFlowKind) {
        case 1: AddStandardNames(KindEventNames, unused, 1); break;
        case 2: AddStandardNames(KindEventNames, unused, 2); break;
        case 3: AddNames(KindEventNames, unused, UserLoanPmtStrs, 3); break;
        default: AddNames(KindEventNames, unused, UserDepositWithdrawStrs, 4); break;
    }
    return KindEventNames;
}

const std::vector<std::string>& TbufQLedger::GetLaterEventNames() {
    LaterEventNames = GetKindEventNames();
    // The rate change has to stay last: the code lookups take the position just after the kind's
    // own names to mean code 4.
    LaterEventNames.push_back(_("Rate Change"));
    return LaterEventNames;
}

int TbufQLedger::EventCodeOfListIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(EventNames.size())) return 0;
    const int kind = EventKinds[static_cast<std::size_t>(index)];
    // Walks back to the first entry of the same kind, and the distance from there picks the code.
    // With loan names at 0 and 1 and deposit names at 2 and 3, index 3 has its group start at 2,
    // so it is entry 1 of kind 2 and gives 11.
    int first = index;
    while (first > 0 && EventKinds[static_cast<std::size_t>(first - 1)] == kind) --first;
    const std::vector<int> codes = CodesOfKind(kind);
    const int p = index - first;
    return p < static_cast<int>(codes.size()) ? codes[static_cast<std::size_t>(p)] : 0;
}

int TbufQLedger::EventCodeOfNameIndex(int nameIndex) {
    if (LineCount() == 0) return 0;
    // A lone first line picks from the full list, and its choice sets the kind of the schedule.
    // Once there are more lines, the index counts in the kind's own names followed by the rate
    // change, so one index can mean different events in the two cases.
    int p = nameIndex;
    if (LineCount() == 1) {
        GetEventNames();
        if (nameIndex >= 0 && nameIndex < static_cast<int>(EventNames.size())) {
            const int code = EventCodeOfListIndex(nameIndex);
            CashFlowKind = KindOfCode(code);
            return code;
        }
    } else {
        GetEventNames();
        GetLaterEventNames();
        if (nameIndex == static_cast<int>(KindEventNames.size())) return 4;
        if (nameIndex >= 0 && nameIndex < static_cast<int>(LaterEventNames.size())) {
            // The full list is searched by name to read the kind beside it. A name that is not
            // listed there leaves CashFlowKind as GetKindEventNames set it.
            const auto it = std::find(EventNames.begin(), EventNames.end(), LaterEventNames[static_cast<std::size_t>(nameIndex)]);
            if (it != EventNames.end()) CashFlowKind = EventKinds[static_cast<std::size_t>(it - EventNames.begin())];
        }
    }
    // With no kind known, the first code of the first group switched on is taken: 8, 12 or 14. If
    // none is on there is nothing to offer, and an error is raised.
    if (CashFlowKind == 0) {
        if (StdEvents) return 8;
        if (UserLoanPmtEvents) return 12;
        if (UserDepositWithdrawEvents) return 14;
        RaiseError(_("Invalid Event"), EQLedgerError::kInvalidEvent);
    }
    const std::vector<int> codes = CodesOfKind(CashFlowKind);
    if (p >= 0 && p < static_cast<int>(codes.size())) return codes[static_cast<std::size_t>(p)];
    // One past the kind's codes is again the rate change; anything further gives 0, no event.
    return p == static_cast<int>(codes.size()) ? 4 : 0;
}

int TbufQLedger::NameIndexOfEventCode(int code) {
    if (LineCount() == 0) return 0;
    // The way back from EventCodeOfNameIndex, with the same split between a lone line and several.
    // The kind is refreshed first, because the list built below depends on it.
    UpdateCashFlowKind();
    if (LineCount() == 1) {
        GetEventNames();
        return FullListIndexOfEventCode(code);
    }
    GetLaterEventNames();
    if (code == 4) return static_cast<int>(LaterEventNames.size()) - 1;
    // A code of another kind has no place in this list and falls back to the first name.
    if (KindOfCode(code) != CashFlowKind) return 0;
    const int slot = SlotOfCode(code);
    if (CashFlowKind <= 2) return slot;
    // The user names count by the names present, as the list shows them.
    const TEventNames& names = CashFlowKind == 3 ? UserLoanPmtStrs : UserDepositWithdrawStrs;
    if (names[static_cast<std::size_t>(slot)].empty()) return 0;
    int position = 0;
    for (int s = 0; s < slot; ++s)
        if (!names[static_cast<std::size_t>(s)].empty()) ++position;
    return position;
}

int TbufQLedger::FullListIndexOfEventCode(int code) const {
    const int kind = KindOfCode(code);
    // Unlike the other lookups this one throws for a code without a kind, a rate change included.
    // A name that is merely not listed gives -1.
    if (kind == 0) RaiseError(_("Invalid Event"), EQLedgerError::kInvalidEvent);
    const int slot = SlotOfCode(code);
    int position = slot;
    if (kind >= 3) {
        const TEventNames& names = kind == 3 ? UserLoanPmtStrs : UserDepositWithdrawStrs;
        if (names[static_cast<std::size_t>(slot)].empty()) return -1;
        // Blank names are not listed, so just the filled slots ahead are counted. With slot 1
        // blank, code 16 in slot 2 is the second name of its group and gets position 1.
        position = 0;
        for (int s = 0; s < slot; ++s)
            if (!names[static_cast<std::size_t>(s)].empty()) ++position;
    }
    for (std::size_t i = 0; i < EventNames.size(); ++i) {
        if (EventKinds[i] != kind) continue;
        const std::size_t index = i + static_cast<std::size_t>(position);
        // The group may be shorter than the position asks for, so the entry found must still be of
        // the same kind; otherwise the index would name an event of the next group.
        return index < EventNames.size() && EventKinds[index] == kind ? static_cast<int>(index) : -1;
    }
    return -1;
}

void TbufQLedger::UpdateLineEventCode(int i) {
    // The code follows from the name index alone, so this has to run after the index of a line has
    // been changed. The lookup can throw when no event group is switched on.
    if (TBufferInputClass* line = GetLine(i)) line->KindCode = static_cast<std::uint8_t>(EventCodeOfNameIndex(line->EventNameIndex));
}

void TbufQLedger::ReindexFirstLineEvent() {
    TBufferInputClass* first = GetLine(1);
    if (!first) RaiseCashScheduleError(1003);
    // -1 is what FullListIndexOfEventCode gives for a name that is not listed, so there is no
    // entry to carry over and the user is told how to recover.
    if (first->EventNameIndex == -1) {
        const char* const paragraphs[] = {
            N_("Internal error. Events out of sync."), N_("You may have to..."),
            N_("1. Manually re-select the event names; or"), N_("2. Click 'New' and start again; or"),
            N_("3. Exit the program and restart it."), N_("We are very sorry for this problem."),
            N_("If it persists, please contact Corvane Software.")};
        std::string message;
        for (const char* paragraph : paragraphs) {
            if (!message.empty()) message += "\r\n\r\n";
            message += _(paragraph);
        }
        RaiseError(message, EQLedgerError::kEventsOutOfSync);
    }
    // While the line was alone its index counted in the full list; with more lines it has to count
    // in the kind's own list. The name links the two: a deposit at index 2, behind two loan names,
    // becomes index 0.
    const int old = first->EventNameIndex;
    if (old < 0 || old >= static_cast<int>(EventNames.size())) return;
    // Reads EventNames as the last call left it, so the list must still be the one the index was
    // taken from.
    const std::string name = EventNames[static_cast<std::size_t>(old)];
    GetKindEventNames();
    const auto it = std::find(KindEventNames.begin(), KindEventNames.end(), name);
    if (it != KindEventNames.end()) first->EventNameIndex = static_cast<int>(it - KindEventNames.begin());
}

bool TbufQLedger::IsRateChangeLine(int i) const {
    const TBufferInputClass* line = GetLine(i);
    return line && line->KindCode == 4;
}

// ---- line operations ----

int TbufQLedger::AppendLine(TBufferInputsList& list) {
    // The line limit, the date step, the event code and UnknownCodes concern the document's own
    // rows. A working list, such as the one in ComputeBalance, gets a bare line that its caller
    // completes.
    const bool own = &list == &Rows;
    if (own && LineCount() >= kMaxLines) RaiseCashScheduleError(1054);
    // For an empty list this asks for position -1, and the checks of last below count on getting
    // null then.
    const TBufferInputClass* last = list.At(list.Count() - 1);
    auto line = std::make_unique<TBufferInputClass>();
    line->RowNumber = static_cast<int16_t>(last ? last->RowNumber + 1 : 1);
    line->RefreshRowNumberText();
    line->PmtFreq = DefaultFrequency;
    line->FrequencyIndex = DefaultFrequency - 1;
    line->CmpFreq = last ? last->CmpFreq : DefaultCompounding;
    line->CompoundingInForce = line->CmpFreq;
    // The first line starts as a loan. A later one starts without a code and gets it below, once
    // it is in the list and can be reached by number.
    line->KindCode = last ? 0 : 8;
    line->EventNameIndex = last ? 1 : EventIndex;
    // A later line begins on the date of the line before it; for the document's own rows
    // SetNewRowDate then moves it.
    line->Date = last ? last->Date : Today();
    line->Amount = 0;
    line->AmountText = "0";
    line->Count = 1;
    line->CountText = "1";
    line->ExactDays = CompoundingChoice == 12;
    line->Special = std::make_unique<TSpecialSeriesClass>();
    list.Add(std::move(line));
    TBufferInputClass& added = *list.At(list.Count() - 1);
    if (own && last) {
        SetNewRowDate(list.Count(), list);
        // The new line's name index names an event of the schedule's kind; its code follows at once so
        // that no line ever reaches the engine without one.
        try {
            UpdateLineEventCode(list.Count());
        } catch (const EQLedgerError&) {
            added.KindCode = 0;
        }
    }
    // The text is made after the date step, and ScheduledDate copies the final date; done earlier,
    // both would still show the previous line's date.
    added.RefreshDateText();
    added.ScheduledDate = added.Date;
    // When UnknownCodes is in use it holds one entry for each row, and "0" is a row with nothing
    // to solve. RestoreUnknowns ignores the codes if the counts differ.
    if (own && !UnknownCodes.empty()) UnknownCodes.emplace_back("0");
    return list.Count();
}

void TbufQLedger::InsertLine(int i, const TBufferInputClass* source) {
    if (LineCount() >= kMaxLines) RaiseCashScheduleError(1054);
    // LineCount() + 1 is allowed and puts the line at the end; numbers further out are pulled to
    // the nearest end.
    i = std::clamp(i, 1, LineCount() + 1);
    auto line = std::make_unique<TBufferInputClass>();
    // Provisional, since Renumber at the end sets the row numbers by position.
    line->RowNumber = static_cast<int16_t>(source ? source->RowNumber : 1);
    line->EventNameIndex = source ? 1 : 0;
    line->PmtFreq = DefaultFrequency;
    line->FrequencyIndex = DefaultFrequency - 1;
    line->CmpFreq = source ? source->CmpFreq : DefaultCompounding;
    // Exact-day compounding, 12, is not copied: the new line then keeps the CompoundingInForce it
    // was created with.
    line->CompoundingInForce = line->CmpFreq == 12 ? line->CompoundingInForce : line->CmpFreq;
    line->Date = source ? source->Date : Today();
    line->RefreshDateText();
    line->ScheduledDate = line->Date;
    line->AmountText = "0";
    line->Count = 1;
    line->CountText = "1";
    line->ExactDays = CompoundingChoice == 12;
    line->Special = std::make_unique<TSpecialSeriesClass>();
    Rows.Items.insert(Rows.Items.begin() + (i - 1), std::move(line));
    // The code goes in at the same position as the line, so the codes behind it still match their
    // rows.
    if (!UnknownCodes.empty()) UnknownCodes.insert(UnknownCodes.begin() + std::min<int>(i - 1, static_cast<int>(UnknownCodes.size())), "0");
    Rows.Renumber();
}

std::unique_ptr<TBufferInputClass> TbufQLedger::DeleteLine(int i) {
    if (i < 1 || i > LineCount()) return nullptr;
    // The line is moved out and handed to the caller, who then owns it; the rows behind it close
    // up and are renumbered. A number outside the schedule gives null and changes nothing.
    auto taken = std::move(Rows.Items[static_cast<std::size_t>(i - 1)]);
    Rows.Items.erase(Rows.Items.begin() + (i - 1));
    Rows.Renumber();
    return taken;
}

void TbufQLedger::CopyLine(int i, const TBufferInputsList& source, TBufferInputsList* target) {
    // Without a target the row goes to SavedLines, the list that PasteLines takes first.
    CopyInputRow(i, source, target ? *target : SavedLines);
}

void TbufQLedger::PasteLines(int i, int column, const std::string& clipboardText) {
    // Saved lines win over the clipboard text, which is looked at only when there are none. The
    // room for the whole block is checked first, so a paste that would pass the limit adds no
    // line.
    if (SavedLines.Count() > 0) {
        if (LineCount() + SavedLines.Count() > kMaxLines) RaiseCashScheduleError(1054);
        i = std::clamp(i, 1, LineCount() + 1);
        // Goes backwards because each copy is inserted at the same place: C, then B, then A end up
        // as A, B, C.
        for (int k = SavedLines.Count() - 1; k >= 0; --k) {
            auto copy = TBufferInputsList::CloneRow(*SavedLines.At(k));
            copy->ScheduledDate = copy->Date;
            copy->RefreshDateText();
            Rows.Items.insert(Rows.Items.begin() + (i - 1), std::move(copy));
            if (!UnknownCodes.empty())
                UnknownCodes.insert(UnknownCodes.begin() + std::min<int>(i - 1, static_cast<int>(UnknownCodes.size())), "0");
            Rows.Renumber();
        }
        return;
    }
    // From here the text is meant for one cell of line i: column 2 is the date, 3 the amount, 4
    // the count. Text that does not read leaves the cell as it was.
    TBufferInputClass* line = GetLine(i);
    if (!line) return;
    switch (column) {
        case 2: {
            const std::string cell = ShortString(clipboardText, 10);
            std::optional<TDateTime> date = text::strToDate(cell);
            // The user's own date order is tried first and month-first second, so 25/12/2024 under
            // day-first settings is read as entered.
            if (!date) date = text::strToDate(cell, text::unitedStates());
            if (!date) return;
            line->Date = *date;
            line->DateText = cell;
            break;
        }
        case 3: {
            const std::string cell = ShortString(clipboardText, 15);
            const std::optional<long double> value = TryDisplayTextToFloat(cell, text::current());
            if (!value || !std::isfinite(*value)) return;
            line->Amount = static_cast<double>(*value);
            line->AmountText = cell;
            break;
        }
        case 4: {
            const std::string cell = ShortString(clipboardText, 8);
            const std::optional<long long> count = ParseInteger(cell);
            // Count is a 16-bit field, so 32767 is the most it can take; 40000 or 0 is refused
            // instead of being cut to another number.
            if (!count || *count < 1 || *count > 32767) return;
            line->Count = static_cast<int16_t>(*count);
            line->CountText = cell;
            break;
        }
        default: break;
    }
}

std::string TbufQLedger::CopyCellText(int i, int column) const {
    const TBufferInputClass* line = GetLine(i);
    if (!line) return {};
    switch (column) {
        case 2: return line->DateText;
        case 3: return line->AmountText;
        case 4: return line->CountText;
        default: return {};
    }
}

void TbufQLedger::ReplaceLines(const TBufferInputsList* list) {
    // Given its own rows, the method would clear the list it is about to read.
    if (!list || list == &Rows) return;
    Rows.Clear();
    for (const auto& line : list->Items) {
        TBufferInputClass* copy = Rows.Add(TBufferInputsList::CloneRow(*line));
        copy->RefreshDateText();
    }
}

void TbufQLedger::UpdateLineEndDate(int i) {
    TBufferInputClass* line = GetLine(i);
    if (!line) return;
    // DateMath is shared by the document's date steps, so the three fields changed for this line
    // are put back afterwards.
    const bool savedFollowing = DateMath.MonthEndFollowing;
    const uint16_t savedAnchor = DateMath.AnchorDay;
    const TDateTime savedBase = DateMath.BaseDate;
    DateMath.SetBaseDate(line->Date);
    // Must follow SetBaseDate so that the line's own anchor day is the one that counts during the
    // step.
    if (line->AnchorDay > 0) DateMath.AnchorDay = static_cast<uint16_t>(line->AnchorDay);
    // The first occurrence lies on the line's date, so twelve monthly payments from 15 January are
    // eleven steps and end on 15 December. A count of 1, or the -1 of an unknown count, has no end
    // date.
    line->EndDate = line->Count > 1 ? AdvanceDate(DateMath, line->PmtFreq, line->Date, line->Count - 1) : 0;
    SetEndDateText(*line);
    DateMath.MonthEndFollowing = savedFollowing;
    DateMath.AnchorDay = savedAnchor;
    DateMath.BaseDate = savedBase;
}

void TbufQLedger::SplitLine(TBufferInputsList& list, int index) {
    // Cuts the first occurrence off a series: a count of 12 becomes a line of 1 followed by a line
    // of 11, and ExpandList comes back for the rest. The index counts from 0, and the count must
    // be 2 or more.
    TBufferInputClass& l = *list.At(index);
    auto n = TBufferInputsList::CloneRow(l);
    n->Count = static_cast<int16_t>(l.Count - 1);
    n->RefreshCountText();
    n->EndDate = 0;
    n->EndDateText.clear();
    expand_.monthlyBefore = false;
    // An unknown amount has nothing to step or skip from, so its series settings are left for
    // later.
    const bool known = !l.AmountIsUnknown();
    if (known && l.Special) {
        const TSpecialSeriesClass& series = *l.Special;
        switch (l.SpecialKind) {
            case 5:
                // Counts the occurrences already cut off. With 12 per level and a step of 50, the
                // twelfth split raises the remainder, so payments 1 to 12 stay level and the
                // thirteenth is 50 higher.
                if (++expand_.step == series.StepAmountEvery) {
                    n->Amount += series.StepAmount;
                    expand_.step = 0;
                }
                break;
            case 6:
                if (++expand_.step == series.StepPercentEvery) {
                    // Each step builds on the one before: 1000 at 5 percent goes to 1050 and then
                    // to 1102.50.
                    n->Amount += n->Amount * series.StepPercent / 100;
                    expand_.step = 0;
                }
                break;
            case 7:
                // Runs of regular and skipped payments take turns. With 9 to make and 3 to skip,
                // the ninth split gives the rest the skip amount, and the third split after that
                // brings the regular amount back for payment 13.
                if (expand_.making)
                    ++expand_.step;
                else
                    ++expand_.skip;
                if (expand_.skip == series.NumToSkip) {
                    // The remainder carries the skip amount by now, so the regular one comes from
                    // the text that ExpandList stored before the first split. If that does not
                    // read, the amount stays.
                    n->Amount = static_cast<double>(TryDisplayTextToFloat(series.RegularAmountText, text::current()).value_or(n->Amount));
                    expand_.skip = 0;
                    expand_.making = true;
                } else if (expand_.making && expand_.step == series.NumToMake) {
                    n->Amount = series.SkipAmount;
                    expand_.step = 0;
                    expand_.making = false;
                }
                break;
            case 8:
                // The skip is applied to the occurrence cut off, by its own date. The flag tells
                // ExpandList that the last one, which is never split, still needs the same
                // treatment.
                list.ApplyMonthlySkip(l);
                expand_.monthlyBefore = true;
                break;
            default: break;
        }
    }
    // The series ends with the one occurrence left, so the step count must not run on into the
    // next line's series.
    if (n->Count == 1) expand_.step = 0;
    // Choice 1 is interest only, whose amount cell shows a text instead of a number and must keep
    // it.
    if (!n->AmountIsUnknown() && l.SpecialSeriesChoice != 1) n->RefreshAmountText();
    l.Count = 1;
    l.CountText = "1";
    l.EndDate = 0;
    l.EndDateText.clear();
    // The occurrence now has its final amount, so it becomes a plain line; left with its kind it
    // could be stepped again. The remainder keeps the kind until it is itself down to one.
    if (known && l.SpecialKind >= 5 && l.SpecialKind <= 8) {
        l.SpecialKind = 0;
        l.SpecialSeriesChoice = 0;
        l.NoteText.clear();
        if (n->Count == 1) {
            n->SpecialKind = 0;
            n->SpecialSeriesChoice = 0;
            n->NoteText.clear();
        }
    }
    const uint8_t frequency = l.PmtFreq;
    const TDateTime scheduled = l.ScheduledDate;
    list.Items.insert(list.Items.begin() + index + 1, std::move(n));
    // The remainder sits at index + 1 counting from 0, which is row index + 2 in this call's count
    // from 1.
    SetRowDateFromPrevious(index + 2, frequency, list);
    TBufferInputClass& added = *list.At(index + 1);
    // ScheduledDate is stepped from the previous scheduled date and not from the row's date. A
    // separate date object is used, so the shared DateMath keeps its anchor, and the line's own
    // anchor day and month-end mark steer the step.
    TcalcDateMathEx stepping;
    stepping.MonthEndFollowing = added.EndOfMonth;
    stepping.AnchorDay = static_cast<uint16_t>(added.AnchorDay);
    added.ScheduledDate = stepping.NextDate(frequency, scheduled);
}

void TbufQLedger::ExpandLines(int first, int last, TBufferInputsList& list) {
    const bool own = &list == &Rows;
    if (!own) {
        ExpandList(first, last, list);
        return;
    }
    // The codes go by row position and the rows are about to multiply, so they would no longer
    // match.
    UnknownCodes.clear();
    // The backup is made for the document's rows only; a caller passing its own list has to deal
    // with a half-expanded one.
    Rows.CopyTo(&SavedLines);
    try {
        ExpandList(first, last, Rows);
    } catch (...) {
        // A date past the calendar half way through leaves the lines as they were.
        RestoreSavedLines();
        throw;
    }
}

void TbufQLedger::ExpandList(int first, int last, TBufferInputsList& list) {
    // Exact-day counting changes at a rate change and holds for the lines after it until the next
    // one. Lines before the first rate change follow the document's choice.
    bool exact = CompoundingChoice == 12;
    for (const auto& line : list.Items) {
        if (line->SpecialKind != 0 && !line->AmountIsUnknown() && line->Special)
            line->Special->RegularAmountText = ShortString(text::floatToStr(line->Amount), 15);
        if (line->KindCode == 4)
            exact = line->ExactDays;
        else
            line->ExactDays = exact;
        const date_math::TCivilDate day = date_math::Decode(line->Date);
        const bool shortMonthEnd = day.Day == 30 && (day.Month == 4 || day.Month == 6 || day.Month == 9 || day.Month == 11);
        const bool februaryEnd = day.Month == 2 && (day.Day == 29 || (day.Day == 28 && !date_math::IsLeapYear(day.Year)));
        line->AnchorDay = day.Day;
        // The 31st is a month end in any case. 30 April or 28 February 2023 counts as one only
        // when the list asks for detection, and 28 February 2024 does not, since that year has a
        // 29th.
        line->EndOfMonth = day.Day == 31 || (list.DetectEndOfMonth && (shortMonthEnd || februaryEnd));
    }
    HasExistingFixed = false;
    // The counters are shared between calls of SplitLine, so each expansion has to begin with
    // fresh ones.
    expand_ = {};
    int bound = last > 0 ? std::min(last, list.Count()) : list.Count();
    for (int position = first > 0 ? first : 1; position <= bound; ++position) {
        TBufferInputClass* line = list.At(position - 1);
        if (!line) return;
        if (line->SpecialSeriesChoice == 3) HasExistingFixed = true;
        if (line->Count < 2) {
            // The last occurrence of a monthly-skip series arrives here with a count of 1 and
            // without a split, so its month is checked now.
            if (expand_.monthlyBefore) list.ApplyMonthlySkip(*line);
            expand_.monthlyBefore = false;
            continue;
        }
        SplitLine(list, position - 1);
        ++bound;
    }
    list.Renumber();
}

void TbufQLedger::SortLines() {
    // Folding changes the number of rows, so codes kept by position are dropped, and the copy
    // taken next lets a failure leave the lines as they were.
    UnknownCodes.clear();
    Rows.CopyTo(&SavedLines);
    try {
        Rows.CollapseSeries();
    } catch (...) {
        RestoreSavedLines();
        throw;
    }
}

// ---- calculation ----

void TbufQLedger::CalculateDocument() {
    // Read before the engine runs, so the conversion to percent further down goes by what was
    // asked, whatever the engine does to the flag.
    const bool rateWasUnknown = RateUnknown;
    SolvedRateChangeRate = 0;
    Compounding = DefaultCompounding;
    // The engine solves the events marked Unknown; a rate change carries its own flag for its rate.
    for (const auto& line : Rows.Items)
        if (line->KindCode == 4 && line->RateUnknown) line->Unknown = -1;
    // The engine's APR is found on the advances less what it is told was paid at closing. Handing it
    // every prepaid charge as one amount (and no points of its own, which it would also book as a
    // payment at closing) makes its APR the one on the amount financed the disclosure shows.
    ComputeDisclosure();
    // The user's own points and charges are set aside here and put back on both ways out;
    // otherwise a failed calculation would leave the lumped amount in their place.
    const long double points = PointsPercent, otherCharges = OtherCharges;
    PointsPercent = 0;
    OtherCharges = Disclosure.PrepaidCharges;
    try {
        Calculate();
    } catch (...) {
        PointsPercent = points;
        OtherCharges = otherCharges;
        throw;
    }
    PointsPercent = points;
    OtherCharges = otherCharges;
    // The engine works in fractions; the document and everyone who reads it work in percent.
    if (rateWasUnknown) SetAnnualRate(AnnualRate * 100);
    SolvedRateChangeRate *= 100;
    for (const auto& line : Rows.Items) {
        if (line->KindCode != 4) continue;
        line->Amount *= 100;
        // The rate is known now, so both marks go; left on, the next calculation would solve it
        // again instead of using it.
        line->RateUnknown = 0;
        line->Unknown = 0;
        line->RefreshAmountText();
    }
    // The first call served for the prepaid charges. The totals add up Transactions, so they have
    // to be taken again now that these are new.
    ComputeDisclosure();
    AssignFiscalYears();
}

double TbufQLedger::CalculateUnknown() {
    bool outOfOrder = false;
    for (int i = 1; i < LineCount() && !outOfOrder; ++i) {
        const TBufferInputClass* a = GetLine(i);
        const TBufferInputClass* b = GetLine(i + 1);
        if (!a || !b) return 0;
        // A series that runs past the start of the next line counts as out of order too, even when
        // the starting dates themselves are sorted.
        outOfOrder = a->Date > b->Date || a->EndDate > b->Date;
    }
    if (outOfOrder) {
        TBufferInputsList entered;
        Rows.CopyTo(&entered);
        try {
            // Expanding to single events and folding them again puts overlapping series in order.
            // If that fails, the lines go back to what was entered and 0 is returned.
            UnrollInputSeries(0, 0, &Rows);
            CollapseInputSeries();
        } catch (const std::exception&) {
            ReplaceLines(&entered);
            return 0;
        }
    }
    // Taken after any reordering and before solving, so RestoreUnknowns can return to the lines
    // with their unknowns still open.
    CopyInputRows(Rows, EnteredRows);
    bool marked = false;
    if (RateUnknown) {
        // The kinds are 1 for the annual rate, 2 for a count, 3 for an amount and 4 for the rate
        // of a rate change.
        UnknownKind = 1;
    } else {
        UnknownKind = -1;
        for (const auto& line : Rows.Items) {
            if (!line->Unknown && !line->RateUnknown) continue;
            marked = true;
            // The first marked line decides, by what it holds: a rate change near 0, then a count
            // of -1, then an amount of 0. Later marked lines do not change the kind.
            if (line->KindCode == 4 && std::fabs(line->Amount) < 0.001)
                UnknownKind = 4;
            else if (line->Count == -1)
                UnknownKind = 2;
            else if (line->Amount == 0)
                UnknownKind = 3;
            break;
        }
    }
    RoundingMethod = roOpenBalance;
    if (!TryCalculate()) return 0;
    // Covers the unknown annual rate and a schedule with nothing marked, so in the latter case the
    // entered rate comes back. A result of 0 also stands for a calculation that did not succeed.
    if (!marked) return AnnualRate;
    switch (UnknownKind) {
        case 1: return AnnualRate;
        case 2: return SolvedCount;
        case 3: return SolvedAmount;
        case 4: return SolvedRateChangeRate;
        default: return 0;
    }
}

bool TbufQLedger::TryCalculate() {
    // One line alone gives no schedule to solve, for there is nothing to pay it back, so the
    // engine is not started.
    if (LineCount() < 2) return false;
    try {
        CalculateDocument();
        return true;
    } catch (const std::exception&) {
        // A failed calculation may have altered lines on its way, so the copy is put back before
        // reporting false. The error itself is not passed on.
        RestoreLineCopy();
        return false;
    }
}

void TbufQLedger::RestoreUnknowns() {
    ReplaceLines(&EnteredRows);
    // Codes belong to rows by position; with a different number of rows they could mark the wrong
    // line, so the plain restored lines are left as they are.
    if (static_cast<int>(UnknownCodes.size()) != EnteredRows.Count()) return;
    for (int i = 0; i < LineCount(); ++i) {
        TBufferInputClass& line = *Rows.At(i);
        const std::string& code = UnknownCodes[static_cast<std::size_t>(i)];
        // "11" is an unknown amount, "12" an unknown count and "13" the unknown rate of a rate
        // change. They restore the forms that CalculateUnknown recognises: an amount of 0 or a
        // count of -1, with a mark.
        if (code == "11" || code == "13") {
            line.Amount = 0;
            line.AmountText = kUnknownText;
            (code == "11" ? line.Unknown : line.RateUnknown) = -1;
        } else if (code == "12") {
            line.Count = -1;
            line.CountText = kUnknownText;
            line.Unknown = -1;
        }
    }
}

void TbufQLedger::ComputeBalance(TDateTime date, bool atDate, long double amount) {
    // The lines are expanded and cut on a copy, so asking for a balance does not change the
    // schedule.
    TBufferInputsList work;
    Rows.CopyTo(&work);
    const TBufferInputClass* first = GetLine(1);
    IsInvestment = first && IsDepositWithdrawalCode(first->KindCode);
    if (atDate) BalanceDate = date;
    if (atDate && ComputeMethod != 3) {
        // Expanding sets HasExistingFixed anew; the document's value is kept, as this expansion is
        // only a side calculation.
        const bool existingFixed = HasExistingFixed;
        ExpandLines(0, 0, work);
        HasExistingFixed = existingFixed;
        // Found before the cut, so it is the last event of the full schedule. The -1 matches no
        // day when there are nothing but rate changes.
        TDateTime lastOccurrence = -1;
        for (const auto& line : work.Items)
            if (line->KindCode != 4) lastOccurrence = line->Date;
        const double cut = std::floor(BalanceDate);
        // Whole days are compared, so events on the balance date itself still count. Rate changes
        // are kept even when later.
        std::erase_if(work.Items, [cut](const auto& line) { return line->KindCode != 4 && std::floor(line->Date) > cut; });
        // The cut schedule has to reach the balance date. With payments until 1 June and a balance
        // asked for 15 April, a payment of 0 is added on 15 April, so the engine has an event on
        // that day to calculate up to.
        if (std::floor(lastOccurrence) != cut) {
            // Read before the new line is appended, as afterwards the last line would be the zero
            // payment itself.
            const bool exact = work.Count() > 0 && work.At(work.Count() - 1)->ExactDays;
            const bool alone = work.Count() == 0;
            AppendLine(work);
            TBufferInputClass& zero = *work.At(work.Count() - 1);
            zero.KindCode = 9;
            zero.Date = zero.ScheduledDate = BalanceDate;
            zero.Unknown = 0;
            if (!alone) zero.ExactDays = exact;
        }
        work.Renumber();
    }
    // From here both questions take the same path. For a wanted amount the lines have not been
    // cut, since the date looked for may lie anywhere in the schedule.
    BuildCashInputsInto(work, BalanceInputs);
    if (BalanceInputs.Count() < 2) return;
    if (atDate) BalanceAtDate = PrincipalAtDate = InterestAtDate = 0;
    std::unique_ptr<TCash_Schedule_Base> schedule = CreateCashSchedule(ComputeMethod <= 2 ? ComputeMethod : 3);
    schedule->Method = ComputeMethod;
    schedule->OddDaysInterestPaid = LongInterestPmtMthd;
    schedule->ShortPeriodMethod = ShortInterestPmtMthd;
    schedule->RoundingOption = roOpenBalance;
    const uint8_t compounding = DefaultCompounding;
    // The schedule object takes the rate as a fraction, so 6.5 goes in as 0.065. Compounding 12
    // switches on exact days, the same rule as for new lines.
    schedule->Setup(&BalanceInputs, RateUnknown, AnnualRate / 100.0L, compounding, YearDays(), compounding == 12);
    if (auto* canadian = dynamic_cast<TCash_Schedule_Canadian*>(schedule.get())) {
        canadian->SetCompounding(CanadianBasis);
        canadian->CanadianOddDays = CanadianOddDays;
    }
    schedule->YearLength = YearDays();
    schedule->Calculate();
    if (atDate) {
        auto* rule78 = dynamic_cast<TCash_Schedule_Rule78*>(schedule.get());
        // For the other methods the final balance is the answer, because the schedule was made to
        // end on that date. Rule of 78 has its own lookup by date.
        BalanceAtDate = rule78 ? rule78->BalanceAtDate(BalanceDate) : schedule->FinalBalance;
        PrincipalAtDate = schedule->TotalPrincipal;
        InterestAtDate = schedule->TotalInterest;
    } else {
        // The schedule searches for the date itself, and the answer replaces the document's
        // BalanceDate, which the caller then reads.
        BalanceDate = schedule->BalanceDate(amount);
    }
}

// ---- report lines, columns and APR detail ----

void TbufQLedger::ComputeDisclosure() {
    TDisclosureAmounts d;
    const TBufferInputClass* first = GetLine(1);
    // Points and daily interest go by the amount of the first line; with no lines they come out as
    // 0.
    const long double loan = first ? first->Amount : 0;
    d.Points = PointsPercent * loan / 100;
    // As the points-and-fees dialog shows it: one day's interest in cents.
    d.DailyInterest = RoundCents(static_cast<long double>(AnnualRate) / YearDays() / 100 * loan);
    // Multiplies the rounded day: 200000 at 6 percent over 365 days is 32.8767, shown as 32.88, so
    // ten prepaid days cost 328.80 and agree with the figures on screen.
    d.PrepaidInterest = d.DailyInterest * PrepaidDays;
    d.OtherCharges = OtherCharges;
    d.PrepaidCharges = d.Points + d.PrepaidInterest + d.OtherCharges;
    for (int i = 0; i < Transactions.Count(); ++i) {
        const TTransactionClass& row = *Transactions[i];
        d.TotalAdvances += row.Advance;
        d.TotalInterest += row.InterestAccrued;
        d.TotalOfPayments += row.Payment;
    }
    if (Transactions.Count() > 0) d.OpenBalance = Transactions[Transactions.Count() - 1]->Balance;
    // Prepaid charges move from the amount financed to the finance charge. With advances of
    // 200000, points of 2000, prepaid interest of 328.80 and other charges of 500, they come to
    // 2828.80 and the amount financed to 197171.20.
    d.AmountFinanced = d.TotalAdvances - d.PrepaidCharges;
    d.FinanceCharge = d.TotalInterest + d.PrepaidCharges;
    Disclosure = d;
    // The same figures are repeated in the document's own fields, so a change of the sums above
    // has to reach both places.
    PointsLoanAmount = loan;
    PointsAmount = d.Points;
    DailyInterest = d.DailyInterest;
    PrepaidInterest = d.PrepaidInterest;
}

std::string TbufQLedger::CompoundingNoteText(bool exactDays, int compounding) {
    // Exact days takes the place of any compounding name; an index outside the names gives an
    // empty text.
    if (exactDays) return _("Exact Days");
    const std::vector<std::string>& names = GetCompoundingNames();
    return compounding >= 0 && compounding < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(compounding)]
                                                                              : std::string();
}

void TbufQLedger::BuildReportLines() {
    static const char* const kWords[] = {N_("Compounding"), N_("Rate Period"), N_("Interval"), N_("Compounding")};
    CompoundingWord = _(kWords[ComputeMethod <= 3 ? ComputeMethod : 0]);
    ReportLines.clear();
    // The points and fees texts below print these amounts, so they are brought up to date first.
    ComputeDisclosure();
    auto money = [this](long double value) { return text::formatFloat(MoneyFormat, value); };
    auto rate = [](long double value) { return text::formatFloat("###,##0.000", value); };
    auto whole = [](long double value) { return text::formatFloat("###,##0", value); };
    const std::vector<std::string>& names = GetCompoundingNames();
    for (const auto& line : Rows.Items) {
        auto report = std::make_unique<TReportBufferInputClass>(line.get());
        TReportBufferInputClass& r = *report;
        r.AmountDisplay = money(line->Amount);
        if (line->KindCode == 4) {
            r.DetailText = std::string(_("Rate")) + " : " + rate(line->Amount) + " %    " + CompoundingWord + "  : " +
                           CompoundingNoteText(line->ExactDays, line->CompoundingInForce);
        } else if (line->Count != 1) {
            // The frequency is worth printing for a series, or for a count still unknown; a single
            // payment has no interval.
            r.DetailText = line->PmtFreq < names.size() ? names[line->PmtFreq] : std::string();
        }
        // The line is recognised by its note, compared with the wording in the current language,
        // so a note made under another language is not matched.
        if (line->NoteText == _("Points and Fees")) {
            r.PointsText = std::string(_("Points")) + " " + rate(PointsPercent) + " %";
            r.PrepaidDaysText = std::string(_("Prepaid Days")) + " " + std::to_string(PrepaidDays) + " " + _("days") +
                                " @ " + money(Disclosure.DailyInterest);
            r.OtherChargesText = std::string(_("Other Charges")) + " ";
            r.PointsAmountText = money(Disclosure.Points);
            r.PrepaidInterestText = money(Disclosure.PrepaidInterest);
            r.OtherChargesAmountText = money(OtherCharges);
        }
        // Lines without series data read from this default one, so the cases below need no null
        // checks.
        const TSpecialSeriesClass empty;
        const TSpecialSeriesClass& s = line->Special ? *line->Special : empty;
        switch (line->SpecialSeriesChoice) {
            case 1: r.AmountDisplay = _(kInterestOnlyText); break;
            case 2: r.SeriesLabel1 = _("Fixed Principal (+Int.)"); break;
            case 3:
                r.SeriesLabel1 = _("Note Balance");
                r.SeriesLabel2 = _("Rate For Note");
                r.SeriesValue1 = money(s.NoteBalance);
                r.SeriesValue2 = rate(s.NoteRate) + "%";
                break;
            case 4: r.SeriesLabel1 = _("Principal First Allocation"); break;
            case 5:
                r.SeriesLabel1 = _("Amount Change");
                r.SeriesLabel2 = _("Number Per Level");
                r.SeriesValue1 = money(s.StepAmount);
                r.SeriesValue2 = whole(s.StepAmountEvery);
                break;
            case 6:
                r.SeriesLabel1 = _("Percent Change");
                r.SeriesLabel2 = _("Number Per Level");
                r.SeriesValue1 = rate(s.StepPercent) + "%";
                r.SeriesValue2 = whole(s.StepPercentEvery);
                break;
            case 7:
                r.SeriesLabel1 = _("Number To Make");
                r.SeriesLabel2 = _("Amount During Skip");
                r.SeriesLabel3 = _("Number To Skip");
                r.SeriesValue1 = whole(s.NumToMake);
                r.SeriesValue2 = money(s.SkipAmount);
                r.SeriesValue3 = whole(s.NumToSkip);
                break;
            case 8: {
                static const char* const kMonths[] = {N_("Jan"), N_("Feb"), N_("Mar"),  N_("Apr"), N_("May"), N_("June"),
                                                      N_("July"), N_("Aug"), N_("Sept"), N_("Oct"), N_("Nov"), N_("Dec")};
                std::string label = _("Months To Skip: ");
                bool any = false;
                for (std::size_t m = 0; m < 12; ++m) {
                    if (!s.SkipMonths[m]) continue;
                    if (any) label += ' ';
                    any = true;
                    label += _(kMonths[m]);
                }
                // The label ends in a blank when no month is marked, so it is trimmed. January and
                // February give "Months To Skip: Jan Feb".
                const auto begin = label.find_first_not_of(' ');
                const auto end = label.find_last_not_of(' ');
                r.SeriesLabel1 = begin == std::string::npos ? std::string() : label.substr(begin, end - begin + 1);
                r.SeriesLabel2 = _("Amount During Skip");
                // The months already stand in the first label, so the amount goes with the second
                // one and the first value stays empty.
                r.SeriesValue2 = money(s.MonthlySkipAmount);
                break;
            }
            default: break;
        }
        ReportLines.push_back(std::move(report));
    }
}

void TbufQLedger::SetupReportColumns() {
    const TBufferInputClass* first = GetLine(1);
    if (!first) return;
    // A first line without a cash-flow event is laid out as a standard loan.
    const int kind = KindOfCode(first->KindCode) ? KindOfCode(first->KindCode) : 1;
    ReportKind = static_cast<uint8_t>(kind);
    // Occurrences of each code as the lines would expand: a series counts its occurrences, a single
    // line or an Unknown count one.
    std::array<int, 24> occurrences{};
    int advances = 0;
    for (const auto& line : Rows.Items) {
        const int n = line->Count >= 2 ? line->Count : 1;
        // The range check keeps other codes, such as a rate change, out of the count and inside
        // the array of 24.
        if (line->KindCode >= 8 && line->KindCode <= 23) occurrences[line->KindCode] += n;
        if (IsAdvanceCode(line->KindCode)) advances += n;
    }
    // 0 before any calculation, when there are no transactions to look at.
    const int firstRowKind = Transactions.Count() > 0 ? Transactions[0]->Kind : 0;
    bool unpaidInterest = false;
    // Only compute method 1 is checked for unpaid interest, and amounts up to 0.001 are taken as
    // rounding noise.
    if (ComputeMethod == 1)
        for (int i = 0; i < Transactions.Count() && !unpaidInterest; ++i)
            unpaidInterest = std::fabs(Transactions[i]->UnpaidInterest) > 0.001L;
    // A lone advance gets no column of its own. The kind of the first transaction can still
    // overrule this, and the test differs for standard deposits.
    const bool singleAdvance = advances == 1 && (kind == 2 ? firstRowKind != ckLoan : firstRowKind != ckPayment);

    std::vector<std::string> columns;
    auto standard = [&](const TNameArray& names) {
        if (!singleAdvance) columns.push_back(NameOf(names, 0));
        columns.push_back(NameOf(names, 1));
    };
    if (kind == 1) {
        standard(StdLoanPaymentNames);
    } else if (kind == 2) {
        standard(StdDepositWithdrawalNames);
    } else {
        const TEventNames& names = kind == 3 ? UserLoanPmtStrs : UserDepositWithdrawStrs;
        const std::vector<int> codes = CodesOfKind(kind);
        std::vector<std::string> a, p;
        for (std::size_t slot = 0; slot < 6; ++slot) {
            // A user name heads a column only if a line uses its code and the name is filled in.
            if (!occurrences[static_cast<std::size_t>(codes[slot])] || names[slot].empty()) continue;
            (slot % 2 == 0 ? a : p).push_back(names[slot]);
        }
        // With no payment name in use the group's first payment name heads the column (the standard
        // "Payment" would name an event this schedule does not have).
        if (p.empty()) {
            for (std::size_t slot : {1, 3, 5})
                if (!names[slot].empty()) {
                    p.push_back(names[slot]);
                    break;
                }
        }
        if (singleAdvance) {
            columns = p;
        } else if (!a.empty()) {
            // When the one advance name in use is not the group's first, the first name is put
            // ahead of it and gets a column too.
            if (a.size() == 1 && a.front() != names[0]) a.insert(a.begin(), names[0]);
            columns = a;
            columns.insert(columns.end(), p.begin(), p.end());
        } else {
            columns.push_back(names[0]);
            columns.insert(columns.end(), p.begin(), p.end());
        }
    }
    // More names than there are titles are cut from the right, where the payment names stand.
    if (columns.size() > ReportColumnTitles.size()) columns.resize(ReportColumnTitles.size());
    ReportColumnTitles.fill({});
    std::copy(columns.begin(), columns.end(), ReportColumnTitles.begin());
    const int base = (kind == 1 || kind == 3) && unpaidInterest ? 6 : 0;
    // The layout is the number of columns less one, moved up by 6 when unpaid interest is shown:
    // two columns give 1, or 7 with unpaid interest.
    int layout = base + static_cast<int>(columns.size()) - 1;
    if (CombineColumns) {
        // Combining folds three to six columns into the two-column layout of the same group, so 4
        // becomes 1 and 10 becomes 7. One or two columns stay as they are.
        if (layout >= 2 && layout <= 5) layout = 1;
        if (layout >= 8 && layout <= 11) layout = 7;
    }
    ColumnLayout = static_cast<uint8_t>(std::max(layout, 0));
    BalanceColumnTitle = kind == 1 || kind == 3 ? _("Principal") : _("Net Change");
}

double TbufQLedger::MostFrequentPayment() {
    struct Bucket {
        long double amount;
        int count;
    };
    std::vector<Bucket> buckets;
    for (int i = 0; i < Transactions.Count(); ++i) {
        const long double payment = Transactions[i]->Payment;
        // Amounts less than a cent apart share a bucket, measured from the amount that opened it,
        // so tiny rounding differences do not split a level payment.
        auto it = std::find_if(buckets.begin(), buckets.end(),
                               [payment](const Bucket& b) { return std::fabs(b.amount - payment) < 0.01L; });
        if (it == buckets.end())
            buckets.push_back({payment, 1});
        else
            ++it->count;
    }
    MostFrequentCount = 0;
    long double best = 0;
    // Only a higher count replaces the best, so of two amounts seen equally often the one met
    // first wins. Eleven payments of 500 and one of 512.30 give 500, with MostFrequentCount at 11.
    for (const Bucket& b : buckets)
        if (b.count > MostFrequentCount) {
            MostFrequentCount = b.count;
            best = b.amount;
        }
    return static_cast<double>(best);
}

TAprDetail TbufQLedger::GetAprDetail() {
    // Starts as zeros, so a figure that does not apply, such as the balloon ones, reads as 0.
    TAprDetail v{};
    ComputeDisclosure();
    const int n = Transactions.Count();
    v[0] = static_cast<double>(Disclosure.TotalAdvances);
    // The one-time fees beside the points, which have their own line: prepaid interest and other charges.
    v[1] = static_cast<double>(Disclosure.PrepaidCharges - Disclosure.Points);
    v[2] = static_cast<double>(Disclosure.AmountFinanced);
    v[3] = static_cast<double>(Disclosure.FinanceCharge);
    long double firstPayment = 0;
    // Skips rows that pay less than a cent, such as the opening advance, to reach the first real
    // payment.
    for (int i = 0; i < n; ++i) {
        firstPayment = Transactions[i]->Payment;
        if (firstPayment >= 0.01L) break;
    }
    v[4] = static_cast<double>(firstPayment);
    // Also sets MostFrequentCount, which is stored further down, so the call has to come before
    // that.
    v[5] = MostFrequentPayment();
    // What follows reads the first and the last transaction, and there is none in a schedule not
    // yet calculated.
    if (n == 0) return v;
    const TTransactionClass& last = *Transactions[n - 1];
    v[6] = static_cast<double>(last.Payment);
    // A balloon is a last payment entered on a line of its own; a series' last payment that takes up the
    // rounding is still a regular payment.
    if (n >= 2 && last.Kind == ckPayment && last.InputRow != Transactions[n - 2]->InputRow &&
        last.Payment > Transactions[n - 2]->Payment) {
        v[7] = static_cast<double>(last.Principal);
        v[8] = static_cast<double>(last.Payment);
        v[11] = static_cast<double>(last.InterestAccrued);
        // The number of transactions ahead of the balloon.
        v[19] = n - 1;
    }
    v[9] = static_cast<double>(Disclosure.TotalOfPayments);
    v[10] = static_cast<double>(Disclosure.Points);
    v[13] = Transactions[0]->Date;
    v[15] = last.Date;
    // Whole days between the first and last event; the floors keep a time of day from shifting the
    // count.
    v[22] = std::floor(last.Date) - std::floor(Transactions[0]->Date);
    if (n >= 2) {
        const TTransactionClass& second = *Transactions[1];
        v[14] = second.Date;
        v[16] = std::floor(second.Date) - std::floor(Transactions[0]->Date);
        // A frequency without a regular period cannot be counted in periods, so 6 is used in its
        // place for the lookups below.
        const uint8_t frequency = IsPeriodicCode(second.PmtFreq) ? second.PmtFreq : 6;
        TcalcDateMathEx counting;
        v[18] = counting.PeriodsBetween(frequency, Transactions[0]->Date, second.Date);
        // OddDays is what PeriodsBetween leaves over after the whole periods, so it must be read
        // after that call.
        v[17] = counting.OddDays;
        v[20] = PeriodsPerYearTable[frequency];
        v[23] = static_cast<double>(counting.OddDays) / DaysPerPeriodTable[frequency];
    }
    v[21] = MostFrequentCount;
    v[24] = AnnualRate;
    v[25] = APR;
    return v;
}

void TbufQLedger::DefaultReportRange(TDateTime today) {
    // Both ends still on today means the range was never chosen; then it is spread over the dates
    // of the first and last line. If either end differs, the user's range stays.
    if (std::floor(ReportStartDate) != std::floor(today) || std::floor(ReportEndDate) != std::floor(today)) return;
    if (LineCount() == 0) return;
    ReportStartDate = GetLine(1)->Date;
    ReportEndDate = GetLine(LineCount())->Date;
}

int TbufQLedger::FiscalYearOf(TDateTime date, int yearEnd) {
    const date_math::TCivilDate day = date_math::Decode(date);
    const int end = yearEnd >= 1 && yearEnd <= 12 ? yearEnd : 12;
    // A fiscal year is named after the calendar year it starts in. With a year end in June, 15
    // March 2024 belongs to 2023 and 15 July 2024 to 2024; with December, or a month out of range,
    // it is the calendar year.
    return end < 12 && day.Month <= end ? day.Year - 1 : day.Year;
}

void TbufQLedger::AssignFiscalYears() {
    // Entry n belongs to cash input n, so the list is rebuilt in full whenever the inputs are new.
    FiscalYears.clear();
    FiscalYears.reserve(static_cast<std::size_t>(CashInputs.Count()));
    for (int i = 0; i < CashInputs.Count(); ++i) FiscalYears.push_back(FiscalYearOf(CashInputs[i]->Date, FiscalYearEnd));
}

void TbufQLedger::SaveToFile(TQLedgerFileReadWrite& w, const std::filesystem::path& fileName) {
    // The document is copied field by field into the writer, which then does the saving. A new
    // setting that should be kept in the file needs its own line here.
    w.Layout = ScheduleFileFormat;
    w.LabelText = GetLabelText();
    w.ComputeMethod = ComputeMethod;
    w.YearLength = YearLength;
    w.CanadianBasis = CanadianBasis;
    w.CanadianOddDays = CanadianOddDays;
    w.RoundingTarget = RoundingMethod;
    w.Compounding = DefaultCompounding;
    w.PmtFrequency = DefaultFrequency;
    // The default event by its code; an index the list does not hold keeps the loan, a code the reader takes.
    GetEventNames();
    const int defaultEvent = EventCodeOfListIndex(EventIndex) & 0x7F;
    w.DefaultEventType = defaultEvent >= 8 && defaultEvent <= 23 ? defaultEvent : 8;
    w.RateUnknown = RateUnknown;
    w.AnnualRate = AnnualRate;
    w.CompoundIndex = static_cast<int8_t>(CompoundIndex);
    w.WholeDollar = WholeDollar;
    w.DateOnePeriodAfter = DateOnePeriodAfter;
    // These three switches are handed over as -1 for on, not as 1.
    w.StdEvents = StdEvents ? -1 : 0;
    w.UserLoanPmtEvents = UserLoanPmtEvents ? -1 : 0;
    w.UserDepositWithdrawEvents = UserDepositWithdrawEvents ? -1 : 0;
    w.AprInfo = AprInfo;
    w.UserLoanPmtStrs = UserLoanPmtStrs;
    w.UserDepositWithdrawStrs = UserDepositWithdrawStrs;
    w.CombineColumns = CombineColumns;
    w.TotalsOnly = TotalsOnly;
    w.DisplayCompound = DisplayCompound;
    w.AmortPageBreak = AmortPageBreak;
    w.DisplayLabel = DisplayLabel;
    w.DisplayDate = DisplayDate;
    w.DisplayTime = DisplayTime;
    w.QtrTotals = QtrTotals;
    w.YearTotals = YearTotals;
    w.GrandTotals = GrandTotals;
    w.APRInfo = APRInfo;
    w.IncludeNominalRate = IncludeNominalRate;
    w.IncludeEffectiveRate = IncludeEffectiveRate;
    w.IncludePeriodicRate = IncludePeriodicRate;
    w.IncludeDailyRate = IncludeDailyRate;
    w.IncludeRateChanges = IncludeRateChanges;
    w.ReportRange = ReportRange;
    w.ShowHeader = ShowHeader;
    w.ShowFooter = ShowFooter;
    // The writer's field of this name takes the place of the message, a number, and not the
    // document's RoundingMessage text.
    w.RoundingMessage = RoundingMessageLocation;
    w.CashFlowPosition = CashFlowPosition;
    w.FiscalYearEnd = FiscalYearEnd;
    w.ReportStartDate = ReportStartDate;
    w.ReportEndDate = ReportEndDate;
    w.TopMargin = TopMargin;
    w.BottomMargin = BottomMargin;
    w.LeftMargin = LeftMargin;
    w.RightMargin = RightMargin;
    w.HeaderText = HeaderText;
    w.FooterText = FooterText;
    w.HeaderTextA = HeaderTextA;
    w.HeaderTextB = HeaderTextB;
    w.FooterTextA = FooterTextA;
    w.FooterTextB = FooterTextB;
    w.HeaderAlignment = HeaderAlignment;
    w.FooterAlignment = FooterAlignment;
    w.HeaderAlignmentA = HeaderAlignmentA;
    w.HeaderAlignmentB = HeaderAlignmentB;
    w.FooterAlignmentA = FooterAlignmentA;
    w.FooterAlignmentB = FooterAlignmentB;
    // Fonts are passed by address, so the writer points into this document, which must stay alive
    // while the writer is used.
    w.HeaderFont = &HeaderFont;
    w.HeaderFontA = &HeaderFontA;
    w.HeaderFontB = &HeaderFontB;
    w.FooterFont = &FooterFont;
    w.FooterFontA = &FooterFontA;
    w.FooterFontB = &FooterFontB;
    w.LabelFont = &LabelFont;
    w.TitlesFont = &TitlesFont;
    w.BodyFont = &BodyFont;
    w.TotalsFont = &TotalsFont;
    w.PointsPercent = PointsPercent;
    w.PrepaidDays = PrepaidDays;
    w.OtherCharges = OtherCharges;
    w.LongInterestPmtMthd = LongInterestPmtMthd;
    w.ShortInterestPmtMthd = ShortInterestPmtMthd;
    // Comes last, since it writes out the fields set above together with the rows.
    w.SaveToFile(fileName, Rows);
}

// ---- settings ----

namespace {

// Typed reads of one section; a value that is missing, does not read or is out of range gives the default.
class SettingsReader {
public:
    // The section is kept by reference, so the string passed in must live as long as the reader; a
    // temporary would not do.
    SettingsReader(IQLedgerSettings& store, const std::string& section) : store_(store), section_(section) {}

    std::optional<std::string> Text(const std::string& key) const {
        try {
            std::optional<std::string> value = store_.Read(section_, key);
            // An empty value counts as missing, and so does a store that throws, so loading goes
            // on with the default instead of stopping halfway.
            if (value && value->empty()) return std::nullopt;
            return value;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    std::string String(const std::string& key, const std::string& def) const { return Text(key).value_or(def); }
    int Integer(const std::string& key, int def, int low, int high) const {
        const std::optional<std::string> value = Text(key);
        const std::optional<long long> n = value ? ParseInteger(*value) : std::nullopt;
        // A value out of range is not pulled to the nearest limit: an alignment of 5 where 0 to 2
        // is allowed gives the default 0, not 2.
        return n && *n >= low && *n <= high ? static_cast<int>(*n) : def;
    }
    bool Bool(const std::string& key, bool def) const {
        const std::optional<std::string> value = Text(key);
        const std::optional<long long> n = value ? ParseInteger(*value) : std::nullopt;
        // Any number other than 0 is true; a word such as "yes" does not read as a number and
        // gives the default.
        return n ? *n != 0 : def;
    }
    double Float(const std::string& key, double def, double low, double high) const {
        const std::optional<std::string> value = Text(key);
        // Numbers are stored in the fixed form, so that is tried first. The user's own format
        // comes second and lets "0,5" read under comma settings.
        std::optional<double> n = value ? text::strToFloat(*value, text::unitedStates()) : std::nullopt;
        if (value && !n) n = text::strToFloat(*value);
        return n && std::isfinite(*n) && *n >= low && *n <= high ? *n : def;
    }
    TDateTime Date(const std::string& key, TDateTime def) const {
        const std::optional<std::string> value = Text(key);
        if (!value) return def;
        // The fixed month-first form is tried first because that is how dates are written:
        // 3/4/2024 is 4 March under any settings. PasteLines uses the opposite order for what the
        // user typed.
        std::optional<TDateTime> date = text::strToDate(*value, text::unitedStates());
        if (!date) date = text::strToDate(*value);
        return date.value_or(def);
    }

private:
    IQLedgerSettings& store_;
    const std::string& section_;
};

class SettingsWriter {
public:
    SettingsWriter(IQLedgerSettings& store, const std::string& section) : store_(store), section_(section) {}
    void String(const std::string& key, const std::string& value) { store_.Write(section_, key, value); }
    // The typed writers turn their value into text and go through String, so each value reaches
    // the store at one place.
    void Integer(const std::string& key, int value) { String(key, std::to_string(value)); }
    void Bool(const std::string& key, bool value) { String(key, value ? "1" : "0"); }
    // Written in the fixed form, so a file made under comma settings reads the same after the user
    // changes them.
    void Float(const std::string& key, double value) { String(key, FixedFloatText(value)); }
    void Date(const std::string& key, TDateTime value) { String(key, FixedDateText(value)); }

private:
    IQLedgerSettings& store_;
    const std::string& section_;
};

}  // namespace

void TbufQLedger::LoadSettings(IQLedgerSettings& store) {
    SetAnnualRate(0);
    const SettingsReader r(store, SettingsSection);
    CompoundIndex = static_cast<uint8_t>(r.Integer("CompoundIndex", 6, 0, 12));
    // The range matches the sixteen entries that the event list can hold.
    EventIndex = r.Integer("EventIndex", 0, 0, 15);
    DateOnePeriodAfter = r.Bool("DateOnePeriodAfter", true);
    WholeDollar = r.Bool("WholeDollar", false);
    MultipleLoanWarning = r.Bool("MultipleLoanWarning", true);
    // The default here is the present value, so a missing entry keeps the directory instead of
    // clearing it.
    DefaultDirectory = ShortString(r.String("DefaultDirectory", DefaultDirectory), 120);
    ComputeMethod = static_cast<uint8_t>(r.Integer("ComputeMethod", 0, 0, 3));
    YearLength = static_cast<uint8_t>(r.Integer("YearLength", 0, 0, 3));
    CanadianBasis = static_cast<uint8_t>(r.Integer("CanadianBasis", 10, 10, 11));
    CanadianOddDays = static_cast<uint8_t>(r.Integer("CanadianOddDays", 1, 0, 1));
    LongInterestPmtMthd = static_cast<uint8_t>(r.Integer("LongInterestPmtMthd", 3, 0, 3));
    ShortInterestPmtMthd = static_cast<uint8_t>(r.Integer("ShortInterestPmtMthd", 2, 0, 2));
    DisplayDate = r.Bool("DisplayDate", true);
    DisplayTime = r.Bool("DisplayTime", true);
    DisplayLabel = r.Bool("DisplayLabel", true);
    DisplayCompound = r.Bool("DisplayCompound", true);
    AmortPageBreak = r.Bool("AmortPageBreak", false);
    TotalsOnly = r.Bool("TotalsOnly", false);
    QtrTotals = r.Bool("QtrTotals", false);
    YearTotals = r.Bool("YearTotals", true);
    GrandTotals = r.Bool("GrandTotals", true);
    APRInfo = r.Bool("APRInfo", false);
    CombineColumns = r.Bool("CombineColumns", false);
    // The stored key is named for the message, but the value is its place on the report;
    // SaveSettings uses the same key.
    RoundingMessageLocation = r.Integer("RoundingMessage", 0, 0, 3);
    CashFlowPosition = r.Integer("CashFlowPosition", 0, 0, 2);
    IncludeNominalRate = r.Bool("IncludeNominalRate", true);
    IncludeEffectiveRate = r.Bool("IncludeEffectiveRate", false);
    IncludePeriodicRate = r.Bool("IncludePeriodicRate", false);
    IncludeDailyRate = r.Bool("IncludeDailyRate", false);
    IncludeRateChanges = r.Bool("IncludeRateChanges", true);
    FiscalYearEnd = r.Integer("FiscalYearEnd", 12, 1, 12);
    HeaderText = r.String("HeaderText", "");
    FooterText = r.String("FooterText", "");
    HeaderTextA = r.String("HeaderTextA", "");
    HeaderTextB = r.String("HeaderTextB", "");
    FooterTextA = r.String("FooterTextA", "");
    FooterTextB = r.String("FooterTextB", "");
    HeaderAlignment = static_cast<uint8_t>(r.Integer("HeaderAlignment", 0, 0, 2));
    FooterAlignment = static_cast<uint8_t>(r.Integer("FooterAlignment", 0, 0, 2));
    HeaderAlignmentA = static_cast<uint8_t>(r.Integer("HeaderAlignmentA", 0, 0, 2));
    HeaderAlignmentB = static_cast<uint8_t>(r.Integer("HeaderAlignmentB", 0, 0, 2));
    FooterAlignmentA = static_cast<uint8_t>(r.Integer("FooterAlignmentA", 0, 0, 2));
    FooterAlignmentB = static_cast<uint8_t>(r.Integer("FooterAlignmentB", 0, 0, 2));
    ShowHeader = r.Bool("ShowHeader", true);
    ShowFooter = r.Bool("ShowFooter", true);
    TopMargin = r.Float("TopMargin", 0.5, 0, 10);
    BottomMargin = r.Float("BottomMargin", 0.5, 0, 10);
    LeftMargin = r.Float("LeftMargin", 0.5, 0, 10);
    RightMargin = r.Float("RightMargin", 0.5, 0, 10);
    ReportRange = r.Bool("ReportRange", false);
    const TDateTime today = Today();
    ReportStartDate = r.Date("ReportStartDate", today);
    ReportEndDate = r.Date("ReportEndDate", today);
    StdEvents = r.Bool("StdEvents", true);
    UserLoanPmtEvents = r.Bool("UserLoanPmtEvents", false);
    UserDepositWithdrawEvents = r.Bool("UserDepositWithdrawEvents", false);
    for (std::size_t slot = 0; slot < 6; ++slot) {
        const std::string loan = r.String("UserLoanPmtStrs" + std::to_string(slot), "");
        // A missing or empty entry leaves the name already in the slot, and a longer one is cut to
        // 15 characters.
        if (!loan.empty()) UserLoanPmtStrs[slot] = ShortString(loan, 15);
        const std::string deposit = r.String("UserDepositWithdrawStrs" + std::to_string(slot), "");
        if (!deposit.empty()) UserDepositWithdrawStrs[slot] = ShortString(deposit, 15);
    }
    ViewToolBar = r.Bool("ViewToolBar", true);
    ViewStatusBar = r.Bool("ViewStatusBar", true);
    ViewComputeSettings = r.Bool("ViewComputeSettings", true);
    ViewAlternateRowColor = r.Bool("ViewAlternateRowColor", false);
    ViewHelp = r.Bool("ViewHelp", true);
    SaveLast = r.Bool("SaveLast", true);
    LoadLast = r.Bool("LoadLast", true);
    FileOpenFilter = static_cast<uint8_t>(r.Integer("FileOpenFilter", 1, 0, 255));
    FileSaveFilter = static_cast<uint8_t>(r.Integer("FileSaveFilter", 1, 0, 255));
    PrinterId = r.Integer("PrinterId", -1, -1, 1 << 20);
    // The keys count from 1 to 4 while the array counts from 0, as in SetRecentFileName.
    for (int i = 0; i < 4; ++i) RecentFileNames[static_cast<std::size_t>(i)] = r.String("RecentFileName" + std::to_string(i + 1), "");
    // Remembers what the store holds, so that SetCompoundIndex and SetEventIndex write only a real
    // change.
    writtenCompoundIndex_ = CompoundIndex;
    writtenEventIndex_ = EventIndex;
    // The three compounding fields start from the stored index together; changing just one would
    // give new lines and calculations different defaults.
    DefaultCompounding = CompoundIndex;
    Compounding = CompoundIndex;
    CompoundingChoice = CompoundIndex;
}

void TbufQLedger::SaveSettings(IQLedgerSettings& store) {
    // These two go through the change check, while the values below are written each time. The
    // view switches, file filters, recent files and printer are not written here, since their own
    // setters store them when they change.
    SetCompoundIndex(store, CompoundIndex);
    SetEventIndex(store, EventIndex);
    SettingsWriter w(store, SettingsSection);
    w.Bool("DateOnePeriodAfter", DateOnePeriodAfter);
    w.Bool("WholeDollar", WholeDollar);
    w.Bool("MultipleLoanWarning", MultipleLoanWarning);
    w.String("DefaultDirectory", DefaultDirectory);
    w.Integer("ComputeMethod", ComputeMethod);
    w.Integer("YearLength", YearLength);
    w.Integer("ShortInterestPmtMthd", ShortInterestPmtMthd);
    w.Integer("LongInterestPmtMthd", LongInterestPmtMthd);
    w.Integer("CanadianBasis", CanadianBasis);
    w.Integer("CanadianOddDays", CanadianOddDays);
    w.Bool("DisplayDate", DisplayDate);
    w.Bool("DisplayTime", DisplayTime);
    w.Bool("DisplayLabel", DisplayLabel);
    w.Bool("DisplayCompound", DisplayCompound);
    w.Bool("AmortPageBreak", AmortPageBreak);
    w.Bool("TotalsOnly", TotalsOnly);
    w.Bool("QtrTotals", QtrTotals);
    w.Bool("YearTotals", YearTotals);
    w.Bool("GrandTotals", GrandTotals);
    w.Bool("APRInfo", APRInfo);
    w.Bool("CombineColumns", CombineColumns);
    w.Integer("RoundingMessage", RoundingMessageLocation);
    w.Integer("CashFlowPosition", CashFlowPosition);
    w.Bool("IncludeNominalRate", IncludeNominalRate);
    w.Bool("IncludeEffectiveRate", IncludeEffectiveRate);
    w.Bool("IncludePeriodicRate", IncludePeriodicRate);
    w.Bool("IncludeDailyRate", IncludeDailyRate);
    w.Bool("IncludeRateChanges", IncludeRateChanges);
    w.Integer("FiscalYearEnd", FiscalYearEnd);
    w.String("HeaderText", HeaderText);
    w.String("FooterText", FooterText);
    // The four templates have their own method so that they can also be stored without the rest of
    // the settings.
    SaveHeaderFooterTemplates(store);
    w.Integer("HeaderAlignment", HeaderAlignment);
    w.Integer("FooterAlignment", FooterAlignment);
    w.Integer("HeaderAlignmentA", HeaderAlignmentA);
    w.Integer("HeaderAlignmentB", HeaderAlignmentB);
    w.Integer("FooterAlignmentA", FooterAlignmentA);
    w.Integer("FooterAlignmentB", FooterAlignmentB);
    w.Bool("ShowHeader", ShowHeader);
    w.Bool("ShowFooter", ShowFooter);
    w.Float("TopMargin", TopMargin);
    w.Float("BottomMargin", BottomMargin);
    w.Float("LeftMargin", LeftMargin);
    w.Float("RightMargin", RightMargin);
    w.Bool("ReportRange", ReportRange);
    w.Date("ReportStartDate", ReportStartDate);
    w.Date("ReportEndDate", ReportEndDate);
    w.Bool("StdEvents", StdEvents);
    w.Bool("UserLoanPmtEvents", UserLoanPmtEvents);
    w.Bool("UserDepositWithdrawEvents", UserDepositWithdrawEvents);
    for (std::size_t slot = 0; slot < 6; ++slot) w.String("UserDepositWithdrawStrs" + std::to_string(slot), UserDepositWithdrawStrs[slot]);
    for (std::size_t slot = 0; slot < 6; ++slot) w.String("UserLoanPmtStrs" + std::to_string(slot), UserLoanPmtStrs[slot]);
}

void TbufQLedger::SaveHeaderFooterTemplates(IQLedgerSettings& store) {
    SettingsWriter w(store, SettingsSection);
    w.String("HeaderTextA", HeaderTextA);
    w.String("HeaderTextB", HeaderTextB);
    w.String("FooterTextA", FooterTextA);
    w.String("FooterTextB", FooterTextB);
}

namespace {

template <typename T, typename V>
void WriteChanged(IQLedgerSettings& store, const std::string& section, const std::string& key, T& field, V value) {
    // The value is compared after conversion to the field's type, and an equal one causes no
    // write. The setters can therefore be called freely, but a field changed directly beforehand
    // would go unnoticed.
    if (field == static_cast<T>(value)) return;
    // The field takes the value before the store is called, so it holds the new one even if
    // writing throws.
    field = static_cast<T>(value);
    SettingsWriter w(store, section);
    // The type of the field picks the text form: bool as 1 or 0, a string as it is, and the rest
    // as a whole number. It has to match how LoadSettings reads the key.
    if constexpr (std::is_same_v<T, bool>)
        w.Bool(key, field);
    else if constexpr (std::is_same_v<T, std::string>)
        w.String(key, field);
    else
        w.Integer(key, static_cast<int>(field));
}

}  // namespace

void TbufQLedger::SetSaveLast(IQLedgerSettings& s, bool v) { WriteChanged(s, SettingsSection, "SaveLast", SaveLast, v); }
void TbufQLedger::SetLoadLast(IQLedgerSettings& s, bool v) { WriteChanged(s, SettingsSection, "LoadLast", LoadLast, v); }
void TbufQLedger::SetFileOpenFilter(IQLedgerSettings& s, int v) {
    // The field is one byte wide, so just the low byte is kept: 257 becomes 1.
    WriteChanged(s, SettingsSection, "FileOpenFilter", FileOpenFilter, static_cast<uint8_t>(v & 0xFF));
}
void TbufQLedger::SetFileSaveFilter(IQLedgerSettings& s, int v) {
    WriteChanged(s, SettingsSection, "FileSaveFilter", FileSaveFilter, static_cast<uint8_t>(v & 0xFF));
}
void TbufQLedger::SetViewAlternateRowColor(IQLedgerSettings& s, bool v) {
    WriteChanged(s, SettingsSection, "ViewAlternateRowColor", ViewAlternateRowColor, v);
}
void TbufQLedger::SetViewComputeSettings(IQLedgerSettings& s, bool v) {
    WriteChanged(s, SettingsSection, "ViewComputeSettings", ViewComputeSettings, v);
}
void TbufQLedger::SetViewHelp(IQLedgerSettings& s, bool v) { WriteChanged(s, SettingsSection, "ViewHelp", ViewHelp, v); }
void TbufQLedger::SetViewStatusBar(IQLedgerSettings& s, bool v) { WriteChanged(s, SettingsSection, "ViewStatusBar", ViewStatusBar, v); }
void TbufQLedger::SetViewToolBar(IQLedgerSettings& s, bool v) { WriteChanged(s, SettingsSection, "ViewToolBar", ViewToolBar, v); }
void TbufQLedger::SetRecentFileName(IQLedgerSettings& s, int slot, const std::string& v) {
    // Slots count from 1 to 4; any other number is ignored instead of reaching outside the array.
    if (slot < 1 || slot > 4) return;
    WriteChanged(s, SettingsSection, "RecentFileName" + std::to_string(slot), RecentFileNames[static_cast<std::size_t>(slot - 1)], v);
}
void TbufQLedger::SetPrinterId(IQLedgerSettings& s, int v) { WriteChanged(s, SettingsSection, "PrinterId", PrinterId, v); }
void TbufQLedger::SetCompoundIndex(IQLedgerSettings& s, int v) {
    // Compares with the value last written and not with CompoundIndex, which may have been changed
    // already. This call does not set CompoundIndex itself.
    WriteChanged(s, SettingsSection, "CompoundIndex", writtenCompoundIndex_, v);
}
// Works against the last written value too, so EventIndex is left for the caller to set.
void TbufQLedger::SetEventIndex(IQLedgerSettings& s, int v) { WriteChanged(s, SettingsSection, "EventIndex", writtenEventIndex_, v); }
