/*
 * Runs the summary dialog on top of TbufAmortSummary, whose record is the single store behind the
 * edits. StoreRecord moves the inputs from the widgets to the record and ShowRecord moves inputs
 * and results back, and Calc, Copy and Print each begin with the former. The loan is only borrowed
 * through SetAmortBuffer, which must be called before exec. The inputs and the window bounds are
 * read when the dialog opens and written when it closes.
 */
#include "calculators/amortization/amort_summary_form.h"

#include <algorithm>
#include <cmath>

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "calculators/amortization/amort_flex_buffer.h"
#include "shell/dialog_helpers.h"
#include "core/cash_schedule.h"
#include "platform/intl.h"
#include "platform/widgets/error_guard.h"
#include "platform/widgets/file_drop_clipboard.h"
#include "platform/widgets/help_service.h"
#include "platform/widgets/page_printer.h"
#include "platform/widgets/window_behaviour.h"
#include "shell/app_info_xml.h"
#include "shell/ez_num_ed.h"
#include "shell/page_printing.h"

using namespace dialog_ui;

namespace {
constexpr const char* kSection = "AmortSum";
constexpr int kHelpContext = 422;
// One object name per result, in the order of the result enum; the constructor pairs them by
// index.
constexpr const char* kResultNames[TfrmAmortSumTransferRec::ResultCount] = {
    "oedRembal", "oedTotalPmts", "oedTotalPrincipal", "oedTotalExtraPmts", "oedFVExtraPmts", "oedIntBefore",
    "oedIntAfter", "oedIntSaved", "oedNetInt", "oedTaxSavings", "oedDiscountedFuturePmts"};
}  // namespace

TfrmAmortSum::TfrmAmortSum(QWidget* owner) : QDialog(owner), buffer_(std::make_unique<TbufAmortSummary>())
{
    setObjectName(QStringLiteral("frmAmortSum"));
    setWindowTitle(qtr(N_("Amortization Schedule Summary")));
    // Has to precede the loop below, which takes the label texts from the record.
    buffer_->Reset(ToDateTime(QDate::currentDate()));
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i] = new QLabel(q(buffer_->Rec.Labels[i]), this);
        labels_[i]->setObjectName(QStringLiteral("lLabel%1").arg(i));
    }
    oedPeriod_ = NewNumEdit(this, "oedPeriod", NumKind::Count);
    oedPeriod_->EditFormat().SetDigits(5);
    oedPeriod_->DisplayFormat().SetDigits(5);
    oedDate_ = NewDatePicker(this, "oedDate");
    oedDiscountRate_ = NewNumEdit(this, "oedDiscountRate", NumKind::Percent);
    oedTaxRate_ = NewNumEdit(this, "oedTaxRate", NumKind::Percent);
    for (QWidget* w : std::initializer_list<QWidget*>{oedPeriod_, oedDate_, oedDiscountRate_, oedTaxRate_})
        platform::ui::setHelpContext(w, kHelpContext);
    labels_[1]->setBuddy(oedPeriod_);
    labels_[3]->setBuddy(oedDate_);
    labels_[4]->setBuddy(oedDiscountRate_);
    labels_[5]->setBuddy(oedTaxRate_);
    auto* grid = new QGridLayout;
    grid->addWidget(labels_[0], 0, 0, 1, 4, Qt::AlignHCenter);
    grid->addWidget(labels_[1], 1, 0);
    grid->addWidget(oedPeriod_, 1, 1);
    grid->addWidget(labels_[2], 1, 2, Qt::AlignHCenter);
    grid->addWidget(labels_[3], 2, 2, Qt::AlignRight);
    grid->addWidget(oedDate_, 2, 3);
    grid->addWidget(labels_[4], 3, 0);
    grid->addWidget(oedDiscountRate_, 3, 1);
    grid->addWidget(labels_[5], 4, 0);
    grid->addWidget(oedTaxRate_, 4, 1);
    grid->setRowMinimumHeight(5, 10);
    // Result i uses label 6 + i and also grid row 6 + i; row 5 is the gap kept between inputs and
    // results.
    for (int i = 0; i < TfrmAmortSumTransferRec::ResultCount; ++i) {
        TcoNumEdit* e = NewNumEdit(this, kResultNames[i], NumKind::Amount);
        e->ReadOnly = true;
        e->setFocusPolicy(Qt::NoFocus);
        results_[static_cast<std::size_t>(i)] = e;
        grid->addWidget(labels_[static_cast<std::size_t>(6 + i)], 6 + i, 0, 1, 2);
        grid->addWidget(e, 6 + i, 2, 1, 2);
    }
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(qtr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Qt makes the push buttons of a dialog auto-default, so Enter would press whichever has
        // the focus. Switching that off leaves Enter with Calc.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* calc = button("btnCalc", N_("&Calc"));
    QPushButton* copy = button("btnCopy", N_("Cop&y"));
    QPushButton* print = button("btnPrint", N_("&Print"));
    QPushButton* help = button("btnHelp", N_("&Help"));
    QPushButton* close = button("btnClose", N_("Close"));
    calc->setDefault(true);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {calc, copy, print})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addStretch();
    v->addLayout(buttons);
    resize(520, 520);

    // Calculate reports bad input by raising errors, and an exception must not escape into Qt's
    // event loop, so the handlers run inside guarded.
    connect(calc, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnCalcClick(); }); });
    connect(copy, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnCopyClick(); }); });
    connect(print, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnPrintClick(); }); });
    connect(help, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(kHelpContext); });
    // Closing this way returns Rejected, but done still runs and keeps the inputs.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A period above 0 summarizes through it; 0 leaves the date to say where.
    connect(oedPeriod_, &TEzNumEd::OnChange, this, [this] { oedDate_->setEnabled(oedPeriod_->NumericValue() <= 0); });
    // A date chosen by the user takes over from the period. The signal also fires when code sets
    // the date, which is why ShowRecord blocks it.
    connect(oedDate_, &QDateEdit::userDateChanged, this, [this] { oedPeriod_->SetNumericValue(0); });
    platform::ui::HelpService::installF1(this);
}

