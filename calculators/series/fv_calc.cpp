/*
 * Puts a future value calculation on screen: a page of inputs and read-only results, a grid of
 * schedule lines and a page of default settings. FormToRec carries the controls into the buffer's
 * record, CalculateBuffer works on that record, and RecToForm brings inputs and results back to
 * the controls, while GridRow writes single schedule lines. The controls are created in
 * BuildInputs and BuildLocalDefaults, so the methods that read or fill them may run only after
 * those. Several arrays here are matched by position alone, so a change of order in one has to be
 * made in its partners too.
 */
#include "calculators/series/fv_calc.h"

#include <algorithm>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QGroupBox>
#include <QEvent>
#include <QLineEdit>

#include "shell/dialog_helpers.h"
#include "calculators/series/series_inputs.h"
#include "core/common_classes.h"
#include "core/common_types.h"
#include "core/date_math.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/qstring_helpers.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"
#include "shell/number_edits.h"

using platform::ui::q;
using platform::ui::qtr;

using series_ui::Choose;
using series_ui::NewList;
using series_ui::NewText;

// Build is called here and not left to a base constructor, because virtual calls made during base
// construction would not reach this class's overrides. RecToForm must follow it, since the control
// pointers are null until the inputs page exists. The window is marked as not calculated last,
// after the fields have been filled.
TcalcFVSchd::TcalcFVSchd(QWidget* owner)
    : TSeriesWindowOf<TbufFV>(owner, {qtr(N_("Future Value (FV) Schedule")), "TcalcFVSchd",
                                      "FV Calculator", 299, 299,
                                      qtr(N_(" Click to select year...or")) + QStringLiteral("\r") +
                                          qtr(N_(" [Ctrl][PgUp] or [Ctrl][PgDn]. "))})
{
    setObjectName(QStringLiteral("calcFVSchd"));
    Build();
    RecToForm();
    SetCalculated(false);
}

TcalcFVSchd::~TcalcFVSchd() = default;

