/*
 * Turns a calculated schedule into printable rows with quarter, year and grand totals, and gathers
 * the same document's data for export. For the report, BuildReport resets the state, sets titles
 * and fonts, drops rows outside the date range and then calls AddScheduleLine until the
 * transactions are used up. Each call formats one row, adds its amounts to the running sums and
 * closes the periods that end there. The export side takes a snapshot with CopyFrom, and its range
 * filter is a separate call. Both sides share the amount formatter, the range filter and the
 * copied input lines that a transaction's InputRow points to, counted from 1.
 */
#include "cashflow/qledger_report_classes.h"

#include <charconv>
#include <cmath>

#include "core/date_math.h"
#include "core/masks_unit.h"
#include "core/finance_equations.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace text = platform::text;

// Only the two masks named here get the fast path in operator(); for others decimals_ is -1 and
// each nonzero amount goes to the general formatter. The body reads mask_ because mask has already
// been moved from.
TAmountText::TAmountText(std::string mask) : mask_(std::move(mask)) {
    decimals_ = mask_ == "###,###,##0.00" ? 2 : mask_ == "###,###,##0" ? 0 : -1;
    zero_ = text::formatFloat(mask_, 0);
}

// Formats from the 15 significant digits of the value and falls back to the general formatter
// wherever that could give another result. An example with two decimals: 1234567.891 gives the
// digits 123456789100000 and point 7, so cut is 9, the kept digits are 123456789 and the text is
// 1,234,567.89 with comma and point as separators.
std::string TAmountText::operator()(long double value) const {
    if (value == 0) return zero_;
    const long double a = std::fabs(value);
    // Amounts below 1 would need leading zeros, and from 1e12 on the 15 digits no longer cover the
    // cents with one to spare for rounding. The condition is written as a negation so that NaN,
    // which fails both comparisons, also goes to the formatter.
    if (decimals_ < 0 || !(a >= 1 && a < 1e12L)) return text::formatFloat(mask_, value);
    // The formatter rounds the value's 15-digit text half away from zero. The double's 15-digit text can
    // differ from the extended value's by one in the last digit, which matters only when the digits
    // after the kept ones read 500... or 499...: those go to the formatter.
    char buf[40];
    // Scientific notation with 14 decimals has a fixed shape: one digit, the point, 14 digits,
    // then e and a signed exponent. That is why the digits are at positions 0 and 2 to 15 and the
    // exponent starts at 17. to_chars ignores the locale, so the point is one character in a known
    // place.
    const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(a), std::chars_format::scientific, 14).ptr;
    std::string digits;
    digits.reserve(15);
    digits += buf[0];
    digits.append(buf + 2, buf + 16);
    const int point = std::atoi(std::string(buf + 17, end).c_str()) + 1;  // digits before the decimal point
    const int cut = point + decimals_;
    // A value just under 1e12 can round up to 1e12 in the 15 digits, which makes point 13 and cut
    // 15 with two decimals. No digit would then be left to round by, and rest[0] below would read
    // past the end.
    if (point < 1 || cut >= 15) return text::formatFloat(mask_, value);
    const std::string_view rest(digits.data() + cut, digits.size() - static_cast<std::size_t>(cut));
    // An exact tie, such as 2.675 with rest 500000000000, is left to the formatter. The search
    // from position 1 also covers a rest that is the single digit 5.
    if (rest.find_first_not_of('0', 1) == std::string_view::npos && rest[0] == '5') return text::formatFloat(mask_, value);
    if (rest[0] == '4' && rest.find_first_not_of('9', 1) == std::string_view::npos) return text::formatFloat(mask_, value);
    std::string kept = digits.substr(0, static_cast<std::size_t>(cut));
    int whole = point;
    if (rest[0] >= '5') {
        // Carries the rounding to the left through the nines. If all digits were nines a 1 is put
        // in front and the whole part grows by one: 999.996 keeps 99999, becomes 100000 with whole
        // 4, and prints as 1,000.00.
        int i = cut - 1;
        for (; i >= 0 && kept[static_cast<std::size_t>(i)] == '9'; --i) kept[static_cast<std::size_t>(i)] = '0';
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            ++whole;
        } else {
            ++kept[static_cast<std::size_t>(i)];
        }
    }
    const text::FormatSettings& s = text::current();
    std::string out;
    out.reserve(24);
    if (value < 0) out += '-';
    for (int i = 0; i < whole; ++i) {
        // A separator goes in when the number of digits still to come is a multiple of three, but
        // not before the first digit.
        if (i > 0 && (whole - i) % 3 == 0) out += s.thousandSeparator;
        out += kept[static_cast<std::size_t>(i)];
    }
    if (decimals_ > 0) {
        out += s.decimalSeparator;
        out.append(kept, static_cast<std::size_t>(whole), static_cast<std::size_t>(decimals_));
    }
    return out;
}

