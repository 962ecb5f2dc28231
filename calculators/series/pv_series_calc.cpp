#include "calculators/series/pv_series_calc.h"

#include <QComboBox>
#include <QDateEdit>

#include "calculators/amortization/amort_ui_helpers.h"
#include "calculators/series/last_calculation.h"
#include "calculators/series/series_inputs.h"
#include "core/common_classes.h"
#include "core/common_types.h"
#include "platform/intl.h"
#include "shell/ez_num_ed.h"

using amort_ui::NumKind;
using amort_ui::q;
using amort_ui::qtr;
using series_ui::Choose;

namespace {

TLastCalculation<TcalcPVSeriesTransferRec> gLast;

}  // namespace

const TcalcPVSeriesTransferRec* TcalcPVSeries::LastCalculation() { return gLast.Get(); }

TcalcPVSeries::TcalcPVSeries(QWidget* owner)
    : TSeriesScheduleWindow(owner, qtr(N_("Present Value (PV) of a Series Schedule")), "PVofASeries", "pvs",
                            "PV of a Series (*.pvs)"),
      buffer_(std::make_unique<TbufPVSeries>())
{
    setObjectName(QStringLiteral("calcPVSeries"));
    Build();
    gLast.StartFrom(*buffer_);
    RecToForm();
    SetCalculated(false);
}

TcalcPVSeries::~TcalcPVSeries() { gLast.Release(this); }

