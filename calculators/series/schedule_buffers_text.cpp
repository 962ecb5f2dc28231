// The series calculators' clipboard texts: fixed-width label/value items, tab-separated columns and CR LF
// line ends, amounts in the user's currency format.
#include <cmath>
#include <string>

#include "calculators/series/schedule_buffers.h"
#include "core/common_classes.h"
#include "core/masks_unit.h"
#include "platform/intl.h"
#include "platform/text_format.h"

using platform::text::format;

namespace {

// Strips spaces and tabs from both ends; line breaks are kept. For "  ab " the first kept position
// is 2 and the last is 3, so 3 - 2 + 1 = 2 characters are copied.
std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    // Text made up wholly of blanks has to leave here, since substr would throw if it were given
    // npos as its start.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Lets a field that holds nothing but spaces or tabs count as empty when the block below decides
// which lines to write.
bool Blank(const std::string& s) { return Trim(s).empty(); }

// Formats a date by the program's own masks. A date that is not finite gives empty text, so its
// column stays blank, and floor drops the time of day before formatting.
std::string DisplayDate(TDateTime date, bool fourDigitYear = true)
{
    if (!std::isfinite(date)) return {};
    return platform::text::formatDateTime(Masks().DateFormat(fourDigitYear), std::floor(date));
}

}  // namespace

// Captions carry an & that marks the shortcut letter on screen; in copied or printed text it would
// show, so "P&hone 1:" becomes "Phone 1:".
std::string SeriesLabel(const std::string& caption)
{
    return DeleteChar('&', caption);
}

// Builds the client's address block for the future value and present value schedule copies. Each
// of them passes the label width that suits its layout, 19 or 21.
std::string PreparedForBlock(const TAccountInfo& a, int labelWidth)
{
    // The width is written into the pattern itself: 19 gives "%-19s %25s", a label aligned left
    // and a value aligned right in 25 characters.
    const std::string pattern = "%-" + std::to_string(labelWidth) + "s %25s\r\n";
    auto line = [&](const std::string& left, const std::string& right) {
        return format(pattern, {left.empty() ? std::string(" ") : left, right});
    };
    // The separators are added along the way and trimmed off at the end. First name "Ann" and
    // initial "B" without a last name give "Ann B. ", written as "Ann B."; with all three blank
    // just a space is left, and the line is dropped.
    std::string name = a.FName + " ";
    if (!Blank(a.Initial)) name += a.Initial + ". ";
    if (!Blank(a.LName)) name += a.LName;
    // Lines with nothing to say are left out: an empty account writes no block at all.
    std::string out;
    if (!Trim(name).empty()) out += line(_("Prepared For:"), Trim(name));
    if (!Blank(a.Business)) out += line(_("Business:"), a.Business);
    if (!Blank(a.Adrs1)) out += line(_("Address:"), a.Adrs1);
    if (!Blank(a.Adrs2)) out += line(" ", a.Adrs2);
    std::string city = Trim(a.City);
    // The comma goes in when both parts are present: "Salem" and "OR" give "Salem, OR", while
    // either one alone stands without it.
    if (!city.empty() && !Blank(a.State)) city += ", ";
    city = Trim(city + Trim(a.State));
    if (!city.empty()) out += line(" ", city);
    if (!Blank(a.Zip)) out += line(" ", a.Zip);
    if (!Blank(a.Country)) out += line(" ", a.Country);
    // A phone entered through the mask is "   -   -    " when empty: its fifth character tells.
    auto filled = [](const std::string& phone) { return phone.size() >= 5 && phone[4] != ' '; };
    // The & is removed after translation, because the translated caption may have its mark at
    // another letter.
    if (filled(a.Phone1)) out += line(SeriesLabel(_("P&hone 1:")), a.Phone1);
    if (filled(a.Phone2)) out += line(_("Phone 2:"), a.Phone2);
    if (!Blank(a.Extn)) out += line(SeriesLabel(_("E&xt:")), a.Extn);
    return out;
}

