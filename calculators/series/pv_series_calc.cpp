/*
 * Puts the present value of a series of periodic cash flows on screen, with inputs, three results,
 * a schedule grid and default settings. FormToRec moves the controls into the buffer's record, the
 * buffer calculates on it, and RecToForm shows the outcome. For the grid, PrepareRows must run
 * before GridRow whenever the buffer's lines have changed, because GridRow looks its running total
 * up in a map keyed by the address of the line. The controls exist only after BuildInputs and
 * BuildLocalDefaults have run.
 */
#include "calculators/series/pv_series_calc.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

#include "shell/dialog_helpers.h"
#include "calculators/series/series_inputs.h"
#include "core/common_classes.h"
#include "core/common_types.h"
#include "platform/intl.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/ez_num_ed.h"
#include "shell/number_edits.h"

using platform::ui::q;
using platform::ui::qtr;
using series_ui::Choose;

// Build comes first, since both the button looked up below and the fields that RecToForm fills
// must exist by then.
TcalcPVSeries::TcalcPVSeries(QWidget* owner)
    : TSeriesWindowOf<TbufPVSeries>(owner, {qtr(N_("Present Value (PV) of a Series Schedule")),
                                            "TcalcPVSeries", "PV of a Series", 438, 408, qtr(N_("Select year."))})
{
    setObjectName(QStringLiteral("calcPVSeries"));
    Build();
    // The lookup goes by object name and its result is used unchecked, so Build has to leave a
    // child button called btnSchedule. The text makes "d" its key.
    findChild<QPushButton*>(QStringLiteral("btnSchedule"))->setText(qtr(N_("Sche&dule")));
    RecToForm();
    SetCalculated(false);
}

TcalcPVSeries::~TcalcPVSeries() = default;

