/*
 * Does the arithmetic, settings and text output of four calculators: discounted bond, interest at
 * maturity, T-bill and coupon bond. Each Calculate reads its record, decides whether price or rate
 * is the unknown, runs an equation object and writes the solved value and the figures derived from
 * it back to the record. LastSolved notes which side was solved, and the first three buffers use
 * it to solve the same side on a repeated Calc. Rates are percentages in the records and fractions
 * in the equations. Reports only format the record, so they show what the last Calculate, load or
 * edit left there.
 */
#include "calculators/investment/general_buffers.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/common_types.h"
#include "core/copy_texts.h"
#include "core/date_math.h"
#include "core/finance_equations.h"
#include "core/masks_unit.h"
#include "documents/tlyra_xml_classes.h"
#include "equations/bond_equations.h"
#include "platform/intl.h"
#include "calculators/single_screen/single_screen_buffer.h"
#include "shell/app_info_settings.h"
#include "shell/app_info_xml.h"
#include "shell/record_buffer.h"
#include "shell/window_utils.h"

namespace {

namespace text = platform::text;

using copy_texts::WithoutAmpersand;

std::string DateText(TDateTime date, const text::FormatSettings& f) { return copy_texts::DisplayDate(date, f); }

// An index outside the list, negative ones included, gives an empty text instead of reading past
// the names.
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
    // The quantity wins when both are given: 50 units at 98 make a total of 4,900. With a quantity
    // of 0, a total of 4,900 gives 50 units, and that quantity then drives the total on the next
    // Calc. With neither given, both stay as they are.
    if (quantity > 0)
        total = quantity * price;
    else if (total > 0 && price > 0)
        quantity = total / price;
}

// The semiannual yield of a bond without coupons bought at `price` and repaid at `redemption`, as a
// coupon bond at a coupon of 0 quotes it; 0 when no positive yield reproduces the price.
long double ZeroCouponYield(int basis, TDateTime settlement, TDateTime redemptionDate, long double price,
                            long double redemption) {
    // The comparisons are negated so that a NaN price, redemption or date also ends here, which a
    // plain "<=" test would let through.
    if (!(price > 0) || !(redemption > 0) || !(redemptionDate > settlement)) return 0;
    TequFixedIncome_Revised bond;
    bond.CouponFrequency = fcSemiannually;
    bond.DayCountBasis = static_cast<std::uint8_t>(basis);
    try {
        // Coupon and yield go in as 0 and only the price is given, so the yield is what gets
        // solved. It comes back as a fraction, which the callers multiply by 100. For example, 100
        // repaid one year after a purchase at about 95.18 yields about 0.05, two half-years at 2.5
        // %.
        bond.CalculateRegular(redemption, 0, 0, price, redemptionDate, settlement);
    } catch (const ECodedException&) {
        return 0;
    }
    return bond.Yield;
}

}  // namespace

TDateTime YearLater(TDateTime date) {
    const date_math::TCivilDate c = date_math::Decode(date);
    // The day is held to the length of the target month, so 29 February 2024 becomes 28 February
    // 2025 instead of a date that does not exist.
    const int day = std::min(c.Day, date_math::DaysInMonth(c.Year + 1, c.Month));
    return date_math::Encode(c.Year + 1, c.Month, day);
}

TDateTime OffWeekend(TDateTime date) {
    const long day = static_cast<long>(std::floor(date));
    // The second "+ 7) % 7" is for dates before day 0, where the C++ remainder is negative: day -8
    // gives -2, then 5, a Friday. Day 0 gives 6 and moves on two days, day 1 gives 0 and moves on
    // one, so both land on the same Monday. The shift is added to the date itself, which keeps a
    // time of day.
    const long weekday = ((day + 6) % 7 + 7) % 7;  // 0 Sunday; day 0 was a Saturday
    if (weekday == 6) return date + 2;
    if (weekday == 0) return date + 1;
    return date;
}

// ---- shared ----

TbufFixedIncomeBase::TbufFixedIncomeBase() : Settings(AppInfo.get()) {}

namespace {

// The buffer's store as the settings writer and reader take it; a figure that is none (not finite) is not
// written, its key keeping what it held.
class TFixedIncomeStore : public TAppInfoSettings {
public:
    using TAppInfoSettings::TAppInfoSettings;
    void WriteFloat(const std::string& section, const std::string& key, double value) override {
        if (std::isfinite(value)) TAppInfoSettings::WriteFloat(section, key, value);
    }
};

// Dates go to the settings as ISO text and numbers with "." whatever the locale, so a change of locale cannot
// make them unreadable; older texts in the settings' month/day/year form still read. A stored value a field
// cannot take leaves the field as it was.
template <class R, class Fields>
void SaveFields(TAppInfoXML* settings, const std::string& section, const R& r, Fields fields) {
    // The store wraps the settings for this one call, and the field list then names each key and
    // value to the writer. LoadFields runs the same list against a reader, so both directions
    // share one set of keys.
    TFixedIncomeStore store(settings);
    TSettingsWriter w(store, section, TSettingsDates::Iso);
    fields(w, r);
}

template <class R, class Fields>
void LoadFields(TAppInfoXML* settings, const std::string& section, R& r, Fields fields) {
    TFixedIncomeStore store(settings);
    TSettingsReader reader(store, section, false, TSettingsDates::Iso);
    fields(reader, r);
}

// Generic on both parameters: io is the writer with a const record or the reader with a writable
// one. The keys are the names under which values are already stored, so they must stay letter for
// letter as they are, odd spellings included; a changed key would no longer find its stored value.
const auto kOptionFields = [](auto& io, auto& o) {
    io.choice("DefaultDefaultDayCountMthdText", o.DefaultDayCount, BondDayCountNames);
    io.choice("DefaultDefaultFrequencyText", o.DefaultFrequency, ShortFrequencyNames);
    io.num("DefaultDefaultRateText", o.DefaultRate);
    io.num("DefaultRedemptionText", o.DefaultRedemption);
    io.num("DefaultSettmentDaysText", o.DaysToSettlement);
    io.switches(o, kFixedIncomeSwitchKeys);
};

// Results are listed as well as inputs, so a reloaded calculation appears complete without a new
// Calc. LastSolved is not listed, and loading leaves it as it was. A new record member is kept
// between sessions only once it has a line here.
const auto kZeroDiscountFields = [](auto& io, auto& t) {
    io.num("DiscPVText", t.Price);
    io.num("DiscDiscountRateDiscText", t.DiscountRate);
    io.date("DiscSettlementDateText", t.SettlementDate);
    io.num("DiscRedemptionText", t.Redemption);
    io.date("DiscCalldateText", t.CallDate);
    io.num("DiscCallPriceText", t.CallPrice);
    io.date("DiscMaturityDateText", t.MaturityDate);
    io.choice("DiscDayCountMthdText", t.DayCount, BondDayCountNames);
    io.num("DiscYieldcallText", t.YieldToCall);
    io.num("DiscYieldmaturityText", t.YieldToMaturity);
    io.num("DiscSimpleInterestEquivalentText", t.SimpleInterest);
    io.num("DiscQuantity", t.Quantity);
    io.num("DiscPVSummary", t.TotalValue);
};

const auto kInterestAtMaturityFields = [](auto& io, auto& t) {
    io.num("MatPVText", t.Price);
    io.num("MatYieldmaturityText", t.Yield);
    io.date("MatIssueDateMatText", t.IssueDate);
    io.num("MatRateText", t.Rate);
    io.date("MatSettlementDateText", t.SettlementDate);
    io.choice("MatDayCountMthdText", t.DayCount, BondDayCountNames);
    io.date("MatMaturityDateText", t.MaturityDate);
    io.num("MatDirtyPriceText", t.DirtyPrice);
    io.num("MatAccruedInterestText", t.AccruedInterest);
    io.num("MatQuantity", t.Quantity);
    io.num("MatPVSummary", t.TotalValue);
    io.num("MatAccuredIntSumText", t.TotalWithAccrual);
    io.num("MatAnticipatedIntText", t.MaturityInterest);
};

const auto kTBillFields = [](auto& io, auto& t) {
    io.num("TBPVText", t.Price);
    io.num("TBDiscountRateText", t.DiscountRate);
    io.date("TBSettlementDateText", t.SettlementDate);
    io.date("TBMaturityDateText", t.MaturityDate);
    io.num("TBYieldmaturityText", t.YieldToMaturity);
    io.num("TBEquivalentYieldText", t.EquivalentYield);
    io.num("TBQuantity", t.Quantity);
    io.num("TBTbillsText", t.TotalValue);
    io.num("TBNumOfDaysText", t.NumberOfDays);
};

}  // namespace

