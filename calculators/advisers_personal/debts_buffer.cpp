// The adviser's model: creation, the record's defaults and copies, options, the debt list and the document.
#include "calculators/advisers_personal/debts_buffer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/common_types.h"
#include "core/date_math.h"
#include "documents/tlyra_xml_classes.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "shell/start_switches.h"
#include "shell/report_classes.h"

namespace {

// A debt count or amount a document may hold: more is not a household's debt list but damage.
constexpr int kMaxDebts = 10000;
constexpr double kMaxAmount = 1e12;
constexpr double kMaxRateFraction = 10;  // 1,000 %

// The day is a filler that exists in every month; only the month and the year reach the text.
std::string MonthYearText(int month, int year) { return DebtMonthYearText(date_math::Encode(year, month, 15)); }

// The value a single-precision entry stands for, as typed: 18.2f is 18.2, not 18.2000007629.
double FromSingle(float value)
{
    char text[32];
    // Seven significant digits drop the binary tail of a float, and reading the text back gives
    // the double nearest to what was typed.
    const auto written = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 7);
    double typed = 0;
    std::from_chars(text, written.ptr, typed);
    return typed;
}

// Both bounds are allowed, so zero passes. NaN and infinity do not.
bool AmountOk(double v) { return std::isfinite(v) && v >= 0 && v <= kMaxAmount; }

// Checks a debt in the document's units, where the rate and the minimum percentage are fractions:
// 18.2 % is stored as 0.182, and a minimum percentage above 1 is refused. A due day of 0 is
// accepted here, although DebtDueDay gives 1 to 31 for a typed one.
bool StoredDebtOk(const TDebtAdviserDebt& d)
{
    return AmountOk(d.Balance) && AmountOk(d.CurrentPmt) && AmountOk(d.MinimumPmt) && std::isfinite(d.InterestRate) &&
           d.InterestRate >= 0 && d.InterestRate <= kMaxRateFraction && std::isfinite(d.MinimumPmtPrcnt) &&
           d.MinimumPmtPrcnt >= 0 && d.MinimumPmtPrcnt <= 1 && d.CmpPYR <= 12 && d.PmtDueDay >= 0 &&
           d.PmtDueDay <= 31;
}

}  // namespace

std::string DebtMonthYearText(TDateTime day)
{
    // A fixed form whatever the locale, written directly: a schedule fill writes thousands of them.
    const date_math::TCivilDate d = date_math::Decode(day);
    char text[16];
    if (d.Month >= 1 && d.Month <= 12 && d.Year >= 0 && d.Year <= 9999) {
        const int y = d.Year;
        // March 2027 gives "03/2027". The array has no closing zero, so the string is built with
        // an explicit length.
        const char digits[7] = {static_cast<char>('0' + d.Month / 10), static_cast<char>('0' + d.Month % 10), '/',
                                static_cast<char>('0' + y / 1000),     static_cast<char>('0' + y / 100 % 10),
                                static_cast<char>('0' + y / 10 % 10),  static_cast<char>('0' + y % 10)};
        return std::string(digits, sizeof digits);
    }
    // Reached for a month or year outside the ranges above; snprintf cuts the text to the buffer
    // if it is longer.
    std::snprintf(text, sizeof text, "%02d/%04d", d.Month, d.Year);
    return text;
}

const std::array<std::string, 9>& DebtPriorityNames()
{
    // Built on the first call and kept, so a language chosen later does not change these names.
    static const std::array<std::string, 9> names{
        _("Highest Rate"),  _("Largest Payment"), _("Longest Term"), _("Largest Amount"), _("Smallest Amount"),
        _("Shortest Term"), _("Smallest Payment"), _("Lowest Rate"), _("User Override")};
    return names;
}

// A null source is allowed and leaves the new object with its defaults.
debt_schedule::TScheduleClass::TScheduleClass(const TScheduleClass* source)
{
    if (source)
        Assign(*source);
}

// Replaces whatever the destination held. A null destination raises error 1003, and copying a list
// to itself does nothing.
void debt_schedule::TScheduleList::CopyTo(TScheduleList* destination) const
{
    if (!destination)
        RaiseCashScheduleError(1003);
    if (destination != this)
        destination->Items = Items;
}

