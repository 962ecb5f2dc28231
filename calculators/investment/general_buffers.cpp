#include "calculators/investment/general_buffers.h"
#include "calculators/investment/investment_texts.h"

#include <cmath>
#include <cstdio>

#include "core/common_types.h"
#include "core/date_math.h"
#include "core/finance_equations.h"
#include "core/masks_unit.h"
#include "equations/bond_equations.h"
#include "platform/intl.h"
#include "calculators/single_screen/single_screen_buffer.h"
#include "shell/app_info_xml.h"

namespace {

namespace text = platform::text;

using investment_texts::WithoutAmpersand;

std::string DateText(TDateTime date, const text::FormatSettings& f) { return investment_texts::DisplayDate(date, f); }

std::string DayCountText(int basis) {
    return basis >= 0 && static_cast<size_t>(basis) < BondDayCountNames.size() ? BondDayCountNames[basis] : "";
}

// Copy texts write a negative amount as "-$1.00" whatever the user's negative form.
text::FormatOptions MinusBeforeCurrency() {
    text::FormatOptions o;
    o.negCurrFormat = 1;
    return o;
}

// The units rule: a quantity gives the total; without one, a total gives the quantity.
void ApplyUnits(double& quantity, double& total, double price) {
    if (quantity > 0)
        total = quantity * price;
    else if (total > 0 && price > 0)
        quantity = total / price;
}

// The semiannual yield of a bond without coupons bought at `price` and repaid at `redemption`, as a
// coupon bond at a coupon of 0 quotes it; 0 when no positive yield reproduces the price.
long double ZeroCouponYield(int basis, TDateTime settlement, TDateTime redemptionDate, long double price,
                            long double redemption) {
    if (!(price > 0) || !(redemption > 0) || !(redemptionDate > settlement)) return 0;
    TequFixedIncome_Revised bond;
    bond.CouponFrequency = fcSemiannually;
    bond.DayCountBasis = static_cast<std::uint8_t>(basis);
    try {
        bond.CalculateRegular(redemption, 0, 0, price, redemptionDate, settlement);
    } catch (const ECodedException&) {
        return 0;
    }
    return bond.Yield;
}

}  // namespace

TDateTime YearLater(TDateTime date) {
    const date_math::TCivilDate c = date_math::Decode(date);
    const int day = std::min(c.Day, date_math::DaysInMonth(c.Year + 1, c.Month));
    return date_math::Encode(c.Year + 1, c.Month, day);
}

TDateTime OffWeekend(TDateTime date) {
    const long day = static_cast<long>(std::floor(date));
    const long weekday = ((day + 6) % 7 + 7) % 7;  // 0 Sunday; day 0 was a Saturday
    if (weekday == 6) return date + 2;
    if (weekday == 0) return date + 1;
    return date;
}

// ---- shared ----

TbufFixedIncomeBase::TbufFixedIncomeBase() : Settings(AppInfo.get()) {}

// Dates go to the settings as ISO text and numbers with "." whatever the locale, so a change of
// locale cannot make them unreadable; older texts in the settings' month/day/year form still read.
void TbufFixedIncomeBase::WriteDate(const std::string& section, const char* key, TDateTime date) const {
    if (!Settings || !std::isfinite(date)) return;
    const text::CivilDate d = text::decodeDate(date);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
    Settings->WriteString(section, key, buffer);
}

TDateTime TbufFixedIncomeBase::ReadDate(const std::string& section, const char* key, TDateTime current) const {
    if (!Settings) return current;
    const std::string t = Settings->ReadString(section, key, "");
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(t.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3)
        if (auto date = text::encodeDate(y, m, d)) return *date;
    if (auto date = SettingsDateValue(t)) return *date;
    return current;
}

void TbufFixedIncomeBase::WriteNumber(const std::string& section, const char* key, double value) const {
    if (Settings && std::isfinite(value)) Settings->WriteFloat(section, key, value);
}

double TbufFixedIncomeBase::ReadNumber(const std::string& section, const char* key, double current) const {
    if (!Settings) return current;
    const double v = Settings->ReadFloat(section, key, current);
    return std::isfinite(v) ? v : current;
}