void TbufFixedIncomeBase::SaveOptions(const std::string& s) const { SaveFields(Settings, s, OptionsRec, kOptionFields); }

void TbufFixedIncomeBase::LoadOptions(const std::string& s) { LoadFields(Settings, s, OptionsRec, kOptionFields); }

// ---- zero coupon ----

TbufZeroDiscount::TbufZeroDiscount(TDateTime today) {
    PrintHeading = _("Discounted or Zero Coupon Bond");
    // A call date equal to settlement stands for "no call", and maturity one day later keeps the
    // dates in order from the start.
    TransferRec.SettlementDate = TransferRec.CallDate = today;
    TransferRec.MaturityDate = today + 1;
}

void TbufZeroDiscount::ApplyLocalDefaults(TDateTime today) {
    TransferRec.Redemption = OptionsRec.DefaultRedemption;
    TransferRec.DayCount = OptionsRec.DefaultDayCount;
    // Settlement has to be set before maturity, which is derived from it. The call date follows
    // settlement so that the defaults start without a call.
    TransferRec.SettlementDate = TransferRec.CallDate = SettlementFrom(today);
    TransferRec.MaturityDate = TransferRec.SettlementDate + 1;
}

// Solves for whichever of price and discount rate is missing, then derives the yields, the units
// and the discount amount from the finished pair. The errors are raised before the record is
// changed by the solving, and the later figures depend on the solved price being in place.
void TbufZeroDiscount::Calculate() {
    TcalcZeroDiscountTransferRec& t = TransferRec;
    // Every Calc needs exactly one unknown, not only the first.
    if (t.Price <= 0 && t.DiscountRate <= 0) RaiseFinanceError(409);
    // Two given figures are refused only while nothing has been solved yet. After a Calc both are
    // filled, because one of them is the previous answer.
    if (LastSolved == kSolvedNothing && t.Price > 0 && t.DiscountRate > 0) RaiseFinanceError(418);
    Equation.SetZeroDiscountInputs(static_cast<std::uint8_t>(t.DayCount), t.SettlementDate, t.CallDate,
                                   t.MaturityDate, t.Price, t.DiscountRate / 100, t.Redemption, t.CallPrice);
    // A rate below 0.1 % counts as not given. Otherwise LastSolved keeps the direction: after a
    // solved rate, a changed price gives a new rate. Setting the price to 0 turns it round, since
    // "t.Price > 0" then fails and the rate becomes the input; after a solved price, setting the
    // rate to 0 does the same the other way.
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
    // A bond with no call has a yield to call of 0, shown and copied as every other result is.
    t.YieldToCall = t.Callable() ? ZeroCouponYield(t.DayCount, t.SettlementDate, t.CallDate, t.Price, t.CallPrice) * 100 : 0;
    ApplyUnits(t.Quantity, t.TotalValue, t.Price);
    // Kept outside the record, where the window reads it after a Calc: a redemption of 100 less a
    // price of 96.5 gives 3.5.
    DiscountAmount = t.Redemption - t.Price;
}

