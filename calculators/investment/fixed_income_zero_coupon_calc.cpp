/*
 * Sets up a window that solves the price or the discount rate of a bond bought below its
 * redemption and paying no coupons. The constructor binds the page's controls to the buffer's
 * record through a table of rows, and the shared base moves values both ways through it. DateLeft
 * keeps settlement, call and maturity consistent while dates are edited, and AfterCalc shows the
 * discount that the buffer's Calculate leaves beside the record.
 */
#include "calculators/investment/fixed_income_zero_coupon_calc.h"

#include <string_view>

#include <QLabel>

#include "platform/intl.h"
#include "platform/text_format.h"

using K = TInvestmentFigure;

// The closing flags turn on the local redemption and day count and leave out the rate, the same
// choice TbufZeroDiscount::ApplyLocalDefaults makes from the options.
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
    const auto amount = [](int decimals) { return InvestmentEdit(K::Amount, 9, decimals, true); };
    const TFieldEdit rate = InvestmentEdit(K::Rate, 4, 11, true), date = TFieldEdit::Date().InCountryFormat();
    // The total's row has no handler, so Build gives it InputChanged, and its wide reach comes
    // from the layout naming it as the total. The quantity's own handler leaves the results as
    // they are.
    Build({{.name = "oedPVDisc", .label = FixedIncomeLabel(t.PricePrompt), .edit = amount(8), .member = &Rec::Price,
            .help = 267},
           {.name = "oedDiscountRateDisc", .label = FixedIncomeLabel(t.DiscountRatePrompt), .edit = rate,
            .member = &Rec::DiscountRate, .help = 84},
           {.name = "oedSettlementDateDisc", .label = FixedIncomeLabel(t.SettlementDatePrompt), .edit = date,
            .member = &Rec::SettlementDate, .help = 226},
           {.name = "oedCallDateDisc", .label = FixedIncomeLabel(t.CallDatePrompt), .edit = date,
            .member = &Rec::CallDate, .help = 227},
           {.name = "oedMaturityDateDisc", .label = FixedIncomeLabel(t.MaturityDatePrompt), .edit = date,
            .member = &Rec::MaturityDate, .help = 228},
           {.name = "oedRedemptionDisc", .label = FixedIncomeLabel(t.RedemptionPrompt), .edit = amount(2),
            .member = &Rec::Redemption, .help = 296},
           {.name = "oedCallPriceDisc", .label = FixedIncomeLabel(t.CallPricePrompt), .edit = amount(2),
            .member = &Rec::CallPrice, .help = 229},
           {.name = "cbxDayCountMthdDisc", .label = FixedIncomeLabel(t.DayCountPrompt),
            .edit = TFieldEdit::DayCount(), .member = &Rec::DayCount, .help = 306},
           {.name = "oedYieldCallDisc", .label = FixedIncomeLabel(t.YieldToCallPrompt), .edit = rate,
            .member = &Rec::YieldToCall, .result = true},
           {.name = "oedYieldMaturityDisc", .label = FixedIncomeLabel(t.YieldToMaturityPrompt, true), .edit = rate,
            .member = &Rec::YieldToMaturity, .result = true},
           {.name = "oedSimpleInterestEquivalent", .label = FixedIncomeLabel(t.SimpleInterestPrompt), .edit = rate,
            .member = &Rec::SimpleInterest, .result = true},
           {.name = "oedQuantityDisc", .label = {}, .edit = InvestmentEdit(K::Count, 9, 1), .member = &Rec::Quantity,
            .changed = LeavesResults()},
           {.name = "oedPVSummaryDisc", .label = {}, .edit = amount(2), .member = &Rec::TotalValue}},
          {.markers = {{"oedPVDisc", "lAsteriskCPDisc", kSolvedPrice}, {"oedDiscountRateDisc", "lAsteriskCYDisc", kSolvedRate}},
           .quantity = "oedQuantityDisc",
           .total = "oedPVSummaryDisc",
           .before = &t.TotalValuePrompt,
           .units = &t.UnitsPrompt});
}

// A call date on the settlement date means no call. A call that settlement or maturity moves past is no
// call any more (it goes back to the settlement date), and a call date set before settlement is none.
void TcalcFixedIncomeZeroDiscountCoupon::DateLeft(const char* name)
{
    static constexpr const char* kSettlement = "oedSettlementDateDisc";
    static constexpr const char* kCall = "oedCallDateDisc";
    static constexpr const char* kMaturity = "oedMaturityDateDisc";
    // Settlement and maturity are put in order first, because the call checks below read both
    // dates after a possible move.
    OrderDates(name, {{kSettlement, kMaturity, 1}});
    const TDateTime settlement = DateOf(kSettlement), call = DateOf(kCall);
    if (std::string_view(name) != kCall) {
        // With settlement on 10 May and a call on 1 June, moving maturity to 1 June sets the call
        // back to 10 May.
        if (call < settlement || call >= DateOf(kMaturity))
            SetDate(kCall, settlement);
    } else if (call < settlement) {
        SetDate(kCall, settlement);
    } else {
        // Here the call wins over maturity: a call left at 20 June with maturity on 1 June moves
        // maturity to 21 June.
        OrderDates(name, {{kCall, kMaturity, 1}});
    }
}

void TcalcFixedIncomeZeroDiscountCoupon::AfterCalc()
{
    // Reads DiscountAmount from the buffer, as the record has no such member. A redemption of 100
    // at a price of 96.5 shows 3.5, with eight decimals like the price.
    DiscountLabel()->setText(QString::fromUtf8(_("The discount expressed as an amount is:")) + ' ' +
                             QString::fromStdString(platform::text::format("%0.8m", {Buffer().DiscountAmount})));
}
