/*
 * Runs the annuity schedule window: it builds the input page, moves values between the controls
 * and the record in buffer_, and turns schedule lines into grid rows. FormToRec carries the inputs
 * into the record, ReadyToCalculate judges that record, CalculateBuffer works on the buffer, and
 * RecToForm shows what the record then holds. ReadyToCalculate reads the record and not the
 * controls, so FormToRec has to come before it. The options page has a similar pair of methods for
 * its default values.
 */
#include "calculators/series/annuity_calc.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "shell/dialog_helpers.h"
#include "calculators/series/series_inputs.h"
#include "core/common_types.h"
#include "platform/intl.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/ez_num_ed.h"
#include "shell/number_edits.h"

using platform::ui::q;
using platform::ui::qtr;
using series_ui::Choose;

namespace {
// Positions in the compounding list, compared with the index stored from cbxCmpPYR. They hold only
// while buffer_->CompoundingFrequencies keeps its order; moving an entry there means changing them
// here.
constexpr int kContinuous = 0, kDaily = 1, kExactSimple = 12;
}  // namespace

// Withdrawal index 2 goes with compounding index 3, and also with 0, 1 and 12, while compounding
// index 4 is refused. It uses only its arguments, so it can be called without a window.
bool TcalcAnnuity::FrequenciesAgree(int withdrawalIndex, int compoundingIndex)
{
    // The compounding list counts continuous first, so a frequency's compounding index is its own + 1.
    return compoundingIndex == withdrawalIndex + 1 || compoundingIndex == kContinuous ||
           compoundingIndex == kDaily || compoundingIndex == kExactSimple;
}

TcalcAnnuity::TcalcAnnuity(QWidget* owner)
    : TSeriesWindowOf<TbufAnnuity>(owner, {qtr(N_("Annuity")) + QLatin1Char(' ') + qtr(N_("Schedule")),
                                           "TcalcAnnuity", "Annuity", 135, 135, qtr(N_("Select fiscal year ending."))})
{
    setObjectName(QStringLiteral("calcAnnuity"));
    // Called here and not left to a base constructor, where virtual calls would not yet reach this
    // class's overrides. RecToForm uses the controls through their pointers, so they must exist
    // before it runs.
    Build();
    RecToForm();
    // Last, so that the window's state is set after the record's values have gone into the
    // controls.
    SetCalculated(false);
}

TcalcAnnuity::~TcalcAnnuity() = default;