std::string TbufZeroDiscount::GetReportText(const text::FormatSettings& f) const {
    const TcalcZeroDiscountTransferRec& t = TransferRec;
    const text::FormatOptions o = MinusBeforeCurrency();
    std::string s = Title + "\r\n\r\n";
    s += text::format("%-35s %16.8m\r\n", {WithoutAmpersand(t.PricePrompt), t.Price}, f, o);
    // The figure takes 15 places and the percent sign one, so rates end in the same column as the
    // 16-place amounts and dates.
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

void TbufZeroDiscount::SaveLastCalc(const std::string& s) const { SaveFields(Settings, s, TransferRec, kZeroDiscountFields); }

void TbufZeroDiscount::LoadLastCalc(const std::string& s) { LoadFields(Settings, s, TransferRec, kZeroDiscountFields); }

// ---- interest at maturity ----

TbufInterestAtMaturity::TbufInterestAtMaturity(TDateTime today) {
    PrintHeading = _("Interest Paid at Maturity/CD");
    // The three dates start a day apart because Calculate raises 419 unless issue, settlement and
    // maturity follow each other strictly.
    TransferRec.IssueDate = today;
    TransferRec.SettlementDate = today + 1;
    TransferRec.MaturityDate = today + 2;
}

void TbufInterestAtMaturity::ApplyLocalDefaults(TDateTime today) {
    // The issue date is left alone here, so a Calc after these defaults still depends on it lying
    // before the new settlement date.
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
    // Equal dates are refused too, since both comparisons are strict, and the negated form also
    // refuses NaN dates. The day counts below rely on this order.
    if (!(t.IssueDate < t.SettlementDate) || !(t.SettlementDate < t.MaturityDate)) RaiseFinanceError(419);
    // A day count outside 0 to 5 falls back to 0, which keeps the table lookup in bounds. The
    // equation object above still received the record's own value.
    const int basis = t.DayCount >= 0 && t.DayCount < 6 ? t.DayCount : 0;
    const long double year = BondDaysInYearTable[static_cast<size_t>(basis)];
    // The counts run from issue to maturity, from settlement to maturity and from issue to
    // settlement, each by the chosen day count. Divided by year they become the fractions of a
    // year that interest is earned for.
    const long double dim = TcalcDateMathEx::BondDayCount(basis, t.IssueDate, t.MaturityDate);
    const long double dsm = TcalcDateMathEx::BondDayCount(basis, t.SettlementDate, t.MaturityDate);
    const long double a = TcalcDateMathEx::BondDayCount(basis, t.IssueDate, t.SettlementDate);
    if (t.Yield / 100 < 0.001L || (LastSolved == kSolvedRate && t.Price > 0)) {
        // The price formula solved for the yield (the spreadsheet's YIELDMAT).
        const long double paid = 1 + dim / year * rate;
        // Both sides are per 1 of face value: what is paid at maturity against price plus interest
        // accrued so far. With a 6 % rate, a 360-day year, 360 days in all, 180 of them gone and a
        // price of 100, paid is 1.06 and cost 1.03. The yield is then (1.06 / 1.03 - 1) * 360 /
        // 180 * 100, about 5.83 %.
        const long double cost = t.Price / 100 + a / year * rate;
        // Guards the two divisions below. Dates in the right order can still count 0 days between
        // them, as a 30/360 count does from the 30th to the 31st of a month.
        if (!(cost > 0) || !(dsm > 0)) RaiseFinanceError(420);
        t.Yield = (paid / cost - 1) * year / dsm * 100;
        LastSolved = kSolvedRate;
    } else {
        t.Price = static_cast<double>(Equation.InterestAtMaturityPrice());
        LastSolved = kSolvedPrice;
    }
    // The same accrual is taken twice, up to settlement for the part the buyer pays on top of the
    // price, and further down up to maturity for the whole interest. The dirty price needs the
    // solved price and this accrual, so both come first.
    t.AccruedInterest = static_cast<double>(Equation.AccruedInterest(t.SettlementDate));
    t.DirtyPrice = t.Price + t.AccruedInterest;
    t.MaturityInterest = static_cast<double>(Equation.AccruedInterest(t.MaturityDate));
    // Must run before the total with accrual, because the quantity may only now be worked out from
    // the total. The plain total is counted at the price without accrual: 10 units at 98 with 2
    // accrued give 980 here and 1,000 on the next line.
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

void TbufInterestAtMaturity::SaveLastCalc(const std::string& s) const { SaveFields(Settings, s, TransferRec, kInterestAtMaturityFields); }

void TbufInterestAtMaturity::LoadLastCalc(const std::string& s) { LoadFields(Settings, s, TransferRec, kInterestAtMaturityFields); }

// ---- T-bill ----

TbufUSTBill::TbufUSTBill(TDateTime today) {
    PrintHeading = _("US T-Bill");
    TransferRec.SettlementDate = OffWeekend(SettlementFrom(today));
    TransferRec.MaturityDate = today + 1;
    // Settlement can land after tomorrow through the settlement days or the weekend shift.
    // Maturity then moves to a year after settlement, as the dates would otherwise run backwards
    // and the number of days come out negative.
    if (TransferRec.SettlementDate > TransferRec.MaturityDate)
        TransferRec.MaturityDate = YearLater(TransferRec.SettlementDate);
    DaysBetweenDates();  // the days shown agree with the dates from the start
}

void TbufUSTBill::ApplyLocalDefaults(TDateTime today) {
    // The T-bill takes only its dates from these defaults. The day count is worked out last
    // because it reads both of them.
    TransferRec.SettlementDate = SettlementFrom(today);
    TransferRec.MaturityDate = TransferRec.SettlementDate + 1;
    DaysBetweenDates();
}

void TbufUSTBill::Calculate() {
    TcalcUSTBillTransferRec& t = TransferRec;
    if (t.Price <= 0 && t.DiscountRate <= 0) RaiseFinanceError(409);
    if (LastSolved == kSolvedNothing && t.Price > 0 && t.DiscountRate > 0) RaiseFinanceError(418);
    Equation.SetUSTBillInputs(1, t.SettlementDate, t.MaturityDate, t.Price, t.DiscountRate / 100);
    // The yields check the term (421) before anything is written back.
    double price = t.Price, rate = t.DiscountRate;
    std::uint8_t solved = kSolvedPrice;
    // The limit is far lower than in the other two Calculate methods: a rate of 0.05 % counts as
    // given here, while the discounted bond would take it as missing. The second half keeps the
    // direction of the last Calc as long as there is a price.
    if (t.DiscountRate / 100 < 0.0000001 || (LastSolved == kSolvedRate && t.Price > 0)) {
        // The rate is solved against a redemption of 100, so the price has to be quoted per 100 of
        // face value.
        Equation.RedemptionValue = 100;
        rate = static_cast<double>(Equation.ComputeDiscountRate() * 100);
        solved = kSolvedRate;
    } else {
        // By the usual bank discount on a 360-day year, a rate of 5 % over 90 days gives 100 * (1
        // - 0.05 * 90 / 360) = 98.75.
        price = static_cast<double>(Equation.TBillPrice());
    }
    // The equation still holds the inputs, one of which was the unknown. Both yields read price
    // and rate from it, so the finished pair goes in first.
    Equation.Price = price;
    Equation.DiscountRate = rate / 100;
    const long double moneyMarket = Equation.TBillYield() * 100;
    const long double bondEquivalent = Equation.TBillBondEquivalentYield() * 100;
    // Reached only when both yields came through. An error raised above leaves the record and
    // LastSolved as they were before the Calc.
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
    // Converting a NaN, an infinity or a value too large for the integer is undefined in C++, so
    // such a difference counts as 0 days. A maturity before settlement gives a negative number.
    TransferRec.NumberOfDays = std::isfinite(days) && std::fabs(days) < 1e7 ? static_cast<std::int32_t>(days) : 0;
    return TransferRec.NumberOfDays;
}

// Reverses DaysBetweenDates with settlement held fixed: 91 days from 1 March give 31 May. The new
// date is written to the record as well as returned.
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

void TbufUSTBill::SaveLastCalc(const std::string& s) const { SaveFields(Settings, s, TransferRec, kTBillFields); }

void TbufUSTBill::LoadLastCalc(const std::string& s) { LoadFields(Settings, s, TransferRec, kTBillFields); }

// ---- bond with coupons ----

namespace {

// The position in this list is the slot number that BondItems and both report methods use, such as
// 27 for the description and 39 for the price per bond. Inserting or moving an entry would put
// other labels beside the values. SetPublisherDefaults translates the texts into Prompts; these
// stay untranslated.
const std::array<const char*, 40> kBondPrompts = {
    "C&urrent Price?:", "Yield-to-Maturity?:", "Enter a '0' (zero) above for the unknown value.",
    "&Settlement Date?:", "&Maturity Date?:", "Coupon Rate?:", "Redemption Value (Par)?:",
    "Issue Date (or Dated Date)?:", "First or Previous Coupon Date?:", "Concession Points?:", "Next Coupon Date?:",
    "Coupon Frequency?:", "Day Count Method?:", "Call Date (if callable)?:", "Callable at this Amount?:",
    "Priced-to-Call?:", "Yield-to-Call:", "First Coupon Amount:", "Curre&nt Yield:", "Periodic Coupon Interest:",
    "After Tax Yield:", "Remaining Coupons:", "Taxable Equivalent Yield:",
    "For every 'X' basis point change (enter basis points):", "Duration:",
    "It is estimated that the bond's price will change by:", "Modified Duration:", "Description?:", "Ratings?:",
    "CUSIP?:", "Notes?:", "Dirty Price (Price + Accrued Interest):", "Fee?:", "Number of Bonds #:",
    "Total Accrued Interest - ", "Total Trade Amount:", "", "or", "days", "Price (Per Bond)"};

// A caption as copied: its first "&" and its first "?" dropped.
std::string BondLabel(const std::string& prompt) {
    std::string s = WithoutAmpersand(prompt);
    if (auto pos = s.find('?'); pos != std::string::npos) s.erase(pos, 1);
    return s;
}

std::string FrequencyText(int index) {
    return index >= 0 && static_cast<size_t>(index) < ShortFrequencyNames.size() ? ShortFrequencyNames[index] : "";
}

// One item of the two-column block: its label's slot, its value as the pattern writes it and the line
// breaks after it (0: the left item of a pair).
struct BondItem {
    int slot;
    std::function<std::string(const text::FormatSettings&, const text::FormatOptions&)> value;
    int breaks;
};

std::string Trimmed(std::string s) {
    // A text of blanks only becomes empty: the first erase then removes everything, and in the
    // second npos + 1 wraps round to 0.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Builds the list that both the copied text and the printed page walk through, so they show the
// same figures in the same order. The values are captured by copy in each item's function, and
// formatting waits until a caller supplies its settings.
std::vector<BondItem> BondItems(const TcalcFixedIncomeTransferRec& t) {
    using Value = std::function<std::string(const text::FormatSettings&, const text::FormatOptions&)>;
    auto one = [](auto v, const char* p) -> Value {
        return [v, p](const text::FormatSettings& f, const text::FormatOptions& o) { return text::format(p, {v}, f, o); };
    };
    auto percent = [](long double v, const char* p) -> Value {
        return [v, p](const text::FormatSettings& f, const text::FormatOptions& o) {
            return text::format(p, {v, "%"}, f, o);
        };
    };
    auto date = [](TDateTime d, const char* p) -> Value {
        return [d, p](const text::FormatSettings& f, const text::FormatOptions& o) {
            return text::format(p, {DateText(d, f)}, f, o);
        };
    };
    // llround has no defined result for a NaN or an infinity, so such a count is shown as 0.
    const long long coupons = std::isfinite(t.RemainingCouponsValue) ? std::llround(t.RemainingCouponsValue) : 0;
    // The order matters: an item with 0 breaks is the left half of a pair and must be followed by
    // its right half, because PrintLines takes the next element as its partner. A 2 ends the line
    // and leaves an empty one after it. The widths in the patterns serve the copied text; printing
    // trims them off.
    return {
        {0, one(t.PVValue, "%12.3m"), 0},
        {1, percent(t.YieldMaturityValue, "%15.4n%1s"), 2},
        {3, date(t.SettlementDateValue, "%12s"), 0},
        {4, date(t.MaturityDateValue, "%16s"), 1},
        {5, percent(t.RateValue, "%11.4n%1s"), 0},
        {6, one(t.RedemptionValue, "%16.2m"), 1},
        {7, date(t.IssueDateChecked ? t.IssueDateValue : NAN, "%12s"), 0},  // blank without one
        {8, date(t.PreviousDateValue, "%12s"), 1},
        {9, percent(t.ConcessionPointValue, "%11.4n%1s"), 0},
        {10, date(t.NextDateValue, "%16s"), 1},
        {11, one(FrequencyText(t.FrequencyXfer), "%12s"), 0},
        {12, one(DayCountText(t.DayCountMthdXfer), "%16s"), 2},
        {13, date(t.CallDateValue, "%12s"), 0},
        {14, one(t.CallPriceValue, "%16.2m"), 1},
        {15, one(t.PricedToCallValue, "%12.3m"), 0},
        {16, percent(t.YieldCallValue, "%15.4n%1s"), 2},
        {17, one(t.FirstCouponAmtValue, "%12.3m"), 0},
        {18, percent(t.CurrentYieldValue, "%15.4n%1s"), 1},
        {19, one(t.PeriodicCouponInterestValue, "%12.3m"), 0},
        {20, percent(t.AfterTaxYieldValue, "%15.4n%1s"), 1},
        {21, one(coupons, "%12d"), 0},
        {22, percent(t.TaxableEquivalentYieldValue, "%15.4n%1s"), 1},
        {24, one(static_cast<long double>(t.DurationValue), "%12.4n"), 0},
        {26, one(static_cast<long double>(t.ModifiedDurationValue), "%16.4n"), 2},
    };
}

// The notes in lines of at most 75 characters, broken at a blank (a word longer than a line at 75), with
// no blanks at either end; at least one line.
std::vector<std::string> NotePieces(const std::string& notes) {
    constexpr std::size_t kWidth = 75;
    std::vector<std::string> pieces;
    for (std::size_t at = notes.find_first_not_of(' '); at != std::string::npos;
         at = notes.find_first_not_of(' ', at)) {
        // The limit is 75 characters from the first non-blank one, or the end of the notes if that
        // comes sooner.
        std::size_t end = std::min(at + kWidth, notes.size());
        // Only a cut inside a word needs moving. When the character just after the line is a
        // blank, or the notes end there, the line already stops between words.
        if (end < notes.size() && notes[end] != ' ') {
            // Looks back for the last blank before the cut. With 80 characters and the only blank
            // at position 70, the first line takes positions 0 to 69 and the second starts at 71.
            // A blank before the line's start does not count, so an overlong word is cut at 75 and
            // each round still moves forward.
            const std::size_t blank = notes.rfind(' ', end);
            if (blank != std::string::npos && blank > at) end = blank;
        }
        std::string piece = notes.substr(at, end - at);
        piece.erase(piece.find_last_not_of(' ') + 1);
        pieces.push_back(std::move(piece));
        at = end;
    }
    if (pieces.empty()) pieces.emplace_back();
    return pieces;
}

}  // namespace

namespace {
// Holds the one clock that all bond buffers share. Being local to the function, it is constructed
// on first use, whatever the order in which other static objects start.
std::function<TDateTime()>& BondClock() {
    static std::function<TDateTime()> clock;
    return clock;
}
}  // namespace

// Replaces the date source for buffers made or reset afterwards; those already made keep their
// dates. An empty function brings back the system date.
void TbufBondWithCoupons::SetClock(std::function<TDateTime()> today) { BondClock() = std::move(today); }

// An empty std::function tests as false, so TodayDate answers until a clock has been set.
TDateTime TbufBondWithCoupons::Today() { return BondClock() ? BondClock()() : TodayDate(); }

TbufBondWithCoupons::TbufBondWithCoupons() : TbufBondWithCoupons(Today()) {}

void TbufBondWithCoupons::LoadOptions() { LoadOptions(kSection); }

void TbufBondWithCoupons::SaveOptions() const { SaveOptions(kSection); }

void TbufBondWithCoupons::InitTransferRec() { TakeValues(TbufBondWithCoupons(Today())); }

// Lists by hand what a reset takes over. The options, CouponIntPerBond and the Bond equation are
// not among it and stay as they are, so a new member that a reset should restore needs a line
// here.
void TbufBondWithCoupons::TakeValues(const TbufBondWithCoupons& from) {
    Prompts = from.Prompts;
    TransferRec = from.TransferRec;
    StateIncome = from.StateIncome;
    FedIncome = from.FedIncome;
    StateCapGains = from.StateCapGains;
    FedCapGains = from.FedCapGains;
    Description = from.Description;
    CUSIP = from.CUSIP;
    Ratings = from.Ratings;
    Notes = from.Notes;
    LastSolved = from.LastSolved;
}

void TbufBondWithCoupons::ApplyGlobalDefaults() {
    // Without a settings store there are no shared defaults, and the record keeps its values.
    if (!Settings) return;
    TcalcFixedIncomeTransferRec& t = TransferRec;
    // The upper limit is the last valid index of the names, since the stored number selects an
    // entry of that list.
    ReadStoredNumber(*Settings, "CommonProperties", "FixedIncomeRateBasis", t.DayCountMthdXfer,
                     {0, static_cast<double>(BondDayCountNames.size()) - 1});
    ReadStoredNumber(*Settings, "CommonProperties", "RateText", t.RateValue, {0, 999.9999});
    // The -1 stands for a missing key. It fails the range test like a number past the end of the
    // list, so the frequency in the record survives both.
    const int frequency = Settings->ReadInteger("CommonProperties", "FixedIncome", -1);
    if (frequency >= 0 && frequency < static_cast<int>(ShortFrequencyNames.size())) t.FrequencyXfer = frequency;
}

void TbufBondWithCoupons::StartFrom(const TbufBondWithCoupons& other) {
    // Starts from the other bond's whole record and then puts this one's values back for the
    // members listed. A member missing from the list is therefore copied from the other bond,
    // which is what happens to the dates, the rate and the price. LastSolved and the tax rates are
    // not touched.
    TcalcFixedIncomeTransferRec r = other.TransferRec;
    const TcalcFixedIncomeTransferRec& own = TransferRec;
    r.IssueDateValue = own.IssueDateValue;
    r.IssueDateChecked = own.IssueDateChecked;
    r.PreviousDateChecked = own.PreviousDateChecked;
    r.NextDateChecked = own.NextDateChecked;
    r.CallDateChecked = own.CallDateChecked;
    r.ConcessionPointValue = own.ConcessionPointValue;
    r.PricedToCallValue = own.PricedToCallValue;
    r.FirstCouponAmtValue = own.FirstCouponAmtValue;
    r.PeriodicCouponInterestValue = own.PeriodicCouponInterestValue;
    r.AfterTaxYieldValue = own.AfterTaxYieldValue;
    r.TaxableEquivalentYieldValue = own.TaxableEquivalentYieldValue;
    r.FeeValue = own.FeeValue;
    r.DescriptionValue = own.DescriptionValue;
    r.RatingsValue = own.RatingsValue;
    r.CUSIPValue = own.CUSIPValue;
    r.NotesValue = own.NotesValue;
    r.Days = own.Days;
    TransferRec = r;
}

// The general defaults come first, and the settlement date is then replaced by one that follows
// the options and avoids weekends. Because that can overtake the default maturity and call, both
// are checked against it afterwards.
TbufBondWithCoupons::TbufBondWithCoupons(TDateTime today) {
    SetPublisherDefaults(today);
    TcalcFixedIncomeTransferRec& t = TransferRec;
    t.SettlementDateValue = OffWeekend(SettlementFrom(today));
    // A maturity or call on the settlement day could not be calculated either.
    if (t.CallDateValue <= t.SettlementDateValue) t.CallDateValue = YearLater(t.SettlementDateValue);
    // Two years against the call's one, so that a call moved by the line before still falls ahead
    // of maturity. Calculate raises 435 for a ticked call date later than maturity.
    if (t.MaturityDateValue <= t.SettlementDateValue) t.MaturityDateValue = YearLater(YearLater(t.SettlementDateValue));
}

void TbufBondWithCoupons::SetPublisherDefaults(TDateTime today) {
    // An empty prompt stays empty and is not passed to the translation.
    for (std::size_t i = 0; i < Prompts.size(); ++i) Prompts[i] = kBondPrompts[i][0] ? _(kBondPrompts[i]) : "";
    // Filled in a fresh record and assigned at the end, so members not named here return to the
    // record's own initial values rather than keeping old figures.
    TcalcFixedIncomeTransferRec t;
    t.SettlementDateValue = today + 3;
    t.MaturityDateValue = t.CallDateValue = t.SettlementDateValue + 1;
    t.RateValue = 5;
    t.RedemptionValue = 100;
    t.CallPriceValue = 100;
    t.PreviousDateValue = t.NextDateValue = today;
    t.BasisChangeValue = 100;
    t.QuantityValue = 100;
    t.FrequencyXfer = 4;
    t.DayCountMthdXfer = 0;
    TransferRec = t;
    if (Settings) {
        for (auto [key, rate] : {std::pair{"StateIncome", &StateIncome}, std::pair{"StateCapGains", &StateCapGains},
                                 std::pair{"FedIncome", &FedIncome}, std::pair{"FedCapGains", &FedCapGains}})
            ReadStoredNumber(*Settings, "CommonProperties", key, *rate);
    }
}

void TbufBondWithCoupons::ApplyLocalDefaults(TDateTime today) {
    TcalcFixedIncomeTransferRec& t = TransferRec;
    t.FrequencyXfer = OptionsRec.DefaultFrequency;
    t.DayCountMthdXfer = OptionsRec.DefaultDayCount;
    t.RateValue = OptionsRec.DefaultRate;
    t.SettlementDateValue = SettlementFrom(today);
    // Call and maturity both follow the settlement date set just before, which keeps them later
    // than settlement and the call no later than maturity.
    t.CallDateValue = t.MaturityDateValue = t.SettlementDateValue + 1;
    t.RedemptionValue = OptionsRec.DefaultRedemption;
}

std::uint8_t TbufBondWithCoupons::FrequencyCode() const {
    // The equations number the frequencies from 6, so list positions 0 to 5 become 6 to 11;
    // position 4 gives 10. A position outside the list is read as 4, the same one
    // SetPublisherDefaults sets.
    const int index = TransferRec.FrequencyXfer >= 0 && TransferRec.FrequencyXfer < 6 ? TransferRec.FrequencyXfer : 4;
    return static_cast<std::uint8_t>(index + 6);
}

// The entry point the given dates call for: an issue date, the user's coupon dates, both or neither.
void TbufBondWithCoupons::Solve(TequFixedIncome_Revised& e, TDateTime maturity, long double price, long double yield,
                                long double redemption) const {
    const TcalcFixedIncomeTransferRec& t = TransferRec;
    const long double coupon = static_cast<long double>(t.RateValue) / 100;
    // A date that is not ticked goes in as 0, so a leftover value in the record cannot steer the
    // coupon schedule. One ticked date is enough to choose an entry point with coupon dates; the
    // other then arrives as 0.
    const TDateTime prev = t.PreviousDateChecked ? t.PreviousDateValue : 0;
    const TDateTime next = t.NextDateChecked ? t.NextDateValue : 0;
    const bool dates = t.PreviousDateChecked || t.NextDateChecked;
    // Only e is changed, and the caller reads the solved price or yield from it. These calls take
    // the next coupon date before the previous one, then maturity and settlement. The dates share
    // one type, so a swapped pair would compile without a complaint.
    if (t.IssueDateChecked && dates)
        e.Calculate(redemption, coupon, yield, price, next, prev, maturity, t.SettlementDateValue, t.IssueDateValue);
    else if (t.IssueDateChecked)
        e.CalculateWithIssueDate(redemption, coupon, yield, price, maturity, t.SettlementDateValue, t.IssueDateValue);
    else if (dates)
        e.CalculateWithCouponDates(redemption, coupon, yield, price, next, prev, maturity, t.SettlementDateValue);
    else
        e.CalculateRegular(redemption, coupon, yield, price, maturity, t.SettlementDateValue);
}

void TbufBondWithCoupons::Calculate() {
    TcalcFixedIncomeTransferRec& t = TransferRec;
    // Every Calc needs an unknown or a price to solve from, not only the first.
    if (t.PVValue <= 0 && t.YieldMaturityValue <= 0) RaiseFinanceError(409);
    // Unlike the other three calculators, LastSolved plays no part in the choice here. To solve
    // for a price, the record has to hold a price of 0 at this point.
    if (t.PVValue > 0 && t.YieldMaturityValue > 0) t.YieldMaturityValue = 0;  // a given price wins
    if (t.CallDateChecked && t.MaturityDateValue < t.CallDateValue) RaiseFinanceError(435);

    // Starting from a new equation keeps results of the previous Calc out of this one. Frequency,
    // day count and tax rates belong to the object, so they are set again before Solve and the
    // figures read after it.
    Bond = TequFixedIncome_Revised();
    Bond.CouponFrequency = FrequencyCode();
    Bond.DayCountBasis = static_cast<std::uint8_t>(
        t.DayCountMthdXfer >= 0 && t.DayCountMthdXfer < 6 ? t.DayCountMthdXfer : 0);
    // Coupons are income: the capital-gains rates do not touch the yield.
    Bond.FederalTaxRate = FedIncome / 100;
    Bond.StateTaxRate = StateIncome / 100;
    // The concession comes off a given price only: 98.5 with a concession of 0.5 is solved from
    // 98. Taking it off a missing price would turn 0 into a negative figure, which the test after
    // Solve would take for a given price.
    const long double price = t.PVValue < 0.01 ? t.PVValue : t.PVValue - t.ConcessionPointValue;
    Solve(Bond, t.MaturityDateValue, price, t.YieldMaturityValue / 100, t.RedemptionValue);
    // With an issue date and just one coupon date ticked, the other date shown is taken from the
    // schedule the equation worked out. The ticked one keeps what the user entered.
    if (t.IssueDateChecked && t.PreviousDateChecked != t.NextDateChecked) {
        if (t.PreviousDateChecked) t.NextDateValue = Bond.NextCouponDate;
        else t.PreviousDateValue = Bond.PrevCouponDate;
    }
    // Tests the price after the concession, the same figure Solve received, so the value written
    // back is the one that was the unknown.
    if (std::fabs(price) >= 0.001L) {
        t.YieldMaturityValue = Bond.Yield * 100;
        LastSolved = kSolvedRate;
    } else {
        t.PVValue = static_cast<double>(Bond.Price);
        LastSolved = kSolvedPrice;
    }

    const double bonds = t.QuantityValue;
    // Coupon amounts are shown for one bond or for the whole quantity, as CouponIntPerBond says.
    // The factor of 10 in the lines below turns a figure quoted like the price into one per bond:
    // 98.5 becomes 985.
    const double couponBonds = CouponIntPerBond ? 1 : bonds;
    t.FirstCouponAmtValue = static_cast<double>(Bond.FirstCouponAmount() * 10) * couponBonds;
    t.PeriodicCouponInterestValue = static_cast<double>(Bond.PeriodicCouponInterest() * 10) * couponBonds;
    const long double accrued = Bond.AccruedInterest();
    // Unlike the coupon amounts, this covers the whole quantity whatever CouponIntPerBond says:
    // 1.25 accrued is 12.5 per bond and 1,250 for 100 bonds.
    t.AccruedInterestValue = bonds * static_cast<double>(accrued * 10);
    t.DirtyPriceValue = static_cast<double>((Bond.Price + accrued) * 10);
    t.PriceValue = t.PVValue * 10;
    // The fee is added once for the trade, not per bond: 100 bonds at a dirty price of 997.5 with
    // a fee of 20 come to 99,770.
    t.AccruedIntSumValue = bonds * t.DirtyPriceValue + t.FeeValue;

    t.CurrentYieldValue = static_cast<double>(Bond.CurrentYield() * 100);
    t.AfterTaxYieldValue = static_cast<double>(Bond.AfterTaxYield() * 100);
    t.TaxableEquivalentYieldValue = static_cast<double>(Bond.TaxableEquivalentYield() * 100);
    t.DurationValue = static_cast<float>(Bond.Duration());
    const long double modified = Bond.ModifiedDuration();
    t.ModifiedDurationValue = static_cast<float>(modified);
    // Uses the unrounded modified duration, as the record holds only a float, and the yield as
    // just solved. A change of -4.2 % on a bond priced at 985 then gives -41.37 on the next line.
    t.PctChangeValue = static_cast<double>(Bond.PriceChangePercent(t.BasisChangeValue, t.YieldMaturityValue, modified));
    t.PriceChangeValue = t.PctChangeValue / 100 * t.PriceValue;  // per bond, as the price beside it
    t.RemainingCouponsValue =
        t.RateValue > 0 ? DateMath.CouponCount(Bond.CouponFrequency, t.MaturityDateValue, t.SettlementDateValue) : 0;

    const TDateTime prev = Bond.PrevCouponDate, next = Bond.NextCouponDate, settle = t.SettlementDateValue;
    // The days shown are those the accrued interest counts: from the issue when it falls in the period.
    const TDateTime start = t.IssueDateChecked && t.IssueDateValue > prev ? t.IssueDateValue : prev;
    // Counts calendar days, whatever the day count method. From a previous coupon on 15 January to
    // settlement on 15 March of a common year that is 59 days; with an issue on 1 February it is
    // 42. The second branch covers a settlement before the date held as the previous coupon,
    // counted from the issue. Settlement on a coupon date gives 0.
    if (prev < settle && settle < next && start < settle)
        t.Days = std::to_string(static_cast<long>(std::floor(settle) - std::floor(start)));
    else if (t.IssueDateChecked && t.IssueDateValue < settle && settle < prev)
        t.Days = std::to_string(static_cast<long>(std::floor(settle) - std::floor(t.IssueDateValue)));
    else
        t.Days = "0";

    // The call side is worked out only for a ticked call date with a price or a yield to start
    // from. Otherwise its figures stay as they are.
    if (t.CallDateChecked && (t.PricedToCallValue > 0 || t.YieldCallValue > 0)) {
        // Works on a copy so that Bond keeps the results to maturity, while frequency, day count
        // and tax rates carry over. A given price to call wins over a given yield, and no
        // concession is taken off it.
        TequFixedIncome_Revised call = Bond;
        Solve(call, t.CallDateValue, t.PricedToCallValue, static_cast<long double>(t.YieldCallValue) / 100,
              t.CallPriceValue);
        if (std::fabs(t.PricedToCallValue) >= 0.001) t.YieldCallValue = static_cast<double>(call.Yield * 100);
        else t.PricedToCallValue = static_cast<double>(call.Price);
    }
}

namespace {
// The record a .bwc document holds: the details cut to what the file takes.
TcalcFixedIncomeTransferRec BondDocumentRecord(const TbufBondWithCoupons& b) {
    // The four texts live beside the record while editing, so they are copied in here, each cut to
    // its first 255 characters. The buffer itself is not changed.
    TcalcFixedIncomeTransferRec rec = b.TransferRec;
    rec.DescriptionValue = b.Description.substr(0, 255);
    rec.CUSIPValue = b.CUSIP.substr(0, 255);
    rec.RatingsValue = b.Ratings.substr(0, 255);
    rec.NotesValue = b.Notes.substr(0, 255);
    return rec;
}
}  // namespace

// Errors from the writer pass through to the caller. SaveFile is the variant that catches them,
// keeps the message in LastError and returns false.
void TbufBondWithCoupons::SaveToFile(const std::string& FileName) const {
    TDocumentFileHeader header;
    header.Tag = "bwc";
    header.MajorVersion = 1;
    TTlyraFileReadWrite rw;
    rw.SaveBondWithCoupon(FileName, header, BondDocumentRecord(*this), {StateIncome, FedIncome, StateCapGains, FedCapGains},
                          CouponIntPerBond);
}

bool TbufBondWithCoupons::SaveFile(const std::string& FileName) {
    LastError.clear();
    try {
        SaveToFile(FileName);
    } catch (const std::exception& e) {
        LastError = e.what();
        return false;
    }
    // After a successful save the record takes the form that was written, shortened texts
    // included. After a failure it is left alone.
    TransferRec = BondDocumentRecord(*this);
    return true;
}

bool TbufBondWithCoupons::LoadFromFile(const std::string& FileName) {
    if (!LoadFile(FileName)) return false;
    LastSolved = kSolvedNothing;  // the document does not say which value was solved
    return true;
}

bool TbufBondWithCoupons::LoadFile(const std::string& FileName) {
    LastError.clear();
    // Reading goes into copies, so a file that fails halfway or is refused leaves the buffer as it
    // was.
    TcalcFixedIncomeTransferRec rec = TransferRec;
    TDocumentFileHeader header;
    TBondTaxRates taxes;
    bool perBond = CouponIntPerBond;
    bool read = false;
    try {
        read = TTlyraFileReadWrite().LoadBondWithCoupon(FileName, header, rec, taxes, perBond);
    } catch (const std::exception&) {
        read = false;
    }
    // Choices outside the lists and dates that are no dates are refused rather than shown.
    const auto choice = [](std::int32_t v) { return v >= 0 && v < 6; };
    const bool plausible = choice(rec.FrequencyXfer) && choice(rec.DayCountMthdXfer) &&
                           std::isfinite(rec.SettlementDateValue) && std::isfinite(rec.MaturityDateValue) &&
                           std::isfinite(rec.IssueDateValue) && std::isfinite(rec.PreviousDateValue) &&
                           std::isfinite(rec.NextDateValue) && std::isfinite(rec.CallDateValue);
    // An error thrown while reading and a record with impossible values end the same way, with one
    // message for both; the text of the exception is not kept.
    if (!read || !plausible) {
        LastError = _("The file is not a bond with coupons document.");
        return false;
    }
    TransferRec = rec;
    StateIncome = taxes.StateIncome;
    FedIncome = taxes.FedIncome;
    StateCapGains = taxes.StateCapGains;
    FedCapGains = taxes.FedCapGains;
    // The texts go back to the members beside the record, because the reports and the next save
    // read them from there.
    Description = rec.DescriptionValue;
    CUSIP = rec.CUSIPValue;
    Ratings = rec.RatingsValue;
    Notes = rec.NotesValue;
    CouponIntPerBond = perBond;
    return true;
}

// Worked out backwards from maturity and settlement by the chosen frequency. Like the two methods
// after it, it writes the date to the record as well as returning it, so the record's earlier date
// is lost.
TDateTime TbufBondWithCoupons::PreviousCouponDate() {
    TransferRec.PreviousDateValue =
        DateMath.PrevCouponDate(FrequencyCode(), TransferRec.MaturityDateValue, TransferRec.SettlementDateValue);
    return TransferRec.PreviousDateValue;
}

TDateTime TbufBondWithCoupons::NextCouponDate() {
    TransferRec.NextDateValue =
        DateMath.NextCouponDate(FrequencyCode(), TransferRec.MaturityDateValue, TransferRec.SettlementDateValue);
    return TransferRec.NextDateValue;
}

// Adds one coupon period to the previous date and does not look at maturity, so it follows a
// previous date the user has chosen.
TDateTime TbufBondWithCoupons::NextCouponFromPrevious() {
    TransferRec.NextDateValue = DateMath.AddCouponPeriod(FrequencyCode(), TransferRec.PreviousDateValue);
    return TransferRec.NextDateValue;
}

std::string TbufBondWithCoupons::GetReportText(const text::FormatSettings& f) const {
    const TcalcFixedIncomeTransferRec& t = TransferRec;
    const text::FormatOptions o = MinusBeforeCurrency();
    const auto label = [this](int slot) { return BondLabel(Prompts[static_cast<size_t>(slot)]); };
    std::string s = "\t\t\t\t\t\t\t\t" + Title + "\r\n\r\n";
    // A left item adds no line break, so its right partner continues on the same line.
    for (const BondItem& item : BondItems(t)) {
        s += text::format("\t%-24s\t", {label(item.slot)}, f, o) + item.value(f, o);
        for (int i = 0; i < item.breaks; ++i) s += "\r\n";
    }
    s += text::format("\t%s%d%s\r\n", {_("For every "), static_cast<long long>(t.BasisChangeValue),
                                       _(" basis point change:")}, f, o);
    // The amount follows directly in the sentence, so the colon that ends the prompt is dropped.
    std::string sentence = Prompts[25];
    if (auto pos = sentence.find(':'); pos != std::string::npos) sentence.erase(pos, 1);
    s += text::format("\t%s %0.2m %s %0.1n%s\r\n\r\n", {sentence, t.PriceChangeValue, Prompts[37], t.PctChangeValue, "%"},
                      f, o);
    s += text::format("\t%-24s\t%59s\r\n", {label(27), Description}, f, o);
    s += text::format("\t%-24s\t%59s\r\n", {label(28), Ratings}, f, o);
    s += text::format("\t%-24s\t%59s\r\n", {label(29), CUSIP}, f, o);
    s += text::format("\t%-24s\t%59d\r\n", {label(33), static_cast<long long>(t.QuantityValue)}, f, o);
    s += text::format("\t%-24s\t%59m\r\n", {label(32), t.FeeValue}, f, o);
    s += text::format("\t%-24s\t%59m\r\n", {label(39), t.PriceValue}, f, o);
    s += text::format("\t%-15s%s %4s", {label(34) + " ", t.Days, label(38) + ": "}, f, o);
    s += text::format("%51.2m\r\n", {t.AccruedInterestValue}, f, o);
    s += text::format("\t%-24s\t%47.2m\r\n", {label(31), t.DirtyPriceValue}, f, o);
    s += text::format("\t%-24s\t%59.2m\r\n\r\n", {label(35), t.AccruedIntSumValue}, f, o);
    s += text::format("\t%-8s\r\n", {label(30)}, f, o);
    for (const std::string& piece : NotePieces(Notes)) s += text::format("\t%-50s\r\n", {piece}, f, o);
    return s;
}

// Two columns of label and value, then the sentences and the trade lines down the left.
void TbufBondWithCoupons::PrintLines(platform::print::PageWriter& w, const text::FormatSettings& f) const {
    const TcalcFixedIncomeTransferRec& t = TransferRec;
    const text::FormatOptions o = MinusBeforeCurrency();
    const auto label = [this](int slot) { return BondLabel(Prompts[static_cast<size_t>(slot)]); };
    // The two columns (3.6 inches apart, values ending 3.4 inches on) centred on the page: at 0.1 inch
    // from its edge the first column would fall outside what most printers can print.
    constexpr double kColumn = 3.6, kValueEnd = 3.4;
    // On a page 8.5 inches wide the columns start at 0.75 and 4.35 and their values end at 4.15
    // and 7.75. On one of 7 inches the margin would be 0, so the 0.1 inch minimum applies.
    const double kLeft = std::max(0.1, (w.pageWidth() - kColumn - kValueEnd) / 2), kRight = kLeft + kColumn;
    // A pair shares the line, each item in its half. When the printer's font is too large for a label and
    // its value to fit their half, both items of the pair take a line of their own across the page rather
    // than print over each other. Courier's advance is wider than most fonts', so the estimate is safe.
    const double charWidth = 0.6 * w.currentFont().pt / 72;
    // At 12 points a character is taken as 0.1 inch, so label and value together may have 33
    // characters; the half character keeps a gap between them.
    const auto fits = [&](const std::string& l, const std::string& v) {
        return (static_cast<double>(l.size() + v.size()) + 0.5) * charWidth <= kValueEnd;
    };
    w.newLine();
    const std::vector<BondItem> items = BondItems(t);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const BondItem& item = items[i];
        // The padding in the patterns is for the copied text. Here w.right does the aligning, and
        // the blanks would also spoil the estimate of the width.
        const std::string value = Trimmed(item.value(f, o));
        const BondItem* partner = item.breaks == 0 && i + 1 < items.size() ? &items[i + 1] : nullptr;
        const std::string partnerValue = partner ? Trimmed(partner->value(f, o)) : std::string();
        // If either half is too wide, both items are given a full line, with values ending at the
        // right edge of the second column. The extra ++i skips the partner, which would otherwise
        // be printed again on the next round.
        if (partner && !(fits(label(item.slot), value) && fits(label(partner->slot), partnerValue))) {
            w.left(label(item.slot), kLeft);
            w.right(value, kRight + kValueEnd);
            w.newLine();
            w.left(label(partner->slot), kLeft);
            w.right(partnerValue, kRight + kValueEnd);
            // At least one break, so that what follows cannot land on the partner's line, and more
            // where the partner asks for an empty line after the pair.
            w.newLine(std::max(partner->breaks, 1));
            ++i;
            continue;
        }
        const double x = item.breaks == 0 ? kLeft : kRight;
        w.left(label(item.slot), x);
        w.right(value, x + kValueEnd);
        if (item.breaks) w.newLine(item.breaks);
    }
    w.left(text::format("%s %d %s", {_("For every "), static_cast<long long>(t.BasisChangeValue),
                                     _(" basis point change:")}, f, o), kLeft);
    w.newLine();
    std::string sentence = Prompts[25];
    if (auto pos = sentence.find(':'); pos != std::string::npos) sentence.erase(pos, 1);
    w.left(text::format("%s %0.2m %s %0.1n%s", {sentence, t.PriceChangeValue, Prompts[37], t.PctChangeValue, "%"},
                        f, o), kLeft);
    w.newLine(2);
    // Prints one line of the lower part, its value ending where the right column's values end.
    const auto row = [&](int slot, const std::string& value) {
        w.left(label(slot), kLeft);
        w.right(value, kRight + kValueEnd);
        w.newLine();
    };
    row(27, Description);
    row(28, Ratings);
    row(29, CUSIP);
    row(33, text::format("%d", {static_cast<long long>(t.QuantityValue)}, f, o));
    row(32, text::format("%m", {t.FeeValue}, f, o));
    row(39, text::format("%m", {t.PriceValue}, f, o));
    w.left(text::format("%-s %s %s", {label(34), t.Days, label(38)}, f, o), kLeft);
    w.right(text::format("%0.2m", {t.AccruedInterestValue}, f, o), kRight + kValueEnd);
    w.newLine();
    row(31, text::format("%0.2m", {t.DirtyPriceValue}, f, o));
    row(35, text::format("%0.2m", {t.AccruedIntSumValue}, f, o));
    w.newLine();
    w.left(label(30), kLeft);
    w.newLine();
    // Wrapped to the same lines as the copied text. Empty notes still give one blank line.
    for (const std::string& piece : NotePieces(Notes)) {
        w.left(piece, kLeft);
        w.newLine();
    }
}

void TbufBondWithCoupons::Print(platform::print::PageWriter& w, const std::string& fontName, int fontSize,
                                const text::FormatSettings& f) const {
    // The page has to be begun first, because PrintLines reads the writer's current font and page
    // width to decide what fits.
    BeginPage(w, Title, fontName, fontSize, ReportColumnWidth(fontSize));
    PrintLines(w, f);
}