void TbufFixedIncomeBase::SaveOptions(const std::string& s) const {
    if (!Settings) return;
    const TFixedIncomeOptionsRec& o = OptionsRec;
    Settings->WriteInteger(s, "DefaultDefaultDayCountMthdText", o.DefaultDayCount);
    Settings->WriteInteger(s, "DefaultDefaultFrequencyText", o.DefaultFrequency);
    WriteNumber(s, "DefaultDefaultRateText", o.DefaultRate);
    WriteNumber(s, "DefaultRedemptionText", o.DefaultRedemption);
    Settings->WriteInteger(s, "DefaultSettmentDaysText", o.DaysToSettlement);
    Settings->WriteBool(s, "DefaultLastCalcText", o.LastCalc);
    Settings->WriteBool(s, "DefaultDefaultText", o.Defaults);
    Settings->WriteBool(s, "DefaultLocalText", o.Local);
    Settings->WriteBool(s, "DefaultGlobalText", o.Global);
    Settings->WriteBool(s, "DefaultPublisherText", o.Publisher);
}

void TbufFixedIncomeBase::LoadOptions(const std::string& s) {
    if (!Settings) return;
    TFixedIncomeOptionsRec& o = OptionsRec;
    const int basis = Settings->ReadInteger(s, "DefaultDefaultDayCountMthdText", o.DefaultDayCount);
    if (basis >= 0 && basis < 6) o.DefaultDayCount = basis;
    const int freq = Settings->ReadInteger(s, "DefaultDefaultFrequencyText", o.DefaultFrequency);
    if (freq >= 0 && freq < 6) o.DefaultFrequency = freq;
    o.DefaultRate = static_cast<float>(ReadNumber(s, "DefaultDefaultRateText", o.DefaultRate));
    o.DefaultRedemption = ReadNumber(s, "DefaultRedemptionText", o.DefaultRedemption);
    const int days = Settings->ReadInteger(s, "DefaultSettmentDaysText", o.DaysToSettlement);
    if (days >= -128 && days <= 127) o.DaysToSettlement = static_cast<std::int8_t>(days);
    o.LastCalc = Settings->ReadBool(s, "DefaultLastCalcText", o.LastCalc);
    o.Defaults = Settings->ReadBool(s, "DefaultDefaultText", o.Defaults);
    o.Local = Settings->ReadBool(s, "DefaultLocalText", o.Local);
    o.Global = Settings->ReadBool(s, "DefaultGlobalText", o.Global);
    o.Publisher = Settings->ReadBool(s, "DefaultPublisherText", o.Publisher);
}

// ---- zero coupon ----

TbufZeroDiscount::TbufZeroDiscount(TDateTime today) {
    TransferRec.SettlementDate = today;
    TransferRec.CallDate = TransferRec.MaturityDate = today + 1;
}

void TbufZeroDiscount::ApplyLocalDefaults(TDateTime today) {
    TransferRec.Redemption = OptionsRec.DefaultRedemption;
    TransferRec.DayCount = OptionsRec.DefaultDayCount;
    TransferRec.SettlementDate = SettlementFrom(today);
    TransferRec.CallDate = TransferRec.MaturityDate = TransferRec.SettlementDate + 1;
}

void TbufZeroDiscount::Calculate() {
    TcalcZeroDiscountTransferRec& t = TransferRec;
    // Every Calc needs exactly one unknown, not only the first.
    if (t.Price <= 0 && t.DiscountRate <= 0) RaiseFinanceError(409);
    if (LastSolved == kSolvedNothing && t.Price > 0 && t.DiscountRate > 0) RaiseFinanceError(418);
    Equation.SetZeroDiscountInputs(static_cast<std::uint8_t>(t.DayCount), t.SettlementDate, t.CallDate,
                                   t.MaturityDate, t.Price, t.DiscountRate / 100, t.Redemption, t.CallPrice);
    if (t.DiscountRate / 100 < 0.001L || (LastSolved == kSolvedRate && t.Price > 0)) {
        t.DiscountRate = Equation.ComputeDiscountRate() * 100;
        LastSolved = kSolvedRate;
    } else {
        t.Price = static_cast<double>(Equation.PriceFromDiscount());
        LastSolved = kSolvedPrice;
    }
    Equation.Price = t.Price;  // the yields read the solved pair
    Equation.DiscountRate = t.DiscountRate / 100;
    t.SimpleInterest = t.Price > 0 ? Equation.DiscountYield() * 100 : 0;
    t.YieldToMaturity = ZeroCouponYield(t.DayCount, t.SettlementDate, t.MaturityDate, t.Price, t.Redemption) * 100;
    const bool callable = t.CallDate > t.SettlementDate && t.CallDate < t.MaturityDate && t.CallPrice > 0;
    t.YieldToCall = callable ? ZeroCouponYield(t.DayCount, t.SettlementDate, t.CallDate, t.Price, t.CallPrice) * 100 : 0;
    ApplyUnits(t.Quantity, t.TotalValue, t.Price);
    DiscountAmount = t.Redemption - t.Price;
}

