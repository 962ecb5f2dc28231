/*
 * Shows the figures and dates of an APR calculation in two read-only columns and passes them on as
 * clipboard text or a printed page. Each value is known by its position in TAprDetailValues, and
 * that position selects its caption, its control and its place in the grid. Execute fills the
 * controls and runs the dialog modally, while showEvent gives the buffer its captions and title.
 * Copy and Print both go through StoreValues first, which reads the controls back into the buffer,
 * so the output is built from what the dialog holds.
 */
#include "calculators/amortization/apr_detail_form.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialog_helpers.h"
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

using A = TAprDetailValues;

// Execute reads the window bounds from this section and done writes them there, so both have to
// use the same name.
constexpr const char* kSection = "APRForm";
constexpr int kHelpContext = 343;

// One shown value by its position in the record: the control's name (the label's is "l" and the rest),
// its caption and its kind of number.
struct TField {
    const char* name;
    const char* caption;
    NumKind kind;
};
// Entry i describes value i of the record, so the order must follow the positions in
// TAprDetailValues. The thirteen amounts come first, which StoreValues relies on, and the three
// dates follow. The kind given for a date is not read, because a date gets a picker instead of a
// number edit.
constexpr TField kFields[A::Count] = {
    {"oedAmtLoan", N_("Amount of Loan:"), NumKind::Amount},
    {"oedTotalOneTimeFees", N_("Total One Time Fees:"), NumKind::Amount},
    {"oedNetAmountFinanced", N_("Net Amount Financed:"), NumKind::Amount},
    {"oedTotalFinanceCharge", N_("Total Finance Charge:"), NumKind::Amount},
    {"oedFirstPaymentamt", N_("First Payment Amount:"), NumKind::Amount},
    {"oedRegularPaymentAmt", N_("Regular Payment Amt:"), NumKind::Amount},
    {"oedLastPaymentAmt", N_("Last Payment Amount:"), NumKind::Amount},
    {"oedBalloonPmtPrin", N_("Balloon Payment Prin:"), NumKind::Amount},
    {"oedBalloonPmtTotal", N_("Balloon Payment Total:"), NumKind::Amount},
    {"oedTotalofPayments", N_("Total of Payments:"), NumKind::Amount},
    {"oedPoints", N_("Points:"), NumKind::Amount},
    {"oedBalloonPmtInterest", N_("Balloon Pmt Interest:"), NumKind::Amount},
    {"oedOddDaysInterest", N_("Odd Day's Interest:"), NumKind::Amount},
    {"oedOriginationDate", N_("Origination Date:"), NumKind::Count},
    {"oed1stPaymentDate", N_("1st Payment Date:"), NumKind::Count},
    {"oedLastPaymentDate", N_("Last Payment Date:"), NumKind::Count},
    {"oedDaystoFirstPayment", N_("Days to First Payment:"), NumKind::Count},
    {"oedOddDaystoFirstPeriod", N_("Odd Days to First Period:"), NumKind::Count},
    {"oedUnitPeriodstoFirst", N_("Unit Periods to First:"), NumKind::Count},
    {"oedBalloonatPaymentNumber", N_("Balloon at Payment Number:"), NumKind::Count},
    {"oedPaymentsPerYear", N_("Payments Per Year:"), NumKind::Count},
    {"oedNumberofRegularPeriods", N_("Number of Regular Periods:"), NumKind::Count},
    {"oedDaystoMaturity", N_("Days to Maturity:"), NumKind::Count},
    {"oedFractionalPeriod", N_("Fractional Period:"), NumKind::Fraction},
    {"oedQuotedNominalRate", N_("Quoted Nominal Rate:"), NumKind::Percent},
    {"oedDisclosedRate", N_("Disclosed Rate (APR):"), NumKind::Percent},
};

// Works as a range test, so the three dates must stay next to each other in the record. The same
// offset from OriginationDate gives a date's slot in dates_.
bool IsDate(int i) { return i >= A::OriginationDate && i <= A::LastPaymentDate; }

