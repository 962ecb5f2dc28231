/*
 * Summarizes a computed loan by turning its schedule rows into events and running the cash engine
 * over different selections of them. TakeLoan copies the events and the loan's settings, Calculate
 * cuts the events at the record's period or date and hands each selection to Run, and the figures
 * land in Rec, which CopyText and Page then format. TakeLoan has to come before Calculate, which
 * raises an error on fewer than two events. The period, the date and the two rates also travel to
 * and from the settings store; the results do not.
 */
#include "calculators/amortization/amort_summary_buffer.h"

#include <cmath>

#include "calculators/amortization/amort_flex_buffer.h"
#include "core/common_classes.h"
#include "core/common_types.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_xml.h"
#include "shell/stored_number.h"

namespace {

// The order is fixed: 0 to 5 belong to the inputs and 6 to 16 follow the result enum, because the
// output code finds the label of result i at 6 + i. A new result needs its label at the matching
// place.
const char* const kLabels[17] = {
    N_("Summarize This Loan Through "), N_("&Period ('0' if by Date)?:"), N_("Or"), N_("&Date"),
    N_("Discount &Rate?:"), N_("&Tax Bracket?:"), N_("Remaining Balance:"), N_("Total of Payments:"),
    N_("Total Principal Paid:"), N_("Total Extra Payments:"), N_("Future Value of Extra Payments:"),
    N_("Interest BEFORE Extra Payments:"), N_("Interest AFTER Extra Payments:"),
    N_("Interest Saved Due to Extra Payments:"), N_("Net Interest Paid AFTER Taxes:"),
    N_("Taxes Saved Due to Interest Paid:"), N_("Discounted Value of Future Payments:")};

}  // namespace

void TbufAmortSummary::Reset(TDateTime today)
{
    // The table holds only marked texts; the translation is looked up here, so each Reset takes
    // the language in force at that moment.
    for (std::size_t i = 0; i < Rec.Labels.size(); ++i) Rec.Labels[i] = _(kLabels[i]);
    Rec.Date = today;
    Rec.Period = 0;
    Rec.DiscountRate = Rec.TaxRate = 0;
    Rec.Results = {};
}

void TbufAmortSummary::TakeLoan(const TbufFlexAmort& loan)
{
    const TTransactionsList& rows = loan.ScheduleRows();
    if (rows.Count() == 0) RaiseCashScheduleError(1041);
    events_.clear();
    for (int i = 0; i < rows.Count(); ++i) {
        const TTransactionClass& r = *rows[i];
        TEvent e;
        e.Kind = r.Kind;
        e.Extra = r.IsExtraPmt != 0;
        // What the amount means depends on the kind: a rate change carries its new annual rate, a
        // loan row the money advanced, and every other row its payment.
        e.Amount = static_cast<double>(r.Kind == ckRateChange ? r.AnnualRate : r.Kind == ckLoan ? r.Advance : r.Payment);
        e.Date = r.Date;
        e.PmtFreq = r.PmtFreq;
        e.CmpFreq = r.CmpFreq;
        events_.push_back(e);
    }
    // Clamping before the narrowing cast keeps a value outside the byte from wrapping to another
    // method: 256 becomes 255, not 0.
    method_ = static_cast<std::uint8_t>(std::clamp(loan.Inputs.cbxAmortMthdXfer, 0, 255));
    usRule_ = loan.USRule;
    compounding_ = loan.CompoundingCode;
    // An index past the end of the table falls back to its first entry.
    daysPerYear_ = DaysInYearTable[loan.DaysInYear < DaysInYearTable.size() ? loan.DaysInYear : 0];
    // The loan's input holds a percentage and the engine runs take a fraction: 6.5 becomes 0.065.
    annualRate_ = loan.Inputs.oedRateValue / 100.0;
    points_ = loan.PointsFraction;
    pointsMethod_ = loan.PointsPaidMthd;
    acceleration_ = loan.AccelMthd;
    oddDaysPaid_ = loan.LongInterestPmtMthd;
    shortPaid_ = loan.ShortInterestPmtMthd;
}