// The texts are assigned one by one after construction. A new text field that the constructor does
// not take over needs a line here as well, or the copies would lack it.
std::unique_ptr<TReportBufferInputClass> CopyReportLine(const TReportBufferInputClass& line) {
    auto copy = std::make_unique<TReportBufferInputClass>(&line);
    copy->PointsText = line.PointsText;
    copy->PrepaidDaysText = line.PrepaidDaysText;
    copy->OtherChargesText = line.OtherChargesText;
    copy->PointsAmountText = line.PointsAmountText;
    copy->PrepaidInterestText = line.PrepaidInterestText;
    copy->OtherChargesAmountText = line.OtherChargesAmountText;
    copy->SeriesLabel1 = line.SeriesLabel1;
    copy->SeriesLabel2 = line.SeriesLabel2;
    copy->SeriesLabel3 = line.SeriesLabel3;
    copy->SeriesValue1 = line.SeriesValue1;
    copy->SeriesValue2 = line.SeriesValue2;
    copy->SeriesValue3 = line.SeriesValue3;
    copy->AmountDisplay = line.AmountDisplay;
    copy->DetailText = line.DetailText;
    return copy;
}

// The document builds its lines in its own MoneyFormat, so the report's format is put in for the
// build and the old one restored afterwards. The result holds copies, so a later rebuild of the
// document's lines does not change them.
std::vector<std::unique_ptr<TReportBufferInputClass>> CopyReportLines(TbufQLedger& doc, const std::string& amountFormat) {
    const std::string money = doc.MoneyFormat;
    doc.MoneyFormat = amountFormat;
    doc.BuildReportLines();
    doc.MoneyFormat = money;
    std::vector<std::unique_ptr<TReportBufferInputClass>> copies;
    copies.reserve(doc.ReportLines.size());
    for (const auto& line : doc.ReportLines) copies.push_back(CopyReportLine(*line));
    return copies;
}

// These masks must stay spelled exactly as in the TAmountText constructor, or the amounts would
// leave its fast path.
std::string ReportAmountFormat(const TbufQLedger& doc) { return doc.WholeDollar ? "###,###,##0" : "###,###,##0.00"; }

namespace {

// Height is negative by the Windows font convention, where that means the height of the characters
// and not of the cell. 12 points at 96 pixels per inch give -16; a missing resolution counts as
// 96.
void SetSize(TReportFontRec& font, int points) {
    font.Size = points;
    font.Height = -static_cast<int>(std::lround(points * (font.PixelsPerInch > 0 ? font.PixelsPerInch : 96) / 72.0));
}

void Regular(TReportFontRec& font, int points) {
    font.Bold = font.Italic = font.Underline = font.StrikeOut = false;
    SetSize(font, points);
}

}  // namespace

bool IsNumberedCode(int code) { return code == 9 || code == 11 || code == 13 || code == 15; }

// Uses the formatter that BuildReport prepared, so a changed AmountFormat takes effect at the next
// BuildReport and not at once.
std::string TAmortScheduleReportClass::Amount(long double value) const { return amounts_(value); }

// Sizes are set outright and not lowered step by step, so a repeated call with the same attempt
// gives the same fonts. Each further attempt makes the middle group of layouts one point smaller;
// the widest group has its fixed size, and the remaining layouts only cap three fonts at 16
// points.
void TAmortScheduleReportClass::AdjustReportFonts(int attempt) {
    TReportFontRec* all[] = {&HeaderFont, &FooterFont, &LabelFont, &TitlesFont, &BodyFont, &TotalsFont};
    if (LayoutCode >= 9 && LayoutCode <= 11) {
        for (TReportFontRec* f : all) Regular(*f, WidestFontSize);
    } else if ((LayoutCode >= 2 && LayoutCode <= 5) || LayoutCode == 7 || LayoutCode == 8) {
        for (TReportFontRec* f : all) Regular(*f, WideFontSize - attempt);
    } else {
        for (TReportFontRec* f : {&BodyFont, &TitlesFont, &TotalsFont})
            if (f->Size > 16) SetSize(*f, 16);
    }
}