// ---- future value ----

std::string TbufFV::Items(bool schedule) const
{
    // Input captions lose their & here. The items are written in pairs, a tab after the first and
    // a line end after the second, so a change to one item must keep that rhythm.
    const auto L = [this](int i) { return SeriesLabel(Captions[static_cast<std::size_t>(i)]); };
    const auto& r = Rec;
    std::string out = Title + "\r\n\r\n";
    out += format("%-28s %16.2m\t", {L(fvcPV), r.oedPVValue});
    // The cast gives the %d field a plain int whatever type the record uses.
    out += format("%-28s %16d\r\n", {L(fvcNumPmts), static_cast<int>(r.oedNumPmtsValue)});
    out += format("%-28s %16.2m\t", {L(fvcDeposit), r.oedDepositValue});
    // The number takes 15 characters and the percent sign 1, which adds up to the 16 of the other
    // values and keeps the right edges in line.
    out += format("%-28s %15.4n%1s\r\n", {L(fvcRate), r.oedRateValue, "%"});
    out += format("%-28s %16s\t", {L(fvcStartingDate), DisplayDate(r.oedStartingDateValue)});
    out += format("%-28s %16s\r\n", {L(fvcStartingDay), r.oedStartingDayValue});
    out += format("%-28s %16s\t", {L(fvcPYR), r.cbxPYRText});
    out += format("%-28s %16s\r\n", {L(fvcCmpPYR), r.cbxCmpPYRText});
    out += format("%-28s %16s\t", {L(fvcDaysInYear), r.cbxDaysInYearText});
    out += format("%-28s %16s\r\n", {L(fvcPmtMthd), r.cbxPmtMthdText});
    out += format("%-28s %15.4n%1s\t", {L(fvcMarginalTax), r.oedMarginalTaxRateValue, "%"});
    out += format("%-28s %15.4n%1s\r\n\r\n", {L(fvcInflation), r.oedInflationRateValue, "%"});
    // The result captions are used as stored.
    const auto S = [this](int i) { return Captions[static_cast<std::size_t>(i)]; };
    out += format("%-28s %16.2m\t", {S(fvcFV), r.oedFVValue});
    out += format("%-28s %16.2m\r\n", {S(fvcInvested), r.oedPrincipalValue});
    out += format("%-28s %16.2m\t", {S(fvcInterest), r.oedGainValue});
    out += format("%-28s %16.2m\r\n", {S(fvcTaxesPaid), r.oedTaxesPaidValue});
    out += format("%-28s %16.2m\t", {S(fvcInflationLoss), r.oedInflationLossValue});
    out += format("%-28s %16.2m\r\n", {S(fvcNetFV), r.oedRealFVValue});
    out += format("%-28s %16s\t", {L(fvcEndingDate), DisplayDate(r.oedEndingDateValue)});
    // The schedule copy needs a line end and an empty line before what follows; the plain copy
    // ends right after the last value.
    out += format(schedule ? "%-28s %16.2n\r\n\r\n" : "%-28s %16.2n", {S(fvcYears), r.oedTermValue});
    return out;
}

std::string TbufFV::CopyText() const { return Items(false); }

