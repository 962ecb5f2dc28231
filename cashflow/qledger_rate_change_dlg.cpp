// The rate-change window.
#include "cashflow/qledger_rate_change_dlg.h"

#include <cmath>

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "cashflow/qledger_buffer.h"
#include "cashflow/qledger_calc_support.h"
#include "cashflow/qledger_rate_dlg.h"
#include "cashflow/qledger_rules.h"
#include "core/globals_qledger.h"
#include "core/masks_unit.h"
#include "platform/text_format.h"
#include "platform/widgets/date_field.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/message_box.h"
#include "shell/ez_num_ed.h"

using namespace qledger_ui;

TfrmRateChangeDlg::TfrmRateChangeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmRateChangeDlg"));
    setWindowTitle(qtr(N_("Q-Ledger!")) + ' ' + qtr(N_("Rate Change")));
    dtpRateChange_ = new TDateField;
    dtpRateChange_->setObjectName(QStringLiteral("dtpRateChange"));
    dtpRateChange_->setCalendarPopup(true);
    // The mask is lowered first and then each m is raised, because in Qt date formats a lowercase
    // m means minutes and an uppercase M the month: MM/DD/YYYY becomes mm/dd/yyyy and then
    // MM/dd/yyyy.
    QString format = q(Masks().DateFormat(true)).toLower();
    format.replace('m', 'M');
    dtpRateChange_->setDisplayFormat(format);
    edtRate_ = new TcoNumEdit;
    edtRate_->setObjectName(QStringLiteral("edtRate"));
    edtRate_->AllowUnKnown = true;
    for (TEzEditFormat* f : {static_cast<TEzEditFormat*>(&edtRate_->EditFormat()), static_cast<TEzEditFormat*>(&edtRate_->DisplayFormat())}) {
        f->SetDigits(3);
        f->SetDecimals(4);
        f->SetRightInfo(QStringLiteral("%"));
    }
    edtRate_->setFont(QFont(QStringLiteral("Courier New")));
    // Keeps rateValue_ in step with the field while it holds a number. When the field shows
    // Unknown, the last number stays in rateValue_, so RateValue() counts only if RateText does
    // not say Unknown.
    connect(edtRate_, &TEzNumEd::OnChange, this, [this] {
        if (!rateUnknown())
            rateValue_ = static_cast<double>(edtRate_->NumericValue());
    });
    cbCompounding_ = new QComboBox;
    cbCompounding_->setObjectName(QStringLiteral("cbCompounding"));
    // activated is emitted for the user's own choice only, so the setCurrentIndex calls in the
    // setters and in compoundingChosen do not come back through this handler.
    connect(cbCompounding_, qOverload<int>(&QComboBox::activated), this, [this](int index) { compoundingChosen(index); });
    lblRate_ = new QLabel(QStringLiteral(">>"));
    lblRate_->setObjectName(QStringLiteral("lblRate"));
    lblRate_->setCursor(Qt::PointingHandCursor);
    lblRate_->setToolTip(qtr(N_("Click to see rate details.")));
    lblRate_->installEventFilter(this);
    auto label = [](const char* name, QWidget* buddy, const char* caption) {
        auto* l = new QLabel(qtr(caption) + QStringLiteral("?: "));
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    lblPeriodicRate_ = label("lblPeriodicRate", cbCompounding_, N_("&Compounding"));
    auto* grid = new QGridLayout;
    grid->addWidget(label("lblRateChange", dtpRateChange_, N_("&Rate Change Date")), 0, 0, Qt::AlignRight);
    grid->addWidget(dtpRateChange_, 0, 1);
    grid->addWidget(label("lblEffectiveRate", edtRate_, N_("&Interest Rate")), 1, 0, Qt::AlignRight);
    grid->addWidget(edtRate_, 1, 1);
    grid->addWidget(lblRate_, 1, 2);
    grid->addWidget(lblPeriodicRate_, 2, 0, Qt::AlignRight);
    grid->addWidget(cbCompounding_, 2, 1);
    QDialogButtonBox* buttons = OkCancelHelpButtons();
    // btnOkClick can raise an error, and an exception must not escape through a Qt signal, hence
    // the guard around it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { platform::ui::guarded(this, [&] { btnOkClick(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

// The Unknown state has to be cleared before a number goes in. Text that does not read as a number
// gives 0, while a text holding Unknown returns early and leaves rateValue_ as it was.
void TfrmRateChangeDlg::SetRate(const QString& text)
{
    RateText = text;
    if (text.contains(QLatin1String("Unknown"))) {
        edtRate_->SetUnKnownValue(QStringLiteral("Unknown"));
        return;
    }
    edtRate_->SetUnKnownValue(QString());
    rateValue_ = static_cast<double>(TryDisplayTextToFloat(S(text), platform::text::current()).value_or(0));
    edtRate_->SetNumericValue(rateValue_);
}

void TfrmRateChangeDlg::SetDate(TDateTime date)
{
    ChangeDate = date;
    dtpRateChange_->setDate(platform::ui::ToQDate(date));
}

// May be called before or after SetCompounding. With an empty list the combo box has no current
// index, but Compounding still holds the code, and it is selected here once the names are in.
// previousIndex_ is read back from the box so that a refused choice returns to an entry that
// exists.
void TfrmRateChangeDlg::SetCompoundingNames(const QStringList& names)
{
    cbCompounding_->clear();
    cbCompounding_->addItems(names);
    cbCompounding_->setMaxVisibleItems(static_cast<int>(names.size()));
    cbCompounding_->setCurrentIndex(Compounding);
    previousIndex_ = cbCompounding_->currentIndex();
}

void TfrmRateChangeDlg::SetCompounding(int code)
{
    Compounding = code;
    cbCompounding_->setCurrentIndex(code);
    previousIndex_ = cbCompounding_->currentIndex();
}

void TfrmRateChangeDlg::SetCanadianCompounding(int code) { SetCompounding(code); }

bool TfrmRateChangeDlg::rateUnknown() const { return edtRate_->GetFormattedText().contains(QLatin1String("Unknown")); }

// ComputeMethod is a public field set after construction, so the caption can only be chosen here.
// The layout is activated before the base class shows the window, so that the new label width is
// already counted. The leading ampersand makes the caption's first letter the shortcut to the
// combo box.
void TfrmRateChangeDlg::showEvent(QShowEvent* event)
{
    // The compounding line is named as the compute method reads it.
    const char* compounding = ComputeMethod == 1 ? N_("Rate Period") : ComputeMethod == 2 ? N_("Interval") : N_("Compounding");
    lblPeriodicRate_->setText(QChar('&') + qtr(compounding) + QStringLiteral("?: "));
    layout()->activate();
    QDialog::showEvent(event);
    edtRate_->setFocus();
}

// A plain QLabel has no click signal, so the release of the left button over it serves as the
// click. Returning true ends the event here; everything else goes on to the base class.
bool TfrmRateChangeDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblRate_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        platform::ui::guarded(this, [&] { lblRateClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Method 1 refuses entries 0 and 1, method 2 refuses entries 0 and 12. After the message the box
// goes back to previousIndex_, the last accepted entry. An example: with method 2 and entry 6
// chosen, picking 12 shows the message and leaves both the box and Compounding at 6.
void TfrmRateChangeDlg::compoundingChosen(int index)
{
    const bool usRefused = ComputeMethod == 1 && (index == 0 || index == 1);
    const bool canadianRefused = ComputeMethod == 2 && (index == 0 || index == 12);
    if (usRefused || canadianRefused) {
        platform::ui::ask(this, platform::ui::Box::Information,
                          q(usRefused ? qledger_rules::UsRuleRestrictions() : qledger_rules::CanadianRestrictions()));
        cbCompounding_->setCurrentIndex(previousIndex_);
    }
    previousIndex_ = cbCompounding_->currentIndex();
    Compounding = previousIndex_;
}

void TfrmRateChangeDlg::lblRateClick()
{
    TfrmRateDlg dialog(this);
    dialog.SetYearLength(YearLength);
    // Without a selected entry the box reports -1, which is no compounding code, so the stored
    // code is passed instead.
    dialog.SetCompounding(cbCompounding_->currentIndex() < 0 ? Compounding : cbCompounding_->currentIndex());
    dialog.SetComputeMethod(ComputeMethod);
    // The rate travels as text in both directions, which lets Unknown pass the same way as a
    // number. It comes from rateValue_ and not from the field's text.
    dialog.SetNominalRate(rateUnknown() ? QStringLiteral("Unknown") : q(platform::text::floatToStr(rateValue_)));
    dialog.move(pos() + QPoint(30, 30));
    // A rate worked out there is the rate of the change.
    if (dialog.exec() == QDialog::Accepted)
        SetRate(dialog.NominalRateText);
    edtRate_->setFocus();
}

// Takes the fields over into the public results and closes the window. A refused Unknown raises
// its error before accept() is reached, so the dialog is not accepted; by then RateText already
// reads Unknown %, while Compounding and ChangeDate are still the earlier ones.
void TfrmRateChangeDlg::btnOkClick()
{
    if (rateUnknown()) {
        RateText = QStringLiteral("Unknown %");
        if (UnknownAmountRefused)
            TbufQLedger::RaiseError(qledger_rules::OneVariableType());
        if (UnknownNumberRefused)
            TbufQLedger::RaiseError(S(qtr(N_("Only one Unknown number is allowed in a problem"))));
    } else {
        RateText = q(platform::text::floatToStr(rateValue_));
    }
    if (cbCompounding_->currentIndex() >= 0)
        Compounding = cbCompounding_->currentIndex();
    ChangeDate = platform::ui::ToDateTime(dtpRateChange_->date());
    accept();
}