std::string TbufZeroDiscount::GetReportText(const text::FormatSettings& f) const {
    const TcalcZeroDiscountTransferRec& t = TransferRec;
    const text::FormatOptions o = MinusBeforeCurrency();
    std::string s = Title + "\r\n\r\n";
    s += text::format("%-35s %16.8m\r\n", {WithoutAmpersand(t.PricePrompt), t.Price}, f, o);
    s += text::format("%-35s %15.11n%1s\r\n", {WithoutAmpersand(t.DiscountRatePrompt), t.DiscountRate, "%"}, f, o);
    s += text::format("%-35s %16s\r\n", {WithoutAmpersand(t.SettlementDatePrompt), DateText(t.SettlementDate, f)}, f, o);
    s += text::format("%-35s %16s\r\n", {WithoutAmpersand(t.CallDatePrompt), DateText(t.CallDate, f)}, f, o);
    s += text::format("%-35s %16s\r\n", {WithoutAmpersand(t.MaturityDatePrompt), DateText(t.MaturityDate, f)}, f, o);
    s += text::format("%-35s %16.8m\r\n", {WithoutAmpersand(t.RedemptionPrompt), t.Redemption}, f, o);
    s += text::format("%-35s %16.8m\r\n", {WithoutAmpersand(t.CallPricePrompt), t.CallPrice}, f, o);
    s += text::format("%-35s %16s\r\n\r\n", {WithoutAmpersand(t.DayCountPrompt), DayCountText(t.DayCount)}, f, o);
    s += text::format("%-35s %15.11n%1s\r\n", {WithoutAmpersand(t.YieldToCallPrompt), t.YieldToCall, "%"}, f, o);
    s += text::format("%-35s %15.11n%1s\r\n", {WithoutAmpersand(t.YieldToMaturityPrompt), t.YieldToMaturity, "%"},
                      f, o);
    s += text::format("%-35s %15.11n%1s\r\n\r\n", {WithoutAmpersand(t.SimpleInterestPrompt), t.SimpleInterest, "%"},
                      f, o);
    s += text::format("%-s%0.1n %s\r\n", {t.TotalValuePrompt, t.Quantity, t.UnitsPrompt + ":"}, f, o);
    s += text::format("%0.2m\r\n", {t.TotalValue}, f, o);
    return s;
}

void TbufZeroDiscount::SaveLastCalc(const std::string& s) const {
    const TcalcZeroDiscountTransferRec& t = TransferRec;
    WriteNumber(s, "DiscPVText", t.Price);
    WriteNumber(s, "DiscDiscountRateDiscText", static_cast<double>(t.DiscountRate));
    WriteDate(s, "DiscSettlementDateText", t.SettlementDate);
    WriteNumber(s, "DiscRedemptionText", t.Redemption);
    WriteDate(s, "DiscCalldateText", t.CallDate);
    WriteNumber(s, "DiscCallPriceText", t.CallPrice);
    WriteDate(s, "DiscMaturityDateText", t.MaturityDate);
    if (Settings) Settings->WriteInteger(s, "DiscDayCountMthdText", t.DayCount);
    WriteNumber(s, "DiscYieldcallText", static_cast<double>(t.YieldToCall));
    WriteNumber(s, "DiscYieldmaturityText", static_cast<double>(t.YieldToMaturity));
    WriteNumber(s, "DiscSimpleInterestEquivalentText", static_cast<double>(t.SimpleInterest));
    WriteNumber(s, "DiscQuantity", t.Quantity);
    WriteNumber(s, "DiscPVSummary", t.TotalValue);
}