// Puts the items, the client block and the table of lines into one text. With an empty account the
// block is empty and just its closing line end remains.
std::string TbufFV::ScheduleCopyText(const TAccountInfo& account, const std::string& preparer) const
{
    std::string out = Items(true) + PreparedForBlock(account, 19) + "\r\n";
    // Eleven columns, with the same widths as in the row pattern inside the loop. A column added,
    // removed or resized in one must be changed in the other, and in both value lists.
    out += format("%-5s\t%10s\t%15s\t%15s\t%6s\t%17s\t%15s\t%15s\t%15s\t%15s\t%15s\r\n\r\n",
                  {_("Per/Yr"), _("Date"), _("Amount"), _("Interest"), _("Rate"), _("Running Interest"),
                   _(" Running Amount"), _("Future Value"), _("Taxes Paid"), _("Inflation Loss"), _("Net FV")});
    // Lines are numbered from 1 up to and including LineCount(). The result of TaxLineAt is
    // dereferenced at once, so it must give a line for each of these positions. With no lines the
    // headings stand alone.
    for (int i = 1; i <= LineCount(); ++i) {
        const TTaxTransactionClass& l = *TaxLineAt(i);
        out += format("%-5s\t%10s\t%15.2m\t%15.2m\t%6n\t%17.2m\t%15.2m\t%15.2m\t%15.2m\t%15.2m\t%15.2m\r\n",
                      {l.PmtNoYr, DisplayDate(l.Date), l.Advance, l.InterestAccrued, l.AnnualRate, l.TotalInterest,
                       l.TotalAdvances, l.Balance, l.Tax, l.InflationLoss, l.InflatedBalance});
    }
    // This line is written even when the preparer's name is empty.
    out += std::string("\r\n") + format("%-19s %25s\r\n", {_("Prepared By:"), preparer});
    return out;
}

// ---- annuity ----

std::string TbufAnnuity::Items(bool schedule) const
{
    // The schedule copy pads each label with a TAB after it and trims each text value.
    const auto L = [&](int i) {
        return SeriesLabel(Captions[static_cast<std::size_t>(i)]) + (schedule ? "\t" : "");
    };
    const auto T = [&](const std::string& text) { return schedule ? Trim(text) : text; };
    // Picks the pattern for the plain copy or for the schedule copy. Both patterns of a pair are
    // filled from the same value list, so they must hold the same fields in the same order; widths
    // and line ends may differ.
    const auto F = [&](const char* inputs, const char* sched) { return std::string(schedule ? sched : inputs); };
    const auto& r = Rec;
    std::string out = Title + "\r\n\r\n";
    out += format("%-25s %16.2m\t\t", {L(acPV), r.oedPVValue});
    out += format("%-27s %14.2m\r\n", {L(acWithdrawal), r.oedWithdrawalValue});
    out += format("%-25s %16s\t\t", {L(acStartingDate), T(DisplayDate(r.oedStartingDateValue))});
    out += format(F("%-25s %15.4n%1s\r\n", "%-25s %18.4n%1s\r\n"), {L(acRate), r.oedRateValue, "%"});
    out += format(F("%-25s %16s\t\t", "%-25s %14s\t\t"), {L(acPYR), T(r.cbxPYRText)});
    out += format(F("%-25s %16s\r\n", "%-25s %18s\r\n"), {L(acCmpPYR), T(r.cbxCmpPYRText)});
    out += format(F("%-25s %16s\t\t", "%-25s %15s\t\t"), {L(acDaysInYear), T(r.cbxDaysInYearText)});
    out += format(F("%-25s %16s\r\n", "%-25s %14s\r\n"), {L(acPmtMthd), T(r.cbxPmtMthdText)});
    out += format(F("%-25s %15.1n%1s\t\t", "%-25s %8.1n%1s\t\t"), {L(acInflation), r.oedInflationRateValue, "%"});
    out += format(F("%-25s %15.1n%1s\r\n\r\n", "%-25s %16.1n%1s\r\n\r\n"), {L(acMarginalTax), r.oedTaxRateValue, "%"});
    out += format(F("%-25s %16.2m\t\t", "%-25s %15.2m\t\t"), {L(acNetCashFlow), r.oedTotalPIValue});
    out += format(F("%-25s %16.2m\r\n", "%-25s %14.2m\r\n"), {L(acInterest), r.oedTotIntValue});
    // This label is not one of the Captions and does not pass through L, so the tab for the
    // schedule copy is added by hand.
    out += format(F("%-25s %16.2m\t\t", "%-25s %14.2m\t\t"),
                  {_("After Tax Withdrawal:") + std::string(schedule ? "\t" : ""), r.oedTotalAfterTaxWithdrawalValue});
    // The count is held as a floating value, so it is written with %n and no decimals instead of
    // %d.
    out += format(F("%-25s %16.0n\r\n", "%-25s %19.0n\r\n"), {L(acNumCashFlows), r.oedTotPmtsValue});
    out += format(F("%-25s %16.1n\t\t", "%-25s %13.1n\t\t"), {L(acYears), r.oedTermValue});
    // The schedule pattern ends with two empty lines that set the items apart from the table
    // headings.
    out += format(F("%-25s %16s\r\n", "%-25s %18s\r\n\r\n\r\n"), {L(acEndingDate), T(DisplayDate(r.oedEndingDateValue))});
    return out;
}