// Builds a new engine for each call, so no state passes from one run to the next except through
// the members set by TakeLoan. With unknownIndex -1 no event is left to solve; otherwise that
// event's amount comes back in solved.
void TbufAmortSummary::Run(const std::vector<TEvent>& events, double rate, std::uint8_t rounding, int unknownIndex,
                           TTransactionsList& rows, long double& solved)
{
    std::unique_ptr<TCash_Schedule_Base> engine;
    // The US rule flag wins over the method. The two special methods are tested before the range
    // check, which would otherwise send them to the normal engine if their codes lie within it.
    if (usRule_)
        engine = std::make_unique<TCash_Schedule_USRule>();
    else if (method_ == amCanadian)
        engine = std::make_unique<TCash_Schedule_Canadian>();
    else if (method_ == amRule78)
        engine = std::make_unique<TCash_Schedule_Rule78>();
    else if (method_ <= amNoInterest)
        engine = std::make_unique<TCash_Schedule_Normal>();
    else
        RaiseCashScheduleError(1034);
    TCashInputsList list;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TEvent& s = events[i];
        TCashInputClass* e = list.AddNew();
        e->Count = 1;
        e->Kind = s.Kind;
        e->Amount = s.Amount;
        e->Date = s.Date;
        // A payment frequency that is not periodic is replaced by monthly; the compounding code
        // goes through unchanged.
        e->PmtFreq = IsPeriodicCode(s.PmtFreq) ? s.PmtFreq : static_cast<std::uint8_t>(fcMonthly);
        e->CmpFreq = s.CmpFreq;
        e->Unknown = static_cast<int>(i) == unknownIndex ? -1 : 0;
        e->InputRow = static_cast<std::int32_t>(i);
    }
    engine->PointsRate = points_;
    engine->PointsMethod = pointsMethod_;
    engine->AccelerationMethod = acceleration_;
    engine->OddDaysInterestPaid = oddDaysPaid_;
    engine->ShortPeriodMethod = shortPaid_;
    engine->RoundingOption = rounding;
    engine->Setup(&list, false, rate, compounding_, daysPerYear_, compounding_ == fcExactSimple);
    engine->YearLength = daysPerYear_;
    engine->Calculate();
    engine->GetTransactions(&rows);
    solved = engine->UnknownValue;
}