TbufDebtReduction::TbufDebtReduction(TDateTime creationDay) : FileReadWrite(std::make_unique<TTlyraFileReadWrite>())
{
    const date_math::TCivilDate today = date_math::Decode(creationDay);
    // The plan is dated from the 15th of the creation month, whatever the day, and the first
    // payment follows one month later. Created on 20 March 2025, it has a balance date of 15 March
    // and a first payment on 15 April, so StartMonth is 4 and StartYear 2025. In December the year
    // moves on as well.
    BalanceDate = date_math::Encode(today.Year, today.Month, 15);
    FirstPaymentDate = DateMath.NextDate(fcMonthly, BalanceDate);
    const date_math::TCivilDate first = date_math::Decode(FirstPaymentDate);
    StartMonth = static_cast<std::uint16_t>(first.Month);
    StartYear = static_cast<std::uint16_t>(first.Year);
    for (const std::string& name : CompoundFrequencyNames)
        CompoundingNames.push_back(name);
    // Has to follow the lines above: ResetPlan copies CompoundingNames into the record and works
    // out the goal date from StartMonth and StartYear.
    ResetPlan();
    strStartDate = MonthYearText(StartMonth, StartYear);
}

TbufDebtReduction::~TbufDebtReduction() = default;

// Empties the debt list and brings the entry fields, their captions and the method choices back to
// their defaults. The options, the start date, the sort order and Method are left as they were.
// Besides the constructor, DeleteDebt calls it when the last debt goes.
void TbufDebtReduction::ResetPlan()
{
    TDebtAdviserWindowRecord& d = Data;
    d.CompoundingNames = CompoundingNames;
    d.cbxCmpPYRXfer = fcMonthly;
    d.DescriptionCaption = _("De&scription?:");
    d.MinimumPmtCaption = _("Minimum Pa&yment?:");
    d.MinimumPmtPrcntCaption = _("Minimum Payment &Percentage?:");
    d.CurrentPmtCaption = _("Current Payment?:");
    d.BalanceCaption = _("&Balance?:");
    d.InterestRateCaption = _("&Interest Rate?:");
    d.CompoundingCaption = _("Compounding Perio&d?:");
    d.PmtDueDayCaption = _("Payment &Due Day (1-31)?:");
    d.Description.clear();
    d.MinimumPmt = d.CurrentPmt = d.Balance = d.MinimumPmtPrcnt = 0;
    d.InterestRate = 0;
    d.PmtDueDay = 1;
    d.ChkMinPmt = false;
    d.DebtCountCaption = _("(0 Debts)");
    d.TotalBalanceCaption = d.TotalMinimumPmtCaption = d.TotalCurrentPmtCaption = " ";
    TcalcDebtAdviserTransferClass& s = d.Stored;
    s.ConsolidationAmt = s.ConsolidationPmt = s.edConsolidationRateValue = 0;
    s.edConsolidationPeriodsValue = 0;
    // A new plan starts with the level payment method chosen, the others off, and consolidation
    // set to the full balance.
    s.chkLevelValue = true;
    s.chkConsolidationValue = s.chkExtraPmtValue = s.chkGoalperiodValue = s.chkReinvestValue = false;
    s.chkPayEachMonthValue = s.chkPayExtrathisMonthValue = false;
    s.rbFullBalanceValue = true;
    s.rbHigherIntRateValue = s.rbThisAmtValue = false;
    // The goal is one year after the start: a start in 04/2025 gives "04/2026".
    s.edGoalDateValue = MonthYearText(StartMonth, StartYear + 1);
    Debts.Clear();
}

void TbufDebtReduction::ResetOptions() { Options = TadvDebtAdviserOptionsTransferClass{}; }

// Takes the window's record into the buffer. It does not touch the debt list: AddDebt later builds
// a debt from the Data filled here, so this call has to come first.
void TbufDebtReduction::SetTransfer(const TDebtAdviserWindowRecord& source)
{
    CopyDebtEntry(source, Data);
    Data.cbxCmpPYRXfer = source.cbxCmpPYRXfer;
    Data.PmtDueDay = source.PmtDueDay;
    Data.Stored = source.Stored;
    // The rate is held a second time outside the record, and both have to change together.
    ConsolidationRate = source.Stored.edConsolidationRateValue;
}

// The way back, with the results of both calculations added. It also has a side effect on the
// buffer: the three totals are worked out again from the debt list, which is why the method is not
// const.
void TbufDebtReduction::GetTransfer(TDebtAdviserWindowRecord& destination)
{
    CopyDebtEntry(Data, destination);
    destination.cbxCmpPYRXfer = Data.cbxCmpPYRXfer;
    destination.PmtDueDay = Data.PmtDueDay;
    destination.Stored = Data.Stored;
    destination.CurrentResults = Data.CurrentResults;
    destination.PlanResults = Data.PlanResults;
    TotalBalance = Debts.TotalBalance();
    TotalPayment = Debts.TotalPayment();
    TotalMinimumPayment = Debts.TotalMinimumPayment();
}