std::string TbufAnnuity::CopyText() const { return Items(false); }

// Takes no account or preparer: the text goes straight from the items to the table, and nothing
// follows the last line.
std::string TbufAnnuity::ScheduleCopyText() const
{
    std::string out = Items(true);
    out += format("%-5s\t%10s\t%15s\t%6s\t%15s\t%15s\t%32s\t%15s\r\n",
                  {" ", " ", " ", " ", " ", _("Total"), " ", _("Total Withdrawal")});
    // These nine headings match the nine fields of the row pattern in the loop, width for width,
    // so the two have to be changed together.
    out += format("%-5s\t%10s\t%15s\t%6s\t%15s\t%15s\t%17s\t%15s\t%15s\r\n\r\n",
                  {_("Per/Yr"), _("Date"), _("(Withdrawal)"), _("Rate"), _("Interest Earned"), _("Interest"),
                   _("Net Cash Flow:"), _("Balance"), _("After Taxes")});
    for (int i = 1; i <= LineCount(); ++i) {
        const TTaxTransactionClass& l = *TaxLineAt(i);
        out += format("%-5s\t%10s\t%15.2m\t%6n\t%15.2m\t%15.2m\t%17.2m\t%15.2m\t%15.2m\r\n",
                      {l.PmtNoYr, DisplayDate(l.Date), l.Payment, l.AnnualRate, l.InterestAccrued, l.TotalInterest,
                       l.NetCashFlow, l.Balance, l.AfterTaxCashFlow});
    }
    return out;
}

// ---- present value of a series ----

namespace {

// What both texts open with: the title, then the cash flow's amount, its starting date and how many.
std::string PVSeriesOpening(const TbufPVSeries& b)
{
    // The captions are read through the buffer passed in, since this is a free function and not a
    // member.
    const auto L = [&b](int i) { return SeriesLabel(b.Captions[static_cast<std::size_t>(i)]); };
    const auto& r = b.Rec;
    std::string out = b.Title + "\r\n\r\n";
    out += format("%-30s %16.2m\r\n", {L(pcAmount), r.oedCashFlowAmountValue});
    // Passing false asks for the date form without a four-digit year; the dates in the schedule
    // table use the four-digit default.
    out += format("%-30s %16s\r\n", {L(pcStartingDate), DisplayDate(r.oedStartDateValue, false)});
    out += format("%-30s %16d\r\n", {L(pcNumPmts), static_cast<int>(r.oedNumPmtsValue)});
    return out;
}

}  // namespace

// Adds the rate, the periods and the results to the shared opening. Here the rate comes before the
// periods per year, and the days in the year are listed; the schedule copy puts the rate last and
// leaves the days out.
std::string TbufPVSeries::CopyText() const
{
    const auto L = [this](int i) { return SeriesLabel(Captions[static_cast<std::size_t>(i)]); };
    const auto& r = Rec;
    std::string out = PVSeriesOpening(*this);
    out += format("%-30s %15.4f%1s\r\n", {L(pcRate), r.oedRateValue, "%"});
    out += format("%-30s %16s\r\n", {L(pcPYR), r.cbxPYRText});
    out += format("%-30s %16s\r\n", {L(pcCmpPYR), r.cbxCmpPYRText});
    out += format("%-30s %16s\r\n\r\n", {L(pcDaysInYear), r.cbxDaysInYearText});
    out += format("%-30s %16.2m\r\n", {L(pcPV), r.oedPVValue});
    out += format("%-30s %16.2m\r\n", {L(pcTotalCashFlows), r.oedTotCFValue});
    out += format("%-30s %16n\r\n", {L(pcYears), r.oedTotalYearsValue});
    return out;
}