void TbufZeroDiscount::LoadLastCalc(const std::string& s) {
    TcalcZeroDiscountTransferRec& t = TransferRec;
    t.Price = ReadNumber(s, "DiscPVText", t.Price);
    t.DiscountRate = ReadNumber(s, "DiscDiscountRateDiscText", static_cast<double>(t.DiscountRate));
    t.SettlementDate = ReadDate(s, "DiscSettlementDateText", t.SettlementDate);
    t.Redemption = ReadNumber(s, "DiscRedemptionText", t.Redemption);
    t.CallDate = ReadDate(s, "DiscCalldateText", t.CallDate);
    t.CallPrice = ReadNumber(s, "DiscCallPriceText", t.CallPrice);
    t.MaturityDate = ReadDate(s, "DiscMaturityDateText", t.MaturityDate);
    if (Settings) {
        const int basis = Settings->ReadInteger(s, "DiscDayCountMthdText", t.DayCount);
        if (basis >= 0 && basis < 6) t.DayCount = basis;
    }
    t.YieldToCall = ReadNumber(s, "DiscYieldcallText", static_cast<double>(t.YieldToCall));
    t.YieldToMaturity = ReadNumber(s, "DiscYieldmaturityText", static_cast<double>(t.YieldToMaturity));
    t.SimpleInterest = ReadNumber(s, "DiscSimpleInterestEquivalentText", static_cast<double>(t.SimpleInterest));
    t.Quantity = ReadNumber(s, "DiscQuantity", t.Quantity);
    t.TotalValue = ReadNumber(s, "DiscPVSummary", t.TotalValue);
}

// ---- interest at maturity ----

TbufInterestAtMaturity::TbufInterestAtMaturity(TDateTime today) {
    TransferRec.IssueDate = today;
    TransferRec.SettlementDate = today + 1;
    TransferRec.MaturityDate = today + 2;
}

void TbufInterestAtMaturity::ApplyLocalDefaults(TDateTime today) {
    TransferRec.Rate = OptionsRec.DefaultRate;
    TransferRec.DayCount = OptionsRec.DefaultDayCount;
    TransferRec.SettlementDate = SettlementFrom(today);
    TransferRec.MaturityDate = TransferRec.SettlementDate + 1;
}

void TbufInterestAtMaturity::Calculate() {
    TcalcInterestAtMaturityTransferRec& t = TransferRec;
    if (t.Price <= 0 && t.Yield <= 0) RaiseFinanceError(409);
    if (LastSolved == kSolvedNothing && t.Price > 0 && t.Yield > 0) RaiseFinanceError(418);
    const long double rate = static_cast<long double>(t.Rate) / 100;
    Equation.SetInterestAtMaturityInputs(static_cast<std::uint8_t>(t.DayCount), t.IssueDate, t.SettlementDate,
                                         t.MaturityDate, t.Price, rate, t.Yield / 100);
    if (!(t.IssueDate < t.SettlementDate) || !(t.SettlementDate < t.MaturityDate)) RaiseFinanceError(419);
    const int basis = t.DayCount >= 0 && t.DayCount < 6 ? t.DayCount : 0;
    const long double year = BondDaysInYearTable[static_cast<size_t>(basis)];
    const long double dim = TcalcDateMathEx::BondDayCount(basis, t.IssueDate, t.MaturityDate);
    const long double dsm = TcalcDateMathEx::BondDayCount(basis, t.SettlementDate, t.MaturityDate);
    const long double a = TcalcDateMathEx::BondDayCount(basis, t.IssueDate, t.SettlementDate);
    if (t.Yield / 100 < 0.001L || (LastSolved == kSolvedRate && t.Price > 0)) {
        // The price formula solved for the yield (the spreadsheet's YIELDMAT).
        const long double paid = 1 + dim / year * rate;
        const long double cost = t.Price / 100 + a / year * rate;
        if (!(cost > 0) || !(dsm > 0)) RaiseFinanceError(420);
        t.Yield = (paid / cost - 1) * year / dsm * 100;
        LastSolved = kSolvedRate;
    } else {
        t.Price = static_cast<double>(Equation.InterestAtMaturityPrice());
        LastSolved = kSolvedPrice;
    }
    t.AccruedInterest = static_cast<double>(Equation.AccruedInterest(t.SettlementDate));
    t.DirtyPrice = t.Price + t.AccruedInterest;
    t.MaturityInterest = static_cast<double>(Equation.AccruedInterest(t.MaturityDate));
    ApplyUnits(t.Quantity, t.TotalValue, t.Price);
    t.TotalWithAccrual = t.Quantity * t.DirtyPrice;
}