void TAmortScheduleReportClass::SetupColumnTitles() {
    AdjustReportFonts(Attempt);
    if (HeaderAlignment <= 2) HeaderAlignCode = HeaderAlignment;
    if (FooterAlignment <= 2) FooterAlignCode = FooterAlignment;
    // The remainder is the index of the last event column, and codes 6 to 11 repeat 0 to 5 with
    // the accrual columns added. Layout 8, for example, gives m = 2: three event columns plus
    // accruals.
    const int m = LayoutCode % 6;
    for (int k = 1; k <= 6; ++k) EventTitleShown[k - 1] = m >= k - 1;
    if (LayoutCode <= 11) {
        const bool accrual = LayoutCode >= 6;
        AccrualTitleShown.fill(accrual);
        BalanceTitleShown.fill(true);
        InterestTitle = _("Interest");
        PrincipalTitle = BalanceChangeTitle;
        BalanceTitle = accrual ? _("Total") : _("Balance");
        if (accrual) {
            IntAccTitleA = _("Interest");
            IntAccTitleB = _("Accrued");
            IntPaidTitleA = _("Interest");
            IntPaidTitleB = _("Paid");
            PrnPaidTitleA = _("Principal");
            PrnPaidTitleB = _("Paid");
        }
        for (int k = 0; k <= m; ++k) TypeTitles[static_cast<std::size_t>(k)] = EventColumnTitles[static_cast<std::size_t>(k)];
    }
    // Must come after the loop above, since it replaces the first two titles that the loop has
    // just set.
    if (CombineColumns && (CashFlowKind == 3 || CashFlowKind == 4)) {
        const TEventNames& names = CashFlowKind == 3 ? UserLoanPmtStrs : UserDepositWithdrawStrs;
        TypeTitles[0] = names[0];
        TypeTitles[1] = names[1];
    }
}

// Removes the rows from Transactions itself, so a wider range afterwards needs the list to be
// filled again.
void TAmortScheduleReportClass::ApplyReportRange() {
    if (ReportRange) FilterRowsToRange(Transactions, ReportStartDate, ReportEndDate);
}

// Clears what a previous build left behind, because the sums and counters are members that
// AddScheduleLine carries from row to row. The range is applied before the first row is made, so
// payment numbers and totals cover the rows in range only.
void TAmortScheduleReportClass::BeginBuild() {
    Lines.clear();
    nextIndex_ = 1;
    nonPaymentCount_ = 0;
    quarterBreak_ = yearBreak_ = false;
    qtr_.fill(0);
    yr_.fill(0);
    grand_.fill(0);
    SetupColumnTitles();
    ApplyReportRange();
    std::string description;
    ComputeMethodDescription(ComputeMethod, CanadianBasis, CanadianOddDays, description, YearLength);
    ScheduleTitle = std::string(_("AMORTIZATION SCHEDULE")) + " - " + description;
    switch (ComputeMethod) {
        case 0: case 3: CompoundingLabel = std::string(_("Compound Period")) + "..........  :   "; break;
        case 1: CompoundingLabel = std::string(_("Rate Period")) + "..............  :   "; break;
        case 2: CompoundingLabel = std::string(_("Interval")) + ".................  :   "; break;
        default: CompoundingLabel.clear(); break;
    }
    NominalRateLabel = std::string(_("Nominal Annual Rate")) + ".....  :   ";
    EffectiveRateLabel = std::string(_("Effective Annual Rate")) + "....  :   ";
    PeriodicRateLabel = std::string(_("Periodic Rate")) + ".................  :   ";
    DailyRateLabel = std::string(_("Daily Rate:")) + "......................  :   ";
    QtrTotalsOnlyShown = QtrTotals && TotalsOnly;
    YearTotalsOnlyShown = YearTotals && TotalsOnly;
    AccrualQtrTotalsShown = LayoutCode >= 6 && QtrTotalsOnlyShown;
    AccrualYearTotalsShown = LayoutCode >= 6 && YearTotalsOnlyShown;
    switch (ComputeMethod) {
        case 0: case 3: RateChangeCaption = _("Compounding"); break;
        case 1: RateChangeCaption = _("Rate Period"); break;
        case 2: RateChangeCaption = _("Interval"); break;
        default: break;
    }
}