// The two columns as the copy text has them.
constexpr int kLeftColumn[] = {A::AmtLoan, A::TotalOneTimeFees, A::Points, A::NetAmountFinanced, A::OddDaysInterest,
                               A::TotalFinanceCharge, A::FirstPaymentAmt, A::RegularPaymentAmt, A::LastPaymentAmt,
                               A::BalloonPmtInterest, A::BalloonPmtPrin, A::BalloonPmtTotal, A::QuotedNominalRate};
// Entry n stands beside entry n of the left column, so both need the same length of 13. Dates may
// appear only in this column: the grid loop checks for them here but takes the left column
// straight from edits_.
constexpr int kRightColumn[] = {A::TotalOfPayments, A::OriginationDate, A::FirstPaymentDate, A::DaysToFirstPayment,
                                A::OddDaysToFirstPeriod, A::UnitPeriodsToFirst, A::FractionalPeriod,
                                A::LastPaymentDate, A::DaysToMaturity, A::PaymentsPerYear, A::NumberOfRegularPeriods,
                                A::BalloonAtPaymentNumber, A::DisclosedRate};

}  // namespace

TfrmAPRDetail::TfrmAPRDetail(QWidget* owner) : QDialog(owner), buffer_(std::make_unique<TbufAmortApr>())
{
    setObjectName(QStringLiteral("frmAPRDetail"));
    setWindowTitle(qtr(N_("APR Detail")));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    for (int i = 0; i < A::Count; ++i) {
        const TField& f = kFields[i];
        QWidget* control = nullptr;
        if (IsDate(i)) {
            QDateEdit* d = NewDatePicker(this, f.name);
            d->setReadOnly(true);
            d->setButtonSymbols(QAbstractSpinBox::NoButtons);
            d->setCalendarPopup(false);
            d->setAlignment(Qt::AlignRight);
            // dates_ counts from the origination date, so the first payment date, one position
            // later, is in slot 1. edits_ is indexed by the full position and gets no control for
            // a date, which is why code that walks all positions asks IsDate first.
            dates_[static_cast<std::size_t>(i - A::OriginationDate)] = d;
            control = d;
        } else {
            TcoNumEdit* e = NewNumEdit(this, f.name, f.kind);
            e->ReadOnly = true;
            edits_[static_cast<std::size_t>(i)] = e;
            control = e;
        }
        control->setMinimumWidth(120);
        platform::ui::setHelpContext(control, i == A::DaysToFirstPayment ? 113 : kHelpContext);
        auto* label = new QLabel(qtr(f.caption), this);
        // Skips the three letters "oed", so oedPoints gets the label lPoints. A name in the table
        // without a three-letter prefix would lose part of itself here.
        label->setObjectName(QStringLiteral("l") + QString::fromLatin1(f.name + 3));
        labels_[static_cast<std::size_t>(i)] = label;
    }
    for (int row = 0; row < 13; ++row) {
        // Two empty lines before the rates, as on the copy and the page.
        const int r = row == 12 ? row + 1 : row;
        // Rows 0 to 11 keep their number and the last pair, the two rates, goes to grid row 13.
        grid->addWidget(labels_[static_cast<std::size_t>(kLeftColumn[row])], r, 0);
        grid->addWidget(edits_[static_cast<std::size_t>(kLeftColumn[row])], r, 1);
        const int right = kRightColumn[row];
        grid->addWidget(labels_[static_cast<std::size_t>(right)], r, 3);
        if (IsDate(right))
            grid->addWidget(dates_[static_cast<std::size_t>(right - A::OriginationDate)], r, 4);
        else
            grid->addWidget(edits_[static_cast<std::size_t>(right)], r, 4);
    }
    // Grid row 12 holds no control and would have no height of its own without this.
    grid->setRowMinimumHeight(12, 12);
    grid->setColumnMinimumWidth(2, 16);

    auto button = [this](const char* name, const char* caption, int context) {
        auto* b = new QPushButton(qtr(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps a focused button from taking Enter, which is meant for Close, the default button.
        b->setAutoDefault(false);
        platform::ui::setHelpContext(b, context);
        return b;
    };
    QPushButton* print = button("btnPrint", N_("&Print"), 26);
    QPushButton* copy = button("btnCopy", N_("Cop&y"), 27);
    QPushButton* help = button("btnHelp", N_("&Help"), 24);
    QPushButton* close = button("btnClose", N_("Close"), 381);
    close->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(print);
    buttons->addWidget(copy);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(620, 430);

    connect(print, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnPrintClick(); }); });
    connect(copy, &QPushButton::clicked, this, [this] { platform::ui::guarded(this, [&] { btnCopyClick(); }); });
    connect(help, &QPushButton::clicked, this, [] { platform::ui::HelpService::instance().showContext(kHelpContext); });
    // Accepting ends in done, as do Esc and the title bar's close, so the bounds are stored
    // whichever way the dialog is left.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    platform::ui::HelpService::installF1(this);
}