void TbufAmortSummary::Calculate()
{
    using R = TfrmAmortSumTransferRec;
    // An interval needs a start and an end, so a single event cannot be summarized.
    if (events_.size() < 2) RaiseCashScheduleError(1041);
    auto day = [](TDateTime d) { return std::floor(d); };

    // The cut: through the period-th payment day, or through the date.
    std::vector<TEvent> w = events_;
    if (Rec.Period > 0) {
        // The cut is the row just before payment day Period + 1. With Period 2 and the rows loan,
        // payment, extra, payment, payment, the count reaches 3 at the last row and the cut is the
        // date of the fourth. When the loan has fewer payment days than asked for, the cut stays
        // at the last event and everything is kept.
        int count = 0;
        TDateTime cut = w.back().Date;
        for (std::size_t i = 0; i < w.size(); ++i) {
            if (w[i].Kind != ckPayment) continue;
            if (i > 0 && day(w[i].Date) == day(w[i - 1].Date)) continue;  // a payment and its extra: one period
            if (++count > Rec.Period) {
                cut = w[i - 1].Date;
                break;
            }
        }
        std::erase_if(w, [&](const TEvent& e) { return day(e.Date) > day(cut); });
    } else {
        std::erase_if(w, [&](const TEvent& e) { return day(e.Date) > day(Rec.Date); });
        if (w.empty()) RaiseCashScheduleError(1033);
        // When no event falls on the chosen day, a zero payment is added there so that the
        // schedule runs up to it. With a last event on 1 June and a date of 15 June, the extra
        // event closes the remaining 14 days.
        if (day(w.back().Date) != day(Rec.Date)) {
            TEvent carry = w.back();
            carry.Amount = 0;
            carry.Extra = false;
            carry.Date = day(Rec.Date);
            // The copied event may be a loan or a rate change; as a payment of 0 it moves no money
            // and changes no rate.
            if (carry.Kind != ckPayment) carry.Kind = ckPayment;
            w.push_back(carry);
        }
    }
    if (w.size() < 2) RaiseCashScheduleError(1033);
    // Cleared only after the checks above, so a period or date that is refused leaves the earlier
    // results in the record.
    Rec.Results = {};
    auto& out = Rec.Results;
    long double solved = 0;

    TTransactionsList rows;
    Run(w, annualRate_, roOpenBalance, -1, rows, solved);
    const TTransactionClass& last = *rows.Last();
    const double tax = Rec.TaxRate;
    out[R::RemainingBalance] = static_cast<double>(last.Balance);
    out[R::TotalPayments] = last.TotalPayments;
    out[R::TotalPrincipal] = last.TotalPrincipal;
    const double ia = last.TotalInterest;
    out[R::InterestAfter] = ia;
    // The tax rate is a fraction: interest of 10,000 at 0.25 gives 2,500 saved and 7,500 net.
    out[R::NetInterest] = ia - ia * tax;
    out[R::TaxesSaved] = ia * tax;

    // The extra payments as deposits, closed by a payment at the cut that the engine solves: their
    // future value at the discount rate.
    std::vector<TEvent> extras;
    for (const TEvent& e : w) {
        if (e.Kind != ckPayment || !e.Extra) continue;
        TEvent a = e;
        // Turned into loans, the extra payments build up a balance at the discount rate, and the
        // closing payment that clears it is their future value. Two extras make three events with
        // the unknown at index 2. Without extras the result stays 0.
        a.Kind = ckLoan;
        extras.push_back(a);
        out[R::TotalExtraPayments] += e.Amount;
    }
    if (!extras.empty()) {
        TEvent close = extras.back();
        close.Kind = ckPayment;
        close.Amount = 0;
        close.Date = w.back().Date;
        extras.push_back(close);
        TTransactionsList fvRows;
        Run(extras, Rec.DiscountRate, roOpenBalance, static_cast<int>(extras.size()) - 1, fvRows, solved);
        out[R::FVExtraPayments] = static_cast<double>(solved);
    }

    // The same cut events without the extra payments, so both interest totals cover the same span:
    // 12,000 before and 10,000 after gives 2,000 saved.
    std::vector<TEvent> plain;
    for (const TEvent& e : w)
        if (!(e.Kind == ckPayment && e.Extra)) plain.push_back(e);
    TTransactionsList before;
    Run(plain, annualRate_, roLastPayment, -1, before, solved);
    const double ib = before.Last()->TotalInterest;
    out[R::InterestBefore] = ib;
    out[R::InterestSaved] = ib - ia;

    // The payments still to come, discounted to the cut.
    std::vector<TEvent> future;
    // A loan of unknown amount on the day of the cut, paid off by the remaining regular payments;
    // the amount solved for event 0 is their discounted value. When no payment lies after the cut,
    // the run is skipped and the result stays 0.
    TEvent start = w.back();
    start.Kind = ckLoan;
    start.Amount = 0;
    future.push_back(start);
    for (const TEvent& e : events_)
        if (e.Kind == ckPayment && !e.Extra && day(e.Date) > day(start.Date)) future.push_back(e);
    if (future.size() >= 2) {
        TTransactionsList pv;
        Run(future, Rec.DiscountRate, roLastPayment, 0, pv, solved);
        out[R::DiscountedFuturePayments] = static_cast<double>(solved);
    }
}

