// Payoffs and plans: every debt amortised on its own engine run, the current payback, the reduction methods,
// the reinvestment gain and the orderings of the debt list.
#include <algorithm>
#include <climits>
#include <cmath>

#include "calculators/advisers_personal/debts_buffer.h"
#include "core/common_types.h"
#include "core/date_math.h"

namespace {

constexpr int kDayBasis = 360;
constexpr int kMaxEventCount = 32767;  // an event's count is 16 bits

bool FiniteIn(double v, double low, double high) { return std::isfinite(v) && v >= low && v <= high; }

// The unused part of a payoff's last payment: what was offered in its last month less what it paid.
double Leftover(double offered, const TTransactionsList& rows)
{
    if (rows.Count() < 2)
        return 0;
    const long double d = offered - rows.Last()->Payment;
    return d > 0 ? static_cast<double>(RoundToDecimals(-2, d)) : 0.0;
}

int LastPaymentNumber(const TTransactionsList& rows) { return rows.Count() > 0 ? rows.Last()->RowIndex : 0; }

// A payment that pays a debt off to the cent leaves the engine's next payment as a row of nothing: the debt
// is done by then, and takes no further month (nor, in that month, an extra amount the next debt is owed).
void DropRowsAfterPayoff(TTransactionsList& rows)
{
    while (rows.Count() > 2 && std::fabs(rows[rows.Count() - 2]->Balance) < 0.005L &&
           std::fabs(rows.Last()->Payment) < 0.005L)
        rows.Delete(rows.Count() - 1);
}

// The debts of a list in payoff order, shortest first, equal terms in list order. The list itself keeps
// the entered order, so that each debt keeps the letter it has in the selectors.
std::vector<TLoanClass*> ByTerm(TLoansList& list)
{
    std::vector<TLoanClass*> order;
    for (auto& debt : list.Items)
        order.push_back(debt.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const TLoanClass* a, const TLoanClass* b) { return a->PeriodsToPayoff < b->PeriodsToPayoff; });
    return order;
}

}  // namespace

// ---- one debt on the engine ----

void TbufDebtReduction::addBalanceEvent(const TLoanClass& debt)
{
    CashInputs.Clear();
    TCashInputClass* e = CashInputs.AddNew();
    e->Kind = ckLoan;
    e->Count = 1;
    e->Unknown = 0;
    e->Amount = debt.Balance;
    e->Date = debt.FirstPaymentDate;
}

TCashInputClass* TbufDebtReduction::addPaymentEvent(double amount, TDateTime date, int count, bool unknown)
{
    if (count > kMaxEventCount)
        RaiseCashScheduleError(kScheduleOutOfRange);
    TCashInputClass* e = CashInputs.AddNew();
    e->Kind = ckPayment;
    e->Count = static_cast<std::int16_t>(count);
    e->Unknown = unknown ? -1 : 0;
    e->Amount = amount;
    e->Date = date;
    return e;
}

std::unique_ptr<TCash_Schedule_Normal> TbufDebtReduction::runEngine(const TLoanClass& debt, bool keepOverpaidRows,
                                                                    std::uint8_t rounding)
{
    // A fresh engine each time: no option of one run (the extra payments' row trimming) leaks into the next.
    auto engine = std::make_unique<TCash_Schedule_Normal>();
    engine->Setup(&CashInputs, false, static_cast<long double>(debt.Rate0()) / 100, debt.CompoundingFrequency,
                  kDayBasis, false);
    engine->RoundingOption = rounding;
    engine->KeepOverpaidRows = keepOverpaidRows;
    engine->Calculate();
    return engine;
}

void TbufDebtReduction::readPayoff(TLoanClass& debt, TCash_Schedule_Normal& engine, bool readCount)
{
    // The engine is done with: its rows become the debt's without a copy.
    debt.PayoffRows = engine.TakeTransactions();
    const long double cutBy = engine.FinalBalance;
    const int before = debt.PayoffRows->Count();
    DropRowsAfterPayoff(*debt.PayoffRows);
    const TTransactionsList& rows = *debt.PayoffRows;
    if (readCount) {
        debt.PeriodsToPayoff = LastPaymentNumber(rows);
        debt.PaymentCount = engine.PeriodsTotal;
    }
    if (rows.Count() > 0) {
        debt.TotalPaid = rows.Last()->TotalPayments;
        debt.TotalInterest = rows.Last()->TotalInterest;
        debt.TotalPrincipal = rows.Last()->TotalPrincipal;
    }
    // A payoff to the cent cut no payment it kept.
    debt.FinalPaymentReduction = cutBy < 0 && rows.Count() == before ? static_cast<double>(-cutBy) : 0.0;
}

