/*
 * Works out a savings and withdrawal plan in which one value may be left open. Calculate checks
 * Plan, turns it into dated input rows, counts the unknown values and gives the rows to the cash
 * schedule engine; the solved value goes back into Plan and the transactions into ScheduleRows.
 * The other methods work on those rows: they label them, find the range of a plan year, list the
 * year tabs and copy them for the document. They depend on a finished calculation and on rows in
 * date order. The range checks at the end decide which plans are accepted.
 */
#include "calculators/advisers_personal/goal_planning_buffer.h"

#include <algorithm>
#include <cmath>

#include "core/common_types.h"
#include "core/date_math.h"
#include "platform/calendar.h"
#include "platform/intl.h"

namespace {

constexpr const char* kCRCR = "\r\r";
constexpr int kMaxRowCount = 32767;  // rows count in 16 bits
constexpr std::int16_t kUnknownCount = -1;  // 65535 as a 16-bit count

// Whether the calculation takes the plan (defined with the range check below).
bool GoalPlanCalculable(const TAdvGoalPlanningTransferClass& p);

// The row kinds of the user rows.
enum : std::uint8_t { rkRateChange = 4, rkFirstRow = 8, rkDeposit = 10, rkWithdrawal = 11 };

// A value counts as zero for the unknown tests below a cent.
bool IsZero(long double v) { return std::fabs(v) < 0.01L; }

// A code that is not a periodic frequency counts as monthly, so callers can multiply and divide by
// the result.
int PeriodsPerYear(std::uint8_t code) { return IsPeriodicCode(code) ? PeriodsPerYearTable[code] : 12; }

platform::calendar::YearMonthDay Civil(TDateTime day)
{
    // Drops the time of day and shifts the day number to the count from the Unix epoch that the
    // calendar functions use; DayOf does the reverse.
    return platform::calendar::civilFromDays(static_cast<long>(std::floor(day)) - platform::calendar::kUnixEpochDay);
}

TDateTime DayOf(int year, int month, int day)
{
    return static_cast<TDateTime>(platform::calendar::daysFromCivil(year, month, day) +
                                  platform::calendar::kUnixEpochDay);
}

// The year a row's plan year ends in: its calendar year, one more after the start month.
int PlanYearEnd(TDateTime day, int startMonth)
{
    const auto c = Civil(day);
    // With a start month of March, 15 March 2024 belongs to the plan year ending in 2024 and 1
    // April 2024 to the one ending in 2025.
    return c.year + (c.month > startMonth ? 1 : 0);
}

// Spreads a yearly increase over the periods or applies it once a year. With 6 % and 12 periods a
// year, the first way gives 0.5 % at every period and the second 6 % at every twelfth.
std::unique_ptr<TSpecialSeriesClass> PercentStep(double yearlyPercent, bool periodically, int ppy)
{
    auto step = std::make_unique<TSpecialSeriesClass>();
    step->StepPercent = periodically ? yearlyPercent / ppy : yearlyPercent;  // percent here, a fraction in the engine
    step->StepPercentEvery = periodically ? 1 : ppy;
    return step;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

TbufGoalPlanning::TbufGoalPlanning(TDateTime today) : today_(std::floor(today))
{
    // The name lists come first, because ResetOptions copies the payment names into the options.
    paymentNames_ = PaymentFrequencyNames;
    compoundingNames_ = CompoundFrequencyNames;
    noYesNames_ = NoYesNames;
    ResetOptions();
    ResetPlan();
}

TbufGoalPlanning::~TbufGoalPlanning() = default;

void TbufGoalPlanning::ResetPlan()
{
    // Every input starts anew, the switches too: a plan read before (a last calculation) leaves nothing behind.
    Plan = TAdvGoalPlanningTransferClass{};
    TAdvGoalPlanningTransferClass& p = Plan;
    p.cbxAfterInterestOnlyWithdrawalsXferIndex = 1;
    // Frequency choices count from 0 while the engine's codes count from 1, so Calculate adds 1
    // and this becomes code 6. The compounding choices are used as codes unchanged.
    p.cbxWithDrawalXferIndex = 5;
    p.cbxCmpWithdrawalXferIndex = 1;
    p.cbxDepositXferIndex = 5;
    p.cbxSavingsCmpPYRXferIndex = 1;
    p.cbxInvestUntilWithdrawalXferIndex = 1;
    p.oedWithdrawalStartDateValue = TcalcDateMathEx::AddYears(20, today_);
    p.oedDepositsStartOnDateValue = today_;
    p.chkStartDateValue = true;
    p.oedAvgDepositIncreaseValue = 0;
    p.oedEstimatedAnnualInflationRateValue = 0;
    p.oedWithdrawInterestOnlyValue = 0;
    p.oedPeriodicWithdrawalAmtValue = 0;
    p.oedWithdrawalRateofReturnValue = 0;
    p.oedYearsUntilWithdrawalStartsValue = 0;
    p.oedNumberofWithdrawalsValue = 0;
    p.oedPVValue = 0;
    p.oedPeriodicDepositAmtValue = 0;
    p.oedSavingRateOfReturnValue = 0;
    p.oedNumberofDepositsValue = 0;
}

void TbufGoalPlanning::ResetOptions()
{
    Options = TadvGoalPlanningOptionsTransferRec{};
    Options.lDefaultWithdrawalCaption = _("Withdra&wal Frequency?:");
    Options.lDefaultDepositCaption = _("Investment Fre&quency?:");
    Options.DefaultcbxCmpWithdrawalItems = paymentNames_;
    Options.DefaultcbxDepositItems = paymentNames_;
}

void TbufGoalPlanning::ApplyDefaultFrequencies()
{
    // Despite the Cmp in its name, this option is an index into the payment names, so it goes to
    // the withdrawal frequency and not to the withdrawal compounding.
    Plan.cbxWithDrawalXferIndex = Options.DefaultcbxCmpWithdrawalXferIndex;
    Plan.cbxDepositXferIndex = Options.DefaultcbxDepositXferIndex;
}

// Fills the window's record with the current plan, the translated captions and the choice lists.
// Each combo box gets the list its index refers to: two of yes and no, two of payment frequencies
// and two of compounding frequencies.
void TbufGoalPlanning::GetPrompts(TGoalPlanningWindowRecord& record) const
{
    record.Values = Plan;
    const auto& table = GoalCaptionTable();
    for (int i = 0; i < kGoalCaptionCount; ++i)
        record.Captions[i] = _(table[i].Text);
    record.Items[gchAfterInterestOnly] = noYesNames_;
    record.Items[gchInvestUntil] = noYesNames_;
    record.Items[gchWithdrawal] = paymentNames_;
    record.Items[gchDeposit] = paymentNames_;
    record.Items[gchCmpWithdrawal] = compoundingNames_;
    record.Items[gchSavingsCmp] = compoundingNames_;
}

void TbufGoalPlanning::GetOptions(TadvGoalPlanningOptionsTransferRec& record) const
{
    record.DefaultLastenteredcalculation = Options.DefaultLastenteredcalculation;
    record.DefaultDefaults = Options.DefaultDefaults;
    record.DefaultLocal = Options.DefaultLocal;
    record.DefaultGlobal = Options.DefaultGlobal;
    record.DefaultPublishers = Options.DefaultPublishers;
    record.DefaultcbxCmpWithdrawalXferIndex = Options.DefaultcbxCmpWithdrawalXferIndex;
    record.DefaultcbxDepositXferIndex = Options.DefaultcbxDepositXferIndex;
    record.lDefaultWithdrawalCaption = Options.lDefaultWithdrawalCaption;
    record.lDefaultDepositCaption = Options.lDefaultDepositCaption;
    record.DefaultcbxCmpWithdrawalItems = Options.DefaultcbxCmpWithdrawalItems;
    record.DefaultcbxDepositItems = Options.DefaultcbxDepositItems;
}

// Takes over the switches and the two default frequencies. The captions and the item lists in the
// record are ignored, since they belong to the buffer.
void TbufGoalPlanning::SetOptions(const TadvGoalPlanningOptionsTransferRec& record)
{
    Options.DefaultLastenteredcalculation = record.DefaultLastenteredcalculation;
    Options.DefaultDefaults = record.DefaultDefaults;
    Options.DefaultLocal = record.DefaultLocal;
    Options.DefaultGlobal = record.DefaultGlobal;
    Options.DefaultPublishers = record.DefaultPublishers;
    const int last = static_cast<int>(paymentNames_.size()) - 1;
    // A stored index past the end becomes the last name and a negative one the first, so the
    // defaults can be used as list positions without another check.
    Options.DefaultcbxCmpWithdrawalXferIndex = std::clamp(record.DefaultcbxCmpWithdrawalXferIndex, 0, last);
    Options.DefaultcbxDepositXferIndex = std::clamp(record.DefaultcbxDepositXferIndex, 0, last);
}

// ---------------------------------------------------------------------------------------------------------

int TbufGoalPlanning::AddGoalRow()
{
    // A new row starts as a copy of the one before it, so its date and kind carry over unless the
    // caller changes them; what belongs to the earlier row's amount, count and special series is
    // cleared below.
    auto row = std::make_unique<TBufferInputClass>();
    if (Rows.Count() > 0) {
        row->Assign(*Rows.At(Rows.Count() - 1));
        row->RowNumber = static_cast<std::int16_t>(row->RowNumber + 1);
    } else {
        row->RowNumber = 1;
        row->KindCode = rkFirstRow;
        row->Date = today_;
        row->RefreshDateText();
    }
    row->RefreshRowNumberText();
    row->SpecialKind = 0;
    // A percent step belongs to the row it was made for, and a new row must not go on with the one
    // of its predecessor.
    row->Special.reset();
    row->Amount = 0;
    row->AmountText = "0";
    row->Count = 1;
    row->CountText = "1";
    row->Unknown = 0;
    row->RateUnknown = 0;
    // Frequency and compounding come from the buffer's members, not from the earlier row, so
    // Calculate has to set both members before it adds its first row.
    row->PmtFreq = DepositFrequency;
    row->CmpFreq = SavingsCompounding;
    row->CompoundingInForce = SavingsCompounding;
    row->AuxAmount = 0;
    row->AuxValue = 0;
    row->EndDate = 0;
    row->Periods = 0;
    row->OddDays = 0;
    row->PeriodicRate = 0;
    row->DailyRate = 0;
    // Rows owns the row; current_ just points at it and is set to null when Calculate clears the
    // list.
    current_ = Rows.Add(std::move(row));
    return Rows.Count();
}

void TbufGoalPlanning::appendText(const std::string& text)
{
    Message += text;
    Message += kCRCR;
}

// Derives from the entered fields how many investments there are and when the withdrawals begin.
// It changes nothing in the plan.
TbufGoalPlanning::TTiming TbufGoalPlanning::Timing() const
{
    const TAdvGoalPlanningTransferClass& p = Plan;
    const std::uint8_t frequency = static_cast<std::uint8_t>(p.cbxDepositXferIndex + 1);
    // The years count when their box is ticked and the number is above 0; a ticked box with 0
    // years falls back on the dates.
    const bool byYears = p.chkYearsUntilWithdrawalValue && p.oedYearsUntilWithdrawalStartsValue > 0;
    TTiming t;
    if (p.cbxInvestUntilWithdrawalXferIndex == 1) {
        if (byYears) {
            // For example, 20 years of monthly investments are 12 * 20 = 240.
            t.Investments = PeriodsPerYear(frequency) * p.oedYearsUntilWithdrawalStartsValue;
        } else {
            TcalcDateMathEx periods;
            t.Investments =
                periods.PeriodsBetween(frequency, p.oedDepositsStartOnDateValue, p.oedWithdrawalStartDateValue);
        }
    } else {
        // The number is the user's own here; a negative one is taken as 0, which Calculate then
        // treats as not given.
        t.Investments = std::max(0, static_cast<int>(p.oedNumberofDepositsValue));
    }
    // The entered date stands unless something else sets the start. A number of years moves it
    // that far from the first investment; with neither years nor date ticked, the number of
    // investments does, so 60 monthly ones put it 60 months on.
    t.WithdrawalStart = p.oedWithdrawalStartDateValue;
    if (byYears)
        t.WithdrawalStart =
            TcalcDateMathEx::AddYears(p.oedYearsUntilWithdrawalStartsValue, p.oedDepositsStartOnDateValue);
    else if (!p.chkYearsUntilWithdrawalValue && !p.chkStartDateValue && p.oedNumberofDepositsValue > 0)
        t.WithdrawalStart =
            AdvanceDate(DateMath, frequency, p.oedDepositsStartOnDateValue, p.oedNumberofDepositsValue);
    return t;
}

// Builds the input rows in the order the engine is to take them, and counts the unknown values on
// the way. An exception before the engine has finished leaves Plan as it was entered, but Rows,
// Message and UnknownKind have been changed by then.
void TbufGoalPlanning::Calculate()
{
    if (!GoalPlanCalculable(Plan))
        RaiseRangeError();
    const TAdvGoalPlanningTransferClass& p = Plan;
    // The heading is written in advance and each unknown value adds its line; the text is used as
    // the error when more than one has been counted.
    Message = std::string(_("There are too many unknown values...")) + kCRCR;
    UnknownKind = EGoalUnknown::Nothing;
    int unknowns = 0;
    Rows.Clear();
    current_ = nullptr;
    DepositFrequency = static_cast<std::uint8_t>(p.cbxDepositXferIndex + 1);
    SavingsCompounding = static_cast<std::uint8_t>(p.cbxSavingsCmpPYRXferIndex);
    const std::uint8_t withdrawalFrequency = static_cast<std::uint8_t>(p.cbxWithDrawalXferIndex + 1);
    const bool investUntilWithdrawals = p.cbxInvestUntilWithdrawalXferIndex == 1;

    // Appends a row and sets its own values. The compounding remains that of the savings phase, as
    // AddGoalRow set it, so rows of the withdrawal phase have to change it afterwards.
    auto fill = [&](TDateTime date, long double amount, int count, std::uint8_t frequency, std::uint8_t kind) {
        AddGoalRow();
        TBufferInputClass& r = *current_;
        r.Date = date;
        r.RefreshDateText();
        r.Amount = static_cast<double>(amount);
        r.RefreshAmountText();
        r.Count = static_cast<std::int16_t>(count);
        r.RefreshCountText();
        r.PmtFreq = frequency;
        r.FrequencyIndex = frequency - 1;
        r.KindCode = kind;
        return &r;
    };
    // Marks the row for the engine but does not count it; the caller decides whether it is one of
    // the user's unknowns.
    auto markUnknown = [](TBufferInputClass& r) {
        r.Unknown = -1;
        r.AmountText = kUnknownText;
    };

    // Investing lasts until the withdrawals, but neither years, a date nor a number of investments
    // says when those are. It counts as two unknowns, so it exceeds the limit of one by itself.
    if (investUntilWithdrawals && !p.chkYearsUntilWithdrawalValue && !p.chkStartDateValue &&
        p.oedNumberofDepositsValue == 0) {
        appendText(_("When the withdrawals start cannot be determined."));
        unknowns += 2;
    }

    const TTiming timing = Timing();
    // A rate nearer to 0 than 0.01 % means "find it", so a plan cannot ask for savings without
    // interest.
    SavingsRateUnknown = IsZero(p.oedSavingRateOfReturnValue);
    if (SavingsRateUnknown) {
        ++unknowns;
        appendText(_("The rate of return during savings is unknown..."));
        UnknownKind = EGoalUnknown::SavingsRate;
    }
    Rate = p.oedSavingRateOfReturnValue;

    // The starting value enters as a single deposit on the day of the first investment, ahead of
    // the row for the regular ones.
    if (p.oedPVValue > 0)
        fill(p.oedDepositsStartOnDateValue, p.oedPVValue, 1, DepositFrequency, rkDeposit);

    // The investments.
    {
        const bool amountZero = IsZero(p.oedPeriodicDepositAmtValue);
        // When investing lasts until the withdrawals, Timing has already given the number, so an
        // empty count field is not an unknown.
        const bool countZero = p.oedNumberofDepositsValue == 0 && !investUntilWithdrawals;
        if (amountZero && countZero) {
            appendText(_("The periodic investment amount is unknown..."));
            appendText(_("The projected number of investments is unknown..."));
            unknowns += 2;
        }
        int count = timing.Investments;
        // The count was worked out from dates or years. It must lie between 1 and 32767, because
        // the row stores it in 16 bits and a larger one would wrap around.
        if (investUntilWithdrawals) {
            if (count < 1 || count > kMaxRowCount)
                RaiseCashScheduleError(1023);
        } else if (count <= 0) {
            count = kUnknownCount;
        }
        TBufferInputClass& r =
            *fill(p.oedDepositsStartOnDateValue, p.oedPeriodicDepositAmtValue, count, DepositFrequency, rkDeposit);
        if (amountZero || countZero) {
            r.Unknown = -1;
            if (unknowns == 0) {
                unknowns = 1;
                r.AmountText = kUnknownText;
                if (p.oedNumberofDepositsValue > 0 || investUntilWithdrawals) {
                    appendText(_("The periodic investment amount is unknown..."));
                    UnknownKind = EGoalUnknown::DepositAmount;
                } else {
                    appendText(_("The projected number of investments is unknown..."));
                    UnknownKind = EGoalUnknown::DepositCount;
                }
            }
        }
        if (r.Count == kUnknownCount)
            r.CountText = kUnknownText;
        // An increase of 0 or less adds no step, so the investments stay level.
        if (p.oedAvgDepositIncreaseValue > 0) {
            r.SpecialKind = skPercentStep;
            r.Special = PercentStep(p.oedAvgDepositIncreaseValue, p.rbAdjustDepositPeriodicallyValue,
                                    PeriodsPerYear(DepositFrequency));
        }
    }

    // The date the next withdrawal row begins on; it moves forward when interest-only withdrawals
    // take up the first years.
    TDateTime ws = timing.WithdrawalStart;
    const int withdrawalPpy = PeriodsPerYear(withdrawalFrequency);
    // Regular withdrawals follow when there is no interest-only phase, or when the user has chosen
    // to go on after it.
    const bool continues = p.oedWithdrawInterestOnlyValue == 0 || p.cbxAfterInterestOnlyWithdrawalsXferIndex == 1;
    // The engine takes each event's own compounding: withdrawals left on the savings compounding would
    // compound the withdrawal phase as the savings phase does, whatever the rate change before them says.
    auto withdrawalCompounding = [&](TBufferInputClass& r) {
        r.CmpFreq = static_cast<std::uint8_t>(p.cbxCmpWithdrawalXferIndex);
        r.CompoundingInForce = r.CmpFreq;
    };
    // Interest-only withdrawals, the first on the withdrawal start: that one pays the last savings period's
    // interest, so it stands before the rate change, which would otherwise take that interest into the balance
    // and leave the withdrawal nothing to pay.
    long long interestOnly = 0;
    auto interestOnlyRow = [&](TDateTime date, long long count) {
        TBufferInputClass& r = *fill(date, 0, static_cast<int>(count), withdrawalFrequency, rkWithdrawal);
        markUnknown(r);  // the engine pays the interest: not one of the user's unknowns
        r.SpecialKind = skInterestOnly;
        withdrawalCompounding(r);
    };
    if (p.oedWithdrawInterestOnlyValue > 0) {
        // Five years of monthly interest-only withdrawals are 60. The product is formed in 64 bits
        // and checked before it is narrowed to the row's count.
        interestOnly = static_cast<long long>(withdrawalPpy) * p.oedWithdrawInterestOnlyValue;
        if (interestOnly > kMaxRowCount)
            RaiseCashScheduleError(1023);
        interestOnlyRow(ws, 1);
    }

    std::uint8_t rounding = roLastPayment;
    const bool rateUnknown = p.oedWithdrawalRateofReturnValue < 0.01f;  // a negative rate counts as unknown too
    // A rate no withdrawal after the first is charged at changes nothing, unless it is the one to find.
    const bool rateCharged = continues || interestOnly > 1 || rateUnknown;
    // With the same rate and the same compounding in both phases no row is needed, since the
    // savings terms simply stay in force. The row takes its place behind the first interest-only
    // withdrawal and before all later ones, and it carries the new rate in its amount field.
    if ((p.oedSavingRateOfReturnValue != p.oedWithdrawalRateofReturnValue ||
         p.cbxSavingsCmpPYRXferIndex != p.cbxCmpWithdrawalXferIndex) &&
        rateCharged) {
        TBufferInputClass& r = *fill(ws, p.oedWithdrawalRateofReturnValue, 1, withdrawalFrequency, rkRateChange);
        r.CmpFreq = static_cast<std::uint8_t>(p.cbxCmpWithdrawalXferIndex);
        r.CompoundingInForce = r.CmpFreq;
        if (rateUnknown) {
            markUnknown(r);
            ++unknowns;
            appendText(_("The rate of return during withdrawals is unknown..."));
            UnknownKind = EGoalUnknown::WithdrawalRate;
        }
    }

    if (interestOnly > 0) {
        TcalcDateMathEx series;
        series.SetBaseDate(ws);
        // One interest-only withdrawal already stands before the rate change, so of 60 the
        // remaining 59 follow here, starting one period later.
        if (interestOnly > 1)
            interestOnlyRow(series.NextDate(withdrawalFrequency, ws), interestOnly - 1);
        // The regular withdrawals follow the last interest-only one by one withdrawal period.
        ws = AdvanceDate(series, withdrawalFrequency, ws, static_cast<int>(interestOnly));
        // Holds when the plan ends with the interest-only withdrawals; the block for the regular
        // ones sets the rounding back to the last payment.
        rounding = roOpenBalance;
    }

    if (continues) {
        const bool amountZero = IsZero(p.oedPeriodicWithdrawalAmtValue);
        const bool countZero = p.oedNumberofWithdrawalsValue == 0;
        // A row with neither amount nor count has no single solution, so the calculation stops at
        // once instead of waiting for the count of unknowns below.
        if (amountZero && countZero) {
            appendText(_("The periodic withdrawal amount is unknown..."));
            appendText(_("The projected number of withdrawals is unknown..."));
            RaiseCashScheduleError(1045);
        }
        TBufferInputClass& r =
            *fill(ws, p.oedPeriodicWithdrawalAmtValue, countZero ? kUnknownCount : p.oedNumberofWithdrawalsValue,
                  withdrawalFrequency, rkWithdrawal);
        withdrawalCompounding(r);
        if (amountZero || countZero) {
            ++unknowns;
            markUnknown(r);
            // The kind records which field receives the solution. A later unknown overwrites an
            // earlier one, which does no harm because two of them end in the exception.
            if (countZero) {
                r.CountText = kUnknownText;
                appendText(_("The projected number of withdrawals is unknown..."));
                UnknownKind = EGoalUnknown::WithdrawalCount;
            } else {
                appendText(_("The periodic withdrawal amount is unknown..."));
                UnknownKind = EGoalUnknown::WithdrawalAmount;
            }
        }
        // Inflation raises the withdrawals in the same way as the yearly increase raises the
        // investments, but with the withdrawal frequency as the number of periods.
        if (p.oedEstimatedAnnualInflationRateValue > 0) {
            r.SpecialKind = skPercentStep;
            r.Special = PercentStep(p.oedEstimatedAnnualInflationRateValue, p.rbAdjustwithdrawalPeriodicallyValue,
                                    withdrawalPpy);
        }
        rounding = roLastPayment;
    }

    // With every other value given, a starting value of 0 is the one to find.
    if (unknowns == 0 && p.oedPVValue < 0.01L) {
        // Built by hand because AddGoalRow appends and copies the last row, which by now is a
        // withdrawal or a rate change.
        auto r = std::make_unique<TBufferInputClass>();
        r->Date = p.oedDepositsStartOnDateValue;
        r->RefreshDateText();
        r->Amount = static_cast<double>(p.oedPVValue);
        r->Count = 1;
        r->CountText = "1";
        r->PmtFreq = DepositFrequency;
        r->FrequencyIndex = DepositFrequency - 1;
        r->CmpFreq = SavingsCompounding;
        r->CompoundingInForce = SavingsCompounding;
        r->KindCode = rkDeposit;
        markUnknown(*r);
        // The starting value has to come first, ahead of the investments that begin on the same
        // day.
        Rows.Items.insert(Rows.Items.begin(), std::move(r));
        unknowns = 1;
        UnknownKind = EGoalUnknown::StartingValue;
    }

    // The engine solves for one value. Past this point there is at most one, and UnknownKind names
    // it.
    if (unknowns > 1)
        throw EGoalPlanningException(Message);

    // Turns the rows into the engine's inputs; it has to run after the last row is in place and
    // before Setup is given CashInputs.
    BuildCashInputs(Rows);
    TCash_Schedule_Normal engine;
    engine.RoundingOption = rounding;
    // A rate is searched on the balance after the last withdrawal. With the rows past an overdrawn balance
    // dropped, every trial rate at which the money runs out early ends on its first overdrawn row instead,
    // and the rate that leaves that row at 0 (the withdrawals cut short) passes for the answer. At the rate
    // found nothing is overdrawn, so keeping the rows changes no row of the schedule shown.
    const bool rateSought = UnknownKind == EGoalUnknown::SavingsRate || UnknownKind == EGoalUnknown::WithdrawalRate;
    engine.KeepOverpaidRows = rateSought;
    engine.Setup(&CashInputs, SavingsRateUnknown, Rate / 100, SavingsCompounding, 365, SavingsCompounding == 12);
    engine.YearLength = 365;
    engine.Calculate();

    // The engine has succeeded: from here the plan takes the result.
    const long double amount = engine.UnknownValue;
    const int count = engine.TotalPeriods;
    // Writes the solution into the field that was left open. Rates come from the engine as
    // fractions and are stored as percents, so 0.07 becomes 7.
    switch (UnknownKind) {
        case EGoalUnknown::SavingsRate: Plan.oedSavingRateOfReturnValue = static_cast<float>(engine.GetRate() * 100); break;
        case EGoalUnknown::StartingValue: Plan.oedPVValue = amount; break;
        case EGoalUnknown::DepositAmount: Plan.oedPeriodicDepositAmtValue = amount; break;
        case EGoalUnknown::DepositCount: Plan.oedNumberofDepositsValue = count; break;
        case EGoalUnknown::WithdrawalRate:
            Plan.oedWithdrawalRateofReturnValue = static_cast<float>(engine.SolvedEventRate * 100);
            break;
        case EGoalUnknown::WithdrawalAmount: Plan.oedPeriodicWithdrawalAmtValue = amount; break;
        case EGoalUnknown::WithdrawalCount:
            Plan.oedNumberofWithdrawalsValue = withdrawalPpy * p.oedWithdrawInterestOnlyValue + count;
            break;
        case EGoalUnknown::Nothing: break;
    }
    SolvedValue = amount;
    // Until here Rate held the savings rate as a percent; after a successful calculation it holds
    // the engine's fraction.
    Rate = static_cast<double>(engine.GetRate());
    SolvedCount = count;
    FinalBalance = engine.FinalBalance;
    RoundingMessage = ComposeRoundingMessage(rounding, FinalBalance, {});
    engine.GetTransactions(&ScheduleRows);
    // The labels follow the removal of empty rows, and the range is set last because its end
    // depends on how many rows are left.
    RelabelScheduleRows();
    ResetScheduleRange();
}

// ---------------------------------------------------------------------------------------------------------

void TbufGoalPlanning::relabel(std::vector<TTransactionClass*>& rows) const
{
    if (rows.empty())
        return;
    // The first row has a fixed label; the numbering starts with the row after it.
    rows[0]->PmtNoYr = "Init/01";
    // The labels count rows and not dates. While the kind stays the same, the twelve rows after
    // the first get year 1 and the next one year 2; a change of kind starts number and year again.
    int number = 1, year = 1, month = 1;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        TTransactionClass& row = *rows[i];
        const TTransactionClass& prev = *rows[i - 1];
        if (row.Kind != prev.Kind) {
            number = row.Kind == gekRateChange ? 0 : 1;
            year = 1;
        }
        row.PmtNoYr = TcalcDateMathEx::PmtNoYrLabel(number, year, '/', '0', true);
        if (++month == 13) {
            month = 1;
            ++year;
        }
        // A rate change is no payment, so the label just made for it is replaced by a word.
        if (row.Kind == gekRateChange)
            row.PmtNoYr = "Rate";
        ++number;
    }
}

// Removes the rows in which nothing happens and labels the rest. A row goes when it has no payment
// and the same balance as the last one kept; the first and the last row stay in any case.
void TbufGoalPlanning::RelabelScheduleRows()
{
    const int count = ScheduleRows.Count();
    if (count == 0)
        return;
    // A row where nothing happens compares with the last row kept: that is the row a removal would have
    // left before it, so one pass removes what repeated passes would.
    std::vector<int> removed;
    std::vector<TTransactionClass*> kept;
    kept.reserve(static_cast<std::size_t>(count));
    kept.push_back(ScheduleRows[0]);
    for (int i = 1; i < count; ++i) {
        TTransactionClass* row = ScheduleRows[i];
        // With balances 100, 100, 100 and 90 and no payment in the second and third rows, both are
        // compared with the first and removed.
        if (i < count - 1 && row->Balance == kept.back()->Balance && row->Payment == 0)
            removed.push_back(i);
        else
            kept.push_back(row);
    }
    // Deleted from the end backwards, so the positions still to be deleted do not shift. The
    // pointers in kept refer to rows that stay, and relabel can use them afterwards.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        ScheduleRows.Delete(*it);
    relabel(kept);
}

// Positions count from 1 here, unlike the range and the result of FirstWithdrawalRow, which count
// from 0. A position outside the rows gives null.
TTransactionClass* TbufGoalPlanning::ScheduleRow(int position) const
{
    return position >= 1 && position <= ScheduleRows.Count() ? ScheduleRows[position - 1] : nullptr;
}

// Returns -1 when the schedule has no withdrawal, so the caller has to test the result before
// using it as a position.
int TbufGoalPlanning::FirstWithdrawalRow() const
{
    for (int i = 0; i < ScheduleRows.Count(); ++i)
        if (ScheduleRows[i]->Kind == gekWithdrawal)
            return i;
    return -1;
}

// Both ends belong to the range. An empty schedule gives 0 to -1, so a loop from first to last
// does nothing.
void TbufGoalPlanning::ResetScheduleRange()
{
    RangeFirst = 0;
    RangeLast = ScheduleRows.Count() - 1;
}

// A binary search that relies on the rows being in date order. It gives the row count when all of
// them are earlier, so the result need not be a valid position.
int TbufGoalPlanning::firstRowOnOrAfter(TDateTime day) const
{
    int lo = 0, hi = ScheduleRows.Count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (std::floor(ScheduleRows[mid]->Date) < day)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Selects the twelve months from the given one. April 2024 covers the rows from 1 April 2024 to 31
// March 2025; the second search finds the first row past the year, and 1 is taken off to get the
// last one inside.
void TbufGoalPlanning::SetScheduleRangeForYear(int month, int year)
{
    month = std::clamp(month, 1, 12);
    const TDateTime start = DayOf(year, month, 1);
    const TDateTime end = DayOf(year + 1, month, 1);
    RangeFirst = firstRowOnOrAfter(start);
    RangeLast = firstRowOnOrAfter(end) - 1;
    // An empty plan year stays empty, its first position inside the rows.
    if (RangeLast < RangeFirst) {
        // With 10 rows and a year after the last of them, the searches give 10 and 9, which become
        // 9 and 8: still empty, but the first position can be used.
        RangeFirst = std::min(RangeFirst, std::max(ScheduleRows.Count() - 1, 0));
        RangeLast = RangeFirst - 1;
    }
}

// Borrows the range to find the rows of the plan year, writes the year it begins in into them, and
// puts the range back, so the selection on screen is not disturbed.
void TbufGoalPlanning::TagPlanYear(int month, int year)
{
    const int first = RangeFirst, last = RangeLast;
    SetScheduleRangeForYear(month, year);
    for (int i = RangeFirst; i <= RangeLast; ++i)
        ScheduleRows[i]->Extra32 = year;
    RangeFirst = first;
    RangeLast = last;
}

// A tab carries the year in which its plan year ends, and the plan year begins in the month after
// the start month. For a March start, tab 2025 gives April 2024; for a December start it gives
// January 2025.
void TbufGoalPlanning::PlanYearOfTab(int startMonth, int tabYear, int& month, int& year)
{
    month = startMonth % 12 + 1;
    year = month > 1 ? tabYear - 1 : tabYear;
}

// Lists the years of the investments and then those of the withdrawals, each by the year it ends
// in, with no gap inside either part.
std::vector<int> TbufGoalPlanning::PlanYearTabs() const
{
    std::vector<int> tabs;
    const int count = ScheduleRows.Count();
    // No tabs without rows, nor for a schedule that does not begin with a deposit.
    if (count == 0 || ScheduleRows[0]->Kind != gekDeposit)
        return tabs;
    const int startMonth = Civil(Plan.oedDepositsStartOnDateValue).month;
    // Ends on the last row of the unbroken run of deposits at the beginning; whatever comes after
    // it belongs to the second part.
    int lastDeposit = 0;
    while (lastDeposit + 1 < count && ScheduleRows[lastDeposit + 1]->Kind == gekDeposit)
        ++lastDeposit;
    const int y0 = Civil(Plan.oedDepositsStartOnDateValue).year;
    const int y1 = PlanYearEnd(ScheduleRows[lastDeposit]->Date, startMonth);
    for (int y = y0; y <= y1; ++y)
        tabs.push_back(y);
    // The year in which the phases meet can appear twice. For a March start, a last investment in
    // February 2044 and a first withdrawal in March 2044 both fall into 2044, once for each part.
    if (lastDeposit + 1 < count) {
        const int y2 = PlanYearEnd(ScheduleRows[lastDeposit + 1]->Date, startMonth);
        const int y3 = PlanYearEnd(ScheduleRows[count - 1]->Date, startMonth);
        for (int y = y2; y <= y3; ++y)
            tabs.push_back(y);
    }
    return tabs;
}

// Tags the rows of each tab with the year its plan year begins in. A year listed twice tags the
// same rows with the same value, so the repetition changes nothing.
void TbufGoalPlanning::AssignPlanYears()
{
    PlanYearStartMonth = Civil(Plan.oedDepositsStartOnDateValue).month;
    for (int tab : PlanYearTabs()) {
        int month = 0, year = 0;
        PlanYearOfTab(PlanYearStartMonth, tab, month, year);
        TagPlanYear(month, year);
    }
}

// Copies the schedule into the document's row type by value, in the order shown, so later changes
// to ScheduleRows do not reach the result. The labels must be in place before the call.
TGoalPlanRows TbufGoalPlanning::DocumentRows() const
{
    TGoalPlanRows rows;
    rows.reserve(static_cast<std::size_t>(ScheduleRows.Count()));
    for (int i = 0; i < ScheduleRows.Count(); ++i) {
        const TTransactionClass& t = *ScheduleRows[i];
        TGoalPlanRow r;
        r.dTransDate = t.Date;
        r.Event = t.Kind;
        r.fltAdvance = t.Advance;
        r.fltBalance = t.Balance;
        r.fltInterestAccrued = t.InterestAccrued;
        r.fltNetChange = t.NetChange;
        r.fltPmt = t.Payment;
        r.fltPrincipalBalance = t.PrincipalBalance;
        r.fltPrincipalPaid = t.Principal;
        r.fltRunningInterestAccrued = t.TotalInterest;
        r.fltRunningPmt = t.TotalPayments;
        r.fltRunningPrincipalPaid = t.TotalPrincipal;
        r.iTransNo = t.RowIndex;
        r.sRate = t.AnnualRate;
        r.strPmtNoYr = t.PmtNoYr;
        rows.push_back(std::move(r));
    }
    return rows;
}

// The largest value the field can show: 3 digits and 2 decimals give 1000 - 0.01 = 999.99.
long double TGoalInputShape::Largest() const { return std::pow(10.0L, digits) - std::pow(10.0L, -decimals); }

namespace {

// Within the shape, a float's nearest value to the edge included.
bool WithinShape(long double v, const TGoalInputShape& shape)
{
    // Half a unit of the last decimal is added to the limit, so a float that holds 999.99 slightly
    // too high still passes while 1000 does not.
    const long double edge = shape.Largest() + std::pow(10.0L, -shape.decimals) / 2;
    return std::isfinite(v) && v < edge && (shape.negatives ? v > -edge : v >= 0);
}

// What the calculation takes beyond what a plan holds: a rate or an increase of -100 % or less compounds
// nothing, and every count becomes a number of schedule rows.
bool GoalPlanCalculable(const TAdvGoalPlanningTransferClass& p)
{
    // At -100 % the growth factor would be 0 and below that negative, so the limit itself is
    // excluded.
    auto percent = [](float v) { return v > -100; };
    auto count = [](std::int32_t v) { return v <= kMaxRowCount; };
    // The general check runs first, so these limits narrow a plan that is already known to hold
    // finite and sensible values.
    return GoalPlanValuesInRange(p) && percent(p.oedAvgDepositIncreaseValue) &&
           percent(p.oedEstimatedAnnualInflationRateValue) && percent(p.oedSavingRateOfReturnValue) &&
           percent(p.oedWithdrawalRateofReturnValue) && count(p.oedWithdrawInterestOnlyValue) &&
           count(p.oedYearsUntilWithdrawalStartsValue) && count(p.oedNumberofWithdrawalsValue) &&
           count(p.oedNumberofDepositsValue);
}

}  // namespace

// Tells whether a plan can be held at all, entered or solved. Calculate asks for more through
// GoalPlanCalculable, which begins with this test.
bool GoalPlanValuesInRange(const TAdvGoalPlanningTransferClass& p)
{
    // A solved amount may go past its field's digits: the document keeps it as the record does.
    auto finite = [](long double v) { return std::isfinite(v) && std::fabs(v) < 1e15L; };
    auto percent = [](float v, const TGoalInputShape& shape) { return WithinShape(v, shape); };
    // The size is the number of choices, so the last valid index is one less.
    auto index = [](std::int32_t v, int size) { return v >= 0 && v < size; };
    // Accepts days from 1900 to the end of 9999; the upper limit is the first day that no longer
    // fits a four-digit year.
    auto date = [](TDateTime d) { return std::isfinite(d) && d >= DayOf(1900, 1, 1) && d < DayOf(10000, 1, 1); };
    // A solved count may be larger than its field: up to the rows a schedule holds.
    auto count = [](std::int32_t v, const TGoalInputShape& shape) { return WithinShape(v, shape) || (v >= 0 && v <= 2 * kMaxRowCount); };
    // Two choices for the yes and no boxes, 11 for the frequencies, which Calculate turns into
    // codes 1 to 11, and 13 for the compounding codes 0 to 12. These sizes have to follow the name
    // lists if those change.
    return finite(p.oedPVValue) && finite(p.oedPeriodicDepositAmtValue) && finite(p.oedPeriodicWithdrawalAmtValue) &&
           percent(p.oedAvgDepositIncreaseValue, kGoalPercentShape) &&
           percent(p.oedEstimatedAnnualInflationRateValue, kGoalPercentShape) &&
           percent(p.oedSavingRateOfReturnValue, kGoalRateShape) &&
           percent(p.oedWithdrawalRateofReturnValue, kGoalRateShape) &&
           index(p.cbxAfterInterestOnlyWithdrawalsXferIndex, 2) && index(p.cbxInvestUntilWithdrawalXferIndex, 2) &&
           index(p.cbxWithDrawalXferIndex, 11) && index(p.cbxDepositXferIndex, 11) &&
           index(p.cbxCmpWithdrawalXferIndex, 13) && index(p.cbxSavingsCmpPYRXferIndex, 13) &&
           date(p.oedWithdrawalStartDateValue) && date(p.oedDepositsStartOnDateValue) &&
           count(p.oedWithdrawInterestOnlyValue, kGoalYearsShape) &&
           count(p.oedYearsUntilWithdrawalStartsValue, kGoalYearsShape) &&
           count(p.oedNumberofWithdrawalsValue, kGoalCountShape) && count(p.oedNumberofDepositsValue, kGoalCountShape);
}