// The loop tests nextIndex_ and not a row count, because AddScheduleLine runs twice for a rate
// change and moves on only the second time.
void TAmortScheduleReportClass::BuildReport() {
    if (amounts_.Mask() != AmountFormat) amounts_ = TAmountText(AmountFormat);
    BeginBuild();
    SetupColumnTitles();
    ApplyReportRange();
    while (Transactions.Count() >= nextIndex_) AddScheduleLine(true);
}

// An ordinary row (phase 0) shows events and balances, the first row of a rate change only
// balances, and the second neither, as it holds just the description.
void TAmortScheduleReportClass::SetRowFlags() {
    const int m = LayoutCode % 6;
    for (int k = 1; k <= 6; ++k) EventValueShown[k - 1] = ratePhase_ == 0 && m >= k - 1;
    BalanceValueShown.fill(ratePhase_ < 2);
    if (LayoutCode <= 5)
        AccrualValueShown.fill(false);
    else if (LayoutCode <= 11)
        AccrualValueShown.fill(ratePhase_ < 2);
}

void TAmortScheduleReportClass::SetTotalFlags() {
    const int m = LayoutCode % 6;
    for (int k = 1; k <= 6; ++k) {
        const bool in = m >= k - 1;
        // The order inside the braces is grand, year, quarter.
        EventTotalShown[k - 1] = {in && GrandTotals, in && YearTotals, in && QtrTotals};
    }
}

// Amounts are rounded to cents before adding, so that a total equals the sum of the printed cents:
// twice 10.004 gives 20.00, not 20.01. With whole-dollar printing the cents still count, so two
// amounts of 10.40 print as 10 each and their total as 21.
void TAmortScheduleReportClass::Accumulate(int slot, long double amount) {
    const long double cents = RoundToDecimals(-2, amount);
    const auto i = static_cast<std::size_t>(slot);
    qtr_[i] += cents;
    yr_[i] += cents;
    grand_[i] += cents;
}

// Needs periodMonth_, which AddScheduleLine sets from the same transaction. The event columns
// print sums, but the total column prints the balance at the period's end. Clearing qtr_ starts
// the next quarter, so a second call for the same period would print zeros.
void TAmortScheduleReportClass::CloseQuarter(TScheduleClass& row, const TTransactionClass& t) {
    const int q = FiscalQuarterOfMonth(periodMonth_, FiscalYearEnd);
    row.dQtrNo = FiscalQuarterCaption(q) + " : ";
    row.dQtrN = q;
    for (std::size_t k = 0; k < 6; ++k) row.dTypeQtr[k] = Amount(qtr_[k]);
    if (LayoutCode <= 5) {
        row.dInterestQtr = Amount(qtr_[kInterest]);
        row.dPrincipalQtr = Amount(qtr_[kPrincipal]);
    } else {
        row.dInterestQtr = Amount(qtr_[kIntAcc]);
        row.dPrincipalQtr = Amount(qtr_[kPrinPaid]);
        row.dIntPaidQtr = Amount(qtr_[kIntPaid]);
        // These two stand under the unpaid-interest and principal-balance columns: the balances at the
        // period's end, not the last row's interest and principal paid.
        row.dIntAccQtr = Amount(t.UnpaidInterest);
        row.dPrinPaidQtr = Amount(t.PrincipalBalance);
    }
    row.dTotalQtr = Amount(t.Balance);
    qtr_.fill(0);
}

// The caller must have set row.dYrN first, since the caption is made from it. Clearing yr_ leaves
// the quarter and grand sums as they are.
void TAmortScheduleReportClass::CloseYear(TScheduleClass& row, const TTransactionClass& t) {
    row.dYrNo = std::to_string(row.dYrN) + " " + _("Totals") + " : ";
    for (std::size_t k = 0; k < 6; ++k) row.dTypeYr[k] = Amount(yr_[k]);
    if (LayoutCode <= 5) {
        row.dInterestYr = Amount(yr_[kInterest]);
        row.dPrincipalYr = Amount(yr_[kPrincipal]);
    } else {
        row.dInterestYr = Amount(yr_[kIntAcc]);
        row.dPrincipalYr = Amount(yr_[kPrinPaid]);
        row.dIntPaidYr = Amount(yr_[kIntPaid]);
        row.dIntAccYr = Amount(t.UnpaidInterest);
        row.dPrinPaidYr = Amount(t.PrincipalBalance);
    }
    row.dTotalYr = Amount(t.Balance);
    yr_.fill(0);
}

