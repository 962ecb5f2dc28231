/*
 * Edits one schedule line at a time on a private copy of the caller's list. SetUp copies the lines
 * and LoadRow fills the derived class's Record from one of them; a step calls Leave, which stores
 * the Record and may insert a rate-change line, and then loads the next line. CopyBack hands the
 * copy over without storing the Record, so Leave has to be called first. The derived classes
 * choose the line type and the columns.
 */
#include "calculators/series/series_details.h"

#include <algorithm>
#include <cmath>

#include "core/date_math.h"
#include "platform/intl.h"

namespace {

// The label a line keeps: what was typed, cut to its field, or the line's own when the period was cleared
// (a document cannot hold a line without one, and would not open again).
std::string PeriodLabel(const std::string& typed, const std::string& kept)
{
    if (typed.find_first_not_of(" \t") == std::string::npos)
        return kept;
    return typed.substr(0, 7);
}

// In percentage points. It also absorbs the rounding of a rate that went through the Record's
// float: 7.1 comes back as about 7.0999999.
constexpr double kRateChangeThreshold = 0.0001;

TDateTime Day(TDateTime d) { return std::floor(d); }

}  // namespace

TbufSeriesCFDetail::~TbufSeriesCFDetail() = default;

// Both checks come before any member is set, so a failure there changes nothing. source_ is only
// borrowed: the caller's list must live until CopyBack.
void TbufSeriesCFDetail::SetUp(TTransactionsList* lines, int index, int periodsPerYear)
{
    if (!lines) RaiseCashScheduleError(1003);
    if (lines->Count() == 0) RaiseCashScheduleError(1032);
    source_ = lines;
    lines_ = NewList();
    for (int i = 0; i < lines->Count(); ++i) lines_->Add(NewLine((*lines)[i]));
    periodsPerYear_ = periodsPerYear;
    LoadRow(index);
}

// Overwrites the Record without storing it, which is why the steps call Leave first. startRate_
// keeps the rate as loaded, for ApplyRateChange to compare with.
void TbufSeriesCFDetail::LoadRow(int index)
{
    if (index < 0 || index >= LineCount()) RaiseCashScheduleError(1033);
    current_ = index;
    startRate_ = static_cast<double>(Line(index).AnnualRate);
    ReadLine(index);
}

void TbufSeriesCFDetail::Leave()
{
    if (current_ < 0 || current_ >= LineCount()) return;
    // Stored first, because ApplyRateChange copies the shown line's date, which may just have been
    // edited.
    StoreRow();
    if (HasRate()) ApplyRateChange();
}

void TbufSeriesCFDetail::ApplyRateChange()
{
    const double rate = RecordRate();
    TTransactionClass& shown = Line(current_);
    if (std::fabs(rate - startRate_) <= kRateChangeThreshold || shown.Kind == ckRateChange) return;
    auto change = NewLine(nullptr);
    change->RowIndex = static_cast<std::int16_t>(shown.RowIndex + 1);
    change->PmtNoYr = std::to_string(change->RowIndex);
    change->Date = Day(shown.Date);
    change->Kind = ckRateChange;
    change->PmtFreq = shown.PmtFreq;
    change->CmpFreq = shown.CmpFreq;
    change->AnnualRate = rate;
    SetLineAmount(*change, rate);
    lines_->Insert(current_ + 1, std::move(change));
    for (int j = current_ + 2; j < LineCount() && Line(j).Kind != ckRateChange; ++j) Line(j).AnnualRate = rate;
    startRate_ = rate;  // leaving the same line again finds no change
}

// step must be 1 or -1, as 0 would never leave the shown line. The earlier date is passed first,
// since walking back meets older ones. From 15 March 2024 a monthly schedule skips 15 February
// 2025 and stops at 15 March 2025.
int TbufSeriesCFDetail::YearAway(int step) const
{
    const TDateTime from = Day(Line(current_).Date);
    for (int i = current_ + step; i >= 0 && i < LineCount(); i += step) {
        const TDateTime to = Day(Line(i).Date);
        std::uint16_t years = 0, months = 0, days = 0;
        TcalcDateMathEx::YearsMonthsDaysBetween(std::min(from, to), std::max(from, to), years, months, days);
        if (years >= 1) return i;
    }
    return -1;
}