std::string TbufInterestAtMaturity::GetReportText(const text::FormatSettings& f) const {
    const TcalcInterestAtMaturityTransferRec& t = TransferRec;
    const text::FormatOptions o = MinusBeforeCurrency();
    std::string s = Title + "\r\n\r\n";
    s += text::format("%-35s %16.8m\r\n", {WithoutAmpersand(t.PricePrompt), t.Price}, f, o);
    s += text::format("%-35s %15.11n%1s\r\n\r\n", {WithoutAmpersand(t.YieldToMaturityPrompt), t.Yield, "%"}, f, o);
    s += text::format("%-35s %16s\r\n", {WithoutAmpersand(t.IssueDatePrompt), DateText(t.IssueDate, f)}, f, o);
    s += text::format("%-35s %16s\r\n", {WithoutAmpersand(t.SettlementDatePrompt), DateText(t.SettlementDate, f)}, f, o);
    s += text::format("%-35s %16s\r\n", {WithoutAmpersand(t.MaturityDatePrompt), DateText(t.MaturityDate, f)}, f, o);
    s += text::format("%-35s %15.11n%1s\r\n", {WithoutAmpersand(t.RatePrompt), t.Rate, "%"}, f, o);
    s += text::format("%-35s %16s\r\n\r\n", {WithoutAmpersand(t.DayCountPrompt), DayCountText(t.DayCount)}, f, o);
    s += text::format("%-35s %16.8m\r\n", {WithoutAmpersand(t.DirtyPricePrompt), t.DirtyPrice}, f, o);
    s += text::format("%-35s %16.8m\r\n", {WithoutAmpersand(t.AccruedInterestPrompt), t.AccruedInterest}, f, o);
    s += text::format("%-35s %16.8m\r\n\r\n", {WithoutAmpersand(t.MaturityInterestPrompt), t.MaturityInterest}, f, o);
    s += text::format("%-s%0.1n %s\r\n", {t.TotalValuePrompt, t.Quantity, t.UnitsPrompt + ":"}, f, o);
    s += text::format("%0.2m %3s %0.2m\r\n", {t.TotalValue, _("or with accrued interest"), t.TotalWithAccrual}, f, o);
    return s;
}

void TbufInterestAtMaturity::SaveLastCalc(const std::string& s) const {
    const TcalcInterestAtMaturityTransferRec& t = TransferRec;
    WriteNumber(s, "MatPVText", t.Price);
    WriteNumber(s, "MatYieldmaturityText", static_cast<double>(t.Yield));
    WriteDate(s, "MatIssueDateMatText", t.IssueDate);
    WriteNumber(s, "MatRateText", t.Rate);
    WriteDate(s, "MatSettlementDateText", t.SettlementDate);
    if (Settings) Settings->WriteInteger(s, "MatDayCountMthdText", t.DayCount);
    WriteDate(s, "MatMaturityDateText", t.MaturityDate);
    WriteNumber(s, "MatDirtyPriceText", t.DirtyPrice);
    WriteNumber(s, "MatAccruedInterestText", t.AccruedInterest);
    WriteNumber(s, "MatQuantity", t.Quantity);
    WriteNumber(s, "MatPVSummary", t.TotalValue);
    WriteNumber(s, "MatAccuredIntSumText", t.TotalWithAccrual);
    WriteNumber(s, "MatAnticipatedIntText", t.MaturityInterest);
}