// Hands over captions, compounding names and the compounding choice that indexes them, but leaves
// the typed amounts and the description in the destination alone.
void TbufDebtReduction::GetPrompts(TDebtAdviserWindowRecord& destination) const
{
    destination.DescriptionCaption = Data.DescriptionCaption;
    destination.BalanceCaption = Data.BalanceCaption;
    destination.MinimumPmtCaption = Data.MinimumPmtCaption;
    destination.MinimumPmtPrcntCaption = Data.MinimumPmtPrcntCaption;
    destination.CurrentPmtCaption = Data.CurrentPmtCaption;
    destination.InterestRateCaption = Data.InterestRateCaption;
    destination.PmtDueDayCaption = Data.PmtDueDayCaption;
    destination.CompoundingNames = Data.CompoundingNames;
    destination.cbxCmpPYRXfer = Data.cbxCmpPYRXfer;
    destination.DebtCountCaption = Data.DebtCountCaption;
    destination.TotalBalanceCaption = Data.TotalBalanceCaption;
    destination.TotalMinimumPmtCaption = Data.TotalMinimumPmtCaption;
    destination.TotalCurrentPmtCaption = Data.TotalCurrentPmtCaption;
}

// The part SetTransfer and GetTransfer share. The compounding choice and the due day are not
// copied here, so both callers copy them on their own; a new entry field needs a line here or in
// both of them.
void TbufDebtReduction::CopyDebtEntry(const TDebtAdviserWindowRecord& s, TDebtAdviserWindowRecord& d)
{
    d.DescriptionCaption = s.DescriptionCaption;
    d.BalanceCaption = s.BalanceCaption;
    d.MinimumPmtCaption = s.MinimumPmtCaption;
    d.MinimumPmtPrcntCaption = s.MinimumPmtPrcntCaption;
    d.CurrentPmtCaption = s.CurrentPmtCaption;
    d.InterestRateCaption = s.InterestRateCaption;
    d.Description = s.Description;
    d.MinimumPmt = s.MinimumPmt;
    d.ChkMinPmt = s.ChkMinPmt;
    d.CurrentPmt = s.CurrentPmt;
    d.Balance = s.Balance;
    d.InterestRate = s.InterestRate;
    d.MinimumPmtPrcnt = s.MinimumPmtPrcnt;
    d.DebtCountCaption = s.DebtCountCaption;
    d.TotalBalanceCaption = s.TotalBalanceCaption;
    d.TotalMinimumPmtCaption = s.TotalMinimumPmtCaption;
    d.TotalCurrentPmtCaption = s.TotalCurrentPmtCaption;
}

void TbufDebtReduction::SaveOptions(TAppInfoXML& store, const std::string& section) const
{
    WriteStartSwitches(store, section, StartSwitchesOf(Options));
}

void TbufDebtReduction::LoadOptions(TAppInfoXML& store, const std::string& section)
{
    // Starts from the present options, so the reader is given the current switches to work on and
    // not blank ones.
    TStartSwitches s = StartSwitchesOf(Options);
    ReadStartSwitches(store, section, s);
    SetStartSwitches(Options, s);
}

// Positions count from 1, unlike IndexOfDebt, which counts from 0. With three debts, 1 to 3 give a
// debt, and 0 or 4 gives null. The list keeps ownership, so the pointer is good only as long as
// the debt stays in it.
TLoanClass* TbufDebtReduction::GetDebt(int position)
{
    if (position < 1 || position > Debts.Count())
        return nullptr;
    return &Debts[position - 1];
}

// Compares addresses, not contents, so two debts with equal fields are told apart. Null or a debt
// of another list gives -1.
int TbufDebtReduction::IndexOfDebt(const TLoanClass* debt) const
{
    for (int i = 0; i < Debts.Count(); ++i)
        if (&Debts[i] == debt)
            return i;
    return -1;
}