void TbufSeriesCFDetail::StepBack(bool byYear)
{
    Leave();
    int next = current_;
    if (byYear) {
        if (const int i = YearAway(-1); i >= 0) next = i;
    } else if (current_ > 0) {
        next = current_ - 1;
    } else if (Wraps()) {
        next = LineCount() - 1;
    }
    LoadRow(next);
}

void TbufSeriesCFDetail::StepForward(bool byYear)
{
    // Leave may add a line, so the count is read after it. On the last of 12 lines, index 11, a
    // changed rate adds index 12, and Next goes there instead of wrapping to 0.
    Leave();
    int next = current_;
    if (byYear) {
        if (const int i = YearAway(1); i >= 0) next = i;
    } else if (current_ < LineCount() - 1) {
        next = current_ + 1;
    } else if (Wraps()) {
        next = 0;
    }
    LoadRow(next);
}

// Each amount grows from the one before: 100 at 0.05 gives 100, 105, 110.25. A from above to
// writes nothing.
void TbufSeriesCFDetail::CopyAmountRange(int from, int to, double growthPerPeriod, double amount)
{
    if (to > LineCount() || from < 1) RaiseCashScheduleError(1033);
    long double a = amount;
    for (int p = from; p <= to; ++p) {
        SetLineAmount(Line(p - 1), a);
        // The Record has to follow, or the next Leave would write its old amount over the new one.
        if (p - 1 == current_) ShowAmount(a);
        a += a * growthPerPeriod;
    }
}

void TbufSeriesCFDetail::CopyBack()
{
    if (!source_) RaiseCashScheduleError(1003);
    // The list is refilled with new copies, so inserted rate-change lines arrive too and lines_
    // stays intact.
    source_->Clear();
    for (int i = 0; i < LineCount(); ++i) source_->Add(NewLine(&Line(i)));
}

// ---- future value ----

TbufFVCFDetail::TbufFVCFDetail()
{
    Record.Captions = {_("Period:"),         _("Date:"),          _("&Amount?:"),
                       _("Interest:"),       _("&Rate?:"),        _("Running Amount:"),
                       _("Running Interest:"), _("Future Value:"), _("Tax:"),
                       _("Lost Purchasing Power:"), _("Real Future Value: ")};
}

std::unique_ptr<TTransactionsList> TbufFVCFDetail::NewList() const { return std::make_unique<TTaxTransactionsList>(); }

// source is null when ApplyRateChange asks for a blank line. Every line of the copy comes from
// here, which the unchecked casts in ReadLine and StoreRow rely on.
std::unique_ptr<TTransactionClass> TbufFVCFDetail::NewLine(const TTransactionClass* source) const
{
    return std::make_unique<TTaxTransactionClass>(source);
}

void TbufFVCFDetail::ReadLine(int index)
{
    const auto& l = static_cast<const TTaxTransactionClass&>(Line(index));
    Record.Date = Day(l.Date);
    Record.Amount = l.Advance;
    Record.Period = l.PmtNoYr;
    Record.Interest = l.InterestAccrued;
    Record.Rate = static_cast<float>(l.AnnualRate);
    Record.RunningAmount = l.TotalAdvances;
    Record.RunningInterest = l.TotalInterest;
    Record.FutureValue = l.Balance;
    Record.Tax = l.Tax;
    Record.LostPurchasingPower = l.InflationLoss;
    Record.RealFutureValue = l.InflatedBalance;
}

void TbufFVCFDetail::StoreRow()
{
    auto& l = static_cast<TTaxTransactionClass&>(Line(current_));
    l.Date = Day(Record.Date);
    l.Advance = Record.Amount;
    l.PmtNoYr = PeriodLabel(Record.Period, l.PmtNoYr);
    l.InterestAccrued = Record.Interest;
    l.TotalAdvances = static_cast<double>(Record.RunningAmount);
    l.TotalInterest = static_cast<double>(Record.RunningInterest);
    l.Balance = Record.FutureValue;
    l.Tax = static_cast<double>(Record.Tax);
    l.InflationLoss = static_cast<double>(Record.LostPurchasingPower);
    l.InflatedBalance = static_cast<double>(Record.RealFutureValue);
    // On other lines the edited rate is not stored here; ApplyRateChange puts it on a line of its
    // own.
    if (l.Kind == ckRateChange) l.AnnualRate = Record.Rate;
}

// ---- annuity ----

TbufAnnuityCFDetail::TbufAnnuityCFDetail()
{
    Record.Captions = {_("Period:"),   _("Date:"),   _("Withdrawal?:"),       _("Interest:"),
                       _("&Rate?:"),   _("Running Withdrawal:"), _("Running Interest:"), _("Balance:")};
}