// The running columns are worked out here while the rows are written; they are not read from the
// lines.
std::string TbufPVSeries::ScheduleCopyText(const TAccountInfo& account) const
{
    const auto L = [this](int i) { return SeriesLabel(Captions[static_cast<std::size_t>(i)]); };
    const auto& r = Rec;
    std::string out = PVSeriesOpening(*this);
    out += format("%-30s %16s\r\n", {L(pcPYR), r.cbxPYRText});
    out += format("%-30s %16s\r\n", {L(pcCmpPYR), r.cbxCmpPYRText});
    out += format("%-30s %15.4n%1s\r\n\r\n", {L(pcRate), r.oedRateValue, "%"});
    out += format("%-30s %16.2m\r\n", {L(pcTotalCashFlows), r.oedTotCFValue});
    out += format("%-30s %16.2m\r\n", {L(pcPV), r.oedPVValue});
    out += format("%-30s %16n\r\n\r\n\r\n", {L(pcYears), r.oedTotalYearsValue});
    out += PreparedForBlock(account, 21) + "\r\n";
    // The headings take two rows and are read downwards: "Adjusted" over "Amount", "** Running"
    // over "PV". Both rows need the same six columns as the data.
    out += format("%-5s\t%10s\t%15s\t%15s\t%15s\t%15s\r\n",
                  {" ", " ", _("Adjusted"), _("Running"), _("* PV of a"), _("** Running")});
    out += format("%-5s\t%10s\t%15s\t%15s\t%15s\t%15s\r\n\r\n",
                  {_("Per/Yr"), _("Date"), _("Amount"), _("Amount"), _("Deposit/"), _("PV")});
    // The sums are kept in long double and rounded just for display, so rounding in the rows does
    // not build up.
    long double running = 0, runningPV = 0;
    for (int i = 1; i <= LineCount(); ++i) {
        const TTransactionClass& l = *LineAt(i);
        // Both sums are raised before the row is written, so each row includes its own line.
        // Advances of 100 and 100 with present values of 99 and 98 show running amounts of 100 and
        // 200 and running present values of 99 and 197.
        running += l.Advance;
        runningPV += LinePresentValue(l);
        out += format("%-5s\t%10s\t%15.2m\t%15.2m\t%15.2m\t%15.2m\r\n",
                      {l.PmtNoYr, DisplayDate(l.Date), l.Advance, running, LinePresentValue(l), runningPV});
    }
    // The notes explain the one and two stars in the headings above, so the marks must be kept the
    // same in both places.
    out += std::string("\r\n\r\n") + _("* PV of N period's deposit after N periods.") + "\r\n\r\n" +
           _("** PV of accumulated deposits through period N.") + "\r\n\r\n";
    return out;
}

// ---- the one-page summaries ----

