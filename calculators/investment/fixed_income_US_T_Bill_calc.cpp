#include "calculators/investment/fixed_income_US_T_Bill_calc.h"

#include <cmath>

#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "shell/ez_num_ed.h"

using fixed_income::Field;
using K = TFixedIncomeField::Kind;

TcalcFixedIncomeUSTBill::TcalcFixedIncomeUSTBill(QWidget* owner)
    : TcalcFixedIncomeOf(owner,
                         {QString::fromUtf8(_("US T-Bill")) + ' ' + QString::fromUtf8(_("Calculator")),
                          QStringLiteral("FixedincomeUSTBill"), QSize(406, 553), 5490,
                          QString::fromUtf8(_("Enter a '0' (zero) above for the unknown value.")), "lZeroTB",
                          QString::fromUtf8(_("Enter a '0' (zero) for either Number or PV.")), false, false, false},
                         std::make_unique<TbufUSTBill>(::TodayDate()))
{
    setObjectName(QStringLiteral("TcalcFixedIncomeUSTBill"));
    auto& t = Buffer().TransferRec;
    std::vector<TFixedIncomeField> f;
    f.push_back(Field(K::Amount, "oedPVTB", &t.PricePrompt, t.Price, 9, 8));
    f.back().marker = kSolvedPrice, f.back().markerName = "lAsteriskCPTB", f.back().help = 267;
    // A changed discount rate leaves the shown results stale as a changed price does.
    f.push_back(Field(K::Rate, "oedDiscountRateTB", &t.DiscountRatePrompt, t.DiscountRate, 4, 11));
    f.back().marker = kSolvedRate, f.back().markerName = "lAsteriskCYTB";
    f.push_back(Field(K::Date, "oedSettlementDateTB", &t.SettlementDatePrompt, t.SettlementDate, 0, 0));
    f.back().help = 226;
    f.push_back(Field(K::Date, "oedMaturityDateTB", &t.MaturityDatePrompt, t.MaturityDate, 0, 0));
    f.back().help = 228;
    f.push_back(Field(K::Count, "oedNumDays", &t.NumberOfDaysPrompt, t.NumberOfDays, 6, 0));
    f.back().stale = false;
    for (auto [name, prompt, value] : {std::tuple{"oedYieldMaturityTB", &t.YieldToMaturityPrompt, &t.YieldToMaturity},
                                       std::tuple{"oedEquivalentYieldTB", &t.EquivalentYieldPrompt, &t.EquivalentYield}}) {
        f.push_back(Field(K::Rate, name, prompt, *value, 4, 10));
        f.back().readOnly = true;
        f.back().dropQuestion = true;
        f.back().stale = false;
    }
    TFixedIncomeUnits u;
    u.quantity = Field(K::Count, "oedQuantityTB", nullptr, t.Quantity, 9, 1);
    u.quantity.stale = false;
    u.total = Field(K::Amount, "oedPVSummaryTB", nullptr, t.TotalValue, 9, 2);
    u.total.stale = false;
    u.before = &t.TotalValuePrompt;
    u.units = &t.UnitsPrompt;
    Build(std::move(f), std::move(u));

    auto* days = qobject_cast<TcoNumEdit*>(Control("oedNumDays"));
    connect(days, &TEzNumEd::OnChange, this, [this] {
        if (!Quiet())
            platform::ui::guarded(this, [this] { NumDaysChanged(); });
    });
}

void TcalcFixedIncomeUSTBill::DateChanged(const char*)
{
    FormToBuffer();
    ShowNumber("oedNumDays", Buffer().DaysBetweenDates());
}

void TcalcFixedIncomeUSTBill::NumDaysChanged()
{
    FormToBuffer();
    auto& t = Buffer().TransferRec;
    if (t.NumberOfDays == 0)
        return;
    // A negative count sets the settlement that many days before maturity, a positive one the maturity. A
    // negative count being typed is whole only when the field is left (or Enter pressed): acting on "-9"
    // would show 9 and turn the next key into a positive 90.
    if (t.NumberOfDays < 0) {
        if (Control("oedNumDays")->hasFocus())
            return;
        SetDate("oedSettlementDateTB", Buffer().SettlementFromDays());
    } else {
        SetDate("oedMaturityDateTB", Buffer().MaturityFromDays());
    }
}

void TcalcFixedIncomeUSTBill::FieldLeft(const char* name)
{
    auto* days = qobject_cast<TcoNumEdit*>(Control("oedNumDays"));
    if (std::string(name) != "oedNumDays" || !days || days->NumericValue() >= 0)
        return;
    NumDaysChanged();
    if (days->NumericValue() < 0)
        ShowNumber("oedNumDays", std::fabs(days->NumericValue()));
}