// Works in three stages: make the controls, place them with their captions, then connect the
// inputs. Connecting comes last so that nothing done while the page is being built counts as a
// change by the user. The result fields are not connected, so showing a result does not run
// InputChanged.
void TcalcAnnuity::BuildInputs(QWidget* page)
{
    const auto& cap = buffer_->Captions;
    // Captions are picked by enumerator, so the order of TAnnuityCaption has to match the order of
    // the buffer's caption array.
    const auto caption = [&](TAnnuityCaption c) { return cap[static_cast<std::size_t>(c)]; };
    oedPV_ = NewNumEdit(page, "oedPV", NumKind::Amount);
    // The starting balance takes no negative value. The withdrawal gets no such limit here, since
    // the schedule handles deposits as well as withdrawals.
    oedPV_->AcceptNegatives = false;
    oedWithdrawal_ = NewNumEdit(page, "oedWithdrawal", NumKind::Amount);
    oedStartingDate_ = dialog_ui::NewDatePicker(page, "oedStartingDate", 0);
    oedRate_ = NewNumEdit(page, "oedRate", NumKind::Percent);
    // FormToRec stores the position chosen in each of these lists, not its text, so reordering a
    // list in the buffer changes the meaning of records already filled.
    cbxPYR_ = series_ui::NewList(page, "cbxPYR", buffer_->PaymentFrequencies);
    cbxCmpPYR_ = series_ui::NewList(page, "cbxCmpPYR", buffer_->CompoundingFrequencies);
    cbxDaysInYear_ = series_ui::NewList(page, "cbxDaysInYear", buffer_->DaysInYearTexts);
    cbxPmtMthd_ = series_ui::NewList(page, "cbxPmtMthd", buffer_->PaymentTimings);
    oedInflationRate_ = NewNumEdit(page, "oedInflationRate", NumKind::Percent);
    oedTaxRate_ = NewNumEdit(page, "oedTaxRate", NumKind::Percent);
    for (TcoNumEdit* e : {oedRate_, oedInflationRate_, oedTaxRate_})
        e->AcceptNegatives = false;
    oedTotalPI_ = series_ui::NewResult(page, "oedTotalPI", NumKind::Amount);
    oedTotInt_ = series_ui::NewResult(page, "oedTotInt", NumKind::Amount);
    oedTotalAfterTaxWithdrawal_ = series_ui::NewResult(page, "oedTotalAfterTaxWithdrawal", NumKind::Amount);
    oedTotPmts_ = series_ui::NewResult(page, "oedTotPmts", NumKind::Count);
    oedTerm_ = series_ui::NewResult(page, "oedTerm", NumKind::Fraction, 1);
    oedEndingDate_ = series_ui::NewText(page, "oedEndingDate");

    // Each add names its column, 0 or 1, and nextRow moves both columns on together. The starting
    // balance and the starting date therefore share the first row, and the results follow below
    // the gap.
    series_ui::InputGrid g(page);
    g.add(oedPV_, caption(acPV), 0, 220);
    g.add(oedStartingDate_, caption(acStartingDate), 1, 41);
    g.nextRow();
    g.add(oedWithdrawal_, caption(acWithdrawal), 0, 221);
    g.add(cbxPYR_, caption(acPYR), 1, 16);
    g.nextRow();
    g.add(oedRate_, caption(acRate), 0, 81);
    g.add(cbxCmpPYR_, caption(acCmpPYR), 1, 13);
    g.nextRow();
    g.add(oedInflationRate_, caption(acInflation), 0, 222);
    g.add(cbxDaysInYear_, caption(acDaysInYear), 1, 6070);
    g.nextRow();
    g.add(oedTaxRate_, caption(acMarginalTax), 0, 195);
    g.add(cbxPmtMthd_, caption(acPmtMthd), 1, 25);
    g.nextRow();
    g.gap();
    g.add(oedTotalPI_, caption(acNetCashFlow), 0);
    g.add(oedTotPmts_, caption(acNumCashFlows), 1);
    g.nextRow();
    g.add(oedTotInt_, caption(acInterest), 0);
    g.add(oedTerm_, caption(acYears), 1);
    g.nextRow();
    g.add(oedTotalAfterTaxWithdrawal_, caption(acAfterTax), 0);
    g.add(oedEndingDate_, caption(acEndingDate), 1);
    g.finish();

    // Passing this as the context object ends the connection when the window is destroyed, so the
    // lambda cannot run on a dead window.
    for (TcoNumEdit* e : {oedPV_, oedWithdrawal_, oedRate_, oedInflationRate_, oedTaxRate_})
        connect(e, &TEzNumEd::OnChange, this, [this] { InputChanged(); });
    for (QComboBox* c : {cbxPYR_, cbxCmpPYR_, cbxDaysInYear_, cbxPmtMthd_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
    connect(oedStartingDate_, &QDateEdit::dateChanged, this, [this] { InputChanged(); });
}

void TcalcAnnuity::FormToRec()
{
    // Starts from a copy of the present record so that fields not read below, such as the interest
    // total and the term, keep their values. The buffer then receives the whole record in one
    // call.
    TcalcAnnuityTransferRec r = buffer_->Rec;
    r.oedPVValue = static_cast<double>(oedPV_->NumericValue());
    r.oedWithdrawalValue = static_cast<double>(oedWithdrawal_->NumericValue());
    r.oedStartingDateValue = dialog_ui::ToDateTime(oedStartingDate_->date());
    // The rates are kept as float, the amounts as double. A rate such as 7.1 is therefore stored
    // only to about seven significant digits.
    r.oedRateValue = static_cast<float>(oedRate_->NumericValue());
    // Qt gives -1 for a list with nothing chosen, and that value is passed on unchanged.
    r.cbxPYRXfer = cbxPYR_->currentIndex();
    r.cbxCmpPYRXfer = cbxCmpPYR_->currentIndex();
    r.cbxDaysInYearXfer = cbxDaysInYear_->currentIndex();
    r.cbxPmtMthdXfer = cbxPmtMthd_->currentIndex();
    r.oedInflationRateValue = static_cast<float>(oedInflationRate_->NumericValue());
    r.oedTaxRateValue = static_cast<float>(oedTaxRate_->NumericValue());
    r.oedTotalPIValue = static_cast<double>(oedTotalPI_->NumericValue());
    buffer_->SetTransferRec(r);
}

// Loads inputs and results alike. The number and date inputs have their signals blocked, because
// their handlers would otherwise treat the loading as typing and call InputChanged with the form
// half filled. The blockers release when the method returns.
void TcalcAnnuity::RecToForm()
{
    const TcalcAnnuityTransferRec& r = buffer_->Rec;
    const QSignalBlocker b1(oedPV_), b2(oedWithdrawal_), b3(oedStartingDate_), b4(oedRate_), b5(oedInflationRate_),
        b6(oedTaxRate_);
    oedPV_->SetNumericValue(r.oedPVValue);
    oedWithdrawal_->SetNumericValue(r.oedWithdrawalValue);
    // Any day of the calendar the picker takes, the years before 1900 too (negative day numbers).
    oedStartingDate_->setDate(dialog_ui::ToQDate(r.oedStartingDateValue));
    oedRate_->SetNumericValue(r.oedRateValue);
    Choose(cbxPYR_, r.cbxPYRXfer);
    Choose(cbxCmpPYR_, r.cbxCmpPYRXfer);
    Choose(cbxDaysInYear_, r.cbxDaysInYearXfer);
    Choose(cbxPmtMthd_, r.cbxPmtMthdXfer);
    oedInflationRate_->SetNumericValue(r.oedInflationRateValue);
    oedTaxRate_->SetNumericValue(r.oedTaxRateValue);
    oedTotalPI_->SetNumericValue(r.oedTotalPIValue);
    oedTotInt_->SetNumericValue(r.oedTotIntValue);
    oedTotalAfterTaxWithdrawal_->SetNumericValue(r.oedTotalAfterTaxWithdrawalValue);
    oedTotPmts_->SetNumericValue(r.oedTotPmtsValue);
    oedTerm_->SetNumericValue(r.oedTermValue);
    // An ending date of zero or less is shown as empty text, so a record with no ending date yet
    // does not show a day from 1899.
    series_ui::ShowText(*oedEndingDate_, r.oedEndingDateValue > 0 ? DateText(r.oedEndingDateValue) : QString());
}

// Agreeing frequencies return at once and leave the form alone. Otherwise the user is warned, the
// number results on the form go to zero, and the caller gets false.
bool TcalcAnnuity::ReadyToCalculate()
{
    const TcalcAnnuityTransferRec& r = buffer_->Rec;
    if (FrequenciesAgree(r.cbxPYRXfer, r.cbxCmpPYRXfer))
        return true;
    platform::ui::ask(this, platform::ui::Box::Warning,
                      qtr(N_("With this calculator, please set the withdrawal")) + "\r\r" +
                          qtr(N_("frequency and compounding frequency to be the same.")) + "\r\r" +
                          qtr(N_("Or you may use 'Continuous', 'Daily' or 'Exact/Simple'")) + "\r\r" +
                          qtr(N_("compounding with any withdrawal frequency.")));
    // The shown results would not belong to these inputs; the record keeps the last calculation's.
    for (TcoNumEdit* e : {oedTotalPI_, oedTotInt_, oedTotalAfterTaxWithdrawal_, oedTotPmts_, oedTerm_})
        e->SetNumericValue(0);
    return false;
}

// The order is shared with GridRow, which writes its cells in the same sequence, and with
// RateColumn, whose 3 is the "Rate" title counted from zero. Moving a title means changing all
// three.
QStringList TcalcAnnuity::GridTitles() const
{
    return {qtr(N_("Per/Yr")),           qtr(N_("Date")),          qtr(N_("Deposit/-Withdrawal")),
            qtr(N_("Rate")),             qtr(N_("Interest Earned")), qtr(N_("Running Interest")),
            qtr(N_("Net Cash Flow")),    qtr(N_("Balance")),       qtr(N_("Net After Est. Tax"))};
}

// The downcast is not checked at run time, so the schedule has to consist of TTaxTransactionClass
// lines; AfterTaxCashFlow is read through that type.
void TcalcAnnuity::GridRow(const TTransactionClass& line, platform::ui::GridRowWriter& row) const
{
    // Stored plain, shown as money and rates.
    const auto& l = static_cast<const TTaxTransactionClass&>(line);
    row.utf8(l.PmtNoYr);
    PutRowDate(row, l.Date);
    // Only the first pair is spelled out, which gives the list its element type. The braces after
    // it take that type, so each value must convert to the type of Payment without narrowing.
    // Money is written with 2 decimals, the rate with 4.
    for (const auto& [v, decimals] : {std::pair{l.Payment, 2}, {l.AnnualRate, 4}, {l.InterestAccrued, 2},
                                      {l.TotalInterest, 2}, {l.NetCashFlow, 2}, {l.Balance, 2},
                                      {l.AfterTaxCashFlow, 2}})
        PutPlain(row, v, decimals);
}

std::vector<double> TcalcAnnuity::ColumnFractions() const
{
    return {};  // more columns than the page is wide: each at its content's width
}

// ---- options, adjust items ----

void TcalcAnnuity::BuildLocalDefaults(QGroupBox* group, QGridLayout* layout)
{
    const auto& cap = buffer_->Options.Captions;  // payment method, compounding, payment period, rate
    oedDefaultRate_ = NewNumEdit(group, "oedDefaultRate", NumKind::Percent);
    cbxDefaultPmtMthd_ = series_ui::NewList(group, "cbxDefaultPmtMthd", buffer_->PaymentTimings);
    cbxDefaultCmpPYR_ = series_ui::NewList(group, "cbxDefaultCmpPYR", buffer_->CompoundingFrequencies);
    // "cbxPYR" repeats the object name that BuildInputs gives the withdrawal frequency list, so
    // rename both together.
    cbxDefaultPYR_ = LocalDefaultOf(series_ui::NewList(group, "cbxDefaultPYR", buffer_->PaymentFrequencies), "cbxPYR");
    series_ui::AddLabelled(layout, group, oedDefaultRate_, "lDefaultRate", cap[3], 0, 0, 81);
    series_ui::AddLabelled(layout, group, cbxDefaultPYR_, "lDefaultPYR", cap[2], 0, 1, 16);
    series_ui::AddLabelled(layout, group, cbxDefaultCmpPYR_, "lDefaultCmpPYR", cap[1], 1, 1, 13);
    series_ui::AddLabelled(layout, group, cbxDefaultPmtMthd_, "lDefaultPmt", cap[0], 2, 1, 25);
}

// Needs the controls from BuildLocalDefaults. The options keep each choice as an entry with an
// Index, and that index selects the row.
void TcalcAnnuity::LocalDefaultsToControls()
{
    const TcalcAnnuityOptionsTransferRec& o = buffer_->Options;
    oedDefaultRate_->SetNumericValue(o.DefaultRate);
    Choose(cbxDefaultPmtMthd_, o.DefaultPmtMthd.Index);
    Choose(cbxDefaultCmpPYR_, o.DefaultCmpPYR.Index);
    Choose(cbxDefaultPYR_, o.DefaultPYR.Index);
}

void TcalcAnnuity::ControlsToLocalDefaults()
{
    // Works on a copy, so captions and other options not shown on this page go back to the buffer
    // unchanged.
    TcalcAnnuityOptionsTransferRec o = buffer_->Options;
    o.DefaultRate = series_ui::DefaultRateOf(*oedDefaultRate_, o.DefaultRate);
    series_ui::TakeChoice(o.DefaultPmtMthd, *cbxDefaultPmtMthd_);
    series_ui::TakeChoice(o.DefaultCmpPYR, *cbxDefaultCmpPYR_);
    series_ui::TakeChoice(o.DefaultPYR, *cbxDefaultPYR_);
    buffer_->SetOptions(o);
}

// The two reset entries carry their own action; the four adjust entries carry only a name and a
// caption. The actions capture this, so the list must not be used after the window is gone.
std::vector<TSeriesScheduleWindow::AdjustItem> TcalcAnnuity::AdjustItems()
{
    return {{"mnuResetWithdrawal", qtr(N_("&Reset Withdrawal")), [this] { ResetAmounts(); }},
            {"mnuAdjustWithdrawalAnnually", qtr(N_("Adjust Withdrawal &Annually...")), {}},
            {"mnuAdjustWithdrawalPeriodically", qtr(N_("Adjust Withdrawal &Periodically...")), {}},
            {"mnuResetRate", qtr(N_("R&eset Rates")), [this] { SetFixedRate(); }},
            {"mnuAdjustRatesAnnually", qtr(N_("Adjust Ra&tes Annually...")), {}},
            {"mnuAdjustRatesPeriodically", qtr(N_("Adjust Rat&es Periodically...")), {}}};
}

// Read from the control and not from the record, so a value just typed counts even before
// FormToRec has run. RegularRate does the same.
long double TcalcAnnuity::RegularAmount() const { return oedWithdrawal_->NumericValue(); }

long double TcalcAnnuity::RegularRate() const { return oedRate_->NumericValue(); }

QWidget* TcalcAnnuity::FirstInput() const { return oedPV_; }
