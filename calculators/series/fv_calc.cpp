#include "calculators/series/fv_calc.h"

#include <algorithm>
#include <stdexcept>

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "calculators/amortization/amort_ui_helpers.h"
#include "core/common_types.h"
#include "core/date_math.h"
#include "platform/intl.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"

using amort_ui::NumKind;
using amort_ui::q;
using amort_ui::qtr;
using amort_ui::S;

namespace {

// The record of the window that calculated last, and that window.
const TcalcFVTransferRec* gLastCalculation = nullptr;
const TcalcFVSchd* gLastOwner = nullptr;

QComboBox* NewList(QWidget* parent, const char* name, const std::vector<std::string>& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (const std::string& s : items)
        c->addItem(q(s));
    c->setMaxVisibleItems(std::max(1, c->count()));
    return c;
}

void Choose(QComboBox* box, int index)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(std::clamp(index, -1, box->count() - 1));
}

QLineEdit* NewText(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace

const TcalcFVTransferRec* TcalcFVSchd::LastCalculation() { return gLastCalculation; }

TcalcFVSchd::TcalcFVSchd(QWidget* owner)
    : TSeriesScheduleWindow(owner, qtr(N_("Future Value (FV) Schedule")), "FutureValue", "fv",
                            "Future Value (*.fv)"),
      buffer_(std::make_unique<TbufFV>())
{
    setObjectName(QStringLiteral("calcFVSchd"));
    Build();
    // A second window starts from the first one's calculation (its inputs and results, not its lines).
    if (gLastCalculation)
        TbufFV::CopyTransferRec(*gLastCalculation, buffer_->Rec);
    else
        buffer_->ApplyLocalDefaults();
    RecToForm();
    SetCalculated(false);
}

TcalcFVSchd::~TcalcFVSchd()
{
    if (gLastOwner == this) {
        gLastCalculation = nullptr;
        gLastOwner = nullptr;
    }
}

void TcalcFVSchd::BuildInputs(QWidget* page)
{
    auto* g = new QGridLayout(page);
    const auto& cap = buffer_->Captions;
    int row = 0;
    auto add = [&](QWidget* w, int caption, int column) {
        auto* l = new QLabel(q(cap[static_cast<std::size_t>(caption)]), page);
        l->setBuddy(w);
        g->addWidget(l, row, column * 2);
        g->addWidget(w, row, column * 2 + 1);
    };
    oedPV_ = amort_ui::NewNumEdit(page, "oedPV", NumKind::Amount);
    oedNumPmts_ = amort_ui::NewNumEdit(page, "oedNumPmts", NumKind::Count);
    oedRate_ = amort_ui::NewNumEdit(page, "oedRate", NumKind::Percent);
    oedDeposit_ = amort_ui::NewNumEdit(page, "oedDeposit", NumKind::Amount);
    oedStartingDate_ = amort_ui::NewDatePicker(page, "oedStartingDate", 0);
    oedStartingDay_ = NewText(page, "oedStartingDay");
    cbxPYR_ = NewList(page, "cbxPYR", buffer_->PaymentFrequencies);
    cbxCmpPYR_ = NewList(page, "cbxCmpPYR", buffer_->CompoundingFrequencies);
    cbxDaysInYear_ = NewList(page, "cbxDaysInYear", buffer_->DaysInYearTexts);
    cbxPmtMthd_ = NewList(page, "cbxPmtMthd", buffer_->PaymentTimings);
    oedMarginalTaxRate_ = amort_ui::NewNumEdit(page, "oedMarginalTaxRate", NumKind::Percent);
    oedInflationRate_ = amort_ui::NewNumEdit(page, "oedInflationRate", NumKind::Percent);
    static const char* const resultNames[] = {"oedFV", "oedPrincipal", "oedGain", "oedTaxesPaid",
                                              "oedInflationLoss", "oedRealFV", "oedTerm"};
    for (std::size_t i = 0; i < results_.size(); ++i) {
        results_[i] = amort_ui::NewNumEdit(page, resultNames[i], i == 6 ? NumKind::Fraction : NumKind::Amount);
        results_[i]->ReadOnly = true;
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
    g->setRowStretch(row + 1, 1);

    for (TcoNumEdit* e : {oedPV_, oedNumPmts_, oedRate_, oedDeposit_, oedMarginalTaxRate_, oedInflationRate_})
        connect(e, &TEzNumEd::OnChange, this, [this] { InputChanged(); });
    for (QComboBox* c : {cbxPYR_, cbxCmpPYR_, cbxDaysInYear_, cbxPmtMthd_})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { InputChanged(); });
    connect(oedStartingDate_, &QDateEdit::dateChanged, this, [this] {
        ShowDayName();
        InputChanged();
    });
}

void TcalcFVSchd::ShowDayName()
{
    oedStartingDay_->setText(q(TcalcDateMathEx::DayName(amort_ui::ToDateTime(oedStartingDate_->date())).substr(0, 9)));
}

void TcalcFVSchd::FormToRec()
{
    TcalcFVTransferRec r = buffer_->Rec;
    r.oedPVValue = oedPV_->NumericValue();
    r.oedDepositValue = oedDeposit_->NumericValue();
    r.oedStartingDateValue = amort_ui::ToDateTime(oedStartingDate_->date());
    r.oedRateValue = static_cast<float>(oedRate_->NumericValue());
    r.cbxPYRXfer = cbxPYR_->currentIndex();
    r.cbxCmpPYRXfer = cbxCmpPYR_->currentIndex();
    r.cbxDaysInYearXfer = cbxDaysInYear_->currentIndex();
    r.cbxPmtMthdXfer = cbxPmtMthd_->currentIndex();
    r.oedInflationRateValue = static_cast<float>(oedInflationRate_->NumericValue());
    // The periods edit holds five digits, the record a 16-bit count: a larger count is refused, never cut.
    const long double periods = oedNumPmts_->NumericValue();
    if (periods > 32767)
        throw std::runtime_error(_("Value is not within range"));
    r.oedNumPmtsValue = static_cast<std::int16_t>(std::max<long double>(periods, -32768));
    r.oedMarginalTaxRateValue = static_cast<float>(oedMarginalTaxRate_->NumericValue());
    r.oedStartingDayValue = S(oedStartingDay_->text());
    buffer_->SetTransferRec(r);
}

void TcalcFVSchd::RecToForm()
{
    const TcalcFVTransferRec& r = buffer_->Rec;
    const QSignalBlocker b1(oedPV_), b2(oedDeposit_), b3(oedStartingDate_), b4(oedRate_), b5(oedInflationRate_),
        b6(oedNumPmts_), b7(oedMarginalTaxRate_);
    oedPV_->SetNumericValue(r.oedPVValue);
    oedDeposit_->SetNumericValue(r.oedDepositValue);
    if (r.oedStartingDateValue > 0)
        oedStartingDate_->setDate(amort_ui::ToQDate(r.oedStartingDateValue));
    oedRate_->SetNumericValue(r.oedRateValue);
    Choose(cbxPYR_, r.cbxPYRXfer);
    Choose(cbxCmpPYR_, r.cbxCmpPYRXfer);
    Choose(cbxDaysInYear_, r.cbxDaysInYearXfer);
    Choose(cbxPmtMthd_, r.cbxPmtMthdXfer);
    oedInflationRate_->SetNumericValue(r.oedInflationRateValue);
    oedNumPmts_->SetNumericValue(r.oedNumPmtsValue);
    const long double values[] = {r.oedFVValue,           r.oedPrincipalValue, r.oedGainValue,
                                  r.oedTaxesPaidValue,    r.oedInflationLossValue, r.oedRealFVValue,
                                  r.oedTermValue};
    for (std::size_t i = 0; i < results_.size(); ++i)
        results_[i]->SetNumericValue(values[i]);
    oedEndingDate_->setText(r.oedEndingDateValue > 0 ? DateText(r.oedEndingDateValue) : QString());
    oedMarginalTaxRate_->SetNumericValue(r.oedMarginalTaxRateValue);
    ShowDayName();
}

void TcalcFVSchd::CalculateBuffer()
{
    buffer_->Calculate();
    gLastCalculation = &buffer_->Rec;
    gLastOwner = this;
}

QStringList TcalcFVSchd::GridTitles() const
{
    return {qtr(N_("Per/Yr")),          qtr(N_("Date")),           qtr(N_("Amount")),     qtr(N_("Interest")),
            qtr(N_("Rate")),            qtr(N_("Running Interest")), qtr(N_("Running Amount")), qtr(N_("Taxes Paid")),
            qtr(N_("Future Value")),    qtr(N_("Inflation Loss")), qtr(N_("Net FV"))};
}

QStringList TcalcFVSchd::GridRow(const TTransactionClass& line) const
{
    const auto& l = static_cast<const TTaxTransactionClass&>(line);
    return {q(l.PmtNoYr),          DateText(l.Date),           Money(l.Advance),       Money(l.InterestAccrued),
            Rate(l.AnnualRate),    Money(l.TotalInterest),     Money(l.TotalAdvances), Money(l.Tax),
            Money(l.Balance),      Money(l.InflationLoss),     Money(l.InflatedBalance)};
}

std::vector<double> TcalcFVSchd::ColumnFractions() const
{
    return {0.10, 0.18, 0.18, 0.18, 0.15, 0.18, 0.18, 0.18, 0.18, 0.18, 0.18};
}

std::string TcalcFVSchd::ScheduleText() const
{
    const std::string preparer = AppInfo ? AppInfo->ReadString("CommonProperties", "Preparer", "") : std::string();
    return buffer_->ScheduleCopyText(TAccountInfo{}, preparer);
}
