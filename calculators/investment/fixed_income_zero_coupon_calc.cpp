#include "calculators/investment/fixed_income_zero_coupon_calc.h"

#include <string_view>

#include <QLabel>

#include "platform/intl.h"
#include "platform/text_format.h"

using fixed_income::Field;
using K = TFixedIncomeField::Kind;

TcalcFixedIncomeZeroDiscountCoupon::TcalcFixedIncomeZeroDiscountCoupon(QWidget* owner)
    : TcalcFixedIncomeOf(owner,
                         {QString::fromUtf8(_("Discounted or Zero Coupon Bond")) + ' ' + QString::fromUtf8(_("Calculator")),
                          QStringLiteral("FixedIncomeDiscountZeroBond"), QSize(406, 586), 5470,
                          QString::fromUtf8(_("Enter a '0' (zero) above for the unknown value.")), "lZeroDisc", {}, true,
                          false, true},
                         std::make_unique<TbufZeroDiscount>(::TodayDate()))
{
    setObjectName(QStringLiteral("TcalcFixedIncomeZeroDiscountCoupon"));
    auto& t = Buffer().TransferRec;
    std::vector<TFixedIncomeField> f;
    f.push_back(Field(K::Amount, "oedPVDisc", &t.PricePrompt, t.Price, 9, 8));
    f.back().marker = kSolvedPrice, f.back().markerName = "lAsteriskCPDisc", f.back().help = 267;
    f.push_back(Field(K::Rate, "oedDiscountRateDisc", &t.DiscountRatePrompt, t.DiscountRate, 4, 11));
    f.back().marker = kSolvedRate, f.back().markerName = "lAsteriskCYDisc", f.back().help = 84;
    f.push_back(Field(K::Date, "oedSettlementDateDisc", &t.SettlementDatePrompt, t.SettlementDate, 0, 0));
    f.back().help = 226;
    f.push_back(Field(K::Date, "oedCallDateDisc", &t.CallDatePrompt, t.CallDate, 0, 0));
    f.back().help = 227;
    f.push_back(Field(K::Date, "oedMaturityDateDisc", &t.MaturityDatePrompt, t.MaturityDate, 0, 0));
    f.back().help = 228;
    f.push_back(Field(K::Amount, "oedRedemptionDisc", &t.RedemptionPrompt, t.Redemption, 9, 2));
    f.back().help = 296;
    f.push_back(Field(K::Amount, "oedCallPriceDisc", &t.CallPricePrompt, t.CallPrice, 9, 2));
    f.back().help = 229;
    f.push_back(Field(K::DayCount, "cbxDayCountMthdDisc", &t.DayCountPrompt, t.DayCount, 0, 0));
    f.back().help = 306;
    for (auto [name, prompt, value, drop] :
         {std::tuple{"oedYieldCallDisc", &t.YieldToCallPrompt, &t.YieldToCall, false},
          std::tuple{"oedYieldMaturityDisc", &t.YieldToMaturityPrompt, &t.YieldToMaturity, true},
          std::tuple{"oedSimpleInterestEquivalent", &t.SimpleInterestPrompt, &t.SimpleInterest, false}}) {
        f.push_back(Field(K::Rate, name, prompt, *value, 4, 11));
        f.back().readOnly = true;
        f.back().dropQuestion = drop;
        f.back().stale = false;
    }
    f[f.size() - 3].blank = [&t] { return !t.Callable(); };
    TFixedIncomeUnits u;
    u.quantity = Field(K::Count, "oedQuantityDisc", nullptr, t.Quantity, 9, 1);
    u.quantity.stale = false;
    u.total = Field(K::Amount, "oedPVSummaryDisc", nullptr, t.TotalValue, 9, 2);
    u.before = &t.TotalValuePrompt;
    u.units = &t.UnitsPrompt;
    Build(std::move(f), std::move(u));
}

// A call date on the settlement date means no call. A call that settlement or maturity moves past is no
// call any more (it goes back to the settlement date), and a call date set before settlement is none.
void TcalcFixedIncomeZeroDiscountCoupon::DateLeft(const char* name)
{
    static constexpr const char* kSettlement = "oedSettlementDateDisc";
    static constexpr const char* kCall = "oedCallDateDisc";
    static constexpr const char* kMaturity = "oedMaturityDateDisc";
    OrderDates(name, {{kSettlement, kMaturity, 1}});
    const TDateTime settlement = DateOf(kSettlement), call = DateOf(kCall);
    if (std::string_view(name) != kCall) {
        if (call < settlement || call >= DateOf(kMaturity))
            SetDate(kCall, settlement);
    } else if (call < settlement) {
        SetDate(kCall, settlement);
    } else {
        OrderDates(name, {{kCall, kMaturity, 1}});
    }
}

void TcalcFixedIncomeZeroDiscountCoupon::AfterCalc()
{
    DiscountLabel()->setText(QString::fromUtf8(_("The discount expressed as an amount is:")) + ' ' +
                             QString::fromStdString(platform::text::format("%0.8m", {Buffer().DiscountAmount})));
}
