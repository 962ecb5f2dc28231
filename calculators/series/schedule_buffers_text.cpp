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

std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool Blank(const std::string& s) { return Trim(s).empty(); }

std::string DisplayDate(TDateTime date, bool fourDigitYear = true)
{
    if (!std::isfinite(date)) return {};
    return platform::text::formatDateTime(Masks().DateFormat(fourDigitYear), std::floor(date));
}

}  // namespace

std::string SeriesLabel(const std::string& caption)
{
    std::string out = caption;
    if (const auto at = out.find('&'); at != std::string::npos) out.erase(at, 1);
    return out;
}

std::string PreparedForBlock(const TAccountInfo& a, int labelWidth)
{
    const std::string pattern = "%-" + std::to_string(labelWidth) + "s %25s\r\n";
    auto line = [&](const std::string& left, const std::string& right) {
        return format(pattern, {left.empty() ? std::string(" ") : left, right});
    };
    std::string name = a.FName + " ";
    if (!Blank(a.Initial)) name += a.Initial + ". ";
    if (!Blank(a.LName)) name += a.LName;
    std::string out = line(_("Prepared For:"), Trim(name));
    if (!Blank(a.Business)) out += line(_("Business:"), a.Business);
    if (!Blank(a.Adrs1)) out += line(_("Address:"), a.Adrs1);
    if (!Blank(a.Adrs2)) out += line(" ", a.Adrs2);
    std::string city = Trim(a.City);
    if (!city.empty() && !Blank(a.State)) city += ", ";
    city = Trim(city + Trim(a.State));
    out += line(" ", city);
    if (!Blank(a.Zip)) out += line(" ", a.Zip);
    if (!Blank(a.Country)) out += line(" ", a.Country);
    // A phone entered through the mask is "   -   -    " when empty: its fifth character tells.
    auto filled = [](const std::string& phone) { return phone.size() >= 5 && phone[4] != ' '; };
    if (filled(a.Phone1)) out += line(SeriesLabel(_("P&hone 1:")), a.Phone1);
    if (filled(a.Phone2)) out += line(_("Phone 2:"), a.Phone2);
    if (!Blank(a.Extn)) out += line(SeriesLabel(_("E&xt:")), a.Extn);
    return out;
}

// ---- future value ----

std::string TbufFV::Items(bool schedule) const
{
    const auto L = [this](int i) { return SeriesLabel(Captions[static_cast<std::size_t>(i)]); };
    const auto& r = Rec;
    std::string out = Title + "\r\n\r\n";
    out += format("%-28s %16.2m\t", {L(fvcPV), r.oedPVValue});
    out += format("%-28s %16d\r\n", {L(fvcNumPmts), static_cast<int>(r.oedNumPmtsValue)});
    out += format("%-28s %16.2m\t", {L(fvcDeposit), r.oedDepositValue});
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
    out += format(schedule ? "%-28s %16.2n\r\n\r\n" : "%-28s %16.2n", {S(fvcYears), r.oedTermValue});
    return out;
}

std::string TbufFV::CopyText() const { return Items(false); }

std::string TbufFV::ScheduleCopyText(const TAccountInfo& account, const std::string& preparer) const
{
    std::string out = Items(true) + PreparedForBlock(account, 19) + "\r\n";
    out += format("%-5s\t%10s\t%15s\t%15s\t%6s\t%17s\t%15s\t%15s\t%15s\t%15s\t%15s\r\n\r\n",
                  {_("Per/Yr"), _("Date"), _("Amount"), _("Interest"), _("Rate"), _("Running Interest"),
                   _(" Running Amount"), _("Future Value"), _("Taxes Paid"), _("Inflation Loss"), _("Net FV")});
    for (int i = 1; i <= LineCount(); ++i) {
        const TTaxTransactionClass& l = *TaxLineAt(i);
        out += format("%-5s\t%10s\t%15.2m\t%15.2m\t%6n\t%17.2m\t%15.2m\t%15.2m\t%15.2m\t%15.2m\t%15.2m\r\n",
                      {l.PmtNoYr, DisplayDate(l.Date), l.Advance, l.InterestAccrued, l.AnnualRate, l.TotalInterest,
                       l.TotalAdvances, l.Balance, l.Tax, l.InflationLoss, l.InflatedBalance});
    }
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
    out += format(F("%-25s %16.2m\t\t", "%-25s %14.2m\t\t"),
                  {_("After Tax Withdrawal:") + std::string(schedule ? "\t" : ""), r.oedTotalAfterTaxWithdrawalValue});
    out += format(F("%-25s %16.0n\r\n", "%-25s %19.0n\r\n"), {L(acNumCashFlows), r.oedTotPmtsValue});
    out += format(F("%-25s %16.1n\t\t", "%-25s %13.1n\t\t"), {L(acYears), r.oedTermValue});
    out += format(F("%-25s %16s\r\n", "%-25s %18s\r\n\r\n\r\n"), {L(acEndingDate), T(DisplayDate(r.oedEndingDateValue))});
    return out;
}

