/*
 * Sets up the T-Bill window's field table and keeps the day count and the two dates in step.
 * Editing a date rereads the form and shows the new count; editing the count moves one of the
 * dates, chosen by the count's sign. Each path copies the form into the buffer first, because the
 * date arithmetic is done there on the stored record. The shared window supplies the page, the
 * Calc sequence and the calls made when a field is left.
 */
#include "calculators/investment/fixed_income_US_T_Bill_calc.h"

#include <cmath>

#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "shell/ez_num_ed.h"

using K = TInvestmentFigure;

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
    const TFieldEdit date = TFieldEdit::Date().InCountryFormat(), yield = InvestmentEdit(K::Rate, 4, 10, true);
    // A changed discount rate leaves the shown results stale as a changed price does.
    Build({{.name = "oedPVTB", .label = FixedIncomeLabel(t.PricePrompt), .edit = InvestmentEdit(K::Amount, 9, 8, true),
            .member = &Rec::Price, .help = 267},
           {.name = "oedDiscountRateTB", .label = FixedIncomeLabel(t.DiscountRatePrompt),
            .edit = InvestmentEdit(K::Rate, 4, 11, true), .member = &Rec::DiscountRate},
           {.name = "oedSettlementDateTB", .label = FixedIncomeLabel(t.SettlementDatePrompt), .edit = date,
            .member = &Rec::SettlementDate, .help = 226},
           {.name = "oedMaturityDateTB", .label = FixedIncomeLabel(t.MaturityDatePrompt), .edit = date,
            .member = &Rec::MaturityDate, .help = 228},
           {.name = "oedNumDays", .label = FixedIncomeLabel(t.NumberOfDaysPrompt), .edit = InvestmentEdit(K::Count, 6, 0),
            .member = &Rec::NumberOfDays, .changed = TFieldChange([this] {
                // DateChanged writes the count through ShowNumber, which holds the window quiet;
                // without this test that write would come back here and move a date again.
                if (!Quiet())
                    platform::ui::guarded(this, [this] { NumDaysChanged(); });
            })},
           {.name = "oedYieldMaturityTB", .label = FixedIncomeLabel(t.YieldToMaturityPrompt, true), .edit = yield,
            .member = &Rec::YieldToMaturity, .result = true},
           {.name = "oedEquivalentYieldTB", .label = FixedIncomeLabel(t.EquivalentYieldPrompt, true), .edit = yield,
            .member = &Rec::EquivalentYield, .result = true},
           {.name = "oedQuantityTB", .label = {}, .edit = InvestmentEdit(K::Count, 9, 1), .member = &Rec::Quantity,
            .changed = LeavesResults()},
           {.name = "oedPVSummaryTB", .label = {}, .edit = InvestmentEdit(K::Amount, 9, 2, true),
            .member = &Rec::TotalValue, .changed = LeavesResults()}},
          {.markers = {{"oedPVTB", "lAsteriskCPTB", kSolvedPrice}, {"oedDiscountRateTB", "lAsteriskCYTB", kSolvedRate}},
           .quantity = "oedQuantityTB",
           .total = "oedPVSummaryTB",
           .before = &t.TotalValuePrompt,
           .units = &t.UnitsPrompt});
}

// The name is not needed: whichever date changed, both are read again and the count is taken from
// the pair.
void TcalcFixedIncomeUSTBill::DateChanged(const char*)
{
    FormToBuffer();
    ShowNumber("oedNumDays", Buffer().DaysBetweenDates());
}

void TcalcFixedIncomeUSTBill::NumDaysChanged()
{
    FormToBuffer();
    auto& t = Buffer().TransferRec;
    // A zero count moves neither date.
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

// Finishes a negative count that NumDaysChanged put off while the field had the focus.
void TcalcFixedIncomeUSTBill::FieldLeft(const char* name)
{
    auto* days = qobject_cast<TcoNumEdit*>(Control("oedNumDays"));
    if (std::string(name) != "oedNumDays" || !days || days->NumericValue() >= 0)
        return;
    NumDaysChanged();
    // Moving the settlement date may already have replaced the count. If that date was already
    // right, QDateEdit signals no change and -90 would stay, so it is shown as 90. ShowNumber
    // writes it quietly, so the positive branch does not then move the maturity.
    if (days->NumericValue() < 0)
        ShowNumber("oedNumDays", std::fabs(days->NumericValue()));
}