void TbufInterestAtMaturity::LoadLastCalc(const std::string& s) {
    TcalcInterestAtMaturityTransferRec& t = TransferRec;
    t.Price = ReadNumber(s, "MatPVText", t.Price);
    t.Yield = ReadNumber(s, "MatYieldmaturityText", static_cast<double>(t.Yield));
    t.IssueDate = ReadDate(s, "MatIssueDateMatText", t.IssueDate);
    t.Rate = static_cast<float>(ReadNumber(s, "MatRateText", t.Rate));
    t.SettlementDate = ReadDate(s, "MatSettlementDateText", t.SettlementDate);
    if (Settings) {
        const int basis = Settings->ReadInteger(s, "MatDayCountMthdText", t.DayCount);
        if (basis >= 0 && basis < 6) t.DayCount = basis;
    }
    t.MaturityDate = ReadDate(s, "MatMaturityDateText", t.MaturityDate);
    t.DirtyPrice = ReadNumber(s, "MatDirtyPriceText", t.DirtyPrice);
    t.AccruedInterest = ReadNumber(s, "MatAccruedInterestText", t.AccruedInterest);
    t.Quantity = ReadNumber(s, "MatQuantity", t.Quantity);
    t.TotalValue = ReadNumber(s, "MatPVSummary", t.TotalValue);
    t.TotalWithAccrual = ReadNumber(s, "MatAccuredIntSumText", t.TotalWithAccrual);
    t.MaturityInterest = ReadNumber(s, "MatAnticipatedIntText", t.MaturityInterest);
}

// ---- T-bill ----

TbufUSTBill::TbufUSTBill(TDateTime today) {
    TransferRec.SettlementDate = OffWeekend(SettlementFrom(today));
    TransferRec.MaturityDate = today + 1;
    if (TransferRec.SettlementDate > TransferRec.MaturityDate)
        TransferRec.MaturityDate = YearLater(TransferRec.SettlementDate);
}

void TbufUSTBill::ApplyLocalDefaults(TDateTime today) {
    TransferRec.SettlementDate = SettlementFrom(today);
    TransferRec.MaturityDate = TransferRec.SettlementDate + 1;
}

void TbufUSTBill::Calculate() {
    TcalcUSTBillTransferRec& t = TransferRec;
    if (t.Price <= 0 && t.DiscountRate <= 0) RaiseFinanceError(409);
    if (LastSolved == kSolvedNothing && t.Price > 0 && t.DiscountRate > 0) RaiseFinanceError(418);
    Equation.SetUSTBillInputs(1, t.SettlementDate, t.MaturityDate, t.Price, t.DiscountRate / 100);
    // The yields check the term (421) before anything is written back.
    double price = t.Price, rate = t.DiscountRate;
    std::uint8_t solved = kSolvedPrice;
    if (t.DiscountRate / 100 < 0.0000001 || (LastSolved == kSolvedRate && t.Price > 0)) {
        Equation.RedemptionValue = 100;
        rate = static_cast<double>(Equation.ComputeDiscountRate() * 100);
        solved = kSolvedRate;
    } else {
        price = static_cast<double>(Equation.TBillPrice());
    }
    Equation.Price = price;
    Equation.DiscountRate = rate / 100;
    const long double moneyMarket = Equation.TBillYield() * 100;
    const long double bondEquivalent = Equation.TBillBondEquivalentYield() * 100;
    t.Price = price;
    t.DiscountRate = rate;
    t.YieldToMaturity = moneyMarket;
    t.EquivalentYield = bondEquivalent;
    LastSolved = solved;
    DaysBetweenDates();
    ApplyUnits(t.Quantity, t.TotalValue, t.Price);
}

std::int32_t TbufUSTBill::DaysBetweenDates() {
    const double days = std::trunc(TransferRec.MaturityDate - TransferRec.SettlementDate);
    TransferRec.NumberOfDays = std::isfinite(days) && std::fabs(days) < 1e7 ? static_cast<std::int32_t>(days) : 0;
    return TransferRec.NumberOfDays;
}

TDateTime TbufUSTBill::MaturityFromDays() {
    TransferRec.MaturityDate = TransferRec.SettlementDate + TransferRec.NumberOfDays;
    return TransferRec.MaturityDate;
}

TDateTime TbufUSTBill::SettlementFromDays() {
    TransferRec.SettlementDate = TransferRec.MaturityDate + TransferRec.NumberOfDays;
    return TransferRec.SettlementDate;
}