void TbufDebtReduction::AmortizeDebts(TLoansList& list)
{
    for (auto& debt : list.Items) {
        addBalanceEvent(*debt);
        addPaymentEvent(debt->Payment0(), debt->NextPaymentDate, -1, true);
        auto engine = runEngine(*debt, true);
        readPayoff(*debt, *engine, true);
    }
}

void TbufDebtReduction::AmortizeDebtsMinimum(TLoansList& list)
{
    for (auto& debt : list.Items) {
        addBalanceEvent(*debt);
        TCashInputClass* series = addPaymentEvent(debt->Payment0(), debt->NextPaymentDate, -1, true);
        series->SpecialKind = skMinimumPayment;
        series->Special = std::make_unique<TSpecialSeriesClass>();
        series->Special->MinPaymentRate = debt->MinimumPmtPrcnt;
        series->Special->MinPaymentAmount =
            debt->MinimumPmt == 0 && debt->MinimumPmtPrcnt == 0 ? debt->Payment0() : debt->MinimumPmt;
        auto engine = runEngine(*debt, true);
        readPayoff(*debt, *engine, true);
    }
}

void TbufDebtReduction::AmortizeDebtsFixedTerm(TLoansList& list)
{
    for (auto& debt : list.Items) {
        debt->ClearPayoffRows();
        addBalanceEvent(*debt);
        addPaymentEvent(0, debt->NextPaymentDate, debt->PeriodsToPayoff, true);
        // The term is the one asked for: the cents the solved payment leaves are paid with its last one.
        auto engine = runEngine(*debt, true, roLastPayment);
        debt->Payments[0] = static_cast<double>(engine->UnknownValue);
        readPayoff(*debt, *engine, false);
    }
}

void TbufDebtReduction::TestAmortizeDebt(const TLoanClass& debt)
{
    addBalanceEvent(debt);
    addPaymentEvent(debt.Payment0(), debt.NextPaymentDate, -1, true);
    runEngine(debt, true);
}

void TbufDebtReduction::checkDebts(const TLoansList& list) const
{
    for (const auto& debt : list.Items) {
        if (!FiniteIn(debt->Balance, 0.01, 1e12) || !FiniteIn(debt->Payment0(), 0.01, 1e12) ||
            !FiniteIn(debt->Rate0(), 0, 1000) || !FiniteIn(debt->MinimumPmt, 0, 1e12) ||
            !FiniteIn(debt->MinimumPmtPrcnt, 0, 1) || debt->CompoundingFrequency > 12)
            RaiseCashScheduleError(1051);
    }
}

void TbufDebtReduction::CalculateCurrentPayback()
{
    checkDebts(Debts);
    if (UseMinimumPayments)
        AmortizeDebtsMinimum(Debts);
    else
        AmortizeDebts(Debts);
    TotalPeriods = Debts.TotalPeriods();
    TotalBalance = Debts.TotalBalance();
    TotalPayment = Debts.TotalPayment();
    TotalMinimumPayment = Debts.TotalMinimumPayment();
    CurrentTotalInterest = NormalTotalInterest = Debts.TotalInterest();
    CurrentTotalPaid = NormalTotalPaid = Debts.TotalPaid();
    NormalLongestTerm = Debts.LongestTerm();
}

const TTransactionsList* TbufDebtReduction::rowsOf(const TLoansList& list, int index)
{
    if (index < 0 || index >= list.Count())
        return nullptr;
    const TTransactionsList* rows = list[index].PayoffRows.get();
    return rows && rows->Count() > 0 ? rows : nullptr;
}

// ---- plans ----

void TbufDebtReduction::Calculate()
{
    ReinvestmentGainValue = 0;
    if (CurrentPaybackOnly)
        CalculateCurrentPayback();
    else
        CalculatePlan();
}

void TbufDebtReduction::readGoalText()
{
    const std::string& t = Data.Stored.edGoalDateValue;
    auto digit = [&](std::size_t i) { return t[i] >= '0' && t[i] <= '9'; };
    if (t.size() != 7 || t[2] != '/' || !digit(0) || !digit(1) || !digit(3) || !digit(4) || !digit(5) || !digit(6))
        RaiseCashScheduleError(1038);
    const int month = (t[0] - '0') * 10 + (t[1] - '0');
    const int v = std::stoi(t.substr(3));
    const int year = v >= 20 ? v : 2000 + v;
    if (month < 1 || month > 12 || year * 12 + month <= StartYear * 12 + StartMonth)
        RaiseCashScheduleError(1038);
    GoalMonth = static_cast<std::uint16_t>(month);
    GoalYear = static_cast<std::uint16_t>(year);
    GoalDate = date_math::Encode(year, month, 15);
}

