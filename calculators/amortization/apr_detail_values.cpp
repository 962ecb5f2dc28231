/*
 * Regroups the 26 plain doubles of a schedule calculator into the typed record the dialog shows,
 * then renders that record as copy text and as a printed page. AprDetailTransfer builds the
 * record, SetValues stores it beside the captions, and CopyText and Page both take their rows from
 * Lines, so the two outputs agree in order and number format. SetTitle, LoadCaptions and SetValues
 * must run before either output is built; their order is free, because SetValues leaves the
 * captions alone.
 */
#include "calculators/amortization/apr_detail_values.h"

#include <algorithm>
#include <cmath>

#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"

namespace {

using platform::text::format;

// Output order, not the order of TAprDetailValues: 0-11 label the left column, 12-23 the right
// one, 24 and 25 the rate line. "Points:" is caption 2, for example, while the Points value is
// number 10.
constexpr const char* kCaptions[26] = {
    N_("Amount of Loan:"), N_("Total One Time Fees:"), N_("Points:"), N_("Net Amount Financed:"),
    N_("Odd Day's Interest:"), N_("Total Finance Charge:"), N_("First Payment Amount:"), N_("Regular Payment Amt:"),
    N_("Last Payment Amount:"), N_("Balloon Pmt Interest:"), N_("Balloon Payment Prin:"),
    N_("Balloon Payment Total:"), N_("Total of Payments:"), N_("Origination Date:"), N_("1st Payment Date:"),
    N_("Days to First Payment:"), N_("Odd Days to First Period:"), N_("Unit Periods to First:"),
    N_("Fractional Period:"), N_("Last Payment Date:"), N_("Days to Maturity:"), N_("Payments Per Year:"),
    N_("Number of Regular Periods:"), N_("Balloon at Payment Number:"), N_("Quoted Nominal Rate:"),
    N_("Disclosed Rate (APR):")};

std::int16_t Count16(double v)
{
    // NaN and infinity have no integer value and an out-of-range cast is undefined, so both are
    // dealt with before the cast: 40000.7 gives 32767, -2.9 gives -2.
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int16_t>(std::clamp(std::trunc(v), -32768.0, 32767.0));
}

std::string DateText(TDateTime d)
{
    // A zero or out-of-range date gives empty text, so its cell stays blank.
    if (!std::isfinite(d) || d == 0 || d < -693593 || d > 2958465) return {};
    return platform::text::formatDateTime(Masks().DateFormat(true), std::floor(d));
}

// The 13 lines of two cells: left caption and amount | right caption and value.
struct TLine {
    std::string left, leftValue, right, rightValue;
};

std::vector<TLine> Lines(const TfrmAPRDetailTransferClass& r)
{
    using A = TAprDetailValues;
    const auto& c = r.Captions;
    auto money = [&](int amount) { return format("%16.2m", {r.Amounts[static_cast<std::size_t>(amount)]}); };
    // The indexes follow Counts, not the captions: caption 20, "Days to Maturity:", takes
    // Counts[6].
    auto count = [&](int i) { return format("%16d", {static_cast<int>(r.Counts[static_cast<std::size_t>(i)])}); };
    return {
        {c[0], money(A::AmtLoan), c[12], money(A::TotalOfPayments)},
        {c[1], money(A::TotalOneTimeFees), c[13], format("%16s", {DateText(r.Dates[0])})},
        {c[2], money(A::Points), c[14], format("%16s", {DateText(r.Dates[1])})},
        {c[3], money(A::NetAmountFinanced), c[15], count(0)},
        {c[4], money(A::OddDaysInterest), c[16], count(1)},
        {c[5], money(A::TotalFinanceCharge), c[17], count(2)},
        {c[6], money(A::FirstPaymentAmt), c[18], format("%16.4n", {r.FractionalPeriod})},
        {c[7], money(A::RegularPaymentAmt), c[19], format("%16s", {DateText(r.Dates[2])})},
        {c[8], money(A::LastPaymentAmt), c[20], count(6)},
        {c[9], money(A::BalloonPmtInterest), c[21], count(4)},
        {c[10], money(A::BalloonPmtPrin), c[22], count(5)},
        {c[11], money(A::BalloonPmtTotal), c[23], count(3)},
    };
}

}  // namespace

