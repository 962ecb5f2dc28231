#include "calculators/investment/fixed_income_interest_at_maturity_calc.h"

#include "platform/intl.h"

using fixed_income::Field;
using K = TFixedIncomeField::Kind;

TcalcFixedIncomeInterestAtMaturity::TcalcFixedIncomeInterestAtMaturity(QWidget* owner)
    : TcalcFixedIncomeOf(owner,
                         {QString::fromUtf8(_("Interest Paid at Maturity")) + ' ' + QString::fromUtf8(_("Calculator")),
                          QStringLiteral("IntAtMaturity"), QSize(406, 586), 5480,
                          QString::fromUtf8(_("Enter a '0' (zero) above for the unknown value.")), "lZeroMat", {}, false,
                          true, true},
                         std::make_unique<TbufInterestAtMaturity>(::TodayDate()))
{
    setObjectName(QStringLiteral("TcalcFixedIncomeInterestAtMaturity"));
    auto& t = Buffer().TransferRec;
    std::vector<TFixedIncomeField> f;
    f.push_back(Field(K::Amount, "oedPVMat", &t.PricePrompt, t.Price, 9, 8));
    f.back().marker = kSolvedPrice, f.back().markerName = "lAsteriskCPMat", f.back().help = 267;
    f.push_back(Field(K::Rate, "oedYieldMaturityMat", &t.YieldToMaturityPrompt, t.Yield, 4, 11));
    f.back().marker = kSolvedRate, f.back().markerName = "lAsteriskCYMat", f.back().help = 224;
    f.push_back(Field(K::Date, "oedIssueDateMat", &t.IssueDatePrompt, t.IssueDate, 0, 0));
    f.push_back(Field(K::Date, "oedSettlementDateMat", &t.SettlementDatePrompt, t.SettlementDate, 0, 0));
    f.back().help = 226;
    f.push_back(Field(K::Date, "oedMaturityDateMat", &t.MaturityDatePrompt, t.MaturityDate, 0, 0));
    f.back().help = 228;
    f.push_back(Field(K::Rate, "oedRateMat", &t.RatePrompt, t.Rate, 2, 4));
    f.push_back(Field(K::DayCount, "cbxDayCountMthdMat", &t.DayCountPrompt, t.DayCount, 0, 0));
    f.back().help = 306;
    for (auto [name, prompt, value] : {std::tuple{"oedDirtyPriceMat", &t.DirtyPricePrompt, &t.DirtyPrice},
                                       std::tuple{"oedAccruedInterestMat", &t.AccruedInterestPrompt, &t.AccruedInterest},
                                       std::tuple{"oedAnticipatedInt", &t.MaturityInterestPrompt, &t.MaturityInterest}}) {
        f.push_back(Field(K::Amount, name, prompt, *value, 9, 8));
        f.back().readOnly = true;
        f.back().stale = false;
    }
    TFixedIncomeUnits u;
    u.quantity = Field(K::Count, "oedQuantityMat", nullptr, t.Quantity, 6, 1);
    u.quantity.stale = false;
    u.total = Field(K::Amount, "oedPVSummaryMat", nullptr, t.TotalValue, 9, 2);
    u.total.stale = false;
    u.accrual = Field(K::Amount, "oedAccruedIntSumMat", nullptr, t.TotalWithAccrual, 6, 2);
    u.accrual.readOnly = true;
    u.accrual.stale = false;
    u.before = &t.TotalValuePrompt;
    u.units = &t.UnitsPrompt;
    u.dirtyPrice = [this] { return Buffer().TransferRec.DirtyPrice; };
    Build(std::move(f), std::move(u));
}

void TcalcFixedIncomeInterestAtMaturity::DateLeft(const char* name)
{
    OrderDates(name, {{"oedIssueDateMat", "oedSettlementDateMat", 0},
                      {"oedIssueDateMat", "oedMaturityDateMat", 1},
                      {"oedSettlementDateMat", "oedMaturityDateMat", 1}});
}
