/*
 * Compares two loans over the years until the property is sold and says in words which costs less.
 * The inputs of both loans sit in one record, filled from defaults or by the caller; Calculate
 * checks them, runs ScheduleLoan once for each loan, keeps the two results and builds the
 * narrative from them. The clipboard text and the printed page show the record with its stored
 * narrative and calculate nothing, so Calculate must run after an input changes. The row, cash
 * input and transaction lists are shared by both runs, so whatever is needed from a schedule has
 * to be copied into its result.
 */
#include "calculators/advisers_property/loan_compare_buffer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>

#include "core/common_types.h"
#include "core/date_math.h"
#include "documents/record_files.h"
#include "documents/tlyra_xml_classes.h"
#include "equations/adviser_equations.h"
#include "equations/equations_text.h"
#include "platform/intl.h"
#include "platform/text_format.h"
#include "shell/app_info_settings.h"
#include "shell/app_info_xml.h"

using equations_text::MoneyText;
using platform::text::format;

namespace {

constexpr int kDaysInYear = 365;
// The compounding code that makes ScheduleLoan pass true as the last argument of the engine's
// Setup.
constexpr std::uint8_t kExactSimple = 12;
constexpr std::uint8_t kLoanRow = 8, kPaymentRow = 9;

// Puts a period name in lower case for use inside a sentence. The cast to unsigned char is needed
// because tolower is undefined for negative char values, which bytes above 127 can be.
std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

// Each label starts out holding its source text, which serves as the lookup key and is then
// overwritten by the translation. PaymentPeriod stays out of the loop because its key differs from
// the label shown.
TLoanCompareLabels TLoanCompareLabels::Translated()
{
    TLoanCompareLabels l;
    for (std::string* s : {&l.Loan1, &l.Loan2, &l.Amount, &l.Term, &l.Rate, &l.Points, &l.PointsMethod, &l.SoldAfter,
                           &l.Info[0], &l.Info[1], &l.Info[2], &l.Page, &l.Compounding})
        *s = _(s->c_str());
    // The resource text marks another letter than the one this label shows underlined.
    l.PaymentPeriod = MoveMnemonic(_("Payme&nt Period?:"), 3);
    return l;
}

TbufLoanCompare::TbufLoanCompare(ISSSettings* settings)
    : TAdviserBuffer(settings),
      pointsNames_(WithFirstAmortizedNames),
      paymentNames_(PaymentFrequencyNames),
      compoundingNames_(CompoundFrequencyNames),
      labels_(TLoanCompareLabels::Translated())
{
    title_ = std::string(_("Loan Comparison")) + " " + _("Adviser");
    InitTransferRec();
    InitOptionsRec();
}

void TbufLoanCompare::InitTransferRec()
{
    rec_ = TLoanCompareRecord{};
    // These are positions in the choice lists. ScheduleLoan adds one to the payment position but
    // takes the compounding position as it is, so 5 and 6 both end up as frequency code 6.
    rec_.PYR1Xfer = rec_.PYR2Xfer = 5;
    rec_.CmpPYR1Xfer = rec_.CmpPYR2Xfer = 6;
}

// Sets both loans alike from the adviser's own options. Amounts, terms and the years until sale
// keep their values, and the codes are not tested until Calculate.
void TbufLoanCompare::ApplyLocalDefaults()
{
    rec_.Rate1Value = rec_.Rate2Value = options_.DefaultRate;
    rec_.Points1Value = rec_.Points2Value = options_.DefaultPoints;
    rec_.PYR1Xfer = rec_.PYR2Xfer = options_.DefaultPYR;
    rec_.CmpPYR1Xfer = rec_.CmpPYR2Xfer = options_.DefaultCmpPYR;
    rec_.PointsPaidMthdSimple1Xfer = rec_.PointsPaidMthdSimple2Xfer = options_.DefaultPointsPaid;
}

// The rate and points are always taken over, but a frequency only if this adviser's list offers
// it; otherwise the one already in the record stays. The points method is left alone.
void TbufLoanCompare::ApplyGlobalDefaults(const TAdviserGlobals& g)
{
    rec_.Rate1Value = rec_.Rate2Value = static_cast<float>(g.Rate);
    rec_.Points1Value = rec_.Points2Value = static_cast<float>(g.Points);
    if (ChoiceInList(paymentNames_, g.PYR)) rec_.PYR1Xfer = rec_.PYR2Xfer = g.PYR;
    if (ChoiceInList(compoundingNames_, g.CmpPYR)) rec_.CmpPYR1Xfer = rec_.CmpPYR2Xfer = g.CmpPYR;
}

// Expects the frequency code, not the list position. Codes from fcDaily to 5 are periods counted
// in days and are added directly; other codes step by calendar months, so code 6 goes through
// AddMonths.
TDateTime TbufLoanCompare::FirstPaymentDate(TDateTime loanDate, std::uint8_t code)
{
    const int days = TableEntry(DaysPerPeriodTable, code);
    if (code >= fcDaily && code <= 5) return loanDate + days;
    return TcalcDateMathEx::AddMonths(TableEntry(MonthsPerPeriodTable, code), 0, loanDate);
}

// The finite test matters because NaN compares unequal to zero and so gets past the missing-input
// tests in Calculate. The list tests protect the later table and name lookups, which use these
// codes as positions.
void TbufLoanCompare::CheckValues(const TadvPointsTransferClass& v) const
{
    const bool finite = Finite(v.PV1Value) && Finite(v.PV2Value) && Finite(v.Rate1Value) && Finite(v.Rate2Value) &&
                        Finite(v.Points1Value) && Finite(v.Points2Value);
    const bool lists = ChoiceInList(pointsNames_, v.PointsPaidMthdSimple1Xfer) &&
                       ChoiceInList(pointsNames_, v.PointsPaidMthdSimple2Xfer) &&
                       ChoiceInList(paymentNames_, v.PYR1Xfer) && ChoiceInList(paymentNames_, v.PYR2Xfer) &&
                       ChoiceInList(compoundingNames_, v.CmpPYR1Xfer) &&
                       ChoiceInList(compoundingNames_, v.CmpPYR2Xfer);
    if (!finite || !lists) RaiseAdvisorError(124);
}

// Missing inputs are reported first, each kind with its own message number. Zero points are
// accepted, since a loan may have none.
void TbufLoanCompare::Calculate()
{
    const TLoanCompareRecord& v = rec_;
    if (v.PV1Value == 0 || v.PV2Value == 0) RaiseAdvisorError(110);
    if (v.NumPmts1Value == 0 || v.NumPmts2Value == 0) RaiseAdvisorError(111);
    if (v.Rate1Value == 0 || v.Rate2Value == 0) RaiseAdvisorError(112);
    if (v.SoldAfterValue == 0) RaiseAdvisorError(113);
    // The window's lists cannot offer these; a record from elsewhere can.
    CheckValues(v);

    // Both loans are scheduled into a local array, so an error in the second leaves the earlier
    // results and narrative as they were. results_ must be assigned before BuildNarrative, which
    // reads it.
    std::array<TLoanCompareResult, 2> results{};
    ScheduleLoan(results[0], v.PV1Value, v.NumPmts1Value, v.Rate1Value, v.Points1Value, v.PointsPaidMthdSimple1Xfer,
                 v.PYR1Xfer, v.CmpPYR1Xfer, v.SoldAfterValue);
    ScheduleLoan(results[1], v.PV2Value, v.NumPmts2Value, v.Rate2Value, v.Points2Value, v.PointsPaidMthdSimple2Xfer,
                 v.PYR2Xfer, v.CmpPYR2Xfer, v.SoldAfterValue);
    results_ = results;
    rec_.Narrative = BuildNarrative();
}

// Works out one loan by giving the engine two rows, the loan and a payment of unknown amount, then
// reading the payment and interest from the resulting transactions. Amortized points are borrowed
// along with the principal: 2 points on 100,000 give 2,000, so 102,000 is financed. Points paid up
// front leave 100,000 financed.
void TbufLoanCompare::ScheduleLoan(TLoanCompareResult& r, double amount, int payments, float rate, float points,
                                   int method, int pyr, int cmpPyr, int soldAfter)
{
    r.PointsAmount = points / 100.0 * amount;
    r.Amortized = method == pmAmortized;
    r.Financed = r.Amortized ? amount + r.PointsAmount : amount;
    // The payment list starts one entry later than the frequency tables, hence the added one; the
    // compounding list needs no shift.
    r.PaymentCode = static_cast<std::uint8_t>(pyr + 1);
    r.CompoundingCode = static_cast<std::uint8_t>(cmpPyr);

    Rows.Clear();
    auto loan = std::make_unique<TBufferInputClass>();
    loan->KindCode = kLoanRow;
    loan->Count = 1;
    loan->Amount = r.Financed;
    loan->Date = AssumedStartDate();
    loan->PmtFreq = r.PaymentCode;
    loan->FrequencyIndex = pyr;
    loan->CmpFreq = loan->CompoundingInForce = r.CompoundingCode;
    // The copy carries over the date and frequencies, and only what differs is set below. It must
    // be made, and the loan's date read, before the loan is moved into Rows, because the pointer
    // is null afterwards.
    auto payment = TBufferInputsList::CloneRow(*loan);
    payment->KindCode = kPaymentRow;
    payment->Count = static_cast<std::int16_t>(payments);
    payment->Amount = 0;
    // The amount is marked as unknown for the engine to solve; the answer is read back from
    // Transactions[1].
    payment->Unknown = -1;
    payment->AmountText = kUnknownText;
    payment->Date = FirstPaymentDate(loan->Date, r.PaymentCode);
    Rows.Add(std::move(loan));
    Rows.Add(std::move(payment));
    BuildCashInputs(Rows);

    TCash_Schedule_Normal engine;
    // The rate is held in percent and passed as a fraction, so 6.5 becomes 0.065.
    engine.Setup(&CashInputs, false, rate / 100.0L, r.CompoundingCode, kDaysInYear, r.CompoundingCode == kExactSimple);
    engine.Calculate();
    Transactions.Clear();
    engine.GetTransactions(&Transactions);
    // Entry 0 is the loan and entry 1 the first payment, so with fewer than two there is no
    // payment to read.
    if (Transactions.Count() < 2) RaiseBufferError(ECashBufferException::kNoEvent);

    r.Payment = static_cast<double>(Transactions[1]->Payment);
    const int perYear = TableEntry(PeriodsPerYearTable, r.PaymentCode);
    // With 12 payments a year and a sale after 5 years, 60 payments fall before the sale. A
    // 360-payment loan is then sold early and counts 60; a 48-payment loan runs its full term and
    // counts 48. A term of exactly 60 also counts as full. The product is formed in long long, and
    // is narrowed only when it is below the term.
    const long long untilSale = static_cast<long long>(perYear) * soldAfter;
    r.SoldEarly = untilSale < payments;
    r.PaymentsBeforeSale = r.SoldEarly ? static_cast<int>(untilSale) : payments;
    // Payment n is at index n because the loan takes index 0; the minimum keeps n inside the list
    // if the schedule is shorter than expected.
    const int n = std::min(r.PaymentsBeforeSale, Transactions.Count() - 1);
    r.InterestPaid = n > 0 ? Transactions[n]->TotalInterest : 0.0;
    if (!r.SoldEarly) {
        // For 102,000 financed and 360 payments of 611.54, interest is 220,154.40 less 102,000, or
        // 118,154.40. Adding the 2,000 points gives 120,154.40. Amortized points are part of the
        // financed sum just subtracted, so this counts them once, as it does for points paid up
        // front.
        r.FullTermInterest = static_cast<long double>(payments) * r.Payment - r.Financed;
        r.Total = static_cast<double>(r.FullTermInterest + r.PointsAmount);
    } else {
        // On an early sale amortized points add nothing here; the narrative's closing note tells
        // the user that their unpaid balance is left out.
        r.Total = r.InterestPaid + (r.Amortized ? 0.0 : r.PointsAmount);
    }
}

// Returns four paragraphs, each followed by an empty line. The last paragraph is empty when no
// note applies, so the list has eight entries either way.
std::vector<std::string> TbufLoanCompare::BuildNarrative() const
{
    const std::string blanks(5, ' ');
    const TLoanCompareResult &a = results_[0], &b = results_[1];
    // Looked up by the shifted frequency code in PaymentCode, not by the position in the payment
    // list.
    auto name = [](const TLoanCompareResult& r) { return std::string(AdviserCompoundFrequencyNames.at(r.PaymentCode)); };
    const std::string paymentFor = _("payment for loan"), willBe = _("will be");

    std::string p1 = blanks + _("First, your") + " " + Lower(name(a)) + " " + paymentFor + " 1 " + willBe + " " +
                     MoneyText(a.Payment) + " " + _("and the") + " " + Lower(name(b)) + " " + paymentFor + " 2 " +
                     willBe + " " + MoneyText(b.Payment) + ".";

    const std::string amortizedText = _(
        "in points is being paid off as part of the regular payment since the points are being amortized in "
        "addition to the original principal amount. The previous interest amount for this loan includes "
        "interest on the points.");
    const std::string upFrontText = _("in points will have been paid at the time the loan was taken out.");
    auto pointsWording = [&](const TLoanCompareResult& r) {
        return " " + (r.Amortized ? amortizedText : upFrontText) + " ";
    };
    // The payment counts are given per loan because the frequencies may differ: over 5 years, 12 a
    // year makes 60 and 26 a year makes 130. The interest quoted comes from the schedule, while
    // the totals compared below use the full-term figure for a loan not sold early.
    std::string p2 = blanks + _("After") + " " + std::to_string(a.PaymentsBeforeSale) + " " + name(a) + " " +
                     paymentFor + " 1 " + _("and") + " " + std::to_string(b.PaymentsBeforeSale) + " " + name(b) + " " +
                     paymentFor + " 2 " + _("or") + " " + std::to_string(rec_.SoldAfterValue) + " " +
                     _("years, you'll have paid") + " " + MoneyText(a.InterestPaid) + " " +
                     _("in interest alone for loan 1 and another") + " " + MoneyText(a.PointsAmount) +
                     pointsWording(a) + _("For loan 2 you'll have paid") + " " + MoneyText(b.InterestPaid) + " " +
                     _("in interest and") + " " + MoneyText(b.PointsAmount) + pointsWording(b);

    // Equal totals name loan 2, with nothing saved.
    std::string p3 = a.Total < b.Total ? blanks + _("Since loan 1 will save you") + " " + MoneyText(b.Total - a.Total)
                                       : blanks + _("Since loan 2 will save you") + " " + MoneyText(a.Total - b.Total);
    p3 += std::string(" ") +
          _("before tax considerations, that seems to be the loan that you should consider as being the best value.");

    std::string p4;
    // Both conditions must hold for the same loan. One loan sold early with points paid up front,
    // beside another with amortized points that runs its full term, brings no note.
    if ((a.SoldEarly && a.Amortized) || (b.SoldEarly && b.Amortized))
        p4 = blanks + _("Note: Since the property is sold prior to both loans") + " " +
             _("being paid off and since one or more of the loans includes points") + " " +
             _("that are being amortized, the balance of the points that are not paid ") +
             _("are NOT accounted for in the above analysis. This may or may not") + " " +
             _("be of material significance.");
    return {p1, "", p2, "", p3, "", p4, ""};
}

std::string TbufLoanCompare::ClipboardText() const
{
    const TLoanCompareRecord& v = rec_;
    const TLoanCompareLabels& l = labels_;
    std::string t = title_ + "\r\n\r\n";
    // The loan columns end at characters 49 and 70. The rows reach them with different splits,
    // such as 32+1+16 or 28+1+20, the shorter label leaving room for long choice names. A changed
    // width must keep these sums.
    t += format("%49s %20s \r\n\r\n", {l.Loan1, l.Loan2});
    t += format("%-32s %16.2m %20.2m \r\n", {AdviserLabel(l.Amount), v.PV1Value, v.PV2Value});
    t += format("%-32s %16d %20d \r\n", {AdviserLabel(l.Term), int(v.NumPmts1Value), int(v.NumPmts2Value)});
    // The number gets 15 places and the percent sign the sixteenth, so the column still ends where
    // the others do.
    t += format("%-32s %15.3f%1s %19.3f%1s \r\n", {AdviserLabel(l.Rate), v.Rate1Value, "%", v.Rate2Value, "%"});
    t += format("%-32s %16s", {AdviserLabel(l.PaymentPeriod), ChoiceName(paymentNames_, v.PYR1Xfer)});
    t += format("%21s\r\n", {ChoiceName(paymentNames_, v.PYR2Xfer)});
    t += format("%-28s %20s", {AdviserLabel(l.Compounding), ChoiceName(compoundingNames_, v.CmpPYR1Xfer)});
    t += format("%21s\r\n", {ChoiceName(compoundingNames_, v.CmpPYR2Xfer)});
    t += format("%-32s %16.3f %20.3f \r\n", {AdviserLabel(l.Points), v.Points1Value, v.Points2Value});
    t += format("%-28s %20s", {AdviserLabel(l.PointsMethod), ChoiceName(pointsNames_, v.PointsPaidMthdSimple1Xfer)});
    t += format("%21s\r\n\r\n", {ChoiceName(pointsNames_, v.PointsPaidMthdSimple2Xfer)});
    t += format("%-32s %12d\r\n\r\n", {AdviserLabel(l.SoldAfter), int(v.SoldAfterValue)});
    return t + NarrativeClipboardText(v.Narrative);
}

void TbufLoanCompare::PrintPage(platform::print::PageWriter& w, const std::string& fontName, int fontSize) const
{
    // The label position is a left edge and the loan positions are right edges, so figures of
    // different length line up on their last character.
    constexpr double kLabelX = 0.5, kLoan1X = 5.5, kLoan2X = 7.5;
    const TLoanCompareRecord& v = rec_;
    const TLoanCompareLabels& l = labels_;
    BeginAdviserPage(w, title_, fontName, fontSize);
    w.right(l.Loan1, kLoan1X);
    w.right(l.Loan2, kLoan2X);
    w.newLine(2);
    auto row = [&](const std::string& label, const std::string& one, const std::string& two) {
        w.left(AdviserLabel(label), kLabelX);
        w.right(one, kLoan1X);
        w.right(two, kLoan2X);
        w.newLine();
    };
    auto percent = [](float rate) { return format("%n%s", {rate, "%"}); };
    row(l.Amount, format("%m", {v.PV1Value}), format("%m", {v.PV2Value}));
    row(l.Term, format("%d", {int(v.NumPmts1Value)}), format("%d", {int(v.NumPmts2Value)}));
    row(l.Rate, percent(v.Rate1Value), percent(v.Rate2Value));
    row(l.PaymentPeriod, ChoiceName(paymentNames_, v.PYR1Xfer), ChoiceName(paymentNames_, v.PYR2Xfer));
    row(l.Compounding, ChoiceName(compoundingNames_, v.CmpPYR1Xfer), ChoiceName(compoundingNames_, v.CmpPYR2Xfer));
    // Points are a count of percents of the loan, not money: no currency sign.
    row(l.Points, format("%n", {v.Points1Value}), format("%n", {v.Points2Value}));
    row(l.PointsMethod, ChoiceName(pointsNames_, v.PointsPaidMthdSimple1Xfer),
        ChoiceName(pointsNames_, v.PointsPaidMthdSimple2Xfer));
    // The years until sale apply to both loans, so the single value is printed under loan 1
    // without the two-column helper.
    w.left(AdviserLabel(l.SoldAfter), kLabelX);
    w.right(format("%d", {int(v.SoldAfterValue)}), kLoan1X);
    w.newLine(2);
    PrintNarrative(w, v.Narrative);
}

// Saves the values passed in, not the buffer's own record.
void TbufLoanCompare::WriteDocument(const std::string& fileName, const TadvPointsTransferClass& v) const
{
    TTlyraFileReadWrite rw;
    rw.SaveLoanComparison(fileName, v);
}

// The record file reader is tried only when the first loader returns false. The values go to the
// caller's v; rec_ is not changed and nothing is checked or calculated here.
bool TbufLoanCompare::ReadDocument(const std::string& fileName, TadvPointsTransferClass& v)
{
    TTlyraFileReadWrite rw;
    return rw.LoadLoanComparison(fileName, v) || LoadLoanComparisonRecordFile(fileName, v);
}
