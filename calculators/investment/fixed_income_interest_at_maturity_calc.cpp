/*
 * Sets up a window that solves the price or the yield of a security paying its interest in one sum
 * at maturity. The constructor gives the shared base its texts and a buffer made for today, then
 * binds each control to a member of the buffer's record through one row of a table. Values travel
 * between page and record through those rows, and the buffer does the arithmetic on the record.
 * The two overrides add the price for the total with accrual and the order of the three dates.
 */
#include "calculators/investment/fixed_income_interest_at_maturity_calc.h"

#include "platform/intl.h"

using K = TInvestmentFigure;

// The closing flags stand for localRedemption, localRate and localDayCount. They match the
// buffer's ApplyLocalDefaults, which takes a rate and a day count from the options but no
// redemption.
TcalcFixedIncomeInterestAtMaturity::TcalcFixedIncomeInterestAtMaturity(QWidget* owner)
    : TcalcFixedIncomeOf(owner,
                         {QString::fromUtf8(_("Interest Paid at Maturity")) + ' ' + QString::fromUtf8(_("Calculator")),
                          QStringLiteral("IntAtMaturity"), QSize(406, 586), 5480,
                          QString::fromUtf8(_("Enter a '0' (zero) above for the unknown value.")), "lZeroMat", {}, false,
                          true, true},
                         std::make_unique<TbufInterestAtMaturity>(::TodayDate()))
{
    setObjectName(QStringLiteral("TcalcFixedIncomeInterestAtMaturity"));
    // This has to be a reference to the buffer's own record: the layout below carries pointers to
    // two of its prompts, which would dangle if they pointed into a local copy.
    auto& t = Buffer().TransferRec;
    const TFieldEdit price = InvestmentEdit(K::Amount, 9, 8, true), date = TFieldEdit::Date().InCountryFormat();
    Build({{.name = "oedPVMat", .label = FixedIncomeLabel(t.PricePrompt), .edit = price, .member = &Rec::Price,
            .help = 267},
           {.name = "oedYieldMaturityMat", .label = FixedIncomeLabel(t.YieldToMaturityPrompt),
            .edit = InvestmentEdit(K::Rate, 4, 11, true), .member = &Rec::Yield, .help = 224},
           {.name = "oedIssueDateMat", .label = FixedIncomeLabel(t.IssueDatePrompt), .edit = date,
            .member = &Rec::IssueDate},
           {.name = "oedSettlementDateMat", .label = FixedIncomeLabel(t.SettlementDatePrompt), .edit = date,
            .member = &Rec::SettlementDate, .help = 226},
           {.name = "oedMaturityDateMat", .label = FixedIncomeLabel(t.MaturityDatePrompt), .edit = date,
            .member = &Rec::MaturityDate, .help = 228},
           {.name = "oedRateMat", .label = FixedIncomeLabel(t.RatePrompt), .edit = InvestmentEdit(K::Rate, 2, 4, true),
            .member = &Rec::Rate},
           {.name = "cbxDayCountMthdMat", .label = FixedIncomeLabel(t.DayCountPrompt),
            .edit = TFieldEdit::DayCount(), .member = &Rec::DayCount, .help = 306},
           {.name = "oedDirtyPriceMat", .label = FixedIncomeLabel(t.DirtyPricePrompt), .edit = price,
            .member = &Rec::DirtyPrice, .result = true},
           {.name = "oedAccruedInterestMat", .label = FixedIncomeLabel(t.AccruedInterestPrompt), .edit = price,
            .member = &Rec::AccruedInterest, .result = true},
           {.name = "oedAnticipatedInt", .label = FixedIncomeLabel(t.MaturityInterestPrompt), .edit = price,
            .member = &Rec::MaturityInterest, .result = true},
           {.name = "oedQuantityMat", .label = {}, .edit = InvestmentEdit(K::Count, 6, 1), .member = &Rec::Quantity,
            .changed = LeavesResults()},
           {.name = "oedPVSummaryMat", .label = {}, .edit = InvestmentEdit(K::Amount, 9, 2, true),
            .member = &Rec::TotalValue, .changed = LeavesResults()},
           {.name = "oedAccruedIntSumMat", .label = {}, .edit = InvestmentEdit(K::Amount, 6, 2, true),
            .member = &Rec::TotalWithAccrual, .result = true}},
          {.markers = {{"oedPVMat", "lAsteriskCPMat", kSolvedPrice}, {"oedYieldMaturityMat", "lAsteriskCYMat", kSolvedRate}},
           .quantity = "oedQuantityMat",
           .total = "oedPVSummaryMat",
           .accrual = "oedAccruedIntSumMat",
           .before = &t.TotalValuePrompt,
           .units = &t.UnitsPrompt});
}

// Matches Calculate, which multiplies the quantity by the dirty price: 10 units at 98 with 2
// accrued come to 1,000.
double TcalcFixedIncomeInterestAtMaturity::AccrualPrice() const { return Buffer().TransferRec.DirtyPrice; }

void TcalcFixedIncomeInterestAtMaturity::DateLeft(const char* name)
{
    // With settlement left at 10 May and maturity at 5 May, maturity moves to 11 May.
    OrderDates(name, {{"oedIssueDateMat", "oedSettlementDateMat", 0},
                      {"oedIssueDateMat", "oedMaturityDateMat", 1},
                      {"oedSettlementDateMat", "oedMaturityDateMat", 1}});
}