void TbufDebtReduction::CalculatePlan()
{
    // Everything that can be refused is refused before any list changes.
    checkDebts(Debts);
    if (Method == dmMeetGoal)
        readGoalText();
    if (Method == dmConsolidation && !(Data.Stored.edConsolidationRateValue > 0))
        RaiseCashScheduleError(1057);
    if (Method == dmNone && !ExtraPayments)
        return;
    if (Debts.TotalPeriods() < 1)
        CalculateCurrentPayback();
    FillExtraPayments(Debts);

    const TLoansList* final = nullptr;
    switch (Method) {
        case dmLevelPayment:
            Debts.CopyTo(&LevelDebts);
            if (!ExtraPayments) {
                LevelDebts.RedirectExcessToTopPriority();
                AmortizeDebts(LevelDebts);
                LevelPayment(LevelDebts);
                final = &LevelDebts;
            } else {
                LevelPayment(LevelDebts);
                Debts.CopyTo(&ExtraDebts);
                extraNewLoan_ = nullptr;
                LevelPaymentWithExtras(ExtraDebts);
                final = &ExtraDebts;
            }
            break;
        case dmConsolidation:
            Debts.CopyTo(&ConsolidatedDebts);
            Consolidate(ConsolidatedDebts);
            final = &ConsolidatedDebts;
            if (ExtraPayments) {
                const int at = NewLoanIndex(ConsolidatedDebts);
                ConsolidatedDebts.CopyTo(&ExtraDebts);
                extraNewLoan_ = at >= 0 ? &ExtraDebts[at] : nullptr;
                CalculateExtraPayments(ExtraDebts);
                final = &ExtraDebts;
            }
            break;
        case dmMeetGoal:
            Debts.CopyTo(&GoalDebts);
            MeetGoal(GoalDebts);
            final = &GoalDebts;
            break;
        default:
            Debts.CopyTo(&ExtraDebts);
            extraNewLoan_ = nullptr;
            CalculateExtraPayments(ExtraDebts);
            final = &ExtraDebts;
            break;
    }
    totalPlan(*final);
    if (Reinvest != 0)
        CalculateReinvestmentGain(Debts, *final);
}

void TbufDebtReduction::totalPlan(const TLoansList& list)
{
    PlanTotalInterest = list.TotalInterest();
    PlanTotalPaid = list.TotalPaid();
    PlanLongestTerm = list.LongestTerm();
    TotalPeriods = list.TotalPeriods();
}

void TbufDebtReduction::FillExtraPayments(const TLoansList& list)
{
    const int length = list.LongestTerm();
    ExtraPaymentAmounts.assign(static_cast<std::size_t>(std::max(length, 0)), 0.0);
    int month = StartMonth;
    for (double& amount : ExtraPaymentAmounts) {
        amount = Data.Stored.MonthlyExtra[static_cast<std::size_t>(month - 1)];
        month = month == 12 ? 1 : month + 1;
    }
}

void TbufDebtReduction::LevelPayment(TLoansList& list)
{
    if (list.Count() == 0)
        RaiseCashScheduleError(1003);
    // Each debt pays its own payment until the debts before it in payoff order are paid off (month
    // `previous`); in that month it takes what their final payments left over (`carry`), and from the next
    // month on their payments as well (`rolled`). What a debt's own final payment leaves over is what it
    // was offered that month less what it owed, and goes on to the next debt in the same month.
    const std::vector<TLoanClass*> order = ByTerm(list);
    const TLoanClass& first = *order.front();
    double rolled = first.Payment0();
    double carry = Leftover(rolled, *first.PayoffRows);
    int previous = first.PeriodsToPayoff;
    for (std::size_t i = 1; i < order.size(); ++i) {
        TLoanClass& debt = *order[i];
        const double own = debt.Payment0();
        const TTransactionsList& before = *debt.PayoffRows;
        if (before.Count() <= previous) {
            // Paid off before the debts ahead of it (only a debt of equal term can be): nothing rolls into it,
            // and what its last payment leaves goes on with the rest.
            rolled += own;
            carry += Leftover(own, before);
            continue;
        }
        // What it owes in the month the roll-over reaches it: when its own payment and the carry cover that,
        // the debt ends there and the money left over goes on to the next debt.
        const long double owed = before[previous - 1]->Balance + before[previous]->InterestAccrued;
        const bool endsAtRollIn = owed <= own + carry;
        addBalanceEvent(debt);
        if (previous > 1)
            addPaymentEvent(own, debt.NextPaymentDate, previous - 1, false);
        addPaymentEvent(own + carry, AdvanceDate(DateMath, fcMonthly, debt.NextPaymentDate, previous - 1), 1, false);
        rolled += own;
        if (!endsAtRollIn)
            addPaymentEvent(rolled, AdvanceDate(DateMath, fcMonthly, debt.NextPaymentDate, previous), -1, true);
        auto engine = runEngine(debt, !endsAtRollIn);
        readPayoff(debt, *engine, true);
        carry = Leftover(endsAtRollIn ? own + carry : rolled, *debt.PayoffRows);
        previous = debt.PeriodsToPayoff;
    }
}