std::string TbufAnnuity::CopyText() const { return Items(false); }

std::string TbufAnnuity::ScheduleCopyText() const
{
    std::string out = Items(true);
    out += format("%-5s\t%10s\t%15s\t%6s\t%15s\t%15s\t%32s\t%15s\r\n",
                  {" ", " ", " ", " ", " ", _("Total"), " ", _("Total Withdrawal")});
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

std::string TbufPVSeries::CopyText() const
{
    const auto L = [this](int i) { return SeriesLabel(Captions[static_cast<std::size_t>(i)]); };
    const auto& r = Rec;
    std::string out = Title + "\r\n\r\n";
    out += format("%-30s %16.2m\r\n", {L(pcAmount), r.oedCashFlowAmountValue});
    out += format("%-30s %16s\r\n", {L(pcStartingDate), DisplayDate(r.oedStartDateValue, false)});
    out += format("%-30s %16d\r\n", {L(pcNumPmts), static_cast<int>(r.oedNumPmtsValue)});
    out += format("%-30s %15.4f%1s\r\n", {L(pcRate), r.oedRateValue, "%"});
    out += format("%-30s %16s\r\n", {L(pcPYR), r.cbxPYRText});
    out += format("%-30s %16s\r\n", {L(pcCmpPYR), r.cbxCmpPYRText});
    out += format("%-30s %16s\r\n\r\n", {L(pcDaysInYear), r.cbxDaysInYearText});
    out += format("%-30s %16.2m\r\n", {L(pcPV), r.oedPVValue});
    out += format("%-30s %16.2m\r\n", {L(pcTotalCashFlows), r.oedTotCFValue});
    out += format("%-30s %16n\r\n", {L(pcYears), r.oedTotalYearsValue});
    return out;
}

std::string TbufPVSeries::ScheduleCopyText(const TAccountInfo& account) const
{
    const auto L = [this](int i) { return SeriesLabel(Captions[static_cast<std::size_t>(i)]); };
    const auto& r = Rec;
    std::string out = Title + "\r\n\r\n";
    out += format("%-30s %16.2m\r\n", {L(pcAmount), r.oedCashFlowAmountValue});
    out += format("%-30s %16s\r\n", {L(pcStartingDate), DisplayDate(r.oedStartDateValue, false)});
    out += format("%-30s %16d\r\n", {L(pcNumPmts), static_cast<int>(r.oedNumPmtsValue)});
    out += format("%-30s %16s\r\n", {L(pcPYR), r.cbxPYRText});
    out += format("%-30s %16s\r\n", {L(pcCmpPYR), r.cbxCmpPYRText});
    out += format("%-30s %15.4n%1s\r\n\r\n", {L(pcRate), r.oedRateValue, "%"});
    out += format("%-30s %16.2m\r\n", {L(pcTotalCashFlows), r.oedTotCFValue});
    out += format("%-30s %16.2m\r\n", {L(pcPV), r.oedPVValue});
    out += format("%-30s %16n\r\n\r\n\r\n", {L(pcYears), r.oedTotalYearsValue});
    out += PreparedForBlock(account, 21) + "\r\n";
    out += format("%-5s\t%10s\t%15s\t%15s\t%15s\t%15s\r\n",
                  {" ", " ", _("Adjusted"), _("Running"), _("* PV of a"), _("** Running")});
    out += format("%-5s\t%10s\t%15s\t%15s\t%15s\t%15s\r\n\r\n",
                  {_("Per/Yr"), _("Date"), _("Amount"), _("Amount"), _("Deposit/"), _("PV")});
    long double running = 0, runningPV = 0;
    for (int i = 1; i <= LineCount(); ++i) {
        const TTransactionClass& l = *LineAt(i);
        running += l.Advance;
        runningPV += LinePresentValue(l);
        out += format("%-5s\t%10s\t%15.2m\t%15.2m\t%15.2m\t%15.2m\r\n",
                      {l.PmtNoYr, DisplayDate(l.Date), l.Advance, running, LinePresentValue(l), runningPV});
    }
    out += std::string("\r\n\r\n") + _("* PV of N period's deposit after N periods.") + "\r\n\r\n" +
           _("** PV of accumulated deposits through period N.") + "\r\n\r\n";
    return out;
}