void TAmortScheduleReportClass::CloseGrand(TScheduleClass& row) {
    row.dGrandNo = _("Grand  Totals");
    for (std::size_t k = 0; k < 6; ++k) row.dTypeGrand[k] = Amount(grand_[k]);
    row.dIntAccGrand = Amount(grand_[kIntAcc]);
    row.dIntPaidGrand = Amount(grand_[kIntPaid]);
    row.dPrinPaidGrand = Amount(grand_[kPrinPaid]);
    row.dPrincipalGrand = Amount(grand_[kPrincipal]);
    row.dInterestGrand = Amount(grand_[kInterest]);
}

// Makes one row from the transaction at nextIndex_, which counts from 1 and must not exceed the
// count. A rate change takes two calls on the same transaction, told apart by ratePhase_: first a
// row with the balances, then one with the new rate and compounding.
void TAmortScheduleReportClass::AddScheduleLine(bool accumulate) {
    auto owned = std::make_unique<TScheduleClass>();
    TScheduleClass& row = *owned;
    const int count = Transactions.Count();
    const TTransactionClass& t = *Transactions[nextIndex_ - 1];
    const int lineNo = t.InputRow;
    // InputRow counts from 1 and the message from 0, so an InputRow of 0 is reported as index -1.
    if (lineNo < 1 || lineNo > static_cast<int>(ReportLinesCopy.size()))
        TbufQLedger::RaiseError(text::format("List index out of bounds (%d)", {lineNo - 1}),
                                EQLedgerError::kEventsOutOfSync);
    const TReportBufferInputClass& line = *ReportLinesCopy[static_cast<std::size_t>(lineNo - 1)];
    std::string name;
    EventCodeToName(line.KindCode, UserDepositWithdrawStrs, UserLoanPmtStrs, name);
    row.dAmortDate = text::formatDateTime(DateFormat, t.Date);
    periodMonth_ = date_math::Decode(t.Date).Month;
    // A period ends at this row if the next one falls after the period's last day; whole days are
    // compared, so times do not matter. The last row has no successor and keeps the flags of the
    // row before. It still closes its period once: in the break branches if a flag is set, in the
    // end branch if not.
    if (nextIndex_ < count) {
        const TTransactionClass& n = *Transactions[nextIndex_];
        quarterBreak_ = std::floor(n.Date) > std::floor(FiscalQuarterEndDate(FiscalYearEnd, t.Date));
        yearBreak_ = std::floor(n.Date) > std::floor(FiscalYearEndDate(FiscalYearEnd, t.Date));
    }

    if (t.Kind == ckRateChange) {
        // Goes 0, 1, 2 and from 2 back to 1, so that a rate change directly after another starts
        // with its own first row.
        ratePhase_ = ratePhase_ == 2 ? 1 : ratePhase_ + 1;
        if (ratePhase_ == 1) {
            row.dAmortNo = _("Rate");
            ++nonPaymentCount_;
        } else {
            const std::string compounding =
                t.ExactDays ? std::string(_("Exact Days"))
                            : (t.CmpFreq < CompoundingNames.size() ? CompoundingNames[t.CmpFreq] : std::string());
            row.dRateChangeStr = std::string(_("Rate")) + " : " + text::formatFloat("###,##0.000", t.AnnualRate * 100) +
                                 " %    " + RateChangeCaption + " : " + compounding;
        }
    } else if (IsNumberedCode(line.KindCode)) {
        ratePhase_ = 0;
        // Rows without a number are subtracted. With a loan first, the payment in place 2 gets 2 -
        // 1 = 1; after a rate change in place 3, the payment in place 4 gets 4 - 2 = 2.
        row.dAmortNo = std::to_string(nextIndex_ - nonPaymentCount_);
    } else {
        row.dAmortNo = name;
        ++nonPaymentCount_;
        ratePhase_ = 0;
    }
    SetRowFlags();
    SetTotalFlags();

    const bool debt = CashFlowKind == 1 || CashFlowKind == 3;
    if (ratePhase_ < 2) {
        const std::string zero = Amount(0);
        if (ratePhase_ != 1) {
            const bool loan = t.Kind == ckLoan, payment = t.Kind == ckPayment;
            for (std::size_t k = 0; k < 6; ++k) {
                const std::string& title = EventColumnTitles[k];
                // Printing and adding go through one helper, so an amount is summed in the column
                // in which it is printed.
                auto put = [&](std::size_t column, long double amount) {
                    row.dType[column] = Amount(amount);
                    if (accumulate) Accumulate(static_cast<int>(column), amount);
                };
                if (loan && name == title) {
                    if (k == 0 || !CombineColumns)
                        put(k, t.Advance);
                    else
                        put(0, t.Advance);
                } else if (payment && name == title) {
                    if (k <= 1 || !CombineColumns)
                        put(k, t.Payment);
                    else
                        put(1, t.Payment);
                } else if (loan && k == 0 && name != EventColumnTitles[0] && t.Payment > 0) {
                    put(0, t.Payment);
                } else {
                    row.dType[k] = zero;
                }
            }
        }
        if (LayoutCode <= 5) {
            row.dInterest = Amount(t.InterestAccrued);
            row.dPrincipal = Amount(debt ? t.Principal : t.NetChange);
        } else {
            // In the accrual layouts dInterest and dPrincipal hold running balances, while the
            // period's own amounts have their separate fields.
            row.dIntAcc = Amount(t.InterestAccrued);
            row.dIntPaid = Amount(t.InterestPaid);
            row.dPrincPaid = Amount(t.Principal);
            row.dInterest = Amount(t.UnpaidInterest);
            row.dPrincipal = Amount(t.PrincipalBalance);
        }
        row.dTotal = Amount(t.Balance);
        if (accumulate) {
            Accumulate(kInterest, t.InterestAccrued);
            Accumulate(kPrincipal, debt ? t.Principal : t.NetChange);
        }
    }
    // The second row of a rate change is left out because it handles the same transaction again
    // and would count it twice. The first row counts only when rate changes are included in the
    // report.
    if (accumulate && LayoutCode >= 6 && ratePhase_ != 2 && (ratePhase_ != 1 || IncludeRateChanges)) {
        Accumulate(kIntAcc, t.InterestAccrued);
        Accumulate(kIntPaid, t.InterestPaid);
        Accumulate(kPrinPaid, t.Principal);
    }
    // On the first row of a rate change closing waits for the second; otherwise the second would
    // close the period again with emptied sums.
    if (quarterBreak_ && QtrTotals && ratePhase_ != 1) CloseQuarter(row, t);
    if (yearBreak_ && YearTotals) {
        // The year is taken from the date on which the fiscal year ends, which need not be the
        // year of the row's own date.
        row.dYrN = date_math::Decode(FiscalYearEndDate(FiscalYearEnd, t.Date)).Year;
        if (ratePhase_ != 1) CloseYear(row, t);
    }

    // A rate change is recognised by its row label: Rate on the first row and an empty one on the
    // second.
    const bool append = IncludeRateChanges || (row.dAmortNo != _("Rate") && !row.dAmortNo.empty());
    if (ratePhase_ != 1) ++nextIndex_;
    // True only after the last transaction is finished. For a rate change at the end that is its
    // second call, because the first does not advance the index.
    if (nextIndex_ == count + 1) {
        if (!quarterBreak_ && QtrTotals) CloseQuarter(row, t);
        if (!yearBreak_ && YearTotals) {
            row.dYrN = date_math::Decode(FiscalYearEndDate(FiscalYearEnd, t.Date)).Year;
            CloseYear(row, t);
        }
        CloseGrand(row);
        // A schedule that ends on a rate change left out of the report: its closing totals go to the last
        // row printed, or the report would end without them.
        if (!append && !Lines.empty()) {
            TScheduleClass& last = *Lines.back();
            // dQtrN is 0 as long as a row has no quarter totals, so totals already standing on the
            // last printed row are not overwritten. The empty dYrNo plays the same part for the
            // year.
            if (last.dQtrN == 0 && row.dQtrN != 0) {
                last.dQtrNo = row.dQtrNo;
                last.dQtrN = row.dQtrN;
                last.dTypeQtr = row.dTypeQtr;
                last.dIntAccQtr = row.dIntAccQtr;
                last.dIntPaidQtr = row.dIntPaidQtr;
                last.dPrinPaidQtr = row.dPrinPaidQtr;
                last.dPrincipalQtr = row.dPrincipalQtr;
                last.dInterestQtr = row.dInterestQtr;
                last.dTotalQtr = row.dTotalQtr;
            }
            if (last.dYrNo.empty() && !row.dYrNo.empty()) {
                last.dYrNo = row.dYrNo;
                last.dYrN = row.dYrN;
                last.dTypeYr = row.dTypeYr;
                last.dIntAccYr = row.dIntAccYr;
                last.dIntPaidYr = row.dIntPaidYr;
                last.dPrinPaidYr = row.dPrinPaidYr;
                last.dPrincipalYr = row.dPrincipalYr;
                last.dInterestYr = row.dInterestYr;
                last.dTotalYr = row.dTotalYr;
            }
            last.dGrandNo = row.dGrandNo;
            last.dTypeGrand = row.dTypeGrand;
            last.dIntAccGrand = row.dIntAccGrand;
            last.dIntPaidGrand = row.dIntPaidGrand;
            last.dPrinPaidGrand = row.dPrinPaidGrand;
            last.dPrincipalGrand = row.dPrincipalGrand;
            last.dInterestGrand = row.dInterestGrand;
        }
    }
    // Comes last because row refers to the object that owned holds. A row that is not appended is
    // destroyed on return.
    if (append) Lines.push_back(std::move(owned));
}