TfrmAmortSum::~TfrmAmortSum() = default;

// Without a loan it shows the message of error 1041 and never opens. Otherwise the order matters:
// Reset clears old results and sets the defaults, the stored settings replace those defaults, and
// only then are the widgets filled.
int TfrmAmortSum::exec()
{
    if (!loan_) {
        platform::ui::showErrorText(this, q(CashScheduleErrorMessage(1041)));
        return QDialog::Rejected;
    }
    buffer_->Reset(ToDateTime(QDate::currentDate()));
    if (AppInfo)
        buffer_->LoadSettings(*AppInfo, kSection);
    buffer_->Title = S(windowTitle());
    RestoreBounds(*this, kSection);
    ShowRecord();
    return QDialog::exec();
}

void TfrmAmortSum::StoreRecord()
{
    TfrmAmortSumTransferRec& r = buffer_->Rec;
    // Drops the fraction and limits the value to the range of the 16-bit field before the cast:
    // 2.9 gives 2, and 40000 gives 32767.
    r.Period = static_cast<std::int16_t>(std::clamp<long double>(std::trunc(oedPeriod_->NumericValue()), -32768, 32767));
    r.Date = ToDateTime(oedDate_->date());
    // The edits show percentages and the record holds fractions: 5 is stored as 0.05. ShowRecord
    // multiplies by 100 again.
    r.DiscountRate = static_cast<float>(oedDiscountRate_->NumericValue() / 100);
    r.TaxRate = static_cast<float>(oedTaxRate_->NumericValue() / 100);
}

void TfrmAmortSum::ShowRecord()
{
    const TfrmAmortSumTransferRec& r = buffer_->Rec;
    oedPeriod_->SetNumericValue(r.Period);
    {
        // Without the blocker setDate would emit userDateChanged, whose handler would put the
        // period just shown back to 0.
        const QSignalBlocker block(oedDate_);
        oedDate_->setDate(ToQDate(r.Date));
    }
    oedDate_->setEnabled(r.Period <= 0);
    oedDiscountRate_->SetNumericValue(static_cast<long double>(r.DiscountRate) * 100);
    oedTaxRate_->SetNumericValue(static_cast<long double>(r.TaxRate) * 100);
    for (std::size_t i = 0; i < results_.size(); ++i)
        results_[i]->SetNumericValue(r.Results[i]);
}

void TfrmAmortSum::btnCalcClick()
{
    StoreRecord();
    platform::ui::BusyCursor busy;
    // The figures of the runs that finished are shown also when a later run fails.
    struct ShowAfter {
        TfrmAmortSum* self;
        // Runs when the scope is left, also while an error from TakeLoan or Calculate unwinds. It
        // shows the inputs again as stored, so a period typed as 2.9 then reads 2. ShowRecord must
        // not throw here, since destructors are noexcept.
        ~ShowAfter() { self->ShowRecord(); }
    } show{this};
    // The events are rebuilt from the loan's current rows on each click, so Calculate never works
    // on those of an earlier schedule.
    buffer_->TakeLoan(*loan_);
    buffer_->Calculate();
}

// Takes the inputs from the screen and the results from the last Calc; nothing is recomputed.
// Printing works the same way.
void TfrmAmortSum::btnCopyClick()
{
    StoreRecord();
    platform::ui::Clipboard::setText(buffer_->CopyText());
}

void TfrmAmortSum::btnPrintClick()
{
    StoreRecord();
    PrintPages(this, buffer_->Page());
}

// QDialog comes through here for accept and reject alike, so the inputs are kept however the
// dialog closes. The base call stands outside the guarded block because it has to run in any case.
void TfrmAmortSum::done(int result)
{
    platform::ui::guarded(this, [&] {
        StoreRecord();
        if (AppInfo)
            buffer_->SaveSettings(*AppInfo, kSection);
        StoreBounds(*this, kSection);
    });
    QDialog::done(result);
}

// The dialog keeps only a pointer to the loan, which is enough because it is destroyed before this
// function returns.
bool ShowAmortSummary(const TbufFlexAmort& loan)
{
    TfrmAmortSum dialog;
    dialog.SetAmortBuffer(&loan);
    return dialog.exec() == QDialog::Accepted;
}