int TbufDebtReduction::NewLoanIndex(const TLoansList& list) const
{
    for (int i = 0; i < list.Count(); ++i)
        if (&list[i] == consolidatedLoan_ || &list[i] == extraNewLoan_)
            return i;
    return -1;
}

void TbufDebtReduction::Consolidate(TLoansList& list)
{
    ConsolidationRate = Data.Stored.edConsolidationRateValue / 100;
    ConsolidationAmount = Data.Stored.ConsolidationAmt;
    ConsolidationPayment = Data.Stored.ConsolidationPmt;
    ConsolidationPeriods = Data.Stored.edConsolidationPeriodsValue;
    if (ConsolidationOption == coThisAmount && list.TotalBalance() < ConsolidationAmount) {
        ConsolidationAmount = list.TotalBalance();
        ConsolidationOption = coFullBalance;
    }
    auto loan = std::make_unique<TLoanClass>();
    loan->FirstPaymentDate = BalanceDate;
    loan->NextPaymentDate = FirstPaymentDate;
    loan->Payments[0] = ConsolidationPayment;
    loan->Rates[0] = Data.Stored.edConsolidationRateValue;  // percent
    const double ratePercent = loan->Rate0();
    int longest = 0;
    switch (ConsolidationOption) {
        case coHigherRates:
            longest = list.LongestTerm();
            for (auto it = list.Items.begin(); it != list.Items.end();) {
                if ((*it)->Rate0() > ratePercent) {
                    loan->Balance += (*it)->Balance;
                    it = list.Items.erase(it);
                } else {
                    ++it;
                }
            }
            break;
        case coThisAmount: {
            list.SortByRateAscending();
            double remaining = ConsolidationAmount;
            for (std::size_t i = list.Items.size(); i-- > 0;) {
                TLoanClass& debt = *list.Items[i];
                if (debt.Balance <= remaining) {
                    remaining -= debt.Balance;
                    list.Items.erase(list.Items.begin() + static_cast<std::ptrdiff_t>(i));
                } else if (remaining > 0) {
                    debt.Balance -= remaining;
                    remaining = 0;
                }
            }
            longest = list.LongestTerm();
            loan->Balance = ConsolidationAmount;
            break;
        }
        default:
            longest = list.LongestTerm();
            loan->Balance = list.TotalBalance();
            list.Clear();
            break;
    }
    loan->PeriodsToPayoff = ConsolidationPayment < 0.01 ? (ConsolidationPeriods > 0 ? ConsolidationPeriods : longest) : 0;
    if (ConsolidationPayment < 0.01 && loan->PeriodsToPayoff < 1)
        RaiseCashScheduleError(1023);
    // The whole list is paid one way: with the new loan's payment solved over its term, every debt left out
    // pays what settles it over its own term to payoff; with its payment given, each pays its own payment.
    const bool paymentsSolved = loan->PeriodsToPayoff > 0;
    consolidatedLoan_ = &list.Add(std::move(loan));
    if (paymentsSolved)
        AmortizeDebtsFixedTerm(list);
    else
        AmortizeDebts(list);
}