// Makes a debt from the entry in Data and appends it. Nothing is checked here, so the entry should
// have passed ValidateDebtEntry before. The reference returned is to the debt the list now owns.
TLoanClass& TbufDebtReduction::AddDebt()
{
    auto debt = std::make_unique<TLoanClass>();
    debt->FirstPaymentDate = BalanceDate;
    debt->NextPaymentDate = FirstPaymentDate;
    debt->Description = Data.Description;
    debt->Balance = Data.Balance;
    // The entry's rate is single precision; without this step 18.2 would enter the plan as
    // 18.2000007629.
    debt->Rates[0] = FromSingle(Data.InterestRate);
    debt->Payments[0] = Data.CurrentPmt;
    debt->MinimumPmt = Data.MinimumPmt;
    // Percent in the entry, a fraction in the loan: 2.5 becomes 0.025.
    debt->MinimumPmtPrcnt = Data.MinimumPmtPrcnt / 100;
    debt->CompoundingFrequency =
        static_cast<std::uint8_t>(Data.cbxCmpPYRXfer >= 0 && Data.cbxCmpPYRXfer <= 12 ? Data.cbxCmpPYRXfer : fcMonthly);
    debt->PmtDueDay = Data.PmtDueDay;
    debt->ChkMinPmt = Data.ChkMinPmt;
    return Debts.Add(std::move(debt));
}

// SelectedDebt counts from 0, and an index outside the list is ignored. Erasing destroys the debt,
// so a pointer to it must not be used afterwards. The index itself is not moved: after the last
// row is deleted it lies past the end, and a second call does nothing.
void TbufDebtReduction::DeleteDebt()
{
    if (SelectedDebt < 0 || SelectedDebt >= Debts.Count())
        return;
    Debts.Items.erase(Debts.Items.begin() + SelectedDebt);
    if (Debts.Count() == 0)
        ResetPlan();
}

// The line for all debts comes first, so the debt at index i stands at line i + 1. Without debts
// the result is false, but the list still holds that first line. A null list also gives false.
bool TbufDebtReduction::GetDebtNames(std::vector<std::string>* names) const
{
    if (!names)
        return false;
    names->clear();
    names->push_back(_("A. All Debts"));
    for (int i = 0; i < Debts.Count(); ++i)
        names->push_back(DebtLetter(i) + ". " + Debts[i].Description);
    return Debts.Count() > 0;
}

// ---- documents ----

void TbufDebtReduction::WriteDocument(const std::string& fileName) const
{
    TDebtAdviserXMLHeader header;
    header.PriorityPayOffMthd = PriorityPayOffMthd;
    header.strStartDate = strStartDate;
    header.SortOrder = SortOrder ? 1 : 0;
    header.SortColumn = SortColumn;
    header.CurrentPaybackIdx = CurrentPaybackIdx;
    header.DebtReductionIdx = DebtReductionIdx;
    TDebtAdviserDebts debts;
    debts.reserve(static_cast<std::size_t>(Debts.Count()));
    for (const auto& loan : Debts.Items) {
        TDebtAdviserDebt d;
        d.Description = loan->Description;
        d.MinimumPmt = loan->MinimumPmt;
        d.MinimumPmtPrcnt = loan->MinimumPmtPrcnt;
        d.Balance = loan->Balance;
        d.CurrentPmt = loan->Payment0();
        // The loan keeps its rate in percent and the document a fraction, so 18.2 is written as
        // 0.182. The minimum percentage is a fraction in both and goes over unchanged.
        d.InterestRate = loan->Rate0() / 100;
        d.CmpPYR = loan->CompoundingFrequency;
        d.PmtDueDay = loan->PmtDueDay;
        d.Priority = loan->Priority;
        d.ChkMinPmt = loan->ChkMinPmt;
        debts.push_back(std::move(d));
    }
    // The account goes to the writer before the save, so that the document carries the present
    // one.
    FileReadWrite->SetAccountInfo(AccountInfo());
    FileReadWrite->SaveDebtAdviser(fileName, Data.Stored, debts, header);
}

// Turns any failure of the write into false. SaveLastCalculation lets the exception through
// instead.
bool TbufDebtReduction::SaveToFile(const std::string& fileName) const
{
    try {
        WriteDocument(fileName);
        return true;
    } catch (...) {
        return false;
    }
}

std::string TbufDebtReduction::LastCalculationFile() const { return (AppDataPath / "Last.dr").string(); }

void TbufDebtReduction::SaveLastCalculation() const { WriteDocument(LastCalculationFile()); }