// Takes a snapshot, so that the export works from its own rows, lines and settings. The document
// is not const because its columns and report lines are rebuilt on the way. AmountFormat has to be
// set before CopyReportLines uses it. The report range is copied here but applied only by
// ApplyReportRange.
void TScheduleExportInputs::CopyFrom(TbufQLedger& doc, TDateTime now) {
    Now = now;
    DateFormat = Masks().DateFormat(true);
    AmountFormat = ReportAmountFormat(doc);
    doc.Transactions.CopyTo(&Rows);
    AnnualRate = doc.AnnualRate;
    EffectiveAnnualRate = doc.EffectiveRate;
    PeriodicRate = doc.CompoundingPeriodRate;
    DailyRate = doc.DailyRate;
    CompoundingIndex = doc.Compounding;
    UserLoanPmtStrs = doc.UserLoanPmtStrs;
    UserDepositWithdrawStrs = doc.UserDepositWithdrawStrs;
    CompoundingNames = doc.GetCompoundingNames();
    LabelText = doc.GetLabelText();
    DisplayDate = doc.DisplayDate;
    DisplayTime = doc.DisplayTime;
    DisplayLabel = doc.DisplayLabel;
    DisplayCompound = doc.DisplayCompound;
    TotalsOnly = doc.TotalsOnly;
    QtrTotals = doc.QtrTotals;
    YearTotals = doc.YearTotals;
    GrandTotals = doc.GrandTotals;
    APRInfo = doc.APRInfo;
    CombineColumns = doc.CombineColumns;
    RoundingMessage = doc.RoundingMessageLocation;
    CashFlowPosition = doc.CashFlowPosition;
    IncludeNominalRate = doc.IncludeNominalRate;
    IncludeEffectiveRate = doc.IncludeEffectiveRate;
    IncludePeriodicRate = doc.IncludePeriodicRate;
    IncludeDailyRate = doc.IncludeDailyRate;
    IncludeRateChanges = doc.IncludeRateChanges;
    // A month outside 1 to 12 falls back to December, the calendar year.
    FiscalYearEnd = doc.FiscalYearEnd >= 1 && doc.FiscalYearEnd <= 12 ? doc.FiscalYearEnd : 12;
    ShowHeader = doc.ShowHeader;
    ShowFooter = doc.ShowFooter;
    HeaderText = doc.HeaderText;
    FooterText = doc.FooterText;
    ReportRange = doc.ReportRange;
    ReportStartDate = doc.ReportStartDate;
    ReportEndDate = doc.ReportEndDate;
    RoundingNote = doc.RoundingMessage;
    ComputeMethod = doc.ComputeMethod;
    YearLength = doc.YearLength;
    CanadianBasis = doc.CanadianBasis;
    CanadianOddDays = doc.CanadianOddDays;
    // Has to run before the titles and the layout are read, as it sets them up in the document.
    doc.SetupReportColumns();
    ReportColumnTitles = doc.ReportColumnTitles;
    BalanceColumnTitle = doc.BalanceColumnTitle;
    ColumnLayout = doc.ColumnLayout;
    ReportKind = doc.ReportKind ? doc.ReportKind : 1;
    LineCopies = CopyReportLines(doc, AmountFormat);
    // The document's one set of disclosure figures: points and charges are already in them.
    TotalOfPayments = static_cast<double>(doc.Disclosure.TotalOfPayments);
    FinanceCharge = static_cast<double>(doc.Disclosure.FinanceCharge);
    AmountFinanced = static_cast<double>(doc.Disclosure.AmountFinanced);
    Apr = doc.APR;
}