void TbufDebtReduction::CalculateExtraPayments(TLoansList& list)
{
    FillExtraPayments(list);
    int done = 0;
    std::vector<double> incoming;
    for (TLoanClass* debt : ByTerm(list)) {
        // Each period pays what the debt's schedule so far pays then (under level payment the rolled-over
        // payment), plus the extra amount once the debts before it are paid off.
        const TTransactionsList& rows = *debt->PayoffRows;
        incoming.assign(static_cast<std::size_t>(std::max(debt->PeriodsToPayoff, 0)), debt->Payment0());
        for (int k = 1; k < rows.Count() && k <= debt->PeriodsToPayoff; ++k)
            incoming[static_cast<std::size_t>(k - 1)] = static_cast<double>(rows[k]->Payment);
        addBalanceEvent(*debt);
        TDateTime date = debt->NextPaymentDate;
        date_math::TCivilDate civil = date_math::Decode(date);
        for (int k = 1; k <= debt->PeriodsToPayoff; ++k) {
            double amount = incoming[static_cast<std::size_t>(k - 1)];
            if (k > done && static_cast<std::size_t>(k - 1) < ExtraPaymentAmounts.size())
                amount += ExtraPaymentAmounts[static_cast<std::size_t>(k - 1)];
            addPaymentEvent(amount, date, 1, false);
            date = DateMath.NextMonthDate(fcMonthly, date, civil);
        }
        auto engine = runEngine(*debt, false);
        readPayoff(*debt, *engine, true);
        debt->PaymentCount = debt->PeriodsToPayoff;
        done = std::max(done, debt->PeriodsToPayoff);
    }
}

void TbufDebtReduction::LevelPaymentWithExtras(TLoansList& list)
{
    if (list.Count() == 0)
        RaiseCashScheduleError(1003);
    // The payoff order and each debt's longest run are those of its own payment alone; a payback shown at
    // the minimums has other terms.
    if (UseMinimumPayments)
        AmortizeDebts(list);
    FillExtraPayments(list);
    int reached = 0;    // the period in which every debt before this one is paid off
    double carry = 0;   // what the payments of that period left over
    double rolled = 0;  // the payments of the debts paid off
    std::vector<double> amounts;
    for (TLoanClass* debt : ByTerm(list)) {
        const double own = debt->Payment0();
        addBalanceEvent(*debt);
        amounts.assign(static_cast<std::size_t>(std::max(debt->PeriodsToPayoff, 0)), own);
        TDateTime date = debt->NextPaymentDate;
        date_math::TCivilDate civil = date_math::Decode(date);
        for (int k = 1; k <= debt->PeriodsToPayoff; ++k) {
            double& amount = amounts[static_cast<std::size_t>(k - 1)];
            if (k == reached)
                amount += carry;
            else if (k > reached)
                amount += rolled + (static_cast<std::size_t>(k - 1) < ExtraPaymentAmounts.size()
                                        ? ExtraPaymentAmounts[static_cast<std::size_t>(k - 1)]
                                        : 0.0);
            addPaymentEvent(amount, date, 1, false);
            date = DateMath.NextMonthDate(fcMonthly, date, civil);
        }
        auto engine = runEngine(*debt, false);
        readPayoff(*debt, *engine, true);
        debt->PaymentCount = debt->PeriodsToPayoff;
        const int end = debt->PeriodsToPayoff;
        if (end >= reached && end >= 1 && end <= static_cast<int>(amounts.size())) {
            const double paid = static_cast<double>(debt->PayoffRows->Last()->Payment);
            carry = std::max(0.0, static_cast<double>(RoundToDecimals(-2, amounts[static_cast<std::size_t>(end - 1)] - paid)));
            reached = end;
        }
        rolled += own;
    }
}

void TbufDebtReduction::MeetGoal(TLoansList& list)
{
    readGoalText();
    const int periods = DateMath.PeriodsBetween(fcMonthly, FirstPaymentDate, GoalDate);
    if (periods < 1)
        RaiseCashScheduleError(1038);
    for (auto& debt : list.Items) {
        addBalanceEvent(*debt);
        addPaymentEvent(0, debt->NextPaymentDate, periods, true);
        auto engine = runEngine(*debt, true);
        debt->Payments[0] = static_cast<double>(engine->UnknownValue);
        readPayoff(*debt, *engine, true);
    }
}