std::unique_ptr<TTransactionsList> TbufAnnuityCFDetail::NewList() const { return std::make_unique<TTaxTransactionsList>(); }

// The window's annuity lines are taxed lines: the copies keep their kind.
std::unique_ptr<TTransactionClass> TbufAnnuityCFDetail::NewLine(const TTransactionClass* source) const
{
    return std::make_unique<TTaxTransactionClass>(source);
}

void TbufAnnuityCFDetail::ReadLine(int index)
{
    const TTransactionClass& l = Line(index);
    Record.Date = Day(l.Date);
    Record.Withdrawal = l.Payment;
    Record.Period = l.PmtNoYr;
    Record.Interest = l.InterestAccrued;
    Record.Rate = static_cast<float>(l.AnnualRate);
    long double running = 0;
    for (int i = 1; i <= index; ++i) running += Line(i).Payment;
    Record.RunningWithdrawal = running;
    Record.RunningInterest = l.TotalInterest;
    Record.Balance = l.Balance;
}

void TbufAnnuityCFDetail::StoreRow()
{
    TTransactionClass& l = Line(current_);
    l.Date = Day(Record.Date);
    l.Payment = Record.Withdrawal;
    l.PmtNoYr = PeriodLabel(Record.Period, l.PmtNoYr);
    if (l.Kind == ckRateChange) l.AnnualRate = Record.Rate;
    l.TotalPayments = static_cast<double>(Record.RunningWithdrawal);
    l.TotalInterest = static_cast<double>(Record.RunningInterest);
    l.Balance = Record.Balance;
}

// With 12 lines, from may be 1 to 10 and to 2 to 11, so the last line is not written; fewer than
// three lines always fail. A from of 1 is raised to 2 with the amount ungrown: 1 to 4 with 100 at
// 0.1 puts 100, 110 and 121 on positions 2 to 4.
bool TbufAnnuityCFDetail::CopyAmountRangeChecked(int from, int to, double growthPerPeriod, double amount)
{
    const int n = LineCount();
    if (from < 1 || from > n - 2 || to < 2 || to > n - 1 || from >= to) return false;
    // The opening line is the starting balance: a withdrawal copied there would turn it negative.
    CopyAmountRange(std::max(from, 2), to, growthPerPeriod, amount);
    return true;
}

// ---- present value of a series ----

TbufPVCFDetail::TbufPVCFDetail()
{
    Record.Captions = {_("Period:"), _("Date:"), _("&Amount?:"), _("Running Amount:"), _("Running PV:"),
                       _("Present &Value:")};
}

std::unique_ptr<TTransactionsList> TbufPVCFDetail::NewList() const { return std::make_unique<TTransactionsList>(); }

std::unique_ptr<TTransactionClass> TbufPVCFDetail::NewLine(const TTransactionClass* source) const
{
    return std::make_unique<TTransactionClass>(source);
}

// Each line shows its own present value and the running sum of them through it (the line's net-change
// column holds its present value).
void TbufPVCFDetail::ReadLine(int index)
{
    const TTransactionClass& l = Line(index);
    Record.Date = Day(l.Date);
    Record.Amount = l.Advance;
    Record.Period = l.PmtNoYr;
    long double running = 0, runningPV = 0;
    for (int i = 1; i <= index; ++i) {
        running += Line(i).Advance;
        runningPV += Line(i).NetChange;
    }
    Record.RunningAmount = running;
    Record.PresentValue = index >= 1 ? l.NetChange : 0;
    Record.RunningPV = index >= 1 ? runningPV : 0;
}

void TbufPVCFDetail::StoreRow()
{
    TTransactionClass& l = Line(current_);
    l.Date = Day(Record.Date);
    l.Advance = Record.Amount;
    l.PmtNoYr = PeriodLabel(Record.Period, l.PmtNoYr);
}

void TbufPVCFDetail::CopyBack()
{
    if (!source_) RaiseCashScheduleError(1003);
    // This dialog has no rate, so no lines are inserted and the counts match unless the caller's
    // list has changed since SetUp; the smaller one keeps both indexes in range.
    const int n = std::min(source_->Count(), LineCount());
    for (int i = 0; i < n; ++i) {
        (*source_)[i]->Advance = Line(i).Advance;
        (*source_)[i]->Date = Day(Line(i).Date);
    }
}