// Creates the controls first, then places them row by row, and connects their change signals only
// at the end, so nothing done while building reaches InputChanged. The result fields are left
// unconnected, which lets RecToForm write them without that counting as an input change.
void TcalcFVSchd::BuildInputs(QWidget* page)
{
    auto* g = new QGridLayout(page);
    const auto& cap = buffer_->Captions;
    int row = 0;
    // Each logical column takes two grid columns, label then field: column 0 uses 0 and 1, column
    // 1 uses 2 and 3. The row is captured by reference, so the ++row between calls moves later
    // fields down. The buddy link makes the caption's & letter jump to the field.
    auto add = [&](QWidget* w, int caption, int column) {
        auto* l = new QLabel(q(cap[static_cast<std::size_t>(caption)]), page);
        l->setBuddy(w);
        g->addWidget(l, row, column * 2);
        g->addWidget(w, row, column * 2 + 1);
    };
    oedPV_ = NewNumEdit(page, "oedPV", NumKind::Amount);
    oedNumPmts_ = NewNumEdit(page, "oedNumPmts", NumKind::Count);
    oedRate_ = NewNumEdit(page, "oedRate", NumKind::Percent);
    oedDeposit_ = NewNumEdit(page, "oedDeposit", NumKind::Amount);
    oedStartingDate_ = dialog_ui::NewDatePicker(page, "oedStartingDate", 0);
    oedStartingDay_ = NewText(page, "oedStartingDay");
    cbxPYR_ = NewList(page, "cbxPYR", buffer_->PaymentFrequencies);
    cbxCmpPYR_ = NewList(page, "cbxCmpPYR", buffer_->CompoundingFrequencies);
    cbxDaysInYear_ = NewList(page, "cbxDaysInYear", buffer_->DaysInYearTexts);
    cbxPmtMthd_ = NewList(page, "cbxPmtMthd", buffer_->PaymentTimings);
    oedMarginalTaxRate_ = NewNumEdit(page, "oedMarginalTaxRate", NumKind::Percent);
    oedInflationRate_ = NewNumEdit(page, "oedInflationRate", NumKind::Percent);
    static const char* const resultNames[] = {"oedFV", "oedPrincipal", "oedGain", "oedTaxesPaid",
                                              "oedInflationLoss", "oedRealFV", "oedTerm"};
    // The order of resultNames is the order of results_, and RecToForm's values array follows it
    // as well. Index 6 is the term in years, a fraction; the six before it are money.
    for (std::size_t i = 0; i < results_.size(); ++i) {
        results_[i] = NewNumEdit(page, resultNames[i], i == 6 ? NumKind::Fraction : NumKind::Amount);
        results_[i]->ReadOnly = true;
        // Results can't be typed into, so the keyboard focus passes them by.
        results_[i]->setFocusPolicy(Qt::NoFocus);
    }
    oedEndingDate_ = NewText(page, "oedEndingDate");

    add(oedPV_, fvcPV, 0);
    add(oedStartingDate_, fvcStartingDate, 1);
    ++row;
    add(oedNumPmts_, fvcNumPmts, 0);
    add(oedStartingDay_, fvcStartingDay, 1);
    ++row;
    add(oedRate_, fvcRate, 0);
    add(cbxPYR_, fvcPYR, 1);
    ++row;
    add(oedDeposit_, fvcDeposit, 0);
    add(cbxCmpPYR_, fvcCmpPYR, 1);
    ++row;
    add(oedMarginalTaxRate_, fvcMarginalTax, 0);
    add(cbxDaysInYear_, fvcDaysInYear, 1);
    ++row;
    add(oedInflationRate_, fvcInflation, 0);
    add(cbxPmtMthd_, fvcPmtMthd, 1);
    ++row;
    // An empty row of fixed height separates inputs from results; the increment moves on past it.
    g->setRowMinimumHeight(row++, 12);
    add(results_[0], fvcFV, 0);
    add(results_[3], fvcTaxesPaid, 1);
    ++row;
    add(results_[1], fvcInvested, 0);
    add(results_[4], fvcInflationLoss, 1);
    ++row;
    add(results_[2], fvcInterest, 0);
    add(results_[5], fvcNetFV, 1);
    ++row;
    add(oedEndingDate_, fvcEndingDate, 0);
    add(results_[6], fvcYears, 1);
    // The stretch goes to a row below the last one used, so spare height collects at the bottom
    // and doesn't spread the fields apart.
    g->setRowStretch(row + 1, 1);
    TabDownColumns(*g);

    // Each control's help page.
    const std::pair<QWidget*, int> contexts[] = {
        {oedPV_, 220},         {oedNumPmts_, 97},         {oedDeposit_, 294},        {oedRate_, 81},
        {oedStartingDate_, 41}, {oedStartingDay_, 51},    {cbxPYR_, 16},             {cbxCmpPYR_, 13},
        {cbxDaysInYear_, 0},   {cbxPmtMthd_, 25},         {oedMarginalTaxRate_, 142}, {oedInflationRate_, 222},
        {results_[0], 48},     {results_[1], 6},          {results_[2], 295},        {results_[3], 299},
        {results_[4], 299},    {results_[5], 299},        {oedEndingDate_, 42},      {results_[6], 10}};
    for (const auto& [w, context] : contexts)
        platform::ui::setHelpContext(w, context);
    new PeriodsGuard(oedNumPmts_);

    for (TcoNumEdit* e : {oedPV_, oedNumPmts_, oedRate_, oedDeposit_, oedMarginalTaxRate_, oedInflationRate_})
        connect(e, &TEzNumEd::OnChange, this, [this] { InputChanged(); });
    for (QComboBox* c : {cbxPYR_, cbxCmpPYR_, cbxDaysInYear_, cbxPmtMthd_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
    // The weekday is refreshed before the change is reported, so the two fields already agree when
    // InputChanged runs.
    connect(oedStartingDate_, &QDateEdit::dateChanged, this, [this] {
        ShowDayName();
        InputChanged();
    });
}

void TcalcFVSchd::ShowDayName()
{
    // Nine characters hold the longest English weekday name, "Wednesday", whole.
    oedStartingDay_->setText(q(TcalcDateMathEx::DayName(dialog_ui::ToDateTime(oedStartingDate_->date())).substr(0, 9)));
}

// Starts from a copy of the present record, so the fields not read here, such as the calculated
// results, keep their values. SetTransferRec then stores the whole record at once and renews the
// texts that belong to the chosen list indices.
void TcalcFVSchd::FormToRec()
{
    TcalcFVTransferRec r = buffer_->Rec;
    r.oedPVValue = oedPV_->NumericValue();
    r.oedDepositValue = oedDeposit_->NumericValue();
    r.oedStartingDateValue = dialog_ui::ToDateTime(oedStartingDate_->date());
    r.oedRateValue = static_cast<float>(oedRate_->NumericValue());
    r.cbxPYRXfer = cbxPYR_->currentIndex();
    r.cbxCmpPYRXfer = cbxCmpPYR_->currentIndex();
    r.cbxDaysInYearXfer = cbxDaysInYear_->currentIndex();
    r.cbxPmtMthdXfer = cbxPmtMthd_->currentIndex();
    r.oedInflationRateValue = static_cast<float>(oedInflationRate_->NumericValue());
    r.oedNumPmtsValue = series_ui::PeriodsOf(*oedNumPmts_);
    r.oedMarginalTaxRateValue = static_cast<float>(oedMarginalTaxRate_->NumericValue());
    r.oedStartingDayValue = oedStartingDay_->text().toStdString();
    buffer_->SetTransferRec(r);
}

// Shows the record, inputs and results alike. The blocked signals keep the number fields and the
// date picker from reporting these writes as the user's changes.
void TcalcFVSchd::RecToForm()
{
    const TcalcFVTransferRec& r = buffer_->Rec;
    const QSignalBlocker b1(oedPV_), b2(oedDeposit_), b3(oedStartingDate_), b4(oedRate_), b5(oedInflationRate_),
        b6(oedNumPmts_), b7(oedMarginalTaxRate_);
    oedPV_->SetNumericValue(r.oedPVValue);
    oedDeposit_->SetNumericValue(r.oedDepositValue);
    // Any day of the calendar the picker takes, the years before 1900 too (negative day numbers).
    oedStartingDate_->setDate(dialog_ui::ToQDate(r.oedStartingDateValue));
    oedRate_->SetNumericValue(r.oedRateValue);
    Choose(cbxPYR_, r.cbxPYRXfer);
    Choose(cbxCmpPYR_, r.cbxCmpPYRXfer);
    Choose(cbxDaysInYear_, r.cbxDaysInYearXfer);
    Choose(cbxPmtMthd_, r.cbxPmtMthdXfer);
    oedInflationRate_->SetNumericValue(r.oedInflationRateValue);
    oedNumPmts_->SetNumericValue(r.oedNumPmtsValue);
    // Must stay in the order of resultNames in BuildInputs: the loop below pairs value and field
    // by index only.
    const long double values[] = {r.oedFVValue,           r.oedPrincipalValue, r.oedGainValue,
                                  r.oedTaxesPaidValue,    r.oedInflationLossValue, r.oedRealFVValue,
                                  r.oedTermValue};
    for (std::size_t i = 0; i < results_.size(); ++i)
        results_[i]->SetNumericValue(values[i]);
    series_ui::ShowText(*oedEndingDate_, r.oedEndingDateValue > 0 ? DateText(r.oedEndingDateValue) : QString());
    oedMarginalTaxRate_->SetNumericValue(r.oedMarginalTaxRateValue);
    // The date picker's signal is blocked above, so its handler doesn't refresh the weekday and it
    // has to be done here.
    ShowDayName();
}

// Works from the buffer's record, not from the controls, so FormToRec has to run first for typed
// values to count.
void TcalcFVSchd::CalculateBuffer() { buffer_->Calculate(); }

// Eleven titles in the order in which GridRow writes its cells. RateColumn in the header returns
// 4, the zero-based place of "Rate", so moving a column means changing all three.
QStringList TcalcFVSchd::GridTitles() const
{
    return {qtr(N_("Per/Yr")),          qtr(N_("Date")),           qtr(N_("Amount")),     qtr(N_("Interest")),
            qtr(N_("Rate")),            qtr(N_("Running Interest")), qtr(N_("Running Amount")), qtr(N_("Taxes Paid")),
            qtr(N_("Future Value")),    qtr(N_("Inflation Loss")), qtr(N_("Net FV"))};
}

// The cast is unchecked and relies on the buffer's lines being TTaxTransactionClass objects, which
// TbufFV::Finish assumes too. The tax and inflation columns exist only in that type.
void TcalcFVSchd::GridRow(const TTransactionClass& line, platform::ui::GridRowWriter& row) const
{
    // Stored plain, shown as money and rates.
    const auto& l = static_cast<const TTaxTransactionClass&>(line);
    row.utf8(l.PmtNoYr);
    PutRowDate(row, l.Date);
    // Money gets two decimals and the rate four, so a rate of 6.125 isn't shortened. The pairs
    // follow the titles from "Amount" on.
    for (const auto& [v, decimals] : {std::pair{l.Advance, 2}, {l.InterestAccrued, 2}, {l.AnnualRate, 4},
                                      {l.TotalInterest, 2}, {l.TotalAdvances, 2}, {l.Tax, 2}, {l.Balance, 2},
                                      {l.InflationLoss, 2}, {l.InflatedBalance, 2}})
        PutPlain(row, v, decimals);
}

std::vector<double> TcalcFVSchd::ColumnFractions() const
{
    return {};  // more columns than the page is wide: each at its content's width
}

std::string TcalcFVSchd::ScheduleText() const
{
    // Without an application settings object the preparer is simply empty and the text is still
    // produced.
    const std::string preparer = AppInfo ? AppInfo->ReadString("CommonProperties", "Preparer", "") : std::string();
    return buffer_->ScheduleCopyText(AccountInfo(), preparer);
}

// ---- options, periods guard, adjust items ----

void TcalcFVSchd::BuildLocalDefaults(QGroupBox* group, QGridLayout* layout)
{
    const auto& cap = buffer_->Options.Captions;
    static const char* const rateNames[] = {"oedDefaultRate", "oedDefaultMarginalTaxRate", "oedDefaultInflationRate"};
    static const char* const rateLabels[] = {"lDefaultRate", "lDefaultMarginalTaxRate", "lDefaultInflationRate"};
    static const int rateHelp[] = {81, 142, 222};
    // Captions 0 to 2 belong to these three rates, and the lists below continue at 3. The help
    // numbers are those of the same fields on the inputs page.
    for (std::size_t i = 0; i < defaultRates_.size(); ++i) {
        defaultRates_[i] = NewNumEdit(group, rateNames[i], NumKind::Percent);
        auto* l = new QLabel(q(cap[i]), group);
        l->setObjectName(QString::fromLatin1(rateLabels[i]));
        l->setBuddy(defaultRates_[i]);
        layout->addWidget(l, static_cast<int>(i), 0);
        layout->addWidget(defaultRates_[i], static_cast<int>(i), 1);
        platform::ui::setHelpContext(defaultRates_[i], rateHelp[i]);
    }
    static const char* const listNames[] = {"cbxDefaultPYR", "cbxDefaultCmpPYR", "cbxDefaultPmtMthd",
                                            "cbxDefaultDaysPerYear", "cbxDefaultStartingDate"};
    static const char* const listLabels[] = {"lDefaultPYR", "lDefaultCmpPYR", "lDefaultPmtMthd", "lDefaultDaysPerYear",
                                             "lDefaultStartingDate"};
    static const int listHelp[] = {16, 13, 25, 45, 41};
    const std::vector<std::string>* items[] = {&buffer_->PaymentFrequencies, &buffer_->CompoundingFrequencies,
                                               &buffer_->PaymentTimings, &buffer_->DaysInYearTexts,
                                               &buffer_->StartDateRules};
    // Names, labels, help numbers and items are matched by index, and the two methods that follow
    // use the same order for defaultLists_.
    for (std::size_t i = 0; i < defaultLists_.size(); ++i) {
        defaultLists_[i] = NewList(group, listNames[i], *items[i]);
        auto* l = new QLabel(q(cap[3 + i]), group);
        l->setObjectName(QString::fromLatin1(listLabels[i]));
        l->setBuddy(defaultLists_[i]);
        // The first three lists go to the right of the rates, in rows 0 to 2 and columns 2 and 3.
        // The other two go under the rates: index 3 gives row 3 and index 4 gives row 4, both in
        // columns 0 and 1.
        const int r = static_cast<int>(i) % 3, col = i < 3 ? 2 : 0;
        layout->addWidget(l, i < 3 ? r : 3 + r, col);
        layout->addWidget(defaultLists_[i], i < 3 ? r : 3 + r, col + 1);
        platform::ui::setHelpContext(defaultLists_[i], listHelp[i]);
    }
    LocalDefaultOf(defaultLists_[0], "cbxPYR");  // the payment period's
}

void TcalcFVSchd::LocalDefaultsToControls()
{
    const TcalcFVOptionsTransferRec& o = buffer_->Options;
    const float rates[] = {o.DefaultRate, o.DefaultMarginalTaxRate, o.DefaultInflationRate};
    for (std::size_t i = 0; i < defaultRates_.size(); ++i)
        defaultRates_[i]->SetNumericValue(rates[i]);
    // Same order as the items array in BuildLocalDefaults; a swap here would show one setting's
    // index in another setting's list.
    const TSeriesChoice* lists[] = {&o.DefaultPYR, &o.DefaultCmpPYR, &o.DefaultPmtMthd, &o.DefaultDaysInYear,
                                    &o.DefaultStartingDate};
    for (std::size_t i = 0; i < defaultLists_.size(); ++i)
        Choose(defaultLists_[i], lists[i]->Index);
}

// Edits a copy of the options and hands it over in one call. The copy also carries along what has
// no control, such as the captions. Each rate is read with its present default passed beside the
// control.
void TcalcFVSchd::ControlsToLocalDefaults()
{
    TcalcFVOptionsTransferRec o = buffer_->Options;
    o.DefaultRate = series_ui::DefaultRateOf(*defaultRates_[0], o.DefaultRate);
    o.DefaultMarginalTaxRate = series_ui::DefaultRateOf(*defaultRates_[1], o.DefaultMarginalTaxRate);
    o.DefaultInflationRate = series_ui::DefaultRateOf(*defaultRates_[2], o.DefaultInflationRate);
    TSeriesChoice* lists[] = {&o.DefaultPYR, &o.DefaultCmpPYR, &o.DefaultPmtMthd, &o.DefaultDaysInYear,
                              &o.DefaultStartingDate};
    for (std::size_t i = 0; i < defaultLists_.size(); ++i)
        series_ui::TakeChoice(*lists[i], *defaultLists_[i]);
    buffer_->SetOptions(o);
}

// The reset and fixed-rate items bring their own action; the four adjust items carry only a name
// and a text, with an empty function. In the English texts the & letters D, A, P, R, t and e all
// differ, so each item has its own key.
std::vector<TSeriesScheduleWindow::AdjustItem> TcalcFVSchd::AdjustItems()
{
    return {{"mnuResetDeposits", qtr(N_("Reset &Deposits")), [this] { ResetAmounts(); }},
            {"mnuAdjustDepositAnnually", qtr(N_("Adjust Deposits &Annually...")), {}},
            {"mnuAdjustDepositsPeriodically", qtr(N_("Adjust Deposits &Periodically...")), {}},
            {"mnuFixedRate", qtr(N_("Fixed &Rates")), [this] { SetFixedRate(); }},
            {"mnuAdjustRateAnnually", qtr(N_("Adjust Ra&tes Annually...")), {}},
            {"mnuAdjustRatePeriodically", qtr(N_("Adjust Rat&es Periodically...")), {}}};
}

// Read from the field and not from the record, so a value just typed counts even before FormToRec
// has run. RegularRate does the same.
long double TcalcFVSchd::RegularAmount() const { return oedDeposit_->NumericValue(); }

long double TcalcFVSchd::RegularRate() const { return oedRate_->NumericValue(); }

QWidget* TcalcFVSchd::FirstInput() const { return oedPV_; }