// Creates the fields, lays them out in two columns and connects the inputs last, so building them
// doesn't reach InputChanged. The three result fields stay unconnected.
void TcalcPVSeries::BuildInputs(QWidget* page)
{
    const auto& cap = buffer_->Captions;
    // The caption constants are positions in the buffer's Captions, so their order must match the
    // list filled in the TbufPVSeries constructor.
    const auto caption = [&](TPVSeriesCaption c) { return cap[static_cast<std::size_t>(c)]; };
    oedCashFlowAmount_ = NewNumEdit(page, "oedCashFlowAmount", NumKind::Amount);
    oedStartDate_ = dialog_ui::NewDatePicker(page, "oedStartDate", 0);
    oedNumPmts_ = NewNumEdit(page, "oedNumPmts", NumKind::Count);
    oedRate_ = NewNumEdit(page, "oedRate", NumKind::Percent);
    // Amount, count and rate take no minus sign here. Too small values can still be entered, such
    // as zero periods, and are refused by TbufPVSeries::Calculate.
    for (TcoNumEdit* e : {oedCashFlowAmount_, oedNumPmts_, oedRate_})
        e->AcceptNegatives = false;
    new PeriodsGuard(oedNumPmts_);
    cbxPYR_ = series_ui::NewList(page, "cbxPYR", buffer_->PaymentFrequencies);
    cbxCmpPYR_ = series_ui::NewList(page, "cbxCmpPYR", buffer_->CompoundingFrequencies);
    cbxDaysInYear_ = series_ui::NewList(page, "cbxDaysInYear", buffer_->DaysInYearTexts);
    oedPV_ = series_ui::NewResult(page, "oedPV", NumKind::Amount);
    oedTotCF_ = series_ui::NewResult(page, "oedTotCF", NumKind::Amount);
    oedTotalYears_ = series_ui::NewResult(page, "oedTotalYears", NumKind::Fraction, 3);

    series_ui::InputGrid g(page);
    g.add(oedCashFlowAmount_, caption(pcAmount), 0, 11);
    g.add(oedStartDate_, caption(pcStartingDate), 1, 51);
    g.nextRow();
    g.add(oedNumPmts_, caption(pcNumPmts), 0, 97);
    g.add(cbxPYR_, caption(pcPYR), 1, 16);
    g.nextRow();
    g.add(oedRate_, caption(pcRate), 0, 81);
    g.add(cbxCmpPYR_, caption(pcCmpPYR), 1, 13);
    g.nextRow();
    // Has no partner on the left, so it gets a row to itself in the right column.
    g.add(cbxDaysInYear_, caption(pcDaysInYear), 1);
    g.nextRow();
    g.gap();
    g.add(oedPV_, caption(pcPV), 0, 215);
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

// Works on a copy of the record so that the results, which aren't read from the form, survive.
// SetTransferRec then derives the list texts from the new indices.
void TcalcPVSeries::FormToRec()
{
    TcalcPVSeriesTransferRec r = buffer_->Rec;
    r.oedCashFlowAmountValue = static_cast<double>(oedCashFlowAmount_->NumericValue());
    r.oedStartDateValue = dialog_ui::ToDateTime(oedStartDate_->date());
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
    // Filling these fields must not look like typing. The result fields need no blocker because
    // BuildInputs connects nothing to them.
    const QSignalBlocker b1(oedCashFlowAmount_), b2(oedStartDate_), b3(oedNumPmts_), b4(oedRate_);
    oedCashFlowAmount_->SetNumericValue(r.oedCashFlowAmountValue);
    // Any day of the calendar the picker takes, the years before 1900 too (negative day numbers).
    oedStartDate_->setDate(dialog_ui::ToQDate(r.oedStartDateValue));
    oedNumPmts_->SetNumericValue(r.oedNumPmtsValue);
    oedRate_->SetNumericValue(r.oedRateValue);
    Choose(cbxPYR_, r.cbxPYRXfer);
    Choose(cbxCmpPYR_, r.cbxCmpPYRXfer);
    Choose(cbxDaysInYear_, r.cbxDaysInYearXfer);
    oedPV_->SetNumericValue(r.oedPVValue);
    oedTotCF_->SetNumericValue(r.oedTotCFValue);
    oedTotalYears_->SetNumericValue(r.oedTotalYearsValue);
}

// Six titles, in the order of the cells written by GridRow and of the widths in ColumnFractions.
QStringList TcalcPVSeries::GridTitles() const
{
    return {qtr(N_("Per/Yr")),         qtr(N_("Date")),          qtr(N_("Adjusted Amount")),
            qtr(N_("Running Amount")), qtr(N_("PV of Deposit")), qtr(N_("Running PV"))};
}

// Adds up the lines once, in schedule order, and notes the sum reached at each. Present values of
// 99.50 and 99.01 give 99.50 for the first line and 198.51 for the second. GridRow gets a line
// without its position, so the sums are stored under the line's address; they are useless once a
// calculation has replaced the lines.
void TcalcPVSeries::PrepareRows()
{
    // Each row shows its own line's present value and the sum of them through it, in every view.
    runningPV_.clear();
    runningPV_.reserve(static_cast<std::size_t>(buffer_->LineCount()));
    long double sum = 0;
    // LineAt counts from 1 and returns null outside the list, so the loop runs from 1 through
    // LineCount.
    for (int i = 1; i <= buffer_->LineCount(); ++i) {
        const TTransactionClass* line = buffer_->LineAt(i);
        // The sum is increased first and its new value stored, so a line's total includes the line
        // itself.
        runningPV_[line] = sum += TbufPVSeries::LinePresentValue(*line);
    }
}

// A line that PrepareRows hasn't seen shows a running value of 0; the lookup uses find, so drawing
// a row never adds an entry to the map.
void TcalcPVSeries::GridRow(const TTransactionClass& line, platform::ui::GridRowWriter& row) const
{
    // Stored plain, shown as money.
    const auto found = runningPV_.find(&line);
    const long double running = found != runningPV_.end() ? found->second : 0;
    row.utf8(line.PmtNoYr);
    PutRowDate(row, line.Date);
    for (long double v : std::initializer_list<long double>{line.Advance, line.TotalAdvances,
                                                            TbufPVSeries::LinePresentValue(line), running})
        PutPlain(row, v);
}

// Shares of the page width for the six columns; they add up to 1.00, so widening one means
// narrowing another.
std::vector<double> TcalcPVSeries::ColumnFractions() const { return {0.10, 0.17, 0.18, 0.19, 0.18, 0.18}; }

std::string TcalcPVSeries::ScheduleText() const { return buffer_->ScheduleCopyText(AccountInfo()); }

// ---- options, adjust items ----

void TcalcPVSeries::BuildLocalDefaults(QGroupBox* group, QGridLayout* layout)
{
    // The captions are stored in the reverse of the order on the page, hence the indices 2, 1 and
    // 0 below.
    const auto& cap = buffer_->Options.Captions;  // compounding, payment period, rate
    oedDefaultRate_ = NewNumEdit(group, "oedDefaultRate", NumKind::Fraction);
    // A rate to four decimals, without the "%" of the inputs page's rate, in every country.
    oedDefaultRate_->EditFormat().SetDecimals(4);
    oedDefaultRate_->DisplayFormat().SetDecimals(4);
    cbxDefaultPYR_ = LocalDefaultOf(series_ui::NewList(group, "cbxDefaultPYR", buffer_->PaymentFrequencies), "cbxPYR");
    cbxDefaultCmpPYR_ = series_ui::NewList(group, "cbxDefaultCmpPYR", buffer_->CompoundingFrequencies);
    series_ui::AddLabelled(layout, group, oedDefaultRate_, "lDefaultRate", cap[2], 0, 0, 81);
    series_ui::AddLabelled(layout, group, cbxDefaultPYR_, "lDefaultPYR", cap[1], 0, 1, 16);
    series_ui::AddLabelled(layout, group, cbxDefaultCmpPYR_, "lDefaultCmpPYR", cap[0], 1, 1, 13);
}

void TcalcPVSeries::LocalDefaultsToControls()
{
    const TcalcPVSeriesOptionsTransferRec& o = buffer_->Options;
    oedDefaultRate_->SetNumericValue(o.DefaultRate);
    Choose(cbxDefaultPYR_, o.DefaultPYR.Index);
    Choose(cbxDefaultCmpPYR_, o.DefaultCmpPYR.Index);
}

// Changes a copy of the options and stores it in a single step, which leaves the parts without a
// control as they were.
void TcalcPVSeries::ControlsToLocalDefaults()
{
    TcalcPVSeriesOptionsTransferRec o = buffer_->Options;
    o.DefaultRate = series_ui::DefaultRateOf(*oedDefaultRate_, o.DefaultRate);
    series_ui::TakeChoice(o.DefaultPYR, *cbxDefaultPYR_);
    series_ui::TakeChoice(o.DefaultCmpPYR, *cbxDefaultCmpPYR_);
    buffer_->SetOptions(o);
}

// Only the reset item has an action of its own; the two adjust items have an empty function. There
// are no rate items, as this schedule runs at one rate throughout.
std::vector<TSeriesScheduleWindow::AdjustItem> TcalcPVSeries::AdjustItems()
{
    return {{"mnuResetCashFlow", qtr(N_("Reset &Cash Flow")), [this] { ResetAmounts(); }},
            {"mnuAdjustCFAnnually", qtr(N_("Adjust Amount &Annually...")), {}},
            {"mnuAdjustAmountPeriodically", qtr(N_("Adjust Amount &Periodically...")), {}}};
}

// Taken straight from the field, so a newly typed amount counts without FormToRec.
long double TcalcPVSeries::RegularAmount() const { return oedCashFlowAmount_->NumericValue(); }

QWidget* TcalcPVSeries::FirstInput() const { return oedCashFlowAmount_; }