void TcalcPVSeries::BuildInputs(QWidget* page)
{
    const auto& cap = buffer_->Captions;
    const auto caption = [&](TPVSeriesCaption c) { return cap[static_cast<std::size_t>(c)]; };
    oedCashFlowAmount_ = amort_ui::NewNumEdit(page, "oedCashFlowAmount", NumKind::Amount);
    oedStartDate_ = amort_ui::NewDatePicker(page, "oedStartDate", 0);
    oedNumPmts_ = amort_ui::NewNumEdit(page, "oedNumPmts", NumKind::Count);
    oedRate_ = amort_ui::NewNumEdit(page, "oedRate", NumKind::Percent);
    for (TcoNumEdit* e : {oedCashFlowAmount_, oedNumPmts_, oedRate_})
        e->AcceptNegatives = false;
    cbxPYR_ = series_ui::NewList(page, "cbxPYR", buffer_->PaymentFrequencies);
    cbxCmpPYR_ = series_ui::NewList(page, "cbxCmpPYR", buffer_->CompoundingFrequencies);
    cbxDaysInYear_ = series_ui::NewList(page, "cbxDaysInYear", buffer_->DaysInYearTexts);
    oedPV_ = series_ui::NewResult(page, "oedPV", NumKind::Amount);
    oedTotCF_ = series_ui::NewResult(page, "oedTotCF", NumKind::Amount);
    oedTotalYears_ = series_ui::NewResult(page, "oedTotalYears", NumKind::Fraction, 3);

    series_ui::InputGrid g(page);
    g.add(oedCashFlowAmount_, caption(pcAmount), 0);
    g.add(oedStartDate_, caption(pcStartingDate), 1);
    g.nextRow();
    g.add(oedNumPmts_, caption(pcNumPmts), 0);
    g.add(cbxPYR_, caption(pcPYR), 1);
    g.nextRow();
    g.add(oedRate_, caption(pcRate), 0);
    g.add(cbxCmpPYR_, caption(pcCmpPYR), 1);
    g.nextRow();
    g.add(cbxDaysInYear_, caption(pcDaysInYear), 1);
    g.nextRow();
    g.gap();
    g.add(oedPV_, caption(pcPV), 0);
    g.add(oedTotalYears_, caption(pcYears), 1);
    g.nextRow();
    g.add(oedTotCF_, caption(pcTotalCashFlows), 0);
    g.finish();

    for (TcoNumEdit* e : {oedCashFlowAmount_, oedNumPmts_, oedRate_})
        connect(e, &TEzNumEd::OnChange, this, [this] { InputChanged(); });
    for (QComboBox* c : {cbxPYR_, cbxCmpPYR_, cbxDaysInYear_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
    connect(oedStartDate_, &QDateEdit::dateChanged, this, [this] { InputChanged(); });
}

void TcalcPVSeries::FormToRec()
{
    TcalcPVSeriesTransferRec r = buffer_->Rec;
    r.oedCashFlowAmountValue = static_cast<double>(oedCashFlowAmount_->NumericValue());
    r.oedStartDateValue = amort_ui::ToDateTime(oedStartDate_->date());
    r.oedRateValue = static_cast<float>(oedRate_->NumericValue());
    r.cbxPYRXfer = cbxPYR_->currentIndex();
    r.cbxCmpPYRXfer = cbxCmpPYR_->currentIndex();
    r.cbxDaysInYearXfer = cbxDaysInYear_->currentIndex();
    r.oedNumPmtsValue = series_ui::PeriodsOf(*oedNumPmts_);
    buffer_->SetTransferRec(r);
}

void TcalcPVSeries::RecToForm()
{
    const TcalcPVSeriesTransferRec& r = buffer_->Rec;
    const QSignalBlocker b1(oedCashFlowAmount_), b2(oedStartDate_), b3(oedNumPmts_), b4(oedRate_);
    oedCashFlowAmount_->SetNumericValue(r.oedCashFlowAmountValue);
    if (r.oedStartDateValue > 0)
        oedStartDate_->setDate(amort_ui::ToQDate(r.oedStartDateValue));
    oedNumPmts_->SetNumericValue(r.oedNumPmtsValue);
    oedRate_->SetNumericValue(r.oedRateValue);
    Choose(cbxPYR_, r.cbxPYRXfer);
    Choose(cbxCmpPYR_, r.cbxCmpPYRXfer);
    Choose(cbxDaysInYear_, r.cbxDaysInYearXfer);
    oedPV_->SetNumericValue(r.oedPVValue);
    oedTotCF_->SetNumericValue(r.oedTotCFValue);
    oedTotalYears_->SetNumericValue(r.oedTotalYearsValue);
}

void TcalcPVSeries::CalculateBuffer()
{
    try {
        buffer_->Calculate();
    } catch (...) {
        oedCashFlowAmount_->setFocus();
        throw;
    }
    gLast.Publish(this, &buffer_->Rec);
}

QStringList TcalcPVSeries::GridTitles() const
{
    return {qtr(N_("Per/Yr")),         qtr(N_("Date")),          qtr(N_("Adjusted Amount")),
            qtr(N_("Running Amount")), qtr(N_("PV of Deposit")), qtr(N_("Running PV"))};
}

void TcalcPVSeries::PrepareRows()
{
    // Each row shows its own line's present value and the sum of them through it, in every view.
    runningPV_.clear();
    runningPV_.reserve(static_cast<std::size_t>(buffer_->LineCount()));
    long double sum = 0;
    for (int i = 1; i <= buffer_->LineCount(); ++i) {
        const TTransactionClass* line = buffer_->LineAt(i);
        runningPV_[line] = sum += TbufPVSeries::LinePresentValue(*line);
    }
}

QStringList TcalcPVSeries::GridRow(const TTransactionClass& line) const
{
    const auto found = runningPV_.find(&line);
    const long double running = found != runningPV_.end() ? found->second : 0;
    return {q(line.PmtNoYr),     DateText(line.Date),
            Money(line.Advance), Money(line.TotalAdvances),
            Money(TbufPVSeries::LinePresentValue(line)), Money(running)};
}

std::vector<double> TcalcPVSeries::ColumnFractions() const { return {0.10, 0.17, 0.18, 0.19, 0.18, 0.18}; }

std::string TcalcPVSeries::ScheduleText() const { return buffer_->ScheduleCopyText(AccountInfo()); }