namespace {

namespace print = platform::print;

// Uses the platform's current short date format, where DisplayDate uses the program's masks. The
// future value page prints its dates this way; the other two pages use DisplayDate.
std::string SystemDate(TDateTime date)
{
    if (!std::isfinite(date)) return {};
    return platform::text::formatDateTime(platform::text::current().shortDateFormat, std::floor(date));
}

// A page with the font and the bold title centred across the paper at 1.5 inches, two lines down.
print::PageWriter SummaryWriter(const TSeriesPrintSettings& ps, const std::string& title, double left, double right,
                                double bottom)
{
    // This is the fallback when the settings bring no metrics. It is static so that it outlives
    // this call, as the writer is returned after being built on a reference to it.
    static const print::MonospaceMetrics monospace;
    print::PageSetup setup;
    setup.paperW = ps.PaperWidth;
    setup.left = left;
    setup.right = right;
    setup.top = 0.5;
    setup.bottom = bottom;
    // At six lines to the inch, the two lines after the title come to a third of an inch.
    setup.lpi = 6;
    print::PageWriter w(setup, ps.Metrics ? *ps.Metrics : monospace);
    w.font(ps.FontName, ps.FontSize);
    w.setY(1.5);
    w.bold(true);
    // The title is centred on the paper itself and not between the margins, which can be unequal:
    // the future value page passes 0.3 on the left and 0 on the right.
    w.centre(title, ps.PaperWidth / 2);
    w.bold(false);
    w.newLine(2);
    return w;
}

// Two label/value pairs on one line: labels left at l1 and l2, values right-aligned ending at v1 and v2.
void Pairs(print::PageWriter& w, double l1, double v1, double l2, double v2, const std::string& a,
           const std::string& av, const std::string& b, const std::string& bv)
{
    w.left(a, l1);
    w.right(av, v1);
    w.left(b, l2);
    w.right(bv, v2);
    // The line ends here, so each call gives one finished row and callers add a newLine just for
    // an empty one.
    w.newLine();
}

}  // namespace

print::PageDocument TbufFV::SummaryPage(const TSeriesPrintSettings& ps) const
{
    auto w = SummaryWriter(ps, Title, 0.3, 0, 1.0);
    const auto L = [this](int i) { return SeriesLabel(Captions[static_cast<std::size_t>(i)]); };
    const auto& r = Rec;
    // Takes caption numbers instead of text, as both labels of a row come from Captions. The & is
    // removed from all of them here, including the result captions that the copy text uses as
    // stored.
    auto line = [&](int a, const std::string& av, int b, const std::string& bv) {
        Pairs(w, 0.5, 3.75, 4.5, 7.75, L(a), av, L(b), bv);
    };
    // The patterns carry no padding for the amounts, because the values are aligned by their
    // position on the page and not by counting characters.
    line(fvcPV, format("%m", {r.oedPVValue}), fvcNumPmts, format("%d", {static_cast<int>(r.oedNumPmtsValue)}));
    line(fvcDeposit, format("%m", {r.oedDepositValue}), fvcRate, format("%3.4n%1s", {r.oedRateValue, "%"}));
    line(fvcStartingDate, SystemDate(r.oedStartingDateValue), fvcStartingDay, r.oedStartingDayValue);
    line(fvcPYR, r.cbxPYRText, fvcCmpPYR, r.cbxCmpPYRText);
    line(fvcDaysInYear, r.cbxDaysInYearText, fvcPmtMthd, r.cbxPmtMthdText);
    line(fvcMarginalTax, format("%n%s", {r.oedMarginalTaxRateValue, "%"}), fvcInflation,
         format("%n%s", {r.oedInflationRateValue, "%"}));
    // An empty line separates the inputs from the results.
    w.newLine();
    line(fvcFV, format("%m", {r.oedFVValue}), fvcInvested, format("%m", {r.oedPrincipalValue}));
    line(fvcInterest, format("%m", {r.oedGainValue}), fvcTaxesPaid, format("%m", {r.oedTaxesPaidValue}));
    line(fvcInflationLoss, format("%m", {r.oedInflationLossValue}), fvcNetFV, format("%m", {r.oedRealFVValue}));
    line(fvcEndingDate, SystemDate(r.oedEndingDateValue), fvcYears, format("%n", {r.oedTermValue}));
    return w.document();
}