// Builds tab-indented text with CRLF line ends. Accelerator marks are stripped from the labels,
// and the rates, kept as fractions, are shown as percentages.
std::string TbufAmortSummary::CopyText() const
{
    using platform::text::format;
    const auto& l = Rec.Labels;
    std::string t = "\t\t" + Title + "\r\n\r\n";
    t += format("\t%-25s", {DeleteChar('&', l[1])});
    t += format("%12d %30s\r\n\r\n", {static_cast<int>(Rec.Period), DeleteChar('&', l[3])});
    t += format("%1s\r\n", {DeleteChar('&', l[3])});
    t += format("%-34s %16n\r\n", {DeleteChar('&', l[4]), Rec.DiscountRate * 100.0});
    t += format("%-34s %16n\r\n\r\n", {DeleteChar('&', l[5]), Rec.TaxRate * 100.0});
    for (int i = 0; i < TfrmAmortSumTransferRec::ResultCount; ++i)
        t += format("%-34s %16.2m\r\n", {DeleteChar('&', l[static_cast<std::size_t>(6 + i)]),
                                         Rec.Results[static_cast<std::size_t>(i)]});
    return t;
}

platform::print::PageDocument TbufAmortSummary::Page() const
{
    using namespace platform::print;
    using platform::text::format;
    static const MonospaceMetrics metrics;
    PageSetup setup;
    setup.top = 0.5;
    setup.bottom = 1.0;
    setup.left = 0.3;
    PageWriter w(setup, metrics);
    w.font("Courier New", 10);
    const auto& l = Rec.Labels;
    const double centre = 4.25;
    w.setY(1.5);
    w.bold(true);
    w.centre(Title, centre);
    w.bold(false);
    w.newLine(2);
    w.centre(l[0], centre);
    w.newLine(2);
    w.left(DeleteChar('&', l[1]), 2.85);
    w.right(DeleteChar('&', l[3]), 5.1);
    w.newLine();
    w.left(format("%d", {static_cast<int>(Rec.Period)}), 2.85);
    w.right(SettingsDateText(Rec.Date), 5.1);
    w.newLine(2);
    w.centre(format("%-22s %15n", {DeleteChar('&', l[4]), Rec.DiscountRate * 100.0}), centre);
    w.newLine();
    w.centre(format("%-22s %15n", {DeleteChar('&', l[5]), Rec.TaxRate * 100.0}), centre);
    w.newLine(2);
    for (int i = 0; i < TfrmAmortSumTransferRec::ResultCount; ++i) {
        // In the label table the result texts carry no accelerator mark, so they are used here as
        // they are, unlike the input labels above.
        w.centre(format("%-34s %16m", {l[static_cast<std::size_t>(6 + i)], Rec.Results[static_cast<std::size_t>(i)]}),
                 centre);
        w.newLine();
    }
    return w.document();
}

// Each read passes the current value as its default, so the record must hold sensible values
// first; the dialog calls Reset before this. A date text that cannot be read leaves Rec.Date as it
// was.
void TbufAmortSummary::LoadSettings(TAppInfoXML& store, const std::string& section)
{
    Rec.Period = StoredNumber(store.ReadInteger(section, "PeriodText", Rec.Period), Rec.Period);
    if (auto d = SettingsDateValue(store.ReadString(section, "DateText", SettingsDateText(Rec.Date)))) Rec.Date = *d;
    Rec.DiscountRate = StoredNumber(store.ReadFloat(section, "DiscountRateText", Rec.DiscountRate), Rec.DiscountRate);
    Rec.TaxRate = StoredNumber(store.ReadFloat(section, "TaxRateText", Rec.TaxRate), Rec.TaxRate);
}

// The key names must stay the same as in LoadSettings, and the rates are written as fractions, not
// as the percentages on screen.
void TbufAmortSummary::SaveSettings(TAppInfoXML& store, const std::string& section) const
{
    store.WriteInteger(section, "PeriodText", Rec.Period);
    store.WriteString(section, "DateText", SettingsDateText(Rec.Date));
    store.WriteFloat(section, "DiscountRateText", Rec.DiscountRate);
    store.WriteFloat(section, "TaxRateText", Rec.TaxRate);
}