// Builds the formatter on first use and again after AmountFormat changes. Although const, it
// changes the cached amounts_, so threads sharing one object would need a lock.
std::string TScheduleExportInputs::Amount(long double value) const {
    if (amounts_.Mask() != AmountFormat) amounts_ = TAmountText(AmountFormat);
    return amounts_(value);
}

// An exact-days row ignores the code, and a code outside the list gives an empty text instead of
// an error.
std::string TScheduleExportInputs::CompoundingText(bool exactDays, int code) const {
    if (exactDays) return _("Exact Days");
    return code >= 0 && code < static_cast<int>(CompoundingNames.size()) ? CompoundingNames[static_cast<std::size_t>(code)]
                                                                          : std::string();
}

std::string TScheduleExportInputs::CompoundingWord() const {
    return ComputeMethod == 1 ? _("Rate Period") : ComputeMethod == 2 ? _("Interval") : _("Compounding");
}

// Drops spaces and control characters at both ends. The cast to unsigned char keeps bytes above
// 127, as in UTF-8 letters, from comparing as negative and being cut off. A label of blanks only
// gives an empty text.
std::string TScheduleExportInputs::TrimmedLabel() const {
    std::size_t first = 0, last = LabelText.size();
    while (first < last && static_cast<unsigned char>(LabelText[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(LabelText[last - 1]) <= 32) --last;
    return LabelText.substr(first, last - first);
}

// Both end days belong to the range, and times of day are cut off: an end of 45000 keeps a row at
// 45000.75. A start after the end leaves no rows.
void FilterRowsToRange(TTransactionsList& rows, TDateTime start, TDateTime end) {
    const double first = std::floor(start), last = std::floor(end);
    auto inside = [&](const TTransactionClass* t) {
        const double day = std::floor(t->Date);
        return day >= first && day <= last;
    };
    // A first pass looks for a row outside the range, so a list that lies wholly inside, or is
    // empty, is left untouched and not copied.
    bool all = true;
    for (int i = 0; i < rows.Count() && all; ++i) all = inside(rows[i]);
    if (all) return;
    // One pass into a fresh list: deleting one by one from the front would be quadratic on long schedules.
    TTransactionsList kept;
    for (int i = 0; i < rows.Count(); ++i)
        if (inside(rows[i])) kept.Emplace<TTransactionClass>(rows[i]);
    kept.CopyTo(&rows);
}

// Only Rows is filtered. LineCopies stays complete, because the InputRow of the remaining rows
// still counts from the full list.
void TScheduleExportInputs::ApplyReportRange() {
    if (ReportRange) FilterRowsToRange(Rows, ReportStartDate, ReportEndDate);
}

// The reference points into LineCopies and is valid only until those copies are replaced, for
// instance by another CopyFrom.
const TReportBufferInputClass& TScheduleExportInputs::LineOf(const TTransactionClass& row) const {
    if (row.InputRow < 1 || row.InputRow > static_cast<int>(LineCopies.size()))
        TbufQLedger::RaiseError(text::format("List index out of bounds (%d)", {row.InputRow - 1}),
                                EQLedgerError::kEventsOutOfSync);
    return *LineCopies[static_cast<std::size_t>(row.InputRow - 1)];
}

int FiscalQuarterOfMonth(int month, int yearEnd) {
    if (month < 1 || month > 12) return 0;
    // Counts the months since the fiscal year began and divides by three. With a year ending in
    // June, July gives 0 and quarter 1, and June gives -1, which becomes 11 and quarter 4. The
    // added 12 is needed because % in C++ keeps the minus sign.
    return (((month - yearEnd - 1) % 12 + 12) % 12) / 3 + 1;
}

std::string FiscalQuarterCaption(int quarter) {
    // The table holds the untranslated texts and the lookup translates on each call, so a change
    // of language is not frozen in the static array.
    static const char* const kCaptions[] = {N_("1st Q Totals"), N_("2nd Q Totals"), N_("3rd Q Totals"), N_("4th Q Totals")};
    return quarter >= 1 && quarter <= 4 ? _(kCaptions[quarter - 1]) : std::string();
}