void TbufDebtReduction::CalculateReinvestmentGain(const TLoansList& current, const TLoansList& plan)
{
    const int n = std::max(current.LongestTerm(), plan.LongestTerm());
    InvestmentAmounts.assign(static_cast<std::size_t>(std::max(n, 0)), 0.0);
    InvestmentRows.Clear();
    if (n < 1)
        return;
    // What each side really pays in a month, from its rows: a level plan's rolled-over payments, the
    // extras, a shorter last payment and a payback at the minimums all count, so only money the plan
    // leaves in the pocket is invested (and a month it pays more draws on what was invested).
    auto paying = [](const TLoansList& list, int i) {
        long double sum = 0;
        for (const auto& debt : list.Items)
            if (debt->PayoffRows && i + 1 < debt->PayoffRows->Count())
                sum += (*debt->PayoffRows)[i + 1]->Payment;
        return sum;
    };
    CashInputs.Clear();
    TDateTime date = FirstPaymentDate;
    date_math::TCivilDate civil = date_math::Decode(date);
    for (int i = 0; i < n; ++i) {
        const double amount = static_cast<double>(RoundToDecimals(-2, paying(current, i) - paying(plan, i)));
        InvestmentAmounts[static_cast<std::size_t>(i)] = amount;
        addPaymentEvent(amount, date, 1, false);
        if (i + 1 < n)
            date = DateMath.NextMonthDate(fcMonthly, date, civil);
    }
    TCashInputClass* value = CashInputs.AddNew();
    value->Kind = ckLoan;
    value->Count = 1;
    value->Unknown = -1;
    value->Amount = 0;
    value->Date = date;
    TCash_Schedule_Normal engine;
    engine.Setup(&CashInputs, false, static_cast<long double>(ReinvestRate) / 100, fcMonthly, kDayBasis, false);
    engine.RoundingOption = roOpenBalance;
    engine.Calculate();
    engine.GetTransactions(&InvestmentRows);
    // The engine runs the deposits as payments on a loan: what is invested is the negated balance. Its signs
    // are kept, so that a month the plan pays more shows as money drawn and not as money put in.
    for (int r = 0; r < InvestmentRows.Count(); ++r) {
        TTransactionClass& row = *InvestmentRows[r];
        row.InterestAccrued = -row.InterestAccrued;
        row.Balance = -row.Balance;
    }
    // The gain is what the schedule holds after the last month's deposit, with its sign (a plan that costs
    // more than it frees loses): the solved closing amount can differ from it by the Open Balance cent.
    ReinvestmentGainValue = InvestmentRows.Count() >= n ? static_cast<double>(InvestmentRows[n - 1]->Balance)
                                                        : static_cast<double>(engine.UnknownValue);
}

// ---- orderings ----

bool TbufDebtReduction::SortByPriority(int method, TLoansList& list)
{
    switch (method) {
        case 0: list.SortByRateDescending(); break;
        case 1: list.SortByMinimumPaymentDescending(); break;
        case 2: list.SortByTermDescending(); break;
        case 3: list.SortByPaymentDescending(); break;
        case 4: list.SortByPaymentAscending(); break;
        case 5: list.SortByTermAscending(); break;
        case 6: list.SortByMinimumPaymentAscending(); break;
        case 7: list.SortByRateAscending(); break;
        case kUserOverridePriority:
            // The user's own numbers decide; debts without one follow in list order.
            std::stable_sort(list.Items.begin(), list.Items.end(), [](const auto& a, const auto& b) {
                auto key = [](const TLoanClass& l) { return l.Priority > 0 ? l.Priority : INT_MAX; };
                return key(*a) < key(*b);
            });
            break;
        default: return false;
    }
    return true;
}

bool TbufDebtReduction::ApplyPriority()
{
    if (!SortByPriority(PriorityPayOffMthd, Debts))
        return false;
    for (int i = 0; i < Debts.Count(); ++i)
        Debts[i].Priority = i + 1;
    return true;
}

bool TbufDebtReduction::SortByColumn(int column)
{
    using Sort = void (TLoansList::*)();
    static constexpr std::pair<Sort, Sort> kColumns[] = {
        {&TLoansList::SortByDescriptionAscending, &TLoansList::SortByDescriptionDescending},
        {&TLoansList::SortByBalanceAscending, &TLoansList::SortByBalanceDescending},
        {&TLoansList::SortByMinimumPaymentAscending, &TLoansList::SortByMinimumPaymentDescending},
        {&TLoansList::SortByPaymentAscending, &TLoansList::SortByPaymentDescending},
        {&TLoansList::SortByRateAscending, &TLoansList::SortByRateDescending},
        {&TLoansList::SortByPriorityAscending, &TLoansList::SortByPriorityDescending},
    };
    if (column < 0 || column >= static_cast<int>(std::size(kColumns)))
        return false;
    const auto& [ascending, descending] = kColumns[column];
    (Debts.*(SortOrder ? descending : ascending))();
    return true;
}