TfrmAPRDetailTransferClass AprDetailTransfer(const TAprDetailValues& v)
{
    using A = TAprDetailValues;
    TfrmAPRDetailTransferClass r;
    // Relies on the 13 amounts being the first values of the enum; Lines reads Amounts by the same
    // enum names.
    for (int i = 0; i < 13; ++i) r.Amounts[static_cast<std::size_t>(i)] = v[i];
    r.Dates = {v[A::OriginationDate], v[A::FirstPaymentDate], v[A::LastPaymentDate]};
    // Lines reads these by bare index, so a change of order here needs the same change there.
    r.Counts = {Count16(v[A::DaysToFirstPayment]), Count16(v[A::OddDaysToFirstPeriod]),
                Count16(v[A::UnitPeriodsToFirst]),  Count16(v[A::BalloonAtPaymentNumber]),
                Count16(v[A::PaymentsPerYear]),     Count16(v[A::NumberOfRegularPeriods]),
                Count16(v[A::DaysToMaturity])};
    r.FractionalPeriod = static_cast<float>(v[A::FractionalPeriod]);
    r.QuotedRate = static_cast<float>(v[A::QuotedNominalRate]);
    r.DisclosedRate = static_cast<float>(v[A::DisclosedRate]);
    return r;
}

void TbufAmortApr::LoadCaptions()
{
    for (std::size_t i = 0; i < 26; ++i) Rec.Captions[i] = _(kCaptions[i]);
}

void TbufAmortApr::SetValues(const TfrmAPRDetailTransferClass& rec)
{
    // A record from AprDetailTransfer has empty captions, so the loaded ones are put back after
    // the assignment.
    auto captions = Rec.Captions;
    Rec = rec;
    Rec.Captions = captions;
}

std::string TbufAmortApr::CopyText() const
{
    std::string t = Title + "\r\n\r\n";
    for (const TLine& l : Lines(Rec)) {
        t += format("%-25s %s", {l.left, l.leftValue}) + "\t" + format("%-28s %s", {l.right, l.rightValue}) + "\r\n";
    }
    // Two empty lines before the rates.
    t += "\r\n\r\n";
    // The sign is passed as an argument because a bare % would start a format specifier; a width
    // of 15 plus the sign equals the 16 columns of the values above.
    t += format("%-25s %15.4n%s", {Rec.Captions[24], Rec.QuotedRate, "%"}) + "\t" +
         format("%-28s %15.4n%s", {Rec.Captions[25], Rec.DisclosedRate, "%"}) + "\r\n";
    return t;
}

platform::print::PageDocument TbufAmortApr::Page() const
{
    using namespace platform::print;
    static const MonospaceMetrics metrics;
    PageSetup setup;
    setup.lpi = 6;
    setup.left = 0.3;
    setup.right = 0;
    setup.top = 0.5;
    setup.bottom = 1.0;
    PageWriter w(setup, metrics);
    w.font("Courier New", 10);
    w.setY(1.5);
    w.bold(true);
    w.centre(Title, 4.25);
    w.bold(false);
    w.newLine(2);
    auto row = [&](const std::string& l, const std::string& lv, const std::string& r, const std::string& rv) {
        w.left(l, 0.75);
        w.right(lv, 4.0);
        w.left(r, 4.5);
        w.right(rv, 7.5);
        w.newLine();
    };
    auto trim = [](std::string s) {
        // Takes off the padding meant for the copy text. A blank date, all spaces, becomes empty:
        // the search returns npos and erase clears the whole string.
        s.erase(0, s.find_first_not_of(' '));
        return s;
    };
    for (const TLine& l : Lines(Rec)) row(l.left, trim(l.leftValue), l.right, trim(l.rightValue));
    w.newLine(3);
    row(Rec.Captions[24], trim(format("%15.4n%s", {Rec.QuotedRate, "%"})), Rec.Captions[25],
        trim(format("%15.4n%s", {Rec.DisclosedRate, "%"})));
    return w.document();
}
