/*
 * Shows a dialog for four percentages, the federal and the state rates on income and on capital
 * gains. SetRates fills both the fields and the plain members; the members then stay as given
 * until btnCloseClick reads the fields back into them. A caller therefore sets the rates first and
 * reads the members after closing.
 */
#include "calculators/investment/tax_rates.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/intl.h"
#include "platform/widgets/qstring_helpers.h"
#include "shell/ez_num_ed.h"
#include "shell/field_page.h"

namespace {

using platform::ui::qtr;

// The cast is unchecked and relies on FieldControl making a TcoNumEdit for a percent field.
TcoNumEdit* RateEdit(const char* name)
{
    return static_cast<TcoNumEdit*>(FieldControl(name, TFieldEdit::Percent(3, 3)));
}

}  // namespace

TfrmTaxRates::TfrmTaxRates(QWidget* owner) : TBondDetailDialog(owner)
{
    setObjectName(QStringLiteral("TfrmTaxRates"));
    setWindowTitle(qtr("Tax Rates"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // Column 0 names the rows and is left-aligned; the headings above the fields are centred.
    auto heading = [&](const char* name, const char* text, int row, int column) {
        auto* l = new QLabel(qtr(text));
        l->setObjectName(QString::fromLatin1(name));
        grid->addWidget(l, row, column, column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        return l;
    };
    heading("lFederal", "Federal Rates", 0, 1);
    heading("lState", "State & Local Rates", 0, 2);
    heading("lIncome", "Income Tax Rates:", 1, 0);
    heading("lCapGains", "Capital Gains Tax Rates:", 2, 0);
    oedFedIncome_ = RateEdit("oedFedIncome");
    oedStateIncome_ = RateEdit("oedStateIncome");
    oedFedCapGains_ = RateEdit("oedFedCapGains");
    oedStateCapGains_ = RateEdit("oedStateCapGains");
    grid->addWidget(oedFedIncome_, 1, 1);
    grid->addWidget(oedStateIncome_, 1, 2);
    grid->addWidget(oedFedCapGains_, 2, 1);
    grid->addWidget(oedStateCapGains_, 2, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    addButtonRow(outer);
}

// State comes before federal in each pair, the reverse of the screen's columns. All four are
// doubles, so swapped arguments would still compile.
void TfrmTaxRates::SetRates(double stateIncome, double fedIncome, double stateCapGains, double fedCapGains)
{
    StateIncome = stateIncome;
    FedIncome = fedIncome;
    StateCapGains = stateCapGains;
    FedCapGains = fedCapGains;
    oedStateIncome_->SetNumericValue(stateIncome);
    oedFedIncome_->SetNumericValue(fedIncome);
    oedStateCapGains_->SetNumericValue(stateCapGains);
    oedFedCapGains_->SetNumericValue(fedCapGains);
}

void TfrmTaxRates::btnCloseClick()
{
    StateIncome = static_cast<double>(oedStateIncome_->NumericValue());
    FedIncome = static_cast<double>(oedFedIncome_->NumericValue());
    StateCapGains = static_cast<double>(oedStateCapGains_->NumericValue());
    FedCapGains = static_cast<double>(oedFedCapGains_->NumericValue());
    // The rates are taken over even when the dialog is not on screen; only a visible one is closed
    // as accepted.
    if (isVisible())
        accept();
}