// Reads, checks, builds the loans, and only then replaces the plan. It returns true or raises
// error 1044 for a document that cannot be read or holds bad values; false is not among its
// results.
bool TbufDebtReduction::LoadFromFile(const std::string& fileName)
{
    // Everything is read into copies; the buffer and the account record change only when all of it is good.
    TAccountInfo account(&AccountInfo());
    TcalcDebtAdviserTransferClass stored = Data.Stored;
    TDebtAdviserDebts debts;
    TDebtAdviserXMLHeader header;
    header.PriorityPayOffMthd = PriorityPayOffMthd;
    header.SortOrder = SortOrder ? 1 : 0;
    header.SortColumn = SortColumn;
    header.CurrentPaybackIdx = CurrentPaybackIdx;
    header.DebtReductionIdx = DebtReductionIdx;
    FileReadWrite->SetAccountInfo(account);
    const bool read = FileReadWrite->LoadDebtAdviser(fileName, stored, debts, header);
    // The read worked with the local copy of the account. The buffer's own record is given back
    // before the checks, so a refused document does not leave the reader on the copy.
    FileReadWrite->SetAccountInfo(AccountInfo());
    bool good = read && debts.size() <= static_cast<std::size_t>(kMaxDebts) &&
                header.PriorityPayOffMthd <= kUserOverridePriority && std::isfinite(stored.ConsolidationAmt) &&
                std::isfinite(stored.ConsolidationPmt) && std::isfinite(stored.edConsolidationRateValue) &&
                std::isfinite(stored.edPayEachMonthValue) && std::isfinite(stored.Reinvest);
    for (double m : stored.MonthlyExtra)
        good = good && std::isfinite(m);
    for (const TDebtAdviserDebt& d : debts)
        good = good && StoredDebtOk(d);
    if (!good)
        RaiseCashScheduleError(1044);

    // The loans are built in a list of their own, so a failure halfway leaves the present debts as
    // they are.
    TLoansList loans;
    for (const TDebtAdviserDebt& d : debts) {
        auto loan = std::make_unique<TLoanClass>();
        loan->FirstPaymentDate = BalanceDate;
        loan->NextPaymentDate = FirstPaymentDate;
        loan->Description = d.Description;
        loan->MinimumPmt = d.MinimumPmt;
        loan->MinimumPmtPrcnt = d.MinimumPmtPrcnt;
        loan->Balance = d.Balance;
        loan->Payments[0] = d.CurrentPmt;
        // 0.182 becomes the whole number 182000000000, and dividing by 1e10 gives the double
        // nearest to 18.2. Ten decimals of the percentage are kept.
        loan->Rates[0] = std::round(d.InterestRate * 1e12) / 1e10;  // percent, without the binary tail of * 100
        loan->CompoundingFrequency = d.CmpPYR;
        loan->PmtDueDay = d.PmtDueDay;
        loan->Priority = d.Priority;
        loan->ChkMinPmt = d.ChkMinPmt;
        loans.Add(std::move(loan));
    }
    // The former debts are destroyed here, so pointers taken from GetDebt before the load are no
    // longer valid.
    Debts.Items = std::move(loans.Items);
    // The plans were worked out from the former debts. They are emptied, and the loan pointers and
    // the period count cleared with them, so that no result of the old plan remains beside the new
    // debts.
    for (TLoansList* plan : {&LevelDebts, &ConsolidatedDebts, &ExtraDebts, &GoalDebts})
        plan->Clear();
    consolidatedLoan_ = extraNewLoan_ = nullptr;
    TotalPeriods = 0;
    Data.Stored = stored;
    AccountInfo() = account;
    PriorityPayOffMthd = header.PriorityPayOffMthd;
    // A document without a start date keeps the one the buffer has.
    if (!header.strStartDate.empty())
        strStartDate = header.strStartDate;
    SortOrder = header.SortOrder != 0;
    SortColumn = header.SortColumn;
    CurrentPaybackIdx = header.CurrentPaybackIdx;
    DebtReductionIdx = header.DebtReductionIdx;
    // The first switch that is set wins, in the order level, goal, consolidation, should a
    // document have several. With none of them the plan has no method. Extra payments are a switch
    // of their own and go with any of these.
    Method = stored.chkLevelValue           ? dmLevelPayment
             : stored.chkGoalperiodValue    ? dmMeetGoal
             : stored.chkConsolidationValue ? dmConsolidation
                                            : dmNone;
    ExtraPayments = stored.chkExtraPmtValue;
    Reinvest = stored.chkReinvestValue ? 1 : 0;
    ReinvestRate = stored.Reinvest;
    // The full balance is what remains when neither of the other two is set; its own stored switch
    // is not read.
    ConsolidationOption = stored.rbHigherIntRateValue ? coHigherRates
                          : stored.rbThisAmtValue     ? coThisAmount
                                                      : coFullBalance;
    return true;
}