std::string TbufUSTBill::GetReportText(const text::FormatSettings& f) const {
    const TcalcUSTBillTransferRec& t = TransferRec;
    const text::FormatOptions o = MinusBeforeCurrency();
    std::string s = Title + "\r\n\r\n";
    s += text::format("%-35s %16.8m\r\n", {WithoutAmpersand(t.PricePrompt), t.Price}, f, o);
    s += text::format("%-35s %15.11n%1s\r\n\r\n", {WithoutAmpersand(t.DiscountRatePrompt), t.DiscountRate, "%"}, f, o);
    s += text::format("%-35s %16s\r\n", {WithoutAmpersand(t.SettlementDatePrompt), DateText(t.SettlementDate, f)}, f, o);
    s += text::format("%-35s %16d\r\n", {WithoutAmpersand(t.NumberOfDaysPrompt), t.NumberOfDays}, f, o);
    s += text::format("%-35s %16s\r\n", {WithoutAmpersand(t.MaturityDatePrompt), DateText(t.MaturityDate, f)}, f, o);
    s += text::format("%-35s %15.11n%1s\r\n", {WithoutAmpersand(t.YieldToMaturityPrompt), t.YieldToMaturity, "%"},
                      f, o);
    s += text::format("%-35s %15.11n%1s\r\n\r\n", {WithoutAmpersand(t.EquivalentYieldPrompt), t.EquivalentYield, "%"},
                      f, o);
    s += text::format("%-s%0.1n %s\r\n", {t.TotalValuePrompt, t.Quantity, t.UnitsPrompt + ":"}, f, o);
    s += text::format("%0.2m\r\n", {t.TotalValue}, f, o);
    return s;
}

void TbufUSTBill::SaveLastCalc(const std::string& s) const {
    const TcalcUSTBillTransferRec& t = TransferRec;
    WriteNumber(s, "TBPVText", t.Price);
    WriteNumber(s, "TBDiscountRateText", t.DiscountRate);
    WriteDate(s, "TBSettlementDateText", t.SettlementDate);
    WriteDate(s, "TBMaturityDateText", t.MaturityDate);
    WriteNumber(s, "TBYieldmaturityText", static_cast<double>(t.YieldToMaturity));
    WriteNumber(s, "TBEquivalentYieldText", static_cast<double>(t.EquivalentYield));
    WriteNumber(s, "TBQuantity", t.Quantity);
    WriteNumber(s, "TBTbillsText", t.TotalValue);
    if (Settings) Settings->WriteInteger(s, "TBNumOfDaysText", t.NumberOfDays);
}

void TbufUSTBill::LoadLastCalc(const std::string& s) {
    TcalcUSTBillTransferRec& t = TransferRec;
    t.Price = ReadNumber(s, "TBPVText", t.Price);
    t.DiscountRate = ReadNumber(s, "TBDiscountRateText", t.DiscountRate);
    t.SettlementDate = ReadDate(s, "TBSettlementDateText", t.SettlementDate);
    t.MaturityDate = ReadDate(s, "TBMaturityDateText", t.MaturityDate);
    t.YieldToMaturity = ReadNumber(s, "TBYieldmaturityText", static_cast<double>(t.YieldToMaturity));
    t.EquivalentYield = ReadNumber(s, "TBEquivalentYieldText", static_cast<double>(t.EquivalentYield));
    t.Quantity = ReadNumber(s, "TBQuantity", t.Quantity);
    t.TotalValue = ReadNumber(s, "TBTbillsText", t.TotalValue);
    if (Settings) t.NumberOfDays = Settings->ReadInteger(s, "TBNumOfDaysText", t.NumberOfDays);
}

void PrintReportText(platform::print::PageWriter& w, const std::string& reportText, const std::string& fontName,
                     int fontSize) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= reportText.size();) {
        std::size_t end = reportText.find('\n', at);
        if (end == std::string::npos) end = reportText.size();
        std::string line = reportText.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        at = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    single_screen::BeginPage(w, lines.empty() ? std::string() : lines.front(), fontName, fontSize,
                             single_screen::ColumnWidth(fontSize));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const auto gap = line.find("  ");
        const auto value = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        if (line.empty() && i == 1) continue;  // the title's own blank line
        if (line.empty()) {
            w.newLine();
        } else if (value != std::string::npos) {
            w.tabbed("\t" + line.substr(0, gap) + "\t" + line.substr(value));
            w.newLine();
        } else {
            w.centre(line, 4.25);
            w.newLine();
        }
    }
}
