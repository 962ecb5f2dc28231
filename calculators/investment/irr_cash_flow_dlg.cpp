/*
 * Asks for a run of equal cash flows and hands the answer back through the dialog's public fields.
 * The caller sets StartDate and calls Run, which shows that date and waits; OK copies the controls
 * into the fields before the dialog closes. Cancel leaves the fields as they were. When a test has
 * set an answer function, Run calls it instead of showing the dialog.
 */
#include "calculators/investment/irr_cash_flow_dlg.h"

#include <cmath>

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "calculators/investment/investment_edits.h"
#include "core/common_types.h"
#include "core/common_types_texts.h"
#include "core/masks_unit.h"
#include "platform/widgets/date_field.h"
#include "platform/intl.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/ez_num_ed.h"

namespace {
// A static inside the function is made on first use, so setAnswer works however early it is
// called; one answer serves every dialog of this class.
std::function<bool(TirrCashFlowDlg&)>& Answer()
{
    static std::function<bool(TirrCashFlowDlg&)> answer;
    return answer;
}
}  // namespace

void TirrCashFlowDlg::setAnswer(std::function<bool(TirrCashFlowDlg&)> answer) { Answer() = std::move(answer); }

TirrCashFlowDlg::TirrCashFlowDlg(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TirrCashFlowDlg"));
    setWindowTitle(QString::fromUtf8(_("Insert Cash Flow")));
    auto* form = new QFormLayout(this);
    using K = TInvestmentFigure;
    // The casts below are unchecked: they rely on FieldControl making a TcoNumEdit for a number
    // and a QDateEdit for a date.
    auto control = [](const char* name, const TFieldEdit& edit, int help) {
        QWidget* w = FieldControl(name, edit);
        platform::ui::setHelpContext(w, help);
        return w;
    };
    pedPV_ = static_cast<TcoNumEdit*>(control("pedPV", InvestmentEdit(K::Amount, 9, 2), 6090));
    cbxDefaultPYR_ = new QComboBox;
    cbxDefaultPYR_->setObjectName(QStringLiteral("cbxDefaultPYR"));
    // Items keep the order of PaymentFrequencyNames, since the chosen position is what becomes
    // FreqIndex.
    for (const auto& n : PaymentFrequencyNames)
        cbxDefaultPYR_->addItem(QString::fromUtf8(_(n.c_str())));
    // Position 5 is FreqIndex 6, the field's own default.
    cbxDefaultPYR_->setCurrentIndex(5);
    platform::ui::setHelpContext(cbxDefaultPYR_, 16);
    dtStartDate_ = static_cast<QDateEdit*>(control("dtStartDate", TFieldEdit::Date().InCountryFormat(), 41));
    pedNumPmts_ = static_cast<TcoNumEdit*>(control("pedNumPmts", InvestmentEdit(K::Count, 5, 0), 97));
    edtDesc_ = new QLineEdit;
    edtDesc_->setObjectName(QStringLiteral("edtDesc"));
    edtDesc_->setMaxLength(255);
    form->addRow(QString::fromUtf8(_("Amount:")), pedPV_);
    form->addRow(QString::fromUtf8(_("Frequency of cash flows:")), cbxDefaultPYR_);
    form->addRow(QString::fromUtf8(_("Start date:")), dtStartDate_);
    form->addRow(QString::fromUtf8(_("Number of cash flows to insert:")), pedNumPmts_);
    form->addRow(QString::fromUtf8(_("Description:")), edtDesc_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(_("&Ok")));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromStdString(CommonText(TCommonText::Cancel)));
    connect(buttons, &QDialogButtonBox::accepted, this, &TirrCashFlowDlg::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

bool TirrCashFlowDlg::Run()
{
    // A NaN, infinite or very distant date is not converted; the edit then keeps the date it
    // already shows.
    if (std::isfinite(StartDate) && std::fabs(StartDate) < 3e6)
        dtStartDate_->setDate(platform::ui::ToQDate(StartDate));
    // The answer function must fill the fields itself, because btnOkClick is not called on this
    // path.
    if (Answer())
        return Answer()(*this);
    return exec() == QDialog::Accepted;
}

void TirrCashFlowDlg::btnOkClick()
{
    StartDate = platform::ui::ToDateTime(dtStartDate_->date());
    // The fraction is dropped and the count held to 0 through 32767: 12.9 gives 12, -3 gives 0 and
    // 40000 gives 32767. Clamping before the cast keeps the value within what an int can hold.
    NumPmts = static_cast<int>(std::clamp(std::trunc(pedNumPmts_->NumericValue()), 0.0L, 32767.0L));
    // The list counts from 0 and FreqIndex from 1, so position 5 gives 6.
    FreqIndex = cbxDefaultPYR_->currentIndex() + 1;
    Description = edtDesc_->text().trimmed().toStdString();
    Amount = static_cast<double>(pedPV_->NumericValue());
    // Comes last, as it ends exec and the caller reads the fields next.
    accept();
}