// Defined here because deleting buffer_ needs the complete type TbufAmortApr, which this file has.
TfrmAPRDetail::~TfrmAPRDetail() = default;

// Copies the values into the controls and keeps no reference to the record, so the caller's object
// is not needed for later copies or prints. Returns the dialog's result code.
int TfrmAPRDetail::Execute(const TAprDetailValues& values)
{
    RestoreBounds(*this, kSection);
    for (int i = 0; i < A::Count; ++i) {
        if (IsDate(i))
            dates_[static_cast<std::size_t>(i - A::OriginationDate)]->setDate(ToQDate(values[i]));
        else
            edits_[static_cast<std::size_t>(i)]->SetNumericValue(values[i]);
    }
    return exec();
}

// Runs before the user can reach Copy or Print, so the buffer has its captions and title by the
// time either builds its output. The title is taken from the window and is therefore already
// translated.
void TfrmAPRDetail::showEvent(QShowEvent* event)
{
    buffer_->LoadCaptions();
    buffer_->SetTitle(S(windowTitle()));
    QDialog::showEvent(event);
}

void TfrmAPRDetail::done(int result)
{
    // The bounds are taken before QDialog::done hides the window.
    platform::ui::guarded(this, [&] { StoreBounds(*this, kSection); });
    QDialog::done(result);
}

// Rebuilds the record from the controls, dates as day numbers and the rest as doubles, and gives
// it to the buffer. It has to run before CopyText or Page, which would otherwise work without the
// current values.
void TfrmAPRDetail::StoreValues()
{
    TAprDetailValues shown;
    for (int i = 0; i < A::Count; ++i)
        shown[i] = IsDate(i) ? ToDateTime(dates_[static_cast<std::size_t>(i - A::OriginationDate)]->date())
                             : static_cast<double>(edits_[static_cast<std::size_t>(i)]->NumericValue());
    // This assignment fills the whole transfer record, so the loop that refines the amounts must
    // come after it. That loop can use edits_ without asking IsDate because positions 0 to 12 are
    // all amounts.
    transfer_ = AprDetailTransfer(shown);
    // The amounts keep the edits' extended precision.
    for (int i = 0; i < 13; ++i)
        transfer_.Amounts[static_cast<std::size_t>(i)] = edits_[static_cast<std::size_t>(i)]->NumericValue();
    buffer_->SetValues(transfer_);
}

void TfrmAPRDetail::btnCopyClick()
{
    StoreValues();
    platform::ui::Clipboard::setText(buffer_->CopyText());
}

void TfrmAPRDetail::btnPrintClick()
{
    StoreValues();
    // AppInfo is tested for null before its text is read. With a DataPath of "x" the last argument
    // is "x/APR Detail"; without AppInfo or with an empty path it is a null string.
    PrintPages(this, buffer_->Page(),
               AppInfo && !AppInfo->Text("DataPath").empty() ? q(AppInfo->Text("DataPath")) + QStringLiteral("/APR Detail")
                                                             : QString());
}