print::PageDocument TbufAnnuity::SummaryPage(const TSeriesPrintSettings& ps) const
{
    auto w = SummaryWriter(ps, Title, 0.75, 0.75, 0.5);
    const auto L = [this](int i) { return SeriesLabel(Captions[static_cast<std::size_t>(i)]); };
    const auto S = [this](int i) { return Captions[static_cast<std::size_t>(i)]; };
    const auto& r = Rec;
    // Takes finished labels, because the inputs use captions without the &, the results use them
    // as stored, and one label is not a caption at all.
    auto line = [&](const std::string& a, const std::string& av, const std::string& b, const std::string& bv) {
        Pairs(w, 0.75, 3.75, 4.5, 7.9, a, av, b, bv);
    };
    line(L(acPV), format("%m", {r.oedPVValue}), L(acWithdrawal), format("%m", {r.oedWithdrawalValue}));
    // The pattern pads the rate to a fixed width; Trim removes that padding, so a rate of 5.25 is
    // placed as "5.2500%" and its right edge is set by the position alone.
    line(L(acStartingDate), DisplayDate(r.oedStartingDateValue), L(acRate),
         Trim(format("%15.4n%1s", {r.oedRateValue, "%"})));
    line(L(acPYR), r.cbxPYRText, L(acCmpPYR), r.cbxCmpPYRText);
    line(L(acDaysInYear), r.cbxDaysInYearText, L(acPmtMthd), r.cbxPmtMthdText);
    line(L(acInflation), Trim(format("%15.4n%1s", {r.oedInflationRateValue, "%"})), L(acMarginalTax),
         Trim(format("%15.4n%1s", {r.oedTaxRateValue, "%"})));
    w.newLine();
    // From here on the rows hold results, so their captions come from S.
    line(S(acNetCashFlow), format("%m", {r.oedTotalPIValue}), S(acInterest), format("%m", {r.oedTotIntValue}));
    line(_("After Tax Withdrawal:"), format("%m", {r.oedTotalAfterTaxWithdrawalValue}), S(acNumCashFlows),
         format("%.0n", {r.oedTotPmtsValue}));  // a count, as the copy text writes it
    line(S(acYears), format("%n", {r.oedTermValue}), S(acEndingDate), DisplayDate(r.oedEndingDateValue));
    return w.document();
}

print::PageDocument TbufPVSeries::SummaryPage(const TSeriesPrintSettings& ps) const
{
    // This page has one item to a line, centred, instead of two pairs side by side, so it does
    // without Pairs.
    auto w = SummaryWriter(ps, Title, 0.15, 0, 1.0);
    const auto L = [this](int i) { return SeriesLabel(Captions[static_cast<std::size_t>(i)]); };
    const auto& r = Rec;
    const double centre = ps.PaperWidth / 2;
    // Each line is centred as a whole, and the padding inside it forms the columns: a label of 30,
    // a space and a value of 16 make 47 characters. Labels and values line up under one another
    // when the font gives each character the same width.
    auto line = [&](const std::string& text) {
        w.centre(text, centre);
        w.newLine();
    };
    line(format("%-30s %16.2m", {L(pcAmount), r.oedCashFlowAmountValue}));
    line(format("%-30s %16s", {L(pcStartingDate), DisplayDate(r.oedStartDateValue, false)}));
    line(format("%-30s %16d", {L(pcNumPmts), static_cast<int>(r.oedNumPmtsValue)}));
    line(format("%-30s %16s", {L(pcPYR), r.cbxPYRText}));
    line(format("%-30s %16s", {L(pcCmpPYR), r.cbxCmpPYRText}));
    line(format("%-30s %16s", {L(pcDaysInYear), r.cbxDaysInYearText}));
    line(format("%-29s %15.4f%1s", {L(pcRate), r.oedRateValue, "%"}));
    w.newLine();
    line(format("%-30s %16.2m", {L(pcPV), r.oedPVValue}));
    line(format("%-30s %16.2m", {L(pcTotalCashFlows), r.oedTotCFValue}));
    line(format("%-30s %16n", {L(pcYears), r.oedTotalYearsValue}));
    return w.document();
}
